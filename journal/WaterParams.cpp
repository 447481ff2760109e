/*
 * Turns the built-in parameter table into two arrays indexed by slot and a reverse map from grid
 * column to slot, then answers questions about a slot's unit, display factor and calibration from
 * them. The arrays are built once, on the first call of an accessor, and handed out as const
 * references that stay valid while the program runs. The correction and the start values work on
 * fixed slot numbers and do not need the table.
 */
#include "journal/WaterParams.h"

#include "core/AppState.h"
#include "core/TsvTable.h"

extern const TsvTable kTsv_water_params;

namespace {
struct Arrays {
    std::array<TWPDef, WPSlotCount + 1> defs{};
    std::array<TWPDefText, WPSlotCount + 1> texts{};
    std::array<int, WPGridColumnCount> slotOfColumn{};
};

Arrays fill() {
    Arrays a;
    const TsvTable& t = kTsv_water_params;
    const auto col = [&](const char* name) { return t.column(name); };
    const int cSlot = col("Slot");
    // Paired by position with the member pointers below: entry i of one list fills entry i of the
    // other. A field added to one needs its partner at the same place in the other, and the same
    // holds for the two text lists.
    const int cInts[] = {col("WpId"), col("Category"), col("UnitKind"), col("GridColumn"),
                         col("Decimals"), col("TextRow"), col("ColWidth"), col("UnitKind2")};
    int TWPDef::*const ints[] = {&TWPDef::WpId, &TWPDef::Category, &TWPDef::UnitKind, &TWPDef::GridColumn,
                                 &TWPDef::Decimals, &TWPDef::TextRow, &TWPDef::ColWidth, &TWPDef::UnitKind2};
    const int cTexts[] = {col("Label"), col("UnitSI"), col("UnitUS"), col("Unit3"), col("NimboKey"), col("KbSlugDe"), col("KbSlugEn")};
    QString TWPDefText::*const texts[] = {&TWPDefText::Label, &TWPDefText::UnitSI, &TWPDefText::UnitUS, &TWPDefText::Unit3,
                                          &TWPDefText::NimboKey, &TWPDefText::KbSlugDe, &TWPDefText::KbSlugEn};
    for (int r = 0; r < t.rows; ++r) {
        const int slot = static_cast<int>(t.at(r, cSlot).number);
        if (slot < 1 || slot > WPSlotCount) continue; // the definition tests rule this out
        for (size_t i = 0; i < std::size(ints); ++i) a.defs[slot].*ints[i] = static_cast<int>(t.at(r, cInts[i]).number);
        for (size_t i = 0; i < std::size(texts); ++i) a.texts[slot].*texts[i] = QString::fromUtf8(t.at(r, cTexts[i]).text);
    }
    // The value columns 1..64 by their slot; the salinity forms 66..68 stand in columns 2..4.
    for (int s = 1; s <= WPSlotCount; ++s) {
        // Columns that no slot names keep 0, which SlotOfGridColumn passes on as "no slot".
        const int c = a.defs[s].GridColumn;
        if (c > 0 && c < WPGridColumnCount && !IsPlaceholderSlot(s)) a.slotOfColumn[c] = s;
    }
    return a;
}

const Arrays& arrays() {
    // A function-local static is initialised once, even when several threads make the first call
    // together.
    static const Arrays a = fill();
    return a;
}
} // namespace

void DefineWPArrays() { (void)arrays(); }
const std::array<TWPDef, WPSlotCount + 1>& WPDefs() { return arrays().defs; }
const std::array<TWPDefText, WPSlotCount + 1>& WPDefTexts() { return arrays().texts; }

int SlotOfGridColumn(int column) {
    return column > 0 && column < WPGridColumnCount ? arrays().slotOfColumn[column] : 0;
}

QString WPUnitText(int slot, const TUnitChoice& units) {
    if (slot < 1 || slot > WPSlotCount) return {};
    const TWPDefText& t = WPDefTexts()[slot];
    // Alkalinity follows its own unit choice and ignores units.System.
    if (slot == 6) return units.Alkalinity == 3 ? t.Unit3 : units.Alkalinity == 2 ? t.UnitUS : t.UnitSI;
    return units.System == 2 ? t.UnitUS : t.UnitSI;
}

double WPDisplayFactor(int slot) {
    return slot >= 1 && slot <= WPSlotCount && WPDefs()[slot].UnitKind == 2 ? 1000.0 : 1.0;
}

bool IsCorrectableSlot(int slot) {
    return (slot >= 2 && slot <= 6) || slot == 11 || slot == 14;
}

double Correct_WP(int WP_Nr, int CorrectionMode, double WP_measured, const TWPCalibration& calibration) {
    if (!IsCorrectableSlot(WP_Nr)) return WP_measured;
    // Read only after the slot check, which also keeps the index inside the arrays. Whether the
    // slot's Enabled box is checked is not looked at here.
    const double T = calibration.Target[WP_Nr];
    const double M = calibration.Measured[WP_Nr];
    switch (CorrectionMode) {
    // With target 440 and measured 400, a reading of 420 becomes 462 here and 460 in mode 1. The
    // test on M keeps the division from meeting zero.
    case 0: return M <= 0 ? WP_measured : WP_measured * T / M;
    case 1: return WP_measured + (T - M);
    default: return WP_measured; // no mode chosen: the reading stands as it was read
    }
}

void InitParamDefaults(AppState& state) {
    // The optimum values of the basic parameters; the trace elements start at 0. The check marks
    // are those of a new entry: NO3, Mg, Ca, PO4, alkalinity, pH, salinity and temperature.
    const std::pair<int, double> values[] = {
        {1, 0}, {2, 5}, {3, 1300}, {4, 440}, {5, 0.01}, {6, 8}, {7, 0}, {8, 8.1},
        {9, 0}, {10, 0}, {11, 8}, {12, 34.8}, {13, 25}, {14, 390}, {15, 0.06},
    };
    // Zeroed first, then the listed slots are overwritten; slots above 41 keep their values.
    for (int s = 1; s <= 41; ++s) state.ParamDefaults[s] = 0;
    for (const auto& [slot, v] : values) state.ParamDefaults[slot] = v;
    for (int s = 1; s <= 43; ++s) state.ParamDefaultFlags[s] = false;
    for (int s : {2, 3, 4, 5, 6, 8, 12, 13}) state.ParamDefaultFlags[s] = true;
}

void ClearParamDefaults(AppState& state) {
    state.ParamDefaults.fill(0);
    state.ParamDefaultFlags.fill(false);
}
