// The tank synchronisation in the real window against the loopback fake over TLS: the service
// stage of the start, the settings button "Synchronize data" and the service icons.
#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

#include "FakeNetwork.h"
#include "NimboFake.h"
#include "app/MainMenu.h"
#include "app/TForm1.h"
#include "app/TankMenu.h"
#include "core/Identifiers.h"
#include "core/TankList.h"
#include "core/ui/Dialogs.h"
#include "core/ui/TanksModel.h"
#include "core/ui/TanksTab.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "online/Endpoints.h"
#include "online/NimboAccount.h"
#include "online/NimboJson.h"
#include "online/ui/AccountService.h"
#include "storage/SettingsModel.h"
#include "support/ProcessState.h"
#include "online/ui/AccountTab.h"

namespace {

using json = nlohmann::ordered_json;

class TankSyncPagesTest : public ProcessStateTest {
protected:
    void SetUp() override {
        SetCurrentLanguage(2);
        StartAccountFake(fake);
        if (HasFatalFailure()) return;
        fake.SetClock([] { return int64_t{1767225600}; });
        form = std::make_unique<TForm1>();
        form->Account->SetNetwork(std::make_unique<FakeNetwork>());
        form->Account->Transport.NimboServerRoot = fake.ServiceRoot();
        form->State.OwnVersionText = QStringLiteral("1.2.3.4");
        form->State.IsFirstStart = false;
        form->Ctx.Services.SaveIniFile = [] {};
        account = form->pages.get<TAccountService>();
        ASSERT_NE(account, nullptr);
        SetDialogResponder([this](const DialogRecord& d) {
            messages << d.text;
            captions << d.caption;
            return static_cast<int>(mrOk);
        });
        connection().InternetConnected = true;
        account->userEditedUser(QStringLiteral("reef@example.org"));
        account->userEditedPassword(QStringLiteral("s3cret"));
        form->State.GuiUpdating = true;
        account->chooseStorage(1);
        form->State.GuiUpdating = false;
        connection().UseNimboStorage = true;
        fake.ClearJournal();
    }
    void TearDown() override {
        SetDialogResponder({});
        form.reset();
        StopAccountFake(fake);
    }
    TConnectionState& connection() { return form->State.Connection; }
    // Tanks of this installation, in the chooser with the first selected; each also on the fake
    // with the same stamp, or a later one and another name.
    QStringList tanks(std::initializer_list<const char*> names, int newerOnService = -1) {
        QStringList ids;
        AppState& s = form->State;
        const TDateTime stamp = ReadNimboDateTime(QString::fromStdString(fake.DateText(1767225000)));
        for (const char* name : names) {
            const int i = s.TankCount++;
            TTAnkRec& t = s.TankList[static_cast<size_t>(i)];
            t = StartSlot();
            t.name = QString::fromUtf8(name);
            t.Vol = 100;
            t.TankID = CreateGuid(true);
            t.lastChanged = stamp;
            ids << t.TankID;
            NimboFake::Record r;
            const bool newer = i == newerOnService;
            r.members = {{"id", t.TankID.toStdString()}, {"name", newer ? std::string(name) + " (service)" : std::string(name)}, {"volume", "100.00"}};
            r.lastChanged = newer ? 1767225100 : 1767225000;
            fake.Put("U-1", "tanks/", t.TankID.toStdString(), r);
        }
        form->pages.get<TTanksModel>()->FillTankChooser(0);
        return ids;
    }
    bool asked(const std::string& target) const {
        for (const auto& r : fake.JournalOf("service"))
            if (r.target == target) return true;
        return false;
    }

    NimboFake fake;
    std::unique_ptr<TForm1> form;
    TAccountService* account = nullptr;
    QStringList messages, captions;
};

const std::string kTankList = "/api/tanks/changed.json?date=2000-01-01%2012:00:00";

TEST_F(TankSyncPagesTest, TheServiceStageSynchronisesTheTankOfTheLastRun) {
    const QStringList ids = tanks({"A", "B"}, 1);
    form->State.LastTankID = ids[1];
    account->FormCreateNimboCheck();
    // The paint stage then shows the tank of the last run.
    form->Ctx.Steps.PaintStage.run();
    EXPECT_TRUE(connection().LoggedIn);
    EXPECT_TRUE(asked("/api/users/login.json"));
    EXPECT_FALSE(form->pages.built<AccountTab>()) << "the service stage needs no account tab";
    // The tank list merged (the last run's tank was newer on the service) and that tank chosen.
    EXPECT_TRUE(asked(kTankList));
    EXPECT_EQ(form->pages.get<TanksTab>()->CBoxMyTanks->ItemIndex(), 1);
    EXPECT_EQ(form->pages.get<TanksTab>()->CBoxMyTanks->itemText(1), QStringLiteral("B (service)"));
    EXPECT_EQ(form->State.TankList[1].name, QStringLiteral("B (service)"));
    EXPECT_TRUE(form->pages.get<TanksTab>()->PanTankdata->isVisibleTo(form->pages.get<TanksTab>()->PanTankdata->parentWidget()));
}

TEST_F(TankSyncPagesTest, AStartWhoseLastTankTheAccountDoesNotHoldLoadsTheChoosersTank) {
    tanks({"A", "B"});
    form->State.LastTankID = CreateGuid(true);
    account->FormCreateNimboCheck();
    form->Ctx.Steps.PaintStage.run();
    EXPECT_TRUE(connection().LoggedIn);
    // The start merges the service's tank list whatever the tank of the last run; the chooser's
    // tank is shown.
    EXPECT_TRUE(asked(kTankList));
    EXPECT_EQ(form->pages.get<TanksTab>()->CBoxMyTanks->ItemIndex(), 0);
}

// The service stage takes the account of the settings model as the file gave it and the storage
// from its line, with no account tab made: the storage mode follows the storage line, the password
// is asked of the secret store once, and the silent login sends the account.
TEST_F(TankSyncPagesTest, TheServiceStageLogsInWithTheAccountOfTheSettingsWithoutTheTab) {
    tanks({"A"});
    TSettingsModel& m = form->Settings;
    m.ENimboUsername = QStringLiteral("reef@example.org");
    m.ENimboPassword = {QStringLiteral("nimbo"), QString(), false, false};
    m.RGSaveDataIn = 1;
    int reveals = 0;
    m.RevealPassword = [&reveals](TProtectedValue& v) {
        ++reveals;
        v.value = QStringLiteral("s3cret");
        v.known = true;
        return v.value;
    };
    form->Ctx.Loader.ApplySettings.run(m);
    connection().UseNimboStorage = false;
    fake.ClearJournal();
    account->FormCreateNimboCheck();
    EXPECT_TRUE(connection().UseNimboStorage);
    EXPECT_TRUE(connection().LoggedIn);
    EXPECT_EQ(reveals, 1);
    size_t logins = 0;
    for (const auto& r : fake.JournalOf("service"))
        if (r.target == "/api/users/login.json") {
            ++logins;
            EXPECT_NE(r.body.find("\"username\":\"reef@example.org\""), std::string::npos) << r.body;
        }
    EXPECT_EQ(logins, 1u);
    EXPECT_FALSE(form->pages.built<AccountTab>());
}

TEST_F(TankSyncPagesTest, SynchronizeDataSaysHowItWent) {
    tanks({"A"});
    account->FormCreateNimboCheck();
    ASSERT_TRUE(connection().LoggedIn);
    messages.clear();
    account->BtnRefreshNimboClick();
    EXPECT_EQ(messages, QStringList{UiText(796)});
    EXPECT_TRUE(asked(kTankList));
    // Not logged in: nothing is sent, and the sync could not be finalised.
    connection().LoggedIn = false;
    fake.ClearJournal();
    messages.clear();
    account->BtnRefreshNimboClick();
    EXPECT_EQ(messages, QStringList{UiText(797)});
    EXPECT_FALSE(asked(kTankList));
}

TEST_F(TankSyncPagesTest, TheServiceIconsDownloadTheTankAgainOrOpenTheMakersSite) {
    tanks({"A"});
    QList<QUrl> opened;
    account->OpenUrl = [&](const QUrl& u) { opened << u; };
    TImage* icon = form->MainMenu->TankMenu->ImgNimboIconMainscreen;
    // With Shift: the maker's site, nothing else.
    Q_EMIT icon->mouseDown(Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl(Endpoints().MakerSiteRoot));
    EXPECT_TRUE(fake.JournalOf("service").empty());
    // Without: the tank's five stamps back to 1970, then everything loaded after a connection check.
    form->State.NimboStamps[0] = {1, 2, 3, 4, 5};
    Q_EMIT icon->mouseDown(Qt::LeftButton, Qt::NoModifier);
    const TDateTime reset = EncodeDateTime(1970, 1, 1, 0, 0, 0, 1);
    EXPECT_EQ(form->State.NimboStamps[0], (TNimboStamps{reset, reset, reset, reset, reset}));
    EXPECT_TRUE(connection().LoggedIn);
    EXPECT_TRUE(messages.isEmpty());
    // The connection gone: the warning, captioned with the program's name.
    form->State.NimboStamps[0] = {1, 2, 3, 4, 5};
    connection() = TConnectionState{};
    static_cast<FakeNetwork&>(form->Account->Network()).reach = TSystemReach::NotConnected;
    EndpointSettings e = Endpoints();
    e.ProbePort = QStringLiteral("1");
    SetEndpoints(e);
    Q_EMIT icon->mouseDown(Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(messages, QStringList{UiText(1928)});
    EXPECT_EQ(captions.back(), QStringLiteral("OrloCalculator"));
}

} // namespace
