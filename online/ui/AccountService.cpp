/*
 * Ties the account edits, the storage choice and the connection pictures to TNimboAccount, which
 * does the work with the service. What the edits show lives in shown_ and is mirrored into
 * ctx_.Settings, while the connection flags live in ctx_.State.Connection and
 * PaintConnectionStatus turns them into visible pictures. Login, registration and the storage
 * switch first trim the edits, then call the account under a busy cursor, and show their message
 * only after that cursor's scope has ended. Changes made by code go through putUser and
 * putPassword, followed by shownChanged, so that the edits follow.
 */
#include "online/ui/AccountService.h"

#include <QDesktopServices>
#include <QLabel>
#include <QRegularExpression>
#include <QUrl>
#include <utility>

#include "core/AppState.h"
#include "core/Files.h"
#include "core/Texts.h"
#include "core/ui/Dialogs.h"
#include "core/ui/LanguageApplication.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/InfoFormCalls.h"
#include "core/ui/TanksModel.h"
#include "core/ui/TanksTabCalls.h"
#include "core/ui/UiHelpers.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "online/Endpoints.h"
#include "online/NimboAccount.h"
#include "online/NimboTanks.h"
#include "storage/AnimalFiles.h"
#include "storage/DocuPicFile.h"
#include "storage/MeasurementFile.h"
#include "storage/SettingsLoader.h"
#include "storage/SettingsModel.h"

namespace {
constexpr int kStepSettings = 31;
const QString kCrLf = QStringLiteral("\r\n");
// These numbers are handed to UiText as rows of the text table, so a changed number shows a
// different text. kRowStillWaiting must keep four placeholders, because BtnRefreshNimboClick fills
// in four counts.
constexpr int kRowNoInternet = 880, kRowNoUser = 559, kRowNoPassword = 560, kRowLoginFailed = 717, kRowLoggedIn = 723;
constexpr int kRowExisted = 1893, kRowNoConnection = 616, kRowNotEmail = 715, kRowBadPassword = 561, kRowApiError = 1891;
constexpr int kRowNameTaken = 1892, kRowBadCombination = 716, kRowLoggedOut = 873, kRowLogOutQuestion = 730;
constexpr int kRowResetQuestion = 712, kRowResetDone = 713, kRowResetFailed = 714;
constexpr int kRowRegistered = 731, kRowRecordLogin = 732, kRowSameLogin = 1757;
constexpr int kRowNoMailProgram = 618, kRowEnterMail = 745, kRowLoginInfoHeader = 728, kRowLoginInfo = 734;
constexpr int kRowSynchronized = 796, kRowNotSynchronized = 797, kRowConnectionLost = 1928, kRowStillWaiting = 3900;
constexpr int kRowLoggedInAs = 719, kRowClick = 1754, kRowDownloads = 1399, kRowShiftClick = 1755, kRowPortal = 881;

// One pass of an edit's cleaning; the edit runs it again on its own result until nothing changes.
QString cleanedOnce(QString t, bool user) {
    static const QRegularExpression mailto(QStringLiteral("mailto:"), QRegularExpression::CaseInsensitiveOption);
    if (user) t.remove(mailto);
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    return user ? t.toLower() : t;
}
QString cleaned(const QString& text, bool user) {
    QString t = text;
    for (QString next = cleanedOnce(t, user); next != t; next = cleanedOnce(t, user)) t = next;
    return t;
}
} // namespace

// The handlers added to ctx_ capture this object, so it must live as long as they can be called.
// OpenUrl and MailProgramRegistered are defaults that can be replaced; their callers test them
// first, so an empty one switches its action off.
TAccountService::TAccountService(TPageContext& ctx, TTanksModel& tanks, const TLanguageApplication& language, TNimboAccount& account)
    : QObject(nullptr), ctx_(ctx), tanks_(tanks), account_(account) {
    setObjectName(QStringLiteral("AccountService"));
    OpenUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    MailProgramRegistered = [] { return !GetDefaultEmailClient().isEmpty(); };
    connect(&account_, &TNimboAccount::connectionChanged, this, &TAccountService::PaintConnectionStatus);
    // The service gave the identifier anew (registration): the settings model holds it already.
    connect(&account_, &TNimboAccount::accountUserChanged, this, [this] {
        if (putUser(ctx_.Settings.ENimboUsername, true)) Q_EMIT shownChanged();
    });
    // The hint built in PaintConnectionStatus holds translated texts, so a language change has to
    // paint again.
    connect(&language, &TLanguageApplication::applied, this, &TAccountService::PaintConnectionStatus);
    // The hint of the service icons names the user of the current login.
    ctx_.Handlers.setText(QStringLiteral("NimboUserName"), [this] { return ctx_.State.Connection.Login.UserName; });
    account_.Message = [](const QString& text, bool warning) { MessageDlg(text, warning ? mtWarning : mtInformation, mbOK); };
    // The settings file's values; the password stays in the secret store until a login needs it.
    ctx_.Loader.ApplySettings.add(kStepSettings, [this](const TSettingsModel& m) {
        // With applying true the values are not written back to the settings they come from. This
        // matters for the password: an unknown one is shown as an empty edit, and writing that
        // back would hand on the empty text as the new password.
        putUser(m.ENimboUsername, true);
        putPassword(m.ENimboPassword.known ? m.ENimboPassword.value : QString(), true);
        // Only 1 selects the service; any other stored value, such as 2 or -1, falls back to item
        // 0, the local storage.
        shown_.storageItem = m.RGSaveDataIn == 1 ? 1 : 0;
        ctx_.State.Connection.UseNimboStorage = shown_.storageItem == 1;
        Q_EMIT shownChanged();
        PaintConnectionStatus();
    });
}

// ---- What the edits hold -------------------------------------------------------------------

QString TAccountService::CleanUserName(const QString& text) { return cleaned(text, true); }
QString TAccountService::CleanPassword(const QString& text) { return cleaned(text, false); }

bool TAccountService::putUser(const QString& text, bool applying) {
    if (text == shown_.user) return false;
    shown_.user = CleanUserName(text);
    if (!applying) ctx_.Settings.ENimboUsername = shown_.user.trimmed();
    return true;
}

// Works like putUser, but the cleaning removes only line breaks: upper and lower case and the text
// "mailto:" may belong to a password.
bool TAccountService::putPassword(const QString& text, bool applying) {
    if (text == shown_.password) return false;
    shown_.password = CleanPassword(text);
    if (!applying) storePassword();
    return true;
}

void TAccountService::storePassword() {
    TSettingsModel& m = ctx_.Settings;
    // With the hook set, it receives the protected value and the text as shown, untrimmed. Without
    // it the trimmed text goes straight into the settings and is marked known and dirty.
    if (m.StorePassword) {
        m.StorePassword(m.ENimboPassword, shown_.password);
    } else {
        m.ENimboPassword.value = shown_.password.trimmed();
        m.ENimboPassword.known = m.ENimboPassword.dirty = true;
    }
}

// Typed text is taken as it stands, without cleaning and without shownChanged; only the copy for
// the settings is trimmed.
void TAccountService::userEditedUser(const QString& text) {
    shown_.user = text;
    ctx_.Settings.ENimboUsername = text.trimmed();
}

void TAccountService::userEditedPassword(const QString& text) {
    shown_.password = text;
    storePassword();
}

// The way for a choice made by the user: it runs the click handler and so may log in or out. Code
// that only moves the radio sets storageItem itself.
void TAccountService::chooseStorage(int item) {
    shown_.storageItem = item;
    RGSaveDataInClick();
}

void TAccountService::trimEdits() {
    const bool user = putUser(shown_.user.trimmed(), false);
    const bool password = putPassword(shown_.password.trimmed(), false);
    if (user || password) Q_EMIT shownChanged();
}

// A password not yet fetched from the secret store counts as present when its handle is set,
// although the edit is empty. Once the value is known only the edit counts, so clearing it gives
// false.
bool TAccountService::hasPassword() const {
    const TProtectedValue& p = ctx_.Settings.ENimboPassword;
    return !shown_.password.trimmed().isEmpty() || (!p.known && !p.handle.isEmpty());
}

// ---- The connection display ----------------------------------------------------------------

void TAccountService::SetConnectionPictures(const TConnectionPictures& pictures) {
    // Each call adds connections and removes none, so a second call with the same widgets would
    // run every click twice. A picture may be null; it is then neither connected nor painted.
    pictures_ = pictures;
    if (pictures_.ImgNoInternetConnection)
        connect(pictures_.ImgNoInternetConnection, &TImage::clicked, this, &TAccountService::ImgNoInternetConnectionClick);
    if (pictures_.LAsk2ActivateNimbo)
        connect(pictures_.LAsk2ActivateNimbo, &TLinkLabel::clicked, this, &TAccountService::LAsk2ActivateNimboClick);
    if (pictures_.ImgNimbo) connect(pictures_.ImgNimbo, &TImage::clicked, this, &TAccountService::LAsk2ActivateNimboClick);
    // The label is also the context of the connection, which therefore ends with the label, and
    // the captured pointer is not used after that.
    if (pictures_.LNimboStatusText)
        connect(&TNimboStatus::Instance(), &TNimboStatus::statusChanged, pictures_.LNimboStatusText,
                [l = pictures_.LNimboStatusText] { l->setText(TNimboStatus::Instance().Text()); });
    PaintConnectionStatus();
}

void TAccountService::PaintConnectionStatus() {
    const TConnectionState& c = ctx_.State.Connection;
    // The flags are read anew at each paint, so whoever changes one of them must call this method
    // afterwards for the pictures to follow.
    const bool C = c.InternetConnected, L = c.LoggedIn, S = c.UseNimboStorage, A = c.ServiceAnswers, P = c.ServerCheckPassed;
    const auto show = [](QWidget* w, bool visible) {
        if (w) w->setVisible(visible);
    };
    const TConnectionPictures& m = pictures_;
    // Example: with internet, a passed server check and service storage chosen, but no login and
    // no answer from the service, only ImgNoNimboConnection shows. Once the service answers, the
    // link and ImgNimbo join it; a login hides all three and shows the main screen icon with the
    // status text.
    show(m.ImgNoInternetConnection, !C);
    show(m.ImgNoNimboConnection, !L && S && C);
    show(m.LAsk2ActivateNimbo, !L && A);
    show(m.ImgNimbo, !L && A);
    show(m.ImgNimboIconMainscreen, L);
    show(m.LNimboStatusText, L);
    show(m.ImgNoDownloadConnection, !P && C);
    Q_EMIT connectionPainted();
    // Built at every paint because both the user name and the language can have changed since the
    // last one.
    const QString hint = QStringLiteral("Nimbo | ") + UiText(kRowLoggedInAs) + c.Login.UserName + kCrLf + QStringLiteral("- ") +
                         UiText(kRowClick) + UiText(kRowDownloads) + kCrLf + QStringLiteral("- ") + UiText(kRowShiftClick) + UiText(kRowPortal);
    if (m.ImgNimboIconMainscreen) SetHint(m.ImgNimboIconMainscreen, hint);
    PaintBtnAddTankNimbo();
}

// ---- Helpers -------------------------------------------------------------------------------

IInfoForm& TAccountService::infoForm() { return ctx_.Host.infoForm(); }

void TAccountService::warn(const QString& text) { MessageDlg(text, mtWarning, mbOK); }
void TAccountService::inform(const QString& text) { MessageDlg(text, mtInformation, mbOK); }

// Makes the tank of the last run current, or the first one when it is not in the list. After a
// load the search is not repeated: a list that was empty and now holds three tanks opens tank 0,
// and one still empty gives -1.
void TAccountService::showLoggedInTank(bool loadWhenNotFound) {
    const AppState& s = ctx_.State;
    int found = -1;
    for (int i = 0; i < s.TankCount; ++i)
        if (s.TankList[static_cast<size_t>(i)].TankID == s.LastTankID) found = i;
    if (found < 0 && loadWhenNotFound) account_.LoadAndMergeAllNimboData();
    ITanksTab& tanks = ctx_.Host.tanksTab();
    tanks.paintAddTankButtons(true);
    tanks.changeToTank(found >= 0 ? found : (s.TankCount > 0 ? 0 : -1));
}

// ---- Login and registration ----------------------------------------------------------------

void TAccountService::BtnNimboLoginClick() {
    TConnectionState& c = ctx_.State.Connection;
    // These checks come before any request, and each one ends the click with its own warning.
    if (!c.ServiceAnswers) return warn(UiText(kRowNoInternet));
    if (shown_.user.trimmed().isEmpty()) return warn(UiText(kRowNoUser));
    if (!hasPassword()) return warn(UiText(kRowNoPassword));
    // Logged in by an explicit login already; a silent login (or the one that found an existing
    // account) still goes on to the explicit one with its tank merge.
    if (c.LoggedIn && c.NimboLoginDone) return;
    // Cleared so that the text added to the warning below can only come from this attempt.
    account_.Transport.NimboLastError.clear();
    // ExplicitLogin is given no credentials, so the trimmed edits have to be in the settings
    // before it runs.
    trimEdits();
    int r;
    {
        BusyCursor busy;
        // The wizard's first start writes no settings file before its end.
        const auto save = std::exchange(account_.SaveIniFile, ctx_.State.IsFirstStart ? nullptr : account_.SaveIniFile);
        r = account_.ExplicitLogin();
        // Put back before the result is judged, so that a refused login leaves the saving hook as
        // it was.
        account_.SaveIniFile = save;
    }
    if (r != NimboLogin::LoggedIn && r != NimboLogin::AlreadyLoggedIn) {
        warn(UiText(kRowLoginFailed) + kCrLf + account_.Transport.NimboLastError);
        PaintConnectionStatus();
        return;
    }
    showLoggedInTank(false);
    PaintConnectionStatus();
    // Empty texts clear the progress display that the login may have left on the labels.
    TNimboStatus::Instance().PaintNimboStatus({}, {});
}

void TAccountService::BtnNimboRegisterClick() {
    trimEdits();
    int r;
    {
        BusyCursor busy;
        r = account_.RegisterNewCloudAcount(shown_.user, shown_.password, true);
    }
    if (r == 0) ShowRegistrationConfirmation(shown_.user);
    if (r == 1) inform(UiText(kRowExisted));
    // A new account (0) and one that existed already (1) both continue with the explicit login,
    // which merges the tanks.
    if (r == 0 || r == 1) return BtnNimboLoginClick();
    // A refusal: its warning, with the edit to correct focused first.
    enum class Focus { None, User, Password };
    const struct {
        int result, row;
        Focus focus;
    } refusals[] = {{-1, kRowNoConnection, Focus::None}, {-2, kRowNotEmail, Focus::User},   {-3, kRowBadPassword, Focus::Password},
                    {-4, kRowApiError, Focus::None},     {-5, kRowNameTaken, Focus::User},  {-6, kRowBadCombination, Focus::Password}};
    // Example: -3 emits focusRequested(true) for the password edit and then shows kRowBadPassword,
    // while -1 moves no focus. A result that is not in the table shows nothing.
    for (const auto& refusal : refusals) {
        if (refusal.result != r) continue;
        if (refusal.focus != Focus::None) Q_EMIT focusRequested(refusal.focus == Focus::Password);
        warn(UiText(refusal.row));
    }
}

void TAccountService::ShowRegistrationConfirmation(const QString& id) {
    infoForm().ShowInfo(QStringLiteral("Nimbo (OrloCalculator-Cloud)"), UiText(kRowRegistered),
                        UiText(kRowRecordLogin) + kCrLf + kCrLf + QStringLiteral("Nimbo-ID: ") + id + kCrLf + kCrLf + UiText(kRowSameLogin),
                        false, true);
}

// ---- Storage mode and log-out --------------------------------------------------------------

void TAccountService::RGSaveDataInClick() {
    AppState& s = ctx_.State;
    // While the interface is being updated by code, a change of the radio is no choice of the user
    // and must not log in or out.
    if (s.GuiUpdating) return;
    const int item = shown_.storageItem;
    s.Connection.UseNimboStorage = item == 1;
    ctx_.Settings.RGSaveDataIn = item == 1 ? 1 : 0;
    PaintConnectionStatus();
    // Before the main window is ready the choice is only recorded and painted;
    // FormCreateNimboCheck takes care of the login at start-up.
    if (!s.MainGuiReady) return;
    if (item != 1) {
        {
            BusyCursor busy;
            account_.SwitchStorageToLocal();
        }
        inform(UiText(kRowLoggedOut));
        PaintConnectionStatus();
        return;
    }
    trimEdits();
    int r;
    {
        BusyCursor busy;
        r = account_.SwitchStorageToNimbo();
    }
    // Tested before the sign of the result, so that an attempt that never took place is reported
    // neither as a failed login nor as a successful one.
    if (r == TNimboAccount::kNoLoginTried) {
        // Too short an identifier or no password: nothing is sent.
    } else if (r < 0) {
        warn(UiText(kRowLoginFailed) + kCrLf + account_.Transport.NimboLastError);
    } else {
        inform(UiText(kRowLoggedIn));
        // Unlike the login button, this path loads all service data when the last tank is not in
        // the local list.
        showLoggedInTank(true);
    }
    PaintConnectionStatus();
}

void TAccountService::ImgDisconnectNimboClick() {
    const QString question = QStringLiteral("Username: [") + shown_.user + QStringLiteral("]") + kCrLf + UiText(kRowLogOutQuestion);
    if (MessageDlg(question, mtConfirmation, mbYes | mbNo, QStringLiteral("Nimbo")) != mrYes) return;
    // With applying false the clearing reaches the settings too, not just the edits.
    putUser(QString(), false);
    putPassword(QString(), false);
    // The storage radio goes to item 0 without its click handler.
    shown_.storageItem = 0;
    Q_EMIT shownChanged();
    account_.LogOut();
    PaintConnectionStatus();
}

// ---- Mail, pages and information -----------------------------------------------------------

void TAccountService::LDelete_NimboAcountClick() {
    trimEdits();
    const QString id = shown_.user;
    // Text that is no mail address ends the click without a message.
    if (!CheckIfEMailAdress(id)) return;
    if (MailProgramRegistered && MailProgramRegistered()) {
        // Nothing is deleted here: the address only opens the prepared request. Without a mail
        // program the user gets an information text with the identifier instead.
        if (OpenUrl) OpenUrl(TNimboAccount::AccountDeletionUrl(id));
        return;
    }
    infoForm().ShowInfo(QStringLiteral("Info"), UiText(kRowNoMailProgram), UiText(kRowEnterMail) + id);
}

void TAccountService::LForgotNimboPWClick() { ForgotPassword(shown_.user); }

void TAccountService::BtnNimboDisclaimerClick() {
    const EndpointSettings& e = Endpoints();
    QString page;
    // Language 2 and every number not listed get the English page.
    switch (Language) {
    case 1: page = e.LegalPageDe; break;
    case 3: page = e.LegalPageSe; break;
    case 4: page = e.LegalPageFr; break;
    case 5: page = e.LegalPageNl; break;
    default: page = e.LegalPageEn; break;
    }
    const QUrl url(page);
    // Only an https address is opened, so an empty setting or another scheme does nothing. QUrl
    // lower-cases the scheme, so "HTTPS" passes as well.
    if (url.scheme() == QLatin1String("https") && OpenUrl) OpenUrl(url);
}

void TAccountService::BtnInfoNimboLogingClick() {
    infoForm().ShowInfo(QStringLiteral("Info"), UiText(kRowLoginInfoHeader), UiText(kRowLoginInfo));
}

void TAccountService::LAsk2ActivateNimboClick() { ctx_.Host.menuCommand(Page::Settings, SettingsTab::Nimbo, false); }

void TAccountService::ImgNoInternetConnectionClick() { CheckConnectionStatus(true, true, true); }

void TAccountService::BtnNWCheck1Click() { inform(account_.NetworkCheck1Text()); }

void TAccountService::BtnNWCheck2Click() {
    QString text;
    {
        BusyCursor busy;
        text = TNimboAccount::NetworkCheck2Text();
    }
    inform(text);
}

void TAccountService::FormCreateNimboCheck() {
    trimEdits();
    AppState& S = ctx_.State;
    TConnectionState& c = S.Connection;
    c.UseNimboStorage = shown_.storageItem == 1;
    // The silent login with the upload of the changed tanks, then the merge of the service's tank
    // list; the paint stage then makes the tank of the last run current, where the merge left it,
    // and loads its records with what changed on the service.
    if (!c.LoggedIn) CheckConnectionStatus(false, true, true);
    // The flag is read through a reference and so reflects the check just made; without a login
    // the local tanks stay as they are.
    if (!c.LoggedIn) return;
    const int i = account_.StartupTankMerge();
    // An index outside the list, such as -1, leaves the tank chosen for the start unchanged.
    if (i >= 0 && i < S.TankCount) S.SelectedTankAtStart = i;
    ctx_.Host.tanksTab().paintAddTankButtons(true);
}

void TAccountService::BtnRefreshNimboClick() {
    TNimboWaiting waiting;
    {
        BusyCursor busy;
        waiting = account_.SynchronizeNimbo();
    }
    // The order of the cases matters: a list that was not read is reported before nothingLeft is
    // asked, otherwise an empty queue would be called synchronised although data is missing. In
    // the last case the counts fill the placeholders in the order tanks, tank deletions, records,
    // livestock.
    if (!waiting.synchronised) inform(UiText(kRowNotSynchronized));
    // A list that did not arrive: what it holds is not here, whatever went up.
    else if (waiting.listsNotRead > 0) inform((QStringList{UiText(kRowNotSynchronized)} + waiting.listFailures).join(QStringLiteral("\r\n")));
    else if (waiting.nothingLeft()) inform(UiText(kRowSynchronized));
    else inform(UiText(kRowStillWaiting).arg(waiting.tanks).arg(waiting.tankDeletions).arg(waiting.records).arg(waiting.livestock));
}

void TAccountService::ImgNimboIconMainscreenMouseDown(Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::ShiftModifier) {
        const QUrl site(Endpoints().MakerSiteRoot);
        if (site.scheme() == QLatin1String("https") && OpenUrl) OpenUrl(site);
        return;
    }
    AppState& S = ctx_.State;
    const int i = S.SelectedTankIndex;
    // Without a valid selected tank nothing is synchronised; the check also guards the index into
    // NimboStamps below.
    if (i < 0 || i >= S.TankCount) return;
    const TDateTime reset = EncodeDateTime(1970, 1, 1, 0, 0, 0, 1);
    // Setting all five stamps of this tank back to the start of 1970 makes the following
    // synchronisation treat everything on the service as changed since then. The other tanks keep
    // their stamps.
    S.NimboStamps[static_cast<size_t>(i)] = {reset, reset, reset, reset, reset};
    SyncNimbo_Data();
}

void TAccountService::SyncNimbo_Data() {
    AppState& S = ctx_.State;
    // Stays false when the connection turns out to be lost, and becomes true only after all the
    // merges have run.
    S.NimboDataMerged = false;
    CheckConnectionStatus(false, true, false);
    if (!S.Connection.LoggedIn) {
        MessageDlg(UiText(kRowConnectionLost), mtWarning, mbOK, QStringLiteral("OrloCalculator"));
        return;
    }
    // Null without a current tank: the journals and the reload signal are then skipped, but the
    // three merges still run. After the merges the pointer is only tested, not followed.
    const TTAnkRec* t = S.currentTank();
    {
        BusyCursor busy;
        // The journal entries first: the documentation pictures are taken only with theirs.
        if (t) account_.LoadAllJournalsFromNimbo(S, t->TankID);
        LoadAndMergeMeasurements(S, account_);
        LoadAndMergeDocuPics(S, account_);
        LoadAndMergeAnimals(S, account_);
    }
    S.NimboDataMerged = true;
    if (ctx_.Services.PaintJournalPages) ctx_.Services.PaintJournalPages();
    if (t) Q_EMIT tanks_.tankDataReloaded(S.CurrentTankIndex);
}

// ---- IAccountCalls -------------------------------------------------------------------------

void TAccountService::CheckConnectionStatus(bool DLcheck, bool NimboCheck, bool SyncTanksIntoNimbo) {
    BusyCursor busy;
    account_.CheckConnectionStatus(DLcheck, NimboCheck, SyncTanksIntoNimbo);
}

void TAccountService::TakeOverAccount(const QString& id, const QString& password) {
    // The storage radio goes to item 1 without its click handler.
    shown_.storageItem = 1;
    // Written here because the click handler that normally records the choice is passed over. For
    // the same reason no login starts; that is left to the caller.
    ctx_.Settings.RGSaveDataIn = 1;
    putUser(id, false);
    putPassword(password, false);
    ctx_.State.Connection.UseNimboStorage = true;
    Q_EMIT shownChanged();
    PaintConnectionStatus();
}

// Only passes the result on: neither NimboLoginDone nor the pictures are touched here. After an
// explicit login LoggedInExplicitly does that.
int TAccountService::Login(const QString& id, const QString& password, bool silent) {
    BusyCursor busy;
    return account_.Login2Nimbo(id, password, TNimboAccount::LocaleCode(), account_.VersionText(), silent);
}

bool TAccountService::LoggedInExplicitly() {
    TConnectionState& c = ctx_.State.Connection;
    c.NimboLoginDone = true;
    // Set before the tanks are fetched, since the transport reads this flag to decide what it may
    // do. With both flags set, a later click on the login button returns at once.
    c.LoggedIn = true;
    c.BasicDataAvailable = account_.AddAllNimboTanks2LocalTanks(false);
    PaintConnectionStatus();
    return c.BasicDataAvailable;
}

void TAccountService::LoadAndMergeAllNimboData() { account_.LoadAndMergeAllNimboData(); }

int TAccountService::RegisterNewCloudAcount(const QString& id, const QString& password) {
    BusyCursor busy;
    return account_.RegisterNewCloudAcount(id, password, true);
}

void TAccountService::ForgotPassword(const QString& id) {
    // Any answer but OK ends here, before a request is made.
    if (MessageDlg(UiText(kRowResetQuestion), mtConfirmation, mbOK | mbCancel) != mrOk) return;
    int r;
    {
        BusyCursor busy;
        r = account_.ResetNimboPW(id);
    }
    // -2 adds the account's own message to the warning and -1 means the identifier is no mail
    // address; every other result counts as done.
    if (r == -2) warn(UiText(kRowResetFailed) + account_.ResetMessage);
    else if (r == -1) warn(UiText(kRowNotEmail));
    else inform(UiText(kRowResetDone));
}

QString TAccountService::LastError() const { return account_.Transport.NimboLastError; }
