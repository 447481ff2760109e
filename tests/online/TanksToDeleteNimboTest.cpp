/*
 * Adds tank identifiers to the list of pending service deletions in a temporary folder, then reads
 * the file back to check content and order.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "online/TanksToDeleteNimbo.h"
#include "storage/TextFile.h"

TEST(TanksToDeleteNimbo, TanksToDeleteOnTheServiceAreAppendedOnce) {
    QTemporaryDir tmp;
    EXPECT_EQ(Add2Tanks2DeleteInNimbo(tmp.path(), QStringLiteral("A")), 1);
    EXPECT_EQ(Add2Tanks2DeleteInNimbo(tmp.path(), QStringLiteral("B")), 2);
    // A repeated identifier adds no line, so the count stays 2.
    EXPECT_EQ(Add2Tanks2DeleteInNimbo(tmp.path(), QStringLiteral("A")), 2);
    QStringList lines;
    ASSERT_TRUE(ReadTextFileLines(tmp.filePath(TanksToDeleteFileName), lines));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}
