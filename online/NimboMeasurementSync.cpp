#include "online/NimboMeasurementSync.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <array>

#include "core/AppState.h"
#include "core/SyncedRecord.h"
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
// types. A list is read whole the first time a question needs it in the account's session, as it
// arrives, keeping of each record only that; from then on each pass (and each question outside a
// pass) asks the service only for what changed since the last listing it read (a second of
// overlap, so that a change in the second of that listing is not passed by), which tells of every
// change the service made meanwhile, deletions included. A listing that could not be read leaves
// what is known as it was; the question is then unanswered.
struct TNimboMeasurementSync::AccountLists {
    struct Live {
        QString tankID;
        int type = NimboJournalType::Any;
    };
    using Entries = QVarLengthArray<Live, 1>;
    struct List {
        bool read = false;      // the whole list was read in this session
        TDateTime listed = 0;   // the service's date of the last listing read
        // The records listed, by identifier. An empty entry: nothing live.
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
    QSet<QString> tanks; // one copy of each tank's identifier for every record that names it

    List& of(TNimboEntity entity) {
        return lists[entity == TNimboEntity::Journal ? 0 : entity == TNimboEntity::Measurement ? 1 : 2];
    }
    const QString& tank(const QString& id) { return *tanks.insert(id); }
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

bool ReadListed(TNimboEntity entity, QByteArrayView object, TNimboMembers& members, TListedRecord& out) {
    if (entity == TNimboEntity::Journal) {
        TNimboJournal j;
        if (!JSON2NimboJournal(j, object, members)) return false;
        out = {j.ID, j.TankID, j._type, !j.deleted};
        return true;
    }
    TNimboMeasurement m;
    const bool read = entity == TNimboEntity::Measurement ? JSON2NimboMeasurement(m, object, members)
                                                          : JSON2NimboMeasurementNote(m, object, members);
    if (!read) return false;
    out = {m.ID, m.TankID, NimboJournalType::Any, !m.deleted};
    return true;
}
} // namespace

// The shared listings of a pass over the account: per entity and tank, a file of the objects a
// listing read for another tank brought, with the listing's since-stamp and header date.
struct TNimboMeasurementSync::SharedListings {
    struct Kept {
        QString file;
        TDateTime since = 0, date = 0;
    };
    QTemporaryDir dir;
    std::array<QHash<QString, Kept>, 3> kept; // journal entries, measurements, notes
    int files = 0;

    QHash<QString, Kept>& of(TNimboEntity entity) {
        return kept[entity == TNimboEntity::Journal ? 0 : entity == TNimboEntity::Measurement ? 1 : 2];
    }
    void drop(QHash<QString, Kept>& k, const QString& tankID) {
        if (const auto it = k.find(tankID); it != k.end()) {
            QFile::remove(it->file);
            k.erase(it);
        }
    }
};

namespace {
// The tank a listed object names in its "tankid" member, read without parsing; empty when the
// object spells it otherwise (another key's case, an escape): the object is then every tank's.
QByteArrayView ListedTankID(QByteArrayView object) {
    static const QByteArrayView key("\"tankid\":\"");
    const qsizetype at = object.indexOf(key);
    if (at < 0) return {};
    const qsizetype from = at + key.size();
    const qsizetype end = object.indexOf('"', from);
    if (end < 0) return {};
    const QByteArrayView id = object.sliced(from, end - from);
    return id.contains('\\') || id.isEmpty() ? QByteArrayView() : id;
}

TDateTime StampOf(const TNimboStamps& s, TNimboEntity entity) {
    return entity == TNimboEntity::Journal ? s.Journals : entity == TNimboEntity::Measurement ? s.Measurements : s.Notes;
}
} // namespace

void TNimboMeasurementSync::ShareListings(bool on) {
    shared_.reset();
    if (on) {
        shared_ = std::make_unique<SharedListings>();
        if (!shared_->dir.isValid()) shared_.reset();
    }
}

TNimboTransport::TListingRead TNimboMeasurementSync::readListing(TNimboEntity entity, int TI, TDateTime since,
                                                                 const std::function<void(QByteArrayView, qsizetype)>& record) {
    const TNimboCredentials login = Credentials(state_);
    const QString tankID = TI >= 0 && TI < MaxTanks ? state_.TankList[static_cast<size_t>(TI)].TankID : QString();
    if (!shared_ || tankID.isEmpty()) return transport_.ReadChanges(entity, login, since, record);
    auto& kept = shared_->of(entity);
    if (const auto it = kept.constFind(tankID); it != kept.cend()) {
        const SharedListings::Kept k = *it;
        kept.erase(it);
        QFile f(k.file);
        // A listing since an earlier moment holds everything changed since this stamp.
        if (k.since <= since && f.open(QIODevice::ReadOnly)) {
            TNimboTransport::TListingRead out;
            out.read = true;
            out.date = k.date;
            TNimboListingSplitter splitter([&](QByteArrayView object) {
                record(object, ++out.records);
                return true;
            });
            bool whole = true;
            while (whole && !f.atEnd()) {
                const QByteArray piece = f.read(1024 * 1024);
                whole = !piece.isEmpty() && splitter.Feed(piece);
            }
            whole = whole && splitter.Finish();
            f.close();
            QFile::remove(k.file);
            if (whole) return out;
        }
        QFile::remove(k.file);
    }
    // From the service: the objects of every other tank whose stamp this listing covers go into
    // files of their own.
    struct Writer {
        std::shared_ptr<QFile> file;
        bool ok = true;
    };
    QHash<QByteArray, Writer> writers;
    for (int k = 0; k < state_.TankCount && k < MaxTanks; ++k) {
        const QString other = state_.TankList[static_cast<size_t>(k)].TankID;
        if (k == TI || other.isEmpty() || other == tankID || StampOf(state_.NimboStamps[static_cast<size_t>(k)], entity) < since) continue;
        shared_->drop(kept, other);
        Writer w;
        w.file = std::make_shared<QFile>(shared_->dir.filePath(QString::number(++shared_->files)));
        if (!w.file->open(QIODevice::WriteOnly)) continue;
        writers.insert(other.toUtf8(), std::move(w));
    }
    const QByteArray own = tankID.toUtf8();
    const auto keep = [](Writer& w, QByteArrayView object) {
        w.ok = w.ok && w.file->write(object.data(), object.size()) == object.size() && w.file->write("\n", 1) == 1;
    };
    const auto listed = transport_.ReadChanges(entity, login, since, [&](QByteArrayView object, qsizetype n) {
        const QByteArrayView tank = ListedTankID(object);
        if (tank.isEmpty()) {
            record(object, n);
            for (Writer& w : writers) keep(w, object);
        } else if (tank == QByteArrayView(own)) {
            record(object, n);
        } else if (const auto w = writers.find(tank.toByteArray()); w != writers.end()) {
            keep(*w, object);
        }
    });
    for (auto w = writers.begin(); w != writers.end(); ++w) {
        const QString file = w->file->fileName();
        const bool ok = w->ok && w->file->flush();
        w->file->close();
        if (listed.read && ok) kept.insert(QString::fromUtf8(w.key()), {file, since, listed.date});
        else QFile::remove(file);
    }
    return listed;
}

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
    // What the listing tells goes into a list of its own, which takes the known one's place only
    // when the listing was read whole: only a list the service gave tells that a record is not there.
    QHash<QString, AccountLists::Entries> changed;
    TListingReadAhead<TListedRecord> records(
        [entity](QByteArrayView object, TListedRecord& r, TNimboMembers& members) { return ReadListed(entity, object, members, r); },
        [&](TListedRecord& r) {
            auto& entries = changed[r.ID];
            if (r.live) entries.push_back({lists_->tank(r.tankID), r.type});
        });
    const auto listed = transport_.ReadChanges(entity, login, since, [&](QByteArrayView object, qsizetype) { records.Add(object); });
    records.Finish();
    if (!listed.read) return false;
    if (whole) {
        l = AccountLists::List();
        l.read = true;
        l.live = std::move(changed);
    } else {
        for (auto c = changed.cbegin(); c != changed.cend(); ++c) l.live[c.key()] = c.value();
    }
    l.listed = listed.date;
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
    bool full = false;
    TListingReadAhead<TNimboJournal> entries(
        [](QByteArrayView object, TNimboJournal& j, TNimboMembers& members) { return JSON2NimboJournal(j, object, members); },
        [&](TNimboJournal& j) {
            full = full || static_cast<int>(LocalJournals.size()) >= MaxLocalJournals;
            if (full) return;
            JournalWork = std::move(j);
            if (JournalWork.deleted) DeletedJournals.insert(JournalWork.ID, JournalWork.lastChanged);
            else LocalJournals.push_back(NimboJournal2LocalJournal(JournalWork));
        });
    const auto listed = readListing(TNimboEntity::Journal, state_.CurrentTankIndex, stamps->Journals,
                                               [&](QByteArrayView object, qsizetype) {
                                                   if (!full) entries.Add(object);
                                               });
    entries.Finish();
    if (!listed.read) {
        // What a listing cut short brought is not what the service holds.
        LocalJournals.clear();
        DeletedJournals.clear();
        return 0;
    }
    stamps->Journals = listed.date;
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
    int merged = 0;
    bool full = false;
    TNimboStatus& status = TNimboStatus::Instance();
    TNimboMeasurementMerge merge(state_);
    const QHash<QString, TDateTime> waiting = waitingRecords();
    const QByteArray tank = tankID.toUtf8();
    // The tank's records are read on a few threads as they arrive, and merged here in the
    // listing's order.
    TListingReadAhead<TNimboMeasurement> records(
        [&tankID](QByteArrayView object, TNimboMeasurement& w, TNimboMembers& members) {
            return JSON2NimboMeasurement(w, object, members) && w.TankID == tankID;
        },
        [&](TNimboMeasurement& w) {
            Work = std::move(w);
            if (Work.deleted) {
                state_.MeasurementsLoadedLocally -= merge.RemoveOlder(Work.ID, Work.lastChanged, false, &DeletedJournals);
                return;
            }
            const int r = merge.Merge(Work);
            if (r < 0) {
                ++state_.MeasurementsNotMerged;
                full = full || r == NimboMerge::ListFull;
                return;
            }
            ++merged;
        });
    transport_.PaintCircularProgress(true);
    const auto listed =
        readListing(TNimboEntity::Measurement, TI, stamps->Measurements, [&](QByteArrayView object, qsizetype n) {
            status.ShowNimboStatus(QStringLiteral("Download Measurement (T%1,%2)").arg(TI).arg(n), QStringLiteral("DL-Meas (T%1,%2)").arg(TI).arg(n));
            if (ListedObjectMayName(object, tank)) records.Add(object);
        });
    records.Finish();
    // Told once the transfer is over: a message box has a loop of its own.
    if (full && Notify) Notify(UiText(kRowMeasurementListFull));
    // The stamp moves only past a listing read whole; what part of one brought stays merged (the
    // next load lists it again).
    if (listed.read) stamps->Measurements = listed.date;
    finishMerge(merge);
    keepWhatIsMissing(waiting, tankID);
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
    int merged = 0;
    bool full = false;
    TNimboStatus& status = TNimboStatus::Instance();
    TNimboMeasurementMerge merge(state_);
    const QHash<QString, TDateTime> waiting = waitingRecords();
    TNimboMembers members;
    const QByteArray tank = tankID.toUtf8();
    transport_.PaintCircularProgress(true);
    const auto listed = readListing(TNimboEntity::Note, TI, stamps->Notes, [&](QByteArrayView object, qsizetype n) {
        status.ShowNimboStatus(QStringLiteral("Download Note (T%1,%2)").arg(TI).arg(n), QStringLiteral("DL-Note (T%1,%2)").arg(TI).arg(n));
        if (!ListedObjectMayName(object, tank) || !JSON2NimboMeasurementNote(Work, object, members) || Work.TankID != tankID) return;
        if (Work.deleted) {
            state_.MeasurementsLoadedLocally -= merge.RemoveOlder(Work.ID, Work.lastChanged, true, &DeletedJournals);
            return;
        }
        const int r = merge.Merge(Work);
        full = full || r == NimboMerge::ListFull;
        if (r < 0) return;
        ++merged;
    });
    if (full && Notify) Notify(UiText(kRowMeasurementListFull));
    if (listed.read) stamps->Notes = listed.date;
    finishMerge(merge);
    keepWhatIsMissing(waiting, tankID);
    followDeletedJournals();
    transport_.PaintCircularProgress(false);
    status.PaintNimboStatus(QString(), QString());
    return merged;
}

QHash<QString, TDateTime> TNimboMeasurementSync::waitingRecords() const {
    QHash<QString, TDateTime> out;
    for (const TMeasurementRec& r : state_.LocalMeasurements)
        if (r.NeedsUpload && !r.LocallyDeleted && !r.ID.isEmpty()) out.insert(r.ID, r.lastChanged);
    return out;
}

void TNimboMeasurementSync::keepWhatIsMissing(const QHash<QString, TDateTime>& waiting, const QString& tankID) {
    if (waiting.isEmpty() || !ready()) return;
    // One look at each list for all the records.
    const bool ownPass = !passRunning_;
    passRunning_ = true;
    for (TMeasurementRec& r : state_.LocalMeasurements) {
        if (r.NeedsUpload || r.LocallyDeleted) continue;
        const auto before = waiting.constFind(r.ID);
        // Not waiting before, or taken from a newer service copy: nothing of it is this
        // installation's to complete.
        if (before == waiting.cend() || *before != r.lastChanged) continue;
        const bool note = IsCommentOnly(r);
        const bool complete =
            (r.journalID.isEmpty() ||
             Holds(TNimboEntity::Journal, tankID, r.journalID, note ? NimboJournalType::Note : NimboJournalType::Measurement) == TNimboHeld::Yes) &&
            Holds(note ? TNimboEntity::Measurement : TNimboEntity::Note, tankID, r.ID) == TNimboHeld::No;
        if (!complete) r.NeedsUpload = r.ChangedLocally = true;
    }
    if (ownPass) {
        lists_->endPass();
        passRunning_ = false;
    }
}

void TNimboMeasurementSync::followDeletedJournals() {
    if (DeletedJournals.isEmpty()) return;
    for (TMeasurementRec& r : state_.LocalMeasurements) {
        if (r.LocallyDeleted || r.journalID.isEmpty()) continue;
        const auto j = DeletedJournals.constFind(r.journalID);
        if (j == DeletedJournals.constEnd() || !TombstoneRemoves(r.lastChanged, *j, r.NeedsUpload)) continue;
        r.lastChanged = *j;
        r.LocallyDeleted = r.NeedsUpload = r.ChangedLocally = true;
    }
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
    TNimboTransport::TListingRead read;
    const QStringList objects = transport_.ReadChangedObjects(entity, Credentials(state_), stamp - 1.0 / 86400.0, &read);
    if (!read.read) return false;
    const QByteArray content = NimboMeasurementContent(w, w.CommentOnly);
    for (qsizetype i = 0; i < objects.size(); ++i) {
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
    // The stamp the service gave goes into the file also when a part failed (the record is then
    // still waiting): a load from the file must not meet its own upload as a newer copy.
    if (ownPartTaken || (result && dates.valid)) rec.ChangedLocally = true;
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
