// Main of every widget test program: a QApplication on the offscreen platform, Qt's test mode
// for the standard folders (no real data folder is touched), the built-in tables filled as the
// program fills them, and a dialog responder that fails the test on any message box the test did
// not expect.
#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "core/ui/AppInit.h"
#include "core/ui/Dialogs.h"
#include "support/FreshServiceClock.h"
#include "tables/BuiltInTables.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    InitApplication(app);
    // The program fills its built-in tables before any window exists; so do the tests.
    FillBuiltInTables();
    SetDialogResponder([](const DialogRecord& d) {
        ADD_FAILURE() << "unexpected message box: " << d.caption.toStdString() << ": " << d.text.toStdString();
        return static_cast<int>(mrCancel);
    });
    ::testing::InitGoogleTest(&argc, argv);
    StartEveryTestWithAFreshServiceClock();
    return RUN_ALL_TESTS();
}
