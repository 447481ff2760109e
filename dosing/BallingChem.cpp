/*
 * Turns a tank's daily need into grams of salt, millilitres of stock solution and the sodium
 * chloride left behind, and turns a dosed volume back into a rise. The weight functions feed the
 * container functions; CalcBallingDay runs these for calcium, alkalinity and magnesium, then sizes
 * container F from the by-products, and the equal-volume mode runs such a day to find its
 * concentrations. ChangeCAMConcentrationMode picks the mode and settles container F last. No state
 * is kept between calls: results are returned, except that SetRealConcentrations writes into the
 * struct passed to it.
 */
#include "dosing/BallingChem.h"

#include "core/Numbers.h"
#include "core/Units.h"

#include <algorithm>
#include <cmath>

namespace {
// The molar mass of kCa in mg, so that mg/l times litres divides straight into moles.
constexpr double kCaMgPerMol = 40078; // mg of calcium per mole
constexpr double kCa = 40.078;
constexpr double kMg = 24.305;
constexpr double kNa = 22.9898;
constexpr double kCl = 35.4527;
constexpr double kNaCl = 58.4425;
constexpr double kNaHCO3 = 84.0069;
constexpr double kNa2CO3 = 105.988736;
constexpr double kDkhPerMeq = 2.809;
// Water content in percent from which a salt counts as the hydrate, both for its solubility limit
// and for its name.
constexpr double kHydrateThreshold = 10;

// Equivalents of alkalinity per mole of sodium carbonate by model; 0 for an unknown model.
double carbonateEquivalents(int model) { return model == 0 ? 2 : model == 1 ? 1 : 0; }

// Grams of NaCl that the chloride of g grams of a chloride salt (two Cl per formula) forms.
double naclFromChloride(double grams, double molarMass) { return grams * 2 * kCl / molarMass * kNaCl / kCl; }
} // namespace

// Linear between the anhydrous salt and the full hydrate: w = 0 gives 110.9834, w = 100 gives
// 147.0139 g/mol.
double MolarMassCaCl2(double w) { return 110.9834 + 36.0305 * w / 100; }
double MolarMassMgCl2(double w) { return 95.2104 + 108.0916 * w / 100; }
double MolarMassMgSO4(double w) { return 120.3686 + 126.1069 * w / 100; }

// A step, not an interpolation like the molar mass: w = 9.9 still gives 740, w = 10 gives 986.5.
double CaCl2SaturationLimit(double w) { return w >= kHydrateThreshold ? 986.5 : 740; }
double MgCl2SaturationLimit(double w) { return w >= kHydrateThreshold ? 1700 : 542; }
double MgSO4SaturationLimit(double w) { return w >= kHydrateThreshold ? 710 : 300; }

// Litres times mg/l is mg of calcium, then moles, then grams of salt, raised for impurity. 100 l
// by 10 mg/l with the pure hydrate: 1000 / 40078 * 147.0139 = 3.67 g.
double Calculate_Balling_WeightInGramm_C(double WaterVolume, double Defizit, double Purity, double Percent2xH20) {
    if (Purity <= 0) return 0;
    return WaterVolume * Defizit * MolarMassCaCl2(Percent2xH20) / kCaMgPerMol * 100 / Purity;
}

double Calculate_Balling_WeightInGramm_A(double WaterVolume, double Defizit, double Purity, double RealAlk1, double RealAlk2,
                                         int AlkCalcModell) {
    const double k = carbonateEquivalents(AlkCalcModell);
    // Equivalents per litre of stock solution. Dividing the summed g/l by them below cancels the
    // strength, so 40 and 40 g/l give the same weight as 80 and 80.
    const double equivalents = RealAlk1 / kNaHCO3 + k * RealAlk2 / kNa2CO3;
    // An unknown model gives 0 even for a container of pure bicarbonate, whose equivalents do not
    // depend on k.
    if (k == 0 || Purity <= 0 || equivalents <= 0) return 0;
    // Grams of mix over the dKH that they give in one litre. Pure bicarbonate gives 1000 / 84.0069
    // * 2.809 = 33.4 dKH per gram, so 100 l by 1 dKH take 2.99 g.
    return WaterVolume * Defizit * (RealAlk1 + RealAlk2) * 100 / Purity / (equivalents * 1000 * kDkhPerMeq);
}

double Calculate_Balling_WeightInGramm_M(double WaterVolume, double Defizit, double Purity, double MgRatio1, double MgRatio2,
                                         double Percent6xH20, double Percent7xH20) {
    // Grams of magnesium per gram of mix; the factor 1000 below makes it mg. Pure MgCl2 hydrate
    // holds 24.305 / 203.302 = 0.1196, so 100 l by 10 mg/l take 1000 / 119.6 = 8.4 g.
    const double mgPerGram = MgRatio1 / 100 * kMg / MolarMassMgCl2(Percent6xH20) + MgRatio2 / 100 * kMg / MolarMassMgSO4(Percent7xH20);
    if (Purity <= 0 || mgPerGram <= 0) return 0;
    return WaterVolume * Defizit * 100 / Purity / (mgPerGram * 1000);
}

TContainerMl BallingLiqCalcCont_C(double WaterVolume, double Defizit, double Purity, const TBallingContainers& c) {
    TContainerMl out;
    if (c.RealCa <= 0 || WaterVolume <= 0 || Defizit <= 0) return out;
    // Weighed for one litre, because NaCl is reported per litre of tank water; only Ml is
    // multiplied by the volume. The other two container functions do the same.
    const double g1 = Calculate_Balling_WeightInGramm_C(1, Defizit, Purity, c.WaterCaCl2);
    // With 0.0367 g per litre, 100 l and a stock of 70 g/l: 3.67 * 1000 / 70 = 52.4 ml.
    out.Ml = WaterVolume * g1 * 1000 / c.RealCa;
    if (g1 > 0) out.NaCl = naclFromChloride(g1, MolarMassCaCl2(c.WaterCaCl2));
    return out;
}

// The weight takes the mix from RealAlk1 and RealAlk2, the sodium chloride takes it from AlkRatio1
// and AlkRatio2. The caller must keep both pairs describing the same mix.
TContainerMl BallingLiqCalcCont_A(double WaterVolume, double Defizit, double Purity, const TBallingContainers& c) {
    TContainerMl out;
    const double concentration = c.RealAlk1 + c.RealAlk2;
    if (!c.MainGuiReady || (c.RealAlk1 <= 0 && c.RealAlk2 <= 0) || concentration <= 0 || WaterVolume <= 0 || Defizit <= 0)
        return out;
    const double g1 = Calculate_Balling_WeightInGramm_A(1, Defizit, Purity, c.RealAlk1, c.RealAlk2, c.AlkCalcModell);
    out.Ml = WaterVolume * g1 * 1000 / concentration;
    // Sodium carbonate brings two sodium atoms in both models.
    if (WaterVolume * g1 > 0)
        out.NaCl = (g1 * c.AlkRatio1 / 100 * kNa / kNaHCO3 + g1 * c.AlkRatio2 / 100 * 2 * kNa / kNa2CO3) * kNaCl / kNa;
    return out;
}

// Here the mix comes from the shares, and the g/l values serve only as the total that turns grams
// into millilitres.
TContainerMl BallingLiqCalcCont_M(double WaterVolume, double Defizit, double Purity, const TBallingContainers& c) {
    TContainerMl out;
    const double concentration = c.RealMg1 + c.RealMg2;
    if (!c.MainGuiReady || (c.RealMg1 <= 0 && c.RealMg2 <= 0) || concentration <= 0 || WaterVolume <= 0 || Defizit <= 0) return out;
    const double g1 = Calculate_Balling_WeightInGramm_M(1, Defizit, Purity, c.MgRatio1, c.MgRatio2, c.WaterMgCl2, c.WaterMgSO4);
    out.Ml = WaterVolume * g1 * 1000 / concentration;
    // Only the chloride share counts; the sulphate brings no chloride, so a share of 0 leaves NaCl
    // at 0.
    if (g1 > 0) out.NaCl = naclFromChloride(g1 * c.MgRatio1 / 100, MolarMassMgCl2(c.WaterMgCl2));
    return out;
}

double BallingLiqCalcCont_F(double NaClFree_Salt, const TBallingContainers& c) {
    if (!c.MainGuiReady || c.RealSalt <= 0) return 0;
    return NaClFree_Salt / c.RealSalt * 1000;
}

// Modes 2 to 4 are computed alike, so the caller must pass the daily volume of the container that
// the mode names: 5 % of 40 ml gives 2 ml. Mode 1 with 2 ml per 100 l gives 10 ml for 500 l.
double BallingLiqCalcCont_T(double WaterVolume, int SepTraceMode, double AmountPer100L, double AmountPercent, double CoupledDailyMl) {
    if (WaterVolume <= 0 || SepTraceMode <= 0) return 0;
    if (SepTraceMode == 1) return WaterVolume * std::max(0.0, AmountPer100L) / 100;
    // A share or a coupled volume below 0 pours nothing, as an amount per 100 l below 0 does.
    if (SepTraceMode <= 4) return std::max(0.0, AmountPercent) / 100 * std::max(0.0, CoupledDailyMl);
    return 0;
}

// The salt is 30 parts to 70 parts of sodium chloride by weight: 70 g formed need 30 g.
double NaClFreeSaltFor(double NaClFormed, bool NaClFreeSaltBox) { return NaClFreeSaltBox ? NaClFormed * 0.3 / 0.7 : 0; }

TBallingDay CalcBallingDay(const TBallingDayInput& day, const TBallingContainers& c) {
    TBallingDay out;
    const TContainerMl ca = BallingLiqCalcCont_C(day.WaterVolume, day.CaPerDay, day.PurityCa, c);
    const TContainerMl alk = BallingLiqCalcCont_A(day.WaterVolume, day.AlkPerDay, day.PurityAlk, c);
    const TContainerMl mg = BallingLiqCalcCont_M(day.WaterVolume, day.MgPerDay, day.PurityMg, c);
    // A reference into the result, so the assignments below fill out.NaCl directly.
    TNaClEquivalents& n = out.NaCl;
    n.NaClFromCaCl2 = ca.NaCl;
    n.NaClFromSodium = alk.NaCl;
    n.NaClFromMgCl2 = mg.NaCl;
    n.NaClFromChloride = n.NaClFromCaCl2 + n.NaClFromMgCl2;
    // Sodium chloride needs both ions, so the scarcer one sets the amount. With 0.04 g/l from
    // chloride, 0.035 from sodium and 100 l, 3.5 g form and container F owes 1.5 g.
    n.NaClFormed = std::min(n.NaClFromChloride * day.WaterVolume, n.NaClFromSodium * day.WaterVolume);
    n.NaClFreeSaltAmount = NaClFreeSaltFor(n.NaClFormed, day.NaClFreeSaltBox);
    // Container F has to come last, as its volume follows from the by-products of the other three:
    // 1.5 g at 25 g/l are 60 ml.
    out.Ml = {ca.Ml, alk.Ml, mg.Ml, BallingLiqCalcCont_F(n.NaClFreeSaltAmount, c)};
    return out;
}

// The inverse of the calcium weight: 52.4 ml at 70 g/l hold 3.67 g, which raise 100 l by 10 mg/l
// at full purity.
double BallingConsumptionCalc_C(double WaterVolume, double DosedMl, const TCAM_Recipe& r) {
    if (WaterVolume <= 0) return 0;
    const double g = DosedMl / 1000 * r.Ca;
    // The 10 joins 1000 mg per gram with the division of the purity by 100.
    const double rise = g * kCa * r.Ca_Purity_LiqSol * 10 / (WaterVolume * MolarMassCaCl2(r.Def_CaCl2_Watercontent));
    // The comparison turns a negative rise into 0, and a NaN too, since NaN > 0 is false.
    return rise > 0 ? rise : 0;
}

double BallingConsumptionCalc_A(double WaterVolume, double DosedMl, const TCAM_Recipe& r) {
    const double k = carbonateEquivalents(r.DefAlkCalcModell);
    // r.Alk is a divisor below, so an empty recipe has to leave here.
    if (WaterVolume <= 0 || r.Alk <= 0 || k == 0) return 0;
    const double share = r.Def_NaHCO3_Ratio;
    const double g = DosedMl / 1000 * r.Alk;
    // The carbonate share is whatever the bicarbonate share leaves of 100. r.Alk cancels against
    // the divisor of the next step, so strength acts through g alone: 6 g of pure bicarbonate in
    // 100 l give 2.01 dKH.
    const double equivalents = r.Alk * (share / 100 / kNaHCO3 + k * (100 - share) / 100 / kNa2CO3);
    const double rise = g * r.Alk_Purity_LiqSol * kDkhPerMeq * 10 * equivalents / (r.Alk * WaterVolume);
    return rise > 0 ? rise : 0;
}

double BallingConsumptionCalc_M(double WaterVolume, double DosedMl, const TCAM_Recipe& r) {
    // The mean molar mass is weighted by the shares directly.
    const double share = r.Def_MGCl2_Ratio;
    // For a single salt this inverts the magnesium weight exactly. For a mix the weight function
    // adds magnesium per gram instead: half and half of the hydrates gives 0.1081 here and 0.1091
    // there.
    const double meanMolarMass =
        share / 100 * MolarMassMgCl2(r.Def_MgCl2_Watercontent) + (100 - share) / 100 * MolarMassMgSO4(r.Def_MgSO4_Watercontent);
    if (WaterVolume <= 0 || meanMolarMass <= 0) return 0;
    const double g = DosedMl / 1000 * r.MG;
    const double rise = g * kMg * r.Mg_Purity_LiqSol * 10 / (WaterVolume * meanMolarMass);
    return rise > 0 ? rise : 0;
}

double CalcCaSaturation(const TCAM_Recipe& r) { return r.Ca / CaCl2SaturationLimit(r.Def_CaCl2_Watercontent) * 100; }

// Each salt is held against its own limit and the fuller one counts. The share is already in
// percent, so no factor 100 is needed: 80 g/l half and half gives 42.1 and 18.5, hence 42.1.
double CalcAlkSaturation(const TCAM_Recipe& r) {
    const double share = r.Def_NaHCO3_Ratio;
    return std::max(r.Alk * share / kNaHCO3SaturationLimit, r.Alk * (100 - share) / kNa2CO3SaturationLimit);
}

double CalcMgSaturation(const TCAM_Recipe& r) {
    const double share = r.Def_MGCl2_Ratio;
    return std::max(r.MG / MgCl2SaturationLimit(r.Def_MgCl2_Watercontent) * share,
                    (100 - share) * r.MG / MgSO4SaturationLimit(r.Def_MgSO4_Watercontent));
}

double CalcSaltSaturation(double MsSalt) { return MsSalt / kNaClFreeSaltSaturationLimit * 100; }

// Each quotient is the total at which that salt reaches its limit. Shares of 50 and 50 with limits
// 95 and 216 give 190 and 432, so 190 holds.
double HighestTwoSaltConcentration(double r1, double r2, double L1, double L2) {
    // Avoids dividing by a share of 0. The other limit is returned as it is, which takes the other
    // share to be 100.
    if (r1 <= 0) return L2;
    if (r2 <= 0) return L1;
    return std::min(L1 * 100 / r1, L2 * 100 / r2);
}

TRealConcentrations RealConcentrationsOf(const TBallingContainers& c) {
    // Filled by position, so the order must match the fields of TRealConcentrations.
    return {c.RealCa, c.RealAlk1, c.RealAlk2, c.RealMg1, c.RealMg2, c.RealSalt};
}

// Leaves shares, water contents, model and the ready flag untouched.
void SetRealConcentrations(TBallingContainers& c, const TRealConcentrations& r) {
    c.RealCa = r.Ca;
    c.RealAlk1 = r.Alk1;
    c.RealAlk2 = r.Alk2;
    c.RealMg1 = r.Mg1;
    c.RealMg2 = r.Mg2;
    c.RealSalt = r.Salt;
}

namespace {
// The recipe's totals scaled by the factors and split by the shares.
TRealConcentrations scaled(const TConcentrationModeInput& in, const TConcentrationFactors& f) {
    // One factor serves both salts of a container, so scaling changes its strength but not its
    // proportions.
    const TBallingContainers& c = in.Containers;
    return {in.MsCa * f[0],
            in.MsAlk * f[1] * c.AlkRatio1 / 100,
            in.MsAlk * f[1] * c.AlkRatio2 / 100,
            in.MsMg * f[2] * c.MgRatio1 / 100,
            in.MsMg * f[2] * c.MgRatio2 / 100,
            in.MsSalt * f[3]};
}
} // namespace

TConcentrationMode SetStandardDosageConcentrations(const TConcentrationModeInput& in) {
    TConcentrationMode out;
    out.Applied = true;
    // The factors are still their default of 1, so this is the recipe split by the shares.
    out.Real = scaled(in, out.Factors);
    return out;
}

TConcentrationMode CalculateEqualDosageConcentrations(const TConcentrationModeInput& in) {
    TConcentrationMode out;
    if (!in.Containers.MainGuiReady) return out;
    out.Applied = out.ClearsResults = true;
    // The day's volumes at the standard concentrations.
    TBallingContainers standard = in.Containers;
    // Replaces the real values in force, which may already be scaled by an earlier mode; dosing
    // with those would scale them twice.
    SetRealConcentrations(standard, SetStandardDosageConcentrations(in).Real);
    out.Day = CalcBallingDay(in.Day, standard);
    // The reference is the largest positive daily volume; on a tie the later container wins.
    const auto& ml = out.Day.Ml;
    // Stays -1 when nothing is dosed; the factors then remain 1 and the standard concentrations
    // result.
    int reference = -1;
    for (int i = 0; i < 4; ++i)
        if (ml[i] > 0 && (reference < 0 || ml[i] >= ml[reference])) reference = i;
    if (reference >= 0)
        for (int i = 0; i < 4; ++i) out.Factors[i] = ml[i] / ml[reference];
    // Thinning a container by its volume over the reference makes it pour the reference volume.
    // Volumes of 50, 20, 10 and 5 ml give 1, 0.4, 0.2 and 0.1, and 20 / 0.4 is 50 again. A
    // container that pours nothing gets concentration 0.
    out.Real = scaled(in, out.Factors);
    return out;
}

TConcentrationMode CalculateMaxDosageConcentrations(const TConcentrationModeInput& in, const TCAM_Recipe& r) {
    TConcentrationMode out;
    out.Applied = out.ClearsResults = true;
    const TBallingContainers& c = in.Containers;
    // Starts from the factors in force so that F's survives when the recipe has no salt; the other
    // three are set below in either case.
    out.Factors = in.Factors;
    if (r.Ca > 0) {
        const double limit = CaCl2SaturationLimit(r.Def_CaCl2_Watercontent);
        // The concentration is cut to whole g/l, the factor keeps the exact limit: 986.5 gives
        // 986, and a recipe of 493.25 g/l gives factor 2.
        out.Real.Ca = std::trunc(limit);
        out.Factors[0] = limit / r.Ca;
    } else {
        out.Factors[0] = 0;
    }
    // A two-salt container at the highest total at which neither salt passes its limit.
    const auto twoSalts = [](double recipeTotal, double r1, double r2, double L1, double L2, double& s1, double& s2,
                                 double& factor) {
        // Without this container in the recipe, both salts keep their initial 0 and the division
        // by the total is avoided.
        if (recipeTotal <= 0) {
            factor = 0;
            return;
        }
        const double total = HighestTwoSaltConcentration(r1, r2, L1, L2);
        // Cutting down rather than rounding keeps each salt from being lifted over its limit.
        s1 = std::trunc(r1 * total / 100);
        s2 = std::trunc(r2 * total / 100);
        factor = total / recipeTotal;
    };
    // The shares come from the containers, the totals and water contents from the recipe in use.
    twoSalts(r.Alk, c.AlkRatio1, c.AlkRatio2, kNaHCO3SaturationLimit, kNa2CO3SaturationLimit, out.Real.Alk1, out.Real.Alk2,
             out.Factors[1]);
    twoSalts(r.MG, c.MgRatio1, c.MgRatio2, MgCl2SaturationLimit(r.Def_MgCl2_Watercontent), MgSO4SaturationLimit(r.Def_MgSO4_Watercontent),
             out.Real.Mg1, out.Real.Mg2, out.Factors[2]);
    if (r.Salt > 0) {
        out.Real.Salt = kNaClFreeSaltSaturationLimit;
        out.Factors[3] = kNaClFreeSaltSaturationLimit / r.Salt;
    } else {
        out.Real.Salt = c.RealSalt; // container F and its factor keep their values
    }
    return out;
}

double RealSaltConcentration(bool NaClFreeSaltBox, double MsSalt) { return NaClFreeSaltBox ? MsSalt : 0; }

TConcentrationMode ChangeCAMConcentrationMode(int mode, const TConcentrationModeInput& in, const TCAM_Recipe& recipeInUse) {
    TConcentrationMode out;
    switch (mode) {
    case kConcentrationStandard: out = SetStandardDosageConcentrations(in); break;
    case kConcentrationEqual: out = CalculateEqualDosageConcentrations(in); break;
    case kConcentrationSmallest: out = CalculateMaxDosageConcentrations(in, recipeInUse); break;
    default: break;
    }
    // Hands back the values in force, so the caller gets usable concentrations and factors even
    // when no mode ran.
    if (!out.Applied) {
        out.Real = RealConcentrationsOf(in.Containers);
        out.Factors = in.Factors;
    }
    // Must follow the switch, since it overrides the salt concentration that the mode computed
    // while Factors[3] stays. TraceFactorF tells the two cases apart.
    out.Real.Salt = RealSaltConcentration(in.NaClFreeSaltBox, in.MsSalt);
    return out;
}

double TraceFactorF(const TBallingContainers& c, double MsSalt, const TConcentrationFactors& f) {
    // The exact comparison works because ChangeCAMConcentrationMode hands on MsSalt unaltered when
    // the box is ticked.
    return c.RealSalt == MsSalt ? 1 : f[3];
}

namespace {
// No amount to weigh is negative: a container or concentration below 0 gives "---".
const QString kNoAmount = QStringLiteral("---");

QString saltText(double grams, int unit, QChar separator) {
    return unit == 2 ? FormatAmountFixed(Gram2Ounces(grams), 1, separator) : FormatAmountFixed(grams, 0, separator);
}
} // namespace

TAdditiveAmount MixingAdditive(double ContainerMl, double AddXX, int DosingVolumeUnit, QChar separator) {
    TAdditiveAmount out;
    if (AddXX == 0) return out;
    out.Shown = true;
    // The sign only tells liquid from solid: 2000 ml with -5 need 10 ml, with 3 they need 6 g.
    const double amount = ContainerMl / 1000 * std::fabs(AddXX);
    const bool liquid = AddXX < 0;
    out.UnitRow = liquid ? 435 : 139;
    // Written as a negation so that NaN is caught as well as a negative amount.
    if (!(amount >= 0))
        out.Amount = kNoAmount;
    else if (DosingVolumeUnit == 2)
        out.Amount = liquid ? FormatRealFixed(MilliLiter2Fl_oz(amount), 1, separator) : FormatRealFixed(Gram2Ounces(amount), 2, separator);
    else
        out.Amount = FormatRealFixed(amount, liquid ? 0 : 1, separator);
    return out;
}

TContainerMixing CalcAddChem(double ContainerMl, double Real1, double Real2, double AddXX, int DosingVolumeUnit, QChar separator) {
    TContainerMixing out;
    const double litres = ContainerMl / 1000;
    out.Salt1 = saltText(litres * Real1, DosingVolumeUnit, separator);
    out.Salt2 = saltText(litres * Real2, DosingVolumeUnit, separator);
    // Formatted from the unrounded sum, so it can differ from the two shown amounts added up: 10.4
    // g and 10.4 g make 20.8 g.
    out.Hidden = saltText(litres * (Real1 + Real2), DosingVolumeUnit, separator);
    out.SatHidden = Real1 + Real2;
    out.Additive = MixingAdditive(ContainerMl, AddXX, DosingVolumeUnit, separator);
    return out;
}

TContainerMixing CalcAddChemSepTrace(double ContainerMl, double Concentration, bool Dry, double AddXX, int DosingVolumeUnit,
                                     QChar separator) {
    TContainerMixing out = CalcAddChem(ContainerMl, Concentration, 0, AddXX, DosingVolumeUnit, separator);
    // A dry product keeps the weight texts of CalcAddChem; for a liquid, the first salt and the
    // total are replaced by a volume.
    if (!Dry) {
        const double ml = ContainerMl / 1000 * Concentration;
        out.Salt1 = out.Hidden = !(ml >= 0)                ? kNoAmount
                                 : DosingVolumeUnit == 2 ? FormatRealFixed(MilliLiter2Fl_oz(ml), 1, separator)
                                                         : FormatRealFixed(ml, 0, separator);
    }
    return out;
}

QString CalciumSaltName(double w) {
    return w >= kHydrateThreshold ? QStringLiteral("CaCl2 2xH20") : QStringLiteral("CaCl2 anhydrous");
}

QString AlkalinitySaltName(double share) {
    // Shares outside 0 to 100 fall to the single salt on their side.
    if (share <= 0) return QStringLiteral("Na2CO3");
    if (100 - share <= 0) return QStringLiteral("NaHCO3");
    return QStringLiteral("NaHCO3 / Na2CO3");
}

QString MagnesiumSaltName(double share, double w1, double w2) {
    const bool hyd1 = w1 >= kHydrateThreshold, hyd2 = w2 >= kHydrateThreshold;
    // With a single salt, only its own water content decides; the other one's is ignored.
    if (share <= 0) return hyd2 ? QStringLiteral("MgSO4 7xH2O") : QStringLiteral("MgSO4 anhydrous");
    if (100 - share <= 0) return hyd1 ? QStringLiteral("MgCl2 6xH2O") : QStringLiteral("MgCl2 anhydrous");
    if (hyd1 && hyd2) return QStringLiteral("MgCl2 6xH2O/MgSO4 7xH2O");
    if (hyd1) return QStringLiteral("MgCl2 6xH2O/MgSO4 anhydrous");
    if (hyd2) return QStringLiteral("MgCl2 anhydrous/MgSO4 7xH2O");
    // Both below the threshold has no text of its own; name both anhydrous salts.
    return QStringLiteral("MgCl2 anhydrous/MgSO4 anhydrous");
}
