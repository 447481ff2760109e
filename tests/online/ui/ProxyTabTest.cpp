// Settings tab 3 of the real window: the proxy's values live in the settings model, and
// CBUseProxyClick applies them to the one HTTP client, through a loopback proxy that asks for
// Basic or Digest.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>

#include "app/TForm1.h"
#include "core/ui/LanguageApplication.h"
#include "core/ui/PageNumbers.h"
#include "i18n/TextTable.h"
#include "online/Endpoints.h"
#include "online/HttpClient.h"
#include "online/ui/ProxyTab.h"
#include "support/ProcessState.h"
#include "support/TestProxy.h"
#include "support/TestServer.h"

namespace {

// Drives the proxy tab of a real settings window and watches what reaches the process-wide HTTP
// client. Edits on the tab go into the settings model and, when the conditions hold, on to the
// client; values from the settings loader take the other way and reach the client only with a
// separate click. The fixture replaces the password store with two callbacks, so that the tests
// can count how often the password is read. One test works without the fixture because it needs a
// window whose tab has not been made yet.
class ProxyTabTest : public ProcessStateTest {
protected:
    void SetUp() override {
        SetCurrentLanguage(2);
        form = std::make_unique<TForm1>();
        // These flags let a tick take effect; the test of the first start and the missing
        // connection turns them round one case at a time.
        form->State.MainGuiReady = true;
        form->State.IsFirstStart = false;
        form->State.Connection.InternetConnected = true;
        tab = form->pages.get<ProxyTab>();
        ASSERT_NE(tab, nullptr);
        // Stands in for reading the password store. It marks the value known but not dirty, which
        // is how the tests tell a password that was read from one that was entered.
        form->Settings.RevealPassword = [this](TProtectedValue& v) {
            ++reveals;
            v.value = storedPassword;
            v.known = true;
            return v.value;
        };
        // An entered password is trimmed and marked dirty, unlike one that was revealed.
        form->Settings.StorePassword = [](TProtectedValue& v, const QString& value) {
            v.value = value.trimmed();
            v.known = v.dirty = true;
        };
    }
    void TearDown() override {
        form.reset();
        // The client and the endpoints outlive the window, so a proxy or an additional CA file
        // left in place would reach the tests that run afterwards.
        HttpClient::Instance().SetProxy({});
        SetEndpoints(DefaultEndpoints());
    }
    // The window is never shown here, so isVisible() would be false for every control. Asking
    // relative to the tab's sheet tells whether the control itself, or a parent below the sheet,
    // was hidden.
    bool shown(const QWidget* w) { return w->isVisibleTo(form->SettingsTabs[SettingsTab::Proxy]); }

    std::unique_ptr<TForm1> form;
    ProxyTab* tab = nullptr;
    int reveals = 0;
    QString storedPassword = QStringLiteral("p pass");
};

TEST_F(ProxyTabTest, TheTabsControlsAndTheirStart) {
    // The controls carry the names the language bindings and the settings know them by.
    const std::pair<const QWidget*, const char*> named[] = {
        {tab->CBUseProxy, "CBUseProxy"},         {tab->PanProxy, "PanProxy"},
        {tab->EProxyServer, "EProxyServer"},     {tab->EProxyPort, "EProxyPort"},
        {tab->EProxyUsername, "EProxyUsername"}, {tab->EProxyPassword, "EProxyPassword"},
        {tab->LProxyAutent, "LProxyAutent"},     {tab->LProxySettingsChanged, "LProxySettingsChanged"},
        {tab->LProxyInfo, "LProxyInfo"}};
    for (const auto& [control, name] : named) {
        EXPECT_EQ(control->objectName(), QString::fromLatin1(name));
        EXPECT_TRUE(form->SettingsTabs[SettingsTab::Proxy]->isAncestorOf(control)) << name;
    }
    EXPECT_EQ(tab->EProxyPort->text(), QStringLiteral("8080"));
    EXPECT_EQ(tab->EProxyPassword->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(shown(tab->PanProxy));
    EXPECT_FALSE(shown(tab->LProxySettingsChanged));
    EXPECT_EQ(tab->LProxyAutent->text(), QStringLiteral("Proxy-Authentification: Unkown"));
    EXPECT_EQ(tab->CBUseProxy->text(), UiText(3101));
    // The port takes digits only.
    for (const char* text : {"8a0", "80:8", "-1", "123456", " 80"}) {
        // validate() takes its text and cursor position by reference, so each try needs variables
        // of its own.
        QString t = QString::fromLatin1(text);
        int pos = 0;
        // Invalid, unlike Intermediate, makes the line edit refuse the typing. "123456" consists
        // of digits only and still fails, so the length is limited too.
        EXPECT_EQ(tab->EProxyPort->validator()->validate(t, pos), QValidator::Invalid) << text;
    }
    QString ok = QStringLiteral("3128");
    int pos = 0;
    EXPECT_EQ(tab->EProxyPort->validator()->validate(ok, pos), QValidator::Acceptable);
}

TEST_F(ProxyTabTest, NothingIsAppliedAtTheFirstStartOrWithoutAConnection) {
    struct Case {
        const char* what;
        bool firstStart, connected;
    } cases[] = {{"first start", true, true}, {"no connection", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case has a connection but is the first start, the second is a later start
        // without a connection: each condition alone is enough to hold the proxy back.
        form->State.IsFirstStart = c.firstStart;
        form->State.Connection.InternetConnected = c.connected;
        tab->EProxyServer->setText(QStringLiteral(" 127.0.0.1 "));
        tab->CBUseProxy->setChecked(true);
        EXPECT_FALSE(HttpClient::Instance().ProxyInUse());
        EXPECT_EQ(tab->EProxyServer->text(), QStringLiteral(" 127.0.0.1 ")) << "not trimmed";
        EXPECT_FALSE(shown(tab->LProxySettingsChanged));
        // What the user entered is in the model all the same: the next save keeps it.
        EXPECT_TRUE(form->Settings.CBUseProxy);
        EXPECT_EQ(form->Settings.EProxyServer, QStringLiteral("127.0.0.1"));
        EXPECT_EQ(form->Settings.EProxyPort, QStringLiteral("8080"));
        // Clearing the box makes the tick of the next case a change again; setChecked() on a box
        // already ticked signals nothing.
        tab->CBUseProxy->setChecked(false);
    }
    // Neither case got as far as applying the proxy, so the password store was not touched.
    EXPECT_EQ(reveals, 0);
}

TEST_F(ProxyTabTest, TickedWithServerAndPortTheClientGoesThroughTheProxy) {
    tab->EProxyServer->setText(QStringLiteral("  proxy.example.org "));
    EXPECT_EQ(tab->EProxyServer->text(), QStringLiteral("proxy.example.org")) << "trimmed in place";
    EXPECT_FALSE(HttpClient::Instance().ProxyInUse()) << "the box is clear";
    tab->CBUseProxy->setChecked(true);
    EXPECT_TRUE(HttpClient::Instance().ProxyInUse());
    EXPECT_TRUE(shown(tab->PanProxy));
    EXPECT_TRUE(shown(tab->LProxySettingsChanged));
    EXPECT_EQ(reveals, 1) << "the stored password is read when the proxy is applied";
    // Without a port, no proxy.
    tab->EProxyPort->clear();
    // Edits of the port take effect at once while the box is ticked: clearing it drops the proxy
    // and entering 3128 brings it back, with no new tick.
    EXPECT_FALSE(HttpClient::Instance().ProxyInUse());
    tab->EProxyPort->setText(QStringLiteral("3128"));
    EXPECT_TRUE(HttpClient::Instance().ProxyInUse());
    tab->CBUseProxy->setChecked(false);
    EXPECT_FALSE(HttpClient::Instance().ProxyInUse());
    EXPECT_FALSE(shown(tab->PanProxy));
    // The start's paint stage hides the note of a change.
    form->Ctx.Steps.PaintStage.run();
    EXPECT_FALSE(shown(tab->LProxySettingsChanged));
}

TEST_F(ProxyTabTest, TheSettingsLoaderAppliesTheFilesValues) {
    TSettingsModel& m = form->Settings;
    m.CBUseProxy = true;
    m.EProxyServer = QStringLiteral("127.0.0.1");
    m.EProxyPort = QStringLiteral("3128");
    m.EProxyUsername = QStringLiteral("puser");
    // Only the handle of a stored password is set, not its value, so the client can get the
    // password only through RevealPassword.
    m.EProxyPassword.handle = QStringLiteral("proxy-secret");
    form->Ctx.Loader.ApplySettings.run(m);
    EXPECT_EQ(tab->EProxyServer->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(tab->EProxyPort->text(), QStringLiteral("3128"));
    EXPECT_EQ(tab->EProxyUsername->text(), QStringLiteral("puser"));
    EXPECT_TRUE(tab->EProxyPassword->text().isEmpty());
    EXPECT_TRUE(tab->CBUseProxy->isChecked());
    EXPECT_FALSE(HttpClient::Instance().ProxyInUse()) << "taking the values applies nothing";
    EXPECT_EQ(reveals, 0) << "the password stays in the store until the proxy is applied";
    // The loader's click after the proxy lines.
    form->pages.get<TProxySettings>()->CBUseProxyClick();
    EXPECT_TRUE(HttpClient::Instance().ProxyInUse());
    EXPECT_EQ(reveals, 1);
    // The reveal callback leaves dirty alone and the store callback sets it, so a false mark also
    // shows that applying the proxy did not store the password anew.
    EXPECT_FALSE(m.EProxyPassword.dirty) << "a password read from the store is not written again";
}

TEST_F(ProxyTabTest, TheLabelShowsTheSchemeTheProxyAskedFor) {
    const TestCertificates& certs = TestCertificates::Get();
    ASSERT_TRUE(certs.error.isEmpty()) << certs.error.toStdString();
    EnsureCoreApplication();
    EndpointSettings e = DefaultEndpoints();
    // The target's certificate comes from the test CA, which the client has to trust before the
    // request can succeed. TearDown puts the default endpoints back.
    e.AdditionalCaFile = certs.caFile;
    SetEndpoints(e);
    // The target speaks TLS, so the client has to ask the proxy for a tunnel, and that is the
    // request the proxy challenges.
    TestServer target(TestServer::Tls::TrustedCa);
    target.Http().Get("/ping", [](const httplib::Request&, httplib::Response& res) { res.set_content("pong", "text/plain"); });
    ASSERT_TRUE(target.Start()) << target.Error().toStdString();
    struct Case {
        const char* what;
        std::vector<TestProxy::Scheme> offered;
        const char* label;
    } cases[] = {
        {"Basic", {TestProxy::Scheme::Basic}, "Proxy-Authentification: Basic"},
        {"Digest", {TestProxy::Scheme::Digest}, "Proxy-Authentification: Digest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestProxy proxy(c.offered, "puser", "p pass");
        ASSERT_TRUE(proxy.Start());
        // The box is still ticked from the case before. Clearing it first keeps the following
        // edits from being applied one by one and makes the later tick a real change.
        tab->CBUseProxy->setChecked(false);
        tab->EProxyServer->setText(QStringLiteral("127.0.0.1"));
        tab->EProxyPort->setText(QString::number(proxy.Port()));
        tab->EProxyUsername->setText(QStringLiteral("puser"));
        tab->CBUseProxy->setChecked(true);
        // Applying the proxy also resets the label: in the second pass it read Basic until here.
        // The scheme is learned only from the proxy's answer to a request.
        EXPECT_EQ(tab->LProxyAutent->text(), QStringLiteral("Proxy-Authentification: Unkown"));
        const HttpReply r = HttpClient::Instance().Get(QUrl(target.BaseUrl() + QStringLiteral("ping")));
        EXPECT_TRUE(r.ok) << r.errorText.toStdString();
        EXPECT_EQ(r.body, "pong");
        // The name of the case doubles as the expected scheme, and the single entry shows that
        // just one tunnel was recorded for the request.
        EXPECT_EQ(proxy.TunnelSchemes(), std::vector<std::string>{c.what});
        EXPECT_EQ(tab->LProxyAutent->text(), QString::fromLatin1(c.label));
        proxy.Stop();
    }
}

// The tab is made on its first show: the settings loader's values and its click reach the client
// without it, and the tab made afterwards shows what the click left, as the tab made at the start
// would have: the edits trimmed (the settings model keeps what the file held), the panel, the
// note of the change until the paint stage hides it.
TEST(ProxyWithoutItsTab, TheLoadersClickAppliesTheProxyAndTheTabMadeLaterShowsIt) {
    SetCurrentLanguage(2);
    // The fixture asks for the tab in SetUp, so this test builds its own window to keep the tab
    // unmade.
    TForm1 form;
    form.State.MainGuiReady = true;
    form.State.IsFirstStart = false;
    form.State.Connection.InternetConnected = true;
    int reveals = 0;
    form.Settings.RevealPassword = [&reveals](TProtectedValue& v) {
        ++reveals;
        v.value = QStringLiteral("p pass");
        v.known = true;
        return v.value;
    };
    TSettingsModel& m = form.Settings;
    m.CBUseProxy = true;
    m.EProxyServer = QStringLiteral("  127.0.0.1 ");
    m.EProxyPort = QStringLiteral(" 3128");
    m.EProxyUsername = QStringLiteral("puser ");
    m.EProxyPassword.handle = QStringLiteral("proxy-secret");
    form.Ctx.Loader.ApplySettings.run(m);
    form.pages.get<TProxySettings>()->CBUseProxyClick();
    EXPECT_TRUE(HttpClient::Instance().ProxyInUse());
    EXPECT_EQ(reveals, 1);
    // ifBuilt() only looks, where get() would make the tab and spoil the check.
    EXPECT_EQ(form.pages.ifBuilt<ProxyTab>(), nullptr) << "no tab was made for it";
    EXPECT_EQ(m.EProxyServer, QStringLiteral("  127.0.0.1 ")) << "the click trims what the tab shows, not the file's value";

    ProxyTab* tab = form.pages.get<ProxyTab>();
    ASSERT_NE(tab, nullptr);
    const QWidget* sheet = form.SettingsTabs[SettingsTab::Proxy];
    EXPECT_TRUE(tab->CBUseProxy->isChecked());
    EXPECT_EQ(tab->EProxyServer->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(tab->EProxyPort->text(), QStringLiteral("3128"));
    EXPECT_EQ(tab->EProxyUsername->text(), QStringLiteral("puser"));
    EXPECT_TRUE(tab->EProxyPassword->text().isEmpty()) << "the password read from the store is not shown";
    EXPECT_TRUE(tab->PanProxy->isVisibleTo(sheet));
    EXPECT_TRUE(tab->LProxySettingsChanged->isVisibleTo(sheet));
    EXPECT_EQ(tab->LProxyAutent->text(), QStringLiteral("Proxy-Authentification: Unkown"));
    // The count is still the one from the click: the new tab takes over the state without applying
    // the proxy a second time.
    EXPECT_EQ(reveals, 1) << "showing the tab reads no password";
    form.Ctx.Steps.PaintStage.run();
    EXPECT_FALSE(tab->LProxySettingsChanged->isVisibleTo(sheet));
    // An edit on the late tab goes the tab's way: into the model, then the click.
    tab->CBUseProxy->setChecked(false);
    EXPECT_FALSE(m.CBUseProxy);
    EXPECT_FALSE(HttpClient::Instance().ProxyInUse());
    EXPECT_FALSE(tab->PanProxy->isVisibleTo(sheet));
    // There is no fixture here to clean up, so the test itself leaves the shared client without a
    // proxy.
    HttpClient::Instance().SetProxy({});
}

TEST_F(ProxyTabTest, TextsFollowTheLanguage) {
    SetCurrentLanguage(1);
    // The signal is sent by hand because changing the current language alone does not tell the tab
    // to fetch its texts again. The next SetUp returns to language 2.
    Q_EMIT form->pages.get<TLanguageApplication>()->applied();
    EXPECT_EQ(tab->CBUseProxy->text(), QStringLiteral("Proxyserver verwenden"));
    EXPECT_EQ(tab->LProxyUsername->text(), QStringLiteral("Benutzername"));
    EXPECT_EQ(tab->LProxyHeader->text(), UiText(1766));
}

} // namespace
