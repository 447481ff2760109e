#pragma once
// A date (and time) as a keeper types it into a date field, key by key, in the field's order:
// day, month, year, then hour and minute. A part ends with its last digit (two digits, four for
// the year) or with a separator: one or two digits for a day, a month, an hour or a minute, four
// or two for a year. The separators are the field's own "." and those a keeper may type instead
// ("/", "-"), and the blank and ":" before and within the time; a separator right after a part
// that ended with its last digit only confirms that end.
#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>

enum class TDatePart { Day, Month, Year, Hour, Minute };

// The year of a two-digit year: the year ending in those digits among the hundred years from 80
// years before thisYear to 19 years after it (in 2026: 46 is 2046, 47 is 1947).
int FullYearOfTwoDigits(int twoDigits, int thisYear);

// A separator that ends a typed part.
bool IsTypedDateSeparator(QChar c);

class TDateTyping {
public:
    // parts: the field's parts in their order; from: the part where the typing starts.
    TDateTyping(QVector<TDatePart> parts, int from);

    // A typed character. False for one not taken: neither a digit nor a separator, a separator
    // with no part to end, any key after the last part.
    bool Type(QChar c);
    // The keeper clicked into part i: the part being typed ends there, and the keys typed next go
    // into part i, replacing what it held. What was typed into the other parts is kept.
    void MoveTo(int i);
    // Takes back the last key taken; false when nothing was typed.
    bool TakeBack();

    // The part being typed; the number of parts once the last one is typed in full.
    int Current() const { return current_; }
    bool IsEmpty() const { return keys_.isEmpty(); }
    // No part is half typed: every part typed so far has ended.
    bool Settled() const;
    // The digits typed into part i.
    QString Digits(int i) const { return digits_.value(i); }
    // Whether part i has ended (with its last digit, a separator or a click elsewhere).
    bool Ended(int i) const { return ended_.value(i); }
    // The typed year of part i as it is read: four digits as they stand, two in the window
    // around thisYear; 0 for one or three digits.
    static int YearOf(const QString& digits, int thisYear);

    // The date-time of the parts typed over base (the parts not typed keep base's), with a part
    // being typed taken as it stands; none where the typed parts give no date (a day the month
    // lacks, month 13, a year of one or three digits, hour 24).
    std::optional<QDateTime> Read(const QDateTime& base, int thisYear) const;

private:
    bool apply(QChar c);
    void replay();
    QVector<TDatePart> parts_;
    int from_ = 0;
    QString keys_;          // the keys taken and the clicks, in order
    QVector<QString> digits_;
    QVector<bool> ended_;
    int current_ = 0;
    bool justEnded_ = false; // the last part ended with its last digit
};
