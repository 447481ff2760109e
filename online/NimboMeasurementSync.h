#pragma once
// The measurements of the current tank and the sync service kept in step: the upload of one
// record and the pass over every record that waits for it, the journal load, the merges of the
// measurements and notes changed since the tank's stamps, the deletions and existence checks on
// the service. Every request needs the login; the uploads, deletions and checks the account's
// basic data too. Each pass takes the pass guard of the transport. The existence checks ask of
// the account's whole lists (journal entries, measurements, notes): a list is read whole once in
// the account's session, when a question first needs it, and kept; each later pass asks the
// service once for what changed in it since (and so does a question outside a pass), and keeps it
// in step with what the pass itself sends.
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "online/NimboEntities.h"
#include "online/NimboJournals.h"
#include "online/NimboMeasurements.h"
#include "online/NimboTransport.h"

struct AppState;
struct TMeasurementRec;

// Whether the service holds a record live: Unknown when its list could not be read.
enum class TNimboHeld { Yes, No, Unknown };

class TNimboMeasurementSync {
public:
    TNimboMeasurementSync(AppState& state, TNimboTransport& transport);
    ~TNimboMeasurementSync();

    // The work records (filled by a reader or a conversion, consumed at once) and the journal
    // entries of the last journal load (at most 10,000).
    TNimboMeasurement Work;
    TNimboJournal JournalWork;
    std::vector<TLocalJournalRec> LocalJournals;
    // The journal entries the last journal load listed as deleted, with their stamps.
    QHash<QString, TDateTime> DeletedJournals;

    // A notice for the user (the list of measurements being full during a merge).
    std::function<void(const QString&)> Notify;

    // ---- Single requests ----
    bool NimboUpdate_Measurement();
    bool NimboUpdate_Note(const QString& note, const QString& noteID, TDateTime update, TDateTime date, const QString& animalID,
                          const QString& tankID, const QString& journalID);
    bool NimboUpdate_Journal(const QString& journalID, const QString& tankID, TDateTime update, TDateTime date, int type,
                             const QString& pictureID, const QString& noteID, const QString& measurementID);
    bool Delete_Nimbo_Measurement(const QString& ID);
    bool Delete_Nimbo_Note(const QString& ID);
    bool Delete_Nimbo_Journal(const QString& ID);
    // The service holds such an entry, not deleted (the account's whole list is asked for).
    bool Check4_Nimbo_Journal(const QString& tankID, const QString& journalID, int type);
    bool Check4_Nimbo_Measurement(const QString& tankID, const QString& ID);
    bool Check4_Nimbo_Note(const QString& tankID, const QString& ID);
    // The same asked of the account's whole list of the entity (journal, measurement or note;
    // type only for journal entries), brought up to date once per pass.
    TNimboHeld Holds(TNimboEntity entity, const QString& tankID, const QString& ID, int type = -1);
    int CheckJournalType(const QString& journalID, int type) const { return ::CheckJournalType(LocalJournals, journalID, type); }

    // ---- Passes ----
    // The journal entries changed since the current tank's journal stamp; their number.
    int LoadAllJournalsFromNimbo(const QString& tankID);
    // The merges of the current tank (TI: its position in the chooser); how many records were
    // merged. Refused service records add to MeasurementsNotMerged; local records removed by a
    // service deletion lower MeasurementsLoadedLocally.
    int AddAllMatching_Nimbo_Measurements(const QString& tankID, int TI);
    int AddAllMatching_Nimbo_Notes(const QString& tankID);
    // The upload of every record with NeedsUpload set; how many were done. A record deleted
    // here whose deletion has not reached the service gets its deletion sent instead.
    int Sychronize_Measurements_2Nimbo(const QString& tankID);
    // The upload of record MI, with Work filled from it.
    bool SaveMeasurement_Nimbo(int MI);
    // The service's part of deleting a record: its journal entry, then the measurement and the
    // note. True when every step is done (deleted, or not there); NeedsUpload then clear, else set.
    bool DeleteMeasurementOnNimbo(const QString& tankID, TMeasurementRec& rec);

    // What the last upload pass uploaded (the start-up saves the file when it is not 0).
    int LastUploadCount = 0;

    // While on (a pass over every tank of the account), a journal, measurement or note listing
    // read for one tank keeps the objects of the other tanks whose stamp it covers in files of
    // their own, and a later load of such a tank reads them there instead of asking the service
    // for the whole account's list again. Off: the files go.
    void ShareListings(bool on);
    struct SharedListings;

    struct AccountLists;

private:
    // The pass's lists learn what a request of the pass did to the record (live: it was sent,
    // else deleted); a failed request leaves the record unknown.
    void passSent(TNimboEntity entity, const QString& tankID, const QString& ID, int type, bool ok, bool live);
    TNimboHeld passHolds(TNimboEntity entity, const QString& tankID, const QString& ID, int type);
    // The entity's list read whole (the first time in the account's session) or what changed in
    // it since the last listing read; false when the service gave no list.
    bool bringUpToDate(TNimboEntity entity);
    bool ready() const;
    int uploadPass(const QString& tankID);
    // A record whose journal entry the last journal load listed as deleted after the record's
    // last change was being deleted elsewhere (its journal entry goes first): it is deleted here
    // too, in the second of that deletion, and the next pass completes it on the service.
    void followDeletedJournals();
    bool deleteSteps(const QString& tankID, TMeasurementRec& rec);
    // After an update refused as older: the service's copy holds what w holds (an upload whose
    // reply was lost, taken all the same), so that the update counts as done with its stamp.
    bool serviceHoldsContent(const TNimboMeasurement& w);
    // The end of a merge: the list sorted once, and the file written once when service deletions
    // removed records.
    void finishMerge(TNimboMeasurementMerge& merge);
    // The records waiting to go up, by identifier, with their stamps, before a merge; after it, a
    // record the merge found equal on the service (it no longer waits, its stamp unchanged) is done
    // only once every part of it is there, its journal entry and the deletion of its other form:
    // until then it waits again, so that every pass sends what is missing.
    QHash<QString, TDateTime> waitingRecords() const;
    void keepWhatIsMissing(const QHash<QString, TDateTime>& waiting, const QString& tankID);
    void addError();
    AppState& state_;
    TNimboTransport& transport_;
    // The listing of an entity for the current tank (TI) since its stamp: from the shared files
    // when they hold it, else from the service.
    TNimboTransport::TListingRead readListing(TNimboEntity entity, int TI, TDateTime since,
                                              const std::function<void(QByteArrayView object, qsizetype n)>& record);
    std::unique_ptr<AccountLists> lists_;
    std::unique_ptr<SharedListings> shared_;
    bool passRunning_ = false;
};
