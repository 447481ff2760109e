// Installations whose clocks are off the service's, against the loopback fake: an edit is stamped
// in the service's time and later than the copy it edits, so a clock behind the service's loses
// no edit and a clock ahead wins with none it made earlier; two different changes of one record
// within one second end the same on every installation.
#include <QDateTime>
#include <gtest/gtest.h>

#include <cstdlib>

#include "FakeNetwork.h"
#include "NimboFake.h"
#include "ProgramInstallation.h"
#include "ServiceView.h"
#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/ServiceClock.h"
#include "support/ProcessState.h"

namespace {

constexpr int64_t kMinute = 60 * 1000;

class SyncClocks : public ProgramInstallationsTest {
protected:
    // The next moment of a user, in a second of its own.
    void later(int seconds = 3) { clockMs = (clockMs.load() / 1000 + seconds) * 1000 + 400; }
    // Installation i (its disk and clock) started, online or not.
    std::unique_ptr<ProgramInstallation> run(int i, bool online = true) {
        actAs(clocks[i]);
        auto p = std::make_unique<ProgramInstallation>(fake, *disks[i], online);
        doneActing();
        return p;
    }
    // What installation i does, with its own clock.
    template <class F>
    void on(int i, F&& f) {
        actAs(clocks[i]);
        f();
        doneActing();
    }
    std::string serviceText(const std::string& stem, const QString& id, const char* member) {
        NimboFake::Record r;
        if (!fake.Find("U-1", stem, id.toStdString(), &r)) return "(no record)";
        return r.members.contains(member) && r.members[member].is_string() ? r.members[member].get<std::string>() : std::string("(none)");
    }
    static QString comment(const ProgramInstallation& p, const QString& id) {
        const int n = RecordIndexOfID(p.state, id);
        return n > 0 ? p.state.LocalMeasurements[n].comment : QStringLiteral("(no record)");
    }

    // A makes a tank with a measurement, B starts and takes them.
    std::pair<std::unique_ptr<ProgramInstallation>, std::unique_ptr<ProgramInstallation>> twoWithATank() {
        auto a = run(0);
        on(0, [&] {
            tank = a->addTank(QStringLiteral("Reef"), 300, QString());
            later();
            record = a->addMeasurement(10, 0.05, QStringLiteral("made on A"), EncodeDateTime(2026, 3, 1, 9, 0, 0));
        });
        later();
        auto b = run(1);
        EXPECT_EQ(comment(*b, record), QStringLiteral("made on A"));
        later();
        return {std::move(a), std::move(b)};
    }

    QString tank, record;
    // Each installation's disk; new ones for each case of a table.
    std::unique_ptr<InstallationDisk> disks[2] = {std::make_unique<InstallationDisk>(), std::make_unique<InstallationDisk>()};
    void freshDisks() {
        for (auto& d : disks) d = std::make_unique<InstallationDisk>();
    }
    TOwnClock clocks[2];
};

// The service's clock 3 minutes ahead of this computer's: a measurement corrected 10 s after it
// went up, and a tank edited 10 s after it went up, keep the correction here and on the service.
TEST_F(SyncClocks, AnEditOnAClockBehindTheServiceIsKept) {
    serviceSkewMs = 3 * kMinute;
    auto a = run(0);
    on(0, [&] {
        tank = a->addTank(QStringLiteral("Reef"), 300, QStringLiteral("first"));
        later();
        record = a->addMeasurement(10, 0.05, QStringLiteral("first value"), EncodeDateTime(2026, 3, 1, 9, 0, 0));
    });
    ASSERT_EQ(serviceText("measurements/", record, "note"), "first value");
    later(10);
    on(0, [&] {
        a->editRecord(RecordIndexOfID(a->state, record), true, 12, 0.07, QStringLiteral("corrected"));
        a->editCurrentTank(QStringLiteral("new lights"), 320);
        later();
        a->synchronise();
        later();
        a->synchronise();
    });
    EXPECT_EQ(comment(*a, record), QStringLiteral("corrected"));
    EXPECT_EQ(serviceText("measurements/", record, "note"), "corrected");
    EXPECT_EQ(a->tank(0).note, QStringLiteral("new lights"));
    EXPECT_EQ(serviceText("tanks/", tank, "note"), "new lights");
}

// Installation A's clock 7 minutes ahead: its offline edit, made before B's online edit of the
// same measurement, does not replace B's when it reaches the service later.
TEST_F(SyncClocks, AnEarlierEditOnAClockAheadDoesNotWin) {
    clocks[0].skewMs = 7 * kMinute;
    auto [a, b] = twoWithATank();
    on(0, [&] {
        a->goOffline();
        a->editRecord(RecordIndexOfID(a->state, record), true, 11, 0.05, QStringLiteral("earlier edit on A"));
    });
    later(20);
    on(1, [&] { b->editRecord(RecordIndexOfID(b->state, record), true, 13, 0.05, QStringLiteral("later edit on B")); });
    later();
    on(0, [&] {
        a->goOnline();
        a->synchronise();
    });
    later();
    on(1, [&] { b->synchronise(); });
    EXPECT_EQ(serviceText("measurements/", record, "note"), "later edit on B");
    EXPECT_EQ(comment(*a, record), QStringLiteral("later edit on B"));
    EXPECT_EQ(comment(*b, record), QStringLiteral("later edit on B"));
}

// Two installations change one measurement and one tank within one second, both online: each
// upload is taken in the same second of the service. Afterwards both hold one content, the one
// the service holds.
TEST_F(SyncClocks, TwoChangesWithinOneSecondEndTheSameEverywhere) {
    auto [a, b] = twoWithATank();
    // Within one second: A's edits go up, then B's.
    on(0, [&] {
        a->editRecord(RecordIndexOfID(a->state, record), true, 11, 0.05, QStringLiteral("A's change"));
        a->editCurrentTank(QStringLiteral("A's note"), 310);
        a->synchronise();
    });
    on(1, [&] {
        b->editRecord(RecordIndexOfID(b->state, record), true, 13, 0.05, QStringLiteral("B's change"));
        b->editCurrentTank(QStringLiteral("B's note"), 330);
        b->synchronise();
    });
    for (int round = 0; round < 2; ++round) {
        later();
        on(0, [&] { a->synchronise(); });
        later();
        on(1, [&] { b->synchronise(); });
    }
    const QString held = QString::fromStdString(serviceText("measurements/", record, "note"));
    EXPECT_TRUE(held == QStringLiteral("A's change") || held == QStringLiteral("B's change")) << held.toStdString();
    EXPECT_EQ(comment(*a, record).toStdString(), held.toStdString());
    EXPECT_EQ(comment(*b, record).toStdString(), held.toStdString());
    const QString tankNote = QString::fromStdString(serviceText("tanks/", tank, "note"));
    EXPECT_TRUE(tankNote == QStringLiteral("A's note") || tankNote == QStringLiteral("B's note")) << tankNote.toStdString();
    EXPECT_EQ(a->tank(0).note.toStdString(), tankNote.toStdString());
    EXPECT_EQ(b->tank(0).note.toStdString(), tankNote.toStdString());
    EXPECT_FALSE(a->tank(0).HasChanged);
    EXPECT_FALSE(b->tank(0).HasChanged);
}

// The same for an animal's note and a documentation picture's note.
TEST_F(SyncClocks, TwoLivestockChangesWithinOneSecondEndTheSameEverywhere) {
    auto [a, b] = twoWithATank();
    QString animal, picture;
    on(0, [&] {
        animal = a->addAnimal(QStringLiteral("Blenny"), QStringLiteral("new"));
        later();
        picture = a->addDocuPicture(QColor(10, 120, 240));
    });
    later();
    on(1, [&] { b->synchronise(); });
    const auto animalOf = [&](const ProgramInstallation& q) {
        for (int i = 1; i <= q.state.LocalAnimals.count(); ++i)
            if (q.state.LocalAnimals[i].ID == animal) return i;
        return 0;
    };
    const auto pictureOf = [&](const ProgramInstallation& q) {
        for (int i = 1; i <= q.state.LocalDocuPics.count(); ++i)
            if (q.state.LocalDocuPics[i].ID == picture) return i;
        return 0;
    };
    ASSERT_GT(animalOf(*b), 0);
    ASSERT_GT(pictureOf(*b), 0);
    later();
    // Within one second: A's edits go up, then B's.
    on(0, [&] {
        a->editAnimal(animalOf(*a), QStringLiteral("A's animal note"));
        a->renoteDocuPicture(pictureOf(*a), QStringLiteral("A's picture note"));
    });
    on(1, [&] {
        b->editAnimal(animalOf(*b), QStringLiteral("B's animal note"));
        b->renoteDocuPicture(pictureOf(*b), QStringLiteral("B's picture note"));
    });
    for (int round = 0; round < 2; ++round) {
        later();
        on(0, [&] { a->synchronise(); });
        later();
        on(1, [&] { b->synchronise(); });
    }
    const std::string animalNote = serviceText("animals/", animal.toUpper(), "note");
    const std::string pictureNote = serviceText("pictures/", (picture + QStringLiteral(".jpg")).toUpper(), "note");
    for (const ProgramInstallation* q : {a.get(), b.get()}) {
        SCOPED_TRACE(q == a.get() ? "on A" : "on B");
        ASSERT_GT(animalOf(*q), 0);
        ASSERT_GT(pictureOf(*q), 0);
        EXPECT_EQ(q->state.LocalAnimals[animalOf(*q)].note.toStdString(), animalNote);
        EXPECT_EQ(q->state.LocalDocuPics[pictureOf(*q)].note.toStdString(), pictureNote);
        EXPECT_EQ(q->state.LocalAnimals[animalOf(*q)].NeedsNimboUpdate, 0);
        EXPECT_EQ(q->state.LocalDocuPics[pictureOf(*q)].HasChanged, 0);
    }
}

// A picture imported here, of the tank or of an animal, goes up stamped in the service's time
// as every edit does (the service's clock 37 minutes ahead, whatever the zone), so that a later
// deletion elsewhere is later than it.
TEST_F(SyncClocks, ANewPictureIsStampedInTheServicesTime) {
    serviceSkewMs = 37 * kMinute;
    for (const bool ofAnimal : {false, true}) {
        SCOPED_TRACE(ofAnimal ? "an animal's picture" : "a documentation picture");
        fake.ClearStore();
        freshDisks();
        clocks[0] = TOwnClock{};
        auto a = run(0);
        QString picture;
        on(0, [&] {
            tank = a->addTank(QStringLiteral("Reef"), 300, QString());
            later();
            if (ofAnimal) {
                a->addAnimal(QStringLiteral("Blenny"), QString());
                later();
                picture = a->addAnimalPicture(a->state.LocalAnimals.count(), QColor(10, 120, 240));
            } else {
                picture = a->addDocuPicture(QColor(10, 120, 240));
            }
        });
        ASSERT_FALSE(picture.isEmpty());
        const std::string sent = serviceText("pictures/", (picture + QStringLiteral(".jpg")).toUpper(), "update");
        const QDateTime stamp = QDateTime::fromString(QString::fromStdString(sent), Qt::ISODate);
        ASSERT_TRUE(stamp.isValid()) << sent;
        EXPECT_LE(std::abs(stamp.toSecsSinceEpoch() - fake.NowSeconds()), 5) << "sent " << sent << ", the service's present "
                                                                               << fake.DateText(fake.NowSeconds());
    }
}

// The difference learned from the service's replies outlives a restart: an edit made offline
// after it is stamped in the service's time.
TEST_F(SyncClocks, TheLearnedDifferenceIsKeptWithTheSettings) {
    serviceSkewMs = -4 * kMinute;
    auto a = run(0);
    on(0, [&] { a->addTank(QStringLiteral("Reef"), 300, QString()); });
    EXPECT_NEAR(static_cast<double>(clocks[0].learnedMs), -4.0 * kMinute, 1500.0);
    on(0, [&] { a->close(); });
    a.reset();
    clocks[0].learnedMs = 0;
    clocks[0].known = TServiceClockState{};
    a = run(0, false);
    EXPECT_NEAR(static_cast<double>(clocks[0].learnedMs), -4.0 * kMinute, 1500.0);
}

// A difference learned while a clock was wrong, and that clock corrected afterwards (as a time
// service does), while the program was closed or while it ran; a clock set hours off while the
// program was closed and the computer started again (a flat battery, a wrong zone). In each case
// A edits offline afterwards: its edit of one measurement made before B's edit of it, and its
// edit of another made after B's edit, and a third made after B deleted it. Every edit made later
// is the one everyone keeps, and A's edit after the deletion brings the record back.
TEST_F(SyncClocks, AnEditIsStampedInTheServicesTimeWhateverBecameOfTheClock) {
    constexpr int64_t kHour = 60 * kMinute;
    struct Case {
        const char* what;
        int64_t learnedOn, afterwards; // A's clock against the true time
        bool restart, newBoot;
    } cases[] = {
        {"learned 10 minutes behind, corrected while closed", -10 * kMinute, 0, true, false},
        {"learned 10 minutes ahead, corrected while closed", 10 * kMinute, 0, true, false},
        {"learned 10 minutes behind, corrected while running", -10 * kMinute, 0, false, false},
        {"learned 10 minutes ahead, corrected while running", 10 * kMinute, 0, false, false},
        {"set 3 hours back while closed, the computer started again", 0, -3 * kHour, true, true},
        {"set 3 hours ahead while closed, the computer started again", 0, 3 * kHour, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.ClearStore();
        freshDisks();
        clocks[0] = TOwnClock{};
        clocks[1] = TOwnClock{};
        clocks[0].skewMs = c.learnedOn;
        QString m[3];
        auto a = run(0);
        on(0, [&] {
            tank = a->addTank(QStringLiteral("Reef"), 300, QString());
            for (int k = 0; k < 3; ++k) {
                later();
                m[k] = a->addMeasurement(10 + k, 0.05, QStringLiteral("made on A"), EncodeDateTime(2026, 3, 1 + k, 9, 0, 0));
            }
        });
        later();
        auto b = run(1);
        ASSERT_EQ(b->shownRecords().size(), 3u);
        later();
        if (c.restart) {
            on(0, [&] { a->close(); });
            a.reset();
            later(60);
            clocks[0].skewMs = c.afterwards;
            if (c.newBoot) reboot(clocks[0]);
            // The line is down: the start and the edits after it hear nothing from the service.
            fake.AddFault("users/login.json", NimboFake::Fault::CloseConnection, 1000);
            a = run(0, false);
        } else {
            on(0, [&] { a->goOffline(); });
            later(60);
            clocks[0].skewMs = c.afterwards;
        }
        on(0, [&] { a->editRecord(RecordIndexOfID(a->state, m[0]), true, 21, 0.05, QStringLiteral("earlier edit on A")); });
        ASSERT_FALSE(a->online());
        later(20);
        on(1, [&] {
            b->editRecord(RecordIndexOfID(b->state, m[0]), true, 22, 0.05, QStringLiteral("later edit on B"));
            b->editRecord(RecordIndexOfID(b->state, m[1]), true, 23, 0.05, QStringLiteral("earlier edit on B"));
            b->deleteRecord(RecordIndexOfID(b->state, m[2]));
        });
        later(20);
        on(0, [&] {
            a->editRecord(RecordIndexOfID(a->state, m[1]), true, 24, 0.05, QStringLiteral("later edit on A"));
            a->editRecord(RecordIndexOfID(a->state, m[2]), true, 25, 0.05, QStringLiteral("edit on A after the deletion"));
        });
        fake.ClearFaults();
        for (int round = 0; round < 2; ++round) {
            later();
            on(0, [&] {
                if (!a->online()) a->goOnline();
                a->synchronise();
            });
            later();
            on(1, [&] { b->synchronise(); });
        }
        const char* expected[] = {"later edit on B", "later edit on A", "edit on A after the deletion"};
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(serviceText("measurements/", m[k], "note"), expected[k]);
            EXPECT_EQ(comment(*a, m[k]).toStdString(), expected[k]);
            EXPECT_EQ(comment(*b, m[k]).toStdString(), expected[k]);
        }
        on(0, [&] { a->close(); });
        on(1, [&] { b->close(); });
    }
}

// The service's clock steps back an hour, later forward again. A edits a measurement and its tank
// after each step; B, which edited neither, takes A's copies every time, though its own carry
// later stamps than the service's after the step back, and nothing waits.
TEST_F(SyncClocks, ACopyNotEditedHereTakesTheServicesCopyWhenTheServicesClockStepsBack) {
    auto [a, b] = twoWithATank();
    const char* steps[] = {"after the step back", "after the step forward"};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(steps[k]);
        serviceSkewMs = k == 0 ? -60 * kMinute : 0;
        later(20);
        const QString text = QStringLiteral("A's edit %1").arg(k);
        on(0, [&] {
            a->editRecord(RecordIndexOfID(a->state, record), true, 11 + k, 0.05, text);
            a->editCurrentTank(text, 310 + k);
            a->synchronise();
        });
        ASSERT_EQ(serviceText("measurements/", record, "note"), text.toStdString());
        ASSERT_EQ(serviceText("tanks/", tank, "note"), text.toStdString());
        for (int round = 0; round < 2; ++round) {
            later();
            TNimboWaiting waiting;
            on(1, [&] { waiting = b->synchronise(); });
            EXPECT_TRUE(waiting.nothingLeft());
        }
        EXPECT_EQ(comment(*b, record), text);
        EXPECT_EQ(b->tank(0).note, text);
        EXPECT_DOUBLE_EQ(b->tank(0).Vol, 310 + k);
        EXPECT_FALSE(b->tank(0).HasChanged);
        EXPECT_EQ(serviceText("measurements/", record, "note"), text.toStdString());
        EXPECT_EQ(serviceText("tanks/", tank, "note"), text.toStdString());
    }
}

// A tank goes up with the next switch or pass, not with its edit. A's edit offline of the tank
// (its tap water, as the tank sheet edits it) is made 4 s before B's online edit; A's reaches the
// service first, B's with B's next pass: B's edit is the later one and everyone keeps it, with
// every clock right and with A's clock a year ahead.
TEST_F(SyncClocks, TheLaterTankEditIsKeptThoughTheEarlierArrivedFirst) {
    constexpr int64_t kYear = 365LL * 24 * 60 * kMinute;
    for (const int64_t skew : {int64_t{0}, kYear}) {
        SCOPED_TRACE(skew == 0 ? "every clock right" : "A's clock a year ahead");
        fake.ClearStore();
        freshDisks();
        clocks[0] = TOwnClock{};
        clocks[1] = TOwnClock{};
        clocks[0].skewMs = skew;
        auto [a, b] = twoWithATank();
        on(0, [&] {
            a->goOffline();
            a->tank(0).TapWaterCa = 310;
            a->editCurrentTank(QStringLiteral("A's earlier edit"), 300);
        });
        later(4);
        on(1, [&] {
            b->tank(0).TapWaterCa = 420;
            b->editCurrentTank(QStringLiteral("B's later edit"), 300);
        });
        later(10);
        on(0, [&] { a->goOnline(); });
        ASSERT_EQ(serviceText("tanks/", tank, "note"), "A's earlier edit");
        for (int round = 0; round < 2; ++round) {
            later();
            on(1, [&] { b->synchronise(); });
            later();
            on(0, [&] { a->synchronise(); });
        }
        EXPECT_EQ(serviceText("tanks/", tank, "note"), "B's later edit");
        EXPECT_EQ(serviceText("tanks/", tank, "tapWaterCa"), "420");
        for (ProgramInstallation* q : {a.get(), b.get()}) {
            SCOPED_TRACE(q == a.get() ? "on A" : "on B");
            EXPECT_EQ(q->tank(0).note.toStdString(), "B's later edit");
            EXPECT_EQ(q->tank(0).TapWaterCa, 420);
            EXPECT_FALSE(q->tank(0).HasChanged);
        }
        on(0, [&] { a->close(); });
        on(1, [&] { b->close(); });
    }
}

} // namespace
