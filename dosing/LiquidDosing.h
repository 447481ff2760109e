#pragma once
// The pieces of continuous liquid dosing that the recipe settings show: the daily volume as the
// dose fields write it, how long a container lasts, the fixed product sizes of a recipe, the
// trace elements each container carries and the saturation bars.
#include <QChar>
#include <QString>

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
