/*
 * Handles moments stored as a count of days from 30 December 1899, with the time of day as the
 * fraction. TryEncodeDateTime and DecodeDateTime carry this format, and the conversions to Qt,
 * between time zones and to text go through them at a resolution of one millisecond. Reading text
 * tries several date forms in turn and ends in a null moment instead of an error. Now and NowUtc
 * share one replaceable clock source.
 */
#include "core/DateTime.h"
#include "core/Clock.h"

#include <QLocale>
#include <QTimeZone>
#include <cmath>

#include "core/Numbers.h"
#include "core/Texts.h"

namespace {
constexpr double kMsecPerDay = 86400000.0;
constexpr long long kLastMsecOfDay = 86399999;
const QDate kEpoch(1899, 12, 30);
constexpr int kFirstYear = 1, kLastYear = 9999;
// The day numbers of 1 January 0001 and 31 December 9999.
constexpr double kFirstDay = -693593, kLastDay = 2958465;
} // namespace

// Before the epoch the time of day counts away from the date part, so the first day's last
// moment lies below its number, and the last day's last moment above.
const TDateTime MinDateTime = kFirstDay;
const TDateTime MaxDateTime = kLastDay + kLastMsecOfDay / kMsecPerDay;

// The bounds lie one day outside because the time of day counts away from zero: noon on 1 January
// 0001 is -693593.5. NaN fails both comparisons and so is out of range.
bool IsDateTimeInRange(TDateTime value) { return value > kFirstDay - 1 && value < kLastDay + 1; }

// On failure out keeps its old value, which CorrectTDateTime and EncodeDateTime rely on.
bool TryEncodeDateTime(const TDateTimeParts& p, TDateTime& out) {
    if (p.year < kFirstYear || p.year > kLastYear || !QDate::isValid(p.year, p.month, p.day)) return false;
    if (p.hour < 0 || p.hour > 23 || p.minute < 0 || p.minute > 59 || p.second < 0 || p.second > 59 ||
        p.msec < 0 || p.msec > 999)
        return false;
    // 1 January 1900, 06:00 is day 2 and 0.25, so 2.25; 29 December 1899, 06:00 is day -1 and
    // 0.25, so -1.25.
    const double days = static_cast<double>(kEpoch.daysTo(QDate(p.year, p.month, p.day)));
    const double time = (((p.hour * 60.0 + p.minute) * 60.0 + p.second) * 1000.0 + p.msec) / kMsecPerDay;
    // Before the epoch the date part counts down while the time of day still counts up.
    out = days >= 0 ? days + time : days - time;
    return true;
}

// Parts that name no valid moment give 0, which IsNullDate counts as null.
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec) {
    TDateTime v = 0;
    TryEncodeDateTime({year, month, day, hour, minute, second, msec}, v);
    return v;
}

namespace {
TDateTimeParts NullDateTimeParts() { return {1980, 12, 31, 12, 0, 0, 1}; }
} // namespace

TDateTimeParts DecodeDateTime(TDateTime value) {
    TDateTimeParts p;
    // A value out of range decodes to 31 December 1980, 12:00:00.001, the same moment as
    // NullDateTime.
    if (!IsDateTimeInRange(value)) return NullDateTimeParts();
    double days = std::trunc(value);
    long long ms = ClampedInt<long long>(std::round(std::fabs(value - days) * kMsecPerDay));
    if (ms > kLastMsecOfDay) { // rounded up to the next midnight, unless that lies beyond the range
        const double next = days + (value >= 0 ? 1 : -1);
        if (next >= kFirstDay && next <= kLastDay) {
            ms = 0;
            days = next;
        } else {
            ms = kLastMsecOfDay;
        }
    }
    // One conversion of the day number for all three parts.
    kEpoch.addDays(ClampedInt<qint64>(days)).getDate(&p.year, &p.month, &p.day);
    p.hour = static_cast<int>(ms / 3600000);
    p.minute = static_cast<int>(ms / 60000 % 60);
    p.second = static_cast<int>(ms / 1000 % 60);
    p.msec = static_cast<int>(ms % 1000);
    return p;
}

// These constants are computed at program start from kEpoch, so they must stay below it in this
// file. NullDate is 29586, a whole number that IsNullDate can compare exactly.
const TDateTime NullDate = EncodeDateTime(1980, 12, 31);
const TDateTime NullDateTime = EncodeDateTime(1980, 12, 31, 12, 0, 0, 1);
const TDateTime NimboNullStamp = EncodeDateTime(1970, 1, 1, 0, 0, 0, 1);

QDateTime TDateTimeToQDateTime(TDateTime value, Qt::TimeSpec spec) {
    const TDateTimeParts p = DecodeDateTime(value);
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second, p.msec), spec);
}

TDateTime QDateTimeToTDateTime(const QDateTime& value) {
    const QDate d = value.date();
    const QTime t = value.time();
    return EncodeDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec());
}

namespace {
std::function<qint64()>& ClockSource() {
    static std::function<qint64()> source;
    return source;
}
} // namespace

void SetClockSource(std::function<qint64()> msecsSinceEpochUtc) { ClockSource() = std::move(msecsSinceEpochUtc); }

QDateTime CurrentDateTimeUtc() {
    const auto& source = ClockSource();
    return source ? QDateTime::fromMSecsSinceEpoch(source(), Qt::UTC) : QDateTime::currentDateTimeUtc();
}

TDateTime Now() { return QDateTimeToTDateTime(CurrentDateTimeUtc().toLocalTime()); }
TDateTime NowUtc() { return QDateTimeToTDateTime(CurrentDateTimeUtc()); }

TDateTime UTCToLocalTime(TDateTime AValue) {
    return QDateTimeToTDateTime(TDateTimeToQDateTime(AValue, Qt::UTC).toLocalTime());
}

TDateTime LocalTimeToUTC(TDateTime AValue) {
    return QDateTimeToTDateTime(TDateTimeToQDateTime(AValue, Qt::LocalTime).toUTC());
}

// Moves a moment within the first second of a day to one minute past midnight and keeps its
// milliseconds: 00:00:00.500 becomes 00:01:00.500. A value out of range decodes to noon and comes
// back unchanged.
TDateTime CorrectTDateTime(TDateTime MyTDateTime) {
    TDateTimeParts p = DecodeDateTime(MyTDateTime);
    if (p.hour != 0 || p.minute != 0 || p.second != 0) return MyTDateTime;
    p.minute = 1;
    TDateTime out = MyTDateTime;
    TryEncodeDateTime(p, out);
    return out;
}

namespace {

enum class DateOrder { DMY, YMD, MDY };

// A small scanner over the text of a date: numbers, separators and blanks.
class Scanner {
public:
    explicit Scanner(const QString& s) : s_(s) {}
    void blanks() { while (i_ < s_.size() && s_[i_] == QLatin1Char(' ')) ++i_; }
    bool number(int& value, int* digits = nullptr) {
        blanks();
        const qsizetype start = i_;
        long long v = 0;
        while (i_ < s_.size() && s_[i_] >= QLatin1Char('0') && s_[i_] <= QLatin1Char('9')) {
            v = v * 10 + (s_[i_].unicode() - '0');
            // Stops long runs of digits before v or the int result can overflow; 100000 itself
            // still passes.
            if (v > 100000) return false;
            ++i_;
        }
        if (i_ == start) return false;
        value = static_cast<int>(v);
        // Leading zeros count, so 0024 has four digits and readDateTime adds no century to it.
        if (digits) *digits = static_cast<int>(i_ - start);
        return true;
    }
    bool take(QChar c) {
        blanks();
        if (i_ < s_.size() && s_[i_] == c) { ++i_; return true; }
        return false;
    }
    bool atEnd() { blanks(); return i_ >= s_.size(); }

private:
    // Only a reference: the text must outlive the scanner.
    const QString& s_;
    qsizetype i_ = 0;
};

int currentYear() { return QDate::currentDate().year(); }

// Day, month and year separated by dateSep in the given order, optionally followed by
// h:n[:s[.z]]. Two numbers are day and month (month and day) of the current year; a year of
// one or two digits lies in the current century.
bool readDateTime(const QString& text, QChar dateSep, DateOrder order, TDateTime& out) {
    Scanner sc(text);
    int n[3] = {0, 0, 0}, digits[3] = {0, 0, 0}, count = 0;
    if (!sc.number(n[0], &digits[0])) return false;
    count = 1;
    while (count < 3 && sc.take(dateSep)) {
        if (!sc.number(n[count], &digits[count])) return false;
        ++count;
    }
    // A lone number is left for readWithLocale, which may take it as a day number.
    if (count < 2) return false;
    TDateTimeParts p;
    int yearDigits = 4;
    if (count == 2) {
        p.year = currentYear();
        if (order == DateOrder::DMY) { p.day = n[0]; p.month = n[1]; }
        else { p.month = n[0]; p.day = n[1]; }
    } else if (order == DateOrder::DMY) {
        p.day = n[0]; p.month = n[1]; p.year = n[2]; yearDigits = digits[2];
    } else if (order == DateOrder::MDY) {
        p.month = n[0]; p.day = n[1]; p.year = n[2]; yearDigits = digits[2];
    } else {
        p.year = n[0]; p.month = n[1]; p.day = n[2]; yearDigits = digits[0];
    }
    // In 2025, 24 becomes 2024 and 99 becomes 2099.
    if (yearDigits <= 2 && count == 3) p.year += currentYear() / 100 * 100;
    p.hour = p.minute = p.second = p.msec = 0;
    if (!sc.atEnd()) {
        if (!sc.number(p.hour) || !sc.take(QLatin1Char(':')) || !sc.number(p.minute)) return false;
        if (sc.take(QLatin1Char(':'))) {
            if (!sc.number(p.second)) return false;
            // The digits are whole milliseconds, not a decimal fraction: .5 means 5 ms.
            if (sc.take(QLatin1Char('.')) && !sc.number(p.msec)) return false;
        }
        if (!sc.atEnd()) return false;
    }
    return TryEncodeDateTime(p, out);
}

bool readWithLocale(const QString& text, TDateTime& out) {
    const QLocale loc = QLocale::system();
    const QDateTime dt = loc.toDateTime(text, QLocale::ShortFormat);
    if (dt.isValid()) {
        const QDate d = dt.date();
        const QTime t = dt.time();
        if (TryEncodeDateTime({d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()}, out)) return true;
    }
    const QDate d = loc.toDate(text, QLocale::ShortFormat);
    if (d.isValid() && TryEncodeDateTime({d.year(), d.month(), d.day()}, out)) return true;
    // A day number: only one of a date the files can hold.
    bool ok = false;
    const double v = loc.toDouble(text, &ok);
    if (ok && IsDateTimeInRange(v)) { out = v; return true; }
    return false;
}

// The file format's separator with the day first is tried before the system's short formats, and a
// guess at separator and order comes last. A text that fits several forms is read by the earliest
// of them.
TDateTime readDate(const QString& text) {
    if (text.isEmpty()) return NullDateTime;
    TDateTime v = 0;
    if (readDateTime(text, FileFormatSettings().DateSeparator, DateOrder::DMY, v)) return v;
    if (readWithLocale(text, v)) return v;
    if (text.size() < 3) return NullDateTime;
    QChar sep;
    // Looks for the separator from the third character on: in 2024-03-05 that finds the dash at
    // index 4.
    for (qsizetype i = 2; i < text.size(); ++i) {
        if (IsIntegerStr(QString(text[i]))) continue;
        sep = text[i];
        break;
    }
    if (sep != QLatin1Char('.') && sep != QLatin1Char('-') && sep != QLatin1Char('/')) return NullDateTime;
    // Year first wins: a text 05-03-24 that gets this far is 24 March 2005, while 5/3/2024 fails
    // as year first, since 2024 is no day, and becomes 5 March 2024.
    for (DateOrder order : {DateOrder::YMD, DateOrder::DMY, DateOrder::MDY})
        if (readDateTime(text, sep, order, v)) return v;
    return NullDateTime;
}

} // namespace

// Unreadable text gives NullDateTime, whose time is noon, so the correction leaves it alone; a
// text with a date but no time comes out at 00:01.
TDateTime SecureStrToDateTime(const QString& DateStr) { return CorrectTDateTime(readDate(DateStr)); }

// Walks the format by runs of one letter in either case; the length of a run sets the width, and n
// is the minute because m is the month. With a colon as time separator, dd.mm.yy h:nn gives
// 05.03.24 7:09 for 5 March 2024, 07:09.
QString FormatTDateTime(const QString& format, TDateTime value, const TFormatSettings& settings) {
    const TDateTimeParts p = DecodeDateTime(value);
    QString out;
    const auto pad = [](int v, int width) { return QString::number(v).rightJustified(width, QLatin1Char('0')); };
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        const QChar lc = c.toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = format.indexOf(c, i + 1);
            // A quote that is not closed copies the rest of the format.
            const qsizetype stop = end < 0 ? format.size() : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run].toLower() == lc) ++run;
        switch (lc.unicode()) {
        case 'd': out += pad(p.day, run >= 2 ? 2 : 1); break;
        case 'm': out += pad(p.month, run >= 2 ? 2 : 1); break;
        case 'y': out += run <= 2 ? pad(p.year % 100, 2) : pad(p.year, 4); break;
        case 'h': out += pad(p.hour, run >= 2 ? 2 : 1); break;
        case 'n': out += pad(p.minute, run >= 2 ? 2 : 1); break;
        case 's': out += pad(p.second, run >= 2 ? 2 : 1); break;
        case 'z': out += pad(p.msec, run >= 3 ? 3 : 1); break;
        case '/': out += QString(settings.DateSeparator).repeated(run); break;
        case ':': out += QString(settings.TimeSeparator).repeated(run); break;
        default: out += format.mid(i, run); break;
        }
        i += run;
    }
    return out;
}

// The floor makes the whole of 31 December 1980 count as null, which covers both NullDate and
// NullDateTime; NimboNullStamp does not count as null.
bool IsNullDate(TDateTime value) { return value == 0 || std::floor(value) == NullDate || !IsDateTimeInRange(value); }

QString FormatShownDateTime(const QString& format, TDateTime value, const TFormatSettings& settings) {
    return IsNullDate(value) ? QString() : FormatTDateTime(format, value, settings);
}
