/*
 * Fills tank slots with start values, bounds numbers that come from outside, checks tank names and
 * closes the gap a removed tank leaves. A slot is first filled with targets and ranges; the
 * new-tank values are a separate, later step. Removal reuses the same start slot, so a freed slot
 * looks like one never used.
 */
#include "core/TankList.h"

#include <QDir>
#include <QFileInfo>

#include "core/SafePath.h"

namespace {
constexpr double kMeqPerDkh = 2.809;
}

void FillWPMinMaxArray(TTAnkRec& t) {
    t.salTarget = 34.8;
    t.SalMin = 32.0;
    t.SalMax = 36.0;
    t.densityTarget = 1.0232;
    t.DensMin = 1.0215;
    t.DensMax = 1.024;
    t.DensRel = 1.0262;
    t.DensRelMin = 1.0245;
    t.DensRelMax = 1.027;
    t.conductivityTarget = 52.8;
    t.CondMin = 49.0;
    t.CondMax = 56.0;
    t.CaTarget = 440;
    t.CaMin = 360;
    t.CaMax = 450;
    t.dKHTarget = 8.0;
    t.dKHMin = 6.0;
    t.dKHMax = 10.0;
    // Derived from the dKH values above: 8.0 / 2.809 is about 2.848 meq/l, so a changed dKH value
    // needs its partner here changed too.
    t.AlkTarget = 8.0 / kMeqPerDkh;
    t.AlkMin = 6.0 / kMeqPerDkh;
    t.AlkMax = 10.0 / kMeqPerDkh;
    t.AlkPPMTarget = 142.8;
    t.AlkPPMMin = 107.1;
    t.AlkPPMMax = 178.5;
    t.MgTarget = 1300;
    t.MgMin = 1250;
    t.MgMax = 1350;
}

TTAnkRec StartSlot() {
    TTAnkRec t;
    FillWPMinMaxArray(t);
    return t;
}

void SetNewTankDefaults(TTAnkRec& t) {
    t.PurifiedWater = true;
    t.TapWaterCa = 300;
    t.TapWaterMg = 400;
    t.TapWaterKH = 4.0;
    t.salTarget = 34.8;
    t.densityTarget = 1.0232;
    t.conductivityTarget = 52.8;
    t.relDensityTarget = 1.0262;
    // Both recipe fields must leave 0, the record's initial value, because PaintsOwnUserRecipe
    // reads ballingInt 0 as the user-defined recipe.
    t.rezeptur = NewTankCamRecipeNr;
    t.ballingInt = NewTankCamRecipeNr;
}

int BoundedTankIndex(int index, int tankCount) {
    // Tests MaxTanks as well, so an oversized tankCount cannot let an index past the array
    // through.
    return index >= 0 && index < tankCount && index < MaxTanks ? index : -1;
}

int BoundedCamRecipeNr(int nr) { return nr >= 0 && nr <= MaxCamRecipeNr ? nr : NewTankCamRecipeNr; }

TankNameCheck CheckNewTankName(const QString& trimmedName, const QStringList& names) {
    if (trimmedName.isEmpty()) return TankNameCheck::Missing;
    if (names.contains(trimmedName, Qt::CaseSensitive)) return TankNameCheck::Duplicate;
    return TankNameCheck::Ok;
}

TankNameCheck CheckEditedTankName(const QString& trimmedName, const QStringList& names, int index) {
    if (trimmedName.isEmpty()) return TankNameCheck::Missing;
    if (index >= 0 && index < names.size() && names[index] == trimmedName) return TankNameCheck::Ok;
    for (int i = 0; i < names.size(); ++i)
        if (i != index && names[i] == trimmedName) return TankNameCheck::Duplicate;
    return TankNameCheck::Ok;
}

void RemoveTankSlot(AppState& state, int i) {
    const int n = state.TankCount;
    if (i < 0 || i >= n || n > MaxTanks) return;
    // Copies upwards from i so that each slot is read before it is overwritten: with 4 tanks and i
    // = 1, slot 2 goes to 1 and 3 to 2, then slot 3 is reset and the count becomes 3.
    for (int k = i; k + 1 < n; ++k) {
        state.TankList[static_cast<size_t>(k)] = state.TankList[static_cast<size_t>(k + 1)];
        state.NimboStamps[static_cast<size_t>(k)] = state.NimboStamps[static_cast<size_t>(k + 1)];
    }
    state.TankList[static_cast<size_t>(n - 1)] = StartSlot();
    state.NimboStamps[static_cast<size_t>(n - 1)] = TNimboStamps{};
    state.TankCount = n - 1;
}


bool PaintsOwnUserRecipe(const TTAnkRec& tank) { return tank.ballingInt == 0; }
