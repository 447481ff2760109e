/*
 * Computes tank and pipe volumes in litres from plain dimensions and sums them to the estimate,
 * keeping no state. The tank shapes differ in their inner base area and their validity checks; the
 * height step after the switch is shared.
 */
#include "core/VolumeEstimator.h"

#include <numbers>

#include "core/Units.h"

const std::array<double, 8> PipeDiametersMetric = {12, 16, 20, 25, 32, 40, 50, 63};
const std::array<double, 8> PipeDiametersUS = {12.7, 19.05, 25.4, 31.75, 38.1, 50.8, 63.5, 76.2};

ShapeVolumes CalcShapeVolumes(int shapePage, const TankDimensions& d) {
    ShapeVolumes v;
    const double t = d.glass;
    double area = 0;
    switch (shapePage) {
    case TankShape::Standard:
        // The glass is taken off at both ends: 1000 x 500 mm with 10 mm glass leaves 980 x 480.
        area = (d.L1 - 2 * t) * (d.W1 - 2 * t);
        v.grossValid = d.height >= 10 && d.L1 >= 10 && d.W1 >= 10 && d.glass >= 6;
        v.actualValid = v.grossValid && d.waterlevel >= 10 && d.waterlevel < d.height;
        break;
    case TankShape::LShaped:
        area = (d.L1 - 2 * t) * (d.W1 - 2 * t) - (d.L2 - t) * (d.W2 - t);
        v.grossValid = d.height >= 10 && d.L1 >= 10 && d.L2 >= 10 && d.W1 >= 10 && d.W2 >= 10 && d.glass >= 6;
        v.actualValid = v.grossValid && d.waterlevel >= 10 && d.waterlevel < d.height;
        break;
    case TankShape::Delta:
        area = (d.L1 - 2 * t) * (d.W1 - 2 * t) - (d.L1 - d.L2 - t) * (d.W1 - d.W2 - t);
        break;
    default: // non-standard: nothing to compute
        return v;
    }
    // Cubic millimetres to litres; the glass comes off the height once, for the bottom.
    v.gross = area * (d.height - t) / 1000000.0;
    v.actual = area * d.waterlevel / 1000000.0;
    return v;
}

double PipeVolume(double diameterMm, double length, int unitSystem) {
    // Both measures in decimetres make the product litres: 100 cm of 20 mm pipe is 10 * 0.2 * 0.2
    // * pi / 4, about 0.31.
    const double lengthDm = unitSystem == 2 ? Inch2mm(length) / 100.0 : length / 10.0;
    const double diameterDm = diameterMm / 100.0;
    return lengthDm * diameterDm * diameterDm * std::numbers::pi / 4.0;
}

double EstimatedTotalVolume(double netto, double techTank, double piping, double reefConstruct) {
    return netto + techTank + piping - reefConstruct;
}
