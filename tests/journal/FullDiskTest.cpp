// The workbooks on a really full disk (a small tmpfs in a namespace of the test's own): the
// export of the measurements (.xlsx, written by libxlsxwriter) and the animal list (.xls).
#include <QStringList>
#include <gtest/gtest.h>

#include <vector>

#include "JournalTestSupport.h"
#include "core/FileWriter.h"
#include "i18n/TextTable.h"
#include "journal/WPExport.h"
#include "journal/WPGrid.h"
#include "journal/XlsWorkbook.h"
#include "support/SmallDisk.h"

TEST(FullDisk, AWorkbookThatDoesNotFitIsRefusedAndTheOldOneStays) {
    ORLO_RUN_IN_OWN_MOUNT_NAMESPACE();
    FillUiTextTable();
    AppState s;
    for (int i = 0; i < 400; ++i) s.LocalMeasurements.append(Measurement(QStringLiteral("M%1").arg(i), 45000 + i, {{2, 5 + i % 7}, {3, 420 + i}}));
    TWPGridModel grid;
    grid.PaintWPChart(s, {});
    std::vector<QStringList> rows;
    for (int i = 0; i < 400; ++i)
        rows.push_back({QStringLiteral("Clownfish %1").arg(i), "Fish", "07-03-2024", "is living", "Shop", "12.35", "2", "a note"});
    CheckSavesOnAFullDisk({
        {"the measurements' workbook", "WaterParameter_1.xlsx", [&](const QString& t) { return SaveWPWorkbook(t, grid, {}); },
         [](const QString& t) { return IncompleteZipReason(t).isEmpty(); }},
        {"the animals' workbook", "MyAnimals.xls", [&](const QString& t) { return SaveXlsWorkbook(t, "MyAnimals", rows); }},
    });
}
