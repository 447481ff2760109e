#include <gtest/gtest.h>

#include "core/TypedDate.h"

namespace {
const QVector<TDatePart> kDate = {TDatePart::Day, TDatePart::Month, TDatePart::Year};
const QVector<TDatePart> kDateTime = {TDatePart::Day, TDatePart::Month, TDatePart::Year, TDatePart::Hour, TDatePart::Minute};

// The date shown before the keeper types: 18 November 2026, 07:45:12.
const QDateTime kShown(QDate(2026, 11, 18), QTime(7, 45, 12));

std::optional<QDateTime> typed(const QVector<TDatePart>& parts, int from, const char* keys) {
    TDateTyping t(parts, from);
    for (const char* k = keys; *k; ++k) t.Type(QLatin1Char(*k));
    return t.Read(kShown, 2026);
}
} // namespace

TEST(TypedDate, TwoDigitYearsLieInTheHundredYearsAroundToday) {
    const struct {
        int digits, thisYear, year;
    } cases[] = {
        {26, 2026, 2026}, {25, 2026, 2025}, {0, 2026, 2000}, {45, 2026, 2045}, {46, 2026, 1946},
        {99, 2026, 1999}, {90, 2026, 1990}, {27, 2026, 2027}, {46, 2027, 2046}, {5, 2099, 2105},
    };
    for (const auto& c : cases) EXPECT_EQ(FullYearOfTwoDigits(c.digits, c.thisYear), c.year) << c.digits << " in " << c.thisYear;
}

// Each row: the keys typed from a part on, and the date read, or none where the keys give no
// date in the order day, month, year.
TEST(TypedDate, KeysAreReadDayMonthYear) {
    const struct {
        const char* keys;
        int from;
        QDate date; // invalid: refused
        QTime time; // invalid: the time shown stays
    } cases[] = {
        {"05.03.2025", 0, QDate(2025, 3, 5), {}},
        {"5.3.2025", 0, QDate(2025, 3, 5), {}},
        {"05032025", 0, QDate(2025, 3, 5), {}},
        {"5/3/25", 0, QDate(2025, 3, 5), {}},
        {"05-03-2025", 0, QDate(2025, 3, 5), {}},
        {"29.02.2024", 0, QDate(2024, 2, 29), {}},
        {"12/01/2026", 0, QDate(2026, 1, 12), {}},
        {"31.12", 0, QDate(2026, 12, 31), {}},         // a day the shown November lacks, then the month
        {"31", 0, {}, {}},                            // ... and without the month
        {"29.02.2027", 0, {}, {}},                    // a common year
        {"01/15/2027", 0, {}, {}},                    // month 15
        {"5.3.202", 0, {}, {}},                       // three digits of a year
        {"5.3.2", 0, {}, {}},
        {"00.03.2025", 0, {}, {}},
        {"5..3.2025", 0, QDate(2025, 3, 5), {}},      // a separator twice
        {"05.", 0, QDate(2026, 11, 5), {}},           // only the day
        {"12", 1, QDate(2026, 12, 18), {}},           // only the month
        {"25", 2, QDate(2025, 11, 18), {}},           // only the year, two digits
        {"2025", 2, QDate(2025, 11, 18), {}},
        {"0503202591", 0, QDate(2025, 3, 5), {}},     // keys after the last part are not taken
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        const auto r = typed(kDate, c.from, c.keys);
        ASSERT_EQ(r.has_value(), c.date.isValid());
        if (!r) continue;
        EXPECT_EQ(r->date(), c.date);
        EXPECT_EQ(r->time(), kShown.time()) << "a date alone keeps the time";
    }
    const struct {
        const char* keys;
        QDateTime read; // invalid: refused
    } times[] = {
        {"05.11.2025 18:30", QDateTime(QDate(2025, 11, 5), QTime(18, 30))},
        {"5.11.25 8:05", QDateTime(QDate(2025, 11, 5), QTime(8, 5))},
        {"051120250930", QDateTime(QDate(2025, 11, 5), QTime(9, 30))},
        {"05/11/2025 18.30", QDateTime(QDate(2025, 11, 5), QTime(18, 30))},
        {"05.11.2025 24:00", {}},
        {"05.11.2025 18:60", {}},
        {"05.11.2025", QDateTime(QDate(2025, 11, 5), kShown.time())},
    };
    for (const auto& c : times) {
        SCOPED_TRACE(c.keys);
        const auto r = typed(kDateTime, 0, c.keys);
        ASSERT_EQ(r.has_value(), c.read.isValid());
        if (r) EXPECT_EQ(*r, c.read);
    }
}

// A part ends with its last digit or a separator; a key taken back is as never typed.
TEST(TypedDate, PartsEndAndKeysAreTakenBack) {
    TDateTyping t(kDate, 0);
    EXPECT_FALSE(t.Type(QLatin1Char('.'))) << "nothing to end";
    EXPECT_FALSE(t.Type(QLatin1Char('x')));
    EXPECT_TRUE(t.Type(QLatin1Char('3')));
    EXPECT_FALSE(t.Settled());
    EXPECT_TRUE(t.Type(QLatin1Char('1')));
    EXPECT_TRUE(t.Settled());
    EXPECT_EQ(t.Current(), 1);
    EXPECT_TRUE(t.Type(QLatin1Char('.'))) << "confirms the end of the day";
    EXPECT_EQ(t.Current(), 1);
    EXPECT_FALSE(t.Type(QLatin1Char('.')));
    EXPECT_TRUE(t.Type(QLatin1Char('4')));
    EXPECT_FALSE(t.Read(kShown, 2026)) << "31 April";
    EXPECT_TRUE(t.TakeBack());
    EXPECT_TRUE(t.Type(QLatin1Char('1')));
    EXPECT_TRUE(t.Type(QLatin1Char('2')));
    EXPECT_EQ(t.Read(kShown, 2026)->date(), QDate(2026, 12, 31));
    for (const char c : {'2', '0', '2', '7'}) EXPECT_TRUE(t.Type(QLatin1Char(c)));
    EXPECT_EQ(t.Current(), 3);
    EXPECT_FALSE(t.Type(QLatin1Char('1'))) << "after the last part";
    EXPECT_EQ(t.Read(kShown, 2026)->date(), QDate(2027, 12, 31));
    while (t.TakeBack()) {}
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_EQ(t.Read(kShown, 2026), kShown);
}

// The keeper clicks into another part: what was typed into the others is kept. 31 typed while
// November is shown, then a click into the month and 12: 31 December.
TEST(TypedDate, AClickIntoAnotherPartKeepsWhatWasTyped) {
    TDateTyping t(kDate, 0);
    for (const char c : {'3', '1'}) t.Type(QLatin1Char(c));
    t.MoveTo(2);
    for (const char c : {'2', '0', '2', '5'}) t.Type(QLatin1Char(c));
    EXPECT_FALSE(t.Read(kShown, 2026)) << "31 November 2025";
    t.MoveTo(1);
    EXPECT_EQ(t.Current(), 1);
    for (const char c : {'1', '2'}) t.Type(QLatin1Char(c));
    EXPECT_EQ(t.Read(kShown, 2026)->date(), QDate(2025, 12, 31));
    // Typed on from the month into the year: the year is typed anew.
    for (const char c : {'2', '7'}) t.Type(QLatin1Char(c));
    EXPECT_FALSE(t.Settled());
    EXPECT_EQ(t.Read(kShown, 2026)->date(), QDate(2027, 12, 31));
    // A part left half typed by a click ends there.
    TDateTyping half(kDate, 0);
    half.Type(QLatin1Char('5'));
    half.MoveTo(1);
    half.Type(QLatin1Char('3'));
    half.MoveTo(2);
    EXPECT_TRUE(half.Ended(0) && half.Ended(1));
    EXPECT_EQ(half.Read(kShown, 2026)->date(), QDate(2026, 3, 5));
    EXPECT_TRUE(half.TakeBack()) << "the click is taken back";
    EXPECT_EQ(half.Current(), 1);
}
