#pragma once
// The chemistry of the dosing recipes as functions of plain inputs: salt weights for a rise,
// container concentrations by mode, saturations, daily volumes, consumption from a dose, the
// one-off amounts, the Ca/Alk coupling, the largest daily doses, the sales-unit rule, the
// separate trace container and the mixing amounts. The dosing pages read their controls, call
// these and write the results back.
#include "tables/CamRecipes.h"

#include <QString>

// Molar masses of the salts at a water content w in percent of the full hydrate.
double MolarMassCaCl2(double w);
double MolarMassMgCl2(double w);
double MolarMassMgSO4(double w);

// Saturation limits in g/l; a water content of 10 or more takes the hydrate's limit.
double CaCl2SaturationLimit(double w);
double MgCl2SaturationLimit(double w);
double MgSO4SaturationLimit(double w);
constexpr double kNaHCO3SaturationLimit = 95;
constexpr double kNa2CO3SaturationLimit = 216;
constexpr double kNaClFreeSaltSaturationLimit = 25;

// Grams of salt that raise V litres by d (mg/l Ca, dKH, mg/l Mg) at purity P percent.
double Calculate_Balling_WeightInGramm_C(double V, double d, double caCl2Water, double P);
// a1, a2: concentrations of NaHCO3 and Na2CO3 in the container (only their proportion counts);
// model 0 counts two equivalents per Na2CO3, 1 one; any other model gives 0.
double Calculate_Balling_WeightInGramm_A(double V, double d, double a1, double a2, double P, int model);
// r1: MgCl2 share in percent (the rest MgSO4).
double Calculate_Balling_WeightInGramm_M(double V, double d, double r1, double mgCl2Water, double mgSO4Water, double P);

// The real concentrations of the containers (g/l).
struct CamRealConcentrations {
    double Ca = 0, Alk1 = 0, Alk2 = 0, Mg1 = 0, Mg2 = 0, Salt = 0;  // Alk1 NaHCO3, Alk2 Na2CO3, Mg1 MgCl2, Mg2 MgSO4
};
// The editor values a concentration mode starts from.
struct CamConcentrationInput {
    double msCa = 0, msAlk = 0, msMg = 0, msSalt = 0;  // recipe concentrations
    double alkRatio1 = 100, mgRatio1 = 100;             // NaHCO3 and MgCl2 shares in percent
    bool naclFreeSalt = false;                           // the NaCl-free-salt box
};
// Mode 0 ("Standard"): the recipe's totals split by the two shares.
CamRealConcentrations SetStandardDosageConcentrations(const CamConcentrationInput& in);
// Mode 1: every container diluted to the daily volume of the largest one (C, A, M, F; a tie goes
// to the later one); all factors 1 when no daily volume is positive.
struct CamEqualDosage {
    CamRealConcentrations conc;
    double factor[4] = {1, 1, 1, 1};  // C, A, M, F
};
CamEqualDosage CalculateEqualDosageConcentrations(const CamConcentrationInput& in, const double dailyMl[4]);
// Mode 2: every salt at its saturation limit, from the recipe row (water contents, concentrations).
CamRealConcentrations CalculateMaxDosageConcentrations(const TCAM_Recipe& row, const CamConcentrationInput& in);

// Saturation in percent of a row's stock solutions; 0 for a row without that solution.
double CalcCaSaturation(const TCAM_Recipe& row);
double CalcAlkSaturation(const TCAM_Recipe& row);
double CalcMgSaturation(const TCAM_Recipe& row);
double CalcSaltSaturation(double msSalt);
// The chooser's cell of a saturation: "-" at 0 or below, "≥100%" above 100, else the whole
// percentage and "%".
QString SaturationCellText(double percent);

// Daily millilitres of stock solution for a daily need (mg/l Ca, dKH, mg/l Mg) of V litres.
double BallingLiqCalcCont_C(double V, double need, double caCl2Water, double purity, double realCa);
double BallingLiqCalcCont_A(double V, double need, double realAlk1, double realAlk2, double purity, int model);
double BallingLiqCalcCont_M(double V, double need, double mgRatio1, double mgCl2Water, double mgSO4Water, double purity,
                            double realMg1, double realMg2);
// Container F: grams of NaCl-free salt for the sodium chloride the doses form (0 unchecked),
// and the millilitres of its solution.
double NaClFreeSaltGrams(double naclGrams, bool naclFreeSalt);
double BallingLiqCalcCont_F(double saltGrams, double realSalt);

// Consumption from a known daily dose of a row's stock solution (mg/l, dKH, mg/l per day).
double BallingConsumptionCalc_C(const TCAM_Recipe& row, double mlPerDay, double V);
double BallingConsumptionCalc_A(const TCAM_Recipe& row, double mlPerDay, double V);
double BallingConsumptionCalc_M(const TCAM_Recipe& row, double mlPerDay, double V);

// One-off dose: the dry-to-liquid factor (1 when a purity is 0 or below) and the millilitres of
// stock solution for dry grams.
double DryToLiquidFactor(double dryPurity, double liquidPurity);
double OneOffLiquidMl(double grams, double factor, double concentration);

// Ca/Alk coupling with r dKH per mg/l Ca.
double CoupledAlkTarget(double actualAlk, double caTarget, double actualCa, double r);
double CoupledCaTarget(double actualCa, double alkTarget, double actualAlk, double r);
double CoupledAlkPerDay(double caPerDay, double r);
double CoupledCaPerDay(double alkPerDay, double r);
// The balance marker shows for mode 1 with a ratio more than 0.001 from the standard; its
// numbers are the mg/l of calcium per dKH.
bool BalanceMarkerShown(int caAlkMode, double r);
double CaPerDkh(double r);

// Largest daily doses: a recipe value of 0 takes the user's own.
struct CamMaxPerDay {
    double ca = 0, dkh = 0, mg = 0;
    bool fixedByRecipe = false;  // editors locked, dose speed on item 0
};
CamMaxPerDay RecipeMaxPerDay(const TCAM_Recipe& row, double userCa, double userDkh, double userMg);
// Days over which a one-off rise is spread: the rise over the day's limit, rounded up, at least
// 1 for a positive rise; 0 for none.
int OneOffDays(double rise, double limitPerDay);

// Container F is in use while the box is checked and the concentration is above 0.
bool NaClFreeSaltContainerInUse(bool naclFreeSalt, double msSalt);

// Sales units: a volume within 10 ml of a whole multiple of the unit passes.
struct CamSalesUnits {
    bool panelShown = false;  // the unit is above 0
    bool offSize = false;
    long long units = 0;      // volume / unit rounded, halves to even
};
CamSalesUnits ExactContainerSize(int volumeMl, int unitMl);

// Separate trace container T: daily ml for water volume W (litres), mode, amount per 100 l,
// percentage and the coupled container's daily ml.
double BallingLiqCalcCont_T(double W, int mode, double per100L, double percent, double coupledDailyMl);
// The dose field's text: ml with 1 decimal below 19 and none from 19 (unit 1), fl oz with 2 (unit 2).
QString SepTraceDoseText(double dailyMl, int dosingVolumeUnit, QChar separator);
// Whole days a full container T lasts; 0 for no dose.
long long SepTraceReachDays(int containerMl, double dailyMl);
// Amount of T product for a full container T (ml or g).
double SepTraceProductAmount(int containerMl, double concentration);

// The trace list line of one slot: amount, unit text, product name and CR LF.
QString TraceListLine(double containerMl, double amountPer1L, double concFactor, int traceRecType, int dosingVolumeUnit,
                      const QString& productName, QChar separator);

// The computed mixing amount of a container: container ml / 1000 × |amount value|, written by
// unit and sign; the unit is text row unitRow in column unitColumn (0: write nothing).
struct CamMixingAmount {
    QString amount;
    int unitRow = 0;
    int unitColumn = 0;
};
CamMixingAmount MixingAmount(double containerMl, double addXX, int dosingVolumeUnit, bool containerT, QChar separator);
// Computed mode of a mixing panel: an amount and a product label.
bool MixingAmountShown(double addXX, const QString& label);
// The premixed test: no dry dosage and no amount strictly between -1000 and 0.
bool IsPremixedRecipe(const TCAM_Recipe& row);

// Names of the plain chemicals the salt calculator uses when a container has no short product text.
QString CalciumSaltName(double caCl2Water);
QString AlkalinitySaltName(double nahco3Share);
QString MagnesiumSaltName(double mgCl2Share, double mgCl2Water, double mgSO4Water);
