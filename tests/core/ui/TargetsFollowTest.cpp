// The pages that show a target read it from the targets model: a page made after an edit starts
// from it, a page made follows the next edit, the settings take the model's exact values, and the
// jumps to the targets frame the sheet's groups.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <tuple>
#include <vector>

#include "app/TForm1.h"
#include "core/ui/UnitSettingsCalls.h"
#include "core/AppState.h"
#include "core/TankList.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/TanksModel.h"
#include "core/ui/TanksTab.h"
#include "core/ui/TargetsSheetModel.h"
#include "core/ui/TargetsTab.h"
#include "core/ui/UnitSettings.h"
#include "core/ui/UnitSettingsPage.h"
#include "core/ui/widgets/Controls.h"
#include "dosing/ui/CaAlkMgPage.h"
#include "i18n/UnitTexts.h"
#include "core/Numbers.h"
#include "salt/ui/SaltingPage.h"
#include "storage/SettingsModel.h"
#include "support/ProcessState.h"

namespace {
class TargetsFollow : public ProcessStateTest {
protected:
    void SetUp() override {
        form = std::make_unique<TForm1>();
        form->State.MainGuiReady = true;
        form->State.StartupDone = true;
    }
    void addTank(const std::function<void(TTAnkRec&)>& edit = {}) {
        TTAnkRec& t = form->State.TankList[0];
        t = StartSlot();
        SetNewTankDefaults(t);
        t.name = QStringLiteral("Reef");
        t.TankID = QStringLiteral("ID0");
        t.Vol = 400;
        if (edit) edit(t);
        form->State.TankCount = 1;
        form->pages.get<TTanksModel>()->FillTankChooser(0);
        form->pages.get<TTanksModel>()->ChangeTanks();
    }
    double target(TTargetParam p) const { return form->State.Targets->value(p); }
    TargetsTab& sheet() { return *form->pages.get<TargetsTab>(); }
    std::unique_ptr<TForm1> form;
};
} // namespace

TEST_F(TargetsFollow, TheCaAlkMgPageMadeAfterAnEditStartsFromItAndFollowsTheNext) {
    addTank();
    ASSERT_FALSE(form->pages.built<CaAlkMgPage>());
    sheet().MyStdCa->setValue(420);
    sheet().MyStdKh->setValue(7.5);
    CaAlkMgPage& page = *form->pages.get<CaAlkMgPage>();
    EXPECT_DOUBLE_EQ(LinkedValue(page.SETargetCa), 420);
    EXPECT_DOUBLE_EQ(LinkedValue(page.SETArgetAlkdKH), 7.5);
    // Made, the page follows: the magnesium target is its link's caption, whole.
    sheet().MyStdMg->setValue(1360);
    EXPECT_EQ(page.LTargetMg->text(), QStringLiteral("1360"));
    sheet().MyStdCa->setValue(455);
    EXPECT_DOUBLE_EQ(LinkedValue(page.SETargetCa), 455);
    EXPECT_EQ(form->State.TankList[0].CaTarget, 455) << "the sheet still stores the target into the tank";
}

TEST_F(TargetsFollow, AnAlkalinityTargetTypedInItsUnitReachesTheCaAlkMgPageInEveryUnit) {
    addTank();
    CaAlkMgPage& page = *form->pages.get<CaAlkMgPage>();
    const struct {
        const char* what;
        int item; // 0 dKH, 1 meq/l, 2 ppm
        double typed;
        double dkh, meq, ppm; // the page's targets afterwards
    } cases[] = {
        // 3.0 meq/l * 2.809 = 8.427 dKH; 8.427 * 17.85 = 150.42 ppm.
        {"3.0 meq/l", 1, 3.0, 8.427, 3.0, 8.427 * 17.85},
        // 125 ppm / 17.85 = 7.0028 dKH; / 2.809 = 2.4930 meq/l.
        {"125 ppm", 2, 125.0, 125.0 / 17.85, 125.0 / 17.85 / 2.809, 125.0},
        // 9 dKH: 3.2040 meq/l, 160.65 ppm.
        {"9 dKH", 0, 9.0, 9.0, 9.0 / 2.809, 9.0 * 17.85},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        form->Ctx.Host.call<IUnitSettings>().chooseAlkalinityUnit(c.item + 1);
        TFloatSpinEdit* typedInto[] = {sheet().MyStdKh, sheet().MyStdALk, sheet().MyStdAlkPPM};
        typedInto[c.item]->setValue(c.typed);
        EXPECT_NEAR(LinkedValue(page.SETArgetAlkdKH), c.dkh, 1e-3);
        const TFloatSpinEdit* shown[] = {page.SETArgetAlkdKH, page.SETArgetAlkMeq, page.SETArgetAlkPPM};
        const double expected[] = {c.dkh, c.meq, c.ppm};
        // The page's editor of the unit in use shows the target the user typed.
        EXPECT_NEAR(LinkedValue(shown[c.item]), expected[c.item], 1e-3);
        EXPECT_NEAR(target(TTargetParam::MyStdKh), c.dkh, 1e-3);
    }
}

TEST_F(TargetsFollow, TheSaltingPageShowsTheCaAlkMgTargetsOfTheModelInItsUnits) {
    addTank();
    sheet().MyStdMg->setValue(1350);
    // Ca 440 mg/l and 8 dKH are the start values; the line names each with its unit.
    EXPECT_EQ(form->pages.get<SaltingPage>()->LSalChangeCAMTarget->text(),
              QStringLiteral("Ca:440mg/l Alk:") + FormatRealFixed(8.0, 1) + QStringLiteral("°dKH Mg:1350mg/l"));
    // In ppm of alkalinity: 8 dKH * 17.85 = 142.8, shown whole as 143.
    form->Ctx.Host.call<IUnitSettings>().chooseAlkalinityUnit(3);
    EXPECT_EQ(form->pages.get<SaltingPage>()->LSalChangeCAMTarget->text(), QStringLiteral("Ca:440mg/l Alk:143ppm Mg:1350mg/l"));
}

TEST_F(TargetsFollow, TheSettingsTakeTheExactValueOfAnEditorThatShowedItAlready) {
    // The tank's salinity minimum has two decimals, its editor one: 32.04 shows as the 32.0 it
    // showed before, and no change is told. The model holds 32.04 for the settings all the same.
    addTank([](TTAnkRec& t) { t.SalMin = 32.04; t.dKHMax = 10.004; });
    EXPECT_EQ(sheet().MinSal->text(), FormatRealFixed(32.0, 1));
    EXPECT_DOUBLE_EQ(target(TTargetParam::MinSal), 32.04);
    EXPECT_DOUBLE_EQ(target(TTargetParam::MaxKh), 10.004);
    TSettingsModel m;
    form->Ctx.Loader.CollectSettings.run(m);
    EXPECT_DOUBLE_EQ(m.MinSal, 32.04);
    EXPECT_DOUBLE_EQ(m.MaxKh, 10.004);
    // Read back, the values go into the sheet and the model alike.
    m.MaxIod = 0.12;
    m.MyStdDens = 1.0251;
    form->Ctx.Loader.ApplySettings.run(m);
    EXPECT_DOUBLE_EQ(target(TTargetParam::MaxIod), 0.12);
    EXPECT_DOUBLE_EQ(LinkedValue(sheet().MaxIod), 0.12);
    EXPECT_DOUBLE_EQ(target(TTargetParam::MyStdDens), 1.0251);
}

TEST_F(TargetsFollow, TheJumpsToTheTargetsFrameTheSheetsGroups) {
    addTank();
    form->resize(1000, 700);
    form->show();
    QApplication::setActiveWindow(form.get());
    const auto framesItsGroup = [this](QFrame* border, QWidget* group) {
        EXPECT_EQ(form->PageControl2->TabIndex(), SettingsTab::Targets);
        EXPECT_FALSE(border->isHidden());
        EXPECT_EQ(border->geometry(), QRect(group->mapTo(border->parentWidget(), group->contentsRect().topLeft()), group->contentsRect().size()));
    };
    form->PageControl2->setTabIndex(SettingsTab::General);
    form->pages.get<SaltingPage>()->LSalinityTargetClick();
    framesItsGroup(sheet().BorderSalinityTarget, sheet().GBMyTargetSalinity);
    form->PageControl2->setTabIndex(SettingsTab::General);
    form->pages.get<SaltingPage>()->LSalChangeCAMTargetClick();
    framesItsGroup(sheet().BorderCAMTarget, sheet().GBMyTargetCaAlkMg);
    form->PageControl2->setTabIndex(SettingsTab::General);
    form->pages.get<CaAlkMgPage>()->LTargetMgClick();
    framesItsGroup(sheet().BorderCAMTarget, sheet().GBMyTargetCaAlkMg);
    EXPECT_EQ(QApplication::focusWidget(), sheet().MyStdMg) << "the magnesium target takes the focus";
}

// The sheet's rules hold without its tab: a target changed in the model mirrors into its twins
// with the editors' decimals and goes into the chosen tank as the editors would store it; the tab
// made afterwards shows exactly that, each editor with the decimals the rules round to.
TEST_F(TargetsFollow, WithoutTheTabTheSheetsRulesHoldTheValuesAsItsEditorsWould) {
    addTank();
    ASSERT_EQ(form->State.Units.Alkalinity, 1);
    ASSERT_FALSE(form->pages.built<TargetsTab>());
    std::vector<std::tuple<int, bool, double>> lines;
    QObject::connect(form->pages.get<TTargetsSheetModel>(), &TTargetsSheetModel::targetLimitChanged, [&](int slot, bool upper, double v) { lines.emplace_back(slot, upper, v); });
    TTargetValues& targets = *form->State.Targets;
    TTargetsSheetModel& rules = *form->pages.get<TTargetsSheetModel>();
    form->State.TankList[0].HasChanged = false;
    // 7.5 dKH: 7.5 / 2.809 = 2.66999 meq/l, shown 2.7; 7.5 * 17.85 = 133.875 ppm, shown 133.9.
    targets.setValue(TTargetParam::MyStdKh, 7.5);
    EXPECT_NEAR(target(TTargetParam::MyStdALk), 7.5 / 2.809, 1e-12);
    EXPECT_DOUBLE_EQ(rules.shown(TTargetParam::MyStdALk), 2.7);
    EXPECT_DOUBLE_EQ(rules.shown(TTargetParam::MyStdAlkPPM), 133.9);
    const TTAnkRec& tank = form->State.TankList[0];
    EXPECT_DOUBLE_EQ(tank.dKHTarget, 7.5);
    EXPECT_DOUBLE_EQ(tank.AlkTarget, 2.7) << "the twin's field holds it as its editor shows it";
    EXPECT_DOUBLE_EQ(tank.AlkPPMTarget, 133.9);
    EXPECT_TRUE(tank.HasChanged);
    // A calcium minimum of 391.6 shows whole, 392: the tank stores that, the entry form's
    // calcium gauge (slot 4) draws its line at the exact value.
    targets.setValue(TTargetParam::MinCa, 391.6);
    EXPECT_EQ(tank.CaMin, 392);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], std::make_tuple(4, false, 391.6));
    // 32.04 shows as the 32.0 the minimum showed: kept, nothing runs for it.
    targets.setValue(TTargetParam::MinSal, 32.04);
    EXPECT_DOUBLE_EQ(rules.linked(TTargetParam::MinSal), 32.04);
    EXPECT_DOUBLE_EQ(rules.shown(TTargetParam::MinSal), 32.0);

    ASSERT_FALSE(form->pages.built<TargetsTab>());
    EXPECT_DOUBLE_EQ(sheet().MyStdALk->value(), 2.7);
    EXPECT_NEAR(LinkedValue(sheet().MyStdALk), 7.5 / 2.809, 1e-12);
    EXPECT_DOUBLE_EQ(sheet().MinCa->value(), 392);
    EXPECT_DOUBLE_EQ(LinkedValue(sheet().MinSal), 32.04);
    for (int i = 0; i < kTargetParamCount; ++i) {
        const auto p = static_cast<TTargetParam>(i);
        EXPECT_EQ(sheet().editor(p)->decimals(), TTargetsSheetModel::decimals(p)) << sheet().editor(p)->objectName().toStdString();
    }
    // Typed on the tab made now, a target goes through the same rules: 8.2 dKH, 2.919 meq/l.
    sheet().MyStdKh->setValue(8.2);
    EXPECT_NEAR(target(TTargetParam::MyStdALk), 8.2 / 2.809, 1e-12);
    EXPECT_DOUBLE_EQ(sheet().MyStdALk->value(), 2.9);
    EXPECT_DOUBLE_EQ(tank.dKHTarget, 8.2);
}

// A target changed in the model is what the targets sheet shows and stores from then on: its
// editor follows, and the reset writes the start value over it.
TEST_F(TargetsFollow, TheSheetFollowsATargetChangedInTheModel) {
    TTargetValues& targets = *form->State.Targets;
    const struct {
        TTargetParam param;
        double changed, shown, start;
    } cases[] = {
        {TTargetParam::MyStdSal, 33.2, 33.2, 34.8},
        // Four decimals shown: 1.02514 shows as 1.0251.
        {TTargetParam::MyStdDens, 1.02514, 1.0251, 1.0232},
        // Calcium is shown whole: 431.4 as 431.
        {TTargetParam::MyStdCa, 431.4, 431, 440},
        {TTargetParam::MaxIod, 0.12, 0.12, 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.param));
        targets.setValue(c.param, c.changed);
        TFloatSpinEdit* editor = sheet().editor(c.param);
        EXPECT_DOUBLE_EQ(editor->value(), c.shown);
        EXPECT_DOUBLE_EQ(LinkedValue(editor), c.changed);
        form->pages.get<TTargetsSheetModel>()->ResetWPTargets();
        EXPECT_DOUBLE_EQ(targets.value(c.param), c.start);
        EXPECT_DOUBLE_EQ(editor->value(), c.start);
    }
}
