/*
 * Builds the seven sheets of the nutrient assistant and moves between them when their buttons are
 * clicked. The constructor fills the sheets in order, keeps the buttons in public fields and
 * connects them once they all exist. The two cycle sheets and the cycling sheet lay labels over a
 * drawn picture, placed by the rectangles and points that NutrientArtwork supplies; the cycles add
 * areas for mouse-over hints. The titles on the phosphorus picture are derived from those hints,
 * so they can be painted only after the hints are set, and again after a change of language.
 */
#include "dosing/ui/NutrientAssistant.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/PageKit.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/widgets/Controls.h"
#include "dosing/ui/NutrientArtwork.h"
#include "core/ui/widgets/TextStyle.h"
#include "core/ui/PageRegistry.h"

namespace {
// These numbers have to agree with the list registered in PageEntry at the end: page n is built on
// pages[n - 4], so the nitrogen cycle, page 5, is pages[1].
constexpr int kPageNitrogen = 5, kPagePhosphorus = 6, kPageImproveCycling = 7, kPageCycling = 8;
constexpr int kPictureTop = 40;
const QString kButtonStyle = QStringLiteral(
    "QPushButton { background: white; color: #1c4e80; font-weight: bold; border: 1px solid #7a9cc0; border-radius: 4px; padding: 4px 10px; } "
    "QPushButton:hover { background: #e6f0fa; }");

// Makes the button without a parent; it gets one from the page whose layout it is put into by
// buttons().
QPushButton* button(const char* name) {
    auto* b = named(new QPushButton, name);
    b->setMinimumHeight(32);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(kButtonStyle);
    return b;
}

// A row of buttons under a section's texts.
void buttons(QVBoxLayout* v, std::initializer_list<QPushButton*> list) {
    // The stretch behind the last button takes up the spare width, so the buttons keep their
    // natural size at the left instead of spreading over the row.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 2, 0, 8);
    for (QPushButton* b : list) row->addWidget(b);
    row->addStretch(1);
    v->addLayout(row);
}

// The style sheet set here replaces, and does not extend, one that ColumnText may have given the
// label, so the warning has to carry its whole look itself.
QLabel* warning(QVBoxLayout* v, const char* name) {
    QLabel* l = ColumnText(v, name);
    l->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold; border: 1px solid #e0a0a0; border-radius: 4px; "
                                    "background: #fff0f0; padding: 6px;"));
    return l;
}

// A label over a picture: centred in its place, in bold.
QLabel* over(QWidget* parent, const char* name, const QRect& r, const QString& extra = {}) {
    // The extra rules are appended after the basic ones, and in a style sheet the later of two
    // equal properties wins: "color: #2f5f2f;" in extra overrides the dark #22313f, while bold and
    // the transparent background stay. Each extra needs its closing semicolon if another rule is
    // to follow it.
    auto* l = named(new QLabel(parent), name);
    l->setGeometry(r);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("font-weight: bold; color: #22313f; background: transparent;") + extra);
    return l;
}

// An invisible area of a picture whose hint tells what happens there.
QWidget* hintArea(QWidget* parent, const QString& name, const QRect& r) {
    // A plain child widget paints nothing here, so the picture stays visible beneath it. Its
    // rectangle counts from the picture's corner, not from the page's.
    auto* a = named(new QWidget(parent), name);
    a->setGeometry(r);
    a->setCursor(Qt::WhatsThisCursor);
    return a;
}

// The label gets exactly the size of the pixmap. Labels and hint areas are its children, so the
// places given by NutrientArtwork can be used for them without an offset, and moving the picture
// moves them along.
QLabel* picture(QWidget* page, const char* name, const QPixmap& pm, int top) {
    auto* l = named(new QLabel(page), name);
    l->setPixmap(pm);
    l->setGeometry(16, top, pm.width(), pm.height());
    return l;
}

QLabel* bottomText(QWidget* page, const char* name, int top, int height, const QString& style = {}) {
    auto* l = named(new QLabel(page), name);
    l->setGeometry(16, top, NutrientArtwork::kWidth, height);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (!style.isEmpty()) SetTextStyle(l, style);
    return l;
}
} // namespace

// The first sheet is the parent of this object, which is therefore deleted together with it. The
// button fields hold nothing usable until the build steps have run.
NutrientAssistant::NutrientAssistant(TPageContext& ctx, const std::array<QWidget*, 7>& pages) : QObject(pages[0]), ctx_(ctx) {
    setObjectName(QStringLiteral("NutrientAssistantPage"));
    buildAssistant(pages[0]);
    buildNitrogenCycle(pages[1]);
    buildPhosphorusCycle(pages[2]);
    // Supporting the cycling phase.
    PageHeader(pages[3], "LCycleImprHeader");
    // The variable v is used again for the later text sheets; it has to be set to the new sheet's
    // column before anything is added, or the texts land on the previous page.
    QVBoxLayout* v = TextColumn(pages[3]);
    ColumnHeading(v, "LCycleImprChapter01");
    ColumnText(v, "LCycleImprTxt01");
    ColumnHeading(v, "LCycleImprChapter02");
    ColumnText(v, "LCycleImprTxt02");
    warning(v, "LCycleImprWarning01");
    v->addStretch(1);
    buildCycling(pages[4]);
    // Reducing nutrients.
    PageHeader(pages[5], "LHeaderNRed");
    v = TextColumn(pages[5]);
    warning(v, "LWarnNRed");
    ColumnHeading(v, "LHeaderNRe01");
    ColumnText(v, "LNRedTxt01");
    ColumnHeading(v, "LHeaderNRe02");
    ColumnText(v, "LNRedTxt02");
    SetTextStyle(ColumnText(v, "LHeaderNRe03"), u"color: #22313f; font-style: italic; margin-top: 6px;");
    // The assignment inside the list keeps the button in its field while also handing it to the
    // row; the table of clicks below reads that field.
    buttons(v, {BtnNutrientsRed = button("BtnNutrientsRed")});
    v->addStretch(1);
    // Raising nutrients.
    PageHeader(pages[6], "LHeaderNPlus");
    v = TextColumn(pages[6]);
    ColumnHeading(v, "LHeaderNPlus01");
    ColumnText(v, "LNPlusTxt01");
    ColumnHeading(v, "LHeaderNPlus02");
    ColumnText(v, "LNPlusTxt02");
    buttons(v, {BtnNutrientsPlus = button("BtnNutrientsPlus")});
    v->addStretch(1);

    // The table copies the button pointers, so it has to stand after all build steps. A new button
    // needs an entry here, otherwise its click does nothing.
    const std::pair<QPushButton*, void (NutrientAssistant::*)()> clicks[] = {
        {BtnNCircle, &NutrientAssistant::BtnNCircleClick},           {BtnPCircle, &NutrientAssistant::BtnPCircleClick},
        {BtnImproveCycling, &NutrientAssistant::BtnImproveCyclingClick}, {BtnMyTankIsCycling, &NutrientAssistant::BtnMyTankIsCyclingClick},
        {BtnLowerNutrients, &NutrientAssistant::BtnLowerNutrientsClick}, {BtnRaiseNutrients, &NutrientAssistant::BtnRaiseNutrientsClick},
        {BtnNutrientCheck, &NutrientAssistant::BtnNutrientCheckClick},   {BtnNutrientsRed, &NutrientAssistant::BtnNutrientsRedClick},
        {BtnNutrientsPlus, &NutrientAssistant::BtnNutrientsPlusClick},
    };
    for (const auto& [b, handler] : clicks) connect(b, &QPushButton::clicked, this, handler);
    // The stations' titles follow the hints in every language.
    ctx_.Host.addPage(*this, *this);
}

// Fills the start page with three sections, each a heading, two texts and a row of buttons. Seven
// of the nine buttons are made here; the other two belong to the sheets for reducing and raising
// nutrients.
void NutrientAssistant::buildAssistant(QWidget* p) {
    PageHeader(p, "LNutrientHeader");
    QVBoxLayout* v = TextColumn(p);
    ColumnHeading(v, "LN_Assistant_1");
    ColumnText(v, "LNAssistant_1_1");
    ColumnText(v, "LNAssistant_1_2");
    buttons(v, {BtnNCircle = button("BtnNCircle"), BtnPCircle = button("BtnPCircle")});
    ColumnHeading(v, "LN_Assistant_2");
    ColumnText(v, "LNAssistant_2_1");
    ColumnText(v, "LNAssistant_2_2");
    buttons(v, {BtnImproveCycling = button("BtnImproveCycling"), BtnMyTankIsCycling = button("BtnMyTankIsCycling")});
    ColumnHeading(v, "LN_Assistant_3");
    ColumnText(v, "LNAssistant_3_1");
    ColumnText(v, "LNAssistant_3_2");
    buttons(v, {BtnLowerNutrients = button("BtnLowerNutrients"), BtnRaiseNutrients = button("BtnRaiseNutrients"),
                BtnNutrientCheck = button("BtnNutrientCheck")});
    v->addStretch(1);
}

// Adds the text labels first and the hint areas last. Later children lie above earlier ones in Qt,
// so the areas receive the mouse even where a label is beneath them.
void NutrientAssistant::buildNitrogenCycle(QWidget* p) {
    using namespace NutrientArtwork;
    PageHeader(p, "LN_CircleHeader");
    QLabel* pic = picture(p, "ImgNCircle", NitrogenCycle(), kPictureTop);
    const TNitrogenParts& s = NitrogenParts();
    // The input: food and excrements, broken down by fungi and bacteria.
    over(pic, "LBacInfo3", {s.input.x() + 4, s.input.y() + 6, s.input.width() - 8, 24});
    // The three texts are stacked inside the input box: 6 to 30, 30 to 54 and 60 to 106 pixels
    // below its top edge. A box lower than 106 pixels would let the last one stick out.
    over(pic, "LBacInfo2", {s.input.x() + 4, s.input.y() + 30, s.input.width() - 8, 24});
    over(pic, "LBacInfo1", {s.input.x() + 4, s.input.y() + 60, s.input.width() - 8, 46}, QStringLiteral("color: #2f5f2f;"));
    over(pic, "LNCycle_NH4", s.ammonium, QStringLiteral("font-size: 14px;"));
    over(pic, "LNCycle_N2", s.nitrite, QStringLiteral("font-size: 14px;"));
    over(pic, "LNCycle_N3", s.nitrate, QStringLiteral("font-size: 14px;"));
    // The inset keeps the text off the border of its box: 6 pixels at each side and 2 at top and
    // bottom make the label 12 narrower and 4 lower than the box.
    over(pic, "LDeNit1", s.algae.adjusted(6, 2, -6, -2));
    over(pic, "LDeNit2", s.anaerobic.adjusted(6, 2, -6, -2));
    over(pic, "LBacInfo4", s.escaping.adjusted(4, 2, -4, -2));
    // Where the mouse tells what happens: the input, the two nitrifications, the denitrification.
    HintImg[0] = hintArea(pic, QStringLiteral("HintImg01"), s.input);
    // Widens the area beyond the ammonium box to the right. QRect::right() is the last column
    // still inside the box, so a strip of 54 pixels reaches 53 past it; its height of 64 counts
    // from the top of the box.
    HintImg[1] = hintArea(pic, QStringLiteral("HintImg02"), s.ammonium.united(QRect(s.ammonium.right(), s.ammonium.top(), 54, 64)));
    // united() gives the rectangle that encloses both boxes, so the space between them shows the
    // hint as well.
    HintImg[2] = hintArea(pic, QStringLiteral("HintImg03"), s.nitrite.united(s.nitrate));
    HintImg[3] = hintArea(pic, QStringLiteral("HintImg04"), s.anaerobic.united(s.algae).united(s.escaping));
    bottomText(p, "LNCircleMP", kPictureTop + kHeight + 4, 20, QStringLiteral("color: #606060; font-style: italic;"));
    // Takes the rest of the sheet: the picture ends at 40 + 330 = 370, the text starts at 398 and
    // gets 554 - 398 - 6 = 150 pixels, ending at 548. A higher picture shortens it by the same
    // amount.
    bottomText(p, "LNCircleFazit", kPictureTop + kHeight + 28, 554 - (kPictureTop + kHeight + 28) - 6, QStringLiteral("font-weight: bold; color: #22313f;"));
}

// Besides the three stations the picture has a block at fixed coordinates that belongs to the
// first hint. TPhosphorusParts has no field for it, so a change of the drawing there has to be
// repeated here.
void NutrientAssistant::buildPhosphorusCycle(QWidget* p) {
    using namespace NutrientArtwork;
    PageHeader(p, "LP_CircleHeader");
    QLabel* pic = picture(p, "ImgPCircle", PhosphorusCycle(), kPictureTop);
    const TPhosphorusParts& s = PhosphorusParts();
    HintImgP[0] = hintArea(pic, QStringLiteral("HintImgP01"), s.input.united(QRect(40, 212, 200, 90)));
    HintImgP[1] = hintArea(pic, QStringLiteral("HintImgP02"), s.removal);
    HintImgP[2] = hintArea(pic, QStringLiteral("HintImgP03"), s.adsorber);
    // The stations show the short part of their hints.
    const QRect places[3] = {s.input, s.removal, s.adsorber};
    // The titles get their names but no text. PaintStationTitles finds them by these names,
    // LPCircleTitle1 to LPCircleTitle3, so both places have to build them alike; index 0 belongs
    // to title 1.
    for (int i = 0; i < 3; ++i)
        over(pic, QStringLiteral("LPCircleTitle%1").arg(i + 1).toLatin1().constData(), places[i].adjusted(8, 8, -8, -8));
    bottomText(p, "LPCircleMP", kPictureTop + kHeight + 4, 20, QStringLiteral("color: #606060; font-style: italic;"));
    bottomText(p, "LPCircleFazit", kPictureTop + kHeight + 28, 554 - (kPictureTop + kHeight + 28) - 6, QStringLiteral("font-weight: bold; color: #22313f;"));
}

// Looks up each title beside its hint area, among the children of the same picture, and sets it to
// the short part of the area's hint. An area not yet built or a title not found is skipped. It can
// be repeated at will, since the text is replaced each time.
void NutrientAssistant::PaintStationTitles() {
    for (int i = 0; i < 3; ++i) {
        QWidget* area = HintImgP[static_cast<size_t>(i)];
        if (auto* l = area ? area->parentWidget()->findChild<QLabel*>(QStringLiteral("LPCircleTitle%1").arg(i + 1)) : nullptr)
            l->setText(ShortHint(Hint(area)));
    }
}

void NutrientAssistant::buildCycling(QWidget* p) {
    using namespace NutrientArtwork;
    PageHeader(p, "LCycleHeader");
    QLabel* graph = picture(p, "ImgCycleGraph", CyclingGraph(), kPictureTop);
    const TCyclingParts& c = CyclingParts();
    const QString small = QStringLiteral("font-size: 12px;");
    // Centres a label 120 pixels wide over the point and leaves 4 pixels of air above it. A peak
    // at (200, 100) gives a label from x 140 to 260 and from y 76 to 96.
    over(graph, "LCycleGrapNH4", {c.ammoniumPeak.x() - 60, c.ammoniumPeak.y() - 24, 120, 20}, QStringLiteral("color: #b03020;") + small);
    over(graph, "LCycleGrapNO2", {c.nitritePeak.x() - 60, c.nitritePeak.y() - 24, 120, 20}, QStringLiteral("color: #c07010;") + small);
    over(graph, "LCycleGrapNO3", {c.nitrateEnd.x() - 60, c.nitrateEnd.y() - 24, 120, 20}, QStringLiteral("color: #807010;") + small);
    // The label ends 10 pixels left of the line, since endX - 150 + 140 = endX - 10. The alignment
    // set afterwards replaces the centring from over(), so the text sits against the line.
    over(graph, "LCycleGrapEnd", {c.endX - 150, 18, 140, 36}, QStringLiteral("color: #2f7a2f;") + small)->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The texts get a widget of their own beneath the graph: it starts at 40 + 250 + 4 = 294 and
    // has 554 - 294 = 260 pixels of height.
    auto* content = new QWidget(p);
    content->setGeometry(8, kPictureTop + kGraphHeight + 4, 722, 554 - (kPictureTop + kGraphHeight + 4));
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(12, 2, 12, 4);
    v->setSpacing(6);
    ColumnText(v, "LCycleTxt01");
    ColumnText(v, "LCycleTxt02");
    ColumnHeading(v, "LCycleChapter01");
    ColumnText(v, "LCycleTxt03");
    v->addStretch(1);
}

void NutrientAssistant::BtnNCircleClick() { ctx_.Host.showPage(kPageNitrogen); }

void NutrientAssistant::BtnPCircleClick() { ctx_.Host.showPage(kPagePhosphorus); }

void NutrientAssistant::BtnImproveCyclingClick() { ctx_.Host.showPage(kPageImproveCycling); }

void NutrientAssistant::BtnMyTankIsCyclingClick() { ctx_.Host.showPage(kPageCycling); }

void NutrientAssistant::BtnLowerNutrientsClick() {
    ctx_.Host.showPageWithWayBack(Page::NutrientReduce);
}

void NutrientAssistant::BtnRaiseNutrientsClick() {
    ctx_.Host.showPageWithWayBack(Page::NutrientRaise);
}

void NutrientAssistant::BtnNutrientCheckClick() { ctx_.Host.showPage(Page::NutrientCheck); }

void NutrientAssistant::BtnNutrientsRedClick() { ctx_.Host.showPage(Page::NutrientReduceRecipe); }

void NutrientAssistant::BtnNutrientsPlusClick() { ctx_.Host.showPage(Page::NutrientRaiseSalts); }

// Pages 4 to 10, the nutrient assistant.
template <>
void PageEntry<NutrientAssistant>(TPageMaking& m) {
    // Both functions keep a reference to m, so m has to live until the page has been made and
    // finished.
    m.Pages.add<NutrientAssistant>(
        {.pages = {4, 5, 6, 7, 8, 9, 10}},
        [&m] {
            // The constructor goes by position, so the sheets have to be requested in ascending
            // order, with page 4 first.
            return new NutrientAssistant(m.Ctx, PageSheets(m, {4, 5, 6, 7, 8, 9, 10}));
        },
        [&m](NutrientAssistant& p) {
            m.finishPages({4, 5, 6, 7, 8, 9, 10});
            p.PaintStationTitles(); // they follow the hints the bindings gave
        });
}
