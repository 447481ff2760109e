#include "dosing/LiquidDosing.h"

#include "core/Numbers.h"
#include "core/Units.h"

#include <cmath>
#include <cstdlib>

QString DailyVolumeText(double dailyMl, int dosingVolumeUnit, QChar separator) {
    if (dosingVolumeUnit == 2) return FormatRealFixed(MilliLiter2Fl_oz(dailyMl), 2, separator);
    return FormatRealFixed(dailyMl, dailyMl < 19 ? 1 : 0, separator);
}

long long ContainerReachDays(int containerMl, double dailyMl) {
    if (dailyMl <= 0) return 0;
    return static_cast<long long>(std::trunc(containerMl / dailyMl));
}

TFixedContainerSize FixedContainerSize(int containerMl, int unitMl) {
    TFixedContainerSize s;
    if (unitMl <= 0) return s;
    s.PanelShown = true;
    s.Units = static_cast<long long>(std::nearbyint(static_cast<double>(containerMl) / unitMl));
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
        amount = FormatRealFixed(containerMl * concFactor * a / 1000, 2, separator);
        unit = dry ? QStringLiteral(" [oz] ") : QStringLiteral(" [fl oz ] ");
    } else {
        amount = FormatRealFixed(containerMl * concFactor * amountPer1L / 1000, 1, separator);
        unit = dry ? QStringLiteral(" [g] ") : QStringLiteral(" [ml] ");
    }
    return amount + unit + productName + QStringLiteral("\r\n");
}

TSaturationBars SaturationBars(double percent) {
    TSaturationBars b;
    b.PageBar = static_cast<int>(std::trunc(percent));
    b.RecipeBar = std::min(b.PageBar, 100);
    b.Warning = percent > 100;
    return b;
}

QString SaturationCellText(double percent) {
    if (percent <= 0) return QStringLiteral("-");
    if (percent > 100) return QString::fromUtf8("≥100%");
    return QString::number(static_cast<long long>(std::nearbyint(percent))) + QLatin1Char('%');
}
