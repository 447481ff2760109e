/*
 * Builds the proxy tab's widgets and keeps them in step with the proxy settings object. A change
 * in the box or an edit runs through edited() to userEdit, whose signals come back to showValues
 * and showState. Because setting a widget's value fires the same signals as typing, applying_
 * marks the time in which the tab fills itself, and edited() ignores changes during it.
 */
#include "online/ui/ProxyTab.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <utility>

#include "core/ui/PageKit.h"
#include "core/ui/widgets/TextStyle.h"
#include "i18n/TextTable.h"
#include "core/ui/PageRegistry.h"
#include "core/ui/PageNumbers.h"
#include "online/ui/ProxySettings.h"

namespace {
constexpr int kRowTitle = 1766, kRowUseProxy = 3101, kRowServer = 3102, kRowPort = 3103, kRowUser = 3104, kRowPassword = 3105;
} // namespace

// The widgets must exist before they are filled, and they are filled before join() connects them,
// so the first display sends nothing to the settings. The tab widget is the parent and deletes
// this object with itself.
ProxyTab::ProxyTab(TPageContext& ctx, TProxySettings& settings, QWidget* tab) : QObject(tab), ctx_(ctx), settings_(settings) {
    setObjectName(QStringLiteral("ProxyTab"));
    build(tab);
    showValues();
    showState();
    join();
}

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
    // Makes one label and edit pair at height y. The pointers are taken by reference because the
    // row fills the members themselves. Both widgets are children of PanProxy, so hiding the panel
    // hides all the rows.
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
    // Masks the display only; text() still returns the typed characters that edited() passes on.
    EProxyPassword->setEchoMode(QLineEdit::Password);

    LProxyAutent = named(new QLabel(tab), "LProxyAutent");
    LProxyAutent->setGeometry(16, 316, 420, 24);
    LProxySettingsChanged = named(new QLabel(tab), "LProxySettingsChanged");
    LProxySettingsChanged->setGeometry(16, 352, 706, 44);
    LProxySettingsChanged->setWordWrap(true);
    SetTextStyle(LProxySettingsChanged, u"color: #c0392b; font-weight: bold;");
    retranslate();
}

void ProxyTab::join() {
    // The box and these three edits pass false, so changing them does not mark the password as
    // typed.
    connect(CBUseProxy, &QCheckBox::toggled, this, [this] { edited(false); });
    for (QLineEdit* e : {EProxyServer, EProxyPort, EProxyUsername})
        connect(e, &QLineEdit::textChanged, this, [this] { edited(false); });
    connect(EProxyPassword, &QLineEdit::textChanged, this, [this] { edited(!applying_); });
    ctx_.Host.addPage(*this, *this);
    connect(&settings_, &TProxySettings::shownChanged, this, &ProxyTab::showValues);
    connect(&settings_, &TProxySettings::stateChanged, this, &ProxyTab::showState);
}

void ProxyTab::retranslate() {
    LProxyHeader->setText(UiText(kRowTitle));
    CBUseProxy->setText(UiText(kRowUseProxy));
    LProxyServer->setText(UiText(kRowServer));
    LProxyPort->setText(UiText(kRowPort));
    LProxyUsername->setText(UiText(kRowUser));
    LProxyPassword->setText(UiText(kRowPassword));
}

// Sends all five values together, since userEdit replaces its whole set. Without the guard,
// ticking the box in showValues would send the edits' old texts back over the new ones.
void ProxyTab::edited(bool passwordTyped) {
    if (applying_) return;
    settings_.userEdit({CBUseProxy->isChecked(), EProxyServer->text(), EProxyPort->text(), EProxyUsername->text(), EProxyPassword->text()},
                       passwordTyped);
}

void ProxyTab::showValues() {
    const bool was = std::exchange(applying_, true);
    // A reference to the settings' own values, not a copy: a userEdit during the loop below would
    // change them while they are being read.
    const TProxySettings::TShown& v = settings_.shown();
    CBUseProxy->setChecked(v.useProxy);
    const std::pair<QLineEdit*, const QString*> edits[] = {
        {EProxyServer, &v.server}, {EProxyPort, &v.port}, {EProxyUsername, &v.user}, {EProxyPassword, &v.password}};
    // If the user types "abc " as the server, the settings trim it to "abc" and signal; only the
    // server edit is then rewritten, the other three already match.
    for (const auto& [edit, text] : edits)
        if (edit->text() != *text) edit->setText(*text);
    applying_ = was;
}

void ProxyTab::showState() {
    LProxyAutent->setText(ProxyAuthLabelText(settings_.scheme()));
    PanProxy->setVisible(settings_.panelShown());
    LProxySettingsChanged->setVisible(settings_.changeNoteShown());
}

// Settings tab 3: its rules live in the proxy settings.
template <>
void PageEntry<ProxyTab>(TPageMaking& m) {
    // The TProxySettings object has to be in m.Pages when the tab is made, because its pointer is
    // dereferenced there. The functions hold m by reference, so m must live as long as they can be
    // called.
    m.Pages.add<ProxyTab>(
        {.tabs = {SettingsTab::Proxy}},
        [&m] { return new ProxyTab(m.Ctx, *m.Pages.get<TProxySettings>(), m.Ctx.Host.settingsTab(SettingsTab::Proxy)); },
        [&m](ProxyTab&) { m.finishTab(SettingsTab::Proxy); });
}
