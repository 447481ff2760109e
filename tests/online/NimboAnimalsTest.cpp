// The animals on the sync service against the loopback fake over TLS: the members of the update on
// the bytes the fake received and read back by a second installation, the merge of the changed
// animals, the deletions made here (offline and across a restart) and edits of two installations.
#include "online/NimboAnimals.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "FakeNetwork.h"
#include "Installation.h"
#include "NimboFake.h"
#include "core/AppState.h"
#include "core/Pictures.h"
#include "i18n/TextTable.h"
#include "journal/Livestock.h"
#include "online/NimboAccount.h"
#include "online/NimboJson.h"
#include "online/NimboMeasurements.h"
#include "storage/AnimalFiles.h"
#include "storage/SettingsModel.h"
#include "storage/TankFolder.h"
#include "support/ProcessState.h"

namespace {

using json = nlohmann::ordered_json;

const QString kOtherTank = QStringLiteral("0A0A0A0A-7D2F-4A6E-9B8C-1F2E3D4C5B6A");
constexpr int64_t kJan2026 = 1767225600; // 2026-01-01 00:00:00 UTC

// An identifier of the program's long form around a readable tag.
QString Id(const char* tag) { return QString::fromLatin1(tag) + QStringLiteral("-7D0F2A4C-1B3E-4C5D-8E9F-0A1B2C3D4E5F-1234-00AB00CD00EF0011"); }

// Waits until the clock's second turns: the service's stamps are whole seconds.
void NextSecond() {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    while (QDateTime::currentSecsSinceEpoch() == now) QThread::msleep(20);
}

// One installation of the program over a data folder with one tank, logged in to
// reef@example.org unless told otherwise.
struct Install : OneTankInstallation {
    Install(const QString& dataFolder, const QString& root, bool loggedIn = true) {
        setUp(dataFolder, root);
        QDir().mkpath(folder());
        setLoggedIn(loggedIn);
    }
    void setLoggedIn(bool on) {
        TConnectionState& c = state.Connection;
        c.InternetConnected = c.ServiceAnswers = c.UseNimboStorage = true;
        c.LoggedIn = c.BasicDataAvailable = c.NimboLoginDone = on;
        c.Login = on ? TNimboLogin{QStringLiteral("U-1"), QStringLiteral("reef@example.org"), QStringLiteral("s3cret")} : TNimboLogin{};
    }
    TAnimalRec& add(const QString& id, const QString& name) {
        TAnimalRec a;
        a.ID = id;
        a.TankID = kTank;
        a.typeid_ = QStringLiteral("1C2D3E4F-5A6B-4C7D-8E9F-A0B1C2D3E4F5");
        a.name = name;
        a.NrOfAnimals = 1;
        a.BuyingDate = EncodeDateTime(2025, 3, 14);
        a.DyingDate = NullDate;
        a.NeedsNimboUpdate = 1;
        a.LocDataHasChanged = true;
        EXPECT_TRUE(state.LocalAnimals.append(a));
        return state.LocalAnimals[state.LocalAnimals.count()];
    }
    int find(const QString& id) const {
        for (int i = 1; i <= state.LocalAnimals.count(); ++i)
            if (state.LocalAnimals[i].ID == id) return i;
        return 0;
    }
    const TAnimalRec& animal(const QString& id) const { return state.LocalAnimals[find(id)]; }
    int merge() { return account->Animals.AddAllMatching_Nimbo_Animals(kTank); }
    int pass() { return account->Animals.Sychronize_Animals_2Nimbo(kTank); }
    // The load of the tank's animals with the merge, then the save with the upload, as a tank
    // switch and the page's save run them.
    void synchronise() {
        LoadAndMergeAnimals(state, *account);
        SaveAnimalsAndSynchronizeWithNimbo(state, *account);
    }
};

class NimboAnimalsTest : public ProcessStateTest {
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }
    void SetUp() override {
        SetCurrentLanguage(2);
        StartAccountFake(fake);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(data.isValid());
        fake.ClearJournal();
    }
    void TearDown() override { StopAccountFake(fake); }

    std::unique_ptr<Install> install(const QString& name, bool loggedIn = true) {
        return std::make_unique<Install>(data.filePath(name), fake.ServiceRoot(), loggedIn);
    }
    // The fake's date text of a clock value read as the client reads it.
    TDateTime fakeTime(int64_t s) const { return ReadNimboDateTime(QString::fromStdString(fake.DateText(s))); }
    // The bodies the fake received on a route, parsed.
    std::vector<json> bodies(const std::string& route) const {
        std::vector<json> out;
        for (const auto& r : fake.JournalOf("service"))
            if (r.target == "/api/" + route) out.push_back(json::parse(r.body, nullptr, false));
        return out;
    }
    // Each request of the service: method and route below the root, with a delete's body.
    std::vector<std::string> requests() const {
        std::vector<std::string> out;
        for (const NimboFake::Request& r : fake.JournalOf("service"))
            out.push_back(r.method + " " + r.target.substr(5) + (r.method == "POST" ? " " + r.body : std::string()));
        return out;
    }
    bool posted(const QString& id) const {
        for (const json& b : bodies("animals/update.json"))
            if (b.value("id", "") == id.toStdString()) return true;
        return false;
    }
    bool tombstone(const std::string& stem, const QString& id) const {
        NimboFake::Record r;
        return fake.Find("U-1", stem, id.toStdString(), &r) && r.deleted;
    }
    // A record on the fake as another installation uploaded it.
    void put(const std::string& stem, const QString& id, json members, int64_t lastChanged, bool deleted = false) {
        NimboFake::Record r;
        members["id"] = id.toStdString();
        r.members = members;
        r.lastChanged = r.created = lastChanged;
        r.deleted = deleted;
        if (deleted) r.members["deleted"] = "1";
        fake.Put("U-1", stem, id.toStdString(), r);
    }
    json serviceAnimal(const char* name, const QString& tank = kTank) const {
        return {{"animalID", ""}, {"tankid", tank.toStdString()}, {"typeID", "T-1"}, {"name", name}, {"genus", 2},
                {"status", 0},    {"anzahl", 1},                 {"preis", "3.00"},  {"eingesetzt", "2024-05-06 07:08:09"}, {"gestorben", nullptr}};
    }

    NimboFake fake;
    QTemporaryDir data;
};

TEST(NimboAnimalPrice, TwoDecimalsAtMostTenSignificantDigitsHalvesToEven) {
    const struct {
        double price;
        const char* text;
    } cases[] = {
        {0, "0.00"},
        {4.5, "4.50"},
        {12.345, "12.35"},   // stored as 12.34500000000000064: above the half
        {2.675, "2.67"},     // stored as 2.67499999999999982: below the half
        {0.005, "0.01"},     // stored as 0.00500000000000000010
        {0.125, "0.12"},     // an exact half: to the even neighbour
        {0.375, "0.38"},
        {-3.125, "-3.12"},
        {12345678.125, "12345678.12"},     // 8 + 2 digits
        {123456789.25, "123456789.20"},    // 9 + 1 digits: the half to the even 2
        {1234567890.125, "1234567890.00"}, // 10 digits leave no decimal
        {1234567891.5, "1234567892.00"},
        {1234567890.5, "1234567890.00"},
        {12345678901.5, "12345678900.00"}, // 11 digits: the last one rounded away
    };
    for (const auto& c : cases) EXPECT_EQ(NimboAnimalPriceText(c.price), QString::fromLatin1(c.text)) << c.price;
}

TEST(NimboAnimalReader, MembersDatesNullFormsAndTypeSpellings) {
    const QString head = QStringLiteral("{\"Animal\":{\"id\":\"{A-1}\",\"tankid\":\"{") + kTank +
                         QStringLiteral("}\",\"UserID\":\"{U-1}\",\"name\":\"Nemo\",\"genus\":\"3\",\"status\":1,\"anzahl\":4,"
                                        "\"preis\":\"12,50\",\"lastchanged\":\"2025-06-07 08:09:10\",\"deleted\":\"0\",");
    const TDateTime march14 = EncodeDateTime(2025, 3, 14);
    const struct {
        const char* what;
        QString members;
        QString typeID;
        TDateTime buying, dying;
    } cases[] = {
        {"reader's spelling, date-times cut to their date", "\"typeid\":\"{T-1}\",\"eingesetzt\":\"2025-03-14 10:20:30\",\"gestorben\":\"2025-04-01 23:59:59\"",
         "T-1", march14, EncodeDateTime(2025, 4, 1)},
        {"writer's spelling", "\"typeID\":\"T-2\",\"eingesetzt\":\"2025-03-14\",\"gestorben\":null", "T-2", march14, NullDate},
        {"both spellings: the reader's first", "\"typeID\":\"T-WRITTEN\",\"typeid\":\"T-READ\",\"eingesetzt\":\"\",\"gestorben\":\"null\"",
         "T-READ", NullDate, NullDate},
        {"another case", "\"TypeId\":\"T-4\",\"eingesetzt\":\"0000-00-00\",\"gestorben\":\"0000-00-00 00:00:00\"", "T-4", NullDate, NullDate},
        {"missing", "\"eingesetzt\":\"2025-13-40 10:00:00\"", "", NullDate, NullDate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TNimboAnimal w;
        ASSERT_TRUE(JSON2NimboAnimal(w, head + c.members + QStringLiteral("}}")));
        EXPECT_EQ(w.ID, QStringLiteral("A-1"));
        EXPECT_EQ(w.TankID, kTank);
        EXPECT_EQ(w.UserID, QStringLiteral("U-1"));
        EXPECT_EQ(w.typeid_, c.typeID);
        EXPECT_DOUBLE_EQ(w.BuyingDate, c.buying);
        EXPECT_DOUBLE_EQ(w.DyingDate, c.dying);
        EXPECT_EQ(w.Genus, 3);
        EXPECT_EQ(w.Status, 1);
        EXPECT_EQ(w.NrOfAnimals, 4);
        EXPECT_DOUBLE_EQ(w.Price, 12.5);
        EXPECT_DOUBLE_EQ(w.lastChanged, EncodeDateTime(2025, 6, 7, 8, 9, 10));
        EXPECT_FALSE(w.deleted);
    }
    // Another record key, and a record without its tank, do not read as animals.
    TNimboAnimal w;
    w.name = QStringLiteral("kept");
    EXPECT_FALSE(JSON2NimboAnimal(w, QStringLiteral("{\"Picture\":{\"id\":\"A\",\"tankid\":\"B\"}}")));
    EXPECT_EQ(w.name, QStringLiteral("kept"));
    EXPECT_TRUE(JSON2NimboAnimal(w, QStringLiteral("{\"animal\":{\"id\":\"A\",\"tankid\":\"B\",\"deleted\":\"1\"}}")));
    EXPECT_TRUE(w.deleted);
    EXPECT_FALSE(JSON2NimboAnimal(w, QStringLiteral("{\"Animal\":{\"id\":\"A\",\"tankid\":\"\"}}")));
}

// Every field through the fake to a second installation, checked on the bytes the fake received.
TEST_F(NimboAnimalsTest, EveryFieldTravelsToASecondInstallation) {
    for (const bool echo : {false, true}) {
        SCOPED_TRACE(echo ? "the fake echoes the written keys" : "the fake lists the reader's keys");
        fake.ClearStore();
        fake.ClearJournal();
        fake.Set([echo](NimboFake::Switches& s) { s.echoWrittenKeys = echo; });
        const QString tag = echo ? QStringLiteral("echo") : QStringLiteral("read");
        auto a = install(QStringLiteral("a-") + tag);
        const QString living = Id("LIVING"), died = Id("DIED"), sold = Id("SOLD");
        TAnimalRec& l = a->add(living, QStringLiteral("Clownfish \"Nemo\" & Dorie"));
        l.note = QStringLiteral("Grün, {braces} and \\ backslash");
        l.ExternalLink = QStringLiteral("https://example.org/a?b=1&c=2");
        l.PurchasedFrom = QStringLiteral("Händler");
        l.Genus = 0;
        l.Status = 0;
        l.NrOfAnimals = 2;
        l.Price = 12.345;
        l.BuyingDate = EncodeDateTime(2025, 3, 14, 10, 20, 30);
        l.DyingDate = EncodeDateTime(2025, 9, 9); // not sent: it is living
        l.UserID = QStringLiteral("LOCAL-USER");
        l.lastChanged = NullDateTime;
        TAnimalRec& d = a->add(died, QStringLiteral("Acropora"));
        d.Genus = 1;
        d.Status = 1;
        d.DyingDate = NullDate; // died, no date kept: the present moment
        d.BuyingDate = NullDate;
        TAnimalRec& g = a->add(sold, QStringLiteral("Anemone"));
        g.Genus = 2;
        g.Status = 2;
        g.Price = 1234567890.125;
        g.DyingDate = EncodeDateTime(2025, 8, 1, 6, 0, 0);
        g.lastChanged = EncodeDateTime(2025, 8, 1, 6, 0, 0);
        const TDateTime before = Now(), beforeUtc = NowUtc();
        EXPECT_EQ(a->pass(), 3);
        const TDateTime after = Now(), afterUtc = NowUtc();

        const auto sent = bodies("animals/update.json");
        ASSERT_EQ(sent.size(), 3u);
        const json& b = sent[0];
        std::vector<std::string> keys;
        for (auto it = b.begin(); it != b.end(); ++it) keys.push_back(it.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"id", "animalID", "tankid", "typeID", "UserID", "name", "note", "externalLink",
                                                  "purchasedFrom", "preis", "genus", "status", "anzahl", "update", "eingesetzt", "gestorben"}));
        EXPECT_EQ(b["id"], living.toStdString());
        EXPECT_EQ(b["animalID"], living.toStdString());
        EXPECT_EQ(b["tankid"], kTank.toStdString());
        EXPECT_EQ(b["typeID"], "1C2D3E4F-5A6B-4C7D-8E9F-A0B1C2D3E4F5");
        EXPECT_EQ(b["UserID"], "U-1"); // the login's, not the record's
        EXPECT_EQ(b["name"], "Clownfish \"Nemo\" & Dorie");
        EXPECT_EQ(b["note"], "Gr\xc3\xbcn, {braces} and \\ backslash");
        EXPECT_EQ(b["purchasedFrom"], "H\xc3\xa4ndler");
        EXPECT_EQ(b["externalLink"], "https://example.org/a?b=1&c=2");
        EXPECT_EQ(b["preis"], "12.35");
        EXPECT_EQ(b["genus"], 0);
        EXPECT_EQ(b["anzahl"], 2);
        EXPECT_TRUE(b["gestorben"].is_null());
        EXPECT_EQ(b["eingesetzt"], "2025-03-14 10:20:30");
        // A change stamp never set: the present moment, as an ISO text in UTC.
        const TDateTime update = ReadNimboDateTime(QString::fromStdString(b["update"].get<std::string>()).replace('T', ' ').remove('Z'));
        EXPECT_GE(update, beforeUtc - 1.0 / 86400);
        EXPECT_LE(update, afterUtc + 1.0 / 86400);
        EXPECT_FALSE(b.contains("deleted"));
        // The raw bytes: plain ASCII, the numbers as JSON numbers, the price as a string.
        const std::string raw = fake.JournalOf("service")[0].body;
        EXPECT_NE(raw.find("\"purchasedFrom\":\"H\\u00e4ndler\""), std::string::npos) << raw;
        EXPECT_NE(raw.find("\"genus\":0,\"status\":0,\"anzahl\":2,"), std::string::npos) << raw;
        EXPECT_NE(raw.find("\"preis\":\"12.35\""), std::string::npos) << raw;
        EXPECT_NE(raw.find("\"gestorben\":null"), std::string::npos) << raw;

        EXPECT_EQ(sent[2]["preis"], "1234567890.00");
        EXPECT_EQ(sent[2]["status"], 2);
        EXPECT_EQ(sent[2]["gestorben"], "2025-08-01 06:00:00");
        EXPECT_EQ(sent[2]["update"], "2025-08-01T06:00:00Z");
        EXPECT_EQ(sent[1]["status"], 1);
        // No dying or buying date: the present moment, as the keeper's clock shows it.
        for (const char* key : {"gestorben", "eingesetzt"}) {
            const TDateTime t = ReadNimboDateTime(QString::fromStdString(sent[1][key].get<std::string>()));
            EXPECT_GE(t, before - 1.0 / 86400) << key;
            EXPECT_LE(t, after + 1.0 / 86400) << key;
        }
        // Uploaded: the marks cleared, the stamps the service's.
        NimboFake::Record stored;
        ASSERT_TRUE(fake.Find("U-1", "animals/", living.toStdString(), &stored));
        EXPECT_EQ(a->animal(living).NeedsNimboUpdate, 0);
        EXPECT_TRUE(a->animal(living).LocDataHasChanged);
        EXPECT_DOUBLE_EQ(a->animal(living).lastChanged, fakeTime(stored.lastChanged));
        EXPECT_EQ(a->pass(), 0);

        // The second installation reads them back.
        auto b2 = install(QStringLiteral("b-") + tag);
        EXPECT_EQ(b2->merge(), 3);
        ASSERT_EQ(b2->state.LocalAnimals.count(), 3);
        const TAnimalRec& r = b2->animal(living);
        EXPECT_EQ(r.name, QStringLiteral("Clownfish \"Nemo\" & Dorie"));
        EXPECT_EQ(r.note, QStringLiteral("Grün, {braces} and \\ backslash"));
        EXPECT_EQ(r.ExternalLink, QStringLiteral("https://example.org/a?b=1&c=2"));
        EXPECT_EQ(r.PurchasedFrom, QStringLiteral("Händler"));
        EXPECT_EQ(r.typeid_, QStringLiteral("1C2D3E4F-5A6B-4C7D-8E9F-A0B1C2D3E4F5"));
        EXPECT_EQ(r.UserID, QStringLiteral("U-1"));
        EXPECT_EQ(r.TankID, kTank);
        EXPECT_EQ(r.NrOfAnimals, 2);
        EXPECT_DOUBLE_EQ(r.Price, 12.35);
        EXPECT_DOUBLE_EQ(r.BuyingDate, EncodeDateTime(2025, 3, 14)); // the date part only
        EXPECT_DOUBLE_EQ(r.DyingDate, NullDate);                     // sent as null
        EXPECT_DOUBLE_EQ(r.lastChanged, a->animal(living).lastChanged);
        EXPECT_EQ(r.NrOfPics, 0);
        EXPECT_EQ(r.NeedsNimboUpdate, 0);
        EXPECT_FALSE(r.LocallyDeletedAni);
        const TAnimalRec& r2 = b2->animal(died);
        EXPECT_EQ(r2.Genus, 1);
        EXPECT_EQ(r2.Status, 1);
        EXPECT_DOUBLE_EQ(r2.DyingDate, std::floor(before)); // the day it was sent
        const TAnimalRec& r3 = b2->animal(sold);
        EXPECT_EQ(r3.Status, 2);
        EXPECT_DOUBLE_EQ(r3.Price, 1234567890.0);
        EXPECT_DOUBLE_EQ(r3.DyingDate, EncodeDateTime(2025, 8, 1));
    }
}

TEST_F(NimboAnimalsTest, PassSkipsAnimalsWithoutTankAndKeepsTheMarkOfAFailedUpload) {
    auto a = install(QStringLiteral("a"));
    const QString ok = Id("OK"), failing = Id("FAILING"), noTank = Id("NO-TANK");
    a->add(failing, QStringLiteral("first"));
    a->add(ok, QStringLiteral("second"));
    a->add(noTank, QStringLiteral("third")).TankID.clear();
    fake.AddFault("animals/update.json", NimboFake::Fault::WrongEntityId);
    EXPECT_EQ(a->pass(), 1);
    EXPECT_EQ(bodies("animals/update.json").size(), 2u);
    EXPECT_EQ(a->animal(failing).NeedsNimboUpdate, 1);
    EXPECT_EQ(a->animal(ok).NeedsNimboUpdate, 0);
    EXPECT_EQ(a->animal(noTank).NeedsNimboUpdate, 1);
    EXPECT_TRUE(a->account->Transport.NimboErrors.startsWith(QStringLiteral("Error responded updating an Nimbo-animal: ")))
        << a->account->Transport.NimboErrors.toStdString();
    EXPECT_TRUE(a->notices.isEmpty());
    // The next pass repeats it; logged out nothing is sent.
    EXPECT_EQ(a->pass(), 1);
    EXPECT_EQ(a->animal(failing).NeedsNimboUpdate, 0);
    a->setLoggedIn(false);
    a->add(Id("LATER"), QStringLiteral("later"));
    fake.ClearJournal();
    EXPECT_EQ(a->pass(), 0);
    EXPECT_TRUE(fake.JournalOf("service").empty());
}

TEST_F(NimboAnimalsTest, MergeTable) {
    const int64_t t = kJan2026;
    fake.SetClock([t] { return t + 1000; });
    enum class Then { Unchanged, MarkCleared, WrittenOver, Appended, Removed, Absent, StaysDeleted };
    const struct Case {
        const char* what;
        bool local;          // a local animal of that identifier
        int64_t localStamp;  // its lastChanged on the fake's clock
        bool localDeleted;   // deleted here
        bool service;        // a service copy
        int64_t serviceStamp;
        bool serviceDeleted;
        QString tank;
        Then then;
        bool sameContent = false; // the service copy holds what the local animal holds
    } cases[] = {
        {"older service copy", true, t + 10, false, true, t + 5, false, kTank, Then::Unchanged},
        // The same second with the same content is the same change.
        {"equal service copy", true, t + 10, false, true, t + 10, false, kTank, Then::MarkCleared, true},
        {"newer service copy", true, t + 10, false, true, t + 20, false, kTank, Then::WrittenOver},
        {"unknown here", false, 0, false, true, t + 20, false, kTank, Then::Appended},
        {"another tank's", false, 0, false, true, t + 20, false, kOtherTank, Then::Absent},
        {"deleted there, equal stamps", true, t + 10, false, true, t + 10, true, kTank, Then::Removed},
        {"deleted there, newer", true, t + 10, false, true, t + 30, true, kTank, Then::Removed},
        {"deleted there, older", true, t + 10, false, true, t + 5, true, kTank, Then::Unchanged},
        {"deleted there, unknown here", false, 0, false, true, t + 10, true, kTank, Then::Absent},
        {"deleted here, newer live copy there", true, t + 10, true, true, t + 30, false, kTank, Then::StaysDeleted},
    };
    auto a = install(QStringLiteral("a"));
    std::vector<QString> ids;
    int tag = 0;
    for (const Case& c : cases) {
        const QString id = Id(("CASE" + std::to_string(++tag)).c_str());
        ids.push_back(id);
        if (c.local) {
            TAnimalRec& r = a->add(id, QStringLiteral("local"));
            r.lastChanged = fakeTime(c.localStamp);
            r.NrOfPics = 1;
            r.PicID[1] = id + QStringLiteral("-PIC");
            r.LocallyDeletedAni = c.localDeleted;
            r.LocDataHasChanged = false;
        }
        if (c.service) {
            json m = serviceAnimal("service", c.tank);
            if (c.sameContent) {
                TNimboAnimal work;
                LocalAnimal2NimboAnimal(a->state.LocalAnimals[a->find(id)], work);
                m = json::parse(NimboAnimalBody(work, QStringLiteral("U-1"), 0, 0).toStdString());
            }
            put("animals/", id, m, c.serviceStamp, c.serviceDeleted);
        }
    }
    const int before = a->state.LocalAnimals.count();
    EXPECT_EQ(a->merge(), 2); // written over and appended
    EXPECT_DOUBLE_EQ(a->state.NimboStamps[0].Animals, fakeTime(t + 1000));
    int appended = 0;
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.what);
        const int i = a->find(ids[k]);
        if (c.then == Then::Absent) {
            EXPECT_EQ(i, 0);
            continue;
        }
        ASSERT_GT(i, 0);
        const TAnimalRec& r = a->state.LocalAnimals[i];
        switch (c.then) {
        case Then::Unchanged:
            EXPECT_EQ(r.name, QStringLiteral("local"));
            EXPECT_EQ(r.NeedsNimboUpdate, 1);
            EXPECT_FALSE(r.LocallyDeletedAni);
            break;
        case Then::MarkCleared:
            EXPECT_EQ(r.name, QStringLiteral("local"));
            EXPECT_EQ(r.NeedsNimboUpdate, 0);
            EXPECT_TRUE(r.LocDataHasChanged) << "the cleared mark reaches the file";
            break;
        case Then::WrittenOver:
            EXPECT_EQ(r.name, QStringLiteral("service"));
            EXPECT_EQ(r.Genus, 2);
            EXPECT_DOUBLE_EQ(r.BuyingDate, EncodeDateTime(2024, 5, 6));
            EXPECT_DOUBLE_EQ(r.lastChanged, fakeTime(c.serviceStamp));
            EXPECT_EQ(r.NeedsNimboUpdate, 0);
            EXPECT_TRUE(r.LocDataHasChanged);
            EXPECT_EQ(r.NrOfPics, 1); // the pictures stay
            EXPECT_EQ(r.PicID[1], ids[k] + QStringLiteral("-PIC"));
            break;
        case Then::Appended:
            ++appended;
            EXPECT_EQ(r.name, QStringLiteral("service"));
            EXPECT_EQ(r.NrOfPics, 0);
            EXPECT_EQ(r.typeid_, QStringLiteral("T-1"));
            break;
        case Then::Removed:
            EXPECT_TRUE(r.LocallyDeletedAni);
            EXPECT_EQ(r.NeedsNimboUpdate, 0); // the deletion went to the service at once
            break;
        case Then::StaysDeleted:
            EXPECT_TRUE(r.LocallyDeletedAni);
            EXPECT_EQ(r.name, QStringLiteral("local"));
            break;
        default: break;
        }
    }
    EXPECT_EQ(appended, 1);
    EXPECT_EQ(a->state.LocalAnimals.count(), before + 1);
    for (int i : AnimalGridOrder(a->state, true)) EXPECT_FALSE(a->state.LocalAnimals[i].LocallyDeletedAni);

    // A listing under another header word merges nothing and leaves the stamp.
    fake.SetClock([t] { return t + 2000; });
    a->state.LocalAnimals[a->find(ids[0])].name = QStringLiteral("local");
    put("animals/", ids[0], serviceAnimal("newest"), t + 1500);
    fake.Set([](NimboFake::Switches& s) { s.headerWords["animals/"] = "picture"; });
    EXPECT_EQ(a->merge(), 0);
    EXPECT_EQ(a->animal(ids[0]).name, QStringLiteral("local"));
    EXPECT_DOUBLE_EQ(a->state.NimboStamps[0].Animals, fakeTime(t + 1000));
    // The header word in another case is the animal listing.
    fake.Set([](NimboFake::Switches& s) { s.headerWords["animals/"] = "ANIMAL"; });
    EXPECT_EQ(a->merge(), 1);
    EXPECT_EQ(a->animal(ids[0]).name, QStringLiteral("newest"));
    EXPECT_DOUBLE_EQ(a->state.NimboStamps[0].Animals, fakeTime(t + 2000));
}

TEST_F(NimboAnimalsTest, AFullListTakesNoNewAnimalAndTouchesNothingElse) {
    const int64_t t = kJan2026;
    fake.SetClock([t] { return t + 1000; });
    auto a = install(QStringLiteral("a"));
    for (int k = 1; k <= MaxAnimals - 1; ++k) a->add(QStringLiteral("LOCAL-%1-7D0F2A4C").arg(k), QStringLiteral("local")).lastChanged = fakeTime(t);
    const QString known = Id("KNOWN");
    a->add(known, QStringLiteral("local")).lastChanged = fakeTime(t);
    put("animals/", known, serviceAnimal("newer there"), t + 50);
    put("animals/", Id("NEW-1"), serviceAnimal("new 1"), t + 60);
    put("animals/", Id("NEW-2"), serviceAnimal("new 2"), t + 70);
    EXPECT_EQ(a->merge(), 1);
    EXPECT_EQ(a->state.LocalAnimals.count(), MaxAnimals);
    EXPECT_EQ(a->animal(known).name, QStringLiteral("newer there"));
    EXPECT_EQ(a->find(Id("NEW-1")), 0);
    EXPECT_EQ(a->find(Id("NEW-2")), 0);
    EXPECT_EQ(a->state.LocalAnimals[1].name, QStringLiteral("local"));
    // Told once per merge.
    EXPECT_EQ(a->notices, QStringList{QStringLiteral("The animal list of this tank is full (1000 animals): further animals from Nimbo were not taken.")});
    // With room for one, the first is taken.
    a->state.LocalAnimals.truncate(MaxAnimals - 1);
    a->notices.clear();
    a->state.NimboStamps[0].Animals = NimboNullStamp;
    EXPECT_EQ(a->merge(), 1);
    EXPECT_EQ(a->state.LocalAnimals.count(), MaxAnimals);
    EXPECT_EQ(a->notices.size(), 1);
}

// Deletions made offline, with a restart before the next login: tombstones on the fake, and no
// animal posted again as live; both answers of the service to a deletion of a record it no
// longer holds.
TEST_F(NimboAnimalsTest, OfflineDeletionsReachTheServiceAfterARestart) {
    struct Pic {
        QString id, thumb, journal;
    };
    for (const bool unknownOk : {true, false}) {
        for (const int pictures : {0, 2}) {
            SCOPED_TRACE(std::string(unknownOk ? "unknown deletions OK" : "unknown deletions refused") + ", pictures " +
                         std::to_string(pictures));
            fake.ClearStore();
            fake.Set([unknownOk](NimboFake::Switches& s) { s.deleteUnknownOk = unknownOk; });
            const QString name = QStringLiteral("i-%1-%2").arg(unknownOk).arg(pictures);
            const QString animalId = Id("DELETED-ANIMAL"), keptId = Id("KEPT-ANIMAL");
            std::vector<Pic> pics;
            for (int k = 1; k <= pictures; ++k) {
                const std::string n = std::to_string(k);
                pics.push_back({Id(("PIC" + n).c_str()), Id(("THUMB" + n).c_str()), Id(("JOURNAL" + n).c_str())});
            }
            {
                // Uploaded while logged in, deleted while logged out, saved, closed.
                auto a = install(name);
                TAnimalRec& x = a->add(animalId, QStringLiteral("Doomed"));
                x.NrOfPics = pictures;
                for (int k = 1; k <= pictures; ++k) {
                    const Pic& p = pics[size_t(k - 1)];
                    x.PicID[k] = p.id;
                    x.PicThumbID[k] = p.thumb;
                    x.PicJournalID[k] = p.journal;
                    QFile f(PicID2Filename(a->state.DataFolder, kTank, p.id));
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                    f.write("jpeg");
                    put("pictures/", p.id + ".jpg", {{"thumbID", (p.thumb + "_thumb.jpg").toStdString()}, {"animalid", animalId.toStdString()}},
                        kJan2026);
                    put("journals/", p.journal, {{"type", 3}}, kJan2026);
                    fake.SetPicture("U-1", (p.id + ".jpg").toStdString(), "photo");
                }
                a->add(keptId, QStringLiteral("Kept"));
                EXPECT_EQ(a->pass(), 2);
                a->setLoggedIn(false);
                DeleteAnimalDataAndPics(a->state, *a->account, 1);
                EXPECT_EQ(a->state.LocalAnimals[1].NeedsNimboUpdate, 2);
                QString error;
                ASSERT_TRUE(SaveAllAnimals_Local(a->state, a->folder(), kTank, &error)) << error.toStdString();
            }
            fake.ClearJournal();
            auto next = install(name);
            next->synchronise();
            EXPECT_TRUE(next->notices.isEmpty()) << next->notices.join(" | ").toStdString();
            EXPECT_TRUE(tombstone("animals/", animalId));
            for (const Pic& p : pics) {
                EXPECT_TRUE(tombstone("pictures/", p.id + ".jpg")) << p.id.toStdString();
                EXPECT_TRUE(tombstone("journals/", p.journal)) << p.journal.toStdString();
                EXPECT_TRUE(fake.Picture("U-1", (p.id + ".jpg").toStdString()).isEmpty());
            }
            // The animal went last, after its pictures; nothing deleted was posted as live.
            const auto sent = requests();
            std::vector<std::string> deletes;
            for (const std::string& r : sent)
                if (r.find("delete.json") != std::string::npos) deletes.push_back(r.substr(0, r.find(' ', 5)));
            ASSERT_FALSE(deletes.empty());
            EXPECT_EQ(deletes.back(), "POST animals/delete.json");
            EXPECT_EQ(deletes.size(), size_t(1 + 3 * pictures));
            EXPECT_FALSE(posted(animalId));
            EXPECT_TRUE(bodies("pictures/update.json").empty());
            EXPECT_FALSE(QFile::exists(QDir(next->folder()).filePath(PendingNimboDeletionsFileName)));
            // The service has the deletion: the animal is purged from the list.
            EXPECT_EQ(next->find(animalId), 0);
            EXPECT_GT(next->find(keptId), 0);
            // The next pass sends nothing more for it.
            fake.ClearJournal();
            next->pass();
            EXPECT_FALSE(posted(animalId));
            for (const std::string& r : requests()) EXPECT_EQ(r.find("delete.json"), std::string::npos) << r;
        }
    }
}

// A deletion sent again for a record the service no longer holds (its first answer was lost):
// done, whatever the service answers; a refusal of a record it still holds, or no answer at all,
// keeps it waiting. (The fake applies a fault to the answer after the deletion; a listing that
// still shows the record live stands for a service that refused it.) An animal deleted here whose
// deletion is not in the pending list is deleted now with mark 2 (the list could not be written),
// and was deleted before with mark 1 (read from the files after a restart).
TEST_F(NimboAnimalsTest, ARepeatedDeletionIsJudgedByWhatTheServiceHolds) {
    const struct {
        const char* what;
        bool unknownOk;
        bool heldLive;
        std::optional<NimboFake::Fault> fault;
        bool listedLive; // the listing shows the record live whatever the service did
        bool pending;    // the deletion waits in the tank's pending list
        int mark;
        bool done;
        bool listAsked;
        int deletes;
    } cases[] = {
        {"gone there, the service answers OK", true, false, std::nullopt, false, true, 2, true, false, 1},
        {"gone there, the service refuses", false, false, std::nullopt, false, true, 2, true, true, 1},
        {"held there, the service refuses", true, true, NimboFake::Fault::WrongEntityId, true, true, 2, false, true, 1},
        {"deleted there, the answer does not match", true, true, NimboFake::Fault::WrongEntityId, false, true, 2, true, true, 1},
        {"held there, no answer", true, true, NimboFake::Fault::Http500, true, true, 2, false, false, 1},
        {"held there, deleted now", false, true, std::nullopt, false, true, 2, true, false, 1},
        {"not in the list, mark 2: deleted now", false, true, std::nullopt, false, false, 2, true, false, 1},
        {"not in the list, mark 1: deleted before", false, false, std::nullopt, false, false, 1, true, false, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fake.ClearStore();
        fake.Set([&c](NimboFake::Switches& s) { s.deleteUnknownOk = c.unknownOk; });
        auto a = install(QStringLiteral("r%1").arg(++n));
        const QString id = Id("REPEATED");
        put("animals/", id, serviceAnimal("x"), kJan2026, !c.heldLive);
        TAnimalRec& x = a->add(id, QStringLiteral("x"));
        x.LocallyDeletedAni = true;
        x.NeedsNimboUpdate = c.mark;
        if (c.pending) {
            ASSERT_TRUE(SavePendingNimboDeletions(a->folder(), {{TNimboDeletion::Animal, id}}));
        }
        if (c.fault) fake.AddFault("animals/delete.json", *c.fault);
        const bool live = c.listedLive;
        fake.SetListingHook("animals/", [live](json& listed, bool) {
            if (live) listed["deleted"] = "0";
        });
        fake.ClearJournal();
        EXPECT_EQ(a->pass(), c.done && c.deletes > 0 ? 1 : 0);
        EXPECT_EQ(a->animal(id).NeedsNimboUpdate, c.done ? 0 : 2);
        EXPECT_EQ(LoadPendingNimboDeletions(a->folder()).empty(), c.done);
        EXPECT_FALSE(posted(id));
        bool asked = false;
        int deletes = 0;
        for (const std::string& r : requests()) {
            asked = asked || r.rfind("GET animals/changed.json", 0) == 0;
            deletes += r.rfind("POST animals/delete.json", 0) == 0;
        }
        EXPECT_EQ(asked, c.listAsked);
        EXPECT_EQ(deletes, c.deletes);
        if (c.done) {
            EXPECT_TRUE(tombstone("animals/", id));
        }
    }
}

// A picture of an older version has a plain 36-character thumbnail identifier, which the deletion
// refuses without a request: it leaves the pending list and does not hold up its animal.
TEST_F(NimboAnimalsTest, ADeletionThatCanNeverBeSentDoesNotHoldUpTheAnimal) {
    auto a = install(QStringLiteral("a"));
    const QString animal = Id("OLD-ANIMAL"), thumb = QStringLiteral("1C2D3E4F-5A6B-4C7D-8E9F-A0B1C2D3E4F5");
    put("animals/", animal, serviceAnimal("old"), kJan2026);
    TAnimalRec& x = a->add(animal, QStringLiteral("old"));
    x.LocallyDeletedAni = true;
    x.NeedsNimboUpdate = 2;
    ASSERT_TRUE(SavePendingNimboDeletions(a->folder(), {{TNimboDeletion::Thumbnail, thumb}, {TNimboDeletion::Animal, animal}}));
    EXPECT_EQ(a->pass(), 1);
    EXPECT_EQ(requests(), (std::vector<std::string>{"POST animals/delete.json {\"animalID\":\"" + animal.toStdString() + "\"}"}));
    EXPECT_TRUE(tombstone("animals/", animal));
    EXPECT_TRUE(LoadPendingNimboDeletions(a->folder()).empty());
    EXPECT_EQ(a->animal(animal).NeedsNimboUpdate, 0);
}

// Two installations edit different animals and synchronise in either order: both end with both
// edits; an edit made offline to an animal this installation uploaded last goes up too.
TEST_F(NimboAnimalsTest, TwoInstallationsLoseNoEditInEitherOrder) {
    for (const bool aFirst : {true, false}) {
        SCOPED_TRACE(aFirst ? "A first" : "B first");
        fake.ClearStore();
        const QString tag = aFirst ? QStringLiteral("1") : QStringLiteral("2");
        auto a = install(QStringLiteral("a") + tag), b = install(QStringLiteral("b") + tag);
        const QString x = Id("ANIMAL-X"), y = Id("ANIMAL-Y");
        // A makes both and uploads them; B takes them.
        a->add(x, QStringLiteral("X"));
        a->add(y, QStringLiteral("Y"));
        ASSERT_EQ(a->pass(), 2);
        ASSERT_EQ(b->merge(), 2);
        QString error;
        ASSERT_TRUE(SaveAllAnimals_Local(a->state, a->folder(), kTank, &error)) << error.toStdString();
        ASSERT_TRUE(SaveAllAnimals_Local(b->state, b->folder(), kTank, &error)) << error.toStdString();

        // Each edits one while logged out, as the editor saves it.
        NextSecond();
        a->setLoggedIn(false);
        b->setLoggedIn(false);
        TAnimalForm fx;
        fx.name = QStringLiteral("X edited on A");
        fx.NrOfAnimals = 3;
        fx.BuyingDate = EncodeDateTime(2025, 1, 2);
        ASSERT_EQ(SaveAnimalForm(a->state, false, a->find(x), 1, fx), TAnimalSave::Saved);
        TAnimalForm fy;
        fy.name = QStringLiteral("Y");
        fy.note = QStringLiteral("edited on B");
        fy.BuyingDate = EncodeDateTime(2025, 1, 3);
        ASSERT_EQ(SaveAnimalForm(b->state, false, b->find(y), 1, fy), TAnimalSave::Saved);
        SaveAnimalsAndSynchronizeWithNimbo(a->state, *a->account);
        SaveAnimalsAndSynchronizeWithNimbo(b->state, *b->account);

        // Logged in again: each loads (with the merge) and saves (with the upload), in turn,
        // then the first once more.
        a->setLoggedIn(true);
        b->setLoggedIn(true);
        NextSecond();
        Install& first = aFirst ? *a : *b;
        Install& second = aFirst ? *b : *a;
        first.synchronise();
        second.synchronise();
        first.synchronise();
        for (Install* i : {a.get(), b.get()}) {
            SCOPED_TRACE(i == a.get() ? "on A" : "on B");
            EXPECT_EQ(i->animal(x).name, QStringLiteral("X edited on A"));
            EXPECT_EQ(i->animal(x).NrOfAnimals, 3);
            EXPECT_EQ(i->animal(y).note, QStringLiteral("edited on B"));
            EXPECT_EQ(i->state.LocalAnimals.count(), 2);
        }
        NimboFake::Record rx, ry;
        ASSERT_TRUE(fake.Find("U-1", "animals/", x.toStdString(), &rx));
        ASSERT_TRUE(fake.Find("U-1", "animals/", y.toStdString(), &ry));
        EXPECT_EQ(rx.members["name"], "X edited on A");
        EXPECT_EQ(ry.members["note"], "edited on B");
    }
}

} // namespace
