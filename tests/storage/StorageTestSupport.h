#pragma once
// Helpers of the storage tests: the user's decimal separator for one test, and a temporary
// folder.
#include <QChar>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <span>
#include <gtest/gtest.h>

#include "core/FormatSettings.h"
#include "storage/TankLine.h"
#include "storage/TextFile.h"

// Sets the user's decimal separator for the life of the object.
class DecimalSeparatorScope {
public:
    explicit DecimalSeparatorScope(QChar separator) : saved_(LocaleDecimalSeparator()) {
        InitFormatSettings(separator);
    }
    ~DecimalSeparatorScope() { InitFormatSettings(saved_); }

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

// A tank's line written into the text file at path and read back from it: the record read, or
// a failure that says where the way back broke.
inline ::testing::AssertionResult TankLineThroughAFile(const QString& path, const TTAnkRec& tank, TTAnkRec& back) {
    if (!WriteTextFileLines(path, {EncTAnkData2(tank)})) return ::testing::AssertionFailure() << "not written";
    QStringList lines;
    if (!ReadTextFileLines(path, lines)) return ::testing::AssertionFailure() << "not read";
    if (lines.size() != 1) return ::testing::AssertionFailure() << lines.size() << " lines instead of one";
    if (!DecTankData2(lines[0], back).ok()) return ::testing::AssertionFailure() << "the line does not decode";
    return ::testing::AssertionSuccess();
}

// Random texts that are the same on every run (a xorshift generator).
class TestRandom {
public:
    explicit TestRandom(std::uint32_t seed) : x_(seed) {}
    std::uint32_t operator()() {
        x_ ^= x_ << 13;
        x_ ^= x_ >> 17;
        x_ ^= x_ << 5;
        return x_;
    }
    // A text of fewer than maxLength characters of the alphabet.
    QString text(std::span<const QChar> alphabet, int maxLength) {
        QString t;
        const auto length = (*this)() % static_cast<std::uint32_t>(maxLength);
        for (std::uint32_t i = 0; i < length; ++i) t += alphabet[(*this)() % alphabet.size()];
        return t;
    }

private:
    std::uint32_t x_;
};
