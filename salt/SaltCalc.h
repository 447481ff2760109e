#pragma once
// The salt calculator as a function of plain inputs: how much salt mix (or two-component
// concentrate) raises the tank to its target salinity (mode 0), makes the water of a water change
// that also brings the tank to its target (mode 1), or turns fresh water into salt water of the
// target salinity (mode 2), optionally together with the Ca/Alk/Mg correction by the dry Balling
// salts of the recipe in use, whose sodium and chloride replace part of the salt mix. The result
// names the page of the results form and carries every text it shows.
#include <QString>
#include <QStringList>
#include <functional>

#include "core/Units.h"
#include "tables/SaltTable.h"

// The recipe in use and the dry-salt settings of the dosing pages.
struct TSaltCalcRecipe {
    bool AllowDryDosage = false;
    int DefAlkCalcModell = 0;
    QString Prod_TxtShort_Ca, Prod_TxtShort_Alk, Prod_TxtShort_Mg;
    double WaterContentCaCl2 = 100, WaterContentMgCl2 = 100, WaterContentMgSO4 = 100; // % of the hydrate
    double PurityCaDry = 100, PurityAlkDry = 100, PurityMgDry = 100;                  // %
    double AlkRatio1 = 100; // % NaHCO3 of the Alk salt, the rest Na2CO3
    double MgRatio1 = 100;  // % MgCl2 of the Mg salt, the rest MgSO4
};

// The Balling salts of one correction, in grams (or ounces, where the result says so).
struct TBallingSaltGrams {
    double CaCl2 = 0, NaHCO3 = 0, Na2CO3 = 0, MgCl2 = 0, MgSO4 = 0;
    double alk() const { return NaHCO3 + Na2CO3; }
    double mg() const { return MgCl2 + MgSO4; }
};

// The chemistry of the dry Balling salts that the correction uses: the dosing subsystem's.
class TSaltCorrectionChemistry {
public:
    virtual ~TSaltCorrectionChemistry() = default;
    // The grams that raise `litres` of water by dCa mg/l, dKH and dMg mg/l.
    virtual TBallingSaltGrams Grams(double litres, double dCa, double dKH, double dMg, const TSaltCalcRecipe& recipe) const = 0;
    // Molar masses of the chlorides at a water content in percent of the hydrate.
    virtual double MolarMassCaCl2(double water) const = 0;
    virtual double MolarMassMgCl2(double water) const = 0;
    // The names of the plain chemicals.
    virtual QString CalciumSaltName(double caCl2Water) const = 0;
    virtual QString AlkalinitySaltName(double nahco3Share) const = 0;
    virtual QString MagnesiumSaltName(double mgCl2Share, double mgCl2Water, double mgSO4Water) const = 0;
};

struct TSaltCalcInput {
    int mode = 0;            // 0 change the tank, 1 water change with adjustment, 2 make salt water
    TSaltRec salt;           // the chosen row
    QString saltEntry;       // its entry in the salt list (the documentation quotes it)
    int dataBasis = 0;       // 0 our own data, 1 the manufacturer's; any other: all salt values 0
    int saltType = 0;        // 0 dry salt mix, 1 two-component concentrate
    bool bulkDensityKnown = false;
    double targetPsu = 0, actualPsu = 0;
    double targetReading = 0;  // the target as entered, in the input format
    QString actualReadingText; // the actual reading as entered
    QString formatName;        // the name of the input format
    double V = 0, W = 0;       // tank and water-change volume, litres
    double tankCa = 0, tankKH = 0, tankMg = 0;       // the tank's actual values (mg/l, dKH, mg/l)
    double targetCa = 0, targetKH = 0, targetMg = 0; // the targets
    bool tapWater = false;                            // fresh water is tap water
    double tapCa = 0, tapKH = 0, tapMg = 0;
    bool adaptCAM = false; // correct Ca, Alk and Mg too
    TSaltCalcRecipe recipe;
    // The correction's chemistry; without it no Balling salt is computed.
    const TSaltCorrectionChemistry* chemistry = nullptr;
    TUnitChoice units;
};

enum class TSaltCalcOutcome {
    Form,      // the results form shows page `page`
    Error,     // an error box with `message`
    Declined,  // a question was answered No
    Warning,   // a warning box with `message`
    Notice,    // a plain notice with `message`
    Silent,    // ends without a message
};


struct TSaltCalcResult {
    TSaltCalcOutcome outcome = TSaltCalcOutcome::Silent;
    QString message;
    QStringList questions; // the questions asked, in order
    int page = -1;         // result page 0..11
    QString caption;       // the form's caption: the page's caption and the salt's name
    int docuRow = 0;       // the caption of the documentation box
    bool bulkDensityKnown = false; // the salt volume lines are shown

    // Dry salt mix (pages 0, 1, 3, 4, 5, 6).
    QString saltAmount, saltVolume;
    QString freshWater, saltWater, removeWater; // pages 3 to 6
    // Too salty (page 2): the volume to exchange, shown twice.
    QString exchangeVolume;
    // Concentrate (pages 8 to 11).
    QString comp1Name, comp2Name, comp1Volume, comp2Volume, comp1Weight, comp2Weight;
    QString concFreshWater, concTotal; // pages 8, 9
    QString concRemove;                // pages 10, 11
    // Balling salts (pages 1, 4, 6, 9, 11).
    QString doseText, productText;
    // The line of the values after the action, and the page's note (page 2 in mode 1: the water
    // change is not enough; page 5: the recipe has no dry dosage).
    QString valuesAfter, note;

    // What the close button copies back.
    bool copySalinity = false, copyCAM = false;
    double resultSalinity = 0, resultCa = 0, resultKH = 0, resultMg = 0;
    QString docuText;

    // The numbers behind the texts.
    double saltGrams = 0;       // dry salt mix
    double saltWaterLitres = 0; // salt water made (pages 3 to 6)
    double exchangeLitres = 0;  // page 2
    double comp1Ml = 0, comp2Ml = 0;
    int concentratePasses = 0;
    double neqTank = 0, neqWC = 0; // NaCl equivalents deducted, grams
};

// One calculation. `confirm` answers the plausibility questions (true: calculate anyway).
TSaltCalcResult CalcSaltAmount(const TSaltCalcInput& in, const std::function<bool(const QString& question)>& confirm);

// The salinity in psu of the two components of a concentrate mixed together; 0 for components
// that do not add up to more than 0 ml.
double Calculate_PSU_SaltConcentrate(double Comp1_ml_per_ppt_1L, double Comp2_ml_per_ppt_1L);

// The plausibility of a salinity: 0 fine, else the text row of the error (1187) or the question
// (1188 brackish, 1189 high). The value is rounded to a whole number, halves to even.
int SalinityPlausibilityRow(double psu);
