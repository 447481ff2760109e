// The backup archive: its name, what it holds, that the standard tool reads it, the round trip
// through a restore, and the refusal of hostile archives with nothing changed.
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "storage/ArchiveFixtures.h"
#include "i18n/TextTable.h"
#include "storage/BackupArchive.h"
#include "storage/TextFile.h"
#include "support/BusyCount.h"

using namespace fixtures;

namespace {

struct Tool {
    int exitCode;
    QString output;
};
Tool RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput())};
}

RestoreEnvironment WithFreeBytes(qint64 free) {
    RestoreEnvironment env = DefaultRestoreEnvironment();
    env.FreeBytes = [free](const QString&) { return free; };
    return env;
}

class BackupArchiveTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString data, out;
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        FillUiTextTable(); // the notices of a recovery
        data = tmp.filePath("OrloCalculator");
        out = tmp.filePath("Desktop");
        QDir().mkpath(data);
        QDir().mkpath(out);
    }
    QString Archive(const QString& name, const QByteArray& bytes) {
        const QString path = tmp.filePath(name);
        EXPECT_TRUE(WriteFile(path, bytes));
        return path;
    }
};

} // namespace

TEST(BackupName, DateTextAndExtension) {
    EXPECT_EQ(BackupBaseName(QDate(2024, 3, 5)), QStringLiteral("24-03-05_Korvi-Backup"));
    EXPECT_EQ(BackupFilePath("/x", QDate(2024, 3, 5)), QStringLiteral("/x/24-03-05_Korvi-Backup.KVzip"));
    EXPECT_EQ(BackupWorkingFilePath("/x", QDate(2031, 12, 24)), QStringLiteral("/x/31-12-24_Korvi-Backup.zip"));
    const struct { const char* file; bool ok; } cases[] = {
        {"a.KVzip", true}, {"a.kvzip", true}, {"A.KVZIP", true}, {"a.zip", false}, {"a.KVzip.zip", false}, {"KVzip", false},
    };
    for (const auto& c : cases) EXPECT_EQ(HasBackupExtension(c.file), c.ok) << c.file;
}

TEST_F(BackupArchiveTest, BackupThenRestoreGivesTheDataFolderBackByteForByte) {
    MakeDataFolder(data);
    WriteFile(data + "/21-06-01_Korvi-Backup.zip", "half written"); // a failed backup's leftover
    const auto before = Snapshot(data);
    const QString archive = BackupFilePath(out, QDate(2024, 3, 5));
    const BackupWriteResult w = WriteBackupArchive(data, data + "/Korvi.ini", archive);
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(BackupWorkingFilePath(out, QDate(2024, 3, 5))));

    // The standard tool tests it clean and sees relative names with "/" only, no earlier archives.
    if (QStandardPaths::findExecutable("unzip").isEmpty()) GTEST_SKIP() << "unzip is not installed";
    EXPECT_EQ(RunTool("unzip", {"-tq", archive}).exitCode, 0);
    const QStringList names = RunTool("unzip", {"-Z1", archive}).output.split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(names.contains("Korvi.ini"));
    EXPECT_TRUE(names.contains(kTankA + "/MeasurementData.bin"));
    EXPECT_TRUE(names.contains(kTankB + "/empty/"));
    for (const QString& n : names) {
        EXPECT_FALSE(n.startsWith('/') || n.contains('\\') || n.contains("..")) << n.toStdString();
        EXPECT_FALSE(n.endsWith(".KVzip") || n.endsWith("_Korvi-Backup.zip")) << n.toStdString();
    }

    // The data change after the backup; the restore brings back the state of the backup, and
    // the earlier archive kept in the data folder stays.
    QFile::remove(data + "/" + kTankA + "/PIC1.jpg");
    WriteFile(data + "/" + kTankB + "/MyAppointments.Txt", "changed");
    WriteFile(data + "/NewTank/TankInfo.txt", "new");
    QFile::remove(data + "/21-06-01_Korvi-Backup.zip");
    const RestoreResult r = RestoreFromBackup(archive, data, data);
    ASSERT_TRUE(r.ok) << r.detail.toStdString();
    auto expected = before;
    expected.remove("21-06-01_Korvi-Backup.zip");
    EXPECT_EQ(Snapshot(data), expected);
    EXPECT_FALSE(QFileInfo::exists(data + "_ZIP"));
    EXPECT_FALSE(QFileInfo::exists(data + "_BAK"));
}

// Pictures go into the archive stored, everything else deflated; the standard tool unpacks it to
// the data folder byte for byte, as the program's restore does.
TEST_F(BackupArchiveTest, PicturesAreStoredTheRestDeflatedAndUnzipGivesTheDataBack) {
    if (QStandardPaths::findExecutable("unzip").isEmpty()) GTEST_SKIP() << "unzip is not installed";
    MakeDataFolder(data);
    QByteArray log;
    for (int i = 0; i < 400; ++i) log += Bytes(40, uint32_t(i % 7)) + QByteArray(4928, '\0'); // records, mostly empty
    WriteFile(data + "/" + kTankA + "/MeasurementData.bin", log);
    WriteFile(data + "/" + kTankA + "/PIC2.PNG", Bytes(20000, 5));
    WriteFile(data + "/" + kTankA + "/PIC3.jpeg", Bytes(20000, 6));
    auto expected = Snapshot(data);
    expected.remove("23-01-02_Korvi-Backup.KVzip");
    const QString archive = BackupFilePath(out, QDate(2024, 3, 5));
    const BackupWriteResult w = WriteBackupArchive(data, data + "/Korvi.ini", archive);
    ASSERT_TRUE(w.ok) << w.error.toStdString();

    // "unzip -v": length, method, size, ratio, date, time, CRC and name, one line per entry (the
    // name's last word here).
    int stored = 0, deflated = 0;
    for (const QString& line : RunTool("unzip", {"-v", archive}).output.split('\n')) {
        const QStringList f = line.simplified().split(' ');
        if (f.size() < 8 || (!f[1].startsWith("Stored") && !f[1].startsWith("Defl")) || f.last().endsWith('/')) continue;
        const QString name = f.last();
        SCOPED_TRACE(name.toStdString());
        const bool picture = name.endsWith(".jpg") || name.endsWith(".PNG") || name.endsWith(".jpeg");
        EXPECT_EQ(f[1].startsWith("Stored"), picture) << f[1].toStdString();
        if (name.endsWith("MeasurementData.bin")) {
            EXPECT_LT(f[2].toLongLong() * 10, f[0].toLongLong()) << "deflated";
        }
        (picture ? stored : deflated)++;
    }
    EXPECT_EQ(stored, 5);
    EXPECT_EQ(deflated, 7);

    const QString unzipped = tmp.filePath("Unzipped");
    ASSERT_EQ(RunTool("unzip", {"-q", archive, "-d", unzipped}).exitCode, 0);
    EXPECT_EQ(Snapshot(unzipped), expected);
    const QString restored = tmp.filePath("Restored");
    ASSERT_EQ(LoadBackupFile(archive, restored), kBackupLoaded);
    EXPECT_EQ(Snapshot(restored), expected);
}

// A backup and a restore take seconds with many pictures: each shows the busy cursor and puts
// back the one before, also when it fails.
TEST_F(BackupArchiveTest, BackupAndRestoreShowTheBusyCursor) {
    MakeDataFolder(data);
    const QString archive = BackupFilePath(out, QDate(2024, 3, 5));
    BusyCount count;
    ASSERT_TRUE(WriteBackupArchive(data, data + "/Korvi.ini", archive).ok);
    EXPECT_EQ(count.shown, 1);
    EXPECT_EQ(count.restored, 1);
    ASSERT_TRUE(RestoreFromBackup(archive, data, data).ok);
    EXPECT_EQ(count.shown, 2);
    EXPECT_EQ(count.restored, 2);
    EXPECT_FALSE(WriteBackupArchive(data + "/none", QString(), archive).ok);
    EXPECT_EQ(count.shown, 3);
    EXPECT_EQ(count.restored, 3);
}

TEST_F(BackupArchiveTest, TheSettingsFileGoesInFromTheSettingsFolderWhenTheDataLiveElsewhere) {
    MakeDataFolder(data);
    WriteFile(data + "/Korvi.ini", "a stale copy");
    const QString settings = tmp.filePath("settings/Korvi.ini");
    WriteFile(settings, "the settings in use");
    const QString archive = BackupFilePath(out, QDate(2024, 3, 5));
    ASSERT_TRUE(WriteBackupArchive(data, settings, archive).ok);
    const QString target = tmp.filePath("restored");
    ASSERT_EQ(LoadBackupFile(archive, target), kBackupLoaded);
    EXPECT_EQ(ReadFile(target + "/Korvi.ini"), QByteArray("the settings in use"));
    EXPECT_EQ(ReadFile(target + "/" + kTankA + "/TankInfo.txt"), QByteArray("Reef\r\n"));
}

TEST_F(BackupArchiveTest, AnArchiveWrittenIntoTheDataFolderLeavesItselfOut) {
    MakeDataFolder(data);
    const QString archive = BackupFilePath(data, QDate(2024, 3, 5));
    ASSERT_TRUE(WriteBackupArchive(data, data + "/Korvi.ini", archive).ok);
    // A second backup of the day replaces the first and does not hold it.
    const BackupWriteResult again = WriteBackupArchive(data, data + "/Korvi.ini", archive);
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    const QString target = tmp.filePath("restored");
    ASSERT_EQ(LoadBackupFile(archive, target), kBackupLoaded);
    auto expected = Snapshot(data);
    expected.remove("24-03-05_Korvi-Backup.KVzip");
    expected.remove("23-01-02_Korvi-Backup.KVzip");
    EXPECT_EQ(Snapshot(target), expected);
}

TEST(ArchiveEntryPath, SeparatorsCaseAndRefusals) {
    const struct { const char* raw; const char* path; bool folder; } cases[] = {
        {"Korvi.ini", "Korvi.ini", false},
        {"KORVI.INI", "Korvi.ini", false},
        {"tank\\measurementdata.BIN", "tank/MeasurementData.bin", false},
        {"tank\\pics\\", "tank/pics", true},
        {"tank/korvi.ini", "tank/korvi.ini", false},  // the settings file lives at the top only
        {"a/b/tankinfo.txt", "a/b/tankinfo.txt", false},
        {"../evil", "", false}, {"..\\evil", "", false}, {"a/../../evil", "", false}, {"a/./b", "", false},
        {"/etc/evil", "", false}, {"\\evil", "", false}, {"C:/evil", "", false}, {"c:evil", "", false},
        {"a//b", "", false}, {"", "", false}, {"/", "", true},
    };
    for (const auto& c : cases) {
        bool folder = false;
        EXPECT_EQ(ArchiveEntryPath(QString::fromUtf8(c.raw), &folder), QString::fromUtf8(c.path)) << c.raw;
        if (*c.path) {
            EXPECT_EQ(folder, c.folder) << c.raw;
        }
    }
}

TEST_F(BackupArchiveTest, HostileArchivesAreRefusedWithNothingWrittenOrChanged) {
    const QString outside = tmp.filePath("outside");
    QDir().mkpath(outside);
    const RawEntry settings{"Korvi.ini", "ok"};
    const RawEntry tank{"T1/TankInfo.txt", "tank"};
    const struct { const char* what; std::vector<RawEntry> entries; } cases[] = {
        {"a parent part", {settings, {"../evil.txt", "x"}}},
        {"a parent part with Windows separators", {settings, {"..\\..\\evil.txt", "x"}}},
        {"a parent part inside", {settings, tank, {"T1/../../evil.txt", "x"}}},
        {"an absolute name", {settings, {(outside + "/abs.txt").toUtf8(), "x"}}},
        {"a drive prefix", {settings, {"C:\\evil.txt", "x"}}},
        {"a link entry", {settings, {"lnk", outside.toUtf8(), 3, 0120777}}},
        {"an entry under a link", {settings, {"lnk", outside.toUtf8(), 3, 0120777}, {"lnk/evil.txt", "x"}}},
        {"a device entry", {settings, {"dev", "", 3, 0020644}}},
        {"more data than declared", {settings, {"T1/big.bin", Bytes(100, 9), 0, 0, 10}}},
        {"the settings file twice", {settings, {"KORVI.INI", "other"}}},
        {"a file where a folder is needed", {settings, {"T1", "file"}, tank}},
    };
    MakeDataFolder(data);
    const auto dataBefore = Snapshot(data);
    const QString first = tmp.filePath("first");
    WriteFile(first + "/KorviVersion.txt", "1");
    const auto firstBefore = Snapshot(first);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString archive = Archive(QStringLiteral("hostile%1.KVzip").arg(++n), MakeZip(c.entries));
        const QString fresh = tmp.filePath(QStringLiteral("fresh%1").arg(n));
        const ArchiveExtractResult x = ExtractBackupArchive(archive, fresh, true);
        EXPECT_FALSE(x.ok());
        EXPECT_TRUE(Snapshot(fresh).isEmpty());
        EXPECT_FALSE(RestoreFromBackup(archive, data, data).ok);
        EXPECT_EQ(Snapshot(data), dataBefore);
        EXPECT_EQ(LoadBackupFile(archive, first), kBackupUnzipError);
        EXPECT_EQ(Snapshot(first), firstBefore);
        EXPECT_TRUE(Snapshot(outside).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(tmp.filePath("evil.txt")));
        EXPECT_FALSE(QFileInfo::exists(data + "_ZIP") || QFileInfo::exists(data + "_BAK") || QFileInfo::exists(first + "_ZIP"));
    }
}

TEST_F(BackupArchiveTest, AnArchiveThatUnpacksBeyondTheFreeSpaceIsRefused) {
    // A few kilobytes of archive that unpack to 8 MB, with 1 MB free.
    const QString bomb = tmp.filePath("bomb");
    WriteFile(bomb + "/Korvi.ini", "ok");
    WriteFile(bomb + "/T1/MeasurementData.bin", QByteArray(8 << 20, '\0'));
    const QString archive = BackupFilePath(out, QDate(2024, 3, 5));
    ASSERT_TRUE(WriteBackupArchive(bomb, QString(), archive).ok);
    ASSERT_LT(QFileInfo(archive).size(), 100000);
    const RestoreEnvironment env = WithFreeBytes(1 << 20);
    MakeDataFolder(data);
    const auto before = Snapshot(data);
    EXPECT_EQ(ExtractBackupArchive(archive, tmp.filePath("fresh"), true, env).error, ArchiveError::TooLarge);
    EXPECT_FALSE(RestoreFromBackup(archive, data, data, env).ok);
    EXPECT_EQ(Snapshot(data), before);
    const QString first = tmp.filePath("first");
    EXPECT_EQ(LoadBackupFile(archive, first, env), kBackupNoSpace);
    EXPECT_TRUE(Snapshot(first).isEmpty());
}

TEST_F(BackupArchiveTest, AWindowsArchiveRestoresWithItsFixedNamesInTheirOwnSpelling) {
    const QString archive = Archive("win.kvzip", MakeZip({{"korvi.INI", "settings"},
                                                           {(kTankA + "\\measurementdata.bin").toUtf8(), Bytes(4968, 5)},
                                                           {(kTankA + "\\PIC1.jpg").toUtf8(), Bytes(900, 6)}}));
    const QString target = tmp.filePath("first");
    ASSERT_EQ(LoadBackupFile(archive, target), kBackupLoaded);
    EXPECT_EQ(ReadFile(target + "/Korvi.ini"), QByteArray("settings"));
    EXPECT_EQ(ReadFile(target + "/" + kTankA + "/MeasurementData.bin"), Bytes(4968, 5));
    EXPECT_EQ(ReadFile(target + "/" + kTankA + "/PIC1.jpg"), Bytes(900, 6));
    EXPECT_FALSE(QFileInfo::exists(target + "_ZIP"));
}

TEST_F(BackupArchiveTest, AFailedRenameDuringTheSwapPutsTheOldFolderBack) {
    MakeDataFolder(data);
    const QString archive = Archive("b.KVzip", MakeZip({{"Korvi.ini", "restored"}, {"T1/TankInfo.txt", "t"}}));
    const auto before = Snapshot(data);
    for (const char* failing : {"_BAK", "_ZIP"}) {
        SCOPED_TRACE(failing);
        RestoreEnvironment env = DefaultRestoreEnvironment();
        const auto rename = env.RenameFolder;
        // The first rename (data -> _BAK) or the second (_ZIP -> data) fails.
        env.RenameFolder = [&](const QString& from, const QString& to) {
            if (QString(failing) == "_BAK" ? to.endsWith("_BAK") : from.endsWith("_ZIP")) return false;
            return rename(from, to);
        };
        EXPECT_FALSE(RestoreFromBackup(archive, data, data, env).ok);
        EXPECT_EQ(Snapshot(data), before);
        EXPECT_FALSE(QFileInfo::exists(data + "_ZIP"));
        EXPECT_FALSE(QFileInfo::exists(data + "_BAK"));
    }
}

TEST_F(BackupArchiveTest, AnArchiveWithoutSettingsKeepsTheCurrentSettingsFile) {
    MakeDataFolder(data);
    const QString archive = Archive("moved.KVzip", MakeZip({{"T9/TankInfo.txt", "from the backup"}}));
    ASSERT_TRUE(RestoreFromBackup(archive, data, data).ok);
    EXPECT_EQ(ReadFile(data + "/Korvi.ini"), QByteArray("settings line 1\r\nsettings line 2\r\n"));
    EXPECT_EQ(ReadFile(data + "/T9/TankInfo.txt"), QByteArray("from the backup"));
    EXPECT_FALSE(QFileInfo::exists(data + "/" + kTankA));
}

TEST_F(BackupArchiveTest, FirstStartResultCodes) {
    const QString good = Archive("good.kvzip", MakeZip({{"Korvi.ini", "s"}, {"T1/TankInfo.txt", "t"}}));
    const QString noSettings = Archive("nosettings.KVzip", MakeZip({{"T1/TankInfo.txt", "t"}}));
    const QString plainZip = Archive("good.zip", MakeZip({{"Korvi.ini", "s"}}));
    const QString garbage = Archive("garbage.KVzip", "this is no zip archive at all");
    const struct { const char* what; QString archive; qint64 free; unsigned char code; } cases[] = {
        {"missing file", tmp.filePath("none.KVzip"), -1, kBackupNotFound},
        {"wrong extension", plainZip, -1, kBackupWrongExtension},
        {"too little space", good, 10, kBackupNoSpace},
        {"not an archive", garbage, -1, kBackupUnzipError},
        {"no settings file", noSettings, -1, kBackupNoSettingsFile},
        {"lower-case extension, settings first", good, -1, kBackupLoaded},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = tmp.filePath(QStringLiteral("target%1").arg(++n));
        WriteFile(target + "/KorviVersion.txt", "1");
        EXPECT_EQ(LoadBackupFile(c.archive, target, WithFreeBytes(c.free)), c.code);
        if (c.code == kBackupLoaded) EXPECT_EQ(ReadFile(target + "/T1/TankInfo.txt"), QByteArray("t"));
        else EXPECT_EQ(Snapshot(target).keys(), QStringList{"KorviVersion.txt"});
    }
}

TEST_F(BackupArchiveTest, AnArchiveWithoutSettingsOrTankDataChangesNothing) {
    MakeDataFolder(data);
    const auto before = Snapshot(data);
    const struct { const char* what; std::vector<RawEntry> entries; } cases[] = {
        {"no entry at all (22 bytes)", {}},
        {"a loose file", {{"readme.txt", "hello"}}},
        {"an empty folder", {{"T1/", ""}}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString archive = Archive(QStringLiteral("nodata%1.KVzip").arg(++n), MakeZip(c.entries));
        const RestoreResult r = RestoreFromBackup(archive, data, data);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.archiveError, ArchiveError::NoProgramData);
        EXPECT_EQ(Snapshot(data), before);
        EXPECT_EQ(LoadBackupFile(archive, tmp.filePath(QStringLiteral("first%1").arg(n))), kBackupNoSettingsFile);
        EXPECT_EQ(QDir(tmp.path()).entryList({"OrloCalculator_*"}, QDir::AllEntries), QStringList{});
    }
    EXPECT_EQ(MakeZip({}).size(), 22);
}

TEST_F(BackupArchiveTest, AFolderNamedLikeTheRestoresOwnIsNeverDeleted) {
    MakeDataFolder(data);
    WriteFile(data + "_BAK/mine.txt", "the user's own");
    WriteFile(data + "_ZIP/mine.txt", "the user's own too");
    const QString archive = Archive("b.KVzip", MakeZip({{"Korvi.ini", "restored"}, {"T1/TankInfo.txt", "t"}}));
    ASSERT_TRUE(RestoreFromBackup(archive, data, data).ok);
    EXPECT_EQ(ReadFile(data + "/Korvi.ini"), QByteArray("restored"));
    EXPECT_EQ(ReadFile(data + "_BAK/mine.txt"), QByteArray("the user's own"));
    EXPECT_EQ(ReadFile(data + "_ZIP/mine.txt"), QByteArray("the user's own too"));
    // Its own folders and its journal are gone.
    EXPECT_EQ(QDir(tmp.path()).entryList({"OrloCalculator_*"}, QDir::AllEntries), (QStringList{"OrloCalculator_BAK", "OrloCalculator_ZIP"}));
    ASSERT_EQ(LoadBackupFile(archive, tmp.filePath("first")), kBackupLoaded);
    EXPECT_EQ(ReadFile(data + "_ZIP/mine.txt"), QByteArray("the user's own too"));
}

namespace {
// A journal as a restore leaves it beside the data folder: the names of its two folders and the
// identities of the folders that are now the unpacked data (zIs) and the old data (bIs; one that
// is gone has an identity that no folder has).
void WriteJournal(const QString& D, const char* phase, const QString& Z, const QString& B, const QString& zIs, const QString& bIs) {
    const QString bId = RestoreFolderIdentity(bIs);
    WriteFile(D + "_RESTORE.txt", QByteArray(phase) + "\r\n" + Z.toUtf8() + "\r\n" + B.toUtf8() + "\r\n" +
                                      RestoreFolderIdentity(zIs).toUtf8() + "\r\n" + (bId.isEmpty() ? QByteArray("0:0") : bId.toUtf8()) + "\r\n");
}
} // namespace

TEST_F(BackupArchiveTest, AStartAfterACrashPutsTheDataFolderRight) {
    const QString D = data, Z = data + "_ZIP", B = data + "_BAK";
    const auto oldData = [](const QString& f) { WriteFile(f + "/Korvi.ini", "old"); WriteFile(f + "/23-01-02_Korvi-Backup.KVzip", "kept"); };
    const auto newData = [](const QString& f) { WriteFile(f + "/Korvi.ini", "new"); };
    const struct {
        const char* what;
        const char* phase; // nullptr: no journal
        bool d, z, b;      // which folders exist: D old or new (below), Z new, B old
        bool dIsNew;
        QByteArray settingsAfter;
        bool kvzipAfter;
    } cases[] = {
        {"killed while unpacking", "unpack", true, true, false, false, "old", true},
        {"killed after the journal of the swap", "swap", true, true, false, false, "old", true},
        {"killed between the two renames", "swap", false, true, true, false, "old", true},
        {"killed before the old data were removed", "swap", true, false, true, true, "new", true},
        {"killed while the old data were removed", "swap", true, false, true, true, "new", true},
        {"the first start's restore killed while moving", "merge", true, true, false, false, "new", true},
        {"the data folder gone, only the new data left", "swap", false, true, false, false, "new", false},
        {"no journal, the data folder gone beside _BAK", nullptr, false, false, true, false, "old", true},
        {"no journal, only _ZIP left", nullptr, false, true, false, false, "new", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& f : {D, Z, B}) QDir(f).removeRecursively();
        QFile::remove(D + "_RESTORE.txt");
        if (c.d) (c.dIsNew ? newData : oldData)(D);
        if (c.z) newData(Z);
        if (c.b) oldData(B);
        if (QString(c.what).contains("while the old data")) QFile::remove(B + "/Korvi.ini");
        if (c.phase) WriteJournal(D, c.phase, Z, B, c.z ? Z : c.dIsNew ? D : QString(), c.b ? B : c.dIsNew ? QString() : D);
        WriteFile(D + "_RESTORE.txt.Ab12Cd", "swap\n"); // a write of the journal cut off
        const QString said = RecoverInterruptedRestore(D);
        EXPECT_EQ(said.isEmpty(), QString(c.what).contains("unpacking") || QString(c.what).contains("journal of the swap")) << said.toStdString();
        EXPECT_EQ(ReadFile(D + "/Korvi.ini"), c.settingsAfter);
        EXPECT_EQ(QFileInfo::exists(D + "/23-01-02_Korvi-Backup.KVzip"), c.kvzipAfter);
        EXPECT_EQ(QDir(tmp.path()).entryList({"OrloCalculator_*"}, QDir::AllEntries), QStringList{});
    }
    // With the data folder in place and no journal, folders of those names are not the restore's.
    WriteFile(Z + "/x", "x");
    WriteFile(B + "/y", "y");
    EXPECT_TRUE(RecoverInterruptedRestore(D).isEmpty());
    EXPECT_EQ(ReadFile(Z + "/x"), QByteArray("x"));
    EXPECT_EQ(ReadFile(B + "/y"), QByteArray("y"));
}

// A journal names only the folders that the restore made: a folder of the user's beside the data
// folder whose name merely starts like the restore's, or one of the restore's very name that is
// not the folder the journal noted, is neither deleted nor merged nor put in the data's place.
TEST_F(BackupArchiveTest, TheJournalTakesOnlyTheFoldersTheRestoreMade) {
    const QString D = data;
    const struct {
        const char* what;
        const char* phase;
        QString Z, B;
        bool dataFolder;
    } cases[] = {
        {"a merge naming folders that only start like the restore's", "merge", D + "_ZIPPED", D + "_BAKERY", true},
        {"a swap naming folders that only start like the restore's", "swap", D + "_ZIP old", D + "_BAK old", true},
        {"a swap without the data folder, the names only alike", "swap", D + "_ZIP-2", D + "_BAK-2", false},
        {"the restore's names, but other folders than it made", "swap", D + "_ZIP", D + "_BAK", true},
        {"the restore's names without the data folder, other folders", "merge", D + "_ZIP", D + "_BAK", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& f : QDir(tmp.path()).entryList({"OrloCalculator*"}, QDir::AllEntries | QDir::NoDotAndDotDot)) {
            QDir(tmp.filePath(f)).removeRecursively();
            QFile::remove(tmp.filePath(f));
        }
        if (c.dataFolder) WriteFile(D + "/Korvi.ini", "the data");
        // The restore noted the folders it made (which stay elsewhere, so that no new folder can
        // take their identity); the user's folders stand under the names.
        QDir().mkpath(tmp.filePath("made/z"));
        QDir().mkpath(tmp.filePath("made/b"));
        WriteJournal(D, c.phase, c.Z, c.B, tmp.filePath("made/z"), tmp.filePath("made/b"));
        WriteFile(c.Z + "/Korvi.ini", "the user's own");
        WriteFile(c.B + "/photo.jpg", "the user's own too");
        RecoverInterruptedRestore(D);
        EXPECT_EQ(ReadFile(c.Z + "/Korvi.ini"), QByteArray("the user's own"));
        EXPECT_EQ(ReadFile(c.B + "/photo.jpg"), QByteArray("the user's own too"));
        EXPECT_EQ(ReadFile(D + "/Korvi.ini"), c.dataFolder ? QByteArray("the data") : QByteArray());
    }
}

// The restore as a child process, killed at many moments from its start to its end; each time the
// next start puts things right: the data folder holds the old data or the new, whole, and nothing
// of the restore is left beside it.
TEST_F(BackupArchiveTest, ARestoreKilledAtAnyMomentLosesNothing) {
    const QString source = tmp.filePath("source");
    for (int i = 0; i < 30; ++i) WriteFile(QStringLiteral("%1/%2/MeasurementData.bin").arg(source).arg(i), Bytes(20000, i));
    WriteFile(source + "/Korvi.ini", "restored");
    const QString archive = BackupFilePath(out, QDate(2024, 3, 5));
    ASSERT_TRUE(WriteBackupArchive(source, QString(), archive).ok);
    // The renames take a little time, so that kills fall between them too.
    RestoreEnvironment slow = DefaultRestoreEnvironment();
    const auto rename = slow.RenameFolder;
    slow.RenameFolder = [rename](const QString& from, const QString& to) {
        ::usleep(3000);
        const bool ok = rename(from, to);
        ::usleep(3000);
        return ok;
    };
    const auto runChild = [&] {
        const pid_t pid = ::fork();
        if (pid == 0) {
            const bool ok = RestoreFromBackup(archive, data, data, slow).ok;
            ::_exit(ok ? 0 : 1);
        }
        return pid;
    };
    const auto reset = [&] {
        for (const QString& f : QDir(tmp.path()).entryList({"OrloCalculator*"}, QDir::AllEntries)) {
            QDir(tmp.filePath(f)).removeRecursively();
            QFile::remove(tmp.filePath(f));
        }
        MakeDataFolder(data);
    };
    reset();
    const auto oldData = Snapshot(data);
    const auto started = std::chrono::steady_clock::now();
    const pid_t full = runChild();
    int status = 0;
    ASSERT_EQ(::waitpid(full, &status, 0), full);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto duration = std::chrono::steady_clock::now() - started;
    const auto newData = Snapshot(data);
    ASSERT_NE(newData, oldData);

    int oldSeen = 0, newSeen = 0;
    const auto killAfter = [&](std::chrono::steady_clock::duration delay) {
        reset();
        const pid_t pid = runChild();
        std::this_thread::sleep_for(delay);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        RecoverInterruptedRestore(data); // the next start
        const auto now = Snapshot(data);
        EXPECT_TRUE(now == oldData || now == newData) << "a data folder of neither the old nor the new data";
        oldSeen += now == oldData;
        newSeen += now == newData;
        EXPECT_EQ(QDir(tmp.path()).entryList({"OrloCalculator_*"}, QDir::AllEntries), QStringList{});
    };
    const int tries = 50;
    for (int k = 0; k < tries; ++k) {
        SCOPED_TRACE(k);
        // The last kills come after the time a whole restore took: a slower run is caught late too.
        killAfter(duration * k / (tries - 10));
    }
    // On a machine busier now than for the timed run, every kill may have come before the end:
    // later kills then, until one comes after it.
    for (int late = 2; newSeen == 0 && late <= 64; late *= 2) {
        SCOPED_TRACE(late);
        killAfter(duration * late);
    }
    EXPECT_GT(oldSeen, 0);
    EXPECT_GT(newSeen, 0);
}

namespace {
// The data folder that line 161 of the settings file in the folder names.
QString NamedDataFolder(const QString& folder) {
    TextFileLines read;
    if (!ReadTextFileLines(folder + "/Korvi.ini", read) || read.lines.size() < 161) return {};
    return read.lines[160];
}
} // namespace

// A backup restored where the installation it came from still has its data folder (the same
// computer, a second user, a copied settings folder): the restored settings name the folder the
// restore made, so that the restored program works on what was unpacked, never on those data.
TEST_F(BackupArchiveTest, TheRestoredSettingsNameTheFolderTheRestoreMade) {
    const QString source = tmp.filePath("old installation");
    MakeDataFolder(source);
    QStringList lines;
    for (int n = 1; n < 161; ++n) lines << QStringLiteral("line %1").arg(n);
    lines << source << QStringLiteral("line 162");
    ASSERT_TRUE(WriteTextFileLines(source + "/Korvi.ini", lines));
    const QString archive = BackupFilePath(out, QDate(2024, 3, 5));
    ASSERT_TRUE(WriteBackupArchive(source, QString(), archive).ok);
    const auto sourceBefore = Snapshot(source);

    // From the settings page, into this installation's data folder.
    MakeDataFolder(data);
    const RestoreResult restored = RestoreFromBackup(archive, data, data);
    ASSERT_TRUE(restored.ok) << restored.detail.toStdString();
    EXPECT_EQ(NamedDataFolder(data), QDir::cleanPath(data));
    // From the first-start wizard, into a fresh home.
    const QString fresh = tmp.filePath("fresh home/OrloCalculator");
    ASSERT_EQ(LoadBackupFile(archive, fresh), kBackupLoaded);
    EXPECT_EQ(NamedDataFolder(fresh), QDir::cleanPath(fresh));
    // Every other line as it was; the installation the backup came from untouched.
    TextFileLines read;
    ASSERT_TRUE(ReadTextFileLines(fresh + "/Korvi.ini", read));
    lines[160] = QDir::cleanPath(fresh);
    EXPECT_EQ(read.lines, lines);
    EXPECT_EQ(Snapshot(source), sourceBefore);
}

// The lock of the running program and the journal of a move are no data of a backup.
TEST_F(BackupArchiveTest, TheLockAndTheMoveJournalStayOutOfTheArchive) {
    MakeDataFolder(data);
    WriteFile(data + "/.OrloCalculator.lock", "12345\n");
    WriteFile(data + "/KorviMove.txt", "done\r\n");
    const QString archive = BackupFilePath(out, QDate(2024, 3, 5));
    ASSERT_TRUE(WriteBackupArchive(data, QString(), archive).ok);
    const QString unpacked = tmp.filePath("unpacked");
    ASSERT_TRUE(ExtractBackupArchive(archive, unpacked, true).ok());
    EXPECT_FALSE(QFileInfo::exists(unpacked + "/.OrloCalculator.lock"));
    EXPECT_FALSE(QFileInfo::exists(unpacked + "/KorviMove.txt"));
    EXPECT_TRUE(QFileInfo::exists(unpacked + "/Korvi.ini"));
}
