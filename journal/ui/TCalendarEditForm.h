#pragma once
// The task editor of the calendar: a new task (tag 0) or entry n of the current tank's calendar
// (tag n): its date, its text, whether it repeats and every how many days, and whether its text
// goes into the measurement log when it is done. The form keeps its last interval and repeat
// choice for the settings file.
#include <QDialog>
#include <functional>

#include "journal/Calendar.h"

class QCheckBox;
class TDateField;
class QLabel;
class QLineEdit;
class QPushButton;
class TFloatSpinEdit;

class TCalendarEditForm : public QDialog {
    Q_OBJECT
public:
    explicit TCalendarEditForm(TCalendar& tasks);

    TDateField* CalCalPanel;
    QLabel* LCalSaveDate;
    QLineEdit* ECalComment;
    QPushButton* BtnClearCalComment;
    QCheckBox* CbSaveSerialCalEntry;
    QLabel* LCalSerEnt1;
    TFloatSpinEdit* SECalSerEnt;
    QLabel* LCalSerEnt2;
    QCheckBox* CBSaveAsCommentIfDone;
    QPushButton* BtnSaveCalendarTask;
    // 0 for a new task, else the entry edited.
    int Tag = 0;

    // The texts of the current language, the save button's by the tag; the repeat box keeps the
    // state its caller gave; the text gets the focus.
    void FormShow();
    void CbSaveSerialCalEntryClick();
    // Saves the task (nothing for an empty text, the form then stays open), has the calendar
    // saved and shown (Saved), and closes.
    void BtnSaveCalendarTaskClick();

    // After each save of a task: the page sorts, saves, loads and shows the calendar.
    std::function<void()> Saved;
    // The interval and the repeat box as the form last closed (the settings file keeps them).
    int RememberedDays = 50;
    bool RememberedRepeat = false;
    // Puts the remembered values into the form (the settings file read).
    void TakeRemembered(int days, bool repeat);

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TCalendar& tasks_;
};
