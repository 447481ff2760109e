// The targets model: a change is told once, with the value that changed; a value kept below the
// editor's decimals is held without a word; the start values cover every target once.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "core/TargetValues.h"

TEST(TargetValues, AChangeIsToldOnceWithItsParameter) {
    TTargetValues t;
    std::vector<TTargetParam> told;
    // The listener only records, so the length of the list gives the number of signals and its
    // content the parameters.
    QObject::connect(&t, &TTargetValues::changed, [&told](TTargetParam p) { told.push_back(p); });
    EXPECT_EQ(t.value(TTargetParam::MinIod), 0.0) << "nothing before the sheet wrote its start values";
    // The rows run in order on one model, so "the same value again" and "NaN over NaN" depend on
    // the row before them. NaN compares unequal even to itself, so a plain comparison would tell
    // it each time. Negative zero compares equal to the 0.0 that MinN2 starts with, so nothing is
    // told.
    const struct {
        const char* what;
        TTargetParam p;
        double v;
        int told;
    } cases[] = {
        {"a new salinity target", TTargetParam::MyStdSal, 35.2, 1},
        {"the same value again", TTargetParam::MyStdSal, 35.2, 0},
        {"negative zero equals zero", TTargetParam::MinN2, -0.0, 0},
        {"a huge potassium maximum", TTargetParam::MaxK, 1e300, 1},
        {"NaN once", TTargetParam::MyPhos, std::numeric_limits<double>::quiet_NaN(), 1},
        {"NaN over NaN", TTargetParam::MyPhos, std::numeric_limits<double>::quiet_NaN(), 0},
        {"infinity", TTargetParam::MaxIod, std::numeric_limits<double>::infinity(), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        told.clear();
        t.setValue(c.p, c.v);
        // ASSERT rather than EXPECT: it leaves the test on a wrong count, so front() below is
        // never called on an empty list.
        ASSERT_EQ(static_cast<int>(told.size()), c.told);
        if (c.told) {
            EXPECT_EQ(told.front(), c.p);
        }
    }
    EXPECT_EQ(t.value(TTargetParam::MyStdSal), 35.2);
    EXPECT_TRUE(std::isnan(t.value(TTargetParam::MyPhos)));
    EXPECT_EQ(t.value(TTargetParam::MinSal), 0.0) << "the neighbours stay";
}

TEST(TargetValues, AnEditIsToldEvenWhenTheValueStayed) {
    TTargetValues t;
    // Set before the listener is connected, so this first change isn't counted among the edits.
    t.setValue(TTargetParam::MyStdCond, 53.1);
    std::vector<TTargetParam> told;
    QObject::connect(&t, &TTargetValues::changed, [&told](TTargetParam p) { told.push_back(p); });
    t.editValue(TTargetParam::MyStdCond, 53.1); // confirmed with Enter
    t.editValue(TTargetParam::MyStdCond, 52.8);
    // Two entries for two edits: the first wrote 53.1 over 53.1 and was told all the same, which
    // setValue would not have done.
    EXPECT_EQ(told, (std::vector<TTargetParam>{TTargetParam::MyStdCond, TTargetParam::MyStdCond}));
    EXPECT_EQ(t.value(TTargetParam::MyStdCond), 52.8);
}

TEST(TargetValues, AKeptValueIsHeldWithoutAWord) {
    TTargetValues t;
    t.setValue(TTargetParam::MinKh, 6.0);
    int told = 0;
    // The lambda leaves out the signal's argument, which Qt allows; only the number of signals
    // matters here.
    QObject::connect(&t, &TTargetValues::changed, [&told] { ++told; });
    t.keepValue(TTargetParam::MinKh, 6.04);
    EXPECT_EQ(told, 0);
    EXPECT_EQ(t.value(TTargetParam::MinKh), 6.04);
}

TEST(TargetValues, TheStartValuesCoverEveryTargetOnce) {
    std::set<TTargetParam> seen;
    // insert() gives false in second for a parameter already seen, which catches duplicates.
    // Together with the size check below, it proves that none is missing either.
    for (const auto& s : TTargetValues::StartValues()) EXPECT_TRUE(seen.insert(s.param).second) << static_cast<int>(s.param);
    EXPECT_EQ(static_cast<int>(seen.size()), kTargetParamCount);
    const auto start = [](TTargetParam p) {
        for (const auto& s : TTargetValues::StartValues())
            if (s.param == p) return s.value;
        // No start value checked below is negative, so a parameter that isn't found fails its
        // comparison.
        return -1.0;
    };
    // 25 °C is 25 * 9/5 + 32 = 77 °F; 8 dKH at 2.809 dKH per meq/l is 2.848 meq/l.
    EXPECT_DOUBLE_EQ(start(TTargetParam::MyStdTempF), 77.0);
    EXPECT_NEAR(start(TTargetParam::MyStdALk), 2.848, 5e-4);
    EXPECT_DOUBLE_EQ(start(TTargetParam::MyStdSal), 34.8);
    EXPECT_DOUBLE_EQ(start(TTargetParam::MaxK), 480);
    EXPECT_DOUBLE_EQ(start(TTargetParam::MinIod), 0.02);
}

// What a salinity target of another form stands for in psu: NaN until told, told every time (a
// repaint), and only for density (1), conductivity (2) and relative density (3).
TEST(TargetValues, ThePsuOfATargetIsToldForTheThreeOtherFormsOnly) {
    TTargetValues t;
    std::vector<int> told;
    QObject::connect(&t, &TTargetValues::targetPsuTold, [&told](int format) { told.push_back(format); });
    // Runs one step past the known formats on both sides, so reading an unknown format also has to
    // give NaN.
    for (int format = -1; format <= 4; ++format) EXPECT_TRUE(std::isnan(t.TargetPsu(format))) << format;
    const struct {
        const char* what;
        int format;
        double psu;
        bool toldBack;
    } cases[] = {
        {"density", 1, 35.0, true},
        {"the same again", 1, 35.0, true},
        {"conductivity", 2, 34.95, true},
        {"relative density", 3, 35.1, true},
        {"psu itself", 0, 35.0, false},
        {"beyond the formats", 4, 35.0, false},
        {"negative", -1, 35.0, false},
    };
    // One model serves all rows. The second row repeats 35.0 for density and still expects a
    // signal, unlike setValue, which is silent for an equal value.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        told.clear();
        t.tellTargetPsu(c.format, c.psu);
        EXPECT_EQ(told, c.toldBack ? std::vector<int>{c.format} : std::vector<int>{});
        if (c.toldBack) {
            EXPECT_EQ(t.TargetPsu(c.format), c.psu);
        } else {
            EXPECT_TRUE(std::isnan(t.TargetPsu(c.format)));
        }
    }
    // The rows for the other formats came later and left the density's value alone, so each format
    // has its own.
    EXPECT_EQ(t.TargetPsu(1), 35.0);
}
