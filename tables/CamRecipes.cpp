/*
 * Copies the built-in dosing recipe data into one static table and hands out rows, names and the
 * own recipe's standard values. FillCamRecipes must run before the table is read; it joins six
 * data tables by row number, four of the fills after the names going through lists that pair a
 * column with a recipe field. Readers see the table through the const reference CamRecipes, while
 * the writing code here uses the array behind it. Names are picked by the global Language at the
 * time of the call, so a name list goes stale when the language changes.
 */
#include "tables/CamRecipes.h"

#include "core/TsvText.h"
#include "i18n/TextTable.h"
#include "tables/CamData.h"

#include <cstring>

namespace {
std::array<TCAM_Recipe, kCamRecipeCount> recipes; // written by FillCamRecipes only
} // namespace

const std::array<TCAM_Recipe, kCamRecipeCount>& CamRecipes = recipes;

namespace {

// Row 0 counts as valid here because the table stores it too; CamRecipe treats it differently and
// gives the own recipe for it.
bool validRow(int row) { return row >= 0 && row < kCamRecipeCount; }

// A cell of a column the file does not have: empty, 0.
const TsvCell kNoCell{"", 0, u"", 0};

void set(double& v, const TsvCell& c) { v = c.number; }
// The overload is picked by the type of the recipe field, not by the cell. A fraction is cut
// towards zero on its way into an int field, so 2.9 is stored as 2.
void set(int& v, const TsvCell& c) { v = static_cast<int>(c.number); }
void set(bool& v, const TsvCell& c) { v = c.number != 0; }
void set(QString& v, const TsvCell& c) { v = TsvText(c); }
// Taking the member as a template argument turns each field into an ordinary function with the
// same signature, so fields of different types fit into one constexpr list.
template <auto Member>
void write(TCAM_Recipe& x, const TsvCell& c) { set(x.*Member, c); }
template <auto Member, int Slot>
void writeSlot(TCAM_Recipe& x, const TsvCell& c) { set((x.*Member)[Slot], c); }

// A column of a data file and the recipe field it fills; every column is named as its field.
struct Field {
    const char* column;
    void (*write)(TCAM_Recipe&, const TsvCell&);
};
// The column name is the member's own name turned into text. Renaming a member therefore also
// changes the column that is looked up, and the data file has to follow.
#define CAM_FIELD(name) Field{#name, &write<&TCAM_Recipe::name>}
// The four trace slots of a field, columns "<name>1" .. "<name>4".
#define CAM_SLOTS(name) Field{#name "1", &writeSlot<&TCAM_Recipe::name, 1>}, Field{#name "2", &writeSlot<&TCAM_Recipe::name, 2>}, \
                        Field{#name "3", &writeSlot<&TCAM_Recipe::name, 3>}, Field{#name "4", &writeSlot<&TCAM_Recipe::name, 4>}

// A recipe field is filled from its file only if it is listed in one of these arrays; one left out
// keeps its start value without any message.
constexpr Field kFlags[] = {
    CAM_FIELD(OutdatedRecipe), CAM_FIELD(AllowEdit), CAM_FIELD(AllowConcentrationMode), CAM_FIELD(ShowDefinitions),
    CAM_FIELD(AllowDryDosage), CAM_FIELD(MixInstructionMode),
};
constexpr Field kChemistry[] = {
    CAM_FIELD(Def_CaCl2_Watercontent), CAM_FIELD(Def_MgCl2_Watercontent), CAM_FIELD(Def_MgSO4_Watercontent),
    CAM_FIELD(Ca_Purity_LiqSol), CAM_FIELD(Alk_Purity_LiqSol), CAM_FIELD(Mg_Purity_LiqSol),
    CAM_FIELD(Ca_Purity_DrySalt), CAM_FIELD(Alk_Purity_DrySalt), CAM_FIELD(Mg_Purity_DrySalt),
    CAM_FIELD(Def_Ca_Alk_Mode), CAM_FIELD(Ca_Alk_BalanceRatio), CAM_FIELD(Def_NaHCO3_Ratio), CAM_FIELD(Def_MGCl2_Ratio),
    CAM_FIELD(NaCl_free_salt), CAM_FIELD(Ca), CAM_FIELD(Alk), CAM_FIELD(MG), CAM_FIELD(Salt), CAM_FIELD(DefAlkCalcModell),
    CAM_FIELD(MaxDosageDayCa), CAM_FIELD(MaxDosageDayAlk), CAM_FIELD(MaxDosageDayMg),
};
constexpr Field kContainers[] = {
    CAM_FIELD(ContLetter_Ca), CAM_FIELD(ContLetter_Alk), CAM_FIELD(ContLetter_Mg), CAM_FIELD(ContLetter_Salt),
    CAM_FIELD(ContLetter_SepTrace), CAM_FIELD(Prod_Txt_Ca), CAM_FIELD(Prod_Txt_Alk), CAM_FIELD(Prod_Txt_Mg),
    CAM_FIELD(Prod_Txt_Salt), CAM_FIELD(Prod_Txt_SepTrace), CAM_FIELD(Prod_TxtShort_Ca), CAM_FIELD(Prod_TxtShort_Alk),
    CAM_FIELD(Prod_TxtShort_Mg), CAM_FIELD(Prod_TxtShort_Salt), CAM_FIELD(Prod_TxtShort_SepTrace),
    CAM_FIELD(ExactContSizeOnly_Ca), CAM_FIELD(ExactContSizeOnly_Alk), CAM_FIELD(ExactContSizeOnly_Mg),
};
constexpr Field kMixing[] = {
    CAM_FIELD(MixingIFU_AddXX_Ca), CAM_FIELD(MixingIFU_AddXX_Alk), CAM_FIELD(MixingIFU_AddXX_Mg),
    CAM_FIELD(MixingIFU_AddXX_Salt), CAM_FIELD(MixingIFU_AddXX_SepTrace), CAM_FIELD(MixingIFU_Add_Text_Ca),
    CAM_FIELD(MixingIFU_Add_Text_Alk), CAM_FIELD(MixingIFU_Add_Text_Mg), CAM_FIELD(MixingIFU_Add_Text_Salt),
    CAM_FIELD(MixingIFU_Add_Text_SepTrace),
};
constexpr Field kTraces[] = {
    CAM_SLOTS(AddTrace), CAM_SLOTS(TraceText), CAM_SLOTS(AddToContainerNr), CAM_SLOTS(Amount_per1L), CAM_SLOTS(TraceRecType),
    CAM_FIELD(SepTraceMode), CAM_FIELD(SepTraceLiqDry), CAM_FIELD(SepTraceRecConcentration),
    CAM_FIELD(SepTraceAmount_per100L), CAM_FIELD(SepTraceAmountPercent), CAM_FIELD(RezSepTraceAdditionalTxt),
    CAM_FIELD(WaterchangeRecType), CAM_FIELD(WaterchangeRecTxt), CAM_FIELD(WaterchangeRecNrWeeks),
    CAM_FIELD(IntegratedTracesOverride),
};
#undef CAM_SLOTS
#undef CAM_FIELD

// Every data file starts with the column "row" and holds the rows 0..140 in order; the tests
// check both, so the fill itself never meets a bad file.
int recipeRow(const TsvTable& t, int line) { return static_cast<int>(t.at(line, 0).number); }

// Fills the fields from one data file; each column is looked up once.
template <size_t N>
void fillFields(const TsvTable& t, const Field (&fields)[N]) {
    // Column numbers by position in the field list; a negative number marks a column the table
    // does not have.
    std::array<int, N> cols{};
    for (size_t f = 0; f < N; ++f) cols[f] = t.column(fields[f].column);
    for (int i = 0; i < t.rows; ++i) {
        const int r = recipeRow(t, i);
        if (!validRow(r)) continue;
        TCAM_Recipe& x = recipes[static_cast<size_t>(r)];
        // A missing column is written as 0, false or empty text, so the field is overwritten
        // rather than left as it was.
        for (size_t f = 0; f < N; ++f) fields[f].write(x, cols[f] < 0 ? kNoCell : t.at(i, cols[f]));
    }
}

// The seven texts of a line, from the column of German on.
void text7(const TsvTable& t, int line, int de, CamText7& out) {
    // The language columns must stand side by side in language order: k = 1 reads column de, k = 2
    // reads de + 1. Element 0 of the result is not written.
    for (int k = 1; k <= kLanguageCount; ++k) out[static_cast<size_t>(k)] = TsvText(t.at(line, de + k - 1));
}

void fillNames() {
    const TsvTable& t = kTsv_cam_names;
    const int de = t.column("de");
    if (de < 0) return;
    for (int i = 0; i < t.rows; ++i) {
        const int r = recipeRow(t, i);
        if (validRow(r)) text7(t, i, de, recipes[static_cast<size_t>(r)].name);
    }
}

// Pairs a value of the "field" column with its recipe member. Unlike Field, the name is looked for
// in the cells of a line, not in the column headings.
struct Text7Field {
    const char* name;
    CamText7 TCAM_Recipe::*member;
};
constexpr Text7Field kText7Fields[] = {
    {"MixedProdName_Ca", &TCAM_Recipe::MixedProdName_Ca},
    {"MixedProdName_Alk", &TCAM_Recipe::MixedProdName_Alk},
    {"MixedProdName_Mg", &TCAM_Recipe::MixedProdName_Mg},
    {"MixedProdName_Salt", &TCAM_Recipe::MixedProdName_Salt},
    {"MixedProdName_SepTrace", &TCAM_Recipe::MixedProdName_SepTrace},
    {"MixingIFU_Ca", &TCAM_Recipe::MixingIFU_Ca},
    {"MixingIFU_Alk", &TCAM_Recipe::MixingIFU_Alk},
    {"MixingIFU_Mg", &TCAM_Recipe::MixingIFU_Mg},
    {"MixingIFU_Salt", &TCAM_Recipe::MixingIFU_Salt},
    {"MixingIFU_SepTrace", &TCAM_Recipe::MixingIFU_SepTrace},
    {"ExactContSize_Ca_Txt", &TCAM_Recipe::ExactContSize_Ca_Txt},
    {"ExactContSize_Alk_Txt", &TCAM_Recipe::ExactContSize_Alk_Txt},
    {"ExactContSize_Mg_Txt", &TCAM_Recipe::ExactContSize_Mg_Txt},
};

// The seven-language texts other than the names, one line per row and field; a field that a
// row does not list stays empty in every language.
void fillTexts() {
    const TsvTable& t = kTsv_cam_texts;
    const int fieldCol = t.column("field");
    const int de = t.column("de");
    if (fieldCol < 0 || de < 0) return;
    for (int i = 0; i < t.rows; ++i) {
        const int r = recipeRow(t, i);
        if (!validRow(r)) continue;
        const char* field = t.at(i, fieldCol).text;
        // A field name that matches no entry is skipped silently. If a row lists the same field
        // twice, the later line wins.
        for (const Text7Field& f : kText7Fields)
            if (std::strcmp(f.name, field) == 0) text7(t, i, de, recipes[static_cast<size_t>(r)].*(f.member));
    }
}

} // namespace

void FillCamRecipes() {
    // The table starts out as start values (static storage); only a refill needs them again.
    static bool filledBefore = false;
    // Needed because fillTexts writes only the fields that have a line; without the reset, a
    // refill would leave earlier texts standing in the others.
    if (filledBefore)
        for (TCAM_Recipe& x : recipes) x = TCAM_Recipe{};
    filledBefore = true;
    fillNames();
    // The fills write separate sets of fields, so their order among themselves does not matter,
    // but all of them must follow the reset above.
    fillFields(kTsv_cam_flags, kFlags);
    fillFields(kTsv_cam_chemistry, kChemistry);
    fillFields(kTsv_cam_containers, kContainers);
    fillFields(kTsv_cam_mixing, kMixing);
    fillTexts();
    fillFields(kTsv_cam_traces, kTraces);
}

// The values are written out here and not read from row 0 of the table, so changing one does not
// change the other. Ca_Alk_BalanceRatio and DefAlkCalcModell also keep what they hold.
void ResetAdjustableRecipe(TCAM_Recipe& x) {
    x.Def_Ca_Alk_Mode = 0;
    // Shares are percentages: 100 and 100 mean all alkalinity from NaHCO3 and all magnesium from
    // MgCl2, with nothing left for Na2CO3 and MgSO4.
    x.Def_NaHCO3_Ratio = 100;
    x.Def_MGCl2_Ratio = 100;
    x.NaCl_free_salt = true;
    x.Ca = 800;
    x.Alk = 80;
    x.MG = 836;
    x.Salt = 20;
    for (int k = 1; k <= 4; ++k) {
        x.AddTrace[k] = false;
        x.TraceText[k].clear();
        // 0 is also the number of the calcium container, so it does not mark an empty slot;
        // AddTrace = false does that.
        x.AddToContainerNr[k] = 0;
        x.Amount_per1L[k] = 0;
        x.TraceRecType[k] = 0;
    }
    x.SepTraceLiqDry = 0;
    x.SepTraceMode = 0;
    x.Prod_Txt_SepTrace.clear();
    x.SepTraceRecConcentration = 0;
    x.SepTraceAmount_per100L = 0;
    x.SepTraceAmountPercent = 0;
    x.WaterchangeRecType = 0;
    x.WaterchangeRecTxt.clear();
    x.WaterchangeRecNrWeeks = 0;
    // Water contents are percentages of the full hydrate, so 100 stands for the fully hydrated
    // salts.
    x.Def_CaCl2_Watercontent = x.Def_MgCl2_Watercontent = x.Def_MgSO4_Watercontent = 100;
    x.Ca_Purity_LiqSol = x.Alk_Purity_LiqSol = x.Mg_Purity_LiqSol = 100;
    x.Ca_Purity_DrySalt = x.Alk_Purity_DrySalt = x.Mg_Purity_DrySalt = 100;
    x.IntegratedTracesOverride = 0;
}

QString CamRecipeName(int row) {
    if (!validRow(row)) return {};
    // A language number out of range reads the German name, which keeps the index inside the
    // array. A name that is empty in a valid language stays empty.
    const int k = (Language >= 1 && Language <= kLanguageCount) ? Language : 1;
    return CamRecipes[static_cast<size_t>(row)].name[static_cast<size_t>(k)];
}

QStringList CamRecipeNameList() {
    QStringList list;
    list.reserve(kCamRecipeCount);
    for (int r = 0; r < kCamRecipeCount; ++r) list << CamRecipeName(r);
    return list;
}

// Returns a reference, never a copy. For row 0 or a row out of range it refers to the caller's
// object, so own must outlive the use of the result and must not be a temporary that is kept.
const TCAM_Recipe& CamRecipe(int row, const TCAM_Recipe& own) {
    return row > 0 && row < kCamRecipeCount ? CamRecipes[row] : own;
}
