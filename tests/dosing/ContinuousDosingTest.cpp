// Continuous dosing: the daily calculation of the containers, the consumption by its three
// methods with the coupling of calcium and alkalinity, the consumption note and the salinity
// compensation table.
#include "dosing/Consumption.h"
#include "dosing/LiquidDosing.h"
#include "dosing/SalinityCompensation.h"

#include "core/DateTime.h"
#include "core/Units.h"
#include "i18n/TextTable.h"
#include "tables/CamRecipes.h"

#include <gtest/gtest.h>

namespace {

// Runs continuous dosing from measured values to finished texts. Two measurements, an estimate or
// a coupled element give a daily consumption, the daily calculation turns such deficits into
// container volumes and reach, and the sodium chloride formed on the way feeds the salinity
// compensation table. Alkalinity is calculated in dKH throughout and converted only at the input
// and in the texts. The unit arguments are plain numbers: for alkalinity 1 is dKH, 2 is meq/l and
// 3 is ppm, while a unit system of 2 stands for ounces and gallons.
constexpr double kRatio = kStandardCaAlkBalanceRatio;

// Container C of 500 g/l calcium chloride dihydrate, A of 80 g/l bicarbonate, M of 0.
TBalLiqInput calciumTank(double caPerDay) {
    // The fields not set here matter too: the expected reach and texts rely on defaults of 2000 ml
    // containers, millilitres and no container F.
    TBalLiqInput in;
    in.TankVolume = 100;
    in.CaPerDay = caPerDay;
    in.Containers.RealCa = 500;
    in.Containers.WaterCaCl2 = 100;
    in.Containers.RealAlk1 = 80;
    return in;
}

TEST(ContinuousDosing, DailyVolumesReachAndTexts) {
    TBalLiqInput in = calciumTank(2);
    TBalLiqResult r = CalcBalLiq(in, '.');
    EXPECT_NEAR(r.Ml[kContC], 1.46728, 1e-4) << "100 x 2 x 147.0139 / 40078 x 1000 / 500";
    EXPECT_EQ(r.Text[kContC], "1.5");
    EXPECT_EQ(r.ContainerReachDays[kContC], 1363);
    // A daily volume of 0 must not be divided into the container size; the reach is reported as 0.
    EXPECT_EQ(r.ContainerReachDays[kContA], 0) << "nothing dosed, no reach";
    // Dashes mark a container that is not in use, which is different from one that doses 0.0
    // today.
    EXPECT_EQ(r.Text[kContF], "---") << "no container F";
    EXPECT_EQ(r.NaCl.NaClFreeSaltAmount, 0);
    EXPECT_EQ(r.CompensationFreeSalt, 0);

    in.DosingVolumeUnit = 2;
    // 1.46728 ml / 29.57 is about 0.0496 fl oz; with the single decimal used for millilitres it
    // would read 0.
    EXPECT_EQ(CalcBalLiq(in, ',').Text[kContC], "0,05") << "fluid ounces, 2 decimals, the user's separator";

    // Calcium and alkalinity together form sodium chloride; container F completes it.
    in = calciumTank(10);
    // Both deficits are needed: calcium brings the chloride and alkalinity the sodium, and with
    // either one missing no sodium chloride forms.
    in.AlkPerDay = 1.4;
    in.NaClFreeSaltBox = true;
    in.Containers.RealSalt = 25;
    r = CalcBalLiq(in, '.');
    EXPECT_GT(r.NaCl.NaClFormed, 0);
    EXPECT_NEAR(r.NaCl.NaClFreeSaltAmount, r.NaCl.NaClFormed * 0.3 / 0.7, 1e-12);
    // The compensation receives the same grams that were calculated for container F, so the table
    // and the dosing cannot drift apart.
    EXPECT_EQ(r.CompensationNaCl, r.NaCl.NaClFormed);
    EXPECT_EQ(r.CompensationFreeSalt, r.NaCl.NaClFreeSaltAmount);
    EXPECT_NEAR(r.Ml[kContF], r.NaCl.NaClFreeSaltAmount / 25 * 1000, 1e-9);
    EXPECT_NE(r.Text[kContF], "---");
    // The cast cuts off the last, incomplete day.
    EXPECT_EQ(r.ContainerReachDays[kContF], static_cast<long long>(2000 / r.Ml[kContF]));
}

TEST(ContinuousDosing, RaiseVolumesFollowTheAlkalinityUnit) {
    TBalLiqInput in = calciumTank(0);
    const TBalLiqResult dkh = CalcBalLiq(in, '.');
    // The raise volumes are for a fixed step and do not depend on the daily deficit, which is 0 in
    // this input.
    EXPECT_NEAR(dkh.RaiseVolumeCa, 5 * CalcBalLiq(calciumTank(2), '.').Ml[kContC], 1e-9) << "10 mg/l is five times 2 mg/l";
    EXPECT_GT(dkh.RaiseVolumeAlk, 0);
    EXPECT_EQ(dkh.RaiseVolumeMg, 0) << "no container M";
    in.AlkalinityInput = 1;
    // 1 meq/l is 2.809 dKH, so the same container needs 2.809 times the volume.
    EXPECT_NEAR(CalcBalLiq(in, '.').RaiseVolumeAlk, 2.809 * dkh.RaiseVolumeAlk, 1e-9) << "1 meq/l";
    in.AlkalinityInput = 2;
    EXPECT_NEAR(CalcBalLiq(in, '.').RaiseVolumeAlk, dkh.RaiseVolumeAlk, 1e-12) << "ppm: the volume for 1 dKH";
}

TEST(ContinuousDosing, SeparateTraceFollowsItsContainer) {
    TBalLiqInput in = calciumTank(2);
    in.SepTraceMode = 2; // a percentage of container C's daily volume
    // Half of the 1.46728 ml from container C, about 0.734 ml. The trace volume can only be
    // calculated after the volume it follows.
    in.SepTraceAmountPercent = 50;
    TBalLiqResult r = CalcBalLiq(in, '.');
    EXPECT_NEAR(r.Ml[kContT], r.Ml[kContC] / 2, 1e-9);
    in.SepTraceMode = 3; // of container A, which doses nothing
    EXPECT_EQ(CalcBalLiq(in, '.').Ml[kContT], 0);
    // The percentage is still 50, so the 0 comes from the mode alone.
    in.SepTraceMode = 0;
    EXPECT_EQ(CalcBalLiq(in, '.').Ml[kContT], 0);
}

TEST(ContinuousDosing, CompensationSalinity) {
    // Both ends of the range are excluded: 25 and 45 fall back to 34.8, while 25.1 is taken as it
    // is. The fallback also covers 0, a salinity that was not entered.
    const std::pair<double, double> cases[] = {{35, 35}, {50, 34.8}, {25, 34.8}, {45, 34.8}, {25.1, 25.1}, {0, 34.8}};
    for (const auto& [psu, handed] : cases) EXPECT_EQ(CompensationSalinityFor(psu), handed) << psu;
}

TEST(ContinuousDosing, ConsumptionNote) {
    // The note carries the alkalinity in all three units side by side, and AlkalinityUnit picks
    // the one to print. Calcium and magnesium have one value each, whose label alone follows
    // UnitSystem.
    TConsumptionComment c{10, 1.4018, 0.5, 25.03, 2.26, 1, 1};
    EXPECT_EQ(ConsumptionCommentText(c, '.'),
              "Evaluated consumption for steadily balance: Ca:10.0 [mg/l]  Alk:1.40 [°dH]  Mg:2.3 [mg/l]");
    c.AlkalinityUnit = 2;
    c.UnitSystem = 2;
    EXPECT_EQ(ConsumptionCommentText(c, ','),
              "Evaluated consumption for steadily balance: Ca:10,0 [ppm]  Alk:0,50 [mEq/l]  Mg:2,3 [ppm]");
    // ppm gets one decimal where the other two units get two.
    c.AlkalinityUnit = 3;
    EXPECT_TRUE(ConsumptionCommentText(c, ',').contains("Alk:25,0 [ppm]"));
}

TEST(ContinuousDosing, SameNoteTodayComparesTheLocalDay) {
    // The tests run in Europe/Berlin: 23:45 UTC on 9 March is 00:45 on 10 March there.
    const TDateTime nowLocal = EncodeDateTime(2026, 3, 10, 8, 0);
    RecordList<TMeasurementRec, MaxMeasurements> list;
    TMeasurementRec m;
    m.comment = QStringLiteral("note");
    // Measurement times are stored in UTC while nowLocal is local time, so the stored time has to
    // be converted before the days are compared. Comparing the bare dates would put this record on
    // the 9th and miss it.
    m.date = EncodeDateTime(2026, 3, 9, 23, 45);
    list.append(m);
    EXPECT_TRUE(SameCommentToday(list, QStringLiteral("note"), nowLocal));
    EXPECT_FALSE(SameCommentToday(list, QStringLiteral("note "), nowLocal)) << "exactly this comment";
    // A TDateTime counts days, so adding 1 moves to the same time tomorrow.
    EXPECT_FALSE(SameCommentToday(list, QStringLiteral("note"), nowLocal + 1)) << "tomorrow";
    // The list counts from 1, so this is the one record appended above. Its UTC date is the 10th
    // like today's, yet its local day is already the next.
    list[1].date = EncodeDateTime(2026, 3, 10, 23, 30); // 00:30 on the 11th in Berlin
    EXPECT_FALSE(SameCommentToday(list, QStringLiteral("note"), nowLocal));
    list[1].date = EncodeDateTime(2026, 3, 10, 7, 0);
    // The date is back within today, so only the deletion mark can make the answer false.
    list[1].LocallyDeleted = true;
    EXPECT_FALSE(SameCommentToday(list, QStringLiteral("note"), nowLocal)) << "a deleted record is gone";
}

TEST(ContinuousDosing, LabelSentencesSayWhatTheirVolumeRaises) {
    // Every language has the card texts, and each sentence names its element and unit, so that a
    // sentence never stands beside the volume of another.
    struct Row { int row; const char* must; };
    // The fragments have to survive translation unchanged, brackets included. The degree sign is
    // outside ASCII, hence the explicit UTF-8 decoding below.
    const Row rows[] = {{2502, "Ca"}, {2503, "Mg"}, {2504, "[°dH]"}, {2505, "[mEq/l]"}, {2507, "[l]"}, {2508, "[gal]"}};
    for (int language = 1; language <= 7; ++language) {
        for (int row = 2500; row <= 2509; ++row) EXPECT_FALSE(UiText(row, language).trimmed().isEmpty()) << row << " " << language;
        for (const Row& r : rows) EXPECT_TRUE(UiText(r.row, language).contains(QString::fromUtf8(r.must))) << r.row << " " << language;
    }
    // The trailing space belongs to the text and has to be kept when it is edited.
    EXPECT_EQ(UiText(2500, 1), QStringLiteral("mit Osmosewasser auf "));
    EXPECT_EQ(UiText(2504, 2), QString::fromUtf8("ml will raise Alkal. by 1,0 [°dH]"));
}

TEST(Consumption, ByMeasurement) {
    struct Case { double start, end; int days; double drop, perDay; int bar; };
    // A rise counts as no consumption. A span of 0 or -3 days is treated as one day, which avoids
    // a division by zero and a negative rate. The bar position is the daily value times 100, so
    // 1.5 stands at 150.
    const Case cases[] = {{420, 400, 4, 20, 5, 500}, {400, 420, 4, 0, 0, 0}, {420, 400, 0, 20, 20, 2000},
                          {420, 400, -3, 20, 20, 2000}, {1300, 1297, 2, 3, 1.5, 150}};
    for (const Case& c : cases) {
        const TMeasuredConsumption m = ConsumptionByMeasurement(c.start, c.end, c.days);
        EXPECT_DOUBLE_EQ(m.Drop, c.drop) << c.start << " " << c.end << " " << c.days;
        EXPECT_DOUBLE_EQ(m.PerDay, c.perDay) << c.days;
        EXPECT_EQ(ConsumptionBarPosition(m.PerDay), c.bar);
    }
    // 0.125 x 100 = 12.5 goes to the even 12; rounding halves up would give 13.
    EXPECT_EQ(ConsumptionBarPosition(0.125), 12) << "halves to even";
    EXPECT_EQ(ConsumptionMirrorText(9.98699, ','), "9,98699");
}

TEST(Consumption, AlkalinityInItsUnit) {
    // 0.5 meq/l over 2 days is 1.4045 dKH, shown in meq/l again.
    TMeasuredConsumption m = AlkConsumptionByMeasurement(3.0, 2.5, 2, 2);
    EXPECT_NEAR(m.Drop, Alkalinity2dKH(0.5), 1e-12);
    EXPECT_NEAR(m.PerDay, Alkalinity2dKH(0.5) / 2, 1e-12);
    EXPECT_EQ(AlkDropText(m.Drop, 2, '.'), "0.50");
    EXPECT_EQ(AlkPerDayText(m.PerDay, 2, '.'), "0.25");
    m = AlkConsumptionByMeasurement(120, 107.1, 1, 3);
    // 120 - 107.1 = 12.9 ppm, converted as a difference and not as two separately rounded values.
    EXPECT_NEAR(m.PerDay, AlkPPM2dKH(12.9), 1e-12);
    EXPECT_EQ(AlkDropText(m.Drop, 3, ','), "12,9");
    EXPECT_EQ(AlkPerDayText(m.PerDay, 3, ','), "12,90");
    EXPECT_EQ(AlkConsumptionByMeasurement(6, 7, 1, 1).Drop, 0) << "a rise";
}

TEST(Consumption, OneElementFollowsTheOther) {
    // Builds a pair of fictitious measurements one day apart: the end is fixed at 6 dKH and the
    // start lies higher by 5 times the ratio, about 0.7009. Fed back into the measurement method,
    // they give that consumption again.
    const TAlkMeasurementInputs a = AlkInputsFollowingCa(5, kRatio);
    EXPECT_EQ(a.Days, 1);
    EXPECT_NEAR(a.StartDkh, 6.7009, 1e-4);
    EXPECT_EQ(a.EndDkh, 6.0);
    EXPECT_NEAR(a.StartMeq - a.EndMeq, dKH2Alkalinity(a.StartDkh - a.EndDkh), 1e-12) << "the three units agree";
    EXPECT_NEAR(a.StartPpm - a.EndPpm, dKH2AlkPPM(a.StartDkh - a.EndDkh), 1e-12);
    EXPECT_NEAR(AlkConsumptionByMeasurement(a.StartDkh, a.EndDkh, a.Days, 1).PerDay, 0.7009, 1e-4);
    // The same in the other direction with a fixed end of 360 mg/l: 1.4 divided by the ratio is
    // about 9.987.
    const TCaMeasurementInputs c = CaInputsFollowingAlk(1.4, kRatio);
    EXPECT_EQ(c.End, 360);
    EXPECT_NEAR(c.Start - c.End, 9.987, 1e-3);
}

TEST(Consumption, BalanceTestAndChoices) {
    // e := Ca x 0.14017666 (the stoichiometric dKH of the calcium) lies within 0.98 x Alk ..
    // 1.02 x Alk: the recipe's own ratio plays no part (recipe 8 balances with 0.144557, whose
    // e = 10.98 x 0.144557 = 1.58724 would lie above 1.02 x 1.5376 = 1.56835).
    struct Balance { const char* what; double ca, alk; bool balanced; };
    // The rows come in pairs that differ by 0.0001 in alkalinity on either side of a bound, so a
    // slightly different ratio or tolerance flips at least one of them.
    const Balance balances[] = {
        {"10 x 0.14017666 = 1.40177 within 1.372 .. 1.428", 10, 1.40, true},
        {"1.40177 below 0.98 x 1.5 = 1.47", 10, 1.5, false},
        {"recipe 8's case: 10.98 x 0.14017666 = 1.53914 within 1.50685 .. 1.56835", 10.98, 1.5376, true},
        {"just inside the upper bound: 1.53914 <= 1.02 x 1.5090 = 1.53918", 10.98, 1.5090, true},
        {"just outside it: 1.53914 > 1.02 x 1.5089 = 1.53908", 10.98, 1.5089, false},
        {"just inside the lower bound: 1.53914 >= 0.98 x 1.5705 = 1.53909", 10.98, 1.5705, true},
        {"just outside it: 1.53914 < 0.98 x 1.5706 = 1.53919", 10.98, 1.5706, false},
    };
    for (const Balance& b : balances) EXPECT_EQ(ConsumptionBalanced(b.ca, b.alk), b.balanced) << b.what;

    // Following one element gives the other in the stoichiometric ratio: Ca := Alk / 0.14017666,
    // Alk := Ca x 0.14017666 (recipe 8's own ratio would give Ca 6.907 and Alk 1.5874).
    struct Case { const char* what; TBalanceChoice choice; TDailyConsumption dosed; double ca, alk; };
    const Case cases[] = {
        {"ignore", TBalanceChoice::IgnoreLimitation, {10, 1.5, 3}, 10, 1.5},
        {"follow Alk: 0.99849 / 0.14017666 = 7.12308", TBalanceChoice::FollowAlk, {10, 0.99849, 3}, 7.12308, 0.99849},
        {"follow Ca: 10.981 x 0.14017666 = 1.53928", TBalanceChoice::FollowCa, {10.981, 1.5874, 3}, 10.981, 1.53928},
    };
    for (const Case& c : cases) {
        // The element being followed keeps its dosed value and only the other is recalculated.
        // Ignoring the limitation returns both as they were.
        const TDailyConsumption r = BalanceChoiceConsumption(c.choice, c.dosed);
        // The tolerance matches the five decimals to which the expected figures are written.
        EXPECT_NEAR(r.Ca, c.ca, 5e-6) << c.what;
        EXPECT_NEAR(r.Alk, c.alk, 5e-6) << c.what;
        EXPECT_EQ(r.Mg, 3) << "magnesium as dosed";
    }
}

TEST(Consumption, DosageTexts) {
    EXPECT_EQ(DosageCaMgText(9.987, 1, '.'), "9.99 [mg/l]");
    EXPECT_EQ(DosageCaMgText(9.987, 2, ','), "9,99 [ppm]") << "the row read with the dosing unit";
    EXPECT_EQ(DosageAlkText(1.4, 1, '.'), "1.40 [°dH]");
    // The value passed is in dKH whatever the unit: 2.809 dKH read as 1.00 meq/l.
    EXPECT_EQ(DosageAlkText(2.809, 2, '.'), "1.00 [mEq/l]");
    EXPECT_EQ(DosageAlkText(2, 3, '.'), "35.7 [ppm]");
}

TEST(Consumption, Estimate) {
    struct Case { int item; double alk, mg; };
    // The table gives alkalinity and magnesium; calcium is not listed because it is derived from
    // the alkalinity through the ratio, 1.8 / 0.14018 = 12.84 for the last item.
    const Case cases[] = {{0, 0.3, 0.2}, {1, 0.8, 0.4}, {2, 1.2, 0.8}, {3, 1.8, 1.0}};
    for (const Case& c : cases) {
        const TDailyConsumption e = ConsumptionEstimateFor(c.item, {});
        EXPECT_EQ(e.Alk, c.alk);
        EXPECT_EQ(e.Mg, c.mg);
        EXPECT_NEAR(e.Ca, c.alk / kRatio, 1e-12);
    }
    EXPECT_NEAR(ConsumptionEstimateFor(3, {}).Ca, 12.84, 0.005);
    const TDailyConsumption previous{1, 2, 3};
    // An item outside 0 to 3 is no estimate, so the previous consumption stays in place instead of
    // being reset.
    EXPECT_EQ(ConsumptionEstimateFor(4, previous), previous);
    EXPECT_EQ(ConsumptionEstimateFor(-1, previous), previous);
    const TDailyConsumption e = ConsumptionEstimateFor(3, {});
    // 1.8 dKH are 32.13 ppm. The decimals depend on the alkalinity unit, two for ppm and three for
    // dKH and meq/l.
    EXPECT_EQ(ConsumptionEstimateText(e, 3, 1, '.'),
              "Ca:12.84 [mg/l] per day     Alk:32.13 [ppm] per day     Mg:1.00 [mg/l] per day");
    EXPECT_TRUE(ConsumptionEstimateText(e, 1, 2, ',').startsWith("Ca:12,84 [ppm] per day     Alk:1,800 [°dH]"));
    EXPECT_TRUE(ConsumptionEstimateText(e, 2, 1, '.').contains("Alk:0.641 [mEq/l]"));
}

TEST(SalinityCompensation, ContinuousTable) {
    TCompensationInput in{0.8, 0.3, kCompensationDaysContinuous, 100, 35, 1.1, 1};
    const TCompensationTable t = SalinityCompensationTable(in, '.');
    ASSERT_EQ(t.Rows.size(), 100u);
    // Each day adds 1.1 g to 100 l, a rise of 0.011 psu. Day 27 reaches 0.297 and day 28 would
    // reach 0.308, beyond the limit.
    EXPECT_EQ(t.SelectedRow, 27) << "0.297 psu is the last rise within 0.3";
    // SelectedRow counts the days from 1 while the rows are indexed from 0, so day 27 is row 26.
    const QStringList& day27 = t.Rows[26];
    // The columns build on each other: 27 x 0.8 and 27 x 0.3 add up to 29.7 g, 29.7 / 35 = 0.85 l
    // of water at that salinity, and 29.7 / 1.1 = 27.0 g.
    EXPECT_EQ(day27, QStringList({"27 days", "21.6 [g]", "8.1 [g]", "29.7 [g]", "0.30 [psu]", "0.85 [l]", "27.0 [g]"}));
    EXPECT_EQ(t.Rows[0][0], "1 day");
    EXPECT_EQ(t.Rows[0][4], "0.01 [psu]");

    in.UnitSystem = 2;
    const TCompensationTable us = SalinityCompensationTable(in, ',');
    // 21.6 g / 28.35 is 0.76 oz.
    EXPECT_EQ(us.Rows[26][1], "0,76 [oz]");
    EXPECT_EQ(us.Rows[26][5], "0,22 [gal]");
}

TEST(SalinityCompensation, OneRowAndMissingDivisors) {
    // Volume, salinity and the last divisor are all 0. The grams need none of them and are still
    // shown, while the three columns that divide show dashes.
    TCompensationInput in{2, 1, kCompensationDaysOneOff, 0, 0, 0, 1};
    const TCompensationTable t = SalinityCompensationTable(in, '.');
    ASSERT_EQ(t.Rows.size(), 1u);
    EXPECT_EQ(t.Rows[0], QStringList({"Total", "2.0 [g]", "1.0 [g]", "3.0 [g]", "---", "---", "---"}));
    EXPECT_EQ(t.SelectedRow, 0);
    // No days give an empty table, so callers must not read a first row without checking.
    in.Days = 0;
    EXPECT_TRUE(SalinityCompensationTable(in, '.').Rows.empty());
    // Nothing dosed: every rise is 0, the last row ends selected.
    const TCompensationTable zeros = SalinityCompensationTable({0, 0, 100, 100, 35, 1.2, 1}, '.');
    // No rise ever passes the limit, so the selection runs on to the last day.
    EXPECT_EQ(zeros.SelectedRow, 100);
}

TEST(SalinityCompensation, ColumnsByTheChoice) {
    // The choice moves the 44 between the last two columns, and the width of 0 collapses the
    // other. The first five widths are the same in both cases.
    EXPECT_EQ(CompensationColumnPercents(0), (std::vector<int>{12, 8, 12, 10, 15, 44, 0}));
    EXPECT_EQ(CompensationColumnPercents(1), (std::vector<int>{12, 8, 12, 10, 15, 0, 44}));
}

} // namespace
