/*
 * Prepares the chart window's data without drawing anything. FillWPCharts walks the measurements
 * once, building the series and noting the first and last dates; ApplyOptimumLines needs those
 * dates and so must run after it. WPChartTimeWindow and WPChartYAxis work out the axes from plain
 * arguments, the latter with the ranges that ChartTargetsOf reads from the targets. Series are
 * indexed by chart number, so index 0 stays unused.
 */
#include "journal/WPCharts.h"

#include <algorithm>
#include <cmath>

#include "core/AppState.h"
#include "core/TargetValues.h"
#include "journal/WPGrid.h"

namespace {
// The chart of each salinity reading's form by the record's tool state.
int readingChart(int toolState) {
    // Relative density is tool state 2 but input format 3, and conductivity is 3 but 2, so this
    // mapping and formChart are not interchangeable.
    switch (toolState) {
    case 1: return 16;
    case 2: return 17;
    case 3: return 18;
    default: return 15;
    }
}
double readingOf(const TMeasurementRec& r) {
    switch (r.SalinityToolState) {
    case 1: return r.RawDensity;
    case 2: return r.RawRelDensity;
    case 3: return r.RawConductivity;
    default: return r.RawSalinity;
    }
}
// The salinity chart's form by the salinity input format (0 psu, 1 density, 2 conductivity,
// 3 relative density), as the chart of that form.
int formChart(int inputFormat) {
    switch (inputFormat) {
    case 1: return 16;
    case 2: return 18;
    case 3: return 17;
    default: return 15;
    }
}
} // namespace

TWPChartData FillWPCharts(const AppState& state, const TUnitChoice& units) {
    TWPChartData d;
    const auto& list = state.LocalMeasurements;
    for (auto& c : d.charts) c.data.reserve(static_cast<size_t>(list.count()));
    for (const TMeasurementRec& r : list) {
        if (r.LocallyDeleted) continue;
        // Taking the first and last dates in passing relies on the list being sorted by ascending
        // date. Records with nothing to plot still widen the span.
        if (!d.any) d.first = r.date;
        d.any = true;
        d.last = r.date;
        const double x = r.date;
        // A value that is no number (a stored value beyond what the display unit can hold) is left out.
        const auto plot = [&](int chart, double y) {
            if (std::isfinite(y)) d.charts[chart].data.emplace_back(x, y);
        };
        // Up to 11, slot and chart numbers are the same.
        for (int s = 1; s <= 11; ++s)
            if (r.Measured[s]) plot(s, WPDisplayValue(s, r.Values[s], units));
        if (r.Measured[14]) plot(14, r.Values[14]);
        if (r.Measured[12]) {
            if (const std::optional<double> psu = ShownSalinityPsu(r)) plot(12, *psu);
            // A raw field of 0 means no reading in that form, so only the form's own chart goes
            // without a point; chart 12 is decided separately.
            const double reading = readingOf(r);
            if (reading > 0) plot(readingChart(r.SalinityToolState), reading);
        }
        if (r.Measured[13]) {
            const QPointF t(x, WPDisplayValue(13, r.Values[13], units));
            // The temperature goes to all four charts even if the record did not measure their own
            // parameter.
            if (std::isfinite(t.y()))
                for (int c : {3, 4, 6, 12}) d.charts[c].temperature.push_back(t);
        }
    }
    return d;
}

void ApplyOptimumLines(TWPChartData& d, bool show, int alkalinityUnit, int salinityInputFormat) {
    // Clearing first makes repeated calls replace the lines, and hiding them needs nothing more.
    for (auto& c : d.charts) c.optimum.clear();
    if (!show || !d.any) return;
    const double alk = alkalinityUnit == 2 ? dKH2Alkalinity(8) : alkalinityUnit == 3 ? dKH2AlkPPM(8) : 8.0;
    // Indexed by input format, so conductivity (52.8) stands before relative density (1.0262). The
    // values must match those of charts 15 to 18 below.
    const double formOptimum[] = {34.8, 1.0232, 52.8, 1.0262};
    const int f = salinityInputFormat >= 0 && salinityInputFormat <= 3 ? salinityInputFormat : 0;
    const std::pair<int, double> lines[] = {
        {1, 0}, {2, 5}, {5, 0.01}, {7, 0}, {3, 1300}, {4, 440}, {6, alk}, {9, 0}, {10, 0}, {8, 8.1}, {11, 8.0},
        {12, formOptimum[f]}, {15, 34.8}, {16, 1.0232}, {17, 1.0262}, {18, 52.8},
    };
    for (const auto& [chart, value] : lines) d.charts[static_cast<size_t>(chart)].optimum = {{d.first, value}, {d.last, value}};
}

TWPTimeWindow WPChartTimeWindow(TDateTime first, TDateTime last, int item) {
    TWPTimeWindow w;
    // A day of margin keeps the last point off the edge; with all values shown there is one before
    // the first too, so a single record still gets a span of 2 days.
    w.to = last + 1;
    if (item == 0) {
        w.from = first - 1;
    } else {
        const int days = item == 1 ? 31 : item == 2 ? 92 : item == 3 ? 184 : 100;
        w.from = last - days;
    }
    const double span = w.to - w.from;
    // The three-month choice spans 92 + 1 = 93 days and so keeps day labels; six months spans 185
    // and gets month labels.
    const bool months = span >= 94;
    w.labelFormat = months ? QStringLiteral("MM.yyyy") : QStringLiteral("dd.MM");
    const double unit = months ? 31 : 1;
    // Whole units in the span, held to 1..4 intervals, plus one for the closing tick. 94 days / 31
    // gives 3 intervals and 4 ticks; 185 days gives 5, cut to 4, so 5 ticks. The small addend
    // stops a rounding error in the date subtraction from losing a whole unit.
    w.tickCount = static_cast<int>(std::clamp(std::floor(span / unit + 1e-9), 1.0, 4.0)) + 1;
    return w;
}

// Modes other than 1 and 2 give the usual scope, as does mode 2 for a chart without targets. In
// automatic mode the zero limits carry no meaning.
TWPAxisRange WPChartYAxis(int chart, int mode, int alkalinityUnit, int salinityInputFormat, const TWPChartTargets& t) {
    if (mode == 1) return {true, 0, 0};
    struct Scope {
        double lo, hi;          // usual scope
        const TWPRange* target; // own targets
        double below, above;    // their margins
    };
    const auto scope = [&](int c) -> Scope {
        switch (c) {
        case 1: return {-0.01, 0.2, &t.NO2, 0.01, 0.1};
        case 2: return {-0.01, 20, &t.NO3, 0.01, 1};
        case 3: return {1250, 1500, &t.Mg, 10, 10};
        case 4: return {250, 480, &t.Ca, 10, 10};
        case 5: return {-0.01, 0.2, &t.PO4, 0.01, 0.05};
        case 6:
            // Usual scope and targets both change with the unit, so the limits match the values
            // plotted in it; any other unit counts as dKH.
            if (alkalinityUnit == 2) return {2.3, 3.6, &t.Meq, 0.3, 0.3};
            if (alkalinityUnit == 3) return {116, 198, &t.AlkPPM, 10, 10};
            return {6.5, 11, &t.dKH, 1, 1};
        case 7: return {-0.01, 1, &t.NH4, 0.01, 0.1};
        case 8: return {7, 8.5, &t.pH, 0.1, 0.1};
        case 9:
        case 10: return {-0.01, 1, &t.Si, 0.01, 0.1};
        case 11: return {6, 10, &t.Sr, 0.5, 0.5};
        case 14: return {200, 450, &t.K, 0.5, 0.5};
        case 15: return {32, 38, &t.Sal, 0.2, 0.2};
        case 16: return {1.02, 1.03, &t.Dens, 0.0005, 0.0005};
        case 17: return {1.023, 1.033, &t.DensRel, 0.0005, 0.0005};
        case 18: return {49, 57, &t.Cond, 0.5, 0.5};
        default: return {0, 1, nullptr, 0, 0};
        }
    };
    // Chart 12 has no case of its own and borrows the scope of its form's chart: input format 2
    // leads to chart 18 and 49..57.
    const Scope s = scope(chart == 12 ? formChart(salinityInputFormat) : chart);
    // A pH target of 7.9..8.4 with margins of 0.1 gives an axis of 7.8..8.5.
    if (mode == 2 && s.target) return {false, s.target->min - s.below, s.target->max + s.above};
    return {false, s.lo, s.hi};
}

TWPChartTargets ChartTargetsOf(const TTargetValues& t) {
    using P = TTargetParam;
    // Limits are copied as they stand, without checking that the minimum lies below the maximum.
    // Each alkalinity unit and salinity form has its own pair, so nothing is converted here.
    const auto range = [&t](P lo, P hi) { return TWPRange{t.value(lo), t.value(hi)}; };
    TWPChartTargets r;
    r.NO2 = range(P::MinN2, P::MaxN2);
    r.NO3 = range(P::MinN3, P::MaxN3);
    r.Mg = range(P::MinMg, P::MaxMg);
    r.Ca = range(P::MinCa, P::MaxCa);
    r.PO4 = range(P::MinPhos, P::MaxPhos);
    r.dKH = range(P::MinKh, P::MaxKh);
    r.Meq = range(P::MinAlk, P::MaxAlk);
    r.AlkPPM = range(P::MinAlkPPM, P::MaxAlkPPM);
    r.NH4 = range(P::MinAmmo, P::MaxAmmo);
    r.pH = range(P::MinPh, P::MaxPh);
    r.Si = range(P::MinSi, P::MaxSi);
    r.Sr = range(P::MinStro, P::MaxStro);
    r.K = range(P::MinK, P::MaxK);
    r.Sal = range(P::MinSal, P::MaxSal);
    r.Dens = range(P::MinDens, P::MaxDens);
    r.DensRel = range(P::MinDensRel, P::MaxDensRel);
    r.Cond = range(P::MinCond, P::MaxCond);
    return r;
}
