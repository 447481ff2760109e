#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>

#include "core/ui/Dialogs.h"
#include "core/ui/TForm1.h"
#include "core/ui/widgets/Controls.h"

namespace {

class StartupChain : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).removeRecursively();
        form.Services.LoadIniFile = [this] {
            calls.push_back("load");
            if (!settingsExist) {
                form.IsFirstStart = true;
                form.ShowFirstStartWizard();
                return false;
            }
            form.IsFirstStart = false;
            return true;
        };
        form.Services.SaveIniFile = [this] { calls.push_back("save settings"); };
        form.Services.SaveTankLocalData = [this](int) { calls.push_back("save tank"); };
        form.Services.NimboStageWork = [this] { calls.push_back("login"); };
        form.Services.PaintStageWork = [this] {
            calls.push_back("paint");
            form.State.TankList[0].HasChanged = true; // what the page handlers do
        };
        form.Services.CheckForUpdate = [this] { calls.push_back("update"); return false; };
    }
    TForm1 form;
    bool settingsExist = true;
    std::vector<std::string> calls;
};

std::vector<std::string> stages(const TForm1& f) {
    std::vector<std::string> out;
    for (const QString& s : f.StageLog) out.push_back(s.toStdString());
    return out;
}

} // namespace

TEST_F(StartupChain, WithASettingsFileEveryStageRunsOnceAndTheMainMenuComesUp) {
    form.FormCreate();
    EXPECT_EQ(stages(form), (std::vector<std::string>{"ServerCheck", "Connection", "Settings", "Nimbo", "Paint", "Update"}));
    EXPECT_EQ(calls, (std::vector<std::string>{"load", "login", "paint", "update"}));
    EXPECT_TRUE(form.State.StartupDone);
    EXPECT_TRUE(form.State.SettingsFileLoaded);
    EXPECT_FALSE(form.IsFirstStart);
    EXPECT_TRUE(form.MainMenuShown);
    EXPECT_EQ(form.PageControlMainView->x(), form.W() + 1);
    // The paint stage's handlers do not count as edits.
    EXPECT_FALSE(form.State.TankList[0].HasChanged);
    EXPECT_TRUE(form.StartupTimingLog.text().startsWith(QStringLiteral("001: ")));
}

TEST_F(StartupChain, AStageReachedAgainReturnsAtOnce) {
    form.FormCreate();
    calls.clear();
    form.FormCreateIniFile();
    form.FormCreateNimbo();
    form.FormCreatePaintGUI();
    form.FormCreateWebUpdate();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(form.StageLog.size(), 6u);
}

TEST_F(StartupChain, FirstStartStopsAfterTheSettingsStage) {
    settingsExist = false;
    form.FormCreate();
    EXPECT_EQ(stages(form), (std::vector<std::string>{"ServerCheck", "Connection", "Settings"}));
    EXPECT_EQ(calls, (std::vector<std::string>{"load"}));
    EXPECT_TRUE(form.IsFirstStart);
    EXPECT_FALSE(form.State.StartupDone);
    EXPECT_EQ(form.PageControlMainView->TabIndex(), 38);
    EXPECT_EQ(form.PageControlMainView->x(), 0); // shown at once, without a slide
    // Closing the window during the wizard saves nothing.
    form.State.CurrentTankIndex = 0;
    form.FormClose();
    EXPECT_EQ(calls, (std::vector<std::string>{"load"}));
    // The wizard's last page resumes the chain at the paint stage.
    form.FormCreatePaintGUI();
    EXPECT_EQ(stages(form).back(), "Update");
    EXPECT_TRUE(form.State.StartupDone);
    EXPECT_FALSE(form.IsFirstStart);
}

TEST_F(StartupChain, CloseSavesTheSettingsAndTheCurrentTank) {
    form.FormCreate();
    calls.clear();
    form.FormClose();
    EXPECT_EQ(calls, (std::vector<std::string>{"save settings"})); // no tank selected
    form.State.CurrentTankIndex = 2;
    calls.clear();
    form.FormClose();
    EXPECT_EQ(calls, (std::vector<std::string>{"save settings", "save tank"}));
}

TEST_F(StartupChain, AFailedServerCheckAsksAndCancelEndsTheProgramAfterStartUp) {
    form.ServerCheckUrl = QStringLiteral("https://127.0.0.1:1/KorviWin/ServerCheck.txt");
    form.Services.CheckInetFileAccess = [](const QString&) { return false; };
    std::vector<DialogRecord> seen;
    SetDialogResponder([&](const DialogRecord& d) {
        seen.push_back(d);
        return static_cast<int>(mrCancel);
    });
    form.FormCreate();
    SetDialogResponder([](const DialogRecord& d) {
        ADD_FAILURE() << "unexpected message box: " << d.text.toStdString();
        return static_cast<int>(mrCancel);
    });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].buttons, static_cast<TMsgDlgButtons>(mbOK | mbCancel));
    EXPECT_TRUE(seen[0].text.startsWith(QStringLiteral("Critical issue!")));
    EXPECT_TRUE(form.TerminateRequested);
    // The rest of the chain still runs.
    EXPECT_EQ(stages(form).back(), "Update");
}

TEST_F(StartupChain, CommandLineSwitches) {
    form.FormCreate({QStringLiteral("unvealcamsettings")});
    EXPECT_TRUE(form.Switches.UnvealCAMSettings);
    EXPECT_FALSE(form.Switches.UseTestCloudServer);
}
