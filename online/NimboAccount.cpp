/*
 * Logs the keeper in to the Nimbo service, registers accounts and keeps the local tanks, records,
 * pictures and animals in step with it. The shared state is state_.Connection:
 * CheckConnectionStatus sets InternetConnected, which Login2Nimbo needs before it sends a request,
 * and an accepted login leaves its credentials there for later calls. Tank work goes to free
 * functions that get their context from TankSync, while record work goes to Measurements, Pictures
 * and Animals, which share Transport. SynchronizeNimbo joins these in one guarded pass over the
 * tanks and ends with Waiting, which counts what has still to go up.
 */
#include "online/NimboAccount.h"

#include <QScopeGuard>

#include <QDir>
#include <QFileInfo>
#include <QUrlQuery>

#include <algorithm>

#include "core/AppState.h"
#include "core/BusyHook.h"
#include "core/Texts.h"
#include "i18n/TextTable.h"
#include "journal/Livestock.h"
#include "online/Endpoints.h"
#include "online/HttpClient.h"
#include "online/NimboAnimals.h"
#include "online/NimboJson.h"
#include "online/NimboTanks.h"
#include "online/TanksToDeleteNimbo.h"
#include "storage/AnimalFiles.h"
#include "storage/DocuPicFile.h"
#include "storage/MeasurementFile.h"
#include "storage/SettingsModel.h"
#include "storage/TankFolder.h"
#include "storage/TextFile.h"

namespace {
constexpr int kProbeTimeoutMs = 2000;
constexpr int kMinIdForLogin = 7;
constexpr int kRowNoInternet = 880, kRowNotEmail = 715, kRowNoPassword = 718, kRowAccountExisted = 725;
constexpr int kRowLocale = 720, kRowDeletionSubject = 742, kRowDeletionBody = 743;
const QString kCrLf = QStringLiteral("\r\n");
const QString kPostFailed = QStringLiteral("Error encountered during POST: ");
const QString kGetFailed = QStringLiteral("Error encountered during GET: ");
const QString kRegistrationError = QStringLiteral("Error processing Nimbo registration");

// The moment the since-stamps go back to: every record is newer.
TDateTime StampsResetValue() { return EncodeDateTime(1970, 1, 1, 0, 0, 0, 1); }

// Blocks while the probe runs. A probe of port 80 that took 35 ms ends in ",80,35[ms]):=  OK". The
// number is filled in before the host is appended, so a percent sign in the host is not taken for
// a place marker.
QString ProbeLine(int n, const QString& host, int port) {
    int ms = 0;
    const bool ok = TcpProbe(host, port, kProbeTimeoutMs, &ms);
    return QStringLiteral("Internet-Check-%1 (").arg(n) + host + QStringLiteral(",") + QString::number(port) + QStringLiteral(",") +
           QString::number(ms) + QStringLiteral("[ms]):= ") + (ok ? QStringLiteral(" OK") : QStringLiteral(" NOT OK"));
}
} // namespace

QString NimboPathSegment(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("@"))); }

TNimboAccount::TNimboAccount(AppState& state, TSettingsModel& settings, std::unique_ptr<INetworkState> network)
    : Transport(state.Connection), Measurements(state, Transport), Pictures(state, Transport, Measurements), Animals(state, Transport, *this), state_(state), settings_(settings),
      network_(std::move(network)) {
    // A caller may hand in its own network state; null selects the system's. The callbacks set
    // below capture this, so the account must stay at its address while its parts can still call
    // them.
    if (!network_) network_ = std::make_unique<TSystemNetworkState>();
    Measurements.Notify = [this](const QString& text) { Notify(text); };
    Animals.Notify = [this](const QString& text) { Notify(text); };
    // A list of the service that did not arrive is told on the one notice path.
    Transport.ShowMessage = [this](const QString& text) { Notify(text); };
}

void TNimboAccount::message(const QString& text, bool warning) const {
    if (Message && !text.isEmpty()) Message(text, warning);
}

bool TNimboAccount::NimboLoggedIn() { return state_.Connection.LoggedIn; }
bool TNimboAccount::BasicDataAvailable() { return state_.Connection.BasicDataAvailable; }
// Tells only that Nimbo storage is chosen and a name that is not blank is stored; it says nothing
// about whether the service would accept the account.
bool TNimboAccount::NimboAccountKnown() { return state_.Connection.UseNimboStorage && !AccountUser().trimmed().isEmpty(); }

QString TNimboAccount::LocaleCode() { return UiText(kRowLocale); }
QString TNimboAccount::VersionText() const { return QStringLiteral("Orlo Calculator Windows (V") + state_.OwnVersionText + QStringLiteral(")"); }

QString TNimboAccount::AccountUser() const { return settings_.ENimboUsername; }

QString TNimboAccount::AccountPassword() const {
    TProtectedValue& p = settings_.ENimboPassword;
    // A value already known is used as it is; otherwise the callback has to reveal it. Without a
    // callback the result is empty, which SwitchStorageToNimbo takes as a reason not to try a
    // login.
    if (p.known) return p.value;
    return settings_.RevealPassword ? settings_.RevealPassword(p) : QString();
}

// ---- The connection ------------------------------------------------------------------------

void TNimboAccount::CheckConnectionStatus(bool DLcheck, bool NimboCheck, bool SyncTanksIntoNimbo) {
    // The steps build on each other: the internet flag first, then the optional server check, then
    // the optional login. Login2Nimbo reads InternetConnected, so the flag must be up to date
    // before it is called.
    TConnectionState& c = state_.Connection;
    {
        // Lives only for this block, so it has ended when the status is painted.
        BusyHookScope busy;
        const EndpointSettings& e = Endpoints();
        // The probe runs only when the system does not say Connected, because it can hold the
        // caller for the whole timeout. An Unknown answer is therefore decided by the probe.
        c.InternetConnected = network_->Reach() == TSystemReach::Connected ||
                              TcpProbe(e.ProbeHost, EndpointPort(e.ProbePort, 80), kProbeTimeoutMs);
        if (!c.InternetConnected) {
            c.LoggedIn = c.BasicDataAvailable = c.ServiceAnswers = false;
        } else {
            // SynchronizeNimbo sets serverCheckOnce_ and clears serverChecked_, so the first check
            // of its pass runs and later ones keep that result. Outside such a pass the check runs
            // on each call that asks for it.
            if (DLcheck && !(serverCheckOnce_ && serverChecked_)) {
                const QUrl check(ServerCheckUrl());
                c.ServerCheckPassed = !IsPlaceholderUrl(check) && HttpClient::Instance().Get(check).ok;
                serverChecked_ = true;
            }
            if (NimboCheck && c.UseNimboStorage) {
                const int r = Login2Nimbo(AccountUser(), AccountPassword(), LocaleCode(), VersionText(), true);
                if (r == NimboLogin::Refused) {
                    c.LoggedIn = c.BasicDataAvailable = false;
                    // A refusal still proves that the service is there, unlike a failed request,
                    // which clears this flag too.
                    c.ServiceAnswers = true;
                } else if (r == NimboLogin::RequestFailed || r == NimboLogin::NoInternet) {
                    c.LoggedIn = c.BasicDataAvailable = c.ServiceAnswers = false;
                } else if (r == NimboLogin::AlreadyLoggedIn || r == NimboLogin::LoggedIn) {
                    c.LoggedIn = c.BasicDataAvailable = c.ServiceAnswers = true;
                    // Only a fresh login starts the tank pass. AlreadyLoggedIn skips it, so
                    // repeated checks do not send the tanks again.
                    if (r == NimboLogin::LoggedIn && SyncTanksIntoNimbo) Sychronize_tanks_2Nimbo(false);
                }
            } else if (NimboCheck) {
                // Local storage: a login with an account no service holds tells whether the
                // service answers at all.
                const int r = Login2Nimbo(e.ProbeLoginUser, e.ProbeLoginPassword, LocaleCode(), VersionText(), true);
                // Refusal is the expected answer here; a failed request or an empty response gives
                // false. NimboLoginDone must be off in local storage, or Login2Nimbo would return
                // AlreadyLoggedIn without asking and the service would seem silent.
                c.ServiceAnswers = r == NimboLogin::Refused;
                c.LoggedIn = c.BasicDataAvailable = false;
            }
        }
    }
    PaintConnectionStatus();
}

// ---- Requests ------------------------------------------------------------------------------

QByteArray TNimboAccount::accountBody(const QString& user, const QString& password, const QString& locale,
                                      const QString& version) const {
    // Login and registration send the same fields. The result holds the password in plain text, so
    // both callers overwrite their copy after sending.
    return TNimboJsonWriter()
        .Integer("UID", 1)
        .Text("activeversion", version)
        .Text("locale", locale)
        .Text("password", password)
        .Text("username", user)
        .Body();
}

bool TNimboAccount::post(const QString& path, const QString& user, const QString& password, const QByteArray& body, QByteArray* reply,
                         QString* failure) const {
    // On success only reply is written, on failure only failure, so both pointers must be valid
    // and the caller must look at the return value before it reads either.
    HttpRequest r;
    r.method = "POST";
    r.url = QUrl(Transport.NimboServerRoot + path);
    r.body = body;
    r.contentType = "application/json";
    r.basicAuth = true;
    r.user = user;
    r.password = password;
    // The body holds the password: it goes to the service's own origin only.
    r.carriesSecret = true;
    r.busyCursor = true;
    const HttpReply answer = HttpClient::Instance().Send(r);
    r.body.fill('\0');
    r.password.fill(QChar(0));
    if (!answer.ok) {
        *failure = answer.errorText;
        return false;
    }
    *reply = answer.body;
    return true;
}

int TNimboAccount::Login2Nimbo(const QString& aUsername, const QString& aPassword, const QString& aLocale, const QString& anActiveVersion,
                               bool IsSilentMode) {
    TConnectionState& c = state_.Connection;
    // After an explicit login nothing is sent and the arguments are not looked at: even another
    // user name gets AlreadyLoggedIn, and the stored Login stays. Whoever wants the service asked
    // again must clear NimboLoginDone first, as SwitchStorageToNimbo does.
    if (c.NimboLoginDone) {
        c.LoggedIn = true;
        return NimboLogin::AlreadyLoggedIn;
    }
    // Relies on the flag of the last connection check; no probe is made here.
    if (!c.InternetConnected) {
        c.LoggedIn = false;
        return NimboLogin::NoInternet;
    }
    QByteArray body = accountBody(aUsername, aPassword, aLocale, anActiveVersion);
    QByteArray replyText;
    QString failure;
    const bool sent = post(QStringLiteral("users/login.json"), aUsername, aPassword, body, &replyText, &failure);
    body.fill('\0');
    // A request that failed says nothing about the credentials, so the stored Login is kept here,
    // while a refusal below empties it.
    if (!sent) {
        const QString text = kPostFailed + failure;
        if (!IsSilentMode) message(text, true);
        Transport.NimboLastError = text;
        c.LoggedIn = false;
        return NimboLogin::RequestFailed;
    }
    // The login answer is wrapped in "return"; the registration answer in Register4Nimbo is read
    // without that wrapper.
    const TNimboObject reply = TNimboObject(QString::fromUtf8(replyText)).Member("return");
    const QString response = reply.Text("response").trimmed().toUpper();
    if (response == QLatin1String("OK")) {
        c.LoggedIn = true;
        // Delete_Nimbo_Animal and the login callback of TankSync take their credentials from here.
        // NimboLoginDone is left alone, because a silent login must not count as an explicit one;
        // ExplicitLogin and SwitchStorageToNimbo set it.
        c.Login = {reply.Text("id").trimmed(), aUsername, aPassword};
        return NimboLogin::LoggedIn;
    }
    c.LoggedIn = false;
    c.Login = {};
    Transport.NimboLastError = reply.Member("errortext").Text("login").trimmed();
    if (!IsSilentMode) message(Transport.NimboLastError, true);
    // A reply without a response text, such as one that cannot be read, is NoResponse; a text
    // other than OK is Refused. CheckConnectionStatus needs the difference to tell whether the
    // service answers.
    return response.isEmpty() ? NimboLogin::NoResponse : NimboLogin::Refused;
}

int TNimboAccount::Register4Nimbo(const QString& aUsername, const QString& aPassword, const QString& aLocale,
                                  const QString& anActiveVersion, bool IsSilentMode) {
    // Returns 1 when registered, -1 for a problem with the user name, -2 for one with the password
    // and 0 for other failures. LoggedIn stays false even after success, so a login has to follow.
    state_.Connection.LoggedIn = false;
    const QString user = aUsername.trimmed(), password = aPassword.trimmed();
    QByteArray body = accountBody(user, password, aLocale, anActiveVersion);
    QByteArray replyText;
    QString failure;
    // The user name is one segment of the path; the password travels only in the body and the
    // authentication header.
    const bool sent = post(QStringLiteral("users/add/") + NimboPathSegment(user) + QStringLiteral(".json"), user, password, body,
                           &replyText, &failure);
    body.fill('\0');
    if (!sent) {
        Transport.NimboLastError = kPostFailed + failure;
        if (!IsSilentMode) message(Transport.NimboLastError, true);
        return 0;
    }
    // The service answered the registration (whatever it says).
    state_.Connection.ServiceAnswers = true;
    const TNimboObject reply(QString::fromUtf8(replyText));
    if (reply.Text("response").trimmed().toUpper() == QLatin1String("OK")) {
        // The name as the service returns it, not as it was typed, becomes the account name of the
        // settings. The signal comes after both are stored, so a receiver reads the new name.
        RegisteredUserName = reply.Text("username").trimmed();
        settings_.ENimboUsername = RegisteredUserName;
        Q_EMIT accountUserChanged();
        return 1;
    }
    int result = 0;
    const TNimboObject errors = reply.Member("errortext");
    if (const QString t = errors.Text("username").trimmed(); !t.isEmpty()) {
        Transport.NimboLastError = kRegistrationError + kCrLf + QStringLiteral("[problem with username]!") + kCrLf + t;
        result = -1;
    }
    // When the service complains about both fields, this second test wins: the result goes from -1
    // to -2 and the password text replaces the one about the user name.
    if (const QString t = errors.Text("password").trimmed(); !t.isEmpty()) {
        Transport.NimboLastError = kRegistrationError + kCrLf + QStringLiteral("[incorrectpassword]!") + kCrLf + t;
        result = -2;
    }
    if (!IsSilentMode) message(Transport.NimboLastError, true);
    return result;
}

// Returns 1 when the account already existed and the login worked, 0 when it was newly registered,
// and -1 to -6 for failures. The checks run from cheap to costly, so a missing password is found
// before a request is made.
int TNimboAccount::RegisterNewCloudAcount(const QString& NimboID, const QString& Password, bool IsSilent) {
    const QString id = NimboID.trimmed(), password = Password.trimmed();
    const auto refuse = [&](int row, int result) {
        if (!IsSilent) message(UiText(row), true);
        PaintConnectionStatus();
        return result;
    };
    if (!state_.Connection.InternetConnected) return refuse(kRowNoInternet, -1);
    if (!IsEmailPattern(id)) return refuse(kRowNotEmail, -2);
    if (password.isEmpty()) return refuse(kRowNoPassword, -3);
    // The login comes first so that an existing account is used instead of being registered a
    // second time. It is silent because a refusal is the normal case for a new account.
    const int login = Login2Nimbo(id, password, LocaleCode(), VersionText(), true);
    if (login == NimboLogin::AlreadyLoggedIn || login == NimboLogin::LoggedIn) {
        if (!IsSilent) message(UiText(kRowAccountExisted), false);
        return 1;
    }
    // The codes are shifted because -1 to -3 are taken by the checks above: a password problem is
    // -2 in Register4Nimbo and -6 here, and its 0 becomes -4.
    switch (Register4Nimbo(id, password, LocaleCode(), VersionText(), true)) {
    case 1: return 0;
    case -1: return -5;
    case -2: return -6;
    default: return -4;
    }
}

// Returns -1 for an identifier that is no mail address, -2 when the request fails or the service
// reports an error, and otherwise 0. ResetMessage is cleared first, so a text from an earlier try
// cannot be shown for this one.
int TNimboAccount::ResetNimboPW(const QString& NimboUsername) {
    ResetMessage.clear();
    const QString id = NimboUsername.trimmed();
    if (!CheckIfEMailAdress(id)) return -1;
    HttpRequest r;
    r.url = QUrl(Transport.NimboServerRoot + QStringLiteral("users/forgot/") + NimboPathSegment(id) + QStringLiteral(".json"));
    r.contentType = "application/json";
    r.basicAuth = true;
    r.user = id;
    r.busyCursor = true;
    const HttpReply answer = HttpClient::Instance().Send(r);
    if (!answer.ok) {
        // The request did not reach the service: nothing was reset.
        ResetMessage = kGetFailed + answer.errorText;
        return -2;
    }
    const TNimboObject reply(QString::fromUtf8(answer.body));
    // The service nests the answer in "response"; a flat answer reads the same.
    const TNimboObject inner = reply.Member("response").IsObject() ? reply.Member("response") : reply;
    // Only an explicit ERROR counts as failure; an answer with another response text, or with
    // none, ends in 0.
    if (inner.Text("response").trimmed().toUpper() == QLatin1String("ERROR")) {
        ResetMessage = inner.Text("message");
        return -2;
    }
    return 0;
}

// ---- The handlers' model parts -------------------------------------------------------------

int TNimboAccount::ExplicitLogin() {
    TConnectionState& c = state_.Connection;
    const int r = Login2Nimbo(AccountUser(), AccountPassword(), LocaleCode(), VersionText(), true);
    if (r != NimboLogin::LoggedIn && r != NimboLogin::AlreadyLoggedIn) {
        c.LoggedIn = c.BasicDataAvailable = false;
        return r;
    }
    // From here on Login2Nimbo answers AlreadyLoggedIn without a request, until
    // SwitchStorageToLocal, SwitchStorageToNimbo or LogOut clears the flag.
    c.NimboLoginDone = true;
    if (SaveIniFile) SaveIniFile();
    c.LoggedIn = true;
    // If the tanks cannot be taken over, the login still stands and r still reports success, but
    // BasicDataAvailable is false and the full pass below is left out.
    c.BasicDataAvailable = AddAllNimboTanks2LocalTanks(false);
    // What this installation holds goes up with the login: every tank and all its records, not
    // only the tank on the screen.
    if (c.BasicDataAvailable && state_.MainGuiReady && state_.TankCount > 0) SynchronizeNimbo();
    return r;
}

void TNimboAccount::SwitchStorageToLocal() {
    TConnectionState& c = state_.Connection;
    // The uploads must come before the flags are cleared: SaveIniAndSychronize_tanks_2Nimbo sends
    // tanks only while LoggedIn is true. With true it also takes over the service's tanks a last
    // time.
    SaveIniAndSychronize_tanks_2Nimbo(true);
    SaveMeasurementsAndSynchronizeWithNimbo(state_, *this);
    SaveDocuPicsAndSynchronizeWithNimbo(state_, *this);
    SaveAnimalsAndSynchronizeWithNimbo(state_, *this);
    c.LoggedIn = false;
    // Local storage needs no login: a later connection check must not find an explicit one.
    c.NimboLoginDone = false;
    c.BasicDataAvailable = false;
    c.Login = {};
    const TDateTime reset = StampsResetValue();
    // The stamps are held both in the settings and in state_, and both go back together. Otherwise
    // a later return to Nimbo would pass by records older than the stamp that was left.
    settings_.NimboTankStamp = reset;
    for (auto& kind : settings_.NimboStamps) kind.fill(reset);
    for (TNimboStamps& s : state_.NimboStamps) s = {reset, reset, reset, reset, reset};
}

int TNimboAccount::SwitchStorageToNimbo() {
    TConnectionState& c = state_.Connection;
    // Lets LoadAndMergeAllNimboData run again for the newly chosen storage.
    state_.NimboDataMerged = false;
    // Makes Login2Nimbo ask the service with the present account instead of trusting an earlier
    // login.
    c.NimboLoginDone = false;
    const QString user = AccountUser();
    // The early returns with kNoLoginTried come before a request is made and leave LoggedIn as it
    // was, so the caller can tell "not tried" from "refused".
    if (user.size() < kMinIdForLogin) return kNoLoginTried;
    const QString password = AccountPassword();
    if (password.isEmpty()) return kNoLoginTried;
    const int r = Login2Nimbo(user, password, LocaleCode(), VersionText(), true);
    // Failures are recognised by their sign here, so a new failure code of the login has to be
    // negative.
    if (r < 0) {
        c.NimboLoginDone = c.LoggedIn = c.BasicDataAvailable = false;
        return r;
    }
    c.NimboLoginDone = true;
    c.LoggedIn = true;
    c.BasicDataAvailable = AddAllNimboTanks2LocalTanks(false);
    return r;
}

void TNimboAccount::LogOut() {
    // Unlike SwitchStorageToLocal, this sends nothing and leaves the since-stamps alone.
    TConnectionState& c = state_.Connection;
    c.LoggedIn = false;
    c.BasicDataAvailable = false;
    // The log-out sticks: no explicit login, no credentials and local storage, so that the next
    // connection check neither answers "already logged in" nor logs in silently.
    c.NimboLoginDone = false;
    c.Login = {};
    c.UseNimboStorage = false;
    settings_.RGSaveDataIn = 0;
}

// ---- Mail and diagnostics ------------------------------------------------------------------

QUrl TNimboAccount::AccountDeletionUrl(const QString& NimboID) {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(Endpoints().AccountDeletionMail);
    QUrlQuery query;
    // Every value fully encoded: an identifier cannot add a header or a second value.
    const auto encoded = [](const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    query.addQueryItem(QStringLiteral("subject"), encoded(UiText(kRowDeletionSubject)));
    query.addQueryItem(QStringLiteral("Body"), encoded(UiText(kRowDeletionBody) + NimboID));
    url.setQuery(query);
    return url;
}

// ":OK" means only that the flag is set. On the last line it therefore says that the system
// reports no connection, and a healthy machine shows "INTERNET_CONNECTION_OFFLINE :NOT OK".
QString TNimboAccount::NetworkCheck1Text() {
    const TConnectionKinds k = network_->Kinds();
    const std::pair<const char*, bool> lines[] = {
        {"INTERNET_CONNECTION_CONFIGURED", k.Configured}, {"Internet_Connection_LAN", k.Lan},
        {"Internet_Connection_MODEM", k.Modem},           {"Internet_Connection_Proxy", k.Proxy},
        {"INTERNET_CONNECTION_OFFLINE", k.Offline},
    };
    QString text;
    for (const auto& [name, ok] : lines)
        text += QString::fromLatin1(name) + (ok ? QStringLiteral(" :OK") : QStringLiteral(" :NOT OK")) + kCrLf;
    return text;
}

QString TNimboAccount::NetworkCheck2Text() {
    const EndpointSettings& e = Endpoints();
    // The two probes run one after the other, so the waiting times add up when neither host
    // answers.
    return ProbeLine(1, QUrl(e.MakerSiteRoot).host(), 80) + kCrLf + kCrLf + ProbeLine(2, e.ProbeHost, EndpointPort(e.ProbePort, 80));
}

// Authenticates with the account that logged in, not the one in the settings. The leading :: is
// needed, because the plain name would find this member itself. The AppState argument is ignored
// here and in the forwarding methods below: they work on the state given to the constructor.
bool TNimboAccount::Delete_Nimbo_Animal(AppState&, const QString& ID) {
    const TNimboLogin& login = state_.Connection.Login;
    return ::Delete_Nimbo_Animal(Transport, TNimboCredentials{login.UserName, login.Password}, ID);
}

void TNimboAccount::AddAllMatching_Nimbo_Animals(AppState&, const QString& tankID) { Animals.AddAllMatching_Nimbo_Animals(tankID); }

int TNimboAccount::Sychronize_Animals_2Nimbo(AppState&, const QString& tankID) { return Animals.Sychronize_Animals_2Nimbo(tankID); }

bool TNimboAccount::NimboDeletionDue(AppState&, TNimboRecordKind kind, const QString& ID) { return Animals.NimboDeletionDue(kind, ID); }

bool TNimboAccount::NimboPictureListingFailed(AppState&) {
    const TTAnkRec* tank = state_.currentTank();
    // Without a current tank there is no listing to ask about, and the answer is false.
    return tank && Pictures.ListingFailed(tank->TankID);
}

// ---- Measurements, notes and journal entries -----------------------------------------------

int TNimboAccount::AddAllMatching_Nimbo_Measurements(AppState&, const QString& tankID, int tankIndex) {
    return Measurements.AddAllMatching_Nimbo_Measurements(tankID, tankIndex);
}

void TNimboAccount::AddAllMatching_Nimbo_Notes(AppState&, const QString& tankID) { Measurements.AddAllMatching_Nimbo_Notes(tankID); }

int TNimboAccount::Sychronize_Measurements_2Nimbo(AppState&, const QString& tankID) {
    return Measurements.Sychronize_Measurements_2Nimbo(tankID);
}

int TNimboAccount::LoadAllJournalsFromNimbo(AppState&, const QString& tankID) { return Measurements.LoadAllJournalsFromNimbo(tankID); }

void TNimboAccount::DeleteMeasurementOnNimbo(AppState&, const QString& tankID, TMeasurementRec& rec) {
    Measurements.DeleteMeasurementOnNimbo(tankID, rec);
}

bool TNimboAccount::Delete_Nimbo_Journal(AppState&, const QString& ID) { return Measurements.Delete_Nimbo_Journal(ID); }

// ---- Pictures ------------------------------------------------------------------------------

int TNimboAccount::AddAllMatching_Nimbo_DocuPics(AppState&, const QString& tankID) { return Pictures.AddAllMatching_Nimbo_DocuPics(tankID); }

void TNimboAccount::AddAllMatching_Nimbo_AnimalPics(AppState&, const QString& tankID) {
    // After an animal merge whose listing did not come, the pictures wait with their stamp: a
    // picture of an animal that has not arrived yet would be passed by.
    const bool animalsListed = Animals.LastListing != TNimboAnimalSync::TListing::Failed;
    // The result is read before it is cleared. A failed listing therefore holds back one call
    // only; the next goes ahead unless another animal merge has failed in between.
    Animals.LastListing = TNimboAnimalSync::TListing::Unknown;
    if (animalsListed) Pictures.AddAllMatching_Nimbo_AnimalPics(tankID);
}

int TNimboAccount::Sychronize_DocuPics_2Nimbo(AppState&, const QString& tankID) {
    // The deletions made while they could not reach the service go first, so that nothing the
    // keeper deleted is listed live when the pass runs.
    if (NimboLoggedIn() && BasicDataAvailable() && !tankID.isEmpty())
        SendPendingNimboDeletions(state_, *this, TankFolderPath(state_.DataFolder, tankID));
    // Runs in any case and gives the return value; only the pending deletions above depend on the
    // login, the basic data and a tank ID.
    return Pictures.Sychronize_DocuPics_2Nimbo(tankID);
}

// The pictures only: their animals go up before them, after the service's animals were merged
// (every save and load of the animals does both); a picture of an animal that still waits waits too.
int TNimboAccount::Sychronize_AnimalsPics_2Nimbo(AppState&, const QString& tankID) { return Pictures.Sychronize_AnimalsPics_2Nimbo(tankID); }

void TNimboAccount::ResetNimbo_LastUpdates() {
    // The settings must be reset first, because the stamp copied into each tank's five fields is
    // read from them afterwards.
    ResetNimboStamps(settings_);
    const TDateTime stamp = settings_.NimboTankStamp;
    for (TNimboStamps& s : state_.NimboStamps) s = {stamp, stamp, stamp, stamp, stamp};
}

void TNimboAccount::LoadAndMergeAllNimboData() {
    TConnectionState& c = state_.Connection;
    // Runs once for each explicit login; a silent login does not set NimboLoginDone and is not
    // enough. SwitchStorageToNimbo and SynchronizeNimbo clear NimboDataMerged and so allow another
    // run.
    if (!state_.MainGuiReady || !c.NimboLoginDone || state_.NimboDataMerged) return;
    TNimboPassGuard guard;
    // If another pass is under way, NimboDataMerged stays false, so a later call can still do the
    // merge.
    if (!guard.Entered()) return;
    // Each step below is a pass of its own.
    TNimboNestedPass steps;
    if (const TTAnkRec* tank = state_.currentTank()) LoadAllJournalsFromNimbo(state_, tank->TankID);
    LoadAndMergeMeasurements(state_, *this);
    if (PaintJournalPages) PaintJournalPages();
    LoadAndMergeDocuPics(state_, *this);
    LoadAndMergeAnimals(state_, *this);
    if (PaintJournalPages) PaintJournalPages();
    // Set last, after all the lists have been through their merge.
    state_.NimboDataMerged = true;
}

// ---- Tanks ---------------------------------------------------------------------------------

TTankSync TNimboAccount::TankSync() {
    // Builds a new context for each call. The callbacks capture this and the stamp pointer leads
    // straight into settings_, so the result must not outlive the account. Credentials are fetched
    // when a callback runs, so a login made in between is seen, whereas ListChanged is copied as
    // it is now.
    TTankSync s{state_, Transport};
    s.login = [this] {
        const TNimboLogin& l = state_.Connection.Login;
        return TNimboCredentials{l.UserName, l.Password};
    };
    // Deletions authenticate with the account of the settings.
    s.account = [this] { return TNimboCredentials{AccountUser(), AccountPassword()}; };
    s.ListChanged = TankListChanged;
    s.Message = [this](const QString& text) { message(text, false); };
    s.PaintConnectionStatus = [this] { PaintConnectionStatus(); };
    s.NimboTankStamp = &settings_.NimboTankStamp;
    return s;
}

void TNimboAccount::Sychronize_tanks_2Nimbo(bool AddNimboTanks) {
    TTankSync s = TankSync();
    ::Sychronize_tanks_2Nimbo(s, false);
    // The local tanks go first, then the service's tanks are taken over with Silent set.
    if (AddNimboTanks) AddAllNimboTanks2LocalTanks(true);
}

bool TNimboAccount::AddAllNimboTanks2LocalTanks(bool Silent) {
    TTankSync s = TankSync();
    return ::AddAllNimboTanks2LocalTanks(s, Silent);
}

void TNimboAccount::SaveIniAndSychronize_tanks_2Nimbo(bool AddNimboTanks) {
    if (state_.TankCount > 0 && state_.Connection.LoggedIn) Sychronize_tanks_2Nimbo(AddNimboTanks);
    // The settings are saved with or without a login, and after the tank pass, because that pass
    // holds a pointer to NimboTankStamp and can change it.
    if (SaveIniFile) SaveIniFile();
}

bool TNimboAccount::SaveTankData_Nimbo(AppState&, int TI, bool SaveData, bool SavePics, bool DeletePics) {
    TTankSync s = TankSync();
    return ::SaveTankData_Nimbo(s, TI, SaveData, SavePics, DeletePics);
}

bool TNimboAccount::Delete_Nimbo_tank(AppState&, const QString& tankID, bool DeleteAllData) {
    TTankSync s = TankSync();
    return ::Delete_Nimbo_tank(s, tankID, DeleteAllData);
}

int TNimboAccount::GetNrOfNimboTanks(AppState&) {
    TTankSync s = TankSync();
    return ::GetNrOfNimboTanks(s);
}

bool TNimboAccount::Delete_Nimbo_picture(AppState&, const QString& ID, bool IsThumbnail) {
    // Uses the account of the settings, as tank deletions do, while Delete_Nimbo_Animal uses that
    // of the login.
    return ::Delete_Nimbo_picture(Transport, TNimboCredentials{AccountUser(), AccountPassword()}, ID, IsThumbnail);
}

// Makes tank TI current for a while, because the load and save functions work on the shared lists
// of the state. TI must be a valid index; it is not checked. Index and ListsTankID are put back by
// hand at the end, so an early return added here would have to restore them as well.
void TNimboAccount::synchroniseTankRecords(int TI, bool allRecords) {
    AppState& S = state_;
    const int current = S.CurrentTankIndex;
    S.CurrentTankIndex = TI;
    const QString tankID = S.TankList[static_cast<size_t>(TI)].TankID;
    LoadAllJournalsFromNimbo(S, tankID);
    LoadAndMergeMeasurements(S, *this);
    // For a tank the service did not know, each record not deleted locally is marked for upload.
    // This has to happen between the merge and the save, since the save is what sends the marked
    // records.
    if (allRecords)
        for (TMeasurementRec& r : S.LocalMeasurements)
            if (!r.LocallyDeleted) r.NeedsUpload = r.ChangedLocally = true;
    SaveMeasurementsAndSynchronizeWithNimbo(S, *this);
    // The pictures and animals of the tank, with the journal entries just loaded; their lists
    // belong to this tank meanwhile (a deletion they make names its folder).
    const QString lists = S.ListsTankID;
    S.ListsTankID = tankID;
    LoadAndMergeDocuPics(S, *this);
    LoadAndMergeAnimals(S, *this);
    // Counted now, because the next tank's pictures and animals take over the same lists.
    livestockWaiting_ += livestockWaiting(S);
    S.ListsTankID = lists;
    S.CurrentTankIndex = current;
}

// Lists and picture slots count from 1, and NrOfPics is cut at MaxAnimalPics to stay inside the
// flag array. One changed picture plus one changed animal with two marked pictures gives 1 + 1 + 2
// = 4.
int TNimboAccount::livestockWaiting(const AppState& S) {
    int n = 0;
    for (int i = 1; i <= S.LocalDocuPics.count(); ++i)
        if (S.LocalDocuPics[i].HasChanged > 0) ++n;
    for (int i = 1; i <= S.LocalAnimals.count(); ++i) {
        const TAnimalRec& a = S.LocalAnimals[i];
        if (a.NeedsNimboUpdate > 0) ++n;
        for (int k = 1; k <= a.NrOfPics && k <= MaxAnimalPics; ++k)
            if (a.PicNeedsNimboUpdate[static_cast<size_t>(k)] > 0) ++n;
    }
    return n;
}

TNimboWaiting TNimboAccount::SynchronizeNimbo() {
    AppState& S = state_;
    // Without a tank of its own the installation still takes the account's tanks.
    if (!S.Connection.LoggedIn) return {};
    // If the pass below cannot be entered, this stays false and LoadAndMergeAllNimboData may still
    // do its merge.
    S.NimboDataMerged = false;
    QStringList unknown;
    // Every list of the pass is counted, and what went wrong with one is told once, at the end.
    Transport.ListingsNotRead = 0;
    Transport.ListingFailures.clear();
    Transport.HoldListingNotices = true;
    serverCheckOnce_ = true;
    serverChecked_ = false;
    // The account's lists are read once for all its tanks.
    Measurements.ShareListings(true);
    // A scope guard, so that the early return below also ends the held notices, the single server
    // check and the shared lists.
    const auto restore = qScopeGuard([this] {
        Transport.HoldListingNotices = false;
        serverCheckOnce_ = false;
        Measurements.ShareListings(false);
    });
    {
        TNimboPassGuard guard;
        if (!guard.Entered()) return Waiting();
        // Cleared only once the pass is entered; the early return above still reports the count of
        // the pass before.
        livestockWaiting_ = 0;
        TNimboNestedPass steps;
        TTankSync s = TankSync();
        // Collects the IDs of tanks the service does not hold. For these, synchroniseTankRecords
        // is called with allRecords true, so their whole record lists go up.
        s.UnknownToService = &unknown;
        ::Sychronize_tanks_2Nimbo(s, false);
        ::AddAllNimboTanks2LocalTanks(s, false);
        // What the merge found newer here, or unknown to the service.
        ::Sychronize_tanks_2Nimbo(s, false);
        // The current tank's lists are in its file before any other tank's take the list.
        const TTAnkRec* tank = S.currentTank();
        // Stays empty when the lists in memory belong to another tank; saving them would then
        // write that tank's records into the current tank's folder.
        const QString currentID = tank && S.ListsTankID == tank->TankID ? tank->TankID : QString();
        if (!currentID.isEmpty()) {
            const QString folder = TankFolderPath(S.DataFolder, currentID);
            QString error;
            if (!folder.isEmpty() && !SaveAllMeasurements_Local(S, folder, &error)) NotifyFailure(error);
            // A failed save is told and the pass goes on. Pictures are not saved while their
            // saving is blocked.
            if (!folder.isEmpty() && !S.SaveBlocked.DocuPics && !SaveAllDocuPics_Local(S, folder, &error)) NotifyFailure(error);
            if (!folder.isEmpty() && !SaveAllAnimals_Local(S, folder, currentID, &error)) NotifyFailure(error);
        }
        const int current = S.CurrentTankIndex;
        // The current tank comes last, so that the shared lists end up holding its records again:
        // with three tanks and index 1 current, the order is 0, 2, 1.
        for (int i = 0; i < S.TankCount; ++i)
            if (i != current) synchroniseTankRecords(i, unknown.contains(S.TankList[static_cast<size_t>(i)].TankID));
        // Without a valid current tank there is nothing to bring back, and the journal pages are
        // not painted.
        if (current >= 0 && current < S.TankCount) {
            synchroniseTankRecords(current, unknown.contains(S.TankList[static_cast<size_t>(current)].TankID));
            if (PaintJournalPages) PaintJournalPages();
        }
        S.NimboDataMerged = true;
    }
    if (SaveIniFile) SaveIniFile();
    // The pass guard has been released by now, but the scope guard still holds until the return,
    // so a connection check made from this callback would not repeat the server check.
    if (ChangeTanks) ChangeTanks();
    TNimboWaiting w = Waiting();
    w.listsNotRead = Transport.ListingsNotRead;
    w.listFailures = Transport.ListingFailures;
    return w;
}

TNimboWaiting TNimboAccount::Waiting() {
    const AppState& S = state_;
    TNimboWaiting w;
    w.synchronised = S.Connection.LoggedIn;
    // Taken from the last pass, not counted anew: only one tank's pictures and animals are in
    // memory at a time.
    w.livestock = livestockWaiting_;
    QStringList deletions;
    const QString deletionFile = QDir(S.Folders.DefaultDataFolder).filePath(TanksToDeleteFileName);
    if (QFileInfo::exists(deletionFile) && ReadTextFileLines(deletionFile, deletions)) {
        // Empty lines are not deletions: a file with "12", an empty line and "15" counts 2. A
        // missing or unreadable file adds nothing.
        deletions.removeAll(QString());
        w.tankDeletions = static_cast<int>(deletions.size());
    }
    for (int i = 0; i < S.TankCount && i < MaxTanks; ++i) {
        const TTAnkRec& t = S.TankList[static_cast<size_t>(i)];
        if (t.name.isEmpty()) continue;
        if (t.HasChanged) ++w.tanks;
        // The tank on the screen is counted in memory, since its file may be behind. The others,
        // and a current tank whose lists are not loaded, are counted from their files.
        if (i == S.CurrentTankIndex && S.ListsTankID == t.TankID) {
            w.records += CountMeasurementsReqNimboUpdate(S);
            continue;
        }
        const QString folder = TankFolderPath(S.DataFolder, t.TankID);
        if (!folder.isEmpty()) w.records += CountMeasurementsReqNimboUpdateInFile(folder);
    }
    return w;
}

// Returns -1 without a login and otherwise the index of the last used tank.
int TNimboAccount::StartupTankMerge() {
    AppState& S = state_;
    if (!S.Connection.LoggedIn) return -1;
    AddAllNimboTanks2LocalTanks(true);
    // What the merge found newer here goes up now, not at the first switch.
    TTankSync s = TankSync();
    ::Sychronize_tanks_2Nimbo(s, false);
    if (SaveIniFile) SaveIniFile();
    // Looked up after the merge, because tanks taken over from the service can change the list.
    return ReturnTankIndex(S, S.LastTankID);
}
