#include "online/NimboMeasurementSync.h"

#include <QHash>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <array>

#include "core/AppState.h"
#include "i18n/TextTable.h"
#include "online/NimboJson.h"
#include "online/NimboTransport.h"
#include "storage/MeasurementFile.h"
#include "storage/TankFolder.h"

namespace {
constexpr int kRowMeasurementListFull = 3700;

// The account's whole list is asked for since this moment.
TDateTime WholeListSince() { return EncodeDateTime(1970, 1, 1, 0, 0, 0, 0); }

TNimboCredentials Credentials(const AppState& s) { return {s.Connection.Login.UserName, s.Connection.Login.Password}; }

TNimboStamps* StampsOf(AppState& s, int TI) {
    return TI >= 0 && TI < MaxTanks ? &s.NimboStamps[static_cast<size_t>(TI)] : nullptr;
}

// The dates of the accepted replies of one upload: the record takes the latest, so that no
// service copy of either form is newer than the local record.
struct TReplyDates {
    bool valid = false;
    TDateTime latest = 0;
    void take(const TNimboTransport& t) {
        if (!t.NimboReplyDateValid) return;
        latest = valid ? std::max(latest, t.NimboReplyDate) : t.NimboReplyDate;
        valid = true;
    }
};
} // namespace

// The account's whole lists as the upload pass read them: for each entity, the live records by
// identifier with their tanks and (journal entries) types. A list is read when a record of the
// pass first asks of it; one that could not be read is asked for again by the next record.
struct TNimboMeasurementSync::PassLists {
    struct Live {
        QString tankID;
        int type = NimboJournalType::Any;
    };
    // A list is read whole once; the first few questions look for the identifier's text in the
    // objects and read only those that hold it (one record's upload into a large account reads
    // none of the others), later ones ask an index of every live record, read once.
    static constexpr int kScansBeforeIndex = 8;
    struct List {
        bool read = false;
        QStringList objects;
        int scans = 0;
        bool indexed = false;
        QHash<QString, QVarLengthArray<Live, 1>> live;    // indexed: every live record
        QHash<QString, QVarLengthArray<Live, 1>> changed; // not indexed: what the pass sent
        QSet<QString> unknown; // a request of the pass failed: the service may hold it or not
    };
    std::array<List, 3> lists; // journal entries, measurements, notes

    static size_t slot(TNimboEntity entity) {
        return entity == TNimboEntity::Journal ? 0 : entity == TNimboEntity::Measurement ? 1 : 2;
    }
    List& of(TNimboEntity entity) { return lists[slot(entity)]; }
};

namespace {
// Reads one object of a whole list: whether it is a live record, with its tank, identifier and
// (journal entries) type.
bool ReadLive(TNimboEntity entity, const QString& object, QString* tankID, QString* ID, int* type) {
    if (entity == TNimboEntity::Journal) {
        TNimboJournal j;
        if (!JSON2NimboJournal(j, object) || j.deleted) return false;
        *tankID = j.TankID;
        *ID = j.ID;
        *type = j._type;
        return true;
    }
    TNimboMeasurement m;
    const bool read = entity == TNimboEntity::Measurement ? JSON2NimboMeasurement(m, object) : JSON2NimboMeasurementNote(m, object);
    if (!read || m.deleted) return false;
    *tankID = m.TankID;
    *ID = m.ID;
    *type = NimboJournalType::Any;
    return true;
}
} // namespace

TNimboMeasurementSync::TNimboMeasurementSync(AppState& state, TNimboTransport& transport) : state_(state), transport_(transport) {}

TNimboMeasurementSync::~TNimboMeasurementSync() = default;

void TNimboMeasurementSync::passSent(TNimboEntity entity, const QString& tankID, const QString& ID, int type, bool ok, bool live) {
    if (!pass_) return;
    PassLists::List& l = pass_->of(entity);
    if (!l.read) return;
    if (!ok) {
        l.unknown.insert(ID);
        return;
    }
    l.unknown.remove(ID);
    // An update replaces the service's record of the identifier; a deletion ends it (an empty
    // entry: nothing live).
    QVarLengthArray<PassLists::Live, 1> now;
    if (live) now.push_back(PassLists::Live{tankID, type});
    (l.indexed ? l.live : l.changed)[ID] = now;
}

TNimboHeld TNimboMeasurementSync::passHolds(TNimboEntity entity, const QString& tankID, const QString& ID, int type) {
    PassLists::List& l = pass_->of(entity);
    if (!l.read) {
        QStringList objects = wholeList(static_cast<int>(entity));
        if (!TNimboTransport::ListingHeaderOk(entity, objects)) return TNimboHeld::Unknown;
        l.read = true;
        l.objects = std::move(objects);
    }
    if (l.unknown.contains(ID)) return TNimboHeld::Unknown;
    QString tank, id;
    int t = NimboJournalType::Any;
    if (!l.indexed && ++l.scans > PassLists::kScansBeforeIndex) {
        l.live.reserve(static_cast<qsizetype>(l.objects.size()));
        for (qsizetype i = 1; i < l.objects.size(); ++i)
            if (ReadLive(entity, l.objects[i], &tank, &id, &t)) l.live[id].push_back({tank, t});
        for (auto c = l.changed.cbegin(); c != l.changed.cend(); ++c) l.live[c.key()] = c.value();
        l.changed.clear();
        l.objects.clear();
        l.indexed = true;
    }
    const auto matches = [&](const PassLists::Live& e) { return e.tankID == tankID && (type == NimboJournalType::Any || e.type == type); };
    const auto* known = l.indexed ? &l.live : &l.changed;
    if (const auto entry = known->constFind(ID); entry != known->cend() || l.indexed) {
        if (entry == known->cend()) return TNimboHeld::No;
        return std::any_of(entry->cbegin(), entry->cend(), matches) ? TNimboHeld::Yes : TNimboHeld::No;
    }
    // A live record of the identifier names it in its text.
    for (qsizetype i = 1; i < l.objects.size(); ++i)
        if (l.objects[i].contains(ID) && ReadLive(entity, l.objects[i], &tank, &id, &t) && id == ID && matches({tank, t}))
            return TNimboHeld::Yes;
    return TNimboHeld::No;
}

bool TNimboMeasurementSync::ready() const { return state_.Connection.LoggedIn && state_.Connection.BasicDataAvailable; }

void TNimboMeasurementSync::addError() { transport_.NimboErrors += transport_.NimboEntityError; }

// ---- Single requests -----------------------------------------------------------------------

bool TNimboMeasurementSync::NimboUpdate_Measurement() {
    if (!ready()) return false;
    const bool ok = transport_.Update(TNimboEntity::Measurement, Credentials(state_), Work.ID,
                                      NimboMeasurementBody(Work, state_.Connection.Login.ID));
    passSent(TNimboEntity::Measurement, Work.TankID, Work.ID, NimboJournalType::Any, ok, true);
    return ok;
}

bool TNimboMeasurementSync::NimboUpdate_Note(const QString& note, const QString& noteID, TDateTime update, TDateTime date,
                                             const QString& animalID, const QString& tankID, const QString& journalID) {
    if (!ready()) return false;
    const bool ok = transport_.Update(TNimboEntity::Note, Credentials(state_), noteID,
                                      NimboNoteBody(note, noteID, update, date, animalID, tankID, journalID));
    passSent(TNimboEntity::Note, tankID, noteID, NimboJournalType::Any, ok, true);
    return ok;
}

bool TNimboMeasurementSync::NimboUpdate_Journal(const QString& journalID, const QString& tankID, TDateTime update, TDateTime date,
                                                int type, const QString& pictureID, const QString& noteID,
                                                const QString& measurementID) {
    if (!ready()) return false;
    const bool ok = transport_.Update(TNimboEntity::Journal, Credentials(state_), journalID,
                                      NimboJournalBody(journalID, tankID, update, date, type, pictureID, noteID, measurementID));
    passSent(TNimboEntity::Journal, tankID, journalID, type, ok, true);
    return ok;
}

bool TNimboMeasurementSync::Delete_Nimbo_Measurement(const QString& ID) {
    const bool ok = transport_.Delete(TNimboEntity::Measurement, Credentials(state_), ID);
    passSent(TNimboEntity::Measurement, QString(), ID, NimboJournalType::Any, ok, false);
    return ok;
}

bool TNimboMeasurementSync::Delete_Nimbo_Note(const QString& ID) {
    const bool ok = transport_.Delete(TNimboEntity::Note, Credentials(state_), ID);
    passSent(TNimboEntity::Note, QString(), ID, NimboJournalType::Any, ok, false);
    return ok;
}

bool TNimboMeasurementSync::Delete_Nimbo_Journal(const QString& ID) {
    const bool ok = transport_.Delete(TNimboEntity::Journal, Credentials(state_), ID);
    passSent(TNimboEntity::Journal, QString(), ID, NimboJournalType::Any, ok, false);
    return ok;
}

QStringList TNimboMeasurementSync::wholeList(int entity) {
    return SplitReply(transport_.AskChanges(static_cast<TNimboEntity>(entity), Credentials(state_), WholeListSince()));
}

TNimboHeld TNimboMeasurementSync::Holds(TNimboEntity entity, const QString& tankID, const QString& ID, int type) {
    if (!ready()) return TNimboHeld::Unknown;
    if (pass_) return passHolds(entity, tankID, ID, type);
    const QStringList objects = wholeList(static_cast<int>(entity));
    // Only a list the service gave tells that a record is not there.
    if (!TNimboTransport::ListingHeaderOk(entity, objects)) return TNimboHeld::Unknown;
    // Records of their own: the work records may hold the record being uploaded.
    TNimboJournal j;
    TNimboMeasurement m;
    for (qsizetype i = 1; i < objects.size(); ++i) {
        bool match = false;
        if (entity == TNimboEntity::Journal)
            match = JSON2NimboJournal(j, objects[i]) && j.TankID == tankID && j.ID == ID && !j.deleted &&
                    (type == NimboJournalType::Any || j._type == type);
        else if (entity == TNimboEntity::Measurement)
            match = JSON2NimboMeasurement(m, objects[i]) && m.TankID == tankID && m.ID == ID && !m.deleted;
        else
            match = JSON2NimboMeasurementNote(m, objects[i]) && m.TankID == tankID && m.ID == ID && !m.deleted;
        if (match) return TNimboHeld::Yes;
    }
    return TNimboHeld::No;
}

bool TNimboMeasurementSync::Check4_Nimbo_Journal(const QString& tankID, const QString& journalID, int type) {
    return Holds(TNimboEntity::Journal, tankID, journalID, type) == TNimboHeld::Yes;
}

bool TNimboMeasurementSync::Check4_Nimbo_Measurement(const QString& tankID, const QString& ID) {
    return Holds(TNimboEntity::Measurement, tankID, ID) == TNimboHeld::Yes;
}

bool TNimboMeasurementSync::Check4_Nimbo_Note(const QString& tankID, const QString& ID) {
    return Holds(TNimboEntity::Note, tankID, ID) == TNimboHeld::Yes;
}

// ---- Journal load and merges ---------------------------------------------------------------

int TNimboMeasurementSync::LoadAllJournalsFromNimbo(const QString&) {
    if (!state_.Connection.LoggedIn) return 0;
    TNimboPassGuard guard;
    if (!guard.Entered()) return 0;
    LocalJournals.clear();
    TNimboStamps* stamps = StampsOf(state_, state_.CurrentTankIndex);
    if (!stamps) return 0;
    const QStringList objects = SplitReply(transport_.AskChanges(TNimboEntity::Journal, Credentials(state_), stamps->Journals));
    TDateTime header = 0;
    if (!TNimboTransport::ListingHeaderOk(TNimboEntity::Journal, objects, &header)) return 0;
    stamps->Journals = header;
    auto read = ReadListingObjects<TNimboJournal>(objects, 1, [](TNimboJournal& j, const QString& text) { return JSON2NimboJournal(j, text); });
    for (auto& [ok, journal] : read) {
        if (static_cast<int>(LocalJournals.size()) >= MaxLocalJournals) break;
        if (!ok) continue;
        JournalWork = std::move(journal);
        if (!JournalWork.deleted) LocalJournals.push_back(NimboJournal2LocalJournal(JournalWork));
    }
    return static_cast<int>(LocalJournals.size());
}

void TNimboMeasurementSync::finishMerge(TNimboMeasurementMerge& merge) {
    if (!merge.Finish()) return;
    // The removals are written at once: a later save writes only when a record is marked.
    const TTAnkRec* tank = state_.currentTank();
    const QString folder = tank ? TankFolderPath(state_.DataFolder, tank->TankID) : QString();
    if (folder.isEmpty()) return;
    state_.ForceLocalSave = true;
    QString error;
    if (!SaveAllMeasurements_Local(state_, folder, &error) && Notify) Notify(error);
    state_.ForceLocalSave = false;
}

int TNimboMeasurementSync::AddAllMatching_Nimbo_Measurements(const QString& tankID, int TI) {
    if (!state_.Connection.LoggedIn) return 0;
    TNimboPassGuard guard;
    if (!guard.Entered()) return 0;
    TNimboStamps* stamps = StampsOf(state_, TI);
    if (!stamps) return 0;
    const QStringList objects = SplitReply(transport_.AskChanges(TNimboEntity::Measurement, Credentials(state_), stamps->Measurements));
    TDateTime header = 0;
    if (!TNimboTransport::ListingHeaderOk(TNimboEntity::Measurement, objects, &header)) return 0;
    stamps->Measurements = header;
    int merged = 0;
    bool toldFull = false;
    TNimboStatus& status = TNimboStatus::Instance();
    TNimboMeasurementMerge merge(state_);
    auto read = ReadListingObjects<TNimboMeasurement>(objects, 1, [](TNimboMeasurement& w, const QString& text) { return JSON2NimboMeasurement(w, text); });
    for (qsizetype n = 1; n < objects.size(); ++n) {
        transport_.PaintCircularProgress(true);
        status.PaintNimboStatus(QStringLiteral("Download Measurement (T%1,%2)").arg(TI).arg(n), QStringLiteral("DL-Meas (T%1,%2)").arg(TI).arg(n));
        auto& [ok, record] = read[static_cast<size_t>(n - 1)];
        if (!ok) continue;
        Work = std::move(record);
        if (Work.TankID != tankID) continue;
        if (Work.deleted) {
            state_.MeasurementsLoadedLocally -= merge.RemoveOlder(Work.ID, Work.lastChanged, false);
            continue;
        }
        const int r = merge.Merge(Work);
        if (r < 0) {
            ++state_.MeasurementsNotMerged;
            if (r == NimboMerge::ListFull && !toldFull && Notify) Notify(UiText(kRowMeasurementListFull));
            toldFull = toldFull || r == NimboMerge::ListFull;
            continue;
        }
        ++merged;
    }
    finishMerge(merge);
    transport_.PaintCircularProgress(false);
    status.PaintNimboStatus(QString(), QString());
    return merged;
}

int TNimboMeasurementSync::AddAllMatching_Nimbo_Notes(const QString& tankID) {
    if (!state_.Connection.LoggedIn) return 0;
    TNimboPassGuard guard;
    if (!guard.Entered()) return 0;
    const int TI = state_.CurrentTankIndex;
    TNimboStamps* stamps = StampsOf(state_, TI);
    if (!stamps) return 0;
    const QStringList objects = SplitReply(transport_.AskChanges(TNimboEntity::Note, Credentials(state_), stamps->Notes));
    TDateTime header = 0;
    if (!TNimboTransport::ListingHeaderOk(TNimboEntity::Note, objects, &header)) return 0;
    stamps->Notes = header;
    int merged = 0;
    bool toldFull = false;
    TNimboStatus& status = TNimboStatus::Instance();
    TNimboMeasurementMerge merge(state_);
    for (qsizetype n = 1; n < objects.size(); ++n) {
        transport_.PaintCircularProgress(true);
        status.PaintNimboStatus(QStringLiteral("Download Note (T%1,%2)").arg(TI).arg(n), QStringLiteral("DL-Note (T%1,%2)").arg(TI).arg(n));
        if (!JSON2NimboMeasurementNote(Work, objects[n]) || Work.TankID != tankID) continue;
        if (Work.deleted) {
            state_.MeasurementsLoadedLocally -= merge.RemoveOlder(Work.ID, Work.lastChanged, true);
            continue;
        }
        const int r = merge.Merge(Work);
        if (r == NimboMerge::ListFull && !toldFull && Notify) Notify(UiText(kRowMeasurementListFull));
        toldFull = toldFull || r == NimboMerge::ListFull;
        if (r < 0) continue;
        ++merged;
    }
    finishMerge(merge);
    transport_.PaintCircularProgress(false);
    status.PaintNimboStatus(QString(), QString());
    return merged;
}

// ---- Uploads and deletions -----------------------------------------------------------------

int TNimboMeasurementSync::Sychronize_Measurements_2Nimbo(const QString& tankID) {
    LastUploadCount = 0;
    if (!ready()) return 0;
    TNimboPassGuard guard;
    if (!guard.Entered()) return 0;
    pass_ = std::make_unique<PassLists>();
    LastUploadCount = uploadPass(tankID);
    pass_.reset();
    return LastUploadCount;
}

int TNimboMeasurementSync::uploadPass(const QString& tankID) {
    auto& list = state_.LocalMeasurements;
    int count = 0;
    for (int i = 1; i <= list.count(); ++i) {
        TMeasurementRec& r = list[i];
        if (!r.NeedsUpload) continue;
        if (r.LocallyDeleted) {
            // A deletion that has not reached the service yet: it is sent, never the record.
            if (tankID.isEmpty() || !deleteSteps(tankID, r)) continue;
            r.ChangedLocally = true;
            ++count;
            continue;
        }
        if (!LocalMeasurement2NimboMeasurement(state_, Work, i, tankID)) continue;
        if (!SaveMeasurement_Nimbo(i)) continue;
        r.NeedsUpload = false;
        r.ChangedLocally = true;
        ++count;
    }
    return count;
}

bool TNimboMeasurementSync::SaveMeasurement_Nimbo(int MI) {
    auto& list = state_.LocalMeasurements;
    if (!ready() || MI < 1 || MI > list.count()) return false;
    TMeasurementRec& rec = list[MI];
    transport_.NimboErrors.clear();
    bool result = true;
    TReplyDates dates;
    const auto step = [&](bool ok) {
        if (ok) dates.take(transport_);
        else {
            addError();
            result = false;
        }
        return ok;
    };
    const TNimboMeasurement w = Work;
    if (!w.CommentOnly) {
        step(NimboUpdate_Measurement());
        const bool journal = Check4_Nimbo_Journal(w.TankID, w.journalID, NimboJournalType::Measurement);
        if (w.CommentOnlyImported || !journal)
            step(NimboUpdate_Journal(w.journalID, w.TankID, w.lastChanged, w.date, NimboJournalType::Measurement, QString(), QString(), w.ID));
        // A note of the record on the service goes, when it is (or may be) there. The service's list
        // tells, not the record's mark: the mark is set from the record's values at every load, and
        // an upload that failed half way leaves a note the mark does not know of.
        if (Holds(TNimboEntity::Note, w.TankID, w.ID) != TNimboHeld::No) step(Delete_Nimbo_Note(w.ID));
        if (result) rec.CommentOnlyImported = false;
    } else {
        step(NimboUpdate_Note(w.note, w.ID, w.lastChanged, w.date, QString(), w.TankID, w.journalID));
        const bool journal = Check4_Nimbo_Journal(w.TankID, w.journalID, NimboJournalType::Note);
        if (!w.CommentOnlyImported || !journal)
            step(NimboUpdate_Journal(w.journalID, w.TankID, w.lastChanged, w.date, NimboJournalType::Note, QString(), w.ID, QString()));
        // The service held the record as a measurement: that measurement goes, when it is there.
        if (Holds(TNimboEntity::Measurement, w.TankID, w.ID) != TNimboHeld::No) {
            if (!step(Delete_Nimbo_Measurement(w.ID))) return false;
            rec.NeedsUpload = false;
            rec.ChangedLocally = true;
            rec.lastChanged = dates.latest;
        }
        if (result) rec.CommentOnlyImported = true;
    }
    if (result && dates.valid) rec.lastChanged = dates.latest;
    return result;
}

bool TNimboMeasurementSync::deleteSteps(const QString& tankID, TMeasurementRec& rec) {
    transport_.NimboErrors.clear();
    TReplyDates dates;
    // Each step is done when the service's list shows the record is not there, or when the
    // service confirmed its deletion; a list that could not be read shows nothing, and the
    // deletion is then sent.
    const auto gone = [&](TNimboEntity entity, const QString& id, int type, bool (TNimboMeasurementSync::*remove)(const QString&)) {
        if (Holds(entity, tankID, id, type) == TNimboHeld::No) return true;
        if ((this->*remove)(id)) {
            dates.take(transport_);
            return true;
        }
        addError();
        return false;
    };
    const bool journalDone = gone(TNimboEntity::Journal, rec.journalID, NimboJournalType::Any, &TNimboMeasurementSync::Delete_Nimbo_Journal);
    bool measurementDone = false, noteDone = false;
    if (journalDone) {
        measurementDone = gone(TNimboEntity::Measurement, rec.ID, NimboJournalType::Any, &TNimboMeasurementSync::Delete_Nimbo_Measurement);
        noteDone = gone(TNimboEntity::Note, rec.ID, NimboJournalType::Any, &TNimboMeasurementSync::Delete_Nimbo_Note);
    }
    if (dates.valid) rec.lastChanged = dates.latest;
    const bool done = journalDone && measurementDone && noteDone;
    rec.NeedsUpload = !done;
    return done;
}

bool TNimboMeasurementSync::DeleteMeasurementOnNimbo(const QString& tankID, TMeasurementRec& rec) {
    TNimboPassGuard guard;
    if (!ready() || !guard.Entered()) {
        rec.NeedsUpload = true;
        return false;
    }
    return deleteSteps(tankID, rec);
}
