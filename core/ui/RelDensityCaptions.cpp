/*
 * Both captions share one base, the second adding the 25 °C suffix, or the equal 77 °F; a
 * unitSystem other than 2 gets the metric form.
 */
#include "core/ui/RelDensityCaptions.h"

#include "core/Numbers.h"
#include "i18n/TextTable.h"

namespace {
constexpr int kRowAt = 20, kRowDegrees = 152;
}

TRelDensityCaptions RelDensityCaptions(double referenceTemperature, int unitSystem) {
    const bool us = unitSystem == 2;
    TRelDensityCaptions c;
    c.unit = QStringLiteral("[-]@") + FormatRealFixed(referenceTemperature, 1) + UnitText(kRowDegrees, us ? 2 : 1);
    c.unitAt25 = c.unit + QLatin1Char(' ') + UiText(kRowAt) + (us ? QStringLiteral(" 77°F") : QStringLiteral(" 25°C"));
    return c;
}
