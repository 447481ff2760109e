/*
 * Turns the readings and wishes of the reactor and lime water pages into daily amounts and their
 * label texts. The reactor path goes from collected millilitres to a flow per day, then through
 * CaX_Dosage to a result whose valid flag decides between a figure and "---". The lime water path
 * turns a rise in any unit into calcium, then into litres a day, and separately turns a container
 * volume into weighed amounts. Calcium and alkalinity are tied by one standard ratio throughout.
 * The functions keep no state between calls, so each result depends on its arguments and the text
 * table.
 */
#include "dosing/Reactor.h"

#include <cmath>

#include "core/Numbers.h"
#include "i18n/TextTable.h"
#include "tables/CamRecipes.h"

namespace {
constexpr double kMinutesPerDay = 1440;
// Litres of lime water per 100 litres of tank water and mg/l of calcium rise.
constexpr double kSaturatedDose = 0.1228, kWithVinegarDose = 0.04912;
// What one litre gives 100 litres, as the recipes state it (1 / 0.1288 and 1 / 0.05152: their
// own figures, not the reciprocals of the doses above).
constexpr double kSaturatedInfoCa = 7.763975155279503, kWithVinegarInfoCa = 19.40993788819876;
// Grams of calcium hydroxide and millilitres of vinegar per litre of mixing container.
constexpr double kSaturatedGramsPerLitre = 4, kWithVinegarGramsPerLitre = 8.9, kVinegarMlPerLitre = 11.9;
// A coated teaspoon holds 5 ml of calcium hydroxide powder at 2.24 g/ml.
constexpr double kPowderGramsPerMl = 2.24, kTeaspoonMl = 5;

// Rows of the text table. The gram and millilitre rows are read through UnitText, which also takes
// the unit system, so one row serves both the metric and the US label.
constexpr int kRowReactorFlow = 1548, kRowLitresPerDay = 1546, kRowGallonsPerDay = 1547;
constexpr int kRowGrams = 139, kRowMillilitres = 435, kRowTeaspoons = 1573;

QString blank() { return QStringLiteral(" "); }
// An amount that cannot be given.
const QString kNoAmount = QStringLiteral("---");
} // namespace

int ClampCaXMl(int ml) { return ml <= 0 ? 1 : ml; }
double ClampCaXMins(double mins) { return mins < 0.1 ? 0.1 : mins; }
double ClampCaXCa(double ca) { return ca <= 0 ? 1 : ca; }
double ClampCaXAlk(double dKH) { return dKH < 1 ? 1 : dKH; }
double ClampCaXAlkTwin(double value) { return value < 0 ? 0 : value; }

// Scales the collected volume to a whole day: 100 ml in 60 minutes is 100 * 1440 / 60 = 2400 ml.
// The test also turns a NaN time into 0.
double CaXFlowPerDay(double ml, double mins) { return mins > 0 ? ml * kMinutesPerDay / mins : 0; }

QString CaXFlowText(double flowMlPerDay, int unitSystem) {
    const double litres = flowMlPerDay / 1000;
    // One flag picks both the conversion and the label, so the number and its unit cannot
    // disagree.
    const bool us = unitSystem == 2;
    return UiText(kRowReactorFlow) + blank() + FormatRealFixed(us ? Liter2Gal(litres) : litres, 1) + blank() +
           UiText(us ? kRowGallonsPerDay : kRowLitresPerDay);
}

// Only the measured element is subtracted; the other follows from the ratio. With 80 mg/l more
// calcium in the outlet, 2400 ml a day and a 200 litre tank, calcium a day is 80 * 2.4 / 200 =
// 0.96 mg/l.
TCaXResult CaX_Dosage(const TCaXInput& in) {
    TCaXResult r;
    if (in.measureCa) {
        r.dCa = in.reactorCa - in.tankCa;
        r.dKH = r.dCa * kStandardCaAlkBalanceRatio;
    } else {
        r.dKH = in.reactorAlk - in.tankAlk;
        r.dCa = r.dKH / kStandardCaAlkBalanceRatio;
    }
    // The ratio is positive, so testing dCa covers an alkalinity measurement as well.
    r.outletTooLow = r.dCa <= 0 || in.flowMlPerDay <= 0;
    // The differences are already filled in on this early return. A missing tank volume leaves
    // valid false without raising outletTooLow, so the two cases stay distinguishable.
    if (r.outletTooLow || in.tankLitres <= 0) return r;
    const double litresPerDay = in.flowMlPerDay / 1000;
    r.caPerDay = r.dCa * litresPerDay / in.tankLitres;
    r.dKHPerDay = r.dKH * litresPerDay / in.tankLitres;
    r.valid = true;
    return r;
}

QString CaXCaResultText(const TCaXResult& r) {
    if (!r.valid) return QStringLiteral("---");
    return FormatRealFixed(r.caPerDay, 2) + QStringLiteral(" mg/l");
}

QString CaXAlkResultText(const TCaXResult& r, int alkalinityUnit) {
    if (!r.valid) return QStringLiteral("---");
    switch (alkalinityUnit) {
    case 2: return FormatRealFixed(dKH2Alkalinity(r.dKHPerDay), 2) + QStringLiteral(" mEq");
    case 3: return FormatRealFixed(dKH2AlkPPM(r.dKHPerDay), 1) + QStringLiteral(" ppm");
    // Unit 1 and any unlisted unit are shown in dKH.
    default: return FormatRealFixed(r.dKHPerDay, 2) + QStringLiteral(" °dKH");
    }
}

TKalkRaise KalkRaiseFromCa(double ca) {
    TKalkRaise r;
    r.ca = ca;
    r.dKH = ca * kStandardCaAlkBalanceRatio;
    r.meq = dKH2Alkalinity(r.dKH);
    r.ppm = dKH2AlkPPM(r.dKH);
    r.caDecimals = 1;
    r.dKHDecimals = r.meqDecimals = r.ppmDecimals = 2;
    return r;
}

TKalkRaise KalkRaiseFromAlk(double value, int alkalinityUnit) {
    TKalkRaise r;
    r.dKH = alkalinityUnit == 2 ? Alkalinity2dKH(value) : alkalinityUnit == 3 ? AlkPPM2dKH(value) : value;
    // The edited unit keeps the typed value itself instead of a round trip through dKH, which
    // could alter its last digits.
    r.meq = alkalinityUnit == 2 ? value : dKH2Alkalinity(r.dKH);
    r.ppm = alkalinityUnit == 3 ? value : dKH2AlkPPM(r.dKH);
    r.ca = r.dKH / kStandardCaAlkBalanceRatio;
    r.caDecimals = r.dKHDecimals = r.meqDecimals = 1;
    // With dKH edited, -1 tells the page to leave the ppm decimals alone.
    r.ppmDecimals = alkalinityUnit == 2 || alkalinityUnit == 3 ? 1 : -1;
    return r;
}

double KalkLitresPerDay(int recipe, double tankLitres, double caRise) {
    // Written as negated comparisons so that NaN is refused together with negative values; a plain
    // "< 0" would let it through.
    if (!(tankLitres >= 0) || !(caRise >= 0)) return -1;
    double litres = -1;
    // A 200 litre tank and a rise of 4 mg/l need 200 * 4 * 0.1228 / 100 = 0.98 litres, or 0.39
    // with vinegar.
    if (recipe == kKalkSaturated) litres = tankLitres * caRise * kSaturatedDose / 100;
    if (recipe == kKalkWithVinegar) litres = tankLitres * caRise * kWithVinegarDose / 100;
    // A product that overflows to infinity also becomes "no amount".
    return std::isfinite(litres) ? litres : -1;
}

double KalkCaPerLitreIn100(int recipe) {
    if (recipe == kKalkSaturated) return kSaturatedInfoCa;
    if (recipe == kKalkWithVinegar) return kWithVinegarInfoCa;
    return 0;
}

QString KalkCaInfoText(int recipe) {
    return QStringLiteral("Ca: +") + FormatRealFixed(KalkCaPerLitreIn100(recipe), 1) + QStringLiteral(" [mg/l]");
}

QString KalkAlkInfoText(int recipe, int alkalinityUnit) {
    // For saturated lime water this is 7.764 * 0.14017666 = 1.09 dKH, shown as 1.1.
    const double dKH = KalkCaPerLitreIn100(recipe) * kStandardCaAlkBalanceRatio;
    const QString prefix = QStringLiteral("Alk: +");
    switch (alkalinityUnit) {
    case 2: return prefix + FormatRealFixed(dKH2Alkalinity(dKH), 1) + QStringLiteral(" [mEq]");
    case 3: return prefix + FormatRealFixed(dKH2AlkPPM(dKH), 1) + QStringLiteral(" [PPM]");
    default: return prefix + FormatRealFixed(dKH, 1) + QStringLiteral(" [dKH]");
    }
}

QString KalkLitresText(double litresPerDay, int unitSystem) {
    if (unitSystem == 2) return FormatRealFixed(Liter2Gal(litresPerDay), 2) + QStringLiteral(" [gal]");
    return FormatRealFixed(litresPerDay, 2) + QStringLiteral(" [L]");
}

// The comparison is strict: a container that holds exactly one day's amount is large enough.
bool KalkContainerTooSmall(double containerLitres, double litresPerDay) { return containerLitres < litresPerDay; }

TKalkMix KalkMix(int recipe, double containerLitres) {
    TKalkMix m;
    // Zero is accepted and yields a valid mix of zero amounts; negative, NaN and infinite volumes
    // are not.
    if (!(containerLitres >= 0) || !std::isfinite(containerLitres)) {
        m.valid = false;
        return m;
    }
    if (recipe == kKalkSaturated) {
        m.grams = containerLitres * kSaturatedGramsPerLitre;
    } else if (recipe == kKalkWithVinegar) {
        m.grams = containerLitres * kWithVinegarGramsPerLitre;
        m.vinegarMl = containerLitres * kVinegarMlPerLitre;
    }
    // Grams over density give millilitres of powder, then spoons: 4 litres with vinegar take 35.6
    // g, and 35.6 / 2.24 / 5 = 3.2 spoons.
    m.teaspoons = m.grams / kPowderGramsPerMl / kTeaspoonMl;
    return m;
}

QString KalkGramsText(const TKalkMix& mix, int unitSystem) {
    if (!mix.valid) return kNoAmount;
    const double amount = unitSystem == 2 ? Gram2Ounces(mix.grams) : mix.grams;
    return FormatRealFixed(amount, 1) + blank() + UnitText(kRowGrams, unitSystem);
}

QString KalkTeaspoonsText(const TKalkMix& mix) {
    if (!mix.valid) return kNoAmount;
    return FormatRealFixed(mix.teaspoons, 1) + blank() + UiText(kRowTeaspoons);
}

QString KalkVinegarText(const TKalkMix& mix, int unitSystem) {
    if (!mix.valid) return kNoAmount;
    // A fluid ounce is nearly 30 ml, so it needs the decimal that whole millilitres do without.
    if (unitSystem == 2) return FormatRealFixed(MilliLiter2Fl_oz(mix.vinegarMl), 1) + blank() + UnitText(kRowMillilitres, 2);
    return FormatRealFixed(mix.vinegarMl, 0) + blank() + UnitText(kRowMillilitres, 1);
}
