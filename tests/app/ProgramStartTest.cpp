// The program as a process, offscreen, with a settings file of one tank "Reef" at salinity 35.2.
// A termination request (SIGTERM, SIGINT: the session's close) at any moment of the start-up
// ends it with exit code 0, and the settings file is then either as it was or exactly what a
// normal close after a complete start writes.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/AppState.h"
#include "core/FormatSettings.h"
#include "core/Units.h"
#include "core/Version.h"
#include "i18n/TextTable.h"
#include "storage/SecretStore.h"
#include "storage/SettingsFile.h"
#include "storage/TextFile.h"
#include "tables/BuiltInTables.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Long enough for a start under heavy load; the tests never wait for it unless the program hangs.
constexpr auto kTimeLimit = std::chrono::seconds(60);

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// One start of the program in a home of its own: data and configuration folders, the settings
// file given, its output in a log file.
class ProgramRun {
public:
    explicit ProgramRun(const QString& root) : root_(root) {
        QDir().mkpath(dataFolder());
        QDir().mkpath(root_ + QStringLiteral("/config"));
        QDir().mkpath(root_ + QStringLiteral("/runtime"));
        QFile::setPermissions(root_ + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    ~ProgramRun() {
        if (pidfd_ >= 0) {
            if (!exited_) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, nullptr, 0);
            }
            ::close(pidfd_);
        }
    }
    QString dataFolder() const { return root_ + QStringLiteral("/data/OrloCalculator"); }
    QString settingsPath() const { return dataFolder() + QStringLiteral("/Korvi.ini"); }
    QString idleFile() const { return root_ + QStringLiteral("/idle"); }
    QString log() const { return QString::fromLocal8Bit(readAll(root_ + QStringLiteral("/output.txt"))); }
    const QString& root() const { return root_; }

    // Starts the program; false when it cannot be started.
    bool start(const QString& program, const std::vector<QByteArray>& extraEnvironment) {
        std::vector<QByteArray> env = {
            "QT_QPA_PLATFORM=offscreen",
            "XDG_DATA_HOME=" + QFile::encodeName(root_ + QStringLiteral("/data")),
            "XDG_CONFIG_HOME=" + QFile::encodeName(root_ + QStringLiteral("/config")),
            "XDG_RUNTIME_DIR=" + QFile::encodeName(root_ + QStringLiteral("/runtime")),
            "HOME=" + QFile::encodeName(root_),
            "ORLO_IDLE_FILE=" + QFile::encodeName(idleFile()),
        };
        for (char** e = environ; *e; ++e) {
            const QByteArray entry(*e);
            for (const char* kept : {"PATH=", "LANG=", "LC_ALL=", "TZ="})
                if (entry.startsWith(kept)) env.push_back(entry);
        }
        env.insert(env.end(), extraEnvironment.begin(), extraEnvironment.end());
        std::vector<char*> envp;
        for (QByteArray& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        QByteArray path = QFile::encodeName(program);
        char* argv[] = {path.data(), nullptr};
        const QByteArray out = QFile::encodeName(root_ + QStringLiteral("/output.txt"));
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int rc = posix_spawn(&pid_, path.constData(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) return false;
        pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
        return pidfd_ >= 0;
    }

    // Waits until the program catches SIGTERM. It must do so first of all, before it builds its
    // application object: an event loop's wake-up file (an eventfd) open while SIGTERM is not
    // caught yet is a fault. Empty when the program caught it in time, else what went wrong.
    std::string waitForHandler() {
        const QString status = QStringLiteral("/proc/%1/status").arg(pid_);
        const QString fds = QStringLiteral("/proc/%1/fd").arg(pid_);
        const auto until = Clock::now() + kTimeLimit;
        while (Clock::now() < until) {
            bool eventLoopFile = false;
            for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
                char target[256] = {};
                const QByteArray link = QFile::encodeName(fds + QLatin1Char('/') + fd);
                if (::readlink(link.constData(), target, sizeof target - 1) > 0 && std::strstr(target, "eventfd")) eventLoopFile = true;
            }
            bool caught = false;
            for (const QByteArray& line : readAll(status).split('\n'))
                if (line.startsWith("SigCgt:")) caught = line.mid(7).trimmed().toULongLong(nullptr, 16) & (1ull << (SIGTERM - 1));
            if (caught) return {};
            if (ended(milliseconds(0))) return "ended before it caught SIGTERM (" + howEnded() + ")";
            if (eventLoopFile) return "opened an event loop before it caught SIGTERM";
            std::this_thread::sleep_for(milliseconds(1));
        }
        return "did not catch SIGTERM within the time limit";
    }
    // Waits until the idle file appears (the window is shown and the event loop idle).
    bool waitForIdle() {
        const auto until = Clock::now() + kTimeLimit;
        while (Clock::now() < until) {
            if (QFileInfo::exists(idleFile())) return true;
            if (ended(milliseconds(0))) return false;
            std::this_thread::sleep_for(milliseconds(2));
        }
        return false;
    }
    void signal(int number) { ::kill(pid_, number); }

    // Waits for the end; false when the time ran out.
    bool ended(milliseconds within) {
        if (exited_) return true;
        pollfd p{pidfd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(within.count())) <= 0) return false;
        ::waitpid(pid_, &status_, 0);
        exited_ = true;
        return true;
    }
    bool waitForEnd() { return ended(std::chrono::duration_cast<milliseconds>(kTimeLimit)); }
    // "exit code 0", "exit code 1", "killed by signal 15".
    std::string howEnded() const {
        if (!exited_) return "still running";
        if (WIFEXITED(status_)) return "exit code " + std::to_string(WEXITSTATUS(status_));
        return "killed by signal " + std::to_string(WTERMSIG(status_));
    }

private:
    QString root_;
    pid_t pid_ = -1;
    int pidfd_ = -1;
    int status_ = 0;
    bool exited_ = false;
};

// The settings file's bytes with the run's own folder replaced: everything else must be equal.
QByteArray withoutRunFolder(QByteArray bytes, const ProgramRun& run) {
    return bytes.replace(QFile::encodeName(run.root()), "<run>");
}

// The settings file of one tank "Reef" at salinity 35.2, written by the settings file itself
// from a fresh installation's start values, with the running version (no version history).
QByteArray ReefSettingsFile(const QString& folder) {
    FillUiTextTable();
    FillBuiltInTables();
    InitFormatSettings();
    TSettingsModel model;
    AppState state;
    MemorySecretStore secrets;
    // Fixed identifiers, so that every run's file is the same.
    model.LocalUserID = QStringLiteral("5A4B3C2D-1E0F-4A3B-8C9D-0E1F2A3B4C5D");
    model.LastTankID = QStringLiteral("0F1E2D3C-4B5A-4968-8776-655443322110-0001-000000000001");
    TSettingsFile file(model, state, secrets);
    file.Folders.DefaultDataFolder = folder;
    file.Folders.StartFolder = folder + QStringLiteral("/start");
    file.Folders.SettingsFolder = folder;
    QDir().mkpath(folder);
    if (!WriteTextFileLines(folder + QStringLiteral("/Korvi.ini"), {}) || !file.LoadIniFile()) return {};
    Language = 2;
    state.Units.System = 1;
    model.DataFolder = folder; // gone when the program starts: each run keeps its own
    model.OwnVersionText = ProgramVersionText();
    model.StoredVersionText = ProgramVersionText();
    model.SESalinity = 35.2;
    model.SelectedTankAtStart = 0;
    TTAnkRec& reef = state.TankList[0];
    reef.name = QStringLiteral("Reef");
    reef.Vol = 400;
    reef.WWvol = 40;
    reef.salActual = 35.2;
    reef.salTarget = 35.2;
    model.TankChooser = {reef.name};
    if (!file.SaveIniFile()) return {};
    const QByteArray bytes = readAll(folder + QStringLiteral("/Korvi.ini"));
    QDir(folder).removeRecursively();
    return bytes;
}

class ProgramStart : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(QFileInfo(QStringLiteral(ORLO_PROGRAM)).isExecutable()) << "the program is missing: " ORLO_PROGRAM;
        ASSERT_TRUE(QFileInfo::exists(QStringLiteral("/proc/self/status"))) << "this test needs /proc";
        dir_ = new QTemporaryDir;
        ASSERT_TRUE(dir_->isValid());
        initial_ = ReefSettingsFile(dir_->filePath(QStringLiteral("template")));
        ASSERT_FALSE(initial_.isEmpty()) << "the settings file of the test could not be written";
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    // A run in a new folder with the settings file of one tank.
    static std::unique_ptr<ProgramRun> prepare(const QString& name) {
        auto run = std::make_unique<ProgramRun>(dir_->filePath(name));
        if (!writeAll(run->settingsPath(), initial_)) return nullptr;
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
        ASSERT_TRUE(run->waitForEnd()) << "the program did not end within the time limit";
        ASSERT_EQ(run->howEnded(), "exit code 0") << run->log().toStdString();
        written.push_back(withoutRunFolder(readAll(run->settingsPath()), *run));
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
        ASSERT_TRUE(run->waitForEnd());
        ASSERT_EQ(run->howEnded(), "exit code 0") << run->log().toStdString();
        reference = withoutRunFolder(readAll(run->settingsPath()), *run);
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
            fault = run->waitForHandler();
            if (!fault.empty()) continue;
            if (c.afterMs >= 0) {
                std::this_thread::sleep_until(started + milliseconds(c.afterMs));
            } else if (!run->waitForIdle()) {
                fault = "never became idle (" + run->howEnded() + ")";
                continue;
            }
            run->signal(c.signal);
            if (!run->waitForEnd()) {
                fault = "did not end within the time limit";
                continue;
            }
            const QByteArray after = readAll(run->settingsPath());
            if (run->howEnded() != "exit code 0")
                fault = run->howEnded();
            else if (after != initial_ && withoutRunFolder(after, *run) != reference)
                fault = "the settings file is neither as it was nor what a normal close writes";
            else if (c.afterMs < 0 && withoutRunFolder(after, *run) != reference)
                fault = "a close with the window shown did not write the settings";
            if (!fault.empty()) fault += "\n" + run->log().toStdString();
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
