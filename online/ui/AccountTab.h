#pragma once
// Settings tab 1, the account of the sync service: where the data are kept (locally, or in the
// service and locally), the Nimbo ID and password, login, registration, password reset, log-out,
// the request to delete the account and the legal pages; and the connection display of the whole
// window (PaintConnectionStatus): the status pictures of the main window and the account controls.
// The account's values live in the settings model; the connection state in AppState.
#include <QObject>
#include <Qt>
#include <QString>
#include <functional>

#include "core/ui/AccountCalls.h"
#include "core/ui/PageContext.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QUrl;
class QWidget;
class TImage;
class TInfoForm;
class TLinkLabel;
class TNimboAccount;
class TRadioGroup;

// The main window's pictures of the connection state (the tank corner of the main menu).
struct TConnectionPictures {
    TImage* ImgNoInternetConnection = nullptr;
    TImage* ImgNoNimboConnection = nullptr;
    TImage* ImgNoDownloadConnection = nullptr;
    TLinkLabel* LAsk2ActivateNimbo = nullptr;
    TImage* ImgNimbo = nullptr;
    TImage* ImgNimboIconMainscreen = nullptr;
    QLabel* LNimboStatusText = nullptr;
};

class AccountTab : public QObject, public IAccountCalls {
    Q_OBJECT
public:
    AccountTab(TPageContext& ctx, QWidget* tab, TNimboAccount& account);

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

    // The main window's status pictures, painted from now on.
    void SetConnectionPictures(const TConnectionPictures& pictures);
    // Shows and hides the connection and account controls by the connection state.
    void PaintConnectionStatus();
    // Shows BtnAddTankNimbo while logged in to an account that holds no tank.
    void PaintBtnAddTankNimbo();

    // The service stage of the start: the edits trimmed, the storage mode from the radio, the
    // silent login (and the upload of changed tanks) unless logged in already.
    void FormCreateNimboCheck();

    // ---- Handlers ----
    void BtnNimboLoginClick() override;
    void BtnNimboRegisterClick();
    void RGSaveDataInClick();
    void ImgDisconnectNimboClick();
    void LDelete_NimboAcountClick();
    void LForgotNimboPWClick();
    void BtnNimboDisclaimerClick();
    void BtnInfoNimboLogingClick();
    void LAsk2ActivateNimboClick();
    void ImgNoInternetConnectionClick();
    void ENimboUsernameChange();
    void ENimboPasswordChange();
    void BtnNWCheck1Click();
    void BtnNWCheck2Click();
    // The full synchronisation of the current tank ("Synchronize data"): says how it went.
    void BtnRefreshNimboClick();
    // The three service icons: with Shift the maker's web site opens; otherwise the current
    // tank's five since-stamps go back to 1 January 1970 and everything of it is downloaded again.
    void ImgNimboIconMainscreenMouseDown(Qt::KeyboardModifiers modifiers);
    // The current tank's journal entries, measurements, pictures and animals loaded and merged
    // after a connection check, and its pages painted; a warning when the connection is gone.
    void SyncNimbo_Data();

    // ---- IAccountCalls ----
    void CheckConnectionStatus(bool DLcheck, bool NimboCheck, bool SyncTanksIntoNimbo) override;
    void TakeOverAccount(const QString& id, const QString& password) override;
    int Login(const QString& id, const QString& password, bool silent) override;
    bool LoggedInExplicitly() override;
    void LoadAndMergeAllNimboData() override;
    int RegisterNewCloudAcount(const QString& id, const QString& password) override;
    void ShowRegistrationConfirmation(const QString& id) override;
    void ForgotPassword(const QString& id) override;
    QString LastError() const override;

    // How an address is handed to the desktop (a test records instead).
    std::function<void(const QUrl&)> OpenUrl;
    // Whether a default mail program is registered (the platform's answer; a test decides).
    std::function<bool()> MailProgramRegistered;

private:
    void build(QWidget* tab);
    void join();
    void retranslate();
    // The information window of the program, made on first use.
    TInfoForm& infoForm();
    // Both account edits trimmed in place (their model values follow).
    void trimEdits();
    // A password was typed into the edit in this run, or the secret store holds one.
    bool hasPassword() const;
    // After a successful explicit login: the last tank (or the first) made current.
    void showLoggedInTank(bool loadWhenNotFound);
    void warn(const QString& text);
    void inform(const QString& text);

    TPageContext& ctx_;
    TNimboAccount& account_;
    TConnectionPictures pictures_;
    TInfoForm* info_ = nullptr;
    bool applying_ = false;
};
