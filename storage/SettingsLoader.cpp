/*
 * Hooks the loader's own steps into the after-reading and first-start lists when it is made.
 * Nothing takes effect here: the lambdas run later and hold the model and state by reference, so
 * both must outlive the loader.
 */
#include "storage/SettingsLoader.h"

#include "core/AppState.h"
#include "tables/SaltTable.h"

TSettingsLoader::TSettingsLoader(TSettingsModel& model, AppState& state) : model_(model), state_(state) {
    TSettingsModel& m = model_;
    AfterReading.add(ReadSteps::PhosphateListReset, [&m] { m.ComboRaisePO4 = 0; });
    // The salt list's item from line 702; item 0 when it lies beyond the list or was not read.
    AfterReading.add(ReadSteps::SaltItemCheck, [&m] {
        // The own salts add to the count, so they must have been read by now; with 60 items, index
        // 59 stays and 60 becomes 0.
        const int items = SaltListRowCount(m.OwnSalts());
        if (!m.CBoxSaltRead || m.CBoxSalt >= items) m.CBoxSalt = 0;
    });
    AfterReading.add(ReadSteps::OwnSaltChoice, [this, &m] {
        if (m.MySaltCount > 0) {
            m.CBMysalts = 0;
            Q_EMIT ownSaltChosen();
        } else {
            m.CBMysalts = -1;
        }
    });
    AfterReading.add(ReadSteps::StartOver, [this] { state_.IsFirstStart = false; });
    FirstStart.add(FirstStartSteps::StartValues, [this, &m] {
        Q_EMIT firstStartButtonsHidden();
        m.CurrentCamRecipeNr = state_.CurrentCamRecipeNr = kDefaultRecipeNr;
        m.CurrentSaltNr = state_.CurrentSaltNr = kDefaultSaltNr;
    });
}
