#include "core/FormatSettings.h"

#include <QLocale>

TFormatSettings FileFormatSettings;
TFormatSettings NimboNumberFormatSettings;
TFormatSettings DisplayFormatSettings;
QChar LocaleDecimalSeparator = QLatin1Char('.');

namespace {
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
} // namespace

void InitFormatSettings() {
    FileFormatSettings = fixedRecord(QLatin1Char('/'), QStringLiteral("DD/MM/YYYY"));
    NimboNumberFormatSettings = fixedRecord(QLatin1Char('.'), QStringLiteral("D/M/Y"));

    TFormatSettings d;
    d.TwoDigitYearCenturyWindow = 1;
    d.DateSeparator = QLatin1Char('.');
    d.TimeSeparator = QLatin1Char(':');
    d.ShortTimeFormat = QStringLiteral("hh:nn");
    d.LongTimeFormat = QStringLiteral("hh:nn:ss");
    d.ShortDateFormat = QStringLiteral("dd.mm.yy");
    d.LongDateFormat = QStringLiteral("dd.mm.yyyy");
    DisplayFormatSettings = d;

    // The second character of the value 1 written with two decimals ("1,00" or "1.00").
    const QString one = QLocale::system().toString(1.0, 'f', 2);
    LocaleDecimalSeparator = one.size() > 1 ? one.at(1) : QLatin1Char('.');
}
