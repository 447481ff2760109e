// Build-time generator: turns one tab-separated data file into a C++ source that defines a
// TsvTable (core/TsvTable.h). Usage: orlo_tsvgen <file> <name-in-repo> <symbol> <output.cpp>
//
// File rules: UTF-8; the first line names the fields, a name may end in ":int" or ":real";
// every further line is one row with exactly as many cells as there are fields; inside a cell
// "\r", "\n", "\t" and "\\" stand for CR, LF, TAB and backslash. Lines end in LF or CR LF.
// A file that breaks a rule stops the build with "file:line: what is wrong".
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <map>
#include <vector>

namespace {

enum class Kind { Text, Int, Real };

struct Field {
    std::string name;
    Kind kind = Kind::Text;
};

[[noreturn]] void fail(const std::string& file, int line, const std::string& what) {
    std::cerr << file << ":" << line << ": " << what << "\n";
    std::exit(1);
}

std::vector<std::string> splitTabs(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    for (char ch : s) {
        if (ch == '\t') { out.push_back(cur); cur.clear(); }
        else cur += ch;
    }
    out.push_back(cur);
    return out;
}

bool unescape(const std::string& in, std::string& out, std::string& err) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') { out += in[i]; continue; }
        if (i + 1 >= in.size()) { err = "a lone backslash ends the cell"; return false; }
        const char e = in[++i];
        switch (e) {
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        default: err = std::string("unknown escape \\") + e; return false;
        }
    }
    return true;
}

bool validUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (n < 0 || i + n >= s.size()) return false;
        for (int k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n + 1;
    }
    return true;
}

// Numbers in the C form ("-2.5", "1e-3"), whatever the locale of the build: from_chars and
// to_chars never look at it.
bool parseNumber(const std::string& s, Kind kind, double& value) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = b + s.size();
    if (kind == Kind::Int) {
        long long v = 0;
        const auto [ptr, ec] = std::from_chars(b, e, v);
        if (ec != std::errc() || ptr != e) return false;
        value = static_cast<double>(v);
        return true;
    }
    const auto [ptr, ec] = std::from_chars(b, e, value, std::chars_format::general);
    return ec == std::errc() && ptr == e && std::isfinite(value);
}

// 17 significant digits: the compiler reads back the very same double.
std::string cNumber(double value) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 17);
    return std::string(buf, res.ptr);
}

std::string decimal(size_t n) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, n);
    return std::string(buf, res.ptr);
}

// A literal of code units (bytes of UTF-8 or units of UTF-16): printable ASCII stays as it is,
// everything else becomes a hex escape of hexWidth digits, and a literal break keeps a hex digit
// that follows an escape out of it.
std::string escapedLiteral(const char* prefix, const std::vector<unsigned>& units, int hexWidth) {
    std::string out = std::string(prefix) + "\"";
    bool lastHex = false;
    for (unsigned c : units) {
        const bool hexDigit = c < 0x80 && std::isxdigit(static_cast<int>(c)) != 0;
        if (lastHex && hexDigit) out += "\"\"";
        lastHex = false;
        if (c == '"') out += "\\\"";
        else if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c == '?') out += "\\?";
        else if (c < 0x20 || c >= 0x7f) {
            static const char hex[] = "0123456789ABCDEF";
            out += "\\x";
            for (int shift = 4 * (hexWidth - 1); shift >= 0; shift -= 4) out += hex[(c >> shift) & 0xF];
            lastHex = true;
        } else out += static_cast<char>(c);
    }
    return out + "\"";
}

std::string cLiteral(const std::string& s) {
    std::vector<unsigned> bytes;
    for (unsigned char c : s) bytes.push_back(c);
    return escapedLiteral("", bytes, 2);
}

// The UTF-16 code units of valid UTF-8 text.
std::vector<unsigned> utf16Units(const std::string& s) {
    std::vector<unsigned> units;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : 3;
        unsigned cp = n == 0 ? c : n == 1 ? c & 0x1Fu : n == 2 ? c & 0x0Fu : c & 0x07u;
        for (int k = 1; k <= n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
        i += n + 1;
        if (cp < 0x10000) units.push_back(cp);
        else {
            units.push_back(0xD800 + ((cp - 0x10000) >> 10));
            units.push_back(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return units;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: orlo_tsvgen <file> <name-in-repo> <symbol> <output.cpp>\n";
        return 2;
    }
    const std::string path = argv[1], name = argv[2], symbol = argv[3], outPath = argv[4];
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(name, 0, "cannot be read");
    std::stringstream buf;
    buf << in.rdbuf();
    std::string all = buf.str();
    if (all.rfind("\xEF\xBB\xBF", 0) == 0) all.erase(0, 3);

    std::vector<std::string> lines;
    {
        std::string cur;
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i] == '\n') {
                if (!cur.empty() && cur.back() == '\r') cur.pop_back();
                lines.push_back(cur);
                cur.clear();
            } else cur += all[i];
        }
        if (!cur.empty()) lines.push_back(cur);
    }
    if (lines.empty()) fail(name, 1, "no header line");

    std::vector<Field> fields;
    for (const std::string& h : splitTabs(lines[0])) {
        Field f;
        const auto colon = h.find(':');
        f.name = h.substr(0, colon);
        if (colon != std::string::npos) {
            const std::string type = h.substr(colon + 1);
            if (type == "int") f.kind = Kind::Int;
            else if (type == "real") f.kind = Kind::Real;
            else fail(name, 1, "field \"" + h + "\": unknown type \"" + type + "\" (int or real)");
        }
        if (f.name.empty()) fail(name, 1, "a field without a name");
        for (const Field& g : fields)
            if (g.name == f.name) fail(name, 1, "field \"" + f.name + "\" named twice");
        fields.push_back(f);
    }

    // The texts go into two blocks, each text once; the cells hold their places.
    std::ostringstream cells, texts, texts16;
    std::map<std::string, std::pair<size_t, size_t>> placed;
    size_t end8 = 0, end16 = 0;
    int rows = 0;
    for (size_t li = 1; li < lines.size(); ++li) {
        const int lineNo = static_cast<int>(li) + 1;
        if (!validUtf8(lines[li])) fail(name, lineNo, "not valid UTF-8");
        const auto raw = splitTabs(lines[li]);
        if (raw.size() != fields.size())
            fail(name, lineNo, decimal(raw.size()) + " cells, the header names " + decimal(fields.size()));
        for (size_t c = 0; c < raw.size(); ++c) {
            std::string text, err;
            if (!unescape(raw[c], text, err)) fail(name, lineNo, "field \"" + fields[c].name + "\": " + err);
            double number = 0;
            if (fields[c].kind != Kind::Text && !parseNumber(text, fields[c].kind, number))
                fail(name, lineNo, "field \"" + fields[c].name + "\": \"" + text + "\" is not " +
                                       (fields[c].kind == Kind::Int ? "an integer" : "a number"));
            const std::vector<unsigned> units = utf16Units(text);
            auto [at, fresh] = placed.try_emplace(text, end8, end16);
            if (fresh) {
                texts << "    " << cLiteral(text) << " \"\\0\"\n";
                texts16 << "    " << escapedLiteral("u", units, 4) << " u\"\\0\"\n";
                end8 += text.size() + 1;
                end16 += units.size() + 1;
            }
            cells << "    {" << decimal(at->second.first) << ", " << cNumber(number) << ", " << decimal(at->second.second) << ", "
                  << decimal(units.size()) << "},\n";
        }
        ++rows;
    }

    std::ostringstream out;
    out << "// Generated from " << name << " by orlo_tsvgen. Do not edit.\n"
        << "#include \"core/TsvTable.h\"\n\nnamespace {\nconst char* const kHeader[] = {";
    for (const Field& f : fields) out << cLiteral(f.name) << ", ";
    out << "};\n";
    if (rows > 0) out << "const TsvStoredCell kCells[] = {\n" << cells.str() << "};\n";
    else out << "const TsvStoredCell* const kCells = nullptr;\n";
    out << "const char kTexts[] =\n" << texts.str() << "    \"\";\n";
    out << "const char16_t kTexts16[] =\n" << texts16.str() << "    u\"\";\n";
    out << "} // namespace\n\nextern const TsvTable " << symbol << ";\n"
        << "const TsvTable " << symbol << " = {" << cLiteral(name) << ", " << rows << ", "
        << fields.size() << ", kHeader, kCells, kTexts, kTexts16};\n";

    const std::string tmp = outPath + ".tmp";
    {
        std::ofstream o(tmp, std::ios::binary);
        o << out.str();
        if (!o) fail(name, 0, "cannot write " + outPath);
    }
    if (std::rename(tmp.c_str(), outPath.c_str()) != 0) fail(name, 0, "cannot write " + outPath);
    return 0;
}
