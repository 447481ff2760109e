#pragma once
// The program's endpoints pointed at a started fake: its service, the maker's site and the
// probe's port, with the test CA trusted. Shared by the tests and the benchmarks.
#include "NimboFake.h"
#include "online/Endpoints.h"
#include "support/TestServer.h"

inline void PointEndpointsAtFake(const NimboFake& fake) {
    EndpointSettings e = DefaultEndpoints();
    e.AdditionalCaFile = TestCertificates::Get().caFile;
    e.MakerSiteRoot = fake.MakerRoot();
    e.ProbeHost = QStringLiteral("127.0.0.1");
    e.ProbePort = QString::number(fake.ProbePort());
    SetEndpoints(e);
}
