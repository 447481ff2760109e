#pragma once
// The measurement grid's view: a table view on the grid's filter model whose header shows the
// model's two header rows (the labels with the long names as tooltips, the sort arrow in the
// date column, and the units), so that they stay in sight while the data rows scroll. The
// header rows themselves are hidden among the data rows. Rows are counted as the model counts
// them (the grid rows: data from row 2).
#include <QHeaderView>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTableView>
#include <array>
#include <vector>

#include "core/ui/LazyPicture.h"
#include "journal/WPGrid.h"

// Colours and fonts of the cells by their kind; a small mark in the corner of a cell with a
// comment, whose tooltip is grey for the grey comments.
class TWPGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    TWPGridFonts fonts{8, 10, 21, 24};
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// The two header rows as the view's horizontal header.
class TWPGridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TWPGridHeader(QWidget* parent = nullptr);
    TWPGridFonts fonts{8, 10, 21, 24};
    bool unitRowShown = true;
    TLazyPicture sortArrow; // made when first drawn, at the right of the date column's label
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    bool event(QEvent* e) override;
};

class TWPGridView : public QTableView {
    Q_OBJECT
public:
    explicit TWPGridView(QWidget* parent = nullptr);
    void setGrid(TWPGridModel* grid, TWPGridFilterModel* filter);
    TWPGridModel* grid() const { return grid_; }
    TWPGridFilterModel* filter() const { return filter_; }
    TWPGridHeader* gridHeader() const { return header_; }

    void setColumnWidths(const std::array<int, WPGridColumnCount>& widths);
    void setFonts(const TWPGridFonts& fonts, bool unitRowShown);

    // The grid row of a view index, and back (-1 / invalid when the row is filtered out).
    int gridRowOf(const QModelIndex& index) const;
    QModelIndex indexOfGridRow(int gridRow) const;
    // The data rows in sight, in their order, as grid rows.
    int visibleDataRows() const;
    int gridRowAtVisible(int k) const;
    // The selected data rows (a contiguous range, in view order) as grid rows.
    std::vector<int> selectedGridRows() const;
    int currentGridRow() const;
    // Selects the row and makes it current; with scroll, the view brings it into sight by hint.
    void selectGridRow(int gridRow, QAbstractItemView::ScrollHint hint, bool scroll = true);

Q_SIGNALS:
    void headerCellClicked(int column);
    void rightClicked(int gridRow, const QPoint& globalPos);
    void doubleClickedRow(int gridRow);
    void selectionRangeChanged(int topGridRow, int bottomGridRow);

private:
    void hideHeaderRows();
    TWPGridModel* grid_ = nullptr;
    TWPGridFilterModel* filter_ = nullptr;
    TWPGridHeader* header_;
    TWPGridDelegate* delegate_;
};
