#pragma once
// The own-salt tab of the settings (tab 8): the user's own salt mixtures (at most five) with
// their name, Ca, alkalinity, Mg and salt factor, added, changed and deleted in the editor. The
// settings model holds them; every change refills the salt lists.
#include <QObject>

#include "core/ui/PageContext.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TBadge;
class TComboBox;
class TFloatSpinEdit;
class TImage;

class OwnSaltsTab : public QObject {
    Q_OBJECT
public:
    OwnSaltsTab(TPageContext& ctx, QWidget* tab);

    QLabel* LSettingsMysalts;
    QLabel* LMySaltMixesInfo;
    QGroupBox* GBMySalts;
    TComboBox* CBMysalts;
    TBadge* SIMySalts;
    TImage* ImgAddMySalts;
    QLabel* LMaxNrofSelfDefSalts;
    QGroupBox* GBMySaltsSalt;
    QLineEdit* EMysaltName;
    TFloatSpinEdit *SEMySaltCa, *SEMySaltKH, *SEMySaltMg, *SEMySaltSalfact;
    QLabel *LSaltneededperLiterPrefs, *LOwnSaltWarningEfficiency;
    TImage* ImgOwnSaltWarningEfficiency;
    QPushButton *BtnMySaltsSave, *BtnMySaltsEdit, *BTnMySaltsDelete, *BtnMySaltsAbort;

    void PaintMySaltDisplay();
    void PaintMysalt();
    void CBMysaltsChange() { PaintMysalt(); }
    void SEMySaltSalfactChange();
    void ImgAddMySaltsClick();
    void MySaltSave();
    void BtnMySaltsSaveClick() { MySaltSave(); }
    void BtnMySaltsEditClick();
    void BTnMySaltsDeleteClick();
    void BtnMySaltsAbortClick();

private:
    void build(QWidget* tab);
    // The own salts changed: the salt lists show them.
    void ownSaltsChanged();
    void stored(int refusedRow);
    void showCountControls();

    TPageContext& ctx_;
};
