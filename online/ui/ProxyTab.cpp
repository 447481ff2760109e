#include "online/ui/ProxyTab.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "core/AppState.h"
#include "core/ui/PageKit.h"
#include "core/ui/widgets/TextStyle.h"
#include "i18n/TextTable.h"
#include "online/HttpClient.h"
#include "storage/SettingsModel.h"

namespace {
constexpr int kStepSettings = 30;
// Paint stage step 9 of the start (after the picture-size limit): the note of a change is hidden.
constexpr int kPaintHideChangeNote = 191;
constexpr int kRowTitle = 1766, kRowUseProxy = 3101, kRowServer = 3102, kRowPort = 3103, kRowUser = 3104, kRowPassword = 3105;
const char* const kDefaultPort = "8080";
} // namespace

ProxyTab::ProxyTab(TPageContext& ctx, QWidget* tab) : QObject(tab), ctx_(ctx) {
    setObjectName(QStringLiteral("ProxyTab"));
    build(tab);
    join();
}

ProxyTab::~ProxyTab() { HttpClient::Instance().ProxySchemeChosen = nullptr; }

void ProxyTab::build(QWidget* tab) {
    LProxyHeader = PageHeader(tab, "LProxyHeader");
    LProxyInfo = named(new QLabel(tab), "LProxyInfo");
    LProxyInfo->setGeometry(16, 48, 706, 44);
    LProxyInfo->setWordWrap(true);
    LProxyInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    CBUseProxy = named(new QCheckBox(tab), "CBUseProxy");
    CBUseProxy->setGeometry(16, 104, 400, 24);

    PanProxy = named(new QFrame(tab), "PanProxy");
    PanProxy->setGeometry(16, 136, 420, 170);
    const auto row = [this](int y, QLabel*& label, const char* labelName, QLineEdit*& edit, const char* editName, int width) {
        label = named(new QLabel(PanProxy), labelName);
        label->setGeometry(0, y, 150, 26);
        edit = named(new QLineEdit(PanProxy), editName);
        edit->setGeometry(160, y, width, 26);
    };
    row(0, LProxyServer, "LProxyServer", EProxyServer, "EProxyServer", 250);
    row(36, LProxyPort, "LProxyPort", EProxyPort, "EProxyPort", 80);
    row(72, LProxyUsername, "LProxyUsername", EProxyUsername, "EProxyUsername", 250);
    row(108, LProxyPassword, "LProxyPassword", EProxyPassword, "EProxyPassword", 250);
    // The port takes digits only.
    EProxyPort->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), EProxyPort));
    EProxyPort->setText(QString::fromLatin1(kDefaultPort));
    EProxyPassword->setEchoMode(QLineEdit::Password);
    PanProxy->setVisible(false);

    LProxyAutent = named(new QLabel(tab), "LProxyAutent");
    LProxyAutent->setGeometry(16, 316, 420, 24);
    LProxyAutent->setText(ProxyAuthLabelText(TProxyAuthScheme::Unknown));
    LProxySettingsChanged = named(new QLabel(tab), "LProxySettingsChanged");
    LProxySettingsChanged->setGeometry(16, 352, 706, 44);
    LProxySettingsChanged->setWordWrap(true);
    SetTextStyle(LProxySettingsChanged, u"color: #c0392b; font-weight: bold;");
    LProxySettingsChanged->hide();
    retranslate();
}

void ProxyTab::join() {
    connect(CBUseProxy, &QCheckBox::toggled, this, &ProxyTab::edited);
    for (QLineEdit* e : {EProxyServer, EProxyPort, EProxyUsername}) connect(e, &QLineEdit::textChanged, this, &ProxyTab::edited);
    connect(EProxyPassword, &QLineEdit::textChanged, this, [this] {
        if (!applying_) passwordTyped_ = true;
        edited();
    });
    connect(&ctx_.Events, &TPageEvents::languageChanged, this, &ProxyTab::retranslate);
    ctx_.Handlers.setHandler(QStringLiteral("CBUseProxyClick"), [this] { CBUseProxyClick(); });
    HttpClient::Instance().ProxySchemeChosen = [this](TProxyAuthScheme s) { ShowProxyScheme(s); };

    TPageSteps& s = ctx_.Steps;
    s.PaintStage.add(kPaintHideChangeNote, [this] { LProxySettingsChanged->hide(); });
    // The settings file's values onto the tab; the password stays in the store until applied.
    s.ApplySettings.add(kStepSettings, [this](const TSettingsModel& m) {
        const bool was = std::exchange(applying_, true);
        CBUseProxy->setChecked(m.CBUseProxy);
        EProxyServer->setText(m.EProxyServer);
        EProxyPort->setText(m.EProxyPort);
        EProxyUsername->setText(m.EProxyUsername);
        EProxyPassword->setText(m.EProxyPassword.known ? m.EProxyPassword.value : QString());
        passwordTyped_ = false;
        PanProxy->setVisible(CBUseProxy->isChecked());
        applying_ = was;
    });
}

void ProxyTab::retranslate() {
    LProxyHeader->setText(UiText(kRowTitle));
    CBUseProxy->setText(UiText(kRowUseProxy));
    LProxyServer->setText(UiText(kRowServer));
    LProxyPort->setText(UiText(kRowPort));
    LProxyUsername->setText(UiText(kRowUser));
    LProxyPassword->setText(UiText(kRowPassword));
}

void ProxyTab::edited() {
    if (applying_) return;
    TSettingsModel& m = ctx_.Settings;
    m.CBUseProxy = CBUseProxy->isChecked();
    m.EProxyServer = EProxyServer->text().trimmed();
    m.EProxyPort = EProxyPort->text().trimmed();
    m.EProxyUsername = EProxyUsername->text().trimmed();
    if (passwordTyped_ && m.StorePassword) m.StorePassword(m.EProxyPassword, EProxyPassword->text());
    CBUseProxyClick();
}

QString ProxyTab::password() const {
    TSettingsModel& m = ctx_.Settings;
    if (passwordTyped_) return EProxyPassword->text().trimmed();
    if (m.EProxyPassword.known) return m.EProxyPassword.value;
    return m.RevealPassword ? m.RevealPassword(m.EProxyPassword) : QString();
}

void ProxyTab::CBUseProxyClick() {
    const AppState& st = ctx_.State;
    if (st.IsFirstStart || !st.Connection.InternetConnected || applying_) return;
    applying_ = true;
    // Trimmed in place; the cursor stays where the user types.
    for (QLineEdit* e : {EProxyServer, EProxyPort, EProxyUsername, EProxyPassword}) {
        const QString t = e->text().trimmed();
        if (t != e->text()) e->setText(t);
    }
    applying_ = false;
    const QString server = EProxyServer->text(), port = EProxyPort->text();
    if (CBUseProxy->isChecked() && !server.isEmpty() && !port.isEmpty())
        HttpClient::Instance().SetProxy({true, server, port, EProxyUsername->text(), password()});
    else
        HttpClient::Instance().SetProxy({});
    LProxyAutent->setText(ProxyAuthLabelText(HttpClient::Instance().ProxyScheme()));
    PanProxy->setVisible(CBUseProxy->isChecked());
    if (st.MainGuiReady) LProxySettingsChanged->show();
}

void ProxyTab::ShowProxyScheme(TProxyAuthScheme scheme) { LProxyAutent->setText(ProxyAuthLabelText(scheme)); }
