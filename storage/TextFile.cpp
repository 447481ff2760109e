#include "storage/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QStringDecoder>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "core/Numbers.h"
#include "storage/UnreadCopy.h"

namespace {

// Bytes 0x80..0x9F of Windows-1252. The five bytes the code page leaves undefined read as the
// control character of the same number, as the system's own conversion does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The byte of a character in Windows-1252; false when the code page cannot hold it.
bool encodeCp1252Char(char16_t c, char& byte) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        byte = static_cast<char>(c);
        return true;
    }
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c) {
            byte = static_cast<char>(0x80 + i);
            return true;
        }
    return false;
}

const QLatin1StringView kEscapeOpen("<@U+");
const QLatin1StringView kEscapeClose("@>");

QByteArray codePointEscape(char32_t codePoint) {
    return QByteArray(kEscapeOpen.data()) + QByteArray::number(static_cast<uint>(codePoint), 16).toUpper().rightJustified(4, '0') +
           QByteArray(kEscapeClose.data());
}

// The code point of the escape that starts at `at` (its length in length), or -1 when the text
// there is no escape.
long escapedCodePoint(QStringView text, qsizetype at, qsizetype& length) {
    const qsizetype digits = at + kEscapeOpen.size();
    // The close follows at most six digits: only that far is looked at, so that a long text of
    // openings without a close is read in one pass.
    const qsizetype found = text.mid(std::min(digits, text.size()), 6 + kEscapeClose.size()).indexOf(kEscapeClose);
    const qsizetype close = found < 0 ? -1 : digits + found;
    if (close <= digits) return -1;
    long cp = 0;
    for (qsizetype k = digits; k < close; ++k) {
        const char16_t c = text.at(k).unicode();
        const int d = (c >= u'0' && c <= u'9') ? c - u'0' : (c >= u'A' && c <= u'F') ? c - u'A' + 10 : -1;
        if (d < 0) return -1;
        cp = cp * 16 + d;
    }
    if (cp > 0x10FFFF) return -1;
    length = close + kEscapeClose.size() - at;
    return cp;
}

QString unescapeCodePoints(const QString& text) {
    if (!text.contains(kEscapeOpen)) return text;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    for (qsizetype at = text.indexOf(kEscapeOpen); at >= 0; at = text.indexOf(kEscapeOpen, i)) {
        out += QStringView(text).mid(i, at - i);
        qsizetype length = 0;
        const long cp = escapedCodePoint(text, at, length);
        if (cp < 0) {
            out += text.at(at); // no escape: the characters as they stand
            i = at + 1;
            continue;
        }
        const char32_t c = static_cast<char32_t>(cp);
        out += c > 0xFFFF ? QString::fromUcs4(&c, 1) : QString(QChar(static_cast<char16_t>(c)));
        i = at + length;
    }
    out += QStringView(text).mid(i);
    return out;
}

} // namespace

namespace {

// True when the text at `at` would read back as an escape: its "<" is then written as an escape
// of its own, "<@U+003C@>", so that the text reads back as typed. A text without such a place is
// written as it always was.
bool readsAsEscape(const QString& text, qsizetype at) {
    if (text.at(at) != QLatin1Char('<') || !QStringView(text).mid(at).startsWith(kEscapeOpen)) return false;
    qsizetype length = 0;
    return escapedCodePoint(text, at, length) >= 0;
}

// Appends text in Windows-1252 to out, at most maxBytes of it (-1: all). The characters below 128,
// nearly all of every file, are copied in runs.
void appendCp1252(QByteArray& out, const QString& text, qsizetype maxBytes) {
    const qsizetype limit = maxBytes < 0 ? -1 : out.size() + maxBytes;
    const auto fits = [&](qsizetype bytes) { return limit < 0 || out.size() + bytes <= limit; };
    const QChar* chars = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        qsizetype run = 0;
        while (i + run < n && chars[i + run].unicode() < 0x80 && !readsAsEscape(text, i + run)) ++run;
        const qsizetype room = limit < 0 ? run : std::min(run, limit - out.size());
        if (room > 0) {
            const qsizetype at = out.size();
            out.resize(at + room);
            char* d = out.data() + at;
            for (qsizetype k = 0; k < room; ++k) d[k] = static_cast<char>(chars[i + k].unicode());
            i += room;
            continue;
        }
        if (run > 0) break; // the limit is reached
        // A character beyond ASCII, or the "<" of a text that would read as an escape.
        const QChar c = chars[i];
        char byte = 0;
        const bool pair = c.isHighSurrogate() && i + 1 < n && chars[i + 1].isLowSurrogate();
        if (!pair && c != QLatin1Char('<') && encodeCp1252Char(c.unicode(), byte)) {
            if (!fits(1)) break;
            out += byte;
            ++i;
            continue;
        }
        const QByteArray escape = codePointEscape(pair ? QChar::surrogateToUcs4(c, chars[i + 1]) : c.unicode());
        if (!fits(escape.size())) break;
        out += escape;
        i += pair ? 2 : 1;
    }
}

} // namespace

QByteArray EncodeCp1252(const QString& text, qsizetype maxBytes) {
    QByteArray out;
    out.reserve(text.size());
    appendCp1252(out, text, maxBytes);
    return out;
}

namespace {

// True when a byte of 0x80..0x9F occurs, looked for eight bytes at a time: a byte of the block
// becomes a zero byte in x, and (x - 0x01..) & ~x & 0x80.. is not zero exactly when x has one.
bool hasCp1252HighBytes(const QByteArray& bytes) {
    constexpr quint64 kTop3 = 0xE0E0E0E0E0E0E0E0ull, k80 = 0x8080808080808080ull, k01 = 0x0101010101010101ull;
    const char* const data = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 word = 0;
        std::memcpy(&word, data + i, 8);
        const quint64 x = (word & kTop3) ^ k80;
        if ((x - k01) & ~x & k80) return true;
    }
    for (; i < n; ++i)
        if ((static_cast<unsigned char>(data[i]) & 0xE0) == 0x80) return true;
    return false;
}

} // namespace

QString DecodeCp1252(const QByteArray& bytes) {
    // Every byte outside 0x80..0x9F is the character of the same number: the whole text is
    // converted at once, then those bytes, when there are any, are put right.
    QString out = QString::fromLatin1(bytes);
    if (hasCp1252HighBytes(bytes))
        for (QChar& c : out)
            if (const char16_t u = c.unicode(); u >= 0x80 && u < 0xA0) c = QChar(kCp1252High[u - 0x80]);
    // An escape is ASCII, so the bytes show whether the text holds one.
    const std::string_view raw(bytes.constData(), static_cast<size_t>(bytes.size()));
    if (raw.find(std::string_view(kEscapeOpen.data(), static_cast<size_t>(kEscapeOpen.size()))) == std::string_view::npos) return out;
    return unescapeCodePoints(out);
}

QString DecodeTextFileBytes(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder dec(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return dec(bytes.mid(2));
    }
    return DecodeCp1252(bytes);
}

namespace {

// The last character of the line break whose CR is at i: CR LF, and the CR CR LF of a file that
// went through a text-mode copy on Windows, are one break each; a lone CR is one.
char16_t unit(char c) { return static_cast<unsigned char>(c); }
char16_t unit(QChar c) { return c.unicode(); }
template <class C>
qsizetype endOfBreak(const C* chars, qsizetype i, qsizetype n) {
    qsizetype j = i;
    while (j + 1 < n && unit(chars[j + 1]) == u'\r') ++j;
    return j + 1 < n && unit(chars[j + 1]) == u'\n' ? j + 1 : i;
}

// Calls line(begin, end) for every line of the bytes from `from` on, split at CR LF, CR or LF;
// a line break at the very end starts no further line.
template <class F>
void forEachByteLine(const QByteArray& bytes, qsizetype from, F line) {
    const char* const data = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype start = from;
    for (qsizetype i = from; i < n; ++i) {
        if (data[i] != '\r' && data[i] != '\n') continue;
        line(start, i);
        if (data[i] == '\r') i = endOfBreak(data, i, n);
        start = i + 1;
    }
    if (start < n) line(start, n);
}

// True when a UTF-16 text holds a surrogate without its other half.
bool hasLoneSurrogate(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate()) return true;
    }
    return false;
}

void markDamaged(TextFileLines& out, qsizetype line, QString& text) {
    out.damaged.append(line);
    text.remove(QChar(0));
}

} // namespace

TextFileLines DecodeTextFileLines(const QByteArray& bytes) {
    TextFileLines out;
    const bool utf8 = bytes.startsWith("\xEF\xBB\xBF");
    if (!utf8 && (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))) {
        out.lines = SplitTextLines(DecodeTextFileBytes(bytes));
        for (qsizetype i = 0; i < out.lines.size(); ++i)
            if (out.lines[i].contains(QChar(0)) || hasLoneSurrogate(out.lines[i])) markDamaged(out, i, out.lines[i]);
        // An odd last byte is half a character.
        if (bytes.size() % 2 != 0) {
            if (out.lines.isEmpty()) out.lines.append(QString());
            if (out.damaged.isEmpty() || out.damaged.last() != out.lines.size() - 1) out.damaged.append(out.lines.size() - 1);
        }
        return out;
    }
    const qsizetype from = utf8 ? 3 : 0;
    const bool hasNul = std::memchr(bytes.constData(), 0, static_cast<size_t>(bytes.size())) != nullptr;
    if (!utf8 && !hasNul) {
        out.lines = SplitTextLines(DecodeCp1252(bytes));
        return out;
    }
    if (utf8 && !hasNul) {
        QStringDecoder dec(QStringConverter::Utf8);
        const QString text = dec(QByteArrayView(bytes.constData() + from, bytes.size() - from));
        if (!dec.hasError()) {
            out.lines = SplitTextLines(text);
            return out;
        }
    }
    // A damaged file: line by line, so that every line but the damaged ones reads as usual.
    forEachByteLine(bytes, from, [&](qsizetype begin, qsizetype end) {
        const QByteArray raw = bytes.mid(begin, end - begin);
        QString text;
        bool damaged = raw.contains('\0');
        if (utf8) {
            QStringDecoder dec(QStringConverter::Utf8);
            text = dec(raw);
            damaged = damaged || dec.hasError();
        } else {
            text = DecodeCp1252(raw);
        }
        out.lines.append(text);
        if (damaged) markDamaged(out, out.lines.size() - 1, out.lines.last());
    });
    return out;
}

QStringList SplitTextLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const QChar* const chars = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = chars[i].unicode();
        if (c > u'\r' || (c != u'\r' && c != u'\n')) continue;
        lines.append(QString(chars + start, i - start));
        if (c == u'\r') i = endOfBreak(chars, i, n);
        start = i + 1;
    }
    if (start < n) lines.append(text.mid(start));
    return lines;
}

QByteArray EncodeTextFileLines(const QStringList& lines) {
    qsizetype size = 0;
    for (const QString& line : lines) size += line.size() + 2;
    QByteArray out;
    out.reserve(size); // one character gives one byte
    for (const QString& line : lines) {
        appendCp1252(out, line, -1);
        out += "\r\n";
    }
    // A file whose first bytes read as a byte-order mark ("ÿþ", "þÿ", "ï»¿" at the start of its
    // first line) would read back in another encoding: its first character is written as its
    // escape, which reads back as that character.
    for (const char* mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"})
        if (out.startsWith(mark)) {
            out.replace(0, 1, codePointEscape(static_cast<unsigned char>(out.at(0))));
            break;
        }
    return out;
}

bool ReadTextFileLines(const QString& path, TextFileLines& read, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = f.errorString();
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (error) *error = f.errorString();
        return false;
    }
    read = DecodeTextFileLines(bytes);
    return true;
}

bool ReadTextFileLines(const QString& path, QStringList& lines, QString* error) {
    TextFileLines read;
    if (!ReadTextFileLines(path, read, error)) return false;
    if (!read.damaged.isEmpty()) {
        if (!KeepDamagedFile(path, read.damaged, error)) return false;
        for (const qsizetype i : read.damaged) read.lines[i].clear();
    }
    lines = std::move(read.lines);
    return true;
}

bool WriteTextFileLines(const QString& path, const QStringList& lines, QString* error) {
    return WriteWholeFile(path, EncodeTextFileLines(lines), error);
}

QString IntToField(int value) {
    QString out;
    AppendIntField(out, value);
    return out;
}

void AppendIntField(QString& out, int value) {
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(QLatin1StringView(buf, res.ptr - buf));
}

bool FieldToInt(QStringView text, int& value) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == QLatin1Char(' ')) ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i >= n) return false;
    long long v = 0;
    for (; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9') return false;
        v = v * 10 + (c - u'0');
        if (v > 2147483648LL) return false;
    }
    if (negative) v = -v;
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) return false;
    value = static_cast<int>(v);
    return true;
}

QString RealToField(double value, int decimals) { return FormatRealFixed(value, decimals); }
QString RealToFieldGeneral(double value) { return FormatRealGeneral(value); }

QString BoolToStr(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }
QString BoolToIniStr(bool value) { return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }

bool ReadBoolRelaxed(QStringView text) {
    const QStringView t = text.trimmed();
    // Upper-casing keeps an ASCII text's length and changes only its letters a..z; beyond ASCII it
    // may do more (the sharp s becomes "SS").
    const bool ascii = std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) return t.toString().toUpper() == QLatin1String("TRUE");
    return t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}
bool ReadBoolExact(QStringView text) { return text == QLatin1String("TRUE"); }

bool ReadBoolStrict(const QString& text, bool& value) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) { value = true; return true; }
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) { value = false; return true; }
    bool ok = false;
    const double d = t.toDouble(&ok); // "C" number form: digits, a sign and "."
    if (!ok || !std::isfinite(d)) return false;
    value = d != 0;
    return true;
}

namespace {

// value as `width` digits with leading zeros, written at d.
void putDigits(QChar* d, int value, int width) {
    for (int k = width - 1; k >= 0; --k, value /= 10) d[k] = QLatin1Char(static_cast<char>('0' + value % 10));
}

// The file's one date form is laid out here directly from the decoded parts. A year beyond four
// digits (or before year 0) takes the general formatter, which writes it as it stands.
void appendDateTimeField(QString& out, TDateTime value, bool withTime) {
    const TDateTimeParts p = DecodeDateTime(value);
    if (withTime && p.hour == 0 && p.minute == 0 && p.second == 0 && p.msec == 0) withTime = false;
    if (p.year < 0 || p.year > 9999) {
        out += FormatTDateTime(QStringLiteral("dd\"/\"mm\"/\"yyyy"), value, FileFormatSettings());
        if (withTime) out += FormatTDateTime(QStringLiteral("\" \"hh\":\"nn\":\"ss"), value, FileFormatSettings());
        return;
    }
    const qsizetype at = out.size();
    out.resize(at + (withTime ? 19 : 10));
    QChar* d = out.data() + at;
    putDigits(d, p.day, 2);
    d[2] = QLatin1Char('/');
    putDigits(d + 3, p.month, 2);
    d[5] = QLatin1Char('/');
    putDigits(d + 6, p.year, 4);
    if (!withTime) return;
    d[10] = QLatin1Char(' ');
    putDigits(d + 11, p.hour, 2);
    d[13] = QLatin1Char(':');
    putDigits(d + 14, p.minute, 2);
    d[16] = QLatin1Char(':');
    putDigits(d + 17, p.second, 2);
}

} // namespace

void AppendDateField(QString& out, TDateTime value) { appendDateTimeField(out, value, false); }
void AppendDateTimeField(QString& out, TDateTime value) { appendDateTimeField(out, value, true); }

QString DateToField(TDateTime value) {
    QString out;
    AppendDateField(out, value);
    return out;
}

QString DateTimeToField(TDateTime value) {
    QString out;
    AppendDateTimeField(out, value);
    return out;
}

TDateTime FieldToDateTime(const QString& text) { return SecureStrToDateTime(text); }
