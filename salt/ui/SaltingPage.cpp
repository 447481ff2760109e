/*
 * Builds the salting page from widgets placed at fixed positions and keeps them in step with the
 * salting model, which holds the values and the choices. User edits go from the editors, the check
 * box and the radio group to the model; the model's signals come back to the paint methods, which
 * rewrite captions, warnings and pictures. The showing_ flag separates the two directions, so a
 * value the page itself writes into a control is not taken for a user's edit. The calculator
 * buttons pass the model's input to a free calculation function and turn its outcome into a
 * message or a result form. Construction has a fixed order: the widgets are made first, then
 * connected, then painted, while the button pictures wait for a later paint stage.
 */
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
#include "salt/ui/SaltArtwork.h"
#include "salt/ui/SaltControls.h"
#include "salt/ui/TFSaltdata.h"
#include "salt/ui/TInfoSaltingForm.h"
#include "salt/ui/TSaltDataForm.h"
#include "tables/SaltTable.h"
#include "core/ui/widgets/TextStyle.h"
#include "core/ui/PageRegistry.h"
#include "salt/ui/SaltingModel.h"

namespace {
// The paint stage: the pictures with the salt (before the tank is made current).
constexpr int kPaintPictures = 30;

constexpr int kRowNewRecipe = 0; // the caption of LNewSaltMixtureAvailable is the same in every language
// paintFormat joins these two rows into the temperature note beside the target, the second one
// being looked up by unit system.
constexpr int kRowAt = 20, kRowAt25 = 149;

// The rows of the top-off water's two kinds and of the line that names the one in use.
constexpr int kRowPurifiedWater = 452, kRowTapWater = 453, kRowMadeOf = 1484;
// PaintTankVolumes picks among these: a dry salt gets the fresh water and salt water captions, a
// liquid one the desired salt water caption alone.
constexpr int kRowFreshWaterVolume = 1482, kRowSaltWaterVolume = 1462, kRowDesiredSaltWater = 1483;

using namespace SaltControls;
// The lines of the other forms: names and values side by side, one form a line.
constexpr const char* kForms = "font-size: 10px; color: #33475b;";
} // namespace

// The object is a child of the widget it fills and is deleted with it. build must run before wire,
// which connects the widgets, and both before the painting, which writes to them. The editors are
// filled when their signals are already connected, so it is the showing_ guard in show that keeps
// these first values from reaching the model as edits.
SaltingPage::SaltingPage(TPageContext& ctx, TSaltingModel& model, QWidget* page, const TImageLists& images)
    : QObject(page), ctx_(ctx), model_(model), images_(images) {
    setObjectName(QStringLiteral("SaltingPage"));
    build(page);
    wire();
    // What the model holds now, as the page would show it had it been made with the window.
    for (int e = 0; e < static_cast<int>(TEditor::Count); ++e) show(static_cast<TEditor>(e));
    // The check box and the radio group are not among the TEditor values, so the loop above does
    // not reach them.
    showChoices();
    paintFormat();
    paintTexts();
    // The -1 call writes a fixed text to LSWLiter and nothing else, so it does not disturb what
    // the call for the tank paints next.
    if (model_.NoTankVolumesShown) PaintTankVolumes(-1);
    PaintTankVolumes(VolumesTank(ctx_.State));
    if (model_.inputFormat() == FormatRelDensity) paintRelDensityCaptions();
    paintBasis();
    PaintSalt_CAMAdaption_Elements();
    // The lambda holds this, so the page has to exist when the paint stage runs.
    ctx_.Steps.PaintStage.add(kPaintPictures, [this] { paintPictures(); });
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
    LTankSal_dots = Label(GBTank, "LTankSal_dots", 206, 164, 24, 16, "color: #2e8b57; font-weight: bold;");
    LTankSal_dots->setText(QStringLiteral("•••"));
    LSWMTemp = Label(GBTank, "LSWMTemp", 8, 176, 24, 18);
    // The Celsius and Fahrenheit editors lie on the same spot. paintFormat shows the second for
    // unit system 2 and the first otherwise, or neither when the input format has no temperature.
    SESWTemp = Editor(GBTank, "SESWTemp", 34, 172, 66, 1, 0.1);
    SESWTempF = Editor(GBTank, "SESWTempF", 34, 172, 66, 1, 0.1);
    SESWTempF->hide();
    LSWTUnity = Label(GBTank, "LSWTUnity", 104, 176, 40, 18);
    // Sits on the same row as the temperature editor and is shown for the relative density format
    // alone; paintFormat switches it.
    PanRelDensity = named(new QFrame(GBTank), "PanRelDensity");
    PanRelDensity->setGeometry(150, 172, 84, 22);
    LRelDensityRef = Label(PanRelDensity, "LRelDensityRef", 0, 2, 84, 18, kSmall);
    PanRelDensity->hide();
    LActualSalinityTxt = Label(GBTank, "LActualSalinityTxt", 6, 198, 116, 44, kForms);
    LActualSalinityOtherUnits = Label(GBTank, "LActualSalinityOtherUnits", 122, 198, 114, 44, kForms);
    // showOtherForms breaks the lines itself so that names and values stay level; wrapping by the
    // labels would push a name away from its value.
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
    LTargetSal_dots = Label(GBSalt01, "LTargetSal_dots", 206, 64, 24, 16, "color: #2e8b57; font-weight: bold;");
    LTargetSal_dots->setText(QStringLiteral("•••"));
    LTargetSalinityTxt = Label(GBSalt01, "LTargetSalinityTxt", 6, 80, 116, 44, kForms);
    LTargetSalinityOtherUnits = Label(GBSalt01, "LTargetSalinityOtherUnits", 122, 80, 114, 44, kForms);
    for (QLabel* l : {LTargetSalinityTxt, LTargetSalinityOtherUnits}) l->setWordWrap(false);
    ImgTargetSalinityLowHigh = Picture(GBSalt01, "ImgTargetSalinityLowHigh", 8, 130, 18, 18, [] { return SaltArtwork::Warning(18); });
    ImgTargetSalinityLowHigh->setCursor(Qt::PointingHandCursor);
    LSalinityTarget = Link(GBSalt01, "LSalinityTarget", 30, 130, 202, 32);
    LSalinityDeltaAdaptation = Label(GBSalt01, "LSalinityDeltaAdaptation", 8, 168, 224, 34, "font-weight: bold; color: #1c4e80;");
    // The three pictures from here on share one place. UpdateDisplaySalting hides this one at each
    // repaint and shows the second when the target is met, or the warning when the change calls
    // for one.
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
    // The two items are created without text here, because the group needs them before an index
    // can be selected.
    RGSaltDataDB->setItems({QString(), QString()});
    RGSaltDataDB->setItemIndex(0); // our own data until the settings say otherwise
    LSaltInfoCAM348Header = Label(GBSyntSaltMixture, "LSaltInfoCAM348Header", 8, 256, 220, 28, "font-weight: bold; font-size: 11px;");
    LSaltInfoCAM348 = Label(GBSyntSaltMixture, "LSaltInfoCAM348", 8, 284, 220, 16, kSmall);
    LSaltInfoCAMTargetHeader = Label(GBSyntSaltMixture, "LSaltInfoCAMTargetHeader", 8, 302, 220, 28, "font-weight: bold; font-size: 11px;");
    LSaltInfoCAMTarget = Label(GBSyntSaltMixture, "LSaltInfoCAMTarget", 8, 330, 220, 16, kSmall);

    // The water of a water change.
    GBWC = Group(page, "GBWC", 6, 304, 240, 136);
    LFW_HeaderInfo = Label(GBWC, "LFW_HeaderInfo", 8, 22, 130, 18);
    LFW_Header = Link(GBWC, "LFW_Header", 140, 22, 70, 18);
    LFW_Header->setAlignment(Qt::AlignRight | Qt::AlignTop);
    LFW_HeaderInfoTotal = Label(GBWC, "LFW_HeaderInfoTotal", 8, 42, 130, 18);
    LFWMixed_Header = Link(GBWC, "LFWMixed_Header", 140, 42, 70, 18);
    LFWMixed_Header->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Made after the links it surrounds, the frame lies on top of them. Without the mouse
    // attribute it would take the clicks meant for LFW_Header and LFWMixed_Header.
    BorderSalChangeWCVol = named(new TBorderFrame({QColor(0x9b, 0xb7, 0xd4), 1, 3, {}}, GBWC), "BorderSalChangeWCVol");
    BorderSalChangeWCVol->setGeometry(4, 18, 210, 46);
    BorderSalChangeWCVol->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Each picture is described once and used in two groups. Either the treated pair or the tap
    // pair is visible, and PaintTapWater switches both groups together.
    const TLazyPicture treated([] { return SaltArtwork::WaterJug(false, 20, 36); }, {20, 36}), tap([] { return SaltArtwork::WaterJug(true, 20, 36); }, {20, 36});
    Img_FreshwaterSalting01 = Picture(GBWC, "Img_FreshwaterSalting01", 214, 22, 20, 36, treated);
    Img_FreshwaterSalting02 = Picture(GBWC, "Img_FreshwaterSalting02", 214, 22, 20, 36, tap);
    Img_FreshwaterSaltingTank01 = Picture(GBTank, "Img_FreshwaterSaltingTank01", 214, 94, 20, 36, treated);
    Img_FreshwaterSaltingTank02 = Picture(GBTank, "Img_FreshwaterSaltingTank02", 214, 94, 20, 36, tap);
    for (TImage* i : {Img_FreshwaterSalting02, Img_FreshwaterSaltingTank01, Img_FreshwaterSaltingTank02}) i->hide();
    // The note below the water's name takes two lines in the longer translations.
    LTapwaterInfoTxt = Link(GBWC, "LTapwaterInfoTxt", 8, 72, 226, 16);
    LTapwaterInfo = Link(GBWC, "LTapwaterInfo", 8, 88, 226, 16);
    LTapwaterInfoTxt2 = Label(GBWC, "LTapwaterInfoTxt2", 8, 104, 226, 30, kSmall);

    // Ca, Alk and Mg with the salinity.
    VrBorder_CAM4salting = named(new TBorderFrame({QColor(0x9b, 0xb7, 0xd4), 1, 4, {}}, page), "VrBorder_CAM4salting");
    VrBorder_CAM4salting->setGeometry(252, 304, 240, 130);
    QWidget* cam = named(new QWidget(page), "PanSaltAdaptCAM");
    cam->setGeometry(252, 304, 240, 130);
    // The box has no text of its own. Its caption is the link beside it, which wire connects to
    // toggle, so a click on either has the same effect.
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
        // Three alkalinity editors occupy one place, each with its own decimals and step. They are
        // separate values in the model, and PaintSalt_CAMAdaption_Elements shows the one that
        // belongs to the chosen alkalinity unit.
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
    // Each table row names the member to fill, the position, the width and a picture index.
    // Position and width are per button, top and height are common: the first starts at 6 and is
    // 178 wide, so it ends at 184 and leaves 4 pixels before the next at 188.
    for (const auto& b : buttons) {
        auto* button = named(new TWrapButton(page), b.name);
        // Tall enough for the longest caption's lines beside the picture.
        button->setGeometry(b.x, 442, b.w, 96);
        SetTextStyle(button, u"font-size: 12px;");
        // The index is kept on the button for paintPictures, which runs later and has no access to
        // the table. The -1 of BtnCalcSal_NewTank means that no list picture is meant.
        button->setProperty("Picture", b.picture);
        *b.button = button;
    }

    // Both timers are tied to the warning picture they are made with. UpdateDisplaySalting starts
    // and stops them through setWarning instead of setting the pictures' visibility itself.
    TimerTargetSaltingWarning = named(new TBlinkTimer(ImgTargetSalinityWarning), "TimerTargetSaltingWarning");
    TimerTankSalinityWarning = named(new TBlinkTimer(ImgTankSalinityWarning), "TimerTankSalinityWarning");
}

// --- Wiring ---------------------------------------------------------------------------------

TFloatSpinEdit* SaltingPage::editor(TEditor e) const {
    switch (e) {
    case TEditor::ActualReading: return SETanksActualSalDens;
    case TEditor::TargetReading: return SETanksTargetSalDens;
    case TEditor::TempC: return SESWTemp;
    case TEditor::TempF: return SESWTempF;
    case TEditor::Ca: return ESaltActualCa;
    case TEditor::KH: return ESaltActualKH;
    case TEditor::Alk: return ESaltActualAlk;
    case TEditor::AlkPPM: return ESaltActualAlkPPM;
    default: return ESaltActualMg;
    }
}

// Copies one held value from the model to its editor; it runs for each editor at construction and
// afterwards on heldChanged. The decimals are settled before the value is written, so the value
// meets the precision it is to be shown with.
void SaltingPage::show(TEditor e) {
    TFloatSpinEdit* ed = editor(e);
    const TSaltingModel::THeld& h = model_.held(e);
    // The flag is switched, not counted. Nothing between setting and clearing it may call another
    // method that does the same, because the inner one would clear it too early and the rest of
    // the writes would count as user edits.
    showing_ = true;
    if (ed->decimals() != h.decimals) ed->setDecimals(h.decimals);
    ShowHeld(ed, h);
    showing_ = false;
}

// Runs for a change of either choice and writes both. That does no harm, since each control is set
// to what the model already holds and the flag stops the answer.
void SaltingPage::showChoices() {
    showing_ = true;
    CBSaltAdaptCAM->setChecked(model_.adaptCAM());
    RGSaltDataDB->setItemIndex(model_.saltDataBasis());
    showing_ = false;
}

// Connects both directions and must run once, after build. A second run would connect everything
// twice, and a click on a caption such as L_CBSaltAdaptCAM would then toggle the box and toggle it
// back.
void SaltingPage::wire() {
    // The editors show what the model holds; a change the user makes goes to it.
    for (int i = 0; i < static_cast<int>(TEditor::Count); ++i) {
        const auto e = static_cast<TEditor>(i);
        TFloatSpinEdit* ed = editor(e);
        connect(ed, &TFloatSpinEdit::Change, this, [this, e, ed] {
            // The value came from show or paintFormat, so the model already knows it. Passing it
            // back would turn a shown value into one the user entered.
            if (showing_) return;
            // The editor is read as a set of held and shown parts, not as a bare number, so the
            // model also learns what the user saw when the value was entered.
            const THeldValue h = HeldOf(ed);
            model_.userEdit(e, h.value, h.held, h.heldShown, h.shown);
        });
    }
    connect(&model_, &TSaltingModel::heldChanged, this, &SaltingPage::show);
    connect(RGSaltDataDB, &TRadioGroup::Click, this, [this] {
        // The index read here is the one after the click. The guard covers showChoices, which sets
        // the index from the model.
        if (!showing_) model_.setSaltDataBasis(RGSaltDataDB->ItemIndex());
    });
    connect(CBSaltAdaptCAM, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_) model_.setAdaptCAM(on);
    });
    // Both signals sit in one list, which works because they have the same type; a signal with
    // other parameters would need its own connect.
    for (auto signal : {&TSaltingModel::saltDataBasisChanged, &TSaltingModel::adaptCAMChanged})
        connect(&model_, signal, this, &SaltingPage::showChoices);
    connect(&model_, &TSaltingModel::inputFormatShown, this, &SaltingPage::paintFormat);
    connect(&model_, &TSaltingModel::displayPainted, this, &SaltingPage::UpdateDisplaySalting);
    connect(&model_, &TSaltingModel::basisPainted, this, &SaltingPage::paintBasis);
    connect(&model_, &TSaltingModel::camElementsPainted, this, &SaltingPage::PaintSalt_CAMAdaption_Elements);
    connect(&model_, &TSaltingModel::camTargetsPainted, this, &SaltingPage::paintCamTargets);
    connect(&model_, &TSaltingModel::relDensityCaptionsPainted, this, &SaltingPage::paintRelDensityCaptions);
    connect(&model_, &TSaltingModel::tankVolumesPainted, this, &SaltingPage::PaintTankVolumes);

    // This goes to the box, not to the model, so the toggled connection above carries the change
    // on as if the box itself had been clicked.
    connect(L_CBSaltAdaptCAM, &TLinkLabel::clicked, CBSaltAdaptCAM, &QCheckBox::toggle);
    connect(BtnCalcSal_Tank, &QPushButton::clicked, this, &SaltingPage::BtnCalcSal_TankClick);
    connect(BtnCalcSal_TankWC, &QPushButton::clicked, this, &SaltingPage::BtnCalcSal_TankWC_Click);
    connect(BtnCalcSal_WC, &QPushButton::clicked, this, &SaltingPage::BtnCalcSal_WCClick);
    connect(BtnCalcSal_NewTank, &QPushButton::clicked, this, &SaltingPage::BtnCalcSal_NewTank_Click);
    // The format link of the target and the caption of the tank's reading lead to the same choice,
    // because one input format serves both readings.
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

    ctx_.Host.addPage(*this, *this);
    // The tap water is not part of the salting model, so its changes are followed at their source.
    connect(ctx_.State.Water.get(), &TWaterValues::tapWaterChanged, this, &SaltingPage::PaintTapWater);
}

// Called by the page's registration after finishPages. Both paints have run in the constructor
// already; repeating them gives the format and basis texts the last word on their widgets.
void SaltingPage::paintOverBindings() {
    paintFormat();
    paintBasis();
}

// --- Texts and pictures -------------------------------------------------------------------------

void SaltingPage::paintPictures() {
    const TImageList& modes = images_.ILSalting;
    // The cast relies on build having made all four as TWrapButton; a plain QPushButton in this
    // list would break it.
    for (QPushButton* b : {BtnCalcSal_Tank, BtnCalcSal_TankWC, BtnCalcSal_WC, BtnCalcSal_NewTank}) {
        const int i = b->property("Picture").toInt();
        static_cast<TWrapButton*>(b)->setPicture(i >= 0 && i < modes.count() ? modes.entry(i) : TLazyPicture([] { return SaltArtwork::Tank(40); }, {40, 40}));
    }
    // The same picture is also set by paintFormat when the format changes. An index outside the
    // list leaves the picture as it is.
    const int f = model_.inputFormat();
    if (f >= 0 && f < images_.ILSaltMeasurement.count()) ImgSaltMeasurement->setPicture(images_.ILSaltMeasurement.entry(f));
}

// Serves both the constructor and retranslate. The input format's captions are not repainted here
// but in paintFormat.
void SaltingPage::paintTexts() {
    LSaltInputUnitRelDens->setText(UiText(752));
    UpdateDisplaySalting();
    PaintTapWater();
}

// --- The input format ---------------------------------------------------------------------------

void SaltingPage::paintFormat() {
    const int f = model_.inputFormat();
    const int u = ctx_.State.Units.System;
    const TInputFormatSpec* spec = InputFormatSpec(f);
    // A format without a specification leaves the page exactly as it was, since nothing has been
    // written up to this point.
    if (!spec) return;
    const QString name = InputFormatName(f);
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
    // A tighter range or fewer decimals can alter the number in an editor and make it report a
    // change. With the flag up, that adjustment does not reach the model as an entry by the user.
    showing_ = true;
    for (TFloatSpinEdit* e : {SETanksActualSalDens, SETanksTargetSalDens}) {
        e->setDesignRange(spec->minimum, spec->maximum);
        e->setSingleStep(spec->increment);
        e->setDecimals(spec->decimals);
    }
    showing_ = false;
    PanRelDensity->setVisible(f == FormatRelDensity);
    if (f == FormatRelDensity) paintRelDensityCaptions();
    if (f < images_.ILSaltMeasurement.count()) ImgSaltMeasurement->setPicture(images_.ILSaltMeasurement.entry(f));
    // This caption is also an input: CalcSaltAmount reads the link's text and gives it to the
    // model's CalcInput. Shortening or decorating it here would change what the calculation
    // receives.
    LSaltAdapationSpecifiedIn->setText(name);
}

// The reference temperature depends on the unit system, so the same system has to go into both
// calls; mixing two would put a temperature of one scale under the caption of the other.
void SaltingPage::paintRelDensityCaptions() {
    const int u = ctx_.State.Units.System;
    LRelDensityRef->setText(RelDensityCaptions(ctx_.State.Water->RelDensTempShown(u), u).unit);
}

// The model composes the line and announces it with camTargetsPainted; the page just displays it.
void SaltingPage::paintCamTargets() { LSalChangeCAMTarget->setText(model_.camTargetsText()); }

// --- The display --------------------------------------------------------------------------------

namespace {
// A warning blinks while its band is left; a running blink is not restarted.
void setWarning(TBlinkTimer* blinker, bool on) {
    if (!on) blinker->stop();
    else if (!blinker->isActive()) blinker->start();
}

// The picture appears for every band except None, the dots for Acceptable alone, as a mark of the
// weaker grade. A hint row of 0 means no hint, and an empty text then replaces the one of the
// previous band.
void showGoodBand(TImage* image, QLabel* dots, TGoodBand band) {
    image->setVisible(band != TGoodBand::None);
    dots->setVisible(band == TGoodBand::Acceptable);
    const int hint = GoodBandHintRow(band);
    SetHint(image, hint ? UiText(hint) : QString());
    SetHint(dots, hint ? UiText(hint) : QString());
}
// The other forms of a salinity, names beside values: the names as wide as they need of what the
// values leave, a name still too long wrapped at its last blank that fits, its value on its
// first line; the labels grow by the lines that adds.
constexpr int kOtherFormsHeight = 44;
// The height passed in is a minimum and not the labels' current height, so labels that grew for a
// wrapped name can shrink again on the next repaint.
void showOtherForms(QLabel* names, QLabel* values, const TOtherForms& forms, int height) {
    // The font size comes from a style sheet, which Qt applies when the widget is polished.
    // Measured before that, the text would get the widths of the default font.
    names->ensurePolished();
    values->ensurePolished();
    const QFontMetrics nfm(names->font()), vfm(values->font());
    // The span runs from the left edge of the names to the right edge of the values. With the
    // positions from build that is 122 + 114 - 6 = 230. The geometry set at the end keeps both
    // edges, so repeated calls measure the same span.
    const int left = names->x(), width = values->x() + values->width() - left, gap = 4;
    const QStringList nameLines = forms.names.split(QLatin1Char('\n')), valueLines = forms.values.split(QLatin1Char('\n'));
    int valueWidth = 0, nameWidth = 0;
    for (const QString& v : valueLines) valueWidth = std::max(valueWidth, vfm.horizontalAdvance(v) + 2);
    // What the widest value and the gap leave for the names: with a span of 230 and a widest value
    // of 80, which counts as 82, that is 230 - 82 - 4 = 144. The lower limit of 1 keeps the width
    // positive when the values fill the whole span.
    const int room = std::max(1, width - valueWidth - gap);
    QStringList shownNames, shownValues;
    for (qsizetype i = 0; i < nameLines.size(); ++i) {
        const QString& name = nameLines[i];
        // value(i) yields an empty string when there are fewer values than names, where plain
        // indexing would run past the end.
        const QString value = valueLines.value(i);
        // -1 means that the name stays on one line, either because it fits or because no blank
        // gives a first part that fits.
        int cut = -1;
        // The search goes from the last blank to the left, so the first part that fits is also the
        // longest. It ends before position 0, because a further search from -1 would start again
        // at the end of the string. For a name with blanks at 8 and 16, 16 is tried first, and 8
        // if that part is too wide.
        if (nfm.horizontalAdvance(name) > room)
            for (qsizetype at = name.lastIndexOf(QLatin1Char(' ')); at > 0; at = name.lastIndexOf(QLatin1Char(' '), at - 1))
                if (nfm.horizontalAdvance(name.left(at)) <= room) {
                    cut = int(at);
                    break;
                }
        if (cut > 0) {
            // The blank at the cut is dropped. The name is broken once; the remainder is not split
            // again, however long it is.
            shownNames << name.left(cut) << name.mid(cut + 1);
            // The empty entry keeps the two lists equally long, so the values below stay level
            // with their names.
            shownValues << value << QString();
        } else {
            shownNames << name;
            shownValues << value;
        }
    }
    for (const QString& n : shownNames) nameWidth = std::max(nameWidth, nfm.horizontalAdvance(n));
    // The names take no more than they need, and the values get the rest. The cap matters for a
    // name that could not be cut to fit, which would otherwise push into the values.
    nameWidth = std::min(nameWidth + 2, room);
    const int lines = int(shownNames.size());
    // Both labels get the same height, counted with the larger line spacing. At a spacing of 12,
    // three lines need 38 and stay at the minimum of 44, while four need 50 and make the labels
    // grow.
    const int h = std::max(height, lines * std::max(nfm.lineSpacing(), vfm.lineSpacing()) + 2);
    names->setGeometry(left, names->y(), nameWidth, h);
    values->setGeometry(left + nameWidth + gap, values->y(), width - nameWidth - gap, h);
    names->setText(shownNames.join(QLatin1Char('\n')));
    values->setText(shownValues.join(QLatin1Char('\n')));
}
} // namespace

// Repaints everything that follows from the two salinities and the salt in use. It reads the model
// and changes nothing in it, so it can be called as often as needed, also from PaintTankVolumes
// and paintTexts.
void SaltingPage::UpdateDisplaySalting() {
    // The model decides whether the display may be painted yet; until then the texts and warnings
    // stay untouched.
    if (!model_.displays()) return;
    const TSalinityValues& v = model_.Values;
    // St is the target and Sa the tank's actual salinity, both in psu whatever the input format,
    // so the classification below needs no conversion.
    const double St = v.TargetSalinityPsu, Sa = v.ActualSalinityPsu;
    const int f = model_.inputFormat(), u = ctx_.State.Units.System;
    const double P = ctx_.State.MeasurementPressure, Tref = model_.refTemp();
    const TTargetValues& targets = *ctx_.State.Targets;

    const TOtherForms target = SalinityOtherForms(f, St, Tref, u, P), actual = SalinityOtherForms(f, Sa, Tref, u, P);
    showOtherForms(LTargetSalinityTxt, LTargetSalinityOtherUnits, target, kOtherFormsHeight);
    showOtherForms(LActualSalinityTxt, LActualSalinityOtherUnits, actual, kOtherFormsHeight);

    // One classification decides on all bands, warnings and the text of the change, so the parts
    // of the page cannot contradict each other. A row of 0 for the target range means that there
    // is nothing to report and hides the note with its picture.
    const TSalinityBands b = ClassifySalinity(St, Sa, targets.value(TTargetParam::MinSal), targets.value(TTargetParam::MaxSal));
    ImgTargetSalinityLowHigh->setVisible(b.targetRangeRow != 0);
    LSalinityTarget->setVisible(b.targetRangeRow != 0);
    if (b.targetRangeRow) LSalinityTarget->setText(UiText(b.targetRangeRow));
    setWarning(TimerTargetSaltingWarning, b.targetWarning);
    setWarning(TimerTankSalinityWarning, b.tankWarning);
    LTankSalinityLowHigh->setVisible(b.tankWarning);
    if (b.tankWarning) LTankSalinityLowHigh->setText(UiText(b.tankWarningRow));
    showGoodBand(ImgTargetSalOK, LTargetSal_dots, b.targetGood);
    showGoodBand(ImgTankSalOK, LTankSal_dots, b.tankGood);

    // An exact comparison: the target's block disappears at precisely the reference salinity,
    // which leaves the block above it standing alone, and returns with the slightest deviation.
    const bool atReference = St == kSaltReferencePsu;
    LSaltInfoCAMTargetHeader->setVisible(!atReference);
    LSaltInfoCAMTarget->setVisible(!atReference);

    LSalinityDeltaAdaptation->setText(b.changeText);
    ImgSalinityHighAdaptationWarning->setVisible(b.changeWarning);
    LSalinityHighAdaptationWarning->setText(b.changeWarning ? UiText(1491) : QString());
    ImgInfoNoSalChange2->setVisible(b.targetMet);
    ImgInfoNoSalChange->hide();

    // The salt box.
    const TSaltRec& salt = model_.CurrentSalt();
    LNameSaltMixture->setText(model_.saltBoxName());
    SetHint(LSaltMeasuredByTxt, model_.saltBoxHint());
    LInfoSaltSelected->setText(SaltKindText(salt));
    // The required amount is shown for salt type 0; the text is set in either case, so it is
    // current when the label becomes visible again.
    LSaltRequires->setVisible(salt.SaltType == 0);
    LSaltRequires->setText(RequiresText(St, salt, u));
    LNewSaltMixtureAvailable->setVisible(model_.NewSaltMixtureShown);
    // An own salt has no picture by number and takes the shared one at kFirstOwnSaltRow. For the
    // others a negative number is raised to 0, so a current salt of -1 shows the first picture.
    const int picture = salt.MySalt ? kFirstOwnSaltRow : std::max(0, model_.Choice.CurrentSaltNr);
    if (picture < images_.ILSaltTypeRes.count()) PicSalzTyp->setPicture(images_.ILSaltTypeRes.entry(picture));
    // A salt counts as dry unless its amount of the first component is above zero; written as a
    // negation, this also puts a value that is not a number on the dry side. The two buttons
    // hidden for a liquid salt are the combined water change and the new tank.
    const bool dry = !(salt.Comp1_ml_per_ppt_1L > 0);
    BtnCalcSal_TankWC->setVisible(dry);
    BtnCalcSal_NewTank->setVisible(dry);
    // The mixed volume depends on the target salinity as well as on the tank's water change, which
    // is why it is painted here and not with the other volumes. Without a selected tank the former
    // text stays.
    if (const TTAnkRec* t = model_.selectedTank()) LFWMixed_Header->setText(MixedWaterVolumeText(St, t->WWvol, u));
}

// Shows the texts the model has prepared for the chosen data basis, without working out anything
// itself.
void SaltingPage::paintBasis() {
    const TSaltingModel::TBasisShown& d = model_.basisShown();
    LNewSaltMixtureAvailable->setVisible(model_.NewSaltMixtureShown);
    SetHint(RGSaltDataDB, d.hint);
    // The recipe notice and the hint above are valid at any time, but the four texts are taken
    // over only once the model has filled them; before that, empty strings would overwrite the
    // labels.
    if (!d.painted) return;
    LSaltInfoCAM348Header->setText(d.header348);
    LSaltInfoCAM348->setText(d.values348);
    LSaltInfoCAMTargetHeader->setText(d.headerTarget);
    LSaltInfoCAMTarget->setText(d.valuesTarget);
}

// --- Ca/Alk/Mg ----------------------------------------------------------------------------------

void SaltingPage::PaintSalt_CAMAdaption_Elements() {
    const bool on = model_.adaptCAM();
    const TCAM_Recipe& recipe = model_.recipeInUse();
    // The warning appears when the adaptation is on and the recipe in use does not allow dry
    // dosage. It does not switch the adaptation off.
    ImgCaAlkMkAdaptationImpossible->setVisible(on && !recipe.AllowDryDosage);
    // The list holds different widget classes, so each pointer is cast to their common base; a
    // braced list needs one element type.
    for (QWidget* w : {static_cast<QWidget*>(PanActualTankdataCAM), static_cast<QWidget*>(LSalChangeCAMTargetHeader),
                       static_cast<QWidget*>(LSalChangeCAMTarget), static_cast<QWidget*>(LCAM_recipe_salting),
                       static_cast<QWidget*>(ImgCAM_recipe_salting_sml), static_cast<QWidget*>(VrBorder_CAM4salting)})
        w->setVisible(on);
    // The units 1, 2 and 3 stand for the KH, Alk and AlkPPM editors. With any other number all
    // three are hidden.
    const int a = ctx_.State.Units.Alkalinity;
    ESaltActualKH->setVisible(a == 1);
    ESaltActualAlk->setVisible(a == 2);
    ESaltActualAlkPPM->setVisible(a == 3);
    LTankwaterUnity_A->setText(AlkalinityTexts(a).unit);
    // The recipe in use: its name and small picture.
    LCAM_recipe_salting->setText(Language >= 1 && Language <= 7 ? SaltingPageRecipeName(recipe.name[static_cast<size_t>(Language)]) : QString());
    // A recipe number outside the small picture list leaves the previous picture in place.
    const int nr = ctx_.State.CurrentCamRecipeNr;
    if (nr >= 0 && nr < images_.ILCamPicResSml.count()) ImgCAM_recipe_salting_sml->setPicture(images_.ILCamPicResSml.entry(nr));
}

// --- The calculator -----------------------------------------------------------------------------

void SaltingPage::CalcSaltAmount(int SaltCalcMode) {
    const TSaltCalcResult r = ::CalcSaltAmount(model_.CalcInput(SaltCalcMode, LSaltAdapationSpecifiedIn->text()), [](const QString& question) {
        return MessageDlg(question, mtConfirmation, mbYes | mbNo) == mrYes;
    });
    switch (r.outcome) {
    case TSaltCalcOutcome::Error: MessageDlg(r.message, mtError, mbOK); return;
    case TSaltCalcOutcome::Warning:
        // An override cursor set before the calculation would still be in force over the warning,
        // so one level of it is taken back before the dialog opens.
        QApplication::restoreOverrideCursor();
        MessageDlg(r.message, mtWarning, mbOK);
        return;
    case TSaltCalcOutcome::Notice: ShowMessage(r.message); return;
    case TSaltCalcOutcome::Form: break;
    default: return;
    }
    // Stored before the form opens and reached by the Form outcome alone. After an error, a
    // warning or a notice, LastResult still holds the previous successful calculation.
    model_.LastResult = r;
    InfoSaltingForm().Execute(r);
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
    const bool liquidSalt = model_.Choice.CurrentSaltType == 1;
    LFW_HeaderInfo->setText(UiText(liquidSalt ? kRowDesiredSaltWater : kRowFreshWaterVolume));
    LFW_HeaderInfoTotal->setText(liquidSalt ? QString() : UiText(kRowSaltWaterVolume));
    LFWMixed_Header->setVisible(!liquidSalt);
    // The frame's height follows the last visible row. With the positions from build, a liquid
    // salt gives 22 + 18 - 4 = 36 and a dry one 42 + 18 - 4 = 56.
    const QWidget* bottom = liquidSalt ? static_cast<QWidget*>(LFW_Header) : static_cast<QWidget*>(LFWMixed_Header);
    BorderSalChangeWCVol->resize(BorderSalChangeWCVol->width(), bottom->y() + bottom->height() - 4);
    // The mixed volume is painted by UpdateDisplaySalting, so it has to follow whenever the tank
    // or its volume changes.
    UpdateDisplaySalting();
}

// Item 0 is purified water and item 1 tap water. Any other item shows the tap picture but no water
// name, and hides the line with the tap water's values.
void SaltingPage::PaintTapWater() {
    const TWaterValues& w = *ctx_.State.Water;
    const int item = w.Freshwater();
    const bool purified = item == 0;
    for (TImage* i : {Img_FreshwaterSalting01, Img_FreshwaterSaltingTank01}) i->setVisible(purified);
    for (TImage* i : {Img_FreshwaterSalting02, Img_FreshwaterSaltingTank02}) i->setVisible(!purified);
    const QString water = purified ? UiText(kRowPurifiedWater) : item == 1 ? UiText(kRowTapWater) : QString();
    LTapwaterInfoTxt->setText(UiText(kRowMadeOf) + QLatin1Char(' ') + water);
    LTapwaterInfo->setVisible(item == 1);
    // The values are written even while the line is hidden, so they are current as soon as tap
    // water is selected.
    LTapwaterInfo->setText(CAMvalues2Str(w.TapwaterCa(), w.TapwaterKH(), w.TapwaterMg(), ctx_.State.Units));
}

void SaltingPage::BtnCalcSal_NewTank_Click() {
    TPrepareTankForm& form = PrepareTankForm();
    const TTAnkRec* t = model_.selectedTank();
    // The volume is that of the selected tank, or 0 when none is selected. The salt is looked up
    // by its number among the built-in and the user's own salts, so both kinds can be passed on.
    form.SetInputs(SaltRow(model_.Choice.CurrentSaltNr, model_.OwnSalts()), model_.Values.TargetSalinityPsu, t ? t->Vol : 0);
    // The unit system has to be in place before Execute opens the form, and it is set anew at each
    // click because the form is kept between uses.
    form.PrepareUnitSystem = ctx_.State.Units.System;
    form.Execute();
}

// --- Links --------------------------------------------------------------------------------------

void SaltingPage::LSalinityTargetClick() { ctx_.Host.targetsSheet().jumpToSalinityTargets(); }

void SaltingPage::LSalChangeCAMTargetClick() { ctx_.Host.targetsSheet().jumpToCamTargets(std::nullopt); }

void SaltingPage::LTapwaterInfoClick() { ctx_.Host.tanksTab().showTapWater(); }

void SaltingPage::LTankVolumeClick() { ctx_.Host.tanksTab().Change2MyTank(); }

// The format of the readings and its measuring tool are chosen on the tank sheet.
void SaltingPage::LSaltAdapationSpecifiedInClick() { model_.ChooseMeasurementTool(); }

// --- The forms ----------------------------------------------------------------------------------

TInfoSaltingForm& SaltingPage::InfoSaltingForm() {
    if (!infoSaltingForm_) infoSaltingForm_ = new TInfoSaltingForm(model_, ctx_.Host.window());
    return *infoSaltingForm_;
}

TFSaltdata& SaltingPage::SaltDataList() {
    if (!saltDataList_) saltDataList_ = new TFSaltdata(images_, ctx_.Host.window());
    return *saltDataList_;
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
    const int item = list.Execute(model_.CBoxSalt, model_.OwnSalts(), model_.Choice.CurrentSaltNr, ctx_.State.Units);
    // A negative item means that nothing was chosen, and the salt in use stays. Otherwise the
    // choice goes to the model, and the page repaints through the model's signals.
    if (item >= 0) model_.chooseSaltItem(item);
}

void SaltingPage::ShowSaltDisclaimerClick() { SaltDataForm().Execute(); }

// No signal of the salting model leads to PaintTapWater, so the tap water's values, which are
// formatted with the current units, have to be refreshed here.
void SaltingPage::unitsChanged() {
    PaintTapWater();
}

void SaltingPage::retranslate() {
    paintTexts();
}

// Page 3: its values and rules live in the salting model, which the tank sheet's salinity part
// shows as well.
template <>
void PageEntry<SaltingPage>(TPageMaking& m) {
    // Both functions keep m by reference, so it has to exist when they run. The page takes its
    // model from the same registry, so TSaltingModel must be there by the time the page is made.
    m.Pages.add<SaltingPage>({.pages = {Page::Salting}}, m.madeLate<SaltingPage>([&m] {
        return new SaltingPage(m.Ctx, *m.Pages.get<TSaltingModel>(), m.Ctx.Host.page(Page::Salting), m.Images);
    }),
                             [&m](SaltingPage& page) {
                                 // finishPages comes first; in the other order its work on the
                                 // page could cover the format and basis texts painted by the next
                                 // call.
                                 m.finishPages({Page::Salting});
                                 page.paintOverBindings();
                             });
}
