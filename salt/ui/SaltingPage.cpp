#include "salt/ui/SaltingPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <utility>

#include "core/AppState.h"
#include "core/Numbers.h"
#include "core/Units.h"
#include "core/ui/Dialogs.h"
#include "core/ui/ImageLists.h"
#include "core/ui/PageKit.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/RelDensityCaptions.h"
#include "core/ui/TPrepareTankForm.h"
#include "core/ui/TargetsSheetCalls.h"
#include "core/ui/TanksTabCalls.h"
#include "core/ui/UnitSettings.h"
#include "core/ui/widgets/Controls.h"
#include "core/ui/widgets/WrapButton.h"
#include "i18n/TextTable.h"
#include "i18n/UnitTexts.h"
#include "salt/Salinity.h"
#include "dosing/Recipes.h"
#include "salt/ui/BallingSaltChemistry.h"
#include "salt/ui/SaltArtwork.h"
#include "salt/ui/SaltControls.h"
#include "salt/ui/TFChooseMTool.h"
#include "salt/ui/TFSaltdata.h"
#include "salt/ui/TInfoSaltingForm.h"
#include "salt/ui/TSaltDataForm.h"
#include "storage/SettingsModel.h"
#include "tables/CamRecipes.h"
#include "core/ui/widgets/TextStyle.h"

namespace {
// The longest note a measurement record holds.
constexpr int kMaxCommentLength = 255;
// Steps of this page among the copies between a tank and the pages: the input format and tool
// after the unit settings, the readings after the recipe.
constexpr int kStepFormat = 250;
constexpr int kStepReadings = 600;
// The paint stage: the salt and the input format before the tank is made current (step 100),
// the stored salt and the salinities after it. The own-salt tab repaints between the choice of
// the salt (30) and its display (32), and before the salinities (220); the alkalinity unit
// follows the input format (41).
constexpr int kPaintSalt = 30, kPaintSaltDisplay = 32, kPaintFormat = 40, kPaintStoredSalt = 180, kPaintSalinities = 220;
constexpr int kStepSettings = 450;

constexpr int kRowNoManufacturerData = 1499;
constexpr int kRowNewRecipe = 0; // the caption of LNewSaltMixtureAvailable is the same in every language
constexpr int kRowCreditHint = 1774;
constexpr int kRowAt = 20, kRowAt25 = 149;

// The handlers of other pages this page reruns.
const TNameTable kRerunHandlers(TNameKind::Handler, "the salting page",
    {"CBoxDocuGridDisplayChange", "PaintWPGridHeader", "PaintWPChart"});
// The rows of the top-off water's two kinds and of the line that names the one in use.
constexpr int kRowPurifiedWater = 452, kRowTapWater = 453, kRowMadeOf = 1484;
constexpr int kRowFreshWaterVolume = 1482, kRowSaltWaterVolume = 1462, kRowDesiredSaltWater = 1483;

using namespace SaltControls;
// The lines of the other forms: names and values side by side, one form a line.
constexpr const char* kForms = "font-size: 10px; color: #33475b;";
} // namespace

SaltingPage::SaltingPage(TPageContext& ctx, QWidget* page, const TImageLists& images)
    : QObject(page), ctx_(ctx), images_(images) {
    setObjectName(QStringLiteral("SaltingPage"));
    build(page);
    buildTankSheetPart(ctx_.Host.settingsTab(SettingsTab::Tanks));
    wire();
    registerSteps();
    paintTexts();
    PaintSaltCombobox();
    // The start: salinity in psu, and the list on its item 96 until the settings say otherwise.
    RGInputFormatSalinity->setItemIndex(FormatPsu);
    CBoxSalt.setItemIndex(96);
    // The tank's actual Ca, Alk and Mg start where the dosing pages' do.
    SetLinked(ESaltActualCa, kStartCaActual);
    SetLinked(ESaltActualKH, kStartAlkActual);
    SetLinked(ESaltActualAlk, dKH2Alkalinity(kStartAlkActual));
    SetLinked(ESaltActualAlkPPM, dKH2AlkPPM(kStartAlkActual));
    SetLinked(ESaltActualMg, kStartMgActual);
}

// --- Building -------------------------------------------------------------------------------

void SaltingPage::build(QWidget* page) {
    LHeaderSaltCalc = PageHeader(page, "LHeaderSaltCalc", 80, 640);

    // The tank's water: volume, reading, temperature, the other forms and the bands.
    GBTank = Group(page, "GBTank", 6, 38, 240, 262);
    LSW_HeaderInfo = Label(GBTank, "LSW_HeaderInfo", 8, 22, 130, 18);
    LSW_Header = Link(GBTank, "LSW_Header", 140, 22, 92, 18);
    LSW_Header->setAlignment(Qt::AlignRight | Qt::AlignTop);
    LSWLiter = Label(GBTank, "LSWLiter", 140, 22, 92, 18);
    LSWLiter->hide();
    ImgSaltMeasurement = Picture(GBTank, "ImgSaltMeasurement", 8, 46, 44, 44);
    LSaltInputUnit = Label(GBTank, "LSaltInputUnit", 58, 44, 152, 76, kSmall);
    LSaltInputUnitRelDens = Label(GBTank, "LSaltInputUnitRelDens", 58, 118, 176, 14, kSmall);
    LSWSalDensTxt = Link(GBTank, "LSWSalDensTxt", 8, 122, 150, 18);
    SETanksActualSalDens = Editor(GBTank, "SETanksActualSalDens", 8, 142, 92, 2, 0.1);
    LActualSalUnit = Label(GBTank, "LActualSalUnit", 104, 146, 64, 18);
    ImgTankSalinityWarning = Picture(GBTank, "ImgTankSalinityWarning", 176, 142, 24, 24, [] { return SaltArtwork::Warning(24); });
    ImgTankSalinityWarning->hide();
    ImgTankSalOK = Picture(GBTank, "ImgTankSalOK", 206, 142, 24, 24, [] { return SaltArtwork::GoodBand(24); });
    LTankSal_dots = Label(GBTank, "LTankSal_dots", 206, 166, 24, 12, "color: #2e8b57; font-weight: bold;");
    LTankSal_dots->setText(QStringLiteral("•••"));
    LSWMTemp = Label(GBTank, "LSWMTemp", 8, 176, 24, 18);
    SESWTemp = Editor(GBTank, "SESWTemp", 34, 172, 66, 1, 0.1);
    SESWTempF = Editor(GBTank, "SESWTempF", 34, 172, 66, 1, 0.1);
    SESWTempF->hide();
    LSWTUnity = Label(GBTank, "LSWTUnity", 104, 176, 40, 18);
    PanRelDensity = named(new QFrame(GBTank), "PanRelDensity");
    PanRelDensity->setGeometry(150, 172, 84, 22);
    LRelDensityRef = Label(PanRelDensity, "LRelDensityRef", 0, 2, 84, 18, kSmall);
    PanRelDensity->hide();
    LActualSalinityTxt = Label(GBTank, "LActualSalinityTxt", 6, 198, 116, 44, kForms);
    LActualSalinityOtherUnits = Label(GBTank, "LActualSalinityOtherUnits", 122, 198, 114, 44, kForms);
    for (QLabel* l : {LActualSalinityTxt, LActualSalinityOtherUnits}) l->setWordWrap(false);
    LTankSalinityLowHigh = Label(GBTank, "LTankSalinityLowHigh", 8, 243, 226, 16, kWarn);

    // The target.
    GBSalt01 = Group(page, "GBSalt01", 252, 38, 240, 262);
    LSaltAdapationSpecifiedIn = Link(GBSalt01, "LSaltAdapationSpecifiedIn", 8, 22, 224, 18);
    SETanksTargetSalDens = Editor(GBSalt01, "SETanksTargetSalDens", 8, 42, 92, 2, 0.1);
    LTargetSalUnit = Label(GBSalt01, "LTargetSalUnit", 104, 40, 70, 16);
    LSaltUnityAtTemp = Label(GBSalt01, "LSaltUnityAtTemp", 104, 54, 70, 16, kSmall);
    ImgTargetSalinityWarning = Picture(GBSalt01, "ImgTargetSalinityWarning", 176, 42, 24, 24, [] { return SaltArtwork::Warning(24); });
    ImgTargetSalinityWarning->hide();
    ImgTargetSalOK = Picture(GBSalt01, "ImgTargetSalOK", 206, 42, 24, 24, [] { return SaltArtwork::GoodBand(24); });
    LTargetSal_dots = Label(GBSalt01, "LTargetSal_dots", 206, 66, 24, 12, "color: #2e8b57; font-weight: bold;");
    LTargetSal_dots->setText(QStringLiteral("•••"));
    LTargetSalinityTxt = Label(GBSalt01, "LTargetSalinityTxt", 6, 80, 116, 44, kForms);
    LTargetSalinityOtherUnits = Label(GBSalt01, "LTargetSalinityOtherUnits", 122, 80, 114, 44, kForms);
    for (QLabel* l : {LTargetSalinityTxt, LTargetSalinityOtherUnits}) l->setWordWrap(false);
    ImgTargetSalinityLowHigh = Picture(GBSalt01, "ImgTargetSalinityLowHigh", 8, 130, 18, 18, [] { return SaltArtwork::Warning(18); });
    ImgTargetSalinityLowHigh->setCursor(Qt::PointingHandCursor);
    LSalinityTarget = Link(GBSalt01, "LSalinityTarget", 30, 130, 202, 32);
    LSalinityDeltaAdaptation = Label(GBSalt01, "LSalinityDeltaAdaptation", 8, 168, 224, 34, "font-weight: bold; color: #1c4e80;");
    ImgInfoNoSalChange = Picture(GBSalt01, "ImgInfoNoSalChange", 8, 206, 24, 24, [] { return SaltArtwork::GoodBand(24); });
    ImgInfoNoSalChange->hide();
    ImgInfoNoSalChange2 = Picture(GBSalt01, "ImgInfoNoSalChange2", 8, 206, 24, 24, [] { return SaltArtwork::GoodBand(24); });
    ImgSalinityHighAdaptationWarning = Picture(GBSalt01, "ImgSalinityHighAdaptationWarning", 8, 206, 24, 24, [] { return SaltArtwork::Warning(24); });
    LSalinityHighAdaptationWarning = Label(GBSalt01, "LSalinityHighAdaptationWarning", 36, 204, 198, 52, kWarn);

    // The salt product.
    GBSyntSaltMixture = Group(page, "GBSyntSaltMixture", 498, 38, 234, 352);
    PicSalzTyp = Picture(GBSyntSaltMixture, "PicSalzTyp", 8, 22, 94, 74);
    PicSalzTyp->setCursor(Qt::PointingHandCursor);
    LNameSaltMixture = Link(GBSyntSaltMixture, "LNameSaltMixture", 108, 22, 120, 56);
    SetTextStyle(LNameSaltMixture, u"font-weight: bold;");
    LNewSaltMixtureAvailable = Label(GBSyntSaltMixture, "LNewSaltMixtureAvailable", 108, 78, 120, 22, "color: #c0392b; font-size: 10px;");
    LNewSaltMixtureAvailable->setText(QStringLiteral("Neuere Rezeptur verfügbar!"));
    LNewSaltMixtureAvailable->hide();
    LInfoSaltSelected = Label(GBSyntSaltMixture, "LInfoSaltSelected", 8, 100, 220, 32, kSmall);
    LSaltRequires = Label(GBSyntSaltMixture, "LSaltRequires", 8, 134, 220, 16, "font-weight: bold;");
    LSaltMeasuredByTxt = Link(GBSyntSaltMixture, "LSaltMeasuredByTxt", 8, 154, 220, 18);
    RGSaltDataDB = named(new TRadioGroup(GBSyntSaltMixture), "RGSaltDataDB");
    RGSaltDataDB->setGeometry(8, 174, 218, 80);
    RGSaltDataDB->setItems({QString(), QString()});
    RGSaltDataDB->setItemIndex(0); // our own data until the settings say otherwise
    LSaltInfoCAM348Header = Label(GBSyntSaltMixture, "LSaltInfoCAM348Header", 8, 256, 220, 28, "font-weight: bold; font-size: 11px;");
    LSaltInfoCAM348 = Label(GBSyntSaltMixture, "LSaltInfoCAM348", 8, 284, 220, 16, kSmall);
    LSaltInfoCAMTargetHeader = Label(GBSyntSaltMixture, "LSaltInfoCAMTargetHeader", 8, 302, 220, 28, "font-weight: bold; font-size: 11px;");
    LSaltInfoCAMTarget = Label(GBSyntSaltMixture, "LSaltInfoCAMTarget", 8, 330, 220, 16, kSmall);

    // The water of a water change.
    GBWC = Group(page, "GBWC", 6, 304, 240, 130);
    LFW_HeaderInfo = Label(GBWC, "LFW_HeaderInfo", 8, 22, 130, 18);
    LFW_Header = Link(GBWC, "LFW_Header", 140, 22, 70, 18);
    LFW_Header->setAlignment(Qt::AlignRight | Qt::AlignTop);
    LFW_HeaderInfoTotal = Label(GBWC, "LFW_HeaderInfoTotal", 8, 42, 130, 18);
    LFWMixed_Header = Link(GBWC, "LFWMixed_Header", 140, 42, 70, 18);
    LFWMixed_Header->setAlignment(Qt::AlignRight | Qt::AlignTop);
    BorderSalChangeWCVol = named(new TBorderFrame({QColor(0x9b, 0xb7, 0xd4), 1, 3, {}}, GBWC), "BorderSalChangeWCVol");
    BorderSalChangeWCVol->setGeometry(4, 18, 210, 46);
    BorderSalChangeWCVol->setAttribute(Qt::WA_TransparentForMouseEvents);
    const TLazyPicture treated([] { return SaltArtwork::WaterJug(false, 20, 36); }, {20, 36}), tap([] { return SaltArtwork::WaterJug(true, 20, 36); }, {20, 36});
    Img_FreshwaterSalting01 = Picture(GBWC, "Img_FreshwaterSalting01", 214, 22, 20, 36, treated);
    Img_FreshwaterSalting02 = Picture(GBWC, "Img_FreshwaterSalting02", 214, 22, 20, 36, tap);
    Img_FreshwaterSaltingTank01 = Picture(GBTank, "Img_FreshwaterSaltingTank01", 214, 94, 20, 36, treated);
    Img_FreshwaterSaltingTank02 = Picture(GBTank, "Img_FreshwaterSaltingTank02", 214, 94, 20, 36, tap);
    for (TImage* i : {Img_FreshwaterSalting02, Img_FreshwaterSaltingTank01, Img_FreshwaterSaltingTank02}) i->hide();
    LTapwaterInfoTxt = Link(GBWC, "LTapwaterInfoTxt", 8, 76, 226, 16);
    LTapwaterInfo = Link(GBWC, "LTapwaterInfo", 8, 92, 226, 16);
    LTapwaterInfoTxt2 = Label(GBWC, "LTapwaterInfoTxt2", 8, 108, 226, 16, kSmall);

    // Ca, Alk and Mg with the salinity.
    VrBorder_CAM4salting = named(new TBorderFrame({QColor(0x9b, 0xb7, 0xd4), 1, 4, {}}, page), "VrBorder_CAM4salting");
    VrBorder_CAM4salting->setGeometry(252, 304, 240, 130);
    QWidget* cam = named(new QWidget(page), "PanSaltAdaptCAM");
    cam->setGeometry(252, 304, 240, 130);
    CBSaltAdaptCAM = named(new QCheckBox(cam), "CBSaltAdaptCAM");
    CBSaltAdaptCAM->setGeometry(8, 6, 20, 20);
    L_CBSaltAdaptCAM = Link(cam, "L_CBSaltAdaptCAM", 30, 8, 176, 18);
    ImgCaAlkMkAdaptationImpossible = Picture(cam, "ImgCaAlkMkAdaptationImpossible", 210, 4, 22, 22, [] { return SaltArtwork::Warning(22); });
    ImgCaAlkMkAdaptationImpossible->hide();
    PanActualTankdataCAM = named(new QFrame(cam), "PanActualTankdataCAM");
    PanActualTankdataCAM->setGeometry(4, 28, 232, 44);
    {
        QWidget* p = PanActualTankdataCAM;
        Label(p, "LTankwaterCa", 4, 0, 70, 16, kSmall)->setText(QStringLiteral("Ca"));
        Label(p, "LTankwaterAlk", 80, 0, 70, 16, kSmall)->setText(QStringLiteral("Alk"));
        Label(p, "LTankwaterMg", 156, 0, 70, 16, kSmall)->setText(QStringLiteral("Mg"));
        ESaltActualCa = Editor(p, "ESaltActualCa", 4, 16, 50, 0, 10);
        ESaltActualKH = Editor(p, "ESaltActualKH", 80, 16, 50, 1, 0.1);
        ESaltActualAlk = Editor(p, "ESaltActualAlk", 80, 16, 50, 2, 0.1);
        ESaltActualAlkPPM = Editor(p, "ESaltActualAlkPPM", 80, 16, 50, 0, 1);
        ESaltActualMg = Editor(p, "ESaltActualMg", 156, 16, 50, 0, 10);
        LTankwaterUnity_C = Label(p, "LTankwaterUnity_C", 24, 0, 50, 16, kSmall);
        LTankwaterUnity_A = Label(p, "LTankwaterUnity_A", 104, 0, 50, 16, kSmall);
        LTankwaterUnity_M = Label(p, "LTankwaterUnity_M", 180, 0, 50, 16, kSmall);
        ESaltActualAlk->hide();
        ESaltActualAlkPPM->hide();
    }
    LSalChangeCAMTargetHeader = Link(cam, "LSalChangeCAMTargetHeader", 8, 78, 50, 16);
    LSalChangeCAMTarget = Link(cam, "LSalChangeCAMTarget", 58, 78, 178, 16);
    SetTextStyle(LSalChangeCAMTarget, u"font-size: 10px;");
    ImgCAM_recipe_salting_sml = Picture(cam, "ImgCAM_recipe_salting_sml", 8, 100, 54, 23);
    ImgCAM_recipe_salting_sml->setCursor(Qt::PointingHandCursor);
    LCAM_recipe_salting = Link(cam, "LCAM_recipe_salting", 66, 98, 170, 30);
    SetTextStyle(LCAM_recipe_salting, u"font-size: 11px;");

    // The calculator buttons.
    const struct { QPushButton** button; const char* name; int x, w, picture; } buttons[] = {
        {&BtnCalcSal_Tank, "BtnCalcSal_Tank", 6, 178, 0},     {&BtnCalcSal_TankWC, "BtnCalcSal_TankWC", 188, 180, 1},
        {&BtnCalcSal_WC, "BtnCalcSal_WC", 372, 178, 2},       {&BtnCalcSal_NewTank, "BtnCalcSal_NewTank", 554, 178, -1},
    };
    for (const auto& b : buttons) {
        auto* button = named(new TWrapButton(page), b.name);
        button->setGeometry(b.x, 442, b.w, 80);
        SetTextStyle(button, u"font-size: 12px;");
        button->setProperty("Picture", b.picture);
        *b.button = button;
    }

    TimerTargetSaltingWarning = named(new TBlinkTimer(ImgTargetSalinityWarning), "TimerTargetSaltingWarning");
    TimerTankSalinityWarning = named(new TBlinkTimer(ImgTankSalinityWarning), "TimerTankSalinityWarning");
}

void SaltingPage::buildTankSheetPart(QWidget* tab) {
    // The measuring method: the input format and the tool, beside the top-off water.
    PanSalinityMeasurement = named(new QFrame(tab), "PanSalinityMeasurement");
    PanSalinityMeasurement->setGeometry(514, 244, 216, 130);
    // A style sheet, not a painted border: the radio group inside takes its margins from the
    // style it was made under, and its items would move without the sheet.
    PanSalinityMeasurement->setStyleSheet(QStringLiteral("#PanSalinityMeasurement { border: 1px solid #c8d4e0; border-radius: 4px; }"));
    QWidget* p = PanSalinityMeasurement;
    constexpr const char* kTiny = "font-size: 10px; color: #4a6a8a;";
    LMeasFormat = Label(p, "LMeasFormat", 6, 3, 96, 14, kTiny);
    LChoosenMeasurmentUnit = Label(p, "LChoosenMeasurmentUnit", 102, 3, 110, 14, "font-size: 10px; font-weight: bold;");
    RGInputFormatSalinity = named(new TRadioGroup(p), "RGInputFormatSalinity");
    RGInputFormatSalinity->setGeometry(2, 16, 212, 78);
    RGInputFormatSalinity->setItems({QString(), QString(), QString(), QString()});
    if (QLayout* l = RGInputFormatSalinity->layout()) {
        l->setSpacing(0);
        l->setContentsMargins(6, 0, 6, 0);
    }
    RGInputFormatSalinity->setStyleSheet(QStringLiteral("QGroupBox { border: none; margin-top: 0px; }"));
    LMeasTool = Label(p, "LMeasTool", 6, 94, 80, 14, kTiny);
    LChoosenMeasurementTool = Label(p, "LChoosenMeasurementTool", 86, 94, 126, 14, "font-size: 10px; font-weight: bold;");
    LChoosenMeasurementTool->setWordWrap(false);
    ImgSalToolSelect = Picture(p, "ImgSalToolSelect", 6, 108, 80, 20);
    BtnSaltMeasurementWizard = Button(p, "BtnSaltMeasurementWizard", 90, 106, 122, 22);
    SetTextStyle(BtnSaltMeasurementWizard, u"font-size: 10px;");
}

TTAnkRec* SaltingPage::selectedTank() {
    const int i = ctx_.State.SelectedTankIndex;
    return ctx_.State.TankCount > 0 && i >= 0 && i < MaxTanks ? &ctx_.State.TankList[static_cast<size_t>(i)] : nullptr;
}

bool SaltingPage::hasTanks() const { return ctx_.State.TankCount > 0; }
int SaltingPage::inputFormat() const { return RGInputFormatSalinity->ItemIndex(); }

double SaltingPage::refTemp() const {
    // The reference temperature in °C: in US units the °F editor is the one the user edits.
    return ctx_.State.Water->RelDensTempCelsius(ctx_.State.Units.System);
}

TOwnSalts SaltingPage::OwnSalts() const { return ctx_.Settings.OwnSalts(); }
const TSaltRec& SaltingPage::CurrentSalt() const { return SaltRow(Choice.CurrentSaltNr, OwnSalts()); }

// --- Wiring ---------------------------------------------------------------------------------

void SaltingPage::wire() {
    connect(SETanksActualSalDens, &TFloatSpinEdit::Change, this, &SaltingPage::SETanksActualSalDensChange);
    connect(SETanksTargetSalDens, &TFloatSpinEdit::Change, this, &SaltingPage::SETanksTargetSalDensChange);
    connect(SESWTemp, &TFloatSpinEdit::Change, this, &SaltingPage::SESWTempChange);
    connect(SESWTempF, &TFloatSpinEdit::Change, this, &SaltingPage::SESWTempFChange);
    connect(RGInputFormatSalinity, &TRadioGroup::Click, this, &SaltingPage::RGInputFormatSalinityClick);
    connect(RGSaltDataDB, &TRadioGroup::Click, this, &SaltingPage::RGSaltDataDBClick);
    connect(CBSaltAdaptCAM, &QCheckBox::toggled, this, &SaltingPage::CBSaltAdaptCAMClick);
    connect(L_CBSaltAdaptCAM, &TLinkLabel::clicked, CBSaltAdaptCAM, &QCheckBox::toggle);
    connect(ESaltActualKH, &TFloatSpinEdit::Change, this, &SaltingPage::ESaltActualKHChange);
    connect(ESaltActualAlk, &TFloatSpinEdit::Change, this, &SaltingPage::ESaltActualAlkChange);
    connect(ESaltActualAlkPPM, &TFloatSpinEdit::Change, this, &SaltingPage::ESaltActualAlkPPMChange);
    connect(BtnCalcSal_Tank, &QPushButton::clicked, this, &SaltingPage::BtnCalcSal_TankClick);
    connect(BtnCalcSal_TankWC, &QPushButton::clicked, this, &SaltingPage::BtnCalcSal_TankWC_Click);
    connect(BtnCalcSal_WC, &QPushButton::clicked, this, &SaltingPage::BtnCalcSal_WCClick);
    connect(BtnCalcSal_NewTank, &QPushButton::clicked, this, &SaltingPage::BtnCalcSal_NewTank_Click);
    connect(BtnSaltMeasurementWizard, &QPushButton::clicked, this, &SaltingPage::AdvGlowButton27Click);
    for (TLinkLabel* l : {LSaltAdapationSpecifiedIn, LSWSalDensTxt})
        connect(l, &TLinkLabel::clicked, this, &SaltingPage::LSaltAdapationSpecifiedInClick);
    connect(LSalinityTarget, &TLinkLabel::clicked, this, &SaltingPage::LSalinityTargetClick);
    connect(ImgTargetSalinityLowHigh, &TImage::clicked, this, &SaltingPage::LSalinityTargetClick);
    for (TLinkLabel* l : {LSalChangeCAMTarget, LSalChangeCAMTargetHeader})
        connect(l, &TLinkLabel::clicked, this, &SaltingPage::LSalChangeCAMTargetClick);
    for (TLinkLabel* l : {LTapwaterInfo, LTapwaterInfoTxt}) connect(l, &TLinkLabel::clicked, this, &SaltingPage::LTapwaterInfoClick);
    for (TLinkLabel* l : {LSW_Header, LFW_Header, LFWMixed_Header}) connect(l, &TLinkLabel::clicked, this, &SaltingPage::LTankVolumeClick);
    connect(PicSalzTyp, &TImage::clicked, this, &SaltingPage::PicSalzTypClick);
    connect(LNameSaltMixture, &TLinkLabel::clicked, this, &SaltingPage::PicSalzTypClick);
    connect(LSaltMeasuredByTxt, &TLinkLabel::clicked, this, &SaltingPage::ShowSaltDisclaimerClick);
    // The recipe in use is chosen on the recipe tab.
    const auto toRecipes = [this] { ctx_.Host.jumpToSettings(SettingsTab::CamRecipes, {}); };
    connect(LCAM_recipe_salting, &TLinkLabel::clicked, this, toRecipes);
    connect(ImgCAM_recipe_salting_sml, &TImage::clicked, this, toRecipes);

    // The salinity targets of the input format in use; those of another form (their panel hidden
    // on the targets sheet) only keep their own value. The Ca/Alk/Mg targets show in their line.
    connect(ctx_.State.Targets.get(), &TTargetValues::changed, this, [this](TTargetParam p) {
        using P = TTargetParam;
        const struct {
            P param;
            int format;
            void (SaltingPage::*handler)();
        } targets[] = {
            {P::MyStdSal, FormatPsu, &SaltingPage::MyStdSalClick},
            {P::MinSal, FormatPsu, &SaltingPage::TargetSalDensChange},
            {P::MaxSal, FormatPsu, &SaltingPage::TargetSalDensChange},
            {P::MyStdDens, FormatDensity, &SaltingPage::MyStdDensChange},
            {P::MinDens, FormatDensity, &SaltingPage::TargetSalDensChange},
            {P::MaxDens, FormatDensity, &SaltingPage::TargetSalDensChange},
            {P::MyStdCond, FormatConductivity, &SaltingPage::MyStdCondChange},
            {P::MinCond, FormatConductivity, &SaltingPage::TargetSalDensChange},
            {P::MaxCond, FormatConductivity, &SaltingPage::TargetSalDensChange},
            {P::MyStdDensRel, FormatRelDensity, &SaltingPage::MyStdDensRelChange},
            {P::MinDensRel, FormatRelDensity, &SaltingPage::TargetSalDensChange},
            {P::MaxDensRel, FormatRelDensity, &SaltingPage::TargetSalDensChange},
        };
        for (const auto& t : targets)
            if (t.param == p && inputFormat() == t.format) (this->*t.handler)();
        if (p == P::MyStdCa || p == P::MyStdKh || p == P::MyStdMg) paintCamTargets();
    });

    // What the settings loader, the language application and the other pages run by name.
    const std::pair<const char*, void (SaltingPage::*)()> handlers[] = {
        {"RGInputFormatSalinityClick", &SaltingPage::RGInputFormatSalinityClick},
        {"TargetSalDensChange", &SaltingPage::TargetSalDensChange},
        {"SETanksActualSalDensChange", &SaltingPage::SETanksActualSalDensChange},
        {"SETanksTargetSalDensChange", &SaltingPage::SETanksTargetSalDensChange},
        {"UpdateDisplaySalting", &SaltingPage::UpdateDisplaySalting},
        {"CBoxSaltChange", &SaltingPage::CBoxSaltChange},
        {"PaintSaltCombobox", &SaltingPage::PaintSaltCombobox},
        {"PaintSalt_CAMAdaption_Elements", &SaltingPage::PaintSalt_CAMAdaption_Elements},
        {"PicSalzTypClick", &SaltingPage::PicSalzTypClick},
        {"ShowSaltDisclaimerClick", &SaltingPage::ShowSaltDisclaimerClick},
        {"BtnCalcSal_NewTank_Click", &SaltingPage::BtnCalcSal_NewTank_Click},
        {"AdvGlowButton27Click", &SaltingPage::AdvGlowButton27Click},
    };
    for (const auto& [name, handler] : handlers) ctx_.Handlers.setHandler(QString::fromLatin1(name), [this, handler] { (this->*handler)(); });
    ctx_.Handlers.setText(QStringLiteral("CAMvalues2Str"), [this] {
        const TTargetValues& t = targets();
        return CAMvalues2Str(t.value(TTargetParam::MyStdCa), t.value(TTargetParam::MyStdKh), t.value(TTargetParam::MyStdMg), ctx_.State.Units);
    });

    connect(&ctx_.Events, &TPageEvents::unitsChanged, this, [this] {
        // The volumes on this page follow the unit system too (the tank sheet has them shown anew).
        UpdateDisplaySalting();
        PaintSalt_CAMAdaption_Elements();
        paintCamTargets();
        PaintTapWater();
    });
    connect(&ctx_.Events, &TPageEvents::languageChanged, this, &SaltingPage::paintTexts);
    connect(&ctx_.Events, &TPageEvents::tankVolumesShown, this, &SaltingPage::PaintTankVolumes);

    // The water model: the tap water and the reference temperature of the tank sheet, the
    // measurement the entry form takes over; this page's own editors keep the tank's actual values there.
    TWaterValues* water = ctx_.State.Water.get();
    connect(water, &TWaterValues::tapWaterChanged, this, &SaltingPage::PaintTapWater);
    connect(water, &TWaterValues::relDensTempChanged, this, &SaltingPage::RelDensTempChanged);
    connect(water, &TWaterValues::actualValuesCopiedIn, this, &SaltingPage::TakeCopiedActualValues);
    // The tank sheet's tool display shows the tool the model holds.
    connect(water, &TWaterValues::saltToolChanged, this, [this] {
        PaintTextMeasurementTool();
        PaintSelectionMeasurementTools();
    });
    for (TFloatSpinEdit* e : {SETanksActualSalDens, SESWTemp, ESaltActualCa, ESaltActualKH, ESaltActualMg})
        connect(e, &TFloatSpinEdit::Change, this, &SaltingPage::keepActualValues);
    PaintTapWater();
    PaintTankVolumes(VolumesTank(ctx_.State));
}

void SaltingPage::registerSteps() {
    TPageSteps& s = ctx_.Steps;
    s.TankDataNimbo2GUI.add(kStepFormat, [this](int TI) {
        if (TI < 0 || !hasTanks()) return;
        const TTAnkRec& t = ctx_.State.TankList[static_cast<size_t>(TI)];
        // A format read from a file or the service that is none of the four keeps the current one.
        if (InputFormatSpec(t.UsedMethodSaltMeasurement)) RGInputFormatSalinity->setItemIndex(t.UsedMethodSaltMeasurement);
        RGInputFormatSalinityClick();
        SaltToolID = t.UsedToolSaltMeasurement;
        ctx_.State.Water->setSaltToolID(SaltToolID);
        PaintTextMeasurementTool();
        PaintSelectionMeasurementTools();
    });
    s.TankDataNimbo2GUI.add(kStepReadings, [this](int TI) {
        if (TI >= 0 && hasTanks()) paintTank(TI);
    });
    s.GUI2TankDataNimbo.add(kStepFormat, [this](int TI) {
        TTAnkRec& t = ctx_.State.TankList[static_cast<size_t>(TI)];
        t.UsedMethodSaltMeasurement = inputFormat();
        t.UsedToolSaltMeasurement = SaltToolID;
    });
    s.GUI2TankDataNimbo.add(kStepReadings, [this](int TI) { takeTank(TI); });

    s.PaintStage.add(kPaintSalt, [this] {
        paintPictures();
        CBoxSalt.setItemIndex(CBoxSalt.SaltNr2ItemIndex(Choice.CurrentSaltNr, OwnSalts()));
    });
    s.PaintStage.add(kPaintSaltDisplay, [this] { UpdateDisplaySalting(); });
    s.PaintStage.add(kPaintFormat, [this] {
        ctx_.State.ChartPaintSuspended = true;
        RGInputFormatSalinityClick();
        ctx_.State.ChartPaintSuspended = false;
    });
    s.PaintStage.add(kPaintStoredSalt, [this] {
        if (ctx_.State.SelectedTankAtStart < 0 && Choice.CurrentSaltNr < 0) Choice.CurrentSaltNr = 48;
        CBoxSalt.setItemIndex(CBoxSalt.SaltNr2ItemIndex(Choice.CurrentSaltNr, OwnSalts()));
        CBoxSaltChange();
    });
    s.PaintStage.add(kPaintSalinities, [this] {
        UpdateDisplaySalting();
        SETanksTargetSalDensChange();
    });

    s.CollectSettings.add(kStepSettings, [this](TSettingsModel& m) {
        m.SaltTargetDensity = Values.TargetDensity, m.SaltActualDensity = Values.ActualDensity;
        m.SaltTargetPsu = Values.TargetSalinityPsu, m.SaltActualPsu = Values.ActualSalinityPsu;
        m.SaltTargetCond = Values.TargetConductivity, m.SaltActualCond = Values.ActualConductivity;
        m.SaltTargetRelDensity = Values.TargetRelDensity, m.SaltActualRelDensity = Values.ActualRelDensity;
        m.SESWTemp = LinkedValue(SESWTemp);
        m.SESWTempF = LinkedValue(SESWTempF);
        m.RGInputFormatSalinity = inputFormat();
        m.CurrentSaltNr = Choice.CurrentSaltNr;
        m.CBoxSalt = CBoxSalt.ItemIndex();
        m.ESaltActualCa = ESaltActualCa->Value();
        m.ESaltActualKH = LinkedValue(ESaltActualKH);
        m.ESaltActualMg = ESaltActualMg->Value();
        m.CBSaltAdaptCAM = CBSaltAdaptCAM->isChecked();
        m.RGSaltDataDB = RGSaltDataDB->ItemIndex();
        m.SaveSaltingDocu = SaltingSaveAsDocu;
    });
    s.ApplySettings.add(kStepSettings, [this](const TSettingsModel& m) {
        SetLinked(SESWTemp, m.SESWTemp);
        SetLinked(SESWTempF, m.SESWTempF);
        if (InputFormatSpec(m.RGInputFormatSalinity)) RGInputFormatSalinity->setItemIndex(m.RGInputFormatSalinity);
        // The readings in the format read, which the tank slots take from the editors (a file
        // without tank blocks gives every tank these); the values themselves come after the
        // format's handler, which derives them from the editors, so that they are the file's.
        {
            const bool wasLocked = std::exchange(ctx_.State.SalinityEditLock, true);
            const double target[4] = {m.SaltTargetPsu, m.SaltTargetDensity, m.SaltTargetCond, m.SaltTargetRelDensity};
            const double actual[4] = {m.SaltActualPsu, m.SaltActualDensity, m.SaltActualCond, m.SaltActualRelDensity};
            if (const int f = inputFormat(); InputFormatSpec(f)) {
                SetLinked(SETanksTargetSalDens, StoredOrStandard(f, target[f]));
                SetLinked(SETanksActualSalDens, StoredOrStandard(f, actual[f]));
            }
            ctx_.State.SalinityEditLock = wasLocked;
        }
        Values.TargetDensity = m.SaltTargetDensity, Values.ActualDensity = m.SaltActualDensity;
        Values.TargetSalinityPsu = m.SaltTargetPsu, Values.ActualSalinityPsu = m.SaltActualPsu;
        Values.TargetConductivity = m.SaltTargetCond, Values.ActualConductivity = m.SaltActualCond;
        Values.TargetRelDensity = m.SaltTargetRelDensity, Values.ActualRelDensity = m.SaltActualRelDensity;
        Choice.CurrentSaltNr = m.CurrentSaltNr;
        // The salt list with the own salts read; its item is applied after the last line.
        PaintSaltCombobox();
        CBoxSalt.setItemIndex(m.CBoxSalt >= 0 && m.CBoxSalt < CBoxSalt.count() ? m.CBoxSalt : 0);
        SetLinked(ESaltActualCa, m.ESaltActualCa);
        SetLinked(ESaltActualKH, m.ESaltActualKH);
        SetLinked(ESaltActualMg, m.ESaltActualMg);
        CBSaltAdaptCAM->setChecked(m.CBSaltAdaptCAM);
        if (m.RGSaltDataDB == 0 || m.RGSaltDataDB == 1) RGSaltDataDB->setItemIndex(m.RGSaltDataDB);
        SaltingSaveAsDocu = m.SaveSaltingDocu;
    });
}

// --- Texts and pictures -------------------------------------------------------------------------

void SaltingPage::paintPictures() {
    const TImageList& modes = images_.ILSalting;
    for (QPushButton* b : {BtnCalcSal_Tank, BtnCalcSal_TankWC, BtnCalcSal_WC, BtnCalcSal_NewTank}) {
        const int i = b->property("Picture").toInt();
        static_cast<TWrapButton*>(b)->setPicture(i >= 0 && i < modes.count() ? modes.entry(i) : TLazyPicture([] { return SaltArtwork::Tank(40); }, {40, 40}));
    }
    const int f = inputFormat();
    if (f >= 0 && f < images_.ILSaltMeasurement.count()) ImgSaltMeasurement->setPicture(images_.ILSaltMeasurement.entry(f));
    PaintSelectionMeasurementTools();
}

void SaltingPage::paintTexts() {
    // The captions of the binding table are the language application's; these are ours.
    for (int f = FormatPsu; f <= FormatRelDensity; ++f) RGInputFormatSalinity->setItemCaption(f, InputFormatName(f));
    LSaltInputUnitRelDens->setText(UiText(752));
    PaintSaltCombobox();
    PaintTextMeasurementTool();
    UpdateDisplaySalting();
    PaintTapWater();
}

// --- The tank's copies --------------------------------------------------------------------------

void SaltingPage::paintTank(int TI) {
    const TTAnkRec& t = ctx_.State.TankList[static_cast<size_t>(TI)];
    SetLinked(SESWTempF, t.tempF);
    SetLinked(SESWTemp, t.temp);
    CBSaltAdaptCAM->setChecked(t.wasserwechselMitCaAlkMG);
    const int f = inputFormat();
    if (InputFormatSpec(f)) {
        SetLinked(SETanksActualSalDens, StoredOrStandard(f, StoredActualReading(t, f)));
        SetLinked(SETanksTargetSalDens, StoredOrStandard(f, StoredTargetReading(t, f)));
    }
    // The psu values follow the readings painted, whether their editors changed or not.
    TargetSalDensChangeTankOnly();
    ActualSalDensChange();
}

void SaltingPage::takeTank(int TI) {
    TTAnkRec& t = ctx_.State.TankList[static_cast<size_t>(TI)];
    t.tempF = LinkedValue(SESWTempF);
    t.temp = LinkedValue(SESWTemp);
    t.wasserwechselMitCaAlkMG = CBSaltAdaptCAM->isChecked();
    // The targets are not taken from this page: the targets sheet holds them.
    StoreActualReading(t, inputFormat(), LinkedValue(SETanksActualSalDens));
}

// --- Readings and targets -----------------------------------------------------------------------

void SaltingPage::SETanksActualSalDensChange() {
    if (ctx_.State.SalinityEditLock) return;
    MarkCurrentTankChanged(ctx_);
    ActualSalDensChange();
}

void SaltingPage::ActualSalDensChange() {
    const int f = inputFormat();
    const double R = LinkedValue(SETanksActualSalDens);
    switch (f) {
    case FormatDensity: Values.ActualDensity = R; break;
    case FormatConductivity: Values.ActualConductivity = R; break;
    case FormatRelDensity: Values.ActualRelDensity = R; break;
    default: break;
    }
    if (InputFormatSpec(f))
        Values.ActualSalinityPsu = ReadingToPsu(f, R, LinkedValue(SESWTemp), refTemp(), ctx_.State.MeasurementPressure);
    UpdateDisplaySalting();
}

void SaltingPage::SETanksTargetSalDensChange() {
    if (ctx_.State.SalinityEditLock) return;
    MarkCurrentTankChanged(ctx_);
    TargetSalDensChangeTankOnly();
}

void SaltingPage::TargetSalDensChangeTankOnly() {
    const int f = inputFormat();
    if (InputFormatSpec(f))
        Values.TargetSalinityPsu = TargetReadingToPsu(f, LinkedValue(SETanksTargetSalDens), refTemp(), ctx_.State.MeasurementPressure);
    UpdateDisplaySalting();
}

void SaltingPage::TargetSalDensChange() {
    if (ctx_.State.SalinityEditLock) return;
    const int f = inputFormat();
    using P = TTargetParam;
    static const P editors[4][3] = {{P::MyStdSal, P::MinSal, P::MaxSal},
                                    {P::MyStdDens, P::MinDens, P::MaxDens},
                                    {P::MyStdCond, P::MinCond, P::MaxCond},
                                    {P::MyStdDensRel, P::MinDensRel, P::MaxDensRel}};
    if (!InputFormatSpec(f)) return;
    const TTargetValues& v = targets();
    const TSalinityTargets t = SalinityTargetsFromEditors(f, v.value(editors[f][0]), v.value(editors[f][1]), v.value(editors[f][2]),
                                                          refTemp(), ctx_.State.MeasurementPressure);
    Values.TargetSalinityPsu = t.psu;
    switch (f) {
    case FormatDensity: Values.TargetDensity = t.pageReading; break;
    case FormatConductivity: Values.TargetConductivity = t.pageReading; break;
    case FormatRelDensity: Values.TargetRelDensity = t.pageReading; break;
    default: break;
    }
    if (TTAnkRec* k = selectedTank()) StoreSalinityTargets(t, *k);
    SetLinked(SETanksTargetSalDens, t.pageReading);
    UpdateDisplaySalting();
}

void SaltingPage::paintTargetPsu(int format, TTargetParam target) {
    ctx_.State.Targets->tellTargetPsu(format, TargetReadingToPsu(format, targets().value(target), refTemp(), ctx_.State.MeasurementPressure));
}

void SaltingPage::paintCamTargets() {
    const TTargetValues& t = targets();
    LSalChangeCAMTarget->setText(
        CAMvalues2Str(t.value(TTargetParam::MyStdCa), t.value(TTargetParam::MyStdKh), t.value(TTargetParam::MyStdMg), ctx_.State.Units));
}

const TTargetValues& SaltingPage::targets() const { return *ctx_.State.Targets; }

void SaltingPage::MyStdDensChange() {
    TargetSalDensChange();
    paintTargetPsu(FormatDensity, TTargetParam::MyStdDens);
}

void SaltingPage::MyStdCondChange() {
    TargetSalDensChange();
    paintTargetPsu(FormatConductivity, TTargetParam::MyStdCond);
}

void SaltingPage::MyStdDensRelChange() {
    TargetSalDensChange();
    paintTargetPsu(FormatRelDensity, TTargetParam::MyStdDensRel);
}

// Each temperature editor acts only in its own unit system; the other follows it.
void SaltingPage::SESWTempChange() {
    if (ctx_.State.Units.System != 1) return;
    SETanksActualSalDensChange();
    MirrorLinked(SESWTempF, Celsius2Fahrenheit(LinkedValue(SESWTemp)));
    MarkCurrentTankChanged(ctx_);
}

void SaltingPage::SESWTempFChange() {
    if (ctx_.State.Units.System != 2) return;
    MirrorLinked(SESWTemp, Fahrenheit2Celsius(LinkedValue(SESWTempF)));
    SETanksActualSalDensChange();
    MarkCurrentTankChanged(ctx_);
}

void SaltingPage::RelDensTempChanged() {
    if (inputFormat() != FormatRelDensity) return;
    paintRelDensityCaptions();
    // A relative density means another salinity at another reference temperature.
    ActualSalDensChange();
    TargetSalDensChangeTankOnly();
}

void SaltingPage::paintRelDensityCaptions() {
    const int u = ctx_.State.Units.System;
    LRelDensityRef->setText(RelDensityCaptions(ctx_.State.Water->RelDensTempShown(u), u).unit);
}

// --- The input format ---------------------------------------------------------------------------

void SaltingPage::RGInputFormatSalinityClick() {
    ctx_.State.Water->setSalinityInputFormat(inputFormat());
    const bool wasLocked = ctx_.State.SalinityEditLock;
    ctx_.State.SalinityEditLock = true;
    ChangeInputFormatSalinity();
    ctx_.State.SalinityEditLock = wasLocked;
    if (hasTanks()) {
        MarkCurrentTankChanged(ctx_);
        Q_EMIT ctx_.Events.salinityFormatChosen();
    }
}

void SaltingPage::ChangeInputFormatSalinity() {
    const int f = inputFormat();
    const int u = ctx_.State.Units.System;
    const TInputFormatSpec* spec = InputFormatSpec(f);
    const QString name = spec ? RGInputFormatSalinity->items().value(f) : QStringLiteral("-");
    LChoosenMeasurmentUnit->setText(name);
    if (!spec) return;
    LSaltInputUnit->setText(UiText(spec->descriptionRow));
    LSaltInputUnitRelDens->setVisible(f == FormatRelDensity);
    for (QLabel* l : {LActualSalUnit, LTargetSalUnit}) l->setText(QString::fromUtf8(spec->unit));
    LSaltUnityAtTemp->setText(spec->temperatureLabel ? UiText(kRowAt) + UnitText(kRowAt25, u) : QString());
    LSWSalDensTxt->setText(UiText(spec->nowRow));
    // The reading's temperature counts for every form but psu.
    SESWTemp->setVisible(spec->temperatureLabel && u != 2);
    SESWTempF->setVisible(spec->temperatureLabel && u == 2);
    LSWMTemp->setVisible(spec->temperatureLabel);
    LSWTUnity->setVisible(spec->temperatureLabel);
    for (TFloatSpinEdit* e : {SETanksActualSalDens, SETanksTargetSalDens}) {
        e->setDesignRange(spec->minimum, spec->maximum);
        e->setSingleStep(spec->increment);
        e->setDecimals(spec->decimals);
    }
    PanRelDensity->setVisible(f == FormatRelDensity);
    if (f == FormatRelDensity) paintRelDensityCaptions();
    PaintTextMeasurementTool();
    PaintSelectionMeasurementTools();
    if (f < images_.ILSaltMeasurement.count()) ImgSaltMeasurement->setPicture(images_.ILSaltMeasurement.entry(f));
    LSaltAdapationSpecifiedIn->setText(name);
    if (const TTAnkRec* t = selectedTank()) {
        SetLinked(SETanksActualSalDens, StoredOrStandard(f, StoredActualReading(*t, f)));
        SetLinked(SETanksTargetSalDens, StoredOrStandard(f, StoredTargetReading(*t, f)));
    }
    TargetSalDensChange();
    ActualSalDensChange();
    Q_EMIT ctx_.Events.salinityFormatShown();
}

void SaltingPage::PaintTextMeasurementTool() {
    const int row = ToolTextRow(ctx_.State.Water->SaltToolID());
    LChoosenMeasurementTool->setText(row ? UiText(row) : QStringLiteral("-"));
}

void SaltingPage::PaintSelectionMeasurementTools() {
    ImgSalToolSelect->clear();
    const int i = ToolPictureIndex(ctx_.State.Water->SaltToolID());
    if (i >= 0 && i < images_.ILSalinityTools.count()) ImgSalToolSelect->setPicture(images_.ILSalinityTools.entry(i));
}

// --- The display --------------------------------------------------------------------------------

namespace {
// A warning blinks while its band is left; a running blink is not restarted.
void setWarning(TBlinkTimer* blinker, bool on) {
    if (!on) blinker->stop();
    else if (!blinker->isActive()) blinker->start();
}

void showGoodBand(TImage* image, QLabel* dots, TGoodBand band) {
    image->setVisible(band != TGoodBand::None);
    dots->setVisible(band == TGoodBand::Acceptable);
    const int hint = GoodBandHintRow(band);
    SetHint(image, hint ? UiText(hint) : QString());
    SetHint(dots, hint ? UiText(hint) : QString());
}
} // namespace

void SaltingPage::PaintAssistantSaltBox() {
    // What this page's box shows (the name and the source in the language of its last paint).
    ctx_.State.Water->setShownSalt(LNameSaltMixture->text(), Hint(LSaltMeasuredByTxt), shownSaltPicture_);
}

void SaltingPage::UpdateDisplaySalting() {
    if (!ctx_.State.MainGuiReady || !selectedTank()) return;
    const double St = Values.TargetSalinityPsu, Sa = Values.ActualSalinityPsu;
    const int f = inputFormat(), u = ctx_.State.Units.System;
    const double P = ctx_.State.MeasurementPressure, Tref = refTemp();

    const TOtherForms target = SalinityOtherForms(f, St, Tref, u, P), actual = SalinityOtherForms(f, Sa, Tref, u, P);
    LTargetSalinityTxt->setText(target.names);
    LTargetSalinityOtherUnits->setText(target.values);
    LActualSalinityTxt->setText(actual.names);
    LActualSalinityOtherUnits->setText(actual.values);

    const TSalinityBands b = ClassifySalinity(St, Sa, targets().value(TTargetParam::MinSal), targets().value(TTargetParam::MaxSal));
    ImgTargetSalinityLowHigh->setVisible(b.targetRangeRow != 0);
    LSalinityTarget->setVisible(b.targetRangeRow != 0);
    if (b.targetRangeRow) LSalinityTarget->setText(UiText(b.targetRangeRow));
    setWarning(TimerTargetSaltingWarning, b.targetWarning);
    setWarning(TimerTankSalinityWarning, b.tankWarning);
    LTankSalinityLowHigh->setVisible(b.tankWarning);
    if (b.tankWarning) LTankSalinityLowHigh->setText(UiText(b.tankWarningRow));
    showGoodBand(ImgTargetSalOK, LTargetSal_dots, b.targetGood);
    showGoodBand(ImgTankSalOK, LTankSal_dots, b.tankGood);

    const bool atReference = St == kSaltReferencePsu;
    LSaltInfoCAMTargetHeader->setVisible(!atReference);
    LSaltInfoCAMTarget->setVisible(!atReference);

    LSalinityDeltaAdaptation->setText(b.changeText);
    ImgSalinityHighAdaptationWarning->setVisible(b.changeWarning);
    LSalinityHighAdaptationWarning->setText(b.changeWarning ? UiText(1491) : QString());
    ImgInfoNoSalChange2->setVisible(b.targetMet);
    ImgInfoNoSalChange->hide();

    // The salt box, here and on the assistant's page.
    const TSaltRec& salt = CurrentSalt();
    const QString name = SaltBoxName(SaltRowName(Choice.CurrentSaltNr < 0 ? 0 : Choice.CurrentSaltNr, OwnSalts()));
    LNameSaltMixture->setText(name);
    SetHint(LSaltMeasuredByTxt, UiText(kRowCreditHint) + QLatin1Char('|') + LSaltMeasuredByTxt->text() + QStringLiteral(": ") + salt.DataSrc());
    LInfoSaltSelected->setText(SaltKindText(salt));
    LSaltRequires->setVisible(salt.SaltType == 0);
    LSaltRequires->setText(RequiresText(St, salt, u));
    if (!Choice.SaltManufacturerDataAvailable && RGSaltDataDB->ItemIndex() != 0) RGSaltDataDB->setItemIndex(0);
    RGSaltDataDBClick();
    const int picture = salt.MySalt ? kFirstOwnSaltRow : std::max(0, Choice.CurrentSaltNr);
    if (picture < images_.ILSaltTypeRes.count()) {
        PicSalzTyp->setPicture(images_.ILSaltTypeRes.entry(picture));
        shownSaltPicture_ = picture;
    }
    PaintAssistantSaltBox();
    const bool dry = !(salt.Comp1_ml_per_ppt_1L > 0);
    BtnCalcSal_TankWC->setVisible(dry);
    BtnCalcSal_NewTank->setVisible(dry);
    if (const TTAnkRec* t = selectedTank()) LFWMixed_Header->setText(MixedWaterVolumeText(St, t->WWvol, u));
    PaintSalt_CAMAdaption_Elements();
}

// --- The salt product ---------------------------------------------------------------------------

void SaltingPage::PaintSaltCombobox() { CBoxSalt.Refill(OwnSalts()); }

void SaltingPage::CBoxSaltChange() {
    const TOwnSalts own = OwnSalts();
    const int row = CBoxSalt.ExtractSaltNr(CBoxSalt.ItemIndex(), own);
    CBoxSalt.setItemIndex(CBoxSalt.SaltNr2ItemIndex(row, own));
    ChooseSaltRow(Choice, row, SaltRow(row, own));
    LNewSaltMixtureAvailable->setVisible(SaltRow(row, own).OutdatedSaltmix);
    RGSaltDataDBClick();
    UpdateDisplaySalting();
    ShowTankVolumes(ctx_);
}

void SaltingPage::RGSaltDataDBClick() {
    if (basisPainting_) return;
    basisPainting_ = true;
    const TSaltBasisDisplay d =
        SaltBasisDisplay(CurrentSalt(), Choice.SaltManufacturerDataAvailable, RGSaltDataDB->ItemIndex(), Values.TargetSalinityPsu, ctx_.State.Units);
    if (d.refused) {
        RGSaltDataDB->setItemIndex(0);
        ShowMessage(UiText(kRowNoManufacturerData));
    }
    SetHint(RGSaltDataDB, UiText(d.hintRow));
    if (d.painted) {
        LSaltInfoCAM348Header->setText(d.header348);
        LSaltInfoCAM348->setText(d.values348);
        LSaltInfoCAMTargetHeader->setText(d.headerTarget);
        LSaltInfoCAMTarget->setText(d.valuesTarget);
        Choice.SaltBulkDensityKnown = d.bulkDensityKnown;
    }
    basisPainting_ = false;
}

// --- Ca/Alk/Mg ----------------------------------------------------------------------------------

const TCAM_Recipe& SaltingPage::recipeInUse() const {
    const int nr = ctx_.State.CurrentCamRecipeNr;
    if (nr == 0) return ctx_.Settings.OwnRecipe;
    return CamRecipes[static_cast<size_t>(nr >= 0 && nr < kCamRecipeCount ? nr : 0)];
}

void SaltingPage::PaintSalt_CAMAdaption_Elements() {
    const bool on = CBSaltAdaptCAM->isChecked();
    ImgCaAlkMkAdaptationImpossible->setVisible(on && !recipeInUse().AllowDryDosage);
    for (QWidget* w : {static_cast<QWidget*>(PanActualTankdataCAM), static_cast<QWidget*>(LSalChangeCAMTargetHeader),
                       static_cast<QWidget*>(LSalChangeCAMTarget), static_cast<QWidget*>(LCAM_recipe_salting),
                       static_cast<QWidget*>(ImgCAM_recipe_salting_sml), static_cast<QWidget*>(VrBorder_CAM4salting)})
        w->setVisible(on);
    const int a = ctx_.State.Units.Alkalinity;
    ESaltActualKH->setVisible(a == 1);
    ESaltActualAlk->setVisible(a == 2);
    ESaltActualAlkPPM->setVisible(a == 3);
    LTankwaterUnity_A->setText(AlkalinityTexts(a).unit);
    // The recipe in use: its name and small picture.
    LCAM_recipe_salting->setText(Language >= 1 && Language <= 7 ? SaltingPageRecipeName(recipeInUse().name[static_cast<size_t>(Language)]) : QString());
    const int nr = ctx_.State.CurrentCamRecipeNr;
    if (nr >= 0 && nr < images_.ILCamPicResSml.count()) ImgCAM_recipe_salting_sml->setPicture(images_.ILCamPicResSml.entry(nr));
}

void SaltingPage::CBSaltAdaptCAMClick() {
    PaintSalt_CAMAdaption_Elements();
    if (hasTanks()) MarkCurrentTankChanged(ctx_);
}

// The visible alkalinity field sets the other two, through dKH.
void SaltingPage::ESaltActualKHChange() {
    if (ctx_.State.Units.Alkalinity != 1) return;
    const double dkh = LinkedValue(ESaltActualKH);
    MirrorLinked(ESaltActualAlk, dKH2Alkalinity(dkh));
    MirrorLinked(ESaltActualAlkPPM, dKH2AlkPPM(dkh));
}

void SaltingPage::ESaltActualAlkChange() {
    if (ctx_.State.Units.Alkalinity != 2) return;
    MirrorLinked(ESaltActualKH, Alkalinity2dKH(LinkedValue(ESaltActualAlk)));
    MirrorLinked(ESaltActualAlkPPM, dKH2AlkPPM(LinkedValue(ESaltActualKH)));
}

void SaltingPage::ESaltActualAlkPPMChange() {
    if (ctx_.State.Units.Alkalinity != 3) return;
    MirrorLinked(ESaltActualKH, AlkPPM2dKH(LinkedValue(ESaltActualAlkPPM)));
    MirrorLinked(ESaltActualAlk, dKH2Alkalinity(LinkedValue(ESaltActualKH)));
}

// --- The calculator -----------------------------------------------------------------------------

TSaltCalcInput SaltingPage::CalcInput(int mode) const {
    TSaltCalcInput in;
    in.mode = mode;
    in.salt = CurrentSalt();
    in.saltEntry = CBoxSalt.itemText(CBoxSalt.ItemIndex());
    in.dataBasis = RGSaltDataDB->ItemIndex();
    in.saltType = Choice.CurrentSaltType;
    in.bulkDensityKnown = Choice.SaltBulkDensityKnown;
    in.targetPsu = Values.TargetSalinityPsu;
    in.actualPsu = Values.ActualSalinityPsu;
    in.targetReading = LinkedValue(SETanksTargetSalDens);
    in.actualReadingText = FormatRealGeneral(LinkedValue(SETanksActualSalDens));
    in.formatName = LSaltAdapationSpecifiedIn->text();
    const int i = ctx_.State.SelectedTankIndex;
    if (ctx_.State.TankCount > 0 && i >= 0 && i < MaxTanks) {
        in.V = ctx_.State.TankList[static_cast<size_t>(i)].Vol;
        in.W = ctx_.State.TankList[static_cast<size_t>(i)].WWvol;
    }
    in.tankCa = ESaltActualCa->Value();
    in.tankKH = LinkedValue(ESaltActualKH);
    in.tankMg = ESaltActualMg->Value();
    in.targetCa = targets().value(TTargetParam::MyStdCa);
    in.targetKH = targets().value(TTargetParam::MyStdKh);
    in.targetMg = targets().value(TTargetParam::MyStdMg);
    const TWaterValues& water = *ctx_.State.Water;
    in.tapWater = water.TapWaterUsed();
    in.tapCa = water.TapwaterCa();
    in.tapKH = water.TapwaterKH();
    in.tapMg = water.TapwaterMg();
    in.adaptCAM = CBSaltAdaptCAM->isChecked();
    // The recipe in use, and the dry-salt settings of the recipe settings, which show the recipe's own.
    const TCAM_Recipe& r = recipeInUse();
    const TRecipeSaltValues& salts = ctx_.State.Recipe->salts();
    in.recipe.AllowDryDosage = r.AllowDryDosage;
    in.recipe.DefAlkCalcModell = r.DefAlkCalcModell;
    in.recipe.Prod_TxtShort_Ca = r.Prod_TxtShort_Ca;
    in.recipe.Prod_TxtShort_Alk = r.Prod_TxtShort_Alk;
    in.recipe.Prod_TxtShort_Mg = r.Prod_TxtShort_Mg;
    in.recipe.WaterContentCaCl2 = salts.WaterCaCl2;
    in.recipe.WaterContentMgCl2 = salts.WaterMgCl2;
    in.recipe.WaterContentMgSO4 = salts.WaterMgSO4;
    in.recipe.PurityCaDry = salts.PurityCaDry;
    in.recipe.PurityAlkDry = salts.PurityAlkDry;
    in.recipe.PurityMgDry = salts.PurityMgDry;
    in.recipe.AlkRatio1 = salts.AlkRatio1;
    in.recipe.MgRatio1 = salts.MgRatio1;
    static const TBallingSaltChemistry chemistry;
    in.chemistry = &chemistry;
    in.units = ctx_.State.Units;
    return in;
}

void SaltingPage::CalcSaltAmount(int SaltCalcMode) {
    const TSaltCalcResult r = ::CalcSaltAmount(CalcInput(SaltCalcMode), [](const QString& question) {
        return MessageDlg(question, mtConfirmation, mbYes | mbNo) == mrYes;
    });
    switch (r.outcome) {
    case TSaltCalcOutcome::Error: MessageDlg(r.message, mtError, mbOK); return;
    case TSaltCalcOutcome::Warning:
        QApplication::restoreOverrideCursor();
        MessageDlg(r.message, mtWarning, mbOK);
        return;
    case TSaltCalcOutcome::Notice: ShowMessage(r.message); return;
    case TSaltCalcOutcome::Form: break;
    default: return;
    }
    LastResult = r;
    InfoSaltingForm().Execute(r);
}

void SaltingPage::CopySaltingResults(const TSaltCalcResult& r) {
    if (r.copySalinity) {
        // The reading keeps the decimals of its format: a density of 1.0232 stays 1.0232.
        SetLinked(SETanksActualSalDens, RoundFloat(r.resultSalinity, ReadingDecimals(inputFormat())));
        SetLinked(SESWTemp, kTargetTemperature);
        SetLinked(SESWTempF, Celsius2Fahrenheit(kTargetTemperature));
        ActualSalDensChange();
        MarkCurrentTankChanged(ctx_);
    }
    if (r.copyCAM) {
        SetLinked(ESaltActualCa, r.resultCa);
        SetLinked(ESaltActualKH, r.resultKH);
        SetLinked(ESaltActualAlk, dKH2Alkalinity(r.resultKH));
        SetLinked(ESaltActualAlkPPM, dKH2AlkPPM(r.resultKH));
        SetLinked(ESaltActualMg, r.resultMg);
    }
}

void SaltingPage::CopyEntryValues(double reading, double tempC, double Ca, double dKH, double Mg) {
    if (inputFormat() != FormatPsu) {
        // Both temperature editors, so that the one of the other unit system is not left stale.
        SetLinked(SESWTemp, tempC);
        SetLinked(SESWTempF, Celsius2Fahrenheit(tempC));
    }
    SetLinked(SETanksActualSalDens, reading);
    SETanksActualSalDensChange();
    SetLinked(ESaltActualCa, Ca);
    SetLinked(ESaltActualKH, dKH);
    SetLinked(ESaltActualAlk, dKH2Alkalinity(dKH));
    SetLinked(ESaltActualAlkPPM, dKH2AlkPPM(dKH));
    SetLinked(ESaltActualMg, Mg);
}

void SaltingPage::TakeCopiedActualValues() {
    // As the user would type them: each editor's handler runs when its value changes.
    const TActualWaterValues v = ctx_.State.Water->ActualValues();
    SetLinked(SETanksActualSalDens, v.Reading);
    SetLinked(ESaltActualCa, v.Ca);
    SetLinked(ESaltActualKH, v.KH);
    SetLinked(ESaltActualMg, v.Mg);
    if (inputFormat() != FormatPsu) SetLinked(SESWTemp, v.TempC);
    keepActualValues();
}

void SaltingPage::keepActualValues() {
    ctx_.State.Water->keepActualValues({LinkedValue(SETanksActualSalDens), LinkedValue(SESWTemp), LinkedValue(ESaltActualCa),
                                        LinkedValue(ESaltActualKH), LinkedValue(ESaltActualMg)});
}

// --- The tank's volumes and the top-off water ---------------------------------------------------

void SaltingPage::PaintTankVolumes(int TI) {
    if (TI == -1) {
        LSWLiter->setText(QStringLiteral("500"));
        return;
    }
    if (TI < 0 || TI >= MaxTanks) return;
    const TTAnkRec& t = ctx_.State.TankList[static_cast<size_t>(TI)];
    const int u = ctx_.State.Units.System;
    LFW_Header->setText(TankVolumeHeader(t.WWvol, u));
    LSW_Header->setText(TankVolumeHeader(t.Vol, u));
    // A liquid salt is mixed to the salt water wanted; a dry one is dissolved in the fresh water.
    const bool liquidSalt = Choice.CurrentSaltType == 1;
    LFW_HeaderInfo->setText(UiText(liquidSalt ? kRowDesiredSaltWater : kRowFreshWaterVolume));
    LFW_HeaderInfoTotal->setText(liquidSalt ? QString() : UiText(kRowSaltWaterVolume));
    LFWMixed_Header->setVisible(!liquidSalt);
    const QWidget* bottom = liquidSalt ? static_cast<QWidget*>(LFW_Header) : static_cast<QWidget*>(LFWMixed_Header);
    BorderSalChangeWCVol->resize(BorderSalChangeWCVol->width(), bottom->y() + bottom->height() - 4);
    UpdateDisplaySalting();
}

void SaltingPage::PaintTapWater() {
    const TWaterValues& w = *ctx_.State.Water;
    const int item = w.Freshwater();
    const bool purified = item == 0;
    for (TImage* i : {Img_FreshwaterSalting01, Img_FreshwaterSaltingTank01}) i->setVisible(purified);
    for (TImage* i : {Img_FreshwaterSalting02, Img_FreshwaterSaltingTank02}) i->setVisible(!purified);
    const QString water = purified ? UiText(kRowPurifiedWater) : item == 1 ? UiText(kRowTapWater) : QString();
    LTapwaterInfoTxt->setText(UiText(kRowMadeOf) + QLatin1Char(' ') + water);
    LTapwaterInfo->setVisible(item == 1);
    LTapwaterInfo->setText(CAMvalues2Str(w.TapwaterCa(), w.TapwaterKH(), w.TapwaterMg(), ctx_.State.Units));
}

void SaltingPage::SaveSaltingDocumentation(const QString& text) {
    // The journal appends the note, saves and uploads the log and shows it.
    if (ctx_.Services.AppendCommentMeasurement) ctx_.Services.AppendCommentMeasurement(text.left(kMaxCommentLength), false);
}

void SaltingPage::BtnCalcSal_NewTank_Click() {
    TPrepareTankForm& form = PrepareTankForm();
    const TTAnkRec* t = selectedTank();
    form.SetInputs(SaltRow(Choice.CurrentSaltNr, OwnSalts()), Values.TargetSalinityPsu, t ? t->Vol : 0);
    form.PrepareUnitSystem = ctx_.State.Units.System;
    form.Execute();
}

// --- Links --------------------------------------------------------------------------------------

namespace {
// Sizes a highlight border to the client area of the group it frames.
QFrame* frameAround(QFrame* border, QWidget* group) {
    if (!border) return nullptr;
    if (group && border->parentWidget()) {
        const QPoint at = group->mapTo(border->parentWidget(), group->contentsRect().topLeft());
        border->setGeometry(QRect(at, group->contentsRect().size()));
    }
    return border;
}
} // namespace

void SaltingPage::LSalinityTargetClick() { ctx_.Host.targetsSheet().jumpToSalinityTargets(); }

void SaltingPage::LSalChangeCAMTargetClick() { ctx_.Host.targetsSheet().jumpToCamTargets(std::nullopt); }

void SaltingPage::LTapwaterInfoClick() { ctx_.Host.tanksTab().showTapWater(); }

void SaltingPage::LTankVolumeClick() { ctx_.Host.tanksTab().Change2MyTank(); }

// --- The forms ----------------------------------------------------------------------------------

TInfoSaltingForm& SaltingPage::InfoSaltingForm() {
    if (!infoSaltingForm_) infoSaltingForm_ = new TInfoSaltingForm(*this, ctx_.Host.window());
    return *infoSaltingForm_;
}

TFSaltdata& SaltingPage::SaltDataList() {
    if (!saltDataList_) saltDataList_ = new TFSaltdata(images_, ctx_.Host.window());
    return *saltDataList_;
}

TFChooseMTool& SaltingPage::ChooseMTool() {
    if (!chooseMTool_) chooseMTool_ = new TFChooseMTool(ctx_.Host.window());
    return *chooseMTool_;
}

TSaltDataForm& SaltingPage::SaltDataForm() {
    if (!saltDataForm_) saltDataForm_ = new TSaltDataForm(ctx_.Host.window());
    return *saltDataForm_;
}

TPrepareTankForm& SaltingPage::PrepareTankForm() {
    if (!prepareTankForm_) prepareTankForm_ = new TPrepareTankForm(ctx_.Host.window());
    return *prepareTankForm_;
}

void SaltingPage::PicSalzTypClick() {
    TFSaltdata& list = SaltDataList();
    const int item = list.Execute(CBoxSalt, OwnSalts(), Choice.CurrentSaltNr, ctx_.State.Units);
    if (item < 0) return;
    // A pick: the choice, the settings written and the tanks handed to the service.
    CBoxSalt.setItemIndex(item);
    CBoxSaltChange();
    ctx_.Host.tanksTab().SaveIniAndSychronize_tanks_2Nimbo(false);
    if (ctx_.Services.PaintConnectionStatus) ctx_.Services.PaintConnectionStatus();
}

void SaltingPage::ShowSaltDisclaimerClick() { SaltDataForm().Execute(); }

void SaltingPage::AdvGlowButton27Click() {
    TFChooseMTool& f = ChooseMTool();
    f.SaltMeasurementType = inputFormat();
    f.SaltToolID = SaltToolID;
    f.UnitSystem = ctx_.State.Units.System;
    TWaterValues& water = *ctx_.State.Water;
    f.SetReferenceTemperature(water.RelDensTemp());
    if (!f.Execute()) return;
    bool changed = false;
    if (f.SaltMeasurementType != inputFormat()) {
        RGInputFormatSalinity->setItemIndex(f.SaltMeasurementType);
        changed = true;
    }
    if (f.SaltToolID != SaltToolID) {
        SaltToolID = f.SaltToolID;
        ctx_.State.Water->setSaltToolID(SaltToolID);
        PaintTextMeasurementTool();
        PaintSelectionMeasurementTools();
        changed = true;
    }
    const double celsius = f.ReferenceTemperature();
    if (std::abs(celsius - water.RelDensTemp()) > 1e-9) {
        // The tank sheet shows the model's temperature in its editors.
        water.setRelDensTemp(celsius, Celsius2Fahrenheit(celsius));
        RelDensTempChanged();
        changed = true;
    }
    if (changed) MarkCurrentTankChanged(ctx_);
}
