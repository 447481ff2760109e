/*
 * Converts a test-kit calibration between a list of target and measured pairs and the named fields
 * of a tank record, and works out the warning and the correction text of one panel row. Two
 * constant tables drive it, both indexed by TRefCalParam: one gives slots and decimals, the other
 * gives pointers to the record's members. No function keeps state, so they can be called in any
 * order.
 */
#include "dosing/RefSolutions.h"

#include <cmath>

#include "core/Numbers.h"
#include "core/TankRec.h"

namespace {
constexpr int kRowFactorHeading = 1401;
constexpr int kRowOffsetHeading = 1402;
constexpr int kRowFactorFormula = 677;
constexpr int kRowOffsetFormula = 678;

const std::array<TRefCalParamDef, kRefCalParamCount> kParams = {{
    {4, "Ca", 0, 0},
    {6, "KH", 1, 2},
    {3, "Mg", 0, 0},
    {14, "K", 0, 0},
    {11, "Stro", 1, 2},
    {2, "N3", 2, 2},
    {5, "PO4", 3, 3},
}};

// The record's fields of each parameter.
struct TTankFields {
    bool TTAnkRec::*on;
    int TTAnkRec::*targetInt;
    int TTAnkRec::*measuredInt;
    double TTAnkRec::*target;
    double TTAnkRec::*measured;
};
// The order has to match TRefCalParam, because both copy loops use one index for this table and
// for the pairs. An entry fills either the two int pointers or the two double pointers, and the
// loops test targetInt alone to tell which.
const std::array<TTankFields, kRefCalParamCount> kTankFields = {{
    {&TTAnkRec::ReferenceCaOnOff, &TTAnkRec::ReferenceCaSoll, &TTAnkRec::ReferenceCaIst, nullptr, nullptr},
    {&TTAnkRec::ReferenceAlkOnOff, nullptr, nullptr, &TTAnkRec::ReferenceAlkSoll, &TTAnkRec::ReferenceAlkIst},
    {&TTAnkRec::ReferenceMgOnOff, &TTAnkRec::ReferenceMgSoll, &TTAnkRec::ReferenceMgIst, nullptr, nullptr},
    {&TTAnkRec::ReferenceKaOnOff, &TTAnkRec::ReferenceKaSoll, &TTAnkRec::ReferenceKaIst, nullptr, nullptr},
    {&TTAnkRec::ReferenceStrOnOff, nullptr, nullptr, &TTAnkRec::ReferenceStrSoll, &TTAnkRec::ReferenceStrIst},
    {&TTAnkRec::ReferenceNO3OnOff, nullptr, nullptr, &TTAnkRec::ReferenceNO3Soll, &TTAnkRec::ReferenceNO3Ist},
    {&TTAnkRec::ReferencePO4OnOff, nullptr, nullptr, &TTAnkRec::ReferencePO4Soll, &TTAnkRec::ReferencePO4Ist},
}};
} // namespace

const std::array<TRefCalParamDef, kRefCalParamCount>& RefCalParams() { return kParams; }

std::optional<TRefCalParam> RefCalParamOfSlot(int slot) {
    for (int i = 0; i < kRefCalParamCount; ++i)
        if (kParams[static_cast<size_t>(i)].slot == slot) return static_cast<TRefCalParam>(i);
    return std::nullopt;
}

std::optional<double> RefCalRatio(const TRefCalPair& p) {
    if (p.measured == 0) return std::nullopt;
    return p.target / p.measured;
}

TRefCalRowView RefCalRowView(int mode, TRefCalParam param, const TRefCalPair& p) {
    TRefCalRowView v;
    const std::optional<double> r = RefCalRatio(p);
    // Reaching a limit already warns, and a measured value of 0 warns even while the parameter is
    // off. A target of 8 with 6.4 measured gives 1.25 and warns; 420 with 400 gives 1.05 and does
    // not.
    v.warning = !r || (p.on && (*r >= 1 + kRefCalDeviation || *r <= 1 - kRefCalDeviation));
    v.correctionVisible = p.on;
    v.editorsEnabled = p.on;
    // The offset divides by nothing, so it is written for a measured 0 too: target 420 and
    // measured 0 show 420.
    if (mode == 1) {
        v.correction = QStringLiteral("-> ") +
                       FormatRealFixed(p.target - p.measured, kParams[static_cast<size_t>(param)].offsetDecimals);
    } else if (p.target < 0 || p.measured <= 0 || !r) {
        v.correction = QStringLiteral("-");
    } else {
        v.correction = QStringLiteral("x ") + FormatRealFixed(*r, 3);
    }
    return v;
}

int RefCalCorrectionHeadingRow(int mode) { return mode == 1 ? kRowOffsetHeading : kRowFactorHeading; }
int RefCalFormulaHintRow(int mode) { return mode == 1 ? kRowOffsetFormula : kRowFactorFormula; }

void StoreRefCalibration(const TRefCalibration& c, TTAnkRec& tank) {
    tank.ReferenceCorType = c.mode;
    for (size_t i = 0; i < kTankFields.size(); ++i) {
        const TTankFields& f = kTankFields[i];
        const TRefCalPair& p = c.pairs[i];
        tank.*f.on = p.on;
        if (f.targetInt) {
            // In the default rounding mode nearbyint takes halves to the even neighbour, so 412.5
            // is stored as 412.
            tank.*f.targetInt = ClampedInt(std::nearbyint(p.target));
            tank.*f.measuredInt = ClampedInt(std::nearbyint(p.measured));
        } else {
            tank.*f.target = p.target;
            tank.*f.measured = p.measured;
        }
    }
}

TRefCalibration RefCalibrationOfTank(const TTAnkRec& tank) {
    TRefCalibration c;
    c.mode = tank.ReferenceCorType;
    for (size_t i = 0; i < kTankFields.size(); ++i) {
        const TTankFields& f = kTankFields[i];
        TRefCalPair& p = c.pairs[i];
        p.on = tank.*f.on;
        p.target = f.targetInt ? tank.*f.targetInt : tank.*f.target;
        p.measured = f.targetInt ? tank.*f.measuredInt : tank.*f.measured;
    }
    return c;
}
