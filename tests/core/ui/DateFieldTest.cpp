// The one date field as a keeper types into it: the order it shows while the keeper types, a day
// kept while the month and the year are typed after it, and a text that is no date refused
// without another date taking its place.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "core/ui/widgets/DateField.h"
#include "i18n/TextTable.h"
#include "support/ProcessState.h"
#include "support/TypedDate.h"

namespace {
std::string iso(const QDateTime& t) { return t.toString(Qt::ISODate).toStdString(); }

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
    void leave(QWidget* from = nullptr) {
        (from ? from : field)->clearFocus();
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

// A date pasted, with the keys or the context menu, is read as the same keys typed: taken at once,
// or refused in red with the field's date kept, never read as another date or taken in part.
// The paste goes from the first part wherever the keeper clicked (here into the year); blanks
// around the text are left out; a letter, a second line or a part too many refuses the text,
// shown on one line.
TEST_F(DateFieldTyping, APastedDateIsReadAsTypedOrRefused) {
    auto* withTime = new TDateField(TDateField::Shows::DateAndTime, &window);
    window.layout()->addWidget(withTime);
    withTime->show();
    const QDateTime before(QDate(2026, 11, 18), QTime(9, 0));
    const struct {
        const char* text;
        bool time; // into the date and time of the entry form's field
        QDateTime taken; // invalid: refused
        bool typedAlike; // the keys typed one by one after a click into the day give the same
        const char* shown = nullptr; // the refused text as the field shows it
    } rows[] = {
        {"5.3.2025", false, QDateTime(QDate(2025, 3, 5), QTime(9, 0)), true},
        {"12/01/2026", false, QDateTime(QDate(2026, 1, 12), QTime(9, 0)), true},
        {"  05.03.2025 \n", false, QDateTime(QDate(2025, 3, 5), QTime(9, 0)), false},
        {"29.02.2024", false, QDateTime(QDate(2024, 2, 29), QTime(9, 0)), true},
        {"5.3.25", false, QDateTime(QDate(2025, 3, 5), QTime(9, 0)), true},
        {"05032025", false, QDateTime(QDate(2025, 3, 5), QTime(9, 0)), true},
        {"07-08-2023", false, QDateTime(QDate(2023, 8, 7), QTime(9, 0)), true},
        {"01/15/2027", false, {}, true, "01.15.2027"},
        {"31.11.2026", false, {}, true, "31.11.2026"},
        {"5 March 2025", false, {}, false, "5 March 2025"},
        {"05.11.2025 18:30", false, {}, false, "05.11.2025 18:30"},
        {"05.03.2025\n06.03.2025", false, {}, false, "05.03.2025 06.03.2025"},
        {"05.11.2025 18:30", true, QDateTime(QDate(2025, 11, 5), QTime(18, 30)), true},
        {" 5.11.25 8:05 ", true, QDateTime(QDate(2025, 11, 5), QTime(8, 5)), false},
        {"05.11.2025", true, QDateTime(QDate(2025, 11, 5), QTime(9, 0)), true},
        {"05.11.2025 24:00", true, {}, true, "05.11.2025 24:00"},
    };
    // The ways a text is pasted.
    const auto byKeys = [](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        return [=](TDateField* f) { QTest::keyClick(f, key, modifiers); };
    };
    const auto byMenu = [](TDateField* f) {
        bool pasted = false;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu)
                for (QAction* a : menu->actions())
                    if (!pasted && a->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste")) {
                        a->trigger();
                        pasted = true;
                    }
            if (menu) menu->close();
        });
        const QPoint at = FieldText(f)->geometry().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, f->mapToGlobal(at));
        QApplication::sendEvent(f, &event);
        EXPECT_TRUE(pasted) << "the context menu's paste";
        f->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f->window()));
    };
    const struct {
        const char* name;
        std::function<void(TDateField*)> paste;
    } ways[] = {
        {"Ctrl+V", byKeys(Qt::Key_V, Qt::ControlModifier)},
        {"Shift+Insert", byKeys(Qt::Key_Insert, Qt::ShiftModifier)},
        {"the context menu", byMenu},
    };
    SetCurrentLanguage(2);
    for (const auto& row : rows) {
        TDateField* f = row.time ? withTime : field;
        const QString text = QString::fromUtf8(row.text);
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(row.text) + " by " + way.name);
            f->setDateTime(before);
            const QColor normal = FieldText(f)->palette().color(QPalette::Text);
            QGuiApplication::clipboard()->setText(text);
            ClickAndType(f, QDateTimeEdit::YearSection, "");
            way.paste(f);
            for (const char* when : {"pasted", "left"}) {
                SCOPED_TRACE(when);
                if (row.taken.isValid()) {
                    EXPECT_TRUE(f->IsTaken());
                    EXPECT_EQ(iso(f->dateTime()), iso(row.taken));
                    EXPECT_EQ(FieldText(f)->text(), row.taken.toString(f->displayFormat()));
                } else {
                    EXPECT_FALSE(f->IsTaken());
                    EXPECT_EQ(iso(f->dateTime()), iso(before)) << "no other date";
                    EXPECT_EQ(FieldText(f)->text(), QString::fromUtf8(row.shown));
                    EXPECT_NE(FieldText(f)->palette().color(QPalette::Text), normal) << "in red";
                    EXPECT_TRUE(f->RefusalText().contains(QString::fromUtf8(row.shown)));
                }
                leave(f);
            }
        }
        if (!row.typedAlike) continue;
        SCOPED_TRACE(std::string(row.text) + " typed");
        f->setDateTime(before);
        ClickAndType(f, QDateTimeEdit::DaySection, row.text);
        leave(f);
        EXPECT_EQ(f->IsTaken(), row.taken.isValid());
        EXPECT_EQ(iso(f->dateTime()), iso(row.taken.isValid() ? row.taken : before));
    }
}
