// The program's own version, its two integer encodings and the release date of the build.
#include "core/OwnVersion.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

TEST(VersionStrToInt, FourPartsWeightedAndMissingOrNonNumericPartsAsMinusOne) {
    struct Case {
        const char* version;
        qint64 number; // a * 10,000,000 + b * 10,000 + c * 100 + d, worked out by hand
    } const cases[] = {
        {"2.6.4.0", 20060400},          // 20,000,000 + 60,000 + 400
        {"2.6.10.0", 20061000},         // 20,000,000 + 60,000 + 1,000
        {"1.0.0.0", 10000000},
        {"99.99.99.99", 990999999},     // 990,000,000 + 990,000 + 9,900 + 99
        {"0.0.0.0", 0},
        {"2.6", 20059899},              // 20,000,000 + 60,000 - 100 - 1
        {"2.x.1.0", 19990100},          // 20,000,000 - 10,000 + 100
        {"", -10010101},                // every part -1
        {"2.6.4.0.7", 20060400},        // a fifth part does not count
        {"2.6.4.", 20060399},           // an empty fourth part is -1
        {"2.6.4.0beta", 20060399},      // not a number: -1
        {"-1.0.0.0", -10000000},
        {"2.6.4.99999999999", 20060399}, // beyond an integer: not a number
    };
    for (const Case& c : cases) EXPECT_EQ(VersionStrToInt(QString::fromLatin1(c.version)), c.number) << c.version;
}

TEST(VersionStrToInt, TheComparisonOfTheUpdateCheck) {
    struct Case {
        const char* own;
        const char* announced;
        bool newer;
    } const cases[] = {
        {"2.6.4.0", "2.6.10.0", true}, // 20,061,000 > 20,060,400: a plain text comparison would say older
        {"2.6.4.0", "2.6.4.0", false},
        {"2.6.4.0", "2.6.3.9", false},
        {"2.6.4.0", "3.0.0.0", true},
        {"2.6.4.0", "", false},        // no version announced
        {"2.6.4.0", "2.6", false},     // 20,059,899
        {"2.6.4.0", "2.6.4.1", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VersionStrToInt(QString::fromLatin1(c.announced)) > VersionStrToInt(QString::fromLatin1(c.own)), c.newer)
            << c.own << " / " << c.announced;
}

TEST(OwnVersionInt, TwoDigitsPerPart) {
    struct Case {
        const char* version;
        int number;
    } const cases[] = {
        {"2.6.4.0", 2060400}, {"1.0.0.0", 1000000}, {"99.99.99.99", 99999999}, {"0.0.0.1", 1},
        {"2.6", 2060000},     // the missing parts count as 0
        {"2.6.104.0", 2060400}, // a part beyond 99 keeps its last two digits
    };
    for (const Case& c : cases) EXPECT_EQ(TwoDigitVersionInt(QString::fromLatin1(c.version)), c.number) << c.version;
}

TEST(OwnVersion, FromTheBuildsProjectVersion) {
    EXPECT_EQ(GetOwnVersionText(), QStringLiteral(ORLO_VERSION_TEXT));
    EXPECT_EQ(GetOwnVersionStr(), QStringLiteral(ORLO_VERSION_TEXT));
    EXPECT_EQ(GetOwnVersionStr().split('.').size(), 4);
    EXPECT_EQ(GetOwnVersionInt(), TwoDigitVersionInt(QStringLiteral(ORLO_VERSION_TEXT)));
    // The release date is a date of the form YYYY-MM-DD.
    const QString date = OwnReleaseDate();
    EXPECT_EQ(date.size(), 10) << date.toStdString();
    EXPECT_TRUE(QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid()) << date.toStdString();
}

} // namespace
