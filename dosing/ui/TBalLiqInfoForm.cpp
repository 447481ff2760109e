/*
 * Builds and fills an information dialog of six stacked pages on dosing with liquid solutions:
 * explanations, container reach, a salinity compensation table and label cards that can be copied
 * as a picture. ShowPage picks the page, then FormShow pulls the hand-over values, editors, recipe
 * and chosen salt from the shared dosing context and paints every page, not just the current one.
 * PContrInfoChange comes last, because it measures the finished texts and sizes the window to the
 * current page. Edits of the salinity or of the compensation choice repaint the table alone. A
 * language change runs FormShow again while the form is visible.
 */
#include "dosing/ui/TBalLiqInfoForm.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QUrl>
#include <cmath>

#include "core/AppState.h"
#include "core/FormatSettings.h"
#include "core/Numbers.h"
#include "core/Units.h"
#include "core/ui/Artwork.h"
#include "core/ui/Dialogs.h"
#include "core/ui/PageKit.h"
#include "core/ui/PlacedControls.h"
#include "core/ui/UnitSettings.h"
#include "core/ui/widgets/Controls.h"
#include "dosing/ui/DosingControls.h"
#include "dosing/LiquidDosing.h"
#include "dosing/SalinityCompensation.h"
#include "dosing/ui/DosingContext.h"
#include "i18n/TextTable.h"
#include "online/Endpoints.h"
#include "storage/SettingsModel.h"
#include "tables/CamRecipes.h"
#include "core/ui/PageRegistry.h"
#include "core/ui/LanguageApplication.h"
#include "core/ui/PageNumbers.h"

using namespace PlacedControls;

namespace {
// The card texts of this form: rows of the program's own range.
constexpr int kRowFillUpPrefix = 2500, kRowFillUpSuffix = 2501, kRowCaSentence = 2502, kRowMgSentence = 2503,
              kRowAlkSentenceDh = 2504, kRowAlkSentenceMeq = 2505, kRowAtWord = 2506, kRowVolumeLitres = 2507,
              kRowVolumeGallons = 2508, kRowCopyFailed = 2509;

// The grid pitch is these sizes plus a gap of 4. The second column therefore starts at 8 + 252 =
// 260 and the second row at 8 + 210 = 218.
constexpr int kCardWidth = 248, kCardHeight = 206;
// The blue of the table's day and compensation columns (0xFF9433 as blue-green-red).
const QColor kCompensationBlue(0x33, 0x94, 0xff);

// Draws the formula as text on a transparent 72 x 18 pixmap, the same size as the picture controls
// that take it. Text beyond that rectangle is cut off, so a longer formula needs a wider pixmap
// and a wider control.
QPixmap formulaPicture(const QString& formula) {
    QPixmap pm(72, 18);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QFont f = p.font();
    f.setPointSize(8);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x1c, 0x4e, 0x80));
    p.drawText(pm.rect(), Qt::AlignLeft | Qt::AlignVCenter, formula);
    return pm;
}

// The outline is a white box; the lower part is filled with a lightened container colour. The
// index goes into the colour table unchecked, so callers must keep to 0 to 4 as buildReach does.
QPixmap containerPicture(int c) {
    QPixmap pm(28, 36);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x33, 0x47, 0x5b), 1.2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(3, 4, 22, 30), 3, 3);
    p.setBrush(QColor(QString::fromLatin1(DosingControls::kContainerColors[c])).lighter(140));
    p.drawRoundedRect(QRectF(5, 14, 18, 18), 2, 2);
    return pm;
}

// The explanations follow their text: each line at its own width, wrapped only beyond
// maxWidth, and as high as the lines need.
void fitToText(QLabel* l, int maxWidth) {
    // The font from a style sheet applies only after polishing. Without this call a label that has
    // not been shown yet could be measured in the wrong font.
    l->ensurePolished();
    // With wrapping off, the size hint gives the width of the longest line. Wrapping then goes
    // back on, as heightForWidth needs it to count the wrapped lines.
    l->setWordWrap(false);
    const int natural = l->sizeHint().width();
    l->setWordWrap(true);
    const int w = std::min(natural, maxWidth);
    l->resize(w, l->heightForWidth(w));
}

// Both edges are in the parent's coordinates and lie one pixel past the widget, so they compare
// only between siblings. A widget at x 12 with width 640 gives 652.
int rightOf(const QWidget* w) { return w->x() + w->width(); }
int bottomOf(const QWidget* w) { return w->y() + w->height(); }

// The widest explanation before it wraps, and the room around the page's content.
constexpr int kMaxTextWidth = 640;
// PContrInfoChange adds these to the outermost edges of the content when it works out the window
// size.
constexpr int kMarginRight = 16, kMarginBottom = 36;

QLabel* cardLabel(QWidget* parent, const char* name, int x, int y, int w, int h, const char* style = nullptr) {
    QLabel* l = Label(parent, name, x, y, w, h, style);
    l->setWordWrap(true);
    return l;
}
} // namespace

// The context and the dosing data are kept as references, so both must outlive the form. The
// controls are built without their translated texts; these come with the first FormShow.
TBalLiqInfoForm::TBalLiqInfoForm(TPageContext& ctx, TDosingContext& dosing, const TLanguageApplication& language, QWidget* parent)
    : QDialog(parent), ctx_(ctx), dosing_(dosing) {
    setObjectName(QStringLiteral("BalLiqInfoForm"));
    setWindowTitle(QStringLiteral("Information"));
    build();
    // The hook is stored in the dosing context, which can outlive the form. The guarded pointer
    // turns null when the form is destroyed, and a later call then does nothing.
    dosing_.ClearBalLiqReach = [form = QPointer<TBalLiqInfoForm>(this)] {
        if (form) form->ClearReach();
    };
    // A hidden form can skip the repaint, since ShowPage runs FormShow before it shows the form
    // again.
    connect(&language, &TLanguageApplication::applied, this, [this] {
        if (isVisible()) FormShow();
    });
}

// --- Building -------------------------------------------------------------------------------

void TBalLiqInfoForm::build() {
    // The order of the names fixes the page numbers. ShowPage, the captions in paintTexts and the
    // switch in PContrInfoChange rely on the same 0 to 5, so a page cannot be moved here alone.
    PContrInfo = named(new QStackedWidget(this), "PContrInfo");
    const char* const names[6] = {"DetermineConsumption", "StdSolution", "DoseDaily", "BalanceSalt", "ContainerLabels", "TabSheet1"};
    for (size_t i = 0; i < 6; ++i) {
        Pages[i] = named(new QWidget(PContrInfo), names[i]);
        PContrInfo->addWidget(Pages[i]);
    }
    // 0: what to measure.
    LStep1 = Label(Pages[0], "LStep1", 12, 10, 520, 22, kBold);
    LDetermineConsumptionInfo = Label(Pages[0], "LDetermineConsumptionInfo", 12, 40, 540, 90);
    // 1: mixing the stock solutions in three steps.
    LStep2 = Label(Pages[1], "LStep2", 12, 10, 520, 22, kBold);
    for (size_t i = 0; i < 3; ++i) {
        Panel[i] = named(new QWidget(Pages[1]), (QByteArray("Panel") + QByteArray::number(static_cast<int>(i) + 1)).constData());
        // These places are provisional: fitPageTexts stacks the panels again by the height of
        // their texts, and PContrInfoChange sets their width.
        Panel[i]->setGeometry(12, 40 + 110 * static_cast<int>(i), 540, 104);
        Panel[i]->setAttribute(Qt::WA_StyledBackground);
        // A plain QWidget paints a style sheet background only with WA_StyledBackground set. The
        // selector by object name keeps the border off the labels inside the panel.
        Panel[i]->setStyleSheet(QStringLiteral("#%1 { background: #f4f6f9; border: 1px solid #c8d0da; border-radius: 4px; }").arg(Panel[i]->objectName()));
        QLabel* nr = Label(Panel[i], (QByteArray("LMixStepNr") + QByteArray::number(static_cast<int>(i) + 1)).constData(), 8, 8, 24, 24,
                           "font-weight: bold; font-size: 16px; color: #1c4e80;");
        nr->setText(QString::number(static_cast<int>(i) + 1));
        LMixLiqSolutions[i] = Label(Panel[i], (QByteArray("LMixLiqSolutions_") + QByteArray::number(static_cast<int>(i) + 1)).constData(),
                                    36, 8, 496, 90);
    }
    buildReach(Pages[2]);
    buildCompensation(Pages[3]);
    buildCards(Pages[4]);
    // 5: the correction.
    QLabel* a = Label(Pages[5], "LAdaptationMarkA", 12, 12, 20, 18, "font-weight: bold;");
    a->setText(QStringLiteral("a)"));
    QLabel* b = Label(Pages[5], "LAdaptationMarkB", 12, 52, 20, 18, "font-weight: bold;");
    b->setText(QStringLiteral("b)"));
    LAdaptationInfo = Label(Pages[5], "LAdaptationInfo", 36, 12, 540, 110);
}

// Makes one row per container, 38 high at a pitch of 40. paintReach later fills in the days, hides
// the rows without a full day and closes the gaps.
void TBalLiqInfoForm::buildReach(QWidget* page) {
    LStep5 = Label(page, "LStep5", 12, 10, 520, 22, kBold);
    LDailyDose_1 = Label(page, "LDailyDose_1", 12, 38, 540, 64);
    LBalLigContReach = Label(page, "LBalLigContReach", 12, 108, 540, 20, "font-weight: bold;");
    PanContReach = named(new QWidget(page), "PanContReach");
    PanContReach->setGeometry(12, 132, 300, 5 * 40);
    // The position in this string is the container index shared by the row arrays, the colour
    // table, the recipe letters in FormShow and ContainerReachDays. A change of order here has to
    // be made in all of them.
    const char letters[] = "CAMFT";
    for (size_t i = 0; i < 5; ++i) {
        const QByteArray l(1, letters[i]);
        QWidget* p = named(new QWidget(PanContReach), QByteArray("PanContReach_" + l).constData());
        p->setGeometry(0, 40 * static_cast<int>(i), 300, 38);
        PanContReachX[i] = p;
        ImgContX[i] = Picture(p, QByteArray("ImgCont_" + l).constData(), 0, 1, 28, 36, containerPicture(static_cast<int>(i)));
        LContX5[i] = Label(p, QByteArray("LCont_" + l + "5").constData(), 34, 9, 30, 20, "font-weight: bold; font-size: 14px;");
        // setStyleSheet replaces the earlier sheet as a whole, so weight and size are given again
        // along with the container's colour.
        LContX5[i]->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px; color: %1;").arg(QString::fromLatin1(DosingControls::kContainerColors[i])));
        LContX[i] = Label(p, QByteArray("LCont" + l).constData(), 70, 10, 220, 20, "font-weight: bold;");
    }
}

// Sets up the seven-column table, the choice between two ways of compensating and one panel for
// each way. The captions are still empty here and come from paintTexts.
void TBalLiqInfoForm::buildCompensation(QWidget* page) {
    LDosingRaiesSalinityInfo = Label(page, "LDosingRaiesSalinityInfo", 8, 6, 740, 34);
    SGBalLiqSalinityCompensation = named(new QTableWidget(page), "SGBalLiqSalinityCompensation");
    QTableWidget* t = SGBalLiqSalinityCompensation;
    t->setGeometry(8, 42, 749, 200);
    t->setColumnCount(7);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::Alignment(Qt::TextWordWrap));
    t->horizontalHeader()->setHighlightSections(false);
    // A scroll bar that stays on keeps the viewport width independent of the number of rows. The
    // column widths are shares of that width and would otherwise shift when the bar appears.
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->verticalHeader()->setDefaultSectionSize(20);
    t->horizontalHeader()->setMinimumHeight(36);

    RGCompensateSalRaiseType = named(new TRadioGroup(page), "RGCompensateSalRaiseType");
    RGCompensateSalRaiseType->setGeometry(8, 248, 749, 72);
    RGCompensateSalRaiseType->setItems({QString(), QString()});
    // The first choice is set before the signal is connected, because the click handler touches
    // the two panels made further down.
    RGCompensateSalRaiseType->setItemIndex(0);
    connect(RGCompensateSalRaiseType, &TRadioGroup::Click, this, &TBalLiqInfoForm::RGCompensateSalRaiseTypeClick);

    PanReplaceSaltwater2Correct = named(new QWidget(page), "PanReplaceSaltwater2Correct");
    PanReplaceSaltwater2Correct->setGeometry(8, 324, 749, 112);
    ImgReplaceSaltwater = Picture(PanReplaceSaltwater2Correct, "ImgReplaceSaltwater", 0, 4, 40, 40, Artwork::SignPicture(Artwork::Sign::Info, 40));
    LSalinityTankActual = Label(PanReplaceSaltwater2Correct, "LSalinityTankActual", 48, 4, 400, 18, "font-weight: bold;");
    SETanksActualSalinity = Editor(PanReplaceSaltwater2Correct, "SETanksActualSalinity", 48, 26, 80, 2, 0.1);
    SETanksActualSalinity->setDesignRange(0, 100);
    QLabel* psu = Label(PanReplaceSaltwater2Correct, "LSalinityTankActualUnit", 132, 30, 50, 18);
    psu->setText(QStringLiteral("[psu]"));
    LReplaceSaltwaterInfoTxt = Label(PanReplaceSaltwater2Correct, "LReplaceSaltwaterInfoTxt", 48, 58, 680, 48, kSmall);
    // An edited salinity recalculates the table directly. The value is read back from the editor,
    // while the hand-over keeps the one it came with.
    connect(SETanksActualSalinity, &TFloatSpinEdit::Change, this, &TBalLiqInfoForm::PaintSGBalLiqSalinityCompensation);

    // Lies exactly over the other panel. RGCompensateSalRaiseTypeClick shows the one that belongs
    // to the choice, 0 for the first panel and 1 for this one.
    PanLessSaltMixture2Correct = named(new QWidget(page), "PanLessSaltMixture2Correct");
    PanLessSaltMixture2Correct->setGeometry(8, 324, 749, 112);
    ImgReduceSaltAmountWC = Picture(PanLessSaltMixture2Correct, "ImgReduceSaltAmountWC", 0, 4, 40, 40, Artwork::SignPicture(Artwork::Sign::Info, 40));
    LNameSaltMixtureHeader = Label(PanLessSaltMixture2Correct, "LNameSaltMixtureHeader", 48, 4, 400, 18, "font-weight: bold;");
    PicSalzTyp = Picture(PanLessSaltMixture2Correct, "PicSalzTypInfo", 48, 26, 60, 47);
    LNameSaltMixture = Label(PanLessSaltMixture2Correct, "LNameSaltMixtureInfo", 114, 26, 300, 40);
    ButtonChangeSaltType = Button(PanLessSaltMixture2Correct, "ButtonChangeSaltType", 420, 30, 40, 26);
    ButtonChangeSaltType->setText(QStringLiteral(" >"));
    LLessSaltAtNextWCInfoTxt = Label(PanLessSaltMixture2Correct, "LLessSaltAtNextWCInfoTxt", 48, 78, 680, 32, kSmall);
    connect(ButtonChangeSaltType, &QPushButton::clicked, this, &TBalLiqInfoForm::ButtonChangeSaltTypeClick);
}

// Makes the frame of a label card with its coloured letter box and its footer, and hands the
// letter label back through the pointer. The colour index must be valid for the container colours;
// the two trace cards share index 4.
QWidget* TBalLiqInfoForm::card(QWidget* parent, const char* name, int column, int row, const char* letterName, QLabel** letter, int colour) {
    auto* c = named(new QWidget(parent), name);
    c->setGeometry(8 + column * (kCardWidth + 4), 8 + row * (kCardHeight + 4), kCardWidth, kCardHeight);
    c->setAttribute(Qt::WA_StyledBackground);
    c->setStyleSheet(QStringLiteral("#%1 { background: white; border: 1px solid #6a7a8a; }").arg(QString::fromLatin1(name)));
    *letter = Label(c, letterName, 8, 8, 36, 36);
    (*letter)->setAlignment(Qt::AlignCenter);
    (*letter)->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 20px; border-radius: 6px; background: %1;")
                                 .arg(QString::fromLatin1(DosingControls::kContainerColors[colour])));
    auto* footer = Label(c, (QByteArray(name) + "Footer").constData(), 8, kCardHeight - 20, kCardWidth - 16, 16, "font-size: 9px; color: #6a7a8a;");
    footer->setAlignment(Qt::AlignCenter);
    // The number of slots already filled is the index of the next free one: 0 for the first card,
    // 1 for the second. This needs the array to start out with null pointers and to have a slot
    // for each of the six cards.
    Footers[static_cast<size_t>(std::count_if(Footers.begin(), Footers.end(), [](QLabel* l) { return l != nullptr; }))] = footer;
    return c;
}

// Places the controls of the six cards on a grid of three columns and two rows. Controls for a
// formula and for a product name are both made here, some in the same place; paintCards decides
// which of them show.
void TBalLiqInfoForm::buildCards(QWidget* page) {
    const char* amount = "font-weight: bold;";
    PanC = card(page, "PanC", 0, 0, "LCaLetter", &LCaLetter, 0);
    LR_C1 = cardLabel(PanC, "LR_C1", 50, 8, 70, 18, amount);
    LR_C1->setAlignment(Qt::AlignRight | Qt::AlignTop);
    LR_C2 = cardLabel(PanC, "LR_C2", 124, 8, 116, 18);
    ImgCFormula = Picture(PanC, "ImgCFormula", 50, 28, 72, 18, formulaPicture(QStringLiteral("CaCl2 · 2 H2O")));
    // Shares its place with the formula picture. paintCards shows this label when the recipe names
    // a product and the picture otherwise.
    LCaSalt = cardLabel(PanC, "LCaSalt", 50, 28, 190, 32, kSmall);
    LR_C3 = cardLabel(PanC, "LR_C3", 8, 66, 232, 32, kSmall);
    LRes_C1 = cardLabel(PanC, "LRes_C1", 8, 108, 50, 18, amount);
    LRes_C1->setAlignment(Qt::AlignRight | Qt::AlignTop);
    LRes_C2 = cardLabel(PanC, "LRes_C2", 62, 108, 178, 32);
    LRes_C3 = cardLabel(PanC, "LRes_C3", 8, 146, 232, 32, kSmall);

    PanAlk = card(page, "PanAlk", 1, 0, "LAlkLetter", &LAlkLetter, 1);
    LR_A1 = cardLabel(PanAlk, "LR_A1", 50, 8, 70, 18, amount);
    LR_A1->setAlignment(Qt::AlignRight | Qt::AlignTop);
    LR_A2 = cardLabel(PanAlk, "LR_A2", 124, 8, 44, 18);
    Img_A1 = Picture(PanAlk, "Img_A1", 170, 8, 72, 18, formulaPicture(QStringLiteral("NaHCO3")));
    LR_A4 = cardLabel(PanAlk, "LR_A4", 50, 28, 70, 18, amount);
    LR_A4->setAlignment(Qt::AlignRight | Qt::AlignTop);
    LR_A5 = cardLabel(PanAlk, "LR_A5", 124, 28, 44, 18);
    Img_A2 = Picture(PanAlk, "Img_A2", 170, 28, 72, 18, formulaPicture(QStringLiteral("Na2CO3")));
    // Sits below the two salt rows, and paintCards shows it only for a recipe with a product, when
    // the second row and both formulas are hidden.
    LAlkSalt = cardLabel(PanAlk, "LAlkSalt", 50, 48, 190, 18, kSmall);
    LR_A3 = cardLabel(PanAlk, "LR_A3", 8, 66, 232, 32, kSmall);
    LRes_A1 = cardLabel(PanAlk, "LRes_A1", 8, 108, 50, 18, amount);
    LRes_A1->setAlignment(Qt::AlignRight | Qt::AlignTop);
    LRes_A2 = cardLabel(PanAlk, "LRes_A2", 62, 108, 178, 32);
    LRes_A3 = cardLabel(PanAlk, "LRes_A3", 8, 146, 232, 32, kSmall);

    PanMg = card(page, "PanMg", 0, 1, "LMgLetter", &LMgLetter, 2);
    LR_M1 = cardLabel(PanMg, "LR_M1", 50, 8, 70, 18, amount);
    LR_M1->setAlignment(Qt::AlignRight | Qt::AlignTop);
    LR_M2 = cardLabel(PanMg, "LR_M2", 124, 8, 44, 18);
    Img_M1 = Picture(PanMg, "Img_M1", 170, 8, 72, 18, formulaPicture(QStringLiteral("MgCl2 · 6 H2O")));
    LR_M3 = cardLabel(PanMg, "LR_M3", 50, 28, 70, 18, amount);
    LR_M3->setAlignment(Qt::AlignRight | Qt::AlignTop);
    LR_M4 = cardLabel(PanMg, "LR_M4", 124, 28, 44, 18);
    Img_M2 = Picture(PanMg, "Img_M2", 170, 28, 72, 18, formulaPicture(QStringLiteral("MgSO4 · 7 H2O")));
    LMgSalt = cardLabel(PanMg, "LMgSalt", 50, 48, 190, 18, kSmall);
    LR_M5 = cardLabel(PanMg, "LR_M5", 8, 66, 232, 32, kSmall);
    LRes_M1 = cardLabel(PanMg, "LRes_M1", 8, 108, 50, 18, amount);
    LRes_M1->setAlignment(Qt::AlignRight | Qt::AlignTop);
    LRes_M2 = cardLabel(PanMg, "LRes_M2", 62, 108, 178, 32);
    LRes_M3 = cardLabel(PanMg, "LRes_M3", 8, 146, 232, 32, kSmall);

    // Unlike the three cards before it, this one has no raise volume. Its lower line is a fixed
    // text set once here and left alone by paintTexts.
    PanFreeSalt = card(page, "PanFreeSalt", 1, 1, "LFreeSaltLetter", &LFreeSaltLetter, 3);
    LR_F1 = cardLabel(PanFreeSalt, "LR_F1", 50, 8, 70, 18, amount);
    LR_F1->setAlignment(Qt::AlignRight | Qt::AlignTop);
    LR_F2 = cardLabel(PanFreeSalt, "LR_F2", 124, 8, 116, 34);
    LR_F3 = cardLabel(PanFreeSalt, "LR_F3", 8, 66, 232, 32, kSmall);
    LRes_F2 = cardLabel(PanFreeSalt, "LRes_F2", 8, 108, 232, 18);
    LRes_F2->setText(QString::fromUtf8("für natürliche Salzmischung"));

    PanSepTraceA = card(page, "PanSepTraceA", 2, 0, "LSepTraceLetterA", &LSepTraceLetterA, 4);
    LR_T5 = cardLabel(PanSepTraceA, "LR_T5", 50, 8, 190, 34, "font-weight: bold;");
    LR_T1 = cardLabel(PanSepTraceA, "LR_T1", 8, 50, 70, 18, amount);
    LR_T1->setAlignment(Qt::AlignRight | Qt::AlignTop);
    LR_T2 = cardLabel(PanSepTraceA, "LR_T2", 82, 50, 40, 18);
    LR_T3 = cardLabel(PanSepTraceA, "LR_T3", 124, 50, 116, 34, kSmall);
    LR_T4 = cardLabel(PanSepTraceA, "LR_T4", 8, 92, 232, 32, kSmall);

    PanSepTraceB = card(page, "PanSepTraceB", 2, 1, "LSepTraceLetterB", &LSepTraceLetterB, 4);
    PanSepTraceB->move(PanSepTraceA->pos()); // only one of the two trace cards shows
    LR_T6B = cardLabel(PanSepTraceB, "LR_T6B", 50, 8, 190, 34, "font-weight: bold;");
    LR_T1B = cardLabel(PanSepTraceB, "LR_T1B", 8, 48, 232, 32, kSmall);
    LR_T2B = cardLabel(PanSepTraceB, "LR_T2B", 8, 80, 232, 32, kSmall);
    LR_T3B = cardLabel(PanSepTraceB, "LR_T3B", 8, 114, 70, 18, amount);
    LR_T3B->setAlignment(Qt::AlignRight | Qt::AlignTop);
    LR_T4B = cardLabel(PanSepTraceB, "LR_T4B", 82, 114, 60, 18);
    LR_T5B = cardLabel(PanSepTraceB, "LR_T5B", 8, 140, 232, 32, kSmall);

    // The button goes below both card rows, at y = 8 + 2 * 210 + 4 = 432. Its x is provisional, as
    // PContrInfoChange centres it once the width of the page is known.
    BtnCopy2ClipBoard = Button(page, "BtnCopy2ClipBoard", 8, 8 + 2 * (kCardHeight + 4) + 4, 160, 28);
    connect(BtnCopy2ClipBoard, &QPushButton::clicked, this, &TBalLiqInfoForm::BtnCopy2ClipBoardClick);
}

// --- Showing --------------------------------------------------------------------------------

const TCAM_Recipe& TBalLiqInfoForm::recipeInUse() const { return CamRecipe(ctx_.State.CurrentCamRecipeNr, ctx_.Settings.OwnRecipe); }

// The page is set before FormShow, because FormShow ends by sizing the window to the current page.
// Numbers out of range are clamped, so -1 opens page 0 and 9 opens page 5.
void TBalLiqInfoForm::ShowPage(int page) {
    PContrInfo->setCurrentIndex(std::clamp(page, 0, 5));
    FormShow();
    show();
    raise();
}

// Refreshes the whole form from the shared dosing state. Texts and card visibility have to be done
// before the final PContrInfoChange, which derives the window size from them.
void TBalLiqInfoForm::FormShow() {
    const TBalLiqHandOver& h = dosing_.HandOver;
    const TCAM_Recipe& r = recipeInUse();
    // 1: the salt mix.
    const TChosenSalt salt = dosing_.ChosenSalt ? dosing_.ChosenSalt() : TChosenSalt{};
    // Without a ChosenSalt callback the salt is a default-made record, and its name and picture
    // are what is put here.
    LNameSaltMixture->setText(salt.Name);
    PicSalzTyp->setPicture(salt.Picture);
    // 3: the raise volumes.
    const QChar sep = LocaleDecimalSeparator();
    // The raise volumes are shown with one decimal and the decimal separator of the locale. The
    // sentences beside them come from paintTexts.
    LRes_C1->setText(FormatRealFixed(h.RaiseVolumeCa, 1, sep));
    LRes_A1->setText(FormatRealFixed(h.RaiseVolumeAlk, 1, sep));
    LRes_M1->setText(FormatRealFixed(h.RaiseVolumeMg, 1, sep));
    // 4 to 7: the texts, the letters and the cards.
    paintTexts();
    const QString letters[5] = {r.ContLetter_Ca, r.ContLetter_Alk, r.ContLetter_Mg, r.ContLetter_Salt, r.ContLetter_SepTrace};
    // The recipe's letters replace those on the reach rows and on the cards, in the container
    // order of buildReach. Both trace cards get the fifth letter.
    for (size_t i = 0; i < 5; ++i) LContX5[i]->setText(letters[i]);
    LCaLetter->setText(letters[0]);
    LAlkLetter->setText(letters[1]);
    LMgLetter->setText(letters[2]);
    LFreeSaltLetter->setText(letters[3]);
    LSepTraceLetterA->setText(letters[4]);
    LSepTraceLetterB->setText(letters[4]);
    paintCards(r);
    // 9: the compensation table starts from the salinity handed over.
    {
        // The flag is put back to its earlier value after the editor is set, so FormShow leaves it
        // as it found it even when called during a larger update.
        const bool was = ctx_.State.GuiUpdating;
        SetLinked(SETanksActualSalinity, h.CompensationSalinity);
        ctx_.State.GuiUpdating = was;
    }
    // 10, 11: the reach and the compensation.
    paintReach();
    // Calling the handler directly brings the two panels in line with the current choice and also
    // paints the table with the salinity just set.
    RGCompensateSalRaiseTypeClick();
    PContrInfoChange();
}

// Sets the texts that depend on the language, the units, the container sizes and the tank. It runs
// on every FormShow, so a change in one of them is picked up at the next showing.
void TBalLiqInfoForm::paintTexts() {
    // Pairs of page index and text row. Page 5 has no row here and gets a fixed caption below.
    const std::pair<int, int> captions[] = {{0, 413}, {1, 416}, {2, 418}, {3, 419}, {4, 420}};
    for (const auto& [page, row] : captions) Pages[static_cast<size_t>(page)]->setWindowTitle(UiText(row));
    Pages[5]->setWindowTitle(QStringLiteral("Korrektur "));
    LStep1->setText(UiText(1169));
    LDetermineConsumptionInfo->setText(UiText(1715));
    LStep2->setText(UiText(416));
    for (size_t i = 0; i < 3; ++i) LMixLiqSolutions[i]->setText(UiText(1716 + static_cast<int>(i)));
    LStep5->setText(UiText(418));
    LDailyDose_1->setText(UiText(1719));
    LBalLigContReach->setText(UiText(372));
    LDosingRaiesSalinityInfo->setText(UiText(1720));
    LAdaptationInfo->setText(UiText(1721));
    LSalinityTankActual->setText(UiText(1008));
    LReplaceSaltwaterInfoTxt->setText(UiText(1009));
    LLessSaltAtNextWCInfoTxt->setText(UiText(1010));
    LNameSaltMixtureHeader->setText(UiText(1047));
    RGCompensateSalRaiseType->setTitle(UiText(1044));
    RGCompensateSalRaiseType->setItemCaption(0, UiText(1045));
    RGCompensateSalRaiseType->setItemCaption(1, UiText(1046));
    BtnCopy2ClipBoard->setText(UiText(644));

    // The label cards: the words beside the amounts, the fill-up, raise and volume lines.
    const AppState& s = ctx_.State;
    // The unit beside the weighed amounts follows the dosing volume setting: with 2 the variable
    // gram holds the ounce text, despite its name.
    const bool ounces = s.Units.DosingVolume == 2;
    const QString gram = ounces ? DosingUnitText(139, 2) : UiText(551);
    for (QLabel* l : {LR_C2, LR_A2, LR_A5, LR_M2, LR_M4}) l->setText(gram);
    LR_F2->setText(gram + QLatin1Char(' ') + UiText(381));
    LR_T5->setText(UiText(955));
    LR_T6B->setText(UiText(955));
    // The container sizes come in container order. Index 4 serves both trace cards, since either
    // of them may be the one on show.
    const std::array<int, 5>& ml = dosing_.Balling.Editors.ContainerMl;
    // The size stands between two text rows, so a translation can put words before and after the
    // number.
    const auto fillUp = [](int size) { return UiText(kRowFillUpPrefix) + QString::number(size) + UiText(kRowFillUpSuffix); };
    LR_C3->setText(fillUp(ml[0]));
    LR_A3->setText(fillUp(ml[1]));
    LR_M5->setText(fillUp(ml[2]));
    LR_F3->setText(fillUp(ml[3]));
    LR_T4->setText(fillUp(ml[4]));
    LR_T5B->setText(fillUp(ml[4]));
    LRes_C2->setText(UiText(kRowCaSentence));
    LRes_M2->setText(UiText(kRowMgSentence));
    // The sentence says what RaiseVolumeAlk is: 1 meq/l with that unit, else 1 dKH.
    LRes_A2->setText(UiText(s.Units.Alkalinity == 2 ? kRowAlkSentenceMeq : kRowAlkSentenceDh));
    // The cast allows currentTank() to be called through the const reference; the record is only
    // read here. Without a tank the pointer stays null and the volume becomes 0.
    const TTAnkRec* t = s.TankCount > 0 ? const_cast<AppState&>(s).currentTank() : nullptr;
    const double litres = t ? t->Vol : 0;
    // Unit system 1 shows whole litres, and other systems show gallons with one decimal. A tank of
    // 250 litres gives "250" followed by the litre text.
    const QString volume = s.Units.System == 1 ? FormatRealFixed(litres, 0) + UiText(kRowVolumeLitres)
                                               : FormatRealFixed(Liter2Gal(litres), 1) + UiText(kRowVolumeGallons);
    for (QLabel* l : {LRes_C3, LRes_A3, LRes_M3}) l->setText(UiText(kRowAtWord) + volume);
    // The maker's address is printed on the labels only once it is configured.
    QString site = dosing_.MakerSite ? dosing_.MakerSite() : QString();
    if (IsPlaceholderUrl(QUrl(site))) site.clear();
    for (QLabel* f : Footers)
        if (f) f->setText(site);
}

// Chooses which cards and lines show, from the amounts in the editors and from the recipe. A
// recipe with a product text for a container shows the product's short name instead of the
// formulas, and the lines on weighing and filling up appear only if the recipe allows dry dosage.
void TBalLiqInfoForm::paintCards(const TCAM_Recipe& r) {
    const TBallingEditors& e = dosing_.Balling.Editors;
    const TBallingContainers& c = e.Containers;
    const bool dry = r.AllowDryDosage;
    // The mixing lines as the recipe settings show them.
    const TRecipeMixingTexts& t = ctx_.State.Recipe->mixingTexts();
    // These are the texts for the single salts. For a recipe with a magnesium product, the text of
    // LR_M1 is replaced further down, so this line has to stay ahead of that branch.
    LR_M1->setText(t.AddChemMg1);
    LR_M3->setText(t.AddChemMg2);
    LR_F1->setText(t.AddChemNaClFreeSalt);

    PanC->setVisible(e.MsCa > 0);
    const bool caProduct = !r.Prod_Txt_Ca.isEmpty();
    ImgCFormula->setVisible(!caProduct);
    LCaSalt->setVisible(caProduct);
    LCaSalt->setText(r.Prod_TxtShort_Ca);
    LR_C1->setText(caProduct ? t.AddChemHiddenCa : t.AddChemCa);
    // With dry dosage off, the amount, its unit and the fill-up line disappear, while the product
    // name or formula and the raise volume stay on the card.
    for (QLabel* l : {LR_C1, LR_C2, LR_C3}) l->setVisible(dry);

    // One of the two salts is enough to show the card. The lines for each salt are decided
    // separately below.
    PanAlk->setVisible(c.RealAlk1 > 0 || c.RealAlk2 > 0);
    if (!r.Prod_Txt_Alk.isEmpty()) {
        // A product counts as one substance, so the second salt row and both formula pictures go,
        // and the first row carries the product's amount.
        for (QWidget* w : std::initializer_list<QWidget*>{Img_A1, Img_A2, LR_A4, LR_A5}) w->hide();
        for (QLabel* l : {LR_A1, LR_A2, LR_A3}) l->setVisible(dry);
        LAlkSalt->show();
        LAlkSalt->setText(r.Prod_TxtShort_Alk);
        LR_A1->setText(t.AddChemHiddenAlk);
    } else {
        // A salt's row shows only if that salt has an amount and dry dosage is allowed. With
        // RealAlk1 at 0 and RealAlk2 at 50 the first row is hidden and the second stays in its own
        // place.
        for (QWidget* w : std::initializer_list<QWidget*>{LR_A1, LR_A2, Img_A1}) w->setVisible(c.RealAlk1 > 0 && dry);
        for (QWidget* w : std::initializer_list<QWidget*>{LR_A4, LR_A5, Img_A2}) w->setVisible(c.RealAlk2 > 0 && dry);
        LAlkSalt->hide();
        LR_A1->setText(t.AddChemAlk1);
        LR_A4->setText(t.AddChemAlk2);
        LR_A3->setVisible(dry);
    }

    PanMg->setVisible(c.RealMg1 > 0 || c.RealMg2 > 0);
    // Follows the same pattern as the card before: one row and the short name for a product,
    // otherwise a row for each salt with an amount.
    if (!r.Prod_Txt_Mg.isEmpty()) {
        for (QLabel* l : {LR_M1, LR_M2, LR_M5}) l->setVisible(dry);
        for (QWidget* w : std::initializer_list<QWidget*>{LR_M3, LR_M4, Img_M1, Img_M2}) w->hide();
        LMgSalt->show();
        LMgSalt->setText(r.Prod_TxtShort_Mg);
        LR_M1->setText(t.AddChemHiddenMg);
    } else {
        for (QWidget* w : std::initializer_list<QWidget*>{LR_M1, LR_M2, Img_M1}) w->setVisible(c.RealMg1 > 0 && dry);
        for (QWidget* w : std::initializer_list<QWidget*>{LR_M3, LR_M4, Img_M2}) w->setVisible(c.RealMg2 > 0 && dry);
        LMgSalt->hide();
        LR_M5->setVisible(dry);
    }

    PanFreeSalt->setVisible(e.NaClFreeSaltBox);
    const bool separate = e.SepTraceMode >= 1;
    // The first card is for a recipe whose first trace mixing instruction is empty; with an
    // instruction the second card takes over. If the traces are not kept separate, neither shows.
    PanSepTraceA->setVisible(separate && r.MixingIFU_SepTrace[0].isEmpty());
    // isVisibleTo asks whether the card would show along with its page. isVisible would be false
    // while the page or form is hidden, and both trace cards would then be switched on.
    PanSepTraceB->setVisible(separate && !PanSepTraceA->isVisibleTo(Pages[4]));
    LR_T1->setText(t.AddChemSepTrace);
    LR_T2->setText(t.UnitSepTrace);
    LR_T3->setText(t.SepTraceProduct);
    LR_T1B->setText(t.MixProductT);
    LR_T2B->setText(t.MixIfuT);
    LR_T3B->setText(t.AddChemAccIfuT);
    LR_T4B->setText(t.AddChemAccIfuUnitT);
}

// Fills in the days per container and packs the remaining rows without gaps. With 10, 0, 5, 0 and
// 7 days, the first, third and fifth rows land at y 0, 40 and 80, and the panel becomes 120 high.
void TBalLiqInfoForm::paintReach() {
    const TBallingEditors& e = dosing_.Balling.Editors;
    // In container order, which containers the current recipe amounts use. This controls only the
    // picture; whether the row shows depends on the days.
    const bool used[5] = {e.MsCa > 0, e.MsAlk > 0, e.MsMg > 0, NaClFreeSaltContainerInUse(e.NaClFreeSaltBox, e.MsSalt), true};
    int y = 0;
    for (size_t i = 0; i < 5; ++i) {
        const long long days = dosing_.HandOver.ContainerReachDays[i];
        LContX[i]->setText(QString::number(days) + QLatin1Char(' ') + UiText(304));
        ImgContX[i]->setVisible(i == kContT || used[i]);
        // A reach of less than one day hides the row, and y stays where it is so that the next row
        // moves up into the gap.
        if (days < 1) {
            PanContReachX[i]->hide();
            continue;
        }
        PanContReachX[i]->move(0, y);
        y = PanContReachX[i]->y() + PanContReachX[i]->height() + 2;
        PanContReachX[i]->show();
    }
    // The height shrinks to the rows shown, and PContrInfoChange takes the lower edge of the page
    // from it. With no row left it stays at 1 pixel, not 0.
    PanContReach->resize(PanContReach->width(), std::max(y, 1));
}

// Called through the hook in the dosing context. It replaces the day texts up to kContF and leaves
// rows and pictures as they are; the next paintReach writes the days again.
void TBalLiqInfoForm::ClearReach() {
    for (size_t i = kContC; i <= kContF; ++i) LContX[i]->setText(QStringLiteral("---"));
}

// Rebuilds headers, widths and rows from the hand-over, the chosen salt, the tank and the salinity
// in the editor. It runs again after a resize, because the column widths are pixels worked out
// from the current viewport.
void TBalLiqInfoForm::PaintSGBalLiqSalinityCompensation() {
    const TBalLiqHandOver& h = dosing_.HandOver;
    QTableWidget* t = SGBalLiqSalinityCompensation;
    const int choice = RGCompensateSalRaiseType->ItemIndex();
    // The shares depend on the chosen way of compensating. The loops index seven columns, so the
    // list must have at least seven entries.
    const std::vector<int> percents = CompensationColumnPercents(choice);
    const int width = t->viewport()->width();
    for (int c = 0; c < 7; ++c) {
        // A column of 15 percent in a viewport 700 wide becomes 105 pixels.
        t->setColumnWidth(c, ClampedInt(std::nearbyint(width * percents[static_cast<size_t>(c)] / 100.0)));
        // A share of 0 marks a column that does not apply to this choice. It is hidden, but still
        // filled below, so column numbers stay the same for both choices.
        t->setColumnHidden(c, percents[static_cast<size_t>(c)] == 0);
    }
    // The header with its comments.
    const std::pair<QString, int> headers[7] = {{UiText(999), 0},    {QStringLiteral("NaCl"), 1002}, {UiText(381), 1003},
                                                {UiText(171), 0},    {UiText(1004), 1007},           {UiText(1005), 0},
                                                {UiText(1006), 1006}};
    // The table takes ownership of the header items and deletes the ones they replace, so the
    // repeated painting does not pile them up. A second number of 0 means no tooltip.
    for (int c = 0; c < 7; ++c) {
        auto* item = new QTableWidgetItem(headers[c].first);
        if (headers[c].second) item->setToolTip(UiText(headers[c].second));
        t->setHorizontalHeaderItem(c, item);
    }
    const TChosenSalt salt = dosing_.ChosenSalt ? dosing_.ChosenSalt() : TChosenSalt{};
    const TTAnkRec* tank = ctx_.State.TankCount > 0 ? ctx_.State.currentTank() : nullptr;
    TCompensationInput in;
    // Amounts and days come from the hand-over, but the salinity is read from the editor so that
    // the user's entry counts. Without a tank the volume passed on is 0.
    in.NaCl = h.CompensationNaCl, in.FreeSalt = h.CompensationFreeSalt, in.Days = h.CompensationDays;
    in.TankVolume = tank ? tank->Vol : 0;
    in.Salinity = LinkedValue(SETanksActualSalinity);
    in.SalFact = salt.SalFact;
    in.UnitSystem = ctx_.State.Units.System;
    const TCompensationTable table = SalinityCompensationTable(in, LocaleDecimalSeparator());
    // clearContents removes the old cells but keeps the headers set just above; clear() would take
    // those away too.
    t->clearContents();
    t->setRowCount(static_cast<int>(table.Rows.size()));
    QFont bold = t->font();
    bold.setBold(true);
    for (size_t r = 0; r < table.Rows.size(); ++r)
        for (int c = 0; c < 7; ++c) {
            auto* item = new QTableWidgetItem(table.Rows[r][c]);
            item->setTextAlignment(Qt::AlignCenter);
            if (c == 0 || c == 5 || c == 6) item->setForeground(kCompensationBlue);
            if (c == 5 || c == 6) item->setFont(bold);
            t->setItem(static_cast<int>(r), c, item);
        }
    // SelectedRow counts from 1, and 0 means that no row is to be marked. A value of 3 selects
    // table row 2 and scrolls it to the top.
    if (table.SelectedRow > 0) {
        const int row = table.SelectedRow - 1;
        t->selectRow(row);
        t->scrollToItem(t->item(row, 0), QAbstractItemView::PositionAtTop);
    }
}

// Switches between the two overlapping panels and repaints the table, whose columns depend on the
// choice. FormShow also calls it directly to bring the panels into their starting state.
void TBalLiqInfoForm::RGCompensateSalRaiseTypeClick() {
    const int choice = RGCompensateSalRaiseType->ItemIndex();
    // With another index, such as -1 for no selection, the panels stay as they are, but the table
    // is still painted.
    if (choice == 0 || choice == 1) {
        PanReplaceSaltwater2Correct->setVisible(choice == 0);
        ImgReplaceSaltwater->setVisible(choice == 0);
        PanLessSaltMixture2Correct->setVisible(choice == 1);
        ImgReduceSaltAmountWC->setVisible(choice == 1);
    }
    PaintSGBalLiqSalinityCompensation();
}

// Fits the explanations to their current texts, then moves what lies below them. It has to run
// again after a change of texts or language, since the positions build on the measured heights.
void TBalLiqInfoForm::fitPageTexts() {
    for (QLabel* l : {LStep1, LStep2, LStep5, LBalLigContReach}) fitToText(l, kMaxTextWidth);
    for (QLabel* l : {LDetermineConsumptionInfo, LAdaptationInfo, LDailyDose_1, LDosingRaiesSalinityInfo}) fitToText(l, kMaxTextWidth);
    // The three mixing steps, each panel as high as its text, one under the other.
    int y = Panel[0]->y();
    // A text at y 8 that is 60 high makes its panel 76 high. Starting at y 40, that panel ends at
    // 116 and the next one begins at 122.
    for (size_t i = 0; i < 3; ++i) {
        fitToText(LMixLiqSolutions[i], kMaxTextWidth);
        Panel[i]->setGeometry(Panel[i]->x(), y, Panel[i]->width(), std::max(40, bottomOf(LMixLiqSolutions[i]) + 8));
        y = bottomOf(Panel[i]) + 6;
    }
    // The correction: "b)" beside the last line of the explanation.
    if (auto* b = Pages[5]->findChild<QLabel*>(QStringLiteral("LAdaptationMarkB")))
        b->move(b->x(), bottomOf(LAdaptationInfo) - LAdaptationInfo->fontMetrics().lineSpacing());
    // The daily dose: the explanation, the heading of the reach, the containers.
    LBalLigContReach->move(LBalLigContReach->x(), bottomOf(LDailyDose_1) + 8);
    // Has to follow the move of the heading above it, whose new lower edge it uses.
    PanContReach->move(PanContReach->x(), bottomOf(LBalLigContReach) + 4);
}

// Gives the window a fixed size that fits the current page. FormShow calls it last, and the
// current index must already be set.
void TBalLiqInfoForm::PContrInfoChange() {
    const int page = PContrInfo->currentIndex();
    fitPageTexts();
    QSize size;
    switch (page) {
    case 0:
    case 5: {
        // Both pages consist of one explanation, but only page 0 has a heading that might be wider
        // than it. An explanation of the full 640 pixels at x 12 gives a window 652 + 16 = 668
        // wide.
        const QLabel* info = page == 0 ? LDetermineConsumptionInfo : LAdaptationInfo;
        const int heading = page == 0 ? rightOf(LStep1) : 0;
        size = QSize(std::max(rightOf(info), heading) + kMarginRight, bottomOf(info) + kMarginBottom);
        break;
    }
    case 1: {
        // The three panels share the width of the widest step text plus its left offset of 36 and
        // 20 for the right side. A widest text of 600 makes them 656 wide.
        int widest = 0;
        for (QLabel* l : LMixLiqSolutions) widest = std::max(widest, l->width());
        for (QWidget* p : Panel) p->resize(widest + LMixLiqSolutions[0]->x() + 20, p->height());
        size = QSize(std::max(rightOf(Panel[0]), rightOf(LStep2)) + 12, bottomOf(Panel[2]) + kMarginBottom);
        break;
    }
    case 2: {
        // As wide as the salinity explanation of the next page, and never narrower than this
        // page's own texts.
        int right = rightOf(LDosingRaiesSalinityInfo);
        for (const QWidget* w : std::initializer_list<const QWidget*>{LStep5, LDailyDose_1, LBalLigContReach, PanContReach})
            right = std::max(right, rightOf(w));
        size = QSize(right + kMarginRight, bottomOf(PanContReach) + kMarginBottom);
        break;
    }
    case 3: size = QSize(765, 443); break;
    case 4: {
        // The rightmost column in use sets the width: 256 + 10 = 266 for the first column alone,
        // 518 with the second and 770 with a trace card. PanAlk also stands for PanFreeSalt, and
        // PanSepTraceB for PanSepTraceA, as their right edges are the same.
        QWidget* reference = PanMg;
        if (PanAlk->isVisibleTo(Pages[4]) || PanFreeSalt->isVisibleTo(Pages[4])) reference = PanAlk;
        if (PanSepTraceA->isVisibleTo(Pages[4]) || PanSepTraceB->isVisibleTo(Pages[4])) reference = PanSepTraceB;
        const int w = rightOf(reference) + 10;
        size = QSize(w, bottomOf(BtnCopy2ClipBoard) + kMarginBottom);
        // At a page width of 770 the button, 160 wide, moves to x = 305.
        BtnCopy2ClipBoard->move((w - BtnCopy2ClipBoard->width()) / 2, BtnCopy2ClipBoard->y());
        break;
    }
    default: size = QSize(std::max(Tag(this), 640), height()); break;
    }
    setFixedSize(size);
    // The form has no layout, so the page stack must be given the new size by hand.
    PContrInfo->setGeometry(0, 0, size.width(), size.height());
    if (page == 3) {
        // The table spans the form; its columns are shares of its width.
        SGBalLiqSalinityCompensation->setGeometry(0, SGBalLiqSalinityCompensation->y(), size.width(), SGBalLiqSalinityCompensation->height());
        // FormShow has already painted the table, but at its earlier width. The second pass fits
        // the columns to the new one.
        PaintSGBalLiqSalinityCompensation();
    }
}

// --- Clipboard and salt ---------------------------------------------------------------------

bool TBalLiqInfoForm::CopyImage2ClipBoard() {
    // The button lies on the page being grabbed and would appear in the picture. It comes back
    // right after the grab, ahead of the early return.
    BtnCopy2ClipBoard->hide();
    const QPixmap picture = Pages[4]->grab();
    BtnCopy2ClipBoard->show();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (picture.isNull() || !clipboard) return false;
    clipboard->setPixmap(picture);
    // The copy counts only when the clipboard holds the picture afterwards.
    const QImage back = clipboard->image();
    // The check compares the size of the picture read back, not its pixels. A missing or
    // differently sized image counts as a failed copy, and the button's handler then shows the
    // error message.
    return !back.isNull() && back.size() == picture.toImage().size();
}

void TBalLiqInfoForm::BtnCopy2ClipBoardClick() {
    if (CopyImage2ClipBoard())
        MessageDlg(UiText(945), mtInformation, mbOK);
    else
        MessageDlg(UiText(kRowCopyFailed), mtError, mbOK);
}

// Hides the form while the salt is being changed and then brings it back on the same page, as the
// current index is left alone.
void TBalLiqInfoForm::ButtonChangeSaltTypeClick() {
    hide();
    if (dosing_.ChangeSalt) dosing_.ChangeSalt();
    // Reads the chosen salt again, so that name, picture and table follow the change. It also sets
    // the salinity editor back to the value handed over.
    FormShow();
    ShowModal(*this);
}

// The Balling information form, a window of its own.
template <>
void PageEntry<TBalLiqInfoForm>(TPageMaking& m) {
    // The dosing context and the language object are looked up when the form is made, not when it
    // is registered, and both must be available by then. The lambda holds m by reference, so m has
    // to live until that moment. The host window becomes the parent and owns the form.
    m.Pages.add<TBalLiqInfoForm>(
        {}, [&m] { return new TBalLiqInfoForm(m.Ctx, *m.Pages.get<TDosingContext>(), *m.Pages.get<TLanguageApplication>(), m.Ctx.Host.window()); });
}
