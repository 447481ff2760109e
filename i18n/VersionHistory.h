#pragma once
// The program's own version history, German and English, newest version first. Each version is
// one block: a line of dashes, the heading "Version <number>" with the release date in
// brackets where one is known, then one line per change beginning with "- ". Lines end in CR LF.
//
// The changes live in i18n/texts/version_history.tsv (one line per change: version, date, the
// German and the English text), which the build turns into C++.
#include <QString>

// The German history for language 1, the English one for every other language.
QString VersionHistoryText(int language);

// The header when the history is shown after the program was updated, in language 1..7 (Dutch
// has the English line); the English line outside 1..7.
QString VersionUpdatedHeader(int language);
// The header when the history is shown on request, in every language.
QString VersionHistoryHeader();
