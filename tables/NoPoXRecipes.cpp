/*
 * Fills a static table of dosing recipes from built-in data and answers questions about its rows:
 * names for a list, a description, the stock solution's parts and the daily dose. FillNoPoXRecipes
 * must run first, since the other functions only read the table. Recipe rows count from 1 while
 * list positions, level indexes and data lines count from 0, so most functions shift between the
 * two. Texts follow the global Language at the time of the call, and amounts are formatted with
 * the locale's decimal separator.
 */
#include "tables/NoPoXRecipes.h"

#include <algorithm>
#include <cmath>

#include "core/FormatSettings.h"
#include "core/Numbers.h"
#include "core/Units.h"
#include "i18n/TextTable.h"
#include "tables/TsvFields.h"

extern const TsvTable kTsv_nopox_recipes;

namespace {
// One element more than there are recipes: element 0 stays unused so that a row number indexes the
// array directly.
std::array<TNoPoX_Recipe, kNoPoXRecipeCount + 1> noPoXRecipes; // written by FillNoPoXRecipes only
} // namespace

const std::array<TNoPoX_Recipe, kNoPoXRecipeCount + 1>& NoPoXRecipes = noPoXRecipes;

namespace {
constexpr int kDropsRow = 1403;
const QString kLineBreak = QStringLiteral("\r\n");

// Gives back a usable row, not a yes or no: a number out of range becomes row 1.
int validRow(int row) { return row >= 1 && row <= kNoPoXRecipeCount ? row : 1; }

// The columns of a seven-language field "<field>_<language suffix>".
std::array<int, 7> languageColumns(const TsvFields& f, const QString& field) {
    std::array<int, 7> cols{};
    for (int k = 0; k < 7; ++k) cols[k] = f.col(field + QLatin1Char('_') + QLatin1String(kLanguageSuffixes[k]));
    return cols;
}

void readLanguageTexts(const TsvFields& f, int r, const std::array<int, 7>& cols, TLanguageTexts& out) {
    for (int k = 0; k < 7; ++k) out.texts[k] = f.text(r, cols[k]);
}
} // namespace

QString TNoPoX_Recipe::Component(int c, int language) const {
    if (c < 1 || c > kNoPoXComponentCount || language < 1 || language > 7) return {};
    // The texts lie flat, seven languages per component. Component 2 in language 3 is element (2 -
    // 1) * 7 + (3 - 1) = 9; the fill uses the same layout.
    return RecipeDetails[(c - 1) * 7 + (language - 1)];
}

// Stops at the first level without a positive dose, so doses beginning 0.1, 0 give 1 whatever
// follows.
int TNoPoX_Recipe::LevelCount() const {
    int n = 0;
    while (n < kNoPoXLevelCount && DosagePer1L[n] > 0) ++n;
    return n;
}

void FillNoPoXRecipes() {
    const TsvFields f{kTsv_nopox_recipes};
    // Lines beyond the array's size are ignored; with fewer lines the remaining recipes are left
    // untouched.
    const int rows = std::min(kTsv_nopox_recipes.rows, kNoPoXRecipeCount);
    const int cMaker = f.col("manufacturer"), cUnit = f.col("DosageUnit"), cWarn = f.col("WarnType");
    const auto cName = languageColumns(f, QStringLiteral("name"));
    const auto cInfo = languageColumns(f, QStringLiteral("RecipeInfo"));
    const auto cDoseBy = languageColumns(f, QStringLiteral("RecipeDoseBy"));
    const auto cDoseByUnit = languageColumns(f, QStringLiteral("RecipeDoseByUnit"));
    std::array<std::array<int, 7>, kNoPoXComponentCount> cDetails;
    std::array<int, kNoPoXComponentCount> cAmount;
    for (int c = 0; c < kNoPoXComponentCount; ++c) {
        cDetails[c] = languageColumns(f, QStringLiteral("RecipeDetails%1").arg(c + 1));
        cAmount[c] = f.col(QStringLiteral("RecipeAmount%1").arg(c + 1));
    }
    std::array<int, kNoPoXLevelCount> cLabel, cDose;
    for (int n = 0; n < kNoPoXLevelCount; ++n) {
        cLabel[n] = f.col(QStringLiteral("ConcentrationRecc%1").arg(n + 1));
        cDose[n] = f.col(QStringLiteral("DosagePer1L%1").arg(n + 1));
    }
    for (int r = 0; r < rows; ++r) {
        TNoPoX_Recipe& x = noPoXRecipes[r + 1];
        x.manufacturer = f.text(r, cMaker);
        readLanguageTexts(f, r, cName, x.name);
        readLanguageTexts(f, r, cInfo, x.RecipeInfo);
        readLanguageTexts(f, r, cDoseBy, x.RecipeDoseBy);
        for (int c = 0; c < kNoPoXComponentCount; ++c)
            for (int k = 0; k < 7; ++k) x.RecipeDetails[c * 7 + k] = f.text(r, cDetails[c][k]);
        readLanguageTexts(f, r, cDoseByUnit, x.RecipeDoseByUnit);
        // No column feeds these flags, so they are false for each filled recipe.
        x.RecipeIsLiquid.fill(false);
        for (int c = 0; c < kNoPoXComponentCount; ++c) x.RecipeAmount[c] = f.real(r, cAmount[c]);
        for (int n = 0; n < kNoPoXLevelCount; ++n) {
            x.ConcentrationRecc[n] = f.text(r, cLabel[n]);
            x.DosagePer1L[n] = f.real(r, cDose[n]);
        }
        x.DosageUnit = f.integer(r, cUnit);
        x.WarnType = f.integer(r, cWarn);
    }
}

QStringList NoPoXRecipeNames() {
    QStringList l;
    for (int r = 1; r <= kNoPoXRecipeCount; ++r) l << noPoXRecipes[r].name.text(Language);
    return l;
}

// Finds a recipe by its shown name, so the text must come from a list built in the current
// language. Of two equal names the lower row is returned.
int ItemIndex2NoPoX_Nr(const QString& entryText) {
    for (int r = 1; r <= kNoPoXRecipeCount; ++r)
        if (noPoXRecipes[r].name.text(Language) == entryText) return r;
    return -1;
}

// Searches by text because the list's order need not be the table's order. A row out of range or a
// name not in the list selects the first entry.
int NoPoX_Nr2ItemIndex(const QStringList& entries, int row) {
    if (row < 1 || row > kNoPoXRecipeCount) return 0;
    const QString name = noPoXRecipes[row].name.text(Language);
    const int n = std::min<int>(entries.size(), kNoPoXRecipeCount);
    for (int i = 0; i < n; ++i)
        if (entries[i] == name) return i;
    return 0;
}

TNoPoXRecipeView DescribeNoPoXRecipe(int row) {
    TNoPoXRecipeView v;
    v.row = validRow(row);
    const TNoPoX_Recipe& x = noPoXRecipes[v.row];
    v.name = x.name.text(Language);
    v.info = x.RecipeInfo.text(Language);
    v.doseBy = x.RecipeDoseBy.text(Language);
    v.doseByUnit = x.RecipeDoseByUnit.text(Language);
    // As long as the positive doses come first without a gap, a position in levels is also the
    // index NoPoXDailyDose expects.
    for (int n = 0; n < kNoPoXLevelCount; ++n)
        if (x.DosagePer1L[n] > 0) v.levels << x.ConcentrationRecc[n];
    // RecipeAmount counts from 0, so element 1 is the second component. A recipe with a
    // manufacturer shows the panels only if it has that component; one without a manufacturer
    // shows them regardless, and adds the note when the component is missing.
    v.showStockPanels = x.manufacturer.isEmpty() || x.RecipeAmount[1] > 0;
    v.showStandardProductsNote = v.showStockPanels && x.RecipeAmount[1] <= 0;
    // Any other WarnType leaves showWarning at the view's initial value.
    if (x.WarnType == 0) v.showWarning = false;
    else if (x.WarnType == 1) v.showWarning = true;
    return v;
}

int NoPoXLevelSelection(int rememberedIndex, int levelCount) {
    // A remembered choice can exceed the levels of a newly chosen recipe; it then falls back to
    // the first, as it does when there are no levels.
    return rememberedIndex >= 0 && rememberedIndex < levelCount ? rememberedIndex : 0;
}

TNoPoXStockLines NoPoXStockSolution(int row, double stockLitres, int dosingVolumeUnit) {
    const TNoPoX_Recipe& x = noPoXRecipes[validRow(row)];
    QStringList amounts, names;
    for (int c = 1; c <= kNoPoXComponentCount; ++c) {
        if (!x.HasComponent(c)) continue;
        // Amounts are millilitres per litre of stock solution: 40 for 2.5 litres gives 100.0 [ml].
        // Both lists grow together, so line n of the amounts belongs to line n of the names.
        const double ml = x.RecipeAmount[c - 1];
        amounts << (dosingVolumeUnit == 2
                        ? FormatAmountFixed(MilliLiter2Fl_oz(ml) * stockLitres, 1, LocaleDecimalSeparator()) + QStringLiteral(" [fl oz]")
                        : FormatAmountFixed(stockLitres * ml, 1, LocaleDecimalSeparator()) + QStringLiteral(" [ml]"));
        names << x.Component(c, Language);
    }
    return {amounts.join(kLineBreak), names.join(kLineBreak)};
}

TNoPoXDose NoPoXDailyDose(int row, int levelIndex, double tankLitres, int dosingVolumeUnit) {
    if (levelIndex < 0 || levelIndex >= kNoPoXLevelCount) return {};
    const TNoPoX_Recipe& x = noPoXRecipes[validRow(row)];
    const double dose = tankLitres * x.DosagePer1L[levelIndex];
    TNoPoXDose d;
    d.computed = true;
    if (x.DosageUnit == 1) {
        // Drops cannot be divided, so a fraction is rounded up: 12.1 becomes 13. The volume unit
        // plays no part here.
        d.value = std::ceil(dose);
        d.text = FormatAmountFixed(d.value, 0, LocaleDecimalSeparator()) + QLatin1Char(' ') + UiText(kDropsRow);
        return d;
    }
    // The decimals depend on the rounded millilitres, even when fluid ounces are shown. By default
    // halves go to the even number: 1.4 gives 1 and three decimals, 1.5 gives 2 and two, 10.5
    // gives 10 and still two, 10.6 gives 11 and one.
    const double whole = std::nearbyint(dose);
    const int decimals = whole < 2 ? 3 : whole <= 10 ? 2 : 1;
    if (dosingVolumeUnit == 2) {
        d.value = MilliLiter2Fl_oz(dose);
        d.text = FormatAmountFixed(d.value, decimals, LocaleDecimalSeparator()) + QStringLiteral(" [fl oz]");
    } else {
        d.value = dose;
        d.text = FormatAmountFixed(d.value, decimals, LocaleDecimalSeparator()) + QStringLiteral(" [ml]");
    }
    return d;
}
