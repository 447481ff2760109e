#include "online/HttpClient.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zlib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "core/BusyHook.h"
#include "online/Endpoints.h"
#include "online/HttpDecoding.h"
#include "support/CompressedZeros.h"
#include "support/PeakMemory.h"
#include "support/ScriptedServer.h"
#include "support/TestProxy.h"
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
        Client().SetMaxReplyMegabytes(HttpClient::kMaxReplyMegabytes);
        Client().SetSkipSilentHosts(false);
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
    EXPECT_EQ(Client().RequestTimeoutMs(), 30000);
    EXPECT_EQ(Client().MaxReplyMegabytes(), 64);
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

        // A GET after the POST carries nothing of it: no credentials, no content type, no body.
        r = Client().Get(QUrl(server.BaseUrl() + "hello"));
        ASSERT_TRUE(r.ok) << what << ": " << r.errorText.toStdString();
        EXPECT_EQ(Seen("Authorization"), "<none>") << what;
        EXPECT_EQ(Seen("Content-Type"), "<none>") << what;
        EXPECT_EQ(Seen("Content-Length"), "<none>") << what;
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
    // Roots that no longer trust a server are not bypassed by a connection or a TLS session kept
    // from before.
    {
        TestServer kept(TestServer::Tls::TrustedCa);
        kept.Http().Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
        Start(kept);
        SetEndpoints([] { EndpointSettings e = DefaultEndpoints(); e.AdditionalCaFile = TestCertificates::Get().caFile; return e; }());
        ASSERT_TRUE(Client().Get(QUrl(kept.BaseUrl())).ok);
        SetEndpoints(DefaultEndpoints());
        const HttpReply r = Client().Get(QUrl(kept.BaseUrl()));
        EXPECT_EQ(r.failure, HttpFailure::Tls) << r.errorText.toStdString();
        EXPECT_TRUE(r.body.isEmpty());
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

    // Credentials stay with the origin they were meant for: the redirect is not followed.
    HttpRequest req;
    req.url = QUrl(secure.BaseUrl() + "away");
    req.basicAuth = true;
    req.user = "u";
    req.password = "p";
    r = Client().Send(req);
    EXPECT_EQ(r.failure, HttpFailure::ForeignRedirect) << r.errorText.toStdString();
    EXPECT_EQ(other.RequestCount(), 0);
    // A request without a secret follows it.
    r = Client().Get(QUrl(secure.BaseUrl() + "away"));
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

// Every redirect status, for each kind of secret a request can carry: credentials, a password in
// the body, an access key in the address. The origin's server sends each to the other origin with
// the path and the query it was asked with; nothing of the request may arrive there. Within the
// origin the same redirects are followed, the body of a 307 or 308 sent again.
TEST_F(HttpClientTest, ARequestWithASecretFollowsNoRedirectToAnotherOrigin) {
    const char* kKey = "Qp7RtnWb2LxcVy8Hsj5KaZ";
    TestServer origin(TestServer::Tls::TrustedCa), other(TestServer::Tls::TrustedCa), sameHostOtherPort(TestServer::Tls::TrustedCa);
    std::mutex landedMutex;
    std::vector<std::string> landed; // everything of each request that reached another origin
    const auto keep = [&](const httplib::Request& req, httplib::Response& res) {
        std::string all = req.method + " " + req.target + " " + req.body;
        for (const auto& h : req.headers) all += " " + h.first + ": " + h.second;
        std::lock_guard<std::mutex> lock(landedMutex);
        landed.push_back(all);
        res.set_content("{\"return\":{\"response\":\"OK\"}}", "application/json");
    };
    for (TestServer* s : {&other, &sameHostOtherPort}) {
        s->Http().Get(R"(.*)", keep);
        s->Http().Post(R"(.*)", keep);
    }
    // /to/<status>/<where>/...: a redirect with that status to the same path below "/landing" of
    // the origin ("here") or of another one; the landing answers with what it got.
    const auto redirect = [&](const httplib::Request& req, httplib::Response& res) {
        const int status = std::stoi(req.matches[1]);
        const std::string where = req.matches[2];
        const std::string rest = req.target.substr(req.target.find(where) + where.size());
        const std::string base = where == "here" ? origin.BaseUrl().toStdString()
                                 : where == "port" ? sameHostOtherPort.BaseUrl().toStdString()
                                                   : other.BaseUrl().toStdString();
        res.status = status;
        res.set_header("Location", base + "landing" + rest);
    };
    origin.Http().Get(R"(/to/(\d+)/(\w+)/.*)", redirect);
    origin.Http().Post(R"(/to/(\d+)/(\w+)/.*)", redirect);
    const auto echo = [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.method + " " + req.body + " " + req.get_header_value("Authorization"), "text/plain");
    };
    origin.Http().Get(R"(/landing/.*)", echo);
    origin.Http().Post(R"(/landing/.*)", echo);
    Start(origin);
    Start(other);
    Start(sameHostOtherPort);

    struct Secret {
        const char* what;
        QByteArray method;
        const char* path; // after /to/<status>/<where>/
        QByteArray body;
        bool credentials, carriesSecret;
    };
    const std::string key = kKey;
    const Secret secrets[] = {
        {"a login: credentials and the password in the body", "POST", "users/login.json", R"({"password":"s3cret","username":"reef@example.org"})", true, false},
        {"a list request with credentials", "GET", "tanks/changed.json?date=1970-01-01%2000:00:00", {}, true, false},
        {"a laboratory's key in the query", "GET", "api/get_analysis?id=123&key=Qp7RtnWb2LxcVy8Hsj5KaZ", {}, false, true},
    };
    for (const Secret& c : secrets)
        for (int status : {301, 302, 303, 307, 308})
            for (const char* where : {"away", "port"}) {
                const std::string what = std::string(c.what) + ", " + std::to_string(status) + " to " + where;
                HttpRequest req;
                req.method = c.method;
                req.url = QUrl(origin.BaseUrl() + QStringLiteral("to/%1/%2/").arg(status).arg(QLatin1String(where)) + QLatin1String(c.path));
                req.body = c.body;
                req.contentType = "application/json";
                req.basicAuth = c.credentials;
                req.user = QStringLiteral("reef@example.org");
                req.password = QStringLiteral("s3cret");
                req.carriesSecret = c.carriesSecret;
                const HttpReply r = Client().Send(req);
                EXPECT_FALSE(r.ok) << what;
                EXPECT_EQ(r.failure, HttpFailure::ForeignRedirect) << what << ": " << r.errorText.toStdString();
                EXPECT_TRUE(r.errorText.contains(QStringLiteral(":%1").arg(where == std::string("port") ? sameHostOtherPort.Port() : other.Port())))
                    << what << ": " << r.errorText.toStdString();
                EXPECT_FALSE(r.errorText.contains(QLatin1String(kKey))) << what;

                // Within the origin the redirect is followed; 307 and 308 send the body again.
                req.url = QUrl(origin.BaseUrl() + QStringLiteral("to/%1/here/").arg(status) + QLatin1String(c.path));
                const HttpReply same = Client().Send(req);
                ASSERT_TRUE(same.ok) << what << " within the origin: " << same.errorText.toStdString();
                const bool keepsMethod = status == 307 || status == 308 || c.method == "GET";
                if (keepsMethod) {
                    EXPECT_TRUE(same.body.startsWith(c.method + " " + c.body)) << what << ": " << same.body.toStdString();
                }
                if (c.credentials) {
                    EXPECT_TRUE(same.body.endsWith("Basic " + QByteArray("reef@example.org:s3cret").toBase64())) << what;
                }
            }
    std::lock_guard<std::mutex> lock(landedMutex);
    for (const std::string& l : landed) {
        EXPECT_EQ(l.find("s3cret"), std::string::npos) << l;
        EXPECT_EQ(l.find(key), std::string::npos) << l;
        EXPECT_EQ(l.find("Authorization"), std::string::npos) << l;
    }
    EXPECT_TRUE(landed.empty()) << landed.size() << " requests reached another origin, the first: " << landed.front();
}

// A server that drips its reply, one byte every 100 ms for 8 s: the whole request's bound ends it
// although the peer is never silent long enough for the read time-out.
TEST_F(HttpClientTest, TheWholeRequestIsBoundedAlthoughThePeerDrips) {
    Client().SetTimeouts(1000, 1000, 1500);
    std::atomic<bool> stop{false};
    TestServer drip;
    drip.Http().Get("/drip", [&](const httplib::Request&, httplib::Response& res) {
        // A type the server does not compress: each byte leaves at once.
        res.set_chunked_content_provider("application/octet-stream", [&](size_t offset, httplib::DataSink& sink) {
            if (stop || offset >= 80) {
                sink.done();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return sink.write("x", 1);
        });
    });
    Start(drip);
    QElapsedTimer clock;
    clock.start();
    const HttpReply r = Client().Get(QUrl(drip.BaseUrl() + "drip"));
    const qint64 took = clock.elapsed();
    stop = true;
    EXPECT_FALSE(r.ok) << r.body.size() << " bytes taken";
    EXPECT_EQ(r.failure, HttpFailure::Timeout) << r.errorText.toStdString();
    EXPECT_TRUE(r.errorText.contains("1500 ms")) << r.errorText.toStdString();
    // An upper bound only, with room for a loaded machine: the peer would drip for 8 s.
    EXPECT_LT(took, 4000);
}

// The reply bound (1 MB here): a larger reply is refused whether its Content-Length announces it
// or it only grows past the bound, into memory or into a file; one of exactly the bound is taken.
TEST_F(HttpClientTest, RepliesLargerThanTheBoundAreRefused) {
    Client().SetMaxReplyMegabytes(1);
    constexpr size_t kMb = 1024 * 1024;
    TestServer server(TestServer::Tls::TrustedCa);
    const auto provide = [](size_t total, bool announced) {
        return [total, announced](const httplib::Request&, httplib::Response& res) {
            const auto chunk = [total](size_t offset, httplib::DataSink& sink) {
                if (offset >= total) {
                    sink.done();
                    return true;
                }
                const std::string part(std::min<size_t>(64 * 1024, total - offset), 'r');
                return sink.write(part.data(), part.size());
            };
            // A type the server sends uncompressed: the sizes are the sizes on the wire.
            if (announced)
                res.set_content_provider(total, "application/octet-stream",
                                         [chunk](size_t offset, size_t, httplib::DataSink& sink) { return chunk(offset, sink); });
            else
                res.set_chunked_content_provider("application/octet-stream", chunk);
        };
    };
    server.Http().Get("/announced", provide(3 * kMb, true));
    server.Http().Get("/growing", provide(3 * kMb, false));
    server.Http().Get("/bound", provide(kMb, false));
    server.Http().Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/growing"); });
    Start(server);

    for (const char* path : {"announced", "growing", "redirect"}) {
        const HttpReply r = Client().Get(QUrl(server.BaseUrl() + path));
        EXPECT_EQ(r.failure, HttpFailure::TooLarge) << path << ": " << r.errorText.toStdString();
        EXPECT_TRUE(r.errorText.contains("1 MB")) << r.errorText.toStdString();
        EXPECT_TRUE(r.body.isEmpty()) << path;
    }
    const HttpReply whole = Client().Get(QUrl(server.BaseUrl() + "bound"));
    ASSERT_TRUE(whole.ok) << whole.errorText.toStdString();
    EXPECT_EQ(whole.body.size(), qsizetype(kMb));

    QTemporaryDir tmp;
    const QString target = tmp.filePath("big.pdf");
    const HttpReply file = Client().Download(QUrl(server.BaseUrl() + "growing"), target, false);
    EXPECT_EQ(file.failure, HttpFailure::TooLarge) << file.errorText.toStdString();
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A body handed on in pieces has the room its request gives it: one far over the reply bound
// arrives whole within that room, announced or not, and none of it is kept in the reply; without
// a room of its own the reply bound holds for it as for any reply; an error answer's body stays in
// the reply; a receiver that says no ends the transfer as a failure of its own.
TEST_F(HttpClientTest, ABodyHandedOnInPiecesHasItsRequestsRoomAndIsNotKept) {
    Client().SetMaxReplyMegabytes(1);
    constexpr size_t kMb = 1024 * 1024;
    const std::string big(3 * kMb, 'p');
    TestServer server(TestServer::Tls::TrustedCa);
    server.Http().Get("/announced", [&](const httplib::Request&, httplib::Response& res) { res.set_content(big, "application/octet-stream"); });
    server.Http().Get("/growing", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream", [&](size_t offset, httplib::DataSink& sink) {
            if (offset >= big.size()) {
                sink.done();
                return true;
            }
            return sink.write(big.data() + offset, std::min<size_t>(64 * 1024, big.size() - offset));
        });
    });
    server.Http().Get("/refused", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("no list today", "text/plain");
    });
    Start(server);

    for (const char* path : {"announced", "growing"}) {
        HttpRequest r;
        r.url = QUrl(server.BaseUrl() + path);
        r.bodyPieces = [](QByteArrayView) { return true; };
        const HttpReply bounded = Client().Send(r);
        EXPECT_EQ(bounded.failure, HttpFailure::TooLarge) << path << ": without a room of its own";
        r.maxBodyBytes = 4 * qint64(kMb);
        qint64 taken = 0;
        int pieces = 0;
        bool onlyP = true;
        r.bodyPieces = [&](QByteArrayView piece) {
            taken += piece.size();
            ++pieces;
            onlyP = onlyP && piece.count('p') == piece.size();
            return true;
        };
        const HttpReply reply = Client().Send(r);
        ASSERT_TRUE(reply.ok) << path << ": " << reply.errorText.toStdString();
        EXPECT_EQ(taken, qint64(big.size())) << path;
        EXPECT_GT(pieces, 1) << path << ": handed on as it arrived";
        EXPECT_TRUE(onlyP) << path;
        EXPECT_TRUE(reply.body.isEmpty()) << path;
    }

    HttpRequest refused;
    refused.url = QUrl(server.BaseUrl() + "refused");
    bool handed = false;
    refused.bodyPieces = [&](QByteArrayView) { return handed = true; };
    const HttpReply error = Client().Send(refused);
    EXPECT_EQ(error.failure, HttpFailure::Status);
    EXPECT_EQ(error.body, QByteArray("no list today"));
    EXPECT_FALSE(handed);

    HttpRequest stopped;
    stopped.url = QUrl(server.BaseUrl() + "growing");
    stopped.maxBodyBytes = 4 * qint64(kMb);
    qint64 before = 0;
    stopped.bodyPieces = [&](QByteArrayView piece) {
        before += piece.size();
        return before < qint64(kMb);
    };
    const HttpReply ended = Client().Send(stopped);
    EXPECT_FALSE(ended.ok);
    EXPECT_EQ(ended.failure, HttpFailure::File);
    EXPECT_LT(before, qint64(big.size()));
    // The connection given up on is not the next request's: it goes through whole.
    const HttpReply next = Client().Get(QUrl(server.BaseUrl() + "refused"));
    EXPECT_EQ(next.status, 500);
}

// With skipping on, a host that let one request time out is not asked again: the silent peer
// sees one connection however often it is asked, and the later requests fail at once with a
// time-out. Switched off, the hosts are forgotten and asked again.
TEST_F(HttpClientTest, AHostThatTimedOutIsNotAskedAgainWhileSkippingIsOn) {
    Client().SetTimeouts(300, 300, 2000);
    ScriptedServer silent({}, ScriptedServer::PastTheScript::Silence);
    ASSERT_TRUE(silent.Start());
    TestServer answering(TestServer::Tls::TrustedCa);
    answering.Http().Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("here", "text/plain"); });
    Start(answering);

    Client().SetSkipSilentHosts(true);
    HttpReply r = Client().Get(QUrl(silent.HttpsUrl() + "api/users/login.json"));
    EXPECT_EQ(r.failure, HttpFailure::Timeout) << r.errorText.toStdString();
    for (const char* path : {"api/users/login.json", "api/tanks/changed.json"}) {
        r = Client().Get(QUrl(silent.HttpsUrl() + path));
        EXPECT_EQ(r.failure, HttpFailure::Timeout) << path;
        EXPECT_TRUE(r.errorText.contains("127.0.0.1")) << r.errorText.toStdString();
    }
    // The same host on another port is the same host.
    EXPECT_EQ(Client().Get(QUrl(answering.BaseUrl())).failure, HttpFailure::Timeout);
    EXPECT_EQ(answering.RequestCount(), 0);
    EXPECT_EQ(silent.Connections(), 1);

    Client().SetSkipSilentHosts(false);
    r = Client().Get(QUrl(answering.BaseUrl()));
    ASSERT_TRUE(r.ok) << r.errorText.toStdString();
    for (int i = 0; i < 2; ++i) {
        r = Client().Get(QUrl(silent.HttpsUrl()));
        EXPECT_EQ(r.failure, HttpFailure::Timeout) << r.errorText.toStdString();
    }
    EXPECT_EQ(silent.Connections(), 3);
}

// The endpoint settings set the client's time-outs and reply bound; a value that is not one gives
// the built-in value.
TEST_F(HttpClientTest, TheTransportSettingsOfTheEndpoints) {
    const struct {
        const char *connect, *read, *request, *megabytes;
        int connectMs, readMs, requestMs, maxMegabytes;
    } cases[] = {
        {"5000", "9000", "30000", "64", 5000, 9000, 30000, 64},
        {"700", "800", "900", "2", 700, 800, 900, 2},
        {"700", "800", "0", "4097", 700, 800, 30000, 64},
        {"", "x", "600001", "-1", 5000, 9000, 30000, 64},
    };
    for (const auto& c : cases) {
        EndpointSettings e = DefaultEndpoints();
        e.ConnectTimeoutMs = c.connect;
        e.ReadTimeoutMs = c.read;
        e.RequestTimeoutMs = c.request;
        e.MaxReplyMegabytes = c.megabytes;
        Client().Configure(e);
        const std::string what = std::string(c.connect) + "/" + c.read + "/" + c.request + "/" + c.megabytes;
        EXPECT_EQ(Client().ConnectTimeoutMs(), c.connectMs) << what;
        EXPECT_EQ(Client().ReadTimeoutMs(), c.readMs) << what;
        EXPECT_EQ(Client().RequestTimeoutMs(), c.requestMs) << what;
        EXPECT_EQ(Client().MaxReplyMegabytes(), c.maxMegabytes) << what;
    }
}

// ---- The client on the wire: what it sends and how it reads ----------------------------------

namespace wire {

QByteArray Gzip(const QByteArray& body) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(body.size()))) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.constData()));
    z.avail_in = static_cast<uInt>(body.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    return out;
}

ScriptedServer::Answer Ok(const QByteArray& body, const QByteArray& headers = {}) {
    return {"HTTP/1.1 200 OK\r\n" + headers + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body};
}
ScriptedServer::Answer Chunked(const QByteArray& body, const QByteArray& headers = {}) {
    QByteArray out = "HTTP/1.1 200 OK\r\n" + headers + "Transfer-Encoding: chunked\r\n\r\n";
    for (qsizetype at = 0; at < body.size(); at += 5000)
        out += QByteArray::number(body.mid(at, 5000).size(), 16) + "\r\n" + body.mid(at, 5000) + "\r\n";
    return {out + "0\r\n\r\n"};
}
const ScriptedServer::Answer kCloseUnanswered{{}, true};

} // namespace wire

// Compressed and chunked answers arrive decoded, in memory and in a file; the request offers the
// encodings the client reads and asks to keep the connection.
TEST_F(HttpClientTest, AnswersArriveDecoded) {
    const QByteArray json = QByteArray("{\"Measurement\":{\"id\":\"a\",\"value\":\"8,2\"}}\n").repeated(2000);
    ScriptedServer server({wire::Ok(wire::Gzip(json), "Content-Encoding: gzip\r\n"), wire::Chunked(wire::Gzip(json), "Content-Encoding: gzip\r\n"),
                           wire::Chunked(json), wire::Ok(wire::Gzip(json), "Content-Encoding: gzip\r\n")});
    ASSERT_TRUE(server.Start());
    for (const char* what : {"gzip", "gzip chunked", "chunked"}) {
        const HttpReply r = Client().Get(QUrl(server.BaseUrl() + "list"));
        ASSERT_TRUE(r.ok) << what << ": " << r.errorText.toStdString();
        EXPECT_EQ(r.body, json) << what;
    }
    QTemporaryDir tmp;
    const QString target = tmp.filePath("list.json");
    const HttpReply file = Client().Download(QUrl(server.BaseUrl() + "list"), target, false);
    ASSERT_TRUE(file.ok) << file.errorText.toStdString();
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), json);

    const std::vector<QByteArray> requests = server.Requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_TRUE(requests[0].startsWith("GET /list HTTP/1.1\r\n")) << requests[0].toStdString();
    EXPECT_TRUE(requests[0].contains("\r\nAccept-Encoding: gzip, deflate\r\n")) << requests[0].toStdString();
    EXPECT_TRUE(requests[0].contains("\r\nConnection: keep-alive\r\n")) << requests[0].toStdString();
    EXPECT_EQ(server.Connections(), 1);
}

// A connection is used again until an answer says it closes; a kept one the peer closed
// meanwhile carries a request that changes nothing (a GET) once more on a new one, but a new one
// that closes unanswered is a failure, and so is an answer cut short. (A POST is never sent again:
// see ARequestThatCreatesSomethingIsSentOnce.)
TEST_F(HttpClientTest, ConnectionsAreKeptAndUsedAgain) {
    const struct {
        const char* what;
        std::vector<ScriptedServer::Answer> script;
        std::vector<bool> ok; // of the requests made one after the other
        int connections;
        size_t requests; // that reached the server
    } cases[] = {
        {"kept", {wire::Ok("a"), wire::Ok("b"), wire::Ok("c")}, {true, true, true}, 1, 3},
        {"closed when the answer says so", {wire::Ok("a", "Connection: close\r\n"), wire::Ok("b")}, {true, true}, 2, 2},
        {"closed by the peer after the answer", {{wire::Ok("a").bytes, true}, wire::Ok("b")}, {true, true}, 2, 2},
        {"a kept one closed unanswered: once more", {wire::Ok("a"), wire::kCloseUnanswered, wire::Ok("b")}, {true, true}, 2, 3},
        {"a new one closed unanswered", {wire::kCloseUnanswered}, {false}, 1, 1},
        {"a kept one closed unanswered twice", {wire::Ok("a"), wire::kCloseUnanswered, wire::kCloseUnanswered}, {true, false}, 2, 3},
        {"cut short", {{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc", true}}, {false}, 1, 1},
    };
    for (const auto& c : cases) {
        ScriptedServer server(c.script);
        ASSERT_TRUE(server.Start());
        for (size_t i = 0; i < c.ok.size(); ++i) {
            const HttpReply r = Client().Get(QUrl(server.BaseUrl() + "list.json?n=" + QString::number(i)));
            EXPECT_EQ(r.ok, c.ok[i]) << c.what << ", request " << i << ": " << r.errorText.toStdString();
            if (!c.ok[i]) {
                EXPECT_EQ(r.failure, HttpFailure::Network) << c.what;
                EXPECT_TRUE(r.errorText.contains("closed the connection before its answer was complete")) << r.errorText.toStdString();
            }
        }
        EXPECT_EQ(server.Connections(), c.connections) << c.what;
        EXPECT_EQ(server.Requests().size(), c.requests) << c.what;
    }
}

TEST_F(HttpClientTest, AnswersThatCannotBeReadFail) {
    Client().SetMaxReplyMegabytes(1);
    const QByteArray big = QByteArray(3 * 1024 * 1024, 'm');
    const struct { const char* what; ScriptedServer::Answer answer; HttpFailure failure; const char* text; } cases[] = {
        {"not HTTP", {"SSH-2.0-OpenSSH_9.2\r\n"}, HttpFailure::Network, "is not a valid HTTP answer"},
        {"a header without a colon", {"HTTP/1.1 200 OK\r\nno colon here\r\n\r\n"}, HttpFailure::Network, "is not a valid HTTP answer"},
        {"damaged gzip", wire::Ok(QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03zzzzzzzzzzzz", 22), "Content-Encoding: gzip\r\n"),
         HttpFailure::Network, "compressed answer of 127.0.0.1 is damaged"},
        {"gzip over the bound once decoded", wire::Ok(wire::Gzip(big), "Content-Encoding: gzip\r\n"), HttpFailure::TooLarge, "1 MB"},
    };
    for (const auto& c : cases) {
        ScriptedServer server({c.answer});
        ASSERT_TRUE(server.Start());
        const HttpReply r = Client().Get(QUrl(server.BaseUrl() + "x"));
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.failure, c.failure) << c.what << ": " << r.errorText.toStdString();
        EXPECT_TRUE(r.errorText.contains(c.text)) << c.what << ": " << r.errorText.toStdString();
        EXPECT_TRUE(r.body.isEmpty()) << c.what;
    }
}

// A cookie the service sets goes back with the next requests to it, and to no other host.
TEST_F(HttpClientTest, CookiesGoBackToTheirHost) {
    ScriptedServer service({wire::Ok("in", "Set-Cookie: orlo_wire_session=s3cr3t; Path=/\r\n"), wire::Ok("again")});
    ScriptedServer other({wire::Ok("elsewhere")});
    ASSERT_TRUE(service.Start());
    ASSERT_TRUE(other.Start());
    ASSERT_TRUE(Client().Get(QUrl(service.BaseUrl() + "login")).ok);
    ASSERT_TRUE(Client().Get(QUrl(service.BaseUrl() + "list")).ok);
    // Another port of the same host: cookies know no ports, so only another host name is apart.
    const QUrl elsewhere(QStringLiteral("http://localhost:%1/x").arg(QUrl(other.BaseUrl()).port()));
    ASSERT_TRUE(Client().Get(elsewhere).ok);
    const std::vector<QByteArray> requests = service.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[0].contains("Cookie:"));
    EXPECT_TRUE(requests[1].contains("\r\nCookie: orlo_wire_session=s3cr3t\r\n")) << requests[1].toStdString();
    ASSERT_EQ(other.Requests().size(), 1u);
    EXPECT_FALSE(other.Requests()[0].contains("s3cr3t")) << other.Requests()[0].toStdString();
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

// ---- Faults once seen on the wire, each against the scripted peer ------------------------------

// Over TLS a body that runs until the close is whole only when the peer ends TLS with its
// close_notify: a close without it may have cut the body short. Answers of a stated length are
// judged by it.
TEST_F(HttpClientTest, ACutBodyOverTlsIsAFailure) {
    const QByteArray json = R"({"response":"tank","return":"OK"})";
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n";
    const struct { const char* what; ScriptedServer::Answer answer; bool ok; } cases[] = {
        {"until the close, with close_notify", {head + json, true}, true},
        {"until the close, cut without close_notify", {head + json.left(20), true, true}, false},
        {"until the close, whole but without close_notify", {head + json, true, true}, false},
        {"of a stated length, then closed without close_notify", {wire::Ok(json).bytes, true, true}, true},
        {"of a stated length, cut", {"HTTP/1.1 200 OK\r\nContent-Length: 34\r\n\r\n" + json.left(20), true}, false},
    };
    for (const auto& c : cases) {
        ScriptedServer server({c.answer}, ScriptedServer::PastTheScript::Refuse, ScriptedServer::Transport::Tls);
        ASSERT_TRUE(server.Start());
        const HttpReply r = Client().Get(QUrl(server.Url() + "tanks/changed.json"));
        EXPECT_EQ(r.ok, c.ok) << c.what << ": " << r.errorText.toStdString() << " / " << r.body.toStdString();
        if (c.ok) {
            EXPECT_EQ(r.body, json) << c.what;
        } else {
            EXPECT_EQ(r.failure, HttpFailure::Network) << c.what;
            EXPECT_TRUE(r.body.isEmpty()) << c.what;
        }
    }
}

// A plain http request through the proxy sends the proxy's credentials of the moment: after the
// password was changed, the new one at once, never the old one again.
TEST_F(HttpClientTest, AChangedProxyPasswordIsUsedAtOnce) {
    const auto basic = [](const char* pass) { return "Basic " + QByteArray("puser:").append(pass).toBase64().toStdString(); };
    std::string password;
    std::vector<std::string> heard; // every Proxy-Authorization that reached the proxy
    TestServer proxy;
    proxy.Http().Get(R"(.*)", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(mutex);
        heard.push_back(req.get_header_value("Proxy-Authorization"));
        if (heard.back() != "Basic " + QByteArray::fromStdString("puser:" + password).toBase64().toStdString()) {
            res.status = 407;
            res.set_header("Proxy-Authenticate", "Basic realm=\"test proxy\"");
            return;
        }
        res.set_content("via proxy", "text/plain");
    });
    Start(proxy);
    for (const char* pass : {"first pass", "second pass"}) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            password = pass;
            heard.clear();
        }
        ASSERT_TRUE(Client().SetProxy({true, "127.0.0.1", QString::number(proxy.Port()), "puser", pass}));
        for (int i = 0; i < 2; ++i) {
            const HttpReply r = Client().Get(QUrl("http://example.test/page"));
            EXPECT_TRUE(r.ok) << pass << ": " << r.errorText.toStdString();
        }
        std::lock_guard<std::mutex> lock(mutex);
        for (const std::string& h : heard)
            if (!h.empty()) {
                EXPECT_EQ(h, basic(pass)) << pass;
            }
    }
}

// An answer that sets 10,000 cookies does not make every later request carry them all: the jar
// keeps what a browser would send.
TEST_F(HttpClientTest, CookiesAreBounded) {
    QByteArray many;
    for (int i = 0; i < 10000; ++i) many += "Set-Cookie: c" + QByteArray::number(i) + "=v\r\n";
    ScriptedServer server({wire::Ok("in", many), wire::Ok("again")});
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(Client().Get(QUrl(server.BaseUrl() + "login")).ok);
    ASSERT_TRUE(Client().Get(QUrl(server.BaseUrl() + "list")).ok);
    const std::vector<QByteArray> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[1].contains("\r\nCookie: ") && requests[1].contains("=v")) << "some of the cookies go back";
    EXPECT_LE(requests[1].size(), 9000) << "the request's head";
}

// A request that creates something is never sent twice: when the kept connection (direct, over
// TLS, or a tunnel through the proxy) closes after the peer read the POST, the POST fails.
TEST_F(HttpClientTest, ARequestThatCreatesSomethingIsSentOnce) {
    TestProxy proxy({TestProxy::Scheme::Basic}, "puser", "ppass");
    ASSERT_TRUE(proxy.Start());
    const struct { const char* what; ScriptedServer::Transport transport; bool viaProxy; } cases[] = {
        {"a kept connection", ScriptedServer::Transport::Plain, false},
        {"a kept TLS connection", ScriptedServer::Transport::Tls, false},
        {"a kept tunnel through the proxy", ScriptedServer::Transport::Tls, true},
    };
    for (const auto& c : cases) {
        ScriptedServer server({wire::Ok("{\"n\":1}"), wire::kCloseUnanswered, wire::Ok("{\"n\":2}")}, ScriptedServer::PastTheScript::Refuse,
                              c.transport);
        ASSERT_TRUE(server.Start());
        if (c.viaProxy) {
            ASSERT_TRUE(Client().SetProxy({true, "127.0.0.1", QString::number(proxy.Port()), "puser", "ppass"}));
        }
        for (int i = 0; i < 2; ++i) {
            HttpRequest post;
            post.method = "POST";
            post.url = QUrl(server.Url() + "measurements/update.json");
            post.body = "{\"n\":" + QByteArray::number(i) + "}";
            const HttpReply r = Client().Send(post);
            EXPECT_EQ(r.ok, i == 0) << c.what << ", POST " << i << ": " << r.errorText.toStdString();
            if (i == 1) {
                EXPECT_EQ(r.failure, HttpFailure::Network) << c.what;
            }
        }
        EXPECT_EQ(server.Requests().size(), 2u) << c.what << ": the POST went out again";
        Client().SetProxy({});
    }
}

// The status line and the headers must be in within the read time-out of the request going out:
// a peer that sends a header byte now and then is no answer.
TEST_F(HttpClientTest, HeadersTrickledInAreNoAnswer) {
    Client().SetTimeouts(1000, 400, 20000);
    ScriptedServer::Answer trickle{"HTTP/1.1 200 OK\r\nX-Padding: " + QByteArray(40, 'p') + "\r\nContent-Length: 2\r\n\r\nok"};
    trickle.dripMs = 50;
    ScriptedServer server({trickle});
    ASSERT_TRUE(server.Start());
    QElapsedTimer clock;
    clock.start();
    const HttpReply r = Client().Get(QUrl(server.BaseUrl() + "slow"));
    const qint64 took = clock.elapsed();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failure, HttpFailure::Timeout) << r.errorText.toStdString();
    EXPECT_TRUE(r.errorText.contains("400 ms")) << r.errorText.toStdString();
    EXPECT_GE(took, 400);
    EXPECT_LT(took, 2500) << "the peer would trickle for about 4 s";
}

// Bytes that arrive after a complete answer, unasked, are not the answer to the next request.
TEST_F(HttpClientTest, BytesAfterACompleteAnswerAreNotTheNextAnswer) {
    const QByteArray stray = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nstray";
    for (const auto transport : {ScriptedServer::Transport::Plain, ScriptedServer::Transport::Tls}) {
        const struct { const char* what; ScriptedServer::Answer answer; } cases[] = {
            {"with the answer", {wire::Ok("ok").bytes + stray}},
            {"after the answer", {wire::Ok("ok").bytes, false, false, 0, stray}},
        };
        for (const auto& c : cases) {
            const std::string what = std::string(c.what) + (transport == ScriptedServer::Transport::Tls ? ", TLS" : ", plain");
            ScriptedServer server({c.answer, wire::Ok("fresh")}, ScriptedServer::PastTheScript::Refuse, transport);
            ASSERT_TRUE(server.Start());
            HttpReply r = Client().Get(QUrl(server.Url() + "a"));
            ASSERT_TRUE(r.ok) << what << ": " << r.errorText.toStdString();
            EXPECT_EQ(r.body, "ok") << what;
            // The next request follows at once, as in a pass: the stray bytes wait unread.
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            r = Client().Get(QUrl(server.Url() + "b"));
            EXPECT_TRUE(r.ok) << what << ": " << r.errorText.toStdString();
            EXPECT_EQ(r.body, "fresh") << what;
            EXPECT_EQ(server.Requests().size(), 2u) << what;
        }
    }
}

// The reply bound is about bodies: the answer to a HEAD announces a length and sends nothing.
TEST_F(HttpClientTest, AHeadAnswerAnnouncingALargeBodyIsTaken) {
    Client().SetMaxReplyMegabytes(1);
    ScriptedServer server({{"HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\nContent-Type: application/pdf\r\n\r\n"}, wire::Ok("next")});
    ASSERT_TRUE(server.Start());
    HttpRequest head;
    head.method = "HEAD";
    head.url = QUrl(server.BaseUrl() + "docu/manual.pdf");
    const HttpReply r = Client().Send(head);
    EXPECT_TRUE(r.ok) << r.errorText.toStdString();
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.body.isEmpty());
    const HttpReply next = Client().Get(QUrl(server.BaseUrl() + "next"));
    EXPECT_TRUE(next.ok) << next.errorText.toStdString();
    EXPECT_EQ(next.body, "next");
}

// Chunk sizes are hexadecimal digits and nothing else; every encoding of a body is undone, and a
// body in an encoding the client cannot undo is a failure, never handed on as it came.
TEST_F(HttpClientTest, BodiesAreDecodedWholeOrFail) {
    const QByteArray json = R"({"response":"measurement","return":"OK"})";
    const struct { const char* what; ScriptedServer::Answer answer; bool ok; } cases[] = {
        {"a chunk size with 0x", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0x5\r\nhello\r\n0\r\n\r\n"}, false},
        {"a chunk size with a sign", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n+5\r\nhello\r\n0\r\n\r\n"}, false},
        {"compressed twice", wire::Ok(wire::Gzip(wire::Gzip(json)), "Content-Encoding: gzip, gzip\r\n"), true},
        {"compressed twice, two headers", wire::Ok(wire::Gzip(wire::Gzip(json)), "Content-Encoding: gzip\r\nContent-Encoding: gzip\r\n"), true},
        {"an encoding the client does not know", wire::Ok(json, "Content-Encoding: x-orlo\r\n"), false},
    };
    for (const auto& c : cases) {
        ScriptedServer server({c.answer});
        ASSERT_TRUE(server.Start());
        const HttpReply r = Client().Get(QUrl(server.BaseUrl() + "x"));
        EXPECT_EQ(r.ok, c.ok) << c.what << ": " << r.errorText.toStdString() << " / " << r.body.toStdString();
        if (c.ok) EXPECT_EQ(r.body, json) << c.what;
        else EXPECT_TRUE(r.body.isEmpty()) << c.what;
    }
}

// A time-out never fires before its time: the silence and the connection are given all of it.
TEST_F(HttpClientTest, TimeOutsFireNoEarlierThanTheirTime) {
    for (int ms : {1130, 1390}) {
        Client().SetTimeouts(ms, ms);
        ScriptedServer silent({}, ScriptedServer::PastTheScript::Silence);
        ASSERT_TRUE(silent.Start());
        for (const QString& url : {silent.BaseUrl(), silent.HttpsUrl()}) {
            QElapsedTimer clock;
            clock.start();
            const HttpReply r = Client().Get(QUrl(url + "x"));
            const qint64 took = clock.elapsed();
            EXPECT_EQ(r.failure, HttpFailure::Timeout) << url.toStdString() << ": " << r.errorText.toStdString();
            EXPECT_GE(took, ms) << url.toStdString();
            EXPECT_LT(took, ms + 700) << url.toStdString();
        }
    }
}

// The body in pieces, as the sync's list reader takes it: a 2xx body goes to the receiver as it
// arrives (decoded) and not into the reply, beyond the reply bound within the room its request
// gives; a receiver that refuses ends the transfer as a file failure; the body of another status
// is the reply's as ever.
TEST_F(HttpClientTest, TheBodyInPieces) {
    Client().SetMaxReplyMegabytes(1);
    const QByteArray json = QByteArray("{\"Measurement\":{\"id\":\"a\",\"value\":\"8,2\"}}\n").repeated(60000); // 2.5 MB
    ScriptedServer server({wire::Chunked(json), wire::Ok(wire::Gzip(json), "Content-Encoding: gzip\r\n"), wire::Ok(json),
                           {"HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found"}});
    ASSERT_TRUE(server.Start());
    for (const char* what : {"chunked", "gzip"}) {
        QByteArray taken;
        int pieces = 0;
        HttpRequest r;
        r.url = QUrl(server.BaseUrl() + "measurements/changed.json");
        r.maxBodyBytes = 4 * 1024 * 1024;
        r.bodyPieces = [&](QByteArrayView piece) {
            taken += piece;
            ++pieces;
            return true;
        };
        const HttpReply reply = Client().Send(r);
        ASSERT_TRUE(reply.ok) << what << ": " << reply.errorText.toStdString();
        EXPECT_TRUE(reply.body.isEmpty()) << what;
        EXPECT_EQ(taken, json) << what;
        EXPECT_GT(pieces, 1) << what;
    }
    HttpRequest refusing;
    refusing.url = QUrl(server.BaseUrl() + "measurements/changed.json");
    refusing.maxBodyBytes = 4 * 1024 * 1024;
    int asked = 0;
    refusing.bodyPieces = [&](QByteArrayView) { return ++asked < 2; };
    HttpReply reply = Client().Send(refusing);
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.failure, HttpFailure::File) << reply.errorText.toStdString();
    EXPECT_EQ(asked, 2);

    refusing.bodyPieces = [&](QByteArrayView) {
        ADD_FAILURE() << "the body of a 404 is no piece";
        return true;
    };
    reply = Client().Send(refusing);
    EXPECT_EQ(reply.failure, HttpFailure::Status);
    EXPECT_EQ(reply.body, "not found");
}


// ---- Every reply bounded, every failure told as it was ------------------------------------------

namespace bounds {

// The bombs: small bodies that inflate to 128 MB of zeros, alone and stacked, and a short body
// whose outer coding inflates to 128 MB behind the end of the inner one.
struct Bomb {
    const char* what;
    ScriptedServer::Answer answer;
};
std::vector<Bomb> Bombs() {
    static const QByteArray gzip = CompressedZeros(128, 31);
    static const QByteArray twice = wire::Gzip(gzip);
    static const QByteArray deflateThenGzip = wire::Gzip(CompressedZeros(128, 15));
    // A zlib deflate stream of a listing's header, then 128 MB after its end, all in gzip.
    static const QByteArray behindTheEnd = CompressedZeros(128, 31, CompressedBody(R"({"response":"measurement","date":"2024-05-01 10:00:00"})", 15));
    return {
        {"gzip", wire::Ok(gzip, "Content-Encoding: gzip\r\n")},
        {"gzip, chunked", wire::Chunked(gzip, "Content-Encoding: gzip\r\n")},
        {"gzip, gzip", wire::Ok(twice, "Content-Encoding: gzip, gzip\r\n")},
        {"deflate then gzip, two headers", wire::Ok(deflateThenGzip, "Content-Encoding: deflate\r\nContent-Encoding: gzip\r\n")},
        {"a short deflate body, 128 MB behind its end", wire::Ok(behindTheEnd, "Content-Encoding: deflate, gzip\r\n")},
    };
}

} // namespace bounds

// Compressed bombs on every path (the listing's pieces, memory, a file) are refused at the reply's
// room at whatever stage of their decoding they pass it: the pieces handed on stay small, and what
// the process holds meanwhile stays far below what the bombs inflate to. A large compressed body
// that is no bomb arrives whole on every path, decoded over several turns of the loop.
TEST_F(HttpClientTest, CompressedBombsAreRefusedOnEveryPathHoldingLittle) {
    enum class Path { Pieces, Memory, File };
    const struct { const char* what; Path path; } paths[] = {{"pieces", Path::Pieces}, {"memory", Path::Memory}, {"file", Path::File}};
    const QByteArray json = QByteArray("{\"Measurement\":{\"id\":\"a\",\"value\":\"8,2\"}}\n").repeated(150000); // 6.3 MB
    std::vector<bounds::Bomb> cases = bounds::Bombs();
    cases.push_back({"no bomb: a large listing in gzip", wire::Ok(CompressedBody(json, 31), "Content-Encoding: gzip\r\n")});
    cases.push_back({"no bomb: a large listing in gzip, gzip", wire::Chunked(wire::Gzip(wire::Gzip(json)), "Content-Encoding: gzip, gzip\r\n")});
    // Rooms that a bomb passes while a turn of the loop decodes, and while libcurl hands on what
    // it kept during the decoding before.
    for (const int megabytes : {8, 18})
        for (const auto& p : paths)
            for (const auto& c : cases) {
                const std::string what = std::to_string(megabytes) + " MB, " + p.what + ", " + c.what;
                const bool bomb = !QByteArray(c.what).startsWith("no bomb");
                ASSERT_GT(c.answer.bytes.size(), 200) << what << ": the body could not be made";
                const qint64 room = qint64(megabytes) * 1024 * 1024;
                Client().SetMaxReplyMegabytes(megabytes);
                ScriptedServer server({c.answer});
                ASSERT_TRUE(server.Start());
                HttpRequest r;
                r.url = QUrl(server.BaseUrl() + "measurements/changed.json");
                qsizetype largest = 0;
                QByteArray taken;
                if (p.path == Path::Pieces) {
                    Client().SetMaxReplyMegabytes(1); // the request's own room counts
                    r.maxBodyBytes = room;
                    r.bodyPieces = [&](QByteArrayView piece) {
                        largest = std::max(largest, piece.size());
                        if (!bomb) taken += piece;
                        return true;
                    };
                }
                QBuffer file;
                file.open(QIODevice::WriteOnly);
                ASSERT_TRUE(ResetPeakMemory()) << "the test needs /proc/self/clear_refs to measure what is held";
                const long before = ProcessStatusKb("VmRSS:");
                const HttpReply reply = p.path == Path::File ? Client().Download(r, file) : Client().Send(r);
                const long held = ProcessStatusKb("VmHWM:") - before;
                if (p.path == Path::Memory) taken = reply.body;
                if (p.path == Path::File) taken = file.data();
                if (bomb) {
                    EXPECT_FALSE(reply.ok) << what;
                    EXPECT_EQ(reply.failure, HttpFailure::TooLarge) << what << ": " << reply.errorText.toStdString();
                    EXPECT_TRUE(reply.errorText.contains(QStringLiteral("larger than %1 MB").arg(megabytes))) << what << ": " << reply.errorText.toStdString();
                    EXPECT_LE(held, (megabytes + 16) * 1024) << what << ": kB held while it was refused";
                } else {
                    ASSERT_TRUE(reply.ok) << what << ": " << reply.errorText.toStdString();
                    EXPECT_TRUE(taken == json) << what << ": " << taken.size() << " bytes";
                }
                EXPECT_LE(largest, THttpBodyDecoder::kBlockBytes) << what << ": the largest piece handed on";
            }
}

// The answers the client cannot read as HTTP/1.1 fail at once as what they are, and their
// connection is closed: the next request goes on a new one and gets its own answer. Answers
// within the rules are read as ever.
TEST_F(HttpClientTest, AnswersThatAreNotHttp11FailAtOnceAndCloseTheirConnection) {
    Client().SetTimeouts(2000, 2000, 20000);
    const QByteArray chunkedGzip = "Transfer-Encoding: gzip, chunked\r\n\r\n" + [] {
        const QByteArray z = wire::Gzip("hello");
        return QByteArray::number(z.size(), 16) + "\r\n" + z + "\r\n0\r\n\r\n";
    }();
    const struct { const char* what; QByteArray answer; bool ok; } cases[] = {
        {"a length with a sign", "HTTP/1.1 200 OK\r\nContent-Length: +5\r\n\r\nhello", false},
        {"two lengths in one field", "HTTP/1.1 200 OK\r\nContent-Length: 5, 6\r\n\r\nhello", false},
        {"two fields of other lengths", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\nhello", false},
        {"a length of 20 digits", "HTTP/1.1 200 OK\r\nContent-Length: 12345678901234567890\r\n\r\nhello", false},
        {"a blank before the colon", "HTTP/1.1 200 OK\r\nContent-Length : 5\r\n\r\nhello", false},
        {"a length folded onto the next line", "HTTP/1.1 200 OK\r\nContent-Length:\r\n 5\r\n\r\nhello", false},
        {"HTTP/2 on an HTTP/1.1 connection", "HTTP/2 200\r\nContent-Length: 5\r\n\r\nhello", false},
        {"a status of two digits", "HTTP/1.1 20 OK\r\nContent-Length: 5\r\n\r\nhello", false},
        {"gzip, chunked as transfer coding", "HTTP/1.1 200 OK\r\n" + chunkedGzip, false},
        {"identity as transfer coding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: identity\r\n\r\nhello", false},
        {"chunked twice", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked, chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", false},
        {"chunked beside a length", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n5\r\nhello\r\n0\r\n\r\n", false},
        {"the same length twice", "HTTP/1.1 200 OK\r\nContent-Length: 5, 5\r\n\r\nhello", true},
        {"no reason phrase", "HTTP/1.1 200\r\nContent-Length: 5\r\n\r\nhello", true},
        {"HTTP/1.0", "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello", true},
        {"Chunked in capitals", "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", true},
    };
    for (const auto& c : cases) {
        ScriptedServer server({{c.answer}, wire::Ok("next")});
        ASSERT_TRUE(server.Start());
        const HttpReply r = Client().Get(QUrl(server.BaseUrl() + "tanks/changed.json"));
        EXPECT_EQ(r.ok, c.ok) << c.what << ": " << r.errorText.toStdString() << " / " << r.body.toStdString();
        if (c.ok) {
            EXPECT_EQ(r.body, "hello") << c.what;
        } else {
            EXPECT_EQ(r.failure, HttpFailure::Network) << c.what << ": " << r.errorText.toStdString();
            EXPECT_TRUE(r.errorText.contains("is not a valid HTTP answer")) << c.what << ": " << r.errorText.toStdString();
            EXPECT_TRUE(r.body.isEmpty()) << c.what;
        }
        const HttpReply next = Client().Get(QUrl(server.BaseUrl() + "next"));
        EXPECT_TRUE(next.ok) << c.what << ": " << next.errorText.toStdString();
        EXPECT_EQ(next.body, "next") << c.what;
        if (!c.ok) {
            EXPECT_EQ(server.Connections(), 2) << c.what << ": the connection was used again";
        }
    }
}

// A proxy that does not take the credentials of the proxy settings says so, for https (its answer
// to the tunnel's request) as for plain http (its answer to the request it would forward).
TEST_F(HttpClientTest, AProxyRefusingItsCredentialsIsToldAsThat) {
    TestProxy tunnels({TestProxy::Scheme::Basic}, "puser", "right pass");
    ASSERT_TRUE(tunnels.Start());
    TestServer forwards;
    forwards.Http().Get(R"(.*)", [](const httplib::Request&, httplib::Response& res) {
        res.status = 407;
        res.set_header("Proxy-Authenticate", "Basic realm=\"test proxy\"");
    });
    Start(forwards);
    ScriptedServer target({wire::Ok("never")}, ScriptedServer::PastTheScript::Refuse, ScriptedServer::Transport::Tls);
    ASSERT_TRUE(target.Start());
    const struct { const char* what; int proxyPort; QString url; const char* password; } cases[] = {
        {"https, a wrong password", tunnels.Port(), target.HttpsUrl() + "x", "wrong pass"},
        {"https, no password", tunnels.Port(), target.HttpsUrl() + "x", ""},
        {"plain http", forwards.Port(), QStringLiteral("http://example.test/x"), "wrong pass"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Client().SetProxy({true, "127.0.0.1", QString::number(c.proxyPort), "puser", c.password}));
        const HttpReply r = Client().Get(QUrl(c.url));
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.failure, HttpFailure::Status) << c.what << ": " << r.errorText.toStdString();
        EXPECT_EQ(r.status, 407) << c.what;
        EXPECT_EQ(r.errorText,
                  QStringLiteral("the proxy 127.0.0.1:%1 did not accept the user name and password of the proxy settings (HTTP status 407)").arg(c.proxyPort))
            << c.what;
    }
    EXPECT_EQ(target.Requests().size(), 0u);
    // The right password opens the tunnel.
    ASSERT_TRUE(Client().SetProxy({true, "127.0.0.1", QString::number(tunnels.Port()), "puser", "right pass"}));
    const HttpReply r = Client().Get(QUrl(target.HttpsUrl() + "x"));
    EXPECT_TRUE(r.ok) << r.errorText.toStdString();
}

// The trusted roots follow what the file of AdditionalCaFile holds, not only its name: a CA taken
// out of the file is not trusted by the next request (nor by a connection or TLS session kept
// from before), and one put back is trusted again.
TEST_F(HttpClientTest, TheTrustedRootsFollowTheFilesContent) {
    QTemporaryDir dir;
    const QString roots = dir.filePath("roots.pem");
    QFile ca(TestCertificates::Get().caFile);
    ASSERT_TRUE(ca.open(QIODevice::ReadOnly));
    const QByteArray testCa = ca.readAll();
    const auto write = [&roots](const QByteArray& content) {
        QFile f(roots);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(content), content.size());
    };
    write(testCa);
    EndpointSettings e = DefaultEndpoints();
    e.AdditionalCaFile = roots;
    SetEndpoints(e);
    TestServer server(TestServer::Tls::TrustedCa);
    server.Http().Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
    Start(server);
    const struct { const char* what; QByteArray content; bool ok; } steps[] = {
        {"the test CA in the file", testCa, true},
        {"the file emptied", QByteArray(), false},
        {"the test CA back", testCa, true},
        {"another CA in its place", [&] {
             QFile other(TestCertificates::Get().unknownCaFile);
             return other.open(QIODevice::ReadOnly) ? other.readAll() : QByteArray();
         }(), false},
    };
    for (const auto& s : steps) {
        write(s.content);
        const HttpReply r = Client().Get(QUrl(server.BaseUrl()));
        EXPECT_EQ(r.ok, s.ok) << s.what << ": " << r.errorText.toStdString();
        if (!s.ok) {
            EXPECT_EQ(r.failure, HttpFailure::Tls) << s.what;
            EXPECT_TRUE(r.body.isEmpty()) << s.what;
        }
    }
}

} // namespace

// On this machine, where the tests' own TLS servers answer, the start-up's check finds TLS.
TEST(TlsCheck, FindsTlsWhereItWorks) {
    EXPECT_TRUE(TlsAvailable());
}
