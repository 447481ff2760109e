#pragma once
// Pieces of the one-off correction dose.

// The factor from grams of dry salt to grams in a stock solution of another purity; 1 when a
// purity is 0 or below.
double DryToLiquidFactor(double dryPurity, double liquidPurity);
// Millilitres of a stock solution of that concentration that hold the dry grams.
double OneOffLiquidMl(double grams, double factor, double concentration);
// Days over which a rise is spread: the rise over the day's limit, rounded up, at least 1 for a
// positive rise; 0 for none.
int OneOffDays(double rise, double limitPerDay);
