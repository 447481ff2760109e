#pragma once
// The volume estimator of the new-tank form: the water in the display tank by its shape, in the
// pipes, in the sumps, less the volume the reef construction takes. All volumes in litres.
#include <array>

// Shape pages of the new-tank form.
namespace TankShape {
enum : int { NonStandard = 0, Standard = 1, LShaped = 2, Delta = 3 };
}

// The dimensions of a shape page, whole millimetres.
struct TankDimensions {
    int height = 0, waterlevel = 0, glass = 0, L1 = 0, W1 = 0, L2 = 0, W2 = 0;
};

struct ShapeVolumes {
    double gross = 0;  // inner base area x (height - glass)
    double actual = 0; // inner base area x water level
    bool grossValid = true;
    bool actualValid = true;
};

// Gross and actual volume of the display tank for a shape page (0 non-standard: both 0).
ShapeVolumes CalcShapeVolumes(int shapePage, const TankDimensions& d);

// Pipe diameters in mm of the eight pipe sizes: metric sizes, and the inch sizes 1/2 .. 3.
extern const std::array<double, 8> PipeDiametersMetric;
extern const std::array<double, 8> PipeDiametersUS;

// The water in a pipe of diameter d mm: length in cm (metric, unitSystem 1) or inch (US, 2).
double PipeVolume(double diameterMm, double length, int unitSystem);

// NettoVolume + TechTankVolume + PipingVolume - ReefConstructVolume.
double EstimatedTotalVolume(double netto, double techTank, double piping, double reefConstruct);
