// The program as a process against a sync service that takes connections and never answers: the
// start gives up on the service's host after its first time-out, so the window is up within one
// time-out (plus the rest of the start) and the silent host sees a single connection.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "support/ProgramProcess.h"
#include "support/SettingsFixture.h"
#include "support/ScriptedServer.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kTimeoutMs = 3000;
constexpr auto kTimeLimit = std::chrono::seconds(60);

TEST(SilentServiceStart, TheWindowIsUpWithinOneTimeOutAndTheSilentHostIsAskedOnce) {
    ASSERT_TRUE(QFileInfo(QStringLiteral(ORLO_PROGRAM)).isExecutable()) << "the program is missing: " ORLO_PROGRAM;
    ScriptedServer service({}, ScriptedServer::PastTheScript::Silence), probe({}, ScriptedServer::PastTheScript::Silence);
    ASSERT_TRUE(service.Start());
    ASSERT_TRUE(probe.Start());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ProgramProcess run(dir.filePath(QStringLiteral("run")));
    // Local storage: the start's probe logins tell whether the service answers.
    const QByteArray settings = SettingsFileOfTanks(dir.filePath(QStringLiteral("template")), {{QStringLiteral("Reef"), 400, 40, 35.2}}, 35.2);
    ASSERT_FALSE(settings.isEmpty());
    ASSERT_TRUE(WriteWholeFile(run.settingsPath(), settings));
    const QString conf = run.root() + QStringLiteral("/config/OrloCalculator/endpoints.conf");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(conf).path()));
    const QByteArray ms = QByteArray::number(kTimeoutMs);
    ASSERT_TRUE(WriteWholeFile(conf, "NimboProductionRoot=" + service.HttpsUrl().toUtf8() + "api/\n" +
                                         "ProbeHost=127.0.0.1\nProbePort=" + QByteArray::number(probe.Port()) + "\n" +
                                         "ConnectTimeoutMs=" + ms + "\nReadTimeoutMs=" + ms + "\nRequestTimeoutMs=" + ms + "\n"));

    ASSERT_TRUE(run.start(QStringLiteral(ORLO_PROGRAM), {"ORLO_QUIT_WHEN_IDLE=1"}));
    const auto until = Clock::now() + kTimeLimit;
    Clock::time_point firstAsked{}, windowUp{};
    while (Clock::now() < until && windowUp == Clock::time_point{}) {
        if (firstAsked == Clock::time_point{} && service.Connections() > 0) firstAsked = Clock::now();
        if (QFileInfo::exists(run.idleFile())) windowUp = Clock::now();
        if (run.ended()) break;
        std::this_thread::sleep_for(milliseconds(5));
    }
    ASSERT_TRUE(run.ended(kTimeLimit)) << "the program did not end";
    ASSERT_EQ(run.howEnded(), "exit code 0") << run.output().toStdString();
    ASSERT_NE(windowUp, Clock::time_point{}) << "the window never came up\n" << run.output().toStdString();
    ASSERT_NE(firstAsked, Clock::time_point{}) << "the start never asked the service";
    // Asked once; every later request of the start to that host was not made.
    EXPECT_EQ(service.Connections(), 1);
    // An upper bound only: one time-out and 2 s for the rest of the start after it.
    const auto waited = std::chrono::duration_cast<milliseconds>(windowUp - firstAsked).count();
    EXPECT_LT(waited, kTimeoutMs + 2000) << "the window came up " << waited << " ms after the service was first asked";
}

} // namespace
