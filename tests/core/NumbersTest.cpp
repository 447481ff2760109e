/*
 * Checks the conversion between real numbers and text, with the rounding and clamping around it,
 * mostly against tables of inputs and expected results. The cases built on the InLocale fixture
 * run once per locale, so a reader or writer that took its decimal point from the C locale or Qt's
 * default would fail under a comma locale; the plain cases run once. One case feeds the writers'
 * output back to the lenient reader, which ties the two halves together. Another changes the
 * process-wide separator and has to put it back for the tests that follow.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "InLocale.h"
#include "core/FormatSettings.h"
#include "core/Numbers.h"

// The reader and the writers give the same in every locale.
using NumbersInEveryLocale = InLocale;
// Without this instantiation the TEST_P cases of the suite would have no locale to run in.
ORLO_IN_EVERY_LOCALE(NumbersInEveryLocale);

TEST_P(NumbersInEveryLocale, ParseFloatLenient) {
    // The last separator is the decimal one: "1.000.000" reads as 1000.000, so 1000. There are no
    // exponents and no leading plus: the "e" of "1e3" and the "+" of "+5" act as the decimal
    // point, giving 1.3 and 0.5. A blank inside ends the number, so "1 000" is 1.
    const struct { const char* text; double value; } cases[] = {
        {"", 0}, {"   ", 0}, {"-", 0}, {"abc", 0}, {"1,5", 1.5}, {"1.5", 1.5}, {" 7 ", 7},
        {"+5", 0.5}, {"1.234,56", 1234.56}, {"1,234.56", 1234.56}, {"12,5", 12.5}, {"1.000.000", 1000},
        {"1 000", 1}, {"-3,5", -3.5}, {"1e3", 1.3}, {"12abc", 0}, {"5.", 5}, {",25", 0.25}, {"3-4", 0},
        {"34.80000", 34.8}, {"\t8,25\r\n", 8.25},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ParseFloatLenient(QString::fromUtf8(c.text)), c.value) << '"' << c.text << '"';
    // The zero character is joined in separately because a const char* entry of the table would
    // end at it.
    EXPECT_EQ(ParseFloatLenient(QStringLiteral("1") + QChar(0) + QStringLiteral("5")), 0);
}

// A plain decimal of up to 15 digits is read without from_chars: to the same value, to the last
// bit, as from_chars gives for it, on either side of that length and with any number of decimals.
TEST_P(NumbersInEveryLocale, PlainDecimalsReadAsFromCharsReadsThem) {
    // The sign is taken off first and applied to the result, so "-0.00" yields minus zero.
    const auto reference = [](const std::string& text) {
        const bool negative = text[0] == '-';
        double v = 0;
        std::from_chars(text.data() + (negative ? 1 : 0), text.data() + text.size(), v, std::chars_format::fixed);
        return negative ? -v : v;
    };
    const auto check = [&](const std::string& text) {
        const double got = ParseFloatLenient(QString::fromStdString(text));
        // The bits are compared because == holds 0.0 and -0.0 equal and would miss a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(reference(text))) << text;
    };
    // These lie around the 15-digit limit. 9007199254740993 is 2^53 + 1, which no double holds, so
    // it also checks the rounding of the longer path.
    for (const char* text : {"0.1", "0.3", "-0.00", "5.", ".5", "123456789012345", "12345678901234.5", "0.000000000000001",
                             "999999999999999", "9007199254740993", "1234567890123456.7", "0.30000000000000004"})
        check(text);
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    // Unsigned arithmetic wraps by definition, so the sequence is the same on every run and a
    // failing text comes up again. The low bits of such a generator repeat after short periods;
    // the shift drops them and keeps the upper 31.
    const auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return state >> 33;
    };
    for (int n = 0; n < 20000; ++n) {
        const int digits = 1 + static_cast<int>(next() % 18);
        const int decimals = static_cast<int>(next() % (digits + 1));
        std::string text = n % 2 ? "-" : "";
        for (int k = 0; k < digits; ++k) {
            // With 5 digits and 2 decimals the point goes in before k = 3, as in "123.45". With no
            // decimals k never reaches the position and no point is written; with all digits as
            // decimals the text starts with the point.
            if (k == digits - decimals) text += '.';
            text += static_cast<char>('0' + next() % 10);
        }
        check(text);
    }
}

TEST_P(NumbersInEveryLocale, ParseFloatLenientDef) {
    // A minus is not read as a sign here, unlike in ParseFloatLenient: "-1" gives 0.1 and "-1.5"
    // falls back to the default, as empty text and "abc" do.
    const struct { const char* text; double value; } cases[] = {
        {"35,0", 35}, {"-1.5", 34.8}, {"", 34.8}, {"-1", 0.1}, {" 34.8", 34.8}, {"34.8", 34.8},
        {"1.02319", 1.02319}, {"1 000", 1}, {"abc", 34.8}, {"1.234,5", 1234.5},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ParseFloatLenientDef(QString::fromUtf8(c.text), 34.8), c.value) << '"' << c.text << '"';
    // An embedded zero character gives 0, not the default.
    EXPECT_EQ(ParseFloatLenientDef(QStringLiteral("3") + QChar(0), 34.8), 0);
}

TEST(Numbers, RoundFloatHalvesToEven) {
    // 0.125, 0.375 and 2.5 are exact in binary and so true ties: 12.5 hundredths go to 12, 37.5 to
    // 38. Negative digits round left of the point: 1250 is 12.5 hundreds, which gives 1200.
    const struct { double in; int digits; double out; } cases[] = {
        {12.3456, 2, 12.35}, {0.125, 2, 0.12}, {0.375, 2, 0.38}, {2.5, 0, 2}, {3.5, 0, 4}, {-0.125, 2, -0.12},
        {1250, -2, 1200},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(RoundFloat(c.in, c.digits), c.out) << c.in;
}

TEST(Numbers, ClampedIntHoldsEveryRealWithinTheType) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    // The lowest int is written as a difference because 2147483648 does not fit an int literal.
    // NaN has no nearest integer and gives the second argument, here -7.
    const struct { double in; int out; } cases[] = {
        {0, 0}, {-0.0, 0}, {41, 41}, {-41, -41}, {2147483647.0, 2147483647}, {2147483648.0, 2147483647},
        {-2147483648.0, -2147483647 - 1}, {-2147483649.0, -2147483647 - 1}, {3e9, 2147483647},
        {1e308, 2147483647}, {inf, 2147483647}, {-inf, -2147483647 - 1}, {4.6e20, 2147483647},
        {std::nan(""), -7},
    };
    for (const auto& c : cases) EXPECT_EQ(ClampedInt(c.in, -7), c.out) << c.in;
    // As a double this literal is already 2^63, one above the largest long long, so it must be
    // clamped before any cast.
    EXPECT_EQ(ClampedInt<long long>(9223372036854775807.0), std::numeric_limits<long long>::max());
    EXPECT_EQ(ClampedInt<long long>(-9223372036854775808.0), std::numeric_limits<long long>::lowest());
    EXPECT_EQ(ClampedInt<long long>(-1e300), std::numeric_limits<long long>::lowest());
    // The literal itself rounds to 9007199254740992 before the call.
    EXPECT_EQ(ClampedInt<long long>(9007199254740993.0), 9007199254740992LL);
    EXPECT_EQ(ClampedInt<long long>(std::nan("")), 0);
}

TEST(Numbers, PositiveOnly) {
    for (auto f : {PositiveOnly, ZeroIfNegative}) {
        EXPECT_EQ(f(-0.001), 0);
        EXPECT_EQ(f(0), 0);
        EXPECT_EQ(f(2.5), 2.5);
        // NaN passes through; it needs isnan because it never equals itself.
        EXPECT_TRUE(std::isnan(f(std::nan(""))));
    }
}

TEST_P(NumbersInEveryLocale, FixedWriter) {
    // Ties go to the even digit (-2.5 gives "-2"), a value that rounds to zero loses its minus,
    // and NaN is written as zero.
    const struct { double v; int decimals; char sep; const char* text; } cases[] = {
        {34.8, 2, ',', "34,80"}, {34.8, 2, '.', "34.80"}, {1e20, 1, '.', "100000000000000000000.0"},
        {1e-7, 3, ',', "0,000"}, {-0.0001, 2, '.', "0.00"}, {-2.5, 0, '.', "-2"}, {0.125, 2, '.', "0.12"},
        {1.02319, 5, ',', "1,02319"}, {std::nan(""), 2, '.', "0.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatRealFixed(c.v, c.decimals, QLatin1Char(c.sep)).toStdString(), c.text) << c.v;
        // Appended to a line that already holds text, the same text follows it.
        QString line = QStringLiteral("<|-");
        AppendRealFixed(line, c.v, c.decimals, QLatin1Char(c.sep));
        EXPECT_EQ(line.toStdString(), std::string("<|-") + c.text) << c.v;
    }
}

TEST_P(NumbersInEveryLocale, GeneralWriter) {
    // At most 15 significant digits are kept, without exponent or trailing zeros. 0.1 + 0.2 is
    // slightly above 0.3 and comes out as "0.3"; longer integers are filled up with zeros.
    const struct { double v; char sep; const char* text; } cases[] = {
        {34.8, ',', "34,8"}, {34.8, '.', "34.8"}, {0, '.', "0"}, {-0.0, '.', "0"}, {100, '.', "100"},
        {1e-5, ',', "0,00001"}, {1e20, '.', "100000000000000000000"}, {1.0 / 3, '.', "0.333333333333333"},
        {-1234.5678, ',', "-1234,5678"}, {0.1 + 0.2, '.', "0.3"}, {123456789012345678.0, '.', "123456789012346000"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatRealGeneral(c.v, QLatin1Char(c.sep)).toStdString(), c.text) << c.v;
    // The longest texts: the smallest and the largest double.
    EXPECT_EQ(FormatRealGeneral(-std::numeric_limits<double>::denorm_min(), QLatin1Char(',')).toStdString(),
              "-0," + std::string(323, '0') + "494065645841247");
    // The largest double has 309 digits before the point: 15 significant ones and 294 zeros.
    EXPECT_EQ(FormatRealGeneral(std::numeric_limits<double>::max(), QLatin1Char('.')).toStdString(),
              "179769313486232" + std::string(294, '0'));
}

// The user's decimal separator is set in one place; the writers without a separator of their own
// follow it, the records of the files and the service keep their fixed ".".
TEST(Numbers, WritersFollowTheOneSetterOfTheUsersSeparator) {
    const QChar saved = LocaleDecimalSeparator();
    for (const char sep : {',', '.'}) {
        InitFormatSettings(QLatin1Char(sep));
        EXPECT_EQ(LocaleDecimalSeparator(), QLatin1Char(sep));
        // 34.8 with two decimals and in the general form, written with the separator just set.
        EXPECT_EQ(FormatRealFixed(34.8, 2).toStdString(), std::string("34") + sep + "80");
        EXPECT_EQ(FormatRealGeneral(34.8).toStdString(), std::string("34") + sep + "8");
        EXPECT_EQ(FileFormatSettings().DecimalSeparator, QLatin1Char('.'));
        EXPECT_EQ(NimboNumberFormatSettings().DecimalSeparator, QLatin1Char('.'));
        EXPECT_EQ(FileFormatSettings().ShortDateFormat, QStringLiteral("DD/MM/YYYY"));
        EXPECT_EQ(DisplayFormatSettings().ShortDateFormat, QStringLiteral("dd.mm.yy"));
    }
    // The checks above are EXPECTs, which do not leave the test, so this restore is reached even
    // after a failure.
    InitFormatSettings(saved);
}

TEST_P(NumbersInEveryLocale, WrittenRealsReadBack) {
    for (double v : {34.8, 1.02319, -0.000123, 1e-9, 98765.4321, 1e15, -7.0}) {
        for (char sep : {'.', ','}) {
            const QString g = FormatRealGeneral(v, QLatin1Char(sep));
            // Rounding to 15 significant digits shifts a value by at most 5e-15 of its size, which
            // this margin covers.
            EXPECT_NEAR(ParseFloatLenient(g), v, std::fabs(v) * 1e-14) << g.toStdString();
            const QString f = FormatRealFixed(v, 6, QLatin1Char(sep));
            // Six decimals allow an error of half a millionth: 1e-9 is written as zero and still
            // passes. The relative part covers large values such as 1e15.
            EXPECT_NEAR(ParseFloatLenient(f), v, 5e-7 + std::fabs(v) * 1e-15) << f.toStdString();
        }
    }
}

// What an editor makes of a typed text: the decimal comma and the decimal point alike, never a
// group separator, in every locale.
TEST_P(NumbersInEveryLocale, EditedReals) {
    using enum EditedReal;
    // A single separator is always the decimal one, so "1,026" is 1.026 and not 1026; a second one
    // is refused. Incomplete marks a text that can still grow into a number, such as "-" or ",".
    // Decimals counts the digits as typed, so "007.50" has 2, and both value and decimals stay 0
    // unless the state is Number.
    const struct { const char* text; EditedReal state; double value; int decimals; } cases[] = {
        {"1.026", Number, 1.026, 3},    {"1,026", Number, 1.026, 3},    {"35.5", Number, 35.5, 1},
        {"35,5", Number, 35.5, 1},      {" 35,5\t", Number, 35.5, 1},   {"-2,5", Number, -2.5, 1},
        {"+2.5", Number, 2.5, 1},       {"\u22122,50", Number, -2.5, 2}, {"1.", Number, 1, 0},
        {",5", Number, 0.5, 1},         {"007.50", Number, 7.5, 2},     {"-0", Number, 0, 0},
        {"1026", Number, 1026, 0},      {"0,00001", Number, 0.00001, 5},
        {"", Incomplete, 0, 0},         {"  ", Incomplete, 0, 0},       {"-", Incomplete, 0, 0},
        {"+", Incomplete, 0, 0},        {",", Incomplete, 0, 0},        {"-.", Incomplete, 0, 0},
        {"\u2212", Incomplete, 0, 0},
        {"1.026,5", Refused, 0, 0},     {"1,026.5", Refused, 0, 0},     {"1.000.000", Refused, 0, 0},
        {"1,,5", Refused, 0, 0},        {"1 026", Refused, 0, 0},       {"1\u00a0026,5", Refused, 0, 0},
        {"1\u202f026,5", Refused, 0, 0}, {"1'026.5", Refused, 0, 0},    {"abc", Refused, 0, 0},
        {"12a", Refused, 0, 0},         {"1e3", Refused, 0, 0},         {"--1", Refused, 0, 0},
        {"1-", Refused, 0, 0},          {"- 1", Refused, 0, 0},         {"0x10", Refused, 0, 0},
        {"inf", Refused, 0, 0},         {"nan", Refused, 0, 0},         {"\u0661\u0662", Refused, 0, 0},
        {"---", Refused, 0, 0},
    };
    for (const auto& c : cases) {
        const EditedRealText r = ReadEditedReal(QString::fromUtf8(c.text));
        EXPECT_EQ(r.state, c.state) << '"' << c.text << '"';
        EXPECT_EQ(r.value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(r.decimals, c.decimals) << '"' << c.text << '"';
    }
    // 10^400 lies beyond the largest double and is refused instead of becoming infinity.
    EXPECT_EQ(ReadEditedReal(QStringLiteral("1") + QString(400, QLatin1Char('0'))).state, EditedReal::Refused);
    // The table's comparison cannot tell minus zero from zero, so the sign is checked on its own.
    EXPECT_FALSE(std::signbit(ReadEditedReal(QStringLiteral("-0,0")).value));
}
