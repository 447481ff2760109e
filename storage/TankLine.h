#pragma once
// The tank line: one record line of 133 fields per tank slot in the settings file, each field
// followed by one blank.
#include <QString>
#include <span>

#include "core/TankRec.h"
#include "storage/RecordLine.h"

// The 133 fields in line order.
std::span<const RecordField<TTAnkRec>> TankLineFields();

// The whole line of a tank record.
QString EncTAnkData2(const TTAnkRec& tank);
// Reads a tank line into the record. Besides the fields: a date whose year is 1950 or earlier
// becomes the present local date and time, and the daily consumption of Ca, Alk and Mg is derived
// from the start, end and day fields (when the days are above 0) before the stored daily values
// of fields 130..132 overwrite it. A line under 20 characters changes nothing; a conversion
// failure stores the fields before it and is reported with its field number.
RecordLineResult DecTankData2(const QString& line, TTAnkRec& tank);
