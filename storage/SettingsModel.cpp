/*
 * Fills the tank list's stamp and each kind's slots from one value.
 */
#include "storage/SettingsModel.h"

void ResetNimboStamps(TSettingsModel& model) {
    const TDateTime stamp = EncodeDateTime(2000, 1, 1, 12, 0, 0, 0);
    model.NimboTankStamp = stamp;
    for (auto& kind : model.NimboStamps) kind.fill(stamp);
}
