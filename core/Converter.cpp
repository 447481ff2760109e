/*
 * Converts between the units of the conversion page and passes each result through EditorValue
 * before it is stored. The two- and three-field converters compute the other fields from the
 * source field alone. ConvertSalinity works as a chain: it starts from the source field, and later
 * steps read the rounded fields that earlier steps wrote, so the order of its calls shapes the
 * last digits. An empty value travels along the chain as empty.
 */
#include "core/Converter.h"

#include <QString>

#include "core/Seawater.h"
#include "core/Units.h"

namespace D = ConverterDecimals;

// The same rounding as the page's spin edits: the fixed-point text of the value, read back.
double EditorValue(double value, int decimals) { return QString::number(value, 'f', decimals).toDouble(); }

namespace {

// Applies a function to a field value; no value stays no value.
template <typename F>
FieldValue map(FieldValue v, F f) {
    if (!v) return std::nullopt;
    return f(*v);
}

FieldValue shown(FieldValue v, int decimals) {
    return map(v, [decimals](double x) { return EditorValue(x, decimals); });
}

} // namespace

TwoFields ConvertVolume(int source, TwoFields f) {
    // Only the target field is written; the source keeps its value, so repeated runs with the same
    // source do not drift.
    if (source == 0) f.second = EditorValue(Liter2Gal(f.first), D::Gallons);
    else if (source == 1) f.first = EditorValue(Gal2Liter(f.second), D::Litres);
    return f;
}

TwoFields ConvertWeight(int source, TwoFields f) {
    if (source == 0) f.second = EditorValue(Gram2Ounces(f.first), D::Ounces);
    else if (source == 1) f.first = EditorValue(Ounces2Gram(f.second), D::Grams);
    return f;
}

TwoFields ConvertTemperature(int source, TwoFields f) {
    if (source == 0) f.second = EditorValue(Celsius2Fahrenheit(f.first), D::Fahrenheit);
    else if (source == 1) f.first = EditorValue(Fahrenheit2Celsius(f.second), D::Celsius);
    return f;
}

AlkalinityFields ConvertAlkalinity(int source, AlkalinityFields f) {
    switch (source) {
    case 0:
        f.meq = EditorValue(dKH2Alkalinity(f.dKH), D::Meq);
        f.ppm = EditorValue(dKH2AlkPPM(f.dKH), D::Ppm);
        break;
    case 1:
        f.dKH = EditorValue(Alkalinity2dKH(f.meq), D::DKH);
        // Reading f.dKH here instead would add its rounding to two decimals to the ppm value.
        f.ppm = EditorValue(dKH2AlkPPM(Alkalinity2dKH(f.meq)), D::Ppm);
        break;
    case 2:
        f.dKH = EditorValue(AlkPPM2dKH(f.ppm), D::DKH);
        f.meq = EditorValue(dKH2Alkalinity(AlkPPM2dKH(f.ppm)), D::Meq);
        break;
    default:
        break;
    }
    return f;
}

std::optional<double> ReferenceWaterDensity(double Tref) {
    // Below zero the whole-degree part of the interpolation loses its sign ("-0.50" reads as 0).
    if (!(EditorValue(Tref, 2) >= 0)) return std::nullopt;
    // An interpolation that reaches a gap of the table (-9999) is far below zero.
    const double d = DensityH2O(Tref);
    // The negated comparison also turns away NaN, which d <= 0 would let through.
    if (!(d > 0)) return std::nullopt;
    return d;
}

FieldValue ReferredDensity(double T, FieldValue density) {
    // Salinity does not change with temperature, so it carries the value from T to 25 °C: density
    // at T to salinity, then salinity back to density at 25 °C.
    return shown(map(density, [T](double d) { return Salinity2Density(25, Density2Salinity(T, d)); }), D::Density);
}

FieldValue ReferredRelDensity(double T, FieldValue relDensity) {
    return shown(map(relDensity, [T](double d) { return Salinity2Density(25, Density2Salinity(T, d)); }), D::RelDensity);
}

FieldValue ReferredConductivity(double T, double P, FieldValue cond) {
    return shown(map(cond, [T, P](double c) { return Sal2Conductivity(Cond2Salinity(c, T, P), 25, P); }),
                 D::Conductivity);
}

SalinityFields ConvertSalinity(const SalinityInput& in) {
    SalinityFields f = in.fields;
    const double T = in.T, P = in.P;
    const std::optional<double> water = ReferenceWaterDensity(in.Tref);

    // Each derived field: written with its decimals, then its change handler runs.
    const auto setDensity = [&](FieldValue v) {
        // The referred value is computed from the field just rounded, not from v, so the order of
        // these two lines matters.
        f.density = shown(v, D::Density);
        f.density25 = ReferredDensity(T, f.density);
    };
    const auto setRelDensity = [&](FieldValue v) {
        f.relDensity = shown(v, D::RelDensity);
        f.relDensity25 = ReferredRelDensity(T, f.relDensity);
    };
    const auto setCond = [&](FieldValue v) {
        f.cond = shown(v, D::Conductivity);
        f.cond25 = ReferredConductivity(T, P, f.cond);
    };
    const auto setSalinity = [&](FieldValue v) { f.salinity = shown(v, D::Salinity); };
    const auto relFromDensity = [&](FieldValue d) -> FieldValue {
        // With a density of 1.02640 and water at 0.99705 the quotient is 1.029437, shown as
        // 1.02944.
        if (!d || !water) return std::nullopt;
        return *d / *water;
    };
    const auto sal2Cond = [&](FieldValue s) { return map(s, [&](double x) { return Sal2Conductivity(x, T, P); }); };

    switch (in.source) {
    case SrcSalinity:
        setDensity(map(f.salinity, [&](double s) { return Salinity2Density(T, s); }));
        setRelDensity(relFromDensity(f.density));
        setCond(sal2Cond(f.salinity));
        // At 25 °C the round trip through salinity in the Referred functions could still differ in
        // the last digit, so the values are copied.
        if (T == 25.0) {
            f.density25 = f.density;
            f.relDensity25 = f.relDensity;
            f.cond25 = f.cond;
        }
        break;
    case SrcDensity:
        setSalinity(map(f.density, [&](double d) { return Density2Salinity(T, d); }));
        setRelDensity(relFromDensity(f.density));
        // Uses the salinity just rounded to two decimals, so setSalinity has to come first.
        setCond(sal2Cond(f.salinity));
        f.density25 = ReferredDensity(T, f.density);
        if (T == 25.0) {
            f.relDensity25 = f.relDensity;
            f.cond25 = f.cond;
        }
        break;
    case SrcRelDensity:
        // Without a water density the density becomes empty, and through it salinity and
        // conductivity do as well. relDensity25 is not written for this source and stays as passed
        // in.
        setDensity(water ? map(f.relDensity, [&](double r) { return r * *water; }) : std::nullopt);
        setSalinity(map(f.density, [&](double d) { return Density2Salinity(T, d); }));
        setCond(sal2Cond(f.salinity));
        if (T == 25.0) {
            f.density25 = f.density;
            f.cond25 = f.cond;
        }
        break;
    case SrcConductivity:
        // Conductivity leads to salinity, salinity to density and density to relative density;
        // each step needs the field written before it.
        setSalinity(map(f.cond, [&](double c) { return Cond2Salinity(c, T, P); }));
        setDensity(map(f.salinity, [&](double s) { return Salinity2Density(T, s); }));
        setRelDensity(relFromDensity(f.density));
        f.cond25 = ReferredConductivity(T, P, f.cond);
        if (T == 25.0) {
            f.density25 = f.density;
            f.relDensity25 = f.relDensity;
        }
        break;
    default:
        break;
    }
    return f;
}
