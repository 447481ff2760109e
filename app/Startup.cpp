// Start-up and shutdown of the main window: the chain of stages, each run at most once.
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstdio>
#include <QDir>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QToolTip>

#include "core/Identifiers.h"
#include "core/SyncedRecord.h"
#include "core/OwnVersion.h"
#include "core/ui/Dialogs.h"
#include "core/ui/DosingCalls.h"
#include "online/NimboAccount.h"
#include "online/Endpoints.h"
#include "online/NimboTransport.h"
#include "online/HttpClient.h"
#include "app/TForm1.h"
#include "app/ProgressSplash.h"
#include "core/ui/InfoPage.h"
#include "core/ui/UiHelpers.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/QtTranslations.h"
#include "i18n/TextTable.h"
#include "journal/WaterParams.h"
#include "storage/BackupArchive.h"
#include "storage/DataFolder.h"
#include "storage/InstanceLock.h"
#include "storage/SettingsFile.h"
#include "app/SettingsWiring.h"
#include "storage/ui/BackupTab.h"

namespace {
constexpr int kRowCriticalIssue = 1939;
// The switch ResetWindowsPos was given: the window goes to the top-left corner.
constexpr int kRowResetWindowsPos = 4050;
} // namespace

void TForm1::SetStartupProgress(int percent) {
    State.StartupProgress = percent;
    if (Start.Splash) Start.Splash->showProgress(QStringLiteral("%1\n%2%").arg(State.OwnVersionText).arg(percent));
}

void TForm1::ProcessPendingEvents() {
    if (isVisible()) QApplication::processEvents();
}

void TForm1::MyShowHint() {
    // Every hint of the window: Calibri (its metric twin) 10 pt, black on white, black frame.
    QFont font(QStringLiteral("Carlito"));
    font.setPointSize(10);
    QToolTip::setFont(font);
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, Qt::white);
    palette.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(palette);
}

void TForm1::FormCreate(const QStringList& arguments) {
    InStartup = true;
    // A host that lets one request of the start time out is not asked again before the window is up.
    HttpClient::Instance().SetSkipSilentHosts(true);
    SetStartupProgress(2);
    DefineWPArrays();
    // The language of the system, for the texts and Qt's buttons of every box from the first on.
    // The settings loader applies the language to the window, the file's or this one at a first
    // start, and nothing before it shows the window's texts: without a loader it is applied
    // here, while nothing counts as an edit.
    UseSystemLanguage();
    // The outside addresses of this installation, before anything uses one.
    const QStringList endpointProblems = LoadEndpoints();
    if (!endpointProblems.isEmpty()) MessageDlg(endpointProblems.join(QStringLiteral("\r\n")), mtWarning, mbOK);
    // The info page's two lines about this installation.
    pages.whenBuilt<InfoPage>([](InfoPage& info) { info.ShowInstallation(); });
    const QScreen* screen = QApplication::primaryScreen();
    State.IsFirstStart = true;
    if (!Services.LoadIniFile) ApplyLanguage();
    State.IsFirstStart = false;
    ScreenScalePercent = screen ? static_cast<int>(std::nearbyint(screen->logicalDotsPerInch() * 100 / 96)) : 100;
    SetStartupProgress(4);
    MyShowHint();
    MeasureTickCount(QStringLiteral("Creating Form1..."));

    State.OwnVersionText = GetOwnVersionStr();
    State.OwnVersionInt = GetOwnVersionInt();
    CompleteQuestionMailRow(State.OwnVersionText, Endpoints().ContactMailAddress);
    State.LocalUserID = CreateGuid(false);

    SetStartupProgress(8);
    Start.Switches = ReadCommandLineSwitches(arguments);
    State.UnvealCAMSettingsOn = Start.Switches.UnvealCAMSettings;
    // The settings page on its tank tab, behind the main menu: nobody sees it there, so nothing is
    // made for it yet.
    PageControl2->park(SettingsTab::Tanks);
    PageControlMainView->park(Page::Settings);
    // The addresses of this installation, and the maker's contact block on the info page.
    NimboServerRoot = NimboServerRootFor(Start.Switches.UseTestCloudServer);
    if (Account) Account->Transport.NimboServerRoot = NimboServerRoot;
    HttpClient::Instance().Configure(Endpoints());
    pages.whenBuilt<InfoPage>([](InfoPage& info) { info.ShowVersionAndContact(); });
    // The server check asks the maker's site only when one is configured.
    const QUrl check(::ServerCheckUrl());
    ServerCheckUrl = IsPlaceholderUrl(check) ? QString() : check.toString();
    if (!Services.CheckInetFileAccess)
        Services.CheckInetFileAccess = [](const QString& url) { return HttpClient::Instance().Get(QUrl(url)).ok; };

    SetStartupProgress(20);
    // Where the settings and the data live.
    TFolders& f = State.Folders;
    f.StartFolder = QCoreApplication::applicationDirPath();
    f.ProgramFolder = QCoreApplication::applicationDirPath();
    f.DefaultDataFolder = DefaultSettingsFolder();
    // A restore that a crash cut short is finished or undone before anything reads the folder.
    Notices.Notify(RecoverInterruptedRestore(f.DefaultDataFolder));
    const DataFolderDecision folders = DecideDataFolder(f.StartFolder, f.DefaultDataFolder);
    f.WorkingFolder = folders.WorkingFolder;
    State.DataFolder = f.WorkingFolder;
    f.SettingsFolder = f.DefaultDataFolder;
    if (TBackupTab* tab = pages.ifBuilt<TBackupTab>()) tab->ShowDataFolder();

    // The picture lists of the pages; what could not be loaded is shown once.
    const QString pictureErrors = InitImageListData(ImageLists);
    if (!pictureErrors.isEmpty()) ShowMessage(pictureErrors);

    SetStartupProgress(23);
    MeasureTickCount(QStringLiteral("Check Internet Access "));
    State.SalinityEditLock = true;
    State.LastTankID = CreateGuid(true);
    FormCreateCheckFirewallPermission();
    SetStartupProgress(26);
    FormCreateFilePostLoading();
    HttpClient::Instance().SetSkipSilentHosts(false);
    InStartup = false;
}

void TForm1::FormCreateCheckFirewallPermission() {
    Start.StageLog.push_back(QStringLiteral("ServerCheck"));
    SetStartupProgress(25);
    MeasureTickCount(QStringLiteral("FirewallPermissions - Started"));
    if (!QDir().mkpath(State.Folders.DefaultDataFolder))
        MessageDlg(QStringLiteral("Error: i couldn't write to your Roaming Directory!!!"), mtError, mbOK);
    // Without a configured maker's site there is nothing to check.
    if (!ServerCheckUrl.isEmpty() && Services.CheckInetFileAccess && !Services.CheckInetFileAccess(ServerCheckUrl)) {
        const int answer = MessageDlg(UiText(kRowCriticalIssue) + QStringLiteral("\r\n") + QCoreApplication::applicationFilePath(),
                                      mtError, mbOK | mbCancel);
        if (answer == mrCancel) {
            MeasureTickCount(QStringLiteral("FirewallPermissions - Ended"));
            Start.TerminateRequested = true;
            Start.EndWithoutSaving = true;
        }
    }
}

void TForm1::FormCreateFilePostLoading() {
    Start.StageLog.push_back(QStringLiteral("Connection"));
    SetStartupProgress(27);
    MeasureTickCount(QStringLiteral("FormCreateFilePostLoading - Started"));
    if (Services.CheckConnectionStatus) Services.CheckConnectionStatus(true, false, false);
    // TLS as Qt answers it, asked while the start goes on; its warning shows like every notice of
    // the start, once the window is up. Nothing is ever downloaded.
    Start.TlsCheck.start(Services.TlsAvailable);
    SetStartupProgress(28);
    MeasureTickCount(QStringLiteral("FormCreateFilePostLoading - Ended"));
    FormCreateIniFile();
}

void TForm1::FormCreateIniFile() {
    if (Start.IniFileStageDone) return;
    Start.StageLog.push_back(QStringLiteral("Settings"));
    SetStartupProgress(29);
    MeasureTickCount(QStringLiteral("FormCreateIniFile - Started"));
    {
        BusyCursor busy;
        if (Services.LoadIniFile) {
            State.SettingsFileLoaded = Services.LoadIniFile();
        } else {
            State.IsFirstStart = true;
            State.SettingsFileLoaded = false;
            ShowFirstStartWizard();
        }
    }
    Start.IniFileStageDone = true;
    // One program per data folder: the data are this program's only once it holds their lock
    // (and, after a move cut short, the locks of both its folders).
    if (const TSettingsFile* file = SettingsFileOf(*this); file && !file->HeldMoveLockFile.isEmpty()) {
        const QString& lockFile = file->HeldMoveLockFile;
        refuseDataFolder(LockRefusalMessage(QFileInfo(lockFile).path(), lockFile, TInstanceLock::State::HeldByOther), true);
        return;
    }
    if (TInstanceLock::State lock; !DataFolderLocks().Hold(State.DataFolder, &lock)) {
        refuseDataFolder(LockRefusalMessage(State.DataFolder, DataFolderLockFile(State.DataFolder), lock),
                         lock == TInstanceLock::State::HeldByOther);
        return;
    }
    DataFolderLocks().KeepOnly(State.DataFolder);
    // What saves cut short by a kill left beside the files goes; no backup takes it in either.
    QStringList tankIDs;
    for (const TTAnkRec& t : State.TankList) tankIDs << t.TankID;
    RemoveSaveLeftoversAtStart(State.Folders.SettingsFolder, State.DataFolder, tankIDs);
    State.Phase = TStartupPhase::SettingsRead;
    MeasureTickCount(QStringLiteral("FormCreateIniFile - Ended"));
    // Without a settings file the chain stops here: the first-start wizard takes over.
    if (!State.IsFirstStart) FormCreateNimbo();
}

void TForm1::refuseDataFolder(const QString& text, bool heldByOther) {
    // Told on the terminal too; then the start ends without reading or writing the data.
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    MessageDlg(text, heldByOther ? mtInformation : mtError, mbOK);
    Start.TerminateRequested = true;
    Start.EndWithoutSaving = true;
    Start.ExitCode = kExitDataInUse;
}

void TForm1::ShowFirstStartWizard() {
    Switch2PageControls();
    PageControlMainView->setTabIndex(Page::WizardLanguage);
}

void TForm1::FormCreateNimbo() {
    if (NimboStageDone) return;
    Start.StageLog.push_back(QStringLiteral("Nimbo"));
    SetStartupProgress(30);
    MeasureTickCount(QStringLiteral("FormCreateNimbo - Started"));
    if (Services.NimboStageWork) Services.NimboStageWork();
    SetStartupProgress(32);
    MeasureTickCount(QStringLiteral("FormCreateNimbo - Ended"));
    NimboStageDone = true;
    FormCreatePaintGUI();
}

void TForm1::FormCreatePaintGUI() {
    if (PaintGuiStageDone) return;
    Start.StageLog.push_back(QStringLiteral("Paint"));
    SetStartupProgress(57);
    MeasureTickCount(QStringLiteral("FormCreatePaintGUI - Started"));
    // The language was applied by the settings loader; the last stage applies it once more with the
    // handlers that run only after the start.
    const WindowPlacement placement = [&] {
        std::vector<QRect> monitors;
        for (const QScreen* s : QApplication::screens()) monitors.push_back(s->geometry());
        const QScreen* primary = QApplication::primaryScreen();
        return ResetMainFormPosition(frameGeometry(), monitors, primary ? primary->availableVirtualSize() : QSize(1024, 768));
    }();
    move(placement.topLeft);
    if (placement.resetToMonitor) MessageDlg(UiText(1934), mtInformation, mbOK);

    SetStartupProgress(58);
    std::array<bool, MaxTanks> changedBefore{};
    for (int i = 0; i < MaxTanks; ++i) changedBefore[i] = State.TankList[i].HasChanged;
    State.SalinityEditLock = false;
    State.MainGuiReady = true;
    State.GridsReady = true;
    {
        // The refreshes the pages' paint steps call run once, when the last step has run. The
        // change handlers the painting runs are no edit: they mark no tank (MarkCurrentTankChanged).
        State.PaintStageRuns = true;
        const auto painted = qScopeGuard([this] { State.PaintStageRuns = false; });
        THeldRefreshes held(Steps.Refreshes);
        Steps.PaintStage.run();
    }
    // Nor is any other mark this stage set; an upload of the stage stays done.
    SetStartupProgress(71);
    for (int i = 0; i < MaxTanks; ++i) State.TankList[i].HasChanged = changedBefore[i] && State.TankList[i].HasChanged;
    PaintGuiStageDone = true;
    SetStartupProgress(72);
    MeasureTickCount(QStringLiteral("FormCreatePaintGUI - Ended"));
    ProcessPendingEvents();
    FormCreateWebUpdate();
}

void TForm1::FormCreateWebUpdate() {
    if (Start.WebUpdateStageDone) return;
    Start.StageLog.push_back(QStringLiteral("Update"));
    SetStartupProgress(74);
    if (Services.CheckForUpdate) Services.CheckForUpdate();
    SetStartupProgress(80);
    Start.WebUpdateStageDone = true;
    State.StartupDone = true;
    State.Phase = TStartupPhase::Running;
    State.IsFirstStart = false;
    // The language applied once more and the recipe in use put back on its pages: no edit of the
    // tank on the screen.
    TNoTankEdit noEdit(State);
    ApplyLanguage();
    recipeInUse().applyListedRecipe();
    if (Start.Switches.ResetWindowsPos) {
        MessageDlg(UiText(kRowResetWindowsPos), mtInformation, mbOK);
        move(0, 0);
    }
    MainMenuShown = false;
    Switch2MainMenue(true);
    ProcessPendingEvents();
}

void TForm1::runSettingsStage() {
    Start.IniFileStageDone = false;
    FormCreateIniFile();
}

namespace {
constexpr int kRowSettingsNotWritten = 4107;

// Every change since the start lives in the settings file: one that cannot be written (a full
// disk, a read-only folder) is told, and the user tries again or leaves without it.
void retrySettingsSave(TForm1& form) {
    const TSettingsFile* file = SettingsFileOf(form);
    while (file && !file->SaveError().isEmpty() && form.Ctx.Services.SaveIniFile) {
        const QString path = QDir(form.State.Folders.SettingsFolder).filePath(kSettingsFileName);
        if (MessageDlg(UiText(kRowSettingsNotWritten).arg(QDir::toNativeSeparators(path), file->SaveError()), mtError,
                       mbRetry | mbIgnore) != mrRetry)
            return;
        form.Ctx.Services.SaveIniFile();
    }
}
} // namespace

void TForm1::FormClose() {
    // A wizard left half way saves nothing: the next start begins with the wizard again. Before
    // the settings file has been read the pages hold start values, not the user's. After a
    // restore, a deletion of the local data or the reset nothing in memory is written over the files.
    if (State.IsFirstStart || State.Phase == TStartupPhase::Starting || State.NoSaveAfterReset) return;
    TNotices::Event closing(Notices);
    State.Folders.SettingsFolder = State.Folders.DefaultDataFolder;
    SaveSettingsAndTankLists(Ctx);
    retrySettingsSave(*this);
    if (State.CurrentTankIndex >= 0) QFile::remove(QDir(State.Folders.DefaultDataFolder).filePath(QStringLiteral("KorviVersion.txt")));
}

void TForm1::closeEvent(QCloseEvent* e) {
    // A close while the start-up runs (a logout, a termination signal) waits for its end: the
    // program then ends the way a normal close ends it.
    if (InStartup) {
        Start.TerminateRequested = true;
        e->ignore();
        return;
    }
    FormClose();
    e->accept();
}
