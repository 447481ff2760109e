/*
 * Holds one static set of format records, which InitFormatSettings fills and the accessor
 * functions hand out by const reference. Until it has run, the records have empty formats and null
 * separators; only the locale's decimal separator starts as a point. A later call overwrites the
 * same objects, so references taken earlier show the new values.
 */
#include "core/FormatSettings.h"

#include <QLocale>

namespace {
// LongDateFormat stays empty and ThousandSeparator null in both records built here.
TFormatSettings fixedRecord(QChar dateSep, const QString& shortDate) {
    TFormatSettings f;
    f.DateSeparator = dateSep;
    f.ShortDateFormat = shortDate;
    f.TimeSeparator = QLatin1Char(':');
    f.ShortTimeFormat = QStringLiteral("hh:nn:ss");
    f.LongTimeFormat = QStringLiteral("hh:nn:ss");
    f.DecimalSeparator = QLatin1Char('.');
    return f;
}

// The formats of the process; only InitFormatSettings writes them.
struct TFormats {
    TFormatSettings File;
    TFormatSettings Nimbo;
    TFormatSettings Display;
    QChar LocaleDecimal = QLatin1Char('.');
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
TFormats& formats() {
    static TFormats f;
    return f;
}
} // namespace

const TFormatSettings& FileFormatSettings() { return formats().File; }
const TFormatSettings& NimboNumberFormatSettings() { return formats().Nimbo; }
const TFormatSettings& DisplayFormatSettings() { return formats().Display; }
QChar LocaleDecimalSeparator() { return formats().LocaleDecimal; }

void InitFormatSettings(QChar localeDecimalSeparator) {
    TFormats& f = formats();
    f.File = fixedRecord(QLatin1Char('/'), QStringLiteral("DD/MM/YYYY"));
    f.Nimbo = fixedRecord(QLatin1Char('.'), QStringLiteral("D/M/Y"));

    // DecimalSeparator is not set in this record; the user's separator is kept apart in
    // LocaleDecimal.
    TFormatSettings d;
    d.TwoDigitYearCenturyWindow = 1;
    d.DateSeparator = QLatin1Char('.');
    d.TimeSeparator = QLatin1Char(':');
    d.ShortTimeFormat = QStringLiteral("hh:nn");
    d.LongTimeFormat = QStringLiteral("hh:nn:ss");
    d.ShortDateFormat = QStringLiteral("dd.mm.yy");
    d.LongDateFormat = QStringLiteral("dd.mm.yyyy");
    f.Display = d;
    f.LocaleDecimal = localeDecimalSeparator;
}

void InitFormatSettings() {
    // The second character of the value 1 written with two decimals ("1,00" or "1.00").
    const QString one = QLocale::system().toString(1.0, 'f', 2);
    // For "1,00" index 1 is the comma; a text too short to have that index gives the point.
    InitFormatSettings(one.size() > 1 ? one.at(1) : QLatin1Char('.'));
}
