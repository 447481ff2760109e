#include "core/Numbers.h"

#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "core/FormatSettings.h"

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Keeps the rightmost separator and deletes the others.
QString keepLastSeparator(QStringView s, bool blankIsSeparator) {
    QString out;
    out.reserve(s.size());
    bool seen = false;
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        const QChar c = s[i];
        const bool sep = c == QLatin1Char('.') || c == QLatin1Char(',') || (blankIsSeparator && c == QLatin1Char(' '));
        if (sep) {
            if (seen) continue;
            seen = true;
        }
        out.prepend(c);
    }
    return out;
}

// An optional leading "-", digits, at most one ".", no exponent; at least one digit.
bool readPlainDecimal(QStringView s, double& value) {
    QVarLengthArray<char, 64> text(s.size()); // the number in the C form; on the stack for any usual one
    int points = 0, digits = 0, decimals = 0;
    quint64 whole = 0; // the digits as one integer, while there are at most 15
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('-')) {
            if (i != 0) return false;
        } else if (c == QLatin1Char('.')) {
            if (++points > 1) return false;
        } else if (isDigit(c)) {
            if (++digits <= 15) whole = whole * 10 + (c.unicode() - u'0');
            if (points) ++decimals;
        } else {
            return false;
        }
        text[i] = static_cast<char>(c.unicode());
    }
    if (digits == 0) return false;
    const bool negative = text[0] == '-';
    double v = 0;
    if (digits <= 15) {
        // A double holds such an integer and the power of ten exactly, so their quotient is the
        // correctly rounded value of the text, the same that from_chars gives.
        static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        v = static_cast<double>(whole) / kPowersOfTen[decimals];
    } else {
        const char* const end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data() + (negative ? 1 : 0), end, v, std::chars_format::fixed);
        if (ec != std::errc() || ptr != end) return false;
    }
    value = negative ? -v : v;
    return true;
}

} // namespace

double ParseFloatLenient(QStringView text) {
    const QStringView t = text.trimmed();
    if (t.isEmpty() || t.contains(QChar(0))) return 0;
    double v = 0;
    // Nearly every text the files hold is already a plain decimal, which the steps below keep.
    if (readPlainDecimal(t, v)) return v;
    QString s = keepLastSeparator(t, true);
    for (QChar& c : s)
        if (!isDigit(c) && c != QLatin1Char('-')) c = QLatin1Char('.');
    return readPlainDecimal(s, v) ? v : 0;
}

double ParseFloatLenientDef(const QString& text, double def) {
    if (text.contains(QChar(0))) return 0;
    if (text.isEmpty()) return def;
    QString s = keepLastSeparator(text, false);
    for (QChar& c : s)
        if (!isDigit(c)) c = QLatin1Char('.');
    double v = 0;
    return readPlainDecimal(s, v) ? v : def;
}

EditedRealText ReadEditedReal(const QString& text) {
    const QString t = text.trimmed();
    EditedRealText out;
    qsizetype i = 0;
    bool negative = false;
    if (!t.isEmpty() && (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+') || t[0] == QChar(0x2212))) {
        negative = t[0] != QLatin1Char('+');
        ++i;
    }
    std::string digits; // the number in the C form, without its sign
    bool separator = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (isDigit(c)) {
            digits += static_cast<char>(c.unicode());
            if (separator) ++out.decimals;
        } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !separator) {
            separator = true;
            digits += '.';
        } else {
            return {};
        }
    }
    out.separator = separator;
    if (digits.size() == (separator ? 1u : 0u)) return {EditedReal::Incomplete, 0, 0, separator};
    double v = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, std::chars_format::fixed);
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return {}; // beyond the range of a double
    out.state = EditedReal::Number;
    out.value = negative && v != 0 ? -v : v;
    return out;
}

int RoundToInt(double value) { return ClampedInt(std::nearbyint(value)); }

double RoundFloat(double aDouble, int Digits) {
    const double factor = std::pow(10.0, Digits);
    return std::nearbyint(aDouble * factor) / factor;
}

double PositiveOnly(double AValue) { return AValue < 0 ? 0 : AValue; }
double ZeroIfNegative(double AValue) { return AValue < 0 ? 0 : AValue; }

void AppendRealFixed(QString& out, double value, int decimals, QChar separator) {
    if (!std::isfinite(value)) value = 0;
    if (decimals < 0) decimals = 0;
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    const char* text = buf;
    // A negative value that rounds to zero ("-0.00") is written without its sign.
    if (*text == '-' && std::all_of(text + 1, static_cast<const char*>(res.ptr), [](char c) { return c == '0' || c == '.'; })) ++text;
    const qsizetype n = res.ptr - text;
    const qsizetype at = out.size();
    out.resize(at + n);
    QChar* d = out.data() + at;
    for (qsizetype k = 0; k < n; ++k) d[k] = text[k] == '.' ? separator : QChar(QLatin1Char(text[k]));
}

void AppendRealFixed(QString& out, double value, int decimals) { AppendRealFixed(out, value, decimals, LocaleDecimalSeparator()); }

QString FormatRealFixed(double value, int decimals, QChar separator) {
    QString out;
    AppendRealFixed(out, value, decimals, separator);
    return out;
}

QString FormatAmountFixed(double value, int decimals, QChar separator) {
    return value >= 0 && std::isfinite(value) ? FormatRealFixed(value, decimals, separator) : QStringLiteral("---");
}

QString FormatRealGeneral(double value, QChar separator) {
    if (!std::isfinite(value) || value == 0) return QStringLiteral("0");
    // 15 significant digits as d.dddddddddddddde±x, then laid out without the exponent.
    char sci[64];
    const auto res = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, 14);
    const bool negative = sci[0] == '-';
    const char* const e = std::find(sci, res.ptr, 'e');
    char mantissa[20];
    int digits = 0;
    for (const char* c = sci + (negative ? 1 : 0); c < e; ++c)
        if (*c != '.') mantissa[digits++] = *c;
    int exponent = 0;
    const char* exponentText = e + 1;
    if (*exponentText == '+') ++exponentText; // from_chars reads "-" only
    std::from_chars(exponentText, res.ptr, exponent);
    while (digits > 1 && mantissa[digits - 1] == '0') --digits;
    // At most a sign, "0.", 323 zeros and the digits (the smallest double), or 309 digits.
    char text[400];
    int n = 0;
    const auto put = [&](const char* from, int count) {
        std::copy(from, from + count, text + n);
        n += count;
    };
    const auto zeros = [&](int count) {
        std::fill(text + n, text + n + count, '0');
        n += count;
    };
    if (negative) text[n++] = '-';
    const int pointAt = exponent + 1; // digits before the decimal point
    if (pointAt <= 0) {
        put("0.", 2);
        zeros(-pointAt);
        put(mantissa, digits);
    } else if (pointAt >= digits) {
        put(mantissa, digits);
        zeros(pointAt - digits);
    } else {
        put(mantissa, pointAt);
        put(".", 1);
        put(mantissa + pointAt, digits - pointAt);
    }
    QString out(n, Qt::Uninitialized);
    QChar* d = out.data();
    for (int k = 0; k < n; ++k) d[k] = text[k] == '.' ? separator : QChar(QLatin1Char(text[k]));
    return out;
}

QString FormatRealFixed(double value, int decimals) { return FormatRealFixed(value, decimals, LocaleDecimalSeparator()); }
QString FormatRealGeneral(double value) { return FormatRealGeneral(value, LocaleDecimalSeparator()); }
