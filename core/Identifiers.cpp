/*
 * Builds identifiers from a random QUuid and, for the extended form, appends numbers drawn through
 * RandomInt from one generator seeded at its first use.
 */
#include "core/Identifiers.h"

#include <QUuid>
#include <chrono>
#include <random>

#include "core/Texts.h"

namespace {
std::mt19937& generator() {
    static std::mt19937 gen(static_cast<std::mt19937::result_type>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    return gen;
}

// Pads with zeros to eight digits: 255 becomes "000000FF".
QString hex8(int value) { return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper(); }
} // namespace

// lo must not be greater than hi, which the distribution requires.
int RandomInt(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(generator()); }

QString CreateGuid(bool ExtendLength) {
    const QUuid id = QUuid::createUuid();
    // A null id yields an empty string, without the extension.
    if (id.isNull()) return {};
    QString out = StripBrackets(id.toString(QUuid::WithBraces), false, false, true).toUpper();
    if (ExtendLength)
        out += QLatin1Char('-') + QString::number(RandomInt(100, 9998)) + QLatin1Char('-') + hex8(RandomInt(1, 65535)) +
               hex8(RandomInt(1, 2147483646));
    return out;
}
