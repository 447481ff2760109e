#pragma once
// The user's account on the sync service and the connection state that gates every data request:
// the check of the internet connection, the maker's server and the service, the login, the
// registration, the password reset, the storage-mode switch and the log-out. It owns the
// service transport and is the program's TankSyncServices; the tank, measurement and picture
// synchronisation fill the hooks it leaves virtual.
//
// Model code: messages go out through Message, the connection display through connectionChanged.
// The password of the account is read from the secret store only when a login needs it; it is
// kept in the login record for the requests of this run and never logged.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

#include "online/NetworkState.h"
#include "online/NimboAnimalSync.h"
#include "online/NimboMeasurementSync.h"
#include "online/NimboPictureSync.h"
#include "online/NimboTanks.h"
#include "online/NimboTransport.h"
#include "storage/TankSyncServices.h"

struct AppState;
struct TSettingsModel;

// What a synchronisation left waiting for the service: tanks whose edit did not go up, tank
// deletions not yet made there, measurements and notes (edits or deletions) of every tank, and
// animals, animal pictures and documentation pictures whose edit did not go up.
struct TNimboWaiting {
    bool synchronised = false; // false: not logged in
    int tanks = 0, tankDeletions = 0, records = 0, livestock = 0;
    // The service's lists that did not arrive or could not be read, and why (each reason once):
    // what they hold was not taken in.
    int listsNotRead = 0;
    QStringList listFailures;
    bool nothingLeft() const {
        return synchronised && tanks == 0 && tankDeletions == 0 && records == 0 && livestock == 0 && listsNotRead == 0;
    }
};

// Result codes of the account operations.
namespace NimboLogin {
enum : int { LoggedIn = 1, AlreadyLoggedIn = 0, NoInternet = -1, RequestFailed = -2, Refused = -3, NoResponse = -4 };
}

class TNimboAccount : public QObject, public TankSyncServices {
    Q_OBJECT
public:
    TNimboAccount(AppState& state, TSettingsModel& settings, std::unique_ptr<INetworkState> network = nullptr);

    TNimboTransport Transport;
    // The measurements, notes and journal entries of the current tank on the service.
    TNimboMeasurementSync Measurements;
    // The documentation pictures and animal pictures of the current tank on the service.
    TNimboPictureSync Pictures;
    // The animals of the current tank on the service.
    TNimboAnimalSync Animals;
    // Repaints the measurement grid, the chart and the documentation page after a merge.
    std::function<void()> PaintJournalPages;

    // A message for the user (warning: a warning box, else an information box).
    std::function<void(const QString& text, bool warning)> Message;
    // The tank chooser shows the slots anew with tank `selected` (switchTank: the tank switch runs
    // for it), and the tank switch of the chooser's tank (ChangeTanks).
    std::function<void(int selected, bool switchTank)> TankListChanged;
    std::function<void()> ChangeTanks;

    // ---- The connection ----
    // The six steps: the internet connection (the system's state, else the TCP probe), with
    // DLcheck the server check file, with NimboCheck the silent login (storage mode Nimbo) or the
    // probe login (local), with SyncTanksIntoNimbo after a fresh login the upload of the changed
    // tanks; then the display is repainted.
    void CheckConnectionStatus(bool DLcheck, bool NimboCheck, bool SyncTanksIntoNimbo);
    // Tells the pages that show the connection state to paint it (PaintConnectionStatus).
    void PaintConnectionStatus() { Q_EMIT connectionChanged(); }

    // ---- The account ----
    // 1 logged in, 0 already logged in by an explicit login of this run (no request), -1 no
    // internet, -2 the request failed, -3 refused, -4 no response text. The Basic credentials
    // are the login's own.
    int Login2Nimbo(const QString& aUsername, const QString& aPassword, const QString& aLocale, const QString& anActiveVersion,
                    bool IsSilentMode);
    // 1 registered, 0 the request failed or the service gave neither "OK" nor an error text,
    // -1 the user name was refused, -2 the password was refused.
    int Register4Nimbo(const QString& aUsername, const QString& aPassword, const QString& aLocale, const QString& anActiveVersion,
                       bool IsSilentMode);
    // 0 registered, 1 the account existed and the login succeeded, -1 no internet, -2 no e-mail
    // address, -3 no password, -4 the registration failed, -5 user name refused, -6 password refused.
    int RegisterNewCloudAcount(const QString& NimboID, const QString& Password, bool IsSilent);
    // Asks the service to mail reset instructions: 0 requested, -1 the identifier is no e-mail
    // address (no request), -2 the service reported an error or the request failed (ResetMessage
    // holds its text).
    int ResetNimboPW(const QString& NimboUsername);
    QString ResetMessage;
    // The user name the service confirmed at the last registration.
    QString RegisteredUserName;

    // The explicit login of the settings tab and the wizard (after the checks of the caller):
    // the login with the account of the settings model; on success NimboLoginDone, the settings
    // file written, the tank list merged. The login's result.
    int ExplicitLogin();
    // The storage switch to local: pending uploads first, then logged out, the since-stamps of
    // every tank and the tank stamp reset so that the next login fetches everything again.
    void SwitchStorageToLocal();
    // The storage switch to the service: a silent login with the account of the settings model
    // when the identifier has at least 7 characters and a password is given. The login's result,
    // or kNoLoginTried.
    static constexpr int kNoLoginTried = -1000;
    int SwitchStorageToNimbo();
    // Log-out: not logged in, storage local, the explicit login and the login record forgotten,
    // so that no later connection check logs in again.
    void LogOut();

    // The account of the settings model: the identifier, and the password (asked of the secret
    // store the first time a login needs it).
    QString AccountUser() const;
    QString AccountPassword() const;
    // The locale code of the current language and the version text sent with login and registration.
    static QString LocaleCode();
    QString VersionText() const;

    // The mail to the operator asking to delete the account of NimboID.
    static QUrl AccountDeletionUrl(const QString& NimboID);
    // The texts of the two network checks.
    QString NetworkCheck1Text();
    static QString NetworkCheck2Text();

    // ---- TankSyncServices ----
    bool NimboLoggedIn() override;
    void CheckConnectionStatus() override { CheckConnectionStatus(true, true, false); }
    bool BasicDataAvailable() override;
    // Storage with the service and an account in the settings.
    bool NimboAccountKnown() override;
    // The animal record on the service, with the login's credentials (online/NimboAnimals.h).
    bool Delete_Nimbo_Animal(AppState&, const QString& ID) override;
    // The animals of the current tank (online/NimboAnimalSync.h): the merge, the upload pass with
    // the pending deletions, and whether a deletion not confirmed is still due.
    void AddAllMatching_Nimbo_Animals(AppState&, const QString& tankID) override;
    int Sychronize_Animals_2Nimbo(AppState&, const QString& tankID) override;
    bool NimboDeletionDue(AppState&, TNimboRecordKind kind, const QString& ID) override;
    bool NimboPictureListingFailed(AppState&) override;
    // The measurements of the current tank (online/NimboMeasurementSync.h).
    int AddAllMatching_Nimbo_Measurements(AppState&, const QString& tankID, int tankIndex) override;
    void AddAllMatching_Nimbo_Notes(AppState&, const QString& tankID) override;
    int Sychronize_Measurements_2Nimbo(AppState&, const QString& tankID) override;
    int LoadAllJournalsFromNimbo(AppState&, const QString& tankID) override;
    void DeleteMeasurementOnNimbo(AppState&, const QString& tankID, TMeasurementRec& rec) override;
    bool Delete_Nimbo_Journal(AppState&, const QString& ID) override;
    // The pictures of the current tank (online/NimboPictureSync.h).
    int AddAllMatching_Nimbo_DocuPics(AppState&, const QString& tankID) override;
    void AddAllMatching_Nimbo_AnimalPics(AppState&, const QString& tankID) override;
    int Sychronize_DocuPics_2Nimbo(AppState&, const QString& tankID) override;
    int Sychronize_AnimalsPics_2Nimbo(AppState&, const QString& tankID) override;
    // Every since-stamp of every tank slot and the tank stamp back to 2000-01-01 12:00:00.000,
    // so that the next loads fetch everything changed since.
    void ResetNimbo_LastUpdates();
    // The tank records on the service (online/NimboTanks.h).
    bool SaveTankData_Nimbo(AppState&, int TI, bool SaveData, bool SavePics, bool DeletePics) override;
    bool Delete_Nimbo_tank(AppState&, const QString& tankID, bool DeleteAllData) override;
    int GetNrOfNimboTanks(AppState&) override;
    bool Delete_Nimbo_picture(AppState&, const QString& ID, bool IsThumbnail) override;

    // The full synchronisation ("Synchronize data"): not done when not logged in; otherwise one
    // pass over the account (also when this installation holds no tank yet): the changed tanks uploaded, the tank list
    // merged (not silent), then for every tank its journal entries, measurements and notes, its
    // documentation pictures, animals and animal pictures merged and what waits uploaded, its
    // files written once (a tank the service never held sends every measurement and note), and
    // the tank switch run. Says what is still waiting.
    TNimboWaiting SynchronizeNimbo();
    // What waits for the service now (the tanks' files read for it); the animals and pictures as
    // the last full synchronisation left them.
    TNimboWaiting Waiting();
    // The service's part of the start after the settings were read, once logged in: the tank list
    // merged (silent), with the deletions waiting for it; the index of the tank of the last run
    // (LastTankID), -1 when it is gone or not logged in.
    int StartupTankMerge();
    // What the tank operations need: the state, the transport, the credentials and the hooks.
    TTankSync TankSync();

    // ---- What the tank and measurement synchronisation fill ----
    // Uploads the changed tanks (AddNimboTanks: then merges the account's tanks into the list).
    virtual void Sychronize_tanks_2Nimbo(bool AddNimboTanks);
    // Merges the account's tank list into the local one; true when the service's list was read.
    virtual bool AddAllNimboTanks2LocalTanks(bool Silent);
    // Loads and merges every service record of the current tank: once the main window is ready,
    // after an explicit login, while not merged yet: the journal entries, the measurements and
    // notes (with the upload that follows), the documentation pictures, the animals.
    virtual void LoadAndMergeAllNimboData();
    // Uploads the changed tanks (and merges the account's with true), then writes the settings.
    void SaveIniAndSychronize_tanks_2Nimbo(bool AddNimboTanks) override;

    INetworkState& Network() { return *network_; }
    void SetNetwork(std::unique_ptr<INetworkState> network) {
        if (network) network_ = std::move(network);
    }

Q_SIGNALS:
    // The connection state changed: the status pictures and the account controls are painted anew.
    void connectionChanged();
    // The service gave the account's identifier anew (registration): the settings tab shows it.
    void accountUserChanged();

private:
    // The journal entries, measurements and notes of tank TI merged and uploaded, its file written;
    // allRecords: every record not deleted goes up. Then the same for its documentation pictures,
    // animals and animal pictures. Leaves tank TI's lists in memory.
    void synchroniseTankRecords(int TI, bool allRecords);
    // The animals, animal pictures and documentation pictures of the lists in memory whose edit
    // waits for its upload.
    static int livestockWaiting(const AppState& S);
    void message(const QString& text, bool warning) const;
    // Posts body to root + path with Basic credentials; the reply, or its failure's text.
    bool post(const QString& path, const QString& user, const QString& password, const QByteArray& body, QByteArray* reply,
              QString* failure) const;
    QByteArray accountBody(const QString& user, const QString& password, const QString& locale, const QString& version) const;
    AppState& state_;
    TSettingsModel& settings_;
    std::unique_ptr<INetworkState> network_;
    int livestockWaiting_ = 0; // summed over the tanks by the last full synchronisation
    // While a full synchronisation runs, the maker's server is checked once, by its first
    // connection check.
    bool serverCheckOnce_ = false, serverChecked_ = false;
};

// A text as one path segment: percent-encoded UTF-8, "@" and the unreserved characters kept.
QString NimboPathSegment(const QString& text);
