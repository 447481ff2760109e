#pragma once
// The five countdowns of the measuring timer, for the waiting times of test kits. Each tick is
// one second; the form's 1000 ms timer gives the ticks.
#include <QString>
#include <array>
#include <vector>

constexpr int kMeasureTimerCount = 5;
// The longest countdown: the editors take 0..120 minutes and 0..59 seconds.
constexpr int kMeasureTimerMaxMinutes = 120, kMeasureTimerMaxSeconds = 59;

class TMeasureTimers {
public:
    // Starts countdown n (0..4) with minutes and seconds; false, and nothing starts, for 0 seconds
    // in all, or minutes or seconds outside the editors' ranges (a hand-edited settings file).
    bool Start(int n, int minutes, int seconds);
    void Stop(int n);
    bool Running(int n) const { return valid(n) && running_[static_cast<size_t>(n)]; }
    bool AnyRunning() const;
    int Remaining(int n) const { return valid(n) ? remaining_[static_cast<size_t>(n)] : 0; }
    // One second: every running countdown drops by 1; those that reach 0 stop and are returned.
    std::vector<int> Tick();
    // The display of a running countdown: whole minutes, ":", the seconds left over and " sec".
    static QString Display(int remainingSeconds);

private:
    static bool valid(int n) { return n >= 0 && n < kMeasureTimerCount; }
    std::array<int, kMeasureTimerCount> remaining_{};
    std::array<bool, kMeasureTimerCount> running_{};
};
