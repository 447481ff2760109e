/*
 * Builds the labels and formatted values that depend on the unit settings. The alkalinity ranges
 * and readings start out in dKH and are converted only while being formatted, with the label taken
 * from the text table or added as a literal. The functions keep no state, so a caller has to ask
 * again after a unit change.
 */
#include "i18n/UnitTexts.h"

#include <cmath>

#include "core/Numbers.h"
#include "core/Units.h"
#include "i18n/TextTable.h"

namespace {
constexpr int kRowDkh = 143;
constexpr int kRowMeq = 148;
constexpr int kRowPpm = 848;
constexpr int kRowPerDay = 223;
constexpr int kRowInfoDkh = 849;
// The usual range of a consumption reading, in dKH.
constexpr double kDeltaLow = 1.0;
constexpr double kDeltaHigh = 3.0;
} // namespace

int DosingVolumeUnitFromChoice(int choiceItem, int unitSystem, int current) {
    switch (choiceItem) {
    // The two numberings agree: unit system 1 (metric) gives 1 (ml), 2 (US) gives 2 (fl oz).
    case 0: return unitSystem;
    case 1: return 1;
    case 2: return 2;
    default: return current;
    }
}

AlkalinityUnitTexts AlkalinityTexts(int alkalinityUnit) {
    AlkalinityUnitTexts t;
    if (alkalinityUnit < 1 || alkalinityUnit > 3) return t;
    const int unitRow[] = {kRowDkh, kRowMeq, kRowPpm};
    t.unit = UiText(unitRow[alkalinityUnit - 1]);
    t.perDay = t.unit + UiText(kRowPerDay);
    // The info rows follow each other in unit order: 849 for dKH, 850 for meq/l, 851 for ppm.
    t.infoRow = kRowInfoDkh + alkalinityUnit - 1;
    // The range's ends are rounded half away from zero, as the unit's usual texts read.
    const auto oneDecimal = [](double v) { return FormatRealFixed(std::round(v * 10 * (1 + 1e-12)) / 10, 1); };
    const auto range = [&oneDecimal](double low, double high, const char* unit) {
        return oneDecimal(low) + QStringLiteral("..") + oneDecimal(high) + QString::fromUtf8(unit);
    };
    switch (alkalinityUnit) {
    case 1:
        t.consumptionDelta = range(kDeltaLow, kDeltaHigh, "°dH");
        t.critOverdose = QStringLiteral("15 [dKH]");
        t.consPerDay = QStringLiteral("0,3 .. 2,0 [dKH]");
        break;
    case 2:
        t.consumptionDelta = range(dKH2Alkalinity(kDeltaLow), dKH2Alkalinity(kDeltaHigh), "mEq/l");
        t.critOverdose = QStringLiteral("5,5 [mEq]");
        t.consPerDay = QStringLiteral("0,1 .. 0,7 [mEq]");
        break;
    // Only unit 3 arrives here, as the check at the top has returned for everything outside 1..3.
    default:
        t.consumptionDelta = range(dKH2AlkPPM(kDeltaLow), dKH2AlkPPM(kDeltaHigh), "ppm");
        t.critOverdose = QStringLiteral("270 [ppm]");
        t.consPerDay = QStringLiteral("5 .. 35 [ppm]");
        break;
    }
    return t;
}

// The system picks the Ca and Mg label without converting the figures, and the alkalinity unit is
// chosen apart from it: 420, 8 and 1300 with system 2 and alkalinity unit 1 read "Ca:420ppm
// Alk:8.0°dKH Mg:1300ppm".
QString CAMvalues2Str(double Ca, double dKH, double Mg, const TUnitChoice& units) {
    const QString unit = units.System == 2 ? QStringLiteral("ppm") : QStringLiteral("mg/l");
    QString alk;
    switch (units.Alkalinity) {
    case 2: alk = FormatRealFixed(dKH2Alkalinity(dKH), 1) + QStringLiteral("mEq"); break;
    case 3: alk = FormatRealFixed(dKH2AlkPPM(dKH), 0) + QStringLiteral("ppm"); break;
    default: alk = FormatRealFixed(dKH, 1) + QStringLiteral("°dKH"); break;
    }
    return QStringLiteral("Ca:") + FormatRealFixed(Ca, 0) + unit + QStringLiteral(" Alk:") + alk + QStringLiteral(" Mg:") +
           FormatRealFixed(Mg, 0) + unit;
}
