// The since-stamps of the sync service in the real window: the settings file's stamps become the
// stamps the passes move, and the next listing asks for the changes since them.
#include <gtest/gtest.h>

#include "FakeNetwork.h"
#include "NimboFake.h"
#include <QTemporaryDir>

#include "app/TForm1.h"
#include "core/Identifiers.h"
#include "storage/MeasurementFile.h"
#include "storage/TankFolder.h"
#include "i18n/TextTable.h"
#include "online/NimboAccount.h"
#include "storage/SettingsModel.h"
#include "support/ProcessState.h"

namespace {

// Logs a real window in to the loopback service and checks two round trips of state between the
// settings, the window, the tank's folder and the service. One test pushes stamps from the
// settings model into the window's state, lets a notes listing send and move one of them, and
// collects the result back into the model. The other leaves a waiting measurement on disk, runs
// the paint stage and looks at both the service's store and the file. In both, the login has to
// come before the step that talks to the service.
class NimboStampsWiringTest : public ProcessStateTest {
protected:
    void SetUp() override {
        SetCurrentLanguage(2);
        StartAccountFake(fake);
        // A fatal failure in a helper only ends the helper, so SetUp has to leave by itself before
        // it takes an address from a fake that did not start.
        if (HasFatalFailure()) return;
        form = std::make_unique<TForm1>();
        form->Account->SetNetwork(std::make_unique<FakeNetwork>());
        form->Account->Transport.NimboServerRoot = fake.ServiceRoot();
    }
    void TearDown() override {
        // The window goes first, while the server its account points at is still running.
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
    // The stamps were filled with 2026 above so that the checks for the year 2000 can't pass on
    // values the reset left alone.
    ResetNimboStamps(m);
    form->Ctx.Loader.ApplySettings.run(m);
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
    // The login made requests of its own; dropping them lets the check for exactly one entry speak
    // of the listing alone.
    fake.ClearJournal();
    form->Account->Measurements.AddAllMatching_Nimbo_Notes(s.TankList[0].TankID);
    const auto asked = fake.JournalOf("service");
    ASSERT_EQ(asked.size(), 1u);
    // The stamp of noon on 2000-01-01 goes out as date and time with the space escaped as %20 and
    // the colons left as they are.
    EXPECT_EQ(asked[0].target, "/api/notes/changed.json?date=2000-01-01%2012:00:00");

    // The stamp the listing moved is what the settings file writes.
    const TDateTime moved = s.NimboStamps[0].Notes;
    EXPECT_GT(moved, reset);
    form->Ctx.Loader.CollectSettings.run(m);
    // The model is indexed by kind and then tank, the window's state by tank and then kind: [1][0]
    // here is NimboStamps[0].Notes there.
    EXPECT_EQ(m.NimboStamps[1][0], moved);
    EXPECT_EQ(m.NimboStamps[0][0], reset);
}

TEST_F(NimboStampsWiringTest, ThePaintStageKeepsWhatTheStartUpUploadCleared) {
    AppState& s = form->State;
    QTemporaryDir dir;
    s.DataFolder = dir.path();
    s.TankCount = 1;
    s.TankList[0].TankID = QStringLiteral("7D0F2A4C-1B3E-4C5D-8E9F-0A1B2C3D4E5F");
    s.TankList[0].name = QStringLiteral("Riff");
    s.SelectedTankAtStart = 0;
    // A measurement of the last run that still waits for its upload.
    TMeasurementRec r;
    r.ID = CreateGuid(true);
    r.journalID = CreateGuid(true);
    r.date = r.lastChanged = EncodeDateTime(2026, 5, 1, 8, 0, 0);
    r.Values[4] = 420;
    r.Measured[4] = true;
    r.NeedsUpload = r.ChangedLocally = true;
    s.LocalMeasurements.append(r);
    s.CurrentTankIndex = 0;
    const QString folder = TankFolderPath(s.DataFolder, s.TankList[0].TankID);
    ASSERT_TRUE(SaveAllMeasurements_Local(s, folder));
    // With the list emptied and no current tank, the measurement can reach the service only by way
    // of the file just written.
    s.LocalMeasurements.clear();
    s.CurrentTankIndex = -1;

    s.Connection.InternetConnected = true;
    ASSERT_EQ(form->Account->Login2Nimbo(QStringLiteral("reef@example.org"), QStringLiteral("s3cret"), QStringLiteral("en"),
                                         form->Account->VersionText(), true),
              NimboLogin::LoggedIn);
    s.Connection.BasicDataAvailable = s.Connection.NimboLoginDone = true;
    s.MainGuiReady = true;
    form->Ctx.Steps.PaintStage.run();
    NimboFake::Record stored;
    EXPECT_TRUE(fake.Find("U-1", "measurements/", r.ID.toStdString(), &stored)) << "uploaded while the tank loaded";
    // A second, empty state reads the file, so the mark tested is the one on disk and not the one
    // in the window's memory. The list counts from 1.
    AppState reread;
    ASSERT_EQ(LoadAllMeasurements_Local(reread, folder, 1), 1);
    EXPECT_FALSE(reread.LocalMeasurements[1].NeedsUpload) << "the file keeps the cleared mark";
    EXPECT_TRUE(s.NimboDataMerged);
}

} // namespace
