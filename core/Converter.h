#pragma once
// The converters of the conversion page as functions of plain inputs: volume, weight,
// temperature, alkalinity and the four forms of salinity. Every value a converter writes goes
// through its field, which shows it with the field's decimals, and later steps read the field
// back: the functions below round exactly as the fields do (EditorValue), so that a result is
// what the page shows.
//
// A field that cannot show a meaningful value holds no value (std::nullopt); the page shows it
// as "---". That happens only through the reference temperature of the relative density: where
// the pure-water table has no value for it, every value that depends on it is left empty.
#include <optional>

// The value as a field with that many decimals shows it and reads it back.
double EditorValue(double value, int decimals);

// The decimals of the conversion page's fields.
namespace ConverterDecimals {
constexpr int Litres = 1, Gallons = 1, Grams = 1, Ounces = 1, Celsius = 1, Fahrenheit = 1;
constexpr int DKH = 2, Meq = 3, Ppm = 1;
constexpr int Temperature = 1, Salinity = 2, Density = 5, RelDensity = 5, Conductivity = 2;
} // namespace ConverterDecimals

// --- Two- and three-field converters ----------------------------------------------------------
// The source index says which field was entered last; the others are computed from it. An index
// that is none of the converter's leaves every field as it was.

struct TwoFields {
    double first = 0, second = 0;
};
// Volume: 0 litres, 1 US gallons.
TwoFields ConvertVolume(int source, TwoFields fields);
// Weight: 0 grams, 1 ounces.
TwoFields ConvertWeight(int source, TwoFields fields);
// Temperature: 0 °C, 1 °F.
TwoFields ConvertTemperature(int source, TwoFields fields);

struct AlkalinityFields {
    double dKH = 0, meq = 0, ppm = 0;
};
// Alkalinity: 0 dKH, 1 meq/l, 2 ppm. From meq/l or ppm the third unit is computed from the
// unrounded dKH value.
AlkalinityFields ConvertAlkalinity(int source, AlkalinityFields fields);

// --- Salinity converter -----------------------------------------------------------------------

using FieldValue = std::optional<double>;

// The salinity converter's seven fields, each as its field shows it.
struct SalinityFields {
    FieldValue salinity = 0.0;     // psu
    FieldValue density = 0.0;      // g/cm³ at the measuring temperature
    FieldValue density25 = 1.0;    // the same referred to 25 °C
    FieldValue relDensity = 0.0;   // relative density (reference temperature Tref)
    FieldValue relDensity25 = 1.0; // the same referred to 25 °C
    FieldValue cond = 0.0;         // mS/cm at the measuring temperature
    FieldValue cond25 = 0.0;       // the same referred to 25 °C
};

// The source fields of the salinity converter.
enum SalinitySource : int { SrcSalinity = 0, SrcDensity = 1, SrcRelDensity = 2, SrcConductivity = 3 };

// The density of pure water at the reference temperature of the relative density, or no value
// where the table has a gap at the whole degree or the next one used (35.01..49.99 except 40.00
// and 45.00), below 0 or above 100 °C.
std::optional<double> ReferenceWaterDensity(double Tref);

// What the change handlers of the three measured fields put into their referred fields
// (T the measuring temperature in °C, P the pressure in dbar).
FieldValue ReferredDensity(double T, FieldValue density);
FieldValue ReferredRelDensity(double T, FieldValue relDensity); // as if it were a density
FieldValue ReferredConductivity(double T, double P, FieldValue cond);

struct SalinityInput {
    int source = SrcSalinity;
    double T = 25.0;    // measuring temperature °C, as its field shows it
    double Tref = 25.0; // reference temperature of the relative density °C
    double P = 1.0;     // pressure in dbar
    SalinityFields fields;
};

// "Calculate" of the salinity converter: the fields after the run. Each derived field is
// written with its decimals and its change handler runs; with T exactly 25.0 the referred fields
// of the derived values take those values themselves, while the source's own referred field
// keeps what its change handler computed. A source other than 0..3 changes nothing.
SalinityFields ConvertSalinity(const SalinityInput& in);
