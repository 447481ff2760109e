/*
 * Splits version texts at the dots and packs the first four parts into integers by two schemes,
 * which differ in part weights and in what an unreadable part counts as.
 */
#include "core/OwnVersion.h"

#include <QStringList>
#include <cstdlib>

#include "core/Version.h"

namespace {
// The part i of a.b.c.d as a decimal integer (an optional sign, then digits), or fallback.
int versionPart(const QStringList& parts, int i, int fallback) {
    if (i >= parts.size()) return fallback;
    bool ok = false;
    const int v = parts[i].toInt(&ok, 10);
    return ok ? v : fallback;
}
} // namespace

QString GetOwnVersionText() { return ProgramVersionText(); }

QString GetOwnVersionStr() {
    const QStringList parts = GetOwnVersionText().split(QLatin1Char('.'));
    QStringList four;
    for (int i = 0; i < 4; ++i) four << QString::number(versionPart(parts, i, 0));
    return four.join(QLatin1Char('.'));
}

int TwoDigitVersionInt(const QString& version) {
    const QStringList parts = version.split(QLatin1Char('.'));
    int v = 0;
    for (int i = 0; i < 4; ++i) v = v * 100 + std::abs(versionPart(parts, i, 0)) % 100;
    return v;
}

int GetOwnVersionInt() { return TwoDigitVersionInt(GetOwnVersionStr()); }

qint64 VersionStrToInt(const QString& version) {
    const QStringList parts = version.split(QLatin1Char('.'));
    static constexpr qint64 kWeights[4] = {10000000, 10000, 100, 1};
    qint64 n = 0;
    for (int i = 0; i < 4; ++i) n += kWeights[i] * versionPart(parts, i, -1);
    return n;
}

QString OwnReleaseDate() { return ProgramReleaseDate(); }
