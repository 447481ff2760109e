// The program as a process, offscreen, with a settings file of one tank "Reef" at salinity 35.2.
// A termination request (SIGTERM, SIGINT: the session's close) at any moment of the start-up
// ends it with exit code 0, and the settings file is then either as it was or exactly what a
// normal close after a complete start writes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <csignal>
#include <thread>
#include <unistd.h>
#include <vector>

#include "storage/SettingsFile.h"
#include "support/ProgramProcess.h"
#include "support/SettingsFixture.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Long enough for a start under heavy load; the tests never wait for it unless the program hangs.
constexpr auto kTimeLimit = std::chrono::seconds(60);

// Waits until the program catches SIGTERM. It must do so first of all, before it builds its
// application object: an event loop's wake-up file (an eventfd) open while SIGTERM is not caught
// yet is a fault. Empty when the program caught it in time, else what went wrong.
std::string waitForHandler(ProgramProcess& run) {
    const QString status = QStringLiteral("/proc/%1/status").arg(run.pid());
    const QString fds = QStringLiteral("/proc/%1/fd").arg(run.pid());
    const auto until = Clock::now() + kTimeLimit;
    while (Clock::now() < until) {
        bool eventLoopFile = false;
        for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            char target[256] = {};
            const QByteArray link = QFile::encodeName(fds + QLatin1Char('/') + fd);
            if (::readlink(link.constData(), target, sizeof target - 1) > 0 && std::strstr(target, "eventfd")) eventLoopFile = true;
        }
        bool caught = false;
        for (const QByteArray& line : ReadWholeFile(status).split('\n'))
            if (line.startsWith("SigCgt:")) caught = line.mid(7).trimmed().toULongLong(nullptr, 16) & (1ull << (SIGTERM - 1));
        if (caught) return {};
        if (run.ended()) return "ended before it caught SIGTERM (" + run.howEnded() + ")";
        if (eventLoopFile) return "opened an event loop before it caught SIGTERM";
        std::this_thread::sleep_for(milliseconds(1));
    }
    return "did not catch SIGTERM within the time limit";
}

// The settings file's bytes with the run's own folder replaced: everything else must be equal.
QByteArray withoutRunFolder(QByteArray bytes, const ProgramProcess& run) {
    return bytes.replace(QFile::encodeName(run.root()), "<run>");
}

class ProgramStart : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(QFileInfo(QStringLiteral(ORLO_PROGRAM)).isExecutable()) << "the program is missing: " ORLO_PROGRAM;
        ASSERT_TRUE(QFileInfo::exists(QStringLiteral("/proc/self/status"))) << "this test needs /proc";
        dir_ = new QTemporaryDir;
        ASSERT_TRUE(dir_->isValid());
        initial_ = SettingsFileOfTanks(dir_->filePath(QStringLiteral("template")), {{QStringLiteral("Reef"), 400, 40, 35.2}}, 35.2);
        ASSERT_FALSE(initial_.isEmpty()) << "the settings file of the test could not be written";
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    // A run in a new folder with the settings file of one tank.
    static std::unique_ptr<ProgramProcess> prepare(const QString& name) {
        auto run = std::make_unique<ProgramProcess>(dir_->filePath(name));
        if (!WriteWholeFile(run->settingsPath(), initial_)) return nullptr;
        return run;
    }

    static QTemporaryDir* dir_;
    static QByteArray initial_;
};
QTemporaryDir* ProgramStart::dir_ = nullptr;
QByteArray ProgramStart::initial_;

// A start and a normal close after the window is shown: what every termination must leave.
TEST_F(ProgramStart, ANormalCloseAfterTheStartWritesTheSettingsItRead) {
    std::vector<QByteArray> written;
    for (const char* name : {"reference1", "reference2"}) {
        auto run = prepare(QString::fromLatin1(name));
        ASSERT_TRUE(run && run->start(QStringLiteral(ORLO_PROGRAM), {"ORLO_QUIT_WHEN_IDLE=1"}));
        ASSERT_TRUE(run->ended(kTimeLimit)) << "the program did not end within the time limit";
        ASSERT_EQ(run->howEnded(), "exit code 0") << run->output().toStdString();
        written.push_back(withoutRunFolder(ReadWholeFile(run->settingsPath()), *run));
    }
    // The same file each time: the reference of the termination test.
    ASSERT_EQ(written[0], written[1]);
    QStringList lines;
    for (const QByteArray& line : written[0].split('\n')) lines.append(QString::fromLatin1(line).remove(QLatin1Char('\r')));
    ASSERT_GE(lines.size(), kSettingsLineCount);
    EXPECT_EQ(lines[0], QStringLiteral("35.2"));
    EXPECT_EQ(lines[29], QStringLiteral("400 40 Reef"));
    EXPECT_EQ(lines[160], QStringLiteral("<run>/data/OrloCalculator"));
}

// SIGTERM or SIGINT at many moments of the start-up, counted from the program's start: every 20 ms
// over the first second, later ones, and after the window is shown; several runs at a time. A
// signal is sent only once the program catches it: before that it is still being loaded.
TEST_F(ProgramStart, ATerminationRequestAtAnyMomentEndsTheProgramAsANormalCloseDoes) {
    QByteArray reference;
    {
        auto run = prepare(QStringLiteral("reference"));
        ASSERT_TRUE(run && run->start(QStringLiteral(ORLO_PROGRAM), {"ORLO_QUIT_WHEN_IDLE=1"}));
        ASSERT_TRUE(run->ended(kTimeLimit));
        ASSERT_EQ(run->howEnded(), "exit code 0") << run->output().toStdString();
        reference = withoutRunFolder(ReadWholeFile(run->settingsPath()), *run);
    }
    struct Case {
        int signal;
        int afterMs; // -1: once the window is shown and the event loop idle
    };
    std::vector<Case> cases;
    for (int ms = 0; ms < 1000; ms += 20) cases.push_back({SIGTERM, ms});
    for (int ms : {1000, 2000}) cases.push_back({SIGTERM, ms});
    for (int ms : {100, 500}) cases.push_back({SIGINT, ms});
    cases.push_back({SIGTERM, -1});
    cases.push_back({SIGINT, -1});

    std::vector<std::string> faults(cases.size());
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < cases.size(); i = next++) {
            const Case& c = cases[i];
            std::string& fault = faults[i];
            auto run = prepare(QStringLiteral("run%1").arg(i));
            const auto started = Clock::now();
            if (!run || !run->start(QStringLiteral(ORLO_PROGRAM), {})) {
                fault = "could not be started";
                continue;
            }
            fault = waitForHandler(*run);
            if (!fault.empty()) continue;
            if (c.afterMs >= 0) {
                std::this_thread::sleep_until(started + milliseconds(c.afterMs));
            } else if (!run->waitForFile(run->idleFile(), kTimeLimit)) {
                fault = "never became idle (" + run->howEnded() + ")";
                continue;
            }
            run->signal(c.signal);
            if (!run->ended(kTimeLimit)) {
                fault = "did not end within the time limit";
                continue;
            }
            const QByteArray after = ReadWholeFile(run->settingsPath());
            if (run->howEnded() != "exit code 0")
                fault = run->howEnded();
            else if (after != initial_ && withoutRunFolder(after, *run) != reference)
                fault = "the settings file is neither as it was nor what a normal close writes";
            else if (c.afterMs < 0 && withoutRunFolder(after, *run) != reference)
                fault = "a close with the window shown did not write the settings";
            if (!fault.empty()) fault += "\n" + run->output().toStdString();
        }
    };
    const unsigned workers = std::clamp(std::thread::hardware_concurrency() / 2, 2u, 6u);
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w) pool.emplace_back(work);
    for (std::thread& t : pool) t.join();
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_TRUE(faults[i].empty()) << (cases[i].signal == SIGTERM ? "SIGTERM" : "SIGINT") << " at "
                                       << (cases[i].afterMs < 0 ? std::string("idle") : std::to_string(cases[i].afterMs) + " ms")
                                       << ": " << faults[i];
    }
}

} // namespace
