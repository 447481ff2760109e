/*
 * Gives the main window its object name, caption and starting size.
 */
#include "core/ui/TForm1.h"

#include "core/ui/Dialogs.h"

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kAppCaption);
    resize(1024, 720);
}
