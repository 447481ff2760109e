/*
 * Rates the nutrient values in the editors and shows the outcome as a coloured grid, score bars
 * and a warning. The editors hold the current values; NutrientCheck() reads nitrate, phosphate and
 * ammonium from them, has the free function of the same name compute a result and spreads it over
 * the grid model, the bars and the warning. A changed editor leads there through nutrientChange,
 * while a saved measurement or a newly shown tank first fills the editors. The check can also be
 * run by its handler name and by a start-up step. The widgets have to be built before the first
 * check.
 */
#include "dosing/ui/NutrientCheckPage.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

#include "core/Numbers.h"
#include "core/AppState.h"
#include "core/ui/Artwork.h"
#include "core/ui/PageKit.h"
#include "core/ui/UiHelpers.h"
#include "core/ui/widgets/Controls.h"
#include "storage/MeasurementFile.h"
#include "core/ui/widgets/TextStyle.h"
#include "core/ui/PageRegistry.h"
#include "core/ui/MeasurementLog.h"
#include "core/ui/PageNumbers.h"

namespace {
// The start-up paints the check after the tank's pages (the start values: nitrate 2.0 and
// phosphate 0.05 mg/l until measurements replace them).
constexpr int kStepPaintCheck = 690;
constexpr double kStartNO3 = 2.0, kStartPO4 = 0.05;
// The heights add up to the grid's full size, and the warning is placed from the same numbers.
// With four types the grid is 42 + 4 * 28 + 4 = 158 pixels high and ends at 420.
constexpr int kGridTop = 262, kGridHeaderHeight = 42, kGridRowHeight = 28;

QColor color(const TRgb& c) { return QColor(c.r, c.g, c.b); }

// The bar's colour says at a glance how far from optimal a score is.
QColor scoreColor(int score) {
    // The limits are inclusive and tested from the top down: 70 is well suited, 69 and 40 are
    // limited, 39 is not suitable. Swapping the two tests would give high scores the middle
    // colour.
    if (score >= 70) return color(SuitabilityColor(TSuitability::WellSuited));
    if (score >= 40) return color(SuitabilityColor(TSuitability::Limited));
    return color(SuitabilityColor(TSuitability::NotSuitable));
}
} // namespace

// Announces a full reset, because the headings as well as the cells come from the result. The
// assignment has to stay between the two calls, so that views drop what they knew of the old
// contents and read the new.
void TNutrientCheckGridModel::setResult(const TNutrientCheckResult& result) {
    beginResetModel();
    result_ = result;
    endResetModel();
}

// A valid parent means a question about the children of a cell; a flat table has none, so the
// answer is 0. The heading row of the result is not counted.
int TNutrientCheckGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kNutrientTypeCount; }

int TNutrientCheckGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kNutrientCheckColumns; }

// Row 0 of result_.cells holds the headings while suitability has no such entry, so the two are
// indexed differently: row 2 of the view reads cells[3] but suitability[2].
QVariant TNutrientCheckGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = index.row(), column = index.column();
    switch (role) {
    case Qt::DisplayRole: return result_.cells[static_cast<size_t>(row + 1)][static_cast<size_t>(column)];
    case Qt::TextAlignmentRole:
        // Columns 1 to 4 are centred; the first column and those from 5 on are left-aligned.
        return column >= 1 && column <= 4 ? QVariant(Qt::AlignCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole: {
        TRgb c;
        // The last column is coloured by the row's suitability and is tested first, so it never
        // takes a column colour. The others use NutrientColumnColor where it supplies one;
        // otherwise the empty value leaves the view's own text colour.
        if (column == kNutrientCheckColumns - 1) return color(SuitabilityColor(result_.suitability[static_cast<size_t>(row)]));
        if (NutrientColumnColor(column, c)) return color(c);
        return {};
    }
    default: return {};
    }
}

// The range test comes before the access to cells[0], so a section outside the columns gives an
// empty value instead of reading past the headings.
QVariant TNutrientCheckGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kNutrientCheckColumns) return {};
    if (role == Qt::DisplayRole) return result_.cells[0][static_cast<size_t>(section)];
    return {};
}

NutrientCheckPage::NutrientCheckPage(TPageContext& ctx, const TMeasurementLog& log, QWidget* page) : QObject(page), ctx_(ctx) {
    setObjectName(QStringLiteral("NutrientCheckPage"));
    // Has to come first: it creates the editors, the model and the bars that all later steps use.
    build(page);
    // The start values are set before the change signals are connected, so they do not set off
    // checks of half-filled editors; the call at the end of the constructor does the first check
    // with both in place.
    SE_NutrientInfo_NO3->setValue(kStartNO3);
    SE_NutrientInfo_PO4->setValue(kStartPO4);
    connect(SE_NutrientInfo_NO3, &TFloatSpinEdit::Change, this, &NutrientCheckPage::SE_NutrientInfo_NO3Change);
    connect(SE_NutrientInfo_PO4, &TFloatSpinEdit::Change, this, &NutrientCheckPage::SE_NutrientInfo_PO4Change);
    connect(SE_NutrientInfo_NH4, &TFloatSpinEdit::Change, this, &NutrientCheckPage::SE_NutrientInfo_NH4Change);
    connect(SE_NutrientInfo_NO2, &TFloatSpinEdit::Change, this, &NutrientCheckPage::SE_NutrientInfo_NO2Change);
    // The stored function uses this page, so the page has to live as long as the handler can be
    // called. The same holds for the paint step below.
    ctx_.Handlers.setHandler(QStringLiteral("NutrientCheck"), [this] { NutrientCheck(); });
    connect(&log, &TMeasurementLog::measurementSaved, this, &NutrientCheckPage::FindLastWPsSaved);
    ctx_.Steps.PaintStage.add(kStepPaintCheck, [this] { NutrientCheck(); });
    ctx_.Host.addPage(*this, *this);
    NutrientCheck();
}

void NutrientCheckPage::build(QWidget* p) {
    PageHeader(p, "LNutrientCheckHeader");
    // The four values, each with its name and unit.
    struct Editor {
        // One row of the table below. target is the address of the page's field, through which the
        // loop stores the new editor; without it the field would stay unset.
        const char* label;
        const char* name;
        int decimals;
        double step;
        TFloatSpinEdit** target;
    };
    const Editor editors[] = {
        {"LNCheck_NO3", "SE_NutrientInfo_NO3", 2, 0.1, &SE_NutrientInfo_NO3},
        {"LNCheck_PO4", "SE_NutrientInfo_PO4", 3, 0.01, &SE_NutrientInfo_PO4},
        {"LNCheck_NH4", "SE_NutrientInfo_NH4", 3, 0.01, &SE_NutrientInfo_NH4},
        {"LNCheck_NO2", "SE_NutrientInfo_NO2", 3, 0.01, &SE_NutrientInfo_NO2},
    };
    // Rows are 34 pixels apart and 26 high, which leaves a gap of 8; the four editors start at 52,
    // 86, 120 and 154.
    int y = 52;
    for (const Editor& e : editors) {
        auto* l = named(new QLabel(p), e.label);
        l->setGeometry(16, y, 110, 26);
        SetTextStyle(l, u"font-weight: bold;");
        auto* edit = named(new TFloatSpinEdit(p, e.decimals, e.step), e.name);
        edit->setDesignRange(0, 1000);
        edit->setBelowBecomes(0); // a negative value typed becomes 0
        edit->setGeometry(128, y, 96, 26);
        auto* unit = new QLabel(QStringLiteral("[mg/l]"), p);
        unit->setGeometry(230, y, 42, 26);
        *e.target = edit;
        y += 34;
    }
    ImgNo3Po4Hint01 = named(new TImage(p), "ImgNo3Po4Hint01");
    ImgNo3Po4Hint01->setPicture(Artwork::SignPicture(Artwork::Sign::Info, 22));
    ImgNo3Po4Hint01->setGeometry(274, 54, 22, 22);

    // The four scores, each a bar from poor to optimal.
    auto* bad = named(new QLabel(p), "LNutrientCheckBad");
    auto* good = named(new QLabel(p), "LNutrientCheckGood");
    bad->setGeometry(470, 44, 120, 18);
    good->setGeometry(596, 44, 124, 18);
    good->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* l : {bad, good}) SetTextStyle(l, u"color: #606060; font-size: 11px;");
    for (int i = 0; i < kNutrientScoreCount; ++i) {
        // Uses the same distance of 34 as the editors. The bars run from x 470 to 720, where the
        // captions for poor and optimal above them begin and end. Object names count from 1, the
        // array from 0.
        const int top = 64 + i * 34;
        auto* caption = named(new QLabel(p), QStringLiteral("LNutrientsCheckTxt%1").arg(i + 1));
        caption->setGeometry(300, top, 166, 30);
        caption->setWordWrap(true);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        SetTextStyle(caption, u"font-size: 11px;");
        TPercentBar* b = named(new TPercentBar(p), QStringLiteral("PBNutrientScore%1").arg(i + 1));
        b->setGeometry(470, top + 6, 250, 18);
        PBNutrientScore[static_cast<size_t>(i)] = b;
    }

    auto* gridHeader = named(new QLabel(p), "LNutrientCheckHeaderSG");
    gridHeader->setGeometry(16, kGridTop - 28, 700, 24);
    SetTextStyle(gridHeader, u"font-weight: bold; font-size: 14px; color: #1c4e80;");
    // The page object owns the model, since a Qt view does not take ownership of the model it is
    // given.
    Model = new TNutrientCheckGridModel(this);
    SGNutrientCheck = named(new QTableView(p), "SGNutrientCheck");
    SGNutrientCheck->setModel(Model);
    // The height covers the header and all rows, which is needed because both scroll bars are
    // switched off below: a row that did not fit could not be reached.
    SGNutrientCheck->setGeometry(16, kGridTop, 706, kGridHeaderHeight + kNutrientTypeCount * kGridRowHeight + 4);
    SGNutrientCheck->verticalHeader()->hide();
    SGNutrientCheck->setSelectionMode(QAbstractItemView::NoSelection);
    SGNutrientCheck->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGNutrientCheck->setFocusPolicy(Qt::NoFocus);
    SGNutrientCheck->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SGNutrientCheck->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SGNutrientCheck->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    SGNutrientCheck->horizontalHeader()->setFixedHeight(kGridHeaderHeight);
    // Fixed sections cannot be dragged by the user; their widths are set by layoutColumns.
    SGNutrientCheck->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The hidden vertical header still decides the height of the rows, so this line is needed
    // although the header is never seen.
    SGNutrientCheck->verticalHeader()->setDefaultSectionSize(kGridRowHeight);
    QFont f = SGNutrientCheck->font();
    f.setPointSize(GridFontPointSize(p->logicalDpiY()));
    SGNutrientCheck->setFont(f);
    // The two-line headings fit their narrow columns one point smaller.
    f.setPointSize(f.pointSize() - 1);
    SGNutrientCheck->horizontalHeader()->setFont(f);

    // Leaves 16 pixels below the grid: with four types it is 262 + 42 + 112 + 20 = 436, and the
    // grid ends at 420. More types push the warning down with the grid.
    const int warningTop = kGridTop + kGridHeaderHeight + kNutrientTypeCount * kGridRowHeight + 20;
    ImgNO4IsZeroWarning = named(new TImage(p), "ImgNO4IsZeroWarning");
    ImgNO4IsZeroWarning->setPicture(Artwork::SignPicture(Artwork::Sign::Warning, 32));
    ImgNO4IsZeroWarning->setGeometry(16, warningTop, 32, 32);
    LNO4IsZeroWarning = named(new QLabel(p), "LNO4IsZeroWarning");
    LNO4IsZeroWarning->setGeometry(56, warningTop - 4, 666, 44);
    LNO4IsZeroWarning->setWordWrap(true);
    SetTextStyle(LNO4IsZeroWarning, u"color: #c00000; font-weight: bold;");
}

void NutrientCheckPage::layoutColumns() {
    // The columns share the grid's width inside its frame (it has no scroll bars; the view's own
    // width is known before the page is first shown); the last one takes what the rounding leaves.
    const int width = SGNutrientCheck->width() - 2 * SGNutrientCheck->frameWidth();
    int used = 0;
    for (int c = 0; c < kNutrientCheckColumns - 1; ++c) {
        // Rounds each share to whole pixels: 15 percent of 704 is 105.6 and becomes 106. The sum
        // of the rounded widths is kept in used, so rounding errors do not pile up at the right
        // edge.
        const int w = ClampedInt(std::nearbyint(width * kNutrientColumnPercent[static_cast<size_t>(c)] / 100.0));
        SGNutrientCheck->setColumnWidth(c, w);
        used += w;
    }
    // The lower bound of 0 keeps the width from turning negative should the other columns already
    // use up the whole grid.
    SGNutrientCheck->setColumnWidth(kNutrientCheckColumns - 1, std::max(0, width - used));
}

// A negative entry is replaced by 0, and the change this causes enters here again; 0 passes the
// test, so the check runs in that inner call and the outer one returns without a second run.
void NutrientCheckPage::nutrientChange(TFloatSpinEdit* editor) {
    if (editor->value() < 0) {
        // Its own change runs the check.
        editor->setValue(0);
        return;
    }
    NutrientCheck();
}

void NutrientCheckPage::NutrientCheck() {
    // The leading :: is required: inside the class the plain name means this method, which takes
    // no values, and would hide the free function.
    const TNutrientCheckResult r = ::NutrientCheck(SE_NutrientInfo_NO3->value(), SE_NutrientInfo_PO4->value(), SE_NutrientInfo_NH4->value());
    Model->setResult(r);
    layoutColumns();
    for (int i = 0; i < kNutrientScoreCount; ++i) {
        TPercentBar* b = PBNutrientScore[static_cast<size_t>(i)];
        b->setPosition(r.scores[static_cast<size_t>(i)]);
        // The colour is lightened by a factor of 1.6, so the bars are paler than the same rating
        // colours in the grid.
        b->setBarColor(scoreColor(r.scores[static_cast<size_t>(i)]).lighter(160));
    }
    // Icon and text follow the same flag and so appear and vanish together.
    ImgNO4IsZeroWarning->setVisible(r.phosphateWarning);
    LNO4IsZeroWarning->setVisible(r.phosphateWarning);
}

void NutrientCheckPage::FindLastWPsSaved() {
    // Without measurements the values shown stay.
    if (ctx_.State.LocalMeasurements.count() == 0) return;
    // Each editor that changes runs the check at once, so checks in between mix new and old
    // values, such as the new nitrate with the previous phosphate. The check after the last change
    // sees the complete set.
    const NutrientValues v = ::FindLastWPsSaved(ctx_.State);
    SE_NutrientInfo_NO2->setValue(v.NO2);
    SE_NutrientInfo_NO3->setValue(v.NO3);
    SE_NutrientInfo_PO4->setValue(v.PO4);
    SE_NutrientInfo_NH4->setValue(v.NH4);
}

// Page 13.
template <>
void PageEntry<NutrientCheckPage>(TPageMaking& m) {
    m.Pages.add<NutrientCheckPage>({.pages = {Page::NutrientCheck}}, m.madeLate<NutrientCheckPage>([&m] {
        // The measurement log has to be available when this runs, because the constructor takes it
        // by reference and connects to its signal.
        return new NutrientCheckPage(m.Ctx, *m.Pages.get<TMeasurementLog>(), m.Ctx.Host.page(Page::NutrientCheck));
    }),
                                   [&m](NutrientCheckPage&) { m.finishPages({Page::NutrientCheck}); });
}
