// The recipe formulas against the figures of the telling rows.
#include "tables/CamRecipeChemistry.h"

#include "core/Numbers.h"
#include "core/Units.h"
#include "i18n/TextTable.h"

#include <gtest/gtest.h>

namespace {

// Fills the recipe table once for the suite. The tests take its rows by const reference, and one
// that needs an altered recipe copies the row, so no test affects another. Figures passed through
// one() are compared as text with one decimal.
class CamRecipeChemistryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { FillCamRecipes(); }
    static const TCAM_Recipe& row(int r) { return CamRecipes[r]; }
    static QString one(double v) { return FormatRealFixed(v, 1, '.'); }
};

TEST_F(CamRecipeChemistryTest, GramsPerRiseMatchThePerLitreFigures) {
    struct Case { const char* what; double grams, expected; };
    // Grams for one litre and a rise of one unit. The first is 147.01 / 40.08 = 3.668 mg of
    // dihydrate per mg of calcium. Model 1 takes twice the carbonate of model 0: 0.0377318 = 2 ×
    // 0.0188659.
    const Case cases[] = {
        {"CaCl2 dihydrate per mg/l", Calculate_Balling_WeightInGramm_C(1, 1, 100, 100), 0.0036682},
        {"CaCl2 anhydrous per mg/l", Calculate_Balling_WeightInGramm_C(1, 1, 0, 100), 0.0027692},
        {"NaHCO3 per dKH", Calculate_Balling_WeightInGramm_A(1, 1, 1, 0, 100, 0), 0.0299063},
        {"Na2CO3 per dKH, model 0", Calculate_Balling_WeightInGramm_A(1, 1, 0, 1, 100, 0), 0.0188659},
        {"Na2CO3 per dKH, model 1", Calculate_Balling_WeightInGramm_A(1, 1, 0, 1, 100, 1), 0.0377318},
        {"MgCl2 hexahydrate per mg/l", Calculate_Balling_WeightInGramm_M(1, 1, 100, 100, 100, 100), 0.0083646},
        {"MgSO4 heptahydrate per mg/l", Calculate_Balling_WeightInGramm_M(1, 1, 0, 100, 100, 100), 0.0101409},
    };
    // The tolerance is half a unit of the seventh decimal, the last one the figures give.
    for (const Case& c : cases) EXPECT_NEAR(c.grams, c.expected, 5e-8) << c.what;
    // Row 7's alkalinity mix: 3.30 g per dKH for 100 litres with model 1, 2.36 g with model 0.
    const TCAM_Recipe& r7 = row(7);
    // The two shares are percentages and must add up to 100.
    const double a1 = r7.Def_NaHCO3_Ratio, a2 = 100 - r7.Def_NaHCO3_Ratio;
    EXPECT_EQ(FormatRealFixed(Calculate_Balling_WeightInGramm_A(100, 1, a1, a2, 100, r7.DefAlkCalcModell), 2, '.'), "3.30");
    EXPECT_EQ(FormatRealFixed(Calculate_Balling_WeightInGramm_A(100, 1, a1, a2, 100, 0), 2, '.'), "2.36");
    // Model 2 gives no grams at all.
    EXPECT_EQ(Calculate_Balling_WeightInGramm_A(100, 1, a1, a2, 100, 2), 0);
    // Half the purity, twice the grams.
    EXPECT_NEAR(Calculate_Balling_WeightInGramm_C(100, 10, 100, 50), 2 * Calculate_Balling_WeightInGramm_C(100, 10, 100, 100), 1e-12);
    // The purity divides the result, so a purity of 0 is answered with 0 instead of an infinite
    // amount.
    EXPECT_EQ(Calculate_Balling_WeightInGramm_C(100, 10, 100, 0), 0);
}

TEST_F(CamRecipeChemistryTest, LabelsOfTheOwnRecipe) {
    const TCAM_Recipe& r0 = row(0);
    const CamConcentrationInput in{r0.Ca, r0.Alk, r0.MG, r0.Salt, r0.Def_NaHCO3_Ratio, r0.Def_MGCl2_Ratio, r0.NaCl_free_salt};
    const CamRealConcentrations c = SetStandardDosageConcentrations(in);
    // 100 l × 10 mg/l × 0.0036682 g is 3.668 g of dihydrate, and at 800 g/l that is 4.585 ml,
    // shown as 4.6. The alkalinity goes the same way: 2.99 g at 80 g/l is 37.4 ml.
    EXPECT_EQ(one(BallingLiqCalcCont_C(100, 10, r0.Def_CaCl2_Watercontent, r0.Ca_Purity_LiqSol, c.Ca)), "4.6");
    EXPECT_EQ(one(BallingLiqCalcCont_A(100, 1, c.Alk1, c.Alk2, r0.Alk_Purity_LiqSol, r0.DefAlkCalcModell)), "37.4");
    // 100 l × 10 mg/l × 0.0083646 g is 8.36 g, which at 836 g/l is 10.0 ml.
    EXPECT_EQ(one(BallingLiqCalcCont_M(100, 10, r0.Def_MGCl2_Ratio, r0.Def_MgCl2_Watercontent, r0.Def_MgSO4_Watercontent,
                                       r0.Mg_Purity_LiqSol, c.Mg1, c.Mg2)), "10.0");
    // No container, no tank or no need: 0 ml.
    EXPECT_EQ(BallingLiqCalcCont_C(100, 10, 100, 100, 0), 0);
    // A missing tank and a negative need are caught as well as the concentration of 0, which would
    // be a divisor.
    EXPECT_EQ(BallingLiqCalcCont_C(0, 10, 100, 100, 800), 0);
    EXPECT_EQ(BallingLiqCalcCont_A(100, -1, 80, 0, 100, 0), 0);
    EXPECT_EQ(BallingLiqCalcCont_M(100, 10, 100, 100, 100, 100, 0, 0), 0);
}

TEST_F(CamRecipeChemistryTest, Saturations) {
    struct Case { int row; double ca, alk, mg; };
    // A saturation is the recipe's concentration as a percentage of the largest one that
    // dissolves. Row 0 has 800 of 986 g/l calcium salt (81.1), 80 of 95 (84.2) and 836 of 1700
    // (49.2). Row 50 shows that the figure is not capped at 100.
    const Case cases[] = {
        {0, 81.1, 84.2, 49.2},
        {19, 74.3, 100.0, 72.0},
        {50, 30.0, 213.6, 44.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Both sides are rounded to one decimal, so digits beyond that cannot fail the test.
        EXPECT_EQ(one(CalcCaSaturation(row(c.row))), one(c.ca));
        EXPECT_EQ(one(CalcAlkSaturation(row(c.row))), one(c.alk));
        EXPECT_EQ(one(CalcMgSaturation(row(c.row))), one(c.mg));
    }
    EXPECT_EQ(CalcAlkSaturation(row(19)), 100);  // exactly the limit: no warning (that needs more than 100)
    EXPECT_EQ(CalcSaltSaturation(row(0).Salt), 80);
    EXPECT_EQ(CalcMgSaturation(row(7)), 0);
    struct Cell { double percent; const char* text; };
    // The cell rounds to whole percent. 99.6 becomes a plain 100%, while 100.4, which would round
    // to the same text, gets the ≥ sign so that the excess stays visible. Zero and negative values
    // show a dash.
    const Cell cells[] = {{100, "100%"}, {99.6, "100%"}, {100.4, "≥100%"}, {0, "-"}, {-3, "-"}, {49.2, "49%"}};
    for (const Cell& c : cells) EXPECT_EQ(SaturationCellText(c.percent), QString::fromUtf8(c.text)) << c.percent;
}

TEST_F(CamRecipeChemistryTest, ConcentrationModes) {
    const CamConcentrationInput own{800, 80, 836, 20, 100, 100, true};
    // The standard mode keeps the concentrations as entered and only splits them by share: with
    // 100 % hydrogen carbonate, the 80 goes wholly to Alk1 and nothing to Alk2.
    const CamRealConcentrations std0 = SetStandardDosageConcentrations(own);
    EXPECT_EQ(std0.Ca, 800);
    EXPECT_EQ(std0.Alk1, 80);
    EXPECT_EQ(std0.Alk2, 0);
    EXPECT_EQ(std0.Mg1, 836);
    EXPECT_EQ(std0.Salt, 20);
    CamConcentrationInput unchecked = own;
    // Without this flag the salt of 20 g/l must not be counted.
    unchecked.naclFreeSalt = false;
    EXPECT_EQ(SetStandardDosageConcentrations(unchecked).Salt, 0);

    // The maximum mode replaces the entered 800, 80 and 836 by the limits of the recipe's salts.
    const CamRealConcentrations max0 = CalculateMaxDosageConcentrations(row(0), own);
    EXPECT_EQ(max0.Ca, 986);
    EXPECT_EQ(max0.Alk1, 95);
    EXPECT_EQ(max0.Alk2, 0);
    EXPECT_EQ(max0.Mg1, 1700);
    EXPECT_EQ(max0.Mg2, 0);
    const TCAM_Recipe& r19 = row(19);
    const CamRealConcentrations max19 =
        CalculateMaxDosageConcentrations(r19, {r19.Ca, r19.Alk, r19.MG, 0, r19.Def_NaHCO3_Ratio, r19.Def_MGCl2_Ratio, false});
    EXPECT_EQ(max19.Ca, 740);
    EXPECT_EQ(max19.Alk1, 95);  // 100 g/l at 95 %: the hydrogen carbonate reaches its limit first
    EXPECT_EQ(max19.Alk2, 5);
    EXPECT_EQ(max19.Mg1, 542);  // anhydrous chloride limit 542 at 65 %, sulphate 300 at 35 %
    // The chloride reaches its limit first: 542 at 65 % makes 833.8 in all, and 35 % of that is
    // 291.8, of which the whole number 291 is kept. The sulphate stays below its 300.
    EXPECT_EQ(max19.Mg2, 291);
    // With an empty input, row 7 gives no magnesium.
    EXPECT_EQ(CalculateMaxDosageConcentrations(row(7), {}).Mg1, 0);

    const double daily[4] = {10, 40, 20, 40};  // A and F tie: the later one is the reference
    // Each factor is the daily dose divided by the largest one, here 40: 10 / 40 = 0.25 and 20 /
    // 40 = 0.5. Thinning a container by its factor brings its dose up to the same 40 ml, so
    // calcium falls from 800 to 200 and magnesium from 836 to 418.
    const CamEqualDosage eq = CalculateEqualDosageConcentrations(own, daily);
    EXPECT_EQ(eq.factor[0], 0.25);
    EXPECT_EQ(eq.factor[1], 1);
    EXPECT_EQ(eq.factor[2], 0.5);
    EXPECT_EQ(eq.factor[3], 1);
    EXPECT_EQ(eq.conc.Ca, 200);
    EXPECT_EQ(eq.conc.Mg1, 418);
    // Without a positive dose there is no reference to divide by, and the factors stay 1.
    const double none[4] = {0, 0, -1, 0};
    const CamEqualDosage flat = CalculateEqualDosageConcentrations(own, none);
    for (double f : flat.factor) EXPECT_EQ(f, 1);
}

// Works out the millilitres for a known daily need and feeds them to the reverse functions, which
// must return that need. The reverse side is given only the recipe row, so the forward side has to
// use the same row's own concentrations and purities.
TEST_F(CamRecipeChemistryTest, ConsumptionFromADoseGivesBackTheNeed) {
    for (int r : {0, 7, 19, 54, 116}) {
        SCOPED_TRACE(r);
        const TCAM_Recipe& x = row(r);
        const CamRealConcentrations c = SetStandardDosageConcentrations(
            {x.Ca, x.Alk, x.MG, x.Salt, x.Def_NaHCO3_Ratio, x.Def_MGCl2_Ratio, x.NaCl_free_salt});
        const double V = 350;
        const double mlCa = BallingLiqCalcCont_C(V, 12, x.Def_CaCl2_Watercontent, x.Ca_Purity_LiqSol, c.Ca);
        const double mlAlk = BallingLiqCalcCont_A(V, 1.5, c.Alk1, c.Alk2, x.Alk_Purity_LiqSol, x.DefAlkCalcModell);
        EXPECT_NEAR(BallingConsumptionCalc_C(x, mlCa, V), 12, 1e-9);
        EXPECT_NEAR(BallingConsumptionCalc_A(x, mlAlk, V), 1.5, 1e-9);
        // A recipe without magnesium has a dose of 0 ml, from which no need can be worked back.
        if (x.MG > 0) {
            const double mlMg = BallingLiqCalcCont_M(V, 8, x.Def_MGCl2_Ratio, x.Def_MgCl2_Watercontent, x.Def_MgSO4_Watercontent,
                                                     x.Mg_Purity_LiqSol, c.Mg1, c.Mg2);
            EXPECT_NEAR(BallingConsumptionCalc_M(x, mlMg, V), 8, 1e-9);
        }
        // A tank of 0 litres would be a divisor, and a negative dose means no consumption; both
        // give 0.
        EXPECT_EQ(BallingConsumptionCalc_C(x, 100, 0), 0);
        EXPECT_EQ(BallingConsumptionCalc_A(x, -100, V), 0);
    }
    // A copy, because the table is shared by the whole suite. An alkalinity model the formulas do
    // not know gives 0.
    TCAM_Recipe odd = row(0);
    odd.DefAlkCalcModell = 3;
    EXPECT_EQ(BallingConsumptionCalc_A(odd, 100, 100), 0);
}

TEST_F(CamRecipeChemistryTest, OneOffAmounts) {
    const TCAM_Recipe& r54 = row(54);
    EXPECT_EQ(FormatRealFixed(DryToLiquidFactor(r54.Ca_Purity_DrySalt, r54.Ca_Purity_LiqSol), 3, '.'), "1.383");
    EXPECT_EQ(FormatRealFixed(DryToLiquidFactor(r54.Alk_Purity_DrySalt, r54.Alk_Purity_LiqSol), 3, '.'), "1.098");
    EXPECT_EQ(DryToLiquidFactor(r54.Mg_Purity_DrySalt, r54.Mg_Purity_LiqSol), 1);
    // A purity of zero or less on either side gives the neutral factor 1, so the amount stays
    // unchanged.
    EXPECT_EQ(DryToLiquidFactor(0, 90), 1);
    EXPECT_EQ(DryToLiquidFactor(90, -1), 1);
    // 8 g at 80 g/l is 0.1 l, so 100 ml; the factor 1.5 makes it 150. A concentration of 0 gives
    // 0.
    EXPECT_EQ(OneOffLiquidMl(8, 1, 80), 100);
    EXPECT_EQ(OneOffLiquidMl(8, 1.5, 80), 150);
    EXPECT_EQ(OneOffLiquidMl(8, 1, 0), 0);
    // The days are rounded up: 30 at 20 per day is 1.5 and takes 2 days, exactly 20 takes 1, and
    // even 0.1 needs a day. Only a rise of 0 takes none.
    EXPECT_EQ(OneOffDays(30, 20), 2);
    EXPECT_EQ(OneOffDays(20, 20), 1);
    EXPECT_EQ(OneOffDays(0.1, 20), 1);
    EXPECT_EQ(OneOffDays(0, 20), 0);
}

TEST_F(CamRecipeChemistryTest, CouplingAndBalanceMarker) {
    const double r = kStandardCaAlkBalanceRatio;
    // The ratio is dKH per mg/l of calcium, about 0.14018. A rise from 420 to 430 therefore lifts
    // the alkalinity from 7 to about 8.40.
    EXPECT_NEAR(CoupledAlkTarget(7, 430, 420, r), 7 + 10 * r, 1e-12);
    EXPECT_EQ(CoupledAlkTarget(7, 400, 420, r), 7);  // a lower calcium target raises nothing
    // The other way round, one dKH more asks for 1 / 0.14018 = 7.13 mg/l more calcium, from 420 to
    // about 427.13.
    EXPECT_NEAR(CoupledCaTarget(420, 8, 7, r), 420 + 1 / r, 1e-9);
    EXPECT_NEAR(CoupledAlkPerDay(10, r), 1.4017666, 1e-12);
    EXPECT_NEAR(CoupledCaPerDay(1.4017666, r), 10, 1e-9);
    struct Case { int row; bool shown; const char* recipe; };
    // Row 38 differs from the standard by 0.00082, inside the 0.001 that shows no marker.
    const Case cases[] = {{38, false, "7.09"}, {2, false, "7.13"}, {8, true, "6.92"}, {130, false, "7.14"}, {0, false, "7.13"}};
    for (const Case& c : cases) {
        EXPECT_EQ(BalanceMarkerShown(row(c.row).Def_Ca_Alk_Mode, row(c.row).Ca_Alk_BalanceRatio), c.shown) << c.row;
        EXPECT_EQ(FormatRealFixed(CaPerDkh(row(c.row).Ca_Alk_BalanceRatio), 2, '.'), c.recipe) << c.row;
    }
    EXPECT_EQ(FormatRealFixed(CaPerDkh(kStandardCaAlkBalanceRatio), 2, '.'), "7.13");
    // 0.1405 is about 0.0003 from the standard and shows nothing, while 0.1300 is about 0.0102
    // away and shows the marker.
    EXPECT_FALSE(BalanceMarkerShown(1, 0.1405));
    EXPECT_TRUE(BalanceMarkerShown(1, 0.1300));
    EXPECT_EQ(FormatRealFixed(CaPerDkh(0.13), 2, '.'), "7.69");
}

TEST_F(CamRecipeChemistryTest, LargestDailyDoses) {
    // The limits of row 7 win over the 20, 2 and 40 passed in, even though they are higher.
    const CamMaxPerDay r7 = RecipeMaxPerDay(row(7), 20, 2, 40);
    EXPECT_TRUE(r7.fixedByRecipe);
    EXPECT_EQ(r7.ca, 60);
    EXPECT_EQ(r7.dkh, 6);
    EXPECT_EQ(r7.mg, 200);
    EXPECT_EQ(FormatRealFixed(dKH2Alkalinity(r7.dkh), 3, '.'), "2.136");
    EXPECT_EQ(FormatRealFixed(dKH2AlkPPM(r7.dkh), 1, '.'), "107.1");
    // A recipe without limits of its own hands the caller's values back unchanged.
    const CamMaxPerDay r0 = RecipeMaxPerDay(row(0), 15, 1.5, 35);
    EXPECT_FALSE(r0.fixedByRecipe);
    EXPECT_EQ(r0.ca, 15);
    EXPECT_EQ(r0.dkh, 1.5);
    EXPECT_EQ(r0.mg, 35);
    // One limit is enough to set fixedByRecipe. The two values the recipe leaves open still come
    // from the caller.
    TCAM_Recipe onlyAlk;
    onlyAlk.MaxDosageDayAlk = 1.5;
    const CamMaxPerDay m = RecipeMaxPerDay(onlyAlk, 20, 2, 40);
    EXPECT_TRUE(m.fixedByRecipe);
    EXPECT_EQ(m.ca, 20);
    EXPECT_EQ(m.dkh, 1.5);
    EXPECT_EQ(m.mg, 40);
}

TEST_F(CamRecipeChemistryTest, SalesUnitsAllowTenMillilitres) {
    const int unit = row(38).ExactContSizeOnly_Alk;
    // The unit holds 5000 ml. A volume up to 10 ml from a whole number of units counts as exact,
    // so 10010 passes and 10011 does not. The number of units is rounded with halves going to the
    // even number: 7500 is 1.5 and gives 2, 12500 is 2.5 and also gives 2.
    struct Case { int volume; bool off; long long units; };
    const Case cases[] = {{10000, false, 2}, {10010, false, 2}, {9990, false, 2}, {10011, true, 2},
                          {7500, true, 2}, {12500, true, 2}, {100, true, 0}, {5000, false, 1}};
    for (const Case& c : cases) {
        const CamSalesUnits s = ExactContainerSize(c.volume, unit);
        EXPECT_TRUE(s.panelShown);
        EXPECT_EQ(s.offSize, c.off) << c.volume;
        EXPECT_EQ(s.units, c.units) << c.volume;
    }
    // A unit size of 0 means that the recipe is not bound to a container size, so there is neither
    // a panel nor a warning.
    const CamSalesUnits none = ExactContainerSize(1234, 0);
    EXPECT_FALSE(none.panelShown || none.offSize);
    EXPECT_EQ(FormatRealFixed(MilliLiter2Fl_oz(unit), 1, '.'), "169.1");
    EXPECT_TRUE(NaClFreeSaltContainerInUse(row(0).NaCl_free_salt, row(0).Salt));
    EXPECT_FALSE(NaClFreeSaltContainerInUse(row(64).NaCl_free_salt, row(64).Salt));
    EXPECT_FALSE(NaClFreeSaltContainerInUse(row(97).NaCl_free_salt, row(97).Salt));
}

TEST_F(CamRecipeChemistryTest, SeparateTraceContainer) {
    const TCAM_Recipe& r52 = row(52);
    const double d52 = BallingLiqCalcCont_T(200, r52.SepTraceMode, r52.SepTraceAmount_per100L, r52.SepTraceAmountPercent, 0);
    EXPECT_NEAR(d52, 1.48, 1e-12);
    EXPECT_EQ(SepTraceDoseText(d52, 1, '.'), "1.5");
    // 1000 / 1.48 is 675.7; only whole days that the container lasts are counted.
    EXPECT_EQ(SepTraceReachDays(1000, d52), 675);
    const TCAM_Recipe& r135 = row(135);
    EXPECT_NEAR(BallingLiqCalcCont_T(300, r135.SepTraceMode, r135.SepTraceAmount_per100L, r135.SepTraceAmountPercent, 40), 4, 1e-12);
    EXPECT_EQ(BallingLiqCalcCont_T(0, 1, 2, 0, 0), 0);
    // Mode 0 means no separate trace container, whatever amounts are passed along.
    EXPECT_EQ(BallingLiqCalcCont_T(100, 0, 2, 50, 40), 0);
    EXPECT_EQ(BallingLiqCalcCont_T(100, 1, -2, 0, 0), 0);  // a negative amount per 100 l counts as 0
    struct Text { double ml; int unit; const char* text; };
    // The decimals depend on size and unit: 18.94 ml keeps one, 19.4 ml none, and fluid ounces get
    // two, with 29.5735 ml making 1.00.
    const Text texts[] = {{18.94, 1, "18.9"}, {19.4, 1, "19"}, {0, 1, "0.0"}, {29.5735, 2, "1.00"}};
    for (const Text& t : texts) EXPECT_EQ(SepTraceDoseText(t.ml, t.unit, '.'), t.text) << t.ml;
    EXPECT_EQ(SepTraceDoseText(1.48, 1, ','), "1,5");
    // Without a dose there is no reach to work out, and 0 stands in for the division by zero.
    EXPECT_EQ(SepTraceReachDays(1000, 0), 0);
    EXPECT_EQ(SepTraceProductAmount(2000, row(11).SepTraceRecConcentration), 48);
}

TEST_F(CamRecipeChemistryTest, TraceListLines) {
    const TCAM_Recipe& r116 = row(116);
    EXPECT_EQ(TraceListLine(1000, r116.Amount_per1L[1], 1, r116.TraceRecType[1], 1, r116.TraceText[1], '.'),
              "5.0 [ml] Trace-1: Metallic Color+Grow Effect\r\n");
    // The amount per litre is scaled to the container: 2.5 l at 5 ml per litre is 12.5. Each line
    // carries its own line break, so the lines can simply be joined.
    EXPECT_EQ(TraceListLine(2500, r116.Amount_per1L[2], 1, r116.TraceRecType[2], 1, "x", '.'), "12.5 [ml] x\r\n");
    EXPECT_EQ(TraceListLine(1000, r116.Amount_per1L[3], 1, r116.TraceRecType[3], 2, "x", '.'), "0.17 [fl oz ] x\r\n");
    const TCAM_Recipe& r9 = row(9);
    EXPECT_EQ(TraceListLine(1000, r9.Amount_per1L[1], 1, r9.TraceRecType[1], 1, r9.TraceText[1], '.'),
              "10.0 [g] Aquaforest Magnesium\r\n");
    // The recipe's type decides between volume and weight, the unit setting between metric and
    // ounces: 10 g / 28.35 is 0.35 oz. Row 116 above is a volume, so its 5 ml become 0.17 fl oz.
    EXPECT_EQ(TraceListLine(1000, r9.Amount_per1L[1], 1, r9.TraceRecType[1], 2, "y", '.'), "0.35 [oz] y\r\n");
    EXPECT_EQ(TraceListLine(1000, 5, 2, 0, 1, "z", ','), "10,0 [ml] z\r\n");  // the container's concentration factor
}

TEST_F(CamRecipeChemistryTest, MixingAmountsAndUnits) {
    struct Case { double ml, addXX; int unit; bool t; const char* amount; int unitRow, unitColumn; };
    // Text row 435 goes with volumes and row 139 with weights; the column follows the unit. 2000
    // ml is 67.6 fl oz, and 12.5 g per litre in 2 l is 25.0 g or 0.88 oz, which the flag t
    // shortens to 0.9. The last two cases give no amount, and their text row and column are 0.
    const Case cases[] = {
        {2000, row(95).MixingIFU_AddXX_Ca, 1, false, "2000", 435, 1},
        {2000, row(95).MixingIFU_AddXX_Ca, 2, false, "67.6", 435, 2},
        {2000, row(92).MixingIFU_AddXX_Ca, 1, false, "800", 435, 1},
        {2000, row(92).MixingIFU_AddXX_Alk, 2, false, "27.1", 435, 2},
        {2000, 12.5, 1, false, "25.0", 139, 1},
        {2000, 12.5, 2, false, "0.88", 139, 2},
        {2000, 12.5, 2, true, "0.9", 139, 2},
        {2000, 0.4, 1, false, "", 0, 0},
        {2000, -1000, 3, false, "", 0, 0},
    };
    for (const Case& c : cases) {
        const CamMixingAmount m = MixingAmount(c.ml, c.addXX, c.unit, c.t, '.');
        EXPECT_EQ(m.amount, c.amount) << c.addXX << " unit " << c.unit;
        EXPECT_EQ(m.unitRow, c.unitRow);
        EXPECT_EQ(m.unitColumn, c.unitColumn);
    }
    EXPECT_TRUE(MixingAmountShown(row(95).MixingIFU_AddXX_Ca, row(95).MixingIFU_Add_Text_Ca));
    EXPECT_FALSE(MixingAmountShown(row(89).MixingIFU_AddXX_SepTrace, row(89).MixingIFU_Add_Text_SepTrace));
    EXPECT_FALSE(MixingAmountShown(row(102).MixingIFU_AddXX_SepTrace, row(102).MixingIFU_Add_Text_SepTrace));
    EXPECT_TRUE(MixingAmountShown(row(56).MixingIFU_AddXX_SepTrace, row(56).MixingIFU_Add_Text_SepTrace));
    struct Premix { int row; bool premixed; };
    const Premix premixes[] = {{95, true}, {91, true}, {96, true}, {102, true}, {92, false}, {93, false}, {0, false}, {2, false}};
    for (const Premix& p : premixes) EXPECT_EQ(IsPremixedRecipe(row(p.row)), p.premixed) << p.row;
}

TEST_F(CamRecipeChemistryTest, PlainChemicalNames) {
    // The second form begins between 9 and 10: a water content of 10 already counts as dihydrate,
    // 9 as anhydrous.
    EXPECT_EQ(CalciumSaltName(100), "CaCl2 2xH20");
    EXPECT_EQ(CalciumSaltName(10), "CaCl2 2xH20");
    EXPECT_EQ(CalciumSaltName(9), "CaCl2 anhydrous");
    // A share of 0 or 100 names a single salt; a share in between names both.
    EXPECT_EQ(AlkalinitySaltName(0), "Na2CO3");
    EXPECT_EQ(AlkalinitySaltName(100), "NaHCO3");
    EXPECT_EQ(AlkalinitySaltName(54.32), "NaHCO3 / Na2CO3");
    struct Case { double share, w1, w2; const char* name; };
    // w1 is the water of the chloride and w2 that of the sulphate. At a share of 0 or 100 only the
    // salt in use is named, so the other salt's water has no effect: {0, 100, 0} is anhydrous
    // sulphate although w1 is 100.
    const Case cases[] = {
        {0, 100, 100, "MgSO4 7xH2O"}, {0, 100, 0, "MgSO4 anhydrous"}, {100, 100, 0, "MgCl2 6xH2O"}, {100, 0, 100, "MgCl2 anhydrous"},
        {65, 100, 100, "MgCl2 6xH2O/MgSO4 7xH2O"}, {65, 100, 0, "MgCl2 6xH2O/MgSO4 anhydrous"}, {65, 0, 100, "MgCl2 anhydrous/MgSO4 7xH2O"},
    };
    for (const Case& c : cases) EXPECT_EQ(MagnesiumSaltName(c.share, c.w1, c.w2), c.name);
}

} // namespace
