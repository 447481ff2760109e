// The text table is filled before the first window appears; the whole fill counts against start-up.
#include <benchmark/benchmark.h>

#include "i18n/TextTable.h"

static void BM_FillUiTextTable(benchmark::State& state) {
    for (auto _ : state) FillUiTextTable();
}
BENCHMARK(BM_FillUiTextTable)->Unit(benchmark::kMicrosecond);

static void BM_UiTextRead(benchmark::State& state) {
    FillUiTextTable();
    int row = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(UiText(row, 2));
        row = row < kTextRowCount ? row + 1 : 1;
    }
}
BENCHMARK(BM_UiTextRead);
