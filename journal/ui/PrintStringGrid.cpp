/*
 * Turns a table view into a neutral description of a grid and paints a range of its cells, on a
 * given painter or over several printed pages. Both routes first bring the bounds into the grid,
 * then drop hidden rows, then draw through the same row painter. For printing, the rows are
 * divided into pages once the printer's resolution and page height are known. The page division
 * and the painter must round sizes alike, or rows would not fit the pages worked out for them.
 */
#include "journal/ui/PrintStringGrid.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/ui/Printing.h"

namespace {
// Needs a count of at least 1. With 10 rows, -3 becomes 0 and 15 becomes 9.
int clampBound(int v, int count) { return v < 0 ? 0 : std::min(v, count - 1); }
} // namespace

TPrintableGrid PrintableGridOf(const QTableView& view, int fixedRows, std::function<int(int row)> fixedRowHeight) {
    TPrintableGrid g;
    g.model = view.model();
    // The lambdas keep a reference to the view, not a copy, so the view must outlive the returned
    // grid.
    g.columnWidth = [&view](int c) { return view.isColumnHidden(c) ? 0 : view.columnWidth(c); };
    g.rowHeight = [&view, fixedRows, fixedRowHeight](int r) {
        // With a fixedRowHeight given, the fixed rows skip the view's hidden test; such a row is
        // left out only if the function itself returns 0.
        if (r < fixedRows && fixedRowHeight) return fixedRowHeight(r);
        return view.isRowHidden(r) ? 0 : view.rowHeight(r);
    };
    g.fixedRows = fixedRows;
    const QPalette p = view.palette();
    g.fixedColor = p.color(QPalette::Button);
    g.cellColor = p.color(QPalette::Base);
    g.fontColor = p.color(QPalette::Text);
    g.font = view.font();
    g.lineWidth = view.showGrid() ? 1 : 0;
    return g;
}

namespace {
struct TGridBounds {
    int firstRow, lastRow, firstColumn, lastColumn;
};
// The bounds clamped to the grid and in order; false for an empty grid or a scale not above 0.
bool gridBounds(const TPrintableGrid& grid, double scale, int lastRow, int firstRow, int lastColumn, int firstColumn, TGridBounds& b) {
    if (!grid.model || scale <= 0) return false;
    const int rows = grid.model->rowCount(), columns = grid.model->columnCount();
    if (rows <= 0 || columns <= 0) return false;
    b.firstRow = clampBound(firstRow, rows);
    // A negative last bound stands for the end of the grid, whereas a negative first bound is
    // clamped to 0. First and last both -1 therefore select everything.
    b.lastRow = clampBound(lastRow < 0 ? rows - 1 : lastRow, rows);
    b.firstColumn = clampBound(firstColumn, columns);
    b.lastColumn = clampBound(lastColumn < 0 ? columns - 1 : lastColumn, columns);
    // Swapped after clamping: first 8 and last 3 become 3 to 8, and the loops over the range can
    // count upwards.
    if (b.firstRow > b.lastRow) std::swap(b.firstRow, b.lastRow);
    if (b.firstColumn > b.lastColumn) std::swap(b.firstColumn, b.lastColumn);
    return true;
}

// n points on a device of dpi dots per inch, scaled.
int points(double n, int dpi, double scale) { return static_cast<int>(std::nearbyint(n * dpi / 72.0 * scale)); }

// Draws the given rows one below the other, columns firstColumn..lastColumn.
void paintRows(QPainter& painter, int dpi, const TPrintableGrid& grid, int left, int top, bool useGridColours, double scale,
               const std::vector<int>& rows, int firstColumn, int lastColumn) {
    const auto pt = [dpi, scale](double n) { return points(n, dpi, scale); };
    const QColor fixedColor = useGridColours ? grid.fixedColor : QColor(192, 192, 192);
    const QColor cellColor = useGridColours ? grid.cellColor : QColor(Qt::white);
    const QColor fontColor = useGridColours ? grid.fontColor : QColor(Qt::black);
    painter.save();
    painter.setPen(grid.lineWidth <= 0 ? QPen(Qt::NoPen) : QPen(QColor(51, 51, 51), 1, Qt::SolidLine));
    QFont font = grid.font;
    // pointSizeF gives -1 for a font whose size was set in pixels; 10 points stand in for it then.
    const double size = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
    // A 10 point font at scale 1 becomes 10 / 0.72 = 13.9, rounded to 14. The lower limit of 1
    // matters for small scales, as Qt rejects a point size of 0.
    font.setPointSize(std::max(1, static_cast<int>(std::nearbyint(size / 0.72 * scale))));
    painter.setFont(font);
    const int inset = pt(3);
    int x = pt(left + 1);
    for (int c = firstColumn; c <= lastColumn; ++c) {
        const int w = pt(grid.columnWidth(c) + 1);
        int y = pt(top + 1);
        for (int r : rows) {
            const int h = pt(grid.rowHeight(r) + 1);
            const QRect cell(x, y, w, h);
            // One of the two is enough: a cell in a fixed column is drawn as fixed in ordinary
            // rows too.
            const bool fixed = r < grid.fixedRows || c < grid.fixedColumns;
            painter.setBrush(fixed ? fixedColor : cellColor);
            painter.drawRect(cell);
            const QString text = grid.model->index(r, c).data().toString();
            // Skips the text where the two insets leave no room. At 72 dpi and scale 1 the inset
            // is 3, so a cell needs a width of at least 7.
            if (!text.isEmpty() && w > 2 * inset && h > 0) {
                const QPen border = painter.pen();
                painter.setPen(fontColor);
                painter.drawText(cell.adjusted(inset, 0, -inset, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
                // The border pen goes back in place, since the next cell's rectangle is drawn with
                // it.
                painter.setPen(border);
            }
            // Adds the rounded height, not the exact one, so neighbouring cells meet without gaps
            // and the sum matches the one GridPrintPages makes.
            y += h;
        }
        x += w;
    }
    painter.restore();
}

// The rows within the bounds that show: a hidden row (height 0) is left out of the print.
std::vector<int> shownRows(const TPrintableGrid& grid, const TGridBounds& b) {
    std::vector<int> rows;
    for (int r = b.firstRow; r <= b.lastRow; ++r)
        if (grid.rowHeight(r) > 0) rows.push_back(r);
    return rows;
}
} // namespace

bool PaintStringGrid(QPainter& painter, int dpi, const TPrintableGrid& grid, int left, int top, bool useGridColours, double scale,
                     int lastRow, int firstRow, int lastColumn, int firstColumn) {
    TGridBounds b{};
    if (!gridBounds(grid, scale, lastRow, firstRow, lastColumn, firstColumn, b)) return false;
    paintRows(painter, dpi, grid, left, top, useGridColours, scale, shownRows(grid, b), b.firstColumn, b.lastColumn);
    return true;
}

std::vector<std::vector<int>> GridPrintPages(const TPrintableGrid& grid, int dpi, int top, double scale, int pageHeight, int lastRow,
                                             int firstRow) {
    TGridBounds b{};
    // The columns play no part in dividing rows into pages, so -1 for both takes them all.
    if (!gridBounds(grid, scale, lastRow, firstRow, -1, -1, b)) return {};
    std::vector<int> fixed, body;
    for (int r : shownRows(grid, b)) (r < grid.fixedRows ? fixed : body).push_back(r);
    // Begins with the same top margin as paintRows, then adds the fixed rows; this is where the
    // first ordinary row starts on every page.
    int fixedHeight = points(top + 1, dpi, scale);
    for (int r : fixed) fixedHeight += points(grid.rowHeight(r) + 1, dpi, scale);
    std::vector<std::vector<int>> pages;
    std::vector<int> page = fixed;
    int y = fixedHeight;
    bool anyBody = false;
    // Fills pages greedily. With fixedHeight 100, rows of 40 and a pageHeight of 200, two rows
    // reach 180 and a third would reach 220, so it opens the next page. While anyBody is false a
    // row is accepted whatever its height; otherwise a row taller than the page would never be
    // placed.
    for (int r : body) {
        const int h = points(grid.rowHeight(r) + 1, dpi, scale);
        // A page holds at least one row below the fixed ones, however tall.
        if (anyBody && y + h > pageHeight) {
            pages.push_back(std::move(page));
            // The vector was moved from just before, so it is filled afresh with the fixed rows.
            page = fixed;
            y = fixedHeight;
            anyBody = false;
        }
        page.push_back(r);
        y += h;
        anyBody = true;
    }
    // Adds the last, partly filled page, or the only one when just fixed rows are in range. If all
    // rows are hidden, the result is empty.
    if (!page.empty()) pages.push_back(std::move(page));
    return pages;
}

bool PrintStringGrid(QWidget* dialogParent, const TPrintableGrid& grid, int left, int top, bool useGridColours, double scale,
                     int lastRow, int firstRow, int lastColumn, int firstColumn) {
    TGridBounds b{};
    // Tested before PrintPages, so an empty grid or a bad scale returns without a dialog.
    if (!gridBounds(grid, scale, lastRow, firstRow, lastColumn, firstColumn, b)) return false;
    // Lives outside the callback because the division made for index 0 is used again for the later
    // pages.
    std::vector<std::vector<int>> pages;
    return PrintPages(dialogParent, QStringLiteral("Grid-Druck"), [&](QPainter& painter, int dpi, const QRect& area, int index, bool& more) {
        // A grid longer than the page goes on over further pages, each with the fixed rows on top.
        if (index == 0) pages = GridPrintPages(grid, dpi, top, scale, area.height(), b.lastRow, b.firstRow);
        // Reached at index 0 when no row in the range shows, as then there are no pages.
        if (index >= static_cast<int>(pages.size())) return false;
        paintRows(painter, dpi, grid, left, top, useGridColours, scale, pages[static_cast<size_t>(index)], b.firstColumn, b.lastColumn);
        more = index + 1 < static_cast<int>(pages.size());
        return true;
    });
}
