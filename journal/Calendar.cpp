/*
 * Holds the rules of the task calendar: which tasks a view shows, how a task reads in the grid,
 * and how it is saved, completed, reopened or deleted. The functions work on the list or record
 * passed in and take the date or time as an argument instead of reading the clock. Task numbers
 * run from 1 to count(), and 0 means a new task when saving.
 */
#include "journal/Calendar.h"

#include "core/DateTime.h"
#include "core/FormatSettings.h"
#include "i18n/TextTable.h"

namespace {
// Rows of the text table.
constexpr int kRowDate = 62, kRowOpen = 265, kRowDone = 266, kRowStatus = 267, kRowTask = 268, kRowAll = 271, kRowDays = 304,
              kRowSerial = 329, kRowCalendarFull = 3500;
} // namespace

QDate CalDay(TDateTime date) {
    // A value that is no date stands for the null date, as the file stores it.
    const TDateTimeParts p = DecodeDateTime(date);
    // Dropping the time makes comparisons go by whole days, so a task at 23:00 today is not later
    // than today.
    return QDate(p.year, p.month, p.day);
}

// A done task disappears from the actual view only once its day is past. Due covers open tasks of
// today and before.
bool CalTaskShown(const TCalRec& task, int mode, const QDate& today) {
    const QDate day = CalDay(task.date);
    switch (mode) {
    case CalShowActual: return !(task.DoneMode && day < today);
    case CalShowDue: return !task.DoneMode && day <= today;
    // Today counts as the first day: from the 10th the range ends on the 16th. Done tasks are
    // included.
    case CalShowNext7Days: return day >= today && day <= today.addDays(6);
    default: return true;
    }
}

// Uses the due view's own filter, so the number agrees with the rows shown there.
int DueTaskCount(const TCalendar& tasks, const QDate& today) {
    int n = 0;
    for (const TCalRec& t : tasks)
        if (CalTaskShown(t, CalShowDue, today)) ++n;
    return n;
}

// The cells must keep the column order of CalGridHeader: date, status, series, text.
QStringList CalGridRow(const TCalRec& task) {
    const TFormatSettings& f = DisplayFormatSettings();
    const QString serial = IsRepeatingTask(task)
                               ? UiText(kRowAll) + QLatin1Char(' ') + QString::number(task.NextDateInXDays) + QLatin1Char(' ') + UiText(kRowDays)
                               : QStringLiteral("-");
    return {FormatShownDateTime(f.ShortDateFormat, task.date, f), UiText(task.DoneMode ? kRowDone : kRowOpen), serial, task.Comment};
}

QStringList CalGridHeader() { return {UiText(kRowDate), UiText(kRowStatus), UiText(kRowSerial), UiText(kRowTask)}; }

TDateTime CalDoneDate(const TCalRec& task, int doneOn, TDateTime now, TDateTime picked) {
    switch (doneOn) {
    case CalDoneToday: return now;
    case CalDoneOnPicked: return picked;
    // Any other choice leaves the task on its own date.
    default: return task.date;
    }
}

// A repeating task uses its own interval and ignores rescheduleDays: done on the 10th with 7 days,
// it moves to the 17th and is open again.
bool MarkCalTaskDone(TCalRec& task, TDateTime doneDate, bool reschedule, int rescheduleDays, bool continueSeries) {
    const bool repeating = IsRepeatingTask(task);
    const bool moves = repeating ? continueSeries : reschedule;
    if (!repeating) task.NextDateInXDays = 0;
    if (moves) {
        const TDateTime next = doneDate + (repeating ? task.NextDateInXDays : rescheduleDays);
        if (IsDateTimeInRange(next)) {
            task.date = next;
            task.DoneMode = false;
            return true;
        }
        // The next date is out of range, so the task is closed on the done date; false tells the
        // caller it was not moved.
        task.date = doneDate;
        task.DoneMode = true;
        return false;
    }
    task.date = doneDate;
    task.DoneMode = true;
    // Ending the series clears the interval, so reopening the task later doesn't revive it.
    if (repeating) task.NextDateInXDays = 0;
    return true;
}

bool MarkCalTaskOpen(TCalendar& tasks, int r) {
    // False also for a task that is already open, as nothing changes.
    if (r < 1 || r > tasks.count() || !tasks[r].DoneMode) return false;
    tasks[r].DoneMode = false;
    return true;
}

bool DeleteCalTask(TCalendar& tasks, int r) {
    if (r < 1 || r > tasks.count()) return false;
    tasks.removeAt(r);
    return true;
}

TCalSaveResult SaveCalTask(TCalendar& tasks, int tag, const TCalTaskInput& input) {
    // All checks come before the first write, so a refused save leaves the list untouched.
    if (input.text.isEmpty()) return TCalSaveResult::EmptyText;
    if (tag < 0 || tag > tasks.count()) return TCalSaveResult::NoSuchTask;
    if (tag == 0 && tasks.full()) return TCalSaveResult::Full;
    // An edit starts from a copy of the stored task, so what the input doesn't carry, such as
    // DoneMode, is kept.
    TCalRec t = tag == 0 ? TCalRec{} : tasks[tag];
    t.date = input.date;
    t.Comment = input.text;
    t.SaveAsComment = input.saveAsComment;
    t.NextDateInXDays = input.repeat ? input.repeatDays : 0;
    if (tag == 0) {
        t.DoneMode = false;
        tasks.append(std::move(t));
    } else {
        tasks[tag] = std::move(t);
    }
    return TCalSaveResult::Saved;
}

QString CalendarFullMessage() { return UiText(kRowCalendarFull); }
