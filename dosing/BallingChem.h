#pragma once
// The arithmetic of Balling dosing, the one place it is computed: the grams of calcium chloride,
// of the alkalinity salt mix (sodium bicarbonate and carbonate) and of the magnesium salt mix
// (magnesium chloride and sulphate) that raise a water volume by a deficit; the millilitres of a
// stock solution (a "container") that deliver it, with the sodium chloride its by-products form;
// the rise that a dosed volume of a recipe's solution gives; the solubility limits; the three
// ways of choosing the real container concentrations; and the amounts to dissolve when a
// container is mixed. Functions of plain inputs: the pages read their editors into the structs
// below, call these and write the results back.
//
// Containers: C calcium, A alkalinity, M magnesium, F the NaCl-free salt that completes the
// sodium chloride of the by-products into a full salt, T a separate trace solution.
// Units: mg/l Ca and Mg, dKH, grams, g/l, millilitres, litres; shares, purities and water
// contents in percent (a water content of 100 is the full hydrate, 0 the anhydrous salt).
// A deficit, volume or concentration of 0 or less gives 0, and so does a composition that holds
// nothing (no salt in the container, both shares 0, a recipe without that container): never a
// number that is not finite.
#include <QChar>
#include <QString>
#include <array>

#include "tables/CamRecipes.h"

// Molar masses at a water content of w percent of the full hydrate.
double MolarMassCaCl2(double w);
double MolarMassMgCl2(double w);
double MolarMassMgSO4(double w);

// Solubility limits in g per litre of stock solution; a water content of 10 or more takes the
// hydrate's limit.
double CaCl2SaturationLimit(double w);
double MgCl2SaturationLimit(double w);
double MgSO4SaturationLimit(double w);
constexpr double kNaHCO3SaturationLimit = 95;
constexpr double kNa2CO3SaturationLimit = 216;
constexpr double kNaClFreeSaltSaturationLimit = 25;

// --- Salt weights -------------------------------------------------------------------------------
// Grams of calcium chloride that raise WaterVolume litres by Defizit mg/l Ca.
double Calculate_Balling_WeightInGramm_C(double WaterVolume, double Defizit, double Purity, double Percent2xH20);
// Grams of the alkalinity mix that raise WaterVolume litres by Defizit dKH. The mix is fixed by
// the container's g/l of each salt (only their proportion counts); model 0 counts two
// equivalents per mole of sodium carbonate, model 1 one; any other model gives 0.
double Calculate_Balling_WeightInGramm_A(double WaterVolume, double Defizit, double Purity, double RealAlk1, double RealAlk2,
                                         int AlkCalcModell);
// Grams of the magnesium mix (shares of chloride and sulphate) that raise WaterVolume litres by
// Defizit mg/l Mg.
double Calculate_Balling_WeightInGramm_M(double WaterVolume, double Defizit, double Purity, double MgRatio1, double MgRatio2,
                                         double Percent6xH20, double Percent7xH20);

// --- The containers -----------------------------------------------------------------------------
// The stock solutions as the pages hold them.
struct TBallingContainers {
    double RealCa = 0;                // g/l CaCl2
    double RealAlk1 = 0, RealAlk2 = 0; // g/l NaHCO3, Na2CO3
    double RealMg1 = 0, RealMg2 = 0;   // g/l MgCl2, MgSO4
    double RealSalt = 0;               // g/l NaCl-free salt
    double AlkRatio1 = 100, AlkRatio2 = 0; // % NaHCO3, Na2CO3 of the alkalinity salt
    double MgRatio1 = 100, MgRatio2 = 0;   // % MgCl2, MgSO4 of the magnesium salt
    double WaterCaCl2 = 100, WaterMgCl2 = 100, WaterMgSO4 = 100;
    int AlkCalcModell = 0;             // of the recipe in use
    bool MainGuiReady = true;          // A, M and F give nothing before the pages are painted
};

// The daily millilitres of one container and the sodium chloride its by-product forms, in g of
// NaCl per litre of tank water (0 when nothing is dosed).
struct TContainerMl {
    double Ml = 0;
    double NaCl = 0;
};
TContainerMl BallingLiqCalcCont_C(double WaterVolume, double Defizit, double Purity, const TBallingContainers& c);
TContainerMl BallingLiqCalcCont_A(double WaterVolume, double Defizit, double Purity, const TBallingContainers& c);
TContainerMl BallingLiqCalcCont_M(double WaterVolume, double Defizit, double Purity, const TBallingContainers& c);
// Millilitres of container F that hold NaClFree_Salt grams.
double BallingLiqCalcCont_F(double NaClFree_Salt, const TBallingContainers& c);
// Daily millilitres of the separate trace solution: mode 1 by the water volume (per 100 l; a
// negative amount counts as 0), modes 2..4 a percentage of the daily volume of C, A or M.
double BallingLiqCalcCont_T(double WaterVolume, int SepTraceMode, double AmountPer100L, double AmountPercent,
                            double CoupledDailyMl);

// The sodium chloride the by-products form and the NaCl-free salt that completes it. The per-litre
// equivalents are summed by whoever runs the containers; NaClFormed and NaClFreeSaltAmount are
// grams for the whole tank.
struct TNaClEquivalents {
    double NaClFromCaCl2 = 0;
    double NaClFromMgCl2 = 0;
    double NaClFromChloride = 0; // NaClFromCaCl2 + NaClFromMgCl2
    double NaClFromSodium = 0;
    double NaClFormed = 0;       // the smaller of chloride and sodium, times the tank volume
    double NaClFreeSaltAmount = 0;
};
// Grams of NaCl-free salt that make naclFormed grams up to a complete salt (30 % to 70 %), 0
// without container F.
double NaClFreeSaltFor(double NaClFormed, bool NaClFreeSaltBox);

// The containers' concentration factors, C, A, M, F: the real concentration over the recipe's.
using TConcentrationFactors = std::array<double, 4>;

// What the recipe settings hold of the recipe in use, for the dosing pages that compute with it;
// the recipe settings write it whenever one of their values changes.
struct TBallingEditors {
    TBallingContainers Containers;
    double MsCa = 0, MsAlk = 0, MsMg = 0, MsSalt = 0; // the recipe's container concentrations
    double PurityCa = 100, PurityAlk = 100, PurityMg = 100;       // salts of the stock solutions
    double PurityCaDry = 100, PurityAlkDry = 100, PurityMgDry = 100; // dry salts
    bool NaClFreeSaltBox = false;
    std::array<int, 5> ContainerMl{2000, 2000, 2000, 2000, 2000}; // C, A, M, F, T
    int ConcentrationMode = 0;
    int SepTraceMode = 0;
    double SepTraceAmountPer100L = 0, SepTraceAmountPercent = 0, SepTraceConcentration = 0;
    int DoseSpeed = 0; // 0 as specified, 1 the whole amount at once
    double MaxCaPerDay = 20, MaxdKHPerDay = 1, MaxMgPerDay = 20; // the maximum raise per day in force
    int WaterchangeMode = 0;
    QString WaterchangeText;
    int WaterchangeWeeks = 0;
};

// The results the dosing calculations share (the main window owns one): every calculation that
// sums the equivalents starts from zero and leaves what it found here for the pages that read it
// right after; the factors are those of the last concentration mode applied.
struct TBallingResults {
    TBallingEditors Editors;
    TNaClEquivalents NaCl;
    TConcentrationFactors ContainerConcFactor{1, 1, 1, 1};
    bool ContainersValid = true; // no container in use has a size the recipe's product does not fill
};

// One day of continuous dosing: the daily need of the tank and the purities of the salts.
struct TBallingDayInput {
    double WaterVolume = 0;
    double CaPerDay = 0, AlkPerDay = 0, MgPerDay = 0; // mg/l, dKH, mg/l
    double PurityCa = 100, PurityAlk = 100, PurityMg = 100;
    bool NaClFreeSaltBox = false;
};
struct TBallingDay {
    std::array<double, 4> Ml{}; // C, A, M, F
    TNaClEquivalents NaCl;      // summed from zero
};
TBallingDay CalcBallingDay(const TBallingDayInput& day, const TBallingContainers& c);

// --- Rise from a dosed volume ---------------------------------------------------------------------
// The rise per day (mg/l Ca, dKH, mg/l Mg) that DosedMl millilitres a day of a recipe's stock
// solution give in WaterVolume litres, from the recipe's own values; 0 for none.
double BallingConsumptionCalc_C(double WaterVolume, double DosedMl, const TCAM_Recipe& recipe);
double BallingConsumptionCalc_A(double WaterVolume, double DosedMl, const TCAM_Recipe& recipe);
double BallingConsumptionCalc_M(double WaterVolume, double DosedMl, const TCAM_Recipe& recipe);

// --- Saturation -------------------------------------------------------------------------------------
// Percent of saturation of a recipe's containers at its own concentrations.
double CalcCaSaturation(const TCAM_Recipe& recipe);
double CalcAlkSaturation(const TCAM_Recipe& recipe);
double CalcMgSaturation(const TCAM_Recipe& recipe);
double CalcSaltSaturation(double MsSalt);
// The highest total concentration of a container of two salts with shares r1, r2 percent and
// limits L1, L2 g/l at which neither salt passes its limit.
double HighestTwoSaltConcentration(double r1, double r2, double L1, double L2);

// --- Concentration modes ------------------------------------------------------------------------
struct TRealConcentrations {
    double Ca = 0, Alk1 = 0, Alk2 = 0, Mg1 = 0, Mg2 = 0, Salt = 0;
    bool operator==(const TRealConcentrations&) const = default;
};
TRealConcentrations RealConcentrationsOf(const TBallingContainers& c);
void SetRealConcentrations(TBallingContainers& c, const TRealConcentrations& r);
// Mode 0 "standard", mode 1 equal daily volumes, mode 2 smallest daily volumes.
enum TConcentrationModeIndex { kConcentrationStandard = 0, kConcentrationEqual = 1, kConcentrationSmallest = 2 };
struct TConcentrationModeInput {
    double MsCa = 0, MsAlk = 0, MsMg = 0, MsSalt = 0; // the recipe's concentrations on the page
    bool NaClFreeSaltBox = false;
    TBallingContainers Containers;    // shares, water contents, model, ready flag; the real values in force
    TConcentrationFactors Factors{1, 1, 1, 1}; // in force (the smallest mode keeps F's without F)
    TBallingDayInput Day;             // the equal-volume mode doses the day's need
};
struct TConcentrationMode {
    bool Applied = false;        // false: nothing changes (an unknown mode, the equal mode before the pages are ready)
    bool ClearsResults = false;  // the two other modes clear the dosing results first
    TRealConcentrations Real;
    TConcentrationFactors Factors{1, 1, 1, 1};
    TBallingDay Day;             // the equal mode: the day it dosed at the standard concentrations
};
TConcentrationMode SetStandardDosageConcentrations(const TConcentrationModeInput& in);
TConcentrationMode CalculateEqualDosageConcentrations(const TConcentrationModeInput& in);
// The smallest volumes from the recipe in use: every salt at its solubility limit.
TConcentrationMode CalculateMaxDosageConcentrations(const TConcentrationModeInput& in, const TCAM_Recipe& recipeInUse);
// The routine of the mode, then what the repaint of the real concentrations does to container F:
// its standard concentration when the box is ticked, else 0, whatever the mode (its factor keeps
// the mode's value).
TConcentrationMode ChangeCAMConcentrationMode(int mode, const TConcentrationModeInput& in, const TCAM_Recipe& recipeInUse);
double RealSaltConcentration(bool NaClFreeSaltBox, double MsSalt);
// The factor the trace amounts of container F are scaled by: 1 while F is mixed at its standard
// concentration (which the repaint puts it back to), else F's factor.
double TraceFactorF(const TBallingContainers& c, double MsSalt, const TConcentrationFactors& f);

// --- Mixing a container -------------------------------------------------------------------------
// What goes into one container of ContainerMl millilitres: the salt amounts (grams, or ounces
// with fluid ounces), and the recipe's additive per litre of container (a negative AddXX is a
// liquid in ml, a positive one a solid in g, 0 none).
struct TAdditiveAmount {
    bool Shown = false;  // false: the field and its label stay as they are
    QString Amount;
    int UnitRow = 0;     // text row of the unit, read with the dosing volume unit as its column
};
struct TContainerMixing {
    QString Salt1, Salt2; // the first and second salt (C and F have only one)
    QString Hidden;       // the container's whole salt amount
    double SatHidden = 0; // the container's whole concentration, g/l
    TAdditiveAmount Additive;
};
TContainerMixing CalcAddChem(double ContainerMl, double Real1, double Real2, double AddXX, int DosingVolumeUnit, QChar separator);
TAdditiveAmount MixingAdditive(double ContainerMl, double AddXX, int DosingVolumeUnit, QChar separator);
// The separate trace container holds its product by the product's form: a liquid in ml (fluid
// ounces with 1 decimal), a dry product as a salt.
TContainerMixing CalcAddChemSepTrace(double ContainerMl, double Concentration, bool Dry, double AddXX, int DosingVolumeUnit,
                                     QChar separator);

// --- Names of the plain chemicals ---------------------------------------------------------------
// The salts a container holds when no product text names them.
QString CalciumSaltName(double caCl2Water);
QString AlkalinitySaltName(double nahco3Share);
QString MagnesiumSaltName(double mgCl2Share, double mgCl2Water, double mgSO4Water);
