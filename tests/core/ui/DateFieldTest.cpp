// The one date field as a keeper types into it: the order it shows while the keeper types, a day
// kept while the month and the year are typed after it, and a text that is no date refused
// without another date taking its place.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "core/ui/widgets/DateField.h"
#include "i18n/TextTable.h"
#include "support/ProcessState.h"
#include "support/TypedDate.h"

namespace {
class DateFieldTyping : public ProcessStateTest {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        field = new TDateField(TDateField::Shows::Date, &window);
        layout->addWidget(field);
        window.resize(240, 60);
        ASSERT_TRUE(ShowOnScreen(window));
    }
    QString text() const { return FieldText(field)->text(); }
    // The keeper leaves the field: the focus goes to the window.
    void leave() {
        field->clearFocus();
        QApplication::processEvents();
    }
    QWidget window;
    TDateField* field = nullptr;
};
} // namespace

// While the keeper types, the parts still to come show their letters in the keeper's language:
// a US keeper sees that the day comes first.
TEST_F(DateFieldTyping, ThePartsStillToComeShowTheFieldsOrder) {
    const struct {
        int language;
        const char* afterDay;
        const char* afterMonth;
    } cases[] = {
        {2, "12.mm.yyyy", "12.01.yyyy"},
        {1, "12.MM.JJJJ", "12.01.JJJJ"},
        {3, "12.mm.\u00e5\u00e5\u00e5\u00e5", "12.01.\u00e5\u00e5\u00e5\u00e5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        SetCurrentLanguage(c.language);
        field->setDate(QDate(2026, 11, 18));
        ClickAndType(field, QDateTimeEdit::DaySection, "12/");
        EXPECT_EQ(text(), QString::fromUtf8(c.afterDay));
        leave();
        EXPECT_EQ(text(), QStringLiteral("12.11.2026"));
        ClickAndType(field, QDateTimeEdit::DaySection, "12/01/");
        EXPECT_EQ(text(), QString::fromUtf8(c.afterMonth));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("26"));
        EXPECT_EQ(text(), QStringLiteral("12.01.26"));
        leave();
        EXPECT_EQ(text(), QStringLiteral("12.01.2026"));
        EXPECT_EQ(field->date(), QDate(2026, 1, 12));
        EXPECT_TRUE(field->toolTip().contains(UiText(4400).left(10))) << field->toolTip().toStdString();
    }
}

// 31 typed while the field shows November, then 12 for the month, gives 31 December; 29 typed
// while it shows February of a common year, then a leap year, gives 29 February.
TEST_F(DateFieldTyping, ADayIsKeptWhileTheMonthOrTheYearIsTypedAfterIt) {
    field->setDate(QDate(2026, 11, 18));
    ClickAndType(field, QDateTimeEdit::DaySection, "31");
    ClickAndType(field, QDateTimeEdit::MonthSection, "12");
    leave();
    EXPECT_EQ(field->date(), QDate(2026, 12, 31));
    field->setDate(QDate(2027, 2, 10));
    ClickAndType(field, QDateTimeEdit::DaySection, "29");
    ClickAndType(field, QDateTimeEdit::YearSection, "2028");
    leave();
    EXPECT_EQ(field->date(), QDate(2028, 2, 29));
    field->setDate(QDate(2027, 2, 10));
    ClickAndType(field, QDateTimeEdit::YearSection, "28");
    leave();
    EXPECT_EQ(field->date(), QDate(2028, 2, 10)) << "a two-digit year";
}

// A text that is no date in the field's order stays shown in red and is not taken: the field keeps
// its date before the typing, Enter does not take the text, the keeper's next typing or a date the
// program sets replaces it.
TEST_F(DateFieldTyping, ATextThatIsNoDateIsRefusedAndTheDateKept) {
    SetCurrentLanguage(2);
    field->setDate(QDate(2026, 11, 18));
    const QColor normal = FieldText(field)->palette().color(QPalette::Text);
    ClickAndType(field, QDateTimeEdit::DaySection, "01/15/2027");
    leave();
    EXPECT_EQ(text(), QStringLiteral("01.15.2027"));
    EXPECT_FALSE(field->IsTaken());
    EXPECT_EQ(field->date(), QDate(2026, 11, 18)) << "no other date";
    EXPECT_NE(FieldText(field)->palette().color(QPalette::Text), normal) << "shown as not taken";
    EXPECT_TRUE(field->RefusalText().contains(QStringLiteral("01.15.2027")));
    EXPECT_TRUE(field->RefusalText().contains(QStringLiteral("dd.mm.yyyy")));
    EXPECT_EQ(field->toolTip(), field->RefusalText());
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(field->IsTaken()) << "Enter does not take it";
    // Typed anew, a key after the year not taken, two keys taken back.
    ClickAndType(field, QDateTimeEdit::DaySection, "01.12.20288");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("27"));
    leave();
    EXPECT_TRUE(field->IsTaken());
    EXPECT_EQ(field->date(), QDate(2027, 12, 1));
    EXPECT_EQ(FieldText(field)->palette().color(QPalette::Text), normal);
    // Refused again, then set by the program.
    ClickAndType(field, QDateTimeEdit::DaySection, "31.04");
    leave();
    EXPECT_FALSE(field->IsTaken());
    field->setDate(QDate(2025, 1, 2));
    EXPECT_TRUE(field->IsTaken());
    EXPECT_EQ(text(), QStringLiteral("02.01.2025"));
    EXPECT_TRUE(DatesTaken({field}));
}

// The typing starts where the selection starts (a drag over the month and the year), or where the
// cursor stands.
TEST_F(DateFieldTyping, TheTypingStartsWhereTheSelectionOrTheCursorIs) {
    field->setDate(QDate(2026, 11, 18));
    field->setFocus();
    FieldText(field)->setSelection(3, 7);
    QTest::keyClicks(field, QStringLiteral("03.2025"));
    leave();
    EXPECT_EQ(field->date(), QDate(2025, 3, 18));
    field->setFocus();
    FieldText(field)->setCursorPosition(6);
    QTest::keyClicks(field, QStringLiteral("2024"));
    leave();
    EXPECT_EQ(field->date(), QDate(2024, 3, 18));
}
