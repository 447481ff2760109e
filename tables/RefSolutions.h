#pragma once
// The multi-parameter reference solutions, rows 1..3 (entry 0 is unused): bought liquids of known
// content that the user measures to calibrate the test kits. Entry i of the list is row i + 1.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

struct TRefSolution_Recipe {
    QString Name;
    int32_t RSType = 0; // 0 fixed values; 1 the values differ by batch (see the packaging)
    double N3 = 0;      // nitrate, mg/l; 0: not stated
    double PO4 = 0;     // mg/l
    double Ca = 0;      // mg/l
    double KH = 0;      // dKH
    double Mg = 0;      // mg/l
    double K = 0;       // mg/l
    double Stro = 0;    // strontium, mg/l
};

constexpr int kRefSolutionCount = 3;
extern const std::array<TRefSolution_Recipe, kRefSolutionCount + 1>& RefSolutions;

void FillRefSolutions();

// The parameters of a solution in the order the page shows and adopts them.
enum TRefSolParam { RefN3, RefPO4, RefCa, RefKH, RefMg, RefK, RefStro, kRefSolParamCount };

// The list entries: the names of rows 1..3.
QStringList RefSolutionNames();
// The summary of a list entry: "NO3:10.0 [mg/l] | PO4:0.2 [mg/l] | ..." with the parameters
// above 0; empty for an entry out of range.
QString RefSolutionSummary(int entryIndex);
// The note under it: empty for fixed values, the packaging note (text row 1992) for batch values;
// unset (leave the label as it is) for any other type or an entry out of range.
std::optional<QString> RefSolutionNote(int entryIndex);

// Adopting a solution: per parameter whether its value is taken (the target field takes it and
// the calibrate box is ticked) or not (the target is kept and the box unticked).
struct TRefSolTakeOver {
    bool take = false;
    double value = 0;
};
// Unset for an entry out of range (nothing selected): nothing is changed.
std::optional<std::array<TRefSolTakeOver, kRefSolParamCount>> AdaptRefSolution(int entryIndex);
