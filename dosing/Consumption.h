#pragma once
// The tank's daily consumption of calcium (mg/l), alkalinity (dKH) and magnesium (mg/l) and the
// three ways of finding it: by measurement (a start value, an end value and the days between),
// by the daily dosage of a recipe that keeps the values stable, and by an estimate for the kind
// of tank. With a balanced recipe alkalinity follows calcium through the recipe's ratio (dKH per
// mg/l Ca), and a dosage that breaks the ratio is not taken over without asking.
#include <QChar>
#include <QString>

// The position of a consumption bar: round(value x 100), halves to even.
int ConsumptionBarPosition(double value);
// A daily consumption as its text mirror shows it: up to 15 significant digits.
QString ConsumptionMirrorText(double value, QChar separator);

// --- By measurement ------------------------------------------------------------------------------
// The days between two measurements as counted: 0 or less counts as 1.
int CountedDays(int days);
struct TMeasuredConsumption {
    int Days = 1;      // 0 or less counts as 1
    double Drop = 0;   // start - end, 0 for a rise
    double PerDay = 0; // drop / days
};
TMeasuredConsumption ConsumptionByMeasurement(double start, double end, int days);
// Alkalinity typed in the unit of the editors (1 dKH, 2 meq/l, 3 ppm): drop and per day in dKH.
TMeasuredConsumption AlkConsumptionByMeasurement(double start, double end, int days, int alkalinityUnit);
// The drop and the daily value in the unit of the editors: dKH and meq/l with 2 decimals, ppm
// with 1 decimal for the drop and 2 for the daily value.
QString AlkDropText(double dropDkh, int alkalinityUnit, QChar separator);
QString AlkPerDayText(double perDayDkh, int alkalinityUnit, QChar separator);

// The inputs of the measurement panel when one element follows the other: alkalinity over one
// day ending at 6 dKH (2.136 meq/l, 107.1 ppm), calcium over one day ending at 360 mg/l.
struct TAlkMeasurementInputs {
    int Days = 1;
    double StartDkh = 0, EndDkh = 6.0;
    double StartMeq = 0, EndMeq = 2.136;
    double StartPpm = 0, EndPpm = 107.1;
};
TAlkMeasurementInputs AlkInputsFollowingCa(double caPerDay, double ratio);
struct TCaMeasurementInputs {
    int Days = 1;
    double Start = 360, End = 360;
};
TCaMeasurementInputs CaInputsFollowingAlk(double alkPerDayDkh, double ratio);

// --- The daily consumption -------------------------------------------------------------------------
struct TDailyConsumption {
    double Ca = 0, Alk = 0, Mg = 0; // mg/l, dKH, mg/l per day
    bool operator==(const TDailyConsumption&) const = default;
};

// --- By dosage -------------------------------------------------------------------------------------
// The text beside a consumption by dosage: Ca and Mg with 2 decimals and the mg/l row read with
// the dosing unit; alkalinity in its unit (dKH 2, meq/l 2, ppm 1 decimal).
QString DosageCaMgText(double perDay, int dosingVolumeUnit, QChar separator);
QString DosageAlkText(double perDayDkh, int alkalinityUnit, QChar separator);
// The balance test of a consumption by dosage: the dKH that the calcium matches in the
// stoichiometric ratio (0.14017666 dKH per mg/l, whatever ratio the recipe balances with) lies
// within 98 % .. 102 % of the alkalinity (bounds included).
bool ConsumptionBalanced(double caPerDay, double alkPerDayDkh);
// The three ways on from an unbalanced consumption by dosage; the followed element gives the
// other in the stoichiometric ratio.
enum class TBalanceChoice { IgnoreLimitation, FollowAlk, FollowCa };
TDailyConsumption BalanceChoiceConsumption(TBalanceChoice choice, const TDailyConsumption& byDosage);

// --- By estimate -----------------------------------------------------------------------------------
// The consumption of the four kinds of tank (items 0..3); another item keeps previous.
TDailyConsumption ConsumptionEstimateFor(int item, const TDailyConsumption& previous);
// "Ca:… [mg/l] per day     Alk:… per day     Mg:… per day", the alkalinity in its unit (dKH and
// meq/l with 3 decimals, ppm with 2).
QString ConsumptionEstimateText(const TDailyConsumption& c, int alkalinityUnit, int unitSystem, QChar separator);
