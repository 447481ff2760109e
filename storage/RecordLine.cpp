#include "storage/RecordLine.h"

#include "core/Numbers.h"

namespace {
const QString kCrToken = QStringLiteral("<@CR@>");
const QString kCloseToken = QStringLiteral("<@CLOSE@>");
const QString kGtToken = QStringLiteral("<@GT@>");
const QString kOpen = QStringLiteral("<|");
const QString kClose = QStringLiteral("|>");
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

QString EscapeFieldMarks(const QString& text) {
    QString out = text;
    out.replace(kClose, kCloseToken);
    if (out.startsWith(QLatin1Char('>'))) out.replace(0, 1, kGtToken);
    return out;
}

QString UnescapeFieldMarks(const QString& text) {
    if (!text.contains(QLatin1String("<@"))) return text;
    QString out = text;
    out.replace(kCloseToken, kClose);
    out.replace(kGtToken, QStringLiteral(">"));
    return out;
}

QString EncodeRecordText(const QString& text) { return EncodeLineBreaks(EscapeFieldMarks(text)); }
QString DecodeRecordText(const QString& text) { return DecodeLineBreaks(UnescapeFieldMarks(text)); }

QString FrameField(const QString& value) { return kOpen + value + kClose; }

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
