// The documentation pictures and animal pictures of a tank on the sync service, against the
// loopback fake over TLS: what one installation uploads (the JPEG through the multipart upload,
// its thumbnail, the record and the journal entry) is what the fake stores, and what a second
// installation of the same account merges and fetches from the fake's uploads/. The fake's clock
// stands still until a test moves it, so that every stamp is known.
#include "online/NimboPictureSync.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>

#include "FakeNetwork.h"
#include "Installation.h"
#include "NimboFake.h"
#include "ServiceView.h"
#include "core/AppState.h"
#include "core/Identifiers.h"
#include "core/Pictures.h"
#include "i18n/TextTable.h"
#include "journal/Livestock.h"
#include "online/NimboAccount.h"
#include "online/NimboJson.h"
#include "storage/AnimalFiles.h"
#include "storage/DocuPicFile.h"
#include "storage/PictureReduction.h"
#include "storage/SettingsModel.h"
#include "storage/TankFolder.h"
#include "support/ProcessState.h"

namespace {

using nlohmann::ordered_json;

// The first value of the JPEG's first quantisation table (the luminance DC step). libjpeg scales
// its standard table, whose first value is 16, by 200 - 2 q percent for a quality q of 50 and
// more: quality 60 gives (16 * 80 + 50) / 100 = 13, quality 80 gives (16 * 40 + 50) / 100 = 6.
int FirstQuantiser(const QByteArray& jpeg) {
    const qsizetype at = jpeg.indexOf(QByteArray("\xFF\xDB", 2));
    return at < 0 || at + 5 >= jpeg.size() ? -1 : static_cast<unsigned char>(jpeg[at + 5]);
}

class NimboPicturesTest : public FakeServiceTest {
protected:
    void SetUp() override {
        FakeServiceTest::SetUp();
        if (HasFatalFailure()) return;
        a = std::make_unique<Installation>(fake);
        b = std::make_unique<Installation>(fake);
        fake.ClearJournal();
    }

    int count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& r : requests()) n += r.rfind(prefix, 0) == 0;
        return n;
    }
    bool tombstone(const std::string& stem, const QString& id) const {
        NimboFake::Record r;
        return fake.Find("U-1", stem, id.toStdString(), &r) && r.deleted;
    }

    // A picture record and its type-3 journal entry put straight into the fake's store, as another
    // installation left them, changed at the fake's second `changed`.
    struct ServicePic {
        QString id, thumb, journal, animal, note;
        int64_t changed = 0;
        bool deleted = false, withJournal = true;
        QByteArray bytes;
    };
    void put(const ServicePic& p) {
        NimboFake::Record r;
        const std::string id = (p.id + ".jpg").toStdString();
        r.members = {{"tankid", kTank.toStdString()}, {"id", id}, {"pictureID", id}, {"thumbID", (p.thumb + "_thumb.jpg").toStdString()},
                     {"journalid", p.journal.toStdString()}, {"animalid", p.animal.toStdString()}, {"note", p.note.toStdString()},
                     {"picture", ""}, {"date", "2026-04-02 07:15:00"}};
        r.lastChanged = r.created = p.changed;
        r.deleted = p.deleted;
        fake.Put("U-1", "pictures/", id, r);
        if (!p.bytes.isEmpty()) fake.SetPicture("U-1", id, p.bytes);
        if (!p.withJournal) return;
        NimboFake::Record j;
        j.members = {{"tankid", kTank.toStdString()}, {"id", p.journal.toStdString()}, {"journalID", p.journal.toStdString()},
                     {"type", 3}, {"pictureid", id}, {"date", "2026-04-02 07:15:00"}};
        j.lastChanged = j.created = p.changed;
        fake.Put("U-1", "journals/", p.journal.toStdString(), j);
    }
    ServicePic newServicePic(const QString& note, int64_t changed, const QString& animal = QString()) {
        QTemporaryDir tmp;
        return {CreateGuid(true), CreateGuid(true), CreateGuid(true), animal, note, changed, false, true,
                WriteJpeg(tmp.filePath(QStringLiteral("p.jpg")), QSize(320, 200))};
    }

    std::unique_ptr<Installation> a, b;
};

// ---- Reading a picture ---------------------------------------------------------------------

TEST(NimboPictureRead, SuffixesAndBracesGoWhereverTheyStandAndInAnyCase) {
    struct Case {
        const char* what;
        QString text;
        bool read;
        QString id, thumb, tank, animal;
    };
    const Case cases[] = {
        {"the record as written", R"({"Picture":{"id":"P1.jpg","thumbID":"T1_thumb.jpg","tankid":"K","animalid":""}})", true, "P1", "T1", "K", ""},
        {"upper-case suffixes and braces", R"({"picture":{"id":"{P2}.JPG","thumbID":"{T2}_THUMB.Jpg","tankid":"{K}","animalid":"{A}"}})", true,
         "P2", "T2", "K", "A"},
        {"a suffix inside the identifier", R"({"Picture":{"id":"P3.jpgX.jpg","thumbID":"T3_thumb.jpg_thumb.jpg"}})", true, "P3X", "T3", "", ""},
        {"another record", R"({"Journal":{"id":"P4.jpg"}})", false, "", "", "", ""},
        {"a blank before the key", R"({ "Picture":{"id":"P5.jpg"}})", false, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TNimboPicture p;
        EXPECT_EQ(JSON2NimboPicture(c.text, p), c.read);
        EXPECT_EQ(p.ID, c.id);
        EXPECT_EQ(p.thumbID, c.thumb);
        EXPECT_EQ(p.TankID, c.tank);
        EXPECT_EQ(p.animalID, c.animal);
    }
    TNimboPicture p;
    ASSERT_TRUE(JSON2NimboPicture(QStringLiteral(R"({"Picture":{"id":"P","journalid":"{J}","UserID":"{U-1}","note":"Riff {neu}",)"
                                                 R"("lastchanged":"2026-06-09 10:13:20","created":"2026-06-01 00:00:05",)"
                                                 R"("date":"2026-04-02 07:15:00","deleted":"1","like_count":"7"}})"),
                                  p));
    EXPECT_EQ(p.journalID, QStringLiteral("J"));
    EXPECT_EQ(p.UserID, QStringLiteral("U-1"));
    EXPECT_EQ(p.note, QStringLiteral("Riff {neu}")) << "braces stay in the note";
    EXPECT_DOUBLE_EQ(p.lastChanged, EncodeDateTime(2026, 6, 9, 10, 13, 20));
    EXPECT_DOUBLE_EQ(p.created, EncodeDateTime(2026, 6, 1, 0, 0, 5));
    EXPECT_DOUBLE_EQ(p.date, EncodeDateTime(2026, 4, 2, 7, 15, 0));
    EXPECT_TRUE(p.deleted);
    EXPECT_EQ(p.like_count, 7);
}

// ---- Uploads -------------------------------------------------------------------------------

TEST_F(NimboPicturesTest, ANewDocumentationPictureGoesUpWithItsThumbnailAndReachesASecondInstallation) {
    a->logIn();
    b->logIn();
    if (HasFatalFailure()) return;
    TDocuPicRec& pic = a->addDocuPic(QSize(1200, 800), QStringLiteral("Riff im Mai: \"Acropora\" {neu}"), editNow());
    const TDocuPicRec sent = pic;
    const QByteArray jpeg = FileBytes(a->file(sent.ID));
    fake.ClearJournal();
    a->saveDocuPics();

    const std::string full = sent.ID.toStdString() + ".jpg", thumb = sent.thumbID.toStdString() + "_thumb.jpg";
    EXPECT_EQ(requests(), (std::vector<std::string>{"POST pictures/uplpic.json?PictureID=" + full, "POST pictures/uplpic.json?PictureID=" + thumb,
                                                    "POST pictures/update.json", "POST journals/update.json"}));
    EXPECT_EQ(fake.Picture("U-1", full), jpeg) << "the full picture byte for byte";
    const QImage thumbnail = QImage::fromData(fake.Picture("U-1", thumb));
    // 1200 x 800 with the longer side at 640: 800 * 640 / 1200 = 426.67, rounded 427.
    EXPECT_EQ(thumbnail.size(), QSize(640, 427));
    EXPECT_EQ(FirstQuantiser(fake.Picture("U-1", thumb)), 13) << "quality 60";
    EXPECT_EQ(FirstQuantiser(jpeg), 6) << "the picture itself was stored at quality 80";
    EXPECT_FALSE(QFile::exists(a->file(sent.thumbID, true))) << "no thumbnail file is left";
    // Byte for byte the thumbnail file the picture gives.
    QTemporaryDir made;
    ASSERT_TRUE(Jpg2Thumbnail(a->file(sent.ID), made.filePath(QStringLiteral("t.jpg")), kThumbnailMaxSize, kThumbnailQuality));
    EXPECT_TRUE(fake.Picture("U-1", thumb) == FileBytes(made.filePath(QStringLiteral("t.jpg"))));
    const ordered_json record = lastBody("pictures/update.json");
    EXPECT_EQ(record["id"], full);
    EXPECT_EQ(record["pictureID"], full);
    EXPECT_EQ(record["thumbID"], thumb);
    EXPECT_EQ(record["animalid"], "");
    EXPECT_EQ(record["journalid"], sent.journalID.toStdString());
    EXPECT_EQ(record["date"], "2026-05-01T08:30:00Z");
    const ordered_json journal = lastBody("journals/update.json");
    EXPECT_EQ(journal["type"], 3);
    EXPECT_EQ(journal["pictureid"], full);
    const TDocuPicRec& after = a->state.LocalDocuPics[1];
    EXPECT_EQ(after.HasChanged, 0);
    EXPECT_FALSE(after.RequiresNimboUpload);
    EXPECT_NEAR(after.lastChanged, serviceNow(), kSameSecond) << "the record takes the service's date";
    EXPECT_TRUE(a->account->Transport.NimboErrors.isEmpty()) << a->account->Transport.NimboErrors.toStdString();

    // Nothing is sent again at the next pass.
    tick();
    fake.ClearJournal();
    a->saveDocuPics();
    EXPECT_TRUE(requests().empty());

    // The second installation: journal, picture list, the file from uploads/.
    fake.ClearJournal();
    b->loadDocuPics();
    ASSERT_EQ(b->state.LocalDocuPics.count(), 1);
    const TDocuPicRec& got = b->state.LocalDocuPics[1];
    EXPECT_EQ(got.ID, sent.ID);
    EXPECT_EQ(got.thumbID, sent.thumbID);
    EXPECT_EQ(got.journalID, sent.journalID);
    EXPECT_EQ(got.note, sent.note);
    EXPECT_NEAR(got.date, EncodeDateTime(2026, 5, 1, 8, 30, 0), kSameSecond);
    EXPECT_NEAR(got.lastChanged, after.lastChanged, kSameSecond);
    EXPECT_EQ(got.HasChanged, 0);
    EXPECT_FALSE(got.RequiresNimboUpload);
    EXPECT_EQ(FileBytes(b->file(sent.ID)), jpeg);
    EXPECT_EQ(count("GET uploads/"), 1);
    EXPECT_EQ(b->state.DocuPicBrowseList, std::vector<int>{1});
    // The list file was written: the next start has the picture without the service.
    Installation next(fake, b->dataFolder);
    EXPECT_EQ(LoadAllDocuPics_Local(next.state, next.folder(), QStringLiteral("Riff")), 1);
    EXPECT_EQ(next.state.LocalDocuPics[1].note, sent.note);

    // Unchanged on the service: not fetched again.
    fake.ClearJournal();
    b->loadDocuPics();
    EXPECT_EQ(count("GET uploads/"), 0);
    EXPECT_EQ(b->state.LocalDocuPics.count(), 1);
}

TEST_F(NimboPicturesTest, ANoteEditSendsRecordAndJournalAndAFailedFileUploadKeepsTheFlags) {
    a->logIn();
    if (HasFatalFailure()) return;
    a->addDocuPic(QSize(400, 300), QStringLiteral("erst"), editNow());
    a->saveDocuPics();
    ASSERT_FALSE(a->state.LocalDocuPics[1].RequiresNimboUpload);

    // A note edited in the large view: the record and its journal entry only; then the
    // service's file is fetched into its place, so that the record holds the file it names there.
    tick();
    TDocuPicRec& pic = a->state.LocalDocuPics[1];
    pic.note = QStringLiteral("zweit");
    pic.HasChanged = 1;
    pic.lastChanged = editNow();
    fake.ClearJournal();
    a->saveDocuPics();
    EXPECT_EQ(requests(), (std::vector<std::string>{"POST pictures/update.json", "POST journals/update.json",
                                                    "GET uploads/" + pic.ID.toStdString() + ".jpg"}));
    EXPECT_EQ(lastBody("pictures/update.json")["note"], "zweit");
    EXPECT_EQ(pic.HasChanged, 0);

    // A rotated picture whose file upload fails: the thumbnail, the record and the journal entry
    // still go, the flags stay, and the next pass repeats everything.
    tick();
    ASSERT_TRUE(RotateAndSaveJPG(a->file(pic.ID), false));
    pic.HasChanged = 1;
    pic.RequiresNimboUpload = true;
    pic.lastChanged = editNow();
    // The pass some seconds after the edit (made offline, say).
    tick(2);
    fake.AddFault("pictures/uplpic.json", NimboFake::Fault::Http500);
    fake.ClearJournal();
    a->saveDocuPics();
    EXPECT_EQ(count("POST pictures/uplpic.json"), 2);
    EXPECT_EQ(count("POST pictures/update.json"), 1);
    EXPECT_EQ(count("POST journals/update.json"), 1);
    EXPECT_EQ(pic.HasChanged, 1);
    EXPECT_TRUE(pic.RequiresNimboUpload);
    EXPECT_TRUE(a->account->Transport.NimboErrors.startsWith(QStringLiteral("Exception uploading an image to Nimbo: ")))
        << a->account->Transport.NimboErrors.toStdString();
    EXPECT_TRUE(a->notices.isEmpty()) << "the gathered errors are not shown";
    EXPECT_FALSE(QFile::exists(a->file(pic.thumbID, true)));
    // A tank switch before the next pass: the service's record is the one sent from here, so the
    // rotated file stays, and the load sends what waits.
    tick();
    fake.ClearJournal();
    a->loadDocuPics();
    EXPECT_EQ(count("GET uploads/"), 0);
    ASSERT_EQ(a->state.LocalDocuPics.count(), 1);
    const TDocuPicRec& reloaded = a->state.LocalDocuPics[1];
    EXPECT_EQ(QImage(a->file(reloaded.ID)).size(), QSize(300, 400));
    EXPECT_EQ(count("POST pictures/uplpic.json"), 2);
    EXPECT_FALSE(reloaded.RequiresNimboUpload);
    EXPECT_EQ(QImage::fromData(fake.Picture("U-1", (reloaded.ID + ".jpg").toStdString())).size(), QSize(300, 400));
}

TEST_F(NimboPicturesTest, ThePassesNeedTheLoginAndTheBasicData) {
    a->addDocuPic(QSize(200, 100), QStringLiteral("x"), editNow());
    TAnimalRec& animal = a->addAnimal(CreateGuid(true), QStringLiteral("Doktorfisch"));
    a->addAnimalPic(animal, QSize(200, 100), QStringLiteral("y"), editNow());
    struct Case {
        bool loggedIn, basicData;
        int uploaded;
    };
    for (const Case c : {Case{false, false, 0}, Case{false, true, 0}, Case{true, false, 0}, Case{true, true, 1}}) {
        SCOPED_TRACE(::testing::Message() << "logged in " << c.loggedIn << ", basic data " << c.basicData);
        a->state.Connection.LoggedIn = c.loggedIn;
        a->state.Connection.BasicDataAvailable = c.basicData;
        a->state.Connection.Login = {QStringLiteral("U-1"), QStringLiteral("reef@example.org"), QStringLiteral("s3cret")};
        fake.ClearJournal();
        EXPECT_EQ(a->sync().Sychronize_DocuPics_2Nimbo(kTank), c.uploaded);
        EXPECT_EQ(a->sync().Sychronize_AnimalsPics_2Nimbo(kTank), c.uploaded);
        EXPECT_EQ(requests().size(), c.uploaded ? 8u : 0u);
    }
}

TEST_F(NimboPicturesTest, AnAnimalWithSeveralPicturesReachesTheSameAnimalOnASecondInstallation) {
    a->logIn();
    b->logIn();
    if (HasFatalFailure()) return;
    const QString id = CreateGuid(true);
    TAnimalRec& animal = a->addAnimal(id, QStringLiteral("Clownfisch"));
    const char* notes[] = {"beim Einsetzen", "nach einer Woche", "in der Anemone"};
    for (int k = 0; k < 3; ++k) a->addAnimalPic(animal, QSize(300 + 100 * k, 200), QString::fromLatin1(notes[k]), editNow());
    // The service keeps whole seconds of a picture's date.
    for (int k = 1; k <= 3; ++k) animal.PicFileDate[size_t(k)] = EncodeDateTime(2026, 3, 14, 15, 9, 26 + k);
    fake.ClearJournal();
    EXPECT_EQ(a->sync().Sychronize_AnimalsPics_2Nimbo(kTank), 3);
    EXPECT_EQ(requests().size(), 12u);
    EXPECT_EQ(lastBody("pictures/update.json")["animalid"], id.toStdString());
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(animal.PicNeedsNimboUpdate[size_t(k)], 0);
        EXPECT_FALSE(animal.PicFileToBeUploaded[size_t(k)]);
        EXPECT_FALSE(QFile::exists(a->file(animal.PicThumbID[size_t(k)], true)));
    }
    EXPECT_TRUE(animal.LocDataHasChanged);

    // The second installation knows the animal (the animal merge brought it) without pictures.
    TAnimalRec& there = b->addAnimal(id, QStringLiteral("Clownfisch"));
    b->account->AddAllMatching_Nimbo_DocuPics(b->state, kTank);
    EXPECT_EQ(b->state.LocalDocuPics.count(), 0) << "an animal's picture is no documentation picture";
    b->account->AddAllMatching_Nimbo_AnimalPics(b->state, kTank);
    ASSERT_EQ(there.NrOfPics, 3);
    // The listing gives the records in the fake's order of identifiers: find each by its own.
    for (int k = 1; k <= 3; ++k) {
        int j = 0;
        for (int i = 1; i <= 3; ++i)
            if (there.PicID[size_t(i)] == animal.PicID[size_t(k)]) j = i;
        ASSERT_GT(j, 0) << k;
        EXPECT_EQ(there.PicNote[size_t(j)], animal.PicNote[size_t(k)]);
        EXPECT_EQ(there.PicThumbID[size_t(j)], animal.PicThumbID[size_t(k)]);
        EXPECT_EQ(there.PicJournalID[size_t(j)], animal.PicJournalID[size_t(k)]);
        EXPECT_NEAR(there.PicFileDate[size_t(j)], animal.PicFileDate[size_t(k)], kSameSecond);
        EXPECT_NEAR(there.PicFileLastChanged[size_t(j)], animal.PicFileLastChanged[size_t(k)], kSameSecond);
        EXPECT_EQ(FileBytes(b->file(there.PicID[size_t(j)])), FileBytes(a->file(animal.PicID[size_t(k)])));
    }
    EXPECT_TRUE(there.LocDataHasChanged) << "the animal's file is written with the pictures";
    EXPECT_NEAR(b->state.NimboStamps[0].Pictures, serviceNow(), kSameSecond);
}

// ---- Merges --------------------------------------------------------------------------------

TEST_F(NimboPicturesTest, TheDocumentationPictureMergeTakesWhatItShould) {
    struct Case {
        const char* what;
        enum { New, OfAnimal, TankPhoto, NoJournal, DeletedOlderLocal, DeletedEqual, Newer, Older, Equal, EqualWithoutFile } kind;
        int pictures;       // the local list afterwards
        bool fullFile;      // the local picture's file afterwards
        const char* note;   // the local note afterwards, when there is one
        int fetched;        // files fetched from uploads/
    };
    const Case cases[] = {
        {"a new picture with its journal entry", Case::New, 1, true, "vom Dienst", 1},
        {"a picture of an animal", Case::OfAnimal, 0, false, nullptr, 0},
        {"the tank photo", Case::TankPhoto, 0, false, nullptr, 0},
        {"a picture whose journal entry was not in the journal load", Case::NoJournal, 0, false, nullptr, 0},
        {"deleted on the service, the local copy older", Case::DeletedOlderLocal, 0, false, nullptr, 0},
        // A deletion meets an edit of its own second as the later of the two.
        {"deleted on the service with the local stamp", Case::DeletedEqual, 0, false, nullptr, 0},
        {"newer on the service", Case::Newer, 1, true, "vom Dienst", 1},
        {"older on the service", Case::Older, 1, true, "hier", 0},
        // The same second with the same record is the same change; the copy that waited here may
        // have gone up with its answer lost, before its file went along: the service's file comes
        // along, and when the service has none, this copy goes up again with its own.
        {"the same stamp and note", Case::Equal, 1, true, "vom Dienst", 1},
        {"the same stamp and note, the service without the file", Case::EqualWithoutFile, 1, true, "vom Dienst", 1},
    };
    const int64_t t0 = kClockStart;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.ClearStore();
        Installation here(fake);
        here.logIn();
        if (HasFatalFailure()) return;
        ServicePic p = newServicePic(QStringLiteral("vom Dienst"), t0);
        const bool local = c.kind >= Case::DeletedOlderLocal;
        QByteArray localBytes;
        if (local) {
            TDocuPicRec r;
            r.ID = p.id;
            r.thumbID = p.thumb;
            r.journalID = p.journal;
            r.note = c.kind >= Case::Equal ? p.note : QStringLiteral("hier");
            r.date = ReadNimboDateTime(QStringLiteral("2026-04-02 07:15:00"));
            r.HasChanged = 1;
            // As an accepted upload leaves it: the service's whole second.
            r.lastChanged = FromSeconds(t0);
            ASSERT_TRUE(here.state.LocalDocuPics.append(r));
            localBytes = WriteJpeg(here.file(p.id), QSize(50, 40));
            WriteJpeg(here.file(p.thumb, true), QSize(20, 16));
        }
        switch (c.kind) {
        case Case::OfAnimal: p.animal = CreateGuid(true); break;
        case Case::TankPhoto: here.state.TankList[0].pictureID = p.id; break;
        case Case::NoJournal: p.withJournal = false; break;
        case Case::DeletedOlderLocal: p.deleted = true, p.changed = t0 + 5; break;
        case Case::DeletedEqual: p.deleted = true; break;
        case Case::Newer: p.changed = t0 + 5; break;
        case Case::Older: p.changed = t0 - 5; break;
        case Case::EqualWithoutFile: p.bytes.clear(); break;
        default: break;
        }
        put(p);
        here.account->LoadAllJournalsFromNimbo(here.state, kTank);
        fake.ClearJournal();
        const int merged = here.account->AddAllMatching_Nimbo_DocuPics(here.state, kTank);
        EXPECT_EQ(merged, c.kind == Case::New || c.kind == Case::Newer ? 1 : 0);
        ASSERT_EQ(here.state.LocalDocuPics.count(), c.pictures);
        EXPECT_EQ(QFile::exists(here.file(p.id)), c.fullFile);
        EXPECT_EQ(count("GET uploads/"), c.fetched);
        if (c.note) {
            EXPECT_EQ(here.state.LocalDocuPics[1].note, QString::fromLatin1(c.note));
        }
        if (c.fetched && !p.bytes.isEmpty()) {
            EXPECT_EQ(FileBytes(here.file(p.id)), p.bytes);
        } else if (c.fullFile && local) {
            EXPECT_EQ(FileBytes(here.file(p.id)), localBytes);
        }
        if (local) {
            EXPECT_TRUE(QFile::exists(here.file(p.thumb, true))) << "a thumbnail file stays";
        }
        if (c.kind == Case::Equal || c.kind == Case::EqualWithoutFile || c.kind == Case::Older) {
            EXPECT_EQ(here.state.LocalDocuPics[1].HasChanged, c.kind == Case::Equal ? 0 : 1);
        }
        if (c.kind == Case::EqualWithoutFile) {
            EXPECT_TRUE(here.state.LocalDocuPics[1].RequiresNimboUpload) << "the file goes up with the next pass";
        }
        EXPECT_DOUBLE_EQ(here.state.NimboStamps[0].Pictures, NimboNullStamp) << "this merge leaves the stamp";
    }
}

TEST_F(NimboPicturesTest, OnePictureIntoTheDocumentationPictures) {
    b->logIn();
    if (HasFatalFailure()) return;
    ServicePic withFile = newServicePic(QStringLiteral("mit Datei"), kClockStart);
    ServicePic noFile = newServicePic(QStringLiteral("ohne Datei"), kClockStart);
    noFile.bytes.clear();
    ServicePic noJournal = newServicePic(QStringLiteral("ohne Eintrag"), kClockStart);
    noJournal.withJournal = false;
    for (const ServicePic* p : {&withFile, &noFile, &noJournal}) put(*p);
    b->account->LoadAllJournalsFromNimbo(b->state, kTank);
    const auto merge = [&](const ServicePic& p, const QString& animal = QString()) {
        TNimboPicture& w = b->sync().Work;
        w = TNimboPicture{};
        w.ID = p.id;
        w.thumbID = p.thumb;
        w.journalID = p.journal;
        w.TankID = kTank;
        w.animalID = animal;
        w.note = p.note;
        w.lastChanged = FromSeconds(p.changed);
        return b->sync().NimboPic2LocalDocuPic();
    };
    EXPECT_EQ(merge(withFile, CreateGuid(true)), -3) << "an animal's picture";
    EXPECT_EQ(merge(noJournal), -3) << "no type-3 entry in the last journal load";
    EXPECT_EQ(merge(withFile), 1);
    EXPECT_EQ(merge(noFile), -2) << "the file could not be fetched";
    ASSERT_EQ(b->state.LocalDocuPics.count(), 1) << "a record without its file is not taken";
    EXPECT_TRUE(b->account->Transport.NimboErrors.contains(QStringLiteral("Picture couldn't be downloaded: ")));
    // A full list takes no new picture and fetches nothing; a picture it holds is still replaced.
    ServicePic another = newServicePic(QStringLiteral("zu viel"), kClockStart);
    put(another);
    b->account->LoadAllJournalsFromNimbo(b->state, kTank);
    TDocuPicRec filler;
    while (!b->state.LocalDocuPics.full()) b->state.LocalDocuPics.append(filler);
    fake.ClearJournal();
    EXPECT_EQ(merge(another), -4);
    EXPECT_EQ(b->state.LocalDocuPics.count(), MaxDocuPics);
    EXPECT_TRUE(requests().empty());
    withFile.changed += 5;
    withFile.note = QStringLiteral("neuer");
    EXPECT_EQ(merge(withFile), 1);
    EXPECT_EQ(b->state.LocalDocuPics[1].note, QStringLiteral("neuer"));
    b->state.CurrentTankIndex = -1;
    EXPECT_EQ(merge(withFile), -1) << "no tank";
}

TEST_F(NimboPicturesTest, TheAnimalPictureMergeAndThePictureStamp) {
    struct Case {
        const char* what;
        enum { New, OtherAnimal, AnimalNotListedYet, DeletedOnService, FullNew, FullNewer, WrongHeader } kind;
        int pictures;   // the animal's pictures afterwards
        int merged;
        bool stampMoves;
    };
    const Case cases[] = {
        {"a new picture of the animal", Case::New, 2, 1, true},
        {"a picture of an animal this tank does not hold", Case::OtherAnimal, 1, 0, true},
        {"a picture of an animal not here, changed since the animals were listed", Case::AnimalNotListedYet, 1, 0, false},
        {"a picture deleted on the service leaves its animal", Case::DeletedOnService, 0, 1, true},
        {"an animal with 50 pictures takes no new one", Case::FullNew, 50, 0, true},
        {"an animal with 50 pictures takes no newer copy of one of them", Case::FullNewer, 50, 0, true},
        {"a listing with a wrong header merges nothing", Case::WrongHeader, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.ClearStore();
        fake.Set([&](NimboFake::Switches& s) {
            s.headerWords.clear();
            if (c.kind == Case::WrongHeader) s.headerWords["pictures/"] = "journal";
        });
        Installation here(fake);
        here.logIn();
        if (HasFatalFailure()) return;
        const QString animalID = CreateGuid(true);
        TAnimalRec& animal = here.addAnimal(animalID, QStringLiteral("Seestern"));
        const int start = c.kind == Case::FullNew || c.kind == Case::FullNewer ? 50 : 1;
        for (int k = 1; k <= start; ++k) {
            animal.NrOfPics = k;
            animal.PicID[size_t(k)] = CreateGuid(true);
            animal.PicNote[size_t(k)] = QStringLiteral("hier %1").arg(k);
            animal.PicFileLastChanged[size_t(k)] = FromSeconds(kClockStart - 100);
            // Taken one after the other, before the service's picture (2 April 2026).
            animal.PicFileDate[size_t(k)] = EncodeDateTime(2026, 3, 1) + k / 1440.0;
        }
        ServicePic p = newServicePic(QStringLiteral("vom Dienst"), kClockStart, animalID);
        if (c.kind == Case::OtherAnimal || c.kind == Case::AnimalNotListedYet) p.animal = CreateGuid(true);
        // The animals were listed here after the picture changed, or (not yet) before.
        here.state.NimboStamps[0].Animals = FromSeconds(c.kind == Case::AnimalNotListedYet ? kClockStart - 5 : kClockStart + 5);
        if (c.kind == Case::DeletedOnService || c.kind == Case::FullNewer) p.id = animal.PicID[1];
        if (c.kind == Case::DeletedOnService) p.deleted = true;
        put(p);
        const TDateTime before = here.state.NimboStamps[0].Pictures;
        here.account->AddAllMatching_Nimbo_DocuPics(here.state, kTank);
        EXPECT_DOUBLE_EQ(here.state.NimboStamps[0].Pictures, before) << "the documentation merge leaves the stamp";
        EXPECT_EQ(here.sync().AddAllMatching_Nimbo_AnimalPics(kTank), c.merged);
        EXPECT_EQ(animal.NrOfPics, c.pictures);
        if (c.pictures > 0) {
            EXPECT_EQ(animal.PicNote[1], QStringLiteral("hier 1"));
        }
        if (c.kind == Case::New) {
            EXPECT_EQ(animal.PicID[2], p.id);
            EXPECT_EQ(animal.PicNote[2], QStringLiteral("vom Dienst"));
            EXPECT_EQ(FileBytes(here.file(p.id)), p.bytes);
        }
        const TDateTime stamp = c.stampMoves ? serviceNow() : before;
        EXPECT_NEAR(here.state.NimboStamps[0].Pictures, stamp, kSameSecond);
        if (c.kind == Case::FullNew || c.kind == Case::FullNewer) {
            here.sync().Work.ID = p.id;
            EXPECT_EQ(here.sync().NimboPic2LocalAnimalPic(1), -4);
        }
    }
    fake.Set([](NimboFake::Switches& s) { s.headerWords.clear(); });
}

// ---- A picture changed on one installation arrives changed on the other --------------------

TEST_F(NimboPicturesTest, APictureRotatedOnOneInstallationArrivesRotatedOnTheOther) {
    a->logIn();
    b->logIn();
    if (HasFatalFailure()) return;
    TDocuPicRec& pic = a->addDocuPic(QSize(600, 300), QStringLiteral("quer"), editNow());
    const QString id = pic.ID;
    a->saveDocuPics();
    b->loadDocuPics();
    ASSERT_EQ(QImage(b->file(id)).size(), QSize(600, 300));

    // Rotated on the first installation, as its page marks it.
    tick(3);
    ASSERT_TRUE(RotateAndSaveJPG(a->file(id), true));
    pic.HasChanged = 1;
    pic.RequiresNimboUpload = true;
    pic.lastChanged = editNow();
    a->saveDocuPics();
    ASSERT_FALSE(pic.RequiresNimboUpload);

    tick();
    fake.ClearJournal();
    b->loadDocuPics();
    EXPECT_EQ(count("GET uploads/"), 1);
    const QImage arrived(b->file(id));
    EXPECT_EQ(arrived.size(), QSize(300, 600));
    EXPECT_EQ(FileBytes(b->file(id)), FileBytes(a->file(id)));
    // Counter-clockwise: the dark left half is now at the bottom.
    EXPECT_LT(qGray(arrived.pixel(150, 550)), 100);
    EXPECT_GT(qGray(arrived.pixel(150, 50)), 150);
    const QStringList left = QDir(b->folder()).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
}

// A change made here is stamped in UTC, as the service stamps its copies: a picture reduced
// offline on the second installation is newer than the copy the first one uploaded a moment
// before, in any time zone (this case also runs in a zone behind UTC), so the merge at the next
// login keeps the reduction and the next pass sends it.
TEST_F(NimboPicturesTest, APictureReducedOfflineOutlivesTheMergeAndReachesTheOtherInstallation) {
    // The fake's clock just behind the real one: the edits below are stamped by the program's clock.
    clock = QDateTime::currentSecsSinceEpoch() - 2;
    a->logIn();
    b->logIn();
    if (HasFatalFailure()) return;
    TDocuPicRec& pic = a->addDocuPic(QSize(1600, 800), QStringLiteral("breit"), serviceNow());
    const QString id = pic.ID;
    a->saveDocuPics();
    ASSERT_FALSE(pic.RequiresNimboUpload);
    b->loadDocuPics();
    ASSERT_EQ(QImage(b->file(id)).size(), QSize(1600, 800));

    b->logOut();
    const TPictureReduction r = ReduceStoredPictures(b->state, *b->account, PictureLimitWidth(3));
    ASSERT_EQ(r.reduced, 1);
    ASSERT_EQ(QImage(b->file(id)).size(), QSize(1280, 640));
    const QByteArray reduced = FileBytes(b->file(id));

    b->logIn();
    if (HasFatalFailure()) return;
    tick(3);
    // The load keeps the reduction over the older service copy and sends it up.
    b->loadDocuPics();
    ASSERT_EQ(b->state.LocalDocuPics.count(), 1);
    EXPECT_TRUE(FileBytes(b->file(id)) == reduced) << "the older service copy came back over the reduction";
    EXPECT_FALSE(b->state.LocalDocuPics[1].RequiresNimboUpload);
    EXPECT_TRUE(fake.Picture("U-1", (id + ".jpg").toStdString()) == reduced) << "the reduction did not reach the service";

    a->loadDocuPics();
    EXPECT_EQ(QImage(a->file(id)).size(), QSize(1280, 640));
}

// ---- Two installations edit different pictures ----------------------------------------------

TEST_F(NimboPicturesTest, TwoInstallationsLoseNoPictureInEitherOrder) {
    for (const bool aFirst : {true, false}) {
        SCOPED_TRACE(aFirst ? "A synchronises first" : "B synchronises first");
        fake.ClearStore();
        Installation ia(fake), ib(fake);
        ia.logIn();
        ib.logIn();
        if (HasFatalFailure()) return;
        // What both start from: a documentation picture and an animal with one picture, made on A
        // and taken by B.
        const QString animalID = CreateGuid(true);
        ia.addAnimal(animalID, QStringLiteral("Doktorfisch")).NeedsNimboUpdate = 1;
        ia.addAnimalPic(ia.animal(animalID), QSize(300, 200), QStringLiteral("Tier alt"), editNow());
        const QString animalOld = ia.animal(animalID).PicID[1];
        const QString docuOld = ia.addDocuPic(QSize(400, 300), QStringLiteral("Riff alt"), editNow()).ID;
        ia.saveDocuPics();
        ia.saveAnimals();
        tick();
        ib.synchronise();
        ASSERT_EQ(ib.findDocuPic(docuOld), 1);
        ASSERT_EQ(ib.animalPicNote(animalID, animalOld), QStringLiteral("Tier alt"));

        // Offline, A adds a documentation picture and edits the animal and its picture; B edits
        // the documentation picture and adds a picture to the animal. Each page saves.
        tick();
        ia.logOut();
        ib.logOut();
        const QString docuNew = ia.addDocuPic(QSize(500, 250), QStringLiteral("neu auf A"), editNow()).ID;
        ia.saveDocuPics();
        TAnimalRec& onA = ia.animal(animalID);
        onA.PicNote[1] = QStringLiteral("Tier neu auf A");
        onA.PicNeedsNimboUpdate[1] = 1;
        onA.PicFileLastChanged[1] = editNow();
        onA.note = QStringLiteral("Notiz von A");
        onA.NeedsNimboUpdate = 1;
        onA.lastChanged = editNow();
        onA.LocDataHasChanged = true;
        ia.saveAnimals();
        TDocuPicRec& onB = ib.state.LocalDocuPics[ib.findDocuPic(docuOld)];
        onB.note = QStringLiteral("Riff neu auf B");
        onB.HasChanged = 1;
        onB.lastChanged = editNow();
        ib.saveDocuPics();
        ib.addAnimalPic(ib.animal(animalID), QSize(200, 320), QStringLiteral("neu auf B"), editNow());
        const QString animalNew = ib.animal(animalID).PicID[2];
        ib.animal(animalID).LocDataHasChanged = true;
        ib.saveAnimals();

        // Logged in again: each synchronises in turn, then the first once more.
        ia.logIn();
        ib.logIn();
        if (HasFatalFailure()) return;
        Installation& first = aFirst ? ia : ib;
        Installation& second = aFirst ? ib : ia;
        for (Installation* i : {&first, &second, &first}) {
            tick();
            i->synchronise();
        }
        // The files as made: the new documentation picture on A, the new animal picture on B.
        const QByteArray docuBytes = FileBytes(ia.file(docuOld)), docuNewBytes = FileBytes(ia.file(docuNew));
        const QByteArray animalBytes = FileBytes(ia.file(animalOld)), animalNewBytes = FileBytes(ib.file(animalNew));
        ASSERT_FALSE(docuNewBytes.isEmpty());
        ASSERT_FALSE(animalNewBytes.isEmpty());
        for (Installation* i : {&ia, &ib}) {
            SCOPED_TRACE(i == &ia ? "on A" : "on B");
            ASSERT_EQ(i->state.LocalDocuPics.count(), 2);
            ASSERT_GT(i->findDocuPic(docuOld), 0);
            ASSERT_GT(i->findDocuPic(docuNew), 0);
            EXPECT_EQ(i->state.LocalDocuPics[i->findDocuPic(docuOld)].note, QStringLiteral("Riff neu auf B"));
            EXPECT_EQ(i->state.LocalDocuPics[i->findDocuPic(docuNew)].note, QStringLiteral("neu auf A"));
            EXPECT_EQ(FileBytes(i->file(docuOld)), docuBytes);
            EXPECT_EQ(FileBytes(i->file(docuNew)), docuNewBytes);
            ASSERT_EQ(i->state.LocalAnimals.count(), 1);
            EXPECT_EQ(i->animal(animalID).NrOfPics, 2);
            EXPECT_EQ(i->animal(animalID).note, QStringLiteral("Notiz von A"));
            EXPECT_EQ(i->animalPicNote(animalID, animalOld), QStringLiteral("Tier neu auf A"));
            EXPECT_EQ(i->animalPicNote(animalID, animalNew), QStringLiteral("neu auf B"));
            EXPECT_EQ(FileBytes(i->file(animalOld)), animalBytes);
            EXPECT_EQ(FileBytes(i->file(animalNew)), animalNewBytes);
            // The next start holds them too.
            Installation next(fake, i->dataFolder);
            EXPECT_EQ(LoadAllDocuPics_Local(next.state, next.folder(), QStringLiteral("Riff")), 2);
            LoadAllAnimals_Local(next.state, next.folder(), next.state.TankList[0]);
            EXPECT_EQ(next.animalPicNote(animalID, animalOld), QStringLiteral("Tier neu auf A"));
            EXPECT_EQ(next.animalPicNote(animalID, animalNew), QStringLiteral("neu auf B"));
        }
        EXPECT_EQ(fake.Picture("U-1", (docuNew + ".jpg").toStdString()), docuNewBytes);
        EXPECT_EQ(fake.Picture("U-1", (animalNew + ".jpg").toStdString()), animalNewBytes);
    }
}

// ---- Deletions -----------------------------------------------------------------------------

TEST_F(NimboPicturesTest, PicturesDeletedOfflineAreNeverSentAgainAndEndAsTombstones) {
    a->logIn();
    if (HasFatalFailure()) return;
    TDocuPicRec& docu = a->addDocuPic(QSize(200, 100), QStringLiteral("weg damit"), editNow());
    const TDocuPicRec d = docu;
    TAnimalRec& animal = a->addAnimal(CreateGuid(true), QStringLiteral("Garnele"));
    a->addAnimalPic(animal, QSize(200, 100), QStringLiteral("eins"), editNow());
    a->addAnimalPic(animal, QSize(200, 100), QStringLiteral("zwei"), editNow());
    const QString gone = animal.PicID[1], goneThumb = animal.PicThumbID[1], goneJournal = animal.PicJournalID[1];
    a->saveDocuPics();
    EXPECT_EQ(a->sync().Sychronize_AnimalsPics_2Nimbo(kTank), 2);
    ASSERT_TRUE(liveOnFake("pictures/", d.ID + ".jpg"));
    ASSERT_TRUE(liveOnFake("pictures/", gone + ".jpg"));

    // Offline: deleted here, a documentation picture edited just before.
    a->logOut();
    docu.HasChanged = 1;
    DeleteDocuPicture(a->state, *a->account, 1);
    DeleteAnimalPicture(a->state, *a->account, 1, 1);
    ASSERT_TRUE(a->state.LocalDocuPics[1].RequiresNimboUpload) << "its journal entry could not be deleted";
    a->saveDocuPics();
    QString error;
    ASSERT_TRUE(SaveAllAnimals_Local(a->state, a->folder(), kTank, &error)) << error.toStdString();
    EXPECT_EQ(LoadPendingNimboDeletions(a->folder()).size(), 6u);

    // The next start, logged in, with every stamp back at the start: the save sends the six
    // pending deletions and nothing else of the deleted pictures, and the merges do not bring
    // them back.
    Installation next(fake, a->dataFolder);
    LoadAllDocuPics_Local(next.state, next.folder(), QStringLiteral("Riff"));
    LoadAllAnimals_Local(next.state, next.folder(), next.state.TankList[0]);
    next.logIn();
    if (HasFatalFailure()) return;
    ASSERT_EQ(next.state.LocalAnimals.count(), 1);
    ASSERT_EQ(next.state.LocalAnimals[1].NrOfPics, 1);
    fake.ClearJournal();
    next.saveDocuPics();
    next.sync().Sychronize_AnimalsPics_2Nimbo(kTank);
    std::vector<std::string> deletions;
    for (const NimboFake::Request& r : fake.JournalOf("service")) {
        if (r.target.find("delete.json") != std::string::npos) {
            deletions.push_back(r.target.substr(r.target.rfind('/') + 1) + " " + r.body);
            continue;
        }
        for (const QString& id : {d.ID, d.thumbID, d.journalID, gone, goneThumb, goneJournal})
            EXPECT_EQ((r.target + r.body).find(id.toStdString()), std::string::npos) << r.method << " " << r.target << " " << r.body;
    }
    const auto body = [](const char* key, const QString& value) { return std::string("delete.json {\"") + key + "\":\"" + value.toStdString() + "\"}"; };
    EXPECT_EQ(deletions, (std::vector<std::string>{body("pictureID", d.ID + ".jpg"), body("pictureID", d.thumbID + "_thumb.jpg"),
                                                   body("journalID", d.journalID), body("pictureID", gone + ".jpg"),
                                                   body("pictureID", goneThumb + "_thumb.jpg"), body("journalID", goneJournal)}));
    EXPECT_TRUE(LoadPendingNimboDeletions(next.folder()).empty());
    next.account->LoadAllJournalsFromNimbo(next.state, kTank);
    next.account->AddAllMatching_Nimbo_DocuPics(next.state, kTank);
    next.account->AddAllMatching_Nimbo_AnimalPics(next.state, kTank);
    EXPECT_EQ(BuildDocuPicIDArray(next.state), 0);
    EXPECT_EQ(next.state.LocalAnimals[1].NrOfPics, 1);
    EXPECT_EQ(next.state.LocalAnimals[1].PicNote[1], QStringLiteral("zwei"));
    EXPECT_FALSE(QFile::exists(next.file(gone)));
    EXPECT_FALSE(QFile::exists(next.file(d.ID)));
    for (const QString& id : {d.ID, gone}) EXPECT_TRUE(tombstone("pictures/", id + ".jpg")) << id.toStdString();
    for (const QString& id : {d.journalID, goneJournal}) EXPECT_TRUE(tombstone("journals/", id)) << id.toStdString();
    for (const QString& name : {d.ID + ".jpg", d.thumbID + "_thumb.jpg", gone + ".jpg", goneThumb + "_thumb.jpg"})
        EXPECT_TRUE(fake.Picture("U-1", name.toStdString()).isEmpty()) << name.toStdString();
    EXPECT_TRUE(liveOnFake("pictures/", next.state.LocalAnimals[1].PicID[1] + ".jpg")) << "the other picture stays";
}

TEST_F(NimboPicturesTest, ARepeatedDeletionOfAPictureTheServiceNoLongerHoldsIsDone) {
    a->logIn();
    if (HasFatalFailure()) return;
    const TNimboCredentials login{QStringLiteral("reef@example.org"), QStringLiteral("s3cret")};
    TNimboTransport& t = a->account->Transport;
    for (const bool unknownOk : {true, false}) {
        SCOPED_TRACE(unknownOk ? "the service accepts deletions of what it does not hold" : "the service refuses them");
        fake.Set([](NimboFake::Switches& s) { s.deleteUnknownOk = true; });
        tick();
        const TDocuPicRec p = a->addDocuPic(QSize(200, 100), QStringLiteral("x"), editNow());
        a->saveDocuPics();
        ASSERT_TRUE(liveOnFake("pictures/", p.ID + ".jpg"));
        fake.Set([=](NimboFake::Switches& s) { s.deleteUnknownOk = unknownOk; });
        if (!unknownOk) {
            // The thumbnail of a picture the service still lists as live: refused, and not done.
            EXPECT_FALSE(Delete_Nimbo_picture(t, login, p.thumbID, true));
            EXPECT_TRUE(t.NimboEntityError.startsWith(QStringLiteral("Error responded deleting an Nimbo-picture entry: ")));
        }
        EXPECT_TRUE(Delete_Nimbo_picture(t, login, p.ID, false)) << t.NimboEntityError.toStdString();
        EXPECT_TRUE(Delete_Nimbo_picture(t, login, p.thumbID, true)) << t.NimboEntityError.toStdString();
        // Once more, after both went through.
        fake.ClearJournal();
        EXPECT_TRUE(Delete_Nimbo_picture(t, login, p.ID, false)) << t.NimboEntityError.toStdString();
        EXPECT_TRUE(Delete_Nimbo_picture(t, login, p.thumbID, true)) << t.NimboEntityError.toStdString();
        EXPECT_TRUE(t.NimboEntityError.isEmpty());
        EXPECT_EQ(count("POST pictures/delete.json"), 2);
        EXPECT_EQ(count("GET pictures/changed.json"), unknownOk ? 0 : 2) << "a refusal asks what the service still holds";
        EXPECT_TRUE(tombstone("pictures/", p.ID + ".jpg"));
    }
    // A request that fails is no deletion.
    fake.AddFault("pictures/delete.json", NimboFake::Fault::Http500);
    EXPECT_FALSE(Delete_Nimbo_picture(t, login, a->state.LocalDocuPics[1].ID, false));
    EXPECT_TRUE(t.NimboEntityError.startsWith(QStringLiteral("Exception deleting an Nimbo-picture entry: ")));
    fake.Set([](NimboFake::Switches& s) { s.deleteUnknownOk = true; });
}

// ---- Identifiers that cannot name a file ---------------------------------------------------

TEST_F(NimboPicturesTest, HostileIdentifiersWriteAndDeleteNothingOutsideTheTanksFolder) {
    b->logIn();
    if (HasFatalFailure()) return;
    const QString outside = b->dir.path();
    // Files a deletion must not reach: beside the data folder and inside it, beside the tank's.
    const QString victims[] = {outside + QStringLiteral("/x.jpg"), outside + QStringLiteral("/y.jpg"), b->dataFolder + QStringLiteral("/x.jpg"),
                               b->dataFolder + QStringLiteral("/victim.jpg")};
    for (const QString& v : victims) WriteJpeg(v, QSize(10, 10));
    const QString animalID = CreateGuid(true);
    b->addAnimal(animalID, QStringLiteral("Krabbe"));
    // The identifiers as the listing spells them ("id" with ".jpg", "thumbID" with "_thumb.jpg").
    struct Hostile {
        const char* id;
        const char* thumb;
        bool deleted;
        bool animal;
    };
    const Hostile hostile[] = {
        {"..", "T1", false, false},       {"../x", "T2", false, false}, {"../../x.jpg", "T3", false, false}, {"P4", "../t", false, false},
        {"../victim", "T5", true, false}, {"../../y", "T6", true, false}, {"../y", "T7", false, true},       {"P8", "../../t", false, true},
    };
    for (const Hostile& h : hostile) {
        ServicePic p = newServicePic(QStringLiteral("böse"), kClockStart, h.animal ? animalID : QString());
        p.id = QString::fromLatin1(h.id);
        p.id.remove(QStringLiteral(".jpg"));
        p.thumb = QString::fromLatin1(h.thumb);
        p.deleted = h.deleted;
        put(p);
    }
    // A name with characters that mean something in an address is one segment of the path.
    ServicePic odd = newServicePic(QStringLiteral("Name mit #?"), kClockStart);
    odd.id = QStringLiteral("PIC#1?X%20");
    put(odd);

    QStringList before;
    for (QDirIterator it(outside, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) before << it.next();
    fake.ClearJournal();
    b->loadDocuPics();
    b->account->AddAllMatching_Nimbo_AnimalPics(b->state, kTank);

    QStringList after;
    for (QDirIterator it(outside, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) after << it.next();
    after.removeAll(b->file(odd.id));
    after.removeAll(QDir(b->folder()).filePath(DocuPicFileName));
    before.sort();
    after.sort();
    EXPECT_EQ(after.join('\n').toStdString(), before.join('\n').toStdString()) << "no file made or deleted but the one picture and the list";
    for (const QString& v : victims) EXPECT_TRUE(QFile::exists(v)) << v.toStdString();
    ASSERT_EQ(b->state.LocalDocuPics.count(), 1);
    EXPECT_EQ(b->state.LocalDocuPics[1].ID, odd.id);
    EXPECT_EQ(FileBytes(b->file(odd.id)), odd.bytes);
    EXPECT_EQ(b->state.LocalAnimals[1].NrOfPics, 0);
    EXPECT_EQ(requests(), (std::vector<std::string>{"GET journals/changed.json?date=1970-01-01%2000:00:00",
                                                    "GET pictures/changed.json?date=1970-01-01%2000:00:00",
                                                    "GET uploads/PIC%231%3FX%2520.jpg",
                                                    "GET pictures/changed.json?date=1970-01-01%2000:00:00"}));
    const QString& errors = b->account->Transport.NimboErrors;
    for (const char* id : {"..", "../x", "../../x", "../t", "../victim", "../../y", "../y", "../../t"})
        EXPECT_TRUE(errors.contains(UnsafeNameMessage(UnsafeName::PictureID, QString::fromLatin1(id)))) << id;
    EXPECT_EQ(b->sync().Refused, 2) << "the animal pictures' merge refused two";
}

TEST_F(NimboPicturesTest, ADownloadFollowsNoLinkAndLeavesNoPartOfItself) {
    b->logIn();
    if (HasFatalFailure()) return;
    const TNimboCredentials login{QStringLiteral("reef@example.org"), QStringLiteral("s3cret")};
    const QString id = CreateGuid(true);
    const QString target = QDir(b->folder()).filePath(id + QStringLiteral(".jpg"));
    QTemporaryDir tmp;
    const QByteArray served = WriteJpeg(tmp.filePath(QStringLiteral("s.jpg")), QSize(64, 48));
    fake.SetPicture("U-1", (id + ".jpg").toStdString(), served);
    // A link in the picture's place, to a file beside the data folder or to another of the tank's.
    const QString outside = b->dir.filePath(QStringLiteral("elsewhere.jpg")), inside = QDir(b->folder()).filePath(QStringLiteral("other.jpg"));
    struct Case {
        const char* what;
        QString linkTo;
        bool replace;
        const char* error;
    };
    const Case cases[] = {
        {"to a file outside, kept", outside, false, "is in use"},
        {"to a file outside, replaced", outside, true, "is in use"},
        {"to a file of the tank, kept", inside, false, "already exists"},
        {"to a file of the tank, replaced", inside, true, "is in use"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(target);
        const QByteArray kept = WriteJpeg(c.linkTo, QSize(10, 10));
        ASSERT_TRUE(QFile::link(c.linkTo, target));
        fake.ClearJournal();
        QString error;
        Download_NimboPicture(b->account->Transport, login, id, b->folder(), error, c.replace);
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.error))) << error.toStdString();
        EXPECT_TRUE(requests().empty());
        EXPECT_TRUE(QFileInfo(target).isSymLink());
        EXPECT_EQ(FileBytes(c.linkTo), kept) << "the link's target is untouched";
    }
    // A regular file is replaced; a transfer that breaks off leaves the old file and no part.
    QFile::remove(target);
    QFile::remove(inside);
    const QByteArray old = WriteJpeg(target, QSize(20, 20));
    fake.AddFault("uploads/", NimboFake::Fault::CloseConnection);
    QString error;
    Download_NimboPicture(b->account->Transport, login, id, b->folder(), error, true);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Picture couldn't be downloaded: "))) << error.toStdString();
    EXPECT_EQ(FileBytes(target), old);
    Download_NimboPicture(b->account->Transport, login, id, b->folder(), error, true);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(FileBytes(target), served);
    EXPECT_EQ(QDir(b->folder()).entryList(QDir::Files | QDir::Hidden), QStringList{id + QStringLiteral(".jpg")});
}


// Only a whole picture that decodes replaces one: a body the service sends with a 2xx status that
// is an error page, a short reply or a picture cut short leaves the file there as it was, and
// takes no free name either.
TEST_F(NimboPicturesTest, ADownloadThatIsNoWholePictureReplacesNone) {
    b->logIn();
    if (HasFatalFailure()) return;
    const TNimboCredentials login{QStringLiteral("reef@example.org"), QStringLiteral("s3cret")};
    QTemporaryDir tmp;
    const QByteArray whole = WriteJpeg(tmp.filePath(QStringLiteral("s.jpg")), QSize(64, 48));
    const struct {
        const char* what;
        QByteArray served;
    } cases[] = {
        {"an error page", "<html><head><title>503</title></head><body>Service Unavailable</body></html>"},
        {"twenty bytes of JSON", "{\"response\":\"ERR\"}"},
        {"a picture cut short", whole.left(whole.size() / 2)},
        {"nothing", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool present : {true, false}) {
            const QString id = CreateGuid(true);
            const QString target = QDir(b->folder()).filePath(id + QStringLiteral(".jpg"));
            const QByteArray old = present ? WriteJpeg(target, QSize(20, 20)) : QByteArray();
            fake.SetPicture("U-1", (id + ".jpg").toStdString(), c.served);
            QString error;
            Download_NimboPicture(b->account->Transport, login, id, b->folder(), error, true);
            EXPECT_TRUE(error.startsWith(QStringLiteral("Picture couldn't be downloaded: "))) << error.toStdString();
            EXPECT_EQ(QFileInfo::exists(target), present);
            EXPECT_EQ(FileBytes(target), old);
            Download_NimboPicture(b->account->Transport, login, id, b->folder(), error, false);
            EXPECT_EQ(QFileInfo::exists(target), present);
            // The picture, once the service has it whole.
            fake.SetPicture("U-1", (id + ".jpg").toStdString(), whole);
            Download_NimboPicture(b->account->Transport, login, id, b->folder(), error, true);
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            EXPECT_EQ(FileBytes(target), whole);
            QFile::remove(target);
        }
    }
    EXPECT_TRUE(QDir(b->folder()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "no part of a download is left";
}


// The service lists the pictures in the order they last changed; the second installation keeps the
// keeper's order all the same: pictures added online one at a time, two added offline and sent
// together, and two re-noted afterwards.
TEST_F(NimboPicturesTest, AnAnimalsPicturesArriveInTheKeepersOrder) {
    fake.Set([](NimboFake::Switches& s) { s.listInChangeOrder = true; });
    a->logIn();
    b->logIn();
    if (HasFatalFailure()) return;
    const QString id = CreateGuid(true);
    TAnimalRec& animal = a->addAnimal(id, QStringLiteral("Doktorfisch"));
    const auto add = [&](int k) {
        tick();
        a->addAnimalPic(animal, QSize(120 + 10 * k, 80), QStringLiteral("Bild %1").arg(k), editNow());
    };
    for (int k = 1; k <= 3; ++k) {
        add(k);
        EXPECT_EQ(a->sync().Sychronize_AnimalsPics_2Nimbo(kTank), 1);
    }
    a->logOut();
    add(4);
    add(5);
    a->logIn();
    tick();
    EXPECT_EQ(a->sync().Sychronize_AnimalsPics_2Nimbo(kTank), 2);
    for (const int k : {1, 3}) {
        tick();
        animal.PicNote[size_t(k)] += QStringLiteral(" (neu)");
        animal.PicNeedsNimboUpdate[size_t(k)] = 1;
        animal.PicFileLastChanged[size_t(k)] = editNow();
        EXPECT_EQ(a->sync().Sychronize_AnimalsPics_2Nimbo(kTank), 1);
    }
    QStringList keepers;
    for (int k = 1; k <= animal.NrOfPics; ++k) keepers << animal.PicID[size_t(k)];
    ASSERT_EQ(keepers.size(), 5);

    TAnimalRec& there = b->addAnimal(id, QStringLiteral("Doktorfisch"));
    tick();
    b->account->AddAllMatching_Nimbo_AnimalPics(b->state, kTank);
    QStringList arrived;
    for (int k = 1; k <= there.NrOfPics; ++k) arrived << there.PicID[size_t(k)];
    EXPECT_EQ(arrived.join(QLatin1Char(' ')).toStdString(), keepers.join(QLatin1Char(' ')).toStdString());
    EXPECT_EQ(there.PicNote[1], QStringLiteral("Bild 1 (neu)"));
    // Saved and loaded again, the order stays.
    b->saveAnimals();
    b->state.LocalAnimals.clear();
    ASSERT_EQ(LoadAllAnimals_Local(b->state, b->folder(), b->state.TankList[0]), 1);
    arrived.clear();
    for (int k = 1; k <= b->state.LocalAnimals[1].NrOfPics; ++k) arrived << b->state.LocalAnimals[1].PicID[size_t(k)];
    EXPECT_EQ(arrived.join(QLatin1Char(' ')).toStdString(), keepers.join(QLatin1Char(' ')).toStdString());
}


// A phone photo of 48 megapixels already among an animal's pictures goes up once, with its
// thumbnail, like a small one; the next pass sends nothing.
TEST_F(NimboPicturesTest, APhotoOfManyMegapixelsGoesUpOnceWithItsThumbnail) {
    a->logIn();
    if (HasFatalFailure()) return;
    TAnimalRec& animal = a->addAnimal(CreateGuid(true), QStringLiteral("Doktorfisch"));
    a->addAnimalPic(animal, QSize(8000, 6000), QStringLiteral("vom Telefon"), editNow());
    fake.ClearJournal();
    EXPECT_EQ(a->sync().Sychronize_AnimalsPics_2Nimbo(kTank), 1);
    EXPECT_EQ(count("POST pictures/uplpic.json"), 2);
    const QByteArray thumb = fake.Picture("U-1", (animal.PicThumbID[1] + QStringLiteral("_thumb.jpg")).toStdString());
    EXPECT_EQ(QImage::fromData(thumb).size(), QSize(640, 480));
    EXPECT_EQ(animal.PicNeedsNimboUpdate[1], 0);
    EXPECT_FALSE(animal.PicFileToBeUploaded[1]);
    fake.ClearJournal();
    EXPECT_EQ(a->sync().Sychronize_AnimalsPics_2Nimbo(kTank), 0);
    EXPECT_TRUE(requests().empty());
}

} // namespace
