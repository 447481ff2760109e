// The refreshes that the start-up holds: while the settings file is applied and while the paint
// stage runs, a refresh called several times waits and runs once when the step ends, so that the
// step's last word shows; a handler that is no refresh runs at once. After each step the pages show
// what the deferred refreshes bring, before the next step runs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/SettingsWiring.h"
#include "app/TForm1.h"
#include "core/ui/Dialogs.h"
#include "core/ui/Refreshes.h"
#include "core/ui/PageKit.h"
#include "core/ui/UnitSettingsPage.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "support/ProcessState.h"
#include "support/SettingsFixture.h"
#include "core/ui/TanksTab.h"

namespace {

TEST(HeldRefreshes, ARefreshCalledDuringAHoldRunsOnceAtItsEndInTheOrderOfTheLastCalls) {
    TRefreshes r;
    std::vector<std::string> ran;
    const int a = 0, b = 0, c = 0; // the refreshes' owners
    const auto refreshA = [&] { r.run(&a, [&] { ran.push_back("A"); }); };
    const auto refreshC = [&] { r.run(&c, [&] { ran.push_back("C"); }); };
    const auto refreshB = [&] {
        r.run(&b, [&] {
            ran.push_back("B");
            // A refresh that a waiting one calls runs at once: the hold is over.
            refreshC();
        });
    };
    {
        THeldRefreshes outer(r);
        refreshA();
        refreshB();
        {
            THeldRefreshes inner(r);
            refreshA();
            ran.push_back("plain"); // a call that is no refresh runs at once
        }
        // The inner hold's end is not the outermost: nothing of the refreshes ran yet.
        EXPECT_EQ(ran, std::vector<std::string>{"plain"});
        EXPECT_TRUE(r.held());
    }
    EXPECT_FALSE(r.held());
    EXPECT_EQ(ran, (std::vector<std::string>{"plain", "B", "C", "A"}));
    // Without a hold a refresh runs at each call.
    ran.clear();
    refreshA();
    refreshA();
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "A"}));
}

QString DataRoot() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/OrloCalculator"); }

// What the unit pass shows: the unit system in use, the tank in the main menu and, on
// the tank sheet once it is made, the temperature caption and which of the twin temperature
// editors is shown.
struct UnitsShown {
    int system = 0;
    QString tankMenu, temperatureCaption;
    bool fahrenheitEditor = false;
    bool operator==(const UnitsShown&) const = default;
};
void PrintTo(const UnitsShown& s, std::ostream* os) {
    *os << "{" << s.system << ", " << s.tankMenu.toStdString() << ", " << s.temperatureCaption.toStdString() << ", "
        << (s.fahrenheitEditor ? "°F editor" : "°C editor") << "}";
}
UnitsShown Shown(TForm1& form) {
    const TNamedControls c(&form);
    UnitsShown s;
    s.system = form.State.Units.System;
    if (auto* l = c.get<QLabel>(QStringLiteral("LTanknameChoosen"))) s.tankMenu = l->text();
    if (form.pages.built<TanksTab>()) {
        if (auto* l = c.get<QLabel>(QStringLiteral("LRelDensitySetUnity"))) s.temperatureCaption = l->text();
        if (auto* e = c.get<QWidget>(QStringLiteral("SERelDensTempF"))) s.fahrenheitEditor = !e->isHidden();
    }
    return s;
}

class HeldRefreshesAtStart : public ProcessStateTest {
protected:
    static void SetUpTestSuite() { FillBuiltInTables(); }
    // No message box is expected; every case starts from its own settings file.
    void SetUp() override {
        SetDialogResponder([](const DialogRecord& d) { return ADD_FAILURE() << d.text.toStdString(), static_cast<int>(mrOk); });
    }
    void TearDown() override { QDir(DataRoot()).removeRecursively(); }
    static void Write(const QByteArray& bytes) {
        QDir().mkpath(DataRoot());
        QFile f(DataRoot() + QStringLiteral("/Korvi.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
};

// Each way a setting reaches the unit pass, which the start holds: the settings file's unit system
// (its radio button's handler while the file is applied) and the current tank's (the paint stage).
// Right after the settings stage and right after the paint stage the pages show those units.
TEST_F(HeldRefreshesAtStart, EachStepShowsTheUnitsItsSettingsGaveWhenItEnds) {
    struct Case {
        const char* what;
        bool fileInUs;      // the file's unit system, kept by a close in US units
        bool tankInUs;      // the unit system the current tank keeps
    };
    const Case cases[] = {
        {"SI file, SI tank", false, false},
        {"US file, US tank", true, true},
        {"SI file, US tank", false, true},
        {"US file, SI tank", true, false},
    };
    // The start makes no tank sheet: shown after, it shows the units of the end of the start.
    const UnitsShown si{1, QStringLiteral("Reef [400 l]"), {}, false}, siOnSheet{1, si.tankMenu, UnitText(137, 1), false};
    const UnitsShown us{2, QStringLiteral("Reef [106 gal]"), {}, false}, usOnSheet{2, us.tankMenu, UnitText(137, 2), true};
    // A data folder of this run's own: test programs that run at the same time never share one.
    const QTemporaryDir dataFolder;
    ASSERT_TRUE(dataFolder.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(DataRoot()).removeRecursively();
        Write(SettingsFileOfTanks(dataFolder.path(),
                                  {{QStringLiteral("Reef"), 400, 40, 35.2, [&c](TTAnkRec& t) { t.UsedUnitSystem = c.tankInUs ? 1 : 0; }}}, 35.2));
        if (c.fileInUs) {
            // The file's unit line as a close in US units writes it; the tank keeps its own.
            TForm1 form;
            WireSettingsFile(form);
            form.FormCreate();
            form.pages.get<UnitSettingsPage>()->RB_US_Units->click();
            form.State.TankList[0].UsedUnitSystem = c.tankInUs ? 1 : 0;
            form.FormClose();
        }
        TForm1 form;
        WireSettingsFile(form);
        UnitsShown afterSettings, afterPaint;
        QObject::connect(&form.Settings.Notifier, &TSettingsNotifier::settingsLoaded, &form, [&] { afterSettings = Shown(form); });
        // The last stage's first call: the paint stage has ended, the language is not applied again yet.
        form.Ctx.Services.CheckForUpdate = [&] {
            afterPaint = Shown(form);
            return false;
        };
        form.FormCreate();
        // The tank menu shows the tank once the paint stage made it current.
        UnitsShown fromFile = c.fileInUs ? us : si;
        fromFile.tankMenu = afterSettings.tankMenu;
        EXPECT_EQ(afterSettings, fromFile);
        EXPECT_EQ(afterPaint, c.tankInUs ? us : si);
        EXPECT_EQ(Shown(form), c.tankInUs ? us : si);
        EXPECT_FALSE(form.pages.built<TanksTab>());
        form.showPage(Page::Settings, SettingsTab::Tanks);
        EXPECT_EQ(Shown(form), c.tankInUs ? usOnSheet : siOnSheet);
        EXPECT_EQ(form.pages.get<UnitSettingsPage>()->RB_US_Units->isChecked(), c.tankInUs);
    }
}

} // namespace
