/*
 * Puts two buttons on the journal page: one opens the import dialog for laboratory analyses, the
 * other opens the laboratory's report of the selected measurement. The journal's SelectionChanged
 * signal drives the second one: the selection handler shows or hides the button and leaves the
 * record's number in its tag, and the click handler reads that number back. Depending on the
 * record's vendor number, the report is a web address for the browser or a PDF that is downloaded
 * first.
 */
#include "journal/ui/IcpJournal.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryFile>
#include <QUrl>

#include "core/AppState.h"
#include "core/ui/Artwork.h"
#include "core/ui/Dialogs.h"
#include "core/ui/PageContext.h"
#include "core/ui/PageKit.h"
#include "core/ui/UiHelpers.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "journal/IcpLabs.h"
#include "journal/ui/TFormICPImport.h"
#include "journal/ui/WaterParamsPage.h"
#include "online/Endpoints.h"
#include "online/HttpClient.h"
#include "online/NimboTransport.h"

namespace {
// Rows of the text table.
constexpr int kRowReplyNoPdf = 4006;
constexpr int kRowImportHint = 1961, kRowReportNotFetched = 3409, kRowReportHint = 3410, kRowImportCaption = 3418,
              kRowReportCaption = 3419;
} // namespace

// The page is the QObject parent and so deletes this object; ctx, journal and images are kept as
// references and must outlive it.
TIcpJournal::TIcpJournal(TPageContext& ctx, WaterParamsPage& journal, QWidget* page, const TImageLists& images)
    : QObject(page), ctx_(ctx), journal_(journal), images_(images) {
    BtnAddNewICPResult = named(new QPushButton(page), "BtnAddNewICPResult");
    BtnAddNewICPResult->setGeometry(600, 40, 48, 30);
    BtnAddNewICPResult->setCursor(Qt::PointingHandCursor);
    BtnOpenICP = named(new QPushButton(page), "BtnOpenICP");
    // Under the picture pane, right-aligned with it: the pane's heading stays free.
    BtnOpenICP->setGeometry(Artwork::kBackgroundWidth - 4 - 120, Artwork::kBackgroundHeight - 26, 120, 24);
    BtnOpenICP->setCursor(Qt::PointingHandCursor);
    BtnOpenICP->hide();
    BtnAddNewICPResult->show();
    connect(BtnAddNewICPResult, &QPushButton::clicked, this, &TIcpJournal::BtnAddNewICPResultClick);
    connect(BtnOpenICP, &QPushButton::clicked, this, &TIcpJournal::BtnOpenICPClick);
    connect(&journal, &WaterParamsPage::SelectionChanged, this, &TIcpJournal::SGridChangeSelection);
    retranslate();
}

TIcpJournal::~TIcpJournal() = default;

// Built on the first call and kept in form_, so later openings reuse the same form.
TFormICPImport& TIcpJournal::ImportForm() {
    if (!form_) {
        form_ = std::make_unique<TFormICPImport>(ctx_, images_);
        // The callback reaches the journal through this; form_ is owned here, so the callback does
        // not outlive the object it uses.
        form_->RepaintJournal = [this] {
            journal_.PaintWPChart();
            journal_.ColFilterWPChart(-1, {});
            journal_.PaintDocuGUI();
        };
    }
    return *form_;
}

void TIcpJournal::BtnAddNewICPResultClick() {
    const AppState& s = ctx_.State;
    if (s.TankCount <= 0 || s.SelectedTankIndex < 0) return;
    TFormICPImport& form = ImportForm();
    form.FormShow();
    PlaceOverWindow(form, *ctx_.Host.window());
    ShowModal(form);
}

// Records count from 1: with 12 measurements, 1 to 12 pass, while 0 and 13 fail before the list is
// read.
void TIcpJournal::SGridChangeSelection(int recordIndex, bool oneRow) {
    const auto& list = ctx_.State.LocalMeasurements;
    const bool imported = oneRow && recordIndex >= 1 && recordIndex <= list.count() && list[recordIndex].ICPVendor >= 1 &&
                          !list[recordIndex].ICPAnalysisID.isEmpty();
    BtnOpenICP->setVisible(imported);
    // Set even when the button is hidden, so the tag follows the latest selection.
    SetTag(BtnOpenICP, recordIndex);
}

void TIcpJournal::BtnOpenICPClick() {
    const auto& list = ctx_.State.LocalMeasurements;
    const int n = Tag(BtnOpenICP);
    // The tag is a bare number from an earlier moment, so it is checked against the list as it is
    // now.
    if (n < 1 || n > list.count()) return;
    const TMeasurementRec& r = list[n];
    const EndpointSettings& e = Endpoints();
    if (r.ICPVendor == 1) {
        const QUrl url(IcpLab1ReportUrl(e.IcpLabReportSite1, Language, r.ICPAnalysisID));
        if (url.scheme() == QLatin1String("https") && !IsPlaceholderUrl(url)) OpenUrl(url);
        return;
    }
    if (r.ICPVendor != 2) return;
    // The report's address carries the access key: the program fetches it and hands the desktop
    // only the private file.
    HttpRequest request;
    request.url = QUrl(e.IcpLabRoot2 + IcpLab2PdfCommand(r.ICPAnalysisID, e.IcpLabKey2, Language));
    request.basicAuth = true;
    request.carriesSecret = true;
    request.headers = {{"User-Agent", TNimboTransport::kLaboratoryUserAgent}};
    request.busyCursor = true;
    const HttpReply reply = HttpClient::Instance().Send(request);
    // A reply that is no PDF (a page of the laboratory's) is a failure too.
    bool failed = !reply.ok || !reply.body.startsWith("%PDF");
    QString detail = reply.ok ? UiText(kRowReplyNoPdf) : reply.errorText;
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/OrloCalculator-report-XXXXXX.pdf"));
    // The file is created only after a good reply. A short write, as on a full disk, is a failure,
    // and flush brings out errors that buffering would otherwise hold back.
    if (!failed && (!file->open() || file->write(reply.body) != reply.body.size() || !file->flush())) {
        failed = true;
        detail = file->errorString();
    }
    // No key in what the user is shown.
    if (!e.IcpLabKey2.isEmpty()) {
        // The key can appear as typed or percent-encoded, as in a+b and a%2Bb, so both spellings
        // are masked. An empty key is kept out because replacing an empty string would insert the
        // stars between all characters.
        detail.replace(e.IcpLabKey2, QStringLiteral("***"));
        detail.replace(QString::fromLatin1(QUrl::toPercentEncoding(e.IcpLabKey2)), QStringLiteral("***"));
    }
    if (failed) {
        MessageDlg(UiText(kRowReportNotFetched) + (detail.isEmpty() ? QString() : QStringLiteral("\r\n") + detail), mtWarning, mbOK);
        return;
    }
    file->close();
    const QString path = file->fileName();
    // QTemporaryFile removes its file when destroyed; keeping the object here leaves the file in
    // place for the viewer that opens it next.
    reports_.push_back(std::move(file));
    OpenUrl(QUrl::fromLocalFile(path));
}

QStringList TIcpJournal::ReportFiles() const {
    QStringList files;
    for (const auto& f : reports_) files << f->fileName();
    return files;
}

// A selection made for the previous tank no longer applies, so its report button goes.
void TIcpJournal::tankShown(int) { BtnOpenICP->hide(); }
void TIcpJournal::clear() { BtnOpenICP->hide(); }

void TIcpJournal::retranslate() {
    BtnAddNewICPResult->setText(UiText(kRowImportCaption));
    BtnOpenICP->setText(UiText(kRowReportCaption));
    SetHint(BtnOpenICP, UiText(kRowReportHint));
    SetHint(BtnAddNewICPResult, UiText(kRowImportHint));
}
