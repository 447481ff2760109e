#pragma once
// Date-times as the files and the sync service carry them: a double counting days since
// 30 December 1899, the time of day as the fraction.
#include <QDateTime>
#include <QString>

#include "core/FormatSettings.h"

using TDateTime = double;

// 31 December 1980, and as a date-time 31 December 1980 12:00:00.001: the stored value of a
// missing date.
extern const TDateTime NullDate;
extern const TDateTime NullDateTime;
// The first changed-since stamp of the sync service: 1 January 1970 00:00:00.001.
extern const TDateTime NimboNullStamp;

struct TDateTimeParts {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0, msec = 0;
};

// The dates the files can hold, whose year has four digits: 1 January 0001 00:00 to
// 31 December 9999 23:59:59.999. A value outside (or not a number at all) is no date.
extern const TDateTime MinDateTime;
extern const TDateTime MaxDateTime;
bool IsDateTimeInRange(TDateTime value);

// False when a part is out of range (year 1..9999, month 1..12, a real day of that month,
// hour 0..23, ...).
bool TryEncodeDateTime(const TDateTimeParts& parts, TDateTime& out);
// 0 when a part is out of range.
TDateTime EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0);
// The parts of a date-time; a value that is no date (IsDateTimeInRange false) gives the parts of
// NullDateTime, the stored value for a missing date.
TDateTimeParts DecodeDateTime(TDateTime value);

// The same wall-clock date and time as a QDateTime of the given kind, and back.
QDateTime TDateTimeToQDateTime(TDateTime value, Qt::TimeSpec spec = Qt::LocalTime);
TDateTime QDateTimeToTDateTime(const QDateTime& value);
TDateTime Now();
// The present moment in UTC: the change stamps of records that the sync service compares.
TDateTime NowUtc();

// Measurement dates are stored in UTC and shown in local time, by the system zone's rules for
// the date concerned. Milliseconds are kept.
TDateTime UTCToLocalTime(TDateTime AValue);
TDateTime LocalTimeToUTC(TDateTime AValue);

// Moves a value that lies exactly on a midnight (hour, minute and second 0) to 00:01; every
// other value comes back unchanged.
TDateTime CorrectTDateTime(TDateTime MyTDateTime);

// Reads a stored date text, whichever way it was written (the file format first, then the
// user's regional format, then year-month-day, day-month-year and month-day-year with the
// separator found in the text). Never fails: the last resort is NullDateTime.
TDateTime SecureStrToDateTime(const QString& DateStr);

// Writes a date-time in a format of the tokens of TFormatSettings; text in double or single
// quotes is copied as it stands.
QString FormatTDateTime(const QString& format, TDateTime value, const TFormatSettings& settings);

// True for a date that was never set: 0 (30 December 1899), the stored null date (any time of
// 31 December 1980), or a value that is no date.
bool IsNullDate(TDateTime value);
// A date-time as the user sees it (the display settings by default): the empty text for a date never
// set. Every date the program shows goes through here.
QString FormatShownDateTime(const QString& format, TDateTime value, const TFormatSettings& settings = DisplayFormatSettings());
