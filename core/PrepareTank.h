#pragma once
// Filling a new or empty tank: the sea-salt mix for a volume of fresh water and the volume of
// salt water it gives, and the two result texts of the preparation form.
#include <QString>

struct PrepareTankResult {
    bool saltFactorKnown = false; // false: the salt has no usable salt factor, saltGrams is 0
    bool volumeUsable = true;     // false: a volume or salinity below 0 (or not a number), nothing to mix
    double saltGrams = 0;         // salt mix for the fresh water
    double saltWaterLitres = 0;   // salt water obtained
};

// freshWaterLitres as its field shows it; targetSalinity in psu; salFact in psu per g/l (0 or
// below, or not a number: not known).
PrepareTankResult CalcPrepareTank(double freshWaterLitres, double targetSalinity, double salFact);

struct PrepareTankTexts {
    QString saltMixture; // "17800.5 [g]" or "627.9 [oz]"; "---" without a salt factor
    QString saltWater;   // "510.7 [L] salt water" or "134.9 [gal] salt water"; both "---" without a usable volume
};
// The result texts in the unit system (1 metric, 2 US) with the user's decimal separator;
// saltWaterWord is the words after the volume ("salt water" in the user's language).
PrepareTankTexts FormatPrepareTankResult(const PrepareTankResult& r, int unitSystem, const QString& saltWaterWord);
