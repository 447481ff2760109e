#pragma once
// What a page is given when it is built: the program state, the settings model and its loader (with
// its ordered lists), the notices, the handlers the language bindings run by name, the ordered
// step lists of the window it contributes to, and the window that hosts it (through which it
// reaches the tank model's copies and the other pages' calls). A page keeps the context and never
// reaches into another page's widgets: what crosses pages goes through these.
#include <QObject>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/ui/Dialogs.h"
#include "core/ui/HandlerRegistry.h"
#include "core/ui/PageCalls.h"
#include "core/ui/Refreshes.h"
#include "core/StepList.h"

class QFrame;
class QLabel;
class TFloatSpinEdit;
class QWidget;
struct AppState;
struct TSettingsModel;
class TSettingsLoader;
class TankSyncServices;
class TPage;

// What the window itself runs and the pages contribute their steps to (the step numbers fix the
// order); the other ordered lists belong to the models that run them: the settings loader's
// (storage/SettingsLoader.h), the tank model's copies (core/ui/TanksTabCalls.h), the unit
// settings' reruns (core/ui/UnitSettingsCalls.h).
struct TPageSteps {
    // The start-up's paint stage (the window's start runs it): the pages painted and the current
    // tank loaded.
    TStepList<> PaintStage;
    // What each page saves: run by the window's save of its settings and tank lists
    // (SaveSettingsAndTankLists, at its close and before a backup).
    TStepList<> SaveAtClose;
    // The refreshes (the unit pass) and their hold, which the window's start keeps while it
    // applies the settings file and paints the pages.
    TRefreshes Refreshes;
};

// What the other subsystems do for the start-up and shutdown. Each starts as the honest minimum
// (nothing loaded, nothing saved, no connection) and never reports a success that did not happen.
struct TStartupServices {
    // Reads the settings file; false when there is none (the first start).
    std::function<bool()> LoadIniFile;
    std::function<void()> SaveIniFile;
    // Whether TLS can be used (asked on a thread of its own at the start).
    std::function<bool()> TlsAvailable;
    // Fetches a file from the maker's site; false when the request fails.
    std::function<bool(const QString& url)> CheckInetFileAccess;
    // Sets the connection state (server check, silent login, upload of changed tanks).
    std::function<void(bool DLcheck, bool NimboCheck, bool SyncTanksIntoNimbo)> CheckConnectionStatus;
    // The service stage's login and merge.
    std::function<void()> NimboStageWork;
    // The update check of the last stage: true when a newer version is offered.
    std::function<bool()> CheckForUpdate;
    // Shows the version history (after an update: true).
    std::function<void(bool IsUpdated)> PaintHistory;
    // Shows the state of the connection and of the sync service.
    std::function<void()> PaintConnectionStatus;
    // Repaints the journal pages of the current tank after a tank switch.
    std::function<void()> PaintJournalPages;
    // Records a note of a page (the salting results, the dosing page, the calendar) in the
    // current tank's measurement log, dated now (moved off a midnight when correctDateTime),
    // and saves and shows it; false when the log is full.
    std::function<bool(const QString& text, bool correctDateTime)> AppendCommentMeasurement;
};

// The window the pages live in: its page controls, its navigation and its start-up stages.
class TPageHost {
public:
    virtual ~TPageHost() = default;
    // The window tells page (which lives as long as lifetime) of the tank shown, the language
    // and the units from now on (core/ui/Page.h).
    virtual void addPage(TPage& page, QObject& lifetime) = 0;
    // The display scale of the screen the window is on, in percent (100 at 96 dots per inch).
    virtual int screenScalePercent() const { return 100; }
    // What one page asks of another (core/ui/*Calls.h), through the one table of the window
    // (core/ui/PageCalls.h): call<ITanksTab>().Change2MyTank(); a page not made yet is made first.
    virtual const TPageCalls& calls() const = 0;
    template <typename I>
    I& call() {
        return calls().get<I>();
    }
    // The same under the names the pages know them by.
    ISaltingPage& saltingPage() { return call<ISaltingPage>(); }
    IFaqPage& faqPage() { return call<IFaqPage>(); }
    // The targets sheet (settings tab 5): its jumps and what it shows for the salting page.
    ITargetsSheet& targetsSheet() { return call<ITargetsSheet>(); }
    ITanksTab& tanksTab() { return call<ITanksTab>(); }
    // The dosing pages that other pages call (core/ui/DosingCalls.h).
    IRecipeTab& recipeTab() { return call<IRecipeTab>(); }
    ILiquidDosing& liquidDosing() { return call<ILiquidDosing>(); }
    IConsumption& consumption() { return call<IConsumption>(); }
    ICaAlkMg& caAlkMg() { return call<ICaAlkMg>(); }
    // The recipe in use, whether its settings tab is made or not (never makes the tab).
    IRecipeInUse& recipeInUse() { return call<IRecipeInUse>(); }
    // The program update: its offer of the download page and the password-reset label.
    IWebUpdate& webUpdate() { return call<IWebUpdate>(); }
    // The account of the sync service (settings tab 1).
    IAccountCalls& account() { return call<IAccountCalls>(); }
    // The small info window (core/ui/InfoFormCalls.h).
    IInfoForm& infoForm() { return call<IInfoForm>(); }
    // The first-start wizard (core/ui/WizardCalls.h).
    IFirstStartWizard& firstStartWizard() { return call<IFirstStartWizard>(); }
    // The journal page and its entry form (core/ui/JournalCalls.h).
    IJournal& journal() { return call<IJournal>(); }
    IEntryForm& entryForm() { return call<IEntryForm>(); }
    // The window's open dialog (OpenDlgImport), made at its first use: a caller gives it its title
    // and filter (ChooseOpenFileDialog, core/ui/Dialogs.h).
    QFileDialog& openDialog() { return call<QFileDialog>(); }
    // The root of every lookup by object name.
    virtual QWidget* window() = 0;
    virtual QWidget* page(int page) = 0;
    virtual QWidget* settingsTab(int tab) = 0;
    // Brings a page forward (and a settings tab), without the slide from the main menu.
    virtual void showPage(int page, int tab = -1) = 0;
    // The same with the page's way back to the page it was reached from (its previous-page
    // picture) shown.
    virtual void showPageWithWayBack(int page) = 0;
    // A command of the main menu: the page (and settings tab) slides in; needsTank asks for a
    // tank first when there is none.
    virtual void menuCommand(int page, int tab, bool needsTank) = 0;
    // A jump into a settings tab from a page: the way back is shown, the borders frame the
    // setting for three seconds.
    virtual void jumpToSettings(int tab, std::initializer_list<QFrame*> borders) = 0;
    // The pages slide in over the main menu (or, during the first start, simply show).
    virtual void switchToPages() = 0;
    // The start-up stages that the first-start wizard runs again.
    virtual void runSettingsStage() = 0;
    virtual void runPaintStage() = 0;
    // Shows the texts of the current language (the language application, or the window's own).
    virtual void applyLanguage() = 0;
    // Shows the way back of a settings tab (as a jump does) without jumping.
    virtual void showWayBack(int tab) = 0;
    // Shows the texts of the current language again; while the settings loader applies the file,
    // once, after it (the loader's own application).
    virtual void languageDue() = 0;
    // The dosing unit taken from the unit settings' choice, with what follows it there (the start
    // shows the recipe in the units chosen).
    virtual void applyDosingUnitChoice() = 0;
    // A page's timer button: the measuring timer shows over the window (not modally).
    virtual void showMeasureTimer() = 0;
};

// Notices to the user: what a model operation reports (a failed write, a capped list, a repaired
// file), each an information box through core/ui/Dialogs. While the start-up runs they wait and
// are shown once the window is up; within one event (a tank switch, a close, a load) the same
// text shows once, after the event. Outside both a notice shows at once.
class TNotices {
public:
    TNotices();
    // How a notice is shown: the message box of core/ui/Dialogs (a test may record instead).
    std::function<void(const QString& text, TMsgDlgType type)> Show;
    // Empty texts are ignored.
    void Notify(const QString& text, TMsgDlgType type = mtInformation);
    // The start-up: notices wait until Release, which shows them, each distinct text once.
    void Hold();
    void Release();
    bool Held() const { return held_; }

    // One event: notices given while it lives are shown when the outermost one ends.
    class Event {
    public:
        explicit Event(TNotices& notices);
        ~Event();
        Event(const Event&) = delete;
        Event& operator=(const Event&) = delete;

    private:
        TNotices& notices_;
    };

private:
    struct Waiting {
        QString text;
        TMsgDlgType type;
    };
    void showWaiting();
    std::vector<Waiting> waiting_;
    int events_ = 0;
    bool held_ = false;
};

struct TPageContext {
    AppState& State;
    TSettingsModel& Settings;
    // What reading the settings file sets going: the models and pages add their steps to its
    // ordered lists (their values collected and applied, what follows reading) and follow its
    // signals (storage/SettingsLoader.h).
    TSettingsLoader& Loader;
    TNotices& Notices;
    THandlerRegistry& Handlers;
    TPageSteps& Steps;
    TStartupServices& Services;
    // The calls to the sync service; the default is not logged in and sends nothing.
    std::unique_ptr<TankSyncServices>& Sync;
    TPageHost& Host;
};

// The sync services of the context, their notices pointed at the context's notice path (a test or
// the online subsystem may have put other services in place).
TankSyncServices& SyncServices(TPageContext& ctx);

// The copies between the record of slot TI and the pages: the steps of every model and page in
// their order, from the tank model's lists (ctx.Host.tanksTab().tankCopies(),
// core/ui/TanksTabCalls.h), to which they add them. Nothing runs for a slot outside the 50; the page-to-record copy GUI2TankDataNimbo runs
// only while the current tank's pages are painted and no code is changing linked controls.
void TankDataLocal2GUI(TPageContext& ctx, int TI);
void GUI2TankDataLocal(TPageContext& ctx, int TI);
void TankDataNimbo2GUI(TPageContext& ctx, int TI);
void GUI2TankDataNimbo(TPageContext& ctx, int TI);

// The per-tank edit: a change of a value of the current tank marks it changed and copies the
// pages into its record (the GUI2TankDataNimbo steps).
void MarkCurrentTankChanged(TPageContext& ctx);

// Writes what the window holds: the settings file (the pages' values and the tank records) and,
// with a tank shown, the lists of the current tank. A close does it, and a backup before it
// archives the files.
void SaveSettingsAndTankLists(TPageContext& ctx);

// The tank whose volumes the calculator pages show, the one chosen in the tank chooser: -1 when
// there is no tank, -2 while the choice names none (then nothing is shown anew). A page made on
// its first show starts from it.
int VolumesTank(const AppState& state);
// A tank's volume as the calculator pages' headers show it: "500.0 L", in US units "132.1 gal".
QString TankVolumeHeader(double litres, int unitSystem);
// The volume of tank TI in whole litres and in gallons with one decimal in the two labels of a
// dosing page; "---" in both for TI -1 (no tank).
void ShowTankVolumeLabels(QLabel* litres, QLabel* gallons, const AppState& state, int TI);
// The volume of tank TI into a dosing page's two linked editors (their handlers run as for a
// value set by code); false, with nothing set, when TI names no slot.
bool ShowTankVolumeEditors(TFloatSpinEdit* litres, TFloatSpinEdit* gallons, const AppState& state, int TI);
