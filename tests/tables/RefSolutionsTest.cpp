/*
 * Checks the reference solutions: the stored rows, and the names, summary text, packaging note and
 * adopted values derived from them. Rows count from 1 in the table, but the functions take an
 * index from 0. A value of 0 means the solution does not state it, and both the summary and the
 * adoption leave it out.
 */
#include <gtest/gtest.h>

#include "TablesTestSupport.h"
#include "tables/RefSolutions.h"

namespace {

class RefSolutionsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTablesFilled(); }
    DecimalSeparatorGuard point{'.'};
};

TEST_F(RefSolutionsTest, Rows) {
    struct Case {
        const char* name;
        int type;
        double N3, PO4, Ca, KH, Mg, K, Stro;
    };
    const Case cases[] = {
        {"Fauna Marin - Multi Reference", 0, 10, 0.2, 422, 6.6, 1315, 409, 8},
        {"Tropic - Multi Standard", 1, 2, 0.2, 440, 8, 1355, 365, 10},
        {"ATI Analytics - Referenz", 0, 0, 0, 421, 7.5, 1313, 408, 8.1},
    };
    EXPECT_EQ(RefSolutionNames(), QStringList({cases[0].name, cases[1].name, cases[2].name}));
    for (int r = 1; r <= kRefSolutionCount; ++r) {
        const Case& c = cases[r - 1];
        const TRefSolution_Recipe& s = RefSolutions[r];
        SCOPED_TRACE(r);
        EXPECT_EQ(s.Name, c.name);
        EXPECT_EQ(s.RSType, c.type);
        EXPECT_EQ(s.N3, c.N3);
        EXPECT_EQ(s.PO4, c.PO4);
        EXPECT_EQ(s.Ca, c.Ca);
        EXPECT_EQ(s.KH, c.KH);
        EXPECT_EQ(s.Mg, c.Mg);
        EXPECT_EQ(s.K, c.K);
        EXPECT_EQ(s.Stro, c.Stro);
    }
}

TEST_F(RefSolutionsTest, SummaryLeavesOutWhatASolutionDoesNotState) {
    EXPECT_EQ(RefSolutionSummary(0), "NO3:10.0 [mg/l] | PO4:0.2 [mg/l] | Ca:422 [mg/l] | KH:6.6 [dKH] | "
                                     "Mg:1315 [mg/l] | K:409 [mg/l] | Stro:8.0 [mg/l]");
    // The third row holds 0 for NO3 and PO4, so its text begins with Ca.
    EXPECT_EQ(RefSolutionSummary(2), "Ca:421 [mg/l] | KH:7.5 [dKH] | Mg:1313 [mg/l] | K:408 [mg/l] | Stro:8.1 [mg/l]");
    EXPECT_EQ(RefSolutionSummary(-1), "");
    DecimalSeparatorGuard comma(',');
    EXPECT_TRUE(RefSolutionSummary(1).startsWith("NO3:2,0 [mg/l] | PO4:0,2 [mg/l] | Ca:440 [mg/l] | KH:8,0 [dKH]"));
}

TEST_F(RefSolutionsTest, PackagingNoteOnlyForBatchValues) {
    // The optional must hold a value before it is dereferenced, hence ASSERT. An empty text means
    // a valid row without a note, while no value means there is no such row.
    ASSERT_TRUE(RefSolutionNote(0).has_value());
    EXPECT_EQ(*RefSolutionNote(0), "");
    ASSERT_TRUE(RefSolutionNote(1).has_value());
    // Index 1 is the row with RSType 1.
    EXPECT_EQ(*RefSolutionNote(1), UiText(1992));
    EXPECT_EQ(*RefSolutionNote(2), "");
    EXPECT_FALSE(RefSolutionNote(3).has_value());
}

TEST_F(RefSolutionsTest, AdoptingTakesOnlyStatedValuesAndTicksTheirBoxes) {
    // Index 2 is the third row: N3 and PO4 are 0 and stay unticked, while Ca is taken with 421.
    const auto row3 = AdaptRefSolution(2);
    ASSERT_TRUE(row3.has_value());
    EXPECT_FALSE((*row3)[RefN3].take);
    EXPECT_FALSE((*row3)[RefPO4].take);
    EXPECT_TRUE((*row3)[RefCa].take);
    EXPECT_EQ((*row3)[RefCa].value, 421);
    EXPECT_TRUE((*row3)[RefStro].take);
    EXPECT_EQ((*row3)[RefStro].value, 8.1);
    const auto row1 = AdaptRefSolution(0);
    for (const TRefSolTakeOver& t : *row1) EXPECT_TRUE(t.take && t.value > 0);
    EXPECT_FALSE(AdaptRefSolution(-1).has_value()) << "nothing selected changes nothing";
}

} // namespace
