#pragma once
// Counts the busy cursor's shows and restores for its lifetime, then puts back the hooks it
// replaced (the program's own in a widget test).
#include "core/BusyHook.h"

struct BusyCount {
    int shown = 0, restored = 0;
    BusyCount() : previous_(SetBusyCursorHooks([this] { ++shown; }, [this] { ++restored; })) {}
    ~BusyCount() { SetBusyCursorHooks(std::move(previous_.show), std::move(previous_.restore)); }
    BusyCount(const BusyCount&) = delete;
    BusyCount& operator=(const BusyCount&) = delete;
    bool busy() const { return shown > restored; }

private:
    BusyCursorHooks previous_;
};
