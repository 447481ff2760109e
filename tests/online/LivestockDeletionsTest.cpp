// The keeper's deletions of the livestock and of the documentation pictures against the loopback
// fake over TLS, with the real account: logged in, the requests the service receives in their
// order and what is gone from its store; logged out, what waits in the tank's list of pending
// service deletions and is still there at the next start.
#include "journal/Livestock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "FakeNetwork.h"
#include "Installation.h"
#include "NimboFake.h"
#include "core/AppState.h"
#include "i18n/TextTable.h"
#include "online/NimboAccount.h"
#include "storage/AnimalFiles.h"
#include "storage/DocuPicFile.h"
#include "storage/SettingsModel.h"
#include "storage/TankFolder.h"
#include "storage/TextFile.h"
#include "support/ProcessState.h"

namespace {

using nlohmann::ordered_json;

// One start of the program over a data folder: one tank and the account in its settings.
struct Start : OneTankInstallation {
    Start(const QString& dataFolder, const QString& root) { setUp(dataFolder, root); }
    // The login of the start-up with the account of the settings, the basic data then set.
    void logIn() {
        const int r = account->Login2Nimbo(account->AccountUser(), account->AccountPassword(), QStringLiteral("en"), account->VersionText(), true);
        ASSERT_EQ(r, NimboLogin::LoggedIn);
        state.Connection.BasicDataAvailable = state.Connection.NimboLoginDone = true;
    }
};

class LivestockDeletionsTest : public ProcessStateTest {
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }
    void SetUp() override {
        SetCurrentLanguage(2);
        StartAccountFake(fake);
    }
    void TearDown() override { StopAccountFake(fake); }

    // Each request of the service: method, route below the root and the body as compact JSON.
    std::vector<std::string> requests() const {
        std::vector<std::string> out;
        for (const NimboFake::Request& r : fake.JournalOf("service"))
            out.push_back(r.method + " " + r.target.substr(5) + " " + ordered_json::parse(r.body, nullptr, false).dump());
        return out;
    }
    bool live(const std::string& stem, const QString& id) const {
        NimboFake::Record r;
        return fake.Find("U-1", stem, id.toStdString(), &r) && !r.deleted;
    }
    bool pictureOnFake(const QString& name) const { return !fake.Picture("U-1", name.toStdString()).isEmpty(); }
    void putRecord(const std::string& stem, const QString& id) {
        NimboFake::Record r;
        r.members = {{"id", id.toStdString()}, {"tankid", kTank.toStdString()}};
        fake.Put("U-1", stem, id.toStdString(), r);
    }

    NimboFake fake;
};

// A service identifier of the program's long form (57 characters and more) around a readable tag.
QString Id(const char* tag) { return QString::fromLatin1(tag) + QStringLiteral("-7D0F2A4C-1B3E-4C5D-8E9F-0A1B2C3D4E5F-1234-00AB00CD"); }
// A picture's three identifiers: the file, the thumbnail and its journal entry.
struct Pic {
    QString id, thumb, journal;
};
Pic PicOf(const char* file, const char* thumb, const char* journal) { return {Id(file), Id(thumb), Id(journal)}; }
// The delete requests as the service receives them, and the lines of the pending list.
std::string Sent(const char* route, const char* key, const QString& value) {
    return std::string("POST ") + route + "delete.json {\"" + key + "\":\"" + value.toStdString() + "\"}";
}
std::vector<std::string> PictureRequests(const Pic& p) {
    return {Sent("pictures/", "pictureID", p.id + ".jpg"), Sent("pictures/", "pictureID", p.thumb + "_thumb.jpg"),
            Sent("journals/", "journalID", p.journal)};
}
QStringList PictureLines(const Pic& p) { return {"picture\t" + p.id, "thumbnail\t" + p.thumb, "journal\t" + p.journal}; }

TEST_F(LivestockDeletionsTest, TheKeepersDeletionsReachTheServiceOrWaitForIt) {
    if (HasFatalFailure()) return;
    enum class What { DocuPicture, Animal };
    struct Case {
        const char* what;
        What kind;
        std::vector<Pic> pictures;
        QString animal;
        // Logged in: the requests in their order. Logged out: the lines of the pending list.
        std::vector<std::string> requests;
        QStringList pending;
    };
    const Pic docu = PicOf("DOCU-PICTURE", "DOCU-THUMB", "DOCU-JOURNAL"), p1 = PicOf("ANIMAL-P1", "ANIMAL-T1", "ANIMAL-J1"),
              p2 = PicOf("ANIMAL-P2", "ANIMAL-T2", "ANIMAL-J2");
    const QString withPics = Id("ANIMAL-WITH-PICTURES"), noPics = Id("ANIMAL-NO-PICTURES");
    const auto join = [](std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    const Case cases[] = {
        {"a documentation picture: file, thumbnail, journal entry", What::DocuPicture, {docu}, {}, PictureRequests(docu), PictureLines(docu)},
        {"an animal with two pictures: each picture's deletions, then the animal",
         What::Animal,
         {p1, p2},
         withPics,
         join({PictureRequests(p1), PictureRequests(p2), {Sent("animals/", "animalID", withPics)}}),
         PictureLines(p1) + PictureLines(p2) + QStringList{"animal\t" + withPics}},
        {"an animal without pictures: the animal at once", What::Animal, {}, noPics, {Sent("animals/", "animalID", noPics)}, {"animal\t" + noPics}},
    };
    for (const Case& c : cases) {
        for (const bool loggedIn : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (loggedIn ? ", logged in" : ", logged out"));
            fake.ClearStore();
            QTemporaryDir data;
            ASSERT_TRUE(data.isValid());
            {
                Start s(data.path(), fake.ServiceRoot());
                ASSERT_TRUE(QDir().mkpath(s.folder()));
                // The service's copies and the local files of the pictures, the service's records.
                for (const Pic& p : c.pictures) {
                    fake.SetPicture("U-1", (p.id + ".jpg").toStdString(), "photo");
                    fake.SetPicture("U-1", (p.thumb + "_thumb.jpg").toStdString(), "thumb");
                    putRecord("journals/", p.journal);
                    QFile f(s.file(p.id));
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                    f.write("jpeg");
                }
                if (!c.animal.isEmpty()) putRecord("animals/", c.animal);
                if (c.kind == What::DocuPicture) {
                    const Pic& p = c.pictures[0];
                    TDocuPicRec d;
                    d.ID = p.id;
                    d.thumbID = p.thumb;
                    d.journalID = p.journal;
                    ASSERT_TRUE(s.state.LocalDocuPics.append(d));
                    BuildDocuPicIDArray(s.state);
                } else {
                    TAnimalRec a;
                    a.ID = c.animal;
                    a.TankID = kTank;
                    a.name = QStringLiteral("Clownfish");
                    a.NrOfAnimals = 1;
                    a.NrOfPics = int(c.pictures.size());
                    for (int k = 1; k <= a.NrOfPics; ++k) {
                        a.PicID[k] = c.pictures[size_t(k - 1)].id;
                        a.PicThumbID[k] = c.pictures[size_t(k - 1)].thumb;
                        a.PicJournalID[k] = c.pictures[size_t(k - 1)].journal;
                    }
                    ASSERT_TRUE(s.state.LocalAnimals.append(a));
                }
                if (loggedIn) s.logIn();
                if (HasFatalFailure()) return;
                fake.ClearJournal();

                if (c.kind == What::DocuPicture) DeleteDocuPicture(s.state, *s.account, 1);
                else DeleteAnimalDataAndPics(s.state, *s.account, 1);

                for (const Pic& p : c.pictures) EXPECT_FALSE(QFile::exists(s.file(p.id))) << p.id.toStdString();
                if (loggedIn) {
                    EXPECT_EQ(requests(), c.requests);
                    for (const Pic& p : c.pictures) {
                        EXPECT_FALSE(pictureOnFake(p.id + ".jpg")) << p.id.toStdString();
                        EXPECT_FALSE(pictureOnFake(p.thumb + "_thumb.jpg")) << p.thumb.toStdString();
                        EXPECT_FALSE(live("journals/", p.journal)) << p.journal.toStdString();
                    }
                    if (!c.animal.isEmpty()) {
                        EXPECT_FALSE(live("animals/", c.animal));
                    }
                    EXPECT_FALSE(QFile::exists(QDir(s.folder()).filePath(PendingNimboDeletionsFileName)));
                    if (c.kind == What::Animal) {
                        EXPECT_EQ(s.state.LocalAnimals[1].NeedsNimboUpdate, 0);
                    } else {
                        EXPECT_FALSE(s.state.LocalDocuPics[1].RequiresNimboUpload);
                    }
                    EXPECT_TRUE(s.notices.isEmpty()) << s.notices.join(" | ").toStdString();
                    continue;
                }
                EXPECT_TRUE(requests().empty());
                for (const Pic& p : c.pictures) {
                    EXPECT_TRUE(pictureOnFake(p.id + ".jpg")) << p.id.toStdString();
                    EXPECT_TRUE(live("journals/", p.journal)) << p.journal.toStdString();
                }
                if (!c.animal.isEmpty()) {
                    EXPECT_TRUE(live("animals/", c.animal));
                }
                if (c.kind == What::Animal) {
                    EXPECT_EQ(s.state.LocalAnimals[1].NeedsNimboUpdate, 2);
                }
                // The lists saved as the pages save them, then the program closed.
                QString error;
                EXPECT_TRUE(SaveAllAnimals_Local(s.state, s.folder(), kTank, &error)) << error.toStdString();
                EXPECT_TRUE(SaveAllDocuPics_Local(s.state, s.folder(), &error)) << error.toStdString();
            }
            // The next start: the deletion is gone from the lists and still waits for the service.
            Start next(data.path(), fake.ServiceRoot());
            LoadAllAnimals_Local(next.state, next.folder(), next.state.TankList[0]);
            LoadAllDocuPics_Local(next.state, next.folder(), QStringLiteral("Riff"));
            EXPECT_TRUE(AnimalGridOrder(next.state, true).empty());
            EXPECT_EQ(BuildDocuPicIDArray(next.state), 0);
            QStringList lines;
            EXPECT_TRUE(ReadTextFileLines(QDir(next.folder()).filePath(PendingNimboDeletionsFileName), lines));
            // Each deletion's line is followed by the second it was made in.
            QStringList deletions;
            for (qsizetype i = 0; i < lines.size(); i += 2) {
                deletions << lines[i];
                EXPECT_TRUE(i + 1 < lines.size() && lines[i + 1].startsWith(QLatin1String("made\t"))) << lines[i].toStdString();
            }
            EXPECT_EQ(deletions, c.pending);
            EXPECT_EQ(LoadPendingNimboDeletions(next.folder()).size(), size_t(c.pending.size()));
        }
    }
}

} // namespace
