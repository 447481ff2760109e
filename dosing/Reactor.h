#pragma once
// The calcium reactor and kalkwasser (lime water) calculators without widgets: the reactor's
// flow per day and the daily consumption its output covers, and the litres of lime water a day
// for a wanted calcium rise with the amounts for its mixing container. Calcium in mg/l,
// alkalinity in dKH, volumes in litres (the reactor flow in millilitres per day); the texts are
// the result labels of the two pages in the chosen units.
#include <QString>

#include "core/Units.h"

// --- Calcium reactor --------------------------------------------------------------------------

// What the reactor's editors accept: the collected millilitres (0 or less becomes 1), the minutes
// (below 0.1 becomes 0.1), calcium (0 or less becomes 1), alkalinity in dKH (below 1 becomes 1)
// and its meq/l and ppm twins (not below 0).
int ClampCaXMl(int ml);
double ClampCaXMins(double mins);
double ClampCaXCa(double ca);
double ClampCaXAlk(double dKH);
double ClampCaXAlkTwin(double value);

// The reactor's outlet flow in millilitres per day; 0 for no minutes.
double CaXFlowPerDay(double ml, double mins);
// "Reactor flow: 2.4 Liters per day" (gallons a day with US units, unitSystem 2).
QString CaXFlowText(double flowMlPerDay, int unitSystem);

struct TCaXInput {
    bool measureCa = true;                 // the calcium difference was measured, else alkalinity
    double reactorCa = 0, tankCa = 0;      // mg/l
    double reactorAlk = 0, tankAlk = 0;    // dKH
    double flowMlPerDay = 0;
    double tankLitres = 0;                 // the chosen tank's volume
};
struct TCaXResult {
    double dCa = 0, dKH = 0;               // outlet less tank water
    bool outletTooLow = false;             // dCa <= 0 or no flow: the note shows
    bool valid = false;                    // the covered consumption below is known
    double caPerDay = 0, dKHPerDay = 0;    // mg/l and dKH a day in the tank
};
// The differences and the consumption the output covers: the calcium the outlet carries above
// the tank water (dCa mg/l) times the litres a day that flow in, spread over the tank's litres,
// is the calcium a day it replaces; the same for alkalinity. Without a tank volume nothing is
// divided and the result stays unknown.
TCaXResult CaX_Dosage(const TCaXInput& in);
// The result labels: "2.22 mg/l"; in the alkalinity unit (1 dKH, 2 meq/l, 3 ppm) "0.31 °dKH",
// "0.11 mEq" or "5.6 ppm"; "---" when the result is unknown.
QString CaXCaResultText(const TCaXResult& r);
QString CaXAlkResultText(const TCaXResult& r, int alkalinityUnit);

// --- Kalkwasser --------------------------------------------------------------------------------

// The recipes: 0 saturated lime water, 1 lime water made stronger with vinegar.
constexpr int kKalkSaturated = 0, kKalkWithVinegar = 1;

// The wanted rise and its alkalinity twins, each with the decimals its editor shows.
struct TKalkRaise {
    double ca = 0, dKH = 0, meq = 0, ppm = 0;
    int caDecimals = 1, dKHDecimals = 2, meqDecimals = 2;
    int ppmDecimals = 2; // -1: the ppm editor keeps its decimals
};
// From the calcium rise: calcium with 1 decimal, the alkalinity twins with 2.
TKalkRaise KalkRaiseFromCa(double ca);
// From the alkalinity editor of the unit (1 dKH, 2 meq/l, 3 ppm): calcium, dKH and meq/l with
// 1 decimal, ppm too when meq/l or ppm was edited.
TKalkRaise KalkRaiseFromAlk(double value, int alkalinityUnit);

// Litres of lime water a day for a tank of litres and a calcium rise in mg/l a day; -1 (no
// amount, the page shows "---") for a recipe that is neither, and for a tank volume or rise below
// 0 or not a number: no amount to pour is ever negative.
double KalkLitresPerDay(int recipe, double tankLitres, double caRise);
// What one litre gives 100 litres of water, in mg/l calcium (the recipe's own figure; 0 for an
// unknown recipe).
double KalkCaPerLitreIn100(int recipe);
// "Ca: +7.8 [mg/l]" and, in the alkalinity unit, "Alk: +1.1 [dKH]".
QString KalkCaInfoText(int recipe);
QString KalkAlkInfoText(int recipe, int alkalinityUnit);
// "0.98 [L]", or the gallons "0.26 [gal]" with US units.
QString KalkLitresText(double litresPerDay, int unitSystem);
// The mixing container holds less than a day's lime water.
bool KalkContainerTooSmall(double containerLitres, double litresPerDay);

struct TKalkMix {
    double grams = 0;      // calcium hydroxide
    double vinegarMl = 0;
    double teaspoons = 0;  // coated teaspoons of calcium hydroxide
    bool valid = true;     // the container volume is 0 or more: else there is nothing to weigh
};
TKalkMix KalkMix(int recipe, double containerLitres);
// "35.6 [g]" (ounces with US units), "3.2 coated teaspoons", "48 [ml]" (fluid ounces with 1
// decimal with US units); "---" for each of a container volume below 0.
QString KalkGramsText(const TKalkMix& mix, int unitSystem);
QString KalkTeaspoonsText(const TKalkMix& mix);
QString KalkVinegarText(const TKalkMix& mix, int unitSystem);
