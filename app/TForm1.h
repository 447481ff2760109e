#pragma once
// The main window: the main menu on its background, the main page control whose pages slide in
// over it, the settings page control, the "more" panel, the info page and the start-up chain.
// It owns the state and the page context and creates every page (app/Pages.cpp); it hosts no
// page's handlers.
#include <QMainWindow>
#include <QTimer>
#include <QUrl>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/AppState.h"
#include "core/Startup.h"
#include "core/ui/HandlerRegistry.h"
#include "core/ui/ImageLists.h"
#include "core/ui/PageContext.h"
#include "core/ui/PageKit.h"
#include "core/ui/PageNumbers.h"
#include "storage/SettingsModel.h"
#include "storage/TankSyncServices.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class QSplashScreen;
class ConverterPage;
class FaqPage;
class InfoPage;
class TBackupTab;
class TBadge;
class TExpanderPanel;
class TFirstStartWizard;
class TGlassButton;
class TImage;
class TInfoForm;
class TLinkLabel;
class TPageControl;
class TanksTab;
class TargetsTab;
class UnitSettingsPage;
class SaltingPage;
class OwnSaltsTab;
class RefSolutionsTab;
class TFormWPEdit;
class SalinityAssistant;
class RecipeSettingsPage;
class WaterParamsPage;
class NutrientAssistant;
class NoPoXPage;
class NutrientRaisePage;
class NutrientCheckPage;
class CaReactorPage;
class KalkwasserPage;
class CaXInfoPages;
class GeneralSettingsTab;
class LiquidDosingPage;
class ConsumptionPage;
class CamAssistantPages;
class TBalLiqInfoForm;
struct TDosingContext;

class TForm1 : public QMainWindow, public TPageHost {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // --- The state and the page context -------------------------------------------------------
    AppState State;
    TSettingsModel Settings;
    TNotices Notices;
    THandlerRegistry Handlers;
    TPageEvents Events;
    TPageSteps Steps;
    TStartupServices Services;
    std::unique_ptr<TankSyncServices> Sync = std::make_unique<TankSyncServices>();
    TPageContext Ctx{State, Settings, Notices, Handlers, Events, Steps, Services, Sync, *this};
    bool& IsFirstStart = State.IsFirstStart;

    // --- The pages (created in app/Pages.cpp) --------------------------------------------------
    // Those that hold settings or tank values are made with the window; the others on their
    // first show (or when code first reaches them), so that the main menu shows sooner.
    TanksTab* TankSheet = nullptr;              // settings tab 4
    UnitSettingsPage* UnitSettings = nullptr;   // settings tab 4, the unit groups
    TargetsTab* TargetSheet = nullptr;          // settings tab 5
    TBuiltOnDemand<TBackupTab> BackupTab;       // settings tab 2, and the wizard's restore
    TBuiltOnDemand<ConverterPage> Converter;    // page 26
    TBuiltOnDemand<FaqPage> Faq;                // page 27
    TBuiltOnDemand<InfoPage> Info;              // page 28
    TBuiltOnDemand<TFirstStartWizard> Wizard;   // pages 38 to 42
    TBuiltOnDemand<TInfoForm> InfoForm;
    // Makes the pages of page (and, for the settings page, of its shown tab) that are made on
    // their first show; the page control calls it before it shows a page.
    void BuildPage(int page);
    void BuildSettingsTab(int tab);
    // Makes every page made on its first show (the names check, the screenshots).
    void BuildAllPages();
    GeneralSettingsTab* GeneralSettings = nullptr; // settings tab 0
    SaltingPage* Salting = nullptr;             // page 3, the salinity parts of settings tabs 4 and 5
    TBuiltOnDemand<SalinityAssistant> SaltAssistant; // pages 31 to 37
    OwnSaltsTab* OwnSalts = nullptr;            // settings tab 8
    RecipeSettingsPage* RecipeSettings = nullptr; // settings tab 7
    RefSolutionsTab* RefSolTab = nullptr;      // settings tab 6
    std::unique_ptr<TFormWPEdit> WPEditForm;   // the measurement entry form
    CamAssistantPages* CamAssistant = nullptr;  // pages 14 and 15
    LiquidDosingPage* LiquidDosing = nullptr;   // page 17
    ConsumptionPage* Consumption = nullptr;     // page 18
    TBalLiqInfoForm* BalLiqInfoForm = nullptr;
    WaterParamsPage* WaterParams = nullptr;     // page 0, the measurement log
    NutrientAssistant* Nutrients = nullptr;     // pages 4 to 10
    NoPoXPage* NutrientReduction = nullptr;     // page 11
    NutrientRaisePage* NutrientRaising = nullptr; // page 12
    NutrientCheckPage* NutrientChecking = nullptr; // page 13
    CaReactorPage* CaReactor = nullptr;         // page 20
    KalkwasserPage* Kalkwasser = nullptr;       // page 24
    CaXInfoPages* CaXInfo = nullptr;            // pages 19, 21, 22, 23 and 25

    // --- TPageHost ----------------------------------------------------------------------------
    QWidget* window() override { return this; }
    QWidget* page(int page) override;
    QWidget* settingsTab(int tab) override;
    void showPage(int page, int tab = -1) override;
    void menuCommand(int page, int tab, bool needsTank) override { MenuCommand(page, tab, needsTank); }
    void jumpToSettings(int tab, std::initializer_list<QFrame*> borders) override { JumpToSettings(tab, borders); }
    void switchToPages() override { Switch2PageControls(); }
    void runSettingsStage() override;
    void runPaintStage() override { FormCreatePaintGUI(); }
    void applyLanguage() override { ApplyLanguage(); }

    // --- Start-up -----------------------------------------------------------------------------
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
    // Saves what closing the window saves (nothing during the first start, nothing before the
    // settings file has been read).
    void FormClose();
    void MeasureTickCount(const QString& aString) { State.MeasureTickCount(aString); }
    // Applies the language to the window.
    void ApplyLanguage();
    // Styles the hint windows of the application.
    void MyShowHint();
    void SetStartupProgress(int percent);

    bool IniFileStageDone = false;
    bool NimboStageDone = false;
    bool PaintGuiStageDone = false;
    bool WebUpdateStageDone = false;
    // A request to end the program during start-up: it takes effect when the event loop would start.
    bool TerminateRequested = false;
    bool InStartup = false; // FormCreate runs: a close waits for its end
    bool EndWithoutSaving = false; // the user cancelled at the server check
    std::vector<QString> StageLog; // the stages in the order they ran
    QSplashScreen* Splash = nullptr; // shows the progress while the program starts
    std::array<bool, MaxTanks> TankChangedAtStart{};
    int ScreenScalePercent = 100;
    CommandLineSwitches Switches;
    QString ServerCheckUrl;
    QString NimboServerRoot; // the sync service's root: production, or test by the command-line switch

    // --- Navigation state -----------------------------------------------------------------------
    bool MainMenuShown = true;
    bool ChildFormsCreated = false;
    int LastChosenPage = 0;
    int LastChosenSettingsTab = 0;

    // The width of the background picture: every width of the navigation is measured in it.
    int W() const;

    // --- Controls -------------------------------------------------------------------------------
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

    // The tank controls of the main menu.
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
    // Hides the highlight borders of the jumps three seconds after the first one shows.
    QTimer BorderTimer;

    TImageLists ImageLists;
    // What the dosing pages share: the Balling results and the hand-over to their forms.
    std::unique_ptr<TDosingContext> Dosing;
    // Opens the measurement entry form again after a jump (the journal supplies it).
    std::function<void()> ShowMeasurementEntryForm;

    // --- Navigation -----------------------------------------------------------------------------
    void Switch2PageControls();
    void Switch2MainMenue(bool ForceDisplay);
    void RememberLastChosenMenu();
    // A command of the main menu, a shortcut or the "more" panel: page (and settings tab).
    void MenuCommand(int page, int tab, bool needsTank, TImage* hidePrevious = nullptr);
    // True when at least one tank exists; otherwise, with Ask2AddTank, offers to create one.
    bool CheckIfTanksAreAvailable(bool Ask2AddTank);
    // A jump into a settings tab from a page: remembers the page, shows the tab's way back,
    // selects the tab and frames the setting for three seconds.
    void JumpToSettings(int tab, std::initializer_list<QFrame*> borders);
    void ShowMenuMore();
    void HideMenuMore();
    // A language flag of the "more" panel: closes the panel and switches to the language.
    void ImgLanClick(int language);
    // The tank controls of the main menu for the tank list and the current tank.
    void PaintTankMenu();

    // Event handlers.
    void ImgBack2MainM_AppointmentsClick();
    void ImgBack2Last_MyTanksClick();
    void ImgBack2Last_TargetValuesClick();
    void ImgBack2Last_RefSolutionsClick();
    void ImgBack2Last_CAMrecipeClick();
    void PageControlMainViewChange();
    void BorderTimerTimer();
    void LMenuMore_MyTanksClick();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildMainMenu();
    void buildMenuMore();
    void buildPageControls();
    void buildSettingsTabs();
    // Creates every page and form with the page context, and connects the shell to them.
    void buildPages();
    void wireTankMenu();
    void wireDosing();
    void wireWizard();
    void wireSettings();
    TImage* addBackControl(QWidget* page, const QString& name, int kind, int x);
    void backToOrigin(TImage* picture);
    // What the pages (numbers) of a page made after the window need to look as if it had been
    // made with it: the entries of the binding table for them, then the units.
    void finishPageMadeLate(std::initializer_list<int> pages);
    void finishTabMadeLate(int tab);
    // A page made late that keeps values in the settings file: join adds its steps of the
    // settings model (TPageSteps::CollectSettings, ApplySettings) to the window's.
    void joinSettingsLate(const std::function<void(TPageSteps&)>& join);
    bool SettingsApplied = false; // the pages have taken the values of a settings file
    // The hidden reset of the backup tab: Ctrl and a mouse press on one of these pictures.
    void wireHiddenReset(QWidget* page);
};
