// The version history: its block form in both languages, and the headers.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QVersionNumber>

#include "i18n/VersionHistory.h"

namespace {

struct Block {
    QString version, date;
    int changes = 0;
};

// Reads the text back as blocks; a line out of the form fails the test.
std::vector<Block> ParseBlocks(const QString& text) {
    std::vector<Block> blocks;
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    // Equal counts mean that each line feed belongs to a CR LF pair; a bare one would make the
    // left side larger.
    EXPECT_EQ(text.count(QLatin1Char('\n')), text.count(QStringLiteral("\r\n")));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // The final line break leaves an empty item after the split. Without removing it, a separator
    // at the very end would seem to have a line after it.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    static const QRegularExpression separator(QStringLiteral("^-{10,}$"));
    // Two to four numeric parts, then an optional date, either year first or day.month.year.
    // "Version 2.10 (3.4.2021)" gives "2.10" and "3.4.2021"; without a date the second capture is
    // empty.
    static const QRegularExpression heading(QStringLiteral("^Version (\\d+(?:\\.\\d+){1,3})(?: \\((\\d{4}-\\d{2}-\\d{2}|\\d{1,2}\\.\\d{1,2}\\.\\d{4})\\))?$"));
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.isEmpty()) continue; // blank lines between blocks
        if (separator.match(line).hasMatch()) {
            EXPECT_LT(i + 1, lines.size()) << "a separator ends the text";
            if (i + 1 >= lines.size()) break;
            // Takes the heading together with its separator. A heading without a separator before
            // it therefore reaches the change-line check below and fails there.
            const auto m = heading.match(lines[++i]);
            EXPECT_TRUE(m.hasMatch()) << "not a version heading: " << lines[i].toStdString();
            // After a failed match the captures are empty, but the block is still added, so the
            // lines that follow are counted and checked too.
            blocks.push_back({m.captured(1), m.captured(2), 0});
            continue;
        }
        EXPECT_TRUE(line.startsWith(QStringLiteral("- ")) && line.size() > 3) << "not a change line: " << line.toStdString();
        EXPECT_FALSE(blocks.empty()) << "a change before the first block";
        if (!blocks.empty()) ++blocks.back().changes;
    }
    return blocks;
}

TEST(VersionHistory, BlocksNewestFirstInBothLanguages) {
    const auto german = ParseBlocks(VersionHistoryText(1));
    const auto english = ParseBlocks(VersionHistoryText(2));
    ASSERT_GE(german.size(), 2u);
    // Has to stop the test on a mismatch, because the loop uses the German index for the English
    // blocks as well.
    ASSERT_EQ(german.size(), english.size());
    for (size_t i = 0; i < german.size(); ++i) {
        EXPECT_EQ(german[i].version, english[i].version);
        EXPECT_EQ(german[i].date, english[i].date);
        EXPECT_EQ(german[i].changes, english[i].changes) << german[i].version.toStdString();
        EXPECT_GE(german[i].changes, 1);
        if (i > 0) {
            // QVersionNumber compares part by part as numbers, so 2.10 is above 2.9, which a text
            // comparison would reverse. Strictly greater also rules out the same version twice.
            EXPECT_GT(QVersionNumber::fromString(german[i - 1].version), QVersionNumber::fromString(german[i].version));
        }
    }
    // The newest block is the running version, with its release date.
    EXPECT_EQ(german.front().version, QStringLiteral(ORLO_VERSION_TEXT));
    EXPECT_FALSE(german.front().date.isEmpty());
    EXPECT_NE(VersionHistoryText(1), VersionHistoryText(2));
}

TEST(VersionHistory, GermanForGermanAndEnglishForEveryOtherLanguage) {
    for (int l = 2; l <= 7; ++l) EXPECT_EQ(VersionHistoryText(l), VersionHistoryText(2)) << l;
    EXPECT_TRUE(VersionHistoryText(1).contains(QStringLiteral("Sprachen")));
}

TEST(VersionHistory, UpdateHeaders) {
    EXPECT_EQ(VersionUpdatedHeader(2), QStringLiteral("OrloCalculator has been updated to a new version!"));
    // Dutch has the English line.
    EXPECT_EQ(VersionUpdatedHeader(5), VersionUpdatedHeader(2));
    QSet<QString> distinct;
    for (int l = 1; l <= 7; ++l) {
        const QString h = VersionUpdatedHeader(l);
        distinct.insert(h);
        // Swedish and French write the name in two words.
        const bool twoWords = l == 3 || l == 4;
        EXPECT_EQ(h.contains(QStringLiteral("Orlo Calculator")), twoWords) << l << " " << h.toStdString();
        EXPECT_EQ(h.contains(QStringLiteral("OrloCalculator")), !twoWords) << l << " " << h.toStdString();
    }
    // Seven languages give six headers because 2 and 5 share one. Another language falling back on
    // the English line would lower the count.
    EXPECT_EQ(distinct.size(), 6);
    EXPECT_EQ(VersionHistoryHeader(), QStringLiteral("Version History"));
}

} // namespace
