/*
 * Exercises creating, editing, annotating and deleting measurements in the in-memory list of an
 * AppState. Most cases build a TWPEntry with valuesEntry, hand it to AddNewWP2LocalMeasurements or
 * UpdateWPInLocalMeasurements and read the record back. A record's position can shift because the
 * list is kept sorted by date, so its ID is the lasting handle. List positions and slots count
 * from 1, and form dates go in as local time but are stored in UTC. The deletion case also writes
 * the measurement file and loads it into a second state, with RecordingSync in place of the real
 * service.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cmath>
#include <vector>

#include "JournalTestSupport.h"
#include "journal/Measurements.h"
#include "storage/MeasurementFile.h"
#include "storage/TankSyncServices.h"

namespace {

// Gives the named slots a value and a check mark; everything else keeps the defaults of TWPEntry
// until a test changes it. The slot number is used directly as array index, so {2, 5} fills
// element 2.
TWPEntry valuesEntry(TDateTime local, std::initializer_list<std::pair<int, double>> values) {
    TWPEntry e;
    e.LocalDateTime = local;
    for (const auto& [slot, v] : values) {
        e.Value[static_cast<size_t>(slot)] = v;
        e.Checked[static_cast<size_t>(slot)] = true;
    }
    return e;
}

// Compares neighbours starting with the second record, so an empty or one-record list passes, and
// equal dates count as ascending.
bool ascending(const AppState& s) {
    for (int i = 2; i <= s.LocalMeasurements.count(); ++i)
        if (s.LocalMeasurements[i - 1].date > s.LocalMeasurements[i].date) return false;
    return true;
}

// Looks the position up on each call, because a sort may have moved the record. The id must belong
// to a stored record, and the reference is meant for use before the list changes again.
const TMeasurementRec& byId(const AppState& s, const QString& id) { return s.LocalMeasurements[RecordIndexOfID(s, id)]; }

// These cases run under the zone of the environment: Europe/Berlin, and again under UTC.
TEST(MeasurementDates, ACommentOnlyEntryIsMarkedAndDatedInUtc) {
    AppState s;
    // Two slots are checked on purpose: Mode 2 has to win over them, so that no slot ends up
    // measured.
    TWPEntry e = valuesEntry(EncodeDateTime(2024, 6, 1, 14, 0), {{2, 5}, {4, 420}});
    e.Mode = 2;
    e.Comment = QStringLiteral("new rock added");
    const TWPChange c = AddNewWP2LocalMeasurements(s, e);
    ASSERT_TRUE(c.ok());
    const TMeasurementRec& r = byId(s, c.ID);
    for (int slot = 1; slot <= WPSlotCount; ++slot) EXPECT_FALSE(r.Measured[slot]) << slot;
    EXPECT_TRUE(r.CommentOnly);
    EXPECT_TRUE(r.CommentOnlyImported);
    EXPECT_EQ(r.comment, "new rock added");
    EXPECT_DOUBLE_EQ(r.date, LocalToUtcByQt(2024, 6, 1, 14, 0));
    EXPECT_TRUE(r.NeedsUpload && r.ChangedLocally && !r.LocallyDeleted);
    EXPECT_EQ(r.ID.size() >= 57, true);
    EXPECT_NE(r.ID, r.journalID);
}

TEST(MeasurementDates, MidnightMovesOnCreationAndNotOnUpdate) {
    AppState s;
    // A date without a time is local midnight. Creation stores it as 00:01 local time, converted
    // to UTC.
    const TWPChange c = AddNewWP2LocalMeasurements(s, valuesEntry(EncodeDateTime(2024, 3, 7), {{2, 5}}));
    EXPECT_DOUBLE_EQ(byId(s, c.ID).date, LocalToUtcByQt(2024, 3, 7, 0, 1));
    // In a Berlin winter this local midnight is 23:00 UTC on 7 March, so in its stored form it
    // does not lie on midnight.
    TWPEntry update = valuesEntry(EncodeDateTime(2024, 3, 8), {{2, 6}});
    ASSERT_TRUE(UpdateWPInLocalMeasurements(s, 1, update).ok());
    // The local midnight stays; only a date on midnight in UTC moves (under UTC: this one).
    EXPECT_DOUBLE_EQ(byId(s, c.ID).date, CorrectTDateTime(LocalToUtcByQt(2024, 3, 8, 0, 0)));
}

// A form's time that falls on midnight in UTC (01:00 in a Berlin winter): the sort moves such a
// stored date off midnight when it stores it back, a move that no upload would carry. The date
// stored by the form is already the one every later sort keeps.
TEST(MeasurementDates, TheDateAFormStoresIsTheOneTheSortKeeps) {
    const TDateTime utcMidnight = EncodeDateTime(2024, 3, 7);
    for (const bool update : {false, true}) {
        SCOPED_TRACE(update ? "an edited date" : "a new measurement");
        AppState s;
        // The entry takes local time, so the UTC midnight is converted first: 01:00 in Berlin,
        // still 00:00 under UTC.
        const TWPEntry entry = valuesEntry(UTCToLocalTime(utcMidnight), {{2, 5}});
        QString id;
        if (update) {
            // The record starts at a harmless 10:30, so the date checked below can only come from
            // the update.
            id = AddNewWP2LocalMeasurements(s, valuesEntry(EncodeDateTime(2024, 3, 1, 10, 30), {{2, 4}})).ID;
            ASSERT_TRUE(UpdateWPInLocalMeasurements(s, RecordIndexOfID(s, id), entry).ok());
        } else {
            id = AddNewWP2LocalMeasurements(s, entry).ID;
        }
        const TDateTime stored = byId(s, id).date;
        // Dates count in days, so 1.5 / 1440 is one and a half minutes: room for a one-minute move
        // off midnight, but not for a zone conversion that is an hour out.
        EXPECT_NEAR(stored, utcMidnight, 1.5 / 1440) << "the form's time";
        // The second measurement is here to make the list sort once more; the first is then found
        // again by its ID.
        ASSERT_TRUE(AddNewWP2LocalMeasurements(s, valuesEntry(EncodeDateTime(2024, 3, 9, 10, 30), {{2, 6}})).ok());
        EXPECT_DOUBLE_EQ(byId(s, id).date, stored) << "the next sort moved the stored date";
    }
}

TEST(MeasurementDates, TheAppendedNoteIsDatedNowInUtc) {
    AppState s;
    // A second of slack on either side lets the comparison tolerate rounding between the stored
    // day count and a QDateTime.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    const QString id = AppendCommentOnlyMeasurement(s, QStringLiteral("Salted 200 g"), false);
    const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(1);
    ASSERT_FALSE(id.isEmpty());
    const QDateTime stored = TDateTimeToQDateTime(byId(s, id).date, Qt::UTC);
    EXPECT_LE(before, stored);
    EXPECT_LE(stored, after);
    // The grid shows it at the present local time, like a form entry made now.
    const QDateTime shownLocal = TDateTimeToQDateTime(UTCToLocalTime(byId(s, id).date), Qt::LocalTime);
    EXPECT_LE(std::abs(shownLocal.secsTo(QDateTime::currentDateTime())), 2);
}

TEST(Measurements, OnlyTheFirst41SlotsDecideAboutCommentOnly) {
    // Slots 41 and 42 are the two sides of the boundary. A value in slot 42, 43 or 61 is still
    // stored as measured, yet the record counts as comment-only.
    const struct { const char* what; int slot; bool commentOnly; } cases[] = {
        {"redox only", 43, true}, {"evaporated water only", 42, true}, {"acid binding capacity only", 61, true},
        {"zinc only", 41, false}, {"nitrite only", 1, false},
    };
    for (const auto& c : cases) {
        AppState s;
        const TWPChange r = AddNewWP2LocalMeasurements(s, valuesEntry(EncodeDateTime(2024, 1, 1, 10, 0), {{c.slot, 3}}));
        EXPECT_EQ(byId(s, r.ID).CommentOnly, c.commentOnly) << c.what;
        EXPECT_EQ(byId(s, r.ID).CommentOnlyImported, c.commentOnly) << c.what;
        EXPECT_TRUE(byId(s, r.ID).Measured[c.slot]) << c.what;
    }
}

TEST(Measurements, UncheckingEveryValueOnUpdateKeepsTheCommentAndClearsAll61Flags) {
    AppState s;
    TWPEntry e = valuesEntry(EncodeDateTime(2024, 1, 1, 10, 0), {{2, 5}, {4, 420}, {16, 3}, {61, 1}});
    e.Comment = QStringLiteral("before");
    const TWPChange c = AddNewWP2LocalMeasurements(s, e);
    TMeasurementRec& r = s.LocalMeasurements[1];
    // Set directly on the stored record, so that the checks after the update can tell whether it
    // left these fields alone.
    r.ICPVendor = 2;
    r.ICPAnalysisID = QStringLiteral("1234567890");
    r.CommentOnlyImported = false; // the service holds it as a measurement
    const QString journal = r.journalID;

    // With SaveValues off, the check marks still present in the entry must not count: the flags
    // are cleared while the numbers stay in Values.
    e.SaveValues = false;
    e.Comment = QStringLiteral("only a note now");
    ASSERT_TRUE(UpdateWPInLocalMeasurements(s, 1, e).ok());
    const TMeasurementRec& u = byId(s, c.ID);
    for (int slot = 1; slot <= 61; ++slot) EXPECT_FALSE(u.Measured[slot]) << slot;
    EXPECT_DOUBLE_EQ(u.Values[4], 420) << "the values stay, not shown";
    EXPECT_EQ(u.comment, "only a note now");
    // CommentOnly follows the new content, whereas CommentOnlyImported keeps the false set above.
    EXPECT_TRUE(u.CommentOnly);
    EXPECT_FALSE(u.CommentOnlyImported);
    EXPECT_EQ(u.journalID, journal);
    EXPECT_EQ(u.ICPVendor, 2);
    EXPECT_EQ(u.ICPAnalysisID, "1234567890");

    // The same entry the other way round: SaveComment off empties the comment although e.Comment
    // still holds text, and SaveValues on restores the flags from the check marks.
    e.SaveComment = false;
    e.SaveValues = true;
    ASSERT_TRUE(UpdateWPInLocalMeasurements(s, 1, e).ok());
    EXPECT_TRUE(byId(s, c.ID).comment.isEmpty());
    EXPECT_TRUE(byId(s, c.ID).Measured[2]);
    EXPECT_FALSE(UpdateWPInLocalMeasurements(s, 2, e).ok()) << "no record 2";
}

TEST(Measurements, CorrectionsOnlyOnTheCalibratedSlotsAndOnlyWithTheirBox) {
    std::initializer_list<std::pair<int, double>> all = {{1, 10}, {2, 10}, {3, 10}, {4, 10}, {5, 10}, {6, 10}, {7, 10},
                                                         {8, 10}, {11, 10}, {13, 10}, {14, 10}, {15, 10}, {18, 10}};
    TWPEntry e = valuesEntry(EncodeDateTime(2024, 2, 2, 9, 0), all);
    e.Calibration.Mode = 1;
    // A target of 12 against a measured 10 turns a value of 10 into 12. A factor of 1.2 and an
    // offset of 2 give the same result here, so the case shows which slots are corrected, not by
    // which formula.
    for (int slot = 1; slot <= WPSlotCount; ++slot) {
        e.Calibration.Enabled[slot] = slot != 4; // every box but calcium's
        e.Calibration.Target[slot] = 12;
        e.Calibration.Measured[slot] = 10;
    }
    AppState s;
    const TMeasurementRec& r = byId(s, AddNewWP2LocalMeasurements(s, e).ID);
    for (const auto& [slot, v] : all) {
        // Slot 4 is left out by its cleared box alone. Slots 1, 7, 8, 13, 15 and 18 keep their 10
        // although their boxes are ticked.
        const bool corrected = slot != 4 && (slot == 2 || slot == 3 || slot == 5 || slot == 6 || slot == 11 || slot == 14);
        EXPECT_DOUBLE_EQ(r.Values[slot], corrected ? 12 : 10) << "slot " << slot;
    }
    // The boxes stay ticked; this one switch has to turn off the correction for every slot. The
    // separate state leaves the corrected record in s untouched for the update below.
    e.ApplyCorrections = false;
    AppState t;
    const TMeasurementRec& plain = byId(t, AddNewWP2LocalMeasurements(t, e).ID);
    for (const auto& [slot, v] : all) EXPECT_DOUBLE_EQ(plain.Values[slot], 10) << "slot " << slot;
    // The update applies no correction.
    ASSERT_TRUE(UpdateWPInLocalMeasurements(s, 1, e).ok());
    EXPECT_DOUBLE_EQ(s.LocalMeasurements[1].Values[2], 10);
}

TEST(Measurements, ValuesAreStoredInTheirStorageUnits) {
    AppState s;
    // Slots 16 and 25 are stored as a thousandth of what is entered, 1.5 / 1000 = 0.0015 and 12 /
    // 1000 = 0.012, while slot 18 is stored as entered.
    TWPEntry e = valuesEntry(EncodeDateTime(2024, 2, 2, 9, 0), {{16, 1.5}, {25, 12}, {18, 4.4}});
    const TMeasurementRec& r = byId(s, AddNewWP2LocalMeasurements(s, e).ID);
    EXPECT_DOUBLE_EQ(r.Values[16], 0.0015) << "1.5 µg/l";
    EXPECT_DOUBLE_EQ(r.Values[25], 0.012);
    EXPECT_DOUBLE_EQ(r.Values[18], 4.4) << "boron is entered in mg/l";
    // On update the alkalinity edit of the current unit is turned into dKH.
    const struct { int unit; double shown, dkh; } alk[] = {{1, 8, 8}, {2, 3, 3 * 2.809}, {3, 142.8, 8}};
    for (const auto& a : alk) {
        e.AlkalinityUnit = a.unit;
        // The number is read in the unit set above and stored as dKH: 3 x 2.809 = 8.427 for unit
        // 2, 142.8 / 17.85 = 8 for unit 3. valuesEntry put nothing into slot 6, so the result has
        // to come from AlkalinityShown.
        e.AlkalinityShown = a.shown;
        e.Checked[6] = true;
        ASSERT_TRUE(UpdateWPInLocalMeasurements(s, 1, e).ok());
        EXPECT_NEAR(s.LocalMeasurements[1].Values[6], a.dkh, 1e-9) << "unit " << a.unit;
    }
}

TEST(Measurements, TheSalinityReadingGoesOnlyIntoTheRawFieldOfItsForm) {
    // The form's item and the stored state are different numberings: items 2 and 3 become states 3
    // and 2. The member pointer names the one raw field expected to hold the reading.
    const struct { int item, state; double TMeasurementRec::*field; } cases[] = {
        {0, 0, &TMeasurementRec::RawSalinity},
        {1, 1, &TMeasurementRec::RawDensity},
        {2, 3, &TMeasurementRec::RawConductivity},
        {3, 2, &TMeasurementRec::RawRelDensity},
    };
    double TMeasurementRec::*const all[] = {&TMeasurementRec::RawSalinity, &TMeasurementRec::RawDensity,
                                            &TMeasurementRec::RawRelDensity, &TMeasurementRec::RawConductivity};
    for (const auto& c : cases) {
        AppState s;
        TWPEntry e = valuesEntry(EncodeDateTime(2024, 2, 2, 9, 0), {{12, 1.0245}});
        e.SalinityInputFormat = c.item;
        e.SalinityReading = 1.0245;
        const TMeasurementRec& r = byId(s, AddNewWP2LocalMeasurements(s, e).ID);
        EXPECT_EQ(r.SalinityToolState, c.state) << "item " << c.item;
        // Going through all four fields also catches a reading that was written to a second field
        // as well.
        for (auto f : all) EXPECT_DOUBLE_EQ(r.*f, f == c.field ? 1.0245 : 0.0) << "item " << c.item;
        EXPECT_EQ(r.Values[12], 0) << "the creation writes no value into slot 12";
        EXPECT_TRUE(r.Measured[12]);

        // The update keeps the record's state and writes the reading there, the psu into slot 12.
        e.SalinityInputFormat = (c.item + 1) % 4;
        e.SalinityReading = 1.0251;
        e.SalinityPsu = 35.1;
        ASSERT_TRUE(UpdateWPInLocalMeasurements(s, 1, e).ok());
        const TMeasurementRec& u = s.LocalMeasurements[1];
        EXPECT_EQ(u.SalinityToolState, c.state);
        for (auto f : all) EXPECT_DOUBLE_EQ(u.*f, f == c.field ? 1.0251 : 0.0) << "item " << c.item;
        EXPECT_DOUBLE_EQ(u.Values[12], 35.1);
    }
}

TEST(Measurements, TheListIsAscendingAfterEveryChange) {
    AppState s;
    // Deliberately out of order: the second and fourth dates must go to the front, the third
    // between two existing records.
    const TDateTime dates[] = {EncodeDateTime(2024, 5, 1, 8, 0), EncodeDateTime(2023, 1, 1, 8, 0), EncodeDateTime(2024, 1, 1, 8, 0),
                               EncodeDateTime(2022, 7, 7, 8, 0)};
    std::vector<QString> ids;
    for (TDateTime d : dates) {
        ids.push_back(AddNewWP2LocalMeasurements(s, valuesEntry(d, {{2, 1}})).ID);
        EXPECT_TRUE(ascending(s));
    }
    // Moving the newest record before all others.
    const int newest = RecordIndexOfID(s, ids[0]);
    EXPECT_EQ(newest, 4);
    ASSERT_TRUE(UpdateWPInLocalMeasurements(s, newest, valuesEntry(EncodeDateTime(2020, 1, 1, 8, 0), {{2, 1}})).ok());
    EXPECT_TRUE(ascending(s));
    // The edit to 2020 moves the record from position 4 to 1, and its ID still finds it.
    EXPECT_EQ(RecordIndexOfID(s, ids[0]), 1);
    AppendCommentOnlyMeasurement(s, QStringLiteral("note"), true);
    EXPECT_TRUE(ascending(s));
}

TEST(Measurements, TheTenThousandAndFirstRecordIsRefused) {
    AppState s;
    TMeasurementRec r;
    // Fills the list by direct appends; identical default records will do, as only their number
    // matters here.
    for (int i = 0; i < MaxMeasurements; ++i) s.LocalMeasurements.append(r);
    const TWPChange c = AddNewWP2LocalMeasurements(s, valuesEntry(EncodeDateTime(2024, 1, 1, 8, 0), {{2, 1}}));
    // Both ways of adding refuse at the limit, each with its own signal: the form entry through
    // refusalRow, the note through an empty ID. Neither may change the count.
    EXPECT_EQ(c.refusalRow, 768);
    EXPECT_EQ(s.LocalMeasurements.count(), MaxMeasurements);
    EXPECT_TRUE(AppendCommentOnlyMeasurement(s, QStringLiteral("x"), false).isEmpty());
    EXPECT_EQ(s.LocalMeasurements.count(), MaxMeasurements);
}

TEST(Measurements, TheAppendedNoteTakesTheStartValuesUnmeasured) {
    AppState s;
    // Each slot's default is its own number, so a value taken from the wrong slot would show.
    for (int slot = 1; slot <= WPSlotCount; ++slot) s.ParamDefaults[slot] = slot;
    const QString id = AppendCommentOnlyMeasurement(s, QString(300, QLatin1Char('a')), false);
    const TMeasurementRec& r = byId(s, id);
    // The defaults are taken over for slots 1 to 43; the later slots stay 0 although ParamDefaults
    // has values for them too.
    for (int slot = 1; slot <= 43; ++slot) EXPECT_EQ(r.Values[slot], slot);
    for (int slot = 44; slot <= WPSlotCount; ++slot) EXPECT_EQ(r.Values[slot], 0);
    for (int slot = 1; slot <= WPSlotCount; ++slot) EXPECT_FALSE(r.Measured[slot]);
    // The comment of 300 characters is cut to 255.
    EXPECT_EQ(r.comment.size(), 255);
    EXPECT_TRUE(r.CommentOnly && r.NeedsUpload && r.ChangedLocally);
    // Unlike the comment-only entry made through the form, the appended note leaves this flag
    // unset.
    EXPECT_FALSE(r.CommentOnlyImported);
    EXPECT_EQ(r.SalinityToolState, 0);
    EXPECT_EQ(r.ICPVendor, 0);
}

TEST(Measurements, TheLastStoredValueOfASlot) {
    AppState s;
    // -9999 is the answer when no record has the slot measured, here because the list is empty.
    EXPECT_EQ(GetLastStoredWP(s, 4), -9999.0);
    for (int i = 1; i <= 8; ++i) {
        TMeasurementRec r = Measurement(QString::number(i), 45000 + i, {{2, i * 1.0}});
        // Slot 4 is measured in records 3 and 7, as 403 and 407. The search must pass over record
        // 8, which holds a number without the flag, and return 407 from the later of the two.
        if (i == 3 || i == 7) {
            r.Values[4] = 400 + i;
            r.Measured[4] = true;
        }
        s.LocalMeasurements.append(r);
    }
    s.LocalMeasurements[8].Values[4] = 999; // not measured
    EXPECT_EQ(GetLastStoredWP(s, 4), 407);
    EXPECT_EQ(GetLastStoredWP(s, 5), -9999.0);
}

// A sync service that records the service part of a deletion.
class RecordingSync : public TankSyncServices {
public:
    // The test switches these between calls; the service part of a deletion is expected only while
    // both are true.
    bool loggedIn = false, basicData = false;
    std::vector<QString> deletedOnService;
    bool NimboLoggedIn() override { return loggedIn; }
    bool BasicDataAvailable() override { return basicData; }
    // Checks the tank on each call and keeps the IDs in call order. Clearing NeedsUpload imitates
    // a finished deletion, which the test later looks for on record 2.
    void DeleteMeasurementOnNimbo(AppState&, const QString& tankID, TMeasurementRec& r) override {
        EXPECT_EQ(tankID, "TANK-0001");
        deletedOnService.push_back(r.ID);
        r.NeedsUpload = false;
    }
};

TEST(Measurements, DeletingWhileLoggedOutOnlyMarksAndRewritesTheFile) {
    OneTankState t;
    AppState& s = *t;
    for (int i = 1; i <= 3; ++i) s.LocalMeasurements.append(Measurement(QString::number(i), 45000 + i, {{2, 1}}));
    // Record 2 already waits for an upload when it is deleted; the flag has to survive there and
    // be set on record 3.
    s.LocalMeasurements[2].NeedsUpload = true;
    RecordingSync sync;
    ASSERT_TRUE(DeleteWPs(s, sync, {2, 3}));
    EXPECT_TRUE(sync.deletedOnService.empty());
    EXPECT_EQ(s.LocalMeasurements.count(), 3) << "deleted records stay in the list";
    EXPECT_FALSE(s.LocalMeasurements[1].LocallyDeleted);
    EXPECT_TRUE(s.LocalMeasurements[2].LocallyDeleted && s.LocalMeasurements[3].LocallyDeleted);
    EXPECT_TRUE(s.LocalMeasurements[2].NeedsUpload) << "their service copies are untouched";
    EXPECT_FALSE(s.LocalMeasurements[1].NeedsUpload);
    EXPECT_TRUE(s.LocalMeasurements[3].NeedsUpload) << "the deletion waits for the next upload pass";
    // The file was written although no record was marked changed, and keeps all three.
    AppState reread;
    // A fresh state makes sure that the deletion marks checked below come from the file and not
    // from memory.
    reread.DataFolder = s.DataFolder;
    ASSERT_EQ(LoadAllMeasurements_Local(reread, QDir(s.DataFolder).filePath("TANK-0001"), 1), 3);
    EXPECT_TRUE(reread.LocalMeasurements[3].LocallyDeleted);
    EXPECT_FALSE(reread.LocalMeasurements[1].LocallyDeleted);
    EXPECT_FALSE(s.ForceLocalSave);

    // Logged in with the basic data, the service's part runs for each record first.
    sync.loggedIn = sync.basicData = true;
    // Record 2 is deleted a second time: the first pass only marked it, now its deletion reaches
    // the service as well.
    ASSERT_TRUE(DeleteWPs(s, sync, {1, 2}));
    EXPECT_EQ(sync.deletedOnService, (std::vector<QString>{"1", "2"}));
    EXPECT_FALSE(s.LocalMeasurements[2].NeedsUpload);
    sync.deletedOnService.clear();
    // Still logged in, so this call isolates the second condition.
    sync.basicData = false;
    ASSERT_TRUE(DeleteWPs(s, sync, {3}));
    EXPECT_TRUE(sync.deletedOnService.empty()) << "without the basic data nothing reaches the service";
}

} // namespace
