#pragma once
// Helpers of the storage tests: the user's decimal separator for one test, and a temporary
// folder.
#include <QChar>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

// Writes a whole file (the test fails when it cannot).
inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
// A whole file, or nothing when it cannot be read.
inline QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}
