/*
 * Shows one picture with a header, a position label and a bar of tool buttons, and offers a helper
 * that copies a stored picture to a place the user picks. Showing or clearing a picture switches
 * the tools' visibility, which lays out the controls again, and each layout ends by scaling the
 * picture to the view. The pane connects no button itself: the buttons are public members for its
 * owner to wire up. The full-size pixmap and the shown_ flag are the state that display, layout
 * and scaling share.
 */
#include "journal/ui/PicturePane.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTransform>

#include "core/Files.h"
#include "core/Pictures.h"
#include "core/ui/Artwork.h"
#include "core/ui/Dialogs.h"
#include "core/ui/LazyPicture.h"
#include "core/ui/PageKit.h"
#include "core/ui/ShownPicture.h"
#include "core/ui/widgets/TextStyle.h"
#include "i18n/TextTable.h"

namespace {
constexpr int kRowFullScreenHint = 652, kRowImageSize = 844, kRowSaveAs = 1990, kRowOverwrite = 1991;
constexpr int kToolSize = 28, kBarHeight = 34, kHeaderHeight = 48;
} // namespace

TPictureView::TPictureView(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
}

// Only the left button emits the signal; the base class still gets the event in either case.
void TPictureView::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) Q_EMIT doubleClicked();
    QLabel::mouseDoubleClickEvent(e);
}

QString PictureSizeHint(const QString& file) {
    QImageReader reader(file);
    // QImageReader can often give the size from the file's header, without decoding the whole
    // picture.
    const QSize size = reader.size();
    if (!size.isValid()) return {};
    // The 270 degree transformation contains the 90 degree flag, so one test covers both quarter
    // turns. A file stored as 4000 by 3000 with either of them is reported as 3000x4000.
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    const int first = turned ? size.height() : size.width(), second = turned ? size.width() : size.height();
    return UiText(kRowFullScreenHint) + QStringLiteral("\r\n") + UiText(kRowImageSize) + QStringLiteral(": ") + QString::number(first) +
           QLatin1Char('x') + QString::number(second);
}

TPicturePane::TPicturePane(QWidget* parent, const Names& n) : QFrame(parent) {
    named(this, n.pane);
    setFrameShape(QFrame::StyledPanel);
    Header = named(new QLabel(this), n.header);
    Header->setWordWrap(true);
    Header->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetTextStyle(Header, u"font-weight: bold; font-size: 11px; color: #1e5a96;");
    View = named(new TPictureView(this), n.view);
    Position = named(new QLabel(this), n.position);
    Position->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const auto tool = [this](const char* name, const QIcon& icon) {
        auto* b = named(new QPushButton(this), name);
        b->setIcon(icon);
        b->setIconSize(QSize(18, 18));
        b->setFixedSize(kToolSize, kToolSize);
        b->setCursor(Qt::PointingHandCursor);
        b->setFlat(true);
        return b;
    };
    QStyle* s = style();
    Add = tool(n.add, TLazyPicture([] { return Artwork::Tool(Artwork::ToolIcon::Add, 18); }, QSize(18, 18)).icon());
    Remove = tool(n.remove, s->standardIcon(QStyle::SP_TrashIcon));
    First = tool(n.first, s->standardIcon(QStyle::SP_MediaSkipBackward));
    Previous = tool(n.previous, s->standardIcon(QStyle::SP_MediaSeekBackward));
    Next = tool(n.next, s->standardIcon(QStyle::SP_MediaSeekForward));
    Last = tool(n.last, s->standardIcon(QStyle::SP_MediaSkipForward));
    RotateLeft = tool(n.rotateLeft, s->standardIcon(QStyle::SP_BrowserReload));
    // The style's reload icon serves both directions; scaling x by -1 mirrors it for the right
    // turn.
    RotateRight = tool(n.rotateRight, QIcon(s->standardIcon(QStyle::SP_BrowserReload).pixmap(18, 18).transformed(QTransform().scale(-1, 1))));
    SaveAs = tool(n.saveAs, s->standardIcon(QStyle::SP_DialogSaveButton));
    // Must come last: it ends in layoutControls, which uses the header, the view, the label and
    // all nine buttons.
    clearPicture();
}

void TPicturePane::showPictureTools(bool visible) {
    // Add is left out on purpose of the list, so it stays usable while the pane is empty.
    for (QPushButton* b : {Remove, First, Previous, Next, Last, RotateLeft, RotateRight, SaveAs}) b->setVisible(visible);
    Position->setVisible(visible);
    // The header's width depends on whether the position label is hidden, so a change of
    // visibility needs a new layout.
    layoutControls();
}

bool TPicturePane::showPicture(const QString& file, const QString& position) {
    const QImage image = file.isEmpty() ? QImage() : LoadShownPicture(file, this);
    if (image.isNull()) {
        clearPicture();
        return false;
    }
    // Kept at full size, so that each rescale starts from the original and repeated resizing does
    // not blur the picture. It is set together with shown_ before the layout below, because
    // rescale does nothing while shown_ is false.
    picture_ = QPixmap::fromImage(image);
    shown_ = true;
    View->setToolTip(PictureSizeHint(file));
    Position->setText(position);
    View->show();
    showPictureTools(true);
    rescale();
    return true;
}

void TPicturePane::clearPicture() {
    picture_ = QPixmap();
    shown_ = false;
    View->clear();
    View->setToolTip(QString());
    Position->clear();
    showPictureTools(false);
}

void TPicturePane::addTool(QPushButton* tool) {
    tool->setParent(this);
    // There is one slot: a later call replaces the earlier tool in the layout. The pane becomes
    // the tool's parent and so deletes it.
    extra_ = tool;
    layoutControls();
}

void TPicturePane::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    layoutControls();
}

// Places everything by hand from the pane's current size: the header on top, the tool bar at the
// bottom, the view in what remains. isHidden is asked rather than isVisible because it reports the
// label's own state even before the pane is on screen. At a width of 300 the header gets 288 with
// the label hidden and 190 with it shown.
void TPicturePane::layoutControls() {
    const int w = width(), h = height();
    // The header takes the width the position label leaves and room for three lines (its text
    // follows the language after the layout).
    const int headerWidth = std::max(0, Position->isHidden() ? w - 12 : w - 110);
    // A long wrapped text may push the height past the minimum; the view then starts lower and
    // shrinks, down to 0 if need be.
    const int headerHeight = std::max(kHeaderHeight, Header->heightForWidth(headerWidth));
    Header->setGeometry(6, 2, headerWidth, headerHeight);
    Position->setGeometry(w - 104, 4, 96, 22);
    const int top = headerHeight + 4;
    View->setGeometry(4, top, w - 8, std::max(0, h - top - kBarHeight));
    // The tool pictures share the bar.
    QList<QPushButton*> tools{Add, Remove, First, Previous, Next, Last, RotateLeft, RotateRight, SaveAs};
    if (extra_) tools << extra_;
    // The buttons move closer together when the bar is narrow. At a width of 300, nine tools get a
    // step of 288 / 9 = 32 and keep their 28 pixels; a tenth lowers the step to 28 and the button
    // width to 26.
    const int step = std::min(kToolSize + 4, (w - 12) / int(tools.size()));
    int x = 6;
    for (QPushButton* b : tools) {
        b->setFixedSize(std::min(kToolSize, step - 2), kToolSize);
        b->move(x, h - kBarHeight + 3);
        x += step;
    }
    rescale();
}

void TPicturePane::rescale() {
    // An empty pane has nothing to scale, and a view without area gives no size to scale to.
    if (!shown_ || View->width() <= 0 || View->height() <= 0) return;
    View->setPixmap(picture_.scaled(View->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

bool SaveAsJpg(const QString& SourceFN, const QString& DestFN,
               const std::function<QString(const QString&, const QString&, const QString&, const QString&)>& chooseSaveFile) {
    if (!QFileInfo::exists(SourceFN)) {
        MessageDlg(QStringLiteral("Error: File not Found"), mtError, mbOK);
        return false;
    }
    // DestFN is only the suggestion for the dialog; the path it returns is what counts, and an
    // empty one means no copy is made.
    const QString target = chooseSaveFile(UiText(kRowSaveAs), QStringLiteral("JPG image (*.jpg)"), QStringLiteral("jpg"), DestFN);
    if (target.isEmpty()) return false;
    if (QFileInfo::exists(target) && MessageDlg(UiText(kRowOverwrite), mtConfirmation, mbYes | mbNo) != mrYes) return false;
    const FileOpResult r = CopyFileEx(SourceFN, target, false);
    if (!r) MessageDlg(r.notDone.join(QStringLiteral("\r\n")), mtError, mbOK);
    return r.ok;
}
