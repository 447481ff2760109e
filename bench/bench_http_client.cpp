// The program's HTTP client beside a bare libcurl loop, and the client against compressed bombs.
//
// BM_KeptConnection / BM_NewConnections: 2,000 small HTTPS requests each to a loopback server (a
// 34-byte JSON answer), on one kept connection and with a new TLS connection for every request
// (the server closes each after its answer), request by request in turns. The bare loop reuses one
// easy handle, as a plain libcurl program does. Each run reports the time of one request of each
// (client_us, bare_us), their ratio, and the same in CPU time of the calling thread (cpu_ratio).
//
// BM_KeptConnectionPairedRounds: the same kept-connection requests in rounds of 2,000, a round of
// the client and a round of the bare loop in pairs (the order changing from pair to pair); the
// medians over the pairs of the time per request (client_us, bare_us), of the user time of the
// calling thread per request (client_user_us, bare_user_us) and of each pair's ratios (ratio,
// user_ratio, and cpu_ratio of its user and system time together). The goal is a ratio of at
// most 1.1.
//
// BM_ListingBomb / BM_ReplyBomb: a listing of the sync service read as the sync reads it
// (TNimboTransport::ReadChanges, the body in pieces, with the listing's room) and an ordinary
// reply (held in memory, the reply bound), each a small body that inflates to gigabytes of zeros:
// body_KB, the time until it is refused (refused_ms), the longest pause of the event loop
// meanwhile (longest_pause_ms: the longest gap between the ticks of a 1 ms timer, what a window
// would wait to paint), and the rise of the peak resident memory (peak_rise_MB).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTimer>

#include <curl/curl.h>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "core/AppState.h"
#include "online/Endpoints.h"
#include "online/HttpClient.h"
#include "online/NimboTransport.h"
#include "support/CompressedZeros.h"
#include "support/PeakMemory.h"
#include "support/ScriptedServer.h"
#include "support/TestServer.h"

namespace {

constexpr int kRequests = 2000;
constexpr int kPairs = 6;
constexpr const char* kAcceptEncoding = "gzip, deflate";

// The servers: one that keeps its connections, one that closes each after one answer.
TestServer* Server(bool kept) {
    static TestServer* servers[2] = {nullptr, nullptr};
    TestServer*& s = servers[kept ? 1 : 0];
    if (!s) {
        EnsureCoreApplication();
        const TestCertificates& certs = TestCertificates::Get();
        if (!certs.error.isEmpty()) return nullptr;
        EndpointSettings e = DefaultEndpoints();
        e.AdditionalCaFile = certs.caFile;
        SetEndpoints(e);
        s = new TestServer(TestServer::Tls::TrustedCa);
        s->Http().Get("/api/tanks/changed.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"response":"tank","return":"OK"})", "application/json");
        });
        s->Http().set_keep_alive_max_count(kept ? 1000000 : 1);
        s->Http().set_tcp_nodelay(true);
        if (!s->Start()) return nullptr;
    }
    return s;
}

size_t Keep(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// The bare loop: one easy handle, used again, sending the same request as the client: its
// headers, and its offer of compressed answers, which the server takes up (and the loop decodes).
class TBareLoop {
public:
    explicit TBareLoop(const std::string& url) : easy_(curl_easy_init()), ca_(TestCertificates::Get().caFile.toStdString()) {
        curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy_, CURLOPT_CAINFO, ca_.c_str());
        curl_easy_setopt(easy_, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Keep);
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &body_);
        curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, kAcceptEncoding);
        headers_ = curl_slist_append(headers_, ("Accept: " + HttpClient::kDefaultAccept).constData());
        headers_ = curl_slist_append(headers_, ("User-Agent: " + HttpClient::kDefaultUserAgent).constData());
        headers_ = curl_slist_append(headers_, "Connection: keep-alive");
        curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
    }
    ~TBareLoop() {
        curl_easy_cleanup(easy_);
        curl_slist_free_all(headers_);
    }
    bool Get() {
        body_.clear();
        return curl_easy_perform(easy_) == CURLE_OK && !body_.empty();
    }

private:
    CURL* easy_;
    std::string ca_, body_;
    curl_slist* headers_ = nullptr;
};

// CPU time of the calling thread in seconds (user and system), and its user time alone.
double ThreadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double ThreadUser() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return static_cast<double>(u.ru_utime.tv_sec) + static_cast<double>(u.ru_utime.tv_usec) * 1e-6;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// The two in turns, request by request, so that both meet the same load of the machine.
void InTurns(benchmark::State& state, bool kept) {
    TestServer* server = Server(kept);
    if (!server) return state.SkipWithError("no loopback TLS server (openssl missing?)");
    const QUrl url(server->BaseUrl() + QStringLiteral("api/tanks/changed.json"));
    HttpClient& client = HttpClient::Instance();
    TBareLoop bare(url.toString().toStdString());
    if (!client.Get(url).ok || !bare.Get()) return state.SkipWithError("the first requests failed");
    using Clock = std::chrono::steady_clock;
    double ours = 0, theirs = 0, oursCpu = 0, theirsCpu = 0;
    for (auto _ : state)
        for (int i = 0; i < kRequests; ++i) {
            const double ca = ThreadCpu();
            const auto a = Clock::now();
            const HttpReply r = client.Get(url);
            const auto b = Clock::now();
            const double cb = ThreadCpu();
            const bool bareOk = bare.Get();
            const auto c = Clock::now();
            const double cc = ThreadCpu();
            if (!r.ok) return state.SkipWithError(r.errorText.toStdString().c_str());
            if (!bareOk) return state.SkipWithError("the bare loop's request failed");
            ours += std::chrono::duration<double>(b - a).count();
            theirs += std::chrono::duration<double>(c - b).count();
            oursCpu += cb - ca;
            theirsCpu += cc - cb;
        }
    const double n = static_cast<double>(kRequests) * static_cast<double>(state.iterations());
    state.counters["client_us"] = ours * 1e6 / n;
    state.counters["bare_us"] = theirs * 1e6 / n;
    state.counters["ratio"] = ours / theirs;
    state.counters["cpu_ratio"] = oursCpu / theirsCpu;
}

void BM_KeptConnection(benchmark::State& state) { InTurns(state, true); }
void BM_NewConnections(benchmark::State& state) { InTurns(state, false); }

// Rounds of 2,000 of each, in pairs.
void BM_KeptConnectionPairedRounds(benchmark::State& state) {
    TestServer* server = Server(true);
    if (!server) return state.SkipWithError("no loopback TLS server (openssl missing?)");
    const QUrl url(server->BaseUrl() + QStringLiteral("api/tanks/changed.json"));
    HttpClient& client = HttpClient::Instance();
    TBareLoop bare(url.toString().toStdString());
    if (!client.Get(url).ok || !bare.Get()) return state.SkipWithError("the first requests failed");
    struct Round {
        double wall = 0, user = 0, cpu = 0;
    };
    bool failed = false;
    const auto round = [&](bool ours) {
        QElapsedTimer clock;
        const double user = ThreadUser(), cpu = ThreadCpu();
        clock.start();
        for (int i = 0; i < kRequests && !failed; ++i) failed = ours ? !client.Get(url).ok : !bare.Get();
        return Round{static_cast<double>(clock.nsecsElapsed()) * 1e-9 / kRequests, (ThreadUser() - user) / kRequests,
                     (ThreadCpu() - cpu) / kRequests};
    };
    std::vector<double> oursWall, theirsWall, oursUser, theirsUser, ratios, userRatios, cpuRatios;
    for (auto _ : state)
        for (int pair = 0; pair < kPairs; ++pair) {
            Round a, b;
            if (pair % 2 == 0) {
                a = round(true);
                b = round(false);
            } else {
                b = round(false);
                a = round(true);
            }
            if (failed) return state.SkipWithError("a request failed");
            oursWall.push_back(a.wall);
            theirsWall.push_back(b.wall);
            oursUser.push_back(a.user);
            theirsUser.push_back(b.user);
            ratios.push_back(a.wall / b.wall);
            if (b.user > 0) userRatios.push_back(a.user / b.user);
            if (b.cpu > 0) cpuRatios.push_back(a.cpu / b.cpu);
        }
    state.counters["client_us"] = Median(oursWall) * 1e6;
    state.counters["bare_us"] = Median(theirsWall) * 1e6;
    state.counters["client_user_us"] = Median(oursUser) * 1e6;
    state.counters["bare_user_us"] = Median(theirsUser) * 1e6;
    state.counters["ratio"] = Median(ratios);
    state.counters["user_ratio"] = Median(userRatios);
    state.counters["cpu_ratio"] = Median(cpuRatios);
}

// ---- Bombs ------------------------------------------------------------------------------------


struct TBomb {
    QByteArray body, codings;
};

// 0: gzip of 4 GiB of zeros (some 4 MB); 1: gzip, gzip of 1 GiB; 2: gzip, gzip of 4 GiB.
const TBomb& BombOf(int kind) {
    static std::vector<TBomb> bombs = [] {
        const QByteArray four = CompressedZeros(4096, 31);
        return std::vector<TBomb>{{four, "gzip"}, {CompressedBody(CompressedZeros(1024, 31), 31), "gzip, gzip"}, {CompressedBody(four, 31), "gzip, gzip"}};
    }();
    return bombs[static_cast<size_t>(kind)];
}

// Runs request() with a 1 ms timer ticking; the longest gap between its ticks (and from the start
// to the first, from the last to the end) in ms.
template <class F>
double LongestPause(F request) {
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    clock.start();
    tick.start();
    request();
    tick.stop();
    longest = std::max(longest, clock.nsecsElapsed() - last);
    return static_cast<double>(longest) * 1e-6;
}

void Bomb(benchmark::State& state, bool listing) {
    EnsureCoreApplication();
    const TBomb& bomb = BombOf(static_cast<int>(state.range(0)));
    if (bomb.body.isEmpty()) return state.SkipWithError("the bomb could not be made");
    const QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Encoding: " + bomb.codings +
                              "\r\nContent-Length: " + QByteArray::number(bomb.body.size()) + "\r\n\r\n" + bomb.body;
    double pause = 0, took = 0, rise = 0;
    bool refused = true;
    QString account;
    for (auto _ : state) {
        ScriptedServer server({{answer}});
        if (!server.Start()) return state.SkipWithError("no loopback server");
        ResetPeakMemory();
        const long before = ProcessStatusKb("VmRSS:");
        QElapsedTimer clock;
        clock.start();
        pause = LongestPause([&] {
            if (listing) {
                TConnectionState connection;
                connection.LoggedIn = true;
                TNimboTransport t(connection);
                t.NimboServerRoot = server.BaseUrl();
                t.ShowMessage = [&account](const QString& text) { account = text; };
                qsizetype records = 0;
                const auto read = t.ReadChanges(TNimboEntity::Measurement, {QStringLiteral("u@example.org"), QStringLiteral("p")}, 0,
                                                [&records](QByteArrayView, qsizetype) { ++records; });
                refused = refused && !read.read;
            } else {
                const HttpReply r = HttpClient::Instance().Get(QUrl(server.BaseUrl() + QStringLiteral("x")));
                refused = refused && !r.ok;
                account = r.errorText;
            }
        });
        took = static_cast<double>(clock.nsecsElapsed()) * 1e-6;
        rise = static_cast<double>(ProcessStatusKb("VmHWM:") - before) / 1024.0;
    }
    state.SetLabel(account.toStdString());
    if (!refused) state.SkipWithError("the bomb was taken");
    state.counters["body_KB"] = static_cast<double>(bomb.body.size()) / 1024.0;
    state.counters["refused_ms"] = took;
    state.counters["longest_pause_ms"] = pause;
    state.counters["peak_rise_MB"] = rise;
}

void BM_ListingBomb(benchmark::State& state) { Bomb(state, true); }
void BM_ReplyBomb(benchmark::State& state) { Bomb(state, false); }

} // namespace

BENCHMARK(BM_KeptConnection)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewConnections)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeptConnectionPairedRounds)->Iterations(1)->Unit(benchmark::kMillisecond);
// 0: gzip of 4 GiB of zeros; 1: gzip, gzip of 1 GiB; 2: gzip, gzip of 4 GiB.
BENCHMARK(BM_ListingBomb)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplyBomb)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);
