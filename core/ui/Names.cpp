/*
 * Keeps one process-wide register of declared names and counts failed lookups of names outside it.
 * TNameTable constructors fill the register, and NoteUnresolvedName consults it to tell an
 * expected miss from a reportable one.
 */
#include "core/ui/Names.h"

#include <QSet>
#include <QtGlobal>
#include <atomic>

namespace {
QString key(TNameKind kind, const QString& name) { return NameKindText(kind) + QLatin1Char(':') + name; }

// names keeps an entry per use, duplicates included, while keys holds each kind and name once for
// quick lookup. where is stored as a bare pointer, so it must stay valid for the whole run, as a
// string literal does.
struct TDeclared {
    std::vector<TNameUse> names;
    QSet<QString> keys;
    void add(TNameKind kind, const QString& name, const char* where) {
        names.push_back({kind, name, where});
        keys.insert(key(kind, name));
    }
};
TDeclared& declared() {
    // Created at first use, because tables at namespace scope in other source files may register
    // before this file's own globals are initialised.
    static TDeclared d;
    return d;
}
std::atomic<int> reports{0};
} // namespace

// The text is also the prefix in key ("control:LVersion"), so two kinds with the same text would
// share their names.
QString NameKindText(TNameKind kind) {
    switch (kind) {
    case TNameKind::Handler: return QStringLiteral("handler");
    case TNameKind::Text: return QStringLiteral("text");
    case TNameKind::Control: break;
    }
    return QStringLiteral("control");
}

TNameTable::TNameTable(TNameKind kind, const char* where, std::initializer_list<const char*> names) {
    for (const char* n : names) declared().add(kind, QString::fromLatin1(n), where);
}

TNameTable::TNameTable(TNameKind kind, const char* where, const std::vector<QString>& names) {
    for (const QString& n : names) declared().add(kind, n, where);
}

const std::vector<TNameUse>& DeclaredNames() { return declared().names; }

bool IsDeclaredName(TNameKind kind, const QString& name) { return declared().keys.contains(key(kind, name)); }

bool NoteUnresolvedName(TNameKind kind, const QString& name) {
    if (IsDeclaredName(kind, name)) return false;
    // Counted in release builds too, and once per failed lookup, so a repeated name adds up.
    ++reports;
#ifndef NDEBUG
    qWarning("%s %s resolves to nothing, and no table names it", qPrintable(NameKindText(kind)), qPrintable(name));
#endif
    return true;
}

int UnresolvedNameReports() { return reports; }
