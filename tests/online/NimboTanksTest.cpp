// The tank records on the sync service against the loopback fake over TLS: the member table on
// the bytes the fake received and read back by a second installation, the merge of the tank
// list, uploads, photos and deletions. Every result comes from a real request.
#include "online/NimboTanks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QDirIterator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <cmath>

#include "FakeNetwork.h"
#include "NimboFake.h"
#include "core/AppState.h"
#include "core/Identifiers.h"
#include "core/Pictures.h"
#include "core/SyncedRecord.h"
#include "core/TankList.h"
#include "i18n/TextTable.h"
#include "journal/Livestock.h"
#include "online/NimboAccount.h"
#include "online/NimboJson.h"
#include "online/TanksToDeleteNimbo.h"
#include "storage/SettingsModel.h"
#include "storage/TankFolder.h"
#include "storage/TextFile.h"
#include "support/ProcessState.h"

namespace {

using json = nlohmann::ordered_json;

constexpr int64_t kJan2026 = 1767225600; // 2026-01-01 00:00:00 UTC on the fake's clock

// One installation of the program on the account reef@example.org.
struct Install {
    QTemporaryDir dir;
    AppState state;
    TSettingsModel settings;
    std::unique_ptr<TNimboAccount> account;
    QStringList messages;
    std::vector<std::pair<int, bool>> listChanged;
    int changeTanks = 0;

    explicit Install(const QString& root) {
        state.DataFolder = dir.filePath(QStringLiteral("data"));
        state.Folders.DefaultDataFolder = dir.filePath(QStringLiteral("default"));
        QDir().mkpath(state.DataFolder);
        QDir().mkpath(state.Folders.DefaultDataFolder);
        for (TTAnkRec& t : state.TankList) t = StartSlot();
        TConnectionState& c = state.Connection;
        c.InternetConnected = c.ServiceAnswers = c.LoggedIn = c.BasicDataAvailable = c.UseNimboStorage = true;
        c.Login = {QStringLiteral("U-1"), QStringLiteral("reef@example.org"), QStringLiteral("s3cret")};
        state.MainGuiReady = true;
        settings.ENimboUsername = QStringLiteral("reef@example.org");
        settings.ENimboPassword.value = QStringLiteral("s3cret");
        settings.ENimboPassword.known = true;
        account = std::make_unique<TNimboAccount>(state, settings, std::make_unique<FakeNetwork>());
        account->Transport.NimboServerRoot = root;
        account->Message = [this](const QString& text, bool) { messages << text; };
        account->TankListChanged = [this](int selected, bool switchTank) { listChanged.emplace_back(selected, switchTank); };
        account->ChangeTanks = [this] { ++changeTanks; };
    }
    TTankSync sync() { return account->TankSync(); }
    // A tank of this installation in the next slot, edited and waiting for its upload.
    TTAnkRec& addTank(const QString& name, double vol, const QString& id = CreateGuid(true)) {
        const int i = state.TankCount++;
        TTAnkRec& t = state.TankList[static_cast<size_t>(i)];
        t.name = name;
        t.Vol = vol;
        t.TankID = id;
        t.HasChanged = true;
        if (state.SelectedTankIndex < 0) state.SelectedTankIndex = state.CurrentTankIndex = state.LastTankIndex = 0;
        return t;
    }
    TTAnkRec& slot(int i) { return state.TankList[static_cast<size_t>(i)]; }
    int find(const QString& id) const { return ReturnTankIndex(state, id); }
    bool merge(bool silent = true) {
        TTankSync s = sync();
        return AddAllNimboTanks2LocalTanks(s, silent);
    }
    void uploadPass() {
        TTankSync s = sync();
        Sychronize_tanks_2Nimbo(s, false);
    }
};

class NimboTanksTest : public ProcessStateTest {
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }
    void SetUp() override {
        SetCurrentLanguage(2);
        StartAccountFake(fake);
        if (HasFatalFailure()) return;
        fake.ClearJournal();
    }
    void TearDown() override { StopAccountFake(fake); }

    std::unique_ptr<Install> install() { return std::make_unique<Install>(fake.ServiceRoot()); }
    // The bodies the fake received on a route, parsed.
    std::vector<json> bodies(const std::string& route) const {
        std::vector<json> out;
        for (const auto& r : fake.JournalOf("service"))
            if (r.target == "/api/" + route) out.push_back(json::parse(r.body, nullptr, false));
        return out;
    }
    size_t requests(const std::string& prefix) const {
        size_t n = 0;
        for (const auto& r : fake.JournalOf("service")) n += r.target.rfind("/api/" + prefix, 0) == 0;
        return n;
    }
    // A tank stored on the fake as another installation uploaded it.
    void putTank(const QString& id, json members, int64_t lastChanged, bool deleted = false) {
        NimboFake::Record r;
        members["id"] = id.toStdString();
        members["tankID"] = id.toStdString();
        r.members = members;
        r.lastChanged = lastChanged;
        r.created = lastChanged;
        r.deleted = deleted;
        fake.Put("U-1", "tanks/", id.toStdString(), r);
    }
    TDateTime fakeTime(int64_t s) const { return ReadNimboDateTime(QString::fromStdString(fake.DateText(s))); }
    bool deletedOnFake(const QString& id) const {
        NimboFake::Record r;
        return fake.Find("U-1", "tanks/", id.toStdString(), &r) && r.deleted;
    }

    NimboFake fake;
};

// A tank with every member of the table set to a value of its own.
TTAnkRec EveryFieldTank(const QString& id) {
    TTAnkRec t = StartSlot();
    int k = 1;
    for (const TTankMember& m : TankMembers()) {
        if (m.text) t.*m.text = QStringLiteral("%1 text").arg(m.key);
        if (m.integer) t.*m.integer = k;
        if (m.real) t.*m.real = k + 0.25;
        if (m.flag) t.*m.flag = k % 2 == 1;
        ++k;
    }
    t.TankID = id;
    t.name = QStringLiteral("Reef \"Ü\" {one}");
    t.note = QStringLiteral("note :null, with {braces} and \"quotes\"");
    t.pictureID = QStringLiteral("PHOTO");
    t.thumbID = QStringLiteral("THUMB");
    t.Vol = 123.456;
    t.laenge = 102;
    t.GlassDicke = 12;
    t.temp = 25.125;
    t.tempF = 77.225;
    t.densityActual = 1.0232;
    t.densityTarget = 1.0245;
    t.UsedMethodSaltMeasurement = 2;
    t.rez1Stamml = 0;
    t.rez4Stamml = 3;
    t.ContainerSizeT = 750;
    t.ballingInt = 57;
    t.IgnoreIonBalanceCAM = true;
    t.IgnoreIonBalanceCAMliq = false;
    t.lastChanged = EncodeDateTime(2025, 3, 4, 5, 6, 7);
    t.established = EncodeDateTime(2019, 8, 9);
    t.LocallyDeleted = false;
    t.HasChanged = true;
    return t;
}

TEST_F(NimboTanksTest, TheTankObjectMemberByMemberAsTheFakeReceivedIt) {
    auto a = install();
    const QString id = CreateGuid(true);
    a->state.TankCount = 1;
    a->slot(0) = EveryFieldTank(id);
    a->state.SelectedTankIndex = a->state.CurrentTankIndex = 0;
    TTankSync s = a->sync();
    ASSERT_TRUE(SaveTankData_Nimbo(s, 0, true, false, false)) << a->account->Transport.NimboErrors.toStdString();
    const auto sent = bodies("tanks/update.json");
    ASSERT_EQ(sent.size(), 1u);
    const json& b = sent[0];
    // Every member a JSON string, in the writer's order, each key once ("salzid" too).
    std::vector<std::string> keys;
    for (const auto& [key, value] : b.items()) {
        EXPECT_TRUE(value.is_string()) << key;
        keys.push_back(key);
    }
    std::vector<std::string> expectedKeys;
    for (const TTankMember& m : TankMembers())
        if (m.write != TTankWrite::None && std::find(expectedKeys.begin(), expectedKeys.end(), m.key) == expectedKeys.end())
            expectedKeys.push_back(m.key);
    EXPECT_EQ(keys, expectedKeys);
    // The written forms, worked out by hand.
    const std::pair<const char*, std::string> rows[] = {
        {"UID", "1"},                          // always "1"
        {"type", "0"},                         // always "0"
        {"ballingID", ""},                     // always empty
        {"id", id.toStdString()},
        {"tankID", id.toStdString()},
        {"userID", "U-1"},                     // the login's identifier
        {"update", "2025-03-04T05:06:07Z"},    // lastChanged, ISO
        {"established", "2019-08-09 00:00:00"},
        {"pictureID", "PHOTO.jpg"},
        {"thumbID", "THUMB_thumb.jpg"},
        {"name", "Reef \"\xc3\x9c\" {one}"},
        {"note", "note :null, with {braces} and \"quotes\""},
        {"volume", "123.46"},                  // fixed, two decimals, "."
        {"laenge", "1020"},                    // 102 mm x 10
        {"GlassDicke", "120"},                 // written with the writer's spelling
        {"temp", "2512"},                      // 25.125 x 100 = 2512.5, halves to even
        {"tempF", "7722"},                     // 77.225 x 100 = 7722.4999.. in binary
        {"densityIst", "1023"},                // 1.0232 x 1000 = 1023.2
        {"densitySoll", "1024"},               // 1.0245 x 1000 = 1024.5, halves to even
        {"messmethodeSalz", "3"},              // 2 and 3 exchanged
        {"rez1Stamml", "1"},                   // 0 + 1
        {"rez4Stamml", "4"},                   // 3 + 1
        {"containerSizeT", "750"},
        {"ballingInt", "57"},
        {"ignoreIonBalanceCAM", "1"},
        {"ignoreIonBalanceCAMliq", "0"},
    };
    for (const auto& [key, value] : rows) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(b.contains(key));
        EXPECT_EQ(b[key].get<std::string>(), value);
    }
    // The body is plain ASCII: "Ü" travels as \u00dc.
    const std::string raw = fake.JournalOf("service").back().body;
    EXPECT_NE(raw.find("\\u00dc"), std::string::npos);
    EXPECT_FALSE(b.contains("deleted"));
    EXPECT_FALSE(b.contains("rezeptur"));
    EXPECT_FALSE(b.contains("lastChanged"));
    EXPECT_FALSE(a->slot(0).HasChanged);

    // A second installation reads it back: the table's members arrive, with the losses of the
    // written forms.
    auto b2 = install();
    ASSERT_TRUE(b2->merge());
    ASSERT_EQ(b2->state.TankCount, 1);
    const TTAnkRec& got = b2->slot(0);
    TTAnkRec want = a->slot(0);
    want.temp = 25.12;
    want.tempF = 77.22;
    want.densityActual = 1.023;
    want.densityTarget = 1.024;
    want.rezeptur = 0;             // never written
    want.UID = QStringLiteral("1");
    want.UserID = QStringLiteral("U-1");
    want.ballingID.clear();        // always sent empty
    int checked = 0;
    for (const TTankMember& m : TankMembers()) {
        SCOPED_TRACE(m.key);
        if (m.read == TTankRead::None || m.write == TTankWrite::None) continue;
        if (m.text) { EXPECT_EQ(got.*m.text, want.*m.text); }
        if (m.integer) { EXPECT_EQ(got.*m.integer, want.*m.integer); }
        if (m.flag) { EXPECT_EQ(got.*m.flag, want.*m.flag); }
        if (m.real && m.write == TTankWrite::Fixed2) { EXPECT_DOUBLE_EQ(got.*m.real, std::round(want.*m.real * 100) / 100); }
        else if (m.real && m.write != TTankWrite::IsoDate && m.write != TTankWrite::DateTime) { EXPECT_NEAR(got.*m.real, want.*m.real, 1e-9); }
        ++checked;
    }
    EXPECT_GT(checked, 100);
    EXPECT_EQ(got.established, EncodeDateTime(2019, 8, 9));
    EXPECT_FALSE(got.HasChanged);
    EXPECT_FALSE(got.LocallyDeleted);
}

// One listing object as the service could send it, read into a work record.
TTAnkRec Read(const std::string& members, const TTAnkRec& before = StartSlot(), bool* ok = nullptr, int* balling = nullptr) {
    TNimboTank work;
    work.tank = before;
    const bool read = JSON2NimboTank(QString::fromStdString("{\"Tank\":{" + members + "}}"), work, balling);
    if (ok) *ok = read;
    return work.tank;
}

TEST(NimboTankReader, TheReadFormsOfTheTable) {
    EnsureCoreApplication();
    const int thisYear = DecodeDateTime(Now()).year;
    struct Case {
        const char* what;
        std::string members;
        std::function<bool(const TTAnkRec&)> holds;
    } cases[] = {
        {"a dimension 1025 reads as 102 (the remainder dropped)", R"("laenge":"1025","tiefe":1029)",
         [](const TTAnkRec& t) { return t.laenge == 102 && t.tiefe == 102; }},
        {"2512 reads as 25.12 degrees", R"("temp":"2512")", [](const TTAnkRec& t) { return std::abs(t.temp - 25.12) < 1e-12; }},
        {"a density of 1023 reads as 1.023", R"("densityIst":"1023","relDensitySoll":"1026")",
         [](const TTAnkRec& t) { return std::abs(t.densityActual - 1.023) < 1e-12 && std::abs(t.relDensityTarget - 1.026) < 1e-12; }},
        {"salinity method 2 reads as 3", R"("messmethodeSalz":"2")", [](const TTAnkRec& t) { return t.UsedMethodSaltMeasurement == 3; }},
        {"salinity method 3 reads as 2", R"("messmethodeSalz":"3")", [](const TTAnkRec& t) { return t.UsedMethodSaltMeasurement == 2; }},
        {"salinity method 1 stays", R"("messmethodeSalz":"1")", [](const TTAnkRec& t) { return t.UsedMethodSaltMeasurement == 1; }},
        {"recipe 4 reads as 2", R"("rezeptur":"4")", [](const TTAnkRec& t) { return t.rezeptur == 2; }},
        {"recipe 2 reads as 4", R"("rezeptur":"2")", [](const TTAnkRec& t) { return t.rezeptur == 4; }},
        {"recipe 3 stays", R"("rezeptur":"3")", [](const TTAnkRec& t) { return t.rezeptur == 3; }},
        {"stock solution 1 reads as 0", R"("rez1Stamml":"1","rez3Stamml":"4")",
         [](const TTAnkRec& t) { return t.rez1Stamml == 0 && t.rez3Stamml == 3; }},
        {"ballingInt 141 reads as 0", R"("ballingInt":"141")", [](const TTAnkRec& t) { return t.ballingInt == 0; }},
        {"ballingInt -1 reads as 0", R"("ballingInt":"-1")", [](const TTAnkRec& t) { return t.ballingInt == 0; }},
        {"ballingInt 140 stays", R"("ballingInt":"140")", [](const TTAnkRec& t) { return t.ballingInt == 140; }},
        {"containerSizeT", R"("containerSizeT":"1500")", [](const TTAnkRec& t) { return t.ContainerSizeT == 1500; }},
        {"deleted null reads as not deleted", R"("deleted":null,"name":"A")", [](const TTAnkRec& t) { return !t.LocallyDeleted; }},
        {"deleted 1 reads as deleted", R"("deleted":"1")", [](const TTAnkRec& t) { return t.LocallyDeleted; }},
        {"a null text member reads as 0", R"("salzid":null)", [](const TTAnkRec& t) { return t.salzid == QLatin1String("0"); }},
        {"a note with :null, and braces reaches the tank unchanged", R"("note":"a :null, b {c} \"d\"","name":"N")",
         [](const TTAnkRec& t) { return t.note == QStringLiteral("a :null, b {c} \"d\"") && t.name == QLatin1String("N"); }},
        {"dates of 1950 read as now", R"("lastChanged":"1950-12-31 23:00:00","created":"1950-01-01 00:00:00","established":"1949-05-05 00:00:00")",
         [thisYear](const TTAnkRec& t) {
             return DecodeDateTime(t.lastChanged).year == thisYear && DecodeDateTime(t.created).year == thisYear &&
                    DecodeDateTime(t.established).year == thisYear;
         }},
        {"a date of 1951 stays", R"("lastChanged":"1951-01-01 00:00:00")",
         [](const TTAnkRec& t) { return t.lastChanged == EncodeDateTime(1951, 1, 1); }},
        {"the glass thickness as the reader spells it", R"("glasDicke":"100")", [](const TTAnkRec& t) { return t.GlassDicke == 10; }},
        {"the glass thickness echoed as written", R"("GlassDicke":"80")", [](const TTAnkRec& t) { return t.GlassDicke == 8; }},
        {"the glass thickness in another case", R"("GLASDICKE":"60")", [](const TTAnkRec& t) { return t.GlassDicke == 6; }},
        {"the reader's spelling wins", R"("GlassDicke":"80","glasDicke":"40")", [](const TTAnkRec& t) { return t.GlassDicke == 4; }},
        {"the photo's file names lose their endings", R"("pictureID":"AB.jpg","thumbID":"CD_thumb.JPG")",
         [](const TTAnkRec& t) { return t.pictureID == QLatin1String("AB") && t.thumbID == QLatin1String("CD"); }},
        {"the owner is read as UserID", R"("UserID":"U-9","userID":"U-8")", [](const TTAnkRec& t) { return t.UserID == QLatin1String("U-9"); }},
        {"a volume as a JSON number", R"("volume":12.5,"changeVolume":"2,5")",
         [](const TTAnkRec& t) { return t.Vol == 12.5 && t.WWvol == 2.5; }},
        {"the correction flags count from 1", R"("caAlkMgAusgleichDosierungAlk":"0.5","caAlkMgAusgleichDosierungMg":"2","rezNaClfreiesSalz":"1")",
         [](const TTAnkRec& t) { return !t.caAlkMgAusgleichDosierungAlk && t.caAlkMgAusgleichDosierungMg && t.rezNaClfreiesSalz; }},
        {"an integer beyond 32 bits is held at the bound", R"("tapWaterCa":"99999999999")",
         [](const TTAnkRec& t) { return t.TapWaterCa == std::numeric_limits<int>::max(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool ok = false;
        EXPECT_TRUE(c.holds(Read(c.members, StartSlot(), &ok)));
        EXPECT_TRUE(ok);
    }
    // The recipe number read is handed on.
    int balling = -5;
    Read(R"("ballingInt":"141")", StartSlot(), nullptr, &balling);
    EXPECT_EQ(balling, 0);
    // Missing or empty ignore flags keep the record's own values; a value is taken.
    TTAnkRec set = StartSlot();
    set.IgnoreIonBalanceCAM = set.IgnoreIonBalanceCAMliq = true;
    EXPECT_TRUE(Read(R"("name":"A")", set).IgnoreIonBalanceCAM);
    EXPECT_TRUE(Read(R"("ignoreIonBalanceCAMliq":"")", set).IgnoreIonBalanceCAMliq);
    EXPECT_FALSE(Read(R"("ignoreIonBalanceCAM":"0")", set).IgnoreIonBalanceCAM);
    // Not a tank object: nothing read.
    TNimboTank work;
    work.tank.name = QStringLiteral("kept");
    EXPECT_FALSE(JSON2NimboTank(QStringLiteral(R"({"Measurement":{"name":"other"}})"), work));
    EXPECT_FALSE(JSON2NimboTank(QStringLiteral(R"({ "Tank":{"name":"other"}})"), work));
    EXPECT_EQ(work.tank.name, QStringLiteral("kept"));
    EXPECT_TRUE(JSON2NimboTank(QStringLiteral(R"({"tank":{"name":"other"}})"), work));
    EXPECT_EQ(work.tank.name, QStringLiteral("other"));
}

// The content the merge compares: a member an older version's record leaves unset is the value
// the pages show for it (and write back when they show the tank), so that copy and the shown one
// are one content; a value of the user's is still a difference.
TEST(NimboTankContentTest, AnUnsetMemberIsTheValueThePagesShow) {
    struct Case {
        const char* member;
        std::function<void(TTAnkRec&, double)> set;
        double shown, other;
    } cases[] = {
        {"reference temperature", [](TTAnkRec& t, double v) { t.relDichteTemp = v; }, 25, 20},
        {"calcium container", [](TTAnkRec& t, double v) { t.ContainerSizeC = static_cast<int>(v); }, 1000, 5000},
        {"trace container", [](TTAnkRec& t, double v) { t.ContainerSizeT = static_cast<int>(v); }, 1000, 500},
        {"CaCl2 water content", [](TTAnkRec& t, double v) { t.rezCaCl2Watercontent = v; }, 100, 75},
        {"MgSO4 water content", [](TTAnkRec& t, double v) { t.rezMgSO4Watercontent = v; }, 100, 51},
        {"alkalinity purity", [](TTAnkRec& t, double v) { t.rezAlkPurity = v; }, 100, 99},
        {"magnesium purity", [](TTAnkRec& t, double v) { t.rezMgPurity = v; }, 100, 98},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        TTAnkRec unset = StartSlot();
        unset.name = QStringLiteral("Reef");
        unset.Vol = 400;
        c.set(unset, 0);
        TTAnkRec shown = unset, other = unset;
        c.set(shown, c.shown);
        c.set(other, c.other);
        EXPECT_EQ(NimboTankContent(unset), NimboTankContent(shown));
        EXPECT_NE(NimboTankContent(unset), NimboTankContent(other));
        EXPECT_NE(NimboTankContent(shown), NimboTankContent(other));
    }
}


json ServiceTank(const char* name, const char* volume) { return json{{"name", name}, {"volume", volume}}; }
// The tank as it is here, with another name where one is given: the service's copy of an upload.
json AsHere(const char* name = nullptr) { return name ? json{{"asHere", true}, {"name", name}} : json{{"asHere", true}}; }

TEST_F(NimboTanksTest, TheMergeOfTheTankList) {
    fake.SetClock([] { return kJan2026 + 5000; });
    auto l = install();
    const int64_t t0 = kJan2026;
    struct Tank {
        const char* what;
        const char* name;    // local name; nullptr: not here
        int64_t local;       // local lastChanged (fake seconds)
        bool edited;         // HasChanged before the merge
        json service;        // the service's members
        int64_t remote;      // the service's lastChanged
        bool deleted;        // deleted on the service
        bool pending;        // in TanksToDeleteNimbo.txt
        // Afterwards:
        bool here;
        bool changed;
        const char* nameAfter;
        QString id = CreateGuid(true);
    } tanks[] = {
        {"the service copy is newer: taken", "N", t0, false, ServiceTank("N service", "100.00"), t0 + 100, false, false, true, false, "N service"},
        {"equal stamps, one content", "E", t0, false, AsHere(), t0, false, false, true, false, "E"},
        // The same second with the same content is the same change: every edit moves the stamp past
        // the copy it edits (an edit not yet accepted is the row below, a local copy that is later).
        {"equal stamps, one content, marked here", "E2", t0, true, AsHere(), t0, false, false, true, false, "E2"},
        // Two contents in one second (two uploads taken within it): the one that sorts later wins
        // whichever side holds it, and a local winner goes up again.
        {"equal stamps, the later content there", "T1", t0, false, AsHere("T2"), t0, false, false, true, false, "T2"},
        {"equal stamps, the later content here", "T2", t0, true, AsHere("T1"), t0, false, false, true, true, "T2"},
        {"the service copy is older: the local one goes up", "O", t0 + 200, true, ServiceTank("O service", "100.00"), t0, false, false,
         true, true, "O"},
        {"unknown here: added", nullptr, 0, false, ServiceTank("U service", "80.50"), t0, false, false, true, false, "U service"},
        {"no name: not added", nullptr, 0, false, ServiceTank("", "80.00"), t0, false, false, false, false, ""},
        {"volume 0: not added", nullptr, 0, false, ServiceTank("V", "0.00"), t0, false, false, false, false, ""},
        {"no name: not updated", "X", t0, false, ServiceTank("", "80.00"), t0 + 100, false, false, true, false, "X"},
        {"deleted on the service, the local copy not later: removed", "D1", t0, false, ServiceTank("D1", "50.00"), t0 + 300, true, false,
         false, false, ""},
        {"deleted on the service, stamps equal: removed", "D2", t0, false, ServiceTank("D2", "50.00"), t0, true, false, false, false, ""},
        {"deleted on the service, the local copy later: kept", "D3", t0 + 300, true, ServiceTank("D3", "50.00"), t0, true, false, true,
         true, "D3"},
        {"deleted here while offline: deleted there, not added", nullptr, 0, false, ServiceTank("P", "60.00"), t0, false, true, false, false,
         ""},
        // Only a copy edited here competes by stamp: one not edited here takes the service's copy
        // (the service's clock may have gone back since it wrote the copy here).
        {"the service copy is older, the local one not edited here: taken", "O2", t0 + 200, false, ServiceTank("O2 service", "100.00"), t0,
         false, false, true, false, "O2 service"},
        {"equal stamps, the later content here, not edited here: taken", "T4", t0, false, AsHere("T3"), t0, false, false, true, false, "T3"},
        {"deleted on the service, the local copy later, not edited here: removed", "D4", t0 + 300, false, ServiceTank("D4", "50.00"), t0,
         true, false, false, false, ""},
    };
    for (Tank& t : tanks) {
        if (t.name) {
            TTAnkRec& r = l->addTank(QString::fromUtf8(t.name), 100, t.id);
            r.lastChanged = fakeTime(t.local);
            r.HasChanged = t.edited;
            if (t.service.contains("asHere")) {
                r.established = EncodeDateTime(2025, 6, 1, 12, 0, 0);
                TNimboTank work;
                LocalTankdata2Nimbo(r, work);
                json here = json::parse(TankUpdateBody(work, QStringLiteral("U-1")).toStdString());
                if (t.service.contains("name")) here["name"] = t.service["name"];
                t.service = here;
            }
        }
        putTank(t.id, t.service, t.remote, t.deleted);
        if (t.pending) Add2Tanks2DeleteInNimbo(l->state.Folders.DefaultDataFolder, t.id);
    }
    const TDateTime stampBefore = l->settings.NimboTankStamp;
    ASSERT_TRUE(l->merge(false)) << l->account->Transport.NimboErrors.toStdString();
    for (const Tank& t : tanks) {
        SCOPED_TRACE(t.what);
        const int i = l->find(t.id);
        EXPECT_EQ(i >= 0, t.here);
        if (i < 0) continue;
        EXPECT_EQ(l->slot(i).HasChanged, t.changed);
        EXPECT_EQ(l->slot(i).name, QString::fromUtf8(t.nameAfter));
        if (t.nameAfter == std::string("N service")) { EXPECT_EQ(l->slot(i).lastChanged, fakeTime(t.remote)); }
    }
    // The pending deletion reached the service; its line went, and with it the file.
    EXPECT_TRUE(deletedOnFake(tanks[13].id));
    EXPECT_FALSE(QFileInfo::exists(QDir(l->state.Folders.DefaultDataFolder).filePath(TanksToDeleteFileName)));
    // The counters: two updated, one added; the account's live tanks with a name and a volume.
    ASSERT_EQ(l->messages.size(), 1);
    // One line each (written directly after each other, "...from the NimboData from (1)...", the
    // two run into one word).
    EXPECT_EQ(l->messages[0], QStringLiteral("Data from (4) tanks updated from the Nimbo\r\n") +
                                  QStringLiteral("Data from (1) aquariums have been imported from the Nimbo"));
    EXPECT_EQ(TankMergeMessage(0, 3), QStringLiteral("Data from (3) aquariums have been imported from the Nimbo"));
    EXPECT_EQ(TankMergeMessage(2, 0), QStringLiteral("Data from (2) tanks updated from the Nimbo"));
    EXPECT_EQ(TankMergeMessage(0, 0), QString());
    EXPECT_EQ(l->state.Connection.NimboTankCount, 9); // N, E, E2, T1, T2, O, U, O2, T4
    // The tank list's stamp is the header's date.
    EXPECT_NE(l->settings.NimboTankStamp, stampBefore);
    EXPECT_EQ(l->settings.NimboTankStamp, fakeTime(kJan2026 + 5000));
    // The tank list was asked since 2000-01-01 12:00:00.
    EXPECT_EQ(fake.JournalOf("service").front().target, "/api/tanks/changed.json?date=2000-01-01%2012:00:00");

    // A reply that is not a tank list changes nothing, the stamp neither.
    const auto before = l->state.TankList;
    const int count = l->state.TankCount;
    l->settings.NimboTankStamp = stampBefore;
    for (NimboFake::Fault f : {NimboFake::Fault::NotJson, NimboFake::Fault::Http500}) {
        fake.AddFault("tanks/changed.json", f);
        l->messages.clear();
        EXPECT_FALSE(l->merge(false));
        EXPECT_EQ(l->state.TankCount, count);
        EXPECT_TRUE(l->state.TankList == before);
        EXPECT_EQ(l->settings.NimboTankStamp, stampBefore);
    }
}

TEST_F(NimboTanksTest, EditsOfTwoInstallationsMeetInEitherOrder) {
    for (const bool aFirst : {true, false}) {
        SCOPED_TRACE(aFirst ? "A synchronises first" : "B synchronises first");
        fake.ClearStore();
        int64_t clock = kJan2026;
        fake.SetClock([&clock] { return clock += 7; });
        auto a = install();
        auto b = install();
        const QString x = CreateGuid(true), y = CreateGuid(true);
        a->addTank(QStringLiteral("X"), 100, x);
        a->addTank(QStringLiteral("Y"), 200, y);
        a->uploadPass();
        ASSERT_TRUE(b->merge());
        ASSERT_EQ(b->state.TankCount, 2);
        // Each edits another tank.
        TTAnkRec& ax = a->slot(a->find(x));
        ax.note = QStringLiteral("A's edit");
        ax.HasChanged = true;
        TTAnkRec& by = b->slot(b->find(y));
        by.TapWaterCa = 321;
        by.HasChanged = true;
        Install& first = aFirst ? *a : *b;
        Install& second = aFirst ? *b : *a;
        for (Install* i : {&first, &second, &first}) {
            i->uploadPass();
            ASSERT_TRUE(i->merge());
        }
        for (Install* i : {a.get(), b.get()}) {
            EXPECT_EQ(i->slot(i->find(x)).note, QStringLiteral("A's edit"));
            EXPECT_EQ(i->slot(i->find(y)).TapWaterCa, 321);
            EXPECT_EQ(i->state.TankCount, 2);
        }
        NimboFake::Record rx, ry;
        ASSERT_TRUE(fake.Find("U-1", "tanks/", x.toStdString(), &rx));
        ASSERT_TRUE(fake.Find("U-1", "tanks/", y.toStdString(), &ry));
        EXPECT_EQ(rx.members["note"], "A's edit");
        EXPECT_EQ(ry.members["tapWaterCa"], "321");
        fake.SetClock([] { return kJan2026; });
    }
}

TEST_F(NimboTanksTest, AnOfflineEditSurvivesAMergeAndReachesTheService) {
    fake.SetClock([] { return kJan2026; });
    auto a = install();
    const QString x = CreateGuid(true);
    a->addTank(QStringLiteral("X"), 100, x);
    a->uploadPass();
    ASSERT_FALSE(a->slot(0).HasChanged);
    // Offline: the edit cannot go up. It moves the tank's stamp, as every edit does.
    a->state.Connection.LoggedIn = false;
    MarkEdited(a->slot(0));
    a->slot(0).note = QStringLiteral("offline edit");
    a->uploadPass();
    EXPECT_EQ(bodies("tanks/update.json").size(), 1u);
    // Back online: the merge finds the local copy later and keeps the mark, the next pass sends the edit.
    a->state.Connection.LoggedIn = true;
    ASSERT_TRUE(a->merge());
    EXPECT_TRUE(a->slot(0).HasChanged);
    a->uploadPass();
    const auto sent = bodies("tanks/update.json");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["note"], "offline edit");
    EXPECT_FALSE(a->slot(0).HasChanged);
}

TEST_F(NimboTanksTest, DeletionsReachTheService) {
    auto l = install();
    TTankSync s = l->sync();
    const QString live = CreateGuid(true), offline = CreateGuid(true), gone = CreateGuid(true);
    for (const QString& id : {live, offline}) putTank(id, ServiceTank("T", "10.00"), kJan2026);
    putTank(gone, ServiceTank("G", "10.00"), kJan2026, true);
    // Logged in: the tank record gets its tombstone at once.
    EXPECT_TRUE(Delete_Nimbo_tank(s, live, true));
    EXPECT_TRUE(deletedOnFake(live));
    EXPECT_EQ(bodies("tanks/delete.json").back(), (json{{"tankID", live.toStdString()}}));
    // An identifier shorter than 36 characters, or no login: refused without a request.
    fake.ClearJournal();
    EXPECT_FALSE(Delete_Nimbo_tank(s, QStringLiteral("short"), true));
    EXPECT_EQ(l->account->Transport.NimboEntityError, QStringLiteral("Incorrect tank-ID Format"));
    l->state.Connection.LoggedIn = false;
    EXPECT_FALSE(Delete_Nimbo_tank(s, offline, true));
    EXPECT_EQ(requests(""), 0u);
    // Deleted offline, and one already deleted on the service: the next merge sends the first;
    // the second has nothing left to do, and its line goes too.
    Add2Tanks2DeleteInNimbo(l->state.Folders.DefaultDataFolder, offline);
    Add2Tanks2DeleteInNimbo(l->state.Folders.DefaultDataFolder, gone);
    l->state.Connection.LoggedIn = true;
    ASSERT_TRUE(l->merge());
    EXPECT_TRUE(deletedOnFake(offline));
    EXPECT_EQ(l->state.TankCount, 0);
    EXPECT_FALSE(QFileInfo::exists(QDir(l->state.Folders.DefaultDataFolder).filePath(TanksToDeleteFileName)));
    EXPECT_FALSE(ChecKIfTankIsWithinToBeDeletedList(l->state, gone));
    EXPECT_FALSE(ChecKIfTankIsWithinToBeDeletedList(l->state, offline));
}

// A JPEG of the given size in the tank's folder, for its photo.
QByteArray WritePhoto(const AppState& s, const QString& tankID, const QString& picID, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(20, 80, 160));
    const QString file = PicID2Filename(s.DataFolder, tankID, picID);
    QDir().mkpath(QFileInfo(file).path());
    EXPECT_TRUE(SaveJpeg(image, file, 90));
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

TEST_F(NimboTanksTest, ThePhotoGoesUpWithItsThumbnailAndComesDownIntoANewTanksFolder) {
    auto a = install();
    const QString id = CreateGuid(true), pic = CreateGuid(true), thumb = CreateGuid(true);
    TTAnkRec& t = a->addTank(QStringLiteral("Photo tank"), 300, id);
    t.pictureID = pic;
    t.thumbID = thumb;
    t.PicFileToBeUploaded = true;
    const QByteArray photo = WritePhoto(a->state, id, pic, QSize(1280, 960));
    TTankSync s = a->sync();
    ASSERT_TRUE(SaveTankData_Nimbo(s, 0, true, true, false)) << a->account->Transport.NimboErrors.toStdString();
    EXPECT_FALSE(t.PicFileToBeUploaded);
    std::vector<std::string> targets;
    for (const auto& r : fake.JournalOf("service")) targets.push_back(r.method + " " + r.target);
    const std::string up = "POST /api/pictures/uplpic.json?PictureID=";
    EXPECT_EQ(targets, (std::vector<std::string>{"POST /api/tanks/update.json", up + pic.toStdString() + ".jpg",
                                                 up + thumb.toStdString() + "_thumb.jpg", "POST /api/pictures/update.json"}));
    EXPECT_EQ(fake.Picture("U-1", (pic + QStringLiteral(".jpg")).toStdString()), photo);
    // The thumbnail: 640 pixels on the longer side; none is left in the tank's folder.
    const QImage sentThumb = QImage::fromData(fake.Picture("U-1", (thumb + QStringLiteral("_thumb.jpg")).toStdString()));
    EXPECT_EQ(sentThumb.size(), QSize(640, 480));
    EXPECT_FALSE(QFileInfo::exists(PicID2Filename(a->state.DataFolder, id, thumb, true)));
    const json record = bodies("pictures/update.json").at(0);
    EXPECT_EQ(record["id"], pic.toStdString() + ".jpg");
    EXPECT_EQ(record["pictureID"], pic.toStdString() + ".jpg");
    EXPECT_EQ(record["thumbID"], thumb.toStdString() + "_thumb.jpg");
    EXPECT_EQ(record["tankid"], id.toStdString());
    EXPECT_EQ(record["journalid"], "");
    EXPECT_EQ(record["animalid"], "");
    EXPECT_EQ(record["note"], "");
    EXPECT_EQ(record["update"], NimboIsoDateText(t.lastChanged).toStdString());

    // Another installation gets the tank and its photo (not the thumbnail) into the tank's folder.
    auto b = install();
    fake.ClearJournal();
    ASSERT_TRUE(b->merge());
    ASSERT_EQ(b->state.TankCount, 1);
    QFile got(PicID2Filename(b->state.DataFolder, id, pic));
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    EXPECT_EQ(got.readAll(), photo);
    EXPECT_EQ(requests("uploads/"), 1u);
    EXPECT_FALSE(QFileInfo::exists(PicID2Filename(b->state.DataFolder, id, thumb, true)));
}

TEST_F(NimboTanksTest, ThePhotoDeletedOfflineIsDeletedOnTheServiceAtTheNextUpload) {
    auto a = install();
    const QString id = CreateGuid(true), pic = CreateGuid(true), thumb = CreateGuid(true);
    TTAnkRec& t = a->addTank(QStringLiteral("T"), 300, id);
    t.pictureID = pic;
    t.thumbID = thumb;
    fake.SetPicture("U-1", (pic + QStringLiteral(".jpg")).toStdString(), "photo");
    fake.SetPicture("U-1", (thumb + QStringLiteral("_thumb.jpg")).toStdString(), "thumb");
    // Deleted while offline: the identifiers stay, marked.
    t.PicDeleted = true;
    t.HasChanged = true;
    fake.AddFault("pictures/delete.json", NimboFake::Fault::Http500);
    a->uploadPass();
    EXPECT_TRUE(t.PicDeleted);
    EXPECT_EQ(t.pictureID, pic);
    EXPECT_EQ(t.thumbID, thumb);
    // The tank keeps its mark: the next pass deletes both copies on the service, then the
    // identifiers go.
    EXPECT_TRUE(t.HasChanged);
    fake.ClearJournal();
    a->uploadPass();
    const auto deleted = bodies("pictures/delete.json");
    ASSERT_EQ(deleted.size(), 2u);
    EXPECT_EQ(deleted[0], (json{{"pictureID", pic.toStdString() + ".jpg"}}));
    EXPECT_EQ(deleted[1], (json{{"pictureID", thumb.toStdString() + "_thumb.jpg"}}));
    EXPECT_TRUE(fake.Picture("U-1", (pic + QStringLiteral(".jpg")).toStdString()).isEmpty());
    EXPECT_TRUE(fake.Picture("U-1", (thumb + QStringLiteral("_thumb.jpg")).toStdString()).isEmpty());
    EXPECT_FALSE(t.PicDeleted);
    EXPECT_TRUE(t.pictureID.isEmpty());
    EXPECT_TRUE(t.thumbID.isEmpty());
    // The tank record no longer names the photo.
    EXPECT_EQ(bodies("tanks/update.json").back()["pictureID"], "");
}

TEST_F(NimboTanksTest, HostileIdentifiersFromTheServiceCreateNothingOutsideTheDataFolder) {
    auto l = install();
    const QString good = CreateGuid(true);
    const char* hostile[] = {"..", "../x", "/abs/x", "a/b", "a\\b", "."};
    for (const char* id : hostile) putTank(QString::fromLatin1(id), ServiceTank("Evil", "100.00"), kJan2026);
    json withBadPhoto = ServiceTank("Good", "100.00");
    withBadPhoto["pictureID"] = "../../evil.jpg";
    putTank(good, withBadPhoto, kJan2026);
    fake.SetPicture("U-1", "evil.jpg", "bytes");
    ASSERT_TRUE(l->merge());
    ASSERT_EQ(l->state.TankCount, 1);
    EXPECT_EQ(l->slot(0).TankID, good);
    EXPECT_EQ(requests("uploads/"), 0u);
    EXPECT_FALSE(l->account->Transport.NimboErrors.isEmpty());
    // Nothing but the data and default folders (and nothing in them) was made.
    QStringList made;
    QDirIterator it(l->dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) made << QDir(l->dir.path()).relativeFilePath(it.next());
    made.sort();
    EXPECT_EQ(made, (QStringList{QStringLiteral("data"), QStringLiteral("default")}));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/abs/x")));
}

TEST_F(NimboTanksTest, TheTanksOfThePagesAreFoundAgainAfterARemoval) {
    struct Case {
        const char* what;
        int current;        // the current tank before: slot 0, 1 or 2 (A, B, C); A is removed
        int currentAfter;   // its slot afterwards, -1: removed
        int selectedAfter;
    } cases[] = {
        {"another tank is current", 2, 1, 1},
        {"the removed tank is current", 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.ClearStore();
        auto l = install();
        QStringList ids;
        for (const char* name : {"A", "B", "C"}) {
            ids << CreateGuid(true);
            l->addTank(QString::fromLatin1(name), 10, ids.back()).lastChanged = fakeTime(kJan2026);
            l->slot(l->state.TankCount - 1).HasChanged = false;
            putTank(ids.back(), ServiceTank(name, "10.00"), kJan2026);
        }
        for (int i = 0; i < 3; ++i) l->state.NimboStamps[static_cast<size_t>(i)].Notes = EncodeDateTime(2020, 1, i + 1);
        l->state.CurrentTankIndex = l->state.LastTankIndex = l->state.SelectedTankIndex = c.current;
        putTank(ids[0], ServiceTank("A", "10.00"), kJan2026 + 60, true);
        ASSERT_TRUE(l->merge());
        EXPECT_EQ(l->state.TankCount, 2);
        EXPECT_EQ(l->state.CurrentTankIndex, c.currentAfter);
        // The page-to-record copy of the switch goes into the tank the pages show, or nowhere.
        EXPECT_EQ(l->state.LastTankIndex, c.currentAfter);
        EXPECT_EQ(l->state.SelectedTankIndex, c.selectedAfter);
        if (c.currentAfter >= 0) { EXPECT_EQ(l->slot(c.currentAfter).TankID, ids[c.current]); }
        // The since-stamps moved with their tanks.
        EXPECT_EQ(l->state.NimboStamps[0].Notes, EncodeDateTime(2020, 1, 2));
        EXPECT_EQ(l->state.NimboStamps[1].Notes, EncodeDateTime(2020, 1, 3));
        // The chooser shows the list anew, and the switch runs for the selected tank once.
        ASSERT_EQ(l->listChanged.size(), 1u);
        EXPECT_EQ(l->listChanged[0], std::make_pair(c.selectedAfter, true));
    }
}

TEST_F(NimboTanksTest, AMissingIgnoreFlagLeavesEachTankItsOwnValue) {
    auto l = install();
    // The listing is ordered by identifier: the tank with the flag set comes first.
    const QString first = QStringLiteral("A") + CreateGuid(true), second = QStringLiteral("B") + CreateGuid(true);
    json flagged = ServiceTank("With", "10.00");
    flagged["ignoreIonBalanceCAM"] = "1";
    flagged["ignoreIonBalanceCAMliq"] = "1";
    putTank(first, flagged, kJan2026);
    putTank(second, ServiceTank("Without", "10.00"), kJan2026);
    ASSERT_TRUE(l->merge());
    ASSERT_EQ(l->state.TankCount, 2);
    EXPECT_TRUE(l->slot(l->find(first)).IgnoreIonBalanceCAM);
    EXPECT_FALSE(l->slot(l->find(second)).IgnoreIonBalanceCAM);
    EXPECT_FALSE(l->slot(l->find(second)).IgnoreIonBalanceCAMliq);
}

TEST_F(NimboTanksTest, ATankNewHereWhileEverySlotIsInUseIsLeftOnTheService) {
    auto l = install();
    for (int i = 0; i < MaxTanks; ++i) l->addTank(QStringLiteral("T%1").arg(i), 10).HasChanged = false;
    putTank(CreateGuid(true), ServiceTank("51st", "10.00"), kJan2026);
    putTank(CreateGuid(true), ServiceTank("52nd", "10.00"), kJan2026);
    ASSERT_TRUE(l->merge(true));
    EXPECT_EQ(l->state.TankCount, MaxTanks);
    EXPECT_EQ(l->messages, QStringList{UiText(3750).arg(2)});
}

TEST_F(NimboTanksTest, TheCountOfTheAccountsTanks) {
    auto l = install();
    putTank(CreateGuid(true), ServiceTank("live", "10.00"), kJan2026);
    putTank(CreateGuid(true), ServiceTank("gone", "10.00"), kJan2026, true);
    putTank(CreateGuid(true), ServiceTank("", "10.00"), kJan2026);
    putTank(CreateGuid(true), ServiceTank("dry", "0"), kJan2026);
    TTankSync s = l->sync();
    EXPECT_EQ(GetNrOfNimboTanks(s), 1);
    EXPECT_EQ(fake.JournalOf("service").back().target, "/api/tanks/changed.json?date=1970-01-01%2000:00:00");
    fake.AddFault("tanks/changed.json", NimboFake::Fault::NotJson);
    EXPECT_EQ(GetNrOfNimboTanks(s), 0);
}

TEST_F(NimboTanksTest, UploadsNeedALoginAndTheBasicData) {
    fake.SetClock([] { return kJan2026; });
    auto l = install();
    l->addTank(QStringLiteral("T"), 10).lastChanged = fakeTime(kJan2026 + 10);
    TTankSync s = l->sync();
    EXPECT_FALSE(SaveTankData_Nimbo(s, -1, true, false, false));
    EXPECT_EQ(l->account->Transport.NimboErrors, QStringLiteral("Incorrect TankIndex"));
    l->state.Connection.BasicDataAvailable = false;
    EXPECT_FALSE(SaveTankData_Nimbo(s, 0, true, false, false));
    EXPECT_EQ(l->account->Transport.NimboErrors, QStringLiteral("No Connection to Nimbo"));
    EXPECT_EQ(requests(""), 0u);
    // Before the window is ready (the first start's tank) nothing is sent and the tank keeps its
    // mark through the upload pass; the pass after the window is ready sends it.
    l->state.Connection.BasicDataAvailable = true;
    l->state.MainGuiReady = false;
    l->uploadPass();
    EXPECT_EQ(requests("tanks/update.json"), 0u);
    EXPECT_TRUE(l->slot(0).HasChanged);
    l->state.MainGuiReady = true;
    l->uploadPass();
    EXPECT_EQ(requests("tanks/update.json"), 1u);
    EXPECT_FALSE(l->slot(0).HasChanged);
    l->slot(0).HasChanged = true;
    // A refused upload keeps the mark and gathers the reply.
    l->state.Connection.BasicDataAvailable = true;
    fake.AddFault("tanks/update.json", NimboFake::Fault::WrongEntityId);
    EXPECT_FALSE(SaveTankData_Nimbo(s, 0, true, false, false));
    EXPECT_TRUE(l->slot(0).HasChanged);
    EXPECT_TRUE(l->account->Transport.NimboErrors.startsWith(QStringLiteral("Error responded updating an Nimbo-tank: ")));
    // Accepted: the mark cleared and the reply's date taken.
    fake.SetClock([] { return kJan2026 + 42; });
    EXPECT_TRUE(SaveTankData_Nimbo(s, 0, true, false, false));
    EXPECT_FALSE(l->slot(0).HasChanged);
    EXPECT_EQ(l->slot(0).lastChanged, fakeTime(kJan2026 + 42));
}

TEST_F(NimboTanksTest, TheLivestockDeletesAPictureOnTheServiceWhileLoggedIn) {
    auto l = install();
    const QString tank = CreateGuid(true), pic = CreateGuid(true), thumb = CreateGuid(true);
    l->addTank(QStringLiteral("T"), 10, tank);
    l->state.ListsTankID = tank;
    TAnimalRec animal;
    animal.ID = CreateGuid(true);
    animal.NrOfPics = 1;
    animal.PicID[1] = pic;
    animal.PicThumbID[1] = thumb;
    animal.PicJournalID[1] = CreateGuid(true);
    l->state.LocalAnimals.append(animal);
    fake.SetPicture("U-1", (pic + QStringLiteral(".jpg")).toStdString(), "photo");
    fake.SetPicture("U-1", (thumb + QStringLiteral("_thumb.jpg")).toStdString(), "thumb");
    DeleteAnimalPicture(l->state, *l->account, 1, 1);
    EXPECT_TRUE(fake.Picture("U-1", (pic + QStringLiteral(".jpg")).toStdString()).isEmpty());
    EXPECT_TRUE(fake.Picture("U-1", (thumb + QStringLiteral("_thumb.jpg")).toStdString()).isEmpty());
    EXPECT_EQ(l->state.LocalAnimals[1].NrOfPics, 0);
}

} // namespace
