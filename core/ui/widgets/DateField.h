#pragma once
// The one date (and time) field of every form. A click into a part of the date (day, month,
// year, hour, minute) selects that part, so that the digits typed next replace it, as in any
// date field: a plain Qt date field would put them beside the part's digits and refuse them,
// keeping the old date. A day typed before a month or year that has it is kept. The year is always shown with four digits, so that a typed year is
// never read in another century.
#include <QDateTimeEdit>

class TDateField : public QDateTimeEdit {
    Q_OBJECT
public:
    enum class Shows { Date, DateAndTime, Time };
    explicit TDateField(Shows shows, QWidget* parent = nullptr);
    // The display format of each kind: the date as the measurement grid writes it, whatever
    // the system's regional format or the unit system.
    static QString FormatOf(Shows shows);

Q_SIGNALS:
    // The user pressed a key or a mouse button in the field (the field's own text or its
    // pop-up button); a form whose clock keeps the date at the present stops it.
    void touched();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    int typedDay_ = 0; // the day the user typed since the field took the focus
};
