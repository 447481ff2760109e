/*
 * Holds the recipe in use with its container sizes, concentration mode and dose speed, and does
 * the recipe tab's work as long as that tab is not made. Tank data, settings and unit changes
 * arrive through registered steps, which either run the handlers here or signal the tab. A handler
 * typically updates the held values, recomputes the containers, marks the tank as changed and ends
 * in publish(), which copies the state to the shared calculation values and announces it.
 * AppState's GuiUpdating and MainGuiReady flags decide how far a handler goes.
 */
#include "dosing/ui/RecipeInUse.h"

#include <algorithm>
#include <utility>

#include "core/AppState.h"
#include "core/TankList.h"
#include "core/Units.h"
#include "core/ui/PageContext.h"
#include "core/ui/TanksTabCalls.h"
#include "core/ui/UnitSettings.h"
#include "core/ui/UnitSettingsCalls.h"
#include "dosing/BallingChem.h"
#include "dosing/LiquidDosing.h"
#include "core/ui/widgets/Controls.h"
#include "storage/SettingsLoader.h"
#include "storage/SettingsModel.h"
#include "tables/CamRecipes.h"

namespace {
// A container size as its editor holds it: whole ml, and 1000 for none.
double mlEditorValue(double ml) { return ShownContainerSize(RoundToInt(ml)); }
} // namespace

// Without a current tank the day's input keeps the values it came with, so the caller's defaults
// stand.
void TakeTankDay(AppState& s, TBallingDayInput& day) {
    if (const TTAnkRec* t = s.TankCount > 0 ? s.currentTank() : nullptr) {
        day.WaterVolume = t->Vol;
        day.CaPerDay = t->caAlkMgConsumptionCa;
        day.AlkPerDay = t->caAlkMgConsumptionAlk;
        day.MgPerDay = t->caAlkMgConsumptionMg;
    }
}

// Copies a tank's own recipe into the settings and returns its concentration mode, 0 to 2. The
// result is -1 if there is nothing to copy, and also if the recipe was copied but names no valid
// mode; callers then keep the mode they have.
int TakeTankOwnRecipe(TPageContext& ctx, int TI) {
    AppState& s = ctx.State;
    if (TI < 0 || TI >= MaxTanks || s.TankCount == 0) return -1;
    const TTAnkRec& t = s.TankList[static_cast<size_t>(TI)];
    // Number 0 is the user's own recipe. A tank on any other recipe needs no copy, and the own
    // recipe in the settings must not be overwritten from it.
    if (BoundedCamRecipeNr(t.ballingInt) != 0) return -1;
    TRecipeEditors e = TankRecipeBlock(t);
    if (!s.StartupDone) {
        // Until the start-up is over the water contents and purities stay those the settings keep.
        const TRecipeEditors kept = RecipeEditorValues(ctx.Settings.OwnRecipe);
        // These nine values are put back before the write below, which would otherwise replace
        // them with the tank's.
        e.WaterCaCl2 = kept.WaterCaCl2;
        e.WaterMgCl2 = kept.WaterMgCl2;
        e.WaterMgSO4 = kept.WaterMgSO4;
        e.PurityCa = kept.PurityCa;
        e.PurityAlk = kept.PurityAlk;
        e.PurityMg = kept.PurityMg;
        e.PurityCaDry = kept.PurityCaDry;
        e.PurityAlkDry = kept.PurityAlkDry;
        e.PurityMgDry = kept.PurityMgDry;
    }
    ApplyEditorsToRecipe(e, ctx.Settings.OwnRecipe);
    return e.ConcentrationMode >= 0 && e.ConcentrationMode <= 2 ? e.ConcentrationMode : -1;
}

// Shows a tank's recipe through the caller's functions, so that different owners of the list can
// use it. The caller must have set CurrentCamRecipeNr for the tank already, since select gets that
// number.
void ShowTankRecipe(TPageContext& ctx, int TI, const std::function<void(int)>& select, const std::function<void()>& apply,
                    const std::function<void()>& adapt) {
    AppState& s = ctx.State;
    if (TI < 0 || s.TankCount == 0) return;
    select(s.CurrentCamRecipeNr);
    // In the first pass the handler stops after announcing the recipe's name; the second, with the
    // flag cleared, loads values and containers.
    s.GuiUpdating = true;
    apply();
    s.GuiUpdating = false;
    // The names alone would leave the previous tank's recipe in the editors: apply it.
    apply();
    // An empty adapt function means the adaptation is run by the host's recipe object.
    if (adapt) adapt();
    else ctx.Host.recipeInUse().applyCaAlkAdaptation();
}

// The recipe number is settled first because select and apply both work from it. A start tank
// outside the slots gives the default recipe. The unit choice comes last, after the recipe has set
// its values.
void ShowStartRecipe(TPageContext& ctx, TRecipeInUse& inUse, const std::function<void(int)>& select, const std::function<void()>& apply) {
    AppState& s = ctx.State;
    const int start = s.SelectedTankAtStart;
    s.CurrentCamRecipeNr = start >= 0 && start < MaxTanks ? BoundedCamRecipeNr(s.TankList[static_cast<size_t>(start)].ballingInt)
                                                          : kDefaultCamRecipeNr;
    select(s.CurrentCamRecipeNr);
    Q_EMIT inUse.correctionShownLiquid();
    apply();
    ctx.Host.applyDosingUnitChoice();
}

// The sizes are written straight into the arrays, so no change handler runs before the object is
// ready; handlers and steps are registered at the end.
TRecipeInUse::TRecipeInUse(TPageContext& ctx, TBallingResults& balling) : ctx_(ctx), balling_(balling) {
    // The tab's start values: its list on the recipe in use, 2 l containers.
    selectRecipe(ctx_.State.CurrentCamRecipeNr);
    ml_.fill(2000);
    // With unit setting 1 the ounces are derived from the millilitres, so they must agree from the
    // start.
    oz_.fill(ctx_.State.Units.DosingVolume == 1 ? MilliLiter2Fl_oz(2000) : 3.4);
    registerHandlers();
    registerSteps();
}

// Keeps a pointer without owning the tab. From now on the adaptation, consumption and
// listed-recipe calls below are passed to it.
void TRecipeInUse::handOver(IRecipeInUseTab& tab) {
    tab_ = &tab;
    // Its list on the entry it would show (its own steps take the rest).
    tab.SelectRecipe(selected_);
}

// Translates a row into a recipe number by way of the name list, as list position and number can
// differ. It applies nothing: ComboR_CAMRecipeTypeChange() later reads listed_.
void TRecipeInUse::selectRecipe(int row) {
    selected_ = row;
    const QStringList list = CamRecipeNameList();
    listed_ = ItemIndex2CAM_Nr(list, RecipeListIndex(list, row));
}

void TRecipeInUse::showEditors(const TRecipeEditors& e) {
    // The tab's groups keep their choice where the recipe names none of theirs.
    const int sepTraceMode = editors_.SepTraceMode, sepTraceForm = editors_.SepTraceLiqDry, waterchange = editors_.WaterchangeMode;
    editors_ = e;
    if (e.SepTraceMode < 0 || e.SepTraceMode > 4) editors_.SepTraceMode = sepTraceMode;
    if (e.SepTraceLiqDry < 0 || e.SepTraceLiqDry > 1) editors_.SepTraceLiqDry = sepTraceForm;
    if (e.WaterchangeMode < 0 || e.WaterchangeMode > 2) editors_.WaterchangeMode = waterchange;
}

void TRecipeInUse::markTank() { MarkCurrentTankChanged(ctx_); }

// Everything registered here checks active() when it is called, not when it is registered, so one
// registration stays right after the tab is made.
void TRecipeInUse::registerHandlers() {
    // Each answers while the tab is not made; the tab made sets its own in their place.
    const auto whileActive = [this](auto&& call) {
        return [this, call = std::forward<decltype(call)>(call)] {
            if (active()) call();
        };
    };
    // What the language bindings run by name. The trace lists' units are the tab's own: nothing
    // to keep until it is made.
    THandlerRegistry& h = ctx_.Handlers;
    for (const char* n : {"SEMsSatCaChange", "SEMsSatAlkChange", "SEMsSatMgChange", "SEMsSatSaltChange"})
        h.setHandler(QString::fromLatin1(n), whileActive([this] { containersChanged(); }));
    // Empty handlers, so that running these names before the tab exists finds something to call.
    for (int k = 1; k <= 4; ++k) h.setHandler(QStringLiteral("ComboTraceType%1Change").arg(k), [] {});

    // What the settings loader and the unit settings rerun: this object's own handler while the
    // tab is not made, the tab's once it is (told by the signal).
    const auto ownOrTab = [this](void (TRecipeInUse::*own)(), void (TRecipeInUse::*tab)()) {
        // Pairs a method of this class with a signal; the signal leaves the work to the tab.
        return [this, own, tab] {
            if (active()) (this->*own)();
            else Q_EMIT(this->*tab)();
        };
    };
    // One function serves three occasions: before the tank slots are filled, after the settings
    // are read and after a change of dosing units.
    const auto apply = ownOrTab(&TRecipeInUse::ComboR_CAMRecipeTypeChange, &TRecipeInUse::recipeApplyDue);
    TSettingsLoader& loader = ctx_.Loader;
    connect(&loader, &TSettingsLoader::tankSlotsAboutToBeFilled, this, apply);
    loader.AfterReading.add(ReadSteps::Recipe, apply);
    ctx_.Host.call<IUnitSettings>().steps(TUnitRun::DosingUnits).add(UnitSteps::DosingUnits::Recipe, apply);
    // The settings loader, right after the recipe in use was read: the list's entry (what the
    // recipe shows and hides is the tab's own).
    connect(&loader, &TSettingsLoader::recipeInUseRead, this, [this] {
        if (active()) selectRecipe(ctx_.State.CurrentCamRecipeNr);
        else Q_EMIT recipeEntryDue();
    });
    // The whole handler of the adaptation, with or without the tab: its part, then the pages'.
    loader.AfterReading.add(ReadSteps::CaAlkAdaptation, [this] { applyCaAlkAdaptation(); });
    loader.AfterReading.add(ReadSteps::DoseSpeed, ownOrTab(&TRecipeInUse::RGCAMAlkDoseSpeedClick, &TRecipeInUse::doseSpeedDue));
    // The two shares and the salt choice all go into the same container calculation, so here one
    // handler does for the three. The tab gets a separate signal for each.
    loader.AfterReading.add(ReadSteps::AlkShare, ownOrTab(&TRecipeInUse::containersChanged, &TRecipeInUse::alkShareDue));
    loader.AfterReading.add(ReadSteps::MgShare, ownOrTab(&TRecipeInUse::containersChanged, &TRecipeInUse::mgShareDue));
    loader.AfterReading.add(ReadSteps::SaltFree, ownOrTab(&TRecipeInUse::containersChanged, &TRecipeInUse::saltFreeDue));
    for (const bool ounces : {false, true})
        ctx_.Host.call<IUnitSettings>()
            .steps(ounces ? TUnitRun::ContainerSizesFlOz : TUnitRun::ContainerSizesMl)
            .add(UnitSteps::ContainerSizes::Recipe, [this, ounces] {
                // Container order throughout this class: calcium, alkalinity, magnesium, salt, and
                // a fifth one that has no field in the settings.
                for (int c = 0; c < 5; ++c) {
                    if (!active()) Q_EMIT containerSizeDue(c, ounces);
                    else if (ounces) SECanSizeFractChange(c);
                    else SECanSizeChange(c);
                }
            });
}

// Connects the held values to tank and settings in both directions. Each step drops out once the
// tab is made, as the values here are then no longer the ones in use.
void TRecipeInUse::registerSteps() {
    TPageSteps& steps = ctx_.Steps;
    TTankCopies& copies = ctx_.Host.tanksTab().tankCopies();
    // Must run before the recipe step, which reads the own recipe this one stores.
    copies.TankDataNimbo2GUI.add(RecipeSteps::OwnRecipe, [this](int TI) {
        if (!active()) return;
        if (const int mode = TakeTankOwnRecipe(ctx_, TI); mode >= 0) mode_ = mode;
    });
    copies.TankDataNimbo2GUI.add(RecipeSteps::Recipe, [this](int TI) {
        if (active()) ShowTankRecipe(ctx_, TI, [this](int row) { selectRecipe(row); }, [this] { ComboR_CAMRecipeTypeChange(); });
    });
    copies.TankDataNimbo2GUI.add(RecipeSteps::ContainerSizes, [this](int TI) {
        AppState& s = ctx_.State;
        if (!active() || TI < 0 || s.TankCount == 0) return;
        const TTAnkRec& t = s.TankList[static_cast<size_t>(TI)];
        const int sizes[5] = {t.ContainerSizeC, t.ContainerSizeA, t.ContainerSizeM, t.ContainerSizeF, t.ContainerSizeT};
        for (int c = 0; c < 5; ++c) {
            // Ounces first, so the tank's millilitres have the last word: under unit setting 2 the
            // ounces would otherwise leave a converted, rounded size behind. A stored size of 0
            // ends as 1000 ml with the matching ounces.
            setOunces(c, MilliLiter2Fl_oz(sizes[c]));
            setSize(c, sizes[c]);
        }
    });
    copies.GUI2TankDataNimbo.add(RecipeSteps::Recipe, [this](int TI) {
        // Values are stored in the tank just for the own recipe; the others are found again by
        // their number.
        if (!active() || ctx_.State.CurrentCamRecipeNr != 0) return;
        TRecipeEditors e = editors_;
        // Adaptation and mode are held outside editors_ and may have changed since the recipe was
        // loaded, so they are put in before storing.
        e.CaAlkAdaptation = adaptation_;
        e.ConcentrationMode = mode_;
        StoreTankRecipeBlock(e, listed_, ctx_.State.TankList[static_cast<size_t>(TI)]);
    });
    copies.GUI2TankDataNimbo.add(RecipeSteps::TakeContainerSizes, [this](int TI) {
        if (!active()) return;
        // TI is used as an index directly and must name an existing slot.
        TTAnkRec& t = ctx_.State.TankList[static_cast<size_t>(TI)];
        t.ContainerSizeC = RoundToInt(ml_[0]);
        t.ContainerSizeA = RoundToInt(ml_[1]);
        t.ContainerSizeM = RoundToInt(ml_[2]);
        t.ContainerSizeF = RoundToInt(ml_[3]);
        t.ContainerSizeT = RoundToInt(ml_[4]);
    });
    ctx_.Loader.CollectSettings.add(RecipeSteps::Settings, [this](TSettingsModel& m) {
        if (!active()) return;
        m.RGCAMConcentrationMode = mode_;
        m.SECanSizeCa = RoundToInt(ml_[0]);
        m.SECanSizeAlk = RoundToInt(ml_[1]);
        m.SECanSizeMg = RoundToInt(ml_[2]);
        m.SECanSizeSalt = RoundToInt(ml_[3]);
        m.SECanSizeCaFract = oz_[0];
        m.SECanSizeAlkFract = oz_[1];
        m.SECanSizeMgFract = oz_[2];
        m.SECanSizeSaltFract = oz_[3];
    });
    ctx_.Loader.ApplySettings.add(RecipeSteps::Settings, [this](const TSettingsModel& m) {
        if (!active()) return;
        AppState& s = ctx_.State;
        // Brought into range before it is used to pick the list entry and the recipe.
        s.CurrentCamRecipeNr = BoundedCamRecipeNr(s.CurrentCamRecipeNr);
        selectRecipe(s.CurrentCamRecipeNr);
        showEditors(RecipeEditorValues(CamRecipe(s.CurrentCamRecipeNr, ctx_.Settings.OwnRecipe)));
        markTank();
        // A mode outside 0 to 2 leaves the present one.
        if (m.RGCAMConcentrationMode >= 0 && m.RGCAMConcentrationMode <= 2) mode_ = m.RGCAMConcentrationMode;
        const int sizes[4] = {m.SECanSizeCa, m.SECanSizeAlk, m.SECanSizeMg, m.SECanSizeSalt};
        const double ounces[4] = {m.SECanSizeCaFract, m.SECanSizeAlkFract, m.SECanSizeMgFract, m.SECanSizeSaltFract};
        for (int c = 0; c < 4; ++c) {
            // A size of 0 or less counts as not stored and keeps the held one. Ounces go first
            // here as well, so that stored millilitres prevail.
            if (ounces[c] > 0) setOunces(c, ounces[c]);
            if (sizes[c] > 0) setSize(c, sizes[c]);
        }
        // A recipe with its own daily maximum fixes the speed, so the user's choice is not applied
        // then.
        if (!s.RecipeMaxPerDayActive && m.UserAlkDoseSpeed >= 0 && m.UserAlkDoseSpeed <= 1) setDoseSpeed(m.UserAlkDoseSpeed);
    });
    steps.PaintStage.add(RecipeSteps::PaintRecipe, [this] {
        if (active()) ShowStartRecipe(ctx_, *this, [this](int row) { selectRecipe(row); }, [this] { ComboR_CAMRecipeTypeChange(); });
    });
}

// Makes the listed recipe the one in use. Before the main window is ready it does nothing; during
// a program update it just notes the dosage recipe and announces it, leaving editors, containers
// and tank alone.
void TRecipeInUse::ComboR_CAMRecipeTypeChange() {
    AppState& s = ctx_.State;
    if (!s.MainGuiReady) return;
    const int r = listed_;
    if (r < 0) return;
    s.DosageCamRecipeNr = r;
    const TCAM_Recipe& recipe = CamRecipe(r, ctx_.Settings.OwnRecipe);
    Q_EMIT recipeShown(r);
    if (s.GuiUpdating) return;

    // Set before computeContainers(), which looks the recipe up by this number.
    s.CurrentCamRecipeNr = r;
    Q_EMIT correctionOutdated();
    s.CaAlkBalanceRatio = CaAlkBalanceRatioInUse(recipe);
    if (!recipe.AllowConcentrationMode) mode_ = kConcentrationStandard;

    // Raised while values are loaded, so handlers that check it do not take them for user input;
    // lowered again before the tank is marked and the result published.
    s.GuiUpdating = true;
    showEditors(RecipeEditorValues(recipe));
    // The exchange stores the recipe's adaptation and tells whether it differed. Held 1 and recipe
    // 1 does nothing more, held 1 and recipe 2 runs the handler, and a negative value keeps what
    // is held.
    if (editors_.CaAlkAdaptation >= 0 && std::exchange(adaptation_, editors_.CaAlkAdaptation) != editors_.CaAlkAdaptation)
        applyCaAlkAdaptation();
    paintMaxPerDay(recipe);
    if (!recipe.AllowDryDosage) Q_EMIT correctionShownLiquid();
    Q_EMIT dailyDosesOutdated();
    Q_EMIT correctionOutdated();
    computeContainers();
    s.GuiUpdating = false;
    markTank();
    publish();
}

// Sets the daily maxima: one given by the recipe wins, and 0 there means the user's applies.
void TRecipeInUse::paintMaxPerDay(const TCAM_Recipe& r) {
    AppState& s = ctx_.State;
    TSettingsModel& m = ctx_.Settings;
    // Each maximum of the recipe takes over before the next is written; the user's are written
    // back as they are stored while none has.
    const TMaxPerDay user{UserMaxValue(m.UserMaxCaPerDay, kUserMaxCaFallback), UserMaxValue(m.UserMaxAlkPerDay, kUserMaxDkhFallback),
                          UserMaxValue(m.UserMaxMgPerDay, kUserMaxMgFallback), false};
    TBallingEditors& e = balling_.Editors;
    e.MaxCaPerDay = r.MaxDosageDayCa != 0 ? r.MaxDosageDayCa : user.Ca;
    e.MaxdKHPerDay = r.MaxDosageDayAlk != 0 ? r.MaxDosageDayAlk : user.dKH;
    e.MaxMgPerDay = r.MaxDosageDayMg != 0 ? r.MaxDosageDayMg : user.Mg;
    s.RecipeMaxPerDayActive = false;
    // Example: a recipe with just an alkalinity maximum writes the user's calcium value back, then
    // raises the flag, so neither the user's alkalinity nor magnesium value is written.
    if (r.MaxDosageDayCa != 0) s.RecipeMaxPerDayActive = true;
    else m.UserMaxCaPerDay = user.Ca;
    if (r.MaxDosageDayAlk != 0) s.RecipeMaxPerDayActive = true;
    else if (!s.RecipeMaxPerDayActive) m.UserMaxAlkPerDay = user.dKH;
    if (r.MaxDosageDayMg != 0) s.RecipeMaxPerDayActive = true;
    else if (!s.RecipeMaxPerDayActive) m.UserMaxMgPerDay = user.Mg;
    // Comes after the flag is final, because the click handler reads it to decide whether to store
    // the speed. The 0 forced by a recipe thus never replaces the user's stored choice.
    setDoseSpeed(s.RecipeMaxPerDayActive ? 0 : std::clamp(m.UserAlkDoseSpeed, 0, 1));
}

void TRecipeInUse::setDoseSpeed(int speed) {
    // As the tab's group runs its click handler when its choice changes.
    if (std::exchange(speed_, speed) != speed) RGCAMAlkDoseSpeedClick();
}

void TRecipeInUse::RGCAMAlkDoseSpeedClick() {
    // Stored just when the user may choose, that is without a recipe maximum.
    if (!ctx_.State.RecipeMaxPerDayActive && (speed_ == 0 || speed_ == 1)) ctx_.Settings.UserAlkDoseSpeed = speed_;
    publish();
    ctx_.Host.languageDue();
}

// Once the tab exists its shown choice counts, as adaptation_ is no longer kept up to date by it
// here.
int TRecipeInUse::CaAlkAdaptation() const { return tab_ ? tab_->CaAlkAdaptationShown() : adaptation_; }

void TRecipeInUse::RG_Ca_Alk_AdaptationClick() {
    if (tab_) {
        tab_->RG_Ca_Alk_AdaptationClick();
        return;
    }
    checkContainerSizes();
    markTank();
    publish();
}

// The signal follows the handler so that listeners find the new state.
void TRecipeInUse::applyCaAlkAdaptation() {
    RG_Ca_Alk_AdaptationClick();
    Q_EMIT caAlkAdaptationApplied();
}

void TRecipeInUse::consumptionChanged() {
    if (tab_) tab_->ChangeCAMConcentrationMode();
    else containersChanged();
}

void TRecipeInUse::applyListedRecipe() {
    if (tab_) tab_->ComboR_CAMRecipeTypeChange();
    else ComboR_CAMRecipeTypeChange();
}

// Changes the recipe the dosage is shown for, while the recipe in use and its containers stay.
void TRecipeInUse::chooseDosageRecipe(int row) {
    ctx_.State.DosageCamRecipeNr = row;
    Q_EMIT dosageRecipeChosen(row);
    Q_EMIT recipeChanged();
}

// The common path after any change that affects concentrations. Publishing comes last, so
// receivers of recipeChanged find the new containers.
void TRecipeInUse::containersChanged() {
    if (!ctx_.State.MainGuiReady) return;
    computeContainers();
    Q_EMIT dailyDosesOutdated();
    markTank();
    publish();
}

void TRecipeInUse::setSize(int c, double ml) {
    // Rounded before the comparison: with 500 held, 499.6 counts as no change and runs no handler.
    const double held = mlEditorValue(ml);
    if (std::exchange(ml_[static_cast<size_t>(c)], held) != held) SECanSizeChange(c);
}

void TRecipeInUse::setOunces(int c, double oz) {
    if (std::exchange(oz_[static_cast<size_t>(c)], oz) != oz) SECanSizeFractChange(c);
}

void TRecipeInUse::SECanSizeChange(int c) {
    checkContainerSizes();
    Q_EMIT dailyDosesOutdated();
    // Millilitres lead under setting 1. The ounces are written directly and not through
    // setOunces(), so their handler is not run in return.
    if (ctx_.State.Units.DosingVolume == 1) {
        oz_[static_cast<size_t>(c)] = MilliLiter2Fl_oz(ml_[static_cast<size_t>(c)]);
        markTank();
    }
    publish();
}

void TRecipeInUse::SECanSizeFractChange(int c) {
    // An empty or negative size becomes the ounces of 1000 ml; the millilitres are left as they
    // are.
    if (oz_[static_cast<size_t>(c)] <= 0) {
        oz_[static_cast<size_t>(c)] = MilliLiter2Fl_oz(1000);
        return;
    }
    // Ounces lead under setting 2 alone. setSize() does not write them back in that case, so the
    // conversion ends there.
    if (ctx_.State.Units.DosingVolume != 2) return;
    setSize(c, RoundToInt(Fl_oz2MilliLiter(oz_[static_cast<size_t>(c)])));
    markTank();
}

// Carries the editor values into the shared calculation values, lets the concentration mode work
// out factors and real concentrations, and stores these. It publishes nothing, so callers have to
// follow it with publish().
void TRecipeInUse::computeContainers() {
    AppState& s = ctx_.State;
    const TRecipeEditors& d = editors_;
    const TCAM_Recipe& r = CamRecipe(s.CurrentCamRecipeNr, ctx_.Settings.OwnRecipe);
    TBallingEditors& e = balling_.Editors;
    TBallingContainers& c = e.Containers;
    c.AlkRatio1 = ClampShare(d.AlkRatio1);
    // The second share is always the remainder: a first share of 30 gives 70.
    c.AlkRatio2 = 100 - c.AlkRatio1;
    c.MgRatio1 = ClampShare(d.MgRatio1);
    c.MgRatio2 = 100 - c.MgRatio1;
    c.WaterCaCl2 = d.WaterCaCl2;
    c.WaterMgCl2 = d.WaterMgCl2;
    c.WaterMgSO4 = d.WaterMgSO4;
    c.AlkCalcModell = r.DefAlkCalcModell;
    c.MainGuiReady = s.MainGuiReady;
    e.MsCa = d.MsCa;
    e.MsAlk = d.MsAlk;
    e.MsMg = d.MsMg;
    e.MsSalt = d.MsSalt;
    e.PurityCa = d.PurityCa;
    e.PurityAlk = d.PurityAlk;
    e.PurityMg = d.PurityMg;
    e.PurityCaDry = d.PurityCaDry;
    e.PurityAlkDry = d.PurityAlkDry;
    e.PurityMgDry = d.PurityMgDry;
    e.NaClFreeSaltBox = d.NaClFreeSalt;

    TConcentrationModeInput in;
    in.MsCa = d.MsCa;
    in.MsAlk = d.MsAlk;
    in.MsMg = d.MsMg;
    in.MsSalt = d.MsSalt;
    in.NaClFreeSaltBox = d.NaClFreeSalt;
    // Taken after shares, water contents and model have been set above; a field filled later would
    // be missing from the calculation.
    in.Containers = c;
    in.Factors = balling_.ContainerConcFactor;
    // Water volume and consumption come from the tank, while the purities below come from the
    // editors.
    TakeTankDay(s, in.Day);
    in.Day.PurityCa = d.PurityCa;
    in.Day.PurityAlk = d.PurityAlk;
    in.Day.PurityMg = d.PurityMg;
    in.Day.NaClFreeSaltBox = d.NaClFreeSalt;
    const TConcentrationMode m = ChangeCAMConcentrationMode(mode_, in, r);
    if (m.ClearsResults) Q_EMIT dailyDosesOutdated();
    // The salt amount is taken over in equal mode alone, and only if the mode could be applied;
    // otherwise the earlier value stays.
    if (m.Applied && mode_ == kConcentrationEqual) balling_.NaCl = m.Day.NaCl;
    balling_.ContainerConcFactor = m.Factors;
    SetRealConcentrations(c, m.Real);
    checkContainerSizes();
}

// A size that does not fit counts as invalid just when the container holds some substance: with a
// mass of 0 a wrong size does no harm. Salt and the fifth container are not checked, and before
// the main window is ready the old verdict stays.
void TRecipeInUse::checkContainerSizes() {
    const AppState& s = ctx_.State;
    const TCAM_Recipe& r = CamRecipe(s.CurrentCamRecipeNr, ctx_.Settings.OwnRecipe);
    const TRecipeEditors& d = editors_;
    if (s.MainGuiReady) {
        const int exact[3] = {r.ExactContSizeOnly_Ca, r.ExactContSizeOnly_Alk, r.ExactContSizeOnly_Mg};
        const double ms[3] = {d.MsCa, d.MsAlk, d.MsMg};
        bool valid = true;
        for (size_t k = 0; k < 3; ++k)
            if (FixedContainerSize(RoundToInt(ml_[k]), exact[k]).Invalid && ms[k] > 0) valid = false;
        balling_.ContainersValid = valid;
    }
}

// Last step of the handlers. Sizes go out as whole millilitres, and the signal is sent at the end
// so that readers see one consistent state.
void TRecipeInUse::publish() {
    TBallingEditors& e = balling_.Editors;
    for (size_t c = 0; c < 5; ++c) e.ContainerMl[c] = RoundToInt(ml_[c]);
    e.ConcentrationMode = mode_;
    e.SepTraceMode = editors_.SepTraceMode;
    e.SepTraceAmountPer100L = editors_.SepTraceAmount;
    e.SepTraceAmountPercent = editors_.SepTraceAmountPercent;
    e.SepTraceConcentration = editors_.SepTraceConcentration;
    e.DoseSpeed = speed_;
    e.WaterchangeMode = editors_.WaterchangeMode;
    e.WaterchangeText = editors_.WaterchangeText;
    e.WaterchangeWeeks = editors_.WaterchangeWeeks;
    if (active()) {
        // What the tab's editors would show of the recipe in use, for the pages that read them.
        const TRecipeEditors shown = RecipeEditorValues(CamRecipe(ctx_.State.CurrentCamRecipeNr, ctx_.Settings.OwnRecipe));
        TRecipeValues& model = *ctx_.State.Recipe;
        // Read from the recipe itself and not from editors_. This is skipped once the tab is made,
        // which leaves the shared recipe values to it.
        model.setSalts({shown.WaterCaCl2, shown.WaterMgCl2, shown.WaterMgSO4, shown.PurityCaDry, shown.PurityAlkDry, shown.PurityMgDry,
                        shown.AlkRatio1, shown.MgRatio1});
        model.setMaxPerDay({e.MaxCaPerDay, e.MaxdKHPerDay, e.MaxMgPerDay});
    }
    Q_EMIT recipeChanged();
}
