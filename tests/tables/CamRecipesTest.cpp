// The recipe table after the fill: the stated values, counts and invariants and the reset of the
// user's own recipe.
#include "tables/CamRecipes.h"

#include "i18n/TextTable.h"
#include "tables/CamData.h"

#include <gtest/gtest.h>

#include <QSet>
#include <functional>
#include <map>
#include <set>
#include <vector>
#include "support/ProcessState.h"
#include "support/TsvSource.h"

namespace {

// Works on the process-wide table CamRecipes, which is filled again before each test body, because
// gtest runs SetUp for a new fixture object every time. The tests only read the table; where one
// needs to edit a recipe, it copies a row first.
class CamRecipesTest : public ProcessStateTest {
protected:
    void SetUp() override {
        // The language is chosen before the fill, so that FillCamRecipes runs with language 1 as
        // the current one.
        SetCurrentLanguage(1);
        FillCamRecipes();
    }
    // Hands out a reference into the table without a range check, so r has to lie in
    // 0..kCamRecipeCount-1. A later fill shows through the same reference; take a copy where the
    // old values must last.
    static const TCAM_Recipe& row(int r) { return CamRecipes[r]; }

    // Rows for which the predicate holds.
    static std::set<int> rowsWhere(const std::function<bool(const TCAM_Recipe&)>& pred) {
        // Comparing a set of row numbers instead of a count makes a failed expectation print which
        // rows are missing or surplus.
        std::set<int> out;
        for (int r = 0; r < kCamRecipeCount; ++r)
            if (pred(CamRecipes[r])) out.insert(r);
        return out;
    }
    // Expands pairs with both ends included: {{0, 2}, {24, 24}} gives 0, 1, 2 and 24. A single row
    // is therefore written as a pair of equal numbers, and a pair whose second number is the
    // smaller adds nothing.
    static std::set<int> rowList(std::initializer_list<std::pair<int, int>> ranges) {
        std::set<int> out;
        for (auto [a, b] : ranges)
            for (int r = a; r <= b; ++r) out.insert(r);
        return out;
    }
    // How many rows hold each value of a real column.
    static std::map<double, int> histogram(double TCAM_Recipe::*field) {
        // The keys are compared as exact doubles, with no tolerance, so a value is found only if
        // the literal in the test converts to the same double as the cell. The map is sorted,
        // which lets callers read the smallest value from begin() and the largest from rbegin().
        // The counts add up to the number of rows.
        std::map<double, int> out;
        for (const TCAM_Recipe& x : CamRecipes) ++out[x.*field];
        return out;
    }

    int savedLanguage_ = 1;
};

// Covers the six files that carry one line per recipe. cam_texts is checked by its own test,
// because it lists only some rows and may list one row several times.
TEST_F(CamRecipesTest, EveryDataFileHoldsRows0To140InOrder) {
    for (const TsvTable* t : {&kTsv_cam_names, &kTsv_cam_flags, &kTsv_cam_chemistry, &kTsv_cam_containers,
                              &kTsv_cam_mixing, &kTsv_cam_traces}) {
        SCOPED_TRACE(t->file);
        // The length is asserted before the cells are read. Together with the check of each row
        // number below, it rules out a gap, a repeated row and two swapped rows.
        ASSERT_EQ(t->rows, kCamRecipeCount);
        ASSERT_STREQ(t->header[0], "row");
        for (int i = 0; i < t->rows; ++i) ASSERT_EQ(t->at(i, 0).number, i);
    }
}

// The key of a line in cam_texts is the pair of row and field: a row may have several fields and a
// field may occur in many rows, but the same pair may not come twice.
TEST_F(CamRecipesTest, EverySevenLanguageTextLineNamesAKnownFieldOnce) {
    // Thirteen fields may have texts in seven languages here. The recipe's own name is not among
    // them, since it comes from cam_names. A new field of this kind needs an entry here and in
    // FieldsOf.
    const std::set<std::string> known = {
        "MixedProdName_Ca", "MixedProdName_Alk", "MixedProdName_Mg", "MixedProdName_Salt", "MixedProdName_SepTrace",
        "MixingIFU_Ca", "MixingIFU_Alk", "MixingIFU_Mg", "MixingIFU_Salt", "MixingIFU_SepTrace",
        "ExactContSize_Ca_Txt", "ExactContSize_Alk_Txt", "ExactContSize_Mg_Txt"};
    const TsvTable& t = kTsv_cam_texts;
    const int field = t.column("field");
    // Stops the test if the column is missing, before the loop would use a negative number as a
    // column index.
    ASSERT_GE(field, 0);
    std::set<std::pair<int, std::string>> seen;
    for (int i = 0; i < t.rows; ++i) {
        const int r = static_cast<int>(t.at(i, 0).number);
        const std::string f = t.at(i, field).text;
        // Row 0 is refused as well: the user's own recipe has no line in this file.
        EXPECT_TRUE(r >= 1 && r < kCamRecipeCount) << "line " << i;
        EXPECT_TRUE(known.count(f)) << f;
        // insert() reports false in second when the pair is already in the set, which is how a
        // repeated line shows.
        EXPECT_TRUE(seen.insert({r, f}).second) << "row " << r << " " << f << " twice";
    }
}

TEST_F(CamRecipesTest, NamesAreDistinctInEveryLanguageAndKeepTheirBlanks) {
    // Languages count from 1, so index 0 of a seven-language text is not looked at here or in the
    // other tests.
    for (int k = 1; k <= kLanguageCount; ++k) {
        QSet<QString> names;
        for (int r = 0; r < kCamRecipeCount; ++r) {
            EXPECT_FALSE(row(r).name[k].isEmpty()) << "row " << r << " language " << k;
            // A set swallows duplicates, so each repeated name leaves the size one short of
            // kCamRecipeCount in the check after the loop.
            names.insert(row(r).name[k]);
        }
        EXPECT_EQ(names.size(), kCamRecipeCount) << "language " << k;
    }
    // The two leading blanks belong to the names of row 0. Trimming the cells while reading them
    // would break these comparisons.
    const char* row0[] = {"  Rezeptur selbst definieren", "  I will define my recipe", "  Fritt urwal", "  Je fais mon choix",
                          "  bepaal het gewenste recept", "  Definiré mi receta", "  Definirò la mia ricetta"};
    const char* row78[] = {"Aqua Light + NaCl freies Salz", "Aqua Light + NaCl free salt", "Aqua Light + NaCl-fritt salt",
                           "Aqua Light + Sel sans NaCl", "Aqua Light + NaCl vrij zout", "Aqua Light + Sal libre de NaCl",
                           "Aqua Light + Sale senza NaCl"};
    for (int k = 1; k <= 7; ++k) {
        // The arrays start at 0 and the languages at 1, hence k - 1. The literals go through
        // fromUtf8 because some contain accented letters.
        EXPECT_EQ(row(0).name[k], QString::fromUtf8(row0[k - 1]));
        EXPECT_EQ(row(78).name[k], QString::fromUtf8(row78[k - 1]));
    }
    EXPECT_TRUE(row(1).name[2].startsWith(" Companion for reef-chemistry ("));
    // With the line before, this pins exactly one leading blank: the first expectation needs one
    // and this one forbids a second.
    EXPECT_FALSE(row(1).name[2].startsWith("  "));
    // Rows 3 and 116 differ only in the suffix in brackets, and the distinctness checked above
    // rests on it.
    EXPECT_EQ(row(3).name[2], "Fauna Marin - Balling Light (<04/2018)");
    EXPECT_EQ(row(10).name[2], "Aquaforest Agents (+Mg) + \"Strong components\"");
    // The double blank after the hyphen and the quotation marks are part of the name and must come
    // through the reading of the file unchanged.
    EXPECT_EQ(row(19).name[2], "Red Sea -  Reef Foundation \"Powder\"");
    EXPECT_EQ(row(116).name[2], "Fauna Marin - Balling Light");
    EXPECT_EQ(row(140).name[2], "OSCI-Motion - Makro Elements (KH Night)");
}

// A row counts as translated as soon as one language differs from the text of language 2. The
// comparison works in both directions: a listed row with seven equal names fails, and so does an
// unlisted row with a differing one.
TEST_F(CamRecipesTest, OnlyTheListedRowsHaveTranslatedNames) {
    const std::set<int> translated = {0, 1, 2, 5, 6, 31, 32, 34, 36, 44, 46, 48, 50, 52, 54, 56, 65, 66, 67, 68, 71,
                                      73, 78, 80, 86, 92, 93, 97, 102, 105, 106, 107, 108, 118, 119, 120, 121, 122,
                                      123, 135, 136, 139, 140};
    // Guards the list itself: a number typed twice would vanish silently in the set, and only the
    // size would tell.
    ASSERT_EQ(translated.size(), 43u);
    for (int r = 0; r < kCamRecipeCount; ++r) {
        bool same = true;
        for (int k = 1; k <= 7; ++k) same = same && row(r).name[k] == row(r).name[2];
        EXPECT_EQ(same, !translated.count(r)) << "row " << r;
    }
}

// Each case pairs a predicate with the complete set of rows that fulfil it. Changing a flag in the
// data therefore fails here, whether a row joins the set or leaves it.
TEST_F(CamRecipesTest, FlagsHoldInExactlyTheListedRows) {
    struct Case {
        const char* what;
        std::function<bool(const TCAM_Recipe&)> pred;
        std::set<int> rows;
    };
    // Several lists can be checked against counts in other tests. The rows without dry dosage are
    // 69, which with the 72 counted in KindsOfRecipeHold makes 141. The 41 balanced rows, the 4
    // with one product and the 96 in mode 0 do the same.
    const Case cases[] = {
        {"outdated", [](const TCAM_Recipe& x) { return x.OutdatedRecipe; },
         {3, 9, 10, 20, 21, 22, 28, 31, 32, 73, 82, 86, 87, 88, 95, 96, 105, 106, 107, 108}},
        {"editable", [](const TCAM_Recipe& x) { return x.AllowEdit; }, {0}},
        {"definitions", [](const TCAM_Recipe& x) { return x.ShowDefinitions; },
         rowList({{0, 2}, {4, 6}, {24, 24}, {33, 36}, {40, 41}, {66, 66}, {78, 81}, {83, 85}, {97, 97}, {103, 104},
                  {111, 111}, {113, 114}, {126, 126}})},
        {"concentration mode", [](const TCAM_Recipe& x) { return x.AllowConcentrationMode; },
         rowList({{0, 2}, {4, 6}, {8, 9}, {31, 36}, {40, 41}, {64, 68}, {71, 71}, {73, 73}, {82, 83}})},
        {"no dry dosage", [](const TCAM_Recipe& x) { return !x.AllowDryDosage; },
         rowList({{7, 7}, {12, 12}, {14, 14}, {16, 16}, {18, 18}, {20, 20}, {22, 22}, {25, 27}, {29, 30}, {37, 39},
                  {42, 53}, {58, 58}, {60, 63}, {69, 70}, {72, 72}, {75, 75}, {77, 77}, {89, 96}, {99, 102},
                  {112, 112}, {115, 115}, {117, 119}, {123, 125}, {127, 132}, {134, 135}, {137, 140}})},
        {"balanced", [](const TCAM_Recipe& x) { return x.Def_Ca_Alk_Mode == 1; },
         rowList({{2, 2}, {8, 8}, {25, 25}, {37, 39}, {42, 47}, {50, 53}, {58, 58}, {61, 63}, {83, 85}, {89, 94},
                  {100, 100}, {103, 104}, {113, 113}, {117, 119}, {127, 129}, {133, 134}})},
        {"one product for Ca and Alk", [](const TCAM_Recipe& x) { return x.Def_Ca_Alk_Mode == 2; }, {130, 131, 137, 138}},
        {"alkalinity model 1", [](const TCAM_Recipe& x) { return x.DefAlkCalcModell == 1; }, {7}},
        {"own daily maxima", [](const TCAM_Recipe& x) { return x.MaxDosageDayCa || x.MaxDosageDayAlk || x.MaxDosageDayMg; }, {7}},
        {"NaCl flag without salt", [](const TCAM_Recipe& x) { return x.NaCl_free_salt && x.Salt <= 0; }, {64, 65, 71, 73, 82}},
        {"salt without NaCl flag", [](const TCAM_Recipe& x) { return !x.NaCl_free_salt && x.Salt > 0; }, {97, 98, 99}},
        {"CaCl2 below 10 % water", [](const TCAM_Recipe& x) { return x.Def_CaCl2_Watercontent < 10; },
         rowList({{8, 10}, {19, 22}, {25, 28}, {34, 34}, {36, 36}, {54, 57}, {59, 59}, {78, 81}, {89, 90}, {95, 96},
                  {109, 110}, {113, 113}, {126, 126}, {135, 136}})},
        {"a purity above 100", [](const TCAM_Recipe& x) {
             // One purity above 100 is enough, and exactly 100 does not count. Row 54 is listed
             // for its magnesium of 106.3 although its liquid calcium (72.3) and alkalinity (91.1)
             // lie below.
             return x.Ca_Purity_LiqSol > 100 || x.Alk_Purity_LiqSol > 100 || x.Mg_Purity_LiqSol > 100 ||
                    x.Ca_Purity_DrySalt > 100 || x.Alk_Purity_DrySalt > 100 || x.Mg_Purity_DrySalt > 100;
         },
         rowList({{8, 8}, {25, 25}, {54, 57}, {59, 59}, {91, 93}, {98, 99}, {113, 114}, {116, 122}, {133, 136}})},
        {"premixed traces", [](const TCAM_Recipe& x) { return x.IntegratedTracesOverride > 0; },
         rowList({{7, 7}, {25, 25}, {37, 39}, {42, 43}, {50, 59}, {61, 63}, {71, 72}, {89, 94}, {101, 102}, {115, 115},
                  {117, 119}, {123, 124}, {127, 129}, {132, 132}, {139, 140}})},
        {"advice shown as kind 2", [](const TCAM_Recipe& x) { return x.WaterchangeRecType == 3; },
         {123, 124, 125, 130, 131, 137, 138, 139, 140}},
        {"separate trace coupled to A", [](const TCAM_Recipe& x) { return x.SepTraceMode == 3; }, {8}},
        {"sales units", [](const TCAM_Recipe& x) { return x.ExactContSizeOnly_Alk > 0; }, {7, 37, 38, 39}},
        {"dry trace slot", [](const TCAM_Recipe& x) {
             // The slots run from 1 to 4, and a nonzero type in any of them selects the row. Row 9
             // is here because of slot 1 alone.
             return x.TraceRecType[1] || x.TraceRecType[2] || x.TraceRecType[3] || x.TraceRecType[4];
         },
         {9, 28, 113}},
        {"trace slot 4", [](const TCAM_Recipe& x) { return x.AddTrace[4]; }, {28, 113}},
        {"trace slot 3 into F", [](const TCAM_Recipe& x) { return x.AddTrace[3] && x.AddToContainerNr[3] == 3; }, {10, 28}},
        {"note after the separate dose", [](const TCAM_Recipe& x) { return !x.RezSepTraceAdditionalTxt.isEmpty(); },
         {21, 22, 26, 46, 48, 96, 135, 136}},
        {"dash products", [](const TCAM_Recipe& x) { return x.Prod_Txt_Ca == "-" && x.Prod_Txt_Alk == "-" && x.Prod_Txt_Mg == "-"; },
         {130, 131, 137, 138}},
    };
    // EXPECT instead of ASSERT lets the remaining cases run after a mismatch, and c.what names the
    // one that failed.
    for (const Case& c : cases) EXPECT_EQ(rowsWhere(c.pred), c.rows) << c.what;
}

TEST_F(CamRecipesTest, ValueCountsMatchTheTable) {
    // A case states how often certain values occur in a column and, where known, how many
    // different values there are besides. With distinctOthers at 0 the stated values are the whole
    // column, so their counts add up to 141, as in 109 + 18 + 5 + 4 + 3 + 2 for the CaCl2 water.
    struct Case {
        const char* what;
        double TCAM_Recipe::*field;
        std::map<double, int> counts;  // the values whose counts are stated
        int distinctOthers;            // further distinct values, -1 when not stated
    };
    const Case cases[] = {
        {"CaCl2 water", &TCAM_Recipe::Def_CaCl2_Watercontent, {{100, 109}, {0, 18}, {6, 5}, {4.5, 4}, {9, 3}, {8, 2}}, 0},
        {"MgCl2 water", &TCAM_Recipe::Def_MgCl2_Watercontent, {{100, 129}, {0, 10}, {2, 2}}, 0},
        {"MgSO4 water", &TCAM_Recipe::Def_MgSO4_Watercontent, {{100, 131}, {0, 10}}, 0},
        {"Ca liquid purity", &TCAM_Recipe::Ca_Purity_LiqSol, {{100, 87}}, 25},
        {"Alk liquid purity", &TCAM_Recipe::Alk_Purity_LiqSol, {{100, 88}}, 23},
        {"Mg liquid purity", &TCAM_Recipe::Mg_Purity_LiqSol, {{100, 119}}, 12},
        {"Ca dry purity", &TCAM_Recipe::Ca_Purity_DrySalt, {{100, 122}}, 7},
        {"Alk dry purity", &TCAM_Recipe::Alk_Purity_DrySalt, {{100, 117}}, 10},
        {"Mg dry purity", &TCAM_Recipe::Mg_Purity_DrySalt, {{100, 129}}, 5},
        {"balance ratio", &TCAM_Recipe::Ca_Alk_BalanceRatio,
         {{0.14017666, 127}, {0.14, 4}, {0.144557181, 3}, {0.141, 3}, {0.1396, 2}, {0.15, 1}, {0.175, 1}}, 0},
        {"NaHCO3 share", &TCAM_Recipe::Def_NaHCO3_Ratio,
         {{100, 75}, {0, 16}, {80, 13}, {95, 8}, {88, 7}, {60.117, 4}, {81.81, 4}, {0.88294, 2}}, 8},
        {"MgCl2 share", &TCAM_Recipe::Def_MGCl2_Ratio, {{100, 85}, {0, 16}, {65, 8}, {90, 5}}, 13},
        {"salt", &TCAM_Recipe::Salt, {{0, 120}, {25, 13}, {20, 4}, {24.4, 2}, {24, 1}, {30, 1}}, 0},
        {"separate trace concentration", &TCAM_Recipe::SepTraceRecConcentration, {{1000, 34}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto h = histogram(c.field);
        // A value that does not occur is taken as 0, because at() would throw and end the test
        // before the other values were compared.
        for (auto [value, n] : c.counts) EXPECT_EQ(h.count(value) ? h.at(value) : 0, n) << "value " << value;
        // The map has one entry per different value, so taking away the stated ones leaves the
        // others. The NaHCO3 share states 8 values and 8 others, hence 16 different values in the
        // column. A case with -1 skips this.
        if (c.distinctOthers >= 0) { EXPECT_EQ(static_cast<int>(h.size() - c.counts.size()), c.distinctOthers); }
    }
    // Ranges of the purities that are not 100.
    struct Range { double TCAM_Recipe::*field; double lo, hi; };
    // lo and hi are the exact smallest and largest values that occur besides 100, not loose
    // limits. A new purity within the range passes here but changes the counts above.
    const Range ranges[] = {{&TCAM_Recipe::Ca_Purity_LiqSol, 56.5, 133.33}, {&TCAM_Recipe::Alk_Purity_LiqSol, 88.7, 290.7},
                            {&TCAM_Recipe::Mg_Purity_LiqSol, 68.08, 151.3}, {&TCAM_Recipe::Ca_Purity_DrySalt, 56.5, 110},
                            {&TCAM_Recipe::Alk_Purity_DrySalt, 88.7, 149.3}, {&TCAM_Recipe::Mg_Purity_DrySalt, 98.5, 119.4}};
    for (const Range& g : ranges) {
        const auto h = histogram(g.field);
        std::vector<double> others;
        // The map is walked in ascending order, so the vector ends up sorted and its two ends are
        // the minimum and maximum.
        for (auto [v, n] : h) if (v != 100) others.push_back(v);
        // Has to be an ASSERT: front() and back() of an empty vector are undefined.
        ASSERT_FALSE(others.empty());
        EXPECT_EQ(others.front(), g.lo);
        EXPECT_EQ(others.back(), g.hi);
    }
}

// Checks relations between columns and the counts that follow from them. Many of these numbers
// complement each other, so a changed recipe usually touches several lines here as well as the row
// lists in FlagsHoldInExactlyTheListedRows.
TEST_F(CamRecipesTest, KindsOfRecipeHold) {
    int equalPurities = 0;
    // Starts at 1: the user's own recipe is left out. The rows with one product for calcium and
    // alkalinity are included, so they too must state an alkalinity; row 130 has 169.22.
    for (int r = 1; r < kCamRecipeCount; ++r) {
        EXPECT_GT(row(r).Ca, 0) << r;
        EXPECT_GT(row(r).Alk, 0) << r;
    }
    for (const TCAM_Recipe& x : CamRecipes) {
        // Reads as an implication: a recipe that allows the concentration mode must also allow dry
        // dosage. The reverse does not hold, as 72 rows allow dry dosage and 25 the concentration
        // mode.
        EXPECT_TRUE(!x.AllowConcentrationMode || x.AllowDryDosage);
        // Adds 1 for a row whose three liquid purities equal its dry ones. Row 50 counts, with
        // 75.1, 88.7 and 100 in both; row 54 does not, since its calcium is 72.3 liquid and 100
        // dry.
        equalPurities += x.Ca_Purity_LiqSol == x.Ca_Purity_DrySalt && x.Alk_Purity_LiqSol == x.Alk_Purity_DrySalt &&
                         x.Mg_Purity_LiqSol == x.Mg_Purity_DrySalt;
    }
    EXPECT_EQ(equalPurities, 102);
    // The other 52 rows have no magnesium at all, which the histogram of MG confirms further down.
    EXPECT_EQ(rowsWhere([](const TCAM_Recipe& x) { return x.MG > 0; }).size(), 89u);
    EXPECT_EQ(rowsWhere([](const TCAM_Recipe& x) { return x.MG > 0 && x.Def_MGCl2_Ratio == 100; }).size(), 52u);
    // A MgCl2 share of 0 thus stands only in rows without magnesium, such as rows 7 and 38.
    EXPECT_TRUE(rowsWhere([](const TCAM_Recipe& x) { return x.MG > 0 && x.Def_MGCl2_Ratio == 0; }).empty());
    // These 18 rows and the 5 listed as "NaCl flag without salt" make up the 23 rows that carry
    // the flag.
    EXPECT_EQ(rowsWhere([](const TCAM_Recipe& x) { return x.NaCl_free_salt && x.Salt > 0; }).size(), 18u);
    EXPECT_EQ(rowsWhere([](const TCAM_Recipe& x) { return x.NaCl_free_salt; }).size(), 23u);
    EXPECT_EQ(rowsWhere([](const TCAM_Recipe& x) { return x.Def_Ca_Alk_Mode == 0; }).size(), 96u);
    EXPECT_EQ(rowsWhere([](const TCAM_Recipe& x) { return x.AllowConcentrationMode; }).size(), 25u);
    EXPECT_EQ(rowsWhere([](const TCAM_Recipe& x) { return x.AllowDryDosage; }).size(), 72u);
    EXPECT_EQ(rowsWhere([](const TCAM_Recipe& x) { return x.MixInstructionMode == 1; }).size(), 47u);
    // Limits the column to 0 and 1. MixingColumnsKeepTheirRules relies on this when it counts rows
    // by adding the values up.
    EXPECT_TRUE(rowsWhere([](const TCAM_Recipe& x) { return x.MixInstructionMode != 0 && x.MixInstructionMode != 1; }).empty());
    // A ratio other than the standard goes only with the balanced and the one-product modes.
    EXPECT_TRUE(rowsWhere([](const TCAM_Recipe& x) {
                    // The comparison is exact, so the standard ratio has to be written in the data
                    // with the same digits as the constant. Fourteen rows hold another ratio.
                    return x.Ca_Alk_BalanceRatio != kStandardCaAlkBalanceRatio && x.Def_Ca_Alk_Mode == 0;
                }).empty());
    // Concentration ranges and their most frequent values.
    const auto ca = histogram(&TCAM_Recipe::Ca);
    const auto alk = histogram(&TCAM_Recipe::Alk);
    const auto mg = histogram(&TCAM_Recipe::MG);
    // The maps are sorted by value, so these two lines pin the lowest and the highest calcium
    // concentration of the table.
    EXPECT_EQ(ca.begin()->first, 36);
    EXPECT_EQ(ca.rbegin()->first, 800);
    EXPECT_EQ(ca.at(76), 12);
    EXPECT_EQ(ca.at(367), 10);
    EXPECT_EQ(ca.at(295.87), 8);
    EXPECT_EQ(ca.at(500), 8);
    // At most 8, not fewer, because 295.87 and 500 both occur 8 times. For alkalinity and
    // magnesium the bound is strict, since no further value may draw level with the second most
    // frequent one.
    for (auto [v, n] : ca) if (v != 76 && v != 367) { EXPECT_LE(n, 8) << v; }
    EXPECT_EQ(alk.begin()->first, 33.3);
    EXPECT_EQ(alk.rbegin()->first, 410);
    EXPECT_EQ(alk.at(80), 20);
    EXPECT_EQ(alk.at(84), 14);
    for (auto [v, n] : alk) if (v != 80 && v != 84) { EXPECT_LT(n, 14) << v; }
    EXPECT_EQ(mg.at(0), 52);
    // The second key is the smallest magnesium concentration in use, because the first one is the
    // 0 of the rows without magnesium. The line before has shown that 0 is in the map.
    EXPECT_EQ(std::next(mg.begin())->first, 10);
    EXPECT_EQ(mg.rbegin()->first, 1670);
    EXPECT_EQ(mg.at(500), 11);
    for (auto [v, n] : mg) if (v != 0 && v != 500) { EXPECT_LT(n, 11) << v; }
}

// Compares whole rows with stated numbers, so that a column read into the wrong field shows up
// even where counts and ranges would still fit.
TEST_F(CamRecipesTest, TellingRowsHoldTheirChemistry) {
    // Filled by position, so the order of the members has to match the order of the numbers below;
    // with this many doubles the compiler would not notice a swap. water is CaCl2, MgCl2, MgSO4,
    // while liquid, dry and max run Ca, Alk, Mg.
    struct Case {
        int row;
        double water[3], liquid[3], dry[3];
        int mode;
        double ratio, nahco3, mgcl2;
        bool nacl;
        double ca, alk, mg, salt;
        int model;
        bool dryDosage, concMode;
        double max[3];
    };
    // Row 54 reads: water 6, 0, 0; liquid purity 72.3, 91.1, 106.3; dry purity 100, 100, 106.3;
    // mode 0 with the standard ratio; 80 and 95 as shares; no NaCl flag; Ca 295.87, Alk 253.6, Mg
    // 84.54, no salt. Row 7 is the one with model 1 and its own daily maxima.
    const Case cases[] = {
        {0, {100, 100, 100}, {100, 100, 100}, {100, 100, 100}, 0, 0.14017666, 100, 100, true, 800, 80, 836, 20, 0, true, true, {0, 0, 0}},
        {2, {100, 100, 100}, {100, 100, 100}, {100, 100, 100}, 1, 0.14017666, 100, 100, true, 73.5, 84, 17, 25, 0, true, true, {0, 0, 0}},
        {4, {100, 100, 100}, {100, 100, 100}, {100, 100, 100}, 0, 0.14017666, 100, 88.78, true, 71.6, 84, 428, 24.4, 0, true, true, {0, 0, 0}},
        {7, {100, 100, 100}, {100, 100, 100}, {100, 100, 100}, 0, 0.14017666, 54.32, 0, false, 146.73, 82.85, 0, 0, 1, false, false, {60, 6, 200}},
        {19, {0, 0, 0}, {99.11, 91.15, 100}, {99.11, 91.15, 100}, 0, 0.14017666, 95, 65, false, 550, 100, 600, 0, 0, true, false, {0, 0, 0}},
        {38, {100, 100, 100}, {100, 100, 100}, {100, 100, 100}, 1, 0.141, 100, 0, false, 72, 83.6, 0, 0, 0, false, false, {0, 0, 0}},
        {50, {100, 100, 100}, {75.1, 88.7, 100}, {75.1, 88.7, 100}, 1, 0.14017666, 80, 90, false, 295.87, 253.6, 838, 0, 0, false, false, {0, 0, 0}},
        {54, {6, 0, 0}, {72.3, 91.1, 106.3}, {100, 100, 106.3}, 0, 0.14017666, 80, 95, false, 295.87, 253.6, 84.54, 0, 0, true, false, {0, 0, 0}},
        {78, {4.5, 100, 100}, {100, 100, 100}, {100, 100, 100}, 0, 0.14017666, 100, 100, true, 96, 80, 400, 20, 0, true, false, {0, 0, 0}},
        {116, {100, 100, 100}, {100.7, 149.3, 104.8}, {100, 149.3, 104.8}, 0, 0.14017666, 100, 100, false, 400, 100, 400, 0, 0, true, false, {0, 0, 0}},
        {130, {100, 100, 100}, {100, 100, 100}, {100, 100, 100}, 2, 0.14, 100, 100, false, 146.72, 169.22, 0, 0, 0, false, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Puts the row number into each failure message of this pass, as the expectations below do
        // not name it.
        SCOPED_TRACE(c.row);
        const TCAM_Recipe& x = row(c.row);
        EXPECT_EQ(x.Def_CaCl2_Watercontent, c.water[0]);
        EXPECT_EQ(x.Def_MgCl2_Watercontent, c.water[1]);
        EXPECT_EQ(x.Def_MgSO4_Watercontent, c.water[2]);
        EXPECT_EQ(x.Ca_Purity_LiqSol, c.liquid[0]);
        EXPECT_EQ(x.Alk_Purity_LiqSol, c.liquid[1]);
        EXPECT_EQ(x.Mg_Purity_LiqSol, c.liquid[2]);
        EXPECT_EQ(x.Ca_Purity_DrySalt, c.dry[0]);
        EXPECT_EQ(x.Alk_Purity_DrySalt, c.dry[1]);
        EXPECT_EQ(x.Mg_Purity_DrySalt, c.dry[2]);
        EXPECT_EQ(x.Def_Ca_Alk_Mode, c.mode);
        EXPECT_EQ(x.Ca_Alk_BalanceRatio, c.ratio);
        EXPECT_EQ(x.Def_NaHCO3_Ratio, c.nahco3);
        EXPECT_EQ(x.Def_MGCl2_Ratio, c.mgcl2);
        EXPECT_EQ(x.NaCl_free_salt, c.nacl);
        EXPECT_EQ(x.Ca, c.ca);
        EXPECT_EQ(x.Alk, c.alk);
        EXPECT_EQ(x.MG, c.mg);
        EXPECT_EQ(x.Salt, c.salt);
        EXPECT_EQ(x.DefAlkCalcModell, c.model);
        EXPECT_EQ(x.AllowDryDosage, c.dryDosage);
        EXPECT_EQ(x.AllowConcentrationMode, c.concMode);
        EXPECT_EQ(x.MaxDosageDayCa, c.max[0]);
        EXPECT_EQ(x.MaxDosageDayAlk, c.max[1]);
        EXPECT_EQ(x.MaxDosageDayMg, c.max[2]);
    }
}

TEST_F(CamRecipesTest, LetterCountsAndTellingRowsOfTheContainers) {
    // Holds the complete distribution of one letter column. The maps are compared as a whole, so a
    // new letter fails even if the others keep their counts.
    struct Col { QString TCAM_Recipe::*field; std::map<QString, int> counts; };
    const Col cols[] = {
        {&TCAM_Recipe::ContLetter_Ca, {{"Ca", 66}, {"C", 36}, {"A", 20}, {"1", 6}, {"#2", 5}, {"C/A", 4}, {"B", 3}, {"C1", 1}}},
        {&TCAM_Recipe::ContLetter_Alk, {{"KH", 43}, {"A", 39}, {"Alk", 24}, {"B", 20}, {"2", 6}, {"#1", 5}, {"", 4}}},
        {&TCAM_Recipe::ContLetter_Mg, {{"Mg", 46}, {"M", 36}, {"", 27}, {"-", 18}, {"C", 11}, {"3", 2}, {"#3", 1}}},
        {&TCAM_Recipe::ContLetter_Salt, {{"", 99}, {"-", 23}, {"F", 14}, {"MS", 3}, {"El", 2}}},
        {&TCAM_Recipe::ContLetter_SepTrace, {{"", 73}, {"-", 19}, {"C", 12}, {"Tr", 10}, {"T", 5}, {"MN", 5}, {"3", 4},
                                              {"S", 3}, {"D", 3}, {"#3", 3}, {"M", 2}, {"Re", 1}, {"C2", 1}}},
    };
    for (const Col& c : cols) {
        std::map<QString, int> h;
        // An empty letter and "-" are different keys and are counted apart. The field pointer
        // needs the brackets because .* binds more loosely than the access to c.field would
        // suggest.
        for (const TCAM_Recipe& x : CamRecipes) ++h[x.*(c.field)];
        EXPECT_EQ(h, c.counts);
    }
    // The five entries of each array stand for Ca, Alk, Mg, Salt and the separate trace, in this
    // order. The three arrays built in the loop below have to keep the same order.
    struct Row { int row; const char* letters[5]; const char* longText[5]; const char* shortText[5]; };
    const Row rows[] = {
        {0, {"C", "A", "M", "F", "S"}, {"", "", "", "", ""}, {"", "", "", "", ""}},
        {4, {"C", "A", "M", "F", "-"}, {"", "", "", "", ""}, {"", "", "", "", ""}},
        {61, {"Ca", "Alk", "Mg", "", ""}, {"Tech CB Part A", "Tech CB Part B", "Tech M", "", ""},
         {"Tech CB Part A", "Tech CB Part B", "Tech M", "", ""}},
        {135, {"A", "B", "C", "", "T"}, {"Foundation Calcium+", "Foundation Alk/KH", "Foundation Mg+", "", "Trace Colors AB(CD)"},
         {"Foundation Ca+", "Foundation KH+", "Foundation Mg+", "", "Trace Colors AB(CD)"}},
        {38, {"#2", "#1", "-", "-", "#3"}, {"ATI Essentials #2", "ATI Essentials #1", "", "", "ATI Essentials #3"},
         {"ATI Essentials #2", "ATI Essentials #1", "", "", "ATI Essentials #3"}},
        {83, {"C", "A", "M", "F", "-"}, {"Mainriff® CalciumPlus", "Mainriff® Carbonat", "Mainriff® Magnesium", "Mainriff® Elements", ""},
         {"MR CalciumPlus", "MR Carbonat", "MR Magnesium", "MR Elements", ""}},
        {130, {"C/A", "", "", "-", ""}, {"-", "-", "-", "", ""}, {"AllForReef", "", "", "", ""}},
    };
    for (const Row& c : rows) {
        SCOPED_TRACE(c.row);
        const TCAM_Recipe& x = row(c.row);
        // Lines the separate fields up as arrays, so that one index k compares the same container
        // in letters, long and short texts.
        const QString letters[] = {x.ContLetter_Ca, x.ContLetter_Alk, x.ContLetter_Mg, x.ContLetter_Salt, x.ContLetter_SepTrace};
        const QString longs[] = {x.Prod_Txt_Ca, x.Prod_Txt_Alk, x.Prod_Txt_Mg, x.Prod_Txt_Salt, x.Prod_Txt_SepTrace};
        const QString shorts[] = {x.Prod_TxtShort_Ca, x.Prod_TxtShort_Alk, x.Prod_TxtShort_Mg, x.Prod_TxtShort_Salt, x.Prod_TxtShort_SepTrace};
        for (int k = 0; k < 5; ++k) {
            // fromUtf8 is needed for the registered sign in row 83, and it turns "" into an empty
            // string, which compares equal to an unset text.
            EXPECT_EQ(letters[k], QString::fromUtf8(c.letters[k])) << k;
            EXPECT_EQ(longs[k], QString::fromUtf8(c.longText[k])) << k;
            EXPECT_EQ(shorts[k], QString::fromUtf8(c.shortText[k])) << k;
        }
    }
    // Product texts set with empty short texts (69, 70) and the reverse (24).
    for (int r : {69, 70}) {
        // The long and the short product text are independent columns: neither is filled from the
        // other when it is empty.
        EXPECT_FALSE(row(r).Prod_Txt_Ca.isEmpty());
        EXPECT_TRUE(row(r).Prod_TxtShort_Ca.isEmpty());
    }
    EXPECT_TRUE(row(24).Prod_Txt_Ca.isEmpty() && row(24).Prod_Txt_Alk.isEmpty() && row(24).Prod_Txt_Mg.isEmpty());
    EXPECT_FALSE(row(24).Prod_TxtShort_Ca.isEmpty() || row(24).Prod_TxtShort_Alk.isEmpty() || row(24).Prod_TxtShort_Mg.isEmpty());
}

// The languages are indexed from 1 in the order German, English, Swedish, French, Dutch, Spanish,
// Italian, so [5] is the Dutch text and [7] the Italian one.
TEST_F(CamRecipesTest, TellingFinishedSolutionNamesAndSalesUnits) {
    const TCAM_Recipe& r61 = row(61);
    EXPECT_EQ(r61.MixedProdName_Ca[1], QString::fromUtf8("Tech CB Lösung"));
    EXPECT_EQ(r61.MixedProdName_Alk[5], "Tech CB oplossing");
    EXPECT_EQ(r61.MixedProdName_Mg[2], "Tech M solution");
    EXPECT_TRUE(r61.MixedProdName_SepTrace[2].isEmpty());
    // Row 135 repeats one text in all seven languages. Row 83 has product texts but no names for
    // the finished solution, so the latter are not derived from the former.
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(row(135).MixedProdName_Alk[k], "Foundation KH/Alkalinity");
        EXPECT_EQ(row(135).MixedProdName_SepTrace[k], "Trace Colors ABCD");
        EXPECT_TRUE(row(0).MixedProdName_Ca[k].isEmpty());
        EXPECT_TRUE(row(83).MixedProdName_Ca[k].isEmpty());
    }
    const TCAM_Recipe& r38 = row(38);
    EXPECT_EQ(r38.MixedProdName_Ca[3], "ATI Essential koncentrera");
    EXPECT_EQ(r38.MixedProdName_SepTrace[7], "ATI Essential concentrato");
    // The text holds a real carriage return and line feed, not the characters of an escape
    // sequence.
    EXPECT_EQ(r38.MixedProdName_Alk[2], "Use solution #1\r\nUse complete sales units only!");
    EXPECT_EQ(r38.ExactContSizeOnly_Alk, 5000);
    EXPECT_EQ(r38.ExactContSize_Alk_Txt[2], "ATI Essential salt #1\r\n(Sales unit 500ml)");
    EXPECT_EQ(r38.ExactContSize_Alk_Txt[7], QString::fromUtf8("ATI Essential sale #1\r\n(Unità di vendita 500 ml)"));
    for (const TCAM_Recipe& x : CamRecipes) {
        // Sales units exist only for the alkalinity container; the columns for calcium and
        // magnesium stay 0 in the whole table.
        EXPECT_EQ(x.ExactContSizeOnly_Ca, 0);
        EXPECT_EQ(x.ExactContSizeOnly_Mg, 0);
        // A sales-unit heading stands exactly where a sales unit is set.
        for (int k = 1; k <= 7; ++k) {
            EXPECT_TRUE(x.ExactContSize_Ca_Txt[k].isEmpty() && x.ExactContSize_Mg_Txt[k].isEmpty());
            // Together with the check after the loop this ties text and number: no unit, no
            // heading in any language; a unit, at least a German heading. Rows 7, 37, 38 and 39
            // are the ones with a unit.
            if (x.ExactContSizeOnly_Alk <= 0) { EXPECT_TRUE(x.ExactContSize_Alk_Txt[k].isEmpty()); }
        }
        if (x.ExactContSizeOnly_Alk > 0) { EXPECT_FALSE(x.ExactContSize_Alk_Txt[1].isEmpty()); }
    }
}

// Checks what holds for the mixing columns in every row, then single rows that show the
// combinations which may occur.
TEST_F(CamRecipesTest, MixingColumnsKeepTheirRules) {
    // The amounts are 0 or negative and come from this closed list. An amount that is new to the
    // data has to be added here.
    const std::set<double> amounts = {0, -1000, -500, -400, -250, -200, -104, -52};
    int ready = 0;
    for (int r = 0; r < kCamRecipeCount; ++r) {
        const TCAM_Recipe& x = row(r);
        for (double a : {x.MixingIFU_AddXX_Ca, x.MixingIFU_AddXX_Alk, x.MixingIFU_AddXX_Mg, x.MixingIFU_AddXX_Salt,
                         x.MixingIFU_AddXX_SepTrace})
            EXPECT_TRUE(amounts.count(a)) << "row " << r << " amount " << a;
        // Walks the ten text fields by pointer. Whenever a language from 2 to 7 has a text, the
        // German one must be there too; German alone, or no text at all, passes.
        for (const CamText7* t : {&x.MixingIFU_Ca, &x.MixingIFU_Alk, &x.MixingIFU_Mg, &x.MixingIFU_Salt, &x.MixingIFU_SepTrace,
                                  &x.MixedProdName_Ca, &x.MixedProdName_Alk, &x.MixedProdName_Mg, &x.MixedProdName_Salt,
                                  &x.MixedProdName_SepTrace})
            for (int k = 2; k <= 7; ++k)
                if (!(*t)[k].isEmpty()) { EXPECT_FALSE((*t)[1].isEmpty()) << "row " << r << " has no German text"; }
        // Adding the mode counts the rows, because it is only ever 0 or 1.
        ready += x.MixInstructionMode;
    }
    EXPECT_EQ(ready, 47);
    // Row 0 keeps empty mixing columns.
    const TCAM_Recipe& r0 = row(0);
    // The own recipe starts without any mixing instructions.
    EXPECT_EQ(r0.MixInstructionMode, 0);
    for (int k = 1; k <= 7; ++k)
        EXPECT_TRUE(r0.MixingIFU_Ca[k].isEmpty() && r0.MixingIFU_SepTrace[k].isEmpty());
    EXPECT_TRUE(r0.MixingIFU_Add_Text_Ca.isEmpty() && r0.MixingIFU_AddXX_Ca == 0);
    // Telling rows.
    EXPECT_EQ(row(91).MixInstructionMode, 1);
    EXPECT_EQ(row(91).MixingIFU_Ca[4], "Essentials Pro #2");
    EXPECT_EQ(row(91).MixingIFU_Alk[6], "Essentials Pro #1");
    EXPECT_EQ(row(91).MixingIFU_AddXX_Ca, 0);
    EXPECT_EQ(row(95).MixInstructionMode, 1);
    EXPECT_EQ(row(95).MixingIFU_AddXX_Mg, -1000);
    EXPECT_EQ(row(95).MixingIFU_Add_Text_Ca, "Reef foundation A");
    EXPECT_EQ(row(95).MixingIFU_Alk[3], "Reef Foundation B Liquid solution");
    // Row 92 has amounts and labels although its mode is 0, so an amount does not imply a
    // ready-made product. Row 91 shows the reverse: mode 1 with an amount of 0.
    EXPECT_EQ(row(92).MixInstructionMode, 0);
    EXPECT_EQ(row(92).MixingIFU_AddXX_Ca, -400);
    EXPECT_EQ(row(92).MixingIFU_Add_Text_Alk, "ESSENTIAL pro 1");
    EXPECT_EQ(row(93).MixingIFU_AddXX_Alk, -200);
    EXPECT_EQ(row(96).MixingIFU_AddXX_SepTrace, -1000);
    // Amount, label and text are set independently of one another. Row 96 has an amount and a text
    // but no label, row 102 an amount alone, and row 56 an amount and a label but no text.
    EXPECT_TRUE(row(96).MixingIFU_Add_Text_SepTrace.isEmpty());
    EXPECT_EQ(row(96).MixingIFU_SepTrace[1], "SPS+LPS: coral colors ABCD\r\nWeichkorallen: Nur coral colors AB");
    EXPECT_EQ(row(96).MixingIFU_SepTrace[2], "SPS+LPS: coral colors ABCD\r\nSoft corals: coral colors AB");
    EXPECT_EQ(row(96).SepTraceMode, 2);
    EXPECT_EQ(row(89).MixingIFU_Add_Text_SepTrace, "Regulator A+O");
    EXPECT_EQ(row(89).MixingIFU_AddXX_SepTrace, 0);
    EXPECT_EQ(row(89).MixingIFU_SepTrace[2], "Regulator A(50%) + B(50%)");
    EXPECT_EQ(row(102).MixingIFU_Add_Text_Mg, "Component 3 Pro");
    EXPECT_EQ(row(102).MixingIFU_Mg[2], "Component 3 Pro");
    EXPECT_EQ(row(102).MixingIFU_AddXX_SepTrace, -1000);
    EXPECT_TRUE(row(102).MixingIFU_SepTrace[1].isEmpty() && row(102).MixingIFU_Add_Text_SepTrace.isEmpty());
    EXPECT_EQ(row(56).MixingIFU_AddXX_SepTrace, -1000);
    EXPECT_EQ(row(56).MixingIFU_Add_Text_SepTrace, "Brightwell Replenish");
    for (int k = 1; k <= 7; ++k) EXPECT_TRUE(row(56).MixingIFU_SepTrace[k].isEmpty());
}

// A recipe in use whose products come ready-made tells the user what goes into each container
// that it uses.
TEST_F(CamRecipesTest, CurrentReadyMadeRecipesNameWhatGoesIntoTheirContainers) {
    for (int r = 1; r < kCamRecipeCount; ++r) {
        const TCAM_Recipe& x = row(r);
        // Outdated recipes are exempt from this rule, and so are those that the user does not get
        // ready-made.
        if (x.OutdatedRecipe || x.MixInstructionMode != 1) continue;
        // One container that the recipe uses. The pointers lead into the table row, so they hold
        // as long as the table is not filled again, which does not happen within the loop.
        struct Cont { double conc; const CamText7* text; double amount; const QString* label; };
        std::vector<Cont> used = {{x.Ca, &x.MixingIFU_Ca, x.MixingIFU_AddXX_Ca, &x.MixingIFU_Add_Text_Ca}};
        // In mode 2 one product supplies calcium and alkalinity, so there is no second container
        // whose text could be demanded.
        if (x.Def_Ca_Alk_Mode != 2) used.push_back({x.Alk, &x.MixingIFU_Alk, x.MixingIFU_AddXX_Alk, &x.MixingIFU_Add_Text_Alk});
        if (x.MG > 0) used.push_back({x.MG, &x.MixingIFU_Mg, x.MixingIFU_AddXX_Mg, &x.MixingIFU_Add_Text_Mg});
        for (const Cont& c : used) {
            EXPECT_GT(c.conc, 0) << "row " << r;
            // A German or an English text is enough here; MixingColumnsKeepTheirRules asks for the
            // German one wherever another language is set.
            EXPECT_FALSE((*c.text)[1].isEmpty() && (*c.text)[2].isEmpty()) << "row " << r;
        }
    }
    // A container letter for F stands only where the recipe holds NaCl-free salt.
    for (int r = 0; r < kCamRecipeCount; ++r) {
        const QString& l = row(r).ContLetter_Salt;
        // Both an empty letter and "-" mean that there is no container F. The rule goes one way
        // only: 19 rows have a letter here but 21 hold salt, so a salt row may lack one.
        if (!l.isEmpty() && l != "-") { EXPECT_GT(row(r).Salt, 0) << "row " << r; }
    }
}

// A recipe has up to four trace slots, numbered from 1, each with a target container, an amount
// and a type. Slots that are switched off are skipped, so their other columns are not judged in
// the loop.
TEST_F(CamRecipesTest, TraceSlotsKeepTheirRules) {
    int used[5] = {};
    for (int r = 0; r < kCamRecipeCount; ++r) {
        const TCAM_Recipe& x = row(r);
        // The order is that of AddToContainerNr: 0 is Ca, 1 Alk, 2 Mg and 3 Salt. Row 120 sends
        // slot 3 to container 2, so its MG must be above 0.
        const double conc[4] = {x.Ca, x.Alk, x.MG, x.Salt};
        for (int k = 1; k <= 4; ++k) {
            if (!x.AddTrace[k]) continue;
            ++used[k];
            // The slots are used without gaps: slot 4 needs 1, 2 and 3. This is why the counts
            // after the loop can only fall, from 34 over 33 and 27 to 2.
            for (int j = 1; j < k; ++j) EXPECT_TRUE(x.AddTrace[j]) << "row " << r << " slot " << k;
            EXPECT_GT(x.Amount_per1L[k], 0) << "row " << r;
            // Stops before the next line would read outside conc.
            ASSERT_TRUE(x.AddToContainerNr[k] >= 0 && x.AddToContainerNr[k] <= 3);
            // A trace may go only into a container that the recipe really has.
            EXPECT_GT(conc[x.AddToContainerNr[k]], 0) << "row " << r << " slot " << k;
            // The range holds for type 0; other types need only be above 0. Slot 1 of row 120
            // reaches the upper end with 60.
            if (x.TraceRecType[k] == 0) {
                EXPECT_GE(x.Amount_per1L[k], 0.9);
                EXPECT_LE(x.Amount_per1L[k], 60);
            }
        }
        // Slot 1 goes into container 0 whenever it is used, and slot 2 into 0 or 1. Slots 3 and 4
        // are free to use any of the four.
        EXPECT_TRUE(!x.AddTrace[1] || x.AddToContainerNr[1] == 0) << r;
        EXPECT_TRUE(!x.AddTrace[2] || x.AddToContainerNr[2] <= 1) << r;
        EXPECT_TRUE(x.SepTraceMode >= 0 && x.SepTraceMode <= 3) << r;
        // With the separate trace set to dry, the concentration is one of three values. These can
        // be compared exactly, because 24, 24.5 and 25 have exact binary forms.
        if (x.SepTraceLiqDry == 1) {
            EXPECT_TRUE(x.SepTraceRecConcentration == 24 || x.SepTraceRecConcentration == 24.5 ||
                        x.SepTraceRecConcentration == 25) << r;
        }
    }
    EXPECT_EQ(used[1], 34);
    EXPECT_EQ(used[2], 33);
    EXPECT_EQ(used[3], 27);
    EXPECT_EQ(used[4], 2);
    // Slot amounts without effect stand in these rows only.
    EXPECT_EQ(rowsWhere([](const TCAM_Recipe& x) {
                  // Finds slots that are switched off but still carry an amount. Code that reads
                  // Amount_per1L therefore has to look at AddTrace first.
                  for (int k = 1; k <= 4; ++k)
                      if (!x.AddTrace[k] && x.Amount_per1L[k] != 0) return true;
                  return false;
              }),
              (std::set<int>{98, 99, 100, 101, 115, 123, 124, 125, 132, 134}));
    std::map<int, int> sepModes, advice;
    int dry = 0, premixed = 0;
    for (const TCAM_Recipe& x : CamRecipes) {
        // operator[] creates a missing entry with 0, so both maps end up with one entry per value
        // that occurs. Their counts add up to 141: 99 + 11 + 30 + 1 and 73 + 32 + 27 + 9.
        ++sepModes[x.SepTraceMode];
        ++advice[x.WaterchangeRecType];
        dry += x.SepTraceLiqDry == 1;
        // Adds the value itself, not a comparison. The sum of 42 equals the number of rows listed
        // as "premixed traces", so the column works as a flag of 0 or 1.
        premixed += x.IntegratedTracesOverride;
    }
    EXPECT_EQ(sepModes, (std::map<int, int>{{0, 99}, {1, 11}, {2, 30}, {3, 1}}));
    EXPECT_EQ(advice, (std::map<int, int>{{0, 73}, {1, 32}, {2, 27}, {3, 9}}));
    EXPECT_EQ(dry, 12);
    EXPECT_EQ(premixed, 42);
}

TEST_F(CamRecipesTest, TellingRowsOfTheTraceColumns) {
    const TCAM_Recipe& r116 = row(116);
    EXPECT_EQ(r116.TraceText[1], "Trace-1: Metallic Color+Grow Effect");
    EXPECT_EQ(r116.TraceText[2], "Trace-2: Metallic Metabolic Effect");
    EXPECT_EQ(r116.TraceText[3], "Trace-3: Metallic Health Fluorecent Effect");
    // Container 1 is the alkalinity one, whereas slot 3 of row 120 goes into container 2,
    // magnesium.
    EXPECT_EQ(r116.AddToContainerNr[3], 1);
    EXPECT_EQ(r116.Amount_per1L[2], 5);
    EXPECT_FALSE(r116.AddTrace[4]);
    EXPECT_EQ(r116.WaterchangeRecType, 1);
    EXPECT_EQ(r116.WaterchangeRecTxt, "5%");
    EXPECT_EQ(r116.WaterchangeRecNrWeeks, 2);
    EXPECT_EQ(row(120).TraceText[1], "BASIC 1.1 / 1.2 (50%/50%)");
    EXPECT_EQ(row(120).Amount_per1L[1], 60);
    EXPECT_EQ(row(120).AddToContainerNr[3], 2);
    EXPECT_EQ(row(120).WaterchangeRecTxt, ">= 10%");
    EXPECT_EQ(row(9).TraceText[1], "Aquaforest Magnesium");
    EXPECT_EQ(row(9).TraceRecType[1], 1);
    EXPECT_EQ(row(9).Amount_per1L[1], 10);
    EXPECT_FALSE(row(9).AddTrace[2]);
    // The second line is indented by 15 blanks, built by a constructor so that their number can be
    // read and does not get lost in the literal.
    EXPECT_EQ(row(28).TraceText[1], "Components Strong A+B\r\n" + QString(15, ' ') + "A (50%) / B (50%)");
    EXPECT_EQ(row(28).TraceText[3], "Component K Strong");
    EXPECT_EQ(row(28).TraceText[4], "AF Magnesium");
    EXPECT_EQ(row(113).TraceText[4], "Reef mineral salt");
    EXPECT_EQ(row(113).Amount_per1L[4], 25);
    EXPECT_EQ(row(113).AddToContainerNr[4], 2);
    // Filled by position. per100 matters for mode 1 and pct for modes 2 and 3; the other one of
    // the two is left at 0 in each entry.
    struct Sep { int row, mode, liqDry; double conc, per100, pct; const char* note; int override, advice; };
    const Sep seps[] = {
        {0, 0, 0, 0, 0, 0, "", 0, 0},
        {52, 1, 0, 1000, 0.74, 0, "", 1, 0},
        {26, 1, 0, 1000, 2.143, 0, "(33/33/33%)", 0, 1},
        {135, 2, 0, 1000, 0, 10, "2..4x", 0, 2},
        {11, 2, 1, 24, 0, 100, "", 0, 2},
        {8, 3, 1, 25, 0, 100, "", 0, 1},
        {139, 2, 0, 0, 0, 50, "", 1, 3},
        {130, 0, 0, 0, 0, 0, "", 0, 3},
    };
    for (const Sep& s : seps) {
        SCOPED_TRACE(s.row);
        const TCAM_Recipe& x = row(s.row);
        EXPECT_EQ(x.SepTraceMode, s.mode);
        // With mode 0 there is no separate trace and the comparison ends here. The advice of row
        // 130 is held by the "advice shown as kind 2" case in FlagsHoldInExactlyTheListedRows.
        if (s.mode == 0) continue;
        EXPECT_EQ(x.SepTraceLiqDry, s.liqDry);
        EXPECT_EQ(x.SepTraceRecConcentration, s.conc);
        // Mode 1 gives the dose as an amount per 100 L, as in row 26 with 2.143; the other modes
        // give a percentage, as in row 135 with 10.
        if (s.mode == 1) EXPECT_EQ(x.SepTraceAmount_per100L, s.per100);
        else EXPECT_EQ(x.SepTraceAmountPercent, s.pct);
        EXPECT_EQ(x.RezSepTraceAdditionalTxt, s.note);
        EXPECT_EQ(x.IntegratedTracesOverride, s.override);
        EXPECT_EQ(x.WaterchangeRecType, s.advice);
    }
    // A recipe with premixed traces need not use any slot.
    EXPECT_EQ(row(117).IntegratedTracesOverride, 1);
    EXPECT_FALSE(row(117).AddTrace[1]);
}

// Ties two sources of the same values together: row 0 as filled from the data, and what
// ResetAdjustableRecipe writes. A default changed in one of them only makes this test fail.
TEST_F(CamRecipesTest, Row0HoldsExactlyTheResetValues) {
    // A copy, not a reference, so that it keeps the values from the fill whatever happens to the
    // table afterwards.
    const TCAM_Recipe filled = row(0);
    EXPECT_TRUE(filled.AllowEdit && filled.AllowConcentrationMode && filled.ShowDefinitions && filled.AllowDryDosage);
    EXPECT_FALSE(filled.OutdatedRecipe);
    EXPECT_EQ(filled.Ca_Alk_BalanceRatio, kStandardCaAlkBalanceRatio);
    // Edit every field the reset restores, and some it must leave alone.
    TCAM_Recipe x = CamRecipes[0];
    // Each edit has to differ from the filled value, otherwise the comparison after the reset
    // would pass even if the reset left the field alone. The NaHCO3 share, for example, goes from
    // 100 to 40.
    x.Def_Ca_Alk_Mode = 1; x.Def_NaHCO3_Ratio = 40; x.Def_MGCl2_Ratio = 30; x.NaCl_free_salt = false;
    x.Ca = 1; x.Alk = 2; x.MG = 3; x.Salt = 4;
    for (int k = 1; k <= 4; ++k) {
        x.AddTrace[k] = true; x.TraceText[k] = "t"; x.AddToContainerNr[k] = 2; x.Amount_per1L[k] = 7; x.TraceRecType[k] = 1;
    }
    x.SepTraceLiqDry = 1; x.SepTraceMode = 2; x.Prod_Txt_SepTrace = "mine"; x.SepTraceRecConcentration = 5;
    x.SepTraceAmount_per100L = 6; x.SepTraceAmountPercent = 7; x.WaterchangeRecType = 1; x.WaterchangeRecTxt = "5%";
    x.WaterchangeRecNrWeeks = 3; x.IntegratedTracesOverride = 1;
    x.Def_CaCl2_Watercontent = x.Def_MgCl2_Watercontent = x.Def_MgSO4_Watercontent = 50;
    x.Ca_Purity_LiqSol = x.Alk_Purity_LiqSol = x.Mg_Purity_LiqSol = 90;
    x.Ca_Purity_DrySalt = x.Alk_Purity_DrySalt = x.Mg_Purity_DrySalt = 80;
    // These three fields are not part of the reset; they are changed to show that it does not
    // touch them.
    x.ContLetter_Ca = "Z"; x.MaxDosageDayCa = 9; x.name[2] = "renamed";
    // Works in place on the recipe passed in, here the edited copy.
    ResetAdjustableRecipe(x);
    const TCAM_Recipe& y = x;
    EXPECT_EQ(y.Def_Ca_Alk_Mode, filled.Def_Ca_Alk_Mode);
    EXPECT_EQ(y.Def_NaHCO3_Ratio, filled.Def_NaHCO3_Ratio);
    EXPECT_EQ(y.Def_MGCl2_Ratio, filled.Def_MGCl2_Ratio);
    EXPECT_EQ(y.NaCl_free_salt, filled.NaCl_free_salt);
    EXPECT_EQ(y.Ca, filled.Ca); EXPECT_EQ(y.Alk, filled.Alk); EXPECT_EQ(y.MG, filled.MG); EXPECT_EQ(y.Salt, filled.Salt);
    // The slots are compared with the filled row instead of with literals, so the test does not
    // need to know what an empty slot looks like.
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(y.AddTrace[k], filled.AddTrace[k]);
        EXPECT_EQ(y.TraceText[k], filled.TraceText[k]);
        EXPECT_EQ(y.AddToContainerNr[k], filled.AddToContainerNr[k]);
        EXPECT_EQ(y.Amount_per1L[k], filled.Amount_per1L[k]);
        EXPECT_EQ(y.TraceRecType[k], filled.TraceRecType[k]);
    }
    EXPECT_EQ(y.SepTraceLiqDry, filled.SepTraceLiqDry);
    EXPECT_EQ(y.SepTraceMode, filled.SepTraceMode);
    EXPECT_EQ(y.Prod_Txt_SepTrace, filled.Prod_Txt_SepTrace);
    EXPECT_EQ(y.SepTraceRecConcentration, filled.SepTraceRecConcentration);
    EXPECT_EQ(y.SepTraceAmount_per100L, filled.SepTraceAmount_per100L);
    EXPECT_EQ(y.SepTraceAmountPercent, filled.SepTraceAmountPercent);
    EXPECT_EQ(y.WaterchangeRecType, filled.WaterchangeRecType);
    EXPECT_EQ(y.WaterchangeRecTxt, filled.WaterchangeRecTxt);
    EXPECT_EQ(y.WaterchangeRecNrWeeks, filled.WaterchangeRecNrWeeks);
    EXPECT_EQ(y.IntegratedTracesOverride, filled.IntegratedTracesOverride);
    // All nine water contents and purities must be back at 100, after edits to 50, 90 and 80.
    for (double v : {y.Def_CaCl2_Watercontent, y.Def_MgCl2_Watercontent, y.Def_MgSO4_Watercontent, y.Ca_Purity_LiqSol,
                     y.Alk_Purity_LiqSol, y.Mg_Purity_LiqSol, y.Ca_Purity_DrySalt, y.Alk_Purity_DrySalt, y.Mg_Purity_DrySalt})
        EXPECT_EQ(v, 100);
    // Fields outside the reset keep the edit.
    EXPECT_EQ(y.ContLetter_Ca, "Z");
    EXPECT_EQ(y.MaxDosageDayCa, 9);
    EXPECT_EQ(y.name[2], "renamed");
    // The table's own row keeps its reset values.
    EXPECT_EQ(row(0).ContLetter_Ca, filled.ContLetter_Ca);
    // A stated number in addition to the comparison with the copy: neither the edits nor the reset
    // of x have reached the table.
    EXPECT_EQ(row(0).Ca, 800);
}

// Every field of a recipe as text, under the name of its column in the data files ("<field>/<de|en
// ...>" for a text in seven languages; "name/<language>" for the name).
std::map<QString, QString> FieldsOf(const TCAM_Recipe& x) {
    // The order defines the language index: "de" belongs to index 1 and "it" to index 7.
    static const char* const languages[] = {"de", "en", "sv", "fr", "nl", "es", "it"};
    std::map<QString, QString> f;
    // Seventeen significant digits are enough to tell any two doubles apart, so equal text means
    // equal value. Flags and whole numbers come through the same path, and true becomes "1".
    const auto number = [&f](const QString& column, double v) { f[column] = QString::number(v, 'g', 17); };
    const auto text = [&f](const QString& column, const QString& v) { f[column] = v; };
    const auto text7 = [&f](const QString& field, const CamText7& v) {
        for (int k = 1; k <= 7; ++k) f[field + QLatin1Char('/') + QLatin1String(languages[k - 1])] = v[k];
    };
    text7("name", x.name);
    number("OutdatedRecipe", x.OutdatedRecipe); number("AllowEdit", x.AllowEdit);
    number("AllowConcentrationMode", x.AllowConcentrationMode); number("ShowDefinitions", x.ShowDefinitions);
    number("AllowDryDosage", x.AllowDryDosage); number("MixInstructionMode", x.MixInstructionMode);
    number("Def_CaCl2_Watercontent", x.Def_CaCl2_Watercontent); number("Def_MgCl2_Watercontent", x.Def_MgCl2_Watercontent);
    number("Def_MgSO4_Watercontent", x.Def_MgSO4_Watercontent); number("Ca_Purity_LiqSol", x.Ca_Purity_LiqSol);
    number("Alk_Purity_LiqSol", x.Alk_Purity_LiqSol); number("Mg_Purity_LiqSol", x.Mg_Purity_LiqSol);
    number("Ca_Purity_DrySalt", x.Ca_Purity_DrySalt); number("Alk_Purity_DrySalt", x.Alk_Purity_DrySalt);
    number("Mg_Purity_DrySalt", x.Mg_Purity_DrySalt); number("Def_Ca_Alk_Mode", x.Def_Ca_Alk_Mode);
    number("Ca_Alk_BalanceRatio", x.Ca_Alk_BalanceRatio); number("Def_NaHCO3_Ratio", x.Def_NaHCO3_Ratio);
    number("Def_MGCl2_Ratio", x.Def_MGCl2_Ratio); number("NaCl_free_salt", x.NaCl_free_salt);
    number("Ca", x.Ca); number("Alk", x.Alk); number("MG", x.MG); number("Salt", x.Salt);
    number("DefAlkCalcModell", x.DefAlkCalcModell); number("MaxDosageDayCa", x.MaxDosageDayCa);
    number("MaxDosageDayAlk", x.MaxDosageDayAlk); number("MaxDosageDayMg", x.MaxDosageDayMg);
    text("ContLetter_Ca", x.ContLetter_Ca); text("ContLetter_Alk", x.ContLetter_Alk); text("ContLetter_Mg", x.ContLetter_Mg);
    text("ContLetter_Salt", x.ContLetter_Salt); text("ContLetter_SepTrace", x.ContLetter_SepTrace);
    text("Prod_Txt_Ca", x.Prod_Txt_Ca); text("Prod_Txt_Alk", x.Prod_Txt_Alk); text("Prod_Txt_Mg", x.Prod_Txt_Mg);
    text("Prod_Txt_Salt", x.Prod_Txt_Salt); text("Prod_Txt_SepTrace", x.Prod_Txt_SepTrace);
    text("Prod_TxtShort_Ca", x.Prod_TxtShort_Ca); text("Prod_TxtShort_Alk", x.Prod_TxtShort_Alk);
    text("Prod_TxtShort_Mg", x.Prod_TxtShort_Mg); text("Prod_TxtShort_Salt", x.Prod_TxtShort_Salt);
    text("Prod_TxtShort_SepTrace", x.Prod_TxtShort_SepTrace);
    number("ExactContSizeOnly_Ca", x.ExactContSizeOnly_Ca); number("ExactContSizeOnly_Alk", x.ExactContSizeOnly_Alk);
    number("ExactContSizeOnly_Mg", x.ExactContSizeOnly_Mg);
    number("MixingIFU_AddXX_Ca", x.MixingIFU_AddXX_Ca); number("MixingIFU_AddXX_Alk", x.MixingIFU_AddXX_Alk);
    number("MixingIFU_AddXX_Mg", x.MixingIFU_AddXX_Mg); number("MixingIFU_AddXX_Salt", x.MixingIFU_AddXX_Salt);
    number("MixingIFU_AddXX_SepTrace", x.MixingIFU_AddXX_SepTrace);
    text("MixingIFU_Add_Text_Ca", x.MixingIFU_Add_Text_Ca); text("MixingIFU_Add_Text_Alk", x.MixingIFU_Add_Text_Alk);
    text("MixingIFU_Add_Text_Mg", x.MixingIFU_Add_Text_Mg); text("MixingIFU_Add_Text_Salt", x.MixingIFU_Add_Text_Salt);
    text("MixingIFU_Add_Text_SepTrace", x.MixingIFU_Add_Text_SepTrace);
    text7("MixedProdName_Ca", x.MixedProdName_Ca); text7("MixedProdName_Alk", x.MixedProdName_Alk);
    text7("MixedProdName_Mg", x.MixedProdName_Mg); text7("MixedProdName_Salt", x.MixedProdName_Salt);
    text7("MixedProdName_SepTrace", x.MixedProdName_SepTrace); text7("MixingIFU_Ca", x.MixingIFU_Ca);
    text7("MixingIFU_Alk", x.MixingIFU_Alk); text7("MixingIFU_Mg", x.MixingIFU_Mg); text7("MixingIFU_Salt", x.MixingIFU_Salt);
    text7("MixingIFU_SepTrace", x.MixingIFU_SepTrace); text7("ExactContSize_Ca_Txt", x.ExactContSize_Ca_Txt);
    text7("ExactContSize_Alk_Txt", x.ExactContSize_Alk_Txt); text7("ExactContSize_Mg_Txt", x.ExactContSize_Mg_Txt);
    for (int k = 1; k <= 4; ++k) {
        // The slot number is appended to the column name, giving AddTrace1 to AddTrace4 and
        // likewise for the other four columns.
        const QString n = QString::number(k);
        number("AddTrace" + n, x.AddTrace[k]);
        text("TraceText" + n, x.TraceText[k]);
        number("AddToContainerNr" + n, x.AddToContainerNr[k]);
        number("Amount_per1L" + n, x.Amount_per1L[k]);
        number("TraceRecType" + n, x.TraceRecType[k]);
    }
    number("SepTraceMode", x.SepTraceMode); number("SepTraceLiqDry", x.SepTraceLiqDry);
    number("SepTraceRecConcentration", x.SepTraceRecConcentration); number("SepTraceAmount_per100L", x.SepTraceAmount_per100L);
    number("SepTraceAmountPercent", x.SepTraceAmountPercent); text("RezSepTraceAdditionalTxt", x.RezSepTraceAdditionalTxt);
    number("WaterchangeRecType", x.WaterchangeRecType); text("WaterchangeRecTxt", x.WaterchangeRecTxt);
    number("WaterchangeRecNrWeeks", x.WaterchangeRecNrWeeks); number("IntegratedTracesOverride", x.IntegratedTracesOverride);
    return f;
}

// Every field of every row is what the data files say, read from their text: each column of each
// file names a field, and every field but the seven-language texts comes from a column (those of
// cam_texts are empty in the rows that it does not list).
TEST_F(CamRecipesTest, EveryFieldOfEveryRowIsTheDataFilesCell) {
    // A recipe without any data serves twice: its keys are the names that a column may have, and
    // its values are what a field holds when no file sets it.
    const std::map<QString, QString> unset = FieldsOf(TCAM_Recipe{});
    // Each row starts from the unset values, so a text that cam_texts does not list is expected to
    // be empty and gets compared as well.
    std::vector<std::map<QString, QString>> expected(kCamRecipeCount, unset);
    std::set<QString> fromFiles;
    for (const char* name : {"names", "flags", "chemistry", "containers", "mixing", "texts", "traces"}) {
        const TsvSource file = ReadTsvSource(QStringLiteral("tables/data/cam_%1.tsv").arg(QLatin1String(name)));
        SCOPED_TRACE(name);
        // A file without a header line ends the test here, instead of passing with nothing to
        // compare.
        ASSERT_FALSE(file.header.isEmpty());
        // Both cam_names and cam_texts have a column per language; only cam_texts also has
        // "field". This tells the two apart without looking at the file name.
        const bool names = file.header.contains(QStringLiteral("de")) && !file.header.contains(QStringLiteral("field"));
        const int field = file.column(QStringLiteral("field"));
        for (const QStringList& cells : file.rows) {
            // The first cell is the recipe's row, and it is checked before it is used as an index
            // into expected.
            const int r = cells[0].toInt();
            ASSERT_TRUE(r >= 0 && r < kCamRecipeCount);
            for (int c = 1; c < file.header.size(); ++c) {
                if (c == field) continue;
                // Builds the key in one of three ways. In cam_names the column "de" becomes
                // "name/de"; in cam_texts a line for MixingIFU_Ca gives "MixingIFU_Ca/de"; in the
                // other files the header is the key, as with "Ca".
                const QString key = names ? "name/" + file.header[c]
                                    : field >= 0 ? cells[field] + QLatin1Char('/') + file.header[c] : file.header[c];
                ASSERT_TRUE(unset.count(key)) << key.toStdString() << ": a column that names no field";
                // A numeric cell goes through double and the same formatting as in FieldsOf, so
                // its spelling does not matter: 24.50 and 24.5 are the same. A text cell is
                // compared as it stands.
                expected[r][key] = file.numeric[c] ? QString::number(cells[c].toDouble(), 'g', 17) : cells[c];
                fromFiles.insert(key);
            }
        }
    }
    for (const auto& [key, value] : unset) {
        // Keys with a slash other than the names come from cam_texts, which may have no line for
        // them. ExactContSize_Ca_Txt, for one, is empty in every row.
        if (!key.contains(QLatin1Char('/')) || key.startsWith(QLatin1String("name/"))) {
            EXPECT_TRUE(fromFiles.count(key)) << key.toStdString() << ": no column fills it";
        }
    }
    for (int r = 0; r < kCamRecipeCount; ++r) {
        // at() finds each key, because expected and filled were both built from the key set of
        // FieldsOf and the loop above accepts no other.
        const std::map<QString, QString> filled = FieldsOf(row(r));
        for (const auto& [key, value] : expected[r])
            EXPECT_EQ(filled.at(key), value) << "row " << r << " " << key.toStdString();
    }
}

TEST_F(CamRecipesTest, HidingOutdatedRecipesLeaves121) {
    // The 20 rows listed as outdated, taken from 141, leave 121.
    EXPECT_EQ(rowsWhere([](const TCAM_Recipe& x) { return !x.OutdatedRecipe; }).size(), 121u);
    EXPECT_FALSE(row(17).OutdatedRecipe);
}

// Compares addresses, not contents, to prove which object the returned reference stands for: the
// caller's own recipe or the table's entry.
TEST_F(CamRecipesTest, RowZeroIsTheOwnRecipe) {
    TCAM_Recipe own = row(0);
    own.Ca = 5;
    EXPECT_EQ(&CamRecipe(0, own), &own);
    EXPECT_EQ(&CamRecipe(-1, own), &own) << "a row outside the table reads as the own recipe";
    // kCamRecipeCount is the first number past the table, so this and the -1 above test both
    // edges.
    EXPECT_EQ(&CamRecipe(kCamRecipeCount, own), &own);
    EXPECT_EQ(&CamRecipe(5, own), &row(5));
}

} // namespace
