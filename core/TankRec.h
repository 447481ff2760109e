#pragma once
// One tank: everything the program knows about it apart from its journal data. A plain record;
// a new slot is all zeros, "False" and empty texts (the start values of the targets and the
// values of a new tank are written by the operations that fill a slot).
//
// Units: volumes in litres, lengths in mm, temperatures in °C (tempF in °F), alkalinity in dKH
// unless the name says otherwise (Alk...: meq/l, AlkPPM...: ppm), concentrations in mg/l.
#include <QString>

#include "core/DateTime.h"

// The actual calcium (mg/l), alkalinity (dKH) and magnesium (mg/l) that the pages start with and
// a new tank takes while nothing says otherwise: natural seawater at 34.8 psu.
inline constexpr int kStartCaActual = 440, kStartMgActual = 1300;
inline constexpr double kStartAlkActual = 8.0;

// What the pages show for a member that a record leaves unset (an older version's record, a
// service copy without the member): a reference temperature of 25 °C, containers of 1000 ml, and
// the recipes' water contents and purities of 100 %.
inline double ShownRelDensTemp(double celsius) { return celsius < 2.0 ? 25.0 : celsius; }
inline int ShownContainerSize(int ml) { return ml <= 0 ? 1000 : ml; }
inline double ShownRecipePercent(double percent) { return percent <= 0 ? 100.0 : percent; }

struct TTAnkRec {
    bool HasChanged = false;       // edits not yet saved and uploaded
    bool LocallyDeleted = false;   // deletion mark of the service record
    QString name;                  // equals the tank chooser's item at the same index
    QString TankID;                // extended GUID; names the tank's folder and service record
    QString pictureID;             // tank picture (extended GUID); empty: no picture
    QString thumbID;               // the picture's thumbnail on the service
    QString salzid;                // service identifier
    QString UserID;                // owning account
    QString UID;                   // service field
    QString typeid_;               // a plain GUID ("typeid" is a C++ keyword)
    TDateTime established = 0;     // the day the tank was set up (a date); year <= 1950: unset
    TDateTime lastChanged = 0;     // last change of the tank's master data
    TDateTime created = 0;         // creation time on the service
    bool PicDeleted = false;       // the picture's service copies still have to be deleted
    bool PicFileToBeUploaded = false;
    int likeCount = 0;             // kept by the service
    QString note;                  // free note
    double Vol = 0;                // water volume, litres
    double WWvol = 0;              // water-change volume, litres
    int tankShape = 0;             // shape page 0..3 of the new-tank form
    int waterlevel = 0;            // mm
    int GlassDicke = 0;            // glass thickness, mm
    int laenge = 0;                // length L1, mm
    int laenge2 = 0;               // second length L2, mm
    int breite = 0;                // width W1, mm
    int breite2 = 0;               // second width W2, mm
    int tiefe = 0;                 // height, mm
    bool PurifiedWater = false;    // purified (true) or tap water (false)
    int TapWaterCa = 0;            // mg/l
    int TapWaterMg = 0;            // mg/l
    double TapWaterKH = 0;         // dKH
    int _type = 0;                 // read and written by nothing
    double temp = 0;               // water temperature of the salting page, °C
    double tempF = 0;              // the same, °F
    double relDichteTemp = 0;      // reference temperature of relative-density readings, °C
    int UsedUnitSystem = 0;        // 0 metric, 1 US
    int UsedMethodSaltMeasurement = 0; // 0 psu, 1 density, 2 conductivity, 3 relative density
    int UsedToolSaltMeasurement = 0;   // the chosen salinity measuring tool
    int UsedMethodAlkMeasurement = 0;  // 0 dKH, 1 meq/l, 2 ppm
    bool IgnoreIonBalanceCAM = false;  // adjust Ca/Alk separately, one-off correction
    bool IgnoreIonBalanceCAMliq = false; // the same for continuous dosing
    double salActual = 0;          // psu
    double salTarget = 0;          // psu
    double conductivityActual = 0; // mS/cm
    double conductivityTarget = 0; // mS/cm
    double densityActual = 0;      // g/cm³
    double densityTarget = 0;      // g/cm³
    double relDensityActual = 0;
    double relDensityTarget = 0;
    bool wasserwechselMitCaAlkMG = false; // a water change also corrects Ca, Alk and Mg
    double AlkActual = 0;          // dKH
    int CaActual = 0;              // mg/l
    int MgActual = 0;              // mg/l
    double aktSal = 0;             // salinity of the service record
    // Consumption by measuring: start and end values and the days between them.
    double caAlkMgConsumptionAlkAusg = 0;    // dKH
    double caAlkMgConsumptionAlkEndwert = 0; // dKH
    int caAlkMgConsumptionAlkTage = 0;
    int caAlkMgConsumptionCaAusg = 0;
    int caAlkMgConsumptionCaEndwert = 0;
    int caAlkMgConsumptionCaTage = 0;
    int caAlkMgConsumptionMgAusg = 0;
    int caAlkMgConsumptionMgEndwert = 0;
    int caAlkMgConsumptionMgTage = 0;
    // Daily consumption: mg/l, dKH and mg/l per day.
    double caAlkMgConsumptionCa = 0;
    double caAlkMgConsumptionAlk = 0;
    double caAlkMgConsumptionMg = 0;
    // What the one-off correction corrects.
    bool caAlkMgAusgleichDosierungAlk = false;
    bool caAlkMgAusgleichDosierungCal = false;
    bool caAlkMgAusgleichDosierungMg = false;
    bool caAlkMgAusgleichDosierungNaClSalz = false; // service field
    // Container sizes, ml: C calcium, A alkalinity, M magnesium, F NaCl-free salt, T separate trace.
    int ContainerSizeC = 0;
    int ContainerSizeA = 0;
    int ContainerSizeM = 0;
    int ContainerSizeF = 0;
    int ContainerSizeT = 0;
    int rezeptur = 0;              // recipe selected in the recipe list (not in the settings file)
    int ballingInt = 0;            // Ca/Alk/Mg recipe in use (row of the recipe table)
    QString ballingID;             // service identifier
    // The tank's copy of the user-defined recipe.
    int rezKonzentration = 0;      // 0 standard, 1 identical dosage, 2 minimum consumption
    int rezErhCalAlk = 0;          // 0 by consumption, 1 stoichiometrically balanced
    bool rezNaClfreiesSalz = false;
    double rezAlkErhAlk = 0;       // %
    double rezErhMagnesium = 0;    // %
    double Def_CaCl2_Watercontent = 0; // this and the next eight: read and written by nothing
    double Def_MgCl2_Watercontent = 0;
    double Def_MgSO4_Watercontent = 0;
    double Ca_Purity_LiqSol = 0;
    double Alk_Purity_LiqSol = 0;
    double Mg_Purity_LiqSol = 0;
    double Ca_Purity_DrySalt = 0;
    double Alk_Purity_DrySalt = 0;
    double Mg_Purity_DrySalt = 0;
    double rezKonzCalcium = 0;     // g/l, containers C, A, M, F
    double rezKonzAlk = 0;
    double rezKonzMg = 0;
    double rezKonzNaCL = 0;
    bool rezTrace1 = false;        // trace slot in use
    bool rezTrace2 = false;
    bool rezTrace3 = false;
    bool rezTrace4 = false;
    QString rezTraceTyp1;          // trace product name (line breaks held as "<@CR@>")
    QString rezTraceTyp2;
    QString rezTraceTyp3;
    QString rezTraceTyp4;
    int rez1Stamml = 0;            // container of the slot: 0 C, 1 A, 2 M, 3 F
    int rez2Stamml = 0;
    int rez3Stamml = 0;
    int rez4Stamml = 0;
    double rezTrace1Quant = 0;     // amount of the trace product per litre
    double rezTrace2Quant = 0;
    double rezTrace3Quant = 0;
    double rezTrace4Quant = 0;
    int rez1TraceLiqDry = 0;       // 0 liquid, 1 dry
    int rez2TraceLiqDry = 0;
    int rez3TraceLiqDry = 0;
    int rez4TraceLiqDry = 0;
    // Reference-solution calibration.
    int ReferenceCorType = 0;      // 0 linear (factor), 1 offset
    bool ReferenceCaOnOff = false;
    bool ReferenceAlkOnOff = false;
    bool ReferenceMgOnOff = false;
    bool ReferenceKaOnOff = false;
    bool ReferenceStrOnOff = false;
    bool ReferenceNO3OnOff = false;
    bool ReferencePO4OnOff = false;
    int ReferenceCaSoll = 0;       // nominal (Soll) and measured (Ist)
    int ReferenceCaIst = 0;
    double ReferenceAlkSoll = 0;
    double ReferenceAlkIst = 0;
    int ReferenceMgSoll = 0;
    int ReferenceMgIst = 0;
    int ReferenceKaSoll = 0;
    int ReferenceKaIst = 0;
    double ReferenceStrSoll = 0;
    double ReferenceStrIst = 0;
    double ReferenceNO3Soll = 0;
    double ReferenceNO3Ist = 0;
    double ReferencePO4Soll = 0;
    double ReferencePO4Ist = 0;
    int UsedUnitSystemBLiq = 0;    // dosing-volume units: 0 as the unit system, 1 SI, 2 fractional
    // Separate trace dosing.
    int RezSepTraceMode = 0;       // 0 none, 1 by water volume, 2..4 linked to a solution
    int RezSepTraceLiqDry = 0;
    QString RezSepTraceProdTxt;
    double RezSepTraceRecConcentration = 0;
    double RezSepTraceAmountPer1L = 0; // ml
    double RezSepTraceAmountPercent = 0;
    QString RezSepTraceAdditionalTxt; // read and written by nothing
    // Water-change advice of the recipe.
    int WaterchangeRecMode = 0;
    QString WaterchangeRecTxt;
    int WaterchangeRecNrWeeks = 0;
    double rezCaCl2Watercontent = 0; // %
    double rezMgCl2Watercontent = 0;
    double rezMgSO4Watercontent = 0;
    double rezCaPurity = 0;        // % (liquid solutions)
    double rezAlkPurity = 0;
    double rezMgPurity = 0;
    double rezCaPurityDrySalt = 0; // % (dry salts), held in memory only
    double rezAlkPurityDrySalt = 0;
    double rezMgPurityDrySalt = 0;
    // Targets and ranges of the main water parameters.
    double SalMin = 0;
    double SalMax = 0;
    double DensMin = 0;
    double DensMax = 0;
    double DensRel = 0;            // target salinity as relative density
    double DensRelMin = 0;
    double DensRelMax = 0;
    double CondMin = 0;
    double CondMax = 0;
    int CaTarget = 0;
    int CaMin = 0;
    int CaMax = 0;
    double dKHTarget = 0;
    double dKHMin = 0;
    double dKHMax = 0;
    double AlkTarget = 0;          // meq/l
    double AlkMin = 0;
    double AlkMax = 0;
    double AlkPPMTarget = 0;       // ppm
    double AlkPPMMin = 0;
    double AlkPPMMax = 0;
    int MgTarget = 0;
    int MgMin = 0;
    int MgMax = 0;

    bool operator==(const TTAnkRec&) const = default;
};
