// The animals of a tank and their pictures against the loopback fake of the service: 200 animals
// with 5 pictures each go up from one installation, and a second installation takes them in (the
// records, the pictures and their thumbnails). Each case reports its time (ms) next to the floor
// (floor_ms) of the same requests with the same bytes; requests and reply_MB tell what went over
// the wire.
#include <benchmark/benchmark.h>

#include "Installation.h"
#include "SyncBench.h"
#include "core/Identifiers.h"
#include "journal/Livestock.h"
#include "storage/AnimalFiles.h"
#include "tables/BuiltInTables.h"

namespace {

using namespace syncbench;

constexpr int kAnimals = 200, kPicturesEach = 5;
const QSize kPictureSize(480, 320);

// An installation holding the animals, each with its pictures, all waiting for their upload.
void AddLivestock(Installation& in) {
    const TDateTime now = NowUtc();
    for (int i = 0; i < kAnimals; ++i) {
        TAnimalRec& a = in.addAnimal(CreateGuid(true), QStringLiteral("Doktorfisch %1").arg(i + 1));
        a.NeedsNimboUpdate = 1;
        a.LocDataHasChanged = true;
        for (int k = 0; k < kPicturesEach; ++k) in.addAnimalPic(a, kPictureSize, QStringLiteral("Bild %1").arg(k + 1), now);
    }
}

void BM_AnimalsWithPicturesUp(benchmark::State& state) {
    for (auto _ : state) {
        Service service;
        if (!service.ok) return state.SkipWithError("the fake did not start");
        Installation a(service.fake);
        a.logIn();
        AddLivestock(a);
        Measure(state, service, [&] { SaveAnimalsAndSynchronizeWithNimbo(a.state, *a.account); }, false);
        if (!service.fake.Records(kUser, "pictures/").size()) state.SkipWithError("nothing went up");
    }
}

void BM_AnimalsWithPicturesDown(benchmark::State& state) {
    for (auto _ : state) {
        Service service;
        if (!service.ok) return state.SkipWithError("the fake did not start");
        {
            Installation a(service.fake);
            a.logIn();
            AddLivestock(a);
            SaveAnimalsAndSynchronizeWithNimbo(a.state, *a.account);
        }
        Installation b(service.fake);
        b.logIn();
        Measure(state, service, [&] {
            b.account->LoadAllJournalsFromNimbo(b.state, kTank);
            LoadAndMergeAnimals(b.state, *b.account);
        }, false);
        int pictures = 0;
        for (const TAnimalRec& x : b.state.LocalAnimals) pictures += x.NrOfPics;
        if (b.state.LocalAnimals.count() != kAnimals || pictures != kAnimals * kPicturesEach) state.SkipWithError("not everything arrived");
    }
}

} // namespace

BENCHMARK(BM_AnimalsWithPicturesUp)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnimalsWithPicturesDown)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
