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

// A termination request at one moment: the signal and when, counted from the program's start
// (-1: once the window is shown and the event loop idle).
struct Moment {
    int signal;
    int afterMs;
};

std::string describe(const Moment& m) {
    return std::string(m.signal == SIGTERM ? "SIGTERM" : "SIGINT") + " at " +
           (m.afterMs < 0 ? std::string("idle") : std::to_string(m.afterMs) + " ms");
}

class ProgramStart : public ::testing::Test {
protected:
    // The settings file of one tank, and what a normal close after a complete start makes of it
    // (twice the same, or no termination could be compared with it).
    static void SetUpTestSuite() {
        ASSERT_TRUE(QFileInfo(QStringLiteral(ORLO_PROGRAM)).isExecutable()) << "the program is missing: " ORLO_PROGRAM;
        ASSERT_TRUE(QFileInfo::exists(QStringLiteral("/proc/self/status"))) << "this test needs /proc";
        dir_ = new QTemporaryDir;
        ASSERT_TRUE(dir_->isValid());
        initial_ = SettingsFileOfTanks(dir_->filePath(QStringLiteral("template")), {{QStringLiteral("Reef"), 400, 40, 35.2}}, 35.2);
        ASSERT_FALSE(initial_.isEmpty()) << "the settings file of the test could not be written";
        std::vector<QByteArray> written;
        for (const char* name : {"reference1", "reference2"}) {
            auto run = prepare(QString::fromLatin1(name));
            ASSERT_TRUE(run && run->start(QStringLiteral(ORLO_PROGRAM), {"ORLO_QUIT_WHEN_IDLE=1"}));
            ASSERT_TRUE(run->ended(kTimeLimit)) << "the program did not end within the time limit";
            ASSERT_EQ(run->howEnded(), "exit code 0") << run->output().toStdString();
            written.push_back(withoutRunFolder(ReadWholeFile(run->settingsPath()), *run));
        }
        const QList<QByteArray> first = written[0].split('\n'), second = written[1].split('\n');
        ASSERT_EQ(first.size(), second.size()) << "a normal close does not write the same file each time";
        for (qsizetype i = 0; i < first.size(); ++i)
            ASSERT_EQ(first[i].toStdString(), second[i].toStdString()) << "a normal close does not write the same file each time: line " << i + 1;
        reference_ = written[0];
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

    // Starts the program, sends the signal at the moment and checks the end: exit code 0 within
    // the time limit, the settings file as it was or as a normal close writes it (the latter
    // when the window was shown). Empty when all holds, else what went wrong. The endpoints
    // file, when given, is the installation's.
    static std::string terminate(const QString& name, const Moment& m, const QByteArray& endpoints = {}) {
        auto run = prepare(name);
        if (!run) return "the settings file could not be written";
        if (!endpoints.isEmpty()) {
            const QString conf = run->root() + QStringLiteral("/config/OrloCalculator/endpoints.conf");
            if (!QDir().mkpath(QFileInfo(conf).path()) || !WriteWholeFile(conf, endpoints)) return "no endpoints file";
        }
        const auto started = Clock::now();
        if (!run->start(QStringLiteral(ORLO_PROGRAM))) return "could not be started";
        if (std::string fault = waitForHandler(*run); !fault.empty()) return fault;
        if (m.afterMs >= 0) std::this_thread::sleep_until(started + milliseconds(m.afterMs));
        else if (!run->waitForFile(run->idleFile(), kTimeLimit)) return "never became idle (" + run->howEnded() + ")";
        run->signal(m.signal);
        std::string fault;
        if (!run->ended(kTimeLimit)) {
            fault = "did not end within the time limit";
        } else if (run->howEnded() != "exit code 0") {
            fault = run->howEnded();
        } else {
            const QByteArray after = ReadWholeFile(run->settingsPath());
            const bool closedNormally = withoutRunFolder(after, *run) == reference_;
            if (after != initial_ && !closedNormally) fault = "the settings file is neither as it was nor what a normal close writes";
            else if (m.afterMs < 0 && !closedNormally) fault = "a close with the window shown did not write the settings";
        }
        return fault.empty() ? fault : fault + "\n" + run->output().toStdString();
    }
    // The moments, several runs at a time; one failure per moment that went wrong.
    static void terminateAtEach(const std::vector<Moment>& moments, const QString& prefix, const QByteArray& endpoints = {}) {
        std::vector<std::string> faults(moments.size());
        std::atomic<size_t> next{0};
        const auto work = [&] {
            for (size_t i = next++; i < moments.size(); i = next++)
                faults[i] = terminate(prefix + QString::number(i), moments[i], endpoints);
        };
        const unsigned workers = std::clamp(std::thread::hardware_concurrency() / 2, 2u, 6u);
        std::vector<std::thread> pool;
        for (unsigned w = 0; w < workers; ++w) pool.emplace_back(work);
        for (std::thread& t : pool) t.join();
        for (size_t i = 0; i < moments.size(); ++i) EXPECT_TRUE(faults[i].empty()) << describe(moments[i]) << ": " << faults[i];
    }

    static QTemporaryDir* dir_;
    static QByteArray initial_;
    static QByteArray reference_;
};
QTemporaryDir* ProgramStart::dir_ = nullptr;
QByteArray ProgramStart::initial_;
QByteArray ProgramStart::reference_;

// What every termination must leave: the settings that were read, written back by the close.
TEST_F(ProgramStart, ANormalCloseAfterTheStartWritesTheSettingsItRead) {
    QStringList lines;
    for (const QByteArray& line : reference_.split('\n')) lines.append(QString::fromLatin1(line).remove(QLatin1Char('\r')));
    ASSERT_GE(lines.size(), kSettingsLineCount);
    EXPECT_EQ(lines[0], QStringLiteral("35.2"));
    EXPECT_EQ(lines[29], QStringLiteral("400 40 Reef"));
    EXPECT_EQ(lines[160], QStringLiteral("<run>/data/OrloCalculator"));
}

// SIGTERM or SIGINT at many moments of the start-up, counted from the program's start: every 20 ms
// over the first second, later ones, and after the window is shown. A signal is sent only once
// the program catches it: before that it is still being loaded.
TEST_F(ProgramStart, ATerminationRequestAtAnyMomentEndsTheProgramAsANormalCloseDoes) {
    std::vector<Moment> moments;
    for (int ms = 0; ms < 1000; ms += 20) moments.push_back({SIGTERM, ms});
    for (int ms : {1000, 2000}) moments.push_back({SIGTERM, ms});
    for (int ms : {100, 500}) moments.push_back({SIGINT, ms});
    moments.push_back({SIGTERM, -1});
    moments.push_back({SIGINT, -1});
    terminateAtEach(moments, QStringLiteral("run"));
}

// A message box of the start-up (here: a line of the endpoints file it cannot read) waits for
// nobody once the session has asked the program to end, whether the request came before the box
// opened or while it is open.
TEST_F(ProgramStart, AMessageBoxOfTheStartUpDoesNotKeepATerminatedProgramWaiting) {
    terminateAtEach({{SIGTERM, 0}, {SIGTERM, 300}, {SIGTERM, 1500}}, QStringLiteral("box"), "not a setting\n");
}

} // namespace
