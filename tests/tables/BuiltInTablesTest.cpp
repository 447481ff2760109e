/*
 * Samples entries of the built-in tables after a fill: some must hold their known names or source
 * row, others must stay zero or empty.
 */
#include <gtest/gtest.h>

#include "TablesTestSupport.h"
#include "tables/NoPoXRecipes.h"
#include "tables/RaisingSalts.h"
#include "tables/RefSolutions.h"
#include "tables/SaltTable.h"

namespace {

TEST(BuiltInTables, TheFillWritesEveryTable) {
    FillBuiltInTables();
    EXPECT_EQ(SaltTable[0].name, " Sea Salt (theoretical)");
    EXPECT_EQ(SaltTable[1].DataSrcRow, 253);
    EXPECT_EQ(No3RaisingSalts[5].SaltName, "NH4Cl");
    EXPECT_EQ(Po4RaisingSalts[8].SaltName, "KH2PO4");
    EXPECT_EQ(NoPoXRecipes[17].manufacturer, "Aqua Light");
    EXPECT_EQ(RefSolutions[3].Name, "ATI Analytics - Referenz");
}

TEST(BuiltInTables, FieldsTheFillLeavesZero) {
    // Filled here again, so this test does not depend on the other having run first.
    FillBuiltInTables();
    EXPECT_EQ(SaltTable[0].Ca, 0);
    EXPECT_EQ(SaltTable[0].dKH, 0);
    EXPECT_EQ(SaltTable[0].MG, 0);
    EXPECT_EQ(RefSolutions[3].N3, 0);
    EXPECT_EQ(RefSolutions[3].PO4, 0);
    // Recipes, raising salts and reference solutions start at entry 1, whereas SaltTable[0] holds
    // a real salt.
    EXPECT_TRUE(NoPoXRecipes[0].name.text(1).isEmpty()) << "entry 0 is unused";
    EXPECT_TRUE(No3RaisingSalts[0].SaltName.isEmpty());
    EXPECT_TRUE(RefSolutions[0].Name.isEmpty());
}

} // namespace
