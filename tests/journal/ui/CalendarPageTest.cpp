#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include "journal/ui/JournalWindow.h"
#include "app/TForm1.h"
#include "core/ui/Dialogs.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/widgets/Controls.h"
#include "core/ui/widgets/DateField.h"
#include "i18n/TextTable.h"
#include "journal/Calendar.h"
#include "journal/WaterParams.h"
#include "journal/ui/CalendarPage.h"
#include "journal/ui/PrintStringGrid.h"
#include "journal/ui/TCalendarEditForm.h"
#include "journal/ui/WPGridView.h"
#include "journal/ui/WaterParamsPage.h"
#include "storage/CalendarFile.h"
#include "storage/TankSyncServices.h"
#include "storage/TextFile.h"
#include "support/AcrossARestart.h"
#include "support/ProcessState.h"
#include "support/TankSheetDriver.h"
#include "support/TypedDate.h"

namespace {

// The sync service logged in: it records each upload pass of the measurements.
class RecordingUploads : public TankSyncServices {
public:
    explicit RecordingUploads(QStringList& log) : log_(log) {}
    bool NimboLoggedIn() override { return true; }
    int Sychronize_Measurements_2Nimbo(AppState& s, const QString&) override {
        int pending = 0;
        for (const TMeasurementRec& r : s.LocalMeasurements)
            if (r.NeedsUpload) ++pending;
        log_ << QStringLiteral("upload %1 waiting").arg(pending);
        return 0;
    }

private:
    QStringList& log_;
};

// The main window with one tank whose calendar file holds the tasks given; today is 15 March
// 2024 (the page's clock), noon.
class Calendar : public JournalWindowTest {
protected:
    void SetUp() override {
        JournalWindowTest::SetUp();
        form->Sync = std::make_unique<RecordingUploads>(uploads);
        answerWith(mrYes);
        GiveTanks(*form, 1, [](TTAnkRec& t, int) {
            t.name = QStringLiteral("Reef 1");
            t.TankID = QStringLiteral("TANK-0001");
        });
        page().Now = [] { return EncodeDateTime(2024, 3, 15, 12, 0); };
    }
    static TDateTime day(int offset) {
        const QDate d = QDate(2024, 3, 15).addDays(offset);
        return EncodeDateTime(d.year(), d.month(), d.day());
    }
    static TCalRec task(const char* text, int offset, bool done = false, int every = 0, bool log = false) {
        TCalRec t;
        t.Comment = QString::fromLatin1(text);
        t.date = day(offset);
        t.DoneMode = done;
        t.NextDateInXDays = every;
        t.SaveAsComment = log;
        return t;
    }
    QString folder() { return QDir(data.path()).filePath(form->State.TankList[0].TankID); }
    QString file() { return QDir(folder()).filePath(CalendarFileName); }
    // The tasks written to the tank's file, then the tank chosen again as the user does.
    void withTasks(std::initializer_list<TCalRec> tasks) {
        QStringList lines;
        for (const TCalRec& t : tasks) lines << EncCal(t);
        ASSERT_TRUE(QDir().mkpath(folder()));
        ASSERT_TRUE(WriteTextFileLines(file(), lines));
        SelectTankAsUser(*form, 0);
    }
    CalendarPage& page() { return *form->pages.get<CalendarPage>(); }
    QTableView& grid() { return *page().CalSGrid; }
    // Column c of the rows the grid shows, top to bottom.
    QStringList shown(int c = 3) {
        QStringList out;
        for (int r = 1; r < grid().model()->rowCount(); ++r)
            if (!grid().isRowHidden(r)) out << grid().model()->index(r, c).data().toString();
        return out;
    }
    int selectedRow() {
        const QModelIndexList rows = grid().selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.front().row() : -1;
    }
    void filter(int mode) {
        page().CBoxCalDisplay->setItemIndex(mode);
        page().CBoxCalDisplayChange();
    }
    // What the file holds, read as a fresh start reads it.
    std::vector<TCalRec> onDisk() {
        AppState fresh;
        LoadCal(fresh, folder(), 1);
        return {fresh.LocalCalendar.begin(), fresh.LocalCalendar.end()};
    }
    // The file holds exactly the tasks in memory, and the grid shows each of them as its row.
    void expectFileAsShown(const char* what) {
        const std::vector<TCalRec> disk = onDisk();
        const TCalendar& mem = form->State.LocalCalendar;
        ASSERT_EQ(static_cast<int>(disk.size()), mem.count()) << what;
        ASSERT_EQ(grid().model()->rowCount(), mem.count() + 1) << what;
        for (int r = 1; r <= mem.count(); ++r) {
            EXPECT_EQ(disk[static_cast<size_t>(r - 1)], mem[r]) << what << ", task " << r;
            QStringList cells;
            for (int c = 0; c < 4; ++c) cells << grid().model()->index(r, c).data().toString();
            EXPECT_EQ(cells, CalGridRow(mem[r])) << what << ", row " << r;
        }
    }
    TBadge* dueBadge() { return form->findChild<TBadge*>(QStringLiteral("SICalendar")); }
    bool visible(QWidget* w) { return w->isVisibleTo(form->Pages[Page::MyTasks]); }
    // Opens the editor as the button or a double-click does; inside, the user does what `user` does.
    int editor(const std::function<void()>& open, const std::function<void(TCalendarEditForm&)>& user) {
        int forms = 0;
        SetFormResponder([&](QDialog& d) {
            ++forms;
            auto& f = static_cast<TCalendarEditForm&>(d);
            user(f);
            return f.result();
        });
        open();
        SetFormResponder({});
        return forms;
    }

    QStringList uploads;
};

TEST_F(Calendar, TheFiltersHideTheRightRowsAndTheCountersFollow) {
    withTasks({task("later", 7), task("due", -1), task("week", 6), task("old done", -2, true), task("today done", 0, true)});
    struct Case {
        int mode;
        QStringList rows;
    };
    const Case cases[] = {
        {0, {"old done", "due", "today done", "week", "later"}},
        {1, {"due", "today done", "week", "later"}},
        {2, {"due"}},
        {3, {"today done", "week"}},
        {0, {"old done", "due", "today done", "week", "later"}},
    };
    for (const Case& c : cases) {
        filter(c.mode);
        EXPECT_EQ(shown(), c.rows) << "filter " << c.mode;
    }
    EXPECT_EQ(shown(0).front(), "13.03.24");
    EXPECT_EQ(shown(1).mid(0, 3), (QStringList{"done", "open", "done"}));
    EXPECT_EQ(dueBadge()->value(), 1) << "the open task of yesterday";
    EXPECT_TRUE(dueBadge()->isVisibleTo(form.get()));
    EXPECT_EQ(page().SECalendar->value(), 5);
    EXPECT_TRUE(visible(page().PanCalControl));
    EXPECT_TRUE(page().BtnMarkAsDone->isEnabled());
    EXPECT_EQ(grid().font().pointSize(), 11);
    EXPECT_EQ(grid().columnWidth(0), 70);
    EXPECT_EQ(grid().columnWidth(2), 100);
    EXPECT_EQ(grid().model()->headerData(3, Qt::Horizontal).toString(), "Record/Task");
}

TEST_F(Calendar, WithoutAFileTheListIsEmptyAndTheTaskButtonsAreOff) {
    SelectTankAsUser(*form, 0);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(page().BtnMarkAsDone->isEnabled());
    EXPECT_FALSE(page().BtnMarkAsOpen->isEnabled());
    EXPECT_FALSE(visible(page().PanCalControl));
    EXPECT_FALSE(visible(page().BtnPrintCalGrid));
    EXPECT_FALSE(visible(page().SECalendar));
    EXPECT_FALSE(dueBadge()->isVisibleTo(form.get()));
    EXPECT_TRUE(visible(page().BtnSaveCalender));
    for (QPushButton* b : {page().BtnSaveCalender, page().BtnMarkAsDone, page().BtnMarkAsOpen, page().BtnDelCalEntry, page().BtnPrintCalGrid})
        EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor) << b->objectName().toStdString();
}

TEST_F(Calendar, MarkingDone) {
    struct Case {
        const char* what;
        TCalRec t;
        int doneOn;
        bool reschedule;
        int answer;
        const char* date; // the task's new date in the grid
        const char* state;
        const char* serial;
        bool asked;
    };
    const Case cases[] = {
        // planned 15.03., every 7 days: 15.03. + 7 = 22.03.
        {"series on its date, Yes", task("w", 0, false, 7), CalDoneInTime, false, mrYes, "22.03.24", "open", "All 7 days", true},
        {"series on its date, No", task("w", 0, false, 7), CalDoneInTime, false, mrNo, "15.03.24", "done", "-", true},
        // a one-off task planned 10.03. done today (15.03.) with the box at 50: 15.03. + 50 = 04.05.
        {"one-off, today, moved 50 days", task("o", -5), CalDoneToday, true, mrYes, "04.05.24", "open", "-", false},
        {"one-off in time", task("o", -5), CalDoneInTime, false, mrYes, "10.03.24", "done", "-", false},
        {"one-off today", task("o", -5), CalDoneToday, false, mrYes, "15.03.24", "done", "-", false},
        // the picker is set to today when its item is chosen; the user picks 01.02.
        {"one-off on a picked date", task("o", -5), CalDoneOnPicked, false, mrYes, "01.02.24", "done", "-", false},
    };
    for (const Case& c : cases) {
        withTasks({c.t});
        page().CBoxDoneDate->setItemIndex(c.doneOn);
        page().CBoxDoneDateChange();
        EXPECT_EQ(visible(page().taskDoneCal), c.doneOn == CalDoneOnPicked) << c.what;
        if (c.doneOn == CalDoneOnPicked) {
            EXPECT_EQ(page().taskDoneCal->date(), QDate(2024, 3, 15)) << c.what;
            page().taskDoneCal->setDate(QDate(2024, 2, 1));
        }
        page().CbSaveSerialCalEntry->setChecked(c.reschedule);
        EXPECT_EQ(page().SESaveNextDate->isEnabled(), c.reschedule) << c.what;
        EXPECT_EQ(page().SESaveNextDate->Value(), 50) << c.what;
        grid().selectRow(1);
        messages.clear();
        answer = c.answer;
        page().BtnMarkAsDoneClick();
        const QStringList question{UiText(327) + QStringLiteral("7") + UiText(328)};
        EXPECT_EQ(messages, c.asked ? question : QStringList{}) << c.what;
        EXPECT_EQ(shown(0), QStringList{QString::fromLatin1(c.date)}) << c.what;
        EXPECT_EQ(shown(1), QStringList{QString::fromLatin1(c.state)}) << c.what;
        EXPECT_EQ(shown(2), QStringList{QString::fromLatin1(c.serial)}) << c.what;
        expectFileAsShown(c.what);
        EXPECT_EQ(selectedRow(), 1) << c.what;
    }
    EXPECT_TRUE(form->State.LocalMeasurements.count() == 0) << "no task here writes into the log";
}

// A series whose next date would lie past 31.12.9999, marked done and continued: the user is
// told, and the task is kept done on its date, in the grid and in the file.
TEST_F(Calendar, ASeriesPastTheLastDateIsDoneOnItsDateAndSaysSo) {
    TCalRec t = task("w", 0, false, 5);
    t.date = EncodeDateTime(9999, 12, 30);
    withTasks({t});
    page().CBoxDoneDate->setItemIndex(CalDoneInTime);
    grid().selectRow(1);
    messages.clear();
    answer = mrYes;
    page().BtnMarkAsDoneClick();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages.back(), UiText(4114));
    EXPECT_EQ(shown(0), QStringList{QStringLiteral("30.12.99")});
    EXPECT_EQ(shown(1), QStringList{QStringLiteral("done")});
    const std::vector<TCalRec> disk = onDisk();
    ASSERT_EQ(disk.size(), 1u);
    EXPECT_EQ(CalDay(disk[0].date), QDate(9999, 12, 30));
    EXPECT_EQ(disk[0].NextDateInXDays, 5);
}

TEST_F(Calendar, ADoneTaskWithItsTextInTheLogAddsANoteEachTime) {
    withTasks({task("Change carbon", 0, false, 7, true)});
    page().CBoxDoneDate->setItemIndex(CalDoneToday);
    for (int round = 1; round <= 2; ++round) {
        grid().selectRow(1);
        messages.clear();
        page().BtnMarkAsDoneClick();
        EXPECT_EQ(messages, (QStringList{UiText(327) + QStringLiteral("7") + UiText(328), UiText(1172)})) << round;
        EXPECT_EQ(form->State.LocalMeasurements.count(), round);
    }
    for (const TMeasurementRec& r : form->State.LocalMeasurements) {
        EXPECT_EQ(r.comment, "Change carbon");
        EXPECT_TRUE(r.CommentOnly);
    }
    // The log shows both notes, and each append uploaded what waited and saved the file.
    WaterParamsPage& log = *form->pages.get<WaterParamsPage>();
    QStringList notes;
    for (int k = 0; k < log.SGridWP->visibleDataRows(); ++k) notes << log.Grid.cellText(log.SGridWP->gridRowAtVisible(k), WPGridNoteColumn);
    EXPECT_EQ(notes, (QStringList{"Change carbon", "Change carbon"}));
    EXPECT_EQ(uploads, (QStringList{"upload 1 waiting", "upload 2 waiting"}));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder()).filePath(QStringLiteral("MeasurementData.bin"))));
    // Done today both times, the series went on from today: 15.03. + 7 = 22.03.
    EXPECT_EQ(shown(0), QStringList{"22.03.24"});
}

TEST_F(Calendar, ANoteTheLogCouldNotKeepIsNotReportedAsSaved) {
    withTasks({task("Change carbon", 0, false, 0, true)});
    form->Ctx.Services.AppendCommentMeasurement = [](const QString&, bool) { return false; }; // the log refused it
    grid().selectRow(1);
    messages.clear();
    page().BtnMarkAsDoneClick();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shown(1), QStringList{"done"}) << "the task itself is done";
    expectFileAsShown("done without its note");
}

// The user's ways onto the page: the filter chosen with the keyboard, a row clicked, a button
// clicked, on the shown window.
class CalendarAsUser : public Calendar {
protected:
    void SetUp() override {
        Calendar::SetUp();
        form->show();
        form->showPage(Page::MyTasks);
    }
    void chooseFilter(int mode) {
        QComboBox* list = page().CBoxCalDisplay;
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Home);
        for (int k = 0; k < mode; ++k) QTest::keyClick(list, Qt::Key_Down);
        ASSERT_EQ(list->currentIndex(), mode);
    }
    void clickRow(int r) {
        grid().scrollTo(grid().model()->index(r, 3));
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().visualRect(grid().model()->index(r, 3)).center());
        ASSERT_EQ(selectedRow(), r);
    }
};

// A task that the display filter hides is out of the buttons' reach: with its row selected
// before the filter hid it, none of them touches it, and none asks or tells anything.
TEST_F(CalendarAsUser, TheButtonsLeaveATaskTheFilterHides) {
    struct Case {
        const char* what;
        QPushButton* CalendarPage::*button;
        int selected; // the row clicked before the filter
        int filter;
    };
    const Case cases[] = {
        {"Delete, a done task of the past, overdue only", &CalendarPage::BtnDelCalEntry, 1, CalShowDue},
        {"Mark as open, a done task of the past, overdue only", &CalendarPage::BtnMarkAsOpen, 1, CalShowDue},
        {"Mark as done, a task in ten days, the next 7 days", &CalendarPage::BtnMarkAsDone, 3, CalShowNext7Days},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        withTasks({task("old done", -3, true), task("due", -1), task("in ten days", 10)});
        chooseFilter(CalShowAll);
        clickRow(c.selected);
        chooseFilter(c.filter);
        ASSERT_TRUE(grid().isRowHidden(c.selected));
        const std::vector<TCalRec> before = onDisk();
        const QStringList rows = shown();
        messages.clear();
        QTest::mouseClick(page().*c.button, Qt::LeftButton);
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        EXPECT_EQ(onDisk(), before) << "the file is as it was";
        EXPECT_EQ(form->State.LocalCalendar.count(), 3);
        EXPECT_EQ(shown(), rows);
        EXPECT_EQ(page().SECalendar->value(), 3);
    }
    // A shown row clicked is what the button takes.
    chooseFilter(CalShowAll);
    clickRow(2);
    QTest::mouseClick(page().BtnDelCalEntry, Qt::LeftButton);
    chooseFilter(CalShowAll);
    EXPECT_EQ(shown(), (QStringList{"old done", "in ten days"}));
}

// A done task whose text goes into the log, with the log full: the task is done, and the keeper
// is told that the log is full (its text was not recorded).
// The user picks "done on" a date and types it into the day, the month and the year of the
// page's date field: the task is marked done on that date.
TEST_F(CalendarAsUser, ADoneDateTypedIntoThePageIsTheTasksDate) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    withTasks({task("o", -5)});
    page().CBoxDoneDate->setItemIndex(CalDoneOnPicked);
    page().CBoxDoneDateChange();
    ASSERT_TRUE(visible(page().taskDoneCal));
    ClickAndTypeDate(page().taskDoneCal, QDate(2023, 11, 30));
    clickRow(1);
    page().BtnMarkAsDoneClick();
    ASSERT_EQ(form->State.LocalCalendar.count(), 1);
    EXPECT_EQ(TDateTimeToQDateTime(form->State.LocalCalendar[1].date).date().toString(Qt::ISODate).toStdString(), "2023-11-30");
    EXPECT_TRUE(form->State.LocalCalendar[1].DoneMode);
}

TEST_F(CalendarAsUser, ADoneTaskWithAFullLogSaysTheLogIsFull) {
    withTasks({task("Change carbon", 0, false, 0, true)});
    TMeasurementRec note;
    note.CommentOnly = true;
    while (!form->State.LocalMeasurements.full()) form->State.LocalMeasurements.append(note);
    clickRow(1);
    messages.clear();
    QTest::mouseClick(page().BtnMarkAsDone, Qt::LeftButton);
    EXPECT_EQ(messages, QStringList{UiText(768)});
    EXPECT_EQ(shown(1), QStringList{"done"});
    EXPECT_EQ(form->State.LocalMeasurements.count(), MaxMeasurements);
    expectFileAsShown("done with the log full");
}

TEST_F(Calendar, DeletingAndMarkingOpen) {
    withTasks({task("a", 1), task("b", 2, true), task("c", 3), task("d", 4)});
    grid().selectRow(2);
    page().BtnMarkAsOpenClick();
    EXPECT_EQ(shown(1), (QStringList{"open", "open", "open", "open"}));
    EXPECT_EQ(selectedRow(), 2) << "the row stays selected";
    expectFileAsShown("marked open");

    grid().selectRow(2);
    page().BtnDelCalEntryClick();
    EXPECT_EQ(shown(), (QStringList{"a", "c", "d"})) << "the later tasks move down";
    EXPECT_EQ(selectedRow(), 2);
    expectFileAsShown("the middle deleted");

    grid().selectRow(3);
    page().BtnDelCalEntryClick();
    EXPECT_EQ(shown(), (QStringList{"a", "c"}));
    EXPECT_EQ(selectedRow(), 2) << "the one before the deleted last task";
    expectFileAsShown("the last deleted");

    grid().selectRow(1);
    page().BtnDelCalEntryClick();
    grid().selectRow(1);
    page().BtnDelCalEntryClick();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(form->State.LocalCalendar.count(), 0);
    EXPECT_EQ(QFileInfo(file()).size(), 0) << "an empty file for no task";
    for (QWidget* w : std::initializer_list<QWidget*>{page().BtnDelCalEntry, page().BtnPrintCalGrid, page().PanCalControl})
        EXPECT_FALSE(visible(w)) << w->objectName().toStdString();
    EXPECT_TRUE(messages.isEmpty()) << "deleting asks nothing";
}

TEST_F(Calendar, TheEditorAddsAndEdits) {
    withTasks({task("done one", 2, true)});
    // A new task: today, an empty text, both boxes off, "Add".
    int forms = editor([&] { page().BtnSaveCalenderClick(); }, [&](TCalendarEditForm& f) {
        EXPECT_EQ(f.Tag, 0);
        EXPECT_EQ(f.CalCalPanel->date(), QDate(2024, 3, 15));
        EXPECT_TRUE(f.ECalComment->text().isEmpty());
        EXPECT_EQ(f.ECalComment->placeholderText(), "Define new calendar entry");
        EXPECT_FALSE(f.CbSaveSerialCalEntry->isChecked());
        EXPECT_FALSE(f.SECalSerEnt->isVisibleTo(&f));
        EXPECT_FALSE(f.CBSaveAsCommentIfDone->isChecked());
        EXPECT_EQ(f.BtnSaveCalendarTask->text(), "Add");
        f.BtnSaveCalendarTaskClick(); // an empty text: nothing saved, the form stays open
        EXPECT_EQ(f.result(), 0);
        f.ECalComment->setText(QStringLiteral("Dose iodine"));
        f.CalCalPanel->setDate(QDate(2024, 3, 1));
        f.CbSaveSerialCalEntry->setChecked(true);
        EXPECT_TRUE(f.SECalSerEnt->isVisibleTo(&f));
        f.SECalSerEnt->setValue(14);
        f.BtnSaveCalendarTaskClick();
    });
    EXPECT_EQ(forms, 1);
    EXPECT_EQ(shown(), (QStringList{"Dose iodine", "done one"})) << "sorted by date";
    EXPECT_EQ(shown(2).front(), "All 14 days");
    EXPECT_EQ(selectedRow(), 2) << "the last row shown";
    expectFileAsShown("added");

    // Editing the done task keeps it done; "Save"; the editor shows its own values.
    forms = editor([&] { page().CalSGridDblClickCell(2); }, [&](TCalendarEditForm& f) {
        EXPECT_EQ(f.Tag, 2);
        EXPECT_EQ(f.windowTitle(), "Edit calendar entry");
        EXPECT_EQ(f.ECalComment->text(), "done one");
        EXPECT_EQ(f.CalCalPanel->date(), QDate(2024, 3, 17));
        EXPECT_FALSE(f.CbSaveSerialCalEntry->isChecked());
        EXPECT_EQ(f.BtnSaveCalendarTask->text(), "Save");
        f.ECalComment->setText(QStringLiteral("done, edited"));
        // The help cursor while the box has the focus.
        QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
        QApplication::sendEvent(f.CBSaveAsCommentIfDone, &in);
        EXPECT_EQ(f.CBSaveAsCommentIfDone->cursor().shape(), Qt::WhatsThisCursor);
        QApplication::sendEvent(f.CBSaveAsCommentIfDone, &out);
        EXPECT_EQ(f.CBSaveAsCommentIfDone->cursor().shape(), Qt::ArrowCursor);
        f.CBSaveAsCommentIfDone->setChecked(true);
        f.BtnSaveCalendarTaskClick();
    });
    EXPECT_EQ(forms, 1);
    ASSERT_EQ(form->State.LocalCalendar.count(), 2);
    EXPECT_TRUE(form->State.LocalCalendar[2].DoneMode);
    EXPECT_TRUE(form->State.LocalCalendar[2].SaveAsComment);
    EXPECT_EQ(shown(1), (QStringList{"open", "done"}));
    expectFileAsShown("edited");
    // Escape in the text closes without saving; the header row opens nothing.
    forms = editor([&] { page().CalSGridDblClickCell(1); }, [&](TCalendarEditForm& f) {
        f.ECalComment->setText(QStringLiteral("not this"));
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(f.ECalComment, &esc);
    });
    EXPECT_EQ(shown().front(), "Dose iodine");
    EXPECT_EQ(editor([&] { page().CalSGridDblClickCell(0); }, [](TCalendarEditForm&) {}), 0);
    // Enter saves.
    editor([&] { page().BtnSaveCalenderClick(); }, [&](TCalendarEditForm& f) {
        f.ECalComment->setText(QStringLiteral("typed"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(f.ECalComment, &enter);
    });
    EXPECT_EQ(shown(), (QStringList{"Dose iodine", "typed", "done, edited"}));
}

// The user clicks into the day, the month and the year of the task's date and types each: the
// task is saved on the typed date, a new one and an edited one alike.
TEST_F(Calendar, ADateTypedIntoTheEditorIsTheTasksDate) {
    withTasks({task("edit me", 2)});
    const struct {
        const char* what;
        std::function<void()> open;
        QDate typed;
        const char* keepsTheDayOf; // only the day typed: the month and year stay
    } cases[] = {
        {"a new task", [&] { page().BtnSaveCalenderClick(); }, QDate(2025, 12, 24), nullptr},
        {"an edited task", [&] { page().CalSGridDblClickCell(1); }, QDate(2023, 1, 31), nullptr},
        {"only the day of a new task", [&] { page().BtnSaveCalenderClick(); }, QDate(2024, 3, 5), "05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        editor(c.open, [&](TCalendarEditForm& f) {
            ASSERT_TRUE(ShowOnScreen(f));
            f.ECalComment->setText(QString::fromLatin1(c.what));
            if (c.keepsTheDayOf) ClickAndType(f.CalCalPanel, QDateTimeEdit::DaySection, c.keepsTheDayOf);
            else ClickAndTypeDate(f.CalCalPanel, c.typed);
            EXPECT_EQ(f.CalCalPanel->date().toString(Qt::ISODate), c.typed.toString(Qt::ISODate)) << "the field shows what was typed";
            f.BtnSaveCalendarTaskClick();
        });
        bool found = false;
        for (const TCalRec& t : form->State.LocalCalendar)
            if (t.Comment == QString::fromLatin1(c.what)) {
                found = true;
                EXPECT_EQ(TDateTimeToQDateTime(t.date).date().toString(Qt::ISODate), c.typed.toString(Qt::ISODate));
            }
        EXPECT_TRUE(found) << "the task is saved";
        EXPECT_EQ(onDisk().size(), static_cast<size_t>(form->State.LocalCalendar.count()));
    }
}

TEST_F(Calendar, TenThousandTasksRefuseANewOneAndOpenNoEditor) {
    QStringList lines;
    for (int i = 0; i < MaxCalendarTasks; ++i) lines << EncCal(task("t", i % 30));
    ASSERT_TRUE(QDir().mkpath(folder()));
    ASSERT_TRUE(WriteTextFileLines(file(), lines));
    SelectTankAsUser(*form, 0);
    ASSERT_EQ(form->State.LocalCalendar.count(), MaxCalendarTasks);
    messages.clear();
    EXPECT_EQ(editor([&] { page().BtnSaveCalenderClick(); }, [](TCalendarEditForm&) {}), 0);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Max. Anzahl an speicherbaren Kalendereintr\u00e4gen erreicht -> kann nicht mehr speichern !")});
    EXPECT_EQ(form->State.LocalCalendar.count(), MaxCalendarTasks);
}

TEST_F(Calendar, PrintedToAPdfAtTheScaleOfTheCalendar) {
    // 120 tasks: more than one page of A4 or Letter at 0.65 (each row 30 px + 1 at 0.65 pt).
    QStringList lines;
    for (int i = 0; i < 120; ++i) lines << EncCal(task("t", i));
    ASSERT_TRUE(QDir().mkpath(folder()));
    ASSERT_TRUE(WriteTextFileLines(file(), lines));
    SelectTankAsUser(*form, 0);
    QTemporaryDir out;
    int pages = 0;
    SetFormResponder([&](QDialog& d) {
        auto* dialog = qobject_cast<QPrintDialog*>(&d);
        if (!dialog) return int(QDialog::Rejected);
        QPrinter& p = *dialog->printer();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(out.filePath("calendar.pdf"));
        EXPECT_EQ(p.docName(), "Grid-Druck");
        // What the print is to hold at scale 0.65 on this printer.
        const int height = p.pageLayout().paintRectPixels(p.resolution()).height();
        const int header = grid().horizontalHeader()->height();
        const TPrintableGrid g = PrintableGridOf(grid(), 1, [header](int) { return header; });
        const auto split = GridPrintPages(g, p.resolution(), 0, 0.65, height, -1, -1);
        pages = static_cast<int>(split.size());
        for (const auto& rows : split) EXPECT_EQ(rows.front(), 0) << "the header on each page";
        EXPECT_EQ(split.front().size() + split.back().size() > 2, true);
        return int(QDialog::Accepted);
    });
    page().BtnPrintCalGridClick();
    SetFormResponder({});
    EXPECT_GT(pages, 1);
    QFile pdf(out.filePath("calendar.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QString content = QString::fromLatin1(pdf.readAll());
    EXPECT_EQ(content.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), pages);
}

TEST(CalendarPrint, PagesHoldTheHeaderAndWhatFitsBelowIt) {
    // Rows of 19 px and a header of 24 px; at 72 dpi a point is a dot. At scale 1 the top
    // border takes pt(0 + 1) = 1, the header pt(24 + 1) = 25, each row pt(19 + 1) = 20: a page
    // of 100 dots holds 26 + 3 x 20 = 86, so 7 rows go 3, 3, 1. At scale 0.65: 1 + round(16.25)
    // = 17, rows round(13) = 13: 17 + 6 x 13 = 95 <= 100, so 6 and 1.
    QStandardItemModel m(8, 2);
    TPrintableGrid g;
    g.model = &m;
    g.fixedRows = 1;
    bool hideRow5 = false;
    g.columnWidth = [](int) { return 50; };
    g.rowHeight = [&hideRow5](int r) { return r == 0 ? 24 : (hideRow5 && r == 5) ? 0 : 19; };
    using Pages = std::vector<std::vector<int>>;
    EXPECT_EQ(GridPrintPages(g, 72, 0, 1.0, 100, -1, -1), (Pages{{0, 1, 2, 3}, {0, 4, 5, 6}, {0, 7}}));
    EXPECT_EQ(GridPrintPages(g, 72, 0, 0.65, 100, -1, -1), (Pages{{0, 1, 2, 3, 4, 5, 6}, {0, 7}}));
    hideRow5 = true;
    EXPECT_EQ(GridPrintPages(g, 72, 0, 1.0, 100, -1, -1), (Pages{{0, 1, 2, 3}, {0, 4, 6, 7}})) << "a hidden row is left out";
    // A page lower than one row still holds one row; bounds as the one-page print takes them.
    EXPECT_EQ(GridPrintPages(g, 72, 0, 1.0, 10, 2, 1), (Pages{{1}, {2}}));
    EXPECT_EQ(GridPrintPages(g, 72, 0, 1.0, 100, 1, 3), (Pages{{1, 2, 3}}));
    EXPECT_TRUE(GridPrintPages(g, 72, 0, 0, 100, -1, -1).empty()) << "scale 0";
}

TEST(CalendarSettings, TheEditorsAndThePagesChoicesAndTheTasksSurviveARestart) {
    ProcessStateGuard language(2);
    AcrossARestart(
        [](TForm1& form) {
            form.State.MainGuiReady = form.State.GridsReady = form.State.StartupDone = true;
            GiveTanks(form, 1, [](TTAnkRec& t, int) {
                t.name = QStringLiteral("Reef");
                t.TankID = QStringLiteral("TANK-0001");
            });
            CalendarPage& p = *form.pages.get<CalendarPage>();
            p.CBoxCalDisplay->setItemIndex(3);
            p.CBoxDoneDate->setItemIndex(1);
            SetFormResponder([](QDialog& d) {
                auto& f = static_cast<TCalendarEditForm&>(d);
                f.ECalComment->setText(QStringLiteral("Clean pump"));
                f.CbSaveSerialCalEntry->setChecked(true);
                f.SECalSerEnt->setValue(21);
                f.BtnSaveCalendarTaskClick();
                return f.result();
            });
            p.BtnSaveCalenderClick();
            SetFormResponder({});
        },
        [](TForm1& next) {
            CalendarPage& p = *next.pages.get<CalendarPage>();
            EXPECT_EQ(p.CBoxCalDisplay->ItemIndex(), 3);
            EXPECT_EQ(p.CBoxDoneDate->ItemIndex(), 1);
            EXPECT_EQ(p.EditForm().SECalSerEnt->Value(), 21);
            EXPECT_TRUE(p.EditForm().CbSaveSerialCalEntry->isChecked());
            ASSERT_EQ(p.CalSGrid->model()->rowCount(), 2);
            EXPECT_EQ(p.CalSGrid->model()->index(1, 3).data().toString(), "Clean pump");
            EXPECT_EQ(p.CalSGrid->model()->index(1, 2).data().toString(), UiText(271) + QStringLiteral(" 21 ") + UiText(304));
        });
}

} // namespace
