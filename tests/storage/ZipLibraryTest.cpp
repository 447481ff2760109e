// libzip is loaded at the first backup or restore. Without it (not installed, or a library of
// that name without its functions) both fail with the loader's reason and write nothing.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "i18n/TextTable.h"
#include "storage/ArchiveFixtures.h"
#include "storage/BackupArchive.h"
#include "storage/ZipLibrary.h"

using namespace fixtures;

namespace {

class WithoutLibzip : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString data, out;
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        FillUiTextTable();
        data = tmp.filePath("OrloCalculator");
        out = tmp.filePath("Desktop");
        MakeDataFolder(data);
        QDir().mkpath(out);
    }
    void TearDown() override { ZipLibrary().UseLibrary(nullptr); }
};

struct Missing {
    const char* what;
    TLateLibrary& library;
    const char* reason; // a part of the loader's reason
};

TEST_F(WithoutLibzip, BackupAndRestoreFailWithTheReasonAndWriteNothing) {
    const QString good = BackupFilePath(out, QDate(2024, 3, 5));
    ASSERT_TRUE(WriteBackupArchive(data, QString(), good).ok) << "the installed libzip";
    const Missing cases[] = {
        {"not installed", TLateLibrary::System("orlo_no_such_zip", kZipSoVersion), "liborlo_no_such_zip.so.4"},
        {"without the functions", TLateLibrary::System("z", 1), "zip_open"},
    };
    for (const Missing& c : cases) {
        SCOPED_TRACE(c.what);
        ZipLibrary().UseLibrary(&c.library);
        QString why;
        EXPECT_EQ(ZipLibrary().Get(&why), nullptr);
        EXPECT_TRUE(why.contains(QLatin1String(c.reason))) << why.toStdString();
        const auto before = Snapshot(tmp.path());

        const QString archive = BackupFilePath(out, QDate(2024, 3, 6));
        const BackupWriteResult w = WriteBackupArchive(data, QString(), archive);
        EXPECT_FALSE(w.ok);
        EXPECT_TRUE(w.error.contains(QLatin1String(c.reason))) << w.error.toStdString();

        const ArchiveExtractResult x = ExtractBackupArchive(good, tmp.filePath("unpacked"), false);
        EXPECT_EQ(x.error, ArchiveError::OpenFailed);
        EXPECT_TRUE(x.detail.contains(QLatin1String(c.reason))) << x.detail.toStdString();

        const RestoreResult r = RestoreFromBackup(good, data, data);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.detail.contains(QLatin1String(c.reason))) << r.detail.toStdString();
        EXPECT_EQ(LoadBackupFile(good, data, DefaultRestoreEnvironment()), kBackupUnzipError);

        // No archive, working file, unpacked folder or restore journal; the data as they were.
        EXPECT_EQ(Snapshot(tmp.path()), before);
        EXPECT_FALSE(QFileInfo::exists(tmp.filePath("unpacked")));
    }
    // The installed libzip again: the backup works.
    ZipLibrary().UseLibrary(nullptr);
    const BackupWriteResult again = WriteBackupArchive(data, QString(), BackupFilePath(out, QDate(2024, 3, 7)));
    EXPECT_TRUE(again.ok) << again.error.toStdString();
}

} // namespace
