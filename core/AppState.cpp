#include "core/AppState.h"

TTAnkRec* AppState::currentTank() {
    return CurrentTankIndex >= 0 && CurrentTankIndex < MaxTanks ? &TankList[static_cast<size_t>(CurrentTankIndex)] : nullptr;
}
