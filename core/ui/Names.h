#pragma once
// The names by which code finds a control, a handler or a text where a data table names them:
// the language bindings (i18n/texts/language_bindings.tsv) and the unit tables
// (core/ui/UnitSettings.cpp). Each table declares its names (a TNameTable), so that the names test
// can resolve every one of them against the whole window, every page made.
//
// A lookup that finds nothing is no fault for a declared name: its page is made on its first show
// and is not made yet. A lookup of a name that no table declares and that finds nothing is one (a
// name in code that no page has, or a control renamed): it is reported, in a debug build with a
// warning, and counted, so that a test can show that a normal start reports none.
#include <QString>
#include <initializer_list>
#include <vector>

enum class TNameKind { Control, Handler, Text };

struct TNameUse {
    TNameKind kind;
    QString name;
    const char* where; // the file or table that uses it
};

// Declares a table's worth of names at once (at namespace scope, or once where the table is read).
class TNameTable {
public:
    TNameTable(TNameKind kind, const char* where, std::initializer_list<const char*> names);
    TNameTable(TNameKind kind, const char* where, const std::vector<QString>& names);
};

// Every name declared so far.
const std::vector<TNameUse>& DeclaredNames();
bool IsDeclaredName(TNameKind kind, const QString& name);

// What a lookup calls when a name resolves to nothing: silent for a declared name; for any other
// a report (a warning in a debug build). True when it was reported.
bool NoteUnresolvedName(TNameKind kind, const QString& name);
// The reports so far in this process.
int UnresolvedNameReports();

QString NameKindText(TNameKind kind);
