// The yardstick of the start-up benchmark: a bare Qt 6 window of the main window's size, shown,
// and closed as soon as the event loop has nothing left to do. Built with ORLO_BARE_WINDOW_TEXT it
// shows one line of text, which makes it load and lay out the first font as every window with a
// caption does.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#ifdef ORLO_BARE_WINDOW_TEXT
#include <QLabel>
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
#ifdef ORLO_BARE_WINDOW_TEXT
    window.setCentralWidget(new QLabel(QStringLiteral("Salinity 35.0 psu")));
#else
    window.setCentralWidget(new QWidget);
#endif
    window.setFixedSize(738, 554);
    window.show();
    QTimer::singleShot(0, &window, [&window] {
        window.close();
        QCoreApplication::quit();
    });
    return app.exec();
}
