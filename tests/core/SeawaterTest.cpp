#include <gtest/gtest.h>

#include <cmath>

#include "InLocale.h"
#include "core/Seawater.h"

using PureWaterInEveryLocale = InLocale;
ORLO_IN_EVERY_LOCALE(PureWaterInEveryLocale);

TEST(Seawater, PureWaterTable) {
    const struct { int t; double d; } cases[] = {
        {0, 0.9998}, {3, 0.9999}, {4, 1.0000}, {25, 0.9971}, {35, 0.9940}, {40, 0.9923}, {45, 0.9902},
        {50, 0.9880}, {51, 0.9857}, {53, 0.9857}, {55, 0.9857}, {56, 0.9832}, {100, 0.9581},
        {36, -9999}, {39, -9999}, {41, -9999}, {44, -9999}, {46, -9999}, {49, -9999}, {-1, -9999}, {101, -9999},
    };
    for (const auto& c : cases) EXPECT_EQ(CalcH2ODens(c.t), c.d) << c.t << " °C";
}

TEST_P(PureWaterInEveryLocale, Interpolation) {
    const struct { double t, d; } cases[] = {
        {25.5, 0.99695}, {20.25, 0.99825}, {24.999, 0.9971}, {25.0, 0.9971}, {40.0, 0.9923}, {99.99, 0.9581},
    };
    for (const auto& c : cases) EXPECT_NEAR(DensityH2O(c.t), c.d, 1e-12) << c.t << " °C";
    // In a gap of the table the value is the interpolation towards the marker, as specified.
    EXPECT_NEAR(DensityH2O(35.5), 0.9940 + 0.5 * (-9999 - 0.9940), 1e-9);
}

// The interpolation works on the temperature rounded to hundredths (exact halves of the binary
// value to the even neighbour), split into whole degrees towards zero and the hundredths of the
// magnitude: -1.25 is degree -1 and 25 hundredths, -0.5 is degree 0 and 50 hundredths.
TEST_P(PureWaterInEveryLocale, InterpolationSplitsDegreesAndHundredths) {
    const struct { double t; int degrees, hundredths; } cases[] = {
        {25.0, 25, 0},    {25.5, 25, 50},   {20.25, 20, 25},  {12.345, 12, 35}, {12.355, 12, 36},
        {0.125, 0, 12},   {0.375, 0, 38},   {2.675, 2, 67},   {1.005, 1, 0},    {0.005, 0, 1},
        {0.015, 0, 1},    {0.025, 0, 3},    {24.999, 25, 0},  {24.995, 25, 0},  {99.995, 100, 0},
        {100.5, 100, 50}, {35.5, 35, 50},   {150.75, 150, 75}, {-0.0, 0, 0},    {-0.001, 0, 0},
        {-0.5, 0, 50},    {-1.25, -1, 25},  {-0.999, -1, 0},  {-1.999, -2, 0},  {5e-324, 0, 0},
    };
    for (const auto& c : cases) {
        const double d0 = CalcH2ODens(c.degrees), d1 = CalcH2ODens(c.degrees + 1);
        EXPECT_EQ(DensityH2O(c.t), d0 + (c.hundredths / 100.0) * (d1 - d0)) << c.t << " °C";
    }
    for (double t : {std::nan(""), -std::nan(""), HUGE_VAL, -HUGE_VAL, 1e20, 1e300, -1e300})
        EXPECT_EQ(DensityH2O(t), kNoWaterDensity) << t;
}

TEST(Seawater, PracticalSalinityFromConductivity) {
    EXPECT_NEAR(Cond2Salinity(42.914, 15, 0), 35.0, 1e-6);
    EXPECT_NEAR(Cond2Salinity(42.914, 15, 1.0), 34.9996, 5e-5);
    // The standard's own check value: R = 1.888091, 40 °C, 10000 dbar gives S = 40.0000.
    EXPECT_NEAR(Cond2Salinity(1.888091 * 42.914, 40, 10000), 40.0000, 1e-4);
    // s_Rt at 15 °C and ratio 1 is the sum of the a coefficients.
    EXPECT_NEAR(s_Rt(15, 1), 35.0, 1e-12);
}

TEST(Seawater, ConductivityFromSalinity) {
    EXPECT_NEAR(Sal2Conductivity(35, 25, 1.0), 53.065, 1e-3);
    EXPECT_EQ(Sal2Conductivity(0.005, 25, 1.0), 0);
    // Inverse of Cond2Salinity within the relative tolerance of the search.
    const double pressure = 1.0; // dbar, the pressure the program passes
    for (double s : {20.0, 30.0, 34.8, 36.0, 45.0}) {
        const double c = Sal2Conductivity(s, 25, pressure);
        EXPECT_NEAR(Cond2Salinity(c, 25, pressure), s, s * 2e-5) << s;
    }
    // Beyond the reach of the ratio interval 0..10.
    EXPECT_EQ(Sal2Conductivity(1000, 25, 1.0), -99999);
}

TEST(Seawater, DensityFromSalinity) {
    EXPECT_NEAR(Salinity2Density(25, 35), 1.0233431, 5e-8);
    // The standard's check value at one atmosphere: 1027.67547 kg/m³ for S 35 at 5 °C.
    EXPECT_NEAR(Salinity2Density(5, 35), 1.02767547, 1e-8);
    const struct { double t, s; } outside[] = {{25, 19.99}, {1.99, 35}, {25, 50.01}, {90.01, 35}};
    for (const auto& c : outside) EXPECT_EQ(Salinity2Density(c.t, c.s), 0) << c.t << " " << c.s;
    EXPECT_GT(Salinity2Density(90, 50), 1.0);
    EXPECT_GT(Salinity2Density(2, 20), 1.0);
}

TEST(Seawater, SalinityFromDensity) {
    EXPECT_NEAR(Density2Salinity(25, 1.0233431), 35.053, 1e-3);
    EXPECT_NEAR(Density2Salinity(25, 1.02319), 34.850, 1e-3);
    EXPECT_EQ(Density2Salinity(25, 0.99), -99999);
    EXPECT_EQ(Density2Salinity(25, 1.2), -99999);
}
