// The program's HTTP client beside a bare libcurl loop: 2,000 small HTTPS requests to a loopback
// server (a 34-byte JSON answer), on one kept connection and with a new TLS connection for every
// request (the server closes each after its answer). The bare loop reuses one easy handle, as a
// plain libcurl program does. Each run reports the time of one request (us_per_request); the goal
// is at most 1.1 times the bare loop's.
#include <benchmark/benchmark.h>

#include <curl/curl.h>

#include <chrono>
#include <string>

#include "online/Endpoints.h"
#include "online/HttpClient.h"
#include "support/TestServer.h"

namespace {

constexpr int kRequests = 2000;
constexpr const char* HttpAcceptEncoding = "gzip, deflate";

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

// The time of one request, in microseconds, from the run's own time.
void Report(benchmark::State& state, double seconds) {
    state.counters["us_per_request"] = seconds * 1e6 / (static_cast<double>(kRequests) * static_cast<double>(state.iterations()));
}

void Client(benchmark::State& state, bool kept) {
    TestServer* server = Server(kept);
    if (!server) return state.SkipWithError("no loopback TLS server (openssl missing?)");
    const QUrl url(server->BaseUrl() + QStringLiteral("api/tanks/changed.json"));
    HttpClient& client = HttpClient::Instance();
    if (!client.Get(url).ok) return state.SkipWithError("the client's first request failed");
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRequests; ++i) {
            const HttpReply r = client.Get(url);
            if (!r.ok) return state.SkipWithError(r.errorText.toStdString().c_str());
            benchmark::DoNotOptimize(r.body.size());
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    Report(state, seconds);
}

size_t Keep(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

void Bare(benchmark::State& state, bool kept) {
    TestServer* server = Server(kept);
    if (!server) return state.SkipWithError("no loopback TLS server (openssl missing?)");
    const std::string url = (server->BaseUrl() + QStringLiteral("api/tanks/changed.json")).toStdString();
    const std::string ca = TestCertificates::Get().caFile.toStdString();
    CURL* easy = curl_easy_init();
    std::string body;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_CAINFO, ca.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Keep);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // The same request as the client's: its headers, and its offer of compressed answers, which
    // the server takes up (and the loop decodes).
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, HttpAcceptEncoding);
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, ("Accept: " + HttpClient::kDefaultAccept).constData());
    headers = curl_slist_append(headers, ("User-Agent: " + HttpClient::kDefaultUserAgent).constData());
    headers = curl_slist_append(headers, "Connection: keep-alive");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRequests; ++i) {
            body.clear();
            if (curl_easy_perform(easy) != CURLE_OK) {
                curl_easy_cleanup(easy);
                curl_slist_free_all(headers);
                return state.SkipWithError("the bare loop's request failed");
            }
            benchmark::DoNotOptimize(body.size());
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
    Report(state, seconds);
}

void BM_ClientKeptConnection(benchmark::State& state) { Client(state, true); }
void BM_BareCurlKeptConnection(benchmark::State& state) { Bare(state, true); }
void BM_ClientNewConnections(benchmark::State& state) { Client(state, false); }
void BM_BareCurlNewConnections(benchmark::State& state) { Bare(state, false); }

} // namespace

BENCHMARK(BM_ClientKeptConnection)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCurlKeptConnection)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientNewConnections)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCurlNewConnections)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
