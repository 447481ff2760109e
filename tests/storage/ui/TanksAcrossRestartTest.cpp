// Two tanks kept in the real settings file: an edit of tank A survives the switch to B and back,
// and a restart of the program.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>

#include "core/ui/Dialogs.h"
#include "app/TForm1.h"
#include "core/ui/TNewTankForm.h"
#include "core/ui/TanksModel.h"
#include "core/ui/TanksTab.h"
#include "core/ui/widgets/Controls.h"
#include "app/SettingsWiring.h"
#include "support/TankSheetDriver.h"

namespace {

QString DataRoot() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/OrloCalculator"); }

// Seconds between two date-times.
double SecondsApart(TDateTime a, TDateTime b) { return std::abs(a - b) * 86400.0; }

// Types a value into a spin edit of the tank sheet as a user does: all selected, the digits, Enter.
void TypeInto(QAbstractSpinBox* edit, const QString& digits) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, digits);
    QTest::keyClick(edit, Qt::Key_Enter);
}


} // namespace

TEST(TanksAcrossRestart, AnEditSurvivesASwitchAndARestart) {
    QDir(DataRoot()).removeRecursively();
    QString idA;
    {
        TForm1 form;
        WireSettingsFile(form);
        form.FormCreate();           // the first start: the wizard would now take over
        form.FormCreatePaintGUI();   // ... and end by painting the pages
        ASSERT_FALSE(form.State.IsFirstStart);
        AddTankAsUser(form, QStringLiteral("Reef A"), 400);
        AddTankAsUser(form, QStringLiteral("Nano B"), 60);
        ASSERT_EQ(form.State.TankCount, 2);
        SelectTankAsUser(form, 0);
        idA = form.State.TankList[0].TankID;
        // An edit of tank A: its water-change volume.
        form.State.TankList[0].WWvol = 44;
        form.State.TankList[0].HasChanged = true;
        SelectTankAsUser(form, 1);
        SelectTankAsUser(form, 0);
        EXPECT_DOUBLE_EQ(form.State.TankList[0].WWvol, 44);
        form.FormClose();
    }
    TForm1 next;
    WireSettingsFile(next);
    next.FormCreate();
    ASSERT_TRUE(next.State.SettingsFileLoaded);
    EXPECT_TRUE(next.State.StartupDone);
    ASSERT_EQ(next.State.TankCount, 2);
    EXPECT_EQ(next.pages.get<TTanksModel>()->TankNames(), (QStringList{QStringLiteral("Reef A"), QStringLiteral("Nano B")}));
    EXPECT_EQ(next.State.TankList[0].TankID, idA);
    EXPECT_DOUBLE_EQ(next.State.TankList[0].Vol, 400);
    EXPECT_DOUBLE_EQ(next.State.TankList[0].WWvol, 44);
    EXPECT_EQ(next.State.CurrentTankIndex, 0) << "the tank of the last run is current again";
    QDir(DataRoot()).removeRecursively();
}

// The tanks' change stamps are UTC, as every record the sync service compares: the new-tank form
// and the per-tank edit stamp the present moment in UTC (the suite runs in Europe/Berlin, an hour
// or two ahead of it). An edit made without the service waits for its upload across a restart;
// the tank not edited waits for nothing, and the start shows the tank shown at close.
TEST(TanksAcrossRestart, AnOfflineTankEditWaitsAcrossARestartAndTheStartShowsTheLastTank) {
    QDir(DataRoot()).removeRecursively();
    QString idB;
    {
        TForm1 form;
        WireSettingsFile(form);
        form.FormCreate();
        form.FormCreatePaintGUI();
        ASSERT_FALSE(form.State.IsFirstStart);
        AddTankAsUser(form, QStringLiteral("Reef A"), 400);
        EXPECT_LT(SecondsApart(form.State.TankList[0].lastChanged, NowUtc()), 5) << "the new-tank form stamps UTC";
        AddTankAsUser(form, QStringLiteral("Nano B"), 60);
        ASSERT_EQ(form.State.TankCount, 2);
        idB = form.State.TankList[1].TankID;
        // Nothing reached a service: both tanks are new. Tank A's mark is taken as sent, so that
        // only the edit below marks it again.
        SelectTankAsUser(form, 0);
        form.State.TankList[0].HasChanged = false;
        form.State.TankList[0].lastChanged = EncodeDateTime(2026, 1, 2, 3, 4, 5);
        form.State.TankList[1].HasChanged = false;
        form.State.StartupDone = true;
        form.pages.get<TTanksModel>()->ChangeTanks();
        TypeInto(form.pages.get<TanksTab>()->SE_TapwaterCa, QStringLiteral("260"));
        EXPECT_TRUE(form.State.TankList[0].HasChanged);
        EXPECT_LT(SecondsApart(form.State.TankList[0].lastChanged, NowUtc()), 5) << "the per-tank edit moves the stamp, in UTC";
        SelectTankAsUser(form, 1);
        form.FormClose();
    }
    TForm1 next;
    WireSettingsFile(next);
    next.FormCreate();
    ASSERT_TRUE(next.State.SettingsFileLoaded);
    ASSERT_EQ(next.State.TankCount, 2);
    EXPECT_EQ(next.State.CurrentTankIndex, 1) << "the tank shown at close is shown again";
    EXPECT_EQ(next.State.TankList[1].TankID, idB);
    EXPECT_EQ(next.State.LastTankID, idB);
    EXPECT_TRUE(next.State.TankList[0].HasChanged) << "the edit made without the service still waits for its upload";
    EXPECT_EQ(next.State.TankList[0].TapWaterCa, 260);
    EXPECT_FALSE(next.State.TankList[1].HasChanged) << "the start marks no edit of the tank it shows";
    QDir(DataRoot()).removeRecursively();
}
