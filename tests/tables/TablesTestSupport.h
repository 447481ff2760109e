#pragma once
// Shared by the table tests: the tables filled once (the guards of the language and of the
// decimal separator: support/ProcessState.h).
#include <QChar>

#include "core/FormatSettings.h"
#include "i18n/TextTable.h"
#include "tables/BuiltInTables.h"
#include "support/ProcessState.h"

inline void EnsureTablesFilled() { FillBuiltInTables(); }
