/*
 * Keeps independent countdowns in two parallel arrays, seconds left and a running flag: Start arms
 * an entry, Tick lowers the running ones and reports those that finish, and Stop only clears the
 * flag.
 */
#include "journal/MeasureTimers.h"

bool TMeasureTimers::Start(int n, int minutes, int seconds) {
    if (!valid(n)) return false;
    if (minutes < 0 || minutes > kMeasureTimerMaxMinutes || seconds < 0 || seconds > kMeasureTimerMaxSeconds) return false;
    const int total = minutes * 60 + seconds;
    // A zero total would otherwise count as running and be reported by the next Tick.
    if (total <= 0) return false;
    remaining_[static_cast<size_t>(n)] = total;
    running_[static_cast<size_t>(n)] = true;
    return true;
}

void TMeasureTimers::Stop(int n) {
    if (valid(n)) running_[static_cast<size_t>(n)] = false;
}

bool TMeasureTimers::AnyRunning() const {
    for (const bool r : running_)
        if (r) return true;
    return false;
}

std::vector<int> TMeasureTimers::Tick() {
    std::vector<int> done;
    for (int n = 0; n < kMeasureTimerCount; ++n) {
        const auto i = static_cast<size_t>(n);
        if (!running_[i]) continue;
        // A countdown started with 1 second therefore finishes on the first tick after Start.
        if (--remaining_[i] <= 0) {
            remaining_[i] = 0;
            running_[i] = false;
            done.push_back(n);
        }
    }
    return done;
}

QString TMeasureTimers::Display(int remainingSeconds) {
    return QString::number(remainingSeconds / 60) + QLatin1Char(':') + QString::number(remainingSeconds % 60) +
           QStringLiteral(" sec");
}
