/*
 * Pins the unit conversions to known numbers. One table pairs conversion functions with an input
 * and its expected result and runs them in a single loop; the other tests cover the ppm pair, the
 * alkalinity conversions chosen by a unit number and the start values of the unit settings. The
 * alkalinity cases take expected values from the conversions themselves, so the factors are pinned
 * by the first two tests.
 */
#include <gtest/gtest.h>

#include "core/Units.h"

namespace {
struct Case {
    const char* what;
    // A plain function pointer, so a conversion fits the table only if it takes and returns one
    // double.
    double (*convert)(double);
    double in, expected;
};
const Case kCases[] = {
    {"dKH to meq/l", dKH2Alkalinity, 2.809, 1},
    {"meq/l to dKH", Alkalinity2dKH, 1, 2.809},
    {"dKH to ppm", dKH2AlkPPM, 1, 17.85},
    {"ppm to dKH", AlkPPM2dKH, 17.85, 1},
    {"°C to °F", Celsius2Fahrenheit, 25, 77},
    {"°F to °C", Fahrenheit2Celsius, 77, 25},
    {"freezing point", Fahrenheit2Celsius, 32, 0},
    {"litres to gallons", Liter2Gal, 3.78541, 1},
    {"gallons to litres", Gal2Liter, 2, 7.57082},
    {"ml to fl oz", MilliLiter2Fl_oz, 29.5735, 1},
    {"fl oz to ml", Fl_oz2MilliLiter, 2, 59.147},
    {"grams to ounces", Gram2Ounces, 28.349, 1},
    {"ounces to grams", Ounces2Gram, 2, 56.698},
    {"grams to pounds", Gram2Pounds, 453.59, 1},
    {"pounds to grams", Pounds2Gram, 2, 907.18},
    {"ml to cups", MilliLiter2Cups, 1000, 4.22675},
    {"salt grams to cups", GramSalt2Cups_estimate, 273, 1},
    {"salt cups to grams", Cups2GramSalt_estimate, 2, 546},
    {"mm to inch", mm2Inch, 25.4, 1},
    {"inch to mm", Inch2mm, 2, 50.8},
    {"negative values convert by the same formula", Liter2Gal, -3.78541, -1},
    {"zero", Celsius2Fahrenheit, 0, 32},
};
} // namespace

TEST(Units, FixedFactorConversions) {
    for (const Case& c : kCases)
        EXPECT_NEAR(c.convert(c.in), c.expected, 1e-12) << c.what;
}

TEST(Units, PpmPairUsesTheReciprocalAsWritten) {
    // dKH -> ppm divides by 0.056022408963585434 rather than multiplying by 17.85.
    EXPECT_EQ(dKH2AlkPPM(8), 8 / 0.056022408963585434);
    // Compared exactly and not within 1e-12 as in the table, so the arithmetic itself is pinned.
    EXPECT_EQ(AlkPPM2dKH(142.8), 142.8 * 0.056022408963585434);
}

TEST(Units, AlkalinityByDisplayUnit) {
    struct UnitCase {
        int unit;
        double shown;  // 8 dKH as that unit shows it
    };
    // An unknown unit is taken as dKH, as the unit setting starts at dKH.
    const UnitCase cases[] = {{1, 8}, {2, dKH2Alkalinity(8)}, {3, dKH2AlkPPM(8)}, {0, 8}, {4, 8}};
    // Each unit is checked both ways: unit 2 shows 8 dKH as 8 / 2.809, about 2.848, and that must
    // lead back to 8.
    for (const UnitCase& c : cases) {
        EXPECT_DOUBLE_EQ(AlkalinityToDkh(c.shown, c.unit), 8) << c.unit;
        EXPECT_DOUBLE_EQ(DkhToAlkalinity(8, c.unit), c.shown) << c.unit;
    }
}

TEST(Units, SettingsStartAtOne) {
    const TUnitChoice units;
    EXPECT_EQ(units.System, 1);
    EXPECT_EQ(units.Alkalinity, 1);
    EXPECT_EQ(units.DosingVolume, 1);
}
