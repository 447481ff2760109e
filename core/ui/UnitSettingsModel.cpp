#include "core/ui/UnitSettingsModel.h"

#include <algorithm>

#include "core/AppState.h"
#include "core/Units.h"
#include "core/ui/TanksTabCalls.h"
#include "core/ui/UnitSettings.h"
#include "i18n/UnitTexts.h"
#include "storage/SettingsLoader.h"
#include "storage/SettingsModel.h"

namespace {
// The step of the unit settings among the copies between a tank and the pages: after the tank
// sheet's own fields, before the top-off water and the targets that are shown in these units.
constexpr int kStepUnits = 200;
// The settings' unit values go onto the pages before any value shown in those units.
constexpr int kStepApplyUnits = 50;
// The paint stage: the alkalinity unit right after the salting page's input format (40), with the
// chart's painting held as there.
constexpr int kPaintAlkalinityUnit = 41;

// A list's item as the list selects it: one of its three items, or none.
int listItem(int item) { return item >= 0 && item <= 2 ? item : -1; }
} // namespace

TUnitSettingsModel::TUnitSettingsModel(TPageContext& ctx) : QObject(nullptr), ctx_(ctx) {
    setObjectName(QStringLiteral("UnitSettingsModel"));
    TPageSteps& steps = ctx_.Steps;
    TTankCopies& copies = ctx_.Host.tanksTab().tankCopies();
    copies.TankDataNimbo2GUI.add(kStepUnits, [this](int TI) {
        if (TI >= 0 && ctx_.State.TankCount > 0) paintTank(ctx_.State.TankList[static_cast<size_t>(TI)]);
    });
    copies.GUI2TankDataNimbo.add(kStepUnits, [this](int TI) {
        TTAnkRec& t = ctx_.State.TankList[static_cast<size_t>(TI)];
        t.UsedUnitSystem = ctx_.State.Units.System - 1;
        t.UsedMethodAlkMeasurement = alkalinityItem_;
    });
    ctx_.Loader.CollectSettings.add(kStepApplyUnits, [this](TSettingsModel& m) {
        m.RB_SI_Units = systemChoice_ == 1;
        m.RB_US_Units = systemChoice_ == 2;
        m.CInputAlkalinity = alkalinityItem_;
        m.CBUnitySystemBalLiq = dosingItem_;
    });
    steps.PaintStage.add(kPaintAlkalinityUnit, [this] {
        ctx_.State.ChartPaintSuspended = true;
        CInputAlkalinityChange();
        ctx_.State.ChartPaintSuspended = false;
    });
    ctx_.Loader.ApplySettings.add(kStepApplyUnits, [this](const TSettingsModel& m) {
        // The lists first: selecting in code runs no handler.
        if (m.CInputAlkalinity >= 0 && m.CInputAlkalinity <= 2) setAlkalinityItem(m.CInputAlkalinity);
        if (m.CBUnitySystemBalLiq >= 0 && m.CBUnitySystemBalLiq <= 2) setDosingUnitItem(m.CBUnitySystemBalLiq);
        ctx_.State.Units.DosingVolume = DosingVolumeUnitFromChoice(dosingItem_, ctx_.State.Units.System, ctx_.State.Units.DosingVolume);
        if (m.RB_US_Units) chooseUnitSystem(2);
        else if (m.RB_SI_Units) chooseUnitSystem(1);
    });

    // The language bindings rerun the list's handler by its name.
    ctx_.Handlers.setHandler(QStringLiteral("CInputAlkalinityChange"), [this] { CInputAlkalinityChange(); });
    // The settings loader's: when the line is read, before the pages take the values, the list
    // shows the unit read first; so after reading and at a first start, before the unit pass.
    TSettingsLoader& loader = ctx_.Loader;
    connect(&loader, &TSettingsLoader::alkalinityUnitRead, this, &TUnitSettingsModel::SettingsCInputAlkalinityChange);
    loader.AfterReading.add(ReadSteps::AlkalinityUnit, [this] { SettingsCInputAlkalinityChange(); });
    loader.FirstStart.add(FirstStartSteps::AlkalinityUnit, [this] { SettingsCInputAlkalinityChange(); });
    loader.AfterReading.add(ReadSteps::Units, [this] { UpdateUnits(); });
    loader.FirstStart.add(FirstStartSteps::Units, [this] { UpdateUnits(); });

    // The unit pass shows the container sizes of the dosing unit first, then, after the one-off
    // display and the liquid results, the millilitre sizes again.
    TStepList<>& pass = this->steps(TUnitRun::Pass);
    pass.add(UnitSteps::Pass::SizesOfDosingUnit, [this] {
        if (ctx_.State.Units.DosingVolume == 1) run(TUnitRun::ContainerSizesMl);
        else if (ctx_.State.Units.DosingVolume == 2) run(TUnitRun::ContainerSizesFlOz);
    });
    pass.add(UnitSteps::Pass::SizesInMl, [this] { run(TUnitRun::ContainerSizesMl); });
}

void TUnitSettingsModel::setDosingUnitItem(int item) {
    if (listItem(item) == dosingItem_) return;
    dosingItem_ = listItem(item);
    Q_EMIT choiceChanged();
}

void TUnitSettingsModel::setAlkalinityItem(int item) {
    if (listItem(item) == alkalinityItem_) return;
    alkalinityItem_ = listItem(item);
    Q_EMIT choiceChanged();
}

void TUnitSettingsModel::SettingsCInputAlkalinityChange() {
    const int item = ctx_.Settings.CInputAlkalinity;
    if (item >= 0 && item <= 2) setAlkalinityItem(item);
    CInputAlkalinityChange();
}

void TUnitSettingsModel::chooseUnitSystem(int system) {
    if ((system != 1 && system != 2) || system == systemChoice_) return;
    // Checking one button unchecks the other, before what the click reruns.
    systemChoice_ = system;
    Q_EMIT choiceChanged();
    unitSystemClick(system);
}

void TUnitSettingsModel::chooseAlkalinityUnit(int unit) {
    if (unit < 1 || unit > 3) return;
    setAlkalinityItem(unit - 1);
    CInputAlkalinityChange();
}

void TUnitSettingsModel::unitSystemClick(int system) {
    ctx_.State.Units.System = system;
    ctx_.State.Units.DosingVolume = DosingVolumeUnitFromChoice(dosingItem_, ctx_.State.Units.System, ctx_.State.Units.DosingVolume);
    // The recipe and the nitrate/phosphate reduction in the new units, the unit pass, the
    // four-zone model, the cleared liquid results.
    run(TUnitRun::DosingUnits);
    UpdateUnits();
    run(TUnitRun::SystemChanged);
    MarkCurrentTankChanged(ctx_);
}

void TUnitSettingsModel::CBUnitySystemBalLiqChange() {
    ctx_.State.Units.DosingVolume = DosingVolumeUnitFromChoice(dosingItem_, ctx_.State.Units.System, ctx_.State.Units.DosingVolume);
    // The unit pass, then the recipe and the reduction page in the new dosing units.
    UpdateUnits();
    run(TUnitRun::DosingUnits);
    MarkCurrentTankChanged(ctx_);
}

void TUnitSettingsModel::UpdateUnits() {
    // While the start-up holds the refreshes, the unit changes of one step share one pass.
    ctx_.Steps.Refreshes.run(this, [this] { unitPass(); });
}

void TUnitSettingsModel::unitPass() {
    QWidget* root = ctx_.Host.window();
    ApplyUnitCaptions(root, ctx_.State.Units);
    // The pages built so far follow at once: their captions and shown fields, the volumes.
    Q_EMIT unitsChanged();
    ApplyUnitFields(root, ctx_.State.Units.System, ctx_.State.Units.DosingVolume);
    // The container sizes of the dosing unit shown, then the one-off display emptied, the liquid
    // results cleared, the millilitre sizes again, the grid's unit row and the salinity input
    // format.
    run(TUnitRun::Pass);
}

void TUnitSettingsModel::CInputAlkalinityChange() {
    if (ClearFocus) ClearFocus();
    const int item = alkalinityItem_;
    if (item < 0) return;
    QWidget* root = ctx_.Host.window();
    if (item <= 2) {
        ctx_.State.Units.Alkalinity = item + 1;
        ApplyAlkalinityUnit(root, ctx_.State.Units.Alkalinity);
    }
    // The unit pass, the measurement grid and the documentation panes, the four-zone chart and
    // model, the Balling alkalinity editors: the pages show their editors of the unit.
    UpdateUnits();
    run(TUnitRun::AlkalinityUnit);
    MarkCurrentTankChanged(ctx_);
}

void TUnitSettingsModel::paintTank(TTAnkRec& t) {
    if (t.UsedUnitSystem == 0) {
        ctx_.State.Units.System = 1;
        chooseUnitSystem(1);
    } else if (t.UsedUnitSystem == 1) {
        ctx_.State.Units.System = 2;
        chooseUnitSystem(2);
    }
    // The dosing-unit choice is a program setting (the settings file keeps it), not the tank's.
    UpdateUnits();
    const int alk = std::clamp(t.UsedMethodAlkMeasurement, 0, 2);
    setAlkalinityItem(alk);
    // The editors and captions follow the list: a tank kept in another unit brings its unit.
    if (alk != ctx_.State.Units.Alkalinity - 1) CInputAlkalinityChange();
}
