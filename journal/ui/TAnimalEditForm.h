#pragma once
// The animal editor: a new animal (or several alike at once) or the current animal's data.
#include <QDialog>
#include <functional>

#include "journal/Livestock.h"

class TDateField;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TComboBox;
class TFloatSpinEdit;
class TImage;
struct TPageContext;

class TAnimalEditForm : public QDialog {
    Q_OBJECT
public:
    TAnimalEditForm(TPageContext& ctx, QWidget* parent);

    // 1 edit the current animal, 2 new animals from the template (record 0).
    int AnimalEditMode = 2;
    int CurrentAnimal = 0;
    // True while the form is shown.
    bool AnimalEditOpen = false;
    // Fills the form from record AnimalNr (0: the template, new mode).
    void PrepareAnimal(int AnimalNr);
    void FormShow();
    void BtnSaveAnimalClick();
    void CBAnimalGenusChange();
    void CBAnimalStatusChange();
    void SEAnimalCountChange();
    TAnimalForm formValues() const;
    // Runs after a save, before the form closes: the page repaints (new mode: also its visibility).
    std::function<void(bool newMode)> Saved;

    QLabel *LAnimalHeader, *LAnimalNr, *LAnimalPicCount, *LCurrency, *LAnimalCountWarning, *LNrOfAnimals;
    QLabel *LName, *LGenus, *LStatus, *LBuyingDate, *LDyingDate, *LPurchasedFrom, *LPrice, *LCount, *LNote, *LLink;
    QLineEdit *EAnimalName, *EPurchasedFrom, *EExternalLink;
    QPlainTextEdit* MAnimalNote;
    TComboBox *CBAnimalGenus, *CBAnimalStatus;
    TDateField *DTPBuyingDate, *DTPDyingDate;
    TFloatSpinEdit* SEPrice;
    QSpinBox *SEAnimalCount, *SENrOfAnimals;
    TImage *ImgGenus, *ImgBuyingToday, *ImgDyingToday, *ImgCountWarning;
    QPushButton *BtnClearLink, *BtnClearPurchasedFrom, *BtnClearNote, *BtnClearName, *BtnSaveAnimal;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TPageContext& ctx_;
};
