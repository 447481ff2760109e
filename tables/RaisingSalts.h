#pragma once
// The nitrate- and phosphate-raising stock solutions: a salt dissolved and filled up to one
// litre, dosed in millilitres for a wanted rise in mg/l. Rows are numbered from 1 (entry 0 is
// unused); entry i of the page's lists stands for row i + 1.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

struct TNo3RaisingSalt {
    QString SaltName;        // chemical formula as printed in the recipe line
    double MolarMass = 0;    // g/mol of the salt
    double IonMass = 0;      // g/mol of the nitrate one formula unit carries
    int32_t StockStrength = 0; // g of nitrate per litre of stock = mg per ml
    double SaltPerLitre = 0; // g of salt per litre of stock: StockStrength * MolarMass / IonMass
};

struct TPo4RaisingSalt {
    QString SaltName;
    double SaltPerLitre = 0; // g of salt per litre of stock
};

constexpr int kNo3RaisingSaltCount = 5;
constexpr int kPo4RaisingSaltCount = 8;

extern const std::array<TNo3RaisingSalt, kNo3RaisingSaltCount + 1>& No3RaisingSalts; // rows 1..5
extern const std::array<TPo4RaisingSalt, kPo4RaisingSaltCount + 1>& Po4RaisingSalts; // rows 1..8

void FillRaisingSalts();

// The list entries in the current language, in row order.
QStringList No3RaisingListEntries();
QStringList Po4RaisingListEntries();

// The stock-solution recipe of a list entry: "- 137.1 [g]  NaNO3", CR LF, and the note to fill up
// to one litre. No selection (or an entry out of range) means entry 0.
QString No3RaisingRecipeText(int entryIndex);
QString Po4RaisingRecipeText(int entryIndex);

struct TRaisingDose {
    bool computed = false; // false: no entry selected, the label keeps its text
    double ml = 0;
    QString text;          // "1.0 [ml]"
};
// Millilitres of nitrate stock for a rise in mg/l in a volume of litres (one decimal).
TRaisingDose No3RaisingDose(int entryIndex, double riseMgPerL, double litres);
// Millilitres of phosphate stock: entries 0..3 hold 10 g/l, entries 4..7 100 g/l (two decimals).
TRaisingDose Po4RaisingDose(int entryIndex, double riseMgPerL, double litres);
