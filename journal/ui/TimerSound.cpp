#include "journal/ui/TimerSound.h"

#include <QResource>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "journal/WavFile.h"

namespace {
// How much sound the device holds ahead, and how much one write gives it: the worker looks for a
// new play or the player's end between two writes.
constexpr unsigned kLatencyMicroseconds = 100000;
constexpr int kWritesPerSecond = 20;
// How long the player's end waits for the worker. A device whose open or drain does not return
// (a sound server that hangs) would otherwise hold the program's exit; the worker is then let go
// and ends with the process.
constexpr auto kEndWait = std::chrono::milliseconds(1500);

// alsa-lib reports its errors on stderr; a machine without sound output would get lines at each
// play, where the timer goes on silently.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
} // namespace

struct TAlsaTimerSound::TWorker {
    enum class TEnd { Ended, Cut, Failed };

    QByteArray file;
    std::optional<TPcmWav> wav;
    std::string device;

    mutable std::mutex lock;
    mutable std::condition_variable changed;
    bool asked = false;   // a play waits to start
    bool playing = false; // the worker writes a play
    bool quit = false;    // the player ends
    bool ended = false;   // the worker has left its loop
    TTimerSoundCounts counts;
    std::thread thread;

    bool breakOff() const {
        std::lock_guard l(lock);
        return asked || quit;
    }

    TEnd playOnce(long long& frames) const {
        snd_pcm_t* pcm = nullptr;
        // Opened without waiting: a sound card that another program holds would keep a waiting
        // open, and the player's end with it, until that program lets it go. The writes wait.
        if (snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
            return TEnd::Failed;
        if (snd_pcm_nonblock(pcm, 0) < 0) {
            snd_pcm_close(pcm);
            return TEnd::Failed;
        }
        const snd_pcm_format_t format = wav->BitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
        if (snd_pcm_set_params(pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED, static_cast<unsigned>(wav->Channels),
                               static_cast<unsigned>(wav->FrameRate), 1, kLatencyMicroseconds) < 0) {
            snd_pcm_close(pcm);
            return TEnd::Failed;
        }
        const char* at = file.constData() + wav->DataOffset;
        const qint64 step = std::max(1, wav->FrameRate / kWritesPerSecond);
        qint64 left = wav->Frames;
        while (left > 0) {
            if (breakOff()) {
                snd_pcm_drop(pcm);
                snd_pcm_close(pcm);
                return TEnd::Cut;
            }
            snd_pcm_sframes_t n = snd_pcm_writei(pcm, at, static_cast<snd_pcm_uframes_t>(std::min(left, step)));
            if (n < 0) n = snd_pcm_recover(pcm, static_cast<int>(n), 1);
            if (n < 0) {
                snd_pcm_drop(pcm);
                snd_pcm_close(pcm);
                return TEnd::Failed;
            }
            frames += n;
            left -= n;
            at += n * wav->FrameBytes();
        }
        snd_pcm_drain(pcm);
        snd_pcm_close(pcm);
        return TEnd::Ended;
    }

    void run() {
        std::unique_lock l(lock);
        for (;;) {
            changed.wait(l, [this] { return asked || quit; });
            if (quit) {
                ended = true;
                changed.notify_all();
                return;
            }
            asked = false;
            playing = true;
            l.unlock();
            long long frames = 0;
            const TEnd end = playOnce(frames);
            l.lock();
            playing = false;
            counts.LastFrames = frames;
            ++(end == TEnd::Ended ? counts.Ended : end == TEnd::Cut ? counts.Cut : counts.Failed);
            changed.notify_all();
        }
    }
};

TAlsaTimerSound::TAlsaTimerSound(QByteArray wavFile, std::string device) : worker_(std::make_shared<TWorker>()) {
    static std::once_flag quiet;
    std::call_once(quiet, [] { snd_lib_error_set_handler(IgnoreAlsaError); });
    worker_->file = std::move(wavFile);
    worker_->wav = ReadPcmWav(worker_->file);
    worker_->device = std::move(device);
}

TAlsaTimerSound::~TAlsaTimerSound() {
    std::unique_lock l(worker_->lock);
    worker_->quit = true;
    worker_->changed.notify_all();
    if (!worker_->thread.joinable()) return;
    const bool ended = worker_->changed.wait_for(l, kEndWait, [w = worker_.get()] { return w->ended; });
    l.unlock();
    // A worker held in the device keeps its own share of the state and goes on its own.
    if (ended) worker_->thread.join();
    else worker_->thread.detach();
}

void TAlsaTimerSound::PlayTimerSound() {
    if (!worker_->wav || worker_->wav->Frames == 0) return;
    std::lock_guard l(worker_->lock);
    worker_->asked = true;
    if (!worker_->thread.joinable()) worker_->thread = std::thread([w = worker_] { w->run(); });
    worker_->changed.notify_all();
}

bool TAlsaTimerSound::WaitUntilQuiet(std::chrono::milliseconds limit) const {
    std::unique_lock l(worker_->lock);
    return worker_->changed.wait_for(l, limit, [w = worker_.get()] { return !w->asked && !w->playing; });
}

TTimerSoundCounts TAlsaTimerSound::Counts() const {
    std::lock_guard l(worker_->lock);
    return worker_->counts;
}

std::unique_ptr<ITimerSound> MakeTimerSound() {
    // The resource lies in the program's memory; uncompressed, the array only points at it.
    return std::make_unique<TAlsaTimerSound>(QResource(QStringLiteral(":/sounds/TimerSound")).uncompressedData(),
                                             "default");
}
