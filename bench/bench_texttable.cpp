// The text table is filled before the first window appears; the fill and the texts the start
// reads count against start-up. A language column is converted the first time it is read: the
// start reads its own language and the unit rows of columns 1 and 2.
#include <benchmark/benchmark.h>

#include "i18n/TextTable.h"

static void BM_FillUiTextTableAndReadOneLanguage(benchmark::State& state) {
    for (auto _ : state) {
        FillUiTextTable();
        benchmark::DoNotOptimize(UiText(1, 4));
    }
}
BENCHMARK(BM_FillUiTextTableAndReadOneLanguage)->Unit(benchmark::kMicrosecond);

static void BM_FillUiTextTableAndReadEveryLanguage(benchmark::State& state) {
    for (auto _ : state) {
        FillUiTextTable();
        for (int column = 1; column <= kLanguageCount; ++column) benchmark::DoNotOptimize(UiText(1, column));
    }
}
BENCHMARK(BM_FillUiTextTableAndReadEveryLanguage)->Unit(benchmark::kMicrosecond);

static void BM_UiTextRead(benchmark::State& state) {
    FillUiTextTable();
    int row = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(UiText(row, 2));
        row = row < kTextRowCount ? row + 1 : 1;
    }
}
BENCHMARK(BM_UiTextRead);
