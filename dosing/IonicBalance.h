#pragma once
// The ionic balance of a one-off correction: calcium, alkalinity and magnesium before and after
// it compared with natural seawater at 34.8 psu (Ca 440 mg/l, 8 dKH, Mg 1300 mg/l), and the Ca:Alk
// ratio of the correction compared with the ratio of the tank's deficit, both as percentages of
// the stoichiometric ratio of 50/7 mg/l calcium per dKH. Model only: the ionic balance form
// shows what IonicBalanceDisplay returns.
#include <QString>

constexpr double kOptimumCa = 440;   // mg/l
constexpr double kOptimumAlk = 8;    // dKH
constexpr double kOptimumMg = 1300;  // mg/l
// mg/l calcium per dKH in which the two rise together when dosed as calcium chloride and
// bicarbonate or carbonate (kept apart from the recipes' coupling ratio on purpose).
constexpr double kStoichiometricCaPerDkh = 7.142857142857143;

// The values a one-off correction hands to the ionic balance form, in this order. Start, end and
// target values are Ca mg/l, Alk dKH, Mg mg/l; the match fields percentages of the optimum; the
// balance fields percentages of the stoichiometric ratio. CaALkMg_Balance is carried, never used.
struct TIonicBalanceValues {
    double CaStart = 0, CaEnd = 0, AlkStart = 0, AlkEnd = 0, MgStart = 0, MgEnd = 0;
    double CaTarget = 0, AlkTarget = 0;
    double CaDosed = 0, AlkDosed = 0; // the raise of the correction: end minus start
    double CaMatchStart = 0, AlkMatchStart = 0, MgMatchStart = 0;
    double CaMatchEnd = 0, AlkMatchEnd = 0, MgMatchEnd = 0;
    double CaAlk_BalanceDosed = 0, CaAlk_BalanceTarget = 0;
    double CaALkMg_Balance = 0;
};

// Percent of the optimum: v / optimum × 100, and above the optimum the negative of optimum / v ×
// 100 (so Ca 500 gives −88). 0 for a value of 0 or less.
double CalcPercent2Opt_Ca(double v);
double CalcPercent2Opt_Alk(double v);
double CalcPercent2Opt_Mg(double v);
// The Ca:Alk balance of two raises in percent of the stoichiometric ratio; 0 when either raise is
// 0 or less.
double CalcBalance_CaAlk(double CaRaise, double AlkRaise);

// The scale of the two line meters: from 0 to Max (a multiple of 50 at least the larger rounded
// balance, 0 when both are 0 or less), Step the smallest of 20, 30, 40, ... giving at most six
// divisions, SmallStep half of it.
struct TMeterScale {
    int Max = 0;
    int Step = 0;
    int SmallStep = 0;
};
TMeterScale IonBalanceMeterScale(double targetBalance, double dosedBalance);

// The text row of a balance's class (1..39 much more Alk, 40..90 more Alk, 91..110 balanced,
// 111..300 Ca stronger, any other non-zero value Ca much stronger), 0 for a balance that rounds
// to 0.
int IonBalanceClassRow(double balance);

// What the form shows, computed from the values.
struct TIonicBalanceDisplay {
    TIonicBalanceValues Values;               // with the match and balance fields filled
    int BarCaStart = 0, BarAlkStart = 0, BarMgStart = 0; // round(|percent|)
    int BarCaEnd = 0, BarAlkEnd = 0, BarMgEnd = 0;
    int RecommendationK = 0;                  // |round(target balance − dosed balance)|
    int RecommendationRowA = 0;               // 1160, 1161 or 1162
    int RecommendationRowB = 0;               // 0 (empty), 1163 or 1164
    QString Hint;                             // the hint of the balance picture, in the current language
    TMeterScale Scale;
    int MeterConsumption = 0;                 // round(target balance)
    int MeterDosage = 0;                      // round(dosed balance)
};
// caAlkMode is the Def_Ca_Alk_Mode of the recipe in use (not 0: the balanced ratio is the recipe's
// own restriction, which the second recommendation line names).
TIonicBalanceDisplay IonicBalanceDisplay(const TIonicBalanceValues& values, int caAlkMode);
