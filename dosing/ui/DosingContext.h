#pragma once
// What the dosing pages and forms share besides the page context: the Balling results of the
// recipe settings, the hand-over of a dosing calculation to the information form, and the few
// calls by which one dosing page asks another to act (each set by the window, which makes the page
// that acts when it is needed).
#include <QPixmap>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "dosing/BallingChem.h"
#include "dosing/Consumption.h"
#include "dosing/LiquidDosing.h"
#include "dosing/SalinityCompensation.h"

// The information form's values, written by the dosing calculation that ran last: continuous
// dosing, or the one-off correction with its own totals and one row of compensation.
struct TBalLiqHandOver {
    std::array<long long, 5> ContainerReachDays{}; // C, A, M, F, T
    double RaiseVolumeCa = 0, RaiseVolumeAlk = 0, RaiseVolumeMg = 0;
    double CompensationNaCl = 0, CompensationFreeSalt = 0; // grams, whole tank
    double CompensationSalinity = 34.8;
    int CompensationDays = 100;
};

// How a daily consumption found on the consumption page reaches the liquid-dosing page.
struct TConsumptionTakeOver {
    TDailyConsumption Consumption;
    bool IgnoreBalance = false; // tick the page's ignore box first (a choice of the balance question)
    bool AdaptAgain = false;    // a measured consumption: offer the one-off correction
    bool InDkh = false;         // write the alkalinity through the dKH editor whatever the unit
};

// The salt mix chosen for salting, as the salinity compensation names it.
struct TChosenSalt {
    QString Name;
    double SalFact = 0; // psu per g/l of dry salt
    QPixmap Picture;
};

struct TDosingContext {
    TBallingResults Balling;
    // The recipe row the recipe settings showed last (TRecipeInUse::recipeShown): the recipe a page
    // made later names, and renames in another language.
    int ShownRecipe = -1;
    TBalLiqHandOver HandOver;
    // The information form on one of its pages, shown without waiting; and its reach labels of
    // containers C, A, M and F put to "---" when the daily doses are cleared (set by the form
    // once it exists).
    std::function<void(int page)> ShowBalLiqInfo;
    std::function<void()> ClearBalLiqReach;
    // The liquid-dosing page: the consumption taken over (the page opens and computes
    // silently), the consumption it holds, and whether alkalinity follows calcium there.
    std::function<void(const TConsumptionTakeOver&)> TakeOverConsumption;
    std::function<TDailyConsumption()> DailyConsumption;
    std::function<bool()> BalanceIgnored;
    // The two ignore boxes of the balanced ratio (liquid page, consumption page) tick together:
    // each page sets the other's box through these (no handler runs).
    std::function<void(bool)> SetIgnoreBalanceLiq, SetIgnoreBalanceLiq2;
    // Each box as its page holds it, while that page is made (none before): a page made later
    // takes the other's.
    std::function<std::optional<bool>()> BalanceIgnoredLiqIfMade = [] { return std::optional<bool>(); };
    std::function<std::optional<bool>()> BalanceIgnoredLiq2IfMade = [] { return std::optional<bool>(); };
    // The recipe settings: the Ca/Alk adaptation (0 by consumption, 1 balanced) and its handler.
    std::function<int()> CaAlkAdaptation;
    // The dose speed as specified, with the standard maxima per day (the recipe settings' reset).
    std::function<void()> DoseDaily;
    // The salinity pages: the tank's salinity readings in psu with their input format, the salt
    // chosen for salting, and the product list to choose another.
    std::function<TSalinityReadings()> SalinityReadings;
    std::function<TChosenSalt()> ChosenSalt;
    std::function<void()> ChangeSalt;
    // The maker's web site, on the container labels.
    std::function<QString()> MakerSite;
};
