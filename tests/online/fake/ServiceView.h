#pragma once
// What the online tests read back from the fake's service: its requests as "METHOD path" below the
// root, the body of the last request of a route, whether a record is stored live, and the
// date-times of the fake's clock (whole seconds since 1970, UTC); and the fixture of the tests
// that run installations against the fake with its clock standing still.
#include <QString>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "FakeNetwork.h"
#include "NimboFake.h"
#include "core/DateTime.h"
#include "i18n/TextTable.h"
#include "support/ProcessState.h"
#include "support/TestServer.h"

inline TDateTime FromSeconds(int64_t s) { return 25569.0 + static_cast<double>(s) / 86400.0; }
// Two date-times of the same whole second.
constexpr double kSameSecond = 0.001 / 86400.0;

inline std::vector<std::string> ServiceRequests(const NimboFake& fake) {
    std::vector<std::string> out;
    for (const NimboFake::Request& r : fake.JournalOf("service")) out.push_back(r.method + " " + r.target.substr(5));
    return out;
}

inline nlohmann::ordered_json LastServiceBody(const NimboFake& fake, const std::string& route) {
    nlohmann::ordered_json body;
    for (const NimboFake::Request& r : fake.JournalOf("service"))
        if (r.target.substr(5) == route) body = nlohmann::ordered_json::parse(r.body, nullptr, false);
    return body;
}

// The record of the account U-1 is stored and not marked deleted.
inline bool LiveOnFake(const NimboFake& fake, const std::string& stem, const QString& id) {
    NimboFake::Record r;
    return fake.Find("U-1", stem, id.toStdString(), &r) && !r.deleted;
}

// The fake started with the account of StartAccountFake and its clock at kClockStart, where it
// stands until a test moves it, so that every stamp is known.
class FakeServiceTest : public ProcessStateTest {
protected:
    static constexpr int64_t kClockStart = 1781000000; // 2026-06-09 10:13:20 UTC
    static void SetUpTestSuite() { EnsureCoreApplication(); }
    void SetUp() override {
        SetCurrentLanguage(2);
        StartAccountFake(fake);
        if (HasFatalFailure()) return;
        fake.SetClock([this] { return clock.load(); });
    }
    void TearDown() override { StopAccountFake(fake); }

    // The fake's present and a moment within the next second (a local edit).
    TDateTime serviceNow() const { return FromSeconds(clock.load()); }
    TDateTime editNow() const { return FromSeconds(clock.load()) + 0.4 / 86400.0; }
    void tick(int seconds = 1) { clock += seconds; }

    std::vector<std::string> requests() const { return ServiceRequests(fake); }
    nlohmann::ordered_json lastBody(const std::string& route) const { return LastServiceBody(fake, route); }
    bool liveOnFake(const std::string& stem, const QString& id) const { return LiveOnFake(fake, stem, id); }

    NimboFake fake;
    std::atomic<int64_t> clock{kClockStart};
};
