/*
 * Checks the tables generated from TSV files: looking up a column by name, reading cells as number
 * or text, and the UTF-16 copy that each cell holds beside its UTF-8 text. Two sample tables pin
 * down exact values and awkward characters, then a loop compares both encodings cell by cell
 * across the listed tables.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/TsvTable.h"
#include "core/TsvText.h"
#include "tables/CamData.h"

// A table added to the loop below needs a declaration here, unless an included header has one.
extern const TsvTable kTsv_generator_sample;
extern const TsvTable kTsv_generator_utf16;
extern const TsvTable kTsv_ui_texts;
extern const TsvTable kTsv_language_bindings;
extern const TsvTable kTsv_mini_faq;
extern const TsvTable kTsv_terms_of_use;
extern const TsvTable kTsv_version_history;
extern const TsvTable kTsv_no3_raising_salts;
extern const TsvTable kTsv_po4_raising_salts;
extern const TsvTable kTsv_nopox_recipes;
extern const TsvTable kTsv_ref_solutions;
extern const TsvTable kTsv_salts;
extern const TsvTable kTsv_water_params;

TEST(TsvTable, GeneratedFromTheDataFile) {
    const TsvTable& t = kTsv_generator_sample;
    EXPECT_STREQ(t.file, "tests/core/data/generator_sample.tsv");
    // ASSERT stops the test on a wrong size, before at() is called with indexes that might not
    // exist.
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

// Each cell's UTF-16 text is its UTF-8 text converted, in every generated table: characters
// beyond 16 bits (two units), hex digits right after an escaped character, the escapes, empty
// cells (empty, not null, as a conversion gives them).
TEST(TsvTable, EveryTextIsThereInUtf16Too) {
    const TsvTable& sample = kTsv_generator_utf16;
    ASSERT_EQ(sample.rows, 5);
    EXPECT_EQ(TsvText(sample.at(0, 1)), QString::fromUtf16(u"\u00e4bc\tdef"));
    EXPECT_EQ(TsvText(sample.at(1, 1)), QString::fromUtf16(u"\u20ac1F \U0001F420a\U0001F420"));
    // The euro sign, 1, F and the blank take four units, each fish a surrogate pair of two, and
    // the a between them one: 4 + 2 + 1 + 2 = 9.
    EXPECT_EQ(sample.at(1, 1).length16, 9);
    EXPECT_EQ(TsvText(sample.at(2, 1)), QString::fromUtf16(u"\u00a0\u00ff0\u007f9\"?\\"));
    EXPECT_EQ(TsvText(sample.at(4, 1)), QStringLiteral("\r\n"));
    for (const TsvTable* t : {&kTsv_generator_sample, &kTsv_generator_utf16, &kTsv_ui_texts, &kTsv_language_bindings,
                              &kTsv_mini_faq, &kTsv_terms_of_use, &kTsv_version_history, &kTsv_cam_names, &kTsv_cam_flags,
                              &kTsv_cam_chemistry, &kTsv_cam_containers, &kTsv_cam_mixing, &kTsv_cam_texts, &kTsv_cam_traces,
                              &kTsv_no3_raising_salts, &kTsv_po4_raising_salts, &kTsv_nopox_recipes, &kTsv_ref_solutions,
                              &kTsv_salts, &kTsv_water_params}) {
        SCOPED_TRACE(t->file);
        // Without this a table with no rows would pass unchecked.
        ASSERT_GT(t->rows, 0);
        for (int r = 0; r < t->rows; ++r)
            for (int c = 0; c < t->cols; ++c) {
                const TsvCell& cell = t->at(r, c);
                const QString converted = QString::fromUtf8(cell.text);
                const QString text = TsvText(cell);
                ASSERT_EQ(text, converted) << "row " << r << " column " << c;
                // QString treats null and empty as equal, so the comparison above can't tell them
                // apart.
                ASSERT_EQ(text.isNull(), converted.isNull()) << "row " << r << " column " << c;
                // The unit right after the counted length must be the terminator, so the length
                // and the stored text have to agree.
                ASSERT_EQ(cell.text16[cell.length16], u'\0') << "row " << r << " column " << c;
            }
    }
}
