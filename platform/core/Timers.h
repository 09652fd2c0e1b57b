#pragma once

#include "platform/core/Window.h"

#include <cstdint>
#include <functional>
#include <optional>

// Timers on the current clock. A window timer sends WM_TIMER with its id in
// WParam to its window; a callback timer calls a function. A timer that
// falls behind fires once when it is next looked at, not once for every
// interval missed.

// Starts or restarts timer `id` of `window`; returns the id.
unsigned SetTimer(HWND window, unsigned id, unsigned interval);
bool KillTimer(HWND window, unsigned id);
// Whether timer `id` of `window` runs; a window's timers end with it.
bool TimerRunning(HWND window, unsigned id);

// Starts a callback timer and returns its id (never 0).
unsigned SetCallbackTimer(unsigned interval, std::function<void()> callback);
void KillCallbackTimer(unsigned id);

namespace WindowTimers {
// Fires every timer that is due; returns whether any fired.
bool FireDue();
// When the next timer is due, on the current clock.
std::optional<std::uint64_t> NextDue();
void WindowDestroyed(HWND window);
}  // namespace WindowTimers
