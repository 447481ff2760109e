#include "tables/CamRecipes.h"

#include "core/TsvTable.h"
#include "i18n/TextTable.h"

#include <cstring>
#include <string>

extern const TsvTable kTsv_cam_names;
extern const TsvTable kTsv_cam_flags;
extern const TsvTable kTsv_cam_chemistry;
extern const TsvTable kTsv_cam_containers;
extern const TsvTable kTsv_cam_mixing;
extern const TsvTable kTsv_cam_texts;
extern const TsvTable kTsv_cam_traces;

namespace {
std::array<TCAM_Recipe, kCamRecipeCount> recipes; // written by FillCamRecipes only
} // namespace

const std::array<TCAM_Recipe, kCamRecipeCount>& CamRecipes = recipes;

namespace {

// Reads one data file row by row. Every file starts with the column "row" and holds the rows
// 0..140 in order; the tests check both, so the fill itself never meets a bad file.
class Reader {
public:
    explicit Reader(const TsvTable& t) : t_(t) {}
    int rows() const { return t_.rows; }
    int recipeRow(int line) const { return static_cast<int>(t_.at(line, 0).number); }
    QString text(int line, const char* col) const { return QString::fromUtf8(cell(line, col).text); }
    double real(int line, const char* col) const { return cell(line, col).number; }
    int integer(int line, const char* col) const { return static_cast<int>(cell(line, col).number); }
    bool flag(int line, const char* col) const { return cell(line, col).number != 0; }
    void text7(int line, int firstCol, CamText7& out) const {
        for (int k = 1; k <= kLanguageCount; ++k)
            out[k] = QString::fromUtf8(t_.at(line, firstCol + k - 1).text);
    }
    int column(const char* col) const { return t_.column(col); }

private:
    const TsvCell& cell(int line, const char* col) const {
        static const TsvCell empty{"", 0};
        const int c = t_.column(col);
        return c < 0 ? empty : t_.at(line, c);
    }
    const TsvTable& t_;
};

bool validRow(int row) { return row >= 0 && row < kCamRecipeCount; }

void fillNames() {
    const Reader in(kTsv_cam_names);
    const int de = in.column("de");
    for (int i = 0; i < in.rows(); ++i) {
        const int r = in.recipeRow(i);
        if (validRow(r) && de >= 0) in.text7(i, de, recipes[r].name);
    }
}

void fillFlags() {
    const Reader in(kTsv_cam_flags);
    for (int i = 0; i < in.rows(); ++i) {
        const int r = in.recipeRow(i);
        if (!validRow(r)) continue;
        TCAM_Recipe& x = recipes[r];
        x.OutdatedRecipe = in.flag(i, "OutdatedRecipe");
        x.AllowEdit = in.flag(i, "AllowEdit");
        x.AllowConcentrationMode = in.flag(i, "AllowConcentrationMode");
        x.ShowDefinitions = in.flag(i, "ShowDefinitions");
        x.AllowDryDosage = in.flag(i, "AllowDryDosage");
        x.MixInstructionMode = in.integer(i, "MixInstructionMode");
    }
}

void fillChemistry() {
    const Reader in(kTsv_cam_chemistry);
    for (int i = 0; i < in.rows(); ++i) {
        const int r = in.recipeRow(i);
        if (!validRow(r)) continue;
        TCAM_Recipe& x = recipes[r];
        x.Def_CaCl2_Watercontent = in.real(i, "Def_CaCl2_Watercontent");
        x.Def_MgCl2_Watercontent = in.real(i, "Def_MgCl2_Watercontent");
        x.Def_MgSO4_Watercontent = in.real(i, "Def_MgSO4_Watercontent");
        x.Ca_Purity_LiqSol = in.real(i, "Ca_Purity_LiqSol");
        x.Alk_Purity_LiqSol = in.real(i, "Alk_Purity_LiqSol");
        x.Mg_Purity_LiqSol = in.real(i, "Mg_Purity_LiqSol");
        x.Ca_Purity_DrySalt = in.real(i, "Ca_Purity_DrySalt");
        x.Alk_Purity_DrySalt = in.real(i, "Alk_Purity_DrySalt");
        x.Mg_Purity_DrySalt = in.real(i, "Mg_Purity_DrySalt");
        x.Def_Ca_Alk_Mode = in.integer(i, "Def_Ca_Alk_Mode");
        x.Ca_Alk_BalanceRatio = in.real(i, "Ca_Alk_BalanceRatio");
        x.Def_NaHCO3_Ratio = in.real(i, "Def_NaHCO3_Ratio");
        x.Def_MGCl2_Ratio = in.real(i, "Def_MGCl2_Ratio");
        x.NaCl_free_salt = in.flag(i, "NaCl_free_salt");
        x.Ca = in.real(i, "Ca");
        x.Alk = in.real(i, "Alk");
        x.MG = in.real(i, "MG");
        x.Salt = in.real(i, "Salt");
        x.DefAlkCalcModell = in.integer(i, "DefAlkCalcModell");
        x.MaxDosageDayCa = in.real(i, "MaxDosageDayCa");
        x.MaxDosageDayAlk = in.real(i, "MaxDosageDayAlk");
        x.MaxDosageDayMg = in.real(i, "MaxDosageDayMg");
    }
}

void fillContainers() {
    const Reader in(kTsv_cam_containers);
    for (int i = 0; i < in.rows(); ++i) {
        const int r = in.recipeRow(i);
        if (!validRow(r)) continue;
        TCAM_Recipe& x = recipes[r];
        x.ContLetter_Ca = in.text(i, "ContLetter_Ca");
        x.ContLetter_Alk = in.text(i, "ContLetter_Alk");
        x.ContLetter_Mg = in.text(i, "ContLetter_Mg");
        x.ContLetter_Salt = in.text(i, "ContLetter_Salt");
        x.ContLetter_SepTrace = in.text(i, "ContLetter_SepTrace");
        x.Prod_Txt_Ca = in.text(i, "Prod_Txt_Ca");
        x.Prod_Txt_Alk = in.text(i, "Prod_Txt_Alk");
        x.Prod_Txt_Mg = in.text(i, "Prod_Txt_Mg");
        x.Prod_Txt_Salt = in.text(i, "Prod_Txt_Salt");
        x.Prod_Txt_SepTrace = in.text(i, "Prod_Txt_SepTrace");
        x.Prod_TxtShort_Ca = in.text(i, "Prod_TxtShort_Ca");
        x.Prod_TxtShort_Alk = in.text(i, "Prod_TxtShort_Alk");
        x.Prod_TxtShort_Mg = in.text(i, "Prod_TxtShort_Mg");
        x.Prod_TxtShort_Salt = in.text(i, "Prod_TxtShort_Salt");
        x.Prod_TxtShort_SepTrace = in.text(i, "Prod_TxtShort_SepTrace");
        x.ExactContSizeOnly_Ca = in.integer(i, "ExactContSizeOnly_Ca");
        x.ExactContSizeOnly_Alk = in.integer(i, "ExactContSizeOnly_Alk");
        x.ExactContSizeOnly_Mg = in.integer(i, "ExactContSizeOnly_Mg");
    }
}

void fillMixing() {
    const Reader in(kTsv_cam_mixing);
    for (int i = 0; i < in.rows(); ++i) {
        const int r = in.recipeRow(i);
        if (!validRow(r)) continue;
        TCAM_Recipe& x = recipes[r];
        x.MixingIFU_AddXX_Ca = in.real(i, "MixingIFU_AddXX_Ca");
        x.MixingIFU_AddXX_Alk = in.real(i, "MixingIFU_AddXX_Alk");
        x.MixingIFU_AddXX_Mg = in.real(i, "MixingIFU_AddXX_Mg");
        x.MixingIFU_AddXX_Salt = in.real(i, "MixingIFU_AddXX_Salt");
        x.MixingIFU_AddXX_SepTrace = in.real(i, "MixingIFU_AddXX_SepTrace");
        x.MixingIFU_Add_Text_Ca = in.text(i, "MixingIFU_Add_Text_Ca");
        x.MixingIFU_Add_Text_Alk = in.text(i, "MixingIFU_Add_Text_Alk");
        x.MixingIFU_Add_Text_Mg = in.text(i, "MixingIFU_Add_Text_Mg");
        x.MixingIFU_Add_Text_Salt = in.text(i, "MixingIFU_Add_Text_Salt");
        x.MixingIFU_Add_Text_SepTrace = in.text(i, "MixingIFU_Add_Text_SepTrace");
    }
}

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
    const Reader in(t);
    const int fieldCol = in.column("field");
    const int de = in.column("de");
    if (fieldCol < 0 || de < 0) return;
    for (int i = 0; i < in.rows(); ++i) {
        const int r = in.recipeRow(i);
        if (!validRow(r)) continue;
        const char* field = t.at(i, fieldCol).text;
        for (const Text7Field& f : kText7Fields)
            if (std::strcmp(f.name, field) == 0) in.text7(i, de, recipes[r].*(f.member));
    }
}

void fillTraces() {
    const Reader in(kTsv_cam_traces);
    for (int i = 0; i < in.rows(); ++i) {
        const int r = in.recipeRow(i);
        if (!validRow(r)) continue;
        TCAM_Recipe& x = recipes[r];
        for (int k = 1; k <= 4; ++k) {
            const std::string n(1, static_cast<char>('0' + k));
            x.AddTrace[k] = in.flag(i, ("AddTrace" + n).c_str());
            x.TraceText[k] = in.text(i, ("TraceText" + n).c_str());
            x.AddToContainerNr[k] = in.integer(i, ("AddToContainerNr" + n).c_str());
            x.Amount_per1L[k] = in.real(i, ("Amount_per1L" + n).c_str());
            x.TraceRecType[k] = in.integer(i, ("TraceRecType" + n).c_str());
        }
        x.SepTraceMode = in.integer(i, "SepTraceMode");
        x.SepTraceLiqDry = in.integer(i, "SepTraceLiqDry");
        x.SepTraceRecConcentration = in.real(i, "SepTraceRecConcentration");
        x.SepTraceAmount_per100L = in.real(i, "SepTraceAmount_per100L");
        x.SepTraceAmountPercent = in.real(i, "SepTraceAmountPercent");
        x.RezSepTraceAdditionalTxt = in.text(i, "RezSepTraceAdditionalTxt");
        x.WaterchangeRecType = in.integer(i, "WaterchangeRecType");
        x.WaterchangeRecTxt = in.text(i, "WaterchangeRecTxt");
        x.WaterchangeRecNrWeeks = in.integer(i, "WaterchangeRecNrWeeks");
        x.IntegratedTracesOverride = in.integer(i, "IntegratedTracesOverride");
    }
}

} // namespace

void FillCamRecipes() {
    // The table starts out as start values (static storage); only a refill needs them again.
    static bool filledBefore = false;
    if (filledBefore)
        for (TCAM_Recipe& x : recipes) x = TCAM_Recipe{};
    filledBefore = true;
    fillNames();
    fillFlags();
    fillChemistry();
    fillContainers();
    fillMixing();
    fillTexts();
    fillTraces();
}

void ResetAdjustableRecipe(TCAM_Recipe& x) {
    x.Def_Ca_Alk_Mode = 0;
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
    x.Def_CaCl2_Watercontent = x.Def_MgCl2_Watercontent = x.Def_MgSO4_Watercontent = 100;
    x.Ca_Purity_LiqSol = x.Alk_Purity_LiqSol = x.Mg_Purity_LiqSol = 100;
    x.Ca_Purity_DrySalt = x.Alk_Purity_DrySalt = x.Mg_Purity_DrySalt = 100;
    x.IntegratedTracesOverride = 0;
}

QString CamRecipeName(int row) {
    if (!validRow(row)) return {};
    const int k = (Language >= 1 && Language <= kLanguageCount) ? Language : 1;
    return CamRecipes[static_cast<size_t>(row)].name[static_cast<size_t>(k)];
}

QStringList CamRecipeNameList() {
    QStringList list;
    list.reserve(kCamRecipeCount);
    for (int r = 0; r < kCamRecipeCount; ++r) list << CamRecipeName(r);
    return list;
}

const TCAM_Recipe& CamRecipe(int row, const TCAM_Recipe& own) {
    return row > 0 && row < kCamRecipeCount ? CamRecipes[row] : own;
}
