// libxlsxwriter is loaded at the first workbook export. Without it (not installed, or a library
// of that name without its functions) the export fails with the loader's reason and the workbook
// already there stays as it was, with nothing beside it.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "i18n/TextTable.h"
#include "journal/WPExport.h"
#include "journal/WPGrid.h"
#include "journal/XlsxLibrary.h"
#include "storage/StorageTestSupport.h"

namespace {

struct Missing {
    const char* what;
    TLateLibrary& library;
    const char* reason; // a part of the loader's reason
};

class WithoutLibxlsxwriter : public ::testing::Test {
protected:
    void TearDown() override { XlsxLibrary().UseLibrary(nullptr); }
};

TEST_F(WithoutLibxlsxwriter, TheExportFailsWithTheReasonAndLeavesTheOldWorkbook) {
    FillUiTextTable();
    const TWPGridModel grid; // the library is asked for before any cell is read
    QTemporaryDir dir;
    const QString target = dir.filePath("log.xlsx");
    writeFile(target, "older export");
    const Missing cases[] = {
        {"not installed", TLateLibrary::System("orlo_no_such_xlsxwriter", kXlsxSoVersion), "liborlo_no_such_xlsxwriter.so.4"},
        {"without the functions", TLateLibrary::System("z", 1), "workbook_new"},
    };
    for (const Missing& c : cases) {
        SCOPED_TRACE(c.what);
        XlsxLibrary().UseLibrary(&c.library);
        QString error;
        EXPECT_FALSE(SaveWPWorkbook(target, grid, {}, &error));
        EXPECT_TRUE(error.startsWith(UiText(2083))) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        EXPECT_EQ(readFile(target), "older export");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"log.xlsx"});
    }
    // The installed library again: the export works.
    XlsxLibrary().UseLibrary(nullptr);
    QString error;
    EXPECT_TRUE(SaveWPWorkbook(target, grid, {}, &error)) << error.toStdString();
    EXPECT_TRUE(readFile(target).startsWith("PK"));
}

} // namespace
