#pragma once
// The main window: the main menu on its background, the main page control whose pages slide in
// over it, the settings page control, the "more" panel, and the operations where pages meet.
#include <QMainWindow>
#include <QTimer>
#include <array>
#include <functional>

#include "core/AppState.h"
#include "core/Startup.h"

class QFrame;
class QSplashScreen;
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
};

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    AppState State;
    TStartupServices Services;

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
    QString StartFolder, ProgramFolder, DefaultDataFolder, WorkingFolder, SettingsFolder, DataFolder;
    QString LocalUserID; // this run's user identifier
    QString LastRunVersionText;
    int OwnVersionInt = 0;
    QString ServerCheckUrl;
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
    QLabel* LTanknameChoosen;
    TLinkLabel* LNoTankYet;
    TBadge* SINrOfTanksMainpage;
    TBadge* SICalendar;
    TImage* ImgNimboOnline;
    TImage* ImgNimboOffline;
    TImage* ImgNoInternet;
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
    // Settings tab 2 (data folder, backup and restore) and the wizard's restore from a backup.
    TBackupTab* BackupTab = nullptr;

    // --- Operations -------------------------------------------------------------------------
    void Switch2PageControls();
    void Switch2MainMenue(bool ForceDisplay);
    void RememberLastChosenMenu();
    // A command of the main menu, a shortcut or the "more" panel: page (and settings tab).
    void MenuCommand(int page, int tab, bool needsTank, TImage* hidePrevious = nullptr);
    // Shows the main menu's captions from the text table.
    void PaintMenuTexts();
    // A jump into a settings tab from a page: remembers the page, shows the tab's way back,
    // selects the tab and frames the setting for three seconds.
    void JumpToSettings(int tab, std::initializer_list<QFrame*> borders);
    void ShowMenuMore();
    void HideMenuMore();

    // The tank check of the menu; the tank issue supplies the real one.
    std::function<bool(bool Ask2AddTank)> CheckIfTanksAreAvailable = [](bool) { return true; };
    // Opens the measurement entry form again after a jump (the journal supplies it).
    std::function<void()> ShowMeasurementEntryForm;

    // Event handlers.
    void ImgBack2MainM_AppointmentsClick();
    void ImgBack2Last_MyTanksClick();
    void ImgBack2Last_TargetValuesClick();
    void ImgBack2Last_RefSolutionsClick();
    void ImgBack2Last_CAMrecipeClick();
    void PageControlMainViewChange();
    void BorderTimerTimer();
    void LMenuMore_MyTanksClick();

    // The addresses on the info page.
    QString ContactMailAddress;
    QString WebSiteAddress;
    QString ForumAddress;
    QString OwnVersionText;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMainMenu();
    void buildMenuMore();
    void buildPages();
    void buildSettingsTabs();
    void buildInfoPage(QWidget* page);
    TImage* addBackControl(QWidget* page, const QString& name, int kind, int x, int hintRow);
    void backToOrigin(TImage* picture);
};
