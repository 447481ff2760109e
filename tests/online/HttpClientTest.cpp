#include "online/HttpClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSslSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>

#include "core/BusyHook.h"
#include "online/Endpoints.h"
#include "support/TestServer.h"

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }

    void SetUp() override {
        const TestCertificates& certs = TestCertificates::Get();
        ASSERT_TRUE(certs.error.isEmpty()) << certs.error.toStdString();
        EndpointSettings e = DefaultEndpoints();
        e.AdditionalCaFile = certs.caFile;
        SetEndpoints(e);
    }
    void TearDown() override {
        SetEndpoints(DefaultEndpoints());
        Client().SetTimeouts(HttpClient::kConnectTimeoutMs, HttpClient::kReadTimeoutMs);
        Client().SetProxy({});
    }
    static HttpClient& Client() { return HttpClient::Instance(); }

    // Starts a server or fails the test.
    static void Start(TestServer& server) { ASSERT_TRUE(server.Start()) << server.Error().toStdString(); }

    // Last request headers seen by a handler (handlers run on the server's thread).
    std::mutex mutex;
    httplib::Headers seen;
    void Remember(const httplib::Request& req) {
        std::lock_guard<std::mutex> lock(mutex);
        seen = req.headers;
    }
    std::string Seen(const char* name) {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = seen.find(name);
        return it == seen.end() ? std::string("<none>") : it->second;
    }
};

TEST_F(HttpClientTest, TimeOutsOfTheProcess) {
    EXPECT_EQ(Client().ConnectTimeoutMs(), 5000);
    EXPECT_EQ(Client().ReadTimeoutMs(), 9000);
    EXPECT_EQ(&Client(), &HttpClient::Instance());
}

TEST_F(HttpClientTest, GetAndPostOverHttpAndHttps) {
    for (TestServer::Tls tls : {TestServer::Tls::None, TestServer::Tls::TrustedCa}) {
        TestServer server(tls);
        server.Http().Get("/hello", [&](const httplib::Request& req, httplib::Response& res) {
            Remember(req);
            res.set_content("hi there", "text/plain");
        });
        server.Http().Post("/update.json", [&](const httplib::Request& req, httplib::Response& res) {
            Remember(req);
            res.set_content("{\"echo\":" + req.body + "}", "application/json");
        });
        server.Http().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("{\"response\":\"not found\"}", "application/json");
        });
        Start(server);
        const std::string what = server.BaseUrl().toStdString();

        HttpReply r = Client().Get(QUrl(server.BaseUrl() + "hello"));
        ASSERT_TRUE(r.ok) << what << ": " << r.errorText.toStdString();
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.body, "hi there");
        EXPECT_EQ(Seen("Accept"), HttpClient::kDefaultAccept.toStdString());
        EXPECT_EQ(Seen("User-Agent"), HttpClient::kDefaultUserAgent.toStdString());
        EXPECT_EQ(Seen("Authorization"), "<none>");

        HttpRequest post;
        post.method = "POST";
        post.url = QUrl(server.BaseUrl() + "update.json");
        post.body = "{\"UID\":\"1\"}";
        post.contentType = "application/json";
        post.basicAuth = true;
        post.user = "reefer@example.org";
        post.password = "pa:ss";
        r = Client().Send(post);
        ASSERT_TRUE(r.ok) << what << ": " << r.errorText.toStdString();
        EXPECT_EQ(r.body, "{\"echo\":{\"UID\":\"1\"}}");
        EXPECT_EQ(Seen("Content-Type"), "application/json");
        EXPECT_EQ(Seen("Authorization"), "Basic " + QByteArray("reefer@example.org:pa:ss").toBase64().toStdString());

        r = Client().Get(QUrl(server.BaseUrl() + "missing"));
        EXPECT_FALSE(r.ok) << what;
        EXPECT_EQ(r.failure, HttpFailure::Status) << what;
        EXPECT_EQ(r.status, 404) << what;
        EXPECT_EQ(r.body, "{\"response\":\"not found\"}") << what;
    }
}

TEST_F(HttpClientTest, CertificatesAreVerified) {
    const struct { const char* what; TestServer::Tls tls; bool trustTestCa; bool ok; } cases[] = {
        {"the test CA, trusted", TestServer::Tls::TrustedCa, true, true},
        {"the test CA, system roots only", TestServer::Tls::TrustedCa, false, false},
        {"an unknown CA", TestServer::Tls::UnknownCa, true, false},
    };
    for (const auto& c : cases) {
        EndpointSettings e = DefaultEndpoints();
        if (c.trustTestCa) e.AdditionalCaFile = TestCertificates::Get().caFile;
        SetEndpoints(e);
        TestServer server(c.tls);
        server.Http().Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
        Start(server);
        const HttpReply r = Client().Get(QUrl(server.BaseUrl()));
        EXPECT_EQ(r.ok, c.ok) << c.what << ": " << r.errorText.toStdString();
        if (!c.ok) {
            EXPECT_EQ(r.failure, HttpFailure::Tls) << c.what;
            EXPECT_TRUE(r.body.isEmpty()) << c.what;
            EXPECT_EQ(server.RequestCount(), 0) << c.what;
        }
    }
    // The host name counts too: the certificate names 127.0.0.1 and localhost only.
    TestServer server(TestServer::Tls::TrustedCa);
    Start(server);
    SetEndpoints([] { EndpointSettings e = DefaultEndpoints(); e.AdditionalCaFile = TestCertificates::Get().caFile; return e; }());
    const HttpReply r = Client().Get(QUrl(QStringLiteral("https://127.0.0.2:%1/").arg(server.Port())));
    EXPECT_FALSE(r.ok);
}

TEST_F(HttpClientTest, RedirectsNeverGoFromHttpsToHttp) {
    TestServer plain, secure(TestServer::Tls::TrustedCa), other(TestServer::Tls::TrustedCa);
    plain.Http().Get("/target", [](const httplib::Request&, httplib::Response& res) { res.set_content("plain", "text/plain"); });
    plain.Http().Get("/up", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(secure.BaseUrl().toStdString() + "target");
    });
    secure.Http().Get("/target", [](const httplib::Request&, httplib::Response& res) { res.set_content("secure", "text/plain"); });
    secure.Http().Get("/down", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(plain.BaseUrl().toStdString() + "target");
    });
    secure.Http().Get("/away", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(other.BaseUrl().toStdString() + "elsewhere");
    });
    secure.Http().Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    other.Http().Get("/elsewhere", [&](const httplib::Request& req, httplib::Response& res) {
        Remember(req);
        res.set_content("elsewhere", "text/plain");
    });
    Start(plain);
    Start(secure);
    Start(other);

    HttpReply r = Client().Get(QUrl(secure.BaseUrl() + "down"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failure, HttpFailure::InsecureRedirect);
    EXPECT_EQ(plain.RequestCount(), 0);

    r = Client().Get(QUrl(plain.BaseUrl() + "up"));
    ASSERT_TRUE(r.ok) << r.errorText.toStdString();
    EXPECT_EQ(r.body, "secure");
    EXPECT_EQ(r.finalUrl, QUrl(secure.BaseUrl() + "target"));

    // Credentials stay with the host they were meant for.
    HttpRequest req;
    req.url = QUrl(secure.BaseUrl() + "away");
    req.basicAuth = true;
    req.user = "u";
    req.password = "p";
    r = Client().Send(req);
    ASSERT_TRUE(r.ok) << r.errorText.toStdString();
    EXPECT_EQ(r.body, "elsewhere");
    EXPECT_EQ(Seen("Authorization"), "<none>");

    r = Client().Get(QUrl(secure.BaseUrl() + "loop"));
    EXPECT_EQ(r.failure, HttpFailure::TooManyRedirects);
}

TEST_F(HttpClientTest, TimeOuts) {
    Client().SetTimeouts(250, 350);
    // Read: the server takes the request and stays silent.
    TestServer slow;
    slow.Http().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        res.set_content("late", "text/plain");
    });
    Start(slow);
    QElapsedTimer clock;
    clock.start();
    HttpReply r = Client().Get(QUrl(slow.BaseUrl() + "slow"));
    EXPECT_EQ(r.failure, HttpFailure::Timeout) << r.errorText.toStdString();
    EXPECT_TRUE(r.errorText.contains("350 ms")) << r.errorText.toStdString();
    EXPECT_LT(clock.elapsed(), 900);

    // Connect: a port that takes the connection but never answers the TLS greeting.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(fd, 4), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    clock.restart();
    r = Client().Get(QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(ntohs(addr.sin_port))));
    ::close(fd);
    EXPECT_EQ(r.failure, HttpFailure::Timeout) << r.errorText.toStdString();
    EXPECT_TRUE(r.errorText.contains("250 ms")) << r.errorText.toStdString();
    EXPECT_LT(clock.elapsed(), 900);
}

class DownloadTest : public HttpClientTest {
protected:
    QTemporaryDir tmp;
    QString Target() const { return tmp.filePath("target.pdf"); }
    void WriteOld() {
        QFile f(Target());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old content");
    }
    QByteArray Read() const {
        QFile f(Target());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    int FilesInFolder() const { return QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).size(); }
};

TEST_F(DownloadTest, ReplacesTheTargetOnlyWhenComplete) {
    TestServer server(TestServer::Tls::TrustedCa);
    const std::string whole(200000, 'n');
    server.Http().Get("/whole", [&](const httplib::Request&, httplib::Response& res) { res.set_content(whole, "application/pdf"); });
    server.Http().Get("/half", [](const httplib::Request&, httplib::Response& res) {
        // 1000 bytes announced, 500 sent, then the connection drops.
        res.set_content_provider(1000, "application/pdf", [](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset > 0) return false;
            const std::string part(500, 'h');
            sink.write(part.data(), part.size());
            return true;
        });
    });
    server.Http().Get("/gone", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("not here", "text/html");
    });
    Start(server);

    const struct { const char* what; QString url; } failing[] = {
        {"a transfer that breaks off", server.BaseUrl() + "half"},
        {"a missing document", server.BaseUrl() + "gone"},
        {"a placeholder address", "https://www.orlo-calculator.invalid/docu/x.pdf"},
    };
    for (const auto& c : failing) {
        WriteOld();
        EXPECT_FALSE(DownloadFile(c.url, Target())) << c.what;
        EXPECT_EQ(Read(), "old content") << c.what;
        EXPECT_EQ(FilesInFolder(), 1) << c.what;
    }
    EXPECT_FALSE(DownloadFile(server.BaseUrl() + "whole", tmp.filePath("no/folder/x.pdf")));

    // The busy cursor shows while a download runs and is put back after a failure too.
    int shown = 0, restored = 0;
    SetBusyCursorHooks([&] { ++shown; }, [&] { ++restored; });
    EXPECT_FALSE(DownloadFile(server.BaseUrl() + "gone", Target()));
    SetBusyCursorHooks({}, {});
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(restored, 1);

    WriteOld();
    ASSERT_TRUE(DownloadFile(server.BaseUrl() + "whole", Target()));
    EXPECT_EQ(Read().toStdString(), whole);
    EXPECT_EQ(FilesInFolder(), 1);
}

TEST_F(HttpClientTest, PlaceholderAddressesAreNeverContacted) {
    // Through a proxy every request reaches the proxy without any name lookup of its own, so
    // the proxy's count shows whether the client tried.
    TestServer proxy;
    proxy.Http().Get(R"(.*)", [&](const httplib::Request& req, httplib::Response& res) {
        Remember(req);
        if (!req.has_header("Proxy-Authorization")) {
            res.status = 407;
            res.set_header("Proxy-Authenticate", "Basic realm=\"test proxy\"");
            return;
        }
        res.set_content("via proxy", "text/plain");
    });
    Start(proxy);
    ASSERT_TRUE(Client().SetProxy({true, " 127.0.0.1 ", QString::number(proxy.Port()), "puser", "ppass"}));

    for (const char* url : {"http://nimbo.orlo-calculator.invalid/api/tanks/changed.json", "https://icp-lab-1.invalid/api", "http://INVALID/"}) {
        const HttpReply r = Client().Get(QUrl(url));
        EXPECT_EQ(r.failure, HttpFailure::Unreachable) << url;
        EXPECT_TRUE(r.errorText.contains(EndpointsFilePath())) << r.errorText.toStdString();
    }
    EXPECT_EQ(proxy.RequestCount(), 0);

    // The same client reaches an ordinary address through the proxy, with its credentials.
    const HttpReply r = Client().Get(QUrl("http://example.test/page"));
    ASSERT_TRUE(r.ok) << r.errorText.toStdString();
    EXPECT_EQ(r.body, "via proxy");
    EXPECT_EQ(Seen("Proxy-Authorization"), "Basic " + QByteArray("puser:ppass").toBase64().toStdString());
    EXPECT_GE(proxy.RequestCount(), 1);

    EXPECT_FALSE(Client().SetProxy({true, "127.0.0.1", "", "u", "p"}));
    EXPECT_FALSE(Client().ProxyInUse());
}

} // namespace

// On this machine, where the tests' own TLS servers answer, the start-up's check finds TLS.
TEST(TlsCheck, FindsTlsWhereItWorks) {
    ASSERT_TRUE(QSslSocket::supportsSsl()) << "the tests need Qt's TLS backend";
    EXPECT_TRUE(TlsAvailable());
}
