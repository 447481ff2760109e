// The start-up fill: the interface texts and every built-in table, written before the main window
// exists. It must stay well under 5 ms.
#include <benchmark/benchmark.h>

#include "i18n/TextTable.h"
#include "tables/BuiltInTables.h"
#include "tables/SaltTable.h"

static void BM_FillTextAndBuiltInTables(benchmark::State& state) {
    for (auto _ : state) {
        FillUiTextTable();
        benchmark::DoNotOptimize(UiText(1, 2)); // the language the start reads
        WriteBuiltInTables();
        benchmark::DoNotOptimize(SaltTable[102].SalFact);
    }
}
BENCHMARK(BM_FillTextAndBuiltInTables)->Unit(benchmark::kMicrosecond);
