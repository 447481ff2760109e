#pragma once
// Refreshes: calls that only bring what the pages show up to date with the program's state, so
// that running one once after several calls shows what each call would have shown. While a
// THeldRefreshes lives (the start-up applying the settings file and painting the pages), a call of
// a refresh waits, once per refresh; when the outermost hold ends the waiting refreshes run in the
// order of their last calls, so that the one called last has the last word.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

class TRefreshes {
public:
    // Runs refresh (which key names: its owner) now, or, while held, once at the end of the hold.
    void run(const void* key, std::function<void()> refresh) {
        if (holds_ > 0) {
            waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(), [key](const Waiting& w) { return w.first == key; }),
                           waiting_.end());
            waiting_.emplace_back(key, std::move(refresh));
            return;
        }
        if (refresh) refresh();
    }
    bool held() const { return holds_ > 0; }

private:
    friend class THeldRefreshes;
    using Waiting = std::pair<const void*, std::function<void()>>;
    // Holds are counted: a refresh may start another hold (a page made late).
    int holds_ = 0;
    std::vector<Waiting> waiting_;
};

// Holds the refreshes for its lifetime.
class THeldRefreshes {
public:
    explicit THeldRefreshes(TRefreshes& refreshes) : refreshes_(refreshes) { ++refreshes_.holds_; }
    ~THeldRefreshes() {
        if (--refreshes_.holds_ > 0) return;
        // A waiting refresh may call another: it runs at once, the hold being over.
        for (auto& [key, refresh] : std::exchange(refreshes_.waiting_, {})) refreshes_.run(key, std::move(refresh));
    }
    THeldRefreshes(const THeldRefreshes&) = delete;
    THeldRefreshes& operator=(const THeldRefreshes&) = delete;

private:
    TRefreshes& refreshes_;
};
