#include <gtest/gtest.h>

#include <QRegularExpression>
#include <map>

#include "i18n/LanguageBindings.h"
#include "core/Units.h"
#include "i18n/TextTable.h"
#include "support/ProcessState.h"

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
            // The holder labels of the relative density are kept up to date by the unit code.
            if (from.startsWith(QLatin1String("LRelDensityHlp"))) continue;
            const auto it = firstSet.find({from, t});
            EXPECT_TRUE(it != firstSet.end()) << b.control.toStdString() << " copies " << from.toStdString() << " before it is set";
        }
        firstSet.emplace(std::make_pair(b.control, b.target), b.order);
    }
    EXPECT_EQ(copies, 8 + 1 + 1 + 6 + 2 + 2);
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
    Language = 2;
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
