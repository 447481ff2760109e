// A page joins the way every page does: built with the page context, its own steps in the
// copies between a tank and the pages, a handler by name, and the events it reacts to.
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
#include "core/ui/UnitSettings.h"
#include "i18n/ui/UpdateLanguage.h"
#include "dosing/ui/CaAlkMgPage.h"
#include "dosing/ui/RecipeInUse.h"

namespace {
class SamplePage : public QObject {
public:
    SamplePage(TPageContext& ctx, QWidget* page) : QObject(page), ctx_(ctx) {
        SESampleVolume = named(new TFloatSpinEdit(page, 1, 0.1), "SESampleVolume");
        ctx_.Steps.TankDataNimbo2GUI.add(900, [this](int TI) {
            if (TI >= 0) SESampleVolume->setValue(ctx_.State.TankList[static_cast<size_t>(TI)].Vol);
        });
        connect(&ctx_.Events, &TPageEvents::languageChanged, this, [this] { ++retranslations; });
        connect(&ctx_.Events, &TPageEvents::unitsChanged, this, [this] { ++unitChanges; });
    }
    TFloatSpinEdit* SESampleVolume;
    int retranslations = 0, unitChanges = 0;

private:
    TPageContext& ctx_;
};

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

TEST(PageJoin, APageBuiltWithTheContextTakesPartInCopiesAndEvents) {
    TForm1 form;
    auto* page = new SamplePage(form.Ctx, form.page(Page::Info));
    form.State.TankList[0].name = QStringLiteral("Reef");
    form.State.TankList[0].Vol = 412.5;
    form.State.TankCount = 1;
    form.State.MainGuiReady = true;
    // The tank list as a merge leaves it, tank 0 made current by the tank switch.
    form.Ctx.Host.tanksTab().tankListMerged(0, true);
    EXPECT_DOUBLE_EQ(page->SESampleVolume->value(), 412.5) << "the page's copy step ran at the tank switch";
    const int shownIn = page->retranslations;
    SetLanguage(form.Ctx, 1);
    EXPECT_EQ(page->retranslations, shownIn + 1) << "the language switch reached the page once";
    SetLanguage(form.Ctx, 2);
    const int before = page->unitChanges;
    form.Ctx.Host.call<IUnitSettings>().chooseUnitSystem(2);
    EXPECT_GT(page->unitChanges, before) << "the unit switch reached the page";
    EXPECT_EQ(form.State.Units.System, 2);
    form.Ctx.Host.call<IUnitSettings>().chooseUnitSystem(1);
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
    form.TargetsModel->ResetWPTargets();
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
    EXPECT_TRUE(form.Calls.complete());
    ASSERT_FALSE(form.CaAlkMg.built());
    ICaAlkMg& status = form.Ctx.Host.caAlkMg();
    ASSERT_TRUE(form.CaAlkMg.built());
    EXPECT_EQ(&status, static_cast<ICaAlkMg*>(form.CaAlkMg.ifBuilt()));
    IRecipeInUse& recipe = form.Ctx.Host.call<IRecipeInUse>();
    EXPECT_EQ(&recipe, static_cast<IRecipeInUse*>(form.RecipeInUse.get()));
    EXPECT_FALSE(form.RecipeSettings.built());
}
