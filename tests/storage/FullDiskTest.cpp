// The saves of local storage on a really full disk (a small tmpfs in a namespace of the test's
// own): the text files, the measurement file, the calendar, the animals as one set, the backup
// archive, and the move of the data folder onto a file system too small for it.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/AppState.h"
#include "core/FormatSettings.h"
#include "storage/AnimalFiles.h"
#include "storage/ArchiveFixtures.h"
#include "storage/BackupArchive.h"
#include "storage/CalendarFile.h"
#include "storage/DataFolder.h"
#include "storage/MeasurementFile.h"
#include "storage/TextFile.h"
#include "support/SmallDisk.h"

using namespace fixtures;

namespace {

// Runs the saves and the folder move on small mounted disks with too little room, and checks that
// they report failure and leave the old files as they were; the last test is the counterpart with
// enough room. Each test enters its own mount namespace first, because mounting a disk depends on
// it. The saves work on a state from TankState, which sets up the format settings and selects a
// single tank, TANK-0001. Results are checked by reading the disk again, not by trusting the state
// in memory.
AppState TankState(const QString& dataFolder) {
    InitFormatSettings();
    AppState state;
    state.DataFolder = dataFolder;
    state.TankCount = 1;
    state.CurrentTankIndex = 0;
    state.MainGuiReady = true;
    state.LocalUserID = QStringLiteral("USER-1");
    state.TankList[0].TankID = QStringLiteral("TANK-0001");
    state.TankList[0].name = QStringLiteral("Riff");
    return state;
}

// The IDs run from A-1 to A-count whatever the word is. A second set made with another word
// therefore stands for the same animals under new names, and a mixture of old and new files would
// show in the names.
void AddAnimals(AppState& state, int count, const QString& word) {
    for (int i = 1; i <= count; ++i) {
        TAnimalRec a;
        a.ID = QStringLiteral("A-%1").arg(i);
        a.name = QStringLiteral("%1 %2").arg(word).arg(i);
        a.note = QString(200, QLatin1Char('n'));
        a.LocDataHasChanged = true;
        state.LocalAnimals.append(a);
    }
}

} // namespace

TEST(FullDisk, EveryKindOfStorageSaveRefusesWhatDoesNotFitAndKeepsTheOldFile) {
    ORLO_RUN_IN_OWN_MOUNT_NAMESPACE();
    QStringList lines;
    // Nearly 28,000 characters, so that the text file needs far more than a single small block of
    // the disk.
    for (int i = 0; i < 800; ++i) lines << QStringLiteral("line %1 of a settings or list file").arg(i);
    // The source of the backup lies outside the small disk, so the archive being written is what
    // meets the lack of room.
    QTemporaryDir data;
    MakeDataFolder(data.path());
    // The measurement and calendar saves take a folder and choose the file name themselves, so the
    // target path is cut back to its folder.
    const auto folderOf = [](const QString& target) { return QFileInfo(target).path(); };
    // A case has a label, the target's file name and a save that returns whether it succeeded. The
    // archive adds a check that unpacks it into a temporary folder and removes that again; it
    // passes when both work. The saves build their state anew at each call, so no call depends on
    // what an earlier one left.
    CheckSavesOnAFullDisk({
        {"a text file", "TanksToUploadNimbo.txt", [&](const QString& t) { return WriteTextFileLines(t, lines); }},
        {"the measurement file", MeasurementFileName,
         [&](const QString& t) {
             AppState state = TankState(folderOf(t));
             for (int i = 0; i < 6; ++i) {
                 TMeasurementRec r;
                 r.ID = QStringLiteral("M-%1").arg(i);
                 r.date = 45000 + i;
                 r.ChangedLocally = true;
                 state.LocalMeasurements.append(r);
             }
             return SaveAllMeasurements_Local(state, folderOf(t));
         }},
        {"the calendar", CalendarFileName,
         [&](const QString& t) {
             AppState state = TankState(folderOf(t));
             for (int i = 0; i < 300; ++i) {
                 TCalRec task;
                 task.date = 45000 + i;
                 task.Comment = QStringLiteral("change 10 %1 of the water").arg(i);
                 state.LocalCalendar.append(task);
             }
             return SaveCal(state, folderOf(t));
         }},
        {"the backup archive", BackupBaseName(QDate(2026, 12, 17)) + ".KVzip",
         [&](const QString& t) { return WriteBackupArchive(data.path(), QString(), t).ok; },
         [](const QString& t) { return ExtractBackupArchive(t, QDir::tempPath() + "/orlo-fulldisk-check", false).ok() &&
                                       QDir(QDir::tempPath() + "/orlo-fulldisk-check").removeRecursively(); }},
    });
}

TEST(FullDisk, TheAnimalsOfARefusedSaveStayAllAsTheyWere) {
    ORLO_RUN_IN_OWN_MOUNT_NAMESPACE();
    SmallDisk disk(1 << 20);
    ASSERT_TRUE(disk.mounted()) << disk.error().toStdString();
    const QString folder = disk.filePath("TANK-0001");
    AppState state = TankState(disk.path());
    AddAnimals(state, 40, "Clownfish");
    // This save has the room it needs and must succeed, for it makes the old set that the refused
    // saves may not touch.
    ASSERT_TRUE(SaveAllAnimals_Local(state, folder, "TANK-0001"));
    // Hidden files are listed too, so a temporary file left by a refused save would be noticed.
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    // From no room at all up to 20480 bytes, so that a save can fail at its start or after it has
    // written something. The 40 animals must not fit in any of the three rounds.
    for (const qint64 free : {qint64(0), qint64(4096), qint64(20 * 1024)}) {
        SCOPED_TRACE(free);
        ASSERT_TRUE(disk.LeaveFree(free));
        state.LocalAnimals.clear();
        AddAnimals(state, 40, "Tang");
        QString error;
        EXPECT_FALSE(SaveAllAnimals_Local(state, folder, "TANK-0001", &error));
        EXPECT_FALSE(error.isEmpty());
        // The disk gets its room back before the checks and before the next round sets another
        // amount.
        disk.Unfill();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
        // A fresh state, since the one above still holds the "Tang" animals in memory and would
        // say nothing about the files.
        AppState again = TankState(disk.path());
        ASSERT_EQ(LoadAllAnimals_Local(again, folder, again.TankList[0]), 40);
        // The loaded animals are read at 1 to 40, the same numbers AddAnimals put into their
        // names. One "Tang" among them would mean that the set was saved in part.
        for (int i = 1; i <= 40; ++i) EXPECT_EQ(again.LocalAnimals[i].name, QStringLiteral("Clownfish %1").arg(i));
    }
}

TEST(FullDisk, AMoveOntoAFileSystemTooSmallLeavesEveryFileWholeWhereItWas) {
    ORLO_RUN_IN_OWN_MOUNT_NAMESPACE();
    QTemporaryDir tmp;
    const QString home = tmp.filePath("OrloCalculator");
    MakeDataFolder(home);
    // Many small files, more than the small disk holds: the disk runs full half way, on a file
    // that a buffered writer would still have in its buffer.
    for (int i = 2; i <= 120; ++i) WriteFile(home + "/" + kTankB + QStringLiteral("/Animal_%1.Txt").arg(i, 4, 10, QLatin1Char('0')), Bytes(3000, i));
    const KnownTanks tanks{{kTankA, kTankB}, {QString::fromUtf8("Becken Küche")}};
    const auto before = Snapshot(home);
    // The 119 files added above come to 357000 bytes and the disk holds 262144, so room runs out
    // at the 88th of them at the latest.
    SmallDisk disk(256 * 1024);
    ASSERT_TRUE(disk.mounted()) << disk.error().toStdString();
    const FileOpResult r = MoveDataFolderEntries(home, disk.path(), tanks);
    EXPECT_FALSE(r.ok);
    // The message must name the old folder, which tells the user where the data still are.
    EXPECT_TRUE(r.message.contains(QDir::toNativeSeparators(home))) << r.message.toStdString();
    EXPECT_FALSE(r.notDone.isEmpty());
    EXPECT_EQ(Snapshot(home), before);
    // Snapshot lists folders as well, so the partial copies must be gone together with the folders
    // made for them.
    EXPECT_TRUE(Snapshot(disk.path()).isEmpty()) << Snapshot(disk.path()).keys().join(' ').toStdString();
}

TEST(FullDisk, AMoveOntoAnotherFileSystemWithRoomTakesEveryFile) {
    ORLO_RUN_IN_OWN_MOUNT_NAMESPACE();
    QTemporaryDir tmp;
    const QString home = tmp.filePath("OrloCalculator");
    MakeDataFolder(home);
    const KnownTanks tanks{{kTankA, kTankB}, {QString::fromUtf8("Becken Küche")}};
    // Home holds nothing of the user's here, so its snapshot without the settings file is exactly
    // what must arrive.
    auto moving = Snapshot(home);
    moving.remove("Korvi.ini"); // the settings file stays
    SmallDisk disk(4 << 20);
    ASSERT_TRUE(disk.mounted()) << disk.error().toStdString();
    // A rename cannot cross file systems, so the entries have to be copied and the originals
    // removed afterwards.
    const FileOpResult r = MoveDataFolderEntries(home, disk.path(), tanks);
    ASSERT_TRUE(r.ok) << r.notDone.join('\n').toStdString();
    EXPECT_TRUE(r.message.isEmpty());
    // Names and contents must both match, so a file cut short would fail here even though the move
    // reported success.
    EXPECT_EQ(Snapshot(disk.path()), moving);
    EXPECT_EQ(Snapshot(home).keys(), QStringList{"Korvi.ini"});
}
