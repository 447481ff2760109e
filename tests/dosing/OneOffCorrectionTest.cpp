// The one-off correction dose: how the deficits are spread over the days, what the grids say,
// the values after dosing and their checks.
#include "dosing/OneOffCorrection.h"

#include "core/Numbers.h"
#include "core/Units.h"
#include "dosing/OneOffDose.h"
#include "i18n/TextTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Feeds complete inputs to CalculateBalling1xAdaptation and checks its single result object: day
// counts, the dose table, the grids built from it, the values reached and the messages. Most tests
// start from a tank in which nothing needs correcting, then tick and lower just what they are
// about, so an unexpected dose can be traced to the change. The dose table is the link between the
// parts, since the grids and totals are compared with it. The text table is filled once for the
// suite and the language is set before each test, because labels are compared as English text.
class OneOffCorrection : public ::testing::Test {
protected:
    static void SetUpTestSuite() { FillUiTextTable(); }
    void SetUp() override { SetCurrentLanguage(2); }

    // A recipe of separate dry salts with all four containers, 100 l of tank water; nothing
    // ticked yet. Ca 800, Alk 80 (bicarbonate only), Mg 836 (half chloride, half sulphate), NaCl-
    // free salt 20 g/l, all at their standard concentrations.
    static TOneOffInput Tank() {
        // Actual and target values are equal, so ticking a substance alone asks for no dose; a
        // test has to create the deficit itself. The daily limits of 10 mg/l Ca, 1 dKH and 20 mg/l
        // Mg are the divisors behind the day counts expected below.
        TOneOffInput in;
        in.VolumeLitres = 100;
        in.ActualCa = 440, in.TargetCa = 440;
        in.ActualAlkdKH = 8, in.TargetAlkdKH = 8;
        in.ActualMg = 1300, in.TargetMg = 1300;
        in.Recipe.AllowDryDosage = true;
        in.Recipe.Def_CaCl2_Watercontent = 100;
        in.Recipe.Def_MgCl2_Watercontent = 100;
        in.Recipe.Ca = 800, in.Recipe.Alk = 80, in.Recipe.MG = 836, in.Recipe.Salt = 20;
        TBallingEditors& e = in.Editors;
        e.MsCa = 800, e.MsAlk = 80, e.MsMg = 836, e.MsSalt = 20;
        e.NaClFreeSaltBox = true;
        TBallingContainers& c = e.Containers;
        c.AlkRatio1 = 100, c.AlkRatio2 = 0;
        c.MgRatio1 = 50, c.MgRatio2 = 50;
        // The container figures have to agree with the ratios: the 836 g/l of magnesium are split
        // 50 to 50 into 418 and 418, and the second alkalinity salt has a share of 0 and therefore
        // 0 g/l. A test that changes a ratio has to change these too.
        c.RealCa = 800, c.RealAlk1 = 80, c.RealAlk2 = 0, c.RealMg1 = 418, c.RealMg2 = 418, c.RealSalt = 20;
        in.MaxCaPerDay = 10, in.MaxdKHPerDay = 1, in.MaxMgPerDay = 20;
        return in;
    }
    static TOneOffInput Calcium(double actual, double target) {
        TOneOffInput in = Tank();
        in.CBCa = true;
        in.ActualCa = actual, in.TargetCa = target;
        return in;
    }
    // The days 1..7 of a dose-table column that hold a portion.
    static std::vector<int> DaysOf(const TOneOffResult& r, int column) {
        std::vector<int> days;
        // Row 0 holds the column's total and is skipped. The table is longer than the week shown,
        // so portions a delay pushed past day 7 are left out here and have to be checked in the
        // table directly.
        for (int d = 1; d < kOneOffDoseRows; ++d)
            if (r.Dose[d][column] > 0 && d <= kOneOffDays) days.push_back(d);
        return days;
    }
    // A text with its decimal points in the user's number format.
    static QString Local(const char* text) {
        // The separator is read from a formatted 0.5, whose second character it is. Every point in
        // the text is replaced, so a text with a point that is not a decimal point cannot go
        // through here.
        return QString::fromUtf8(text).replace(QLatin1Char('.'), FormatRealFixed(0.5, 1).at(1));
    }
    // Uses the same rule for the decimals as the grids, so a test can compare a cell with the
    // unrounded number in the dose table.
    static QString Grams(double g) { return FormatRealFixed(g, DoseDecimals(g)) + QStringLiteral(" g"); }
};

TEST_F(OneOffCorrection, CalciumIsSpreadInEqualPortionsUpToTheMaximumPerDay) {
    const TOneOffResult r = CalculateBalling1xAdaptation(Calcium(400, 440));
    ASSERT_EQ(r.Outcome, TOneOffOutcome::Computed);
    // 40 mg/l at no more than 10 mg/l a day makes four equal portions. The value then stays at 440
    // for the rest of the week.
    EXPECT_EQ(r.nCa, 4);
    EXPECT_EQ(DaysOf(r, kOneOffCaCl2), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_DOUBLE_EQ(r.Dose[1][kOneOffCaCl2], r.Dose[4][kOneOffCaCl2]);
    EXPECT_NEAR(r.Dose[0][kOneOffCaCl2], r.gCaV, 1e-9);
    EXPECT_GT(r.gCaV, 10); // 40 mg/l in 100 l: some 14.7 g of the dihydrate
    EXPECT_DOUBLE_EQ(r.CaLevel[4], 440);
    // Dry grid cells are addressed by column, then row. Columns 0 and 1 come before the days, so
    // day d stands in column d + 1: column 2 is day 1, and column 6 is day 5, which no longer has
    // a portion.
    EXPECT_DOUBLE_EQ(r.CaLevel[7], 440);
    // The grids show what the table holds, bold, in the day's column and the total.
    EXPECT_EQ(r.GridDosage.cell(2, 1), Grams(r.Dose[1][kOneOffCaCl2]));
    EXPECT_TRUE(r.GridDosage.isBold(2, 1));
    EXPECT_EQ(r.GridDosage.cell(6, 1), QString());
    EXPECT_EQ(r.GridDosageTotal.cell(0, 1), Grams(r.gCaV));
    EXPECT_EQ(r.GridDosage.cell(0, 1), QStringLiteral("CaCl2 x 2H2O"));
    EXPECT_EQ(r.GridDosage.cell(3, 0), QStringLiteral("day-# 2"));
    EXPECT_EQ(r.Attainment, QStringLiteral("Ca-Concentration: ok\n"));
    EXPECT_FALSE(r.TargetMissed);
    EXPECT_FALSE(r.ShowInfoForm);
}

TEST_F(OneOffCorrection, PortionsBeyondTheSeventhDayAreNeitherShownNorCounted) {
    const TOneOffResult r = CalculateBalling1xAdaptation(Calcium(340, 440));
    EXPECT_EQ(r.nCa, 10);
    EXPECT_EQ(DaysOf(r, kOneOffCaCl2).size(), 7u);
    EXPECT_EQ(r.Dose[8][kOneOffCaCl2], 0);
    // The portion is still a tenth of the full amount, although seven of the ten days are placed.
    // The total therefore covers 0.7 of the need and the level ends at 340 + 7 x 10 = 410.
    // Squeezing the whole amount into the week would break the daily maximum.
    EXPECT_NEAR(r.Dose[0][kOneOffCaCl2], 0.7 * r.gCaV, 1e-9);
    EXPECT_DOUBLE_EQ(r.CaLevel[7], 410);
    EXPECT_EQ(r.Attainment, QStringLiteral("Ca-Concentration: Target value not matched !\n"));
    EXPECT_EQ(r.AttainmentColour, TOneOffTextColour::Red);
    EXPECT_TRUE(r.ShowInfoForm);
    TOneOffInput quiet = Calcium(340, 440);
    quiet.ShowWarnings = false;
    // Switching the warnings off suppresses only the form; the result computed above still reports
    // the missed target.
    EXPECT_FALSE(CalculateBalling1xAdaptation(quiet).ShowInfoForm);
}

TEST_F(OneOffCorrection, LowMagnesiumIsRaisedFirst) {
    struct Case { const char* what; double mg; bool ticked, panel; int speed; int w; };
    // The delay is (1200 - Mg) / 20 in whole days, so 1100 gives 5. Halves go to the even
    // neighbour: 1.5 and 2.5 both become 2, and 0.5 becomes 0. A delay needs magnesium ticked, its
    // target panel visible and spread dosing; the last three cases each take away one of these.
    const Case cases[] = {
        {"1100 mg/l: five days", 1100, true, true, 0, 5},
        {"1170: round(1.5)", 1170, true, true, 0, 2},
        {"1150: round(2.5), halves to even", 1150, true, true, 0, 2},
        {"1180: one day", 1180, true, true, 0, 1},
        {"1190: round(0.5) is none", 1190, true, true, 0, 0},
        {"Mg not ticked", 1100, false, true, 0, 0},
        {"the Mg target panel hidden", 1100, true, false, 0, 0},
        {"everything at once", 1100, true, true, 1, 0},
    };
    for (const Case& c : cases) {
        TOneOffInput in = Calcium(400, 440);
        in.CBMg = c.ticked;
        in.ActualMg = c.mg;
        in.MgTargetPanelVisible = c.panel;
        in.DoseSpeed = c.speed;
        const TOneOffResult r = CalculateBalling1xAdaptation(in);
        EXPECT_EQ(r.w, c.w) << c.what;
        if (c.speed == 0 && c.w > 0) {
            ASSERT_FALSE(DaysOf(r, kOneOffCaCl2).empty()) << c.what;
            // The waiting days come before the first portion, so calcium starts on day 1 + w. The
            // assertion above it guards front() against an empty list.
            EXPECT_EQ(DaysOf(r, kOneOffCaCl2).front(), 1 + c.w) << c.what;
        }
    }
}

TEST_F(OneOffCorrection, WithTheMgDelayOnlyTheSeventhDayCountsAndAnAlkProductStartsAtOnce) {
    TOneOffInput in = Calcium(400, 440);
    in.CBMg = true, in.ActualMg = 1100;
    in.CBAlk = true, in.ActualAlkdKH = 6;
    TOneOffResult r = CalculateBalling1xAdaptation(in);
    ASSERT_EQ(r.w, 5);
    // Four calcium portions start after five days and fall on days 6 to 9. The week shows two of
    // them, so the total in row 0 is half the need. Magnesium is not delayed: 200 / 20 = 10 days,
    // of which seven are shown.
    EXPECT_EQ(DaysOf(r, kOneOffCaCl2), (std::vector<int>{6, 7}));
    EXPECT_EQ(DaysOf(r, kOneOffNaHCO3), (std::vector<int>{6, 7}));
    EXPECT_EQ(DaysOf(r, kOneOffNaClFree), (std::vector<int>{6, 7}));
    EXPECT_EQ(DaysOf(r, kOneOffMgCl2), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_NEAR(r.Dose[0][kOneOffCaCl2], r.gCaV / 2, 1e-9);
    EXPECT_GT(r.Dose[9][kOneOffCaCl2], 0); // pushed past the week, shown nowhere

    // With a product name in place of the plain salt, alkalinity no longer waits for magnesium,
    // and its two portions move to days 1 and 2. The product takes the first alkalinity row under
    // its short name and leaves the second one without a label.
    in.Recipe.Prod_Txt_Alk = QStringLiteral("Alk product");
    in.Recipe.Prod_TxtShort_Alk = QStringLiteral("AlkP");
    r = CalculateBalling1xAdaptation(in);
    EXPECT_EQ(DaysOf(r, kOneOffNaHCO3), (std::vector<int>{1, 2}));
    EXPECT_EQ(r.GridDosage.cell(0, 2), QStringLiteral("AlkP"));
    EXPECT_EQ(r.GridDosage.cell(0, 3), QString());
}

TEST_F(OneOffCorrection, TheWholeAmountAtOnce) {
    TOneOffInput in = Calcium(340, 440);
    in.CBMg = true, in.ActualMg = 1100;
    // This speed overrides both the daily maximum and the magnesium delay: without it 100 mg/l
    // would take ten days and start on day 6.
    in.DoseSpeed = 1;
    const TOneOffResult r = CalculateBalling1xAdaptation(in);
    EXPECT_EQ(r.F, 1);
    EXPECT_EQ(r.w, 0);
    EXPECT_EQ(DaysOf(r, kOneOffCaCl2), (std::vector<int>{1}));
    EXPECT_NEAR(r.Dose[1][kOneOffCaCl2], r.gCaV, 1e-9);
    // The day cells carry a marker instead of amounts, in the rows of substances without a dose
    // too. The amount to weigh out is then found in the total grid.
    for (int d = 1; d <= 7; ++d)
        for (int row = 1; row <= 6; ++row) EXPECT_EQ(r.GridDosage.cell(d + 1, row), QStringLiteral("#NA")) << d << "," << row;
    EXPECT_EQ(r.GridDosageTotal.cell(0, 1), Grams(r.gCaV));
    EXPECT_DOUBLE_EQ(r.CaLevel[1], 440);
}

TEST_F(OneOffCorrection, TheBalancedRatioLetsAlkalinityFollowTheCalciumDays) {
    TOneOffInput in = Calcium(400, 440);
    in.CBAlk = true, in.ActualAlkdKH = 7, in.TargetAlkdKH = 8;
    // In balanced mode alkalinity takes over calcium's day count. Its own limit would allow 1 dKH
    // in one day, yet it is spread over four so that both rise together. The separate alkalinity
    // line is also missing from the summary until the balance is ignored.
    in.CaAlkAdaptation = 1;
    TOneOffResult r = CalculateBalling1xAdaptation(in);
    EXPECT_EQ(r.nAlk, r.nCa);
    EXPECT_EQ(DaysOf(r, kOneOffNaHCO3), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(r.Summary.contains(UiText(202)));
    in.CBBallingIgnoreBalancedDosing = true;
    r = CalculateBalling1xAdaptation(in);
    EXPECT_EQ(r.nAlk, 1);
    EXPECT_TRUE(r.Summary.contains(Local("  Alk-Adjustment: 1.0 [°dH]\n")));
}

TEST_F(OneOffCorrection, WithoutCalciumToRaiseTheBalancedAlkalinityGetsNoPortions) {
    // Balanced mode: nAlk := nCa, which is 0 with calcium at its target. Nothing of the alkalinity
    // is dosed, its value stays at 7 and its target is reported as not met.
    TOneOffInput in = Tank();
    // A tick without a deficit still counts as a choice, so the calculation runs to the end with a
    // calcium day count of 0 and hands that 0 to alkalinity.
    in.CBCa = true; // already at target
    in.CBAlk = true, in.ActualAlkdKH = 7, in.TargetAlkdKH = 8;
    in.MaxdKHPerDay = 0.5;
    in.CaAlkAdaptation = 1;
    TOneOffResult r = CalculateBalling1xAdaptation(in);
    ASSERT_EQ(r.Outcome, TOneOffOutcome::Computed);
    EXPECT_EQ(r.nCa, 0);
    EXPECT_EQ(r.nAlk, 0);
    EXPECT_TRUE(DaysOf(r, kOneOffNaHCO3).empty());
    EXPECT_EQ(r.Dose[0][kOneOffNaHCO3], 0);
    // The salt free of NaCl follows the portions as well, so without any portion it has no total
    // either.
    EXPECT_EQ(r.Dose[0][kOneOffNaClFree], 0);
    EXPECT_EQ(r.GridDosageTotal.cell(0, 2), QString());
    EXPECT_DOUBLE_EQ(r.AlkLevel[7], 7);
    EXPECT_EQ(r.Summary, QStringLiteral("  No adjustment of Mg\n  No adjustment of Ca\n"));
    EXPECT_EQ(r.Attainment, QStringLiteral("Alkalinity: Target value not matched !\n"));
    EXPECT_TRUE(r.TargetMissed);
    EXPECT_TRUE(r.ShowInfoForm);
    // With the balance ignored alkalinity is spread by its own maximum: 1 / 0.5 = 2 days.
    in.CBBallingIgnoreBalancedDosing = true;
    r = CalculateBalling1xAdaptation(in);
    EXPECT_EQ(r.nAlk, 2);
    EXPECT_EQ(DaysOf(r, kOneOffNaHCO3), (std::vector<int>{1, 2}));
    EXPECT_DOUBLE_EQ(r.AlkLevel[7], 8);
    EXPECT_EQ(r.Attainment, QStringLiteral("Alkalinity: ok\n"));
}

TEST_F(OneOffCorrection, ADeficitThatIsAnExactMultipleOfTheMaximumTakesThatManyDays) {
    // n := ceil(deficit / maximum per day), on the numbers as they stand: 8.30 - 7.30 is 1.0 dKH
    // and takes one day at 1.0 dKH a day, although its binary quotient is 1.0000000000000009.
    // NaHCO3 for 100 l and 1 dKH, container A of bicarbonate only (c1 = 80 g/l):
    // V x dAlk x c1 x 100 / purity / (c1 / 84.0069 x 1000 x 2.809) = 100 x 84.0069 / 2809 = 2.99063 g.
    constexpr double kGramsPerDkh = 100 * 84.0069 / 2809;
    struct Case { const char* what; double actual, target, maximum; int days; double after; };
    const Case cases[] = {
        {"7.30 -> 8.30 at 1.0: one day", 7.30, 8.30, 1.0, 1, 8.30},
        {"7.10 -> 8.10 at 1.0: one day", 7.10, 8.10, 1.0, 1, 8.10},
        {"7.0 -> 7.7 at 0.1: seven days, all placed", 7.0, 7.7, 0.1, 7, 7.70},
        {"7.0 -> 7.8 at 0.1: eight days, seven placed (7 x 0.1 = 0.7)", 7.0, 7.8, 0.1, 8, 7.70},
        // Each day's value is rounded to 2 decimals: 7.09375 -> 7.09, 7.18375 -> 7.18, ... 7.63.
        {"7.0 -> 7.75 at 0.1: 7.5 rounds up to eight", 7.0, 7.75, 0.1, 8, 7.63},
        {"7.30 -> 8.40 at 1.0: 1.1 takes a second day", 7.30, 8.40, 1.0, 2, 8.40},
    };
    for (const Case& c : cases) {
        TOneOffInput in = Tank();
        in.CBAlk = true, in.ActualAlkdKH = c.actual, in.TargetAlkdKH = c.target;
        in.MaxdKHPerDay = c.maximum;
        const TOneOffResult r = CalculateBalling1xAdaptation(in);
        EXPECT_EQ(r.nAlk, c.days) << c.what;
        // The portion is the full amount divided by the days needed, not by the days that fit into
        // the week. With eight days each portion is an eighth, and the eighth one is not placed.
        EXPECT_NEAR(r.Dose[1][kOneOffNaHCO3], (c.target - c.actual) * kGramsPerDkh / c.days, 1e-9) << c.what;
        // The level is carried from day to day in its rounded form. For 7.0 -> 7.75 the seven
        // steps of 0.09375 end at 7.63, while the unrounded sum would be 7.65625.
        EXPECT_NEAR(r.AlkLevel[7], c.after, 1e-9) << c.what;
    }
    // The page's numbers: one day of 2.99063 g (shown "3.0 g"), 2.99063 / 80 x 1000 = 37.4 ml.
    TOneOffInput in = Tank();
    in.CBAlk = true, in.ActualAlkdKH = 7.30, in.TargetAlkdKH = 8.30;
    const TOneOffResult r = CalculateBalling1xAdaptation(in);
    EXPECT_EQ(r.GridDosage.cell(2, 2), Local("3.0 g"));
    EXPECT_EQ(r.GridDosage.cell(3, 2), QString());
    // The liquid grid has one leading column fewer than the dry grid: day 1 is column 1 here and
    // column 2 there.
    EXPECT_EQ(r.GridDosageLiq.cell(1, 2), Local("37.4 [ml]"));
    EXPECT_EQ(r.Attainment, QStringLiteral("Alkalinity: ok\n"));
    // Calcium and magnesium count their days the same way: 40 / 10 = 4, 30.00 / 10 = 3, 40 / 20 = 2.
    EXPECT_EQ(CalculateBalling1xAdaptation(Calcium(400, 440)).nCa, 4);
    // 440.3 - 410.3 need not be exactly 30 in binary. A plain ceil of a quotient slightly above 3
    // would add a fourth day.
    EXPECT_EQ(CalculateBalling1xAdaptation(Calcium(410.3, 440.3)).nCa, 3);
    TOneOffInput mg = Tank();
    mg.CBMg = true, mg.ActualMg = 1260;
    EXPECT_EQ(CalculateBalling1xAdaptation(mg).nMg, 2);
}

TEST_F(OneOffCorrection, DayCountsHoldEveryRiseAndLimit) {
    struct Case { const char* what; double rise, limit, lowest; int days; };
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // A limit below the lowest allowed value is replaced by that value, which also keeps 0 out of
    // the division. Comparisons with NaN are false, so NaN needs its own outcome: as a limit it
    // counts as the lowest, as a rise it gives no days. A real rise takes at least one day, even
    // against an endless limit.
    const Case cases[] = {
        {"3e9 at 1 a day: more days than an int holds", 3e9, 1, kMinMaxCaMgPerDay, std::numeric_limits<int>::max()},
        {"2e9 at 1 a day", 2e9, 1, kMinMaxCaMgPerDay, 2000000000},
        {"an endless rise", inf, 1, kMinMaxCaMgPerDay, std::numeric_limits<int>::max()},
        {"a rise that is no number", nan, 1, kMinMaxCaMgPerDay, 0},
        {"no rise", 0, 1, kMinMaxCaMgPerDay, 0},
        {"a fall", -5, 1, kMinMaxCaMgPerDay, 0},
        {"limit 0 counts as 1 mg/l: 30 days", 30, 0, kMinMaxCaMgPerDay, 30},
        {"limit -5 counts as 1 mg/l", 30, -5, kMinMaxCaMgPerDay, 30},
        {"limit 0.5 counts as 1 mg/l", 30, 0.5, kMinMaxCaMgPerDay, 30},
        {"limit NaN counts as 1 mg/l", 30, nan, kMinMaxCaMgPerDay, 30},
        {"limit 0 counts as 0.1 dKH: 1 / 0.1 = 10 days", 1, 0, kMinMaxdKHPerDay, 10},
        {"an endless limit: one day", 30, inf, kMinMaxCaMgPerDay, 1},
        {"a recipe's 60 mg/l a day is kept", 100, 60, kMinMaxCaMgPerDay, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(OneOffDays(c.rise, c.limit, c.lowest), c.days) << c.what;
}

TEST_F(OneOffCorrection, AnyActualMagnesiumOrLimitEndsWithAResultOrARefusal) {
    // Ca 380 -> 440, Alk 7 -> 8, Mg to 1300, all ticked. The Mg-first delay round((1200 - Mg) / 20)
    // of Mg -100000 is 5060 days; it ends within the dose table, where nothing of the other salts
    // falls into the week shown.
    struct Case { const char* what; double mg; int w; bool caShown; };
    // Mg -3000 would give 4200 / 20 = 210 days and is cut to kOneOffMaxDelay, while the 60 days of
    // Mg 0 are kept. Calcium needs 60 / 10 = 6 days, so with a delay of 5 its first two portions
    // still fall into the week.
    const Case cases[] = {
        {"Mg -100000", -100000, kOneOffMaxDelay, false},
        {"Mg -3000: w = 210", -3000, kOneOffMaxDelay, false},
        {"Mg 0: w = 60", 0, 60, false},
        {"Mg 1100: w = 5", 1100, 5, true},
        {"Mg 1e9: above its target, no delay", 1e9, 0, true},
        {"Mg -1e308: a deficit no salt weight holds, Mg not adjusted", -1e308, kOneOffMaxDelay, false},
        {"Mg not a number", std::numeric_limits<double>::quiet_NaN(), 0, true},
    };
    for (const Case& c : cases) {
        TOneOffInput in = Calcium(380, 440);
        in.CBAlk = true, in.ActualAlkdKH = 7, in.TargetAlkdKH = 8;
        in.CBMg = true, in.ActualMg = c.mg;
        const TOneOffResult r = CalculateBalling1xAdaptation(in);
        ASSERT_EQ(r.Outcome, TOneOffOutcome::Computed) << c.what;
        EXPECT_EQ(r.w, c.w) << c.what;
        EXPECT_EQ(!DaysOf(r, kOneOffCaCl2).empty(), c.caShown) << c.what;
        // Row 0 is included, so the totals have to be finite as well. An infinite or NaN amount
        // from the extreme deficits would otherwise travel from here into the grids.
        for (int d = 0; d <= kOneOffDays; ++d)
            for (int col = 1; col < kOneOffDoseColumns; ++col) EXPECT_TRUE(std::isfinite(r.Dose[d][col])) << c.what;
    }
    // A portion lands on the row of its delay plus its number, and at most seven portions are
    // placed. Raising the delay limit or shortening the table without the other would make the
    // last portion write past the end.
    EXPECT_EQ(kOneOffMaxDelay + kOneOffDays, kOneOffDoseRows - 1) << "the last portion lands on the table's last row";

    // Limits of 0 or less count as the lowest the editors accept: 1 mg/l Ca and Mg, 0.1 dKH.
    // Ca 380 -> 440: 60 days; Alk 7 -> 8: 10 days; each day one portion, nothing at once.
    for (double limit : {0.0, -5.0}) {
        TOneOffInput in = Calcium(380, 440);
        in.CBAlk = true, in.ActualAlkdKH = 7, in.TargetAlkdKH = 8;
        in.MaxCaPerDay = in.MaxdKHPerDay = in.MaxMgPerDay = limit;
        const TOneOffResult r = CalculateBalling1xAdaptation(in);
        ASSERT_EQ(r.Outcome, TOneOffOutcome::Computed) << limit;
        EXPECT_EQ(r.nCa, 60) << limit;
        EXPECT_EQ(r.nAlk, 10) << limit;
        // The fallback limit of 1 mg/l spreads 60 mg/l over 60 days, so a portion is a sixtieth of
        // the amount and the week raises the level from 380 to 387.
        EXPECT_NEAR(r.Dose[1][kOneOffCaCl2], r.gCaV / 60, 1e-12) << limit;
        EXPECT_EQ(DaysOf(r, kOneOffCaCl2).size(), 7u) << limit;
        EXPECT_DOUBLE_EQ(r.CaLevel[7], 387) << "7 of 60 portions of 60 mg/l";
    }
}

TEST_F(OneOffCorrection, TheSmallestVolumesArePouredFromTheContainersAsMixed) {
    // In the smallest-volume mode the containers are mixed at their highest concentration
    // (container C at 986 g/l, the mixing amounts say so), so the millilitres that hold the grams
    // follow that concentration. Ca 400 -> 440 in 100 l: 100 x 40 x 147.0139 / 40078 = 14.6728 g
    // of the dihydrate; 14.6728 / 986 x 1000 = 14.9 ml. Dividing by the recipe's 800 g/l instead
    // (ml := PF_Ca x g / SEMsSatCa x 1000) gives 18.3 ml, 986 / 800 = 1.23 times the calcium.
    TOneOffInput in = Calcium(400, 440);
    in.ConcentrationMode = 2;
    in.Editors.Containers.RealCa = 986;
    // Mg 1250 -> 1300 (MgCl2 only, 1700 g/l as mixed): 100 x 50 x 203.3020 / 24.305 / 1000 = 41.823 g;
    // 41.823 / 1700 x 1000 = 24.6 ml, where the recipe's 836 g/l would give 50.0 ml.
    in.CBMg = true, in.ActualMg = 1250;
    in.MgTargetPanelVisible = false; // no Mg-first delay
    in.Editors.Containers.MgRatio1 = 100, in.Editors.Containers.MgRatio2 = 0;
    in.Editors.Containers.RealMg1 = 1700, in.Editors.Containers.RealMg2 = 0;
    const TOneOffResult r = CalculateBalling1xAdaptation(in);
    EXPECT_EQ(r.GridDosageLiqTotal.cell(0, 1), Local("14.9 [ml]")) << "the recipe's concentration: 18.3 [ml]";
    EXPECT_EQ(r.GridDosageLiqTotal.cell(0, 3), Local("24.6 [ml]")) << "the recipe's concentration: 50.0 [ml]";
    in.ConcentrationMode = 0;
    // The containers are set back to the recipe's strength together with the mode. The same grams
    // now need 14.6728 / 800 x 1000 = 18.3 ml and 41.823 / 836 x 1000 = 50.0 ml.
    in.Editors.Containers.RealCa = 800, in.Editors.Containers.RealMg1 = 836;
    const TOneOffResult standard = CalculateBalling1xAdaptation(in);
    EXPECT_EQ(standard.GridDosageLiqTotal.cell(0, 1), Local("18.3 [ml]"));
    EXPECT_EQ(standard.GridDosageLiqTotal.cell(0, 3), Local("50.0 [ml]"));
}

TEST_F(OneOffCorrection, NothingToComputeLeavesTheResultsToThePage) {
    struct Case { const char* what; bool tank, ca, alk, mg; TOneOffOutcome outcome; int row; };
    // The causes are told apart by outcome and message row. With everything at target, the
    // magnesium tick decides between the message that there is nothing to raise and a normal
    // result with empty grids.
    const Case cases[] = {
        {"no tank", false, true, false, false, TOneOffOutcome::NoTank, 1041},
        {"nothing ticked", true, false, false, false, TOneOffOutcome::NothingTicked, 1791},
        {"all at target, Mg ticked", true, true, true, true, TOneOffOutcome::NothingToRaise, 177},
        {"Ca at target, Mg not ticked: empty grids", true, true, false, false, TOneOffOutcome::Computed, 0},
    };
    for (const Case& c : cases) {
        TOneOffInput in = Tank();
        in.TankAvailable = c.tank;
        in.CBCa = c.ca, in.CBAlk = c.alk, in.CBMg = c.mg;
        const TOneOffResult r = CalculateBalling1xAdaptation(in);
        EXPECT_EQ(r.Outcome, c.outcome) << c.what;
        EXPECT_EQ(r.MessageRow, c.row) << c.what;
        // Columns 2 to 8 are the seven days and rows 1 to 6 the dry salts. They have to read as
        // empty strings in the refused cases too, since the page may ask for any cell.
        for (int d = 2; d <= 8; ++d)
            for (int row = 1; row <= 6; ++row) EXPECT_EQ(r.GridDosage.cell(d, row), QString()) << c.what;
        EXPECT_EQ(r.Warnings, QString()) << c.what;
    }
}

TEST_F(OneOffCorrection, TheSummaryNamesWhatIsAdjusted) {
    TOneOffInput in = Calcium(400, 440);
    // The actual value is above the target. Dosing cannot lower it, so the summary says there is
    // no adjustment. An alkalinity that is not ticked gets a different sentence, as the next check
    // shows.
    in.CBAlk = true, in.ActualAlkdKH = 9, in.TargetAlkdKH = 8;
    EXPECT_EQ(CalculateBalling1xAdaptation(in).Summary,
              QStringLiteral("  No adjustment of Mg\n  Ca-adjustment: 400 -> 440 [mg/l]\n  No Alk-Adjustment\n"));
    in.CBAlk = false;
    // The US unit system changes the label to ppm but not the figures 400 and 440.
    in.UsUnits = true;
    EXPECT_EQ(CalculateBalling1xAdaptation(in).Summary,
              QStringLiteral("  No adjustment of Mg\n  Ca-adjustment: 400 -> 440 [ppm]\n  No more further Alk-Adjustment!\n"));
    // The tick and the deficit are still there, but without a concentration for the container the
    // rise is set to 0 and the summary treats calcium as not adjusted.
    in.Editors.MsCa = 0; // no calcium container: calcium is not corrected
    const TOneOffResult r = CalculateBalling1xAdaptation(in);
    EXPECT_EQ(r.dCa, 0);
    EXPECT_TRUE(r.Summary.contains(QStringLiteral("No adjustment of Ca")));
}

TEST_F(OneOffCorrection, StockSolutionsByConcentrationMode) {
    TOneOffInput in = Calcium(400, 440);
    const TOneOffResult standard = CalculateBalling1xAdaptation(in);
    // Grams divided by grams per litre gives litres, times 1000 gives millilitres: about 14.67 g
    // at 800 g/l are 18.3 ml.
    const double ml = standard.Dose[0][kOneOffCaCl2] / 800 * 1000;
    EXPECT_EQ(standard.GridDosageLiqTotal.cell(0, 1), FormatRealFixed(ml, DoseDecimals(ml)) + QStringLiteral(" [ml]"));
    EXPECT_TRUE(standard.GridDosageLiqTotal.isBold(0, 1));
    EXPECT_TRUE(standard.LiqGridsVisible);
    EXPECT_FALSE(standard.EqualDosagePanelVisible);

    // In this mode the liquid grids give way to a panel of their own. Their cells hold the marker
    // rather than amounts left from another mode.
    in.ConcentrationMode = 1;
    const TOneOffResult equal = CalculateBalling1xAdaptation(in);
    EXPECT_FALSE(equal.LiqGridsVisible);
    EXPECT_TRUE(equal.EqualDosagePanelVisible);
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(equal.GridDosageLiq.cell(1, row), QStringLiteral("#NA")) << row;

    // The smallest volumes: the containers are mixed twice as strong, so half the volume holds
    // the same grams.
    in.ConcentrationMode = 2;
    in.Editors.Containers.RealCa = 1600;
    const TOneOffResult smallest = CalculateBalling1xAdaptation(in);
    EXPECT_EQ(smallest.GridDosageLiqTotal.cell(0, 1), FormatRealFixed(ml / 2, DoseDecimals(ml / 2)) + QStringLiteral(" [ml]"));

    in.ConcentrationMode = 0;
    in.UsUnits = true;
    const double floz = MilliLiter2Fl_oz(ml);
    // The decimals are chosen from the converted figure. Taking them from the millilitres could
    // show a small number of ounces too coarsely.
    EXPECT_EQ(CalculateBalling1xAdaptation(in).GridDosageLiqTotal.cell(0, 1),
              FormatRealFixed(floz, DoseDecimals(floz)) + QStringLiteral(" [fl oz]"));
}

TEST_F(OneOffCorrection, AllFourSolutionsWithTheNaClFreeSalt) {
    TOneOffInput in = Calcium(400, 440);
    in.CBAlk = true, in.ActualAlkdKH = 7;
    in.CBMg = true, in.ActualMg = 1260;
    const TOneOffResult r = CalculateBalling1xAdaptation(in);
    // The four liquid rows are calcium, alkalinity, magnesium and the salt free of NaCl. The dry
    // grid needs six rows because alkalinity and magnesium can each consist of two salts.
    for (int row = 1; row <= 4; ++row) EXPECT_FALSE(r.GridDosageLiqTotal.cell(0, row).isEmpty()) << row;
    const TNaClEquivalents& n = r.NaCl;
    EXPECT_NEAR(n.NaClFromChloride, n.NaClFromCaCl2 + n.NaClFromMgCl2, 1e-12);
    // Sodium and chloride pair off one to one, so the scarcer of the two limits how much NaCl
    // forms. Chloride comes from the calcium and magnesium chlorides, which the line above adds
    // up.
    EXPECT_DOUBLE_EQ(n.NaClFormed, std::min(n.NaClFromChloride, n.NaClFromSodium));
    // The added salt makes up 30 % of the finished mixture and the formed NaCl 70 %: for 7 g of
    // NaCl, 7 x 0.3 / 0.7 = 3 g are added.
    EXPECT_NEAR(n.NaClFreeSaltAmount, n.NaClFormed * 0.3 / 0.7, 1e-12);
    // Spread like calcium.
    EXPECT_EQ(DaysOf(r, kOneOffNaClFree), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_NEAR(r.Dose[0][kOneOffNaClFree], n.NaClFreeSaltAmount, 1e-9);
    EXPECT_EQ(r.GridDosage.cell(0, 6), QStringLiteral("NaCl free salt"));
    EXPECT_EQ(r.GridDosageLiq.cell(0, 4), QStringLiteral("/"));
    in.Editors.NaClFreeSaltBox = false;
    EXPECT_EQ(CalculateBalling1xAdaptation(in).Dose[0][kOneOffNaClFree], 0);
}

TEST_F(OneOffCorrection, OneProductForCalciumAndAlkalinityLeavesTheAlkRowsEmpty) {
    TOneOffInput in = Calcium(400, 440);
    in.CBAlk = true, in.ActualAlkdKH = 7;
    // One product covers both substances here, so its dose appears only in the calcium row. A
    // second amount in the alkalinity rows would make the user dose twice, which is why labels,
    // days and totals all have to be empty.
    in.Recipe.Def_Ca_Alk_Mode = 2;
    in.Recipe.Prod_Txt_Ca = QStringLiteral("CaAlk product");
    in.Recipe.Prod_TxtShort_Ca = QStringLiteral("CaAlk");
    const TOneOffResult r = CalculateBalling1xAdaptation(in);
    EXPECT_EQ(r.GridDosage.cell(0, 1), QStringLiteral("CaAlk"));
    EXPECT_EQ(r.GridDosage.cell(1, 1), QString());
    for (int col = 0; col <= 8; ++col) {
        EXPECT_EQ(r.GridDosage.cell(col, 2), QString()) << col;
        EXPECT_EQ(r.GridDosage.cell(col, 3), QString()) << col;
    }
    EXPECT_EQ(r.GridDosageTotal.cell(0, 2), QString());
    for (int col = 0; col <= 7; ++col) EXPECT_EQ(r.GridDosageLiq.cell(col, 2), QString()) << col;
    EXPECT_EQ(r.GridDosageLiqTotal.cell(0, 2), QString());
    EXPECT_FALSE(r.GridDosageLiqTotal.cell(0, 1).isEmpty());
}

TEST_F(OneOffCorrection, CriticalValuesAfterDosing) {
    struct Case { const char* what; double actual, target; const char* line; bool critical; };
    // Only the outer bands count as critical and turn the text red: 490 and 320. 330 is reported
    // as low but stays black, matching the calcium bands, where 330 is still level -1.
    const Case cases[] = {
        {"490: explicitly high", 450, 490, "Calcium: explicitly to high -> 490 [mg/l]\n", true},
        {"450: ok", 420, 450, "Calcium: ok -> 450 [mg/l]\n", false},
        {"330: low", 300, 330, "Calcium: to low -> 330 [mg/l]\n", false},
        {"320: explicitly low", 300, 320, "Calcium: explicitly to low -> 320 [mg/l]\n", true},
    };
    for (const Case& c : cases) {
        TOneOffInput in = Calcium(c.actual, c.target);
        // With 50 mg/l a day each rise fits into one day, so the value judged is the target itself
        // and not a level reached halfway.
        in.MaxCaPerDay = 50;
        const TOneOffResult r = CalculateBalling1xAdaptation(in);
        EXPECT_EQ(r.Warnings, QString::fromUtf8(c.line)) << c.what;
        EXPECT_EQ(r.Bal1xCriticalValues, c.critical) << c.what;
        EXPECT_EQ(r.WarningsColour, c.critical ? TOneOffTextColour::Red : TOneOffTextColour::Black) << c.what;
    }
    // The balanced ratio shows the information form for a critical value even when every target
    // is met.
    TOneOffInput in = Calcium(450, 490);
    in.MaxCaPerDay = 50;
    in.CaAlkAdaptation = 1;
    EXPECT_TRUE(CalculateBalling1xAdaptation(in).ShowInfoForm);
    in.CBBallingIgnoreBalancedDosing = true;
    // The target is met and only the value is critical. Ignoring the balance removes the sole
    // reason for the form.
    EXPECT_FALSE(CalculateBalling1xAdaptation(in).ShowInfoForm);
}

TEST_F(OneOffCorrection, AlkalinityIsReportedInDkhOrElseInMeqPerLitre) {
    struct Case { int unit; const char* line; bool points; };
    // The text knows two units: 8 dKH / 2.809 = 2.85 is shown as 2.8 mEq/l for unit 1 and for unit
    // 2. Unit 2 sets no chart points, so the series stay empty there.
    const Case cases[] = {
        {0, "Alkalinity: ok -> 8.0 [°dH]\n", true},
        {1, "Alkalinity: ok -> 2.8 [mEq/l]\n", true},
        {2, "Alkalinity: ok -> 2.8 [mEq/l]\n", false},
    };
    for (const Case& c : cases) {
        TOneOffInput in = Tank();
        in.CBAlk = true, in.ActualAlkdKH = 7;
        in.AlkalinityUnit = c.unit;
        const TOneOffResult r = CalculateBalling1xAdaptation(in);
        EXPECT_EQ(r.Warnings, Local(c.line)) << c.unit;
        EXPECT_EQ(r.FourZonePointsSet, c.points) << c.unit;
        EXPECT_EQ(r.Series2.size(), c.points ? 6 : 0) << c.unit;
        // The condition keeps at(0) away from an empty series, where the index would be out of
        // range.
        if (c.points) {
            EXPECT_DOUBLE_EQ(r.Series3.at(0).x(), 440);
            EXPECT_DOUBLE_EQ(r.Series3.at(0).y(), c.unit == 0 ? 8 : dKH2Alkalinity(8));
        }
    }
}

TEST_F(OneOffCorrection, MagnesiumAfterDosingIsPlottedOnTheMagnesiumAxis) {
    TOneOffInput in = Tank();
    in.CBMg = true, in.ActualMg = 1260;
    const TOneOffResult r = CalculateBalling1xAdaptation(in);
    EXPECT_EQ(r.nMg, 2);
    EXPECT_DOUBLE_EQ(r.MgLevel[7], 1300);
    EXPECT_EQ(r.MgDosedPoint, QPointF(1300, 5));
    EXPECT_EQ(r.GridDosage.cell(0, 4), QStringLiteral("MgCl2 x 6 H2O"));
    EXPECT_EQ(r.GridDosage.cell(0, 5), QStringLiteral("MgSO4 x 7 H2O"));
    // The grams are the sum of both magnesium salts, so a change to the split must move weight
    // from one to the other without changing gMgV.
    EXPECT_NEAR(r.Dose[0][kOneOffMgCl2] + r.Dose[0][kOneOffMgSO4], r.gMgV, 1e-9);
    EXPECT_EQ(r.Attainment, QStringLiteral("Mg-Concentration: ok\n"));
}

TEST_F(OneOffCorrection, AmountsTakeTheirDecimalsBySize) {
    struct Case { double v; int decimals; const char* text; };
    // The decimals are chosen before rounding: 99.99 is still below 100, keeps one decimal and
    // reads "100.0", while 100 itself has none. Amounts below 0.2 get two decimals.
    const Case cases[] = {{99.99, 1, "100.0"}, {100, 0, "100"}, {0.19, 2, "0.19"}, {0.2, 1, "0.2"}, {12.34, 1, "12.3"}};
    for (const Case& c : cases) {
        EXPECT_EQ(DoseDecimals(c.v), c.decimals) << c.v;
        EXPECT_EQ(FormatRealFixed(c.v, DoseDecimals(c.v), '.'), QString::fromLatin1(c.text)) << c.v;
    }
    // In the grid: ounces in the US unit system.
    TOneOffInput in = Calcium(400, 440);
    in.UsUnits = true;
    const TOneOffResult r = CalculateBalling1xAdaptation(in);
    // The conversion comes before the choice of decimals, just as for the volumes.
    const double oz = Gram2Ounces(r.Dose[0][kOneOffCaCl2]);
    EXPECT_EQ(r.GridDosageTotal.cell(0, 1), FormatRealFixed(oz, DoseDecimals(oz)) + QStringLiteral(" oz"));
}

TEST_F(OneOffCorrection, TheIonicBalanceValuesOfTheCorrection) {
    TOneOffInput in = Calcium(400, 440);
    in.CBAlk = true, in.ActualAlkdKH = 7;
    // These are the figures the ionic balance display starts from. CaDosed and AlkDosed are rises,
    // 440 - 400 = 40 and 8 - 7 = 1, whereas the other fields are levels.
    const TIonicBalanceValues v = CalculateBalling1xAdaptation(in).IonicBalance;
    EXPECT_EQ(v.CaStart, 400);
    EXPECT_EQ(v.CaEnd, 440);
    EXPECT_EQ(v.CaTarget, 440);
    EXPECT_EQ(v.AlkStart, 7);
    EXPECT_EQ(v.AlkEnd, 8);
    EXPECT_EQ(v.AlkTarget, 8);
    EXPECT_EQ(v.MgStart, 1300);
    EXPECT_EQ(v.MgEnd, 1300);
    EXPECT_EQ(v.CaDosed, 40);
    EXPECT_EQ(v.AlkDosed, 1);
}

TEST_F(OneOffCorrection, RecipeWithoutDryDosageOrMagnesiumContainer) {
    TOneOffInput in = Calcium(400, 440);
    in.Recipe.AllowDryDosage = false;
    // A concentration of 0 in the recipe means it has no such container, and its row then loses
    // even its label. Dry dosage is a separate switch that hides the dry grids as a whole.
    in.Recipe.MG = 0;
    in.Recipe.Salt = 0;
    const TOneOffResult r = CalculateBalling1xAdaptation(in);
    EXPECT_FALSE(r.DryGridsVisible);
    EXPECT_EQ(r.GridDosage.cell(0, 4), QString());
    EXPECT_EQ(r.GridDosage.cell(0, 6), QString());
    EXPECT_EQ(r.GridDosageLiq.cell(0, 3), QString());
}

} // namespace
