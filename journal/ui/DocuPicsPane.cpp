/*
 * Drives the picture pane for the current tank's documentation pictures. DocuPicPosition is the
 * shared state: a place counted from 1 in the browse list, whose entries are in turn rows of
 * LocalDocuPics. Adding and deleting go through ShowLastDocuPic, which rebuilds the browse list
 * and repaints, while browsing and rotating repaint the picture alone. Additions, rotations and
 * edited notes pass through saveAndSynchronize once the list in memory is up to date.
 */
#include "journal/ui/DocuPicsPane.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QStyle>

#include "core/AppState.h"
#include "core/Files.h"
#include "core/Pictures.h"
#include "core/SyncedRecord.h"
#include "core/ui/Artwork.h"
#include "core/ui/Dialogs.h"
#include "core/ui/LazyPicture.h"
#include "core/ui/PageKit.h"
#include "core/ui/TanksModel.h"
#include "i18n/TextTable.h"
#include "journal/Livestock.h"
#include "journal/ui/PicturePane.h"
#include "journal/ui/TPicForm.h"
#include "storage/DocuPicFile.h"
#include "storage/PictureImports.h"
#include "storage/TankFolder.h"

namespace {
constexpr int kRowImportPicture = 518, kRowGraphicFiles = 474, kRowImportFailed = 805, kRowDeletePicture = 517, kRowDocumentation = 843;
} // namespace

DocuPicsPane::DocuPicsPane(TPageContext& ctx, const TTanksModel& tanks, QWidget* page, const QRect& area) : QObject(page), ctx_(ctx), page_(page) {
    setObjectName(QStringLiteral("DocuPicsPaneObject"));
    ChooseOpenFile = [this](const QString& title, const QString& filter) { return ChooseOpenFileDialog(ctx_.Host.openDialog(), title, filter); };
    ChooseSaveFile = [this](const QString& title, const QString& filter, const QString& suffix, const QString& start) {
        return ChooseSaveFileDialog(page_->window(), title, filter, suffix, start);
    };
    Pane = new TPicturePane(page, {"PanDocuPics", "ImageEnDocuPic", "LDocuPicPosition", "LSaveDocuPics", "ImgDocuPicAdd", "ImgDocuPicDelete",
                                   "ImgFirstDocuPic", "ImgPreviousDocuPic", "ImgNextDocuPic", "ImgLastDocuPic", "ImgROLDocuPic", "ImgRORDocuPic",
                                   "ImgSaveAsDocuPic"});
    Pane->setGeometry(area);
    ImgDocuPicFullScreen = named(new QPushButton(Pane), "ImgDocuPicFullScreen");
    ImgDocuPicFullScreen->setIcon(TLazyPicture([] { return Artwork::Tool(Artwork::ToolIcon::FullScreen, 18); }, QSize(18, 18)).icon());
    ImgDocuPicFullScreen->setFlat(true);
    Pane->addTool(ImgDocuPicFullScreen);

    connect(Pane->Add, &QPushButton::clicked, this, &DocuPicsPane::ImgDocuPicAddClick);
    connect(Pane->Remove, &QPushButton::clicked, this, &DocuPicsPane::ImgDocuPicDeleteClick);
    connect(Pane->First, &QPushButton::clicked, this, [this] { BrowseDocuPic(-2); });
    connect(Pane->Previous, &QPushButton::clicked, this, [this] { BrowseDocuPic(-1); });
    connect(Pane->Next, &QPushButton::clicked, this, [this] { BrowseDocuPic(1); });
    connect(Pane->Last, &QPushButton::clicked, this, [this] { BrowseDocuPic(2); });
    connect(Pane->RotateLeft, &QPushButton::clicked, this, [this] { RotateDocuPic(true); });
    connect(Pane->RotateRight, &QPushButton::clicked, this, [this] { RotateDocuPic(false); });
    connect(Pane->SaveAs, &QPushButton::clicked, this, &DocuPicsPane::ImgSaveAsDocuPicClick);
    connect(Pane->View, &TPictureView::doubleClicked, this, &DocuPicsPane::ImageEnDocuPicDblClick);
    connect(ImgDocuPicFullScreen, &QPushButton::clicked, this, &DocuPicsPane::ImageEnDocuPicDblClick);
    // Downloaded again, the pictures are shown as after a tank switch.
    connect(&tanks, &TTanksModel::tankDataReloaded, this, [this](int TI) { tankShown(TI); });
    ctx_.Host.addPage(*this, *this);
    ShowLastDocuPic();
}

DocuPicsPane::~DocuPicsPane() = default;

// Two lists, both counted from 1: with the browse list 3, 5, 8, position 2 gives row 5 of
// LocalDocuPics. 0 means no picture, which callers test as i < 1.
int DocuPicsPane::CurrentDocuPic() const {
    const auto& list = ctx_.State.DocuPicBrowseList;
    return DocuPicPosition >= 1 && DocuPicPosition <= int(list.size()) ? list[size_t(DocuPicPosition - 1)] : 0;
}

QString DocuPicsPane::currentFile() const {
    const AppState& s = ctx_.State;
    const int i = CurrentDocuPic();
    // The browse list is built separately from the picture list, so its row is checked against the
    // count; the empty name then stands for no file.
    if (i < 1 || i > s.LocalDocuPics.count()) return {};
    return PicID2Filename(s.DataFolder, s.ListsTankID, s.LocalDocuPics[i].ID);
}

void DocuPicsPane::saveAndSynchronize() { SaveDocuPicsAndSynchronizeWithNimbo(ctx_.State, SyncServices(ctx_)); }

// Run after a picture is added or deleted, since the rows in the old browse list may no longer
// fit. The rebuild returns the position to show.
void DocuPicsPane::ShowLastDocuPic() {
    DocuPicPosition = BuildDocuPicIDArray(ctx_.State);
    PaintDocuGUI();
    PaintDocuImage();
}

void DocuPicsPane::PaintDocuGUI() {
    const AppState& s = ctx_.State;
    Pane->setVisible(s.TankCount >= 1);
    Pane->View->setVisible(s.TankCount >= 1 && !s.DocuPicBrowseList.empty());
    ImgDocuPicFullScreen->setVisible(Pane->showsPicture());
}

// Position 2 of 5 reads 2/5 (Total:5). When the pane cannot show the file, its view is hidden.
void DocuPicsPane::PaintDocuImage() {
    const int n = int(ctx_.State.DocuPicBrowseList.size());
    const QString position = QString::number(DocuPicPosition) + QLatin1Char('/') + QString::number(n) + QStringLiteral(" (Total:") +
                             QString::number(n) + QLatin1Char(')');
    if (!Pane->showPicture(currentFile(), position)) Pane->View->hide();
    ImgDocuPicFullScreen->setVisible(Pane->showsPicture());
}

void DocuPicsPane::ImgDocuPicAddClick() {
    AppState& s = ctx_.State;
    if (s.TankCount < 1 || !s.currentTank() || s.ListsTankID.isEmpty()) return;
    if (s.LocalDocuPics.full()) {
        MessageDlg(DocuPicturesFullMessage(), mtWarning, mbOK);
        return;
    }
    // Must come before the file name is formed, which takes its ID from the scratch record
    // prepared here.
    PrepareDocuPicTemplate(s, Now());
    const QString file = PicID2Filename(s.DataFolder, s.ListsTankID, s.LocalDocuPics.scratch().ID);
    const QString folder = QFileInfo(file).path();
    // Noted until the list names the picture: a kill in between leaves no picture unlisted.
    const int r = file.isEmpty() || !BeginPictureImport(folder, file) ? int(ImportPicSaveFailed) : ImportPic(file, s.PictureMaxWidth, [this] {
        return ChooseOpenFile(UiText(kRowImportPicture), FileDialogFilter(UiText(kRowGraphicFiles)));
    });
    if (r != ImportPicStored) {
        // The note is taken back for a cancelled import as well as for a failed one, but a
        // cancelled one brings no message.
        if (!file.isEmpty()) EndPictureImport(folder, file);
        if (r != ImportPicCancelled) MessageDlg(UiText(kRowImportFailed), mtError, mbOK);
        return;
    }
    // Appended before ShowLastDocuPic, which builds the browse list from the state. The import
    // note ends after the save, because the stored list has to name the picture by then.
    s.LocalDocuPics.append(s.LocalDocuPics.scratch());
    ShowLastDocuPic();
    saveAndSynchronize();
    EndPictureImport(folder, file);
}

void DocuPicsPane::ImgDocuPicDeleteClick() {
    const int i = CurrentDocuPic();
    if (i < 1) return;
    if (MessageDlg(UiText(kRowDeletePicture), mtConfirmation, mbYes | mbNo) != mrYes) return;
    DeleteDocuPicture(ctx_.State, SyncServices(ctx_), i);
    ShowLastDocuPic();
}

// Steps stop at both ends without wrapping: of 5 pictures, step 1 from position 5 stays at 5 and
// returns without a repaint. Values other than -2, -1 and 1 go to the last picture.
void DocuPicsPane::BrowseDocuPic(int step) {
    const int n = int(ctx_.State.DocuPicBrowseList.size());
    if (n < 1) return;
    int p = DocuPicPosition;
    switch (step) {
    case -2: p = 1; break;
    case -1: p = std::max(1, p - 1); break;
    case 1: p = std::min(n, p + 1); break;
    default: p = n; break;
    }
    if (p == DocuPicPosition) return;
    DocuPicPosition = p;
    PaintDocuImage();
}

void DocuPicsPane::RotateDocuPic(bool counterClockwise) {
    const int i = CurrentDocuPic();
    const QString file = currentFile();
    if (i < 1 || file.isEmpty() || !RotateAndSaveJPG(file, counterClockwise)) return;
    TDocuPicRec& p = ctx_.State.LocalDocuPics[i];
    // True here, where the picture file itself has changed; the large view passes false for a new
    // note or date.
    MarkDocuPicEdited(p, true);
    PaintDocuImage();
    saveAndSynchronize();
}

void DocuPicsPane::ImgSaveAsDocuPicClick() {
    const QString file = currentFile();
    if (file.isEmpty()) return;
    const TTAnkRec* tank = ctx_.State.currentTank();
    SaveAsJpg(file, QDir(DesktopOrHomeFolder()).filePath(SafeCopyFileName(tank ? tank->name : QString())), ChooseSaveFile);
}

void DocuPicsPane::ImageEnDocuPicDblClick() {
    const int i = CurrentDocuPic();
    const QString file = currentFile();
    if (i < 1 || !QFileInfo::exists(file)) return;
    const TDocuPicRec& p = ctx_.State.LocalDocuPics[i];
    picForm_ = std::make_unique<TPicForm>(page_->window(), 1);
    // Captures the row, not a reference to the record, and looks it up again when called, since
    // the list may have changed while the form is open; a row past the end is dropped without
    // saving.
    picForm_->SaveChanges = [this, i](const QString& note, TDateTime date) {
        AppState& s = ctx_.State;
        if (i > s.LocalDocuPics.count()) return;
        TDocuPicRec& q = s.LocalDocuPics[i];
        q.note = note;
        q.date = date;
        MarkDocuPicEdited(q, false);
        saveAndSynchronize();
    };
    if (picForm_->FormShow(file, UiText(kRowDocumentation), p.note, p.date)) ShowModal(*picForm_);
}

void DocuPicsPane::tankShown(int) { ShowLastDocuPic(); }

void DocuPicsPane::clear() {
    // Position 0 makes CurrentDocuPic give 0 and currentFile an empty name, so deleting, rotating
    // and saving a copy find no picture. The pane is cleared before PaintDocuGUI, which asks it
    // whether it shows a picture.
    DocuPicPosition = 0;
    Pane->clearPicture();
    PaintDocuGUI();
}
