#pragma once
// The names by which one page reaches a control, a handler or a text of another: the language
// bindings, the unit tables, the settings loader's handlers and every named call in the code.
// Each name that code uses is declared here (a TNameRef or a TNameTable at namespace scope), so
// that the names test can resolve every one of them against the real main window. A name either
// resolves or stands on the checked-in list of names whose pages are not built yet
// (core/ui/names_not_built.tsv); in a debug build a lookup of any other name that finds nothing
// logs a warning.
#include <QString>
#include <initializer_list>
#include <vector>

enum class TNameKind { Control, Handler, Text };

struct TNameUse {
    TNameKind kind;
    QString name;
    const char* where; // the file or table that uses it
};

// One declared name; converts to the QString the lookups take.
class TNameRef {
public:
    TNameRef(TNameKind kind, const char* name, const char* where = __builtin_FILE());
    operator QString() const { return name_; }
    const QString& name() const { return name_; }

private:
    QString name_;
};

// Declares a table's worth of names at once.
class TNameTable {
public:
    TNameTable(TNameKind kind, const char* where, std::initializer_list<const char*> names);
    TNameTable(TNameKind kind, const char* where, const std::vector<QString>& names);
};

// Every name declared so far (all declarations run before main).
const std::vector<TNameUse>& DeclaredNames();

// True when the name stands on the list of names whose pages are not built yet.
bool IsNameNotBuiltYet(TNameKind kind, const QString& name);
// The list itself: kind, name and the page that will build it.
struct TNotBuiltName {
    TNameKind kind;
    QString name;
    QString page;
};
const std::vector<TNotBuiltName>& NamesNotBuiltYet();

// Called by the lookups when a name resolves to nothing: silent for a name on the list, a
// warning in a debug build for any other. True when the name is not on the list.
bool ReportUnresolvedName(TNameKind kind, const QString& name);
// What a lookup calls when a name resolves to nothing: the report in a debug build; nothing in
// a release build, where the report is silent (the start runs many handlers of pages not built
// yet).
inline void NoteUnresolvedName([[maybe_unused]] TNameKind kind, [[maybe_unused]] const QString& name) {
#ifndef NDEBUG
    ReportUnresolvedName(kind, name);
#endif
}

QString NameKindText(TNameKind kind);
