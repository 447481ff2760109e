/*
 * Converts between metric values and display units, mostly in pairs that divide and multiply by
 * one shared constant, so that a value converted there and back returns to itself up to
 * floating-point rounding. The two alkalinity functions that take a unit number choose among these
 * pairs, with dKH as the common middle.
 */
#include "core/Units.h"

namespace {
constexpr double kMmPerInch = 25.4;
constexpr double kDkhPerMeq = 2.809;
constexpr double kDkhPerPpm = 0.056022408963585434; // 1 / 17.85, used as written
constexpr double kLitrePerGal = 3.78541;
constexpr double kMlPerFlOz = 29.5735;
constexpr double kGramPerOunce = 28.349;
constexpr double kGramPerPound = 453.59;
constexpr double kGramSaltPerCup = 273;
constexpr double kCupsPerLitre = 4.22675;
} // namespace

double mm2Inch(double MyLength) { return MyLength / kMmPerInch; }
double Inch2mm(double MyLength) { return MyLength * kMmPerInch; }
double dKH2Alkalinity(double MyALk) { return MyALk / kDkhPerMeq; }
double Alkalinity2dKH(double MyALk) { return MyALk * kDkhPerMeq; }
double dKH2AlkPPM(double MyALk) { return MyALk / kDkhPerPpm; }
double AlkPPM2dKH(double MyALk) { return MyALk * kDkhPerPpm; }
// The unit numbers must match those of DkhToAlkalinity, or a value shown and read back would
// change: 8 dKH in unit 2 shows as about 2.85 and returns as 8.
double AlkalinityToDkh(double value, int unit) { return unit == 2 ? Alkalinity2dKH(value) : unit == 3 ? AlkPPM2dKH(value) : value; }
double DkhToAlkalinity(double dkh, int unit) { return unit == 2 ? dKH2Alkalinity(dkh) : unit == 3 ? dKH2AlkPPM(dkh) : dkh; }
// Multiplying before dividing keeps this in doubles; 5 / 9 on its own would be the integer 0. 77
// gives 45 * 5 / 9 = 25.
double Fahrenheit2Celsius(double MyTemp) { return (MyTemp - 32) * 5 / 9; }
double Celsius2Fahrenheit(double MyTemp) { return MyTemp * 9 / 5 + 32; }
double Liter2Gal(double MyVol) { return MyVol / kLitrePerGal; }
double Gal2Liter(double MyVol) { return MyVol * kLitrePerGal; }
double MilliLiter2Fl_oz(double MyVol) { return MyVol / kMlPerFlOz; }
double Fl_oz2MilliLiter(double MyVol) { return MyVol * kMlPerFlOz; }
double Gram2Ounces(double MyWeight) { return MyWeight / kGramPerOunce; }
double Ounces2Gram(double MyWeight) { return MyWeight * kGramPerOunce; }
double Gram2Pounds(double MyWeight) { return MyWeight / kGramPerPound; }
double Pounds2Gram(double MyWeight) { return MyWeight * kGramPerPound; }
double GramSalt2Cups_estimate(double MyWeight) { return MyWeight / kGramSaltPerCup; }
double Cups2GramSalt_estimate(double MyWeight) { return MyWeight * kGramSaltPerCup; }
double MilliLiter2Cups(double MyMl) { return MyMl * kCupsPerLitre / 1000; }
