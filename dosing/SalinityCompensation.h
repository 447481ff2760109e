#pragma once
// The rise of the tank's salinity by the sodium chloride that Balling dosing forms (and the
// NaCl-free salt dosed with it), day by day, and the two ways to take it back: replace some tank
// water by fresh water, or leave some salt mix out at the next water change.
#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>

struct TCompensationInput {
    double NaCl = 0, FreeSalt = 0; // grams a day (or for the one dose), whole tank
    int Days = 0;                  // rows; one row is the one-off dose's "Total"
    double TankVolume = 0;         // litres
    double Salinity = 0;           // psu of the tank water to replace
    double SalFact = 0;            // psu per g/l of the salt mix
    int UnitSystem = 1;            // 1 grams and litres, 2 ounces and gallons
};

// The highest rise (psu) that the view ends on.
constexpr double kCompensationRiseLimit = 0.3;

struct TCompensationTable {
    // Rows 1..Days, seven cells each: the day, NaCl, NaCl-free salt, total, the rise, the fresh
    // water to replace and the salt mix to leave out. A cell whose divisor is 0 shows "---".
    std::vector<QStringList> Rows;
    int SelectedRow = 0; // the last row whose rise stays within the limit (0: none)
};
TCompensationTable SalinityCompensationTable(const TCompensationInput& in, QChar separator);

// The widths of the seven columns in percent of the table's width by the compensation choice
// (0 replace water, 1 less salt mix): the column of the other choice is hidden.
std::vector<int> CompensationColumnPercents(int choice);
