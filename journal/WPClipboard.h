#pragma once
// The text of one measurement row for the clipboard.
#include <QString>

class TWPGridModel;

// The value columns (salinity and the 63 after it) and the note of a data row of the grid
// (counted from 2), each cell that is not "-": with names, the date, ": ", then per cell its
// label, "=", the cell, the unit-row text and "; "; values only, each cell followed by a tab.
// Empty cells are written too. The text ends with CR LF; empty for a row that is no data row.
QString WP2ClpBrdText(const TWPGridModel& grid, int gridRow, bool ValuesOnly);
