/*
 * Runs the livestock page: a grid of the tank's animals with two filters, beside a pane with the
 * pictures of the selected one. Each grid row carries its animal's record index, which animalOfRow
 * reads back, because rows and records stand in different orders. CurrentAnimal and
 * CurrentAnimalPic hold the selection that the menu, the editor and the picture buttons work on;
 * both count from 1, and 0 means none. PaintAnimalGrid rebuilds the rows with all of them visible,
 * and ColFilterAnimalChart then hides those that fail the filters, so a filtered view needs both
 * calls in that order.
 */
#include "journal/ui/AnimalsPage.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTableWidget>

#include <algorithm>
#include <array>
#include <cmath>

#include "core/AppState.h"
#include "core/Files.h"
#include "core/Identifiers.h"
#include "core/SyncedRecord.h"
#include "core/Numbers.h"
#include "core/Pictures.h"
#include "core/ui/Artwork.h"
#include "core/ui/Dialogs.h"
#include "core/ui/ImageLists.h"
#include "core/ui/PageKit.h"
#include "core/ui/widgets/Controls.h"
#include "core/ui/widgets/TextStyle.h"
#include "i18n/TextTable.h"
#include "journal/Livestock.h"
#include "journal/XlsWorkbook.h"
#include "journal/ui/PicturePane.h"
#include "journal/ui/TAnimalEditForm.h"
#include "journal/ui/TPicForm.h"
#include "storage/AnimalFiles.h"
#include "storage/PictureImports.h"
#include "storage/SettingsLoader.h"
#include "storage/SettingsModel.h"
#include "storage/TankFolder.h"
#include "storage/TankSyncServices.h"
#include "core/ui/PageRegistry.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/TanksModel.h"

namespace {
constexpr int kRowSaveAsExcel = 128, kRowFileInUse = 838, kRowSelectPicture = 631, kRowEditAnimal = 842, kRowOneLineOnly = 1416,
              kRowSelectALine = 1417, kRowDeleteOne = 1418, kRowDeletePicture = 517, kRowAdd = 548, kRowGraphicFiles = 474,
              kRowImportFailed = 805, kRowAddAnimalsFirst = 662;
// The same step number serves collecting and applying, so the page's settings keep one place in
// both sequences.
constexpr int kStepAnimals = 710;
// The paint stage's step 11 shows the current animal's picture.
constexpr int kPaintAnimalImage = 110;
// The columns shown: name, genus, buying date, status, seller, price, count, note.
constexpr int kAnimalVisibleColumns = 8;
const QColor kFilterOnColour(30, 110, 200);

// The "off" picture is derived from the "on" picture through the icon's disabled look, so there is
// only one piece of artwork to keep.
QPixmap filterPicture(bool on) {
    const QPixmap p = Artwork::Tool(Artwork::ToolIcon::Filter, 20);
    return on ? p : QIcon(p).pixmap(QSize(20, 20), QIcon::Disabled);
}
// Draws a cell's text wrapped at its blanks and, where one word is wider than the cell (a long
// German name in a narrow column), inside that word, so that no text of the grid ends in an
// ellipsis; the rows take the height of their wrapped texts. The height a row is given and the
// lines painted come from one layout of the text.
class WrapAnywhereDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Taken off the left and right both when painting and in Needed. If the two used different
    // margins, the rows would be measured for other line breaks than those painted.
    static constexpr int kMargin = 3;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const QString text = o.text;
        // With its text emptied, the option makes the style draw only the background, selection
        // and the like; the wrapped text is painted over that below. Left in place, the text would
        // be drawn twice.
        o.text.clear();
        const QWidget* w = o.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
        const QRect r = o.rect.adjusted(kMargin, 1, -kMargin, -1);
        QTextLayout layout(text, o.font);
        const qreal height = LayOut(layout, r.width());
        // Centred as the alignment asks; a text taller than its cell (a long note) shows its
        // beginning.
        qreal top = r.top();
        // Only a text that fits is moved down: 20 pixels of text in a cell 50 high start 15 below
        // the top when centred. A taller one keeps its start at the top, and the clip rectangle
        // cuts off its end.
        if (height < r.height()) {
            if (o.displayAlignment & Qt::AlignVCenter) top += (r.height() - height) / 2;
            else if (o.displayAlignment & Qt::AlignBottom) top += r.height() - height;
        }
        p->save();
        p->setClipRect(r);
        p->setPen(o.palette.color(o.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
                                  o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            qreal left = r.left();
            // The room left beside this line alone, so each line of a wrapped text is aligned for
            // itself.
            const qreal free = r.width() - line.naturalTextWidth();
            if (o.displayAlignment & Qt::AlignRight) left += free;
            else if (o.displayAlignment & Qt::AlignHCenter) left += free / 2;
            // Drawing adds the line's own position to the point given. Its y, set in LayOut, moves
            // each line below the one before, so top stays the same for all; its x is taken off so
            // that left alone decides the horizontal place.
            line.draw(p, QPointF(left - line.x(), top));
        }
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        return Needed(o.font, o.rect.width(), o.text);
    }
    // The size a text takes wrapped in a cell of that width, with room above and below.
    static QSize Needed(const QFont& font, int cellWidth, const QString& text) {
        // ColumnDisplaySGridMyAnimals calls this directly with the widths it has planned, before
        // the rows have their heights. A change to the layout here changes the height of every row
        // of the grid.
        QTextLayout layout(text, font);
        // The margins can exceed a very narrow cell; the line width is then held at 1 instead of
        // going negative.
        const qreal height = LayOut(layout, std::max(1, cellWidth - 2 * kMargin));
        qreal widest = 0;
        for (int i = 0; i < layout.lineCount(); ++i) widest = std::max(widest, layout.lineAt(i).naturalTextWidth());
        const int lines = std::max(1, layout.lineCount());
        // The height is the larger of the laid-out height and the line count times the font
        // height, plus 6 for the room above and below. Two lines laid out 32 high in a font 15
        // high give 38. A text without lines still counts as one.
        return {int(std::ceil(widest)) + 2 * kMargin, std::max(int(std::ceil(height)), lines * QFontMetrics(font).height()) + 6};
    }

private:
    // Lays the text out in lines of that width, broken at blanks and inside a word only where
    // the word is wider than the line; the lines' height.
    static qreal LayOut(QTextLayout& layout, int width) {
        QTextOption wrap;
        wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(wrap);
        layout.beginLayout();
        qreal y = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width comes first: it decides how much text the line takes, and only then is the
            // line's height known for placing the next one.
            line.setLineWidth(width);
            // Lines a line spacing apart, as the font sets text.
            line.setLeadingIncluded(true);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        return y;
    }
};
} // namespace

// The page widget is the parent of this object and so deletes it. The order inside matters: build
// creates the widgets that the connections below need, and the first layout and visibility pass
// come last.
AnimalsPage::AnimalsPage(TPageContext& ctx, const TTanksModel& tanks, QWidget* page, const TImageLists& images) : QObject(page), ctx_(ctx), images_(images), page_(page) {
    setObjectName(QStringLiteral("AnimalsPageObject"));
    // The page's methods open files through these two function members instead of calling the
    // dialogs themselves, so another chooser can be put in their place.
    ChooseOpenFile = [this](const QString& title, const QString& filter) { return ChooseOpenFileDialog(ctx_.Host.openDialog(), title, filter); };
    ChooseSaveFile = [this](const QString& title, const QString& filter, const QString& suffix, const QString& start) {
        return ChooseSaveFileDialog(page_->window(), title, filter, suffix, start);
    };
    build(page);

    connect(BtnAnimalAdd, &QPushButton::clicked, this, &AnimalsPage::AddAnimal);
    connect(ImgEnterAnimalsHere, &TImage::clicked, this, &AnimalsPage::AddAnimal);
    connect(AniWP_Add, &QAction::triggered, this, &AnimalsPage::AddAnimal);
    connect(AniWP_Edit, &QAction::triggered, this, &AnimalsPage::AniWP_EditClick);
    connect(AniWP_Delete, &QAction::triggered, this, &AnimalsPage::AniWP_DeleteClick);
    connect(AniWP_SaveExcel, &QAction::triggered, this, &AnimalsPage::SaveAnimalsAsExcel);
    connect(CBAnimalFilter_Genus, &TComboBox::Change, this, &AnimalsPage::FilterChange);
    connect(CBAnimalFilter_IsLiving, &TComboBox::Change, this, &AnimalsPage::FilterChange);
    // Acts only when the row changes, so that moving sideways within a row does not load the
    // picture again. A row of -1, as when the grid is emptied, is passed over; clear therefore
    // resets the selection itself.
    connect(SGMyAnimals, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (row >= 0 && row != previous) AnimalRowChange(row);
    });
    connect(SGMyAnimals, &QTableWidget::cellClicked, this, &AnimalsPage::SGMyAnimalsClickCell);
    // A header click goes to the same handler with row -1, which is how that handler tells it from
    // a click in a cell.
    connect(SGMyAnimals->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) { SGMyAnimalsClickCell(-1, col); });
    connect(SGMyAnimals, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { SGMyAnimalsDblClickCell(row); });
    connect(SGMyAnimals, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // For a scroll area such as this table the position comes in viewport coordinates, which
        // is what rowAt takes and why the viewport maps it to the screen.
        const int row = SGMyAnimals->rowAt(pos.y());
        if (row >= 0) SGMyAnimalsRightClickCell(row, SGMyAnimals->viewport()->mapToGlobal(pos));
    });
    connect(PanAnimalPics->Add, &QPushButton::clicked, this, &AnimalsPage::ImgAddAnimalPicClick);
    connect(PanAnimalPics->Remove, &QPushButton::clicked, this, &AnimalsPage::ImgDeleteAnimalPicClick);
    // The steps -2, -1, 1 and 2 stand for first, previous, next and last, as BrowseAnimalPic reads
    // them.
    connect(PanAnimalPics->First, &QPushButton::clicked, this, [this] { BrowseAnimalPic(-2); });
    connect(PanAnimalPics->Previous, &QPushButton::clicked, this, [this] { BrowseAnimalPic(-1); });
    connect(PanAnimalPics->Next, &QPushButton::clicked, this, [this] { BrowseAnimalPic(1); });
    connect(PanAnimalPics->Last, &QPushButton::clicked, this, [this] { BrowseAnimalPic(2); });
    connect(PanAnimalPics->RotateLeft, &QPushButton::clicked, this, [this] { RotateAnimalPic(true); });
    connect(PanAnimalPics->RotateRight, &QPushButton::clicked, this, [this] { RotateAnimalPic(false); });
    connect(PanAnimalPics->SaveAs, &QPushButton::clicked, this, &AnimalsPage::ImgSaveAnimalAsClick);
    connect(PanAnimalPics->View, &TPictureView::doubleClicked, this, &AnimalsPage::ImageEnAnimalPicDblClick);

    // The settings file keeps the two filters and the grid's order.
    ctx_.Loader.CollectSettings.add(kStepAnimals, [this](TSettingsModel& m) {
        // A combo box with nothing chosen would give a negative index; 0, the unfiltered entry, is
        // stored instead.
        m.CBAnimalFilter_Genus = std::max(0, CBAnimalFilter_Genus->ItemIndex());
        m.CBAnimalFilter_IsLiving = std::max(0, CBAnimalFilter_IsLiving->ItemIndex());
        m.AnimalGridNewestFirst = AnimalGridNewestFirst;
    });
    ctx_.Loader.ApplySettings.add(kStepAnimals, [this](const TSettingsModel& m) {
        // An index outside the combo box falls back to 0, the unfiltered entry: the genus box has
        // six entries, so a stored 9 selects entry 0.
        CBAnimalFilter_Genus->setItemIndex(m.CBAnimalFilter_Genus >= 0 && m.CBAnimalFilter_Genus < CBAnimalFilter_Genus->count() ? m.CBAnimalFilter_Genus : 0);
        CBAnimalFilter_IsLiving->setItemIndex(m.CBAnimalFilter_IsLiving >= 0 && m.CBAnimalFilter_IsLiving < CBAnimalFilter_IsLiving->count() ? m.CBAnimalFilter_IsLiving : 0);
        AnimalGridNewestFirst = m.AnimalGridNewestFirst;
    });
    // The paint stage shows the current animal's picture; every tank switch repaints the list.
    ctx_.Steps.PaintStage.add(kPaintAnimalImage, [this] { PaintAnimalImage(CurrentAnimalPic, CurrentAnimalPic); });
    // Downloaded again, the animals are sorted and shown as after a tank switch.
    connect(&tanks, &TTanksModel::tankDataReloaded, this, [this](int TI) { tankShown(TI); });
    ctx_.Host.addPage(*this, *this);
    ColumnDisplaySGridMyAnimals();
    PaintAnimalGUI();
}

AnimalsPage::~AnimalsPage() = default;

void AnimalsPage::build(QWidget* page) {
    const int W = Artwork::kBackgroundWidth, H = Artwork::kBackgroundHeight;
    LMyAnimalsHeader = PageHeader(page, "LMyAnimalsHeader");
    ImgNimboIconAnimals = named(new TImage(page), "ImgNimboIconAnimals");
    ImgNimboIconAnimals->setPicture([] { return Artwork::StatusPicture(Artwork::Status::NimboOnline, 28); }, QSize(28, 28));
    ImgNimboIconAnimals->setGeometry(W - 110, 4, 28, 28);
    ImgNimboIconAnimals->hide();

    BtnAnimalAdd = named(new QPushButton(page), "BtnAnimalAdd");
    BtnAnimalAdd->setIcon(TLazyPicture([] { return Artwork::Tool(Artwork::ToolIcon::Add, 22); }, QSize(22, 22)).icon());
    BtnAnimalAdd->setIconSize(QSize(22, 22));
    BtnAnimalAdd->setGeometry(8, 40, 36, 30);
    BtnAnimalAdd->setCursor(Qt::PointingHandCursor);

    // The grid takes most of the page, so that all eight of its columns are in view; the picture
    // pane beside it shows the selected animal's picture.
    const int gridWidth = W * 70 / 100;
    PanAnimalFilter = named(new QFrame(page), "PanAnimalFilter");
    PanAnimalFilter->setGeometry(52, 40, gridWidth - 52 - 40, 32);
    CBAnimalFilter_Genus = named(new TComboBox(PanAnimalFilter), "CBAnimalFilter_Genus");
    CBAnimalFilter_Genus->setGeometry(0, 3, 165, 26);
    // The position in the box is the filter value handed to AnimalPassesFilters, and entry 0
    // counts as no filter. The order of these text rows must therefore match what that function
    // expects.
    for (int row = 883; row <= 888; ++row) CBAnimalFilter_Genus->addItem(UiText(row));
    CBAnimalFilter_Genus->setItemIndex(0);
    ImgFilterAnimalsGenusOn = named(new TImage(PanAnimalFilter), "ImgFilterAnimalsGenusOn");
    ImgFilterAnimalsGenusOn->setGeometry(170, 6, 20, 20);
    CBAnimalFilter_IsLiving = named(new TComboBox(PanAnimalFilter), "CBAnimalFilter_IsLiving");
    CBAnimalFilter_IsLiving->setGeometry(198, 3, 125, 26);
    for (int row = 889; row <= 890; ++row) CBAnimalFilter_IsLiving->addItem(UiText(row));
    CBAnimalFilter_IsLiving->setItemIndex(0);
    ImgFilterAnimalsIsLivingOn = named(new TImage(PanAnimalFilter), "ImgFilterAnimalsIsLivingOn");
    ImgFilterAnimalsIsLivingOn->setGeometry(328, 6, 20, 20);
    for (TImage* i : {ImgFilterAnimalsGenusOn, ImgFilterAnimalsIsLivingOn}) {
        i->setPicture(filterPicture(false));
        i->setCursor(Qt::PointingHandCursor);
        // Lets eventFilter see the double-clicks on the two filter pictures.
        i->installEventFilter(this);
    }
    SIMyAnimalsInFilter = named(new TBadge(PanAnimalFilter), "SIMyAnimalsInFilter");
    SIMyAnimalsInFilter->move(354, 5);
    SIMyAnimals = named(new TBadge(page), "SIMyAnimals");
    // The grid runs from 4 to gridWidth + 4, so the badge ends flush with the grid's right edge.
    SIMyAnimals->move(gridWidth + 4 - SIMyAnimals->width(), 46);

    SGMyAnimals = named(new QTableWidget(page), "SGMyAnimals");
    SGMyAnimals->setGeometry(4, 78, gridWidth, H - 78 - 28);
    SGMyAnimals->setColumnCount(kAnimalGridColumns);
    // Created for every column up front, because the painting and the Excel export use the header
    // items without testing for null.
    for (int c = 0; c < kAnimalGridColumns; ++c) SGMyAnimals->setHorizontalHeaderItem(c, new QTableWidgetItem());
    SGMyAnimals->setSelectionBehavior(QAbstractItemView::SelectRows);
    SGMyAnimals->setSelectionMode(QAbstractItemView::ExtendedSelection);
    SGMyAnimals->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGMyAnimals->verticalHeader()->hide();
    // The columns fit the grid (ColumnDisplaySGridMyAnimals); a text too long wraps in its row.
    SGMyAnimals->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SGMyAnimals->setWordWrap(true);
    // The table does not take ownership of a delegate; the parent given here is what deletes it.
    SGMyAnimals->setItemDelegate(new WrapAnywhereDelegate(SGMyAnimals));
    SGMyAnimals->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    // No row can become lower than the default height, which is also the height that the layout
    // starts from.
    SGMyAnimals->verticalHeader()->setMinimumSectionSize(SGMyAnimals->verticalHeader()->defaultSectionSize());
    SGMyAnimals->setContextMenuPolicy(Qt::CustomContextMenu);
    SGMyAnimals->horizontalHeader()->setHighlightSections(false);

    LAniChartMenueInfo = named(new QLabel(page), "LAniChartMenueInfo");
    LAniChartMenueInfo->setGeometry(8, H - 24, gridWidth, 20);
    SetTextStyle(LAniChartMenueInfo, u"color: #4a6a8a;");
    ImgEnterAnimalsHere = named(new TImage(page), "ImgEnterAnimalsHere");
    ImgEnterAnimalsHere->setPicture([] { return Artwork::Menu(Artwork::MenuIcon::Animals, 96); }, QSize(96, 96));
    ImgEnterAnimalsHere->setGeometry((W - 96) / 2, 170, 96, 96);
    ImgEnterAnimalsHere->setCursor(Qt::PointingHandCursor);
    LEnterAnimalsHere = named(new QLabel(page), "LEnterAnimalsHere");
    LEnterAnimalsHere->setGeometry(60, 280, W - 120, 60);
    LEnterAnimalsHere->setAlignment(Qt::AlignCenter);
    LEnterAnimalsHere->setWordWrap(true);
    SetTextStyle(LEnterAnimalsHere, u"color: #1e5a96; font-size: 16px;");

    PanAnimalPics = new TPicturePane(page, {"PanAnimalPics", "ImageEnAnimalPic", "LAnimalPicPosition", "LSaveAnimalPics", "ImgAddAnimalPic",
                                            "ImgDeleteAnimalPic", "ImgFirstAnimalPic", "ImgPreviousAnimalPic", "ImgNextAnimalPic",
                                            "ImgLastAnimalPic", "ImgROLAnimalPic", "ImgRORAnimalPic", "ImgSaveAnimalAs"});
    PanAnimalPics->setGeometry(gridWidth + 10, 40, W - gridWidth - 16, H - 40 - 48);
    const auto grey = [page](const char* name, int x) {
        auto* l = named(new QLabel(page), name);
        l->setGeometry(x, H - 44, 150, 16);
        SetTextStyle(l, u"color: #a0a0a0; font-size: 9px;");
        return l;
    };
    const int x0 = gridWidth + 10;
    const int third = (W - x0 - 8) / 3;
    LAni_ = grey("LAni_", x0);
    LImgNr_ = grey("LImgNr_", x0 + third);
    LImgsTotal_ = grey("LImgsTotal_", x0 + 2 * third);
    for (QLabel* l : {LAni_, LImgNr_, LImgsTotal_}) l->resize(third + 12, l->height());
    LImgFile_ = grey("LImgFile_", x0);
    LImgFile_->setGeometry(x0, H - 28, W - x0 - 8, 16);

    PopupAni = named(new QMenu(page), "PopupAni");
    const auto item = [this](const char* name) {
        QAction* a = PopupAni->addAction(QString());
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    AniWP_Add = item("AniWP_Add");
    AniWP_Edit = item("AniWP_Edit");
    AniWP_Delete = item("AniWP_Delete");
    PopupAni->addSeparator();
    AniWP_SaveExcel = item("AniWP_SaveExcel");
}

// Double-clicking either filter picture resets both filters. Returning true ends the event there;
// everything else goes the usual way.
bool AnimalsPage::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonDblClick && (o == ImgFilterAnimalsGenusOn || o == ImgFilterAnimalsIsLivingOn)) {
        ResetFilters();
        return true;
    }
    return QObject::eventFilter(o, e);
}

// The form is made at first use and then kept, so its AnimalEditOpen still tells AddAnimal and
// AnimalEdit whether an edit is under way. After each save the grid is rebuilt and filtered, which
// moves the selection to the newest visible animal.
TAnimalEditForm* AnimalsPage::editForm() {
    if (!editForm_) {
        editForm_ = std::make_unique<TAnimalEditForm>(ctx_, page_->window());
        editForm_->Saved = [this](bool newMode) {
            PaintAnimalGrid();
            ColFilterAnimalChart(-1);
            if (newMode) PaintAnimalGUI();
        };
    }
    return editForm_.get();
}

// The row number cannot serve as the record index, since the grid has its own order. A row outside
// the grid, an absent item, a text that is no number or an index beyond the list all give 0, which
// callers must test before using the result as an index.
int AnimalsPage::animalOfRow(int row) const {
    const QTableWidgetItem* item = row >= 0 && row < SGMyAnimals->rowCount() ? SGMyAnimals->item(row, kAnimalColIndex) : nullptr;
    bool ok = false;
    const int i = item ? item->text().toInt(&ok) : 0;
    return ok && i >= 1 && i <= ctx_.State.LocalAnimals.count() ? i : 0;
}

QString AnimalsPage::pictureFile(int animal, int k) const {
    const AppState& s = ctx_.State;
    // Pictures count from 1. The smaller of the animal's count and MaxAnimalPics is the limit, so
    // that a count beyond the array in a record never leads past its end. Callers take the empty
    // result as "no picture".
    if (animal < 1 || animal > s.LocalAnimals.count() || k < 1 || k > std::min(s.LocalAnimals[animal].NrOfPics, MaxAnimalPics)) return {};
    return PicID2Filename(s.DataFolder, s.ListsTankID, s.LocalAnimals[animal].PicID[k]);
}

// Used after a picture is deleted, rotated or given a new note or date. Adding a picture goes
// through SaveAnimalsHereThenWithNimbo instead.
void AnimalsPage::saveAnimals() { SaveAnimalsAndSynchronizeWithNimbo(ctx_.State, SyncServices(ctx_)); }

// --- The grid ----------------------------------------------------------------------------------

// The lines of a note that a row of the animal grid shows at most.
constexpr int kAnimalRowLines = 4;

// Works in two stages: it measures every text of the grid, then lets fit share out a given width
// and set the row heights that follow from it. The texts must be in the grid before the call.
// PaintAnimalGrid calls it while all rows are visible, so animals filtered out afterwards count
// for the widths too.
void AnimalsPage::ColumnDisplaySGridMyAnimals() {
    // Every column in view: the buying date, the price and the count as wide as their texts; the
    // name, genus, status, seller and note share the rest and wrap within their rows (a word wider
    // than its column inside, WrapAnywhereDelegate; the cell's hint holds the whole text). A row
    // shows at most kAnimalRowLines lines of its note. The headers wrap at their blanks.
    QTableWidget* g = SGMyAnimals;
    for (int c = kAnimalVisibleColumns; c < kAnimalGridColumns; ++c) g->setColumnHidden(c, true);
    QHeaderView* header = g->horizontalHeader();
    const QFontMetrics cell(g->font()), head(header->font());
    const int pad = 10; // the cell's margins and its grid line
    const auto longestWord = [](const QFontMetrics& fm, const QString& text) {
        int w = 0;
        for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) w = std::max(w, fm.horizontalAdvance(word));
        return w;
    };
    // Per column: natural is the longest text on one line, word the longest single word,
    // headerWord the longest word of the header, each with the padding. They always satisfy
    // headerWord <= word <= natural.
    std::array<int, kAnimalVisibleColumns> natural{}, word{}, headerWord{};
    for (int c = 0; c < kAnimalVisibleColumns; ++c) {
        const QTableWidgetItem* h = header->model() ? g->horizontalHeaderItem(c) : nullptr;
        // The header's longest word plus its icon, if it has one, is the starting value for both
        // measures, so a column of short texts still has room for its header.
        int w = h ? longestWord(head, h->text()) + (h->icon().isNull() ? 0 : header->iconSize().width() + 4) : 0;
        headerWord[c] = w + pad;
        int longest = w;
        for (int r = 0; r < g->rowCount(); ++r)
            if (const QTableWidgetItem* it = g->item(r, c)) {
                w = std::max(w, cell.horizontalAdvance(it->text()));
                longest = std::max(longest, longestWord(cell, it->text()));
            }
        natural[c] = w + pad;
        // Never above natural, so that natural - word, the weight used for sharing out spare room,
        // cannot be negative.
        word[c] = std::min(longest + pad, natural[c]);
    }
    // The buying date, price and count stay on one line and always get their natural width.
    const auto wraps = [](int c) { return c != 2 && c != 5 && c != 6; };
    // The least width of a wrapping column, 36 pixels at 100 percent: a display scale of 150
    // percent makes it 54.
    const int minimum = ClampedInt<int>(36 * Inputs.DisplayScalePercent() / 100.0);
    // A row shows at most a few lines of its note (the whole note is the cell's hint), so that
    // one long note never fills the grid; the other texts of the row stand whole.
    const int tallest = std::max(g->verticalHeader()->defaultSectionSize(), kAnimalRowLines * cell.lineSpacing() + 8);
    const auto fit = [&](int available) {
        // The note keeps a fifth of the grid where that leaves the longest words room, else an
        // eighth (less when it is shorter, never less than its header). The name, genus, status
        // and seller share the rest: where their longest words do not all fit, the columns of the
        // shorter ones get theirs whole first and the others share what is left (a header's word
        // always whole); room beyond the longest words goes towards the longest texts. The note
        // takes what is left.
        const std::array<int, 4> shared{0, 1, 3, 4};
        // fixed is what the columns that do not wrap take, words what the four shared ones need to
        // keep their longest words whole, above what they would need beyond that to show every
        // text on one line.
        int fixed = 0, words = 0, above = 0;
        for (int c = 0; c < kAnimalVisibleColumns; ++c)
            if (!wraps(c)) fixed += natural[c];
        for (const int c : shared) {
            words += word[c];
            above += natural[c] - word[c];
        }
        // Starts with the narrow note and widens it only if the other columns allow. With 800
        // available, 200 fixed and a note 300 long, a fifth is 160 and leaves 440: words of 400
        // fit, so the note gets 160. Words of 460 do not fit; the eighth, 100, leaves 500 and is
        // taken.
        int note = std::max({minimum, headerWord[7], std::min(natural[7], available / 8)});
        for (const int part : {5, 8})
            if (const int n = std::max(minimum, std::min(natural[7], available / part)); available - fixed - n >= words) {
                note = n;
                break;
            }
        // In a very narrow grid the remainder could be tiny or negative; the floor still gives
        // each of the four columns its minimum.
        const int room = std::max(available - fixed - note, 4 * minimum);
        std::array<int, kAnimalVisibleColumns> width = natural;
        if (words >= room) {
            std::array<int, 4> order = shared;
            // Going from the shortest need to the longest lets a modest column leave its unused
            // share to those after it. Needs of 60, 80, 150 and 200 in a room of 400 get 60 (share
            // 100), 80 (share 113), 130 and 130.
            std::sort(order.begin(), order.end(), [&](int a, int b) { return word[a] < word[b]; });
            int left = room;
            for (size_t k = 0; k < order.size(); ++k) {
                const int share = left / int(order.size() - k);
                // A header's words stand whole (the header does not wrap inside a word).
                width[order[k]] = std::max({minimum, headerWord[order[k]], std::min(word[order[k]], share)});
                left -= width[order[k]];
            }
        } else {
            // Every longest word fits, and the spare room is split in proportion to what each
            // column still lacks. With 60 to spare and 200 lacking in total, a column that lacks
            // 100 gets 30 more. The test on above avoids a division by zero, and the 64-bit
            // product avoids an overflow.
            for (const int c : shared)
                width[c] = std::max(minimum, word[c] + (above > 0 ? int(qint64(natural[c] - word[c]) * std::min(room - words, above) / above) : 0));
        }
        // The note is set last from what is really left, so pixels lost to rounding end up in it
        // and the columns fill the grid, unless the note is already down to its minimum.
        int used = 0;
        for (int c = 0; c < 7; ++c) used += width[c];
        width[7] = std::max(minimum, available - used);
        for (int c = 0; c < kAnimalVisibleColumns; ++c) g->setColumnWidth(c, width[c]);
        // Each row as tall as its tallest text wrapped at its column's width, the note at most
        // tallest.
        for (int r = 0; r < g->rowCount(); ++r) {
            int height = g->verticalHeader()->defaultSectionSize();
            for (int c = 0; c < kAnimalVisibleColumns; ++c)
                if (const QTableWidgetItem* it = g->item(r, c)) {
                    // Measured with the planned width and the same layout that the delegate paints
                    // with. Only the note, column 7, is cut at tallest; every other text raises
                    // its row as far as it needs.
                    const int needed = WrapAnywhereDelegate::Needed(g->font(), width[c], it->text()).height();
                    height = std::max(height, c == 7 ? std::min(needed, tallest) : needed);
                }
            g->setRowHeight(r, height);
        }
    };
    const int inside = g->width() - 2 * g->frameWidth();
    // The first pass assumes no scroll bar. Whether one is needed shows only in the row heights,
    // and these depend on the widths just set.
    fit(inside);
    // Rows taller than the grid bring the vertical scroll bar: the columns make room for it.
    int rows = 0;
    for (int r = 0; r < g->rowCount(); ++r) rows += g->isRowHidden(r) ? 0 : g->rowHeight(r);
    // Room for two header lines. It is set before the comparison below, which takes the header's
    // height off the room for rows.
    header->setFixedHeight(2 * head.height() + 8);
    if (rows > g->height() - 2 * g->frameWidth() - header->height())
        fit(inside - g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g));
}

// Does nothing until GridsReady is set. It leaves every row visible, so filters in force must be
// applied again with ColFilterAnimalChart.
void AnimalsPage::PaintAnimalGrid() {
    const AppState& s = ctx_.State;
    if (!s.GridsReady) return;
    SGMyAnimals->setUpdatesEnabled(false);
    // Rebuilding can move the current cell, and the signal would run AnimalRowChange on rows that
    // are only half filled.
    const QSignalBlocker quiet(SGMyAnimals);
    SGMyAnimals->clearContents();
    // The order lists record indices. Each index also goes into its row's cells, from where
    // animalOfRow takes it back.
    const std::vector<int> order = AnimalGridOrder(s, AnimalGridNewestFirst);
    SGMyAnimals->setRowCount(int(order.size()));
    if (images_.ILPngSortButtons.count() >= 2)
        SGMyAnimals->horizontalHeaderItem(2)->setIcon(images_.ILPngSortButtons.entry(AnimalGridNewestFirst ? 0 : 1).icon());
    int row = 0;
    for (int i : order) {
        const TAnimalRec& a = s.LocalAnimals[i];
        const QStringList cells = AnimalGridCells(a, i);
        for (int c = 0; c < kAnimalGridColumns; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == 5 || c == 6) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Texts that wrap in narrow columns are whole in their hints.
            if ((c == 3 && a.Status != 0) || ((c == 0 || c == 4 || c == 7) && !cells[c].isEmpty())) item->setToolTip(cells[c]);
            SGMyAnimals->setItem(row, c, item);
        }
        // An earlier filter may have hidden this row number when another animal stood in it.
        SGMyAnimals->setRowHidden(row, false);
        ++row;
    }
    // Counts every animal in the grid, whether or not it passes the filters. PaintAnimalGUI relies
    // on this: a filter without a match leaves an empty list with its filter boxes, not the
    // invitation to enter the first animal.
    ShownAnimalCount = row;
    // Has to follow the filling, since it measures the cell texts.
    ColumnDisplaySGridMyAnimals();
    SGMyAnimals->setUpdatesEnabled(true);
    PaintAnimalGUI();
}

int AnimalsPage::VisibleAnimalRows() const {
    int n = 0;
    for (int r = 0; r < SGMyAnimals->rowCount(); ++r) n += SGMyAnimals->isRowHidden(r) ? 0 : 1;
    return n;
}

// Applies both filters to the rows as they stand. With -1 it also selects the newest animal that
// passes; with another value it leaves the selection alone, which retranslate uses.
void AnimalsPage::ColFilterAnimalChart(int SetRow2Animal) {
    const AppState& s = ctx_.State;
    if (!s.GridsReady) return;
    if (ShownAnimalCount == 0) {
        PaintAnimalGUI();
        return;
    }
    const int genus = std::max(0, CBAnimalFilter_Genus->ItemIndex()), living = std::max(0, CBAnimalFilter_IsLiving->ItemIndex());
    SGMyAnimals->setUpdatesEnabled(false);
    int visible = 0, first = -1, last = -1;
    for (int r = 0; r < SGMyAnimals->rowCount(); ++r) {
        const int i = animalOfRow(r);
        // A row without a valid record index is hidden, and the test comes first so that the list
        // is never read at 0.
        const bool passes = i > 0 && AnimalPassesFilters(s.LocalAnimals[i], genus, living);
        SGMyAnimals->setRowHidden(r, !passes);
        if (passes) {
            ++visible;
            if (first < 0) first = r;
            last = r;
        }
    }
    SGMyAnimals->setUpdatesEnabled(true);
    if (SetRow2Animal == -1 && visible > 0) {
        // The newest visible animal: the top row when newest first, else the bottom one.
        const int row = AnimalGridNewestFirst ? first : last;
        {
            // The two selecting calls would send their own signal, or none when the row number
            // stays the same although another animal now stands there. Blocked here and followed
            // by one direct call of AnimalRowChange, the change is handled exactly once.
            const QSignalBlocker quiet(SGMyAnimals);
            SGMyAnimals->clearSelection();
            SGMyAnimals->setCurrentCell(row, 0);
            SGMyAnimals->selectRow(row);
        }
        SGMyAnimals->scrollToTop();
        AnimalRowChange(row);
    }
    SIMyAnimals->setValue(ShownAnimalCount);
    const auto paintFilter = [](TComboBox* combo, TImage* picture, bool on) {
        QPalette p = combo->palette();
        p.setColor(QPalette::ButtonText, on ? kFilterOnColour : QColor(Qt::black));
        p.setColor(QPalette::Text, on ? kFilterOnColour : QColor(Qt::black));
        combo->setPalette(p);
        picture->setPicture(filterPicture(on));
    };
    paintFilter(CBAnimalFilter_Genus, ImgFilterAnimalsGenusOn, genus > 0);
    paintFilter(CBAnimalFilter_IsLiving, ImgFilterAnimalsIsLivingOn, living > 0);
    SIMyAnimalsInFilter->setValue(visible);
    // The total is always set, but the count of matches shows only while a filter is on.
    SIMyAnimalsInFilter->setVisible(genus > 0 || living > 0);
}

// Switches between two views: the grid with its filters and picture pane, or the picture and text
// inviting a first entry. The list needs both a tank and at least one animal in the grid, so
// ShownAnimalCount must be up to date before the call.
void AnimalsPage::PaintAnimalGUI() {
    const bool list = ctx_.State.TankCount >= 1 && ShownAnimalCount > 0;
    for (QWidget* w : std::initializer_list<QWidget*>{PanAnimalFilter, SGMyAnimals, PanAnimalPics, LAniChartMenueInfo, LAni_, LImgNr_, LImgsTotal_, LImgFile_})
        w->setVisible(list);
    ImgEnterAnimalsHere->setVisible(!list);
    LEnterAnimalsHere->setVisible(!list);
    SIMyAnimals->setVisible(ShownAnimalCount > 0);
    ImgNimboIconAnimals->setVisible(ctx_.State.Connection.LoggedIn);
}

// Makes the row's animal the current one and shows its last picture, so an animal with five
// pictures opens at 5/5. A row without an animal, or an animal without pictures, empties the pane,
// so that the previous animal's picture does not stay beside the new selection.
void AnimalsPage::AnimalRowChange(int row) {
    CurrentAnimal = animalOfRow(row);
    if (CurrentAnimal > 0) {
        const TAnimalRec& a = ctx_.State.LocalAnimals[CurrentAnimal];
        CurrentAnimalPic = std::min(a.NrOfPics, MaxAnimalPics);
        if (CurrentAnimalPic < 1) PanAnimalPics->clearPicture();
        else PaintAnimalImage(CurrentAnimalPic, CurrentAnimalPic);
    } else {
        CurrentAnimalPic = 0;
        PanAnimalPics->clearPicture();
    }
    AnimalPicDebug();
}

void AnimalsPage::AnimalPicDebug() {
    const AppState& s = ctx_.State;
    const int total = CurrentAnimal >= 1 && CurrentAnimal <= s.LocalAnimals.count() ? s.LocalAnimals[CurrentAnimal].NrOfPics : 0;
    LAni_->setText(QStringLiteral("Animal-#: ") + QString::number(CurrentAnimal));
    LImgNr_->setText(QStringLiteral("Image-#: ") + QString::number(CurrentAnimalPic));
    LImgsTotal_->setText(QStringLiteral("Total Images: ") + QString::number(total));
    const QString file = CurrentAnimalPic > 1 ? pictureFile(CurrentAnimal, CurrentAnimalPic) : QString();
    // The file name is followed by -1 in brackets when the file exists and by 0 when it does not.
    LImgFile_->setText(QFileInfo(file).fileName() + QStringLiteral("(") + (QFileInfo::exists(file) ? QStringLiteral("-1") : QStringLiteral("0")) +
                       QStringLiteral(")"));
}

void AnimalsPage::PaintAnimalImage(int PicNr, int LastPicNr) {
    const QString file = pictureFile(CurrentAnimal, PicNr);
    // The caption gives position and total, such as 2/5.
    PanAnimalPics->showPicture(file, QString::number(PicNr) + QLatin1Char('/') + QString::number(LastPicNr));
}

void AnimalsPage::SGMyAnimalsClickCell(int row, int col) {
    if (row < 0 && col == 2) {
        // A click on the header of the buying date turns the order round. The settings collected
        // in the constructor carry the choice over to the next start.
        AnimalGridNewestFirst = !AnimalGridNewestFirst;
        PaintAnimalGrid();
    }
    AnimalPicDebug();
}

void AnimalsPage::SGMyAnimalsDblClickCell(int row) {
    const int i = animalOfRow(row);
    if (i < 1) return;
    CurrentAnimal = i;
    AnimalEdit(i);
}

// Remembers how many rows are selected, for AniWP_EditClick to test later. The menu itself works
// on the row under the pointer: with rows 2, 4 and 7 selected and a click on 4, the count is 3 and
// the first row 2, but CurrentAnimal is the animal of row 4.
void AnimalsPage::SGMyAnimalsRightClickCell(int row, const QPoint& globalPos) {
    const QModelIndexList rows = SGMyAnimals->selectionModel()->selectedRows();
    Remembered.count = std::max(1, int(rows.size()));
    Remembered.firstRow = row;
    for (const QModelIndex& i : rows) Remembered.firstRow = std::min(Remembered.firstRow, i.row());
    if (rows.isEmpty()) Remembered.count = 1;
    CurrentAnimal = animalOfRow(row);
    PopupAni->popup(globalPos);
}

void AnimalsPage::FilterChange() {
    // Changes made while the main window is still being set up are ignored; the list is painted
    // once a tank is shown.
    if (!ctx_.State.MainGuiReady) return;
    PaintAnimalGrid();
    ColFilterAnimalChart(-1);
    // Takes the keyboard away from the combo box, so that the next key press does not change the
    // filter again.
    if (QWidget* w = page_->window(); w && w->focusWidget()) w->focusWidget()->clearFocus();
}

void AnimalsPage::ResetFilters() {
    CBAnimalFilter_Genus->setItemIndex(0);
    CBAnimalFilter_IsLiving->setItemIndex(0);
    // Repaints directly instead of relying on the combo boxes to report the change made from code.
    PaintAnimalGrid();
    ColFilterAnimalChart(-1);
    PaintAnimalGUI();
}

// --- Editing -----------------------------------------------------------------------------------

void AnimalsPage::AddAnimal() {
    AppState& s = ctx_.State;
    if (s.TankCount < 1 || !s.currentTank()) return;
    TAnimalEditForm* form = editForm();
    // There is a single form, so a second edit would overwrite the one in progress; the user gets
    // a message instead.
    if (form->AnimalEditOpen) {
        MessageDlg(UiText(kRowSelectPicture), mtInformation, mbOK);
        return;
    }
    // Asked before the form opens, so that nobody fills in an animal the list has no room for.
    if (s.LocalAnimals.full()) {
        MessageDlg(AnimalListFullMessage(s), mtWarning, mbOK);
        return;
    }
    // Mode 2 is a new animal, mode 1 in AnimalEdit an existing one. Record 0 lies outside the
    // list, which counts from 1, and serves as the blank record for the entry. Mode, index and the
    // cleared record must be in place before PrepareAnimal runs.
    form->AnimalEditMode = 2;
    form->CurrentAnimal = 0;
    ClearAnimal(s, 0, s.currentTank()->TankID, Now());
    form->setWindowTitle(ShortHint(Hint(BtnAnimalAdd)));
    form->PrepareAnimal(0);
}

void AnimalsPage::AnimalEdit(int AniID) {
    AppState& s = ctx_.State;
    TAnimalEditForm* form = editForm();
    if (form->AnimalEditOpen) {
        MessageDlg(UiText(kRowSelectPicture), mtInformation, mbOK);
        return;
    }
    if (s.LocalAnimals.count() < 1 || AniID < 1 || AniID > s.LocalAnimals.count()) return;
    const TAnimalRec& a = s.LocalAnimals[AniID];
    form->setWindowTitle(UiText(kRowEditAnimal));
    CurrentAnimal = AniID;
    // The last picture becomes the current one. The range test before painting covers both an
    // animal without pictures and a count beyond MaxAnimalPics.
    CurrentAnimalPic = a.NrOfPics;
    if (CurrentAnimalPic >= 1 && CurrentAnimalPic <= MaxAnimalPics) PaintAnimalImage(CurrentAnimalPic, CurrentAnimalPic);
    form->AnimalEditMode = 1;
    form->CurrentAnimal = AniID;
    form->PrepareAnimal(AniID);
}

void AnimalsPage::AniWP_EditClick() {
    if (CurrentAnimal < 1) return;
    // The count dates from the right click that opened the menu, not from the selection at this
    // moment.
    if (Remembered.count > 1) {
        MessageDlg(UiText(kRowOneLineOnly), mtInformation, mbOK);
        return;
    }
    AnimalEdit(CurrentAnimal);
}

void AnimalsPage::AniWP_DeleteClick() {
    if (CurrentAnimal < 1 || CurrentAnimal > ctx_.State.LocalAnimals.count()) {
        MessageDlg(UiText(kRowSelectALine), mtInformation, mbOK);
        return;
    }
    // Deletes the one animal that was clicked, however many rows are selected.
    if (MessageDlg(UiText(kRowDeleteOne), mtConfirmation, mbYes | mbNo) == mrYes) DeleteAnimal(CurrentAnimal);
}

// The steps build on each other: the animal and its pictures are deleted, the list is purged, the
// result is written to the tank's folder, and only then is it sorted and painted. Without a tank
// folder the writing is left out.
void AnimalsPage::DeleteAnimal(int Ani_ID) {
    AppState& s = ctx_.State;
    TankSyncServices& sync = SyncServices(ctx_);
    DeleteAnimalDataAndPics(s, sync, Ani_ID);
    PurgeDeletedAnimals(s, sync.NimboAccountKnown());
    if (const QString folder = CurrentTankFolder(s, sync); !folder.isEmpty()) {
        QString error;
        // A failed save is reported but does not stop the method, so the grid still comes to match
        // the list in memory.
        if (!SaveAllAnimals_Local(s, folder, s.currentTank()->TankID, &error)) sync.NotifyFailure(error);
    }
    SortLocalAnimalData(s);
    // Purging and sorting give the records other indices, so the old one could now name another
    // animal. ColFilterAnimalChart then selects the newest visible animal.
    CurrentAnimal = 0;
    PaintAnimalGrid();
    ColFilterAnimalChart(-1);
    PaintAnimalGUI();
}

void AnimalsPage::SaveAnimalsAsExcel() {
    const QString start = QDir(GetShellFolder(CSIDL_DESKTOP).isEmpty() ? DesktopOrHomeFolder() : GetShellFolder(CSIDL_DESKTOP))
                              .filePath(QStringLiteral("MyAnimals.xls"));
    const QString target = ChooseSaveFile(UiText(kRowSaveAsExcel), QStringLiteral("MS-Excel (*.xls)"), QStringLiteral("xls"), start);
    if (target.isEmpty()) return;
    // Tested before the rows are gathered: a workbook still open in another program could not be
    // replaced.
    if (IsFileLocked(target)) {
        MessageDlg(UiText(kRowFileInUse), mtWarning, mbOK);
        return;
    }
    // Every cell of the grid: the header, every row (filtered ones too) and all 11 columns.
    std::vector<QStringList> rows;
    QStringList header;
    for (int c = 0; c < kAnimalGridColumns; ++c) header << SGMyAnimals->horizontalHeaderItem(c)->text();
    rows.push_back(header);
    for (int r = 0; r < SGMyAnimals->rowCount(); ++r) {
        QStringList cells;
        // A cell without an item becomes an empty text, which keeps the later columns of its row
        // in their places.
        for (int c = 0; c < kAnimalGridColumns; ++c) cells << (SGMyAnimals->item(r, c) ? SGMyAnimals->item(r, c)->text() : QString());
        rows.push_back(cells);
    }
    if (!SaveXlsWorkbook(target, QStringLiteral("MyAnimals"), rows)) MessageDlg(UiText(kRowFileInUse), mtWarning, mbOK);
}

// --- The animal's pictures ---------------------------------------------------------------------

void AnimalsPage::ImgAddAnimalPicClick() {
    AppState& s = ctx_.State;
    if (s.TankCount < 1 || !s.currentTank()) return;
    if (CurrentAnimal < 1 || CurrentAnimal > s.LocalAnimals.count()) {
        MessageDlg(UiText(kRowAddAnimalsFirst), mtInformation, mbOK);
        return;
    }
    TAnimalRec& a = s.LocalAnimals[CurrentAnimal];
    if (a.NrOfPics >= MaxAnimalPics) {
        MessageDlg(AnimalPicturesFullMessage(), mtWarning, mbOK);
        return;
    }
    // The next free place. The record stays untouched until the import has stored a file, so a
    // cancelled or failed import has nothing to undo there.
    const int k = a.NrOfPics + 1;
    const QString id = CreateGuid(true);
    const QString file = PicID2Filename(s.DataFolder, s.ListsTankID, id);
    const QString picFolder = QFileInfo(file).path();
    // Noted until the animal file names the picture: a kill in between leaves no picture unlisted.
    const int r = file.isEmpty() || !BeginPictureImport(picFolder, file) ? int(ImportPicSaveFailed) : ImportPic(file, s.PictureMaxWidth, [this] {
        return ChooseOpenFile(UiText(kRowAdd), FileDialogFilter(UiText(kRowGraphicFiles)));
    });
    if (r != ImportPicStored) {
        // The note is withdrawn here too, since no picture will follow. Cancelling is the user's
        // own choice and brings no message; other failures do, among them an empty file name or a
        // note that could not be written, in which case ImportPic is not called.
        if (!file.isEmpty()) EndPictureImport(picFolder, file);
        if (r != ImportPicCancelled) MessageDlg(UiText(kRowImportFailed), mtError, mbOK);
        return;
    }
    // The identifier goes in first, so that the record already names the file when the remaining
    // picture data is taken over.
    a.PicID[k] = id;
    TakeImportedAnimalPicture(s, a, k, Now());
    CurrentAnimalPic = k;
    PaintAnimalImage(k, k);
    // A save of the animal as the editor's: written here (the file then names the picture), then
    // sent after what changed on the service, so that a waiting edit made before a deletion
    // elsewhere yields to it instead of going up with the picture.
    SaveAnimalsHereThenWithNimbo(s, SyncServices(ctx_));
    // Only after the save: until then the note is the only trace of the new file.
    EndPictureImport(picFolder, file);
    AnimalPicDebug();
}

void AnimalsPage::ImgDeleteAnimalPicClick() {
    AppState& s = ctx_.State;
    if (CurrentAnimal < 1 || CurrentAnimal > s.LocalAnimals.count() || s.LocalAnimals[CurrentAnimal].NrOfPics < 1) return;
    if (MessageDlg(UiText(kRowDeletePicture), mtConfirmation, mbOK | mbCancel) != mrOk) return;
    // The current number may be 0 or beyond the count; it is brought into range, so 0 becomes 1
    // and 7 of 5 becomes 5. The test above guarantees at least one picture, without which the
    // range itself would be invalid.
    const int k = std::clamp(CurrentAnimalPic, 1, s.LocalAnimals[CurrentAnimal].NrOfPics);
    DeleteAnimalPicture(s, SyncServices(ctx_), CurrentAnimal, k);
    saveAnimals();
    const int n = s.LocalAnimals[CurrentAnimal].NrOfPics;
    // The count is read again after the deletion. When it falls from 5 to 4, deleting the fifth
    // picture shows the fourth, while deleting the second stays at position 2. With none left the
    // number becomes 0 and the pane is emptied.
    CurrentAnimalPic = std::min(k, n);
    if (CurrentAnimalPic >= 1) PaintAnimalImage(CurrentAnimalPic, n);
    else PanAnimalPics->clearPicture();
    AnimalPicDebug();
}

void AnimalsPage::BrowseAnimalPic(int step) {
    const AppState& s = ctx_.State;
    if (CurrentAnimal < 1 || CurrentAnimal > s.LocalAnimals.count()) return;
    const int n = std::min(s.LocalAnimals[CurrentAnimal].NrOfPics, MaxAnimalPics);
    if (n < 1) return;
    int k = CurrentAnimalPic;
    // The ends do not wrap round: "previous" stays at 1 and "next" at the last picture. The step 2
    // falls under default and goes to the last one.
    switch (step) {
    case -2: k = 1; break;
    case -1: k = std::max(1, k - 1); break;
    case 1: k = std::min(n, k + 1); break;
    default: k = n; break;
    }
    // Loads the file only when the number changes or the pane is empty, so clicking on at either
    // end does not load the same picture again.
    if (k != CurrentAnimalPic || !PanAnimalPics->showsPicture()) {
        CurrentAnimalPic = k;
        PaintAnimalImage(k, n);
    }
    AnimalPicDebug();
}

void AnimalsPage::RotateAnimalPic(bool counterClockwise) {
    AppState& s = ctx_.State;
    const QString file = pictureFile(CurrentAnimal, CurrentAnimalPic);
    // The file is rewritten first. If that fails, the record is not marked, and no save claims a
    // change that did not happen.
    if (file.isEmpty() || !RotateAndSaveJPG(file, counterClockwise)) return;
    TAnimalRec& a = s.LocalAnimals[CurrentAnimal];
    const int k = CurrentAnimalPic;
    // The last argument is true here, where the image itself changed, and false where only the
    // note or date did.
    MarkAnimalPictureEdited(a, k, true);
    PaintAnimalImage(k, a.NrOfPics);
    saveAnimals();
}

void AnimalsPage::ImgSaveAnimalAsClick() {
    const QString file = pictureFile(CurrentAnimal, CurrentAnimalPic);
    if (file.isEmpty()) return;
    const QString name = ctx_.State.LocalAnimals[CurrentAnimal].name;
    // Proposes a file name made from the animal's name, and asks through the page's own chooser.
    SaveAsJpg(file, QDir(DesktopOrHomeFolder()).filePath(SafeCopyFileName(name)), ChooseSaveFile);
}

void AnimalsPage::ImageEnAnimalPicDblClick() {
    const QString file = pictureFile(CurrentAnimal, CurrentAnimalPic);
    if (file.isEmpty() || !QFileInfo::exists(file)) return;
    // Copied by value for the callback below: the form's changes belong to the picture it was
    // opened with, even if the selection moves on.
    const int animal = CurrentAnimal, k = CurrentAnimalPic;
    const TAnimalRec& a = ctx_.State.LocalAnimals[animal];
    picForm_ = std::make_unique<TPicForm>(page_->window(), 2);
    picForm_->SaveChanges = [this, animal, k](const QString& note, TDateTime date) {
        AppState& s = ctx_.State;
        // The list may have become shorter since the form was opened; a change to a record that no
        // longer exists is dropped.
        if (animal > s.LocalAnimals.count()) return;
        TAnimalRec& b = s.LocalAnimals[animal];
        b.PicNote[k] = note;
        b.PicFileDate[k] = date;
        MarkAnimalPictureEdited(b, k, false);
        saveAnimals();
    };
    // The form runs modally only if it could take the picture.
    if (picForm_->FormShow(file, a.name, a.PicNote[k], a.PicFileDate[k])) ShowModal(*picForm_);
}

// --- The page contract ---------------------------------------------------------------------------

void AnimalsPage::tankShown(int) {
    // Sorting renumbers the records, so it has to come before the grid stores their indices. The
    // tank's number is not needed, because the state already holds the tank's animals.
    SortLocalAnimalData(ctx_.State);
    PaintAnimalGrid();
    ColFilterAnimalChart(-1);
    PaintAnimalGUI();
}

void AnimalsPage::clear() {
    SGMyAnimals->setRowCount(0);
    ShownAnimalCount = 0;
    // Set by hand, because the handler of the grid's selection ignores the row -1 that an emptied
    // grid reports.
    CurrentAnimal = CurrentAnimalPic = 0;
    PanAnimalPics->clearPicture();
    PaintAnimalGUI();
}

void AnimalsPage::retranslate() {
    // The grid's texts (genus, status) follow the language.
    PaintAnimalGrid();
    // Painting made all rows visible, so the filters are applied again. The 0 instead of -1 keeps
    // the current animal and its picture while only the language changes.
    ColFilterAnimalChart(0);
}

// Page 1, the livestock.
template <>
void PageEntry<AnimalsPage>(TPageMaking& m) {
    m.Pages.add<AnimalsPage>({.pages = {Page::Animals}}, m.madeLate<AnimalsPage>([&m] {
        // The tanks model is fetched and used at once, so it must be registered before this page
        // is made. The page's widget becomes the parent and owns the object.
        auto* page = new AnimalsPage(m.Ctx, *m.Pages.get<TTanksModel>(), m.Ctx.Host.page(Page::Animals), m.Images);
        TPageHost& host = m.Ctx.Host;
        page->Inputs.DisplayScalePercent = [&host] { return host.screenScalePercent(); };
        return page;
    }),
                             [&m](AnimalsPage& page) {
                                 m.finishPages({Page::Animals});
                                 // A page made late has missed the switch to the tank already on
                                 // show, so it is filled here. A negative number means that no
                                 // tank is shown yet.
                                 if (m.tankOnShow() >= 0) page.tankShown(m.tankOnShow());
                             });
}
