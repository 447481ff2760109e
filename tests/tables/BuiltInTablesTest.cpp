#include <gtest/gtest.h>

#include "TablesTestSupport.h"
#include "tables/NoPoXRecipes.h"
#include "tables/RaisingSalts.h"
#include "tables/RefSolutions.h"
#include "tables/SaltTable.h"

namespace {

TEST(BuiltInTables, FilledOnceAndASecondCallChangesNothing) {
    FillBuiltInTables();
    EXPECT_EQ(SaltTable[0].name, " Sea Salt (theoretical)");
    EXPECT_EQ(SaltTable[1].DataSrc, UiText(253, 1)) << "the fill writes the German data source";
    EXPECT_EQ(No3RaisingSalts[5].SaltName, "NH4Cl");
    EXPECT_EQ(Po4RaisingSalts[8].SaltName, "KH2PO4");
    EXPECT_EQ(NoPoXRecipes[17].manufacturer, "Aqua Light");
    EXPECT_EQ(RefSolutions[3].Name, "ATI Analytics - Referenz");

    const TSaltRec savedSalt = SaltTable[2];
    const double savedDose = NoPoXRecipes[1].DosagePer1L[0];
    SaltTable[2].name = "changed after the fill";
    SaltTable[2].Ca = 1;
    NoPoXRecipes[1].DosagePer1L[0] = 9;
    FillBuiltInTables();
    EXPECT_EQ(SaltTable[2].name, "changed after the fill");
    EXPECT_EQ(SaltTable[2].Ca, 1);
    EXPECT_EQ(NoPoXRecipes[1].DosagePer1L[0], 9);
    SaltTable[2] = savedSalt;
    NoPoXRecipes[1].DosagePer1L[0] = savedDose;
}

TEST(BuiltInTables, RowZeroTakesItsNameFromTheTextTable) {
    FillBuiltInTables();
    {
        ProcessStateGuard english(2);
        RenameSaltRow0();
        EXPECT_EQ(SaltTable[0].name, UiText(159, 2));
    }
    SaltTable[0].name = " Sea Salt (theoretical)";
}

TEST(BuiltInTables, FieldsTheFillLeavesZero) {
    FillBuiltInTables();
    EXPECT_EQ(SaltTable[0].Ca, 0);
    EXPECT_EQ(SaltTable[0].dKH, 0);
    EXPECT_EQ(SaltTable[0].MG, 0);
    EXPECT_EQ(RefSolutions[3].N3, 0);
    EXPECT_EQ(RefSolutions[3].PO4, 0);
    EXPECT_TRUE(NoPoXRecipes[0].name.text(1).isEmpty()) << "entry 0 is unused";
    EXPECT_TRUE(No3RaisingSalts[0].SaltName.isEmpty());
    EXPECT_TRUE(RefSolutions[0].Name.isEmpty());
}

} // namespace
