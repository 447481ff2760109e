#pragma once
// The older measurement text file, read once per tank when it has no measurement file yet: one
// record line of up to 107 fields per measurement. Never written.
#include <QString>
#include <QStringList>

#include "core/AppState.h"

inline const QString LegacyMeasurementFileName = QStringLiteral("MeasurementData.Txt");
// The oldest place: "WP_<n>.Txt" in the data folder, n the tank's position counted from 1.
QString LegacyMeasurementOldestName(int legacyNumber);

// Reads one line into the record: 1 when read, 0 for a line under 20 characters (nothing
// stored), -1 when a field failed to convert (the fields before it are stored).
int DecWP(const QString& line, TMeasurementRec& rec);

// The import: moves the oldest-place file into the tank folder as MeasurementData.Txt, then reads
// it into LocalMeasurements, each line into a cleared record. Returns the number imported, 0
// without a file, -1 when the file cannot be read. Lines that fail are skipped with a notice.
int ImportLegacyMeasurements(AppState& state, const QString& tankFolder, int legacyNumber, QStringList* notices = nullptr);
