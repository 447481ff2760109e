#include "dosing/OneOffDose.h"

#include <algorithm>
#include <cmath>

#include "core/Numbers.h"

namespace {
// The relative error a quotient of two decimal numbers may carry in binary; far below the least
// decimal any editor shows.
constexpr double kQuotientTolerance = 1e-12;
} // namespace

double DryToLiquidFactor(double dryPurity, double liquidPurity) {
    return (dryPurity <= 0 || liquidPurity <= 0) ? 1 : dryPurity / liquidPurity;
}

double OneOffLiquidMl(double grams, double factor, double concentration) {
    return concentration <= 0 ? 0 : grams * factor / concentration * 1000;
}

double HeldMaxPerDay(double limitPerDay, double lowest) { return limitPerDay >= lowest ? limitPerDay : lowest; }

int OneOffDays(double rise, double limitPerDay, double lowest) {
    if (!(rise > 0)) return 0;
    const double quotient = rise / HeldMaxPerDay(limitPerDay, lowest);
    return std::max(1, ClampedInt(std::ceil(quotient * (1 - kQuotientTolerance))));
}
