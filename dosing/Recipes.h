#pragma once
// The dosing recipes as the pages use them: addressing a recipe by its name in the recipe list,
// what applying a recipe decides (the premixed note, the balance note, the daily maxima, the five
// features with the star and container counts, the values of the recipe editors), the rules of
// the editors of the user's own recipe (row 0), and the tank's own copy of that recipe.
#include <QChar>
#include <QString>
#include <QStringList>
#include <array>

#include "tables/CamRecipes.h"

struct TTAnkRec;

// The recipe at start when nothing else is known.
constexpr int kDefaultCamRecipeNr = 116;

// --- Addressing by name --------------------------------------------------------------------------
// The first row 0..140 whose name in the current language equals the list entry's text exactly
// (case-sensitive), or -1; an index outside the list reads as the empty text.
int ItemIndex2CAM_Nr(const QStringList& entries, int index);
// The first entry whose text equals the row's name in the current language, or 0.
int CAM_Nr2ItemIndex(const QStringList& entries, int row);
// The recipe list's entry of a row, limited to the list's last entry.
int RecipeListIndex(const QStringList& entries, int row);
// The name as the salting page shows it: the first "-" replaced by a line break.
QString SaltingPageRecipeName(const QString& name);

// --- What applying a recipe decides --------------------------------------------------------------
// Ready-made products: no dry dosage, and no additive that is a liquid of less than a litre per
// litre of container (-1000, the undiluted product, keeps the recipe premixed).
bool IsPremixedRecipe(const TCAM_Recipe& recipe);
// A mixing panel shows its additive line instead of the instructions.
bool MixingAmountShown(double addXX, const QString& label);

// The ratio the coupling of calcium and alkalinity divides by: the recipe's, or the standard
// 0.14017666 for a recipe that holds none (the user's own recipe switched to the balanced mode).
double CaAlkBalanceRatioInUse(const TCAM_Recipe& recipe);
// The balance note: shown for a balanced recipe (mode 1) whose ratio differs from the standard by
// more than 0.001, with the mg/l of calcium per dKH of the standard and of the recipe.
bool BalanceNoteShown(int caAlkMode, double ratio);
double CaPerDkh(double ratio);
QString BalanceNoteHint(double ratio, QChar separator);

// The maximum raise per day: the recipe's own value where it names one (then the recipe locks the
// editors and the dose speed), else the user's.
struct TMaxPerDay {
    double Ca = 0, dKH = 0, Mg = 0;
    bool RecipeMaxPerDayActive = false;
};
TMaxPerDay RecipeMaxPerDay(const TCAM_Recipe& recipe, const TMaxPerDay& userMaxPerDay);
// The user's own maximum as it is stored: a value of 0 or less stores the fallback (20 mg/l Ca,
// 2.0 dKH, 40 mg/l Mg).
constexpr double kUserMaxCaFallback = 20, kUserMaxDkhFallback = 2.0, kUserMaxMgFallback = 40;
double UserMaxValue(double value, double fallback);

// The five features of a recipe (0 or 1; feature 1 at index 0) and the containers (dosing-pump
// channels) it needs.
std::array<int, kCamRecipeFeatureCount> CamRecipeFeatureValues(const TCAM_Recipe& recipe);
int CamRecipeContainers(const TCAM_Recipe& recipe);
// The features of every row (row 0 from the own recipe), and the star and container counts of the
// applied row (0 for a row outside 0..140).
struct TCamRecipeFeatures {
    std::array<std::array<int, kCamRecipeFeatureCount>, kCamRecipeCount> CamRecipeFeatures{};
    int RecipeStarCount = 0;
    int RecipeContainerCount = 0;
};
TCamRecipeFeatures CalcCamRecipeFeatures(int appliedRow, const TCAM_Recipe& own);

// --- The recipe editors --------------------------------------------------------------------------
// A share typed into a split editor, held to 0..100; the other salt takes the rest.
double ClampShare(double share);
// An amount per litre and its twin per US gallon: liquid ml/l and fl oz/gal, dry g/l and oz/gal.
double AmountPerGallon(double perLitre, bool dry);
double AmountPerLitre(double perGallon, bool dry);

// What the editors of a recipe show. Slots are 1..4 (element 0 is not used).
struct TRecipeEditors {
    int CaAlkAdaptation = 0;      // item of the Ca/Alk adaptation group; -1 leaves it
    int ConcentrationMode = -1;   // item of the concentration-mode group; -1 leaves it
    double AlkRatio1 = 100, MgRatio1 = 100;
    bool NaClFreeSalt = false;
    double WaterCaCl2 = 100, WaterMgCl2 = 100, WaterMgSO4 = 100;
    double PurityCa = 100, PurityAlk = 100, PurityMg = 100;
    double PurityCaDry = 100, PurityAlkDry = 100, PurityMgDry = 100;
    double MsCa = 0, MsAlk = 0, MsMg = 0, MsSalt = 0;
    CamSlots<bool> TraceAdd{};
    CamSlots<QString> TraceText;
    CamSlots<int> TraceContainer{};
    CamSlots<int> TraceType{};
    CamSlots<double> TraceAmount{};
    int SepTraceMode = 0;
    QString SepTraceText;
    int SepTraceLiqDry = 0;
    double SepTraceConcentration = 0, SepTraceAmount = 0, SepTraceAmountPercent = 0;
    int WaterchangeMode = 0;
    QString WaterchangeText;
    int WaterchangeWeeks = 0;
    bool operator==(const TRecipeEditors&) const = default;
};
// The editors of a recipe when it is applied.
TRecipeEditors RecipeEditorValues(const TCAM_Recipe& recipe);
// The fields of the user's own recipe that its editors write.
void ApplyEditorsToRecipe(const TRecipeEditors& editors, TCAM_Recipe& own);

// The tank's own copy of the user's recipe (the user-recipe block of the tank record), to the
// editors and back; the concentration mode and the adaptation come along.
TRecipeEditors TankRecipeBlock(const TTAnkRec& tank);
void StoreTankRecipeBlock(const TRecipeEditors& editors, int listRecipeNr, TTAnkRec& tank);
