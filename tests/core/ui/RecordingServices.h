#pragma once
// Start-up services of a test window that record what the start-up chain and the close call.
#include <string>
#include <vector>

#include "app/TForm1.h"

// The settings stage finds a settings file while settingsExist is true, else it is a first start.
inline void RecordStartupCalls(TForm1& form, std::vector<std::string>& calls, const bool& settingsExist) {
    form.Ctx.Services.LoadIniFile = [&form, &calls, &settingsExist] {
        calls.push_back("load");
        if (!settingsExist) {
            form.State.IsFirstStart = true;
            form.ShowFirstStartWizard();
            return false;
        }
        form.State.IsFirstStart = false;
        return true;
    };
    form.Ctx.Services.SaveIniFile = [&calls] { calls.push_back("save settings"); };
    form.Ctx.Steps.SaveAtClose.add(1000, [&calls] { calls.push_back("save tank"); });
    form.Ctx.Services.NimboStageWork = [&calls] { calls.push_back("login"); };
    form.Ctx.Steps.PaintStage.add(1000, [&calls] { calls.push_back("paint"); });
    form.Ctx.Services.CheckForUpdate = [&calls] {
        calls.push_back("update");
        return false;
    };
}
