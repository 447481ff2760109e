/*
 * Shows the measurement grid through a filter model and translates between three ways of counting
 * rows. View rows are those of the filter model with the header rows on top, grid rows are those
 * of the source model, and visible rows count the data rows in sight from 0. The header draws the
 * first two model rows itself, and the view hides them among the data rows. Signals and public
 * calls use grid rows, so that callers need not know what the filter leaves out. setGrid has to
 * run before rows can be selected or looked up; until then the lookups return -1, 0 or nothing.
 */
#include "journal/ui/WPGridView.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>

namespace {
const QColor kGreyText(128, 128, 128);
const QColor kHeaderBack(236, 241, 247);
const QColor kHeaderLine(196, 206, 218);
const QColor kCommentMark(210, 60, 50);

QFont withPoints(QFont f, int points, bool bold = false) {
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}
} // namespace

// --- Cells ------------------------------------------------------------------------------------

void TWPGridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    option->font = withPoints(option->font, index.row() == 1 ? fonts.unitRowPoints : fonts.otherPoints, index.row() == 0);
    switch (static_cast<TWPTextKind>(index.data(WPTextKindRole).toInt())) {
    case TWPTextKind::Grey: option->palette.setColor(QPalette::Text, kGreyText); break;
    case TWPTextKind::Highlight: option->palette.setColor(QPalette::Text, option->palette.color(QPalette::Highlight)); break;
    case TWPTextKind::Normal: break;
    }
}

void TWPGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The base class paints the background and the text first; the mark would disappear under them
    // if it were drawn before.
    QStyledItemDelegate::paint(painter, option, index);
    // The date and salinity cells that carry a comment get the mark in their corner.
    if (index.row() < kWPHeaderRows || index.column() > 1 || !index.data(WPCommentIsGreyRole).toBool()) return;
    const QRect r = option.rect;
    QPainterPath mark;
    // The mark is a triangle in the top right corner whose two legs are 6 pixels long.
    mark.moveTo(r.right() - 6, r.top());
    mark.lineTo(r.right(), r.top());
    mark.lineTo(r.right(), r.top() + 6);
    mark.closeSubpath();
    // The same painter goes on to the next cells, so the antialiasing is taken back afterwards.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(mark, kCommentMark);
    painter->restore();
}

// The cell's own comment comes first, then the row's note. With neither, a tooltip left from the
// cell before is taken away.
bool TWPGridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip) return QStyledItemDelegate::helpEvent(event, view, option, index);
    QString comment = index.data(WPCommentRole).toString();
    bool grey = index.data(WPCommentIsGreyRole).toBool();
    // The row's note shows over a cell without a comment of its own while the notes column lies
    // out of view or partly so (the typical values and all parameters are wider than the grid).
    if (comment.isEmpty() && index.row() >= kWPHeaderRows) {
        const QModelIndex note = index.siblingAtColumn(WPGridNoteColumn);
        const QRect noteCell = view->visualRect(note);
        const QString text = note.data(WPCommentRole).toString();
        // The note's cell counts as out of sight when just a part of it is cut off, and also when
        // its column is hidden, because its rectangle is then empty.
        if (!text.isEmpty() && !view->viewport()->rect().contains(noteCell)) {
            // The heading of the notes column goes before the text, since the tooltip appears over
            // a cell of another column.
            comment = index.model()->index(0, WPGridNoteColumn).data().toString() + QStringLiteral(": ") + text;
            grey = false;
        }
    }
    if (comment.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    // The span turns the tooltip into rich text, so the comment is escaped there; a "<" in it
    // would otherwise be read as the start of a tag.
    QToolTip::showText(event->globalPos(),
                       grey ? QStringLiteral("<span style=\"color:#808080\">%1</span>").arg(comment.toHtmlEscaped()) : comment, view);
    return true;
}

// --- The header rows --------------------------------------------------------------------------

TWPGridHeader::TWPGridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setHighlightSections(false);
    // The style's own minimum would otherwise widen the narrow columns that setColumnWidths asks
    // for.
    setMinimumSectionSize(0);
    setSectionResizeMode(QHeaderView::Interactive);
    setDefaultAlignment(Qt::AlignCenter);
}

// The units' row adds its height just while it is shown; setFonts fixes the header to this result.
QSize TWPGridHeader::sizeHint() const {
    QSize s = QHeaderView::sizeHint();
    s.setHeight(fonts.otherHeight + (unitRowShown ? fonts.unitRowHeight : 0));
    return s;
}

void TWPGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!model()) return;
    painter->save();
    painter->fillRect(rect, kHeaderBack);
    painter->setPen(kHeaderLine);
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    const int h0 = fonts.otherHeight;
    QRect label(rect.x() + 3, rect.y(), rect.width() - 6, h0);
    // Columns other than 0 get a null pixmap and skip the block, so their label keeps the full
    // width.
    if (const QPixmap& arrow = logicalIndex == 0 ? sortArrow.pixmap() : QPixmap(); !arrow.isNull()) {
        const QSize a = arrow.size();
        painter->drawPixmap(label.right() - a.width(), label.y() + (h0 - a.height()) / 2, arrow);
        // The label gives up the arrow's width and 2 pixels: in a section at 0 that is 100 wide it
        // ends at 96, a 16 pixel arrow starts at 80 and the label then ends at 78.
        label.setRight(label.right() - a.width() - 2);
    }
    // The texts come from model rows 0 and 1 and not from headerData, so the filter has to let
    // these two rows pass and keep them on top.
    const QModelIndex top = model()->index(0, logicalIndex);
    painter->setPen(palette().color(QPalette::WindowText));
    painter->setFont(withPoints(font(), fonts.otherPoints, true));
    const auto align = static_cast<Qt::Alignment>(top.data(Qt::TextAlignmentRole).toInt());
    painter->drawText(label, align, painter->fontMetrics().elidedText(top.data().toString(), Qt::ElideRight, label.width()));
    if (unitRowShown) {
        const QRect unit(rect.x() + 2, rect.y() + h0, rect.width() - 4, fonts.unitRowHeight);
        painter->setPen(kGreyText);
        painter->setFont(withPoints(font(), fonts.unitRowPoints));
        painter->drawText(unit, Qt::AlignCenter, painter->fontMetrics().elidedText(model()->index(1, logicalIndex).data().toString(), Qt::ElideRight, unit.width()));
    }
    painter->restore();
}

bool TWPGridHeader::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip && model()) {
        auto* help = static_cast<QHelpEvent*>(e);
        // Beyond the last column the index is -1; the name stays empty and the tooltip is hidden.
        const int c = logicalIndexAt(help->pos());
        const QString name = c >= 0 ? model()->index(0, c).data(Qt::ToolTipRole).toString() : QString();
        if (name.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(help->globalPos(), name, this);
        return true;
    }
    return QHeaderView::event(e);
}

// --- The view ---------------------------------------------------------------------------------

TWPGridView::TWPGridView(QWidget* parent) : QTableView(parent), header_(new TWPGridHeader(this)), delegate_(new TWPGridDelegate(this)) {
    setHorizontalHeader(header_);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(0);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // A selection is one unbroken range, which lets the first and last row, or the first row and a
    // count, describe it.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(delegate_);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header_, &QHeaderView::sectionClicked, this, &TWPGridView::headerCellClicked);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex index = indexAt(pos);
        const int row = gridRowOf(index);
        // An invalid index gives -1, so this comparison also turns away clicks on the empty area
        // below the last row.
        if (row < kWPHeaderRows) return;
        // A click inside the selection leaves it alone, so that the menu can act on the whole
        // range; a click outside selects the clicked row instead.
        if (!selectionModel()->isRowSelected(index.row(), {}))
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        Q_EMIT rightClicked(row, viewport()->mapToGlobal(pos));
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        const int row = gridRowOf(index);
        if (row >= kWPHeaderRows) Q_EMIT doubleClickedRow(row);
    });
}

void TWPGridView::setGrid(TWPGridModel* grid, TWPGridFilterModel* filter) {
    grid_ = grid;
    filter_ = filter;
    // setModel gives the view a new selection model and connects the view's own slots to the
    // filter. The connections below therefore follow it: they need that selection model, and
    // hideHeaderRows has to run after the view has handled a reset.
    setModel(filter);
    connect(filter, &QAbstractItemModel::modelReset, this, &TWPGridView::hideHeaderRows);
    connect(filter, &QAbstractItemModel::layoutChanged, this, &TWPGridView::hideHeaderRows);
    connect(filter, &QAbstractItemModel::rowsInserted, this, &TWPGridView::hideHeaderRows);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const std::vector<int> rows = selectedGridRows();
        // The rows go out in view order, top and bottom as seen; a selection that became empty
        // sends nothing.
        if (!rows.empty()) Q_EMIT selectionRangeChanged(rows.front(), rows.back());
    });
    hideHeaderRows();
}

void TWPGridView::hideHeaderRows() {
    for (int r = 0; r < kWPHeaderRows; ++r) setRowHidden(r, true);
}

void TWPGridView::setColumnWidths(const std::array<int, WPGridColumnCount>& widths) {
    for (int c = 0; c < WPGridColumnCount; ++c) {
        const int w = widths[static_cast<size_t>(c)];
        // A width of 0 or less hides the column, and a column hidden earlier comes back once its
        // width is positive.
        setColumnHidden(c, w <= 0);
        if (w > 0) setColumnWidth(c, w);
    }
}

void TWPGridView::setFonts(const TWPGridFonts& fonts, bool unitRowShown) {
    delegate_->fonts = fonts;
    header_->fonts = fonts;
    header_->unitRowShown = unitRowShown;
    // sizeHint reads the fonts and unitRowShown, so both must be set before the height is fixed.
    header_->setFixedHeight(header_->sizeHint().height());
    verticalHeader()->setDefaultSectionSize(fonts.otherHeight);
    header_->viewport()->update();
    viewport()->update();
}

int TWPGridView::gridRowOf(const QModelIndex& index) const {
    if (!index.isValid() || !filter_) return -1;
    return filter_->mapToSource(index).row();
}

QModelIndex TWPGridView::indexOfGridRow(int gridRow) const {
    if (!filter_ || !grid_ || gridRow < 0 || gridRow >= grid_->rowCount()) return {};
    // The result is invalid for a row that the filter leaves out, which selectGridRow relies on.
    return filter_->mapFromSource(grid_->index(gridRow, 0));
}

int TWPGridView::visibleDataRows() const { return filter_ ? filter_->rowCount() - kWPHeaderRows : 0; }

int TWPGridView::gridRowAtVisible(int k) const {
    // Visible row k lies below the header rows: with 7 filter rows there are 5 data rows, and k
    // from 0 to 4 means filter rows 2 to 6.
    return filter_ && k >= 0 && k < visibleDataRows() ? filter_->mapToSource(filter_->index(k + kWPHeaderRows, 0)).row() : -1;
}

std::vector<int> TWPGridView::selectedGridRows() const {
    std::vector<int> view;
    if (!selectionModel()) return view;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        if (i.row() >= kWPHeaderRows) view.push_back(i.row());
    // selectedRows promises no order. Sorting happens on view rows before the mapping, so front
    // and back are the top and bottom seen, whatever their grid rows are.
    std::sort(view.begin(), view.end());
    std::vector<int> rows;
    for (int r : view) rows.push_back(filter_->mapToSource(filter_->index(r, 0)).row());
    return rows;
}

int TWPGridView::currentGridRow() const { return gridRowOf(currentIndex()); }

void TWPGridView::selectGridRow(int gridRow, QAbstractItemView::ScrollHint hint, bool scroll) {
    const QModelIndex index = indexOfGridRow(gridRow);
    if (!index.isValid() || index.row() < kWPHeaderRows) return;
    const bool wasAuto = hasAutoScroll();
    setAutoScroll(false); // the current row would be scrolled to at once
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The caller's setting returns; from here on the hint alone decides about scrolling.
    setAutoScroll(wasAuto);
    if (scroll) scrollTo(index, hint);
}
