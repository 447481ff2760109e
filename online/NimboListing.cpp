#include "online/NimboListing.h"

#include <QUtf8StringView>

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "core/Numbers.h"
#include "online/NimboJson.h"

// ---- The splitter --------------------------------------------------------------------------

bool TNimboListingSplitter::hand(QByteArrayView object) {
    ++objects_;
    if (receiver_(object)) return true;
    stopped_ = true;
    return false;
}

bool TNimboListingSplitter::Feed(QByteArrayView piece) {
    if (failed()) return false;
    const char* const data = piece.data();
    const qsizetype n = piece.size();
    // Where the object that is open begins in this piece (-1: it began in an earlier one, or
    // none is open).
    qsizetype start = depth_ > 0 ? -1 : 0;
    // The size of the open object up to and with the byte at i.
    const auto sizeTo = [&](qsizetype i) { return start >= 0 ? i - start + 1 : open_.size() + i + 1; };
    for (qsizetype i = 0; i < n; ++i) {
        const char c = data[i];
        if (inString_) {
            if (escaped_) escaped_ = false;
            else if (c == '\\') escaped_ = true;
            else if (c == '"') inString_ = false;
            continue;
        }
        if (c == '"') {
            // A quote outside every object is no string of a record: it cannot open one.
            if (depth_ > 0) inString_ = true;
        } else if (c == '{') {
            begun_ = true;
            if (depth_++ == 0) start = i;
        } else if (c == '}') {
            // Before the first object, a closing brace is text like any other and is dropped.
            if (depth_ == 0 && !begun_) continue;
            if (depth_ == 0) {
                // A closing brace of no object: what follows cannot be told apart from records.
                broken_ = true;
                open_.clear();
                return false;
            }
            if (--depth_ == 0) {
                if (sizeTo(i) > kMaxObjectBytes) {
                    overlong_ = true;
                    open_.clear();
                    return false;
                }
                bool handed;
                if (start >= 0) {
                    handed = hand(piece.sliced(start, i - start + 1));
                } else {
                    open_.append(data, i + 1);
                    handed = hand(open_);
                    open_.clear();
                }
                if (!handed) return false;
                start = 0;
            }
        }
    }
    if (depth_ > 0) {
        // The object continues in the next piece; one already past the bound is not kept.
        if (sizeTo(n - 1) > kMaxObjectBytes) {
            overlong_ = true;
            open_.clear();
            return false;
        }
        if (start >= 0) open_.append(data + start, n - start);
        else open_.append(data, n);
    }
    return true;
}

bool TNimboListingSplitter::Finish() {
    if (failed()) return false;
    if (depth_ > 0) {
        broken_ = true;
        open_.clear();
        return false;
    }
    return true;
}

// ---- The members of one object -------------------------------------------------------------

namespace {

using Json = nlohmann::json;

// A service number written as text, read as ReadEditedReal reads it; the plain ASCII forms the
// service writes are read without a QString.
bool ReadNumberText(std::string_view t, double& out) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\r' || t.front() == '\n')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r' || t.back() == '\n')) t.remove_suffix(1);
    char digits[64];
    size_t k = 0;
    bool negative = false, separator = false, plain = t.size() < sizeof(digits);
    size_t i = 0;
    if (plain && !t.empty() && (t[0] == '-' || t[0] == '+')) {
        negative = t[0] == '-';
        ++i;
    }
    for (; plain && i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') digits[k++] = c;
        else if ((c == '.' || c == ',') && !separator) {
            separator = true;
            digits[k++] = '.';
        } else {
            plain = false;
        }
    }
    if (!plain) {
        // Anything else (a sign or blank beyond ASCII, or no number at all) as the editors read it.
        const EditedRealText r = ReadEditedReal(QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())));
        if (r.state != EditedReal::Number) return false;
        out = r.value;
        return true;
    }
    if (k == (separator ? 1u : 0u)) return false;
    double v = 0;
    const auto [ptr, ec] = std::from_chars(digits, digits + k, v, std::chars_format::fixed);
    if (ec != std::errc() || ptr != digits + k) return false;
    out = negative && v != 0 ? -v : v;
    return true;
}

} // namespace

// The SAX receiver of TNimboMembers: the members of the wanted object go into the list, what
// lies inside them is kept as compact text, everything else of the text is passed over.
class TNimboMembersSax {
public:
    using Member = TNimboMembers::Member;
    using Kind = TNimboMembers::Kind;

    TNimboMembersSax(TNimboMembers& m, std::string_view key, bool record) : m_(m), key_(key), record_(record) {}

    bool null() { return scalar(Kind::Null, [](Member&) {}, [](std::string& t) { t += "null"; }); }
    bool boolean(bool v) {
        return scalar(Kind::Bool, [v](Member& m) { m.flag = v; }, [v](std::string& t) { t += v ? "true" : "false"; });
    }
    bool number_integer(Json::number_integer_t v) {
        return scalar(Kind::Integer, [v](Member& m) { m.integer = v; }, [v](std::string& t) { t += Json(v).dump(); });
    }
    bool number_unsigned(Json::number_unsigned_t v) {
        return scalar(Kind::Unsigned, [v](Member& m) { m.unsignedInteger = v; }, [v](std::string& t) { t += Json(v).dump(); });
    }
    bool number_float(Json::number_float_t v, const Json::string_t&) {
        return scalar(Kind::Real, [v](Member& m) { m.real = v; }, [v](std::string& t) { t += Json(v).dump(); });
    }
    bool string(Json::string_t& v) {
        return scalar(
            Kind::String,
            [&](Member& m) {
                m.textAt = static_cast<uint32_t>(m_.text_.size());
                m.textSize = static_cast<uint32_t>(v.size());
                m_.text_ += v;
            },
            [&v](std::string& t) { t += Json(v).dump(-1, ' ', false, Json::error_handler_t::replace); });
    }
    bool binary(Json::binary_t&) { return false; }

    bool start_object(std::size_t) { return open(false); }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(true); }
    bool end_array() { return close(); }

    bool key(Json::string_t& k) {
        if (frames_.empty()) return false;
        Frame& top = frames_.back();
        switch (top.type) {
        case Type::Outer: target_ = k == key_; break;
        case Type::Members: {
            Member m;
            m.nameAt = static_cast<uint32_t>(m_.text_.size());
            m.nameSize = static_cast<uint32_t>(k.size());
            m_.text_ += k;
            m_.members_.push_back(m);
            break;
        }
        case Type::Capture:
            if (!top.first) m_.text_ += ',';
            top.first = false;
            m_.text_ += Json(k).dump(-1, ' ', false, Json::error_handler_t::replace);
            m_.text_ += ':';
            break;
        case Type::Ignore: break;
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    enum class Type { Outer, Members, Capture, Ignore };
    struct Frame {
        Type type;
        bool array = false, first = true;
    };

    // The wanted object (the record's inner one) begins: what an earlier member of the same key
    // left is dropped (the last one counts, as in a JSON tree).
    void beginMembers() {
        m_.text_.clear();
        m_.members_.clear();
        m_.object_ = true;
    }
    // The value of the record's key is no object: the record has none.
    void noMembers() {
        m_.text_.clear();
        m_.members_.clear();
        m_.object_ = false;
    }
    // Before a value inside a captured member: the comma between the elements of an array.
    void elementPrefix(Frame& top) {
        if (!top.array) return;
        if (!top.first) m_.text_ += ',';
        top.first = false;
    }

    template <class Set, class Write>
    bool scalar(Kind kind, Set set, Write write) {
        if (frames_.empty()) {
            noMembers(); // the text is no object at all
            return true;
        }
        Frame& top = frames_.back();
        switch (top.type) {
        case Type::Outer:
            if (target_) noMembers();
            break;
        case Type::Members: {
            if (m_.members_.empty()) return false;
            Member& m = m_.members_.back();
            m.kind = kind;
            set(m);
            break;
        }
        case Type::Capture:
            elementPrefix(top);
            write(m_.text_);
            break;
        case Type::Ignore: break;
        }
        return true;
    }

    bool open(bool array) {
        if (frames_.empty()) {
            if (array) {
                noMembers();
                frames_.push_back({Type::Ignore, array});
            } else if (record_) {
                frames_.push_back({Type::Outer});
            } else {
                beginMembers();
                frames_.push_back({Type::Members});
            }
            return true;
        }
        Frame& top = frames_.back();
        switch (top.type) {
        case Type::Outer:
            if (target_ && !array) {
                beginMembers();
                frames_.push_back({Type::Members});
            } else {
                if (target_) noMembers();
                frames_.push_back({Type::Ignore, array});
            }
            return true;
        case Type::Members: {
            if (m_.members_.empty()) return false;
            Member& m = m_.members_.back();
            m.kind = Kind::Structured;
            m.textAt = static_cast<uint32_t>(m_.text_.size());
            m_.text_ += array ? '[' : '{';
            frames_.push_back({Type::Capture, array});
            return true;
        }
        case Type::Capture:
            elementPrefix(top);
            m_.text_ += array ? '[' : '{';
            frames_.push_back({Type::Capture, array});
            return true;
        case Type::Ignore: frames_.push_back({Type::Ignore, array}); return true;
        }
        return true;
    }

    bool close() {
        if (frames_.empty()) return false;
        const Frame done = frames_.back();
        frames_.pop_back();
        if (done.type != Type::Capture) return true;
        m_.text_ += done.array ? ']' : '}';
        if (!frames_.empty() && frames_.back().type == Type::Members) {
            Member& m = m_.members_.back();
            m.textSize = static_cast<uint32_t>(m_.text_.size() - m.textAt);
        }
        return true;
    }

    TNimboMembers& m_;
    std::string_view key_;
    bool record_;
    bool target_ = false; // the outer member being read is the record's key
    std::vector<Frame> frames_;
};

bool TNimboMembers::read(QByteArrayView text, QLatin1StringView key, bool record) {
    text_.clear();
    members_.clear();
    object_ = false;
    // Broken UTF-8 reads as a decoded text would: each bad sequence as U+FFFD.
    QByteArray repaired;
    if (!QUtf8StringView(text).isValidUtf8()) {
        repaired = QString::fromUtf8(text).toUtf8();
        text = repaired;
    }
    std::string spelled;
    if (record) {
        if (!BeginsWithKey(text, key)) return false;
        spelled.assign(text.data() + 2, static_cast<size_t>(key.size()));
    }
    TNimboMembersSax sax(*this, spelled, record);
    const bool parsed = Json::sax_parse(text.data(), text.data() + text.size(), &sax, nlohmann::detail::input_format_t::json, true);
    if (!parsed || !object_) {
        text_.clear();
        members_.clear();
        object_ = false;
    }
    return object_;
}

bool TNimboMembers::BeginsWithKey(QByteArrayView text, QLatin1StringView key) {
    const qsizetype n = key.size() + 4;
    return text.size() >= n && text.startsWith("{\"") && text.sliced(2 + key.size(), 2) == QByteArrayView("\":") &&
           text.sliced(2, key.size()).compare(QByteArrayView(key.data(), key.size()), Qt::CaseInsensitive) == 0;
}

bool TNimboMembers::ReadRecord(QByteArrayView objectText, QLatin1StringView key) { return read(objectText, key, true); }
bool TNimboMembers::ReadObject(QByteArrayView objectText) { return read(objectText, {}, false); }

const TNimboMembers::Member* TNimboMembers::Find(const char* name) const {
    const size_t n = std::strlen(name);
    for (auto m = members_.rbegin(); m != members_.rend(); ++m)
        if (m->nameSize == n && std::memcmp(text_.data() + m->nameAt, name, n) == 0) return &*m;
    return nullptr;
}

const TNimboMembers::Member* TNimboMembers::FindAnyCase(const char* name) const {
    const QByteArrayView wanted(name);
    for (auto m = members_.rbegin(); m != members_.rend(); ++m)
        if (QByteArrayView(text_.data() + m->nameAt, m->nameSize).compare(wanted, Qt::CaseInsensitive) == 0) return &*m;
    return nullptr;
}

QString TNimboMembers::TextOf(const Member* m) const {
    if (!m) return {};
    switch (m->kind) {
    case Kind::String:
    case Kind::Structured: return QString::fromUtf8(text_.data() + m->textAt, m->textSize);
    case Kind::Integer: return QString::number(m->integer);
    case Kind::Unsigned: return QString::number(m->unsignedInteger);
    case Kind::Real: return QString::fromStdString(Json(m->real).dump());
    case Kind::Bool: return m->flag ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::Null: return QStringLiteral("null");
    }
    return {};
}

double TNimboMembers::NumberOf(const Member& m, double def) const {
    switch (m.kind) {
    case Kind::Integer: return static_cast<double>(m.integer);
    case Kind::Unsigned: return static_cast<double>(m.unsignedInteger);
    case Kind::Real: return std::isfinite(m.real) ? m.real : def;
    case Kind::String: {
        const std::string_view t(text_.data() + m.textAt, m.textSize);
        // The service's "not measured", in most members of a listed measurement.
        if (t == "-1") return -1;
        double v = 0;
        return ReadNumberText(t, v) ? v : def;
    }
    default: return def;
    }
}

double TNimboMembers::Number(const char* name, double def) const {
    const Member* m = Find(name);
    return m ? NumberOf(*m, def) : def;
}

TDateTime TNimboMembers::DateTime(const char* name) const { return ReadNimboDateTime(Text(name)); }
TDateTime TNimboMembers::Date(const char* name) const { return ReadNimboDate(Text(name)); }
bool TNimboMembers::Bool(const char* name) const { return ReadNimboBool(Text(name)); }
