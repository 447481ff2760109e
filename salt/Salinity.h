#pragma once
// Salinity readings in their four forms, turned into psu and judged against the targets: the
// conversions of a reading and of a target, the target sheet's twelve tank fields, the bands and
// warnings of the salinity page, the table of the input formats and the texts of the measuring
// tools. Plain inputs and result structs; the pages read their controls and show the results.
#include <QString>

struct TTAnkRec;

// The input formats of a salinity reading (the items of the format choice).
enum TSalinityFormat : int { FormatPsu = 0, FormatDensity = 1, FormatConductivity = 2, FormatRelDensity = 3 };
constexpr double kTargetTemperature = 25.0; // targets are given at 25 °C (77 °F)
constexpr double kSaltWaterGrowth = 0.00061669; // litres of volume per litre and psu of dissolved salt

// --- Conversions ----------------------------------------------------------------------------
// The density of a relative-density reading (the reading times the density of pure water at the
// instrument's reference temperature); 0 where the pure-water table has no value for it.
double RelDensityToDensity(double relDensity, double refTemp);
// A reading of the format at tempC °C in psu; refTemp is the reference temperature of a
// relative-density reading, pressure the measuring pressure in dbar. A reading the equations
// cannot convert gives 0, which the page shows.
double ReadingToPsu(int format, double reading, double tempC, double refTemp, double pressure);
// The salinity page's target reading in psu: a target is given at 25 °C.
double TargetReadingToPsu(int format, double reading, double refTemp, double pressure);

// The twelve target fields of a tank, with the target in psu and the reading the salinity page
// takes, from the target sheet's three editors (target, minimum, maximum) of the format.
struct TSalinityTargets {
    double psu = 0;         // the target in psu
    double pageReading = 0; // the salinity page's target reading (the format's own target)
    double salTarget = 0, SalMin = 0, SalMax = 0;
    double densityTarget = 0, DensMin = 0, DensMax = 0;
    double conductivityTarget = 0, CondMin = 0, CondMax = 0;
    double DensRel = 0, DensRelMin = 0, DensRelMax = 0;
    bool valid = false; // the format is one of the four
};
TSalinityTargets SalinityTargetsFromEditors(int format, double target, double minimum, double maximum, double refTemp,
                                            double pressure);
// Writes them into the tank record.
void StoreSalinityTargets(const TSalinityTargets& t, TTAnkRec& tank);

// --- The input formats ----------------------------------------------------------------------
struct TInputFormatSpec {
    int descriptionRow;   // what the instrument shows
    const char* unit;     // the unit label
    bool temperatureLabel; // the reading is given at a temperature ("at 25°C")
    int nowRow;           // the caption of the actual reading
    double minimum, maximum, increment;
    int decimals;
    double standard;      // the standard value for a stored reading that is not above 0
};
// nullptr for an index that is no format.
const TInputFormatSpec* InputFormatSpec(int format);
// The name of a format as its choice on the tank sheet shows it, in the current language; empty
// for an index that is no format.
QString InputFormatName(int format);
// A stored reading of the format, or the format's standard value when it is not above 0.
double StoredOrStandard(int format, double stored);
// The tank's stored actual and target reading of the format.
double StoredActualReading(const TTAnkRec& tank, int format);
double StoredTargetReading(const TTAnkRec& tank, int format);
// Stores the actual reading of the format into the tank.
void StoreActualReading(TTAnkRec& tank, int format, double reading);
// The decimals a reading of the format is shown and kept with (2 for psu and conductivity, 4 for
// density and relative density); 2 for an index that is no format.
int ReadingDecimals(int format);

// --- The salinity page's display --------------------------------------------------------------
enum class TGoodBand { None, Acceptable, Optimal };
struct TSalinityBands {
    int targetRangeRow = 0;     // text row of a target outside the target sheet's range, 0 inside
    bool targetWarning = false; // the target lies outside 25..45 psu
    bool tankWarning = false;   // the tank's salinity lies outside 25..45 psu
    int tankWarningRow = 0;     // its text row (noticeably low or high), 0 without warning
    TGoodBand targetGood = TGoodBand::None, tankGood = TGoodBand::None;
    // The planned change St - Sa in hundredths of a psu (halves to even), its text, and whether
    // it is so large that it should be made in several steps.
    int changeHundredths = 0;
    QString changeText;
    bool changeWarning = false;
    bool targetMet = false; // the change rounds to 0
};
TSalinityBands ClassifySalinity(double targetPsu, double actualPsu, double minSal, double maxSal);
// The hint of a good band, 0 for none.
int GoodBandHintRow(TGoodBand band);

// The names and values of the three other forms of a salinity, one per line, in the user's
// number format.
struct TOtherForms {
    QString names, values;
};
TOtherForms SalinityOtherForms(int format, double psu, double refTemp, int unitSystem, double pressure);

// The salt water that the water-change volume of fresh water becomes at the target salinity:
// "53.4 L", in US units in gallons.
QString MixedWaterVolumeText(double targetPsu, double waterChangeLitres, int unitSystem);

// --- Measuring tools ------------------------------------------------------------------------
// Tools: 1 refractometer, 2 spindle showing density, 3 spindle showing relative density,
// 4 hydrometer showing density, 5 the same showing relative density, 6 conductivity meter.
bool IsSalinityTool(int tool);
// The tool's name (text row), 0 for none.
int ToolTextRow(int tool);
// The tool's explanation (text row), 0 for none.
int ToolInfoRow(int tool);
// The picture of the tool's kind: 0 refractometer, 1 spindle, 2 hydrometer, 3 conductivity
// meter; -1 for none.
int ToolPictureIndex(int tool);
// The name of a measurement type (the input formats) in the tool chooser, 0 for none.
int MeasurementTypeTextRow(int type);
// The salinity tool state a logged measurement keeps of an input format (the items of the
// salinity input chooser): relative density and conductivity change places, 0 -> 0, 1 -> 1,
// 2 -> 3, 3 -> 2.
int LoggedSalinityState(int format);
