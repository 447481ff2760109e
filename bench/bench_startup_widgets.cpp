// Process start to the main window shown, without network: the text table and the built-in
// tables filled, the main window built, its start-up chain run, the window shown and painted.
#include <QApplication>
#include <QStandardPaths>
#include <benchmark/benchmark.h>

#include "bench/WidgetBenchMain.h"

#include "core/ui/AppInit.h"
#include "app/TForm1.h"
#include "tables/BuiltInTables.h"

static void BM_StartToMainWindowShown(benchmark::State& state) {
    for (auto _ : state) {
        TForm1 form;
        form.Services.LoadIniFile = [&form] {
            form.IsFirstStart = false;
            return true;
        };
        form.FormCreate();
        form.ChildFormsCreated = true;
        form.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(form.isVisible());
    }
}
BENCHMARK(BM_StartToMainWindowShown)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv); }
