// The requests of the sync service against the loopback fake, over TLS with verification on,
// through the program's one HTTP client.
#include "online/NimboTransport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "NimboFake.h"
#include "core/AppState.h"
#include "i18n/TextTable.h"
#include "online/Endpoints.h"
#include "online/HttpClient.h"
#include "online/NimboAnimals.h"
#include "online/NimboJson.h"
#include "support/TestProxy.h"
#include "support/TestServer.h"

namespace {

using Fault = NimboFake::Fault;

// 2024-05-01 10:00:00 UTC in seconds since 1970: 19844 days * 86400 + 10 * 3600.
constexpr int64_t kFakeNow = 19844LL * 86400 + 10 * 3600;
// 19844 days give 1714521600 seconds and the ten hours add 36000. A slip in either factor stops
// the build here instead of shifting the dates expected further down.
static_assert(kFakeNow == 1714557600);

// The first 36 characters are the same text as kTankId. The delete tests cut this identifier with
// left() to get lengths that are refused.
const QString kMeasurementId = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF-2024-0123456789ABCDEF"); // 57 characters
const QString kTankId = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");                                 // 36 characters

// Builds the Authorization value expected in the fake's journal: user, colon and password joined,
// then encoded as Base64. Two empty strings still give a header, "Basic Og==", the encoding of the
// lone colon, which is what the laboratory request is compared with.
std::string Basic(const char* user, const char* password) {
    return "Basic " + QByteArray(QByteArray(user) + ":" + password).toBase64().toStdString();
}

// Gives each test a freshly started fake with one account and a fixed clock, and a transport
// pointed at it. The endpoint settings and the HTTP client are shared by the whole program, so
// SetUp changes them and TearDown puts them back.
class NimboTransportTest : public ::testing::Test {
protected:
    // Qt's timers and event processing need an application object, so it must exist before the
    // first test sends a request.
    static void SetUpTestSuite() { EnsureCoreApplication(); }

    // The ASSERT lines return from SetUp on failure, and GoogleTest then skips the test body but
    // still calls TearDown. The fake must be running before its ServiceRoot is handed to the
    // transport.
    void SetUp() override {
        const TestCertificates& certs = TestCertificates::Get();
        ASSERT_TRUE(certs.error.isEmpty()) << certs.error.toStdString();
        ASSERT_TRUE(fake.Start()) << fake.Error().toStdString();
        fake.AddAccount("reef@example.org", "s3cret", "U-1");
        // With the clock fixed, a change made through the fake is stamped 2024-05-01 10:00:00, so
        // reply dates can be compared with a constant.
        fake.SetClock([] { return kFakeNow; });
        EndpointSettings e = DefaultEndpoints();
        // The fake's certificate comes from the tests' own authority. Adding that authority to the
        // endpoint settings lets verification stay on; without it the TLS handshakes would fail.
        e.AdditionalCaFile = certs.caFile;
        SetEndpoints(e);
        // The first value is the connect timeout and the second the read timeout, both in
        // milliseconds. Tests that delay a reply choose their delay relative to the read timeout.
        HttpClient::Instance().SetTimeouts(3000, 3000);
        // Both flags are set so that requests go out by default. Tests of the refusals clear them
        // one at a time.
        connection.LoggedIn = true;
        connection.BasicDataAvailable = true;
        t.NimboServerRoot = fake.ServiceRoot();
        // Messages meant for the user are collected instead of shown, so a test can check the
        // exact texts, or that there were none.
        t.ShowMessage = [this](const QString& text) { messages << text; };
    }
    // Undoes the changes to the program-wide endpoint settings, timeouts and proxy. Left in place,
    // they would point later tests at a stopped fake or proxy.
    void TearDown() override {
        fake.Stop();
        SetEndpoints(DefaultEndpoints());
        HttpClient::Instance().SetTimeouts(HttpClient::kConnectTimeoutMs, HttpClient::kReadTimeoutMs);
        HttpClient::Instance().SetProxy({});
    }

    // Builds an update body from the few fields these tests need. The tank and the UID are fixed;
    // the identifier, the comment and the time of change vary. The fake compares that time with
    // its own copy when it decides whether it holds a newer one.
    QByteArray MeasurementBody(const QString& id, const QString& note, TDateTime update) const {
        return TNimboJsonWriter().Text("id", id).Text("tankid", kTankId).Text("comment", note).Text("UID", "1").IsoDateOrNull("update", update).Body();
    }

    NimboFake fake;
    TConnectionState connection;
    // Members are initialised in the order of declaration, so connection must stay above this
    // line. Tests change connection.LoggedIn after construction and expect the transport to
    // notice.
    TNimboTransport t{connection};
    TNimboCredentials login{QStringLiteral("reef@example.org"), QStringLiteral("s3cret")};
    QStringList messages;
};

// Runs without the fixture, so it has to restore the default endpoints itself before it ends.
TEST(NimboServerRoot, ProductionOrTestRootFromTheEndpointSettings) {
    EndpointSettings e = DefaultEndpoints();
    e.NimboProductionRoot = QStringLiteral("https://prod.example.invalid/api/");
    e.NimboTestRoot = QStringLiteral("https://test.example.invalid/api/");
    SetEndpoints(e);
    EXPECT_EQ(NimboServerRootFor(false), e.NimboProductionRoot);
    EXPECT_EQ(NimboServerRootFor(true), e.NimboTestRoot);
    SetEndpoints(DefaultEndpoints());
    // The second argument is the value returned when the text is refused. Passing 0 here proves
    // that 5000 and 9000 were read from the default texts and are not the fallback.
    EXPECT_EQ(EndpointMilliseconds(DefaultEndpoints().ConnectTimeoutMs, 0), 5000);
    EXPECT_EQ(EndpointMilliseconds(DefaultEndpoints().ReadTimeoutMs, 0), 9000);
    // Each of these texts must give the fallback 77: empty, zero, negative, one above the upper
    // limit of 600000, trailing letters, and a fraction.
    for (const char* bad : {"", "0", "-5", "600001", "12x", "1.5"}) EXPECT_EQ(EndpointMilliseconds(QString::fromLatin1(bad), 77), 77) << bad;
    // The upper limit itself is accepted, and blanks around the number are ignored.
    EXPECT_EQ(EndpointMilliseconds(QStringLiteral(" 600000 "), 77), 600000);
}

// Sends one update per row and checks three results together: the return value, the error text and
// the reply date. An update can be accepted without a usable date, so acceptance and date validity
// are separate columns.
TEST_F(NimboTransportTest, UpdateRepliesAcceptedOrRefused) {
    // This prefix marks a reply that arrived but was refused, with the reply text after it. The
    // other prefix marks a failed exchange, such as an HTTP error status or a lost connection,
    // with an error kind and a message in quotes.
    const QString refusedPrefix = QStringLiteral("Error responded updating an Nimbo-Measurement: ");
    const QString exception = QStringLiteral("Exception posting an Nimbo-Measurement-update: ");
    struct Case {
        const char* what;
        std::vector<Fault> faults;
        bool stored_newer; // the fake holds a copy changed after the body's "update"
        bool accepted;
        bool dateValid;
        QString error; // the whole entity error, or its start when it ends with "*"
    } cases[] = {
        {"OK", {}, false, true, true, QString()},
        {"\"ok\" in lower case", {Fault::LowerCaseOk}, false, true, true, QString()},
        {"a wrong entityID", {Fault::WrongEntityId}, false, false, false, refusedPrefix + "*"},
        {"\"neweravailable \": the service holds a newer copy", {}, true, false, false, refusedPrefix + "*"},
        {"\"neweravailable\" without the blank", {Fault::InfoNewerNoBlank}, false, true, true, QString()},
        {"\"date\":\"null\"", {Fault::DateNull}, false, true, false, QString()},
        {"no date", {Fault::NoDate}, false, true, false, QString()},
        // Read as the null date-time, it would become the record's lastChanged (31.12.1980): the
        // record keeps its own instead.
        {"a date that does not read", {Fault::DateUnreadable}, false, true, false, QString()},
        {"an empty response", {Fault::EmptyResponse}, false, false, false, refusedPrefix + "*"},
        {"not JSON", {Fault::NotJson}, false, false, false, refusedPrefix + "<html>Service temporarily unavailable</html>"},
        {"HTTP 500", {Fault::Http500}, false, false, false, exception + "\"HttpStatus\" \"HTTP status 500 from 127.0.0.1\""},
        {"a closed connection", {Fault::CloseConnection}, false, false, false, exception + "\"NetworkError\" \"*"},
    };
    // The rows share one fake and one transport, so each row has to set up its own fault and stale
    // values. The table relies on a fault being used up by one request; otherwise it would also
    // hit the next row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (Fault f : c.faults) fake.AddFault("measurements/update.json", f);
        // A day before the fake's clock, so the service normally sees this change as no older than
        // its own copy. In the row with a newer copy, the stored time of 09:59 on May 1 lies after
        // it and the update is refused.
        const TDateTime update = EncodeDateTime(2024, 4, 30, 8, 0, 0);
        if (c.stored_newer) {
            NimboFake::Record r;
            r.lastChanged = kFakeNow - 60; // 09:59:00, after the body's 08:00:00
            fake.Put("U-1", "measurements/", kMeasurementId.toStdString(), r);
        }
        // Stale results are planted on purpose. An accepted update must clear the text, and a
        // refused one or one without a date must reset the valid flag that is set here.
        t.NimboEntityError = QStringLiteral("left over");
        t.NimboReplyDateValid = true;
        t.NimboReplyDate = 0;
        const bool ok = t.Update(TNimboEntity::Measurement, login, kMeasurementId, MeasurementBody(kMeasurementId, "n", update));
        EXPECT_EQ(ok, c.accepted);
        // A trailing star means only the start is compared, and chopped(1) removes the star first.
        // Rows without it, including those with an empty text, need an exact match.
        if (c.error.endsWith(QLatin1Char('*'))) EXPECT_TRUE(t.NimboEntityError.startsWith(c.error.chopped(1))) << t.NimboEntityError.toStdString();
        else EXPECT_EQ(t.NimboEntityError, c.error);
        if (c.accepted) {
            EXPECT_EQ(t.NimboReplyDateValid, c.dateValid);
            // The date is looked at only when it is flagged valid. 10:00:00 is the fake's clock,
            // not the 08:00:00 sent in the body.
            if (c.dateValid) { EXPECT_DOUBLE_EQ(t.NimboReplyDate, EncodeDateTime(2024, 5, 1, 10, 0, 0)); }
        }
        // Nothing of a refused reply is taken, and no date of an earlier call stays valid.
        if (!c.accepted) { EXPECT_FALSE(t.NimboReplyDateValid); }
        // Replaces whatever the row left behind with a default record. Without this, the newer
        // copy planted by one row would make the service refuse the next row's update.
        fake.Put("U-1", "measurements/", kMeasurementId.toStdString(), NimboFake::Record{});
    }
}

// The fake waits 1500 ms and the client reads for at most 300 ms, so the read timeout ends the
// call. The connect timeout stays at 3000 ms, and the 300 in the expected text shows which limit
// was reached.
TEST_F(NimboTransportTest, ATimeOutIsRefusedWithItsText) {
    HttpClient::Instance().SetTimeouts(3000, 300);
    fake.Set([](NimboFake::Switches& s) { s.faultDelayMs = 1500; });
    fake.AddFault("measurements/update.json", Fault::Delay);
    EXPECT_FALSE(t.Update(TNimboEntity::Measurement, login, kMeasurementId, MeasurementBody(kMeasurementId, "n", NullDateTime)));
    EXPECT_EQ(t.NimboEntityError, QStringLiteral("Exception posting an Nimbo-Measurement-update: \"Timeout\" \"127.0.0.1 did not answer within 300 ms\""));
}

// Checks which deletes are stopped before a request is made, and with which text. Rows sit on both
// sides of a limit: a tank of 35 characters is refused and one of 36 is sent, an animal of 9 is
// refused and one of 10 is sent.
TEST_F(NimboTransportTest, DeletesRefusedByTheLengthRuleSendNothing) {
    // An empty error does not mean success: a note stopped by a missing login or missing basic
    // data returns false with no text. A tank differs in both respects, as it reports a format
    // error when logged out and is sent even without basic data.
    struct Case {
        const char* what;
        TNimboEntity entity;
        QString id;
        bool loggedIn, basicData;
        bool sent, accepted;
        QString error;
    } cases[] = {
        {"a measurement of 36 characters", TNimboEntity::Measurement, kTankId, true, true, false, false, "Incorrect Measurement-ID Format"},
        {"a measurement of 56 characters", TNimboEntity::Measurement, kMeasurementId.left(56), true, true, false, false, "Incorrect Measurement-ID Format"},
        {"a measurement of 57 characters", TNimboEntity::Measurement, kMeasurementId, true, true, true, true, QString()},
        {"a tank of 36 characters", TNimboEntity::Tank, kTankId, true, true, true, true, QString()},
        {"a tank of 35 characters", TNimboEntity::Tank, kTankId.left(35), true, true, false, false, "Incorrect tank-ID Format"},
        {"a tank while logged out", TNimboEntity::Tank, kTankId, false, true, false, false, "Incorrect tank-ID Format"},
        {"a tank without basic data", TNimboEntity::Tank, kTankId, true, false, true, true, QString()},
        {"a note while logged out", TNimboEntity::Note, kMeasurementId, false, true, false, false, QString()},
        {"a note without basic data", TNimboEntity::Note, kMeasurementId, true, false, false, false, QString()},
        {"an animal of 9 characters", TNimboEntity::Animal, QStringLiteral("ABCDEFGHI"), true, true, false, false, "Incorrect animal-ID Format"},
        {"an animal of 10 characters", TNimboEntity::Animal, QStringLiteral("ABCDEFGHIJ"), true, true, true, true, QString()},
        {"a journal of 56 characters", TNimboEntity::Journal, kMeasurementId.left(56), true, true, false, false, "Incorrect Journal-ID Format"},
        {"a picture of 56 characters", TNimboEntity::Picture, kMeasurementId.left(56), true, true, false, false, "Incorrect format of Picture-ID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The journal is emptied per row so that its size afterwards is the number of requests
        // this row made.
        fake.ClearJournal();
        connection.LoggedIn = c.loggedIn;
        connection.BasicDataAvailable = c.basicData;
        // The planted text must be replaced in every row, also where the expected error is empty.
        t.NimboEntityError = QStringLiteral("left over");
        EXPECT_EQ(t.Delete(c.entity, login, c.id), c.accepted);
        EXPECT_EQ(t.NimboEntityError, c.error);
        // The accepted rows name objects that were never put into the fake. They succeed because
        // the fake accepts deletes of unknown objects until deleteUnknownOk is cleared.
        EXPECT_EQ(fake.JournalOf("service").size(), c.sent ? 1u : 0u);
    }
}

// A delete leaves the record in place, marked as deleted and stamped with the time of deletion.
// The steps build on each other: the second delete is refused because the first has already
// removed the live record.
TEST_F(NimboTransportTest, DeleteBodyTombstoneAndRefusals) {
    const std::string id = kMeasurementId.toStdString();
    NimboFake::Record live;
    // One hour before the fake's clock, so that the later check for kFakeNow proves the delete
    // renewed the time of change.
    live.lastChanged = kFakeNow - 3600;
    fake.Put("U-1", "measurements/", id, live);
    ASSERT_TRUE(t.Delete(TNimboEntity::Measurement, login, kMeasurementId));
    const auto sent = fake.JournalOf("service");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target, "/api/measurements/delete.json");
    EXPECT_EQ(sent[0].body, "{\"measurementID\":\"" + id + "\"}");
    NimboFake::Record stored;
    ASSERT_TRUE(fake.Find("U-1", "measurements/", id, &stored));
    EXPECT_TRUE(stored.deleted);
    EXPECT_EQ(stored.lastChanged, kFakeNow);
    EXPECT_TRUE(t.NimboReplyDateValid);
    EXPECT_DOUBLE_EQ(t.NimboReplyDate, EncodeDateTime(2024, 5, 1, 10, 0, 0));

    // A service that refuses to delete what it does not hold (any more).
    fake.Set([](NimboFake::Switches& s) { s.deleteUnknownOk = false; });
    EXPECT_FALSE(t.Delete(TNimboEntity::Measurement, login, kMeasurementId));
    // The complete reply of the service follows the prefix, so the user-visible text also shows
    // the reason given in "info".
    EXPECT_EQ(t.NimboEntityError, QStringLiteral("Error responded deleting an Nimbo-measurement: {\"response\":\"ERROR\",\"entityID\":\"") +
                                      kMeasurementId + QStringLiteral("\",\"info\":\"not found\"}"));
    // A picture goes with its file suffix, compared upper-cased.
    fake.Set([](NimboFake::Switches& s) { s.deleteUnknownOk = true; });
    fake.ClearJournal();
    // The identifier is sent exactly as passed, here in lower case, with the suffix appended.
    EXPECT_TRUE(t.Delete(TNimboEntity::Picture, login, kMeasurementId.toLower(), QStringLiteral("_thumb.jpg")));
    EXPECT_EQ(fake.JournalOf("service").at(0).body, "{\"pictureID\":\"" + kMeasurementId.toLower().toStdString() + "_thumb.jpg\"}");
    // An HTTP error is an exception of the transport.
    fake.AddFault("tanks/delete.json", Fault::Http403);
    EXPECT_FALSE(t.Delete(TNimboEntity::Tank, login, kTankId));
    EXPECT_EQ(t.NimboEntityError, QStringLiteral("Exception deleting an Nimbo-tank: \"HttpStatus\" \"HTTP status 403 from 127.0.0.1\""));
}

// Follows one picture through the upload and back through the download, comparing the bytes at
// both ends. Later steps reuse the file that earlier ones created, so their order matters.
TEST_F(NimboTransportTest, PictureUploadAndDownload) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = kMeasurementId + QStringLiteral(".jpg");
    // A missing file: refused without a request.
    EXPECT_FALSE(t.UploadPicture(login, dir.filePath(name)));
    EXPECT_EQ(t.NimboEntityError, QStringLiteral("InputFile not found"));
    EXPECT_TRUE(fake.JournalOf("service").empty());

    // A small JPEG whose comment looks like a part boundary.
    QByteArray jpeg;
    {
        // The inner scope ends the buffer's life before the comment segment is inserted into the
        // same byte array.
        QBuffer buffer(&jpeg);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        QImage img(8, 6, QImage::Format_RGB888);
        img.fill(Qt::darkCyan);
        ASSERT_TRUE(img.save(&buffer, "JPG"));
        // The line breaks and leading dashes imitate a multipart separator. A receiver that split
        // the body at such a line would store a shortened picture, and the byte comparison would
        // fail.
        const QByteArray comment(" a small picture \r\n--not-a-boundary\r\n");
        // The length field of a JPEG segment counts its own two bytes but not the marker. The
        // comment has 37 bytes, so the length is 39, written as a high byte of 0 and a low byte of
        // 39.
        const int length = int(comment.size()) + 2;
        // Offset 2 is just behind the start-of-image marker, which has to remain first in the
        // file.
        jpeg.insert(2, QByteArray("\xFF\xFE", 2) + char(length >> 8) + char(length & 0xFF) + comment);
    }
    {
        // The file object goes out of scope before the upload, which flushes and closes it. The
        // upload would otherwise risk reading an incomplete file.
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(jpeg);
    }
    ASSERT_TRUE(t.UploadPicture(login, dir.filePath(name))) << t.NimboEntityError.toStdString();
    EXPECT_EQ(fake.Picture("U-1", name.toStdString()), jpeg);
    const auto sent = fake.JournalOf("service");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target, "/api/pictures/uplpic.json?PictureID=" + name.toStdString());
    // rfind with position 0 tests for a prefix. The boundary behind it is left open, since its
    // text is not part of what is checked.
    EXPECT_EQ(sent[0].contentType.rfind("multipart/form-data; boundary=", 0), 0u) << sent[0].contentType;
    // For an upload the fake records a one-line summary of the part instead of its raw bytes:
    // field name, content type, file name and size.
    EXPECT_EQ(sent[0].body, "part picture image/jpg " + name.toStdString() + " " + std::to_string(jpeg.size()) + " bytes\n");
    EXPECT_DOUBLE_EQ(t.NimboReplyDate, EncodeDateTime(2024, 5, 1, 10, 0, 0));
    // A reply that names another file is refused.
    fake.AddFault("pictures/uplpic.json", Fault::WrongEntityId);
    EXPECT_FALSE(t.UploadPicture(login, dir.filePath(name)));
    EXPECT_TRUE(t.NimboEntityError.startsWith(QStringLiteral("Error responded updating an Nimbo-picture: {"))) << t.NimboEntityError.toStdString();

    // Download into a folder that does not exist yet.
    const QString tankFolder = dir.filePath(QStringLiteral("tank"));
    fake.ClearJournal();
    // An empty result means success; any other text is the error. The identifier is passed without
    // a suffix, and ".jpg" is added to both the request and the file name.
    EXPECT_EQ(t.DownloadPicture(login, tankFolder, kMeasurementId), QString());
    QFile got(tankFolder + QLatin1Char('/') + name);
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    EXPECT_EQ(got.readAll(), jpeg);
    got.close();
    EXPECT_EQ(fake.JournalOf("service").at(0).target, "/api/uploads/" + name.toStdString());
    // An existing target: nothing is sent, the file stays.
    fake.ClearJournal();
    EXPECT_EQ(t.DownloadPicture(login, tankFolder, kMeasurementId),
              QStringLiteral("File: %1 already exists and won't be created/overwritten").arg(tankFolder + QLatin1Char('/') + name));
    EXPECT_TRUE(fake.JournalOf("service").empty());
    // A picture the service does not hold, and a transfer that breaks off: no file is left.
    const QString other = kMeasurementId.left(56) + QStringLiteral("0");
    const QString otherPath = tankFolder + QLatin1Char('/') + other + QStringLiteral(".jpg");
    EXPECT_EQ(t.DownloadPicture(login, tankFolder, other),
              QStringLiteral("Picture couldn't be downloaded: \"HttpStatus\" \"HTTP status 404 from 127.0.0.1\""));
    EXPECT_FALSE(QFile::exists(otherPath));
    // The picture now exists on the service, so the next failure can only come from the connection
    // being closed and not from a missing picture.
    fake.SetPicture("U-1", (other + QStringLiteral(".jpg")).toStdString(), jpeg);
    fake.AddFault("uploads/", Fault::CloseConnection);
    EXPECT_TRUE(t.DownloadPicture(login, tankFolder, other).startsWith(QStringLiteral("Picture couldn't be downloaded: \"NetworkError\" \"")));
    EXPECT_FALSE(QFile::exists(otherPath));
    // An identifier that is no plain name never becomes a path.
    EXPECT_TRUE(t.DownloadPicture(login, tankFolder, QStringLiteral("../escape")).contains(QStringLiteral("is in use and can't be created/overwritten")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("escape.jpg"))));
}

// Checks what a list request sends and how its outcome is reported. An empty list can mean either
// no changes or no listing at all; read.read and ListingsNotRead tell the two apart.
TEST_F(NimboTransportTest, ListRequestsAndWhatTheyCarry) {
    TNimboTransport::TListingRead read;
    // Not logged in: no request, nothing read, and the listing counts as not read (without a
    // message).
    connection.LoggedIn = false;
    EXPECT_TRUE(t.ReadChangedObjects(TNimboEntity::Measurement, login, EncodeDateTime(2024, 5, 1, 10, 0, 0), &read).isEmpty());
    EXPECT_FALSE(read.read);
    EXPECT_EQ(t.ListingsNotRead, 1);
    // This looks at the journal of all the fake's servers, not just the service.
    EXPECT_TRUE(fake.Journal().empty());
    EXPECT_TRUE(messages.isEmpty());
    connection.LoggedIn = true;

    // The header alone: read, with its date and no records.
    EXPECT_TRUE(t.ReadChangedObjects(TNimboEntity::Measurement, login, EncodeDateTime(2024, 5, 1, 10, 0, 0), &read).isEmpty());
    const auto sent = fake.JournalOf("service");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    // The date goes out as the digits given, with the blank as %20 and the colons unescaped.
    EXPECT_EQ(sent[0].target, "/api/measurements/changed.json?date=2024-05-01%2010:00:00");
    EXPECT_EQ(sent[0].authorization, Basic("reef@example.org", "s3cret")) << "Basic on the first request, without a challenge";
    EXPECT_EQ(sent[0].contentType, "application/json") << "the JSON content type on a GET too";
    EXPECT_EQ(sent[0].accept, HttpClient::kDefaultAccept.toStdString());
    EXPECT_EQ(sent[0].userAgent, HttpClient::kDefaultUserAgent.toStdString());
    EXPECT_TRUE(read.read);
    EXPECT_DOUBLE_EQ(read.date, EncodeDateTime(2024, 5, 1, 10, 0, 0));
    EXPECT_EQ(read.records, 0);
    // The counter still stands at 1 from the logged-out call. It adds up over calls and is not
    // reset by a listing that succeeds.
    EXPECT_EQ(t.ListingsNotRead, 1);
    EXPECT_TRUE(messages.isEmpty());

    // The header's word is the entity's in any case. Another entity's word, a reply without a
    // header and a failure of the transport are no listing: nothing is read, the listing counts
    // and its text is shown.
    const QString noListing = QStringLiteral("Error encountered during GET: ") +
                              UiText(4115).arg(QLatin1String(NimboEntity(TNimboEntity::Measurement).headerWord));
    struct Case {
        const char* what;
        const char* word; // the header's word; nullptr: the entity's own
        std::optional<Fault> fault;
        bool read;
        QString message;
    } cases[] = {
        {"the word in upper case", "MEASUREMENT", std::nullopt, true, QString()},
        {"another entity's word", "note", std::nullopt, false, noListing},
        {"no header: not JSON", nullptr, Fault::NotJson, false, noListing},
        {"HTTP 500", nullptr, Fault::Http500, false, QStringLiteral("Error encountered during GET: HTTP status 500 from 127.0.0.1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.Set([&c](NimboFake::Switches& s) {
            // Drops the word set by the previous row, so that rows without a word of their own get
            // the entity's normal one.
            s.headerWords.clear();
            if (c.word != nullptr) s.headerWords["measurements/"] = c.word;
        });
        if (c.fault) fake.AddFault("measurements/changed.json", *c.fault);
        messages.clear();
        // The counter keeps growing across the rows, so the check is on the difference: one more
        // for a failed listing, none for one that was read.
        const int notRead = t.ListingsNotRead;
        EXPECT_TRUE(t.ReadChangedObjects(TNimboEntity::Measurement, login, NimboNullStamp, &read).isEmpty());
        EXPECT_EQ(read.read, c.read);
        // After a failed listing the date must be 0. The same result object still holds 10:00:00
        // from the first row, so this also proves that it is reset at the start of a call.
        EXPECT_DOUBLE_EQ(read.date, c.read ? EncodeDateTime(2024, 5, 1, 10, 0, 0) : 0);
        EXPECT_EQ(t.ListingsNotRead, notRead + (c.read ? 0 : 1));
        EXPECT_EQ(messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
    fake.Set([](NimboFake::Switches& s) { s.headerWords.clear(); });

    // The fake's date texts in a zone one hour east of UTC: 10:00 UTC is 11:00 there.
    fake.Set([](NimboFake::Switches& s) { s.zoneOffsetSeconds = 3600; });
    EXPECT_TRUE(t.ReadChangedObjects(TNimboEntity::Note, login, NimboNullStamp, &read).isEmpty());
    EXPECT_TRUE(read.read);
    // The digits of the date text are taken as they stand, with no conversion back to UTC: 10:00
    // plus 3600 seconds is 11:00.
    EXPECT_DOUBLE_EQ(read.date, EncodeDateTime(2024, 5, 1, 11, 0, 0));
}

// The text mixes quotes, a backslash, unbalanced braces and characters beyond ASCII, which would
// upset a careless splitter or encoder. It must survive the whole way: written to JSON, stored,
// listed, cut into objects and read again.
TEST_F(NimboTransportTest, ATextArrivesAsPlainAsciiAndListsBackUnchanged) {
    const QString note = QStringLiteral("pH \"8,2\" \\ Gr\u00fc\u00dfe {K\u00e4fer} }{ \u20ac");
    ASSERT_TRUE(t.Update(TNimboEntity::Measurement, login, kMeasurementId, MeasurementBody(kMeasurementId, note, NullDateTime)))
        << t.NimboEntityError.toStdString();
    const std::string body = fake.JournalOf("service").back().body;
    // The cast matters where char is signed: a byte of 128 or more would be negative there and
    // pass the comparison unnoticed.
    for (const char ch : body) ASSERT_LT(static_cast<unsigned char>(ch), 128u) << body;
    // Each object after the header is handed on as it arrives, counted from 1.
    QStringList lines;
    std::vector<qsizetype> counted;
    const TNimboTransport::TListingRead listed =
        t.ReadChanges(TNimboEntity::Measurement, login, EncodeDateTime(2024, 5, 1, 10, 0, 0), [&](QByteArrayView object, qsizetype n) {
            // The view does not own its bytes, so the object is copied into a QString before the
            // callback returns.
            lines << QString::fromUtf8(object);
            counted.push_back(n);
        });
    EXPECT_TRUE(listed.read);
    EXPECT_EQ(listed.records, 1);
    EXPECT_EQ(counted, std::vector<qsizetype>{1});
    ASSERT_EQ(lines.size(), 1);
    // The object arrives wrapped in its record key, and Record takes out the inner object under
    // that name.
    const TNimboObject record = TNimboObject::Record(lines[0], QStringLiteral("Measurement"));
    EXPECT_EQ(record.Text("comment"), note);
    EXPECT_EQ(record.Text("id"), kMeasurementId);
    // The stored time is the fake's clock at the moment of the update; the body carried only the
    // null date-time.
    EXPECT_DOUBLE_EQ(record.DateTime("lastChanged"), EncodeDateTime(2024, 5, 1, 10, 0, 0));
    // The "changed since" switch: a listing since the record's own second holds it only when
    // inclusive.
    TNimboTransport::TListingRead read;
    fake.Set([](NimboFake::Switches& s) { s.changedSinceInclusive = false; });
    // The record changed at exactly 10:00:00, the time asked for, so an exclusive comparison
    // leaves it out. The listing still counts as read, because its header arrived.
    EXPECT_TRUE(t.ReadChangedObjects(TNimboEntity::Measurement, login, EncodeDateTime(2024, 5, 1, 10, 0, 0), &read).isEmpty());
    EXPECT_TRUE(read.read);
    // Listings with text around, blanks in the record key and strings holding braces. (A brace
    // after the last object belongs to no object: that listing is no whole list.)
    fake.Set([](NimboFake::Switches& s) {
        s.changedSinceInclusive = true;
        s.listingTextBefore = "Debug: }\n";
        s.listingTextAfter = "\n\"trailing\" text";
        s.listingTrickyString = true;
        s.listingNullMember = true;
    });
    const QStringList decorated = t.ReadChangedObjects(TNimboEntity::Measurement, login, NimboNullStamp, &read);
    EXPECT_TRUE(read.read);
    ASSERT_EQ(decorated.size(), 1) << decorated.join('\n').toStdString();
    EXPECT_EQ(TNimboObject::Record(decorated[0], QStringLiteral("Measurement")).Text("comment"), note);
    // A JSON null read as text gives the word "null", not an empty string, so a caller has to tell
    // the two apart.
    EXPECT_EQ(TNimboObject::Record(decorated[0], QStringLiteral("Measurement")).Text("nothing"), QStringLiteral("null"));
    fake.Set([](NimboFake::Switches& s) { s.listingBlanksInKey = true; });
    const QStringList blanks = t.ReadChangedObjects(TNimboEntity::Measurement, login, NimboNullStamp, &read);
    EXPECT_TRUE(read.read);
    // The object is still cut out and handed on despite the blanks. It is the later step, looking
    // for the record key, that does not recognise it.
    ASSERT_EQ(blanks.size(), 1);
    EXPECT_FALSE(TNimboObject::Record(blanks[0], QStringLiteral("Measurement")).IsObject()) << "{ \"Measurement\" : is not read";
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// Looks at the Authorization header as each of the fake's servers received it: absent at the
// maker's, the account's at the service, and the empty pair at the laboratory.
TEST_F(NimboTransportTest, CredentialsGoOnlyToTheServiceAndNeverToAnotherOrigin) {
    // The maker's site: no Authorization.
    EXPECT_TRUE(HttpClient::Instance().Get(QUrl(fake.MakerRoot() + QStringLiteral("KorviWin/ServerCheck.txt"))).ok);
    EXPECT_EQ(fake.JournalOf("maker").at(0).authorization, "");
    // A service request redirected to another origin is not followed: nothing arrives there.
    fake.AddFault("measurements/changed.json", Fault::RedirectToOther);
    TNimboTransport::TListingRead read;
    EXPECT_TRUE(t.ReadChangedObjects(TNimboEntity::Measurement, login, NimboNullStamp, &read).isEmpty());
    EXPECT_FALSE(read.read);
    EXPECT_TRUE(fake.JournalOf("other").empty());
    // The refused redirect is reported to the user as a failed listing. The list is then cleared
    // so that the check at the end covers only the laboratory calls.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Error encountered during GET: "))) << messages[0].toStdString();
    messages.clear();
    EXPECT_EQ(fake.JournalOf("service").at(0).authorization, Basic("reef@example.org", "s3cret"));
    // The laboratory GET: its user agent, the empty credentials, the JSON content type.
    fake.SetLabReply(2, "1234567890", 200, R"({"id":"1234567890","analysis_date":"2024-04-01"})");
    const QString lab = TNimboTransport::AskICPServer4Response(QString(), QString(), fake.LabRoot(2), QStringLiteral("/api/get_analysis?id=1234567890&key=") + DefaultEndpoints().IcpLabKey2);
    EXPECT_EQ(lab, QStringLiteral(R"({"id":"1234567890","analysis_date":"2024-04-01"})"));
    const auto labSent = fake.JournalOf("lab2");
    ASSERT_EQ(labSent.size(), 1u);
    EXPECT_EQ(labSent[0].userAgent, TNimboTransport::kLaboratoryUserAgent.toStdString());
    // Empty credentials still produce a header, the encoding of a single colon, rather than none.
    EXPECT_EQ(labSent[0].authorization, Basic("", ""));
    EXPECT_EQ(labSent[0].contentType, "application/json");
    // A failure is the reply text, with the status line.
    EXPECT_TRUE(TNimboTransport::AskICPServer4Response(QString(), QString(), fake.LabRoot(3), QStringLiteral("/wp-json/vtrs/v1/get_result/?barcode=9"))
                    .startsWith(QStringLiteral("404 Not Found")));
    EXPECT_TRUE(messages.isEmpty()) << "the laboratory shows no message";
    // Nothing reached the service without its credentials.
    for (const auto& r : fake.JournalOf("service")) EXPECT_EQ(r.authorization, Basic("reef@example.org", "s3cret")) << r.target;
}

// The laboratory's access key travels in the query: a laboratory that redirects the request, query
// and all, to another origin does not get it followed, and the key arrives nowhere else.
TEST_F(NimboTransportTest, TheLaboratoryKeyGoesToNoOtherOrigin) {
    const QString key = DefaultEndpoints().IcpLabKey2;
    // A separate server plays the laboratory here, with a certificate from the authority the
    // client has been told to accept. The fake supplies only the other origin that must stay
    // unvisited.
    TestServer lab(TestServer::Tls::TrustedCa);
    lab.Http().Get("/api/get_analysis", [this](const httplib::Request& req, httplib::Response& res) {
        res.status = 307;
        // Everything behind the question mark is copied into the new address. A client that
        // followed the redirect would therefore deliver the key to the other origin.
        res.set_header("Location", fake.OtherOrigin().toStdString() + "landing?" + req.target.substr(req.target.find('?') + 1));
    });
    ASSERT_TRUE(lab.Start()) << lab.Error().toStdString();
    QString root = lab.BaseUrl();
    // The base address ends with a slash and the path begins with one, so one of them is removed.
    root.chop(1);
    int status = 0;
    const QString reply = TNimboTransport::AskICPServer4Response(QString(), QString(), root, QStringLiteral("/api/get_analysis?id=1234567890&key=") + key, &status);
    // The caller receives the 307 itself, which shows that the redirect was handed back and not
    // followed.
    EXPECT_EQ(status, 307);
    EXPECT_FALSE(reply.contains(QStringLiteral("elsewhere"))) << reply.toStdString();
    // The Location header contains the key, so the failure text must not quote it.
    EXPECT_FALSE(reply.contains(key)) << reply.toStdString();
    EXPECT_TRUE(fake.JournalOf("other").empty());
}

// A picture's name is one query value: "&", "=", "?", "#", "+" and "%" in it add no parameter and
// change nothing of it, and the service files the picture under the whole name.
TEST_F(NimboTransportTest, TheUploadedPicturesNameIsOneQueryValue) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray jpeg("\xFF\xD8\xFF\xE0 tricky name \xFF\xD9");
    for (const QString& name : {QStringLiteral("A&PictureID=EVIL.jpg"), QStringLiteral("B?PictureID=C#D.jpg"), QStringLiteral("E+F%20G%.jpg"),
                               QStringLiteral("H I=J.jpg")}) {
        SCOPED_TRACE(name.toStdString());
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(jpeg);
        // Closed explicitly because f lives until the end of the iteration, and the upload reads
        // the same file before that.
        f.close();
        fake.ClearJournal();
        ASSERT_TRUE(t.UploadPicture(login, dir.filePath(name))) << t.NimboEntityError.toStdString();
        EXPECT_EQ(fake.Picture("U-1", name.toStdString()), jpeg);
        const auto sent = fake.JournalOf("service");
        ASSERT_EQ(sent.size(), 1u);
        // "A&PictureID=EVIL.jpg" must travel as "A%26PictureID%3DEVIL.jpg". A percent sign in a
        // name is escaped too, so "%20" becomes "%2520" and comes back as the three characters it
        // was.
        EXPECT_EQ(sent[0].target, "/api/pictures/uplpic.json?PictureID=" + QUrl::toPercentEncoding(name).toStdString());
    }
    // If the "&" had been sent unescaped, the service could have read a second PictureID and
    // stored the picture under this name.
    EXPECT_TRUE(fake.Picture("U-1", "EVIL.jpg").isEmpty());
}

// While a request waits for its reply, events are still processed, so a timer or a click can ask
// for another pass. The guard turns such a nested call away and frees the place again when the
// running pass ends.
TEST_F(NimboTransportTest, APassIsNotStartedAgainFromAWindowMessage) {
    fake.Set([](NimboFake::Switches& s) { s.faultDelayMs = 400; });
    fake.AddFault("measurements/update.json", Fault::Delay);
    int tried = 0, started = 0;
    const auto pass = [&] {
        // The guard must be a named local that lives until the lambda returns, since its lifetime
        // marks the pass as running.
        TNimboPassGuard guard;
        ++tried;
        if (!guard.Entered()) return;
        ++started;
        t.Update(TNimboEntity::Measurement, login, kMeasurementId, MeasurementBody(kMeasurementId, "n", NullDateTime));
    };
    // A timer fires while the delayed reply is awaited and asks for a second pass.
    QTimer::singleShot(100, pass);
    // The outer call enters first and starts the update. At about 100 ms the timer runs the lambda
    // again, which raises tried to 2 but leaves started at 1.
    pass();
    EXPECT_EQ(tried, 2) << "the window message was processed during the request";
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(TNimboPassGuard::PassRunning());
    pass();
    EXPECT_EQ(started, 2) << "after the pass, the next one starts";
}

// The status object is a single shared instance, so the test leaves it with empty texts and
// without its own handler.
TEST_F(NimboTransportTest, StatusTextsOfAPass) {
    TNimboStatus& s = TNimboStatus::Instance();
    int changes = 0;
    // The connection is kept so that it can be removed at the end. The handler refers to a local
    // counter, which would be gone when a later test paints a status.
    const auto c = QObject::connect(&s, &TNimboStatus::statusChanged, [&] { ++changes; });
    s.PaintNimboStatus(QStringLiteral("3 / 10 measurements"), QStringLiteral("3/10"));
    EXPECT_EQ(s.Text(), QStringLiteral("3 / 10 measurements"));
    EXPECT_EQ(s.MySetTanksText(), QStringLiteral("Nimbo 3 / 10 measurements"));
    EXPECT_EQ(s.ShortText(), QStringLiteral("3/10"));
    s.PaintNimboStatus(QString(), QString());
    // An empty status gives an empty text, without the "Nimbo " prefix standing alone.
    EXPECT_EQ(s.MySetTanksText(), QString());
    EXPECT_EQ(changes, 2);
    QObject::disconnect(c);
}

// Sends one list request through a local proxy per row and checks the scheme from three sides:
// what the proxy saw, what the client reports, and what the callback was told.
TEST_F(NimboTransportTest, ThroughAProxyThatAsksForBasicOrDigest) {
    struct Case {
        const char* what;
        std::vector<TestProxy::Scheme> offered;
        TProxyAuthScheme chosen;
        const char* sent;
    } cases[] = {
        {"Basic", {TestProxy::Scheme::Basic}, TProxyAuthScheme::Basic, "Basic"},
        {"Digest", {TestProxy::Scheme::Digest}, TProxyAuthScheme::Digest, "Digest"},
        {"Basic and Digest: never Basic", {TestProxy::Scheme::Basic, TestProxy::Scheme::Digest}, TProxyAuthScheme::Digest, "Digest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestProxy proxy(c.offered, "puser", "p pass");
        ASSERT_TRUE(proxy.Start());
        fake.ClearJournal();
        ASSERT_TRUE(HttpClient::Instance().SetProxy({true, QStringLiteral("127.0.0.1"), QString::number(proxy.Port()), "puser", "p pass"}));
        TProxyAuthScheme heard = TProxyAuthScheme::Unknown;
        HttpClient::Instance().ProxySchemeChosen = [&heard](TProxyAuthScheme s) { heard = s; };
        // Setting a proxy must forget the scheme agreed with the previous one. In the second row
        // this would otherwise still be Basic.
        EXPECT_EQ(HttpClient::Instance().ProxyScheme(), TProxyAuthScheme::Unknown);
        TNimboTransport::TListingRead read;
        t.ReadChangedObjects(TNimboEntity::Tank, login, EncodeDateTime(2000, 1, 1, 12, 0, 0), &read);
        EXPECT_TRUE(read.read) << "the tanks' header arrived: " << messages.join('\n').toStdString();
        EXPECT_EQ(fake.JournalOf("service").size(), 1u) << "the request reached the fake through the proxy";
        // One entry means that one authenticated tunnel was enough. When both schemes are offered,
        // the entry must be Digest, so the password is not sent in readable form.
        EXPECT_EQ(proxy.TunnelSchemes(), std::vector<std::string>{c.sent});
        EXPECT_EQ(HttpClient::Instance().ProxyScheme(), c.chosen);
        EXPECT_EQ(heard, c.chosen);
        // The client outlives this row and the callback refers to the local variable heard, so it
        // has to be removed before the row ends.
        HttpClient::Instance().ProxySchemeChosen = nullptr;
        // The client is taken off the proxy before the proxy stops, so no later request is sent to
        // a closed port.
        HttpClient::Instance().SetProxy({});
        proxy.Stop();
    }
}

// The choice does not depend on the order of the offers: Digest comes before NTLM, and NTLM before
// Basic. Scheme names are compared without regard to case and as whole words, so "basic" counts
// and "Basicx" does not.
TEST(ProxyAuthScheme, ChoiceAndLabel) {
    struct Case {
        QList<QByteArray> offered;
        TProxyAuthScheme chosen;
        const char* label;
    } cases[] = {
        {{}, TProxyAuthScheme::Unknown, "Proxy-Authentification: Unkown"},
        {{"Negotiate"}, TProxyAuthScheme::Unknown, "Proxy-Authentification: Unkown"},
        {{"Basic realm=\"x\""}, TProxyAuthScheme::Basic, "Proxy-Authentification: Basic"},
        {{"basic realm=\"x\""}, TProxyAuthScheme::Basic, "Proxy-Authentification: Basic"},
        {{"Basic realm=\"x\"", "Digest realm=\"x\", nonce=\"n\""}, TProxyAuthScheme::Digest, "Proxy-Authentification: Digest"},
        {{"NTLM", "Basic realm=\"x\""}, TProxyAuthScheme::Ntlm, "Proxy-Authentification: NTLM"},
        {{"NTLM", "Digest realm=\"x\""}, TProxyAuthScheme::Digest, "Proxy-Authentification: Digest"},
        {{"Basicx"}, TProxyAuthScheme::Unknown, "Proxy-Authentification: Unkown"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseProxyAuthScheme(c.offered), c.chosen) << c.label;
        EXPECT_EQ(ProxyAuthLabelText(ChooseProxyAuthScheme(c.offered)), QString::fromLatin1(c.label));
    }
}

} // namespace

// Covers the separate function for deleting an animal, which leaves its error text in the
// transport passed to it. The limit is the same as for a direct delete: 9 characters are refused.
TEST_F(NimboTransportTest, AnimalDeletion) {
    const QString id = QStringLiteral("ANIMAL-ID-0123456789");
    ASSERT_TRUE(Delete_Nimbo_Animal(t, login, id)) << t.NimboEntityError.toStdString();
    auto sent = fake.JournalOf("service");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target, "/api/animals/delete.json");
    EXPECT_EQ(sent[0].body, "{\"animalID\":\"" + id.toStdString() + "\"}");

    struct Case {
        const char* what;
        QString id;
        bool loggedIn;
        QString error; // empty: no request is made and no text left
        bool sent;
    } cases[] = {
        {"9 characters", QStringLiteral("ABCDEFGHI"), true, QStringLiteral("Incorrect animal-ID Format"), false},
        {"empty", QString(), true, QStringLiteral("Incorrect animal-ID Format"), false},
        {"logged out", id, false, QString(), false},
    };
    // The logged-out row follows rows that left a format error. Its expected empty text therefore
    // also shows that the call clears the old one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.ClearJournal();
        connection.LoggedIn = c.loggedIn;
        EXPECT_FALSE(Delete_Nimbo_Animal(t, login, c.id));
        EXPECT_EQ(t.NimboEntityError, c.error);
        EXPECT_EQ(fake.JournalOf("service").size(), c.sent ? 1u : 0u);
    }
    // The last row logged the connection out; without this the remaining deletes would stop before
    // reaching the service.
    connection.LoggedIn = true;
    fake.Set([](NimboFake::Switches& s) { s.deleteUnknownOk = false; });
    // At 14 characters the identifier passes the length rule, so the refusal comes from the
    // service.
    EXPECT_FALSE(Delete_Nimbo_Animal(t, login, QStringLiteral("UNKNOWN-ANIMAL")));
    EXPECT_TRUE(t.NimboEntityError.startsWith(QStringLiteral("Error responded deleting an Nimbo-animal: "))) << t.NimboEntityError.toStdString();
    fake.AddFault("animals/delete.json", Fault::Http403);
    EXPECT_FALSE(Delete_Nimbo_Animal(t, login, id));
    EXPECT_TRUE(t.NimboEntityError.startsWith(QStringLiteral("Exception deleting an Nimbo-animal: "))) << t.NimboEntityError.toStdString();
}
