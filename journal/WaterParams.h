#pragma once
// The 68 water-parameter definitions (journal/data/water_params.tsv, turned into C++ at build
// time), the start values of a new measurement, and the correction of a reading by the
// reference-solution calibration.
//
// A slot 1..68 is a parameter's index in every measurement record. Slots 1..61 are parameters,
// 62..65 placeholders that nothing shows, 66..68 the density, relative-density and conductivity
// forms of the salinity reading (grid, charts and export only).
#include <QString>
#include <array>

#include "core/MeasurementRec.h"
#include "core/Units.h"

struct AppState;

constexpr int WPSlotCount = MeasurementSlots; // 68
constexpr int WPValueSlots = 61;              // the slots a measurement's values loop over
constexpr int WPGridColumnCount = 73;         // the measurement grid: 0 date, 1..64 values, 69 note, 70..72 hidden
constexpr int WPGridNoteColumn = 69;
constexpr int WPGridIndexColumn = 70;         // the record index
constexpr int WPGridIdColumn = 71;            // the record identifier

struct TWPDef {
    int WpId = 0;       // the number in the names of the entry form's controls
    int Category = 0;   // 1 a basic parameter, 2 an element of an ICP analysis
    int UnitKind = 0;   // 0 a unit of its own, 1 mg/l, 2 stored in mg/l and shown in µg/l (x 1000)
    int GridColumn = 0; // the column of the measurement grid; 0 for the placeholders
    int Decimals = 0;   // decimals in the grid, the charts and the entry form
    int TextRow = 0;    // the text row of the long name
    int ColWidth = 0;   // grid column width at 96 dpi
    int UnitKind2 = 0;  // a copy of UnitKind, read by the laboratory import
};

struct TWPDefText {
    QString Label;            // the short label of grid headers and clipboard texts
    QString UnitSI, UnitUS;   // the metric and the US unit; slot 6: the first two alkalinity units
    QString Unit3;            // slot 6: the third alkalinity unit; empty elsewhere
    QString NimboKey;         // the key of a laboratory reply; "-" where none reports it
    QString KbSlugDe, KbSlugEn; // the knowledge-base page names
};

// Fills both arrays from the data file; later calls do nothing. The accessors below fill them
// on first use too, so that nothing can read them empty.
void DefineWPArrays();
// Index 1..68 (entry 0 is empty).
const std::array<TWPDef, WPSlotCount + 1>& WPDefs();
const std::array<TWPDefText, WPSlotCount + 1>& WPDefTexts();

inline bool IsPlaceholderSlot(int slot) { return slot >= 62 && slot <= 65; }
// The slot whose value stands in a grid column (1..64), or 0.
int SlotOfGridColumn(int column);
// The unit a slot is shown in: alkalinity by the alkalinity unit, the others by the unit system.
QString WPUnitText(int slot, const TUnitChoice& units);
// The factor between a slot's shown (and entered) value and its stored value: 1000 for unit kind 2.
double WPDisplayFactor(int slot);

// The reference-solution calibration (settings tab 6): per corrected slot whether its box is
// checked, the reference solution's value (target) and what the test kit read on it (measured);
// the mode is the item of the correction-mode list (0 linear, 1 offset, -1 none chosen).
struct TWPCalibration {
    int Mode = 0;
    std::array<bool, WPSlotCount + 1> Enabled{};
    std::array<double, WPSlotCount + 1> Target{};
    std::array<double, WPSlotCount + 1> Measured{};
};
// The slots a calibration can correct: 2 NO3, 3 Mg, 4 Ca, 5 PO4, 6 alkalinity (dKH), 11 Sr, 14 K.
bool IsCorrectableSlot(int slot);
// The value to store for the reading R of slot WP_Nr: mode 0 R x T / M (R itself when M <= 0),
// mode 1 R + (T - M); any other mode leaves the reading uncorrected.
double Correct_WP(int WP_Nr, int CorrectionMode, double WP_measured, const TWPCalibration& calibration);

// The start values of a new measurement: per slot a value and a check mark. InitParamDefaults
// gives the values and marks of slots 1..41 and the marks of 42 and 43 their start; the main
// window's creation clears them all again (ClearParamDefaults) before the settings file is read.
void InitParamDefaults(AppState& state);
void ClearParamDefaults(AppState& state);
