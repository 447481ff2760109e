// The recipe tab of the real window: applying real rows of the recipe table, the user's own recipe
// through its editors, the tanks' own recipes, the units and a restart.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>

#include "app/SettingsWiring.h"
#include "app/TForm1.h"
#include "core/FormatSettings.h"
#include "core/Numbers.h"
#include "core/TankList.h"
#include "core/Units.h"
#include "core/ui/Dialogs.h"
#include "core/ui/ImageLists.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/TanksTab.h"
#include "core/ui/UnitSettingsPage.h"
#include "dosing/ui/RecipeInUse.h"
#include "core/ui/widgets/Controls.h"
#include "dosing/ui/RecipeSettingsPage.h"
#include "i18n/TextTable.h"
#include "storage/SettingsModel.h"
#include "dosing/ui/RecipeWindow.h"
#include "support/TypedKeys.h"
#include "support/TankSheetDriver.h"

namespace {

// Checks the recipe tab by changing its editors and comparing their displayed texts, their
// visibility and locks, and the values stored in the settings, the state and the tank records. The
// usual path is to apply a recipe, edit as a user would, and apply another recipe or select
// another tank to see what comes back. Recipe 0 is the user's own and editable, while the other
// rows come from the built-in table. The restart test builds its own two windows one after the
// other and passes values between them through the settings file in the folder named here.
QString DataRoot() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/OrloCalculator"); }

// The first row of the table that the predicate picks.
int firstRow(const std::function<bool(const TCAM_Recipe&)>& pred) {
    // Row 0 is skipped because it holds the user's own recipe, not a built-in one. If nothing
    // matches, the result is -1, which is no valid row.
    for (int r = 1; r < kCamRecipeCount; ++r)
        if (pred(CamRecipes[static_cast<size_t>(r)])) return r;
    return -1;
}

// Adds to the window fixture the means to read controls as the user sees them and to work with
// tanks. The tests compare texts rather than raw values, so rounding and decimals are covered too.
class RecipeTab : public RecipeWindowTest {
protected:
    // Shown to the user who opens the recipe tab that holds the control: it and all its parents
    // are visible.
    bool shown(const QWidget* w) {
        // Asking has a side effect: the settings page and the tab holding the control come to the
        // front. A test that checks which tab a recipe brings forward must read the index before
        // it calls this.
        form->showPage(Page::Settings, SettingsTab::CamRecipes);
        QTabWidget* tabs = page().PControlBallingRecipe;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(w)) tabs->setCurrentIndex(i);
        // isVisibleTo() answers whether the control would be visible if the form were, so the
        // window need not be on the screen.
        return w->isVisibleTo(form.get());
    }
    // What an editor shows, as the user reads it.
    static QString text(const TFloatSpinEdit* e) { return e->text(); }
    static QString fixed(double v, int decimals) { return FormatRealFixed(v, decimals); }
    // A value typed by the user.
    static void type(TFloatSpinEdit* e, double v) { e->setValue(v); }

    void addTanks(int n) {
        // The index counts from 0, so the first tank is named "Tank 1" but has the ID "ID0".
        GiveTanks(*form, n, [](TTAnkRec& t, int i) {
            t.name = QStringLiteral("Tank %1").arg(i + 1);
            t.TankID = QStringLiteral("ID%1").arg(i);
            t.Vol = 400;
        });
    }
    void selectTank(int i) { SelectTankAsUser(*form, i); }

};

TEST_F(RecipeTab, WhileCodeFillsLinkedControlsOnlyNamesAndPicturesChange) {
    apply(0);
    const QString before = text(page().SEMsSatCa);
    std::vector<int> shownRows;
    // Records each announcement, so the test can tell that recipe 116 was announced exactly once.
    QObject::connect(form->pages.get<TRecipeInUse>(), &TRecipeInUse::recipeShown, [&](int r) { shownRows.push_back(r); });
    // The flag marks changes made by code. Under it, applying a recipe may refresh the name and
    // the picture, but must not store the recipe number or refill and lock the editors.
    form->State.GuiUpdating = true;
    apply(116);
    form->State.GuiUpdating = false;
    EXPECT_EQ(page().LCAMRecName->text(), CamRecipes[116].name[2]);
    EXPECT_EQ(page().ImgCAMRecipe->picture().toImage(), form->ImageLists.ILCamPicRes.pictures()[116].toImage());
    EXPECT_EQ(shownRows, std::vector<int>{116});
    EXPECT_EQ(form->State.CurrentCamRecipeNr, 0);
    EXPECT_EQ(text(page().SEMsSatCa), before);
    // Recipe 116 would lock this editor; that it is still enabled shows the lock was not applied.
    EXPECT_TRUE(page().SEMsSatCa->isEnabled());
}

TEST_F(RecipeTab, TellingRecipesShowHideAndLockWhatTheyDecide) {
    // The own recipe: everything editable, the reset offered, no manufacturer's note.
    apply(0);
    // Read before the first call of shown(), which may switch the tab.
    EXPECT_EQ(page().PControlBallingRecipe->currentIndex(), 0);
    EXPECT_TRUE(page().SEMsSatCa->isEnabled());
    EXPECT_TRUE(page().SE_Alk_Ratio1->isEnabled());
    EXPECT_FALSE(shown(page().PicEditingNotAllowed));
    EXPECT_TRUE(shown(page().BtnResetAdjustableRecipe));
    EXPECT_FALSE(shown(page().LUseManufacturersIFUTxt));
    EXPECT_EQ(text(page().SEMsSatCa), fixed(800, 2));

    // A built-in recipe locks its editors and names the manufacturer's precedence.
    apply(116);
    EXPECT_FALSE(page().SEMsSatCa->isEnabled());
    EXPECT_FALSE(page().ETrace[1]->isEnabled());
    EXPECT_TRUE(shown(page().PicEditingNotAllowed));
    EXPECT_FALSE(shown(page().BtnResetAdjustableRecipe));
    EXPECT_TRUE(shown(page().LUseManufacturersIFUTxt));
    EXPECT_EQ(page().ETrace[1]->text(), CamRecipes[116].TraceText[1]);

    // A balanced recipe: the adaptation shows "balanced" and the coupling takes its ratio.
    const int balanced = firstRow([](const TCAM_Recipe& r) { return r.Def_Ca_Alk_Mode == 1 && r.Ca_Alk_BalanceRatio > 0; });
    ASSERT_GT(balanced, 0);
    apply(balanced);
    EXPECT_EQ(page().RG_Ca_Alk_Adaptation->ItemIndex(), 1);
    EXPECT_EQ(form->State.CaAlkBalanceRatio, CamRecipes[static_cast<size_t>(balanced)].Ca_Alk_BalanceRatio);

    // One product for calcium and alkalinity: the miscellaneous tab comes forward.
    const int linked = firstRow([](const TCAM_Recipe& r) { return r.Def_Ca_Alk_Mode == 2; });
    ASSERT_GT(linked, 0);
    apply(linked);
    EXPECT_EQ(page().PControlBallingRecipe->currentIndex(), 6);
    // A linked recipe has mode 2 in the table, yet the adaptation shows the same item as for a
    // balanced one.
    EXPECT_EQ(page().RG_Ca_Alk_Adaptation->ItemIndex(), 1);

    // A ready-made product: the note of premixed solutions, and the product's line in container C.
    apply(95);
    EXPECT_TRUE(shown(page().LPremixedLiquidSolutions));
    EXPECT_FALSE(shown(page().LMixYourLiquidSolutions));
    EXPECT_FALSE(shown(page().BtnInfoBalLiqContainers));
    EXPECT_TRUE(shown(page().EAddChemAccIFU_C));
    EXPECT_EQ(page().EAddChemAccIFU_C->text(), "2000");

    // The concentration mode stays on the standard and locked where the recipe does not allow it.
    const int fixedMode = firstRow([](const TCAM_Recipe& r) { return !r.AllowConcentrationMode; });
    // The mode is moved off the standard first, so that finding 0 afterwards proves the recipe put
    // it back.
    page().RGCAMConcentrationMode->setItemIndex(2);
    apply(fixedMode);
    EXPECT_EQ(page().RGCAMConcentrationMode->ItemIndex(), 0);
    EXPECT_FALSE(page().RGCAMConcentrationMode->isEnabled());
    EXPECT_TRUE(shown(page().PicEditingNotAllowedConcMode));
}

TEST_F(RecipeTab, ARecipesMaximaLockTheEditorsAndTheUsersComeBack) {
    apply(0);
    // Two maxima are typed that differ from those of recipe 7, 1.2 against 6 and 15 against 60, so
    // the checks can tell whose values are shown.
    type(page().MaxdKHPerDay, 1.2);
    type(page().MaxCaPerDay, 15);
    EXPECT_EQ(form->Settings.UserMaxAlkPerDay, 1.2);
    apply(7);
    EXPECT_TRUE(form->State.RecipeMaxPerDayActive);
    EXPECT_EQ(text(page().MaxCaPerDay), fixed(60, 0));
    EXPECT_EQ(text(page().MaxdKHPerDay), fixed(6, 1));
    // The list type is spelled out because the controls have different classes, from which no
    // common element type could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{page().MaxCaPerDay, page().MaxdKHPerDay, page().MaxAlkPerDay,
                                                      page().MaxAlkPPMPerDay, page().MaxMgPerDay, page().RGCAMAlkDoseSpeed,
                                                      page().BtnResetCaALkMgPerDay})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(shown(page().PicEditingMaxCAMDoseNotAllowed));
    EXPECT_EQ(form->Settings.UserMaxAlkPerDay, 1.2) << "a recipe's maximum is not the user's";
    apply(0);
    EXPECT_FALSE(form->State.RecipeMaxPerDayActive);
    // The user's values return from the settings, which recipe 7 left alone while its own maxima
    // were on display.
    EXPECT_EQ(text(page().MaxdKHPerDay), fixed(1.2, 1));
    EXPECT_EQ(text(page().MaxCaPerDay), fixed(15, 0));
    EXPECT_TRUE(page().MaxdKHPerDay->isEnabled());
    // The presets go through the editors; 0 or less stores the fallback.
    page().BtnResetCaALkMgPerDay2Click();
    EXPECT_EQ(form->Settings.UserMaxMgPerDay, 40);
    // The preset is 2 dKH; this editor shows the same maximum converted to the other alkalinity
    // unit.
    EXPECT_EQ(text(page().MaxAlkPerDay), fixed(2 * dKH2Alkalinity(1), 2));
    type(page().MaxCaPerDay, 0);
    EXPECT_EQ(form->Settings.UserMaxCaPerDay, 20);
}

TEST_F(RecipeTab, OwnRecipeEditorsKeepTheirRules) {
    apply(0);
    // 130 is above the range of a percentage: it is cut to 100, and the second share, always the
    // rest to 100, becomes 0. A chemical with no share needs no line, so the second one
    // disappears.
    type(page().SE_Alk_Ratio1, 130);
    EXPECT_EQ(text(page().SE_Alk_Ratio1), fixed(100, 2));
    EXPECT_EQ(text(page().SE_Alk_Ratio2), fixed(0, 2));
    EXPECT_EQ(form->Settings.OwnRecipe.Def_NaHCO3_Ratio, 100);
    EXPECT_TRUE(shown(page().EAddChemAlk1));
    EXPECT_FALSE(shown(page().EAddChemAlk2));
    type(page().SE_Alk_Ratio1, 40);
    EXPECT_TRUE(shown(page().EAddChemAlk2));
    EXPECT_EQ(page().EAddChemAlk2->text(), "96"); // 2000 ml of 80 g/l, 60 % of it sodium carbonate

    // The US mirror of a trace amount is per gallon of container.
    page().CBTrace[2]->setChecked(true);
    type(page().SE_Trace[2], 5);
    // 5 ml per litre make 18.927 ml per gallon of 3.78541 litres, and divided by 29.5735 ml per
    // fluid ounce that is 0.640.
    EXPECT_EQ(text(page().SE_TraceFract[2]), fixed(5 * 3.78541 / 29.5735, 3));
    // The container holds 2000 ml, so 5 ml per litre add up to 10.0 ml.
    EXPECT_EQ(page().MTraceEl_Ca->toPlainText(), fixed(10, 1) + QStringLiteral(" [ml]"));
    EXPECT_FALSE(shown(page().LNoIntegratedTraces));
    // A container without traces lists nothing (it read only "/").
    for (const QPlainTextEdit* m : {page().MTraceEl_Alk, page().MTraceEl_Mg, page().MTraceEl_Salt}) EXPECT_EQ(m->toPlainText(), QString());

    // The reset gives the recipe its standard values back.
    type(page().SEMsSatCa, 650);
    EXPECT_EQ(form->Settings.OwnRecipe.Ca, 650);
    page().BtnResetAdjustableRecipe->click();
    EXPECT_EQ(text(page().SEMsSatCa), fixed(800, 2));
    EXPECT_EQ(form->Settings.OwnRecipe.Ca, 800);
    EXPECT_FALSE(page().CBTrace[2]->isChecked());
}

// The recommended interval is in whole weeks: a typed decimal separator is refused, never
// dropped ("2.5" would otherwise become 25 weeks).
TEST_F(RecipeTab, TheWaterChangeIntervalTakesWholeWeeksOnly) {
    apply(0);
    // The interval editor is offered only in this mode, hence the visibility check before typing.
    page().RGBalLiqRecommendedWaterchangeMode->setItemIndex(1);
    TFloatSpinEdit* weeks = page().ERecommendetInterval4Waterchange;
    ASSERT_TRUE(shown(weeks));
    // Starting from 3 makes each wrong outcome visible: cutting "2.5" would give 2, and dropping
    // the separator 25.
    TypeAndEnter(weeks, "3");
    EXPECT_EQ(form->Settings.OwnRecipe.WaterchangeRecNrWeeks, 3);
    // Both separators are tried, so the result does not depend on which one the user's settings
    // prefer.
    for (const char* typed : {"2.5", "2,5"}) {
        TypeAndEnter(weeks, typed);
        EXPECT_EQ(weeks->value(), 3) << typed;
        EXPECT_EQ(form->Settings.OwnRecipe.WaterchangeRecNrWeeks, 3) << typed;
    }
    TypeAndEnter(weeks, "12");
    EXPECT_EQ(form->Settings.OwnRecipe.WaterchangeRecNrWeeks, 12);
}

TEST_F(RecipeTab, ATraceAmountUnderABuiltInRecipeMarksTheTankAndLeavesTheOwnRecipe) {
    addTanks(1);
    apply(116);
    // Cleared after the recipe is applied, so that only the trace edit below can set it again.
    form->State.TankList[0].HasChanged = false;
    const double own = form->Settings.OwnRecipe.Amount_per1L[1];
    type(page().SE_Trace[1], 7);
    // An exact comparison is right here, because the stored number must not have been written at
    // all.
    EXPECT_EQ(form->Settings.OwnRecipe.Amount_per1L[1], own);
    EXPECT_TRUE(form->State.TankList[0].HasChanged);
    const double containerMl = page().SECanSizeCa->Value();
    // The amount is per litre and the container in ml, hence the division by 1000. Only the start
    // is compared, since the name of the trace follows the unit.
    EXPECT_TRUE(page().MTraceEl_Ca->toPlainText().startsWith(fixed(containerMl * 7 / 1000, 1) + QStringLiteral(" [ml] ")))
        << page().MTraceEl_Ca->toPlainText().toStdString();
}

TEST_F(RecipeTab, TheOwnRecipeSurvivesABuiltInRecipeInBetween) {
    apply(0);
    type(page().SEMsSatCa, 650);
    // Only the first share is typed; the 30 checked after the return is the rest to 100.
    type(page().SE_MG_Ratio1, 70);
    page().CBTrace[1]->setChecked(true);
    page().ETrace[1]->setText(QStringLiteral("Iodine"));
    page().RGBalLiqRecommendedWaterchangeMode->setItemIndex(1);
    page().ERecommendation4Waterchange->setText(QStringLiteral("10%"));
    apply(116);
    // Shows that the built-in values really replaced the user's in the editors, so the 650 found
    // later must come from storage.
    EXPECT_EQ(text(page().SEMsSatCa), fixed(CamRecipes[116].Ca, 2));
    apply(0);
    EXPECT_EQ(text(page().SEMsSatCa), fixed(650, 2));
    EXPECT_EQ(text(page().SE_MG_Ratio2), fixed(30, 2));
    EXPECT_TRUE(page().CBTrace[1]->isChecked());
    EXPECT_EQ(page().ETrace[1]->text(), "Iodine");
    EXPECT_EQ(page().RGBalLiqRecommendedWaterchangeMode->ItemIndex(), 1);
    EXPECT_EQ(page().ERecommendation4Waterchange->text(), "10%");
}

TEST_F(RecipeTab, EachTankShowsItsOwnRecipeAndAnEditNeverStoresAnothers) {
    addTanks(2);
    selectTank(0);
    apply(116);
    selectTank(1);
    apply(0);
    // Edits made while the second tank is selected belong to that tank alone.
    type(page().SEMsSatCa, 700);
    page().ETrace[3]->setText(QStringLiteral("Strontium"));
    // Going back and forth fills the editors with each tank's values in turn. If filling counted
    // as an edit, one tank's values would end up in the other's record. The round ends on the
    // second tank.
    for (int tank : {0, 1, 0, 1}) selectTank(tank);
    EXPECT_EQ(form->State.CurrentCamRecipeNr, 0);
    EXPECT_EQ(text(page().SEMsSatCa), fixed(700, 2));
    EXPECT_EQ(page().ETrace[3]->text(), "Strontium");
    type(page().SEMsSatCa, 710);
    const TTAnkRec& a = form->State.TankList[0];
    const TTAnkRec& b = form->State.TankList[1];
    // The stored records are checked as well as the editors, since a value could look right on the
    // screen and still sit in the wrong tank.
    EXPECT_EQ(b.rezKonzCalcium, 710);
    EXPECT_EQ(b.ballingInt, 0);
    EXPECT_EQ(a.ballingInt, 116);
    EXPECT_NE(a.rezKonzCalcium, 710);
    // The built-in tank shows its recipe, not B's own values.
    selectTank(0);
    EXPECT_EQ(form->State.CurrentCamRecipeNr, 116);
    EXPECT_EQ(text(page().SEMsSatCa), fixed(CamRecipes[116].Ca, 2));
    EXPECT_FALSE(page().SEMsSatCa->isEnabled());
}

TEST_F(RecipeTab, TheDosingUnitRelabelsAndShowsTheTwins) {
    apply(0);
    UnitSettingsPage& units = *form->pages.get<UnitSettingsPage>();
    units.CBUnitySystemBalLiq->setItemIndex(2);
    // The tests call the change handler themselves after setting the index of this box, whereas
    // the radio groups take effect on setItemIndex() alone.
    units.CBUnitySystemBalLiqChange();
    EXPECT_EQ(page().LUCanCa->text(), "[fl oz]");
    EXPECT_EQ(page().LUnitCa->text(), "[oz]");
    EXPECT_TRUE(shown(page().SECanSizeCaFract));
    EXPECT_FALSE(shown(page().SECanSizeCa));
    // The panel of this trace may be hidden altogether, so the twin only has to show if its panel
    // does. The next check is made relative to the panel and holds either way.
    EXPECT_TRUE(shown(page().SE_TraceFract[4]) || !shown(page().PanTrace[4]));
    EXPECT_FALSE(page().SE_Trace[4]->isVisibleTo(page().PanTrace[4]));
    // 2000 ml are 67.6 fluid ounces. The 1600 g in the line after next, 2 litres at 800 g/l, are
    // 56.4 ounces.
    EXPECT_EQ(text(page().SECanSizeCaFract), fixed(2000 / 29.5735, 1));
    EXPECT_EQ(page().EAddChemCa->text(), fixed(1600 / 28.349, 1));
    // A size typed in fluid ounces becomes whole millilitres.
    type(page().SECanSizeCaFract, 100);
    // 100 times 29.5735 is 2957.35, stored as 2957. The weight is then worked out from the rounded
    // size: 2957 ml at 800 g/l give 2365.6, shown as 2366.
    EXPECT_EQ(text(page().SECanSizeCa), "2957");
    units.CBUnitySystemBalLiq->setItemIndex(1);
    units.CBUnitySystemBalLiqChange();
    EXPECT_EQ(page().LUCanCa->text(), "[ml]");
    EXPECT_EQ(page().LUnitCa->text(), "[g]");
    EXPECT_TRUE(shown(page().SECanSizeCa));
    EXPECT_EQ(page().EAddChemCa->text(), "2366"); // 2957 ml of 800 g/l
}

TEST_F(RecipeTab, TheEqualVolumeModeWarnsByBlinking) {
    apply(0);
    page().RGCAMConcentrationMode->setItemIndex(1);
    EXPECT_TRUE(shown(page().PanConcentrationWarning));
    EXPECT_EQ(Tag(page().PanConcentrationWarning), 1);
    EXPECT_TRUE(page().TimerWarningConcBlink->isActive());
    EXPECT_TRUE(shown(page().ImgSatChanged_C));
    // Mode 2 changes the concentrations too, but without the warning, so the panel must go and its
    // blink timer must stop.
    page().RGCAMConcentrationMode->setItemIndex(2);
    EXPECT_FALSE(shown(page().PanConcentrationWarning));
    EXPECT_FALSE(page().TimerWarningConcBlink->isActive());
    EXPECT_EQ(text(page().SERealSatCa), fixed(986, 2));
    EXPECT_EQ(text(page().SERealSatSalt), fixed(20, 2)) << "container F at its standard concentration";
    // A new Mg concentration of the recipe keeps the mode in force for container M.
    type(page().SEMsSatMg, 700);
    EXPECT_EQ(text(page().SERealSatMg1), fixed(1700, 2));
    page().RGCAMConcentrationMode->setItemIndex(0);
    EXPECT_FALSE(shown(page().ImgSatChanged_C));
    // Back in the standard mode the recipe's own concentration applies again, which shows that the
    // other modes never overwrote it.
    EXPECT_EQ(text(page().SERealSatCa), fixed(800, 2));
}

TEST_F(RecipeTab, TheOwnRecipeSurvivesARestart) {
    // A settings file left by an earlier run would be read by the first window, so the folder is
    // emptied first and again at the end.
    QDir(DataRoot()).removeRecursively();
    // Message boxes are answered with OK during the restart; the responder that fails on them is
    // put back once the checks are done.
    SetDialogResponder([](const DialogRecord&) { return static_cast<int>(mrOk); });
    {
        TForm1 first;
        // The file is wired before FormCreate() in both windows, so that creating the form already
        // has its settings source.
        WireSettingsFile(first);
        first.FormCreate();
        first.FormCreatePaintGUI();
        first.pages.get<RecipeSettingsPage>()->SelectRecipe(0);
        // Selecting the recipe and running the change handler are two steps; the edits below must
        // follow both to land in the own recipe.
        first.pages.get<RecipeSettingsPage>()->ComboR_CAMRecipeTypeChange();
        type(first.pages.get<RecipeSettingsPage>()->SEMsSatAlk, 75);
        type(first.pages.get<RecipeSettingsPage>()->SE_PurityCa, 96);
        first.pages.get<RecipeSettingsPage>()->ETrace[4]->setText(QStringLiteral("Fluorine"));
        first.pages.get<RecipeSettingsPage>()->CBTrace[4]->setChecked(true);
        first.pages.get<RecipeSettingsPage>()->RGSeparateTraceMode->setItemIndex(1);
        // The first window is closed and then destroyed at the end of the block, before the second
        // exists, so the values can reach the second one only through the saved settings.
        first.FormClose();
    }
    TForm1 second;
    WireSettingsFile(second);
    second.FormCreate();
    RecipeSettingsPage& p = *second.pages.get<RecipeSettingsPage>();
    p.SelectRecipe(0);
    p.ComboR_CAMRecipeTypeChange();
    EXPECT_EQ(text(p.SEMsSatAlk), fixed(75, 2));
    EXPECT_EQ(text(p.SE_PurityCa), fixed(96, 2));
    EXPECT_EQ(p.ETrace[4]->text(), "Fluorine");
    EXPECT_TRUE(p.CBTrace[4]->isChecked());
    EXPECT_EQ(p.RGSeparateTraceMode->ItemIndex(), 1);
    SetDialogResponder([](const DialogRecord& d) {
        ADD_FAILURE() << "unexpected message box: " << d.text.toStdString();
        return static_cast<int>(mrCancel);
    });
    QDir(DataRoot()).removeRecursively();
}

} // namespace
