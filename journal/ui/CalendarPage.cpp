/*
 * Shows the task list held in the application state as a grid and turns clicks into changes of
 * that list. Grid row r stands for task r, with row 0 kept for the header, so row numbers pass
 * between view and list unconverted. A change ends in saveLoadAndShow, which writes the tank's
 * file, reads it back, refills the model and applies the filter through DisplayCal. The filter
 * works by hiding rows, so marking and deleting first check that a row is shown. One editor form
 * serves adding and editing and reports back through its Saved callback.
 */
#include "journal/ui/CalendarPage.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <vector>

#include "core/AppState.h"
#include "core/Numbers.h"
#include "core/ui/Artwork.h"
#include "core/ui/Dialogs.h"
#include "core/ui/LazyPicture.h"
#include "core/ui/PageKit.h"
#include "core/ui/widgets/Controls.h"
#include "core/ui/widgets/TextStyle.h"
#include "i18n/TextTable.h"
#include "journal/Calendar.h"
#include "journal/ui/PrintStringGrid.h"
#include "journal/ui/TCalendarEditForm.h"
#include "storage/CalendarFile.h"
#include "storage/SettingsLoader.h"
#include "storage/SettingsModel.h"
#include "storage/TankFolder.h"
#include "core/ui/PageRegistry.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/widgets/DateField.h"

namespace {
constexpr int kStepSettings = 705;
// Rows of the text table.
constexpr int kRowEditEntry = 270, kRowSeriesAsk = 327, kRowSeriesAskDays = 328, kRowSavedInLog = 1172,
              kRowLogFull = 768, kRowPastLastDate = 4114;
constexpr int kMaxRescheduleDays = 50000, kStartRescheduleDays = 50;
// The print's scale.
constexpr double kPrintScale = 0.65;
constexpr int kCellFontSize = 11;
} // namespace

// The grid's cells: row 0 the header (the view shows it as its header and hides the row; the
// print draws it as the fixed row), row r task r.
class TCalGridModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // The count includes the header, so three tasks give 4. It is never below 1, because rows_
    // starts with a header and setRows puts it back.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : static_cast<int>(rows_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || role != Qt::DisplayRole) return {};
        return rows_[static_cast<size_t>(index.row())].value(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return rows_.front().value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // Both signals are sent because the same text is served twice: as the view's header and as a
    // cell of row 0.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override {
        if (orientation != Qt::Horizontal || section < 0 || section >= 4 || role != Qt::EditRole) return false;
        rows_.front()[section] = value.toString();
        Q_EMIT headerDataChanged(orientation, section, section);
        Q_EMIT dataChanged(index(0, section), index(0, section));
        return true;
    }
    // Every row below the header emptied away.
    void setRows(std::vector<QStringList> rows) {
        beginResetModel();
        // Copied before the assignment below replaces rows_, then put back in front. Two task rows
        // passed in thus end up as rows 1 and 2, which keeps row r equal to task r.
        const QStringList header = rows_.front();
        rows_ = std::move(rows);
        rows_.insert(rows_.begin(), header);
        endResetModel();
    }
    void setHeader(const QStringList& header) {
        rows_.front() = header;
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, 3);
        Q_EMIT dataChanged(index(0, 0), index(0, 3));
    }

private:
    std::vector<QStringList> rows_{QStringList{QString(), QString(), QString(), QString()}};
};

// The order counts: the form must exist before join sets its Saved callback, and the widgets
// before join connects them. Start values are set in build, ahead of the connections, so they run
// no handler of the page.
CalendarPage::CalendarPage(TPageContext& ctx, QWidget* page) : QObject(page), ctx_(ctx) {
    setObjectName(QStringLiteral("CalendarPage"));
    editForm_ = std::make_unique<TCalendarEditForm>(ctx.State.LocalCalendar);
    build(page);
    join();
    PaintCalButtons(false);
    ClearCalGrid();
    ColumnDisplaySGridCalGrid();
    DisplayCal(0, 0);
}

CalendarPage::~CalendarPage() = default;

void CalendarPage::build(QWidget* page) {
    const int W = Artwork::kBackgroundWidth, H = Artwork::kBackgroundHeight;
    LMyCalendar = PageHeader(page, "LMyCalendar", 80, 420);
    SECalendar = named(new TBadge(page), "SECalendar");
    SECalendar->move(510, 8);

    CBoxCalDisplay = named(new TComboBox(page), "CBoxCalDisplay");
    CBoxCalDisplay->setGeometry(8, 42, 210, 26);
    for (int row : {271, 272, 273, 492}) CBoxCalDisplay->addItem(UiText(row));
    CBoxCalDisplay->setItemIndex(0);
    BtnSaveCalender = named(new QPushButton(page), "BtnSaveCalender");
    BtnSaveCalender->setGeometry(226, 40, 190, 30);
    BtnSaveCalender->setIcon(TLazyPicture([] { return Artwork::Tool(Artwork::ToolIcon::Add, 20); }, QSize(20, 20)).icon());
    LCalendarSyncHint = named(new QLabel(page), "LCalendarSyncHint");
    LCalendarSyncHint->setGeometry(424, 33, W - 424 - 52, 46);
    LCalendarSyncHint->setWordWrap(true);
    SetTextStyle(LCalendarSyncHint, u"color: #8a5a00; font-size: 11px;");
    BtnPrintCalGrid = named(new QPushButton(page), "BtnPrintCalGrid");
    BtnPrintCalGrid->setIcon(TLazyPicture([] { return Artwork::Tool(Artwork::ToolIcon::Print, 22); }, QSize(22, 22)).icon());
    BtnPrintCalGrid->setIconSize(QSize(22, 22));
    BtnPrintCalGrid->setGeometry(W - 44, 40, 36, 30);
    BtnPrintCalGrid->setCursor(Qt::PointingHandCursor);

    model_ = new TCalGridModel(this);
    CalSGrid = named(new QTableView(page), "CalSGrid");
    CalSGrid->setModel(model_);
    CalSGrid->setGeometry(4, 80, W - 8, H - 80 - 112);
    CalSGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    CalSGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    CalSGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CalSGrid->verticalHeader()->hide();
    CalSGrid->verticalHeader()->setMinimumSectionSize(0);
    CalSGrid->horizontalHeader()->setHighlightSections(false);
    CalSGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    CalSGrid->setWordWrap(false);

    PanCalControl = named(new QFrame(page), "PanCalControl");
    PanCalControl->setGeometry(4, H - 108, W - 8, 104);
    CBoxDoneDate = named(new TComboBox(PanCalControl), "CBoxDoneDate");
    CBoxDoneDate->setGeometry(4, 6, 180, 26);
    for (int row : {334, 335, 336}) CBoxDoneDate->addItem(UiText(row));
    CBoxDoneDate->setItemIndex(0);
    taskDoneCal = named(new TDateField(TDateField::Shows::Date, PanCalControl), "taskDoneCal");
    taskDoneCal->setGeometry(192, 6, 130, 26);
    taskDoneCal->hide();
    const auto button = [this](const char* name, int x, int width) {
        auto* b = named(new QPushButton(PanCalControl), name);
        b->setGeometry(x, 38, width, 30);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    BtnMarkAsDone = button("BtnMarkAsDone", 4, 220);
    BtnMarkAsOpen = button("BtnMarkAsOpen", 232, 220);
    BtnDelCalEntry = button("BtnDelCalEntry", PanCalControl->width() - 4 - 160, 160);
    CbSaveSerialCalEntry = named(new QCheckBox(PanCalControl), "CbSaveSerialCalEntry");
    CbSaveSerialCalEntry->setGeometry(4, 74, 220, 26);
    SESaveNextDate = named(new TFloatSpinEdit(PanCalControl, 0, 1), "SESaveNextDate");
    SESaveNextDate->setRoundsToWhole(true);
    SESaveNextDate->setDesignRange(1, kMaxRescheduleDays);
    SESaveNextDate->setValue(kStartRescheduleDays);
    SESaveNextDate->setGeometry(232, 74, 90, 26);
    LMarkdoneDays = named(new QLabel(PanCalControl), "LMarkdoneDays");
    LMarkdoneDays->setGeometry(328, 74, 120, 26);
    BtnSaveCalender->setCursor(Qt::PointingHandCursor);
    // The box's toggled signal is not connected yet, so the handler is called directly to bring
    // the day field and its label into line with the unchecked box.
    CbSaveSerialCalEntryClick();
}

void CalendarPage::join() {
    connect(CBoxCalDisplay, &TComboBox::Change, this, &CalendarPage::CBoxCalDisplayChange);
    connect(CBoxDoneDate, &TComboBox::Change, this, &CalendarPage::CBoxDoneDateChange);
    connect(CbSaveSerialCalEntry, &QCheckBox::toggled, this, &CalendarPage::CbSaveSerialCalEntryClick);
    connect(BtnSaveCalender, &QPushButton::clicked, this, &CalendarPage::BtnSaveCalenderClick);
    connect(BtnMarkAsDone, &QPushButton::clicked, this, &CalendarPage::BtnMarkAsDoneClick);
    connect(BtnMarkAsOpen, &QPushButton::clicked, this, &CalendarPage::BtnMarkAsOpenClick);
    connect(BtnDelCalEntry, &QPushButton::clicked, this, &CalendarPage::BtnDelCalEntryClick);
    connect(BtnPrintCalGrid, &QPushButton::clicked, this, &CalendarPage::BtnPrintCalGridClick);
    connect(CalSGrid, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { CalSGridDblClickCell(i.row()); });
    // SortCal may move tasks to other rows, so no row number from before the edit is kept; -1
    // selects the last shown row instead.
    editForm_->Saved = [this] {
        SortCal(ctx_.State);
        saveLoadAndShow(-1);
    };
    // The language application reruns the done-date list's handler after its items.
    ctx_.Handlers.setHandler(QStringLiteral("CBoxDoneDateChange"), [this] { CBoxDoneDateChange(); });

    // The settings file keeps the filter, the done-date choice and the editor's last interval
    // and repeat box.
    ctx_.Loader.CollectSettings.add(kStepSettings, [this](TSettingsModel& m) {
        m.CBoxCalDisplay = CBoxCalDisplay->ItemIndex();
        m.CBoxDoneDate = CBoxDoneDate->ItemIndex();
        m.CalRepeatDays = editForm_->RememberedDays;
        m.CalSaveRepeating = editForm_->RememberedRepeat;
    });
    // An index outside a list's range leaves the present choice alone: with four filters, 0 to 3
    // are taken, -1 and 4 are not.
    ctx_.Loader.ApplySettings.add(kStepSettings, [this](const TSettingsModel& m) {
        if (m.CBoxCalDisplay >= 0 && m.CBoxCalDisplay < CBoxCalDisplay->count()) CBoxCalDisplay->setItemIndex(m.CBoxCalDisplay);
        if (m.CBoxDoneDate >= 0 && m.CBoxDoneDate < CBoxDoneDate->count()) CBoxDoneDate->setItemIndex(m.CBoxDoneDate);
        editForm_->TakeRemembered(m.CalRepeatDays, m.CalSaveRepeating);
    });
    ctx_.Host.addPage(*this, *this);
}

QDate CalendarPage::today() const { return CalDay(Now()); }

// Built from ListsTankID, not from the selected index, so that a calendar goes back to the folder
// of the tank it was loaded for. On the empty result saveLoadAndShow and the add button do
// nothing.
QString CalendarPage::calendarFolder() const {
    const AppState& s = ctx_.State;
    return s.ListsTankID.isEmpty() ? QString() : TankFolderPath(s.DataFolder, s.ListsTankID);
}

// The bounds come first: row 0 is the header, and a row beyond the list's count has no task even
// if the grid still has it.
bool CalendarPage::isShownTaskRow(int r) const {
    return r >= 1 && r <= ctx_.State.LocalCalendar.count() && !CalSGrid->isRowHidden(r);
}

int CalendarPage::currentRow() const {
    // A row the display filter hides is not there for the user: nothing acts on it.
    const int r = CalSGrid->currentIndex().isValid() ? CalSGrid->currentIndex().row() : -1;
    return isShownTaskRow(r) ? r : -1;
}

void CalendarPage::ClearCalGrid() {
    model_->setRows({});
    model_->setHeader(CalGridHeader());
}

namespace {
// Columns 0 to 2 of 70, 70 and 100 pixels, the text column the rest of the width.
void setColumnWidths(QTableView* grid) {
    grid->setColumnWidth(0, 70);
    grid->setColumnWidth(1, 70);
    // The kind of entry: at least as wide as its header needs in the language shown.
    grid->setColumnWidth(2, std::max(100, grid->horizontalHeader()->sectionSizeHint(2)));
    grid->horizontalHeader()->setStretchLastSection(true);
}
} // namespace

// The point size follows the screen: 96 dots per inch or less give 10, up to 120 give 12, more
// give 14, and a missing screen counts as 96.
void CalendarPage::ColumnDisplaySGridCalGrid() {
    setColumnWidths(CalSGrid);
    const QScreen* screen = CalSGrid->screen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96;
    QFont f = CalSGrid->font();
    f.setPointSize(dpi <= 96 ? 10 : dpi <= 120 ? 12 : 14);
    CalSGrid->setFont(f);
}

// Rebuilds the model from the list in memory. The model reset drops the current row, so a caller
// that wants to keep it must read it first and hand it to DisplayCal, which also applies the
// filter again.
void CalendarPage::fillGrid() {
    std::vector<QStringList> rows;
    const TCalendar& tasks = ctx_.State.LocalCalendar;
    rows.reserve(static_cast<size_t>(tasks.count()));
    for (const TCalRec& t : tasks) rows.push_back(CalGridRow(t));
    model_->setRows(std::move(rows));
    CalSGrid->setRowHidden(0, true);
    setColumnWidths(CalSGrid);
}

void CalendarPage::DisplayCal(int MyMode, int ShowLast) {
    const TCalendar& tasks = ctx_.State.LocalCalendar;
    // List and grid can differ in length, as after ClearCalGrid, so the loop stops at the shorter
    // one: 5 tasks against 3 task rows give 3.
    const int n = std::min(tasks.count(), model_->rowCount() - 1);
    const QDate day = today();
    CalSGrid->setRowHidden(0, true);
    int lastShown = 0;
    for (int r = 1; r <= n; ++r) {
        const bool shown = CalTaskShown(tasks[r], MyMode, day);
        CalSGrid->setRowHidden(r, !shown);
        if (shown) lastShown = r;
    }
    // With -1 and no shown row nothing is selected. A row number may point at a row the loop has
    // just hidden; the check further down then drops it.
    if (ShowLast == -1 && lastShown > 0) CalSGrid->selectRow(lastShown);
    else if (ShowLast >= 1 && ShowLast <= n) CalSGrid->selectRow(ShowLast);
    // A selection the filter hid goes with it.
    const QModelIndex current = CalSGrid->currentIndex();
    if (current.isValid() && CalSGrid->isRowHidden(current.row())) {
        // clearSelection leaves the current index in place, and currentRow reads that index, so it
        // is reset as well.
        CalSGrid->selectionModel()->clearSelection();
        CalSGrid->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    const bool any = tasks.count() > 0;
    BtnDelCalEntry->setVisible(any);
    BtnPrintCalGrid->setVisible(any);
    PanCalControl->setVisible(any);
    // The badge counts the whole list, not the rows the filter lets through.
    SECalendar->setValue(tasks.count());
    SECalendar->setVisible(any);
    QFont f = CalSGrid->font();
    f.setPointSize(kCellFontSize);
    CalSGrid->setFont(f);
    Q_EMIT calendarShown();
}

void CalendarPage::CBoxCalDisplayChange() { DisplayCal(CBoxCalDisplay->ItemIndex(), 0); }

// Puts the date back to today on each run with the picked-date choice, so the rerun after a
// language change also drops a date picked before.
void CalendarPage::CBoxDoneDateChange() {
    const bool picked = CBoxDoneDate->ItemIndex() == CalDoneOnPicked;
    if (picked) taskDoneCal->setDate(today());
    taskDoneCal->setVisible(picked);
}

void CalendarPage::CbSaveSerialCalEntryClick() {
    const bool on = CbSaveSerialCalEntry->isChecked();
    SESaveNextDate->setEnabled(on);
    LMarkdoneDays->setEnabled(on);
}

void CalendarPage::PaintCalButtons(bool MyBool) {
    for (QPushButton* b : {BtnMarkAsDone, BtnMarkAsOpen, BtnDelCalEntry}) b->setEnabled(MyBool);
}

// A failed save is reported and does not stop the rest. LoadCal reads the list anew, so a
// reference to a task taken before this call must not be used after it. Its result switches the
// task buttons. The tank goes in counted from 1: index 0 becomes 1.
void CalendarPage::saveLoadAndShow(int showLast) {
    AppState& s = ctx_.State;
    const QString folder = calendarFolder();
    if (folder.isEmpty()) return;
    TNotices::Event saving(ctx_.Notices);
    QString error;
    if (!SaveCal(s, folder, &error)) ctx_.Notices.Notify(error, mtError);
    QStringList notices;
    PaintCalButtons(LoadCal(s, folder, s.CurrentTankIndex + 1, &notices));
    for (const QString& n : notices) ctx_.Notices.Notify(n);
    fillGrid();
    DisplayCal(CBoxCalDisplay->ItemIndex(), showLast);
}

void CalendarPage::tankShown(int) {
    // The switch has loaded the tank's calendar last; the task buttons follow its file.
    const QString folder = calendarFolder();
    PaintCalButtons(!folder.isEmpty() && QFileInfo::exists(QDir(folder).filePath(CalendarFileName)));
    ClearCalGrid();
    fillGrid();
    DisplayCal(CBoxCalDisplay->ItemIndex(), -1);
}

// Hides by hand what DisplayCal would hide for an empty list, because the list in memory is not
// consulted here; calendarShown is not sent.
void CalendarPage::clear() {
    // No tank: nothing of the last one stays on show.
    PaintCalButtons(false);
    ClearCalGrid();
    for (QWidget* w : std::initializer_list<QWidget*>{BtnDelCalEntry, BtnPrintCalGrid, PanCalControl, SECalendar}) w->hide();
}

void CalendarPage::retranslate() {
    // Read before fillGrid, whose model reset forgets the current row. The tasks keep their order,
    // so the number still fits afterwards; -1 becomes 0, which selects nothing new.
    const int r = currentRow();
    fillGrid();
    DisplayCal(CBoxCalDisplay->ItemIndex(), r > 0 ? r : 0);
}

// The date, the text and both boxes are reset because the edit path may have filled them. Tag 0
// stands for a new task, where CalSGridDblClickCell stores the row. A full list is refused before
// the form opens.
void CalendarPage::BtnSaveCalenderClick() {
    const AppState& s = ctx_.State;
    if (s.SelectedTankIndex < 0 || calendarFolder().isEmpty()) return;
    if (s.LocalCalendar.full()) {
        MessageDlg(CalendarFullMessage(), mtWarning, mbOK);
        return;
    }
    TCalendarEditForm& f = *editForm_;
    f.Tag = 0;
    f.setWindowTitle(BtnSaveCalender->text());
    f.CalCalPanel->setDate(today());
    f.ECalComment->clear();
    f.CbSaveSerialCalEntry->setChecked(false);
    f.CBSaveAsCommentIfDone->setChecked(false);
    f.FormShow();
    PlaceOverWindow(f, *ctx_.Host.window());
    ShowModal(f);
}

void CalendarPage::CalSGridDblClickCell(int row) {
    const TCalendar& tasks = ctx_.State.LocalCalendar;
    if (row < 1 || row > tasks.count()) return;
    const TCalRec& t = tasks[row];
    TCalendarEditForm& f = *editForm_;
    f.Tag = row;
    f.setWindowTitle(UiText(kRowEditEntry));
    const QDate day = CalDay(t.date);
    f.CalCalPanel->setDate(day.isValid() ? day : today());
    f.ECalComment->setText(t.Comment);
    f.CbSaveSerialCalEntry->setChecked(t.NextDateInXDays > 0);
    if (t.NextDateInXDays > 0) f.SECalSerEnt->setValue(t.NextDateInXDays);
    f.CBSaveAsCommentIfDone->setChecked(t.SaveAsComment);
    f.FormShow();
    PlaceOverWindow(f, *ctx_.Host.window());
    // t refers into the list that Saved sorts and loads again, so its values are copied to the
    // form before this call and t is not read after it.
    ShowModal(f);
}

// Asks first, then changes the task, writes its note and saves last. A refusal by DatesTaken ends
// it before the task is touched. A series and a one-off task share one MarkCalTaskDone call; goOn
// stays false for the one-off task, which gets no question.
void CalendarPage::BtnMarkAsDoneClick() {
    AppState& s = ctx_.State;
    const int r = currentRow();
    if (r < 1) return;
    if (!DatesTaken({taskDoneCal})) return;
    TCalRec& t = s.LocalCalendar[r];
    const QDate picked = taskDoneCal->date();
    const TDateTime doneDate =
        CalDoneDate(t, CBoxDoneDate->ItemIndex(), Now(), EncodeDateTime(picked.year(), picked.month(), picked.day()));
    bool goOn = false;
    if (IsRepeatingTask(t))
        goOn = MessageDlg(UiText(kRowSeriesAsk) + QString::number(t.NextDateInXDays) + UiText(kRowSeriesAskDays), mtConfirmation,
                          mbYes | mbNo) == mrYes;
    SESaveNextDate->commitEdit();
    // A false result brings a warning but does not end the method: the note and the save still
    // follow.
    if (!MarkCalTaskDone(t, doneDate, CbSaveSerialCalEntry->isChecked(), ClampedInt(SESaveNextDate->Value()), goOn))
        MessageDlg(UiText(kRowPastLastDate), mtWarning, mbOK);
    if (t.SaveAsComment) {
        const QString text = t.Comment;
        // The journal appends the note, saves and uploads the log and repaints its views; a note
        // that could not be kept is not reported as saved, and a full log says that it is full.
        if (s.LocalMeasurements.full())
            MessageDlg(UiText(kRowLogFull), mtWarning, mbOK);
        else if (ctx_.Services.AppendCommentMeasurement && ctx_.Services.AppendCommentMeasurement(text, true))
            MessageDlg(UiText(kRowSavedInLog), mtInformation, mbOK);
    }
    saveLoadAndShow(-1);
}

// Row r is passed on so that the reopened task stays selected; if the filter no longer shows it,
// DisplayCal drops the selection.
void CalendarPage::BtnMarkAsOpenClick() {
    const int r = currentRow();
    if (r < 1 || !MarkCalTaskOpen(ctx_.State.LocalCalendar, r)) return;
    saveLoadAndShow(r);
}

void CalendarPage::BtnDelCalEntryClick() {
    TCalendar& tasks = ctx_.State.LocalCalendar;
    if (tasks.count() == 0) return;
    // Starts at -1 and takes the lowest selected row that is a shown task, so a selection the
    // filter hides deletes nothing.
    int r = -1;
    const QModelIndexList selected = CalSGrid->selectionModel()->selectedRows();
    for (const QModelIndex& i : selected)
        if (isShownTaskRow(i.row()) && (r < 0 || i.row() < r)) r = i.row();
    if (r < 1 || !DeleteCalTask(tasks, r)) return;
    // The count is already one lower. Of 5 tasks, deleting row 2 selects row 2 again, now the task
    // that moved up; deleting row 5 leaves 4, so row 4 is selected; deleting the sole task gives
    // 0, which selects nothing.
    saveLoadAndShow(r <= tasks.count() ? r : r - 1);
}

void CalendarPage::BtnPrintCalGridClick() {
    // Row 0 is hidden in the view and has no height there, so the print is given the header's
    // height for it.
    const int headerHeight = CalSGrid->horizontalHeader()->height();
    const TPrintableGrid grid = PrintableGridOf(*CalSGrid, 1, [headerHeight](int) { return headerHeight; });
    PrintStringGrid(CalSGrid->window(), grid, 0, 0, true, kPrintScale, -1, -1, -1, -1);
}

// Page 2, the task calendar.
template <>
void PageEntry<CalendarPage>(TPageMaking& m) {
    m.Pages.add<CalendarPage>({.pages = {Page::MyTasks}},
                              m.madeLate<CalendarPage>([&m] { return new CalendarPage(m.Ctx, m.Ctx.Host.page(Page::MyTasks)); }),
                              [&m](CalendarPage& page) {
                                  m.finishPages({Page::MyTasks});
                                  // The constructor fills no rows, so a tank that is already on
                                  // show when the page is made must be shown here; a negative
                                  // number means there is none.
                                  if (m.tankOnShow() >= 0) page.tankShown(m.tankOnShow());
                              });
}
