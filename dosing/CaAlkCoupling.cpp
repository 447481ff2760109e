/*
 * Carries a rise or a daily use of calcium over to alkalinity and back through one ratio; in the
 * targets, a value already above its goal adds nothing.
 */
#include "dosing/CaAlkCoupling.h"

#include <algorithm>

double CoupledAlkTarget(double actualAlk, double caTarget, double actualCa, double r) {
    return actualAlk + std::max(0.0, caTarget - actualCa) * r;
}
double CoupledCaTarget(double actualCa, double alkTarget, double actualAlk, double r) {
    return r <= 0 ? actualCa : actualCa + std::max(0.0, alkTarget - actualAlk) / r;
}
double CoupledAlkPerDay(double caPerDay, double r) { return caPerDay * r; }
double CoupledCaPerDay(double alkPerDay, double r) { return r <= 0 ? 0 : alkPerDay / r; }
