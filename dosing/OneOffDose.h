#pragma once
// Pieces of the one-off correction dose.

// The factor from grams of dry salt to grams in a stock solution of another purity; 1 when a
// purity is 0 or below.
double DryToLiquidFactor(double dryPurity, double liquidPurity);
// Millilitres of a stock solution of that concentration that hold the dry grams.
double OneOffLiquidMl(double grams, double factor, double concentration);

// The lowest maximum raise per day the maximum editors accept: 1 mg/l for calcium and
// magnesium, 0.1 dKH for alkalinity. A maximum below it (0, negative, not a number) counts as it,
// so that a correction is never dosed on one day because its limit was cleared.
constexpr double kMinMaxCaMgPerDay = 1;
constexpr double kMinMaxdKHPerDay = 0.1;
// The maximum per day held at its lowest accepted value.
double HeldMaxPerDay(double limitPerDay, double lowest);

// Days over which a rise is spread: the rise over the day's limit (held at lowest), rounded up,
// at least 1 for a positive rise; 0 for none. The quotient is rounded up as the user sees the two
// numbers: a rise that is an exact multiple of the limit (1.0 over 1.0, 0.7 over 0.1) takes that
// many days, although its binary quotient may lie a few units of the last place above.
int OneOffDays(double rise, double limitPerDay, double lowest);
