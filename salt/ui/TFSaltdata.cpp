/*
 * Lets the user pick a salt product from a grid and returns its zero-based place in the list given
 * to Execute, or -1 without a pick. Execute keeps its arguments in members, FormShow fills the
 * grid from them, and the filter text and the check box afterwards just hide rows. Which product a
 * row stands for is read from the cells of the model, hidden columns included, so those cells must
 * stay in step with the list. A click and the Enter key both end in SGSaltTable2ClickCell, which
 * stores the pick and closes the dialog.
 */
#include "salt/ui/TFSaltdata.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

#include "core/ui/Dialogs.h"
#include "core/ui/ImageLists.h"
#include "core/ui/PageKit.h"
#include "core/ui/UiHelpers.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "online/Endpoints.h"

namespace {
constexpr int kRowCaption = 1016, kRowFilterHint = 937, kRowClearFilter = 938, kRowHideOutdated = 1940, kRowMissing = 1078;
// The header has room for two lines: the amount's heading wraps in its narrow column.
constexpr int kRowHeight = 43, kHeaderHeight = 38;
// Widths: column 0 in pixels, the others in percent of the grid's client width.
constexpr int kNumberWidth = 54;
// Indexed by column, so entry 0 is a filler for the column with the pixel width. The shares add up
// to 94; the last visible column is set to stretch over what remains.
constexpr double kPercent[7] = {0, 31, 11, 8, 8, 8, 28};
} // namespace

TFSaltdata::TFSaltdata(const TImageLists& images, QWidget* parent) : QDialog(parent), images_(images) {
    setObjectName(QStringLiteral("TFSaltdata"));
    setModal(true);
    setFixedSize(860, 560);
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    ESGFilter = named(new QLineEdit(this), "ESGFilter");
    ESGFilter->setClearButtonEnabled(false);
    ImgDelFilter = named(new TImage(this), "ImgDelFilter");
    ImgDelFilter->setPixmap(style()->standardIcon(QStyle::SP_DialogResetButton).pixmap(20, 20));
    ImgDelFilter->setCursor(Qt::PointingHandCursor);
    CBHideOutdatedMixtures = named(new QCheckBox(this), "CBHideOutdatedMixtures");
    top->addWidget(ESGFilter, 2);
    top->addWidget(ImgDelFilter);
    top->addSpacing(16);
    top->addWidget(CBHideOutdatedMixtures, 1);
    v->addLayout(top);
    Model = new QStandardItemModel(0, SaltListColumns, this);
    SGSaltTable2 = named(new QTableView(this), "SGSaltTable2");
    SGSaltTable2->setModel(Model);
    SGSaltTable2->setSelectionBehavior(QAbstractItemView::SelectRows);
    SGSaltTable2->setSelectionMode(QAbstractItemView::SingleSelection);
    SGSaltTable2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGSaltTable2->verticalHeader()->hide();
    SGSaltTable2->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // selectRow divides the height of the view by the same constant, so the rows must stay at this
    // fixed height.
    SGSaltTable2->verticalHeader()->setDefaultSectionSize(kRowHeight);
    SGSaltTable2->horizontalHeader()->setFixedHeight(kHeaderHeight);
    SGSaltTable2->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    SGSaltTable2->horizontalHeader()->setSectionsClickable(false);
    SGSaltTable2->setIconSize(QSize(24, 19));
    SGSaltTable2->horizontalHeader()->setStretchLastSection(true);
    SGSaltTable2->setTextElideMode(Qt::ElideNone);
    SGSaltTable2->setWordWrap(true);
    // These columns are hidden in the view but filled in the model: the click handler and
    // PaintFilter read the place from there.
    for (int c = ColPlace; c < SaltListColumns; ++c) SGSaltTable2->setColumnHidden(c, true);
    v->addWidget(SGSaltTable2, 1);
    WebLsaltMissing = named(new TLinkLabel({}, this), "WebLsaltMissing");
    WebLsaltMissing->setHoverColors(QColor(0, 90, 170), QColor(0, 120, 215));
    v->addWidget(WebLsaltMissing);

    // textEdited comes from the user's typing alone. FormShow and ImgDelFilterClick can therefore
    // clear the field without starting this slot, and call PaintFilter themselves.
    connect(ESGFilter, &QLineEdit::textEdited, this, &TFSaltdata::ESGFilterChange);
    connect(ImgDelFilter, &TImage::clicked, this, &TFSaltdata::ImgDelFilterClick);
    // clicked is not sent by setChecked, so FormShow can preset the box without running the slot.
    connect(CBHideOutdatedMixtures, &QCheckBox::clicked, this, &TFSaltdata::CBHideOutdatedMixturesClick);
    connect(SGSaltTable2, &QTableView::clicked, this, [this](const QModelIndex& i) { SGSaltTable2ClickCell(i.row()); });
    connect(WebLsaltMissing, &TLinkLabel::clicked, this, &TFSaltdata::WebLsaltMissingClick);
}

// The list is kept by pointer and must outlive the call. currentSaltNr is a product number, while
// the result is a place in the list, so the two must not be mixed up.
int TFSaltdata::Execute(const TSaltList& list, TOwnSalts own, int currentSaltNr, const TUnitChoice& units) {
    list_ = &list;
    own_ = own;
    currentSaltNr_ = currentSaltNr;
    units_ = units;
    // Reset on each call, so that closing the dialog without a pick gives -1 and not the choice of
    // an earlier call.
    picked_ = -1;
    if (list.count() == 0) return -1;
    FormShow();
    ShowModal(*this);
    return picked_;
}

void TFSaltdata::fillGrid() {
    Model->removeRows(0, Model->rowCount());
    Model->setHorizontalHeaderLabels(SaltListHeaders(units_));
    const TImageList& pictures = images_.ILSaltTypeResSml;
    // The cells' text follows the screen's density, the name in bold.
    QFont cell = SGSaltTable2->font();
    cell.setPointSize(GridFontPointSize(logicalDpiY()));
    QFont bold = cell;
    bold.setBold(true);
    // t counts places from one, ExtractSaltNr from zero: a list of three runs t from 1 to 3 and
    // asks for 0 to 2. SGSaltTable2ClickCell takes the one off again.
    for (int t = 1; t <= list_->count(); ++t) {
        const int n = list_->ExtractSaltNr(t - 1, own_);
        const QStringList cells = SaltListCells(t, n, own_, units_);
        QList<QStandardItem*> items;
        for (int c = 0; c < SaltListColumns; ++c) {
            auto* item = new QStandardItem(cells[c]);
            if (c >= ColAmount && c <= ColMg) item->setTextAlignment(Qt::AlignCenter);
            item->setFont(c == ColName ? bold : cell);
            if (c == ColNumber) {
                item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
                // The user's own salts all share one picture; the others use their product number
                // as the index. A number outside the picture list leaves the cell without an icon.
                const int picture = SaltRow(n, own_).MySalt ? kFirstOwnSaltRow : n;
                if (picture >= 0 && picture < pictures.count()) item->setIcon(pictures.entry(picture).icon());
            }
            items << item;
        }
        // The model takes ownership of the items, so nothing here deletes them.
        Model->appendRow(items);
    }
    // The window has a fixed size: the grid's client width is that less the margins, the frame
    // and the scroll bar.
    const int client = width() - 2 * 11 - 4 - SGSaltTable2->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - kNumberWidth;
    SGSaltTable2->setColumnWidth(ColNumber, kNumberWidth);
    // With a scroll bar of 17 pixels, for example, the client width is 860 - 22 - 4 - 17 - 54 =
    // 763, and a share of 31 percent becomes 236.53, rounded to 237.
    for (int c = ColName; c <= ColNote; ++c)
        SGSaltTable2->setColumnWidth(c, static_cast<int>(std::nearbyint(client * kPercent[c] / 100)));
}

// The order matters: the grid must be filled before the current product can be looked up, and the
// row selected before PaintFilter runs, because that restores whichever selection it finds.
void TFSaltdata::FormShow() {
    setWindowTitle(UiText(kRowCaption));
    SetHint(ESGFilter, UiText(kRowFilterHint));
    SetHint(ImgDelFilter, UiText(kRowClearFilter));
    CBHideOutdatedMixtures->setText(UiText(kRowHideOutdated));
    WebLsaltMissing->setText(UiText(kRowMissing));
    ESGFilter->clear();
    ImgDelFilter->hide();
    fillGrid();
    // An outdated current product stays visible.
    CBHideOutdatedMixtures->setChecked(!SaltRow(currentSaltNr_, own_).OutdatedSaltmix);
    // The first row is taken when the current product number is not in the list.
    int row = 0;
    for (int r = 0; r < Model->rowCount(); ++r)
        if (Model->item(r, ColRow)->text().toInt() == currentSaltNr_) {
            row = r;
            break;
        }
    selectRow(row);
    PaintFilter();
    ESGFilter->setFocus();
}

// A row counts as outdated when its cell lacks the mark for current products; with the box
// unticked nothing is held back.
bool TFSaltdata::outdatedHidden(int row) const {
    return CBHideOutdatedMixtures->isChecked() && Model->item(row, ColCurrent)->text() != QLatin1String(kCurrentSaltMark);
}

// Remembers the selected row by its place, applies the filter and the check box to each row, then
// selects that place again and scrolls to it. Row 0 is taken when no place matches.
void TFSaltdata::PaintFilter(int) {
    const QString filter = ESGFilter->text();
    const int selected = selectedRow();
    const QString place = selected >= 0 ? Model->item(selected, ColPlace)->text() : QString();
    for (int r = 0; r < Model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < SaltListColumns; ++c) cells << Model->item(r, c)->text();
        SGSaltTable2->setRowHidden(r, !SaltListRowShown(cells, filter, CBHideOutdatedMixtures->isChecked()));
    }
    ImgDelFilter->setVisible(!filter.isEmpty());
    int again = 0;
    for (int r = 0; r < Model->rowCount(); ++r)
        if (Model->item(r, ColPlace)->text() == place) again = r;
    selectRow(again);
}

// Runs while the user types and, unlike PaintFilter, leaves selection and scroll position alone.
// One matching cell is enough to keep a row, upper and lower case being equal; an empty filter
// matches every row.
void TFSaltdata::ESGFilterChange() {
    // Narrowed over every column, the hidden outdated products staying hidden.
    const QString f = ESGFilter->text();
    for (int r = 0; r < Model->rowCount(); ++r) {
        bool match = f.isEmpty();
        for (int c = 0; c < SaltListColumns && !match; ++c) match = Model->item(r, c)->text().contains(f, Qt::CaseInsensitive);
        SGSaltTable2->setRowHidden(r, !match || outdatedHidden(r));
    }
    ImgDelFilter->setVisible(!f.isEmpty());
}

void TFSaltdata::ImgDelFilterClick() {
    ESGFilter->clear();
    // Clearing the field by code sends no textEdited, so the rows have to be brought back here.
    PaintFilter();
}

// A row outside the model is ignored, which also covers row 0 of an empty grid.
void TFSaltdata::selectRow(int row) {
    if (row < 0 || row >= Model->rowCount()) return;
    SGSaltTable2->selectRow(row);
    // The selected row in the middle of the view, the top never before the first data row. The
    // rows the view shows are counted at the window's size, also before it is first shown.
    if (layout()) layout()->activate();
    // At least one row is assumed, even when the view is lower than a row. A height of 430 pixels
    // gives 10 rows.
    const int visible = std::max(1, SGSaltTable2->viewport()->height() / kRowHeight);
    // SaltListTopRow counts rows from one, the model from zero, hence the added and the subtracted
    // one: row 4 goes in as 5.
    const int top = SaltListTopRow(row + 1, visible, Model->rowCount()) - 1;
    SGSaltTable2->scrollTo(Model->index(top, ColName), QAbstractItemView::PositionAtTop);
}

// Returns -1 without a selection, which SGSaltTable2ClickCell ignores. Single selection mode makes
// the first entry the only one.
int TFSaltdata::selectedRow() const {
    const QModelIndexList rows = SGSaltTable2->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// The row at the upper edge of the view, or -1 when there is none.
int TFSaltdata::topRow() const { return SGSaltTable2->rowAt(0); }

// A place of "4" is stored as 3. If the text is no number or is below 1, the dialog stays open and
// nothing is picked.
void TFSaltdata::SGSaltTable2ClickCell(int row) {
    if (row < 0 || row >= Model->rowCount()) return;
    bool ok = false;
    const int place = Model->item(row, ColPlace)->text().toInt(&ok);
    if (!ok || place < 1) return;
    picked_ = place - 1;
    accept();
}

void TFSaltdata::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        SGSaltTable2ClickCell(selectedRow());
        // Enter ends here and is not passed on, since QDialog would use it to press a default
        // button. Other keys go on, so Escape still closes the dialog with picked_ at -1.
        return;
    }
    QDialog::keyPressEvent(e);
}

QUrl TFSaltdata::SamplesDocumentUrl() const {
    QString root = Endpoints().MakerSiteRoot;
    // The paths below begin with a slash, so one at the end of the root is taken off to avoid a
    // double one.
    if (root.endsWith(QLatin1Char('/'))) root.chop(1);
    return QUrl(root + (Language == 1 ? QStringLiteral("/docu/Salzproben.pdf") : QStringLiteral("/docu/SamplesOfSaltmixtures.pdf")));
}

void TFSaltdata::WebLsaltMissingClick() { OpenUrl(SamplesDocumentUrl()); }
