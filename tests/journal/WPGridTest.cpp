/*
 * Checks the measurement table from the records to the text a user sees, filters, lays out or
 * copies. Painting turns the log into cells below two header rows and also writes the computed
 * salinity back into the records, so state and grid have to be looked at after a paint. The filter
 * model sits on top of the painted grid and searches its cell texts. The column widths are
 * computed apart from the grid, from a plain input that says which columns hold data, and the
 * clipboard text is built from a painted row.
 */
#include <gtest/gtest.h>

#include <limits>

#include "JournalTestSupport.h"
#include "core/Numbers.h"
#include "core/Seawater.h"
#include "core/Units.h"
#include "i18n/TextTable.h"
#include "journal/WPClipboard.h"
#include "journal/WPGrid.h"
#include "storage/StorageTestSupport.h"

namespace {

// A hand-built log: five records, one deleted, in date order.
class WPGrid : public ::testing::Test {
protected:
    // Expected texts such as "Sal." depend on the text table and the language, so both are set
    // before a test paints. The records cover one case each: plain values with a note, a psu
    // reading, a deleted record, a laboratory analysis and a conductivity reading.
    void SetUp() override {
        FillUiTextTable();
        SetCurrentLanguage(2);
        AppState& s = state;
        TMeasurementRec a = Measurement("A", EncodeDateTime(2024, 1, 10, 8, 0), {{2, 5.123}, {4, 420}});
        a.comment = QStringLiteral("Wasserwechsel äöü");
        TMeasurementRec b = Measurement("B", EncodeDateTime(2024, 1, 11, 8, 0), {{6, 8.05}, {13, 25.5}, {12, 0}});
        b.RawSalinity = 35;
        TMeasurementRec c = Measurement("C", EncodeDateTime(2024, 1, 12, 8, 0), {{2, 9}});
        c.LocallyDeleted = true;
        TMeasurementRec d = Measurement("D", EncodeDateTime(2024, 1, 13, 8, 0), {{41, 0.0123}});
        d.ICPVendor = 2;
        d.ICPAnalysisID = QStringLiteral("1234567890");
        TMeasurementRec e = Measurement("E", EncodeDateTime(2024, 1, 14, 8, 0), {{12, 0}, {13, 25}});
        e.SalinityToolState = 3;
        e.RawConductivity = 53.0;
        // The log is indexed from 1, so A is LocalMeasurements[1] and E is LocalMeasurements[5].
        // The deleted C keeps index 3, and tests that change a record by index rely on this order.
        for (const TMeasurementRec& r : {a, b, c, d, e}) s.LocalMeasurements.append(r);
    }
    // Hands the same units to the unit update and to the painting, so that headings and values
    // agree. Call it again after changing state or inputs, before reading cells.
    void paint(TWPGridInputs in = {}) {
        grid.UpdateWPGridUnits(in.Units);
        grid.PaintWPChart(state, in);
    }
    // Gives -1 for a record that has no row, such as a deleted one. Look the row up again after
    // each paint, since the sort order can move it.
    int rowOf(const char* id) const { return grid.rowOfId(QString::fromLatin1(id)); }
    QString cell(const char* id, int column) const { return grid.cellText(rowOf(id), column); }

    // The expected texts are written with a decimal point, so the separator is fixed for the life
    // of the fixture.
    DecimalSeparatorScope point{QLatin1Char('.')};
    AppState state;
    TWPGridModel grid;
};

// A value that is no number, or becomes infinite in its display unit (1e308 mg/l x 1000 in
// ug/l), leaves its cell empty; never "0", "inf" or "nan". A large finite one is written out.
TEST_F(WPGrid, NonFiniteValuesLeaveTheirCellsEmpty) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    // Slots 2, 4 and 5 are not finite as stored. Slot 25 is finite as stored and overflows only
    // when multiplied by 1000 for display, so a check of the stored value alone would miss it.
    TMeasurementRec f = Measurement("F", EncodeDateTime(2024, 1, 15, 8, 0), {{2, nan}, {4, inf}, {5, -inf}, {25, 1e308}, {3, 1e300}, {41, 0.0123}});
    f.RawSalinity = nan;
    // Without this mark the salinity cell would show "-" for "not measured"; with it, the cell has
    // to be empty because the reading is NaN.
    f.Measured[12] = true;
    state.LocalMeasurements.append(f);
    paint();
    const int row = rowOf("F");
    for (int slot : {2, 4, 5, 25}) {
        EXPECT_EQ(cell("F", WPDefs()[slot].GridColumn), QString()) << slot;
        const TWPGridModel::TNumberCell n = grid.cellNumber(row, WPDefs()[slot].GridColumn);
        EXPECT_FALSE(n.isNumber) << slot;
        EXPECT_TRUE(n.noValue) << slot;
    }
    EXPECT_EQ(cell("F", WPDefs()[12].GridColumn), QString());
    EXPECT_EQ(cell("F", WPDefs()[3].GridColumn), FormatRealFixed(1e300, 0));
    EXPECT_EQ(cell("F", WPDefs()[41].GridColumn), QStringLiteral("12.3")) << "0.0123 mg/l x 1000 in ug/l";
    EXPECT_EQ(cell("F", WPDefs()[6].GridColumn), QStringLiteral("-")) << "not measured";
}

TEST_F(WPGrid, RowsAreTheRecordsNotDeletedNewestFirstOrOldestFirst) {
    paint();
    EXPECT_EQ(grid.ShownMeasurementCount(), 4);
    // Four shown records plus the heading and unit rows.
    EXPECT_EQ(grid.rowCount(), 6);
    EXPECT_EQ(grid.columnCount(), 73);
    QStringList order;
    for (int r = 2; r < grid.rowCount(); ++r) order << grid.idOfRow(r);
    EXPECT_EQ(order, (QStringList{"E", "D", "B", "A"}));
    TWPGridInputs oldestFirst;
    oldestFirst.NewestFirst = false;
    paint(oldestFirst);
    order.clear();
    for (int r = 2; r < grid.rowCount(); ++r) order << grid.cellText(r, WPGridIdColumn);
    EXPECT_EQ(order, (QStringList{"A", "B", "D", "E"}));
    // The hidden columns carry the record index and identifier.
    EXPECT_EQ(grid.cellText(rowOf("D"), WPGridIndexColumn), "4");
    // Row position and record index differ: D is in the second data row when the newest comes
    // first, but its index stays 4 because the deleted C still counts.
    EXPECT_EQ(grid.recordIndexOfRow(rowOf("D")), 4);
    EXPECT_EQ(rowOf("C"), -1);
    EXPECT_EQ(rowOf("A"), 2) << "the first data row is found too";
}

TEST_F(WPGrid, HeaderAndUnitRows) {
    paint();
    EXPECT_EQ(grid.cellText(0, 0), UiText(62));
    EXPECT_EQ(grid.cellText(0, 69), UiText(106));
    EXPECT_EQ(grid.cellText(0, 1), "Sal.");
    EXPECT_EQ(grid.cellText(0, 63), "Zn");
    EXPECT_EQ(grid.cellComment(0, 63), UiText(836));
    EXPECT_EQ(grid.cellText(1, 16), "[mg/l]");
    EXPECT_EQ(grid.cellText(1, 63), QString::fromUtf8("[µg/l]"));
    EXPECT_TRUE(grid.cellText(1, 0).isEmpty());
    EXPECT_TRUE(grid.cellText(0, 65).isEmpty());
    TWPGridInputs us;
    us.Units = {2, 3, 2};
    paint(us);
    EXPECT_EQ(grid.cellText(1, 16), "[ppm]");
    EXPECT_EQ(grid.cellText(1, 17), "[ppm]") << "alkalinity by its own unit";
    EXPECT_EQ(grid.cellText(1, 5), "[F]");
}

TEST_F(WPGrid, CellRules) {
    paint();
    // Date and time in local time, "dd.mm.yyyy   hh:nn:ss".
    const TDateTimeParts local = DecodeDateTime(UTCToLocalTime(EncodeDateTime(2024, 1, 10, 8, 0)));
    // The hour depends on the time zone of the machine, so it is computed and not written out.
    EXPECT_EQ(cell("A", 0), QStringLiteral("10.01.2024   %1:00:00").arg(local.hour, 2, 10, QLatin1Char('0')));
    // A record without salinity shows "-" in the four salinity columns; values by decimals.
    for (int c : {1, 2, 3, 4}) EXPECT_EQ(cell("A", c), "-") << c;
    EXPECT_EQ(cell("A", 12), "5.12");
    EXPECT_EQ(cell("A", 16), "420");
    EXPECT_EQ(cell("A", 13), "-");
    EXPECT_EQ(cell("A", 69), QString::fromUtf8("Wasserwechsel äöü"));
    EXPECT_EQ(grid.cellComment(rowOf("A"), 69), QString::fromUtf8("Wasserwechsel äöü"));
    // Salinity read in psu: the reading, the other forms "-".
    EXPECT_EQ(cell("B", 1), "35.00");
    for (int c : {2, 3, 4}) EXPECT_EQ(cell("B", c), "-") << c;
    // B is at index 2. Its reading is already in psu, so it goes into the record unchanged.
    EXPECT_DOUBLE_EQ(state.LocalMeasurements[2].SalinityPsu, 35);
    EXPECT_EQ(cell("B", 5), "25.5");
    EXPECT_EQ(cell("B", 17), "8.1") << "8.05 dKH with one decimal";
    // A trace element in µg/l.
    EXPECT_EQ(cell("D", 63), "12.3");
    // Conductivity read: the computed salinity with its grey comment, the reading in its column.
    const double psu = Cond2Salinity(53.0, 25, 1.0);
    // The reading is converted with the record's own temperature of 25 °C from slot 13.
    EXPECT_EQ(cell("E", 1), FormatRealFixed(psu, 2, QLatin1Char('.')));
    EXPECT_EQ(cell("E", 4), "53.00");
    // Besides the psu column, just the form that was read is filled; the density is not worked out
    // from the conductivity.
    EXPECT_EQ(cell("E", 2), "-");
    EXPECT_EQ(grid.cellComment(rowOf("E"), 1), UiText(1963));
    EXPECT_TRUE(grid.commentIsGrey(rowOf("E"), 1));
    EXPECT_DOUBLE_EQ(state.LocalMeasurements[5].SalinityPsu, psu) << "the display salinity goes into the record";
}

// SalinityToolState chooses which raw reading counts: 1 is density, 2 relative density, 3
// conductivity. The test switches record E from one to the next and clears the reading of the
// former state each time.
TEST_F(WPGrid, SalinityFromDensityAndRelativeDensity) {
    TMeasurementRec& e = state.LocalMeasurements[5];
    e.SalinityToolState = 1;
    e.RawConductivity = 0;
    e.RawDensity = 1.02345;
    paint();
    EXPECT_EQ(cell("E", 2), "1.02345");
    EXPECT_EQ(cell("E", 1), FormatRealFixed(Density2Salinity(25, 1.02345), 2, QLatin1Char('.')));
    EXPECT_EQ(grid.cellComment(rowOf("E"), 1), UiText(912));
    e.SalinityToolState = 2;
    e.RawDensity = 0;
    e.RawRelDensity = 1.0262;
    TWPGridInputs in;
    in.RelDensTemp = 20;
    paint(in);
    EXPECT_EQ(cell("E", 3), "1.0262");
    // A relative density is first multiplied by the density of pure water at the reference
    // temperature: at 20 °C, 1.0262 times about 0.9982 gives about 1.0244, which is then converted
    // like a density reading.
    EXPECT_EQ(cell("E", 1), FormatRealFixed(Density2Salinity(25, DensityH2O(20) * 1.0262), 2, QLatin1Char('.')));
    EXPECT_EQ(grid.cellComment(rowOf("E"), 1), UiText(1962));
    // A reference temperature without a pure-water density gives no salinity.
    in.RelDensTemp = 37;
    paint(in);
    // "---" means that a reading exists but gave no salinity, unlike the "-" of a value not
    // measured. The number behind the cell has to be missing as well.
    EXPECT_EQ(cell("E", 1), "---");
    EXPECT_FALSE(grid.cellNumber(rowOf("E"), 1).isNumber);
}

TEST_F(WPGrid, TheIcpCommentNeedsALaboratoryAndAnIdentifier) {
    paint();
    EXPECT_EQ(grid.cellComment(rowOf("D"), 0), UiText(1971) + " ATI #1234567890");
    EXPECT_TRUE(grid.commentIsGrey(rowOf("D"), 0));
    state.LocalMeasurements[4].ICPVendor = 0;
    paint();
    EXPECT_TRUE(grid.cellComment(rowOf("D"), 0).isEmpty());
    // The laboratory is set again so that the missing identifier is the single reason for the
    // empty comment.
    state.LocalMeasurements[4].ICPVendor = 2;
    state.LocalMeasurements[4].ICPAnalysisID.clear();
    paint();
    EXPECT_TRUE(grid.cellComment(rowOf("D"), 0).isEmpty());
}

TEST_F(WPGrid, AlkalinityByUnitRoundedHalvesAwayFromZeroAndFahrenheit) {
    // Values whose conversion lands exactly on a half of the first decimal.
    const double dkhForHalfMeq = Alkalinity2dKH(0.25);
    // The rounding cases prove something only if the conversion hits the half exactly. 0.25 and
    // 142.25 are exact in binary, and rounding halves to even would show 0.2 and 142.2 where 0.3
    // and 142.3 are expected.
    ASSERT_EQ(dKH2Alkalinity(dkhForHalfMeq), 0.25);
    const double dkhForHalfPpm = AlkPPM2dKH(142.25);
    ASSERT_EQ(dKH2AlkPPM(dkhForHalfPpm), 142.25);
    const struct { int unit; double dkh; const char* shown; } cases[] = {
        {1, 8.04, "8.0"}, {2, dkhForHalfMeq, "0.3"}, {3, dkhForHalfPpm, "142.3"}, {2, 8.0, "2.8"},
    };
    for (const auto& c : cases) {
        // Index 2 is record B, and slot 6 holds the alkalinity, stored in dKH whatever unit is
        // shown.
        state.LocalMeasurements[2].Values[6] = c.dkh;
        TWPGridInputs in;
        in.Units.Alkalinity = c.unit;
        paint(in);
        EXPECT_EQ(cell("B", 17), c.shown) << "unit " << c.unit;
    }
    TWPGridInputs us;
    us.Units.System = 2;
    paint(us);
    // 25.5 °C times 1.8 plus 32 is 77.9 °F.
    EXPECT_EQ(cell("B", 5), "77.9");
    EXPECT_EQ(cell("A", 16), "420") << "concentrations stay as stored";
}

TEST_F(WPGrid, FilterOverDateAndValuesWithoutRegardToCaseOrSeparator) {
    paint();
    TWPGridFilterModel filter(&grid);
    EXPECT_EQ(filter.FilteredMeasurementCount(), 4);
    // The date column is searched as shown, without regard to case.
    filter.setFilterText(cell("A", 0).toLower());
    EXPECT_EQ(filter.FilteredMeasurementCount(), 1);
    EXPECT_EQ(filter.rowCount(), 3) << "the header rows stay";
    // Column 3 of this row shows "-" and does not hold the search text itself. Highlighting
    // therefore covers searched cells of a matching row, not just the cell with the match.
    EXPECT_EQ(filter.data(filter.index(2, 3), WPTextKindRole).toInt(), static_cast<int>(TWPTextKind::Highlight));
    EXPECT_NE(filter.data(filter.index(2, 69), WPTextKindRole).toInt(), static_cast<int>(TWPTextKind::Highlight))
        << "the notes column is not searched, so it is not highlighted";
    EXPECT_EQ(filter.data(filter.index(1, 3), WPTextKindRole).toInt(), static_cast<int>(TWPTextKind::Grey));
    const struct { const char* text; int rows; const char* why; } cases[] = {
        {"Wasserwechsel", 0, "the notes are not searched"},
        {"420", 1, "a value of the calcium column"},
        {"53.00", 1, "a value as the cell shows it"},
        {"53,00", 1, "the other decimal separator finds the same cell"},
        {"5,12", 1, "a comma between digits reads as the grid's point"},
        {"1234567890", 0, "the identifier column is not searched"},
        {"5.12-", 0, "a match never runs across two cells"},
        {"nothing like this", 0, "no cell holds it"},
    };
    // In record A the cell "5.12" is directly followed by a "-" cell, so the text "5.12-" would be
    // found if the cells were searched as one joined string.
    for (const auto& c : cases) {
        filter.setFilterText(QString::fromUtf8(c.text));
        EXPECT_EQ(filter.FilteredMeasurementCount(), c.rows) << c.text << ": " << c.why;
    }
    // An empty filter text brings all rows back and ends the highlighting.
    filter.setFilterText({});
    EXPECT_EQ(filter.FilteredMeasurementCount(), 4);
    EXPECT_EQ(filter.data(filter.index(2, 3), WPTextKindRole).toInt(), static_cast<int>(TWPTextKind::Normal));
}

TEST_F(WPGrid, ViewsHideEmptyAndTheSalinityForms) {
    // A conductivity-only log.
    state.LocalMeasurements.clear();
    TMeasurementRec e = Measurement("E", EncodeDateTime(2024, 1, 14, 8, 0), {{12, 0}, {13, 25}, {2, 3}});
    e.SalinityToolState = 3;
    e.RawConductivity = 53;
    state.LocalMeasurements.append(e);
    paint();
    TWPGridLayoutInput in;
    // The layout does not look at the grid itself, so it has to be told after painting which
    // columns hold data.
    for (int c = 0; c < WPGridColumnCount; ++c) in.hasData[c] = grid.columnHasData(c);
    in.view = 1;
    in.hideEmpty = true;
    auto w = WPGridColumnWidths(in);
    EXPECT_GT(w[4], 0) << "conductivity stays";
    EXPECT_EQ(w[2], 0);
    EXPECT_EQ(w[3], 0);
    EXPECT_GT(w[1], 0);
    EXPECT_EQ(w[16], 0) << "calcium has no value";
    EXPECT_GT(w[12], 0);
    // Without hide-empty the form of the salinity page's input stays too.
    in.hideEmpty = false;
    // Format 1 is density, whose column 2 now stays visible without data, while relative density
    // in column 3 stays hidden.
    in.salinityInputFormat = 1;
    w = WPGridColumnWidths(in);
    EXPECT_GT(w[2], 0);
    EXPECT_EQ(w[3], 0);
    EXPECT_EQ(w[16], 45);
    // These columns are hidden even though empty columns are now shown; the record index and
    // identifier are among them.
    for (int c : {65, 66, 67, 68, 70, 71, 72}) EXPECT_EQ(w[c], 0) << c;
    // The typical values: salinity first, no trace elements; key values: no Sr, K, iodine.
    in.view = 0;
    w = WPGridColumnWidths(in);
    EXPECT_EQ(w[1], 52);
    EXPECT_EQ(w[21], 40);
    EXPECT_EQ(w[63], 0);
    EXPECT_EQ(w[11], 0) << "nitrite is not among the typical values";
    EXPECT_EQ(w[69], 300);
    in.view = 2;
    in.clientWidth = 720;
    w = WPGridColumnWidths(in);
    EXPECT_EQ(w[21], 0);
    int used = 0;
    for (int c = 0; c < WPGridColumnCount; ++c) used += w[c];
    // In this view the note column absorbs the space left in the client width, so the widths add
    // up to exactly 720.
    EXPECT_EQ(used, 720) << "the note takes the rest";
    in.view = 3;
    w = WPGridColumnWidths(in);
    EXPECT_EQ(w[0], 130);
    // With just date and note shown, the note gets 720 minus 130.
    EXPECT_EQ(w[69], 590);
    for (int c = 1; c <= 68; ++c) EXPECT_EQ(w[c], 0) << c;
    // Scaled by the display scale.
    in.view = 1;
    in.scalePercent = 150;
    w = WPGridColumnWidths(in);
    // At 150 percent the date column grows from 130 to 195 and the salinity column from 52 to 78.
    EXPECT_EQ(w[0], 195);
    EXPECT_EQ(w[1], 78);
}

TEST_F(WPGrid, ClipboardTextWithNamesAndValuesOnly) {
    paint();
    const QString a = WP2ClpBrdText(grid, rowOf("A"), false);
    // Columns showing "-" are left out of the copy, so A yields nitrate, calcium and its note.
    EXPECT_EQ(a, cell("A", 0) + QString::fromUtf8(": NO3=5.12[mg/l]; Ca=420[mg/l]; Note=Wasserwechsel äöü; \r\n"));
    // The form with values only drops date, names and units, and ends each value with a tab, the
    // last one too.
    EXPECT_EQ(WP2ClpBrdText(grid, rowOf("A"), true), QString::fromUtf8("5.12\t420\tWasserwechsel äöü\t\r\n"));
    // An empty note is written; the salinity is part of the copy.
    EXPECT_EQ(WP2ClpBrdText(grid, rowOf("B"), true), "35.00\t25.5\t8.1\t\t\r\n");
    // Row 1 is the unit row and row 6 lies one past the last data row; neither is a record, so
    // nothing is copied.
    EXPECT_TRUE(WP2ClpBrdText(grid, 1, false).isEmpty());
    EXPECT_TRUE(WP2ClpBrdText(grid, 6, false).isEmpty());
}

} // namespace
