// One keystroke in the salinity page's reading editor: the reading converted to psu and the page
// repainted (the other forms, the bands, the planned change, the salt box), in each input format.
#include <benchmark/benchmark.h>

#include "app/TForm1.h"
#include "core/TankList.h"
#include "core/ui/TanksModel.h"
#include "core/ui/TanksTab.h"
#include "core/ui/widgets/Controls.h"
#include "salt/ui/SalinityMeasurementPanel.h"
#include "salt/ui/SaltingModel.h"
#include "salt/ui/SaltingPage.h"
#include "bench/WidgetBenchMain.h"

static void BM_ReadingKeystroke(benchmark::State& state) {
    TForm1 form;
    form.State.MainGuiReady = true;
    TTAnkRec& t = form.State.TankList[0];
    t = StartSlot();
    SetNewTankDefaults(t);
    t.name = QStringLiteral("Reef");
    form.State.TankCount = 1;
    form.pages.get<TTanksModel>()->FillTankChooser(0);
    form.pages.get<TTanksModel>()->ChangeTanks();
    SaltingPage& page = *form.pages.get<SaltingPage>();
    form.pages.get<TSalinityMeasurementPanel>()->RGInputFormatSalinity->setItemIndex(static_cast<int>(state.range(0)));
    const double base = page.SETanksActualSalDens->value();
    const double step = page.SETanksActualSalDens->singleStep();
    int i = 0;
    for (auto _ : state) {
        // A changed value, as a typed digit gives, runs the change handler.
        page.SETanksActualSalDens->setValue(base + step * (++i % 20));
        benchmark::DoNotOptimize(form.pages.get<TSaltingModel>()->Values.ActualSalinityPsu);
    }
}
BENCHMARK(BM_ReadingKeystroke)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv); }
