#include <gtest/gtest.h>

#include <QDate>
#include <ctime>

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
    return FormatTDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss.zzz"), v, FileFormatSettings).toStdString();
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
    const QString text = FormatTDateTime(FileFormatSettings.ShortDateFormat + QLatin1Char(' ') + FileFormatSettings.LongTimeFormat,
                                         v, FileFormatSettings);
    EXPECT_EQ(text, QStringLiteral("04/07/2026 09:05:03"));
    EXPECT_EQ(SecureStrToDateTime(text), v);
    EXPECT_EQ(FormatTDateTime(DisplayFormatSettings.ShortDateFormat, v, DisplayFormatSettings), QStringLiteral("04.07.26"));
    EXPECT_EQ(FormatTDateTime(QStringLiteral("D/M/Y"), v, NimboNumberFormatSettings), QStringLiteral("4.7.26"));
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
