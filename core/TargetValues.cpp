/*
 * Holds one number per water parameter and signals readers when it is written. A plain set is
 * silent if nothing changed, while an editor's write signals regardless. Salinity targets
 * converted to psu live in a second array with their own signal, and the start values are a fixed
 * table that the caller has to write in.
 */
#include "core/TargetValues.h"

#include <cmath>

#include "core/Units.h"

void TTargetValues::setValue(TTargetParam p, double v) {
    double& held = values_[index(p)];
    // NaN never equals itself, so without the second test each repeated NaN would signal again.
    // Setting 0 on a fresh object is silent too, as the values begin at 0.
    if (held == v || (std::isnan(held) && std::isnan(v))) return;
    // Stored before the signal, so that a directly connected reader already gets the new value.
    held = v;
    Q_EMIT changed(p);
}

void TTargetValues::editValue(TTargetParam p, double v) {
    values_[index(p)] = v;
    Q_EMIT changed(p);
}

double TTargetValues::TargetPsu(int format) const {
    // Format 0 has an array slot that is never written; it answers NaN like any number out of
    // range.
    return format >= 1 && format < kPsuFormats ? targetPsu_[static_cast<size_t>(format)] : NAN;
}

void TTargetValues::tellTargetPsu(int format, double psu) {
    if (format < 1 || format >= kPsuFormats) return;
    targetPsu_[static_cast<size_t>(format)] = psu;
    Q_EMIT targetPsuTold(format);
}

const std::array<TTargetValues::TStart, kTargetParamCount>& TTargetValues::StartValues() {
    using P = TTargetParam;
    // meq/l per dKH as the sheet has always divided it.
    constexpr double meq = 2.809;
    // Apply entries by their param, not by position: entry 6 is MyStdCond, but enum value 6 is
    // MyStdDensRel. A dropped entry would still compile and leave a zeroed pair at the end, which
    // names MyStdSal with value 0.
    static const std::array<TStart, kTargetParamCount> starts = {{
        {P::MyStdSal, 34.8},      {P::MinSal, 32},          {P::MaxSal, 36},
        {P::MyStdDens, 1.0232},   {P::MinDens, 1.0215},     {P::MaxDens, 1.024},
        {P::MyStdCond, 52.8},     {P::MinCond, 49},         {P::MaxCond, 56},
        {P::MyStdDensRel, 1.0262}, {P::MinDensRel, 1.0245}, {P::MaxDensRel, 1.027},
        {P::MyStdMg, 1300},       {P::MinMg, 1250},         {P::MaxMg, 1350},
        {P::MyStdCa, 440},        {P::MinCa, 360},          {P::MaxCa, 450},
        {P::MyStdTemp, 25},       {P::MyStdTempF, Celsius2Fahrenheit(25)},
        {P::MyN2, 0},             {P::MinN2, 0},            {P::MaxN2, 0.1},
        {P::MyN3, 5},             {P::MinN3, 0.01},         {P::MaxN3, 10},
        {P::MyPhos, 0.01},        {P::MinPhos, 0.01},       {P::MaxPhos, 0.2},
        {P::MyIod, 0.06},         {P::MinIod, 0.02},        {P::MaxIod, 0.1},
        {P::MyStdKh, 8},          {P::MinKh, 6},            {P::MaxKh, 10},
        {P::MyStdALk, 8 / meq},   {P::MinAlk, 6 / meq},     {P::MaxAlk, 10 / meq},
        {P::MyStdAlkPPM, 142.8},  {P::MinAlkPPM, 107.1},    {P::MaxAlkPPM, 178.5},
        {P::MyAmmo, 0},           {P::MinAmmo, 0},          {P::MaxAmmo, 0.1},
        {P::MypH, 8.1},           {P::MinPh, 7.8},          {P::MaxPh, 8.5},
        {P::MySi, 0},             {P::MinSi, 0},            {P::MaxSi, 0.1},
        {P::MyStro, 8},           {P::MinStro, 6},          {P::MaxStro, 9},
        {P::MyK, 390},            {P::MinK, 300},           {P::MaxK, 480},
    }};
    return starts;
}
