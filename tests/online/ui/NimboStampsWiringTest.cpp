// The since-stamps of the sync service in the real window: the settings file's stamps become the
// stamps the passes move, and the next listing asks for the changes since them.
#include <gtest/gtest.h>

#include "FakeNetwork.h"
#include "NimboFake.h"
#include "app/TForm1.h"
#include "i18n/TextTable.h"
#include "online/NimboAccount.h"
#include "storage/SettingsModel.h"
#include "support/ProcessState.h"

namespace {

class NimboStampsWiringTest : public ProcessStateTest {
protected:
    void SetUp() override {
        SetCurrentLanguage(2);
        StartAccountFake(fake);
        if (HasFatalFailure()) return;
        form = std::make_unique<TForm1>();
        form->Account->SetNetwork(std::make_unique<FakeNetwork>());
        form->Account->Transport.NimboServerRoot = fake.ServiceRoot();
    }
    void TearDown() override {
        form.reset();
        StopAccountFake(fake);
    }
    NimboFake fake;
    std::unique_ptr<TForm1> form;
};

TEST_F(NimboStampsWiringTest, TheSettingsStampsAreTheStampsOfTheNextListing) {
    TSettingsModel& m = form->Settings;
    AppState& s = form->State;
    // The settings load with the reset mark set resets the stamps; the window takes them.
    for (auto& kind : m.NimboStamps) kind.fill(EncodeDateTime(2026, 1, 1));
    ResetNimboStamps(m);
    form->Steps.ApplySettings.run(m);
    const TDateTime reset = EncodeDateTime(2000, 1, 1, 12, 0, 0);
    EXPECT_EQ(s.NimboStamps[0].Measurements, reset);
    EXPECT_EQ(s.NimboStamps[49].Journals, reset);

    s.TankCount = 1;
    s.TankList[0].TankID = QStringLiteral("7D0F2A4C-1B3E-4C5D-8E9F-0A1B2C3D4E5F");
    s.CurrentTankIndex = 0;
    s.Connection.InternetConnected = true;
    ASSERT_EQ(form->Account->Login2Nimbo(QStringLiteral("reef@example.org"), QStringLiteral("s3cret"), QStringLiteral("en"),
                                         form->Account->VersionText(), true),
              NimboLogin::LoggedIn);
    fake.ClearJournal();
    form->Account->Measurements.AddAllMatching_Nimbo_Notes(s.TankList[0].TankID);
    const auto asked = fake.JournalOf("service");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].target, "/api/notes/changed.json?date=2000-01-01%2012:00:00");

    // The stamp the listing moved is what the settings file writes.
    const TDateTime moved = s.NimboStamps[0].Notes;
    EXPECT_GT(moved, reset);
    form->Steps.CollectSettings.run(m);
    EXPECT_EQ(m.NimboStamps[1][0], moved);
    EXPECT_EQ(m.NimboStamps[0][0], reset);
}

} // namespace
