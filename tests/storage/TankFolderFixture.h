#pragma once
// A tank in slot 1 (of two) with its folder in a temporary data folder, the window ready.
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/AppState.h"
#include "core/FormatSettings.h"

class TankFolderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        InitFormatSettings();
        state.DataFolder = dir.path();
        state.TankCount = 2;
        state.CurrentTankIndex = 1;
        state.MainGuiReady = true;
        state.LocalUserID = QStringLiteral("USER-1");
        state.TankList[1].TankID = QStringLiteral("TANK-0002");
        state.TankList[1].name = QStringLiteral("Riff");
        folder = dir.filePath(QStringLiteral("TANK-0002"));
        QDir().mkpath(folder);
    }
    const TTAnkRec& tank() const { return state.TankList[1]; }
    QTemporaryDir dir;
    AppState state;
    QString folder;
};
