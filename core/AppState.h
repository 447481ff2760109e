#pragma once
// The state of the running program: the tank list, the current tank and its journal lists, the
// connection state and the guard flags that keep code-driven control changes from counting as
// edits. One instance, owned by the main window and passed by reference; a test makes its own.
#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "core/RecipeValues.h"
#include "core/RecordList.h"
#include "core/Startup.h"
#include "core/TankRec.h"
#include "core/TargetValues.h"
#include "core/Units.h"
#include "core/UpdateValues.h"
#include "core/WaterValues.h"
#include "core/AnimalRec.h"
#include "core/CalRec.h"
#include "core/DocuPicRec.h"
#include "core/MeasurementRec.h"

constexpr int MaxTanks = 50;

// The five "since" stamps of a tank slot: the sync service's changes after them are fetched.
struct TNimboStamps {
    TDateTime Measurements = NimboNullStamp;
    TDateTime Notes = NimboNullStamp;
    TDateTime Animals = NimboNullStamp;
    TDateTime Pictures = NimboNullStamp;
    TDateTime Journals = NimboNullStamp;
    bool operator==(const TNimboStamps&) const = default;
};

// The login record: the account of the current login to the sync service. Every list, update
// and upload request authenticates with UserName and Password; ID is the account's user
// identifier from the login reply. Kept in memory only.
struct TNimboLogin {
    QString ID;
    QString UserName;
    QString Password;
};

// The state of the connection to the sync service. ServiceAnswers is NimboServerAnswers,
// LoggedIn NimboLoggedIn and UseNimboStorage NimboStorageMode; BasicDataAvailable and
// NimboTankCount (NrOfTanksInNimbo) belong with the login record.
struct TConnectionState {
    bool InternetConnected = false;
    bool ServerCheckPassed = false;
    bool ServiceAnswers = false;
    bool LoggedIn = false;
    bool BasicDataAvailable = false; // the account's basic data were fetched after the login
    bool UseNimboStorage = false; // storage mode: the sync service and local, or local only
    int NimboTankCount = 0;       // the account's tanks on the service
    // An explicit login (the settings tab, the storage switch, the wizard) was made in this run:
    // a further login answers at once without a request. Log-out and the switch to local
    // storage clear it.
    bool NimboLoginDone = false;
    TNimboLogin Login;
};

// Where the program's files live.
struct TFolders {
    QString StartFolder;       // the folder the program was started from
    QString ProgramFolder;     // the program's own folder
    QString DefaultDataFolder; // the per-user data folder; the settings file lives here
    QString WorkingFolder;     // the data folder chosen at start
    QString SettingsFolder;    // where the settings file was read from and is written to
};

// How far the start-up has come. Closing saves nothing before the settings stage has run (the
// file read, or found missing at a first start): the values on the pages would be start values
// over the user's file.
enum class TStartupPhase { Starting, SettingsRead, Running };

struct AppState {
    // The 50 tank slots; a slot's index is its position in the tank chooser.
    std::array<TTAnkRec, MaxTanks> TankList{};
    int TankCount = 0;         // tanks in the chooser: slots 0..TankCount-1
    int CurrentTankIndex = -1; // the tank shown, -1 when none
    int LastTankIndex = -1;    // the tank shown before
    // The tank chosen in the tank chooser (a view of the slots): it becomes current at the switch,
    // and the per-tank edits go into it.
    int SelectedTankIndex = -1;
    // The service stamps of each slot; they move with the slots.
    std::array<TNimboStamps, MaxTanks> NimboStamps{};
    bool NimboDataMerged = false; // the current tank's service data is merged

    QString DataFolder;  // holds one folder per tank, named after its TankID
    QString LocalUserID; // this installation's user; new tanks, pictures and animals take it

    // The current tank's journal lists (entry 0 of each is scratch).
    RecordList<TMeasurementRec, MaxMeasurements> LocalMeasurements;
    int MeasurementsLoadedLocally = 0; // records of the last load, less those the merge removed
    int MeasurementsNotMerged = 0;     // service records the last merge did not take
    bool ForceLocalSave = false;       // the next save writes although no record is marked changed
    RecordList<TDocuPicRec, MaxDocuPics> LocalDocuPics;
    std::vector<int> DocuPicBrowseList; // positions of the pictures not deleted locally
    RecordList<TAnimalRec, MaxAnimals> LocalAnimals;
    RecordList<TCalRec, MaxCalendarTasks> LocalCalendar;
    // The TankID of the tank whose lists these are (empty: no tank's lists are loaded). Lists are
    // written only into the folder of that tank.
    QString ListsTankID;
    bool NoSaveAfterReset = false;     // the local data were reset: nothing is written any more
    // The start values of a new measurement, per slot 1..68: the values and check marks of the
    // last measurement entered, kept in the settings file.
    std::array<double, MeasurementSlots + 1> ParamDefaults{};
    std::array<bool, MeasurementSlots + 1> ParamDefaultFlags{};
    // The last salinity reading typed into the entry form in each form: density, relative
    // density, psu, conductivity; kept in the settings file.
    std::array<double, 4> EntrySalinityReadings{1.023, 1.026, 34.8, 52.8};

    // A list whose file could not be read whole (too many records, unreadable entries) is not
    // written back over that file until the next load, so that nothing in it is lost.
    struct {
        bool Measurements = false;
        bool DocuPics = false;
        bool Animals = false;
        bool Calendar = false;
    } SaveBlocked;

    TConnectionState Connection;

    // The display units the user chose (settings tab 1); changing them converts no stored value.
    TUnitChoice Units;
    // The targets and ranges of the targets sheet, which every page reads.
    std::unique_ptr<TTargetValues> Targets = std::make_unique<TTargetValues>();
    // The tap water, the reference temperature of relative densities, the salinity input format
    // and tool, the salt shown and the tank's actual values, with their change signals.
    std::unique_ptr<TWaterValues> Water = std::make_unique<TWaterValues>();
    // The rows of the recipe table (tables/CamRecipes.h) in use by every dosing calculation (the
    // start-up replaces the initial 3 before use) and of the consumption-by-dosage panel.
    int CurrentCamRecipeNr = 3;
    int DosageCamRecipeNr = 0;
    // The nitrate and phosphate reduction recipe shown (tables/NoPoXRecipes.h), 1..17.
    int CurrentNoPoXNr = 1;
    // What the recipe in use decides for the coupling of calcium and alkalinity (dKH per mg/l Ca,
    // never 0 or less) and whether it prescribes the maximum raise per day (the user's own maxima
    // are kept in the settings meanwhile).
    double CaAlkBalanceRatio = 0.14017666;
    bool RecipeMaxPerDayActive = false;
    // What the paint stage computed on the Ca/Alk/Mg status (the one-off correction) and on the
    // continuous dosing (the daily doses) no longer holds: the recipe changed since. A page made
    // later shows them cleared.
    struct {
        bool Correction = false;
        bool DailyDoses = false;
    } ResultsOutdated;
    // What the recipe settings hold that other pages read (owned here so that AppState stays movable).
    std::unique_ptr<TRecipeValues> Recipe = std::make_unique<TRecipeValues>();
    // What the update check of the start found (the announced version, whether it is newer).
    std::unique_ptr<TUpdateValues> Update = std::make_unique<TUpdateValues>();
    // The row of the salt table chosen for salting (-1 until the settings file is read).
    int CurrentSaltNr = -1;
    // The pressure in dbar that every conductivity conversion of the program passes.
    double MeasurementPressure = 1.0;

    TFolders Folders;
    QString LastTankID;          // the tank current when the settings were last written
    int SelectedTankAtStart = -1; // the chooser's tank of the last run
    QString OwnVersionText, LastRunVersionText;
    int OwnVersionInt = 0;

    TStartupPhase Phase = TStartupPhase::Starting;
    int StartupProgress = 0;
    TStartupLog StartupLog;
    // Adds a line to the start-up log with the milliseconds since the last one.
    void MeasureTickCount(const QString& text);

    // Guard flags.
    bool IsFirstStart = false;        // no settings file loaded and the first-start wizard not finished
    bool MainGuiReady = false;        // the pages have been painted for the first time
    bool GridsReady = false;          // grids and charts may paint
    bool StartupDone = false;         // start-up has finished
    bool PaintStageRuns = false;      // the start paints the pages: the change handlers that run are no edit
    int NoTankEditGuards = 0;         // TNoTankEdit guards open: what runs is no edit of a tank
    bool ChartPaintSuspended = false; // charts are not repainted
    bool GuiUpdating = false;         // code is changing linked controls
    bool TankGuiReady = false;        // the current tank's pages are painted; page-to-record copies may run
    bool SettingsFileLoaded = false;  // the result of loading the settings file
    // The salinity handlers do nothing while the salinity input format is switched, and from the
    // window's creation until its pages are first painted.
    bool SalinityEditLock = false;
    bool UnvealCAMSettingsOn = false; // the switch "UnvealCAMSettings": recipe settings are shown even where a recipe hides them

    // The general settings (settings tab 0): the width limit of the pictures stored from now on
    // (0: none), whether the one-off correction opens its information form by itself, and the
    // currency symbol the animal form shows.
    int PictureMaxWidth = 0;
    bool ShowWarnings = true;
    QString CurrencySymbol;

    // The current tank's slot, or nullptr when none is selected.
    TTAnkRec* currentTank();
};
