// The announced version: the update control file read from the maker's site of the loopback
// fake, through the one HTTP client, into memory.
#include "online/UpdateCheck.h"

#include <gtest/gtest.h>

#include "NimboFake.h"
#include "core/AppState.h"
#include "online/Endpoints.h"
#include "online/HttpClient.h"
#include "support/TestServer.h"

namespace {

TEST(AnnouncedVersion, TheLastNewVersionLineCounts) {
    struct Case {
        const char* what;
        const char* file;
        const char* version;
    } const cases[] = {
        {"CR LF lines", "[Update]\r\nnewversion=2.6.10.0\r\nlocalversion=1\r\n", "2.6.10.0"},
        {"LF lines", "[Update]\nnewversion=2.6.10.0\n", "2.6.10.0"},
        {"blanks around the version", "newversion=   2.6.4.0 \t\r\n", "2.6.4.0"},
        {"two lines, the last counts", "newversion=2.6.4.0\r\nnewversion=2.7.0.0\r\n", "2.7.0.0"},
        {"the key in the middle of a line", "; set newversion=3.0.0.0\r\n", "3.0.0.0"},
        {"the rest after the first key", "newversion=2.0.0.0 newversion=9.9.9.9\r\n", "2.0.0.0 newversion=9.9.9.9"},
        {"no such line", "[Update]\r\nversion=2.6.4.0\r\n", ""},
        {"a key of other letter case", "NewVersion=2.6.4.0\r\n", ""},
        {"an empty file", "", ""},
        {"the last line without a break", "x=1\r\nnewversion=1.2.3.4", "1.2.3.4"},
        {"an empty version after the key", "newversion=2.6.4.0\r\nnewversion=\r\n", ""},
    };
    // A failing row doesn't stop the loop, and its label tells which one failed. QString's ==
    // treats null and empty alike, so the rows expecting "" accept either.
    for (const Case& c : cases) EXPECT_EQ(AnnouncedVersion(QByteArray(c.file)), QString::fromLatin1(c.version)) << c.what;
}

// Points the process-wide endpoints and HTTP timeouts at a fake server for each test and puts the
// defaults back afterwards, so that tests running later in the same process don't inherit them.
class RecentWebVersion : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }
    void SetUp() override {
        const TestCertificates& certs = TestCertificates::Get();
        // A fatal failure here or in the next line leaves SetUp early; GoogleTest then skips the
        // test body but still calls TearDown.
        ASSERT_TRUE(certs.error.isEmpty()) << certs.error.toStdString();
        ASSERT_TRUE(fake.Start()) << fake.Error().toStdString();
        EndpointSettings e = DefaultEndpoints();
        e.MakerSiteRoot = fake.MakerRoot();
        e.AdditionalCaFile = certs.caFile;
        SetEndpoints(e);
        HttpClient::Instance().SetTimeouts(3000, 3000);
        connection.InternetConnected = true;
    }
    void TearDown() override {
        fake.Stop();
        SetEndpoints(DefaultEndpoints());
        HttpClient::Instance().SetTimeouts(HttpClient::kConnectTimeoutMs, HttpClient::kReadTimeoutMs);
    }
    NimboFake fake;
    TConnectionState connection;
};

TEST_F(RecentWebVersion, ReadsTheControlFileOfTheMakersSite) {
    // The blanks around the version show that trimming also holds on the whole path from download
    // to result.
    fake.Set([](NimboFake::Switches& s) { s.updateFileText = "[Update]\r\nnewversion= 2.6.10.0 \r\n"; });
    EXPECT_EQ(GetRecentWebVersionIndy(connection), QStringLiteral("2.6.10.0"));
    const auto journal = fake.Journal();
    // Must be fatal, because the lines below index the first entry.
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].server, "maker");
    EXPECT_EQ(journal[0].method, "GET");
    EXPECT_EQ(journal[0].target, "/KorviWin/WU_Korvi.inf");
    EXPECT_TRUE(journal[0].authorization.empty()) << "no credentials go to the maker's site";
}

TEST_F(RecentWebVersion, EmptyWithoutAConnectionOrWhenTheFileCannotBeRead) {
    connection.InternetConnected = false;
    EXPECT_EQ(GetRecentWebVersionIndy(connection), QString());
    EXPECT_TRUE(fake.Journal().empty()) << "nothing is asked without a connection";

    // Back to connected, so that the next empty result can only come from the missing file.
    connection.InternetConnected = true;
    fake.Set([](NimboFake::Switches& s) { s.updateFilePresent = false; });
    EXPECT_EQ(GetRecentWebVersionIndy(connection), QString()) << "a 404 is a failed transfer, whatever its body";

    // A site nobody configured is never asked.
    SetEndpoints(DefaultEndpoints());
    // Drops the requests logged so far, which would otherwise fail the emptiness check below.
    fake.ClearJournal();
    EXPECT_EQ(GetRecentWebVersionIndy(connection), QString());
    EXPECT_TRUE(fake.Journal().empty());
}

TEST_F(RecentWebVersion, TheControlFileIsAnEndpointSetting) {
    // Starts from the current settings, not the defaults, to keep the fake's address and CA file
    // from SetUp.
    EndpointSettings e = Endpoints();
    e.UpdateControlPath = QStringLiteral("KorviWin/ServerCheck.txt"); // another file of the site: "OK", no version
    SetEndpoints(e);
    EXPECT_EQ(GetRecentWebVersionIndy(connection), QString());
    // The one logged request proves that the empty version came after asking the server, not from
    // skipping the transfer.
    ASSERT_EQ(fake.Journal().size(), 1u);
    EXPECT_EQ(fake.Journal()[0].target, "/KorviWin/ServerCheck.txt");
}

} // namespace
