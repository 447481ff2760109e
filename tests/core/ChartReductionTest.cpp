#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <limits>

#include "core/ChartReduction.h"

// A point as "(x, y)" in a failure's message.
inline void PrintTo(const QPointF& p, std::ostream* os) { *os << '(' << p.x() << ", " << p.y() << ')'; }

namespace {

QList<QPointF> ys(double x0, std::initializer_list<double> values) {
    QList<QPointF> out;
    double x = x0;
    for (double y : values) out.append(QPointF(x++, y));
    return out;
}

// Each case worked by hand: the columns are (to - from) / columns wide, a point at x falls into
// column floor((x - from) / width), the one at `to` into the last.
TEST(ChartReduction, EachColumnKeepsItsFirstLowestHighestAndLastInXOrder) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct Case {
        const char* what;
        QList<QPointF> points;
        double from, to;
        int columns;
        QList<QPointF> drawn;
        int visible;
        qsizetype sliceBegin = 0, sliceEnd = -1; // -1: the whole series
    } cases[] = {
        {"one column of six: (1,3) and (4,2) lie between the first, the low, the high and the last",
         ys(0, {5, 3, 1, 8, 2, 4}), 0, 6, 1, {{0, 5}, {2, 1}, {3, 8}, {5, 4}}, 6},
        {"the high before the low stays before it",
         ys(0, {5, 9, 6, 7, 0, 4}), 0, 6, 1, {{0, 5}, {1, 9}, {4, 0}, {5, 4}}, 6},
        {"two columns of width 3: x 0..2 (first and high 5, low and last 1) and 3..5",
         ys(0, {5, 3, 1, 8, 2, 4}), 0, 6, 2, {{0, 5}, {2, 1}, {3, 8}, {4, 2}, {5, 4}}, 6},
        {"the first of equal lows and highs, and a first that is also the low counts once",
         ys(0, {1, 4, 1, 4, 2}), 0, 5, 1, {{0, 1}, {1, 4}, {4, 2}}, 5},
        {"the last point before and the first after the range, no others outside",
         ys(-2, {9, 8, 5, 3, 1, 6, 7}), 0, 2, 1, {{-1, 8}, {0, 5}, {2, 1}, {3, 6}}, 3, 1, 6},
        {"a point exactly at `to` falls into the last column", ys(0, {1, 2, 3}), 0, 2, 2, {{0, 1}, {1, 2}, {2, 3}}, 3},
        {"nothing in sight: the neighbours of the range still draw the line across it",
         {{0, 1}, {10, 2}}, 4, 6, 100, {{0, 1}, {10, 2}}, 0, 0, 2},
        {"a spike of one point in a column of many keeps its height",
         ys(0, {2, 2, 2, 2, 50, 2, 2, 2, 2, 2}), 0, 10, 1, {{0, 2}, {4, 50}, {9, 2}}, 10},
        {"points out of x order are all drawn", ys(0, {1, 2}) + ys(0, {3}), 0, 2, 1, ys(0, {1, 2}) + ys(0, {3}), 3},
        {"no columns: all", ys(0, {5, 3, 1, 8}), 0, 4, 0, ys(0, {5, 3, 1, 8}), 4},
        {"an empty range: all", ys(0, {5, 3, 1, 8}), 2, 2, 10, ys(0, {5, 3, 1, 8}), 4},
        {"a reversed range: all", ys(0, {5, 3, 1, 8}), 4, 0, 10, ys(0, {5, 3, 1, 8}), 4},
        {"a range that is no number: all", ys(0, {5, 3}), nan, 4, 10, ys(0, {5, 3}), 2},
        {"an infinite range: all", ys(0, {5, 3}), 0, std::numeric_limits<double>::infinity(), 10, ys(0, {5, 3}), 2},
        {"no points", {}, 0, 1, 10, {}, 0},
    };
    for (const Case& c : cases) {
        const TColumnReduction r = ReduceToColumns(c.points, c.from, c.to, c.columns);
        EXPECT_EQ(r.points, c.drawn) << c.what;
        EXPECT_EQ(r.visible, c.visible) << c.what;
        EXPECT_EQ(r.sliceBegin, c.sliceBegin) << c.what;
        EXPECT_EQ(r.sliceEnd, c.sliceEnd < 0 ? c.points.size() : c.sliceEnd) << c.what;
    }
}

// A year of 10,000 measurements in 400 columns: at most four points per column and the two
// neighbours; a zoom into one week of it draws every measurement of the week.
TEST(ChartReduction, AYearInFourHundredColumnsAndAWeekOfIt) {
    QList<QPointF> year;
    const double step = 365.0 / 10000; // days
    for (int i = 0; i < 10000; ++i) year.append(QPointF(i * step, std::sin(i * 0.7) + (i % 997 == 0 ? 30 : 0)));
    const TColumnReduction whole = ReduceToColumns(year, 0, 365, 400);
    EXPECT_EQ(whole.visible, 10000);
    EXPECT_LE(whole.points.size(), 4 * 400);
    // Every spike (i = 0, 997, 1994, ...) is drawn.
    for (int i = 0; i < 10000; i += 997) EXPECT_TRUE(whole.points.contains(year[i])) << i;

    // Days 100 to 107: the measurements i with 100 <= i * step <= 107 are 2740 ..= 2931.
    const TColumnReduction week = ReduceToColumns(year, 100, 107, 400);
    EXPECT_EQ(week.visible, 2931 - 2740 + 1);
    ASSERT_EQ(week.points.size(), week.visible + 2);
    EXPECT_EQ(week.points.first(), year[2739]);
    EXPECT_EQ(week.points[1], year[2740]);
    EXPECT_EQ(week.points.last(), year[2932]);
    EXPECT_EQ(week.sliceBegin, 2739);
    EXPECT_EQ(week.sliceEnd, 2933);
}

TEST(ChartReduction, MarkersAreShownWhereAPixelLiesBetweenThem) {
    // 100 markers of 4 pixels and a pixel each fill 500 pixels.
    const struct { int visible; double width, size; bool apart; } cases[] = {
        {100, 500, 4, true}, {101, 500, 4, false}, {0, 0, 4, true}, {1, 0, 4, true}, {2, 0, 4, false}, {10000, 900, 4, false},
    };
    for (const auto& c : cases) EXPECT_EQ(MarkersApart(c.visible, c.width, c.size), c.apart) << c.visible << " in " << c.width;
}

} // namespace
