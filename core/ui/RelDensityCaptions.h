#pragma once
// The unit captions of a relative density, which name the reference temperature of the pure water
// it is read against: "[-]@20.0°C", and for the fields referred to 25 °C "[-]@20.0°C at 25°C"
// (°F and 77°F in US units), with the user's decimal separator. The settings page's hidden holder
// labels, the converter and the salting page all show these.
#include <QString>

struct TRelDensityCaptions {
    QString unit;      // "[-]@20.0°C"
    QString unitAt25;  // "[-]@20.0°C at 25°C"
};

// referenceTemperature is in the unit of unitSystem (°C for 1, °F for 2).
TRelDensityCaptions RelDensityCaptions(double referenceTemperature, int unitSystem);
