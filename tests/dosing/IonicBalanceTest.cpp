// The ionic balance of a one-off correction: the values against natural seawater, the Ca:Alk
// balance of the deficit and of the dosage, the recommendation, the hint and the meter scale.
#include "dosing/IonicBalance.h"

#include "i18n/TextTable.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Checks the path from the start, target and end values of a correction to what the form displays:
// percentages of the optimum, the two Ca:Alk balances, the recommendation rows, the hint and the
// meter scale. Small functions are tested alone, and IonicBalanceDisplay is tested as the place
// where their results meet. The text table is filled once for the suite before the tests run, and
// the language is set before each test because the hint is compared as English text.
class IonicBalance : public ::testing::Test {
protected:
    static void SetUpTestSuite() { FillUiTextTable(); }
    void SetUp() override { SetCurrentLanguage(2); }
};

TEST_F(IonicBalance, PercentOfTheOptimumTurnsNegativeAboveIt) {
    struct Case { double (*f)(double); double v, percent; };
    // Above the optimum the ratio is turned over and made negative: 440 / 500 gives -88, and 8 /
    // 10 gives -80. The sign alone tells too much from too little, and zero yields 0 instead of a
    // division by zero.
    const Case cases[] = {
        {CalcPercent2Opt_Ca, 440, 100}, {CalcPercent2Opt_Ca, 500, -88}, {CalcPercent2Opt_Ca, 220, 50},
        {CalcPercent2Opt_Alk, 4, 50},   {CalcPercent2Opt_Alk, 10, -80}, {CalcPercent2Opt_Mg, 1300, 100},
        {CalcPercent2Opt_Mg, 1625, -80}, {CalcPercent2Opt_Ca, 0, 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.f(c.v), c.percent) << c.v;
}

TEST_F(IonicBalance, BalanceOfTwoRaises) {
    // The reference is 50 mg/l of calcium to 7 dKH, a quotient of 7.142857, which counts as 100.
    // So 40 mg/l against 1 dKH is 5.6 times that. If either rise is missing or negative, the
    // balance is 0.
    EXPECT_DOUBLE_EQ(CalcBalance_CaAlk(40, 1), 40 / 1 / 7.142857142857143 * 100);
    EXPECT_NEAR(CalcBalance_CaAlk(40, 1), 560, 1e-9);
    EXPECT_NEAR(CalcBalance_CaAlk(50, 7), 100, 1e-9);
    EXPECT_EQ(CalcBalance_CaAlk(0, 1), 0);
    EXPECT_EQ(CalcBalance_CaAlk(40, 0), 0);
    EXPECT_EQ(CalcBalance_CaAlk(40, -1), 0);
}

TEST_F(IonicBalance, TheFormsValuesBarsAndHint) {
    TIonicBalanceValues v;
    v.CaStart = 400, v.CaTarget = 440, v.CaEnd = 500, v.CaDosed = 40;
    v.AlkStart = 7, v.AlkTarget = 8, v.AlkEnd = 4, v.AlkDosed = 1;
    v.MgStart = 1300, v.MgEnd = 1300;
    const TIonicBalanceDisplay d = IonicBalanceDisplay(v, 0);
    EXPECT_NEAR(d.Values.CaAlk_BalanceTarget, 560, 1e-9);
    EXPECT_EQ(IonBalanceClassRow(d.Values.CaAlk_BalanceTarget), 1168);
    // The bar takes the size without the sign, since a bar cannot show -88; the sign stays in
    // CaMatchEnd.
    EXPECT_EQ(d.BarCaEnd, 88);
    EXPECT_DOUBLE_EQ(d.Values.CaMatchEnd, -88);
    EXPECT_EQ(d.BarAlkEnd, 50);
    EXPECT_EQ(d.BarMgStart, 100);
    EXPECT_EQ(d.BarCaStart, 91); // 400 / 440
    EXPECT_EQ(d.Hint, QStringLiteral("Consumption / deficit of the aquarium:\nCa much stronger than Alk\n\nDosage: \n"
                                     "Ca much stronger than Alk"));
    EXPECT_EQ(d.MeterConsumption, 560);
    EXPECT_EQ(d.Scale.Max, 600);
    // Deficit and dosage both have a balance of 560, so their difference is 0 and the mildest
    // recommendation applies, however lopsided the balance itself is.
    EXPECT_EQ(d.RecommendationRowA, 1160);
}

TEST_F(IonicBalance, RecommendationByTheDifference) {
    // Target balance 100 (50 mg/l against 7 dKH); the dosage by its Ca raise over 7 dKH.
    struct Case { double dosed; int mode; int k, rowA, rowB; };
    // The limits are a difference of 5 for row 1160 and 15 for row 1161. At 84 the difference is
    // 16, and the mode then selects the second row. 116 lies on the other side of 100 and also
    // gives 16, so the size of the difference counts.
    const Case cases[] = {
        {95, 0, 5, 1160, 0},   {94, 0, 6, 1161, 0},    {85, 0, 15, 1161, 0},
        {84, 0, 16, 1162, 1163}, {84, 1, 16, 1162, 1164}, {116, 2, 16, 1162, 1164},
    };
    for (const Case& c : cases) {
        TIonicBalanceValues v;
        v.CaStart = 400, v.CaTarget = 450, v.AlkStart = 7, v.AlkTarget = 14;
        v.CaDosed = c.dosed / 100 * 50, v.AlkDosed = 7;
        const TIonicBalanceDisplay d = IonicBalanceDisplay(v, c.mode);
        EXPECT_EQ(d.RecommendationK, c.k) << c.dosed;
        EXPECT_EQ(d.RecommendationRowA, c.rowA) << c.dosed;
        EXPECT_EQ(d.RecommendationRowB, c.rowB) << c.dosed;
    }
}

TEST_F(IonicBalance, AHugeDosageAgainstAnOrdinaryDeficitIsTheStrongestRecommendation) {
    // Target balance 100; the dosage's balance far beyond an int, and far below its negative.
    TIonicBalanceValues v;
    v.CaStart = 400, v.CaTarget = 450, v.AlkStart = 7, v.AlkTarget = 14;
    // The quotient is about 1e303, still finite as a double. Converting it to int unchecked would
    // be undefined behaviour, so the results are expected at the int limit.
    v.CaDosed = 1e300, v.AlkDosed = 1e-3;
    const TIonicBalanceDisplay d = IonicBalanceDisplay(v, 0);
    EXPECT_EQ(d.RecommendationK, std::numeric_limits<int>::max());
    EXPECT_EQ(d.RecommendationRowA, 1162);
    EXPECT_EQ(d.RecommendationRowB, 1163);
    EXPECT_EQ(d.MeterDosage, std::numeric_limits<int>::max());
    EXPECT_EQ(d.Scale.Max, 2147483600);
}

TEST_F(IonicBalance, ClassesOfABalance) {
    struct Case { double b; int row; };
    // The balance is rounded before it is classed: 0.4 counts as 0 and has no row, 39.4 counts as
    // 39 and stays in the lowest class. A negative balance shares the row of the values above 300.
    const Case cases[] = {{0, 0},      {0.4, 0},    {1, 1167},   {39, 1167},  {39.4, 1167}, {40, 1152}, {90, 1152},
                          {91, 1154}, {110, 1154}, {111, 1153}, {300, 1153}, {301, 1168},  {-5, 1168}};
    for (const Case& c : cases) EXPECT_EQ(IonBalanceClassRow(c.b), c.row) << c.b;
}

TEST_F(IonicBalance, MeterScale) {
    struct Case { double target, dosed; int max, step, small; };
    // The maximum is the larger balance rounded up to a multiple of 50, and 300 stays 300. The
    // steps fit a seventh of it rounded up to the next ten, with 20 as the least: 600 / 7 = 85.7
    // gives 90. The small step is half of that.
    const Case cases[] = {
        {120, 0, 150, 30, 15}, {300, 100, 300, 50, 25}, {0, 100, 100, 20, 10},
        {0, 0, 0, 20, 10},     {560, 100, 600, 90, 45}, {-30, 20, 50, 20, 10},
        // Balances beyond an int: the scale ends at the largest multiple of 50 an int holds.
        {1e300, 0, 2147483600, 306783380, 153391690}, {0, 2147483647.0, 2147483600, 306783380, 153391690},
    };
    for (const Case& c : cases) {
        const TMeterScale s = IonBalanceMeterScale(c.target, c.dosed);
        EXPECT_EQ(s.Max, c.max) << c.target;
        EXPECT_EQ(s.Step, c.step) << c.target;
        EXPECT_EQ(s.SmallStep, c.small) << c.target;
    }
}

TEST_F(IonicBalance, NothingCorrected) {
    TIonicBalanceValues v;
    v.CaStart = v.CaTarget = v.CaEnd = 440;
    v.AlkStart = v.AlkTarget = v.AlkEnd = 8;
    v.MgStart = v.MgEnd = 1300;
    // With no rise on either side both balances are 0, which leaves the hint empty and the scale
    // without length. The step of such a scale is still 20, as the scale test shows.
    const TIonicBalanceDisplay d = IonicBalanceDisplay(v, 0);
    EXPECT_EQ(d.Values.CaAlk_BalanceTarget, 0);
    EXPECT_EQ(d.Values.CaAlk_BalanceDosed, 0);
    EXPECT_EQ(d.Hint, QString());
    EXPECT_EQ(d.Scale.Max, 0);
    EXPECT_EQ(d.MeterConsumption, 0);
    EXPECT_EQ(d.MeterDosage, 0);
    EXPECT_EQ(d.RecommendationRowA, 1160);
}

} // namespace
