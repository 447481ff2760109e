#pragma once
// The four-zone model of calcium against alkalinity: where the tank stands between the two zone
// borders, which of calcium, magnesium and alkalinity lie outside their comfortable band, and the
// zone borders drawn in the chart for each alkalinity unit.
#include <QString>

// The zone borders at alkalinity a (dKH): L1 = 7.7a + 325 and L2 = 7.7a + 400 mg/l Ca. State 1
// below L1, 2 from L1 to below L2, 3 from L2 on. Zone 3 below the band, 4 above it; inside it
// zone 1 above 10 dKH, zone 2 below 6 dKH, else zone 0 (the rated range).
struct TFourZone {
    double L1 = 0, L2 = 0;
    int State = 0;
    int Zone = 0;
};
TFourZone FourZoneOf(double ca, double dKH);
// The text of a zone (rows 160..164) and the chart's hint: "Your tank is in Zone-" + the zone,
// a line break, " -> " and the zone's text.
QString ZoneText(int zone);
QString FourZoneHint(int zone);

// Warning levels -2..2 of the comfortable bands (Ca and Mg in mg/l, alkalinity in dKH).
int CaWarningLevel(double ca);
int AlkWarningLevel(double dKH);
int MgWarningLevel(double mg);
// The text of a level (rows 205, 206, 208, 209; none for 0).
QString WarningLevelText(int level);
// "Ca " / "Mg " / "Alk " + the level's text for each value outside its middle band, in the order
// Ca, Mg, Alk, joined by "; "; empty when all three are in their middle bands.
QString WarningLine(double ca, double mg, double dKH);

// The alkalinity axis of the chart and its two zone borders for an alkalinity unit index
// (0 dKH, 1 meq/l, 2 ppm). The borders run from alkalinity 0 to the axis' top, the calcium
// values of the top being those of 16.5 dKH (452.05 and 527.05 mg/l) in every unit.
struct TZoneBorder {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
struct TZoneAxis {
    QString Title;   // "Carbonate hardness [°dH]", "Alkalinity [mEq/l]", "Alkalinity [ppm]"
    double Maximum = 0, Step = 0;
    TZoneBorder Lower, Upper;
};
TZoneAxis ZoneAxisFor(int alkUnitIndex);
// A value in dKH in the unit of an alkalinity unit index (0 dKH, 1 meq/l, 2 ppm).
double AlkInUnitIndex(double dKH, int alkUnitIndex);
