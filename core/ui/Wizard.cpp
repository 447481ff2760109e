/*
 * Builds the first-start wizard on four pages of the main window and drives the user through them.
 * The language page leads to the takeover page, where a login or a restored backup ends the setup
 * early, while a new account or none leads on to the units page. There each answer uncovers the
 * next question, and the finish button writes the answers into the first tank record. Work that
 * belongs to other subsystems goes through Hooks, replaceable functions given defaults here, or
 * through the page context's host. The wizard shares AppState with the rest of the program, so its
 * handlers finish by repainting from that state.
 */
#include "core/ui/Wizard.h"

#include <QCheckBox>
#include <QCursor>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <cmath>
#include <tuple>
#include <vector>

#include "core/ui/PageKit.h"
#include "core/Files.h"
#include "core/Texts.h"
#include "core/Units.h"
#include "core/ui/AccountCalls.h"
#include "core/ui/Artwork.h"
#include "core/ui/Dialogs.h"
#include "core/ui/HandlerRegistry.h"
#include "core/ui/TFDisclaimer.h"
#include "core/ui/TanksTabCalls.h"
#include "core/AppState.h"
#include "core/ui/PageContext.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/UiHelpers.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "core/ui/widgets/TextStyle.h"
#include "storage/SettingsLoader.h"

namespace {

// The wizard shows its flags in this order, left to right (Language numbers).
constexpr int kFlagOrder[7] = {2, 1, 3, 4, 5, 6, 7};
// The size of a flag in pixels; the frame around the chosen flag is derived from it, 3 pixels
// larger on each side.
constexpr int kFlagWidth = 32, kFlagHeight = 19;

// Rows of the text table for texts picked while a handler runs. The fixed captions have their rows
// in PaintTexts instead, so a renumbered table has to be followed in both places.
constexpr int kRowServiceUnreachable = 1925;
constexpr int kRowInvalidCredentials = 1894, kRowApiError = 1891, kRowNoInternet = 616, kRowLoginFailed = 717;
constexpr int kRowNoTanksInAccount = 1929, kRowAccountExists = 1896;
constexpr int kRowNotEmail = 715, kRowBadPassword = 561, kRowNameTaken = 1892, kRowBadCombination = 716;
constexpr int kRowSkipAccount = 1890;
constexpr int kRowChooseOption = 1915;
constexpr int kRowUnitsSI = 1905, kRowUnitsUS = 1906;
// Read with a second argument, the unit system counted from 1, which picks the variant of the
// text.
constexpr int kRowVolumeUnit = 138;
constexpr int kRowBackupTitle = 1079, kRowBackupFilter = 1080;


// The text wraps inside r and starts at its top left, so r has to be high enough for the longest
// translation. An empty style leaves the label's look as it is.
QLabel* label(QWidget* parent, const char* name, const QRect& r, const QString& style = {}) {
    auto* l = named(new QLabel(parent), name);
    l->setGeometry(r);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (!style.isEmpty()) SetTextStyle(l, style);
    return l;
}

// The attached label of an edit or a list, to its left.
QLabel* buddyLabel(QWidget* parent, QWidget* control, const QRect& r) {
    // The name is the control's name plus "Label". PaintTexts, PaintStartUp4GUI and the
    // registration handler find the label by that name, since no member keeps it; the control must
    // therefore have its name before this call.
    auto* l = new QLabel(parent);
    l->setObjectName(control->objectName() + QStringLiteral("Label"));
    l->setGeometry(r);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setBuddy(control);
    return l;
}

// Style sheets shared by the labels of several pages: headers, side notes and error messages.
const QString kHeaderStyle = QStringLiteral("font-size: 20px; font-weight: bold; color: #1c4e80;");
const QString kNoteStyle = QStringLiteral("color: #50606e;");
const QString kErrorStyle = QStringLiteral("color: #b00020;");

// Small pictures of the pages.
enum class Mark { Tick, Warning, Eye };
// Draws the mark in code at twice the logical size, so it stays sharp on high-density screens. A
// size of 18 gives a pixmap of 36 by 36 pixels that is still laid out as 18 by 18.
QPixmap markPicture(Mark kind, int size) {
    const qreal dpr = 2;
    QPixmap p(QSize(size, size) * dpr);
    // Set before the painter starts, so that the coordinates below are logical ones from 0 to size
    // and not device pixels.
    p.setDevicePixelRatio(dpr);
    // A new QPixmap has undefined content; without this the corners around the round marks would
    // show it.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // One unit of margin keeps the smoothed edge of the circle inside the pixmap.
    const QRectF box(1, 1, size - 2, size - 2);
    switch (kind) {
    case Mark::Tick: {
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(46, 160, 67));
        g.drawEllipse(box);
        // The points are fractions of the size, so the tick scales with it: at 28 it starts near
        // (7.6, 14.6).
        QPainterPath tick;
        tick.moveTo(size * 0.27, size * 0.52);
        tick.lineTo(size * 0.44, size * 0.69);
        tick.lineTo(size * 0.74, size * 0.33);
        g.setPen(QPen(Qt::white, size * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        g.setBrush(Qt::NoBrush);
        g.drawPath(tick);
        break;
    }
    case Mark::Warning: {
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(200, 30, 45));
        g.drawEllipse(box);
        g.setPen(QPen(Qt::white, size * 0.13, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(size / 2.0, size * 0.25), QPointF(size / 2.0, size * 0.56));
        // A point drawn with a wide round-capped pen comes out as a filled dot, the lower part of
        // the exclamation mark.
        g.drawPoint(QPointF(size / 2.0, size * 0.75));
        break;
    }
    case Mark::Eye: {
        QPainterPath lid;
        // Two curves, one above and one below, meet at the left and right corners and form the
        // outline of the eye; the pupil is drawn over it afterwards.
        lid.moveTo(size * 0.06, size * 0.5);
        lid.quadTo(size * 0.5, size * 0.08, size * 0.94, size * 0.5);
        lid.quadTo(size * 0.5, size * 0.92, size * 0.06, size * 0.5);
        g.setPen(QPen(QColor(60, 80, 100), size * 0.08));
        g.setBrush(Qt::white);
        g.drawPath(lid);
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(28, 78, 128));
        g.drawEllipse(QPointF(size / 2.0, size / 2.0), size * 0.17, size * 0.17);
        break;
    }
    }
    return p;
}

// A template, so that it takes whatever picture type TImage::setPicture accepts.
template <typename Picture>
TImage* picture(QWidget* parent, const char* name, const Picture& pixmap, const QRect& r) {
    auto* img = named(new TImage(parent), name);
    img->setPicture(pixmap);
    img->setGeometry(r);
    return img;
}

QPushButton* button(QWidget* parent, const char* name, const QRect& r) {
    auto* b = named(new QPushButton(parent), name);
    b->setGeometry(r);
    return b;
}

// With password set, the field shows dots from the start; the eye pictures switch that while the
// mouse is on them.
QLineEdit* edit(QWidget* parent, const char* name, const QRect& r, bool password) {
    auto* e = named(new QLineEdit(parent), name);
    e->setGeometry(r);
    if (password) e->setEchoMode(QLineEdit::Password);
    return e;
}

// The style sheet set here also reaches the controls inside the group, which is why it has to put
// back their weight and colour.
QGroupBox* group(QWidget* parent, const char* name, const QRect& r) {
    auto* g = named(new QGroupBox(parent), name);
    g->setGeometry(r);
    // The controls inside keep the normal weight and black text; one that cannot be used shows
    // its text in grey, as everywhere else.
    g->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; color: #1c4e80; }"
                                    "QGroupBox QLabel, QGroupBox QPushButton, QGroupBox QLineEdit, QGroupBox QComboBox,"
                                    "QGroupBox QAbstractSpinBox { font-weight: normal; color: black; }"
                                    "QGroupBox QPushButton:disabled, QGroupBox QLineEdit:disabled, QGroupBox QComboBox:disabled,"
                                    "QGroupBox QAbstractSpinBox:disabled { color: #a0a0a0; }"));
    return g;
}

} // namespace

// The order matters: the pages come first, because the texts and the flag frame need the finished
// controls. The wizard is a child of the main window and is destroyed with it.
TFirstStartWizard::TFirstStartWizard(TPageContext& ctx)
    : QObject(ctx.Host.window()), ctx_(ctx) {
    setObjectName(QStringLiteral("FirstStartWizard"));
    buildLanguagePage(ctx.Host.page(Page::WizardLanguage));
    buildTakeOverPage(ctx.Host.page(Page::WizardTakeOver));
    buildUnitsPage(ctx.Host.page(Page::WizardUnits));
    buildEndPage(ctx.Host.page(Page::WizardEnd));

    // The routes into the other subsystems, until they are wired.
    Hooks.SetInputFormats = [this](int, int alkalinityItem) {
        // The list counts from 0 and the state from 1, so item 2 becomes 3. An item outside 0 to 2
        // leaves the unit unchanged, and this default ignores the salinity form.
        if (alkalinityItem >= 0 && alkalinityItem <= 2) ctx_.State.Units.Alkalinity = alkalinityItem + 1;
    };
    // Until another function is set, the first tank gets the default values of the structure.
    Hooks.PageValues = [] { return TFirstTankPageValues{}; };
    // This default refuses the tank, so BtnStartUp04Click then ends with no current tank.
    Hooks.AddFirstTank = [](const TFirstTankRequest&) { return false; };
    // When logged in (after a registration) the first tank goes up; the settings file is written.
    Hooks.SaveIniAndSychronize_tanks_2Nimbo = [this] { ctx_.Host.tanksTab().SaveIniAndSychronize_tanks_2Nimbo(true); };
    Hooks.ChooseBackupFile = [this] {
        // Returns an empty name when the user cancels, which BtnStartup02_LoadBackupClick takes as
        // nothing to do.
        return QFileDialog::getOpenFileName(ctx_.Host.window(), UiText(kRowBackupTitle),
                                            DesktopOrHomeFolder(),
                                            FileDialogFilter(UiText(kRowBackupFilter)));
    };
    // False means that nothing was restored, and the takeover page then stays as it is.
    Hooks.LoadBackupAtStartup = [](const QString&) { return false; };
    // The buttons call the hook and the hook calls the method, so either action can be replaced
    // without touching the connections.
    Hooks.BtnLoginNimbo_Startup02Click = [this] { BtnLoginNimbo_Startup02Click(); };
    Hooks.BtnRegisterNimbo_Startup02Click = [this] { BtnRegisterNimbo_Startup02Click(); };
    // Passes the address as typed, spaces included; the button is enabled only while the trimmed
    // text is an e-mail address.
    Hooks.BtnStartup02ForgotPWClick = [this] { ctx_.Host.account().ForgotPassword(EStart02_LoginEMail->text()); };

    // The settings loader runs the terms box's handler at a first start, once the wizard shows.
    ctx_.Loader.FirstStart.add(FirstStartSteps::Disclaimer, [this] { CBDisclamerOKClick(); });

    // Fills in the captions, which the build methods left empty apart from the program's name.
    PaintTexts();
    // Comes last, since it reads the position of the finished flag pictures.
    PlaceFrameFlags();
}

// ---- Building the pages ------------------------------------------------------------------------

void TFirstStartWizard::buildLanguagePage(QWidget* page) {
    FrameFlags = named(new QFrame(page), "FrameFlags");
    FrameFlags->setStyleSheet(QStringLiteral("#FrameFlags { border: 2px solid #1c4e80; border-radius: 3px; background: transparent; }"));
    // The frame lies above the flags, so it has to let the mouse through, or the chosen flag could
    // not be clicked.
    FrameFlags->setAttribute(Qt::WA_TransparentForMouseEvents);
    FrameFlags->setGeometry(0, 24 - 3, kFlagWidth + 6, kFlagHeight + 6);
    for (int pos = 0; pos < 7; ++pos) {
        // The position decides where the flag stands, the language number decides its name, its
        // picture and what a click selects. The first place, for example, belongs to language 2.
        const int language = kFlagOrder[pos];
        auto* flag = new TImage(page);
        flag->setObjectName(QStringLiteral("ImgFlag%1").arg(language));
        flag->setPicture(Artwork::Flag(language, kFlagWidth, kFlagHeight));
        // The flags stand 48 pixels apart, leaving a gap of 16 between them; the first begins at
        // 372 and the seventh at 660.
        flag->setGeometry(372 + pos * 48, 24, kFlagWidth, kFlagHeight);
        flag->setCursor(Qt::PointingHandCursor);
        // The wizard binds its flags itself: the window's flag binding leaves them alone.
        flag->setProperty("LanguageFlagBound", true);
        // The language is captured by value, because the loop variable is gone when the click
        // comes.
        connect(flag, &TImage::clicked, this, [this, language] { ImgFlagClick(language); });
        // Stored by language number and not by position, as PlaceFrameFlags looks it up: language
        // 2 goes to index 1 although it stands first.
        ImgFlag[language - 1] = flag;
    }
    // The flags were created after the frame and would otherwise be drawn over it.
    FrameFlags->raise();

    picture(page, "ImgStartup01Logo", Artwork::LargeLogo(), QRect(40, 96, Artwork::kLargeLogoSize, Artwork::kLargeLogoSize));
    LWelcomeTxt = label(page, "LWelcomeTxt", QRect(196, 100, 500, 32), QStringLiteral("font-size: 24px; color: #1c4e80;"));
    Label112 = label(page, "Label112", QRect(196, 134, 500, 48), QStringLiteral("font-size: 36px; font-weight: bold; color: #1c4e80;"));
    Label112->setText(kAppCaption);
    LStartup01Info = label(page, "LStartup01Info", QRect(196, 200, 520, 60), QStringLiteral("font-size: 14px;"));

    CBDisclamerOK = named(new QCheckBox(page), "CBDisclamerOK");
    CBDisclamerOK->setGeometry(196, 300, 520, 26);
    // Ticked before the signal is connected, so no handler runs while the button it enables does
    // not exist yet.
    CBDisclamerOK->setChecked(true);
    connect(CBDisclamerOK, &QCheckBox::toggled, this, &TFirstStartWizard::CBDisclamerOKClick);
    BtnShowDisclaimer = button(page, "BtnShowDisclaimer", QRect(196, 336, 240, 30));
    connect(BtnShowDisclaimer, &QPushButton::clicked, this, &TFirstStartWizard::BtnShowDisclaimerClick);
    BtnStartUp01 = button(page, "BtnStartUp01", QRect(566, 486, 150, 36));
    BtnStartUp01->setDefault(true);
    connect(BtnStartUp01, &QPushButton::clicked, this, &TFirstStartWizard::BtnStartUp01Click);
    // Brings the button in line with the box once by hand, now that both exist.
    CBDisclamerOKClick();
}

void TFirstStartWizard::buildTakeOverPage(QWidget* page) {
    LStartup2_Header = label(page, "LStartup2_Header", QRect(30, 18, 680, 30), kHeaderStyle);
    LStartup02_Text00 = label(page, "LStartup02_Text00", QRect(30, 54, 680, 40), QStringLiteral("font-size: 14px;"));
    LStartup02_Text00Hint = label(page, "LStartup02_Text00Hint", QRect(30, 98, 680, 20), kNoteStyle);

    RGStartup02_KorviID = named(new TRadioGroup(page), "RGStartup02_KorviID");
    // Three empty captions fix the number of choices; PaintTexts fills them. Their order is the
    // one RGStartup02_KorviIDClick tests: login, backup, new account.
    RGStartup02_KorviID->setItems({QString(), QString(), QString()});
    RGStartup02_KorviID->setGeometry(30, 124, 680, 96);
    connect(RGStartup02_KorviID, &TRadioGroup::Click, this, &TFirstStartWizard::RGStartup02_KorviIDClick);

    // The three groups share this place, and at most one is shown at a time, depending on the
    // choice above.
    const QRect place(30, 228, 680, 316);
    const QPixmap warning = markPicture(Mark::Warning, 18);
    const QPixmap eye = markPicture(Mark::Eye, 22);

    // The takeover from the sync service.
    GBStartup02_LoginNimbo = group(page, "GBStartup02_LoginNimbo", place);
    QWidget* g = GBStartup02_LoginNimbo;
    // The fields as wide as their placeholders in every language.
    EStart02_LoginEMail = edit(g, "EStart02_LoginEMail", QRect(120, 30, 300, 26), false);
    buddyLabel(g, EStart02_LoginEMail, QRect(12, 30, 104, 26));
    EStart02_LoginPW = edit(g, "EStart02_LoginPW", QRect(120, 64, 300, 26), true);
    buddyLabel(g, EStart02_LoginPW, QRect(12, 64, 104, 26));
    ImgStartup02_LoginPW = picture(g, "ImgStartup02_LoginPW", eye, QRect(426, 66, 22, 22));
    ImgStartup02_MustBeEmail = picture(g, "ImgStartup02_MustBeEmail", warning, QRect(120, 98, 18, 18));
    LStartup02_MustBeEmail = label(g, "LStartup02_MustBeEmail", QRect(144, 97, 250, 20), kErrorStyle);
    BtnLoginNimbo_Startup02 = button(g, "BtnLoginNimbo_Startup02", QRect(120, 126, 300, 32));
    BtnLoginNimbo_Startup02->setEnabled(false);
    BtnStartup02ForgotPW = button(g, "BtnStartup02ForgotPW", QRect(120, 166, 300, 28));
    BtnStartup02ForgotPW->setEnabled(false); // until the name is an e-mail address
    ImgStartup02_LoginError = picture(g, "ImgStartup02_LoginError", warning, QRect(12, 210, 18, 18));
    LStartup02_LoginError = label(g, "LStartup02_LoginError", QRect(36, 209, 350, 60), kErrorStyle);
    // Warnings and errors start hidden; the handlers show them when the input or an answer calls
    // for it.
    for (QWidget* w : std::initializer_list<QWidget*>{ImgStartup02_MustBeEmail, LStartup02_MustBeEmail, ImgStartup02_LoginError,
                                                      LStartup02_LoginError})
        w->hide();
    // Both fields report to one handler, since the login button depends on the address and the
    // password together.
    connect(EStart02_LoginEMail, &QLineEdit::textChanged, this, &TFirstStartWizard::EStart02_LoginEMailChange);
    connect(EStart02_LoginPW, &QLineEdit::textChanged, this, &TFirstStartWizard::EStart02_LoginEMailChange);
    // The lambdas look up the hook when the event happens. Binding the hook itself here would
    // fail, because the constructor sets the defaults only after the pages are built.
    connect(EStart02_LoginPW, &QLineEdit::returnPressed, this, [this] { Hooks.BtnLoginNimbo_Startup02Click(); });
    connect(BtnLoginNimbo_Startup02, &QPushButton::clicked, this, [this] { Hooks.BtnLoginNimbo_Startup02Click(); });
    connect(BtnStartup02ForgotPW, &QPushButton::clicked, this, [this] { Hooks.BtnStartup02ForgotPWClick(); });

    // The takeover from a backup.
    GBStartup02_LoadWinVerBackup = group(page, "GBStartup02_LoadWinVerBackup", place);
    // From here on g stands for the backup group, and further down for the registration group;
    // controls have to be created after the switch to land in the right one.
    g = GBStartup02_LoadWinVerBackup;
    LStartup02_LoadBackupInfo = label(g, "LStartup02_LoadBackupInfo", QRect(12, 30, 656, 90));
    BtnStartup02_LoadBackup = button(g, "BtnStartup02_LoadBackup", QRect(12, 130, 240, 32));
    connect(BtnStartup02_LoadBackup, &QPushButton::clicked, this, &TFirstStartWizard::BtnStartup02_LoadBackupClick);

    // A new account, or none.
    GBStartup02_Register = group(page, "GBStartup02_Register", place);
    g = GBStartup02_Register;
    LStartup02_RegisterText01 = label(g, "LStartup02_RegisterText01", QRect(12, 24, 656, 56));
    GBSTartup02_RegisterData = group(g, "GBSTartup02_RegisterData", QRect(8, 84, 464, 172));
    QWidget* d = GBSTartup02_RegisterData;
    EStartUp02_RegisterEMail = edit(d, "EStartUp02_RegisterEMail", QRect(142, 26, 290, 26), false);
    buddyLabel(d, EStartUp02_RegisterEMail, QRect(8, 26, 132, 26));
    EStartUp02_RegisterPW = edit(d, "EStartUp02_RegisterPW", QRect(142, 58, 290, 26), true);
    buddyLabel(d, EStartUp02_RegisterPW, QRect(8, 58, 132, 26));
    ImgStartup02_RegisterPW1 = picture(d, "ImgStartup02_RegisterPW1", eye, QRect(438, 60, 22, 22));
    EStartUp02_RegisterPW2 = edit(d, "EStartUp02_RegisterPW2", QRect(142, 90, 290, 26), true);
    buddyLabel(d, EStartUp02_RegisterPW2, QRect(8, 90, 132, 26));
    ImgStartup02_RegisterPW2 = picture(d, "ImgStartup02_RegisterPW2", eye, QRect(438, 92, 22, 22));
    ImgStartup02_PWDifferent = picture(d, "ImgStartup02_PWDifferent", warning, QRect(8, 124, 18, 18));
    LStartup02_PWDifferent = label(d, "LStartup02_PWDifferent", QRect(32, 123, 400, 20), kErrorStyle);
    ImgStartup02_MustBeEmailReg = picture(d, "ImgStartup02_MustBeEmailReg", warning, QRect(8, 146, 18, 18));
    LStartup02_MustBeEmailReg = label(d, "LStartup02_MustBeEmailReg", QRect(32, 145, 400, 20), kErrorStyle);
    BtnRegisterNimbo_Startup02 = button(g, "BtnRegisterNimbo_Startup02", QRect(484, 110, 186, 32));
    BtnRegisterNimbo_Startup02->setEnabled(false);
    ImgStartup2_ErrorMsg = picture(g, "ImgStartup2_ErrorMsg", warning, QRect(484, 152, 18, 18));
    LStartup2_ErrorMsg = label(g, "LStartup2_ErrorMsg", QRect(508, 151, 162, 110), kErrorStyle);
    BtnSkipNimboRegister = button(g, "BtnSkipNimboRegister", QRect(420, 272, 250, 32));
    // The second password and its label stay hidden until the first has text, see
    // EStartUp02_RegisterEMailChange. The label is looked up by name because only buddyLabel had
    // its pointer.
    for (QWidget* w : std::initializer_list<QWidget*>{EStartUp02_RegisterPW2, d->findChild<QLabel*>(QStringLiteral("EStartUp02_RegisterPW2Label")),
                                                      ImgStartup02_RegisterPW1, ImgStartup02_RegisterPW2, ImgStartup02_PWDifferent,
                                                      LStartup02_PWDifferent, ImgStartup02_MustBeEmailReg, LStartup02_MustBeEmailReg,
                                                      ImgStartup2_ErrorMsg, LStartup2_ErrorMsg})
        w->hide();
    // One handler checks the three fields together, because the register button needs a valid
    // address and two equal passwords.
    for (QLineEdit* e : {EStartUp02_RegisterEMail, EStartUp02_RegisterPW, EStartUp02_RegisterPW2})
        connect(e, &QLineEdit::textChanged, this, &TFirstStartWizard::EStartUp02_RegisterEMailChange);
    connect(BtnRegisterNimbo_Startup02, &QPushButton::clicked, this, [this] { Hooks.BtnRegisterNimbo_Startup02Click(); });
    connect(BtnSkipNimboRegister, &QPushButton::clicked, this, &TFirstStartWizard::BtnSkipNimboRegisterClick);

    // The eye pictures show their password in clear while the mouse is over them.
    const std::pair<TImage*, QLineEdit*> eyes[] = {{ImgStartup02_LoginPW, EStart02_LoginPW},
                                                   {ImgStartup02_RegisterPW1, EStartUp02_RegisterPW},
                                                   {ImgStartup02_RegisterPW2, EStartUp02_RegisterPW2}};
    // The password field is the context object of both connections, so they end with it. The
    // capture pw = pw makes a copy of the structured binding, which C++17 does not let a lambda
    // capture directly.
    for (const auto& [img, pw] : eyes) {
        connect(img, &TImage::mouseEntered, pw, [pw = pw] { pw->setEchoMode(QLineEdit::Normal); });
        connect(img, &TImage::mouseLeft, pw, [pw = pw] { pw->setEchoMode(QLineEdit::Password); });
    }
    LStartup2_ErrorMsg->clear();
    // No group shows before the user has chosen a way; the first click on the radio group brings
    // one up.
    for (QGroupBox* b : {GBStartup02_LoginNimbo, GBStartup02_LoadWinVerBackup, GBStartup02_Register}) b->hide();
}

void TFirstStartWizard::buildUnitsPage(QWidget* page) {
    LStartup4_Header = label(page, "LStartup4_Header", QRect(30, 16, 680, 30), kHeaderStyle);
    LStartup4_Txt00 = label(page, "LStartup4_Txt00", QRect(30, 48, 680, 20), kNoteStyle);
    const QPixmap tick = markPicture(Mark::Tick, 28);

    GBSartup04_1 = group(page, "GBSartup04_1", QRect(30, 78, 680, 196));
    QWidget* g = GBSartup04_1;
    // Makes a list with the given number of empty items, which PaintTexts names later. Index -1
    // means not answered yet: it lets the placeholder show and keeps the following questions
    // hidden.
    auto list = [&](const char* name, int y, int items) {
        auto* c = named(new TComboBox(g), name);
        c->setGeometry(250, y, 330, 28);
        for (int i = 0; i < items; ++i) c->addItem(QString());
        c->setItemIndex(-1);
        buddyLabel(g, c, QRect(14, y, 230, 28));
        return c;
    };
    ComboStartUp4UnitSystem = list("ComboStartUp4UnitSystem", 28, 2);
    LStartup4_Txt01_a = label(g, "LStartup4_Txt01_a", QRect(14, 62, 650, 36), kNoteStyle);
    ComboStartUp4SalinityTool = list("ComboStartUp4SalinityTool", 104, 4);
    ComboStartUp4AlcalinityTool = list("ComboStartUp4AlcalinityTool", 144, 3);
    ImgStartup04Checked1 = picture(g, "ImgStartup04Checked1", tick, QRect(636, 28, 28, 28));
    // The change handlers repaint the whole page, including controls created further down, so the
    // lists must not report a change before this method is done.
    connect(ComboStartUp4UnitSystem, &TComboBox::Change, this, &TFirstStartWizard::ComboStartUp4UnitSystemChange);
    connect(ComboStartUp4SalinityTool, &TComboBox::Change, this, &TFirstStartWizard::ComboStartUp4SalinityToolChange);
    connect(ComboStartUp4AlcalinityTool, &TComboBox::Change, this, &TFirstStartWizard::ComboStartUp4AlcalinityToolChange);

    GBSartup04_2 = group(page, "GBSartup04_2", QRect(30, 284, 680, 192));
    g = GBSartup04_2;
    LStartup4_Txt02_a = label(g, "LStartup4_Txt02_a", QRect(14, 26, 600, 20), kNoteStyle);
    // Whole litres or gallons; a typed value of 0 or less becomes 10 (volume) or 1 (water
    // change), any larger one is taken, also above the 600 the layout was made for.
    auto volume = [&](const char* name, const char* unitName, int y, double start, double becomes) {
        auto* s = named(new TFloatSpinEdit(g, 0, 10), name);
        // Keep these replacement values the same as those in the two change handlers, which apply
        // the same rule.
        s->setDesignRange(1, s->designMaximum());
        s->setBelowBecomes(becomes);
        s->setGeometry(250, y, 110, 28);
        s->setValue(start);
        // Lets eventFilter catch the Enter key in the field and move on to the next one.
        s->installEventFilter(this);
        buddyLabel(g, s, QRect(14, y, 230, 28));
        QLabel* unit = label(g, unitName, QRect(368, y, 80, 28));
        unit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Returns the field and its unit label together; std::tie below puts them into the two
        // members.
        return std::pair{s, unit};
    };
    std::tie(SEStartUp04TankVol, LStartUp04TankVolUnit) = volume("SEStartUp04TankVol", "LStartUp04TankVolUnit", 54, 100, 10);
    std::tie(SEStartUp04WWVol, LStartUp04WWVolUnit) = volume("SEStartUp04WWVol", "LStartUp04WWVolUnit", 88, 10, 1);
    EStartup04_TankName = edit(g, "EStartup04_TankName", QRect(250, 122, 330, 28), false);
    buddyLabel(g, EStartup04_TankName, QRect(14, 122, 230, 28));
    LStartup4_Txt02_b = label(g, "LStartup4_Txt02_b", QRect(250, 154, 400, 20), kNoteStyle);
    LStartup4_Txt02_b->hide();
    ImgStartup04Checked2 = picture(g, "ImgStartup04Checked2", tick, QRect(636, 24, 28, 28));
    connect(SEStartUp04TankVol, &TFloatSpinEdit::Change, this, &TFirstStartWizard::SEStartUp04TankVolChange);
    connect(SEStartUp04WWVol, &TFloatSpinEdit::Change, this, &TFirstStartWizard::SEStartUp04WWVolChange);
    connect(EStartup04_TankName, &QLineEdit::textChanged, this, &TFirstStartWizard::EStartup04_TankNameChange);
    connect(EStartup04_TankName, &QLineEdit::returnPressed, this, [this] {
        // Enter acts as the finish button, but only once that button is offered. isHidden asks for
        // the button's own state, which PaintStartUp4GUI sets, and not whether the page around it
        // is showing.
        if (!BtnStartUp04->isHidden()) BtnStartUp04Click();
    });

    BtnStartUp04 = button(page, "BtnStartUp04", QRect(566, 486, 150, 36));
    connect(BtnStartUp04, &QPushButton::clicked, this, &TFirstStartWizard::BtnStartUp04Click);
    // Hides what has no answer before it yet; needs the controls of both groups.
    PaintStartUp4GUI();
}

void TFirstStartWizard::buildEndPage(QWidget* page) {
    LStartUp5 = label(page, "LStartUp5", QRect(0, 170, Artwork::kBackgroundWidth, 44),
                      QStringLiteral("font-size: 28px; font-weight: bold; color: #1c4e80;"));
    // Replaces the left alignment set by label(); the label is as wide as the background, so the
    // text stands in the middle of the page.
    LStartUp5->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ImgStartUp5 = picture(page, "ImgStartUp5", Artwork::LargeLogo(),
                          QRect((Artwork::kBackgroundWidth - Artwork::kLargeLogoSize) / 2, 236, Artwork::kLargeLogoSize, Artwork::kLargeLogoSize));
}

// ---- Texts ---------------------------------------------------------------------------------

void TFirstStartWizard::PaintTexts() {
    // Finds the label made by buddyLabel by its name, among the direct children of the control's
    // parent only, so a label of the same name deeper down is not taken.
    const auto labelOf = [](QWidget* control) {
        return control->parentWidget()->findChild<QLabel*>(control->objectName() + QStringLiteral("Label"),
                                                           Qt::FindDirectChildrenOnly);
    };
    const auto setLabel = [&](QWidget* control, int row) {
        // A control without such a label is passed over silently.
        if (QLabel* l = labelOf(control)) l->setText(UiText(row));
    };
    // Pairs of a control and its row in the text table. A new control with a fixed caption needs
    // an entry here, or it stays empty. Running the method again replaces the texts in the current
    // language.
    const std::pair<QLabel*, int> labels[] = {
        {LWelcomeTxt, 1873}, {LStartup01Info, 1875}, {LStartup2_Header, 1877}, {LStartup02_Text00, 1878},
        {LStartup02_Text00Hint, 1981}, {LStartup02_MustBeEmail, 1935}, {LStartup02_MustBeEmailReg, 1935},
        {LStartup02_RegisterText01, 1885}, {LStartup02_PWDifferent, 1895}, {LStartup02_LoadBackupInfo, 1900},
        {LStartup4_Header, 1902}, {LStartup4_Txt00, 1903}, {LStartup4_Txt02_a, 1908}, {LStartup4_Txt02_b, 1912},
        {LStartUp5, 1919},
    };
    for (const auto& [l, row] : labels) l->setText(UiText(row));
    const std::pair<QAbstractButton*, int> buttons[] = {
        {CBDisclamerOK, 1874}, {BtnShowDisclaimer, 1876}, {BtnStartUp01, 1400}, {BtnStartup02ForgotPW, 711},
        {BtnRegisterNimbo_Startup02, 1888}, {BtnSkipNimboRegister, 1889}, {BtnStartup02_LoadBackup, 1901},
        {BtnStartUp04, 1400},
    };
    for (const auto& [b, row] : buttons) b->setText(UiText(row));
    BtnLoginNimbo_Startup02->setText(UiText(1883).toUpper());
    const std::pair<QGroupBox*, int> groups[] = {
        {GBStartup02_LoginNimbo, 1882}, {GBStartup02_Register, 1884}, {GBSTartup02_RegisterData, 1886},
        {GBStartup02_LoadWinVerBackup, 1899}, {GBSartup04_1, 1904}, {GBSartup04_2, 1907},
    };
    for (const auto& [g, row] : groups) g->setTitle(UiText(row));
    // The three choices use consecutive rows, 1879 to 1881.
    for (int i = 0; i < 3; ++i) RGStartup02_KorviID->setItemCaption(i, UiText(1879 + i));

    for (QLineEdit* e : {EStart02_LoginEMail, EStartUp02_RegisterEMail}) {
        setLabel(e, 915);
        e->setPlaceholderText(UiText(745));
    }
    for (QLineEdit* e : {EStart02_LoginPW, EStartUp02_RegisterPW, EStartUp02_RegisterPW2}) e->setPlaceholderText(UiText(746));
    setLabel(EStart02_LoginPW, 733);
    setLabel(EStartUp02_RegisterPW, 733);
    setLabel(EStartUp02_RegisterPW2, 1887);

    // The number of rows per list has to match the item count given in buildUnitsPage: 2, 4 and 3.
    // The position in the row list is the index that the handlers read and store, so the order
    // must not be changed for looks.
    const std::pair<TComboBox*, std::vector<int>> lists[] = {
        {ComboStartUp4UnitSystem, {512, 513}}, {ComboStartUp4SalinityTool, {22, 23, 24, 229}},
        {ComboStartUp4AlcalinityTool, {145, 147, 847}}};
    for (const auto& [c, rows] : lists) {
        // Renames the items in place instead of refilling the list, so a choice already made is
        // kept.
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) c->setItemText(i, UiText(rows[static_cast<size_t>(i)]));
        c->setPlaceholderText(UiText(kRowChooseOption));
    }
    setLabel(ComboStartUp4UnitSystem, 1916);
    setLabel(ComboStartUp4SalinityTool, 1913);
    setLabel(ComboStartUp4AlcalinityTool, 1914);
    setLabel(SEStartUp04TankVol, 79);
    setLabel(SEStartUp04WWVol, 1909);
    setLabel(EStartup04_TankName, 1910);
    EStartup04_TankName->setPlaceholderText(UiText(1911));
    // The note on the unit system and the volume units depend on the choice made, so they are
    // painted there and not from the tables above.
    PaintStartUp4GUI();
}

void TFirstStartWizard::PlaceFrameFlags() {
    // A number outside 1 to 7 has no flag; the frame then stays where it was.
    if (Language < 1 || Language > 7) return;
    const TImage* flag = ImgFlag[static_cast<size_t>(Language - 1)];
    // Three pixels up and left centres the larger frame on the flag. Language 1 stands at (420,
    // 24), so the frame goes to (417, 21).
    FrameFlags->move(flag->x() - 3, flag->y() - 3);
}

void TFirstStartWizard::applyLanguage() {
    // The host applies the language to the window; the frame is the part the wizard moves itself.
    ctx_.Host.applyLanguage();
    PlaceFrameFlags();
}

// ---- Page 38 -------------------------------------------------------------------------------

void TFirstStartWizard::ImgFlagClick(int language) {
    if (language < 1 || language > 7) return;
    // The new number has to be set first, since the texts and the frame are redone from it.
    SetCurrentLanguage(language);
    applyLanguage();
}

// Going on requires the ticked box. Also run by the settings loader's first-start step, so it must
// work without a preceding click.
void TFirstStartWizard::CBDisclamerOKClick() { BtnStartUp01->setEnabled(CBDisclamerOK->isChecked()); }

// Creates the dialog at the first call and keeps it; both ways of opening the terms share this one
// instance.
TFDisclaimer& TFirstStartWizard::Disclaimer() {
    if (!disclaimer_) disclaimer_ = new TFDisclaimer(ctx_.Host.window());
    return *disclaimer_;
}

void TFirstStartWizard::BtnShowDisclaimerClick() {
    TFDisclaimer& d = Disclaimer();
    // The main window's border icons with the system menu: a close box and a minimize box.
    d.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                     Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Centres the dialog on the main window, frame included: with the middle at (600, 400), a
    // dialog of 500 by 300 goes to (350, 250).
    const QRect main = ctx_.Host.window()->frameGeometry();
    d.move(main.center() - QPoint(d.width() / 2, d.height() / 2));
    // Called by hand before each showing, and after the window flags are set.
    d.FormShow();
    ShowModal(d);
}

void TFirstStartWizard::ImgShowDisclaimerClick() {
    TFDisclaimer& d = Disclaimer();
    // Sets the flags anew, without the minimize box, because the shared dialog may still have
    // those of the other way of opening it.
    d.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                     Qt::WindowCloseButtonHint);
    d.FormShow();
    ShowModal(d);
}

void TFirstStartWizard::BtnStartUp01Click() {
    // Checks the box again, so that a direct call cannot pass the terms either.
    if (!CBDisclamerOK->isChecked()) return;
    {
        // The inner block ends the busy cursor before the next page is shown.
        BusyCursor busy;
        applyLanguage();
    }
    ctx_.Host.showPage(Page::WizardTakeOver);
}

// ---- Page 39 -------------------------------------------------------------------------------

void TFirstStartWizard::RGStartup02_KorviIDClick() {
    // The index is -1 while nothing is chosen, which hides all three groups.
    const int item = RGStartup02_KorviID->ItemIndex();
    GBStartup02_LoginNimbo->setVisible(item == 0);
    GBStartup02_LoadWinVerBackup->setVisible(item == 1);
    GBStartup02_Register->setVisible(item == 2);
    // The login is the only choice that puts the cursor straight into a field.
    if (item == 0) EStart02_LoginEMail->setFocus();
}

// Runs on each change of either login field. Spaces around the input do not count: a password of
// one letter between two spaces has length 1 and keeps the login button off.
void TFirstStartWizard::EStart02_LoginEMailChange() {
    const QString name = EStart02_LoginEMail->text().trimmed();
    const bool isMail = CheckIfEMailAdress(name);
    // An empty field is no mistake yet, so the warning waits for the first character.
    const bool askForMail = !name.isEmpty() && !isMail;
    LStartup02_MustBeEmail->setVisible(askForMail);
    ImgStartup02_MustBeEmail->setVisible(askForMail);
    BtnLoginNimbo_Startup02->setEnabled(isMail && EStart02_LoginPW->text().trimmed().length() >= 2);
    BtnStartup02ForgotPW->setEnabled(isMail);
    // The message belongs to the previous attempt and goes away as soon as the input changes.
    LStartup02_LoginError->clear();
    LStartup02_LoginError->hide();
    ImgStartup02_LoginError->hide();
}

// Rechecks the registration as a whole on each change. With a valid address, "ab" and an empty
// second field give no warning but keep the button off, "ab" and "ac" show the warning, and "ab"
// twice turns the button on.
void TFirstStartWizard::EStartUp02_RegisterEMailChange() {
    const QString name = EStartUp02_RegisterEMail->text().trimmed();
    const QString pw1 = EStartUp02_RegisterPW->text().trimmed();
    const QString pw2 = EStartUp02_RegisterPW2->text().trimmed();
    const bool isMail = CheckIfEMailAdress(name);
    const bool askForMail = !name.isEmpty() && !isMail;
    // Compares only when both fields have text, so the user is not warned before starting on the
    // repetition.
    const bool differ = !pw1.isEmpty() && !pw2.isEmpty() && pw1 != pw2;
    ImgStartup02_RegisterPW1->setVisible(!pw1.isEmpty());
    ImgStartup02_RegisterPW2->setVisible(!pw2.isEmpty());
    // Only ever shows the second field: once uncovered, it stays even if the first is emptied
    // again, while the eye pictures follow their text.
    if (!pw1.isEmpty()) {
        EStartUp02_RegisterPW2->show();
        if (QLabel* l = GBSTartup02_RegisterData->findChild<QLabel*>(QStringLiteral("EStartUp02_RegisterPW2Label"))) l->show();
    }
    LStartup02_PWDifferent->setVisible(differ);
    ImgStartup02_PWDifferent->setVisible(differ);
    LStartup02_MustBeEmailReg->setVisible(askForMail);
    ImgStartup02_MustBeEmailReg->setVisible(askForMail);
    BtnRegisterNimbo_Startup02->setEnabled(isMail && pw1 == pw2 && pw1.length() >= 2);
    LStartup2_ErrorMsg->clear();
    LStartup2_ErrorMsg->hide();
    ImgStartup2_ErrorMsg->hide();
}

void TFirstStartWizard::BtnStartup02_LoadBackupClick() {
    // An unset hook counts as a cancelled choice. Calling an empty std::function would throw,
    // hence the test before each call.
    const QString file = Hooks.ChooseBackupFile ? Hooks.ChooseBackupFile() : QString();
    if (file.isEmpty()) return;
    if (!Hooks.LoadBackupAtStartup || !Hooks.LoadBackupAtStartup(file)) return;
    // The settings stage again: it reads the restored settings file and goes on to the end.
    ctx_.Host.runSettingsStage();
}

// Also called directly by the registration, after it has filled in the two fields. The steps build
// on each other: the connection check, the account data, the login, then the tanks.
void TFirstStartWizard::BtnLoginNimbo_Startup02Click() {
    IAccountCalls& account = ctx_.Host.account();
    TConnectionState& c = ctx_.State.Connection;
    // Has to come before the test below, which reads the ServiceAnswers flag from the shared
    // connection state.
    account.CheckConnectionStatus(false, true, false);
    if (!c.ServiceAnswers) {
        MessageDlg(UiText(kRowServiceUnreachable), mtWarning, mbOK);
        return;
    }
    // Writes the trimmed text back, so the fields show what is sent. A changed text runs
    // EStart02_LoginEMailChange, which clears an old error; the new one must therefore be set
    // later.
    for (QLineEdit* e : {EStart02_LoginEMail, EStart02_LoginPW}) e->setText(e->text().trimmed());
    const QString id = EStart02_LoginEMail->text(), password = EStart02_LoginPW->text();
    account.TakeOverAccount(id, password);
    const int r = account.Login(id, password, false);
    // Both 0 and 1 go on as a successful login; any other result stays on this page with a
    // message.
    if (r != 0 && r != 1) {
        c.LoggedIn = false;
        // Three codes have a text of their own. The rest, -4 for example, show the general text
        // followed by the account's last error on a new line.
        const QString why = r == -3 ? UiText(kRowInvalidCredentials)
                            : r == -2 ? UiText(kRowApiError)
                            : r == -1 ? UiText(kRowNoInternet)
                                      : UiText(kRowLoginFailed) + QStringLiteral("\r\n") + account.LastError();
        LStartup02_LoginError->setText(why);
        LStartup02_LoginError->show();
        ImgStartup02_LoginError->show();
        return;
    }
    account.LoggedInExplicitly();
    // With no tank in the account there is nothing to take over. The user stays on this page,
    // already logged in, and can choose another way.
    if (c.NimboTankCount <= 0) {
        MessageDlg(UiText(kRowNoTanksInAccount), mtWarning, mbOK);
        return;
    }
    // The end page is shown before the data is loaded, so it is what stands on screen during the
    // merge.
    ctx_.Host.showPage(Page::WizardEnd);
    account.LoadAndMergeAllNimboData();
    ITanksTab& tanks = ctx_.Host.tanksTab();
    tanks.paintAddTankButtons(true);
    // The wizard uses -1 as the index for no tank, as at the end of BtnStartUp04Click; the paint
    // stage runs after this.
    tanks.changeToTank(-1);
    ctx_.Host.runPaintStage();
}

void TFirstStartWizard::BtnRegisterNimbo_Startup02Click() {
    IAccountCalls& account = ctx_.Host.account();
    // The second password is not read here: the button was enabled only because both were equal
    // after trimming. Writing back a changed text also clears the error message of an earlier
    // attempt.
    for (QLineEdit* e : {EStartUp02_RegisterEMail, EStartUp02_RegisterPW}) e->setText(e->text().trimmed());
    const QString id = EStartUp02_RegisterEMail->text(), password = EStartUp02_RegisterPW->text();
    const int r = account.RegisterNewCloudAcount(id, password);
    if (r == 0) {
        // The account data is taken over before the login click, which gets neither the name nor
        // the password as an argument.
        account.TakeOverAccount(id, password);
        account.ShowRegistrationConfirmation(id);
        account.BtnNimboLoginClick();
        ctx_.Host.showPage(Page::WizardUnits);
        return;
    }
    // The account exists already, so the user is offered a login with the same data. Any answer
    // but Yes leaves the page as it is.
    if (r == 1) {
        if (MessageDlg(UiText(kRowAccountExists), mtConfirmation, mbYes | mbNo) != mrYes) return;
        EStart02_LoginEMail->setText(id);
        EStart02_LoginPW->setText(password);
        BtnLoginNimbo_Startup02Click();
        return;
    }
    // Maps the result to a text: -5, for example, gives row 1892, and a code not listed here falls
    // to the bad combination text.
    const int row = r == -1 ? kRowNoInternet : r == -2 ? kRowNotEmail : r == -3 ? kRowBadPassword : r == -4 ? kRowApiError
                    : r == -5 ? kRowNameTaken : kRowBadCombination;
    LStartup2_ErrorMsg->setText(UiText(row));
    LStartup2_ErrorMsg->show();
    ImgStartup2_ErrorMsg->show();
}

void TFirstStartWizard::BtnSkipNimboRegisterClick() {
    // Anything but Yes, closing the question included, keeps the user on the takeover page.
    if (MessageDlg(UiText(kRowSkipAccount), mtWarning, mbYes | mbNo) != mrYes) return;
    // The page has to be shown first: leadTo opens the list only when it is visible and needs its
    // place on the screen.
    ctx_.Host.showPage(Page::WizardUnits);
    for (TComboBox* c : {ComboStartUp4UnitSystem, ComboStartUp4SalinityTool, ComboStartUp4AlcalinityTool})
        c->setPlaceholderText(UiText(kRowChooseOption));
    leadTo(ComboStartUp4UnitSystem);
}

// ---- Page 41 -------------------------------------------------------------------------------

void TFirstStartWizard::PaintStartUp4GUI() {
    const int units = ComboStartUp4UnitSystem->ItemIndex();
    const int salinity = ComboStartUp4SalinityTool->ItemIndex();
    const int alkalinity = ComboStartUp4AlcalinityTool->ItemIndex();
    if (units == 0 || units == 1) {
        LStartup4_Txt01_a->setText(UiText(units == 0 ? kRowUnitsSI : kRowUnitsUS));
        // The list counts from 0 and the text variants from 1: item 1 reads variant 2 of the row.
        for (QLabel* l : {LStartUp04TankVolUnit, LStartUp04WWVolUnit}) l->setText(UiText(kRowVolumeUnit, units + 1));
    } else {
        LStartup4_Txt01_a->clear();
    }
    const auto showList = [](TComboBox* list, bool visible) {
        list->setVisible(visible);
        // The label has to follow its list, or it would stand alone beside an empty place.
        if (QLabel* l = list->parentWidget()->findChild<QLabel*>(list->objectName() + QStringLiteral("Label"))) l->setVisible(visible);
    };
    showList(ComboStartUp4SalinityTool, units >= 0);
    showList(ComboStartUp4AlcalinityTool, units >= 0 && salinity >= 0);

    // Salinity needs no test of its own here, because the alkalinity list is shown only after it
    // was answered; BtnStartUp04Click tests all three again.
    const bool step1 = units >= 0 && alkalinity >= 0;
    ImgStartup04Checked1->setVisible(step1);
    GBSartup04_2->setVisible(step1);
    // Keeps the two volume fields from taking the focus until the first step is complete.
    for (TFloatSpinEdit* s : {SEStartUp04TankVol, SEStartUp04WWVol}) s->setFocusPolicy(step1 ? Qt::StrongFocus : Qt::NoFocus);

    // Counts the characters as typed, spaces included; one character is not enough.
    const bool step2 = step1 && EStartup04_TankName->text().length() >= 2;
    BtnStartUp04->setVisible(step2);
    ImgStartup04Checked2->setVisible(step2);
}

// Takes the user to the next question by moving the mouse pointer there, opening the list and
// giving it the focus.
void TFirstStartWizard::leadTo(TComboBox* list) {
    // The point lies 10 pixels in from the left edge and 10 below the bottom edge: for a list 28
    // high it is (10, 38) within the list, where its items drop down. It is also kept in
    // WizardPointerPoint.
    const QPoint point = list->mapToGlobal(QPoint(10, list->height() + 10));
    WizardPointerPoint = point;
    QCursor::setPos(point);
    // A list opens only on a window the user can see.
    if (list->isVisible()) list->showPopup();
    list->setFocus();
}

void TFirstStartWizard::ComboStartUp4UnitSystemChange() {
    // Painting comes first, because it makes the salinity list visible, and leadTo does not open a
    // hidden list.
    PaintStartUp4GUI();
    if (ComboStartUp4UnitSystem->ItemIndex() >= 0) leadTo(ComboStartUp4SalinityTool);
}

void TFirstStartWizard::ComboStartUp4SalinityToolChange() {
    PaintStartUp4GUI();
    // Leads on after a changed answer too, even when the alkalinity unit was already chosen.
    if (ComboStartUp4SalinityTool->ItemIndex() >= 0) leadTo(ComboStartUp4AlcalinityTool);
}

void TFirstStartWizard::ComboStartUp4AlcalinityToolChange() {
    PaintStartUp4GUI();
    // The lists are done, so the focus moves to the volume; painting before has made the field
    // visible and able to take the focus.
    if (ComboStartUp4AlcalinityTool->ItemIndex() >= 0) SEStartUp04TankVol->setFocus();
}

void TFirstStartWizard::SEStartUp04TankVolChange() {
    // If setting the value reports a change again, the second pass finds 10 and stops.
    if (SEStartUp04TankVol->Value() <= 0) SEStartUp04TankVol->setValue(10);
}

void TFirstStartWizard::SEStartUp04WWVolChange() {
    if (SEStartUp04WWVol->Value() <= 0) SEStartUp04WWVol->setValue(1);
}

// The length of the name decides whether the finish button and the second tick are shown.
void TFirstStartWizard::EStartup04_TankNameChange() { PaintStartUp4GUI(); }

// Makes Enter walk from the tank volume to the water change and on to the name, whose own Enter
// then finishes the page.
bool TFirstStartWizard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key, Key_Enter the one on the number pad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == SEStartUp04TankVol) {
                SEStartUp04WWVol->setFocus();
                // Returning true ends the key press here, so the field itself does not handle it
                // as well.
                return true;
            }
            if (watched == SEStartUp04WWVol) {
                EStartup04_TankName->setFocus();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void TFirstStartWizard::BtnStartUp04Click() {
    const int units = ComboStartUp4UnitSystem->ItemIndex();
    const int salinity = ComboStartUp4SalinityTool->ItemIndex();
    const int alkalinity = ComboStartUp4AlcalinityTool->ItemIndex();
    // An unanswered list has index -1, which must not get into the tank record.
    if (units < 0 || salinity < 0 || alkalinity < 0) return;
    BusyCursor busy;
    AppState& s = ctx_.State;
    // The answers go into the first slot of the tank list before the tank is added.
    TTAnkRec& tank = s.TankList[0];

    // The salinity form, and the values the tank takes from the other pages.
    Hooks.SetInputFormats(salinity, alkalinity);
    const TFirstTankPageValues v = Hooks.PageValues();
    // The list index is stored as it is, from 0 to 3, so the order of the salinity list is part of
    // the stored data.
    tank.UsedMethodSaltMeasurement = salinity;
    tank.UsedToolSaltMeasurement = -1;
    tank.salTarget = v.MyStdSal;
    tank.densityTarget = v.MyStdDens;
    tank.conductivityTarget = v.MyStdCond;
    tank.relDensityTarget = v.MyStdDensRel;
    tank.tempF = v.SESWTempF;
    tank.temp = v.SESWTemp;
    tank.wasserwechselMitCaAlkMG = v.CBSaltAdaptCAM;
    // The alkalinity unit and the Ca/Alk/Mg values.
    tank.UsedMethodAlkMeasurement = alkalinity;
    tank.PurifiedWater = true;
    // Rounds to a whole number where a plain cast would cut off: 419.7 becomes 420 and not 419.
    // Halves go to the even neighbour in the default rounding mode, so 420.5 gives 420.
    tank.CaActual = static_cast<int>(std::nearbyint(v.SEActualCa));
    tank.MgActual = static_cast<int>(std::nearbyint(v.SEActualMG));
    tank.AlkActual = v.SEActualAlkdKH;
    tank.caAlkMgAusgleichDosierungCal = v.CBCa;
    tank.caAlkMgAusgleichDosierungAlk = v.CBAlk;
    tank.caAlkMgAusgleichDosierungMg = v.CBMg;
    tank.IgnoreIonBalanceCAM = false;
    tank.IgnoreIonBalanceCAMliq = false;
    tank.relDichteTemp = 25.0;
    tank.TapWaterCa = static_cast<int>(std::nearbyint(v.SE_TapwaterCa));
    tank.TapWaterMg = static_cast<int>(std::nearbyint(v.SE_TapwaterMg));
    tank.TapWaterKH = v.SE_TapwaterKH;

    ctx_.Host.showPage(Page::WizardEnd);
    // The new-tank form adds in metric units; US volumes are converted to litres first.
    ctx_.State.Units.System = 1;
    // Collects what the new-tank form needs, with volumes in litres whatever system was chosen.
    TFirstTankRequest request;
    request.Name = EStartup04_TankName->text();
    // With US units, 100 gallons are handed over as about 378.5 litres; with SI units the number
    // goes through unchanged.
    request.Litres = units == 1 ? Gal2Liter(SEStartUp04TankVol->Value()) : SEStartUp04TankVol->Value();
    request.WaterChangeLitres = units == 1 ? Gal2Liter(SEStartUp04WWVol->Value()) : SEStartUp04WWVol->Value();
    request.SalinityForm = salinity;
    // The hook has to run first, because the tank count is read after it. Both must agree before
    // the tank counts as added.
    const bool added = Hooks.AddFirstTank(request) && s.TankCount > 0;

    // Only now does the user's own system replace the metric one set for the adding. The tank
    // stores it from 0 and the shared state from 1, so US is 1 here and 2 there.
    tank.UsedUnitSystem = units;
    ctx_.State.Units.System = units + 1;
    // Comes after the unit system is set back, so the temporary metric setting is not what gets
    // saved. It runs whether or not a tank was added.
    Hooks.SaveIniAndSychronize_tanks_2Nimbo();

    // A name the new-tank form refused leaves no tank: the pages are painted for none.
    s.LastTankIndex = added ? 0 : -1;
    // Index 0 is the tank just added.
    s.CurrentTankIndex = added ? 0 : -1;
    // Comes last, since the pages are painted from the tank index and units set above.
    ctx_.Host.runPaintStage();
}
