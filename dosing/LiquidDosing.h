#pragma once
// Continuous liquid dosing: the daily millilitres of each container for the tank's daily
// consumption, the daily volume as the dose fields write it, how long a container lasts, the
// fixed product sizes of a recipe, the trace elements each container carries, the saturation
// bars, the salinity the compensation of the dosing starts from and the consumption as a note.
#include <QChar>
#include <QString>
#include <array>

#include "core/MeasurementRec.h"
#include "core/RecordList.h"
#include "dosing/BallingChem.h"

// A daily volume as the dose fields show it: millilitres with 1 decimal below 19 ml and none
// from 19 ml up (dosing unit 1), fluid ounces with 2 decimals (unit 2).
QString DailyVolumeText(double dailyMl, int dosingVolumeUnit, QChar separator);
// Whole days a full container lasts at the daily volume; 0 when nothing is dosed.
long long ContainerReachDays(int containerMl, double dailyMl);

// A recipe that sells its product in units of unitMl millilitres only (0: any size): the number
// of units a container holds, and whether its size is more than 10 ml off a whole number of them.
struct TFixedContainerSize {
    bool PanelShown = false; // the recipe fixes the size
    bool Invalid = false;
    long long Units = 0;     // size / unit, rounded, halves to even
};
TFixedContainerSize FixedContainerSize(int containerMl, int unitMl);

// Container F is in use while its box is ticked and its concentration is above 0.
bool NaClFreeSaltContainerInUse(bool naclFreeSaltBox, double msSalt);

// The line of one trace slot in its container's list: the amount for a full container (its size
// times its concentration factor times the amount per litre), the unit, the product and CR LF.
QString TraceListLine(double containerMl, double amountPer1L, double concFactor, int traceRecType, int dosingVolumeUnit,
                      const QString& productName, QChar separator);

// The saturation of a container on the two kinds of bars: the recipe's bar stops at 100, the
// page's bar shows the whole percentage; above 100 the warning shows.
struct TSaturationBars {
    int RecipeBar = 0;
    int PageBar = 0;
    bool Warning = false;
};
TSaturationBars SaturationBars(double percent);
// The chooser's cell of a saturation: "-" at 0 or below, "≥100%" above 100, else the whole
// percentage and "%".
QString SaturationCellText(double percent);

// --- The daily calculation of continuous dosing ------------------------------------------------
// The containers by their index in the results below.
enum TContainerIndex { kContC = 0, kContA = 1, kContM = 2, kContF = 3, kContT = 4 };

// What the daily calculation reads: the tank, its daily consumption (mg/l Ca, dKH, mg/l Mg) and
// the stock solutions as the recipe settings hold them.
struct TBalLiqInput {
    double TankVolume = 0; // litres
    double CaPerDay = 0, AlkPerDay = 0, MgPerDay = 0;
    double PurityCa = 100, PurityAlk = 100, PurityMg = 100;
    TBallingContainers Containers;
    bool NaClFreeSaltBox = false;
    std::array<int, 5> ContainerMl{2000, 2000, 2000, 2000, 2000}; // C, A, M, F, T
    int SepTraceMode = 0;
    double SepTraceAmountPer100L = 0, SepTraceAmountPercent = 0;
    int DosingVolumeUnit = 1; // 1 ml, 2 fl oz
    int AlkalinityInput = 0;  // 0 dKH, 1 meq/l, 2 ppm
};
TBalLiqInput BalLiqInputOf(const TBallingEditors& e, double tankVolume, double caPerDay, double alkPerDay, double mgPerDay,
                           int dosingVolumeUnit, int alkalinityInput);

struct TBalLiqResult {
    std::array<double, 5> Ml{};             // daily millilitres of C, A, M, F, T
    std::array<QString, 5> Text;            // as the dose fields show them ("---" for an empty F)
    std::array<long long, 5> ContainerReachDays{};
    // Millilitres that raise the tank by 10 mg/l Ca, by 1 dKH (1 meq/l with that unit; 1 dKH
    // with ppm, which the container label then words in °dH) and by 10 mg/l Mg.
    double RaiseVolumeCa = 0, RaiseVolumeAlk = 0, RaiseVolumeMg = 0;
    TNaClEquivalents NaCl;                  // NaClFormed and NaClFreeSaltAmount: grams a day, whole tank
    double CompensationNaCl = 0, CompensationFreeSalt = 0;
};
TBalLiqResult CalcBalLiq(const TBalLiqInput& in, QChar separator);

// The dKH that 1 meq/l is, for the raise volume of container A.
constexpr double kDkhPerMeqRaise = 2.809;

// --- Salinity compensation of the dosing -------------------------------------------------------
// The rows of the compensation table: 100 days of continuous dosing, 1 for a one-off dose.
constexpr int kCompensationDaysContinuous = 100;
constexpr int kCompensationDaysOneOff = 1;
// The salinity the compensation computes with: the tank's within 25..45 psu (bounds excluded),
// else the standard 34.8.
double CompensationSalinityFor(double tankPsu);
// The salinity pages' readings in psu, with the input format they are typed in (0 psu,
// 1 density, 2 conductivity, 3 relative density).
struct TSalinityReadings {
    int InputFormat = 0;
    double ActualPsu = 34.8; // the actual reading at its own temperature
    double TargetPsu = 34.8; // the target reading, given at 25 °C (a relative density through the
                             // pure water's density at its reference temperature)
};
// The tank's salinity that the compensation takes: the actual reading when salinity is typed in
// psu, else the target reading at 25 °C.
double CompensationTankPsu(const TSalinityReadings& readings);

// --- The consumption as a note in the log ------------------------------------------------------
struct TConsumptionComment {
    double CaPerDay = 0;
    double AlkPerDay = 0, AlkPerDayMeq = 0, AlkPerDayPpm = 0; // the three editors
    double MgPerDay = 0;
    int AlkalinityUnit = 1; // 1 dKH, 2 meq/l, 3 ppm
    int UnitSystem = 1;     // the column of the mg/l unit row
};
QString ConsumptionCommentText(const TConsumptionComment& c, QChar separator);
// True when a record of the list (1..count, deleted ones left out) carries exactly this comment
// and was taken on the local day of nowLocal; records are dated in UTC.
bool SameCommentToday(const RecordList<TMeasurementRec, MaxMeasurements>& list, const QString& comment,
                      TDateTime nowLocal);
