/*
 * Shows the state of the program update and passes the user's requests on. paint() derives the
 * version texts, the pictures and the notice panel from the shared update values; it runs at
 * construction, whenever those values change and on a change of language. The offer of the
 * download page is left to TWebUpdate, while the box for the offer at start reads and writes the
 * settings model directly.
 */
#include "online/ui/WebUpdateTab.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "core/AppState.h"
#include "core/OwnVersion.h"
#include "core/ui/Artwork.h"
#include "core/ui/PageKit.h"
#include "core/ui/InfoFormCalls.h"
#include "core/ui/widgets/Controls.h"
#include "core/ui/widgets/TextStyle.h"
#include "i18n/TextTable.h"
#include "online/Endpoints.h"
#include "online/ui/WebUpdate.h"
#include "storage/SettingsModel.h"
#include "core/ui/PageRegistry.h"
#include "core/ui/PageNumbers.h"

namespace {
constexpr int kRowTitle = 1763, kRowProblemSolving = 1098, kRowProblemText = 1099;
// kRowNoVersion is the same row that TWebUpdate's question uses for a missing version; the two
// constants have to stay equal.
constexpr int kRowServer = 3602, kRowPc = 3603, kRowInfoCaption = 3604, kRowNoVersion = 3605;
} // namespace

TWebUpdateTab::TWebUpdateTab(TPageContext& ctx, QWidget* tab, TWebUpdate& update, IInfoForm* infoForm)
    : QObject(tab), ctx_(ctx), update_(update), infoForm_(infoForm) {
    setObjectName(QStringLiteral("WebUpdateTab"));
    build(tab);
    // The connection belongs to the update object present now, so later results must be written
    // into that object rather than into a new one.
    connect(ctx_.State.Update.get(), &TUpdateValues::changed, this, &TWebUpdateTab::paint);
    ctx_.Host.addPage(*this, *this);
    // The box shows the settings model's value, and the user's click goes there.
    connect(&ctx_.Settings.Notifier, &TSettingsNotifier::settingsLoaded, this, [this] { CBAutoUpdateAtStart->setChecked(ctx_.Settings.CBAutoUpdateAtStart); });
    // Connected after build() has set the box, so the first value is not written back. A later
    // load that changes the box does write, but only the value just read from the model.
    connect(CBAutoUpdateAtStart, &QCheckBox::toggled, this, [this](bool on) { ctx_.Settings.CBAutoUpdateAtStart = on; });
    connect(BtnForceWebUpdate, &QPushButton::clicked, this, &TWebUpdateTab::BtnForceWebUpdateClick);
    connect(BtnCopyDLLink, &QPushButton::clicked, this, &TWebUpdateTab::BtnCopyDLLinkClick);
    connect(LAUProblems, &TLinkLabel::clicked, this, &TWebUpdateTab::LAUProblemsClick);
    // A plain QLabel has no signal for a mouse press, so the tab watches the label's events
    // itself.
    LWU_ServerVer->installEventFilter(this);
    paint();
}

void TWebUpdateTab::build(QWidget* tab) {
    LWebUpdateHeader = PageHeader(tab, "LWebUpdateHeader");
    GB_AU = named(new QGroupBox(tab), "GB_AU");
    GB_AU->setGeometry(16, 56, 706, 250);
    LWU_ApplicationVer = named(new QLabel(GB_AU), "LWU_ApplicationVer");
    LWU_ApplicationVer->setGeometry(16, 30, 260, 22);
    LWU_ServerVer = named(new QLabel(GB_AU), "LWU_ServerVer");
    LWU_ServerVer->setGeometry(16, 56, 260, 22);
    // This picture and ImgNewVersionInfo lie on the same spot; paint() shows at most one of them,
    // because their conditions exclude each other.
    ImgRecentversionInstalled = named(new TImage(GB_AU), "ImgRecentversionInstalled");
    ImgRecentversionInstalled->setPicture(Artwork::StatusPicture(Artwork::Status::Connected, 32));
    ImgRecentversionInstalled->setGeometry(290, 36, 32, 32);
    ImgNewVersionInfo = named(new TImage(GB_AU), "ImgNewVersionInfo");
    ImgNewVersionInfo->setPicture(Artwork::SignPicture(Artwork::Sign::Info, 32));
    ImgNewVersionInfo->setGeometry(290, 36, 32, 32);
    LAUProblems = named(new TLinkLabel({}, GB_AU), "LAUProblems");
    LAUProblems->setGeometry(336, 42, 340, 22);
    CBAutoUpdateAtStart = named(new QCheckBox(GB_AU), "CBAutoUpdateAtStart");
    CBAutoUpdateAtStart->setGeometry(16, 96, 670, 24);
    // Read here as well as on settingsLoaded, because the settings may have been loaded before
    // this tab was made.
    CBAutoUpdateAtStart->setChecked(ctx_.Settings.CBAutoUpdateAtStart);
    BtnForceWebUpdate = named(new QPushButton(GB_AU), "BtnForceWebUpdate");
    BtnForceWebUpdate->setGeometry(16, 140, 330, 30);
    BtnCopyDLLink = named(new QPushButton(GB_AU), "BtnCopyDLLink");
    BtnCopyDLLink->setGeometry(16, 184, 330, 30);

    PanAutoUpdateNotPossible = named(new QFrame(tab), "PanAutoUpdateNotPossible");
    PanAutoUpdateNotPossible->setGeometry(16, 318, 706, 170);
    PanAutoUpdateNotPossible->setFrameShape(QFrame::StyledPanel);
    LAUNotPossible = named(new QLabel(PanAutoUpdateNotPossible), "LAUNotPossible");
    LAUNotPossible->setGeometry(12, 8, 682, 154);
    LAUNotPossible->setWordWrap(true);
    LAUNotPossible->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LAUNotPossible->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void TWebUpdateTab::paint() {
    const TUpdateValues& u = *ctx_.State.Update;
    LWebUpdateHeader->setText(UiText(kRowTitle));
    // The text row has to contain a place marker such as %1, or arg() has nowhere to put the
    // version.
    LWU_ApplicationVer->setText(UiText(kRowPc).arg(GetOwnVersionStr()));
    // Without a passed server check nothing was compared: the server's version is not known.
    LWU_ServerVer->setText(UiText(kRowServer).arg(u.Checked() ? u.AnnouncedVersion() : UiText(kRowNoVersion)));
    // A finished check can still leave the announced version empty. That counts as unknown: the
    // notice panel shows and the picture for the latest version stays hidden.
    const bool known = u.Checked() && !u.AnnouncedVersion().isEmpty();
    PanAutoUpdateNotPossible->setVisible(!known);
    ImgNewVersionInfo->setVisible(u.UpdateAvailable());
    LAUProblems->setVisible(u.UpdateAvailable());
    // The latest version is installed only when the server named one that is not newer.
    ImgRecentversionInstalled->setVisible(known && !u.UpdateAvailable());
}

// The true skips DoWebUpdate's early return, so the question comes even without a newer version;
// it then names the announced version, or the text for none.
void TWebUpdateTab::BtnForceWebUpdateClick() { update_.DoWebUpdate(true); }

void TWebUpdateTab::LWU_ServerVerMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    // The keypad flag is masked out before the comparison, so Alt with the keypad flag counts as
    // Alt alone, while Alt with Shift or Ctrl does not match.
    if (button == Qt::LeftButton && (modifiers & ~Qt::KeypadModifier) == Qt::AltModifier) update_.DoWebUpdate(true);
}

bool TWebUpdateTab::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LWU_ServerVer && event->type() == QEvent::MouseButtonPress) {
        // The cast holds because the event type was checked just above.
        const auto* e = static_cast<QMouseEvent*>(event);
        LWU_ServerVerMouseDown(e->button(), e->modifiers());
    }
    // The press is only observed: the base class returns false, so the label still receives the
    // event.
    return QObject::eventFilter(watched, event);
}

void TWebUpdateTab::LAUProblemsClick() {
    // Without an info form the click does nothing.
    if (infoForm_) infoForm_->ShowInfo(UiText(kRowInfoCaption), UiText(kRowProblemSolving), UiText(kRowProblemText), false, true);
}

// The address comes from the configured endpoints and not from the check, so copying works before
// any check has passed.
void TWebUpdateTab::BtnCopyDLLinkClick() { QGuiApplication::clipboard()->setText(Endpoints().DownloadPageUrl); }

void TWebUpdateTab::retranslate() {
    // The texts combine translated rows with version numbers, so a new language needs the full
    // repaint.
    paint();
}

// Settings tab 9.
template <>
void PageEntry<TWebUpdateTab>(TPageMaking& m) {
    m.Pages.add<TWebUpdateTab>(
        {.tabs = {SettingsTab::WebUpdate}},
        [&m] {
            // The TWebUpdate object must already be in m.Pages, since its pointer is dereferenced
            // here. The info form is passed by address from a reference, so this way of making the
            // tab never gives a null one.
            return new TWebUpdateTab(m.Ctx, m.Ctx.Host.settingsTab(SettingsTab::WebUpdate), *m.Pages.get<TWebUpdate>(),
                                     &m.Ctx.Host.infoForm());
        },
        [&m](TWebUpdateTab&) { m.finishTab(SettingsTab::WebUpdate); });
}
