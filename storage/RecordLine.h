#pragma once
// Record lines: the framed text lines of the per-tank files and of the tank lines of the
// settings file. Each field is "<|", the value and "|>"; a field's position is its only name.
//
// A file's record is described once, as a table of fields (member, written form), and the same
// table drives its writer and its reader, so the two cannot drift apart.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>
#include <functional>
#include <optional>
#include <span>
#include <variant>

#include "storage/TextFile.h"

// Line breaks of free texts: every LF becomes "<@CR@>", then every CR is removed.
QString EncodeLineBreaks(const QString& text);
// Every "<@CR@>" becomes CR LF.
QString DecodeLineBreaks(const QString& text);

// The written form of a free text, and its reading. The closing mark inside a text would end its
// field early and shift every later field of the line, and a line break would end the line:
// "|>" is written "<@CLOSE@>", a ">" at the very start (which would join the opening mark into a
// closing one) "<@GT@>", CR LF "<@CR@>", a lone LF "<@LF@>", a lone CR "<@RET@>", NUL "<@NUL@>"
// and "<@" itself "<@@>". For a field whose reader trims it (trimmedReader), a blank or other
// white space at either end is written "<@SP+" + its code in hexadecimal + "@>" ("<@SP+0020@>").
// Any text reads back as it was written, and a text without any of these is written unchanged,
// as older files hold it.
QString EncodeRecordText(const QString& text, bool trimmedReader = false);
QString DecodeRecordText(const QString& text);
// EncodeRecordText appended to out.
void AppendRecordText(QString& out, const QString& text, bool trimmedReader = false);

// The marks around every field.
inline constexpr QLatin1StringView kFieldOpen("<|", 2);
inline constexpr QLatin1StringView kFieldClose("|>", 2);

// "<|" + value + "|>", and the same appended to line.
QString FrameField(const QString& value);
void AppendFramedField(QString& line, const QString& value);

// One step after another through the fields of a line: each step takes the text between the
// first "<|" and the first "|>" of the rest of the line and drops the rest up to and including
// that "|>" (only its first character when there is none). The rest only moves forward, so the
// walker keeps the marks it found ahead and looks at every character once: a whole line costs
// time in proportion to its length, whatever marks it holds.
class RecordFieldWalker {
public:
    explicit RecordFieldWalker(QStringView line) : line_(line) {}
    // The characters of the rest.
    qsizetype restSize() const { return line_.size() - rest_; }
    // One step: the field's text (empty when the marks do not enclose anything); false when the
    // rest held no closing mark.
    bool step(QStringView& field);

private:
    // The first place at or after rest_ of the pair first, second; -1 when there is none.
    qsizetype next(qsizetype& found, QChar first, QChar second) const;
    QStringView line_;
    qsizetype rest_ = 0;
    qsizetype open_ = -2, close_ = -2; // found ahead (-2: not looked for yet, -1: none)
};

// The reader loop shared by most record lines. A line under 20 characters is not read (no
// value). Otherwise, while the rest of the line has 5 characters or more and the previous step
// found a closing mark: the field is the text between the first "<|" and the first "|>" of the
// rest (empty when they do not enclose anything), and the rest loses everything up to and
// including that "|>" (only its first character when there is none). With maxFields the loop
// ends after that many fields: a reader that ignores the fields past its last one need not walk
// the rest of a long line.
inline constexpr qsizetype kAllFields = -1;
std::optional<QStringList> SplitRecordLine(const QString& line, qsizetype maxFields = kAllFields);
// The same fields as views into the line (valid while the line lives), without a text of their
// own; false for a line under 20 characters.
using RecordFieldTexts = QVarLengthArray<QStringView, 160>;
bool SplitRecordFields(QStringView line, RecordFieldTexts& fields, qsizetype maxFields = kAllFields);

// ---- Field tables ----

enum class FieldForm {
    Integer,     // decimal digits; anything else read is a conversion failure
    Real,        // fixed notation with `decimals` decimals, the user's separator
    RealGeneral, // up to 15 significant digits
    Date,        // "DD/MM/YYYY"
    DateTime,    // "DD/MM/YYYY hh:nn:ss", the date alone at exactly midnight
    FreeText,    // EncodeRecordText / DecodeRecordText
    Identifier,  // the same escapes, which leave a GUID as it stands: what would end its field or
                 // its line (an identifier from the service, say) is escaped, so it reads back
    Boolean,     // spelling and reading rule below
};
enum class BoolSpelling { TrueFalse, Upper }; // "True"/"False" or "TRUE"/"FALSE"
enum class BoolRule { Relaxed, Exact, Strict };

template <class Rec>
struct RecordField {
    using Member = std::variant<int Rec::*, double Rec::*, bool Rec::*, QString Rec::*>;
    FieldForm form;
    Member member;
    int decimals = 0;
    BoolSpelling spelling = BoolSpelling::TrueFalse;
    BoolRule rule = BoolRule::Relaxed;
    bool trimmed = false; // text fields: blanks around the value are removed when read

    static RecordField integer(int Rec::*m) { return {FieldForm::Integer, m}; }
    static RecordField real(double Rec::*m, int decimals) { return {FieldForm::Real, m, decimals}; }
    static RecordField realGeneral(double Rec::*m) { return {FieldForm::RealGeneral, m}; }
    static RecordField date(double Rec::*m, bool trim = false) { return {FieldForm::Date, m, 0, {}, {}, trim}; }
    static RecordField dateTime(double Rec::*m, bool trim = false) { return {FieldForm::DateTime, m, 0, {}, {}, trim}; }
    static RecordField freeText(QString Rec::*m, bool trim = false) { return {FieldForm::FreeText, m, 0, {}, {}, trim}; }
    static RecordField identifier(QString Rec::*m, bool trim = false) { return {FieldForm::Identifier, m, 0, {}, {}, trim}; }
    static RecordField boolean(bool Rec::*m, BoolSpelling s, BoolRule r) { return {FieldForm::Boolean, m, 0, s, r}; }
};

// The written form of one value in its field's form, appended to the line being built.
void AppendFieldValue(QString& line, FieldForm form, int decimals, BoolSpelling spelling, int value);
void AppendFieldValue(QString& line, FieldForm form, int decimals, BoolSpelling spelling, double value);
void AppendFieldValue(QString& line, FieldForm form, int decimals, BoolSpelling spelling, bool value);
// Texts: trimmedReader as in EncodeRecordText.
void AppendFieldValue(QString& line, FieldForm form, const QString& value, bool trimmedReader);

enum class RecordLineStatus { Read, TooShort, ConversionFailed };
struct RecordLineResult {
    RecordLineStatus status = RecordLineStatus::Read;
    int failedField = 0; // 1-based field number of a conversion failure
    bool ok() const { return status == RecordLineStatus::Read; }
};

// The reading of one field text into the record; false on a conversion failure (the record is
// then unchanged at that field).
namespace recordline_detail {
bool readInt(QStringView text, int& out);
double readReal(QStringView text);
TDateTime readDateTime(QStringView text, bool trimmed);
bool readBool(QStringView text, BoolRule rule, bool& out);
QString readText(QStringView text, FieldForm form, bool trimmed);
} // namespace recordline_detail

// The whole line of a record: every field of the table in order, framed, and with one blank
// after each field when blankAfterField is set (the tank line).
template <class Rec>
QString EncodeRecordLine(const Rec& rec, std::span<const RecordField<Rec>> fields, bool blankAfterField = false) {
    // Between two values, the closing mark, the blank and the next opening mark go in at once.
    const QLatin1StringView between = blankAfterField ? QLatin1StringView("|> <|") : QLatin1StringView("|><|");
    QString line;
    line.reserve(static_cast<qsizetype>(fields.size()) * 16);
    for (const RecordField<Rec>& f : fields) {
        line += &f == fields.data() ? kFieldOpen : between;
        std::visit(
            [&](auto m) {
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(rec.*m)>, QString>)
                    AppendFieldValue(line, f.form, rec.*m, f.trimmed);
                else
                    AppendFieldValue(line, f.form, f.decimals, f.spelling, rec.*m);
            },
            f.member);
    }
    if (!fields.empty()) {
        line += kFieldClose;
        if (blankAfterField) line += QLatin1Char(' ');
    }
    return line;
}

// Reads the field texts of an already split line into the record, in line order. Fields past
// the end of the table are ignored; fields the line lacks keep the record's values. A
// conversion failure ends the reading at that field. afterField(k, rec) runs after field k
// (1-based) is stored.
template <class Rec>
RecordLineResult DecodeRecordFields(std::span<const QStringView> texts, Rec& rec, std::span<const RecordField<Rec>> fields,
                                    const std::function<void(int, Rec&)>& afterField = {}) {
    namespace d = recordline_detail;
    const int n = static_cast<int>(std::min<qsizetype>(texts.size(), static_cast<qsizetype>(fields.size())));
    for (int k = 0; k < n; ++k) {
        const RecordField<Rec>& f = fields[k];
        const QStringView t = texts[k];
        bool ok = true;
        std::visit(
            [&](auto m) {
                using T = std::remove_reference_t<decltype(rec.*m)>;
                if constexpr (std::is_same_v<T, int>) {
                    ok = d::readInt(t, rec.*m);
                } else if constexpr (std::is_same_v<T, double>) {
                    rec.*m = (f.form == FieldForm::Date || f.form == FieldForm::DateTime) ? d::readDateTime(t, f.trimmed) : d::readReal(t);
                } else if constexpr (std::is_same_v<T, bool>) {
                    ok = d::readBool(t, f.rule, rec.*m);
                } else {
                    rec.*m = d::readText(t, f.form, f.trimmed);
                }
            },
            f.member);
        if (!ok) return {RecordLineStatus::ConversionFailed, k + 1};
        if (afterField) afterField(k + 1, rec);
    }
    return {};
}

// SplitRecordLine followed by DecodeRecordFields.
template <class Rec>
RecordLineResult DecodeRecordLine(const QString& line, Rec& rec, std::span<const RecordField<Rec>> fields,
                                  const std::function<void(int, Rec&)>& afterField = {}) {
    RecordFieldTexts texts;
    if (!SplitRecordFields(line, texts, static_cast<qsizetype>(fields.size()))) return {RecordLineStatus::TooShort, 0};
    return DecodeRecordFields<Rec>(std::span<const QStringView>(texts.data(), static_cast<size_t>(texts.size())), rec, fields, afterField);
}
