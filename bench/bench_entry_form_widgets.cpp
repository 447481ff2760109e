// Opening the measurement entry form for a new entry: the start values, FormShow with the
// captions, units and handlers of all 61 parameters, the gauges and the correction panel, and
// the form painted once. Should stay well under 100 ms.
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "bench/WidgetBenchMain.h"
#include <memory>

#include "app/TForm1.h"
#include "core/ui/Dialogs.h"
#include "core/ui/TanksTab.h"
#include "journal/ui/TFormWPEdit.h"
#include "journal/ui/WaterParamsPage.h"
#include "support/TankSheetDriver.h"

namespace {

struct Window {
    QTemporaryDir data;
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>();
    Window() {
        AppState& s = form->State;
        s.MainGuiReady = s.GridsReady = s.StartupDone = true;
        s.DataFolder = data.path();
        GiveTanks(*form, 1, [](TTAnkRec& t, int) { t.name = QStringLiteral("Reef 1"); });
    }
};

void BM_OpenTheEntryFormForANewEntry(benchmark::State& st) {
    Window& w = WidgetBenchFixture<Window>();
    TFormWPEdit& f = *w.form->pages.get<TFormWPEdit>();
    SetFormResponder([&](QDialog&) {
        f.grab();
        return 0;
    });
    for (auto _ : st) w.form->pages.get<WaterParamsPage>()->AddNewWPRequested();
    SetFormResponder({});
}
BENCHMARK(BM_OpenTheEntryFormForANewEntry)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv); }
