// Two tanks kept in the real settings file: an edit of tank A survives the switch to B and back,
// and a restart of the program.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QStandardPaths>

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


} // namespace

TEST(TanksAcrossRestart, AnEditSurvivesASwitchAndARestart) {
    QDir(DataRoot()).removeRecursively();
    QString idA;
    {
        TForm1 form;
        WireSettingsFile(form);
        form.FormCreate();           // the first start: the wizard would now take over
        form.FormCreatePaintGUI();   // ... and end by painting the pages
        ASSERT_FALSE(form.IsFirstStart);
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
    EXPECT_EQ(next.Tanks->TankNames(), (QStringList{QStringLiteral("Reef A"), QStringLiteral("Nano B")}));
    EXPECT_EQ(next.State.TankList[0].TankID, idA);
    EXPECT_DOUBLE_EQ(next.State.TankList[0].Vol, 400);
    EXPECT_DOUBLE_EQ(next.State.TankList[0].WWvol, 44);
    EXPECT_EQ(next.State.CurrentTankIndex, 0) << "the tank of the last run is current again";
    QDir(DataRoot()).removeRecursively();
}
