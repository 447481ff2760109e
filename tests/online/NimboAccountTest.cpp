// The account of the sync service and the connection check against the loopback fake, over TLS
// with verification on: every result comes from a real request, and the fake's journal shows
// where nothing is sent.
#include "online/NimboAccount.h"

#include <QUrlQuery>
#include <atomic>
#include <mutex>
#include <vector>
#include <gtest/gtest.h>

#include "FakeNetwork.h"
#include "NimboFake.h"
#include "core/AppState.h"
#include "i18n/TextTable.h"
#include "online/Endpoints.h"
#include "online/HttpClient.h"
#include "storage/SettingsModel.h"
#include "support/ProcessState.h"
#include "support/ScriptedServer.h"
#include "support/TestServer.h"

namespace {

using Fault = NimboFake::Fault;
using Registration = NimboFake::Registration;

std::string Basic(const std::string& user, const std::string& password) {
    return "Basic " + QByteArray::fromStdString(user + ":" + password).toBase64().toStdString();
}

// The hooks the tank and measurement synchronisation fill, recorded.
class RecordingAccount : public TNimboAccount {
public:
    using TNimboAccount::TNimboAccount;
    // One entry per hook call in call order, the flag written as 0 or 1. The tests compare the
    // whole list, so an unexpected extra call fails them too; a test that checks several steps has
    // to clear the list in between.
    QStringList calls;
    // What the merge hook answers its caller; the tests here leave it false.
    bool mergeAnswer = false;
    void Sychronize_tanks_2Nimbo(bool add) override { calls << QStringLiteral("Sychronize_tanks_2Nimbo(%1)").arg(add); }
    bool AddAllNimboTanks2LocalTanks(bool silent) override {
        calls << QStringLiteral("AddAllNimboTanks2LocalTanks(%1)").arg(silent);
        return mergeAnswer;
    }
    void SaveIniAndSychronize_tanks_2Nimbo(bool add) override {
        calls << QStringLiteral("SaveIniAndSychronize_tanks_2Nimbo(%1)").arg(add);
    }
};

// Gives each test its own fake service, program state, settings and account. The account works on
// the fixture's state and settings: a test prepares them, calls the account and reads the outcome
// from the same objects. They are declared before the account, so C++ destroys the account first.
class NimboAccountTest : public ProcessStateTest {
protected:
    // Runs once before the first test of the suite and not in SetUp, because a process can hold
    // only one Qt application object at a time.
    static void SetUpTestSuite() { EnsureCoreApplication(); }

    void SetUp() override {
        // Language 2 is English, locale code "en". The language is process-wide, so it is set
        // before each test, whatever an earlier one selected.
        SetCurrentLanguage(2);
        StartAccountFake(fake);
        // A fatal assertion inside a called function leaves only that function. Without this check
        // SetUp would go on with a fake that did not start. On this way out the test body is
        // skipped but TearDown still runs, with `account` null; TearDown must therefore not use
        // the account.
        if (HasFatalFailure()) return;
        state.OwnVersionText = QStringLiteral("1.2.3.4");
        state.Connection.InternetConnected = true;
        auto net = std::make_unique<FakeNetwork>();
        // The plain pointer is taken before the move, since `net` is empty afterwards. The account
        // then holds the object; the pointer only lets a test set what the network reports, and is
        // valid no longer than that object.
        network = net.get();
        account = std::make_unique<RecordingAccount>(state, settings, std::move(net));
        // Points the account at the loopback fake. It has to happen before the first request, and
        // a test that wants another server replaces this root in its own body.
        account->Transport.NimboServerRoot = fake.ServiceRoot();
        // Collects the texts the user would see, so that a test can show that a silent call
        // displays nothing. The second argument is ignored.
        account->Message = [this](const QString& text, bool) { messages << text; };
        // The request counts in the tests are exact, so the journal has to be empty when the test
        // body begins.
        fake.ClearJournal();
    }
    // The HTTP client is one object for the whole process and its settings outlive the test. Tests
    // that change them also set them back themselves, but a failed ASSERT leaves the body before
    // that line; resetting them here keeps the following tests unaffected.
    void TearDown() override {
        HttpClient::Instance().SetSkipSilentHosts(false);
        HttpClient::Instance().SetMaxReplyMegabytes(HttpClient::kMaxReplyMegabytes);
        StopAccountFake(fake);
    }
    // Fills in the stored credentials without sending anything. The connection check, the explicit
    // login and the storage switch take no credentials as arguments and work from these; login()
    // below passes its own and leaves the settings alone.
    void useAccount(const QString& user, const QString& password) {
        settings.ENimboUsername = user;
        settings.ENimboPassword.value = password;
        settings.ENimboPassword.known = true;
    }
    // Calls the account's login with a fixed locale and the account's own version text, and
    // returns its result code. It is silent by default, so `messages` stays empty unless a test
    // passes false.
    int login(const char* user, const char* password, bool silent = true) {
        return account->Login2Nimbo(QString::fromUtf8(user), QString::fromUtf8(password), QStringLiteral("en"), account->VersionText(), silent);
    }
    // Returns a copy of the service's journal as it is now: requests sent later do not show up in
    // a copy already taken. Requests to the maker's site are kept under a separate name and are
    // not counted here.
    std::vector<NimboFake::Request> service() const { return fake.JournalOf("service"); }

    NimboFake fake;
    AppState state;
    TSettingsModel settings;
    FakeNetwork* network = nullptr;
    std::unique_ptr<RecordingAccount> account;
    QStringList messages;
};

// Checks one successful login from both ends: what went over the wire and what the program keeps
// of it. The body is compared as one string, so the order of the keys and the lack of spaces
// matter as well as the values.
TEST_F(NimboAccountTest, TheLoginRequestAndItsRecord) {
    EXPECT_EQ(login("reef@example.org", "s3cret"), 1);
    const auto sent = service();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].target, "/api/users/login.json");
    EXPECT_EQ(sent[0].contentType, "application/json");
    EXPECT_EQ(sent[0].authorization, Basic("reef@example.org", "s3cret"));
    // The body as the service has always received it: UID the number 1, the rest strings.
    EXPECT_EQ(sent[0].body, R"json({"UID":1,"activeversion":"Orlo Calculator Windows (V1.2.3.4)","locale":"en","password":"s3cret","username":"reef@example.org"})json");
    // The ID is the one the service answered with; the user name and the password are those of the
    // request.
    const TConnectionState& c = state.Connection;
    EXPECT_TRUE(c.LoggedIn);
    EXPECT_EQ(c.Login.ID, QStringLiteral("U-1"));
    EXPECT_EQ(c.Login.UserName, QStringLiteral("reef@example.org"));
    EXPECT_EQ(c.Login.Password, QStringLiteral("s3cret"));
    // The locale code of each language (Swedish is "se").
    const char* codes[] = {"de", "en", "se", "fr", "nl", "es", "it"};
    // Languages count from 1 and the array from 0: language 3 is compared with codes[2], "se".
    for (int language = 1; language <= 7; ++language) {
        SetCurrentLanguage(language);
        EXPECT_EQ(TNimboAccount::LocaleCode(), QString::fromLatin1(codes[language - 1]));
    }
    SetCurrentLanguage(2);
}

// Pins the login's result codes: 1 logged in, 0 already logged in explicitly, -1 no internet, -2
// the request failed, -3 refused by the service, -4 a reply that cannot be used. Only 0 and -1 are
// reached without a request. A fault serves one request: the row after the closed connection gets
// a normal refusal again.
TEST_F(NimboAccountTest, LoginResults) {
    const QString refusal = QStringLiteral("Wrong user name or password");
    struct Case {
        const char* what;
        // Prepares the row's special condition, either in the connection state or in the fake. It
        // runs after the loop's resets, which would otherwise wipe a flag such as NimboLoginDone.
        std::function<void()> before;
        const char *user, *password;
        int result;
        size_t requests;
        bool loggedIn;
        QString lastError; // its start when it ends with "*"
    } cases[] = {
        {"logged in", [] {}, "reef@example.org", "s3cret", 1, 1, true, QString()},
        {"a second login after an explicit one: no request", [this] { state.Connection.NimboLoginDone = true; }, "reef@example.org",
         "s3cret", 0, 0, true, QString()},
        {"no internet: no request", [this] { state.Connection.InternetConnected = false; }, "reef@example.org", "s3cret", -1, 0, false,
         QString()},
        {"the request fails (HTTP 500)", [this] { fake.AddFault("users/login.json", Fault::Http500); }, "reef@example.org", "s3cret", -2,
         1, false, QStringLiteral("Error encountered during POST: HTTP status 500 from 127.0.0.1")},
        {"the connection closes mid-reply", [this] { fake.AddFault("users/login.json", Fault::CloseConnection); }, "reef@example.org",
         "s3cret", -2, 1, false, QStringLiteral("Error encountered during POST: *")},
        {"refused: the service's text", [] {}, "reef@example.org", "wrong", -3, 1, false, refusal},
        {"an empty response", [this] { fake.AddFault("users/login.json", Fault::EmptyResponse); }, "reef@example.org", "s3cret", -4, 1,
         false, QString()},
        {"a reply that is no JSON", [this] { fake.AddFault("users/login.json", Fault::NotJson); }, "reef@example.org", "s3cret", -4, 1,
         false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state.Connection = TConnectionState{};
        state.Connection.InternetConnected = true;
        // An old login record, so that the emptiness expected after -3 and -4 has to come from
        // this login and not from a record that was empty already.
        state.Connection.Login = {QStringLiteral("OLD"), QStringLiteral("old@example.org"), QStringLiteral("old")};
        account->Transport.NimboLastError.clear();
        fake.ClearJournal();
        c.before();
        EXPECT_EQ(login(c.user, c.password), c.result);
        EXPECT_EQ(service().size(), c.requests);
        EXPECT_EQ(state.Connection.LoggedIn, c.loggedIn);
        // A closed connection can be worded in different ways, so that row gives only the start of
        // the text; chopped(1) removes the "*" before the comparison.
        if (c.lastError.endsWith(QLatin1Char('*'))) {
            EXPECT_TRUE(account->Transport.NimboLastError.startsWith(c.lastError.chopped(1))) << account->Transport.NimboLastError.toStdString();
        } else if (c.result != 0 && c.result != -1) {
            // The rows with 0 and -1 send nothing and their error text is not compared. After a
            // success the text has to be empty, after -3 it is the service's own text.
            EXPECT_EQ(account->Transport.NimboLastError, c.lastError);
        }
        // A refused login empties the record; a failed request or no connection leaves it.
        if (c.result == -3 || c.result == -4) {
            EXPECT_TRUE(state.Connection.Login.UserName.isEmpty());
        }
    }
    EXPECT_TRUE(messages.isEmpty()) << "silent logins show nothing";
    // Not silent, the refusal and the failure are shown.
    EXPECT_EQ(login("reef@example.org", "wrong", false), -3);
    // Comparing the whole list shows that there was exactly one message and that it is the
    // service's text with nothing added.
    EXPECT_EQ(messages, QStringList{refusal});
}

// The service's root redirects the login and the registration to another origin with each redirect
// status; that origin answers "OK" to whatever reaches it. Neither the password (in the body and
// the Basic header) nor the account reaches it, and nothing counts as logged in or registered.
TEST_F(NimboAccountTest, ALoginRedirectedToAnotherOriginIsNoLogin) {
    TestServer root(TestServer::Tls::TrustedCa), other(TestServer::Tls::TrustedCa);
    // The handlers run on the servers' threads while the test runs on its own, hence the mutex
    // around `landed` and the atomic `status`.
    std::mutex mutex;
    std::vector<std::string> landed;
    // Records the whole request, headers included, and then answers with "OK" both inside "return"
    // and at the top level. A client that followed the redirect would find a success in either
    // place, so the test could not pass by a misread reply.
    const auto foreignOk = [&](const httplib::Request& req, httplib::Response& res) {
        std::string all = req.method + " " + req.target + " " + req.body;
        for (const auto& h : req.headers) all += " " + h.first + ": " + h.second;
        {
            std::lock_guard<std::mutex> lock(mutex);
            landed.push_back(all);
        }
        res.set_content(R"({"return":{"response":"OK","id":"FOREIGN"},"response":"OK","username":"reef@example.org"})", "application/json");
    };
    // Both methods are caught, because a client that follows 301, 302 or 303 commonly turns a POST
    // into a GET, while 307 and 308 keep the POST and its body.
    other.Http().Get(R"(.*)", foreignOk);
    other.Http().Post(R"(.*)", foreignOk);
    std::atomic<int> status{302};
    // The group in the pattern keeps the path behind /api/. For the login it is
    // "users/login.json", and the Location becomes the other origin's base address followed by
    // "users/login.json".
    root.Http().Post(R"(/api/(.*))", [&](const httplib::Request& req, httplib::Response& res) {
        res.status = status;
        res.set_header("Location", other.BaseUrl().toStdString() + std::string(req.matches[1]));
    });
    ASSERT_TRUE(root.Start()) << root.Error().toStdString();
    ASSERT_TRUE(other.Start()) << other.Error().toStdString();
    account->Transport.NimboServerRoot = root.BaseUrl() + QStringLiteral("api/");

    for (int s : {301, 302, 303, 307, 308}) {
        SCOPED_TRACE(s);
        status = s;
        // A fresh state for each status; a login wrongly accepted under one status would otherwise
        // show up in the passes after it.
        state.Connection = TConnectionState{};
        state.Connection.InternetConnected = true;
        EXPECT_EQ(login("reef@example.org", "s3cret"), NimboLogin::RequestFailed);
        EXPECT_FALSE(state.Connection.LoggedIn);
        EXPECT_TRUE(state.Connection.Login.UserName.isEmpty());
        // The text has to name the redirect's target with its port. That tells this failure from
        // others, such as a root server that cannot be reached.
        EXPECT_TRUE(account->Transport.NimboLastError.contains(QStringLiteral("127.0.0.1:%1").arg(other.Port())))
            << account->Transport.NimboLastError.toStdString();
        // 0 is also the registration's result for a failed request in RegistrationResults, so a
        // redirect counts as a failure and not as a refusal of the name or the password.
        EXPECT_EQ(account->Register4Nimbo(QStringLiteral("new@example.org"), QStringLiteral("s3cret"), QStringLiteral("en"),
                                          account->VersionText(), true),
                  0);
        EXPECT_TRUE(account->RegisteredUserName.isEmpty());
    }
    std::lock_guard<std::mutex> lock(mutex);
    // With an empty list this loop checks nothing. If requests did arrive, it tells which part of
    // the credentials they carried before the last check reports their number.
    for (const std::string& l : landed) {
        EXPECT_EQ(l.find("password"), std::string::npos) << l;
        EXPECT_EQ(l.find("s3cret"), std::string::npos) << l;
        EXPECT_EQ(l.find("Authorization"), std::string::npos) << l;
    }
    EXPECT_TRUE(landed.empty()) << landed.size() << " requests reached the other origin";
}

// A login reply beyond the reply bound is refused: the login failed, with the bound's text.
TEST_F(NimboAccountTest, ALoginReplyLargerThanTheBoundIsAFailedLogin) {
    TestServer root(TestServer::Tls::TrustedCa);
    // The reply is well-formed and says OK, with an id of 2 x 1024 x 1024 = 2097152 characters.
    // Apart from its size it would be a successful login, so only the bound can make it fail.
    root.Http().Post("/api/users/login.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"return":{"response":"OK","id":")" + std::string(2 * 1024 * 1024, 'U') + "\"}}", "application/json");
    });
    ASSERT_TRUE(root.Start()) << root.Error().toStdString();
    account->Transport.NimboServerRoot = root.BaseUrl() + QStringLiteral("api/");
    // The bound belongs to the process-wide client and has to be lowered before the request. At 1
    // MB the reply of about 2 MB is too large.
    HttpClient::Instance().SetMaxReplyMegabytes(1);
    EXPECT_EQ(login("reef@example.org", "s3cret"), NimboLogin::RequestFailed);
    HttpClient::Instance().SetMaxReplyMegabytes(HttpClient::kMaxReplyMegabytes);
    EXPECT_FALSE(state.Connection.LoggedIn);
    EXPECT_TRUE(account->Transport.NimboLastError.contains(QStringLiteral("1 MB"))) << account->Transport.NimboLastError.toStdString();
}

// A service that takes the connection and never answers, with the start's skipping of silent hosts
// on: the first connection check times out and says the service does not answer; the next ones
// say the same without asking it again, in either storage mode.
TEST_F(NimboAccountTest, AfterATimeOutTheConnectionCheckDoesNotAskTheSilentServiceAgain) {
    ScriptedServer silent({}, ScriptedServer::PastTheScript::Silence);
    ASSERT_TRUE(silent.Start());
    account->Transport.NimboServerRoot = silent.HttpsUrl() + QStringLiteral("api/");
    useAccount(QStringLiteral("reef@example.org"), QStringLiteral("s3cret"));
    // Short limits keep the one real time-out of this test brief. They apply to the whole process,
    // so they are set again after the loop.
    HttpClient::Instance().SetTimeouts(300, 300, 1000);
    HttpClient::Instance().SetSkipSilentHosts(true);
    // Local storage would send the probe account and Nimbo storage the user's own, but both go to
    // the same host. The silence met in the first pass therefore has to count for the other mode
    // in the second, and for the first mode again in the third.
    for (const bool nimboStorage : {false, true, false}) {
        SCOPED_TRACE(nimboStorage ? "storage Nimbo" : "storage local");
        state.Connection.UseNimboStorage = nimboStorage;
        // Set to true before each check, so that the false below is the work of this pass and not
        // left over from the previous one.
        state.Connection.ServiceAnswers = true;
        account->CheckConnectionStatus(false, true, true);
        EXPECT_FALSE(state.Connection.ServiceAnswers);
        EXPECT_FALSE(state.Connection.LoggedIn);
        // A silent service is not taken for a missing connection: the program stays online.
        EXPECT_TRUE(state.Connection.InternetConnected);
    }
    HttpClient::Instance().SetSkipSilentHosts(false);
    HttpClient::Instance().SetTimeouts(3000, 3000);
    // Three checks but one connection: the second and the third answered from what the client
    // remembered about the host.
    EXPECT_EQ(silent.Connections(), 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// Pins the registration's codes: 1 accepted, -1 the user name refused, -2 the password refused, 0
// anything else, be it a reply without either text or a failed request. When both are refused, the
// password decides both the code and the error text.
TEST_F(NimboAccountTest, RegistrationResults) {
    const QString head = QStringLiteral("Error processing Nimbo registration\r\n");
    const QString nameText = head + QStringLiteral("[problem with username]!\r\nThis user name is already taken");
    const QString passwordText = head + QStringLiteral("[incorrectpassword]!\r\nThe password is too short");
    struct Case {
        const char* what;
        Registration mode;
        std::vector<Fault> faults;
        int register4;
        QString lastError;
    } cases[] = {
        {"accepted", Registration::Accept, {}, 1, QString()},
        {"the user name refused", Registration::NameTaken, {}, -1, nameText},
        {"the password refused", Registration::BadPassword, {}, -2, passwordText},
        {"both refused: the password's text wins", Registration::Both, {}, -2, passwordText},
        {"neither text", Registration::NeitherText, {}, 0, QString()},
        {"the request fails", Registration::Accept, {Fault::Http500}, 0, QStringLiteral("Error encountered during POST: HTTP status 500 from 127.0.0.1")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A switch of the fake stays as it is until it is set again, unlike a fault, so each row
        // sets its own mode.
        fake.Set([&c](NimboFake::Switches& s) { s.registration = c.mode; });
        for (Fault f : c.faults) fake.AddFault("users/add.json", f);
        account->Transport.NimboLastError.clear();
        // Emptied so that the name found afterwards can only come from this registration; the
        // refused and failed rows expect it to stay empty.
        settings.ENimboUsername.clear();
        const QString user = QStringLiteral("new%1@example.org").arg(++n);
        EXPECT_EQ(account->Register4Nimbo(QStringLiteral("  ") + user + QStringLiteral(" "), QStringLiteral(" pw12 "), QStringLiteral("en"),
                                          account->VersionText(), true),
                  c.register4);
        EXPECT_EQ(account->Transport.NimboLastError, c.lastError);
        // Accepted: the settings' identifier is the service's; the new account logs in.
        EXPECT_EQ(settings.ENimboUsername, c.register4 == 1 ? user : QString());
        if (c.register4 == 1) {
            EXPECT_EQ(login(user.toUtf8().constData(), "pw12"), 1);
        }
    }
}

// The call tries a login first and registers only when that fails, which is why a successful login
// leaves a single request. The registration's own codes come out shifted: accepted 1 becomes 0, a
// refused name -1 becomes -5, a refused password -2 becomes -6, and a failure 0 becomes -4. The
// codes -1, -2 and -3 are decided before anything is sent.
TEST_F(NimboAccountTest, ANewAccountAndItsOutcomes) {
    struct Case {
        const char* what;
        std::function<void()> before;
        const char *id, *password;
        int result;
        std::vector<std::string> targets; // the service requests, in order
    } cases[] = {
        {"registered", [] {}, "fresh@example.org", "pw12", 0, {"/api/users/login.json", "/api/users/add/fresh@example.org.json"}},
        {"the account exists, same password: logged in", [] {}, "reef@example.org", "s3cret", 1, {"/api/users/login.json"}},
        {"the account exists, another password: the name is refused", [] {}, "reef@example.org", "other1", -5,
         {"/api/users/login.json", "/api/users/add/reef@example.org.json"}},
        {"the account exists, another password: the password is refused",
         [this] { fake.Set([](NimboFake::Switches& s) { s.registration = Registration::BadPassword; }); }, "reef@example.org", "x", -6,
         {"/api/users/login.json", "/api/users/add/reef@example.org.json"}},
        {"the registration fails", [this] { fake.AddFault("users/add.json", Fault::Http500); }, "fail@example.org", "pw12", -4,
         {"/api/users/login.json", "/api/users/add/fail@example.org.json"}},
        {"no internet", [this] { state.Connection.InternetConnected = false; }, "fresh2@example.org", "pw12", -1, {}},
        {"no e-mail address", [] {}, "reef.example.org", "pw12", -2, {}},
        {"no password", [] {}, "fresh3@example.org", "   ", -3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state.Connection = TConnectionState{};
        state.Connection.InternetConnected = true;
        // The mode outlasts a row, so it goes back to Accept each time; the row after "the
        // password is refused" would otherwise still run with BadPassword. It has to precede
        // c.before(), which may choose another mode.
        fake.Set([](NimboFake::Switches& s) { s.registration = Registration::Accept; });
        fake.ClearJournal();
        c.before();
        EXPECT_EQ(account->RegisterNewCloudAcount(QString::fromLatin1(c.id), QString::fromLatin1(c.password), true), c.result);
        std::vector<std::string> targets;
        for (const auto& r : service()) targets.push_back(r.target);
        // Comparing the whole list covers the order as well: the login comes before the
        // registration, and the last three rows have no request at all.
        EXPECT_EQ(targets, c.targets);
        // Only an existing account whose password fits ends up logged in. A new registration,
        // result 0, does not log in by itself.
        EXPECT_EQ(state.Connection.LoggedIn, c.result == 1);
    }
    EXPECT_TRUE(messages.isEmpty());
}

// The user name is part of the request's path, so characters with a meaning in an address have to
// be percent-encoded: "/" becomes %2F, "?" %3F, "#" %23 and "%" %25. With a bare "/", the name
// "a/../../x" would lead to a different path. Other characters go as their UTF-8 bytes, so ö
// becomes %C3%B6, while "@", ".", "-", "_" and "~" stay.
TEST_F(NimboAccountTest, TheUserNameIsOnePathSegment) {
    struct Case {
        const char* user;
        const char* target;
    } cases[] = {
        {"reef@example.org", "/api/users/add/reef@example.org.json"},
        {"Reef.Keeper-1_x~y@example.org", "/api/users/add/Reef.Keeper-1_x~y@example.org.json"},
        {"a/../../x@example.org", "/api/users/add/a%2F..%2F..%2Fx@example.org.json"},
        {"q?admin=1#frag%@example.org", "/api/users/add/q%3Fadmin%3D1%23frag%25@example.org.json"},
        {"k\xC3\xB6nig@example.org", "/api/users/add/k%C3%B6nig@example.org.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        fake.ClearJournal();
        account->Register4Nimbo(QString::fromUtf8(c.user), QStringLiteral("pass/../word"), QStringLiteral("en"), account->VersionText(), true);
        const auto sent = service();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].target, c.target);
        // The password travels in the body and the header only.
        EXPECT_EQ(sent[0].target.find("word"), std::string::npos);
        // The header takes the name as it was typed, without the encoding used in the path.
        EXPECT_EQ(sent[0].authorization, Basic(c.user, "pass/../word"));
    }
    fake.ClearJournal();
    // The password reset puts the identifier into its path as well, after forgot/ where the
    // registration has add/.
    EXPECT_EQ(account->ResetNimboPW(QStringLiteral("reef@example.org")), 0);
    ASSERT_EQ(service().size(), 1u);
    EXPECT_EQ(service()[0].target, "/api/users/forgot/reef@example.org.json");
}

// Pins the reset's codes: 0 requested, -1 no usable address and therefore no request, -2 refused
// by the service or failed on the way. The service may wrap its reply or send it flat, and both
// forms have to give the same result and text.
TEST_F(NimboAccountTest, PasswordResetResults) {
    struct Case {
        const char* what;
        bool nested;
        std::vector<Fault> faults;
        const char* id;
        int result;
        size_t requests;
        QString message; // its start when it ends with "*"
    } cases[] = {
        {"requested, nested reply", true, {}, "reef@example.org", 0, 1, QString()},
        {"requested, flat reply", false, {}, "reef@example.org", 0, 1, QString()},
        {"\"ERROR\", nested reply", true, {}, "nobody@example.org", -2, 1, QStringLiteral("Unknown user")},
        {"\"ERROR\", flat reply", false, {}, "nobody@example.org", -2, 1, QStringLiteral("Unknown user")},
        {"the request fails: nothing was reset", true, {Fault::Http500}, "reef@example.org", -2, 1,
         QStringLiteral("Error encountered during GET: HTTP status 500 from 127.0.0.1")},
        {"no e-mail address: no request", true, {}, "reef", -1, 0, QString()},
        {"an empty identifier: no request", true, {}, "   ", -1, 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.Set([&c](NimboFake::Switches& s) { s.resetReplyNested = c.nested; });
        for (Fault f : c.faults) fake.AddFault("users/forgot.json", f);
        fake.ClearJournal();
        EXPECT_EQ(account->ResetNimboPW(QString::fromLatin1(c.id)), c.result);
        const auto sent = service();
        // Fatal on purpose: the lines below read sent[0], which does not exist if the request was
        // not sent.
        ASSERT_EQ(sent.size(), c.requests);
        if (c.requests) {
            EXPECT_EQ(sent[0].method, "GET");
            // The identifier as user name, no password.
            EXPECT_EQ(sent[0].authorization, Basic(QString::fromLatin1(c.id).trimmed().toStdString(), ""));
            EXPECT_EQ(sent[0].contentType, "application/json");
        }
        if (c.message.endsWith(QLatin1Char('*'))) {
            EXPECT_TRUE(account->ResetMessage.startsWith(c.message.chopped(1)));
        } else {
            // The row "no e-mail address" expects an empty text right after a row that left the
            // HTTP 500 text, so a call must not keep the message of the one before it.
            EXPECT_EQ(account->ResetMessage, c.message);
        }
    }
}

// The program counts as online when the system says so or, failing that, when the probe host
// answers. With Nimbo storage the check then logs in with the stored account. With local storage
// it sends a login for a probe account the service does not know: the refusal shows that the
// service answers, and nobody is logged in.
TEST_F(NimboAccountTest, TheConnectionCheckOverStatesAndStorageModes) {
    struct Case {
        const char* what;
        TSystemReach reach;
        // Whether the probe host can be reached. It matters only where the system does not report
        // a connection; the rows with Connected have it false and are online all the same.
        bool probeReachable;
        bool nimboStorage;
        const char *user, *password;
        bool serverCheckFile;
        bool internet, serverCheck, answers, loggedIn;
        std::vector<std::string> logins; // the Basic users of the login requests
    } cases[] = {
        {"connected, Nimbo storage: logged in", TSystemReach::Connected, false, true, "reef@example.org", "s3cret", true, true, true, true,
         true, {"reef@example.org"}},
        {"connected, Nimbo storage, wrong password: the service answers", TSystemReach::Connected, false, true, "reef@example.org", "bad",
         true, true, true, true, false, {"reef@example.org"}},
        {"connected, local storage: the probe is refused", TSystemReach::Connected, false, false, "reef@example.org", "s3cret", true,
         true, true, true, false, {"probe@orlo-calculator.invalid"}},
        {"not connected, but the probe host answers", TSystemReach::NotConnected, true, false, "", "", true, true, true, true, false,
         {"probe@orlo-calculator.invalid"}},
        {"unknown, the probe host answers", TSystemReach::Unknown, true, true, "reef@example.org", "s3cret", true, true, true, true, true,
         {"reef@example.org"}},
        {"offline: the three flags cleared, nothing sent", TSystemReach::NotConnected, false, true, "reef@example.org", "s3cret", true,
         false, false, false, false, {}},
        {"unknown and no probe: offline", TSystemReach::Unknown, false, false, "", "", true, false, false, false, false, {}},
        {"the server check file is missing", TSystemReach::Connected, false, true, "reef@example.org", "s3cret", false, true, false, true,
         true, {"reef@example.org"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EndpointSettings e = Endpoints();
        // Names under .invalid are reserved and never resolve, so the unreachable case needs no
        // outside host. The reachable case leads to the fake's own listener.
        e.ProbeHost = c.probeReachable ? QStringLiteral("127.0.0.1") : QStringLiteral("probe.example.invalid");
        SetEndpoints(e);
        network->reach = c.reach;
        fake.Set([&c](NimboFake::Switches& s) { s.serverCheckPresent = c.serverCheckFile; });
        state.Connection = TConnectionState{};
        // What an earlier check left: cleared where the connection is gone.
        state.Connection.LoggedIn = state.Connection.BasicDataAvailable = state.Connection.ServiceAnswers = true;
        // Starts as the opposite of the expected value, so the check has to write the flag itself;
        // leaving it alone would fail the row.
        state.Connection.ServerCheckPassed = !c.serverCheck;
        state.Connection.UseNimboStorage = c.nimboStorage;
        useAccount(QString::fromLatin1(c.user), QString::fromLatin1(c.password));
        fake.ClearJournal();
        int painted = 0;
        // The lambda refers to the local `painted`, while the account lives on after the row. It
        // has to be disconnected before the row ends, or the next check would write to a variable
        // that is gone.
        const auto connection = QObject::connect(account.get(), &TNimboAccount::connectionChanged, [&painted] { ++painted; });
        // The first argument asks for the check file on the maker's site, the last one for the
        // upload after a fresh login. Here the first is on and the last is off.
        account->CheckConnectionStatus(true, true, false);
        QObject::disconnect(connection);
        const TConnectionState& s = state.Connection;
        EXPECT_EQ(s.InternetConnected, c.internet);
        // Offline, ServerCheckPassed is not compared; the check clears only the other flags there.
        if (c.internet) {
            EXPECT_EQ(s.ServerCheckPassed, c.serverCheck);
        }
        EXPECT_EQ(s.ServiceAnswers, c.answers);
        EXPECT_EQ(s.LoggedIn, c.loggedIn);
        EXPECT_EQ(s.BasicDataAvailable, c.loggedIn);
        // The display is notified once per check, in the offline rows too.
        EXPECT_EQ(painted, 1);
        std::vector<std::string> logins;
        for (const auto& r : service()) {
            EXPECT_EQ(r.target, "/api/users/login.json");
            // substr(6) drops "Basic " before the decoding, and the text up to the first colon is
            // the user name.
            const QByteArray plain = QByteArray::fromBase64(QByteArray::fromStdString(r.authorization.substr(6)));
            logins.push_back(plain.left(plain.indexOf(':')).toStdString());
        }
        EXPECT_EQ(logins, c.logins);
        // The maker's site gets the server check only, without credentials.
        for (const auto& r : fake.JournalOf("maker")) {
            EXPECT_EQ(r.target, "/KorviWin/ServerCheck.txt");
            EXPECT_TRUE(r.authorization.empty());
        }
        // The check file is asked for once when online, whatever the storage mode, and not at all
        // when offline.
        EXPECT_EQ(fake.JournalOf("maker").size(), c.internet ? 1u : 0u);
    }
}

// The upload needs two things: the check's last argument and a login that really took place in
// this check. The first call logs in without the argument, the second has both, and the third has
// the argument but no new login.
TEST_F(NimboAccountTest, AFreshLoginOfTheCheckUploadsTheChangedTanks) {
    state.Connection.UseNimboStorage = true;
    useAccount(QStringLiteral("reef@example.org"), QStringLiteral("s3cret"));
    account->CheckConnectionStatus(false, true, false);
    EXPECT_TRUE(account->calls.isEmpty());
    // Taken back by hand, so that the next check has to log in anew.
    state.Connection.LoggedIn = false;
    account->CheckConnectionStatus(false, true, true);
    EXPECT_EQ(account->calls, QStringList{QStringLiteral("Sychronize_tanks_2Nimbo(0)")});
    // After an explicit login the check logs in without a request: nothing to upload.
    account->calls.clear();
    // With this flag the login answers 0 and sends nothing, as in LoginResults, but the account
    // still counts as logged in.
    state.Connection.NimboLoginDone = true;
    fake.ClearJournal();
    account->CheckConnectionStatus(false, true, true);
    EXPECT_TRUE(account->calls.isEmpty());
    EXPECT_TRUE(service().empty());
    EXPECT_TRUE(state.Connection.LoggedIn);
    // Without DLcheck the maker's site is not asked.
    EXPECT_TRUE(fake.JournalOf("maker").empty());
}

// Goes from the service to local storage and back. The switch to local has to upload what is
// pending, drop the login, forget that it was an explicit one, and set the synchronisation stamps
// back to their start value.
TEST_F(NimboAccountTest, TheStorageSwitchToLocal) {
    useAccount(QStringLiteral("reef@example.org"), QStringLiteral("s3cret"));
    // The explicit login reads the stored credentials, sets NimboLoginDone and calls the merge
    // hook, which the next lines confirm.
    ASSERT_EQ(account->ExplicitLogin(), 1);
    EXPECT_TRUE(state.Connection.NimboLoginDone);
    EXPECT_EQ(account->calls, QStringList{QStringLiteral("AddAllNimboTanks2LocalTanks(0)")});
    account->calls.clear();
    // A date far from the start value, in the settings' tank stamp and in each of the other kinds,
    // so that the reset can be seen.
    settings.NimboTankStamp = EncodeDateTime(2024, 5, 1, 10, 0, 0);
    for (auto& kind : settings.NimboStamps) kind.fill(EncodeDateTime(2024, 5, 1, 10, 0, 0));
    // The caller changes the storage mode first; the switch function then does the work that goes
    // with it.
    state.Connection.UseNimboStorage = false;
    account->SwitchStorageToLocal();
    // The pending uploads go first.
    EXPECT_EQ(account->calls, QStringList{QStringLiteral("SaveIniAndSychronize_tanks_2Nimbo(1)")});
    EXPECT_FALSE(state.Connection.LoggedIn);
    // 1 January 1970 00:00:00.001: 25569 days after 30 December 1899, and one millisecond.
    const TDateTime reset = 25569.0 + 0.001 / 86400.0;
    // Stamps count in days, so a millisecond is about 1.16e-8. The tolerance of 1e-10 is far below
    // that and tells the expected value from plain midnight, 25569.0.
    EXPECT_NEAR(settings.NimboTankStamp, reset, 1e-10);
    for (const auto& kind : settings.NimboStamps)
        for (TDateTime t : kind) ASSERT_NEAR(t, reset, 1e-10);
    for (const TNimboStamps& s : state.NimboStamps) EXPECT_NEAR(s.Measurements, reset, 1e-10);
    // The probe of local storage is refused again (an explicit login would answer 0 instead).
    fake.ClearJournal();
    account->CheckConnectionStatus();
    EXPECT_TRUE(state.Connection.ServiceAnswers);
    EXPECT_FALSE(state.Connection.LoggedIn);
    // One request shows that the switch cleared NimboLoginDone; had it stayed set, the login would
    // have sent nothing.
    ASSERT_EQ(service().size(), 1u);
    EXPECT_EQ(service()[0].authorization, Basic("probe@orlo-calculator.invalid", "NoSuchAccount-16"));
    // Back to the service: a real login again.
    state.Connection.UseNimboStorage = true;
    fake.ClearJournal();
    EXPECT_EQ(account->SwitchStorageToNimbo(), 1);
    EXPECT_EQ(service().size(), 1u);
    EXPECT_TRUE(state.Connection.LoggedIn);
    EXPECT_TRUE(state.Connection.NimboLoginDone);
}

// The switch tries a login only with an identifier of at least 7 characters and a password that is
// not empty. Otherwise it returns kNoLoginTried and sends nothing, which keeps "not tried" apart
// from a refusal, -3.
TEST_F(NimboAccountTest, TheStorageSwitchToTheServiceLogsInOnlyWithAnIdentifierOfSevenCharacters) {
    // Both accounts exist on the fake with the same password, so the short one is held back by its
    // length and not because the service does not know it.
    fake.AddAccount("a@b.de", "pw", "U-SHORT");
    fake.AddAccount("ab@c.de", "pw", "U-SEVEN");
    struct Case {
        const char *id, *password;
        int result;
        size_t requests;
    } cases[] = {
        {"a@b.de", "pw", TNimboAccount::kNoLoginTried, 0}, // 6 characters
        {"ab@c.de", "pw", 1, 1},                          // 7 characters
        {"ab@c.de", "", TNimboAccount::kNoLoginTried, 0},
        {"ab@c.de", "wrong", -3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " / " + c.password);
        state.Connection = TConnectionState{};
        state.Connection.InternetConnected = true;
        state.Connection.UseNimboStorage = true;
        // Set beforehand, so that the false expected below has to come from the switch, also in
        // the rows where no login is tried.
        state.NimboDataMerged = true;
        useAccount(QString::fromLatin1(c.id), QString::fromLatin1(c.password));
        fake.ClearJournal();
        EXPECT_EQ(account->SwitchStorageToNimbo(), c.result);
        EXPECT_EQ(service().size(), c.requests);
        EXPECT_EQ(state.Connection.LoggedIn, c.result == 1);
        EXPECT_EQ(state.Connection.NimboLoginDone, c.result == 1);
        EXPECT_FALSE(state.NimboDataMerged);
    }
}

// After the logout the check must not log the user in again. LogOut itself leaves the service's
// storage and empties the login record; the stored credentials are cleared here by the test, in
// the caller's place.
TEST_F(NimboAccountTest, LogOutSticksThroughTheNextConnectionCheck) {
    state.Connection.UseNimboStorage = true;
    useAccount(QStringLiteral("reef@example.org"), QStringLiteral("s3cret"));
    ASSERT_EQ(account->ExplicitLogin(), 1);
    account->LogOut();
    settings.ENimboUsername.clear();
    settings.ENimboPassword = {};
    EXPECT_FALSE(state.Connection.UseNimboStorage);
    EXPECT_TRUE(state.Connection.Login.UserName.isEmpty());
    EXPECT_TRUE(state.Connection.Login.Password.isEmpty());
    fake.ClearJournal();
    // A tank switch checks the connection twice (the pictures' and the animals' loads).
    account->CheckConnectionStatus();
    account->CheckConnectionStatus();
    EXPECT_FALSE(state.Connection.LoggedIn);
    EXPECT_TRUE(state.Connection.ServiceAnswers);
    for (const auto& r : service()) EXPECT_EQ(r.authorization, Basic("probe@orlo-calculator.invalid", "NoSuchAccount-16"));
    // Each of the two checks sent its own probe. The explicit login is therefore forgotten, since
    // with it a check would send nothing.
    EXPECT_EQ(service().size(), 2u);
}

// The identifier goes into the query of a mail address, where a bare "&" would begin a new field.
// The one used here would then add a cc and a second Body. Encoded, the whole text stays inside
// the single Body, and decoding gives it back unchanged behind the program's own text.
TEST_F(NimboAccountTest, TheAccountDeletionMail) {
    const QString id = QStringLiteral("reef@example.org&cc=x@y.invalid&Body=changed");
    const QUrl url = TNimboAccount::AccountDeletionUrl(id);
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url.path(), QStringLiteral("delete-account@orlo-calculator.invalid"));
    const QUrlQuery q(url);
    EXPECT_FALSE(q.hasQueryItem(QStringLiteral("cc")));
    EXPECT_EQ(q.allQueryItemValues(QStringLiteral("Body")).size(), 1);
    EXPECT_EQ(q.queryItemValue(QStringLiteral("Body"), QUrl::FullyDecoded), UiText(743) + id);
    EXPECT_EQ(q.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("Cancellation of my acounts in the Nimbo"));
    EXPECT_FALSE(url.toString(QUrl::FullyEncoded).contains(QStringLiteral("&cc=")));
}

TEST_F(NimboAccountTest, TheNetworkChecks) {
    // The five flags stand in the order of the five lines below: the two that are true give OK,
    // the others NOT OK.
    network->kinds = {true, true, false, false, false};
    EXPECT_EQ(account->NetworkCheck1Text(), QStringLiteral("INTERNET_CONNECTION_CONFIGURED :OK\r\nInternet_Connection_LAN :OK\r\n"
                                                           "Internet_Connection_MODEM :NOT OK\r\nInternet_Connection_Proxy :NOT OK\r\n"
                                                           "INTERNET_CONNECTION_OFFLINE :NOT OK\r\n"));
    EndpointSettings e = Endpoints();
    // A host that never resolves, so the first probe has to fail without reaching any outside
    // machine.
    e.MakerSiteRoot = QStringLiteral("https://www.maker.invalid/");
    SetEndpoints(e);
    // Probes to an unreachable maker's host and to the fake's listener in place of the probe host.
    const QString text = TNimboAccount::NetworkCheck2Text();
    // One empty line separates the two results; a further one at the end would give a third part.
    // The measured time stands in the middle and differs from run to run, so only the start and
    // the end of each part are compared.
    const QStringList parts = text.split(QStringLiteral("\r\n\r\n"));
    ASSERT_EQ(parts.size(), 2);
    EXPECT_TRUE(parts[0].startsWith(QStringLiteral("Internet-Check-1 (www.maker.invalid,80,"))) << parts[0].toStdString();
    EXPECT_TRUE(parts[0].endsWith(QStringLiteral("[ms]):=  NOT OK"))) << parts[0].toStdString();
    EXPECT_TRUE(parts[1].startsWith(QStringLiteral("Internet-Check-2 (127.0.0.1,%1,").arg(fake.ProbePort()))) << parts[1].toStdString();
    EXPECT_TRUE(parts[1].endsWith(QStringLiteral("[ms]):=  OK"))) << parts[1].toStdString();
}

// The program's sync services delete an animal on the service with the credentials of the login
// (the basic data stand set here: the tank merge that fetches them is not there yet).
TEST_F(NimboAccountTest, AnAnimalIsDeletedWithTheLoginsCredentials) {
    const QString id = QStringLiteral("ANIMAL-ID-0123456789");
    // The call goes through the interface the synchronisation uses, so the account's
    // implementation is reached the way the program reaches it.
    TankSyncServices& sync = *account;
    // Without a login the deletion is refused before anything is sent.
    EXPECT_FALSE(sync.Delete_Nimbo_Animal(state, id)) << "not logged in";
    EXPECT_TRUE(service().empty());
    ASSERT_EQ(login("reef@example.org", "s3cret"), 1);
    state.Connection.BasicDataAvailable = true;
    // Removes the login request, so that the one request counted below is the deletion.
    fake.ClearJournal();
    EXPECT_TRUE(sync.Delete_Nimbo_Animal(state, id)) << account->Transport.NimboEntityError.toStdString();
    const auto sent = service();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target, "/api/animals/delete.json");
    EXPECT_EQ(sent[0].authorization, Basic("reef@example.org", "s3cret"));
}

// A port is accepted from 1 to 65535, with blanks around it allowed; anything else gives the
// fallback. "65536" is one too many, and "8o" and "1.5" are not whole numbers. The fallback 9
// differs from every valid port used here, so it can be told from a parsed value, the default of
// 80 included.
TEST(EndpointPort, PortSettings) {
    for (const char* bad : {"", "0", "65536", "-1", "8o", "1.5", "123456"}) EXPECT_EQ(EndpointPort(QString::fromLatin1(bad), 9), 9) << bad;
    EXPECT_EQ(EndpointPort(QStringLiteral(" 80 "), 9), 80);
    EXPECT_EQ(EndpointPort(QStringLiteral("65535"), 9), 65535);
    EXPECT_EQ(EndpointPort(DefaultEndpoints().ProbePort, 9), 80);
}

} // namespace
