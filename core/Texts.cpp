/*
 * Strips brackets, tests whether text reads as a 32-bit integer or an email address, and fetches
 * texts by row through a replaceable reader. The two email tests are independent and can disagree:
 * one looks at forbidden characters and the places of @ and dot, the other runs a wildcard mask
 * through a general matcher. Row texts stay empty until a reader has been set.
 */
#include "core/Texts.h"

#include <vector>

QString StripBrackets(const QString& text, bool round, bool square, bool curly) {
    QString out = text;
    if (round) out.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    if (square) out.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    if (curly) out.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    return out;
}

bool IsIntegerStr(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == QLatin1Char(' ')) ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // The sign comes before the base prefix, so -$FF is accepted; $FF, xFF and 0xFF all read as
    // hexadecimal.
    int base = 10;
    if (i < n && text[i] == QLatin1Char('$')) { base = 16; ++i; }
    else if (i < n && text[i].toLower() == QLatin1Char('x')) { base = 16; ++i; }
    else if (i + 1 < n && text[i] == QLatin1Char('0') && text[i + 1].toLower() == QLatin1Char('x')) { base = 16; i += 2; }
    // Refuses empty text, a lone sign and a bare prefix such as 0x.
    if (i >= n) return false;
    unsigned long long value = 0;
    for (; i < n; ++i) {
        // digitValue also knows the digits of other scripts, so only ASCII is passed to it. A
        // trailing space ends up as -1 and fails.
        const int d = text[i].unicode() < 128 ? QChar(text[i]).digitValue() : -1;
        int digit = d;
        if (base == 16 && digit < 0) {
            const char16_t c = QChar(text[i]).toLower().unicode();
            if (c >= u'a' && c <= u'f') digit = 10 + (c - u'a');
        }
        if (digit < 0 || digit >= base) return false;
        value = value * base + digit;
        // Checked after each digit, which keeps the 64-bit value from overflowing however long the
        // text is.
        if (value > 0xFFFFFFFFull) return false;
    }
    if (base == 16) return true; // up to 8 hex digits: the bits of a 32-bit integer
    // The negative side reaches one further: -2147483648 passes, 2147483648 does not.
    return negative ? value <= 2147483648ull : value <= 2147483647ull;
}

bool CheckIfEMailAdress(const QString& s) {
    if (s.trimmed().isEmpty()) return false;
    const QString lower = s.toLower();
    // Searching the lowercased text catches capital umlauts as well. The text is not trimmed here,
    // so a space at either end fails.
    for (QChar c : QStringLiteral(" äöüß[]()<>!?:"))
        if (lower.contains(c)) return false;
    const qsizetype at = s.indexOf(QLatin1Char('@'));
    if (at <= 0 || at == s.size() - 1) return false;
    const QString domain = s.mid(at + 1);
    const qsizetype dot = domain.indexOf(QLatin1Char('.'));
    if (dot < 0 || dot == 0 || dot == domain.size() - 1) return false;
    return true;
}

namespace {

bool isAsciiAlnum(QChar c) {
    const char16_t u = c.toUpper().unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

// One element of a wildcard mask: any run of characters, a letter or digit, or one literal.
enum class Tok { Star, AlNum, Literal };
struct MaskItem { Tok tok; QChar ch; };

bool matchMask(const std::vector<MaskItem>& mask, const QString& text) {
    // matched[j]: the first i characters can be matched by the first j items.
    const size_t m = mask.size();
    // Two rows are enough, because row i depends only on itself and on row i - 1.
    std::vector<bool> prev(m + 1, false), cur(m + 1, false);
    prev[0] = true;
    // Empty text matches only as long as the mask so far is all stars.
    for (size_t j = 1; j <= m; ++j) prev[j] = prev[j - 1] && mask[j - 1].tok == Tok::Star;
    for (qsizetype i = 1; i <= text.size(); ++i) {
        const QChar c = text[i - 1];
        // Needed on each pass: after the first swap this row still holds the true of the empty
        // text.
        cur[0] = false;
        for (size_t j = 1; j <= m; ++j) {
            const MaskItem& it = mask[j - 1];
            // A star either takes nothing (cur[j - 1]) or takes one more character (prev[j]).
            if (it.tok == Tok::Star) cur[j] = cur[j - 1] || prev[j];
            else if (it.tok == Tok::AlNum) cur[j] = prev[j - 1] && isAsciiAlnum(c);
            else cur[j] = prev[j - 1] && c.toUpper() == it.ch.toUpper();
        }
        std::swap(prev, cur);
    }
    // The last swap left the final row in prev; for empty text it is still the starting row.
    return prev[m];
}

} // namespace

bool IsEmailPattern(const QString& text) {
    static const std::vector<MaskItem> mask = {
        {Tok::AlNum, {}}, {Tok::Star, {}}, {Tok::AlNum, {}}, {Tok::Literal, QLatin1Char('@')},
        {Tok::AlNum, {}}, {Tok::Star, {}}, {Tok::AlNum, {}}, {Tok::Literal, QLatin1Char('.')},
        {Tok::AlNum, {}}, {Tok::Star, {}},
    };
    return matchMask(mask, text);
}

namespace {
using TextReader = QString (*)(int row);
TextReader& coreTextReader() {
    static TextReader reader = nullptr;
    return reader;
}
} // namespace

// Setting a null reader brings back the empty answers.
QString CoreText(int row) { return coreTextReader() ? coreTextReader()(row) : QString(); }
void SetCoreTextReader(QString (*reader)(int row)) { coreTextReader() = reader; }
