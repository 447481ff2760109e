#pragma once
// The features of the recipe chosen in the recipe list, as filled or empty stars, and the number
// of dosing containers it needs.
#include <QDialog>
#include <array>

class QLabel;
class RecipeSettingsPage;
struct TImageLists;

class TFormBallingFeatures : public QDialog {
    Q_OBJECT
public:
    TFormBallingFeatures(RecipeSettingsPage& page, const TImageLists& pictures, QWidget* parent);

    std::array<QLabel*, 5> ImgFeature{};
    std::array<QLabel*, 5> LFeature{};
    QLabel* LContainerCount;
    // The row the stars are shown for; -1 when the recipe list names none.
    int ShownRecipe() const { return shown_; }

    void FormShow();

protected:
    void showEvent(QShowEvent* e) override;

private:
    RecipeSettingsPage& page_;
    const TImageLists& pictures_;
    int shown_ = -1;
};
