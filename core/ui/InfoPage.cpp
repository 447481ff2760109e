/*
 * Builds the info page's controls and fills them from the application state and the endpoint
 * settings, leaving out links that have no usable address. The constructor makes all controls
 * once; ShowVersionAndContact can then run again whenever the addresses change, and it ends in
 * HideEmptyParts. The click handlers read the endpoint settings anew and repeat the same checks,
 * so what is shown and what opens follow one rule. Version history and the mail fallback go
 * through infoForm_, while the disclaimer leaves as a signal that the registration at the end
 * connects to the first-start wizard.
 */
#include "core/ui/InfoPage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>

#include "core/AppState.h"
#include "core/OwnVersion.h"
#include "core/Files.h"
#include "core/ui/Artwork.h"
#include "core/ui/PageKit.h"
#include "core/ui/InfoFormCalls.h"
#include "core/ui/WizardCalls.h"
#include "core/ui/UiHelpers.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "online/Endpoints.h"
#include "core/ui/widgets/TextStyle.h"
#include "core/ui/PageRegistry.h"
#include "core/ui/PageNumbers.h"

// The page widget becomes the parent and so deletes this object. state and infoForm are only
// referred to and are used again at later clicks, so both must outlive the page.
InfoPage::InfoPage(QWidget* page, AppState& state, IInfoForm* infoForm)
    : QObject(page), DefaultEmailClient(GetDefaultEmailClient), state_(state), infoForm_(infoForm) {
    setObjectName(QStringLiteral("InfoPagePage"));
    // Must come first: ShowVersionAndContact writes through control pointers that only build sets.
    build(page);
    // The built-in addresses until the start-up has read those of this installation.
    ShowVersionAndContact();
}

// The first pair is the available area of the virtual desktop, which can span several screens; the
// second is the primary screen alone. Two 1920x1080 screens side by side with nothing reserved
// give "Desktop:3840x1080   Screen:1920x1080". Without a primary screen both sizes are default
// QSize values and read -1x-1.
void InfoPage::ShowInstallation() {
    LAppPath->setText(QStringLiteral("Application-Path: ") + QCoreApplication::applicationFilePath());
    const QScreen* screen = QApplication::primaryScreen();
    const QSize desktop = screen ? screen->availableVirtualSize() : QSize();
    const QSize whole = screen ? screen->size() : QSize();
    LResolution->setText(QStringLiteral("Desktop:%1x%2   Screen:%3x%4")
                             .arg(desktop.width()).arg(desktop.height()).arg(whole.width()).arg(whole.height()));
}

namespace {
// Needs at least one character before the last "@" and a host that is no placeholder. For
// "info@host" the "@" is at 4 and "host" is tested; a text without "@" gives -1 and "@host" gives
// 0, so both count as not configured.
bool MailConfigured() {
    const QString mail = Endpoints().ContactMailAddress;
    const qsizetype at = mail.lastIndexOf(QLatin1Char('@'));
    return at > 0 && !IsPlaceholderHost(mail.mid(at + 1));
}
// The empty test comes first, so an empty root counts as not configured whatever the placeholder
// check makes of an empty URL.
bool SiteConfigured(const QString& root) { return !root.isEmpty() && !IsPlaceholderUrl(QUrl(root)); }

// A link with its icon: the address when there is one, else nothing to see or click.
void showLink(TLinkLabel* link, TImage* icon, const QString& address, bool configured) {
    // All three properties are set on each call, so a link that was blank comes back once its
    // address is configured.
    link->setText(configured ? address : QString());
    link->setEnabled(configured);
    icon->setVisible(configured);
}
} // namespace

void InfoPage::ShowVersionAndContact() {
    LVersionNr->setText(state_.OwnVersionText);
    LVersionDate->setText(OwnReleaseDate());
    LContactNameAdress->setText(Endpoints().ContactNameAddress);
    showLink(LMyEmailAdress, Image97, Endpoints().ContactMailAddress, MailConfigured());
    showLink(LMyWebpage, Image171, Endpoints().MakerSiteRoot, SiteConfigured(Endpoints().MakerSiteRoot));
    HideEmptyParts();
}

void InfoPage::HideEmptyParts() {
    // Hides but never shows: a memo with text keeps the visibility it had, so repeated calls
    // cannot bring up a second language's credits.
    for (QPlainTextEdit* memo : CreditsMemos)
        if (memo->toPlainText().isEmpty()) memo->hide();
    if (!SiteConfigured(Endpoints().ForumSiteRoot)) ImgQuenloInfo->hide();
}

// Places the controls at fixed coordinates as children of page, which deletes them with itself.
// Texts that depend on state or settings are left to the Show methods.
void InfoPage::build(QWidget* page) {
    auto* header = PageHeader(page, "LInfoHeader", 44, 400);
    header->setProperty("CaptionRow", 0);
    header->setText(QStringLiteral("Info"));
    auto* contact = named(new QLabel(page), QStringLiteral("LContactHeader"));
    contact->setGeometry(44, 44, 300, 22);
    SetTextStyle(contact, u"font-weight: bold; color: #1c4e80;");
    contact->setText(QStringLiteral("Contact"));

    LContactNameAdress = named(new QLabel(page), QStringLiteral("LContactNameAdress"));
    LContactNameAdress->setGeometry(44, 70, 320, 70);
    LContactNameAdress->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto* mailIcon = Image97 = named(new TImage(page), QStringLiteral("Image97"));
    mailIcon->setPicture(Artwork::StatusPicture(Artwork::Status::NimboOnline, 18));
    mailIcon->setGeometry(44, 146, 18, 18);
    LMyEmailAdress = named(new TLinkLabel({}, page), QStringLiteral("LMyEmailAdress"));
    LMyEmailAdress->setGeometry(68, 144, 300, 22);
    auto* webIcon = Image171 = named(new TImage(page), QStringLiteral("Image171"));
    webIcon->setPicture(Artwork::StatusPicture(Artwork::Status::Connected, 18));
    webIcon->setGeometry(44, 172, 18, 18);
    LMyWebpage = named(new TLinkLabel({}, page), QStringLiteral("LMyWebpage"));
    LMyWebpage->setGeometry(68, 170, 300, 22);
    for (TLinkLabel* l : {LMyEmailAdress, LMyWebpage}) l->setHoverColors(QColor(20, 80, 160), QColor(0, 120, 215));
    // The icon and its text link share one slot, so a click on either passes the same checks.
    connect(LMyEmailAdress, &TLinkLabel::clicked, this, &InfoPage::LMyEmailAdressClick);
    connect(mailIcon, &TImage::clicked, this, &InfoPage::LMyEmailAdressClick);
    connect(LMyWebpage, &TLinkLabel::clicked, this, &InfoPage::LMyWebpageClick);
    connect(webIcon, &TImage::clicked, this, &InfoPage::LMyWebpageClick);

    LVersion = named(new QLabel(page), QStringLiteral("LVersion"));
    LVersion->setGeometry(44, 206, 80, 20);
    LVersionNr = named(new TLinkLabel({}, page), QStringLiteral("LVersionNr"));
    connect(LVersionNr, &TLinkLabel::clicked, this, [this] { infoForm_->PaintHistory(false); });
    LVersionNr->setGeometry(126, 206, 120, 20);
    LVersionDate = named(new QLabel(page), QStringLiteral("LVersionDate"));
    LVersionDate->setGeometry(250, 206, 120, 20);

    auto* disclaimer = named(new TImage(page), QStringLiteral("ImgShowDisclaimer"));
    disclaimer->setPicture(Artwork::BackControl(Artwork::Arrow::BackToOrigin, 20));
    disclaimer->setGeometry(44, 234, 20, 20);
    auto* lDisclaimer = named(new TLinkLabel(QStringLiteral("Disclaimer"), page), QStringLiteral("LShowDisclaimer"));
    lDisclaimer->setGeometry(70, 234, 120, 20);
    // Signal connected to signal: the click is passed on as the page's own, and the page needs no
    // knowledge of the wizard.
    connect(disclaimer, &TImage::clicked, this, &InfoPage::disclaimerRequested);
    connect(lDisclaimer, &TLinkLabel::clicked, this, &InfoPage::disclaimerRequested);
    auto* versions = named(new TImage(page), QStringLiteral("ImgShowVersions"));
    versions->setPicture(Artwork::BackControl(Artwork::Arrow::BackToOrigin, 20));
    versions->setGeometry(200, 234, 20, 20);
    auto* lVersions = named(new TLinkLabel(QStringLiteral("Versions"), page), QStringLiteral("LShowVersions"));
    lVersions->setGeometry(226, 234, 120, 20);
    // The version history on request.
    const auto showHistory = [this] { infoForm_->PaintHistory(false); };
    connect(versions, &TImage::clicked, this, showHistory);
    connect(lVersions, &TLinkLabel::clicked, this, showHistory);

    // One memo per language, all in the same rectangle, so only one may be visible at a time.
    // Until a language is applied that is index 1, MemoCredE.
    const char* const memoNames[5] = {"MemoCredD", "MemoCredE", "MemoCredS", "MemoCredF", "MemoCredNl"};
    for (int i = 0; i < 5; ++i) {
        CreditsMemos[i] = named(new QPlainTextEdit(page), QString::fromLatin1(memoNames[i]));
        CreditsMemos[i]->setReadOnly(true);
        CreditsMemos[i]->setGeometry(400, 44, 320, 300);
        CreditsMemos[i]->setVisible(i == 1);
    }
    ImgQuenloInfo = named(new TImage(page), QStringLiteral("ImgQuenloInfo"));
    ImgQuenloInfo->setPicture(Artwork::Logo(64));
    ImgQuenloInfo->setGeometry(400, 352, 64, 64);
    ImgQuenloInfo->hide();
    connect(ImgQuenloInfo, &TImage::clicked, this, &InfoPage::ImgQuenloClick);
    auto* logo = named(new TImage(page), QStringLiteral("Image3"));
    logo->setPicture(Artwork::Logo(96));
    logo->setGeometry(44, 270, 96, 96);

    LAppPath = named(new QLabel(page), QStringLiteral("LAppPath"));
    LAppPath->setGeometry(44, 480, 680, 20);
    LResolution = named(new QLabel(page), QStringLiteral("LResolution"));
    LResolution->setGeometry(44, 502, 680, 20);
    for (QLabel* l : {LAppPath, LResolution}) SetTextStyle(l, u"color: #607080; font-size: 11px;");
}

QUrl InfoPage::ContactMailUrl() const {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(Endpoints().ContactMailAddress);
    // Encoding the subject by itself keeps a character such as "&" in the version text from
    // starting a new query field. Parentheses are excluded from encoding: version 1.2 gives
    // "Orlo%20Calculator%20(V1.2)".
    const QByteArray subject = QUrl::toPercentEncoding(QStringLiteral("Orlo Calculator (V%1)").arg(state_.OwnVersionText), "()");
    // The subject is already percent-encoded, so the query is passed in strict mode, which takes
    // it as an encoded string and does not try to correct it.
    url.setQuery(QStringLiteral("subject=") + QString::fromLatin1(subject) + QStringLiteral("&Body="), QUrl::StrictMode);
    return url;
}

void InfoPage::LMyEmailAdressClick() {
    if (!MailConfigured()) return;
    // The conditions run left to right: an unset function is not called, and the address is opened
    // only when a mail program is registered. If any of them fails, including the opening itself,
    // the help text below appears instead.
    if (DefaultEmailClient && !DefaultEmailClient().isEmpty() && OpenUrl(ContactMailUrl())) return;
    // No mail program: how to write the same mail in a web mailer.
    infoForm_->ShowInfo(QStringLiteral("Info"), UiText(618), UiText(837), false, true);
}

// Takes the address at the time of the click, so settings read after the page was built apply here
// too.
void InfoPage::LMyWebpageClick() {
    if (SiteConfigured(Endpoints().MakerSiteRoot)) OpenUrl(QUrl(Endpoints().MakerSiteRoot));
}
void InfoPage::ImgQuenloClick() {
    if (SiteConfigured(Endpoints().ForumSiteRoot)) OpenUrl(QUrl(Endpoints().ForumSiteRoot));
}

// Page 28.
template <>
void PageEntry<InfoPage>(TPageMaking& m) {
    // The info form is requested when the page is made, the wizard only when the disclaimer is
    // clicked. That click handler holds m by reference, so m must live as long as the page.
    m.Pages.add<InfoPage>(
        {.pages = {Page::Info}},
        [&m] { return new InfoPage(m.Ctx.Host.page(Page::Info), m.Ctx.State, &m.Ctx.Host.infoForm()); },
        [&m](InfoPage& i) {
            // The info page opens the terms of use of the first-start wizard as well.
            QObject::connect(&i, &InfoPage::disclaimerRequested, &i,
                             [&m] { m.Ctx.Host.firstStartWizard().ImgShowDisclaimerClick(); });
            m.finishPages({Page::Info});
            // Keep this last: it only hides, so an empty part shown after it would stay visible.
            i.HideEmptyParts();
        });
}
