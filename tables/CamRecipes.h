#pragma once
// The Ca/Alk/Mg dosing recipes: 141 rows, read-only once filled; row 0 holds the reset values of
// the user's own recipe, whose live copy the settings keep beside the table, rows 1..140 are
// built in. The row number is a recipe's identity everywhere (the tanks,
// the settings file, the pictures). The data live in tables/data/cam_*.tsv, turned into C++ at
// build time; FillCamRecipes() copies them into the table and cannot fail.
#include <QString>
#include <QStringList>
#include <array>

constexpr int kCamRecipeCount = 141;       // rows 0..140
constexpr int kCamRecipeFeatureCount = 5;  // features 1..5, stored at 0..4
// The standard balance: 2 × 2.809 / 40.078 dKH of alkalinity per mg/l of calcium.
constexpr double kStandardCaAlkBalanceRatio = 0.14017666;

// Seven texts, element k for language k (1 German .. 7 Italian); element 0 is not used.
// An empty element shows empty: no reader falls back to another language.
using CamText7 = std::array<QString, 8>;
// One value per trace slot 1..4; element 0 is not used.
template <typename T>
using CamSlots = std::array<T, 5>;

// Containers of a recipe, in the order of the trace slots' AddToContainerNr.
enum CamContainer { CamContainerCa = 0, CamContainerAlk = 1, CamContainerMg = 2, CamContainerSalt = 3 };

struct TCAM_Recipe {
    CamText7 name;
    bool OutdatedRecipe = false;
    bool AllowEdit = false;
    bool AllowConcentrationMode = false;
    bool ShowDefinitions = false;
    bool AllowDryDosage = false;
    int MixInstructionMode = 0;
    double Def_CaCl2_Watercontent = 0;
    double Def_MgCl2_Watercontent = 0;
    double Def_MgSO4_Watercontent = 0;
    double Ca_Purity_LiqSol = 0;
    double Alk_Purity_LiqSol = 0;
    double Mg_Purity_LiqSol = 0;
    double Ca_Purity_DrySalt = 0;
    double Alk_Purity_DrySalt = 0;
    double Mg_Purity_DrySalt = 0;
    int Def_Ca_Alk_Mode = 0;
    double Ca_Alk_BalanceRatio = 0;
    double Def_NaHCO3_Ratio = 0;
    double Def_MGCl2_Ratio = 0;
    QString Prod_Txt_Ca;
    QString Prod_Txt_Alk;
    QString Prod_Txt_Mg;
    QString Prod_Txt_Salt;
    QString Prod_TxtShort_Ca;
    QString Prod_TxtShort_Alk;
    QString Prod_TxtShort_Mg;
    QString Prod_TxtShort_Salt;
    QString ContLetter_Ca;
    QString ContLetter_Alk;
    QString ContLetter_Mg;
    QString ContLetter_Salt;
    QString ContLetter_SepTrace;
    bool NaCl_free_salt = false;
    double Ca = 0;
    double Alk = 0;
    double MG = 0;
    double Salt = 0;
    CamSlots<bool> AddTrace{};
    CamSlots<QString> TraceText;
    CamSlots<int> AddToContainerNr{};
    CamSlots<double> Amount_per1L{};
    CamSlots<int> TraceRecType{};
    int DefAlkCalcModell = 0;
    QString Prod_Txt_SepTrace;
    QString Prod_TxtShort_SepTrace;
    CamText7 MixedProdName_Ca;
    CamText7 MixedProdName_Alk;
    CamText7 MixedProdName_Mg;
    CamText7 MixedProdName_Salt;
    CamText7 MixedProdName_SepTrace;
    CamText7 MixingIFU_Ca;
    CamText7 MixingIFU_Alk;
    CamText7 MixingIFU_Mg;
    CamText7 MixingIFU_Salt;
    CamText7 MixingIFU_SepTrace;
    double MixingIFU_AddXX_Ca = 0;
    double MixingIFU_AddXX_Alk = 0;
    double MixingIFU_AddXX_Mg = 0;
    double MixingIFU_AddXX_Salt = 0;
    double MixingIFU_AddXX_SepTrace = 0;
    QString MixingIFU_Add_Text_Ca;
    QString MixingIFU_Add_Text_Alk;
    QString MixingIFU_Add_Text_Mg;
    QString MixingIFU_Add_Text_Salt;
    QString MixingIFU_Add_Text_SepTrace;
    int ExactContSizeOnly_Ca = 0;
    int ExactContSizeOnly_Alk = 0;
    int ExactContSizeOnly_Mg = 0;
    CamText7 ExactContSize_Ca_Txt;
    CamText7 ExactContSize_Alk_Txt;
    CamText7 ExactContSize_Mg_Txt;
    int SepTraceMode = 0;
    int SepTraceLiqDry = 0;
    double SepTraceRecConcentration = 0;
    double SepTraceAmount_per100L = 0;
    double SepTraceAmountPercent = 0;
    QString RezSepTraceAdditionalTxt;
    int WaterchangeRecType = 0;
    QString WaterchangeRecTxt;
    int WaterchangeRecNrWeeks = 0;
    int IntegratedTracesOverride = 0;
    double MaxDosageDayCa = 0;
    double MaxDosageDayAlk = 0;
    double MaxDosageDayMg = 0;
};

extern const std::array<TCAM_Recipe, kCamRecipeCount>& CamRecipes;

// The recipe of a row: the user's own recipe for row 0 (and for a row outside 0..140), else the
// built-in row.
const TCAM_Recipe& CamRecipe(int row, const TCAM_Recipe& own);

// Writes rows 0..140 from the built-in data. Reads no file and cannot fail.
void FillCamRecipes();

// Writes the own recipe's standard values back into its editable fields (concentrations, shares, mode,
// water contents, purities, trace slots, separate trace, water-change advice); names, flags,
// letters, product and mixing texts and the daily maxima are left as they are.
void ResetAdjustableRecipe(TCAM_Recipe& own);

// A row's name in the current language (empty outside 0..140).
QString CamRecipeName(int row);
// The recipe list: entry i is row i's name in the current language, rows 0..140 in order.
QStringList CamRecipeNameList();
