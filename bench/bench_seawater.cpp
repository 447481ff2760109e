// The seawater inversions run on every salinity entry; each is a bisection of up to 10,000 steps.
#include <benchmark/benchmark.h>

#include "core/Seawater.h"

static void BM_Density2Salinity(benchmark::State& state) {
    double density = 1.0200;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Density2Salinity(25.0, density));
        density = density < 1.0260 ? density + 0.00001 : 1.0200;
    }
}
BENCHMARK(BM_Density2Salinity);

static void BM_Sal2Conductivity(benchmark::State& state) {
    double salinity = 30;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Sal2Conductivity(salinity, 25.0, 1.0));
        salinity = salinity < 38 ? salinity + 0.01 : 30;
    }
}
BENCHMARK(BM_Sal2Conductivity);

// A density that the search cannot reach: the full 10,000 steps.
static void BM_Density2Salinity_NoSolution(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Density2Salinity(25.0, 0.99));
}
BENCHMARK(BM_Density2Salinity_NoSolution);
