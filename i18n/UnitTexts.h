#pragma once
// The unit settings without widgets: how the dosing-unit choice sets the dosing unit, and the
// texts that follow the alkalinity unit and the unit system. Changing a unit never converts a
// stored value: these only say how values are labelled and shown.
#include <QString>

#include "core/Units.h"

// The dosing-unit choice: item 0 follows the unit system, item 1 millilitres, item 2 fluid
// ounces; no item chosen (-1 or anything else) leaves the current unit.
int DosingVolumeUnitFromChoice(int choiceItem, int unitSystem, int current);

// The texts of one alkalinity unit (1 dKH, 2 meq/l, 3 ppm); empty for any other unit.
struct AlkalinityUnitTexts {
    QString unit;            // "[°dH]", "[mEq/l]", "[ppm]"
    QString perDay;          // the unit followed by " per day"
    int infoRow = 0;         // the text row saying what the unit means
    QString consumptionDelta; // the usual range of a consumption reading, "1.0..3.0°dH"
    QString critOverdose;    // the critical overdose, a fixed text
    QString consPerDay;      // the usual consumption per day, a fixed text
};
AlkalinityUnitTexts AlkalinityTexts(int alkalinityUnit);

// A Ca/Alk/Mg composition in the current units, "Ca:420mg/l Alk:8.0°dKH Mg:1300mg/l": calcium
// and magnesium with no decimals in mg/l (ppm in US units), alkalinity given in dKH and shown in
// the alkalinity unit of the choice.
QString CAMvalues2Str(double Ca, double dKH, double Mg, const TUnitChoice& units);
