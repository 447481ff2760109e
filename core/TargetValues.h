#pragma once
// The targets and ranges of the water parameters (settings tab 5): the salinity in its four
// forms, calcium, magnesium, alkalinity in dKH, meq/l and ppm, the standard temperature in °C
// and °F and the other parameters. The targets sheet edits them and writes them here; every
// other page reads them here and follows changed().
#include <QObject>
#include <array>
#include <cmath>

// One value each, named after its editor on the targets sheet.
enum class TTargetParam {
    MyStdSal, MinSal, MaxSal,
    MyStdDens, MinDens, MaxDens,
    MyStdDensRel, MinDensRel, MaxDensRel,
    MyStdCond, MinCond, MaxCond,
    MyStdCa, MinCa, MaxCa,
    MyStdMg, MinMg, MaxMg,
    MyStdKh, MinKh, MaxKh,
    MyStdALk, MinAlk, MaxAlk,
    MyStdAlkPPM, MinAlkPPM, MaxAlkPPM,
    MyStdTemp, MyStdTempF,
    MyN2, MinN2, MaxN2,
    MyN3, MinN3, MaxN3,
    MyPhos, MinPhos, MaxPhos,
    MyAmmo, MinAmmo, MaxAmmo,
    MypH, MinPh, MaxPh,
    MySi, MinSi, MaxSi,
    MyStro, MinStro, MaxStro,
    MyK, MinK, MaxK,
    MyIod, MinIod, MaxIod,
    Count
};
constexpr int kTargetParamCount = static_cast<int>(TTargetParam::Count);

class TTargetValues : public QObject {
    Q_OBJECT
public:
    TTargetValues() = default;
    // 0 until the targets sheet has written its start values.
    double value(TTargetParam p) const { return values_[index(p)]; }
    // Emits changed(p) when the value differs from the one held (NaN counts as equal to NaN).
    void setValue(TTargetParam p, double v);
    // An edit of the value's editor: stored, and told even when the value stayed (an edit
    // confirmed unchanged), so that the readers recompute as after every edit.
    void editValue(TTargetParam p, double v);
    // Stores a value that differs from the held one only below the decimals its editor shows:
    // readers take it when they next compute, nothing repaints for it.
    void keepValue(TTargetParam p, double v) { values_[index(p)] = v; }
    // The start values of the targets sheet, in its order.
    struct TStart {
        TTargetParam param;
        double value;
    };
    static const std::array<TStart, kTargetParamCount>& StartValues();

    // What the salinity target of a salinity input format (1 density, 2 conductivity, 3 relative
    // density) stands for in psu, as the salting page computes it; NaN until it has told it, and
    // for any other format.
    double TargetPsu(int format) const;
    // Told after each computation (a repaint, so it signals every time).
    void tellTargetPsu(int format, double psu);

Q_SIGNALS:
    // p changed, or its editor was confirmed with it (editValue).
    void changed(TTargetParam p);
    void targetPsuTold(int format);

private:
    static size_t index(TTargetParam p) { return static_cast<size_t>(p); }
    static constexpr int kPsuFormats = 4;
    std::array<double, kTargetParamCount> values_{};
    std::array<double, kPsuFormats> targetPsu_{NAN, NAN, NAN, NAN};
};
