/*
 * Converts between wanted rises in calcium, alkalinity and magnesium, grams of salt, and
 * millilitres of stock solution. The weight functions give grams for a rise, the container
 * functions turn those into volumes through the real concentrations, and the consumption functions
 * go the opposite way, from a daily volume to a rise. Nothing here keeps state: results follow
 * from the arguments and constants. Volumes of water are in litres, stock concentrations in grams
 * per litre, and shares and purities in percent. Where a divisor could be zero, many functions
 * return 0 instead of dividing.
 */
#include "tables/CamRecipeChemistry.h"

#include "core/Numbers.h"
#include "core/Units.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kCaMgPerMol = 40078;   // mg of calcium per mole
// The element and salt masses from here on are in grams per mole, unlike the milligrams above.
constexpr double kCa = 40.078;
constexpr double kMg = 24.305;
constexpr double kNaHCO3 = 84.0069;
constexpr double kNa2CO3 = 105.988736;
// Degrees of carbonate hardness that one milliequivalent per litre stands for.
constexpr double kDkhPerMeq = 2.809;
// Water content from which a salt counts as hydrated; the saturation limits and the salt names
// share it, so they switch together.
constexpr double kHydrateThreshold = 10;

// Equivalents of alkalinity per mole of sodium carbonate by model; 0 for an unknown model.
double carbonateEquivalents(int model) { return model == 0 ? 2 : model == 1 ? 1 : 0; }
} // namespace

// Here w is the percentage of the full hydrate, not water by weight: 0 gives the anhydrous salt,
// 100 the dihydrate with 110.9834 + 36.0305 = 147.0139. The magnesium salts below work alike, with
// six and seven waters at 100.
double MolarMassCaCl2(double w) { return 110.9834 + 36.0305 * w / 100; }
double MolarMassMgCl2(double w) { return 95.2104 + 108.0916 * w / 100; }
double MolarMassMgSO4(double w) { return 120.3686 + 126.1069 * w / 100; }

// The limits jump at the threshold and are not interpolated: 9.9 gives 740 g per litre, 10 gives
// 986.5. The two functions below do the same.
double CaCl2SaturationLimit(double w) { return w >= kHydrateThreshold ? 986.5 : 740; }
double MgCl2SaturationLimit(double w) { return w >= kHydrateThreshold ? 1700 : 542; }
double MgSO4SaturationLimit(double w) { return w >= kHydrateThreshold ? 710 : 300; }

double Calculate_Balling_WeightInGramm_C(double V, double d, double caCl2Water, double P) {
    if (P <= 0) return 0;
    // V * d is the calcium needed in mg. For 100 litres, a rise of 10 mg/l, the dihydrate and 100
    // % purity: 1000 * 147.0139 / 40078 = 3.67 g. Lower purity raises the weight in proportion.
    return V * d * MolarMassCaCl2(caCl2Water) / kCaMgPerMol * 100 / P;
}

double Calculate_Balling_WeightInGramm_A(double V, double d, double a1, double a2, double P, int model) {
    if (model != 0 && model != 1) return 0;
    // a1 and a2 are weights of bicarbonate and carbonate, and eq is the equivalents in their sum.
    // Only their proportion matters, because the result divides the sum by eq. With a2 = 0, 100
    // litres, a rise of 1 and full purity this gives 100 * 84.0069 / 2809 = 2.99 g.
    const double eq = a1 / kNaHCO3 + carbonateEquivalents(model) * a2 / kNa2CO3;
    if (P <= 0 || eq <= 0) return 0;
    return V * d * (a1 + a2) * 100 / P / (eq * 1000 * kDkhPerMeq);
}

double Calculate_Balling_WeightInGramm_M(double V, double d, double r1, double mgCl2Water, double mgSO4Water, double P) {
    const double r2 = 100 - r1;
    // Grams of magnesium in one gram of the mix, with r1 as the chloride's share by weight. Pure
    // hexahydrate gives 24.305 / 203.302 = 0.1196, so 1000 mg of magnesium need about 8.36 g.
    const double mgPerGram = r1 / 100 * kMg / MolarMassMgCl2(mgCl2Water) + r2 / 100 * kMg / MolarMassMgSO4(mgSO4Water);
    if (P <= 0 || mgPerGram <= 0) return 0;
    return V * d * 100 / P / (mgPerGram * 1000);
}

CamRealConcentrations SetStandardDosageConcentrations(const CamConcentrationInput& in) {
    CamRealConcentrations c;
    c.Ca = in.msCa;
    // The total is split by the share of the first salt: 80 g per litre at a share of 25 becomes
    // 20 and 60.
    c.Alk1 = in.msAlk * in.alkRatio1 / 100;
    c.Alk2 = in.msAlk * (100 - in.alkRatio1) / 100;
    c.Mg1 = in.msMg * in.mgRatio1 / 100;
    c.Mg2 = in.msMg * (100 - in.mgRatio1) / 100;
    c.Salt = in.naclFreeSalt ? in.msSalt : 0;
    return c;
}

// Lets all containers be dosed with the same volume: the one with the largest daily volume keeps
// its concentration and the others are thinned in proportion. Daily volumes of 20, 10, 5 and 0 ml
// give factors of 1, 0.5, 0.25 and 0.
CamEqualDosage CalculateEqualDosageConcentrations(const CamConcentrationInput& in, const double dailyMl[4]) {
    CamEqualDosage out;
    int ref = -1;
    for (int i = 0; i < 4; ++i)
        if (dailyMl[i] > 0 && (ref < 0 || dailyMl[i] >= dailyMl[ref])) ref = i;
    // If no volume is above zero there is no reference, and the factors keep the defaults of
    // CamEqualDosage.
    if (ref >= 0)
        for (int i = 0; i < 4; ++i) out.factor[i] = dailyMl[i] / dailyMl[ref];
    CamRealConcentrations& c = out.conc;
    c.Ca = in.msCa * out.factor[0];
    c.Alk1 = in.msAlk * out.factor[1] * in.alkRatio1 / 100;
    c.Alk2 = in.msAlk * out.factor[1] * (100 - in.alkRatio1) / 100;
    c.Mg1 = in.msMg * out.factor[2] * in.mgRatio1 / 100;
    c.Mg2 = in.msMg * out.factor[2] * (100 - in.mgRatio1) / 100;
    c.Salt = in.naclFreeSalt ? in.msSalt * out.factor[3] : 0;
    return out;
}

namespace {
// The largest total of a two-salt mix at which neither salt passes its limit, split by the shares.
void maxMix(double share1, double limit1, double limit2, double& s1, double& s2) {
    const double share2 = 100 - share1;
    double c;
    // A share of 0 or 100 leaves one salt, whose limit applies alone; handling it here also avoids
    // a division by zero. With a share of 50 and limits of 100 and 200, the total is min(200, 400)
    // = 200, so each salt gets 100.
    if (share1 <= 0) c = limit2;
    else if (share2 <= 0) c = limit1;
    else c = std::min(limit1 * 100 / share1, limit2 * 100 / share2);
    // Cut down rather than rounded, since rounding up could pass the limit.
    s1 = std::trunc(share1 * c / 100);
    s2 = std::trunc(share2 * c / 100);
}
} // namespace

// The recipe's own concentrations only decide whether a part is used at all; the amounts come from
// the limits. The NaCl-free salt is taken as entered, without a maximum.
CamRealConcentrations CalculateMaxDosageConcentrations(const TCAM_Recipe& row, const CamConcentrationInput& in) {
    CamRealConcentrations c;
    c.Ca = row.Ca > 0 ? std::trunc(CaCl2SaturationLimit(row.Def_CaCl2_Watercontent)) : 0;
    if (row.Alk > 0) maxMix(in.alkRatio1, kNaHCO3SaturationLimit, kNa2CO3SaturationLimit, c.Alk1, c.Alk2);
    if (row.MG > 0)
        maxMix(in.mgRatio1, MgCl2SaturationLimit(row.Def_MgCl2_Watercontent), MgSO4SaturationLimit(row.Def_MgSO4_Watercontent),
               c.Mg1, c.Mg2);
    c.Salt = in.naclFreeSalt ? in.msSalt : 0;
    return c;
}

double CalcCaSaturation(const TCAM_Recipe& row) { return row.Ca / CaCl2SaturationLimit(row.Def_CaCl2_Watercontent) * 100; }

double CalcAlkSaturation(const TCAM_Recipe& row) {
    const double s = row.Def_NaHCO3_Ratio;
    // The salt nearer to its limit decides, as the mix is saturated once either one is. The share
    // is already in percent, so the result is too.
    return std::max(row.Alk * s / kNaHCO3SaturationLimit, row.Alk * (100 - s) / kNa2CO3SaturationLimit);
}

double CalcMgSaturation(const TCAM_Recipe& row) {
    const double s = row.Def_MGCl2_Ratio;
    // For 400 g per litre at a share of 50, both hydrated: 20000 / 1700 = 11.8 and 20000 / 710 =
    // 28.2, so 28.2 % is returned.
    return std::max(row.MG * s / MgCl2SaturationLimit(row.Def_MgCl2_Watercontent),
                    row.MG * (100 - s) / MgSO4SaturationLimit(row.Def_MgSO4_Watercontent));
}

double CalcSaltSaturation(double msSalt) { return msSalt / kNaClFreeSaltSaturationLimit * 100; }

QString SaturationCellText(double percent) {
    if (percent <= 0) return QStringLiteral("-");
    // Tested before rounding: 100.2 shows the capped text, while 99.7 and exactly 100 show "100%".
    if (percent > 100) return QString::fromUtf8("≥100%");
    return QString::number(static_cast<long long>(std::nearbyint(percent))) + "%";
}

double BallingLiqCalcCont_C(double V, double need, double caCl2Water, double purity, double realCa) {
    if (realCa <= 0 || V <= 0 || need <= 0) return 0;
    // Grams for one litre, times V, then divided by the grams per litre of the solution and turned
    // into ml. The 3.67 g from the weight example make 10 ml at 367 g per litre.
    return V * Calculate_Balling_WeightInGramm_C(1, need, caCl2Water, purity) * 1000 / realCa;
}

double BallingLiqCalcCont_A(double V, double need, double realAlk1, double realAlk2, double purity, int model) {
    const double total = realAlk1 + realAlk2;
    if (total <= 0 || V <= 0 || need <= 0) return 0;
    // The real concentrations also serve as the weights of the mix, so its proportion is that of
    // the solution.
    return V * Calculate_Balling_WeightInGramm_A(1, need, realAlk1, realAlk2, purity, model) * 1000 / total;
}

double BallingLiqCalcCont_M(double V, double need, double mgRatio1, double mgCl2Water, double mgSO4Water, double purity,
                            double realMg1, double realMg2) {
    const double total = realMg1 + realMg2;
    if (total <= 0 || V <= 0 || need <= 0) return 0;
    // The split comes from mgRatio1 while the concentrations count only as a sum, so both must
    // describe the same mix.
    return V * Calculate_Balling_WeightInGramm_M(1, need, mgRatio1, mgCl2Water, mgSO4Water, purity) * 1000 / total;
}

// The salt makes up 30 % of the finished mixture: 70 g of sodium chloride call for 30 g of it.
double NaClFreeSaltGrams(double naclGrams, bool naclFreeSalt) { return naclFreeSalt ? naclGrams * 0.3 / 0.7 : 0; }

double BallingLiqCalcCont_F(double saltGrams, double realSalt) {
    return realSalt <= 0 ? 0 : saltGrams / realSalt * 1000;
}

double BallingConsumptionCalc_C(const TCAM_Recipe& row, double ml, double V) {
    if (V <= 0) return 0;
    // Reverses the container calculation: 10 ml at 367 g per litre in 100 litres give back a rise
    // of about 10 mg/l. The 10 joins 1000 mg per gram with the purity in percent.
    const double r = (ml / 1000 * row.Ca) * 10 * kCa * row.Ca_Purity_LiqSol / (V * MolarMassCaCl2(row.Def_CaCl2_Watercontent));
    return std::max(0.0, r);
}

double BallingConsumptionCalc_A(const TCAM_Recipe& row, double ml, double V) {
    if (V <= 0) return 0;
    const double s = row.Def_NaHCO3_Ratio;
    const double k = carbonateEquivalents(row.DefAlkCalcModell);
    // Without this an unknown model would still count the bicarbonate part, whereas the weight
    // calculation gives 0 for it.
    if (k == 0) return 0;
    const double r = (ml / 1000 * row.Alk) * row.Alk_Purity_LiqSol * kDkhPerMeq * 10 *
                     (s / 100 / kNaHCO3 + k * (100 - s) / 100 / kNa2CO3) / V;
    return std::max(0.0, r);
}

double BallingConsumptionCalc_M(const TCAM_Recipe& row, double ml, double V) {
    if (V <= 0) return 0;
    // The share is by weight, so a gram of the mix carries the weighted sum of the two salts'
    // magnesium, the same as in the grams for a rise; the daily rise is then exactly the need
    // that the daily volume was computed for.
    const double s = row.Def_MGCl2_Ratio;
    const double molPerGram = s / 100 / MolarMassMgCl2(row.Def_MgCl2_Watercontent) +
                              (100 - s) / 100 / MolarMassMgSO4(row.Def_MgSO4_Watercontent);
    return std::max(0.0, (ml / 1000 * row.MG) * 10 * kMg * row.Mg_Purity_LiqSol * molPerGram / V);
}

double DryToLiquidFactor(double dryPurity, double liquidPurity) {
    // A less pure liquid product needs more grams: 99 against 90 gives 1.1. If either purity is
    // not set, the amount stays unchanged.
    return (dryPurity <= 0 || liquidPurity <= 0) ? 1 : dryPurity / liquidPurity;
}

double OneOffLiquidMl(double grams, double factor, double concentration) {
    return concentration <= 0 ? 0 : grams * factor / concentration * 1000;
}

double CoupledAlkTarget(double actualAlk, double caTarget, double actualCa, double r) {
    // r is the alkalinity that goes with one unit of calcium. A calcium target 20 above the actual
    // value at r = 0.14 lifts alkalinity by 2.8; a target below it changes nothing.
    return actualAlk + std::max(0.0, caTarget - actualCa) * r;
}
double CoupledCaTarget(double actualCa, double alkTarget, double actualAlk, double r) {
    // The reverse of the coupling above; an r of 0 or less cannot be divided by, so calcium stays
    // where it is.
    return r <= 0 ? actualCa : actualCa + std::max(0.0, alkTarget - actualAlk) / r;
}
double CoupledAlkPerDay(double caPerDay, double r) { return caPerDay * r; }
double CoupledCaPerDay(double alkPerDay, double r) { return r <= 0 ? 0 : alkPerDay / r; }

bool BalanceMarkerShown(int caAlkMode, double r) {
    // The tolerance keeps tiny floating-point differences from counting as a changed ratio.
    return caAlkMode == 1 && std::fabs(r - kStandardCaAlkBalanceRatio) > 0.001;
}
double CaPerDkh(double r) { return r <= 0 ? 0 : 1 / r; }

// Each limit falls back to the user's value on its own, so a recipe can fix one and leave the
// others. A single fixed limit is enough to set fixedByRecipe.
CamMaxPerDay RecipeMaxPerDay(const TCAM_Recipe& row, double userCa, double userDkh, double userMg) {
    CamMaxPerDay m;
    m.ca = row.MaxDosageDayCa != 0 ? row.MaxDosageDayCa : userCa;
    m.dkh = row.MaxDosageDayAlk != 0 ? row.MaxDosageDayAlk : userDkh;
    m.mg = row.MaxDosageDayMg != 0 ? row.MaxDosageDayMg : userMg;
    m.fixedByRecipe = row.MaxDosageDayCa != 0 || row.MaxDosageDayAlk != 0 || row.MaxDosageDayMg != 0;
    return m;
}

int OneOffDays(double rise, double limitPerDay) {
    if (rise <= 0) return 0;
    if (limitPerDay <= 0) return 1;
    // Part of a day counts as a full one, so the daily limit holds: a rise of 25 at 10 per day
    // takes 3 days.
    return std::max(1, static_cast<int>(std::ceil(rise / limitPerDay)));
}

bool NaClFreeSaltContainerInUse(bool naclFreeSalt, double msSalt) { return naclFreeSalt && msSalt > 0; }

CamSalesUnits ExactContainerSize(int volumeMl, int unitMl) {
    CamSalesUnits s;
    if (unitMl <= 0) return s;
    s.panelShown = true;
    s.units = static_cast<long long>(std::nearbyint(static_cast<double>(volumeMl) / unitMl));
    // Up to 10 ml of difference still counts as fitting: 1995 ml in units of 1000 gives 2 units, 5
    // ml off. The product is formed as long long so that it cannot overflow an int.
    s.offSize = std::llabs(static_cast<long long>(unitMl) * s.units - volumeMl) > 10;
    return s;
}

double BallingLiqCalcCont_T(double W, int mode, double per100L, double percent, double coupledDailyMl) {
    if (W <= 0 || mode <= 0) return 0;
    // Mode 1 doses by water volume: 2 ml per 100 litres in 250 litres makes 5 ml. Modes 2 to 4
    // take a percentage of the daily volume of the container they are coupled to, and higher modes
    // give 0.
    if (mode == 1) return W * std::max(0.0, per100L) / 100;
    if (mode <= 4) return percent / 100 * coupledDailyMl;
    return 0;
}

QString SepTraceDoseText(double dailyMl, int dosingVolumeUnit, QChar separator) {
    if (dosingVolumeUnit == 2) return FormatRealFixed(MilliLiter2Fl_oz(dailyMl), 2, separator);
    return FormatRealFixed(dailyMl, dailyMl < 19 ? 1 : 0, separator);
}

long long SepTraceReachDays(int containerMl, double dailyMl) {
    if (dailyMl <= 0) return 0;
    // Counts full days only: 1000 ml at 30 ml a day last 33.
    return static_cast<long long>(std::trunc(containerMl / dailyMl));
}

double SepTraceProductAmount(int containerMl, double concentration) { return containerMl / 1000.0 * concentration; }

QString TraceListLine(double containerMl, double amountPer1L, double concFactor, int traceRecType, int dosingVolumeUnit,
                      const QString& productName, QChar separator) {
    QString amount, unit;
    if (dosingVolumeUnit == 2) {
        // Type 0 is a liquid, converted from ml to fluid ounces; other types are weighed, from
        // grams to ounces.
        const double a = traceRecType == 0 ? amountPer1L / 29.5735 : amountPer1L / 28.349;
        amount = FormatRealFixed(containerMl * a * concFactor / 1000, 2, separator);
        unit = traceRecType == 0 ? QStringLiteral(" [fl oz ] ") : QStringLiteral(" [oz] ");
    } else {
        amount = FormatRealFixed(containerMl * amountPer1L * concFactor / 1000, 1, separator);
        unit = traceRecType == 0 ? QStringLiteral(" [ml] ") : QStringLiteral(" [g] ");
    }
    return amount + unit + productName + "\r\n";
}

CamMixingAmount MixingAmount(double containerMl, double addXX, int dosingVolumeUnit, bool containerT, QChar separator) {
    CamMixingAmount out;
    // The sign of addXX tells the kind of amount: negative is a volume in ml per litre of
    // container, positive a weight in grams. For 2000 ml, -500 means 1000 ml. A value that rounds
    // to 0, or an unknown unit, returns the defaults.
    const double amount = containerMl / 1000 * std::fabs(addXX);
    const double sign = std::nearbyint(addXX);
    if (sign == 0 || (dosingVolumeUnit != 1 && dosingVolumeUnit != 2)) return out;
    const bool volume = sign < 0;
    out.unitRow = volume ? 435 : 139;
    out.unitColumn = dosingVolumeUnit;
    if (dosingVolumeUnit == 1) out.amount = FormatRealFixed(amount, volume ? 0 : 1, separator);
    else if (volume) out.amount = FormatRealFixed(MilliLiter2Fl_oz(amount), 1, separator);
    else out.amount = FormatRealFixed(Gram2Ounces(amount), containerT ? 1 : 2, separator);
    return out;
}

bool MixingAmountShown(double addXX, const QString& label) { return addXX != 0 && !label.isEmpty(); }

bool IsPremixedRecipe(const TCAM_Recipe& row) {
    if (row.AllowDryDosage) return false;
    // An amount between -1000 and 0 is a volume smaller than the container, so something else has
    // to be added and the recipe is not premixed. At -1000 a full litre goes into each litre,
    // which still counts as premixed.
    for (double a : {row.MixingIFU_AddXX_Ca, row.MixingIFU_AddXX_Alk, row.MixingIFU_AddXX_Mg, row.MixingIFU_AddXX_Salt,
                     row.MixingIFU_AddXX_SepTrace})
        if (a > -1000 && a < 0) return false;
    return true;
}

QString CalciumSaltName(double w) {
    return w >= kHydrateThreshold ? QStringLiteral("CaCl2 2xH20") : QStringLiteral("CaCl2 anhydrous");
}

QString AlkalinitySaltName(double share) {
    if (share <= 0) return QStringLiteral("Na2CO3");
    if (100 - share <= 0) return QStringLiteral("NaHCO3");
    return QStringLiteral("NaHCO3 / Na2CO3");
}

QString MagnesiumSaltName(double share, double w1, double w2) {
    const bool hyd1 = w1 >= kHydrateThreshold, hyd2 = w2 >= kHydrateThreshold;
    // A share of 0 or 100 names one salt and ignores the water content of the other. In between
    // both are named: 60 with w1 = 100 and w2 = 0 gives "MgCl2 6xH2O/MgSO4 anhydrous".
    if (share <= 0) return hyd2 ? QStringLiteral("MgSO4 7xH2O") : QStringLiteral("MgSO4 anhydrous");
    if (100 - share <= 0) return hyd1 ? QStringLiteral("MgCl2 6xH2O") : QStringLiteral("MgCl2 anhydrous");
    if (hyd1 && hyd2) return QStringLiteral("MgCl2 6xH2O/MgSO4 7xH2O");
    if (hyd1) return QStringLiteral("MgCl2 6xH2O/MgSO4 anhydrous");
    if (hyd2) return QStringLiteral("MgCl2 anhydrous/MgSO4 7xH2O");
    // Both below the threshold has no text of its own; name both anhydrous salts.
    return QStringLiteral("MgCl2 anhydrous/MgSO4 anhydrous");
}
