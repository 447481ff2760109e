// The move of the data folder under kills: the move runs in a child process that is ended at each
// of its file operations in turn (and once after its end, while its message would be open), on
// one file system and onto another one. Each time the next start (the journal's repair, then the
// settings) must find every record once, in one folder, nothing left in the other, and the next
// move must be possible.
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "storage/ArchiveFixtures.h"
#include "storage/DataFolder.h"
#include "storage/InstanceLock.h"
#include "storage/SettingsFile.h"
#include "storage/TextFile.h"
#include "support/SmallDisk.h"

using namespace fixtures;

namespace {

const KnownTanks kTanks{{kTankA, kTankB}, {QString::fromUtf8("Becken Küche"), QStringLiteral("Reef")}};

// A settings file whose data-folder line names the folder, as the program writes it.
bool WriteSettingsNaming(const QString& settingsFolder, const QString& dataFolder) {
    QStringList lines;
    for (int n = 1; n < 161; ++n) lines << QStringLiteral("line %1").arg(n);
    lines << dataFolder;
    for (int n = 162; n <= 170; ++n) lines << QStringLiteral("line %1").arg(n);
    return WriteTextFileLines(QDir(settingsFolder).filePath(SettingsFileName), lines);
}

// The program's data below a folder, without what is not data (the settings file, its
// leftovers, the lock and the journal).
QMap<QString, QByteArray> DataIn(const QString& folder) {
    QMap<QString, QByteArray> data = Snapshot(folder);
    for (const QString& name : data.keys()) {
        const QString top = name.section(QLatin1Char('/'), 0, 0);
        if (top == SettingsFileName || top == DataMoveJournalName || top == DataFolderLockName || IsSaveLeftover(top, SavedFilesOf::TopFolder))
            data.remove(name);
    }
    return data;
}

// The move as the backup tab makes it: the journal in the settings folder, the settings saved
// naming the new folder once every file is there.
FileOpResult Move(const QString& settings, const QString& from, const QString& to) {
    DataMoveSteps steps;
    steps.JournalFolder = settings;
    steps.NameNewFolder = [&] { return WriteSettingsNaming(settings, to) && SettingsFileDataFolder(settings) == to; };
    return MoveDataFolderEntries(from, to, kTanks, steps);
}

// What a start does with the folders: the journal first, then the folder the settings name.
QString Start(const QString& settings) {
    const DataMoveRecovery r = RecoverInterruptedMove(settings);
    EXPECT_TRUE(r.HeldLockFile.isEmpty());
    const QString folder = r.DataFolder.isEmpty() ? SettingsFileDataFolder(settings) : r.DataFolder;
    if (r.Pending) {
        EXPECT_TRUE(WriteSettingsNaming(settings, folder));
        EXPECT_TRUE(ConcludeDataFolderMove(settings, SettingsFileDataFolder(settings)));
    }
    DataFolderLocks().ReleaseAll(); // as the program's end
    return folder;
}

// The move in a child process that is killed before its file operation number `kill` (after its
// end, while the message would be open, for a number beyond its last operation).
void KillAMoveAt(int kill, const QString& settings, const QString& from, const QString& to) {
    const pid_t child = ::fork();
    if (child == 0) {
        SetDataMoveStepHook([kill](int step) {
            if (step == kill) ::_exit(0);
        });
        Move(settings, from, to);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
}

// The number of file operations of a whole move from `from` to `to`.
int OperationsOfAMove(const QString& settings, const QString& from, const QString& to) {
    int steps = 0;
    SetDataMoveStepHook([&steps](int step) { steps = step; });
    const FileOpResult r = Move(settings, from, to);
    SetDataMoveStepHook({});
    EXPECT_TRUE(r.ok) << r.message.toStdString() << r.notDone.join('\n').toStdString();
    return steps;
}

void KillAtEveryOperation(const QString& home, const QString& elsewhere, int atLeast) {
    const auto reset = [&] {
        for (const QString& f : {home, elsewhere}) {
            for (const QString& e : QDir(f).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
                DeleteDirRecursive(QDir(f).filePath(e));
            QDir().mkpath(f);
        }
        MakeDataFolder(home);
        ASSERT_TRUE(WriteSettingsNaming(home, home));
    };
    reset();
    const auto data = DataIn(home);
    ASSERT_GT(data.size(), 10);
    const int operations = OperationsOfAMove(home, home, elsewhere);
    EXPECT_GE(operations, atLeast);
    ASSERT_EQ(DataIn(elsewhere), data);

    int undone = 0, completed = 0;
    // Up to the last operation, and once more after the end, while the message would be open.
    for (int kill = 1; kill <= operations + 1; ++kill) {
        SCOPED_TRACE(kill);
        reset();
        KillAMoveAt(kill, home, home, elsewhere);

        const QString now = Start(home);
        ASSERT_TRUE(now == home || now == elsewhere) << now.toStdString();
        const QString other = now == home ? elsewhere : home;
        EXPECT_EQ(DataIn(now), data) << "not every record once in " << now.toStdString();
        EXPECT_EQ(OwnedDataEntries(other, kTanks, false), QStringList{}) << "data left in " << other.toStdString();
        EXPECT_FALSE(QFileInfo::exists(QDir(home).filePath(DataMoveJournalName)));
        (now == home ? undone : completed)++;

        // The next move is possible, and takes every record.
        const FileOpResult next = Move(home, now, other);
        ASSERT_TRUE(next.ok) << next.message.toStdString() << next.notDone.join('\n').toStdString();
        EXPECT_EQ(DataIn(other), data);
        EXPECT_EQ(SettingsFileDataFolder(home), other);
    }
    EXPECT_GT(undone, 0);
    EXPECT_GT(completed, 0);
}

} // namespace

TEST(DataFolderMove, AKillAtEveryOperationOnOneFileSystemLosesNothing) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Journal, one rename per entry, journal, settings, journal.
    KillAtEveryOperation(tmp.filePath("OrloCalculator"), tmp.filePath("Elsewhere"), 8);
}

TEST(DataFolderMove, AKillAtEveryOperationOntoAnotherFileSystemLosesNothing) {
    ORLO_RUN_IN_OWN_MOUNT_NAMESPACE();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    SmallDisk disk(4 << 20);
    ASSERT_TRUE(disk.mounted()) << disk.error().toStdString();
    // Every file and folder copied, then every original removed.
    KillAtEveryOperation(tmp.filePath("OrloCalculator"), disk.filePath("Elsewhere"), 30);
}

namespace {
// A move on one file system killed after its first rename.
class AMoveKilledAfterItsFirstRename : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString home = tmp.filePath("OrloCalculator"), elsewhere = tmp.filePath("Elsewhere");
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        MakeDataFolder(home);
        QDir().mkpath(elsewhere);
        ASSERT_TRUE(WriteSettingsNaming(home, home));
        KillAMoveAt(3, home, home, elsewhere);
    }
    void TearDown() override { DataFolderLocks().ReleaseAll(); }
};
} // namespace

// A journal of folders that are no longer the move's (the keeper renamed them away and made new
// ones of those names) touches nothing and goes.
TEST_F(AMoveKilledAfterItsFirstRename, AJournalOfOtherFoldersTouchesNothing) {
    // A target that is not there at the next start (a disk not plugged in): the journal waits.
    ASSERT_TRUE(QDir().rename(elsewhere, tmp.filePath("Moved away")));
    EXPECT_TRUE(RecoverInterruptedMove(home).DataFolder.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(QDir(home).filePath(DataMoveJournalName)));
    // Then the keeper put a folder of his own in its place.
    WriteFile(elsewhere + "/mine.txt", "the keeper's own");
    const auto before = Snapshot(tmp.path());
    const DataMoveRecovery r = RecoverInterruptedMove(home);
    EXPECT_TRUE(r.DataFolder.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QDir(home).filePath(DataMoveJournalName)));
    auto after = Snapshot(tmp.path());
    after.remove("OrloCalculator/" + DataMoveJournalName);
    auto expected = before;
    expected.remove("OrloCalculator/" + DataMoveJournalName);
    EXPECT_EQ(after, expected);
    DataFolderLocks().ReleaseAll();
}

// Another program at work on a folder of the move: the start touches neither and says whose
// lock it met.
TEST_F(AMoveKilledAfterItsFirstRename, TheRepairWaitsForAnotherProgramOnTheFolders) {
    const auto before = Snapshot(tmp.path());
    {
        TInstanceLock other(DataFolderLockFile(elsewhere));
        ASSERT_EQ(other.state(), TInstanceLock::State::Held);
        const DataMoveRecovery r = RecoverInterruptedMove(home);
        EXPECT_EQ(r.HeldLockFile, DataFolderLockFile(elsewhere));
        DataFolderLocks().ReleaseAll();
        auto now = Snapshot(tmp.path());
        now.remove("Elsewhere/" + DataFolderLockName);
        now.remove("OrloCalculator/" + DataFolderLockName);
        EXPECT_EQ(now, before);
    }
    // Once it has ended, the next start puts the move right.
    EXPECT_EQ(Start(home), home);
    EXPECT_EQ(OwnedDataEntries(elsewhere, kTanks, false), QStringList{});
}
