#pragma once
// Helpers of the storage tests: the user's decimal separator for one test, and a temporary
// folder.
#include <QChar>
#include <QTemporaryDir>

#include "core/FormatSettings.h"

// Sets the user's decimal separator for the life of the object.
class DecimalSeparatorScope {
public:
    explicit DecimalSeparatorScope(QChar separator) : saved_(LocaleDecimalSeparator) {
        InitFormatSettings();
        LocaleDecimalSeparator = separator;
    }
    ~DecimalSeparatorScope() { LocaleDecimalSeparator = saved_; }

private:
    QChar saved_;
};
