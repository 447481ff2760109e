#pragma once
// Runs the program twice over one fresh data folder: the first run makes its changes (edit) and
// closes the window the way the user would, the second starts over the settings file the first
// left, and check looks at its window (beforeStart at the window before its start-up runs).
#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "app/SettingsWiring.h"
#include "app/TForm1.h"

inline void AcrossARestart(const std::function<void(TForm1&)>& edit, const std::function<void(TForm1&)>& check,
                           const std::function<void(TForm1&)>& beforeStart = {}) {
    const QString root = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/OrloCalculator");
    QDir(root).removeRecursively();
    {
        TForm1 form;
        WireSettingsFile(form);
        form.FormCreate();
        form.State.IsFirstStart = false;
        edit(form);
        form.FormClose();
    }
    {
        TForm1 next;
        if (beforeStart) beforeStart(next);
        WireSettingsFile(next);
        next.FormCreate();
        check(next);
    }
    QDir(root).removeRecursively();
}

// A start of the program as main makes it: the window built and started, then shown.
inline void StartShown(TForm1& form) {
    WireSettingsFile(form);
    form.FormCreate();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::processEvents();
}
