// The yardstick of the start-up benchmark: a bare Qt 6 window of the main window's size, shown,
// and closed as soon as the event loop has nothing left to do.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    window.setFixedSize(738, 554);
    window.show();
    QTimer::singleShot(0, &window, [&window] {
        window.close();
        QCoreApplication::quit();
    });
    return app.exec();
}
