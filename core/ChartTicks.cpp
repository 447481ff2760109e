#include "core/ChartTicks.h"

#include <algorithm>
#include <cmath>

namespace {
// The round step of about `raw`, not below it, and the decimals it needs.
void roundStep(double raw, double& step, int& decimals) {
    const int exponent = static_cast<int>(std::floor(std::log10(raw)));
    const double magnitude = std::pow(10.0, exponent);
    const double norm = raw / magnitude;
    // The mantissa and the decimals it adds beyond the power of ten (2.5 needs one more).
    double mantissa = 10;
    int extra = 0;
    if (norm <= 1 + 1e-9) mantissa = 1;
    else if (norm <= 2 + 1e-9) mantissa = 2;
    else if (norm <= 2.5 + 1e-9) mantissa = 2.5, extra = 1;
    else if (norm <= 5 + 1e-9) mantissa = 5;
    step = mantissa * magnitude;
    decimals = std::max(0, -(mantissa == 10 ? exponent + 1 : exponent) + extra);
}
} // namespace

TAxisTicks RoundTicks(double min, double max, bool widen, int intervals) {
    TAxisTicks t;
    if (!std::isfinite(min)) min = 0;
    if (!std::isfinite(max) || !(max > min)) {
        const double centre = min;
        min = centre - 1;
        max = centre + 1;
    }
    // A range so wide or so narrow that its step is no finite number keeps [0, 1].
    intervals = std::max(1, intervals);
    const double raw = (max - min) / intervals;
    if (!std::isfinite(raw) || !(raw > 0)) {
        min = 0, max = 1;
    }
    roundStep((max - min) / intervals, t.step, t.decimals);
    // Ticks are whole multiples of the step, counted from zero: k x step, never an accumulated sum.
    const double tolerance = 1e-9;
    double first = std::ceil(min / t.step - tolerance), last = std::floor(max / t.step + tolerance);
    if (widen) {
        first = std::floor(min / t.step + tolerance);
        last = std::ceil(max / t.step - tolerance);
    }
    t.from = widen ? first * t.step : min;
    t.to = widen ? last * t.step : max;
    for (double k = first; k <= last; ++k) t.values.push_back(k == 0 ? 0.0 : k * t.step);
    if (t.from == 0) t.from = 0.0; // no negative zero at the range's ends either
    if (t.to == 0) t.to = 0.0;
    return t;
}
