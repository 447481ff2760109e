/*
 * Turns values into framed field texts and splits lines back into them. On writing, the
 * AppendFieldValue overloads pick the notation by C++ type and field form, and texts pass through
 * AppendRecordText, which escapes whatever would break the framing. On reading, RecordFieldWalker
 * cuts the line into views, and the recordline_detail functions convert them for the table-driven
 * templates of the header. Escaping and unescaping share one token table, so a token added there
 * must also be recognised in AppendRecordText.
 */
#include "storage/RecordLine.h"

#include "core/Numbers.h"

namespace {
const QString kCrToken = QStringLiteral("<@CR@>");

// The tokens of free texts and what each stands for. "<@CR@>" (CR LF), "<@CLOSE@>" ("|>") and
// "<@GT@>" (a ">" at the very start) are those older files hold; the others keep what those
// could not: a lone LF, a lone CR, a NUL (which would end the file when read), and "<@" itself,
// so that a text that holds a token reads back as it was.
struct Token {
    QLatin1StringView token;
    QStringView text;
};
// No token is the start of another, so the order of the entries does not affect decoding. The NUL
// entry gives its length explicitly, since a length found by searching for the terminator would be
// 0.
constexpr Token kTokens[] = {
    {QLatin1StringView("<@CR@>"), u"\r\n"},   {QLatin1StringView("<@LF@>"), u"\n"},
    {QLatin1StringView("<@RET@>"), u"\r"},     {QLatin1StringView("<@NUL@>"), QStringView(u"\0", 1)},
    {QLatin1StringView("<@@>"), u"<@"},        {QLatin1StringView("<@CLOSE@>"), u"|>"},
    {QLatin1StringView("<@GT@>"), u">"},
};
QLatin1StringView tokenOf(QStringView text) {
    for (const Token& t : kTokens)
        if (t.text == text) return t.token;
    return {};
}
} // namespace

// Not fully reversible: "a\r\nb" and "a\nb" both become "a<@CR@>b", which DecodeLineBreaks returns
// with CR LF, and a lone CR is lost.
QString EncodeLineBreaks(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('\n'), kCrToken);
    out.remove(QLatin1Char('\r'));
    return out;
}

QString DecodeLineBreaks(const QString& text) {
    QString out = text;
    out.replace(kCrToken, QStringLiteral("\r\n"));
    return out;
}

QString EncodeRecordText(const QString& text, bool trimmedReader) {
    QString out;
    out.reserve(text.size());
    AppendRecordText(out, text, trimmedReader);
    return out;
}

namespace {
const QLatin1StringView kSpaceOpen("<@SP+");

// The white space at the ends of a text, which a trimming reader would drop: [0, lead) and
// [trail, size). Line breaks there take their own tokens.
bool keptAsSpace(QChar c, qsizetype i, qsizetype lead, qsizetype trail) {
    // Line breaks are left out because their own tokens contain no white space and so survive
    // trimming too.
    return (i < lead || i >= trail) && c.isSpace() && c != QLatin1Char('\r') && c != QLatin1Char('\n');
}

// The white space character of the token "<@SP+XXXX@>" at the start of text, or 0.
char16_t spaceToken(QStringView text, qsizetype& length) {
    if (!text.startsWith(kSpaceOpen)) return 0;
    // The window is 11 characters, the length of "<@SP+0020@>", so at most four digits fit and a
    // stray opening does not search the rest of a long text.
    const qsizetype close = text.mid(0, kSpaceOpen.size() + 6).indexOf(QLatin1String("@>"));
    if (close <= kSpaceOpen.size()) return 0;
    uint code = 0;
    for (QChar d : text.mid(kSpaceOpen.size(), close - kSpaceOpen.size())) {
        const int v = (d >= u'0' && d <= u'9') ? d.unicode() - u'0' : (d >= u'A' && d <= u'F') ? d.unicode() - u'A' + 10 : -1;
        if (v < 0) return 0;
        code = code * 16 + static_cast<uint>(v);
    }
    // A code that is not white space, such as 0041, is no token and stays in the text as written.
    // NUL is not white space either, so 0 can only mean "no token".
    if (code > 0xFFFF || !QChar(static_cast<char16_t>(code)).isSpace()) return 0;
    length = close + 2;
    return static_cast<char16_t>(code);
}
} // namespace

void AppendRecordText(QString& out, const QString& text, bool trimmedReader) {
    const QStringView in(text);
    // Without a trimming reader these bounds cover the whole text and no space is escaped. In a
    // text of nothing but white space, lead reaches the end and every character counts as leading.
    qsizetype lead = 0, trail = in.size();
    if (trimmedReader) {
        while (lead < in.size() && in[lead].isSpace()) ++lead;
        while (trail > lead && in[trail - 1].isSpace()) --trail;
    }
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in[i];
        if (keptAsSpace(c, i, lead, trail)) {
            out += kSpaceOpen;
            out += QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
            out += QLatin1String("@>");
            continue;
        }
        const QChar next = i + 1 < in.size() ? in[i + 1] : QChar();
        QStringView piece;
        // Pairs are tested before single characters, so CR LF becomes one token instead of two. A
        // literal "<@CR@>" is written "<@@>CR@>", which keeps it apart from a real line break.
        if ((c == QLatin1Char('\r') && next == QLatin1Char('\n')) || (c == QLatin1Char('<') && next == QLatin1Char('@')) ||
            (c == QLatin1Char('|') && next == QLatin1Char('>')))
            piece = in.mid(i, 2);
        else if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0 || (c == QLatin1Char('>') && i == 0))
            piece = in.mid(i, 1);
        if (piece.isEmpty()) {
            out += c;
            continue;
        }
        out += tokenOf(piece);
        // The loop's own increment passes the last character of the piece, so a pair advances i by
        // one here.
        i += piece.size() - 1;
    }
}

QString DecodeRecordText(const QString& text) {
    if (!text.contains(QLatin1String("<@"))) return text;
    QString out;
    out.reserve(text.size());
    const QStringView in(text);
    // A single pass, and what has been put out is not looked at again: "<@@>CR@>" gives "<@" and
    // then the plain "CR@>", not a line break.
    for (qsizetype i = 0; i < in.size(); ++i) {
        const Token* found = nullptr;
        if (in[i] == QLatin1Char('<'))
            for (const Token& t : kTokens)
                if (in.mid(i).startsWith(t.token)) {
                    found = &t;
                    break;
                }
        qsizetype length = 0;
        if (const char16_t space = found || in[i] != QLatin1Char('<') ? 0 : spaceToken(in.mid(i), length)) {
            out += QChar(space);
            i += length - 1;
            continue;
        }
        if (!found) {
            // A "<" that starts no known token is ordinary text.
            out += in[i];
            continue;
        }
        out += found->text;
        i += found->token.size() - 1;
    }
    return out;
}

QString FrameField(const QString& value) {
    QString field;
    field.reserve(value.size() + 4);
    AppendFramedField(field, value);
    return field;
}

void AppendFramedField(QString& line, const QString& value) {
    line.append(kFieldOpen).append(value).append(kFieldClose);
}

qsizetype RecordFieldWalker::next(qsizetype& found, QChar first, QChar second) const {
    // A place found for an earlier rest still holds while it lies in this one; none found then
    // means none now. Otherwise the search goes on from the rest, past everything looked at.
    if (found == -1 || found >= rest_) return found;
    const QChar* const chars = line_.data();
    const qsizetype n = line_.size();
    for (qsizetype i = rest_; i + 1 < n; ++i)
        if (chars[i] == first && chars[i + 1] == second) return found = i;
    return found = -1;
}

bool RecordFieldWalker::step(QStringView& field) {
    // 1-based positions in the rest, 0 when missing, as the loop is described.
    const qsizetype o = next(open_, kFieldOpen[0], kFieldOpen[1]);
    const qsizetype c0 = next(close_, kFieldClose[0], kFieldClose[1]);
    const qsizetype a = o < 0 ? 0 : o - rest_ + 1;
    const qsizetype c = c0 < 0 ? 0 : c0 - rest_ + 1;
    // For "<|ab|>" at the start of the rest, a is 1 and c is 5, so len is 2 and the text starts at
    // offset 2. "<||>" gives 0 and "<|>" gives -1; both yield an empty field.
    const qsizetype len = c - a - 2;
    field = len > 0 ? line_.mid(rest_ + a + 1, len) : QStringView();
    // Without a closing mark c is 0 and one character is dropped; the minimum keeps an empty rest
    // from going below zero.
    rest_ += std::min(c + 1, restSize());
    return c >= 1;
}

bool SplitRecordFields(QStringView line, RecordFieldTexts& fields, qsizetype maxFields) {
    fields.clear();
    if (line.size() < 20) return false;
    RecordFieldWalker walker(line);
    bool closeFound = true;
    // A rest of four characters, such as a final "<||>", is not stepped through, so that empty
    // field is absent from the result and the record keeps its value there. A step without a
    // closing mark still adds its field before the loop ends. kAllFields is -1, which no size
    // equals.
    while (walker.restSize() >= 5 && closeFound && fields.size() != maxFields) {
        QStringView field;
        closeFound = walker.step(field);
        fields.append(field);
    }
    return true;
}

std::optional<QStringList> SplitRecordLine(const QString& line, qsizetype maxFields) {
    RecordFieldTexts texts;
    if (!SplitRecordFields(line, texts, maxFields)) return std::nullopt;
    QStringList fields;
    fields.reserve(texts.size());
    // The texts are copied out of the line, so the list may outlive it.
    for (QStringView t : texts) fields.append(t.isEmpty() ? QString() : t.toString());
    return fields;
}

void AppendFieldValue(QString& line, FieldForm, int, BoolSpelling, int value) { AppendIntField(line, value); }

// Dates are held as doubles, so the form alone decides between a date and a number; decimals
// matters only in the default case.
void AppendFieldValue(QString& line, FieldForm form, int decimals, BoolSpelling, double value) {
    switch (form) {
    case FieldForm::Date: AppendDateField(line, value); break;
    case FieldForm::DateTime: AppendDateTimeField(line, value); break;
    case FieldForm::RealGeneral: line += RealToFieldGeneral(value); break;
    default: AppendRealFixed(line, value, decimals); break;
    }
}

void AppendFieldValue(QString& line, FieldForm, int, BoolSpelling spelling, bool value) {
    line += spelling == BoolSpelling::Upper ? BoolToIniStr(value) : BoolToStr(value);
}

void AppendFieldValue(QString& line, FieldForm form, const QString& value, bool trimmedReader) {
    switch (form) {
    case FieldForm::FreeText:
    case FieldForm::Identifier: AppendRecordText(line, value, trimmedReader); break;
    default: line += value; break;
    }
}

namespace recordline_detail {

bool readInt(QStringView text, int& out) { return FieldToInt(text, out); }

double readReal(QStringView text) { return ParseFloatLenient(text); }

TDateTime readDateTime(QStringView text, bool trimmed) { return FieldToDateTime((trimmed ? text.trimmed() : text).toString()); }

// Only the strict rule can report a conversion failure; the other two accept any text and settle
// on a value.
bool readBool(QStringView text, BoolRule rule, bool& out) {
    switch (rule) {
    case BoolRule::Relaxed: out = ReadBoolRelaxed(text); return true;
    case BoolRule::Exact: out = ReadBoolExact(text); return true;
    case BoolRule::Strict: return ReadBoolStrict(text.toString(), out);
    }
    return false;
}

QString readText(QStringView text, FieldForm form, bool trimmed) {
    // Trimming has to come before decoding: in "<@SP+0020@>a" the blank is still a token at this
    // point and survives, while decoding first would expose it to the trim.
    const QString t = (trimmed ? text.trimmed() : text).toString();
    switch (form) {
    case FieldForm::FreeText:
    case FieldForm::Identifier: return DecodeRecordText(t);
    default: return t;
    }
}

} // namespace recordline_detail
