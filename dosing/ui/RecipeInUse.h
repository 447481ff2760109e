#pragma once
// The recipe in use without its settings tab (tab 7): what the tab keeps and computes for the
// rest of the window until it is made. It applies the recipe in use as the tab does (the shared
// Balling results the dosing pages compute with, the recipe signals they follow, the recipe's
// numbers in AppState), and keeps the concentration mode, the container sizes, the dose speed
// and the Ca/Alk adaptation through the settings file, the tank records and the paint stage.
// It answers the tab's handlers that the settings loader reruns and the language bindings run by
// name, and tells the pages what the recipe tab, once made, did to the recipe in use.
// Once the tab is made, the tab takes these values as it would have held them (from the settings
// model and the tank on show) and keeps them; this object then only hands the calls on to it.
#include <QObject>
#include <array>
#include <functional>

#include "core/ui/DosingCalls.h"
#include "dosing/Recipes.h"

struct AppState;
struct TBallingDayInput;
struct TPageContext;
struct TBallingResults;

// The steps of the recipe settings among the copies between a tank and the pages: the tank's own
// recipe before the tank sheet makes the tank's recipe the one in use, the recipe applied right
// after it, the container sizes after the consumption fields.
namespace RecipeSteps {
constexpr int OwnRecipe = 450;
constexpr int Recipe = 510;
constexpr int ContainerSizes = 590;
constexpr int TakeContainerSizes = 1000;
constexpr int Settings = 700;
constexpr int PaintRecipe = 1100;
} // namespace RecipeSteps

// The current tank's water volume and daily consumption, which the equal-volume mode doses.
void TakeTankDay(AppState& s, TBallingDayInput& day);

// The tank's own copy of the user's recipe becomes the user's recipe when the tank uses it; the
// concentration mode it keeps, or -1.
int TakeTankOwnRecipe(TPageContext& ctx, int TI);

// The tank's recipe (the tank sheet has made it the one in use) shown and applied: select puts
// the recipe list on it, apply applies the list's entry, then the Ca/Alk adaptation follows:
// every page's (IRecipeInUse::applyCaAlkAdaptation), or only what adapt does when given.
void ShowTankRecipe(TPageContext& ctx, int TI, const std::function<void(int)>& select, const std::function<void()>& apply,
                    const std::function<void()>& adapt = {});

class TRecipeInUse;

// The paint stage's recipe: that of the tank of the last run (the standard recipe without one)
// applied, and again in the dosing units chosen.
void ShowStartRecipe(TPageContext& ctx, TRecipeInUse& inUse, const std::function<void(int)>& select, const std::function<void()>& apply);

// Tells the pages what happened to the recipe in use: its own signals, emitted by it while the
// tab is not made and by the tab, which keeps the recipe in use, once it is.
class TRecipeInUse : public QObject, public IRecipeInUse {
    Q_OBJECT
public:
    TRecipeInUse(TPageContext& ctx, TBallingResults& balling);

    // The tab has been made: from now on it keeps and computes all of this.
    void handOver(IRecipeInUseTab& tab);
    // The Ca/Alk adaptation in force (0 by consumption, 1 balanced).
    int CaAlkAdaptation() const;
    // The tab's part of the adaptation's handler: the containers' validity and the results.
    void RG_Ca_Alk_AdaptationClick();

    // --- IRecipeInUse ---
    int caAlkAdaptation() const override { return CaAlkAdaptation(); }
    void applyCaAlkAdaptation() override;
    void consumptionChanged() override;
    void applyListedRecipe() override;
    void chooseDosageRecipe(int row) override;
    // The recipe list's entry of a row, as the tab's list selects it (what the settings loader's
    // reading of the recipe in use runs while the tab is not made).
    void selectRecipe(int row);

Q_SIGNALS:
    // Once the tab is made, it runs its own handlers where this object ran its own until then
    // (for the settings loader and the unit settings): the recipe in use applied again; the
    // recipe in use read (the list's entry and what the recipe shows and hides); the shares of
    // sodium bicarbonate and magnesium chloride and the sodium-chloride-free salt read; the dose
    // speed read; container c's size shown again in millilitres or in fluid ounces.
    void recipeApplyDue();
    void recipeEntryDue();
    void alkShareDue();
    void mgShareDue();
    void saltFreeDue();
    void doseSpeedDue();
    void containerSizeDue(int c, bool ounces);
    // The name and pictures of a dosing recipe (a row of the recipe table) are to be shown; also
    // while a tank is painted, before the recipe is in use.
    void recipeShown(int row);
    // The recipe in use, or one of the values of the recipe settings, changed: the dosing pages
    // show, hide and lock what it decides and take its values again.
    void recipeChanged();
    // The Ca/Alk adaptation of the recipe in use was applied (its settings' part done): the dosing
    // pages show the containers, couplings and zones it decides.
    void caAlkAdaptationApplied();
    // The recipe in use or its containers changed: the one-off correction of the Ca/Alk/Mg status
    // page, or the daily doses of continuous dosing, no longer hold and are cleared.
    void correctionOutdated();
    void dailyDosesOutdated();
    // The one-off correction is shown as liquid doses (the start, a recipe without dry dosing).
    void correctionShownLiquid();
    // The recipe chooser of the consumption by dosage took recipe row (AppState::DosageCamRecipeNr).
    void dosageRecipeChosen(int row);

private:
    void registerHandlers();
    void registerSteps();
    bool active() const { return tab_ == nullptr; }
    void ComboR_CAMRecipeTypeChange();
    void paintMaxPerDay(const TCAM_Recipe& r);
    void setDoseSpeed(int speed);
    void RGCAMAlkDoseSpeedClick();
    // A change of the recipe's concentrations or shares: the containers again.
    void containersChanged();
    void SECanSizeChange(int c);
    void SECanSizeFractChange(int c);
    // A size written as code writes its editor: its handler runs when the value changes.
    void setSize(int c, double ml);
    void setOunces(int c, double oz);
    // The recipe's values for the chemistry and the real concentrations by the concentration mode.
    void computeContainers();
    // Whether every container in use has a size the recipe's product fills.
    void checkContainerSizes();
    void publish();
    void markTank();
    void showEditors(const TRecipeEditors& e);

    TPageContext& ctx_;
    TBallingResults& balling_;
    IRecipeInUseTab* tab_ = nullptr;
    int selected_ = 0;             // the row the tab's list was last set to
    int listed_ = -1;              // the recipe of the list's entry
    TRecipeEditors editors_;       // what the tab's editors would show
    int mode_ = 0;                 // the concentration mode
    int adaptation_ = 0;           // the Ca/Alk adaptation
    int speed_ = 0;                // the dose speed
    std::array<double, 5> ml_{};   // the container sizes C, A, M, F, T in ml
    std::array<double, 5> oz_{};   // and in fluid ounces
};
