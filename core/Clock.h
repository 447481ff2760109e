#pragma once
// Where the present moment comes from: the system clock, or a source that tests set so that
// installations can live through hours of edits in moments. Now and NowUtc (core/DateTime.h) read it.
#include <QDateTime>
#include <functional>

// The present moment in UTC.
QDateTime CurrentDateTimeUtc();
// Milliseconds since 1970 in UTC; the system clock when empty.
void SetClockSource(std::function<qint64()> msecsSinceEpochUtc);
