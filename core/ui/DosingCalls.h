#pragma once
// What one dosing page asks of another, as calls the compiler checks: the page that acts
// implements the interface, and the page host hands it out (making the page when it is not made
// yet).

// The recipe settings (settings tab 7).
class IRecipeTab {
public:
    virtual ~IRecipeTab() = default;
    // Brings one of the tab's own tabs forward: 0 the liquid solutions ... 6 the dose speed and the
    // maximum raise per day.
    virtual void showRecipeTab(int tab) = 0;
    // The recipe chooser: for the recipe in use, or for the consumption by dosage.
    virtual void chooseRecipeInUse() = 0;
    virtual void chooseDosageRecipe() = 0;
};

// The continuous liquid dosing (page 17).
class ILiquidDosing {
public:
    virtual ~ILiquidDosing() = default;
    // The offer to correct a measured consumption again is taken up or turned down: it is hidden
    // and stops blinking.
    virtual void endAdaptAgainOffer() = 0;
    // The Balling information form on the container labels (the dosing computed first, silently),
    // or on the mixing of the stock solutions.
    virtual void showContainerLabels() = 0;
    virtual void showContainerInfo() = 0;
};

// The consumption of the continuous dosing (page 18).
class IConsumption {
public:
    virtual ~IConsumption() = default;
    // The consumption by dosage, opened with the daily doses of the liquid-dosing page.
    virtual void prefillByDosage() = 0;
};

// The Ca/Alk/Mg status and its one-off correction (page 16).
class ICaAlkMg {
public:
    virtual ~ICaAlkMg() = default;
    // The offer to correct a measured consumption again, taken up: asked, the end values of the
    // measurement become the actual values and the correction is computed.
    virtual void correctAgain() = 0;
};

// The recipe in use, kept by its settings tab once that is made and without it before.
class IRecipeInUse {
public:
    virtual ~IRecipeInUse() = default;
    // The Ca/Alk adaptation in force (0 by consumption, 1 balanced).
    virtual int caAlkAdaptation() const = 0;
    // The adaptation applied anew (a choice, an ignore box of the balanced ratio): the recipe's
    // part, then the dosing pages' (the recipe in use tells them).
    virtual void applyCaAlkAdaptation() = 0;
    // The daily consumption changed: the concentrations of the equal-volume mode follow it.
    virtual void consumptionChanged() = 0;
    // The recipe the recipe list shows is applied as the recipe in use, with what follows it (the
    // end of the start applies it once more).
    virtual void applyListedRecipe() = 0;

    // The recipe chooser of the consumption by dosage took a recipe (AppState::DosageCamRecipeNr).
    virtual void chooseDosageRecipe(int row) = 0;
};
