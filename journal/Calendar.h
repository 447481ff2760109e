#pragma once
// The task calendar of the current tank: which tasks each display filter shows, how many are
// due, the texts of a task's grid row, and the changes the calendar page makes (marking done or
// open, deleting, adding and editing). Days are calendar days in local time: a task's date may
// carry the minute that moves it off a midnight, and it still belongs to its day.
#include <QDate>
#include <QString>
#include <QStringList>

#include "core/CalRec.h"
#include "core/RecordList.h"

using TCalendar = RecordList<TCalRec, MaxCalendarTasks>;

// The display filters, the items of the calendar page's filter list.
enum TCalFilter : int {
    CalShowAll = 0,        // every task
    CalShowActual = 1,     // all but the done tasks dated before today
    CalShowDue = 2,        // the open tasks dated today or earlier
    CalShowNext7Days = 3,  // the tasks dated today to today + 6, done or not
};

// The calendar day of a task's date; the null date's (31 December 1980) for a value that is no
// date, as the file stores such a value.
QDate CalDay(TDateTime date);
// Whether filter mode shows the task on day today (an unknown mode shows every task).
bool CalTaskShown(const TCalRec& task, int mode, const QDate& today);
// The open tasks dated today or earlier.
int DueTaskCount(const TCalendar& tasks, const QDate& today);

// The four cells of a task's grid row: its date in the short form, "done" or "open", "All n
// days" for a repeating task or "-", its text.
QStringList CalGridRow(const TCalRec& task);
// The four texts of the header row.
QStringList CalGridHeader();

// Which date a task is done on: the items of the page's done-date list.
enum TCalDoneOn : int { CalDoneInTime = 0, CalDoneToday = 1, CalDoneOnPicked = 2 };
TDateTime CalDoneDate(const TCalRec& task, int doneOn, TDateTime now, TDateTime picked);
// A task with an interval of at least one day repeats; marking it done asks whether it goes on.
inline bool IsRepeatingTask(const TCalRec& task) { return task.NextDateInXDays >= 1; }
// Marks a task done on doneDate. A one-off task is moved to doneDate + rescheduleDays and stays
// open when reschedule is set, else it is dated doneDate and done. A repeating task moves on by
// its interval and stays open when continueSeries, else it is dated doneDate, done, and the
// series ends (interval 0). A move that would take the task past the last date a date can hold
// (31.12.9999) is not made: the task is dated doneDate and done, its interval kept, and the result
// is false, so that the caller tells the user.
bool MarkCalTaskDone(TCalRec& task, TDateTime doneDate, bool reschedule, int rescheduleDays, bool continueSeries);
// Marks entry r open; false (nothing changed) for no such entry or an open one.
bool MarkCalTaskOpen(TCalendar& tasks, int r);
// Deletes entry r; the later tasks move down. False for no such entry.
bool DeleteCalTask(TCalendar& tasks, int r);

// What the task editor saves.
struct TCalTaskInput {
    TDateTime date = 0;
    QString text;
    bool repeat = false;
    int repeatDays = 0;
    bool saveAsComment = false;
};
enum class TCalSaveResult { Saved, EmptyText, Full, NoSuchTask };
// Saves the editor's task: tag 0 adds a new open task (refused when the calendar holds its
// 10,000), tag n rewrites entry n and keeps whether it is done. An empty text saves nothing. The
// interval is repeatDays when repeat is set, else 0. The list is not sorted here.
TCalSaveResult SaveCalTask(TCalendar& tasks, int tag, const TCalTaskInput& input);
// The one message, the same in every language, when the calendar is full.
QString CalendarFullMessage();
