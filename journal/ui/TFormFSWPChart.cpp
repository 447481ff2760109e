/*
 * Shows the grid in a maximised dialog through a second view that shares the model and filter of
 * the main one, so no measurement data is copied. takeLayout copies columns, fonts and sort arrow
 * from the main view and should run before showing. After that, each resize fits the view to the
 * dialog and lets fillWidth stretch the last visible column.
 */
#include "journal/ui/TFormFSWPChart.h"

#include <QHeaderView>
#include <QScrollBar>

#include "journal/ui/WPGridView.h"

TFormFSWPChart::TFormFSWPChart(TWPGridModel* grid, TWPGridFilterModel* filter, QWidget* parent)
    : QDialog(parent), SGridWPFullscreen(new TWPGridView(this)) {
    setObjectName(QStringLiteral("FormFSWPChart"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    SGridWPFullscreen->setObjectName(QStringLiteral("SGridWPFullscreen"));
    SGridWPFullscreen->setGrid(grid, filter);
    SGridWPFullscreen->setContextMenuPolicy(Qt::NoContextMenu);
    connect(SGridWPFullscreen, &TWPGridView::doubleClickedRow, this, [this](int row) {
        // The view's row is translated to a record index; rows that give an index below 1 are
        // ignored. The dialog is hidden and rejected before the signal goes out, so receivers run
        // with it already closed.
        const int rec = SGridWPFullscreen->grid()->recordIndexOfRow(row);
        if (rec < 1) return;
        hide();
        reject();
        Q_EMIT recordChosen(rec);
    });
}

void TFormFSWPChart::takeLayout(const TWPGridView& main) {
    TWPGridView& g = *SGridWPFullscreen;
    for (int c = 0; c < g.model()->columnCount(); ++c) {
        g.setColumnHidden(c, main.isColumnHidden(c));
        g.setColumnWidth(c, main.columnWidth(c));
    }
    g.setFonts(main.gridHeader()->fonts, main.gridHeader()->unitRowShown);
    g.gridHeader()->sortArrow = main.gridHeader()->sortArrow;
    setWindowTitle(main.window()->windowTitle());
    // Runs last, since it needs the final widths and hidden flags of the columns.
    fillWidth();
}

void TFormFSWPChart::showEvent(QShowEvent* e) {
    setWindowState(windowState() | Qt::WindowMaximized);
    QDialog::showEvent(e);
}

void TFormFSWPChart::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    SGridWPFullscreen->setGeometry(4, 4, width() - 8, height() - 8);
    fillWidth();
}

// The last column in sight takes the width the others leave.
void TFormFSWPChart::fillWidth() {
    // Adds up the widths of all visible columns but the last. With visible widths 100, 80 and 60
    // in a viewport of 500, used is 180 and the last column grows from 60 to 320. It is only ever
    // widened: when the rest is smaller than its width, it stays as it is. With no visible column
    // nothing happens.
    TWPGridView& g = *SGridWPFullscreen;
    int last = -1, used = 0;
    for (int c = 0; c < g.model()->columnCount(); ++c) {
        if (g.isColumnHidden(c)) continue;
        if (last >= 0) used += g.columnWidth(last);
        last = c;
    }
    if (last < 0) return;
    const int rest = g.viewport()->width() - used;
    if (rest > g.columnWidth(last)) g.setColumnWidth(last, rest);
}
