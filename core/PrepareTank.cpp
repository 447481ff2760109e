#include "core/PrepareTank.h"

#include <cmath>

#include "core/Numbers.h"
#include "core/Units.h"

namespace {
// Litres of salt water per litre of fresh water and psu of dissolved salt.
constexpr double kVolumePerPsu = 0.00061669;
} // namespace

PrepareTankResult CalcPrepareTank(double freshWaterLitres, double targetSalinity, double salFact) {
    PrepareTankResult r;
    r.saltFactorKnown = salFact > 0; // also false for NaN
    // No amount to weigh or water to mix is negative: such inputs give none.
    r.volumeUsable = freshWaterLitres >= 0 && targetSalinity >= 0 && std::isfinite(freshWaterLitres) && std::isfinite(targetSalinity);
    if (!r.volumeUsable) return r;
    if (r.saltFactorKnown) r.saltGrams = freshWaterLitres * targetSalinity / salFact;
    r.saltWaterLitres = freshWaterLitres * (1 + targetSalinity * kVolumePerPsu);
    return r;
}

PrepareTankTexts FormatPrepareTankResult(const PrepareTankResult& r, int unitSystem, const QString& saltWaterWord) {
    PrepareTankTexts t;
    const bool us = unitSystem == 2;
    if (!r.volumeUsable) {
        t.saltMixture = t.saltWater = QStringLiteral("---");
        return t;
    }
    if (!r.saltFactorKnown) t.saltMixture = QStringLiteral("---");
    else if (us) t.saltMixture = FormatRealFixed(Gram2Ounces(r.saltGrams), 1) + QStringLiteral(" [oz]");
    else t.saltMixture = FormatRealFixed(r.saltGrams, 1) + QStringLiteral(" [g]");
    if (us) t.saltWater = FormatRealFixed(Liter2Gal(r.saltWaterLitres), 1) + QStringLiteral(" [gal] ") + saltWaterWord;
    else t.saltWater = FormatRealFixed(r.saltWaterLitres, 1) + QStringLiteral(" [L] ") + saltWaterWord;
    return t;
}
