#pragma once
// What the sync benchmarks share: the loopback fake of the service with the account, started
// with its connections kept open and the program's endpoints pointed at it; a step timed once
// beside its floor, the same requests with the same bytes replayed by a bare HTTP client on one
// kept connection against the fake in the state the step began with, every reply read whole. Both
// begin on a connection already open.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "NimboFake.h"
#include "core/DateTime.h"
#include "core/Identifiers.h"
#include "core/MeasurementRec.h"
#include "FakeEndpoints.h"
#include "core/AppState.h"
#include "online/Endpoints.h"
#include "online/HttpClient.h"
#include "online/NetworkState.h"
#include "online/NimboAccount.h"
#include "storage/SettingsModel.h"
#include "support/TestServer.h"

namespace syncbench {

using Clock = std::chrono::steady_clock;
using nlohmann::ordered_json;

const QString kTankID = QStringLiteral("7D0F2A4C-1B3E-4C5D-8E9F-0A1B2C3D4E5F");
const char* const kUser = "U-1";
const char* const kStems[] = {"measurements/", "notes/", "journals/", "animals/", "pictures/"};

// The program's view of the system's connection: online.
class Network : public INetworkState {
public:
    TSystemReach Reach() override { return TSystemReach::Connected; }
    TConnectionKinds Kinds() override { return {}; }
};

inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The fake with the account, its connections kept open, the program's endpoints pointed at it.
struct Service {
    NimboFake fake;
    bool ok = false;
    Service() {
        EnsureCoreApplication();
        const TestCertificates& certs = TestCertificates::Get();
        if (!certs.error.isEmpty()) return;
        fake.KeepServiceConnections();
        if (!fake.Start()) return;
        fake.AddAccount("reef@example.org", "s3cret", kUser);
        PointEndpointsAtFake(fake);
        ok = true;
    }
    ~Service() {
        fake.Stop();
        SetEndpoints(DefaultEndpoints());
    }

    using Snapshot = std::map<std::string, std::map<std::string, NimboFake::Record>>;
    Snapshot snapshot() const {
        Snapshot s;
        for (const char* stem : kStems) s[stem] = fake.Records(kUser, stem);
        return s;
    }
    void restore(const Snapshot& s) {
        fake.ClearStore();
        for (const auto& [stem, records] : s)
            for (const auto& [id, r] : records) fake.Put(kUser, stem, id, r);
    }
};

// A bare client on one kept connection to the fake's service.
inline std::unique_ptr<httplib::SSLClient> BareClient(const Service& service) {
    const QUrl root(service.fake.ServiceRoot());
    auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", root.port());
    client->set_ca_cert_path(TestCertificates::Get().caFile.toStdString());
    client->enable_server_certificate_verification(true);
    client->set_keep_alive(true);
    client->set_url_encode(false);
    client->set_tcp_nodelay(true);
    return client;
}

// The fake keeps what it lists of a record until the record changes, as a service answers from
// what it holds: every whole list is asked for once, so that the timed steps do not measure the
// fake writing its JSON.
inline void Warm(Service& service) {
    auto client = BareClient(service);
    client->set_basic_auth("reef@example.org", "s3cret");
    const std::string root = QUrl(service.fake.ServiceRoot()).path().toStdString();
    for (const char* stem : kStems) client->Get(root + stem + "changed.json?date=1970-01-01%2000:00:00");
}

// The requests of the timed step replayed by a bare client on one kept connection, against the
// fake as it was before the step; the time of the replay.
struct Floor {
    double ms = 0;
    size_t requests = 0;
    double replyMb = 0;
};
// Without restore the requests go to the fake as the step left it (a picture's file is not part of
// a snapshot).
inline Floor Replay(Service& service, const Service::Snapshot& before, const std::vector<NimboFake::Request>& journal, bool restore) {
    if (restore) service.restore(before);
    Warm(service);
    auto client = BareClient(service);
    // On a connection already open, as the program's step begins (see Measure).
    client->Get(QUrl(service.fake.ServiceRoot()).path().toStdString());
    Floor f;
    size_t bytes = 0;
    const auto start = Clock::now();
    for (const NimboFake::Request& r : journal) {
        if (r.server != "service") continue;
        httplib::Headers headers{{"Authorization", r.authorization}};
        const auto send = [&]() -> httplib::Result {
            if (r.method == "GET") return client->Get(r.target, headers);
            if (r.contentType.rfind("multipart/form-data", 0) != 0) return client->Post(r.target, headers, r.body, r.contentType.c_str());
            // The fake keeps a multipart body as one line per part: "part <name> <type> <file> <n> bytes".
            httplib::MultipartFormDataItems parts;
            std::istringstream lines(r.body);
            for (std::string line; std::getline(lines, line);) {
                std::istringstream words(line);
                std::string part, name, type, file;
                size_t size = 0;
                if (words >> part >> name >> type >> file >> size) parts.push_back({name, std::string(size, 'j'), file, type});
            }
            return client->Post(r.target, headers, parts);
        };
        httplib::Result res = send();
        if (res) bytes += res->body.size();
        ++f.requests;
    }
    f.ms = Ms(Clock::now() - start);
    f.replyMb = static_cast<double>(bytes) / (1024.0 * 1024.0);
    return f;
}

// The same requests replayed by curl, the tool a keeper would use, in one run on one kept
// connection, every reply saved to a file of its own as the program saves a picture. A run of curl with only its opening
// request is timed too and taken off, so that curl's start and its handshake count as little as
// the program's, whose connection was open already. Negative when curl is missing or failed (an
// answer that is not 2xx is no failure: the step had the same).
inline double CurlReplay(Service& service, const std::vector<NimboFake::Request>& journal) {
    const QString curl = QStandardPaths::findExecutable("curl");
    QTemporaryDir dir;
    if (curl.isEmpty() || !dir.isValid()) return -1;
    const QString root = QUrl(service.fake.ServiceRoot()).adjusted(QUrl::RemovePath).toString();
    const auto quoted = [](const std::string& s) {
        std::string q = "\"";
        for (char c : s) q += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
        return q + "\"";
    };
    const std::string common = "cacert = " + quoted(TestCertificates::Get().caFile.toStdString()) + "\nsilent\nshow-error\n";
    // The opening request: the service root, as the program's step begins on an open connection.
    const std::string opening = "url = " + quoted((root + QUrl(service.fake.ServiceRoot()).path()).toStdString()) + "\n" +
                                common + "output = \"/dev/null\"\n";
    std::string config = opening;
    int files = 0, replies = 0;
    for (const NimboFake::Request& r : journal) {
        if (r.server != "service") continue;
        // Every reply is kept in a file of its own, as a download keeps it.
        config += "next\nurl = " + quoted(root.toStdString() + r.target) + "\n" + common + "output = " +
                  quoted(dir.filePath(QStringLiteral("reply-%1").arg(++replies)).toStdString()) + "\n";
        config += "header = " + quoted("Authorization: " + r.authorization) + "\n";
        if (r.method != "GET" && r.contentType.rfind("multipart/form-data", 0) == 0) {
            // The fake keeps a multipart body as one line per part: "part <name> <type> <file> <n> bytes".
            std::istringstream lines(r.body);
            for (std::string line; std::getline(lines, line);) {
                std::istringstream words(line);
                std::string part, name, type, file;
                size_t size = 0;
                if (!(words >> part >> name >> type >> file >> size)) continue;
                const QString path = dir.filePath(QString::number(++files));
                QFile f(path);
                if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(qsizetype(size), 'j')) != qint64(size)) return -1;
                config += "form = " + quoted(name + "=@" + path.toStdString() + ";type=" + type + ";filename=" + file) + "\n";
            }
        } else if (r.method != "GET") {
            const QString path = dir.filePath(QString::number(++files));
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(r.body.data(), qint64(r.body.size())) != qint64(r.body.size())) return -1;
            config += "data-binary = " + quoted("@" + path.toStdString()) + "\n";
            config += "header = " + quoted("Content-Type: " + r.contentType) + "\n";
        }
    }
    const auto run = [&](const std::string& text) -> double {
        const QString file = dir.filePath(QStringLiteral("config"));
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text.data(), qint64(text.size())) != qint64(text.size())) return -1;
        f.close();
        QProcess p;
        const auto start = Clock::now();
        p.start(curl, {QStringLiteral("--config"), file});
        p.waitForFinished(-1);
        const double ms = Ms(Clock::now() - start);
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? ms : -1;
    };
    const double alone = run(opening);
    const double all = run(config);
    return alone < 0 || all < 0 ? -1 : std::max(0.0, all - alone);
}

// One timed step and its floors.
struct Timed {
    double ms = 0, floorMs = 0, curlMs = -1; // curlMs: -1 when not replayed by curl
    size_t requests = 0;
    double replyMb = 0;
};

// Times step once, then its floor; with curl, the requests are replayed by curl too (CurlReplay,
// after the bare client's replay). Nothing is timed when the replay by curl failed (ms 0).
template <class Step>
Timed TimeStep(Service& service, Step step, bool restore = true, bool curl = false) {
    const Service::Snapshot before = service.snapshot();
    Warm(service);
    // The program's connection to the service opened (again) before the step: the fake closes one
    // idle for a second, and the preparation of a large case takes longer than that.
    HttpClient::Instance().Get(QUrl(service.fake.ServiceRoot()));
    service.fake.ClearJournal();
    const auto start = Clock::now();
    step();
    Timed t;
    t.ms = Ms(Clock::now() - start);
    const std::vector<NimboFake::Request> journal = service.fake.Journal();
    const Floor f = Replay(service, before, journal, restore);
    t.floorMs = f.ms;
    t.requests = f.requests;
    t.replyMb = f.replyMb;
    if (!curl) return t;
    // Against the fake as the bare client's replay left it, which is as the step left it when
    // nothing is restored (a picture's file is served alike).
    if (restore) service.restore(before);
    Warm(service);
    t.curlMs = CurlReplay(service, journal);
    if (t.curlMs < 0) t.ms = 0;
    return t;
}

// The counters of one or more rounds of a step: the medians of the times and of the ratios of
// each round's time to its own floors (x_floor, x_curl), which took their turns with it.
inline void Report(benchmark::State& state, const std::vector<Timed>& rounds) {
    if (rounds.empty()) return;
    for (const Timed& t : rounds)
        if (t.ms <= 0) return state.SkipWithError("curl is missing or its replay failed (package curl)");
    const auto median = [&](auto value) {
        std::vector<double> v;
        for (const Timed& t : rounds) v.push_back(value(t));
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double ms = median([](const Timed& t) { return t.ms; });
    state.SetIterationTime(ms / 1000.0);
    state.counters["ms"] = ms;
    state.counters["floor_ms"] = median([](const Timed& t) { return t.floorMs; });
    state.counters["x_floor"] = median([](const Timed& t) { return t.floorMs > 0 ? t.ms / t.floorMs : 0; });
    state.counters["requests"] = static_cast<double>(rounds.front().requests);
    state.counters["reply_MB"] = rounds.front().replyMb;
    if (rounds.front().curlMs < 0) return;
    state.counters["curl_ms"] = median([](const Timed& t) { return t.curlMs; });
    state.counters["x_curl"] = median([](const Timed& t) { return t.curlMs > 0 ? t.ms / t.curlMs : 0; });
    if (rounds.size() > 1) state.counters["rounds"] = static_cast<double>(rounds.size());
}

// Times step once beside its floor: the counters of both.
template <class Step>
void Measure(benchmark::State& state, Service& service, Step step, bool restore = true) {
    Report(state, {TimeStep(service, step, restore)});
}

// One installation: its own data folder, logged in; with a tank, the bench's tank is current,
// without, it holds no tank yet.
struct BenchInstallation {
    QTemporaryDir dir;
    AppState state;
    TSettingsModel settings;
    std::unique_ptr<TNimboAccount> account;

    explicit BenchInstallation(NimboFake& fake, bool withTank = true) {
        state.DataFolder = dir.path();
        state.Folders.DefaultDataFolder = dir.path();
        if (withTank) {
            state.TankCount = 1;
            state.TankList[0].TankID = kTankID;
            state.TankList[0].name = QStringLiteral("Riff");
            state.CurrentTankIndex = 0;
        }
        state.MainGuiReady = true;
        state.Connection.InternetConnected = true;
        state.Connection.UseNimboStorage = true;
        account = std::make_unique<TNimboAccount>(state, settings, std::make_unique<Network>());
        account->Transport.NimboServerRoot = fake.ServiceRoot();
        account->NoticeSink = [](const QString&) {};
        account->Message = [](const QString&, bool) {};
        account->Login2Nimbo(QStringLiteral("reef@example.org"), QStringLiteral("s3cret"), QStringLiteral("en"), account->VersionText(), true);
        state.Connection.BasicDataAvailable = true;
        state.Connection.NimboLoginDone = true;
    }
    bool loggedIn() const { return state.Connection.LoggedIn; }
};

// Record k of a year of measurements: nine values, one every 52 minutes, a comment now and then.
inline TMeasurementRec YearRecord(int k) {
    TMeasurementRec r;
    r.ID = CreateGuid(true);
    r.journalID = CreateGuid(true);
    r.date = EncodeDateTime(2025, 1, 1, 6, 0, 0) + k * (52.0 / 1440.0);
    r.lastChanged = NowUtc() - 3600.0 / 86400.0;
    if (k % 7 == 0) r.comment = QStringLiteral("Wasserwechsel %1 l").arg(k % 40);
    const std::pair<int, double> values[] = {{2, 5.0 + k % 9}, {3, 1280 + k % 60}, {4, 410 + k % 30}, {5, 0.03 + (k % 5) * 0.01},
                                             {6, 7.2 + (k % 8) * 0.1}, {8, 8.1 + (k % 3) * 0.05}, {13, 25.4}, {11, 7.5}, {15, 0.06}};
    for (const auto& [slot, v] : values) {
        r.Values[static_cast<size_t>(slot)] = v;
        r.Measured[static_cast<size_t>(slot)] = true;
    }
    r.NeedsUpload = r.ChangedLocally = true;
    r.CommentOnly = r.CommentOnlyImported = IsCommentOnly(r);
    return r;
}

} // namespace syncbench
