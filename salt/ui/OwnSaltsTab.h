#pragma once
// The own-salt tab of the settings (tab 8): the user's own salt mixtures (at most five) with
// their name, Ca, alkalinity, Mg and salt factor, added, changed and deleted in the editor. The
// settings model holds them; every change refills the salt lists. Made on its first show, the tab
// shows and edits what the own-salt model holds (salt/ui/OwnSaltsModel.h).
#include <QObject>

#include "core/ui/PageContext.h"
#include "salt/ui/OwnSaltsModel.h"
#include "core/ui/Page.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TBadge;
class TComboBox;
class TFloatSpinEdit;
class TImage;

class OwnSaltsTab : public QObject, public TPage {
    Q_OBJECT
public:
    // The page contract (core/ui/Page.h).
    void retranslate() override;
    OwnSaltsTab(TPageContext& ctx, TOwnSaltsModel& model, QWidget* tab);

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

    // The tab's handlers: what the model does for them (the add picture gives the name field
    // the focus).
    void CBMysaltsChange() { model_.CBMysaltsChange(); }
    void ImgAddMySaltsClick();
    void MySaltSave() { model_.MySaltSave(); }
    void BtnMySaltsSaveClick() { MySaltSave(); }
    void BtnMySaltsEditClick() { model_.BtnMySaltsEditClick(); }
    void BTnMySaltsDeleteClick() { model_.BTnMySaltsDeleteClick(); }
    void BtnMySaltsAbortClick() { model_.BtnMySaltsAbortClick(); }
    // The editor's box lays out its rows as they are now (when it shows), as a box on the screen
    // does: after each change and once the bindings gave them their texts.
    void layOut();

private:
    void build(QWidget* tab);
    void wire();
    // What the model holds into the controls (a control that shows it already is left alone).
    void show();
    TFloatSpinEdit* editor(TOwnSaltsModel::TField f) const;

    TPageContext& ctx_;
    TOwnSaltsModel& model_;
    bool showing_ = false;
};
