#pragma once
// The main of the benchmarks that need widgets: a QApplication on the offscreen platform in Qt's
// test mode for the standard folders, the tables filled, every message box answered OK (nobody
// is there to answer one), then Google Benchmark.
#include <QApplication>
#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

#include "core/ui/AppInit.h"
#include "core/ui/Dialogs.h"
#include "tables/BuiltInTables.h"

// What the benchmarks made on first use and that holds widgets: destroyed once the benchmarks
// ran, while the QApplication still exists (a function-static window would outlive it).
inline std::vector<std::function<void()>>& WidgetBenchCleanups() {
    static std::vector<std::function<void()>> cleanups;
    return cleanups;
}

// One T for all benchmarks of the program, made at its first use.
template <class T>
T& WidgetBenchFixture() {
    static T* fixture = nullptr;
    if (!fixture) {
        fixture = new T;
        WidgetBenchCleanups().push_back([] {
            delete fixture;
            fixture = nullptr;
        });
    }
    return *fixture;
}

inline int RunWidgetBenchmarks(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    InitApplication(app);
    FillBuiltInTables();
    SetDialogResponder([](const DialogRecord&) { return static_cast<int>(mrOk); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto it = WidgetBenchCleanups().rbegin(); it != WidgetBenchCleanups().rend(); ++it) (*it)();
    WidgetBenchCleanups().clear();
    return 0;
}
