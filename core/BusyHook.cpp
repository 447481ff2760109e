#include "core/BusyHook.h"

namespace {
std::function<void()>& ShowHook() { static std::function<void()> f; return f; }
std::function<void()>& RestoreHook() { static std::function<void()> f; return f; }
}

BusyCursorHooks SetBusyCursorHooks(std::function<void()> show, std::function<void()> restore) {
    BusyCursorHooks previous{std::move(ShowHook()), std::move(RestoreHook())};
    ShowHook() = std::move(show);
    RestoreHook() = std::move(restore);
    return previous;
}

// Only a scope that showed the cursor restores it, so hooks installed meanwhile stay balanced.
BusyHookScope::BusyHookScope() : shown_(static_cast<bool>(ShowHook()) && static_cast<bool>(RestoreHook())) {
    if (shown_) ShowHook()();
}
BusyHookScope::~BusyHookScope() {
    if (shown_ && RestoreHook()) RestoreHook()();
}
