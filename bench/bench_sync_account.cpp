// A second installation taking in a whole account from the loopback fake of the service over TLS:
// "Synchronize data" over 5 tanks of 10,000 measurements and over 50 tanks of 1,000, each
// measurement with its journal entry. The service's lists are of the whole account, so every
// tank's load reads the account's measurements and journal entries as they arrive. The fake sends
// its listings in chunks as it writes them from what it keeps (so that its own memory does not
// grow with a listing). Each case reports its time (ms) beside the floor (floor_ms: the same
// requests replayed by a bare HTTP client on one kept connection, every reply read whole), the
// records taken in, and peak_MB: how far the process's peak resident memory rose above what it
// held when the synchronisation began (the fake's store included in that start).
#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SyncBench.h"
#include "core/AppState.h"
#include "core/Identifiers.h"
#include "core/MeasurementRec.h"
#include "core/TankList.h"
#include "online/NimboAccount.h"
#include "online/NimboJournals.h"
#include "online/NimboMeasurements.h"
#include "online/NimboTanks.h"
#include "storage/MeasurementFile.h"
#include "storage/SettingsModel.h"

namespace {

using namespace syncbench;

// The resident memory of the process now and at its peak (kB), from /proc/self/status.
long StatusKb(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(static_cast<qsizetype>(std::strlen(field))).trimmed().split(' ').value(0).toLong();
    return -1;
}
// The peak starts again from the present (Linux: clear_refs 5).
bool ResetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// The account: tanks of n measurements each, as their uploads left them an hour ago.
void SeedAccount(NimboFake& fake, int tanks, int n) {
    const int64_t stored = fake.NowSeconds() - 3600;
    AppState s;
    s.TankCount = 1;
    s.CurrentTankIndex = 0;
    for (int t = 0; t < tanks; ++t) {
        TTAnkRec tank = StartSlot();
        SetNewTankDefaults(tank);
        tank.TankID = CreateGuid(true).left(36);
        tank.name = QStringLiteral("Becken %1").arg(t + 1);
        tank.Vol = 300;
        tank.lastChanged = NowUtc() - 3600.0 / 86400.0;
        TNimboTank work;
        LocalTankdata2Nimbo(tank, work);
        NimboFake::Record tr;
        tr.members = ordered_json::parse(TankUpdateBody(work, QString::fromLatin1(kUser)).toStdString());
        tr.lastChanged = tr.created = stored;
        fake.Put(kUser, "tanks/", tank.TankID.toStdString(), tr);
        s.TankList[0].TankID = tank.TankID;
        for (int k = 0; k < n; ++k) {
            const TMeasurementRec r = YearRecord(k);
            s.LocalMeasurements.clear();
            s.LocalMeasurements.append(r);
            TNimboMeasurement w;
            LocalMeasurement2NimboMeasurement(s, w, 1, tank.TankID);
            NimboFake::Record m;
            m.members = ordered_json::parse(NimboMeasurementBody(w, QString::fromLatin1(kUser)).toStdString());
            m.lastChanged = m.created = stored;
            fake.Put(kUser, "measurements/", r.ID.toStdString(), m);
            NimboFake::Record j;
            j.members = ordered_json::parse(NimboJournalBody(r.journalID, tank.TankID, r.lastChanged, r.date, NimboJournalType::Measurement,
                                                             QString(), QString(), r.ID)
                                                .toStdString());
            j.lastChanged = j.created = stored;
            fake.Put(kUser, "journals/", r.journalID.toStdString(), j);
        }
    }
}

// Every tank's measurements in its file.
int RecordsOnDisk(const BenchInstallation& in) {
    int n = 0;
    for (int i = 0; i < in.state.TankCount; ++i) {
        const QString file = in.dir.filePath(in.state.TankList[static_cast<size_t>(i)].TankID + QStringLiteral("/MeasurementData.bin"));
        n += static_cast<int>(QFileInfo(file).size() / MeasurementRecordSize);
    }
    return n;
}

void BM_SecondInstallationTakesTheAccount(benchmark::State& state) {
    const int tanks = static_cast<int>(state.range(0));
    const int perTank = static_cast<int>(state.range(1));
    for (auto _ : state) {
        Service service;
        if (!service.ok) return state.SkipWithError("the fake did not start");
        service.fake.Set([](NimboFake::Switches& s) { s.streamListings = true; });
        SeedAccount(service.fake, tanks, perTank);
        BenchInstallation b(service.fake, false);
        if (!b.loggedIn()) return state.SkipWithError("no login");
        long before = 0, peak = 0;
        TNimboWaiting waiting;
        Measure(
            state, service,
            [&] {
                before = StatusKb("VmRSS:");
                ResetPeak();
                waiting = b.account->SynchronizeNimbo();
                peak = StatusKb("VmHWM:");
            },
            false);
        state.counters["peak_MB"] = before >= 0 && peak >= 0 ? static_cast<double>(peak - before) / 1024.0 : -1;
        state.counters["start_MB"] = static_cast<double>(before) / 1024.0;
        const int taken = RecordsOnDisk(b);
        state.counters["records"] = taken;
        if (b.state.TankCount != tanks || taken != tanks * perTank || !waiting.nothingLeft())
            state.SkipWithError("not every record arrived");
    }
}

} // namespace

BENCHMARK(BM_SecondInstallationTakesTheAccount)
    ->ArgNames({"tanks", "each"})
    ->Args({5, 10000})
    ->Args({50, 1000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
