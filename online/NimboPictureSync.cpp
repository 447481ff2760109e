#include "online/NimboPictureSync.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "core/AppState.h"
#include "core/Pictures.h"
#include "core/ThumbnailsAhead.h"
#include "core/SyncedRecord.h"
#include "journal/Livestock.h"
#include "online/NimboJournals.h"
#include "online/NimboJson.h"
#include "online/NimboMeasurementSync.h"
#include "online/NimboMeasurements.h"
#include "online/NimboTransport.h"
#include "storage/TankFolder.h"

namespace {

TNimboCredentials Credentials(const AppState& s) { return {s.Connection.Login.UserName, s.Connection.Login.Password}; }

TNimboStamps* StampsOf(AppState& s, int TI) { return TI >= 0 && TI < MaxTanks ? &s.NimboStamps[static_cast<size_t>(TI)] : nullptr; }

// The pictures whose deletion on the service waits in the tank's pending list.
QStringList PendingPictureDeletions(const QString& tankFolder) {
    QStringList ids;
    if (tankFolder.isEmpty()) return ids;
    for (const TNimboDeletion& d : LoadPendingNimboDeletions(tankFolder))
        if (d.kind == TNimboDeletion::Picture) ids << d.id;
    return ids;
}

// What an upload pass sends. A documentation picture deleted here goes on the service only as
// its deletions; so do the pictures of an animal deleted here, and while an animal waits, its
// pictures wait too (a picture names its animal).
bool DocuPicGoesUp(const TDocuPicRec& pic) { return !pic.LocallyDeleted && (pic.HasChanged > 0 || pic.RequiresNimboUpload); }
bool AnimalPicsMayGoUp(const TAnimalRec& a) { return !a.LocallyDeletedAni && a.NeedsNimboUpdate <= 0; }
bool AnimalPicGoesUp(const TAnimalRec& a, size_t j) { return !a.PicDeleted[j] && a.PicNeedsNimboUpdate[j] > 0; }

} // namespace

TNimboPictureSync::TNimboPictureSync(AppState& state, TNimboTransport& transport, TNimboMeasurementSync& journals)
    : state_(state), transport_(transport), journals_(journals) {}

TNimboPictureSync::~TNimboPictureSync() = default;

bool TNimboPictureSync::ready() const { return state_.Connection.LoggedIn && state_.Connection.BasicDataAvailable; }

QString TNimboPictureSync::currentTankID() const {
    const int TI = state_.CurrentTankIndex;
    return TI >= 0 && TI < MaxTanks ? state_.TankList[static_cast<size_t>(TI)].TankID : QString();
}

bool TNimboPictureSync::usableNames() {
    const QString tank = currentTankID();
    const auto usable = [&](const QString& id, bool thumbnail) { return !PicID2Filename(state_.DataFolder, tank, id, thumbnail).isEmpty(); };
    QString bad;
    if (!usable(Work.ID, false)) bad = Work.ID;
    else if (!Work.thumbID.isEmpty() && !usable(Work.thumbID, true)) bad = Work.thumbID;
    else return true;
    ++Refused;
    AppendNimboError(transport_.NimboErrors, UnsafeNameMessage(UnsafeName::PictureID, bad));
    return false;
}

// ---- Uploads -------------------------------------------------------------------------------

bool TNimboPictureSync::upload(const TUpload& p, TDateTime* replyDate) {
    TNimboTransport& t = transport_;
    t.NimboErrors.clear();
    const TNimboCredentials login = Credentials(state_);
    // The files lie in the current tank's folder.
    const QString folderTank = currentTankID();
    bool result = true;
    if (p.files && !UploadPictureAndThumbnail(t, login, state_.DataFolder, folderTank, p.ID, p.thumbID, t.NimboErrors, nullptr, thumbnails_.get()))
        result = false;
    if (NimboUpdate_Picture(t, login, p.ID, p.tankID, p.lastChanged, p.date, QString(), p.note, p.thumbID, p.animalID, p.journalID)) {
        if (t.NimboReplyDateValid) *replyDate = t.NimboReplyDate;
    } else {
        AppendNimboError(t.NimboErrors, t.NimboEntityError);
        result = false;
    }
    if (!journals_.NimboUpdate_Journal(p.journalID, p.tankID, p.lastChanged, p.date, NimboJournalType::Picture, p.ID, QString(), QString())) {
        AppendNimboError(t.NimboErrors, t.NimboEntityError);
        result = false;
    }
    return result;
}

bool TNimboPictureSync::fileAlong(const QString& ID, bool filesSent, bool* sendFiles) {
    if (filesSent) return true;
    // The record went up without its file, which may have changed elsewhere since this copy was
    // taken (a rotation): the record, now the newest, brings the service's file along. When that
    // file cannot be had, this one goes up with the record at the next pass.
    QString error;
    Download_NimboPicture(transport_, Credentials(state_), ID, TankFolderPath(state_.DataFolder, currentTankID()), error, true);
    if (error.isEmpty()) return true;
    AppendNimboError(transport_.NimboErrors, error);
    *sendFiles = true;
    return false;
}

bool TNimboPictureSync::SaveDocuPic_2Nimbo(int Nr, bool UploadPic) {
    auto& list = state_.LocalDocuPics;
    if (!ready() || Nr < 1 || Nr > list.count()) return false;
    TDocuPicRec& pic = list[Nr];
    TDateTime reply = pic.lastChanged;
    const bool ok = upload({pic.ID, pic.thumbID, pic.journalID, pic.note, currentTankID(), QString(), pic.lastChanged, pic.date, UploadPic}, &reply);
    // Once the service took the record, its listing is no newer than this copy, also while a
    // file still waits: a merge before the next pass then keeps what waits here.
    pic.lastChanged = reply;
    return ok && fileAlong(pic.ID, UploadPic, &pic.RequiresNimboUpload);
}

int TNimboPictureSync::uploadPass(const QStringList& sendsFiles, const std::function<void(TPassStep&)>& walk) {
    if (!ready()) return 0;
    TNimboPassGuard guard;
    if (!guard.Entered()) return 0;
    QStringList photos;
    for (const QString& id : sendsFiles)
        if (const QString file = PicID2Filename(state_.DataFolder, currentTankID(), id); !file.isEmpty()) photos << file;
    if (photos.size() > 1) thumbnails_ = std::make_unique<TThumbnailsAhead>(photos, kThumbnailMaxSize, kThumbnailQuality);

    // A pass with nothing to send leaves the errors of what ran before it (a merge's) as they are.
    const QString before = transport_.NimboErrors;
    QString gathered;
    int count = 0;
    bool tried = false;
    TPassStep step = [&](bool uploaded) {
        tried = true;
        if (uploaded) ++count;
        else AppendNimboError(gathered, transport_.NimboErrors);
        return uploaded;
    };
    walk(step);
    thumbnails_.reset();
    transport_.NimboErrors = tried ? gathered : before;
    return count;
}

int TNimboPictureSync::Sychronize_DocuPics_2Nimbo(const QString& tankID) {
    QStringList files;
    for (const TDocuPicRec& pic : state_.LocalDocuPics)
        if (DocuPicGoesUp(pic) && pic.RequiresNimboUpload) files << pic.ID;
    return uploadPass(files, [&](TPassStep& uploaded) {
        auto& list = state_.LocalDocuPics;
        for (int i = 1; i <= list.count() && !tankID.isEmpty(); ++i) {
            TDocuPicRec& pic = list[i];
            if (!DocuPicGoesUp(pic)) continue;
            if (!uploaded(SaveDocuPic_2Nimbo(i, pic.RequiresNimboUpload))) continue;
            pic.HasChanged = 0;
            pic.RequiresNimboUpload = false;
        }
    });
}

bool TNimboPictureSync::SaveAnimalsPics_Nimbo(int animal, int picture, bool UploadPic) {
    auto& animals = state_.LocalAnimals;
    if (!ready() || animal < 1 || animal > animals.count()) return false;
    TAnimalRec& a = animals[animal];
    if (picture < 1 || picture > std::min(a.NrOfPics, MaxAnimalPics)) return false;
    const size_t j = static_cast<size_t>(picture);
    TDateTime reply = a.PicFileLastChanged[j];
    const bool ok = upload({a.PicID[j], a.PicThumbID[j], a.PicJournalID[j], a.PicNote[j], a.TankID, a.ID, a.PicFileLastChanged[j],
                            a.PicFileDate[j], UploadPic},
                           &reply);
    a.PicFileLastChanged[j] = reply;
    if (!ok) return false;
    bool sendFiles = a.PicFileToBeUploaded[j];
    const bool along = fileAlong(a.PicID[j], UploadPic, &sendFiles);
    a.PicFileToBeUploaded[j] = sendFiles;
    return along;
}

int TNimboPictureSync::Sychronize_AnimalsPics_2Nimbo(const QString&) {
    QStringList files;
    for (const TAnimalRec& a : state_.LocalAnimals) {
        if (!AnimalPicsMayGoUp(a)) continue;
        for (int k = 1; k <= std::min(a.NrOfPics, MaxAnimalPics); ++k) {
            const size_t j = static_cast<size_t>(k);
            if (AnimalPicGoesUp(a, j) && a.PicFileToBeUploaded[j]) files << a.PicID[j];
        }
    }
    return uploadPass(files, [&](TPassStep& uploaded) {
        auto& animals = state_.LocalAnimals;
        for (int i = 1; i <= animals.count(); ++i) {
            TAnimalRec& a = animals[i];
            if (!AnimalPicsMayGoUp(a)) continue;
            for (int k = 1; k <= std::min(a.NrOfPics, MaxAnimalPics); ++k) {
                const size_t j = static_cast<size_t>(k);
                if (!AnimalPicGoesUp(a, j)) continue;
                if (!uploaded(SaveAnimalsPics_Nimbo(i, k, a.PicFileToBeUploaded[j]))) continue;
                a.PicNeedsNimboUpdate[j] = 0;
                a.PicFileToBeUploaded[j] = false;
                a.LocDataHasChanged = true;
            }
        }
    });
}

// ---- Merges --------------------------------------------------------------------------------

bool TNimboPictureSync::journalKnown(const QString& journalID) const {
    return journals_.CheckJournalType(journalID, NimboJournalType::Picture) > 0 || laterJournals_.contains(journalID);
}

bool TNimboPictureSync::fetch(const QString& tankID) {
    QString error;
    Download_NimboPicture(transport_, Credentials(state_), Work.ID, TankFolderPath(state_.DataFolder, tankID), error, true);
    if (error.isEmpty()) return true;
    // Not taken: the picture stays listed until it arrives whole.
    AppendNimboError(transport_.NimboErrors, error);
    heldStamps_.insert(tankID);
    return false;
}

int TNimboPictureSync::NimboPic2LocalDocuPic() {
    const TTAnkRec* tank = state_.currentTank();
    if (!tank) return NimboPictureMerge::NoTank;
    if (!Work.animalID.isEmpty()) return NimboPictureMerge::NotTaken;
    if (!journalKnown(Work.journalID)) return NimboPictureMerge::NotTaken;
    if (!usableNames()) return NimboPictureMerge::UnsafeName;
    auto& list = state_.LocalDocuPics;
    int index = 0;
    for (int i = 1; i <= list.count() && index == 0; ++i)
        if (list[i].ID == Work.ID) index = i;
    // Deleted here: the service copy goes with the deletion that waits for it.
    if (PendingDeletions.contains(Work.ID) || (index > 0 && list[index].LocallyDeleted)) return NimboPictureMerge::NotTaken;
    if (index > 0) {
        TDocuPicRec& here = list[index];
        switch (MeetServiceCopy(MeetServiceCopy(here.lastChanged, Work.lastChanged, NimboPictureContent(here.note, here.journalID, here.thumbID, here.date),
                                                NimboPictureContent(Work.note, Work.journalID, Work.thumbID, Work.date)),
                                here.HasChanged > 0 || here.RequiresNimboUpload)) {
        case TSyncMeet::KeepLocal:
            // Newer here, or the same second won here: it goes (again) up.
            if (CompareStampSeconds(Work.lastChanged, here.lastChanged) == 0) here.HasChanged = 1;
            return NimboPictureMerge::NotTaken;
        case TSyncMeet::Confirmed:
            // The service holds this content. A copy that waited to go up may have been taken with
            // its answer lost, before its file went along: the service's file is brought along,
            // and when the service has none, this copy goes up again with its file.
            if (list[index].HasChanged > 0 && !list[index].RequiresNimboUpload && !fileAlong(Work.ID, false, &list[index].RequiresNimboUpload))
                return NimboPictureMerge::NotTaken;
            list[index].HasChanged = 0;
            return NimboPictureMerge::NotTaken;
        case TSyncMeet::TakeService: break;
        }
    } else if (list.full()) {
        return NimboPictureMerge::Full;
    }
    // The newer record comes with its file: fetched first, it replaces the one here once it is
    // complete; without it the record is not taken.
    if (!fetch(tank->TankID)) return NimboPictureMerge::NotFetched;
    if (index == 0) {
        list.append(TDocuPicRec{});
        index = list.count();
    }
    TDocuPicRec& p = list[index];
    p.note = Work.note;
    p.ID = Work.ID;
    p.journalID = Work.journalID;
    p.UserID = Work.UserID;
    p.thumbID = Work.thumbID;
    p.LocallyDeleted = Work.deleted;
    p.RequiresNimboUpload = false;
    p.HasChanged = 0;
    p.likeCount = Work.like_count;
    p.date = Work.date;
    p.lastChanged = Work.lastChanged;
    p.created = Work.created;
    return index;
}

std::vector<TNimboPicture> TNimboPictureSync::listedPictures(const QString& tankID, TDateTime since, TDateTime* header) {
    std::vector<TNimboPicture> out;
    TNimboMembers members;
    const QByteArray tank = tankID.toUtf8();
    const auto listed = transport_.ReadChanges(TNimboEntity::Picture, Credentials(state_), since, [&](QByteArrayView object, qsizetype) {
        TNimboPicture p;
        if (ListedObjectMayName(object, tank) && JSON2NimboPicture(object, p, members) && p.TankID == tankID) out.push_back(std::move(p));
    });
    listedRead_ = listed.read;
    listedTank_ = tankID;
    if (header) *header = listed.date;
    if (!listed.read) out.clear();
    dropOvertakenDeletions(tankID, out);
    return out;
}

void TNimboPictureSync::dropOvertakenDeletions(const QString& tankID, const std::vector<TNimboPicture>& listed) {
    std::vector<TListedPicture> live;
    for (const TNimboPicture& p : listed)
        if (!p.deleted) live.push_back({p.ID, p.thumbID, p.journalID, p.lastChanged});
    if (QString error; !DropOvertakenPictureDeletions(TankFolderPath(state_.DataFolder, tankID), live, &error))
        AppendNimboError(transport_.NimboErrors, error);
}

bool TNimboPictureSync::loadLaterJournals(TDateTime since) {
    // Listed again from a second before the picture: its journal entry goes up after it.
    TNimboJournal j;
    TNimboMembers members;
    QSet<QString> later;
    const auto listed = transport_.ReadChanges(TNimboEntity::Journal, Credentials(state_), since - 1.0 / 86400.0, [&](QByteArrayView object, qsizetype) {
        if (JSON2NimboJournal(j, object, members) && !j.deleted && j._type == NimboJournalType::Picture) later.insert(j.ID);
    });
    if (!listed.read) return false;
    laterJournals_.unite(later);
    return true;
}

int TNimboPictureSync::AddAllMatching_Nimbo_DocuPics(const QString& tankID) {
    Refused = 0;
    laterJournals_.clear();
    const TTAnkRec* tank = state_.currentTank();
    if (!tank || !state_.Connection.LoggedIn) return 0;
    TNimboPassGuard guard;
    if (!guard.Entered()) return 0;
    const int TI = state_.CurrentTankIndex;
    TNimboStamps* stamps = StampsOf(state_, TI);
    if (!stamps) return 0;
    // The stamp stays: the animal pictures' merge that follows asks for the same changes and
    // moves it.
    // The tank's pictures, taken in while the listing arrives and merged once it is read whole
    // (a merge fetches files).
    const std::vector<TNimboPicture> listed = listedPictures(tankID, stamps->Pictures, nullptr);
    // What this merge could not take holds the stamp for the animal pictures' merge (see
    // heldStamps_): a listing that did not come, a file or a journal entry that could not be had.
    if (!listedRead_) {
        heldStamps_.insert(tankID);
        return 0;
    }
    const QString photo = tank->pictureID;
    PendingDeletions = PendingPictureDeletions(TankFolderPath(state_.DataFolder, tankID));
    auto& list = state_.LocalDocuPics;
    int merged = 0;
    // Pictures whose journal entry the last journal load did not bring: it may have been
    // uploaded after that load, or listed by an earlier one.
    std::vector<TNimboPicture> waiting;
    TNimboStatus& status = TNimboStatus::Instance();
    qsizetype n = 0;
    for (const TNimboPicture& p : listed) {
        ++n;
        transport_.PaintCircularProgress(true);
        status.PaintNimboStatus(QStringLiteral("Download Picture (T%1,%2)").arg(TI).arg(n), QStringLiteral("DL-Pic (T%1,%2)").arg(TI).arg(n));
        Work = p;
        if (Work.deleted) {
            if (!usableNames()) continue;
            for (int i = list.count(); i >= 1; --i) {
                if (list[i].ID != Work.ID || !TombstoneRemoves(list[i].lastChanged, Work.lastChanged, list[i].HasChanged > 0 || list[i].RequiresNimboUpload)) continue;
                // The full-size file goes with the record; a thumbnail file stays.
                const QString file = PicID2Filename(state_.DataFolder, tankID, Work.ID);
                if (QFileInfo(file).isFile()) QFile::remove(file);
                list.removeAt(i);
            }
            continue;
        }
        if (!photo.isEmpty() && Work.ID == photo) continue;
        if (Work.animalID.isEmpty() && !journalKnown(Work.journalID)) {
            waiting.push_back(Work);
            continue;
        }
        if (NimboPic2LocalDocuPic() >= 0) ++merged;
    }
    if (!waiting.empty()) {
        TDateTime since = waiting.front().lastChanged;
        for (const TNimboPicture& p : waiting) since = std::min(since, p.lastChanged);
        if (!loadLaterJournals(since)) heldStamps_.insert(tankID);
        for (const TNimboPicture& p : waiting) {
            Work = p;
            if (NimboPic2LocalDocuPic() >= 0) ++merged;
        }
    }
    transport_.PaintCircularProgress(false);
    status.PaintNimboStatus(QString(), QString());
    return merged;
}

namespace {
// The keeper adds an animal's pictures one after the other, and the listing gives them in the
// order they last changed. The service keeps no place of a picture, but when it first received it
// ("created": a pass sends an animal's pictures in the order of their places) and its date (when
// it was taken, at first the moment of its import). A picture new here takes its place before the
// first of the animal's pictures that the service received later, or in the same second with a
// later date; else after the last.
int keepersSlot(const TAnimalRec& a, TDateTime created, TDateTime date) {
    for (int k = 1; k <= a.NrOfPics; ++k) {
        const size_t i = static_cast<size_t>(k);
        const int byCreated = CompareStampSeconds(created, a.PicFileCreated[i]);
        if (byCreated < 0 || (byCreated == 0 && CompareStampSeconds(date, a.PicFileDate[i]) < 0)) return k;
    }
    return a.NrOfPics + 1;
}
} // namespace

int TNimboPictureSync::NimboPic2LocalAnimalPic(int animal) {
    const TTAnkRec* tank = state_.currentTank();
    if (!tank) return NimboPictureMerge::NoTank;
    auto& animals = state_.LocalAnimals;
    if (animal < 1 || animal > animals.count()) return NimboPictureMerge::NotTaken;
    TAnimalRec& a = animals[animal];
    // A full animal takes no further picture, and no newer copy of one it holds either.
    if (a.NrOfPics >= MaxAnimalPics) return NimboPictureMerge::Full;
    if (!usableNames()) return NimboPictureMerge::UnsafeName;
    if (PendingDeletions.contains(Work.ID)) return NimboPictureMerge::NotTaken;
    int slot = 0;
    for (int k = 1; k <= a.NrOfPics && slot == 0; ++k)
        if (a.PicID[static_cast<size_t>(k)] == Work.ID) slot = k;
    if (slot > 0) {
        const size_t j = static_cast<size_t>(slot);
        switch (MeetServiceCopy(MeetServiceCopy(a.PicFileLastChanged[j], Work.lastChanged,
                                                NimboPictureContent(a.PicNote[j], a.PicJournalID[j], a.PicThumbID[j], a.PicFileDate[j]),
                                                NimboPictureContent(Work.note, Work.journalID, Work.thumbID, Work.date)),
                                a.PicNeedsNimboUpdate[j] > 0 || a.PicFileToBeUploaded[j])) {
        case TSyncMeet::KeepLocal:
            // Newer here, or the same second won here: it goes (again) up.
            if (CompareStampSeconds(Work.lastChanged, a.PicFileLastChanged[j]) == 0 && a.PicNeedsNimboUpdate[j] == 0) {
                a.PicNeedsNimboUpdate[j] = 1;
                a.LocDataHasChanged = true;
            }
            return NimboPictureMerge::NotTaken;
        case TSyncMeet::Confirmed:
            // The service holds this content; a record taken with its answer lost before its
            // files went along still waits for them, and goes up again with them.
            if (a.PicFileToBeUploaded[j]) {
                if (a.PicNeedsNimboUpdate[j] == 0) a.LocDataHasChanged = true;
                a.PicNeedsNimboUpdate[j] = 1;
                return NimboPictureMerge::NotTaken;
            }
            // The animal's file keeps the mark: a cleared one is written with the next save.
            if (a.PicNeedsNimboUpdate[j] > 0) a.LocDataHasChanged = true;
            a.PicNeedsNimboUpdate[j] = 0;
            return NimboPictureMerge::NotTaken;
        case TSyncMeet::TakeService: break;
        }
    }
    // The newer record comes with its file: fetched first, it replaces the one here once it is
    // complete; without it the record is not taken.
    if (!fetch(tank->TankID)) return NimboPictureMerge::NotFetched;
    if (slot == 0) {
        slot = keepersSlot(a, Work.created, Work.date);
        OpenAnimalPictureSlot(a, slot);
    }
    const size_t j = static_cast<size_t>(slot);
    a.PicID[j] = Work.ID;
    a.PicNote[j] = Work.note;
    a.PicJournalID[j] = Work.journalID;
    a.PicUserID[j] = Work.UserID;
    a.PicThumbID[j] = Work.thumbID;
    a.PicLikeCount[j] = Work.like_count;
    a.PicNeedsNimboUpdate[j] = 0;
    a.PicDeleted[j] = Work.deleted;
    a.PicFileToBeUploaded[j] = false;
    a.PicFileLastChanged[j] = Work.lastChanged;
    a.PicFileCreated[j] = Work.created;
    a.PicFileDate[j] = Work.date;
    // The animal's file holds its pictures: it is written with the next save.
    a.LocDataHasChanged = true;
    return slot;
}

int TNimboPictureSync::removeDeletedAnimalPicture(const QString& tankID) {
    int removed = 0;
    auto& animals = state_.LocalAnimals;
    for (int i = 1; i <= animals.count(); ++i) {
        TAnimalRec& a = animals[i];
        if (a.ID != Work.animalID) continue;
        for (int k = a.NrOfPics; k >= 1; --k) {
            const size_t j = static_cast<size_t>(k);
            if (a.PicID[j] != Work.ID || !TombstoneRemoves(a.PicFileLastChanged[j], Work.lastChanged, a.PicNeedsNimboUpdate[j] > 0 || a.PicFileToBeUploaded[j])) continue;
            const QString file = PicID2Filename(state_.DataFolder, tankID, Work.ID);
            if (QFileInfo(file).isFile()) QFile::remove(file);
            RemoveAnimalPicture(a, k);
            a.LocDataHasChanged = true;
            ++removed;
        }
    }
    return removed;
}

int TNimboPictureSync::AddAllMatching_Nimbo_AnimalPics(const QString& tankID) {
    Refused = 0;
    if (!state_.currentTank() || !state_.Connection.LoggedIn) return 0;
    TNimboPassGuard guard;
    if (!guard.Entered()) return 0;
    TNimboStamps* stamps = StampsOf(state_, state_.CurrentTankIndex);
    if (!stamps) return 0;
    TDateTime header = 0;
    const std::vector<TNimboPicture> listed = listedPictures(tankID, stamps->Pictures, &header);
    if (!listedRead_) return 0;
    PendingDeletions = PendingPictureDeletions(TankFolderPath(state_.DataFolder, tankID));
    auto& animals = state_.LocalAnimals;
    int merged = 0;
    for (const TNimboPicture& p : listed) {
        if (p.animalID.isEmpty()) continue;
        Work = p;
        // A picture deleted elsewhere leaves its animal here too, unless it changed here since.
        if (Work.deleted) {
            if (usableNames()) merged += removeDeletedAnimalPicture(tankID);
            continue;
        }
        bool animalHere = false;
        for (int i = 1; i <= animals.count(); ++i) {
            if (animals[i].ID != Work.animalID) continue;
            animalHere = true;
            if (NimboPic2LocalAnimalPic(i) >= 0) ++merged;
        }
        // Its animal may have gone up after the animals were last listed here: the picture is
        // listed again once they are listed past it.
        if (!animalHere && !PendingDeletions.contains(Work.ID) && CompareStampSeconds(Work.lastChanged, stamps->Animals) >= 0)
            heldStamps_.insert(tankID);
    }
    // The same order on every installation, whichever way the pictures came.
    for (TAnimalRec& a : animals)
        if (SortAnimalPicturesByDate(a)) a.LocDataHasChanged = true;
    // A picture that could not be fetched, here or in the documentation pictures' merge before,
    // keeps the stamp where it was: the next merge lists it again.
    if (!heldStamps_.remove(tankID)) stamps->Pictures = header;
    return merged;
}
