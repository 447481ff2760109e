#pragma once
// What the Ca/Alk/Mg recipe settings hold that other pages read: the water contents, purities and
// shares of the salts of the recipe in use, the maximum raise per day in force, the end values of
// the consumption by measurement, and the mixing texts of the stock solutions. The page that edits
// a group writes it here (the recipe settings, or the recipe in use while that tab is not made;
// the consumption page for the end values); the others read it when they compute, and follow the
// recipe in use's signals (TRecipeInUse::recipeChanged) for what they show.
#include <QString>

// The salts of the recipe in use as the dry-salt dosing of the salting page computes with them:
// water contents and purities in percent, the shares of NaHCO3 and MgCl2 in percent.
struct TRecipeSaltValues {
    double WaterCaCl2 = 0, WaterMgCl2 = 0, WaterMgSO4 = 0;
    double PurityCaDry = 100, PurityAlkDry = 100, PurityMgDry = 100;
    double AlkRatio1 = 100, MgRatio1 = 100;
    bool operator==(const TRecipeSaltValues&) const = default;
};

// The maximum raise per day in force: mg/l Ca, dKH, mg/l Mg.
struct TRecipeMaxPerDay {
    double Ca = 20, dKH = 1, Mg = 20;
    bool operator==(const TRecipeMaxPerDay&) const = default;
};

// The end values of the consumption by measurement (mg/l Ca, dKH, mg/l Mg): the values the
// one-off correction starts from when a measured consumption is corrected again. Known is false
// until the consumption page has written them.
struct TRecipeDefaultEnds {
    bool Known = false;
    double Ca = 0, dKH = 0, Mg = 0;
    bool operator==(const TRecipeDefaultEnds&) const = default;
};

// The texts of the stock solutions' mixing lines as the recipe settings show them: the amounts
// of the salts (and their hidden twins of a ready-made product), the separate trace's amount,
// unit and product, and the maker's mixing instruction of the trace container. Empty until the
// recipe settings have shown them.
struct TRecipeMixingTexts {
    QString AddChemCa, AddChemHiddenCa;
    QString AddChemAlk1, AddChemAlk2, AddChemHiddenAlk;
    QString AddChemMg1, AddChemMg2, AddChemHiddenMg;
    QString AddChemNaClFreeSalt;
    QString AddChemSepTrace, UnitSepTrace, SepTraceProduct;
    QString MixProductT, MixIfuT, AddChemAccIfuT, AddChemAccIfuUnitT;
    bool operator==(const TRecipeMixingTexts&) const = default;
};

class TRecipeValues {
public:
    const TRecipeSaltValues& salts() const { return salts_; }
    const TRecipeMaxPerDay& maxPerDay() const { return maxPerDay_; }
    const TRecipeDefaultEnds& defaultEnds() const { return defaultEnds_; }
    const TRecipeMixingTexts& mixingTexts() const { return mixingTexts_; }

    void setSalts(const TRecipeSaltValues& v);
    void setMaxPerDay(const TRecipeMaxPerDay& v);
    void setDefaultEnds(const TRecipeDefaultEnds& v);
    void setMixingTexts(const TRecipeMixingTexts& v);

private:
    TRecipeSaltValues salts_;
    TRecipeMaxPerDay maxPerDay_;
    TRecipeDefaultEnds defaultEnds_;
    TRecipeMixingTexts mixingTexts_;
};
