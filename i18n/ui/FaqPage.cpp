/*
 * Builds the FAQ page and answers its clicks. The left column opens mini FAQ entries in the info
 * form; the right one opens compendium PDFs or saves them to a file. Both paths settle a language
 * first: the preferred one if a text exists in it, otherwise the one picked in the chooser dialog,
 * with FaqShownLanguage carrying the result and a value of 0 or less ending the action. Questions
 * go by entry number and compendia by document number, both counted from 1, so the arrays are
 * indexed with the number minus one.
 */
#include "i18n/ui/FaqPage.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

#include "core/ui/PageKit.h"
#include "core/AppState.h"
#include "core/Files.h"
#include "core/ui/Dialogs.h"
#include "core/ui/HandlerRegistry.h"
#include "core/ui/InfoFormCalls.h"
#include "core/ui/UiHelpers.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "i18n/ui/FaqLangSel.h"
#include "online/Endpoints.h"
#include "online/HttpClient.h"
#include "core/ui/widgets/TextStyle.h"
#include "core/ui/PageRegistry.h"
#include "core/ui/PageNumbers.h"

namespace {

// The questions' object names, entries 1..22 in order.
const char* const kQuestions[kMiniFaqUsedEntries] = {
    "MFaq_WW01", "MFaq_WW02", "MFaq_WW03", "MFaq_WW04", "MFaq_WW05", "MFaq_WW06", "MFaq_WW07", "MFaq_WW08",
    "MFaq_WW09", "MFaq_WWopt01", "MFaq_WWopt02", "MFaq_WWopt03", "MFaq_WWopt04", "MFaq_WWopt05", "MFaq_WWopt06",
    "MFaq_WWopt07", "MFaq_NewTank01", "MFaq_NewTank02", "MFaq_NewTank03", "MFaq_NewTank04", "MFaq_NewTank05",
    "MFaq_NewTank06",
};

// The compendia as the page lists them, top to bottom: number, open label, and the names of the
// open and download pictures.
struct Document {
    int nr;
    const char* label;
    const char* openImage;
    const char* downloadImage;
};
// The order here sets only the place on the page; nr decides which document is opened and which
// slot of OpenImages and DownloadImages is filled.
const Document kDocuments[kCompendiumCount] = {
    {Compendium::WaterParameters, "LShowFAQ_WP", "ImgWPFAQ", "ImgDLFaq_WP"},
    {Compendium::Dosing, "LShowFAQ_Balling", "ImgBallingFAQ", "ImgDLFaq_Dosing"},
    {Compendium::PestsAlgae, "LShowFAQ_Algae", "ImgAlgaeFAQ", "ImgDLFaq_Pl1"},
    {Compendium::PestsCreatures, "LShowFAQ_Monsters", "ImgMonsterFAQ", "ImgDLFaq_Pl2"},
    {Compendium::Anemones, "LShowFAQ_Anemones", "ImgAnemoneFAQ", "ImgDLFaq_Anemones"},
};

constexpr int kRowPdfHelp = 603;
constexpr int kRowPdfFilter = 2081;
constexpr int kRowNoInternet = 616;
constexpr int kRowCannotLoad = 617;
constexpr int kRowOverwrite = 1991;

const QColor kLinkColor(20, 80, 160);
const QColor kLinkHover(0, 120, 215);

// Sizes are in pixels because the labels are placed with fixed pixel heights: a 12 px font goes
// into a line of 17.
void SetPixelFont(QWidget* w, int px) {
    QFont f = w->font();
    f.setPixelSize(px);
    w->setFont(f);
}


// A document page with a folded corner and a coloured band: the open picture.
QPixmap DocumentPicture(const QColor& band) {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath sheet;
    sheet.moveTo(6, 2);
    sheet.lineTo(20, 2);
    sheet.lineTo(27, 9);
    sheet.lineTo(27, 30);
    sheet.lineTo(6, 30);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(90, 110, 130), 1.2));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.setBrush(QColor(220, 228, 236));
    p.drawPolygon(QPolygonF({QPointF(20, 2), QPointF(20, 9), QPointF(27, 9)}));
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRect(QRectF(6.6, 18, 19.8, 8));
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(7);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(6.6, 18, 19.8, 8), Qt::AlignCenter, QStringLiteral("PDF"));
    p.setPen(QPen(QColor(160, 172, 184), 1));
    // Lines of text at y 8, 11 and 14; the first stops at x 18 to stay clear of the fold, which
    // begins at 20 and reaches down to 9.
    for (int y = 8; y <= 14; y += 3) p.drawLine(QPointF(9, y), QPointF(y < 10 ? 18 : 24, y));
    return pm;
}

// An arrow into a tray: the download picture.
QPixmap DownloadPicture() {
    QPixmap pm(28, 28);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(46, 139, 87));
    p.drawRect(QRectF(11, 3, 6, 11));
    p.drawPolygon(QPolygonF({QPointF(6, 13), QPointF(22, 13), QPointF(14, 21)}));
    p.setPen(QPen(QColor(70, 90, 110), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(4, 18), QPointF(4, 25), QPointF(24, 25), QPointF(24, 18)}));
    return pm;
}

} // namespace

FaqPage::FaqPage(QWidget* page, AppState& state, IInfoForm* infoForm)
    : QObject(page), page_(page), state_(state), infoForm_(infoForm) {
    setObjectName(QStringLiteral("FaqPage"));
    CompendiumUrls = BuildCompendiumUrls(Endpoints().CompendiumSiteRoot);
    // One chooser serves both the mini FAQ and the compendia; the page's window is its parent and
    // so owns it.
    FAQ_LangSel = new TFAQ_LangSel(page->window());

    auto header = [&](QLabel* l, int x, int y, int w, int h, const char* style) {
        l->setGeometry(x, y, w, h);
        SetTextStyle(l, QString::fromLatin1(style));
    };

    // The mini FAQ, left.
    constexpr int left = 44, leftWidth = 346, line = 17;
    LMiniFAQs = named(new QLabel(page), "LMiniFAQs");
    header(LMiniFAQs, left, 6, leftWidth, 28, "font-size: 18px; font-weight: bold; color: #1c4e80;");
    int y = 40;
    // l refers to the member pointer, so the call fills the member itself. y is shared by group
    // and question as the running top edge of the left column.
    auto group = [&](QLabel*& l, const char* name) {
        l = named(new QLabel(page), name);
        header(l, left, y, leftWidth, 20, "font-size: 12px; font-weight: bold; color: #1c4e80;");
        y += 22;
    };
    auto question = [&](int id) {
        auto* l = named(new TLinkLabel({}, page), kQuestions[id - 1]);
        l->setGeometry(left + 8, y, leftWidth - 8, line);
        l->setHoverColors(kLinkColor, kLinkHover);
        SetPixelFont(l, 12);
        connect(l, &TLinkLabel::clicked, this, [this, id] { MFaqClick(id); });
        MFaqLabels[id - 1] = l;
        y += line;
    };
    group(LMFAQ_measuringWP, "LMFAQ_measuringWP");
    // From 40 the heading moves y to 62 and nine questions of 17 move it to 215; with the gap of 6
    // the next heading stands at 221.
    for (int id = 1; id <= 9; ++id) question(id);
    y += 6;
    group(LMFAQ_ImprovingWP, "LMFAQ_ImprovingWP");
    question(10);
    question(11);
    // A second way to the Dosing document, set between entries 11 and 12. It takes one line, so y
    // moves on as after a question.
    LShowFAQ_Balling2 = addOpenLabel(page, "LShowFAQ_Balling2", Compendium::Dosing);
    LShowFAQ_Balling2->setGeometry(left + 8, y, leftWidth - 8, line);
    y += line;
    for (int id = 12; id <= 16; ++id) question(id);
    y += 6;
    group(LMFAQ_SetupNewTank, "LMFAQ_SetupNewTank");
    for (int id = 17; id <= 22; ++id) question(id);

    // The compendium documents, right.
    constexpr int right = 404, rightWidth = 320;
    LFAQs = named(new QLabel(page), "LFAQs");
    header(LFAQs, right, 40, rightWidth, 40, "font-size: 13px; font-weight: bold; color: #1c4e80;");
    LFAQs->setWordWrap(true);
    const QColor bands[kCompendiumCount] = {QColor(28, 120, 180), QColor(200, 60, 50), QColor(60, 150, 70),
                                            QColor(150, 90, 40), QColor(170, 70, 150)};
    y = 90;
    // Picture, label and download arrow share a row, and the rows are 46 px apart. The label runs
    // from x 444 to 688 and the arrow starts at 692, so a wider label would run into the arrow.
    for (int i = 0; i < kCompendiumCount; ++i) {
        const Document& d = kDocuments[i];
        auto* open = named(new TImage(page), d.openImage);
        open->setPicture(DocumentPicture(bands[i]));
        open->setGeometry(right, y, 32, 32);
        open->setCursor(Qt::PointingHandCursor);
        // nr is copied into the lambda because d is a reference that exists for one pass of the
        // loop only.
        connect(open, &TImage::clicked, this, [this, nr = d.nr] { DisplayFAQ(nr, Open); });
        OpenImages[d.nr - 1] = open;
        TLinkLabel* l = addOpenLabel(page, d.label, d.nr);
        l->setGeometry(right + 40, y, rightWidth - 76, 32);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The loop makes the labels in page order, so the document number decides which member
        // receives each.
        if (d.nr == Compendium::Dosing) LShowFAQ_Balling = l;
        if (d.nr == Compendium::WaterParameters) LShowFAQ_WP = l;
        if (d.nr == Compendium::Anemones) LShowFAQ_Anemones = l;
        if (d.nr == Compendium::PestsAlgae) LShowFAQ_Algae = l;
        if (d.nr == Compendium::PestsCreatures) LShowFAQ_Monsters = l;
        auto* dl = named(new TImage(page), d.downloadImage);
        dl->setPicture(DownloadPicture());
        dl->setGeometry(right + rightWidth - 32, y + 2, 28, 28);
        dl->setCursor(Qt::PointingHandCursor);
        connect(dl, &TImage::clicked, this, [this, nr = d.nr] { DisplayFAQ(nr, Download); });
        DownloadImages[d.nr - 1] = dl;
        y += 46;
    }
    LPDFProblems = named(new TLinkLabel({}, page), "LPDFProblems");
    LPDFProblems->setGeometry(right, y + 8, rightWidth, 18);
    LPDFProblems->setHoverColors(QColor(96, 112, 128), kLinkHover);
    SetPixelFont(LPDFProblems, 11);
    connect(LPDFProblems, &TLinkLabel::clicked, this, &FaqPage::LPDFProblemsClick);
}

// Creates a label that opens document nr. Calling the mouse-left handler at once gives it the
// resting look, so that look is defined in one place.
TLinkLabel* FaqPage::addOpenLabel(QWidget* page, const char* name, int nr) {
    auto* l = named(new TLinkLabel({}, page), name);
    SetPixelFont(l, 12);
    LShowFAQMouseLeave(l);
    connect(l, &TLinkLabel::clicked, this, [this, nr] { DisplayFAQ(nr, Open); });
    connect(l, &TLinkLabel::mouseEntered, this, [this, l] { LShowFAQMouseEnter(l); });
    connect(l, &TLinkLabel::mouseLeft, this, [this, l] { LShowFAQMouseLeave(l); });
    return l;
}

// Publishes each document's address under CompendiumUrl1, CompendiumUrl2 and so on. The address is
// looked up at every call, so it follows a change of Language.
void FaqPage::RegisterHandlers(THandlerRegistry& handlers) {
    for (int nr = 1; nr <= kCompendiumCount; ++nr)
        handlers.setText(QStringLiteral("CompendiumUrl%1").arg(nr), [this, nr] { return CompendiumUrl(CompendiumUrls, nr, Language); });
}

// --- Mini FAQ ---------------------------------------------------------------------------------

void FaqPage::MFaqClick(int id) { ShowMFaq(id, FaqLanguage); }

// Shows entry id in lan where the table has that language, otherwise in the one picked in the
// chooser. The title and the answer are read with the same language, so they cannot differ.
void FaqPage::ShowMFaq(int id, int lan) {
    const MiniFaqTable& t = *Texts;
    if (t.Available(lan)) {
        FaqShownLanguage = lan;
    } else {
        std::array<bool, 7> available{};
        for (int l = 1; l <= 7; ++l) available[l - 1] = t.Available(l);
        FAQ_LangSel->Prepare(available, LMiniFAQs->text(), 0);
        ShowModal(*FAQ_LangSel);
    }
    // Still -1 from Prepare when the chooser was closed without a flag.
    if (FaqShownLanguage <= 0) return;
    infoForm_->ShowInfo(QStringLiteral("Mini FAQ"), t.Title(id, FaqShownLanguage), t.Answer(id, FaqShownLanguage));
}

// --- Compendium documents ---------------------------------------------------------------------

void FaqPage::DisplayFAQ(int nr, int mode) {
    // Checked first, so that without a connection neither the chooser nor the save dialog appears.
    if (!state_.Connection.InternetConnected) {
        ShowMessage(UiText(kRowNoInternet) + QLatin1Char('\n') + UiText(kRowCannotLoad));
        return;
    }
    // Preset for the case where the document exists in the current language; Prepare overwrites it
    // with -1 when the chooser is needed.
    FaqShownLanguage = Language;
    CompendiumNr = nr;
    if (CompendiumUrl(CompendiumUrls, nr, Language).isEmpty()) {
        std::array<bool, 7> available{};
        for (int l = 1; l <= 7; ++l) available[l - 1] = !CompendiumUrl(CompendiumUrls, nr, l).isEmpty();
        FAQ_LangSel->Prepare(available, LFAQs->text(), nr);
        ShowModal(*FAQ_LangSel);
        if (FaqShownLanguage <= 0) {
            // Only a download reports that no language was picked; an open request ends silently.
            if (mode == Download) ShowMessage(QStringLiteral("This compendium is not yet available in your language"));
            return;
        }
    }
    const QString url = CompendiumUrl(CompendiumUrls, nr, FaqShownLanguage);
    if (mode == Open) {
        // busy lives until the return, so it spans the OpenUrl call.
        BusyCursor busy;
        OpenUrl(QUrl(url));
        return;
    }
    saveCompendium(url);
}

void FaqPage::saveCompendium(const QString& url) {
    QFileDialog dialog(page_->window());
    dialog.setObjectName(QStringLiteral("SaveDialogFAQ"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The overwrite question below is the program's own.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilter(FileDialogFilter(UiText(kRowPdfFilter)));
    // The dialog adds this suffix to a name typed without one: dosing comes back as dosing.pdf, so
    // the check for an existing file tests the name that is written.
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setDirectory(DesktopOrHomeFolder());
    dialog.selectFile(FileNameFromURL(url));
    // A cancelled dialog ends here, before anything is asked or loaded.
    if (ShowModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString target = dialog.selectedFiles().constFirst();
    if (target.isEmpty()) return;
    // A file the user chose to keep is never touched; one to be overwritten is replaced only once
    // the whole document has arrived.
    if (QFileInfo::exists(target) && MessageDlg(UiText(kRowOverwrite), mtConfirmation, mbYes | mbNo) != mrYes) return;
    // The reply holds the outcome when Download returns, so a failure is reported right here with
    // its own error text.
    const HttpReply reply = HttpClient::Instance().Download(QUrl(url), target, true);
    if (!reply.ok)
        MessageDlg(UiText(kRowCannotLoad) + QStringLiteral("\n\n") + reply.errorText, mtError, mbOK);
}

// The label's own text serves as the heading, so both show the same wording.
void FaqPage::LPDFProblemsClick() {
    infoForm_->ShowInfo(QStringLiteral("Info"), LPDFProblems->text(), UiText(kRowPdfHelp));
}

// The palette and font are changed on copies and set back, since the label hands them out as const
// references. Whatever is set here has to be undone in LShowFAQMouseLeave: cursor, text colour and
// bold.
void FaqPage::LShowFAQMouseEnter(QLabel* label) {
    label->setCursor(Qt::PointingHandCursor);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, label->palette().color(QPalette::Highlight));
    label->setPalette(p);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
}

// The colour goes back to plain black, not to the one before the mouse entered, so a label given
// another colour would lose it after the first hover.
void FaqPage::LShowFAQMouseLeave(QLabel* label) {
    label->unsetCursor();
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(p);
    QFont f = label->font();
    f.setBold(false);
    label->setFont(f);
}

// Page 27.
template <>
void PageEntry<FaqPage>(TPageMaking& m) {
    // The first function makes the page object, the second runs with the finished one: the
    // registered handlers capture its pointer, so it has to exist before they are set.
    m.Pages.add<FaqPage>(
        {.pages = {Page::Faq}}, [&m] { return new FaqPage(m.Ctx.Host.page(Page::Faq), m.Ctx.State, &m.Ctx.Host.infoForm()); },
        [&m](FaqPage& f) {
            f.RegisterHandlers(m.Ctx.Handlers);
            m.finishPages({Page::Faq});
        });
}
