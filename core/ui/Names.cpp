#include "core/ui/Names.h"

#include <QSet>
#include <QtGlobal>

#include "core/TsvTable.h"

extern const TsvTable kTsv_names_not_built;

namespace {
std::vector<TNameUse>& declared() {
    static std::vector<TNameUse> names;
    return names;
}

TNameKind kindFromText(const char* text) {
    const QString t = QString::fromUtf8(text);
    if (t == QLatin1String("handler")) return TNameKind::Handler;
    if (t == QLatin1String("text")) return TNameKind::Text;
    return TNameKind::Control;
}

QString key(TNameKind kind, const QString& name) { return NameKindText(kind) + QLatin1Char(':') + name; }
} // namespace

QString NameKindText(TNameKind kind) {
    switch (kind) {
    case TNameKind::Handler: return QStringLiteral("handler");
    case TNameKind::Text: return QStringLiteral("text");
    case TNameKind::Control: break;
    }
    return QStringLiteral("control");
}

TNameRef::TNameRef(TNameKind kind, const char* name, const char* where) : name_(QString::fromLatin1(name)) {
    declared().push_back({kind, name_, where});
}

TNameTable::TNameTable(TNameKind kind, const char* where, std::initializer_list<const char*> names) {
    for (const char* n : names) declared().push_back({kind, QString::fromLatin1(n), where});
}

TNameTable::TNameTable(TNameKind kind, const char* where, const std::vector<QString>& names) {
    for (const QString& n : names) declared().push_back({kind, n, where});
}

const std::vector<TNameUse>& DeclaredNames() { return declared(); }

const std::vector<TNotBuiltName>& NamesNotBuiltYet() {
    static const std::vector<TNotBuiltName> list = [] {
        std::vector<TNotBuiltName> out;
        const TsvTable& t = kTsv_names_not_built;
        const int kind = t.column("kind"), name = t.column("name"), page = t.column("page");
        for (int r = 0; r < t.rows; ++r)
            out.push_back({kindFromText(t.at(r, kind).text), QString::fromUtf8(t.at(r, name).text),
                           QString::fromUtf8(t.at(r, page).text)});
        return out;
    }();
    return list;
}

bool IsNameNotBuiltYet(TNameKind kind, const QString& name) {
    static const QSet<QString> keys = [] {
        QSet<QString> out;
        for (const TNotBuiltName& n : NamesNotBuiltYet()) out.insert(key(n.kind, n.name));
        return out;
    }();
    return keys.contains(key(kind, name));
}

bool ReportUnresolvedName(TNameKind kind, const QString& name) {
    if (IsNameNotBuiltYet(kind, name)) return false;
#ifndef NDEBUG
    qWarning("%s %s resolves to nothing and is not on the list of names not built yet", qPrintable(NameKindText(kind)),
             qPrintable(name));
#endif
    return true;
}
