/*
 * Lets the user choose a nitrate and phosphate reduction recipe and shows its daily dose for the
 * tank and, where it has one, its stock solution. A choice comes from the page's own list or from
 * the modal chooser, and both only move the list index; CBNoPOXChange then turns it into
 * CurrentNoPoXNr in the application state, which the dose and stock calculations read.
 * CBNoPOXChange refills the nitrate levels but does not recalculate the dose, so its callers
 * follow it with a step that does. The dose is worked out from the litre editor, and the gallon
 * editor is kept in line with it by conversion.
 */
#include "dosing/ui/NoPoXPage.h"

#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <algorithm>

#include "core/AppState.h"
#include "core/Units.h"
#include "core/ui/Artwork.h"
#include "core/ui/ImageLists.h"
#include "core/ui/PageKit.h"
#include "core/ui/UiHelpers.h"
#include "core/ui/UnitSettings.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "storage/SettingsLoader.h"
#include "storage/SettingsModel.h"
#include "tables/NoPoXRecipes.h"
#include "core/ui/widgets/TextStyle.h"
#include "core/ui/PageRegistry.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/UnitSettingsCalls.h"
#include "core/ui/LanguageApplication.h"
#include "core/ui/TanksModel.h"

namespace {
// Numbers of the texts that UiText looks up for the chooser and for the page's own captions and
// hints.
constexpr int kRowChooserCaption = 1338, kRowRecipe = 526, kRowManufacturer = 1339, kRowFilterHint = 937,
              kRowClearFilterHint = 938, kRowChangeRecipe = 1013, kRowWaterVolume = 1782;
// In pixels. The row height is 4 more than the 39-pixel icon height set on the grid, so the two
// should change together.
constexpr int kChooserRowHeight = 43, kChooserHeadingHeight = 24;
// The settings' list index goes onto the page with the other dosing values; the start-up paints
// the recipe with the check.
constexpr int kStepSettings = 720;
// This step belongs to PaintStage while kStepSettings belongs to the two settings lists, so the
// two numbers do not order against each other.
constexpr int kStepPaintRecipe = 690;

// The selector names the frame itself. Without it the border and background would cascade to the
// labels inside, since QLabel is a QFrame too.
QFrame* panel(QWidget* parent, const char* name) {
    auto* f = named(new QFrame(parent), name);
    f->setStyleSheet(QStringLiteral("#%1 { border: 1px solid #c8d4e0; border-radius: 4px; background: white; }").arg(QLatin1String(name)));
    return f;
}

// Labels wrap by default; the dose line switches this off after creation to stay on one line.
QLabel* label(QWidget* parent, const char* name, const QRect& r, const QString& style = {}) {
    auto* l = named(new QLabel(parent), name);
    l->setGeometry(r);
    l->setWordWrap(true);
    if (!style.isEmpty()) SetTextStyle(l, style);
    return l;
}

const QString kBold = QStringLiteral("font-weight: bold;");
const QString kHeading = QStringLiteral("font-weight: bold; font-size: 14px; color: #1c4e80;");
} // namespace

// --- The chooser's grid ------------------------------------------------------------------------

TNoPoXRecipeListModel::TNoPoXRecipeListModel(QObject* parent) : QAbstractTableModel(parent) {}

// The reset makes attached views drop their current index and selection, which is why FormShow
// selects the recipe only after this call.
void TNoPoXRecipeListModel::Fill(const QVector<QPixmap>& pictures, int pointSize) {
    beginResetModel();
    rows_ = NoPoXChooserRows();
    pictures_ = pictures;
    pointSize_ = pointSize;
    endResetModel();
}

// Searches by recipe number, because a row's place in the grid is not assumed to equal its recipe
// number.
int TNoPoXRecipeListModel::RowOfRecipe(int recipe) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].recipe == recipe) return static_cast<int>(i);
    return -1;
}

// Cells have no children in a table, so a valid parent reports no rows; columnCount follows the
// same rule.
int TNoPoXRecipeListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : static_cast<int>(rows_.size()); }

int TNoPoXRecipeListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

// Only the row is checked against the data; an unknown column falls through to the empty default
// at the end.
QVariant TNoPoXRecipeListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const TNoPoXChooserRow& r = rows_[static_cast<size_t>(index.row())];
    if (role == Qt::DecorationRole && index.column() == ColPicture) {
        // Pictures are ordered by recipe, not by grid row: recipe 5 takes pictures_[4]. A recipe
        // without a picture leaves the cell empty.
        const int i = r.recipe - 1;
        return i >= 0 && i < pictures_.size() ? QVariant(pictures_[i]) : QVariant();
    }
    if (role == Qt::FontRole) {
        // The application's default font with only the size replaced, the same for each column.
        QFont f;
        f.setPointSize(pointSize_);
        return f;
    }
    if (role == Qt::TextAlignmentRole && index.column() == ColManufacturer) return QVariant(Qt::AlignCenter);
    // From here on only text is answered. The picture column has no case below, so it shows its
    // icon alone.
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case ColName: return r.name;
    case ColManufacturer: return r.manufacturer;
    case ColRecipe: return r.recipe;
    case ColPosition: return r.position;
    case ColSortKey: return r.sortKey;
    default: return {};
    }
}

// The headings are looked up at each request and not stored, so they follow the language in force
// when the header is painted.
QVariant TNoPoXRecipeListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section == ColName) return UiText(kRowRecipe);
    if (section == ColManufacturer) return UiText(kRowManufacturer);
    return {};
}

// --- The chooser -------------------------------------------------------------------------------

TFormNoPoX_Recipe::TFormNoPoX_Recipe(TPageContext& ctx, NoPoXPage& page, const TLanguageApplication& language, const TImageLists& pictures,
                                     QWidget* parent)
    : QDialog(parent), ctx_(ctx), page_(page), pictures_(pictures) {
    setObjectName(QStringLiteral("TFormNoPoX_Recipe"));
    setModal(true);
    resize(640, 420);
    ESGFilter = named(new QLineEdit(this), "ESGFilter");
    ESGFilter->setGeometry(12, 10, 260, 26);
    ImgDelFilter = named(new TImage(this), "ImgDelFilter");
    ImgDelFilter->setPicture(Artwork::Tool(Artwork::ToolIcon::ClearFilter, 22));
    ImgDelFilter->setGeometry(276, 12, 22, 22);
    ImgDelFilter->setCursor(Qt::PointingHandCursor);
    Model = new TNoPoXRecipeListModel(this);
    SNoPoXRecipeSel = named(new QTableView(this), "SNoPoXRecipeSel");
    SNoPoXRecipeSel->setGeometry(12, 44, 616, 364);
    SNoPoXRecipeSel->setModel(Model);
    SNoPoXRecipeSel->setSelectionBehavior(QAbstractItemView::SelectRows);
    SNoPoXRecipeSel->setSelectionMode(QAbstractItemView::SingleSelection);
    SNoPoXRecipeSel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // No horizontal bar is needed because FormShow gives the name column just the width the other
    // columns leave.
    SNoPoXRecipeSel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolling by item makes the scroll bar's value a row count, which FormShow relies on when it
    // places the selected recipe.
    SNoPoXRecipeSel->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    SNoPoXRecipeSel->verticalHeader()->hide();
    SNoPoXRecipeSel->verticalHeader()->setDefaultSectionSize(kChooserRowHeight);
    SNoPoXRecipeSel->horizontalHeader()->setFixedHeight(kChooserHeadingHeight);
    SNoPoXRecipeSel->setIconSize(QSize(93, 39));
    SNoPoXRecipeSel->setWordWrap(true);
    // Both widgets are watched so that Enter and Escape work alike whether the focus is in the
    // filter or in the grid.
    SNoPoXRecipeSel->installEventFilter(this);
    ESGFilter->installEventFilter(this);
    connect(ESGFilter, &QLineEdit::textChanged, this, &TFormNoPoX_Recipe::PaintFilter);
    // Clearing the text emits textChanged, so the rows reappear through PaintFilter without a
    // further call.
    connect(ImgDelFilter, &TImage::clicked, ESGFilter, &QLineEdit::clear);
    connect(SNoPoXRecipeSel, &QTableView::clicked, this, [this](const QModelIndex& i) { SNoPoXRecipeSelClickCell(i.row()); });
    connect(&language, &TLanguageApplication::applied, this, &TFormNoPoX_Recipe::paintTexts);
    paintTexts();
}

void TFormNoPoX_Recipe::paintTexts() {
    setWindowTitle(UiText(kRowChooserCaption));
    SetHint(ESGFilter, UiText(kRowFilterHint));
    SetHint(ImgDelFilter, UiText(kRowClearFilterHint));
}

// The grid is refilled at each showing, so the dialog, which lives as long as the page's window,
// opens on the recipe chosen by then.
void TFormNoPoX_Recipe::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

// The order matters: the model is filled first, then the columns are sized, the filter is applied,
// and last the current recipe is selected and scrolled to.
void TFormNoPoX_Recipe::FormShow() {
    paintTexts();
    Model->Fill(pictures_.ILNPXPicResSml.pictures(), GridFontPointSize(logicalDpiY()));
    QTableView* g = SNoPoXRecipeSel;
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    g->setColumnWidth(TNoPoXRecipeListModel::ColPicture, 100);
    g->setColumnWidth(TNoPoXRecipeListModel::ColManufacturer, 100);
    // The name column takes what remains beside the two 100-pixel columns, with room kept for the
    // vertical bar even when it is not shown. With a 1-pixel frame and a 16-pixel bar the
    // 616-pixel grid gives 616 - 2 - 16 - 200 = 398.
    g->setColumnWidth(TNoPoXRecipeListModel::ColName, std::max(100, g->width() - 2 * g->frameWidth() - scrollBar - 200));
    // Relies on the enum listing the hidden columns last, from ColRecipe up to ColumnCount.
    for (int c = TNoPoXRecipeListModel::ColRecipe; c < TNoPoXRecipeListModel::ColumnCount; ++c) g->setColumnHidden(c, true);
    PaintFilter();
    // The recipe shown on the page is selected, a few rows below the top.
    const int row = Model->RowOfRecipe(ctx_.State.CurrentNoPoXNr);
    // A recipe missing from the grid gives -1 and leaves nothing selected.
    if (row >= 0) {
        g->setCurrentIndex(Model->index(row, TNoPoXRecipeListModel::ColName));
        // NoPoXChooserTopRow counts rows from 1 and the scroll bar from 0, hence the + 1 and - 1.
        // This comes after setCurrentIndex, which may scroll the grid by itself.
        g->verticalScrollBar()->setValue(NoPoXChooserTopRow(row + 1) - 1);
    }
    // The user can type a filter at once; Enter still applies the grid's current row through
    // eventFilter.
    ESGFilter->setFocus();
}

// Rows are hidden, not removed, so a row number in the view stays the row number in the model and
// a click can be looked up directly. The clear icon shows only while there is text to clear.
void TFormNoPoX_Recipe::PaintFilter() {
    const QString filter = ESGFilter->text();
    for (int row = 0; row < Model->rowCount(); ++row)
        SNoPoXRecipeSel->setRowHidden(row, !NoPoXChooserRowMatches(Model->rows()[static_cast<size_t>(row)], filter));
    ImgDelFilter->setVisible(!filter.isEmpty());
}

// rowAt gives -1 when no row lies at the top edge, so an empty grid yields 0.
int TFormNoPoX_Recipe::TopRow() const { return SNoPoXRecipeSel->rowAt(0) + 1; }

// Yields 0 when no row is current.
int TFormNoPoX_Recipe::SelectedRow() const {
    const QModelIndex i = SNoPoXRecipeSel->currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

// SelectRecipe only moves the page's list. CBNoPOXChange must come next, because it stores the
// recipe number and refills the levels that ComboNoPoX_NLevelChange then reads for the dose. A row
// outside the model is ignored and the dialog stays open.
void TFormNoPoX_Recipe::SNoPoXRecipeSelClickCell(int row) {
    if (row < 0 || row >= Model->rowCount()) return;
    page_.SelectRecipe(Model->rows()[static_cast<size_t>(row)].recipe);
    page_.CBNoPOXChange();
    page_.ComboNoPoX_NLevelChange();
    accept();
}

// accept() and reject() both end here, and closing the window goes through reject(), so each of
// these ways out resets the filter.
void TFormNoPoX_Recipe::done(int result) {
    // Closing empties the filter, so that the next opening shows every recipe.
    ESGFilter->clear();
    QDialog::done(result);
}

// Returning true keeps the key from the watched widget and from the dialog's own key handling.
// Enter is swallowed even when no row is current, so it then does nothing.
bool TFormNoPoX_Recipe::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QModelIndex i = SNoPoXRecipeSel->currentIndex();
            if (i.isValid()) SNoPoXRecipeSelClickCell(i.row());
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// --- The page ----------------------------------------------------------------------------------

NoPoXPage::NoPoXPage(TPageContext& ctx, const TTanksModel& tanks, const TLanguageApplication& language, QWidget* page,
                     const TImageLists& pictures) : QObject(page), ctx_(ctx), pictures_(pictures) {
    setObjectName(QStringLiteral("NoPoXPage"));
    // The widgets must exist before anything below fills, connects or reads them.
    build(page);
    // The chooser is a child of the top-level window, which owns it. It receives this page while
    // the page is still being constructed, which works because its constructor only stores the
    // reference.
    FormNoPoX_Recipe = new TFormNoPoX_Recipe(ctx_, *this, language, pictures_, page->window());
    // The list is filled before its Change signal is connected, so no handler runs on a half-built
    // page.
    CBNoPOX->addItems(NoPoXRecipeNames());
    CBNoPOX->setItemIndex(0);
    paintTexts();

    // The same pair, in the same order, as in the chooser's click: first the recipe and its
    // levels, then the dose that depends on both.
    connect(CBNoPOX, &TComboBox::Change, this, [this] {
        CBNoPOXChange();
        ComboNoPoX_NLevelChange();
    });
    connect(ComboNoPoX_NLevel, &TComboBox::Change, this, &NoPoXPage::ComboNoPoX_NLevelChange);
    connect(SENoPoX_TanksizeInLiter, &TFloatSpinEdit::Change, this, &NoPoXPage::SENoPoX_TanksizeInLiterChange);
    connect(SENoPoX_TanksizeInGal, &TFloatSpinEdit::Change, this, &NoPoXPage::SENoPoX_TanksizeInGalChange);
    connect(SENoPoX_Amount_Stocksolution, &TFloatSpinEdit::Change, this, &NoPoXPage::SENoPoX_Amount_StocksolutionChange);
    connect(BtnChangeNoPoXRecipe, &QPushButton::clicked, this, &NoPoXPage::BtnChangeNoPoXRecipeClick);
    connect(ImgNoPoxRecipe, &TImage::clicked, this, &NoPoXPage::ImgNoPoxRecipeClick);
    connect(LNoPoXRecipeName, &TLinkLabel::clicked, this, &NoPoXPage::ImgNoPoxRecipeClick);
    ctx_.Host.addPage(*this, *this);

    // What the language bindings run and ask for by name, and what the unit settings rerun.
    THandlerRegistry& h = ctx_.Handlers;
    h.setHandler(QStringLiteral("CBNoPOXChange"), [this] { CBNoPOXChange(); });
    h.setHandler(QStringLiteral("SENoPoX_Amount_StocksolutionChange"), [this] { SENoPoX_Amount_StocksolutionChange(); });
    TStepList<>& inDosingUnits = ctx_.Host.call<IUnitSettings>().steps(TUnitRun::DosingUnits);
    // Both results are calculated with the dosing volume unit, so a change of unit has to run them
    // again.
    inDosingUnits.add(UnitSteps::DosingUnits::NoPoXAmount, [this] { SENoPoX_Amount_StocksolutionChange(); });
    inDosingUnits.add(UnitSteps::DosingUnits::NoPoXNitrateLevel, [this] { ComboNoPoX_NLevelChange(); });
    // Evaluated when asked for, so it describes the recipe current at that moment.
    h.setText(QStringLiteral("NoPoXRecipeInfo"), [this] { return DescribeNoPoXRecipe(ctx_.State.CurrentNoPoXNr).info; });

    TPageSteps& steps = ctx_.Steps;
    ctx_.Loader.CollectSettings.add(kStepSettings, [this](TSettingsModel& m) { m.CBNoPOX = CBNoPOX->ItemIndex(); });
    ctx_.Loader.ApplySettings.add(kStepSettings, [this](const TSettingsModel& m) {
        // A stored index outside the list falls back to the first recipe: with 17 entries 16 is
        // kept, while 17 or -1 becomes 0. Only the index is set here; the paint step below applies
        // it.
        CBNoPOX->setItemIndex(m.CBNoPOX >= 0 && m.CBNoPOX < CBNoPOX->count() ? m.CBNoPOX : 0);
    });
    // The second call brings the gallons in line with the litres and ends by calculating the dose,
    // so ComboNoPoX_NLevelChange needs no call of its own.
    steps.PaintStage.add(kStepPaintRecipe, [this] {
        CBNoPOXChange();
        SENoPoX_TanksizeInLiterChange();
    });
    // The start values: the first recipe and its first level.
    CBNoPOXChange();
    ComboNoPoX_NLevelChange();
    // The chosen tank's volume, now and whenever the tank sheet has the volumes shown anew.
    connect(&tanks, &TTanksModel::tankVolumesShown, this, &NoPoXPage::ShowTankVolume);
    ShowTankVolume(VolumesTank(ctx_.State));
}

// The chosen tank's volume (kept without a tank) and the amounts for it.
void NoPoXPage::ShowTankVolume(int TI) {
    if (ShowTankVolumeEditors(SENoPoX_TanksizeInLiter, SENoPoX_TanksizeInGal, ctx_.State, TI)) ComboNoPoX_NLevelChange();
}

// Places everything at fixed pixel positions, those inside a panel being relative to that panel.
// Several labels get neither a text nor a kept pointer here, so their object name is the only
// handle on them and must not be changed lightly.
void NoPoXPage::build(QWidget* p) {
    PageHeader(p, "LNoPox_Header");
    label(p, "LNoPox_Header01", {16, 42, 706, 22}, kHeading);

    // The recipe: its picture and name (both open the chooser), the list, its information.
    ImgNoPoxRecipe = named(new TImage(p), "ImgNoPoxRecipe");
    ImgNoPoxRecipe->setGeometry(16, 68, 256, 107);
    ImgNoPoxRecipe->setCursor(Qt::PointingHandCursor);
    ImgNoPoxRecipe->setFrameShape(QFrame::Box);
    LNoPoXRecipeName = named(new TLinkLabel({}, p), "LNoPoXRecipeName");
    LNoPoXRecipeName->setGeometry(16, 178, 256, 40);
    LNoPoXRecipeName->setWordWrap(true);
    LNoPoXRecipeName->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LNoPoXRecipeName->setHoverColors(QColor(0, 90, 170), QColor(0, 120, 215));
    CBNoPOX = named(new TComboBox(p), "CBNoPOX");
    CBNoPOX->setGeometry(286, 68, 390, 26);
    BtnChangeNoPoXRecipe = named(new QPushButton(p), "BtnChangeNoPoXRecipe");
    BtnChangeNoPoXRecipe->setGeometry(682, 68, 40, 26);
    BtnChangeNoPoXRecipe->setCursor(Qt::PointingHandCursor);
    LNoPoX_RecInfo01 = label(p, "LNoPoX_RecInfo01", {286, 100, 436, 118});
    LNoPoX_RecInfo01->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The daily dose: the level, the tank size, the dose.
    LNoPoXDoseBy = label(p, "LNoPoXDoseBy", {16, 226, 330, 20}, kBold);
    ComboNoPoX_NLevel = named(new TComboBox(p), "ComboNoPoX_NLevel");
    ComboNoPoX_NLevel->setGeometry(16, 248, 330, 26);
    LNoPoXDoseByUnit = label(p, "LNoPoXDoseByUnit", {16, 276, 330, 34});
    LNoPoXDoseByUnit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetTextStyle(LNoPoXDoseByUnit, u"color: #606060; font-size: 11px;");
    LNoPoXTankSize = label(p, "LNoPoXTankSize", {16, 314, 150, 26}, kBold);
    SENoPoX_TanksizeInLiter = named(new TFloatSpinEdit(p, 0, 10), "SENoPoX_TanksizeInLiter");
    SENoPoX_TanksizeInGal = named(new TFloatSpinEdit(p, 1, 1), "SENoPoX_TanksizeInGal");
    // Both editors occupy the same rectangle, so only one may be visible at a time; the gallon
    // editor starts hidden.
    for (TFloatSpinEdit* e : {SENoPoX_TanksizeInLiter, SENoPoX_TanksizeInGal}) e->setGeometry(170, 314, 96, 26);
    SENoPoX_TanksizeInGal->hide();
    label(p, "LNP_RedVolUnit", {272, 314, 60, 26});
    LNoPox_Header04 = label(p, "LNoPox_Header04", {16, 348, 330, 26}, kBold);
    LNoPox_Header04->setWordWrap(false);
    // Its rectangle overlaps that of LNoPox_Header04, which runs to x 346. Being created later,
    // the dose is stacked on top.
    LNoPoXDosage = label(p, "LNoPoXDosage", {200, 348, 150, 26}, QStringLiteral("font-weight: bold; font-size: 14px; color: #1c4e80;"));
    LNoPoXDosage->setWordWrap(false);

    // The stock solution of the recipes the user mixes.
    PanNoPoXStock01 = panel(p, "PanNoPoXStock01");
    PanNoPoXStock01->setGeometry(360, 226, 362, 62);
    label(PanNoPoXStock01, "LNoPox_Header02", {8, 4, 346, 22}, kBold);
    label(PanNoPoXStock01, "LNoPOX_Info02", {8, 30, 150, 26});
    SENoPoX_Amount_Stocksolution = named(new TFloatSpinEdit(PanNoPoXStock01, 1, 0.5), "SENoPoX_Amount_Stocksolution");
    // The range is set before the value, so that the 1 below is checked against the final limits.
    SENoPoX_Amount_Stocksolution->setDesignRange(1, 50000);
    SENoPoX_Amount_Stocksolution->setGeometry(160, 30, 90, 26);
    SENoPoX_Amount_Stocksolution->setValue(1);
    auto* litres = new QLabel(QStringLiteral("[l]"), PanNoPoXStock01);
    litres->setGeometry(256, 30, 40, 26);
    PanNoPoXStock02 = panel(p, "PanNoPoXStock02");
    PanNoPoXStock02->setGeometry(360, 294, 362, 96);
    // Amounts and names are two labels read side by side, line by line: one aligned right, the
    // other left, both from the top. The heights given here are provisional, as
    // SENoPoX_Amount_StocksolutionChange fits them to the text.
    LNoPoXStockAmounts = label(PanNoPoXStock02, "LNoPoXStockAmounts", {8, 6, 100, 66}, kBold);
    LNoPoXStockAmounts->setAlignment(Qt::AlignRight | Qt::AlignTop);
    LNoPoXStockNames = label(PanNoPoXStock02, "LNoPoXStockNames", {116, 6, 238, 66});
    LNoPoXStockNames->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LNoPOX_Info01 = label(PanNoPoXStock02, "LNoPOX_Info01", {8, 72, 346, 20});
    SetTextStyle(LNoPOX_Info01, u"color: #606060; font-size: 11px;");

    // What to keep in mind, and the warning of the recipes that feed bacteria.
    for (int i = 0; i < 3; ++i) label(p, QStringLiteral("LNoPOX_Req0%1").arg(i + 1).toLatin1().constData(), {16, 396 + i * 22, 706, 22});
    PanNoPoXWarning = panel(p, "PanNoPoXWarning");
    PanNoPoXWarning->setGeometry(16, 466, 706, 78);
    // Replaces the whole style sheet set by panel(), so the border has to be stated again in full.
    PanNoPoXWarning->setStyleSheet(QStringLiteral("#PanNoPoXWarning { border: 1px solid #e0a040; border-radius: 4px; background: #fff6e0; }"));
    auto* sign = named(new TImage(PanNoPoXWarning), "ImgNoPoXWarning");
    sign->setPicture(Artwork::SignPicture(Artwork::Sign::Warning, 32));
    sign->setGeometry(8, 8, 32, 32);
    label(PanNoPoXWarning, "LNoPOX_Warn01", {48, 4, 650, 70});
}

// Covers only texts that do not depend on the recipe; CBNoPOXChange sets the others.
void NoPoXPage::paintTexts() {
    BtnChangeNoPoXRecipe->setText(QStringLiteral("..."));
    SetHint(BtnChangeNoPoXRecipe, UiText(kRowChangeRecipe));
    SetHint(ImgNoPoxRecipe, UiText(kRowChangeRecipe));
    LNoPoXTankSize->setText(UiText(kRowWaterVolume));
}

// Recipe n stands at index n - 1, so recipe 17 is index 16. A number outside the list leaves the
// choice as it was.
void NoPoXPage::SelectRecipe(int n) {
    if (n >= 1 && n <= CBNoPOX->count()) CBNoPOX->setItemIndex(n - 1);
}

void NoPoXPage::CBNoPOXChange() {
    AppState& s = ctx_.State;
    // The recipe is found by the name shown in the list, not by its index. No selection or an
    // unknown name ends as recipe 1, so CurrentNoPoXNr is at least 1 afterwards.
    const int found = CBNoPOX->ItemIndex() >= 0 ? ItemIndex2NoPoX_Nr(CBNoPOX->currentText()) : -1;
    s.CurrentNoPoXNr = found < 1 ? 1 : found;
    const TNoPoXRecipeView v = DescribeNoPoXRecipe(s.CurrentNoPoXNr);
    LNoPoXRecipeName->setText(v.name);
    // v.row counts from 1, the picture list from 0.
    ImgNoPoxRecipe->setPicture(pictures_.ILNpxPicRes.entry(v.row - 1));
    LNoPoXDoseBy->setText(v.doseBy);
    LNoPoXDoseByUnit->setText(v.doseByUnit);
    LNoPoX_RecInfo01->setText(v.info);
    // Read before clear(), which drops the selection. NoPoXLevelSelection then picks the level
    // from the former index and the number of levels the new recipe has.
    const int previous = ComboNoPoX_NLevel->ItemIndex();
    ComboNoPoX_NLevel->clear();
    ComboNoPoX_NLevel->addItems(v.levels);
    ComboNoPoX_NLevel->setItemIndex(NoPoXLevelSelection(previous, static_cast<int>(v.levels.size())));
    PanNoPoXStock01->setVisible(v.showStockPanels);
    PanNoPoXStock02->setVisible(v.showStockPanels);
    LNoPOX_Info01->setVisible(v.showStandardProductsNote);
    // Comes after the note's visibility is set, because the stock panel's height depends on it.
    SENoPoX_Amount_StocksolutionChange();
    // showWarning may hold no value; the warning panel then keeps its present state instead of
    // being hidden.
    if (v.showWarning) PanNoPoXWarning->setVisible(*v.showWarning);
}

// The volume is handed over in litres whichever unit is displayed; the unit goes in separately.
// When nothing could be computed the previous dose text stays.
void NoPoXPage::ComboNoPoX_NLevelChange() {
    const TNoPoXDose d = NoPoXDailyDose(ctx_.State.CurrentNoPoXNr, ComboNoPoX_NLevel->ItemIndex(), LinkedValue(SENoPoX_TanksizeInLiter),
                                        ctx_.State.Units.DosingVolume);
    if (d.computed) LNoPoXDosage->setText(d.text);
}

void NoPoXPage::SENoPoX_Amount_StocksolutionChange() {
    // Needs CurrentNoPoXNr to be up to date, so after a change of recipe it runs from
    // CBNoPOXChange.
    const TNoPoXStockLines lines = NoPoXStockSolution(ctx_.State.CurrentNoPoXNr, SENoPoX_Amount_Stocksolution->value(), ctx_.State.Units.DosingVolume);
    LNoPoXStockAmounts->setText(lines.amounts);
    LNoPoXStockNames->setText(lines.names);
    // The note stands directly under the amounts, however many lines they take.
    const int lineCount = static_cast<int>(lines.amounts.count(QLatin1Char('\n'))) + 1;
    // Two line breaks mean three lines; at a line spacing of 16 that is 3 * 16 + 4 = 52 pixels. An
    // empty text still counts as one line.
    const int amountsHeight = lineCount * LNoPoXStockAmounts->fontMetrics().lineSpacing() + 4;
    LNoPoXStockAmounts->resize(LNoPoXStockAmounts->width(), amountsHeight);
    LNoPoXStockNames->resize(LNoPoXStockNames->width(), amountsHeight);
    // Continuing the example, the labels start at y 6, so the note moves to 6 + 52 + 2 = 60.
    LNoPOX_Info01->move(LNoPOX_Info01->x(), LNoPoXStockAmounts->y() + amountsHeight + 2);
    // With the 20-pixel note the example panel becomes 60 + 20 + 6 = 86 high, without it 66.
    // isVisibleTo asks about the note relative to its panel; isVisible would be false whenever the
    // panel or the page is hidden.
    PanNoPoXStock02->resize(PanNoPoXStock02->width(), LNoPOX_Info01->y() + (LNoPOX_Info01->isVisibleTo(PanNoPoXStock02) ? LNoPOX_Info01->height() : 0) + 6);
}

void NoPoXPage::SENoPoX_TanksizeInLiterChange() {
    // With DosingVolume 2 the gallon editor leads and must not be overwritten from here.
    // SENoPoX_TanksizeInGalChange tests the opposite, so only one direction of conversion is
    // active and the editors do not chase each other's rounding.
    if (ctx_.State.Units.DosingVolume != 2) MirrorLinked(SENoPoX_TanksizeInGal, Liter2Gal(LinkedValue(SENoPoX_TanksizeInLiter)));
    ComboNoPoX_NLevelChange();
}

void NoPoXPage::SENoPoX_TanksizeInGalChange() {
    // The dose reads only the litre editor, so a volume entered in gallons has to be converted
    // into it to count.
    if (ctx_.State.Units.DosingVolume == 2) MirrorLinked(SENoPoX_TanksizeInLiter, Gal2Liter(LinkedValue(SENoPoX_TanksizeInGal)));
}

// The one dialog made in the constructor is reused for each opening.
void NoPoXPage::BtnChangeNoPoXRecipeClick() { ShowModal(*FormNoPoX_Recipe); }

// The recipe texts and stock lines are not refreshed here; their handlers are registered by name
// for the language bindings in the constructor.
void NoPoXPage::retranslate() {
    paintTexts();
    // A dose counted in drops names them in the language.
    ComboNoPoX_NLevelChange();
}

// Page 11.
template <>
void PageEntry<NoPoXPage>(TPageMaking& m) {
    m.Pages.add<NoPoXPage>({.pages = {Page::NutrientReduceRecipe}}, m.madeLate<NoPoXPage>([&m] {
        // The tanks model and the language object are dereferenced here, so both must already
        // exist when this runs. The new object becomes a child of the page widget, which deletes
        // it.
        return new NoPoXPage(m.Ctx, *m.Pages.get<TTanksModel>(), *m.Pages.get<TLanguageApplication>(), m.Ctx.Host.page(Page::NutrientReduceRecipe), m.Images);
    }),
                           [&m](NoPoXPage&) { m.finishPages({Page::NutrientReduceRecipe}); });
}
