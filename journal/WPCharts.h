#pragma once
// The data of the chart window: 17 charts (numbered 1..18 without 13) of the main parameters
// over time, their temperature and optimum lines, the time window of the bottom axes and the
// ranges of the left axes. Points are (measurement date in UTC as days since 1899-12-30, value
// as the grid shows it).
#include <QPointF>
#include <QString>
#include <array>
#include <vector>

#include "core/DateTime.h"
#include "core/Units.h"

struct AppState;

constexpr int WPChartCount = 18; // chart numbers 1..18; 13 does not exist

// The charts on the five pages, two by two in this order (top left, top right, bottom left,
// bottom right).
inline constexpr std::array<std::array<int, 4>, 5> kWPChartPages = {{
    {7, 1, 2, 5}, {6, 4, 3, 0}, {11, 14, 0, 0}, {8, 12, 9, 10}, {15, 16, 17, 18},
}};
// The charts that carry the temperature on a right axis.
inline bool WPChartHasTemperature(int chart) { return chart == 3 || chart == 4 || chart == 6 || chart == 12; }

struct TWPChartSeries {
    std::vector<QPointF> data;
    std::vector<QPointF> temperature;
    std::vector<QPointF> optimum; // two points, or none
};

struct TWPChartData {
    std::array<TWPChartSeries, WPChartCount + 1> charts;
    bool any = false;                 // at least one record that is not deleted
    TDateTime first = 0, last = 0;    // the dates of the first and the last of them
};

// The data and temperature series of every record not deleted: slots 1..11 in their charts
// (alkalinity as the grid shows it), potassium in chart 14, the display salinity in chart 12 and
// the reading of its form (above 0) in chart 15 (psu), 16 (density), 17 (relative density) or
// 18 (conductivity); the temperature (°F in the US system) in the four temperature series.
TWPChartData FillWPCharts(const AppState& state, const TUnitChoice& units);
// The optimum lines from the first to the last record's date (none for potassium), or none.
void ApplyOptimumLines(TWPChartData& data, bool show, int alkalinityUnit, int salinityInputFormat);

// The time window of the bottom axes for the item of the time choice: all values, the last
// month, three months, six months (another item: 100 days).
struct TWPTimeWindow {
    TDateTime from = 0, to = 0;
    QString labelFormat; // "MM.yyyy" from a span of 94 days, else "dd.MM"
    // Ticks from end to end, at most 5 and so many that two of them are at least a day apart
    // ("dd.MM") or a month of 31 days ("MM.yyyy"): no date or month is labelled twice.
    int tickCount = 5;
};
TWPTimeWindow WPChartTimeWindow(TDateTime first, TDateTime last, int item);

// The minima and maxima of the targets page that the "own targets" ranges use.
struct TWPRange {
    double min = 0, max = 0;
};
struct TWPChartTargets {
    TWPRange NO2, NO3, Mg, Ca, PO4, dKH, Meq, AlkPPM, NH4, pH, Si, Sr, K, Sal, Dens, DensRel, Cond;
};
class TTargetValues;
// The ranges of the targets sheet that the chart and the entry form's limits show.
TWPChartTargets ChartTargetsOf(const TTargetValues& targets);
struct TWPAxisRange {
    bool automatic = false;
    double min = 0, max = 0;
};
// The left axis of a chart by the y-axis mode (0 usual scope, 1 automatic, 2 own targets with
// their margins).
TWPAxisRange WPChartYAxis(int chart, int mode, int alkalinityUnit, int salinityInputFormat, const TWPChartTargets& targets);
