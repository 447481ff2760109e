// The first-start wizard's ways through the sync service in the whole window, against the loopback
// fake over TLS: a first start that logs in to an account holding tanks, and a first start that
// registers a new account and makes its first tank on the units page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>

#include <nlohmann/json.hpp>

#include <memory>

#include "FakeNetwork.h"
#include "NimboFake.h"
#include "app/SettingsWiring.h"
#include "app/TForm1.h"
#include "core/Identifiers.h"
#include "core/ui/Dialogs.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/TInfoForm.h"
#include "core/ui/TanksModel.h"
#include "core/ui/TanksTab.h"
#include "core/ui/Wizard.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "online/Endpoints.h"
#include "online/NimboAccount.h"
#include "online/NimboJson.h"
#include "storage/TextFile.h"
#include "online/ui/AccountService.h"
#include "support/ProcessState.h"

namespace {

using json = nlohmann::ordered_json;

constexpr int64_t kNow = 1767225600; // 2026-01-01 00:00:00 on the fake's clock

class WizardServiceWindowTest : public ProcessStateTest {
protected:
    void SetUp() override {
        clearDataFolder();
        SetCurrentLanguage(2);
        StartAccountFake(fake);
        if (HasFatalFailure()) return;
        fake.SetClock([] { return kNow; });
        // The installation's endpoints file points the program at the fake: the start reads it.
        ASSERT_TRUE(WriteEndpointsFileForFake(fake));
        SetDialogResponder([this](const DialogRecord& d) {
            messages << d.text;
            return static_cast<int>(d.buttons & mbYes ? mrYes : mrOk);
        });
        SetFormResponder([this](QDialog& d) {
            forms << (qobject_cast<TInfoForm*>(&d) ? qobject_cast<TInfoForm*>(&d)->LInfoHeader->text() : d.objectName());
            return static_cast<int>(mrOk);
        });
    }
    void TearDown() override {
        form.reset();
        SetDialogResponder({});
        SetFormResponder({});
        StopAccountFake(fake);
        QFile::remove(EndpointsFilePath());
        clearDataFolder();
    }
    static void clearDataFolder() {
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).removeRecursively();
    }

    // A first start as the program makes it: no settings file, the wizard on its first page.
    void firstStart() {
        clearDataFolder();
        form = std::make_unique<TForm1>();
        WireSettingsFile(*form);
        form->Account->SetNetwork(std::make_unique<FakeNetwork>());
        form->State.OwnVersionText = QStringLiteral("1.2.3.4");
        form->FormCreate();
        wizard = form->findChild<TFirstStartWizard*>();
        ASSERT_NE(wizard, nullptr);
        ASSERT_TRUE(form->State.IsFirstStart);
        ASSERT_EQ(form->PageControlMainView->TabIndex(), Page::WizardLanguage);
        wizard->BtnStartUp01->click();
        ASSERT_EQ(form->PageControlMainView->TabIndex(), Page::WizardTakeOver);
    }
    // The start has ended in the main menu.
    void expectMainMenu() const {
        EXPECT_TRUE(form->State.StartupDone);
        EXPECT_FALSE(form->State.IsFirstStart);
        ASSERT_FALSE(form->Start.StageLog.empty());
        EXPECT_EQ(form->Start.StageLog.back(), QStringLiteral("Update"));
        // The page control is slid out of the window: the main menu is what shows.
        EXPECT_GT(form->PageControlMainView->x(), form->W());
    }
    QStringList chooser() const {
        QStringList out;
        for (int i = 0; i < form->pages.get<TanksTab>()->CBoxMyTanks->count(); ++i) out << form->pages.get<TanksTab>()->CBoxMyTanks->itemText(i);
        return out;
    }
    // The bodies of the tank uploads the fake received.
    std::vector<json> tankUploads() const {
        std::vector<json> out;
        for (const NimboFake::Request& r : fake.JournalOf("service"))
            if (r.target == "/api/tanks/update.json") out.push_back(json::parse(r.body, nullptr, false));
        return out;
    }

    NimboFake fake;
    std::unique_ptr<TForm1> form;
    TFirstStartWizard* wizard = nullptr;
    QStringList messages, forms;
};

// ---- The login to an account that holds tanks ----------------------------------------------

TEST_F(WizardServiceWindowTest, TheLoginToAnAccountWithTanksEndsInTheMainMenuWithThoseTanks) {
    // Two tanks of account U-1, as the service lists them (the written forms of the tank object).
    struct Stored {
        const char* id;
        const char* name;
        const char *volume, *changeVolume, *laenge, *temp, *tapWaterCa, *messmethodeSalz;
    } stored[] = {
        {"0A000000-0000-0000-0000-000000000001-100-00000001000000AA", "Lagoon", "250.50", "25.00", "12005", "2512", "12", "3"},
        {"0B000000-0000-0000-0000-000000000002-200-00000002000000BB", "Nano", "60.00", "6.00", "4509", "2475", "7", "1"},
    };
    for (const Stored& s : stored) {
        NimboFake::Record r;
        r.members = {{"id", s.id},           {"tankID", s.id},         {"name", s.name},
                     {"volume", s.volume},   {"changeVolume", s.changeVolume},
                     {"laenge", s.laenge},   {"temp", s.temp},         {"tapWaterCa", s.tapWaterCa},
                     {"messmethodeSalz", s.messmethodeSalz}};
        r.lastChanged = r.created = kNow - 3600;
        fake.Put("U-1", "tanks/", s.id, r);
    }
    firstStart();
    if (HasFatalFailure()) return;
    wizard->RGStartup02_KorviID->setItemIndex(0);
    wizard->EStart02_LoginEMail->setText(QStringLiteral("reef@example.org"));
    wizard->EStart02_LoginPW->setText(QStringLiteral("s3cret"));
    ASSERT_TRUE(wizard->BtnLoginNimbo_Startup02->isEnabled());
    wizard->BtnLoginNimbo_Startup02->click();

    expectMainMenu();
    // The chooser names the account's tanks; their slots hold what the service listed, read by
    // its rules: a length of 12005 tenths of a millimetre is 1200 mm, 2512 hundredths of a degree
    // are 25.12 degrees, salinity method 3 on the service is method 2 here.
    EXPECT_EQ(chooser(), (QStringList{QStringLiteral("Lagoon"), QStringLiteral("Nano")}));
    ASSERT_EQ(form->State.TankCount, 2);
    struct Expected {
        double vol, wwVol;
        int laenge;
        double temp;
        int tapWaterCa, saltMethod;
    } expected[] = {{250.5, 25.0, 1200, 25.12, 12, 2}, {60.0, 6.0, 450, 24.75, 7, 1}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const TTAnkRec& t = form->State.TankList[static_cast<size_t>(i)];
        EXPECT_EQ(t.TankID, QString::fromLatin1(stored[i].id));
        EXPECT_DOUBLE_EQ(t.Vol, expected[i].vol);
        EXPECT_DOUBLE_EQ(t.WWvol, expected[i].wwVol);
        EXPECT_EQ(t.laenge, expected[i].laenge);
        EXPECT_DOUBLE_EQ(t.temp, expected[i].temp);
        EXPECT_EQ(t.TapWaterCa, expected[i].tapWaterCa);
        EXPECT_EQ(t.UsedMethodSaltMeasurement, expected[i].saltMethod);
    }
    // The chooser's first tank is the one shown; the account is the settings' account now.
    EXPECT_EQ(form->pages.get<TanksTab>()->CBoxMyTanks->ItemIndex(), 0);
    EXPECT_EQ(form->State.CurrentTankIndex, 0);
    EXPECT_EQ(form->State.LastTankID, QString::fromLatin1(stored[0].id));
    EXPECT_TRUE(form->State.Connection.LoggedIn);
    EXPECT_EQ(form->pages.get<TAccountService>()->shown().storageItem, 1);
    EXPECT_EQ(form->pages.get<TAccountService>()->shown().user, QStringLiteral("reef@example.org"));
    // The merge was not silent: its one message says how many tanks came.
    EXPECT_EQ(messages, QStringList{UiText(896) + QStringLiteral(" (2) ") + UiText(898)});
}

// A fresh installation that logs in to an account of many tanks edits none of them: neither the
// login with its merge, nor the pages painted for each tank it shows, nor "Synchronize data", nor
// a switch to another tank and back sends a tank up.
TEST_F(WizardServiceWindowTest, TheLoginToAnAccountOfManyTanksSendsNoTankUp) {
    constexpr int kTanks = 50;
    for (int i = 0; i < kTanks; ++i) {
        const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
        const std::string id = "0C000000-0000-0000-0000-0000000000" + number + "-100-00000001000000AA";
        NimboFake::Record r;
        r.members = {{"id", id},           {"tankID", id},           {"name", "Tank " + std::to_string(i)},
                     {"volume", "120.00"}, {"changeVolume", "12.00"}, {"tapWaterCa", std::to_string(10 + i)},
                     {"laenge", "8000"},   {"temp", "2500"},          {"messmethodeSalz", std::to_string(i % 4)},
                     {"einheitensystem", std::to_string(1 + i % 2)}};
        r.lastChanged = r.created = kNow - 3600 - i;
        fake.Put("U-1", "tanks/", id, r);
    }
    firstStart();
    if (HasFatalFailure()) return;
    wizard->RGStartup02_KorviID->setItemIndex(0);
    wizard->EStart02_LoginEMail->setText(QStringLiteral("reef@example.org"));
    wizard->EStart02_LoginPW->setText(QStringLiteral("s3cret"));
    wizard->BtnLoginNimbo_Startup02->click();
    expectMainMenu();
    ASSERT_EQ(form->State.TankCount, kTanks);
    EXPECT_TRUE(tankUploads().empty()) << "after the login";
    form->pages.get<TAccountService>()->BtnRefreshNimboClick();
    EXPECT_TRUE(tankUploads().empty()) << "after \"Synchronize data\"";
    form->pages.get<TTanksModel>()->chooseTank(kTanks - 1);
    form->pages.get<TTanksModel>()->chooseTank(0);
    EXPECT_TRUE(tankUploads().empty()) << "after a switch to another tank and back";
    for (int i = 0; i < kTanks; ++i) EXPECT_FALSE(form->State.TankList[static_cast<size_t>(i)].HasChanged) << i;
}

// ---- A new account and the first tank ------------------------------------------------------

TEST_F(WizardServiceWindowTest, AfterARegistrationTheFirstTankReachesTheService) {
    // The units page's choices and what the tank record carries for them on the service (the
    // written forms: volumes with two decimals, salinity method 2 sent as 3, the unit system and
    // alkalinity unit as item numbers).
    struct Case {
        const char* account;
        int units, salinity, alkalinity;
        double volume, waterChange; // as typed, in the unit chosen
        const char *volumeText, *changeVolumeText, *messmethodeSalz, *einheitensystem, *alkalinitaet;
    } cases[] = {
        {"new1@example.org", 0, 2, 1, 250, 25, "250.00", "25.00", "3", "0", "1"},
        // 100 and 10 US gallons are 378.541 and 37.8541 litres.
        {"new2@example.org", 1, 1, 2, 100, 10, "378.54", "37.85", "1", "1", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        firstStart();
        if (HasFatalFailure()) return;
        messages.clear();
        forms.clear();
        wizard->RGStartup02_KorviID->setItemIndex(2);
        wizard->EStartUp02_RegisterEMail->setText(QString::fromLatin1(c.account));
        wizard->EStartUp02_RegisterPW->setText(QStringLiteral("pw12"));
        wizard->EStartUp02_RegisterPW2->setText(QStringLiteral("pw12"));
        ASSERT_TRUE(wizard->BtnRegisterNimbo_Startup02->isEnabled());
        wizard->BtnRegisterNimbo_Startup02->click();
        // The confirmation, logged in without a word more, on the units page.
        EXPECT_EQ(forms, QStringList{UiText(731)});
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(form->PageControlMainView->TabIndex(), Page::WizardUnits);
        ASSERT_TRUE(form->State.Connection.LoggedIn);
        fake.ClearJournal();

        const auto choose = [](TComboBox* list, int item) {
            list->setItemIndex(item);
            Q_EMIT list->Change();
        };
        choose(wizard->ComboStartUp4UnitSystem, c.units);
        choose(wizard->ComboStartUp4SalinityTool, c.salinity);
        choose(wizard->ComboStartUp4AlcalinityTool, c.alkalinity);
        wizard->SEStartUp04TankVol->setValue(c.volume);
        wizard->SEStartUp04WWVol->setValue(c.waterChange);
        wizard->EStartup04_TankName->setText(QStringLiteral("Reef"));
        wizard->BtnStartUp04->click();
        expectMainMenu();
        ASSERT_EQ(form->State.TankCount, 1);
        const TTAnkRec& tank = form->State.TankList[0];

        // The fake holds the tank under its identifier, from a body with the wizard's values.
        const std::vector<json> uploads = tankUploads();
        ASSERT_FALSE(uploads.empty()) << "the first tank never reached the service";
        const json& body = uploads.front();
        ASSERT_TRUE(body.is_object());
        const std::string userID = "U-" + QString::fromLatin1(c.account).toUpper().toStdString();
        const std::pair<const char*, std::string> members[] = {
            {"id", tank.TankID.toStdString()},
            {"tankID", tank.TankID.toStdString()},
            {"userID", userID},
            {"UID", "1"},
            {"name", "Reef"},
            {"volume", c.volumeText},
            {"changeVolume", c.changeVolumeText},
            {"messmethodeSalz", c.messmethodeSalz},
            {"messtoolSalz", "-1"},
            {"einheitensystem", c.einheitensystem},
            {"alkalinitaet", c.alkalinitaet},
            {"purifiedWater", "1"},
            {"relDichteTemp", "2500"},
            // The new-tank form's defaults of a first tank and its first shape page (mm x 10).
            {"tapWaterCa", "300"},
            {"tapWaterMg", "400"},
            {"tapWaterKH", "4.00"},
            {"salSoll", "3480"},
            {"densitySoll", "1023"},
            {"ballingInt", "3"},
            {"tankform", "1"},
            {"waterlevel", "5000"},
            {"GlassDicke", "100"},
            {"laenge", "10200"},
            {"breite", "10200"},
            {"tiefe", "6000"},
            {"laenge2", "0"},
            {"ignoreIonBalanceCAM", "0"},
        };
        for (const auto& [key, value] : members) {
            SCOPED_TRACE(key);
            ASSERT_TRUE(body.contains(key));
            EXPECT_EQ(body[key], value);
        }
        NimboFake::Record onService;
        EXPECT_TRUE(fake.Find(userID, "tanks/", tank.TankID.toStdString(), &onService));
        EXPECT_EQ(onService.members.value("name", std::string()), "Reef");
        // The upload was accepted: the tank carries the service's date of it.
        EXPECT_DOUBLE_EQ(tank.lastChanged, ReadNimboDateTime(QString::fromStdString(fake.DateText(kNow))));
        EXPECT_EQ(chooser(), QStringList{QStringLiteral("Reef")});
        EXPECT_EQ(form->State.CurrentTankIndex, 0);
        form.reset();
    }
}

} // namespace
