// The program's HTTP client beside a bare libcurl loop: 2,000 small HTTPS requests each to a
// loopback server (a 34-byte JSON answer), on one kept connection and with a new TLS connection for
// every request (the server closes each after its answer), in turns. The bare loop reuses one easy
// handle, as a plain libcurl program does. Each run reports the time of one request of each
// (client_us, bare_us) and their ratio; the goal is a ratio of at most 1.1.
#include <benchmark/benchmark.h>

#include <curl/curl.h>

#include <chrono>
#include <string>

#include "online/Endpoints.h"
#include "online/HttpClient.h"
#include "support/TestServer.h"

namespace {

constexpr int kRequests = 2000;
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

// The two in turns, request by request, so that both meet the same load of the machine.
void InTurns(benchmark::State& state, bool kept) {
    TestServer* server = Server(kept);
    if (!server) return state.SkipWithError("no loopback TLS server (openssl missing?)");
    const QUrl url(server->BaseUrl() + QStringLiteral("api/tanks/changed.json"));
    HttpClient& client = HttpClient::Instance();
    TBareLoop bare(url.toString().toStdString());
    if (!client.Get(url).ok || !bare.Get()) return state.SkipWithError("the first requests failed");
    using Clock = std::chrono::steady_clock;
    double ours = 0, theirs = 0;
    for (auto _ : state)
        for (int i = 0; i < kRequests; ++i) {
            const auto a = Clock::now();
            const HttpReply r = client.Get(url);
            const auto b = Clock::now();
            const bool bareOk = bare.Get();
            const auto c = Clock::now();
            if (!r.ok) return state.SkipWithError(r.errorText.toStdString().c_str());
            if (!bareOk) return state.SkipWithError("the bare loop's request failed");
            ours += std::chrono::duration<double>(b - a).count();
            theirs += std::chrono::duration<double>(c - b).count();
        }
    const double n = static_cast<double>(kRequests) * static_cast<double>(state.iterations());
    state.counters["client_us"] = ours * 1e6 / n;
    state.counters["bare_us"] = theirs * 1e6 / n;
    state.counters["ratio"] = ours / theirs;
}

void BM_KeptConnection(benchmark::State& state) { InTurns(state, true); }
void BM_NewConnections(benchmark::State& state) { InTurns(state, false); }

} // namespace

BENCHMARK(BM_KeptConnection)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewConnections)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
