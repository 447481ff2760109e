#pragma once
// The current tank's documentation pictures and animal pictures kept in step with the sync
// service: the upload passes of the pictures that wait for it (files, thumbnail, record and the
// type-3 journal entry that ties a picture to its date) and the merges of the pictures changed
// since the tank's picture stamp, with the picture files fetched into the tank's folder. Every
// request needs the login; the passes the account's basic data too. Each pass and merge takes
// the pass guard of the transport. The errors a pass gathers stay in NimboErrors; none is shown.
//
// A picture deleted here is never sent again as a live one: its deletions on the service wait in
// the tank's list of pending service deletions (journal/Livestock.h), which is worked off apart
// from these passes.
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "online/NimboPictures.h"

struct AppState;
class TNimboTransport;
class TNimboMeasurementSync;
class TThumbnailsAhead;

// The results of the two merges of one service picture besides the index or slot taken.
namespace NimboPictureMerge {
enum : int {
    NoTank = -1,       // no tank is chosen
    NotFetched = -2,   // the record was taken, its file could not be fetched
    NotTaken = -3,     // the service copy is not newer, belongs elsewhere, or lacks its journal entry
    Full = -4,         // the list (10,000 pictures) or the animal (50 pictures) is full
    UnsafeName = -5,   // an identifier cannot name a file in the tank's folder: refused
};
}

class TNimboPictureSync {
public:
    // The journal entries of the last journal load and the journal request are those of the
    // measurement synchronisation.
    TNimboPictureSync(AppState& state, TNimboTransport& transport, TNimboMeasurementSync& journals);
    ~TNimboPictureSync();

    // The work record: a listing object read into it is consumed at once.
    TNimboPicture Work;
    // The service pictures the last merge refused because an identifier could not name a file.
    int Refused = 0;
    // The pictures whose deletion on the service waits (read at the start of each merge): a
    // service copy of one of them is not taken back.
    QStringList PendingDeletions;
    // The last listing of pictures was one of the tank's and did not come whole.
    bool ListingFailed(const QString& tankID) const { return !listedRead_ && listedTank_ == tankID; }

    // ---- Documentation pictures ----
    // Uploads every picture with HasChanged above 0 or RequiresNimboUpload (its files then too),
    // clearing both on success; the number uploaded.
    int Sychronize_DocuPics_2Nimbo(const QString& tankID);
    // Picture Nr of the list: with UploadPic its file and thumbnail, then its record and its
    // journal entry; every step is tried after a failure. Without UploadPic the service's file is
    // fetched afterwards (fileAlong). NimboErrors holds this upload's errors.
    bool SaveDocuPic_2Nimbo(int Nr, bool UploadPic);
    // The pictures of the tank changed since its picture stamp (the stamp stays): a deleted one
    // removes the older local copies with their full-size files; the others, unless they belong
    // to an animal or are the tank photo, go through NimboPic2LocalDocuPic. A picture whose
    // journal entry the last journal load did not bring is taken once the journal entries changed
    // since it are listed again. A listing that did not come, a file that could not be fetched or
    // a journal listing that did not come hold the stamp for the animal pictures' merge. The
    // number merged.
    int AddAllMatching_Nimbo_DocuPics(const QString& tankID);
    // Work into the documentation pictures: the index, or a result of NimboPictureMerge. A newer
    // copy is taken only with its file (NotFetched: nothing changed here, and the tank's picture
    // stamp is held so that the next merge lists it again).
    int NimboPic2LocalDocuPic();

    // ---- Animal pictures ----
    // Uploads every picture j of every animal with PicNeedsNimboUpdate[j] above 0 (with
    // PicFileToBeUploaded[j] its files too), clearing both on success; the number uploaded.
    int Sychronize_AnimalsPics_2Nimbo(const QString& tankID);
    bool SaveAnimalsPics_Nimbo(int animal, int picture, bool UploadPic);
    // The pictures changed since the picture stamp, which takes the listing's date when its
    // header is "picture" and nothing of this merge or of the documentation pictures' merges
    // before it was held back: each live picture of the tank goes to the local animals it
    // names; a deleted one leaves them, unless it changed here since. Then each animal's pictures
    // are put in the order of their dates (SortAnimalPicturesByDate). The number merged.
    int AddAllMatching_Nimbo_AnimalPics(const QString& tankID);
    // Work into the pictures of local animal `animal`: the slot, or a result of NimboPictureMerge;
    // as for documentation pictures, a newer copy is taken only with its file.
    int NimboPic2LocalAnimalPic(int animal);

private:
    struct TUpload {
        QString ID, thumbID, journalID, note, tankID, animalID;
        TDateTime lastChanged = 0, date = 0;
        bool files = false;
    };
    // One picture's upload; replyDate gets the date the service gave its record, when it took it.
    bool upload(const TUpload& p, TDateTime* replyDate);
    // A pass with the guard: walk runs each upload through the step, which counts it or gathers
    // its errors and gives back whether it went; NimboErrors then holds what was gathered.
    using TPassStep = std::function<bool(bool uploaded)>;
    // sendsFiles: the identifiers of the pictures whose files the pass sends, in its order; their
    // thumbnails are made ahead while it runs.
    int uploadPass(const QStringList& sendsFiles, const std::function<void(TPassStep&)>& walk);
    std::unique_ptr<TThumbnailsAhead> thumbnails_;
    bool ready() const;
    // After an upload of the record alone (filesSent false): the service's file of picture ID
    // fetched into this one's place. When it cannot be had, sendFiles is set (this file goes up
    // with the next pass) and the upload counts as not done.
    bool fileAlong(const QString& ID, bool filesSent, bool* sendFiles);
    // The file of Work fetched into the tank's folder; when it cannot be, the error is gathered
    // and the tank's picture stamp held.
    bool fetch(const QString& tankID);
    // Work's journal entry came with the last journal load or with the later look.
    bool journalKnown(const QString& journalID) const;
    // The pictures of the tank changed since a date, as the listing brought them (listedRead_:
    // whether it was read whole; header: its date). The deletions waiting here that a picture
    // listed live has overtaken leave the tank's pending list.
    std::vector<TNimboPicture> listedPictures(const QString& tankID, TDateTime since, TDateTime* header);
    bool listedRead_ = false;
    QString listedTank_;
    void dropOvertakenDeletions(const QString& tankID, const std::vector<TNimboPicture>& listed);
    // The picture journal entries changed since a second before since, for the pictures whose
    // entries the last journal load did not bring; false when the listing did not come.
    bool loadLaterJournals(TDateTime since);
    // Work, deleted on the service, removed from the local animal it names where it did not
    // change here since; the number removed.
    int removeDeletedAnimalPicture(const QString& tankID);
    // The tanks whose picture stamp the next animal pictures' merge leaves where it is: a merge
    // here could not take all it was given. A mark stays until that merge has listed, however
    // many documentation merges come before it.
    QSet<QString> heldStamps_;
    QSet<QString> laterJournals_;
    // The identifiers of Work name files in the current tank's folder; else the record is
    // refused and reported.
    bool usableNames();
    QString currentTankID() const;
    AppState& state_;
    TNimboTransport& transport_;
    TNimboMeasurementSync& journals_;
};
