#pragma once
// The main of the benchmarks that need widgets: a QApplication on the offscreen platform in Qt's
// test mode for the standard folders, the tables filled, every message box answered OK (nobody
// is there to answer one), then Google Benchmark.
#include <QApplication>
#include <QStandardPaths>
#include <benchmark/benchmark.h>

#include "core/ui/AppInit.h"
#include "core/ui/Dialogs.h"
#include "tables/BuiltInTables.h"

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
    return 0;
}
