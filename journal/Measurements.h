#pragma once
// The operations on the current tank's measurements (AppState::LocalMeasurements): a new record
// from an entry, an update in place, deletion, the comment-only note other pages append, and two
// lookups. The list stays sorted by date, ascending, after every change that adds a record or
// moves a date; deleted records stay in the list and the file and every view skips them.
#include <QString>
#include <array>
#include <vector>

#include "core/DateTime.h"
#include "journal/WaterParams.h"

struct AppState;
class TankSyncServices;

// What the entry form hands over: its edits as the user sees them.
struct TWPEntry {
    TDateTime LocalDateTime = 0; // the date picker, local time
    // Creation: 0 values and comment, 1 values only, 2 the comment only.
    int Mode = 0;
    // Update: the form's two boxes, save the values and save the comment.
    bool SaveValues = true;
    bool SaveComment = true;
    QString Comment;
    // Per slot 1..61: the edit's value in the unit it is entered in (µg/l for unit kind 2, °C,
    // litres; slot 6 the dKH edit, which the form keeps in step with the other two units) and
    // the slot's check box.
    std::array<double, WPSlotCount + 1> Value{};
    std::array<bool, WPSlotCount + 1> Checked{};
    // Update: the alkalinity edit of the current unit (1 dKH, 2 meq/l, 3 ppm).
    int AlkalinityUnit = 1;
    double AlkalinityShown = 0;
    // The salinity edit, read in the form of the salinity page's input format (item 0 psu,
    // 1 density, 2 conductivity, 3 relative density), and the psu the form computed from it.
    int SalinityInputFormat = 0;
    double SalinityReading = 0;
    double SalinityPsu = 0;
    // The reference-solution calibration and whether a new record applies it.
    TWPCalibration Calibration;
    bool ApplyCorrections = true;
};

// The raw salinity reading of a record's tool state (psu, density, relative density or
// conductivity).
double RawSalinityReading(const TMeasurementRec& r);

// The result of a change: the text row of the refusal (0 when done) and the record's identifier.
struct TWPChange {
    int refusalRow = 0;
    QString ID;
    bool ok() const { return refusalRow == 0; }
};
constexpr int kRowMaxMeasurementsReached = 768;

// A new record from the entry, appended and sorted in; refused (row 768) when the list holds
// 10,000 records. Its date is the entry's local date-time moved off a midnight and turned into
// UTC; corrections apply to the calibrated slots 2..6, 11 and 14 when the entry asks for them.
TWPChange AddNewWP2LocalMeasurements(AppState& state, const TWPEntry& entry);
// Record n (1..count) takes the entry in place: identifiers, laboratory fields and the service's
// note mark stay; slot 12 takes the computed psu; no correction applies. Refused (refusalRow -1)
// for an index outside the list.
TWPChange UpdateWPInLocalMeasurements(AppState& state, int n, const TWPEntry& entry);

// Deletes records (indexes 1..count): each is marked deleted locally and kept; while logged in to
// the sync service with its basic data, the service's part runs first for each record
// (TankSyncServices::DeleteMeasurementOnNimbo); without it, or while it is not done, the record
// keeps NeedsUpload set and the next upload pass sends the deletion. Then the tank's measurement
// file is written although no record may be marked changed. False when the file could not be written (the
// reason went to the services' notices).
bool DeleteWPs(AppState& state, TankSyncServices& services, const std::vector<int>& recordIndexes);

// Appends a note of another page (salting results, dosing, calendar) as a comment-only record
// dated now, in UTC like every other record (moved off a midnight when correctDateTime). The
// values of slots 1..43 are the start values of a new measurement, none marked measured. Returns
// the new record's identifier, empty when the list is full (nothing added).
QString AppendCommentOnlyMeasurement(AppState& state, const QString& text, bool correctDateTime);

// The value of slot WPNr in the record with the highest index that measured it; -9999.0 when
// none did.
double GetLastStoredWP(const AppState& state, int WPNr);
// The record with that identifier, or 0.
int RecordIndexOfID(const AppState& state, const QString& id);
