#pragma once
// Small checks and edits of texts.
#include <QString>

// The text without the brackets of the chosen kinds.
QString StripBrackets(const QString& text, bool round, bool square, bool curly);
// True when the text reads as a signed 32-bit integer: leading blanks, an optional sign, then
// decimal digits, or hexadecimal digits after "$", "x" or "0x"; nothing may follow.
bool IsIntegerStr(const QString& text);
// The check of an e-mail address typed into the account fields.
bool CheckIfEMailAdress(const QString& s);
// The stricter pattern that a new service account name must match:
// "[A-Z0-9]*[A-Z0-9]@[A-Z0-9]*[A-Z0-9].[A-Z0-9]*", letters compared without regard to case.
bool IsEmailPattern(const QString& text);

// A row of the interface text table in the current language, for the model code of the core,
// which lies below the table: the table installs its reader when it is filled; until then (and
// in a tool without the table) a row reads as the empty text.
QString CoreText(int row);
void SetCoreTextReader(QString (*reader)(int row));
