// The measurements of a tank on the sync service, against the loopback fake over TLS: what one
// installation uploads is what the fake stores and what a second installation of the same account
// merges. The fake's clock stands still until a test moves it, so that every stamp is known.
#include "online/NimboMeasurementSync.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <set>

#include "FakeNetwork.h"
#include "NimboFake.h"
#include "ServiceView.h"
#include "core/AppState.h"
#include "core/Identifiers.h"
#include "i18n/TextTable.h"
#include "journal/IcpImport.h"
#include "journal/Livestock.h"
#include "journal/Measurements.h"
#include "online/NimboAccount.h"
#include "online/NimboJson.h"
#include "storage/MeasurementFile.h"
#include "storage/SettingsModel.h"
#include "storage/TankFolder.h"
#include "support/ProcessState.h"

namespace {

using nlohmann::ordered_json;
// Both identifiers have 36 characters and no braces. RequestsNeedTheLoginAndTheBasicData uses the
// first as a journal identifier of a form that is refused.
const QString kTankID = QStringLiteral("7D0F2A4C-1B3E-4C5D-8E9F-0A1B2C3D4E5F");
const QString kOtherTankID = QStringLiteral("11111111-2222-3333-4444-555555555555");

// One installation of the program: its own data folder, state, settings and account.
struct Installation {
    // The order of the members matters: they are destroyed from the last to the first, so the
    // account goes before the settings and the state it was built with, and the folder is removed
    // after all of them.
    QTemporaryDir dir;
    AppState state;
    TSettingsModel settings;
    std::unique_ptr<TNimboAccount> account;
    QStringList notices;

    explicit Installation(NimboFake& fake) {
        state.DataFolder = dir.path();
        // Two tanks are known and the first is the current one, so records of the second can serve
        // as those of another tank.
        state.TankCount = 2;
        state.TankList[0].TankID = kTankID;
        state.TankList[0].name = QStringLiteral("Riff");
        state.TankList[1].TankID = kOtherTankID;
        state.TankList[1].name = QStringLiteral("Quarantäne");
        state.CurrentTankIndex = 0;
        state.MainGuiReady = true;
        // The connection is reported as present from the start, while the login flags are left for
        // logIn, so a new installation can work offline first.
        state.Connection.InternetConnected = true;
        account = std::make_unique<TNimboAccount>(state, settings, std::make_unique<FakeNetwork>());
        account->Transport.NimboServerRoot = fake.ServiceRoot();
        // The lambda holds this object's address, so an Installation has to stay where it was
        // built. The tests keep it behind a unique_ptr or as a local variable.
        account->NoticeSink = [this](const QString& t) { notices << t; };
    }
    // Logged in, with the basic data set as the tank-list merge sets it after a login.
    void logIn() {
        const int r = account->Login2Nimbo(QStringLiteral("reef@example.org"), QStringLiteral("s3cret"), QStringLiteral("en"),
                                           account->VersionText(), true);
        // A failed assertion leaves this function before the flags below are set, but it does not
        // end the calling test. AlreadyLoggedIn is accepted too, since some tests call logIn again
        // after an earlier login.
        ASSERT_TRUE(r == NimboLogin::LoggedIn || r == NimboLogin::AlreadyLoggedIn) << r;
        // Both flags are set by hand because no tank-list merge runs here. Without
        // BasicDataAvailable an upload pass sends nothing, and without NimboLoginDone
        // LoadAndMergeAllNimboData does nothing.
        state.Connection.BasicDataAvailable = true;
        state.Connection.NimboLoginDone = true;
    }
    // Just the local flags fall and no request is sent. Changes made afterwards stay marked as
    // pending until a pass runs after the next logIn.
    void logOut() { state.Connection.LoggedIn = state.Connection.BasicDataAvailable = false; }
    // The tank's load: file, merges, save, upload pass.
    void load() { LoadAndMergeMeasurements(state, *account); }
    void save() { ASSERT_TRUE(SaveMeasurementsAndSynchronizeWithNimbo(state, *account)); }
    TMeasurementRec* byID(const QString& id) {
        // The records are counted from 1, so an index of 0 or less means that there is none. The
        // pointer leads into the list itself; look the record up again after a merge, a removal or
        // a sort, which can move records.
        const int i = RecordIndexOfID(state, id);
        return i > 0 ? &state.LocalMeasurements[i] : nullptr;
    }
    TNimboMeasurementSync& sync() { return account->Measurements; }
};

// A new local record as the entry form leaves it: values in the storage units, dated now.
TMeasurementRec NewRecord(const std::map<int, double>& values, const QString& comment, TDateTime lastChanged) {
    TMeasurementRec r;
    r.ID = CreateGuid(true);
    r.journalID = CreateGuid(true);
    // The date is the same for every record made here. Tests in which the order by date matters
    // set their own.
    r.date = EncodeDateTime(2026, 5, 1, 8, 30, 0);
    r.lastChanged = lastChanged;
    r.comment = comment;
    // A value counts only with its Measured mark, so both are set together. With an empty map no
    // slot is marked and the record becomes a comment-only one.
    for (const auto& [slot, v] : values) {
        r.Values[static_cast<size_t>(slot)] = v;
        r.Measured[static_cast<size_t>(slot)] = true;
    }
    r.NeedsUpload = r.ChangedLocally = true;
    // This comes after the values because IsCommentOnly judges the finished record. Both marks
    // start out equal; a later edit changes CommentOnly alone, and CommentOnlyImported follows
    // once the new form has been uploaded.
    r.CommentOnly = r.CommentOnlyImported = IsCommentOnly(r);
    return r;
}

class NimboMeasurementsTest : public FakeServiceTest {
protected:
    void SetUp() override {
        FakeServiceTest::SetUp();
        // A fatal failure in the base SetUp returns from that function only. Without this check
        // the installations would be built on a fake that may not be running.
        if (HasFatalFailure()) return;
        a = std::make_unique<Installation>(fake);
        b = std::make_unique<Installation>(fake);
        // The request log starts empty, so the requests a test counts are its own. Neither
        // installation is logged in yet.
        fake.ClearJournal();
    }

    std::unique_ptr<Installation> a, b;
};

// How often a file of a folder was written whole (a saved file is renamed into place, a file
// written in place is closed after writing) since the watch began.
class FileWrites {
public:
    // Without IN_NONBLOCK the last read in of() would wait for an event that does not come, and
    // the test would hang.
    explicit FileWrites(const QString& folder) : fd_(inotify_init1(IN_NONBLOCK)) {
        // A file written under a temporary name and then renamed gives two events, the closing
        // under the temporary name and the move under the final one. Counting by the final name
        // therefore gives one write.
        if (fd_ >= 0) inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~FileWrites() {
        if (fd_ >= 0) close(fd_);
    }
    bool watching() const { return fd_ >= 0; }
    // The queue is emptied on every call and the matches are added to count_, so a second call
    // returns the total since the watch began. Events of other names are dropped on the way, so
    // one object should be asked for one name only.
    int of(const QString& name) {
        // The buffer is read through inotify_event pointers and must be aligned for that type.
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                // An event without a name has len 0 and no text behind it to read. The name is
                // padded with zero bytes, and decodeName stops at the first of them.
                if (e->len > 0 && QFile::decodeName(e->name) == name) ++count_;
                // Events vary in length: the next one begins after the fixed part and the len
                // bytes of the name.
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        return count_;
    }

private:
    int fd_;
    int count_ = 0;
};

// An existence check's listing of the account's journal entries, measurements or notes, whatever
// its date: the whole list the first time in a session, what changed since then afterwards.
const std::string kJournalList = "GET journals/changed.json";
const std::string kMeasurementList = "GET measurements/changed.json";
const std::string kNoteList = "GET notes/changed.json";

// The requests seen with the dates of those listings left out.
std::vector<std::string> WithoutListingDates(std::vector<std::string> seen) {
    // A request that begins with one of the three listings is cut back to it: "GET
    // notes/changed.json?date=1970-01-01%2000:00:00" becomes "GET notes/changed.json". Other
    // requests and the order stay as they are, so sequences can be compared without knowing the
    // clock.
    for (std::string& r : seen)
        for (const std::string& list : {kJournalList, kMeasurementList, kNoteList})
            if (r.rfind(list + "?date=", 0) == 0) r = list;
    return seen;
}

} // namespace

// ---- Value forms ---------------------------------------------------------------------------

TEST(NimboMeasurementValues, RealsHaveSixDecimalsAfterRoundingToSignificantDigits) {
    struct Case {
        double value;
        int digits;
        const char* text;
    };
    // Two roundings follow each other, first to the significant digits and then to six decimals.
    // With 10 digits 123456.789012 keeps four decimals, 123456.7890, and is then filled up to
    // 123456.789000; 0.00000049 passes the first rounding and is lost in the second.
    const Case cases[] = {
        {8.15, 12, "8.150000"},
        {0.03, 12, "0.030000"},
        {0.0015, 12, "0.001500"},                // 1.5 µg/l kept in mg/l
        {0.00000049, 12, "0.000000"},            // below half a millionth
        {-1.5, 12, "-1.500000"},
        {0, 12, "0.000000"},
        {123456.789012, 12, "123456.789012"},    // 6 + 6 digits
        {123456.789012, 10, "123456.789000"},    // 10 digits: 4 decimals
        {1234567890123.4, 12, "1234567890120.000000"}, // 13 digits before the point: to tens
        {0.5, 0, "0.000000"},                    // no digit at all: halves to even (0)
    };
    for (const Case& c : cases) EXPECT_EQ(NimboRealText(c.value, c.digits), QString::fromLatin1(c.text)) << c.value << "/" << c.digits;
}

TEST(NimboMeasurementValues, ServiceStampsAgainstLocalOnes) {
    const TDateTime s = EncodeDateTime(2026, 3, 1, 10, 0, 0);
    // A TDateTime counts days, so a second is 1/86400.
    const double second = 1.0 / 86400.0;
    EXPECT_EQ(CompareStampSeconds(s, s), 0);
    EXPECT_EQ(CompareStampSeconds(s, s - second), 1);
    EXPECT_EQ(CompareStampSeconds(s, s + second), -1);
    // A local edit 0.3 s after the whole second is newer than the service copy of that second.
    EXPECT_EQ(CompareStampSeconds(s, s + 0.3 * second), -1);
    // The two fractions show the rule: the local stamp compares as if raised to the next whole
    // second. 10:00:00.3 counts as 10:00:01, later than the service's 10:00:00 and equal to its
    // 10:00:01.
    EXPECT_EQ(CompareStampSeconds(s + second, s + 0.3 * second), 0);
}

// ---- The reader's rules, on listing objects as the service writes them ----------------------

TEST(NimboMeasurementReader, StricterSalinityRulesNullsAndWholeNumbers) {
    // The text ends after a comma with two objects still open; each case adds its members and the
    // two closing braces.
    const QString head = QStringLiteral(R"({"Measurement":{"id":"M","tankid":"T","lastChanged":"2026-01-02 03:04:05",)");
    struct Case {
        const char* members;
        int row;           // row of kNimboParams
        bool measured;
        double value;
    };
    // The salinity rows are looked up by form, 0 to 3 for salinity, density, relative density and
    // conductivity, so these cases hold wherever the rows stand in the table.
    const int density = NimboSalinityRow(1), relDensity = NimboSalinityRow(2), salinity = NimboSalinityRow(0),
              conductivity = NimboSalinityRow(3);
    // Values come as JSON numbers or as text and must read alike. A density of 0.998 and a
    // relative density of 1.0 count as not measured while 1.024 counts. An integer member refuses
    // "412.5" instead of rounding it, and 3000000000 is above the 32-bit limit of 2147483647. For
    // the redox potential -1 is the sign for "not measured", so -1.5 passes and -1 does not.
    const Case cases[] = {
        {R"("density":"0.998","messmethodeSalz":"1")", density, false, 0},
        {R"("density":"1.024","messmethodeSalz":"1")", density, true, 1.024},
        {R"("relDensity":1.0,"messmethodeSalz":2)", relDensity, false, 0},
        {R"("salinity":"0","messmethodeSalz":0)", salinity, false, 0},
        {R"("salinity":"35.1","messmethodeSalz":0)", salinity, true, 35.1},
        {R"("conductivity":"-3")", conductivity, false, 0},
        {R"("calcium":"412")", 0, true, 412},
        {R"("calcium":null)", 0, false, 0},               // JSON null: not measured
        {R"("calcium":"412.5")", 0, false, 0},            // no whole number
        {R"("calcium":"3000000000")", 0, false, 0},       // beyond 32 bits
        {R"("magnesium":1350)", 1, true, 1350},
        {R"("redoxPotential":"-1")", 41, false, 0},       // a measured -1 mV comes back unmeasured
        {R"("redoxPotential":"-1.5")", 41, true, -1.5},
        {R"("nitrate":"n.d.")", 5, false, 0},
        {R"("totalhardness":"7.5")", 53, false, 0},       // sent only, never read
    };
    for (const Case& c : cases) {
        // A new work record for each case keeps a mark from the case before from passing for a
        // result of this one.
        TNimboMeasurement w;
        ASSERT_TRUE(JSON2NimboMeasurement(w, head + QString::fromLatin1(c.members) + QStringLiteral("}}"))) << c.members;
        EXPECT_EQ(w.Measured[static_cast<size_t>(c.row)], c.measured) << c.members;
        if (c.measured) {
            EXPECT_DOUBLE_EQ(w.Values[static_cast<size_t>(c.row)], c.value) << c.members;
        }
    }
    // The cases name these three rows by number. If the table were reordered they would test other
    // members, and these lines say so.
    EXPECT_STREQ(kNimboParams[41].key, "redoxPotential");
    EXPECT_STREQ(kNimboParams[53].key, "totalhardness");
    EXPECT_STREQ(kNimboParams[5].key, "nitrate");
}

TEST(NimboMeasurementReader, ImplausibleStampsCommentOnlyMarksAndTheRecordKey) {
    TNimboMeasurement w;
    // A text from before shows whether a refused object touches the work record.
    w.note = QStringLiteral("kept");
    EXPECT_FALSE(JSON2NimboMeasurement(w, QStringLiteral(R"({"Note":{"id":"M","tankid":"T"}})")));
    EXPECT_EQ(w.note, QStringLiteral("kept")) << "another record leaves the work record as it was";
    // The year 1900 and the last second of 1950 are not believed and are replaced by the present,
    // so both stamps must lie at or after this moment. The tolerance of 1e-9 days is less than a
    // tenth of a millisecond. The first moment of 1951 is taken as it stands and marks the border.
    const TDateTime before = NowUtc();
    ASSERT_TRUE(JSON2NimboMeasurement(w, QStringLiteral(R"({"measurement":{"id":"\"M\"","tankid":"T","lastChanged":"1900-05-05 10:00:00",)"
                                                        R"("date":"1950-12-31 23:59:59","created":"1951-01-01 00:00:00","zinc":"0.01"}})")));
    EXPECT_EQ(w.ID, QStringLiteral("M")) << "the quotes are removed";
    EXPECT_GE(w.lastChanged, before - 1e-9);
    EXPECT_GE(w.date, before - 1e-9);
    EXPECT_EQ(w.created, EncodeDateTime(1951, 1, 1));
    // A trace element is a measured value: no comment-only record.
    EXPECT_FALSE(w.CommentOnly);
    EXPECT_FALSE(w.CommentOnlyImported);
    // The same work record is used again with CommentOnly false from the reading before, so the
    // mark has to be worked out anew for each object.
    ASSERT_TRUE(JSON2NimboMeasurement(w, QStringLiteral(R"({"Measurement":{"id":"M","tankid":"T","redoxPotential":"350"}})")));
    EXPECT_TRUE(w.CommentOnly) << "slots after 41 do not count, as for a local record";
    // The key is right here, but a record without a tank is refused.
    EXPECT_FALSE(JSON2NimboMeasurement(w, QStringLiteral(R"({"Measurement":{"id":"M","tankid":""}})")));
}

// ---- Round trip: local record, the body the fake received, a second installation ------------

TEST_F(NimboMeasurementsTest, EverySlotTravelsFromOneInstallationToTheOther) {
    a->logIn();
    b->logIn();
    // Slot, local value, the text the body carries and what arrives (NaN: not measured).
    struct Row {
        int slot;
        double local;
        const char* sent;
        double arrives;
    };
    const double none = std::nan("");
    // The text to be sent is spelled out where rounding or the integer form changes the value:
    // 1350.5 goes to the even 1350 and 413.5 to the even 414, and slot 33 keeps 10 digits where
    // others keep 12. Slot 61 is measured locally but travels as "-1", so it arrives as not
    // measured.
    std::vector<Row> rows = {
        {4, 412.6, "413", 413},       // integers: rounded, halves to even
        {3, 1350.5, "1350", 1350},
        {14, 413.5, "414", 414},
        {16, 0.0015, "0.001500", 0.0015}, // 1.5 µg/l
        {33, 123456.789012, "123456.789000", 123456.789},
        {13, 25.5, "25.500000", 25.5},
        {61, 7.5, "-1", none},        // GH is not synchronised
    };
    // These slots have a row of their own above or, like slot 12, travel by the raw salinity
    // reading. The loop below must leave them out, or a slot would be listed twice.
    const std::set<int> special = {3, 4, 12, 13, 14, 16, 33, 61};
    for (int s = 1; s <= 60; ++s) {
        if (special.count(s)) continue;
        // Each slot gets a value of its own, so two slots exchanged on the way would show. A
        // quarter is exact in binary and fits into six decimals, so nothing is lost: slot 20 sends
        // 20.250000.
        const double v = s + 0.25;
        rows.push_back({s, v, nullptr, v});
    }
    std::map<int, double> values;
    for (const Row& r : rows) values[r.slot] = r.local;
    // Quotes, a backslash, umlauts, braces and brackets have to survive the writing as JSON, the
    // splitting of the listing and the reading.
    const QString comment = QStringLiteral("Riff \"Nord\" \\ Ähre Öl {ok} [1]");
    TMeasurementRec full = NewRecord(values, comment, editNow());
    full.SalinityToolState = 0;
    full.RawSalinity = 35.2;
    // Slot 12 is marked by hand because the map has no value for it; what is sent comes from
    // RawSalinity and the tool state 0.
    full.Measured[12] = true;
    // A record with one value: every other slot goes as "-1".
    const TMeasurementRec one = NewRecord({{6, 8.15}}, QString(), editNow());
    a->state.LocalMeasurements.append(full);
    a->state.LocalMeasurements.append(one);
    a->save();
    EXPECT_FALSE(a->byID(full.ID)->NeedsUpload);

    ordered_json body;
    // Two records were uploaded, so the body is picked by its identifier; the last body sent
    // belongs to the other record.
    for (const NimboFake::Request& r : fake.JournalOf("service"))
        if (r.target == "/api/measurements/update.json") {
            const ordered_json j = ordered_json::parse(r.body);
            if (j["id"] == full.ID.toStdString()) body = j;
        }
    ASSERT_TRUE(body.is_object());
    EXPECT_EQ(body["note"], comment.toStdString());
    EXPECT_EQ(body["UID"], "1");
    EXPECT_EQ(body["originid"], "");
    EXPECT_EQ(body["UserID"], "U-1");
    // The numbers travel as text. The tool state names the form, the matching member carries the
    // reading, and the other forms carry "-1".
    EXPECT_EQ(body["messmethodeSalz"], "0");
    EXPECT_EQ(body["salinity"], "35.200000");
    EXPECT_EQ(body["density"], "-1");
    // The key of a slot comes from the parameter table. Rows with a salinityForm of 0 or more are
    // passed over, as they are chosen by the form and not by the slot alone.
    for (const Row& r : rows) {
        const char* key = nullptr;
        for (const TNimboParam& p : kNimboParams)
            if (p.slot == r.slot && p.salinityForm < 0) key = p.key;
        ASSERT_NE(key, nullptr) << r.slot;
        const std::string expected = r.sent ? r.sent : NimboRealText(r.local, 12).toStdString();
        EXPECT_EQ(body[key], expected) << "slot " << r.slot << " " << key;
    }
    const ordered_json oneBody = lastBody("measurements/update.json");
    // This makes sure that the last body is the record with one value before its members are
    // compared.
    ASSERT_EQ(oneBody["id"], one.ID.toStdString());
    for (const TNimboParam& p : kNimboParams) EXPECT_EQ(oneBody[p.key], p.slot == 6 ? "8.150000" : "-1") << p.key;

    // The second installation, empty, loads the tank.
    b->load();
    // The list of this installation is empty, so both records are appended by the merge and no
    // local copy has a say.
    const TMeasurementRec* got = b->byID(full.ID);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->comment, comment);
    EXPECT_EQ(got->date, full.date);
    // A record received from the service does not wait for upload, or the two installations would
    // send it back and forth.
    EXPECT_FALSE(got->NeedsUpload);
    EXPECT_FALSE(got->CommentOnly);
    EXPECT_TRUE(got->Measured[12]);
    EXPECT_EQ(got->SalinityToolState, 0);
    EXPECT_DOUBLE_EQ(got->RawSalinity, 35.2);
    // The expected value is the one after rounding, 413 for 412.6, since the second installation
    // can know only what was sent. The small tolerance allows for the way through decimal text.
    for (const Row& r : rows) {
        EXPECT_EQ(got->Measured[static_cast<size_t>(r.slot)], !std::isnan(r.arrives)) << "slot " << r.slot;
        if (!std::isnan(r.arrives)) {
            EXPECT_NEAR(got->Values[static_cast<size_t>(r.slot)], r.arrives, 1e-9) << "slot " << r.slot;
        }
    }
    const TMeasurementRec* gotOne = b->byID(one.ID);
    ASSERT_NE(gotOne, nullptr);
    for (int s = 1; s <= 61; ++s) EXPECT_EQ(gotOne->Measured[static_cast<size_t>(s)], s == 6) << "slot " << s;
}

TEST_F(NimboMeasurementsTest, HalvesOfCalciumGoToTheEvenNeighbour) {
    a->logIn();
    // 412.5 and 413.5 both lie halfway and go to 412 and 414, so rounding halves up would fail on
    // the first. -0.5 goes to zero and must be written without a minus sign.
    const std::pair<double, const char*> cases[] = {{412.6, "413"}, {412.5, "412"}, {413.5, "414"}, {-0.5, "0"}};
    for (const auto& [value, text] : cases) {
        // Earlier records were uploaded in their own round and no longer wait, so the last body
        // belongs to the record added here.
        a->state.LocalMeasurements.append(NewRecord({{4, value}}, QString(), editNow()));
        a->save();
        EXPECT_EQ(lastBody("measurements/update.json")["calcium"], text) << value;
    }
}

TEST_F(NimboMeasurementsTest, TheSalinityTravelsInTheFormItWasTakenIn) {
    a->logIn();
    b->logIn();
    struct Case {
        int form;       // tool state; -1: slot 12 not measured
        double reading;
        const char* key;
    };
    const Case cases[] = {{0, 35.1, "salinity"}, {1, 1.0264, "density"}, {2, 1.0251, "relDensity"}, {3, 53.2, "conductivity"}, {-1, 0, nullptr}};
    std::vector<QString> ids;
    for (const Case& c : cases) {
        TMeasurementRec r = NewRecord({{13, 25.0}}, QString(), editNow());
        // The tool state and the raw field have to fit together: the reading is written into the
        // one field its form names and the other three stay untouched. Form -1 leaves slot 12
        // unmeasured.
        if (c.form >= 0) {
            r.SalinityToolState = c.form;
            r.Measured[12] = true;
            (c.form == 0 ? r.RawSalinity : c.form == 1 ? r.RawDensity : c.form == 2 ? r.RawRelDensity : r.RawConductivity) = c.reading;
        }
        ids.push_back(r.ID);
        a->state.LocalMeasurements.append(r);
        a->save();
        const ordered_json body = lastBody("measurements/update.json");
        // The forms that carry a value are counted: exactly one for a measured salinity and none
        // without it. A reading converted into a second form would make it two.
        int set = 0;
        for (const char* k : {"salinity", "density", "relDensity", "conductivity"}) {
            if (body[k] == "-1") continue;
            ++set;
            EXPECT_STREQ(k, c.key);
            EXPECT_EQ(body[k], NimboRealText(c.reading, 12).toStdString());
        }
        EXPECT_EQ(set, c.key ? 1 : 0) << "form " << c.form;
        if (c.form >= 0) {
            EXPECT_EQ(body["messmethodeSalz"], std::to_string(c.form));
        }
    }
    b->load();
    for (size_t i = 0; i < ids.size(); ++i) {
        const TMeasurementRec* r = b->byID(ids[i]);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->Measured[12], cases[i].form >= 0) << i;
        // Without a salinity there is neither a form nor a reading to compare.
        if (cases[i].form < 0) continue;
        EXPECT_EQ(r->SalinityToolState, cases[i].form);
        EXPECT_DOUBLE_EQ(RawSalinityReading(*r), cases[i].reading);
        EXPECT_FALSE(r->NeedsUpload);
    }
}

// ---- Merges against the fake's store --------------------------------------------------------

TEST_F(NimboMeasurementsTest, ASalinityOfUnknownFormIsInferredWithoutInventingATemperature) {
    // Records another client left on the service, without "messmethodeSalz".
    struct Case {
        const char* what;
        ordered_json members;
        int form;            // the tool state inferred
        double reading;
        bool temperature;    // slot 13 measured
    };
    const Case cases[] = {
        {"density, no temperature", {{"density", "1.0250"}}, 1, 1.025, false},
        {"conductivity with a temperature", {{"conductivity", "52.5"}, {"temperature", "24.0"}}, 3, 52.5, true},
        {"two forms: the last one found wins", {{"salinity", "34.9"}, {"relDensity", "1.0262"}}, 2, 1.0262, false},
    };
    std::vector<QString> ids;
    for (const Case& c : cases) {
        const QString id = CreateGuid(true);
        ids.push_back(id);
        // The record is put straight into the store, since an upload by an installation would add
        // the form that has to be missing here.
        NimboFake::Record r;
        r.members = c.members;
        r.members["id"] = id.toStdString();
        r.members["tankid"] = kTankID.toStdString();
        r.lastChanged = kClockStart;
        fake.Put("U-1", "measurements/", id.toStdString(), r);
    }
    b->logIn();
    // A pass would send the records and clear NeedsUpload, which the checks below read.
    b->state.MainGuiReady = false; // the merge alone, without its upload pass
    b->sync().AddAllMatching_Nimbo_Measurements(kTankID, 0);
    for (size_t i = 0; i < ids.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const TMeasurementRec* r = b->byID(ids[i]);
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->Measured[12]);
        EXPECT_EQ(r->SalinityToolState, c.form);
        EXPECT_DOUBLE_EQ(RawSalinityReading(*r), c.reading);
        EXPECT_TRUE(r->NeedsUpload) << "the form goes up with the next pass";
        EXPECT_EQ(r->Measured[13], c.temperature) << "no temperature is invented";
        if (!c.temperature) {
            EXPECT_DOUBLE_EQ(r->Values[13], 25.0) << "the reading converts at 25 °C";
        }
    }
}


TEST_F(NimboMeasurementsTest, MergeResultsAgainstWhatTheOtherInstallationUploaded) {
    a->logIn();
    const TMeasurementRec up = NewRecord({{4, 420}, {5, 0.03}}, QStringLiteral("aus A"), editNow());
    a->state.LocalMeasurements.append(up);
    a->save();
    // After the upload the local copy carries the service's date, so this stamp is the common
    // point that the offsets of the cases are counted from.
    const TDateTime stamp = a->byID(up.ID)->lastChanged;
    EXPECT_NEAR(stamp, serviceNow(), kSameSecond) << "the record takes the reply's date";
    const double second = 1.0 / 86400.0;

    struct Case {
        const char* what;
        double localOffset;     // the local copy's lastChanged against the service's; NaN: no copy
        bool needsUploadAfter;
        bool overwritten;
    };
    const double none = std::nan("");
    // An offset of one second makes the local copy the later one, so the service is older and the
    // local edit still has to go up; minus one second turns this round. At equal stamps nothing is
    // left to send and the flag falls.
    const Case cases[] = {
        {"equal stamps, one content: kept, flag cleared", 0, false, false},
        {"service older: kept, flag kept", second, true, false},
        {"service newer: overwritten", -second, false, true},
        {"unknown: appended", none, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new installation for each case starts with an empty list, so no merge sees the result
        // of the one before.
        Installation other(fake);
        other.logIn();
        // An older record with nitrate and phosphate measured: the fill of unmeasured slots.
        TMeasurementRec earlier = NewRecord({{2, 12.5}, {5, 0.08}}, QString(), stamp - 10 * second);
        // This record lies before the uploaded one in date, which makes it a source for slots the
        // other did not measure. Its cleared flag keeps it out of an upload.
        earlier.date = EncodeDateTime(2026, 4, 1);
        earlier.NeedsUpload = false;
        other.state.LocalMeasurements.append(earlier);
        if (!std::isnan(c.localOffset)) {
            // In the same second the same change holds the same content.
            TMeasurementRec local = c.localOffset == 0 ? up : NewRecord({{4, 399}}, QStringLiteral("lokal"), stamp + c.localOffset);
            local.lastChanged = stamp + c.localOffset;
            local.NeedsUpload = true;
            // Both identifiers are taken over, so the merge meets a copy of the same record
            // instead of an unknown one.
            local.ID = up.ID;
            local.journalID = up.journalID;
            other.state.LocalMeasurements.append(local);
        }
        const int loaded = other.state.LocalMeasurements.count();
        // The counter is set back, since it is compared below with this merge alone: it rises by
        // one for the record that was kept and stays 0 for one taken over.
        other.state.MeasurementsNotMerged = 0;
        const int merged = other.sync().AddAllMatching_Nimbo_Measurements(kTankID, 0);
        const TMeasurementRec* r = other.byID(up.ID);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->NeedsUpload, c.needsUploadAfter);
        EXPECT_EQ(merged, c.overwritten ? 1 : 0);
        EXPECT_EQ(other.state.MeasurementsNotMerged, c.overwritten ? 0 : 1);
        // Only an unknown record makes the list longer; overwriting keeps its length.
        EXPECT_EQ(other.state.LocalMeasurements.count(), std::isnan(c.localOffset) ? loaded + 1 : loaded);
        if (c.overwritten) {
            EXPECT_EQ(r->comment, QStringLiteral("aus A"));
            EXPECT_DOUBLE_EQ(r->Values[4], 420);
            EXPECT_NEAR(r->lastChanged, stamp, kSameSecond);
            EXPECT_TRUE(r->ChangedLocally);
            // Nitrate: not measured here, the latest local value; phosphate measured.
            EXPECT_FALSE(r->Measured[2]);
            EXPECT_DOUBLE_EQ(r->Values[2], 12.5);
            EXPECT_DOUBLE_EQ(r->Values[5], 0.03);
            // No record ever measured strontium.
            EXPECT_DOUBLE_EQ(r->Values[11], -9999.0);
        } else {
            EXPECT_EQ(r->comment, c.localOffset == 0 ? QStringLiteral("aus A") : QStringLiteral("lokal"));
            EXPECT_DOUBLE_EQ(r->Values[4], c.localOffset == 0 ? 420 : 399);
        }
    }

    // Another tank's record: -2, nothing changes.
    Installation other(fake);
    other.logIn();
    // The work record is copied, so the account's own one stays as it is while the merge function
    // is called directly.
    TNimboMeasurement w = other.sync().Work;
    ASSERT_TRUE(JSON2NimboMeasurement(w, QStringLiteral(R"({"Measurement":{"id":"X","tankid":"%1","calcium":"400"}})").arg(kOtherTankID)));
    EXPECT_EQ(NimboMeasurement2LocalMeasurements(other.state, w), NimboMerge::OtherTank);
    EXPECT_EQ(other.state.LocalMeasurements.count(), 0);
    // Without a current tank there is nothing to compare the record's tank with, and that is
    // reported apart from a record of another tank.
    other.state.CurrentTankIndex = -1;
    EXPECT_EQ(NimboMeasurement2LocalMeasurements(other.state, w), NimboMerge::NoTank);
}

TEST_F(NimboMeasurementsTest, NotesMergeAsCommentOnlyRecordsAndEmptyOnesAreDropped) {
    a->logIn();
    b->logIn();
    const TMeasurementRec note = NewRecord({}, QStringLiteral("Wasserwechsel 20 % – \"gut\""), editNow());
    TMeasurementRec empty = NewRecord({}, QString(), editNow());
    // Only trace elements: a measurement on every installation.
    const TMeasurementRec traces = NewRecord({{26, 0.02}, {41, 0.005}}, QString(), editNow());
    for (const TMeasurementRec& r : {note, empty, traces}) a->state.LocalMeasurements.append(r);
    a->save();
    // The empty record does reach the service as a note; it is the receiving installation that
    // drops it.
    EXPECT_TRUE(liveOnFake("notes/", note.ID));
    EXPECT_TRUE(liveOnFake("notes/", empty.ID));
    EXPECT_TRUE(liveOnFake("measurements/", traces.ID));
    b->load();
    const TMeasurementRec* n = b->byID(note.ID);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->comment, note.comment);
    EXPECT_TRUE(n->CommentOnly && n->CommentOnlyImported);
    EXPECT_EQ(b->byID(empty.ID), nullptr) << "an empty comment-only record is not kept";
    const TMeasurementRec* t = b->byID(traces.ID);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->Measured[26] && t->Measured[41]);
    EXPECT_FALSE(t->CommentOnly);

    // A newer empty copy over an existing record replaces that record alone.
    tick();
    TMeasurementRec* mine = a->byID(note.ID);
    mine->comment.clear();
    mine->lastChanged = editNow();
    mine->NeedsUpload = true;
    a->save();
    const int before = b->state.LocalMeasurements.count();
    // The whole record is kept for comparison, so a write into the wrong place of the list would
    // show in any of its members.
    const TMeasurementRec tracesBefore = *b->byID(traces.ID);
    b->sync().AddAllMatching_Nimbo_Notes(kTankID);
    EXPECT_EQ(b->state.LocalMeasurements.count(), before);
    ASSERT_NE(b->byID(note.ID), nullptr);
    EXPECT_TRUE(b->byID(note.ID)->comment.isEmpty()) << "the newer copy is taken";
    EXPECT_EQ(*b->byID(traces.ID), tracesBefore) << "no other record changes";
}

TEST_F(NimboMeasurementsTest, AServiceDeletionRemovesLocalCopiesNotLater) {
    a->logIn();
    b->logIn();
    const TMeasurementRec gone = NewRecord({{4, 430}}, QString(), editNow());
    const TMeasurementRec tie = NewRecord({{4, 431}}, QString(), editNow());
    const TMeasurementRec later = NewRecord({{4, 432}}, QString(), editNow());
    const TMeasurementRec unedited = NewRecord({{4, 433}}, QString(), editNow());
    for (const TMeasurementRec& r : {gone, tie, later, unedited}) a->state.LocalMeasurements.append(r);
    a->save();
    b->load();
    ASSERT_EQ(b->state.LocalMeasurements.count(), 4);
    tick();
    // This deletes the measurements on the service alone and does not go through DeleteWPs. The
    // second installation learns of it with its next merge.
    for (const TMeasurementRec& r : {gone, tie, later, unedited}) ASSERT_TRUE(a->sync().Delete_Nimbo_Measurement(r.ID));
    // The second installation changed one record in the very second of its deletion (the
    // deletion's second: it goes), another a second later (a later edit: it stays). A copy that
    // carries a later stamp but waits for nothing is no edit here: it follows the deletion.
    b->byID(later.ID)->NeedsUpload = true;
    // The clock has stood still since the deletions, so serviceNow is also the second of the
    // deletion.
    b->byID(tie.ID)->lastChanged = serviceNow();
    b->byID(later.ID)->lastChanged = serviceNow() + 1.0 / 86400.0;
    b->byID(unedited.ID)->lastChanged = serviceNow() + 1.0 / 86400.0;
    b->save();
    // The count of records from the file is set to the four that are there; the merge takes off
    // the three it removes, which leaves 1.
    b->state.MeasurementsLoadedLocally = 4;
    b->sync().AddAllMatching_Nimbo_Measurements(kTankID, 0);
    EXPECT_EQ(b->byID(gone.ID), nullptr);
    EXPECT_EQ(b->byID(tie.ID), nullptr) << "an edit in the second of the deletion";
    EXPECT_NE(b->byID(later.ID), nullptr) << "a later edit";
    EXPECT_EQ(b->byID(unedited.ID), nullptr) << "a later stamp, not edited here";
    EXPECT_EQ(b->state.MeasurementsLoadedLocally, 1);
    // The file was rewritten after the removal.
    AppState reread;
    // The file is read into a fresh state, so this proves what is on the disk and not what the
    // list in memory says.
    LoadAllMeasurements_Local(reread, TankFolderPath(b->state.DataFolder, kTankID), 1);
    EXPECT_EQ(reread.LocalMeasurements.count(), 1);
}

TEST_F(NimboMeasurementsTest, AMergeWithServiceDeletionsWritesTheFileOnce) {
    a->logIn();
    b->logIn();
    std::vector<TMeasurementRec> records;
    for (int i = 0; i < 6; ++i) records.push_back(NewRecord({{4, 420.0 + i}}, QString(), editNow()));
    for (const TMeasurementRec& r : records) a->state.LocalMeasurements.append(r);
    a->save();
    b->load();
    ASSERT_EQ(b->state.LocalMeasurements.count(), 6);
    tick();
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(a->sync().Delete_Nimbo_Measurement(records[static_cast<size_t>(i)].ID));
    const QString folder = TankFolderPath(b->state.DataFolder, kTankID);
    // The watch begins after the load and the deletions, so the writes counted are those of the
    // merge below.
    FileWrites writes(folder);
    ASSERT_TRUE(writes.watching()) << "inotify is needed to watch the tank folder";
    b->state.MeasurementsLoadedLocally = 6;
    b->sync().AddAllMatching_Nimbo_Measurements(kTankID, 0);
    EXPECT_EQ(writes.of(MeasurementFileName), 1) << "four removals, one write";
    // Six records were loaded and four removed, so two are left in the count, in the list and in
    // the file.
    EXPECT_EQ(b->state.MeasurementsLoadedLocally, 2);
    AppState reread;
    LoadAllMeasurements_Local(reread, folder, 1);
    ASSERT_EQ(reread.LocalMeasurements.count(), 2);
    // A set compares which records remained without depending on their order.
    const std::set<QString> kept{reread.LocalMeasurements[1].ID, reread.LocalMeasurements[2].ID};
    EXPECT_EQ(kept, (std::set<QString>{records[4].ID, records[5].ID}));
}

TEST_F(NimboMeasurementsTest, AListingMergedOutOfDateOrderFillsFromTheLatestRecordAndEndsSorted) {
    // This switch lets the listing follow the order of the changes, and the ticks between the
    // uploads below give each record a stamp of its own.
    fake.Set([](NimboFake::Switches& s) { s.listInChangeOrder = true; });
    a->logIn();
    b->logIn();
    // Uploaded May, March, April: the listing brings them in that order.
    TMeasurementRec may = NewRecord({{2, 20}}, QStringLiteral("Mai"), editNow());
    may.date = EncodeDateTime(2026, 5, 1, 8, 0, 0);
    TMeasurementRec march = NewRecord({{2, 10}, {5, 0.1}}, QStringLiteral("März"), editNow());
    march.date = EncodeDateTime(2026, 3, 1, 8, 0, 0);
    TMeasurementRec april = NewRecord({{5, 0.05}}, QStringLiteral("April"), editNow());
    april.date = EncodeDateTime(2026, 4, 1, 8, 0, 0);
    for (const TMeasurementRec* r : {&may, &march, &april}) {
        a->state.LocalMeasurements.append(*r);
        a->save();
        tick();
    }
    b->load();
    const auto& list = b->state.LocalMeasurements;
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list[1].ID, march.ID);
    EXPECT_EQ(list[2].ID, april.ID);
    EXPECT_EQ(list[3].ID, may.ID);
    // May came first: nothing had phosphate yet. April came last: the latest nitrate is May's.
    EXPECT_DOUBLE_EQ(list[3].Values[5], -9999.0);
    // The fill goes by the latest date in the whole list, not by the nearest date before the
    // record: April takes 20 from May, although March with 10 lies before it. The slot stays
    // unmeasured.
    EXPECT_FALSE(list[2].Measured[2]);
    EXPECT_DOUBLE_EQ(list[2].Values[2], 20);
}

TEST_F(NimboMeasurementsTest, AFullListTakesNoServiceRecordAndSaysSoOnce) {
    a->logIn();
    for (int i = 0; i < 2; ++i) a->state.LocalMeasurements.append(NewRecord({{4, 420.0 + i}}, QString(), editNow()));
    a->save();
    b->logIn();
    // The list is filled to its limit with other identifiers, so the two service records would
    // need places of their own instead of overwriting copies.
    for (int i = 0; i < MaxMeasurements; ++i) {
        TMeasurementRec r = NewRecord({{2, 5}}, QString(), editNow());
        // Without this the records would all wait for upload.
        r.NeedsUpload = false;
        ASSERT_TRUE(b->state.LocalMeasurements.append(r));
    }
    b->state.MeasurementsNotMerged = 0;
    EXPECT_EQ(b->sync().AddAllMatching_Nimbo_Measurements(kTankID, 0), 0);
    EXPECT_EQ(b->state.LocalMeasurements.count(), MaxMeasurements);
    // Both refused records are counted, while the notice appears once.
    EXPECT_EQ(b->state.MeasurementsNotMerged, 2);
    EXPECT_EQ(b->notices, QStringList{UiText(3700)}) << "one notice for the whole merge";
    // The limit is written out in the text of the notice, so a change of one without the other is
    // caught here.
    EXPECT_TRUE(UiText(3700).contains(QStringLiteral("10,000")));
}

// ---- The upload sequences --------------------------------------------------------------------

TEST_F(NimboMeasurementsTest, UploadSequencesOfTheFourForms) {
    a->logIn();
    struct Case {
        const char* what;
        bool valuesBefore; // the service holds a measurement (else a note) from an earlier upload
        bool valuesNow;    // the record carries values now
        bool fresh;        // nothing on the service yet
        std::vector<std::string> sequence;
    };
    // Each upload asks the service's list of the record's other form whether it holds one to
    // delete: the record's own mark cannot know of a form an earlier upload left half way.
    const Case cases[] = {
        {"a new measurement", false, true, true,
         {"POST measurements/update.json", kJournalList, "POST journals/update.json", kNoteList}},
        {"a new comment-only record", false, false, true,
         {"POST notes/update.json", kJournalList, "POST journals/update.json", kMeasurementList}},
        {"a measurement edited into a comment-only record", true, false, false,
         {"POST notes/update.json", kJournalList, "POST journals/update.json", kMeasurementList, "POST measurements/delete.json"}},
        {"a note that gets values", false, true, false,
         {"POST measurements/update.json", kJournalList, "POST journals/update.json", kNoteList, "POST notes/delete.json"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record starts in the form the service holds before the edit. A fresh one starts in
        // the form it is to be uploaded in, so the next line turns the fresh note into a
        // comment-only record.
        TMeasurementRec r = c.valuesBefore || c.fresh ? NewRecord({{4, 420}}, QStringLiteral("Notiz"), editNow())
                                                      : NewRecord({}, QStringLiteral("Notiz"), editNow());
        if (c.fresh && !c.valuesNow) r = NewRecord({}, QStringLiteral("Notiz"), editNow());
        a->state.LocalMeasurements.append(r);
        if (!c.fresh) {
            a->save();
            tick();
            TMeasurementRec* m = a->byID(r.ID);
            // Taking away the marks is enough to make a comment-only record; the numbers may stay.
            // CommentOnlyImported is left alone, as it still tells which form the service holds.
            m->Measured.fill(false);
            if (c.valuesNow) m->Measured[4] = true;
            m->CommentOnly = IsCommentOnly(*m);
            m->lastChanged = editNow();
            m->NeedsUpload = true;
        }
        // The first upload and its requests are cleared away, so the sequence holds those of the
        // edit alone.
        fake.ClearJournal();
        a->save();
        EXPECT_EQ(WithoutListingDates(requests()), c.sequence);
        const TMeasurementRec* m = a->byID(r.ID);
        EXPECT_FALSE(m->NeedsUpload);
        EXPECT_EQ(m->CommentOnlyImported, !c.valuesNow) << "the mark follows the form the service holds";
        EXPECT_EQ(liveOnFake("measurements/", r.ID), c.valuesNow);
        EXPECT_EQ(liveOnFake("notes/", r.ID), !c.valuesNow);
        NimboFake::Record j;
        ASSERT_TRUE(fake.Find("U-1", "journals/", r.journalID.toStdString(), &j));
        // The journal entry names the form, 1 for a measurement and 2 for a note, which is why a
        // change of form also sends the entry again.
        EXPECT_EQ(j.members["type"], c.valuesNow ? 1 : 2);
        tick();
    }
}

TEST_F(NimboMeasurementsTest, APassAsksForEachWholeListOnceWhateverTheNumberOfRecords) {
    // The same mixture runs with one and with four records of each kind. The listings must stay at
    // one while the other requests grow with the number.
    for (const int each : {1, 4}) {
        SCOPED_TRACE(each);
        fake.ClearStore();
        Installation one(fake);
        one.logIn();
        // Of each form: a new measurement, a new note, a note that got values, a measurement that
        // lost them, and a deletion made offline.
        std::vector<TMeasurementRec> measurements, notes, gainedValues, lostValues, deleted;
        for (int i = 0; i < each; ++i) {
            gainedValues.push_back(NewRecord({}, QStringLiteral("war Notiz"), editNow()));
            lostValues.push_back(NewRecord({{4, 430}}, QStringLiteral("war Messung"), editNow()));
            deleted.push_back(NewRecord({{4, 440}}, QString(), editNow()));
        }
        for (const auto* group : {&gainedValues, &lostValues, &deleted})
            for (const TMeasurementRec& r : *group) one.state.LocalMeasurements.append(r);
        one.save();
        tick();
        // The comment tells the groups apart, and a record without one is marked as deleted. The
        // new measurements have no comment either, so they may be added only after this loop.
        for (TMeasurementRec& r : one.state.LocalMeasurements) {
            r.lastChanged = editNow();
            r.NeedsUpload = true;
            if (r.comment == QStringLiteral("war Notiz")) {
                r.Measured[4] = true;
                r.Values[4] = 425;
            } else if (r.comment == QStringLiteral("war Messung")) {
                r.Measured.fill(false);
            } else {
                r.LocallyDeleted = true;
            }
            r.CommentOnly = IsCommentOnly(r);
        }
        for (int i = 0; i < each; ++i) {
            measurements.push_back(NewRecord({{4, 420}}, QString(), editNow()));
            notes.push_back(NewRecord({}, QStringLiteral("neu"), editNow()));
            one.state.LocalMeasurements.append(measurements.back());
            one.state.LocalMeasurements.append(notes.back());
        }
        fake.ClearJournal();
        one.save();
        // The requests are counted by their text. An address that was not asked reads as 0, so a
        // missing request fails the comparison too.
        std::map<std::string, int> asked;
        for (const std::string& r : WithoutListingDates(requests())) ++asked[r];
        EXPECT_EQ(asked[kJournalList], 1);
        EXPECT_EQ(asked[kMeasurementList], 1);
        EXPECT_EQ(asked[kNoteList], 1);
        // What the records need, and nothing more.
        EXPECT_EQ(asked["POST measurements/update.json"], 2 * each);
        EXPECT_EQ(asked["POST notes/update.json"], 2 * each);
        EXPECT_EQ(asked["POST journals/update.json"], 4 * each);
        EXPECT_EQ(asked["POST measurements/delete.json"], 2 * each);
        EXPECT_EQ(asked["POST notes/delete.json"], each);
        EXPECT_EQ(asked["POST journals/delete.json"], each);
        EXPECT_EQ(CountMeasurementsReqNimboUpdate(one.state), 0);
        for (const auto* group : {&measurements, &gainedValues}) {
            for (const TMeasurementRec& r : *group) {
                EXPECT_TRUE(liveOnFake("measurements/", r.ID));
                EXPECT_FALSE(liveOnFake("notes/", r.ID));
            }
        }
        for (const auto* group : {&notes, &lostValues}) {
            for (const TMeasurementRec& r : *group) {
                EXPECT_TRUE(liveOnFake("notes/", r.ID));
                EXPECT_FALSE(liveOnFake("measurements/", r.ID));
            }
        }
        for (const TMeasurementRec& r : deleted) {
            EXPECT_FALSE(liveOnFake("measurements/", r.ID));
            EXPECT_FALSE(liveOnFake("journals/", r.journalID));
        }
        // The next round starts in a later second than the last requests of this one.
        tick();
    }
}

TEST_F(NimboMeasurementsTest, LaterPassesOfASessionAskOnlyForWhatChangedInTheWholeLists) {
    // Accounts of 1 and of 12 records: a later pass of the session asks the same requests, each
    // listing since a second before the last one's date, not the whole list again.
    std::vector<std::vector<std::string>> laterPasses;
    for (const int held : {1, 12}) {
        SCOPED_TRACE(held);
        fake.ClearStore();
        Installation one(fake);
        one.logIn();
        for (int i = 0; i < held; ++i) one.state.LocalMeasurements.append(NewRecord({{4, 420.0 + i}}, QString(), editNow()));
        fake.ClearJournal();
        one.save();
        const std::vector<std::string> first = requests();
        // The first pass has no earlier listing to go on from and asks since 1970, which brings
        // the whole list. It needs the journal entries and the notes, since the records are
        // measurements.
        EXPECT_EQ(std::count(first.begin(), first.end(), "GET journals/changed.json?date=1970-01-01%2000:00:00"), 1);
        EXPECT_EQ(std::count(first.begin(), first.end(), "GET notes/changed.json?date=1970-01-01%2000:00:00"), 1);
        // The next listing has to begin one second before this moment. Changes made in the second
        // of the listing itself would otherwise be missed.
        const std::string listedAt = fake.DateText(clock.load() - 1);
        // Five seconds lie between the passes, so a listing asked since the present could not be
        // taken for one asked since the last.
        tick(5);
        TMeasurementRec& r = one.state.LocalMeasurements[1];
        r.Values[4] += 5;
        r.lastChanged = editNow();
        r.NeedsUpload = true;
        fake.ClearJournal();
        one.save();
        // The date stands in the request with its blank as %20 and its colons unchanged, as in
        // 1970-01-01%2000:00:00; the colon is therefore left out of the encoding.
        const std::string date = QUrl::toPercentEncoding(QString::fromStdString(listedAt), ":").toStdString();
        // The journal entry is known from the first pass, so it is looked for but not sent again.
        // The two listings carry the date of the last one.
        EXPECT_EQ(requests(), (std::vector<std::string>{"POST measurements/update.json", kJournalList + "?date=" + date,
                                                        kNoteList + "?date=" + date}));
        laterPasses.push_back(WithoutListingDates(requests()));
        EXPECT_FALSE(r.NeedsUpload);
        tick();
    }
    EXPECT_EQ(laterPasses[0], laterPasses[1]);
}

TEST_F(NimboMeasurementsTest, AListKeptBetweenPassesSeesWhatAnotherInstallationChanged) {
    a->logIn();
    b->logIn();
    const TMeasurementRec r = NewRecord({{4, 420}}, QString(), editNow());
    a->state.LocalMeasurements.append(r);
    a->save();
    tick();
    // The helper makes the record a measurement again, whatever it was, with a stamp of the
    // present. Its assertion leaves the lambda alone, not the test.
    const auto editValues = [&](Installation& in, double calcium) {
        TMeasurementRec* m = in.byID(r.ID);
        ASSERT_NE(m, nullptr);
        m->Measured[4] = true;
        m->Values[4] = calcium;
        m->CommentOnly = IsCommentOnly(*m);
        m->lastChanged = editNow();
        m->NeedsUpload = true;
    };

    // The other installation deletes the record: its journal entry is gone, so the next upload
    // here sends the entry again.
    b->load();
    ASSERT_TRUE(DeleteWPs(b->state, *b->account, {RecordIndexOfID(b->state, r.ID)}));
    ASSERT_FALSE(liveOnFake("journals/", r.journalID));
    tick();
    // The edit comes a second after the other installation's deletion, so it is the later change.
    editValues(*a, 425);
    fake.ClearJournal();
    a->save();
    EXPECT_EQ(WithoutListingDates(requests()),
              (std::vector<std::string>{"POST measurements/update.json", kJournalList, "POST journals/update.json", kNoteList}));
    // The entry is back, although the list kept from the first pass still held it: what changed
    // since then has to be merged into the kept list, removals included.
    EXPECT_TRUE(liveOnFake("journals/", r.journalID));
    tick();

    // The other installation makes it a note: the next upload of its values here deletes that
    // note, which the list read before did not hold.
    b->load();
    TMeasurementRec* there = b->byID(r.ID);
    ASSERT_NE(there, nullptr);
    there->Measured.fill(false);
    there->comment = QStringLiteral("nur Notiz");
    there->CommentOnly = IsCommentOnly(*there);
    there->lastChanged = editNow();
    there->NeedsUpload = true;
    b->save();
    ASSERT_TRUE(liveOnFake("notes/", r.ID));
    tick();
    editValues(*a, 430);
    fake.ClearJournal();
    a->save();
    EXPECT_EQ(WithoutListingDates(requests()), (std::vector<std::string>{"POST measurements/update.json", kJournalList,
                                                                         "POST journals/update.json", kNoteList, "POST notes/delete.json"}));
    EXPECT_TRUE(liveOnFake("measurements/", r.ID));
    EXPECT_FALSE(liveOnFake("notes/", r.ID));
    NimboFake::Record j;
    ASSERT_TRUE(fake.Find("U-1", "journals/", r.journalID.toStdString(), &j));
    // The type is 1 again, after the other installation had made the entry one of a note.
    EXPECT_EQ(j.members["type"], 1);
}

TEST_F(NimboMeasurementsTest, AnAppendedNoteAsksNoDeletionWhateverTheServiceAnswersToUnknownOnes) {
    for (const bool unknownOk : {true, false}) {
        SCOPED_TRACE(unknownOk ? "unknown deletions accepted" : "unknown deletions refused");
        // The switch sets how the fake answers a deletion of something it does not hold. The
        // sequence must be the same both ways, since the client looks first and does not ask for
        // such a deletion.
        fake.Set([=](NimboFake::Switches& s) { s.deleteUnknownOk = unknownOk; });
        Installation one(fake);
        one.logIn();
        ASSERT_FALSE(AppendCommentOnlyMeasurement(one.state, QStringLiteral("Salz: 1.2 kg"), false).isEmpty());
        fake.ClearJournal();
        one.save();
        EXPECT_EQ(WithoutListingDates(requests()), (std::vector<std::string>{"POST notes/update.json", kJournalList, "POST journals/update.json", kMeasurementList}));
        const TMeasurementRec& r = one.state.LocalMeasurements[1];
        EXPECT_FALSE(r.NeedsUpload);
        // The mark now says that the service holds a note. The record was comment-only from the
        // beginning, so the measurement list is read and nothing in it has to go.
        EXPECT_TRUE(r.CommentOnlyImported);
        // A later edit of the note sends the note again, and no deletion.
        tick();
        one.state.LocalMeasurements[1].comment = QStringLiteral("Salz: 1.3 kg");
        one.state.LocalMeasurements[1].lastChanged = editNow();
        one.state.LocalMeasurements[1].NeedsUpload = true;
        fake.ClearJournal();
        one.save();
        // The journal entry exists with the right type, so this pass sends the note and leaves the
        // entry alone.
        EXPECT_EQ(WithoutListingDates(requests()), (std::vector<std::string>{"POST notes/update.json", kJournalList, kMeasurementList}));
        EXPECT_FALSE(one.state.LocalMeasurements[1].NeedsUpload);
    }
}

TEST_F(NimboMeasurementsTest, AFailedJournalUpdateKeepsTheRecordForTheNextPass) {
    a->logIn();
    const TMeasurementRec r = NewRecord({{4, 420}}, QString(), editNow());
    a->state.LocalMeasurements.append(r);
    // The fault meets one request and is used up; the second pass below sees a normal service.
    fake.AddFault("journals/update.json", NimboFake::Fault::Http500);
    a->save();
    // The measurement itself was accepted, but the record counts as uploaded only when the whole
    // sequence went through.
    EXPECT_TRUE(a->byID(r.ID)->NeedsUpload);
    EXPECT_TRUE(a->account->Transport.NimboErrors.startsWith(QStringLiteral("Exception posting an Nimbo-journal-update: ")))
        << a->account->Transport.NimboErrors.toStdString();
    // The fake kept the entry although its reply failed: the next pass finds it and sends the
    // measurement again.
    fake.ClearJournal();
    a->save();
    // The measurement is sent a second time under the same identifier, which replaces the first
    // copy. The entry is found, so no journal update follows.
    EXPECT_EQ(WithoutListingDates(requests()), (std::vector<std::string>{"POST measurements/update.json", kJournalList, kNoteList}));
    EXPECT_FALSE(a->byID(r.ID)->NeedsUpload);
    EXPECT_TRUE(liveOnFake("journals/", r.journalID));
}

// ---- Listings: header words and stamps -------------------------------------------------------

TEST_F(NimboMeasurementsTest, HeaderWordsDecideWhetherAListingCountsAndMovesTheStamp) {
    a->logIn();
    const TMeasurementRec r = NewRecord({{4, 420}}, QString(), editNow());
    a->state.LocalMeasurements.append(r);
    a->save();
    // The clock moves away from the moment of the upload, so a stamp that moved can be told from
    // the one before.
    tick(5);
    struct Case {
        const char* word;
        bool accepted;
    };
    // The word is compared without regard to upper and lower case, but it must be the whole word:
    // the plural, another list's word and an empty one are refused.
    const Case cases[] = {{"Journal", true}, {"JOURNAL", true}, {"journals", false}, {"measurement", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        Installation other(fake);
        other.logIn();
        const TDateTime before = other.state.NimboStamps[0].Journals;
        fake.Set([&](NimboFake::Switches& s) { s.headerWords["journals/"] = c.word; });
        const int n = other.sync().LoadAllJournalsFromNimbo(kTankID);
        EXPECT_EQ(n, c.accepted ? 1 : 0);
        EXPECT_EQ(other.sync().LocalJournals.size(), c.accepted ? 1u : 0u);
        // An accepted listing moves the stamp to the service's present. A refused one must leave
        // it, or the next request would begin after entries that were not taken.
        EXPECT_NEAR(other.state.NimboStamps[0].Journals, c.accepted ? serviceNow() : before, kSameSecond);
        if (c.accepted) {
            // The second argument is the type asked for: the entry belongs to a measurement, so
            // type 1 is found and type 2 is not.
            EXPECT_EQ(other.sync().CheckJournalType(r.journalID, 1), 1);
            EXPECT_EQ(other.sync().CheckJournalType(r.journalID, 2), 0);
            EXPECT_EQ(other.sync().LocalJournals[0].MeasurementID, r.ID);
        }
    }
    fake.Set([](NimboFake::Switches& s) { s.headerWords.clear(); });
    // A reply with the header alone: nothing merged, the stamp moves.
    Installation other(fake);
    other.logIn();
    // With the stamp at the present nothing counts as changed since, so the reply holds the header
    // and no record.
    other.state.NimboStamps[0].Measurements = serviceNow();
    tick(3);
    EXPECT_EQ(other.sync().AddAllMatching_Nimbo_Measurements(kTankID, 0), 0);
    EXPECT_NEAR(other.state.NimboStamps[0].Measurements, serviceNow(), kSameSecond);
    // A refused header leaves the measurement stamp too.
    fake.Set([](NimboFake::Switches& s) { s.headerWords["measurements/"] = "note"; });
    tick();
    other.sync().AddAllMatching_Nimbo_Measurements(kTankID, 0);
    // The clock has gone on by one second since the last accepted listing, and the stamp still
    // stands at that one.
    EXPECT_NEAR(other.state.NimboStamps[0].Measurements, serviceNow() - 1.0 / 86400.0, kSameSecond);
}

TEST_F(NimboMeasurementsTest, StampResetsShowInTheNextListingsQuery) {
    a->logIn();
    // The stamps first get a known date in 2026, so the date in the query can only come from the
    // reset.
    for (TNimboStamps& s : a->state.NimboStamps) s.Measurements = s.Notes = s.Journals = EncodeDateTime(2026, 1, 1);
    a->account->ResetNimbo_LastUpdates();
    EXPECT_EQ(a->settings.NimboTankStamp, EncodeDateTime(2000, 1, 1, 12, 0, 0));
    // The reset also reaches an entry far beyond the two tanks in use, and a stamp the loop above
    // did not set.
    EXPECT_EQ(a->state.NimboStamps[49].Animals, EncodeDateTime(2000, 1, 1, 12, 0, 0));
    fake.ClearJournal();
    a->load();
    const std::vector<std::string> seen = requests();
    ASSERT_GE(seen.size(), 2u);
    // The load asks for the measurements first and then for the notes, each with the date of the
    // reset.
    EXPECT_EQ(seen[0], "GET measurements/changed.json?date=2000-01-01%2012:00:00");
    EXPECT_EQ(seen[1], "GET notes/changed.json?date=2000-01-01%2012:00:00");

    // The switch to local storage goes back to 1970: after the next login everything comes again.
    a->account->SwitchStorageToLocal();
    // The switch ends the online storage, so a new login has to come before the next listing.
    a->logIn();
    fake.ClearJournal();
    a->sync().LoadAllJournalsFromNimbo(kTankID);
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0], "GET journals/changed.json?date=1970-01-01%2000:00:00");
}

// ---- Deletions -------------------------------------------------------------------------------

TEST_F(NimboMeasurementsTest, DeletionsReachTheService) {
    a->logIn();
    const TMeasurementRec online = NewRecord({{4, 420}}, QString(), editNow());
    const TMeasurementRec offline = NewRecord({{4, 421}}, QString(), editNow());
    const TMeasurementRec note = NewRecord({}, QStringLiteral("Notiz"), editNow());
    for (const TMeasurementRec& r : {online, offline, note}) a->state.LocalMeasurements.append(r);
    a->save();
    // A note of the first record that reached the service meanwhile (stamped, as the service
    // stamps what it takes, with its present).
    NimboFake::Record old;
    old.members = {{"id", online.ID.toStdString()}, {"tankid", kTankID.toStdString()}, {"note", "alt"}};
    old.lastChanged = clock.load();
    fake.Put("U-1", "notes/", online.ID.toStdString(), old);
    tick();

    // Deleted while logged in: journal entry, measurement and note go, the reply's date is kept.
    ASSERT_TRUE(DeleteWPs(a->state, *a->account, {RecordIndexOfID(a->state, online.ID)}));
    // One deletion removes all three, also the note that was put on the service without this
    // installation's doing: the lists are asked and not just the record's own mark.
    EXPECT_FALSE(liveOnFake("measurements/", online.ID));
    EXPECT_FALSE(liveOnFake("notes/", online.ID));
    EXPECT_FALSE(liveOnFake("journals/", online.journalID));
    EXPECT_FALSE(a->byID(online.ID)->NeedsUpload);
    // The record stays in the local list with its mark after the service has confirmed the
    // deletion; it is not taken out.
    EXPECT_TRUE(a->byID(online.ID)->LocallyDeleted);
    EXPECT_NEAR(a->byID(online.ID)->lastChanged, serviceNow(), kSameSecond);

    // Deleted while logged out: pending, sent by the pass after the next login.
    a->logOut();
    ASSERT_TRUE(DeleteWPs(a->state, *a->account, {RecordIndexOfID(a->state, offline.ID), RecordIndexOfID(a->state, note.ID)}));
    // The deletion succeeds locally without a connection, and the flag keeps it for the next pass.
    // The service still holds the record.
    EXPECT_TRUE(a->byID(offline.ID)->NeedsUpload);
    EXPECT_TRUE(liveOnFake("measurements/", offline.ID));
    a->logIn();
    tick();
    fake.ClearJournal();
    a->save();
    EXPECT_FALSE(liveOnFake("measurements/", offline.ID));
    EXPECT_FALSE(liveOnFake("notes/", note.ID));
    EXPECT_FALSE(liveOnFake("journals/", note.journalID));
    EXPECT_FALSE(a->byID(offline.ID)->NeedsUpload);
    EXPECT_FALSE(a->byID(note.ID)->NeedsUpload);
    for (const NimboFake::Request& r : fake.JournalOf("service"))
        EXPECT_EQ(r.target.find("update.json"), std::string::npos) << "a deleted record is never uploaded: " << r.target;
    // The file keeps the marks cleared.
    AppState reread;
    // A fresh state shows that the cleared marks were also written to the file; otherwise the
    // deletions would be sent again after the next start.
    LoadAllMeasurements_Local(reread, TankFolderPath(a->state.DataFolder, kTankID), 1);
    EXPECT_EQ(CountMeasurementsReqNimboUpdate(reread), 0);
}

TEST_F(NimboMeasurementsTest, ARecordMadeAndDeletedOfflineNeverGoesUpLive) {
    TMeasurementRec r = NewRecord({{4, 420}}, QStringLiteral("offline"), editNow());
    a->state.LocalMeasurements.append(r);
    // Nobody is logged in yet, so the record is deleted before the service has heard of it.
    ASSERT_TRUE(DeleteWPs(a->state, *a->account, {1}));
    a->logIn();
    fake.ClearJournal();
    a->save();
    // The three lists are asked for something to delete, and none holds the record. So there is
    // neither an upload nor a deletion, and the record stops waiting.
    EXPECT_EQ(WithoutListingDates(requests()), (std::vector<std::string>{kJournalList, kMeasurementList, kNoteList}));
    EXPECT_FALSE(liveOnFake("measurements/", r.ID));
    EXPECT_FALSE(a->state.LocalMeasurements[1].NeedsUpload);
}

TEST_F(NimboMeasurementsTest, ADeletionWithoutAJournalEntryOnTheServiceStillDeletesTheMeasurement) {
    a->logIn();
    const TMeasurementRec r = NewRecord({{4, 420}}, QString(), editNow());
    NimboFake::Record m;
    m.members = {{"id", r.ID.toStdString()}, {"tankid", kTankID.toStdString()}, {"calcium", "420"}};
    m.lastChanged = kClockStart;
    // The measurement is put straight into the store without a journal entry, a state that the
    // normal upload would not leave behind.
    fake.Put("U-1", "measurements/", r.ID.toStdString(), m);
    a->state.LocalMeasurements.append(r);
    a->state.LocalMeasurements[1].NeedsUpload = false;
    tick();
    fake.ClearJournal();
    ASSERT_TRUE(DeleteWPs(a->state, *a->account, {1}));
    // The missing entry is no reason to stop: the measurement is looked for and deleted, and the
    // note list is asked as well. A deletion is sent only for what a list holds.
    EXPECT_EQ(WithoutListingDates(requests()), (std::vector<std::string>{kJournalList, kMeasurementList, "POST measurements/delete.json", kNoteList}));
    EXPECT_FALSE(liveOnFake("measurements/", r.ID));
    EXPECT_FALSE(a->state.LocalMeasurements[1].NeedsUpload);
}

TEST_F(NimboMeasurementsTest, AFailedJournalDeletionLeavesTheRestForTheNextPass) {
    a->logIn();
    const TMeasurementRec r = NewRecord({{4, 420}}, QString(), editNow());
    a->state.LocalMeasurements.append(r);
    a->save();
    tick();
    fake.AddFault("journals/delete.json", NimboFake::Fault::Http500);
    // The call succeeds although the service refused, since its result stands for the local
    // deletion; what is left to do shows in NeedsUpload.
    ASSERT_TRUE(DeleteWPs(a->state, *a->account, {1}));
    EXPECT_TRUE(liveOnFake("measurements/", r.ID)) << "nothing else is deleted before the journal entry";
    EXPECT_TRUE(a->state.LocalMeasurements[1].NeedsUpload);
    // The fault was used up by the first try, so the pass can delete the journal entry and then
    // the measurement.
    a->save();
    EXPECT_FALSE(liveOnFake("measurements/", r.ID));
    EXPECT_FALSE(liveOnFake("journals/", r.journalID));
    EXPECT_FALSE(a->state.LocalMeasurements[1].NeedsUpload);
}

TEST_F(NimboMeasurementsTest, RequestsNeedTheLoginAndTheBasicData) {
    const TMeasurementRec r = NewRecord({{4, 420}}, QString(), editNow());
    a->state.LocalMeasurements.append(r);
    // The record waits for upload, so the 0 comes from the missing login and not from a lack of
    // work.
    EXPECT_EQ(a->sync().Sychronize_Measurements_2Nimbo(kTankID), 0);
    a->logIn();
    // The login alone is not enough. With the basic data missing, the pass, the check and the
    // deletion all refuse without a request.
    a->state.Connection.BasicDataAvailable = false;
    EXPECT_EQ(a->sync().Sychronize_Measurements_2Nimbo(kTankID), 0);
    EXPECT_FALSE(a->sync().Check4_Nimbo_Journal(kTankID, r.journalID, -1));
    EXPECT_FALSE(a->sync().Delete_Nimbo_Journal(r.journalID));
    EXPECT_TRUE(fake.JournalOf("service").size() == 1u) << "the login alone";
    a->state.Connection.BasicDataAvailable = true;
    // The identifier rule: 36 characters are refused without a request.
    fake.ClearJournal();
    EXPECT_FALSE(a->sync().Delete_Nimbo_Journal(kTankID));
    EXPECT_EQ(a->account->Transport.NimboEntityError, QStringLiteral("Incorrect Journal-ID Format"));
    EXPECT_TRUE(fake.JournalOf("service").empty());
    // The pass guard: a pass begun while another runs does not start.
    {
        // The guard holds until the end of the block. While it lives, both passes return 0 and
        // send nothing; after it the same upload pass runs and returns 1 for the one waiting
        // record.
        TNimboPassGuard running;
        EXPECT_EQ(a->sync().Sychronize_Measurements_2Nimbo(kTankID), 0);
        EXPECT_EQ(a->sync().LoadAllJournalsFromNimbo(kTankID), 0);
    }
    EXPECT_TRUE(fake.JournalOf("service").empty());
    EXPECT_EQ(a->sync().Sychronize_Measurements_2Nimbo(kTankID), 1);
}

// An installation's checks against the account's whole lists, however a listing writes the
// objects: plainly, with an escape in every object (its text is searched), the identifiers in
// braces, another identifier named inside an object.
TEST_F(NimboMeasurementsTest, CheckForAJournalEntryOfAnyType) {
    a->logIn();
    const TMeasurementRec note = NewRecord({}, QStringLiteral("Notiz"), editNow());
    a->state.LocalMeasurements.append(note);
    a->save();
    // This identifier belongs to no record. The nested case writes it inside the objects, where a
    // plain search of the text would find it.
    const std::string absent = CreateGuid(true).toStdString();
    using Hook = std::function<void(ordered_json&)>;
    const struct Case {
        const char* form;
        bool escapes;
        Hook hook;
    } cases[] = {
        {"plain", false, nullptr},
        {"escapes", true, nullptr},
        {"braces", false, [](ordered_json& o) { o["id"] = "{" + o["id"].get<std::string>() + "}"; }},
        {"nested", false, [absent](ordered_json& o) { o["copy"] = {{"id", absent}}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        fake.Set([&](NimboFake::Switches& s) { s.listingTrickyString = c.escapes; });
        for (const char* stem : {"journals/", "notes/", "measurements/"})
            fake.SetListingHook(stem, [hook = c.hook](ordered_json& o, bool) {
                // The first two cases have an empty hook, and calling an empty std::function would
                // throw.
                if (hook) hook(o);
            });
        // A new installation: its first check reads the whole lists.
        Installation b(fake);
        // This local installation hides the fixture's b. A new one is needed for each case, since
        // lists kept from an earlier check would hold the objects in the form of that case.
        b.logIn();
        // Type -1 accepts an entry of either form; the entry is one of a note, so 2 is found and 1
        // is not. Another tank's identifier finds nothing although the entry exists.
        EXPECT_TRUE(b.sync().Check4_Nimbo_Journal(kTankID, note.journalID, -1));
        EXPECT_TRUE(b.sync().Check4_Nimbo_Journal(kTankID, note.journalID, 2));
        EXPECT_FALSE(b.sync().Check4_Nimbo_Journal(kTankID, note.journalID, 1));
        EXPECT_FALSE(b.sync().Check4_Nimbo_Journal(kOtherTankID, note.journalID, -1));
        EXPECT_TRUE(b.sync().Check4_Nimbo_Note(kTankID, note.ID));
        EXPECT_FALSE(b.sync().Check4_Nimbo_Measurement(kTankID, note.ID));
        // The identifier may stand in the text of an object, but it must be the object's own to
        // count.
        EXPECT_FALSE(b.sync().Check4_Nimbo_Note(kTankID, QString::fromStdString(absent)));
        EXPECT_FALSE(b.sync().Check4_Nimbo_Journal(kTankID, QString::fromStdString(absent), -1));
    }
}

// ---- Two installations on one account -------------------------------------------------------

TEST_F(NimboMeasurementsTest, TwoInstallationsEndWithTheSameRecordsInEitherOrder) {
    for (const bool aFirst : {true, false}) {
        SCOPED_TRACE(aFirst ? "A synchronises first" : "B synchronises first");
        // The records of the first order stay on the fake for the second, so the checks below go
        // by identifier and not by the number of records.
        Installation one(fake), two(fake);
        one.logIn();
        two.logIn();
        Installation& first = aFirst ? one : two;
        Installation& second = aFirst ? two : one;
        // The first installation loads twice: what the second uploads in its load reaches the
        // first only with a further one. The ticks put each load into a second of its own.
        const auto round = [&] {
            tick();
            first.load();
            tick();
            second.load();
            tick();
            first.load();
        };
        // Both add records offline from each other.
        const TMeasurementRec m1 = NewRecord({{4, 420}, {13, 25.1}}, QStringLiteral("eins"), editNow());
        const TMeasurementRec m2 = NewRecord({{2, 5.5}}, QString(), editNow());
        const TMeasurementRec n3 = NewRecord({}, QStringLiteral("Notiz drei"), editNow());
        one.state.LocalMeasurements.append(m1);
        one.state.LocalMeasurements.append(n3);
        two.state.LocalMeasurements.append(m2);
        // Both upload before either has loaded, so neither knows the other's records until the
        // round.
        one.save();
        two.save();
        round();
        // One edits m2 into a note, the other turns n3 into a measurement and deletes m1.
        tick();
        TMeasurementRec* e2 = one.byID(m2.ID);
        ASSERT_NE(e2, nullptr);
        e2->Measured.fill(false);
        e2->comment = QStringLiteral("nur noch Notiz");
        e2->CommentOnly = true;
        e2->lastChanged = editNow();
        e2->NeedsUpload = true;
        // The edits go up before the other installation has seen them, and they concern different
        // records, so none of them has to give way to another.
        one.save();
        TMeasurementRec* e3 = two.byID(n3.ID);
        ASSERT_NE(e3, nullptr);
        e3->Measured[6] = true;
        e3->Values[6] = 7.9;
        e3->CommentOnly = false;
        e3->lastChanged = editNow();
        e3->NeedsUpload = true;
        two.save();
        ASSERT_TRUE(DeleteWPs(two.state, *two.account, {RecordIndexOfID(two.state, m1.ID)}));
        round();
        // And back: the note gets values again.
        tick();
        TMeasurementRec* back = two.byID(m2.ID);
        ASSERT_NE(back, nullptr);
        // The change made by the first installation has arrived here as a note, which is what
        // makes the next edit a change back.
        ASSERT_TRUE(back->CommentOnly);
        back->Measured[2] = true;
        back->Values[2] = 6.5;
        back->CommentOnly = false;
        back->lastChanged = editNow();
        back->NeedsUpload = true;
        two.save();
        round();

        for (Installation* i : {&one, &two}) {
            SCOPED_TRACE(i == &one ? "installation A" : "installation B");
            const TMeasurementRec* r1 = i->byID(m1.ID);
            // The installation that deleted the record keeps it with its mark, while the other may
            // have removed it from its list. Both count as deleted.
            EXPECT_TRUE(r1 == nullptr || r1->LocallyDeleted) << "m1 is deleted";
            const TMeasurementRec* r2 = i->byID(m2.ID);
            ASSERT_NE(r2, nullptr);
            EXPECT_FALSE(r2->LocallyDeleted);
            EXPECT_TRUE(r2->Measured[2]);
            EXPECT_DOUBLE_EQ(r2->Values[2], 6.5);
            EXPECT_EQ(r2->comment, QStringLiteral("nur noch Notiz"));
            const TMeasurementRec* r3 = i->byID(n3.ID);
            ASSERT_NE(r3, nullptr);
            EXPECT_TRUE(r3->Measured[6]);
            EXPECT_DOUBLE_EQ(r3->Values[6], 7.9);
            EXPECT_EQ(r3->comment, QStringLiteral("Notiz drei"));
            // Nothing may be left waiting: a record still marked would mean that the installations
            // keep sending it to each other.
            EXPECT_EQ(CountMeasurementsReqNimboUpdate(i->state), 0);
        }
        // Each record lives on the service in one form only, so no old note is left beside a
        // measurement.
        EXPECT_TRUE(liveOnFake("measurements/", m2.ID));
        EXPECT_FALSE(liveOnFake("notes/", m2.ID));
        EXPECT_TRUE(liveOnFake("measurements/", n3.ID));
        EXPECT_FALSE(liveOnFake("notes/", n3.ID));
        EXPECT_FALSE(liveOnFake("measurements/", m1.ID));
    }
}

TEST_F(NimboMeasurementsTest, LoadAndMergeAllNimboDataRunsOnceAfterAnExplicitLogin) {
    a->logIn();
    const TMeasurementRec r = NewRecord({{4, 420}}, QStringLiteral("von A"), editNow());
    a->state.LocalMeasurements.append(r);
    a->save();
    b->logIn();
    int painted = 0;
    b->account->PaintJournalPages = [&] { ++painted; };
    // The helper logIn sets this flag, so it is taken back to show the state without an explicit
    // login.
    b->state.Connection.NimboLoginDone = false;
    b->account->LoadAndMergeAllNimboData();
    EXPECT_EQ(b->state.LocalMeasurements.count(), 0) << "no explicit login";
    b->state.Connection.NimboLoginDone = true;
    b->account->LoadAndMergeAllNimboData();
    ASSERT_NE(b->byID(r.ID), nullptr);
    // This flag ends the matter for the session: the next call returns without a request.
    EXPECT_TRUE(b->state.NimboDataMerged);
    EXPECT_GE(painted, 1);
    fake.ClearJournal();
    b->account->LoadAndMergeAllNimboData();
    EXPECT_TRUE(fake.JournalOf("service").empty()) << "merged already";
    // The journal entries were loaded before the measurements.
    EXPECT_EQ(b->sync().CheckJournalType(r.journalID, 1), 1);
}

// ---- What other pages hand to the service ----------------------------------------------------

TEST_F(NimboMeasurementsTest, AnImportedAnalysisArrivesOnTheService) {
    a->logIn();
    TMeasurementRec rec;
    ASSERT_EQ(ICPJSON2LocalMeasurement(a->state, QStringLiteral(R"({"id":"FM-0815","analysis_date":"2024-03-10 10:00:00","mg":"1350.5","al":12.5})"),
                                       2, rec),
              TIcpConversion::Done);
    ASSERT_TRUE(a->state.LocalMeasurements.append(rec));
    // The analysis is dated 2024 and was appended at the end, so the list is put back into order
    // by date before it is saved.
    SortLocalMeasurementData(a->state);
    a->save();
    NimboFake::Record stored;
    ASSERT_TRUE(fake.Find("U-1", "measurements/", rec.ID.toStdString(), &stored));
    // Magnesium goes up as a whole number and aluminium as a real in mg/l: 12.5 µg/l divided by
    // 1000 is 0.0125, written with six decimals.
    EXPECT_EQ(stored.members["magnesium"], "1350") << "1350.5 to the even neighbour";
    EXPECT_EQ(stored.members["aluminium"], "0.012500") << "12.5 µg/l";
    EXPECT_FALSE(a->byID(rec.ID)->NeedsUpload);
}

TEST_F(NimboMeasurementsTest, DeletingADocumentationPictureDeletesItsJournalEntry) {
    a->logIn();
    const QString journalID = CreateGuid(true);
    NimboFake::Record j;
    j.members = {{"id", journalID.toStdString()}, {"tankid", kTankID.toStdString()}, {"type", 3}};
    j.lastChanged = kClockStart;
    // The entry is put straight into the store, so the test needs no upload of a picture.
    fake.Put("U-1", "journals/", journalID.toStdString(), j);
    TDocuPicRec pic;
    pic.ID = CreateGuid(true);
    pic.thumbID = pic.ID;
    pic.journalID = journalID;
    a->state.LocalDocuPics.append(pic);
    // Pictures are counted from 1 like the measurements. The deletion removes the entry named by
    // the picture's journalID and leaves the picture in the local list with its mark.
    DeleteDocuPicture(a->state, *a->account, 1);
    EXPECT_FALSE(liveOnFake("journals/", journalID));
    EXPECT_TRUE(a->state.LocalDocuPics[1].LocallyDeleted);
}
