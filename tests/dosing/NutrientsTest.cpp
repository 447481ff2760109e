// The nutrient tools as the pages use them: the check against the reef types with its bars, the
// reduction recipes' doses and stock panels, the raising doses, and the chooser's order.
#include "dosing/Nutrients.h"

#include "core/Numbers.h"
#include "i18n/TextTable.h"
#include "tables/BuiltInTables.h"
#include "tables/NoPoXRecipes.h"
#include "tables/RaisingSalts.h"

#include <gtest/gtest.h>

#include "support/ProcessState.h"

namespace {

// Runs the nutrient functions against the real built-in tables, so the expected doses, names and
// orders depend on the rows of those tables as well as on the code. A check of nitrate, phosphate
// and ammonium yields verdicts, bar scores and ready grid texts; a recipe number yields a dose
// text or a panel description; the chooser turns the recipes into sorted, filterable rows. Tables
// are filled once for the suite, the language is set before each test, and changes of the decimal
// separator are held by a guard object.
class Nutrients : public ProcessStateTest {
protected:
    static void SetUpTestSuite() { FillBuiltInTables(); }
    void SetUp() override { SetCurrentLanguage(2); }
};

// Short names keep the case table readable; the four verdicts of a case stand in the order of the
// reef types, which is also the order of the grid rows.
constexpr auto W = TSuitability::WellSuited, L = TSuitability::Limited, N = TSuitability::NotSuitable;

TEST_F(Nutrients, CheckAgainstTheReefTypesAndTheBars) {
    struct Case {
        const char* what;
        double no3, po4, nh4;
        std::array<TSuitability, 4> suitability;
        std::array<int, 4> scores;
        bool warning;
    };
    const Case cases[] = {
        {"a mixed reef's values", 5, 0.05, 0, {W, W, N, N}, {100, 90, 79, 20}, false},
        {"ultra low: phosphate under the SPS minimum", 0.15, 0.004, 0, {N, N, L, W}, {100, 99, 8, 95}, true},
        {"ammonium 0.3 takes the first bar to 0", 2, 0.1, 0.3, {W, W, N, N}, {0, 80, 100, 0}, false},
        {"at the SPS bands' edges", 1.5, 0.02, 0, {N, W, W, N}, {100, 96, 68, 80}, false},
        // 94.5 for the bright colours: halves go to the even neighbour.
        {"the limited bands' outer edges", 0.125, 0.0025, 0, {N, N, L, W}, {100, 100, 6, 94}, true},
        {"nothing at all", 0, 0, 0, {N, N, N, W}, {100, 100, 0, 92}, true},
        {"far too much", 300, 2, 0, {N, N, N, N}, {100, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TNutrientCheckResult r = NutrientCheck(c.no3, c.po4, c.nh4);
        EXPECT_EQ(r.suitability, c.suitability);
        EXPECT_EQ(r.scores, c.scores);
        EXPECT_EQ(r.phosphateWarning, c.warning);
        // Grid row 0 holds the headings, so type t is found in row t + 1. Column 5 has to repeat
        // the verdict as text, which keeps grid and verdict array from drifting apart.
        for (int t = 0; t < kNutrientTypeCount; ++t)
            EXPECT_EQ(r.cells[static_cast<size_t>(t + 1)][5], UiText(SuitabilityTextRow(c.suitability[static_cast<size_t>(t)])));
    }
}

TEST_F(Nutrients, GridTextsInTheUsersNumberFormat) {
    TNutrientCheckResult r = NutrientCheck(5, 0.05, 0);
    EXPECT_EQ(r.cells[0][0], UiText(1295));
    EXPECT_EQ(r.cells[0][5], "Suitable Y/N?");
    EXPECT_EQ(r.cells[1][0], "Fish and soft coral");
    EXPECT_EQ(r.cells[1][1], "10.0 [mg/l]");
    EXPECT_EQ(r.cells[1][2], "0.5 .. 100.0");
    EXPECT_EQ(r.cells[3][3], "0.010 [mg/l]");
    EXPECT_EQ(r.cells[3][4], "0.005 .. 0.020");
    EXPECT_EQ(r.cells[4][0], "Ultra Low Nutrient System (ULNS)");
    EXPECT_EQ(r.cells[4][1], "0 [mg/l]");
    EXPECT_EQ(r.cells[4][2], "-");
    DecimalSeparatorGuard comma(',');
    // The cells are finished strings, so the check has to run again after the separator has
    // changed; the earlier result would still hold points.
    r = NutrientCheck(5, 0.05, 0);
    EXPECT_EQ(r.cells[2][2], "0,2 .. 10,0");
    EXPECT_EQ(r.cells[2][3], "0,100 [mg/l]");
}

TEST_F(Nutrients, VerdictColoursAndTheColouredColumns) {
    EXPECT_EQ(SuitabilityColor(W), (TRgb{0, 128, 0}));
    EXPECT_EQ(SuitabilityColor(L), (TRgb{255, 140, 0}));
    EXPECT_EQ(SuitabilityColor(N), (TRgb{255, 0, 0}));
    TRgb c;
    // The colour comes back through the second argument. ASSERT ends the test if there is none, so
    // that the comparison below does not read a colour that was not set.
    ASSERT_TRUE(NutrientColumnColor(1, c));
    EXPECT_EQ(c, (TRgb{165, 42, 42}));
    ASSERT_TRUE(NutrientColumnColor(3, c));
    EXPECT_EQ(c, (TRgb{85, 107, 47}));
    EXPECT_FALSE(NutrientColumnColor(2, c));
    int sum = 0;
    // The column widths are percentages; changing one means taking the difference from another.
    for (int p : kNutrientColumnPercent) sum += p;
    EXPECT_EQ(sum, 100) << "the grid fits its width";
}

TEST_F(Nutrients, ReductionDoseDecimalsAndDrops) {
    struct Case {
        int recipe;
        double litres;
        int volumeUnit;
        const char* text;
    };
    // Recipe 13 doses 0.01 ml per litre and day, recipe 12 as many drops.
    const Case cases[] = {
        {13, 149, 1, "1.490 [ml]"}, {13, 250, 1, "2.50 [ml]"}, {13, 1060, 1, "10.6 [ml]"},
        {13, 1000, 2, "0.34 [fl oz]"}, {12, 401, 1, "5 drops"},
    };
    // The decimals shrink as the dose grows: 149 l x 0.01 = 1.49 ml is shown with three, 2.5 ml
    // with two, 10.6 ml with one. Drops are whole and rounded up, so 401 l x 0.01 = 4.01 becomes
    // 5. For volume unit 2, 10 ml become 0.34 fl oz.
    for (const Case& c : cases) EXPECT_EQ(NoPoXDailyDose(c.recipe, 0, c.litres, c.volumeUnit).text, c.text) << c.recipe << " at " << c.litres;
    DecimalSeparatorGuard comma(',');
    EXPECT_EQ(NoPoXDailyDose(13, 0, 149, 1).text, "1,490 [ml]");
}

TEST_F(Nutrients, StockPanelsOnlyForRecipesTheUserMixes) {
    const TNoPoXRecipeView vodka = DescribeNoPoXRecipe(9);
    EXPECT_TRUE(vodka.showStockPanels);
    EXPECT_TRUE(vodka.showStandardProductsNote);
    const TNoPoXRecipeView product = DescribeNoPoXRecipe(7); // a maker, one component
    EXPECT_FALSE(product.showStockPanels);
    EXPECT_FALSE(product.showStandardProductsNote);
    // An unknown name leads to a recipe number below 1, and the description then falls back to row
    // 1 instead of reading outside the table.
    EXPECT_EQ(DescribeNoPoXRecipe(ItemIndex2NoPoX_Nr(QStringLiteral("no such recipe"))).row, 1) << "below 1 reads as 1";
}

TEST_F(Nutrients, RaisingDoses) {
    EXPECT_EQ(No3RaisingDose(0, 5, 200).text, "10.0 [ml]");
    EXPECT_EQ(Po4RaisingDose(0, 0.05, 200).text, "1.00 [ml]");
    // Salt 4 needs a tenth of the volume that salt 0 needs for the same rise and tank, so the
    // chosen salt has to enter the dose.
    EXPECT_EQ(Po4RaisingDose(4, 0.05, 200).text, "0.10 [ml]");
    EXPECT_FALSE(Po4RaisingDose(-1, 0.05, 200).computed) << "no phosphate result without a chosen salt";
}

TEST_F(Nutrients, ChooserOrderByKeyMakerAndName) {
    const std::vector<TNoPoXChooserRow> rows = NoPoXChooserRows();
    // The size is asserted first because front() and back() below need a list that is not empty.
    ASSERT_EQ(rows.size(), size_t(kNoPoXRecipeCount));
    std::vector<int> order;
    for (const TNoPoXChooserRow& r : rows) order.push_back(r.recipe);
    // Products by maker (Aqua Light, Aquaforest, Dutch Synthetic Reef, Fauna Marin, RedSea,
    // Tropic Marin), then the recipes the user mixes, by name.
    const std::vector<int> expected = {16, 17, 12, 13, 14, 11, 8, 7, 15, 1, 4, 2, 5, 3, 6, 10, 9};
    EXPECT_EQ(order, expected);
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].position, int(i) + 1);
    // The sort key outranks maker and name: it puts the products ahead of the recipes the user
    // mixes, whatever their names are.
    EXPECT_EQ(rows.front().sortKey, "AAA");
    EXPECT_EQ(rows.back().sortKey, "ZZZ");
}

TEST_F(Nutrients, ChooserTopRowAndFilter) {
    EXPECT_EQ(NoPoXChooserTopRow(1), 1);
    EXPECT_EQ(NoPoXChooserTopRow(4), 1);
    EXPECT_EQ(NoPoXChooserTopRow(5), 2);
    // The values fit a top row three above the chosen one, held between 1 and 13: 5 - 3 = 2, while
    // 17 - 3 = 14 is cut to 13 so that the list ends with its last row.
    EXPECT_EQ(NoPoXChooserTopRow(17), 13);
    const std::vector<TNoPoXChooserRow> rows = NoPoXChooserRows();
    int makers = 0, names = 0;
    for (const TNoPoXChooserRow& r : rows) {
        // The filter ignores case and looks at maker and name alike. A filter of blanks alone
        // counts as no filter and matches each row.
        makers += NoPoXChooserRowMatches(r, QStringLiteral("fauna marin"));
        names += NoPoXChooserRowMatches(r, QStringLiteral("vodka"));
        EXPECT_TRUE(NoPoXChooserRowMatches(r, QStringLiteral("  ")));
    }
    EXPECT_EQ(makers, 2);
    EXPECT_EQ(names, 1);
}

} // namespace
