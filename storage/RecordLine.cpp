#include "storage/RecordLine.h"

#include "core/Numbers.h"

namespace {
const QString kCrToken = QStringLiteral("<@CR@>");
const QString kOpen = QStringLiteral("<|");
const QString kClose = QStringLiteral("|>");

// The tokens of free texts and what each stands for. "<@CR@>" (CR LF), "<@CLOSE@>" ("|>") and
// "<@GT@>" (a ">" at the very start) are those older files hold; the others keep what those
// could not: a lone LF, a lone CR, a NUL (which would end the file when read), and "<@" itself,
// so that a text that holds a token reads back as it was.
struct Token {
    QLatin1StringView token;
    QStringView text;
};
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

QString EncodeRecordText(const QString& text) {
    QString out;
    out.reserve(text.size());
    const QStringView in(text);
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in[i];
        const QChar next = i + 1 < in.size() ? in[i + 1] : QChar();
        QStringView piece;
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
        i += piece.size() - 1;
    }
    return out;
}

QString DecodeRecordText(const QString& text) {
    if (!text.contains(QLatin1String("<@"))) return text;
    QString out;
    out.reserve(text.size());
    const QStringView in(text);
    for (qsizetype i = 0; i < in.size(); ++i) {
        const Token* found = nullptr;
        if (in[i] == QLatin1Char('<'))
            for (const Token& t : kTokens)
                if (in.mid(i).startsWith(t.token)) {
                    found = &t;
                    break;
                }
        if (!found) {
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
    line.append(kOpen).append(value).append(kClose);
}

std::optional<QStringList> SplitRecordLine(const QString& line) {
    if (line.size() < 20) return std::nullopt;
    QStringList fields;
    QStringView rest(line);
    bool closeFound = true;
    while (rest.size() >= 5 && closeFound) {
        const qsizetype a = rest.indexOf(kOpen) + 1;  // 1-based, 0 when missing
        const qsizetype c = rest.indexOf(kClose) + 1; // 1-based, 0 when missing
        const qsizetype len = c - a - 2;
        fields.append(len > 0 ? rest.mid(a + 1, len).toString() : QString());
        rest = rest.mid(std::min(c + 1, rest.size()));
        closeFound = c >= 1;
    }
    return fields;
}

QString EncodeFieldValue(FieldForm form, int decimals, BoolSpelling spelling, const std::variant<int, double, bool, QString>& value) {
    switch (form) {
    case FieldForm::Integer: return IntToField(std::get<int>(value));
    case FieldForm::Real: return RealToField(std::get<double>(value), decimals);
    case FieldForm::RealGeneral: return RealToFieldGeneral(std::get<double>(value));
    case FieldForm::Date: return DateToField(std::get<double>(value));
    case FieldForm::DateTime: return DateTimeToField(std::get<double>(value));
    case FieldForm::FreeText: return EncodeRecordText(std::get<QString>(value));
    case FieldForm::LineText: return EncodeLineBreaks(std::get<QString>(value));
    case FieldForm::PlainText: return std::get<QString>(value);
    case FieldForm::Boolean: {
        const bool b = std::get<bool>(value);
        return spelling == BoolSpelling::Upper ? BoolToIniStr(b) : BoolToStr(b);
    }
    }
    return {};
}

namespace recordline_detail {

bool readInt(const QString& text, int& out) { return FieldToInt(text, out); }

double readReal(const QString& text) { return ParseFloatLenient(text); }

bool readBool(const QString& text, BoolRule rule, bool& out) {
    switch (rule) {
    case BoolRule::Relaxed: out = ReadBoolRelaxed(text); return true;
    case BoolRule::Exact: out = ReadBoolExact(text); return true;
    case BoolRule::Strict: return ReadBoolStrict(text, out);
    }
    return false;
}

QString readText(const QString& text, FieldForm form, bool trimmed) {
    const QString t = trimmed ? text.trimmed() : text;
    switch (form) {
    case FieldForm::FreeText: return DecodeRecordText(t);
    case FieldForm::LineText: return DecodeLineBreaks(t);
    default: return t;
    }
}

} // namespace recordline_detail
