// Entry point of OrloCalculator.
#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QSocketNotifier>
#include <QSplashScreen>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include "app/TForm1.h"
#include "core/ui/AppInit.h"
#include "core/ui/Artwork.h"
#include "tables/BuiltInTables.h"

namespace {
int signalPipe[2] = {-1, -1};

void onTerminate(int) {
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[0], &c, 1);
}

// A termination request from the session (logout, kill) closes the main window the normal way,
// so that what closing saves is saved. During the start-up the close waits for its end.
void closeOnTerminate(QMainWindow& window) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
        char c;
        [[maybe_unused]] const auto n = ::read(signalPipe[1], &c, 1);
        window.close();
    });
    struct sigaction sa {};
    sa.sa_handler = onTerminate;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

QPixmap splashPicture() {
    QPixmap p = Artwork::Background().copy(49, 37, 640, 480);
    QPainter g(&p);
    g.drawPixmap(46, 120, Artwork::Logo(128));
    QFont f(QStringLiteral("Carlito"));
    f.setPixelSize(40);
    f.setBold(true);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(190, 200, QStringLiteral("OrloCalculator"));
    return p;
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InitApplication(app);
    FillBuiltInTables();
    QSplashScreen splash(splashPicture());
    splash.show();
    TForm1 form;
    closeOnTerminate(form);
    // Centred on the desktop; a settings file puts the window where it was.
    if (const QScreen* screen = QApplication::primaryScreen())
        form.move(screen->availableGeometry().center() - form.rect().center());
    form.Splash = &splash;
    form.FormCreate(app.arguments().mid(1));
    form.ChildFormsCreated = true;
    form.SetStartupProgress(98);
    form.MeasureTickCount(QStringLiteral("...start application "));
    form.Splash = nullptr;
    // A request to end during the start-up (the server check, a termination signal) ends the
    // program before its loop, the way a normal close ends it.
    if (form.TerminateRequested) {
        splash.close();
        if (!form.EndWithoutSaving) form.FormClose();
        return 0;
    }
    if (form.State.SettingsFileLoaded && form.State.OwnVersionText != form.State.LastRunVersionText && form.Services.PaintHistory)
        form.Services.PaintHistory(true);
    form.show();
    splash.finish(&form);
    return app.exec();
}
