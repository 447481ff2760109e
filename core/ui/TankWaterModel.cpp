#include "core/ui/TankWaterModel.h"

#include <algorithm>
#include <cmath>

#include "core/AppState.h"
#include "core/Numbers.h"
#include "core/Units.h"
#include "core/WaterValues.h"
#include "core/ui/HeldValue.h"
#include "core/ui/LanguageApplication.h"
#include "core/ui/RelDensityCaptions.h"
#include "core/ui/TanksModel.h"
#include "core/ui/UnitSettingsModel.h"
#include "storage/SettingsModel.h"
#include "storage/SettingsLoader.h"

namespace {
using E = TTankWaterModel::TEditor;
// The copy step of the top-off water (the order of the copies between a tank and the pages).
constexpr int kStepTopOffWater = 300;
} // namespace

TTankWaterModel::TTankWaterModel(TPageContext& ctx, const TTanksModel& tanks, const TUnitSettingsModel& units,
                                 const TLanguageApplication& language) : QObject(nullptr), ctx_(ctx), tanks_(tanks) {
    setObjectName(QStringLiteral("TankWaterModel"));
    // The reference temperature's editors start at 25 °C and 77 °F.
    held_[index(E::RelDensTemp)].shown = 25.0;
    held_[index(E::RelDensTempF)].shown = 77.0;

    TTankCopies& copies = ctx_.Host.tanksTab().tankCopies();
    copies.TankDataNimbo2GUI.add(kStepTopOffWater, [this](int TI) {
        if (TI >= 0 && tanks_.count() > 0) paintTankSettings(ctx_.State.TankList[static_cast<size_t>(TI)]);
    });
    copies.GUI2TankDataNimbo.add(kStepTopOffWater, [this](int TI) { takeTankSettings(ctx_.State.TankList[static_cast<size_t>(TI)]); });
    // The water model took the settings file's values; the editors' values follow what it holds,
    // whether its signals ran or not (a value read may equal the one held).
    ctx_.Loader.ApplySettings.add(kStepTopOffWater, [this](const TSettingsModel&) {
        paintRelDensTemp();
        paintTapWater();
    });

    connect(&units, &TUnitSettingsModel::unitsChanged, this, [this] {
        PaintRelDensityHelp();
        UpdateDisplayFreshwater();
    });
    // The captions follow the language; the values follow the water model when another page
    // (the measuring-tool chooser) sets the temperature.
    connect(&language, &TLanguageApplication::applied, this, &TTankWaterModel::PaintRelDensityHelp);
    connect(ctx_.State.Water.get(), &TWaterValues::relDensTempChanged, this, &TTankWaterModel::paintRelDensTemp);

    // What the language bindings rerun by name, and the settings loader after reading and at a
    // first start.
    ctx_.Handlers.setHandler(QStringLiteral("UpdateDisplayFreshwater"), [this] { UpdateDisplayFreshwater(); });
    ctx_.Loader.AfterReading.add(ReadSteps::Freshwater, [this] { RGFreshwaterClick(); });
    ctx_.Loader.FirstStart.add(FirstStartSteps::Freshwater, [this] { RGFreshwaterClick(); });
    // The converter page's captions of its relative densities, which the language bindings set.
    ctx_.Handlers.setText(QStringLiteral("RelDensityUnit"), [this] { return relDensityUnit_; });
    ctx_.Handlers.setText(QStringLiteral("RelDensityUnitAt25"), [this] { return relDensityUnitAt25_; });
}

// --- The editors' values -------------------------------------------------------------------------

int TTankWaterModel::decimals(TEditor e) { return e == E::Ca || e == E::Mg ? 0 : 1; }

double TTankWaterModel::linked(TEditor e) const { return HeldLinked(held_[index(e)]); }

void TTankWaterModel::put(TEditor e, double v) {
    PutHeld(held_[index(e)], v, decimals(e), [this, e] { changed(e); });
    Q_EMIT heldChanged(e);
}

void TTankWaterModel::mirror(TEditor e, double v) {
    if (!HeldStandsFor(linked(e), v)) put(e, v);
}

void TTankWaterModel::userEdit(TEditor e, const THeld& now) {
    held_[index(e)] = now;
    changed(e);
    Q_EMIT heldChanged(e);
}

void TTankWaterModel::changed(TEditor e) {
    switch (e) {
    case E::Ca: SE_TapwaterCaChange(); break;
    case E::Mg: SE_TapwaterMgChange(); break;
    case E::KH: SE_TapwaterKHChange(); break;
    case E::MEq: SE_TapwatermEqChange(); break;
    case E::AlkPPM: SE_TapwaterAlkPPMChange(); break;
    case E::RelDensTemp: SERelDensTempChange(); break;
    default: SERelDensTempFChange(); break;
    }
}

void TTankWaterModel::chooseFreshwater(int i) {
    const int to = i == 0 || i == 1 ? i : -1;
    if (to == freshwater_) return;
    freshwater_ = to;
    RGFreshwaterClick();
}

// --- What the changes run ------------------------------------------------------------------------

void TTankWaterModel::SE_TapwaterKHChange() {
    if (ctx_.State.Units.Alkalinity != 1) return;
    const double dkh = linked(E::KH);
    mirror(E::MEq, dKH2Alkalinity(dkh));
    mirror(E::AlkPPM, dKH2AlkPPM(dkh));
    UpdateDisplayFreshwater();
    MarkCurrentTankChanged(ctx_);
}

void TTankWaterModel::SE_TapwatermEqChange() {
    if (ctx_.State.Units.Alkalinity != 2) return;
    mirror(E::KH, Alkalinity2dKH(linked(E::MEq)));
    mirror(E::AlkPPM, dKH2AlkPPM(linked(E::KH)));
    UpdateDisplayFreshwater();
    MarkCurrentTankChanged(ctx_);
}

void TTankWaterModel::SE_TapwaterAlkPPMChange() {
    if (ctx_.State.Units.Alkalinity != 3) return;
    mirror(E::KH, AlkPPM2dKH(linked(E::AlkPPM)));
    mirror(E::MEq, dKH2Alkalinity(linked(E::KH)));
    UpdateDisplayFreshwater();
    MarkCurrentTankChanged(ctx_);
}

void TTankWaterModel::SE_TapwaterCaChange() {
    UpdateDisplayFreshwater();
    MarkCurrentTankChanged(ctx_);
}

void TTankWaterModel::SE_TapwaterMgChange() {
    UpdateDisplayFreshwater();
    MarkCurrentTankChanged(ctx_);
}

void TTankWaterModel::RGFreshwaterClick() {
    freshwaterShown_ = freshwater_;
    Q_EMIT freshwaterClicked();
    UpdateDisplayFreshwater();
    MarkCurrentTankChanged(ctx_);
}

// The water model takes the values; the pages that show the top-off water follow it.
void TTankWaterModel::UpdateDisplayFreshwater() { storeWater(); }

// The reference temperature: the value of the unit system in use mirrors its twin; the
// salinity pages add their own reaction by name.
void TTankWaterModel::SERelDensTempChange() {
    if (ctx_.State.Units.System == 1) mirror(E::RelDensTempF, Celsius2Fahrenheit(linked(E::RelDensTemp)));
    PaintRelDensityHelp();
    storeRelDensTemp();
    MarkCurrentTankChanged(ctx_);
}

void TTankWaterModel::SERelDensTempFChange() {
    if (ctx_.State.Units.System == 2) mirror(E::RelDensTemp, Fahrenheit2Celsius(linked(E::RelDensTempF)));
    PaintRelDensityHelp();
    storeRelDensTemp();
    MarkCurrentTankChanged(ctx_);
}

// The captions of the reference temperature in the unit system in use.
void TTankWaterModel::PaintRelDensityHelp() {
    const int unitSystem = ctx_.State.Units.System;
    if (unitSystem != 1 && unitSystem != 2) return;
    const TRelDensityCaptions c = RelDensityCaptions(linked(unitSystem == 1 ? E::RelDensTemp : E::RelDensTempF), unitSystem);
    if (c.unit == relDensityUnit_ && c.unitAt25 == relDensityUnitAt25_) return;
    relDensityUnit_ = c.unit;
    relDensityUnitAt25_ = c.unitAt25;
    Q_EMIT relDensityHelpChanged();
}

// --- The copies ----------------------------------------------------------------------------------

void TTankWaterModel::paintTankSettings(TTAnkRec& t) {
    t.relDichteTemp = ShownRelDensTemp(t.relDichteTemp);
    put(E::RelDensTempF, Celsius2Fahrenheit(t.relDichteTemp));
    put(E::RelDensTemp, t.relDichteTemp);
    chooseFreshwater(t.PurifiedWater ? 0 : 1);
    put(E::Ca, t.TapWaterCa);
    put(E::Mg, t.TapWaterMg);
    put(E::KH, t.TapWaterKH);
    put(E::MEq, dKH2Alkalinity(t.TapWaterKH));
    put(E::AlkPPM, dKH2AlkPPM(t.TapWaterKH));
    storeWater();
    storeRelDensTemp();
}

void TTankWaterModel::takeTankSettings(TTAnkRec& t) const {
    t.relDichteTemp = ctx_.State.Units.System == 2 ? Fahrenheit2Celsius(linked(E::RelDensTempF)) : linked(E::RelDensTemp);
    t.PurifiedWater = freshwater_ == 0;
    t.TapWaterCa = RoundToInt(shown(E::Ca));
    t.TapWaterMg = RoundToInt(shown(E::Mg));
    t.TapWaterKH = linked(E::KH);
}

void TTankWaterModel::storeWater() {
    ctx_.State.Water->setTapWater(freshwater_, linked(E::Ca), linked(E::KH), linked(E::Mg));
}

void TTankWaterModel::storeRelDensTemp() { ctx_.State.Water->setRelDensTemp(linked(E::RelDensTemp), linked(E::RelDensTempF)); }

// The values in the order a settings file gives them: the changes run as for a value read.
void TTankWaterModel::paintRelDensTemp() {
    const TWaterValues& w = *ctx_.State.Water;
    const double c = w.RelDensTemp(), f = w.RelDensTempF();
    put(E::RelDensTemp, c);
    put(E::RelDensTempF, f);
    storeRelDensTemp();
}

void TTankWaterModel::paintTapWater() {
    const TWaterValues& w = *ctx_.State.Water;
    const int freshwater = w.Freshwater();
    const double ca = w.TapwaterCa(), kh = w.TapwaterKH(), mg = w.TapwaterMg();
    if (freshwater == 0 || freshwater == 1) chooseFreshwater(freshwater);
    put(E::Ca, ca);
    put(E::Mg, mg);
    put(E::KH, kh);
    put(E::MEq, dKH2Alkalinity(kh));
    put(E::AlkPPM, dKH2AlkPPM(kh));
    storeWater();
}
