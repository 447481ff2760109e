#include "online/NimboPictureSync.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "core/AppState.h"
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

} // namespace

TNimboPictureSync::TNimboPictureSync(AppState& state, TNimboTransport& transport, TNimboMeasurementSync& journals)
    : state_(state), transport_(transport), journals_(journals) {}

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
    if (p.files && !UploadPictureAndThumbnail(t, login, state_.DataFolder, folderTank, p.ID, p.thumbID, t.NimboErrors)) result = false;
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

bool TNimboPictureSync::SaveDocuPic_2Nimbo(int Nr, bool UploadPic) {
    auto& list = state_.LocalDocuPics;
    if (!ready() || Nr < 1 || Nr > list.count()) return false;
    TDocuPicRec& pic = list[Nr];
    TDateTime reply = pic.lastChanged;
    const bool ok = upload({pic.ID, pic.thumbID, pic.journalID, pic.note, currentTankID(), QString(), pic.lastChanged, pic.date, UploadPic}, &reply);
    // Once the service took the record, its listing is no newer than this copy, also while a
    // file still waits: a merge before the next pass then keeps what waits here.
    pic.lastChanged = reply;
    return ok;
}

int TNimboPictureSync::uploadPass(const std::function<void(TPassStep&)>& walk) {
    if (!ready()) return 0;
    TNimboPassGuard guard;
    if (!guard.Entered()) return 0;
    transport_.NimboErrors.clear();
    QString gathered;
    int count = 0;
    TPassStep step = [&](bool uploaded) {
        if (uploaded) ++count;
        else AppendNimboError(gathered, transport_.NimboErrors);
        return uploaded;
    };
    walk(step);
    transport_.NimboErrors = gathered;
    return count;
}

int TNimboPictureSync::Sychronize_DocuPics_2Nimbo(const QString& tankID) {
    return uploadPass([&](TPassStep& uploaded) {
        auto& list = state_.LocalDocuPics;
        for (int i = 1; i <= list.count() && !tankID.isEmpty(); ++i) {
            TDocuPicRec& pic = list[i];
            // A picture deleted here goes on the service only as its deletions.
            if (pic.LocallyDeleted || (pic.HasChanged <= 0 && !pic.RequiresNimboUpload)) continue;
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
    return ok;
}

int TNimboPictureSync::Sychronize_AnimalsPics_2Nimbo(const QString&) {
    return uploadPass([&](TPassStep& uploaded) {
        auto& animals = state_.LocalAnimals;
        for (int i = 1; i <= animals.count(); ++i) {
            TAnimalRec& a = animals[i];
            // The pictures of an animal deleted here go on the service only as their deletions.
            if (a.LocallyDeletedAni) continue;
            for (int k = 1; k <= std::min(a.NrOfPics, MaxAnimalPics); ++k) {
                const size_t j = static_cast<size_t>(k);
                if (a.PicDeleted[j] || a.PicNeedsNimboUpdate[j] <= 0) continue;
                if (!uploaded(SaveAnimalsPics_Nimbo(i, k, a.PicFileToBeUploaded[j]))) continue;
                a.PicNeedsNimboUpdate[j] = 0;
                a.PicFileToBeUploaded[j] = false;
                a.LocDataHasChanged = true;
            }
        }
    });
}

// ---- Merges --------------------------------------------------------------------------------

int TNimboPictureSync::NimboPic2LocalDocuPic() {
    const TTAnkRec* tank = state_.currentTank();
    if (!tank) return NimboPictureMerge::NoTank;
    if (!Work.animalID.isEmpty()) return NimboPictureMerge::NotTaken;
    if (journals_.CheckJournalType(Work.journalID, NimboJournalType::Picture) == 0) return NimboPictureMerge::NotTaken;
    if (!usableNames()) return NimboPictureMerge::UnsafeName;
    auto& list = state_.LocalDocuPics;
    int index = 0;
    for (int i = 1; i <= list.count() && index == 0; ++i)
        if (list[i].ID == Work.ID) index = i;
    // Deleted here: the service copy goes with the deletion that waits for it.
    if (PendingDeletions.contains(Work.ID) || (index > 0 && list[index].LocallyDeleted)) return NimboPictureMerge::NotTaken;
    if (index > 0) {
        const int cmp = CompareStampSeconds(Work.lastChanged, list[index].lastChanged);
        if (cmp < 0) return NimboPictureMerge::NotTaken;
        if (cmp == 0) {
            list[index].HasChanged = 0;
            return NimboPictureMerge::NotTaken;
        }
    } else {
        if (list.full()) return NimboPictureMerge::Full;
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
    // The service copy is newer than any file here: fetched again, it replaces the one there once
    // it is complete.
    QString error;
    Download_NimboPicture(transport_, Credentials(state_), Work.ID, TankFolderPath(state_.DataFolder, tank->TankID), error, true);
    if (!error.isEmpty()) {
        AppendNimboError(transport_.NimboErrors, error);
        return NimboPictureMerge::NotFetched;
    }
    return index;
}

int TNimboPictureSync::AddAllMatching_Nimbo_DocuPics(const QString& tankID) {
    Refused = 0;
    const TTAnkRec* tank = state_.currentTank();
    if (!tank || !state_.Connection.LoggedIn) return 0;
    TNimboPassGuard guard;
    if (!guard.Entered()) return 0;
    const int TI = state_.CurrentTankIndex;
    TNimboStamps* stamps = StampsOf(state_, TI);
    if (!stamps) return 0;
    // The stamp stays: the animal pictures' merge that follows asks for the same changes and
    // moves it.
    const QStringList objects = SplitReply(transport_.AskChanges(TNimboEntity::Picture, Credentials(state_), stamps->Pictures));
    const QString photo = tank->pictureID;
    PendingDeletions = PendingPictureDeletions(TankFolderPath(state_.DataFolder, tankID));
    auto& list = state_.LocalDocuPics;
    int merged = 0;
    TNimboStatus& status = TNimboStatus::Instance();
    for (qsizetype n = 1; n < objects.size(); ++n) {
        transport_.PaintCircularProgress(true);
        status.PaintNimboStatus(QStringLiteral("Download Picture (T%1,%2)").arg(TI).arg(n), QStringLiteral("DL-Pic (T%1,%2)").arg(TI).arg(n));
        if (!JSON2NimboPicture(objects[n], Work) || Work.TankID != tankID) continue;
        if (Work.deleted) {
            if (!usableNames()) continue;
            for (int i = list.count(); i >= 1; --i) {
                if (list[i].ID != Work.ID || CompareStampSeconds(Work.lastChanged, list[i].lastChanged) <= 0) continue;
                // The full-size file goes with the record; a thumbnail file stays.
                const QString file = PicID2Filename(state_.DataFolder, tankID, Work.ID);
                if (QFileInfo(file).isFile()) QFile::remove(file);
                list.removeAt(i);
            }
            continue;
        }
        if (!photo.isEmpty() && Work.ID == photo) continue;
        if (NimboPic2LocalDocuPic() >= 0) ++merged;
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
        const int cmp = CompareStampSeconds(Work.lastChanged, a.PicFileLastChanged[j]);
        if (cmp < 0) return NimboPictureMerge::NotTaken;
        if (cmp == 0) {
            // The animal's file keeps the mark: a cleared one is written with the next save.
            if (a.PicNeedsNimboUpdate[j] > 0) a.LocDataHasChanged = true;
            a.PicNeedsNimboUpdate[j] = 0;
            return NimboPictureMerge::NotTaken;
        }
    } else {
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
    // A file that cannot be fetched leaves the picture without it; the merge goes on.
    QString error;
    Download_NimboPicture(transport_, Credentials(state_), Work.ID, TankFolderPath(state_.DataFolder, tank->TankID), error, true);
    return slot;
}

int TNimboPictureSync::AddAllMatching_Nimbo_AnimalPics(const QString& tankID) {
    Refused = 0;
    if (!state_.currentTank() || !state_.Connection.LoggedIn) return 0;
    TNimboPassGuard guard;
    if (!guard.Entered()) return 0;
    TNimboStamps* stamps = StampsOf(state_, state_.CurrentTankIndex);
    if (!stamps) return 0;
    const QStringList objects = SplitReply(transport_.AskChanges(TNimboEntity::Picture, Credentials(state_), stamps->Pictures));
    TDateTime header = 0;
    if (!TNimboTransport::ListingHeaderOk(TNimboEntity::Picture, objects, &header)) return 0;
    stamps->Pictures = header;
    PendingDeletions = PendingPictureDeletions(TankFolderPath(state_.DataFolder, tankID));
    auto& animals = state_.LocalAnimals;
    int merged = 0;
    for (qsizetype n = 1; n < objects.size(); ++n) {
        // A picture deleted on the service stays on its animal here.
        if (!JSON2NimboPicture(objects[n], Work) || Work.deleted || Work.TankID != tankID || Work.animalID.isEmpty()) continue;
        for (int i = 1; i <= animals.count(); ++i)
            if (animals[i].ID == Work.animalID && NimboPic2LocalAnimalPic(i) >= 0) ++merged;
    }
    return merged;
}
