/*
 * Turns the values of a correction into what a form displays: match percentages and their bars,
 * two Ca:Alk balances, a recommendation, a hint and a meter scale. IonicBalanceDisplay drives the
 * rest: it first fills the match and balance fields, then derives the other outputs from them.
 * Bars, meters, classes and the recommendation share one rounding, so a change to it shifts their
 * limits together. Texts are handled as row numbers and looked up only for the hint.
 */
#include "dosing/IonicBalance.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/Numbers.h"
#include "i18n/TextTable.h"

namespace {

// Halves go to the even neighbour in the default rounding mode: 90.5 becomes 90, 91.5 becomes 92.
int Round(double v) { return ClampedInt(std::nearbyint(v)); }

// The sign tells the side of the optimum and the size the closeness, at most 100: 6 dKH gives 75,
// 10 dKH gives -80.
double Percent2Opt(double v, double optimum) {
    if (v <= 0) return 0;
    const double p = v / optimum * 100;
    return p > 100 ? -(optimum / v * 100) : p;
}

} // namespace

double CalcPercent2Opt_Ca(double v) { return Percent2Opt(v, kOptimumCa); }
double CalcPercent2Opt_Alk(double v) { return Percent2Opt(v, kOptimumAlk); }
double CalcPercent2Opt_Mg(double v) { return Percent2Opt(v, kOptimumMg); }

double CalcBalance_CaAlk(double CaRaise, double AlkRaise) {
    // Also keeps zero out of the division. Raises of 20 mg/l Ca and 2 dKH give 10 / 7.142857 = 140
    // %.
    if (CaRaise <= 0 || AlkRaise <= 0) return 0;
    return CaRaise / AlkRaise / kStoichiometricCaPerDkh * 100;
}

TMeterScale IonBalanceMeterScale(double targetBalance, double dosedBalance) {
    // In 64 bits: a balance rounded to the largest int still has a multiple of 50 above it. The
    // scale ends at the largest multiple of 50 an int holds.
    constexpr std::int64_t kTop = std::numeric_limits<int>::max() / 50 * 50;
    // The 0 in the list keeps m from going negative, which the rounding up below relies on.
    const std::int64_t m = std::max({0, Round(targetBalance), Round(dosedBalance)});
    const std::int64_t max = std::min((m + 49) / 50 * 50, kTop);
    // The smallest of 20, 30, 40, ... with max / step <= 6, that is step > max / 7.
    const std::int64_t least = max / 7 + 1;
    // For a balance of 120, max is 150 and least 22, so the step becomes 30 and makes five
    // divisions; 20 would make more than six.
    const std::int64_t step = least <= 20 ? 20 : 20 + (least - 20 + 9) / 10 * 10;
    TMeterScale s;
    s.Max = static_cast<int>(max);
    s.Step = static_cast<int>(step);
    s.SmallStep = s.Step / 2;
    return s;
}

int IonBalanceClassRow(double balance) {
    // Rounding first leaves no gaps between the integer ranges: 110.6 counts as 111.
    const int b = Round(balance);
    if (b >= 1 && b <= 39) return 1167;
    if (b >= 40 && b <= 90) return 1152;
    if (b >= 91 && b <= 110) return 1154;
    if (b >= 111 && b <= 300) return 1153;
    return b != 0 ? 1168 : 0;
}

TIonicBalanceDisplay IonicBalanceDisplay(const TIonicBalanceValues& values, int caAlkMode) {
    TIonicBalanceDisplay d;
    TIonicBalanceValues& v = d.Values;
    v = values;
    v.CaMatchStart = CalcPercent2Opt_Ca(v.CaStart);
    v.AlkMatchStart = CalcPercent2Opt_Alk(v.AlkStart);
    v.MgMatchStart = CalcPercent2Opt_Mg(v.MgStart);
    v.CaMatchEnd = CalcPercent2Opt_Ca(v.CaEnd);
    v.AlkMatchEnd = CalcPercent2Opt_Alk(v.AlkEnd);
    v.MgMatchEnd = CalcPercent2Opt_Mg(v.MgEnd);
    auto bar = [](double percent) { return Round(std::fabs(percent)); };
    d.BarCaStart = bar(v.CaMatchStart);
    d.BarAlkStart = bar(v.AlkMatchStart);
    d.BarMgStart = bar(v.MgMatchStart);
    d.BarCaEnd = bar(v.CaMatchEnd);
    d.BarAlkEnd = bar(v.AlkMatchEnd);
    d.BarMgEnd = bar(v.MgMatchEnd);
    v.CaAlk_BalanceTarget = CalcBalance_CaAlk(v.CaTarget - v.CaStart, v.AlkTarget - v.AlkStart);
    v.CaAlk_BalanceDosed = CalcBalance_CaAlk(v.CaDosed, v.AlkDosed);

    // The difference is rounded, not taken from the rounded meters: 100.4 against 94.6 gives 6 and
    // row 1161, though the meters show 100 and 95.
    d.RecommendationK = Round(std::fabs(v.CaAlk_BalanceTarget - v.CaAlk_BalanceDosed));
    if (d.RecommendationK < 6) {
        d.RecommendationRowA = 1160;
    } else if (d.RecommendationK <= 15) {
        d.RecommendationRowA = 1161;
    } else {
        d.RecommendationRowA = 1162;
        d.RecommendationRowB = caAlkMode != 0 ? 1164 : 1163;
    }

    const QString br = QStringLiteral("\n");
    // Same rounding as in IonBalanceClassRow, so its row 0 is never looked up as a text.
    if (Round(v.CaAlk_BalanceTarget) != 0)
        d.Hint = UiText(1165) + br + UiText(IonBalanceClassRow(v.CaAlk_BalanceTarget)) + br + br;
    if (Round(v.CaAlk_BalanceDosed) != 0) d.Hint += UiText(1166) + br + UiText(IonBalanceClassRow(v.CaAlk_BalanceDosed));

    d.Scale = IonBalanceMeterScale(v.CaAlk_BalanceTarget, v.CaAlk_BalanceDosed);
    d.MeterConsumption = Round(v.CaAlk_BalanceTarget);
    d.MeterDosage = Round(v.CaAlk_BalanceDosed);
    return d;
}
