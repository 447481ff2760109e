// Two installations of the program with one account against the loopback fake, for the animals,
// their pictures and the documentation pictures: each case one way an edit was lost, a picture
// never arrived or a deletion did not travel. Every case runs against a service that refuses an
// update older than its copy (so that a deletion stays) and against one that takes every update
// (and so revives a deleted record that is sent again).
#include <QCryptographicHash>
#include <gtest/gtest.h>

#include <functional>

#include "FakeNetwork.h"
#include "NimboFake.h"
#include "ProgramInstallation.h"
#include "ServiceView.h"
#include "core/Clock.h"
#include "core/DateTime.h"
#include "i18n/TextTable.h"
#include "support/ProcessState.h"
#include "tables/BuiltInTables.h"

namespace {

std::string Sha256(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString(); }

class LivestockSync : public ProgramInstallationsTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ProgramInstallationsTest::SetUp();
        if (HasFatalFailure()) return;
        fake.Set([](NimboFake::Switches& s) { s.refuseOlderUpdate = GetParam(); });
    }
    // The next moment of a user, in a second of its own.
    void later(int seconds = 3) { clockMs = (clockMs.load() / 1000 + seconds) * 1000 + 400; }
    std::unique_ptr<ProgramInstallation> run(InstallationDisk& disk, bool online = true) {
        return std::make_unique<ProgramInstallation>(fake, disk, online);
    }
    // On an empty service, installation a with a tank, and b that has taken it (on the disks of
    // one case of a table, or the test's own).
    void twoInstallations() { twoInstallations(diskA, diskB); }
    void twoInstallations(InstallationDisk& one, InstallationDisk& two) {
        fake.ClearStore();
        a = run(one);
        tankID = a->addTank(QStringLiteral("Reef"), 300, QString());
        later();
        b = run(two);
        ASSERT_EQ(b->state.TankCount, 1);
    }
    std::string serviceText(const std::string& stem, const QString& id, const char* member) {
        NimboFake::Record r;
        if (!fake.Find("U-1", stem, id.toStdString(), &r)) return "(none)";
        return r.members.contains(member) && r.members[member].is_string() ? r.members[member].get<std::string>() : std::string("(none)");
    }
    std::string servicePicture(const QString& id) { return Sha256(fake.Picture("U-1", (id + QStringLiteral(".jpg")).toStdString())); }
    std::string localPicture(const ProgramInstallation& q, const QString& id) { return Sha256(FileBytes(q.pictureFile(id))); }
    static int animalOf(const ProgramInstallation& q, const QString& id) {
        for (int i = 1; i <= q.state.LocalAnimals.count(); ++i)
            if (q.state.LocalAnimals[i].ID == id && !q.state.LocalAnimals[i].LocallyDeletedAni) return i;
        return 0;
    }
    static int docuOf(const ProgramInstallation& q, const QString& id) {
        for (int i = 1; i <= q.state.LocalDocuPics.count(); ++i)
            if (q.state.LocalDocuPics[i].ID == id && !q.state.LocalDocuPics[i].LocallyDeleted) return i;
        return 0;
    }
    static int pictureOf(const TAnimalRec& animal, const QString& id) {
        for (int k = 1; k <= animal.NrOfPics; ++k)
            if (animal.PicID[static_cast<size_t>(k)] == id) return k;
        return 0;
    }

    // One picture of a case: a documentation picture, or an animal's picture with its animal.
    struct TPicture {
        bool ofAnimal = false;
        QString animal, id;
    };
    static TPicture addPicture(ProgramInstallation& q, bool ofAnimal, QColor colour) {
        TPicture p{ofAnimal, {}, {}};
        if (!ofAnimal) {
            p.id = q.addDocuPicture(colour);
            return p;
        }
        p.animal = q.addAnimal(QStringLiteral("Goby"), QString());
        p.id = q.addAnimalPicture(animalOf(q, p.animal), colour);
        return p;
    }
    static bool holds(const ProgramInstallation& q, const TPicture& p) {
        if (!p.ofAnimal) return docuOf(q, p.id) > 0;
        const int i = animalOf(q, p.animal);
        return i > 0 && pictureOf(q.state.LocalAnimals[i], p.id) > 0;
    }
    static void deletePicture(ProgramInstallation& q, const TPicture& p) {
        if (!p.ofAnimal) return q.deleteDocuPicture(docuOf(q, p.id));
        const int i = animalOf(q, p.animal);
        q.deleteAnimalPicture(i, pictureOf(q.state.LocalAnimals[i], p.id));
    }
    // Rotated, or given a note.
    static void editPicture(ProgramInstallation& q, const TPicture& p, bool rotate) {
        const QString note = QStringLiteral("edited");
        if (!p.ofAnimal) {
            if (rotate) q.rotateDocuPicture(docuOf(q, p.id));
            else q.renoteDocuPicture(docuOf(q, p.id), note);
            return;
        }
        const int i = animalOf(q, p.animal);
        const int k = pictureOf(q.state.LocalAnimals[i], p.id);
        if (rotate) q.rotateAnimalPicture(i, k);
        else q.renoteAnimalPicture(i, k, note);
    }

    InstallationDisk diskA, diskB;
    std::unique_ptr<ProgramInstallation> a, b;
    QString tankID;
};

INSTANTIATE_TEST_SUITE_P(Services, LivestockSync, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "KeepingDeletions" : "TakingEveryUpdate"; });

// An edit made offline goes up with the next tank load or "Synchronize data", not only with the
// next edit made online; a restart between keeps it waiting. The other installation then holds
// it, and a later edit there is what both hold in the end.
TEST_P(LivestockSync, AnOfflineEditGoesUpWithTheNextSynchronisation) {
    struct Case {
        const char* what;
        std::function<void(ProgramInstallation&, const QString&)> edit; // the edit on the record of that identifier
        std::function<QString(ProgramInstallation&, const QString&)> shown;
        bool restart;
    };
    const auto animalNote = [](ProgramInstallation& q, const QString& id) {
        const int i = animalOf(q, id);
        return i > 0 ? q.state.LocalAnimals[i].note : QStringLiteral("(missing)");
    };
    const auto docuNote = [](ProgramInstallation& q, const QString& id) {
        const int i = docuOf(q, id);
        return i > 0 ? q.state.LocalDocuPics[i].note : QStringLiteral("(missing)");
    };
    const Case cases[] = {
        {"an animal", [](ProgramInstallation& q, const QString& id) { q.editAnimal(animalOf(q, id), QStringLiteral("offline")); }, animalNote,
         false},
        {"an animal, restarted", [](ProgramInstallation& q, const QString& id) { q.editAnimal(animalOf(q, id), QStringLiteral("offline")); },
         animalNote, true},
        {"a documentation picture", [](ProgramInstallation& q, const QString& id) { q.renoteDocuPicture(docuOf(q, id), QStringLiteral("offline")); },
         docuNote, false},
        {"a documentation picture, restarted",
         [](ProgramInstallation& q, const QString& id) { q.renoteDocuPicture(docuOf(q, id), QStringLiteral("offline")); }, docuNote, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.ClearStore();
        InstallationDisk one, two;
        auto x = run(one);
        x->addTank(QStringLiteral("Reef"), 300, QString());
        later();
        const bool animal = QString::fromLatin1(c.what).startsWith(QLatin1String("an animal"));
        const QString id = animal ? x->addAnimal(QStringLiteral("Clownfish"), QStringLiteral("first")) : x->addDocuPicture(QColor(200, 40, 40));
        ASSERT_FALSE(id.isEmpty());
        later();
        auto y = run(two);
        ASSERT_EQ(c.shown(*y, id), animal ? QStringLiteral("first") : QString());
        later();
        x->goOffline();
        c.edit(*x, id);
        later();
        if (c.restart) {
            x->close();
            x.reset();
            x = run(one, false);
            ASSERT_EQ(c.shown(*x, id), QStringLiteral("offline")) << "the offline edit was lost with the restart";
            later();
        }
        x->goOnline();
        x->synchronise();
        EXPECT_EQ(serviceText(animal ? "animals/" : "pictures/", animal ? id : id + QStringLiteral(".jpg"), "note"), "offline");
        later();
        y->synchronise();
        EXPECT_EQ(c.shown(*y, id), QStringLiteral("offline"));
        // The other computer's later edit is what both hold.
        later();
        if (animal) y->editAnimal(animalOf(*y, id), QStringLiteral("later elsewhere"));
        else y->renoteDocuPicture(docuOf(*y, id), QStringLiteral("later elsewhere"));
        later();
        x->synchronise();
        EXPECT_EQ(c.shown(*x, id), QStringLiteral("later elsewhere"));
        EXPECT_EQ(c.shown(*y, id), QStringLiteral("later elsewhere"));
    }
}

// A picture added to an animal offline is in the animal's file at once: "Synchronize data", which
// reads the tank's files anew, keeps it and sends it up.
TEST_P(LivestockSync, AnAnimalPictureAddedOfflineIsKeptUntilItGoesUp) {
    twoInstallations();
    if (HasFatalFailure()) return;
    const QString animal = a->addAnimal(QStringLiteral("Blenny"), QString());
    later();
    a->goOffline();
    const QString pic = a->addAnimalPicture(animalOf(*a, animal), QColor(250, 90, 10));
    later();
    a->goOnline();
    a->synchronise();
    ASSERT_GT(animalOf(*a, animal), 0);
    EXPECT_GT(pictureOf(a->state.LocalAnimals[animalOf(*a, animal)], pic), 0) << "the picture was not in the animal's file";
    EXPECT_EQ(servicePicture(pic), localPicture(*a, pic));
    later();
    b->synchronise();
    ASSERT_GT(animalOf(*b, animal), 0);
    EXPECT_GT(pictureOf(b->state.LocalAnimals[animalOf(*b, animal)], pic), 0);
    EXPECT_EQ(localPicture(*b, pic), localPicture(*a, pic));
}

// Two installations add a picture each to one animal, one of them offline: both show the two
// pictures in the same order, the order they were added in.
TEST_P(LivestockSync, PicturesAddedOnTwoInstallationsShowInOneOrder) {
    twoInstallations();
    if (HasFatalFailure()) return;
    const QString animal = a->addAnimal(QStringLiteral("Wrasse"), QString());
    later();
    b->synchronise();
    ASSERT_GT(animalOf(*b, animal), 0);
    later();
    a->goOffline();
    const QString first = a->addAnimalPicture(animalOf(*a, animal), QColor(10, 200, 200));
    later();
    const QString second = b->addAnimalPicture(animalOf(*b, animal), QColor(200, 10, 200));
    later();
    a->goOnline();
    for (ProgramInstallation* q : {a.get(), b.get(), a.get()}) {
        later();
        q->synchronise();
    }
    for (ProgramInstallation* q : {a.get(), b.get()}) {
        const TAnimalRec& x = q->state.LocalAnimals[animalOf(*q, animal)];
        ASSERT_EQ(x.NrOfPics, 2);
        EXPECT_EQ(x.PicID[1], first);
        EXPECT_EQ(x.PicID[2], second);
    }
}

// A picture whose file cannot be fetched once arrives with the next synchronisation: the record
// is not taken without its file, and the picture stamp does not move past it.
TEST_P(LivestockSync, APictureWhoseDownloadFailedArrivesLater) {
    twoInstallations();
    if (HasFatalFailure()) return;
    const QString animal = a->addAnimal(QStringLiteral("Tang"), QString());
    const QString animalPic = a->addAnimalPicture(animalOf(*a, animal), QColor(30, 160, 60));
    const QString docu = a->addDocuPicture(QColor(40, 40, 200));
    later();
    fake.AddFault("uploads/", NimboFake::Fault::Http500, 2);
    b->synchronise();
    ASSERT_GT(animalOf(*b, animal), 0);
    later();
    b->synchronise();
    const int i = animalOf(*b, animal);
    ASSERT_GT(i, 0);
    const int k = pictureOf(b->state.LocalAnimals[i], animalPic);
    EXPECT_GT(k, 0) << "the animal's picture never arrived";
    EXPECT_EQ(localPicture(*b, animalPic), localPicture(*a, animalPic));
    EXPECT_GT(docuOf(*b, docu), 0) << "the documentation picture never arrived";
    EXPECT_EQ(localPicture(*b, docu), localPicture(*a, docu));
    // And it stays after a restart.
    b->close();
    b = run(diskB);
    EXPECT_GT(docuOf(*b, docu), 0);
    EXPECT_EQ(localPicture(*b, docu), servicePicture(docu));
}

// When the listing of the animals fails once, the animal arrives with the next synchronisation,
// and its pictures with it.
TEST_P(LivestockSync, AnAnimalWhoseListingFailedArrivesWithItsPictures) {
    twoInstallations();
    if (HasFatalFailure()) return;
    const QString animal = a->addAnimal(QStringLiteral("Cardinal"), QString());
    const QString pic = a->addAnimalPicture(animalOf(*a, animal), QColor(120, 220, 20));
    later();
    fake.AddFault("animals/changed.json", NimboFake::Fault::Http500, 1);
    b->synchronise();
    later();
    b->synchronise();
    const int i = animalOf(*b, animal);
    ASSERT_GT(i, 0);
    EXPECT_GT(pictureOf(b->state.LocalAnimals[i], pic), 0) << "the animal came without its picture";
    EXPECT_EQ(localPicture(*b, pic), localPicture(*a, pic));
}

// A documentation picture uploaded elsewhere after this installation listed the journal entries
// and before it listed the pictures is taken all the same.
TEST_P(LivestockSync, APictureUploadedBetweenTheJournalAndThePictureListingsIsTaken) {
    twoInstallations();
    if (HasFatalFailure()) return;
    later();
    // b's tank load, with a's upload between its journal listing and its picture listing.
    ProgramInstallation& q = *b;
    q.account->LoadAllJournalsFromNimbo(q.state, tankID);
    later();
    const QString docu = a->addDocuPicture(QColor(220, 120, 20));
    later();
    LoadAndMergeDocuPics(q.state, *q.account);
    LoadAndMergeAnimals(q.state, *q.account);
    later();
    b->synchronise();
    EXPECT_GT(docuOf(*b, docu), 0) << "the picture was never taken";
    EXPECT_EQ(localPicture(*b, docu), localPicture(*a, docu));
}

// The documentation pictures' merge and the animal pictures' merge after it read the same picture
// changes, and the second moves the tank's picture stamp. Whatever the first could not take (a
// listing that did not come, a file that could not be fetched, a journal entry it could not list)
// keeps the stamp where it was, however many merges come in between; the picture arrives with the
// next synchronisation.
TEST_P(LivestockSync, WhatTheDocumentationMergeCouldNotTakeIsListedAgain) {
    struct Fault {
        const char* route;
        // Before which of the merges below it is set.
        int before;
    };
    struct Case {
        const char* what;
        std::vector<Fault> faults;
        // 0: the documentation pictures' merge, 1: the animals' merge (with their pictures').
        std::vector<int> merges;
        bool journalsListedBefore;
    };
    const Case cases[] = {
        {"the picture listing fails", {{"pictures/changed.json", 0}}, {0, 1}, false},
        {"the download fails, then the next listing", {{"uploads/", 0}, {"pictures/changed.json", 1}}, {0, 0, 1}, false},
        {"the download fails, the animals' listing too, then the next listing",
         {{"uploads/", 0}, {"animals/changed.json", 1}, {"pictures/changed.json", 2}},
         {0, 1, 0, 1},
         false},
        {"the late journal entry cannot be listed", {{"journals/changed.json", 0}}, {0, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.ClearFaults();
        InstallationDisk one, two;
        twoInstallations(one, two);
        if (HasFatalFailure()) return;
        ProgramInstallation& q = *b;
        if (c.journalsListedBefore) q.account->LoadAllJournalsFromNimbo(q.state, tankID);
        later();
        const QString docu = a->addDocuPicture(QColor(30, 90, 210));
        later();
        if (!c.journalsListedBefore) q.account->LoadAllJournalsFromNimbo(q.state, tankID);
        for (size_t m = 0; m < c.merges.size(); ++m) {
            for (const Fault& f : c.faults)
                if (f.before == static_cast<int>(m)) fake.AddFault(f.route, NimboFake::Fault::Http500, 1);
            if (c.merges[m] == 0) LoadAndMergeDocuPics(q.state, *q.account);
            else LoadAndMergeAnimals(q.state, *q.account);
        }
        ASSERT_EQ(docuOf(q, docu), 0) << "the fault did not keep the picture away";
        fake.ClearFaults();
        later();
        b->synchronise();
        EXPECT_GT(docuOf(*b, docu), 0) << "the picture was never taken";
        EXPECT_EQ(localPicture(*b, docu), localPicture(*a, docu));
    }
}

// A picture names its animal, and an installation takes a picture only for an animal it holds. An
// animal made offline that gets its first picture once the line is back goes up before that
// picture; a picture whose animal went up after this installation listed the animals is listed
// again with the next synchronisation. Either way the other installation ends with both.
TEST_P(LivestockSync, AnAnimalsPictureArrivesWithItsAnimal) {
    for (const bool raceTheListing : {false, true}) {
        SCOPED_TRACE(raceTheListing ? "the animal and its picture go up between the two listings" : "the animal was made offline");
        InstallationDisk one, two;
        twoInstallations(one, two);
        if (HasFatalFailure()) return;
        later();
        QString animal, pic;
        if (raceTheListing) {
            b->account->AddAllMatching_Nimbo_Animals(b->state, tankID);
            later();
            animal = a->addAnimal(QStringLiteral("Anthias"), QString());
            pic = a->addAnimalPicture(animalOf(*a, animal), QColor(200, 40, 120));
            later();
            b->account->AddAllMatching_Nimbo_AnimalPics(b->state, tankID);
        } else {
            a->goOffline();
            animal = a->addAnimal(QStringLiteral("Anthias"), QString());
            later();
            a->goOnline();
            later();
            pic = a->addAnimalPicture(animalOf(*a, animal), QColor(200, 40, 120));
            later();
            b->synchronise();
            later();
            a->synchronise();
        }
        later();
        b->synchronise();
        const int i = animalOf(*b, animal);
        EXPECT_GT(i, 0) << "the animal never arrived";
        if (i <= 0) continue;
        EXPECT_GT(pictureOf(b->state.LocalAnimals[i], pic), 0) << "the animal came without its picture";
        EXPECT_EQ(localPicture(*b, pic), localPicture(*a, pic));
    }
}

// Deleting one of an animal's pictures changes nothing of the animal itself: an edit of the animal
// made offline on another installation meanwhile is what both hold in the end.
TEST_P(LivestockSync, APictureDeletedHereLeavesAnAnimalEditedElsewhereAsEdited) {
    twoInstallations();
    if (HasFatalFailure()) return;
    const QString animal = a->addAnimal(QStringLiteral("Blenny"), QStringLiteral("new"));
    a->addAnimalPicture(animalOf(*a, animal), QColor(90, 200, 30));
    later();
    b->synchronise();
    ASSERT_GT(animalOf(*b, animal), 0);
    b->goOffline();
    later();
    b->editAnimal(animalOf(*b, animal), QStringLiteral("edited offline"));
    later();
    a->deleteAnimalPicture(animalOf(*a, animal), 1);
    later();
    b->goOnline();
    later();
    b->synchronise();
    later();
    a->synchronise();
    for (ProgramInstallation* q : {a.get(), b.get()}) {
        const int i = animalOf(*q, animal);
        ASSERT_GT(i, 0);
        EXPECT_EQ(q->state.LocalAnimals[i].note.toStdString(), "edited offline") << (q == a.get() ? "on a" : "on b");
        EXPECT_EQ(q->state.LocalAnimals[i].NrOfPics, 0) << (q == a.get() ? "on a" : "on b");
    }
    EXPECT_EQ(serviceText("animals/", animal.toUpper(), "note"), "edited offline");
}

// A deletes an animal or a documentation picture, and its deletion reaches the service (at once,
// or only with the page's next save, after which A moves on to another tank before the deleted
// record has left its list); B, which still holds it, edits it afterwards, and the service keeps
// that later edit. A takes it back with its next synchronisations, as every other installation
// does, also into the files of a tank it no longer shows.
TEST_P(LivestockSync, WhatIsEditedElsewhereAfterItsDeletionHereComesBackHereToo) {
    const struct {
        const char* what;
        bool animal, deletionWaits;
    } cases[] = {
        {"a documentation picture", false, false},
        {"an animal", true, false},
        {"a documentation picture whose deletion went up with the next save, in a tank no longer shown", false, true},
        {"an animal whose deletion went up with the next save, in a tank no longer shown", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool animal = c.animal;
        InstallationDisk one, two;
        twoInstallations(one, two);
        if (HasFatalFailure()) return;
        const auto add = [&](const QString& name, QColor colour) {
            return animal ? a->addAnimal(name, QStringLiteral("new")) : a->addDocuPicture(colour);
        };
        const QString id = add(QStringLiteral("Wrasse"), QColor(10, 120, 240));
        const QString other = c.deletionWaits ? add(QStringLiteral("Goby"), QColor(200, 20, 40)) : QString();
        later();
        b->synchronise();
        ASSERT_GT(animal ? animalOf(*b, id) : docuOf(*b, id), 0);
        later();
        const std::string stem = animal ? "animals/" : "pictures/";
        const std::string key = animal ? id.toUpper().toStdString() : (id + QStringLiteral(".jpg")).toStdString();
        if (c.deletionWaits) fake.AddFault(stem + "delete.json", NimboFake::Fault::Http500);
        if (animal) a->deleteAnimal(animalOf(*a, id));
        else a->deleteDocuPicture(docuOf(*a, id));
        NimboFake::Record r;
        if (c.deletionWaits) {
            later();
            // The page's next save sends the deletion that waits.
            if (animal) a->editAnimal(animalOf(*a, other), QStringLiteral("edited"));
            else a->renoteDocuPicture(docuOf(*a, other), QStringLiteral("edited"));
            ASSERT_TRUE(fake.Find("U-1", stem, key, &r) && r.deleted);
            later();
            a->addTank(QStringLiteral("Frag tank"), 100, QString());
        }
        later();
        if (animal) b->editAnimal(animalOf(*b, id), QStringLiteral("edited after"));
        else b->renoteDocuPicture(docuOf(*b, id), QStringLiteral("edited after"));
        // Every installation synchronised twice: b's note went up without the file the service
        // deleted, which follows with b's next pass.
        for (ProgramInstallation* q : {a.get(), b.get(), a.get(), a.get()}) {
            later();
            q->synchronise();
        }
        ASSERT_TRUE(fake.Find("U-1", stem, key, &r));
        EXPECT_FALSE(r.deleted) << "b's later edit on the service";
        // b shows the tank; a's files of it are read as a load of the tank reads them.
        const int i = animal ? animalOf(*b, id) : docuOf(*b, id);
        EXPECT_GT(i, 0) << "gone on b";
        if (i > 0) {
            EXPECT_EQ((animal ? b->state.LocalAnimals[i].note : b->state.LocalDocuPics[i].note).toStdString(), "edited after");
        }
        AppState files;
        files.IsFirstStart = false;
        files.DataFolder = a->state.DataFolder;
        files.TankCount = 1;
        files.TankList[0].TankID = tankID;
        files.TankList[0].name = QStringLiteral("Reef");
        files.CurrentTankIndex = 0;
        QStringList notices;
        QString note = QStringLiteral("(not back on a)");
        if (animal) {
            LoadAllAnimals_Local(files, a->folderOf(tankID), files.TankList[0], &notices);
            for (const TAnimalRec& x : files.LocalAnimals)
                if (x.ID == id && !x.LocallyDeletedAni) note = x.note;
        } else {
            LoadAllDocuPics_Local(files, a->folderOf(tankID), files.TankList[0].name, &notices);
            for (const TDocuPicRec& x : files.LocalDocuPics)
                if (x.ID == id && !x.LocallyDeleted) note = x.note;
            EXPECT_EQ(Sha256(FileBytes(PicID2Filename(a->state.DataFolder, tankID, id))), servicePicture(id)) << "the picture's file on a";
        }
        EXPECT_EQ(note.toStdString(), "edited after") << "in a's files";
    }
}

// A rotates a picture, B gives it a note before it has synchronised (online: the note goes up at
// once; offline: with the next synchronisation): in the end both hold the note and the same file
// as the service, the rotated one.
TEST_P(LivestockSync, ARotationAndANoteEditMeetInTheSameFile) {
    for (const bool offline : {false, true}) {
        for (const bool animalPicture : {false, true}) {
            SCOPED_TRACE(std::string(animalPicture ? "an animal picture" : "a documentation picture") + (offline ? ", note offline" : ", note online"));
            fake.ClearStore();
            InstallationDisk one, two;
            a = run(one);
            tankID = a->addTank(QStringLiteral("Reef"), 300, QString());
            later();
            QString animal, pic;
            if (animalPicture) {
                animal = a->addAnimal(QStringLiteral("Goby"), QString());
                pic = a->addAnimalPicture(animalOf(*a, animal), QColor(200, 200, 30));
            } else {
                pic = a->addDocuPicture(QColor(200, 200, 30));
            }
            later();
            b = run(two);
            const std::string unrotated = localPicture(*b, pic);
            ASSERT_EQ(unrotated, localPicture(*a, pic));
            later();
            if (animalPicture) a->rotateAnimalPicture(animalOf(*a, animal), 1);
            else a->rotateDocuPicture(docuOf(*a, pic));
            const std::string rotated = localPicture(*a, pic);
            ASSERT_NE(rotated, unrotated);
            ASSERT_EQ(servicePicture(pic), rotated);
            later();
            if (offline) b->goOffline();
            if (animalPicture) b->renoteAnimalPicture(animalOf(*b, animal), 1, QStringLiteral("B's note"));
            else b->renoteDocuPicture(docuOf(*b, pic), QStringLiteral("B's note"));
            later();
            if (offline) b->goOnline();
            b->synchronise();
            later();
            a->synchronise();
            later();
            b->synchronise();
            EXPECT_EQ(localPicture(*b, pic), rotated) << "B keeps the unrotated file";
            EXPECT_EQ(localPicture(*a, pic), rotated);
            EXPECT_EQ(servicePicture(pic), rotated);
            if (animalPicture) {
                EXPECT_EQ(a->state.LocalAnimals[animalOf(*a, animal)].PicNote[1], QStringLiteral("B's note"));
            } else {
                EXPECT_EQ(a->state.LocalDocuPics[docuOf(*a, pic)].note, QStringLiteral("B's note"));
            }
            a.reset();
            b.reset();
        }
    }
}

// An animal picture deleted on one installation leaves the animal on the other, with its file,
// also across a restart; the animal's other picture stays.
TEST_P(LivestockSync, AnAnimalPictureDeletedElsewhereIsGoneHereToo) {
    twoInstallations();
    if (HasFatalFailure()) return;
    const QString animal = a->addAnimal(QStringLiteral("Shrimp"), QString());
    const QString first = a->addAnimalPicture(animalOf(*a, animal), QColor(90, 20, 160));
    later();
    const QString second = a->addAnimalPicture(animalOf(*a, animal), QColor(20, 160, 90));
    later();
    b->synchronise();
    ASSERT_GT(animalOf(*b, animal), 0);
    ASSERT_EQ(b->state.LocalAnimals[animalOf(*b, animal)].NrOfPics, 2);
    later();
    a->deleteAnimalPicture(animalOf(*a, animal), pictureOf(a->state.LocalAnimals[animalOf(*a, animal)], first));
    later();
    b->synchronise();
    const TAnimalRec& here = b->state.LocalAnimals[animalOf(*b, animal)];
    EXPECT_EQ(here.NrOfPics, 1);
    EXPECT_EQ(pictureOf(here, first), 0) << "the deleted picture stays here";
    EXPECT_GT(pictureOf(here, second), 0);
    EXPECT_FALSE(QFileInfo::exists(b->pictureFile(first)));
    b->close();
    b = run(diskB);
    EXPECT_EQ(pictureOf(b->state.LocalAnimals[animalOf(*b, animal)], first), 0);
}

// A picture deleted on A while B rotates it or gives it a note (offline before the deletion, or
// online after it without having synchronised since): whichever way the service
// treats B's update of the deleted record (it brings the picture back, or takes the update and
// keeps it deleted), A, B and the service end alike, the picture live on all or on none.
TEST_P(LivestockSync, APictureDeletedWhileEditedElsewhereEndsAlikeEverywhere) {
    struct Case {
        const char* what;
        bool animalPicture, rotate;
    };
    const Case cases[] = {
        {"a documentation picture given a note", false, false},
        {"a documentation picture rotated", false, true},
        {"an animal's picture given a note", true, false},
        {"an animal's picture rotated", true, true},
    };
    for (const bool revives : {true, false})
        for (const bool offline : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (offline ? " offline before the deletion" : " online after it")
                                            << (revives ? ", the update brings it back" : ", the service keeps its deletion"));
            fake.Set([&](NimboFake::Switches& s) { s.updateRevivesDeleted = revives; });
            InstallationDisk one, two;
            twoInstallations(one, two);
            if (HasFatalFailure()) return;
            const TPicture p = addPicture(*a, c.animalPicture, QColor(200, 40, 40));
            const QString& picture = p.id;
            later();
            b->synchronise();
            ASSERT_TRUE(holds(*b, p));
            if (offline) b->goOffline();
            else deletePicture(*a, p);
            later();
            editPicture(*b, p, c.rotate);
            later();
            if (offline) {
                deletePicture(*a, p);
                later();
                b->goOnline();
            }
            for (ProgramInstallation* q : {b.get(), a.get(), b.get(), a.get()}) {
                later();
                q->synchronise();
            }
            NimboFake::Record r;
            const bool live = fake.Find("U-1", "pictures/", (picture + QStringLiteral(".jpg")).toStdString(), &r) && !r.deleted;
            EXPECT_EQ(holds(*a, p), live) << "on a";
            EXPECT_EQ(holds(*b, p), live) << "on b";
            if (live) {
                EXPECT_EQ(localPicture(*a, picture), servicePicture(picture));
                EXPECT_EQ(localPicture(*b, picture), servicePicture(picture));
            }
        }
}

// A deletes a picture, but the answers to its deletion are lost (only the journal entry's, or
// every step's), so the steps wait on A although the service made them. B, not synchronised since,
// rotates the picture afterwards. When A sends what waits (also after a pass whose picture listing
// failed), the later rotation is not deleted again: on a service that brings the picture back with
// B's update, the picture lives on A, B, a third installation and the service, with its journal
// entry; on one that keeps its deletion it is gone everywhere, its journal entry too.
TEST_P(LivestockSync, ADeletionWhoseAnswerWasLostLeavesAPictureEditedLaterElsewhere) {
    struct Case {
        const char* what;
        bool animalPicture, everyStepLost, listingFails;
    };
    const Case cases[] = {
        {"a documentation picture, the journal entry's answer lost", false, false, false},
        {"a documentation picture, every answer lost", false, true, false},
        {"an animal's picture, the journal entry's answer lost", true, false, false},
        {"an animal's picture, every answer lost", true, true, false},
        {"a documentation picture, the journal entry's answer lost, A's next picture listing failed", false, false, true},
        {"an animal's picture, every answer lost, A's next picture listing failed", true, true, true},
    };
    for (const bool revives : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (revives ? ", the update brings it back" : ", the service keeps its deletion"));
            fake.Set([&](NimboFake::Switches& s) { s.updateRevivesDeleted = revives; });
            InstallationDisk one, two, three;
            twoInstallations(one, two);
            if (HasFatalFailure()) return;
            const TPicture p = addPicture(*a, c.animalPicture, QColor(30, 150, 60));
            later();
            b->synchronise();
            ASSERT_TRUE(holds(*b, p));
            later();
            // The animal page's save sends what waits once more at once: its answers are lost too.
            const int sent = c.animalPicture ? 2 : 1;
            fake.AddFault("journals/delete.json", NimboFake::Fault::CloseConnection, sent);
            if (c.everyStepLost) fake.AddFault("pictures/delete.json", NimboFake::Fault::CloseConnection, 2 * sent);
            deletePicture(*a, p);
            ASSERT_EQ(LoadPendingNimboDeletions(a->folderOf(tankID)).size(), c.everyStepLost ? 3u : 1u);
            later();
            editPicture(*b, p, true);
            if (c.listingFails) fake.AddFault("pictures/changed.json", NimboFake::Fault::Http500);
            for (ProgramInstallation* q : {a.get(), b.get(), a.get(), b.get()}) {
                later();
                q->synchronise();
            }
            later();
            const std::unique_ptr<ProgramInstallation> third = run(three);
            NimboFake::Record r;
            const bool live = fake.Find("U-1", "pictures/", (p.id + QStringLiteral(".jpg")).toStdString(), &r) && !r.deleted;
            EXPECT_EQ(live, revives) << "the rotation made after the deletion";
            const std::string journal = r.members.value("journalid", std::string());
            NimboFake::Record j;
            EXPECT_EQ(fake.Find("U-1", "journals/", journal, &j) && !j.deleted, live) << "the picture's journal entry " << journal;
            EXPECT_TRUE(LoadPendingNimboDeletions(a->folderOf(tankID)).empty()) << "a deletion still waits";
            EXPECT_EQ(holds(*a, p), live) << "on a";
            EXPECT_EQ(holds(*b, p), live) << "on b";
            EXPECT_EQ(holds(*third, p), live) << "on a third installation";
            if (live) {
                EXPECT_EQ(localPicture(*third, p.id), servicePicture(p.id));
            }
        }
}

// B edits an animal offline; A deletes it afterwards; back online, B's first save is of another
// animal in the editor, or a picture added to the edited animal on the page. The deletion is the
// later change of the animal: it is gone everywhere, with the picture added to it, also with a
// service that takes every update and brings a deleted record back with it.
TEST_P(LivestockSync, AnAnimalEditedOfflineBeforeItsDeletionElsewhereStaysDeleted) {
    for (const bool picture : {false, true}) {
        SCOPED_TRACE(picture ? "a picture added to the edited animal" : "another animal saved in the editor");
        InstallationDisk one, two;
        twoInstallations(one, two);
        if (HasFatalFailure()) return;
        const QString gone = a->addAnimal(QStringLiteral("Wrasse"), QStringLiteral("new"));
        const QString other = a->addAnimal(QStringLiteral("Goby"), QStringLiteral("new"));
        later();
        b->synchronise();
        ASSERT_GT(animalOf(*b, gone), 0);
        b->goOffline();
        later();
        b->editAnimal(animalOf(*b, gone), QStringLiteral("edited offline"));
        later();
        a->deleteAnimal(animalOf(*a, gone));
        later();
        b->goOnline();
        later();
        QString pic;
        if (picture) pic = b->addAnimalPicture(animalOf(*b, gone), QColor(30, 160, 90));
        else b->editAnimal(animalOf(*b, other), QStringLiteral("edited online"));
        for (ProgramInstallation* q : {a.get(), b.get(), a.get()}) {
            later();
            q->synchronise();
        }
        NimboFake::Record r;
        EXPECT_TRUE(fake.Find("U-1", "animals/", gone.toUpper().toStdString(), &r) && r.deleted) << "live again on the service";
        EXPECT_EQ(animalOf(*a, gone), 0) << "back on a";
        EXPECT_EQ(animalOf(*b, gone), 0) << "still on b";
        if (picture) {
            EXPECT_FALSE(fake.Find("U-1", "pictures/", (pic + QStringLiteral(".jpg")).toStdString(), &r) && !r.deleted)
                << "a picture of the deleted animal is live on the service";
        } else {
            EXPECT_EQ(serviceText("animals/", other.toUpper(), "note"), "edited online");
        }
    }
}

// Deleted animals make no room for new ones while they stay in the list: once the service has
// their deletions, they are purged, and a tank that had 999 of them takes 999 new ones again.
// Without an account a deletion purges at once; one still waiting for the service keeps its
// animal until the service has it.
TEST_P(LivestockSync, DeletedAnimalsMakeRoomOnceTheServiceHasTheirDeletions) {
    twoInstallations();
    if (HasFatalFailure()) return;
    const QString live = a->addAnimal(QStringLiteral("Live"), QString());
    // 999 animals deleted here whose deletions the service confirmed, as the list holds them then.
    for (int n = 0; n < MaxAnimals - 1; ++n) {
        TAnimalRec gone;
        gone.ID = QStringLiteral("GONE-%1-0123456789").arg(n, 4, 10, QLatin1Char('0'));
        gone.TankID = tankID;
        gone.name = QStringLiteral("Gone");
        gone.NrOfAnimals = 1;
        gone.LocallyDeletedAni = true;
        gone.LocDataHasChanged = true;
        ASSERT_TRUE(a->state.LocalAnimals.append(gone));
    }
    a->close();
    a = run(diskA);
    EXPECT_EQ(a->shownAnimals().size(), 1u);
    EXPECT_EQ(a->state.LocalAnimals.count(), 1) << "the deleted animals stay in the list";
    EXPECT_EQ(AnimalListFullMessage(a->state).toStdString(), UiText(3300).arg(MaxAnimals - 1).toStdString());
    EXPECT_FALSE(a->addAnimal(QStringLiteral("New"), QString()).isEmpty()) << "adding is refused";
    ASSERT_GT(animalOf(*a, live), 0);

    // Offline: the deletion waits, and with it the animal; online it goes, and then the animal.
    later();
    a->goOffline();
    a->deleteAnimal(animalOf(*a, live));
    EXPECT_EQ(a->state.LocalAnimals.count(), 2) << "an animal whose deletion waits is purged";
    later();
    a->goOnline();
    a->synchronise();
    EXPECT_EQ(a->state.LocalAnimals.count(), 1);
    EXPECT_FALSE(LiveOnFake(fake, "animals/", live));
    later();
    b->synchronise();
    EXPECT_EQ(animalOf(*b, live), 0);

    // Without an account: purged at once.
    InstallationDisk alone;
    auto c = run(alone, false);
    c->settings.ENimboUsername.clear();
    c->addTank(QStringLiteral("Nano"), 30, QString());
    c->addAnimal(QStringLiteral("Snail"), QString());
    ASSERT_EQ(c->state.LocalAnimals.count(), 1);
    c->deleteAnimal(1);
    EXPECT_EQ(c->state.LocalAnimals.count(), 0);
}

} // namespace

// "Synchronize data" says what still waits also when it is an animal or a picture: an edit whose
// upload the service refused is counted, and the next pass that sends it leaves nothing waiting.
TEST_P(LivestockSync, ARefusedLivestockUploadIsNamedAsWaiting) {
    struct Case {
        const char* what;
        const char* route;
        std::function<void(ProgramInstallation&)> edit;
    };
    const Case cases[] = {
        {"an animal edit", "animals/update.json",
         [](ProgramInstallation& q) { q.editAnimal(1, QStringLiteral("offline")); }},
        {"a documentation picture's note", "pictures/update.json",
         [](ProgramInstallation& q) { q.renoteDocuPicture(1, QStringLiteral("offline")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.ClearStore();
        InstallationDisk one;
        auto x = run(one);
        x->addTank(QStringLiteral("Reef"), 300, QString());
        later();
        const bool animal = QString::fromLatin1(c.route).startsWith(QLatin1String("animals"));
        ASSERT_FALSE((animal ? x->addAnimal(QStringLiteral("Goby"), QStringLiteral("first")) : x->addDocuPicture(QColor(20, 40, 200))).isEmpty());
        later();
        x->goOffline();
        c.edit(*x);
        later();
        x->goOnline();
        fake.AddFault(c.route, NimboFake::Fault::Http500, 4);
        const TNimboWaiting refused = x->synchronise();
        fake.ClearFaults();
        EXPECT_TRUE(refused.synchronised);
        EXPECT_EQ(refused.livestock, 1);
        EXPECT_FALSE(refused.nothingLeft()) << "a refused upload was reported as synchronised";
        later();
        const TNimboWaiting sent = x->synchronise();
        EXPECT_EQ(sent.livestock, 0);
        EXPECT_TRUE(sent.nothingLeft());
        EXPECT_EQ(serviceText(animal ? "animals/" : "pictures/", animal ? x->state.LocalAnimals[1].ID : x->state.LocalDocuPics[1].ID + QStringLiteral(".jpg"), "note"),
                  "offline");
    }
}
