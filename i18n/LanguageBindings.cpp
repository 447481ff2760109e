#include "i18n/LanguageBindings.h"

#include <QRegularExpression>

#include "core/TsvTable.h"
#include "i18n/TextTable.h"

extern const TsvTable kTsv_language_bindings;

namespace {

BindingTarget targetOf(const QString& t) {
    static const std::pair<const char*, BindingTarget> names[] = {
        {"caption", BindingTarget::Caption}, {"hint", BindingTarget::Hint}, {"label", BindingTarget::Label},
        {"prompt", BindingTarget::Prompt}, {"item", BindingTarget::Item}, {"list", BindingTarget::List},
        {"header", BindingTarget::Header}, {"tab", BindingTarget::Tab}, {"popup", BindingTarget::Popup},
        {"visible", BindingTarget::Visible}, {"left", BindingTarget::Left}, {"top", BindingTarget::Top},
        {"run", BindingTarget::Run}, {"run-after-start", BindingTarget::RunAfterStart}, {"guard", BindingTarget::Guard},
    };
    for (const auto& [name, target] : names)
        if (t == QLatin1String(name)) return target;
    qFatal("language_bindings.tsv: unknown target %s", qPrintable(t));
}

std::vector<TLanguageBinding> load() {
    const TsvTable& data = kTsv_language_bindings;
    const int cOrder = data.column("order"), cStep = data.column("step"), cPage = data.column("page"),
              cControl = data.column("control"), cTarget = data.column("target"), cIndex = data.column("index"),
              cSource = data.column("source");
    std::vector<TLanguageBinding> out;
    out.reserve(data.rows);
    for (int r = 0; r < data.rows; ++r) {
        TLanguageBinding b;
        b.order = static_cast<int>(data.at(r, cOrder).number);
        b.step = static_cast<int>(data.at(r, cStep).number);
        b.page = QString::fromUtf8(data.at(r, cPage).text);
        b.control = QString::fromUtf8(data.at(r, cControl).text);
        b.target = targetOf(QString::fromUtf8(data.at(r, cTarget).text));
        b.index = static_cast<int>(data.at(r, cIndex).number);
        b.source = QString::fromUtf8(data.at(r, cSource).text);
        out.push_back(std::move(b));
    }
    return out;
}

const QRegularExpression& placeholder() {
    static const QRegularExpression re(QStringLiteral(R"(\{(?:(\d+)|U:(\d+)|T:(\w+))\})"));
    return re;
}

} // namespace

const std::vector<TLanguageBinding>& LanguageBindings() {
    static const std::vector<TLanguageBinding> table = load();
    return table;
}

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

bool ExpandBindingTemplate(const QString& source, int unitSystem, const std::function<bool(const QString&, QString&)>& textOf,
                           QString& out) {
    QString result;
    qsizetype last = 0;
    for (auto it = placeholder().globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        result += source.mid(last, m.capturedStart() - last);
        if (m.capturedLength(1)) result += UiText(m.captured(1).toInt());
        else if (m.capturedLength(2)) result += UnitText(m.captured(2).toInt(), unitSystem);
        else {
            QString named;
            if (!textOf || !textOf(m.captured(3), named)) return false;
            result += named;
        }
        last = m.capturedEnd();
    }
    result += source.mid(last);
    out = result;
    return true;
}

std::set<int> BindingTextRows() {
    static const QRegularExpression rowList(QStringLiteral(R"(^\d+( \d+)*$)"));
    static const QRegularExpression rowArgs(QStringLiteral(R"(:(\d+))"));
    std::set<int> rows;
    for (const TLanguageBinding& b : LanguageBindings()) {
        if (!IsTextTarget(b.target)) continue;
        if (rowList.match(b.source).hasMatch()) {
            for (const QString& r : b.source.split(QLatin1Char(' '))) rows.insert(r.toInt());
        } else if (b.source.startsWith(QLatin1Char('@'))) {
            // The row arguments of a composition (not a control's name).
            for (auto it = rowArgs.globalMatch(b.source); it.hasNext();) rows.insert(it.next().captured(1).toInt());
        } else {
            for (auto it = placeholder().globalMatch(b.source); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                if (m.capturedLength(1)) rows.insert(m.captured(1).toInt());
                if (m.capturedLength(2)) rows.insert(m.captured(2).toInt());
            }
        }
    }
    return rows;
}
