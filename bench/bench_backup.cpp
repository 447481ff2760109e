// The backup of a data folder with a few hundred megabytes of pictures, beside "zip -r" of the
// same folder, and the restore of that archive. ORLO_BENCH_BACKUP_MB sets the pictures' size
// (300 MB unless given).
#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/Files.h"
#include "storage/BackupArchive.h"
#include "storage/DataFolder.h"

namespace {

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

// Four tanks, each with a measurement file, text files and its share of 1 MB pictures with
// thumbnails.
struct BenchFolder {
    QTemporaryDir root;
    QString data = root.filePath("OrloCalculator");
    QString archive = BackupFilePath(root.path(), QDate(2024, 3, 5));
    BenchFolder() {
        const int mb = qEnvironmentVariableIntValue("ORLO_BENCH_BACKUP_MB") > 0 ? qEnvironmentVariableIntValue("ORLO_BENCH_BACKUP_MB") : 300;
        Write(data + "/Korvi.ini", QByteArray(60000, 'k'));
        const QByteArray record(4968, '\1');
        for (int t = 0; t < 4; ++t) {
            const QString tank = data + QStringLiteral("/TANK-%1").arg(t);
            Write(tank + "/MeasurementData.bin", record.repeated(2000));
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

BenchFolder& Fixture() {
    static BenchFolder f;
    return f;
}

} // namespace

static void BM_WriteBackupArchive(benchmark::State& st) {
    BenchFolder& f = Fixture();
    for (auto _ : st) {
        const BackupWriteResult r = WriteBackupArchive(f.data, QString(), f.archive);
        if (!r.ok) st.SkipWithError(r.error.toUtf8().constData());
    }
    st.SetBytesProcessed(st.iterations() * GetDirSize(f.data, true));
}
BENCHMARK(BM_WriteBackupArchive)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

static void BM_ZipRecursive(benchmark::State& st) {
    BenchFolder& f = Fixture();
    const QString zip = QStandardPaths::findExecutable("zip");
    if (zip.isEmpty()) {
        st.SkipWithError("zip is not installed");
        return;
    }
    const QString out = f.root.filePath("zip-r.zip");
    for (auto _ : st) {
        QFile::remove(out);
        QProcess p;
        p.setWorkingDirectory(f.data);
        p.start(zip, {"-r", "-q", out, "."});
        p.waitForFinished(-1);
        if (p.exitCode() != 0) st.SkipWithError("zip failed");
    }
    st.SetBytesProcessed(st.iterations() * GetDirSize(f.data, true));
}
BENCHMARK(BM_ZipRecursive)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

static void BM_RestoreFromBackup(benchmark::State& st) {
    BenchFolder& f = Fixture();
    if (!QFileInfo::exists(f.archive) && !WriteBackupArchive(f.data, QString(), f.archive).ok) {
        st.SkipWithError("no archive");
        return;
    }
    const QString target = f.root.filePath("Restored");
    QDir().mkpath(target);
    for (auto _ : st) {
        const RestoreResult r = RestoreFromBackup(f.archive, target, target);
        if (!r.ok) st.SkipWithError(r.detail.toUtf8().constData());
    }
}
BENCHMARK(BM_RestoreFromBackup)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
