#pragma once
// The program's endpoints pointed at a started fake: its service, the maker's site and the
// probe's port, with the test CA trusted. Shared by the tests and the benchmarks.
#include <QDir>
#include <QFileInfo>

#include "NimboFake.h"
#include "core/FileWriter.h"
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

// The installation's endpoints file naming the fake (what PointEndpointsAtFake set, and the
// service's root), as a window's start reads it; false when it could not be written.
inline bool WriteEndpointsFileForFake(const NimboFake& fake) {
    const EndpointSettings& e = Endpoints();
    const QString conf = QStringLiteral("NimboProductionRoot=%1\nMakerSiteRoot=%2\nProbeHost=%3\nProbePort=%4\n"
                                        "AdditionalCaFile=%5\nConnectTimeoutMs=3000\nReadTimeoutMs=3000\n")
                             .arg(fake.ServiceRoot(), e.MakerSiteRoot, e.ProbeHost, e.ProbePort, e.AdditionalCaFile);
    return QDir().mkpath(QFileInfo(EndpointsFilePath()).path()) && WriteWholeFile(EndpointsFilePath(), conf.toUtf8());
}
