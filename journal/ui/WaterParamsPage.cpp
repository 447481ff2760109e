/*
 * Runs the page of the measurement log: it builds the widgets, answers their events and hooks its
 * repaints into the unit, language, settings and tank steps. A change usually takes three steps in
 * this order: PaintWPChart refills the grid model from the program's state, ColFilterWPChart sets
 * widths, fonts, filter and selection on it, and PaintDocuGUI shows either the grid or the
 * invitation to enter a first measurement. A right click stores the selected range in Remembered,
 * and the menu's delete, copy and edit work from that. The function at the end makes the page late
 * and fills the Inputs callbacks that painting calls.
 */
#include "journal/ui/WaterParamsPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>

#include "core/AppState.h"
#include "core/Files.h"
#include "core/ui/Artwork.h"
#include "core/ui/Dialogs.h"
#include "core/ui/ImageLists.h"
#include "core/ui/PageKit.h"
#include "core/ui/UiHelpers.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "journal/Measurements.h"
#include "journal/WPClipboard.h"
#include "journal/WPExport.h"
#include "journal/ui/TFormFSWPChart.h"
#include "journal/ui/TWPGraphicForm.h"
#include "journal/ui/WPGridView.h"
#include "storage/MeasurementFile.h"
#include "storage/SettingsModel.h"
#include "core/ui/widgets/TextStyle.h"
#include "core/ui/PageRegistry.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/TanksModel.h"
#include "core/TargetValues.h"
#include "core/WaterValues.h"
#include "journal/ui/DocuPicsPane.h"
#include "journal/ui/IcpJournal.h"
#include "storage/SettingsLoader.h"
#include "core/ui/UnitSettingsCalls.h"
#include "salt/ui/SaltingModel.h"

namespace {
// These are row numbers of the text table, which UiText turns into the messages, titles and
// labels.
constexpr int kRowNoMeasurements = 150;
constexpr int kRowSaveAsExcel = 128;
constexpr int kRowFileInUse = 838;
constexpr int kRowWaterParameters = 91;
constexpr int kRowDate = 62;
constexpr int kRowTankName = 78;
constexpr int kRowOneLineOnly = 1416;
constexpr int kRowSelectALine = 1417;
constexpr int kRowDeleteOne = 1418;
constexpr int kRowDeleteSeveral = 1419;
constexpr int kRowFilteredDelete = 1924;
constexpr int kRowWorkbookNotWritten = 2200;
// The journal's place among the pages' settings steps.
constexpr int kStepJournal = 700;
// The documentation pictures' pane at the right, beside the grid.
constexpr int kDocuPicsWidth = Artwork::kBackgroundWidth * 30 / 100;
} // namespace

WaterParamsPage::WaterParamsPage(TPageContext& ctx, const TSaltingModel& salting, QWidget* page, const TImageLists& images)
    : QObject(page), ctx_(ctx), page_(page) {
    setObjectName(QStringLiteral("WaterParamsPageObject"));
    // build creates the widgets and menu actions that the connections below use as senders, so it
    // has to come first.
    build(page, images);

    connect(BtnAddNewWP, &QPushButton::clicked, this, &WaterParamsPage::AddNewWPRequested);
    connect(CBoxDocuGridDisplay, &TComboBox::Change, this, &WaterParamsPage::CBoxDocuGridDisplayChange);
    connect(CBHideEmptyWPs, &QCheckBox::toggled, this, &WaterParamsPage::CBHideEmptyWPsClick);
    connect(EWPGridFilter, &QLineEdit::textChanged, this, &WaterParamsPage::EWPGridFilterChange);
    connect(ImgWPGridDelFilter, &TImage::clicked, this, &WaterParamsPage::ImgWPGridDelFilterClick);
    connect(BtnWPShowDiagramm, &QPushButton::clicked, this, &WaterParamsPage::BtnWPShowDiagrammClick);
    connect(BtnFullScreen, &QPushButton::clicked, this, &WaterParamsPage::BtnFullScreenClick);
    connect(SGridWP, &TWPGridView::headerCellClicked, this, &WaterParamsPage::SGridWPClickCell);
    connect(SGridWP, &TWPGridView::selectionRangeChanged, this, &WaterParamsPage::SGridChangeSelection);
    connect(SGridWP, &TWPGridView::rightClicked, this, &WaterParamsPage::SGridWPRightClickCell);
    connect(SGridWP, &TWPGridView::doubleClickedRow, this, [this](int row) {
        // A record index below 1 means that no record belongs to the row, and nothing is opened.
        const int rec = Grid.recordIndexOfRow(row);
        if (rec >= 1) Q_EMIT EditRecordRequested(rec);
    });
    connect(AddWP, &QAction::triggered, this, &WaterParamsPage::AddNewWPRequested);
    connect(EditWP, &QAction::triggered, this, &WaterParamsPage::EditWPRequested);
    connect(DeleteWP, &QAction::triggered, this, &WaterParamsPage::DeleteWPClick);
    connect(CopyClp, &QAction::triggered, this, &WaterParamsPage::CopyClpClick);
    connect(CopyClpValues, &QAction::triggered, this, &WaterParamsPage::CopyClpValuesClick);
    connect(SaveAsExcel, &QAction::triggered, this, &WaterParamsPage::SaveAsExcelClick);

    // Showing another salinity format changes the header's texts alone; choosing one lays the
    // columns out again, since the format is an input of the column widths.
    connect(&salting, &TSaltingModel::salinityFormatShown, this, &WaterParamsPage::PaintWPGridHeader);
    connect(&salting, &TSaltingModel::salinityFormatChosen, this, &WaterParamsPage::CBoxDocuGridDisplayChange);

    // What the language bindings run by name.
    THandlerRegistry& h = ctx_.Handlers;
    h.setHandler(QStringLiteral("PaintWPGridHeader"), [this] { PaintWPGridHeader(); });
    h.setHandler(QStringLiteral("CBoxDocuGridDisplayChange"), [this] { CBoxDocuGridDisplayChange(); });
    // What the unit settings and the settings loader rerun. Only a first start hides the chart
    // button this way, when there is no measurement yet; a journal made later hides it then.
    IUnitSettings& units = ctx_.Host.call<IUnitSettings>();
    TStepList<>& alkalinityUnit = units.steps(TUnitRun::AlkalinityUnit);
    // This unit run refills the grid and lays it out with the last row in sight selected, while
    // the pass below rewrites just the units.
    alkalinityUnit.add(UnitSteps::AlkalinityUnit::Chart, [this] { PaintWPChart(); });
    alkalinityUnit.add(UnitSteps::AlkalinityUnit::ChartFilter, [this] { ColFilterWPChart(-1, {}); });
    alkalinityUnit.add(UnitSteps::AlkalinityUnit::Documentation, [this] { PaintDocuGUI(); });
    units.steps(TUnitRun::Pass).add(UnitSteps::Pass::GridUnits, [this] { UpdateWPGridUnits(); });
    ctx_.Loader.AfterReading.add(ReadSteps::GridDisplay, [this] { CBoxDocuGridDisplayChange(); });
    connect(&ctx_.Loader, &TSettingsLoader::firstStartButtonsHidden, this, [this] { PaintWPButtons(false); });

    // The journal repaints after every tank switch; other pages append their notes through here.
    TStartupServices& services = ctx_.Services;
    // The painter set before is copied into the lambda and runs first, so the hooks form a chain
    // instead of replacing each other; an empty one is skipped. The lambda keeps a plain pointer
    // to this page, which therefore has to exist whenever the services call it.
    services.PaintJournalPages = [this, before = services.PaintJournalPages] {
        if (before) before();
        PaintWPChart();
        ColFilterWPChart(-1, {});
        PaintDocuGUI();
    };
    services.AppendCommentMeasurement = [this](const QString& text, bool correct) { return AppendCommentMeasurement(text, correct); };

    // The settings file keeps the grid's view, its order, the hide-empty box and the chart
    // window's view.
    ctx_.Loader.CollectSettings.add(kStepJournal, [this](TSettingsModel& m) {
        // These values go out as they stand now. The ApplySettings step below is the counterpart,
        // so a value added here needs its line there too.
        m.CBoxDocuGridDisplay = CBoxDocuGridDisplay->ItemIndex();
        m.WPGridNewestFirst = Grid.newestFirst();
        m.CBHideEmptyWPs = CBHideEmptyWPs->isChecked();
        const TWPChartWindowSettings& c = ChartSettings;
        m.RGGraphDisplay = c.RGGraphDisplay;
        m.RGGraphYAxis = c.RGGraphYAxis;
        m.CBOptValues = c.CBOptValues ? 1 : 0;
        m.ChartLeft = c.left;
        m.ChartTop = c.top;
        m.ChartWidth = c.width;
        m.ChartHeight = c.height;
        m.ChartMaximised = c.maximised;
    });
    ctx_.Loader.ApplySettings.add(kStepJournal, [this](const TSettingsModel& m) {
        // The number comes from the settings file and may not fit the list: with the four entries
        // 0 to 3, a stored 4 or -1 becomes 0.
        const int view = m.CBoxDocuGridDisplay >= 0 && m.CBoxDocuGridDisplay < CBoxDocuGridDisplay->count() ? m.CBoxDocuGridDisplay : 0;
        CBoxDocuGridDisplay->setItemIndex(view);
        // The order has no setter used here. It travels in the inputs of Grid.PaintWPChart, and
        // Grid hands it back through inputs() at later paintings.
        TWPGridInputs in = gridInputs();
        in.NewestFirst = m.WPGridNewestFirst;
        Grid.PaintWPChart(ctx_.State, in);
        // Without the blocker, setChecked would emit toggled and run ColFilterWPChart in the
        // middle of applying the settings. It blocks the box until the end of this step.
        const QSignalBlocker quiet(CBHideEmptyWPs);
        CBHideEmptyWPs->setChecked(m.CBHideEmptyWPs);
        TWPChartWindowSettings& c = ChartSettings;
        // The chart's display choice allows 0 to 3 and its y axis 0 to 2; other stored numbers
        // fall back to 0.
        c.RGGraphDisplay = m.RGGraphDisplay >= 0 && m.RGGraphDisplay <= 3 ? m.RGGraphDisplay : 0;
        c.RGGraphYAxis = m.RGGraphYAxis >= 0 && m.RGGraphYAxis <= 2 ? m.RGGraphYAxis : 0;
        c.CBOptValues = m.CBOptValues != 0;
        c.left = m.ChartLeft;
        c.top = m.ChartTop;
        c.width = m.ChartWidth;
        c.height = m.ChartHeight;
        c.maximised = m.ChartMaximised;
    });
    // The page starts in the right state, grid or invitation, without waiting for a first
    // painting. This call needs none of the Inputs callbacks, which are set after the constructor.
    PaintDocuGUI();
}

// Defined here because the chart and full-screen windows are complete types in this place, as
// destroying them through their smart pointers requires.
WaterParamsPage::~WaterParamsPage() = default;

// Positions are fixed pixels on a page of the background's size. The grid and the filter panel
// both leave kDocuPicsWidth and a gap of 6 free at the right for the pictures' pane.
void WaterParamsPage::build(QWidget* page, const TImageLists& images) {
    LWPandDocu = PageHeader(page, "LWPandDocu");
    const int W = Artwork::kBackgroundWidth;
    ImgNimboIconDocu = named(new TImage(page), "ImgNimboIconDocu");
    ImgNimboIconDocu->setPicture([] { return Artwork::StatusPicture(Artwork::Status::NimboOnline, 28); }, QSize(28, 28));
    ImgNimboIconDocu->setGeometry(W - 110, 4, 28, 28);
    ImgNimboIconDocu->hide();

    const auto toolButton = [page](const char* name, Artwork::ToolIcon icon, int x, int y) {
        auto* b = named(new QPushButton(page), name);
        b->setIcon(TLazyPicture([icon] { return Artwork::Tool(icon, 22); }, QSize(22, 22)).icon());
        b->setIconSize(QSize(22, 22));
        b->setGeometry(x, y, 36, 30);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    BtnAddNewWP = toolButton("BtnAddNewWP", Artwork::ToolIcon::Add, 8, 40);
    CBoxDocuGridDisplay = named(new TComboBox(page), "CBoxDocuGridDisplay");
    CBoxDocuGridDisplay->setGeometry(52, 42, 280, 26);
    // The position of an entry is the view number that ColFilterWPChart hands to the layout, so
    // the order of these four texts matters.
    for (int row = 684; row <= 687; ++row) CBoxDocuGridDisplay->addItem(UiText(row));
    CBoxDocuGridDisplay->setItemIndex(0);
    CBHideEmptyWPs = named(new QCheckBox(page), "CBHideEmptyWPs");
    CBHideEmptyWPs->setGeometry(344, 42, 250, 26);
    BtnWPShowDiagramm = toolButton("BtnWPShowDiagramm", Artwork::ToolIcon::Chart, W - 84, 40);
    BtnFullScreen = toolButton("BtnFullScreen", Artwork::ToolIcon::FullScreen, W - 44, 40);

    PanWPGridFilter = named(new QFrame(page), "PanWPGridFilter");
    PanWPGridFilter->setGeometry(8, 76, W - 16 - kDocuPicsWidth - 6, 28);
    ImgWPGridFilter = named(new TImage(PanWPGridFilter), "ImgWPGridFilter");
    ImgWPGridFilter->setPicture([] { return Artwork::Tool(Artwork::ToolIcon::Filter, 20); }, QSize(20, 20));
    ImgWPGridFilter->setGeometry(0, 4, 20, 20);
    EWPGridFilter = named(new QLineEdit(PanWPGridFilter), "EWPGridFilter");
    EWPGridFilter->setGeometry(26, 1, 260, 26);
    ImgWPGridDelFilter = named(new TImage(PanWPGridFilter), "ImgWPGridDelFilter");
    ImgWPGridDelFilter->setPicture([] { return Artwork::Tool(Artwork::ToolIcon::ClearFilter, 18); }, QSize(18, 18));
    ImgWPGridDelFilter->setGeometry(292, 5, 18, 18);
    ImgWPGridDelFilter->setCursor(Qt::PointingHandCursor);
    ImgWPGridDelFilter->hide();
    LWBGridFilterIsActive = named(new QLabel(PanWPGridFilter), "LWBGridFilterIsActive");
    LWBGridFilterIsActive->setGeometry(320, 1, 240, 26);
    SetTextStyle(LWBGridFilterIsActive, u"color: rgb(200, 70, 60); font-weight: bold;");
    LWBGridFilterIsActive->hide();
    SIWaterparameters = named(new TBadge(PanWPGridFilter), "SIWaterparameters");
    SIWaterparameters->move(PanWPGridFilter->width() - SIWaterparameters->width() - 2, 2);

    SGridWP = named(new TWPGridView(page), "SGridWP");
    SGridWP->setGeometry(4, 108, W - 8 - kDocuPicsWidth - 6, Artwork::kBackgroundHeight - 108 - 28);
    SGridWP->setGrid(&Grid, &GridFilter);
    // Just the address is kept, so the image lists have to outlive the page. Their entries are
    // looked up when the menu opens or the grid is painted.
    images_ = &images;

    LWPChartMenueInfo = named(new QLabel(page), "LWPChartMenueInfo");
    LWPChartMenueInfo->setGeometry(8, Artwork::kBackgroundHeight - 24, W - 16, 20);
    SetTextStyle(LWPChartMenueInfo, u"color: #4a6a8a;");

    ImgEnterWPsHere = named(new TImage(page), "ImgEnterWPsHere");
    ImgEnterWPsHere->setPicture([] { return Artwork::Menu(Artwork::MenuIcon::Documentation, 96); }, QSize(96, 96));
    ImgEnterWPsHere->setGeometry((W - kDocuPicsWidth - 96) / 2, 170, 96, 96);
    ImgEnterWPsHere->setCursor(Qt::PointingHandCursor);
    connect(ImgEnterWPsHere, &TImage::clicked, this, &WaterParamsPage::AddNewWPRequested);
    LEnterWPsHere = named(new QLabel(page), "LEnterWPsHere");
    LEnterWPsHere->setGeometry(30, 280, W - 60 - kDocuPicsWidth, 60);
    LEnterWPsHere->setAlignment(Qt::AlignCenter);
    LEnterWPsHere->setWordWrap(true);
    SetTextStyle(LEnterWPsHere, u"color: #1e5a96; font-size: 16px;");

    PopupWP = named(new QMenu(page), "PopupWP");
    const auto item = [&](const char* name) {
        QAction* a = PopupWP->addAction(QString());
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    AddWP = item("AddWP");
    EditWP = item("EditWP");
    DeleteWP = item("DeleteWP");
    PopupWP->addSeparator();
    CopyClp = item("CopyClp");
    CopyClpValues = item("CopyClpValues");
    PopupWP->addSeparator();
    SaveAsExcel = item("SaveAsExcel");
    // The pictures of the menu come from its picture list, which the start-up fills later.
    connect(PopupWP, &QMenu::aboutToShow, this, [this] {
        const TImageList& pics = images_->ILWPPopUpPics;
        // Six actions share five pictures, as both copy actions take picture 3.
        const std::pair<QAction*, int> icons[] = {{AddWP, 0}, {EditWP, 1}, {DeleteWP, 2}, {CopyClp, 3}, {CopyClpValues, 3}, {SaveAsExcel, 4}};
        // An action whose picture is not in the list yet stays without an icon and is tried again
        // the next time the menu opens.
        for (const auto& [a, k] : icons)
            if (k < pics.count()) a->setIcon(pics.entry(k).icon());
    });
}

TWPGridInputs WaterParamsPage::gridInputs() const {
    // Starting from the grid's current inputs keeps what is not set here, above all the sort
    // order. A fresh structure would lose the order at each painting.
    TWPGridInputs in = Grid.inputs();
    in.Units = ctx_.State.Units;
    in.RelDensTemp = Inputs.RelDensTemp();
    in.Pressure = ctx_.State.MeasurementPressure;
    return in;
}

// --- Painting --------------------------------------------------------------------------------

void WaterParamsPage::PaintWPChart() {
    const AppState& s = ctx_.State;
    // Before the grids exist, during the start-up or while painting is suspended the call does
    // nothing and is not kept for later; whoever ends that state has to call again.
    if (!s.GridsReady || !s.StartupDone || s.ChartPaintSuspended) return;
    ctx_.State.MeasureTickCount(QStringLiteral("PaintWPChart - Started"));
    Grid.PaintWPChart(ctx_.State, gridInputs());
    // The model must be painted first, because newestFirst() then tells the order in use: picture
    // 0 for newest first, picture 1 for oldest first.
    SGridWP->gridHeader()->sortArrow = images_->ILPngSortButtons.entry(Grid.newestFirst() ? 0 : 1);
    SGridWP->gridHeader()->viewport()->update();
    PaintDocuGUI();
    // After the refill the same rows can stand for other records without a change of the selection
    // itself, so the listeners are told once more.
    const std::vector<int> selected = SGridWP->selectedGridRows();
    if (!selected.empty()) SGridChangeSelection(selected.front(), selected.back());
    ctx_.State.MeasureTickCount(QStringLiteral("PaintWPChart - Ended"));
}

void WaterParamsPage::PaintLogAfterSave() {
    // The row is read before the refill, which may lose the current index. If there was none it is
    // -1, and ColFilterWPChart then selects the last row in sight.
    const int row = SGridWP->currentGridRow();
    PaintWPChart();
    ColFilterWPChart(row, {});
    PaintDocuGUI();
}

void WaterParamsPage::PaintWPGridHeader() {
    if (!ctx_.State.GridsReady) return;
    Grid.PaintWPGridHeader();
    SGridWP->gridHeader()->viewport()->update();
}

// Rewrites the units in the existing grid without a refill, then redraws the header, which shows
// the units' row.
void WaterParamsPage::UpdateWPGridUnits() {
    if (!ctx_.State.StartupDone) return;
    Grid.UpdateWPGridUnits(ctx_.State.Units);
    SGridWP->gridHeader()->viewport()->update();
}

// Finds the record a new entry starts from; 0 means there is none.
int WaterParamsPage::StartRecordOfNewEntry() const {
    if (SGridWP->visibleDataRows() < 1) return 0;
    int row = SGridWP->currentGridRow();
    // The current row counts if it is a data row that the filter still shows; otherwise the first
    // row in sight takes its place.
    if (row < kWPHeaderRows || !SGridWP->indexOfGridRow(row).isValid()) row = SGridWP->gridRowAtVisible(0);
    const int rec = Grid.recordIndexOfRow(row);
    return rec >= 1 ? rec : 0;
}

void WaterParamsPage::PaintWPButtons(bool MyBool) {
    // MyBool can hide the button but cannot force it into view: without a shown measurement it
    // stays hidden.
    BtnWPShowDiagramm->setVisible(MyBool && ShownMeasurementCount() > 0);
}

void WaterParamsPage::PaintDocuGUI() {
    // One condition drives both sides, so the grid with its controls and the invitation are not
    // seen together. When it holds, the chart button reappears too, even after
    // PaintWPButtons(false).
    const bool grid = ctx_.State.TankCount >= 1 && ShownMeasurementCount() >= 1;
    for (QWidget* w : std::initializer_list<QWidget*>{CBoxDocuGridDisplay, CBHideEmptyWPs, PanWPGridFilter, SGridWP,
                                                      BtnWPShowDiagramm, BtnFullScreen, LWPChartMenueInfo})
        w->setVisible(grid);
    ImgEnterWPsHere->setVisible(!grid);
    LEnterWPsHere->setVisible(!grid);
    ImgNimboIconDocu->setVisible(ctx_.State.Connection.LoggedIn);
    // The pictures' pane listens to this signal and repaints along with the page.
    Q_EMIT DocuGUIPainted();
}

// Lays out the grid and then selects by SetRow2WP: -1 takes the last row in sight, a row from
// kWPHeaderRows on is taken as a grid row, and 0 looks up wp_uid, which is ignored in the other
// cases. A 1 leaves the selection as it is.
void WaterParamsPage::ColFilterWPChart(int SetRow2WP, const QString& wp_uid) {
    if (!ctx_.State.MainGuiReady) return;
    QWidget* window = page_->window();
    const int view = CBoxDocuGridDisplay->ItemIndex() < 0 ? 0 : CBoxDocuGridDisplay->ItemIndex();
    TWPGridLayoutInput layout;
    layout.view = view;
    layout.scalePercent = Inputs.ScreenScalePercent();
    layout.salinityInputFormat = Inputs.SalinityInputFormat();
    layout.hideEmpty = CBHideEmptyWPs->isChecked();
    layout.clientWidth = SGridWP->viewport()->width();
    // Whether a column has data is asked of the model, so the grid must have been refilled before
    // for the widths to fit the present measurements.
    for (int c = 0; c < WPGridColumnCount; ++c) layout.hasData[static_cast<size_t>(c)] = Grid.columnHasData(c);
    // Widths, fonts and filter change one after the other; with updates off the user sees the
    // final state alone. The switch back on below must be reached on every path.
    SGridWP->setUpdatesEnabled(false);
    SGridWP->setColumnWidths(WPGridColumnWidths(layout));
    // View 3 goes without the units' row in the header.
    SGridWP->setFonts(WPGridFonts(window ? window->logicalDpiY() : 96), view != 3);
    // The filter comes before the count and the selection, since both depend on the rows it
    // leaves.
    GridFilter.setFilterText(EWPGridFilter->text());
    const int filtered = FilteredMeasurementCount();
    SIWaterparameters->setValue(filtered);
    SIWaterparameters->setVisible(filtered > 0);
    LWBGridFilterIsActive->setVisible(!EWPGridFilter->text().isEmpty());
    SGridWP->setUpdatesEnabled(true);

    // The selection: the last row in sight (the grid back at its first row), a given row at the
    // bottom of the view, or the row of an identifier in its middle.
    if (SetRow2WP == -1) {
        // With 5 rows in sight this asks for number 4. With none it asks for -1, gets -1 back and
        // selects nothing.
        const int last = SGridWP->gridRowAtVisible(SGridWP->visibleDataRows() - 1);
        // Scrolling is turned off for this selection, so the view can stay at its top although the
        // last row is selected.
        if (last >= kWPHeaderRows) SGridWP->selectGridRow(last, QAbstractItemView::EnsureVisible, false);
        SGridWP->scrollToTop();
    } else if (SetRow2WP >= kWPHeaderRows) {
        SGridWP->selectGridRow(SetRow2WP, QAbstractItemView::PositionAtBottom);
    } else if (SetRow2WP == 0) {
        const int row = Grid.rowOfId(wp_uid);
        // An identifier that is unknown or whose row is filtered out leaves the selection
        // unchanged.
        if (row >= kWPHeaderRows) SGridWP->selectGridRow(row, QAbstractItemView::PositionAtCenter);
    }
    PaintDocuGUI();
}

// --- Grid events -----------------------------------------------------------------------------

void WaterParamsPage::CBoxDocuGridDisplayChange() {
    if (!ctx_.State.MainGuiReady) return;
    ColFilterWPChart(SGridWP->currentGridRow(), {});
    // Whichever widget has the focus loses it, not just the box, as the language bindings and
    // settings steps run this method too.
    if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
}

void WaterParamsPage::CBHideEmptyWPsClick() { ColFilterWPChart(SGridWP->currentGridRow(), {}); }

void WaterParamsPage::EWPGridFilterChange() {
    ColFilterWPChart(-1, {});
    ImgWPGridDelFilter->setVisible(!EWPGridFilter->text().isEmpty());
}

// Clearing the field emits textChanged, and EWPGridFilterChange then lays out the grid and hides
// this picture.
void WaterParamsPage::ImgWPGridDelFilterClick() { EWPGridFilter->clear(); }

// A click on the date column turns the order round; the other columns do not sort.
void WaterParamsPage::SGridWPClickCell(int column) {
    if (column != 0) return;
    TWPGridInputs in = gridInputs();
    in.NewestFirst = !Grid.newestFirst();
    Grid.PaintWPChart(ctx_.State, in); // keeps the order for the painting below
    PaintWPChart();
    ColFilterWPChart(-1, {});
}

void WaterParamsPage::SGridChangeSelection(int topRow, int bottomRow) {
    if (topRow < kWPHeaderRows) return;
    // A range is reported by the record of its top row, with the flag telling whether it is a
    // single row.
    Q_EMIT SelectionChanged(Grid.recordIndexOfRow(topRow), topRow == bottomRow);
}

void WaterParamsPage::SGridWPRightClickCell(int gridRow, const QPoint& globalPos) {
    if (gridRow < kWPHeaderRows) return;
    const std::vector<int> rows = SGridWP->selectedGridRows();
    // The values are kept because popup returns at once and the actions run later. With rows 4 to
    // 6 selected and a click on 5, firstRow is 4 and count is 3, while recordIndex belongs to row
    // 5.
    Remembered.firstRow = rows.empty() ? gridRow : rows.front();
    Remembered.count = static_cast<int>(rows.size());
    Remembered.recordIndex = Grid.recordIndexOfRow(gridRow);
    PopupWP->popup(globalPos);
}

// Turns the remembered range into record indexes by walking the rows in sight, since neighbours on
// the screen need not be neighbours in the grid.
std::vector<int> WaterParamsPage::rememberedRecords() const {
    std::vector<int> records;
    const QModelIndex first = SGridWP->indexOfGridRow(Remembered.firstRow);
    if (!first.isValid()) return records;
    for (int k = 0; k < Remembered.count; ++k) {
        // A first row at view row 5 is visible row 3, so a count of 2 reads the visible rows 3 and
        // 4.
        const int row = SGridWP->gridRowAtVisible(first.row() - kWPHeaderRows + k);
        const int rec = Grid.recordIndexOfRow(row);
        if (rec >= 1) records.push_back(rec);
    }
    return records;
}

void WaterParamsPage::DeleteWPClick() {
    if (Remembered.firstRow <= 1) return;
    // Several rows cannot be deleted while a filter is set; a single row can.
    if (Remembered.count > 1 && !EWPGridFilter->text().isEmpty()) {
        MessageDlg(UiText(kRowFilteredDelete), mtWarning, mbOK);
        return;
    }
    if (Remembered.count < 1) {
        MessageDlg(UiText(kRowSelectALine), mtWarning, mbOK);
        return;
    }
    const int row = Remembered.count == 1 ? kRowDeleteOne : kRowDeleteSeveral;
    // Any answer but Yes, closing the dialog included, leaves the measurements untouched.
    if (MessageDlg(UiText(row), mtConfirmation, mbYes | mbNo) != mrYes) return;
    AppState& s = ctx_.State;
    // The grid's rows still point at the old record indexes here. All records are therefore
    // collected before the first is deleted, and the grid is refilled once the data is saved and
    // sorted.
    DeleteWPs(s, *ctx_.Sync, rememberedRecords());
    SaveMeasurementsAndSynchronizeWithNimbo(s, *ctx_.Sync);
    SortLocalMeasurementData(s);
    PaintWPChart();
    ColFilterWPChart(-1, {});
    PaintDocuGUI();
}

void WaterParamsPage::copyRow(bool valuesOnly) {
    if (Remembered.firstRow < kWPHeaderRows) return;
    // Copying works on one row, and with a count of 1 firstRow is that row.
    if (Remembered.count != 1) {
        MessageDlg(UiText(kRowOneLineOnly), mtWarning, mbOK);
        return;
    }
    QApplication::clipboard()->setText(WP2ClpBrdText(Grid, Remembered.firstRow, valuesOnly));
}

void WaterParamsPage::SaveAsExcelClick() {
    if (Remembered.firstRow < kWPHeaderRows) {
        MessageDlg(UiText(kRowNoMeasurements), mtInformation, mbOK);
        return;
    }
    const AppState& s = ctx_.State;
    // The selected tank goes first; a negative index means none is selected, and the current tank
    // is used.
    const int tank = s.SelectedTankIndex >= 0 ? s.SelectedTankIndex : s.CurrentTankIndex;
    QFileDialog dialog(page_->window());
    dialog.setObjectName(QStringLiteral("SaveDialogExcel"));
    dialog.setWindowTitle(UiText(kRowSaveAsExcel));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("MS-Excel (*.xlsx)"));
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    dialog.setDirectory(DesktopOrHomeFolder());
    dialog.selectFile(WPWorkbookDefaultName(tank));
    if (ShowModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    QString target = dialog.selectedFiles().constFirst();
    if (target.isEmpty()) return;
    // A name that still has no suffix gets one before the lock is checked, so that the check and
    // the writing concern the same file: "log" becomes "log.xlsx".
    if (QFileInfo(target).suffix().isEmpty()) target += QStringLiteral(".xlsx");
    // A workbook held open by another program is reported here, before the export starts to write.
    if (IsFileLocked(target)) {
        MessageDlg(UiText(kRowFileInUse), mtWarning, mbOK);
        return;
    }
    TWPWorkbookHead head;
    head.title = UiText(kRowWaterParameters);
    head.dateLabel = UiText(kRowDate);
    head.today = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    head.tankLabel = UiText(kRowTankName);
    // An index outside the tank list leaves the tank's line empty, and the workbook is written all
    // the same.
    if (tank >= 0 && tank < MaxTanks) {
        const TTAnkRec& t = s.TankList[static_cast<size_t>(tank)];
        head.tankLine = WPWorkbookTankLine(t.name, t.Vol, s.Units.System);
    }
    QString error;
    // The export is given Grid and not GridFilter, so the filter text is not among its inputs.
    if (!SaveWPWorkbook(target, Grid, head, &error)) MessageDlg(UiText(kRowWorkbookNotWritten).arg(target, error), mtError, mbOK);
}

QRect WaterParamsPage::DocuPicsArea() const {
    const QRect grid = SGridWP->geometry();
    // The pane begins 6 pixels after the grid: with W the page's width and P the pane's, the
    // grid's last pixel is W - P - 11 and the pane starts at W - P - 4, which leaves 4 pixels at
    // the right edge. It reaches from the filter panel's top down to the grid's bottom.
    return QRect(grid.right() + 7, PanWPGridFilter->y(), kDocuPicsWidth, grid.bottom() - PanWPGridFilter->y());
}

// --- The chart window and the full-screen grid ---------------------------------------------

TWPGraphicForm* WaterParamsPage::chartForm() {
    // The window is made at the first call and used again later, so its content has to be filled
    // at each opening.
    if (!chartForm_) chartForm_ = std::make_unique<TWPGraphicForm>(ChartSettings, page_->window());
    return chartForm_.get();
}

TFormFSWPChart* WaterParamsPage::fullScreenForm() {
    if (!fullScreen_) {
        fullScreen_ = std::make_unique<TFormFSWPChart>(&Grid, &GridFilter, page_->window());
        // Connected once, together with the making; connecting at each opening would ask for the
        // same record several times.
        connect(fullScreen_.get(), &TFormFSWPChart::recordChosen, this, &WaterParamsPage::EditRecordRequested);
    }
    return fullScreen_.get();
}

void WaterParamsPage::BtnWPShowDiagrammClick() {
    if (ShownMeasurementCount() < 1) {
        MessageDlg(UiText(kRowNoMeasurements), mtInformation, mbOK);
        return;
    }
    TWPGraphicForm* form = chartForm();
    // The window gets the present measurements, format and targets before it is shown, as it may
    // still hold those of an earlier opening.
    form->Fill(ctx_.State, Inputs.SalinityInputFormat(), Inputs.RelDensityAxisTitle(), Inputs.ChartTargets());
    ShowModal(*form);
    form->EndBusy(); // a window that was never painted
}

void WaterParamsPage::BtnFullScreenClick() {
    TFormFSWPChart* form = fullScreenForm();
    // The full-screen window works on the same two models and takes the layout from the grid each
    // time, so a view chosen since the last opening is followed.
    form->takeLayout(*SGridWP);
    ShowModal(*form);
}

bool WaterParamsPage::AppendCommentMeasurement(const QString& text, bool correctDateTime) {
    AppState& s = ctx_.State;
    // Without a current tank, or when nothing was appended, the method ends before saving and
    // painting.
    if (!s.currentTank() || AppendCommentOnlyMeasurement(s, text, correctDateTime).isEmpty()) return false;
    // The note stays in the log; a save that failed has said why and is no success.
    const bool saved = SaveMeasurementsAndSynchronizeWithNimbo(s, *ctx_.Sync);
    // The painting does not depend on the save, because the note is already among the measurements
    // in memory.
    PaintWPChart();
    ColFilterWPChart(-1, {});
    PaintDocuGUI();
    return saved;
}

// Page 0, the measurement log: made on its first show, or when a page appends a note to a
// measurement or the entry form reads it. Until then the settings model keeps its view, and its
// repaints wait. Its documentation pictures and ICP buttons are made with it.
template <>
void PageEntry<WaterParamsPage>(TPageMaking& m) {
    // The first function makes the page and what hangs on it; the second finishes it and catches
    // up on paintings that took place before it existed.
    m.Pages.add<WaterParamsPage>({.pages = {Page::WaterParams}}, m.madeLate<WaterParamsPage>([&m] {
        TPageContext& ctx = m.Ctx;
        QWidget* sheet = ctx.Host.page(Page::WaterParams);
        auto* page = new WaterParamsPage(ctx, *m.Pages.get<TSaltingModel>(), sheet, m.Images);
        // The journal reads the reference temperature, the display scale and the targets' ranges.
        AppState& state = ctx.State;
        // The callbacks read the state at each call, so the page sees later changes without being
        // told. They have to be set before the first real painting, as gridInputs and
        // ColFilterWPChart call them.
        page->Inputs.RelDensTemp = [&state] { return state.Water->RelDensTemp(); };
        page->Inputs.SalinityInputFormat = [&state] { return state.Water->SalinityInputFormat(); };
        page->Inputs.ScreenScalePercent = [&ctx] { return ctx.Host.screenScalePercent(); };
        page->Inputs.ChartTargets = [&state] { return ChartTargetsOf(*state.Targets); };
        // The journal page opens the entry form.
        QObject::connect(page, &WaterParamsPage::AddNewWPRequested, page, [&ctx] { ctx.Host.entryForm().AddNewWP(); });
        // Remembered is read when the action fires, so the entry form receives the range of the
        // latest right click.
        QObject::connect(page, &WaterParamsPage::EditWPRequested, page, [&ctx, page] {
            ctx.Host.entryForm().EditWPClick(page->Remembered.recordIndex, page->Remembered.count);
        });
        QObject::connect(page, &WaterParamsPage::EditRecordRequested, page,
                         [&ctx](int record) { ctx.Host.entryForm().EditRecord(record); });
        TPageRegistry& pages = m.Pages;
        // The pane's place is computed from the grid's geometry, so the page must have been built
        // before.
        auto* pictures = pages.hold(new DocuPicsPane(ctx, *pages.get<TTanksModel>(), sheet, page->DocuPicsArea()));
        // The painting in the page's constructor took place before this connection, so the pane
        // hears of the next one first.
        QObject::connect(page, &WaterParamsPage::DocuGUIPainted, pictures, &DocuPicsPane::PaintDocuGUI);
        auto* icp = pages.hold(new TIcpJournal(ctx, *page, sheet, m.Images));
        ctx.Host.addPage(*icp, *icp);
        return page;
    }),
                                 [&m](WaterParamsPage& page) {
                                     m.finishPages({Page::WaterParams});
                                     // What the last tank switch painted (the journal's part of it).
                                     if (m.tankOnShow() >= 0) {
                                         // A tank switched to before the page existed could not
                                         // reach its hook in PaintJournalPages. The same three
                                         // steps are run here in the same order; a negative number
                                         // means there is nothing to catch up on.
                                         page.PaintWPChart();
                                         page.ColFilterWPChart(-1, {});
                                         page.PaintDocuGUI();
                                     }
                                 });
}
