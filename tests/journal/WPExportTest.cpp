#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "JournalTestSupport.h"
#include "i18n/TextTable.h"
#include "journal/WPExport.h"
#include "journal/WPGrid.h"
#include "storage/StorageTestSupport.h"

namespace {

TEST(WPExport, TankLineAndDefaultName) {
    EXPECT_EQ(WPWorkbookTankLine("Reef 1", 300.4, 1), "[Reef 1 / 300l]  ");
    EXPECT_EQ(WPWorkbookTankLine("Reef 1", 300.5, 1), "[Reef 1 / 300l]  ") << "halves to the even neighbour";
    EXPECT_EQ(WPWorkbookTankLine("Reef 1", 301.5, 1), "[Reef 1 / 302l]  ");
    EXPECT_EQ(WPWorkbookTankLine("Reef 1", 300, 2), "[Reef 1 / 79gal]");
    EXPECT_EQ(WPWorkbookDefaultName(0), "WaterParameter_1.xlsx");
    EXPECT_EQ(WPWorkbookDefaultName(11), "WaterParameter_12.xlsx");
}

TEST(WPExport, AnExistingWorkbookIsReplacedWholeOrNotAtAll) {
    FillUiTextTable();
    AppState s;
    s.LocalMeasurements.append(Measurement("A", EncodeDateTime(2024, 1, 10, 8, 0), {{2, 5}}));
    TWPGridModel grid;
    grid.PaintWPChart(s, {});
    QTemporaryDir dir;
    const QString target = dir.filePath("log.xlsx");
    writeFile(target, "older export");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QString error;
    ASSERT_TRUE(SaveWPWorkbook(target, grid, {}, &error)) << error.toStdString();
    const QByteArray bytes = readFile(target);
    EXPECT_TRUE(bytes.startsWith("PK")) << "a ZIP container";
    EXPECT_EQ(QFile::permissions(target) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"log.xlsx"});
    // A folder that cannot take the file: nothing is written, the reason is told.
    EXPECT_FALSE(SaveWPWorkbook(dir.filePath("missing/log.xlsx"), grid, {}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/log.xlsx")));
}

} // namespace
