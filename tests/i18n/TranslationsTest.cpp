// The six translated columns of the text table: every row with an English text is translated,
// with the same line breaks and edge blanks, and only the rows listed here (names of elements,
// units, codes, words that are the same in that language) read as the English cell.
#include <gtest/gtest.h>

#include <QStringList>
#include <map>
#include <set>

#include "core/Units.h"
#include "i18n/TextTable.h"

namespace {

struct SameAsEnglish {
    int row;
    const char* languages; // column codes, comma-separated
};
const SameAsEnglish kSameAsEnglish[] = {
    {27, "fr,nl,it"},
    {62, "fr"},
    {93, "fr"},
    {94, "fr"},
    {95, "de,sv,nl"},
    {96, "de,fr,nl"},
    {99, "de,sv,fr,nl"},
    {101, "fr"},
    {102, "fr"},
    {103, "de,sv,fr,nl"},
    {132, "de,sv,fr,nl,es,it"},
    {133, "de,sv,fr,nl,es,it"},
    {134, "de,sv,fr,nl,es,it"},
    {171, "fr,es"},
    {207, "fr"},
    {210, "de,sv,fr,nl,es,it"},
    {236, "fr"},
    {265, "nl"},
    {267, "de,sv,nl"},
    {347, "de,sv,nl,it"},
    {360, "de,sv,fr,it"},
    {373, "fr,nl,it"},
    {387, "fr"},
    {395, "fr"},
    {424, "fr"},
    {481, "fr"},
    {501, "de"},
    {502, "de"},
    {505, "de"},
    {522, "de,sv,fr,nl,es,it"},
    {551, "sv,nl"},
    {597, "nl"},
    {637, "es"},
    {638, "de,it"},
    {733, "it"},
    {760, "de,sv,fr,it"},
    {811, "de,sv,fr,nl"},
    {812, "fr"},
    {814, "de,sv,nl"},
    {815, "de,sv,nl"},
    {817, "de,fr,nl"},
    {818, "de,fr"},
    {819, "fr"},
    {823, "de,fr,nl"},
    {824, "it"},
    {826, "fr"},
    {827, "de,sv,fr"},
    {832, "de,sv"},
    {833, "nl"},
    {835, "de,fr,nl"},
    {836, "fr,es"},
    {843, "fr"},
    {845, "de,sv,nl,es,it"},
    {992, "de,sv,fr,nl,es,it"},
    {1037, "fr"},
    {1123, "nl"},
    {1176, "de,sv,fr,nl,es,it"},
    {1178, "de,sv,nl,es"},
    {1186, "es"},
    {1368, "de,sv,fr,nl"},
    {1379, "de,fr"},
    {1512, "fr"},
    {1513, "nl"},
    {1514, "nl"},
    {1516, "de,fr,nl"},
    {1749, "de,sv,fr"},
    {1762, "nl"},
    {1871, "de,fr,nl"},
    {1872, "fr"},
    {1881, "es,it"},
    {1944, "de,sv,fr,nl,it"},
    {1946, "fr"},
    {1947, "de,sv,fr,nl"},
    {1948, "fr"},
    {2002, "de,sv,fr,nl,it"},
    {2003, "de,sv,fr,nl,it"},
    {2800, "de,sv,fr,nl,es,it"}, // the minutes' unit
    {2501, "sv,nl,es,it"},
    {2507, "nl"},
    {2508, "nl"},
    {3103, "de,sv,fr"}, // "Port"
    {3105, "it"},       // "Password"
    {3400, "de,sv,fr,nl,es,it"}, // a product or laboratory name
    {3401, "de,sv,fr,nl,es,it"}, // a product or laboratory name
    {3402, "de,sv,fr,nl,es,it"}, // a product or laboratory name
    {3403, "de,sv,fr,nl,es,it"}, // a product or laboratory name
    {3404, "de,sv,fr,nl,es,it"}, // a product or laboratory name
    {3405, "de,sv,fr,nl,es,it"}, // a product or laboratory name
    {3406, "de,sv,fr,nl,es,it"}, // a product or laboratory name
    {3407, "de,sv,fr,nl,es,it"}, // a product or laboratory name
    {3408, "de,sv,fr,nl,es,it"}, // a product or laboratory name
    {3411, "de"},       // "Name"
    {3412, "fr"},       // "Minutes"
    {3414, "de,sv,nl"}, // "Autostart"
    {3416, "de,sv,nl"}, // "Start"
    {3417, "nl"},       // "Stop"
    {3418, "de,sv,fr,nl,es,it"}, // "ICP"
};

const char* const kCodes[kLanguageCount] = {"de", "en", "sv", "fr", "nl", "es", "it"};
// Rows that are not translations: the unit rows (metric and US columns only), the rows that read
// the same in every column, the FAQ notice written in each language, and the service's locale codes.
const std::set<int> kNotTranslated = {137, 138, 139, 140, 142, 149, 151, 152, 349, 350, 435, 436, 753, 772,
                                      143, 148, 848, 230, 604, 720,
                                      3500,                    // the calendar's one wording of "full"
                                      3602, 3603, 3604, 3605}; // "Server: %1", "PC: %1", "Auto-Update", "---"

int lineBreaks(const QString& s) { return static_cast<int>(s.count(QStringLiteral("\r\n"))); }
int leadingBlanks(const QString& s) {
    int n = 0;
    while (n < s.size() && s[n] == QLatin1Char(' ')) ++n;
    return n;
}
int trailingBlanks(const QString& s) {
    int n = 0;
    while (n < s.size() && s[s.size() - 1 - n] == QLatin1Char(' ')) ++n;
    return n;
}

class Translations : public ::testing::Test {
protected:
    static void SetUpTestSuite() { FillUiTextTable(); }
};

} // namespace

TEST_F(Translations, EveryEnglishRowHasAllSixTranslationsOfTheSameShape) {
    std::map<int, QStringList> same;
    for (const SameAsEnglish& s : kSameAsEnglish) same[s.row] = QString::fromLatin1(s.languages).split(QLatin1Char(','));
    int rows = 0;
    for (int row = 1; row <= kTextRowCount; ++row) {
        const QString en = UiText(row, 2);
        if (en.isEmpty() || kNotTranslated.count(row) || row == 837 || row == 1291) continue;
        ++rows;
        for (int c = 1; c <= kLanguageCount; ++c) {
            if (c == 2) continue;
            const QString t = UiText(row, c);
            const std::string where = std::to_string(row) + "/" + kCodes[c - 1];
            ASSERT_FALSE(t.isEmpty()) << where;
            EXPECT_EQ(lineBreaks(t), lineBreaks(en)) << where;
            EXPECT_EQ(leadingBlanks(t), leadingBlanks(en)) << where;
            EXPECT_EQ(trailingBlanks(t), trailingBlanks(en)) << where;
            const bool listed = same.count(row) && same[row].contains(QString::fromLatin1(kCodes[c - 1]));
            EXPECT_EQ(t == en, listed) << where << (listed ? ": listed but translated" : ": reads as the English cell");
        }
    }
    EXPECT_GT(rows, 1400);
}

TEST_F(Translations, ComposedRowsAreCompleteInEveryLanguage) {
    CompleteQuestionMailRow(QStringLiteral("9.8.7.6"), QStringLiteral("help@example.invalid"));
    for (int c = 1; c <= kLanguageCount; ++c) {
        const QString mail = UiText(837, c);
        EXPECT_TRUE(mail.contains(QStringLiteral("9.8.7.6")) && mail.contains(QStringLiteral("help@example.invalid")))
            << kCodes[c - 1] << ": " << mail.toStdString();
        const QString joined = UiText(1291, c);
        EXPECT_TRUE(joined.contains(UiText(4, c)) && joined.contains(UiText(696, c))) << kCodes[c - 1];
        EXPECT_FALSE(joined.contains(QLatin1Char('%'))) << kCodes[c - 1];
    }
}

TEST_F(Translations, UnitAndLanguageNeutralRowsAreUntouched) {
    for (int row : {137, 138, 139, 140, 142, 149, 151, 152, 349, 350, 435, 436, 753, 772}) {
        EXPECT_FALSE(UiText(row, 1).isEmpty()) << row;
        EXPECT_FALSE(UiText(row, 2).isEmpty()) << row;
        for (int c = 3; c <= kLanguageCount; ++c) EXPECT_TRUE(UiText(row, c).isEmpty()) << row << "/" << c;
    }
    for (int row : {143, 148, 848, 230})
        for (int c = 2; c <= kLanguageCount; ++c) EXPECT_EQ(UiText(row, c), UiText(row, 1)) << row;
    const char* const codes[] = {"de", "en", "se", "fr", "nl", "es", "it"};
    for (int c = 1; c <= kLanguageCount; ++c) EXPECT_EQ(UiText(720, c), QString::fromLatin1(codes[c - 1]));
}
