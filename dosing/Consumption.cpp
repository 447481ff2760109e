/*
 * Works out daily consumption of calcium, alkalinity and magnesium from measurements, from a
 * coupled partner or from an estimate, and formats it for display. Alkalinity is computed in dKH
 * throughout and converted only where it enters or is shown. The coupling comes from
 * CaAlkCoupling, and the functions hold no state.
 */
#include "dosing/Consumption.h"

#include "core/Numbers.h"
#include "core/Units.h"
#include "dosing/CaAlkCoupling.h"
#include "i18n/TextTable.h"
#include "tables/CamRecipes.h"

#include <algorithm>
#include <cmath>

namespace {
// The unit rows of alkalinity: the same text in every column.
int alkUnitRow(int unit) { return unit == 2 ? 148 : unit == 3 ? 848 : 143; }
QString withUnit(const QString& number, const QString& unit) { return number + QLatin1Char(' ') + unit; }
} // namespace

// The bar counts in hundredths, so 1.23 stands at 123; rounding comes before the conversion to an
// integer.
int ConsumptionBarPosition(double value) { return ClampedInt(std::nearbyint(value * 100)); }

QString ConsumptionMirrorText(double value, QChar separator) { return FormatRealGeneral(value, separator); }

// Keeps the divisor of the daily rates at 1 or more.
int CountedDays(int days) { return days <= 0 ? 1 : days; }

TMeasuredConsumption ConsumptionByMeasurement(double start, double end, int days) {
    TMeasuredConsumption c;
    c.Days = CountedDays(days);
    // A value that rose counts as no consumption. From 430 to 400 in 3 days is a drop of 30, 10 a
    // day.
    c.Drop = std::max(0.0, start - end);
    c.PerDay = c.Drop / c.Days;
    return c;
}

TMeasuredConsumption AlkConsumptionByMeasurement(double start, double end, int days, int alkalinityUnit) {
    TMeasuredConsumption c;
    c.Days = CountedDays(days);
    // The difference is converted, not the two readings, so Drop and PerDay are in dKH whatever
    // unit was measured.
    c.Drop = std::max(0.0, AlkalinityToDkh(start - end, alkalinityUnit));
    c.PerDay = c.Drop / c.Days;
    return c;
}

QString AlkDropText(double dropDkh, int alkalinityUnit, QChar separator) {
    return FormatRealFixed(DkhToAlkalinity(dropDkh, alkalinityUnit), alkalinityUnit == 3 ? 1 : 2, separator);
}

QString AlkPerDayText(double perDayDkh, int alkalinityUnit, QChar separator) {
    return FormatRealFixed(DkhToAlkalinity(perDayDkh, alkalinityUnit), 2, separator);
}

// Leaves the end values at their defaults and sets each start one day's coupled use above its own
// end, so the three units describe the same drop.
TAlkMeasurementInputs AlkInputsFollowingCa(double caPerDay, double ratio) {
    TAlkMeasurementInputs a;
    const double alk = CoupledAlkPerDay(caPerDay, ratio);
    a.StartDkh = alk + a.EndDkh;
    a.StartMeq = dKH2Alkalinity(alk) + a.EndMeq;
    a.StartPpm = dKH2AlkPPM(alk) + a.EndPpm;
    return a;
}

TCaMeasurementInputs CaInputsFollowingAlk(double alkPerDayDkh, double ratio) {
    TCaMeasurementInputs c;
    // A ratio of 0 or less couples to 0, so start and end are then equal.
    c.Start = c.End + CoupledCaPerDay(alkPerDayDkh, ratio);
    return c;
}

QString DosageCaMgText(double perDay, int dosingVolumeUnit, QChar separator) {
    return withUnit(FormatRealFixed(perDay, 2, separator), DosingUnitText(142, dosingVolumeUnit));
}

QString DosageAlkText(double perDayDkh, int alkalinityUnit, QChar separator) {
    return withUnit(FormatRealFixed(DkhToAlkalinity(perDayDkh, alkalinityUnit), alkalinityUnit == 3 ? 1 : 2, separator),
                    UiText(alkUnitRow(alkalinityUnit)));
}

bool ConsumptionBalanced(double caPerDay, double alkPerDayDkh) {
    const double e = caPerDay * kStandardCaAlkBalanceRatio;
    // Accepts 2 % either way: for 2 dKH the calcium must be worth 1.96 to 2.04 dKH. With both at 0
    // the test holds, so no consumption counts as balanced.
    return e >= 0.98 * alkPerDayDkh && e <= 1.02 * alkPerDayDkh;
}

TDailyConsumption BalanceChoiceConsumption(TBalanceChoice choice, const TDailyConsumption& d) {
    // Any other choice returns this copy unchanged, and magnesium passes through in every case.
    TDailyConsumption c = d;
    if (choice == TBalanceChoice::FollowAlk) c.Ca = CoupledCaPerDay(d.Alk, kStandardCaAlkBalanceRatio);
    if (choice == TBalanceChoice::FollowCa) c.Alk = CoupledAlkPerDay(d.Ca, kStandardCaAlkBalanceRatio);
    return c;
}

TDailyConsumption ConsumptionEstimateFor(int item, const TDailyConsumption& previous) {
    constexpr double alk[] = {0.3, 0.8, 1.2, 1.8};
    constexpr double mg[] = {0.2, 0.4, 0.8, 1.0};
    // Checked before the cast, since a negative item would turn into a huge index.
    if (item < 0 || item > 3) return previous;
    const auto i = static_cast<size_t>(item);
    // Only alkalinity and magnesium are tabled; calcium follows from the standard ratio, so 0.3
    // dKH gives about 2.14 mg/l.
    return {CoupledCaPerDay(alk[i], kStandardCaAlkBalanceRatio), alk[i], mg[i]};
}

QString ConsumptionEstimateText(const TDailyConsumption& c, int alkalinityUnit, int unitSystem, QChar separator) {
    const QString perDay = UiText(223), gap = QStringLiteral("     ");
    const QString mgl = UnitText(142, unitSystem);
    // One decimal more than DosageAlkText shows, in each unit.
    const QString alk = FormatRealFixed(DkhToAlkalinity(c.Alk, alkalinityUnit), alkalinityUnit == 3 ? 2 : 3, separator);
    return QStringLiteral("Ca:") + withUnit(FormatRealFixed(c.Ca, 2, separator), mgl) + perDay + gap + QStringLiteral("Alk:") +
           withUnit(alk, UiText(alkUnitRow(alkalinityUnit))) + perDay + gap + QStringLiteral("Mg:") +
           withUnit(FormatRealFixed(c.Mg, 2, separator), mgl) + perDay;
}
