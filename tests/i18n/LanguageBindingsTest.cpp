#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>
#include <functional>
#include <map>
#include <string>

#include "i18n/LanguageBindings.h"
#include "core/Units.h"
#include "i18n/TextTable.h"
#include "support/ProcessState.h"
#include "support/TsvSource.h"

namespace {
class Bindings : public ProcessStateTest {
protected:
    static void SetUpTestSuite() { FillUiTextTable(); }
    const std::vector<TLanguageBinding>& table = LanguageBindings();
};
} // namespace

TEST_F(Bindings, OrderAndSteps) {
    ASSERT_FALSE(table.empty());
    int step = 0;
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].order, static_cast<int>(i) + 1);
        EXPECT_GE(table[i].step, step) << "order " << table[i].order;
        step = table[i].step;
        const bool control = !table[i].control.isEmpty();
        const bool noControl = table[i].target == BindingTarget::Run || table[i].target == BindingTarget::RunAfterStart ||
                               table[i].target == BindingTarget::Guard;
        EXPECT_NE(control, noControl) << "order " << table[i].order;
    }
    EXPECT_EQ(table.front().step, 2);
    EXPECT_EQ(table.back().step, 9);
}

TEST_F(Bindings, SizeAndRowsRead) {
    // About 1,350 assignments: one entry per text, a refill counting its rows.
    int assignments = 0;
    for (const TLanguageBinding& b : table) {
        if (b.target == BindingTarget::List && !b.source.startsWith(QLatin1Char('@'))) assignments += b.source.split(' ').size();
        else if (IsTextTarget(b.target) || b.target == BindingTarget::Visible || b.target == BindingTarget::Left ||
                 b.target == BindingTarget::Top)
            ++assignments;
    }
    EXPECT_GE(assignments, 1350 * 95 / 100);
    EXPECT_LE(assignments, 1350 * 105 / 100);
    // 849 rows in all: 846 read by the table's entries, 159 (the sea salt's name) by the rename of
    // the salt table's row 0 it reruns, and 280, 720, 1894, which the text rows list with the main
    // window although other operations read them; 1915 they list with the wizard.
    const std::set<int> rows = BindingTextRows();
    EXPECT_EQ(rows.size(), 846u);
    for (int row : {159, 280, 720, 1894}) EXPECT_EQ(rows.count(row), 0u) << row;
    EXPECT_EQ(rows.count(1915), 1u);
    // Every row read has an English text (the unit row 142 in its metric column).
    for (int row : rows) EXPECT_FALSE(UiText(row, 2).isEmpty() && UiText(row, 1).isEmpty()) << row;
}

TEST_F(Bindings, CopiesComeAfterTheirSource) {
    // A hint or caption copied from another control must follow the entry that sets that control.
    std::map<std::pair<QString, BindingTarget>, int> firstSet;
    const QRegularExpression copy(QStringLiteral("^@(hint|caption)_of:(\\w+)$"));
    int copies = 0;
    for (const TLanguageBinding& b : table) {
        const QRegularExpressionMatch m = copy.match(b.source);
        if (m.hasMatch()) {
            ++copies;
            const BindingTarget t = m.captured(1) == QLatin1String("hint") ? BindingTarget::Hint : BindingTarget::Caption;
            const QString from = m.captured(2);
            const auto it = firstSet.find({from, t});
            EXPECT_TRUE(it != firstSet.end()) << b.control.toStdString() << " copies " << from.toStdString() << " before it is set";
        }
        firstSet.emplace(std::make_pair(b.control, b.target), b.order);
    }
    EXPECT_EQ(copies, 8 + 1 + 1 + 6 + 2);
}

TEST_F(Bindings, HandlersFollowTheirLists) {
    // The reruns of step 8 come right after the entry they depend on.
    const struct { const char* handler; const char* after; } cases[] = {
        {"UpdateDisplayFreshwater", "LTapwaterInfoTxt2"}, {"RGInputFormatSalinityClick", "RGInputFormatSalinity"},
        {"CInputAlkalinityChange", "CInputAlkalinity"}, {"CBoxDoneDateChange", "CBoxDoneDate"},
        {"SENoPoX_Amount_StocksolutionChange", "LNoPoX_RecInfo01"}, {"PaintWPGridHeader", "LHeaderUnitSystemLiqDosage"},
    };
    for (const auto& c : cases) {
        int found = 0;
        for (size_t i = 1; i < table.size(); ++i)
            if (table[i].source == QLatin1String(c.handler)) {
                ++found;
                EXPECT_EQ(table[i - 1].control, QLatin1String(c.after)) << c.handler;
                // Nothing later in the table writes the list again.
                for (size_t j = i + 1; j < table.size(); ++j) EXPECT_NE(table[j].control, QLatin1String(c.after)) << c.handler;
            }
        EXPECT_EQ(found, 1) << c.handler;
    }
    // The recipe lists are refilled from the recipe tables; CBCorrectionWP_Mode after LReferenceSol04.
    int reference = 0, correction = 0;
    for (const TLanguageBinding& b : table) {
        if (b.control == QLatin1String("LReferenceSol04")) reference = b.order;
        if (b.control == QLatin1String("CBCorrectionWP_Mode") && b.target == BindingTarget::List) correction = b.order;
    }
    EXPECT_GT(correction, reference);
    EXPECT_GT(reference, 0);
}

TEST_F(Bindings, Templates) {
    SetCurrentLanguage(2);
    QString out;
    const auto none = [](const QString&, QString&) { return false; };
    ASSERT_TRUE(ExpandBindingTemplate(QStringLiteral("{261}|{5}\r\n"), 1, none, out));
    EXPECT_EQ(out, UiText(261) + "|" + UiText(5) + "\r\n");
    ASSERT_TRUE(ExpandBindingTemplate(QStringLiteral("{U:142}{223}"), 2, none, out));
    EXPECT_EQ(out, QStringLiteral("[ppm]") + UiText(223));
    ASSERT_TRUE(ExpandBindingTemplate(QStringLiteral("{U:142}{223}"), 1, none, out));
    EXPECT_EQ(out, QStringLiteral("[mg/l]") + UiText(223));
    // A named text that nobody supplies leaves the entry out.
    out = QStringLiteral("kept");
    EXPECT_FALSE(ExpandBindingTemplate(QStringLiteral("{936}{T:ContLetter_Ca}\""), 1, none, out));
    EXPECT_EQ(out, QStringLiteral("kept"));
    ASSERT_TRUE(ExpandBindingTemplate(QStringLiteral("{936}{T:X}\""), 1, [](const QString& n, QString& t) {
        t = n == QLatin1String("X") ? QStringLiteral("B") : QString();
        return true;
    }, out));
    EXPECT_EQ(out, UiText(936) + "B\"");
}

namespace {

// The expansion as a regular expression states it: each "{n}", "{U:n}" or "{T:name}" in turn.
bool ExpandByPattern(const QString& source, int unitSystem, const std::function<bool(const QString&, QString&)>& textOf, QString& out) {
    static const QRegularExpression placeholder(QStringLiteral(R"(\{(?:(\d+)|U:(\d+)|T:(\w+))\})"));
    QString result;
    qsizetype last = 0;
    for (auto it = placeholder.globalMatch(source); it.hasNext();) {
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
    out = result + source.mid(last);
    return true;
}

// Names the texts "X" and "Name_2" and no other.
bool TwoNamedTexts(const QString& name, QString& text) {
    if (name != QLatin1String("X") && name != QLatin1String("Name_2")) return false;
    text = QLatin1Char('<') + name + QLatin1Char('>');
    return true;
}

} // namespace

// The expansion reads a template as the pattern of its placeholders does: every source of the
// table (as the applier passes it: a bare row number as "{n}") and the edge cases of the pattern,
// in every language and both unit systems.
TEST_F(Bindings, TemplatesExpandAsThePatternOfTheirPlaceholders) {
    QStringList sources = {
        QString(), QStringLiteral(""), QStringLiteral("no placeholder"), QStringLiteral("{5}"), QStringLiteral("{5}{6}"),
        QStringLiteral("a{5}b{U:142}c{T:X}d"), QStringLiteral("{{5}}"), QStringLiteral("{5"), QStringLiteral("5}"),
        QStringLiteral("{}"), QStringLiteral("{U:}"), QStringLiteral("{T:}"), QStringLiteral("{U:x}"), QStringLiteral("{U:12"),
        QStringLiteral("{T:X"), QStringLiteral("{T:Name_2}"), QStringLiteral("{T:Y}"), QStringLiteral("{T:X-1}"),
        QStringLiteral("{u:142}"), QStringLiteral("{ 5}"), QStringLiteral("{5 }"), QStringLiteral("{U:142}}{"),
        QStringLiteral("{0005}"), QStringLiteral("{99999}"), QStringLiteral("{T:{5}}"), QStringLiteral("{\u00e4}{T:\u00e4x}"),
        QStringLiteral("{\u0663}"), QStringLiteral("\r\n{261}\t|{"),
    };
    for (const TLanguageBinding& b : table)
        if (IsTextTarget(b.target) && !b.source.startsWith(QLatin1Char('@')))
            sources << (b.source.contains(QLatin1Char('{')) ? b.source : QStringLiteral("{%1}").arg(b.source));
    for (int language = 1; language <= kLanguageCount; ++language) {
        SetCurrentLanguage(language);
        for (int unitSystem : {1, 2})
            for (const QString& source : sources) {
                QString expected = QStringLiteral("unchanged"), out = expected;
                const bool expectedOk = ExpandByPattern(source, unitSystem, TwoNamedTexts, expected);
                EXPECT_EQ(ExpandBindingTemplate(source, unitSystem, TwoNamedTexts, out), expectedOk) << source.toStdString();
                EXPECT_EQ(out, expected) << source.toStdString() << " language " << language << " units " << unitSystem;
                EXPECT_EQ(out.isNull(), expected.isNull()) << source.toStdString();
            }
    }
}

// The table holds the data file's lines as they are, field by field, in the file's order.
TEST_F(Bindings, TheTableIsTheDataFileLineByLine) {
    const TsvSource file = ReadTsvSource(QStringLiteral("i18n/texts/language_bindings.tsv"));
    ASSERT_EQ(file.header.join(QLatin1Char(' ')), QStringLiteral("order step page control target index source"));
    ASSERT_EQ(table.size(), file.rows.size());
    const std::map<QString, BindingTarget> targets = {
        {"caption", BindingTarget::Caption}, {"hint", BindingTarget::Hint}, {"label", BindingTarget::Label},
        {"prompt", BindingTarget::Prompt}, {"item", BindingTarget::Item}, {"list", BindingTarget::List},
        {"header", BindingTarget::Header}, {"tab", BindingTarget::Tab}, {"popup", BindingTarget::Popup},
        {"visible", BindingTarget::Visible}, {"left", BindingTarget::Left}, {"top", BindingTarget::Top},
        {"run", BindingTarget::Run}, {"run-after-start", BindingTarget::RunAfterStart}, {"guard", BindingTarget::Guard},
    };
    for (size_t i = 0; i < table.size(); ++i) {
        const QStringList& cells = file.rows[i];
        SCOPED_TRACE("line " + std::to_string(i + 2));
        ASSERT_EQ(cells.size(), 7);
        const TLanguageBinding& b = table[i];
        EXPECT_EQ(b.order, cells[0].toInt());
        EXPECT_EQ(b.step, cells[1].toInt());
        EXPECT_EQ(b.page, cells[2]);
        EXPECT_EQ(b.control, cells[3]);
        ASSERT_TRUE(targets.count(cells[4])) << cells[4].toStdString();
        EXPECT_EQ(b.target, targets.at(cells[4]));
        EXPECT_EQ(b.index, cells[5].toInt());
        EXPECT_EQ(b.source, cells[6]);
        EXPECT_FALSE(b.page.isNull() || b.control.isNull() || b.source.isNull());
    }
}
