/*
 * Works out the daily volumes of five dosing containers and turns them into display texts, days of
 * reach and raise volumes, with helpers for container sizes, trace lines, saturation, salinity and
 * a consumption note. BalLiqInputOf gathers the settings into one input and CalcBalLiq computes
 * from it. Container T comes after the others, since its volume can depend on one of them. The
 * functions work only on their arguments and the text tables and keep no state.
 */
#include "dosing/LiquidDosing.h"

#include "core/Numbers.h"
#include "core/Units.h"
#include "i18n/TextTable.h"

#include <cmath>
#include <cstdlib>

QString DailyVolumeText(double dailyMl, int dosingVolumeUnit, QChar separator) {
    if (dosingVolumeUnit == 2) return FormatRealFixed(MilliLiter2Fl_oz(dailyMl), 2, separator);
    // The limit is tested before rounding, so 18.96 shows as 19.0 but 19 without a decimal.
    return FormatRealFixed(dailyMl, dailyMl < 19 ? 1 : 0, separator);
}

long long ContainerReachDays(int containerMl, double dailyMl) {
    // Keeps zero out of the division. A result of 0 can also mean that the container holds less
    // than one day's volume; 2000 ml at 30 ml a day gives 66.
    if (dailyMl <= 0) return 0;
    return ClampedInt<long long>(std::trunc(containerMl / dailyMl));
}

TFixedContainerSize FixedContainerSize(int containerMl, int unitMl) {
    TFixedContainerSize s;
    // A unit of 0 returns with the panel hidden, before it could become a divisor.
    if (unitMl <= 0) return s;
    s.PanelShown = true;
    s.Units = ClampedInt<long long>(std::nearbyint(static_cast<double>(containerMl) / unitMl));
    // 1995 ml in units of 500 rounds to 4 units and is 5 ml off, so it passes; 2000 ml in units of
    // 750 rounds to 3 and is 250 ml off, so it is invalid.
    s.Invalid = std::llabs(static_cast<long long>(unitMl) * s.Units - containerMl) > 10;
    return s;
}

bool NaClFreeSaltContainerInUse(bool naclFreeSaltBox, double msSalt) { return naclFreeSaltBox && msSalt > 0; }

QString TraceListLine(double containerMl, double amountPer1L, double concFactor, int traceRecType, int dosingVolumeUnit,
                      const QString& productName, QChar separator) {
    const bool dry = traceRecType != 0;
    QString amount, unit;
    if (dosingVolumeUnit == 2) {
        const double a = dry ? Gram2Ounces(amountPer1L) : MilliLiter2Fl_oz(amountPer1L);
        amount = FormatAmountFixed(containerMl * concFactor * a / 1000, 2, separator);
        unit = dry ? QStringLiteral(" [oz] ") : QStringLiteral(" [fl oz ] ");
    } else {
        // Dividing by 1000 turns the container's millilitres into litres: 2000 ml at factor 1.5
        // and 4 g per litre needs 12 g.
        amount = FormatAmountFixed(containerMl * concFactor * amountPer1L / 1000, 1, separator);
        unit = dry ? QStringLiteral(" [g] ") : QStringLiteral(" [ml] ");
    }
    return amount + unit + productName + QStringLiteral("\r\n");
}

TSaturationBars SaturationBars(double percent) {
    TSaturationBars b;
    b.PageBar = ClampedInt(std::trunc(percent));
    b.RecipeBar = std::min(b.PageBar, 100);
    // Tests the percentage before truncation, so 100.4 warns although both bars stand at 100.
    b.Warning = percent > 100;
    return b;
}

QString SaturationCellText(double percent) {
    if (percent <= 0) return QStringLiteral("-");
    if (percent > 100) return QString::fromUtf8("≥100%");
    // Reached only above 0 and up to 100, so 0.3 shows as 0% and not as a dash.
    return QString::number(ClampedInt<long long>(std::nearbyint(percent))) + QLatin1Char('%');
}

TBalLiqInput BalLiqInputOf(const TBallingEditors& e, double tankVolume, double caPerDay, double alkPerDay, double mgPerDay,
                           int dosingVolumeUnit, int alkalinityInput) {
    TBalLiqInput in;
    in.TankVolume = tankVolume;
    in.CaPerDay = caPerDay, in.AlkPerDay = alkPerDay, in.MgPerDay = mgPerDay;
    in.PurityCa = e.PurityCa, in.PurityAlk = e.PurityAlk, in.PurityMg = e.PurityMg;
    in.Containers = e.Containers;
    in.NaClFreeSaltBox = e.NaClFreeSaltBox;
    in.ContainerMl = e.ContainerMl;
    in.SepTraceMode = e.SepTraceMode;
    in.SepTraceAmountPer100L = e.SepTraceAmountPer100L, in.SepTraceAmountPercent = e.SepTraceAmountPercent;
    in.DosingVolumeUnit = dosingVolumeUnit;
    in.AlkalinityInput = alkalinityInput;
    return in;
}

TBalLiqResult CalcBalLiq(const TBalLiqInput& in, QChar separator) {
    TBalLiqResult r;
    const TBallingContainers& c = in.Containers;
    TBallingDayInput day;
    day.WaterVolume = in.TankVolume;
    day.CaPerDay = in.CaPerDay, day.AlkPerDay = in.AlkPerDay, day.MgPerDay = in.MgPerDay;
    day.PurityCa = in.PurityCa, day.PurityAlk = in.PurityAlk, day.PurityMg = in.PurityMg;
    day.NaClFreeSaltBox = in.NaClFreeSaltBox;
    const TBallingDay d = CalcBallingDay(day, c);
    r.NaCl = d.NaCl;
    for (int i = kContC; i <= kContF; ++i) r.Ml[static_cast<size_t>(i)] = d.Ml[static_cast<size_t>(i)];
    const int mode = in.SepTraceMode;
    // Modes 2, 3 and 4 tie the trace container to C, A and M, whose indices are mode - 2: mode 3
    // reads the volume of A. In other modes nothing is coupled.
    const double coupled = (mode >= 2 && mode <= 4) ? d.Ml[static_cast<size_t>(mode - 2)] : 0;
    r.Ml[kContT] = BallingLiqCalcCont_T(in.TankVolume, mode, in.SepTraceAmountPer100L, in.SepTraceAmountPercent, coupled);
    // Needs all five volumes, so it has to follow the calculation of T.
    for (size_t i = 0; i < 5; ++i) {
        r.ContainerReachDays[i] = ContainerReachDays(in.ContainerMl[i], r.Ml[i]);
        r.Text[i] = DailyVolumeText(r.Ml[i], in.DosingVolumeUnit, separator);
    }
    // Replaces the text the loop has just written, so it must stay after it.
    if (r.Ml[kContF] <= 0) r.Text[kContF] = QStringLiteral("---");

    // These run the container formulas with a fixed raise in place of the daily consumption, so
    // they depend on tank volume, purity and concentration but not on what is dosed each day.
    r.RaiseVolumeCa = BallingLiqCalcCont_C(in.TankVolume, 10, in.PurityCa, c).Ml;
    r.RaiseVolumeAlk = BallingLiqCalcCont_A(in.TankVolume, in.AlkalinityInput == 1 ? kDkhPerMeqRaise : 1, in.PurityAlk, c).Ml;
    r.RaiseVolumeMg = BallingLiqCalcCont_M(in.TankVolume, 10, in.PurityMg, c).Ml;
    r.CompensationNaCl = r.NaCl.NaClFormed;
    r.CompensationFreeSalt = r.NaCl.NaClFreeSaltAmount;
    return r;
}

// A NaN fails both comparisons and so also yields 34.8.
double CompensationSalinityFor(double tankPsu) { return (tankPsu > 25 && tankPsu < 45) ? tankPsu : 34.8; }

double CompensationTankPsu(const TSalinityReadings& r) { return r.InputFormat == 0 ? r.ActualPsu : r.TargetPsu; }

QString ConsumptionCommentText(const TConsumptionComment& c, QChar separator) {
    const QString mgl = UnitText(142, c.UnitSystem);
    QString alk;
    // The value is picked from the three fields, not converted, so the field of the chosen unit
    // must be filled. SameCommentToday compares whole strings: the same consumption in another
    // unit or with another separator counts as a different comment.
    switch (c.AlkalinityUnit) {
    case 2: alk = FormatRealFixed(c.AlkPerDayMeq, 2, separator) + QLatin1Char(' ') + UiText(148); break;
    case 3: alk = FormatRealFixed(c.AlkPerDayPpm, 1, separator) + QLatin1Char(' ') + UiText(848); break;
    default: alk = FormatRealFixed(c.AlkPerDay, 2, separator) + QLatin1Char(' ') + UiText(143); break;
    }
    return UiText(439) + QStringLiteral("Ca:") + FormatRealFixed(c.CaPerDay, 1, separator) + QLatin1Char(' ') + mgl +
           QStringLiteral("  Alk:") + alk + QStringLiteral("  Mg:") + FormatRealFixed(c.MgPerDay, 1, separator) +
           QLatin1Char(' ') + mgl;
}

bool SameCommentToday(const RecordList<TMeasurementRec, MaxMeasurements>& list, const QString& comment,
                      TDateTime nowLocal) {
    // The whole part of a date is its day. Records must become local before the floor: 45000.98 in
    // UTC is 45001.02 one hour further east, and so belongs to the next day.
    const double today = std::floor(nowLocal);
    for (int i = 1; i <= list.count(); ++i) {
        const TMeasurementRec& m = list[i];
        if (!m.LocallyDeleted && m.comment == comment && std::floor(UTCToLocalTime(m.date)) == today) return true;
    }
    return false;
}
