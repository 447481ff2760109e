#pragma once
// Fixtures of the journal tests: a program state with one tank in a temporary data folder, and
// hand-made measurement records.
#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "core/AppState.h"
#include "core/DateTime.h"

// A state with one tank ("Reef 1", 300 l) whose folder lies in a temporary data folder.
struct OneTankState {
    QTemporaryDir dir;
    std::unique_ptr<AppState> state = std::make_unique<AppState>();
    OneTankState() {
        AppState& s = *state;
        s.DataFolder = dir.path();
        s.TankCount = 1;
        s.CurrentTankIndex = s.SelectedTankIndex = 0;
        s.TankList[0].TankID = QStringLiteral("TANK-0001");
        s.TankList[0].name = QStringLiteral("Reef 1");
        s.TankList[0].Vol = 300;
    }
    AppState& operator*() { return *state; }
    AppState* operator->() { return state.get(); }
};

// A measurement taken at a UTC date, not deleted, with the given values measured.
inline TMeasurementRec Measurement(const QString& id, TDateTime utc, std::initializer_list<std::pair<int, double>> values = {}) {
    TMeasurementRec r;
    r.ID = id;
    r.date = utc;
    for (const auto& [slot, v] : values) {
        r.Values[static_cast<size_t>(slot)] = v;
        r.Measured[static_cast<size_t>(slot)] = true;
    }
    r.CommentOnly = IsCommentOnly(r);
    return r;
}

// The UTC date-time of a local wall-clock time, computed by Qt (not by the code under test).
inline TDateTime LocalToUtcByQt(int y, int mo, int d, int h, int mi, int s = 0) {
    return QDateTimeToTDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime).toUTC());
}
