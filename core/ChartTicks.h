#pragma once
// Where a value axis of a chart has its ticks: at a round step (1, 2, 2.5 or 5 times a power of
// ten), so that the labels read 0, 0.05, 0.1 and not 0.24, 0.49.
#include <vector>

struct TAxisTicks {
    double from = 0, to = 1;     // the axis range
    double step = 0.2;           // between two ticks
    int decimals = 1;            // that the labels need to tell the ticks apart
    std::vector<double> values;  // the ticks in the range, ascending; a tick at zero is +0
};

// The ticks over [min, max] at the round step that gives at most `intervals` intervals. widen:
// the range grows to the ticks next outside it (a range fitted to the data); otherwise it stays
// and the ticks are those inside it. A range that is empty, reversed or no number is taken as
// [min - 1, max + 1] around its first end (or [0, 1]).
TAxisTicks RoundTicks(double min, double max, bool widen, int intervals = 5);
