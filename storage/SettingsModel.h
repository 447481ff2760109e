#pragma once
// The values the settings file keeps, typed, each with its start value. The models and pages put
// their values into this model before the file is written (TSettingsLoader::CollectSettings,
// storage/SettingsLoader.h) and take them back after it was read (ApplySettings). The
// tank slots live in AppState::TankList and the unit choice in AppState::Units; the process-wide
// Language is read and written where it lives.
//
// Members named like a control hold that control's value (a spin edit's value, a check box's
// state, a combo box's or radio group's item index counted from 0, -1 for no selection).
#include <QObject>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <functional>

#include "core/AppState.h"
#include "core/DateTime.h"
#include "tables/CamRecipes.h"
#include "tables/SaltTable.h"

constexpr int kSettingsLineCount = 1478;
constexpr int kSettingsParamSlots = 50;   // ParamDefaults / ParamDefaultFlags slots 1..50
constexpr int kNimboStampKinds = 5;       // measurements, notes, animals, pictures, journal entries
// The salt and the recipe of a first start, and what a number outside the tables reads as.
constexpr int kDefaultSaltNr = 48;
constexpr int kDefaultRecipeNr = 116;

// A password that lives in the secret store. The settings line holds a marker and the handle
// under which the store keeps it, never the password.
struct TProtectedValue {
    QString handle;      // the secret store's key; empty: nothing stored
    QString value;       // the password, once known in this run
    bool known = false;  // value holds the password (read from the store, entered, or an older line)
    bool dirty = false;  // value still has to reach the store
};

// Tells what follows the settings model that the window's settings file has been read. A copy of
// the model (a test's, a values-only snapshot) starts with nobody told.
class TSettingsNotifier : public QObject {
    Q_OBJECT
public:
    TSettingsNotifier() = default;
    TSettingsNotifier(const TSettingsNotifier&) : QObject() {}
    TSettingsNotifier& operator=(const TSettingsNotifier&) { return *this; }

Q_SIGNALS:
    // The settings file has been read and its values are on the pages.
    void settingsLoaded();
};

struct TSettingsModel {
    // ---- Lines 1-29: salinity converter, salting page, standard targets ----
    double SESalinity = 34.8, SETemp = 25.0, SETempF = 77.0, SEDensity = 1.02319;
    double SaltTargetDensity = 1.023, SaltActualDensity = 1.022;   // lines 4, 5
    double SaltTargetPsu = 34.8, SaltActualPsu = 34.6;             // lines 6, 7
    double SESWTemp = 25.0, SESWTempF = 77.0;                       // line 8
    int RGInputFormatSalinity = 0;                                  // 0 psu, 1 density, 2 conductivity, 3 rel. density
    int CurrentSaltNr = -1;                                         // line 14
    double SEActualMG = 0, SEActualCa = 0;                          // lines 16, 18
    int LastMenuPage = 0;                                           // lines 20, 260 (written, not read)
    double SaltTargetCond = 52.8, SaltActualCond = 52.8;           // lines 21, 22
    double MyStdSal = 0, MyStdDens = 0, MyStdCond = 0, MyStdMg = 0, MyStdCa = 0, MyStdTemp = 0, MyStdTempF = 0;

    // ---- Lines 80-270 ----
    int SelectedTankAtStart = -1;                                   // line 80, CBoxMyTanks
    int RGGraphDisplay = 0, RGGraphYAxis = 0, CBOptValues = 0;      // lines 82-84
    double EntryDensity = 1.023, EntryPsu = 34.8, EntryCond = 52.8; // lines 85-87
    double MinSal = 0, MaxSal = 0, MinDens = 0, MaxDens = 0, MinCond = 0, MaxCond = 0;
    double MinMg = 0, MaxMg = 0, MinCa = 0, MaxCa = 0;
    double MyN2 = 0, MinN2 = 0, MaxN2 = 0, MyN3 = 0, MinN3 = 0, MaxN3 = 0, MyPhos = 0, MinPhos = 0, MaxPhos = 0;
    double MyStdKh = 0, MyStdALk = 0, MyStdAlkPPM = 0;
    double MinKh = 0, MinAlk = 0, MinAlkPPM = 0, MaxKh = 0, MaxAlk = 0, MaxAlkPPM = 0;
    double MyAmmo = 0, MinAmmo = 0, MaxAmmo = 0, MypH = 0, MinPh = 0, MaxPh = 0;
    double MySi = 0, MinSi = 0, MaxSi = 0, MyStro = 0, MinStro = 0, MaxStro = 0;
    bool RB_SI_Units = true, RB_US_Units = false;                   // line 122 (with AppState::Units.System)
    int CInputAlkalinity = 0;                                       // line 124: 0 dKH, 1 meq/l, 2 ppm
    double SEActualAlkdKH = 0, SEActualAlkmEq = 0, SEActualAlkPPM = 0;
    bool CBCa = false, CBAlk = false, CBMg = false;
    bool SaltConversionPanelOpen = false;                           // line 136
    double UserMaxCaPerDay = 0, UserMaxMgPerDay = 0, UserMaxAlkPerDay = 0; // lines 140-142
    int WindowLeft = 0, WindowTop = 0;
    bool CBAutoUpdateAtStart = true;
    double SERelDensTemp = 25.0, SERelDensTempF = 77.0, SERelDensity = 1.02617;
    double SaltTargetRelDensity = 1.026, SaltActualRelDensity = 1.025; // lines 148, 149
    double EntryRelDensity = 1.026;                                  // line 150
    double MyStdDensRel = 0, MinDensRel = 0, MaxDensRel = 0;
    bool CBShowWarnings = true;                                      // as the general settings tab starts
    QString DataFolder;                                              // line 161
    int CBoxCalDisplay = 0;
    int PageControl2 = 0;                                            // settings tab
    double ESaltActualCa = kStartCaActual, ESaltActualKH = kStartAlkActual, ESaltActualMg = kStartMgActual;
    int CalRepeatDays = 50;                                          // line 181
    bool CalSaveRepeating = false;                                   // line 182
    int Line183Value = 0;                                            // a whole number kept as read
    int CBoxDoneDate = 0;
    std::array<int, 5> TimerSeconds{3, 3, 3, 3, 3};
    std::array<int, 5> TimerMinutes{};
    std::array<QString, 5> TimerNames{};
    bool TimerStartMarked = false;                                   // line 219
    std::array<bool, 5> TimerAutostart{};                            // lines 220-224
    int SECANrOfDays = 0;
    double SECaPerDay = 0, SEAlkPerDay = 0, SEAlkPerDayMeq = 0, SEAlkPerDayPPM = 0, SEMgPerDay = 0;
    int SECanSizeCa = 0, SECanSizeAlk = 0, SECanSizeMg = 0, SECanSizeSalt = 0;
    int CurrentCamRecipeNr = 3;                                      // line 226
    int UserAlkDoseSpeed = 0;                                        // line 231
    int RGCAMConcentrationMode = 0;
    int SEAlkNrOfDays = 0, SEMgNrOfDays = 0;
    double SECanSizeCaFract = 0, SECanSizeAlkFract = 0, SECanSizeMgFract = 0, SECanSizeSaltFract = 0;
    int ComboRaiseNO3 = 0;
    int ComboRaisePO4 = 0;                                           // set to 0 after reading
    int RGFreshwater = 0;
    int SE_TapwaterCa = 0, SE_TapwaterMg = 0;
    double SE_TapwaterKH = 0;
    bool CBSaltAdaptCAM = false;
    int RGChangeDPISettings = 0;
    double MyK = 0, MinK = 0, MaxK = 0;

    // ---- Lines 671-755 ----
    bool CBUseProxy = false;
    QString EProxyServer, EProxyPort, EProxyUsername;
    TProtectedValue EProxyPassword;                                  // line 675
    // The two passwords' way to the secret store, set by the settings file that reads and writes
    // this model: revealing asks the store only the first time a run needs the value; storing
    // keeps the value (trimmed) for the next save. Empty without a settings file.
    std::function<QString(TProtectedValue&)> RevealPassword;
    std::function<void(TProtectedValue&, const QString&)> StorePassword;
    std::array<TSaltRec, kMaxOwnSalts> MySalts{};                    // MySalts 1..5
    int MySaltCount = 0;
    // The own mixtures the salt lists offer after the built-in rows.
    TOwnSalts OwnSalts() const {
        return TOwnSalts(MySalts.data(), static_cast<size_t>(std::clamp(MySaltCount, 0, kMaxOwnSalts)));
    }
    int CBoxSalt = -1;                                               // line 702, applied after reading
    bool CBoxSaltRead = false;                                       // line 702 was present
    int CBMysalts = -1;                                              // own-salt combo
    bool SaveWPsDefault = true, SaveCommentDefault = true;           // lines 704, 705
    int CBCorrectionWP_Mode = 0;
    std::array<bool, 7> CBCalibrate{};       // Ca, KH, Mg, K, Sr, NO3, PO4
    std::array<double, 7> SERefTarget{};     // same order
    std::array<double, 7> SERefMeasured{};
    std::array<double, kSettingsParamSlots + 1> ParamDefaults{};      // slots 1..50
    std::array<bool, kSettingsParamSlots + 1> ParamDefaultFlags{};    // slots 1..50
    int CBoxDocuGridDisplay = 0;
    int ChartLeft = 0, ChartTop = 0, ChartWidth = 0, ChartHeight = 0;
    bool ChartMaximised = false;
    QString ENimboUsername;
    TProtectedValue ENimboPassword;                                  // line 750
    int RGSaveDataIn = 0;
    QString LastTankID;
    double MyIod = 0, MinIod = 0, MaxIod = 0;

    // ---- Lines 1056-1221 ----
    int OwnVersionInt = 0;                                           // line 1056
    QString LocalUserID;                                             // line 1057
    double SECond = 52.8;
    int CBAnimalFilter_Genus = 0, CBAnimalFilter_IsLiving = 0;
    bool Line1158Flag = true;                                        // a flag kept as read
    int CBUnitySystemBalLiq = 0;
    bool CBHideEmptyWPs = false;
    QString OwnVersionText;                                          // line 1188 written from this
    QString StoredVersionText;                                       // line 1188 read into this
    int RGImageMaxResolution = 2;                                    // as the tab starts: full HD
    int CBNoPOX = 0;
    bool SaveSaltingDocu = false;                                    // line 1191
    int RGSaltDataDB = 0;
    // The reactor page's start values (the page derives its meq/l and ppm twins from the dKH values).
    int CaX_Measure_ml = 100;
    double CaX_Measure_mins = 10;
    double SECaX_Measure_ReactorCa = 800, SECaX_Measure_TankCa = 430;
    double SECaX_Measure_ReactorAlk = 30, SECaX_Measure_ReactorAlkMeq = 0, SECaX_Measure_ReactorAlkPPM = 0;
    double SECaX_Measure_TankAlk = 8, SECaX_Measure_TankAlkMeq = 0, SECaX_Measure_TankAlkPPM = 0;
    bool CaX_MeasureByCa = true;                                     // line 1213
    double SEKalkMixVol = 5, SEKalkMixVolGal = 1, SEKalkCaRaise = 2; // the lime-water page's start values
    int CKalkTypeSelect = 0;
    qint64 OwnVersionInt64 = 0;                                      // line 1220
    TDateTime NimboTankStamp = 0;                                    // line 1221
    // Per tank slot: measurements, notes, animals, pictures, journal entries (lines 1222-1471).
    std::array<std::array<TDateTime, MaxTanks>, kNimboStampKinds> NimboStamps{};

    // ---- Lines 1472-1478 (lines 1477 and 1478: the sync service's clock against this
    // computer's, core/ServiceClock.h, read and written where it lives) ----
    bool CBCorrectOffScreen = true;                                  // as the tab starts
    bool ResetStampsPending = true;
    bool CBCorrectOffDesktop = true;                                 // as the tab starts
    bool WPGridNewestFirst = true;
    bool AnimalGridNewestFirst = true;

    // The user's own dosing recipe (recipe row 0), which the settings file keeps; it starts as the
    // table's row 0, so the built-in tables are filled before a settings model is made.
    TCAM_Recipe OwnRecipe = CamRecipes[0];

    // The tank chooser's items (CBoxMyTanks), in order; lines 30-79 add the names they read.
    QStringList TankChooser;

    // ---- The state of the file itself ----
    bool SettingsReadErrors = false; // a line failed to read: the file is not overwritten as it stands
    bool SettingsLoading = false;    // the lines are being read
    bool NoSaveAfterReset = false;   // the settings were reset: nothing is written any more
    QString PreservedFileName;       // where a file with read errors was kept, when it was

    TSettingsNotifier Notifier;
};

// Sets the service stamps of the tank list and of every slot to 1 January 2000 12:00:00.000.
void ResetNimboStamps(TSettingsModel& model);
