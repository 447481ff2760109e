#pragma once
// The account of the sync service as the window uses it, made with the window: the connection
// display on the main window's status pictures, the start's service stage, the connection check,
// the login, registration, storage switch, log-out and the other actions of settings tab 1, and
// what the first-start wizard asks (IAccountCalls). Settings tab 1 (online/ui/AccountTab.h) is
// made on its first show and shows and edits what this holds.
//
// The account's values live in the settings model; this keeps beside them what the tab's edits
// and storage radio hold (the identifier cleaned as its edit cleans it, the password as typed,
// trimmed only where the actions trim them), so that the tab, made at any time, shows the same.
#include <QObject>
#include <QString>
#include <Qt>
#include <functional>

#include "core/ui/AccountCalls.h"
#include "core/ui/PageContext.h"

class QLabel;
class QUrl;
class TImage;
class IInfoForm;
class TLinkLabel;
class TLanguageApplication;
class TTanksModel;
class TNimboAccount;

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

class TAccountService : public QObject, public IAccountCalls {
    Q_OBJECT
public:
    // tanks: whose pages learn that the current tank's data were downloaded again.
    TAccountService(TPageContext& ctx, TTanksModel& tanks, const TLanguageApplication& language, TNimboAccount& account);

    // What the tab's two edits and its storage radio hold.
    struct TShown {
        QString user, password;
        int storageItem = 0; // 0 this computer only, 1 the service and this computer
    };
    const TShown& shown() const { return shown_; }
    // The identifier as its edit keeps it: "mailto:" (any case), CR and LF removed, lower case;
    // the password without CR and LF.
    static QString CleanUserName(const QString& text);
    static QString CleanPassword(const QString& text);
    // The user typed into an edit of the tab (the text as the edit cleaned it): the settings
    // model takes it.
    void userEditedUser(const QString& text);
    void userEditedPassword(const QString& text);
    // The user chose a storage item on the tab (RGSaveDataInClick follows, unless GuiUpdating).
    void chooseStorage(int item);

    // The main window's status pictures, painted from now on.
    void SetConnectionPictures(const TConnectionPictures& pictures);
    // Shows and hides the connection pictures by the connection state; the tab follows
    // (connectionPainted).
    void PaintConnectionStatus();

    // The service stage of the start: the account's values trimmed, the storage mode from the
    // storage item, the silent login (and the upload of changed tanks) unless logged in already.
    void FormCreateNimboCheck();

    // ---- The actions of the tab and the main window ----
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

    // The button that adds an account's first tank is shown anew (on the tab, once made).
    void PaintBtnAddTankNimbo() { Q_EMIT addTankButtonPainted(); }

Q_SIGNALS:
    // What the edits and the storage radio hold changed (not by the user's typing).
    void shownChanged();
    // The connection state was painted: the tab shows and hides its controls by it.
    void connectionPainted();
    // The button that adds an account's first tank follows the login and the account's tanks.
    void addTankButtonPainted();
    // An action asks the user to correct the identifier (false) or the password (true).
    void focusRequested(bool password);

private:
    // What setting the edit's text did: nothing when it holds text already; else the text
    // cleaned, and unless applying the settings model takes it.
    bool putUser(const QString& text, bool applying);
    bool putPassword(const QString& text, bool applying);
    // The password shown into the settings model: the secret store, or the model's own value.
    void storePassword();
    // Both values trimmed, as the actions trim their edits in place.
    void trimEdits();
    // A password was typed in this run, or the secret store holds one.
    bool hasPassword() const;
    // After a successful explicit login: the last tank (or the first) made current.
    void showLoggedInTank(bool loadWhenNotFound);
    // The information window of the program (the page context's), made on first use.
    IInfoForm& infoForm();
    void warn(const QString& text);
    void inform(const QString& text);

    TPageContext& ctx_;
    TTanksModel& tanks_;
    TNimboAccount& account_;
    TConnectionPictures pictures_;
    TShown shown_;
};
