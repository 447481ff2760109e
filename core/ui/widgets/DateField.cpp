#include "core/ui/widgets/DateField.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

TDateField::TDateField(Shows shows, QWidget* parent) : QDateTimeEdit(parent) {
    setDisplayFormat(FormatOf(shows));
    setCalendarPopup(shows != Shows::Time);
    lineEdit()->installEventFilter(this);
}

QString TDateField::FormatOf(Shows shows) {
    switch (shows) {
    case Shows::Date: return QStringLiteral("dd.MM.yyyy");
    case Shows::DateAndTime: return QStringLiteral("dd.MM.yyyy HH:mm");
    case Shows::Time: return QStringLiteral("HH:mm");
    }
    return {};
}

bool TDateField::eventFilter(QObject* watched, QEvent* e) {
    if (watched == lineEdit()) {
        if (e->type() == QEvent::MouseButtonPress) Q_EMIT touched();
        // The text edit places the cursor on the release; the part under it is selected once the
        // release is through, unless the user dragged a selection of their own.
        if (e->type() == QEvent::MouseButtonRelease && !lineEdit()->hasSelectedText())
            QTimer::singleShot(0, this, [this] {
                if (!lineEdit()->hasSelectedText()) setSelectedSection(currentSection());
            });
    }
    return QDateTimeEdit::eventFilter(watched, e);
}

void TDateField::mousePressEvent(QMouseEvent* e) {
    Q_EMIT touched();
    QDateTimeEdit::mousePressEvent(e);
}

void TDateField::focusInEvent(QFocusEvent* e) {
    typedDay_ = 0;
    QDateTimeEdit::focusInEvent(e);
}

// A day typed before its month or year (29 in February of a common year, 31 in a month of 30
// days) is cut to the month's last day; once the typed month or the typed year has it, the typed
// day comes back.
void TDateField::keyPressEvent(QKeyEvent* e) {
    Q_EMIT touched();
    const Section typedIn = currentSection();
    QDateTimeEdit::keyPressEvent(e);
    if (e->text().isEmpty() || !e->text().front().isDigit()) return;
    if (typedIn == DaySection) {
        typedDay_ = date().day();
        return;
    }
    const bool partDone = currentSection() != typedIn || (typedIn == YearSection && sectionText(YearSection).size() == 4);
    if ((typedIn != MonthSection && typedIn != YearSection) || !partDone || typedDay_ <= date().day()) return;
    const QDate wanted(date().year(), date().month(), typedDay_);
    if (!wanted.isValid()) return;
    const Section now = currentSection();
    setDate(wanted);
    setSelectedSection(now);
}
