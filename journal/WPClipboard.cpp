/*
 * Builds the clipboard text of one measurement row from the grid model's own cell texts, so it
 * carries the units and decimals the grid shows.
 */
#include "journal/WPClipboard.h"

#include "journal/WPGrid.h"

QString WP2ClpBrdText(const TWPGridModel& grid, int gridRow, bool ValuesOnly) {
    if (gridRow < kWPHeaderRows || gridRow >= grid.rowCount()) return {};
    QString out;
    if (!ValuesOnly) out = grid.cellText(gridRow, 0) + QStringLiteral(": ");
    for (int c = 1; c <= WPGridNoteColumn; ++c) {
        if (c != WPGridNoteColumn && SlotOfGridColumn(c) == 0) continue; // no value column
        const QString cell = grid.cellText(gridRow, c);
        // Unmeasured parameters drop out here, while the "---" of a failed salinity conversion is
        // kept.
        if (cell == QLatin1String("-")) continue;
        if (ValuesOnly) out += cell + QLatin1Char('\t');
        else out += grid.cellText(0, c) + QLatin1Char('=') + cell + grid.cellText(1, c) + QStringLiteral("; ");
    }
    return out + QStringLiteral("\r\n");
}
