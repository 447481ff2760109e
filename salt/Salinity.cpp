/*
 * Converts salinity between psu, density, conductivity and relative density, and derives from it
 * the targets, ratings and texts that pages show. Readings are first brought to psu, and the other
 * forms are computed from there at the fixed target temperature. Conversions that cannot be
 * computed give 0 instead of an error. The format number selects the conversion and also indexes
 * the tables, so the enumeration and the tables must keep the same order. Nothing here holds
 * state; only the two Store functions change a tank record.
 */
#include "salt/Salinity.h"

#include <cmath>
#include <optional>

#include "core/Converter.h"
#include "core/Numbers.h"
#include "core/Seawater.h"
#include "core/TankRec.h"
#include "core/Units.h"
#include "i18n/TextTable.h"

namespace {
// The equations mark what they cannot compute with negative values; a salinity or density the
// page shows is then 0.
double shownOrZero(double v) { return std::isfinite(v) && v > 0 ? v : 0.0; }

// A density of zero or below never reaches the equation and gives 0 at once.
double densityToPsu(double temp, double density) { return density > 0 ? shownOrZero(Density2Salinity(temp, density)) : 0.0; }
double psuToDensity(double psu) { return shownOrZero(Salinity2Density(kTargetTemperature, psu)); }
double psuToConductivity(double psu, double pressure) { return shownOrZero(Sal2Conductivity(psu, kTargetTemperature, pressure)); }
// Relative density is the water's density divided by that of pure water at refTemp. If no
// reference density exists for that temperature, the result is 0.
double psuToRelDensity(double psu, double refTemp) {
    const std::optional<double> water = ReferenceWaterDensity(refTemp);
    return water ? psuToDensity(psu) / *water : 0.0;
}

// Indexed by the format number: the rows must stay in the order psu, density, conductivity,
// relative density. InputFormatSpec hands out pointers into this table, which callers do not own.
constexpr TInputFormatSpec kFormats[4] = {
    {748, "[psu]", false, 21, 0, 40, 0.1, 2, 34.8},
    {749, "[g/cm³]", true, 31, 1.0, 1.1, 0.0001, 4, 1.0232},
    {750, "[ms/cm]", true, 32, 0, 60, 0.01, 2, 52.8},
    {751, "[-]", true, 233, 1.0, 1.1, 0.0001, 4, 1.0262},
};

constexpr int kRowTargetBelowRange = 489, kRowTargetAboveRange = 490;
constexpr int kRowNoticeablyLow = 509, kRowNoticeablyHigh = 1505;
constexpr int kRowAcceptable = 1507, kRowOptimal = 1506;
constexpr int kRowReduction = 1488, kRowIncrease = 1489, kRowTargetMet = 1490;
constexpr int kRowSalinity = 22, kRowDensity = 23, kRowConductivity = 24, kRowRelDensity = 229;
} // namespace

// The inverse of the division in psuToRelDensity. With a reference water density of 0.997, a
// reading of 1.0262 gives about 1.0231 g/cm³.
double RelDensityToDensity(double relDensity, double refTemp) {
    const std::optional<double> water = ReferenceWaterDensity(refTemp);
    return water ? relDensity * *water : 0.0;
}

// tempC is the temperature the reading belongs to. The pressure matters only for conductivity and
// refTemp only for relative density, which is first turned into a density and then treated like
// one. A psu reading is returned unchanged, even when negative; the other formats give 0 for what
// cannot be computed.
double ReadingToPsu(int format, double reading, double tempC, double refTemp, double pressure) {
    switch (format) {
    case FormatPsu: return reading;
    case FormatDensity: return densityToPsu(tempC, reading);
    case FormatConductivity: return reading > 0 ? shownOrZero(Cond2Salinity(reading, tempC, pressure)) : 0.0;
    case FormatRelDensity: return densityToPsu(tempC, RelDensityToDensity(reading, refTemp));
    default: return 0;
    }
}

// Targets are meant at the target temperature, whatever the tank's own temperature is.
double TargetReadingToPsu(int format, double reading, double refTemp, double pressure) {
    return ReadingToPsu(format, reading, kTargetTemperature, refTemp, pressure);
}

// Turns the three edited values into all four forms. The form the user typed is kept exactly and
// only the others are computed, so a density target of 1.0232 stays 1.0232 and does not drift
// through a conversion to psu and back.
TSalinityTargets SalinityTargetsFromEditors(int format, double target, double minimum, double maximum, double refTemp,
                                            double pressure) {
    TSalinityTargets t;
    // An unknown format returns before valid is set, and StoreSalinityTargets skips such a set.
    if (format < FormatPsu || format > FormatRelDensity) return t;
    t.valid = true;
    t.pageReading = target;
    // The order target, minimum, maximum fixes what the indexes 0, 1 and 2 mean in the assignments
    // after the loop.
    const double editors[3] = {target, minimum, maximum};
    double psu[3], density[3], cond[3], rel[3];
    for (int i = 0; i < 3; ++i) {
        const double e = editors[i];
        switch (format) {
        case FormatPsu:
            psu[i] = e;
            density[i] = psuToDensity(e);
            cond[i] = psuToConductivity(e, pressure);
            rel[i] = psuToRelDensity(e, refTemp);
            break;
        case FormatDensity: {
            density[i] = e;
            psu[i] = densityToPsu(kTargetTemperature, e);
            cond[i] = psuToConductivity(psu[i], pressure);
            // Taken from the typed density directly, not by way of psu, so no error of the
            // equations enters.
            const std::optional<double> water = ReferenceWaterDensity(refTemp);
            rel[i] = water ? e / *water : 0.0;
            break;
        }
        case FormatConductivity:
            cond[i] = e;
            psu[i] = TargetReadingToPsu(FormatConductivity, e, refTemp, pressure);
            density[i] = psuToDensity(psu[i]);
            rel[i] = psuToRelDensity(psu[i], refTemp);
            break;
        // The range check at the top leaves only relative density for this branch. It needs the
        // density first, because psu is computed from density and conductivity from psu.
        default: // relative density
            rel[i] = e;
            density[i] = RelDensityToDensity(e, refTemp);
            psu[i] = densityToPsu(kTargetTemperature, density[i]);
            cond[i] = psuToConductivity(psu[i], pressure);
            break;
        }
    }
    t.psu = psu[0];
    t.salTarget = psu[0], t.SalMin = psu[1], t.SalMax = psu[2];
    t.densityTarget = density[0], t.DensMin = density[1], t.DensMax = density[2];
    t.conductivityTarget = cond[0], t.CondMin = cond[1], t.CondMax = cond[2];
    t.DensRel = rel[0], t.DensRelMin = rel[1], t.DensRelMax = rel[2];
    return t;
}

void StoreSalinityTargets(const TSalinityTargets& t, TTAnkRec& k) {
    // An invalid set leaves the record's targets as they were instead of overwriting them.
    if (!t.valid) return;
    k.salTarget = t.salTarget, k.SalMin = t.SalMin, k.SalMax = t.SalMax;
    k.densityTarget = t.densityTarget, k.DensMin = t.DensMin, k.DensMax = t.DensMax;
    k.conductivityTarget = t.conductivityTarget, k.CondMin = t.CondMin, k.CondMax = t.CondMax;
    k.DensRel = t.DensRel, k.DensRelMin = t.DensRelMin, k.DensRelMax = t.DensRelMax;
}

// The range check for the whole table: a number outside the formats gives nullptr, which callers
// have to test.
const TInputFormatSpec* InputFormatSpec(int format) {
    return format >= FormatPsu && format <= FormatRelDensity ? &kFormats[format] : nullptr;
}

QString InputFormatName(int format) {
    static constexpr int rows[] = {22, 23, 24, 229};
    // InputFormatSpec serves here only to check the range before rows is indexed.
    return InputFormatSpec(format) ? UiText(rows[format]) : QString();
}

// Written as !(stored > 0) so that NaN is replaced as well as zero and negative values. For an
// unknown format there is no standard, and the stored value comes back unchanged.
double StoredOrStandard(int format, double stored) {
    const TInputFormatSpec* spec = InputFormatSpec(format);
    return spec && !(stored > 0) ? spec->standard : stored;
}

// Each format has a field of its own in the record and nothing is converted here, so the result is
// what was last stored in that form.
double StoredActualReading(const TTAnkRec& t, int format) {
    switch (format) {
    case FormatPsu: return t.salActual;
    case FormatDensity: return t.densityActual;
    case FormatConductivity: return t.conductivityActual;
    case FormatRelDensity: return t.relDensityActual;
    default: return 0;
    }
}

double StoredTargetReading(const TTAnkRec& t, int format) {
    switch (format) {
    case FormatPsu: return t.salTarget;
    case FormatDensity: return t.densityTarget;
    case FormatConductivity: return t.conductivityTarget;
    case FormatRelDensity: return t.relDensityTarget;
    default: return 0;
    }
}

// Changes only the field of the given format; the other forms keep their former values until they
// are stored too. An unknown format stores nothing.
void StoreActualReading(TTAnkRec& t, int format, double reading) {
    switch (format) {
    case FormatPsu: t.salActual = reading; break;
    case FormatDensity: t.densityActual = reading; break;
    case FormatConductivity: t.conductivityActual = reading; break;
    case FormatRelDensity: t.relDensityActual = reading; break;
    default: break;
    }
}

int ReadingDecimals(int format) {
    const TInputFormatSpec* spec = InputFormatSpec(format);
    return spec ? spec->decimals : 2;
}

namespace {
// The optimal band lies inside the acceptable one and must be tested first. Both include their
// ends: 34.5 and 35 are optimal, 35.2 is acceptable and 36.1 is neither.
TGoodBand goodBand(double s) {
    if (s >= 34.5 && s <= 35) return TGoodBand::Optimal;
    if (s >= 33 && s <= 36) return TGoodBand::Acceptable;
    return TGoodBand::None;
}
// The limits themselves give no warning. Between the warning and the good bands lies a neutral
// zone: 28, for example, gets neither.
bool outsideWarningBand(double s) { return s < 25 || s > 45; }
} // namespace

// St is the target and Sa the tank's value. The target is compared with the given range and both
// are rated by the fixed bands; the rest describes the change that leads from Sa to St.
TSalinityBands ClassifySalinity(double St, double Sa, double minSal, double maxSal) {
    TSalinityBands b;
    if (St < minSal) b.targetRangeRow = kRowTargetBelowRange;
    else if (St > maxSal) b.targetRangeRow = kRowTargetAboveRange;
    b.targetWarning = outsideWarningBand(St);
    b.tankWarning = outsideWarningBand(Sa);
    // With the warning set, the value is either below 25 or above 45, so one comparison picks the
    // row.
    if (b.tankWarning) b.tankWarningRow = Sa < 25 ? kRowNoticeablyLow : kRowNoticeablyHigh;
    b.targetGood = goodBand(St);
    b.tankGood = goodBand(Sa);

    const double d = St - Sa;
    // The sign is decided on rounded hundredths, so it agrees with the two decimals shown. For 35
    // and 34.996 the difference 0.004 rounds to 0 and counts as target met, not as an increase of
    // 0.00.
    const double n = std::nearbyint(d * 100);
    b.changeHundredths = ClampedInt(n);
    if (n < 0) {
        b.changeText = UiText(kRowReduction) + QStringLiteral("  ") + FormatRealFixed(d, 2) + QStringLiteral(" [psu]");
        // Warns of a change of more than 2 psu: from 37.01 to 35 gives -201 and warns, from 37 to
        // 35 gives -200 and does not.
        b.changeWarning = n < -200;
    } else if (n == 0) {
        b.changeText = UiText(kRowTargetMet);
        b.targetMet = true;
    } else {
        b.changeText = UiText(kRowIncrease) + QLatin1Char(' ') + FormatRealFixed(d, 2) + QStringLiteral(" [psu]");
        b.changeWarning = n > 200;
    }
    return b;
}

int GoodBandHintRow(TGoodBand band) {
    switch (band) {
    case TGoodBand::Optimal: return kRowOptimal;
    case TGoodBand::Acceptable: return kRowAcceptable;
    // 0 stands for no hint.
    default: return 0;
    }
}

// Builds two texts with matching lines, names and values, leaving out the form the page already
// shows. On the relative density page the lines carry neither the temperature nor the colon.
TOtherForms SalinityOtherForms(int format, double psu, double refTemp, int unitSystem, double pressure) {
    const bool rel = format == FormatRelDensity;
    // The Fahrenheit text is computed from kTargetTemperature, but the Celsius text is fixed; a
    // change of the constant needs a change here too.
    const QString at = unitSystem == 2 ? QStringLiteral("@") + FormatRealFixed(Celsius2Fahrenheit(kTargetTemperature), 0) + QStringLiteral("°F")
                                       : QStringLiteral("@25°C");
    const QString withTemp = rel ? QString() : QLatin1Char(' ') + at;
    const QString colon = rel ? QString() : QStringLiteral(" :");
    struct Line {
        int format, nameRow;
        QString value;
    };
    // The order here is the order of display. The psu line has no temperature note.
    const Line lines[] = {
        {FormatDensity, kRowDensity, FormatRealFixed(psuToDensity(psu), 4) + QStringLiteral(" [g/cm³]") + withTemp},
        {FormatConductivity, kRowConductivity, FormatRealFixed(psuToConductivity(psu, pressure), 1) + QStringLiteral(" [ms/cm]") + withTemp},
        {FormatRelDensity, kRowRelDensity, FormatRealFixed(psuToRelDensity(psu, refTemp), 4) + QStringLiteral(" [-]") + withTemp},
        {FormatPsu, kRowSalinity, FormatRealFixed(psu, 1) + QStringLiteral(" [psu]")},
    };
    TOtherForms out;
    for (const Line& l : lines) {
        if (l.format == format) continue;
        // The break goes before each line but the first, so neither text ends with an empty line.
        if (!out.names.isEmpty()) {
            out.names += QStringLiteral("\n");
            out.values += QStringLiteral("\n");
        }
        out.names += UiText(l.nameRow) + colon;
        out.values += l.value;
    }
    return out;
}

QString MixedWaterVolumeText(double St, double W, int unitSystem) {
    // W is in litres and grows linearly with salinity; at St = 0 the volume stays W. Gallons are
    // converted only for the display.
    const double litres = (1 + kSaltWaterGrowth * St) * W;
    return unitSystem == 2 ? FormatRealFixed(Liter2Gal(litres), 1) + QStringLiteral(" gal")
                           : FormatRealFixed(litres, 1) + QStringLiteral(" L");
}

bool IsSalinityTool(int tool) { return tool >= 1 && tool <= 6; }

int ToolTextRow(int tool) {
    // Entry 0 only fills the place so that tools 1 to 6 index directly. Tools 2 and 3 share an
    // entry, as do 4 and 5, and the two tables below group them the same way.
    static constexpr int rows[7] = {0, 1123, 1124, 1124, 1125, 1125, 1126};
    return IsSalinityTool(tool) ? rows[tool] : 0;
}

int ToolInfoRow(int tool) {
    static constexpr int rows[7] = {0, 1129, 1130, 1130, 1131, 1131, 1132};
    return IsSalinityTool(tool) ? rows[tool] : 0;
}

int ToolPictureIndex(int tool) {
    static constexpr int pictures[7] = {-1, 0, 1, 1, 2, 2, 3};
    // -1 means no picture, because 0 is already the index of the first one.
    return IsSalinityTool(tool) ? pictures[tool] : -1;
}

int MeasurementTypeTextRow(int type) {
    // The first three types use the same rows as the formats, but type 3 has its own text and not
    // that of relative density.
    static constexpr int rows[4] = {kRowSalinity, kRowDensity, kRowConductivity, 1127};
    return type >= 0 && type <= 3 ? rows[type] : 0;
}

// The log numbers the last two forms the other way round: conductivity is 3 and relative density
// 2. A logged number must therefore not be used as a format without turning it back. Other values
// pass through unchanged.
int LoggedSalinityState(int format) {
    if (format == FormatConductivity) return 3;
    if (format == FormatRelDensity) return 2;
    return format;
}
