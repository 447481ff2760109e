// The Balling chemistry against worked figures and the telling rows of the recipe table.
#include "dosing/BallingChem.h"

#include "core/Numbers.h"
#include "core/Units.h"
#include "dosing/CaAlkCoupling.h"
#include "dosing/LiquidDosing.h"
#include "dosing/OneOffDose.h"
#include "tables/BuiltInTables.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the dosing arithmetic by calling free functions and comparing their results with worked
// figures, either as rounded text or within a small tolerance. The built-in recipe table is filled
// once per suite, and containersOf turns one of its rows into containers, which the volume, day
// and concentration-mode functions then take as input. Tests that need an unusual recipe change a
// copy of a row, because the table is shared by the whole process. Several tests go both ways,
// from a deficit to a volume and back to the rise, so a change to one direction alone shows up.
class BallingChem : public ::testing::Test {
protected:
    // GoogleTest calls this before the first test of a suite. ConcentrationModes inherits it and
    // is a suite of its own, so the tables are filled again there and the filling has to bear
    // repetition.
    static void SetUpTestSuite() { FillBuiltInTables(); }
    // Hands out a reference into the shared table, without a range check. Copy the row before
    // changing it, or later tests see the change.
    static const TCAM_Recipe& row(int r) { return CamRecipes[static_cast<size_t>(r)]; }
    // Compares at a chosen number of decimals with a fixed decimal point, so an expected figure
    // can be written as it would be read and the locale plays no part.
    static QString fixed(double v, int decimals) { return FormatRealFixed(v, decimals, '.'); }
    // The containers of a recipe at its standard concentrations.
    static TBallingContainers containersOf(const TCAM_Recipe& x) {
        // The recipe stores only the first salt's share of each pair; the second is the rest up to
        // 100. A recipe with 100 % NaHCO3 therefore gets AlkRatio2 = 0.
        TBallingContainers c;
        c.AlkRatio1 = x.Def_NaHCO3_Ratio;
        c.AlkRatio2 = 100 - x.Def_NaHCO3_Ratio;
        c.MgRatio1 = x.Def_MGCl2_Ratio;
        c.MgRatio2 = 100 - x.Def_MGCl2_Ratio;
        c.WaterCaCl2 = x.Def_CaCl2_Watercontent;
        c.WaterMgCl2 = x.Def_MgCl2_Watercontent;
        c.WaterMgSO4 = x.Def_MgSO4_Watercontent;
        c.AlkCalcModell = x.DefAlkCalcModell;
        // The shares, water contents and calculation model have to be set in c before this line,
        // since the input takes c as it is here. Factors of 1 and an empty day suffice for the
        // standard concentrations.
        TConcentrationModeInput in{x.Ca, x.Alk, x.MG, x.Salt, x.NaCl_free_salt, c, {1, 1, 1, 1}, {}};
        SetRealConcentrations(c, SetStandardDosageConcentrations(in).Real);
        return c;
    }
};

// The weight follows from the mass of the element times the molar mass ratio: 100 l x 10 mg/l is 1
// g of calcium, and 1 x 147.0139 / 40.078 gives 3.668 g of dihydrate.
TEST_F(BallingChem, SaltWeights) {
    struct Case { const char* what; double grams; const char* expected; };
    // Purity divides, so 50 % doubles the weight to 7.33639 g. Pure Na2CO3 costs twice as much
    // under model 1 as under model 0 (3.77318 against 1.88659 g), while for pure NaHCO3 the two
    // models agree; a mix is needed to see both effects together.
    const Case cases[] = {
        {"100 l +10 mg/l Ca, dihydrate", Calculate_Balling_WeightInGramm_C(100, 10, 100, 100), "3.66819"},
        {"100 l +10 mg/l Ca, anhydrous", Calculate_Balling_WeightInGramm_C(100, 10, 100, 0), "2.76919"},
        {"100 l +10 mg/l Ca at 50 % purity", Calculate_Balling_WeightInGramm_C(100, 10, 50, 100), "7.33639"},
        {"NaHCO3 only, model 0", Calculate_Balling_WeightInGramm_A(100, 1, 100, 80, 0, 0), "2.99063"},
        {"NaHCO3 only, model 1", Calculate_Balling_WeightInGramm_A(100, 1, 100, 80, 0, 1), "2.99063"},
        {"Na2CO3 only, model 0", Calculate_Balling_WeightInGramm_A(100, 1, 100, 0, 80, 0), "1.88659"},
        {"Na2CO3 only, model 1", Calculate_Balling_WeightInGramm_A(100, 1, 100, 0, 80, 1), "3.77318"},
        {"MgCl2 hexahydrate per mg/l", Calculate_Balling_WeightInGramm_M(1, 1, 100, 100, 0, 100, 100), "0.00836"},
        {"MgSO4 heptahydrate per mg/l", Calculate_Balling_WeightInGramm_M(1, 1, 100, 0, 100, 100, 100), "0.01014"},
    };
    for (const Case& c : cases) EXPECT_EQ(fixed(c.grams, 5), c.expected) << c.what;
    // All chloride: the sulphate's water content plays no part.
    EXPECT_EQ(Calculate_Balling_WeightInGramm_M(100, 10, 100, 100, 0, 100, 0), Calculate_Balling_WeightInGramm_M(100, 10, 100, 100, 0, 100, 100));
    // Row 7's mix counts its carbonate once (model 1).
    const TCAM_Recipe& r7 = row(7);
    // Guards the two figures below: if the table row changed its model, 3.30 g would no longer be
    // what this recipe doses.
    EXPECT_EQ(r7.DefAlkCalcModell, 1);
    EXPECT_EQ(fixed(Calculate_Balling_WeightInGramm_A(100, 1, 100, r7.Def_NaHCO3_Ratio, 100 - r7.Def_NaHCO3_Ratio, 1), 2), "3.30");
    // The same mix under model 0, as a contrast: it needs only 2.36 g, so passing the wrong model
    // would underdose by more than a quarter.
    EXPECT_EQ(fixed(Calculate_Balling_WeightInGramm_A(100, 1, 100, r7.Def_NaHCO3_Ratio, 100 - r7.Def_NaHCO3_Ratio, 0), 2), "2.36");
}

// Zero shares, purity, concentrations and an unknown model all end up as divisors or unmatched
// cases. The functions have to answer with exactly 0, since an infinity or NaN would travel on
// into volumes and texts.
TEST_F(BallingChem, EmptyCompositionsGiveNothingAndNeverANonFiniteNumber) {
    TBallingContainers none;
    // All six concentrations are cleared by hand because the defaults are not relied on to be 0.
    // The readiness flag keeps its default, so the zeros below come from the empty containers.
    none.RealCa = none.RealAlk1 = none.RealAlk2 = none.RealMg1 = none.RealMg2 = none.RealSalt = 0;
    TCAM_Recipe noContainers = row(0);
    // The consumption functions read the concentration from the recipe instead of from containers,
    // so they need their own empty case.
    noContainers.Ca = noContainers.Alk = noContainers.MG = 0;
    TCAM_Recipe noShares = row(0);
    noShares.Def_MGCl2_Ratio = 0;
    noShares.Def_MgSO4_Watercontent = 0;
    const double values[] = {
        Calculate_Balling_WeightInGramm_A(100, 1, 100, 0, 0, 0),
        Calculate_Balling_WeightInGramm_M(100, 10, 100, 0, 0, 100, 100),
        Calculate_Balling_WeightInGramm_C(100, 10, 0, 100),
        Calculate_Balling_WeightInGramm_A(100, 1, 100, 80, 0, 2),
        BallingLiqCalcCont_C(100, 10, 100, none).Ml,
        BallingLiqCalcCont_A(100, 1, 100, none).Ml,
        BallingLiqCalcCont_A(100, 1, 100, none).NaCl,
        BallingLiqCalcCont_M(100, 10, 100, none).Ml,
        BallingLiqCalcCont_F(5, none),
        BallingConsumptionCalc_A(100, 20, noContainers),
        BallingConsumptionCalc_C(100, 20, noContainers),
        BallingConsumptionCalc_M(100, 20, noContainers),
        CalcBallingDay({100, 10, 1, 10, 100, 100, 100, true}, none).Ml[3],
    };
    for (double v : values) {
        // Checked apart from the comparison with 0, so that a failure tells a non-finite result
        // from a merely wrong number.
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_EQ(v, 0);
    }
    // A mix of only sulphate still doses.
    TBallingContainers sulphate;
    // The test for an empty mix has to look at both shares: a chloride share of 0 alone must not
    // stop the dose.
    sulphate.MgRatio1 = 0;
    sulphate.MgRatio2 = 100;
    sulphate.RealMg2 = 500;
    EXPECT_GT(BallingLiqCalcCont_M(100, 10, 100, sulphate).Ml, 0);
    EXPECT_EQ(BallingLiqCalcCont_M(100, 10, 100, sulphate).NaCl, 0) << "sulphate forms no sodium chloride";
}

// Volume is salt weight over concentration: 3.66819 g / 500 g/l x 1000 = 7.3364 ml. A missing tank
// or a negative deficit gives 0, so a value that is already too high doses nothing.
TEST_F(BallingChem, ContainerVolumesAndTheirSodiumChloride) {
    TBallingContainers c;
    // The other fields keep their defaults; the expected volumes hold only while the default water
    // content of the calcium chloride is that of the dihydrate.
    c.RealCa = 500;
    struct Case { const char* what; double ml; const char* expected; };
    const Case cases[] = {
        {"1 l, +10 mg/l", BallingLiqCalcCont_C(1, 10, 100, c).Ml, "0.0734"},
        {"100 l, +10 mg/l", BallingLiqCalcCont_C(100, 10, 100, c).Ml, "7.3364"},
        {"100 l, 2 mg/l a day", BallingLiqCalcCont_C(100, 2, 100, c).Ml, "1.4673"},
        {"no tank", BallingLiqCalcCont_C(0, 10, 100, c).Ml, "0.0000"},
        {"no deficit", BallingLiqCalcCont_C(100, -1, 100, c).Ml, "0.0000"},
    };
    for (const Case& x : cases) EXPECT_EQ(fixed(x.ml, 4), x.expected) << x.what;
    // 2000 ml / 1.46728 ml a day is about 1363.07, reported as whole days.
    EXPECT_EQ(ContainerReachDays(2000, BallingLiqCalcCont_C(100, 2, 100, c).Ml), 1363);
    // The chloride of 1 g of dihydrate forms 2 × 58.4425 / 147.0139 g of sodium chloride.
    const double g1 = Calculate_Balling_WeightInGramm_C(1, 10, 100, 100);
    EXPECT_NEAR(BallingLiqCalcCont_C(100, 10, 100, c).NaCl, g1 * 2 * 58.4425 / 147.0139, 1e-12);

    // A, M and F give nothing before the pages are painted.
    TBallingContainers early = containersOf(row(0));
    // The flag stops A, M and F but not C, which the last of the four checks pins down. Extending
    // the guard to C would change its volume at start-up.
    early.MainGuiReady = false;
    EXPECT_EQ(BallingLiqCalcCont_A(100, 1, 100, early).Ml, 0);
    EXPECT_EQ(BallingLiqCalcCont_M(100, 10, 100, early).Ml, 0);
    EXPECT_EQ(BallingLiqCalcCont_F(5, early), 0);
    EXPECT_GT(BallingLiqCalcCont_C(100, 10, 100, early).Ml, 0);

    // One day of the own recipe: the sodium chloride of chloride and sodium, the smaller one
    // formed, and the NaCl-free salt that completes it in container F.
    const TBallingContainers own = containersOf(row(0));
    // The day reads tank litres, then the daily deficits of Ca, Alk and Mg, then three purities,
    // then the switch for container F.
    const TBallingDay day = CalcBallingDay({200, 10, 1.4, 5, 100, 100, 100, true}, own);
    const TNaClEquivalents& n = day.NaCl;
    // Magnesium sulphate has no term here; chloride comes only from the calcium and magnesium
    // chlorides.
    EXPECT_NEAR(n.NaClFromChloride, n.NaClFromCaCl2 + n.NaClFromMgCl2, 1e-15);
    // Both equivalents are per litre, while the formed amount is for the tank, hence the factor
    // 200. The scarcer ion limits what can form.
    EXPECT_NEAR(n.NaClFormed, std::min(n.NaClFromChloride, n.NaClFromSodium) * 200, 1e-12);
    // The formed sodium chloride makes up 70 % of the finished salt and the NaCl-free salt 30 %,
    // so 7 g formed call for 3 g more.
    EXPECT_NEAR(n.NaClFreeSaltAmount, n.NaClFormed * 0.3 / 0.7, 1e-12);
    // Container F holds 20 g/l in this recipe, so 1 g of the salt takes 50 ml.
    EXPECT_NEAR(day.Ml[3], n.NaClFreeSaltAmount / 20 * 1000, 1e-9);
    // Without the switch nothing is poured from F, although sodium chloride still forms.
    EXPECT_EQ(CalcBallingDay({200, 10, 1.4, 5, 100, 100, 100, false}, own).Ml[3], 0);
}

TEST_F(BallingChem, SeparateTraceContainer) {
    struct Case { double volume; int mode; double per100L, percent, coupled, ml; };
    // Mode 1 doses per 100 l: 200 l x 0.74 / 100 = 1.48 ml. The coupled mode 3 takes a percentage
    // of another container's volume, 10 % of 40 = 4 ml, and ignores the tank volume. Mode 0 and
    // the unknown mode 5 give 0 even with every amount filled in.
    const Case cases[] = {
        {200, 1, 0.74, 0, 0, 1.48}, {300, 3, 0, 10, 40, 4}, {0, 1, 2, 0, 0, 0},
        {100, 0, 2, 50, 40, 0}, {100, 1, -2, 0, 0, 0}, {100, 5, 2, 50, 40, 0},
        {100, 2, 0, -10, 40, 0}, {100, 4, 0, 10, -40, 0}, // nothing to pour below 0
    };
    for (const Case& c : cases)
        EXPECT_NEAR(BallingLiqCalcCont_T(c.volume, c.mode, c.per100L, c.percent, c.coupled), c.ml, 1e-12) << c.mode;
}

// Calculates a volume for a known deficit and feeds it to the consumption functions, which have to
// return that deficit. This works only because containersOf uses the standard concentrations that
// the consumption functions read from the recipe.
TEST_F(BallingChem, RiseFromADoseGivesBackTheDeficit) {
    for (int r : {0, 7, 19, 54, 116}) {
        SCOPED_TRACE(r);
        const TCAM_Recipe& x = row(r);
        const TBallingContainers c = containersOf(x);
        const double V = 350;
        // The recipe's liquid purity goes into the volume because the way back uses it too;
        // another purity would leave a constant factor between the two.
        EXPECT_NEAR(BallingConsumptionCalc_C(V, BallingLiqCalcCont_C(V, 12, x.Ca_Purity_LiqSol, c).Ml, x), 12, 1e-9);
        EXPECT_NEAR(BallingConsumptionCalc_A(V, BallingLiqCalcCont_A(V, 1.5, x.Alk_Purity_LiqSol, c).Ml, x), 1.5, 1e-9);
        if (x.MG > 0 && (x.Def_MGCl2_Ratio == 0 || x.Def_MGCl2_Ratio == 100)) { // the two weightings agree for one salt
            EXPECT_NEAR(BallingConsumptionCalc_M(V, BallingLiqCalcCont_M(V, 8, x.Mg_Purity_LiqSol, c).Ml, x), 8, 1e-9);
        }
        // No tank gives 0 instead of a division by zero, and the next check does the same for a
        // negative dose.
        EXPECT_EQ(BallingConsumptionCalc_C(0, 100, x), 0);
        EXPECT_EQ(BallingConsumptionCalc_A(V, -100, x), 0);
    }
    // The mean molar mass of the rise is weighted by the shares themselves: for a 50/50 mix it
    // lies between the two salts.
    TCAM_Recipe mix = row(0);
    // Only the chloride share is set; the sulphate share is taken as the remaining 50.
    mix.Def_MGCl2_Ratio = 50;
    const double mean = 0.5 * MolarMassMgCl2(100) + 0.5 * MolarMassMgSO4(100);
    // 1000 ml hold mix.MG grams of salt. With 836 g/l and a mean molar mass near 224.9, that is
    // 836 x 24.305 x 10 / 224.9, about 903.5 mg/l in 100 l.
    EXPECT_NEAR(BallingConsumptionCalc_M(100, 1000, mix), mix.MG * 24.305 * 100 * 10 / (100 * mean), 1e-9);
}

TEST_F(BallingChem, SaturationsAndTheHighestConcentration) {
    TCAM_Recipe bicarbonate;
    bicarbonate.Alk = 95;
    // The share picks the limit: 95 g/l for pure bicarbonate here, 216 g/l for pure carbonate
    // below.
    bicarbonate.Def_NaHCO3_Ratio = 100;
    EXPECT_EQ(CalcAlkSaturation(bicarbonate), 100);
    TCAM_Recipe carbonate;
    carbonate.Alk = 216;
    carbonate.Def_NaHCO3_Ratio = 0;
    EXPECT_EQ(CalcAlkSaturation(carbonate), 100);
    struct Case { int row; double ca, alk, mg; };
    const Case cases[] = {{0, 81.1, 84.2, 49.2}, {19, 74.3, 100.0, 72.0}, {50, 30.0, 213.6, 44.4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(fixed(CalcCaSaturation(row(c.row)), 1), fixed(c.ca, 1));
        EXPECT_EQ(fixed(CalcAlkSaturation(row(c.row)), 1), fixed(c.alk, 1));
        EXPECT_EQ(fixed(CalcMgSaturation(row(c.row)), 1), fixed(c.mg, 1));
    }
    // 20 g/l against a limit of 25 g/l.
    EXPECT_EQ(CalcSaltSaturation(20), 80);
    struct Highest { double r1, r2, total; };
    // The total is the smaller of limit over share for the two salts. At 50/50 bicarbonate stops
    // first, 95 / 0.5 = 190; at 95/5 it is 95 / 0.95 = 100. A share of 0 sets no limit, so its
    // salt drops out.
    const Highest highest[] = {{50, 50, 190}, {0, 100, 216}, {100, 0, 95}, {95, 5, 100}};
    for (const Highest& h : highest)
        EXPECT_NEAR(HighestTwoSaltConcentration(h.r1, h.r2, kNaHCO3SaturationLimit, kNa2CO3SaturationLimit), h.total, 1e-12) << h.r1;
}

// Adds a ready-made mode input to the table access of the base fixture. Each test gets its own
// copy and changes just the fields it is about.
class ConcentrationModes : public BallingChem {
protected:
    // The own recipe's editors, with a day whose volumes the case chooses through the deficits.
    TConcentrationModeInput own() const {
        const TCAM_Recipe& r0 = row(0);
        // The day starts with a 100 l tank and zero deficits, so no container has a daily volume
        // until a test sets one. F is switched on twice, for the concentrations and for the day.
        return {r0.Ca, r0.Alk, r0.MG, r0.Salt, true, containersOf(r0), {1, 1, 1, 1}, {100, 0, 0, 0, 100, 100, 100, true}};
    }
};

TEST_F(ConcentrationModes, StandardSplitsTheRecipeByTheShares) {
    TConcentrationModeInput in = own();
    // The split follows the shares in the containers, not those of the recipe: 80 g/l at 40/60
    // become 32 and 48.
    in.Containers.AlkRatio1 = 40;
    in.Containers.AlkRatio2 = 60;
    const TConcentrationMode m = ChangeCAMConcentrationMode(kConcentrationStandard, in, row(0));
    EXPECT_EQ(m.Real, (TRealConcentrations{800, 32, 48, 836, 0, 20}));
    EXPECT_EQ(m.Factors, (TConcentrationFactors{1, 1, 1, 1}));
    // The standard mode leaves earlier results standing, unlike the equal-volume mode, which
    // clears them.
    EXPECT_FALSE(m.ClearsResults);
    in.NaClFreeSaltBox = false;
    EXPECT_EQ(ChangeCAMConcentrationMode(kConcentrationStandard, in, row(0)).Real.Salt, 0);
}

TEST_F(ConcentrationModes, EqualVolumesDiluteToTheLargestDailyVolume) {
    // Deficits that give daily volumes C 10, A 20, M 5 ml and no F.
    TConcentrationModeInput in = own();
    // Both switches have to be off: this one takes the salt out of the concentrations, the next
    // one takes F out of the daily volumes that decide the reference.
    in.NaClFreeSaltBox = false;
    in.Day.NaClFreeSaltBox = false;
    // Volume is proportional to the deficit, so the wanted millilitres divided by the volume for a
    // deficit of 1 give the deficit to enter. The 100 l here have to match the tank of the day.
    const auto deficitFor = [&](int container, double ml) {
        const TContainerMl one = container == 0 ? BallingLiqCalcCont_C(100, 1, 100, in.Containers)
                               : container == 1 ? BallingLiqCalcCont_A(100, 1, 100, in.Containers)
                                                : BallingLiqCalcCont_M(100, 1, 100, in.Containers);
        return ml / one.Ml;
    };
    in.Day.CaPerDay = deficitFor(0, 10);
    in.Day.AlkPerDay = deficitFor(1, 20);
    in.Day.MgPerDay = deficitFor(2, 5);
    TConcentrationMode m = ChangeCAMConcentrationMode(kConcentrationEqual, in, row(0));
    ASSERT_TRUE(m.Applied);
    EXPECT_TRUE(m.ClearsResults);
    // Each factor is the container's volume over the largest one: 10/20, 20/20, 5/20. Halving the
    // calcium concentration from 800 to 400 g/l turns its 10 ml into 20.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(m.Factors[i], (std::array<double, 4>{0.5, 1, 0.25, 0})[i], 1e-12) << i;
    EXPECT_NEAR(m.Real.Ca, 400, 1e-9);
    EXPECT_NEAR(m.Real.Alk1, 80, 1e-9);
    EXPECT_NEAR(m.Real.Mg1, 209, 1e-9);
    EXPECT_EQ(m.Real.Salt, 0) << "container F unused";
    // A tie between A and M makes M the reference.
    in.Day.MgPerDay = deficitFor(2, 20);
    m = ChangeCAMConcentrationMode(kConcentrationEqual, in, row(0));
    EXPECT_NEAR(m.Factors[2], 1, 1e-12);
    // A looser tolerance than for M, whose volume is divided by itself; A's volume is a separate
    // calculation that only nearly equals it.
    EXPECT_NEAR(m.Factors[1], 1, 1e-9);
    // No daily volume at all: every factor 1.
    in.Day = {};
    for (double f : ChangeCAMConcentrationMode(kConcentrationEqual, in, row(0)).Factors) EXPECT_EQ(f, 1);
    // Before the pages are painted the mode does nothing but the repaint of F.
    in.Containers.MainGuiReady = false;
    // An arbitrary marker: it has to come back unchanged, which shows that the concentrations were
    // passed through and not recalculated.
    in.Containers.RealCa = 123;
    const TConcentrationMode early = ChangeCAMConcentrationMode(kConcentrationEqual, in, row(0));
    EXPECT_FALSE(early.Applied);
    EXPECT_EQ(early.Real.Ca, 123);
}

// The stored concentration and the factor part ways here: calcium is shown as 986, cut off from
// 986.5, while its factor is 986.5 / 800, about 1.2331. Deriving one from the other would lose
// that half gram.
TEST_F(ConcentrationModes, SmallestVolumesTakeTheLimitsTruncated) {
    TConcentrationModeInput in = own();
    const TConcentrationMode m = ChangeCAMConcentrationMode(kConcentrationSmallest, in, row(0));
    EXPECT_EQ(m.Real, (TRealConcentrations{986, 95, 0, 1700, 0, 20}));
    EXPECT_NEAR(m.Factors[0], 986.5 / 800, 1e-12);
    EXPECT_NEAR(m.Factors[1], 95.0 / 80, 1e-12);
    EXPECT_NEAR(m.Factors[3], 25.0 / 20, 1e-12) << "F's factor is the mode's...";
    EXPECT_EQ(m.Real.Salt, 20) << "...while F shows its standard concentration";
    const TCAM_Recipe& r19 = row(19);
    TConcentrationModeInput in19{r19.Ca, r19.Alk, r19.MG, r19.Salt, false, containersOf(r19), {1, 1, 1, 1}, {}};
    const TConcentrationMode m19 = ChangeCAMConcentrationMode(kConcentrationSmallest, in19, r19);
    // The alkalinity pair adds up to 100 g/l, the highest total for a 95/5 mix. Calcium ends at
    // 740 instead of 986, so the limit depends on the recipe and is no single constant.
    EXPECT_EQ(m19.Real, (TRealConcentrations{740, 95, 5, 542, 291, 0}));
    // A recipe without F keeps F's factor.
    TConcentrationModeInput kept = in19;
    kept.Factors = {1, 1, 1, 0.4};
    // A precondition of the next check: the factor is kept only because this recipe has no salt
    // for F.
    EXPECT_EQ(r19.Salt, 0);
    EXPECT_EQ(ChangeCAMConcentrationMode(kConcentrationSmallest, kept, r19).Factors[3], 0.4);
    // A recipe without a container: 0 and factor 0.
    const TConcentrationMode m7 = ChangeCAMConcentrationMode(kConcentrationSmallest, in, row(7));
    EXPECT_EQ(m7.Real.Mg1, 0);
    EXPECT_EQ(m7.Factors[2], 0);
    // An unknown mode changes nothing.
    EXPECT_FALSE(ChangeCAMConcentrationMode(3, in, row(0)).Applied);
}

TEST_F(ConcentrationModes, TracesInFFollowItsStandardConcentration) {
    TBallingContainers c = containersOf(row(0));
    // The mode's factor is already 1.25, but F still stands at its standard 20 g/l, so the traces
    // stay at 1. Once the container really holds 25 g/l, the factor applies.
    EXPECT_EQ(TraceFactorF(c, 20, {1, 1, 1, 1.25}), 1);
    c.RealSalt = 25;
    EXPECT_EQ(TraceFactorF(c, 20, {1, 1, 1, 1.25}), 1.25);
}

TEST_F(BallingChem, MixingAmountsByDosingUnit) {
    // The sign of addXX tells the form: below 0 it is a liquid in ml per litre, above 0 a solid in
    // g per litre. -1000 in 2 l is 2000 ml or 67.6 fl oz, and 12.5 in 2 l is 25 g or 0.88 oz; the
    // unit row changes with it.
    struct Case { double ml, real1, real2, addXX; int unit; const char* salt1; const char* hidden; const char* additive; int unitRow; };
    const Case cases[] = {
        {2000, 500, 0, 0, 1, "1000", "1000", "", 0},
        {2000, 500, 0, 0, 2, "35.3", "35.3", "", 0},
        {2000, 50, 30, -1000, 1, "100", "160", "2000", 435},
        {2000, 50, 30, -1000, 2, "3.5", "5.6", "67.6", 435},
        {2000, 0, 0, -400, 1, "0", "0", "800", 435},
        {2000, 0, 0, -500, 2, "0.0", "0.0", "33.8", 435},
        {2000, 0, 0, 12.5, 1, "0", "0", "25.0", 139},
        {2000, 0, 0, 12.5, 2, "0.0", "0.0", "0.88", 139},
        // Nothing to weigh is negative: a Ca concentration of -100 g/l, a container of -2000 ml.
        {2000, -100, 0, 0, 1, "---", "---", "", 0},
        {2000, 50, -100, 0, 2, "3.5", "---", "", 0},
        {-2000, 50, 30, -1000, 1, "---", "---", "---", 435},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.real1 << " " << c.addXX << " unit " << c.unit);
        // Salt1 weighs the first concentration alone, Hidden both together: 2 l x (50 + 30) = 160.
        // Each text is judged by itself, so 50 with -100 shows 3.5 oz for the first and dashes for
        // the sum.
        const TContainerMixing m = CalcAddChem(c.ml, c.real1, c.real2, c.addXX, c.unit, '.');
        EXPECT_EQ(m.Salt1, c.salt1);
        EXPECT_EQ(m.Hidden, c.hidden);
        EXPECT_EQ(m.SatHidden, c.real1 + c.real2);
        EXPECT_EQ(m.Additive.Shown, c.unitRow != 0);
        EXPECT_EQ(m.Additive.Amount, c.additive);
        EXPECT_EQ(m.Additive.UnitRow, c.unitRow);
    }
    // The separate trace solution holds its product by the product's form.
    EXPECT_EQ(CalcAddChemSepTrace(2000, 24, false, 0, 1, '.').Salt1, "48");
    EXPECT_EQ(CalcAddChemSepTrace(2000, 24, false, 0, 2, '.').Salt1, "1.6") << "48 ml in fluid ounces";
    EXPECT_EQ(CalcAddChemSepTrace(2000, 24, true, 0, 2, '.').Salt1, "1.7") << "48 g in ounces";
    EXPECT_EQ(CalcAddChemSepTrace(2000, -24, false, 0, 1, '.').Salt1, "---");
    // Large amounts stay in fixed notation, in the user's separator.
    EXPECT_EQ(CalcAddChem(100000, 986, 0, 0, 1, ',').Salt1, "98600");
    // 100 l at 1000 ml per litre are 100000 ml, or 3381.4 fl oz.
    EXPECT_EQ(CalcAddChem(100000, 986.5, 0, -1000, 2, ',').Additive.Amount, "3381,4");
}

TEST_F(BallingChem, LiquidDosingPieces) {
    struct Text { double ml; int unit; const char* text; };
    // The number of decimals is chosen from the unrounded volume: 18.96 keeps its decimal and
    // reads 19.0, while 19 itself reads 19.
    const Text texts[] = {{18.96, 1, "19.0"}, {19, 1, "19"}, {1.46728, 1, "1.5"}, {1.46728, 2, "0.05"}, {0, 1, "0.0"}};
    for (const Text& t : texts) EXPECT_EQ(DailyVolumeText(t.ml, t.unit, '.'), t.text) << t.ml;
    struct Size { int ml; bool invalid; long long units; };
    // The size is matched to the nearest multiple of 1000 ml with a small tolerance: 2005 and 1990
    // pass as two units, 2015 is too far off. 100 ml come to no unit at all and are invalid.
    const Size sizes[] = {{2000, false, 2}, {2005, false, 2}, {2015, true, 2}, {1990, false, 2}, {100, true, 0}};
    for (const Size& s : sizes) {
        const TFixedContainerSize f = FixedContainerSize(s.ml, 1000);
        EXPECT_TRUE(f.PanelShown);
        EXPECT_EQ(f.Invalid, s.invalid) << s.ml;
        EXPECT_EQ(f.Units, s.units) << s.ml;
    }
    // A unit size of 0 means there is no fixed size, so nothing is shown or rejected and nothing
    // is divided by it.
    EXPECT_FALSE(FixedContainerSize(1234, 0).PanelShown || FixedContainerSize(1234, 0).Invalid);
    // 2 l x 5 x a factor of 1 = 10. The fourth argument chooses millilitres or grams, the fifth
    // the unit system.
    EXPECT_EQ(TraceListLine(2000, 5, 1, 0, 1, "Iodine", '.'), "10.0 [ml] Iodine\r\n");
    EXPECT_EQ(TraceListLine(2000, 5, 0.5, 1, 1, "Iodine", ','), "5,0 [g] Iodine\r\n");
    EXPECT_EQ(TraceListLine(1000, 5, 1, 0, 2, "x", '.'), "0.17 [fl oz ] x\r\n");
    // A trace amount below 0 (or a container without a number) pours nothing to show.
    EXPECT_EQ(TraceListLine(2000, -5, 1, 0, 1, "Iodine", '.'), "--- [ml] Iodine\r\n");
    EXPECT_EQ(TraceListLine(std::nan(""), 5, 1, 1, 2, "Iodine", '.'), "--- [oz] Iodine\r\n");
    struct Bar { double percent; int recipe, page; bool warning; };
    // Percentages are cut, not rounded (49.9 gives 49). The recipe bar stops at 100 while the page
    // bar goes on to 120, and the warning needs more than 100, not exactly 100.
    const Bar bars[] = {{120.7, 100, 120, true}, {100, 100, 100, false}, {49.9, 49, 49, false}};
    for (const Bar& b : bars) {
        const TSaturationBars s = SaturationBars(b.percent);
        EXPECT_EQ(s.RecipeBar, b.recipe);
        EXPECT_EQ(s.PageBar, b.page);
        EXPECT_EQ(s.Warning, b.warning);
    }
    struct Cell { double percent; const char* text; };
    // Cells round instead of cutting, so 99.6 reads 100% without the sign for an excess.
    const Cell cells[] = {{120, "≥100%"}, {100, "100%"}, {99.6, "100%"}, {0, "-"}, {-3, "-"}, {49.2, "49%"}};
    for (const Cell& c : cells) EXPECT_EQ(SaturationCellText(c.percent), QString::fromUtf8(c.text)) << c.percent;
}

TEST_F(BallingChem, CouplingAndOneOffPieces) {
    const double r = kStandardCaAlkBalanceRatio;
    // A rise of 10 mg/l calcium pulls the alkalinity target up by 10 times the ratio. The next
    // check shows that a fall does not pull it down.
    EXPECT_NEAR(CoupledAlkTarget(7, 430, 420, r), 7 + 10 * r, 1e-12);
    EXPECT_EQ(CoupledAlkTarget(7, 400, 420, r), 7);
    EXPECT_NEAR(CoupledCaTarget(420, 8, 7, r), 420 + 1 / r, 1e-9);
    EXPECT_NEAR(CoupledCaPerDay(CoupledAlkPerDay(10, r), r), 10, 1e-9);
    // Going from alkalinity to calcium divides by the ratio, so a ratio of 0 has to be caught.
    EXPECT_EQ(CoupledCaPerDay(1, 0), 0);
    const TCAM_Recipe& r54 = row(54);
    EXPECT_EQ(fixed(DryToLiquidFactor(r54.Ca_Purity_DrySalt, r54.Ca_Purity_LiqSol), 3), "1.383");
    // Without a dry purity there is nothing to convert, and the neutral factor leaves the amount
    // as it is.
    EXPECT_EQ(DryToLiquidFactor(0, 90), 1);
    // 8 x 1.5 = 12 g at 80 g/l are 0.15 l.
    EXPECT_EQ(OneOffLiquidMl(8, 1.5, 80), 150);
    EXPECT_EQ(OneOffLiquidMl(8, 1, 0), 0);
    struct Days { double rise, limit; int days; };
    // A rise is spread over as many days as keep it within the limit, rounded up: 30 / 20 takes 2
    // days, exactly 20 takes one, and no rise takes none.
    const Days days[] = {{30, 20, 2}, {20, 20, 1}, {0.1, 20, 1}, {0, 20, 0}};
    for (const Days& d : days) EXPECT_EQ(OneOffDays(d.rise, d.limit, kMinMaxCaMgPerDay), d.days) << d.rise;
}

TEST_F(BallingChem, PlainChemicalNames) {
    EXPECT_EQ(CalciumSaltName(10), "CaCl2 2xH20");
    // The name switches between water contents of 9 and 10, so a small content still counts as
    // anhydrous.
    EXPECT_EQ(CalciumSaltName(9), "CaCl2 anhydrous");
    EXPECT_EQ(AlkalinitySaltName(0), "Na2CO3");
    EXPECT_EQ(AlkalinitySaltName(100), "NaHCO3");
    EXPECT_EQ(AlkalinitySaltName(54.32), "NaHCO3 / Na2CO3");
    struct Case { double share, w1, w2; const char* name; };
    // A pure salt is named by its own water content alone; the other's is ignored. Any share in
    // between names both salts, each with its own water.
    const Case cases[] = {
        {0, 100, 100, "MgSO4 7xH2O"}, {0, 100, 0, "MgSO4 anhydrous"}, {100, 100, 0, "MgCl2 6xH2O"}, {100, 0, 100, "MgCl2 anhydrous"},
        {65, 100, 100, "MgCl2 6xH2O/MgSO4 7xH2O"}, {65, 100, 0, "MgCl2 6xH2O/MgSO4 anhydrous"},
        {65, 0, 100, "MgCl2 anhydrous/MgSO4 7xH2O"}, {65, 0, 0, "MgCl2 anhydrous/MgSO4 anhydrous"},
    };
    for (const Case& c : cases) EXPECT_EQ(MagnesiumSaltName(c.share, c.w1, c.w2), c.name);
}

} // namespace
