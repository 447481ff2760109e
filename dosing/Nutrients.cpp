/*
 * Rates a nitrate, phosphate and ammonium reading against fixed limits, and lists the reduction
 * recipes in chooser order. NutrientCheck first fills the band rows and the verdicts, then turns
 * the verdicts into the grid's last column; the warning and the scores come straight from the
 * readings. The chooser functions stand apart from it: rows are built, sorted and then numbered,
 * while filtering and scrolling work on a row or row number passed in. Nothing is kept between
 * calls, and texts are looked up while a result is built.
 */
#include "dosing/Nutrients.h"

#include <algorithm>
#include <cmath>

#include "core/Numbers.h"
#include "i18n/TextTable.h"
#include "tables/NoPoXRecipes.h"

const std::array<TNutrientBand, 3> kNutrientBands = {{
    {1296, 0.5, 10, 100, 0.05, 0.5, 1.0},
    {1297, 0.2, 2, 10, 0.02, 0.1, 0.15},
    {1367, 0.1, 0.4, 1.5, 0.005, 0.01, 0.02},
}};

// The columns keep the type names whole and need no horizontal scroll bar (the proportions
// 28:12:12:13:15:30 of the first layout added up to more than the grid's width).
const std::array<int, kNutrientCheckColumns> kNutrientColumnPercent = {28, 12, 11, 12, 13, 24};

const std::array<int, kNutrientScoreCount> kNutrientScoreRows = {1382, 1383, 1384, 1385};

namespace {
constexpr int kRowTypeHeading = 1295, kRowUlns = 1368;
constexpr int kHeadingRows[kNutrientCheckColumns - 1] = {1369, 1370, 1371, 1372, 1373};
const QString kMgPerL = QStringLiteral(" [mg/l]");
const QString kRangeDash = QStringLiteral(" .. ");

// Both readings must lie in range, so a good nitrate cannot make up for a bad phosphate. The first
// band (nitrate 0.5..10, phosphate 0.05..1.0) widens to 0.125..20 and 0.025..1.5 for the limited
// verdict: nitrate 15 with phosphate 0.5 is limited, nitrate 21 is not suitable.
TSuitability bandSuitability(const TNutrientBand& b, double NO3, double PO4) {
    if (b.no3Min <= NO3 && NO3 <= b.no3Max && b.po4Min <= PO4 && PO4 <= b.po4Max) return TSuitability::WellSuited;
    if (0.25 * b.no3Min <= NO3 && NO3 <= 2 * b.no3Max && 0.5 * b.po4Min <= PO4 && PO4 <= 1.5 * b.po4Max)
        return TSuitability::Limited;
    return TSuitability::NotSuitable;
}

// There are no lower limits here: readings of 0 are well suited.
TSuitability ulnsSuitability(double NO3, double PO4) {
    if (NO3 <= 0.2 && PO4 <= 0.005) return TSuitability::WellSuited;
    if (NO3 <= 0.5 && PO4 <= 0.01) return TSuitability::Limited;
    return TSuitability::NotSuitable;
}

// A term of a score: whole, halves to the even neighbour, never below 0.
double term(double v) { return std::max(0.0, std::nearbyint(v)); }

// The weaker term decides: nitrate 30 and phosphate 0.2 give 70 and 60 in the second score, so its
// bar shows 60.
int bar(double a, double b) { return std::clamp(ClampedInt(std::min(term(a), term(b))), 0, 100); }

// The growth term around a recommendation: the slope below it and the slope above it.
double around(double value, double recommended, double below, double above) {
    // Both branches give 100 at the recommendation itself. With 2 recommended and slopes of 50 and
    // 7, a nitrate of 1 gives 50 and one of 4 gives 86.
    return value < recommended ? 100 - below * (recommended - value) : 100 - above * (value - recommended);
}
} // namespace

int SuitabilityTextRow(TSuitability s) {
    switch (s) {
    case TSuitability::WellSuited: return 1374;
    case TSuitability::Limited: return 1375;
    case TSuitability::NotSuitable: break;
    }
    return 1376;
}

TRgb SuitabilityColor(TSuitability s) {
    switch (s) {
    case TSuitability::WellSuited: return {0, 128, 0};
    case TSuitability::Limited: return {255, 140, 0};
    case TSuitability::NotSuitable: break;
    }
    return {255, 0, 0};
}

// On false the color is left untouched, so the caller must test the result before using it.
bool NutrientColumnColor(int column, TRgb& color) {
    if (column == 1) color = {165, 42, 42};
    else if (column == 3) color = {85, 107, 47};
    else return false;
    return true;
}

TNutrientCheckResult NutrientCheck(double NO3, double PO4, double NH4) {
    TNutrientCheckResult r;
    r.cells[0][0] = UiText(kRowTypeHeading);
    for (int c = 1; c < kNutrientCheckColumns; ++c) r.cells[0][static_cast<size_t>(c)] = UiText(kHeadingRows[c - 1]);
    for (size_t i = 0; i < kNutrientBands.size(); ++i) {
        const TNutrientBand& b = kNutrientBands[i];
        auto& row = r.cells[i + 1];
        row[0] = UiText(b.nameRow);
        row[1] = FormatRealFixed(b.no3Recommended, 1) + kMgPerL;
        row[2] = FormatRealFixed(b.no3Min, 1) + kRangeDash + FormatRealFixed(b.no3Max, 1);
        row[3] = FormatRealFixed(b.po4Recommended, 3) + kMgPerL;
        row[4] = FormatRealFixed(b.po4Min, 3) + kRangeDash + FormatRealFixed(b.po4Max, 3);
        r.suitability[i] = bandSuitability(b, NO3, PO4);
    }
    auto& ulns = r.cells[kNutrientTypeCount];
    ulns[0] = UiText(kRowUlns);
    ulns[1] = ulns[3] = QStringLiteral("0") + kMgPerL;
    ulns[2] = ulns[4] = QStringLiteral("-");
    r.suitability[kNutrientTypeCount - 1] = ulnsSuitability(NO3, PO4);
    // Runs after the band rows and the ultra-low-nutrient row because it reads their verdicts;
    // verdict t belongs to grid row t + 1.
    for (int t = 0; t < kNutrientTypeCount; ++t)
        r.cells[static_cast<size_t>(t + 1)][kNutrientCheckColumns - 1] = UiText(SuitabilityTextRow(r.suitability[static_cast<size_t>(t)]));

    // This is also the well-suited phosphate limit of the ultra-low-nutrient system, so that
    // verdict comes together with the warning.
    r.phosphateWarning = PO4 <= 0.005;
    r.scores[0] = bar(100 - 500 * NH4, 100);
    r.scores[1] = bar(100 - NO3, 100 - 200 * PO4);
    r.scores[2] = bar(around(NO3, 2, 50, 7), around(PO4, 0.1, 400, 2000));
    r.scores[3] = bar(around(NO3, 0.4, 20, 15), around(PO4, 0.01, 200, 2000));
    return r;
}

std::vector<TNoPoXChooserRow> NoPoXChooserRows() {
    std::vector<TNoPoXChooserRow> rows;
    for (int n = 1; n <= kNoPoXRecipeCount; ++n) {
        const TNoPoX_Recipe& x = NoPoXRecipes[static_cast<size_t>(n)];
        rows.push_back({n, x.name.text(Language), x.manufacturer,
                        x.manufacturer.isEmpty() ? QStringLiteral("ZZZ") : QStringLiteral("AAA"), 0});
    }
    // Rows equal in key, maker and name keep their recipe order.
    std::stable_sort(rows.begin(), rows.end(), [](const TNoPoXChooserRow& a, const TNoPoXChooserRow& b) {
        if (a.sortKey != b.sortKey) return a.sortKey < b.sortKey;
        if (a.manufacturer != b.manufacturer) return a.manufacturer < b.manufacturer;
        return a.name < b.name;
    });
    for (size_t i = 0; i < rows.size(); ++i) rows[i].position = static_cast<int>(i) + 1;
    return rows;
}

// Row 10 puts row 7 on top; rows 1 to 4 give 1, and rows 16 and 17 give 13.
int NoPoXChooserTopRow(int selectedRow) { return std::clamp(selectedRow - 3, 1, 13); }

bool NoPoXChooserRowMatches(const TNoPoXChooserRow& row, const QString& filter) {
    const QString f = filter.trimmed();
    return f.isEmpty() || row.name.contains(f, Qt::CaseInsensitive) || row.manufacturer.contains(f, Qt::CaseInsensitive);
}
