#pragma once
// One installation of the program at the model level, against the loopback fake: its own data
// folder with the settings file, the tank files and the lists of waiting tanks, restarted by a new
// object over the same folder. It does what the program's pages do with the model: the start
// (settings read, silent login with the upload of the changed tanks, the tank-list merge, the tank
// of the last run made current), the tank switch, the per-tank edit, the new-tank form, the
// deletion of a tank, the entry form's new and edited measurements, a note, the deletion of a
// record, the animal page (an animal added, edited and deleted; its pictures added, rotated,
// given a note and deleted), the documentation pictures (the same), going offline and online,
// "Synchronize data" and closing the program.
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "FakeNetwork.h"
#include "Installation.h"
#include "NimboFake.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Identifiers.h"
#include "core/ServiceClock.h"
#include "core/SyncedRecord.h"
#include "core/TankList.h"
#include "i18n/TextTable.h"
#include "journal/Livestock.h"
#include "journal/Measurements.h"
#include "online/NimboAccount.h"
#include "online/NimboTanks.h"
#include "online/TanksToDeleteNimbo.h"
#include "storage/AnimalFiles.h"
#include "storage/DocuPicFile.h"
#include "storage/MeasurementFile.h"
#include "storage/SecretStore.h"
#include "storage/SettingsFile.h"
#include "storage/SettingsModel.h"
#include "storage/TankFolder.h"
#include "support/ProcessState.h"
#include "tables/BuiltInTables.h"

// What stays of an installation between its runs: its folder and its secret store.
struct InstallationDisk {
    QTemporaryDir dir;
    MemorySecretStore secrets;
    QString folder() const { return dir.path(); }
    QString dataFolder() const { return dir.filePath(QStringLiteral("data")); }
};

class ProgramInstallation {
public:
    ProgramInstallation(NimboFake& fake, InstallationDisk& disk, bool online) : fake_(fake), disk_(disk) { start(online); }
    ~ProgramInstallation() = default;

    AppState state;
    TSettingsModel settings;
    std::unique_ptr<TSettingsFile> file;
    std::unique_ptr<TNimboAccount> account;
    FakeNetwork* network = nullptr;
    QStringList notices;

    bool online() const { return state.Connection.LoggedIn; }
    int current() const { return state.CurrentTankIndex; }
    const TTAnkRec& tank(int i) const { return state.TankList[static_cast<size_t>(i)]; }
    TTAnkRec& tank(int i) { return state.TankList[static_cast<size_t>(i)]; }
    QString folderOf(const QString& tankID) const { return TankFolderPath(state.DataFolder, tankID); }

    // ---- The start and the end of a run ----
    void start(bool online) {
        file = std::make_unique<TSettingsFile>(settings, state, disk_.secrets);
        file->Folders.DefaultDataFolder = disk_.folder();
        file->Folders.StartFolder = disk_.folder() + QStringLiteral("/start");
        file->Folders.SettingsFolder = disk_.folder();
        state.Folders.DefaultDataFolder = disk_.folder();
        state.Folders.SettingsFolder = disk_.folder();
        const bool read = file->LoadIniFile();
        state.SettingsFileLoaded = read;
        state.IsFirstStart = false;
        state.DataFolder = disk_.dataFolder();
        QDir().mkpath(state.DataFolder);
        if (read) {
            // What the pages take from the settings model.
            state.TankCount = std::min<int>(static_cast<int>(settings.TankChooser.size()), MaxTanks);
            for (int t = 0; t < MaxTanks; ++t)
                state.NimboStamps[t] = {settings.NimboStamps[0][t], settings.NimboStamps[1][t], settings.NimboStamps[2][t],
                                        settings.NimboStamps[3][t], settings.NimboStamps[4][t]};
            state.LastTankID = settings.LastTankID;
            state.SelectedTankAtStart = settings.SelectedTankAtStart;
        } else {
            state.TankCount = 0;
            settings.ENimboUsername = QStringLiteral("reef@example.org");
            settings.ENimboPassword.value = QStringLiteral("s3cret");
            settings.ENimboPassword.known = true;
            settings.ENimboPassword.dirty = true;
            settings.RGSaveDataIn = 1;
        }
        state.Connection.UseNimboStorage = true;
        auto net = std::make_unique<FakeNetwork>();
        network = net.get();
        network->reach = online ? TSystemReach::Connected : TSystemReach::NotConnected;
        account = std::make_unique<TNimboAccount>(state, settings, std::move(net));
        account->Transport.NimboServerRoot = fake_.ServiceRoot();
        account->NoticeSink = [this](const QString& t) { notices << t; };
        account->Message = [this](const QString& t, bool) { notices << t; };
        account->SaveIniFile = [this] { save(); };
        account->TankListChanged = [this](int selected, bool switchTank) {
            // The chooser follows the merge; the switch loads the tank's lists.
            if (switchTank && state.MainGuiReady && selected >= 0 && selected < state.TankCount) switchTo(selected, false);
        };
        // The service stage of the start.
        if (online) {
            account->CheckConnectionStatus(false, true, true);
            const int i = account->StartupTankMerge();
            if (i >= 0) state.SelectedTankAtStart = i;
        }
        // The paint stage: the tank of the last run becomes current with its lists.
        state.MainGuiReady = true;
        state.CurrentTankIndex = state.SelectedTankIndex = state.LastTankIndex = -1;
        const int first = BoundedTankIndex(state.SelectedTankAtStart, state.TankCount);
        if (state.TankCount > 0) switchTo(first >= 0 ? first : 0, false);
    }

    // The settings file as the program writes it (what the pages hand to the settings model).
    void save() {
        settings.TankChooser.clear();
        for (int i = 0; i < state.TankCount; ++i) settings.TankChooser.append(tank(i).name);
        for (int t = 0; t < MaxTanks; ++t) {
            const TNimboStamps& s = state.NimboStamps[t];
            const TDateTime kinds[] = {s.Measurements, s.Notes, s.Animals, s.Pictures, s.Journals};
            for (size_t k = 0; k < 5; ++k) settings.NimboStamps[k][t] = kinds[k];
        }
        settings.LastTankID = state.LastTankID;
        settings.SelectedTankAtStart = BoundedTankIndex(state.CurrentTankIndex, state.TankCount);
        settings.DataFolder = state.DataFolder;
        file->SaveIniFile();
    }

    // Closing the program: the settings file and the current tank's lists; nothing goes up.
    void close() {
        save();
        saveLists();
    }

    // ---- The tank chooser ----
    void switchTo(int i, bool saveLast = true) {
        AppState& S = state;
        if (i < 0 || i >= S.TankCount) return;
        const int last = BoundedTankIndex(S.CurrentTankIndex, S.TankCount);
        if (saveLast && last >= 0 && tank(last).HasChanged) {
            const TTAnkRec& t = tank(last);
            account->SaveTankData_Nimbo(S, last, t.HasChanged, t.PicFileToBeUploaded, t.PicDeleted);
            save();
        }
        saveLists();
        S.CurrentTankIndex = S.SelectedTankIndex = S.LastTankIndex = i;
        S.NimboDataMerged = false;
        account->LoadAllJournalsFromNimbo(S, tank(i).TankID);
        LoadAndMergeMeasurements(S, *account);
        LoadAndMergeDocuPics(S, *account);
        LoadAndMergeAnimals(S, *account);
        S.ListsTankID = tank(i).TankID;
        S.LastTankID = tank(i).TankID;
        S.NimboDataMerged = true;
    }
    void saveLists() {
        const TTAnkRec* t = state.currentTank();
        if (!t || state.ListsTankID != t->TankID) return;
        const QString folder = folderOf(t->TankID);
        if (folder.isEmpty()) return;
        state.ForceLocalSave = true;
        SaveAllMeasurements_Local(state, folder);
        SaveAllDocuPics_Local(state, folder);
        SaveAllAnimals_Local(state, folder, t->TankID);
        state.ForceLocalSave = false;
    }

    // ---- Tanks ----
    // The new-tank form: a tank with a name and volumes, made current and sent up.
    QString addTank(const QString& name, double litres, const QString& note) {
        AppState& S = state;
        if (S.TankCount >= MaxTanks) return {};
        const int n = S.TankCount;
        TTAnkRec& t = tank(n);
        t = StartSlot();
        t.TankID = CreateGuid(true);
        t.UserID = settings.LocalUserID;
        t.UID = QStringLiteral("1");
        t.typeid_ = CreateGuid(false);
        // A date at noon: a date read back at midnight is moved off it (a minute later).
        t.established = EncodeDateTime(2026, 1, 1, 12, 0, 0);
        t.created = NowUtc();
        MarkEdited(t);
        t.name = name;
        t.note = note;
        t.Vol = litres;
        t.WWvol = litres / 10;
        SetNewTankDefaults(t);
        S.NimboStamps[static_cast<size_t>(n)] = TNimboStamps{};
        S.TankCount = n + 1;
        QDir().mkpath(folderOf(t.TankID));
        switchTo(n);
        account->SaveIniAndSychronize_tanks_2Nimbo(false);
        return t.TankID;
    }
    // A per-tank edit of the current tank: the record takes the page's values.
    void editCurrentTank(const QString& note, double litres) {
        const int i = BoundedTankIndex(state.CurrentTankIndex, state.TankCount);
        if (i < 0) return;
        MarkEdited(tank(i));
        tank(i).note = note;
        tank(i).Vol = litres;
    }
    // The tank tab's deletion of the current tank.
    void deleteCurrentTank() {
        AppState& S = state;
        const int i = BoundedTankIndex(S.CurrentTankIndex, S.TankCount);
        if (i < 0) return;
        const QString id = tank(i).TankID;
        if (account->NimboLoggedIn() && account->Delete_Nimbo_tank(S, id, true)) {
            S.Connection.NimboTankCount = account->GetNrOfNimboTanks(S);
        } else {
            Add2Tanks2DeleteInNimbo(S.Folders.DefaultDataFolder, id);
        }
        DeleteTankFolder(S.DataFolder, id);
        if (S.ListsTankID == id) S.ListsTankID.clear();
        RemoveTankSlot(S, i);
        S.LastTankIndex = -1;
        S.CurrentTankIndex = -1;
        S.LocalMeasurements.clear();
        if (S.TankCount > 0) switchTo(i > 0 ? i - 1 : 0, false);
        save();
    }

    // ---- Records of the current tank ----
    // The entry form: a new measurement of NO3 and PO4 with a comment.
    QString addMeasurement(double no3, double po4, const QString& comment, TDateTime localDate) {
        TWPEntry e;
        e.LocalDateTime = localDate;
        e.Mode = comment.isEmpty() ? 1 : 0;
        e.Comment = comment;
        setValue(e, 2, no3);
        setValue(e, 5, po4);
        const TWPChange c = AddNewWP2LocalMeasurements(state, e);
        SaveMeasurementsAndSynchronizeWithNimbo(state, *account);
        return c.ID;
    }
    QString addNote(const QString& text) {
        const QString id = AppendCommentOnlyMeasurement(state, text, false);
        SaveMeasurementsAndSynchronizeWithNimbo(state, *account);
        return id;
    }
    // The entry form on record n: new values (none: the record keeps only its comment) and comment.
    void editRecord(int n, bool withValues, double no3, double po4, const QString& comment) {
        const TMeasurementRec& r = state.LocalMeasurements[n];
        TWPEntry e;
        e.LocalDateTime = UTCToLocalTime(r.date);
        e.SaveValues = withValues;
        e.SaveComment = true;
        e.Comment = comment;
        for (int s = 1; s <= WPValueSlots; ++s) e.Value[s] = r.Values[s] * WPDisplayFactor(s);
        e.AlkalinityShown = r.Values[6];
        e.SalinityPsu = r.Values[12];
        e.SalinityReading = RawSalinityReading(r);
        if (withValues) {
            setValue(e, 2, no3);
            setValue(e, 5, po4);
        }
        UpdateWPInLocalMeasurements(state, n, e);
        SaveMeasurementsAndSynchronizeWithNimbo(state, *account);
    }
    void deleteRecord(int n) { DeleteWPs(state, *account, {n}); }
    // The indexes of the records shown (not deleted).
    std::vector<int> shownRecords() const {
        std::vector<int> out;
        for (int i = 1; i <= state.LocalMeasurements.count(); ++i)
            if (!state.LocalMeasurements[i].LocallyDeleted) out.push_back(i);
        return out;
    }

    // ---- The animal page of the current tank ----
    // The editor in new mode: one animal with a name and a note.
    QString addAnimal(const QString& name, const QString& note) {
        TAnimalForm form;
        form.name = name;
        form.note = note;
        form.Genus = 1;
        form.BuyingDate = EncodeDateTime(2026, 2, 1);
        // The page prepares the template of a new animal when it opens the editor.
        ClearAnimal(state, 0, tank(current()).TankID, Now());
        if (SaveAnimalForm(state, true, 0, 1, form) != TAnimalSave::Saved) return {};
        const QString id = state.LocalAnimals[state.LocalAnimals.count()].ID;
        SaveAnimalsAndSynchronizeWithNimbo(state, *account);
        SortLocalAnimalData(state);
        return id;
    }
    // The editor in edit mode on animal i: a new note.
    void editAnimal(int i, const QString& note) {
        const TAnimalRec& a = state.LocalAnimals[i];
        TAnimalForm form{a.name, note, a.PurchasedFrom, a.ExternalLink, a.Genus, a.Status, a.NrOfAnimals, a.BuyingDate, a.DyingDate, a.Price};
        if (SaveAnimalForm(state, false, i, 1, form) != TAnimalSave::Saved) return;
        SaveAnimalsAndSynchronizeWithNimbo(state, *account);
        SortLocalAnimalData(state);
    }
    void deleteAnimal(int i) {
        DeleteAnimalDataAndPics(state, *account, i);
        PurgeDeletedAnimals(state, account->NimboAccountKnown());
        if (const QString folder = folderOf(tank(current()).TankID); !folder.isEmpty()) SaveAllAnimals_Local(state, folder, tank(current()).TankID);
        SortLocalAnimalData(state);
    }
    // The import of a picture (a small JPEG of its own colour) as picture NrOfPics + 1 of animal i.
    QString addAnimalPicture(int i, QColor colour) {
        TAnimalRec& a = state.LocalAnimals[i];
        if (a.NrOfPics >= MaxAnimalPics) return {};
        const int k = a.NrOfPics + 1;
        const QString id = CreateGuid(true);
        WriteJpeg(pictureFile(id), QSize(24, 16), colour);
        a.PicID[static_cast<size_t>(k)] = id;
        TakeImportedAnimalPicture(state, a, k, Now());
        SaveAnimalsHereThenWithNimbo(state, *account);
        return id;
    }
    void rotateAnimalPicture(int i, int k) {
        TAnimalRec& a = state.LocalAnimals[i];
        if (!RotateAndSaveJPG(pictureFile(a.PicID[static_cast<size_t>(k)]), false)) return;
        MarkAnimalPictureEdited(a, k, true);
        SaveAnimalsAndSynchronizeWithNimbo(state, *account);
    }
    // The large view's save: a new note.
    void renoteAnimalPicture(int i, int k, const QString& note) {
        TAnimalRec& a = state.LocalAnimals[i];
        a.PicNote[static_cast<size_t>(k)] = note;
        MarkAnimalPictureEdited(a, k, false);
        SaveAnimalsAndSynchronizeWithNimbo(state, *account);
    }
    void deleteAnimalPicture(int i, int k) {
        DeleteAnimalPicture(state, *account, i, k);
        SaveAnimalsAndSynchronizeWithNimbo(state, *account);
    }
    // The record indexes of the animals shown.
    std::vector<int> shownAnimals() const { return AnimalGridOrder(state, false); }

    // ---- The documentation pictures of the current tank ----
    QString addDocuPicture(QColor colour) {
        if (state.LocalDocuPics.full()) return {};
        PrepareDocuPicTemplate(state, Now());
        const QString id = state.LocalDocuPics.scratch().ID;
        WriteJpeg(pictureFile(id), QSize(24, 16), colour);
        state.LocalDocuPics.append(state.LocalDocuPics.scratch());
        BuildDocuPicIDArray(state);
        SaveDocuPicsAndSynchronizeWithNimbo(state, *account);
        return id;
    }
    void rotateDocuPicture(int i) {
        if (!RotateAndSaveJPG(pictureFile(state.LocalDocuPics[i].ID), false)) return;
        MarkDocuPicEdited(state.LocalDocuPics[i], true);
        SaveDocuPicsAndSynchronizeWithNimbo(state, *account);
    }
    void renoteDocuPicture(int i, const QString& note) {
        state.LocalDocuPics[i].note = note;
        MarkDocuPicEdited(state.LocalDocuPics[i], false);
        SaveDocuPicsAndSynchronizeWithNimbo(state, *account);
    }
    // The list file is written at the next save of the pictures.
    void deleteDocuPicture(int i) { DeleteDocuPicture(state, *account, i); }
    std::vector<int> shownDocuPictures() const { return state.DocuPicBrowseList; }
    QString pictureFile(const QString& id) const { return PicID2Filename(state.DataFolder, tank(current()).TankID, id); }

    // ---- The connection ----
    void goOffline() {
        network->reach = TSystemReach::NotConnected;
        TConnectionState& c = state.Connection;
        c.LoggedIn = c.BasicDataAvailable = c.NimboLoginDone = c.ServiceAnswers = false;
        c.InternetConnected = false;
    }
    // The connection picture clicked once the line is back: the checks with the silent login and
    // the upload of the changed tanks.
    void goOnline() {
        network->reach = TSystemReach::Connected;
        account->CheckConnectionStatus(true, true, true);
    }
    TNimboWaiting synchronise() { return account->SynchronizeNimbo(); }

private:
    static void setValue(TWPEntry& e, int slot, double stored) {
        e.Value[static_cast<size_t>(slot)] = stored * WPDisplayFactor(slot);
        e.Checked[static_cast<size_t>(slot)] = true;
    }
    NimboFake& fake_;
    InstallationDisk& disk_;
};

// The fixture of the tests that run installations: the fake with the account, the program's clock
// and the service's clock one simulated clock (the service keeps whole seconds), set by the test.
class ProgramInstallationsTest : public ProcessStateTest {
protected:
    static constexpr int64_t kClockStartMs = 1781000000LL * 1000; // 2026-06-09 10:13:20 UTC
    static void SetUpTestSuite() {
        EnsureCoreApplication();
        FillBuiltInTables();
    }
    void SetUp() override {
        SetCurrentLanguage(2);
        fake.KeepServiceConnections();
        StartAccountFake(fake);
        if (HasFatalFailure()) return;
        fake.SetClock([this] { return serviceSecond(); });
        SetClockSource([this] { return clockMs.load() + skewMs.load(); });
        SetBootClockSource([this] { return clockMs.load() - bootStartMs.load(); }, [this] { return BootIdOf(bootNumber.load()); });
        ResetServiceClock();
    }
    void TearDown() override {
        SetClockSource({});
        SetBootClockSource({}, {});
        ResetServiceClock();
        StopAccountFake(fake);
    }
    // The identity of a computer's boot, as the system writes it.
    static QByteArray BootIdOf(int n) {
        return QByteArray::number(n, 16).rightJustified(8, '0') + QByteArrayLiteral("-5b1c-4a57-9c2e-7f3d0a1b2c3d");
    }
    // The service's present, in whole seconds.
    virtual int64_t serviceSecond() { return (clockMs.load() + serviceSkewMs.load()) / 1000; }

    // The installations of a test share the process and so its clock: each acts with its own
    // clock (skewMs off the true time) and with what it learned of the service's clock.
    // Its computer runs on a boot clock of its own, started again by reboot().
    struct TOwnClock {
        int64_t skewMs = 0;
        // What it learned of the service's clock: the difference against its wall clock (as
        // the settings keep it for older versions), and the whole of it.
        qint64 learnedMs = 0;
        TServiceClockState known;
        int64_t bootStartMs = 0;
        int boot = 0;
    };
    void actAs(TOwnClock& c) {
        acting_ = &c;
        skewMs = c.skewMs;
        bootStartMs = c.bootStartMs;
        bootNumber = c.boot;
        SetServiceClockState(c.known);
    }
    void doneActing() {
        if (acting_) {
            acting_->learnedMs = ServiceClockOffsetMs();
            acting_->known = ServiceClockState();
        }
        acting_ = nullptr;
        skewMs = 0;
        bootStartMs = 0;
        bootNumber = 0;
    }
    // The computer of c started again (its boot clock starts at 0 now, with another identity).
    void reboot(TOwnClock& c) {
        c.bootStartMs = clockMs.load() - 1000;
        c.boot = ++boots_;
    }

    NimboFake fake;
    // The true time; the computers' clocks and the service's are set off it.
    std::atomic<int64_t> clockMs{kClockStartMs + 400};
    std::atomic<int64_t> skewMs{0}, serviceSkewMs{0};
    // The boot clock of the computer acting.
    std::atomic<int64_t> bootStartMs{0};
    std::atomic<int> bootNumber{0};

private:
    TOwnClock* acting_ = nullptr;
    int boots_ = 0;
};
