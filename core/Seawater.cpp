/*
 * Converts between conductivity, salinity and density of seawater, and looks up the density of
 * fresh water in a table. s_Rt and eos80 are the forward formulas: Cond2Salinity and
 * Salinity2Density evaluate them directly, while Sal2Conductivity and Density2Salinity invert them
 * by bisection. The functions share constants but no changing state, so they can be called in any
 * order. Results that cannot be given come back as special values: kNoWaterDensity, kNotConverged
 * or 0.
 */
#include "core/Seawater.h"

#include <algorithm>
#include <cmath>

namespace {

// PSS-78 (UNESCO 1981): salinity from the conductivity ratio.
constexpr double a[6] = {0.0080, -0.1692, 25.3851, 14.0941, -7.0261, 2.7081};
constexpr double b[6] = {0.0005, -0.0056, -0.0066, -0.0375, 0.0636, -0.0144};
constexpr double k = 0.0162;
// rt(T): conductivity ratio of standard seawater (S = 35) at T to that at 15 °C.
constexpr double c0 = 0.6766097, c1 = 2.00564e-2, c2 = 1.104259e-4, c3 = -6.9698e-7, c4 = 1.0031e-9;
// Pressure correction.
constexpr double e1 = 2.070e-5, e2 = -6.370e-10, e3 = 3.989e-15;
constexpr double d1 = 3.426e-2, d2 = 4.464e-4, d3 = 4.215e-1, d4 = -3.107e-3;
// Conductivity of standard seawater, S = 35, 15 °C, zero pressure, in mS/cm.
constexpr double kStandardConductivity = 42.914;

// Relative error at which the bisections stop; for a salinity of 35 that is 0.00035.
constexpr double kTolerance = 1e-5;
// A target outside the starting interval never meets the tolerance, so this limit is what ends the
// loop.
constexpr int kMaxSteps = 10000;

double rt(double T) { return c0 + T * (c1 + T * (c2 + T * (c3 + T * c4))); }

// EOS-80 at one atmosphere (UNESCO 1981), in kg/m³, without the validity window.
double eos80(double T, double S) {
    const double pureWater =
        1000 + (-0.157406 + T * (6.793952e-2 + T * (-9.095290e-3 + T * (1.001685e-4 + T * (-1.120083e-6 + T * 6.536332e-9)))));
    const double B = 8.24493e-1 + T * (-4.0899e-3 + T * (7.6438e-5 + T * (-8.2467e-7 + T * 5.3875e-9)));
    const double C = -5.72466e-3 + T * (1.0227e-4 + T * -1.6546e-6);
    const double D = 4.8314e-4;
    return pureWater + B * S + C * S * std::sqrt(S) + D * S * S;
}

// Both ends are inclusive, and all degrees of a row share its density: 51 and 55 both give 0.9857.
struct WaterRow { int from, to; double density; };
constexpr double gap = kNoWaterDensity;
constexpr WaterRow kWaterTable[] = {
    {0, 0, 0.9998},   {1, 3, 0.9999},   {4, 6, 1.0000},   {7, 9, 0.9999},   {10, 11, 0.9997},
    {12, 12, 0.9996}, {13, 13, 0.9994}, {14, 14, 0.9993}, {15, 15, 0.9992}, {16, 16, 0.9990},
    {17, 17, 0.9988}, {18, 18, 0.9987}, {19, 19, 0.9985}, {20, 20, 0.9983}, {21, 21, 0.9981},
    {22, 22, 0.9978}, {23, 23, 0.9976}, {24, 24, 0.9974}, {25, 25, 0.9971}, {26, 26, 0.9968},
    {27, 27, 0.9966}, {28, 28, 0.9963}, {29, 29, 0.9960}, {30, 30, 0.9957}, {31, 31, 0.9954},
    {32, 32, 0.9951}, {33, 33, 0.9947}, {34, 34, 0.9944}, {35, 35, 0.9940}, {36, 39, gap},
    {40, 40, 0.9923}, {41, 44, gap},    {45, 45, 0.9902}, {46, 49, gap},    {50, 50, 0.9880},
    {51, 55, 0.9857}, {56, 60, 0.9832}, {61, 65, 0.9805}, {66, 70, 0.9777}, {71, 75, 0.9748},
    {76, 80, 0.9716}, {81, 85, 0.9684}, {86, 90, 0.9652}, {91, 95, 0.9616}, {96, 100, 0.9581},
};

} // namespace

double CalcH2ODens(int MyTemperature) {
    for (const WaterRow& r : kWaterTable)
        if (MyTemperature >= r.from && MyTemperature <= r.to) return r.density;
    return kNoWaterDensity;
}

double DensityH2O(double MyTemperature) {
    if (!std::isfinite(MyTemperature)) return kNoWaterDensity;
    // The temperature rounded to hundredths, as its decimal text with two decimals shows it: whole
    // degrees towards zero, the hundredths of the magnitude rounded to nearest from the exact
    // binary value (exact halves to even), 100 hundredths carried into the degrees.
    double whole = 0;
    const double fraction = std::fabs(std::modf(MyTemperature, &whole)); // both exact
    const double scaled = fraction * 100;
    const double error = std::fma(fraction, 100.0, -scaled); // fraction * 100 == scaled + error exactly
    double hundredths = std::nearbyint(scaled);
    // The product can round onto a half although the exact value lies beside it; the sign of error
    // tells which side, so only exact halves go to even. 20.125 is an exact half (12.5) and gives
    // 12.
    if (scaled - std::floor(scaled) == 0.5 && error != 0) hundredths = error > 0 ? std::ceil(scaled) : std::floor(scaled);
    // 20.996 has 99.6 hundredths, rounded to 100, and so becomes 21.00.
    if (hundredths == 100) {
        // The sign comes from the input because whole may be zero: -0.999 must carry to -1.
        whole += std::signbit(MyTemperature) ? -1 : 1;
        hundredths = 0;
    }
    // Every degree beyond the table reads as -2 or 101: the marker, like any other degree outside.
    const int degrees = static_cast<int>(std::clamp(whole, -2.0, 101.0));
    const double d0 = CalcH2ODens(degrees);
    const double d1 = CalcH2ODens(degrees + 1);
    // Linear between neighbouring degrees: 24.5 gives 0.9974 + 0.5 * (0.9971 - 0.9974) = 0.99725.
    return d0 + (static_cast<int>(hundredths) / 100.0) * (d1 - d0);
}

// Sums a polynomial in the square root of Rt. The a coefficients add up to 35 and the b
// coefficients to 0, so Rt = 1 gives salinity 35 at any temperature; at 15 °C, c is 0 and only a
// counts.
double s_Rt(double t, double Rt) {
    const double r = std::sqrt(Rt);
    const double c = (t - 15) / (1 + k * (t - 15));
    double sum = 0, power = 1;
    for (int i = 0; i <= 5; ++i) {
        sum += (a[i] + c * b[i]) * power;
        power *= r;
    }
    return sum;
}

double Cond2Salinity(double Conductivity, double temp, double pressure) {
    const double R = Conductivity / kStandardConductivity;
    const double p = pressure, T = temp;
    // At pressure 0 this factor is 1, leaving only the temperature correction by rt.
    const double Rp = 1 + p * (e1 + e2 * p + e3 * p * p) / (1 + d1 * T + d2 * T * T + R * (d3 + d4 * T));
    return s_Rt(T, R / (rt(T) * Rp));
}

double Sal2Conductivity(double salinity, double temp, double pressure) {
    if (salinity < 0.01) return 0;
    // Bisects for the temperature-corrected ratio, relying on s_Rt rising with it; err starts at 1
    // only to enter the loop.
    double low = 0, high = 10, mid = 0, err = 1;
    int steps = 0;
    while (std::fabs(err) > kTolerance && steps < kMaxSteps) {
        mid = (low + high) / 2;
        err = (s_Rt(temp, mid) - salinity) / salinity;
        ++steps;
        if (err <= 0) low = mid;
        else high = mid;
    }
    if (steps >= kMaxSteps) return kNotConverged;
    const double p = pressure, T = temp;
    const double A = p * (e1 + e2 * p + e3 * p * p);
    const double B = 1 + d1 * T + d2 * T * T;
    const double D = d3 + d4 * T;
    const double r = rt(T);
    // Rp itself depends on R, so R = rt * mid * Rp is solved as the quadratic D*R*R - g*R -
    // r*mid*(A + B) = 0, taking the root with the plus sign. At pressure 0, A is 0 and R is simply
    // r * mid.
    const double g = D * r * mid - B;
    const double R = (g + std::sqrt(g * g + 4 * D * r * mid * (A + B))) / (2 * D);
    return R * kStandardConductivity;
}

// Returns 0 outside salinity 20 to 50 or 2 to 90 °C, so callers must test for it; the division
// turns kg/m³ into g/cm³.
double Salinity2Density(double temp, double sal) {
    if (sal < 20 || sal > 50 || temp < 2 || temp > 90) return 0;
    return eos80(temp, sal) / 1000;
}

double Density2Salinity(double temp, double density) {
    const double X = 1000 * density - 999.96;
    // The search covers salinities 0 to 100, and eos80 is used without the range limits of
    // Salinity2Density.
    double low = 0, high = 100, mid = 0, err = 1;
    int steps = 0;
    while (std::fabs(err) > kTolerance && steps < kMaxSteps) {
        mid = (low + high) / 2;
        const double F = eos80(temp, mid) - 1000;
        err = (F - X) / X;
        ++steps;
        if (err <= 0) low = mid;
        else high = mid;
    }
    return steps >= kMaxSteps ? kNotConverged : mid;
}
