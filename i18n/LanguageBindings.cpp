/*
 * Loads the binding table of the window texts and interprets its sources. LanguageBindings turns
 * the built-in rows into entries once and keeps them. ExpandBindingTemplate replaces the
 * placeholders of one source by texts, while BindingTextRows collects the row numbers that the
 * text entries mention. Both find placeholders through nextPlaceholder, so what counts as a
 * placeholder is decided in one place, placeholderAt.
 */
#include "i18n/LanguageBindings.h"

#include <QRegularExpression>

#include <cstring>

#include "core/TsvText.h"
#include "i18n/TextTable.h"

extern const TsvTable kTsv_language_bindings;

namespace {

// The comparison is exact, including case. An unknown name ends the program through qFatal, so a
// new target must be added here before the data may use it.
BindingTarget targetOf(const char* t) {
    static const std::pair<const char*, BindingTarget> names[] = {
        {"caption", BindingTarget::Caption}, {"hint", BindingTarget::Hint}, {"label", BindingTarget::Label},
        {"prompt", BindingTarget::Prompt}, {"item", BindingTarget::Item}, {"list", BindingTarget::List},
        {"header", BindingTarget::Header}, {"tab", BindingTarget::Tab}, {"popup", BindingTarget::Popup},
        {"visible", BindingTarget::Visible}, {"left", BindingTarget::Left}, {"top", BindingTarget::Top},
        {"run", BindingTarget::Run}, {"run-after-start", BindingTarget::RunAfterStart}, {"guard", BindingTarget::Guard},
    };
    for (const auto& [name, target] : names)
        if (std::strcmp(t, name) == 0) return target;
    qFatal("language_bindings.tsv: unknown target %s", t);
}

std::vector<TLanguageBinding> load() {
    const TsvTable& data = kTsv_language_bindings;
    // Columns are found by name, so their order in the data does not matter.
    const int cOrder = data.column("order"), cStep = data.column("step"), cPage = data.column("page"),
              cControl = data.column("control"), cTarget = data.column("target"), cIndex = data.column("index"),
              cSource = data.column("source");
    std::vector<TLanguageBinding> out;
    out.reserve(data.rows);
    for (int r = 0; r < data.rows; ++r) {
        TLanguageBinding b;
        b.order = static_cast<int>(data.at(r, cOrder).number);
        b.step = static_cast<int>(data.at(r, cStep).number);
        b.page = TsvText(data.at(r, cPage));
        b.control = TsvText(data.at(r, cControl));
        b.target = targetOf(data.at(r, cTarget).text);
        b.index = static_cast<int>(data.at(r, cIndex).number);
        b.source = TsvText(data.at(r, cSource));
        out.push_back(std::move(b));
    }
    return out;
}

} // namespace

const std::vector<TLanguageBinding>& LanguageBindings() {
    // Filled on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<TLanguageBinding> table = load();
    return table;
}

// A new target counts as no text until it is listed here, and BindingTextRows then leaves its rows
// out.
bool IsTextTarget(BindingTarget t) {
    switch (t) {
    case BindingTarget::Caption: case BindingTarget::Hint: case BindingTarget::Label: case BindingTarget::Prompt:
    case BindingTarget::Item: case BindingTarget::List: case BindingTarget::Header: case BindingTarget::Tab:
    case BindingTarget::Popup:
        return true;
    default:
        return false;
    }
}

namespace {

// A placeholder of a template: "{n}", "{U:n}" or "{T:name}", n one or more digits 0-9, name one
// or more of A-Z, a-z, 0-9 and underscore.
struct Placeholder {
    enum Kind { None, Row, Unit, Name } kind = None;
    // This is a view into the searched text, so that text must outlive the placeholder and stay
    // unchanged.
    QStringView value;   // the number or the name
    qsizetype start = 0; // the opening brace
    qsizetype end = 0;   // just after the closing brace
};

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isWordChar(QChar c) {
    return isDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           c == QLatin1Char('_');
}

// The placeholder that starts at source[at], or Kind::None.
Placeholder placeholderAt(QStringView source, qsizetype at) {
    // The first characters after the brace choose the kind, and the scan then takes as many digits
    // or word characters as follow. For "{12}" at 0, from is 1 and to stops at 3, so the value is
    // "12" and end is 4.
    const qsizetype n = source.size();
    Placeholder p;
    qsizetype from = at + 1;
    if (from < n && isDigit(source[from])) p.kind = Placeholder::Row;
    else if (from + 1 < n && source[from + 1] == QLatin1Char(':') && source[from] == QLatin1Char('U')) p.kind = Placeholder::Unit;
    else if (from + 1 < n && source[from + 1] == QLatin1Char(':') && source[from] == QLatin1Char('T')) p.kind = Placeholder::Name;
    else return {};
    // Steps over "U:" or "T:" to the value itself.
    if (p.kind != Placeholder::Row) from += 2;
    qsizetype to = from;
    if (p.kind == Placeholder::Name)
        while (to < n && isWordChar(source[to])) ++to;
    else
        while (to < n && isDigit(source[to])) ++to;
    // With no value or no closing brace directly after it, this is no placeholder, and the brace
    // stays in the text as it stands.
    if (to == from || to >= n || source[to] != QLatin1Char('}')) return {};
    p.value = source.sliced(from, to - from);
    p.start = at;
    p.end = to + 1;
    return p;
}

// The first placeholder at or after from, or Kind::None.
Placeholder nextPlaceholder(QStringView source, qsizetype from) {
    // A brace that opens no placeholder is passed over and the search goes on one character later:
    // in "{x}{5}" the result is the one at 3.
    for (qsizetype i = source.indexOf(QLatin1Char('{'), from); i >= 0; i = source.indexOf(QLatin1Char('{'), i + 1))
        if (const Placeholder p = placeholderAt(source, i); p.kind != Placeholder::None) return p;
    return {};
}

} // namespace

// Copies the plain text between placeholders and puts the looked-up texts in their place; last
// marks where the uncopied part begins. In "{12}: {U:3}" row 12 comes first, then ": " from 4 to
// 5, then unit row 3, and last ends at 11. Inserted texts are not searched again, so braces in
// them stay.
bool ExpandBindingTemplate(const QString& source, int unitSystem, const std::function<bool(const QString&, QString&)>& textOf,
                           QString& out) {
    QString result;
    qsizetype last = 0;
    for (Placeholder p = nextPlaceholder(source, 0); p.kind != Placeholder::None; p = nextPlaceholder(source, p.end)) {
        result += QStringView(source).sliced(last, p.start - last);
        if (p.kind == Placeholder::Row) result += UiText(p.value.toInt());
        else if (p.kind == Placeholder::Unit) result += UnitText(p.value.toInt(), unitSystem);
        else {
            QString named;
            // Leaves before out is assigned, so the caller's text is untouched even when earlier
            // placeholders were already expanded.
            if (!textOf || !textOf(p.value.toString(), named)) return false;
            result += named;
        }
        last = p.end;
    }
    // A placeholder ends at 3 or later ("{1}" is the shortest), so 0 can only mean that none was
    // found.
    if (last == 0) result = source; // no placeholder: the text is the source's
    else result += QStringView(source).sliced(last);
    // Empty texts leave the result empty, but null only for a null source.
    if (result.isNull()) result = source.mid(last);
    out = result;
    return true;
}

std::set<int> BindingTextRows() {
    static const QRegularExpression rowList(QStringLiteral(R"(^\d+( \d+)*$)"));
    static const QRegularExpression rowArgs(QStringLiteral(R"(:(\d+))"));
    std::set<int> rows;
    for (const TLanguageBinding& b : LanguageBindings()) {
        // A number in a layout, handler or guard entry is not a text row and must not be
        // collected.
        if (!IsTextTarget(b.target)) continue;
        // A single number matches as well, as a list of one. It has no braces, so the placeholder
        // search below would miss it.
        if (rowList.match(b.source).hasMatch()) {
            for (const QString& r : b.source.split(QLatin1Char(' '))) rows.insert(r.toInt());
        } else if (b.source.startsWith(QLatin1Char('@'))) {
            // The row arguments of a composition (not a control's name).
            for (auto it = rowArgs.globalMatch(b.source); it.hasNext();) rows.insert(it.next().captured(1).toInt());
        } else {
            // Named texts have no row number. Row and unit numbers go into the same set, so "{12}
            // {U:3}" adds 12 and 3.
            for (Placeholder p = nextPlaceholder(b.source, 0); p.kind != Placeholder::None; p = nextPlaceholder(b.source, p.end))
                if (p.kind != Placeholder::Name) rows.insert(p.value.toInt());
        }
    }
    return rows;
}
