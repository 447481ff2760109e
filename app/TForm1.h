#pragma once
// The main window: the main menu on its background, the main page control whose pages slide in
// over it, the settings page control, the "more" panel, the info page and the start-up chain.
// It owns the state and the page context and creates every page (app/Pages.cpp); it hosts no
// page's handlers.
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "app/LatePages.h"
#include "core/AppState.h"
#include "core/Startup.h"
#include "core/ui/HandlerRegistry.h"
#include "core/ui/ImageLists.h"
#include "core/ui/Page.h"
#include "core/ui/PageContext.h"
#include "core/ui/PageKit.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/PageRegistry.h"
#include "online/TlsCheck.h"
#include "storage/SettingsLoader.h"
#include "storage/SettingsModel.h"
#include "storage/TankSyncServices.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class TProgressSplash;
class TImage;
class TLinkLabel;
class TPageControl;
class TBackControls;
class TMainMenu;
class TMenuMore;
class TNimboAccount;
class TFormWPEdit;

// What the start-up leaves for the window's close, the program's end and the tests to read.
struct TStartupState {
    bool IniFileStageDone = false;
    bool WebUpdateStageDone = false;
    // A request to end the program during start-up: it takes effect when the event loop would start.
    bool TerminateRequested = false;
    bool EndWithoutSaving = false;     // the user cancelled at the server check
    int ExitCode = 0;                  // the process's exit code when the start-up ends it
    std::vector<QString> StageLog;     // the stages in the order they ran
    TProgressSplash* Splash = nullptr; // shows the progress while the program starts
    CommandLineSwitches Switches;
    // Whether TLS works, asked by the connection stage; a "no" is a notice of the start.
    TTlsCheck TlsCheck;
};

class TForm1 : public QMainWindow, public TPageHost {
    Q_OBJECT
public:
    // morePages: entries of pages beyond the window's own (app/PageSet.h), added after them.
    explicit TForm1(QWidget* parent = nullptr, std::vector<TPageEntry> morePages = {});
    ~TForm1() override;

    // --- The pages ----------------------------------------------------------------------------
private:
    // The pages that are told of the tank switch, the language and the units through their
    // contract, in the order they were made.
    TPageList PageList;

public:
    // Every page, tab and form by its class (made on its first need: pages.get<SaltingPage>()),
    // and the models made with the window (pages.get<TSaltingModel>()). Declared first, it goes
    // last: what it owns outlives the window's other parts.
    TPageRegistry pages{PageList};
    const TPageList& pageList() const { return PageList; }

    // --- The state and the page context -------------------------------------------------------
    AppState State;
    TSettingsModel Settings;
    // What reading the settings file sets going (its steps and signals, storage/SettingsLoader.h).
    TSettingsLoader Loader{Settings, State};

private:
    // Reached through the page context: Ctx.Notices, Ctx.Handlers, Ctx.Steps, Ctx.Services.
    TNotices Notices;
    THandlerRegistry Handlers;
    TPageSteps Steps;
    TStartupServices Services;

public:
    std::unique_ptr<TankSyncServices> Sync = std::make_unique<TankSyncServices>();
    // The account of the sync service, which buildPages puts in Sync's place (gone when a test
    // puts other services there).
    QPointer<TNimboAccount> Account;
    TPageContext Ctx{State, Settings, Loader, Notices, Handlers, Steps, Services, Sync, *this};

    // Makes the pages of page (and, for the settings page, of its shown tab) that are made on
    // their first show; the page control calls it before it shows a page.
    void BuildPage(int page);
    void BuildSettingsTab(int tab);
    // Makes every page made on its first show (the names check, the screenshots).
    void BuildAllPages();

    // --- TPageHost ----------------------------------------------------------------------------
    QWidget* window() override { return this; }
    QWidget* page(int page) override;
    QWidget* settingsTab(int tab) override;
    void showPage(int page, int tab = -1) override;
    void showPageWithWayBack(int page) override;
    void menuCommand(int page, int tab, bool needsTank) override { MenuCommand(page, tab, needsTank); }
    void jumpToSettings(int tab, std::initializer_list<QFrame*> borders) override { JumpToSettings(tab, borders); }
    void switchToPages() override { Switch2PageControls(); }
    void runSettingsStage() override;
    void runPaintStage() override { FormCreatePaintGUI(); }
    void applyLanguage() override { ApplyLanguage(); }
    void addPage(TPage& page, QObject& lifetime) override { PageList.add(page, lifetime); }
    int screenScalePercent() const override { return ScreenScalePercent; }
    const TPageCalls& calls() const override { return Calls; }

private:
    // What one page asks of another: the pages that answer, filled in by buildPages.
    TPageCalls Calls;

public:
    void showWayBack(int tab) override;
    void languageDue() override;
    void applyDosingUnitChoice() override;
    void showMeasureTimer() override;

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
    // The exit code of a start that found the program running on its data (or its data not lockable).
    static constexpr int kExitDataInUse = 3;
    // Tells why the start cannot run on the data folder (another program holds it, or no lock
    // can be made there) and ends the start-up without them.
    void refuseDataFolder(const QString& text, bool heldByOther);
    // Saves what closing the window saves (nothing during the first start, nothing before the
    // settings file has been read).
    void FormClose();
    void MeasureTickCount(const QString& aString) { State.MeasureTickCount(aString); }
    // Applies the language to the window.
    void ApplyLanguage();
    // Styles the hint windows of the application.
    void MyShowHint();
    void SetStartupProgress(int percent);

    TStartupState Start;
    // Delivers the pending events once the window is shown. Before, nobody sees what they paint
    // and the window's first show delivers them at once: each pass before it would polish the
    // widgets made so far, which polish again when their pages take their texts and values.
    void ProcessPendingEvents();

private:
    friend void WireAccount(TForm1& form);
    friend void WireSettingsFile(TForm1& form);
    bool NimboStageDone = false;
    bool PaintGuiStageDone = false;
    bool InStartup = false; // FormCreate runs: a close waits for its end
    // While the settings loader applies the file, a page's request for the language application
    // waits for the loader's own, which comes once every page has taken its values.
    bool LanguageWaitsForLoader = false;
    bool LanguageRequested = false;
    int ScreenScalePercent = 100;
    QString ServerCheckUrl;
    QString NimboServerRoot; // the sync service's root: production, or test by the command-line switch

public:

    // --- Navigation state -----------------------------------------------------------------------
    bool MainMenuShown = true;
    bool ChildFormsCreated = false;

    // The width of the background picture: every width of the navigation is measured in it.
    int W() const;

    // --- Controls -------------------------------------------------------------------------------
    TImage* ImgBackground;
    TPageControl* PageControlMainView;
    TPageControl* PageControl2;
    std::array<QWidget*, Page::Count> Pages{};
    std::array<QWidget*, SettingsTab::Count> SettingsTabs{};

    // The main menu and the "more" panel.
    TMainMenu* MainMenu = nullptr;
    TMenuMore* MenuMore = nullptr;

    // The ways back on the pages and tabs.
    TBackControls* BackControls = nullptr;
    // Hides the highlight borders of the jumps three seconds after the first one shows.
    QTimer BorderTimer;

    TImageLists ImageLists;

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
    // Event handlers.
    // The way back of a settings tab: to the page that jumped into it.
    void BackFromSettingsTab(int tab);
    void PageControlMainViewChange();
    void BorderTimerTimer();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildPageControls();
    void buildSettingsTabs();
    // Creates every page and form with the page context, and connects the shell to them.
    void buildPages();
    void wireTankMenu();
    void wireDosing();
    void wireResultsOutdated();
    void wireSettings();
    void wireGeneralSettings();
    void wireMeasurementSync();
    // A service icon (main menu, journal, animals): a click downloads the tank again, Shift opens the site.
    void wireServiceIcon(TImage* icon);
    void providePageCalls();
    void backToOrigin(TImage* picture);
    bool SettingsApplied = false; // the pages have taken the values of a settings file
    // How the pages made on their first show take their values and answer their names.
    TLatePages Late{Ctx, ImageLists, pages, Pages, SettingsTabs, SettingsApplied, PaintGuiStageDone};
    // The hidden reset of the backup tab: Ctrl and a mouse press on one of these pictures.
    void wireHiddenReset(QWidget* page);
    // The window's own wiring of the pages made from the registry's entries.
    void addPageEntries();
    std::vector<TPageEntry> MorePages;
};
