/*
 * Runs the page that corrects calcium, alkalinity and magnesium once: it holds the actual and
 * target values, draws them in two charts and fills the dosing grids. Edits, tank loads, unit
 * changes and recipe signals end in FourZoneModell or Clear4ZoneDisplay, which drop the shown
 * results and redraw the points. The calculate button gathers the inputs into one structure,
 * passes it to the free calculation function and shows what comes back. The last computed result
 * stays in last_, from which the information forms and the salinity hand-over are fed.
 */
#include "dosing/ui/CaAlkMgPage.h"

#include "core/ui/TanksTabCalls.h"
#include "core/ui/TargetsSheetCalls.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <cmath>
#include <tuple>

#include "core/AppState.h"
#include "core/Numbers.h"
#include "core/Units.h"
#include "core/ui/Artwork.h"
#include "core/ui/Dialogs.h"
#include "core/ui/ImageLists.h"
#include "core/ui/PageKit.h"
#include "core/ui/DosingCalls.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/PlacedControls.h"
#include "core/ui/Printing.h"
#include "core/ui/UnitSettings.h"
#include "core/ui/widgets/Controls.h"
#include "dosing/CaAlkCoupling.h"
#include "dosing/FourZone.h"
#include "dosing/LiquidDosing.h"
#include "dosing/Recipes.h"
#include "dosing/ui/DosingContext.h"
#include "dosing/ui/RecipeInUse.h"
#include "dosing/ui/DosingControls.h"
#include "i18n/TextTable.h"
#include "i18n/UnitTexts.h"
#include "storage/SettingsModel.h"
#include "tables/CamRecipes.h"
#include "core/ui/widgets/TextStyle.h"
#include "core/ui/PageRegistry.h"
#include "storage/SettingsLoader.h"
#include "core/ui/UnitSettingsCalls.h"
#include "core/ui/TanksModel.h"

using namespace PlacedControls;
using namespace DosingControls;

namespace {
// The steps of this page in the ordered lists (the step number of the copy times 100).
constexpr int kStepIgnoreBox = 1401;    // a tank painted: the box that adjusts Ca and Alk separately here
constexpr int kStepActualValues = 2400; // ... the actual values
constexpr int kStepCorrectionTicks = 2500;
// This number is above those of the values and the ticks so that the model is redrawn from editors
// that already hold the new tank's data.
constexpr int kStepModel = 2600;
constexpr int kStepTakeIgnoreBox = 301; // the page into the tank record
constexpr int kStepTakeValues = 801;
constexpr int kPaintSwitchToLiquid = 1100; // the paint stage: the stock solutions first
constexpr int kPaintIgnoreBox = 1300;

// The colour of the written result cells.
const QColor kResultBlue(51, 148, 255);
const QColor kInactive(0xdd, 0xe3, 0xea);

TImage* sign(QWidget* parent, const char* name, Artwork::Sign kind, int x, int y, int size = 20) {
    return Picture(parent, name, x, y, size, size, Artwork::SignPicture(kind, size));
}

// The circle is 10 pixels wide in a 12 pixel picture, which leaves one transparent pixel on each
// side for the smoothed edge.
QPixmap dot(const QColor& c) {
    QPixmap p(12, 12);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(c);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(1, 1, 10, 10);
    return p;
}

// A chart without legend in its place on the page.
TChartPanel* chartView(QWidget* page, const char* name, const QRect& place, const QMargins& margins) {
    TChartOptions options;
    options.margins = margins;
    options.squareCorners = true;
    TChartPanel* chart = MakeChart(page, QString::fromLatin1(name), options);
    QWidget* view = chart->Widget();
    view->setGeometry(place);
    // The view lays out its chart for its place now, not when it is first shown: the zone numbers
    // follow the chart's plot area.
    QResizeEvent placed(place.size(), QSize());
    // sendEvent delivers before it returns, so an event on the stack is enough and the layout is
    // done when the caller gets the chart.
    QCoreApplication::sendEvent(view, &placed);
    return chart;
}

// A link that turns bold while the pointer is over it.
void boldOnHover(TLinkLabel* l) {
    const auto bold = [l](bool on) {
        QFont f = l->font();
        f.setBold(on);
        l->setFont(f);
    };
    QObject::connect(l, &TLinkLabel::mouseEntered, l, [bold] { bold(true); });
    QObject::connect(l, &TLinkLabel::mouseLeft, l, [bold] { bold(false); });
}

// Makes a read-only table with an item in each cell. clearResults and showCorrection call
// item(row, column) and use the pointer without a test, so a grid that skipped the items would
// crash them.
QTableWidget* grid(QWidget* parent, const char* name, int columns, int rows, int x, int y, int w, int h) {
    auto* g = named(new QTableWidget(rows, columns, parent), name);
    g->setGeometry(x, y, w, h);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::NoSelection);
    g->setFocusPolicy(Qt::NoFocus);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: #c8d2dc; background: white; }"));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            auto* item = new QTableWidgetItem;
            // The heading row and the caption columns look fixed.
            if (r == 0 || (c == 0 && columns > 1) || (c == 1 && columns == 9)) item->setBackground(QColor(0xee, 0xf2, 0xf6));
            g->setItem(r, c, item);
        }
    return g;
}

TFloatSpinEdit* valueEditor(QWidget* parent, const char* name, int x, int y, int decimals, double step) {
    TFloatSpinEdit* e = Editor(parent, name, x, y, 78, decimals, step);
    e->setDesignRange(0, 100000);
    return e;
}

// A target editor that follows the other element (coupled) has the inactive colour and, where
// the coupling says so, the hint that explains why.
void coupledLook(TFloatSpinEdit* e, bool inactive, bool hint) {
    e->setStyleSheet(inactive ? QStringLiteral("QDoubleSpinBox { background: %1; }").arg(kInactive.name()) : QString());
    SetHint(e, hint ? UiText(1226) : QString());
}

} // namespace

// The order matters: build creates the widgets that wire and registerSteps refer to, and the
// painting calls need the start values in the editors. The object is a child of the page widget,
// so Qt deletes it together with that widget.
CaAlkMgPage::CaAlkMgPage(TPageContext& ctx, TDosingContext& dosing, TRecipeInUse& inUse, const TTanksModel& tanks, QWidget* page, const TImageLists& pictures)
    : QObject(page), ctx_(ctx), dosing_(dosing), pictures_(pictures), page_(page) {
    setObjectName(QStringLiteral("CaAlkMgPage"));
    build(page);
    wire(inUse, tanks);
    registerSteps();
    // The start values: 440 mg/l Ca, 8 dKH with its twins, 1300 mg/l Mg.
    {
        // The scope ends before the painting starts, because Clear4ZoneDisplay returns at once
        // while GuiUpdating is set and the first points would then not be drawn. Calcium and
        // alkalinity start with the target equal to the actual value, so there is nothing to raise
        // yet.
        Updating u(ctx_.State);
        SetLinked(SEActualCa, kStartCaActual);
        SetLinked(SETargetCa, kStartCaActual);
        for (TFloatSpinEdit* e : {SEActualAlkdKH, SETArgetAlkdKH}) SetLinked(e, kStartAlkActual);
        for (TFloatSpinEdit* e : {SEActualAlkmEq, SETArgetAlkMeq}) SetLinked(e, dKH2Alkalinity(kStartAlkActual));
        for (TFloatSpinEdit* e : {SEActualAlkPPM, SETArgetAlkPPM}) SetLinked(e, dKH2AlkPPM(kStartAlkActual));
        SetLinked(SEActualMG, kStartMgActual);
    }
    paintTexts();
    paintRecipe(dosing_.ShownRecipe);
    paintUnits();
    ColumnDisplaySGridDosing1x();
    FourZoneModell();
    // Sets the view flag and, through it, which panel and which switch link are visible; without
    // this call both panels would lie on top of each other. The paint stage later turns to the
    // liquid view.
    LBal1xAdapat_Switch2DryClick();
    // The chosen tank's volume, now and whenever the tank sheet has the volumes shown anew.
    connect(&tanks, &TTanksModel::tankVolumesShown, this, &CaAlkMgPage::ShowTankVolume);
    ShowTankVolume(VolumesTank(ctx_.State));
}

// The chosen tank's volume.
void CaAlkMgPage::ShowTankVolume(int TI) {
    // An index of -1 is let through as well as the indexes below MaxTanks; other values leave the
    // labels as they are.
    if (TI >= -1 && TI < MaxTanks) ShowTankVolumeLabels(LSWLiterBal, LSWGalBal, ctx_.State, TI);
}

// --- Building -------------------------------------------------------------------------------

void CaAlkMgPage::build(QWidget* page) {
    // The title's line ends where its subtitle's begins, above the recipe.
    LHeaderBalling = PageHeader(page, "LHeaderBalling", 80, 640);
    LHeaderBalling->setGeometry(80, 2, 640, 26);
    LHeaderBalling1xAdaptationInfo = Label(page, "LHeaderBalling1xAdaptationInfo", 82, 28, 640, 16, kSmall);
    // Its two sentences flow on its one line, between the title and the recipe (as rich text a
    // line break of the text is a blank).
    LHeaderBalling1xAdaptationInfo->setTextFormat(Qt::RichText);

    ImgBal1xAdaptatationChoosenRec = Picture(page, "ImgBal1xAdaptatationChoosenRec", 8, 48, 93, 39);
    ImgBal1xAdaptatationChoosenRec->setCursor(Qt::PointingHandCursor);
    LBalLiqRecipe1xAdaptation = Link(page, "LBalLiqRecipe1xAdaptation", 106, 44, 200, 36);
    {
        QFont f = LBalLiqRecipe1xAdaptation->font();
        f.setBold(true);
        LBalLiqRecipe1xAdaptation->setFont(f);
    }
    ImgChangeCAM_recipe02 = sign(page, "ImgChangeCAM_recipe02", Artwork::Sign::Choose, 310, 48);
    ImgChangeCAM_recipe02->setCursor(Qt::PointingHandCursor);
    LNewCAMRecipe01 = Label(page, "LNewCAMRecipe01", 106, 80, 220, 14, "color: #c0392b; font-size: 10px;");
    LNewCAMRecipe01->hide();
    // The litre and the gallon link occupy the same rectangle, so one of them has to be hidden at
    // a time. Both are handed to ShowTankVolumeLabels.
    LSWLiterBal = Link(page, "LSWLiterBal", 236, 98, 60, 16);
    LSWGalBal = Link(page, "LSWGalBal", 236, 98, 60, 16);
    for (QLabel* l : {static_cast<QLabel*>(LSWLiterBal), static_cast<QLabel*>(LSWGalBal)}) l->setAlignment(Qt::AlignRight | Qt::AlignTop);
    LSWGalBal->hide();
    LBalVolUnity = Label(page, "LBalVolUnity", 300, 98, 40, 16);

    buildValues(page);
    buildCharts(page);
    buildResults(page);
}

void CaAlkMgPage::buildValues(QWidget* page) {
    LBalDryDefineAdaptation = Label(page, "LBalDryDefineAdaptation", 8, 98, 226, 16, kBold);
    LBallingCaNow = Label(page, "LBallingCaNow", 112, 118, 80, 16, kSmall);
    LBallingDryTargetsTxt = Link(page, "LBallingDryTargetsTxt", 196, 118, 96, 16);
    boldOnHover(LBallingDryTargetsTxt);

    struct Row {
        QCheckBox** tick; const char* tickName;
        QLabel** caption; const char* captionName;
        QLabel** notAdjustable; const char* notAdjustableName;
        QLabel** unit; const char* unitName;
    };
    // The table holds the addresses of the class's own pointer members, and the loop stores each
    // new widget through them. A member that is left out of the table stays unset, although later
    // methods use it without a test.
    const Row rows[3] = {
        {&CBCa, "CBCa", &LBallingCa, "LBallingCa", &LBal1xAdapt_Ca_not_adabtable, "LBal1xAdapt_Ca_not_adabtable", &LBCaL1, "LBCaL1"},
        {&CBAlk, "CBAlk", &LBallingAlk, "LBallingAlk", &LBal1xAdapt_Alk_not_adabtable, "LBal1xAdapt_Alk_not_adabtable", &LBallAlkUnity,
         "LBallAlkUnity"},
        {&CBMg, "CBMg", &LBallingMg, "LBallingMg", &LBal1xAdapt_MG_not_adabtable, "LBal1xAdapt_MG_not_adabtable", &LBMgL1, "LBMgL1"},
    };
    for (int i = 0; i < 3; ++i) {
        const Row& r = rows[i];
        // Gives 134, 166 and 198 for the three rows. The editors below repeat these numbers as
        // their own y positions, so a change of the row distance has to be made in both places.
        const int y = 134 + 32 * i;
        *r.tick = named(new QCheckBox(page), r.tickName);
        (*r.tick)->setGeometry(8, y + 3, 20, 20);
        (*r.tick)->setChecked(true);
        *r.caption = Label(page, r.captionName, 28, y + 5, 82, 18, "font-weight: bold;");
        *r.notAdjustable = Label(page, r.notAdjustableName, 28, y + 21, 250, 12, "font-size: 9px; color: #c0392b;");
        (*r.notAdjustable)->hide();
        *r.unit = Label(page, r.unitName, 278, y + 5, 64, 18);
    }
    SEActualCa = valueEditor(page, "SEActualCa", 112, 134, 0, 1);
    SETargetCa = valueEditor(page, "SETargetCa", 196, 134, 0, 1);
    // The three alkalinity editors of a column lie on the same spot, one for each unit. All of
    // them are kept filled, and only the one of the unit in use is visible.
    SEActualAlkdKH = valueEditor(page, "SEActualAlkdKH", 112, 166, 2, 0.1);
    SEActualAlkmEq = valueEditor(page, "SEActualAlkmEq", 112, 166, 2, 0.1);
    SEActualAlkPPM = valueEditor(page, "SEActualAlkPPM", 112, 166, 0, 1);
    SETArgetAlkdKH = valueEditor(page, "SETArgetAlkdKH", 196, 166, 2, 0.1);
    SETArgetAlkMeq = valueEditor(page, "SETArgetAlkMeq", 196, 166, 2, 0.1);
    SETArgetAlkPPM = valueEditor(page, "SETArgetAlkPPM", 196, 166, 0, 1);
    SEActualMG = valueEditor(page, "SEActualMG", 112, 198, 0, 10);
    // The magnesium target is a link and not an editor: its value is read from the shared targets,
    // and a click leads to the sheet where it is changed.
    Pan1xAdaptMgTarget = named(new QWidget(page), "Pan1xAdaptMgTarget");
    Pan1xAdaptMgTarget->setGeometry(196, 198, 80, 24);
    LTargetMg = Link(Pan1xAdaptMgTarget, "LTargetMg", 4, 4, 74, 18);
    boldOnHover(LTargetMg);

    CBBallingIgnoreBalancedDosing = named(new QCheckBox(page), "CBBallingIgnoreBalancedDosing");
    CBBallingIgnoreBalancedDosing->setGeometry(8, 230, 300, 20);
    ImgIgnoreCaAlkBalance = sign(page, "ImgIgnoreCaAlkBalance", Artwork::Sign::Warning, 316, 230);
    ImgCaAlkBalanced = sign(page, "ImgCaAlkBalanced", Artwork::Sign::Locked, 340, 166);
    LCont_CnAlk = Label(page, "LCont_CnAlk", 340, 140, 22, 22);
    LCaAndAlk = Label(page, "LCaAndAlk", 28, 154, 84, 12, "font-size: 9px; color: #4a6a8a;");
    // The containers the correction doses from, beside their rows.
    struct Container {
        TImage** picture; const char* pictureName;
        QLabel** letter; const char* letterName;
        int y; size_t color;
    };
    const Container containers[4] = {
        {&Img_Ca3, "Img_Ca3", &LCont_C3, "LCont_C3", 136, kContC},
        {&Img_Alk3, "Img_Alk3", &LCont_A3, "LCont_A3", 168, kContA},
        {&Img_Mg3, "Img_Mg3", &LCont_M3, "LCont_M3", 200, kContM},
        {&Img_F3, "Img_F3", &LCont_F3, "LCont_F3", 230, 3},
    };
    // Picture and letter are put on the same spot, the letter created second so that it lies above
    // the picture.
    for (const Container& c : containers) {
        *c.picture = Picture(page, c.pictureName, 340, c.y, 22, 22);
        *c.letter = Label(page, c.letterName, 340, c.y, 22, 22);
        (*c.letter)->setAlignment(Qt::AlignCenter);
        (*c.letter)->setStyleSheet(QStringLiteral("color: white; font-weight: bold; border-radius: 4px; background: %1;")
                                       .arg(QString::fromLatin1(kContainerColors[c.color])));
    }
    LCont_CnAlk->setAlignment(Qt::AlignCenter);
    // Copies the finished style of the calcium letter, so this has to come after the loop that
    // sets it.
    LCont_CnAlk->setStyleSheet(LCont_C3->styleSheet());
    // The loop places each container at x 340; this one belongs to the line of the check box and
    // moves to 316.
    Img_F3->move(316, 230);
    LCont_F3->move(316, 230);

    ImgWarningBal1xAdaptation = sign(page, "ImgWarningBal1xAdaptation", Artwork::Sign::Warning, 8, 256);
    LWarningBal1xAdaptation = Label(page, "LWarningBal1xAdaptation", 32, 256, 330, 32, kWarn);
}

void CaAlkMgPage::buildCharts(QWidget* page) {
    LChart4Zone = Label(page, "LChart4Zone", 372, 44, 360, 16, kSmall);
    Chart4Zone = chartView(page, "Chart4Zone", QRect(368, 58, 366, 198), QMargins(2, 2, 2, 2));
    TAxisStyle small;
    small.labelFormat = QStringLiteral("%.0f");
    small.fontPointSize = 7;
    small.titleFontToo = true;
    TAxisStyle ca = small;
    // Eight ticks over the fixed range of 250 to 600 leave seven steps of 50 mg/l.
    ca.tickCount = 8;
    AxisCa = Chart4Zone->AddValueAxis(Qt::AlignBottom, ca);
    Chart4Zone->SetAxisRange(AxisCa, 250, 600);
    AxisAlk = Chart4Zone->AddValueAxis(Qt::AlignLeft, small);
    Chart4Zone->SetDynamicTicks(AxisAlk, 0, 1, 0);
    const auto line = [this](const char* name) {
        TSeriesStyle style;
        style.pen = QPen(Qt::black, 1.5);
        return Chart4Zone->AddSeries(QString::fromLatin1(name), style, AxisCa, AxisAlk);
    };
    const auto points = [](TChartPanel* chart, const char* name, const QColor& c, double size, TChartPanel::Axis x, TChartPanel::Axis y) {
        TSeriesStyle style;
        style.kind = TSeriesStyle::Points;
        style.colour = c;
        style.markerSize = size;
        return chart->AddSeries(QString::fromLatin1(name), style, x, y);
    };
    // Series4 and Series5 are the lower and the upper border line of the band between the zones;
    // RePaint4ZoneDiagram gives them their end points for the unit in use.
    Series4 = line("Series4");
    Series5 = line("Series5");
    Series7 = line("Series7");
    // The colours follow the legend: Series6 in green is the target, Series1 in red the actual
    // value, and the blue Series2 and Series3 show what the correction reaches, the small markers
    // and the large one.
    Series6 = points(Chart4Zone, "Series6", QColor(40, 170, 60), 12, AxisCa, AxisAlk);
    Series2 = points(Chart4Zone, "Series2", kResultBlue, 7, AxisCa, AxisAlk);
    Series3 = points(Chart4Zone, "Series3", kResultBlue, 12, AxisCa, AxisAlk);
    Series1 = points(Chart4Zone, "Series1", QColor(220, 40, 40), 12, AxisCa, AxisAlk);

    // The zone numbers on the chart.
    QLabel** zones[4] = {&LZ1, &LZ2, &LZ3, &LZ4};
    const char* const zoneNames[4] = {"LZ1", "LZ2", "LZ3", "LZ4"};
    for (int i = 0; i < 4; ++i) {
        *zones[i] = Label(Chart4Zone->Viewport(), zoneNames[i], 0, 0, 18, 16, "font-weight: bold; color: #555; background: transparent;");
        (*zones[i])->setText(QString::number(i + 1));
        (*zones[i])->setAlignment(Qt::AlignCenter);
    }
    // Registered after the labels and both axes exist, because placeZoneLabels uses all of them
    // without a test. The callback moves the numbers again whenever the plot area changes its
    // size.
    Chart4Zone->OnPlotAreaChanged([this] { placeZoneLabels(); });

    LChartMg = Label(page, "LChartMg", 372, 258, 360, 16, kSmall);
    ChartMg = chartView(page, "ChartMg", QRect(368, 272, 366, 66), QMargins(2, 0, 2, 0));
    TAxisStyle mg;
    mg.labelFormat = QStringLiteral("%.0f");
    mg.fontPointSize = 7;
    // Nine ticks over 1100 to 1500 leave eight steps of 50 mg/l.
    mg.tickCount = 9;
    AxisMg = ChartMg->AddValueAxis(Qt::AlignBottom, mg);
    ChartMg->SetAxisRange(AxisMg, 1100, 1500);
    TAxisStyle height;
    height.visible = false;
    AxisMgHeight = ChartMg->AddValueAxis(Qt::AlignLeft, height);
    // The hidden vertical axis only gives the points a height: they are drawn at 5, the middle of
    // 0 to 10, and the band reaches up to 10 to fill the whole chart.
    ChartMg->SetAxisRange(AxisMgHeight, 0, 10);
    // The comfortable band of magnesium, 1250 to 1350 mg/l.
    ChartMg->AddBand(QStringLiteral("MgBand"), {QPointF(1250, 10), QPointF(1350, 10)}, QColor(40, 170, 60, 40), AxisMg, AxisMgHeight);
    PointSeries1 = points(ChartMg, "PointSeries1", QColor(40, 170, 60), 12, AxisMg, AxisMgHeight);
    PointSeries3 = points(ChartMg, "PointSeries3", kResultBlue, 7, AxisMg, AxisMgHeight);
    PointSeries4 = points(ChartMg, "PointSeries4", kResultBlue, 12, AxisMg, AxisMgHeight);
    PointSeries2 = points(ChartMg, "PointSeries2", QColor(220, 40, 40), 12, AxisMg, AxisMgHeight);

    // The legend below the charts.
    ImgDotActual = Picture(page, "ImgDotActual", 380, 358, 12, 12, dot(QColor(220, 40, 40)));
    LActConc = Label(page, "LActConc", 374, 340, 118, 16, kSmall);
    ImgDotTarget = Picture(page, "ImgDotTarget", 500, 358, 12, 12, dot(QColor(40, 170, 60)));
    LTargetConc = Label(page, "LTargetConc", 494, 340, 118, 16, kSmall);
    ImgDotDosed = Picture(page, "ImgDotDosed", 620, 358, 12, 12, dot(kResultBlue));
    LDose = Label(page, "LDose", 614, 340, 118, 16, kSmall);
}

void CaAlkMgPage::buildResults(QWidget* page) {
    BtnCalcBal1xAdaptation = Button(page, "BtnCalcBal1xAdaptation", 8, 292, 170, 36);
    SetTextStyle(BtnCalcBal1xAdaptation, u"font-weight: bold;");
    ImgCAM_DosingSpeed = sign(page, "ImgCAM_DosingSpeed", Artwork::Sign::Info, 184, 298);
    ImgCAM_DosingSpeed->setCursor(Qt::PointingHandCursor);
    LIonicBalance = Link(page, "LIonicBalance", 212, 300, 110, 18);
    boldOnHover(LIonicBalance);
    BtnPrint = Button(page, "BtnPrint", 326, 294, 34, 30);
    BtnPrint->setIcon(QIcon(Artwork::Tool(Artwork::ToolIcon::Print)));
    BtnPrint->setToolTip(UiText(2900));

    LBalDryDosing = Label(page, "LBalDryDosing", 8, 334, 230, 16, kBold);
    // Both links share one place. PaintBal1xAdaptDryLiqPanles shows the one that leads to the view
    // not on display.
    LBal1xAdapat_Switch2Dry = Link(page, "LBal1xAdapat_Switch2Dry", 240, 334, 126, 32);
    LBal1xAdapat_Switch2Liq = Link(page, "LBal1xAdapat_Switch2Liq", 240, 334, 126, 32);
    boldOnHover(LBal1xAdapat_Switch2Liq);
    ImgBalDry_Info = sign(page, "ImgBalDry_Info", Artwork::Sign::Info, 8, 352);
    ImgBalDry_DosingInfo = sign(page, "ImgBalDry_DosingInfo", Artwork::Sign::Info, 32, 352);
    for (TImage* i : {ImgBalDry_Info, ImgBalDry_DosingInfo}) i->setCursor(Qt::PointingHandCursor);
    LAdaptionTxt = Label(page, "LAdaptionTxt", 60, 354, 180, 16, kSmall);
    LAdaptionTxt->hide(); // the grids' own heading says it

    PanBal1xAdaptation_Dry = named(new QWidget(page), "PanBal1xAdaptation_Dry");
    PanBal1xAdaptation_Dry->setGeometry(4, 372, 730, 180);
    // Nine columns are two caption columns and seven value columns; the liquid grid has one
    // caption column and so eight. The column widths and the text alignment rely on these counts,
    // and grid() recognises the dry grid by its nine columns. The single-column total grid needs
    // the same number of rows to line up with it.
    GridDosage = grid(PanBal1xAdaptation_Dry, "GridDosage", 9, 7, 0, 0, 640, 156);
    GridDosageTotal = grid(PanBal1xAdaptation_Dry, "GridDosageTotal", 1, 7, 644, 0, 86, 156);
    LDryDosingOnly = Label(PanBal1xAdaptation_Dry, "LDryDosingOnly", 34, 20, 600, 40, kWarn);
    ImgDryDosingOnly = sign(PanBal1xAdaptation_Dry, "ImgDryDosingOnly", Artwork::Sign::Warning, 8, 20);

    PanBal1xAdaptation_Liq = named(new QWidget(page), "PanBal1xAdaptation_Liq");
    PanBal1xAdaptation_Liq->setGeometry(4, 372, 730, 180);
    GridDosageLiq = grid(PanBal1xAdaptation_Liq, "GridDosageLiq", 8, 5, 0, 0, 640, 140);
    GridDosageLiqTotal = grid(PanBal1xAdaptation_Liq, "GridDosageLiqTotal", 1, 5, 644, 0, 86, 140);
    // Covers the area of both liquid grids with a warning. It stays hidden until showCorrection
    // gets a result that asks for it.
    PanBalLiqEqualDosage = named(new QWidget(PanBal1xAdaptation_Liq), "PanBalLiqEqualDosage");
    PanBalLiqEqualDosage->setGeometry(0, 0, 730, 140);
    ImgWarningNoBaLiqAdaptation = sign(PanBalLiqEqualDosage, "ImgWarningNoBaLiqAdaptation", Artwork::Sign::Warning, 8, 20);
    LWarningNoBaLiqAdaptation = Label(PanBalLiqEqualDosage, "LWarningNoBaLiqAdaptation", 34, 20, 680, 60, kWarn);
    PanBalLiqEqualDosage->hide();

    LSwitchToDailyBalsDosing = Link(PanBal1xAdaptation_Dry, "LSwitchToDailyBalsDosing", 4, 160, 300, 18);
    LSwitchToDailyBalsDosing2 = Link(PanBal1xAdaptation_Liq, "LSwitchToDailyBalsDosing2", 4, 150, 300, 18);
    boldOnHover(LSwitchToDailyBalsDosing2);
    LBal1xAdpatationAdaptSalinity = Label(PanBal1xAdaptation_Liq, "LBal1xAdpatationAdaptSalinity", 300, 150, 240, 18, kSmall);
    // Beside the button it leads to, however long it is in the language shown.
    LBal1xAdpatationAdaptSalinity->setAlignment(Qt::AlignRight | Qt::AlignTop);
    BtnBal1xAdaptationSaltAdaptation = Button(PanBal1xAdaptation_Liq, "BtnBal1xAdaptationSaltAdaptation", 550, 144, 180, 28);
}

// --- Wiring ---------------------------------------------------------------------------------

void CaAlkMgPage::wire(TRecipeInUse& inUse, const TTanksModel& tanks) {
    connect(SEActualCa, &TFloatSpinEdit::Change, this, &CaAlkMgPage::SEActualCaChange);
    connect(SETargetCa, &TFloatSpinEdit::Change, this, &CaAlkMgPage::SETargetCaChange);
    const TFloatSpinEdit* actual[3] = {SEActualAlkdKH, SEActualAlkmEq, SEActualAlkPPM};
    const TFloatSpinEdit* target[3] = {SETArgetAlkdKH, SETArgetAlkMeq, SETArgetAlkPPM};
    // The loop counts the units from 1 to 3, as State.Units.Alkalinity does, while the arrays
    // start at 0. The handlers compare the number they are given with that setting, so the wrong
    // base would make them ignore the editor in use.
    for (int unit = 1; unit <= 3; ++unit) {
        connect(actual[unit - 1], &TFloatSpinEdit::Change, this, [this, unit] { SEActualAlkChange(unit); });
        connect(target[unit - 1], &TFloatSpinEdit::Change, this, [this, unit] { SETargetAlkChange(unit); });
    }
    connect(SEActualMG, &TFloatSpinEdit::Change, this, &CaAlkMgPage::SEActualMGChange);
    // The toggled signal also comes when code changes a tick with setChecked, so loading a tank
    // with other ticks runs these handlers too.
    connect(CBCa, &QCheckBox::toggled, this, &CaAlkMgPage::CBCaClick);
    connect(CBAlk, &QCheckBox::toggled, this, &CaAlkMgPage::CBAlkOrMgClick);
    connect(CBMg, &QCheckBox::toggled, this, &CaAlkMgPage::CBAlkOrMgClick);
    connect(CBBallingIgnoreBalancedDosing, &QCheckBox::toggled, this, &CaAlkMgPage::CBBallingIgnoreBalancedDosingClick);
    connect(BtnCalcBal1xAdaptation, &QPushButton::clicked, this, &CaAlkMgPage::BtnCalcBal1xAdaptationClick);
    connect(BtnBal1xAdaptationSaltAdaptation, &QPushButton::clicked, this, &CaAlkMgPage::BtnBal1xAdaptationSaltAdaptationClick);
    connect(BtnPrint, &QPushButton::clicked, this, &CaAlkMgPage::BtnPrintClick);
    connect(LIonicBalance, &TLinkLabel::clicked, this, &CaAlkMgPage::LIonicBalanceClick);
    connect(LBal1xAdapat_Switch2Dry, &TLinkLabel::clicked, this, &CaAlkMgPage::LBal1xAdapat_Switch2DryClick);
    connect(LBal1xAdapat_Switch2Liq, &TLinkLabel::clicked, this, &CaAlkMgPage::LBal1xAdapat_Switch2LiqClick);
    connect(ImgBalDry_Info, &TImage::clicked, this, &CaAlkMgPage::ImgBalDry_InfoClick);
    connect(ImgBalDry_DosingInfo, &TImage::clicked, this, &CaAlkMgPage::ImgBalDry_DosingInfoClick);
    connect(ImgCAM_DosingSpeed, &TImage::clicked, this, &CaAlkMgPage::ImgCAM_DosingSpeedClick);
    connect(LTargetMg, &TLinkLabel::clicked, this, &CaAlkMgPage::LTargetMgClick);
    connect(LBallingDryTargetsTxt, &TLinkLabel::clicked, this, &CaAlkMgPage::LBallingDryTargetsTxtClick);
    for (TLinkLabel* l : {LSwitchToDailyBalsDosing, LSwitchToDailyBalsDosing2})
        connect(l, &TLinkLabel::clicked, this, &CaAlkMgPage::LSwitchToDailyBalsDosingClick);
    for (TLinkLabel* l : {LSWLiterBal, LSWGalBal})
        connect(l, &TLinkLabel::clicked, this, [this] { ctx_.Host.tanksTab().Change2MyTank(); });
    const auto chooseRecipe = [this] { ctx_.Host.recipeTab().chooseRecipeInUse(); };
    connect(ImgChangeCAM_recipe02, &TImage::clicked, this, chooseRecipe);
    connect(ImgBal1xAdaptatationChoosenRec, &TImage::clicked, this, chooseRecipe);
    connect(LBalLiqRecipe1xAdaptation, &TLinkLabel::clicked, this, chooseRecipe);

    // What the unit settings rerun (the page made later paints in the units of then).
    IUnitSettings& units = ctx_.Host.call<IUnitSettings>();
    // The steps are lambdas that read the unit when they run, so the page redraws in the new unit
    // without being told which one it is.
    units.steps(TUnitRun::SystemChanged).add(UnitSteps::SystemChanged::FourZoneModel, [this] { FourZoneModell(); });
    units.steps(TUnitRun::Pass).add(UnitSteps::Pass::Correction, [this] { Clear4ZoneDisplay(); });
    TStepList<>& alkalinityUnit = units.steps(TUnitRun::AlkalinityUnit);
    alkalinityUnit.add(UnitSteps::AlkalinityUnit::FourZoneChart, [this] { RePaint4ZoneDiagram(alkUnitIndex()); });
    alkalinityUnit.add(UnitSteps::AlkalinityUnit::FourZoneModel, [this] { FourZoneModell(); });
    alkalinityUnit.add(UnitSteps::AlkalinityUnit::AlkalinityEditors, [this] { PaintBallingAlkalinityControls(); });
    // The settings loader's, after it read the actual alkalinity (a page made later takes the
    // tank's values when it is made).
    ctx_.Loader.AfterReading.add(ReadSteps::ActualAlkalinity, [this] { SEActualAlkChange(1); });
    connect(&inUse, &TRecipeInUse::caAlkAdaptationApplied, this, &CaAlkMgPage::RG_Ca_Alk_AdaptationClick);
    connect(&inUse, &TRecipeInUse::correctionOutdated, this, &CaAlkMgPage::Clear4ZoneDisplay);
    connect(&inUse, &TRecipeInUse::correctionShownLiquid, this, &CaAlkMgPage::LBal1xAdapat_Switch2LiqClick);

    ctx_.Host.addPage(*this, *this);
    // Two signals with different work: recipeShown changes the picture and the name at the top,
    // while recipeChanged renews the container letters and what can be corrected.
    connect(&inUse, &TRecipeInUse::recipeShown, this, &CaAlkMgPage::paintRecipe);
    connect(&inUse, &TRecipeInUse::recipeChanged, this, [this] {
        paintTexts();
        PaintBallingAlkalinityControls();
    });
    connect(&tanks, &TTanksModel::tankListChanged, this, &CaAlkMgPage::Clear4ZoneDisplay);
    connect(ctx_.State.Targets.get(), &TTargetValues::changed, this, &CaAlkMgPage::TargetChanged);
}

// Follows a change of the shared targets. Alkalinity and calcium go through the CAM methods, since
// with coupling one moves the other; magnesium is not coupled and needs only its label and its
// chart point. Parameters that the page does not show are ignored.
void CaAlkMgPage::TargetChanged(TTargetParam p) {
    using P = TTargetParam;
    const TTargetValues& t = *ctx_.State.Targets;
    switch (p) {
    case P::MyStdKh:
        SetLinked(SETArgetAlkdKH, t.value(P::MyStdKh));
        CAMAlkChange();
        FourZoneModell();
        break;
    case P::MyStdALk:
    case P::MyStdAlkPPM: {
        // The twin of the unit in use came with the dKH target: the page's own editors only follow.
        {
            // The dKH editor is written together with the twin because the coupling calculates in
            // dKH alone. GuiUpdating keeps SETargetAlkChange from answering these writes and
            // running the coupling a second time.
            Updating u(ctx_.State);
            SetLinked(SETArgetAlkdKH, t.value(P::MyStdKh));
            if (p == P::MyStdALk) SetLinked(SETArgetAlkMeq, t.value(P::MyStdALk));
            else SetLinked(SETArgetAlkPPM, t.value(P::MyStdAlkPPM));
        }
        CAMAlkChange();
        break;
    }
    case P::MyStdCa:
        SetLinked(SETargetCa, t.value(P::MyStdCa));
        CAMCaChange();
        FourZoneModell();
        break;
    case P::MyStdMg:
        LTargetMg->setText(FormatRealFixed(mgTarget(), 0));
        FourZoneModell();
        break;
    default: break;
    }
}

void CaAlkMgPage::registerSteps() {
    TPageSteps& s = ctx_.Steps;
    TTankCopies& copies = ctx_.Host.tanksTab().tankCopies();
    // Returns null for an index outside the list, such as -1, and the load steps then leave the
    // page as it is.
    const auto tank = [this](int TI) -> const TTAnkRec* {
        return TI >= 0 && TI < ctx_.State.TankCount ? &ctx_.State.TankList[static_cast<size_t>(TI)] : nullptr;
    };
    copies.TankDataNimbo2GUI.add(kStepIgnoreBox, [this, tank](int TI) {
        if (const TTAnkRec* t = tank(TI)) {
            Updating u(ctx_.State);
            CBBallingIgnoreBalancedDosing->setChecked(t->IgnoreIonBalanceCAM);
        }
    });
    copies.TankDataNimbo2GUI.add(kStepActualValues, [this, tank](int TI) {
        const TTAnkRec* t = tank(TI);
        if (!t) return;
        Updating u(ctx_.State);
        // The record keeps alkalinity in dKH only. The meq/l and ppm editors are filled from it
        // here, so that all three agree whichever unit is chosen later.
        SetLinked(SEActualCa, t->CaActual);
        SetLinked(SEActualMG, t->MgActual);
        SetLinked(SEActualAlkdKH, t->AlkActual);
        SetLinked(SEActualAlkmEq, dKH2Alkalinity(t->AlkActual));
        SetLinked(SEActualAlkPPM, dKH2AlkPPM(t->AlkActual));
    });
    copies.TankDataNimbo2GUI.add(kStepCorrectionTicks, [this, tank](int TI) {
        const TTAnkRec* t = tank(TI);
        if (!t) return;
        Updating u(ctx_.State);
        CBCa->setChecked(t->caAlkMgAusgleichDosierungCal);
        CBAlk->setChecked(t->caAlkMgAusgleichDosierungAlk);
        CBMg->setChecked(t->caAlkMgAusgleichDosierungMg);
    });
    // Has no Updating scope, unlike the steps before it: those write quietly, and this one redraws
    // once for all of them. Inside such a scope the old results would not be cleared.
    copies.TankDataNimbo2GUI.add(kStepModel, [this](int TI) {
        if (TI >= 0 && TI < ctx_.State.TankCount) FourZoneModell();
    });
    // The two storing steps index the tank list directly, so TI has to be a valid index when they
    // are run.
    copies.GUI2TankDataNimbo.add(kStepTakeIgnoreBox, [this](int TI) {
        ctx_.State.TankList[static_cast<size_t>(TI)].IgnoreIonBalanceCAM = CBBallingIgnoreBalancedDosing->isChecked();
    });
    copies.GUI2TankDataNimbo.add(kStepTakeValues, [this](int TI) {
        TTAnkRec& t = ctx_.State.TankList[static_cast<size_t>(TI)];
        t.CaActual = RoundToInt(SEActualCa->Value());
        t.MgActual = RoundToInt(SEActualMG->Value());
        // Alkalinity is stored as the linked dKH value without rounding, while calcium and
        // magnesium go into the record as whole numbers.
        t.AlkActual = LinkedValue(SEActualAlkdKH);
        t.caAlkMgAusgleichDosierungCal = CBCa->isChecked();
        t.caAlkMgAusgleichDosierungAlk = CBAlk->isChecked();
        t.caAlkMgAusgleichDosierungMg = CBMg->isChecked();
    });
    s.PaintStage.add(kPaintSwitchToLiquid, [this] { LBal1xAdapat_Switch2LiqClick(); });
    s.PaintStage.add(kPaintIgnoreBox, [this] { CBBallingIgnoreBalancedDosingClick(); });
}

// --- Texts and units -------------------------------------------------------------------------

void CaAlkMgPage::paintTexts() {
    const TCAM_Recipe& r = recipeInUse();
    LCont_C3->setText(r.ContLetter_Ca);
    LCont_A3->setText(r.ContLetter_Alk);
    LCont_M3->setText(r.ContLetter_Mg);
    LCont_F3->setText(r.ContLetter_Salt);
    // This label stands for a container that serves calcium and alkalinity together and bears the
    // calcium letter. PaintBallingAlkalinityControls shows it when Def_Ca_Alk_Mode is 2.
    LCont_CnAlk->setText(r.ContLetter_Ca);
    LCaAndAlk->setText(UiText(96) + QStringLiteral(" + ") + UiText(144));
    BtnPrint->setToolTip(UiText(2900));
    LTargetMg->setText(FormatRealFixed(mgTarget(), 0));
}

// Switches the editors of the actual values here and those of the targets in
// PaintBallingAlkalinityControls. The axis is set for the new unit before FourZoneModell puts the
// target point on it and places the zone numbers by it.
void CaAlkMgPage::paintUnits() {
    const int unit = alkUnitIndex();
    SEActualAlkdKH->setVisible(unit == 0);
    SEActualAlkmEq->setVisible(unit == 1);
    SEActualAlkPPM->setVisible(unit == 2);
    PaintBallingAlkalinityControls();
    Clear4ZoneDisplay();
    RePaint4ZoneDiagram(unit);
    FourZoneModell();
}

void CaAlkMgPage::paintRecipe(int row) {
    // The recipe's picture alone: the list's others are made when a page shows them.
    ImgBal1xAdaptatationChoosenRec->setPicture(pictures_.ILCamPicResSml.entry(row));
    LBalLiqRecipe1xAdaptation->setText(CamRecipeName(row));
    // The range is tested first, so CamRecipe is not asked for a row that is no recipe, for
    // example -1 when none is chosen.
    LNewCAMRecipe01->setVisible(row >= 0 && row < kCamRecipeCount && CamRecipe(row, ctx_.Settings.OwnRecipe).OutdatedRecipe);
}

// --- Shared reads ------------------------------------------------------------------------------

const TCAM_Recipe& CaAlkMgPage::recipeInUse() const { return CamRecipe(ctx_.State.CurrentCamRecipeNr, ctx_.Settings.OwnRecipe); }

// The callback may be unset; the mode is then 0, in which calcium and alkalinity are adjusted
// independently.
int CaAlkMgPage::mode() const { return dosing_.CaAlkAdaptation ? dosing_.CaAlkAdaptation() : 0; }

// Mode 1 alone ties the two targets together, and the tick for separate adjustment lifts the tie
// for this tank. CAMCaChange and CAMAlkChange both decide by this.
bool CaAlkMgPage::coupled() const { return mode() == 1 && !CBBallingIgnoreBalancedDosing->isChecked(); }

// Turns the setting, counted from 1, into an index from 0 for the arrays of editors. The clamp
// keeps the index valid for odd settings: 0 gives 0, 3 gives 2 and 7 gives 2 as well.
int CaAlkMgPage::alkUnitIndex() const { return std::clamp(ctx_.State.Units.Alkalinity, 1, 3) - 1; }

double CaAlkMgPage::mgTarget() const { return ctx_.State.Targets->value(TTargetParam::MyStdMg); }

void CaAlkMgPage::markTank() { MarkCurrentTankChanged(ctx_); }

// --- The four-zone model -------------------------------------------------------------------------

void CaAlkMgPage::FourZoneModell() {
    // Goes first because it empties the warning line that PaintWarnings fills next. While
    // GuiUpdating is set it does nothing, yet the rest of this method still runs.
    Clear4ZoneDisplay();
    PaintWarnings();
    // The zone depends on the actual values only, and always on dKH, whichever unit is displayed.
    const TFourZone z = FourZoneOf(LinkedValue(SEActualCa), LinkedValue(SEActualAlkdKH));
    zone_ = z.Zone;
    // The hint is shown with the zone numbers: unless Ca and Alk are coupled.
    Chart4Zone->Widget()->setToolTip(mode() == 0 || CBBallingIgnoreBalancedDosing->isChecked() ? FourZoneHint(z.Zone) : QString());
    placeZoneLabels();
    Chart4Zone->SetPoints(Series7, {});
    TFloatSpinEdit* targets[3] = {SETArgetAlkdKH, SETArgetAlkMeq, SETArgetAlkPPM};
    // The height is read from the target editor of the unit in use, not converted from dKH, so the
    // three target editors have to agree before this runs.
    Chart4Zone->SetPoints(Series6, {QPointF(LinkedValue(SETargetCa), LinkedValue(targets[alkUnitIndex()]))});
    ChartMg->SetPoints(PointSeries1, {QPointF(mgTarget(), 5)});
    LTargetMg->setText(FormatRealFixed(mgTarget(), 0));
    // The two signs explain a computed correction and go with the results;
    // CalculateBalling1xAdaptation brings them back.
    ImgBalDry_Info->hide();
    ImgBalDry_DosingInfo->hide();
}

// Takes the shown correction off the page, because an input it rested on has changed, and puts the
// actual points back. Only the display is emptied: last_ keeps the last computed result, and the
// forms that read it still get those numbers. Does nothing during a quiet update, so a caller that
// writes under Updating has to redraw afterwards.
void CaAlkMgPage::Clear4ZoneDisplay() {
    if (ctx_.State.GuiUpdating) return;
    Chart4Zone->SetPoints(Series1, {QPointF(LinkedValue(SEActualCa), AlkInUnitIndex(LinkedValue(SEActualAlkdKH), alkUnitIndex()))});
    Chart4Zone->SetPoints(Series2, {});
    Chart4Zone->SetPoints(Series3, {});
    ChartMg->SetPoints(PointSeries1, {QPointF(mgTarget(), 5)});
    ChartMg->SetPoints(PointSeries2, {QPointF(LinkedValue(SEActualMG), 5)});
    ChartMg->SetPoints(PointSeries3, {});
    ChartMg->SetPoints(PointSeries4, {});
    LWarningBal1xAdaptation->clear();
    ImgWarningBal1xAdaptation->hide();
    LDose->hide();
    ImgDotDosed->hide();
    clearResults();
    BtnPrint->hide();
}

void CaAlkMgPage::clearResults() {
    // Starts at row 1 and so leaves the heading row as it is. The caption columns are emptied with
    // the values.
    for (QTableWidget* g : {GridDosage, GridDosageLiq})
        for (int r = 1; r < g->rowCount(); ++r)
            for (int c = 0; c < g->columnCount(); ++c) g->item(r, c)->setText(QString());
    for (QTableWidget* g : {GridDosageTotal, GridDosageLiqTotal})
        for (int r = 1; r < g->rowCount(); ++r) g->item(r, 0)->setText(QString());
}

void CaAlkMgPage::PaintWarnings() {
    const QString line = WarningLine(LinkedValue(SEActualCa), RoundToInt(SEActualMG->Value()), LinkedValue(SEActualAlkdKH));
    LWarningBal1xAdaptation->setText(line);
    ImgWarningBal1xAdaptation->setVisible(!line.isEmpty());
}

void CaAlkMgPage::RePaint4ZoneDiagram(int Alk) {
    // Takes the index from 0 to 2 that alkUnitIndex gives, not the setting from 1 to 3.
    const TZoneAxis a = ZoneAxisFor(Alk);
    Chart4Zone->SetAxisTitle(AxisAlk, a.Title);
    Chart4Zone->SetAxisRange(AxisAlk, 0, a.Maximum);
    // A grid line at every step; in a chart this low more than six numbers would not fit, so
    // then every second line carries its number.
    const bool dense = a.Maximum / a.Step > 6;
    // With a maximum of 16 and a step of 2 there are 8 steps, more than 6: the numbers then stand
    // at every 4, and one minor line between them keeps the grid at 2. With a maximum of 8 each
    // line has its number and no minor line is added.
    Chart4Zone->SetDynamicTicks(AxisAlk, 0, dense ? 2 * a.Step : a.Step, dense ? 1 : 0);
    Chart4Zone->SetPoints(Series4, {QPointF(a.Lower.x0, a.Lower.y0), QPointF(a.Lower.x1, a.Lower.y1)});
    Chart4Zone->SetPoints(Series5, {QPointF(a.Upper.x0, a.Upper.y0), QPointF(a.Upper.x1, a.Upper.y1)});
    placeZoneLabels();
}

void CaAlkMgPage::placeZoneLabels() {
    // The plot area as the chart's last change makes it, not as the next event loop will.
    // The zone numbers in their regions: 1 high in the band, 2 low in it, 3 left of it, 4 right.
    const double top = Chart4Zone->AxisMax(AxisAlk);
    // The heights are shares of the axis maximum, which keeps the numbers in their regions when
    // the unit changes the scale. The x values are mg/l of calcium, whose axis stays at 250 to
    // 600.
    const QPointF at[4] = {{462, 0.8 * top}, {385, 0.15 * top}, {300, 0.7 * top}, {560, 0.3 * top}};
    QLabel* zones[4] = {LZ1, LZ2, LZ3, LZ4};
    const QRectF plot = Chart4Zone->PlotArea();
    const double caMin = Chart4Zone->AxisMin(AxisCa), caMax = Chart4Zone->AxisMax(AxisCa);
    for (int i = 0; i < 4; ++i) {
        // Scales chart values to pixels by hand. Calcium 385 on an axis from 250 to 600 lies at
        // 135 / 350, about 0.39 of the plot's width. Pixels count downwards, so the height is
        // taken off the bottom edge. The label is then moved back by half its size to centre it on
        // the point.
        const QPointF scene(plot.left() + (at[i].x() - caMin) / (caMax - caMin) * plot.width(),
                            plot.bottom() - at[i].y() / top * plot.height());
        // The chart fills the view: its coordinates are the view's.
        const QPointF p = scene;
        zones[i]->move(static_cast<int>(p.x()) - zones[i]->width() / 2, static_cast<int>(p.y()) - zones[i]->height() / 2);
    }
}

// Calcium leads here: with coupling, the alkalinity target is recalculated from the planned rise
// in calcium and gets the inactive look, while the calcium editor looks active. CAMAlkChange is
// the mirror of this, so whichever of the two ran last decides which editor follows. Both end in
// FourZoneModell, which drops results computed for the old targets.
void CaAlkMgPage::CAMCaChange() {
    if (coupled()) {
        {
            // Stops SETargetAlkChange from taking the writes below for an edit by the user, which
            // would make alkalinity lead and recalculate calcium. The scope closes before
            // FourZoneModell, whose clearing needs GuiUpdating off.
            Updating u(ctx_.State);
            const double r = ctx_.State.CaAlkBalanceRatio;
            // Only the difference to the actual value is kept, because it can be added to each
            // unit's own actual value. If the coupled target is 9 dKH at an actual 8, the rise is
            // 1, and the other two editors get their actual value plus 1 dKH converted to their
            // unit.
            const double rise = CoupledAlkTarget(LinkedValue(SEActualAlkdKH), LinkedValue(SETargetCa), LinkedValue(SEActualCa), r) -
                                LinkedValue(SEActualAlkdKH);
            SetLinked(SETArgetAlkdKH, LinkedValue(SEActualAlkdKH) + rise);
            SetLinked(SETArgetAlkMeq, LinkedValue(SEActualAlkmEq) + dKH2Alkalinity(rise));
            SetLinked(SETArgetAlkPPM, LinkedValue(SEActualAlkPPM) + dKH2AlkPPM(rise));
        }
        for (TFloatSpinEdit* e : {SETArgetAlkdKH, SETArgetAlkMeq, SETArgetAlkPPM}) coupledLook(e, true, true);
        coupledLook(SETargetCa, false, false);
    } else {
        for (TFloatSpinEdit* e : {SETargetCa, SETArgetAlkdKH, SETArgetAlkMeq, SETArgetAlkPPM}) coupledLook(e, false, false);
    }
    FourZoneModell();
}

void CaAlkMgPage::CAMAlkChange() {
    // The alkalinity targets never keep a hint.
    for (TFloatSpinEdit* e : {SETArgetAlkdKH, SETArgetAlkMeq, SETArgetAlkPPM}) coupledLook(e, false, false);
    if (coupled()) {
        {
            Updating u(ctx_.State);
            // Calculates from the dKH editors, so an edit in meq/l or ppm has to be mirrored into
            // them before this method is called, as the Change handlers do.
            SetLinked(SETargetCa, CoupledCaTarget(LinkedValue(SEActualCa), LinkedValue(SETArgetAlkdKH), LinkedValue(SEActualAlkdKH),
                                                  ctx_.State.CaAlkBalanceRatio));
        }
        coupledLook(SETargetCa, true, true);
    } else {
        coupledLook(SETargetCa, false, false);
    }
    FourZoneModell();
}

// Sets all targets at once for a page that has just been made. Alkalinity comes second and so has
// the last word: with coupling, the calcium target ends up as the value that follows from it, not
// as the one passed in.
void CaAlkMgPage::TakeTargets(double ca, double dkh, double meq, double ppm) {
    SetLinked(SETargetCa, ca);
    CAMCaChange();
    {
        Updating u(ctx_.State);
        SetLinked(SETArgetAlkdKH, dkh);
        SetLinked(SETArgetAlkMeq, meq);
        SetLinked(SETArgetAlkPPM, ppm);
    }
    CAMAlkChange();
}

void CaAlkMgPage::TakeActualValues(double ca, double dkh, double mg) {
    SetLinked(SEActualCa, ca);
    SetLinked(SEActualAlkdKH, dkh);
    SetLinked(SEActualMG, mg);
}

void CaAlkMgPage::RG_Ca_Alk_AdaptationClick() {
    // The recipe's part has run before: the user recipe's mode, the containers, the values.
    const bool zonesShown = mode() == 0 || CBBallingIgnoreBalancedDosing->isChecked();
    // The zone numbers are hidden in each mode other than 0 unless the box is ticked.
    // FourZoneModell decides about the tool tip by the same condition, so the two have to be
    // changed together.
    for (QLabel* l : {LZ1, LZ2, LZ3, LZ4}) l->setVisible(zonesShown);
    RePaint4ZoneDiagram(alkUnitIndex());
    Chart4Zone->SetPoints(Series6, {});
    FourZoneModell();
    // The recipe settings' part has done the per-tank edit.
    PaintBallingAlkalinityControls();
}

// Decides what is visible beside the value rows from three sources: the mode in force, the
// recipe's own Def_Ca_Alk_Mode and the ticks. It calculates nothing and changes no value, so it
// can be called after any of them changed.
void CaAlkMgPage::PaintBallingAlkalinityControls() {
    const TCAM_Recipe& r = recipeInUse();
    const int m = mode();
    CBBallingIgnoreBalancedDosing->setVisible(m == 1 && r.Def_Ca_Alk_Mode == 1);
    // Asks whether the box would be visible if the page were. Plain isVisible is false as long as
    // the page itself is not on display, and the warning sign would then be hidden for good when
    // the page is painted in the background.
    const bool boxShown = CBBallingIgnoreBalancedDosing->isVisibleTo(page_);
    ImgIgnoreCaAlkBalance->setVisible(boxShown && !CBBallingIgnoreBalancedDosing->isChecked());
    ImgCaAlkBalanced->setVisible(m != 0 && !CBBallingIgnoreBalancedDosing->isChecked());
    LCont_CnAlk->setVisible(r.Def_Ca_Alk_Mode == 2);
    LCaAndAlk->setVisible(r.Def_Ca_Alk_Mode == 2);
    const bool separate = r.Def_Ca_Alk_Mode <= 1;
    // A container is drawn only when the recipe has separate ones and its row is ticked. With
    // Def_Ca_Alk_Mode 2 all three are hidden, magnesium included, and the common calcium and
    // alkalinity label stands in.
    for (auto [picture, letter, tick] : {std::tuple{Img_Ca3, LCont_C3, CBCa}, std::tuple{Img_Alk3, LCont_A3, CBAlk},
                                         std::tuple{Img_Mg3, LCont_M3, CBMg}}) {
        picture->setVisible(separate && tick->isChecked());
        letter->setVisible(separate && tick->isChecked());
    }
    // This container has no tick of its own; an empty letter means that the recipe does without
    // it.
    const bool f = separate && !r.ContLetter_Salt.isEmpty();
    Img_F3->setVisible(f);
    LCont_F3->setVisible(f);
    const int unit = alkUnitIndex();
    SETArgetAlkdKH->setVisible(unit == 0);
    SETArgetAlkMeq->setVisible(unit == 1);
    SETArgetAlkPPM->setVisible(unit == 2);
    // The elements the recipe has no container for cannot be corrected.
    const TBallingEditors& e = dosing_.Balling.Editors;
    LBal1xAdapt_Ca_not_adabtable->setVisible(e.MsCa <= 0);
    // With mode 2 alkalinity comes from the common container, so a missing amount of its own is no
    // reason for the message.
    LBal1xAdapt_Alk_not_adabtable->setVisible(e.MsAlk <= 0 && r.Def_Ca_Alk_Mode != 2);
    LBal1xAdapt_MG_not_adabtable->setVisible(e.MsMg <= 0);
}

// --- The handlers of the page ------------------------------------------------------------------

void CaAlkMgPage::SEActualCaChange() {
    // The tank loader writes the editor quietly; its step repaints the model.
    if (ctx_.State.GuiUpdating) return;
    CAMCaChange();
    // Changes that come before the startup is done, or while there is no tank, are not recorded as
    // an edit of the tank.
    if (ctx_.State.TankCount > 0 && ctx_.State.StartupDone) markTank();
}

void CaAlkMgPage::SETargetCaChange() { CAMCaChange(); }

// Serves the editor of one unit and is also called with unit 1 after the settings were read. When
// that unit is not the one in use, the twins and the coupling are left alone and only the tank is
// marked. Otherwise the new value is first mirrored to the other two editors, because CAMAlkChange
// reads the dKH one.
void CaAlkMgPage::SEActualAlkChange(int unit) {
    AppState& s = ctx_.State;
    if (s.GuiUpdating || !s.MainGuiReady) return;
    if (s.Units.Alkalinity == unit) {
        TFloatSpinEdit* const editors[3] = {SEActualAlkdKH, SEActualAlkmEq, SEActualAlkPPM};
        MirrorAlkalinity(s, editors, unit);
        CAMAlkChange();
    }
    if (s.TankCount > 0 && s.StartupDone) markTank();
}

void CaAlkMgPage::SETargetAlkChange(int unit) {
    AppState& s = ctx_.State;
    // An edit counts only when it comes from the unit in use; the changes that mirroring makes in
    // the other two editors end here.
    if (s.GuiUpdating || !s.MainGuiReady || s.Units.Alkalinity != unit) return;
    TFloatSpinEdit* const editors[3] = {SETArgetAlkdKH, SETArgetAlkMeq, SETArgetAlkPPM};
    MirrorAlkalinity(s, editors, unit);
    CAMAlkChange();
}

void CaAlkMgPage::SEActualMGChange() { FourZoneModell(); }

void CaAlkMgPage::CBCaClick() {
    Clear4ZoneDisplay();
    // The container beside the row is visible only while the row is ticked, so the controls are
    // painted again with each toggle.
    PaintBallingAlkalinityControls();
    if (ctx_.State.TankCount > 0) markTank();
}

void CaAlkMgPage::CBAlkOrMgClick() {
    FourZoneModell();
    PaintBallingAlkalinityControls();
    if (ctx_.State.TankCount > 0) markTank();
}

// Runs when the box is toggled and once in the paint stage. The adaptation is applied first, since
// the methods after it ask for the mode. They run with alkalinity last, so with coupling back in
// force the calcium target is the one that follows and looks inactive; without coupling both
// targets become free.
void CaAlkMgPage::CBBallingIgnoreBalancedDosingClick() {
    ctx_.Host.recipeInUse().applyCaAlkAdaptation();
    CAMCaChange();
    CAMAlkChange();
    PaintBallingAlkalinityControls();
    FourZoneModell();
}

void CaAlkMgPage::LSwitchToDailyBalsDosingClick() {
    if (dosing_.DoseDaily) dosing_.DoseDaily();
    // The correction is calculated again after the callback, because ReadCorrectionInput reads the
    // daily limits afresh on each run.
    BtnCalcBal1xAdaptationClick();
}

void CaAlkMgPage::LTargetMgClick() { ctx_.Host.targetsSheet().jumpToCamTargets(TTargetParam::MyStdMg); }

void CaAlkMgPage::LBallingDryTargetsTxtClick() { ctx_.Host.targetsSheet().jumpToCamTargets(TTargetParam::MyStdCa); }

void CaAlkMgPage::ImgCAM_DosingSpeedClick() {
    ctx_.Host.jumpToSettings(SettingsTab::CamRecipes, {});
    ctx_.Host.recipeTab().showRecipeTab(6);
}

// --- The correction --------------------------------------------------------------------------

void CaAlkMgPage::BtnCalcBal1xAdaptationClick() { CalculateBalling1xAdaptation(); }

// Takes a snapshot of the page, the tank and the recipe, so that the calculation itself touches no
// widget and no shared state.
TOneOffInput CaAlkMgPage::ReadCorrectionInput() const {
    const AppState& s = ctx_.State;
    TOneOffInput in;
    const int i = s.CurrentTankIndex;
    // The index is tested before the list is touched. Without a tank the pointer stays null,
    // TankAvailable becomes false and the volume 0.
    const TTAnkRec* t = s.TankCount > 0 && i >= 0 && i < MaxTanks ? &s.TankList[static_cast<size_t>(i)] : nullptr;
    in.TankAvailable = t != nullptr;
    // The whole litres the volume label shows.
    in.VolumeLitres = t ? RoundToInt(t->Vol) : 0;
    in.CBCa = CBCa->isChecked();
    in.CBAlk = CBAlk->isChecked();
    in.CBMg = CBMg->isChecked();
    in.ActualCa = LinkedValue(SEActualCa);
    in.TargetCa = LinkedValue(SETargetCa);
    // Alkalinity is passed in dKH in any case; the unit in use goes along separately in
    // AlkalinityUnit.
    in.ActualAlkdKH = LinkedValue(SEActualAlkdKH);
    in.TargetAlkdKH = LinkedValue(SETArgetAlkdKH);
    in.ActualMg = LinkedValue(SEActualMG);
    in.TargetMg = mgTarget();
    SetOneOffRecipeEditors(in, dosing_.Balling.Editors);
    in.Recipe = recipeInUse();
    in.CaAlkAdaptation = mode();
    in.CBBallingIgnoreBalancedDosing = CBBallingIgnoreBalancedDosing->isChecked();
    // The maximum raise per day in force, as the recipe settings hold it.
    const TRecipeMaxPerDay& max = s.Recipe->maxPerDay();
    in.MaxCaPerDay = max.Ca;
    in.MaxdKHPerDay = max.dKH;
    in.MaxMgPerDay = max.Mg;
    in.UsUnits = s.Units.System == 2;
    in.AlkalinityUnit = alkUnitIndex();
    // As with the check box above, the question is put relative to the page, so the answer does
    // not depend on whether the page is on display.
    in.MgTargetPanelVisible = Pan1xAdaptMgTarget->isVisibleTo(page_);
    in.ShowWarnings = s.ShowWarnings;
    return in;
}

void CaAlkMgPage::CalculateBalling1xAdaptation() {
    AppState& s = ctx_.State;
    // Without a tank the user can cancel or go on to add one. The method then continues with
    // whatever is there, and the NoTank outcome ends it quietly if that is still nothing.
    if (s.TankCount <= 0 || !s.currentTank()) {
        if (MessageDlg(UiText(1041), mtWarning, mbOK | mbCancel) != mrOk) return;
        ctx_.Host.tanksTab().ImgTankAddClick();
    }
    // The leading :: picks the free function; without it the name would find this method, which
    // takes no argument.
    const TOneOffResult r = ::CalculateBalling1xAdaptation(ReadCorrectionInput());
    // The outcomes that return here do so before showCorrection, so the grids, the charts and
    // last_ keep what they had.
    switch (r.Outcome) {
    case TOneOffOutcome::NoTank: return;
    case TOneOffOutcome::NothingTicked:
    case TOneOffOutcome::NothingToRaise: ShowMessage(UiText(r.MessageRow)); return;
    case TOneOffOutcome::Computed: break;
    }
    showCorrection(r);
    if (r.ShowInfoForm && ShowCaMgInfo) ShowCaMgInfo(r);
    // Printing and the two information signs make sense only with a computed correction, so they
    // appear here and are hidden again when the model is redrawn.
    BtnPrint->show();
    ImgBalDry_Info->show();
    ImgBalDry_DosingInfo->show();
    if (QWidget* f = page_->focusWidget()) f->clearFocus();
}

// Puts a computed result on the page and keeps it in last_ for the forms. The salt amounts also go
// into the shared dosing context. The dry and the liquid grids are both filled whichever view is
// open, so switching between them needs no new calculation.
void CaAlkMgPage::showCorrection(const TOneOffResult& r) {
    last_ = r;
    dosing_.Balling.NaCl = r.NaCl;
    const auto write = [this](QTableWidget* g, const TOneOffGrid& cells) {
        // Writes only the cells that both the result and the table have: a result with fewer rows
        // leaves the remaining rows of the table untouched, and a larger one is cut off.
        for (int row = 0; row < cells.Rows && row < g->rowCount(); ++row)
            for (int c = 0; c < cells.Columns && c < g->columnCount(); ++c) {
                QTableWidgetItem* item = g->item(row, c);
                item->setText(cells.cell(c, row));
                QFont f = g->font();
                f.setBold(cells.isBold(c, row));
                item->setFont(f);
                item->setForeground(cells.isBold(c, row) ? QBrush(kResultBlue) : QBrush(Qt::black));
                // Value cells are centred and captions stand on the left. The dry grid has two
                // caption columns, the liquid one has one, and the single-column totals are
                // centred throughout.
                item->setTextAlignment(c >= (g == GridDosage ? 2 : 1) || g->columnCount() == 1 ? Qt::AlignCenter
                                                                                               : Qt::AlignLeft | Qt::AlignVCenter);
            }
    };
    write(GridDosage, r.GridDosage);
    write(GridDosageTotal, r.GridDosageTotal);
    write(GridDosageLiq, r.GridDosageLiq);
    write(GridDosageLiqTotal, r.GridDosageLiqTotal);
    // The dry grids and the dry warning exclude each other: one flag shows the first pair and
    // hides the second. The liquid side has a flag for the grids and another for its warning
    // panel.
    GridDosage->setVisible(r.DryGridsVisible);
    GridDosageTotal->setVisible(r.DryGridsVisible);
    LDryDosingOnly->setVisible(!r.DryGridsVisible);
    ImgDryDosingOnly->setVisible(!r.DryGridsVisible);
    GridDosageLiq->setVisible(r.LiqGridsVisible);
    GridDosageLiqTotal->setVisible(r.LiqGridsVisible);
    PanBalLiqEqualDosage->setVisible(r.EqualDosagePanelVisible);
    // These two only have to be switched on; whether they are seen depends on the panel they lie
    // in.
    ImgWarningNoBaLiqAdaptation->show();
    LWarningNoBaLiqAdaptation->show();
    // The points after each day.
    Chart4Zone->SetPoints(Series2, {});
    if (r.FourZonePointsSet) {
        Chart4Zone->SetPoints(Series2, r.Series2);
        Chart4Zone->SetPoints(Series3, r.Series3);
    }
    ChartMg->SetPoints(PointSeries3, {});
    ChartMg->SetPoints(PointSeries4, {r.MgDosedPoint});
    LDose->show();
    ImgDotDosed->show();
}

void CaAlkMgPage::BtnBal1xAdaptationSaltAdaptationClick() {
    // Run first so that last_ matches the present inputs. If the run ends early, the amounts
    // handed over are those of the last computed correction. The hand-over has to be complete
    // before ShowBalLiqInfo is called at the end.
    CalculateBalling1xAdaptation();
    TBalLiqHandOver& h = dosing_.HandOver;
    h.CompensationSalinity =
        CompensationSalinityFor(CompensationTankPsu(dosing_.SalinityReadings ? dosing_.SalinityReadings() : TSalinityReadings{}));
    h.CompensationDays = kCompensationDaysOneOff;
    h.CompensationNaCl = last_.NaCl.NaClFormed;
    h.CompensationFreeSalt = last_.NaCl.NaClFreeSaltAmount;
    if (dosing_.ShowBalLiqInfo) dosing_.ShowBalLiqInfo(3);
}

void CaAlkMgPage::PanInfoBalLiq_AdaptAgainClick() {
    // Comes before the question, so the offer is ended whether the user agrees or not.
    ctx_.Host.liquidDosing().endAdaptAgainOffer();
    if (MessageDlg(UiText(1060), mtConfirmation, mbYes | mbNo) != mrYes) return;
    // The end values of the measured consumption; the actual values while none was measured.
    const TRecipeDefaultEnds& ends = ctx_.State.Recipe->defaultEnds();
    const double ca = ends.Known ? ends.Ca : LinkedValue(SEActualCa);
    const double alk = ends.Known ? ends.dKH : LinkedValue(SEActualAlkdKH);
    const double mg = ends.Known ? ends.Mg : LinkedValue(SEActualMG);
    {
        // Writes all three alkalinity editors from one dKH value, so that they agree in any unit.
        // The values go in quietly, without running the edit handlers for each of them.
        Updating u(ctx_.State);
        SetLinked(SEActualCa, ca);
        SetLinked(SEActualAlkdKH, alk);
        SetLinked(SEActualMG, mg);
        SetLinked(SEActualAlkmEq, dKH2Alkalinity(alk));
        SetLinked(SEActualAlkPPM, dKH2AlkPPM(alk));
    }
    // The page is brought up before the calculation, which may open a message or a form over it.
    ctx_.Host.showPage(Page::CamCorrect);
    BtnCalcBal1xAdaptationClick();
}

void CaAlkMgPage::LBal1xAdapat_Switch2DryClick() {
    Bal1xAdaptLiqView = 0;
    PaintBal1xAdaptDryLiqPanles();
}

void CaAlkMgPage::LBal1xAdapat_Switch2LiqClick() {
    Bal1xAdaptLiqView = 1;
    PaintBal1xAdaptDryLiqPanles();
}

// Shows one panel and the link to the other according to Bal1xAdaptLiqView, where 0 is dry and 1
// is liquid. Nothing is calculated, because showCorrection has already filled the grids of both.
void CaAlkMgPage::PaintBal1xAdaptDryLiqPanles() {
    PanBal1xAdaptation_Dry->setVisible(Bal1xAdaptLiqView == 0);
    PanBal1xAdaptation_Liq->setVisible(Bal1xAdaptLiqView == 1);
    // The label leads to the other view.
    LBal1xAdapat_Switch2Liq->setVisible(Bal1xAdaptLiqView == 0);
    LBal1xAdapat_Switch2Dry->setVisible(Bal1xAdaptLiqView == 1);
}

void CaAlkMgPage::ImgBalDry_InfoClick() {
    if (ShowCaMgInfo) ShowCaMgInfo(last_);
}

void CaAlkMgPage::ImgBalDry_DosingInfoClick() {
    if (dosing_.ShowBalLiqInfo) dosing_.ShowBalLiqInfo(5);
}

void CaAlkMgPage::LIonicBalanceClick() {
    // The correction runs without its information form; the choice is put back as found. A
    // correction that computes nothing (nothing ticked, nothing to raise) leaves the previous
    // results, and the form shows them.
    AppState& s = ctx_.State;
    const bool showWarnings = s.ShowWarnings;
    // Has to be switched off before the call, since ReadCorrectionInput copies it into the input
    // of the calculation. The old value is put back straight after, before the form opens.
    s.ShowWarnings = false;
    CalculateBalling1xAdaptation();
    s.ShowWarnings = showWarnings;
    TIonicBalanceValues v = last_.IonicBalance;
    // The dosed amounts are the rise from start to end: 400 to 430 gives 30. They are set in a
    // copy, so last_ stays as it was computed.
    v.CaDosed = v.CaEnd - v.CaStart;
    v.AlkDosed = v.AlkEnd - v.AlkStart;
    if (ShowIonicBalance) ShowIonicBalance(v);
}

void CaAlkMgPage::BtnPrintClick() {
    // The buttons are not printed.
    BtnPrint->hide();
    BtnCalcBal1xAdaptation->hide();
    // Prints the whole window and not just this page, so the two buttons have to be hidden before
    // the call and shown again after it.
    PrintWidgetToFit(*ctx_.Host.window(), ctx_.Host.window());
    BtnPrint->show();
    BtnCalcBal1xAdaptation->show();
}

void CaAlkMgPage::ColumnDisplaySGridDosing1x() {
    const double ppi = page_->logicalDpiX();
    // The font size follows the screen's resolution: 96 dpi gives 10 points, 120 gives 12 and 144
    // gives 14. In the last case the liquid total grid gets 13.
    const int size = ppi < 97 ? 10 : ppi <= 120 ? 12 : 14;
    for (QTableWidget* g : {GridDosage, GridDosageTotal, GridDosageLiq, GridDosageLiqTotal}) {
        QFont f = g->font();
        f.setPointSize(g == GridDosageLiqTotal && size == 14 ? 13 : size);
        g->setFont(f);
        const int w = g->viewport()->width() > 0 ? g->contentsRect().width() : g->width();
        const int h = g->contentsRect().height();
        if (g == GridDosage) {
            // Two captions of a fifth each leave 0.6 of the width for seven values. At 640 pixels
            // that is 128 for a caption and 55 for a value; the liquid grid has one caption of 160
            // and values of 69. Each share is rounded on its own, so the sum can differ from the
            // width by a few pixels.
            for (int c = 0; c < 2; ++c) g->setColumnWidth(c, RoundToInt(0.2 * w));
            for (int c = 2; c < 9; ++c) g->setColumnWidth(c, RoundToInt(0.6 * w / 7));
        } else if (g == GridDosageLiq) {
            g->setColumnWidth(0, RoundToInt(0.25 * w));
            for (int c = 1; c < 8; ++c) g->setColumnWidth(c, RoundToInt(0.75 * w / 7));
        } else {
            g->setColumnWidth(0, w);
        }
        // Divides the height evenly among the rows, since the grids have no scroll bars: 154
        // pixels for 7 rows give 22 each.
        g->verticalHeader()->setDefaultSectionSize(RoundToInt(static_cast<double>(h) / g->rowCount()));
        g->verticalHeader()->setMinimumSectionSize(1);
    }
}

// FourZoneModell renews the zone hint and the warning in the new language. It also clears the
// grids, whose texts came with the last correction, so the user has to calculate again to see
// them.
void CaAlkMgPage::retranslate() {
    paintTexts();
    paintRecipe(dosing_.ShownRecipe);
    FourZoneModell();
}

void CaAlkMgPage::unitsChanged() {
    paintUnits();
}

// Page 16, with its two forms.
template <>
void PageEntry<CaAlkMgPage>(TPageMaking& m) {
    m.Pages.add<CaAlkMgPage>({.pages = {Page::CamCorrect}}, m.madeLate<CaAlkMgPage>([&m] {
        TPageContext& ctx = m.Ctx;
        TPageRegistry& pages = m.Pages;
        auto* p = new CaAlkMgPage(ctx, *pages.get<TDosingContext>(), *pages.get<TRecipeInUse>(), *pages.get<TTanksModel>(), ctx.Host.page(Page::CamCorrect), m.Images);
        // The two callbacks are set after the constructor has run, which is why the handlers test
        // them before each call. They hold a reference to the context, which has to outlive the
        // page.
        p->ShowCaMgInfo = [&ctx](const TOneOffResult& r) { ctx.Host.call<ICaMgInfo>().ShowFor(r); };
        p->ShowIonicBalance = [&ctx](const TIonicBalanceValues& v) {
            ctx.Host.call<IIonicBalance>().ShowFor(
                v, CamRecipe(ctx.State.CurrentCamRecipeNr, ctx.Settings.OwnRecipe).Def_Ca_Alk_Mode);
        };
        // The page follows the targets from now on; made, it takes them before
        // the tank's values, as at the start.
        const TTargetValues& t = *ctx.State.Targets;
        p->TakeTargets(t.value(TTargetParam::MyStdCa), t.value(TTargetParam::MyStdKh), t.value(TTargetParam::MyStdALk),
                       t.value(TTargetParam::MyStdAlkPPM));
        return p;
    }),
                             [&m](CaAlkMgPage& p) {
                                 m.finishPages({Page::CamCorrect});
                                 // A page made late has missed earlier correctionOutdated signals;
                                 // the flag in the state tells it that one applies.
                                 if (m.Ctx.State.ResultsOutdated.Correction) p.Clear4ZoneDisplay();
                             });
}
