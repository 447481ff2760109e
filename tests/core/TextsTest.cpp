#include <gtest/gtest.h>

#include <QRegularExpression>
#include <set>

#include "core/Identifiers.h"
#include "core/Texts.h"

TEST(Texts, StripBrackets) {
    // The last flag stands for braces, the first two together for round and square brackets. Only
    // the brackets go; the text between them stays.
    EXPECT_EQ(StripBrackets(QStringLiteral("{AB-12}"), false, false, true), QStringLiteral("AB-12"));
    EXPECT_EQ(StripBrackets(QStringLiteral("(a)[b]{c}"), false, false, true), QStringLiteral("(a)[b]c"));
    EXPECT_EQ(StripBrackets(QStringLiteral("(a)[b]{c}"), true, true, false), QStringLiteral("ab{c}"));
}

TEST(Texts, IsIntegerStr) {
    // Decimal numbers must fit a signed 32-bit integer, while hex may use all 32 bits: 2147483648
    // fails, 0XFFFFFFFF passes. Blanks are accepted in front but not behind.
    const struct { const char* text; bool ok; } cases[] = {
        {"0", true}, {"  42", true}, {"-17", true}, {"+5", true}, {"2147483647", true}, {"-2147483648", true},
        {"2147483648", false}, {"$FF", true}, {"x1a", true}, {"0x7FFFFFFF", true}, {"0XFFFFFFFF", true},
        {"$100000000", false}, {"", false}, {" ", false}, {"-", false}, {"12 ", false}, {"1.5", false},
        {"0x", false}, {"abc", false}, {"٣", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsIntegerStr(QString::fromUtf8(c.text)), c.ok) << '"' << c.text << '"';
}

TEST(Texts, CheckIfEMailAdress) {
    const struct { const char* text; bool ok; } cases[] = {
        {"a@b.c", true}, {"a@bc", false}, {"a@.bc", false}, {"a@bc.", false}, {"@b.c", false}, {"ab.c@", false},
        {" a@b.c", false}, {"a@b.c ", false}, {"", false}, {"   ", false}, {"Ä@b.c", false}, {"a:b@c.d", false},
        {"a@b.c@d", true}, {"a@b@.c", true}, {"ab(c)@d.e", false}, {"name@example.org", true},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckIfEMailAdress(QString::fromUtf8(c.text)), c.ok) << '"' << c.text << '"';
}

TEST(Texts, IsEmailPattern) {
    const struct { const char* text; bool ok; } cases[] = {
        {"ab@cd.e", true}, {"a@cd.e", false}, {"ab@c.e", false}, {"AB@CD.E", true}, {"ab@cd.", false},
        {"x.y-z@mail.example.com", true}, {"ab@cd.e!", true}, {"éb@cd.e", false}, {"ab@cd", false},
        {"_b@cd.e", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsEmailPattern(QString::fromUtf8(c.text)), c.ok) << '"' << c.text << '"';
}

TEST(Identifiers, PlainGuid) {
    const QString id = CreateGuid(false);
    EXPECT_EQ(id.size(), 36);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(id).hasMatch()) << id.toStdString();
}

TEST(Identifiers, ExtendedGuid) {
    // The length is 36 + 1 + 3 or 4 + 1 + 4 + 4 + 8, so 57 or 58.
    const QRegularExpression form(QStringLiteral("^[0-9A-F-]{36}-([0-9]{3,4})-0000([0-9A-F]{4})([0-9A-F]{8})$"));
    std::set<QString> seen;
    for (int i = 0; i < 2000; ++i) {
        const QString id = CreateGuid(true);
        const auto m = form.match(id);
        ASSERT_TRUE(m.hasMatch()) << id.toStdString();
        EXPECT_TRUE(id.size() == 57 || id.size() == 58);
        const int n = m.captured(1).toInt();
        EXPECT_GE(n, 100);
        EXPECT_LE(n, 9998);
        EXPECT_NE(m.captured(2).toUInt(nullptr, 16), 0u);
        const uint second = m.captured(3).toUInt(nullptr, 16);
        EXPECT_GE(second, 1u);
        // 2147483646 is 2^31 - 2.
        EXPECT_LE(second, 2147483646u);
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 2000u);
}
