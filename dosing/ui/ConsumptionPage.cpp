/*
 * Works out how much calcium, alkalinity and magnesium a tank uses per day, in one of three ways:
 * from two measurements and the days between them, from the volumes dosed, or from a rough
 * estimate. Each way has a panel and a button that hands its result to the TakeOverConsumption
 * callback. Input fields run handlers that write the results into texts, bars and members; while
 * the GuiUpdating flag is up, the calcium and alkalinity handlers stay quiet, so fields can be
 * filled by code. Under balanced dosing these two drive each other, and the side last edited
 * leads.
 */
#include "dosing/ui/ConsumptionPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "core/AppState.h"
#include "core/FormatSettings.h"
#include "core/Numbers.h"
#include "core/Units.h"
#include "core/ui/Artwork.h"
#include "core/ui/Dialogs.h"
#include "core/ui/ImageLists.h"
#include "core/ui/PageKit.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/PlacedControls.h"
#include "core/ui/UnitSettings.h"
#include "core/ui/widgets/Controls.h"
#include "dosing/BallingChem.h"
#include "dosing/ui/DosingContext.h"
#include "dosing/ui/RecipeInUse.h"
#include "dosing/ui/DosingControls.h"
#include "dosing/ui/TFormBalAsk.h"
#include "i18n/TextTable.h"
#include "storage/SettingsModel.h"
#include "tables/CamRecipes.h"
#include "core/ui/widgets/TextStyle.h"
#include "core/ui/PageRegistry.h"
#include "storage/SettingsLoader.h"
#include "core/ui/TanksModel.h"

using namespace PlacedControls;
using namespace DosingControls;

namespace {
constexpr int kStepIgnoreBox = 1401;       // a tank painted: the ignore box of this page
constexpr int kStepMeasurement = 2700;     // ... the measurement inputs
// The alkalinity step calculates from the calcium and magnesium fields that the measurement step
// fills, so it has to run after it.
constexpr int kStepMeasurementAlk = 3000;  // ... and the alkalinity ones in the current unit
constexpr int kStepTakeMeasurement = 801;  // the page into the tank record
constexpr int kStepTakeMeasurementAlk = 900;
constexpr int kPaintConsumption = 1290;   // the paint stage: the method and the estimate



// Gives the number fields of the page, visible and hidden, one wide range. Zero and negative day
// counts are therefore not kept out here; the calcium and alkalinity handlers replace them with 1.
TFloatSpinEdit* editor(QWidget* parent, const char* name, int x, int y, int w, int decimals, double step) {
    TFloatSpinEdit* e = Editor(parent, name, x, y, w, decimals, step);
    e->setDesignRange(-100000, 100000);
    return e;
}


const char* const kMethodPressed = "QPushButton { background: black; color: white; font-weight: bold; }";
const char* const kMethodReleased = "QPushButton { background: white; color: black; font-weight: normal; }";
} // namespace

ConsumptionPage::ConsumptionPage(TPageContext& ctx, TDosingContext& dosing, TRecipeInUse& inUse, const TTanksModel& tanks, QWidget* page, const TImageLists& pictures)
    : QObject(page), ctx_(ctx), dosing_(dosing), pictures_(pictures), page_(page) {
    setObjectName(QStringLiteral("ConsumptionPage"));
    // The order matters: build creates the controls that wire connects and registerSteps uses. The
    // start values are set during build, when nothing is connected yet, which is why the handlers
    // are called by hand below to bring the first results, bars and texts.
    build(page);
    FormBalAsk = new TFormBalAsk(page->window());
    wire(inUse);
    registerSteps();
    paintRecipe(ctx_.State.DosageCamRecipeNr);
    BtnCAMConsumptionByMeasuringClick();
    // The start values of the measurement panel, the dosage and the estimate in the units in use.
    SECaDefStartChange();
    SEAlkDefStartChange();
    SEMgDefStartChange();
    SEBalConsumptionVolInLiterChange();
    RGCAMConsumptionEstimationClick();
    // The chosen tank's volume, now and whenever the tank sheet has the volumes shown anew.
    connect(&tanks, &TTanksModel::tankVolumesShown, this, &ConsumptionPage::ShowTankVolume);
    ShowTankVolume(VolumesTank(ctx_.State));
    publishDefaultEnds();
}

// The chosen tank's volume (kept without a tank).
void ConsumptionPage::ShowTankVolume(int TI) { ShowTankVolumeEditors(SEBalConsumptionVolInLiter, SEBalConsumptionVolInGal, ctx_.State, TI); }

// --- Building -------------------------------------------------------------------------------

void ConsumptionPage::build(QWidget* page) {
    LHeaderDetConsumption = PageHeader(page, "LHeaderDetConsumption", 80, 560);
    // The three ways side by side across the page: each as wide as its caption needs in the
    // language shown, the rest shared alike.
    auto* ways = named(new QWidget(page), "PanCAMConsumptionWays");
    ways->setGeometry(8, 44, 722, 32);
    // The buttons are created without a width because the layout assigns it. After two gaps of 7,
    // 708 of the 722 pixels remain, or 236 for each button as long as no caption needs more.
    auto* row = new QHBoxLayout(ways);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(7);
    BtnCAMConsumptionByMeasuring = Button(ways, "BtnCAMConsumptionByMeasuring", 0, 0, 0, 32);
    BtnCAMConsumptionByDosage = Button(ways, "BtnCAMConsumptionByDosage", 0, 0, 0, 32);
    BtnCAMConsumptionByEstimation = Button(ways, "BtnCAMConsumptionByEstimation", 0, 0, 0, 32);
    for (QPushButton* b : {BtnCAMConsumptionByMeasuring, BtnCAMConsumptionByDosage, BtnCAMConsumptionByEstimation}) {
        b->setMinimumHeight(32);
        row->addWidget(b, 1);
    }
    // The panels lie on the same place, and showMethod decides which one is seen.
    const auto panel = [page](const char* name) {
        auto* p = named(new QWidget(page), name);
        p->setGeometry(0, 82, 738, 470);
        return p;
    };
    PanConsumptionByMeasuring = panel("PanConsumptionByMeasuring");
    PanConsumptionByDosage = panel("PanConsumptionByDosage");
    PanConsumptionByEstimation = panel("PanConsumptionByEstimation");
    buildMeasuring(PanConsumptionByMeasuring);
    buildDosage(PanConsumptionByDosage);
    buildEstimation(PanConsumptionByEstimation);
    // In place of the dosage panel for a recipe whose one product raises calcium and alkalinity
    // together: its dosage cannot be told apart into the two.
    LDosageCalcualtionNotPossible = Label(page, "LDosageCalcualtionNotPossible", 8, 96, 722, 40, kWarn);
    LDosageCalcualtionNotPossible->hide();
}

void ConsumptionPage::buildMeasuring(QWidget* p) {
    LBalCalcHeader01 = Label(p, "LBalCalcHeader01", 8, 4, 722, 34, kBold);
    // The steps of a measurement, numbered; each takes the height its text needs.
    auto* steps = named(new QWidget(p), "PanMeasuringSteps");
    steps->setGeometry(4, 40, 256, 420);
    auto* grid = new QGridLayout(steps);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    // The three arrays go together by index. An entry added to one needs its partner in the others
    // and a higher count in the loop, and the stretch row below has to move with it. An empty
    // number marks a further paragraph of the step above.
    QLabel** labels[] = {&lCAMCalcMeasure_1a, &lCAMCalcMeasure_2a, &lCAMCalcMeasure_2b, &lCAMCalcMeasure_2c, &lCAMCalcMeasure_3a,
                         &lCAMCalcMeasure_4a, &lCAMCalcMeasure_4b, &lCAMCalcMeasure_4c, &lCAMCalcMeasure_5a, &lCAMCalcMeasure_5b};
    const char* const names[] = {"lCAMCalcMeasure_1a", "lCAMCalcMeasure_2a", "lCAMCalcMeasure_2b", "lCAMCalcMeasure_2c",
                                 "lCAMCalcMeasure_3a", "lCAMCalcMeasure_4a", "lCAMCalcMeasure_4b", "lCAMCalcMeasure_4c",
                                 "lCAMCalcMeasure_5a", "lCAMCalcMeasure_5b"};
    const char* const numbers[] = {"1.", "2.", "", "", "3.", "4.", "", "", "5.", ""};
    for (int i = 0; i < 10; ++i) {
        QLabel* n = Label(steps, (QByteArray("LMeasureStepNr") + QByteArray::number(i)).constData(), 0, 0, 16, 16, "font-weight: bold;");
        n->setText(QString::fromLatin1(numbers[i]));
        *labels[i] = Label(steps, names[i], 0, 0, 228, 16, kSmall);
        grid->addWidget(n, i, 0, Qt::AlignTop);
        grid->addWidget(*labels[i], i, 1);
    }
    // Row 10 holds nothing and takes the spare height, so the steps stay together at the top
    // instead of spreading over the 420 pixels.
    grid->setRowStretch(10, 1);
    grid->setColumnStretch(1, 1);

    // The table: element, start, end, days, drop, per day.
    const int x0 = 266;
    LDefizitMeasured = Label(p, "LDefizitMeasured", x0, 44, 300, 18, kBold);
    LBalLigTotalTxt = Label(p, "LBalLigTotalTxt", x0 + 72, 66, 140, 30, kSmall);
    LDeltaReqTxt = Label(p, "LDeltaReqTxt", x0 + 262, 62, 76, 46, kSmall);
    LBalLigPDayTxt = Label(p, "LBalLigPDayTxt", x0 + 342, 66, 110, 30, kSmall);
    // Each row carries the addresses of the member pointers it fills, so one loop builds the three
    // elements alike. The daily total exists twice: as the text shown and as a hidden editor of
    // four decimals.
    struct Row {
        QLabel** caption; const char* captionName;
        TFloatSpinEdit** start; const char* startName; TFloatSpinEdit** end; const char* endName;
        TFloatSpinEdit** days; const char* daysName; QLabel** daysUnit; const char* daysUnitName;
        QLineEdit** drop; const char* dropName; QLineEdit** total; const char* totalName;
        TFloatSpinEdit** totalEditor; const char* totalEditorName;
        QLabel** unit; const char* unitName;
        TPercentBar** bar; const char* barName; int maximum;
        QLabel** low; const char* lowName; QLabel** high; const char* highName;
        int decimals; double step;
    };
    const Row rows[3] = {
        {&LBalLiqCaTxt5, "LBalLiqCaTxt5", &SECaDefStart, "SECaDefStart", &SECaDefEnd, "SECaDefEnd", &SECANrOfDays, "SECANrOfDays",
         &LBalLiqNrOfDaysCa, "LBalLiqNrOfDaysCa", &EDeltaCAM_Ca, "EDeltaCAM_Ca", &ECaDefTotal, "ECaDefTotal", &SECaDefTotal,
         "SECaDefTotal", &LCAMConsCaUnit, "LCAMConsCaUnit", &PBarCaCons2, "PBarCaCons2", kBarCa, &LCAMDosLow4, "LCAMDosLow4",
         &LCAMDosHigh4, "LCAMDosHigh4", 0, 1},
        {&LBalLiqAlkTxt5, "LBalLiqAlkTxt5", &SEAlkDefStart, "SEAlkDefStart", &SEAlkDefEnd, "SEAlkDefEnd", &SEAlkNrOfDays,
         "SEAlkNrOfDays", &LBalLiqNrOfDaysAlk, "LBalLiqNrOfDaysAlk", &EDeltaCAM_Alk, "EDeltaCAM_Alk", &EAlkDefTotal, "EAlkDefTotal",
         &SEAlkDefTotal, "SEAlkDefTotal", &LCAMConsAlkUnit, "LCAMConsAlkUnit", &PBarAlkCons2, "PBarAlkCons2", kBarAlk, &LCAMDosLow5,
         "LCAMDosLow5", &LCAMDosHigh5, "LCAMDosHigh5", 2, 0.1},
        {&LBalLiqMgTxt5, "LBalLiqMgTxt5", &SEMgDefStart, "SEMgDefStart", &SEMgDefEnd, "SEMgDefEnd", &SEMgNrOfDays, "SEMgNrOfDays",
         &LBalLiqNrOfDaysMg, "LBalLiqNrOfDaysMg", &EDeltaCAM_Mg, "EDeltaCAM_Mg", &EMgDefTotal, "EMgDefTotal", &SEMgDefTotal,
         "SEMgDefTotal", &LCAMConsMgUnit, "LCAMConsMgUnit", &PBarMgCons2, "PBarMgCons2", kBarMg, &LCAMDosLow6, "LCAMDosLow6",
         &LCAMDosHigh6, "LCAMDosHigh6", 0, 1},
    };
    for (int i = 0; i < 3; ++i) {
        const Row& r = rows[i];
        const int y = 100 + 52 * i;
        *r.caption = Label(p, r.captionName, x0, y + 4, 70, 34, "font-weight: bold;");
        *r.start = editor(p, r.startName, x0 + 72, y, 68, r.decimals, r.step);
        *r.end = editor(p, r.endName, x0 + 142, y, 68, r.decimals, r.step);
        *r.days = editor(p, r.daysName, x0 + 212, y, 44, 0, 1);
        *r.daysUnit = Label(p, r.daysUnitName, x0 + 212, y + 27, 44, 14, kSmall);
        (*r.daysUnit)->setAlignment(Qt::AlignCenter);
        *r.drop = ResultField(p, r.dropName, x0 + 262, y + 1, 60);
        *r.total = ResultField(p, r.totalName, x0 + 342, y + 1, 62);
        *r.totalEditor = editor(p, r.totalEditorName, 0, 0, 10, 4, 1);
        (*r.totalEditor)->hide();
        *r.unit = Label(p, r.unitName, x0 + 408, y + 5, 58, 18);
        *r.low = Label(p, r.lowName, x0 + 342, y + 28, 36, 14, "font-size: 9px; color: #6a7a8a;");
        *r.bar = Bar(p, r.barName, x0 + 378, y + 31, 54, r.maximum);
        *r.high = Label(p, r.highName, x0 + 434, y + 28, 32, 14, "font-size: 9px; color: #6a7a8a;");
    }
    // The meq and ppm fields lie exactly over the dKH fields of the alkalinity row, whose y is 100
    // + 52 * 1 = 152. If the row spacing changes, this number and the 179 of the label below have
    // to follow.
    SEAlkDefStartMeq = editor(p, "SEAlkDefStartMeq", x0 + 72, 152, 68, 3, 0.01);
    SEAlkDefEndMeq = editor(p, "SEAlkDefEndMeq", x0 + 142, 152, 68, 3, 0.01);
    SEAlkDefStartPPM = editor(p, "SEAlkDefStartPPM", x0 + 72, 152, 68, 1, 1);
    SEAlkDefEndPPM = editor(p, "SEAlkDefEndPPM", x0 + 142, 152, 68, 1, 1);
    for (TFloatSpinEdit* e : {SEAlkDefStartMeq, SEAlkDefEndMeq, SEAlkDefStartPPM, SEAlkDefEndPPM}) e->hide();
    LConsumptionDeltaAlk = Label(p, "LConsumptionDeltaAlk", x0 + 262, 179, 78, 14, "font-size: 9px; color: #6a7a8a;");
    // Start values of the fields: a tank that was never measured.
    SetLinked(SECaDefStart, 420), SetLinked(SECaDefEnd, 420), SetLinked(SECANrOfDays, 1);
    SetLinked(SEAlkDefStart, 7), SetLinked(SEAlkDefEnd, 7), SetLinked(SEAlkNrOfDays, 1);
    // The same 7 dKH is written in the other two units, so the start measurement is the same
    // whichever unit is in use.
    SetLinked(SEAlkDefStartMeq, dKH2Alkalinity(7)), SetLinked(SEAlkDefEndMeq, dKH2Alkalinity(7));
    SetLinked(SEAlkDefStartPPM, dKH2AlkPPM(7)), SetLinked(SEAlkDefEndPPM, dKH2AlkPPM(7));
    SetLinked(SEMgDefStart, 1300), SetLinked(SEMgDefEnd, 1300), SetLinked(SEMgNrOfDays, 1);

    CBBallingIgnoreBalancedDosingLiq2 = named(new QCheckBox(p), "CBBallingIgnoreBalancedDosingLiq2");
    CBBallingIgnoreBalancedDosingLiq2->setGeometry(x0, 258, 420, 20);
    // The two pictures share one spot. paintMeasuringLook shows the warning when the box is
    // checked and the lock when it is not, so they cannot both be visible.
    ImgIgnoreCaAlkBalanceLiq2 = Picture(p, "ImgIgnoreCaAlkBalanceLiq2", x0 + 428, 258, 20, 20, Artwork::SignPicture(Artwork::Sign::Warning, 20));
    ImgCaAlkBalancedLiq2 = Picture(p, "ImgCaAlkBalancedLiq2", x0 + 428, 258, 20, 20, Artwork::SignPicture(Artwork::Sign::Locked, 20));
    BtnCAMConsumptionMeasuring = Button(p, "BtnCAMConsumptionMeasuring", x0 + 262, 290, 200, 30);
    SetTextStyle(BtnCAMConsumptionMeasuring, u"font-weight: bold;");
}

void ConsumptionPage::buildDosage(QWidget* p) {
    LBalCalcHeader02 = Label(p, "LBalCalcHeader02", 8, 4, 722, 34, kBold);
    LCAMConsumptionByDosingWaterVol = Label(p, "LCAMConsumptionByDosingWaterVol", 8, 52, 150, 18, "font-weight: bold;");
    SEBalConsumptionVolInLiter = editor(p, "SEBalConsumptionVolInLiter", 160, 48, 80, 0, 10);
    // Litres and gallons share one place. The calculation reads the litre field whichever of them
    // is shown, so the gallon handler has to keep it up to date.
    SEBalConsumptionVolInGal = editor(p, "SEBalConsumptionVolInGal", 160, 48, 80, 1, 1);
    SEBalConsumptionVolInGal->hide();
    LCAMConsumptionByDosingVolUnity = Label(p, "LCAMConsumptionByDosingVolUnity", 244, 52, 40, 18);
    LCAMDosedRecipe = Label(p, "LCAMDosedRecipe", 300, 44, 200, 18, kSmall);
    ImgCAMRecipeDosingCalc = Picture(p, "ImgCAMRecipeDosingCalc", 300, 62, 192, 80);
    ImgCAMRecipeDosingCalc->setCursor(Qt::PointingHandCursor);
    LCAMRecipeDosingCalculator = Link(p, "LCAMRecipeDosingCalculator", 500, 62, 230, 48);
    {
        QFont f = LCAMRecipeDosingCalculator->font();
        f.setBold(true);
        LCAMRecipeDosingCalculator->setFont(f);
    }

    // Millilitres and fluid ounces lie on top of each other like the two volumes, and the
    // calculation reads the millilitres. The hidden editor holds the daily consumption as a
    // number; the take-over button reads that one and not the formatted text.
    struct Row {
        QLabel** caption; const char* captionName; QLabel** l1; const char* l1Name;
        TFloatSpinEdit** ml; const char* mlName; TFloatSpinEdit** floz; const char* flozName;
        QLabel** unit; const char* unitName; QLabel** l2; const char* l2Name;
        QLineEdit** text; const char* textName; TPercentBar** bar; const char* barName; int maximum;
        TFloatSpinEdit** hidden; const char* hiddenName;
    };
    const Row rows[3] = {
        {&LBalLiqCaTxt6, "LBalLiqCaTxt6", &LCAMConsumptionL01Ca, "LCAMConsumptionL01Ca", &SEDosageInMlCa, "SEDosageInMlCa",
         &SEDosageInMlCaFract, "SEDosageInMlCaFract", &LCamCalcCa, "LCamCalcCa", &LCAMConsumptionL02Ca, "LCAMConsumptionL02Ca",
         &ECalcDailyCons_Ca, "ECalcDailyCons_Ca", &PBarConsumptionByMLCa, "PBarConsumptionByMLCa", kBarCa, &SECAMCalcCa, "SECAMCalcCa"},
        {&LBalLiqAlkTxt6, "LBalLiqAlkTxt6", &LCAMConsumptionL01Alk, "LCAMConsumptionL01Alk", &SEDosageInMlAlk, "SEDosageInMlAlk",
         &SEDosageInMlAlkFract, "SEDosageInMlAlkFract", &LCamCalcAlk, "LCamCalcAlk", &LCAMConsumptionL02Alk, "LCAMConsumptionL02Alk",
         &ECalcDailyCons_Alk, "ECalcDailyCons_Alk", &PBarConsumptionByMLAlk, "PBarConsumptionByMLAlk", kBarAlk, &SECAMCalcAlk, "SECAMCalcAlk"},
        {&LBalLiqMgTxt6, "LBalLiqMgTxt6", &LCAMConsumptionL01Mg, "LCAMConsumptionL01Mg", &SEDosageInMlMg, "SEDosageInMlMg",
         &SEDosageInMlMgFract, "SEDosageInMlMgFract", &LCamCalcMg, "LCamCalcMg", &LCAMConsumptionL02Mg, "LCAMConsumptionL02Mg",
         &ECalcDailyCons_Mg, "ECalcDailyCons_Mg", &PBarConsumptionByMLMg, "PBarConsumptionByMLMg", kBarMg, &SECAMCalcMg, "SECAMCalcMg"},
    };
    for (int i = 0; i < 3; ++i) {
        const Row& r = rows[i];
        const int y = 156 + 56 * i;
        *r.caption = Label(p, r.captionName, 8, y + 4, 100, 18, "font-weight: bold;");
        *r.l1 = Label(p, r.l1Name, 110, y + 4, 120, 18, kSmall);
        *r.ml = editor(p, r.mlName, 232, y, 76, 1, 1);
        *r.floz = editor(p, r.flozName, 232, y, 76, 2, 0.1);
        (*r.floz)->hide();
        *r.unit = Label(p, r.unitName, 312, y + 4, 50, 18);
        *r.l2 = Label(p, r.l2Name, 366, y + 4, 200, 18, kSmall);
        *r.text = ResultField(p, r.textName, 568, y, 120);
        *r.bar = Bar(p, r.barName, 568, y + 30, 120, r.maximum);
        *r.hidden = editor(p, r.hiddenName, 0, 0, 10, 4, 1);
        (*r.hidden)->hide();
    }
    BtnCAMConsumptionDosing = Button(p, "BtnCAMConsumptionDosing", 488, 356, 200, 30);
    SetTextStyle(BtnCAMConsumptionDosing, u"font-weight: bold;");
}

void ConsumptionPage::buildEstimation(QWidget* p) {
    LCAMConsumptionEst_Header01 = Label(p, "LCAMConsumptionEst_Header01", 8, 4, 722, 34, kBold);
    LCAMConsumptionEst_Header02 = Label(p, "LCAMConsumptionEst_Header02", 8, 42, 722, 34, kSmall);
    RGCAMConsumptionEstimation = named(new TRadioGroup(p), "RGCAMConsumptionEstimation");
    RGCAMConsumptionEstimation->setGeometry(8, 84, 360, 150);
    RGCAMConsumptionEstimation->setItems({QString(), QString(), QString(), QString()});
    // The second choice is preselected before wire connects the Click signal, so the constructor
    // has to call the handler itself to get the first estimate.
    RGCAMConsumptionEstimation->setItemIndex(1);
    LCAMConsumptionEstimated = Label(p, "LCAMConsumptionEstimated", 8, 244, 722, 20, "font-weight: bold;");
    BtnCAMConsumptionEstimation = Button(p, "BtnCAMConsumptionEstimation", 8, 276, 200, 30);
    SetTextStyle(BtnCAMConsumptionEstimation, u"font-weight: bold;");
}

// --- Wiring ---------------------------------------------------------------------------------

void ConsumptionPage::wire(TRecipeInUse& inUse) {
    // The end values, which the one-off correction starts from again, into the recipe values first.
    for (TFloatSpinEdit* e : {SECaDefEnd, SEAlkDefEnd, SEMgDefEnd}) connect(e, &TFloatSpinEdit::Change, this, &ConsumptionPage::publishDefaultEnds);
    connect(BtnCAMConsumptionByMeasuring, &QPushButton::clicked, this, &ConsumptionPage::BtnCAMConsumptionByMeasuringClick);
    connect(BtnCAMConsumptionByDosage, &QPushButton::clicked, this, &ConsumptionPage::BtnCAMConsumptionByDosageClick);
    connect(BtnCAMConsumptionByEstimation, &QPushButton::clicked, this, &ConsumptionPage::BtnCAMConsumptionByEstimationClick);
    for (TFloatSpinEdit* e : {SECaDefStart, SECaDefEnd, SECANrOfDays}) connect(e, &TFloatSpinEdit::Change, this, &ConsumptionPage::SECaDefStartChange);
    for (TFloatSpinEdit* e : {SEMgDefStart, SEMgDefEnd, SEMgNrOfDays}) connect(e, &TFloatSpinEdit::Change, this, &ConsumptionPage::SEMgDefStartChange);
    // The alkalinity inputs: an editor of the current unit writes its value in the other two.
    const std::array<std::array<TFloatSpinEdit*, 3>, 2> alk{{{SEAlkDefStart, SEAlkDefStartMeq, SEAlkDefStartPPM},
                                                            {SEAlkDefEnd, SEAlkDefEndMeq, SEAlkDefEndPPM}}};
    for (const auto& set : alk)
        for (int unit = 1; unit <= 3; ++unit)
            connect(set[static_cast<size_t>(unit - 1)], &TFloatSpinEdit::Change, this, [this, set, unit] {
                // Writing the converted values can raise Change in the other two editors as well.
                // Those belong to units that are not in use, so this test drops them. With unit 2
                // in use, a value typed in meq is written to dKH and ppm, and the calculation runs
                // from here.
                if (ctx_.State.GuiUpdating || alkUnit() != unit) return;
                TFloatSpinEdit* const editors[3] = {set[0], set[1], set[2]};
                MirrorAlkalinity(ctx_.State, editors, unit);
                SEAlkDefStartChange();
            });
    connect(SEAlkNrOfDays, &TFloatSpinEdit::Change, this, &ConsumptionPage::SEAlkDefStartChange);
    connect(CBBallingIgnoreBalancedDosingLiq2, &QCheckBox::toggled, this, &ConsumptionPage::CBBallingIgnoreBalancedDosingLiq2Click);
    connect(BtnCAMConsumptionMeasuring, &QPushButton::clicked, this, &ConsumptionPage::BtnCAMConsumptionMeasuringClick);
    connect(SEDosageInMlCa, &TFloatSpinEdit::Change, this, &ConsumptionPage::SEDosageInMlCaChange);
    connect(SEDosageInMlAlk, &TFloatSpinEdit::Change, this, &ConsumptionPage::SEDosageInMlAlkChange);
    connect(SEDosageInMlMg, &TFloatSpinEdit::Change, this, &ConsumptionPage::SEDosageInMlMgChange);
    const std::pair<TFloatSpinEdit*, TFloatSpinEdit*> twins[] = {
        {SEDosageInMlCaFract, SEDosageInMlCa}, {SEDosageInMlAlkFract, SEDosageInMlAlk}, {SEDosageInMlMgFract, SEDosageInMlMg}};
    // An entry in fluid ounces counts when ounces are the dosing unit. It is converted to
    // millilitres, and the millilitre editor's own handler carries on with the calculation. In
    // other units the ounce field is a copy, and reacting to it would overwrite the millilitres
    // the user typed.
    for (const auto& [floz, ml] : twins)
        connect(floz, &TFloatSpinEdit::Change, this, [this, floz = floz, ml = ml] {
            if (ctx_.State.Units.DosingVolume == 2) SetLinked(ml, Fl_oz2MilliLiter(LinkedValue(floz)));
        });
    connect(SEBalConsumptionVolInLiter, &TFloatSpinEdit::Change, this, &ConsumptionPage::SEBalConsumptionVolInLiterChange);
    connect(SEBalConsumptionVolInGal, &TFloatSpinEdit::Change, this, &ConsumptionPage::SEBalConsumptionVolInGalChange);
    connect(BtnCAMConsumptionDosing, &QPushButton::clicked, this, &ConsumptionPage::BtnCAMConsumptionDosingClick);
    const auto chooser = [this] { ctx_.Host.recipeTab().chooseDosageRecipe(); };
    connect(ImgCAMRecipeDosingCalc, &TImage::clicked, this, chooser);
    connect(LCAMRecipeDosingCalculator, &TLinkLabel::clicked, this, chooser);
    connect(RGCAMConsumptionEstimation, &TRadioGroup::Click, this, &ConsumptionPage::RGCAMConsumptionEstimationClick);
    connect(BtnCAMConsumptionEstimation, &QPushButton::clicked, this, &ConsumptionPage::BtnCAMConsumptionEstimationClick);

    // What the settings loader reruns after reading.
    TStepList<>& afterReading = ctx_.Loader.AfterReading;
    afterReading.add(ReadSteps::CaStart, [this] { SECaDefStartChange(); });
    afterReading.add(ReadSteps::AlkStart, [this] { SEAlkDefStartChange(); });
    afterReading.add(ReadSteps::MgStart, [this] { SEMgDefStartChange(); });
    // A recipe chosen for the consumption by dosage: its doses in ml again.
    connect(&inUse, &TRecipeInUse::dosageRecipeChosen, this, [this] {
        // The doses stay as typed, but what they supply depends on the recipe, so the three
        // results are worked out anew.
        SEDosageInMlCaChange();
        SEDosageInMlAlkChange();
        SEDosageInMlMgChange();
    });

    // The row number in the signal is passed over, because this page pictures the recipe chosen
    // for the dosage, which has a number of its own.
    connect(&inUse, &TRecipeInUse::recipeShown, this, [this](int) { paintRecipe(ctx_.State.DosageCamRecipeNr); });
    connect(&inUse, &TRecipeInUse::recipeChanged, this, [this] {
        paintRecipe(ctx_.State.DosageCamRecipeNr);
        // The new recipe may allow or rule out the dosage panel and may change whether calcium and
        // alkalinity are tied. The method in view is therefore shown again, and the measurement is
        // recalculated with calcium leading.
        showMethod(method_);
        SECaDefStartChange();
    });
    ctx_.Host.addPage(*this, *this);
}

void ConsumptionPage::registerSteps() {
    TPageSteps& s = ctx_.Steps;
    TTankCopies& copies = ctx_.Host.tanksTab().tankCopies();
    copies.TankDataNimbo2GUI.add(kStepIgnoreBox, [this](int TI) {
        if (TI < 0 || TI >= ctx_.State.TankCount) return;
        // Without the blocker, setting the box would run its click handler, which reports the
        // choice to the dosing side and recalculates as if the user had made an edit.
        const QSignalBlocker quiet(CBBallingIgnoreBalancedDosingLiq2);
        CBBallingIgnoreBalancedDosingLiq2->setChecked(ctx_.State.TankList[static_cast<size_t>(TI)].IgnoreIonBalanceCAMliq);
    });
    copies.TankDataNimbo2GUI.add(kStepMeasurement, [this](int TI) {
        if (TI < 0 || TI >= ctx_.State.TankCount) return;
        const TTAnkRec& t = ctx_.State.TankList[static_cast<size_t>(TI)];
        // While this is alive the calcium and alkalinity handlers return at once, so half-filled
        // fields are not calculated and the coupling cannot overwrite the stored values of the
        // other element.
        Updating u(ctx_.State);
        // The days as the computation counts them: a new tank's 0 shows as 1.
        SetLinked(SECANrOfDays, CountedDays(t.caAlkMgConsumptionCaTage));
        SetLinked(SECaDefStart, t.caAlkMgConsumptionCaAusg);
        SetLinked(SECaDefEnd, t.caAlkMgConsumptionCaEndwert);
        SetLinked(SEMgNrOfDays, CountedDays(t.caAlkMgConsumptionMgTage));
        SetLinked(SEMgDefStart, t.caAlkMgConsumptionMgAusg);
        SetLinked(SEMgDefEnd, t.caAlkMgConsumptionMgEndwert);
        SetLinked(SEBalConsumptionVolInLiter, t.Vol);
        SetLinked(SEBalConsumptionVolInGal, Liter2Gal(t.Vol));
        // The alkalinity end is filled in by the next step, which publishes the three values
        // again.
        publishDefaultEnds();
    });
    copies.TankDataNimbo2GUI.add(kStepMeasurementAlk, [this](int TI) {
        if (TI < 0 || TI >= ctx_.State.TankCount) return;
        const TTAnkRec& t = ctx_.State.TankList[static_cast<size_t>(TI)];
        {
            Updating u(ctx_.State);
            SetLinked(SEAlkNrOfDays, CountedDays(t.caAlkMgConsumptionAlkTage));
            // The tank record keeps alkalinity in dKH, so the one stored number is spread over the
            // editors of the three units.
            const std::pair<double, std::array<TFloatSpinEdit*, 3>> sets[] = {
                {t.caAlkMgConsumptionAlkAusg, {SEAlkDefStart, SEAlkDefStartMeq, SEAlkDefStartPPM}},
                {t.caAlkMgConsumptionAlkEndwert, {SEAlkDefEnd, SEAlkDefEndMeq, SEAlkDefEndPPM}}};
            for (const auto& [dkh, set] : sets) {
                SetLinked(set[0], dkh);
                SetLinked(set[1], dKH2Alkalinity(dkh));
                SetLinked(set[2], dKH2AlkPPM(dkh));
            }
        }
        // The results of the tank's values; loading them is no edit of the tank.
        displayCa(::ConsumptionByMeasurement(LinkedValue(SECaDefStart), LinkedValue(SECaDefEnd), RoundToInt(SECANrOfDays->Value())).PerDay);
        Updating u(ctx_.State);
        // Passing false leaves the calcium fields as stored. With true and tied values, calcium
        // would be derived from alkalinity and the tank's own calcium measurement would be
        // replaced on the page.
        displayAlk(false);
        SEMgDefStartChange();
        publishDefaultEnds();
    });
    copies.GUI2TankDataNimbo.add(kStepTakeMeasurement, [this](int TI) {
        TTAnkRec& t = ctx_.State.TankList[static_cast<size_t>(TI)];
        t.caAlkMgConsumptionCaTage = RoundToInt(SECANrOfDays->Value());
        // Calcium and magnesium are stored as whole numbers, which matches their editors without
        // decimals. Alkalinity needs its decimals and has the step below.
        t.caAlkMgConsumptionCaAusg = RoundToInt(SECaDefStart->Value());
        t.caAlkMgConsumptionCaEndwert = RoundToInt(SECaDefEnd->Value());
        t.caAlkMgConsumptionMgTage = RoundToInt(SEMgNrOfDays->Value());
        t.caAlkMgConsumptionMgAusg = RoundToInt(SEMgDefStart->Value());
        t.caAlkMgConsumptionMgEndwert = RoundToInt(SEMgDefEnd->Value());
        t.caAlkMgConsumptionAlkTage = RoundToInt(SEAlkNrOfDays->Value());
    });
    copies.GUI2TankDataNimbo.add(kStepTakeMeasurementAlk, [this](int TI) {
        TTAnkRec& t = ctx_.State.TankList[static_cast<size_t>(TI)];
        // The values come from the editors of the unit in use, the ones the user typed into, and
        // are brought to dKH for the record. The other two pairs hold conversions of them.
        switch (alkUnit()) {
        case 2:
            t.caAlkMgConsumptionAlkAusg = Alkalinity2dKH(LinkedValue(SEAlkDefStartMeq));
            t.caAlkMgConsumptionAlkEndwert = Alkalinity2dKH(LinkedValue(SEAlkDefEndMeq));
            break;
        case 3:
            t.caAlkMgConsumptionAlkAusg = AlkPPM2dKH(LinkedValue(SEAlkDefStartPPM));
            t.caAlkMgConsumptionAlkEndwert = AlkPPM2dKH(LinkedValue(SEAlkDefEndPPM));
            break;
        default:
            t.caAlkMgConsumptionAlkAusg = LinkedValue(SEAlkDefStart);
            t.caAlkMgConsumptionAlkEndwert = LinkedValue(SEAlkDefEnd);
            break;
        }
    });
    s.PaintStage.add(kPaintConsumption, [this] {
        // A paint run puts the page back on the measurement way, whichever panel was open before.
        BtnCAMConsumptionByMeasuringClick();
        RGCAMConsumptionEstimationClick();
        paintRecipe(ctx_.State.DosageCamRecipeNr);
    });
}

// --- Methods --------------------------------------------------------------------------------

int ConsumptionPage::alkUnit() const { return std::clamp(ctx_.State.Units.Alkalinity, 1, 3); }

// The by-dosage calculation has its own recipe number, separate from CurrentCamRecipeNr, which
// decides about the dosage panel and the ignore box.
const TCAM_Recipe& ConsumptionPage::dosageRecipe() const { return CamRecipe(ctx_.State.DosageCamRecipeNr, ctx_.Settings.OwnRecipe); }

void ConsumptionPage::showMethod(int method) {
    // The methods are 0 for measuring, 1 for dosage and 2 for the estimate, in the order of both
    // arrays. The number is kept so that a recipe change can show the same method again under its
    // new rules.
    method_ = method;
    QPushButton* buttons[3] = {BtnCAMConsumptionByMeasuring, BtnCAMConsumptionByDosage, BtnCAMConsumptionByEstimation};
    QWidget* panels[3] = {PanConsumptionByMeasuring, PanConsumptionByDosage, PanConsumptionByEstimation};
    for (int i = 0; i < 3; ++i) {
        buttons[i]->setStyleSheet(QString::fromLatin1(i == method ? kMethodPressed : kMethodReleased));
        buttons[i]->clearFocus();
        panels[i]->setVisible(i == method);
    }
    // A recipe whose one product raises calcium and alkalinity together has no dosage method:
    // its button says so instead.
    const bool dosage = CamRecipe(ctx_.State.CurrentCamRecipeNr, ctx_.Settings.OwnRecipe).Def_Ca_Alk_Mode != 2;
    // This has to follow the loop, which has just made the panel visible for method 1. The test
    // looks at the recipe in use, not at the one chosen for the dosage.
    if (!dosage) PanConsumptionByDosage->hide();
    LDosageCalcualtionNotPossible->setVisible(method == 1 && !dosage);
}

void ConsumptionPage::BtnCAMConsumptionByMeasuringClick() { showMethod(0); }
void ConsumptionPage::BtnCAMConsumptionByDosageClick() { showMethod(1); }
void ConsumptionPage::BtnCAMConsumptionByEstimationClick() { showMethod(2); }

void ConsumptionPage::paintRecipe(int row) {
    ImgCAMRecipeDosingCalc->setPicture(pictures_.ILCamPicRes.entry(row));
    LCAMRecipeDosingCalculator->setText(CamRecipeName(row));
}

// --- By measurement -------------------------------------------------------------------------

bool ConsumptionPage::panelCoupled() const {
    // Calcium and alkalinity are tied when the dosing side reports adaptation 1 and this page's
    // box is unchecked. A callback that is not set counts as not tied.
    return dosing_.CaAlkAdaptation && dosing_.CaAlkAdaptation() == 1 && !CBBallingIgnoreBalancedDosingLiq2->isChecked();
}

// Shades the side that follows and gives it a tooltip; with caLeads that is alkalinity. The fields
// stay enabled, because typing into a shaded one is how the lead changes over: its handler derives
// the other side and paints the look the other way round.
void ConsumptionPage::paintMeasuringLook(bool caLeads) {
    const bool coupled = panelCoupled();
    const auto look = [](TFloatSpinEdit* e, bool inactive) {
        e->setStyleSheet(inactive ? QStringLiteral("QDoubleSpinBox { background: palette(midlight); }") : QString());
        e->setToolTip(inactive ? UiText(1226) : QString());
    };
    for (TFloatSpinEdit* e : {SECANrOfDays, SECaDefStart, SECaDefEnd}) look(e, coupled && !caLeads);
    for (TFloatSpinEdit* e : {SEAlkNrOfDays, SEAlkDefStart, SEAlkDefEnd, SEAlkDefStartMeq, SEAlkDefEndMeq, SEAlkDefStartPPM, SEAlkDefEndPPM})
        look(e, coupled && caLeads);
    // Tested apart from coupled, because the box has to stay in view after it is checked;
    // otherwise it could not be unchecked again. The box belongs to recipes of mode 1, while the
    // lock can show for other recipes too.
    const bool balanced = dosing_.CaAlkAdaptation && dosing_.CaAlkAdaptation() == 1;
    const bool boxShown = balanced && CamRecipe(ctx_.State.CurrentCamRecipeNr, ctx_.Settings.OwnRecipe).Def_Ca_Alk_Mode == 1;
    CBBallingIgnoreBalancedDosingLiq2->setVisible(boxShown);
    ImgIgnoreCaAlkBalanceLiq2->setVisible(boxShown && CBBallingIgnoreBalancedDosingLiq2->isChecked());
    ImgCaAlkBalancedLiq2->setVisible(balanced && !CBBallingIgnoreBalancedDosingLiq2->isChecked());
}

// The drop is worked out from the fields, while the daily value comes from the caller, so the
// fields have to be filled before the call. The leading colons pick the free function; without
// them the name means the member of this class that holds the results.
void ConsumptionPage::displayCa(double perDay) {
    const TMeasuredConsumption c = ::ConsumptionByMeasurement(LinkedValue(SECaDefStart), LinkedValue(SECaDefEnd), RoundToInt(SECANrOfDays->Value()));
    EDeltaCAM_Ca->setText(FormatRealFixed(c.Drop, 2));
    ConsumptionByMeasurement.Ca = perDay;
    SetLinked(SECaDefTotal, perDay);
    ECaDefTotal->setText(FormatRealFixed(perDay, 2));
    PBarCaCons2->setPosition(ConsumptionBarPosition(perDay));
}

// Recalculates calcium from its start, end and days, then lets alkalinity follow if the two are
// tied. The daily calcium has to be known first, since the alkalinity fields are derived from it.
// The early return keeps this handler from answering to calcium fields that the alkalinity side or
// a tank step is writing.
void ConsumptionPage::SECaDefStartChange() {
    AppState& s = ctx_.State;
    if (s.GuiUpdating) return;
    if (SECANrOfDays->Value() <= 0) {
        // The correction to 1 is made under the flag, so that it does not start this handler a
        // second time.
        Updating u(s);
        SetLinked(SECANrOfDays, 1);
    }
    const TMeasuredConsumption c = ::ConsumptionByMeasurement(LinkedValue(SECaDefStart), LinkedValue(SECaDefEnd), RoundToInt(SECANrOfDays->Value()));
    displayCa(c.PerDay);
    if (panelCoupled()) {
        Updating u(s);
        // The daily calcium and the balance ratio give a full set of alkalinity fields in the
        // three units, replacing what stood there. The false passed to displayAlk ends the chain;
        // true would derive calcium back from values that were just derived from it.
        const TAlkMeasurementInputs a = AlkInputsFollowingCa(c.PerDay, s.CaAlkBalanceRatio);
        SetLinked(SEAlkNrOfDays, a.Days);
        SetLinked(SEAlkDefEnd, a.EndDkh), SetLinked(SEAlkDefStart, a.StartDkh);
        SetLinked(SEAlkDefEndMeq, a.EndMeq), SetLinked(SEAlkDefStartMeq, a.StartMeq);
        SetLinked(SEAlkDefEndPPM, a.EndPpm), SetLinked(SEAlkDefStartPPM, a.StartPpm);
        displayAlk(false);
    }
    paintMeasuringLook(true);
    publishDefaultEnds();
    MarkCurrentTankChanged(ctx_);
}

void ConsumptionPage::SEAlkDefStartChange() {
    AppState& s = ctx_.State;
    if (s.GuiUpdating) return;
    {
        // The flag covers the whole calculation. With tied values it writes the calcium fields,
        // and their handler would otherwise derive alkalinity again over what the user is typing.
        Updating u(s);
        if (SEAlkNrOfDays->Value() <= 0) SetLinked(SEAlkNrOfDays, 1);
        DisplayAlkConsumption();
    }
    MarkCurrentTankChanged(ctx_);
}

void ConsumptionPage::DisplayAlkConsumption() { displayAlk(true); }

// Calculates from the editors of the unit in use. deriveCa tells whether calcium may follow: it is
// true after an edit of alkalinity, and false when calcium was the source or the values come from
// a stored tank.
void ConsumptionPage::displayAlk(bool deriveCa) {
    const int unit = alkUnit();
    const TFloatSpinEdit* start[3] = {SEAlkDefStart, SEAlkDefStartMeq, SEAlkDefStartPPM};
    const TFloatSpinEdit* end[3] = {SEAlkDefEnd, SEAlkDefEndMeq, SEAlkDefEndPPM};
    const TMeasuredConsumption c = AlkConsumptionByMeasurement(LinkedValue(start[unit - 1]), LinkedValue(end[unit - 1]),
                                                               RoundToInt(SEAlkNrOfDays->Value()), unit);
    EDeltaCAM_Alk->setText(AlkDropText(c.Drop, unit, LocaleDecimalSeparator()));
    EAlkDefTotal->setText(AlkPerDayText(c.PerDay, unit, LocaleDecimalSeparator()));
    ConsumptionByMeasurement.Alk = c.PerDay;
    SetLinked(SEAlkDefTotal, c.PerDay);
    PBarAlkCons2->setPosition(ConsumptionBarPosition(c.PerDay));
    if (panelCoupled() && deriveCa) {
        const TCaMeasurementInputs ca = CaInputsFollowingAlk(c.PerDay, ctx_.State.CaAlkBalanceRatio);
        SetLinked(SECANrOfDays, ca.Days);
        SetLinked(SECaDefEnd, ca.End);
        SetLinked(SECaDefStart, ca.Start);
        // The derived fields are written before this call because displayCa reads the drop from
        // them; their difference is passed on as the daily value.
        displayCa(ca.Start - ca.End);
        paintMeasuringLook(false);
    } else {
        // This branch also serves values that are not tied. paintMeasuringLook then clears the
        // shading on both sides, whatever it is told about the lead.
        paintMeasuringLook(true);
    }
    publishDefaultEnds();
}

void ConsumptionPage::publishDefaultEnds() {
    // Alkalinity is read from the dKH editor whatever unit is shown, so the converted value has to
    // be in place before this runs.
    ctx_.State.Recipe->setDefaultEnds({true, LinkedValue(SECaDefEnd), LinkedValue(SEAlkDefEnd), LinkedValue(SEMgDefEnd)});
}

// Magnesium has no partner to follow. Unlike the calcium and alkalinity handlers, this one also
// calculates while GuiUpdating is set, which the tank step relies on to fill in the results; the
// flag merely holds back the mark that the tank has changed.
void ConsumptionPage::SEMgDefStartChange() {
    const TMeasuredConsumption c = ::ConsumptionByMeasurement(LinkedValue(SEMgDefStart), LinkedValue(SEMgDefEnd), RoundToInt(SEMgNrOfDays->Value()));
    EDeltaCAM_Mg->setText(FormatRealFixed(c.Drop, 2));
    ConsumptionByMeasurement.Mg = c.PerDay;
    SetLinked(SEMgDefTotal, c.PerDay);
    EMgDefTotal->setText(FormatRealFixed(c.PerDay, 2));
    PBarMgCons2->setPosition(ConsumptionBarPosition(c.PerDay));
    if (!ctx_.State.GuiUpdating) MarkCurrentTankChanged(ctx_);
}

// Takes the choice over from outside. The blocker keeps the box from reporting it back through its
// click handler, so the recalculation is called by hand; if the values are now tied, calcium is
// derived from alkalinity.
void ConsumptionPage::SetIgnoreBalance(bool on) {
    const QSignalBlocker quiet(CBBallingIgnoreBalancedDosingLiq2);
    CBBallingIgnoreBalancedDosingLiq2->setChecked(on);
    SEAlkDefStartChange();
}

void ConsumptionPage::CBBallingIgnoreBalancedDosingLiq2Click() {
    // The dosing side and the recipe's adaptation learn of the choice before the recalculation,
    // because panelCoupled asks the dosing side for the adaptation.
    if (dosing_.SetIgnoreBalanceLiq) dosing_.SetIgnoreBalanceLiq(CBBallingIgnoreBalancedDosingLiq2->isChecked());
    ctx_.Host.recipeInUse().applyCaAlkAdaptation();
    SEAlkDefStartChange();
    // With tied values the recalculation has just shaded calcium. This turns the look round, so
    // that calcium is shown as the leading side.
    paintMeasuringLook(true);
}

void ConsumptionPage::BtnCAMConsumptionMeasuringClick() {
    // Without a receiver the button does nothing. What goes out is the result of the last
    // calculation kept in the member, not a fresh reading of the fields.
    if (!dosing_.TakeOverConsumption) return;
    TConsumptionTakeOver t;
    t.Consumption = ConsumptionByMeasurement;
    t.AdaptAgain = true;
    dosing_.TakeOverConsumption(t);
}

// --- By dosage ------------------------------------------------------------------------------

void ConsumptionPage::dosageChanged(int element) {
    // Element 0 is calcium, 1 is alkalinity and anything else magnesium. The water volume in
    // litres, the dose in millilitres and the dosage recipe give the daily consumption, which goes
    // to the hidden editor for the take-over, to the bar and to the text. The unit settings affect
    // the text alone.
    const double litres = LinkedValue(SEBalConsumptionVolInLiter);
    const TCAM_Recipe& r = dosageRecipe();
    const QChar sep = LocaleDecimalSeparator();
    const int dosingUnit = ctx_.State.Units.DosingVolume;
    switch (element) {
    case 0: {
        const double v = BallingConsumptionCalc_C(litres, LinkedValue(SEDosageInMlCa), r);
        SetLinked(SECAMCalcCa, v);
        PBarConsumptionByMLCa->setPosition(ConsumptionBarPosition(v));
        ECalcDailyCons_Ca->setText(DosageCaMgText(v, dosingUnit, sep));
        break;
    }
    case 1: {
        const double v = BallingConsumptionCalc_A(litres, LinkedValue(SEDosageInMlAlk), r);
        SetLinked(SECAMCalcAlk, v);
        PBarConsumptionByMLAlk->setPosition(ConsumptionBarPosition(v));
        ECalcDailyCons_Alk->setText(DosageAlkText(v, alkUnit(), sep));
        break;
    }
    default: {
        const double v = BallingConsumptionCalc_M(litres, LinkedValue(SEDosageInMlMg), r);
        SetLinked(SECAMCalcMg, v);
        PBarConsumptionByMLMg->setPosition(ConsumptionBarPosition(v));
        ECalcDailyCons_Mg->setText(DosageCaMgText(v, dosingUnit, sep));
        break;
    }
    }
}

void ConsumptionPage::SEDosageInMlCaChange() { dosageChanged(0); }
void ConsumptionPage::SEDosageInMlAlkChange() { dosageChanged(1); }
void ConsumptionPage::SEDosageInMlMgChange() { dosageChanged(2); }

void ConsumptionPage::SEBalConsumptionVolInLiterChange() {
    // Gallons are rewritten when they are not the unit in use. When they are, an entry of 100 sets
    // the litres through the gallon handler, this handler works out the three results, and the 100
    // stays as typed instead of being replaced by its own conversion.
    if (ctx_.State.Units.DosingVolume != 2) SetLinked(SEBalConsumptionVolInGal, Liter2Gal(LinkedValue(SEBalConsumptionVolInLiter)));
    for (int e = 0; e < 3; ++e) dosageChanged(e);
}

void ConsumptionPage::SEBalConsumptionVolInGalChange() {
    if (ctx_.State.Units.DosingVolume == 2) SetLinked(SEBalConsumptionVolInLiter, Gal2Liter(LinkedValue(SEBalConsumptionVolInGal)));
}

void ConsumptionPage::BtnCAMConsumptionDosingClick() {
    if (!dosing_.TakeOverConsumption) return;
    TConsumptionTakeOver t;
    t.Consumption = {LinkedValue(SECAMCalcCa), LinkedValue(SECAMCalcAlk), LinkedValue(SECAMCalcMg)};
    // Callbacks that are not set count as balance not ignored and as no balanced mode; without
    // balanced mode the question below is skipped.
    const bool ignored = dosing_.BalanceIgnored && dosing_.BalanceIgnored();
    const bool balancedMode = dosing_.CaAlkAdaptation && dosing_.CaAlkAdaptation() == 1;
    // The stoichiometric ratio decides whether the dosage was balanced, whatever the recipe's.
    if (balancedMode && !ignored && !ConsumptionBalanced(t.Consumption.Ca, t.Consumption.Alk)) {
        // Cancelling leaves without handing anything over. After an answer, the consumption is the
        // one that belongs to the choice, and IgnoreBalance goes with it. A dosage that is
        // balanced, or for which the balance does not count, skips this block and is handed over
        // as calculated.
        FormBalAsk->FormShow();
        if (ShowModal(*FormBalAsk) != QDialog::Accepted) return;
        t.IgnoreBalance = true;
        t.Consumption = BalanceChoiceConsumption(FormBalAsk->Choice(), t.Consumption);
    }
    dosing_.TakeOverConsumption(t);
}

bool ConsumptionPage::BalanceIgnored() const { return CBBallingIgnoreBalancedDosingLiq2->isChecked(); }

// Fills the dosage panel in reverse: from the daily consumption known to the dosing side it gets
// the doses that supply it. The volume has to be settled first, because the doses and the results
// calculated from them both depend on it.
void ConsumptionPage::LSwitch2DefineCAMConsumptionClick() {
    AppState& s = ctx_.State;
    ctx_.Host.showPage(Page::CamConsumption);
    BtnCAMConsumptionByDosageClick();
    paintRecipe(s.DosageCamRecipeNr);
    const TTAnkRec* tank = s.TankCount > 0 ? s.currentTank() : nullptr;
    // Without a tank the volume already in the field is kept.
    const double litres = tank ? tank->Vol : LinkedValue(SEBalConsumptionVolInLiter);
    SetLinked(SEBalConsumptionVolInLiter, litres);
    SetLinked(SEBalConsumptionVolInGal, Liter2Gal(litres));
    const TDailyConsumption d = dosing_.DailyConsumption ? dosing_.DailyConsumption() : TDailyConsumption{};
    const TBallingEditors& e = dosing_.Balling.Editors;
    // These doses follow the purities and containers set on the dosing side, whereas dosageChanged
    // works back from them with the dosage recipe. The two have to describe the same solutions for
    // the result to match the consumption it started from.
    const double ml[3] = {BallingLiqCalcCont_C(litres, d.Ca, e.PurityCa, e.Containers).Ml,
                          BallingLiqCalcCont_A(litres, d.Alk, e.PurityAlk, e.Containers).Ml,
                          BallingLiqCalcCont_M(litres, d.Mg, e.PurityMg, e.Containers).Ml};
    TFloatSpinEdit* mlEditors[3] = {SEDosageInMlCa, SEDosageInMlAlk, SEDosageInMlMg};
    TFloatSpinEdit* flozEditors[3] = {SEDosageInMlCaFract, SEDosageInMlAlkFract, SEDosageInMlMgFract};
    for (int i = 0; i < 3; ++i) {
        SetLinked(mlEditors[i], ml[i]);
        SetLinked(flozEditors[i], MilliLiter2Fl_oz(ml[i]));
        dosageChanged(i);
    }
}

// --- By estimate ----------------------------------------------------------------------------

void ConsumptionPage::RGCAMConsumptionEstimationClick() {
    // The present estimate is passed in along with the chosen index. Its alkalinity stays in dKH,
    // and the unit settings shape the text alone.
    ConsumptionEstimate = ConsumptionEstimateFor(RGCAMConsumptionEstimation->ItemIndex(), ConsumptionEstimate);
    LCAMConsumptionEstimated->setText(ConsumptionEstimateText(ConsumptionEstimate, alkUnit(), ctx_.State.Units.System, LocaleDecimalSeparator()));
}

void ConsumptionPage::BtnCAMConsumptionEstimationClick() {
    if (!dosing_.TakeOverConsumption) return;
    TConsumptionTakeOver t;
    t.Consumption = ConsumptionEstimate;
    // The estimate is in dKH whatever unit is set, and the receiver is told so; the other two ways
    // leave this flag at its default.
    t.InDkh = true;
    dosing_.TakeOverConsumption(t);
}

void ConsumptionPage::unitsChanged() {
    // Refreshes what depends on the units: the volume with the three dosage texts, the alkalinity
    // row and the estimate. Measured calcium and magnesium are formatted without regard to the
    // units, so their handlers are not called here.
    SEBalConsumptionVolInLiterChange();
    SEAlkDefStartChange();
    RGCAMConsumptionEstimationClick();
}

void ConsumptionPage::retranslate() {
    // The estimate and the recipe name are texts put together in code, so they have to be composed
    // again after a change of language.
    RGCAMConsumptionEstimationClick();
    paintRecipe(ctx_.State.DosageCamRecipeNr);
}

// Page 18.
template <>
void PageEntry<ConsumptionPage>(TPageMaking& m) {
    m.Pages.add<ConsumptionPage>({.pages = {Page::CamConsumption}}, m.madeLate<ConsumptionPage>([&m] {
        // The maker dereferences the dosing context, the recipe in use and the tanks model, so
        // these have to be available by the time it runs.
        return new ConsumptionPage(m.Ctx, *m.Pages.get<TDosingContext>(), *m.Pages.get<TRecipeInUse>(), *m.Pages.get<TTanksModel>(), m.Ctx.Host.page(Page::CamConsumption), m.Images);
    }),
                                 [&m](ConsumptionPage& c) {
                                     m.finishPages({Page::CamConsumption});
                                     // The dosing side may already hold a choice about ignoring
                                     // the balance when this page is made. If so, it is taken over
                                     // here, after construction; an empty value leaves the box as
                                     // it is.
                                     const TDosingContext& d = *m.Pages.get<TDosingContext>();
                                     if (const std::optional<bool> on = d.BalanceIgnoredLiqIfMade())
                                         c.SetIgnoreBalance(*on);
                                 });
}
