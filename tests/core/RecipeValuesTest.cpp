// The recipe values that other pages read: each group's signal comes once per real change.
#include <gtest/gtest.h>

#include <functional>

#include "core/RecipeValues.h"

namespace {

// The expected values in the table are brace lists in this order of members; an empty list means
// no signal at all.
struct Counts {
    int salts = 0, maxPerDay = 0, ends = 0, texts = 0;
};

// The lambdas hold the counter by reference and the connections last as long as v, so the counter
// must be alive whenever v is written.
void count(TRecipeValues& v, Counts& c) {
    QObject::connect(&v, &TRecipeValues::saltsChanged, [&c] { ++c.salts; });
    QObject::connect(&v, &TRecipeValues::maxPerDayChanged, [&c] { ++c.maxPerDay; });
    QObject::connect(&v, &TRecipeValues::defaultEndsChanged, [&c] { ++c.ends; });
    QObject::connect(&v, &TRecipeValues::mixingTextsChanged, [&c] { ++c.texts; });
}

TEST(RecipeValues, EachGroupSignalsOnlyWhenAValueChanged) {
    struct Case {
        const char* what;
        std::function<void(TRecipeValues&)> write;
        Counts expected;
    };
    // Each expectation is relative to the starting values, such as {20, 1, 20} for the maxima.
    // Setting the ends to known with all values 0 counts as a change because the flag alone
    // differs, and a share of 0 counts because the share does not start at 0.
    const Case cases[] = {
        {"the salts as they start: no change", [](TRecipeValues& v) { v.setSalts(TRecipeSaltValues{}); }, {}},
        {"one water content", [](TRecipeValues& v) { TRecipeSaltValues s; s.WaterCaCl2 = 25.4; v.setSalts(s); }, {1, 0, 0, 0}},
        {"a share of 0 percent", [](TRecipeValues& v) { TRecipeSaltValues s; s.MgRatio1 = 0; v.setSalts(s); }, {1, 0, 0, 0}},
        {"the maxima as they start: no change", [](TRecipeValues& v) { v.setMaxPerDay({20, 1, 20}); }, {}},
        {"the dKH maximum", [](TRecipeValues& v) { v.setMaxPerDay({20, 0.5, 20}); }, {0, 1, 0, 0}},
        {"end values now known, all 0", [](TRecipeValues& v) { v.setDefaultEnds({true, 0, 0, 0}); }, {0, 0, 1, 0}},
        {"end values not known: no change", [](TRecipeValues& v) { v.setDefaultEnds({false, 0, 0, 0}); }, {}},
        {"one mixing text", [](TRecipeValues& v) { TRecipeMixingTexts t; t.AddChemCa = QStringLiteral("131,5"); v.setMixingTexts(t); }, {0, 0, 0, 1}},
        {"the same value twice signals once",
         [](TRecipeValues& v) {
             v.setMaxPerDay({30, 1, 20});
             v.setMaxPerDay({30, 1, 20});
         },
         {0, 1, 0, 0}},
        {"back to the start signals again",
         [](TRecipeValues& v) {
             // Only the value held just before counts, not the starting one: 20 to 30 and 30 to 20
             // are two changes.
             v.setMaxPerDay({30, 1, 20});
             v.setMaxPerDay({20, 1, 20});
         },
         {0, 2, 0, 0}},
    };
    for (const Case& c : cases) {
        // A new object for each case, so that every write starts from the default values.
        TRecipeValues v;
        Counts n;
        count(v, n);
        c.write(v);
        // All four counters are compared, so a write that also sets off another group's signal
        // fails.
        EXPECT_EQ(n.salts, c.expected.salts) << c.what;
        EXPECT_EQ(n.maxPerDay, c.expected.maxPerDay) << c.what;
        EXPECT_EQ(n.ends, c.expected.ends) << c.what;
        EXPECT_EQ(n.texts, c.expected.texts) << c.what;
    }
}

} // namespace
