// The tank synchronisation in the whole window against the loopback fake over TLS: the files each
// tank's folder holds after the service has removed a tank.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

#include "AccountDriver.h"
#include "FakeNetwork.h"
#include "NimboFake.h"
#include "app/TForm1.h"
#include "core/Clock.h"
#include "core/Identifiers.h"
#include "core/TankList.h"
#include "core/ui/Dialogs.h"
#include "core/ui/TanksModel.h"
#include "core/ui/TanksTab.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "online/NimboAccount.h"
#include "online/NimboTanks.h"
#include "online/NimboJson.h"
#include "online/ui/AccountService.h"
#include "storage/MeasurementFile.h"
#include "storage/TankFolder.h"
#include "support/ProcessState.h"
#include "support/TankSheetDriver.h"

namespace {

constexpr int64_t kNow = 1767225600;     // 2026-01-01 00:00:00 on the fake's clock
constexpr int64_t kStored = kNow - 600;  // when the tanks were last written

class TankSyncWindowTest : public ProcessStateTest {
protected:
    void SetUp() override {
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).removeRecursively();
        SetCurrentLanguage(2);
        StartAccountFake(fake);
        if (HasFatalFailure()) return;
        fake.SetClock([] { return kNow; });
        // The edits here are made after the tanks were written and before A's deletion on the
        // service: one clock for the program and the service.
        SetClockSource([] { return (kStored + 30) * 1000; });
        SetDialogResponder([this](const DialogRecord& d) {
            messages << d.text;
            return static_cast<int>(answer);
        });
        makeForm();
        fake.ClearJournal();
    }
    // A window that talks to the fake.
    void makeForm() {
        form = std::make_unique<TForm1>();
        form->Account->SetNetwork(std::make_unique<FakeNetwork>());
        form->Account->Transport.NimboServerRoot = fake.ServiceRoot();
        form->State.OwnVersionText = QStringLiteral("1.2.3.4");
    }
    void TearDown() override {
        form.reset();
        SetClockSource({});
        SetDialogResponder({});
        StopAccountFake(fake);
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).removeRecursively();
    }

    // A tank of account U-1 on the fake, written at kStored (or deleted there after every edit).
    void putTank(const QString& id, const char* name, bool deleted = false) {
        NimboFake::Record r;
        r.members = {{"id", id.toStdString()}, {"name", name}, {"volume", "100.00"}};
        r.lastChanged = deleted ? kNow + 60 : kStored;
        r.deleted = deleted;
        fake.Put("U-1", "tanks/", id.toStdString(), r);
    }
    // The service's copy of a tank as its upload left it.
    void putTank(const TTAnkRec& t) {
        NimboFake::Record r;
        TNimboTank work;
        LocalTankdata2Nimbo(t, work);
        r.members = nlohmann::ordered_json::parse(TankUpdateBody(work, QStringLiteral("U-1")).toStdString());
        r.lastChanged = kStored;
        fake.Put("U-1", "tanks/", t.TankID.toStdString(), r);
    }
    QStringList chooser() const {
        QStringList out;
        for (int i = 0; i < form->pages.get<TanksTab>()->CBoxMyTanks->count(); ++i) out << form->pages.get<TanksTab>()->CBoxMyTanks->itemText(i);
        return out;
    }
    NimboFake fake;
    std::unique_ptr<TForm1> form;
    QStringList messages;
    int answer = mrOk;
};

// ---- A tank removed on the service ---------------------------------------------------------

QStringList commentsIn(const QString& dataFolder, const QString& tankID) {
    auto scratch = std::make_unique<AppState>();
    LoadAllMeasurements_Local(*scratch, TankFolderPath(dataFolder, tankID), 1);
    QStringList out;
    for (int i = 1; i <= scratch->LocalMeasurements.count(); ++i) out << scratch->LocalMeasurements[i].comment;
    out.sort();
    return out;
}

TEST_F(TankSyncWindowTest, AfterARemovalOnTheServiceEachTankKeepsItsOwnFiles) {
    struct Case {
        const char* what;
        int current;       // A, B or C (slots 0..2) shown before; A is removed on the service
        int selectedAfter; // the chooser's tank afterwards: B 0, C 1
    } cases[] = {
        {"another tank is current", 2, 1},
        {"the removed tank is current", 0, 0},
    };
    const char* names[] = {"A", "B", "C"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.ClearStore();
        makeForm();
        form->Ctx.Services.SaveIniFile = [] {};
        QTemporaryDir data;
        ASSERT_TRUE(data.isValid());
        AppState& S = form->State;
        S.DataFolder = data.path();
        S.IsFirstStart = false;
        S.MainGuiReady = S.GridsReady = S.StartupDone = true;
        const TDateTime stamp = ReadNimboDateTime(QString::fromStdString(fake.DateText(kStored)));
        QStringList ids;
        for (int i = 0; i < 3; ++i) {
            TTAnkRec& t = S.TankList[static_cast<size_t>(i)];
            t = StartSlot();
            SetNewTankDefaults(t);
            t.name = QString::fromLatin1(names[i]);
            t.Vol = 100;
            t.TapWaterCa = 1;
            t.TankID = CreateGuid(true);
            t.lastChanged = stamp;
            ids << t.TankID;
            t.established = EncodeDateTime(2025, 6, 1);
            putTank(t);
            // Each tank's folder holds one measurement that names its tank.
            auto own = std::make_unique<AppState>();
            TMeasurementRec m;
            m.ID = CreateGuid(true);
            m.comment = t.name;
            m.date = EncodeDateTime(2025, 12, 1 + i, 8, 0, 0, 0);
            m.lastChanged = m.date;
            m.Values[1] = 0.01 * (i + 1);
            m.Measured[1] = true;
            m.ChangedLocally = true;
            own->LocalMeasurements.append(m);
            ASSERT_TRUE(SaveAllMeasurements_Local(*own, TankFolderPath(S.DataFolder, t.TankID)));
        }
        S.TankCount = 3;
        LogInWithTheAccount(*form);
        ASSERT_TRUE(S.Connection.LoggedIn);
        SelectTankAsUser(*form, c.current);
        ASSERT_EQ(S.ListsTankID, ids[c.current]);
        ASSERT_EQ(S.LocalMeasurements.count(), 1);

        // The shown tank gets a measurement and a new tap-water value on its page.
        TMeasurementRec added = S.LocalMeasurements[1];
        added.ID = CreateGuid(true);
        added.comment = QString::fromLatin1(names[c.current]) + QStringLiteral(" new");
        added.date = EncodeDateTime(2025, 12, 20, 8, 0, 0, 0);
        added.ChangedLocally = true;
        S.LocalMeasurements.append(added);
        form->pages.get<TanksTab>()->SE_TapwaterCa->setValue(7);
        S.TankList[static_cast<size_t>(c.current)].HasChanged = true;

        // A is removed on the service; the full synchronisation merges, switches and saves.
        putTank(ids[0], "A", true);
        messages.clear();
        form->pages.get<TAccountService>()->BtnRefreshNimboClick();
        EXPECT_EQ(messages.value(messages.size() - 1), UiText(796));
        form->pages.get<TTanksModel>()->SaveTankLocalData();

        ASSERT_EQ(S.TankCount, 2);
        EXPECT_EQ(S.TankList[0].TankID, ids[1]);
        EXPECT_EQ(S.TankList[1].TankID, ids[2]);
        EXPECT_EQ(chooser(), (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
        EXPECT_EQ(form->pages.get<TanksTab>()->CBoxMyTanks->ItemIndex(), c.selectedAfter);
        EXPECT_EQ(S.ListsTankID, ids[1 + c.selectedAfter]);
        // The folders of B and C hold their own measurements only; the edit of C went into C.
        const bool cShown = c.current == 2;
        EXPECT_EQ(commentsIn(S.DataFolder, ids[1]), QStringList{QStringLiteral("B")});
        EXPECT_EQ(commentsIn(S.DataFolder, ids[2]), cShown ? (QStringList{QStringLiteral("C"), QStringLiteral("C new")}) : QStringList{QStringLiteral("C")});
        for (const QString& comment : commentsIn(S.DataFolder, ids[0])) EXPECT_TRUE(comment.startsWith(QLatin1Char('A'))) << comment.toStdString();
        // The page's value went into the tank it was typed for, or nowhere when that tank is gone.
        EXPECT_EQ(S.TankList[0].TapWaterCa, 1);
        EXPECT_EQ(S.TankList[1].TapWaterCa, cShown ? 7 : 1);
        EXPECT_EQ(S.TankList[0].name, QStringLiteral("B"));
        EXPECT_EQ(S.TankList[1].name, QStringLiteral("C"));
        form.reset();
    }
}

} // namespace
