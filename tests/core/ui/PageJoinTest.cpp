// A page joins the way every page does: its class and its entry in its own file, made through the
// window's registry, with its own steps in the copies between a tank and the pages and the page
// contract for the tank shown, the language and the units.
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "app/TForm1.h"
#include "core/AppState.h"
#include "core/ui/DosingCalls.h"
#include "core/ui/PageCalls.h"
#include "core/ui/PageKit.h"
#include "core/ui/TanksTabCalls.h"
#include "core/ui/TargetsSheetModel.h"
#include "core/ui/UnitSettingsCalls.h"
#include "core/ui/widgets/Controls.h"
#include "core/ui/PageRegistry.h"
#include "core/ui/TanksTab.h"
#include "core/ui/UnitSettingsPage.h"
#include "core/ui/Wizard.h"
#include "dosing/ui/CaXInfoPages.h"
#include "dosing/ui/TFormIonicBalance.h"
#include "i18n/TextTable.h"
#include "salt/ui/SalinityMeasurementPanel.h"
#include "salt/ui/SaltingPage.h"
#include <QLabel>
#include "core/ui/UnitSettings.h"
#include "i18n/ui/UpdateLanguage.h"
#include "dosing/ui/CaAlkMgPage.h"
#include "dosing/ui/RecipeInUse.h"
#include "dosing/ui/RecipeSettingsPage.h"

namespace {
// A page of its own, on a sheet no page of the window uses: what a new page brings is this class
// and its entry; the window is told of it in one line (the entry handed to it below).
constexpr int kSamplePage = 29;
class SamplePage : public QObject, public TPage {
public:
    SamplePage(TPageContext& ctx, QWidget* page) : QObject(page), ctx_(ctx) {
        SESampleVolume = named(new TFloatSpinEdit(page, 1, 0.1), "SESampleVolume");
        LSampleTitle = named(new QLabel(page), "LSampleTitle");
        LSampleUnits = named(new QLabel(page), "LSampleUnits");
        ctx_.Host.tanksTab().tankCopies().TankDataNimbo2GUI.add(900, [this](int TI) {
            if (TI >= 0) SESampleVolume->setValue(ctx_.State.TankList[static_cast<size_t>(TI)].Vol);
        });
    }
    void retranslate() override { LSampleTitle->setText(UiText(1775)); }
    void unitsChanged() override { LSampleUnits->setText(ctx_.State.Units.System == 2 ? QStringLiteral("US") : QStringLiteral("SI")); }
    TFloatSpinEdit* SESampleVolume;
    QLabel* LSampleTitle;
    QLabel* LSampleUnits;

private:
    TPageContext& ctx_;
};
} // namespace

// The sample page's entry, as a page states it in its own file.
template <>
void PageEntry<SamplePage>(TPageMaking& m) {
    m.Pages.add<SamplePage>({.pages = {kSamplePage}}, m.madeLate<SamplePage>([&m] { return new SamplePage(m.Ctx, m.Ctx.Host.page(kSamplePage)); }),
                            [&m](SamplePage&) { m.finishPages({kSamplePage}); });
}

namespace {
// A page that shows a shared value: the salinity target, read from the targets model when the
// page is made and followed from then on.
class TargetFollowingPage : public QObject {
public:
    TargetFollowingPage(TPageContext& ctx, QWidget* page) : QObject(page), ctx_(ctx) {
        SESampleTarget = named(new TFloatSpinEdit(page, 1, 0.1), "SESampleTarget");
        show();
        connect(ctx_.State.Targets.get(), &TTargetValues::changed, this, [this](TTargetParam p) {
            if (p == TTargetParam::MyStdSal) show();
        });
    }
    void show() { SESampleTarget->setValue(ctx_.State.Targets->value(TTargetParam::MyStdSal)); }
    TFloatSpinEdit* SESampleTarget;

private:
    TPageContext& ctx_;
};
} // namespace

// The page joins with its entry alone: the window makes it when its sheet is about to show, and
// from then on it takes part in the copies of the tank shown, the language switch and the unit
// switch. Without the entry handed to the window nothing of it is ever made.
TEST(PageJoin, ANewPageJoinsWithItsEntryAndFollowsTankLanguageAndUnits) {
    SetCurrentLanguage(2);
    TForm1 form(nullptr, {PageEntry<SamplePage>});
    form.State.TankList[0].name = QStringLiteral("Reef");
    form.State.TankList[0].Vol = 412.5;
    form.State.TankCount = 1;
    form.State.MainGuiReady = true;
    // The tank list as a merge leaves it, tank 0 made current by the tank switch.
    form.Ctx.Host.tanksTab().tankListMerged(0, true);
    ASSERT_FALSE(form.pages.built<SamplePage>()) << "nothing of the page exists before its first show";
    form.show();
    form.showPage(kSamplePage);
    SamplePage* page = form.pages.ifBuilt<SamplePage>();
    ASSERT_TRUE(page) << "the page's first show made it";
    EXPECT_DOUBLE_EQ(page->SESampleVolume->value(), 412.5) << "made late, it took the values of the tank on show";
    EXPECT_TRUE(page->SESampleVolume->isVisible());
    SetLanguage(form.Ctx, 1);
    EXPECT_EQ(page->LSampleTitle->text(), UiText(1775, 1)) << "the language switch reached the page";
    SetLanguage(form.Ctx, 2);
    EXPECT_EQ(page->LSampleTitle->text(), UiText(1775, 2));
    form.Ctx.Host.call<IUnitSettings>().chooseUnitSystem(2);
    EXPECT_EQ(page->LSampleUnits->text(), QStringLiteral("US")) << "the unit switch reached the page";
    form.Ctx.Host.call<IUnitSettings>().chooseUnitSystem(1);
    EXPECT_EQ(page->LSampleUnits->text(), QStringLiteral("SI"));
    // The next tank's values reach it through its step.
    form.State.TankList[1].name = QStringLiteral("Frag tank");
    form.State.TankList[1].Vol = 120;
    form.State.TankCount = 2;
    form.Ctx.Host.tanksTab().tankListMerged(1, true);
    EXPECT_DOUBLE_EQ(page->SESampleVolume->value(), 120);
}

// Every page of the window is made through the registry: each sheet's page when the sheet is
// about to show, every one by BuildAllPages, each of them once.
TEST(PageJoin, EveryPageIsMadeThroughTheRegistryOnce) {
    TForm1 form;
    EXPECT_FALSE(form.pages.built<SaltingPage>());
    form.showPage(Page::Salting);
    SaltingPage* salting = form.pages.ifBuilt<SaltingPage>();
    ASSERT_TRUE(salting);
    form.showPage(Page::Settings, SettingsTab::Tanks);
    EXPECT_TRUE(form.pages.built<TanksTab>());
    EXPECT_TRUE(form.pages.built<UnitSettingsPage>()) << "made with the tank sheet";
    EXPECT_TRUE(form.pages.built<TSalinityMeasurementPanel>()) << "made with the tank sheet";
    form.BuildAllPages();
    EXPECT_EQ(form.pages.get<SaltingPage>(), salting);
    EXPECT_TRUE(form.pages.built<CaXInfoPages>());
    EXPECT_TRUE(form.pages.built<TFirstStartWizard>());
    EXPECT_FALSE(form.pages.built<TFormIonicBalance>()) << "a form of page 16 waits for its first use";
}

TEST(PageJoin, APageReadsTheSalinityTargetFromTheModelAndFollowsIt) {
    TForm1 form;
    // The target changes in the model before the page exists: made later, the page starts from
    // it; a later change reaches the page made.
    TTargetValues& targets = *form.State.Targets;
    targets.setValue(TTargetParam::MyStdSal, 35.6);
    auto* page = new TargetFollowingPage(form.Ctx, form.page(Page::Info));
    EXPECT_DOUBLE_EQ(page->SESampleTarget->value(), 35.6);
    targets.setValue(TTargetParam::MyStdSal, 33.2);
    EXPECT_DOUBLE_EQ(page->SESampleTarget->value(), 33.2);
    // The reset of the targets gives the start target, 34.8 psu, to the page as well.
    form.pages.get<TTargetsSheetModel>()->ResetWPTargets();
    EXPECT_DOUBLE_EQ(page->SESampleTarget->value(), 34.8);
}

// The table of calls between pages: an entry per interface, each filled once; a call goes to
// what the entry hands out at that moment.
TEST(PageJoin, TheCallTableHandsOutWhatEachEntryGivesOnceAllAreFilled) {
    TCallTable<int, double> calls;
    EXPECT_FALSE(calls.complete());
    int a = 1, b = 2;
    int* current = &a;
    calls.provide<int>([&current] { return current; });
    EXPECT_FALSE(calls.complete()) << "the second entry is empty";
    double d = 0.5;
    calls.provide<double>([&d] { return &d; });
    EXPECT_TRUE(calls.complete());
    EXPECT_EQ(&calls.get<int>(), &a);
    current = &b;
    EXPECT_EQ(&calls.get<int>(), &b);
    calls.get<double>() = 2.25;
    EXPECT_DOUBLE_EQ(d, 2.25);
}

// The window fills every entry; a call of a page not made makes it, the recipe in use answers
// without making its tab.
TEST(PageJoin, TheWindowAnswersEveryCallAndMakesThePageCalled) {
    TForm1 form;
    EXPECT_TRUE(form.calls().complete());
    ASSERT_FALSE(form.pages.built<CaAlkMgPage>());
    ICaAlkMg& status = form.Ctx.Host.caAlkMg();
    ASSERT_TRUE(form.pages.built<CaAlkMgPage>());
    EXPECT_EQ(&status, static_cast<ICaAlkMg*>(form.pages.ifBuilt<CaAlkMgPage>()));
    IRecipeInUse& recipe = form.Ctx.Host.call<IRecipeInUse>();
    EXPECT_EQ(&recipe, static_cast<IRecipeInUse*>(form.pages.get<TRecipeInUse>()));
    EXPECT_FALSE(form.pages.built<RecipeSettingsPage>());
}
