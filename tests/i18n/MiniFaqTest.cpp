// The built-in mini FAQ: its data file, the 30 x 7 tables and what every language holds.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <set>

#include "core/TsvTable.h"
#include "i18n/MiniFaq.h"
#include "i18n/TextTable.h"
#include "support/ProcessState.h"

extern const TsvTable kTsv_mini_faq;

namespace {

// Words of four letters or more in a line.
int Words(const QString& line) {
    // A run of letters is counted when the next non-letter ends it, which is why a blank is
    // appended: without it a word at the very end would be lost. "- Magnesium: 1300 mg/l" gives 1,
    // as digits end a run and "mg" and "l" are too short.
    int words = 0, run = 0;
    for (const QChar c : line + QLatin1Char(' ')) {
        if (c.isLetter()) { ++run; continue; }
        if (run >= 4) ++words;
        run = 0;
    }
    return words;
}

const char* const kLanguageNames[7] = {"German", "English", "Swedish", "French", "Dutch", "Spanish", "Italian"};

TEST(MiniFaqData, OneTitleAndOneAnswerLinePerUsedEntry) {
    const TsvTable& t = kTsv_mini_faq;
    // Must stop the test on failure: the loop below indexes nine header names by t.cols.
    ASSERT_EQ(t.cols, 2 + kLanguageCount);
    const char* names[] = {"id", "field", "de", "en", "sv", "fr", "nl", "es", "it"};
    for (int c = 0; c < t.cols; ++c) EXPECT_STREQ(t.header[c], names[c]);
    std::set<std::pair<int, std::string>> seen;
    for (int r = 0; r < t.rows; ++r) {
        const int id = static_cast<int>(t.at(r, 0).number);
        const std::string field = t.at(r, 1).text;
        EXPECT_TRUE(id >= 1 && id <= kMiniFaqUsedEntries) << "line " << r + 2 << ": entry " << id;
        EXPECT_TRUE(field == "title" || field == "answer") << "line " << r + 2 << ": field " << field;
        EXPECT_TRUE(seen.insert({id, field}).second) << "line " << r + 2 << ": entry " << id << " " << field << " twice";
    }
    // Together with the range, field and duplicate checks above, this count means that no title or
    // answer is missing.
    EXPECT_EQ(seen.size(), 2u * kMiniFaqUsedEntries);
}

TEST(MiniFaqTable, TwentyTwoEntriesInEveryLanguageAndEmptySlotsAfter) {
    const MiniFaqTable& t = BuiltInMiniFaq();
    EXPECT_EQ(t.Titles.size(), 210u);
    EXPECT_EQ(t.Answers.size(), 210u);
    for (int id = 1; id <= kMiniFaqEntries; ++id)
        for (int l = 1; l <= kLanguageCount; ++l) {
            // Works in both directions: a used entry must have text in each language, and a slot
            // after the used ones must stay empty. Trimming makes a cell of blanks count as empty.
            const bool used = id <= kMiniFaqUsedEntries;
            EXPECT_EQ(!t.Title(id, l).trimmed().isEmpty(), used) << "title " << id << " " << kLanguageNames[l - 1];
            EXPECT_EQ(!t.Answer(id, l).trimmed().isEmpty(), used) << "answer " << id << " " << kLanguageNames[l - 1];
        }
    for (int l = 1; l <= kLanguageCount; ++l) EXPECT_TRUE(t.Available(l)) << kLanguageNames[l - 1];
}

TEST(MiniFaqTable, NoEnglishOutsideTheEnglishColumn) {
    const MiniFaqTable& t = BuiltInMiniFaq();
    for (int id = 1; id <= kMiniFaqUsedEntries; ++id)
        for (int l = 1; l <= kLanguageCount; ++l) {
            if (l == 2) continue;
            EXPECT_NE(t.Title(id, l), t.Title(id, 2)) << "title " << id << " " << kLanguageNames[l - 1];
            EXPECT_NE(t.Answer(id, l), t.Answer(id, 2)) << "answer " << id << " " << kLanguageNames[l - 1];
            // Not a single sentence copied from the English answer either (lines of values and
            // formulas such as "- Magnesium: 1300 mg/l" are the same in every language).
            const QStringList english = t.Answer(id, 2).split(QStringLiteral("\r\n"));
            // Lines with fewer than four longer words are skipped, so shared values and formulas
            // pass while a whole sentence left in English is caught.
            for (const QString& line : t.Answer(id, l).split(QStringLiteral("\r\n")))
                if (Words(line) >= 4) {
                    EXPECT_FALSE(english.contains(line)) << "answer " << id << " " << kLanguageNames[l - 1] << ": " << line.toStdString();
                }
        }
}

TEST(MiniFaqTable, SimilarLengthInEveryLanguage) {
    const MiniFaqTable& t = BuiltInMiniFaq();
    for (int id = 1; id <= kMiniFaqUsedEntries; ++id) {
        // Held as double so that the ratios below are not cut to whole numbers. For an English
        // answer of 2000 characters, a translation must have more than 1500 and fewer than 2700.
        // An empty English text fails as well, because the division then gives infinity or NaN.
        const double title = t.Title(id, 2).size(), answer = t.Answer(id, 2).size();
        for (int l = 1; l <= kLanguageCount; ++l) {
            const double rt = t.Title(id, l).size() / title, ra = t.Answer(id, l).size() / answer;
            EXPECT_TRUE(rt > 0.5 && rt < 2.0) << "title " << id << " " << kLanguageNames[l - 1] << ": " << rt;
            EXPECT_TRUE(ra > 0.75 && ra < 1.35) << "answer " << id << " " << kLanguageNames[l - 1] << ": " << ra;
        }
    }
}

TEST(MiniFaqTable, TitlesAreOneLineAndAnswersBreakInCrLf) {
    const MiniFaqTable& t = BuiltInMiniFaq();
    for (int id = 1; id <= kMiniFaqUsedEntries; ++id)
        for (int l = 1; l <= kLanguageCount; ++l) {
            const QString title = t.Title(id, l), answer = t.Answer(id, l);
            EXPECT_FALSE(title.contains(QLatin1Char('\n')) || title.contains(QLatin1Char('\r'))) << id << " " << l;
            // Equal counts here and in the next check mean that each LF follows a CR and each CR
            // precedes an LF. "a\nb\r\n" would fail with two LFs against one pair.
            EXPECT_EQ(answer.count(QLatin1Char('\n')), answer.count(QStringLiteral("\r\n"))) << id << " " << l;
            EXPECT_EQ(answer.count(QLatin1Char('\r')), answer.count(QStringLiteral("\r\n"))) << id << " " << l;
            EXPECT_LE(answer.size(), 4100) << id << " " << l;
        }
}

TEST(MiniFaqTable, EnglishTitlesAsTheProgramShowsThem) {
    const MiniFaqTable& t = BuiltInMiniFaq();
    EXPECT_EQ(t.Title(1, 2), QStringLiteral("Which water parameters should be measured?"));
    EXPECT_EQ(t.Title(12, 2), QStringLiteral("Why are there so many recipes for Balling method? Which one is the best?"));
    // The comparison is exact, so the two blanks after the colon are part of the expected title.
    EXPECT_EQ(t.Title(18, 2), QStringLiteral("How to set up a new aquarium:  Filters?"));
    EXPECT_EQ(t.Title(22, 2), QStringLiteral("How to determine my aquariums water volumina?"));
}

TEST(MiniFaqTable, SlotsAndRanges) {
    EXPECT_EQ(MiniFaqSlot(1, 1), 0);
    EXPECT_EQ(MiniFaqSlot(2, 1), 7);
    // The slot is (id - 1) * 7 + (language - 1), here 29 * 7 + 6 = 209, the last of the 210.
    EXPECT_EQ(MiniFaqSlot(30, 7), 209);
    MiniFaqTable t;
    t.Titles[MiniFaqSlot(3, 4)] = QStringLiteral("x");
    EXPECT_EQ(t.Title(3, 4), QStringLiteral("x"));
    EXPECT_TRUE(t.Title(0, 1).isEmpty());
    EXPECT_TRUE(t.Title(31, 1).isEmpty());
    // Entry and language need their own range checks: by the formula alone, (3, 0) would land on
    // slot 13, the Italian title of entry 2, and (3, 8) on slot 21, the German title of entry 4.
    EXPECT_TRUE(t.Title(3, 0).isEmpty());
    EXPECT_TRUE(t.Title(3, 8).isEmpty());
    // Availability looks at entry 1 only.
    EXPECT_FALSE(t.Available(4));
    // Entry 3 already has a title in language 4, which was not enough. A title in entry 1 is, even
    // with its answer still empty.
    t.Titles[MiniFaqSlot(1, 4)] = QStringLiteral("y");
    EXPECT_TRUE(t.Available(4));
    EXPECT_FALSE(t.Available(0));
}

TEST(FaqLanguage, FollowsOnlyValidLanguages) {
    const ProcessStateGuard processState;
    // Restores FaqLanguage when the test ends, so the values set here do not reach other tests.
    for (int l : {1, 7, 4}) {
        SetFaqLanguage(l);
        EXPECT_EQ(FaqLanguage, l);
    }
    // A rejected number leaves the previous choice in place. The loop above ends with 4, so that
    // is the value expected here; reordering its list changes this expectation.
    for (int bad : {0, 8, -1}) {
        SetFaqLanguage(bad);
        EXPECT_EQ(FaqLanguage, 4);
    }
}

} // namespace
