// The reference-solution calibration: the warning, the correction column, the editors' state and
// the copy into a tank's record.
#include "dosing/RefSolutions.h"

#include <gtest/gtest.h>

#include "core/FormatSettings.h"
#include "core/TankRec.h"

namespace {

// Swaps the decimal separator for one scope. The member initialiser reads the separator before the
// constructor body sets the new one, and the destructor puts it back, even when an assertion ends
// the test early. Without that, the choice would carry over into later tests.
struct SeparatorGuard {
    QChar saved = LocaleDecimalSeparator();
    explicit SeparatorGuard(QChar c) { InitFormatSettings(c); }
    ~SeparatorGuard() { InitFormatSettings(saved); }
};

TEST(RefCalibration, RatioWarningAndCorrectionColumn) {
    const SeparatorGuard point('.');
    struct Case {
        const char* what;
        int mode;
        TRefCalParam param;
        TRefCalPair pair;
        bool warning, correctionVisible;
        const char* correction;
    };
    // In mode 0 the text is target / measured to three decimals: 422 / 380 = 1.111. In mode 1 it
    // is target - measured, with decimals that depend on the parameter: 7.5 - 7.04 = 0.46 shows as
    // 0.5 for KH. The warning limit is inclusive, because 1150 / 1000 = 1.15 already warns.
    const Case cases[] = {
        {"Ca 422 / 380 is within 15 %", 0, CalCa, {true, 422, 380}, false, true, "x 1.111"},
        {"Ca 422 / 366 is beyond 15 %", 0, CalCa, {true, 422, 366}, true, true, "x 1.153"},
        {"the offset of the first", 1, CalCa, {true, 422, 380}, false, true, "-> 42"},
        {"KH offset with one decimal", 1, CalKH, {true, 7.5, 7.04}, false, true, "-> 0.5"},
        {"PO4 offset with three decimals", 1, CalPO4, {true, 0.2, 0.1955}, false, true, "-> 0.005"},
        {"reading too low by exactly 15 %", 0, CalMg, {true, 1150, 1000}, true, true, "x 1.150"},
        {"target 0: ratio 0 and the warning", 0, CalK, {true, 0, 400}, true, true, "x 0.000"},
        {"a negative target has no factor", 0, CalK, {true, -1, 400}, true, true, "-"},
        {"measured 0: no ratio, the warning, no factor", 0, CalN3, {true, 10, 0}, true, true, "-"},
        {"unticked: no warning, no correction", 0, CalCa, {false, 422, 300}, false, false, "x 1.407"},
        {"unticked with measured 0: the warning stays", 0, CalStro, {false, 8, 0}, true, false, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TRefCalRowView v = RefCalRowView(c.mode, c.param, c.pair);
        EXPECT_EQ(v.warning, c.warning);
        EXPECT_EQ(v.correctionVisible, c.correctionVisible);
        EXPECT_EQ(v.editorsEnabled, c.pair.on);
        // The text is compared only where the column is visible, so the strings in the two
        // unticked rows are not checked.
        if (c.correctionVisible) {
            EXPECT_EQ(v.correction, c.correction);
        }
    }
    // The exact ratio is 1.110526, about 0.00003 from the expected value and so inside the
    // tolerance. A measured value of 0 yields an empty optional, which must be tested before it is
    // dereferenced.
    EXPECT_NEAR(*RefCalRatio({true, 422, 380}), 1.1105, 5e-5);
    EXPECT_FALSE(RefCalRatio({true, 422, 0}).has_value());
}

TEST(RefCalibration, CorrectionInTheUsersNumberFormat) {
    const SeparatorGuard comma(',');
    EXPECT_EQ(RefCalRowView(0, CalCa, {true, 422, 380}).correction, "x 1,111");
    EXPECT_EQ(RefCalRowView(1, CalN3, {true, 10, 9.5}).correction, "-> 0,50");
}

TEST(RefCalibration, HeadingAndFormulaFollowTheMode) {
    EXPECT_EQ(RefCalCorrectionHeadingRow(0), 1401);
    EXPECT_EQ(RefCalCorrectionHeadingRow(1), 1402);
    EXPECT_EQ(RefCalFormulaHintRow(0), 677);
    EXPECT_EQ(RefCalFormulaHintRow(1), 678);
}

TEST(RefCalibration, SlotsOfTheParameters) {
    // The position in this list is the numeric value of the TRefCalParam, so reordering the
    // enumeration means reordering the list. The loop checks the mapping in both directions.
    const int slotList[] = {4, 6, 3, 14, 11, 2, 5};
    for (int i = 0; i < kRefCalParamCount; ++i) {
        EXPECT_EQ(RefCalParams()[static_cast<size_t>(i)].slot, slotList[i]);
        EXPECT_EQ(RefCalParamOfSlot(slotList[i]), static_cast<TRefCalParam>(i));
    }
    EXPECT_FALSE(RefCalParamOfSlot(1).has_value());
}

// Storing rounds Ca, Mg and K, with halves going to the even neighbour: 1312.5 becomes 1312 and
// 399.5 becomes 400. KH, Stro and PO4 keep their decimals.
TEST(RefCalibration, TheTankKeepsCaMgAndKAsWholeNumbers) {
    TRefCalibration c;
    c.mode = 1;
    c.pairs[CalCa] = {true, 422.4, 379.6};
    c.pairs[CalKH] = {false, 7.55, 7.25};
    c.pairs[CalMg] = {true, 1312.5, 1300};
    c.pairs[CalK] = {true, 408, 399.5};
    c.pairs[CalStro] = {true, 8.1, 7.9};
    c.pairs[CalN3] = {false, 10, 9.5};
    c.pairs[CalPO4] = {true, 0.2, 0.19};
    TTAnkRec t;
    StoreRefCalibration(c, t);
    EXPECT_EQ(t.ReferenceCorType, 1);
    EXPECT_EQ(t.ReferenceCaSoll, 422);
    EXPECT_EQ(t.ReferenceCaIst, 380);
    EXPECT_EQ(t.ReferenceMgSoll, 1312) << "halves to even";
    EXPECT_EQ(t.ReferenceKaIst, 400);
    EXPECT_DOUBLE_EQ(t.ReferenceAlkSoll, 7.55);
    EXPECT_FALSE(t.ReferenceAlkOnOff);
    EXPECT_TRUE(t.ReferencePO4OnOff);
    // Reading back cannot recover what the rounding dropped: the Ca target entered as 422.4
    // returns as 422.
    const TRefCalibration back = RefCalibrationOfTank(t);
    EXPECT_EQ(back.mode, 1);
    EXPECT_EQ(back.pairs[CalCa].target, 422);
    EXPECT_DOUBLE_EQ(back.pairs[CalPO4].measured, 0.19);
    EXPECT_DOUBLE_EQ(back.pairs[CalStro].target, 8.1);
    EXPECT_FALSE(back.pairs[CalN3].on);
    EXPECT_TRUE(back.pairs[CalK].on);
}

} // namespace
