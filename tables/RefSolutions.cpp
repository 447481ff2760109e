/*
 * Loads the reference solutions and answers the page's questions about a selected one: its summary
 * line, its note and the values to adopt. FillRefSolutions must run before the others. The summary
 * and the adoption both go through rowOfEntry and then valuesOf, which lays the named fields out
 * as an array, so that one loop over the parameters serves each of them.
 */
#include "tables/RefSolutions.h"

#include <algorithm>

#include "core/Numbers.h"
#include "i18n/TextTable.h"
#include "tables/TsvFields.h"

extern const TsvTable kTsv_ref_solutions;

namespace {
std::array<TRefSolution_Recipe, kRefSolutionCount + 1> refSolutions; // written by FillRefSolutions only
} // namespace

const std::array<TRefSolution_Recipe, kRefSolutionCount + 1>& RefSolutions = refSolutions;

namespace {
constexpr int kPackagingNoteRow = 1992;

struct ParamShow {
    const char* caption;
    const char* unit;
    int decimals;
};
// Indexed in step with valuesOf and TRefSolParam; a parameter added or moved in one place must
// change in all three, or values get another's caption and unit.
constexpr ParamShow kParams[kRefSolParamCount] = {
    {"NO3:", " [mg/l]", 1}, {"PO4:", " [mg/l]", 1}, {"Ca:", " [mg/l]", 0}, {"KH:", " [dKH]", 1},
    {"Mg:", " [mg/l]", 0},  {"K:", " [mg/l]", 0},   {"Stro:", " [mg/l]", 1},
};

std::array<double, kRefSolParamCount> valuesOf(const TRefSolution_Recipe& s) {
    return {s.N3, s.PO4, s.Ca, s.KH, s.Mg, s.K, s.Stro};
}

// Gives nullptr rather than a default row, so a missing selection cannot pass for solution 1. The
// pointer refers to the static table and stays valid.
const TRefSolution_Recipe* rowOfEntry(int entryIndex) {
    return entryIndex >= 0 && entryIndex < kRefSolutionCount ? &refSolutions[entryIndex + 1] : nullptr;
}
} // namespace

void FillRefSolutions() {
    const TsvFields f{kTsv_ref_solutions};
    const int cName = f.col("Name"), cType = f.col("RSType"), cN3 = f.col("N3"), cPO4 = f.col("PO4"),
              cCa = f.col("Ca"), cKH = f.col("KH"), cMg = f.col("Mg"), cK = f.col("K"), cStro = f.col("Stro");
    const int rows = std::min(kTsv_ref_solutions.rows, kRefSolutionCount);
    for (int r = 0; r < rows; ++r) {
        TRefSolution_Recipe& s = refSolutions[r + 1];
        s.Name = f.text(r, cName);
        s.RSType = f.integer(r, cType);
        s.N3 = f.real(r, cN3);
        s.PO4 = f.real(r, cPO4);
        s.Ca = f.real(r, cCa);
        s.KH = f.real(r, cKH);
        s.Mg = f.real(r, cMg);
        s.K = f.real(r, cK);
        s.Stro = f.real(r, cStro);
    }
}

QStringList RefSolutionNames() {
    QStringList l;
    // Runs over the fixed count, not the rows loaded: a row without data still adds an empty name,
    // which keeps entry i on row i + 1.
    for (int r = 1; r <= kRefSolutionCount; ++r) l << refSolutions[r].Name;
    return l;
}

QString RefSolutionSummary(int entryIndex) {
    const TRefSolution_Recipe* s = rowOfEntry(entryIndex);
    if (!s) return {};
    const auto values = valuesOf(*s);
    QStringList items;
    for (int p = 0; p < kRefSolParamCount; ++p)
        if (values[p] > 0)
            items << QLatin1String(kParams[p].caption) +
                         FormatRealFixed(values[p], kParams[p].decimals) + QLatin1String(kParams[p].unit);
    return items.join(QStringLiteral(" | "));
}

std::optional<QString> RefSolutionNote(int entryIndex) {
    const TRefSolution_Recipe* s = rowOfEntry(entryIndex);
    if (!s) return std::nullopt;
    // An engaged but empty string clears the label, whereas nullopt leaves it alone; the two are
    // not interchangeable.
    if (s->RSType == 0) return QString();
    if (s->RSType == 1) return UiText(kPackagingNoteRow);
    return std::nullopt;
}

std::optional<std::array<TRefSolTakeOver, kRefSolParamCount>> AdaptRefSolution(int entryIndex) {
    const TRefSolution_Recipe* s = rowOfEntry(entryIndex);
    if (!s) return std::nullopt;
    const auto values = valuesOf(*s);
    std::array<TRefSolTakeOver, kRefSolParamCount> out{};
    // The value is passed on even when take is false, so the caller has to test take first.
    for (int p = 0; p < kRefSolParamCount; ++p) out[p] = {values[p] > 0, values[p]};
    return out;
}
