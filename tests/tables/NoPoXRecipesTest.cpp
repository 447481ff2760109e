/*
 * Checks the table of nutrient-reduction recipes and the functions that turn one of its rows into
 * page text, stock amounts and a daily dose. A hand-written copy of the numbers and of two
 * languages' names is compared with the filled table first, and the later tests then rely on fixed
 * row numbers of that table. Rows count from 1, while list indexes, dose levels and the expected
 * array count from 0. Results depend on process-wide language and decimal separator, so the
 * fixture pins both and single tests override them for a limited scope.
 */
#include <limits>
#include <cmath>
#include <gtest/gtest.h>

#include <set>

#include "TablesTestSupport.h"
#include "core/TsvTable.h"
#include "core/Units.h"
#include "tables/NoPoXRecipes.h"

// The extern is needed because a namespace-scope const otherwise has internal linkage. It also has
// to stand outside the unnamed namespace below, or it would declare a different object.
extern const TsvTable kTsv_nopox_recipes;

namespace {

// The tables are filled once, before the first test of the suite. The two guards are members, so
// googletest builds them anew with the fixture object for each test: decimal point '.' and
// language 2, English, are in force when a test body starts.
class NoPoXRecipesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTablesFilled(); }
    DecimalSeparatorGuard point{'.'};
    ProcessStateGuard english{2};
};

// One expected table row. The four amounts are ml of each component per litre of stock solution,
// with 0 for an unused slot. The five doses are per litre of tank water, one for each level, and
// the unused levels at the end are 0.
struct RowCase {
    const char* en;
    const char* de;
    const char* manufacturer;
    double amount[4];
    double dose[5];
    int unit, warn, levels;
};
// Index 0 here is recipe row 1, so the order of the entries is part of the expectation. A recipe
// inserted in the middle also shifts the literal row numbers used in the tests below.
const RowCase kRows[kNoPoXRecipeCount] = {
    {"DIY NO3:PO4-X #1 (Fish and Soft Coral aquariums)", "DoIt-Yourself NO3:PO4-X #1 (Fisch und Weichkorallen Aquarium)", "", {125, 375, 500, 0}, {0.03, 0.02, 0.01, 0, 0}, 0, 1, 3},
    {"DIY NO3:PO4-X #2 (Fish and Soft Coral aquariums)", "DoIt-Yourself NO3:PO4-X #2 (Fisch und Weichkorallen Aquarium)", "", {525, 375, 100, 0}, {0.03, 0.02, 0.01, 0.005, 0}, 0, 1, 4},
    {"DIY NO3:PO4-X #3 (Fish and Soft Coral aquariums)", "DoIt-Yourself NO3:PO4-X #3 (Fisch und Weichkorallen Aquarium)", "", {583, 375, 42, 0}, {0.03, 0.02, 0.01, 0.005, 0}, 0, 1, 4},
    {"DIY NO3:PO4-X #1 (Mixed reef incl. SPS)", "DoIt-Yourself NO3:PO4-X #1 (Gemischte RiffAquarien incl. SPS)", "", {125, 375, 500, 0}, {0.03, 0.02, 0.02, 0.01, 0.005}, 0, 1, 5},
    {"DIY NO3:PO4-X #2 (Mixed reef incl. SPS)", "DoIt-Yourself NO3:PO4-X #2 (Gemischte RiffAquarien incl. SPS)", "", {525, 375, 100, 0}, {0.03, 0.02, 0.02, 0.01, 0.005}, 0, 1, 5},
    {"DIY NO3:PO4-X #3 (Mixed reef incl. SPS)", "DoIt-Yourself No3:Po4-X #3 (Gemischte RiffAquarien incl. SPS)", "", {583, 375, 42, 0}, {0.03, 0.02, 0.02, 0.01, 0.005}, 0, 1, 5},
    {"RedSea: NO3:PO4-X (Fish and soft coral aquariums)", "RedSea: NO3:PO4-X (Fisch und Weichkorallen Aquarien)", "RedSea", {0, 0, 0, 0}, {0.03, 0.02, 0.02, 0.01, 0.005}, 0, 1, 5},
    {"RedSea: NO3:PO4-X (Enhanced coloration LPS/SPS)", "RedSea: NO3:PO4-X (Bessere F\u00e4rbung LPS/SPS Korallen)", "RedSea", {0, 0, 0, 0}, {0.03, 0.02, 0.02, 0.01, 0.005}, 0, 1, 5},
    {"Vodka Method", "Wodka Methode", "", {1000, 0, 0, 0}, {0.005, 0.0075, 0.01, 0.005, 0}, 0, 1, 4},
    {"Vinegar dosing", "Essig Dosierung", "", {1000, 0, 0, 0}, {0.04, 0.06, 0.08, 0.04, 0}, 0, 1, 4},
    {"Fauna Marin: UltraBak", "Fauna Marin: UltraBak", "Fauna Marin", {0, 0, 0, 0}, {0.0035, 0.000875, 0, 0, 0}, 0, 1, 2},
    {"Aquaforest: -NP Pro", "Aquaforest: -NP Pro", "Aquaforest", {0, 0, 0, 0}, {0.01, 0, 0, 0, 0}, 1, 1, 1},
    {"EZ DSR: Instant dosing solution for nutrient control", "EZ DSR: Instant Dosierl\u00f6sung zur N\u00e4hrstoffkontrolle", "Dutch Synthetic Reef", {0, 0, 0, 0}, {0.01, 0, 0, 0, 0}, 0, 1, 1},
    {"Fauna Marin: BACTO Energy", "Fauna Marin: BACTO Energy", "Fauna Marin", {0, 0, 0, 0}, {0.0035, 0.000875, 0, 0, 0}, 0, 1, 2},
    {"Tropic Marin: Elimi-Phos rapid", "Tropic Marin: Elimi-Phos rapid", "Tropic Marin", {0, 0, 0, 0}, {0.01, 0.005, 0.001, 0, 0}, 0, 0, 3},
    {"Aktiv-BAK food for filter bacteria (Week 1-3)", "Aktiv-BAK Futter f\u00fcr Filterbaketerien (Woche 1-3)", "Aqua Light", {952.4, 47.6, 0, 0}, {0.0048, 0, 0, 0, 0}, 0, 1, 1},
    {"Aktiv-BAK food for filter bacteria (continuous dosing)", "Aktiv-BAK Futter f\u00fcr Filterbaketerien (Dauerdosierung)", "Aqua Light", {923.1, 76.8, 0, 0}, {0.024, 0, 0, 0, 0}, 0, 1, 1},
};

// Compares with exact equality, without a tolerance for the doubles, so a changed digit in either
// copy shows up.
TEST_F(NoPoXRecipesTest, RowsWithTheirNumbersNamesAndMakers) {
    // An ASSERT, not an EXPECT: with a different row count the loop below would pair wrong rows or
    // read past the table.
    ASSERT_EQ(kTsv_nopox_recipes.rows, kNoPoXRecipeCount);
    for (int r = 1; r <= kNoPoXRecipeCount; ++r) {
        const RowCase& c = kRows[r - 1];
        const TNoPoX_Recipe& x = NoPoXRecipes[r];
        SCOPED_TRACE(r);
        EXPECT_EQ(x.name.text(2), QString::fromUtf8(c.en));
        EXPECT_EQ(x.name.text(1), QString::fromUtf8(c.de));
        EXPECT_EQ(x.manufacturer, c.manufacturer);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(x.RecipeAmount[i], c.amount[i]) << "component " << i + 1;
        for (int n = 0; n < 5; ++n) EXPECT_EQ(x.DosagePer1L[n], c.dose[n]) << "level " << n + 1;
        EXPECT_EQ(x.DosageUnit, c.unit);
        EXPECT_EQ(x.WarnType, c.warn);
        EXPECT_EQ(x.LevelCount(), c.levels);
        // Level indexes run from 0 to LevelCount() - 1, so a dose behind a zero gap would be out
        // of reach. Row 1 offers 3 levels, hence slots 3 and 4 must be 0.
        for (int n = x.LevelCount(); n < 5; ++n) EXPECT_EQ(x.DosagePer1L[n], 0) << "offered levels come first";
        for (bool liquid : x.RecipeIsLiquid) EXPECT_FALSE(liquid);
        for (int comp = 1; comp <= 4; ++comp) {
            EXPECT_EQ(x.HasComponent(comp), x.RecipeAmount[comp - 1] > 0) << "component " << comp;
            // A component has a text exactly when its amount is above 0, in all seven languages. A
            // missing translation fails here just as a leftover text without an amount does.
            for (int k = 1; k <= 7; ++k)
                EXPECT_EQ(x.Component(comp, k).isEmpty(), !x.HasComponent(comp)) << comp << "/" << k;
        }
    }
}

// Recipes are looked up by their displayed name, so two equal names in one language would make one
// of the rows unreachable from the list.
TEST_F(NoPoXRecipesTest, NamesAreDistinctInEveryLanguage) {
    for (int k = 1; k <= 7; ++k) {
        std::set<QString> names;
        for (int r = 1; r <= kNoPoXRecipeCount; ++r) {
            EXPECT_FALSE(NoPoXRecipes[r].name.text(k).isEmpty()) << r << "/" << k;
            names.insert(NoPoXRecipes[r].name.text(k));
        }
        // The set drops duplicates, so a size below the row count means that two rows share a
        // name.
        EXPECT_EQ(names.size(), size_t(kNoPoXRecipeCount)) << "language " << k;
    }
    // Expected names of row 1 for languages 3 to 7, hence the index k - 3. Languages 1 and 2 are
    // covered by the expected rows above.
    const char* row1[] = {"DIY NO3:PO4-X #1 (akvarier f\u00f6r fisk och mjuka koraller)",
                          "DIY NO3:PO4-X #1 (Aquariums de poissons et de coraux mous)",
                          "DIY NO3:PO4-X #1 (Aquariumvissen van vissen en zacht koraal)",
                          "DIY NO3:PO4-X #1 (Acuarios de peces y corales blandos)",
                          "DIY NO3:PO4-X #1 (Acquari di pesci e coralli molli)"};
    for (int k = 3; k <= 7; ++k) {
        EXPECT_EQ(NoPoXRecipes[1].name.text(k), QString::fromUtf8(row1[k - 3]));
        // A fresh copy for each language, because QString::replace changes the string in place.
        QString row3 = QString::fromUtf8(row1[k - 3]);
        EXPECT_EQ(NoPoXRecipes[3].name.text(k), row3.replace("#1", "#3"));
    }
    // These rows carry a plain product name that is the same in all languages. Row 13 is left out
    // since its German name differs.
    for (int r : {11, 12, 14, 15})
        for (int k = 1; k <= 7; ++k) EXPECT_EQ(NoPoXRecipes[r].name.text(k), NoPoXRecipes[r].name.text(2)) << r;
}

TEST_F(NoPoXRecipesTest, TextsOfTheTellingRows) {
    const TNoPoX_Recipe& r1 = NoPoXRecipes[1];
    EXPECT_EQ(r1.RecipeInfo.text(2), "Reduces NO3/PO4 in a balanced ratio.\r\nMeasure NO3 1x/week and adjust the "
                                     "dosage accordingly\r\nTarget: NO3 stable at ~2,5[mg/l]");
    EXPECT_EQ(r1.RecipeDoseBy.text(2), "How high are your nutrient values?");
    EXPECT_EQ(r1.RecipeDoseByUnit.text(2), "*) values in [mg/l]");
    EXPECT_EQ(r1.Component(1, 2), "RODI water");
    EXPECT_EQ(r1.Component(2, 2), "Vodka (40 Vol.%)");
    EXPECT_EQ(r1.Component(3, 2), "Vinegar (5% acetic acid)");
    EXPECT_EQ(r1.Component(1, 1), "Osmosewasser");
    EXPECT_EQ(r1.Component(3, 1), QString::fromUtf8("Essig (5% Essigs\u00e4ure)"));
    // The flat array holds seven languages per component: index 2 * 7 + 1 = 15 is component 3 in
    // language 2, the same text that Component(3, 2) returns.
    EXPECT_EQ(r1.RecipeDetails[2 * 7 + 1], "Vinegar (5% acetic acid)") << "component-major layout";
    EXPECT_EQ(NoPoXRecipes[9].RecipeDoseBy.text(2), "How many days after starting the dosage are you?");
    EXPECT_EQ(NoPoXRecipes[9].RecipeDoseByUnit.text(2), "");
    EXPECT_EQ(NoPoXRecipes[15].RecipeDoseBy.text(2), "How quickly should PO4 be reduced?");
    EXPECT_EQ(NoPoXRecipes[15].RecipeDoseByUnit.text(2), "Under no circumstances should it be reduced to 0,0 mg/l!"
                                                         "\r\nBut only to a total concentration between 0.02 - 0.04 mg/l");
    EXPECT_EQ(NoPoXRecipes[16].RecipeDoseBy.text(2), "From week 1 to week 3");
    EXPECT_EQ(NoPoXRecipes[16].RecipeDoseByUnit.text(2), "Standard dosage");
    EXPECT_EQ(NoPoXRecipes[16].Component(1, 2), "Osmosis water");
    EXPECT_EQ(NoPoXRecipes[16].Component(2, 2), "Active-BAK");
    EXPECT_EQ(NoPoXRecipes[16].Component(2, 1), "Active-BAK");
}

// Labels are compared character by character, including double and trailing blanks, so trimming or
// tidying the table text fails here. Their decimal commas are part of the stored text and do not
// follow the '.' set by the fixture.
TEST_F(NoPoXRecipesTest, LevelLabelsKeepTheirBlanks) {
    EXPECT_EQ(NoPoXRecipes[1].ConcentrationRecc[1], "2,5 < NO3 <= 10");
    EXPECT_EQ(NoPoXRecipes[4].ConcentrationRecc[2], "0,25 < NO3 <= 1  |  PO4 >=0,04");
    EXPECT_EQ(NoPoXRecipes[6].ConcentrationRecc[4], "NO3 <= 0,25   | PO4 <= 0,02 ");
    EXPECT_EQ(NoPoXRecipes[7].ConcentrationRecc[3], "0,25 < NO3 <= 1  |  0,02 < PO4 <= 0,04 ");
    EXPECT_EQ(NoPoXRecipes[8].ConcentrationRecc[4], "NO3 <= 0,25   /  PO4 <= 0,02 ");
    EXPECT_EQ(NoPoXRecipes[10].ConcentrationRecc[3], "Tag/day/dag/jour/dag: 15..xx");
    EXPECT_EQ(NoPoXRecipes[14].ConcentrationRecc[1], "+PO4-Adsorber (GFO)");
    EXPECT_EQ(NoPoXRecipes[13].ConcentrationRecc[0], "Start");
    EXPECT_EQ(NoPoXRecipes[15].ConcentrationRecc[2], "0,01 [mg/l]");
    // Only the levels with a dose are listed: row 1 has three, so its view has three labels.
    EXPECT_EQ(DescribeNoPoXRecipe(1).levels, QStringList({"NO3 > 10", "2,5 < NO3 <= 10", "1,0 < NO3 <= 2,5"}));
}

TEST_F(NoPoXRecipesTest, ListEntriesFindTheirRowsInEveryLanguage) {
    for (int k = 1; k <= 7; ++k) {
        // Lives for one pass of the loop. The list has to be built after it, since both the
        // entries and the lookup use the current language.
        ProcessStateGuard language(k);
        const QStringList entries = NoPoXRecipeNames();
        ASSERT_EQ(entries.size(), kNoPoXRecipeCount);
        for (int r = 1; r <= kNoPoXRecipeCount; ++r) {
            EXPECT_EQ(ItemIndex2NoPoX_Nr(entries[r - 1]), r) << r << "/" << k;
            EXPECT_EQ(NoPoX_Nr2ItemIndex(entries, r), r - 1) << r << "/" << k;
        }
    }
    EXPECT_EQ(ItemIndex2NoPoX_Nr("Vodka method"), -1) << "case counts";
    EXPECT_EQ(ItemIndex2NoPoX_Nr("Wodka Methode"), -1) << "only the current language";
    // A row that is not found gives index 0, which is also the valid index of row 1, so a caller
    // can't tell the two apart. The opposite direction reports a failed lookup with -1.
    EXPECT_EQ(NoPoX_Nr2ItemIndex(NoPoXRecipeNames(), 0), 0);
    EXPECT_EQ(NoPoX_Nr2ItemIndex({"something else"}, 5), 0);
}

TEST_F(NoPoXRecipesTest, WhatThePageShowsOfARecipe) {
    // The rows with at least one component amount above 0. The others are ready-made products with
    // nothing to mix.
    const std::set<int> stock = {1, 2, 3, 4, 5, 6, 9, 10, 16, 17};
    for (int r = 1; r <= kNoPoXRecipeCount; ++r) {
        const TNoPoXRecipeView v = DescribeNoPoXRecipe(r);
        SCOPED_TRACE(r);
        EXPECT_EQ(v.row, r);
        EXPECT_EQ(v.name, NoPoXRecipes[r].name.text(2));
        EXPECT_EQ(v.levels.size(), kRows[r - 1].levels);
        EXPECT_EQ(v.showStockPanels, stock.count(r) == 1);
        EXPECT_EQ(v.showStandardProductsNote, r == 9 || r == 10);
        // Must stop the test when empty, as the next line dereferences the optional. Row 15 is the
        // one row with warning type 0.
        ASSERT_TRUE(v.showWarning.has_value());
        EXPECT_EQ(*v.showWarning, r != 15);
    }
    EXPECT_EQ(DescribeNoPoXRecipe(-1).row, 1) << "a text that matches no row shows row 1";
    EXPECT_EQ(DescribeNoPoXRecipe(18).row, 1);
    // A selected level survives a change of recipe only if the new one has that index: 3 fits into
    // 5 levels, but with 3 levels the last index is 2 and the selection falls back to 0, as it
    // does for -1.
    EXPECT_EQ(NoPoXLevelSelection(3, 5), 3);
    EXPECT_EQ(NoPoXLevelSelection(3, 3), 0);
    EXPECT_EQ(NoPoXLevelSelection(-1, 3), 0);
}

TEST_F(NoPoXRecipesTest, StockSolution) {
    TNoPoXStockLines s = NoPoXStockSolution(9, 2, 1);
    EXPECT_EQ(s.amounts, "2000.0 [ml]");
    EXPECT_EQ(s.names, "Vodka (40 Vol.%)");
    s = NoPoXStockSolution(1, 0.5, 1);
    EXPECT_EQ(s.amounts, "62.5 [ml]\r\n187.5 [ml]\r\n250.0 [ml]");
    EXPECT_EQ(s.names, "RODI water\r\nVodka (40 Vol.%)\r\nVinegar (5% acetic acid)");
    s = NoPoXStockSolution(9, 1, 2);
    EXPECT_EQ(s.amounts, "33.8 [fl oz]");
    s = NoPoXStockSolution(7, 1, 1);
    EXPECT_EQ(s.amounts, "");
    EXPECT_EQ(s.names, "");
    // Overrides the fixture's English for the rest of this test, so it has to come after the
    // English checks.
    ProcessStateGuard german(1);
    EXPECT_EQ(NoPoXStockSolution(16, 1, 1).names, "Osmosewasser\r\nActive-BAK");
}

// No amount to pour below 0 or without a number, whatever reaches the model: row 9 mixes
// 1000 ml of vodka per litre of stock and doses 0.0075 ml per litre of tank at its second level.
TEST_F(NoPoXRecipesTest, NoAmountToPourIsNegativeOrNoNumber) {
    const double inf = std::numeric_limits<double>::infinity();
    for (const double litres : {-1.0, -0.001, std::nan(""), inf}) {
        EXPECT_EQ(NoPoXStockSolution(9, litres, 1).amounts, "--- [ml]") << litres;
        EXPECT_EQ(NoPoXStockSolution(9, litres, 2).amounts, "--- [fl oz]") << litres;
        EXPECT_EQ(NoPoXDailyDose(9, 1, litres, 1).text, "--- [ml]") << litres;
    }
    // Zero litres is a valid input and gives a real zero, not the dashes.
    EXPECT_EQ(NoPoXStockSolution(9, 0, 1).amounts, "0.0 [ml]");
    EXPECT_EQ(NoPoXDailyDose(9, 1, 0, 1).text, "0.000 [ml]");
}

// The dose in ml is the level's dose times the litres, 0.03 * 400 = 12 for the first case. The
// number of decimals is chosen from that dose after rounding it to a whole number, with halves
// going to the even neighbour, so the cases at 10.5 and 1.5 sit right on the borders.
TEST_F(NoPoXRecipesTest, DailyDoseDecimalsFollowTheRoundedDose) {
    struct Case {
        int row, level;
        double litres;
        int volumeUnit;
        const char* text;
    };
    // Built while English is active, because the unit text comes from the language-dependent
    // interface texts.
    const QString drops = QLatin1Char(' ') + UiText(1403);
    const Case cases[] = {
        {1, 0, 400, 1, "12.0 [ml]"},  // above 10: one decimal
        {1, 0, 100, 1, "3.00 [ml]"},  // 2 to 10: two
        {1, 0, 40, 1, "1.200 [ml]"},  // below 2: three
        {1, 0, 350, 1, "10.50 [ml]"}, // 10.5 rounds to the even 10: still two
        {1, 0, 50, 1, "1.50 [ml]"},   // 1.5 rounds to 2: two decimals, not three
        {9, 1, 100, 1, "0.750 [ml]"},
        {1, 0, 400, 2, "0.4 [fl oz]"},
    };
    for (const Case& c : cases) {
        const TNoPoXDose d = NoPoXDailyDose(c.row, c.level, c.litres, c.volumeUnit);
        EXPECT_TRUE(d.computed);
        EXPECT_EQ(d.text, c.text) << c.row << " at " << c.litres << " l";
    }
    // Row 12 has dosage unit 1 and counts in whole drops: 0.01 * 100 = 1, and 0.01 * 150 = 1.5
    // becomes 2.
    EXPECT_EQ(NoPoXDailyDose(12, 0, 100, 1).text, "1" + drops);
    EXPECT_EQ(NoPoXDailyDose(12, 0, 150, 1).text, "2" + drops);
    EXPECT_EQ(NoPoXDailyDose(12, 0, 150, 2).text, "2" + drops) << "drops are not converted";
    EXPECT_FALSE(NoPoXDailyDose(1, -1, 100, 1).computed) << "no level selected";
    // Declared last so that the checks above still see the point. The same 3 ml dose now has to
    // come out with a comma.
    DecimalSeparatorGuard comma(',');
    EXPECT_EQ(NoPoXDailyDose(1, 0, 100, 1).text, "3,00 [ml]");
}

} // namespace
