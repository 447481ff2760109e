/*
 * Creates, edits, deletes and looks up measurement records in the list held by AppState. Entries
 * arrive in local time and display units; they are turned into UTC and stored units before they
 * reach a record. Adding a record or changing its date ends with a sort, which can move records to
 * other indexes, so the identifier is the lasting handle and RecordIndexOfID turns it back into an
 * index. Deletion only marks records and then writes the tank's file.
 */
#include "journal/Measurements.h"

#include "core/AppState.h"
#include "core/Identifiers.h"
#include "core/SyncedRecord.h"
#include "core/Units.h"
#include "salt/Salinity.h"
#include "storage/MeasurementFile.h"
#include "storage/TankFolder.h"
#include "storage/TankSyncServices.h"

namespace {

// The raw reading into the field of its tool state, the other three cleared.
void setRawSalinity(TMeasurementRec& r, int toolState, double reading) {
    // At most one raw field is left non-zero, so a reading kept from another form cannot linger
    // beside the new one.
    r.RawSalinity = toolState == 0 ? reading : 0;
    r.RawDensity = toolState == 1 ? reading : 0;
    r.RawRelDensity = toolState == 2 ? reading : 0;
    r.RawConductivity = toolState == 3 ? reading : 0;
}

// The form shows stored value times factor, so dividing undoes it. Slot 6 on update and slot 12 do
// not come through here.
double storedValue(const TWPEntry& e, int slot) { return e.Value[slot] / WPDisplayFactor(slot); }
} // namespace

double RawSalinityReading(const TMeasurementRec& r) {
    switch (r.SalinityToolState) {
    case 1: return r.RawDensity;
    case 2: return r.RawRelDensity;
    case 3: return r.RawConductivity;
    default: return r.RawSalinity;
    }
}

namespace {
// A form's time as the record keeps it: in UTC, and moved off midnight there as every later sort
// would move it (a move made there would reach no other installation).
TDateTime storedDate(TDateTime localDateTime) { return CorrectTDateTime(LocalTimeToUTC(localDateTime)); }
} // namespace

// The capacity check comes first, so a refusal leaves the list untouched.
TWPChange AddNewWP2LocalMeasurements(AppState& state, const TWPEntry& e) {
    auto& list = state.LocalMeasurements;
    if (list.full()) return {kRowMaxMeasurementsReached, {}};
    TMeasurementRec r;
    // The midnight correction runs twice, because the shift to UTC can create a new midnight:
    // 02:00 local at UTC+2 becomes 00:00 UTC, which storedDate then moves.
    r.date = storedDate(CorrectTDateTime(e.LocalDateTime));
    MarkEdited(r);
    r.ChangedLocally = true;
    r.LocallyDeleted = false;
    if (e.Mode == 0 || e.Mode == 2) r.comment = KeptComment(e.Comment);
    const bool values = e.Mode == 0 || e.Mode == 1;
    for (int s = 1; s <= WPValueSlots; ++s) {
        if (s == 12) {
            // Input format and tool state number the forms differently: conductivity is format 2
            // but tool state 3. Only the raw reading is stored here; Values[12] is not set.
            r.SalinityToolState = LoggedSalinityState(e.SalinityInputFormat);
            setRawSalinity(r, r.SalinityToolState, e.SalinityReading);
        } else if (IsCorrectableSlot(s) && e.ApplyCorrections && e.Calibration.Enabled[s]) {
            // The correction works on the value in stored units, so the display factor is removed
            // first.
            r.Values[s] = Correct_WP(s, e.Calibration.Mode, storedValue(e, s), e.Calibration);
        } else {
            r.Values[s] = storedValue(e, s);
        }
        // In mode 2 the numbers are still copied, but no slot counts as measured, whatever its
        // check box says.
        r.Measured[s] = values && e.Checked[s];
    }
    r.CommentOnly = r.CommentOnlyImported = IsCommentOnly(r);
    r.ID = CreateGuid(true);
    r.journalID = CreateGuid(true);
    // Copied before the move empties r; the caller needs it because the sort decides the final
    // index.
    const QString id = r.ID;
    list.append(std::move(r));
    SortLocalMeasurementData(state);
    return {0, id};
}

// The record's date may change, so index n may belong to another record afterwards; callers should
// go on with the returned identifier.
TWPChange UpdateWPInLocalMeasurements(AppState& state, int n, const TWPEntry& e) {
    auto& list = state.LocalMeasurements;
    if (n < 1 || n > list.count()) return {-1, {}};
    TMeasurementRec& r = list[n];
    r.date = storedDate(e.LocalDateTime);
    MarkEdited(r);
    r.ChangedLocally = true;
    r.LocallyDeleted = false;
    for (int s = 1; s <= WPValueSlots; ++s) {
        if (s == 6) {
            // Slot 6 is stored in dKH. Units 2 and 3 are converted from the edit shown, any other
            // unit is taken as dKH already, and e.Value[6] is not used.
            r.Values[s] = e.AlkalinityUnit == 2   ? Alkalinity2dKH(e.AlkalinityShown)
                          : e.AlkalinityUnit == 3 ? AlkPPM2dKH(e.AlkalinityShown)
                                                  : e.AlkalinityShown;
        } else if (s == 12) {
            r.Values[s] = e.SalinityPsu;
            // The record's existing tool state picks the raw field and e.SalinityInputFormat is
            // not consulted, so the reading must be in the record's own form.
            setRawSalinity(r, r.SalinityToolState, e.SalinityReading);
        } else {
            r.Values[s] = storedValue(e, s);
        }
        r.Measured[s] = e.SaveValues && e.Checked[s];
    }
    // Without SaveComment the stored comment is cleared, not kept.
    r.comment = e.SaveComment ? KeptComment(e.Comment) : QString();
    r.CommentOnly = IsCommentOnly(r);
    // r refers to a place in the list, which may hold another record after the sort, so the
    // identifier is taken before it.
    const QString id = r.ID;
    SortLocalMeasurementData(state);
    return {0, id};
}

bool DeleteWPs(AppState& state, TankSyncServices& services, const std::vector<int>& recordIndexes) {
    auto& list = state.LocalMeasurements;
    const TTAnkRec* tank = state.currentTank();
    const bool withService = tank && services.NimboLoggedIn() && services.BasicDataAvailable();
    for (const int i : recordIndexes) {
        // Indexes outside the list are skipped without failing the call. The loop itself neither
        // removes nor sorts, so the remaining indexes keep their meaning.
        if (i < 1 || i > list.count()) continue;
        // The deletion is the record's last edit: its stamp is the moment of the deletion.
        MarkEdited(list[i]);
        // Until the service's part is done, NeedsUpload marks the deletion as pending: the next
        // upload pass sends it.
        if (withService) services.DeleteMeasurementOnNimbo(state, tank->TankID, list[i]);
        else list[i].NeedsUpload = true;
        list[i].LocallyDeleted = true;
    }
    const QString folder = CurrentTankFolder(state, services);
    if (folder.isEmpty()) return false;
    // The flag is shared state, raised only around this save and lowered before the result is
    // examined, so a failed save does not leave it set.
    state.ForceLocalSave = true;
    QString error;
    const bool ok = SaveAllMeasurements_Local(state, folder, &error);
    state.ForceLocalSave = false;
    if (!ok) services.NotifyFailure(error);
    return ok;
}

QString AppendCommentOnlyMeasurement(AppState& state, const QString& text, bool correctDateTime) {
    auto& list = state.LocalMeasurements;
    if (list.full()) return {};
    TMeasurementRec r;
    // Slots above 43 keep the defaults of a fresh record.
    for (int s = 1; s <= 43; ++s) r.Values[s] = state.ParamDefaults[s];
    r.comment = KeptComment(text);
    const TDateTime utc = NowUtc();
    r.date = correctDateTime ? CorrectTDateTime(utc) : utc;
    // A stamp at midnight is moved off it only in the rare second it falls there.
    r.lastChanged = EditStamp(0);
    if (correctDateTime) r.lastChanged = CorrectTDateTime(r.lastChanged);
    r.ID = CreateGuid(true);
    r.journalID = CreateGuid(true);
    r.NeedsUpload = r.ChangedLocally = r.CommentOnly = true;
    r.CommentOnlyImported = false;
    const QString id = r.ID;
    list.append(std::move(r));
    SortLocalMeasurementData(state);
    return id;
}

double GetLastStoredWP(const AppState& state, int WPNr) {
    if (WPNr < 1 || WPNr > WPSlotCount) return -9999.0;
    const auto& list = state.LocalMeasurements;
    // The list is sorted by ascending date, so searching from the end meets the latest measurement
    // first.
    for (int i = list.count(); i >= 1; --i)
        if (list[i].Measured[WPNr]) return list[i].Values[WPNr];
    return -9999.0;
}

int RecordIndexOfID(const AppState& state, const QString& id) {
    // An empty identifier must not match a record that has none. Indexes start at 1, which leaves
    // 0 free to mean not found.
    if (id.isEmpty()) return 0;
    const auto& list = state.LocalMeasurements;
    for (int i = 1; i <= list.count(); ++i)
        if (list[i].ID == id) return i;
    return 0;
}
