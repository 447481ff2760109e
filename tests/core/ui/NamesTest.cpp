// The names by which code finds a control, a handler or a text are those of the data tables (the
// language bindings, the unit tables): every one of them resolves in the whole window, every page
// made; the window registers no handler and no text that no table names; and a normal start,
// with most pages not made, reports no name, while a name no table declares is reported.
#include <QDir>
#include <QFile>
#include <QSet>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <map>

#include "app/SettingsWiring.h"
#include "app/TForm1.h"
#include "core/ui/Dialogs.h"
#include "core/ui/Names.h"
#include "core/ui/PageKit.h"
#include "core/ui/UnitSettingsModel.h"
#include "i18n/LanguageBindings.h"
#include "i18n/TextTable.h"
#include "i18n/ui/UpdateLanguage.h"
#include "journal/ui/WaterParamsPage.h"
#include "support/ProcessState.h"
#include "support/SettingsFixture.h"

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
    case TNameKind::Handler: return form.Ctx.Handlers.hasHandler(u.name);
    case TNameKind::Text: return form.Ctx.Handlers.hasText(u.name);
    }
    return false;
}

QString DataRoot() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/OrloCalculator"); }
} // namespace

TEST(Names, EveryNameOfTheTablesResolvesInTheWholeWindowAndNoOtherIsRegistered) {
    TForm1 form;
    WireSettingsFile(form);
    // The whole window: the pages made on their first show as well; the language applied once,
    // so that the bindings' names are declared.
    form.BuildAllPages();
    form.ApplyLanguage();
    const std::vector<Use> uses = everyNameInUse();
    ASSERT_FALSE(uses.empty());
    QStringList missing;
    QSet<QString> seen;
    for (const Use& u : uses)
        if (!resolves(form, u) && !seen.contains(NameKindText(u.kind) + u.name)) {
            seen.insert(NameKindText(u.kind) + u.name);
            missing << NameKindText(u.kind) + QLatin1Char(' ') + u.name + QStringLiteral(" (") + u.where + QLatin1Char(')');
        }
    EXPECT_TRUE(missing.isEmpty()) << "names that resolve to nothing:\n  " << missing.join(QStringLiteral("\n  ")).toStdString();

    // What the registry holds is what the tables run and ask for: every other call is typed.
    QStringList outside;
    for (const QString& name : form.Ctx.Handlers.handlerNames())
        if (!IsDeclaredName(TNameKind::Handler, name)) outside << QStringLiteral("handler ") + name;
    for (const QString& name : form.Ctx.Handlers.textNames())
        if (!IsDeclaredName(TNameKind::Text, name)) outside << QStringLiteral("text ") + name;
    EXPECT_TRUE(outside.isEmpty()) << "registered, but no table names them:\n  " << outside.join(QStringLiteral("\n  ")).toStdString();
}

class NamesAtStart : public ProcessStateTest {
protected:
    static void SetUpTestSuite() { FillBuiltInTables(); }
    void SetUp() override {
        SetDialogResponder([](const DialogRecord&) { return static_cast<int>(mrOk); });
        QDir(DataRoot()).removeRecursively();
        QDir().mkpath(DataRoot());
        QFile f(DataRoot() + QStringLiteral("/Korvi.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(SettingsFileOfTanks(QDir::tempPath() + QStringLiteral("/orlo_names_fixture"), {{QStringLiteral("Reef"), 400, 40, 35.2, {}}},
                                    35.2));
    }
    void TearDown() override {
        SetDialogResponder({});
        QDir(DataRoot()).removeRecursively();
    }
};

// A start of a tank's settings makes the main menu and what it shows; the language and the units
// switched then apply their tables to a window of pages mostly not made. None of it is a name
// that resolves to nothing by fault: nothing is reported. A name that no table declares is.
TEST_F(NamesAtStart, ANormalStartReportsNoNameAndAnUndeclaredNameIsReported) {
    const int before = UnresolvedNameReports();
    TForm1 form;
    WireSettingsFile(form);
    form.FormCreate();
    ASSERT_FALSE(form.State.IsFirstStart);
    ASSERT_FALSE(form.pages.built<WaterParamsPage>()) << "a normal start leaves the pages made on their first show";
    TUnitSettingsModel& units = *form.pages.get<TUnitSettingsModel>();
    SetLanguage(form.Ctx, 2);
    SetLanguage(form.Ctx, 1);
    units.chooseUnitSystem(2);
    units.chooseAlkalinityUnit(3);
    units.setDosingUnitItem(1);
    units.CBUnitySystemBalLiqChange();
    units.chooseUnitSystem(1);
    EXPECT_EQ(UnresolvedNameReports(), before);

    // Names of pages not made yet that the tables declare: no report.
    EXPECT_FALSE(form.Ctx.Handlers.run(QStringLiteral("CBNoPOXChange")));
    EXPECT_EQ(FindNamedObject(&form, QStringLiteral("SECanSizeCaFract")), nullptr);
    EXPECT_EQ(UnresolvedNameReports(), before);
    // Names that no table declares: each reported.
    EXPECT_EQ(FindNamedObject(&form, QStringLiteral("NoSuchControlAnywhere")), nullptr);
    EXPECT_FALSE(form.Ctx.Handlers.run(QStringLiteral("NoSuchHandlerAnywhere")));
    QString text;
    EXPECT_FALSE(form.Ctx.Handlers.text(QStringLiteral("NoSuchTextAnywhere"), text));
    EXPECT_EQ(UnresolvedNameReports(), before + 3);
}
