// Process start to the main window shown, without network: the text table and the built-in
// tables filled, the main window built, its start-up chain run, the window shown and painted.
// The starts with a settings file of two tanks and without one (the first start) count the
// widgets that exist at the first paint ("widgets").
#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "bench/WidgetBenchMain.h"

#include "app/SettingsWiring.h"
#include "core/ui/AppInit.h"
#include "app/TForm1.h"
#include "storage/TextFile.h"
#include "support/SettingsFixture.h"
#include "tables/BuiltInTables.h"

static void BM_StartToMainWindowShown(benchmark::State& state) {
    for (auto _ : state) {
        TForm1 form;
        form.Ctx.Services.LoadIniFile = [&form] {
            form.State.IsFirstStart = false;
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

namespace {
QString dataRoot() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/OrloCalculator"); }

// The start as the program makes it, with the settings file given (none: the first start).
void startWithSettings(benchmark::State& state, const QByteArray& settings) {
    double widgets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(dataRoot()).removeRecursively();
        if (!settings.isEmpty()) {
            QDir().mkpath(dataRoot());
            if (!WriteWholeFile(dataRoot() + QStringLiteral("/Korvi.ini"), settings)) {
                state.SkipWithError("the settings file could not be written");
                return;
            }
        }
        state.ResumeTiming();
        TForm1 form;
        WireSettingsFile(form);
        form.FormCreate();
        form.ChildFormsCreated = true;
        form.show();
        QApplication::processEvents();
        widgets = static_cast<double>(QApplication::allWidgets().size());
    }
    state.counters["widgets"] = widgets;
    QDir(dataRoot()).removeRecursively();
}
} // namespace

static void BM_StartWithTwoTanks(benchmark::State& state) {
    const QTemporaryDir scratch;
    const QByteArray settings = SettingsFileOfTanks(scratch.path(), {{QStringLiteral("Reef"), 400, 40, 35.2}, {QStringLiteral("Nano"), 60, 6, 34.8}}, 35.2);
    if (settings.isEmpty()) {
        state.SkipWithError("the settings file of two tanks could not be made");
        return;
    }
    startWithSettings(state, settings);
}
BENCHMARK(BM_StartWithTwoTanks)->Unit(benchmark::kMillisecond);

static void BM_FirstStart(benchmark::State& state) { startWithSettings(state, {}); }
BENCHMARK(BM_FirstStart)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv); }
