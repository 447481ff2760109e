/*
 * Computes the daily doses of up to five liquid containers from a tank's daily consumption of
 * calcium, alkalinity and magnesium, its volume and the recipe in use. An edit is first coupled to
 * its counterpart by the Ca/Alk ratio where that applies, then written to hidden mirror fields and
 * bars, and finally clears the old doses and marks the tank as changed. The calculation reads the
 * mirrors, not the editors, and puts its result both on the page and into the hand-over record in
 * the shared dosing context. GuiUpdating, set through Updating, marks writes by code so that they
 * do not count as edits. The widgets must be built before they are wired, and the steps registered
 * with the host paint and collect the values per tank.
 */
#include "dosing/ui/LiquidDosingPage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

#include "core/AppState.h"
#include "core/FormatSettings.h"
#include "core/Numbers.h"
#include "core/Units.h"
#include "core/ui/TanksTabCalls.h"
#include "core/ui/Artwork.h"
#include "core/ui/Dialogs.h"
#include "core/ui/ImageLists.h"
#include "core/ui/PageKit.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/PlacedControls.h"
#include "core/ui/UnitSettings.h"
#include "core/ui/widgets/Controls.h"
#include "core/ui/widgets/WrapButton.h"
#include "dosing/Recipes.h"
#include "dosing/ui/DosingContext.h"
#include "dosing/ui/RecipeInUse.h"
#include "dosing/ui/DosingControls.h"
#include "i18n/TextTable.h"
#include "storage/SettingsModel.h"
#include "core/ui/widgets/TextStyle.h"
#include "core/ui/PageRegistry.h"
#include "storage/SettingsLoader.h"
#include "core/ui/UnitSettingsCalls.h"
#include "core/ui/TanksModel.h"

using namespace PlacedControls;
using namespace DosingControls;

namespace {
// The steps of this page in the ordered lists.
constexpr int kStepIgnoreBoxes = 1400;    // a tank painted: the ignore box of continuous dosing
// Comes after the ignore box in the painting order, because this step ends in paintCoupledLook,
// which reads that box.
constexpr int kStepConsumption = 2800;    // ... and its daily consumption
constexpr int kStepTakeIgnoreBox = 310;   // the page into the tank record: the ignore box
constexpr int kStepTakeConsumption = 800; // ... and the daily consumption
// Serves both lists of the loader, the collecting and the applying of settings.
constexpr int kStepSettings = 720;
constexpr int kPaintCalculation = 1300; // after the recipe is painted


const char* const kTiny = "font-size: 9px; color: #4a6a8a;";

// The sign is drawn at the size of its square, so it needs no scaling.
TImage* sign(QWidget* parent, const char* name, Artwork::Sign kind, int x, int y, int size = 20) {
    return Picture(parent, name, x, y, size, size, Artwork::SignPicture(kind, size));
}

} // namespace

// wire() and registerSteps() hand out lambdas that use the widgets, so build() has to come first.
// The page widget is the QObject parent and thus bounds the life of this object.
LiquidDosingPage::LiquidDosingPage(TPageContext& ctx, TDosingContext& dosing, TRecipeInUse& inUse, const TTanksModel& tanks, QWidget* page, const TImageLists& pictures)
    : QObject(page), ctx_(ctx), dosing_(dosing), pictures_(pictures), page_(page) {
    setObjectName(QStringLiteral("LiquidDosingPage"));
    build(page);
    wire(inUse, tanks);
    registerSteps();
    // The recipe as its tab last showed it.
    paintRecipe(dosing_.ShownRecipe);
    // paintRecipe shows the row it is given, whereas this call reads the recipe in use from
    // CurrentCamRecipeNr; the two rows are kept separately.
    paintRecipeInUse();
    // The start: the linked editors and their mirrors agree.
    SECaPerDayChange();
    // Runs after calcium. When the two are coupled, calcium has just set the alkalinity, and with
    // a ratio above 0 this call divides it back to the same calcium: at 0.14, 10 mg/l give 1.4 dKH
    // and 1.4 dKH give 10 again.
    SEAlkPerDayChange();
    SEMgPerDayChange();
    // The chosen tank's volume, now and whenever the tank sheet has the volumes shown anew.
    connect(&tanks, &TTanksModel::tankVolumesShown, this, &LiquidDosingPage::ShowTankVolume);
    ShowTankVolume(VolumesTank(ctx_.State));
}

// The chosen tank's volume; a calculation for another volume is cleared.
void LiquidDosingPage::ShowTankVolume(int TI) {
    // -1 stands for no tank and still reaches the labels; other indexes outside the list are
    // ignored. Only a real tank clears the doses below.
    if (TI < -1 || TI >= MaxTanks) return;
    ShowTankVolumeLabels(LSWLiterBalLiq, LSWGalBalLiq, ctx_.State, TI);
    if (TI >= 0) BallingLiqClearCalc();
}

// --- Building -------------------------------------------------------------------------------

void LiquidDosingPage::build(QWidget* page) {
    LHeaderBallingLiquid = PageHeader(page, "LHeaderBallingLiquid", 80, 560);
    LHeaderBallingLiquid2 = Label(page, "LHeaderBallingLiquid2", 82, 28, 400, 16, kSmall);

    // The recipe in use and the tank.
    ImgBalLiqChoosenRec = Picture(page, "ImgBalLiqChoosenRec", 8, 48, 93, 39);
    ImgBalLiqChoosenRec->setCursor(Qt::PointingHandCursor);
    LBalLiqRecipe = Link(page, "LBalLiqRecipe", 108, 48, 250, 36);
    {
        QFont f = LBalLiqRecipe->font();
        f.setBold(true);
        LBalLiqRecipe->setFont(f);
    }
    ImgBalLiqChangeRecipe = sign(page, "ImgBalLiqChangeRecipe", Artwork::Sign::Choose, 362, 50);
    ImgBalLiqChangeRecipe->setCursor(Qt::PointingHandCursor);
    LNewCAMRecipe02 = Label(page, "LNewCAMRecipe02", 108, 84, 250, 16, "color: #c0392b; font-size: 10px;");
    LNewCAMRecipe02->hide();
    // The litre and gallon links share one rectangle, and the gallon link starts hidden. Both go
    // to ShowTankVolumeLabels whenever the volume is shown.
    LSWLiterBalLiq = Link(page, "LSWLiterBalLiq", 560, 56, 110, 18);
    LSWGalBalLiq = Link(page, "LSWGalBalLiq", 560, 56, 110, 18);
    for (QLabel* l : {static_cast<QLabel*>(LSWLiterBalLiq), static_cast<QLabel*>(LSWGalBalLiq)}) l->setAlignment(Qt::AlignRight | Qt::AlignTop);
    LSWGalBalLiq->hide();
    LTanksizeUnitBalLiq = Label(page, "LTanksizeUnitBalLiq", 674, 56, 50, 18);
    LBalLiqTankName = Label(page, "LBalLiqTankName", 420, 56, 136, 18, "font-weight: bold;");
    LBalLiqTankName->setAlignment(Qt::AlignRight | Qt::AlignTop);

    // The order counts: buildAfterCalculation sets the pointer of the save button, which
    // buildDosing creates.
    buildConsumption(page);
    buildDosing(page);
    buildAfterCalculation(page);
}

// A table drives the three rows: each entry holds the addresses of the page's member pointers, and
// the loop creates the widgets and stores them there. A new column needs a field in Row, a value
// in each entry and a line in the loop.
void LiquidDosingPage::buildConsumption(QWidget* page) {
    GBBalLiqConsumption = Group(page, "GBBalLiqConsumption", 6, 104, 356, 250);
    QGroupBox* g = GBBalLiqConsumption;
    LBalLiqDetermineConsumption = Label(g, "LBalLiqDetermineConsumption", 8, 20, 300, 18, kBold);
    ImgInfoBalLiq_DetermineConsumption = sign(g, "ImgInfoBalLiq_DetermineConsumption", Artwork::Sign::Info, 326, 18);
    ImgInfoBalLiq_DetermineConsumption->setCursor(Qt::PointingHandCursor);

    struct Row {
        QLabel** caption; const char* captionName;
        TFloatSpinEdit** editor; const char* editorName;
        QLabel** unit; const char* unitName;
        QLabel** perDay; const char* perDayName;
        QLineEdit** mirror; const char* mirrorName;
        TPercentBar** bar; const char* barName; int maximum;
        QLabel** low; const char* lowName;
        QLabel** high; const char* highName;
    };
    // Magnesium gets a panel of its own so that its whole row can be hidden at once for a recipe
    // without magnesium. It must exist before the loop, which uses it as the parent of the third
    // row.
    PanMgConsumption = named(new QWidget(g), "PanMgConsumption");
    PanMgConsumption->setGeometry(0, 150, 356, 50);
    const Row rows[3] = {
        {&LBalLiqCaTxt2, "LBalLiqCaTxt2", &SECaPerDay, "SECaPerDay", &LBAlLiqCaUnTxt2, "LBAlLiqCaUnTxt2", &LCAMPerDayTxt1,
         "LCAMPerDayTxt1", &ECaConsumption_ADay_mgl, "ECaConsumption_ADay_mgl", &PBarCaConsumption, "PBarCaConsumption", kBarCa,
         &LCAMDosLow1, "LCAMDosLow1", &LCAMDosHigh1, "LCAMDosHigh1"},
        {&LBalLiqAlkTxt2, "LBalLiqAlkTxt2", &SEAlkPerDay, "SEAlkPerDay", &LBAlLiqAlkUnTxt2, "LBAlLiqAlkUnTxt2", &LCAMPerDayTxt2,
         "LCAMPerDayTxt2", &EAlkConsumption_ADay_DKH, "EAlkConsumption_ADay_DKH", &PBarAlkConsumption, "PBarAlkConsumption", kBarAlk,
         &LCAMDosLow2, "LCAMDosLow2", &LCAMDosHigh2, "LCAMDosHigh2"},
        {&LBalLiqMgTxt2, "LBalLiqMgTxt2", &SEMgPerDay, "SEMgPerDay", &LBAlLiqMgUnTxt2, "LBAlLiqMgUnTxt2", &LCAMPerDayTxt3,
         "LCAMPerDayTxt3", &EMgConsumption_ADay_mgl, "EMgConsumption_ADay_mgl", &PBarMgConsumption, "PBarMgConsumption", kBarMg,
         &LCAMDosLow3, "LCAMDosLow3", &LCAMDosHigh3, "LCAMDosHigh3"},
    };
    for (int i = 0; i < 3; ++i) {
        const Row& r = rows[i];
        QWidget* parent = i == 2 ? PanMgConsumption : static_cast<QWidget*>(g);
        // Calcium and alkalinity stand at 50 and 100 in the group. Magnesium stands at 0 in its
        // panel, which itself lies at 150, so the three rows are 50 pixels apart.
        const int y = i == 2 ? 0 : 50 + 50 * i;
        *r.caption = Label(parent, r.captionName, 8, y + 4, 110, 34, "font-weight: bold;");
        *r.editor = Editor(parent, r.editorName, 120, y, 80, i == 1 ? 2 : 1, i == 1 ? 0.1 : 1);
        *r.unit = Label(parent, r.unitName, 204, y + 4, 64, 18);
        *r.perDay = Label(parent, r.perDayName, 268, y + 4, 84, 18);
        *r.mirror = ResultField(parent, r.mirrorName, 0, 0, 10);
        (*r.mirror)->hide(); // the value in full, read back by the calculation
        *r.low = Label(parent, r.lowName, 120, y + 28, 40, 14, "font-size: 9px; color: #6a7a8a;");
        *r.bar = Bar(parent, r.barName, 160, y + 31, 150, r.maximum);
        *r.high = Label(parent, r.highName, 314, y + 28, 40, 14, "font-size: 9px; color: #6a7a8a;");
    }
    // These two lie exactly over the dKH editor of the second row (120, 100, 80 wide), each with
    // decimals and a step fitting its unit. They are not in the table because they have no mirror
    // or bar: the mirror is kept in dKH.
    SEAlkPerDayMeq = Editor(g, "SEAlkPerDayMeq", 120, 100, 80, 3, 0.01);
    SEAlkPerDayPPM = Editor(g, "SEAlkPerDayPPM", 120, 100, 80, 1, 1);
    SEAlkPerDayMeq->hide();
    SEAlkPerDayPPM->hide();
    // A negative daily consumption typed becomes 0.
    for (TFloatSpinEdit* e : {SECaPerDay, SEAlkPerDay, SEAlkPerDayMeq, SEAlkPerDayPPM, SEMgPerDay}) {
        e->setDesignRange(0, 100000);
        e->setBelowBecomes(0);
    }

    CBBallingIgnoreBalancedDosingLiq = named(new QCheckBox(g), "CBBallingIgnoreBalancedDosingLiq");
    CBBallingIgnoreBalancedDosingLiq->setGeometry(8, 200, 300, 20);
    // The warning and the lock share one place. paintCoupledLook shows the warning only with the
    // box ticked and the lock only with it unticked, so they are not seen together.
    ImgIgnoreCaAlkBalanceLiq = sign(g, "ImgIgnoreCaAlkBalanceLiq", Artwork::Sign::Warning, 326, 200);
    ImgCaAlkBalancedLiq = sign(g, "ImgCaAlkBalancedLiq", Artwork::Sign::Locked, 326, 200);
    LSwitch2DefineCAMConsumption = Link(g, "LSwitch2DefineCAMConsumption", 8, 224, 340, 18);
}

void LiquidDosingPage::buildDosing(QWidget* page) {
    GBBalLiqDosing = Group(page, "GBBalLiqDosing", 368, 104, 364, 250);
    QGroupBox* g = GBBalLiqDosing;
    LBalLiqDosing = Label(g, "LBalLiqDosing", 8, 20, 300, 18, kBold);
    ImgInfoBalLiq_Dosing = sign(g, "ImgInfoBalLiq_Dosing", Artwork::Sign::Info, 334, 18);
    ImgInfoBalLiq_Dosing->setCursor(Qt::PointingHandCursor);
    LTextAdapts___ = Label(g, "LTextAdapts___", 38, 40, 150, 16, kSmall);
    LTextLiqDosage = Label(g, "LTextLiqDosage", 196, 40, 120, 16, kSmall);

    // As in the consumption table, the entries hold addresses of members. A null pointer means
    // that the container has no such widget, and the loop tests for it where that can happen.
    struct Dose {
        const char* panel; QLabel** caption; const char* captionName;
        QLineEdit** field; const char* fieldName;
        QLabel** unit; const char* unitName;
        QLabel** traces; const char* tracesName;
        TImage** changed; const char* changedName;
        TImage** limit; const char* limitName;
    };
    // The order C, A, M, F, T is the index of PanBalLiqDose, DoseLetters, doses_, the letter
    // colours and the result texts. Moving an entry would put doses beside the wrong container.
    const Dose doses[5] = {
        {"PanBalLiqDose_C", &LBalLiqCaTxt4, "LBalLiqCaTxt4", &EDoseBalLiqCa, "EDoseBalLiqCa", &LUDoseCa, "LUDoseCa",
         &LBalLiqCaTracesTxt, "LBalLiqCaTracesTxt", &ImgSatChangedBalLiq_C, "ImgSatChangedBalLiq_C",
         &ImgContainerSizeLimitationWarn_C, "ImgContainerSizeLimitationWarn_C"},
        {"PanBalLiqDose_A", &LBalLiqAlkTxt4, "LBalLiqAlkTxt4", &EDoseBalLiqAlk, "EDoseBalLiqAlk", &LUDoseAlk, "LUDoseAlk",
         &LBalLiqAlkTracesTxt, "LBalLiqAlkTracesTxt", &ImgSatChangedBalLiq_A, "ImgSatChangedBalLiq_A",
         &ImgContainerSizeLimitationWarn_A, "ImgContainerSizeLimitationWarn_A"},
        {"PanBalLiqDose_M", &LBalLiqMgTxt4, "LBalLiqMgTxt4", &EDoseBalLiqMg, "EDoseBalLiqMg", &LUDoseMg, "LUDoseMg",
         &LBalLiqMgTracesTxt, "LBalLiqMgTracesTxt", &ImgSatChangedBalLiq_M, "ImgSatChangedBalLiq_M",
         &ImgContainerSizeLimitationWarn_M, "ImgContainerSizeLimitationWarn_M"},
        {"PanBalLiqDose_F", &LBalLiqSaltTxt2, "LBalLiqSaltTxt2", &EDoseBalLiqSalt, "EDoseBalLiqSalt", &LUDoseSalt, "LUDoseSalt",
         &LBalLiqSaltTracesTxt, "LBalLiqSaltTracesTxt", &ImgSatChangedBalLiq_F, "ImgSatChangedBalLiq_F", nullptr, nullptr},
        {"PanBalLiqDose_E", &LSepTracesTxt1, "LSepTracesTxt1", &EDoseBalLiqSepTrace, "EDoseBalLiqSepTrace", &LUDoseSepTrace,
         "LUDoseSepTrace", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    for (size_t i = 0; i < 5; ++i) {
        const Dose& d = doses[i];
        QWidget* p = named(new QWidget(g), d.panel);
        // First places only: 58, 99, 140, 181 and 222. BallingLiqPaintContainerGUI stacks the
        // panels again without the unused ones.
        p->setGeometry(4, 58 + 41 * static_cast<int>(i), 356, 40);
        PanBalLiqDose[i] = p;
        // The character at position i ends the object name, so i = 1 gives LDoseLetter_A. The
        // letter shown comes from the recipe later, in paintTexts. The temporary byte array lives
        // until the end of this statement, which covers the call.
        QLabel* letter = Label(p, (QByteArray("LDoseLetter_") + "CAMFT"[i]).constData(), 4, 4, 26, 26);
        letter->setAlignment(Qt::AlignCenter);
        letter->setStyleSheet(QStringLiteral("color: white; font-weight: bold; border-radius: 4px; background: %1;")
                                  .arg(QString::fromLatin1(DosingControls::kContainerColors[i])));
        DoseLetters[i] = letter;
        *d.caption = Label(p, d.captionName, 34, 1, 96, 16, "font-weight: bold;");
        if (d.traces) *d.traces = Label(p, d.tracesName, 112, 3, 80, 14, "font-size: 9px; color: #3a7a4a;");
        *d.field = ResultField(p, d.fieldName, 192, 4, 70);
        // The plain array lets showResult and BallingLiqClearCalc go through the five fields by
        // container index.
        doses_[i] = *d.field;
        *d.unit = Label(p, d.unitName, 266, 8, 50, 18);
        if (d.changed) *d.changed = sign(p, d.changedName, Artwork::Sign::Changed, 312, 6);
        if (d.limit) *d.limit = sign(p, d.limitName, Artwork::Sign::Warning, 334, 6);
    }
    // The labels from here on are children of the dose panels, so the loop above must have created
    // those first.
    LSepTracesTxt2 = Label(PanBalLiqDose[kContT], "LSepTracesTxt2", 34, 26, 320, 13, kTiny);
    LSepTraceAdditionalTxt = Label(g, "LSepTraceAdditionalTxt", 38, 210, 320, 16, kSmall);
    LSepTraceAdditionalTxt->hide();
    // The raise of containers C, A and M per 100 litres, below their names.
    LCaRaiseInfo = Label(PanBalLiqDose[kContC], "LCaRaiseInfo", 34, 26, 320, 13, kTiny);
    LAlkRaiseInfo = Label(PanBalLiqDose[kContA], "LAlkRaiseInfo", 34, 26, 320, 13, kTiny);
    LMgRaiseInfo = Label(PanBalLiqDose[kContM], "LMgRaiseInfo", 34, 26, 320, 13, kTiny);

    // The height of both buttons is provisional; it follows the number of visible containers once
    // these are painted.
    BtnBalLiqCalculate = Button(g, "BtnBalLiqCalculate", 8, 214, 150, 42);
    SetTextStyle(BtnBalLiqCalculate, u"font-weight: bold;");
    BtnBSaveBalLiqDeficitAsComment = named(new TWrapButton(g), "BtnBSaveBalLiqDeficitAsComment");
    BtnBSaveBalLiqDeficitAsComment->setGeometry(164, 214, 194, 42);
}

void LiquidDosingPage::buildAfterCalculation(QWidget* page) {
    PanBalLiqAfterCalculation = named(new QWidget(page), "PanBalLiqAfterCalculation");
    PanBalLiqAfterCalculation->setGeometry(0, 360, 738, 190);
    // From here on the parameter stands for the inner panel. The coordinates below are relative to
    // it, and everything moves along when the panel is shifted below the two groups.
    page = PanBalLiqAfterCalculation;
    LHeaderBallingLiquidInfo = Label(page, "LHeaderBallingLiquidInfo", 8, 0, 724, 18, kBold);
    // Each advice in two columns: its bold heading takes up to three lines, its text up to four.
    LBalLiqCheckSalinity = Label(page, "LBalLiqCheckSalinity", 8, 20, 236, 52, "font-weight: bold;");
    LBalLiqCheckSalinityInfo = Label(page, "LBalLiqCheckSalinityInfo", 8, 72, 236, 60, kSmall);
    BtnAdjustBalLiqSalinityRaise = named(new TWrapButton(page), "BtnAdjustBalLiqSalinityRaise");
    BtnAdjustBalLiqSalinityRaise->setGeometry(8, 134, 200, 30);
    LBalLiqCheckCAM = Label(page, "LBalLiqCheckCAM", 250, 20, 236, 52, "font-weight: bold;");
    LBalLiqCheckCAMInfo = Label(page, "LBalLiqCheckCAMInfo", 250, 72, 236, 60, kSmall);
    BtnBalLiqAdjust1Time = named(new TWrapButton(page), "BtnBalLiqAdjust1Time");
    BtnBalLiqAdjust1Time->setGeometry(250, 134, 200, 30);
    for (QPushButton* b : {BtnAdjustBalLiqSalinityRaise, BtnBalLiqAdjust1Time, BtnBSaveBalLiqDeficitAsComment}) b->setCursor(Qt::PointingHandCursor);

    PanInfoBalLiq_AdaptAgain = named(new QWidget(page), "PanInfoBalLiq_AdaptAgain");
    PanInfoBalLiq_AdaptAgain->setGeometry(250, 164, 236, 26);
    // Lets the style sheet paint the background of a plain QWidget, without which the yellow box
    // might not appear.
    PanInfoBalLiq_AdaptAgain->setAttribute(Qt::WA_StyledBackground);
    PanInfoBalLiq_AdaptAgain->setStyleSheet(QStringLiteral("#PanInfoBalLiq_AdaptAgain { background: #fff3c4; border-radius: 4px; }"));
    PanInfoBalLiq_AdaptAgain->setCursor(Qt::PointingHandCursor);
    ImgInfoBalLiq_AdaptAgain = sign(PanInfoBalLiq_AdaptAgain, "ImgInfoBalLiq_AdaptAgain", Artwork::Sign::Info, 4, 3);
    LBalLiqDetermineConsumption2 = Label(PanInfoBalLiq_AdaptAgain, "LBalLiqDetermineConsumption2", 28, 5, 204, 18, "font-weight: bold;");
    TimerInfoBallingAdapt = new TBlinkTimer(PanInfoBalLiq_AdaptAgain, 500);
    TimerInfoBallingAdapt->setObjectName(QStringLiteral("TimerInfoBallingAdapt"));
    PanInfoBalLiq_AdaptAgain->hide();

    // The recipe's advice on water changes.
    PanBalLiqWaterChangeRecommendedPercent = named(new QWidget(page), "PanBalLiqWaterChangeRecommendedPercent");
    // The panel for water changes already considered takes the same rectangle further down;
    // paintWaterChangeAdvice shows one of the two.
    PanBalLiqWaterChangeRecommendedPercent->setGeometry(492, 22, 240, 140);
    QWidget* w = PanBalLiqWaterChangeRecommendedPercent;
    LBalLiqReccommendWaterChangeTxt01 = Label(w, "LBalLiqReccommendWaterChangeTxt01", 0, 0, 240, 64, kSmall);
    LBalLiqReccommendWaterChangeTxt02 = Label(w, "LBalLiqReccommendWaterChangeTxt02", 0, 66, 240, 16, "font-weight: bold;");
    LBalLiqReccommendPercentageWaterChange = Label(w, "LBalLiqReccommendPercentageWaterChange", 0, 84, 60, 16, "font-weight: bold;");
    LBalLiqReccommendWaterChangeTxt03 = Label(w, "LBalLiqReccommendWaterChangeTxt03", 62, 84, 178, 32, kSmall);
    // "Every [n] weeks": the three parts side by side, each as wide as its text.
    auto* interval = new QWidget(w);
    interval->setGeometry(0, 118, 240, 16);
    auto* row = new QHBoxLayout(interval);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    LBalLiqReccommendWaterChangeTxt04 = Label(interval, "LBalLiqReccommendWaterChangeTxt04", 0, 0, 0, 16, kSmall);
    LBalLiqReccommendNrWeeksWaterChange = Label(interval, "LBalLiqReccommendNrWeeksWaterChange", 0, 0, 0, 16, "font-weight: bold;");
    LBalLiqReccommendWaterChangeTxt05 = Label(interval, "LBalLiqReccommendWaterChangeTxt05", 0, 0, 0, 16, kSmall);
    for (QLabel* l : {LBalLiqReccommendWaterChangeTxt04, LBalLiqReccommendNrWeeksWaterChange, LBalLiqReccommendWaterChangeTxt05}) {
        // Without wrapping, each label's size hint is its text on one line, which is what the
        // layout needs to place the parts close together. The widths of 0 given above are replaced
        // by the layout, and the stretch at the end keeps the parts to the left.
        l->setWordWrap(false);
        row->addWidget(l);
    }
    row->addStretch(1);
    PanBalLiqWaterChangesConsidered = named(new QWidget(page), "PanBalLiqWaterChangesConsidered");
    PanBalLiqWaterChangesConsidered->setGeometry(492, 22, 240, 140);
    LBalLiqWaterChangesConsidered = Label(PanBalLiqWaterChangesConsidered, "LBalLiqWaterChangesConsidered", 0, 0, 240, 140, kSmall);
    PanBalLiqWaterChangesConsidered->hide();
}

// --- Wiring ---------------------------------------------------------------------------------

void LiquidDosingPage::wire(TRecipeInUse& inUse, const TTanksModel& tanks) {
    connect(SECaPerDay, &TFloatSpinEdit::Change, this, &LiquidDosingPage::SECaPerDayChange);
    connect(SEMgPerDay, &TFloatSpinEdit::Change, this, &LiquidDosingPage::SEMgPerDayChange);
    // The array is in the order of the unit numbers 1 to 3.
    const TFloatSpinEdit* alk[3] = {SEAlkPerDay, SEAlkPerDayMeq, SEAlkPerDayPPM};
    for (int unit = 1; unit <= 3; ++unit)
        connect(alk[unit - 1], &TFloatSpinEdit::Change, this, [this, unit] {
            // Only the editor of the current unit speaks for the user. The other two are written
            // from it, and their changes would otherwise start the conversion again from a
            // converted value.
            if (ctx_.State.Units.Alkalinity == unit) SEAlkPerDayChange();
        });
    connect(CBBallingIgnoreBalancedDosingLiq, &QCheckBox::toggled, this, &LiquidDosingPage::CBBallingIgnoreBalancedDosingLiqClick);
    connect(BtnBalLiqCalculate, &QPushButton::clicked, this, &LiquidDosingPage::BtnBalLiqCalculateClick);
    connect(BtnBSaveBalLiqDeficitAsComment, &QPushButton::clicked, this, &LiquidDosingPage::BtnBSaveBalLiqDeficitAsCommentClick);
    connect(BtnAdjustBalLiqSalinityRaise, &QPushButton::clicked, this, &LiquidDosingPage::BtnAdjustBalLiqSalinityRaiseClick);
    connect(BtnBalLiqAdjust1Time, &QPushButton::clicked, this, &LiquidDosingPage::BtnBalLiqAdjust1TimeClick);
    connect(LSwitch2DefineCAMConsumption, &TLinkLabel::clicked, this, &LiquidDosingPage::LSwitch2DefineCAMConsumptionClick);
    for (TLinkLabel* l : {LSWLiterBalLiq, LSWGalBalLiq})
        connect(l, &TLinkLabel::clicked, this, [this] { ctx_.Host.tanksTab().Change2MyTank(); });
    const auto chooseRecipe = [this] { ctx_.Host.recipeTab().chooseRecipeInUse(); };
    connect(ImgBalLiqChangeRecipe, &TImage::clicked, this, chooseRecipe);
    connect(ImgBalLiqChoosenRec, &TImage::clicked, this, chooseRecipe);
    connect(LBalLiqRecipe, &TLinkLabel::clicked, this, chooseRecipe);
    connect(ImgInfoBalLiq_DetermineConsumption, &TImage::clicked, this, [this] {
        // The callback may be unset, so it is tested before each call on this page. The number
        // chooses which information is shown.
        if (dosing_.ShowBalLiqInfo) dosing_.ShowBalLiqInfo(0);
    });
    connect(ImgInfoBalLiq_Dosing, &TImage::clicked, this, [this] {
        // Computes first, so that the information finds the doses and the hand-over values of the
        // present inputs.
        BtnBalLiqCalculateClick();
        if (dosing_.ShowBalLiqInfo) dosing_.ShowBalLiqInfo(2);
    });
    connect(ImgInfoBalLiq_AdaptAgain, &TImage::clicked, this, [this] { ctx_.Host.caAlkMg().correctAgain(); });
    // The panel is a plain QWidget without a clicked signal, so eventFilter looks for the mouse
    // release instead.
    PanInfoBalLiq_AdaptAgain->installEventFilter(this);

    // What the settings loader and the unit settings rerun.
    TStepList<>& afterReading = ctx_.Loader.AfterReading;
    // Reading the settings writes the editors without their handlers. These steps catch up on the
    // coupling, the mirrors and the bars afterwards.
    afterReading.add(ReadSteps::CaPerDay, [this] { SECaPerDayChange(); });
    afterReading.add(ReadSteps::AlkPerDay, [this] { SEAlkPerDayChange(); });
    afterReading.add(ReadSteps::MgPerDay, [this] { SEMgPerDayChange(); });
    IUnitSettings& units = ctx_.Host.call<IUnitSettings>();
    // The doses are texts in the chosen units, so a change of units drops them and leaves it to
    // the next calculation to write them again.
    units.steps(TUnitRun::Pass).add(UnitSteps::Pass::LiquidResults, [this] { BallingLiqClearCalc(); });
    units.steps(TUnitRun::SystemChanged).add(UnitSteps::SystemChanged::LiquidResults, [this] { BallingLiqClearCalc(); });
    connect(&inUse, &TRecipeInUse::dailyDosesOutdated, this, &LiquidDosingPage::BallingLiqClearCalc);
    connect(&inUse, &TRecipeInUse::caAlkAdaptationApplied, this, &LiquidDosingPage::BallingLiqPaintContainerGUI);

    ctx_.Host.addPage(*this, *this);
    // The list can have changed the name or the volume of the current tank, so the old doses go as
    // well.
    connect(&tanks, &TTanksModel::tankListChanged, this, [this] {
        paintTank();
        BallingLiqClearCalc();
    });
    connect(&inUse, &TRecipeInUse::recipeShown, this, &LiquidDosingPage::paintRecipe);
    connect(&inUse, &TRecipeInUse::recipeChanged, this, &LiquidDosingPage::paintRecipeInUse);
    // The hand pointer over the result buttons and the dosing information.
    for (QWidget* w : std::initializer_list<QWidget*>{BtnBalLiqAdjust1Time, BtnBSaveBalLiqDeficitAsComment, ImgInfoBalLiq_Dosing})
        w->setCursor(Qt::PointingHandCursor);
}

// The TankDataNimbo2GUI steps carry a tank record to the page and the GUI2TankDataNimbo steps
// carry the page back into a record. The two directions must cover the same fields, or an input
// would be lost when tanks are switched.
void LiquidDosingPage::registerSteps() {
    TPageSteps& s = ctx_.Steps;
    TTankCopies& copies = ctx_.Host.tanksTab().tankCopies();
    copies.TankDataNimbo2GUI.add(kStepIgnoreBoxes, [this](int TI) {
        if (TI < 0 || TI >= ctx_.State.TankCount) return;
        // setChecked emits toggled, and its handler then stops before the recalculation that would
        // mark the tank as changed. The box on the other page and the Ca/Alk adaptation still
        // follow, since the handler serves them before it tests GuiUpdating.
        Updating u(ctx_.State);
        CBBallingIgnoreBalancedDosingLiq->setChecked(ctx_.State.TankList[static_cast<size_t>(TI)].IgnoreIonBalanceCAMliq);
    });
    copies.TankDataNimbo2GUI.add(kStepConsumption, [this](int TI) {
        if (TI < 0 || TI >= ctx_.State.TankCount) return;
        const TTAnkRec& t = ctx_.State.TankList[static_cast<size_t>(TI)];
        {
            Updating u(ctx_.State);
            SetLinked(SECaPerDay, t.caAlkMgConsumptionCa);
            SetLinked(SEMgPerDay, t.caAlkMgConsumptionMg);
            // The record holds the alkalinity in dKH, so the meq/l and ppm editors are derived
            // from it whichever unit is shown.
            writeAlkMirrors(t.caAlkMgConsumptionAlk);
            SetLinked(SEAlkPerDay, t.caAlkMgConsumptionAlk);
        }
        // The mirrors and bars of the tank's values; the switch is no edit of the new tank.
        refreshMirror(ECaConsumption_ADay_mgl, PBarCaConsumption, LinkedValue(SECaPerDay));
        refreshMirror(EAlkConsumption_ADay_DKH, PBarAlkConsumption, LinkedValue(SEAlkPerDay));
        refreshMirror(EMgConsumption_ADay_mgl, PBarMgConsumption, LinkedValue(SEMgPerDay));
        paintCoupledLook();
        paintTank();
        // The doses still on the page belong to the tank shown before.
        BallingLiqClearCalc();
    });
    copies.GUI2TankDataNimbo.add(kStepTakeIgnoreBox, [this](int TI) {
        ctx_.State.TankList[static_cast<size_t>(TI)].IgnoreIonBalanceCAMliq = CBBallingIgnoreBalancedDosingLiq->isChecked();
    });
    copies.GUI2TankDataNimbo.add(kStepTakeConsumption, [this](int TI) {
        TTAnkRec& t = ctx_.State.TankList[static_cast<size_t>(TI)];
        t.caAlkMgConsumptionCa = LinkedValue(SECaPerDay);
        // Taken from the dKH editor in every unit, as the other two editors are kept in step with
        // it.
        t.caAlkMgConsumptionAlk = LinkedValue(SEAlkPerDay);
        t.caAlkMgConsumptionMg = LinkedValue(SEMgPerDay);
    });
    s.PaintStage.add(kPaintCalculation, [this] {
        paintTank();
        BallingLiqPaintContainerGUI();
        paintRaiseInfos();
        paintWaterChangeAdvice();
        // The silent form: without a tank, or with containers that are not valid, the paint stage
        // ends without asking the user anything.
        CalcBalLiq(true);
    });
    ctx_.Loader.CollectSettings.add(kStepSettings, [this](TSettingsModel& m) {
        m.SECaPerDay = LinkedValue(SECaPerDay);
        m.SEAlkPerDay = LinkedValue(SEAlkPerDay);
        m.SEAlkPerDayMeq = LinkedValue(SEAlkPerDayMeq);
        m.SEAlkPerDayPPM = LinkedValue(SEAlkPerDayPPM);
        m.SEMgPerDay = LinkedValue(SEMgPerDay);
    });
    ctx_.Loader.ApplySettings.add(kStepSettings, [this](const TSettingsModel& m) {
        // Line 195 is read into the editor of the alkalinity unit; that editor writes the others
        // when the loader runs SEAlkPerDayChange.
        Updating u(ctx_.State);
        // Neither coupling nor mirrors are touched here; both follow when the loader runs the
        // handlers after reading.
        SetLinked(SECaPerDay, m.SECaPerDay);
        SetLinked(SEMgPerDay, m.SEMgPerDay);
        switch (ctx_.State.Units.Alkalinity) {
        case 2: SetLinked(SEAlkPerDayMeq, m.SEAlkPerDayMeq); break;
        case 3: SetLinked(SEAlkPerDayPPM, m.SEAlkPerDayPPM); break;
        default: SetLinked(SEAlkPerDay, m.SEAlkPerDay); break;
        }
    });
}

// --- Texts ----------------------------------------------------------------------------------

void LiquidDosingPage::paintTexts() {
    // The captions bound to the language come from the binding table; the pieces composed here
    // follow the recipe and the units.
    const TCAM_Recipe& r = recipeInUse();
    // In the order of DoseLetters, so the recipe can name its containers differently from C, A, M,
    // F and T.
    const QString letters[5] = {r.ContLetter_Ca, r.ContLetter_Alk, r.ContLetter_Mg, r.ContLetter_Salt, r.ContLetter_SepTrace};
    for (size_t i = 0; i < 5; ++i) DoseLetters[i]->setText(letters[i]);
    LSepTraceAdditionalTxt->setText(UiText(201) + QStringLiteral(": ") + r.RezSepTraceAdditionalTxt);
    paintRaiseInfos();
}

// Called when another recipe comes into use. The containers are painted before the rest, and the
// doses are cleared at the end because they were computed for the previous recipe.
void LiquidDosingPage::paintRecipeInUse() {
    BallingLiqPaintContainerGUI();
    paintRaiseInfos();
    paintWaterChangeAdvice();
    paintTexts();
    paintCoupledLook();
    BallingLiqClearCalc();
}

void LiquidDosingPage::paintTank() {
    // Without tanks, or without a current one, t is null and the name field becomes empty instead
    // of keeping the old name.
    const TTAnkRec* t = ctx_.State.TankCount > 0 ? ctx_.State.currentTank() : nullptr;
    // The volume fields are the tank sheet's (its tank-volume change writes them).
    LBalLiqTankName->setText(t && !t->name.isEmpty() ? t->name + QLatin1Char(':') : QString());
}

void LiquidDosingPage::paintRecipe(int row) {
    ImgBalLiqChoosenRec->setPicture(pictures_.ILCamPicResSml.entry(row));
    LBalLiqRecipe->setText(CamRecipeName(row));
    // The range is tested before CamRecipe is asked, so a row outside the list just hides the
    // label.
    LNewCAMRecipe02->setVisible(row >= 0 && row < kCamRecipeCount && CamRecipe(row, ctx_.Settings.OwnRecipe).OutdatedRecipe);
}

// Shows the millilitres that raise 100 litres by 10 for calcium and magnesium and by 1 for
// alkalinity, to one decimal. They come from the purities and containers in the shared editors'
// record, not from this page's inputs, so a changed consumption does not call for them directly.
void LiquidDosingPage::paintRaiseInfos() {
    const TBallingEditors& e = dosing_.Balling.Editors;
    LCaRaiseInfo->setText(FormatRealFixed(BallingLiqCalcCont_C(100, 10, e.PurityCa, e.Containers).Ml, 1) + UiText(1190));
    LAlkRaiseInfo->setText(FormatRealFixed(BallingLiqCalcCont_A(100, 1, e.PurityAlk, e.Containers).Ml, 1) + UiText(1191));
    LMgRaiseInfo->setText(FormatRealFixed(BallingLiqCalcCont_M(100, 10, e.PurityMg, e.Containers).Ml, 1) + UiText(1192));
}

void LiquidDosingPage::paintWaterChangeAdvice() {
    const TBallingEditors& e = dosing_.Balling.Editors;
    const int mode = e.WaterchangeMode;
    // Mode 2 exchanges the whole advice for the note that water changes are already considered.
    PanBalLiqWaterChangeRecommendedPercent->setVisible(mode != 2);
    PanBalLiqWaterChangesConsidered->setVisible(mode == 2);
    // In mode 0 only the first text of the advice remains, and in mode 1 the percentage and the
    // interval join it. In other modes these labels keep their state.
    for (QLabel* l : {LBalLiqReccommendWaterChangeTxt02, LBalLiqReccommendWaterChangeTxt03, LBalLiqReccommendWaterChangeTxt04,
                      LBalLiqReccommendWaterChangeTxt05, LBalLiqReccommendPercentageWaterChange, LBalLiqReccommendNrWeeksWaterChange})
        if (mode == 0 || mode == 1) l->setVisible(mode == 1);
    LBalLiqReccommendPercentageWaterChange->setText(e.WaterchangeText);
    LBalLiqReccommendNrWeeksWaterChange->setText(QString::number(e.WaterchangeWeeks));
}

// --- The daily consumption ---------------------------------------------------------------------

bool LiquidDosingPage::Coupled() const {
    // True when the Ca/Alk adaptation is in mode 1 and the user has not ticked the box to ignore
    // it. CaPerDayChange and AlkPerDayChange write the other element only then.
    return balancedMode() && !CBBallingIgnoreBalancedDosingLiq->isChecked();
}

const TCAM_Recipe& LiquidDosingPage::recipeInUse() const { return CamRecipe(ctx_.State.CurrentCamRecipeNr, ctx_.Settings.OwnRecipe); }

// Turns the unit numbers 1 to 3 into indexes 0 to 2; a number outside that range counts as the
// nearest unit, so 0 gives 0 and 4 gives 2.
int LiquidDosingPage::alkalinityInput() const { return std::clamp(ctx_.State.Units.Alkalinity, 1, 3) - 1; }

double LiquidDosingPage::mirrorValue(const QLineEdit* mirror) const { return ParseFloatLenient(mirror->text()); }

// The bar takes its position from the text read back, so that it shows the same number as the
// calculation will use. With a position of value x 100, 1.5 dKH stand at 150 of 300, half of the
// alkalinity bar.
void LiquidDosingPage::refreshMirror(QLineEdit* mirror, TPercentBar* bar, double value) {
    mirror->setText(ConsumptionMirrorText(value, LocaleDecimalSeparator()));
    bar->setPosition(ConsumptionBarPosition(mirrorValue(mirror)));
}

// Writes only the two other units, and the dKH editor is left to the caller. For instance, 2.8 dKH
// are about 1 meq/l and 50 ppm.
void LiquidDosingPage::writeAlkMirrors(double dkh) {
    SetLinked(SEAlkPerDayMeq, dKH2Alkalinity(dkh));
    SetLinked(SEAlkPerDayPPM, dKH2AlkPPM(dkh));
}

// The common end of an edit by the user. It marks the tank as changed, so code that merely paints
// values must not come through here.
void LiquidDosingPage::consumptionChanged() {
    BallingLiqClearCalc();
    // The equal-volume concentrations follow the consumption.
    if (dosing_.Balling.Editors.ConcentrationMode == kConcentrationEqual) ctx_.Host.recipeInUse().consumptionChanged();
    MarkCurrentTankChanged(ctx_);
}

void LiquidDosingPage::SECaPerDayChange() {
    if (ctx_.State.GuiUpdating) return;
    // A negative value is set to 0 before anything is derived from it. The write runs under
    // Updating, so it does not start this handler a second time.
    if (SECaPerDay->Value() < 0) {
        Updating u(ctx_.State);
        SetLinked(SECaPerDay, 0);
    }
    CaPerDayChange();
    consumptionChanged();
}

void LiquidDosingPage::SEAlkPerDayChange() {
    if (ctx_.State.GuiUpdating) return;
    TFloatSpinEdit* const editors[3] = {SEAlkPerDay, SEAlkPerDayMeq, SEAlkPerDayPPM};
    // Limited to 1 to 3, so the index below stays within the three editors whatever the state
    // holds.
    const int unit = std::clamp(ctx_.State.Units.Alkalinity, 1, 3);
    TFloatSpinEdit* own = editors[unit - 1];
    if (own->Value() < 0) {
        Updating u(ctx_.State);
        SetLinked(own, 0);
    }
    // Must precede AlkPerDayChange, which reads the dKH editor: after an entry in meq/l or ppm
    // that editor still holds the old value until this call.
    MirrorAlkalinity(ctx_.State, editors, unit);
    AlkPerDayChange();
    consumptionChanged();
}

// Magnesium is coupled to nothing, so there is no counterpart to write. Unlike the other two
// handlers it refreshes the mirror and the bar before testing GuiUpdating, so they are updated
// even when the value was written by code.
void LiquidDosingPage::SEMgPerDayChange() {
    if (SEMgPerDay->Value() < 0) {
        Updating u(ctx_.State);
        SetLinked(SEMgPerDay, 0);
    }
    refreshMirror(EMgConsumption_ADay_mgl, PBarMgConsumption, LinkedValue(SEMgPerDay));
    if (ctx_.State.GuiUpdating) return;
    consumptionChanged();
}

// Calcium leads. If coupled, the alkalinity is calcium times the ratio: at a ratio of 0.14, 20
// mg/l give 2.8 dKH. If not, the alkalinity editor stays as it is, and both mirrors are refreshed
// either way.
void LiquidDosingPage::CaPerDayChange() {
    if (Coupled()) {
        Updating u(ctx_.State);
        const double alk = LinkedValue(SECaPerDay) * ctx_.State.CaAlkBalanceRatio;
        SetLinked(SEAlkPerDay, alk);
        writeAlkMirrors(alk);
    }
    refreshMirror(EAlkConsumption_ADay_DKH, PBarAlkConsumption, LinkedValue(SEAlkPerDay));
    paintCoupledLook();
    refreshMirror(ECaConsumption_ADay_mgl, PBarCaConsumption, LinkedValue(SECaPerDay));
}

void LiquidDosingPage::AlkPerDayChange() {
    if (Coupled()) {
        Updating u(ctx_.State);
        const double ratio = ctx_.State.CaAlkBalanceRatio;
        // The inverse of CaPerDayChange: at a ratio of 0.14, 1.4 dKH give 10 mg/l. A ratio of 0 or
        // below gives 0 calcium instead of a division by zero.
        SetLinked(SECaPerDay, ratio > 0 ? LinkedValue(SEAlkPerDay) / ratio : 0);
    }
    refreshMirror(ECaConsumption_ADay_mgl, PBarCaConsumption, LinkedValue(SECaPerDay));
    paintCoupledLook();
    refreshMirror(EAlkConsumption_ADay_DKH, PBarAlkConsumption, LinkedValue(SEAlkPerDay));
}

void LiquidDosingPage::paintCoupledLook() {
    // Coupled, the element that follows is shown inactive, with the hint that says why.
    const bool coupled = Coupled();
    // Asks the page, not the application, so the answer is the child of this page that last took
    // the focus, even while another window is active.
    const QWidget* focus = page_->focusWidget();
    // The side being typed into leads. With the focus anywhere else calcium counts as leading, so
    // the alkalinity looks inactive.
    const bool alkLeads = focus == SEAlkPerDay || focus == SEAlkPerDayMeq || focus == SEAlkPerDayPPM;
    const auto look = [](TFloatSpinEdit* e, bool inactive) {
        // Set again, a style sheet polishes the editor again: only a change is set.
        const QString sheet = inactive ? QStringLiteral("QDoubleSpinBox { background: palette(midlight); }") : QString();
        if (e->styleSheet() != sheet) e->setStyleSheet(sheet);
        e->setToolTip(inactive ? UiText(1226) : QString());
    };
    look(SECaPerDay, coupled && alkLeads);
    for (TFloatSpinEdit* e : {SEAlkPerDay, SEAlkPerDayMeq, SEAlkPerDayPPM}) look(e, coupled && !alkLeads);
    const TCAM_Recipe& r = recipeInUse();
    const bool balanced = balancedMode();
    // The choice is offered only if the balanced mode is on and the recipe's own Ca/Alk mode is 1.
    CBBallingIgnoreBalancedDosingLiq->setVisible(balanced && r.Def_Ca_Alk_Mode == 1);
    // isVisibleTo tells whether the box would show within its group. isVisible would be false for
    // as long as the page itself is hidden, and the sign would then be missing when the page
    // opens.
    ImgIgnoreCaAlkBalanceLiq->setVisible(CBBallingIgnoreBalancedDosingLiq->isVisibleTo(GBBalLiqConsumption) &&
                                         CBBallingIgnoreBalancedDosingLiq->isChecked());
    ImgCaAlkBalancedLiq->setVisible(balanced && !CBBallingIgnoreBalancedDosingLiq->isChecked());
}

// An unset callback counts as not balanced, so nothing is coupled before the provider of the mode
// is there.
bool LiquidDosingPage::balancedMode() const { return dosing_.CaAlkAdaptation && dosing_.CaAlkAdaptation() == 1; }

void LiquidDosingPage::CBBallingIgnoreBalancedDosingLiqClick() {
    // The other page's box, the adaptation and the look follow even when code ticked this box; the
    // recalculation further down is for clicks only.
    if (dosing_.SetIgnoreBalanceLiq2) dosing_.SetIgnoreBalanceLiq2(CBBallingIgnoreBalancedDosingLiq->isChecked());
    ctx_.Host.recipeInUse().applyCaAlkAdaptation();
    paintCoupledLook();
    if (ctx_.State.GuiUpdating) return;
    // The alkalinity is kept and leads: when the box is unticked, calcium is derived from it
    // again. When it is ticked the two are independent and calcium stays unchanged.
    SEAlkPerDayChange();
    BallingLiqClearCalc();
}

void LiquidDosingPage::SetIgnoreBalance(bool on) {
    // With the signals blocked, toggled does not fire, so the value coming from the other box is
    // not sent back to it.
    const QSignalBlocker quiet(CBBallingIgnoreBalancedDosingLiq);
    CBBallingIgnoreBalancedDosingLiq->setChecked(on);
    paintCoupledLook();
}

bool LiquidDosingPage::eventFilter(QObject* watched, QEvent* event) {
    // A click on the correct-again panel asks the Ca/Alk/Mg status page's question.
    if (watched == PanInfoBalLiq_AdaptAgain && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Returning true ends the handling of this release. Other buttons and other events go on
        // to the base class.
        ctx_.Host.caAlkMg().correctAgain();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Returns the mirrors' numbers, with the alkalinity in dKH. Code that writes an editor with
// SetLinked must therefore refresh its mirror, or the calculation goes on with the old
// consumption.
TDailyConsumption LiquidDosingPage::DailyConsumption() const {
    return {mirrorValue(ECaConsumption_ADay_mgl), mirrorValue(EAlkConsumption_ADay_DKH), mirrorValue(EMgConsumption_ADay_mgl)};
}

// Accepts a consumption determined elsewhere, shows this page and computes at once. The values are
// written under Updating and then passed through the change functions, which fill the mirrors the
// calculation reads.
void LiquidDosingPage::TakeOverConsumption(const TConsumptionTakeOver& t) {
    AppState& s = ctx_.State;
    // Ticked before the values are written: the pair is then no longer coupled, and CaPerDayChange
    // does not replace the given alkalinity.
    if (t.IgnoreBalance) CBBallingIgnoreBalancedDosingLiq->setChecked(true);
    const int unit = s.Units.Alkalinity;
    // Code that runs in between and reads the unit finds dKH. The user's unit is put back below,
    // before the page is shown.
    if (t.InDkh) s.Units.Alkalinity = 1;
    {
        Updating u(s);
        SetLinked(SECaPerDay, t.Consumption.Ca);
        SetLinked(SEAlkPerDay, t.Consumption.Alk);
        writeAlkMirrors(t.Consumption.Alk);
        SetLinked(SEMgPerDay, t.Consumption.Mg);
    }
    // If the pair is still coupled, calcium wins: with 10 mg/l and 2 dKH taken over at a ratio of
    // 0.14, this call sets 1.4 dKH, and the next one arrives at 10 mg/l again.
    CaPerDayChange();
    AlkPerDayChange();
    SEMgPerDayChange();
    s.Units.Alkalinity = unit;
    BallingLiqClearCalc();
    MarkCurrentTankChanged(ctx_);
    ctx_.Host.showPage(Page::CamContinuous);
    if (t.AdaptAgain) {
        // Has to come after BallingLiqClearCalc, which hides this sign. The silent calculation
        // below does not hide it again.
        ImgInfoBalLiq_AdaptAgain->show();
        TimerInfoBallingAdapt->start();
    }
    CalcBalLiq(true);
}

// --- The calculation ------------------------------------------------------------------------

double LiquidDosingPage::tankPsu() const {
    // Without a source of readings the function gets default-constructed ones, so the caller needs
    // no case of its own for that.
    return CompensationTankPsu(dosing_.SalinityReadings ? dosing_.SalinityReadings() : TSalinityReadings{});
}

// With SkipErrorMsg a missing condition ends the calculation quietly, as painting needs it;
// without it, the user is asked and can be led to the place where the condition is met.
void LiquidDosingPage::CalcBalLiq(bool SkipErrorMsg) {
    AppState& s = ctx_.State;
    if (s.TankCount <= 0 || !s.currentTank()) {
        if (SkipErrorMsg) return;
        if (MessageDlg(UiText(1041), mtWarning, mbYes | mbNo) != mrYes) return;
        ctx_.Host.tanksTab().ImgTankAddClick();
        // Tested again, as the user may have left the adding of a tank without creating one.
        if (s.TankCount <= 0 || !s.currentTank()) return;
    }
    if (!dosing_.Balling.ContainersValid) {
        if (SkipErrorMsg) return;
        // Yes leads to the recipe settings, with a way back, and ends here. No goes on and
        // computes with the containers as they are.
        if (MessageDlg(UiText(987), mtWarning, mbYes | mbNo) == mrYes) {
            ctx_.Host.jumpToSettings(SettingsTab::CamRecipes, {});
            ctx_.Host.showWayBack(SettingsTab::Tanks);
            ctx_.Host.recipeTab().showRecipeTab(0);
            return;
        }
    }
    const TDailyConsumption d = DailyConsumption();
    const TBalLiqInput in = BalLiqInputOf(dosing_.Balling.Editors, s.currentTank()->Vol, d.Ca, d.Alk, d.Mg,
                                          s.Units.DosingVolume, alkalinityInput());
    TBalLiqInput gated = in;
    // The readiness of the main window is handed over as a field of the copied input, because
    // BalLiqInputOf is not given it.
    gated.Containers.MainGuiReady = s.MainGuiReady;
    // The leading :: picks the free function. Without it the name would find this member, which
    // hides the free one.
    const TBalLiqResult r = ::CalcBalLiq(gated, LocaleDecimalSeparator());
    // Kept in the shared Balling data too, beyond what showResult passes on.
    dosing_.Balling.NaCl = r.NaCl;
    showResult(r);
}

// Publishes one result in three places: last_, the dose fields and the hand-over record for the
// information views. The fields are filled by container index, in the order in which buildDosing
// stored them.
void LiquidDosingPage::showResult(const TBalLiqResult& r) {
    last_ = r;
    for (size_t i = 0; i < 5; ++i) doses_[i]->setText(r.Text[i]);
    TBalLiqHandOver& h = dosing_.HandOver;
    h.ContainerReachDays = r.ContainerReachDays;
    h.RaiseVolumeCa = r.RaiseVolumeCa, h.RaiseVolumeAlk = r.RaiseVolumeAlk, h.RaiseVolumeMg = r.RaiseVolumeMg;
    h.CompensationNaCl = r.CompensationNaCl, h.CompensationFreeSalt = r.CompensationFreeSalt;
    const TCAM_Recipe& recipe = recipeInUse();
    LSepTraceAdditionalTxt->setVisible(!recipe.RezSepTraceAdditionalTxt.isEmpty());
    BtnBSaveBalLiqDeficitAsComment->show();
    BtnBalLiqAdjust1Time->show();
    // For a recipe of Ca/Alk mode 2 neither the salinity button nor the dosing information is
    // offered.
    BtnAdjustBalLiqSalinityRaise->setVisible(recipe.Def_Ca_Alk_Mode != 2);
    ImgInfoBalLiq_Dosing->setVisible(recipe.Def_Ca_Alk_Mode != 2);
}

void LiquidDosingPage::BallingLiqClearCalc() {
    // While the window is not ready after startup has ended, nothing is cleared. During startup
    // itself the clearing does run, which the constructor's calls need.
    if (!ctx_.State.MainGuiReady && ctx_.State.StartupDone) return;
    for (QLineEdit* e : doses_) e->clear();
    last_ = {};
    for (QWidget* w : std::initializer_list<QWidget*>{BtnBSaveBalLiqDeficitAsComment, BtnAdjustBalLiqSalinityRaise, BtnBalLiqAdjust1Time,
                                                      ImgInfoBalLiq_Dosing, ImgInfoBalLiq_AdaptAgain})
        w->hide();
    // Of the hand-over record only the reach is reset; the raise volumes and compensation amounts
    // stay until the next calculation writes them. The callback lets the view of the reach follow.
    dosing_.HandOver.ContainerReachDays = {};
    if (dosing_.ClearBalLiqReach) dosing_.ClearBalLiqReach();
}

// Lays out the page for the recipe in use: which containers show, where the buttons and the lower
// panel stand, and which signs apply. It computes no doses, so it can run again after each change
// of recipe or concentration.
void LiquidDosingPage::BallingLiqPaintContainerGUI() {
    const TBallingEditors& e = dosing_.Balling.Editors;
    const TCAM_Recipe& r = recipeInUse();
    // The containers in use, stacked from the top one pixel apart.
    const bool used[5] = {e.MsCa > 0, e.MsAlk > 0 && r.Def_Ca_Alk_Mode != 2, e.MsMg > 0,
                          NaClFreeSaltContainerInUse(e.NaClFreeSaltBox, e.MsSalt), e.SepTraceMode >= 1};
    // The first panel stands at 58, and each visible one adds its height of 40 plus 1. With C and
    // M in use but not A, C stands at 58, and both the hidden A and M at 99.
    int y = 58;
    for (size_t i = 0; i < 5; ++i) {
        PanBalLiqDose[i]->setVisible(used[i]);
        // A hidden one stands where it would show, so that its place depends on nothing before.
        PanBalLiqDose[i]->move(4, y);
        if (used[i]) y += PanBalLiqDose[i]->height() + 1;
    }
    LSepTraceAdditionalTxt->move(38, y + 2);
    // The buttons do not rise above 178, and they leave 18 pixels for the line on additional
    // traces if it shows. Five containers give y = 263, so without that line the buttons stand at
    // 267 and the group grows to 317. Two give y = 140 and the lower limits of 178 and 250.
    const int buttons = std::max(y + 4, 178) + (LSepTraceAdditionalTxt->isVisibleTo(GBBalLiqDosing) ? 18 : 0);
    BtnBalLiqCalculate->move(8, buttons);
    BtnBSaveBalLiqDeficitAsComment->move(164, buttons);
    GBBalLiqDosing->resize(GBBalLiqDosing->width(), std::max(250, buttons + 50));
    // What follows the calculation sits below the taller of the two groups.
    PanBalLiqAfterCalculation->move(0, std::max(GBBalLiqConsumption->geometry().bottom(), GBBalLiqDosing->geometry().bottom()) + 6);

    PanMgConsumption->setVisible(r.MG > 0);

    // The traces each container carries.
    QLabel* traces[4] = {LBalLiqCaTracesTxt, LBalLiqAlkTracesTxt, LBalLiqMgTracesTxt, LBalLiqSaltTracesTxt};
    for (int c = 0; c < 4; ++c) {
        bool any = false;
        // The recipe's traces are counted from 1 to 4, while their container numbers start at 0 in
        // the order C, A, M, F. One trace assigned to a container is enough to show its label.
        for (int k = 1; k <= 4; ++k) any = any || (r.AddTrace[k] && r.AddToContainerNr[k] == c);
        traces[c]->setVisible(any);
    }
    // The concentration mode and the fixed product sizes of the recipe settings.
    const bool changed = e.ConcentrationMode != kConcentrationStandard;
    // The concentration mode holds for the whole recipe, so the four signs switch together.
    for (TImage* i : {ImgSatChangedBalLiq_C, ImgSatChangedBalLiq_A, ImgSatChangedBalLiq_M, ImgSatChangedBalLiq_F}) i->setVisible(changed);
    const int exact[3] = {r.ExactContSizeOnly_Ca, r.ExactContSizeOnly_Alk, r.ExactContSizeOnly_Mg};
    TImage* warns[3] = {ImgContainerSizeLimitationWarn_C, ImgContainerSizeLimitationWarn_A, ImgContainerSizeLimitationWarn_M};
    // Only C, A and M have fixed product sizes to check; each container's volume is compared with
    // its own entry in the recipe.
    for (size_t c = 0; c < 3; ++c) warns[c]->setVisible(FixedContainerSize(e.ContainerMl[c], exact[c]).Invalid);
    // The recipe also decides whether the ignore box is offered, so the coupled look is refreshed
    // with the containers.
    paintCoupledLook();
}

// --- The buttons ----------------------------------------------------------------------------

void LiquidDosingPage::BtnBalLiqCalculateClick() {
    CalcBalLiq(false);
    // The correct-again panel goes on blinking while it is offered, and goes otherwise.
    if (Tag(PanInfoBalLiq_AdaptAgain) >= 1)
        TimerInfoBallingAdapt->start();
    else
        TimerInfoBallingAdapt->stop();
}

void LiquidDosingPage::BtnBalLiqAdjust1TimeClick() { ctx_.Host.showPage(Page::Salting); }

void LiquidDosingPage::BtnAdjustBalLiqSalinityRaiseClick() {
    // The calculation fills the compensation amounts in the hand-over record; the salinity and the
    // days are added afterwards, so that the information opened last finds them together.
    BtnBalLiqCalculateClick();
    TBalLiqHandOver& h = dosing_.HandOver;
    h.CompensationSalinity = CompensationSalinityFor(tankPsu());
    h.CompensationDays = kCompensationDaysContinuous;
    if (dosing_.ShowBalLiqInfo) dosing_.ShowBalLiqInfo(3);
}

void LiquidDosingPage::BtnBSaveBalLiqDeficitAsCommentClick() {
    AppState& s = ctx_.State;
    TConsumptionComment c;
    c.CaPerDay = LinkedValue(SECaPerDay);
    c.AlkPerDay = LinkedValue(SEAlkPerDay);
    // The three alkalinity values go along with the unit numbers, so the text function can word
    // the comment in the user's units without converting.
    c.AlkPerDayMeq = LinkedValue(SEAlkPerDayMeq);
    c.AlkPerDayPpm = LinkedValue(SEAlkPerDayPPM);
    c.MgPerDay = LinkedValue(SEMgPerDay);
    c.AlkalinityUnit = s.Units.Alkalinity;
    c.UnitSystem = s.Units.System;
    const QString text = ConsumptionCommentText(c, LocaleDecimalSeparator());
    // The question comes only when the same text was already noted today; anything but OK then
    // leaves the journal as it is.
    if (SameCommentToday(s.LocalMeasurements, text, Now()) && MessageDlg(UiText(487), mtConfirmation, mbOK | mbCancel) != mrOk)
        return;
    // The journal appends the note, saves and synchronises the log and repaints its views.
    if (!ctx_.Services.AppendCommentMeasurement || !ctx_.Services.AppendCommentMeasurement(text, false)) return;
    // Reached only if the journal reported success: an unset callback or a failed append returns
    // above without this notice.
    ctx_.Notices.Notify(UiText(654));
}

void LiquidDosingPage::BtnContainerLabelsClick() {
    // Computes without questions, so the view opened next gets current values if a calculation is
    // possible and still opens if it is not.
    CalcBalLiq(true);
    if (dosing_.ShowBalLiqInfo) dosing_.ShowBalLiqInfo(4);
}

void LiquidDosingPage::endAdaptAgainOffer() {
    PanInfoBalLiq_AdaptAgain->hide();
    TimerInfoBallingAdapt->stop();
}

bool LiquidDosingPage::BalanceIgnored() const { return CBBallingIgnoreBalancedDosingLiq->isChecked(); }

void LiquidDosingPage::showContainerInfo() {
    if (dosing_.ShowBalLiqInfo) dosing_.ShowBalLiqInfo(1);
}

void LiquidDosingPage::LSwitch2DefineCAMConsumptionClick() { ctx_.Host.consumption().prefillByDosage(); }

void LiquidDosingPage::retranslate() {
    // Only texts put together in code are renewed here. paintRecipe follows because the recipe's
    // name depends on the language too.
    paintTexts();
    paintRecipe(dosing_.ShownRecipe);
}

// The doses need no clearing here, since the unit steps registered in wire() do that.
void LiquidDosingPage::unitsChanged() {
    paintTank();
    paintRaiseInfos();
}

// Only the name is painted; the consumption of the tank arrives through the TankDataNimbo2GUI
// steps. The index is not needed, as paintTank asks for the current tank.
void LiquidDosingPage::tankShown(int) {
    paintTank();
}

void LiquidDosingPage::clear() {
    paintTank();
}

// Page 17.
template <>
void PageEntry<LiquidDosingPage>(TPageMaking& m) {
    m.Pages.add<LiquidDosingPage>({.pages = {Page::CamContinuous}}, m.madeLate<LiquidDosingPage>([&m] {
        return new LiquidDosingPage(m.Ctx, *m.Pages.get<TDosingContext>(), *m.Pages.get<TRecipeInUse>(), *m.Pages.get<TTanksModel>(), m.Ctx.Host.page(Page::CamContinuous), m.Images);
    }),
                                  [&m](LiquidDosingPage& l) {
                                      m.finishPages({Page::CamContinuous});
                                      // The two ignore boxes of the balanced ratio tick together.
                                      const TDosingContext& d = *m.Pages.get<TDosingContext>();
                                      // The optional is empty as long as the page with the other
                                      // box has not been made; this box then keeps its own state.
                                      // If there is a value, SetIgnoreBalance takes it over
                                      // without sending it back.
                                      if (const std::optional<bool> on = d.BalanceIgnoredLiq2IfMade())
                                          l.SetIgnoreBalance(*on);
                                      // Its containers and the coupled look over the hints of the bindings; the doses its
                                      // paint step computed are those of a recipe changed since.
                                      l.BallingLiqPaintContainerGUI();
                                      // Runs after the containers are painted and only if the flag
                                      // says that the doses are outdated; otherwise the result of
                                      // the paint step stays on the page.
                                      if (m.Ctx.State.ResultsOutdated.DailyDoses) l.BallingLiqClearCalc();
                                  });
}
