#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/AppState.h"
#include "core/DateTime.h"
#include "core/FormatSettings.h"
#include "i18n/TextTable.h"
#include "journal/Calendar.h"
#include "storage/CalendarFile.h"

namespace {

const QDate kToday(2024, 3, 15);
TDateTime day(int offset, int hour = 0, int minute = 0) {
    const QDate d = kToday.addDays(offset);
    return EncodeDateTime(d.year(), d.month(), d.day(), hour, minute);
}
TCalRec task(const char* text, TDateTime date, bool done = false, int every = 0, bool log = false) {
    TCalRec t;
    t.Comment = QString::fromLatin1(text);
    t.date = date;
    t.DoneMode = done;
    t.NextDateInXDays = every;
    t.SaveAsComment = log;
    return t;
}

TEST(CalendarFilters, EachFilterByCalendarDays) {
    struct Case {
        const char* what;
        TCalRec t;
        bool shown[4]; // filters 0 all, 1 actual, 2 due, 3 next 7 days
    };
    const Case cases[] = {
        {"open, yesterday: due", task("a", day(-1)), {true, true, true, false}},
        {"open, today at 00:01 (moved off midnight)", task("a", day(0, 0, 1)), {true, true, true, true}},
        {"open, today late in the evening", task("a", day(0, 23, 59)), {true, true, true, true}},
        {"open, tomorrow", task("a", day(1)), {true, true, false, true}},
        {"open, today + 6", task("a", day(6, 23, 0)), {true, true, false, true}},
        {"open, today + 7", task("a", day(7, 0, 1)), {true, true, false, false}},
        {"done, yesterday: hidden as past", task("a", day(-1), true), {true, false, false, false}},
        {"done, today", task("a", day(0), true), {true, true, false, true}},
        {"done, today + 3", task("a", day(3), true), {true, true, false, true}},
        {"open, long ago", task("a", EncodeDateTime(1990, 1, 1)), {true, true, true, false}},
    };
    for (const Case& c : cases)
        for (int mode = 0; mode < 4; ++mode)
            EXPECT_EQ(CalTaskShown(c.t, mode, kToday), c.shown[mode]) << c.what << ", filter " << mode;
}

TEST(CalendarFilters, DueCountAndUnusualDates) {
    TCalendar tasks;
    for (const TCalRec& t : {task("yesterday", day(-1)), task("today", day(0, 0, 1)), task("done", day(-2), true), task("later", day(2)),
                             task("nan", std::numeric_limits<double>::quiet_NaN())})
        tasks.append(t);
    // The open tasks dated today or earlier; a value that is no date stands for the null date
    // (31.12.1980), as the file would store it: due.
    EXPECT_EQ(DueTaskCount(tasks, kToday), 3);
    EXPECT_EQ(CalDay(std::numeric_limits<double>::infinity()), QDate(1980, 12, 31));
    EXPECT_TRUE(CalTaskShown(tasks[5], CalShowDue, kToday));
    EXPECT_FALSE(CalTaskShown(tasks[5], CalShowNext7Days, kToday));
    // Today + 6 is the last day of the week, whichever month it falls in.
    EXPECT_TRUE(CalTaskShown(task("x", EncodeDateTime(2024, 3, 2, 0, 1)), CalShowNext7Days, QDate(2024, 2, 25)));
    EXPECT_FALSE(CalTaskShown(task("x", EncodeDateTime(2024, 3, 3, 0, 1)), CalShowNext7Days, QDate(2024, 2, 25)));
    EXPECT_EQ(DueTaskCount(TCalendar{}, kToday), 0);
}

TEST(CalendarDone, DateByChoiceAndTheNewState) {
    const TDateTime now = day(0, 14, 30), picked = day(-3);
    struct Case {
        const char* what;
        TCalRec t;
        int doneOn;
        bool reschedule;
        int days;
        bool goOn;
        TDateTime date;
        bool done;
        int every;
    };
    const Case cases[] = {
        // d = the planned date 15.03.; 15.03. + 7 = 22.03.
        {"series of 7 on its date, Yes", task("w", day(0), false, 7), CalDoneInTime, false, 50, true, day(7), false, 7},
        {"series of 7 on its date, No: ends", task("w", day(0), false, 7), CalDoneInTime, false, 50, false, day(0), true, 0},
        // the page's reschedule box does not touch a series
        {"series, reschedule box ticked", task("w", day(0), false, 7), CalDoneInTime, true, 50, true, day(7), false, 7},
        // one-off done today at 14:30 with the box at 50: 15.03. 14:30 + 50 days = 04.05. 14:30
        {"one-off, today, rescheduled 50 days", task("o", day(-2)), CalDoneToday, true, 50, false, day(50, 14, 30), false, 0},
        {"one-off, on the picked 12.03.", task("o", day(-2)), CalDoneOnPicked, false, 50, false, day(-3), true, 0},
        {"one-off, picked 12.03., rescheduled 1 day", task("o", day(-2)), CalDoneOnPicked, true, 1, false, day(-2), false, 0},
        {"one-off, in time", task("o", day(-2)), CalDoneInTime, false, 50, false, day(-2), true, 0},
        // a negative interval is no series: it is closed like a one-off task
        {"negative interval", task("n", day(0), false, -3), CalDoneInTime, false, 50, true, day(0), true, 0},
    };
    for (const Case& c : cases) {
        TCalRec t = c.t;
        EXPECT_TRUE(MarkCalTaskDone(t, CalDoneDate(t, c.doneOn, now, picked), c.reschedule, c.days, c.goOn)) << c.what;
        EXPECT_DOUBLE_EQ(t.date, c.date) << c.what;
        EXPECT_EQ(t.DoneMode, c.done) << c.what;
        EXPECT_EQ(t.NextDateInXDays, c.every) << c.what;
        EXPECT_EQ(t.Comment, c.t.Comment) << c.what;
    }
}

// A move past the last date a date can hold is not made: the task is done on its done date,
// keeps its interval, and the caller learns of it.
TEST(CalendarDone, AMovePastTheLastDateIsNotMade) {
    const TDateTime last = EncodeDateTime(9999, 12, 30);
    const struct {
        const char* what;
        TCalRec t;
        bool reschedule;
        int days;
        bool goOn;
        int every;
    } cases[] = {
        {"series of 5 from 30.12.9999, Yes", task("w", last, false, 5), false, 50, true, 5},
        {"one-off from 30.12.9999 rescheduled 2 days", task("o", last), true, 2, false, 0},
        {"one-off rescheduled 50000 days", task("o", EncodeDateTime(9900, 1, 1)), true, 50000, false, 0},
    };
    for (const auto& c : cases) {
        TCalRec t = c.t;
        EXPECT_FALSE(MarkCalTaskDone(t, t.date, c.reschedule, c.days, c.goOn)) << c.what;
        EXPECT_DOUBLE_EQ(t.date, c.t.date) << c.what;
        EXPECT_TRUE(IsDateTimeInRange(t.date)) << c.what;
        EXPECT_TRUE(t.DoneMode) << c.what;
        EXPECT_EQ(t.NextDateInXDays, c.every) << c.what;
        // Written and read back, the date is the one kept.
        TCalRec back;
        ASSERT_EQ(DecCal(EncCal(t), back), 1) << c.what;
        EXPECT_EQ(CalDay(back.date), CalDay(c.t.date)) << c.what;
    }
    // The last day itself is reached.
    TCalRec t = task("w", EncodeDateTime(9999, 12, 26), false, 5);
    EXPECT_TRUE(MarkCalTaskDone(t, t.date, false, 0, true));
    EXPECT_DOUBLE_EQ(t.date, EncodeDateTime(9999, 12, 31));
}

TEST(CalendarChanges, OpenDeleteAndTheEditorsSave) {
    TCalendar tasks;
    for (const TCalRec& t : {task("a", day(0), true), task("b", day(1)), task("c", day(2), false, 3, true)}) tasks.append(t);
    EXPECT_TRUE(MarkCalTaskOpen(tasks, 1));
    EXPECT_FALSE(tasks[1].DoneMode);
    EXPECT_FALSE(MarkCalTaskOpen(tasks, 1)) << "already open";
    EXPECT_FALSE(MarkCalTaskOpen(tasks, 0));
    EXPECT_FALSE(MarkCalTaskOpen(tasks, 4));

    // An edit keeps whether the task is done; the interval only with the repeat box.
    tasks[2].DoneMode = true;
    EXPECT_EQ(SaveCalTask(tasks, 2, {day(4), QStringLiteral("B2"), false, 9, true}), TCalSaveResult::Saved);
    EXPECT_EQ(tasks[2], task("B2", day(4), true, 0, true));
    EXPECT_EQ(SaveCalTask(tasks, 2, {day(4), QString(), true, 9, true}), TCalSaveResult::EmptyText);
    EXPECT_EQ(tasks[2].Comment, "B2");
    EXPECT_EQ(SaveCalTask(tasks, 4, {day(4), QStringLiteral("x"), false, 0, false}), TCalSaveResult::NoSuchTask);
    EXPECT_EQ(SaveCalTask(tasks, 0, {day(5), QStringLiteral("new"), true, 14, false}), TCalSaveResult::Saved);
    ASSERT_EQ(tasks.count(), 4);
    EXPECT_EQ(tasks[4], task("new", day(5), false, 14, false));

    // Deleting the middle task moves the later ones down; deleting the last one shortens the list.
    EXPECT_TRUE(DeleteCalTask(tasks, 2));
    ASSERT_EQ(tasks.count(), 3);
    EXPECT_EQ(tasks[2].Comment, "c");
    EXPECT_EQ(tasks[3].Comment, "new");
    EXPECT_TRUE(DeleteCalTask(tasks, 3));
    EXPECT_EQ(tasks.count(), 2);
    EXPECT_FALSE(DeleteCalTask(tasks, 3));
    EXPECT_FALSE(DeleteCalTask(tasks, 0));
}

TEST(CalendarChanges, TheTenThousandthTaskIsTheLast) {
    TCalendar tasks;
    for (int i = 0; i < MaxCalendarTasks - 1; ++i) tasks.append(task("t", day(0)));
    EXPECT_EQ(SaveCalTask(tasks, 0, {day(1), QStringLiteral("10000th"), false, 0, false}), TCalSaveResult::Saved);
    EXPECT_EQ(SaveCalTask(tasks, 0, {day(1), QStringLiteral("10001st"), false, 0, false}), TCalSaveResult::Full);
    EXPECT_EQ(tasks.count(), MaxCalendarTasks);
    // Editing still works when the list is full.
    EXPECT_EQ(SaveCalTask(tasks, 5, {day(1), QStringLiteral("edited"), false, 0, false}), TCalSaveResult::Saved);
    const QString message = QStringLiteral("Max. Anzahl an speicherbaren Kalendereintr\u00e4gen erreicht -> kann nicht mehr speichern !");
    for (int lang = 1; lang <= 7; ++lang) EXPECT_EQ(UiText(3500, lang), message) << "language " << lang;
}

TEST(CalendarSort, TheFirstOfEqualDatesWins) {
    // Each position p takes the earliest task among p..count, replaced only by a strictly
    // earlier date, swapped whole into p.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> tasks; // text, day offset
        const char* order;
    };
    const Case cases[] = {
        {"equal dates only: unchanged", {{"a", 1}, {"b", 1}, {"c", 1}}, "abc"},
        {"sorted with equal dates: unchanged", {{"a", 0}, {"b", 1}, {"c", 1}, {"d", 2}}, "abcd"},
        {"a new earliest task", {{"a", 1}, {"b", 1}, {"n", 0}}, "nba"}, // p=1 swaps a and n: b now comes before a
        {"a new task between", {{"a", 0}, {"b", 2}, {"c", 2}, {"n", 1}}, "ancb"},
        {"reversed", {{"c", 3}, {"b", 2}, {"a", 1}}, "abc"},
    };
    for (const Case& c : cases) {
        AppState s;
        for (const auto& [text, offset] : c.tasks) s.LocalCalendar.append(task(text, day(offset)));
        SortCal(s);
        QString order;
        for (const TCalRec& t : s.LocalCalendar) order += t.Comment;
        EXPECT_EQ(order, QString::fromLatin1(c.order)) << c.what;
    }
}

TEST(CalendarGrid, RowTexts) {
    InitFormatSettings();
    SetCurrentLanguage(2);
    EXPECT_EQ(CalGridRow(task("Skimmer", EncodeDateTime(2024, 3, 5, 0, 1), false, 14)),
              (QStringList{"05.03.24", "open", "All 14 days", "Skimmer"}));
    EXPECT_EQ(CalGridRow(task("Pump", EncodeDateTime(2031, 12, 24), true)), (QStringList{"24.12.31", "done", "-", "Pump"}));
    EXPECT_EQ(CalGridHeader(), (QStringList{"Date", "Status", "Serial entry", "Record/Task"}));
    SetCurrentLanguage(1);
    EXPECT_EQ(CalGridRow(task("x", EncodeDateTime(2024, 3, 5), true, 7)).mid(1, 2), (QStringList{"erledigt", "Alle 7 Tage"}));
    SetCurrentLanguage(2);
}

} // namespace
