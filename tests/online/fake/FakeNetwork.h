#pragma once
// The system's connection state as a test sets it, and the start of the fake for the account
// tests: its service, the maker's site and the probe's port as the program's endpoints, the test
// CA trusted, short time-outs.
#include <gtest/gtest.h>

#include "FakeEndpoints.h"
#include "NimboFake.h"
#include "online/Endpoints.h"
#include "online/HttpClient.h"
#include "online/NetworkState.h"
#include "support/TestServer.h"

class FakeNetwork : public INetworkState {
public:
    TSystemReach reach = TSystemReach::Connected;
    TConnectionKinds kinds;
    TSystemReach Reach() override { return reach; }
    TConnectionKinds Kinds() override { return kinds; }
};

// Starts the fake with the account reef@example.org / s3cret (user identifier U-1) and points the
// endpoints at it; the test's TearDown calls StopAccountFake.
inline void StartAccountFake(NimboFake& fake) {
    const TestCertificates& certs = TestCertificates::Get();
    ASSERT_TRUE(certs.error.isEmpty()) << certs.error.toStdString();
    ASSERT_TRUE(fake.Start()) << fake.Error().toStdString();
    fake.AddAccount("reef@example.org", "s3cret", "U-1");
    PointEndpointsAtFake(fake);
    HttpClient::Instance().SetTimeouts(3000, 3000);
}

inline void StopAccountFake(NimboFake& fake) {
    fake.Stop();
    SetEndpoints(DefaultEndpoints());
    HttpClient::Instance().SetTimeouts(HttpClient::kConnectTimeoutMs, HttpClient::kReadTimeoutMs);
}
