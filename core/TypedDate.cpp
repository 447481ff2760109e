/*
 * Turns keystrokes into a partly typed date and reads it over a base date-time. The accepted keys
 * and the clicks form one log, keys_, and apply derives the digits, the ended flags and the
 * current part from it. Type and MoveTo append to the log, while TakeBack shortens it and has
 * replay derive everything again. Read then checks the parts together.
 */
#include "core/TypedDate.h"

#include <algorithm>

namespace {
int widthOf(TDatePart p) { return p == TDatePart::Year ? 4 : 2; }
// A click into part i, among the keys: a character of the private use area.
constexpr char16_t kClickMark = 0xE000;
// Sixteen marks: the part index travels inside the key log, so a click can be taken back like a
// key.
bool isClick(QChar c) { return c.unicode() >= kClickMark && c.unicode() < kClickMark + 16; }
} // namespace

// With thisYear 2026 the window starts at 1946: 45 first gives 1945, which lies before it, so
// 2045; 46 stays 1946.
int FullYearOfTwoDigits(int twoDigits, int thisYear) {
    const int first = thisYear - 80;
    int year = first - first % 100 + twoDigits;
    if (year < first) year += 100;
    return year;
}

bool IsTypedDateSeparator(QChar c) {
    return c == QLatin1Char('.') || c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char(' ') ||
           c == QLatin1Char(':');
}

TDateTyping::TDateTyping(QVector<TDatePart> parts, int from)
    : parts_(std::move(parts)), from_(std::clamp(from, 0, static_cast<int>(parts_.size()))) {
    // With no keys yet this only sizes the per-part lists and sets the starting part.
    replay();
}

bool TDateTyping::Type(QChar c) {
    // A typed character from the mark range would otherwise pass as a click with an unchecked part
    // index.
    if (isClick(c)) return false;
    if (!apply(c)) return false;
    keys_ += c;
    return true;
}

void TDateTyping::MoveTo(int i) {
    if (i < 0 || i >= parts_.size()) return;
    const QChar click(static_cast<char16_t>(kClickMark + i));
    apply(click);
    keys_ += click;
}

bool TDateTyping::apply(QChar c) {
    if (isClick(c)) {
        if (current_ < parts_.size() && !digits_[current_].isEmpty()) ended_[current_] = true;
        current_ = c.unicode() - kClickMark;
        ended_[current_] = !digits_[current_].isEmpty(); // typed anew from its next digit on
        justEnded_ = false;
        return true;
    }
    if (current_ >= parts_.size()) return false;
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
        // A part typed before and come to again is typed anew.
        if (ended_[current_]) {
            digits_[current_].clear();
            ended_[current_] = false;
        }
        QString& d = digits_[current_];
        d += c;
        // The fourth digit of a year, or the second of another part, moves on by itself: in "25."
        // the point then only confirms, while in "5." it ends the day.
        justEnded_ = d.size() == widthOf(parts_[current_]);
        if (justEnded_) {
            ended_[current_] = true;
            ++current_;
        }
        return true;
    }
    if (!IsTypedDateSeparator(c)) return false;
    if (justEnded_) {
        justEnded_ = false; // confirms the end of the part just ended with its last digit
        return true;
    }
    if (digits_[current_].isEmpty()) return false; // nothing to end: a separator twice, or first
    ended_[current_] = true;
    ++current_;
    return true;
}

// Trimming digits would not do, since the last key may have wiped an earlier entry or changed the
// part; replaying the shorter log restores both.
bool TDateTyping::TakeBack() {
    if (keys_.isEmpty()) return false;
    keys_.chop(1);
    replay();
    return true;
}

void TDateTyping::replay() {
    const QString keys = keys_;
    keys_.clear();
    digits_ = QVector<QString>(parts_.size());
    ended_ = QVector<bool>(parts_.size(), false);
    current_ = from_;
    justEnded_ = false;
    for (const QChar c : keys)
        if (apply(c)) keys_ += c;
}

bool TDateTyping::Settled() const {
    return current_ >= parts_.size() || digits_[current_].isEmpty() || ended_[current_];
}

int TDateTyping::YearOf(const QString& digits, int thisYear) {
    const int n = digits.toInt();
    if (digits.size() == 4) return n;
    if (digits.size() == 2) return FullYearOfTwoDigits(n, thisYear);
    return 0;
}

std::optional<QDateTime> TDateTyping::Read(const QDateTime& base, int thisYear) const {
    int day = base.date().day(), month = base.date().month(), year = base.date().year();
    int hour = base.time().hour(), minute = base.time().minute();
    bool timeTyped = false;
    for (int i = 0; i < parts_.size(); ++i) {
        const QString& d = digits_[i];
        if (d.isEmpty()) continue;
        const int n = d.toInt();
        switch (parts_[i]) {
        case TDatePart::Day: day = n; break;
        case TDatePart::Month: month = n; break;
        case TDatePart::Year: year = YearOf(d, thisYear); break;
        case TDatePart::Hour: hour = n; timeTyped = true; break;
        case TDatePart::Minute: minute = n; timeTyped = true; break;
        }
    }
    // The year 0 that YearOf gives for one or three digits fails here, as does a typed 31 over a
    // base in April.
    if (year < 1 || !QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, 0)) return std::nullopt;
    // A typed time is a time to the minute; a date typed alone keeps the time as it was.
    QDateTime read = base;
    read.setDate(QDate(year, month, day));
    read.setTime(timeTyped ? QTime(hour, minute) : base.time());
    return read;
}
