#include "online/ui/AccountTab.h"

#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>

#include "core/AppState.h"
#include "core/Files.h"
#include "core/Texts.h"
#include "core/ui/Artwork.h"
#include "core/ui/Dialogs.h"
#include "core/ui/PageKit.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/TInfoForm.h"
#include "core/ui/TanksTabCalls.h"
#include "core/ui/WebUpdateCalls.h"
#include "core/ui/UiHelpers.h"
#include "core/ui/widgets/Controls.h"
#include "core/ui/widgets/TextStyle.h"
#include "i18n/TextTable.h"
#include "online/Endpoints.h"
#include "online/NimboAccount.h"
#include "online/NimboTanks.h"
#include "storage/AnimalFiles.h"
#include "storage/DocuPicFile.h"
#include "storage/MeasurementFile.h"
#include "storage/SettingsModel.h"

namespace {
constexpr int kStepSettings = 31;
const QString kCrLf = QStringLiteral("\r\n");
constexpr int kRowNoInternet = 880, kRowNoUser = 559, kRowNoPassword = 560, kRowLoginFailed = 717, kRowLoggedIn = 723;
constexpr int kRowExisted = 1893, kRowNoConnection = 616, kRowNotEmail = 715, kRowBadPassword = 561, kRowApiError = 1891;
constexpr int kRowNameTaken = 1892, kRowBadCombination = 716, kRowLoggedOut = 873, kRowLogOutQuestion = 730;
constexpr int kRowResetQuestion = 712, kRowResetDone = 713, kRowResetFailed = 714;
constexpr int kRowRegistered = 731, kRowRecordLogin = 732, kRowSameLogin = 1757, kRowAddNewTank = 905;
constexpr int kRowNoMailProgram = 618, kRowEnterMail = 745, kRowLoginInfoHeader = 728, kRowLoginInfo = 734;
constexpr int kRowLocalOnly = 740, kRowAlsoInNimbo = 741, kRowUserName = 915, kRowLoginButton = 3201;
constexpr int kRowSynchronized = 796, kRowNotSynchronized = 797, kRowConnectionLost = 1928;
constexpr int kRowLoggedInAs = 719, kRowClick = 1754, kRowDownloads = 1399, kRowShiftClick = 1755, kRowPortal = 881;
const char* const kRedStyle = "color: #b00020;";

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
    if (e->text() == text) return;
    const int pos = e->cursorPosition();
    e->setText(text);
    e->setCursorPosition(std::min(pos, static_cast<int>(text.size())));
}
} // namespace

AccountTab::AccountTab(TPageContext& ctx, QWidget* tab, TNimboAccount& account) : QObject(tab), ctx_(ctx), account_(account) {
    setObjectName(QStringLiteral("AccountTab"));
    OpenUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    MailProgramRegistered = [] { return !GetDefaultEmailClient().isEmpty(); };
    build(tab);
    join();
}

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
    RGSaveDataIn->setItems({QString(), QString()});
    RGSaveDataIn->setGeometry(16, 166, 420, 76);
    RGSaveDataIn->setItemIndex(0);
    ImgSaveInNimbo = image(tab, "ImgSaveInNimbo", Artwork::StatusPicture(Artwork::Status::NimboOnline, 32), QRect(448, 186, 32, 32));
    LNimboPlusSign = textLabel(tab, "LNimboPlusSign", QRect(486, 190, 20, 24), false);
    LNimboPlusSign->setText(QStringLiteral("+"));
    SetTextStyle(LNimboPlusSign, u"font-size: 18px; font-weight: bold;");
    BtnNimboDisclaimer = named(new QPushButton(tab), "BtnNimboDisclaimer");
    BtnNimboDisclaimer->setGeometry(512, 186, 210, 30);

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
    LUnvealMyPassword = linkLabel(p, "LUnvealMyPassword", QRect(116, 104, 200, 20));
    LDelete_NimboAcount = linkLabel(p, "LDelete_NimboAcount", QRect(330, 104, 250, 20));
    LDelete_NimboAcount->setHoverColors(QColor(0, 102, 204), QColor(255, 255, 255), QColor(0, 120, 215));
    LNimboNotYetRegistered = textLabel(p, "LNimboNotYetRegistered", QRect(116, 132, 480, 20), false);
    SetTextStyle(LNimboNotYetRegistered, QString::fromLatin1(kRedStyle));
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
    for (QWidget* w : std::initializer_list<QWidget*>{ImgDisconnectNimbo, LUnvealMyPassword, BtnRefreshNimbo, LNimboNoTanksStoredYet,
                                                      ImgNimboNoLANConnection, LNimboNoLANConnection, PanNimbo, ImgSaveInNimbo,
                                                      LNimboPlusSign})
        w->hide();
    retranslate();
}

void AccountTab::join() {
    connect(&account_, &TNimboAccount::connectionChanged, this, &AccountTab::PaintConnectionStatus);
    connect(&account_, &TNimboAccount::accountUserChanged, this, [this] {
        const bool was = std::exchange(applying_, true);
        ENimboUsername->setText(ctx_.Settings.ENimboUsername);
        applying_ = was;
    });
    connect(&TNimboStatus::Instance(), &TNimboStatus::statusChanged, this,
            [this] { LNimboStatusTextSettings->setText(TNimboStatus::Instance().Text()); });
    connect(&ctx_.Events, &TPageEvents::languageChanged, this, [this] {
        retranslate();
        PaintConnectionStatus();
    });
    connect(LLaearnMoreNimbo, &TLinkLabel::clicked, this, &AccountTab::BtnInfoNimboLogingClick);
    connect(BtnInfoNimboLoging, &TImage::clicked, this, &AccountTab::BtnInfoNimboLogingClick);
    connect(RGSaveDataIn, &TRadioGroup::Click, this, &AccountTab::RGSaveDataInClick);
    connect(BtnNimboDisclaimer, &QPushButton::clicked, this, &AccountTab::BtnNimboDisclaimerClick);
    connect(ENimboUsername, &QLineEdit::textChanged, this, &AccountTab::ENimboUsernameChange);
    connect(ENimboPassword, &QLineEdit::textChanged, this, &AccountTab::ENimboPasswordChange);
    connect(ENimboPassword, &QLineEdit::returnPressed, this, &AccountTab::BtnNimboLoginClick);
    connect(ImgDisconnectNimbo, &TImage::clicked, this, &AccountTab::ImgDisconnectNimboClick);
    // The password shows as plain text only while the pointer is on the eye.
    connect(ImgNimboPW_ShowHide, &TImage::mouseEntered, this, [this] { ENimboPassword->setEchoMode(QLineEdit::Normal); });
    connect(ImgNimboPW_ShowHide, &TImage::mouseLeft, this, [this] { ENimboPassword->setEchoMode(QLineEdit::Password); });
    connect(BtnNimboLogin, &QPushButton::clicked, this, &AccountTab::BtnNimboLoginClick);
    connect(BtnNimboRegister, &QPushButton::clicked, this, &AccountTab::BtnNimboRegisterClick);
    connect(LForgotNimboPW, &TLinkLabel::clicked, this, &AccountTab::LForgotNimboPWClick);
    // The label beside the logged-in account asks for the reset mail, as the update tab's does.
    connect(LUnvealMyPassword, &TLinkLabel::clicked, this,
            [this] { ctx_.Host.webUpdate().LUnvealMyPasswordClick(ENimboUsername->text()); });
    connect(LDelete_NimboAcount, &TLinkLabel::clicked, this, &AccountTab::LDelete_NimboAcountClick);
    connect(BtnRefreshNimbo, &QPushButton::clicked, this, &AccountTab::BtnRefreshNimboClick);
    connect(BtnAddTankNimbo, &QPushButton::clicked, this, [this] { ctx_.Host.tanksTab().ImgTankAddClick(); });
    // What the settings loader reruns by name.
    ctx_.Handlers.setHandler(QStringLiteral("PaintBtnAddTankNimbo"), [this] { PaintBtnAddTankNimbo(); });
    // The hint of the service icons names the user of the current login.
    ctx_.Handlers.setText(QStringLiteral("NimboUserName"), [this] { return ctx_.State.Connection.Login.UserName; });

    account_.Message = [](const QString& text, bool warning) { MessageDlg(text, warning ? mtWarning : mtInformation, mbOK); };
    // The settings file's values onto the tab; the password stays in the secret store until a
    // login needs it.
    ctx_.Steps.ApplySettings.add(kStepSettings, [this](const TSettingsModel& m) {
        const bool was = std::exchange(applying_, true);
        ENimboUsername->setText(m.ENimboUsername);
        ENimboPassword->setText(m.ENimboPassword.known ? m.ENimboPassword.value : QString());
        const bool guiUpdating = std::exchange(ctx_.State.GuiUpdating, true);
        RGSaveDataIn->setItemIndex(m.RGSaveDataIn == 1 ? 1 : 0);
        ctx_.State.GuiUpdating = guiUpdating;
        ctx_.State.Connection.UseNimboStorage = RGSaveDataIn->ItemIndex() == 1;
        applying_ = was;
        PaintConnectionStatus();
    });
}

void AccountTab::retranslate() {
    LUserNimbo->setText(UiText(kRowUserName));
    BtnNimboLogin->setText(UiText(kRowLoginButton));
    LNimboInfo->setText(UiText(ctx_.State.Connection.UseNimboStorage ? kRowAlsoInNimbo : kRowLocalOnly));
}

void AccountTab::SetConnectionPictures(const TConnectionPictures& pictures) {
    pictures_ = pictures;
    if (pictures_.ImgNoInternetConnection)
        connect(pictures_.ImgNoInternetConnection, &TImage::clicked, this, &AccountTab::ImgNoInternetConnectionClick);
    if (pictures_.LAsk2ActivateNimbo) connect(pictures_.LAsk2ActivateNimbo, &TLinkLabel::clicked, this, &AccountTab::LAsk2ActivateNimboClick);
    if (pictures_.ImgNimbo) connect(pictures_.ImgNimbo, &TImage::clicked, this, &AccountTab::LAsk2ActivateNimboClick);
    if (pictures_.LNimboStatusText)
        connect(&TNimboStatus::Instance(), &TNimboStatus::statusChanged, pictures_.LNimboStatusText,
                [l = pictures_.LNimboStatusText] { l->setText(TNimboStatus::Instance().Text()); });
    PaintConnectionStatus();
}

void AccountTab::PaintConnectionStatus() {
    const TConnectionState& c = ctx_.State.Connection;
    const bool C = c.InternetConnected, L = c.LoggedIn, S = c.UseNimboStorage, A = c.ServiceAnswers, P = c.ServerCheckPassed;
    const int N = c.NimboTankCount;
    const auto show = [](QWidget* w, bool visible) {
        if (w) w->setVisible(visible);
    };
    const TConnectionPictures& m = pictures_;
    show(m.ImgNoInternetConnection, !C);
    show(m.ImgNoNimboConnection, !L && S && C);
    show(m.LAsk2ActivateNimbo, !L && A);
    show(m.ImgNimbo, !L && A);
    show(m.ImgNimboIconMainscreen, L);
    show(m.LNimboStatusText, L);
    show(m.ImgNoDownloadConnection, !P && C);
    for (QWidget* w : std::initializer_list<QWidget*>{ImgDisconnectNimbo, BtnRefreshNimbo, LUnvealMyPassword}) show(w, L);
    for (QWidget* w : std::initializer_list<QWidget*>{BtnNimboLogin, BtnNimboRegister, LForgotNimboPW}) show(w, !L);
    show(LNimboNotYetRegistered, !L && S);
    show(LNimboNoLANConnection, !C);
    show(ImgNimboNoLANConnection, !C);
    show(LNimboNoTanksStoredYet, L && N <= 0);
    for (QWidget* w : std::initializer_list<QWidget*>{ImgSaveInNimbo, LNimboPlusSign, PanNimbo}) show(w, S);
    LNimboInfo->setText(UiText(S ? kRowAlsoInNimbo : kRowLocalOnly));
    const QString hint = QStringLiteral("Nimbo | ") + UiText(kRowLoggedInAs) + c.Login.UserName + kCrLf + QStringLiteral("- ") +
                         UiText(kRowClick) + UiText(kRowDownloads) + kCrLf + QStringLiteral("- ") + UiText(kRowShiftClick) + UiText(kRowPortal);
    if (m.ImgNimboIconMainscreen) SetHint(m.ImgNimboIconMainscreen, hint);
    PaintBtnAddTankNimbo();
}

void AccountTab::PaintBtnAddTankNimbo() {
    BtnAddTankNimbo->setVisible(ctx_.Sync->NimboLoggedIn() && ctx_.State.Connection.NimboTankCount == 0);
}

// ---- Helpers -------------------------------------------------------------------------------

TInfoForm& AccountTab::infoForm() {
    if (!info_) info_ = new TInfoForm(ctx_.Host.window());
    return *info_;
}

void AccountTab::warn(const QString& text) { MessageDlg(text, mtWarning, mbOK); }
void AccountTab::inform(const QString& text) { MessageDlg(text, mtInformation, mbOK); }

void AccountTab::trimEdits() {
    for (QLineEdit* e : {ENimboUsername, ENimboPassword}) {
        const QString t = e->text().trimmed();
        if (t != e->text()) e->setText(t);
    }
}

bool AccountTab::hasPassword() const {
    const TProtectedValue& p = ctx_.Settings.ENimboPassword;
    return !ENimboPassword->text().trimmed().isEmpty() || (!p.known && !p.handle.isEmpty());
}

void AccountTab::showLoggedInTank(bool loadWhenNotFound) {
    const AppState& s = ctx_.State;
    int found = -1;
    for (int i = 0; i < s.TankCount; ++i)
        if (s.TankList[static_cast<size_t>(i)].TankID == s.LastTankID) found = i;
    if (found < 0 && loadWhenNotFound) account_.LoadAndMergeAllNimboData();
    ITanksTab& tanks = ctx_.Host.tanksTab();
    tanks.paintAddTankButtons(true);
    tanks.changeToTank(found >= 0 ? found : (s.TankCount > 0 ? 0 : -1));
}

// ---- The account edits ---------------------------------------------------------------------

void AccountTab::ENimboUsernameChange() {
    // A pasted "mailto:" link and line breaks go; the identifier is lower case.
    static const QRegularExpression mailto(QStringLiteral("mailto:"), QRegularExpression::CaseInsensitiveOption);
    QString t = ENimboUsername->text();
    t.remove(mailto);
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    setTextKeepingCursor(ENimboUsername, t.toLower());
    if (!applying_) ctx_.Settings.ENimboUsername = ENimboUsername->text().trimmed();
}

void AccountTab::ENimboPasswordChange() {
    QString t = ENimboPassword->text();
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    setTextKeepingCursor(ENimboPassword, t);
    if (applying_) return;
    TSettingsModel& m = ctx_.Settings;
    if (m.StorePassword) {
        m.StorePassword(m.ENimboPassword, ENimboPassword->text());
    } else {
        m.ENimboPassword.value = ENimboPassword->text().trimmed();
        m.ENimboPassword.known = m.ENimboPassword.dirty = true;
    }
}

// ---- Login and registration ----------------------------------------------------------------

void AccountTab::BtnNimboLoginClick() {
    TConnectionState& c = ctx_.State.Connection;
    if (!c.ServiceAnswers) return warn(UiText(kRowNoInternet));
    if (ENimboUsername->text().trimmed().isEmpty()) return warn(UiText(kRowNoUser));
    if (!hasPassword()) return warn(UiText(kRowNoPassword));
    // Logged in by an explicit login already; a silent login (or the one that found an existing
    // account) still goes on to the explicit one with its tank merge.
    if (c.LoggedIn && c.NimboLoginDone) return;
    account_.Transport.NimboLastError.clear();
    trimEdits();
    int r;
    {
        BusyCursor busy;
        // The wizard's first start writes no settings file before its end.
        const auto save = std::exchange(account_.SaveIniFile, ctx_.State.IsFirstStart ? nullptr : account_.SaveIniFile);
        r = account_.ExplicitLogin();
        account_.SaveIniFile = save;
    }
    if (r != NimboLogin::LoggedIn && r != NimboLogin::AlreadyLoggedIn) {
        warn(UiText(kRowLoginFailed) + kCrLf + account_.Transport.NimboLastError);
        PaintConnectionStatus();
        return;
    }
    showLoggedInTank(false);
    PaintConnectionStatus();
    TNimboStatus::Instance().PaintNimboStatus({}, {});
}

void AccountTab::BtnNimboRegisterClick() {
    trimEdits();
    int r;
    {
        BusyCursor busy;
        r = account_.RegisterNewCloudAcount(ENimboUsername->text(), ENimboPassword->text(), true);
    }
    switch (r) {
    case 0:
        ShowRegistrationConfirmation(ENimboUsername->text());
        BtnNimboLoginClick();
        break;
    case 1:
        inform(UiText(kRowExisted));
        BtnNimboLoginClick();
        break;
    case -1: warn(UiText(kRowNoConnection)); break;
    case -2:
        ENimboUsername->setFocus();
        warn(UiText(kRowNotEmail));
        break;
    case -3:
        ENimboPassword->setFocus();
        warn(UiText(kRowBadPassword));
        break;
    case -4: warn(UiText(kRowApiError)); break;
    case -5:
        ENimboUsername->setFocus();
        warn(UiText(kRowNameTaken));
        break;
    case -6:
        ENimboPassword->setFocus();
        warn(UiText(kRowBadCombination));
        break;
    default: break;
    }
}

void AccountTab::ShowRegistrationConfirmation(const QString& id) {
    infoForm().ShowInfo(QStringLiteral("Nimbo (OrloCalculator-Cloud)"), UiText(kRowRegistered),
                        UiText(kRowRecordLogin) + kCrLf + kCrLf + QStringLiteral("Nimbo-ID: ") + id + kCrLf + kCrLf + UiText(kRowSameLogin),
                        false, true);
}

// ---- Storage mode and log-out --------------------------------------------------------------

void AccountTab::RGSaveDataInClick() {
    AppState& s = ctx_.State;
    if (s.GuiUpdating) return;
    const int item = RGSaveDataIn->ItemIndex();
    s.Connection.UseNimboStorage = item == 1;
    ctx_.Settings.RGSaveDataIn = item == 1 ? 1 : 0;
    PaintConnectionStatus();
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
    if (r == TNimboAccount::kNoLoginTried) {
        // Too short an identifier or no password: nothing is sent.
    } else if (r < 0) {
        warn(UiText(kRowLoginFailed) + kCrLf + account_.Transport.NimboLastError);
    } else {
        inform(UiText(kRowLoggedIn));
        showLoggedInTank(true);
    }
    PaintConnectionStatus();
}

void AccountTab::ImgDisconnectNimboClick() {
    const QString question = QStringLiteral("Username: [") + ENimboUsername->text() + QStringLiteral("]") + kCrLf + UiText(kRowLogOutQuestion);
    if (MessageDlg(question, mtConfirmation, mbYes | mbNo, QStringLiteral("Nimbo")) != mrYes) return;
    for (QLineEdit* e : {ENimboUsername, ENimboPassword}) {
        e->clear();
        e->setEnabled(true);
    }
    AppState& s = ctx_.State;
    const bool was = std::exchange(s.GuiUpdating, true);
    RGSaveDataIn->setItemIndex(0);
    s.GuiUpdating = was;
    account_.LogOut();
    PaintConnectionStatus();
}

// ---- Mail, pages and information -----------------------------------------------------------

void AccountTab::LDelete_NimboAcountClick() {
    trimEdits();
    const QString id = ENimboUsername->text();
    if (!CheckIfEMailAdress(id)) return;
    if (MailProgramRegistered && MailProgramRegistered()) {
        if (OpenUrl) OpenUrl(TNimboAccount::AccountDeletionUrl(id));
        return;
    }
    infoForm().ShowInfo(QStringLiteral("Info"), UiText(kRowNoMailProgram), UiText(kRowEnterMail) + id);
}

void AccountTab::LForgotNimboPWClick() { ForgotPassword(ENimboUsername->text()); }

void AccountTab::BtnNimboDisclaimerClick() {
    const EndpointSettings& e = Endpoints();
    QString page;
    switch (Language) {
    case 1: page = e.LegalPageDe; break;
    case 3: page = e.LegalPageSe; break;
    case 4: page = e.LegalPageFr; break;
    case 5: page = e.LegalPageNl; break;
    default: page = e.LegalPageEn; break;
    }
    const QUrl url(page);
    if (url.scheme() == QLatin1String("https") && OpenUrl) OpenUrl(url);
}

void AccountTab::BtnInfoNimboLogingClick() { infoForm().ShowInfo(QStringLiteral("Info"), UiText(kRowLoginInfoHeader), UiText(kRowLoginInfo)); }

void AccountTab::LAsk2ActivateNimboClick() { ctx_.Host.menuCommand(Page::Settings, SettingsTab::Nimbo, false); }

void AccountTab::ImgNoInternetConnectionClick() { CheckConnectionStatus(true, true, true); }

void AccountTab::BtnNWCheck1Click() { inform(account_.NetworkCheck1Text()); }

void AccountTab::BtnNWCheck2Click() {
    QString text;
    {
        BusyCursor busy;
        text = TNimboAccount::NetworkCheck2Text();
    }
    inform(text);
}

void AccountTab::FormCreateNimboCheck() {
    trimEdits();
    AppState& S = ctx_.State;
    TConnectionState& c = S.Connection;
    c.UseNimboStorage = RGSaveDataIn->ItemIndex() == 1;
    if (!c.LoggedIn) CheckConnectionStatus(false, true, true);
    if (!c.LoggedIn) return;
    // The tank of the last run is synchronised and made current; without it, the records of the
    // chooser's tank are loaded.
    ITanksTab& tanks = ctx_.Host.tanksTab();
    const int i = ReturnTankIndex(S, S.LastTankID);
    if (i >= 0 && i < S.TankCount) {
        account_.SynchronizeNimbo();
        tanks.changeToTank(i);
    } else {
        account_.LoadAndMergeAllNimboData();
    }
    tanks.paintAddTankButtons(true);
}

void AccountTab::BtnRefreshNimboClick() {
    bool done;
    {
        BusyCursor busy;
        done = account_.SynchronizeNimbo();
    }
    inform(UiText(done ? kRowSynchronized : kRowNotSynchronized));
}

void AccountTab::ImgNimboIconMainscreenMouseDown(Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::ShiftModifier) {
        const QUrl site(Endpoints().MakerSiteRoot);
        if (site.scheme() == QLatin1String("https") && OpenUrl) OpenUrl(site);
        return;
    }
    AppState& S = ctx_.State;
    const int i = S.SelectedTankIndex;
    if (i < 0 || i >= S.TankCount) return;
    const TDateTime reset = EncodeDateTime(1970, 1, 1, 0, 0, 0, 1);
    S.NimboStamps[static_cast<size_t>(i)] = {reset, reset, reset, reset, reset};
    SyncNimbo_Data();
}

void AccountTab::SyncNimbo_Data() {
    AppState& S = ctx_.State;
    S.NimboDataMerged = false;
    CheckConnectionStatus(false, true, false);
    if (!S.Connection.LoggedIn) {
        MessageDlg(UiText(kRowConnectionLost), mtWarning, mbOK, QStringLiteral("OrloCalculator"));
        return;
    }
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
    if (t) Q_EMIT ctx_.Events.tankDataReloaded(S.CurrentTankIndex);
}

// ---- IAccountCalls -------------------------------------------------------------------------

void AccountTab::CheckConnectionStatus(bool DLcheck, bool NimboCheck, bool SyncTanksIntoNimbo) {
    BusyCursor busy;
    account_.CheckConnectionStatus(DLcheck, NimboCheck, SyncTanksIntoNimbo);
}

void AccountTab::TakeOverAccount(const QString& id, const QString& password) {
    AppState& s = ctx_.State;
    const bool was = std::exchange(s.GuiUpdating, true);
    RGSaveDataIn->setItemIndex(1);
    s.GuiUpdating = was;
    ctx_.Settings.RGSaveDataIn = 1;
    ENimboUsername->setText(id);
    ENimboPassword->setText(password);
    s.Connection.UseNimboStorage = true;
    PaintConnectionStatus();
}

int AccountTab::Login(const QString& id, const QString& password, bool silent) {
    BusyCursor busy;
    return account_.Login2Nimbo(id, password, TNimboAccount::LocaleCode(), account_.VersionText(), silent);
}

bool AccountTab::LoggedInExplicitly() {
    TConnectionState& c = ctx_.State.Connection;
    c.NimboLoginDone = true;
    c.LoggedIn = true;
    c.BasicDataAvailable = account_.AddAllNimboTanks2LocalTanks(false);
    PaintConnectionStatus();
    return c.BasicDataAvailable;
}

void AccountTab::LoadAndMergeAllNimboData() { account_.LoadAndMergeAllNimboData(); }

int AccountTab::RegisterNewCloudAcount(const QString& id, const QString& password) {
    BusyCursor busy;
    return account_.RegisterNewCloudAcount(id, password, true);
}

void AccountTab::ForgotPassword(const QString& id) {
    if (MessageDlg(UiText(kRowResetQuestion), mtConfirmation, mbOK | mbCancel) != mrOk) return;
    int r;
    {
        BusyCursor busy;
        r = account_.ResetNimboPW(id);
    }
    if (r == -2) warn(UiText(kRowResetFailed) + account_.ResetMessage);
    else if (r == -1) warn(UiText(kRowNotEmail));
    else inform(UiText(kRowResetDone));
}

QString AccountTab::LastError() const { return account_.Transport.NimboLastError; }
