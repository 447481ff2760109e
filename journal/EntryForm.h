#pragma once
// The measurement entry form's state and rules, without widgets: what a new entry or the edit of
// a record starts from, the red marks and the gauges' limits, the salinity reading in psu, the
// twins of the alkalinity, temperature and evaporated-water editors, the preview of the
// reference-solution correction, and the save into the measurement list.
#include <QString>
#include <array>
#include <optional>

#include "core/DateTime.h"
#include "core/Units.h"
#include "journal/WPCharts.h"
#include "journal/WaterParams.h"

struct AppState;
struct TRefCalibration;

constexpr int kEntrySlots = WPValueSlots; // the slots the form shows: 1..61
constexpr int kSlotAlkalinity = 6, kSlotSalinity = 12, kSlotTemperature = 13, kSlotEvaporated = 42, kSlotRedox = 43;

// What the form holds. Values are as the editors show them: unit kind 2 in µg/l, slot 6 in dKH
// (kept in step with meq/l and ppm), slot 13 in °C, slot 42 in litres, slot 12 the reading of the
// form's salinity state.
struct TEntryFormState {
    int Tag = 0; // 0 a new measurement, n editing record n
    std::array<bool, kEntrySlots + 1> Checked{};
    std::array<double, kEntrySlots + 1> Value{};
    double AlkMeq = 0, AlkPpm = 0; // the alkalinity in meq/l and ppm
    double TempF = 0;              // the temperature in °F
    double EvaporatedGallons = 0;  // the evaporated water in US gallons
    int SalinityState = 0;         // 0 psu, 1 density, 2 relative density, 3 conductivity
    double SalinityPsu = 0;        // EntrySalinityPsu: the psu of the last reading
    QString Comment;
    bool SaveWP = true, SaveComment = true;
    TDateTime LocalDate = 0;       // the date picker, local time
    bool isNew() const { return Tag == 0; }
};

// The entries of EntrySalinityReadings (AppState): density, relative density, psu, conductivity.
enum TEntryReading { ReadingDensity, ReadingRelDensity, ReadingPsu, ReadingConductivity };
// The entry of a salinity state.
TEntryReading EntryReadingOfState(int salinityState);
// The start value of the salinity edit of a new entry by the input format (0 psu, 1 density,
// 2 conductivity, 3 relative density).
double EntrySalinityDefault(int inputFormat);

// --- Limits, red marks, gauges --------------------------------------------------------------
struct TEntryLimits {
    TWPChartTargets targets;
    TWPRange Iod;
};
// The limit pair of a slot's edit (slot 6: dKH; slot 12 by the salinity state); unset for slots
// without limits. Ammonium and ammonia share one pair, both silicates one.
std::optional<TWPRange> EntryLimitsOfSlot(int slot, int salinityState, const TEntryLimits& limits);
// Red: checked and below the minimum or above the maximum; redox checked and below 250 or above
// 450 mV.
bool EntryValueIsRed(int slot, double value, bool checked, int salinityState, const TEntryLimits& limits);
// The meq/l (unit 2) or ppm (unit 3) edit of the alkalinity.
bool EntryAlkIsRed(int alkalinityUnit, double value, bool checked, const TEntryLimits& limits);

// The gauges: one per main parameter; ammonium and ammonia share one.
struct TEntryGauge {
    int slot;               // the slot whose limits draw the lines
    const char* chart;      // the chart's name
    const char* pointSeries; // the point series of the value
};
const std::array<TEntryGauge, 13>& EntryGauges();
// The gauge that shows a slot's value (slot 50 shows on the ammonium gauge); -1 for none.
int EntryGaugeOfSlot(int slot);
// The x position of the salinity gauge's point: the psu of the reading.
constexpr double kSalinityGaugeY = 50, kGaugeY = 5;

// --- Salinity and the twin editors ----------------------------------------------------------
// The psu of a reading of the salinity state; a relative density is referred to pure water at
// the instrument's reference temperature, as in the grid and on the salinity page.
double EntrySalinityPsu(int salinityState, double reading, double tempC, double refTemp, double pressure);
// The alkalinity editor of a unit (1 dKH, 2 meq/l, 3 ppm) took value: the other two follow.
void MirrorEntryAlkalinity(TEntryFormState& s, int unit, double value);
double EntryAlkalinityShown(const TEntryFormState& s, int unit);
// The temperature: °C writes °F in the metric system, °F writes °C in the US system.
void MirrorEntryTemperature(TEntryFormState& s, int unitSystem, bool fromFahrenheit);
// The evaporated water: litres write gallons in the metric system, gallons litres in the US.
void MirrorEntryEvaporated(TEntryFormState& s, int unitSystem, bool fromGallons);

// --- Corrections ----------------------------------------------------------------------------
// The correction preview of an edit of a new entry whose calibration box is on: text row 1292,
// the value the save stores (two decimals) and the unit. The alkalinity in meq/l or ppm is turned
// into dKH, corrected and turned back, so that the hint shows what the save stores. Empty for
// an edit entry or a slot without correction.
QString EntryCorrectionHint(const TEntryFormState& s, int slot, int alkalinityUnit, double shownValue,
                            const TWPCalibration& calibration, const QString& unitText);
struct TEntryCorrections {
    int CorrectionCount = 0; // parameters with their calibration box on
    QString CorrectionList;  // those of them checked in the form: "N3, Ca, dKH"
};
TEntryCorrections EntryCorrections(const TEntryFormState& s, const TWPCalibration& calibration);
// The calibration of the settings tab by slot, as the correction reads it.
TWPCalibration WPCalibrationOf(const TRefCalibration& c);

// --- Start values ---------------------------------------------------------------------------
// A record into the form: check marks, values in their shown units (a value below -9998 as 0),
// the raw salinity reading of its state, the twins; the comment and its box. The date stays.
void CopyWP2Form(TEntryFormState& s, const TMeasurementRec& r);
// The start of a new entry without a record to start from: its values are offered with no slot
// ticked (what is ticked is saved, and the keeper ticks what was measured): 8 dKH, the salinity
// default of the input format (stored into EntrySalinityReadings), 25 °C and 77 °F, the gallons of
// the litres of slot 42, the other slots from ParamDefaults (x 1000 for unit kind 2) where at
// least -9000.
void SetNewEntryDefaults(TEntryFormState& s, AppState& state, int inputFormat);
// AddNewWP: a new entry from the record startRecord (0: the defaults), tag 0, the save boxes
// from their defaults, no comment; the salinity state of the input format.
void PrepareNewEntry(TEntryFormState& s, AppState& state, int startRecord, int inputFormat, bool saveWPsDefault,
                     bool saveCommentDefault);
// EditWPClick: record n into the form, tag n, its date in local time. False for an index outside
// the list.
bool PrepareEditEntry(TEntryFormState& s, const AppState& state, int n);

// --- Save -----------------------------------------------------------------------------------
struct TEntrySaveInputs {
    QString SaveWPCaption, SaveCommentCaption; // the two boxes' captions for the message
    int AlkalinityUnit = 1;
    int InputFormat = 0;      // the salinity input format of the settings page
    TWPCalibration Calibration;
};
struct TEntrySaveResult {
    bool saved = false;
    QString message; // shown when not empty; the form stays open when nothing was saved
    QString ID;      // the saved record's identifier
};
// The save: a check mark in at least one save box (else row 799 for an edit, 798 for a new
// entry; with "Save water values" ticked and no value ticked, row 4403 for a new entry and 4404
// for an edit, which name what to tick, and the box stays ticked), the update of record n in place, or a new record
// (refused with row 768 at 10,000) with its corrections, after which ParamDefaults hold the values
// in their stored units.
TEntrySaveResult SaveEntryForm(TEntryFormState& s, AppState& state, const TEntrySaveInputs& in);

// --- Knowledge base -------------------------------------------------------------------------
// Entry 0 the base address of the language (German for language 1, English for the others);
// entry WpId the page of that parameter where it has a page name, else empty.
std::array<QString, 101> KbUrls(int language, const QString& baseDe, const QString& baseEn);
// The slots whose labels link into the knowledge base.
bool HasKnowledgeBaseLink(int slot);
