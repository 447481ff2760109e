#pragma once
// The measurement record of the sync service: the work record the client holds, its JSON in
// both directions ("measurements/update.json" and the objects of "measurements/changed.json")
// and the two conversions between it and a local measurement record.
//
// On the wire "-1" means "not measured", in both directions: a value that really is -1 (a redox
// of -1 mV, a temperature of -1 °C) comes back unmeasured. The peer reads the wire so; the rule
// stays.
#include <QByteArray>
#include <QString>
#include <array>

#include "core/DateTime.h"
#include "core/SyncedRecord.h"

struct AppState;
struct TMeasurementRec;

// The 64 parameter fields of the record, and which local slot and JSON key each one has. The
// order of the table is the order in which an update body carries them; the salinity reading
// comes last in its four forms (0 psu, 1 density, 2 relative density, 3 conductivity).
struct TNimboParam {
    int slot;          // the local water-parameter slot
    const char* key;   // the JSON key, both directions
    bool integer;      // sent as a whole number (calcium, magnesium, potassium)
    bool read;         // read from a listing ("totalhardness" is sent only)
    int salinityForm;  // 0..3 for the four salinity fields, -1 for every other field
};
constexpr int kNimboParamCount = 64;
extern const std::array<TNimboParam, kNimboParamCount> kNimboParams;
// The row of a salinity form (0..3) in kNimboParams.
int NimboSalinityRow(int form);

struct TNimboMeasurement {
    QString ID, UID, TankID, UserID, journalID;
    TDateTime date = 0, lastChanged = 0, created = 0;
    bool deleted = false;
    QString note;
    int HasChanged = 0;
    bool CommentOnly = false;
    bool CommentOnlyImported = false;
    int WPSalinity_MeasurementType = 0;
    int origin = 0;
    QString originID;
    int smell = 0, color = 0;
    // By the rows of kNimboParams; integer fields hold whole values.
    std::array<double, kNimboParamCount> Values{};
    std::array<bool, kNimboParamCount> Measured{};
};

// The value of a real field as the update body writes it: fixed-point with exactly 6 decimals
// and "." after rounding to at most significantDigits significant digits (halves to even).
QString NimboRealText(double value, int significantDigits);

// Record Nr (1..count) of the current tank's list into the work record; false and nothing
// filled when tankID is empty or Nr is outside the list.
bool LocalMeasurement2NimboMeasurement(const AppState& state, TNimboMeasurement& work, int Nr, const QString& tankID);

// The update body of the work record; userID is the logged-in account's. Every body carries
// "UID" "1" and an empty "originid".
QByteArray NimboMeasurementBody(const TNimboMeasurement& work, const QString& userID);

// One object of a "measurements/changed.json" listing into the work record: false (record
// unchanged) when the text does not begin with {"Measurement":; else the fields are read and the
// result is whether the tank and the measurement identifier are both non-empty.
// A parameter member that is JSON null or does not read as a number, and a "calcium",
// "magnesium" or "potassium" that is no whole 32-bit number, count as not measured.
bool JSON2NimboMeasurement(TNimboMeasurement& work, const QString& text);

// Results of the merge of the work record into the current tank's list.
namespace NimboMerge {
enum : int { NoTank = -1, OtherTank = -2, NoChange = -3, EmptyNote = -4, ListFull = -5 };
}
// Merges the work record into the current tank's list: the index written (1..count), or one of
// the NimboMerge results. ListFull: the record would have been the 10,001st and is not appended.
// Stamps are compared as whole seconds. A local record whose deletion still waits for the
// service (deleted, NeedsUpload set) is kept as it is, so that the deletion is sent.
int NimboMeasurement2LocalMeasurements(AppState& state, const TNimboMeasurement& work);

