// Two or three installations of the program with one account against the loopback fake, each
// case one way the sync lost or revived data: an edit made offline before closing the program,
// the start's tank list, a note deleted elsewhere, a note that became a measurement, a deletion
// whose existence check failed, records made before the account, and what "Synchronize data"
// says is still waiting.
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <algorithm>

#include "FakeNetwork.h"
#include "NimboFake.h"
#include "ProgramInstallation.h"
#include "ServiceView.h"
#include "core/Clock.h"
#include "core/Identifiers.h"
#include "online/HttpClient.h"
#include "online/NimboMeasurements.h"
#include "storage/MeasurementFile.h"
#include "core/DateTime.h"
#include "i18n/TextTable.h"
#include "support/Characters.h"
#include "support/ProcessState.h"
#include "tables/BuiltInTables.h"

namespace {

class SyncInstallations : public ProgramInstallationsTest {
protected:
    // The next moment of a user, in a second of its own.
    void later(int seconds = 3) { clockMs = (clockMs.load() / 1000 + seconds) * 1000 + 400; }
    int64_t serviceSecond() override {
        // Each request of the service in a second of its own, when asked for.
        if (tickPerRequest) clockMs += 1000;
        return clockMs.load() / 1000;
    }
    std::unique_ptr<ProgramInstallation> run(InstallationDisk& disk, bool online = true) {
        return std::make_unique<ProgramInstallation>(fake, disk, online);
    }
    // A fresh account, with one tank made on the installation of disk.
    std::unique_ptr<ProgramInstallation> freshAccountWithTank(InstallationDisk& disk) {
        fake.ClearStore();
        auto a = run(disk);
        a->addTank(QStringLiteral("Reef"), 300, QString());
        later();
        return a;
    }
    NimboFake::Record serviceRecord(const std::string& stem, const QString& id) {
        NimboFake::Record r;
        EXPECT_TRUE(fake.Find("U-1", stem, id.toStdString(), &r)) << stem << id.toStdString();
        return r;
    }
    std::string serviceText(const std::string& stem, const QString& id, const char* member) {
        const NimboFake::Record r = serviceRecord(stem, id);
        return r.members.contains(member) && r.members[member].is_string() ? r.members[member].get<std::string>() : std::string("(none)");
    }

    std::atomic<bool> tickPerRequest{false};
    InstallationDisk diskA, diskB, diskC;
};

// An edit of a tank made offline and followed by closing the program goes up at the next start,
// before the service's list is merged; the other installation then holds it.
TEST_F(SyncInstallations, ATankEditMadeOfflineGoesUpAtTheNextStart) {
    auto a = run(diskA);
    const QString id = a->addTank(QStringLiteral("Reef"), 300, QStringLiteral("first"));
    auto b = run(diskB);
    ASSERT_EQ(b->state.TankCount, 1);
    later();
    a->goOffline();
    a->editCurrentTank(QStringLiteral("new lights"), 320);
    a->close();
    a.reset();
    later();
    a = run(diskA);
    EXPECT_FALSE(a->tank(0).HasChanged);
    EXPECT_EQ(serviceText("tanks/", id, "note"), "new lights");
    EXPECT_EQ(serviceText("tanks/", id, "volume"), "320.00");
    later();
    b->synchronise();
    EXPECT_EQ(b->tank(0).note, QStringLiteral("new lights"));
    EXPECT_DOUBLE_EQ(b->tank(0).Vol, 320);
}

// The start merges the service's tank list: a tank added and one deleted elsewhere, and a deletion
// made here offline, are there (or gone) when the start ends, without "Synchronize data".
TEST_F(SyncInstallations, TheStartMergesTheTankListWithTheDeletionsWaiting) {
    auto a = run(diskA);
    const QString kept = a->addTank(QStringLiteral("Kept"), 300, QString());
    later();
    const QString goneElsewhere = a->addTank(QStringLiteral("Gone elsewhere"), 200, QString());
    later();
    const QString goneHere = a->addTank(QStringLiteral("Gone here"), 100, QString());
    auto b = run(diskB);
    ASSERT_EQ(b->state.TankCount, 3);
    b->close();
    b.reset();
    // Meanwhile: a deletes one tank and adds another online; b deletes one offline.
    later();
    a->switchTo(1);
    a->deleteCurrentTank();
    later();
    const QString added = a->addTank(QStringLiteral("Added elsewhere"), 50, QString());
    later();
    b = run(diskB, false);
    b->switchTo(ReturnTankIndex(b->state, goneHere));
    ASSERT_EQ(b->tank(b->current()).TankID, goneHere);
    b->deleteCurrentTank();
    b->close();
    b.reset();
    later();
    b = run(diskB);
    QStringList ids;
    for (int i = 0; i < b->state.TankCount; ++i) ids << b->tank(i).TankID;
    ids.sort();
    QStringList expected{kept, added};
    expected.sort();
    EXPECT_EQ(ids, expected);
    EXPECT_FALSE(LiveOnFake(fake, "tanks/", goneHere)) << "the deletion waiting here was sent at the start";
    EXPECT_FALSE(LiveOnFake(fake, "tanks/", goneElsewhere));
    EXPECT_FALSE(QFileInfo::exists(QDir(diskB.folder()).filePath(TanksToDeleteFileName)));
}

// A note deleted on one installation stays deleted on the other, also after its restart.
TEST_F(SyncInstallations, ANoteDeletedElsewhereStaysDeletedAcrossARestart) {
    auto a = run(diskA);
    a->addTank(QStringLiteral("Reef"), 300, QString());
    later();
    const QString note = a->addNote(QStringLiteral("fed the corals"));
    later();
    const QString measurement = a->addMeasurement(10, 0.05, QString(), EncodeDateTime(2026, 3, 1, 9, 0, 0));
    auto b = run(diskB);
    ASSERT_GT(RecordIndexOfID(b->state, note), 0);
    later();
    a->deleteRecord(RecordIndexOfID(a->state, note));
    ASSERT_FALSE(LiveOnFake(fake, "notes/", note));
    later();
    b->synchronise();
    EXPECT_EQ(RecordIndexOfID(b->state, note), 0);
    b->close();
    b.reset();
    later();
    b = run(diskB, false);
    EXPECT_EQ(RecordIndexOfID(b->state, note), 0) << "the note came back from the file";
    EXPECT_GT(RecordIndexOfID(b->state, measurement), 0);
}

// A note that became a measurement on one installation is that measurement on the other, also
// when the service deleted the note in a later second than it took the measurement.
TEST_F(SyncInstallations, ANoteThatBecameAMeasurementArrivesAsTheMeasurement) {
    auto a = run(diskA);
    a->addTank(QStringLiteral("Reef"), 300, QString());
    later();
    const QString id = a->addNote(QStringLiteral("cloudy water"));
    auto b = run(diskB);
    ASSERT_GT(RecordIndexOfID(b->state, id), 0);
    later();
    tickPerRequest = true;
    a->editRecord(RecordIndexOfID(a->state, id), true, 12.5, 0.08, QStringLiteral("cloudy water, measured"));
    tickPerRequest = false;
    ASSERT_TRUE(LiveOnFake(fake, "measurements/", id));
    ASSERT_FALSE(LiveOnFake(fake, "notes/", id));
    ASSERT_GT(serviceRecord("notes/", id).lastChanged, serviceRecord("measurements/", id).lastChanged);
    later();
    b->synchronise();
    const int n = RecordIndexOfID(b->state, id);
    ASSERT_GT(n, 0) << "the fresh measurement was removed by the note's deletion";
    const TMeasurementRec& r = b->state.LocalMeasurements[n];
    EXPECT_FALSE(r.LocallyDeleted);
    EXPECT_FALSE(IsCommentOnly(r));
    EXPECT_DOUBLE_EQ(r.Values[2], 12.5);
    EXPECT_EQ(r.comment, QStringLiteral("cloudy water, measured"));
}

// A measurement turned into a note offline on one installation and deleted on the other after
// that: the deletion is the later change, and no installation nor the service brings the record
// back (neither as the note, nor without its journal entry).
TEST_F(SyncInstallations, AMeasurementTurnedIntoANoteOfflineAndDeletedElsewhereLaterStaysDeleted) {
    auto a = run(diskA);
    a->addTank(QStringLiteral("Reef"), 300, QString());
    later();
    const QString id = a->addMeasurement(8.5, 0.04, QStringLiteral("after the water change"), EncodeDateTime(2026, 3, 2, 10, 0, 0));
    auto b = run(diskB);
    ASSERT_GT(RecordIndexOfID(b->state, id), 0);
    later();
    a->goOffline();
    a->editRecord(RecordIndexOfID(a->state, id), false, 0, 0, QStringLiteral("only a note now"));
    later();
    b->deleteRecord(RecordIndexOfID(b->state, id));
    later();
    a->goOnline();
    later();
    a->synchronise();
    later();
    b->synchronise();
    for (auto* q : {a.get(), b.get()}) {
        const int n = RecordIndexOfID(q->state, id);
        EXPECT_TRUE(n == 0 || q->state.LocalMeasurements[n].LocallyDeleted) << (q == a.get() ? "back on a" : "back on b");
    }
    EXPECT_FALSE(LiveOnFake(fake, "notes/", id)) << "the note went up after the deletion";
    EXPECT_FALSE(LiveOnFake(fake, "measurements/", id));
}

// A deletion whose check of the service's list fails is not taken as done: it is sent, or it
// waits for the next pass; in the end the service holds the record no more.
TEST_F(SyncInstallations, ADeletionWhoseCheckFailsIsNotTakenAsDone) {
    const struct {
        const char* route;
        NimboFake::Fault fault;
    } cases[] = {
        {"journals/changed.json", NimboFake::Fault::Http500},   {"measurements/changed.json", NimboFake::Fault::Http500},
        {"measurements/changed.json", NimboFake::Fault::NotJson}, {"notes/changed.json", NimboFake::Fault::CloseConnection},
        {"journals/changed.json", NimboFake::Fault::NotJson},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        InstallationDisk disk, other;
        auto a = freshAccountWithTank(disk);
        const QString id = a->addMeasurement(8, 0.02, QStringLiteral("before"), EncodeDateTime(2026, 3, 2, 9, 0, 0));
        const QString journal = a->state.LocalMeasurements[RecordIndexOfID(a->state, id)].journalID;
        ASSERT_TRUE(LiveOnFake(fake, "measurements/", id));
        later();
        fake.AddFault(c.route, c.fault);
        a->deleteRecord(RecordIndexOfID(a->state, id));
        later();
        a->synchronise();
        EXPECT_FALSE(LiveOnFake(fake, "measurements/", id));
        EXPECT_FALSE(LiveOnFake(fake, "journals/", journal));
        EXPECT_EQ(a->account->Waiting().records, 0);
        auto b = run(other);
        EXPECT_EQ(RecordIndexOfID(b->state, id), 0) << "the other installation still shows the deleted measurement";
    }
}

// Used without an account: two tanks with measurements and a note. The login then sends all of it,
// and a second installation with the account gets both tanks with every record.
TEST_F(SyncInstallations, RecordsMadeBeforeTheAccountGoUpWithTheLogin) {
    auto a = run(diskA, false);
    const QString first = a->addTank(QStringLiteral("Reef"), 300, QString());
    const QString m1 = a->addMeasurement(10, 0.05, QString(), EncodeDateTime(2026, 3, 1, 9, 0, 0));
    later();
    const QString second = a->addTank(QStringLiteral("Nano"), 30, QString());
    const QString m2 = a->addMeasurement(4, 0.01, QStringLiteral("nano"), EncodeDateTime(2026, 3, 2, 9, 0, 0));
    const QString n2 = a->addNote(QStringLiteral("new sand"));
    a->switchTo(0);
    later();
    a->network->reach = TSystemReach::Connected;
    a->state.Connection.InternetConnected = a->state.Connection.ServiceAnswers = true;
    ASSERT_EQ(a->account->ExplicitLogin(), NimboLogin::LoggedIn);
    for (const QString& t : {first, second}) EXPECT_TRUE(LiveOnFake(fake, "tanks/", t));
    for (const QString& m : {m1, m2}) EXPECT_TRUE(LiveOnFake(fake, "measurements/", m));
    EXPECT_TRUE(LiveOnFake(fake, "notes/", n2));
    const TNimboWaiting w = a->account->Waiting();
    EXPECT_TRUE(w.nothingLeft()) << w.tanks << " tanks, " << w.records << " records wait";
    auto b = run(diskB);
    ASSERT_EQ(b->state.TankCount, 2);
    b->switchTo(ReturnTankIndex(b->state, first));
    EXPECT_GT(RecordIndexOfID(b->state, m1), 0);
    b->switchTo(ReturnTankIndex(b->state, second));
    EXPECT_GT(RecordIndexOfID(b->state, m2), 0);
    EXPECT_GT(RecordIndexOfID(b->state, n2), 0);
}

// "Synchronize data" says what is still waiting: here a measurement whose upload fails.
TEST_F(SyncInstallations, SynchronizeDataSaysWhatIsStillWaiting) {
    auto a = run(diskA);
    a->addTank(QStringLiteral("Reef"), 300, QString());
    later();
    a->goOffline();
    a->addMeasurement(10, 0.05, QString(), EncodeDateTime(2026, 3, 1, 9, 0, 0));
    a->editCurrentTank(QStringLiteral("edited"), 310);
    later();
    a->goOnline();
    fake.AddFault("measurements/update.json", NimboFake::Fault::Http500, 10);
    TNimboWaiting w = a->synchronise();
    EXPECT_TRUE(w.synchronised);
    EXPECT_EQ(w.tanks, 0);
    EXPECT_EQ(w.records, 1);
    EXPECT_FALSE(w.nothingLeft());
    fake.ClearFaults();
    later();
    w = a->synchronise();
    EXPECT_TRUE(w.nothingLeft());
}

// A list of the service that did not arrive (an HTTP error, a reply that is no JSON) leaves
// "Synchronize data" undone, with the reason; once the lists come, it is done.
TEST_F(SyncInstallations, SynchronizeDataIsNotDoneWhenAListDidNotArrive) {
    auto a = run(diskA);
    a->addTank(QStringLiteral("Reef"), 300, QString());
    a->addMeasurement(10, 0.05, QString(), EncodeDateTime(2026, 3, 1, 9, 0, 0));
    later();
    for (const NimboFake::Fault fault : {NimboFake::Fault::Http500, NimboFake::Fault::NotJson}) {
        fake.AddFault("measurements/changed.json", fault, 1);
        a->notices.clear();
        const TNimboWaiting w = a->synchronise();
        EXPECT_TRUE(w.synchronised);
        EXPECT_FALSE(w.nothingLeft()) << "a list that did not arrive is no success";
        EXPECT_EQ(w.listsNotRead, 1);
        ASSERT_EQ(w.listFailures.size(), 1);
        EXPECT_TRUE(w.listFailures[0].startsWith(QStringLiteral("Error encountered during GET: "))) << w.listFailures[0].toStdString();
        EXPECT_TRUE(a->notices.isEmpty()) << "told once, with the result: " << a->notices.join('|').toStdString();
        fake.ClearFaults();
        later();
    }
    const TNimboWaiting w = a->synchronise();
    EXPECT_TRUE(w.nothingLeft()) << w.listsNotRead << " lists not read";
}

// Outside "Synchronize data" a list that did not arrive is told at once, and its stamp stays.
TEST_F(SyncInstallations, AListCutShortIsToldAndItsStampStays) {
    auto a = run(diskA);
    a->addTank(QStringLiteral("Reef"), 300, QString());
    a->addMeasurement(10, 0.05, QString(), EncodeDateTime(2026, 3, 1, 9, 0, 0));
    later();
    auto b = run(diskB);
    ASSERT_EQ(b->state.TankCount, 1);
    const TDateTime stamp = b->state.NimboStamps[0].Measurements;
    later();
    fake.AddFault("measurements/changed.json", NimboFake::Fault::CloseConnection, 1);
    b->notices.clear();
    LoadAndMergeMeasurements(b->state, *b->account);
    EXPECT_EQ(b->state.NimboStamps[0].Measurements, stamp);
    EXPECT_TRUE(std::any_of(b->notices.cbegin(), b->notices.cend(),
                            [](const QString& n) { return n.startsWith(QStringLiteral("Error encountered during GET: ")); }))
        << b->notices.join('|').toStdString();
}

// A comment of 255 characters (emoji, letters with combining marks) is the same text in memory,
// in the file after a restart, on the service and on the other installation; a longer one is cut
// between two characters, never inside one.
TEST_F(SyncInstallations, ACommentKeepsItsCharactersInMemoryInTheFileAndOnTheService) {
    const QString mixed = QStringLiteral("ж\u0301😀е\u0308 ");
    const struct {
        const char* what;
        QString typed, kept;
    } cases[] = {
        {"255 emoji", RepeatedCharacters(QStringLiteral("🐠"), 255), RepeatedCharacters(QStringLiteral("🐠"), 255)},
        {"Cyrillic with emoji and combining marks, 255 characters", RepeatedCharacters(mixed, 255), RepeatedCharacters(mixed, 255)},
        {"300 emoji: 255 of them", RepeatedCharacters(QStringLiteral("😀"), 300), RepeatedCharacters(QStringLiteral("😀"), 255)},
    };
    auto a = run(diskA);
    a->addTank(QStringLiteral("Reef"), 300, QString());
    QStringList ids;
    for (const auto& c : cases) {
        later();
        ids << a->addMeasurement(10, 0.05, c.typed, EncodeDateTime(2026, 3, 1, 9, static_cast<int>(ids.size()), 0));
        const int i = RecordIndexOfID(a->state, ids.back());
        ASSERT_GT(i, 0) << c.what;
        EXPECT_EQ(a->state.LocalMeasurements[i].comment, c.kept) << c.what << ": in memory";
    }
    a->close();
    a.reset();
    a = run(diskA);
    auto b = run(diskB);
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].what);
        const QString& id = ids[static_cast<qsizetype>(k)];
        const int here = RecordIndexOfID(a->state, id), there = RecordIndexOfID(b->state, id);
        ASSERT_GT(here, 0);
        ASSERT_GT(there, 0);
        EXPECT_EQ(a->state.LocalMeasurements[here].comment, cases[k].kept) << "in the file, read after a restart";
        EXPECT_EQ(QString::fromStdString(serviceText("measurements/", id, "note")), cases[k].kept) << "on the service";
        EXPECT_EQ(b->state.LocalMeasurements[there].comment, cases[k].kept) << "on the other installation";
    }
}

// A new measurement whose journal entry the service refuses three times (its own record taken):
// every pass sends the entry again until the service holds it, and until then "Synchronize data"
// says the record waits; the other installation then holds the measurement.
TEST_F(SyncInstallations, AJournalEntryNotYetTakenIsSentByEveryPassUntilItIs) {
    auto a = run(diskA);
    a->addTank(QStringLiteral("Reef"), 300, QString());
    later();
    fake.AddFault("journals/update.json", NimboFake::Fault::Http500NotTaken, 3);
    const QString id = a->addMeasurement(10, 0.05, QString(), EncodeDateTime(2026, 3, 1, 9, 0, 0));
    const int i = RecordIndexOfID(a->state, id);
    ASSERT_GT(i, 0);
    const QString journal = a->state.LocalMeasurements[i].journalID;
    EXPECT_TRUE(LiveOnFake(fake, "measurements/", id)) << "the measurement itself was taken";
    EXPECT_FALSE(LiveOnFake(fake, "journals/", journal));
    const auto journalUpdates = [&] {
        int n = 0;
        for (const auto& r : fake.JournalOf("service"))
            if (r.target.find("journals/update.json") != std::string::npos) ++n;
        return n;
    };
    int passes = 0;
    while (!LiveOnFake(fake, "journals/", journal) && passes < 6) {
        ++passes;
        later();
        const int before = journalUpdates();
        const TNimboWaiting w = a->synchronise();
        EXPECT_GT(journalUpdates(), before) << "pass " << passes << " sends the journal entry again";
        if (!LiveOnFake(fake, "journals/", journal)) {
            EXPECT_FALSE(w.nothingLeft()) << "pass " << passes << ": a record waiting for its journal entry is no success";
            EXPECT_EQ(w.records, 1) << "pass " << passes;
        } else {
            EXPECT_TRUE(w.nothingLeft()) << "pass " << passes;
        }
    }
    EXPECT_TRUE(LiveOnFake(fake, "journals/", journal));
    later();
    EXPECT_TRUE(a->synchronise().nothingLeft());
    auto b = run(diskB);
    EXPECT_GT(RecordIndexOfID(b->state, id), 0);
}

// A listing spoiled in its middle (a stray "}", an object whose string never closes) is no
// whole list, whether it is built whole or streamed: "Synchronize data" tells it, the stamp
// stays, and once the listing is sound every record arrives.
TEST_F(SyncInstallations, ASpoiledListingIsToldAndEveryRecordComesWithTheNextPass) {
    const QString notWhole = QStringLiteral("Error encountered during GET: ") + UiText(4250).arg(QStringLiteral("measurement"));
    const struct {
        const char* what;
        std::string spoil;
        bool stream;
    } cases[] = {
        {"a stray closing brace", "}", false},
        {"a stray closing brace in a streamed listing", "}", true},
        {"an object whose string never closes", R"({"Measurement":{"comment":"open)", false},
        {"an object whose string never closes, streamed", R"({"Measurement":{"comment":"open)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InstallationDisk diskOfA, diskOfB;
        auto a = freshAccountWithTank(diskOfA);
        auto b = run(diskOfB);
        ASSERT_EQ(b->state.TankCount, 1);
        const TDateTime stamp = b->state.NimboStamps[0].Measurements;
        later();
        QStringList made;
        for (int k = 0; k < 20; ++k) made << a->addMeasurement(k, 0.01, QString(), EncodeDateTime(2026, 3, 1, 9, k, 0));
        later();
        fake.Set([&c](NimboFake::Switches& s) {
            s.listingSpoil = c.spoil;
            s.listingSpoilAfter = 10;
            s.streamListings = c.stream;
        });
        TNimboWaiting w = b->synchronise();
        EXPECT_FALSE(w.nothingLeft()) << "a listing that is not whole is no success";
        EXPECT_GE(w.listsNotRead, 1);
        EXPECT_TRUE(w.listFailures.contains(notWhole)) << w.listFailures.join('|').toStdString();
        EXPECT_EQ(b->state.NimboStamps[0].Measurements, stamp) << "the stamp stays where it was";
        fake.Set([](NimboFake::Switches& s) {
            s.listingSpoil.clear();
            s.streamListings = false;
        });
        later();
        w = b->synchronise();
        EXPECT_TRUE(w.nothingLeft()) << w.listsNotRead << " lists not read";
        for (const QString& m : made) EXPECT_GT(RecordIndexOfID(b->state, m), 0) << m.toStdString();
    }
}

// A listing larger than the client's reply bound arrives whole: it is read as it comes.
TEST_F(SyncInstallations, AListLargerThanTheReplyBoundArrivesWhole) {
    auto a = run(diskA);
    const QString tankID = a->addTank(QStringLiteral("Reef"), 300, QString());
    later();
    // 1,500 measurements of the tank on the service, over 2 MB of listing.
    AppState s;
    s.TankCount = 1;
    s.TankList[0].TankID = tankID;
    s.CurrentTankIndex = 0;
    for (int k = 0; k < 1500; ++k) {
        TMeasurementRec r;
        r.ID = CreateGuid(true);
        r.journalID = CreateGuid(true);
        r.date = EncodeDateTime(2025, 1, 1, 6, 0, 0) + k / 24.0;
        r.lastChanged = EncodeDateTime(2026, 1, 1, 6, 0, 0);
        r.comment = QStringLiteral("Messung %1").arg(k);
        for (int slot : {2, 3, 4, 5, 6, 8, 13}) {
            r.Values[static_cast<size_t>(slot)] = 1 + k % 7;
            r.Measured[static_cast<size_t>(slot)] = true;
        }
        s.LocalMeasurements.clear();
        s.LocalMeasurements.append(r);
        TNimboMeasurement w;
        LocalMeasurement2NimboMeasurement(s, w, 1, tankID);
        NimboFake::Record m;
        m.members = nlohmann::ordered_json::parse(NimboMeasurementBody(w, QStringLiteral("U-1")).toStdString());
        m.lastChanged = m.created = serviceSecond() - 60;
        fake.Put("U-1", "measurements/", r.ID.toStdString(), m);
    }
    HttpClient::Instance().SetMaxReplyMegabytes(1);
    const auto restore = qScopeGuard([] { HttpClient::Instance().SetMaxReplyMegabytes(HttpClient::kMaxReplyMegabytes); });
    auto b = run(diskB);
    ASSERT_EQ(b->state.TankCount, 1);
    b->switchTo(0);
    EXPECT_EQ(b->state.LocalMeasurements.count(), 1500);
    EXPECT_TRUE(b->notices.isEmpty()) << b->notices.join('|').toStdString();
}

// A picture that could not be fetched is the tank load's error text, also after the animal pass
// that follows it in the same load.
TEST_F(SyncInstallations, APictureThatCouldNotBeFetchedStaysInTheErrorsOfTheTankLoad) {
    auto a = run(diskA);
    a->addTank(QStringLiteral("Reef"), 300, QString());
    a->addDocuPicture(Qt::red);
    later();
    fake.AddFault("uploads/", NimboFake::Fault::Http500, 100);
    auto b = run(diskB);
    ASSERT_EQ(b->state.TankCount, 1);
    b->switchTo(0);
    EXPECT_TRUE(b->account->Transport.NimboErrors.contains(QStringLiteral("Picture couldn't be downloaded: ")))
        << b->account->Transport.NimboErrors.toStdString();
}

// The first "Synchronize data" of an installation over many tanks asks the maker's server once.
TEST_F(SyncInstallations, SynchronizeDataChecksTheMakersServerOnce) {
    auto a = run(diskA);
    for (int i = 0; i < 6; ++i) a->addTank(QStringLiteral("Becken %1").arg(i), 100 + i, QString());
    later();
    auto b = run(diskB);
    fake.ClearJournal();
    const TNimboWaiting w = b->synchronise();
    EXPECT_TRUE(w.nothingLeft());
    EXPECT_EQ(b->state.TankCount, 6);
    int checks = 0;
    for (const NimboFake::Request& r : fake.JournalOf("maker"))
        if (r.target.find("ServerCheck.txt") != std::string::npos) ++checks;
    EXPECT_EQ(checks, 1);
}

// "Synchronize data" over many tanks asks the service for the account's journal entries,
// measurements and notes once for all of them (not once per tank), and every tank takes its own
// from those lists.
TEST_F(SyncInstallations, SynchronizeDataReadsTheAccountsListsOnce) {
    auto a = run(diskA);
    std::vector<std::pair<QString, QString>> made; // tank, measurement
    for (int i = 0; i < 5; ++i) {
        const QString tank = a->addTank(QStringLiteral("Becken %1").arg(i), 100 + i, QString());
        made.emplace_back(tank, a->addMeasurement(10 + i, 0.05, QStringLiteral("Notiz %1").arg(i), EncodeDateTime(2026, 3, 1, 9, i, 0)));
        a->addNote(QStringLiteral("nur Text %1").arg(i));
    }
    later();
    auto b = run(diskB, false);
    b->goOnline();
    fake.ClearJournal();
    const TNimboWaiting w = b->synchronise();
    EXPECT_TRUE(w.nothingLeft());
    ASSERT_EQ(b->state.TankCount, 5);
    for (const char* stem : {"journals/", "measurements/", "notes/"}) {
        int lists = 0;
        for (const NimboFake::Request& r : fake.JournalOf("service"))
            if (r.target.find(std::string(stem) + "changed.json") != std::string::npos) ++lists;
        // Once for every tank, and once more for what changed since in the current tank, which
        // the pass loads again last.
        EXPECT_LE(lists, 2) << stem;
    }
    for (const auto& [tank, measurement] : made) {
        b->switchTo(ReturnTankIndex(b->state, tank));
        EXPECT_GT(RecordIndexOfID(b->state, measurement), 0) << tank.toStdString();
        EXPECT_EQ(b->state.LocalMeasurements.count(), 2) << tank.toStdString();
    }
}

// A record the service took only in part (its journal entry answered with 500, or the record's
// own reply lost after the service kept it) is completed by the next pass: nothing waits, the
// service holds the record with its journal entry and another installation takes it.
TEST_F(SyncInstallations, ARecordTakenInPartIsCompletedByTheNextPass) {
    struct Case {
        const char* what;
        const char* route;
        NimboFake::Fault fault;
        bool note;
    };
    const Case cases[] = {
        {"a note whose journal entry got 500", "journals/update.json", NimboFake::Fault::Http500, true},
        {"a measurement whose journal entry got 500", "journals/update.json", NimboFake::Fault::Http500, false},
        {"a note whose reply was lost", "notes/update.json", NimboFake::Fault::CloseConnection, true},
        {"a measurement whose reply was lost", "measurements/update.json", NimboFake::Fault::CloseConnection, false},
    };
    // Each request in a second of its own: the service's stamp of the record is later than the
    // record's own.
    tickPerRequest = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InstallationDisk first, second;
        fake.ClearStore();
        auto a = run(first);
        a->addTank(QStringLiteral("Reef"), 300, QString());
        later();
        // Every try of the pass gets the fault; the faults end with it.
        fake.AddFault(c.route, c.fault, 10);
        const QString id = c.note ? a->addNote(QStringLiteral("fed the corals"))
                                  : a->addMeasurement(10, 0.05, QStringLiteral("measured"), EncodeDateTime(2026, 3, 1, 9, 0, 0));
        const int n = RecordIndexOfID(a->state, id);
        ASSERT_GT(n, 0);
        EXPECT_TRUE(a->state.LocalMeasurements[n].NeedsUpload) << "the first pass failed in part";
        fake.ClearFaults();
        later(10);
        TNimboWaiting w = a->synchronise();
        later(10);
        w = a->synchronise();
        EXPECT_TRUE(w.nothingLeft()) << w.records << " records waiting";
        EXPECT_FALSE(a->state.LocalMeasurements[RecordIndexOfID(a->state, id)].NeedsUpload);
        EXPECT_TRUE(LiveOnFake(fake, c.note ? "notes/" : "measurements/", id));
        EXPECT_TRUE(LiveOnFake(fake, "journals/", a->state.LocalMeasurements[RecordIndexOfID(a->state, id)].journalID));
        later();
        auto b = run(second);
        EXPECT_GT(RecordIndexOfID(b->state, id), 0) << "the other installation has the record";
    }
}

// A deletes a measurement or a note, but only its journal entry goes (its answer is lost, so the
// record's own deletion waits); then A deletes the whole tank, and what still waited of the record's
// deletion goes with it. B edits the tank later, so the tank lives on. The record's deletion was
// begun: B and a third installation delete it too, and the service's copy goes, so that no record
// lives without its journal entry.
TEST_F(SyncInstallations, ADeletionBegunElsewhereIsCompletedHere) {
    for (const bool note : {false, true}) {
        SCOPED_TRACE(note ? "a note" : "a measurement");
        InstallationDisk first, second, third;
        fake.ClearStore();
        auto a = run(first);
        a->addTank(QStringLiteral("Reef"), 300, QString());
        const QString id = note ? a->addNote(QStringLiteral("fed the corals"))
                                : a->addMeasurement(10, 0.05, QStringLiteral("measured"), EncodeDateTime(2026, 3, 1, 9, 0, 0));
        const QString journal = a->state.LocalMeasurements[RecordIndexOfID(a->state, id)].journalID;
        later();
        auto b = run(second);
        ASSERT_GT(RecordIndexOfID(b->state, id), 0);
        later();
        // The service deletes the journal entry, but its answer is lost: the rest of the
        // deletion waits.
        fake.AddFault("journals/delete.json", NimboFake::Fault::CloseConnection, 10);
        a->deleteRecord(RecordIndexOfID(a->state, id));
        ASSERT_FALSE(LiveOnFake(fake, "journals/", journal));
        ASSERT_TRUE(LiveOnFake(fake, note ? "notes/" : "measurements/", id));
        later();
        a->deleteCurrentTank();
        fake.ClearFaults();
        later();
        b->editCurrentTank(QStringLiteral("edited after"), 250);
        for (ProgramInstallation* q : {b.get(), b.get()}) {
            later();
            q->synchronise();
        }
        EXPECT_EQ(RecordIndexOfID(b->state, id), 0) << "on b";
        EXPECT_FALSE(LiveOnFake(fake, note ? "notes/" : "measurements/", id)) << "on the service";
        later();
        auto c = run(third);
        ASSERT_EQ(c->state.TankCount, 1);
        EXPECT_EQ(RecordIndexOfID(c->state, id), 0) << "on a third installation";
    }
}

// An installation that edits nothing sends nothing: A, whose tank was set up on a day at
// midnight (a date the tank list reads without a time and the settings file with one), restarts
// twice and synchronises while B edits the tank offline; B's edit, the only one, is what all
// hold in the end.
TEST_F(SyncInstallations, AnUneditedStartSendsNothingBack) {
    auto a = run(diskA);
    const QString id = a->addTank(QStringLiteral("Reef"), 300, QStringLiteral("first"));
    a->tank(0).established = EncodeDateTime(2025, 11, 3);
    MarkEdited(a->tank(0));
    a->synchronise();
    later();
    auto b = run(diskB);
    ASSERT_EQ(b->state.TankCount, 1);
    b->goOffline();
    later();
    b->editCurrentTank(QStringLiteral("edited on B"), 320);
    b->close();
    later();
    for (int restart = 0; restart < 2; ++restart) {
        a->close();
        a.reset();
        later();
        a = run(diskA);
        EXPECT_FALSE(a->tank(0).HasChanged) << "restart " << restart;
    }
    fake.ClearJournal();
    later();
    a->synchronise();
    for (const std::string& r : ServiceRequests(fake)) EXPECT_EQ(r.find("tanks/update.json"), std::string::npos) << r;
    b.reset();
    later();
    b = run(diskB);
    later();
    a->synchronise();
    for (ProgramInstallation* q : {a.get(), b.get()}) EXPECT_EQ(q->tank(0).note.toStdString(), "edited on B");
    EXPECT_EQ(serviceText("tanks/", id, "note"), "edited on B");
}

} // namespace
