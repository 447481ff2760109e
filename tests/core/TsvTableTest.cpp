#include <gtest/gtest.h>

#include <string>

#include "core/TsvTable.h"

extern const TsvTable kTsv_generator_sample;

TEST(TsvTable, GeneratedFromTheDataFile) {
    const TsvTable& t = kTsv_generator_sample;
    EXPECT_STREQ(t.file, "tests/core/data/generator_sample.tsv");
    ASSERT_EQ(t.rows, 3);
    ASSERT_EQ(t.cols, 3);
    EXPECT_EQ(t.column("row"), 0);
    EXPECT_EQ(t.column("value"), 1);
    EXPECT_EQ(t.column("text"), 2);
    EXPECT_EQ(t.column("missing"), -1);
    EXPECT_EQ(t.at(0, 0).number, 1);
    EXPECT_EQ(t.at(0, 1).number, -2.5);
    EXPECT_EQ(t.at(1, 1).number, 0.001);
    EXPECT_EQ(std::string(t.at(0, 2).text), "line\r\nnext");
    EXPECT_EQ(std::string(t.at(1, 2).text), "tab\there \\ \"quoted\" ?? \xC3\xA4\xE2\x80\x8B");
    EXPECT_EQ(std::string(t.at(2, 2).text), "");
}
