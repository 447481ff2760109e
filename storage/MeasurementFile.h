#pragma once
// "MeasurementData.bin": the measurements of a tank as 4968-byte little-endian records one after
// another, no header. Records are read and written field by field at their offsets; the reserved
// and padding bytes are kept as they were read (zero in new records).
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "core/AppState.h"
#include "core/MeasurementRec.h"

class TankSyncServices;

constexpr int MeasurementRecordSize = 4968;
inline const QString MeasurementFileName = QStringLiteral("MeasurementData.bin");

// One record's bytes, and back. DecodeMeasurementRecord reads exactly MeasurementRecordSize bytes.
QByteArray EncodeMeasurementRecord(const TMeasurementRec& rec);
TMeasurementRec DecodeMeasurementRecord(const char* bytes);

// Writes records 1..count as the tank folder's measurement file when a record is marked changed
// locally or ForceLocalSave is set (creating the folder), and clears ChangedLocally of every
// record written. Returns false with the reason when the file cannot be written, or when the list
// was not read completely (SaveBlocked): the file on disk is then left as it is.
bool SaveAllMeasurements_Local(AppState& state, const QString& tankFolder, QString* error = nullptr);

// Fills LocalMeasurements from the tank folder's file; without one, imports the legacy text file
// once (LegacyMeasurements.h; legacyNumber is the tank's position counted from 1). Returns the
// number loaded, -1 when the legacy import failed as a whole. Nothing during the first-start
// wizard. A file of more than 10,000 records loads the first 10,000, adds a notice and blocks
// saves of the list until the next load.
int LoadAllMeasurements_Local(AppState& state, const QString& tankFolder, int legacyNumber, QStringList* notices = nullptr);

// Gives every record whose identifier recurs later in the list a new extended identifier; returns
// how many were replaced.
int ReplaceDoubleGUIDs_Measurements_Local(AppState& state);
int CountMeasurementsReqNimboUpdate(const AppState& state);
// The same for the measurement file of a tank folder, read without taking it into the list; 0
// without a file.
int CountMeasurementsReqNimboUpdateInFile(const QString& tankFolder);

// Sorts records 1..count by measurement date, every date first corrected (CorrectTDateTime) and
// stored back. The order is that of a selection sort which takes the first of equal dates and
// swaps it into place (not stable), computed in n log n.
void SortLocalMeasurementData(AppState& state);

// The newest measured values of NO2, NO3, PO4 and NH4 (slots 1, 2, 5, 7) of the current tank's
// records not deleted; 0 for a nutrient the tank never measured.
struct NutrientValues {
    double NO2 = 0, NO3 = 0, PO4 = 0, NH4 = 0;
};
NutrientValues FindLastWPsSaved(const AppState& state);

// The whole load of the selected tank's measurements: local file, duplicate repair (and a save),
// the service merge and a save when logged in, sort, upload of what still waits, nutrient values.
struct MeasurementLoadResult {
    bool loaded = false; // false: nothing was done (window not ready, no tank)
    NutrientValues lastNutrients;
};
MeasurementLoadResult LoadAndMergeMeasurements(AppState& state, TankSyncServices& services);

// Upload of the flagged records first, then the local save (forced when something was uploaded).
// False when the save failed; the reason goes to the notices of services.
bool SaveMeasurementsAndSynchronizeWithNimbo(AppState& state, TankSyncServices& services);
