/*
 * Turns a timed water sample and two calcium or alkalinity readings into a reactor's daily flow
 * and the consumption it covers in the current tank. An edit runs a handler that clamps the value
 * and then recomputes: volume and minutes go through CalcCaXFlowrate, which stores CaXFlowPerDay
 * and calls CaX_ShowDosage, while the readings go to CaX_ShowDosage without touching the flow.
 * Alkalinity enters the calculation in dKH; the meq/l and ppm editors are twins that write into
 * the dKH editor. The widgets must exist and hold their start values before join connects them,
 * and both calculations stand still while SettingsLoading is set.
 */
#include "dosing/ui/CaReactorPage.h"

#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>

#include "core/AppState.h"
#include "core/Numbers.h"
#include "core/Units.h"
#include "core/ui/TanksTabCalls.h"
#include "core/ui/Artwork.h"
#include "core/ui/PageKit.h"
#include "dosing/ui/CalculatorKit.h"
#include "core/ui/UnitSettings.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "storage/SettingsModel.h"
#include "core/ui/widgets/TextStyle.h"
#include "core/ui/PageRegistry.h"
#include "core/ui/PageNumbers.h"
#include "storage/SettingsLoader.h"
#include "core/ui/TanksModel.h"

namespace {
// One number places both the collecting and the applying of this page's settings, so the two are
// registered at the same step.
constexpr int kStepSettings = 720;
constexpr int kRowMinutes = 2800;

QLabel* step(QWidget* parent, const char* name, int y) {
    QLabel* l = PlacedLabel(parent, name, {16, y, 706, 36}, true);
    SetTextStyle(l, u"font-weight: bold; color: #1c4e80;");
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

// The value the editor shows, put back only when it differs (a clamp of a value set in code: a
// typed one is held in range by the editor itself).
bool clampTo(TFloatSpinEdit* e, double clamped) {
    // True tells the handler to stop: setValue raises Change again, and that second run, with the
    // value now in range, does the calculation.
    if (e->value() == clamped) return false;
    e->setValue(clamped);
    return true;
}
} // namespace

// The page widget becomes the QObject parent and so the owner. ctx is kept as a reference and must
// outlive this object. build comes first because join connects the editors build creates; the
// start values set in build therefore run no handler.
CaReactorPage::CaReactorPage(TPageContext& ctx, const TTanksModel& tanks, QWidget* page) : QObject(page), ctx_(ctx) {
    setObjectName(QStringLiteral("CaReactorPage"));
    build(page);
    join(tanks);
    // The chosen tank's volume, now and whenever the tank sheet has the volumes shown anew.
    connect(&tanks, &TTanksModel::tankVolumesShown, this, &CaReactorPage::ShowTankVolume);
    // The signal reports later changes only, so the first text is set by hand.
    ShowTankVolume(VolumesTank(ctx_.State));
}

// The chosen tank's volume (kept without a tank).
void CaReactorPage::ShowTankVolume(int TI) {
    // An index outside 0 to MaxTanks - 1, such as -1, leaves the old text standing. Only the
    // link's text changes here; CaX_ShowDosage reads the volume from the tank itself.
    if (TI >= 0 && TI < MaxTanks) LCaXTankvol->setText(TankVolumeHeader(ctx_.State.TankList[static_cast<size_t>(TI)].Vol, ctx_.State.Units.System));
}

void CaReactorPage::build(QWidget* page) {
    PageHeader(page, "LHeaderCaXX", 80, 650);
    // 1. Collect the outlet's water.
    step(page, "LCaXMeasureHeader1", 40);
    // 2. How much in how long.
    step(page, "LCaXMeasureHeader2", 80);
    PlacedLabel(page, "Caxx_Txt2_01", {32, 120, 150, 26});
    CaX_Measure_ml = PlacedEditor(page, "CaX_Measure_ml", 0, {186, 120, 80, 26});
    // The unit system is a fixed 1 here, not the user's choice, because CalcCaXFlowrate takes the
    // number as typed, in ml, whatever units are in use.
    PlacedLabel(page, "CaXMeasUnitMl", {270, 120, 50, 26})->setText(UnitText(435, 1));
    PlacedLabel(page, "Caxx_Txt2_02", {324, 120, 90, 26})->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CaX_Measure_mins = PlacedEditor(page, "CaX_Measure_mins", 1, {418, 120, 80, 26});
    unitMin_ = PlacedLabel(page, "CaXMeasUnitMin", {502, 120, 60, 26});
    LCaXFlowrate = PlacedLabel(page, "LCaXFlowrate", {32, 150, 530, 22});
    SetTextStyle(LCaXFlowrate, u"font-weight: bold;");
    SetTextStyle(PlacedLabel(page, "LCaxx_Txt2Hint", {32, 174, 690, 20}, true), u"color: #4a6a8a;");
    SetTextStyle(PlacedLabel(page, "LCaXHintTxtMeasureVol", {32, 194, 690, 36}, true), u"color: #4a6a8a;");

    // 3. The difference at the outlet and in the tank.
    step(page, "LCaXMeasureHeader3", 232);
    RBCaX_Measure_Ca = named(new QRadioButton(page), "RBCaX_Measure_Ca");
    RBCaX_Measure_Ca->setGeometry(32, 300, 150, 26);
    RBCaX_Measure_Alk = named(new QRadioButton(page), "RBCaX_Measure_Alk");
    RBCaX_Measure_Alk->setGeometry(32, 332, 150, 26);
    // The two buttons share a parent, so Qt keeps them exclusive. Nothing is connected yet, so
    // this check runs no handler; join calls it by hand at its end.
    RBCaX_Measure_Ca->setChecked(true);
    PlacedLabel(page, "Caxx_Txt3_01", {186, 270, 220, 26});
    PlacedLabel(page, "Caxx_Txt3_02", {446, 270, 180, 26});
    SECaX_Measure_ReactorCa = PlacedEditor(page, "SECaX_Measure_ReactorCa", 0, {186, 300, 90, 26});
    unitCaReactor_ = PlacedLabel(page, "CaXMeasUnitCaReactor", {280, 300, 70, 26});
    SECaX_Measure_TankCa = PlacedEditor(page, "SECaX_Measure_TankCa", 0, {446, 300, 90, 26});
    unitCaTank_ = PlacedLabel(page, "CaXMeasUnitCaTank", {540, 300, 70, 26});
    // The three reactor editors for alkalinity share one rectangle, as do the three tank editors
    // below. showAlkalinityPair must keep just one of each visible, or they would cover each
    // other.
    SECaX_Measure_ReactorAlk = PlacedEditor(page, "SECaX_Measure_ReactorAlk", 1, {186, 332, 90, 26});
    SECaX_Measure_ReactorAlkMeq = PlacedEditor(page, "SECaX_Measure_ReactorAlkMeq", 2, {186, 332, 90, 26});
    SECaX_Measure_ReactorAlkPPM = PlacedEditor(page, "SECaX_Measure_ReactorAlkPPM", 0, {186, 332, 90, 26});
    PlacedLabel(page, "CaXMeasUnitAlkReactor", {280, 332, 70, 26});
    SECaX_Measure_TankAlk = PlacedEditor(page, "SECaX_Measure_TankAlk", 1, {446, 332, 90, 26});
    SECaX_Measure_TankAlkMeq = PlacedEditor(page, "SECaX_Measure_TankAlkMeq", 2, {446, 332, 90, 26});
    SECaX_Measure_TankAlkPPM = PlacedEditor(page, "SECaX_Measure_TankAlkPPM", 0, {446, 332, 90, 26});
    PlacedLabel(page, "CaXMeasUnitAlkTAnk", {540, 332, 70, 26});

    // The outlet must carry more than the tank water.
    ImgCaX_CheckMeasurements = named(new TImage(page), "ImgCaX_CheckMeasurements");
    ImgCaX_CheckMeasurements->setGeometry(32, 372, 24, 24);
    ImgCaX_CheckMeasurements->setPicture(Artwork::SignPicture(Artwork::Sign::Warning, 22));
    // This text and the sign beside it are shown and hidden together by CaX_ShowDosage, from the
    // result's outletTooLow.
    LCaX_CheckMeasurements = PlacedLabel(page, "LCaX_CheckMeasurements", {62, 368, 660, 34}, true);
    SetTextStyle(LCaX_CheckMeasurements, u"color: #b03000; font-weight: bold;");

    // The result.
    auto* box = named(new QFrame(page), "PanCaXResult");
    box->setGeometry(16, 410, 706, 120);
    // The selector names the frame, so the border and background stay off the labels inside it,
    // which would otherwise inherit the rule. It has to match the name given to the frame above.
    box->setStyleSheet(QStringLiteral("#PanCaXResult { border: 1px solid #c8d4e0; border-radius: 4px; background: white; }"));
    SetTextStyle(PlacedLabel(box, "LCaXResultHeader", {12, 8, 682, 40}, true), u"font-weight: bold;");
    captionCa_ = PlacedLabel(box, "LCaXResultCaTxt", {28, 52, 160, 26});
    LCaXResultCa = PlacedLabel(box, "LCaXResultCa", {192, 52, 200, 26});
    captionAlk_ = PlacedLabel(box, "LCaXResultAlkTxt", {28, 82, 160, 26});
    LCaXResultAlk = PlacedLabel(box, "LCaXResultAlk", {192, 82, 200, 26});
    // The covered consumption is the tank's: its volume, a click away from its settings.
    PlacedLabel(box, "LCaXTankvolTxt", {420, 52, 170, 26})->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Made without text; ShowTankVolume fills it, for the first time at the end of the
    // constructor.
    LCaXTankvol = named(new TLinkLabel({}, box), "LCaXTankvol");
    LCaXTankvol->setGeometry(596, 52, 100, 26);
    LCaXTankvol->setHoverColors(QColor(0, 90, 170), QColor(0, 120, 215));
    SetTextStyle(LCaXTankvol, u"font-weight: bold;");
    for (QLabel* l : {LCaXResultCa, LCaXResultAlk}) SetTextStyle(l, u"font-weight: bold; font-size: 15px; color: #1c4e80;");

    // The start values are the settings model's own, so that a first start saves the same whether
    // the page was made or not; the settings file brings the user's.
    takeValues(ctx_.Settings);
}

// Used by build with no handler connected and by the ApplySettings step with all of them
// connected. The dKH editors must be set before the twins, which are computed from what those
// editors then hold. The twins are set here explicitly because alkChange leaves them alone while
// settings load or another alkalinity unit is in use.
void CaReactorPage::takeValues(const TSettingsModel& m) {
    CaX_Measure_ml->setValue(m.CaX_Measure_ml);
    CaX_Measure_mins->setValue(m.CaX_Measure_mins);
    SECaX_Measure_ReactorCa->setValue(m.SECaX_Measure_ReactorCa);
    SECaX_Measure_TankCa->setValue(m.SECaX_Measure_TankCa);
    SECaX_Measure_ReactorAlk->setValue(m.SECaX_Measure_ReactorAlk);
    SECaX_Measure_TankAlk->setValue(m.SECaX_Measure_TankAlk);
    // The file keeps the dKH values: the twins show the same water whichever unit is in use when
    // the page takes them (at the start, or when it is first shown).
    twinsFollow(SECaX_Measure_ReactorAlk, SECaX_Measure_ReactorAlkMeq, SECaX_Measure_ReactorAlkPPM);
    twinsFollow(SECaX_Measure_TankAlk, SECaX_Measure_TankAlkMeq, SECaX_Measure_TankAlkPPM);
}

void CaReactorPage::join(const TTanksModel& tanks) {
    const std::pair<TFloatSpinEdit*, void (CaReactorPage::*)()> editors[] = {
        {CaX_Measure_ml, &CaReactorPage::CaX_Measure_mlChange},
        {CaX_Measure_mins, &CaReactorPage::CaX_Measure_minsChange},
        {SECaX_Measure_ReactorCa, &CaReactorPage::SECaX_Measure_ReactorCaChange},
        {SECaX_Measure_TankCa, &CaReactorPage::SECaX_Measure_TankCaChange},
        {SECaX_Measure_ReactorAlk, &CaReactorPage::SECaX_Measure_ReactorAlkChange},
        {SECaX_Measure_TankAlk, &CaReactorPage::SECaX_Measure_TankAlkChange},
        {SECaX_Measure_ReactorAlkMeq, &CaReactorPage::SECaX_Measure_ReactorAlkMeqChange},
        {SECaX_Measure_TankAlkMeq, &CaReactorPage::SECaX_Measure_TankAlkMeqChange},
        {SECaX_Measure_ReactorAlkPPM, &CaReactorPage::SECaX_Measure_ReactorAlkPPMChange},
        {SECaX_Measure_TankAlkPPM, &CaReactorPage::SECaX_Measure_TankAlkPPMChange},
    };
    for (const auto& [e, handler] : editors) connect(e, &TFloatSpinEdit::Change, this, handler);
    // An exclusive pair raises toggled twice for one choice, once for the button going off and
    // once for the one going on. Acting only on the latter runs measureBy once.
    connect(RBCaX_Measure_Ca, &QRadioButton::toggled, this, [this](bool on) {
        if (on) RBCaX_Measure_CaClick();
    });
    connect(RBCaX_Measure_Alk, &QRadioButton::toggled, this, [this](bool on) {
        if (on) RBCaX_Measure_AlkClick();
    });
    connect(LCaXTankvol, &TLinkLabel::clicked, this, &CaReactorPage::LCaXTankvolClick);

    // The settings loader has read the way of measuring: its button's handler runs.
    connect(&ctx_.Loader, &TSettingsLoader::reactorMeasureRead, this, [this](bool byCalcium) {
        if (byCalcium) {
            // setChecked on a button that is already checked raises no toggled, so the handler is
            // called directly in that case; otherwise the change of state runs it through the
            // connection above.
            if (RBCaX_Measure_Ca->isChecked()) RBCaX_Measure_CaClick();
            else RBCaX_Measure_Ca->setChecked(true);
        } else {
            if (RBCaX_Measure_Alk->isChecked()) RBCaX_Measure_AlkClick();
            else RBCaX_Measure_Alk->setChecked(true);
        }
    });

    // A tank chosen or its volume edited: the result for its volume.
    ctx_.Host.addPage(*this, *this);
    // Goes straight to the dosage: the tank's volume has no part in the flow, so CaXFlowPerDay
    // stays valid.
    connect(&tanks, &TTanksModel::tankListChanged, this, &CaReactorPage::CaX_ShowDosage);

    ctx_.Loader.CollectSettings.add(kStepSettings, [this](TSettingsModel& m) {
        m.CaX_Measure_ml = static_cast<int>(CaX_Measure_ml->value());
        m.CaX_Measure_mins = CaX_Measure_mins->value();
        m.SECaX_Measure_ReactorCa = SECaX_Measure_ReactorCa->value();
        m.SECaX_Measure_TankCa = SECaX_Measure_TankCa->value();
        m.SECaX_Measure_ReactorAlk = SECaX_Measure_ReactorAlk->value();
        // The twins are stored as they stand, but takeValues reads back only the dKH values and
        // derives the twins from them.
        m.SECaX_Measure_ReactorAlkMeq = SECaX_Measure_ReactorAlkMeq->value();
        m.SECaX_Measure_ReactorAlkPPM = SECaX_Measure_ReactorAlkPPM->value();
        m.SECaX_Measure_TankAlk = SECaX_Measure_TankAlk->value();
        m.SECaX_Measure_TankAlkMeq = SECaX_Measure_TankAlkMeq->value();
        m.SECaX_Measure_TankAlkPPM = SECaX_Measure_TankAlkPPM->value();
        m.CaX_MeasureByCa = CaXMeasureCa;
    });
    ctx_.Loader.ApplySettings.add(kStepSettings, [this](const TSettingsModel& m) {
        takeValues(m);
        (m.CaX_MeasureByCa ? RBCaX_Measure_Ca : RBCaX_Measure_Alk)->setChecked(true);
        // Runs last so that the flow and result are also brought up to date when no editor and no
        // button changed and hence no handler ran. It does nothing while SettingsLoading is set.
        CalcCaXFlowrate();
    });

    // What a typed value below its range becomes, at the commit (Enter, leaving the editor):
    // the handlers below bound a value set in code the same way.
    const std::pair<TFloatSpinEdit*, double> lowest[] = {
        {CaX_Measure_ml, 1}, {CaX_Measure_mins, 0.1}, {SECaX_Measure_ReactorCa, 1}, {SECaX_Measure_TankCa, 1},
        {SECaX_Measure_ReactorAlk, 1}, {SECaX_Measure_TankAlk, 1}, {SECaX_Measure_ReactorAlkMeq, 0}, {SECaX_Measure_TankAlkMeq, 0},
        {SECaX_Measure_ReactorAlkPPM, 0}, {SECaX_Measure_TankAlkPPM, 0}};
    for (const auto& [e, minimum] : lowest) {
        // Only the lower bound is replaced; the upper one is passed back as the editor already had
        // it.
        e->setDesignRange(minimum, e->designMaximum());
        e->setBelowBecomes(minimum);
    }

    paintUnits();
    // Sets which editors are enabled, which alkalinity pair is visible and CaXMeasureCa, none of
    // which build did. The flow is still 0 at this point, so the calculation after it is needed to
    // give the real result.
    RBCaX_Measure_CaClick();
    CalcCaXFlowrate();
}

// The texts are looked up anew on each call, so the same method serves the first display, a change
// of units and a change of language.
void CaReactorPage::paintUnits() {
    const QString ca = UnitText(142, ctx_.State.Units.System);
    unitCaReactor_->setText(ca);
    unitCaTank_->setText(ca);
    unitMin_->setText(UiText(kRowMinutes));
    captionCa_->setText(UiText(96));
    captionAlk_->setText(UiText(144));
}

void CaReactorPage::CalcCaXFlowrate() {
    // While settings load, the editors may hold a mix of old and new values; the last flow, its
    // text and the result are left as they are.
    if (ctx_.Settings.SettingsLoading) return;
    // The leading :: is needed: inside the class the bare name means the member field, not the
    // free function.
    CaXFlowPerDay = ::CaXFlowPerDay(CaX_Measure_ml->value(), CaX_Measure_mins->value());
    LCaXFlowrate->setText(CaXFlowText(CaXFlowPerDay, ctx_.State.Units.System));
    CaX_ShowDosage();
}

// Uses the stored CaXFlowPerDay, so a change of volume or minutes must come through
// CalcCaXFlowrate. Both elements' readings are passed whichever is measured, and measureCa tells
// which one counts. Alkalinity goes in as dKH, and the chosen unit matters only when the result is
// written out.
void CaReactorPage::CaX_ShowDosage() {
    if (ctx_.Settings.SettingsLoading) return;
    const TTAnkRec* tank = ctx_.State.currentTank();
    TCaXInput in;
    in.measureCa = CaXMeasureCa;
    in.reactorCa = SECaX_Measure_ReactorCa->value();
    in.tankCa = SECaX_Measure_TankCa->value();
    in.reactorAlk = SECaX_Measure_ReactorAlk->value();
    in.tankAlk = SECaX_Measure_TankAlk->value();
    in.flowMlPerDay = CaXFlowPerDay;
    // Without a current tank the volume counts as 0 litres rather than the calculation being
    // skipped, so the texts are still refreshed.
    in.tankLitres = tank ? tank->Vol : 0;
    LastResult = CaX_Dosage(in);
    ImgCaX_CheckMeasurements->setVisible(LastResult.outletTooLow);
    LCaX_CheckMeasurements->setVisible(LastResult.outletTooLow);
    LCaXResultCa->setText(CaXCaResultText(LastResult));
    LCaXResultAlk->setText(CaXAlkResultText(LastResult, ctx_.State.Units.Alkalinity));
}

void CaReactorPage::CaX_Measure_mlChange() {
    // The cast drops any fraction before the clamp, since the volume is kept in whole millilitres.
    if (clampTo(CaX_Measure_ml, ClampCaXMl(static_cast<int>(CaX_Measure_ml->value())))) return;
    CalcCaXFlowrate();
}

void CaReactorPage::CaX_Measure_minsChange() {
    if (clampTo(CaX_Measure_mins, ClampCaXMins(CaX_Measure_mins->value()))) return;
    CalcCaXFlowrate();
}

void CaReactorPage::SECaX_Measure_ReactorCaChange() {
    if (clampTo(SECaX_Measure_ReactorCa, ClampCaXCa(SECaX_Measure_ReactorCa->value()))) return;
    CaX_ShowDosage();
}

void CaReactorPage::SECaX_Measure_TankCaChange() {
    if (clampTo(SECaX_Measure_TankCa, ClampCaXCa(SECaX_Measure_TankCa->value()))) return;
    CaX_ShowDosage();
}

// Also runs when twinChange writes into the dKH editor. The unit is then 2 or 3, so the twins are
// not refilled, and the number being typed is not replaced by one converted back from the rounded
// dKH value.
void CaReactorPage::alkChange(TFloatSpinEdit* dKH, TFloatSpinEdit* meq, TFloatSpinEdit* ppm) {
    if (clampTo(dKH, ClampCaXAlk(dKH->value()))) return;
    // Edited in dKH (by the user or the loader), the hidden twins follow, so that another
    // alkalinity unit shows the same water; the twins' handlers act only in their own unit.
    if (ctx_.State.Units.Alkalinity == 1 && !ctx_.Settings.SettingsLoading) twinsFollow(dKH, meq, ppm);
    CaX_ShowDosage();
}

void CaReactorPage::twinsFollow(TFloatSpinEdit* dKH, TFloatSpinEdit* meq, TFloatSpinEdit* ppm) {
    // Their handlers would take the rounded twin back into dKH.
    const QSignalBlocker quietMeq(meq), quietPpm(ppm);
    // For instance, 7 dKH is about 2.5 meq/l or 125 ppm. The blockers last to the end of the
    // method and so cover both calls.
    meq->setValue(dKH2Alkalinity(dKH->value()));
    ppm->setValue(dKH2AlkPPM(dKH->value()));
}

void CaReactorPage::SECaX_Measure_ReactorAlkChange() {
    alkChange(SECaX_Measure_ReactorAlk, SECaX_Measure_ReactorAlkMeq, SECaX_Measure_ReactorAlkPPM);
}

void CaReactorPage::SECaX_Measure_TankAlkChange() {
    alkChange(SECaX_Measure_TankAlk, SECaX_Measure_TankAlkMeq, SECaX_Measure_TankAlkPPM);
}

// Takes unit 2 for meq/l or 3 for ppm. The typed value is turned into dKH, the other twin is set
// from that, and the dKH editor comes last because its handler shows the result.
void CaReactorPage::twinChange(int unit, TFloatSpinEdit* edited, TFloatSpinEdit* dKH, TFloatSpinEdit* other) {
    // Setting the other twin below raises its Change too. Its handler stops here, as its unit is
    // not the one in use, which keeps the twins from calling each other in a circle.
    if (ctx_.State.Units.Alkalinity != unit) return;
    if (clampTo(edited, ClampCaXAlkTwin(edited->value()))) return;
    const double value = edited->value();
    const double inDKH = unit == 2 ? Alkalinity2dKH(value) : AlkPPM2dKH(value);
    // Computed from the unrounded dKH value, so the other twin does not pick up the rounding of
    // the dKH editor.
    other->setValue(unit == 2 ? dKH2AlkPPM(inDKH) : dKH2Alkalinity(inDKH));
    // Setting it runs its handler when the value changes; the result follows in any case.
    if (dKH->value() == RoundFloat(inDKH, dKH->decimals())) CaX_ShowDosage();
    dKH->setValue(inDKH);
}

void CaReactorPage::SECaX_Measure_ReactorAlkMeqChange() {
    twinChange(2, SECaX_Measure_ReactorAlkMeq, SECaX_Measure_ReactorAlk, SECaX_Measure_ReactorAlkPPM);
}
void CaReactorPage::SECaX_Measure_TankAlkMeqChange() {
    twinChange(2, SECaX_Measure_TankAlkMeq, SECaX_Measure_TankAlk, SECaX_Measure_TankAlkPPM);
}
void CaReactorPage::SECaX_Measure_ReactorAlkPPMChange() {
    twinChange(3, SECaX_Measure_ReactorAlkPPM, SECaX_Measure_ReactorAlk, SECaX_Measure_ReactorAlkMeq);
}
void CaReactorPage::SECaX_Measure_TankAlkPPMChange() {
    twinChange(3, SECaX_Measure_TankAlkPPM, SECaX_Measure_TankAlk, SECaX_Measure_TankAlkMeq);
}

// Units.Alkalinity is 1 for dKH, 2 for meq/l and 3 for ppm. Only visibility changes; the values
// were kept in step beforehand, so nothing is converted here.
void CaReactorPage::showAlkalinityPair() {
    const int unit = ctx_.State.Units.Alkalinity;
    SECaX_Measure_ReactorAlk->setVisible(unit == 1);
    SECaX_Measure_TankAlk->setVisible(unit == 1);
    SECaX_Measure_ReactorAlkMeq->setVisible(unit == 2);
    SECaX_Measure_TankAlkMeq->setVisible(unit == 2);
    SECaX_Measure_ReactorAlkPPM->setVisible(unit == 3);
    SECaX_Measure_TankAlkPPM->setVisible(unit == 3);
}

void CaReactorPage::measureBy(bool calcium) {
    SECaX_Measure_ReactorCa->setEnabled(calcium);
    SECaX_Measure_TankCa->setEnabled(calcium);
    // The hidden twins are switched as well, so a later change of unit has only to show another
    // pair.
    for (TFloatSpinEdit* e : {SECaX_Measure_ReactorAlk, SECaX_Measure_ReactorAlkMeq, SECaX_Measure_ReactorAlkPPM, SECaX_Measure_TankAlk,
                              SECaX_Measure_TankAlkMeq, SECaX_Measure_TankAlkPPM})
        e->setEnabled(!calcium);
    showAlkalinityPair();
    // Must be set before CaX_ShowDosage, which reads it.
    CaXMeasureCa = calcium;
    CaX_ShowDosage();
}

void CaReactorPage::RBCaX_Measure_CaClick() { measureBy(true); }
void CaReactorPage::RBCaX_Measure_AlkClick() { measureBy(false); }

void CaReactorPage::LCaXTankvolClick() {
    ctx_.Host.tanksTab().Change2MyTank();
}

// The index is not needed, since CaX_ShowDosage asks the state for the current tank.
void CaReactorPage::tankShown(int) {
    CalcCaXFlowrate();
}

// The inputs belong to the program and not to a tank, so they stay; only the result is worked out
// again.
void CaReactorPage::clear() {
    CalcCaXFlowrate();
}

// The flow and result texts carry units as well, so recalculating is what rewrites them.
void CaReactorPage::unitsChanged() {
    showAlkalinityPair();
    paintUnits();
    CalcCaXFlowrate();
}

void CaReactorPage::retranslate() {
    paintUnits();
    CalcCaXFlowrate();
}

// Page 20.
template <>
void PageEntry<CaReactorPage>(TPageMaking& m) {
    // The tanks model is looked up when the page is made, not at registration. It must exist by
    // then, because the pointer is dereferenced at once, and m, captured by reference, must still
    // be alive.
    m.Pages.add<CaReactorPage>({.pages = {20}},
                               m.madeLate<CaReactorPage>([&m] { return new CaReactorPage(m.Ctx, *m.Pages.get<TTanksModel>(), m.Ctx.Host.page(20)); }),
                               [&m](CaReactorPage&) { m.finishPages({20}); });
}
