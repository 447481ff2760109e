#pragma once
// Main page 2, the task calendar of the current tank: the grid of tasks under one of four
// display filters, the counters, adding and editing a task in the task editor, marking it done
// (on its date, today or a picked date; a one-off task may be moved on, a series continues) or
// open, deleting it, printing the grid, and writing a done task's text into the measurement log.
// The list is the tank's calendar file, saved and read back after every change.
#include <QDate>
#include <QObject>
#include <functional>
#include <memory>

#include "core/DateTime.h"
#include "core/ui/Page.h"
#include "core/ui/PageContext.h"

class QCheckBox;
class TDateField;
class QFrame;
class QLabel;
class QPushButton;
class QTableView;
class QWidget;
class TBadge;
class TCalGridModel;
class TCalendarEditForm;
class TComboBox;
class TFloatSpinEdit;

class CalendarPage : public QObject, public TPage {
    Q_OBJECT
public:
    CalendarPage(TPageContext& ctx, QWidget* page);
    ~CalendarPage() override;

    QLabel* LMyCalendar;
    TBadge* SECalendar;
    TComboBox* CBoxCalDisplay;
    QLabel* LCalendarSyncHint;
    QTableView* CalSGrid;
    QPushButton* BtnSaveCalender;
    QPushButton* BtnPrintCalGrid;
    QFrame* PanCalControl;
    TComboBox* CBoxDoneDate;
    TDateField* taskDoneCal;
    QPushButton* BtnMarkAsDone;
    QPushButton* BtnMarkAsOpen;
    QPushButton* BtnDelCalEntry;
    QCheckBox* CbSaveSerialCalEntry;
    TFloatSpinEdit* SESaveNextDate;
    QLabel* LMarkdoneDays;

    // The clock the calendar reads (a test fixes it): the present moment in local time.
    std::function<TDateTime()> Now = [] { return ::Now(); };

    // The rows of filter MyMode shown, the others hidden; ShowLast -1 selects the last shown row,
    // 0 nothing new, n >= 1 row n. Then the buttons and counters.
    void DisplayCal(int MyMode, int ShowLast);
    void CBoxCalDisplayChange();
    void CBoxDoneDateChange();
    void CbSaveSerialCalEntryClick();
    void PaintCalButtons(bool MyBool);
    void ClearCalGrid();
    void ColumnDisplaySGridCalGrid();
    void BtnSaveCalenderClick();
    void CalSGridDblClickCell(int row);
    void BtnMarkAsDoneClick();
    void BtnMarkAsOpenClick();
    void BtnDelCalEntryClick();
    void BtnPrintCalGridClick();

    TCalendarEditForm& EditForm() { return *editForm_; }

Q_SIGNALS:
    // The calendar has been shown anew (after a switch or a change of its tasks): the main
    // menu's count of due tasks follows.
    void calendarShown();

public:

    // The page contract: the tank's calendar (loaded by the switch) shown, or nothing.
    void tankShown(int TI) override;
    void clear() override;
    // The rows' texts ("done", "open", "All n days") in the language now applied.
    void retranslate() override;

private:
    void build(QWidget* page);
    void join();
    // The grid filled from the calendar in memory, one row per task.
    void fillGrid();
    // The calendar written, read back and shown (after every change); showLast as DisplayCal's.
    void saveLoadAndShow(int showLast);
    // The folder of the tank whose calendar is in memory; empty when none.
    QString calendarFolder() const;
    int currentRow() const;
    // A task row that the display filter shows.
    bool isShownTaskRow(int r) const;
    QDate today() const;
    TPageContext& ctx_;
    TCalGridModel* model_;
    std::unique_ptr<TCalendarEditForm> editForm_;
};
