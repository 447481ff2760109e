// The memory of reading a reply through the program's HTTP client, from a loopback server that
// makes its body as it sends it (uncompressed): a 200 MB reply refused (announced by its Content-Length, or only
// growing past the bound) and large replies taken whole. Each case reports the rise of the
// process's peak resident memory over what it held before the request (peak_rise_MB), next to
// the reply's size (reply_MB).
#include <benchmark/benchmark.h>


#include <algorithm>
#include <string>

#include "online/HttpClient.h"
#include "support/PeakMemory.h"
#include "support/TestServer.h"

namespace {

constexpr size_t kMb = 1024 * 1024;

// The loopback server: /announced/<MB> and /growing/<MB> send that many megabytes, with or
// without a Content-Length, made 64 kB at a time.
TestServer& Server() {
    static TestServer* server = [] {
        EnsureCoreApplication();
        auto* s = new TestServer;
        const auto chunk = [](size_t total) {
            return [total](size_t offset, httplib::DataSink& sink) {
                if (offset >= total) {
                    sink.done();
                    return true;
                }
                static const std::string part(64 * 1024, 'r');
                return sink.write(part.data(), std::min(part.size(), total - offset));
            };
        };
        s->Http().Get(R"(/announced/(\d+))", [chunk](const httplib::Request& req, httplib::Response& res) {
            const size_t total = std::stoul(req.matches[1]) * kMb;
            res.set_content_provider(total, "application/octet-stream",
                                     [c = chunk(total)](size_t offset, size_t, httplib::DataSink& sink) { return c(offset, sink); });
        });
        s->Http().Get(R"(/growing/(\d+))", [chunk](const httplib::Request& req, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", chunk(std::stoul(req.matches[1]) * kMb));
        });
        if (!s->Start()) return static_cast<TestServer*>(nullptr);
        return s;
    }();
    return *server;
}

void Reply(benchmark::State& state, const char* kind, bool refused) {
    TestServer& server = Server();
    const long megabytes = state.range(0);
    const QUrl url(server.BaseUrl() + QLatin1String(kind) + QLatin1Char('/') + QString::number(megabytes));
    double rise = 0;
    for (auto _ : state) {
        ResetPeakMemory();
        const long before = ProcessStatusKb("VmRSS:");
        const HttpReply r = HttpClient::Instance().Get(url);
        rise = static_cast<double>(ProcessStatusKb("VmHWM:") - before) / 1024.0;
        if (r.ok == refused || (refused && r.failure != HttpFailure::TooLarge)) state.SkipWithError(r.errorText.toStdString().c_str());
        benchmark::DoNotOptimize(r.body.size());
    }
    state.counters["reply_MB"] = static_cast<double>(megabytes);
    state.counters["peak_rise_MB"] = rise;
    state.counters["bound_MB"] = HttpClient::Instance().MaxReplyMegabytes();
}

void BM_RefusedAnnounced(benchmark::State& state) { Reply(state, "announced", true); }
void BM_RefusedGrowing(benchmark::State& state) { Reply(state, "growing", true); }
void BM_TakenAnnounced(benchmark::State& state) { Reply(state, "announced", false); }
void BM_TakenGrowing(benchmark::State& state) { Reply(state, "growing", false); }

} // namespace

BENCHMARK(BM_RefusedAnnounced)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefusedGrowing)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TakenAnnounced)->Arg(48)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TakenGrowing)->Arg(48)->Iterations(1)->Unit(benchmark::kMillisecond);
