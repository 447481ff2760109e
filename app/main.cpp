// Entry point of OrloCalculator.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include "app/ProgressSplash.h"
#include "app/SettingsWiring.h"
#include "app/TForm1.h"
#include "core/FileWriter.h"
#include "core/ui/AppInit.h"
#include "core/ui/Artwork.h"
#include "core/ui/Dialogs.h"
#include "i18n/QtTranslations.h"
#include "i18n/TextTable.h"
#include "storage/InstanceLock.h"
#include "storage/SettingsFile.h"
#include "storage/ui/GeneralSettingsTab.h"
#include "tables/BuiltInTables.h"

namespace {
// A termination request of the session (SIGTERM at logout, SIGINT) is written by the signal
// handler into a socket pair and read on the UI thread. The handler is installed before anything
// else, so that a request made while the program is still starting waits in the pair.
int signalPair[2] = {-1, -1};

void onTerminate(int) {
    const int saved = errno;
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(signalPair[0], &c, 1);
    errno = saved;
}

void catchTerminationRequests() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalPair) != 0) return;
    struct sigaction sa {};
    sa.sa_handler = onTerminate;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

// Reads the requests once the main window exists (what came before is read at the next event
// processing). Until the event loop runs a request marks the start-up to end: main then ends the
// program the way a normal close ends it. From then on it closes the window the normal way and
// ends the loop. Either way nobody is there to answer a message box or a form: those open are
// closed, and so is every one that opens afterwards.
class TerminationRequests : public QObject {
public:
    // Without a window (a start that only tells why it ends) a request closes the boxes alone.
    explicit TerminationRequests(QObject* parent, TForm1* form) : QObject(parent), form_(form) {
        if (signalPair[1] < 0) return;
        auto* notifier = new QSocketNotifier(signalPair[1], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, &TerminationRequests::take);
    }
    bool LoopRunning = false;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show)
            if (auto* w = qobject_cast<QWidget*>(watched); w && w != form_ && w->isWindow() && w->isModal())
                QTimer::singleShot(0, w, &QWidget::close);
        return false;
    }

private:
    void take() {
        char buffer[64];
        bool requested = false;
        while (::read(signalPair[1], buffer, sizeof buffer) > 0) requested = true;
        if (!requested) return;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != form_ && w->isModal() && w->isVisible()) w->close();
        if (!closingModals_) {
            closingModals_ = true;
            qApp->installEventFilter(this);
        }
        if (!form_) return;
        if (!LoopRunning) {
            form_->Start.TerminateRequested = true;
            return;
        }
        form_->close();
        QCoreApplication::quit();
    }
    TForm1* form_;
    bool closingModals_ = false;
};

// Developer hooks, run once the window is shown and the event loop has nothing else to do:
// ORLO_IDLE_FILE names a file that is then created, ORLO_QUIT_WHEN_IDLE=1 closes the window the
// normal way.
void runIdleHooks(TForm1& form) {
    const QString idleFile = qEnvironmentVariable("ORLO_IDLE_FILE");
    const bool quit = qEnvironmentVariable("ORLO_QUIT_WHEN_IDLE") == QLatin1String("1");
    if (idleFile.isEmpty() && !quit) return;
    QTimer::singleShot(0, &form, [&form, idleFile, quit] {
        if (!idleFile.isEmpty()) WriteWholeFile(idleFile, QByteArray());
        if (quit) {
            form.close();
            QCoreApplication::quit();
        }
    });
}

// Closes the splash once the main window is on the screen (its first exposure, or after a second
// as QSplashScreen::finish would) without a wait of its own, and then posts the idle hooks.
class SplashCloser : public QObject {
public:
    SplashCloser(TProgressSplash& splash, TForm1& form) : QObject(&form), splash_(splash), form_(form) {
        form.windowHandle()->installEventFilter(this);
        QTimer::singleShot(1000, this, &SplashCloser::done);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Expose && form_.windowHandle()->isExposed()) done();
        return false;
    }

private:
    void done() {
        if (closed_) return;
        closed_ = true;
        form_.windowHandle()->removeEventFilter(this);
        splash_.close();
        runIdleHooks(form_);
    }
    TProgressSplash& splash_;
    TForm1& form_;
    bool closed_ = false;
};
// Everything the program keeps is written by the close (each file through a save that either
// completes or leaves the old file); tearing down thousands of widgets after it changes nothing
// on disk and costs a fifth of a start-up, so the process ends here.
int endProcess(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}

// A second start on the same settings (or a lock that cannot be made beside them): told in the
// user's language (the settings file's, else the system's), on the terminal too, before anything
// of the data is read or written; then the end.
int refuseSecondStart(const QString& settingsFolder, const TInstanceLock& lock) {
    UseSystemLanguage();
    if (const int language = SettingsFileLanguage(settingsFolder)) {
        SetCurrentLanguage(language);
        InstallQtTranslation(language);
    }
    const QString text = LockRefusalMessage(settingsFolder, lock.path(), lock.state());
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    TerminationRequests requests(nullptr, nullptr);
    MessageDlg(text, mtInformation, mbOK);
    return endProcess(TForm1::kExitDataInUse);
}
} // namespace

int main(int argc, char** argv) {
    catchTerminationRequests();
    QApplication app(argc, argv);
    InitApplication(app);
    // One program per settings folder: the lock is held until the process ends. The data
    // folder's own lock is taken once the settings have said which it is (the start-up's
    // settings stage).
    const QString settingsFolder = DefaultSettingsFolder();
    QDir().mkpath(QFileInfo(settingsFolder).path());
    TInstanceLock lock(SettingsFolderLockFile(settingsFolder));
    if (lock.state() != TInstanceLock::State::Held) return refuseSecondStart(settingsFolder, lock);
    const auto end = [&lock](int code) {
        DataFolderLocks().ReleaseAll();
        lock.release();
        return endProcess(code);
    };
    FillBuiltInTables();
    TProgressSplash splash(QPixmap::fromImage(Artwork::SplashImage()));
    splash.show();
    // On the screen before the window is built: the texts that follow are painted without event
    // processing, and only a window that is exposed shows what is painted.
    QElapsedTimer waited;
    waited.start();
    while (!splash.windowHandle()->isExposed() && waited.elapsed() < 500) {
        QCoreApplication::processEvents();
        if (!splash.windowHandle()->isExposed()) QThread::msleep(1);
    }
    TForm1 form;
    WireSettingsFile(form);
    auto* requests = new TerminationRequests(&form, &form);
    // Centred on the desktop; a settings file puts the window where it was.
    if (const QScreen* screen = QApplication::primaryScreen())
        form.move(screen->availableGeometry().center() - form.rect().center());
    form.Start.Splash = &splash;
    form.FormCreate(app.arguments().mid(1));
    form.ChildFormsCreated = true;
    form.SetStartupProgress(98);
    // The display-size setting read: its handler keeps the desktop's own scaling (a tab not made
    // yet has nothing to keep).
    if (const int dpi = form.Settings.RGChangeDPISettings; dpi == 0 || dpi == 2 || dpi == 3)
        if (GeneralSettingsTab* tab = form.pages.ifBuilt<GeneralSettingsTab>()) tab->ChangeDPI();
    form.MeasureTickCount(QStringLiteral("...start application "));
    form.Start.Splash = nullptr;
    if (!form.Start.TerminateRequested && form.State.SettingsFileLoaded &&
        form.State.OwnVersionText != form.State.LastRunVersionText && form.Ctx.Services.PaintHistory)
        form.Ctx.Services.PaintHistory(true);
    if (!form.Start.TerminateRequested) form.show();
    // A request to end during the start-up (the server check, a termination signal) ends the
    // program before its loop, the way a normal close ends it.
    if (form.Start.TerminateRequested) {
        splash.close();
        if (!form.Start.EndWithoutSaving) form.FormClose();
        return end(form.Start.ExitCode);
    }
    requests->LoopRunning = true;
    new SplashCloser(splash, form);
    return end(app.exec());
}
