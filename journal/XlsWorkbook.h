#pragma once
// A table of texts as an older-format Excel workbook (BIFF8 records in the "Workbook" stream of
// an OLE2 compound file): one sheet, every cell a text from the shared-string table, an empty
// text a blank cell, no cell formats beyond the defaults every reader expects.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// The BIFF8 "Workbook" stream of the table: a row per entry, a column per text. Empty when the
// table does not fit a BIFF8 sheet (65,536 rows, 256 columns, 255 characters of sheet name,
// 32,767 characters per cell).
QByteArray XlsWorkbookStream(const QString& sheetName, const std::vector<QStringList>& rows);

// Writes the workbook to target, replacing it only once the new file is complete; false with the
// reason when it cannot.
bool SaveXlsWorkbook(const QString& target, const QString& sheetName, const std::vector<QStringList>& rows, QString* error = nullptr);
