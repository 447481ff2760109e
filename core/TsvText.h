#pragma once
// A cell's text as a QString made over the generated UTF-16 data: nothing is converted or
// allocated, and copies share the data, which live as long as the program. The string equals
// QString::fromUtf8(cell.text), and like it is empty but not null for an empty cell.
#include <QString>

#include "core/TsvTable.h"

inline QString TsvText(const TsvCell& cell) {
    return QString::fromRawData(reinterpret_cast<const QChar*>(cell.text16), cell.length16);
}
