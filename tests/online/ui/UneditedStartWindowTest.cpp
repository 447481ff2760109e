// A tank that one installation shows and never edits, across its whole starts in the real window
// (the settings file read, the silent login with the upload of the changed tanks, the tank-list
// merge, the pages painted), its restarts and "Synchronize data", while another installation edits
// that tank offline: the only edit is the other installation's, and it is what every installation
// and the service keep.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <memory>

#include "FakeNetwork.h"
#include "NimboFake.h"
#include "ProgramInstallation.h"
#include "ServiceView.h"
#include "app/SettingsWiring.h"
#include "app/TForm1.h"
#include "core/DateTime.h"
#include "core/FileWriter.h"
#include "core/TankList.h"
#include "core/ui/Dialogs.h"
#include "i18n/TextTable.h"
#include "online/NimboAccount.h"
#include "online/NimboTanks.h"
#include "online/ui/AccountService.h"
#include "support/SettingsFixture.h"

namespace {

constexpr int kGerman = 1;
constexpr int kEnglish = 2;
constexpr int kRowSynchronized = 796;

QString DataRoot() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/OrloCalculator"); }
QString SettingsPath() { return DataRoot() + QStringLiteral("/") + kSettingsFileName; }

class UneditedStartWindowTest : public ProgramInstallationsTest {
protected:
    void SetUp() override {
        QDir(DataRoot()).removeRecursively();
        ProgramInstallationsTest::SetUp();
        if (HasFatalFailure()) return;
        // The window's start reads its endpoints from the file: the fake's.
        ASSERT_TRUE(WriteEndpointsFileForFake(fake));
        SetDialogResponder([this](const DialogRecord& d) {
            messages << d.text;
            return static_cast<int>(mrOk);
        });
    }
    void TearDown() override {
        window.reset();
        SetDialogResponder({});
        QFile::remove(EndpointsFilePath());
        ProgramInstallationsTest::TearDown();
        QDir(DataRoot()).removeRecursively();
    }
    void later(int seconds = 3) { clockMs = (clockMs.load() / 1000 + seconds) * 1000 + 400; }

    // The password as an older version kept it in the file: the window's secret store is the
    // desktop's, which a test does not have.
    static void putPassword() {
        QFile f(SettingsPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = f.readAll().split('\n');
        f.close();
        ASSERT_GT(lines.size(), 750);
        lines[749] = QByteArray("s3cret").toBase64() + "\r";
        ASSERT_TRUE(WriteWholeFile(SettingsPath(), lines.join('\n')));
    }
    void startWindow(bool withPassword = true) {
        if (withPassword) putPassword();
        window = std::make_unique<TForm1>();
        WireSettingsFile(*window);
        window->Account->SetNetwork(std::make_unique<FakeNetwork>());
        window->FormCreate();
    }
    void closeWindow() {
        window->FormClose();
        window.reset();
    }

    // The service's copy of a tank as the merge compares it.
    std::string serviceContent(const QString& id) {
        NimboFake::Record r;
        if (!fake.Find("U-1", "tanks/", id.toStdString(), &r)) return "(none)";
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        object["Tank"] = r.members;
        TNimboTank work;
        work.tank = StartSlot();
        JSON2NimboTank(QString::fromStdString(object.dump()), work);
        return NimboTankContent(work.tank).toStdString();
    }

    std::string serviceText(const QString& id, const char* member) {
        NimboFake::Record r;
        if (!fake.Find("U-1", "tanks/", id.toStdString(), &r) || !r.members.contains(member)) return "(none)";
        return r.members[member].is_string() ? r.members[member].get<std::string>() : r.members[member].dump();
    }

    // B takes the tank, goes offline and edits it.
    void bEditsOffline(InstallationDisk& diskB) {
        auto b = std::make_unique<ProgramInstallation>(fake, diskB, true);
        ASSERT_EQ(b->state.TankCount, 1);
        b->goOffline();
        later();
        b->editCurrentTank(QStringLiteral("edited on B"), 320);
        b->close();
        b.reset();
        later();
    }

    // A: two restarts, then "Synchronize data", editing nothing. Each start leaves the tank as the
    // service holds it, waiting for nothing, and A sends no tank up; A speaks the language given.
    void aRestartsUnedited(const QString& id, int language) {
        fake.ClearJournal();
        for (int restart = 0; restart < 3; ++restart) {
            SCOPED_TRACE(restart);
            startWindow();
            ASSERT_TRUE(window->State.Connection.LoggedIn);
            EXPECT_FALSE(window->State.TankList[0].HasChanged);
            EXPECT_EQ(NimboTankContent(window->State.TankList[0]).toStdString(), serviceContent(id));
            if (restart == 2) {
                messages.clear();
                window->pages.get<TAccountService>()->BtnRefreshNimboClick();
                EXPECT_EQ(messages.value(messages.size() - 1), UiText(kRowSynchronized, language));
                EXPECT_FALSE(window->State.TankList[0].HasChanged);
            }
            closeWindow();
            later();
        }
        for (const std::string& r : ServiceRequests(fake)) EXPECT_EQ(r.find("tanks/update.json"), std::string::npos) << r;
    }

    // B's edit goes up when it is back, and every copy keeps it.
    void bsEditIsKeptEverywhere(InstallationDisk& diskB, const QString& id) {
        auto b = std::make_unique<ProgramInstallation>(fake, diskB, true);
        later();
        EXPECT_TRUE(b->synchronise().nothingLeft());
        EXPECT_EQ(b->tank(0).note.toStdString(), "edited on B");
        EXPECT_EQ(serviceText(id, "note"), "edited on B");
        b.reset();
        startWindow();
        EXPECT_EQ(window->State.TankList[0].note.toStdString(), "edited on B");
        EXPECT_DOUBLE_EQ(window->State.TankList[0].Vol, 320);
        closeWindow();
    }

    std::unique_ptr<TForm1> window;
    QStringList messages;
};

// A's tank, shown at every start and never edited: B's offline edit of it is the only edit, and
// neither A's two restarts nor its "Synchronize data" send the tank back. A is in German; the test
// runs in the suite's zone (ahead of UTC) and in one behind it.
TEST_F(UneditedStartWindowTest, AnUneditedStartSendsTheShownTankNowhere) {
    InstallationDisk diskB;
    // A's settings: one tank set up on a day (the file keeps a date), the account, German.
    const QTemporaryDir scratch;
    QByteArray settings = SettingsFileOfTanks(scratch.filePath(QStringLiteral("t")),
                                              {{QStringLiteral("Reef"), 400, 40, 35.2,
                                                [](TTAnkRec& t) {
                                                    t.established = EncodeDateTime(2025, 11, 3);
                                                    t.note = QStringLiteral("first");
                                                }}},
                                              35.2, [](TSettingsModel& m) {
                                                  m.ENimboUsername = QStringLiteral("reef@example.org");
                                                  m.RGSaveDataIn = 1;
                                              });
    ASSERT_FALSE(settings.isEmpty());
    QList<QByteArray> lines = settings.split('\n');
    ASSERT_GT(lines.size(), 23);
    lines[22] = QByteArray::number(kGerman) + "\r";
    ASSERT_TRUE(QDir().mkpath(DataRoot()));
    ASSERT_TRUE(WriteWholeFile(SettingsPath(), lines.join('\n')));

    // Without the password the start stays offline; the close keeps the tank as the pages show it.
    startWindow(false);
    ASSERT_FALSE(window->State.Connection.LoggedIn);
    closeWindow();
    later();
    // A's first start with the account sends up the tank the service does not know.
    startWindow();
    ASSERT_TRUE(window->State.Connection.LoggedIn) << messages.join(QStringLiteral("\n")).toStdString();
    ASSERT_EQ(window->State.TankCount, 1);
    const QString id = window->State.TankList[0].TankID;
    ASSERT_NE(serviceContent(id), "(none)");
    closeWindow();
    later();

    bEditsOffline(diskB);
    if (HasFatalFailure()) return;
    aRestartsUnedited(id, kGerman);
    bsEditIsKeptEverywhere(diskB, id);
}

// A service copy that an older version wrote: members it did not know are missing, others hold
// zeros that the pages show as their start values. A takes it, shows it at every start and edits
// nothing; what the pages fill in for display is no edit, so B's offline edit still wins.
TEST_F(UneditedStartWindowTest, AServiceCopyWithZerosTheShowingFillsInStaysTheService) {
    InstallationDisk diskB;
    const QTemporaryDir scratch;
    const QByteArray settings = SettingsFileOfTanks(scratch.filePath(QStringLiteral("t")),
                                                    {{QStringLiteral("Reef"), 400, 40, 35.2,
                                                      [](TTAnkRec& t) { t.note = QStringLiteral("first"); }}},
                                                    35.2, [](TSettingsModel& m) {
                                                        m.ENimboUsername = QStringLiteral("reef@example.org");
                                                        m.RGSaveDataIn = 1;
                                                    });
    ASSERT_FALSE(settings.isEmpty());
    ASSERT_TRUE(QDir().mkpath(DataRoot()));
    ASSERT_TRUE(WriteWholeFile(SettingsPath(), settings));
    startWindow();
    ASSERT_TRUE(window->State.Connection.LoggedIn) << messages.join(QStringLiteral("\n")).toStdString();
    ASSERT_EQ(window->State.TankCount, 1);
    const QString id = window->State.TankList[0].TankID;
    closeWindow();
    later();

    // The older version's upload of the tank.
    NimboFake::Record r;
    ASSERT_TRUE(fake.Find("U-1", "tanks/", id.toStdString(), &r));
    for (const char* zero : {"relDichteTemp", "salSoll", "densitySoll", "relDensitySoll", "conductivitySoll",
                             "containerSizeC", "containerSizeA", "rezCaPurity", "rezAlkPurity"})
        r.members[zero] = 0;
    for (const char* missing : {"containerSizeM", "containerSizeF", "containerSizeT", "rezMgPurity"}) r.members.erase(missing);
    r.members["note"] = "older version";
    r.lastChanged = serviceSecond();
    fake.Put("U-1", "tanks/", id.toStdString(), r);
    later();

    // A takes it at its next start and shows it.
    startWindow();
    ASSERT_TRUE(window->State.Connection.LoggedIn);
    EXPECT_EQ(window->State.TankList[0].note.toStdString(), "older version");
    closeWindow();
    later();

    bEditsOffline(diskB);
    if (HasFatalFailure()) return;
    aRestartsUnedited(id, kEnglish);
    bsEditIsKeptEverywhere(diskB, id);
}

} // namespace
