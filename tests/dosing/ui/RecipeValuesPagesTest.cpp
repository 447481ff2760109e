// What the recipe settings hold reaches the pages that read it through the recipe values of
// AppState: the salting page's dry salts, the one-off correction's maxima per day and the end
// values of a measured consumption, the Balling form's mixing lines; with the recipe tab made
// before the reader, after it, or never. And the calls into the recipe tab and the liquid-dosing
// page make them when they are not made yet.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>

#include "core/Numbers.h"
#include "core/ui/Dialogs.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/UnitSettings.h"
#include "core/ui/UnitSettingsCalls.h"
#include "core/ui/widgets/Controls.h"
#include "dosing/ui/CaAlkMgPage.h"
#include "dosing/ui/ConsumptionPage.h"
#include "dosing/ui/DosingContext.h"
#include "dosing/ui/LiquidDosingPage.h"
#include "app/BackControls.h"
#include "dosing/ui/RecipeInUse.h"
#include "dosing/ui/RecipeSettingsPage.h"
#include "dosing/ui/RecipeWindow.h"
#include "dosing/ui/TBalLiqInfoForm.h"
#include "salt/ui/SaltingModel.h"
#include "storage/SettingsLoader.h"
#include "support/TankSheetDriver.h"
#include "tables/CamRecipes.h"

namespace {

class RecipeValuesPages : public RecipeWindowTest {
protected:
    void SetUp() override {
        RecipeWindowTest::SetUp();
        giveReef();
    }
    // The recipe in use applied as the settings loader applies it, without the recipe tab.
    void applyWithoutTab(int row) {
        form->State.CurrentCamRecipeNr = row;
        form->pages.get<TRecipeInUse>()->selectRecipe(row);
        form->pages.get<TRecipeInUse>()->applyListedRecipe();
    }
    TSaltCalcRecipe saltingRecipe() { return form->pages.get<TSaltingModel>()->CalcInput(0, QString()).recipe; }
    // The one-off correction's page, its information form not shown.
    CaAlkMgPage& correction() {
        form->showPage(Page::CamCorrect);
        form->pages.get<CaAlkMgPage>()->ShowCaMgInfo = [](const TOneOffResult&) {};
        return *form->pages.get<CaAlkMgPage>();
    }
    static constexpr int kStandardRecipe = 116;
};

// A recipe of the table whose salts differ from the start values in every field the salting
// page reads.
int RecipeWithOwnSalts() {
    for (int r = 1; r < kCamRecipeCount; ++r) {
        const TCAM_Recipe& c = CamRecipes[static_cast<size_t>(r)];
        if (c.Def_CaCl2_Watercontent > 0 && c.Def_NaHCO3_Ratio > 0 && c.Def_NaHCO3_Ratio < 100) return r;
    }
    return -1;
}

TEST_F(RecipeValuesPages, WithoutTheRecipeTabTheSaltingPageComputesWithTheRecipeInUse) {
    const int row = RecipeWithOwnSalts();
    ASSERT_GE(row, 0);
    applyWithoutTab(row);
    ASSERT_FALSE(form->pages.built<RecipeSettingsPage>()) << "the recipe was applied without its tab";
    const TCAM_Recipe& r = CamRecipes[static_cast<size_t>(row)];
    const auto expectRecipe = [&](const char* when) {
        const TSaltCalcRecipe in = saltingRecipe();
        EXPECT_DOUBLE_EQ(in.WaterContentCaCl2, r.Def_CaCl2_Watercontent) << when;
        EXPECT_DOUBLE_EQ(in.WaterContentMgCl2, r.Def_MgCl2_Watercontent) << when;
        EXPECT_DOUBLE_EQ(in.WaterContentMgSO4, r.Def_MgSO4_Watercontent) << when;
        EXPECT_DOUBLE_EQ(in.PurityCaDry, r.Ca_Purity_DrySalt) << when;
        EXPECT_DOUBLE_EQ(in.PurityAlkDry, r.Alk_Purity_DrySalt) << when;
        EXPECT_DOUBLE_EQ(in.PurityMgDry, r.Mg_Purity_DrySalt) << when;
        EXPECT_DOUBLE_EQ(in.AlkRatio1, r.Def_NaHCO3_Ratio) << when;
        EXPECT_DOUBLE_EQ(in.MgRatio1, r.Def_MGCl2_Ratio) << when;
    };
    expectRecipe("without the tab");
    // Made later (its first show), the tab shows the same recipe and the page keeps reading it.
    form->showPage(Page::Settings, SettingsTab::CamRecipes);
    ASSERT_TRUE(form->pages.built<RecipeSettingsPage>());
    apply(row);
    expectRecipe("with the tab made later");
}

TEST_F(RecipeValuesPages, WhatIsTypedOnTheRecipeTabIsWhatTheSaltingPageComputesWith) {
    apply(0); // the user's own recipe: its salts can be edited
    RecipeSettingsPage& t = page();
    struct Case {
        const char* what;
        TFloatSpinEdit* editor;
        double typed;
        double TSaltCalcRecipe::*field;
    };
    const Case cases[] = {
        {"water content of CaCl2", t.SE_WaterContent_CaCl2, 24.5, &TSaltCalcRecipe::WaterContentCaCl2},
        {"water content of MgCl2", t.SE_WaterContent_MgCl2, 53.2, &TSaltCalcRecipe::WaterContentMgCl2},
        {"water content of MgSO4", t.SE_WaterContent_MgSO4, 51.2, &TSaltCalcRecipe::WaterContentMgSO4},
        {"purity of the dry Ca salt", t.SE_PurityCaDry, 77, &TSaltCalcRecipe::PurityCaDry},
        {"purity of the dry Alk salt", t.SE_PurityAlkDry, 98.5, &TSaltCalcRecipe::PurityAlkDry},
        {"purity of the dry Mg salt", t.SE_PurityMgDry, 0.5, &TSaltCalcRecipe::PurityMgDry},
        {"share of NaHCO3", t.SE_Alk_Ratio1, 40, &TSaltCalcRecipe::AlkRatio1},
        {"share of MgCl2, none", t.SE_MG_Ratio1, 0, &TSaltCalcRecipe::MgRatio1},
    };
    for (const Case& c : cases) {
        // Away from the value first, so that the typed value is a change.
        c.editor->setValue(c.typed + 1);
        c.editor->setValue(c.typed);
        EXPECT_DOUBLE_EQ(saltingRecipe().*c.field, c.typed) << c.what;
    }
    // A share past 100 is taken as 100 by the tab; the page computes with what the tab holds.
    t.SE_Alk_Ratio1->setValue(130);
    EXPECT_DOUBLE_EQ(saltingRecipe().AlkRatio1, 100);
}

TEST_F(RecipeValuesPages, TheCorrectionSpreadsByTheMaximumTypedOnTheRecipeTab) {
    apply(kStandardRecipe);
    RecipeSettingsPage& t = page();
    t.RGCAMAlkDoseSpeed->setItemIndex(0);
    ASSERT_TRUE(t.MaxCaPerDay->isEnabled()) << "the standard recipe leaves the maxima to the user";
    CaAlkMgPage& p = correction();
    t.MaxCaPerDay->setValue(15);
    t.MaxdKHPerDay->setValue(0.5);
    t.MaxMgPerDay->setValue(25);
    const TOneOffInput in = p.ReadCorrectionInput();
    EXPECT_DOUBLE_EQ(in.MaxCaPerDay, 15);
    EXPECT_DOUBLE_EQ(in.MaxdKHPerDay, 0.5);
    EXPECT_DOUBLE_EQ(in.MaxMgPerDay, 25);
    // 400 to 440 mg/l is 40 mg/l: at 15 a day ceil(40 / 15) = 3 days; 7 to 8 dKH at 0.5 a day 2 days.
    p.CBCa->setChecked(true);
    p.CBAlk->setChecked(true);
    p.CBMg->setChecked(false);
    p.SETargetCa->setValue(440);
    p.SETArgetAlkdKH->setValue(8);
    {
        RecordedDialogs ok(mrOk);
        p.BtnCalcBal1xAdaptationClick();
    }
    EXPECT_EQ(p.LastCorrection().nCa, 3);
    EXPECT_EQ(p.LastCorrection().nAlk, 2);
    // The reset writes the standard maxima: the page follows without being told by name.
    t.BtnResetCaALkMgPerDay->click();
    EXPECT_DOUBLE_EQ(p.ReadCorrectionInput().MaxCaPerDay, 10);
    EXPECT_DOUBLE_EQ(p.ReadCorrectionInput().MaxMgPerDay, 20);
}

TEST_F(RecipeValuesPages, WithoutTheRecipeTabTheCorrectionSpreadsByTheRecipesMaxima) {
    int own = -1;
    for (int r = 1; r < kCamRecipeCount && own < 0; ++r)
        if (CamRecipes[static_cast<size_t>(r)].MaxDosageDayCa != 0 && CamRecipes[static_cast<size_t>(r)].MaxDosageDayAlk != 0)
            own = r;
    ASSERT_GE(own, 0);
    applyWithoutTab(own);
    const TOneOffInput in = correction().ReadCorrectionInput();
    ASSERT_FALSE(form->pages.built<RecipeSettingsPage>());
    EXPECT_DOUBLE_EQ(in.MaxCaPerDay, CamRecipes[static_cast<size_t>(own)].MaxDosageDayCa);
    EXPECT_DOUBLE_EQ(in.MaxdKHPerDay, CamRecipes[static_cast<size_t>(own)].MaxDosageDayAlk);
}

TEST_F(RecipeValuesPages, CorrectingAgainStartsFromTheMeasuredEndValuesOnlyOnceThereAreAny) {
    apply(kStandardRecipe);
    CaAlkMgPage& p = correction();
    ASSERT_FALSE(form->pages.built<ConsumptionPage>());
    {
        // No consumption measured yet: the actual values stay.
        RecordedDialogs yes(mrYes);
        form->caAlkMg().correctAgain();
        EXPECT_DOUBLE_EQ(LinkedValue(p.SEActualCa), 400);
        EXPECT_DOUBLE_EQ(LinkedValue(p.SEActualAlkdKH), 7);
        EXPECT_DOUBLE_EQ(LinkedValue(p.SEActualMG), 1250);
    }
    // End values measured (the consumption page writes them into the recipe values): those are
    // what the correction starts from, without that page.
    form->State.Recipe->setDefaultEnds({true, 385, 6.6, 1210});
    ASSERT_FALSE(form->pages.built<ConsumptionPage>());
    form->showPage(Page::CamCorrect);
    RecordedDialogs yes(mrYes);
    form->caAlkMg().correctAgain();
    EXPECT_DOUBLE_EQ(LinkedValue(p.SEActualCa), 385);
    EXPECT_DOUBLE_EQ(LinkedValue(p.SEActualAlkdKH), 6.6);
    EXPECT_DOUBLE_EQ(LinkedValue(p.SEActualMG), 1210);
    // The offer on the liquid-dosing page is gone and no longer blinks.
    EXPECT_TRUE(form->pages.get<LiquidDosingPage>()->PanInfoBalLiq_AdaptAgain->isHidden());
}

TEST_F(RecipeValuesPages, TheBallingFormShowsTheMixingLinesOfTheRecipeTab) {
    apply(kStandardRecipe);
    RecipeSettingsPage& t = page();
    form->showPage(Page::CamContinuous);
    TBalLiqInfoForm& f = *form->pages.get<TBalLiqInfoForm>();
    form->pages.get<TDosingContext>()->ShowBalLiqInfo(4);
    const TRecipeMixingTexts& lines = form->State.Recipe->mixingTexts();
    const QString before = lines.AddChemCa;
    ASSERT_FALSE(before.isEmpty());
    EXPECT_EQ(before, t.EAddChemCa->text()) << "the recipe values hold the line the tab shows";
    EXPECT_EQ(f.LR_C1->text(), before);
    EXPECT_EQ(f.LR_A1->text(), lines.AddChemAlk1);
    EXPECT_EQ(f.LR_A4->text(), lines.AddChemAlk2);
    EXPECT_EQ(f.LR_T1->text(), lines.AddChemSepTrace);
    EXPECT_EQ(f.LR_T2->text(), lines.UnitSepTrace);
    f.hide();
    // Twice the container, twice the salt: the form shown again shows the tab's new amount.
    t.SECanSizeCa->setValue(2 * t.SECanSizeCa->Value());
    form->pages.get<TDosingContext>()->ShowBalLiqInfo(4);
    EXPECT_EQ(f.LR_C1->text(), lines.AddChemCa);
    EXPECT_NEAR(ParseFloatLenient(f.LR_C1->text()), 2 * ParseFloatLenient(before), 0.11);
    f.hide();
}

// Once made, the recipe tab answers what the settings loader and a unit change rerun, in place of
// the recipe in use that answered until then: the recipe its list holds applied again in the new
// units, its list put on the recipe in use read, a container size shown again by the unit pass.
TEST_F(RecipeValuesPages, TheRecipeTabMadeAnswersWhatTheLoaderAndAUnitChangeRerun) {
    const int other = RecipeWithOwnSalts();
    ASSERT_GE(other, 0);
    RecipeSettingsPage& tab = page();
    const auto otherUnitSystem = [this] { form->Ctx.Host.call<IUnitSettings>().chooseUnitSystem(form->State.Units.System == 1 ? 2 : 1); };
    struct Case {
        const char* what;
        std::function<void()> before, rerun;
        std::function<bool()> answered;
    };
    const Case cases[] = {
        {"a new unit system: the listed recipe applied", [&] { tab.LCAMRecName->clear(); }, otherUnitSystem,
         [&] { return !tab.LCAMRecName->text().isEmpty() && tab.LCAMRecName->text() == tab.ComboR_CAMRecipeType->currentText(); }},
        {"the recipe in use read: the list on it", [&] { form->State.CurrentCamRecipeNr = other; },
         [&] { Q_EMIT form->Ctx.Loader.recipeInUseRead(); },
         [&] { return ItemIndex2CAM_Nr(CamRecipeNameList(), tab.ComboR_CAMRecipeType->ItemIndex()) == other; }},
        {"the unit pass: a size of none shown as 1000 ml",
         [&] {
             const QSignalBlocker quiet(tab.SECanSizeCa);
             tab.SECanSizeCa->setValue(0);
         },
         otherUnitSystem, [&] { return tab.SECanSizeCa->Value() == 1000; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        ASSERT_FALSE(c.answered());
        c.rerun();
        EXPECT_TRUE(c.answered());
    }
}

TEST_F(RecipeValuesPages, AJumpToTheDoseSpeedMakesTheRecipeTabAndShowsItsLastTab) {
    applyWithoutTab(kStandardRecipe);
    CaAlkMgPage& p = correction();
    ASSERT_FALSE(form->pages.built<RecipeSettingsPage>());
    p.ImgCAM_DosingSpeedClick();
    ASSERT_TRUE(form->pages.built<RecipeSettingsPage>());
    EXPECT_EQ(form->PageControl2->TabIndex(), SettingsTab::CamRecipes);
    EXPECT_EQ(page().PControlBallingRecipe->currentIndex(), 6);
}

TEST_F(RecipeValuesPages, AContainerThatDoesNotFitLeadsToTheLiquidSolutionsWithTheWayBack) {
    apply(kStandardRecipe);
    page().PControlBallingRecipe->setCurrentIndex(3);
    form->showPage(Page::CamContinuous);
    form->pages.get<TDosingContext>()->Balling.ContainersValid = false;
    QWidget* back = form->BackControls->BackToOriginPictures[SettingsTab::Tanks];
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->isHidden());
    {
        RecordedDialogs yes(mrYes);
        form->pages.get<LiquidDosingPage>()->BtnBalLiqCalculate->click();
        EXPECT_EQ(yes.texts, std::vector<QString>{UiText(987)});
    }
    EXPECT_EQ(form->PageControl2->TabIndex(), SettingsTab::CamRecipes);
    EXPECT_EQ(page().PControlBallingRecipe->currentIndex(), 0);
    EXPECT_FALSE(back->isHidden());
    form->pages.get<TDosingContext>()->Balling.ContainersValid = true;
}

} // namespace

namespace {

// A recipe that allows no dry dosing shows the status page's correction as liquid doses, where the
// user had chosen the dry view: applied with the recipe tab and without it.
TEST_F(RecipeValuesPages, ARecipeWithoutDryDosingShowsTheCorrectionAsLiquidDoses) {
    int liquidOnly = -1;
    for (int r = 1; r < kCamRecipeCount && liquidOnly < 0; ++r)
        if (!CamRecipes[static_cast<size_t>(r)].AllowDryDosage) liquidOnly = r;
    ASSERT_GE(liquidOnly, 0);
    ASSERT_TRUE(CamRecipes[kStandardRecipe].AllowDryDosage);
    CaAlkMgPage& p = correction();
    QWidget* shown = form->Pages[Page::CamCorrect];
    for (const bool withTab : {false, true}) {
        SCOPED_TRACE(withTab ? "with the recipe tab" : "without it");
        const auto use = [&](int row) { withTab ? apply(row) : applyWithoutTab(row); };
        use(kStandardRecipe);
        p.LBal1xAdapat_Switch2DryClick();
        use(kStandardRecipe);
        EXPECT_EQ(p.Bal1xAdaptLiqView, 0) << "a recipe with dry dosing keeps the dry view";
        use(liquidOnly);
        EXPECT_EQ(p.Bal1xAdaptLiqView, 1);
        EXPECT_TRUE(p.PanBal1xAdaptation_Liq->isVisibleTo(shown));
        EXPECT_FALSE(p.PanBal1xAdaptation_Dry->isVisibleTo(shown));
    }
}

// The recipe tab's choice of the Ca/Alk adaptation reaches the status page made before it: by
// consumption (0) the four zones are numbered, balanced (1) they are not, the ignore box unticked.
TEST_F(RecipeValuesPages, TheAdaptationChosenOnTheRecipeTabReachesTheStatusPage) {
    CaAlkMgPage& p = correction();
    ASSERT_FALSE(form->pages.built<RecipeSettingsPage>());
    apply(kStandardRecipe);
    p.CBBallingIgnoreBalancedDosing->setChecked(false);
    QWidget* shown = form->Pages[Page::CamCorrect];
    for (const int mode : {1, 0, 1}) {
        page().RG_Ca_Alk_Adaptation->setItemIndex(mode);
        EXPECT_EQ(form->pages.get<TDosingContext>()->CaAlkAdaptation(), mode);
        EXPECT_EQ(p.LZ1->isVisibleTo(shown), mode == 0) << mode;
        EXPECT_EQ(p.LZ4->isVisibleTo(shown), mode == 0) << mode;
    }
}

} // namespace
