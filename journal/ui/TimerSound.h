#pragma once
// The measuring timer's sound behind a small interface: the program plays the resource
// "TimerSound" asynchronously on ALSA, a test records the call instead. A machine without sound
// output plays nothing and goes on.
#include <QByteArray>
#include <chrono>
#include <memory>
#include <string>

class ITimerSound {
public:
    virtual ~ITimerSound() = default;
    // Starts the sound and returns at once.
    virtual void PlayTimerSound() = 0;
};

// The player of the program: the resource "TimerSound" on the device "default".
std::unique_ptr<ITimerSound> MakeTimerSound();

// What a player's plays came to so far.
struct TTimerSoundCounts {
    int Ended = 0;  // wrote every frame and drained
    int Cut = 0;    // broken off by a new play (which starts the sound over) or by the player's end
    int Failed = 0; // the device could not be opened, took not the format or failed while writing
    long long LastFrames = 0; // frames the last play wrote
};

// A WAV file in memory (8 or 16 bit PCM) played on an ALSA device. Each play opens the device,
// and a worker thread, started at the first play, writes the frames, so that a play returns at
// once. A play while the sound plays starts it over. A file it cannot read plays nothing, and a
// device that cannot be opened plays nothing: the failure is counted, nothing else. Destroying
// the player breaks off a sound that plays and ends the thread; a thread held in a device call
// that does not return is waited for a bounded time (1.5 s) and then let go.
class TAlsaTimerSound : public ITimerSound {
public:
    // device: an ALSA device name ("default", "null", ...).
    TAlsaTimerSound(QByteArray wavFile, std::string device);
    ~TAlsaTimerSound() override;
    void PlayTimerSound() override;
    // Waits until no play is asked for and none plays, at most limit; false when the limit passed.
    bool WaitUntilQuiet(std::chrono::milliseconds limit) const;
    TTimerSoundCounts Counts() const;

private:
    struct TWorker;
    std::shared_ptr<TWorker> worker_; // shared with the worker thread
};
