#pragma once
// Shared by the table tests: the tables filled once, and guards that put back the globals a test
// changes (the language and the decimal separator).
#include <QChar>

#include "core/FormatSettings.h"
#include "i18n/TextTable.h"
#include "tables/BuiltInTables.h"

inline void EnsureTablesFilled() { FillBuiltInTables(); }

struct LanguageGuard {
    int saved = Language;
    explicit LanguageGuard(int language) { Language = language; }
    ~LanguageGuard() { Language = saved; }
};

struct DecimalSeparatorGuard {
    QChar saved = LocaleDecimalSeparator;
    explicit DecimalSeparatorGuard(QChar c) { LocaleDecimalSeparator = c; }
    ~DecimalSeparatorGuard() { LocaleDecimalSeparator = saved; }
};
