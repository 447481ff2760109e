#pragma once
// The interface texts: rows 1..2000 in seven language columns (1 German, 2 English, 3 Swedish,
// 4 French, 5 Dutch, 6 Spanish, 7 Italian). A cell without a text reads as the empty text; there
// is no fallback to another language. Filled once at start by FillUiTextTable(), read-only after.
#include <QString>

constexpr int kTextRowCount = 2000;
constexpr int kLanguageCount = 7;

// The current language, 1..7.
extern int Language;

// Fills the table from the built-in data; reads no file and cannot fail.
void FillUiTextTable();

// The text of a row in the current language.
QString UiText(int row);
// The text of a row in a given column 1..7.
QString UiText(int row, int column);
// A unit row read with UnitSystem (1 metric, 2 US) as the column.
QString UnitText(int row);
// A unit row read with DosingVolumeUnit as the column.
QString DosingUnitText(int row);
