// The measurement sync at the scale of a year of records, against the loopback fake of the
// service over TLS with its connections kept open: the first upload of a tank's measurements, one
// upload into an account that holds n, a second installation taking the tank in, one changed
// measurement saved, and 500 deletions made elsewhere merged. The upload and the save are timed as
// the first pass of the account's session (later 0: the whole lists of the existence checks are
// read) and as a later one (later 1: an earlier pass of the session read them, the timed one asks
// for what changed since). The fake sends its JSON
// uncompressed and keeps each record's listed text, so that it is not what is measured. Each case
// reports its time (ms)
// next to the floor (floor_ms): the same requests with the same bytes, replayed by a bare HTTP
// client on one kept connection against the fake in the state the case began with, every reply
// read whole. requests and reply_MB tell what went over the wire.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SyncBench.h"
#include "core/AppState.h"
#include "core/Identifiers.h"
#include "core/MeasurementRec.h"
#include "i18n/TextTable.h"
#include "online/Endpoints.h"
#include "online/HttpClient.h"
#include "online/NetworkState.h"
#include "online/NimboAccount.h"
#include "online/NimboJournals.h"
#include "online/NimboMeasurements.h"
#include "storage/MeasurementFile.h"
#include "storage/SettingsModel.h"
#include "storage/TankFolder.h"
#include "support/TestServer.h"

namespace {

using namespace syncbench;

std::vector<TMeasurementRec> YearOfRecords(int n) {
    std::vector<TMeasurementRec> out;
    out.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) out.push_back(YearRecord(k));
    return out;
}

// The account holds the records as an upload of them leaves it: each measurement and its
// journal entry, stored an hour ago.
void Seed(NimboFake& fake, const std::vector<TMeasurementRec>& records) {
    AppState s;
    s.TankCount = 1;
    s.TankList[0].TankID = kTankID;
    s.CurrentTankIndex = 0;
    const int64_t stored = fake.NowSeconds() - 3600;
    for (const TMeasurementRec& r : records) {
        s.LocalMeasurements.clear();
        s.LocalMeasurements.append(r);
        TNimboMeasurement w;
        LocalMeasurement2NimboMeasurement(s, w, 1, kTankID);
        NimboFake::Record m;
        m.members = ordered_json::parse(NimboMeasurementBody(w, QString::fromLatin1(kUser)).toStdString());
        m.lastChanged = m.created = stored;
        fake.Put(kUser, "measurements/", r.ID.toStdString(), m);
        NimboFake::Record j;
        j.members = ordered_json::parse(NimboJournalBody(r.journalID, kTankID, r.lastChanged, r.date, NimboJournalType::Measurement,
                                                         QString(), QString(), r.ID)
                                            .toStdString());
        j.lastChanged = j.created = stored;
        fake.Put(kUser, "journals/", r.journalID.toStdString(), j);
    }
}

// The installation holds the records as its last load left them: in the list and the file,
// nothing pending, its stamps at the last load.
void HoldLocally(BenchInstallation& in, const std::vector<TMeasurementRec>& records) {
    auto& list = in.state.LocalMeasurements;
    list.clear();
    for (TMeasurementRec r : records) {
        r.NeedsUpload = false;
        list.append(std::move(r));
    }
    SortLocalMeasurementData(in.state);
    in.state.ForceLocalSave = true;
    SaveAllMeasurements_Local(in.state, TankFolderPath(in.state.DataFolder, kTankID));
    in.state.ForceLocalSave = false;
    in.state.ListsTankID = kTankID;
    const TDateTime now = NowUtc();
    in.state.NimboStamps[0] = {now, now, now, now, now};
}

void BM_FirstUpload(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Service service;
        if (!service.ok) return state.SkipWithError("the fake did not start");
        BenchInstallation a(service.fake);
        if (!a.loggedIn()) return state.SkipWithError("no login");
        for (const TMeasurementRec& r : YearOfRecords(n)) a.state.LocalMeasurements.append(r);
        Measure(state, service, [&] { SaveMeasurementsAndSynchronizeWithNimbo(a.state, *a.account); });
    }
}

// An earlier pass of the session: the edit of one value of an older record, uploaded.
void EarlierPassOfTheSession(BenchInstallation& in) {
    TMeasurementRec& r = in.state.LocalMeasurements[1];
    r.Values[4] += 1;
    r.lastChanged = NowUtc();
    r.NeedsUpload = r.ChangedLocally = true;
    in.account->Sychronize_Measurements_2Nimbo(in.state, kTankID);
}

void BM_OneUploadIntoAccount(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool later = state.range(1) != 0;
    for (auto _ : state) {
        Service service;
        if (!service.ok) return state.SkipWithError("the fake did not start");
        // The account holds n with the one uploaded.
        const std::vector<TMeasurementRec> year = YearOfRecords(n - 1);
        Seed(service.fake, year);
        BenchInstallation a(service.fake);
        if (!a.loggedIn()) return state.SkipWithError("no login");
        HoldLocally(a, year);
        if (later) EarlierPassOfTheSession(a);
        a.state.LocalMeasurements.append(YearRecord(n - 1));
        Measure(state, service, [&] { a.account->Sychronize_Measurements_2Nimbo(a.state, kTankID); });
    }
}

void BM_SecondInstallationTakesTheTank(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Service service;
        if (!service.ok) return state.SkipWithError("the fake did not start");
        Seed(service.fake, YearOfRecords(n));
        BenchInstallation b(service.fake);
        if (!b.loggedIn()) return state.SkipWithError("no login");
        Measure(state, service, [&] {
            b.account->LoadAllJournalsFromNimbo(b.state, kTankID);
            LoadAndMergeMeasurements(b.state, *b.account);
        });
        if (b.state.LocalMeasurements.count() != n) state.SkipWithError("not every record arrived");
    }
}

void BM_OneChangedMeasurementSaved(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool later = state.range(1) != 0;
    for (auto _ : state) {
        Service service;
        if (!service.ok) return state.SkipWithError("the fake did not start");
        const std::vector<TMeasurementRec> year = YearOfRecords(n);
        Seed(service.fake, year);
        BenchInstallation a(service.fake);
        if (!a.loggedIn()) return state.SkipWithError("no login");
        HoldLocally(a, year);
        if (later) EarlierPassOfTheSession(a);
        Measure(state, service, [&] {
            // The entry form's edit of one value of the tenth-last record, and its save.
            TMeasurementRec& r = a.state.LocalMeasurements[a.state.LocalMeasurements.count() - 9];
            r.Values[4] += 5;
            r.lastChanged = NowUtc();
            r.NeedsUpload = r.ChangedLocally = true;
            SaveMeasurementsAndSynchronizeWithNimbo(a.state, *a.account);
        });
    }
}

void BM_DeletionsMadeElsewhereMerged(benchmark::State& state) {
    const int n = 10000;
    const int deletions = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Service service;
        if (!service.ok) return state.SkipWithError("the fake did not start");
        const std::vector<TMeasurementRec> year = YearOfRecords(n);
        Seed(service.fake, year);
        BenchInstallation b(service.fake);
        if (!b.loggedIn()) return state.SkipWithError("no login");
        HoldLocally(b, year);
        // Another installation deleted every twentieth record a minute ago.
        b.state.NimboStamps[0].Measurements -= 600.0 / 86400.0;
        const int64_t deleted = service.fake.NowSeconds() - 60;
        for (int k = 0; k < deletions; ++k) {
            NimboFake::Record r;
            const std::string id = year[static_cast<size_t>(k * (n / deletions))].ID.toStdString();
            service.fake.Find(kUser, "measurements/", id, &r);
            r.deleted = true;
            r.members["deleted"] = "1";
            r.lastChanged = deleted;
            service.fake.Put(kUser, "measurements/", id, r);
        }
        Measure(state, service, [&] { LoadAndMergeMeasurements(b.state, *b.account); });
        if (b.state.LocalMeasurements.count() != n - deletions) state.SkipWithError("not every deletion was merged");
    }
}

} // namespace

BENCHMARK(BM_FirstUpload)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneUploadIntoAccount)->ArgNames({"n", "later"})->ArgsProduct({{1000, 10000}, {0, 1}})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SecondInstallationTakesTheTank)->Arg(1000)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneChangedMeasurementSaved)->ArgNames({"n", "later"})->ArgsProduct({{1000, 10000}, {0, 1}})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeletionsMadeElsewhereMerged)->Arg(500)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
