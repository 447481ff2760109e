// The data folder: what the program owns in it, the move to another folder and back, the
// deletion of the local data, and the sizes the backup tab shows.
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "storage/ArchiveFixtures.h"
#include "storage/DataFolder.h"
#include "storage/StorageTestSupport.h"

using namespace fixtures;

namespace {

// Runs the data-folder functions on real folders in a temporary directory and judges them mainly
// by snapshots taken before and after, so a lost or stray file shows up as well as a wrong result.
// The fixture fills home with the program's data plus some files of the user's and leaves other
// empty as the target of the moves. The tests pass kTanks along because tank folders are
// recognised by the IDs and names in it.
const KnownTanks kTanks{{kTankA, kTankB}, {QString::fromUtf8("Becken Küche"), QStringLiteral("Reef")}};

class DataFolderTest : public ::testing::Test {
protected:
    // Removes itself with all its contents when the fixture goes, also after an ASSERT has ended a
    // test early, so the folders below need no cleanup.
    QTemporaryDir tmp;
    QString home, other;
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        home = tmp.filePath("OrloCalculator");
        other = tmp.filePath("Elsewhere");
        // The target must exist beforehand, since a move to a missing folder is refused (the case
        // "no target" below).
        QDir().mkpath(other);
        MakeDataFolder(home);
        // What the user keeps there besides the program's data.
        WriteFile(home + "/Holiday.odt", "not ours");
        WriteFile(home + "/Music/song.ogg", "not ours either");
        // Unlike the two files above, this one counts as the program's own: it is expected in the
        // owned list, leaves home with a move and goes when the local data are deleted.
        WriteFile(home + "/WP_3.Txt", "older measurements");
    }
};

} // namespace

TEST_F(DataFolderTest, OnlyTheProgramsEntriesAreOwned) {
    // Orphan is in neither list of kTanks, so it must be recognised by what it holds. The capitals
    // check that the file name matches in another case than MeasurementData.bin.
    WriteFile(home + "/Orphan/MEASUREMENTDATA.BIN", "a tank folder the list no longer knows");
    // The comparison covers the order too, and the user's Holiday.odt and Music must be missing
    // from it.
    EXPECT_EQ(OwnedDataEntries(home, kTanks, true),
              QStringList({kTankB, "23-01-02_Korvi-Backup.KVzip", kTankA, QString::fromUtf8("Becken Küche[Animals]"),
                           "Korvi.ini", "Orphan", "TanksToDeleteNimbo.txt", "WP_3.Txt"}));
    // The last argument decides whether the settings file counts as owned. A move has to leave
    // that file behind, while a deletion takes it.
    EXPECT_FALSE(OwnedDataEntries(home, kTanks, false).contains("Korvi.ini"));
}

TEST_F(DataFolderTest, TheDataMoveToAnotherFolderAndBackWhileTheSettingsFileStays) {
    const auto before = Snapshot(home);
    const FileOpResult there = MoveDataFolderEntries(home, other, kTanks);
    ASSERT_TRUE(there.ok) << there.notDone.join('\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(other + "/" + kTankA + "/MeasurementData.bin"));
    EXPECT_TRUE(QFileInfo::exists(other + "/TanksToDeleteNimbo.txt"));
    EXPECT_FALSE(QFileInfo::exists(other + "/Korvi.ini"));
    // Snapshot lists folders with a trailing slash, so this also proves that the emptied tank
    // folders are gone and not just their files.
    EXPECT_EQ(Snapshot(home).keys(),
              QStringList({"Holiday.odt", "Korvi.ini", "Music/", "Music/song.ogg"}));

    const FileOpResult back = MoveDataFolderEntries(other, home, kTanks);
    ASSERT_TRUE(back.ok) << back.notDone.join('\n').toStdString();
    // Compares contents as well as names: the way there and back must restore home exactly, beside
    // the user's files that never moved.
    EXPECT_EQ(Snapshot(home), before);
    EXPECT_TRUE(Snapshot(other).isEmpty());
}

TEST_F(DataFolderTest, AFailedMoveReportsFailureAndLeavesTheDataWhereTheyWere) {
    const auto before = Snapshot(home);
    // Every entry is copied, as onto another file system. The copy of one tank folder fails
    // after it wrote part of it; the copies made before and the partial one must go, and no
    // original may have been removed.
    const EntryMover failing = [](const QString& source, const QString& dest) {
        if (source.endsWith(kTankA)) {
            CopyFileEx(source, dest, false);
            FileOpResult r;
            // Fail makes the result a failure and records the source in notDone, which is what the
            // size of 1 below counts.
            r.Fail(source, QStringLiteral("device busy"));
            return r;
        }
        return CopyFileEx(source, dest, false);
    };
    const FileOpResult r = MoveDataFolderEntries(home, other, kTanks, failing);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.isEmpty());
    // Six entries would move here (the owned list above without Orphan and Korvi.ini), but just
    // the one that failed is reported, not those whose copies were taken back.
    EXPECT_EQ(r.notDone.size(), 1);
    EXPECT_EQ(Snapshot(home), before);
    EXPECT_TRUE(Snapshot(other).isEmpty());
}

TEST_F(DataFolderTest, MovesThatCannotBeDoneMoveNothing) {
    // Sets up the clash for "onto a folder of the same tank": the target already has a folder for
    // kTankB, and the two must not be merged.
    WriteFile(other + "/" + kTankB + "/TankInfo.txt", "a copy of another day");
    // A target inside a tank folder would have the move put that folder into itself. It is made
    // before the snapshot, so that it belongs to the expected state.
    const QString inside = home + "/" + kTankA + "/sub";
    QDir().mkpath(inside);
    const auto before = Snapshot(home);
    // A null message means that the wording is not fixed, but some explanation must still be
    // given. The case "home/." spells the same folder differently, so comparing the plain strings
    // would not catch it.
    const struct { const char* what; QString from, to; const char* message; } cases[] = {
        {"no source", tmp.filePath("none"), other, "The source path does not exist !"},
        {"no target", home, tmp.filePath("none"), "The destination path does not exist !"},
        {"the same folder", home, home + "/.", nullptr},
        {"into the data themselves", home, inside, nullptr},
        {"onto a folder of the same tank", home, other, nullptr},
        {"into the root", home, "/", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FileOpResult r = MoveDataFolderEntries(c.from, c.to, kTanks);
        EXPECT_FALSE(r.ok);
        if (c.message) EXPECT_EQ(r.message, QString::fromLatin1(c.message));
        else EXPECT_FALSE(r.message.isEmpty());
        EXPECT_EQ(Snapshot(home), before);
    }
    // The target keeps exactly the file put there above, so a refusal leaves no half-made copies
    // either.
    EXPECT_EQ(Snapshot(other).keys(), QStringList({kTankB + "/", kTankB + "/TankInfo.txt"}));
}

TEST_F(DataFolderTest, RefusedDataFolders) {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // With a home folder /home/x, both /home/x and /home are refused, with or without a slash at
    // the end of the former, while /home/x/OrloData is accepted although nobody has created it.
    const struct { QString folder; bool refused; } cases[] = {
        {"/", true}, {"", true}, {QDir::homePath(), true}, {QDir::homePath() + "/", true},
        {QFileInfo(QDir::homePath()).path(), true}, {desktop, true},
        {QDir::homePath() + "/OrloData", false}, {home, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsRefusedDataFolder(c.folder), c.refused) << c.folder.toStdString();
}

TEST_F(DataFolderTest, DeletingTheLocalDataTakesOnlyWhatTheProgramOwns) {
    const QString settings = tmp.filePath("settings");
    WriteFile(settings + "/Korvi.ini", "settings in their own folder");
    const FileOpResult r = DeleteLocalData(home, settings, kTanks);
    EXPECT_TRUE(r.ok) << r.notDone.join('\n').toStdString();
    // Korvi.ini is gone from home as well, though the settings folder is another one. Home itself
    // stays because the user's files are still in it.
    EXPECT_EQ(Snapshot(home).keys(), QStringList({"Holiday.odt", "Music/", "Music/song.ogg"}));
    EXPECT_FALSE(QFileInfo::exists(settings + "/Korvi.ini"));

    // A data folder of nothing but the program's data goes with them.
    MakeDataFolder(other);
    EXPECT_TRUE(DeleteLocalData(other, other, kTanks).ok);
    EXPECT_FALSE(QFileInfo::exists(other));
}

TEST_F(DataFolderTest, TheHomeFolderIsNeverDeletedAsData) {
    // QDir::homePath() reads HOME on Unix, so the fixture's folder becomes the home folder for
    // this one call. The variable belongs to the whole process and is put back before the checks,
    // as other tests ask for the home folder too.
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", home.toUtf8());
    const auto before = Snapshot(home);
    const FileOpResult r = DeleteLocalData(home, home, kTanks);
    qputenv("HOME", savedHome);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_EQ(Snapshot(home), before);
}

TEST_F(DataFolderTest, Sizes) {
    const QString d = tmp.filePath("sizes");
    WriteFile(d + "/a", QByteArray(1023, 'a'));     // 0 KB
    WriteFile(d + "/b", QByteArray(2048, 'b'));     // 2 KB
    WriteFile(d + "/sub/c", QByteArray(1536000, 'c')); // 1500 KB
    WriteFile(d + "/.cache/d", QByteArray(5000, 'd'));  // counted in KB, skipped by GetDirSize
    qint64 kb = 0;
    // Each file is rounded down to whole KB before it is added: 0 + 2 + 1500 + 4 = 1506. Rounding
    // the sum of 1544071 bytes instead would give 1507.
    AddFolderSizeKB(d, kb);
    EXPECT_EQ(kb, 0 + 2 + 1500 + 4);
    EXPECT_EQ(GetDirSize(d, true), 1023 + 2048 + 1536000);
    // Without subfolders just a and b count, 3071 bytes. Unlike the sum above, this one is in
    // bytes and unrounded.
    EXPECT_EQ(GetDirSize(d, false), 1023 + 2048);
    EXPECT_EQ(MyGetFileSize(d + "/b"), 2048);
    EXPECT_EQ(MyGetFileSize(d + "/none"), -1);
    DecimalSeparatorScope comma(QLatin1Char(','));
    // The argument is in KB: 1536 / 1024 = 1.5, written with the separator that is set for this
    // scope.
    EXPECT_EQ(FormatSizeMb(1536), QStringLiteral("1,5 [Mb]"));
    EXPECT_EQ(FormatSizeMb(0), QStringLiteral("0,0 [Mb]"));
    // The folder does not exist yet, as with a target the user has merely typed in, and must still
    // give usable figures.
    const DiskSpace space = GetDiskSize(d + "/not/yet/there");
    EXPECT_GT(space.FreeBytes, 0);
    EXPECT_GE(space.TotalBytes, space.FreeBytes);
}

// A tank folder that is a link (to another disk): a move would leave the tank's data behind it.
// The move refuses and names it, and moves nothing; with the link replaced by its folder, the
// move takes it along.
TEST_F(DataFolderTest, AMoveRefusesTheLinksItWouldLeaveBehind) {
    const QString disk = tmp.filePath("other disk");
    ASSERT_TRUE(QDir().rename(home + "/" + kTankA, disk));
    ASSERT_TRUE(QFile::link(disk, home + "/" + kTankA));
    // A link to a file counts like a link to a folder, even when it points to a file in the same
    // data folder.
    ASSERT_TRUE(QFile::link(home + "/TanksToDeleteNimbo.txt", home + "/WP_7.Txt"));
    const auto before = Snapshot(home);
    const FileOpResult r = MoveDataFolderEntries(home, other, kTanks);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains(kTankA)) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains("WP_7.Txt")) << r.message.toStdString();
    EXPECT_EQ(Snapshot(home), before);
    EXPECT_TRUE(Snapshot(other).isEmpty());
    EXPECT_EQ(LinkedDataEntries(home, kTanks), QStringList({kTankA, "WP_7.Txt"}));

    // Both links must go, or the next move would be refused again. Removing a link leaves its
    // target alone, and it frees the name for the real folder that is renamed back.
    QFile::remove(home + "/WP_7.Txt");
    QFile::remove(home + "/" + kTankA);
    ASSERT_TRUE(QDir().rename(disk, home + "/" + kTankA));
    const FileOpResult moved = MoveDataFolderEntries(home, other, kTanks);
    ASSERT_TRUE(moved.ok) << moved.message.toStdString();
    EXPECT_TRUE(QFileInfo::exists(other + "/" + kTankA + "/MeasurementData.bin"));
}
