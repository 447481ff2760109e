#pragma once
// The measurement grid as an Office Open XML workbook: one sheet, the title, today's date and
// the tank in rows 1 to 3, then every grid row r (the header and unit rows, and every data row,
// hidden or filtered ones included) at sheet row r + 5, grid columns 0..69 at sheet columns
// 1..70. Cells that show a number are number cells formatted with the grid's decimals; every
// other cell (dates, "-", notes, the header and unit rows) is text.
#include <QString>

class TWPGridModel;

struct TWPWorkbookHead {
    QString title;     // (1,1)
    QString dateLabel; // (2,1)
    QString today;     // (2,2)
    QString tankLabel; // (3,1)
    QString tankLine;  // (3,2)
};

// "[" name " / " litres "l]  " in the metric system, "[" name " / " gallons "gal]" in the US
// system, the volume rounded to a whole number.
QString WPWorkbookTankLine(const QString& tankName, double litres, int unitSystem);
// "WaterParameter_" + the tank's position in the chooser counted from 1 + ".xlsx".
QString WPWorkbookDefaultName(int tankIndex);

// Writes the workbook to a temporary file beside target and renames it over target once it is
// complete: no export leaves half a file. False with the reason when it cannot be written.
bool SaveWPWorkbook(const QString& target, const TWPGridModel& grid, const TWPWorkbookHead& head, QString* error = nullptr);
