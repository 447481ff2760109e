#pragma once
// The busy cursor of model code. Model code knows no widgets, so the user interface installs
// the two hooks once at start; without them (tools, model tests) a BusyHookScope does nothing.
#include <functional>

struct BusyCursorHooks {
    std::function<void()> show, restore;
};
// Installs the two hooks and gives back those they replace.
BusyCursorHooks SetBusyCursorHooks(std::function<void()> show, std::function<void()> restore);

// Shows the busy cursor for its lifetime and restores the previous one.
class BusyHookScope {
public:
    BusyHookScope();
    ~BusyHookScope();
    BusyHookScope(const BusyHookScope&) = delete;
    BusyHookScope& operator=(const BusyHookScope&) = delete;

private:
    bool shown_;
};
