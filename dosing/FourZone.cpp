/*
 * Places a calcium and alkalinity pair between two parallel sloping borders, rates calcium,
 * magnesium and alkalinity against fixed bands, and supplies the chart's axis with the same
 * borders as lines. The classification and the drawn lines share one slope and two offsets, so
 * changing a constant moves both together. Inputs are in mg/l and dKH; another alkalinity unit
 * enters only for the axis. No state is kept between calls.
 */
#include "dosing/FourZone.h"

#include <QStringList>

#include "core/Units.h"
#include "i18n/TextTable.h"
#include "i18n/UnitTexts.h"

namespace {
// The top of the dKH axis; the other units show the same alkalinity at their top.
constexpr double kTopDkh = 16.5;
constexpr double kBorderSlope = 7.7;
constexpr double kLowerBorderCa = 325;
constexpr double kUpperBorderCa = 400;

// Level of a value against the bands: below veryLow -2, below low -1, up to high 0, below
// veryHigh 1, from veryHigh on 2.
int levelOf(double v, double veryLow, double low, double high, double veryHigh) {
    // The tests climb, so each needs only its upper bound. Both ends of the middle band count as
    // level 0, while veryHigh itself is already 2: for calcium 330 gives -1, 450 gives 0 and 490
    // gives 2.
    if (v < veryLow) return -2;
    if (v < low) return -1;
    if (v <= high) return 0;
    if (v < veryHigh) return 1;
    return 2;
}
} // namespace

TFourZone FourZoneOf(double ca, double dKH) {
    TFourZone z;
    // At 8 dKH the borders are 386.6 and 461.6, so 420 mg/l Ca is state 2 and zone 0.
    z.L1 = kBorderSlope * dKH + kLowerBorderCa;
    z.L2 = kBorderSlope * dKH + kUpperBorderCa;
    z.State = ca < z.L1 ? 1 : ca < z.L2 ? 2 : 3;
    if (z.State == 1) z.Zone = 3;
    else if (z.State == 3) z.Zone = 4;
    else z.Zone = dKH > 10 ? 1 : dKH < 6 ? 2 : 0;
    return z;
}

QString ZoneText(int zone) { return zone >= 0 && zone <= 4 ? UiText(160 + zone) : QString(); }

QString FourZoneHint(int zone) { return UiText(179) + QString::number(zone) + QStringLiteral("\n -> ") + ZoneText(zone); }

int CaWarningLevel(double ca) { return levelOf(ca, 330, 360, 450, 490); }
int AlkWarningLevel(double dKH) { return levelOf(dKH, 4.5, 6, 10, 12); }
int MgWarningLevel(double mg) { return levelOf(mg, 1230, 1250, 1350, 1400); }

QString WarningLevelText(int level) {
    switch (level) {
    case -2: return UiText(205);
    case -1: return UiText(206);
    case 1: return UiText(208);
    case 2: return UiText(209);
    default: return {};
    }
}

QString WarningLine(double ca, double mg, double dKH) {
    QStringList parts;
    const std::pair<const char*, int> levels[] = {
        {"Ca ", CaWarningLevel(ca)}, {"Mg ", MgWarningLevel(mg)}, {"Alk ", AlkWarningLevel(dKH)}};
    for (const auto& [name, level] : levels)
        if (level != 0) parts << QString::fromLatin1(name) + WarningLevelText(level);
    return parts.join(QStringLiteral("; "));
}

double AlkInUnitIndex(double dKH, int alkUnitIndex) {
    switch (alkUnitIndex) {
    case 1: return dKH2Alkalinity(dKH);
    case 2: return dKH2AlkPPM(dKH);
    default: return dKH;
    }
}

TZoneAxis ZoneAxisFor(int alkUnitIndex) {
    TZoneAxis a;
    // An index out of range becomes dKH, as in the default of AlkInUnitIndex.
    const int unit = alkUnitIndex < 0 || alkUnitIndex > 2 ? 0 : alkUnitIndex;
    const double top = AlkInUnitIndex(kTopDkh, unit);
    // The calcium of the borders at the top, from the top in the unit converted back to dKH.
    const double k = unit == 1 ? Alkalinity2dKH(kBorderSlope) : unit == 2 ? kBorderSlope / dKH2AlkPPM(1) : kBorderSlope;
    switch (unit) {
    case 1:
        a.Title = UiText(144) + QLatin1Char(' ') + UiText(148);
        a.Maximum = 6;
        a.Step = 1;
        break;
    case 2:
        // AlkalinityTexts counts the units from 1, so ppm is 3 here although its index is 2.
        a.Title = UiText(144) + QLatin1Char(' ') + AlkalinityTexts(3).unit;
        a.Maximum = top;
        a.Step = 50;
        break;
    default:
        a.Title = UiText(98) + QLatin1Char(' ') + UiText(143);
        a.Maximum = kTopDkh;
        a.Step = 2;
        break;
    }
    // k * top has to come to 7.7 x 16.5 = 127.05 in each unit, which holds only while the unit
    // conversions are plain factors without an offset.
    a.Lower = {kLowerBorderCa, 0, k * top + kLowerBorderCa, top};
    a.Upper = {kUpperBorderCa, 0, k * top + kUpperBorderCa, top};
    return a;
}
