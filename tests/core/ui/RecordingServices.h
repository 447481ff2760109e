#pragma once
// Start-up services of a test window that record what the start-up chain and the close call.
#include <string>
#include <vector>

#include "core/ui/TForm1.h"

// The settings stage finds a settings file while settingsExist is true, else it is a first start.
inline void RecordStartupCalls(TForm1& form, std::vector<std::string>& calls, const bool& settingsExist) {
    form.Services.LoadIniFile = [&form, &calls, &settingsExist] {
        calls.push_back("load");
        if (!settingsExist) {
            form.IsFirstStart = true;
            form.ShowFirstStartWizard();
            return false;
        }
        form.IsFirstStart = false;
        return true;
    };
    form.Services.SaveIniFile = [&calls] { calls.push_back("save settings"); };
    form.Services.SaveTankLocalData = [&calls](int) { calls.push_back("save tank"); };
    form.Services.NimboStageWork = [&calls] { calls.push_back("login"); };
    form.Services.PaintStageWork = [&calls] { calls.push_back("paint"); };
    form.Services.CheckForUpdate = [&calls] {
        calls.push_back("update");
        return false;
    };
}
