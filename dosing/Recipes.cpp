/*
 * Maps recipes between their three forms: a TCAM_Recipe row, the editor values, and the block
 * inside the tank record. List entries are matched to rows by name, and the row's recipe then
 * yields its notes, daily limits, features and counts. TRecipeEditors is the hub:
 * RecipeEditorValues and TankRecipeBlock fill it, while ApplyEditorsToRecipe and
 * StoreTankRecipeBlock write it back. A -1 in its two mode fields means "leave the target as it
 * is", so it has to survive the trip. A new editor field must be added to the reader and writer of
 * each form that stores it.
 */
#include "dosing/Recipes.h"

#include "core/Numbers.h"
#include "core/TankRec.h"
#include "i18n/TextTable.h"
#include "storage/RecordLine.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kRowBalanceDiffers = 1520;
constexpr int kRowThisRecipe = 1984;
constexpr double kBalanceTolerance = 0.001;
// Both directions of the per-gallon conversion share these factors, so converting there and back
// returns the same amount apart from rounding.
constexpr double kLitresPerGallon = 3.78541;
constexpr double kMlPerFlOz = 29.5735;
constexpr double kGramsPerOunce = 28.349;

// Guards the indexing by row; the feature table has exactly kCamRecipeCount rows.
bool validRow(int row) { return row >= 0 && row < kCamRecipeCount; }
} // namespace

// The scan runs upwards, so of two rows with the same name the lower one is found. The entries
// must be in the language CamRecipeName currently uses, otherwise nothing matches.
int ItemIndex2CAM_Nr(const QStringList& entries, int index) {
    const QString text = (index >= 0 && index < entries.size()) ? entries[index] : QString();
    for (int r = 0; r < kCamRecipeCount; ++r)
        if (text == CamRecipeName(r)) return r;
    return -1;
}

// 0 is returned for an invalid row, for a name not in the list and for a real match at the first
// entry; a caller cannot tell these apart.
int CAM_Nr2ItemIndex(const QStringList& entries, int row) {
    if (!validRow(row)) return 0;
    const QString name = CamRecipeName(row);
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i] == name) return i;
    return 0;
}

int RecipeListIndex(const QStringList& entries, int row) {
    // For an empty list this is min(0, -1) = -1, which is no entry, instead of an index that does
    // not exist.
    return std::min(CAM_Nr2ItemIndex(entries, row), static_cast<int>(entries.size()) - 1);
}

QString SaltingPageRecipeName(const QString& name) {
    QString out = name;
    const qsizetype dash = out.indexOf(QLatin1Char('-'));
    // Only the first dash is replaced: "A-B-C" becomes "A", a line break and "B-C". A name without
    // a dash stays whole.
    if (dash >= 0) out.replace(dash, 1, QStringLiteral("\r\n"));
    return out;
}

// Only additive values strictly between -1000 and 0 rule a recipe out: -500 does, while 0, a
// positive amount and -1000 do not. Allowing dry dosage rules it out before any additive is looked
// at.
bool IsPremixedRecipe(const TCAM_Recipe& r) {
    if (r.AllowDryDosage) return false;
    for (double a : {r.MixingIFU_AddXX_Ca, r.MixingIFU_AddXX_Alk, r.MixingIFU_AddXX_Mg, r.MixingIFU_AddXX_Salt,
                     r.MixingIFU_AddXX_SepTrace})
        if (a > -1000 && a < 0) return false;
    return true;
}

bool MixingAmountShown(double addXX, const QString& label) { return addXX != 0 && !label.isEmpty(); }

// The result is above 0 as long as the standard is, so callers can divide by it without a test of
// their own.
double CaAlkBalanceRatioInUse(const TCAM_Recipe& r) {
    return r.Ca_Alk_BalanceRatio > 0 ? r.Ca_Alk_BalanceRatio : kStandardCaAlkBalanceRatio;
}

bool BalanceNoteShown(int caAlkMode, double ratio) {
    // A ratio of 0.1420 is 0.0018 away from 0.14017666 and shows the note; 0.1405 is 0.0003 away
    // and does not.
    return caAlkMode == 1 && std::fabs(ratio - kStandardCaAlkBalanceRatio) > kBalanceTolerance;
}

// The standard ratio gives 1 / 0.14017666 = 7.13 mg/l of calcium per dKH. A ratio of 0 or below
// gives 0 instead of a division.
double CaPerDkh(double ratio) { return ratio <= 0 ? 0 : 1 / ratio; }

// Builds three lines: the heading, the standard's figure and this recipe's figure. The separator
// affects only the two calcium numbers, which are formatted to 2 decimals.
QString BalanceNoteHint(double ratio, QChar separator) {
    // "+1,0" is written the same in every number format.
    const QString perDkh = QStringLiteral(": +1,0°kh Alk -> ");
    // The standard's line begins with "Standard" in every language.
    return UiText(kRowBalanceDiffers) + QStringLiteral("\r\n") + QStringLiteral("Standard") + perDkh +
           FormatRealFixed(CaPerDkh(kStandardCaAlkBalanceRatio), 2, separator) + QStringLiteral(" mg/l Ca\r\n") +
           UiText(kRowThisRecipe) + perDkh + FormatRealFixed(CaPerDkh(ratio), 2, separator) + QStringLiteral(" mg/l Ca");
}

// Each limit falls back on its own, but a single recipe value is enough to set the active flag. A
// recipe that names only magnesium therefore keeps the user's calcium and alkalinity limits and
// still counts as active.
TMaxPerDay RecipeMaxPerDay(const TCAM_Recipe& r, const TMaxPerDay& user) {
    TMaxPerDay m;
    m.Ca = r.MaxDosageDayCa != 0 ? r.MaxDosageDayCa : user.Ca;
    m.dKH = r.MaxDosageDayAlk != 0 ? r.MaxDosageDayAlk : user.dKH;
    m.Mg = r.MaxDosageDayMg != 0 ? r.MaxDosageDayMg : user.Mg;
    m.RecipeMaxPerDayActive = r.MaxDosageDayCa != 0 || r.MaxDosageDayAlk != 0 || r.MaxDosageDayMg != 0;
    return m;
}

double UserMaxValue(double value, double fallback) { return value <= 0 ? fallback : value; }

namespace {
// A slot counts only when it is switched on and has an amount above 0. Slots start at 1 because
// element 0 is unused.
bool traceSlotCounts(const TCAM_Recipe& x) {
    for (int k = 1; k <= 4; ++k)
        if (x.AddTrace[static_cast<size_t>(k)] && x.Amount_per1L[static_cast<size_t>(k)] > 0) return true;
    return false;
}
} // namespace

// The order of the returned values is the feature numbering, so it must not change. In turn they
// stand for calcium and alkalinity in mode 0, magnesium, salt or traces from any source, traces
// without the separately dosed kind, and dry dosage.
std::array<int, kCamRecipeFeatureCount> CamRecipeFeatureValues(const TCAM_Recipe& x) {
    const bool sepTrace = x.SepTraceMode > 0 && x.SepTraceRecConcentration > 0;
    // A separate trace product in mode 1 earns the third feature but not the fourth; from mode 2
    // on it earns both.
    const bool coupledSepTrace = x.SepTraceMode > 1 && x.SepTraceRecConcentration > 0;
    const bool traceSlots = traceSlotCounts(x);
    const bool premixedTraces = x.IntegratedTracesOverride > 0;
    return {
        x.Ca > 0 && x.Alk > 0 && x.Def_Ca_Alk_Mode == 0 ? 1 : 0,
        x.MG > 0 ? 1 : 0,
        (x.NaCl_free_salt && x.Salt > 0) || sepTrace || traceSlots || premixedTraces ? 1 : 0,
        coupledSepTrace || traceSlots || premixedTraces ? 1 : 0,
        x.AllowDryDosage ? 1 : 0,
    };
}

// Each comparison adds 0 or 1, so the result is 0 to 5. The trace slots add nothing here, since
// they are assigned to a container through AddToContainerNr.
int CamRecipeContainers(const TCAM_Recipe& x) {
    // The NaCl-free-salt container counts by its concentration alone, flag or not.
    return (x.Ca > 0) + (x.Alk > 0) + (x.MG > 0) + (x.Salt > 0) + (x.SepTraceMode > 0 && x.SepTraceRecConcentration > 0);
}

TCamRecipeFeatures CalcCamRecipeFeatures(int appliedRow, const TCAM_Recipe& own) {
    TCamRecipeFeatures out;
    for (int r = 0; r < kCamRecipeCount; ++r) out.CamRecipeFeatures[static_cast<size_t>(r)] = CamRecipeFeatureValues(CamRecipe(r, own));
    // The feature table is complete at this point; only the two counts stay 0 for an invalid row.
    if (!validRow(appliedRow)) return out;
    // Every feature is 0 or 1, so their sum is the number of stars.
    for (int f : out.CamRecipeFeatures[static_cast<size_t>(appliedRow)]) out.RecipeStarCount += f;
    out.RecipeContainerCount = CamRecipeContainers(CamRecipe(appliedRow, own));
    return out;
}

double ClampShare(double share) { return std::clamp(share, 0.0, 100.0); }

double AmountPerGallon(double perLitre, bool dry) {
    return perLitre * kLitresPerGallon / (dry ? kGramsPerOunce : kMlPerFlOz);
}

double AmountPerLitre(double perGallon, bool dry) {
    return perGallon * (dry ? kGramsPerOunce : kMlPerFlOz) / kLitresPerGallon;
}

// ConcentrationMode is not set here and keeps its default of -1, so storing these values in a tank
// leaves the tank's concentration mode untouched.
TRecipeEditors RecipeEditorValues(const TCAM_Recipe& r) {
    TRecipeEditors e;
    // Modes 1 and 2 share item 1 of the group, and any other mode gives -1. Mode 2 is therefore
    // not recoverable from the editors.
    e.CaAlkAdaptation = r.Def_Ca_Alk_Mode == 0 ? 0 : (r.Def_Ca_Alk_Mode == 1 || r.Def_Ca_Alk_Mode == 2) ? 1 : -1;
    e.AlkRatio1 = r.Def_NaHCO3_Ratio;
    e.MgRatio1 = r.Def_MGCl2_Ratio;
    e.NaClFreeSalt = r.NaCl_free_salt;
    e.WaterCaCl2 = r.Def_CaCl2_Watercontent;
    e.WaterMgCl2 = r.Def_MgCl2_Watercontent;
    e.WaterMgSO4 = r.Def_MgSO4_Watercontent;
    e.PurityCa = r.Ca_Purity_LiqSol;
    e.PurityAlk = r.Alk_Purity_LiqSol;
    e.PurityMg = r.Mg_Purity_LiqSol;
    e.PurityCaDry = r.Ca_Purity_DrySalt;
    e.PurityAlkDry = r.Alk_Purity_DrySalt;
    e.PurityMgDry = r.Mg_Purity_DrySalt;
    e.MsCa = r.Ca;
    e.MsAlk = r.Alk;
    e.MsMg = r.MG;
    e.MsSalt = r.Salt;
    // The slot arrays are copied whole, so their indices stay 1 to 4 on both sides.
    e.TraceAdd = r.AddTrace;
    e.TraceText = r.TraceText;
    e.TraceContainer = r.AddToContainerNr;
    e.TraceType = r.TraceRecType;
    e.TraceAmount = r.Amount_per1L;
    e.SepTraceMode = r.SepTraceMode;
    e.SepTraceText = r.Prod_Txt_SepTrace;
    e.SepTraceLiqDry = r.SepTraceLiqDry;
    e.SepTraceConcentration = r.SepTraceRecConcentration;
    e.SepTraceAmount = r.SepTraceAmount_per100L;
    e.SepTraceAmountPercent = r.SepTraceAmountPercent;
    e.WaterchangeMode = r.WaterchangeRecType;
    e.WaterchangeText = r.WaterchangeRecTxt;
    e.WaterchangeWeeks = r.WaterchangeRecNrWeeks;
    return e;
}

void ApplyEditorsToRecipe(const TRecipeEditors& e, TCAM_Recipe& r) {
    // Only the two real items are written; -1 keeps the recipe's mode.
    if (e.CaAlkAdaptation == 0 || e.CaAlkAdaptation == 1) r.Def_Ca_Alk_Mode = e.CaAlkAdaptation;
    // The two shares are held to their range on the way in, so 130 is stored as 100. The numbers
    // below are copied as they stand.
    r.Def_NaHCO3_Ratio = ClampShare(e.AlkRatio1);
    r.Def_MGCl2_Ratio = ClampShare(e.MgRatio1);
    r.NaCl_free_salt = e.NaClFreeSalt;
    r.Def_CaCl2_Watercontent = e.WaterCaCl2;
    r.Def_MgCl2_Watercontent = e.WaterMgCl2;
    r.Def_MgSO4_Watercontent = e.WaterMgSO4;
    r.Ca_Purity_LiqSol = e.PurityCa;
    r.Alk_Purity_LiqSol = e.PurityAlk;
    r.Mg_Purity_LiqSol = e.PurityMg;
    r.Ca_Purity_DrySalt = e.PurityCaDry;
    r.Alk_Purity_DrySalt = e.PurityAlkDry;
    r.Mg_Purity_DrySalt = e.PurityMgDry;
    r.Ca = e.MsCa;
    r.Alk = e.MsAlk;
    r.MG = e.MsMg;
    r.Salt = e.MsSalt;
    r.AddTrace = e.TraceAdd;
    r.TraceText = e.TraceText;
    r.AddToContainerNr = e.TraceContainer;
    r.TraceRecType = e.TraceType;
    r.Amount_per1L = e.TraceAmount;
    r.SepTraceMode = e.SepTraceMode;
    r.Prod_Txt_SepTrace = e.SepTraceText;
    r.SepTraceLiqDry = e.SepTraceLiqDry;
    r.SepTraceRecConcentration = e.SepTraceConcentration;
    r.SepTraceAmount_per100L = e.SepTraceAmount;
    r.SepTraceAmountPercent = e.SepTraceAmountPercent;
    r.WaterchangeRecType = e.WaterchangeMode;
    r.WaterchangeRecTxt = e.WaterchangeText;
    r.WaterchangeRecNrWeeks = e.WaterchangeWeeks;
}

namespace {
// The four trace slots of the tank record; slot k at element k - 1.
template <typename Tank>
auto traceAdd(Tank& t) { return std::array{&t.rezTrace1, &t.rezTrace2, &t.rezTrace3, &t.rezTrace4}; }
// Tank is deduced as const when reading and as non-const when storing, so one helper serves both
// directions. The pointers lead into the record itself and are valid only as long as it is.
template <typename Tank>
auto traceText(Tank& t) { return std::array{&t.rezTraceTyp1, &t.rezTraceTyp2, &t.rezTraceTyp3, &t.rezTraceTyp4}; }
template <typename Tank>
auto traceContainer(Tank& t) { return std::array{&t.rez1Stamml, &t.rez2Stamml, &t.rez3Stamml, &t.rez4Stamml}; }
template <typename Tank>
auto traceAmount(Tank& t) { return std::array{&t.rezTrace1Quant, &t.rezTrace2Quant, &t.rezTrace3Quant, &t.rezTrace4Quant}; }
template <typename Tank>
auto traceType(Tank& t) { return std::array{&t.rez1TraceLiqDry, &t.rez2TraceLiqDry, &t.rez3TraceLiqDry, &t.rez4TraceLiqDry}; }
} // namespace

TRecipeEditors TankRecipeBlock(const TTAnkRec& tank) {
    const TTAnkRec& t = tank;
    TRecipeEditors e;
    e.ConcentrationMode = t.rezKonzentration;
    e.CaAlkAdaptation = t.rezErhCalAlk;
    e.AlkRatio1 = t.rezAlkErhAlk;
    e.MgRatio1 = t.rezErhMagnesium;
    e.NaClFreeSalt = t.rezNaClfreiesSalz;
    e.MsCa = t.rezKonzCalcium;
    e.MsAlk = t.rezKonzAlk;
    e.MsMg = t.rezKonzMg;
    e.MsSalt = t.rezKonzNaCL;
    // Editor slots count from 1 and the pointer arrays from 0: slot 3 reads element 2, which is
    // rezTrace3. Element 0 of the editor arrays keeps its default.
    for (size_t k = 1; k <= 4; ++k) {
        e.TraceAdd[k] = *traceAdd(t)[k - 1];
        // The record holds trace texts with encoded line breaks; this must stay the counterpart of
        // EncodeLineBreaks in StoreTankRecipeBlock.
        e.TraceText[k] = DecodeLineBreaks(*traceText(t)[k - 1]);
        e.TraceContainer[k] = *traceContainer(t)[k - 1];
        e.TraceAmount[k] = *traceAmount(t)[k - 1];
        e.TraceType[k] = *traceType(t)[k - 1];
    }
    e.SepTraceMode = t.RezSepTraceMode;
    e.SepTraceText = t.RezSepTraceProdTxt;
    e.SepTraceLiqDry = t.RezSepTraceLiqDry;
    e.SepTraceConcentration = t.RezSepTraceRecConcentration;
    e.SepTraceAmount = t.RezSepTraceAmountPer1L;
    e.SepTraceAmountPercent = t.RezSepTraceAmountPercent;
    e.WaterCaCl2 = t.rezCaCl2Watercontent;
    e.WaterMgCl2 = t.rezMgCl2Watercontent;
    e.WaterMgSO4 = t.rezMgSO4Watercontent;
    e.PurityCa = t.rezCaPurity;
    e.PurityAlk = t.rezAlkPurity;
    e.PurityMg = t.rezMgPurity;
    e.PurityCaDry = t.rezCaPurityDrySalt;
    e.PurityAlkDry = t.rezAlkPurityDrySalt;
    e.PurityMgDry = t.rezMgPurityDrySalt;
    e.WaterchangeMode = t.WaterchangeRecMode;
    e.WaterchangeText = t.WaterchangeRecTxt;
    e.WaterchangeWeeks = t.WaterchangeRecNrWeeks;
    return e;
}

// Writes into the caller's record only and overwrites the whole block except for the two modes.
// The recipe number is stored without a range check.
void StoreTankRecipeBlock(const TRecipeEditors& e, int listRecipeNr, TTAnkRec& t) {
    t.rezeptur = listRecipeNr;
    // A negative mode means the editors had no item to give, so the record keeps its earlier
    // value.
    if (e.ConcentrationMode >= 0) t.rezKonzentration = e.ConcentrationMode;
    if (e.CaAlkAdaptation >= 0) t.rezErhCalAlk = e.CaAlkAdaptation;
    t.rezAlkErhAlk = e.AlkRatio1;
    t.rezErhMagnesium = e.MgRatio1;
    t.rezNaClfreiesSalz = e.NaClFreeSalt;
    t.rezKonzCalcium = e.MsCa;
    t.rezKonzAlk = e.MsAlk;
    t.rezKonzMg = e.MsMg;
    t.rezKonzNaCL = e.MsSalt;
    // Assigning through the pointers changes the record's own fields, with the same slot shift as
    // when reading.
    for (size_t k = 1; k <= 4; ++k) {
        *traceAdd(t)[k - 1] = e.TraceAdd[k];
        *traceText(t)[k - 1] = EncodeLineBreaks(e.TraceText[k]);
        *traceContainer(t)[k - 1] = e.TraceContainer[k];
        *traceAmount(t)[k - 1] = e.TraceAmount[k];
        *traceType(t)[k - 1] = e.TraceType[k];
    }
    t.RezSepTraceMode = e.SepTraceMode;
    t.RezSepTraceProdTxt = e.SepTraceText;
    t.RezSepTraceLiqDry = e.SepTraceLiqDry;
    t.RezSepTraceRecConcentration = e.SepTraceConcentration;
    t.RezSepTraceAmountPer1L = e.SepTraceAmount;
    t.RezSepTraceAmountPercent = e.SepTraceAmountPercent;
    t.rezCaCl2Watercontent = e.WaterCaCl2;
    t.rezMgCl2Watercontent = e.WaterMgCl2;
    t.rezMgSO4Watercontent = e.WaterMgSO4;
    t.rezCaPurity = e.PurityCa;
    t.rezAlkPurity = e.PurityAlk;
    t.rezMgPurity = e.PurityMg;
    t.rezCaPurityDrySalt = e.PurityCaDry;
    t.rezAlkPurityDrySalt = e.PurityAlkDry;
    t.rezMgPurityDrySalt = e.PurityMgDry;
    t.WaterchangeRecMode = e.WaterchangeMode;
    t.WaterchangeRecTxt = e.WaterchangeText;
    t.WaterchangeRecNrWeeks = e.WaterchangeWeeks;
}
