#pragma once
// The measuring timer's sound behind a small interface: the program plays the resource
// "TimerSound" asynchronously through Qt Multimedia, a test records the call instead. A machine
// without sound output plays nothing and goes on.
#include <memory>

class ITimerSound {
public:
    virtual ~ITimerSound() = default;
    // Starts the sound and returns at once.
    virtual void PlayTimerSound() = 0;
};

// The player of the program (its sound is loaded at the first play).
std::unique_ptr<ITimerSound> MakeTimerSound();
