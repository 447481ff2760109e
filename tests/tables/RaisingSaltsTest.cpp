/*
 * Checks the stock solutions for raising nitrate and phosphate: their table rows, recipe texts,
 * doses and list entries. The tables are filled before the first test, and the fixture sets a
 * point as decimal separator for each one. Table rows count from 1, while the functions take a
 * list entry that counts from 0, so entry 0 stands for row 1.
 */
#include <gtest/gtest.h>

#include "TablesTestSupport.h"
#include "tables/RaisingSalts.h"

namespace {

class RaisingSaltsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTablesFilled(); }
    DecimalSeparatorGuard point{'.'};
};

TEST_F(RaisingSaltsTest, NitrateRowsWithTheirComputedSaltPerLitre) {
    struct Case {
        const char* name;
        double molar, ion;
        int strength;
        double perLitre;
    };
    // One line per table row, in row order: the loop takes its bound from the table, so a new salt
    // needs a line here too.
    const Case cases[] = {
        {"NaNO3", 84.994708, 62.00494, 100, 137.0773},
        {"NaNO3", 84.994708, 62.00494, 200, 274.1546},
        {"Ca(NO3)2", 164.087886, 124.009886, 100, 132.3184},
        {"Ca(NO3)2", 164.087886, 124.009886, 200, 264.6368},
        {"NH4Cl", 53.4912, 14.0674, 90, 342.2244}, // the ion mass as written, not nitrogen's 14.0067
    };
    for (int r = 1; r <= kNo3RaisingSaltCount; ++r) {
        const Case& c = cases[r - 1];
        const TNo3RaisingSalt& s = No3RaisingSalts[r];
        SCOPED_TRACE(r);
        EXPECT_EQ(s.SaltName, c.name);
        EXPECT_EQ(s.MolarMass, c.molar);
        EXPECT_EQ(s.IonMass, c.ion);
        EXPECT_EQ(s.StockStrength, c.strength);
        // EXPECT_EQ on doubles is exact, so another order of multiplying and dividing may fail in
        // the last bit. Row 1 gives 100 * 84.994708 / 62.00494 = 137.0773.
        EXPECT_EQ(s.SaltPerLitre, c.strength * c.molar / c.ion); // computed in double, not rounded
        EXPECT_NEAR(s.SaltPerLitre, c.perLitre, 5e-5);
    }
}

TEST_F(RaisingSaltsTest, PhosphateRowsKeepTheirNamesExactly) {
    const std::pair<const char*, double> rows[] = {
        {"NaH2PO4", 12.6},   {"NaH2PO4  1xH20", 14.5},  {"NaH2PO4  2xH20", 16.4},  {"KH2PO4", 14.3},
        {"NaH2PO4", 126.3},  {"NaH2PO4  1xH20", 145.3}, {"NaH2PO4  2xH20", 164.3}, {"KH2PO4", 143.3},
    };
    for (int r = 1; r <= kPo4RaisingSaltCount; ++r) {
        EXPECT_EQ(Po4RaisingSalts[r].SaltName, rows[r - 1].first) << r;
        EXPECT_EQ(Po4RaisingSalts[r].SaltPerLitre, rows[r - 1].second) << r;
    }
}

TEST_F(RaisingSaltsTest, RecipeLines) {
    const QString fillUp = QStringLiteral("\r\n") + UiText(431);
    // Entry 0 is row 1, whose 137.0773 g is shown with one decimal.
    EXPECT_EQ(No3RaisingRecipeText(0), "- 137.1 [g]  NaNO3" + fillUp);
    EXPECT_EQ(No3RaisingRecipeText(4), "- 342.2 [g]  NH4Cl" + fillUp);
    EXPECT_EQ(No3RaisingRecipeText(-1), No3RaisingRecipeText(0)) << "no selection means entry 0";
    EXPECT_EQ(Po4RaisingRecipeText(1), "- 14.5 [g]  NaH2PO4  1xH20" + fillUp);
    EXPECT_EQ(Po4RaisingRecipeText(7), "- 143.3 [g]  KH2PO4" + fillUp);
    DecimalSeparatorGuard comma(',');
    EXPECT_EQ(No3RaisingRecipeText(2), "- 132,3 [g]  Ca(NO3)2" + fillUp);
}

TEST_F(RaisingSaltsTest, Doses) {
    struct Case {
        bool nitrate;
        int entry;
        double rise, litres;
        const char* text;
    };
    // The volume is rise times litres divided by the mg of ion in one ml of stock: nitrate entry 4
    // gives 9 * 100 / 90 = 10.0 ml. The phosphate results fit 10 mg per ml for entries 0 and 3 and
    // 100 for entries 4 and 7, and show two decimals instead of one.
    const Case cases[] = {
        {true, 0, 1, 100, "1.0 [ml]"},
        {true, 1, 1, 100, "0.5 [ml]"},
        {true, 4, 9, 100, "10.0 [ml]"},
        {true, -1, 1, 100, "1.0 [ml]"},
        {false, 4, 0.1, 200, "0.20 [ml]"},
        {false, 0, 0.1, 200, "2.00 [ml]"},
        {false, 3, 0.1, 200, "2.00 [ml]"},
        {false, 7, 0.5, 50, "0.25 [ml]"},
    };
    for (const Case& c : cases) {
        const TRaisingDose d = c.nitrate ? No3RaisingDose(c.entry, c.rise, c.litres)
                                         : Po4RaisingDose(c.entry, c.rise, c.litres);
        EXPECT_TRUE(d.computed);
        EXPECT_EQ(d.text, c.text) << (c.nitrate ? "NO3 " : "PO4 ") << c.entry;
    }
    // Nitrate falls back to entry 0 without a selection, but phosphate computes nothing; 8 is one
    // past the last entry.
    EXPECT_FALSE(Po4RaisingDose(-1, 0.1, 200).computed) << "no phosphate entry selected";
    EXPECT_FALSE(Po4RaisingDose(8, 0.1, 200).computed);
    // A fall or a tank below 0 is no amount to pour (0.1 mg/l in 200 l was 2.00 ml above).
    EXPECT_EQ(Po4RaisingDose(0, -0.1, 200).text, "--- [ml]");
    EXPECT_EQ(No3RaisingDose(0, 1, -200).text, "--- [ml]");
    DecimalSeparatorGuard comma(',');
    EXPECT_EQ(Po4RaisingDose(0, 0.1, 200).text, "2,00 [ml]");
}

TEST_F(RaisingSaltsTest, ListEntriesComeFromTheTextRowsInTableOrder) {
    const QStringList no3 = No3RaisingListEntries();
    ASSERT_EQ(no3.size(), kNo3RaisingSaltCount);
    for (int i = 0; i < kNo3RaisingSaltCount; ++i) EXPECT_EQ(no3[i], UiText(496 + i));
    // The fourth entry has text row 803, after the 800 to 802 of the next three, so these rows
    // cannot be counted up from a first one as for nitrate.
    const int po4Rows[] = {790, 791, 792, 803, 800, 801, 802, 804};
    const QStringList po4 = Po4RaisingListEntries();
    ASSERT_EQ(po4.size(), kPo4RaisingSaltCount);
    for (int i = 0; i < kPo4RaisingSaltCount; ++i) EXPECT_EQ(po4[i], UiText(po4Rows[i]));
}

} // namespace
