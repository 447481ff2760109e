/*
 * Lets the user choose a recipe from a grid that can be narrowed by name and by hiding outdated
 * entries. At each showing FormShow refills the model from the settings page's recipe list, sets
 * the column widths, and lets PaintFilter hide rows and bring the selected one into view. A click
 * on a row or Enter in the grid ends in pick, which closes the form and hands the recipe either to
 * the settings page or to the consumption by dosage, depending on the form's Tag. selectedRecipe_
 * carries the selection across changes of the filter.
 */
#include "dosing/ui/TFormCaAlkMg_Recipe.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

#include "core/AppState.h"
#include "core/ui/Artwork.h"
#include "core/ui/Dialogs.h"
#include "core/ui/ImageLists.h"
#include "core/ui/PageKit.h"
#include "core/ui/UiHelpers.h"
#include "core/ui/widgets/Controls.h"
#include "dosing/ui/RecipeListModel.h"
#include "dosing/ui/RecipeSettingsPage.h"
#include "i18n/TextTable.h"
#include "storage/SettingsModel.h"
#include "core/ui/LanguageApplication.h"
#include "core/ui/widgets/TextStyle.h"

namespace {
constexpr int kRowCaption = 1115, kRowNotIncluded = 1117, kRowNotIncludedText = 1629, kRowHideOutdated = 1793;
constexpr int kRowFilterHint = 937, kRowClearFilterHint = 938, kRowFirstFeature = 1105;
constexpr int kRowHeight = 43, kHeadingHeight = 22;
} // namespace

TFormCaAlkMg_Recipe::TFormCaAlkMg_Recipe(TPageContext& ctx, RecipeSettingsPage& page, const TLanguageApplication& language,
                                         const TImageLists& pictures, QWidget* parent)
    : QDialog(parent), ctx_(ctx), page_(page), pictures_(pictures) {
    setObjectName(QStringLiteral("TFormCaAlkMg_Recipe"));
    setModal(true);
    resize(900, 640);
    LCaption = named(new QLabel(this), "LCaption");
    LCaption->setGeometry(12, 8, 876, 24);
    SetTextStyle(LCaption, u"font-weight: bold; font-size: 14px; color: #1c4e80;");
    ESGFilter = named(new QLineEdit(this), "ESGFilter");
    ESGFilter->setGeometry(12, 40, 260, 26);
    ImgDelFilter = named(new TImage(this), "ImgDelFilter");
    ImgDelFilter->setPicture(Artwork::SignPicture(Artwork::Sign::Hidden, 22));
    ImgDelFilter->setGeometry(276, 42, 22, 22);
    ImgDelFilter->setCursor(Qt::PointingHandCursor);
    CBHideOutdatedRecipees = named(new QCheckBox(this), "CBHideOutdatedRecipees");
    CBHideOutdatedRecipees->setGeometry(316, 42, 300, 22);
    LRecipeNotFound = named(new TLinkLabel(QString(), this), "LRecipeNotFound");
    LRecipeNotFound->setGeometry(620, 42, 268, 22);
    LRecipeNotFound->setHoverColors(palette().color(QPalette::Highlight), QColor(0, 102, 204));
    // The fifth line starts at 72 + 18 * 4 = 144 and ends at 162, just above the grid at 166.
    for (int i = 0; i < 5; ++i) {
        LOpt[static_cast<size_t>(i)] = named(new QLabel(this), QStringLiteral("LOpt%1").arg(i + 1));
        LOpt[static_cast<size_t>(i)]->setGeometry(12, 72 + 18 * i, 876, 18);
    }
    Model = new TRecipeListModel(this);
    SGCaALkMgRecipeSel = named(new QTableView(this), "SGCaALkMgRecipeSel");
    SGCaALkMgRecipeSel->setGeometry(12, 166, 876, 462);
    SGCaALkMgRecipeSel->setModel(Model);
    SGCaALkMgRecipeSel->setSelectionBehavior(QAbstractItemView::SelectRows);
    SGCaALkMgRecipeSel->setSelectionMode(QAbstractItemView::SingleSelection);
    SGCaALkMgRecipeSel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGCaALkMgRecipeSel->verticalHeader()->hide();
    SGCaALkMgRecipeSel->horizontalHeader()->setFixedHeight(kHeadingHeight);
    SGCaALkMgRecipeSel->setIconSize(QSize(93, 39));
    // The grid and the filter box get key presses before the dialog does, so both are watched for
    // the keys that eventFilter handles.
    SGCaALkMgRecipeSel->installEventFilter(this);
    ESGFilter->installEventFilter(this);

    connect(ESGFilter, &QLineEdit::textChanged, this, &TFormCaAlkMg_Recipe::PaintFilter);
    connect(CBHideOutdatedRecipees, &QCheckBox::toggled, this, &TFormCaAlkMg_Recipe::PaintFilter);
    connect(ImgDelFilter, &TImage::clicked, this, &TFormCaAlkMg_Recipe::ImgDelFilterClick);
    connect(LRecipeNotFound, &TLinkLabel::clicked, this, &TFormCaAlkMg_Recipe::LRecipeNotFoundClick);
    connect(SGCaALkMgRecipeSel, &QTableView::clicked, this, [this](const QModelIndex& i) { SGCaALkMgRecipeSelClickCell(i.row()); });
    // Repaints the texts when the language changes, even while the form is open.
    connect(&language, &TLanguageApplication::applied, this, &TFormCaAlkMg_Recipe::paintTexts);
    busy_ = new BusyUntilPainted(*this);
    paintTexts();
}

void TFormCaAlkMg_Recipe::paintTexts() {
    setWindowTitle(UiText(kRowCaption));
    LCaption->setText(UiText(kRowCaption));
    LRecipeNotFound->setText(UiText(kRowNotIncluded));
    // Feature texts are consecutive rows: "Opt.1" takes row 1105 and "Opt.5" row 1109.
    for (int i = 0; i < 5; ++i) LOpt[static_cast<size_t>(i)]->setText(QStringLiteral("Opt.%1: ").arg(i + 1) + UiText(kRowFirstFeature + i));
    CBHideOutdatedRecipees->setText(UiText(kRowHideOutdated));
    SetHint(ESGFilter, UiText(kRowFilterHint));
    SetHint(ImgDelFilter, UiText(kRowClearFilterHint));
}

void TFormCaAlkMg_Recipe::showEvent(QShowEvent* e) {
    // Filled here, painted after: its 141 rows with their pictures take a moment, under the busy
    // cursor until they are on the screen.
    busy_->start();
    QDialog::showEvent(e);
    FormShow();
}

// Needs the model's columns and the viewport's present width, so it runs after the fill at each
// showing.
void TFormCaAlkMg_Recipe::layoutColumns() {
    QTableView* g = SGCaALkMgRecipeSel;
    g->setColumnWidth(TRecipeListModel::ColPicture, 100);
    for (int c = TRecipeListModel::ColFeature1; c < TRecipeListModel::ColSatCa; ++c) g->setColumnWidth(c, 40);
    for (int c = TRecipeListModel::ColSatCa; c <= TRecipeListModel::ColSatMg; ++c) g->setColumnWidth(c, 54);
    // The name gets what remains after 100 for the picture and 378 set aside for the other visible
    // columns: a viewport of 860 leaves 382, and one narrower than 578 falls back to 100.
    g->setColumnWidth(TRecipeListModel::ColName, std::max(100, g->viewport()->width() - 100 - 378));
    // Columns from ColRow onwards stay in the model but are not shown.
    for (int c = TRecipeListModel::ColRow; c < TRecipeListModel::ColumnCount; ++c) g->setColumnHidden(c, true);
}

// The order matters: the model must be filled before a row can be looked up, and the check box
// must be set before PaintFilter reads it. The filter text is not cleared here, so a text left
// from the last showing still applies; ClearFilter removes it.
void TFormCaAlkMg_Recipe::FormShow() {
    BusyCursor busy;
    paintTexts();
    const QStringList entries = [this] {
        QStringList l;
        for (int i = 0; i < page_.ComboR_CAMRecipeType->count(); ++i) l << page_.ComboR_CAMRecipeType->itemText(i);
        return l;
    }();
    Model->Fill(entries, page_.Features(), ctx_.Settings.OwnRecipe, pictures_.ILCamPicResSml.pictures(), GridFontPointSize(logicalDpiY()));
    layoutColumns();
    const int inUse = ctx_.State.CurrentCamRecipeNr;
    // When the recipe in use is itself outdated, the box starts unticked, as its row would
    // otherwise be hidden from the start.
    const bool outdatedInUse = Model->IsOutdated(Model->RowOfRecipe(inUse));
    selectedRecipe_ = inUse;
    {
        // Without the blocker a changed tick would emit toggled and run PaintFilter once more,
        // ahead of the call below.
        const QSignalBlocker block(CBHideOutdatedRecipees);
        CBHideOutdatedRecipees->setChecked(!outdatedInUse);
    }
    PaintFilter();
    ESGFilter->setFocus();
}

// Decides for each row whether it is hidden, then restores the selection and scrolls to it. Rows
// are only hidden, so row numbers stay the same whatever the filter.
void TFormCaAlkMg_Recipe::PaintFilter() {
    const QString filter = ESGFilter->text().trimmed().toLower();
    const bool hideOutdated = CBHideOutdatedRecipees->isChecked();
    QTableView* g = SGCaALkMgRecipeSel;
    for (int row = 0; row < Model->rowCount(); ++row) {
        // The comparison ignores case and outer blanks: " Mg " finds names containing "mg". An
        // empty filter hides nothing.
        const bool hidden = (hideOutdated && Model->IsOutdated(row)) || (!filter.isEmpty() && !Model->Name(row).toLower().contains(filter));
        g->setRowHidden(row, hidden);
        if (!hidden) g->setRowHeight(row, kRowHeight);
    }
    // Tests the untrimmed text, so the clear sign also appears for a filter of blanks alone, which
    // hides no row.
    ImgDelFilter->setVisible(!ESGFilter->text().isEmpty());
    // The recipe selected before stays selected, hidden or not.
    int row = Model->RowOfRecipe(selectedRecipe_);
    // A recipe that is not in the list falls back to the first row.
    if (row < 0) row = 0;
    // With no rows the upper bound of the clamp below would be -1, under its lower bound, which
    // std::clamp does not allow.
    if (Model->rowCount() == 0) return;
    g->setCurrentIndex(Model->index(row, TRecipeListModel::ColName));
    const int visible = std::max(1, g->viewport()->height() / kRowHeight);
    // Aims half a page above the selected row: with a viewport of 440 there is room for 10 rows,
    // so row 50 gives top row 45, while row 3 would give -2 and is clamped to 0.
    const int top = std::clamp(std::min(Model->rowCount() - 1, row - visible / 2), 0, Model->rowCount() - 1);
    g->scrollTo(Model->index(top, TRecipeListModel::ColName), QAbstractItemView::PositionAtTop);
}

// Clearing a filter that has text emits textChanged, which runs PaintFilter; no call is needed
// here.
void TFormCaAlkMg_Recipe::ImgDelFilterClick() { ESGFilter->clear(); }

void TFormCaAlkMg_Recipe::ClearFilter() { ESGFilter->clear(); }

void TFormCaAlkMg_Recipe::LRecipeNotFoundClick() { MessageDlg(UiText(kRowNotIncludedText), mtInformation, mbOK); }

// Reads the grid's current row, not selectedRecipe_: the arrow keys move the row without changing
// selectedRecipe_, and the next PaintFilter moves the row back.
int TFormCaAlkMg_Recipe::SelectedRecipe() const {
    const QModelIndex i = SGCaALkMgRecipeSel->currentIndex();
    return i.isValid() ? Model->RecipeOfRow(i.row()) : -1;
}

void TFormCaAlkMg_Recipe::SGCaALkMgRecipeSelClickCell(int row) { pick(row); }

void TFormCaAlkMg_Recipe::pick(int row) {
    const int recipe = Model->RecipeOfRow(row);
    // A row without a recipe leaves the form open and changes nothing.
    if (recipe < 0) return;
    selectedRecipe_ = recipe;
    // Closes the form first, so what the change of recipe sets off runs with the chooser already
    // hidden.
    accept();
    // Tag 1 changes the recipe of the consumption by dosage and leaves the settings page alone;
    // any other value changes the page's recipe and then runs its change handler.
    if (Tag(this) == 1) {
        ctx_.Host.recipeInUse().chooseDosageRecipe(recipe);
    } else {
        page_.SelectRecipe(recipe);
        page_.ComboR_CAMRecipeTypeChange();
    }
}

// Returning true swallows the key. Escape closes the form from the grid as well as from the filter
// box.
bool TFormCaAlkMg_Recipe::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
        // Enter picks in the grid only; in the filter box it goes on to the normal handling.
        if (watched == SGCaALkMgRecipeSel && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            const QModelIndex i = SGCaALkMgRecipeSel->currentIndex();
            if (i.isValid()) pick(i.row());
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}
