// What saves cut short by a kill left in the program's folders is gone after the next start of
// the real window, and the next backup holds none of it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "app/SettingsWiring.h"
#include "app/TForm1.h"
#include "core/ui/Dialogs.h"
#include "storage/ArchiveFixtures.h"
#include "storage/BackupArchive.h"
#include "support/ProcessState.h"
#include "support/TankSheetDriver.h"

namespace {

QString DataRoot() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/OrloCalculator"); }

class SaveLeftoversAtStart : public ProcessStateTest {
protected:
    void SetUp() override {
        QDir(DataRoot()).removeRecursively();
        SetDialogResponder([](const DialogRecord&) { return static_cast<int>(mrOk); });
    }
    void TearDown() override {
        SetDialogResponder([](const DialogRecord& d) {
            ADD_FAILURE() << "unexpected message box: " << d.text.toStdString();
            return static_cast<int>(mrCancel);
        });
        QDir(DataRoot()).removeRecursively();
    }
};

// A file as a killed save leaves it, last written an hour ago.
void Leave(const QString& path) {
    ASSERT_TRUE(fixtures::WriteFile(path, "half a file"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
}

} // namespace

TEST_F(SaveLeftoversAtStart, AStartRemovesThemAndTheNextBackupHoldsNone) {
    QString tankID;
    {
        TForm1 form;
        WireSettingsFile(form);
        form.FormCreate();
        form.FormCreatePaintGUI();
        AddTankAsUser(form, QStringLiteral("Riff"), 300);
        SelectTankAsUser(form, 0);
        tankID = form.State.TankList[0].TankID;
        form.FormClose();
    }
    const QString tank = QDir(DataRoot()).filePath(tankID);
    ASSERT_TRUE(QFileInfo(tank).isDir());
    const QStringList left = {
        DataRoot() + "/Korvi.ini.aBcDeF",
        DataRoot() + "/24-03-05_Korvi-Backup.zip.x1Y2z3",
        tank + "/MeasurementData.bin.AbCdEf",
        tank + "/TankInfo.txt.QwErTy",
    };
    for (const QString& p : left) Leave(p);
    const QString foreign = DataRoot() + "/notes.txt.AbCdEf"; // not of our saves: it stays
    Leave(foreign);

    TForm1 form;
    WireSettingsFile(form);
    form.FormCreate();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::processEvents();
    for (const QString& p : left) EXPECT_FALSE(QFileInfo::exists(p)) << p.toStdString();
    EXPECT_TRUE(QFileInfo::exists(foreign));

    // Made again while the program runs, they stay out of the backup all the same.
    for (const QString& p : left) Leave(p);
    QTemporaryDir out;
    const QString archive = BackupFilePath(out.path(), QDate(2024, 3, 6));
    const BackupWriteResult written = WriteBackupArchive(DataRoot(), DataRoot() + "/Korvi.ini", archive);
    ASSERT_TRUE(written.ok) << written.error.toStdString();
    const QString unpacked = out.filePath(QStringLiteral("unpacked"));
    ASSERT_EQ(LoadBackupFile(archive, unpacked), kBackupLoaded);
    const auto files = fixtures::Snapshot(unpacked);
    for (const QString& p : left) EXPECT_FALSE(files.contains(QDir(DataRoot()).relativeFilePath(p))) << p.toStdString();
    EXPECT_TRUE(files.contains(QStringLiteral("Korvi.ini")));
    EXPECT_TRUE(files.contains(QStringLiteral("notes.txt.AbCdEf")));
    form.FormClose();
}
