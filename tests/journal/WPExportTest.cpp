#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "JournalTestSupport.h"
#include "WorkbookCheck.h"
#include "i18n/TextTable.h"
#include "journal/WPExport.h"
#include "journal/WPGrid.h"
#include "journal/WaterParams.h"
#include "core/Numbers.h"
#include "storage/StorageTestSupport.h"
#include "support/BusyCount.h"

namespace {

TEST(WPExport, TankLineAndDefaultName) {
    EXPECT_EQ(WPWorkbookTankLine("Reef 1", 300.4, 1), "[Reef 1 / 300l]  ");
    EXPECT_EQ(WPWorkbookTankLine("Reef 1", 300.5, 1), "[Reef 1 / 300l]  ") << "halves to the even neighbour";
    EXPECT_EQ(WPWorkbookTankLine("Reef 1", 301.5, 1), "[Reef 1 / 302l]  ");
    EXPECT_EQ(WPWorkbookTankLine("Reef 1", 300, 2), "[Reef 1 / 79gal]");
    EXPECT_EQ(WPWorkbookDefaultName(0), "WaterParameter_1.xlsx");
    EXPECT_EQ(WPWorkbookDefaultName(11), "WaterParameter_12.xlsx");
}

// A grid of one record with a nitrate value.
struct OneRecordGrid {
    AppState s;
    TWPGridModel grid;
    OneRecordGrid() {
        FillUiTextTable();
        s.LocalMeasurements.append(Measurement("A", EncodeDateTime(2024, 1, 10, 8, 0), {{2, 5}}));
        grid.PaintWPChart(s, {});
    }
};

TEST(WPExport, AnExistingWorkbookIsReplacedWholeOrNotAtAll) {
    const OneRecordGrid one;
    const TWPGridModel& grid = one.grid;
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

// The busy cursor shows from before the first byte is written until the workbook is in place,
// and goes back when the export fails.
TEST(WPExport, TheBusyCursorShowsWhileTheWorkbookIsWritten) {
    const OneRecordGrid one;
    const TWPGridModel& grid = one.grid;
    QTemporaryDir dir;
    const QString target = dir.filePath("log.xlsx");
    bool fileAtShow = true, fileAtRestore = false;
    const BusyCursorHooks previous = SetBusyCursorHooks([&] { fileAtShow = QFile::exists(target); },
                                                        [&] { fileAtRestore = QFile::exists(target); });
    EXPECT_TRUE(SaveWPWorkbook(target, grid, {}));
    SetBusyCursorHooks(previous.show, previous.restore);
    EXPECT_FALSE(fileAtShow);
    EXPECT_TRUE(fileAtRestore);

    BusyCount count;
    EXPECT_FALSE(SaveWPWorkbook(dir.filePath("missing/log.xlsx"), grid, {}));
    EXPECT_EQ(count.shown, 1);
    EXPECT_EQ(count.restored, 1);
}

// Records holding NaN, infinities and 1e308 (infinite once x 1000 in ug/l) export as a workbook
// that openpyxl opens with every cell readable: such cells are empty, the others as always.
TEST(WPExport, NonFiniteValuesExportAsEmptyCellsThatOpenpyxlReads) {
    FillUiTextTable();
    SetCurrentLanguage(2);
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    AppState s;
    // Cu (slot 25) is kept in mg/l and shown in ug/l; NO3 (2) and Mg (3) in mg/l.
    s.LocalMeasurements.append(Measurement("A", EncodeDateTime(2024, 1, 10, 8, 0), {{2, nan}, {3, 1e308}, {25, 1e308}, {4, 420}}));
    s.LocalMeasurements.append(Measurement("B", EncodeDateTime(2024, 1, 11, 8, 0), {{2, inf}, {3, -inf}, {25, 0.0123}}));
    TWPGridModel grid;
    grid.PaintWPChart(s, {});
    QTemporaryDir dir;
    const QString target = dir.filePath("log.xlsx");
    QString error;
    ASSERT_TRUE(SaveWPWorkbook(target, grid, {}, &error)) << error.toStdString();
    // Grid row 2 (B, newest) is sheet row 7, grid row 3 (A) sheet row 8; column c is sheet column c + 1.
    const auto col = [](int slot) { return WPDefs()[slot].GridColumn + 1; };
    const QJsonArray cells{
        sheetEmpty(7, col(2)), sheetEmpty(7, col(3)), sheetNumber(7, col(25), 12.3, "0.0"),
        sheetEmpty(8, col(2)), sheetNumber(8, col(3), 1e308, "0"), sheetEmpty(8, col(25)), sheetNumber(8, col(4), 420, "0"),
        sheetText(8, col(6), QStringLiteral("-")),
    };
    const QString problems = checkWorkbook(target, {{"cells", cells}, {"maxColumn", WPGridNoteColumn + 1}, {"maxRow", 8}});
    EXPECT_TRUE(problems.isEmpty()) << problems.toStdString();
}

// A salinity computed from a density reading, and a temperature shown in °F, are written as the
// grid shows them: with their own decimals, no digits beyond.
TEST(WPExport, ComputedValuesAreWrittenAsTheGridShowsThem) {
    FillUiTextTable();
    SetCurrentLanguage(2);
    AppState s;
    TMeasurementRec r = Measurement("A", EncodeDateTime(2024, 1, 10, 8, 0), {{12, 0}, {13, 25.37}});
    r.SalinityToolState = 1;
    r.RawDensity = 1.02437;
    s.LocalMeasurements.append(r);
    TWPGridInputs us;
    us.Units.System = 2;
    TWPGridModel grid;
    grid.PaintWPChart(s, us);
    const int row = kWPHeaderRows;
    const int salinity = WPDefs()[12].GridColumn, temperature = WPDefs()[13].GridColumn;
    const QString psuText = grid.cellText(row, salinity), fahrenheitText = grid.cellText(row, temperature);
    const double psu = ParseFloatLenient(psuText), fahrenheit = ParseFloatLenient(fahrenheitText);
    ASSERT_GT(std::fabs(grid.cellNumber(row, salinity).value - psu), 1e-6) << "the computed salinity has digits the grid does not show";
    QTemporaryDir dir;
    const QString target = dir.filePath("log.xlsx");
    QString error;
    ASSERT_TRUE(SaveWPWorkbook(target, grid, {}, &error)) << error.toStdString();
    const QByteArray format12 = QByteArray("0.") + QByteArray(WPDefs()[12].Decimals, '0');
    const QByteArray format13 = WPDefs()[13].Decimals > 0 ? QByteArray("0.") + QByteArray(WPDefs()[13].Decimals, '0') : QByteArray("0");
    const QJsonArray cells{sheetNumber(7, salinity + 1, psu, format12.constData()), sheetNumber(7, temperature + 1, fahrenheit, format13.constData())};
    const QString problems = checkWorkbook(target, {{"cells", cells}, {"maxColumn", WPGridNoteColumn + 1}, {"maxRow", 7}});
    EXPECT_TRUE(problems.isEmpty()) << problems.toStdString() << " (grid: " << psuText.toStdString() << ", " << fahrenheitText.toStdString() << ")";
}

} // namespace
