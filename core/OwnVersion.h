#pragma once
// The program's own version and its two integer encodings, and the release date of this build.
#include <QString>
#include <QtGlobal>

// The version as the build states it, a.b.c.d.
QString GetOwnVersionText();
// The same four numbers joined with "." (a part the build leaves out counts as 0).
QString GetOwnVersionStr();
// The own version with two digits per part, read as one decimal number (2.6.4.0 gives 2060400).
int GetOwnVersionInt();
// That encoding of any a.b.c.d: each part 0 to 99 (a part outside keeps its last two digits, one
// that is missing or not a number counts as 0).
int TwoDigitVersionInt(const QString& version);
// The version number the update check compares: a * 10,000,000 + b * 10,000 + c * 100 + d, each
// part a decimal integer; a part that is missing or not a number counts as -1. Parts up to 99
// keep the order of versions.
qint64 VersionStrToInt(const QString& version);
// The release date of this build, YYYY-MM-DD.
QString OwnReleaseDate();
