// Loading and sorting a tank's 10,000 measurements from its file.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include "storage/MeasurementFile.h"

// Writes records with shuffled dates to a temporary folder once, outside the timing, then times
// loading that file and sorting the result as one step.
static void BM_LoadAndSort10000Measurements(benchmark::State& st) {
    QTemporaryDir dir;
    AppState state;
    for (int i = 0; i < MaxMeasurements; ++i) {
        TMeasurementRec r;
        r.ID = QStringLiteral("ID-%1").arg(i);
        // 7919 shares no factor with 5000, so dates repeat only after 5000 records: i = 1 gives
        // 42919.25, i = 2 drops back to 40838.25.
        r.date = 40000 + (i * 7919) % 5000 + 0.25;
        r.Measured[2] = true;
        r.Values[2] = i;
        r.ChangedLocally = true;
        state.LocalMeasurements.append(r);
    }
    SaveAllMeasurements_Local(state, dir.path());
    for (auto _ : st) {
        LoadAllMeasurements_Local(state, dir.path(), 1);
        SortLocalMeasurementData(state);
        benchmark::DoNotOptimize(state.LocalMeasurements.count());
    }
}
BENCHMARK(BM_LoadAndSort10000Measurements)->Unit(benchmark::kMillisecond);
