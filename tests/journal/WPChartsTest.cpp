/*
 * Checks how a measurement log becomes chart data. FillWPCharts turns the records into a
 * TWPChartData, indexed by chart number, with value points, temperature points and the first and
 * last date. ApplyOptimumLines then adds or removes the target lines in that same object, so it
 * runs after the filling and draws between those two dates. WPChartTimeWindow and WPChartYAxis are
 * tested without a log, because they get dates, modes and targets as arguments.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "JournalTestSupport.h"
#include "core/Units.h"
#include "journal/WPCharts.h"
#include "journal/WPGrid.h"

namespace {

// A has a psu reading, B is deleted, and C has a density reading. The pair {12, 0} marks salinity
// as measured while its value 0 is not used: the reading sits in a Raw field and the salinity to
// display in SalinityPsu, which is set by hand here because no grid is painted to compute it.
AppState chartLog() {
    AppState s;
    TMeasurementRec a = Measurement("A", EncodeDateTime(2024, 1, 1, 8, 0), {{2, 5}, {6, 8}, {13, 25}, {14, 400}, {12, 0}});
    a.RawSalinity = 35;
    a.SalinityPsu = 35;
    TMeasurementRec b = Measurement("B", EncodeDateTime(2024, 3, 1, 8, 0), {{2, 7}, {8, 8.2}});
    b.LocallyDeleted = true;
    TMeasurementRec c = Measurement("C", EncodeDateTime(2024, 5, 1, 8, 0), {{2, 6}, {12, 0}, {13, 26}});
    c.SalinityToolState = 1;
    c.RawDensity = 1.0235;
    c.SalinityPsu = 35.2;
    for (const auto& r : {a, b, c}) s.LocalMeasurements.append(r);
    return s;
}

TEST(WPCharts, PointsAreTheUtcDateAndTheValueAsShown) {
    const AppState s = chartLog();
    TWPChartData d = FillWPCharts(s, {2, 2, 1});
    ASSERT_TRUE(d.any);
    EXPECT_DOUBLE_EQ(d.first, EncodeDateTime(2024, 1, 1, 8, 0));
    EXPECT_DOUBLE_EQ(d.last, EncodeDateTime(2024, 5, 1, 8, 0));
    ASSERT_EQ(d.charts[2].data.size(), 2u) << "the deleted record gives no point";
    EXPECT_EQ(d.charts[2].data[0], QPointF(EncodeDateTime(2024, 1, 1, 8, 0), 5));
    // Slot 8 was measured in the deleted record alone, so its chart stays empty.
    EXPECT_TRUE(d.charts[8].data.empty());
    EXPECT_NEAR(d.charts[6].data[0].y(), 2.8, 1e-12) << "alkalinity in meq/l as the grid shows it";
    EXPECT_EQ(d.charts[14].data.size(), 1u);
    // The display salinity in chart 12, the reading in the chart of its form.
    ASSERT_EQ(d.charts[12].data.size(), 2u);
    EXPECT_DOUBLE_EQ(d.charts[12].data[1].y(), 35.2);
    ASSERT_EQ(d.charts[15].data.size(), 1u);
    ASSERT_EQ(d.charts[16].data.size(), 1u);
    EXPECT_DOUBLE_EQ(d.charts[16].data[0].y(), 1.0235);
    // The temperature in °F on the four right axes.
    for (int c : {3, 4, 6, 12}) {
        // A and C both have a temperature, so charts 3 and 4 get two temperature points although
        // no record has a value in slot 3 or 4.
        ASSERT_EQ(d.charts[c].temperature.size(), 2u) << c;
        EXPECT_DOUBLE_EQ(d.charts[c].temperature[0].y(), Celsius2Fahrenheit(25));
    }
    EXPECT_TRUE(d.charts[2].temperature.empty());
}

// A salinity whose computation from its reading failed (the equations' marker, 0 or below) is
// left out of the salinity chart, as the grid shows no salinity for it; the reading itself is
// plotted in the chart of its form.
TEST(WPCharts, AFailedSalinityIsNoPoint) {
    AppState s;
    const double failed[] = {-99999, -3, 0};
    int k = 0;
    for (const double psu : failed) {
        TMeasurementRec r = Measurement(QString::number(k), EncodeDateTime(2024, 1, 1 + k++, 8, 0), {{12, 0}, {13, 25}});
        r.SalinityToolState = 1;
        r.RawDensity = 0.99;
        r.SalinityPsu = psu;
        s.LocalMeasurements.append(r);
    }
    TMeasurementRec read = Measurement("psu", EncodeDateTime(2024, 2, 1, 8, 0), {{12, 0}});
    read.RawSalinity = 34.5;
    read.SalinityPsu = 34.5;
    s.LocalMeasurements.append(read);
    const TWPChartData d = FillWPCharts(s, {});
    // All four records have salinity marked as measured, so the value of SalinityPsu decides: 34.5
    // is plotted, the other three are dropped.
    ASSERT_EQ(d.charts[12].data.size(), 1u);
    EXPECT_DOUBLE_EQ(d.charts[12].data[0].y(), 34.5);
    EXPECT_EQ(d.charts[16].data.size(), 3u) << "the density readings";
}

// Stored alkalinities at the edge of what a real holds, shown in meq/l and ppm: the shown value is
// a number wherever the unit can hold it, and no point is infinite.
TEST(WPCharts, AlkalinitiesAtTheEdgeOfARealStayNumbers) {
    AppState s;
    const double stored[] = {1e308, -1e308, 8.0};
    int k = 0;
    for (const double v : stored)
        s.LocalMeasurements.append(Measurement(QString::number(k), EncodeDateTime(2024, 1, 1 + k++, 8, 0), {{6, v}}));
    // Units 1, 2 and 3 are dKH, meq/l and ppm. In ppm 1e308 would become 1.785e309, beyond the
    // largest double of about 1.8e308, so both edges drop out and 8.0 is the one point left.
    for (const int unit : {1, 2, 3}) {
        SCOPED_TRACE(unit);
        const TWPChartData d = FillWPCharts(s, {1, unit, 1});
        for (const QPointF& p : d.charts[6].data) EXPECT_TRUE(std::isfinite(p.y())) << p.y();
        // meq/l holds the whole range; ppm (17.85 times dKH) cannot hold the two edges.
        EXPECT_EQ(d.charts[6].data.size(), unit == 3 ? 1u : 3u);
        EXPECT_TRUE(std::isfinite(WPDisplayValue(6, 1e308, {1, unit, 1})) || unit == 3);
    }
    // The tolerance looks huge but lies more than twelve powers of ten below the result, which is
    // itself above 1e307.
    EXPECT_NEAR(WPDisplayValue(6, 1e308, {1, 2, 1}), dKH2Alkalinity(1e308), 1e295);
    EXPECT_DOUBLE_EQ(WPDisplayValue(6, 8.0, {1, 2, 1}), 2.8);
}

TEST(WPCharts, OptimumLinesAndNoneForPotassium) {
    const AppState s = chartLog();
    TWPChartData d = FillWPCharts(s, {});
    // The lines get their units from these arguments: 3 gives alkalinity in ppm, 1 gives density
    // for chart 12.
    ApplyOptimumLines(d, true, 3, 1);
    ASSERT_EQ(d.charts[2].optimum.size(), 2u);
    EXPECT_EQ(d.charts[2].optimum[0], QPointF(d.first, 5));
    EXPECT_EQ(d.charts[2].optimum[1], QPointF(d.last, 5));
    EXPECT_DOUBLE_EQ(d.charts[6].optimum[0].y(), dKH2AlkPPM(8));
    EXPECT_DOUBLE_EQ(d.charts[12].optimum[0].y(), 1.0232) << "density is the input format";
    EXPECT_DOUBLE_EQ(d.charts[17].optimum[0].y(), 1.0262);
    // Record A has a value in slot 14, so the line is missing by rule and not for lack of data.
    EXPECT_TRUE(d.charts[14].optimum.empty());
    // Passing false clears the lines set by the call above; the same data object is used again to
    // show that.
    ApplyOptimumLines(d, false, 1, 0);
    for (const auto& c : d.charts) EXPECT_TRUE(c.optimum.empty());
}

TEST(WPCharts, TimeWindows) {
    const TDateTime first = EncodeDateTime(2024, 1, 1, 8, 0), last = EncodeDateTime(2024, 5, 1, 8, 0);
    const struct { int item; double from, to; const char* format; } cases[] = {
        {0, first - 1, last + 1, "MM.yyyy"}, {1, last - 31, last + 1, "dd.MM"}, {2, last - 92, last + 1, "dd.MM"},
        {3, last - 184, last + 1, "MM.yyyy"}, {7, last - 100, last + 1, "MM.yyyy"},
    };
    // The records span 121 days. Item 0 adds a day on both sides of them, while the others count
    // back from the last record and are not cut at the first one: 184 days back from 1 May 2024 is
    // 30 October 2023.
    for (const auto& c : cases) {
        const TWPTimeWindow w = WPChartTimeWindow(first, last, c.item);
        EXPECT_DOUBLE_EQ(w.from, c.from) << c.item;
        EXPECT_DOUBLE_EQ(w.to, c.to) << c.item;
        EXPECT_EQ(w.labelFormat, c.format) << c.item;
    }
    // 93 days of span still show days, 94 months.
    EXPECT_EQ(WPChartTimeWindow(last - 92, last, 0).labelFormat, "MM.yyyy");
    // The limit applies to the window with its two days of margin: 91 days between the records
    // make 93, and 92 make 94.
    EXPECT_EQ(WPChartTimeWindow(last - 91, last, 0).labelFormat, "dd.MM");
}

TEST(WPCharts, LeftAxesByMode) {
    TWPChartTargets t;
    t.pH = {7.8, 8.5};
    t.Si = {0, 0.1};
    t.Dens = {1.0215, 1.024};
    t.Meq = {2.1, 3.6};
    t.K = {300, 480};
    const struct { int chart, mode, alk, format; bool automatic; double lo, hi; } cases[] = {
        {8, 0, 1, 0, false, 7, 8.5},          {9, 0, 1, 0, false, -0.01, 1},       {10, 0, 1, 0, false, -0.01, 1},
        {6, 0, 2, 0, false, 2.3, 3.6},        {6, 0, 3, 0, false, 116, 198},       {12, 0, 1, 2, false, 49, 57},
        {8, 2, 1, 0, false, 7.7, 8.6},        {9, 2, 1, 0, false, -0.01, 0.2},     {6, 2, 2, 0, false, 1.8, 3.9},
        {12, 2, 1, 1, false, 1.021, 1.0245},  {16, 2, 1, 0, false, 1.021, 1.0245}, {14, 2, 1, 0, false, 299.5, 480.5},
        {4, 1, 1, 0, true, 0, 0},
    };
    // Mode 0 gives fixed ranges, mode 1 leaves the scaling automatic, and mode 2 widens the target
    // range by a margin that depends on the chart. For pH, 7.8 to 8.5 becomes 7.7 to 8.6; for
    // density, 1.0215 to 1.024 becomes 1.021 to 1.0245.
    for (const auto& c : cases) {
        const TWPAxisRange r = WPChartYAxis(c.chart, c.mode, c.alk, c.format, t);
        EXPECT_EQ(r.automatic, c.automatic) << "chart " << c.chart << " mode " << c.mode;
        if (c.automatic) continue;
        EXPECT_NEAR(r.min, c.lo, 1e-12) << "chart " << c.chart << " mode " << c.mode;
        EXPECT_NEAR(r.max, c.hi, 1e-12) << "chart " << c.chart << " mode " << c.mode;
    }
}

} // namespace
