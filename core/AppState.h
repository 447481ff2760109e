#pragma once
// The state of the running program: the tank list, the current tank and its journal lists, the
// connection state and the guard flags that keep code-driven control changes from counting as
// edits. One instance, owned by the main window and passed by reference; a test makes its own.
#include <QString>
#include <array>

#include "core/TankRec.h"

constexpr int MaxTanks = 50;

// The state of the connection to the sync service.
struct TConnectionState {
    bool InternetConnected = false;
    bool ServerCheckPassed = false;
    bool ServiceAnswers = false;
    bool LoggedIn = false;
    bool UseNimboStorage = false; // storage mode: the sync service and local, or local only
};

struct AppState {
    // The 50 tank slots; a slot's index is its position in the tank chooser.
    std::array<TTAnkRec, MaxTanks> TankList{};
    int CurrentTankIndex = -1; // the tank shown, -1 when none
    int LastTankIndex = -1;    // the tank shown before

    TConnectionState Connection;

    // Guard flags.
    bool IsFirstStart = false;        // no settings file loaded and the first-start wizard not finished
    bool MainGuiReady = false;        // the pages have been painted for the first time
    bool GridsReady = false;          // grids and charts may paint
    bool StartupDone = false;         // start-up has finished
    bool ChartPaintSuspended = false; // charts are not repainted
    bool GuiUpdating = false;         // code is changing linked controls
    bool TankGuiReady = false;        // the current tank's pages are painted; page-to-record copies may run
    bool SettingsFileLoaded = false;  // the result of loading the settings file

    // The current tank's slot, or nullptr when none is selected.
    TTAnkRec* currentTank();
};
