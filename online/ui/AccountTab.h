#pragma once
// Settings tab 1, the account of the sync service: where the data are kept (locally, or in the
// service and locally), the Nimbo ID and password, login, registration, password reset, log-out,
// the request to delete the account and the legal pages. Made on its first show, it shows and
// edits what the account service holds (online/ui/AccountService.h), which runs the actions and
// paints the connection state on the main window; the tab's controls follow that state.
#include <QObject>

#include "core/ui/PageContext.h"
#include "online/ui/AccountService.h"
#include "core/ui/Page.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TImage;
class TLinkLabel;
class TRadioGroup;

class AccountTab : public QObject, public TPage {
    Q_OBJECT
public:
    AccountTab(TPageContext& ctx, TAccountService& service, QWidget* tab);

    QLabel* LSettingsNimbo;
    QLabel* LNimboInfoTxt;
    TLinkLabel* LLaearnMoreNimbo;
    TImage* BtnInfoNimboLoging;
    TRadioGroup* RGSaveDataIn;
    TImage* ImgSaveInNimbo;
    QLabel* LNimboPlusSign;
    QPushButton* BtnNimboDisclaimer;
    QFrame* PanNimbo;
    QLabel* LUserNimbo;
    QLineEdit* ENimboUsername;
    TImage* ImgDisconnectNimbo;
    QLabel* LPwdNimbo;
    QLineEdit* ENimboPassword;
    TImage* ImgNimboPW_ShowHide;
    QPushButton* BtnNimboLogin;
    QPushButton* BtnNimboRegister;
    TLinkLabel* LForgotNimboPW;
    TLinkLabel* LUnvealMyPassword;
    TLinkLabel* LDelete_NimboAcount;
    QLabel* LNimboNotYetRegistered;
    QPushButton* BtnRefreshNimbo;
    QLabel* LNimboStatusTextSettings;
    QLabel* LNimboNoTanksStoredYet;
    TImage* ImgNimboNoLANConnection;
    QLabel* LNimboNoLANConnection;
    QLabel* LNimboInfo;
    // Adds the first tank of an account that holds none.
    QPushButton* BtnAddTankNimbo;

    // Shows and hides the account controls by the connection state.
    void PaintConnectionStatus();
    // Shows BtnAddTankNimbo while logged in to an account that holds no tank.
    void PaintBtnAddTankNimbo();

    // ---- Handlers (the service runs the actions) ----
    void ENimboUsernameChange();
    void ENimboPasswordChange();
    void RGSaveDataInClick();

private:
    void build(QWidget* tab);
    void join();
    void retranslate() override;
    // The service's values into the edits and the radio (no edit of the user).
    void showValues();

    TPageContext& ctx_;
    TAccountService& service_;
    bool applying_ = false;
};
