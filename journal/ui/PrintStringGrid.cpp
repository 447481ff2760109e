#include "journal/ui/PrintStringGrid.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/ui/Printing.h"

namespace {
int clampBound(int v, int count) { return v < 0 ? 0 : std::min(v, count - 1); }
} // namespace

TPrintableGrid PrintableGridOf(const QTableView& view, int fixedRows, std::function<int(int row)> fixedRowHeight) {
    TPrintableGrid g;
    g.model = view.model();
    g.columnWidth = [&view](int c) { return view.isColumnHidden(c) ? 0 : view.columnWidth(c); };
    g.rowHeight = [&view, fixedRows, fixedRowHeight](int r) {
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

bool PaintStringGrid(QPainter& painter, int dpi, const TPrintableGrid& grid, int left, int top, bool useGridColours, double scale,
                     int lastRow, int firstRow, int lastColumn, int firstColumn) {
    if (!grid.model || scale <= 0) return false;
    const int rows = grid.model->rowCount(), columns = grid.model->columnCount();
    if (rows <= 0 || columns <= 0) return false;
    firstRow = clampBound(firstRow, rows);
    lastRow = clampBound(lastRow < 0 ? rows - 1 : lastRow, rows);
    firstColumn = clampBound(firstColumn, columns);
    lastColumn = clampBound(lastColumn < 0 ? columns - 1 : lastColumn, columns);
    if (firstRow > lastRow) std::swap(firstRow, lastRow);
    if (firstColumn > lastColumn) std::swap(firstColumn, lastColumn);

    // n points on the device, scaled.
    const auto pt = [dpi, scale](double n) { return static_cast<int>(std::nearbyint(n * dpi / 72.0 * scale)); };
    const QColor fixedColor = useGridColours ? grid.fixedColor : QColor(192, 192, 192);
    const QColor cellColor = useGridColours ? grid.cellColor : QColor(Qt::white);
    const QColor fontColor = useGridColours ? grid.fontColor : QColor(Qt::black);
    painter.save();
    painter.setPen(grid.lineWidth <= 0 ? QPen(Qt::NoPen) : QPen(QColor(51, 51, 51), 1, Qt::SolidLine));
    QFont font = grid.font;
    const double size = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
    font.setPointSize(std::max(1, static_cast<int>(std::nearbyint(size / 0.72 * scale))));
    painter.setFont(font);
    const int inset = pt(3);
    int x = pt(left + 1);
    for (int c = firstColumn; c <= lastColumn; ++c) {
        const int w = pt(grid.columnWidth(c) + 1);
        int y = pt(top + 1);
        for (int r = firstRow; r <= lastRow; ++r) {
            const int h = pt(grid.rowHeight(r) + 1);
            const QRect cell(x, y, w, h);
            const bool fixed = r < grid.fixedRows || c < grid.fixedColumns;
            painter.setBrush(fixed ? fixedColor : cellColor);
            painter.drawRect(cell);
            const QString text = grid.model->index(r, c).data().toString();
            if (!text.isEmpty() && w > 2 * inset && h > 0) {
                const QPen border = painter.pen();
                painter.setPen(fontColor);
                painter.drawText(cell.adjusted(inset, 0, -inset, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
                painter.setPen(border);
            }
            y += h;
        }
        x += w;
    }
    painter.restore();
    return true;
}

bool PrintStringGrid(QWidget* dialogParent, const TPrintableGrid& grid, int left, int top, bool useGridColours, double scale,
                     int lastRow, int firstRow, int lastColumn, int firstColumn) {
    if (!grid.model || scale <= 0 || grid.model->rowCount() <= 0 || grid.model->columnCount() <= 0) return false;
    return PrintOnePage(dialogParent, QStringLiteral("Grid-Druck"), [&](QPainter& painter, int dpi, const QRect&) {
        return PaintStringGrid(painter, dpi, grid, left, top, useGridColours, scale, lastRow, firstRow, lastColumn, firstColumn);
    });
}
