#pragma once
// Calcium and alkalinity moving together in a fixed ratio r, dKH per mg/l Ca (the standard is
// kStandardCaAlkBalanceRatio, 1 dKH for 7.13 mg/l Ca). Dividing by a ratio of 0 or less gives
// no coupled rise.
double CoupledAlkTarget(double actualAlk, double caTarget, double actualCa, double r);
double CoupledCaTarget(double actualCa, double alkTarget, double actualAlk, double r);
double CoupledAlkPerDay(double caPerDay, double r);
double CoupledCaPerDay(double alkPerDay, double r);
