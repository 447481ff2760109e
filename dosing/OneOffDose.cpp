#include "dosing/OneOffDose.h"

#include <algorithm>
#include <cmath>

double DryToLiquidFactor(double dryPurity, double liquidPurity) {
    return (dryPurity <= 0 || liquidPurity <= 0) ? 1 : dryPurity / liquidPurity;
}

double OneOffLiquidMl(double grams, double factor, double concentration) {
    return concentration <= 0 ? 0 : grams * factor / concentration * 1000;
}

int OneOffDays(double rise, double limitPerDay) {
    if (rise <= 0) return 0;
    if (limitPerDay <= 0) return 1;
    return std::max(1, static_cast<int>(std::ceil(rise / limitPerDay)));
}
