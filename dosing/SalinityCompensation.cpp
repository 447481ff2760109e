/*
 * Builds the rows of a table that adds up the daily salt amounts and derives from the running
 * total the rise in salinity, the water to replace and the salt mix to leave out. Calculation
 * stays in grams and litres; the two lambdas convert only while a cell is written.
 */
#include "dosing/SalinityCompensation.h"

#include "core/Numbers.h"
#include "core/Units.h"
#include "i18n/TextTable.h"

namespace {
const QString kNone = QStringLiteral("---");
} // namespace

TCompensationTable SalinityCompensationTable(const TCompensationInput& in, QChar sep) {
    TCompensationTable t;
    if (in.Days <= 0) return t;
    const bool us = in.UnitSystem == 2;
    const QString weightUnit = UnitText(139, in.UnitSystem), volumeUnit = UnitText(138, in.UnitSystem);
    const auto weight = [&](double g, int metricDecimals) {
        return FormatRealFixed(us ? Gram2Ounces(g) : g, us ? 2 : metricDecimals, sep) + QLatin1Char(' ') + weightUnit;
    };
    const auto volume = [&](double l) { return FormatRealFixed(us ? Liter2Gal(l) : l, 2, sep) + QLatin1Char(' ') + volumeUnit; };
    for (int n = 1; n <= in.Days; ++n) {
        const double total = n * (in.NaCl + in.FreeSalt);
        QStringList row;
        if (in.Days == 1)
            row << UiText(171);
        else
            row << QString::number(n) + QLatin1Char(' ') + UiText(n > 1 ? 1001 : 1000);
        row << weight(n * in.NaCl, 1) << weight(n * in.FreeSalt, 1) << weight(total, 1);
        if (in.TankVolume != 0) {
            const double rise = total / in.TankVolume;
            row << FormatRealFixed(rise, 2, sep) + QStringLiteral(" [psu]");
            // The rise grows with the days, so the last row to pass is the one kept. With 25 g a
            // day in 200 l the rises are 0.125, 0.25 and 0.375, which selects row 2.
            if (rise <= kCompensationRiseLimit) t.SelectedRow = n;
        } else {
            row << kNone;
        }
        row << (in.Salinity != 0 ? volume(total / in.Salinity) : kNone);
        row << (in.SalFact != 0 ? weight(total / in.SalFact, 1) : kNone);
        t.Rows.push_back(row);
    }
    return t;
}

std::vector<int> CompensationColumnPercents(int choice) {
    std::vector<int> w{12, 8, 12, 10, 15, 42, 44};
    // Width 0 takes the other choice's column away.
    if (choice == 0) w[5] = 44, w[6] = 0;
    if (choice == 1) w[5] = 0, w[6] = 44;
    return w;
}
