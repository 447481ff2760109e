/*
 * Looks up the current tank's slot and times start-up log entries.
 */
#include "core/AppState.h"

#include <QElapsedTimer>

TTAnkRec* AppState::currentTank() {
    return CurrentTankIndex >= 0 && CurrentTankIndex < MaxTanks ? &TankList[static_cast<size_t>(CurrentTankIndex)] : nullptr;
}

void AppState::MeasureTickCount(const QString& text) {
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    // Milliseconds since the first call, plus 1: never 0.
    StartupLog.MeasureTickCount(text, StartupProgress, clock.elapsed() + 1);
}
