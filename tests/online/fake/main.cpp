// The fake of the sync service as a small program, for trying the online pages by hand: it
// prints the lines of an endpoints.conf that point the program at it (with the test CA as the
// CA-file setting) and serves until it is interrupted.
#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <chrono>
#include <string>
#include <thread>

#include "NimboFake.h"

namespace {
volatile std::sig_atomic_t stop = 0;
void OnSignal(int) { stop = 1; }
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::string user = argc > 1 ? argv[1] : "reef@example.org";
    const std::string password = argc > 2 ? argv[2] : "reef-password";
    NimboFake fake;
    fake.AddAccount(user, password, "U-1");
    if (!fake.Start()) {
        std::fprintf(stderr, "the fake did not start: %s\n", fake.Error().toLocal8Bit().constData());
        return 1;
    }
    const TestCertificates& certs = TestCertificates::Get();
    std::printf("# endpoints.conf for $XDG_CONFIG_HOME/OrloCalculator/ (account %s / %s)\n", user.c_str(), password.c_str());
    std::printf("NimboProductionRoot=%s\n", fake.ServiceRoot().toUtf8().constData());
    std::printf("NimboTestRoot=%s\n", fake.ServiceRoot().toUtf8().constData());
    std::printf("MakerSiteRoot=%s\n", fake.MakerRoot().toUtf8().constData());
    std::printf("IcpLabRoot1=%s\nIcpLabRoot2=%s\nIcpLabRoot3=%s\n", fake.LabRoot(1).toUtf8().constData(),
                fake.LabRoot(2).toUtf8().constData(), fake.LabRoot(3).toUtf8().constData());
    std::printf("ProbeHost=127.0.0.1\n# probe port: %d\n", fake.ProbePort());
    std::printf("AdditionalCaFile=%s\n", certs.caFile.toUtf8().constData());
    std::fflush(stdout);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    fake.Stop();
    return 0;
}
