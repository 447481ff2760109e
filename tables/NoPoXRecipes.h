#pragma once
// The nitrate and phosphate reduction recipes (carbon sources, ready-made products, a phosphate
// remover), rows 1..17 (entry 0 is unused). Entry i of the recipe list stands for row i + 1 and
// holds the row's name in the current language; a list text finds its row by name.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

#include "tables/LanguageTexts.h"

constexpr int kNoPoXComponentCount = 4;
constexpr int kNoPoXLevelCount = 5;

struct TNoPoX_Recipe {
    QString manufacturer;            // empty for a recipe the user mixes
    TLanguageTexts name;             // distinct within each language
    TLanguageTexts RecipeInfo;
    TLanguageTexts RecipeDoseBy;     // the question above the dosing levels
    std::array<QString, 28> RecipeDetails; // component c, language k at (c - 1) * 7 + (k - 1)
    TLanguageTexts RecipeDoseByUnit; // the note under the levels
    std::array<bool, kNoPoXComponentCount> RecipeIsLiquid{};
    std::array<double, kNoPoXComponentCount> RecipeAmount{}; // ml of component per litre of stock
    std::array<QString, kNoPoXLevelCount> ConcentrationRecc; // level labels, one for all languages
    std::array<double, kNoPoXLevelCount> DosagePer1L{};      // daily dose per litre; 0: no level
    int32_t DosageUnit = 0;          // 0 a volume, 1 a number of drops
    int32_t WarnType = 0;            // 1 show the oxygen warning, 0 hide it

    // Component c (1..4) in a language 1..7; empty outside those ranges.
    QString Component(int c, int language) const;
    // A component exists when its German name is not empty.
    bool HasComponent(int c) const { return !Component(c, 1).isEmpty(); }
    // The number of offered levels: those with a dose above 0 (they come first).
    int LevelCount() const;
};

constexpr int kNoPoXRecipeCount = 17;
extern const std::array<TNoPoX_Recipe, kNoPoXRecipeCount + 1>& NoPoXRecipes;

void FillNoPoXRecipes();

// The entries of the recipe list: the names of rows 1..17 in the current language.
QStringList NoPoXRecipeNames();
// The row whose name in the current language equals the text exactly (the first wins); -1 if none.
int ItemIndex2NoPoX_Nr(const QString& entryText);
// The entry of a list whose text equals the row's name in the current language; 0 when none does.
int NoPoX_Nr2ItemIndex(const QStringList& entries, int row);

// What the reduction page shows of a chosen recipe (a row outside 1..17 shows row 1).
struct TNoPoXRecipeView {
    int row = 1;
    QString name, info, doseBy, doseByUnit;
    QStringList levels;              // the labels of the offered levels
    bool showStockPanels = false;    // the user mixes a stock solution
    bool showStandardProductsNote = false; // only for single-component stock solutions
    std::optional<bool> showWarning; // the oxygen warning; unset: leave the panel as it is
};
TNoPoXRecipeView DescribeNoPoXRecipe(int row);
// The level to select after the level list was refilled: the remembered one while it exists.
int NoPoXLevelSelection(int rememberedIndex, int levelCount);

// The stock solution for a number of litres: one amount line and one name line per component,
// joined by CR LF. Amounts in ml with one decimal, or in fl oz when dosingVolumeUnit is 2.
struct TNoPoXStockLines {
    QString amounts;
    QString names;
};
TNoPoXStockLines NoPoXStockSolution(int row, double stockLitres, int dosingVolumeUnit);

// The daily dose at a level (selected index, -1 for none) for a tank of litres.
struct TNoPoXDose {
    bool computed = false;   // false: no level selected, nothing shown
    double value = 0;        // ml, fl oz or drops as shown
    QString text;            // "12.0 [ml]", "0.406 [fl oz]", "2 drops"
};
TNoPoXDose NoPoXDailyDose(int row, int levelIndex, double tankLitres, int dosingVolumeUnit);
