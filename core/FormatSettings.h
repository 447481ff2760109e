#pragma once
// The process-wide number and date formats: one object, set at start by InitFormatSettings() and
// read through the functions below by the file readers and writers and by the displays.
#include <QChar>
#include <QString>

// A format record. Date and time formats use the tokens of FormatTDateTime (DateTime.h):
// d/dd day, m/mm month, y/yy/yyyy year, h/hh hour, n/nn minute, s/ss second, z/zzz millisecond,
// "/" the date separator and ":" the time separator of the record.
struct TFormatSettings {
    QChar DateSeparator;
    QChar TimeSeparator;
    QChar DecimalSeparator;
    QChar ThousandSeparator; // null: none
    QString ShortDateFormat;
    QString LongDateFormat;
    QString ShortTimeFormat;
    QString LongTimeFormat;
    int TwoDigitYearCenturyWindow = 0;
};

// Texts in files: "DD/MM/YYYY", "hh:nn:ss", decimal point ".", no thousands separator.
const TFormatSettings& FileFormatSettings();
// Numbers and dates in the requests of the sync service: "D/M/Y" with ".", "hh:nn:ss", ".".
const TFormatSettings& NimboNumberFormatSettings();
// Dates and times shown to the user: "dd.mm.yy", "dd.mm.yyyy", "hh:nn", "hh:nn:ss".
const TFormatSettings& DisplayFormatSettings();
// The decimal separator of the user's regional number format ("." until the formats are set).
QChar LocaleDecimalSeparator();

// The one setter of the formats: fills the three records and takes the user's decimal separator
// from the system locale.
void InitFormatSettings();
// The same with a given decimal separator (a test that writes numbers as another user would).
void InitFormatSettings(QChar localeDecimalSeparator);
