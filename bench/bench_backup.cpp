// The backup of a data folder of pictures and measurement logs beside `zip -r -n .jpg` of the same
// folder (pictures stored, the rest deflated at zip's level), and the restore of that archive
// beside `unzip` of it into a fresh folder; the program and its anchor take turns. Each case
// reports its time (ms) next to its anchor's (anchor_ms) and their ratio (x_anchor), with the
// archive's size. ORLO_BENCH_BACKUP_MB sets the folders' sizes ("300,1024" unless given).
#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

#include "core/AppState.h"
#include "core/Files.h"
#include "scripts/JournalDemo.h"
#include "storage/BackupArchive.h"
#include "storage/DataFolder.h"
#include "storage/MeasurementFile.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Random bytes: pictures do not compress.
QByteArray Noise(int size, quint32 seed) {
    QByteArray b(size, Qt::Uninitialized);
    quint32 x = seed * 2654435761u + 1;
    for (int i = 0; i < size; ++i) {
        x ^= x << 13; x ^= x >> 17; x ^= x << 5;
        b[i] = char(x & 0xFF);
    }
    return b;
}

void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

// Four tanks, each with a log of 3,000 measurements, text files and its share of 1 MB pictures
// with thumbnails.
struct BenchFolder {
    int mb;
    QTemporaryDir root;
    QString data = root.filePath("OrloCalculator");
    QString archive = BackupFilePath(root.path(), QDate(2024, 3, 5));
    explicit BenchFolder(int size) : mb(size) {
        Write(data + "/Korvi.ini", QByteArray("Setting=34,8\r\n").repeated(4000));
        for (int t = 0; t < 4; ++t) {
            const QString tank = data + QStringLiteral("/TANK-%1").arg(t);
            AppState state;
            FillDemoJournal(state, 3000, 7 + t);
            state.ForceLocalSave = true;
            QDir().mkpath(tank);
            SaveAllMeasurements_Local(state, tank);
            Write(tank + "/DocuPicsContent.Txt", QByteArray("<|a|><|b|>\r\n").repeated(500));
            Write(tank + "/TankInfo.txt", "Reef\r\n");
        }
        for (int p = 0; p < mb; ++p) {
            const QString tank = data + QStringLiteral("/TANK-%1").arg(p % 4);
            Write(tank + QStringLiteral("/PIC-%1.jpg").arg(p), Noise(1 << 20, p));
            Write(tank + QStringLiteral("/PIC-%1_thumb.jpg").arg(p), Noise(12000, p + 100000));
        }
    }
};

// One folder at a time: the cases of one size run one after the other.
BenchFolder& Fixture(int mb) {
    static std::unique_ptr<BenchFolder> f;
    if (!f || f->mb != mb) {
        f.reset();
        f = std::make_unique<BenchFolder>(mb);
    }
    return *f;
}

// Runs a tool to its end; its time, or a negative one when it failed.
double RunTool(const QString& program, const QStringList& args, const QString& folder) {
    QProcess p;
    p.setWorkingDirectory(folder);
    const auto start = Clock::now();
    p.start(program, args);
    p.waitForFinished(-1);
    const double ms = Ms(Clock::now() - start);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? ms : -1;
}

void Report(benchmark::State& st, double ms, double anchorMs, int turns) {
    st.counters["ms"] = ms / turns;
    st.counters["anchor_ms"] = anchorMs / turns;
    st.counters["x_anchor"] = anchorMs > 0 ? ms / anchorMs : 0;
}

void BM_Backup(benchmark::State& st) {
    const QString zip = QStandardPaths::findExecutable("zip");
    if (zip.isEmpty()) return st.SkipWithError("zip is not installed (package zip)");
    BenchFolder& f = Fixture(int(st.range(0)));
    const QString out = f.root.filePath("zip-r.zip");
    double ms = 0, anchorMs = 0;
    int turns = 0;
    for (auto _ : st) {
        // Taking turns: what one leaves in the file system's caches the other finds too.
        double ours = 0, anchor = 0;
        for (int k = 0; k < 2; ++k) {
            if ((k + turns) % 2 == 0) {
                QFile::remove(f.archive);
                const auto start = Clock::now();
                const BackupWriteResult r = WriteBackupArchive(f.data, QString(), f.archive);
                ours = Ms(Clock::now() - start);
                if (!r.ok) return st.SkipWithError(r.error.toUtf8().constData());
            } else {
                QFile::remove(out);
                anchor = RunTool(zip, {"-r", "-q", "-n", ".jpg", out, "."}, f.data);
                if (anchor < 0) return st.SkipWithError("zip failed");
            }
        }
        st.SetIterationTime(ours / 1000.0);
        ms += ours;
        anchorMs += anchor;
        ++turns;
    }
    Report(st, ms, anchorMs, turns);
    st.counters["archive_MB"] = double(QFileInfo(f.archive).size()) / (1024.0 * 1024.0);
    st.counters["anchor_MB"] = double(QFileInfo(out).size()) / (1024.0 * 1024.0);
    st.SetBytesProcessed(st.iterations() * GetDirSize(f.data, true));
}

void BM_Restore(benchmark::State& st) {
    const QString unzip = QStandardPaths::findExecutable("unzip");
    if (unzip.isEmpty()) return st.SkipWithError("unzip is not installed (package unzip)");
    BenchFolder& f = Fixture(int(st.range(0)));
    if (!QFileInfo::exists(f.archive) && !WriteBackupArchive(f.data, QString(), f.archive).ok) return st.SkipWithError("no archive");
    const QString target = f.root.filePath("Restored");
    const QString unzipped = f.root.filePath("Unzipped");
    QDir().mkpath(target);
    double ms = 0, anchorMs = 0;
    int turns = 0;
    for (auto _ : st) {
        double ours = 0, anchor = 0;
        for (int k = 0; k < 2; ++k) {
            if ((k + turns) % 2 == 0) {
                const auto start = Clock::now();
                const RestoreResult r = RestoreFromBackup(f.archive, target, target);
                ours = Ms(Clock::now() - start);
                if (!r.ok) return st.SkipWithError(r.detail.toUtf8().constData());
            } else {
                // Into a fresh folder, as the restore unpacks beside the data and swaps.
                DeleteDirRecursive(unzipped);
                QDir().mkpath(unzipped);
                anchor = RunTool(unzip, {"-q", "-o", f.archive, "-d", unzipped}, f.root.path());
                if (anchor < 0) return st.SkipWithError("unzip failed");
            }
        }
        st.SetIterationTime(ours / 1000.0);
        ms += ours;
        anchorMs += anchor;
        ++turns;
    }
    DeleteDirRecursive(unzipped);
    Report(st, ms, anchorMs, turns);
}

// The sizes in MB, in order: "300,1024" unless ORLO_BENCH_BACKUP_MB gives others.
QList<int> Sizes() {
    QList<int> sizes;
    for (const QString& s : qEnvironmentVariable("ORLO_BENCH_BACKUP_MB", QStringLiteral("300,1024")).split(QLatin1Char(',')))
        if (s.trimmed().toInt() > 0) sizes << s.trimmed().toInt();
    return sizes;
}

// Backup and restore of one size before the next size's folder is made.
const bool registered = [] {
    for (int mb : Sizes()) {
        benchmark::RegisterBenchmark("BM_Backup", BM_Backup)->Arg(mb)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_Restore", BM_Restore)->Arg(mb)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
