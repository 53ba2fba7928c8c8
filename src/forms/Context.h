#pragma once

namespace store {
struct SharedState;
}
class WindowRegistry;

namespace platform {
class Dialogs;
class Clock;
class SingleInstance;
} // namespace platform

// What every window is given: the shared state, the boxes, the clock, the other windows and the
// single-instance check.
struct Context
{
    store::SharedState& state;
    platform::Dialogs& dialogs;
    platform::Clock& clock;
    WindowRegistry& windows;
    platform::SingleInstance& instance;
};
