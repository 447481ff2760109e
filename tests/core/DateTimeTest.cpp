#include <gtest/gtest.h>

#include <QDate>
#include <cmath>
#include <ctime>
#include <limits>

#include "core/DateTime.h"

namespace {
// The local-time cases are written for Central European time, whatever zone the machine has.
const bool kZoneSet = [] {
    qputenv("TZ", "Europe/Berlin");
    tzset();
    return true;
}();

class DateTimeTest : public ::testing::Test {
protected:
    void SetUp() override { InitFormatSettings(); }
};

std::string show(TDateTime v) {
    return FormatTDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss.zzz"), v, FileFormatSettings()).toStdString();
}
} // namespace

TEST_F(DateTimeTest, EncodingMatchesTheDayCount) {
    EXPECT_EQ(EncodeDateTime(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDateTime(1980, 12, 31), 29586.0);
    EXPECT_EQ(NullDate, 29586.0);
    EXPECT_DOUBLE_EQ(NullDateTime, 29586.5 + 1.0 / 86400000.0);
    EXPECT_DOUBLE_EQ(NimboNullStamp, 25569.0 + 1.0 / 86400000.0);
    EXPECT_EQ(EncodeDateTime(2025, 1, 1, 12), 45658.5);
    // Before the epoch the time of day still counts forward from the day's start.
    EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6), -1.25);
    EXPECT_EQ(show(-1.25), "29/12/1899 06:00:00.000");
    EXPECT_EQ(show(NullDateTime), "31/12/1980 12:00:00.001");
    TDateTime out = 0;
    EXPECT_FALSE(TryEncodeDateTime({2024, 2, 30, 0, 0, 0, 0}, out));
    EXPECT_FALSE(TryEncodeDateTime({2024, 1, 1, 24, 0, 0, 0}, out));
}

TEST_F(DateTimeTest, CorrectTDateTimeMovesOnlyAnExactMidnight) {
    const struct { TDateTime in, out; } cases[] = {
        {EncodeDateTime(2025, 1, 1), EncodeDateTime(2025, 1, 1, 0, 1)},
        {EncodeDateTime(2024, 3, 5, 0, 0, 0, 250), EncodeDateTime(2024, 3, 5, 0, 1, 0, 250)},
        {EncodeDateTime(2025, 1, 1, 12), EncodeDateTime(2025, 1, 1, 12)},
        {EncodeDateTime(2025, 1, 1, 0, 0, 30), EncodeDateTime(2025, 1, 1, 0, 0, 30)},
        {EncodeDateTime(2025, 1, 1, 13, 0, 0), EncodeDateTime(2025, 1, 1, 13, 0, 0)}, // whole hours stay
        {NullDateTime, NullDateTime},
    };
    for (const auto& c : cases) EXPECT_EQ(show(CorrectTDateTime(c.in)), show(c.out)) << show(c.in);
}

TEST_F(DateTimeTest, SecureStrToDateTime) {
    const int year = QDate::currentDate().year();
    const struct { const char* text; TDateTime expected; } cases[] = {
        {"", NullDateTime},
        {"31/12/2024 23:59:58", EncodeDateTime(2024, 12, 31, 23, 59, 58)},
        {"7/3/24", EncodeDateTime(2024, 3, 7, 0, 1)},
        {"7/3/99", EncodeDateTime(2099, 3, 7, 0, 1)},
        {"31/12/2024 00:00:00", EncodeDateTime(2024, 12, 31, 0, 1)},
        {" 1 / 2 / 2023  10:20 ", EncodeDateTime(2023, 2, 1, 10, 20)},
        {"01/02/2023 10:20:30.456", EncodeDateTime(2023, 2, 1, 10, 20, 30, 456)},
        {"5/6", EncodeDateTime(year, 6, 5, 0, 1)},
        {"2024-12-31", EncodeDateTime(2024, 12, 31, 0, 1)},
        {"31.12.2024", EncodeDateTime(2024, 12, 31, 0, 1)},
        {"12-31-2024", EncodeDateTime(2024, 12, 31, 0, 1)},
        {"2024.02.03 08:09:10", EncodeDateTime(2024, 2, 3, 8, 9, 10)},
        {"ab", NullDateTime},
        {"garbage", NullDateTime},
        {"32/13/2024", NullDateTime},
        {"2024x", NullDateTime},
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(SecureStrToDateTime(QString::fromUtf8(c.text))), show(c.expected)) << '"' << c.text << '"';
    // A plain number read by the locale's conversion is a day count.
    EXPECT_EQ(show(SecureStrToDateTime(QStringLiteral("45658.5"))), show(45658.5));
}

TEST_F(DateTimeTest, FileFormatRoundTrip) {
    const TDateTime v = EncodeDateTime(2026, 7, 4, 9, 5, 3);
    const QString text = FormatTDateTime(FileFormatSettings().ShortDateFormat + QLatin1Char(' ') + FileFormatSettings().LongTimeFormat,
                                         v, FileFormatSettings());
    EXPECT_EQ(text, QStringLiteral("04/07/2026 09:05:03"));
    EXPECT_EQ(SecureStrToDateTime(text), v);
    EXPECT_EQ(FormatTDateTime(DisplayFormatSettings().ShortDateFormat, v, DisplayFormatSettings()), QStringLiteral("04.07.26"));
    EXPECT_EQ(FormatTDateTime(QStringLiteral("D/M/Y"), v, NimboNumberFormatSettings()), QStringLiteral("4.7.26"));
}

// A date never set is shown as nothing, not as 30.12.1899 or the null date of the files; the day
// before and after the null date are real dates.
TEST_F(DateTimeTest, ADateNeverSetIsShownEmpty) {
    const QString format = QStringLiteral("dd.mm.yyyy hh:nn");
    const struct { TDateTime value; const char* shown; } cases[] = {
        {0, ""},
        {NullDate, ""},
        {NullDateTime, ""},
        {EncodeDateTime(1980, 12, 31, 12, 0, 0), ""}, // the null date as a file keeps it, without milliseconds
        {EncodeDateTime(1980, 12, 30, 23, 59), "30.12.1980 23:59"},
        {EncodeDateTime(1981, 1, 1), "01.01.1981 00:00"},
        {EncodeDateTime(2024, 3, 5, 14, 30), "05.03.2024 14:30"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatShownDateTime(format, c.value).toStdString(), c.shown) << c.value;
}

// The files hold dates of four-digit years: 1 January 0001 (day -693593, the days from it to
// 30 December 1899 counted by hand: 1898 years of 365 days, 460 leap days, 363 days of 1899) to
// 31 December 9999 (day 2958465). A value outside, or no number, is no date: it decodes as the
// stored null date, is written as that, is shown as nothing, and a text naming one is not read
// as a date.
TEST_F(DateTimeTest, OnlyDatesOfFourDigitYearsAreDates) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct { const char* what; TDateTime value; bool date; const char* written; } cases[] = {
        {"the first day", -693593, true, "01/01/0001 00:00:00.000"},
        {"the first day's last moment", -693593 - 86399999 / 86400000.0, true, "01/01/0001 23:59:59.999"},
        {"the day before it", -693594, false, "31/12/1980 12:00:00.001"},
        {"the last day's last moment", 2958465 + 86399999 / 86400000.0, true, "31/12/9999 23:59:59.999"},
        {"a moment that rounds up beyond the last day", 2958466 - 0.1 / 86400000.0, true, "31/12/9999 23:59:59.999"},
        {"the day after the last", 2958466, false, "31/12/1980 12:00:00.001"},
        {"a million days before the epoch", -1e6, false, "31/12/1980 12:00:00.001"},
        {"1e308 days", 1e308, false, "31/12/1980 12:00:00.001"},
        {"4.6e20 days", 4.6e20, false, "31/12/1980 12:00:00.001"},
        {"minus 4.6e20 days", -4.6e20, false, "31/12/1980 12:00:00.001"},
        {"an infinity", inf, false, "31/12/1980 12:00:00.001"},
        {"not a number", std::nan(""), false, "31/12/1980 12:00:00.001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsDateTimeInRange(c.value), c.date);
        EXPECT_EQ(show(c.value), c.written);
        if (!c.date) {
            EXPECT_TRUE(IsNullDate(c.value));
            EXPECT_EQ(FormatShownDateTime(QStringLiteral("dd.mm.yyyy"), c.value), QString());
        }
    }
    EXPECT_EQ(MinDateTime, -693593.0);
    EXPECT_EQ(show(MaxDateTime), "31/12/9999 23:59:59.999");
    // Years outside 1 to 9999 are refused when encoded.
    TDateTime out = 7;
    EXPECT_FALSE(TryEncodeDateTime({10000, 1, 1}, out));
    EXPECT_FALSE(TryEncodeDateTime({0, 1, 1}, out));
    EXPECT_FALSE(TryEncodeDateTime({-839, 2, 2}, out));
    EXPECT_EQ(out, 7);
    // Texts that name no date of that range are no date.
    for (const char* text : {"1e308", "-1000000", "-1e6", "4.6e20", "2958466", "inf", "nan", "1/1/10000", "01/01/99999 10:00"})
        EXPECT_EQ(show(SecureStrToDateTime(QString::fromLatin1(text))), show(NullDateTime)) << text;
    EXPECT_EQ(show(SecureStrToDateTime(QStringLiteral("2958465"))), "31/12/9999 00:01:00.000");
    EXPECT_EQ(show(SecureStrToDateTime(QStringLiteral("-693593"))), "01/01/0001 00:01:00.000");
}

// The tests run with TZ=Europe/Berlin (CET/CEST, the rules of the date concerned).
TEST_F(DateTimeTest, UtcAndLocalTime) {
    const struct { TDateTime utc, local; } cases[] = {
        {EncodeDateTime(2025, 1, 15, 12, 0, 0, 7), EncodeDateTime(2025, 1, 15, 13, 0, 0, 7)},  // winter
        {EncodeDateTime(2025, 7, 15, 12, 0), EncodeDateTime(2025, 7, 15, 14, 0)},              // summer
        {EncodeDateTime(2025, 12, 31, 23, 30), EncodeDateTime(2026, 1, 1, 0, 30)},             // across the year
        {EncodeDateTime(1975, 7, 15, 12, 0), EncodeDateTime(1975, 7, 15, 13, 0)},              // no summer time then
    };
    for (const auto& c : cases) {
        EXPECT_EQ(show(UTCToLocalTime(c.utc)), show(c.local));
        EXPECT_EQ(show(LocalTimeToUTC(c.local)), show(c.utc));
    }
}
