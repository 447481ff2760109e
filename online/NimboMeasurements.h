#pragma once
// The measurement record of the sync service: the work record the client holds, its JSON in
// both directions ("measurements/update.json" and the objects of "measurements/changed.json")
// and the two conversions between it and a local measurement record.
//
// On the wire "-1" means "not measured", in both directions: a value that really is -1 (a redox
// of -1 mV, a temperature of -1 °C) comes back unmeasured. The peer reads the wire so; the rule
// stays.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <array>
#include <memory>

#include "core/DateTime.h"
#include "online/NimboListing.h"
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
// The same for an object of a listing as it arrived, read with members (kept by the caller, so
// that a listing reads every object into the same room).
bool JSON2NimboMeasurement(TNimboMeasurement& work, QByteArrayView object, TNimboMembers& members);

// What a record holds in the form the service keeps it, for two copies with one stamp: for a note
// its text, journal entry and measuring date, for a measurement its update body without the
// stamps (every value as the wire writes it).
QByteArray NimboMeasurementContent(const TNimboMeasurement& work, bool noteForm);

// Results of the merge of the work record into the current tank's list.
namespace NimboMerge {
enum : int { NoTank = -1, OtherTank = -2, NoChange = -3, EmptyNote = -4, ListFull = -5 };
}
// Merges the work record into the current tank's list: the index written (1..count), or one of
// the NimboMerge results. ListFull: the record would have been the 10,001st and is not appended.
// Stamps are compared as whole seconds. A local record whose deletion still waits for the
// service (deleted, NeedsUpload set) is kept as it is, so that the deletion is sent. An
// unmeasured slot takes the value of the latest (by measuring date) other record that has it
// measured. The caller sorts the list afterwards.
int NimboMeasurement2LocalMeasurements(AppState& state, const TNimboMeasurement& work);

// The merge of a whole listing into the current tank's list, one service record after the other
// with the results of NimboMeasurement2LocalMeasurements: records are found by identifier
// through a hash and the latest measured value of every slot is kept while merging, so that a
// record costs the same in a list of ten and of ten thousand. Removals by service deletions are
// gathered; Finish takes them out and sorts the list once. Between the first call and Finish
// nothing else may change the list.
class TNimboMeasurementMerge {
public:
    explicit TNimboMeasurementMerge(AppState& state);
    ~TNimboMeasurementMerge();
    TNimboMeasurementMerge(const TNimboMeasurementMerge&) = delete;
    TNimboMeasurementMerge& operator=(const TNimboMeasurementMerge&) = delete;

    int Merge(const TNimboMeasurement& work);
    // A service deletion: removes the local records of the identifier whose stamp is not later
    // than serviceStamp (TombstoneRemoves), of the tombstone's form (noteTombstone: comment-only
    // records, else records with values), except a deletion made here that still has to reach the
    // service (it removes both forms). A tombstone of the other form is the deletion of the record
    // too when the record's journal entry was deleted on the service after the record's last
    // change here (deletedJournals: identifier and stamp of the journal tombstones listed); when
    // the record only changed its form, its journal entry lives on. How many were removed.
    int RemoveOlder(const QString& id, TDateTime serviceStamp, bool noteTombstone,
                    const QHash<QString, TDateTime>* deletedJournals = nullptr);
    // The removed records taken out and the list sorted (when anything was merged or removed);
    // true when a record was removed, so that the file must be written.
    bool Finish();

private:
    struct Index;
    Index& index();
    AppState& state_;
    std::unique_ptr<Index> index_;
    bool changed_ = false, removed_ = false;
};

