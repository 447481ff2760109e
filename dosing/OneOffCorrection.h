#pragma once
// The one-off correction dose: how much of the recipe's dry salts, or of its stock solutions, to
// add so that calcium, alkalinity and magnesium reach their targets, spread over at most seven
// days so that no day raises an element by more than its maximum per day, with the NaCl-free
// salt that completes the sodium chloride of the by-products, the values day by day, the
// critical values after dosing and the check that the targets are met.
//
// One function of plain inputs (what the correction page's controls and the recipe hold) that
// returns every result the page shows: the texts of its four grids, the summary, warning and
// attainment texts of its information form, the chart points and the ionic balance values. The
// page asks the no-tank question and shows the message rows itself; the salt weights come from
// the Balling chemistry.
#include <QPointF>
#include <QString>
#include <QVector>
#include <array>

#include "dosing/BallingChem.h"
#include "dosing/IonicBalance.h"
#include "tables/CamRecipes.h"

constexpr int kOneOffDays = 7;          // days shown and counted
constexpr int kOneOffDoseRows = 201;    // dose table rows: 0 the totals, 1..200 the days
constexpr int kOneOffDoseColumns = 7;   // 1..6 below; 0 is not used
// The longest Mg-first delay: its portions still lie within the dose table.
constexpr int kOneOffMaxDelay = kOneOffDoseRows - 1 - kOneOffDays;
// Columns of the dose table and rows 1..6 of the dry grids.
enum TOneOffSalt {
    kOneOffCaCl2 = 1,    // calcium chloride dihydrate, or the Ca product
    kOneOffNaHCO3 = 2,   // sodium bicarbonate, or the Alk product
    kOneOffNa2CO3 = 3,   // sodium carbonate
    kOneOffMgCl2 = 4,    // magnesium chloride hexahydrate, or the Mg product
    kOneOffMgSO4 = 5,    // magnesium sulphate heptahydrate
    kOneOffNaClFree = 6, // NaCl-free salt
};
// The colour of the written result cells (bold): red 51, green 148, blue 255.
constexpr unsigned kOneOffCellRgb = 0x3394FF;

struct TOneOffInput {
    // A tank is chosen; without one the correction computes nothing (the page asks row 1041).
    bool TankAvailable = true;
    int VolumeLitres = 0;          // the tank volume in whole litres, as its label shows it
    bool CBCa = false, CBAlk = false, CBMg = false;
    double ActualCa = 0, TargetCa = 0;       // mg/l
    double ActualAlkdKH = 0, TargetAlkdKH = 0; // dKH (the page's dKH editors)
    double ActualMg = 0, TargetMg = 0;       // mg/l; the target is the settings' Mg target
    // The recipe editors as the recipe settings hold them: container concentrations, purities,
    // water contents, shares, real concentrations, the NaCl-free salt box.
    TBallingEditors Editors;
    TCAM_Recipe Recipe;            // the recipe row in use
    int CaAlkAdaptation = 0;       // 0 by consumption, 1 balanced ratio
    bool CBBallingIgnoreBalancedDosing = false;
    int ConcentrationMode = 0;     // 0 standard, 1 equal dosing volumes, 2 smallest volumes
    int DoseSpeed = 0;             // 0 spread by the maxima, 1 the whole amount at once
    double MaxCaPerDay = 20, MaxdKHPerDay = 1, MaxMgPerDay = 20;
    bool UsUnits = false;          // the unit system: ounces and fluid ounces
    int AlkalinityUnit = 0;        // 0 dKH, 1 meq/l, 2 ppm
    bool MgTargetPanelVisible = true;
    bool ShowWarnings = true;      // show the information form after the correction when needed
};
// The input's recipe part from the recipe settings (editors, speed and concentration mode).
void SetOneOffRecipeEditors(TOneOffInput& in, const TBallingEditors& editors);

enum class TOneOffOutcome {
    NoTank,         // row 1041: nothing computed
    NothingTicked,  // row 1791: nothing computed, the previous results stay
    NothingToRaise, // row 177: nothing computed, the previous results stay
    Computed,       // every result below is filled (possibly with empty grids)
};

enum class TOneOffTextColour { Black, Red };

// The texts of a result grid, addressed as the grid is: column, row.
struct TOneOffGrid {
    int Columns = 0, Rows = 0;
    QVector<QString> Text; // row * Columns + column
    QVector<bool> Bold;    // written cells: bold in kOneOffCellRgb
    void resize(int columns, int rows);
    const QString& cell(int column, int row) const { return Text[row * Columns + column]; }
    bool isBold(int column, int row) const { return Bold[row * Columns + column]; }
    void set(int column, int row, const QString& text, bool bold = false);
};

struct TOneOffResult {
    TOneOffOutcome Outcome = TOneOffOutcome::Computed;
    int MessageRow = 0; // 1041, 1791 or 177 for the outcomes without results, else 0

    // Working data.
    double dCa = 0, dAlk = 0, dMg = 0;       // deficits, 0 for an element not corrected
    double PF_Ca = 1, PF_Alk = 1, PF_Mg = 1; // dry purity over liquid purity
    double gCa1 = 0, gNaHCO3_1 = 0, gNa2CO3_1 = 0, gMgCl2_1 = 0, gMgSO4_1 = 0; // grams per litre
    double gCaV = 0, gAlkV = 0, gMgV = 0;    // grams for the whole tank
    int nCa = 0, nAlk = 0, nMg = 0;          // day counts
    int w = 0;                               // days calcium, the separate Alk salts and F wait for Mg
    int F = 7;                               // last dosing day
    // Grams: row 0 the totals of days 1..7, row d day d; columns TOneOffSalt.
    QVector<std::array<double, kOneOffDoseColumns>> Dose;
    TNaClEquivalents NaCl;                   // grams for the whole tank

    // The grids: GridDosage 9 × 7, GridDosageTotal 1 × 7, GridDosageLiq 8 × 5, GridDosageLiqTotal 1 × 5.
    TOneOffGrid GridDosage, GridDosageTotal, GridDosageLiq, GridDosageLiqTotal;
    bool DryGridsVisible = true;        // the recipe allows dry dosage (else LDryDosingOnly shows)
    bool LiqGridsVisible = true;        // concentration mode is not 1
    bool EqualDosagePanelVisible = false; // PanBalLiqEqualDosage: concentration mode 1

    // Levels: index 0 the actual value, d the value after day d (Ca mg/l, Alk dKH, Mg mg/l).
    std::array<double, 8> CaLevel{}, AlkLevel{}, MgLevel{};

    // The information form.
    QString Summary;                    // MemoCaMgInfo: the adjustment lines
    QString Warnings;                   // MemoCaMgWarnings: the critical-value lines
    bool Bal1xCriticalValues = false;   // some value after dosing explicitly low or high
    TOneOffTextColour WarningsColour = TOneOffTextColour::Black;
    QString Attainment;                 // MemoAttainWarnings: one line per corrected element
    bool TargetMissed = false;
    TOneOffTextColour AttainmentColour = TOneOffTextColour::Black;
    bool ShowInfoForm = false;          // the page shows the form after the correction

    // Chart points: the four-zone chart in the alkalinity unit (dKH or meq/l; nothing for ppm,
    // where FourZonePointsSet is false and the dosed point is left as it was), and the Mg chart.
    bool FourZonePointsSet = false;
    QVector<QPointF> Series2;           // days 1..6 (Ca, Alk)
    QVector<QPointF> Series3;           // day 7
    QPointF MgDosedPoint;               // PointSeries4: (Mg after dosing, 5)

    TIonicBalanceValues IonicBalance;   // start, end, target and dosed values; the form fills the rest
};

// Grams written with 0 decimals from 100 on, 2 below 0.2, else 1.
int DoseDecimals(double v);

TOneOffResult CalculateBalling1xAdaptation(const TOneOffInput& in);
