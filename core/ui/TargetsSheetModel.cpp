/*
 * Keeps the target and limit values of the targets sheet and passes each change on to the shared
 * targets model, the selected tank's record and the gauges. Values arrive through put() (settings,
 * tank switch, reset, changes made elsewhere) or userEdit() (typing), and both can lead to
 * changed(), which updates the targets model, runs the value's handler and emits the gauge limits.
 * Handlers of values that exist in several units convert them with mirror(), but only from the
 * unit in use, which is what stops the conversions from chasing each other. The constructor hooks
 * the same values into the tank copies and into loading and saving of settings, so the targets
 * model must exist by then.
 */
#include "core/ui/TargetsSheetModel.h"

#include <QString>
#include <cmath>

#include "core/AppState.h"
#include "core/Numbers.h"
#include "core/Units.h"
#include "core/ui/HeldValue.h"
#include "core/ui/TanksTabCalls.h"
#include "core/ui/UnitSettings.h"
#include "storage/SettingsLoader.h"
#include "storage/SettingsModel.h"

namespace {
using P = TTargetParam;
// The targets' step among the copies between a tank and the pages: after the units they are
// shown in.
constexpr int kStepTargets = 400;

// What the editor's change runs besides storing into the targets model.
using THandler = void (TTargetsSheetModel::*)();
// Ties one value to the member function that changed() calls for it.
struct THandlerOf {
    P param;
    THandler handler;
};
// Values without a row, such as salinity, conductivity and relative density, only go into the
// targets model when edited; they reach the tank's record with the copy steps added in the
// constructor.
const THandlerOf kHandlers[] = {
    {P::MyStdKh, &TTargetsSheetModel::MyStdKhChange},       {P::MyStdALk, &TTargetsSheetModel::MyStdALkChange},
    {P::MyStdAlkPPM, &TTargetsSheetModel::MyStdAlkPPMChange}, {P::MinKh, &TTargetsSheetModel::MinKhChange},
    {P::MaxKh, &TTargetsSheetModel::MaxKhChange},           {P::MinAlk, &TTargetsSheetModel::MinAlkChange},
    {P::MaxAlk, &TTargetsSheetModel::MaxAlkChange},         {P::MinAlkPPM, &TTargetsSheetModel::MinAlkPPMChange},
    {P::MaxAlkPPM, &TTargetsSheetModel::MaxAlkPPMChange},   {P::MyStdCa, &TTargetsSheetModel::MyStdCaChange},
    {P::MyStdMg, &TTargetsSheetModel::MyStdMgChange},       {P::MyStdTemp, &TTargetsSheetModel::MyStdTempChange},
    {P::MyStdTempF, &TTargetsSheetModel::MyStdTempFChange}, {P::MinCa, &TTargetsSheetModel::MinCaChange},
    {P::MaxCa, &TTargetsSheetModel::MaxCaChange},           {P::MinMg, &TTargetsSheetModel::MinMgChange},
    {P::MaxMg, &TTargetsSheetModel::MaxMgChange},           {P::MinDens, &TTargetsSheetModel::MinDensChange},
    {P::MaxDens, &TTargetsSheetModel::MaxDensChange},
};
// The other targets are program settings; an edit marks the current tank changed.
const P kMarkingTargets[] = {P::MyN2, P::MyN3, P::MyAmmo, P::MyIod, P::MyStro, P::MySi, P::MyK, P::MypH, P::MyPhos};
// The gauge lines of the other parameters' limits (both silicate gauges share one range).
struct TGaugesOf {
    // One limit and the gauge slots that draw it; upper tells the maximum line from the minimum
    // line.
    P param;
    bool upper;
    std::vector<int> gauges;
};
// Calcium and magnesium are left out because their own handlers emit for gauges 4 and 3; a row
// here as well would emit their lines twice.
const std::vector<TGaugesOf>& limitGauges() {
    static const std::vector<TGaugesOf> gauges = {
        {P::MinN2, false, {1}},     {P::MinN3, false, {2}}, {P::MinAmmo, false, {7}},  {P::MinPhos, false, {5}},
        {P::MinPh, false, {8}},     {P::MinSi, false, {9, 10}}, {P::MinStro, false, {11}}, {P::MinK, false, {14}},
        {P::MaxN2, true, {1}},      {P::MaxN3, true, {2}},  {P::MaxAmmo, true, {7}},   {P::MaxPhos, true, {5}},
        {P::MaxPh, true, {8}},      {P::MaxSi, true, {9, 10}}, {P::MaxStro, true, {11}}, {P::MaxK, true, {14}},
    };
    return gauges;
}
} // namespace

// The connection and the steps added here capture this, so the model has to live as long as the
// tank copies and the settings loader can run them.
TTargetsSheetModel::TTargetsSheetModel(TPageContext& ctx) : QObject(nullptr), ctx_(ctx) {
    setObjectName(QStringLiteral("TargetsSheetModel"));
    // A target changed in the targets model elsewhere is put in as the sheet shows a stored one.
    connect(&targets(), &TTargetValues::changed, this, [this](TTargetParam p) {
        // A change that started in this model comes back with the value already held and ends
        // here. NaN never equals itself, so two NaNs are tested for separately; otherwise they
        // would count as a change and be put in again each time.
        const double v = targets().value(p);
        if (linked(p) != v && !(std::isnan(v) && std::isnan(linked(p)))) put(p, v);
    });

    TTankCopies& copies = ctx_.Host.tanksTab().tankCopies();
    // These two steps carry the limits and the Ca, Mg and alkalinity targets; the salinity targets
    // go with the service record's steps below.
    copies.TankDataLocal2GUI.add(kStepTargets, [this](int TI) { tankToPage(TI); });
    copies.GUI2TankDataLocal.add(kStepTargets, [this](int TI) { pageToTank(TI); });
    // The salinity targets travel with the tank's service record.
    copies.TankDataNimbo2GUI.add(kStepTargets, [this](int TI) {
        // Without a tank (-1) or with an empty list the sheet keeps the targets it has.
        if (TI < 0 || ctx_.State.TankCount == 0) return;
        const TTAnkRec& t = ctx_.State.TankList[static_cast<size_t>(TI)];
        put(P::MyStdSal, t.salTarget);
        put(P::MyStdDens, t.densityTarget);
        put(P::MyStdCond, t.conductivityTarget);
        put(P::MyStdDensRel, t.relDensityTarget);
    });
    copies.GUI2TankDataNimbo.add(kStepTargets, [this](int TI) {
        TTAnkRec& t = ctx_.State.TankList[static_cast<size_t>(TI)];
        // Read from the targets model, which keep() and changed() hold level with the sheet's
        // values.
        const TTargetValues& v = targets();
        t.salTarget = v.value(P::MyStdSal);
        t.densityTarget = v.value(P::MyStdDens);
        t.conductivityTarget = v.value(P::MyStdCond);
        t.relDensityTarget = v.value(P::MyStdDensRel);
    });
    // Saving reads the targets model, while loading goes through put(), so that the held values,
    // the handlers and the sheet follow the loaded ones. Both use the same table, so a field added
    // to settingsFields() is saved and loaded alike.
    ctx_.Loader.CollectSettings.add(kStepTargets, [this](TSettingsModel& m) {
        for (const auto& [field, p] : settingsFields()) m.*field = targets().value(p);
    });
    ctx_.Loader.ApplySettings.add(kStepTargets, [this](const TSettingsModel& m) {
        for (const auto& [field, p] : settingsFields()) put(p, m.*field);
    });
}

// The decimals decide more than the display: they settle whether a new value counts as a change in
// put(), and how a stored alkalinity twin is compared in tankToPage().
int TTargetsSheetModel::decimals(TTargetParam p) {
    switch (p) {
    case P::MyStdDens: case P::MinDens: case P::MaxDens:
    case P::MyStdDensRel: case P::MinDensRel: case P::MaxDensRel:
        return 4;
    case P::MyPhos: case P::MinPhos: case P::MaxPhos:
    case P::MyIod: case P::MinIod: case P::MaxIod:
        return 3;
    case P::MyN2: case P::MinN2: case P::MaxN2:
    case P::MyN3: case P::MinN3: case P::MaxN3:
    case P::MyAmmo: case P::MinAmmo: case P::MaxAmmo:
    case P::MypH: case P::MinPh: case P::MaxPh:
    case P::MySi: case P::MinSi: case P::MaxSi:
        return 2;
    case P::MyStdCa: case P::MinCa: case P::MaxCa:
    case P::MyStdMg: case P::MinMg: case P::MaxMg:
    case P::MyK: case P::MinK: case P::MaxK:
        return 0;
    // One decimal covers salinity, conductivity, temperature, strontium and alkalinity in its
    // three units. A parameter added to the enum lands here too unless it gets a case.
    default:
        return 1;
    }
}

double TTargetsSheetModel::shownFor(TTargetParam p, double v) { return HeldShownFor(v, decimals(p)); }

// The held value in full precision, for conversions and precise fields; shown() gives it as the
// editor displays it.
double TTargetsSheetModel::linked(TTargetParam p) const { return HeldLinked(held_[index(p)]); }

// The callback runs changed() when the shown value changes. A smaller move, such as dKH 8.01 to
// 8.04, both shown as 8.0, skips the handlers, and keep() then brings the targets model up to
// date. heldChanged is emitted in both cases, after any values that the handler mirrored have sent
// theirs.
void TTargetsSheetModel::put(TTargetParam p, double v) {
    PutHeld(held_[index(p)], v, decimals(p), [this, p] { changed(p); });
    keep(p);
    Q_EMIT heldChanged(p);
}

// A held value that already stands for the converted one stays, so converting there and back does
// not replace a precise value with a slightly different one. The targets model is still brought
// level with it.
void TTargetsSheetModel::mirror(TTargetParam p, double v) {
    if (!HeldStandsFor(linked(p), v)) put(p, v);
    else keep(p);
}

// The new state is stored first because changed() and the handlers read it through linked() and
// shown(). Unlike put(), this runs them even when the value is the same as before.
void TTargetsSheetModel::userEdit(TTargetParam p, const THeld& now) {
    held_[index(p)] = now;
    changed(p);
    Q_EMIT heldChanged(p);
}

// Uses keepValue() where changed() uses editValue(): this path is for values that settle without a
// change on the sheet.
void TTargetsSheetModel::keep(TTargetParam p) {
    // A value whose shown value changed has gone into the model from its change already.
    const double v = linked(p);
    if (targets().value(p) != v) targets().keepValue(p, v);
}

void TTargetsSheetModel::changed(TTargetParam p) {
    // Into the model first: the pages that read the value follow it before the sheet's own
    // handler stores it into the tank and marks the tank changed.
    targets().editValue(p, linked(p));
    // A handler may mirror into other values, whose own changed() then runs to its end inside this
    // call, before the marking and the gauge lines below.
    for (const THandlerOf& h : kHandlers)
        if (h.param == p) (this->*h.handler)();
    for (const P m : kMarkingTargets)
        if (m == p) MarkCurrentTankChanged(ctx_);
    for (const TGaugesOf& g : limitGauges())
        if (g.param == p) limitLines(g.gauges, g.upper, p);
}

TTargetValues& TTargetsSheetModel::targets() { return *ctx_.State.Targets; }

// The settings file's fields with their values.
const std::vector<std::pair<double TSettingsModel::*, TTargetParam>>& TTargetsSheetModel::settingsFields() {
    using M = TSettingsModel;
    // Pairs of member pointer and parameter let one loop copy in either direction. The rows are
    // applied in this order, so each dKH value goes in before its meq/l and ppm twins.
    static const std::vector<std::pair<double M::*, P>> fields = {
        {&M::MyStdSal, P::MyStdSal},   {&M::MyStdDens, P::MyStdDens}, {&M::MyStdCond, P::MyStdCond},   {&M::MyStdMg, P::MyStdMg},
        {&M::MyStdCa, P::MyStdCa},     {&M::MyStdTemp, P::MyStdTemp}, {&M::MyStdTempF, P::MyStdTempF}, {&M::MinSal, P::MinSal},
        {&M::MaxSal, P::MaxSal},       {&M::MinDens, P::MinDens},     {&M::MaxDens, P::MaxDens},       {&M::MinCond, P::MinCond},
        {&M::MaxCond, P::MaxCond},     {&M::MinMg, P::MinMg},         {&M::MaxMg, P::MaxMg},           {&M::MinCa, P::MinCa},
        {&M::MaxCa, P::MaxCa},         {&M::MyN2, P::MyN2},           {&M::MyN3, P::MyN3},             {&M::MyStdKh, P::MyStdKh},
        {&M::MyStdALk, P::MyStdALk},   {&M::MyStdAlkPPM, P::MyStdAlkPPM}, {&M::MinKh, P::MinKh},       {&M::MinAlk, P::MinAlk},
        {&M::MinAlkPPM, P::MinAlkPPM}, {&M::MaxKh, P::MaxKh},         {&M::MaxAlk, P::MaxAlk},         {&M::MaxAlkPPM, P::MaxAlkPPM},
        {&M::MyAmmo, P::MyAmmo},       {&M::MySi, P::MySi},           {&M::MyStro, P::MyStro},         {&M::MyK, P::MyK},
        {&M::MyIod, P::MyIod},         {&M::MyStdDensRel, P::MyStdDensRel}, {&M::MinDensRel, P::MinDensRel},
        {&M::MaxDensRel, P::MaxDensRel}, {&M::MinN2, P::MinN2},       {&M::MaxN2, P::MaxN2},
        {&M::MinN3, P::MinN3},         {&M::MaxN3, P::MaxN3},         {&M::MyPhos, P::MyPhos},
        {&M::MinPhos, P::MinPhos},     {&M::MaxPhos, P::MaxPhos},     {&M::MinAmmo, P::MinAmmo},
        {&M::MaxAmmo, P::MaxAmmo},     {&M::MypH, P::MypH},           {&M::MinPh, P::MinPh},
        {&M::MaxPh, P::MaxPh},         {&M::MinSi, P::MinSi},         {&M::MaxSi, P::MaxSi},
        {&M::MinStro, P::MinStro},     {&M::MaxStro, P::MaxStro},     {&M::MinK, P::MinK},
        {&M::MaxK, P::MaxK},           {&M::MinIod, P::MinIod},       {&M::MaxIod, P::MaxIod},
    };
    return fields;
}

// Null when the index lies outside the slots, in which case the handlers skip storing. The bound
// is the number of slots, not of tanks in use.
TTAnkRec* TTargetsSheetModel::selectedTank() {
    const int i = ctx_.State.SelectedTankIndex;
    return i >= 0 && i < MaxTanks ? &ctx_.State.TankList[static_cast<size_t>(i)] : nullptr;
}

// Only the unit in use converts: 1 is dKH, 2 meq/l, 3 ppm. With unit 1 the two mirrors run the
// meq/l and ppm handlers, which see a unit other than their own and only store. Without that test
// each conversion would set off the next.
void TTargetsSheetModel::MyStdKhChange() {
    const double dkh = linked(P::MyStdKh);
    if (ctx_.State.Units.Alkalinity == 1) {
        mirror(P::MyStdALk, dKH2Alkalinity(dkh));
        mirror(P::MyStdAlkPPM, dKH2AlkPPM(dkh));
    }
    // The dKH target is stored in full precision, its twins as shown; tankToPage() relies on this
    // to recover the exact value.
    if (TTAnkRec* k = selectedTank()) k->dKHTarget = linked(P::MyStdKh);
    MarkCurrentTankChanged(ctx_);
}

void TTargetsSheetModel::MyStdALkChange() {
    if (ctx_.State.Units.Alkalinity == 2) {
        mirror(P::MyStdKh, Alkalinity2dKH(linked(P::MyStdALk)));
        // ppm is worked out from the dKH value now held, not from the meq/l entry, so this line
        // has to follow the mirror into dKH. If dKH kept its earlier precise value, ppm agrees
        // with that one.
        mirror(P::MyStdAlkPPM, dKH2AlkPPM(linked(P::MyStdKh)));
    }
    if (TTAnkRec* k = selectedTank()) k->AlkTarget = shown(P::MyStdALk);
    MarkCurrentTankChanged(ctx_);
}

void TTargetsSheetModel::MyStdAlkPPMChange() {
    if (ctx_.State.Units.Alkalinity == 3) {
        // As with meq/l, dKH is the hub: it is set first and the third unit is derived from it.
        mirror(P::MyStdKh, AlkPPM2dKH(linked(P::MyStdAlkPPM)));
        mirror(P::MyStdALk, dKH2Alkalinity(linked(P::MyStdKh)));
    }
    if (TTAnkRec* k = selectedTank()) k->AlkPPMTarget = shown(P::MyStdAlkPPM);
    MarkCurrentTankChanged(ctx_);
}

// The limits mirror like the target; they are stored without marking the tank.
void TTargetsSheetModel::MinKhChange() {
    const double dkh = linked(P::MinKh);
    if (ctx_.State.Units.Alkalinity == 1) {
        mirror(P::MinAlk, dKH2Alkalinity(dkh));
        mirror(P::MinAlkPPM, dKH2AlkPPM(dkh));
    }
    if (TTAnkRec* k = selectedTank()) k->dKHMin = dkh;
}

void TTargetsSheetModel::MaxKhChange() {
    const double dkh = linked(P::MaxKh);
    if (ctx_.State.Units.Alkalinity == 1) {
        mirror(P::MaxAlk, dKH2Alkalinity(dkh));
        mirror(P::MaxAlkPPM, dKH2AlkPPM(dkh));
    }
    if (TTAnkRec* k = selectedTank()) k->dKHMax = dkh;
}

void TTargetsSheetModel::MinAlkChange() {
    if (ctx_.State.Units.Alkalinity == 2) {
        // The dKH limit must be mirrored before the next line reads it back for the ppm limit.
        mirror(P::MinKh, Alkalinity2dKH(linked(P::MinAlk)));
        mirror(P::MinAlkPPM, dKH2AlkPPM(linked(P::MinKh)));
    }
    if (TTAnkRec* k = selectedTank()) k->AlkMin = shown(P::MinAlk);
}

void TTargetsSheetModel::MaxAlkChange() {
    if (ctx_.State.Units.Alkalinity == 2) {
        mirror(P::MaxKh, Alkalinity2dKH(linked(P::MaxAlk)));
        mirror(P::MaxAlkPPM, dKH2AlkPPM(linked(P::MaxKh)));
    }
    if (TTAnkRec* k = selectedTank()) k->AlkMax = shown(P::MaxAlk);
}

void TTargetsSheetModel::MinAlkPPMChange() {
    if (ctx_.State.Units.Alkalinity == 3) {
        mirror(P::MinKh, AlkPPM2dKH(linked(P::MinAlkPPM)));
        mirror(P::MinAlk, dKH2Alkalinity(linked(P::MinKh)));
    }
    if (TTAnkRec* k = selectedTank()) k->AlkPPMMin = shown(P::MinAlkPPM);
}

void TTargetsSheetModel::MaxAlkPPMChange() {
    if (ctx_.State.Units.Alkalinity == 3) {
        mirror(P::MaxKh, AlkPPM2dKH(linked(P::MaxAlkPPM)));
        mirror(P::MaxAlk, dKH2Alkalinity(linked(P::MaxKh)));
    }
    if (TTAnkRec* k = selectedTank()) k->AlkPPMMax = shown(P::MaxAlkPPM);
}

void TTargetsSheetModel::MyStdCaChange() {
    // The tank holds calcium and magnesium as whole numbers, taken from the value as the editor
    // shows it.
    if (TTAnkRec* k = selectedTank()) k->CaTarget = RoundToInt(shown(P::MyStdCa));
    MarkCurrentTankChanged(ctx_);
}

void TTargetsSheetModel::MyStdMgChange() {
    if (TTAnkRec* k = selectedTank()) k->MgTarget = RoundToInt(shown(P::MyStdMg));
    MarkCurrentTankChanged(ctx_);
}

// With system 1 Celsius leads, with system 2 Fahrenheit: 25 °C puts 77 °F into the twin, whose
// handler then sees system 1 and stops. The temperature is neither stored in the tank here nor
// does it mark the tank changed.
void TTargetsSheetModel::MyStdTempChange() {
    if (ctx_.State.Units.System == 1) mirror(P::MyStdTempF, Celsius2Fahrenheit(linked(P::MyStdTemp)));
}

void TTargetsSheetModel::MyStdTempFChange() {
    if (ctx_.State.Units.System == 2) mirror(P::MyStdTemp, Fahrenheit2Celsius(linked(P::MyStdTempF)));
}

// Nothing is emitted until the main window is ready. A limit can serve several gauges: the
// silicate minimum is sent once for slot 9 and once for slot 10.
void TTargetsSheetModel::limitLines(const std::vector<int>& gauges, bool upper, TTargetParam p) {
    if (!ctx_.State.MainGuiReady) return;
    for (const int slot : gauges) Q_EMIT targetLimitChanged(slot, upper, linked(p));
}

// The calcium and magnesium limits draw their lines and go into the chosen tank as whole numbers.
void TTargetsSheetModel::MinCaChange() {
    limitLines({4}, false, P::MinCa);
    // Before the main window is ready the record is left alone, so a limit put in by then does not
    // overwrite the one stored in the tank. The dKH and density limits have no such condition.
    if (TTAnkRec* k = ctx_.State.MainGuiReady ? selectedTank() : nullptr) k->CaMin = RoundToInt(shown(P::MinCa));
}
void TTargetsSheetModel::MaxCaChange() {
    limitLines({4}, true, P::MaxCa);
    if (TTAnkRec* k = ctx_.State.MainGuiReady ? selectedTank() : nullptr) k->CaMax = RoundToInt(shown(P::MaxCa));
}
void TTargetsSheetModel::MinMgChange() {
    limitLines({3}, false, P::MinMg);
    if (TTAnkRec* k = ctx_.State.MainGuiReady ? selectedTank() : nullptr) k->MgMin = RoundToInt(shown(P::MinMg));
}
void TTargetsSheetModel::MaxMgChange() {
    limitLines({3}, true, P::MaxMg);
    if (TTAnkRec* k = ctx_.State.MainGuiReady ? selectedTank() : nullptr) k->MgMax = RoundToInt(shown(P::MaxMg));
}
// The density limits are stored in full precision, since four shown decimals would cut them, and
// without marking the tank changed.
void TTargetsSheetModel::MinDensChange() {
    if (TTAnkRec* k = selectedTank()) k->DensMin = linked(P::MinDens);
}
void TTargetsSheetModel::MaxDensChange() {
    if (TTAnkRec* k = selectedTank()) k->DensMax = linked(P::MaxDens);
}

// Going through put() makes a reset act like any other change: handlers run for values that change
// on the sheet, so the selected tank's record follows.
void TTargetsSheetModel::ResetWPTargets() {
    for (const auto& [p, value] : TTargetValues::StartValues()) put(p, value);
}

// TI must be a valid slot, as it indexes the list directly.
void TTargetsSheetModel::tankToPage(int TI) {
    const TTAnkRec& k = ctx_.State.TankList[static_cast<size_t>(TI)];
    // The values are copied out before the first put(), because the handlers write into the
    // selected tank's record, which may be this very one.
    const std::pair<P, double> values[] = {
        {P::MinSal, k.SalMin},   {P::MaxSal, k.SalMax},   {P::MinDens, k.DensMin},       {P::MaxDens, k.DensMax},
        {P::MinCond, k.CondMin}, {P::MaxCond, k.CondMax}, {P::MinDensRel, k.DensRelMin}, {P::MaxDensRel, k.DensRelMax},
        {P::MyStdCa, static_cast<double>(k.CaTarget)}, {P::MinCa, static_cast<double>(k.CaMin)}, {P::MaxCa, static_cast<double>(k.CaMax)},
        {P::MyStdMg, static_cast<double>(k.MgTarget)}, {P::MinMg, static_cast<double>(k.MgMin)}, {P::MaxMg, static_cast<double>(k.MgMax)},
        {P::MyStdKh, k.dKHTarget}, {P::MinKh, k.dKHMin}, {P::MaxKh, k.dKHMax},
    };
    for (const auto& [p, value] : values) put(p, value);
    // The meq/l and ppm twins, which hold the dKH values with their editors' decimals. The twin's
    // own field holds the value as its editor showed it; while that agrees with the dKH value at
    // the editor's decimals, the editor takes the precise conversion, so that its mirror back
    // into dKH gives the stored dKH value.
    const double dkh[] = {k.dKHTarget, k.dKHMin, k.dKHMax};
    // Read after the dKH values went in: with dKH in use and this tank selected, the mirrors may
    // already have written these fields. The dKH values are copied above for the loops below,
    // whose puts can write dKH back in the same way.
    const double meq[] = {k.AlkTarget, k.AlkMin, k.AlkMax};
    const double ppm[] = {k.AlkPPMTarget, k.AlkPPMMin, k.AlkPPMMax};
    const P meqParams[] = {P::MyStdALk, P::MinAlk, P::MaxAlk};
    const P ppmParams[] = {P::MyStdAlkPPM, P::MinAlkPPM, P::MaxAlkPPM};
    // If the dKH value converts to 2.857 meq/l and the field holds 2.9, both round to 2.9 at one
    // decimal and 2.857 goes in. A field of 3.1 disagrees and goes in as it is.
    const auto twin = [this](P p, double storedTwin, double fromDkh) {
        const int d = decimals(p);
        put(p, RoundFloat(storedTwin, d) == RoundFloat(fromDkh, d) ? fromDkh : storedTwin);
    };
    for (int i = 0; i < 3; ++i) twin(meqParams[i], meq[i], dKH2Alkalinity(dkh[i]));
    for (int i = 0; i < 3; ++i) twin(ppmParams[i], ppm[i], dKH2AlkPPM(dkh[i]));
}

// The reverse of tankToPage(), writing straight into the record without running handlers or
// marking the tank. Salinity, density, conductivity and dKH keep their full precision.
void TTargetsSheetModel::pageToTank(int TI) {
    TTAnkRec& k = ctx_.State.TankList[static_cast<size_t>(TI)];
    k.SalMin = linked(P::MinSal);
    k.SalMax = linked(P::MaxSal);
    k.DensMin = linked(P::MinDens);
    k.DensMax = linked(P::MaxDens);
    k.CondMin = linked(P::MinCond);
    k.CondMax = linked(P::MaxCond);
    k.DensRelMin = linked(P::MinDensRel);
    k.DensRelMax = linked(P::MaxDensRel);
    // Rounded from the shown value, so the record holds the same whole number that the user sees
    // and that the edit handlers store.
    k.CaTarget = RoundToInt(shown(P::MyStdCa));
    k.CaMin = RoundToInt(shown(P::MinCa));
    k.CaMax = RoundToInt(shown(P::MaxCa));
    k.MgTarget = RoundToInt(shown(P::MyStdMg));
    k.MgMin = RoundToInt(shown(P::MinMg));
    k.MgMax = RoundToInt(shown(P::MaxMg));
    k.dKHTarget = linked(P::MyStdKh);
    k.dKHMin = linked(P::MinKh);
    k.dKHMax = linked(P::MaxKh);
    // Stored as shown, the form that tankToPage() compares with the converted dKH value.
    k.AlkTarget = shown(P::MyStdALk);
    k.AlkMin = shown(P::MinAlk);
    k.AlkMax = shown(P::MaxAlk);
}
