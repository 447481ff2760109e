#pragma once
// The recipe chooser: every recipe of the recipe list with its picture, its five features and the
// saturation of its containers, narrowed by a filter on the name and by hiding the outdated
// recipes (rows are hidden, never removed). Its Tag chooses what a pick sets: 0 the recipe in
// use, 1 the recipe of the consumption by dosage.
#include <QDialog>

#include "core/ui/PageContext.h"

class BusyUntilPainted;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTableView;
class RecipeSettingsPage;
class TImage;
class TLinkLabel;
class TRecipeListModel;
struct TImageLists;
class TLanguageApplication;

class TFormCaAlkMg_Recipe : public QDialog {
    Q_OBJECT
public:
    TFormCaAlkMg_Recipe(TPageContext& ctx, RecipeSettingsPage& page, const TLanguageApplication& language, const TImageLists& pictures,
                        QWidget* parent);

    QLabel* LCaption;
    TLinkLabel* LRecipeNotFound;
    std::array<QLabel*, 5> LOpt{};
    QCheckBox* CBHideOutdatedRecipees;
    QLineEdit* ESGFilter;
    TImage* ImgDelFilter;
    QTableView* SGCaALkMgRecipeSel;
    TRecipeListModel* Model;

    void FormShow();
    void PaintFilter();
    void ImgDelFilterClick();
    void ClearFilter();
    void LRecipeNotFoundClick();
    void SGCaALkMgRecipeSelClickCell(int row);
    // The recipe of the grid's current row, -1 when none.
    int SelectedRecipe() const;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void pick(int row);
    void paintTexts();
    void layoutColumns();

    TPageContext& ctx_;
    RecipeSettingsPage& page_;
    const TImageLists& pictures_;
    int selectedRecipe_ = -1;
    BusyUntilPainted* busy_ = nullptr;
};
