#pragma once
// The animals of the current tank and the sync service kept in step: the upload pass (which first
// works off the tank's pending service deletions and deletes, never uploads, an animal deleted
// here), the merge of the animals changed since the tank's animal stamp, and the judgement of a
// refused deletion. Every request needs the login; the pass the account's basic data too. Each
// pass takes the pass guard of the transport; the errors of a pass gather in NimboErrors.
#include <QString>
#include <functional>

#include "online/NimboAnimals.h"
#include "storage/TankSyncServices.h"

struct AppState;
class TNimboTransport;

class TNimboAnimalSync {
public:
    // services: what a local deletion of an animal sends (the account).
    TNimboAnimalSync(AppState& state, TNimboTransport& transport, TankSyncServices& services);

    // The work record (filled by a reader or a conversion, consumed at once).
    TNimboAnimal Work;
    // A notice for the user (the list of animals being full during a merge).
    std::function<void(const QString&)> Notify;
    // Whether the last merge's listing came (its header read): the animal pictures' merge that
    // follows a failed one waits for the next load, so that no picture of an animal not here yet
    // is passed by. Unknown until a merge asks.
    enum class TListing { Unknown, Failed, Read } LastListing = TListing::Unknown;

    // The work record posted to the service.
    bool NimboUpdate_Animal();
    // The upload pass: the tank's pending service deletions worked off, then every animal with
    // NeedsNimboUpdate above 0 and a tank: a live one uploaded (on success the mark cleared, the
    // file marked for writing, lastChanged the reply's date), one deleted here deleted on the
    // service (its pictures first) or left waiting with mark 2. How many were done.
    int Sychronize_Animals_2Nimbo(const QString& tankID);
    // The merge of the animals changed since the animal stamp of the current tank: a deleted one
    // removes the local animals of that identifier that are not newer, through the local
    // deletion; any other goes through NimboAnimal2LocalAnimals. How many were merged.
    int AddAllMatching_Nimbo_Animals(const QString& tankID);
    // After a deletion that was not confirmed: whether it is still to be sent. False when the
    // service refused it and the account's whole list of that kind no longer holds the record live,
    // or when the identifier breaks the deletion's length rule (never sendable); true when it cannot
    // tell (not logged in, the deletion got no answer, the list did not come) or the record is there.
    bool NimboDeletionDue(TNimboRecordKind kind, const QString& ID);

private:
    bool ready() const;
    // The local animals of that identifier deleted, unless newer than the service's stamp.
    void removeDeleted(const QString& id, TDateTime serviceStamp);
    AppState& state_;
    TNimboTransport& transport_;
    TankSyncServices& services_;
};
