// What saves cut short leave beside the files: known by name, removed when they have been quiet
// for a while, and never taken into a backup.
#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "storage/ArchiveFixtures.h"
#include "i18n/TextTable.h"
#include "storage/BackupArchive.h"
#include "storage/AnimalFiles.h"
#include "storage/DataFolder.h"
#include "storage/PictureImports.h"

using namespace fixtures;

namespace {

// A file as a killed save leaves it, last written an hour ago (or just now).
void Leave(const QString& path, bool justNow = false) {
    ASSERT_TRUE(WriteFile(path, "half a file"));
    if (justNow) return;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
}

// A backup of the data folder leaves out the files of left and of alsoOut; a start then removes
// exactly those of left.
void ExpectOutOfBackupAndGoneAtStart(const QTemporaryDir& tmp, const QString& data, const QStringList& left, const QStringList& alsoOut) {
    const QString early = tmp.filePath("early.KVzip");
    ASSERT_TRUE(WriteBackupArchive(data, data + "/Korvi.ini", early).ok);
    const QString unpacked = tmp.filePath("unpacked");
    ASSERT_EQ(LoadBackupFile(early, unpacked), kBackupLoaded);
    auto expected = Snapshot(data);
    for (const QString& p : left + alsoOut) expected.remove(QDir(data).relativeFilePath(p));
    expected.remove("23-01-02_Korvi-Backup.KVzip");
    EXPECT_EQ(Snapshot(unpacked), expected);

    QStringList removed = RemoveSaveLeftoversAtStart(data, data, {kTankA, kTankB, QString()});
    removed.sort();
    QStringList want = left;
    want.sort();
    EXPECT_EQ(removed, want);
}

} // namespace

TEST(SaveLeftovers, OnlyTheTemporaryFilesOfOurOwnSavesCount) {
    const struct {
        const char* name;
        SavedFilesOf where;
        bool leftover;
    } cases[] = {
        {"Korvi.ini.aBcDeF", SavedFilesOf::TopFolder, true},
        {"Korvi.ini.Ab12Cd", SavedFilesOf::TopFolder, true},
        {"TanksToDeleteNimbo.txt.QwErTy", SavedFilesOf::TopFolder, true},
        {"KorviVersion.txt.QwErTy", SavedFilesOf::TopFolder, true},
        {"24-03-05_Korvi-Backup.zip.x1Y2z3", SavedFilesOf::TopFolder, true},
        {"24-03-05_Korvi-Backup.zip.x1Y2z3", SavedFilesOf::BackupFolder, true},
        {"MeasurementData.bin.AbCdEf", SavedFilesOf::TankFolder, true},
        {"TankInfo.txt.AbCdEf", SavedFilesOf::TankFolder, true},
        {"DocuPicsContent.Txt.AbCdEf", SavedFilesOf::TankFolder, true},
        {"MyAppointments.Txt.AbCdEf", SavedFilesOf::TankFolder, true},
        {"AnimalContent.Txt.AbCdEf", SavedFilesOf::TankFolder, true},
        {"Animal_0001.Txt.AbCdEf", SavedFilesOf::TankFolder, true},
        {"Animal_0001.Txt.new.AbCdEf", SavedFilesOf::TankFolder, true},
        {"AnimalContent.Txt.new.AbCdEf", SavedFilesOf::TankFolder, true},
        {"AnimalContent.Journal.Txt.AbCdEf", SavedFilesOf::TankFolder, true},
        {"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0.jpg.AbCdEf", SavedFilesOf::TankFolder, true},
        {"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0_thumb.jpg.AbCdEf", SavedFilesOf::TankFolder, true},
        {"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0.jpg.AbCdEf.part", SavedFilesOf::TankFolder, true}, // a killed download
        // The names themselves, other suffixes, other names, other places.
        {"Korvi.ini", SavedFilesOf::TopFolder, false},
        {"Korvi.ini.bak", SavedFilesOf::TopFolder, false},
        {"Korvi.ini.AbCdE", SavedFilesOf::TopFolder, false},
        {"Korvi.ini.AbCdEfG", SavedFilesOf::TopFolder, false},
        {"Korvi.ini.Ab-dEf", SavedFilesOf::TopFolder, false},
        {"Korvi.ini..AbCdEf", SavedFilesOf::TopFolder, false},
        {".AbCdEf", SavedFilesOf::TopFolder, false},
        {"notes.txt.AbCdEf", SavedFilesOf::TopFolder, false},
        {"holiday.jpg.AbCdEf", SavedFilesOf::TopFolder, false},
        {"MeasurementData.bin.AbCdEf", SavedFilesOf::TopFolder, false},
        {"MeasurementData.Txt.AbCdEf", SavedFilesOf::TankFolder, false},
        // What the animals' journal names is no leftover: the next load puts it in place.
        {"Animal_0001.Txt.new", SavedFilesOf::TankFolder, false},
        {"AnimalContent.Journal.Txt", SavedFilesOf::TankFolder, false},
        {"notes.txt.new.AbCdEf", SavedFilesOf::TankFolder, false},
        {"holiday.jpg.part", SavedFilesOf::TankFolder, false},
        {"notes.txt.AbCdEf.part", SavedFilesOf::TankFolder, false},
        {"Korvi.ini.AbCdEf.part", SavedFilesOf::TopFolder, false},
        {"Korvi.ini.AbCdEf", SavedFilesOf::TankFolder, false},
        {"Korvi.ini.AbCdEf", SavedFilesOf::BackupFolder, false},
        {"24-03-05_Korvi-Backup.zip", SavedFilesOf::BackupFolder, false},
        {"24-03-05_Korvi-Backup.KVzip.AbCdEf", SavedFilesOf::BackupFolder, false},
        {"My_Korvi-Backup.zip.AbCdEf", SavedFilesOf::BackupFolder, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSaveLeftover(QString::fromUtf8(c.name), c.where), c.leftover) << c.name;
}

// The leftovers of the settings file, the archive and a tank's files go at start; a fresh one
// (a save of a program running beside this one) and everything else stay, and the next backup
// holds none of them.
TEST(SaveLeftovers, AStartRemovesThemAndABackupNeverHoldsThem) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    FillUiTextTable();
    const QString data = tmp.filePath("OrloCalculator");
    MakeDataFolder(data);
    const QStringList left = {
        data + "/Korvi.ini.aBcDeF",
        data + "/24-03-05_Korvi-Backup.zip.x1Y2z3",
        data + "/" + kTankA + "/MeasurementData.bin.AbCdEf",
        data + "/" + kTankA + "/TankInfo.txt.QwErTy",
        data + "/" + kTankB + "/Animal_0001.Txt.Zz9Yy8",
    };
    for (const QString& p : left) Leave(p);
    const QString fresh = data + "/" + kTankA + "/DocuPicsContent.Txt.NoWnOw";
    Leave(fresh, true);
    const QStringList others = {data + "/notes.txt.AbCdEf", data + "/" + kTankA + "/Korvi.ini.AbCdEf", data + "/Korvi.ini.bak"};
    for (const QString& p : others) Leave(p);

    ExpectOutOfBackupAndGoneAtStart(tmp, data, left, {fresh});
    for (const QString& p : left) EXPECT_FALSE(QFileInfo::exists(p)) << p.toStdString();
    EXPECT_TRUE(QFileInfo::exists(fresh));
    for (const QString& p : others) EXPECT_TRUE(QFileInfo::exists(p)) << p.toStdString();
}

// A backup removes the working files of backups cut short in the folder it saves into.
TEST(SaveLeftovers, ABackupRemovesTheWorkingFilesOfEarlierBackupsBesideIt) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    FillUiTextTable();
    const QString data = tmp.filePath("OrloCalculator"), desktop = tmp.filePath("Desktop");
    MakeDataFolder(data);
    Leave(desktop + "/24-03-04_Korvi-Backup.zip.AbCdEf");
    Leave(desktop + "/24-03-05_Korvi-Backup.zip.x1Y2z3");
    Leave(desktop + "/holiday.zip.AbCdEf");
    ASSERT_TRUE(WriteBackupArchive(data, data + "/Korvi.ini", BackupFilePath(desktop, QDate(2024, 3, 5))).ok);
    QStringList names = QDir(desktop).entryList(QDir::Files);
    names.sort();
    EXPECT_EQ(names, (QStringList{"24-03-05_Korvi-Backup.KVzip", "holiday.zip.AbCdEf"}));
}

// What killed downloads, killed imports and shorter animal lists left in a tank folder: a start
// removes it and a backup never holds it; the pictures the lists name, and every file a list
// names, stay.
TEST(SaveLeftovers, DownloadsImportsAndPurgedAnimalsLeaveNothingBehind) {
    QTemporaryDir tmp;
    const QString data = tmp.filePath("OrloCalculator");
    MakeDataFolder(data);
    FillUiTextTable();
    const QString tank = data + "/" + kTankB;
    const QString listed = "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0", unlisted = "9A8B7C6D-5E4F-4321-8765-0123456789AB";
    // The animal index names one animal; four more files are those of purged animals.
    for (int i = 2; i <= 5; ++i) ASSERT_TRUE(WriteFile(tank + QStringLiteral("/Animal_%1.Txt").arg(i, 4, 10, QLatin1Char('0')), "purged"));
    // Two imports noted, one of them made it into the picture list.
    ASSERT_TRUE(WriteFile(tank + "/DocuPicsContent.Txt", "<|" + listed.toLatin1() + "|>\r\n"));
    ASSERT_TRUE(WriteFile(tank + "/" + listed + ".jpg", "listed picture"));
    ASSERT_TRUE(WriteFile(tank + "/" + unlisted + ".jpg", "imported, never listed"));
    ASSERT_TRUE(BeginPictureImport(tank, tank + "/" + listed + ".jpg"));
    ASSERT_TRUE(BeginPictureImport(tank, tank + "/" + unlisted + ".jpg"));
    Leave(tank + "/" + listed + ".jpg.Ab12Cd.part");
    const QStringList left = {tank + "/" + listed + ".jpg.Ab12Cd.part", tank + "/" + unlisted + ".jpg", tank + "/Animal_0002.Txt",
                              tank + "/Animal_0003.Txt", tank + "/Animal_0004.Txt", tank + "/Animal_0005.Txt"};
    ExpectOutOfBackupAndGoneAtStart(tmp, data, left, {tank + "/" + PictureImportsFileName});
    EXPECT_EQ(ReadFile(tank + "/" + listed + ".jpg"), QByteArray("listed picture"));
    EXPECT_EQ(ReadFile(tank + "/Animal_0001.Txt"), QByteArray("Clownfish\r\n"));
    EXPECT_FALSE(QFileInfo::exists(tank + "/" + PictureImportsFileName));
}

// An index that is not as a save writes it (damaged, of another form, a save waiting to be
// completed) leaves every animal file alone.
TEST(SaveLeftovers, AnAnimalIndexNotWrittenByASaveRemovesNothing) {
    QTemporaryDir tmp;
    const QString tank = tmp.path();
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(WriteFile(tank + QStringLiteral("/Animal_%1.Txt").arg(i, 4, 10, QLatin1Char('0')), "an animal"));
    const struct { const char* what; QByteArray index; bool journal; int unlisted; } cases[] = {
        {"as a save writes it", "Animal_0001.Txt\r\n", false, 2},
        {"a save waiting in its journal", "Animal_0001.Txt\r\n", true, 0},
        {"zeros inside", QByteArray("Animal_0001.Txt\r\n") + QByteArray(64, '\0') + "Animal_0002.Txt\r\n", false, 0},
        {"another order", "Animal_0002.Txt\r\nAnimal_0001.Txt\r\n", false, 0},
        {"other names", "Animal_1.Txt\r\n", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFile(tank + "/AnimalContent.Txt", c.index));
        if (c.journal) {
            ASSERT_TRUE(WriteFile(tank + "/" + AnimalSaveJournalName, "Animal_0001.Txt\r\n"));
        }
        EXPECT_EQ(UnlistedAnimalFiles(tank).size(), c.unlisted);
        QFile::remove(tank + "/" + AnimalSaveJournalName);
    }
}
