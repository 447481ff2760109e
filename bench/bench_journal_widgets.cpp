// The measurement log of a tank with 10,000 records of 73 grid columns: the tank switch (the
// file read and sorted, the grid painted, laid out and shown), beside a plain read of the same
// file; one keystroke of the grid's filter; the order toggled; the chart window filled, and
// opened from the click to its first paint beside a bare Qt Charts window of 17 series of as
// many points; the workbook export beside Python's xlsxwriter writing the same cells.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLineEdit>
#include <QProcess>
#include <QTextStream>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "bench/WidgetBenchMain.h"
#include <memory>

#include "app/TForm1.h"
#include "core/ui/AppInit.h"
#include "core/ui/Dialogs.h"
#include "core/ui/TanksModel.h"
#include "core/ui/TanksTab.h"
#include "core/ui/widgets/Controls.h"
#include "journal/ui/TWPGraphicForm.h"
#include "journal/ui/WPGridView.h"
#include "journal/WPExport.h"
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
        form->pages.get<TTanksModel>()->FillTankChooser(0);
        form->showPage(Page::WaterParams);
        form->PageControlMainView->move(0, 0);
        form->show();
        QApplication::processEvents();
    }
    WaterParamsPage& page() { return *form->pages.get<WaterParamsPage>(); }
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

// The yardstick of the tank switch: `cat` of the same file, as a whole process.
static void BM_CatOfTheMeasurementFile(benchmark::State& state) {
    const QString file = QDir(journal().folder).filePath(MeasurementFileName);
    for (auto _ : state) {
        QProcess cat;
        cat.setStandardOutputFile(QProcess::nullDevice());
        cat.start(QStringLiteral("cat"), {file});
        if (!cat.waitForFinished(60000) || cat.exitCode() != 0) state.SkipWithError("cat did not run");
    }
}
BENCHMARK(BM_CatOfTheMeasurementFile)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_TankSwitchLoadSortAndShowTheGrid(benchmark::State& state) {
    Journal& j = journal();
    for (auto _ : state) j.switchTo();
    state.counters["rows"] = j.page().ShownMeasurementCount();
}
BENCHMARK(BM_TankSwitchLoadSortAndShowTheGrid)->Unit(benchmark::kMillisecond);

// The parts of the tank switch: the file read and decoded, the duplicate identifier check, the sort, the grid painted, laid out
// and shown.
static void BM_PartLoadTheFile(benchmark::State& state) {
    Journal& j = journal();
    for (auto _ : state) LoadAllMeasurements_Local(j.form->State, j.folder, 1);
}
BENCHMARK(BM_PartLoadTheFile)->Unit(benchmark::kMillisecond);

static void BM_PartDuplicateIdentifierCheck(benchmark::State& state) {
    Journal& j = journal();
    LoadAllMeasurements_Local(j.form->State, j.folder, 1);
    for (auto _ : state) benchmark::DoNotOptimize(ReplaceDoubleGUIDs_Measurements_Local(j.form->State));
}
BENCHMARK(BM_PartDuplicateIdentifierCheck)->Unit(benchmark::kMillisecond);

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

// The click on the chart button to the first paint of the window's first page: the window shown,
// its layout and the charts' geometry done by the events that showing posts, then painted.
static void BM_ChartWindowClickToFirstPaint(benchmark::State& state) {
    Journal& j = journal();
    j.switchTo();
    SetFormResponder([](QDialog& d) {
        d.show();
        QApplication::processEvents();
        d.repaint();
        d.hide();
        return static_cast<int>(QDialog::Rejected);
    });
    for (auto _ : state) j.page().BtnWPShowDiagrammClick();
    SetFormResponder({});
}
BENCHMARK(BM_ChartWindowClickToFirstPaint)->Unit(benchmark::kMillisecond);

// The yardstick: a bare Qt Charts window with 17 line series of as many points, each drawn
// point by point, filled, shown and painted.
static void BM_BareQtChartsWindow17SeriesOfAllPoints(benchmark::State& state) {
    QList<QPointF> points;
    for (int i = 0; i < kRecords; ++i) points.append(QPointF(i, 8 + (i % 37) * 0.01 + (i % 500 == 0 ? 2 : 0)));
    QWidget window;
    window.resize(900, 640);
    auto* grid = new QGridLayout(&window);
    std::vector<QLineSeries*> series;
    for (int c = 0; c < 17; ++c) {
        auto* chart = new QChart;
        chart->legend()->hide();
        auto* s = new QLineSeries;
        s->setPointsVisible(true);
        s->setMarkerSize(4);
        chart->addSeries(s);
        chart->createDefaultAxes();
        auto* view = new QChartView(chart, &window);
        view->setRenderHint(QPainter::Antialiasing);
        grid->addWidget(view, c / 5, c % 5);
        series.push_back(s);
    }
    for (auto _ : state) {
        for (QLineSeries* s : series) s->replace(points);
        window.show();
        QApplication::processEvents();
        window.repaint();
        window.hide();
    }
}
BENCHMARK(BM_BareQtChartsWindow17SeriesOfAllPoints)->Unit(benchmark::kMillisecond);

static void BM_ExportTheWorkbook(benchmark::State& state) {
    Journal& j = journal();
    j.switchTo();
    const QString target = QDir(j.data.path()).filePath(QStringLiteral("bench.xlsx"));
    for (auto _ : state) {
        QString error;
        if (!SaveWPWorkbook(target, j.page().Grid, {}, &error)) state.SkipWithError(error.toUtf8().constData());
    }
    state.counters["bytes"] = double(QFileInfo(target).size());
}
BENCHMARK(BM_ExportTheWorkbook)->Unit(benchmark::kMillisecond);

// The same cells written by Python's xlsxwriter (python3-xlsxwriter): the script times its own
// writing, from the workbook made to the file closed, without reading the cells.
static void BM_PythonXlsxwriterSameCells(benchmark::State& state) {
    Journal& j = journal();
    j.switchTo();
    const TWPGridModel& g = j.page().Grid;
    const QString cells = QDir(j.data.path()).filePath(QStringLiteral("cells.tsv"));
    {
        QFile f(cells);
        f.open(QIODevice::WriteOnly);
        QTextStream out(&f);
        for (int r = 0; r < g.rowCount(); ++r)
            for (int c = 0; c <= WPGridNoteColumn; ++c) {
                const TWPGridModel::TNumberCell n = g.cellNumber(r, c);
                if (n.isNumber && std::isfinite(n.value))
                    out << r + 4 << '\t' << c << "\tn\t" << QString::number(n.value, 'g', 17) << '\t' << n.decimals << '\n';
                else if (!n.noValue && !g.cellText(r, c).isEmpty())
                    out << r + 4 << '\t' << c << "\ts\t" << g.cellText(r, c).replace('\t', ' ').replace('\n', ' ') << "\t0\n";
            }
    }
    const QString script = QStringLiteral(R"(
import sys, time, xlsxwriter
rows = [l.rstrip('\n').split('\t') for l in open(sys.argv[1], encoding='utf-8')]
start = time.perf_counter()
wb = xlsxwriter.Workbook(sys.argv[2])
ws = wb.add_worksheet()
formats = {}
for r, c, kind, v, d in rows:
    if kind == 'n':
        f = formats.get(d)
        if f is None:
            f = formats[d] = wb.add_format({'num_format': '0' + ('.' + '0' * int(d) if int(d) else '')})
        ws.write_number(int(r), int(c), float(v), f)
    else:
        ws.write_string(int(r), int(c), v)
wb.close()
print(round((time.perf_counter() - start) * 1000))
)");
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, cells, QDir(j.data.path()).filePath(QStringLiteral("py.xlsx"))});
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            state.SkipWithError("python3-xlsxwriter is not installed");
            break;
        }
        state.SetIterationTime(p.readAllStandardOutput().trimmed().toDouble() / 1000.0);
    }
}
BENCHMARK(BM_PythonXlsxwriterSameCells)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv); }
