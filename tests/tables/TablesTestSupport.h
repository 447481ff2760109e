#pragma once
// Shared by the table tests: the tables filled once, and the guard that puts back the decimal
// separator (the language: support/ProcessState.h).
#include <QChar>

#include "core/FormatSettings.h"
#include "i18n/TextTable.h"
#include "tables/BuiltInTables.h"
#include "support/ProcessState.h"

inline void EnsureTablesFilled() { FillBuiltInTables(); }

struct DecimalSeparatorGuard {
    QChar saved = LocaleDecimalSeparator;
    explicit DecimalSeparatorGuard(QChar c) { LocaleDecimalSeparator = c; }
    ~DecimalSeparatorGuard() { LocaleDecimalSeparator = saved; }
};
