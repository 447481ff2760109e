/*
 * Loads two salt tables and turns a list selection into a stock-solution recipe or a dose in
 * millilitres. FillRaisingSalts has to run first, since the recipe texts and the nitrate dose read
 * the filled rows; the phosphate dose works from the entry index alone. The list labels come from
 * the text table, separately from the salt rows, so both must keep the same order.
 */
#include "tables/RaisingSalts.h"

#include <algorithm>

#include "core/FormatSettings.h"
#include "core/Numbers.h"
#include "i18n/TextTable.h"
#include "tables/TsvFields.h"

extern const TsvTable kTsv_no3_raising_salts;
extern const TsvTable kTsv_po4_raising_salts;

namespace {
// Written by FillRaisingSalts only.
std::array<TNo3RaisingSalt, kNo3RaisingSaltCount + 1> no3RaisingSalts;
std::array<TPo4RaisingSalt, kPo4RaisingSaltCount + 1> po4RaisingSalts;
} // namespace

const std::array<TNo3RaisingSalt, kNo3RaisingSaltCount + 1>& No3RaisingSalts = no3RaisingSalts;
const std::array<TPo4RaisingSalt, kPo4RaisingSaltCount + 1>& Po4RaisingSalts = po4RaisingSalts;

namespace {
constexpr int kNo3EntryRows[kNo3RaisingSaltCount] = {496, 497, 498, 499, 500};
// Position, not text number, ties a label to its salt: 803 stands fourth, so it goes with salt row
// 4 and the weaker stock in Po4RaisingDose.
constexpr int kPo4EntryRows[kPo4RaisingSaltCount] = {790, 791, 792, 803, 800, 801, 802, 804};
constexpr int kFillUpToOneLitreRow = 431;

QString recipeText(double saltPerLitre, const QString& saltName) {
    return QStringLiteral("- ") + FormatRealFixed(saltPerLitre, 1) + QStringLiteral(" [g]  ") + saltName +
           QStringLiteral("\r\n") + UiText(kFillUpToOneLitreRow);
}

// No selection (-1) and an index past the end both give row 1, so the unused entry 0 is not read.
int rowOfEntry(int entryIndex, int count) {
    return entryIndex < 0 || entryIndex >= count ? 1 : entryIndex + 1;
}

TRaisingDose dose(double ml, int decimals) {
    return {true, ml, FormatAmountFixed(ml, decimals, LocaleDecimalSeparator()) + QStringLiteral(" [ml]")};
}
} // namespace

void FillRaisingSalts() {
    const TsvFields n{kTsv_no3_raising_salts};
    const int cName = n.col("SaltName"), cMolar = n.col("MolarMass"), cIon = n.col("IonMass"),
              cStrength = n.col("StockStrength");
    const int no3Rows = std::min(kTsv_no3_raising_salts.rows, kNo3RaisingSaltCount);
    for (int i = 0; i < no3Rows; ++i) {
        TNo3RaisingSalt& s = no3RaisingSalts[i + 1];
        s.SaltName = n.text(i, cName);
        s.MolarMass = n.real(i, cMolar);
        s.IonMass = n.real(i, cIon);
        s.StockStrength = n.integer(i, cStrength);
    }
    for (int r = 1; r <= no3Rows; ++r) {
        TNo3RaisingSalt& s = no3RaisingSalts[r];
        // Scales the nitrate up to the whole salt: strength 100 at 85 g/mol salt and 62 g/mol
        // nitrate gives 100 * 85 / 62 = 137.1 g.
        s.SaltPerLitre = s.IonMass != 0 ? s.StockStrength * s.MolarMass / s.IonMass : 0.0;
    }

    const TsvFields p{kTsv_po4_raising_salts};
    const int pName = p.col("SaltName"), pPerLitre = p.col("SaltPerLitre");
    const int po4Rows = std::min(kTsv_po4_raising_salts.rows, kPo4RaisingSaltCount);
    for (int i = 0; i < po4Rows; ++i) po4RaisingSalts[i + 1].SaltName = p.text(i, pName);
    for (int i = 0; i < po4Rows; ++i) po4RaisingSalts[i + 1].SaltPerLitre = p.real(i, pPerLitre);
}

QStringList No3RaisingListEntries() {
    QStringList l;
    for (int row : kNo3EntryRows) l << UiText(row);
    return l;
}

QStringList Po4RaisingListEntries() {
    QStringList l;
    for (int row : kPo4EntryRows) l << UiText(row);
    return l;
}

QString No3RaisingRecipeText(int entryIndex) {
    const TNo3RaisingSalt& s = no3RaisingSalts[rowOfEntry(entryIndex, kNo3RaisingSaltCount)];
    return recipeText(s.SaltPerLitre, s.SaltName);
}

QString Po4RaisingRecipeText(int entryIndex) {
    const TPo4RaisingSalt& s = po4RaisingSalts[rowOfEntry(entryIndex, kPo4RaisingSaltCount)];
    return recipeText(s.SaltPerLitre, s.SaltName);
}

TRaisingDose No3RaisingDose(int entryIndex, double riseMgPerL, double litres) {
    const TNo3RaisingSalt& s = no3RaisingSalts[rowOfEntry(entryIndex, kNo3RaisingSaltCount)];
    // A row the fill did not reach has strength 0 and would divide by zero. A 5 mg/l rise in 200 l
    // needs 1000 mg, which is 10 ml at 100 mg/ml.
    if (s.StockStrength <= 0) return {};
    return dose(riseMgPerL * litres / s.StockStrength, 1);
}

TRaisingDose Po4RaisingDose(int entryIndex, double riseMgPerL, double litres) {
    if (entryIndex < 0 || entryIndex >= kPo4RaisingSaltCount) return {};
    // A 0.1 mg/l rise in 200 l takes 2.00 ml of the weaker stock but 0.20 ml of the stronger.
    const double strength = entryIndex < 4 ? 10.0 : 100.0;
    return dose(litres / strength * riseMgPerL, 2);
}
