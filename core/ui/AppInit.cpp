#include "core/ui/AppInit.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

#include "core/BusyHook.h"
#include "core/FormatSettings.h"
#include "core/Version.h"
#include "core/ui/Dialogs.h"
#include "i18n/TextTable.h"

// The program's pictures and sounds are compiled into the UI library; their registration is
// pulled in here.
static void initResources() {
    Q_INIT_RESOURCE(tables);
    Q_INIT_RESOURCE(ui);
    Q_INIT_RESOURCE(sounds);
    Q_INIT_RESOURCE(fonts);
}

// The program's font travels with it (its four faces, compiled in): the texts have the room they
// were given whether or not the machine has the font installed.
static void addProgramFont() {
    for (const char* face : {"Regular", "Bold", "Italic", "BoldItalic"})
        QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/Carlito-%1.ttf").arg(QLatin1String(face)));
}

void InitApplication(QApplication& app) {
    initResources();
    FillUiTextTable();
    QApplication::setApplicationName(kAppCaption);
    QApplication::setOrganizationName(kAppCaption);
    QApplication::setApplicationVersion(ProgramVersionText());
    InitFormatSettings();
    // Model code (downloads, picture rotation) shows the busy cursor through these hooks.
    SetBusyCursorHooks([] { QApplication::setOverrideCursor(Qt::WaitCursor); },
                       [] { QApplication::restoreOverrideCursor(); });
    addProgramFont();
    QFont font(QStringLiteral("Carlito"));
    font.setPointSize(10);
    app.setFont(font);
}
