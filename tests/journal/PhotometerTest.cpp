/*
 * Runs the photometer conversions and the countdown timers through tables of cases. A tester is
 * chosen by its tag, and its display reading is followed through the conversion, the switch to a
 * partner tester and the acceptance, which names the slot, the unit and the value to write. The
 * timers are started with times inside and outside the permitted range.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "journal/MeasureTimers.h"
#include "journal/Photometer.h"

namespace {

TEST(Photometer, TheConversionsOfTheSixTesters) {
    struct Case {
        int tag;
        double display;
        // Testers 30 and 31 leave value at 0 and fill the three alkalinity results; the others do
        // the reverse.
        double value, dKH, meq, ppm;
    };
    const Case cases[] = {
        // NO2 = display / 1000 x 1.023, 3 decimals: 250 ppb -> 0.25575 -> 0.256
        {1, 250, 0.256, 0, 0, 0},
        // PO4 = display x 3.29 / 1000 x 1.023 = 100 x 3.29 / 1000 x 1.023 = 0.336567 -> 0.337
        {10, 100, 0.337, 0, 0, 0},
        // PO4 = display x 1.023: 0.25 ppm -> 0.25575 -> 0.256
        {11, 0.25, 0.256, 0, 0, 0},
        // Ca = display, 0 decimals
        {20, 420, 420, 0, 0, 0},
        // HI772: 8.0 dKH -> 8 / 2.809 = 2.84799 meq/l, 8 x 17.85 = 142.8 ppm
        {30, 8.0, 0, 8.0, 8.0 / 2.809, 142.8},
        // HI755: 143 ppm -> 143 / 17.85 = 8.01120 dKH, / 2.809 = 2.85198 meq/l
        {31, 143, 0, 143 / 17.85, 143 / 17.85 / 2.809, 143},
        // A display below 0 counts as 0.
        {10, -5, 0, 0, 0, 0},
        {31, -1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const TPhotometerResult r = PhotometerConvert(c.tag, c.display);
        EXPECT_NEAR(r.value, c.value, 1e-12) << c.tag << " " << c.display;
        EXPECT_NEAR(r.dKH, c.dKH, 1e-9) << c.tag << " " << c.display;
        EXPECT_NEAR(r.meq, c.meq, 1e-9) << c.tag << " " << c.display;
        EXPECT_NEAR(r.ppm, c.ppm, 1e-9) << c.tag << " " << c.display;
        // The clamped reading is handed back too, so -5 and -1 must not reappear as a negative
        // display.
        EXPECT_GE(r.display, 0.0);
    }
}

TEST(Photometer, TheTestersTableAndTheSwitch) {
    struct Case {
        // A switchTag of 0 means that the tester has no partner. Partners name each other and
        // share a slot: 10 and 11 use slot 5, 30 and 31 slot 6.
        int tag, picture, decimals, switchTag, switchRow, slot;
    };
    const Case cases[] = {{1, 0, 0, 0, 0, 1}, {10, 1, 0, 11, 1541, 5}, {11, 5, 2, 10, 1542, 5},
                          {20, 2, 0, 0, 0, 4}, {30, 3, 1, 31, 1431, 6}, {31, 4, 0, 30, 1430, 6}};
    for (const Case& c : cases) {
        const TPhotometer* t = PhotometerOfTag(c.tag);
        // Stops the test on a null result, since the lines below dereference the pointer.
        ASSERT_NE(t, nullptr) << c.tag;
        EXPECT_EQ(t->picture, c.picture) << c.tag;
        EXPECT_EQ(t->displayDecimals, c.decimals) << c.tag;
        EXPECT_EQ(t->switchTag, c.switchTag) << c.tag;
        EXPECT_EQ(t->switchRow, c.switchRow) << c.tag;
        EXPECT_EQ(t->slot, c.slot) << c.tag;
    }
    EXPECT_EQ(PhotometerOfTag(0), nullptr);
    EXPECT_EQ(PhotometerOfTag(12), nullptr);
    // 10 <-> 11 start again from 0; 30 -> 31 converts 8 dKH into 142.8 ppm, 31 -> 30 back.
    EXPECT_EQ(PhotometerSwitchedDisplay(10, 120), 0.0);
    EXPECT_EQ(PhotometerSwitchedDisplay(11, 0.4), 0.0);
    EXPECT_NEAR(PhotometerSwitchedDisplay(30, 8.0), 142.8, 1e-9);
    EXPECT_NEAR(PhotometerSwitchedDisplay(31, 142.8), 8.0, 1e-9);
}

TEST(Photometer, AcceptingWritesTheEditorOfTheAlkalinityUnit) {
    struct Case {
        int tag;
        double display;
        int unit;
        // writtenUnit is 0 outside alkalinity, even where the case passes unit 2. Calcium is
        // rounded to a whole number, 419.6 to 420, and so is alkalinity in ppm, while dKH and
        // meq/l keep their fractions.
        int slot, writtenUnit;
        double value;
    };
    const Case cases[] = {
        {1, 250, 2, 1, 0, 0.256},
        {10, 100, 1, 5, 0, 0.337},
        {20, 419.6, 1, 4, 0, 420},
        // 8.4 dKH: dKH 8.4, meq/l 8.4 / 2.809 = 2.990388, ppm 8.4 x 17.85 = 149.94 -> 150
        {30, 8.4, 1, 6, 1, 8.4},
        {30, 8.4, 2, 6, 2, 8.4 / 2.809},
        {30, 8.4, 3, 6, 3, 150},
        // 150 ppm: dKH 150 / 17.85 = 8.403361, meq/l 8.403361 / 2.809 = 2.991584, ppm 150
        {31, 150, 1, 6, 1, 150 / 17.85},
        {31, 150, 2, 6, 2, 150 / 17.85 / 2.809},
        {31, 150, 3, 6, 3, 150},
        // A unit outside 1..3 writes dKH.
        {30, 8.4, 0, 6, 1, 8.4},
    };
    for (const Case& c : cases) {
        const TPhotometerWrite w = PhotometerAccept(c.tag, c.display, c.unit);
        EXPECT_EQ(w.slot, c.slot) << c.tag << "/" << c.unit;
        EXPECT_EQ(w.alkalinityUnit, c.writtenUnit) << c.tag << "/" << c.unit;
        EXPECT_NEAR(w.value, c.value, 1e-9) << c.tag << "/" << c.unit;
    }
}

} // namespace

// A countdown starts only for a time the editors could show: 0:00 and anything outside 0..120
// minutes or 0..59 seconds (a hand-edited settings file) starts nothing; 120:59 is 7259 seconds.
TEST(MeasureTimers, StartsOnlyForATimeTheEditorsTake) {
    // The last case would overflow a 32-bit int when multiplied by 60, so the range has to be
    // checked before minutes become seconds.
    const struct { int minutes, seconds; bool starts; int remaining; } cases[] = {
        {0, 0, false, 0},    {0, 1, true, 1},     {2, 30, true, 150},  {120, 59, true, 7259},
        {121, 0, false, 0},  {0, 60, false, 0},   {-1, 30, false, 0},  {0, -5, false, 0},
        {2147483647, 59, false, 0},
    };
    for (const auto& c : cases) {
        TMeasureTimers t;
        EXPECT_EQ(t.Start(0, c.minutes, c.seconds), c.starts) << c.minutes << ":" << c.seconds;
        EXPECT_EQ(t.Running(0), c.starts);
        // Read right after the start, so the full time is still there: 2 x 60 + 30 = 150. A
        // refused start leaves 0.
        EXPECT_EQ(t.Remaining(0), c.remaining);
    }
}
