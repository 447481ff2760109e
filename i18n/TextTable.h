#pragma once
// The interface texts: rows 1..2000, and the rows this program adds after them (notices of its
// safe forms and mended faults, the captions of its own layout), in seven language columns (1 German, 2 English, 3 Swedish,
// 4 French, 5 Dutch, 6 Spanish, 7 Italian). A cell without a text reads as the empty text; there
// is no fallback to another language. Filled once at start by FillUiTextTable(), read-only after
// (row 837 alone is completed a little later, by CompleteQuestionMailRow()).
//
// The texts live in i18n/texts/ui_texts.tsv (one line per row that has any text, a column per
// language), which the build turns into C++.
//
// Unit rows hold the metric unit in column 1 and the US unit in column 2 and nothing else; they are
// read with the unit system or the dosing unit as the column (UnitText, DosingUnitText), never
// with Language. Rows 143, 148, 848 and 230 hold the same text in every column.
//
// Rows 251, 252 and 253 are the data-source texts of the built-in salt table, which copies them
// in the current language whenever the language is applied.
#include <QObject>
#include <QString>

constexpr int kTextRowCount = 4999; // rows after 2000 are the program's own
constexpr int kLanguageCount = 7;

// The current language, 1..7. Read-only: SetCurrentLanguage is the one way it changes.
extern const int& Language;

// Tells of a change of the current language (the value only: the window applies its texts
// afterwards and then tells its pages, TLanguageApplication::applied).
class TLanguageNotifier : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void languageSet(int language);
};
TLanguageNotifier& LanguageNotifier();

// The one setter of the current language: a number outside 1..7 gives the language of the
// system (LanguageFromLocale). Emits languageSet when the language really changed.
void SetCurrentLanguage(int language);

// Fills every cell of the table from the built-in data; reads no file and cannot fail. Composes
// row 1291 of every column; leaves row 837 empty until CompleteQuestionMailRow(). (A column is
// converted from the data the first time one of its texts is read; what it reads is the same.)
void FillUiTextTable();

// Completes row 837 in every column: the instruction for sending a question through a web mailer,
// with the maker's contact mail address as recipient and the running program's version text in
// the subject. Called by the start-up once the version text is known, before any window shows it.
void CompleteQuestionMailRow(const QString& ownVersionText, const QString& contactMailAddress);

// The text of a row in the current language.
QString UiText(int row);
// The text of a row in a given column 1..7; the empty text outside 1..kTextRowCount x 1..7.
QString UiText(int row, int column);
// A unit row read with the unit system (1 metric, 2 US) as the column.
QString UnitText(int row, int unitSystem);
// A unit row read with the dosing unit (1 ml, 2 fl oz) as the column.
QString DosingUnitText(int row, int dosingVolumeUnit);
