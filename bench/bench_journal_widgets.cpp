// The measurement log of a tank with 10,000 records of 73 grid columns: the tank switch (the
// file read and sorted, the grid painted, laid out and shown), beside a plain read of the same
// file; one keystroke of the grid's filter; the order toggled; the chart window filled.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "bench/WidgetBenchMain.h"
#include <memory>

#include "app/TForm1.h"
#include "core/ui/AppInit.h"
#include "core/ui/TanksTab.h"
#include "core/ui/widgets/Controls.h"
#include "journal/ui/TWPGraphicForm.h"
#include "journal/ui/WPGridView.h"
#include "journal/ui/WaterParamsPage.h"
#include "scripts/JournalDemo.h"
#include "storage/MeasurementFile.h"
#include "tables/BuiltInTables.h"

namespace {
constexpr int kRecords = 10000;

// A main window whose tank has the log in its folder, the start-up done and the page shown.
struct Journal {
    QTemporaryDir data;
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>();
    QString folder;
    Journal() {
        AppState& s = form->State;
        FillDemoJournal(s, kRecords);
        s.DataFolder = data.path();
        s.MainGuiReady = s.GridsReady = s.StartupDone = true;
        folder = QDir(data.path()).filePath(s.TankList[0].TankID);
        s.ForceLocalSave = true;
        SaveAllMeasurements_Local(s, folder);
        s.ForceLocalSave = false;
        form->TankSheet->FillTankChooser(0);
        form->showPage(Page::WaterParams);
        form->PageControlMainView->move(0, 0);
        form->show();
        QApplication::processEvents();
    }
    WaterParamsPage& page() { return *form->WaterParams; }
    // What the tank switch does for the journal: load, sort, paint, lay out and show.
    void switchTo() {
        LoadAndMergeMeasurements(form->State, *form->Sync);
        page().PaintWPChart();
        page().ColFilterWPChart(-1, {});
        page().SGridWP->viewport()->repaint();
    }
};

Journal& journal() { return WidgetBenchFixture<Journal>(); }
} // namespace

static void BM_PlainReadOfTheMeasurementFile(benchmark::State& state) {
    const QString file = QDir(journal().folder).filePath(MeasurementFileName);
    for (auto _ : state) {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(f.readAll().size());
    }
}
BENCHMARK(BM_PlainReadOfTheMeasurementFile)->Unit(benchmark::kMillisecond);

static void BM_TankSwitchLoadSortAndShowTheGrid(benchmark::State& state) {
    Journal& j = journal();
    for (auto _ : state) j.switchTo();
    state.counters["rows"] = j.page().ShownMeasurementCount();
}
BENCHMARK(BM_TankSwitchLoadSortAndShowTheGrid)->Unit(benchmark::kMillisecond);

// The parts of the tank switch: the file read and decoded, the sort, the grid painted, laid out
// and shown.
static void BM_PartLoadTheFile(benchmark::State& state) {
    Journal& j = journal();
    for (auto _ : state) LoadAllMeasurements_Local(j.form->State, j.folder, 1);
}
BENCHMARK(BM_PartLoadTheFile)->Unit(benchmark::kMillisecond);

static void BM_PartSort(benchmark::State& state) {
    Journal& j = journal();
    for (auto _ : state) SortLocalMeasurementData(j.form->State);
}
BENCHMARK(BM_PartSort)->Unit(benchmark::kMillisecond);

static void BM_PartPaintLayOutAndShowTheGrid(benchmark::State& state) {
    Journal& j = journal();
    for (auto _ : state) {
        j.page().PaintWPChart();
        j.page().ColFilterWPChart(-1, {});
        j.page().SGridWP->viewport()->repaint();
    }
}
BENCHMARK(BM_PartPaintLayOutAndShowTheGrid)->Unit(benchmark::kMillisecond);

static void BM_OneFilterKeystroke(benchmark::State& state) {
    Journal& j = journal();
    j.switchTo();
    QLineEdit* edit = j.page().EWPGridFilter;
    // The first keystroke makes the rows' search texts; each later one searches them.
    edit->setText(QStringLiteral("3"));
    bool longer = false;
    for (auto _ : state) {
        edit->setText(longer ? QStringLiteral("34") : QStringLiteral("3"));
        longer = !longer;
    }
    state.counters["rows shown"] = j.page().FilteredMeasurementCount();
    edit->clear();
}
BENCHMARK(BM_OneFilterKeystroke)->Unit(benchmark::kMillisecond);

static void BM_ToggleTheOrder(benchmark::State& state) {
    Journal& j = journal();
    j.switchTo();
    for (auto _ : state) {
        j.page().SGridWPClickCell(0);
        j.page().SGridWP->viewport()->repaint();
    }
}
BENCHMARK(BM_ToggleTheOrder)->Unit(benchmark::kMillisecond);

static void BM_FillTheChartWindow(benchmark::State& state) {
    Journal& j = journal();
    j.switchTo();
    TWPGraphicForm* charts = j.page().chartForm();
    for (auto _ : state) charts->Fill(j.form->State, 0, QString(), TWPChartTargets{});
}
BENCHMARK(BM_FillTheChartWindow)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv); }
