#pragma once
// What one dosing page or form asks of another, and the recipe in use of its tab, as calls the
// compiler checks: the page that acts implements the interface, and the page host hands it out
// (making the page when it is not made yet).
struct TIonicBalanceValues;
struct TOneOffResult;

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
    // The actual values typed elsewhere (the entry form's copy), as if typed on the page.
    virtual void TakeActualValues(double ca, double dkh, double mg) = 0;
};

// The information form of the one-off correction.
class ICaMgInfo {
public:
    virtual ~ICaMgInfo() = default;
    // Fills the form from a correction's result and shows it modally.
    virtual int ShowFor(const TOneOffResult& r) = 0;
};

// The ionic balance form of the one-off correction.
class IIonicBalance {
public:
    virtual ~IIonicBalance() = default;
    // Takes the values and the Ca/Alk mode of the recipe in use, fills the form and shows it
    // modally.
    virtual int ShowFor(const TIonicBalanceValues& values, int caAlkMode) = 0;
};

// What the recipe in use asks of the recipe settings tab once the tab has taken it over
// (IRecipeInUse below): from then on the tab keeps and computes the recipe.
class IRecipeInUseTab {
public:
    virtual ~IRecipeInUseTab() = default;
    // Selects the row's entry of the recipe list (no handler runs).
    virtual void SelectRecipe(int row) = 0;
    // The Ca/Alk adaptation its choice shows (0 by consumption, 1 balanced).
    virtual int CaAlkAdaptationShown() const = 0;
    // Its handlers of the adaptation, of the concentration mode and of the recipe list.
    virtual void RG_Ca_Alk_AdaptationClick() = 0;
    virtual void ChangeCAMConcentrationMode() = 0;
    virtual void ComboR_CAMRecipeTypeChange() = 0;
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
