#pragma once
// One start of the program (or another Qt program) as a process, offscreen, in a home of its own:
// data, configuration and runtime folders below one root, its output in a file there. For the
// tests and benchmarks that start whole processes. Header only: the benchmarks use it without
// the test libraries. Waits are for conditions (the process ended, a file appeared), each with
// a time limit.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

inline QByteArray ReadWholeFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ProgramProcess {
public:
    using Clock = std::chrono::steady_clock;
    using milliseconds = std::chrono::milliseconds;

    // dataHome: the data folders of another run, for two runs on the same data (its own by default).
    explicit ProgramProcess(const QString& root, const QString& dataHome = {})
        : root_(root), dataHome_(dataHome.isEmpty() ? root + QStringLiteral("/data") : dataHome) {
        QDir().mkpath(dataFolder());
        QDir().mkpath(root_ + QStringLiteral("/config"));
        QDir().mkpath(root_ + QStringLiteral("/runtime"));
        QFile::setPermissions(root_ + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    ~ProgramProcess() {
        if (pidfd_ < 0) return;
        if (!exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(pidfd_);
    }
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    const QString& root() const { return root_; }
    const QString& dataHome() const { return dataHome_; }
    QString dataFolder() const { return dataHome_ + QStringLiteral("/OrloCalculator"); }
    QString settingsPath() const { return dataFolder() + QStringLiteral("/Korvi.ini"); }
    QString idleFile() const { return root_ + QStringLiteral("/idle"); }
    QString output() const { return QString::fromLocal8Bit(ReadWholeFile(root_ + QStringLiteral("/output.txt"))); }
    pid_t pid() const { return pid_; }

    // Starts the program with the folders of this home, the idle file (ORLO_IDLE_FILE) and the
    // given variables; PATH, LANG, LC_ALL and TZ come from this process. False when it cannot start.
    bool start(const QString& program, const std::vector<QByteArray>& variables = {}) {
        std::vector<QByteArray> env = {
            "QT_QPA_PLATFORM=offscreen",
            "XDG_DATA_HOME=" + QFile::encodeName(dataHome_),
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
        env.insert(env.end(), variables.begin(), variables.end());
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
        started_ = Clock::now();
        const int rc = posix_spawn(&pid_, path.constData(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) return false;
        pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
        return pidfd_ >= 0;
    }

    void signal(int number) { ::kill(pid_, number); }

    // True once the process has ended, waiting at most `within` for it.
    bool ended(milliseconds within = milliseconds(0)) {
        if (exited_) return true;
        pollfd p{pidfd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(within.count())) <= 0) return false;
        rusage usage{};
        ::wait4(pid_, &status_, 0, &usage);
        wall_ = Clock::now() - started_;
        cpu_ = std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
        exited_ = true;
        return true;
    }
    // Waits until the file exists; false when the process ended first or the time ran out.
    bool waitForFile(const QString& path, milliseconds limit) {
        const auto until = Clock::now() + limit;
        while (Clock::now() < until) {
            if (QFileInfo::exists(path)) return true;
            if (ended()) return false;
            std::this_thread::sleep_for(milliseconds(2));
        }
        return false;
    }
    // "exit code 0", "killed by signal 15", "still running".
    std::string howEnded() const {
        if (!exited_) return "still running";
        if (WIFEXITED(status_)) return "exit code " + std::to_string(WEXITSTATUS(status_));
        return "killed by signal " + std::to_string(WTERMSIG(status_));
    }
    // From the start to the end, and the process's processor time (user and system).
    Clock::duration wallTime() const { return wall_; }
    std::chrono::microseconds cpuTime() const { return cpu_; }

private:
    QString root_;
    QString dataHome_;
    pid_t pid_ = -1;
    int pidfd_ = -1;
    int status_ = 0;
    bool exited_ = false;
    Clock::time_point started_;
    Clock::duration wall_{};
    std::chrono::microseconds cpu_{};
};
