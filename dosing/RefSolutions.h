#pragma once
// The calibration of test kits against a reference solution (settings tab 6): per parameter the
// solution's value (target) and what the kit read on it (measured), the deviation warning, the
// correction the page shows, and the copies between the panel, the settings and a tank's record.
// The correction of a measurement itself is Correct_WP of the journal, which reads this
// calibration by slot.
#include <QString>
#include <array>
#include <optional>

struct TTAnkRec;

// The seven parameters in the order of the panel and of the settings lines.
enum TRefCalParam { CalCa, CalKH, CalMg, CalK, CalStro, CalN3, CalPO4, kRefCalParamCount };

struct TRefCalParamDef {
    int slot;             // the water-parameter slot; the box is "CBCalibrate" + slot
    const char* name;     // the editors are "SERefTarget" + name and "SERefMeasured" + name
    int offsetDecimals;   // decimals of the offset correction
    int editorDecimals;   // decimals of the two editors (the whole numbers of the tank record: 0)
};
const std::array<TRefCalParamDef, kRefCalParamCount>& RefCalParams();
// The parameter of a water-parameter slot, or unset.
std::optional<TRefCalParam> RefCalParamOfSlot(int slot);

struct TRefCalPair {
    bool on = false;
    double target = 0;
    double measured = 0;
};
struct TRefCalibration {
    int mode = 0; // 0 linear (factor), 1 offset; -1 none chosen
    std::array<TRefCalPair, kRefCalParamCount> pairs{};
};

// The ratio target / measured; unset when the measured value is 0 (nothing is divided by it).
std::optional<double> RefCalRatio(const TRefCalPair& p);
// Beyond 15 % in either direction.
constexpr double kRefCalDeviation = 0.15;

// What the panel shows of one parameter.
struct TRefCalRowView {
    bool warning = false;          // the deviation warning (picture and text)
    bool correctionVisible = false; // the correction column's entry
    QString correction;            // "x 1.111", "-", "-> 42"
    bool editorsEnabled = false;
};
TRefCalRowView RefCalRowView(int mode, TRefCalParam param, const TRefCalPair& p);
// The heading of the correction column (text row) and the mode's formula hint (text row).
int RefCalCorrectionHeadingRow(int mode);
int RefCalFormulaHintRow(int mode);

// The record of the tank keeps the calibration (Ca, Mg and K as whole numbers).
void StoreRefCalibration(const TRefCalibration& c, TTAnkRec& tank);
TRefCalibration RefCalibrationOfTank(const TTAnkRec& tank);
