#pragma once
// What the load and save orders of a tank's files ask of the sync service, and the notices they
// give the user. The online subsystem implements it; the defaults do nothing (not logged in), so
// the orders run locally until it exists.
#include <QString>
#include <functional>

struct AppState;
struct TMeasurementRec;

// The records a deletion on the service names.
enum class TNimboRecordKind { PictureFile, Thumbnail, Journal, Animal };

class TankSyncServices {
public:
    virtual ~TankSyncServices() = default;

    // A login to the sync service succeeded.
    virtual bool NimboLoggedIn() { return false; }
    // Refreshes the connection state (a silent check of the internet connection and the service).
    virtual void CheckConnectionStatus() {}

    // Merges of what changed on the service since the tank's stamps into the current lists.
    // AddAllMatching_Nimbo_Measurements adds 1 to MeasurementsNotMerged for each service record
    // it does not take and lowers MeasurementsLoadedLocally for each local record it removes.
    virtual int AddAllMatching_Nimbo_Measurements(AppState&, const QString& /*tankID*/, int /*tankIndex*/) { return 0; }
    virtual void AddAllMatching_Nimbo_Notes(AppState&, const QString& /*tankID*/) {}
    // Returns how many pictures were added or replaced.
    virtual int AddAllMatching_Nimbo_DocuPics(AppState&, const QString& /*tankID*/) { return 0; }
    virtual void AddAllMatching_Nimbo_Animals(AppState&, const QString& /*tankID*/) {}
    virtual void AddAllMatching_Nimbo_AnimalPics(AppState&, const QString& /*tankID*/) {}

    // Uploads of the records that wait for it; each returns how many were uploaded. An uploaded
    // measurement has NeedsUpload cleared and, when the reply carries a date, that date as its
    // lastChanged and ChangedLocally set.
    virtual int Sychronize_Measurements_2Nimbo(AppState&, const QString& /*tankID*/) { return 0; }
    virtual int Sychronize_DocuPics_2Nimbo(AppState&, const QString& /*tankID*/) { return 0; }
    virtual int Sychronize_Animals_2Nimbo(AppState&, const QString& /*tankID*/) { return 0; }
    virtual int Sychronize_AnimalsPics_2Nimbo(AppState&, const QString& /*tankID*/) { return 0; }

    // The tank records on the service. SaveTankData_Nimbo sends slot TI (SaveData), uploads its
    // picture (SavePics) or deletes the picture's service copies (DeletePics); on success it clears
    // HasChanged, PicFileToBeUploaded, or PicDeleted with the picture's identifiers (once both
    // copies are deleted). False when not logged in.
    virtual bool SaveTankData_Nimbo(AppState&, int /*TI*/, bool /*SaveData*/, bool /*SavePics*/, bool /*DeletePics*/) { return false; }
    virtual bool Delete_Nimbo_tank(AppState&, const QString& /*tankID*/, bool /*DeleteAllData*/) { return false; }
    virtual int GetNrOfNimboTanks(AppState&) { return 0; }
    // Fetches the tank's journal entries changed since its journal stamp.
    virtual int LoadAllJournalsFromNimbo(AppState&, const QString& /*tankID*/) { return 0; }

    // The installation keeps its data with an account on the sync service (which may be out of
    // reach now): what is deleted here waits for the service's confirmation.
    virtual bool NimboAccountKnown() { return false; }
    // The account's basic data have been fetched after the login.
    virtual bool BasicDataAvailable() { return false; }
    // The service's part of deleting a measurement (its journal entry, the measurement and the
    // note on the service); run only while logged in with the basic data. It may clear the
    // record's NeedsUpload and set its lastChanged to the service's reply date; the local mark
    // follows whatever it gives.
    virtual void DeleteMeasurementOnNimbo(AppState&, const QString& /*tankID*/, TMeasurementRec&) {}
    // The deletions on the service of a picture's file (ID + ".jpg") or thumbnail (ID +
    // "_thumb.jpg"), of a journal entry and of an animal. True only when the service confirmed
    // the deletion; false when not logged in or not there yet.
    virtual bool Delete_Nimbo_picture(AppState&, const QString& /*ID*/, bool /*IsThumbnail*/) { return false; }
    virtual bool Delete_Nimbo_Journal(AppState&, const QString& /*ID*/) { return false; }
    virtual bool Delete_Nimbo_Animal(AppState&, const QString& /*ID*/) { return false; }
    // Asked after one of those deletions was not confirmed: whether it is still to be sent. False
    // when the service refused it and its whole list no longer holds that record live (a picture
    // file or thumbnail: no live picture record names it), and when the identifier is one the
    // deletion refuses without a request (it could never be sent); true otherwise (not logged in,
    // no answer, the record still there).
    virtual bool NimboDeletionDue(AppState&, TNimboRecordKind, const QString& /*ID*/) { return true; }
    // Whether the last listing of the current tank's pictures did not come whole (so that the
    // deletions waiting here that a later edit elsewhere overtook may not have left the pending
    // list yet).
    virtual bool NimboPictureListingFailed(AppState&) { return false; }

    // Uploads the changed tanks while logged in (with AddNimboTanks then merges the account's tank
    // list into the local one), then writes the settings file (SaveIniFile).
    virtual void SaveIniAndSychronize_tanks_2Nimbo(bool /*AddNimboTanks*/) {
        if (SaveIniFile) SaveIniFile();
    }
    // Writes the settings file; the program points it at its one save.
    std::function<void()> SaveIniFile;

    // A notice for the user: it goes to NoticeSink, which the program points at its one notice
    // path (the information box); a subclass gives its notices here too and never shows its own.
    void Notify(const QString& text) const {
        if (NoticeSink) NoticeSink(text);
    }
    std::function<void(const QString&)> NoticeSink;
    // A file that could not be written: an error for the user. It goes to FailureSink, which the
    // program points at its notice path as an error box; without one, to NoticeSink.
    void NotifyFailure(const QString& text) const {
        if (FailureSink) FailureSink(text);
        else Notify(text);
    }
    std::function<void(const QString&)> FailureSink;
};
