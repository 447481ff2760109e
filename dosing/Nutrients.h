#pragma once
// The nutrient tools: the check of nitrate, phosphate and ammonium against three reef types and
// an ultra-low-nutrient system with its score bars, and the order of the reduction-recipe
// chooser. The reduction doses, the stock solutions and the raising doses are the recipe
// tables' own (tables/NoPoXRecipes.h, tables/RaisingSalts.h).
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// A colour as red, green and blue 0..255 (the model knows no widgets).
struct TRgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const TRgb&) const = default;
};

// The reef types of the check: rows 1..3 with their bands, row 4 the ultra-low-nutrient system.
constexpr int kNutrientTypeCount = 4;
constexpr int kNutrientCheckColumns = 6;
constexpr int kNutrientScoreCount = 4;

struct TNutrientBand {
    int nameRow; // text row of the type's name
    double no3Min, no3Recommended, no3Max, po4Min, po4Recommended, po4Max;
};
// The bands of rows 1..3 (entry 0 is row 1).
extern const std::array<TNutrientBand, 3> kNutrientBands;

enum class TSuitability { WellSuited, Limited, NotSuitable };
int SuitabilityTextRow(TSuitability s);
TRgb SuitabilityColor(TSuitability s);

// The colours of the recommended columns (1 nitrate, 3 phosphate); other columns none.
bool NutrientColumnColor(int column, TRgb& color);
// The share of the grid's width of each column, in percent (they add up to 100).
extern const std::array<int, kNutrientCheckColumns> kNutrientColumnPercent;

struct TNutrientCheckResult {
    // The grid as shown: row 0 the headings, rows 1..4 the types; the last column the verdict.
    std::array<std::array<QString, kNutrientCheckColumns>, kNutrientTypeCount + 1> cells;
    std::array<TSuitability, kNutrientTypeCount> suitability{}; // rows 1..4 at 0..3
    bool phosphateWarning = false; // phosphate at or below 0.005 mg/l
    // Harmless to fish, no nuisance algae, fast SPS growth, bright SPS colours: each 0..100.
    std::array<int, kNutrientScoreCount> scores{};
};
// The check of the values in mg/l (nitrite plays no part). Numbers in the user's format.
TNutrientCheckResult NutrientCheck(double NO3, double PO4, double NH4);
// The text rows of the four score bars' captions.
extern const std::array<int, kNutrientScoreCount> kNutrientScoreRows;

// --- The reduction-recipe chooser ------------------------------------------------------------
// One row of the chooser: the recipe (1..17), its name in the current language, its maker, the
// sort key ("AAA" for a product with a maker, "ZZZ" for a recipe the user mixes) and its place.
struct TNoPoXChooserRow {
    int recipe = 0;
    QString name, manufacturer, sortKey;
    int position = 0; // 1-based row of the grid after sorting
};
// The 17 recipes sorted by key, maker and name.
std::vector<TNoPoXChooserRow> NoPoXChooserRows();
// The grid row (1-based) that is on top when the 1-based row is selected: three rows above it
// stay visible, held within rows 1..13.
int NoPoXChooserTopRow(int selectedRow);
// Whether a row shows the filter text in one of its text columns (any case; empty: every row).
bool NoPoXChooserRowMatches(const TNoPoXChooserRow& row, const QString& filter);
