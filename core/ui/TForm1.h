#pragma once
// The main window: the main menu on its background, the main page control whose pages slide in
// over it, the settings page control, the "more" panel, and the operations where pages meet.
#include <QMainWindow>
#include <QTimer>
#include <QUrl>
#include <array>
#include <functional>
#include <memory>

#include "core/AppState.h"
#include "core/Startup.h"
#include "core/ui/HandlerRegistry.h"
#include "core/ui/ImageLists.h"
#include "storage/TankSyncServices.h"

class QFrame;
class QSplashScreen;
class TFirstStartWizard;
class QLabel;
class QPlainTextEdit;
class TBackupTab;
class TBadge;
class TExpanderPanel;
class TGlassButton;
class TImage;
class TInfoForm;
class TLinkLabel;
class TPageControl;
struct TSettingsModel;
class TanksTab;
class TargetsTab;
class ConverterPage;
class QPushButton;
class TNewTankForm;
class TTankQSelectorForm;

// Page numbers of the main page control and tabs of the settings page control.
namespace Page {
enum : int {
    WaterParams = 0, Animals = 1, MyTasks = 2, Salting = 3, NutrientWizard = 4, NutrientReduce = 9,
    NutrientRaise = 10, CamAssistant = 14, CamCorrect = 16, CamContinuous = 17, CamConsumption = 18,
    Convert = 26, Faq = 27, Info = 28, Settings = 30, SalinityAssistant = 31, WizardLanguage = 38,
    WizardTakeOver = 39, WizardUnits = 41, WizardEnd = 42, Count = 43
};
}
namespace SettingsTab {
enum : int { General = 0, Nimbo = 1, Backup = 2, Proxy = 3, Tanks = 4, Targets = 5, RefSolutions = 6, CamRecipes = 7,
             MySalts = 8, WebUpdate = 9, Count = 10 };
}

// What start-up and shutdown call of the other subsystems. Each subsystem sets its own member
// when it is built; until then a member does the honest minimum (nothing loaded, nothing saved,
// no connection) and never reports a success that did not happen.
struct TStartupServices {
    // Reads the settings file; false when there is none (the first start).
    std::function<bool()> LoadIniFile;
    std::function<void()> SaveIniFile;
    // Saves the measurements, pictures and animals of the tank in chooser slot TI.
    std::function<void(int TI)> SaveTankLocalData;
    // Fetches a file from the maker's site; false when the request fails.
    std::function<bool(const QString& url)> CheckInetFileAccess;
    // Sets the connection state (server check, silent login, upload of changed tanks).
    std::function<void(bool DLcheck, bool NimboCheck, bool SyncTanksIntoNimbo)> CheckConnectionStatus;
    // The service stage's login and merge, and the paint stage's page painting for the current tank.
    std::function<void()> NimboStageWork;
    std::function<void()> PaintStageWork;
    // Applies the language to the main window.
    std::function<void()> UpdateLanguage;
    // The update check of the last stage: true when a newer version is offered.
    std::function<bool()> CheckForUpdate;
    // Shows the version history (after an update: true).
    std::function<void(bool IsUpdated)> PaintHistory;
    // Shows the state of the connection and of the sync service (status pictures, account controls).
    std::function<void()> PaintConnectionStatus;
    // Repaints the journal pages of the current tank after a tank switch: the measurement chart,
    // the picture browser, the animal grid.
    std::function<void()> PaintJournalPages;
};

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    AppState State;
    TStartupServices Services;
    // The pages' handlers and texts by name, for the operations that rerun them (the language
    // application, the settings loader).
    THandlerRegistry Handlers;

    // --- Start-up ---------------------------------------------------------------------------
    // Runs the start-up chain: defaults, folders, then the stages, each at most once.
    void FormCreate(const QStringList& arguments = {});
    void FormCreateCheckFirewallPermission();
    void FormCreateFilePostLoading();
    void FormCreateIniFile();
    void FormCreateNimbo();
    void FormCreatePaintGUI();
    void FormCreateWebUpdate();
    // The first start without a settings file: the wizard's first page comes up.
    void ShowFirstStartWizard();
    // Saves what closing the window saves (nothing during the first start).
    void FormClose();
    void MeasureTickCount(const QString& aString);
    // Applies the language to the window (UpdateLanguage when wired).
    void ApplyLanguage();
    // Styles the hint windows of the application.
    void MyShowHint();
    void SetStartupProgress(int percent);

    bool IniFileStageDone = false;
    bool NimboStageDone = false;
    bool PaintGuiStageDone = false;
    bool WebUpdateStageDone = false;
    bool SalinityEditLock = false;
    // A request to end the program during start-up: it takes effect when the event loop would start.
    bool TerminateRequested = false;
    std::vector<QString> StageLog; // the stages in the order they ran
    int StartupProgress = 0;
    QSplashScreen* Splash = nullptr; // shows the progress while the program starts
    TStartupLog StartupTimingLog;
    std::array<bool, MaxTanks> TankChangedAtStart{};
    int SelectedTankAtStart = -1;
    int ScreenScalePercent = 100;
    CommandLineSwitches Switches;
    QString StartFolder, ProgramFolder, DefaultDataFolder, WorkingFolder, SettingsFolder;
    QString LastRunVersionText;
    int OwnVersionInt = 0;
    QString ServerCheckUrl;
    QString NimboServerRoot; // the sync service's root: production, or test by the command-line switch
    QString LastTankID;

    // --- Navigation state -----------------------------------------------------------------
    bool MainMenuShown = true;
    bool ChildFormsCreated = false;
    bool& IsFirstStart = State.IsFirstStart;
    int LastChosenPage = 0;
    int LastChosenSettingsTab = 0;

    // The width of the background picture: every width of the navigation is measured in it.
    int W() const;

    // --- Controls -------------------------------------------------------------------------
    TImage* ImgBackground;
    QLabel* LTitle;
    TPageControl* PageControlMainView;
    TPageControl* PageControl2;
    std::array<QWidget*, Page::Count> Pages{};
    std::array<QWidget*, SettingsTab::Count> SettingsTabs{};

    TImage* ImgMenuMore;
    QWidget* PaintBoxMenuMore;
    TExpanderPanel* ExpanderMenuMore;
    TImage* ImgLanSelect;
    std::array<TImage*, 7> ImgLan{};

    struct MenuEntry {
        TGlassButton* button;
        TImage* icon;
        int page;
        int captionRow;
        bool needsTank;
    };
    std::vector<MenuEntry> MenuEntries;
    struct Shortcut {
        TGlassButton* button;
        int page;
        int captionRow;
        TImage* hides; // the previous-page picture of the target page
    };
    std::vector<Shortcut> Shortcuts;
    std::array<QLabel*, 3> GroupCaptions{};
    struct MoreEntry {
        TLinkLabel* label;
        int captionRow;
        int page;
        int tab; // -1: no settings tab
    };
    std::vector<MoreEntry> MoreEntries;

    TImage* ImgTankChanger;
    TImage* ImgTankOnly;
    TLinkLabel* LTanknameChoosen;
    TLinkLabel* LNoTankYet;
    TBadge* SINrOfTanksMainpage;
    TBadge* SICalendar;
    TImage* ImgNimboOnline;
    TImage* ImgNimboOffline;
    TImage* ImgNoInternetConnection;
    TImage* ImgNoServer;

    // Back controls, by object name.
    std::vector<TImage*> BackToMenuPictures;
    std::vector<TImage*> PreviousPagePictures;
    TImage* ImgBack2Last_MyTanks;
    TImage* ImgBack2Last_TargetValues;
    TImage* ImgBack2Last_RefSolutions;
    TImage* ImgBack2Last_CAMrecipe;

    // Highlight borders and their timer.
    QFrame* BorderChangeTankData;
    QFrame* BorderTapwaterData01;
    QFrame* BorderTapwaterData02;
    QFrame* BorderSalinityTarget;
    QFrame* BorderCAMTarget;
    QFrame* BorderSalinityToolUsed;
    QTimer BorderTimer;

    // The info page.
    QLabel* LVersion;
    TLinkLabel* LVersionNr;
    QLabel* LVersionDate;
    QLabel* LContactNameAdress;
    TLinkLabel* LMyEmailAdress;
    TLinkLabel* LMyWebpage;
    QLabel* LAppPath;
    QLabel* LResolution;
    std::array<QPlainTextEdit*, 5> CreditsMemos{};
    TImage* ImgQuenloInfo;

    TInfoForm* InfoForm;
    TFirstStartWizard* Wizard = nullptr;
    TImageLists ImageLists;
    // Settings tab 2 (data folder, backup and restore) and the wizard's restore from a backup.
    TBackupTab* BackupTab = nullptr;

    // --- Operations -------------------------------------------------------------------------
    void Switch2PageControls();
    void Switch2MainMenue(bool ForceDisplay);
    void RememberLastChosenMenu();
    // A command of the main menu, a shortcut or the "more" panel: page (and settings tab).
    void MenuCommand(int page, int tab, bool needsTank, TImage* hidePrevious = nullptr);
    // Applies the language to the window (the binding table); the panel caption "More" is fixed.
    void PaintMenuTexts();
    // A jump into a settings tab from a page: remembers the page, shows the tab's way back,
    // selects the tab and frames the setting for three seconds.
    void JumpToSettings(int tab, std::initializer_list<QFrame*> borders);
    void ShowMenuMore();
    void HideMenuMore();

    // --- Tanks (Tanks.cpp) ------------------------------------------------------------------
    // The calls to the sync service; the default is not logged in and sends nothing.
    std::unique_ptr<TankSyncServices> Sync = std::make_unique<TankSyncServices>();
    TanksTab* TankSheet;              // the tank controls of settings tab 4
    TNewTankForm* NewTankForm;        // created once, lives until exit
    TTankQSelectorForm* TankQSelectorForm;
    int StatusTankNumber = -1;        // the chooser's index at its latest change
    int NimboTankCount = 0;           // the account's tanks on the service
    bool TankSelectLock = false;      // the quick selector ignores selections while set
    // Whether the tank that becomes current still waits for its upload: kept across the switch.
    bool CurrentTankPending = false;
    // Shows the open dialog for a tank picture; the chosen file, or empty when cancelled.
    std::function<QString()> ChooseTankPicture;

    // True when at least one tank exists; otherwise, with Ask2AddTank, offers to create one.
    bool CheckIfTanksAreAvailable(bool Ask2AddTank);
    void AddATank(const QString& aTankName, double aTankVol, double aTankWWVol, int TI);
    void ImgTankAddClick();
    void LTanksNameClick();
    void DeleteSelectedTank();
    void ImgTankDeleteClick() { DeleteSelectedTank(); }
    void CBoxMyTanksChange();
    void ChangeTanks();
    void MyTanksChange(int _LastTI, int _ThisTI, bool ReloadData, bool SaveTankData);
    void PaintMyTanksGUI();
    void PaintTankQuickChanger();
    void PaintAddTankButtons(bool TanksSaved);
    void PaintTankImage(const QString& PicName);
    // The volumes of tank TI on the tank sheet and in the main menu's tank name, in the current units.
    void PaintTankVolumes(int TI);
    void ImgTankImageAddClick();
    void ImgTankImageDeleteClick();
    void LNoTankYetClick();
    void ImgTankChangerClick();
    void ImgTankOnlyClick();
    void SINrOfTanksMainpageClick();
    // The jump from a calculator page's volume to the tank sheet.
    void Change2MyTank();
    // The copies between the current tank's record and the pages.
    void TankDataLocal2GUI(int TI);
    void GUI2TankDataLocal(int TI);
    void TankDataNimbo2GUI(int TI);
    void GUI2TankDataNimbo(int TI);
    // The per-tank edit: a change of a value of the current tank marks the chooser's tank changed
    // and copies the pages into its record.
    void MarkCurrentTankChanged();
    // Uploads the changed tanks when logged in, then saves the settings file.
    void SaveIniAndSychronize_tanks_2Nimbo(bool AddNimboTanks);
    // The tank names in chooser order.
    QStringList TankNames() const;
    // Fills the chooser from the TankCount slots and selects tank `selected` (the first when that
    // names no tank).
    void FillTankChooser(int selected);
    // Saves the measurements, pictures and animals of the current tank (slot TI) to its folder.
    void SaveTankLocalData(int TI);
    // The width limit of imported pictures (the picture-size setting); 0: none.
    int PictureMaxWidth = 0;
    // Opens the measurement entry form again after a jump (the journal supplies it).
    std::function<void()> ShowMeasurementEntryForm;

    // --- Tank settings, targets and units (TankSettings.cpp) ---------------------------------
    TargetsTab* TargetSheet;         // the targets sheet, settings tab 5
    ConverterPage* Converter;        // page 26
    QPushButton* BtnAddTankNimbo;    // the Nimbo settings tab: add the first tank of an account

    // The top-off water and the tap water's composition.
    void SE_TapwaterKHChange();
    void SE_TapwatermEqChange();
    void SE_TapwaterAlkPPMChange();
    void SE_TapwaterCaChange();
    void SE_TapwaterMgChange();
    void RGFreshwaterClick();
    void UpdateDisplayFreshwater();
    // The alkalinity target and limits: the editor of the current unit mirrors the other two.
    void MyStdKhChange();
    void MyStdALkChange();
    void MyStdAlkPPMChange();
    void MinKhChange();
    void MaxKhChange();
    void MinAlkChange();
    void MaxAlkChange();
    void MinAlkPPMChange();
    void MaxAlkPPMChange();
    void MyStdCaChange();
    void MyStdMgChange();
    void MyStdTempChange();
    void MyStdTempFChange();
    // The other targets are program settings; an edit marks the current tank changed.
    void MyN2Change() { MarkCurrentTankChanged(); }
    void MyN3Change() { MarkCurrentTankChanged(); }
    void MyAmmoChange() { MarkCurrentTankChanged(); }
    void MyIodChange() { MarkCurrentTankChanged(); }
    void MyStroChange() { MarkCurrentTankChanged(); }
    void MySiChange() { MarkCurrentTankChanged(); }
    void MyKChange() { MarkCurrentTankChanged(); }
    // The targets sheet's start values.
    void ResetWPTargets();
    void BtnResetMystdClick() { ResetWPTargets(); }
    // Shows the current tank's volumes on the calculator pages and reruns what depends on them.
    void TankVolChange();
    void BtnAddTankNimboClick() { ImgTankAddClick(); }
    // Shows BtnAddTankNimbo while logged in to an account that holds no tank.
    void PaintBtnAddTankNimbo();
    // The unit settings.
    void RB_SI_UnitsClick();
    void RB_US_UnitsClick();
    void CBUnitySystemBalLiqChange();
    void CInputAlkalinityChange();
    void UpdateUnits();
    // The standard targets, limits and unit settings into the settings model and back.
    void TankSettingsToModel(TSettingsModel& m) const;
    void TankSettingsFromModel(const TSettingsModel& m);

    // Event handlers.
    void ImgBack2MainM_AppointmentsClick();
    void ImgBack2Last_MyTanksClick();
    void ImgBack2Last_TargetValuesClick();
    void ImgBack2Last_RefSolutionsClick();
    void ImgBack2Last_CAMrecipeClick();
    void PageControlMainViewChange();
    void BorderTimerTimer();
    void LMenuMore_MyTanksClick();
    void LMyEmailAdressClick();
    void LMyWebpageClick();
    void ImgQuenloClick();
    // The "mailto:" address of the mail link: the contact address, the subject with the running
    // version and an empty body, encoded as an address must be.
    QUrl ContactMailUrl() const;
    // The registered mail program (the desktop's handler of "mailto:"), empty when none.
    std::function<QString()> DefaultEmailClient;

    // The addresses on the info page.
    QString OwnVersionText;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMainMenu();
    void buildMenuMore();
    void buildPages();
    void buildSettingsTabs();
    void buildInfoPage(QWidget* page);
    void buildTanks();
    void wireWizard();
    void buildTankSettings();
    void unitSystemClick(int system);
    // Paints / takes the tank record's fields of the unit, top-off water and reference-temperature
    // controls (part of the page copies of the tank sheet).
    void paintTankSettings(TTAnkRec& t);
    void takeTankSettings(TTAnkRec& t) const;
    // Writes the alkalinity target into the one-off correction page and the Ca/Alk/Mg line of
    // the salting page.
    void paintCamTargets();
    void runHandler(const char* name) const;
    TImage* addBackControl(QWidget* page, const QString& name, int kind, int x);
    void backToOrigin(TImage* picture);
};
