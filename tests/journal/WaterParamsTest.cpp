/*
 * Checks the table of water parameters against rules that hold over its slots, then the
 * calibration arithmetic and the default values that are indexed by the same slot numbers. Slots
 * count from 1 to WPSlotCount. The definition tests read WPDefs for the numbers and WPDefTexts for
 * the texts of one slot, and compare both with what the lookup functions return. The calibration
 * and default tests build their own TWPCalibration and AppState, so no test depends on the order
 * in which they run.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/AppState.h"
#include "journal/WaterParams.h"

namespace {

TEST(WaterParamDefinitions, EveryValueColumnBelongsToExactlyOneShownSlot) {
    // The table turned round: from a grid column to the slots that claim it. Slots with column 0
    // are not shown and stay out of the map.
    std::map<int, std::vector<int>> slotsOfColumn;
    for (int s = 1; s <= WPSlotCount; ++s)
        if (WPDefs()[s].GridColumn > 0) slotsOfColumn[WPDefs()[s].GridColumn].push_back(s);
    for (int c = 1; c <= 64; ++c) {
        // A column without a slot gets an empty vector from operator[], so the size has to be
        // asserted before the first element is read.
        ASSERT_EQ(slotsOfColumn[c].size(), 1u) << "column " << c;
        const int s = slotsOfColumn[c][0];
        // Slots 1 to 61 and 66 to 68 are 61 + 3 = 64 slots for 64 columns. With one slot per
        // column, none of them can be left without a column.
        EXPECT_TRUE((s >= 1 && s <= 61) || (s >= 66 && s <= 68)) << "column " << c << " slot " << s;
        EXPECT_EQ(SlotOfGridColumn(c), s);
    }
    for (int c = 65; c < WPGridColumnCount; ++c) EXPECT_EQ(slotsOfColumn.count(c), 0u) << "column " << c;
    // Salinity and its three other forms, temperature and pH lead the grid.
    const std::pair<int, int> leading[] = {{1, 12}, {2, 66}, {3, 67}, {4, 68}, {5, 13}, {6, 8}};
    for (const auto& [column, slot] : leading) EXPECT_EQ(SlotOfGridColumn(column), slot);
}

TEST(WaterParamDefinitions, PlaceholdersAppearNowhereAndNoLaboratoryFillsThem) {
    // Keys go in as lower case, so two that differ in case alone count as duplicates. The text "-"
    // means no key and may repeat.
    std::set<QString> keys;
    for (int s = 1; s <= WPSlotCount; ++s) {
        const TWPDef& d = WPDefs()[s];
        const TWPDefText& t = WPDefTexts()[s];
        EXPECT_EQ(d.UnitKind2, d.UnitKind) << "slot " << s;
        if (IsPlaceholderSlot(s)) {
            EXPECT_EQ(d.GridColumn, 0);
            EXPECT_EQ(d.ColWidth, 0);
            EXPECT_EQ(d.TextRow, 1);
            EXPECT_EQ(t.Label, "-");
            EXPECT_EQ(t.NimboKey, "-");
            EXPECT_TRUE(t.UnitSI.isEmpty() && t.UnitUS.isEmpty());
        } else {
            EXPECT_GT(d.GridColumn, 0) << "slot " << s;
            EXPECT_GT(d.ColWidth, 0) << "slot " << s;
            if (t.NimboKey != "-") {
                EXPECT_TRUE(keys.insert(t.NimboKey.toLower()).second) << "key " << t.NimboKey.toStdString();
            }
        }
        // Slot 6 alone may carry a third unit, because alkalinity has three units to choose from.
        if (s != 6) {
            EXPECT_TRUE(t.Unit3.isEmpty()) << "slot " << s;
        }
    }
}

TEST(WaterParamDefinitions, ControlNumbersOfTheOlderControls) {
    for (int s = 1; s <= WPSlotCount; ++s) {
        // Slots 42 and 43 take the numbers 60 and 59, and the slots from 44 to 60 move down by
        // two: 44 gives 42 and 60 gives 58. Slot 61 keeps its number, and the slots from 66 on
        // share the number of salinity, 12.
        int expected = s;
        if (s == 42) expected = 60;
        else if (s == 43) expected = 59;
        else if (s >= 44 && s <= 60) expected = s - 2;
        else if (s >= 66) expected = 12;
        EXPECT_EQ(WPDefs()[s].WpId, expected) << "slot " << s;
    }
}

TEST(WaterParamDefinitions, LongNamesComeFromTheirTextRows) {
    // The rows as the localisation lists them, by ranges of slots.
    const struct { int first, last, firstRow; } ranges[] = {
        {1, 13, 93}, {14, 14, 481}, {15, 15, 322}, {16, 41, 811}, {42, 42, 1097}, {43, 43, 1102},
        {44, 50, 1512}, {51, 53, 1870}, {54, 61, 1944}, {66, 66, 23}, {67, 67, 235}, {68, 68, 24},
    };
    // Rows rise with the slots inside a range: slot 46 lies in the range from 44, so its row is
    // 1512 + 46 - 44 = 1514.
    for (const auto& r : ranges)
        for (int s = r.first; s <= r.last; ++s) EXPECT_EQ(WPDefs()[s].TextRow, r.firstRow + s - r.first) << "slot " << s;
}

TEST(WaterParamDefinitions, TellingCellsAsTheTableHasThem) {
    const TWPDefText& fluoride = WPDefTexts()[46];
    EXPECT_EQ(fluoride.KbSlugDe, "fluorfluorid");
    EXPECT_EQ(fluoride.KbSlugEn, "fluorfluorid");
    EXPECT_EQ(WPDefTexts()[53].KbSlugEn, "circonium");
    EXPECT_EQ(WPDefTexts()[6].NimboKey, "alkalinityDkH");
    EXPECT_EQ(WPDefTexts()[13].UnitUS, "F");
    EXPECT_EQ(WPDefTexts()[42].UnitUS, "gal");
    EXPECT_EQ(WPDefTexts()[10].NimboKey, "-");
    EXPECT_EQ(QString::fromUtf8("µg/l"), WPDefTexts()[16].UnitSI);
    // The three alkalinity units by the alkalinity unit, whatever the unit system.
    for (int system : {1, 2}) {
        EXPECT_EQ(WPUnitText(6, {system, 1, 1}), QString::fromUtf8("°dKH"));
        EXPECT_EQ(WPUnitText(6, {system, 2, 1}), "mEq/l");
        EXPECT_EQ(WPUnitText(6, {system, 3, 1}), "ppm");
    }
    EXPECT_EQ(WPUnitText(2, {2, 1, 1}), "ppm");
    EXPECT_EQ(WPUnitText(16, {2, 1, 1}), "ppb");
    EXPECT_EQ(WPDisplayFactor(16), 1000.0);
    EXPECT_EQ(WPDisplayFactor(18), 1.0);
}

TEST(CorrectWP, LinearOffsetAndNoMode) {
    TWPCalibration cal;
    cal.Target[4] = 420;
    cal.Measured[4] = 400;
    cal.Target[2] = 10;
    cal.Measured[2] = 0;
    cal.Target[6] = 7;
    cal.Measured[6] = 8;
    const struct { const char* what; int slot, mode; double reading, expected; } cases[] = {
        {"linear", 4, 0, 380, 380 * 420.0 / 400},
        {"linear with a measured reference of 0 keeps the reading", 2, 0, 12.5, 12.5},
        {"offset adds target minus measured, also when negative", 6, 1, 8.4, 8.4 - 1},
        {"offset with a measured 0 still adds the target", 2, 1, 3, 13},
        // A rule of 0 for any other mode would store 0 in place of the reading: 380 is kept.
        {"no mode chosen keeps the reading, not 0", 4, -1, 380, 380},
        {"an unknown mode keeps the reading, not 0", 4, 2, 380, 380},
        {"a slot the calibration does not know keeps the reading", 1, 0, 0.05, 0.05},
    };
    // The linear case gives 380 * 420 / 400 = 399, the offset case 8.4 + (7 - 8) = 7.4.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Correct_WP(c.slot, c.mode, c.reading, cal), c.expected) << c.what;
}

TEST(ParamDefaults, TheFillSetsThemAndTheWindowClearsThem) {
    AppState s;
    InitParamDefaults(s);
    EXPECT_DOUBLE_EQ(s.ParamDefaults[4], 440);
    EXPECT_DOUBLE_EQ(s.ParamDefaults[12], 34.8);
    EXPECT_TRUE(s.ParamDefaultFlags[12]);
    EXPECT_FALSE(s.ParamDefaultFlags[1]);
    // Clearing runs on a filled state, so a clear that does nothing would still show 440 in slot
    // 4.
    ClearParamDefaults(s);
    for (int slot = 1; slot <= WPSlotCount; ++slot) {
        EXPECT_EQ(s.ParamDefaults[slot], 0) << slot;
        EXPECT_FALSE(s.ParamDefaultFlags[slot]) << slot;
    }
}

} // namespace
