#pragma once
// What the user does in a date field: clicks with the mouse into one part of the date (day,
// month, year, hour, minute), as the window system delivers the click to the field's window,
// and types digits on the keyboard.
#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

// The form held by a test's form responder in place of its modal loop, shown on the screen so
// that clicks and keys reach it as they reach the modal form.
inline bool ShowOnScreen(QWidget& form) {
    form.show();
    form.activateWindow();
    return QTest::qWaitForWindowExposed(&form);
}

// The text part of a date field, where the keeper types.
inline QLineEdit* FieldText(QDateTimeEdit* field) { return field->findChild<QLineEdit*>(); }

// The point of the field's text over the first digit of a part of the shown date.
inline QPoint PointOfSection(QDateTimeEdit* field, QDateTimeEdit::Section section) {
    const QString format = field->displayFormat();
    const char* code = section == QDateTimeEdit::DaySection      ? "dd"
                       : section == QDateTimeEdit::MonthSection  ? "MM"
                       : section == QDateTimeEdit::YearSection   ? "yy"
                       : section == QDateTimeEdit::HourSection   ? "HH"
                                                                 : "mm";
    // The formats are of fixed width: a part starts in the text where it starts in the format.
    const int start = static_cast<int>(format.indexOf(QLatin1String(code)));
    auto* text = field->findChild<QLineEdit*>();
    if (start < 0 || !text) return {};
    for (int x = 0; x < text->width(); ++x)
        if (text->cursorPositionAt(QPoint(x, text->height() / 2)) == start + 1)
            return QPoint(x, text->height() / 2);
    return {};
}

// Clicks into the part and types the digits. The click goes to the field's text as the window
// system hands it on, also where a page wider than the test's screen puts it out of the window.
inline void ClickAndType(QDateTimeEdit* field, QDateTimeEdit::Section section, const QString& digits) {
    auto* text = field->findChild<QLineEdit*>();
    QTest::mouseClick(text, Qt::LeftButton, {}, PointOfSection(field, section));
    QTest::qWait(20); // the click's part is selected once the click is through
    for (const QChar c : digits) QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : field, c.toLatin1());
}
inline void ClickAndType(QDateTimeEdit* field, QDateTimeEdit::Section section, const char* digits) {
    ClickAndType(field, section, QString::fromLatin1(digits));
}

// Types a whole date part by part, as a user mends each part: day, month, year.
inline void ClickAndTypeDate(QDateTimeEdit* field, const QDate& d) {
    ClickAndType(field, QDateTimeEdit::DaySection, QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0')));
    ClickAndType(field, QDateTimeEdit::MonthSection, QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0')));
    ClickAndType(field, QDateTimeEdit::YearSection, QString::number(d.year()));
}
