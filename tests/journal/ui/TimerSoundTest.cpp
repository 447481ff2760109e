// The measuring timer's player on ALSA devices that need no sound card: "null" takes every frame
// at once; "file" on a named pipe takes the frames only as fast as the test reads the pipe, so a
// test can hold a sound in the middle of its play.
#include <gtest/gtest.h>

#include <QResource>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <atomic>
#include <csignal>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "journal/WavFixtures.h"
#include "journal/ui/TimerSound.h"

namespace {

using namespace std::chrono_literals;
// Generous limits: the waits end on a condition, the limit only keeps a fault from hanging.
constexpr auto kLimit = 30s;

// The resource's frames, worked out from the generator: 3 x (3528 + 1984).
constexpr long long kResourceFrames = 16536;
constexpr long long kResourceBytes = 2 * kResourceFrames;

QByteArray ProgramSound() { return QResource(QStringLiteral(":/sounds/TimerSound")).uncompressedData(); }

// Runs play on a thread of its own and says whether it returned within the limit; a play that
// blocks leaves a failure, not a hung test (unblock lets it go on so that the thread ends).
bool ReturnsAtOnce(ITimerSound& sound, const std::function<void()>& unblock = [] {}) {
    std::promise<void> done;
    std::future<void> returned = done.get_future();
    std::thread t([&] {
        sound.PlayTimerSound();
        done.set_value();
    });
    const bool atOnce = returned.wait_for(kLimit) == std::future_status::ready;
    if (!atOnce) unblock();
    t.join();
    return atOnce;
}

// A named pipe as the sound device, with the smallest pipe buffer (one page).
class PipeDevice {
public:
    PipeDevice() {
        path_ = dir_.filePath(QStringLiteral("sound")).toStdString();
        if (mkfifo(path_.c_str(), 0600) != 0) return;
        // Opened for reading before the player opens it for writing, which waits for a reader.
        fd_ = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd_ >= 0) fcntl(fd_, F_SETPIPE_SZ, 4096);
    }
    ~PipeDevice() {
        stopDraining();
        if (fd_ >= 0) close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    std::string device() const { return "file:FILE=" + path_ + ",FORMAT=raw"; }

    // Reads until at least bytes came, at most the limit; what came.
    qint64 readAtLeast(qint64 bytes) {
        const auto until = std::chrono::steady_clock::now() + kLimit;
        qint64 got = 0;
        while (got < bytes && std::chrono::steady_clock::now() < until) got += readSome(100);
        return got;
    }
    // Reads all that comes on a thread of its own, until stopDraining.
    void startDraining() {
        if (draining_) return;
        draining_ = true;
        drain_ = std::thread([this] {
            while (draining_) drained_ += readSome(20);
        });
    }
    // Stops the reading after taking what the pipe still holds; all that came while draining.
    qint64 stopDraining() {
        draining_ = false;
        if (drain_.joinable()) drain_.join();
        for (qint64 n; (n = readSome(0)) > 0;) drained_ += n;
        return drained_;
    }

    // Nothing is left to read and no one holds the pipe open for writing.
    bool writerClosed() {
        pollfd p{fd_, POLLIN, 0};
        char c;
        return poll(&p, 1, 0) == 1 && (p.revents & POLLHUP) && read(fd_, &c, 1) == 0;
    }

private:
    qint64 readSome(int waitMs) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, waitMs) <= 0) return 0;
        char buf[4096];
        const ssize_t n = read(fd_, buf, sizeof buf);
        // No writer (between two plays): nothing to read until the player opens the pipe again.
        if (n <= 0 && waitMs > 0) std::this_thread::sleep_for(5ms);
        return n > 0 ? n : 0;
    }
    QTemporaryDir dir_;
    std::string path_;
    int fd_ = -1;
    std::thread drain_;
    std::atomic<bool> draining_{false};
    std::atomic<qint64> drained_{0};
};

TEST(TimerSound, PlaysItsFileToTheEndOnTheWorker) {
    using namespace wavfixture;
    struct Case {
        const char* what;
        QByteArray file;
        long long frames;
    };
    const Case cases[] = {
        {"the program's sound, 16-bit mono", ProgramSound(), kResourceFrames},
        // 8-bit stereo: 300 bytes of 2-byte frames.
        {"8-bit stereo", Wave({Fmt(1, 2, 8000, 8), Data(300)}), 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TAlsaTimerSound sound(c.file, "null");
        ASSERT_TRUE(ReturnsAtOnce(sound));
        ASSERT_TRUE(sound.WaitUntilQuiet(kLimit));
        const TTimerSoundCounts n = sound.Counts();
        EXPECT_EQ(n.Ended, 1);
        EXPECT_EQ(n.Cut, 0);
        EXPECT_EQ(n.Failed, 0);
        EXPECT_EQ(n.LastFrames, c.frames);
        // Again: the player plays each time it is asked.
        sound.PlayTimerSound();
        ASSERT_TRUE(sound.WaitUntilQuiet(kLimit));
        EXPECT_EQ(sound.Counts().Ended, 2);
    }
}

// A player on a pipe. However a test ends, the pipe is read while the player ends, so that a
// player held in the middle of a sound can end.
class TimerSoundOnAPipe : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pipe.ok()) << "a named pipe in the temporary folder";
        sound = std::make_unique<TAlsaTimerSound>(ProgramSound(), pipe.device());
    }
    void TearDown() override {
        pipe.startDraining();
        sound.reset();
    }
    PipeDevice pipe;
    std::unique_ptr<TAlsaTimerSound> sound;
};

TEST_F(TimerSoundOnAPipe, ThePlayReturnsWhileTheDeviceTakesTheFrames) {
    // The pipe holds 4096 bytes of the 33072: a play that wrote them itself would not return.
    ASSERT_TRUE(ReturnsAtOnce(*sound, [&] { pipe.startDraining(); }));
    const qint64 before = pipe.readAtLeast(4096);
    EXPECT_GE(before, 4096) << "the frames reach the device";
    pipe.startDraining();
    ASSERT_TRUE(sound->WaitUntilQuiet(kLimit));
    EXPECT_EQ(before + pipe.stopDraining(), kResourceBytes) << "every frame reached the device";
    EXPECT_EQ(sound->Counts().Ended, 1);
    EXPECT_EQ(sound->Counts().LastFrames, kResourceFrames);
}

TEST_F(TimerSoundOnAPipe, ASecondPlayDuringTheFirstStartsTheSoundOver) {
    sound->PlayTimerSound();
    // The first play is under way and cannot end: the pipe is full and no one reads it.
    ASSERT_GE(pipe.readAtLeast(4096), 4096);
    EXPECT_EQ(sound->Counts().Ended, 0);
    ASSERT_TRUE(ReturnsAtOnce(*sound, [&] { pipe.startDraining(); })) << "the second play waits for nothing";
    pipe.startDraining();
    ASSERT_TRUE(sound->WaitUntilQuiet(kLimit));
    const TTimerSoundCounts n = sound->Counts();
    EXPECT_EQ(n.Cut, 1) << "the first was broken off";
    EXPECT_EQ(n.Ended, 1) << "the second played to its end";
    EXPECT_EQ(n.Failed, 0);
    EXPECT_EQ(n.LastFrames, kResourceFrames) << "from the start";
}

TEST_F(TimerSoundOnAPipe, DestroyingThePlayerWhileItPlaysEndsTheSoundAndTheThread) {
    sound->PlayTimerSound();
    const qint64 before = pipe.readAtLeast(4096);
    ASSERT_GE(before, 4096);
    // The device goes on taking frames, as a sound card does.
    pipe.startDraining();
    sound.reset();
    const qint64 all = before + pipe.stopDraining();
    EXPECT_LE(all, kResourceBytes);
    // Once the player is gone, its thread has ended and closed the device: nothing writes to
    // the pipe any more.
    EXPECT_TRUE(pipe.writerClosed());
}

TEST(TimerSound, DestroyedAtOnceAfterAPlay) {
    // Before or while the worker takes the play.
    for (int i = 0; i < 20; ++i) {
        TAlsaTimerSound quick(ProgramSound(), "null");
        quick.PlayTimerSound();
    }
}

// A device whose open does not return (a named pipe that no one reads: opening it for writing
// waits for a reader) holds the player's end only a bounded time; the worker, let go, ends once
// the device lets it.
TEST(TimerSound, ADeviceThatHoldsItsOpenHoldsTheEndOnlyABoundedTime) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("held")).toStdString();
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << "a named pipe in the temporary folder";
    // Should the worker write once the pipe is gone, that ends its write, not the test.
    std::signal(SIGPIPE, SIG_IGN);
    auto sound = std::make_unique<TAlsaTimerSound>(ProgramSound(), "file:FILE=" + path + ",FORMAT=raw");
    sound->PlayTimerSound();
    std::this_thread::sleep_for(300ms); // the worker is in the device's open
    std::promise<void> done;
    std::future<void> destroyed = done.get_future();
    const auto start = std::chrono::steady_clock::now();
    std::thread ender([&] {
        sound.reset();
        done.set_value();
    });
    const bool bounded = destroyed.wait_for(10s) == std::future_status::ready;
    const auto waited = std::chrono::steady_clock::now() - start;
    // The pipe read: the open returns, and the worker (let go or not) ends.
    const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ender.join();
    EXPECT_TRUE(bounded) << "the end waited for the device";
    EXPECT_LT(waited, 5s);
    const auto until = std::chrono::steady_clock::now() + kLimit;
    bool writerClosed = false;
    while (!writerClosed && std::chrono::steady_clock::now() < until) {
        pollfd p{reader, POLLIN, 0};
        char buf[4096];
        if (poll(&p, 1, 100) == 1 && (p.revents & (POLLIN | POLLHUP))) writerClosed = read(reader, buf, sizeof buf) == 0 && (p.revents & POLLHUP);
    }
    close(reader);
    EXPECT_TRUE(writerClosed) << "the worker closed the device";
}

// What the process writes on stderr while it lives.
class StderrCapture {
public:
    StderrCapture() {
        if (file_.open()) {
            saved_ = dup(2);
            dup2(file_.handle(), 2);
        }
    }
    ~StderrCapture() { restore(); }
    QByteArray text() {
        restore();
        file_.seek(0);
        return file_.readAll();
    }

private:
    void restore() {
        if (saved_ < 0) return;
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
    }
    QTemporaryFile file_;
    int saved_ = -1;
};

TEST(TimerSound, NothingPlaysFromADeviceThatCannotBeOpenedNorFromAFileItCannotRead) {
    using namespace wavfixture;
    struct Case {
        const char* what;
        QByteArray file;
        std::string device;
        int failed;
    };
    const Case cases[] = {
        {"no such device", ProgramSound(), "orlo_no_such_device", 1},
        {"the sound cut short", ProgramSound().left(1000), "null", 0},
        {"a compressed sound", Wave({Fmt(2, 1, 8000, 4, 256), Data(512)}), "null", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TAlsaTimerSound sound(c.file, c.device);
        StderrCapture stderrText;
        ASSERT_TRUE(ReturnsAtOnce(sound));
        ASSERT_TRUE(sound.WaitUntilQuiet(kLimit));
        EXPECT_EQ(stderrText.text().toStdString(), "") << "silently";
        EXPECT_EQ(sound.Counts().Ended, 0);
        EXPECT_EQ(sound.Counts().Failed, c.failed);
        EXPECT_EQ(sound.Counts().LastFrames, 0);
        // It goes on: a further play fails the same way and nothing else happens.
        sound.PlayTimerSound();
        ASSERT_TRUE(sound.WaitUntilQuiet(kLimit));
        EXPECT_EQ(sound.Counts().Failed, 2 * c.failed);
    }
}

} // namespace
