// Every name by which code reaches a control, a handler or a text of another page resolves in the
// real main window, or stands on the checked-in list of names whose pages are not built yet
// (core/ui/names_not_built.tsv); and nothing on that list resolves already.
//
// ORLO_WRITE_NAMES_LIST=<file> writes the list as the window needs it now (for a page that has
// just been built: the names it resolves leave the list).
#include <QFile>
#include <QSet>
#include <QTextStream>
#include <gtest/gtest.h>
#include <map>

#include "app/SettingsWiring.h"
#include "app/TForm1.h"
#include "core/ui/Names.h"
#include "i18n/LanguageBindings.h"

namespace {
struct Use {
    TNameKind kind;
    QString name;
    QString where;
};

std::vector<Use> everyNameInUse() {
    std::vector<Use> uses;
    for (const TNameUse& n : DeclaredNames()) uses.push_back({n.kind, n.name, QString::fromUtf8(n.where)});
    for (const TLanguageBinding& b : LanguageBindings()) {
        const QString where = QStringLiteral("language bindings, page ") + b.page;
        if (b.target == BindingTarget::Run || b.target == BindingTarget::RunAfterStart) uses.push_back({TNameKind::Handler, b.source, where});
        else if (b.target != BindingTarget::Guard && !b.control.isEmpty()) uses.push_back({TNameKind::Control, b.control, where});
    }
    return uses;
}

bool resolves(TForm1& form, const Use& u) {
    switch (u.kind) {
    case TNameKind::Control: return form.findChild<QObject*>(u.name) != nullptr;
    case TNameKind::Handler: return form.Handlers.hasHandler(u.name);
    case TNameKind::Text: return form.Handlers.hasText(u.name);
    }
    return false;
}

QString key(TNameKind kind, const QString& name) { return NameKindText(kind) + QLatin1Char(' ') + name; }
} // namespace

TEST(Names, EveryNameResolvesOrIsListedAsNotBuiltYet) {
    TForm1 form;
    WireSettingsFile(form);
    // The whole window: the pages made on their first show as well.
    form.BuildAllPages();
    const std::vector<Use> uses = everyNameInUse();
    ASSERT_FALSE(uses.empty());

    // By key; the page a binding names is the best hint of who builds the control.
    std::map<QString, Use> unresolved;
    QSet<QString> used;
    for (const Use& u : uses) {
        const QString k = key(u.kind, u.name);
        used.insert(k);
        if (resolves(form, u)) continue;
        const auto [it, added] = unresolved.emplace(k, u);
        if (!added && u.where.startsWith(QLatin1String("language bindings")) && !it->second.where.startsWith(QLatin1String("language")))
            it->second.where = u.where;
    }

    if (const QByteArray out = qgetenv("ORLO_WRITE_NAMES_LIST"); !out.isEmpty()) {
        QFile f(QString::fromLocal8Bit(out));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QTextStream s(&f);
        s << "kind\tname\tpage\n";
        for (const auto& [k, u] : unresolved) s << NameKindText(u.kind) << '\t' << u.name << '\t' << u.where << '\n';
    }

    QStringList missing, stale, unused;
    for (const auto& [k, u] : unresolved)
        if (!IsNameNotBuiltYet(u.kind, u.name)) missing << k + QStringLiteral(" (") + u.where + QLatin1Char(')');
    for (const TNotBuiltName& n : NamesNotBuiltYet()) {
        const QString k = key(n.kind, n.name);
        if (!used.contains(k)) unused << k;
        else if (!unresolved.count(k)) stale << k;
    }
    EXPECT_TRUE(missing.isEmpty()) << "names that resolve to nothing:\n  " << missing.join(QStringLiteral("\n  ")).toStdString();
    EXPECT_TRUE(stale.isEmpty()) << "names of core/ui/names_not_built.tsv that resolve now; remove them:\n  "
                                 << stale.join(QStringLiteral("\n  ")).toStdString();
    EXPECT_TRUE(unused.isEmpty()) << "names of core/ui/names_not_built.tsv that nothing uses; remove them:\n  "
                                  << unused.join(QStringLiteral("\n  ")).toStdString();
}

// A lookup of a name that resolves to nothing is reported unless the name stands on the list of
// names not built yet, under its own kind (a debug build also logs the report). Once their pages
// are built, the names that left the list are reported like any other.
TEST(Names, AnUnresolvedNameIsReportedUnlessItIsListedAsNotBuiltYet) {
    EXPECT_TRUE(ReportUnresolvedName(TNameKind::Handler, QStringLiteral("NoSuchHandlerAnywhere")));
    for (const TNotBuiltName& listed : NamesNotBuiltYet()) {
        EXPECT_FALSE(ReportUnresolvedName(listed.kind, listed.name)) << listed.name.toStdString();
        EXPECT_TRUE(ReportUnresolvedName(listed.kind == TNameKind::Control ? TNameKind::Handler : TNameKind::Control, listed.name))
            << "the kind belongs to the listed name";
    }
    const std::pair<TNameKind, const char*> builtLast[] = {{TNameKind::Control, "GBMyTanks"},
                                                           {TNameKind::Control, "LSettingMyTank"},
                                                           {TNameKind::Control, "OpenDlgImport"},
                                                           {TNameKind::Handler, "CBDisclamerOKClick"}};
    for (const auto& [kind, name] : builtLast)
        EXPECT_TRUE(ReportUnresolvedName(kind, QString::fromLatin1(name))) << name;
}
