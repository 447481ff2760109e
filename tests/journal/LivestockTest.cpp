// The livestock model: the grid rows and filters, the editor's save with its limits, the picture
// records, and the local deletions with the service calls they make or leave pending.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/FormatSettings.h"
#include "core/ServiceClock.h"
#include "i18n/TextTable.h"
#include "journal/JournalTestSupport.h"
#include "journal/Livestock.h"
#include "journal/RecordingSync.h"
#include "storage/AnimalFiles.h"
#include "storage/DocuPicFile.h"
#include "storage/TankFolder.h"
#include "storage/TextFile.h"

namespace {
// Gives each test one tank with a real folder on disk, empty lists and a sync that records
// requests instead of sending them. GoogleTest builds a new fixture for each test, so nothing in
// it carries over between tests. It does carry over between the cases of a loop, which is why
// loops clear lists, calls and failures themselves.
struct LivestockTest : ::testing::Test {
    // Owns the temporary data folder, which QTemporaryDir removes together with the fixture.
    OneTankState one;
    // Stands in for the service: calls lists the requests in their order, failing holds
    // identifiers whose deletion is refused, and gone those the service no longer has.
    RecordingSync sync;
    QString folder;
    void SetUp() override {
        InitFormatSettings(QLatin1Char('.'));
        // Has to be set before the folder is worked out, and before any picture file is written,
        // because the paths are built from it.
        one->ListsTankID = one->TankList[0].TankID;
        folder = TankFolderPath(one->DataFolder, one->ListsTankID);
        // Opening a file for writing does not create missing folders, so writeFile depends on
        // this.
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    // Appends an animal with the given number of pictures and returns the record inside the list,
    // so a test can go on changing it. Each picture gets identifiers ending in -P, -T and -J plus
    // its number, which lets the tests tell afterwards which picture's fields ended up where.
    TAnimalRec& addAnimal(const QString& name, int genus, int status, int pictures) {
        TAnimalRec a;
        // Numbered by its place in the list: the first animal is ANIMAL-1-0000000000, and it is so
        // again after the list is cleared.
        a.ID = QStringLiteral("ANIMAL-%1-0000000000").arg(one->LocalAnimals.count() + 1);
        a.name = name;
        a.Genus = genus;
        a.Status = status;
        a.NrOfAnimals = 1;
        for (int k = 1; k <= pictures; ++k) {
            a.PicID[k] = QStringLiteral("%1-P%2").arg(a.ID).arg(k);
            a.PicThumbID[k] = QStringLiteral("%1-T%2").arg(a.ID).arg(k);
            a.PicJournalID[k] = QStringLiteral("%1-J%2").arg(a.ID).arg(k);
            a.PicNote[k] = QStringLiteral("note %1").arg(k);
            // A different date for each picture, such as 45003 for the third, so a field left
            // behind when pictures move is noticed.
            a.PicFileDate[k] = 45000 + k;
            // Only the picture itself gets a file; the thumbnail exists as an identifier alone.
            writeFile(a.PicID[k]);
        }
        a.NrOfPics = pictures;
        one->LocalAnimals.append(a);
        // The list counts from 1, so its count is the position of the last record.
        return one->LocalAnimals[one->LocalAnimals.count()];
    }
    // Returns nothing because ASSERT_TRUE can only be used in a function returning void. The
    // content is no real picture; only the file's existence is looked at.
    void writeFile(const QString& picID) {
        QFile f(PicID2Filename(one->DataFolder, one->ListsTankID, picID));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("jpeg");
    }
    bool fileThere(const QString& picID) { return QFile::exists(PicID2Filename(one->DataFolder, one->ListsTankID, picID)); }
};
} // namespace

TEST_F(LivestockTest, GridCellsOfAnAnimal) {
    TAnimalRec a;
    a.name = QStringLiteral("Nemo");
    a.Genus = 0;
    a.BuyingDate = EncodeDateTime(2024, 3, 7);
    a.DyingDate = EncodeDateTime(2025, 1, 2);
    a.PurchasedFrom = QStringLiteral("Shop");
    a.Price = 12.345; // 2 decimals: 12.35 (the binary value lies above the half)
    a.NrOfAnimals = 2;
    a.note = QStringLiteral("two\r\nlines");
    a.ID = QStringLiteral("ID-1");
    struct Case {
        int status;
        // Statuses 1 and 2 show the dying date. Status 0 and the unknown 7 read as living, even
        // though a dying date is set.
        QString cell;
    } cases[] = {{0, QStringLiteral("is living")}, {1, QStringLiteral("Has died 02.01.25")}, {2, QStringLiteral("Not in tank anymore/sold 02.01.25")},
                 {7, QStringLiteral("is living")}};
    for (const Case& c : cases) {
        a.Status = c.status;
        // The second argument, 4, comes back as text in the ninth cell, just before the
        // identifier.
        const QStringList cells = AnimalGridCells(a, 4);
        ASSERT_EQ(cells.size(), kAnimalGridColumns);
        // The two dates are written differently: day-month-year with four digits for the purchase,
        // two-digit years with dots in the status. The line break in the note stays as it is.
        EXPECT_EQ(cells, (QStringList{"Nemo", "Fish", "07-03-2024", c.cell, "Shop", "12.35", "2", "two\r\nlines", "4", "ID-1", ""})) << c.status;
    }
    EXPECT_EQ(AnimalGenusText(4), QStringLiteral("Other"));
    // The numbers just outside 0 (Fish) to 4 (Other) give an empty text.
    EXPECT_EQ(AnimalGenusText(5), QString());
    EXPECT_EQ(AnimalGenusText(-1), QString());
}

TEST_F(LivestockTest, OrderSkipsDeletedAnimalsAndFiltersPass) {
    addAnimal("a", 0, 0, 0);
    addAnimal("b", 1, 1, 0).LocallyDeletedAni = true;
    addAnimal("c", 1, 2, 0);
    addAnimal("d", 4, 0, 0);
    // The order holds positions in the list, counted from 1: true gives them from last to first,
    // false from first to last. Deleted animal 2 is left out without renumbering the others.
    EXPECT_EQ(AnimalGridOrder(*one, true), (std::vector<int>{4, 3, 1}));
    EXPECT_EQ(AnimalGridOrder(*one, false), (std::vector<int>{1, 3, 4}));
    struct Case {
        // Item 0 of the genus filter lets all pass and item n stands for genus n - 1, so item 5
        // passes genus 4 and item 4 does not. Item 1 of the living filter passes only status 0.
        int genus, status, genusItem, livingItem;
        bool passes;
    } cases[] = {
        {0, 0, 0, 0, true}, {0, 0, 1, 0, true}, {0, 0, 2, 0, false}, {1, 0, 2, 1, true}, {4, 0, 5, 0, true}, {4, 0, 4, 0, false},
        {0, 1, 0, 1, false}, {0, 2, 0, 1, false}, {0, 1, 0, 0, true},  {0, 0, 0, 1, true},
    };
    for (const Case& c : cases) {
        TAnimalRec a;
        a.Genus = c.genus;
        a.Status = c.status;
        EXPECT_EQ(AnimalPassesFilters(a, c.genusItem, c.livingItem), c.passes) << c.genus << " " << c.status << " " << c.genusItem << " " << c.livingItem;
    }
}

TEST_F(LivestockTest, NewModeMakesRecordsWithTheirOwnIdentifiers) {
    // Set before ClearAnimal, which puts it into the new record.
    one->LocalUserID = QStringLiteral("USER-1");
    // Position 0 is the scratch record, kept apart from the animals that count() counts.
    ClearAnimal(*one, 0, one->ListsTankID, 45100.5);
    const TAnimalRec& t = one->LocalAnimals.scratch();
    EXPECT_EQ(t.ID.size() >= 57, true);
    EXPECT_EQ(t.typeid_.size(), 36);
    EXPECT_EQ(t.UserID, QStringLiteral("USER-1"));
    EXPECT_EQ(t.NrOfAnimals, 1);
    EXPECT_EQ(t.NeedsNimboUpdate, 1);
    EXPECT_DOUBLE_EQ(t.BuyingDate, 45100.5);

    TAnimalForm form;
    form.name = QStringLiteral("Chromis");
    form.Genus = 0;
    form.Price = 4.5;
    form.NrOfAnimals = 5;
    form.BuyingDate = 45000;
    // In new mode the fourth argument is the number of records to make: three records, each
    // standing for 5 animals as the form says.
    EXPECT_EQ(SaveAnimalForm(*one, true, 0, 3, form), TAnimalSave::Saved);
    ASSERT_EQ(one->LocalAnimals.count(), 3);
    // Sets drop duplicates, so a size of 3 below proves that no two records share an identifier.
    QSet<QString> ids, types;
    for (const TAnimalRec& a : one->LocalAnimals) {
        ids.insert(a.ID);
        types.insert(a.typeid_);
        EXPECT_EQ(a.name, QStringLiteral("Chromis"));
        EXPECT_EQ(a.NrOfAnimals, 5);
        EXPECT_DOUBLE_EQ(a.Price, 4.5);
        EXPECT_EQ(a.TankID, one->ListsTankID);
        EXPECT_TRUE(a.LocDataHasChanged);
    }
    EXPECT_EQ(ids.size(), 3);
    EXPECT_EQ(types.size(), 3);

    // Edit mode changes the current animal only.
    form.name = QStringLiteral("Renamed");
    // In edit mode the third argument is the position of the animal to change; the count of
    // records stays at three.
    EXPECT_EQ(SaveAnimalForm(*one, false, 2, 1, form), TAnimalSave::Saved);
    EXPECT_EQ(one->LocalAnimals[2].name, QStringLiteral("Renamed"));
    EXPECT_EQ(one->LocalAnimals[1].name, QStringLiteral("Chromis"));
    // Position 4 lies behind the last of the three animals.
    EXPECT_EQ(SaveAnimalForm(*one, false, 4, 1, form), TAnimalSave::NoAnimal);
}

TEST_F(LivestockTest, RefusalsChangeNothing) {
    TAnimalForm form;
    // A name of spaces only counts as missing, like an empty one.
    for (const char* name : {"", "   "}) {
        form.name = QString::fromLatin1(name);
        EXPECT_EQ(SaveAnimalForm(*one, true, 0, 1, form), TAnimalSave::NameMissing);
    }
    EXPECT_EQ(one->LocalAnimals.count(), 0);
    form.name = QStringLiteral("x");
    // Empty records are enough here, since the limit depends on the count alone.
    for (int k = 0; k < 998; ++k) one->LocalAnimals.append(TAnimalRec{});
    // 998 + 3 would be 1001: none is added; 998 + 2 fills the list.
    EXPECT_EQ(SaveAnimalForm(*one, true, 0, 3, form), TAnimalSave::ListFull);
    EXPECT_EQ(one->LocalAnimals.count(), 998);
    // The message gives the places left, 1000 - 998 = 2, and not the number that was asked for.
    EXPECT_EQ(AnimalListFullMessage(*one), QStringLiteral("A tank keeps at most 1000 animals: 2 more can be added."));
    EXPECT_EQ(SaveAnimalForm(*one, true, 0, 2, form), TAnimalSave::Saved);
    EXPECT_EQ(one->LocalAnimals.count(), 1000);
    // At exactly 1000 even a single animal is refused.
    EXPECT_EQ(SaveAnimalForm(*one, true, 0, 1, form), TAnimalSave::ListFull);
    EXPECT_EQ(one->LocalAnimals.count(), 1000);
}

TEST_F(LivestockTest, DeletingThePictureInTheMiddleKeepsTheOthersWithTheirFields) {
    TAnimalRec& a = addAnimal("Coral", 1, 0, 3);
    // Set on the third picture so that the upload flag and the likes can be followed into place 2.
    a.PicFileToBeUploaded[3] = true;
    a.PicLikeCount[3] = 7;
    DeleteAnimalPicture(*one, sync, 1, 2);
    const TAnimalRec& b = one->LocalAnimals[1];
    ASSERT_EQ(b.NrOfPics, 2);
    // Picture 1 stays, picture 3 moves up to place 2 with all its fields, and the place it leaves
    // is emptied.
    EXPECT_EQ(b.PicID[1], a.ID + "-P1");
    EXPECT_EQ(b.PicNote[1], QStringLiteral("note 1"));
    EXPECT_EQ(b.PicID[2], a.ID + "-P3");
    EXPECT_EQ(b.PicThumbID[2], a.ID + "-T3");
    EXPECT_EQ(b.PicJournalID[2], a.ID + "-J3");
    EXPECT_EQ(b.PicNote[2], QStringLiteral("note 3"));
    EXPECT_DOUBLE_EQ(b.PicFileDate[2], 45003);
    EXPECT_TRUE(b.PicFileToBeUploaded[2]);
    EXPECT_EQ(b.PicLikeCount[2], 7);
    EXPECT_EQ(b.PicID[3], QString());
    EXPECT_EQ(b.NeedsNimboUpdate, 0) << "the animal itself did not change";
    // The file of the deleted picture goes, while that of its neighbour stays.
    EXPECT_FALSE(fileThere(a.ID + "-P2"));
    EXPECT_TRUE(fileThere(a.ID + "-P1"));
    // A picture takes three requests in this order: the picture, its thumbnail, its journal entry.
    EXPECT_EQ(sync.calls, (QStringList{"picture " + a.ID + "-P2", "thumbnail " + a.ID + "-T2", "journal " + a.ID + "-J2"}));
    // All three were accepted, so nothing is left to send later.
    EXPECT_TRUE(LoadPendingNimboDeletions(folder).empty());
    // Picture numbers outside 1..NrOfPics delete nothing.
    sync.calls.clear();
    // 3 was a valid number before the first deletion; with two pictures left it is out of range.
    for (int k : {0, 3, -1, 51}) DeleteAnimalPicture(*one, sync, 1, k);
    EXPECT_EQ(one->LocalAnimals[1].NrOfPics, 2);
    EXPECT_TRUE(sync.calls.isEmpty());
}

TEST_F(LivestockTest, AnimalDeletionOnTheService) {
    struct Case {
        const char* what;
        bool loggedIn;
        int pictures;
        QString failing; // suffix of the identifier whose deletion fails
        QStringList calls;
        // The animal's NeedsNimboUpdate afterwards: 0 when the service has deleted it, 2 when its
        // deletion still waits.
        int mark;
        QStringList pending;
    };
    const QString A = QStringLiteral("ANIMAL-1-0000000000");
    // The animal is sent last, and only once its pictures' steps have gone through. When the
    // thumbnail fails, the journal entry is still tried, the animal is not sent, and just these
    // two wait. Logged out, nothing is sent and every step waits in the same order.
    const Case cases[] = {
        // Deleted on the service at once, mark 0: no mark 2 left waiting for the next pass.
        {"without pictures, logged in: at once", true, 0, {}, {"animal " + A}, 0, {}},
        {"with pictures, logged in: pictures then animal", true, 2, {},
         {"picture " + A + "-P1", "thumbnail " + A + "-T1", "journal " + A + "-J1", "picture " + A + "-P2", "thumbnail " + A + "-T2", "journal " + A + "-J2", "animal " + A},
         0, {}},
        {"a thumbnail fails: the animal waits", true, 1, "-T1", {"picture " + A + "-P1", "thumbnail " + A + "-T1", "journal " + A + "-J1"}, 2,
         {"thumbnail " + A + "-T1", "animal " + A}},
        {"the animal fails", true, 0, "", {"animal " + A}, 2, {"animal " + A}},
        {"logged out", false, 1, {}, {}, 2, {"picture " + A + "-P1", "thumbnail " + A + "-T1", "journal " + A + "-J1", "animal " + A}},
    };
    for (const Case& c : cases) {
        one->LocalAnimals.clear();
        // Without this, steps left waiting by one case would be counted in the next.
        QFile::remove(QDir(folder).filePath(PendingNimboDeletionsFileName));
        sync.calls.clear();
        sync.loggedIn = c.loggedIn;
        sync.failing.clear();
        TAnimalRec& a = addAnimal("x", 0, 0, c.pictures);
        // The animal's identifier has no suffix to name, so this case is picked by its
        // description: the two texts have to stay the same, or the case runs without a failure.
        if (QString(c.what) == "the animal fails") sync.failing.insert(A);
        else if (!c.failing.isEmpty()) sync.failing.insert(A + c.failing);
        DeleteAnimalDataAndPics(*one, sync, 1);
        // The record is only marked and stays in the list, so the reference and its picture
        // identifiers can still be read here.
        EXPECT_TRUE(a.LocallyDeletedAni) << c.what;
        EXPECT_EQ(a.NeedsNimboUpdate, c.mark) << c.what;
        // The local files go at once, even when the service refuses or nobody is logged in.
        for (int k = 1; k <= c.pictures; ++k) EXPECT_FALSE(fileThere(a.PicID[k])) << c.what;
        EXPECT_EQ(sync.calls, c.calls) << c.what;
        QStringList pending;
        // Writes each waiting step in the form used by the recorded calls, so both can be compared
        // with the texts in the table.
        for (const TNimboDeletion& d : LoadPendingNimboDeletions(folder))
            pending << QString::fromLatin1(d.kind == TNimboDeletion::Picture ? "picture " : d.kind == TNimboDeletion::Thumbnail ? "thumbnail " : d.kind == TNimboDeletion::Journal ? "journal " : "animal ") + d.id;
        EXPECT_EQ(pending, c.pending) << c.what;
        // The animal disappears from the grid straight away, whether or not its deletion still
        // waits.
        EXPECT_TRUE(AnimalGridOrder(*one, true).empty()) << c.what;
    }
}

TEST_F(LivestockTest, DocumentationPictureDeletion) {
    // The pass without a failure has to come first: the file of waiting deletions is not removed
    // between the passes, and that pass expects none.
    for (bool journalFails : {false, true}) {
        one->LocalDocuPics.clear();
        sync.calls.clear();
        sync.failing.clear();
        TDocuPicRec p;
        p.ID = QStringLiteral("DOC-1");
        p.thumbID = QStringLiteral("DOC-1T");
        p.journalID = QStringLiteral("DOC-1J");
        writeFile(p.ID);
        one->LocalDocuPics.append(p);
        p.ID = QStringLiteral("DOC-2");
        writeFile(p.ID);
        one->LocalDocuPics.append(p);
        // Lists both pictures for browsing beforehand, so that {2} at the end shows that the
        // deletion took the first one out.
        BuildDocuPicIDArray(*one);
        if (journalFails) sync.failing.insert(QStringLiteral("DOC-1J"));
        DeleteDocuPicture(*one, sync, 1);
        EXPECT_EQ(sync.calls, (QStringList{"picture DOC-1", "thumbnail DOC-1T", "journal DOC-1J"}));
        EXPECT_TRUE(one->LocalDocuPics[1].LocallyDeleted);
        // The mark stays set only when a step failed, here the journal entry.
        EXPECT_EQ(one->LocalDocuPics[1].RequiresNimboUpload, journalFails);
        EXPECT_FALSE(fileThere("DOC-1"));
        EXPECT_TRUE(fileThere("DOC-2"));
        EXPECT_EQ(one->DocuPicBrowseList, (std::vector<int>{2}));
        EXPECT_EQ(LoadPendingNimboDeletions(folder).size(), journalFails ? 1u : 0u);
    }
}

TEST_F(LivestockTest, PendingDeletionsAreWorkedOffInTheirOrder) {
    using D = TNimboDeletion;
    // One picture's three steps, its animal, and then a picture that has nothing to do with them
    // and must not be held up.
    const std::vector<D> list{{D::Picture, "P1"}, {D::Thumbnail, "T1"}, {D::Journal, "J1"}, {D::Animal, "A"}, {D::Picture, "DOC"}};
    // After a refusal the service is asked whether it still holds the item, recorded as "holds".
    // If it does, the step is kept; if not, it counts as done. With T1 refused and held, J1 is
    // still sent, A is kept without being sent, and DOC goes out. With T1 gone, A is sent as well.
    const struct {
        const char* what;
        bool loggedIn;
        QStringList failing, gone;
        QStringList calls;
        std::vector<D> kept;
    } cases[] = {
        {"logged out: nothing sent, all kept", false, {}, {}, {}, list},
        {"all accepted: the file goes", true, {}, {}, {"picture P1", "thumbnail T1", "journal J1", "animal A", "picture DOC"}, {}},
        {"a thumbnail refused and still held: the animal waits, the rest goes", true, {"T1"}, {},
         {"picture P1", "thumbnail T1", "holds T1", "journal J1", "picture DOC"}, {{D::Thumbnail, "T1"}, {D::Animal, "A"}}},
        {"a thumbnail refused that the service no longer holds: done", true, {"T1"}, {"T1"},
         {"picture P1", "thumbnail T1", "holds T1", "journal J1", "animal A", "picture DOC"}, {}},
        {"the animal refused and held", true, {"A"}, {}, {"picture P1", "thumbnail T1", "journal J1", "animal A", "holds A", "picture DOC"},
         {{D::Animal, "A"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for each case, since sending changes the file.
        ASSERT_TRUE(SavePendingNimboDeletions(folder, list));
        sync.calls.clear();
        sync.loggedIn = c.loggedIn;
        sync.failing = QSet<QString>(c.failing.begin(), c.failing.end());
        sync.gone = QSet<QString>(c.gone.begin(), c.gone.end());
        // The steps returned as kept have to be the same ones that the file holds afterwards.
        EXPECT_EQ(SendPendingNimboDeletions(*one, sync, folder), c.kept);
        EXPECT_EQ(sync.calls, c.calls);
        EXPECT_EQ(LoadPendingNimboDeletions(folder), c.kept);
        // The file exists only while something waits.
        EXPECT_EQ(QFile::exists(QDir(folder).filePath(PendingNimboDeletionsFileName)), !c.kept.empty());
    }
}

TEST_F(LivestockTest, PendingDeletionsSurviveAsAFileAndSkipBadLines) {
    const std::vector<TNimboDeletion> list{{TNimboDeletion::Picture, "P"}, {TNimboDeletion::Animal, "A"}};
    ASSERT_TRUE(SavePendingNimboDeletions(folder, list));
    EXPECT_EQ(LoadPendingNimboDeletions(folder), list);
    {
        // The inner block closes the file, so that the lines are on disk before the list is read
        // again.
        QFile f(QDir(folder).filePath(PendingNimboDeletionsFileName));
        ASSERT_TRUE(f.open(QIODevice::Append));
        // A line without a tab, an unknown kind and an empty identifier are passed over; the
        // thumbnail after them is still read. With the two saved entries that makes three.
        f.write("nonsense\r\nunknown\tX\r\njournal\t\r\nthumbnail\tT\r\n");
    }
    auto read = LoadPendingNimboDeletions(folder);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[2], (TNimboDeletion{TNimboDeletion::Thumbnail, "T"}));
    ASSERT_TRUE(SavePendingNimboDeletions(folder, {}));
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(PendingNimboDeletionsFileName)));
    // A missing file reads as an empty list.
    EXPECT_TRUE(LoadPendingNimboDeletions(folder).empty());
}

// A deletion that waits keeps the second it was made in (a line of its own after the deletion's,
// which older versions pass over), and leaves the list with its picture's other steps when the
// service lists that picture live, changed in a later second.
TEST_F(LivestockTest, APictureChangedAfterItsDeletionTakesItsWaitingStepsAlong) {
    using D = TNimboDeletion;
    const TDateTime made = EncodeDateTime(2026, 6, 9, 10, 0, 10);
    // Date-times count in days, so a second is 1/86400.
    const TDateTime second = 1.0 / 86400;
    const struct {
        const char* what;
        // A moment of 0 stands for a deletion whose time is not known. Such a step is kept,
        // although any listed change is later than 0.
        TDateTime madeAt, listedChange;
        bool live, dropped;
    } cases[] = {
        {"changed a second after the deletion", made, made + second, true, true},
        {"changed in the deletion's own second", made, made, true, false},
        {"changed before the deletion", made, made - 5 * second, true, false},
        {"deleted again later", made, made + second, false, false},
        {"a deletion of unknown moment", 0, made + second, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<D> steps{{D::Picture, "P1", c.madeAt}, {D::Thumbnail, "T1", c.madeAt}, {D::Journal, "J1", c.madeAt}};
        std::vector<D> pending = steps;
        // Another picture's journal entry waits alone, and an animal.
        pending.push_back({D::Journal, "J2", made});
        pending.push_back({D::Animal, "A", made});
        ASSERT_TRUE(SavePendingNimboDeletions(folder, pending));
        const std::vector<D> read = LoadPendingNimboDeletions(folder);
        // Comparing two steps leaves the moment out, so the loop below checks it separately.
        ASSERT_EQ(read, pending);
        for (size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i].madeAt, pending[i].madeAt) << read[i].id.toStdString();
        // The first picture is listed in lower case and still has to match P1, T1 and J1. The
        // second was changed in the very second of its deletion, so J2 keeps waiting.
        std::vector<TListedPicture> listed{{"p1", "t1", "j1", c.listedChange}, {"P2", "T2", "J2", made}};
        // A picture deleted again is missing from the list, and then its waiting steps stay.
        if (!c.live) listed.erase(listed.begin());
        ASSERT_TRUE(DropOvertakenPictureDeletions(folder, listed));
        std::vector<D> expected{{D::Journal, "J2"}, {D::Animal, "A"}};
        // Steps that are kept stay in front and in their order, so the picture's go before the
        // animal's.
        if (!c.dropped) expected.insert(expected.begin(), steps.begin(), steps.end());
        EXPECT_EQ(LoadPendingNimboDeletions(folder), expected);
    }
    // The deletion's own line is the one older versions read.
    QStringList lines;
    ASSERT_TRUE(SavePendingNimboDeletions(folder, {{D::Journal, "J2", made}}));
    ASSERT_TRUE(ReadTextFileLines(QDir(folder).filePath(PendingNimboDeletionsFileName), lines));
    // The day comes first: 09/06/2026 is the 9th of June.
    EXPECT_EQ(lines, (QStringList{"journal\tJ2", "made\t09/06/2026 10:00:10"}));
}

// A deletion that cannot be made now waits with the second it was made in, in the service's time.
TEST_F(LivestockTest, AWaitingDeletionIsStampedInTheServicesTime) {
    const qint64 here = 1781000000400; // 2026-06-09 10:13:20.400 UTC
    SetClockSource([here] { return here; });
    // The service's clock is 65 seconds behind: 10:13:20.400 becomes 10:12:15.400.
    SetServiceClockOffsetMs(-65000);
    // Being logged out is what makes the deletion wait and get a stamp.
    sync.loggedIn = false;
    RunNimboDeletions(*one, sync, folder, {{TNimboDeletion::Journal, "J"}});
    // The clock and the offset do not belong to the fixture. They are put back before the first
    // ASSERT, so that a failure cannot leave later tests with a stopped clock.
    SetClockSource({});
    SetServiceClockOffsetMs(0);
    const std::vector<TNimboDeletion> read = LoadPendingNimboDeletions(folder);
    ASSERT_EQ(read.size(), 1u);
    // 10:12:15.400 on the service's clock counts as 10:12:16.
    EXPECT_EQ(FormatShownDateTime(QStringLiteral("hh:nn:ss.zzz"), read[0].madeAt).toStdString(), "10:12:16.000");
}

TEST_F(LivestockTest, CopyNamesFromOutsideNames) {
    // Slashes, backslashes and control characters are taken out without a replacement, and so are
    // dots and spaces at the start: "../../etc/passwd" becomes "etcpasswd". When nothing is left,
    // the name is "Picture". Letters such as Ä stay.
    struct Case {
        QString name, file;
    } cases[] = {
        {"Reef 1", "Reef 1.jpg"},
        {"../../etc/passwd", "etcpasswd.jpg"},
        {"a\\b/c", "abc.jpg"},
        {"..hidden", "hidden.jpg"},
        {". . .x", "x.jpg"},
        {QString("li") + QChar(0x0A) + "ne" + QChar(0x07) + QChar(0x7F), "line.jpg"},
        {"", "Picture.jpg"},
        {"///", "Picture.jpg"},
        {"..", "Picture.jpg"},
        {"Anemone Ä", "Anemone Ä.jpg"},
    };
    for (const Case& c : cases) EXPECT_EQ(SafeCopyFileName(c.name), c.file) << c.name.toStdString();
}

TEST_F(LivestockTest, ImportedAnimalPictureRecord) {
    one->LocalUserID = QStringLiteral("U");
    TAnimalRec& a = addAnimal("x", 0, 0, 1);
    // The identifier is set first; TakeImportedAnimalPicture fills in the other fields of place 2
    // and raises the count from 1 to 2.
    a.PicID[2] = QStringLiteral("NEW");
    TakeImportedAnimalPicture(*one, a, 2, 45200);
    EXPECT_EQ(a.NrOfPics, 2);
    EXPECT_EQ(a.PicNeedsNimboUpdate[2], 1);
    EXPECT_TRUE(a.PicFileToBeUploaded[2]);
    EXPECT_EQ(a.PicUserID[2], QStringLiteral("U"));
    // The thumbnail and the journal entry each need an identifier of their own, because they are
    // deleted one by one.
    EXPECT_NE(a.PicThumbID[2], a.PicJournalID[2]);
    EXPECT_DOUBLE_EQ(a.PicFileDate[2], 45200) << "dated as the import was";
    // 45200 is a day in 2023, so a stamp from the running clock is later. The picture's date and
    // the moment its record was made are kept apart.
    EXPECT_GT(a.PicFileCreated[2], 45200) << "stamped now";
    EXPECT_DOUBLE_EQ(a.PicFileLastChanged[2], a.PicFileCreated[2]);
    EXPECT_TRUE(a.LocDataHasChanged) << "the animal's file is to be written";
    // Fills the scratch record of the documentation pictures with new identifiers and the given
    // date, and adds nothing to the list.
    PrepareDocuPicTemplate(*one, 45300);
    const TDocuPicRec& t = one->LocalDocuPics.scratch();
    EXPECT_TRUE(t.RequiresNimboUpload);
    EXPECT_EQ(t.HasChanged, 1);
    // A set of three distinct identifiers has size 3; a repeated one would make it smaller.
    EXPECT_EQ(QSet<QString>({t.ID, t.thumbID, t.journalID}).size(), 3);
    EXPECT_DOUBLE_EQ(t.date, 45300);
    EXPECT_GT(t.lastChanged, 45300);
    EXPECT_DOUBLE_EQ(t.created, t.lastChanged);
}
