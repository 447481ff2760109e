/*
 * Builds the controls of the account's settings tab and joins them to the account service, which
 * holds the values and runs most of the actions. What the user types is cleaned in a change
 * handler and handed to the service; the service's signals bring its values and the connection
 * state back into the controls. Two flags, applying_ and the shared GuiUpdating, mark that way
 * back, so that filling a control does not count as an edit. Controls must be built before they
 * are filled, painted or joined. The entry at the end registers how the tab is made.
 */
#include "online/ui/AccountTab.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

#include "core/AppState.h"
#include "core/ui/Artwork.h"
#include "core/ui/PageKit.h"
#include "core/ui/TanksTabCalls.h"
#include "core/ui/WebUpdateCalls.h"
#include "core/ui/widgets/Controls.h"
#include "core/ui/widgets/TextStyle.h"
#include "i18n/TextTable.h"
#include "online/NimboTransport.h"
#include "storage/TankSyncServices.h"
#include "core/ui/PageRegistry.h"
#include "core/ui/PageNumbers.h"
#include "online/ui/AccountService.h"

namespace {
// Row numbers handed to UiText. The first two are alternatives for the same label, LNimboInfo,
// chosen by UseNimboStorage.
constexpr int kRowLocalOnly = 740, kRowAlsoInNimbo = 741, kRowUserName = 915, kRowLoginButton = 3201, kRowAddNewTank = 905;
const char* const kRedStyle = "color: #b00020;";

// Text sits at the top left, so the captions beside the edits set a vertically centred alignment
// afterwards; one-line texts pass false for wrap.
QLabel* textLabel(QWidget* parent, const char* name, const QRect& r, bool wrap = true) {
    auto* l = named(new QLabel(parent), name);
    l->setGeometry(r);
    l->setWordWrap(wrap);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}
TLinkLabel* linkLabel(QWidget* parent, const char* name, const QRect& r) {
    auto* l = named(new TLinkLabel({}, parent), name);
    l->setGeometry(r);
    l->setHoverColors(QColor(0, 102, 204), QColor(0, 51, 153));
    return l;
}
TImage* image(QWidget* parent, const char* name, const QPixmap& p, const QRect& r) {
    auto* i = named(new TImage(parent), name);
    i->setPicture(p);
    i->setGeometry(r);
    return i;
}
// The same text with the cursor kept where the user types.
void setTextKeepingCursor(QLineEdit* e, const QString& text) {
    // This return ends a recursion: setText emits textChanged, which enters the change handler
    // again, and there the cleaned text equals what the edit holds.
    if (e->text() == text) return;
    const int pos = e->cursorPosition();
    e->setText(text);
    e->setCursorPosition(std::min(pos, static_cast<int>(text.size())));
}
} // namespace

// The tab widget is the parent, so Qt deletes this object together with it. Joining comes last, so
// the first filling reaches no handler.
AccountTab::AccountTab(TPageContext& ctx, TAccountService& service, QWidget* tab) : QObject(tab), ctx_(ctx), service_(service) {
    setObjectName(QStringLiteral("AccountTab"));
    build(tab);
    showValues();
    PaintConnectionStatus();
    PaintBtnAddTankNimbo();
    // statusChanged reports later changes only, so the text that stands now is fetched once here.
    LNimboStatusTextSettings->setText(TNimboStatus::Instance().Text());
    join();
}

// Creates each control the header declares; those pointers have no initial value, so nothing may
// touch them before this has run.
void AccountTab::build(QWidget* tab) {
    BtnAddTankNimbo = named(new QPushButton(tab), "BtnAddTankNimbo");
    BtnAddTankNimbo->setGeometry(80, 490, 260, 32);
    BtnAddTankNimbo->setCursor(Qt::PointingHandCursor);
    BtnAddTankNimbo->setText(UiText(kRowAddNewTank));
    BtnAddTankNimbo->hide();
    LSettingsNimbo = PageHeader(tab, "LSettingsNimbo");
    LNimboInfoTxt = textLabel(tab, "LNimboInfoTxt", QRect(16, 46, 706, 92));
    LLaearnMoreNimbo = linkLabel(tab, "LLaearnMoreNimbo", QRect(16, 140, 130, 20));
    BtnInfoNimboLoging = image(tab, "BtnInfoNimboLoging", Artwork::SignPicture(Artwork::Sign::Info, 20), QRect(150, 140, 20, 20));
    BtnInfoNimboLoging->setCursor(Qt::PointingHandCursor);

    RGSaveDataIn = named(new TRadioGroup(tab), "RGSaveDataIn");
    // Two empty items give the radio its indexes 0 and 1, the same numbers TShown::storageItem
    // uses, so an index can be set before the items have captions.
    RGSaveDataIn->setItems({QString(), QString()});
    RGSaveDataIn->setGeometry(16, 166, 420, 76);
    RGSaveDataIn->setItemIndex(0);
    ImgSaveInNimbo = image(tab, "ImgSaveInNimbo", Artwork::StatusPicture(Artwork::Status::NimboOnline, 32), QRect(448, 186, 32, 32));
    LNimboPlusSign = textLabel(tab, "LNimboPlusSign", QRect(486, 190, 20, 24), false);
    LNimboPlusSign->setText(QStringLiteral("+"));
    SetTextStyle(LNimboPlusSign, u"font-size: 18px; font-weight: bold;");
    BtnNimboDisclaimer = named(new QPushButton(tab), "BtnNimboDisclaimer");
    BtnNimboDisclaimer->setGeometry(512, 186, 210, 30);

    // The account controls are children of this frame, so hiding it hides them together. Their
    // coordinates count from its corner: the login button at 116, 68 stands at 132, 356 on the
    // tab.
    PanNimbo = named(new QFrame(tab), "PanNimbo");
    PanNimbo->setGeometry(16, 288, 706, 198);
    QWidget* p = PanNimbo;
    LUserNimbo = textLabel(p, "LUserNimbo", QRect(0, 0, 110, 26), false);
    LUserNimbo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ENimboUsername = named(new QLineEdit(p), "ENimboUsername");
    ENimboUsername->setGeometry(116, 0, 280, 26);
    ImgDisconnectNimbo = image(p, "ImgDisconnectNimbo", Artwork::StatusPicture(Artwork::Status::NimboOffline, 24), QRect(404, 1, 24, 24));
    ImgDisconnectNimbo->setCursor(Qt::PointingHandCursor);
    LPwdNimbo = textLabel(p, "LPwdNimbo", QRect(0, 34, 110, 26), false);
    LPwdNimbo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ENimboPassword = named(new QLineEdit(p), "ENimboPassword");
    ENimboPassword->setGeometry(116, 34, 280, 26);
    ENimboPassword->setEchoMode(QLineEdit::Password);
    ImgNimboPW_ShowHide = image(p, "ImgNimboPW_ShowHide", Artwork::SignPicture(Artwork::Sign::Hidden, 22), QRect(404, 36, 22, 22));
    BtnNimboLogin = named(new QPushButton(p), "BtnNimboLogin");
    BtnNimboLogin->setGeometry(116, 68, 130, 30);
    BtnNimboRegister = named(new QPushButton(p), "BtnNimboRegister");
    BtnNimboRegister->setGeometry(256, 68, 200, 30);
    LForgotNimboPW = linkLabel(p, "LForgotNimboPW", QRect(116, 104, 200, 20));
    // Shares its rectangle with LForgotNimboPW. PaintConnectionStatus shows one while logged in
    // and the other while logged out, so both must keep depending on opposite states.
    LUnvealMyPassword = linkLabel(p, "LUnvealMyPassword", QRect(116, 104, 200, 20));
    LDelete_NimboAcount = linkLabel(p, "LDelete_NimboAcount", QRect(330, 104, 250, 20));
    LDelete_NimboAcount->setHoverColors(QColor(0, 102, 204), QColor(255, 255, 255), QColor(0, 120, 215));
    LNimboNotYetRegistered = textLabel(p, "LNimboNotYetRegistered", QRect(116, 132, 480, 20), false);
    SetTextStyle(LNimboNotYetRegistered, QString::fromLatin1(kRedStyle));
    // Overlaps LNimboNotYetRegistered, which shows only while logged out, whereas this button
    // shows only while logged in.
    BtnRefreshNimbo = named(new QPushButton(p), "BtnRefreshNimbo");
    BtnRefreshNimbo->setGeometry(116, 130, 200, 30);
    LNimboStatusTextSettings = textLabel(p, "LNimboStatusTextSettings", QRect(326, 135, 370, 20), false);
    LNimboNoTanksStoredYet = textLabel(p, "LNimboNoTanksStoredYet", QRect(116, 166, 580, 30));
    SetTextStyle(LNimboNoTanksStoredYet, u"font-weight: bold;");

    ImgNimboNoLANConnection = image(tab, "ImgNimboNoLANConnection", Artwork::StatusPicture(Artwork::Status::NoConnection, 22),
                                    QRect(16, 498, 22, 22));
    LNimboNoLANConnection = textLabel(tab, "LNimboNoLANConnection", QRect(44, 499, 500, 22), false);
    SetTextStyle(LNimboNoLANConnection, QString::fromLatin1(kRedStyle));
    LNimboInfo = textLabel(tab, "LNimboInfo", QRect(16, 246, 706, 38));
    // A starting state only: PaintConnectionStatus, called later by the constructor, decides the
    // visibility of each of these again.
    for (QWidget* w : std::initializer_list<QWidget*>{ImgDisconnectNimbo, LUnvealMyPassword, BtnRefreshNimbo, LNimboNoTanksStoredYet,
                                                      ImgNimboNoLANConnection, LNimboNoLANConnection, PanNimbo, ImgSaveInNimbo,
                                                      LNimboPlusSign})
        w->hide();
    // Writes into labels and a button made above, so it has to follow them.
    retranslate();
}

// Called once, from the constructor; a second call would double the connections and run each
// action twice. Passing this or the service as receiver lets Qt drop a connection when either end
// is destroyed.
void AccountTab::join() {
    connect(&service_, &TAccountService::connectionPainted, this, &AccountTab::PaintConnectionStatus);
    connect(&service_, &TAccountService::shownChanged, this, &AccountTab::showValues);
    connect(&service_, &TAccountService::focusRequested, this, [this](bool password) {
        (password ? ENimboPassword : ENimboUsername)->setFocus();
    });
    connect(&TNimboStatus::Instance(), &TNimboStatus::statusChanged, this,
            [this] { LNimboStatusTextSettings->setText(TNimboStatus::Instance().Text()); });
    ctx_.Host.addPage(*this, *this);
    TAccountService* s = &service_;
    connect(LLaearnMoreNimbo, &TLinkLabel::clicked, s, &TAccountService::BtnInfoNimboLogingClick);
    connect(BtnInfoNimboLoging, &TImage::clicked, s, &TAccountService::BtnInfoNimboLogingClick);
    // Goes through the tab's own handler, because the service needs the chosen index, which the
    // tab reads from the radio.
    connect(RGSaveDataIn, &TRadioGroup::Click, this, &AccountTab::RGSaveDataInClick);
    connect(BtnNimboDisclaimer, &QPushButton::clicked, s, &TAccountService::BtnNimboDisclaimerClick);
    connect(ENimboUsername, &QLineEdit::textChanged, this, &AccountTab::ENimboUsernameChange);
    connect(ENimboPassword, &QLineEdit::textChanged, this, &AccountTab::ENimboPasswordChange);
    // Return works even while the login button is hidden, since the password edit stays in the
    // panel after the login.
    connect(ENimboPassword, &QLineEdit::returnPressed, s, &TAccountService::BtnNimboLoginClick);
    connect(ImgDisconnectNimbo, &TImage::clicked, s, &TAccountService::ImgDisconnectNimboClick);
    // The password shows as plain text only while the pointer is on the eye.
    connect(ImgNimboPW_ShowHide, &TImage::mouseEntered, this, [this] { ENimboPassword->setEchoMode(QLineEdit::Normal); });
    connect(ImgNimboPW_ShowHide, &TImage::mouseLeft, this, [this] { ENimboPassword->setEchoMode(QLineEdit::Password); });
    connect(BtnNimboLogin, &QPushButton::clicked, s, &TAccountService::BtnNimboLoginClick);
    connect(BtnNimboRegister, &QPushButton::clicked, s, &TAccountService::BtnNimboRegisterClick);
    connect(LForgotNimboPW, &TLinkLabel::clicked, s, &TAccountService::LForgotNimboPWClick);
    // The label beside the logged-in account asks for the reset mail, as the update tab's does.
    connect(LUnvealMyPassword, &TLinkLabel::clicked, this,
            [this] { ctx_.Host.webUpdate().LUnvealMyPasswordClick(ENimboUsername->text()); });
    connect(LDelete_NimboAcount, &TLinkLabel::clicked, s, &TAccountService::LDelete_NimboAcountClick);
    connect(BtnRefreshNimbo, &QPushButton::clicked, s, &TAccountService::BtnRefreshNimboClick);
    connect(BtnAddTankNimbo, &QPushButton::clicked, this, [this] { ctx_.Host.tanksTab().ImgTankAddClick(); });
    connect(s, &TAccountService::addTankButtonPainted, this, &AccountTab::PaintBtnAddTankNimbo);
}

// LNimboInfo depends on the storage mode, so the row is chosen here by the same test as in
// PaintConnectionStatus; change both together.
void AccountTab::retranslate() {
    LUserNimbo->setText(UiText(kRowUserName));
    BtnNimboLogin->setText(UiText(kRowLoginButton));
    LNimboInfo->setText(UiText(ctx_.State.Connection.UseNimboStorage ? kRowAlsoInNimbo : kRowLocalOnly));
}

void AccountTab::showValues() {
    const TAccountService::TShown& v = service_.shown();
    // setText runs the change handlers, which would report the service's own values back to it as
    // typing. The former flag is kept and restored, so a nested call does not end the outer one's
    // protection early.
    const bool was = std::exchange(applying_, true);
    ENimboUsername->setText(v.user);
    ENimboPassword->setText(v.password);
    // The storage switch does not follow a choice while GuiUpdating is set, so showing the stored
    // item does not start one. The former value is put back instead of false, because a caller may
    // be in the middle of its own update.
    const bool guiUpdating = std::exchange(ctx_.State.GuiUpdating, true);
    RGSaveDataIn->setItemIndex(v.storageItem);
    ctx_.State.GuiUpdating = guiUpdating;
    applying_ = was;
}

// Derives visibility from the connection state alone, so it can be repeated at any time. Logged in
// with service storage and 0 tanks, for example, the login and register buttons go, the refresh
// button and log-out picture come, and LNimboNoTanksStoredYet appears.
void AccountTab::PaintConnectionStatus() {
    const TConnectionState& c = ctx_.State.Connection;
    const bool C = c.InternetConnected, L = c.LoggedIn, S = c.UseNimboStorage;
    const int N = c.NimboTankCount;
    for (QWidget* w : std::initializer_list<QWidget*>{ImgDisconnectNimbo, BtnRefreshNimbo, LUnvealMyPassword}) w->setVisible(L);
    for (QWidget* w : std::initializer_list<QWidget*>{BtnNimboLogin, BtnNimboRegister, LForgotNimboPW}) w->setVisible(!L);
    LNimboNotYetRegistered->setVisible(!L && S);
    // This label and its picture are children of the tab, not of PanNimbo, so a lost connection
    // shows in local storage mode too.
    LNimboNoLANConnection->setVisible(!C);
    ImgNimboNoLANConnection->setVisible(!C);
    LNimboNoTanksStoredYet->setVisible(L && N <= 0);
    // Without service storage the whole panel disappears, whatever was set for the controls inside
    // it; their own settings take effect when it returns.
    for (QWidget* w : std::initializer_list<QWidget*>{ImgSaveInNimbo, LNimboPlusSign, PanNimbo}) w->setVisible(S);
    LNimboInfo->setText(UiText(S ? kRowAlsoInNimbo : kRowLocalOnly));
}

// Asks the sync object for the login, so ctx_.Sync must be set before the tab is made. The button
// lies outside PanNimbo and is not touched by PaintConnectionStatus: after a login or a new tank
// count it changes only when addTankButtonPainted is emitted.
void AccountTab::PaintBtnAddTankNimbo() {
    BtnAddTankNimbo->setVisible(ctx_.Sync->NimboLoggedIn() && ctx_.State.Connection.NimboTankCount == 0);
}

// ---- The account edits ---------------------------------------------------------------------

void AccountTab::ENimboUsernameChange() {
    // Cleaning also runs while the service's values are being filled in; only the report below is
    // held back then.
    setTextKeepingCursor(ENimboUsername, TAccountService::CleanUserName(ENimboUsername->text()));
    // Reads the edit again to pass on the cleaned text. When cleaning changed something, the
    // nested handler has already reported the same text, so the service must accept it twice.
    if (!applying_) service_.userEditedUser(ENimboUsername->text());
}

void AccountTab::ENimboPasswordChange() {
    // Only line breaks go; upper case and spaces stay as typed, since the service trims the
    // password when an action needs it.
    setTextKeepingCursor(ENimboPassword, TAccountService::CleanPassword(ENimboPassword->text()));
    if (!applying_) service_.userEditedPassword(ENimboPassword->text());
}

void AccountTab::RGSaveDataInClick() { service_.chooseStorage(RGSaveDataIn->ItemIndex()); }

// Settings tab 1: the account service runs what it shows.
template <>
void PageEntry<AccountTab>(TPageMaking& m) {
    // The making function runs later, on the first show, and holds m by reference, so m has to
    // live until then. The account service must be among the pages already, as the result of get
    // is dereferenced.
    m.Pages.add<AccountTab>(
        {.tabs = {SettingsTab::Nimbo}},
        [&m] { return new AccountTab(m.Ctx, *m.Pages.get<TAccountService>(), m.Ctx.Host.settingsTab(SettingsTab::Nimbo)); },
        [&m](AccountTab&) { m.finishTab(SettingsTab::Nimbo); });
}
