#pragma once
// What every record the sync service keeps a copy of holds, and the rules by which the local copy
// and the service's copy meet. Each record type keeps its own field names (they are those of its
// files and of the service); TSyncedFields names them once, so that a user's edit, a merge and a
// deletion follow one rule for tanks, measurements and notes (a note is a comment-only
// measurement, and its journal entry goes up and away with it), and for the kinds that join later.
//
//   identifier  the record's name on the service
//   stamp       the last change, UTC in the service's time; moved by a user's edit (and by a
//               deletion) only, always past the stamp of the copy edited, taken
//               from the service's reply after an accepted upload or from a newer service copy
//   pending     the edit or deletion still has to reach the service; stored with the record, so
//               that it survives a restart
//   deleted     a local deletion: the record stays, shown nowhere, until the service confirmed it
#include <QByteArray>
#include <QString>
#include <array>

#include "core/AnimalRec.h"
#include "core/AppState.h"
#include "core/DateTime.h"
#include "core/DocuPicRec.h"
#include "core/MeasurementRec.h"
#include "core/ServiceClock.h"
#include "core/TankRec.h"

// A service stamp against a local one, as whole seconds: -1 older, 0 equal, 1 newer. The service
// writes whole seconds; a local stamp between two whole seconds counts as the later one, so that
// an edit made within the second of a synchronisation is newer than it.
int CompareStampSeconds(TDateTime service, TDateTime local);

template <class Rec>
struct TSyncedFields;

template <>
struct TSyncedFields<TTAnkRec> {
    static QString& id(TTAnkRec& r) { return r.TankID; }
    static TDateTime& stamp(TTAnkRec& r) { return r.lastChanged; }
    static bool& pending(TTAnkRec& r) { return r.HasChanged; }
};

template <>
struct TSyncedFields<TMeasurementRec> {
    static QString& id(TMeasurementRec& r) { return r.ID; }
    static TDateTime& stamp(TMeasurementRec& r) { return r.lastChanged; }
    static bool& pending(TMeasurementRec& r) { return r.NeedsUpload; }
};

// An animal: its pending mark is NeedsNimboUpdate (1 an upload waits, 2 its deletion); its
// pictures are kept apart, each with its own stamp and mark (MarkAnimalPictureEdited).
template <>
struct TSyncedFields<TAnimalRec> {
    static QString& id(TAnimalRec& r) { return r.ID; }
    static TDateTime& stamp(TAnimalRec& r) { return r.lastChanged; }
    static int& pending(TAnimalRec& r) { return r.NeedsNimboUpdate; }
};

// A documentation picture: HasChanged above 0 waits for its upload.
template <>
struct TSyncedFields<TDocuPicRec> {
    static QString& id(TDocuPicRec& r) { return r.ID; }
    static TDateTime& stamp(TDocuPicRec& r) { return r.lastChanged; }
    static int& pending(TDocuPicRec& r) { return r.HasChanged; }
};

// A user's edit of the record: stamped in the service's time, later than the copy it edits
// (core/ServiceClock.h), and waiting for its upload.
template <class Rec>
void MarkEdited(Rec& r) {
    TSyncedFields<Rec>::stamp(r) = EditStamp(TSyncedFields<Rec>::stamp(r));
    TSyncedFields<Rec>::pending(r) = true;
}

// A user's edit of a documentation picture; with fileChanged (a rotation, a reduction) its files
// go up with the record.
void MarkDocuPicEdited(TDocuPicRec& pic, bool fileChanged);
// A user's edit of picture k of an animal: stamped now and waiting for its upload (with
// fileChanged its files too); the animal's file is to be written.
void MarkAnimalPictureEdited(TAnimalRec& animal, int k, bool fileChanged);

// How a service copy meets the local one.
enum class TSyncMeet {
    TakeService, // the service's copy is newer: it replaces the local record, nothing is pending
    Confirmed,   // the same change: the local record stays, nothing is pending
    KeepLocal,   // the local copy is newer: it stays and goes up with the next pass
};

// Newer stamp wins; the same second is the same change.
inline TSyncMeet MeetServiceCopy(TDateTime localStamp, TDateTime serviceStamp) {
    const int c = CompareStampSeconds(serviceStamp, localStamp);
    return c > 0 ? TSyncMeet::TakeService : c < 0 ? TSyncMeet::KeepLocal : TSyncMeet::Confirmed;
}

// The same with the contents of the two copies, each as the service would list it: in the same
// second one content is one change, and of two different ones (two installations' uploads taken
// within one second) the one that sorts later wins, on every installation alike. A local copy
// that wins goes up again and so gets the service's next stamp.
inline TSyncMeet MeetServiceCopy(TDateTime localStamp, TDateTime serviceStamp, const QByteArray& localContent,
                                 const QByteArray& serviceContent) {
    const TSyncMeet meet = MeetServiceCopy(localStamp, serviceStamp);
    if (meet != TSyncMeet::Confirmed || localContent == serviceContent) return meet;
    return serviceContent > localContent ? TSyncMeet::TakeService : TSyncMeet::KeepLocal;
}

// One rule for a deletion on the service against the local copy, for every kind of record: the
// tombstone removes the copy unless the copy is later. The same second counts as the deletion's,
// so that an installation whose edit the service took but kept deleted (stamping the deletion
// anew with that second) follows the deletion as every other installation does.
inline bool TombstoneRemoves(TDateTime localStamp, TDateTime tombstoneStamp) {
    return CompareStampSeconds(tombstoneStamp, localStamp) >= 0;
}

// Only a copy that waits to go up (pending) competes by stamp. A copy not edited here takes the
// service's copy whatever the stamps say: the service's clock may have stepped back, so that a
// later change there carries an earlier stamp than the copy here. One second with one content is
// the same change still.
inline TSyncMeet MeetServiceCopy(TSyncMeet meet, bool pending) {
    return pending || meet == TSyncMeet::Confirmed ? meet : TSyncMeet::TakeService;
}
inline bool TombstoneRemoves(TDateTime localStamp, TDateTime tombstoneStamp, bool pending) {
    return !pending || TombstoneRemoves(localStamp, tombstoneStamp);
}

// The tanks' pending marks and change stamps as they are now, put back when the guard ends: what
// runs in between (the pages painted, the language applied again, a page made) is no edit of a
// tank, whatever change handlers it runs.
class TNoTankEdit {
public:
    explicit TNoTankEdit(AppState& state);
    ~TNoTankEdit();
    TNoTankEdit(const TNoTankEdit&) = delete;
    TNoTankEdit& operator=(const TNoTankEdit&) = delete;

private:
    AppState& state_;
    std::array<bool, MaxTanks> pending_{};
    std::array<TDateTime, MaxTanks> stamps_{};
};
