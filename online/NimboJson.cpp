/*
 * Converts between the service's texts and the program's values, in both directions. Incoming
 * objects are parsed once into a JSON value; the date and flag members are then turned into text
 * and passed to the free readers, while numbers are taken from the JSON value directly. Unreadable
 * input yields a null date, false or the caller's default instead of an exception, so a caller
 * cannot tell a bad member from an empty one. Outgoing bodies are collected member by member in
 * the writer and serialized at the end.
 */
#include "online/NimboJson.h"

#include <cmath>
#include <cstring>

#include "core/Numbers.h"
#include "core/Texts.h"

namespace {

// The year as the service texts write it.
int ServiceYear(int year) { return year <= 100 ? year + 2000 : year; }

QString TwoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// Milliseconds are dropped. The year rule has a sharp edge: 24 becomes "2024" and 100 becomes
// "2100", but 101 is written as "0101".
QString DateTimeText(TDateTime value, QChar between, const QString& after) {
    const TDateTimeParts p = DecodeDateTime(value);
    return QStringLiteral("%1-%2-%3").arg(ServiceYear(p.year), 4, 10, QLatin1Char('0')).arg(TwoDigits(p.month), TwoDigits(p.day)) + between +
           TwoDigits(p.hour) + QLatin1Char(':') + TwoDigits(p.minute) + QLatin1Char(':') + TwoDigits(p.second) + after;
}

// Digits only, 1 to maxDigits of them.
bool ReadDigits(const QString& text, int maxDigits, int& out) {
    // The length limit, at most 4 in the calls here, also keeps the int from overflowing. On
    // failure out keeps its former value.
    if (text.isEmpty() || text.size() > maxDigits) return false;
    int v = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
        v = v * 10 + (c.unicode() - '0');
    }
    out = v;
    return true;
}

// "Y-M-D" into the parts.
bool ReadDatePart(const QString& text, TDateTimeParts& p) {
    // Only the digits and their count are checked, so "2024-13-40" passes here; whether the parts
    // form a real date is left to TryEncodeDateTime. Parts read before a failure stay in p, so
    // callers must discard it.
    const QStringList d = text.split(QLatin1Char('-'));
    return d.size() == 3 && ReadDigits(d[0], 4, p.year) && ReadDigits(d[1], 2, p.month) && ReadDigits(d[2], 2, p.day);
}

// "h:m[:s[.zzz]]" into the parts.
bool ReadTimePart(const QString& text, TDateTimeParts& p) {
    QString rest = text;
    const qsizetype dot = rest.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        if (!ReadDigits(rest.mid(dot + 1), 3, p.msec)) return false;
        const qsizetype digits = rest.size() - dot - 1;
        // Scales a short fraction to milliseconds: "5" runs the loop twice and gives 500, "25"
        // runs it once and gives 250.
        for (qsizetype i = digits; i < 3; ++i) p.msec *= 10;
        rest.truncate(dot);
    }
    const QStringList t = rest.split(QLatin1Char(':'));
    if (t.size() < 2 || t.size() > 3) return false;
    if (!ReadDigits(t[0], 2, p.hour) || !ReadDigits(t[1], 2, p.minute)) return false;
    return t.size() == 2 || ReadDigits(t[2], 2, p.second);
}

bool IsNullWord(const QString& text) { return text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0; }

// Reads a number the service wrote as text: "." or "," as the decimal separator, a sign, no
// group separator.
bool ReadServiceNumber(const QString& text, double& out) {
    const EditedRealText r = ReadEditedReal(text);
    if (r.state != EditedReal::Number) return false;
    out = r.value;
    return true;
}

QString JsonText(const nlohmann::json& v) {
    if (v.is_string()) return QString::fromStdString(v.get<std::string>());
    if (v.is_null()) return QStringLiteral("null");
    // Numbers, booleans, objects and arrays as compact JSON (replacement of broken UTF-8 cannot
    // happen: the text was parsed from valid UTF-8).
    return QString::fromStdString(v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

} // namespace

QString NimboDateTimeText(TDateTime value) { return DateTimeText(value, QLatin1Char(' '), QString()); }
QString NimboIsoDateText(TDateTime value) { return DateTimeText(value, QLatin1Char('T'), QStringLiteral("Z")); }

TDateTime ReadNimboDateTime(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || IsNullWord(t) || t == QLatin1String("0000-00-00 00:00:00")) return NullDateTime;
    TDateTimeParts p;
    // A text without a time must give midnight, so the time parts are set before anything is read.
    p.hour = p.minute = p.second = p.msec = 0;
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    const QString date = blank < 0 ? t : t.left(blank);
    if (!ReadDatePart(date, p)) return NullDateTime;
    // A date followed by an unreadable time is rejected as a whole, not cut down to its day. The
    // form with "T" is not read either: its day part is longer than two digits.
    if (blank >= 0 && !ReadTimePart(t.mid(blank + 1).trimmed(), p)) return NullDateTime;
    TDateTime out = 0;
    return TryEncodeDateTime(p, out) ? out : NullDateTime;
}

TDateTime ReadNimboDate(const QString& text) {
    QString t = text;
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    // The time is cut off unread, so a bad time does not spoil the day. Since the text is not
    // trimmed first, a leading blank leaves nothing and gives NullDate.
    if (blank >= 0) t.truncate(blank);
    if (t.isEmpty() || IsNullWord(t) || t == QLatin1String("0000-00-00")) return NullDate;
    TDateTimeParts p;
    p.hour = p.minute = p.second = p.msec = 0;
    TDateTime out = 0;
    return ReadDatePart(t, p) && TryEncodeDateTime(p, out) ? out : NullDate;
}

bool ReadNimboBool(const QString& text) {
    QString t = text;
    t.replace(QLatin1String("null"), QLatin1String("0"), Qt::CaseInsensitive);
    t = t.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    double v = 0;
    // Any nonzero number counts, so "-1" and "0.5" are true here, though ReadNimboFlagAtLeastOne
    // takes both as false.
    return ReadServiceNumber(t, v) && v != 0;
}

bool ReadNimboFlagAtLeastOne(const QString& text) {
    double v = 0;
    return ReadServiceNumber(text.trimmed(), v) && v >= 1;
}

bool ReadNimboFlagPositive(const QString& text) {
    bool ok = false;
    // Only whole numbers convert, so "1.0" gives false here.
    const long long v = text.trimmed().toLongLong(&ok);
    return ok && v > 0;
}

QString NimboFlagText(bool flag) { return flag ? QStringLiteral("1") : QStringLiteral("0"); }

QString RemoveQuotes(const QString& text) {
    QString t = text;
    // The second test sees the text already shortened, so a lone quote is removed once and gives
    // an empty text.
    if (t.startsWith(QLatin1Char('"'))) t.remove(0, 1);
    if (t.endsWith(QLatin1Char('"'))) t.chop(1);
    return t;
}

QString RemoveBraces(const QString& text) { return StripBrackets(text, false, false, true); }

QString UrlEncode(const QString& text) {
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(text.size());
    const auto percent = [&out](unsigned byte) {
        out += QLatin1Char('%');
        out += QLatin1Char(hex[(byte >> 4) & 0xF]);
        out += QLatin1Char(hex[byte & 0xF]);
    };
    const QByteArray utf8 = text.toUtf8();
    for (const char ch : utf8) {
        const auto byte = static_cast<unsigned char>(ch);
        // The characters "/", "?", "&" and "=" are kept, so a path with its query can be passed in
        // one piece. Encode it only once: a blank becomes "%20", and a second pass would make that
        // "%2520". The test for bytes below 33 must precede strchr, which would also find the
        // terminating zero.
        if (byte >= 0x80 || byte < 33 || std::strchr("#%*<>[]", byte) != nullptr) percent(byte);
        else out += QLatin1Char(static_cast<char>(byte));
    }
    return out;
}

// A plain search for the quoted key: {"id":"{A1}","tankid":"T"} gives A1, and "tankid" does not
// match because the quote must stand directly before id. On false, ids may already hold
// identifiers found earlier in the text.
bool ListedIdentifiers(QByteArrayView text, QVarLengthArray<QByteArray, 2>* ids) {
    // With an escape in the text, a quote would no longer reliably mark the end of a string.
    if (text.contains('\\')) return false;
    const QByteArrayView key("\"id\"");
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    const qsizetype n = text.size();
    for (qsizetype at = text.indexOf(key); at >= 0; at = text.indexOf(key, at)) {
        qsizetype i = at + key.size();
        while (i < n && blank(text[i])) ++i;
        at = i;
        if (i < n && (text[i] == ',' || text[i] == '}' || text[i] == ']')) continue; // the value "id"
        if (i >= n || text[i] != ':') return false;
        for (++i; i < n && blank(text[i]);) ++i;
        if (i >= n || text[i] != '"') return false;
        const qsizetype end = text.indexOf('"', i + 1);
        if (end < 0) return false;
        QByteArray id = text.sliced(i + 1, end - i - 1).toByteArray();
        id.removeIf([](char c) { return c == '{' || c == '}'; });
        ids->push_back(std::move(id));
        // Continues behind the closing quote, so the value itself is not searched for the key.
        at = end + 1;
    }
    return true;
}

bool HasRecordKey(const QString& objectText, const QString& key) {
    const QString head = QLatin1String("{\"") + key + QLatin1String("\":");
    return objectText.startsWith(head, Qt::CaseInsensitive);
}

TNimboObject::TNimboObject(const QString& text) {
    // Parsing without exceptions returns a discarded value for bad text; that is no object, so
    // json_ stays null.
    nlohmann::json j = nlohmann::json::parse(text.toStdString(), nullptr, false);
    if (j.is_object()) json_ = std::move(j);
}

TNimboObject TNimboObject::Record(const QString& objectText, const QString& key) {
    if (!HasRecordKey(objectText, key)) return {};
    TNimboObject outer(objectText);
    if (!outer.IsObject()) return {};
    // The key as the text spells it (any case). The inner object is taken, not copied: a
    // listing reads thousands of them.
    const std::string spelled = objectText.mid(2, key.size()).toStdString();
    TNimboObject o;
    const auto inner = outer.json_.find(spelled);
    // Moving out of outer is allowed because it is a local that ends with this call.
    if (inner != outer.json_.end() && inner->is_object()) o.json_ = std::move(*inner);
    return o;
}

bool TNimboObject::Has(const char* name) const { return json_.is_object() && json_.contains(name); }

QString TNimboObject::Text(const char* name) const {
    if (!Has(name)) return {};
    return JsonText(json_.at(name));
}

// The pointer refers into this object and is valid only while the object lives unchanged.
const nlohmann::json* TNimboObject::Find(const char* name) const {
    if (!json_.is_object()) return nullptr;
    const auto m = json_.find(name);
    return m == json_.end() ? nullptr : &*m;
}

double TNimboObject::Number(const char* name, double def) const {
    const nlohmann::json* v = Find(name);
    return v ? NumberOf(*v, def) : def;
}

double TNimboObject::NumberOf(const nlohmann::json& v, double def) {
    if (v.is_number()) {
        const double d = v.get<double>();
        return std::isfinite(d) ? d : def;
    }
    // The service's "not measured", in most members of a listed measurement: read without a
    // text made for it.
    if (v.is_string() && v.get_ref<const std::string&>() == "-1") return -1;
    double out = 0;
    // Text such as "12,5" gives 12.5; booleans, objects and arrays give def.
    return v.is_string() && ReadServiceNumber(QString::fromStdString(v.get<std::string>()).trimmed(), out) ? out : def;
}

TNimboObject TNimboObject::Member(const char* name) const {
    TNimboObject o;
    if (Has(name) && json_.at(name).is_object()) o.json_ = json_.at(name);
    return o;
}

TNimboJsonWriter& TNimboJsonWriter::Text(const char* name, const QString& value) {
    // Writing a name a second time replaces its value but keeps its first position.
    json_[name] = value.toStdString();
    return *this;
}

TNimboJsonWriter& TNimboJsonWriter::Number(const char* name, double value) {
    // JSON has no form for NaN or infinity, and the library would write null for them.
    json_[name] = std::isfinite(value) ? value : 0.0;
    return *this;
}

TNimboJsonWriter& TNimboJsonWriter::Integer(const char* name, long long value) {
    json_[name] = value;
    return *this;
}

TNimboJsonWriter& TNimboJsonWriter::Null(const char* name) {
    json_[name] = nullptr;
    return *this;
}

TNimboJsonWriter& TNimboJsonWriter::IsoDateOrNull(const char* name, TDateTime value) {
    // Without this test the null date-time would be formatted and sent as a real date.
    if (value == NullDateTime) return Null(name);
    return Text(name, NimboIsoDateText(value));
}

QByteArray TNimboJsonWriter::Body() const {
    // ensure_ascii: every character outside ASCII as \u escapes (surrogate pairs beyond the BMP).
    return QByteArray::fromStdString(json_.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace));
}
