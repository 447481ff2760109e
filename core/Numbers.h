#pragma once
// Reading and writing reals in texts. Files carry reals in the user's number format; the one
// writer below never uses exponents or a "+" sign, which the lenient readers cannot read back.
#include <QChar>
#include <QString>
#include <QStringView>
#include <limits>

// A real written with any decimal separator: the last of ".", "," and blank is the decimal
// point and earlier ones are dropped; every other character other than a digit or "-" turns
// into a decimal point. 0 when the text cannot be read.
double ParseFloatLenient(QStringView text);
// The twin used for four salinity values of the settings file: not trimmed, only "." and ","
// are separators, "-" turns into a decimal point too; an empty or unreadable text gives the
// default, a text holding NUL gives 0.
double ParseFloatLenientDef(const QString& text, double def);

// A real typed into an editor, read the same whatever the locale: blanks around it, an optional
// sign ("-", "+" or the minus sign U+2212), digits with at most one decimal separator, where "."
// and "," alike are the decimal separator. Nothing else: no group separator, exponent, blank
// inside or other character. "1.026" and "1,026" are 1.026; "1.026,5" and "1 026" are refused.
enum class EditedReal {
    Number,     // value and decimals hold the number
    Incomplete, // no digit yet ("", "-", ","): a number may still be typed
    Refused,    // not a number, however it goes on
};
struct EditedRealText {
    EditedReal state = EditedReal::Refused;
    double value = 0;
    int decimals = 0;       // digits after the decimal separator
    bool separator = false; // the text holds a decimal separator
};
EditedRealText ReadEditedReal(const QString& text);

// The one conversion of a real to a whole number: v (already rounded, cut or raised to a whole
// value by the caller) held within the range of Int, NaN giving nanValue. A plain cast of a
// value outside that range is undefined and in practice gives the type's lowest value.
template <class Int = int>
constexpr Int ClampedInt(double v, Int nanValue = 0) {
    static_assert(std::numeric_limits<Int>::is_integer);
    if (v != v) return nanValue;
    // The bounds as reals: 2^(digits) is exact, the type's highest value need not be.
    constexpr double above = 2.0 * static_cast<double>(Int(1) << (std::numeric_limits<Int>::digits - 1));
    constexpr double lowest = static_cast<double>(std::numeric_limits<Int>::lowest());
    if (v >= above) return std::numeric_limits<Int>::max();
    if (v <= lowest) return std::numeric_limits<Int>::lowest();
    return static_cast<Int>(v);
}

// A whole number of an editor's value, halves to even (the stored integer fields).
int RoundToInt(double value);

// Rounded to Digits decimals, exact halves to the even neighbour.
double RoundFloat(double aDouble, int Digits);
// 0 for a value below 0, else the value (NaN passes unchanged).
double PositiveOnly(double AValue);
double ZeroIfNegative(double AValue);

// The one number writer of the program.
// Fixed number of decimals (record lines): FormatRealFixed(34.8, 2, ',') = "34,80".
QString FormatRealFixed(double value, int decimals, QChar separator);
// Up to 15 significant digits, trailing zeros dropped (settings lines): "34,8".
QString FormatRealGeneral(double value, QChar separator);
// An amount to weigh or pour in the fixed form: "---" for one below 0 or that is no number (NaN
// or infinite), which no scale or measuring cup shows.
QString FormatAmountFixed(double value, int decimals, QChar separator);
// The same with the user's decimal separator (LocaleDecimalSeparator()).
QString FormatRealFixed(double value, int decimals);
QString FormatRealGeneral(double value);
// The fixed form appended to a text being built (a whole record line in one buffer).
void AppendRealFixed(QString& out, double value, int decimals, QChar separator);
void AppendRealFixed(QString& out, double value, int decimals);
