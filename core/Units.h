#pragma once
// Fixed-factor unit conversions between the storage units (litre, millilitre, gram, °C, mg/l,
// dKH) and the display units. Plain C++: no Qt and no other project header, so that other tools
// can compile this file alone. Each conversion is one multiplication or division by its constant
// (two steps for the temperature pair and for MilliLiter2Cups), nothing is rounded or checked.

double mm2Inch(double MyLength);
double Inch2mm(double MyLength);
double dKH2Alkalinity(double MyALk);   // dKH -> meq/l
double Alkalinity2dKH(double MyALk);   // meq/l -> dKH
double dKH2AlkPPM(double MyALk);       // dKH -> ppm
double AlkPPM2dKH(double MyALk);       // ppm -> dKH
// An alkalinity in a display unit (1 dKH, 2 meq/l, 3 ppm; any other is taken as dKH) to dKH and back.
double AlkalinityToDkh(double value, int unit);
double DkhToAlkalinity(double dkh, int unit);
double Fahrenheit2Celsius(double MyTemp);
double Celsius2Fahrenheit(double MyTemp);
double Liter2Gal(double MyVol);
double Gal2Liter(double MyVol);
double MilliLiter2Fl_oz(double MyVol);
double Fl_oz2MilliLiter(double MyVol);
double Gram2Ounces(double MyWeight);
double Ounces2Gram(double MyWeight);
double Gram2Pounds(double MyWeight);
double Pounds2Gram(double MyWeight);
double GramSalt2Cups_estimate(double MyWeight);
double Cups2GramSalt_estimate(double MyWeight);
double MilliLiter2Cups(double MyMl);

// The display units the user chose; all start at 1. Part of the program state (AppState::Units):
// code that shows or reads a value in a unit is given the choice.
struct TUnitChoice {
    int System = 1;       // 1 metric (SI), 2 US
    int Alkalinity = 1;   // 1 dKH, 2 meq/l, 3 ppm
    int DosingVolume = 1; // 1 ml (with g and l), 2 fl oz (with oz and gal)
    bool operator==(const TUnitChoice&) const = default;
};
