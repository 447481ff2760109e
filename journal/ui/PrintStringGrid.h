#pragma once
// Prints a rectangle of cells of a grid: each cell a rectangle of its column's width
// and its row's height plus one point (scaled), in the fixed colour for the fixed rows and
// columns, its text on one line, vertically centred, 3 points in from the left and the right.
#include <QColor>
#include <QFont>
#include <functional>
#include <vector>

class QAbstractItemModel;
class QPainter;
class QTableView;
class QWidget;

// What the printing reads of a grid: its cells, sizes and colours.
struct TPrintableGrid {
    const QAbstractItemModel* model = nullptr;
    std::function<int(int column)> columnWidth; // pixels; 0 for a hidden column
    std::function<int(int row)> rowHeight;      // pixels; 0 for a hidden row
    int fixedRows = 0, fixedColumns = 0;
    QColor fixedColor = QColor(192, 192, 192), cellColor = Qt::white, fontColor = Qt::black;
    QFont font;
    int lineWidth = 1; // 0 or less: no cell borders
};
// A table view as a printable grid: its model, column widths, row heights, colours and font;
// fixedRows of the model's rows count as fixed (the header rows of the measurement grid), shown
// with their header heights rowHeightOf gives.
TPrintableGrid PrintableGridOf(const QTableView& view, int fixedRows = 0, std::function<int(int row)> fixedRowHeight = {});

// Draws the cells of the rows that show (a hidden row, of height 0, is left out) on a painter whose device has dpi dots per inch; left and top in points.
// Bounds below 0 become the first row or column, bounds past the grid the last, reversed bounds
// are swapped; nothing is drawn for a scale not above 0 or an empty grid. False when nothing
// was drawn.
bool PaintStringGrid(QPainter& painter, int dpi, const TPrintableGrid& grid, int left, int top, bool useGridColours, double scale,
                     int lastRow, int firstRow, int lastColumn, int firstColumn);
// The rows of each printed page for a printable height of pageHeight dots: the fixed rows within
// the bounds on every page, then as many of the other shown rows as fit below them (at least one).
std::vector<std::vector<int>> GridPrintPages(const TPrintableGrid& grid, int dpi, int top, double scale, int pageHeight, int lastRow,
                                             int firstRow);
// The same on the printer the user picks (core/ui/Printing.h), as the document "Grid-Druck"; a
// grid longer than the page goes on over further pages (GridPrintPages). False, without asking,
// for a grid with nothing to print.
bool PrintStringGrid(QWidget* dialogParent, const TPrintableGrid& grid, int left, int top, bool useGridColours, double scale,
                     int lastRow, int firstRow, int lastColumn, int firstColumn);
