#include "online/NimboMeasurementSync.h"

#include <QHash>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <array>

#include "core/AppState.h"
#include "i18n/TextTable.h"
#include "online/NimboJournals.h"
#include "online/NimboJson.h"
#include "online/NimboMeasurements.h"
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

// The account's whole lists (journal entries, measurements, notes) as this installation knows
// them: for each entity, the live records by identifier with their tanks and (journal entries)
// types. A list is read whole the first time a question needs it in the account's session; from
// then on each pass (and each question outside a pass) asks the service only for what changed
// since the last listing it read (a second of overlap, so that a change in the second of that
// listing is not passed by), which tells of every change the service made meanwhile, deletions
// included. A listing that could not be read leaves what is known as it was; the question is then
// unanswered.
struct TNimboMeasurementSync::AccountLists {
    struct Live {
        QString tankID;
        int type = NimboJournalType::Any;
    };
    using Entries = QVarLengthArray<Live, 1>;
    struct List {
        bool read = false;      // the whole list was read in this session
        TDateTime listed = 0;   // the service's date of the last listing read
        // The objects of the whole list one after the other in UTF-8 (each followed by a line
        // break) and where each begins; a question reads only the objects that name its
        // identifier as their "id" (one record's upload into a large account reads none of the
        // others), and searches the text of those that a light reading could not follow.
        QByteArray objects;
        std::vector<qsizetype> starts;
        QHash<QByteArray, QVarLengthArray<uint32_t, 1>> named;
        std::vector<uint32_t> unfollowed;
        // The records listed since the whole list, in place of what its objects hold of them. An
        // empty entry: nothing live.
        QHash<QString, Entries> live;
        // The running pass: whether the list was brought up to date, what the pass's own requests
        // did to a record, and the records a request of the pass failed on (the service may hold
        // them or not).
        bool current = false;
        QHash<QString, Entries> sent;
        QSet<QString> unknown;
    };
    QString account; // the service root and user the lists are of
    std::array<List, 3> lists;

    // Object k (from 0) of the whole list.
    static QByteArrayView objectAt(const List& l, size_t k) {
        const qsizetype begin = l.starts[k];
        const qsizetype end = k + 1 < l.starts.size() ? l.starts[k + 1] : l.objects.size();
        return QByteArrayView(l.objects).sliced(begin, end - begin - 1);
    }
    List& of(TNimboEntity entity) {
        return lists[entity == TNimboEntity::Journal ? 0 : entity == TNimboEntity::Measurement ? 1 : 2];
    }
    void endPass() {
        for (List& l : lists) {
            l.current = false;
            l.sent.clear();
            l.unknown.clear();
        }
    }
};

namespace {
// One object of a listing: the record's identifier, whether it is live, its tank and (journal
// entries) type.
struct TListedRecord {
    QString ID, tankID;
    int type = NimboJournalType::Any;
    bool live = false;
};

bool ReadListed(TNimboEntity entity, const QString& object, TListedRecord& out) {
    if (entity == TNimboEntity::Journal) {
        TNimboJournal j;
        if (!JSON2NimboJournal(j, object)) return false;
        out = {j.ID, j.TankID, j._type, !j.deleted};
        return true;
    }
    TNimboMeasurement m;
    const bool read = entity == TNimboEntity::Measurement ? JSON2NimboMeasurement(m, object) : JSON2NimboMeasurementNote(m, object);
    if (!read) return false;
    out = {m.ID, m.TankID, NimboJournalType::Any, !m.deleted};
    return true;
}

// The records of a listing's objects (after the header) by identifier: the live ones of each.
QHash<QString, TNimboMeasurementSync::AccountLists::Entries> ListedRecords(TNimboEntity entity, const QStringList& objects) {
    auto read = ReadListingObjects<TListedRecord>(objects, 1, [entity](TListedRecord& r, const QString& text) { return ReadListed(entity, text, r); });
    QHash<QString, TNimboMeasurementSync::AccountLists::Entries> out;
    out.reserve(static_cast<qsizetype>(read.size()));
    for (const auto& [ok, r] : read) {
        if (!ok) continue;
        auto& entries = out[r.ID];
        if (r.live) entries.push_back({r.tankID, r.type});
    }
    return out;
}
} // namespace

TNimboMeasurementSync::TNimboMeasurementSync(AppState& state, TNimboTransport& transport)
    : state_(state), transport_(transport), lists_(std::make_unique<AccountLists>()) {}

TNimboMeasurementSync::~TNimboMeasurementSync() = default;

void TNimboMeasurementSync::passSent(TNimboEntity entity, const QString& tankID, const QString& ID, int type, bool ok, bool live) {
    if (!passRunning_) return;
    AccountLists::List& l = lists_->of(entity);
    // A list not brought up to date yet in this pass will show what the service made of it.
    if (!l.current) return;
    if (!ok) {
        l.unknown.insert(ID);
        return;
    }
    l.unknown.remove(ID);
    // An update replaces the service's record of the identifier; a deletion ends it (an empty
    // entry: nothing live).
    AccountLists::Entries now;
    if (live) now.push_back(AccountLists::Live{tankID, type});
    l.sent[ID] = now;
}

bool TNimboMeasurementSync::bringUpToDate(TNimboEntity entity) {
    const TNimboCredentials login = Credentials(state_);
    const QString account = transport_.NimboServerRoot + QLatin1Char('\n') + login.user;
    if (lists_->account != account) {
        *lists_ = AccountLists();
        lists_->account = account;
    }
    AccountLists::List& l = lists_->of(entity);
    const bool whole = !l.read;
    const TDateTime since = whole ? WholeListSince() : l.listed - 1.0 / 86400.0;
    QStringList objects = SplitReply(transport_.AskChanges(entity, login, since));
    TDateTime listed = 0;
    // Only a list the service gave tells that a record is not there.
    if (!TNimboTransport::ListingHeaderOk(entity, objects, &listed)) return false;
    if (whole) {
        l = AccountLists::List();
        l.read = true;
        l.starts.reserve(static_cast<size_t>(std::max<qsizetype>(0, objects.size() - 1)));
        QVarLengthArray<QByteArray, 2> ids;
        for (qsizetype i = 1; i < objects.size(); ++i) {
            const auto k = static_cast<uint32_t>(l.starts.size());
            l.starts.push_back(l.objects.size());
            l.objects += objects[i].toUtf8();
            l.objects += '\n';
            ids.clear();
            if (ListedIdentifiers(AccountLists::objectAt(l, k), &ids))
                for (const QByteArray& id : ids) l.named[id].push_back(k);
            else
                l.unfollowed.push_back(k);
        }
    } else {
        const auto changed = ListedRecords(entity, objects);
        for (auto c = changed.cbegin(); c != changed.cend(); ++c) l.live[c.key()] = c.value();
    }
    l.listed = listed;
    l.current = true;
    return true;
}

TNimboHeld TNimboMeasurementSync::passHolds(TNimboEntity entity, const QString& tankID, const QString& ID, int type) {
    if (!lists_->of(entity).current && !bringUpToDate(entity)) return TNimboHeld::Unknown;
    AccountLists::List& l = lists_->of(entity);
    if (l.unknown.contains(ID)) return TNimboHeld::Unknown;
    const auto held = [&](const AccountLists::Entries& entries) {
        const bool yes = std::any_of(entries.cbegin(), entries.cend(), [&](const AccountLists::Live& e) {
            return e.tankID == tankID && (type == NimboJournalType::Any || e.type == type);
        });
        return yes ? TNimboHeld::Yes : TNimboHeld::No;
    };
    if (const auto sent = l.sent.constFind(ID); sent != l.sent.cend()) return held(*sent);
    if (const auto known = l.live.constFind(ID); known != l.live.cend()) return held(*known);
    if (ID.isEmpty()) return TNimboHeld::No;
    const QByteArray text = ID.toUtf8();
    const auto holds = [&](uint32_t k) {
        TListedRecord r;
        return ReadListed(entity, QString::fromUtf8(AccountLists::objectAt(l, k)), r) && r.ID == ID && r.live &&
               held({AccountLists::Live{r.tankID, r.type}}) == TNimboHeld::Yes;
    };
    if (const auto named = l.named.constFind(text); named != l.named.cend())
        if (std::any_of(named->cbegin(), named->cend(), holds)) return TNimboHeld::Yes;
    for (uint32_t k : l.unfollowed)
        if (AccountLists::objectAt(l, k).contains(text) && holds(k)) return TNimboHeld::Yes;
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

TNimboHeld TNimboMeasurementSync::Holds(TNimboEntity entity, const QString& tankID, const QString& ID, int type) {
    if (!ready()) return TNimboHeld::Unknown;
    if (passRunning_) return passHolds(entity, tankID, ID, type);
    // A question of its own: the list brought up to date for it alone.
    passRunning_ = true;
    const TNimboHeld held = passHolds(entity, tankID, ID, type);
    lists_->endPass();
    passRunning_ = false;
    return held;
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
    DeletedJournals.clear();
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
        if (JournalWork.deleted) DeletedJournals.insert(JournalWork.ID, JournalWork.lastChanged);
        else LocalJournals.push_back(NimboJournal2LocalJournal(JournalWork));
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
            state_.MeasurementsLoadedLocally -= merge.RemoveOlder(Work.ID, Work.lastChanged, false, &DeletedJournals);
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
            state_.MeasurementsLoadedLocally -= merge.RemoveOlder(Work.ID, Work.lastChanged, true, &DeletedJournals);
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
    passRunning_ = true;
    LastUploadCount = uploadPass(tankID);
    lists_->endPass();
    passRunning_ = false;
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

bool TNimboMeasurementSync::serviceHoldsContent(const TNimboMeasurement& w) {
    if (!transport_.UpdateRefusedAsOlder || transport_.RefusedCopyStamp <= NullDateTime) return false;
    const TNimboEntity entity = w.CommentOnly ? TNimboEntity::Note : TNimboEntity::Measurement;
    const TDateTime stamp = transport_.RefusedCopyStamp;
    // What changed since a second before the copy's stamp: a short list that holds the copy.
    const QStringList objects = SplitReply(transport_.AskChanges(entity, Credentials(state_), stamp - 1.0 / 86400.0));
    if (!TNimboTransport::ListingHeaderOk(entity, objects)) return false;
    const QByteArray content = NimboMeasurementContent(w, w.CommentOnly);
    for (qsizetype i = 1; i < objects.size(); ++i) {
        TNimboMeasurement listed;
        const bool read = w.CommentOnly ? JSON2NimboMeasurementNote(listed, objects[i]) : JSON2NimboMeasurement(listed, objects[i]);
        if (!read || listed.ID != w.ID) continue;
        if (listed.deleted || NimboMeasurementContent(listed, w.CommentOnly) != content) return false;
        transport_.NimboReplyDate = listed.lastChanged;
        transport_.NimboReplyDateValid = true;
        return true;
    }
    return false;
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
    // The record's own part taken, its stamp is the service's, also when a later part fails:
    // the next pass then sends it as the copy the service holds and completes what is missing.
    bool ownPartTaken = false;
    TDateTime ownStamp = 0;
    const auto ownPart = [&](bool ok) {
        if (!ok && serviceHoldsContent(Work)) {
            ok = true;
            transport_.NimboEntityError.clear();
        }
        if (ok && transport_.NimboReplyDateValid) {
            ownPartTaken = true;
            ownStamp = transport_.NimboReplyDate;
        }
        return step(ok);
    };
    const TNimboMeasurement w = Work;
    if (!w.CommentOnly) {
        ownPart(NimboUpdate_Measurement());
        const bool journal = Check4_Nimbo_Journal(w.TankID, w.journalID, NimboJournalType::Measurement);
        if (w.CommentOnlyImported || !journal)
            step(NimboUpdate_Journal(w.journalID, w.TankID, w.lastChanged, w.date, NimboJournalType::Measurement, QString(), QString(), w.ID));
        // A note of the record on the service goes, when it is (or may be) there. The service's list
        // tells, not the record's mark: the mark is set from the record's values at every load, and
        // an upload that failed half way leaves a note the mark does not know of.
        if (Holds(TNimboEntity::Note, w.TankID, w.ID) != TNimboHeld::No) step(Delete_Nimbo_Note(w.ID));
        if (result) rec.CommentOnlyImported = false;
    } else {
        ownPart(NimboUpdate_Note(w.note, w.ID, w.lastChanged, w.date, QString(), w.TankID, w.journalID));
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
    else if (ownPartTaken) rec.lastChanged = ownStamp;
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
