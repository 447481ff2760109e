/*
 * Checks the fixed array of tank slots and the stamps kept in a parallel array under the same
 * index. Removing a slot has to move both arrays together, or a tank would end up with its
 * neighbour's stamps. Further tests cover the start values, the bounds put on indexes, the name
 * checks for new and edited tanks, and the deletion of a tank's folder, which runs on a temporary
 * directory.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/TankList.h"
#include "storage/TankFolder.h"

namespace {
// Every value carries the index of its tank, so a moved slot shows where it came from: tank 2 has
// CaTarget 402, Measurements 40002 and Journals 41002. Slots from n on stay start-up slots, and
// the Notes stamp keeps its default. n must not exceed MaxTanks.
AppState stateWithTanks(int n) {
    AppState s;
    for (int i = 0; i < MaxTanks; ++i) s.TankList[i] = StartSlot();
    for (int i = 0; i < n; ++i) {
        s.TankList[i].name = QStringLiteral("Tank %1").arg(i);
        s.TankList[i].TankID = QStringLiteral("ID-%1").arg(i);
        s.TankList[i].CaTarget = 400 + i;
        s.NimboStamps[i].Measurements = 40000 + i;
        s.NimboStamps[i].Journals = 41000 + i;
    }
    s.TankCount = n;
    return s;
}
} // namespace

TEST(TankList, RemovingASlotShiftsTheLaterSlotsWithTheirStamps) {
    for (const int removed : {0, 1, 3}) {
        AppState s = stateWithTanks(4);
        RemoveTankSlot(s, removed);
        EXPECT_EQ(s.TankCount, 3);
        for (int i = 0; i < 3; ++i) {
            // Slots before the removed one stay, later ones come from one further up: with 1
            // removed, slots 0, 1, 2 hold tanks 0, 2, 3.
            const int from = i < removed ? i : i + 1;
            EXPECT_EQ(s.TankList[i].name, QStringLiteral("Tank %1").arg(from)) << removed;
            EXPECT_EQ(s.TankList[i].CaTarget, 400 + from) << "a moved tank keeps its own targets";
            EXPECT_EQ(s.NimboStamps[i].Measurements, 40000 + from);
            EXPECT_EQ(s.NimboStamps[i].Journals, 41000 + from);
        }
        EXPECT_EQ(s.TankList[3], StartSlot()) << "the freed slot is a start-up slot";
        EXPECT_EQ(s.NimboStamps[3], TNimboStamps{});
        EXPECT_EQ(s.NimboStamps[3].Notes, NimboNullStamp);
    }
    AppState s = stateWithTanks(2);
    // With two tanks the valid indexes are 0 and 1, so 2 is the first one past the end.
    RemoveTankSlot(s, 2);
    RemoveTankSlot(s, -1);
    EXPECT_EQ(s.TankCount, 2) << "an index outside the tanks removes nothing";
}

TEST(TankList, FullListFreesItsLastSlot) {
    AppState s = stateWithTanks(MaxTanks);
    RemoveTankSlot(s, 10);
    EXPECT_EQ(s.TankCount, 49);
    // Tank 49 moved down from slot 49. No slot follows that one to copy from, so it has to be
    // reset instead.
    EXPECT_EQ(s.TankList[48].name, QStringLiteral("Tank 49"));
    EXPECT_EQ(s.TankList[49], StartSlot());
}

TEST(TankList, StartValuesAndNewTankDefaults) {
    const TTAnkRec t = StartSlot();
    EXPECT_DOUBLE_EQ(t.salTarget, 34.8);
    EXPECT_DOUBLE_EQ(t.DensRel, 1.0262);
    EXPECT_EQ(t.CaTarget, 440);
    EXPECT_DOUBLE_EQ(t.AlkMax, 10.0 / 2.809);
    EXPECT_DOUBLE_EQ(t.AlkPPMMin, 107.1);
    EXPECT_EQ(t.MgMax, 1350);
    EXPECT_TRUE(t.name.isEmpty());
    TTAnkRec n;
    SetNewTankDefaults(n);
    EXPECT_TRUE(n.PurifiedWater);
    EXPECT_EQ(n.TapWaterMg, 400);
    EXPECT_DOUBLE_EQ(n.relDensityTarget, 1.0262);
    EXPECT_EQ(n.ballingInt, 3);
}

TEST(TankList, IndexesFromFilesAreBounded) {
    EXPECT_EQ(BoundedTankIndex(0, 2), 0);
    EXPECT_EQ(BoundedTankIndex(1, 2), 1);
    EXPECT_EQ(BoundedTankIndex(2, 2), -1);
    EXPECT_EQ(BoundedTankIndex(-5, 2), -1);
    // 60 lies below the given count of 70 but beyond the 50 slots of the array, so the count alone
    // doesn't decide.
    EXPECT_EQ(BoundedTankIndex(60, 70), -1);
    EXPECT_EQ(BoundedCamRecipeNr(0), 0);
    EXPECT_EQ(BoundedCamRecipeNr(140), 140);
    EXPECT_EQ(BoundedCamRecipeNr(141), 3);
    EXPECT_EQ(BoundedCamRecipeNr(-1), 3);
}

TEST(TankList, NameChecks) {
    // Nano is there twice on purpose: an edited name is accepted when it equals the tank's own
    // present name, even if another tank has it too.
    const QStringList names = {QStringLiteral("Reef"), QStringLiteral("Nano"), QStringLiteral("Nano")};
    EXPECT_EQ(CheckNewTankName(QString(), names), TankNameCheck::Missing);
    EXPECT_EQ(CheckNewTankName(QStringLiteral("Reef"), names), TankNameCheck::Duplicate);
    EXPECT_EQ(CheckNewTankName(QStringLiteral("reef"), names), TankNameCheck::Ok) << "case counts";
    EXPECT_EQ(CheckEditedTankName(QString(), names, 0), TankNameCheck::Missing);
    EXPECT_EQ(CheckEditedTankName(QStringLiteral("Reef"), names, 0), TankNameCheck::Ok) << "unchanged name";
    EXPECT_EQ(CheckEditedTankName(QStringLiteral("Nano"), names, 0), TankNameCheck::Duplicate);
    EXPECT_EQ(CheckEditedTankName(QStringLiteral("Nano"), names, 1), TankNameCheck::Ok)
        << "tanks that already share a name stay editable";
    EXPECT_EQ(CheckEditedTankName(QStringLiteral("Lagoon"), names, 2), TankNameCheck::Ok);
}

TEST(TankList, TankFolderIsDeletedOnlyInsideTheDataFolder) {
    QTemporaryDir tmp;
    const QString data = tmp.filePath(QStringLiteral("data"));
    const QString outside = tmp.filePath(QStringLiteral("outside"));
    QDir().mkpath(data + QStringLiteral("/TANK-1/sub"));
    QDir().mkpath(outside);
    QFile f(data + QStringLiteral("/TANK-1/sub/x.jpg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QFile::link(outside, data + QStringLiteral("/LINKED"));

    EXPECT_TRUE(DeleteTankFolder(data, QStringLiteral("TANK-1")).ok);
    EXPECT_FALSE(QDir(data + QStringLiteral("/TANK-1")).exists());
    EXPECT_TRUE(DeleteTankFolder(data, QStringLiteral("NEVER-MADE")).ok) << "a missing folder is no failure";
    // An empty name and "." would mean the data folder itself, ".." its parent, and LINKED lies
    // inside but leads outside. Both folders are checked after each name, so a failure points at
    // the name that caused it.
    for (const char* bad : {"..", ".", "", "../outside", "/tmp", "LINKED"}) {
        EXPECT_FALSE(DeleteTankFolder(data, QString::fromUtf8(bad)).ok) << bad;
        EXPECT_TRUE(QDir(data).exists()) << bad;
        EXPECT_TRUE(QDir(outside).exists()) << bad;
    }
}

