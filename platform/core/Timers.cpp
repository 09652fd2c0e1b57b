/*
 * Keeps all timers in one list looked up by window and id; callback timers sit under a null
 * window, with ids from a counter that starts at 1. Setting a timer stores an absolute due time on
 * Clock. The owning loop calls FireDue to deliver what is due and NextDue to learn when to wake.
 */
#include "platform/core/Timers.h"

#include "platform/core/Clock.h"

#include <algorithm>
#include <vector>

namespace {

struct Timer {
    HWND Window;  // null for a callback timer
    unsigned Id;
    unsigned Interval;
    std::uint64_t Due;
    std::function<void()> Callback;
};

std::vector<Timer>& Timers()
{
    static std::vector<Timer> timers;
    return timers;
}

unsigned gNextCallbackId = 1;

std::vector<Timer>::iterator Find(HWND window, unsigned id)
{
    auto& timers = Timers();
    return std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.Window == window && t.Id == id; });
}

}  // namespace

unsigned SetTimer(HWND window, unsigned id, unsigned interval)
{
    if (!IsWindow(window)) return 0;
    // A zero interval becomes 1, so FireDue never reschedules a timer to a time that is already
    // due.
    interval = std::max(interval, 1u);
    const std::uint64_t due = Clock().Now() + interval;
    const auto it = Find(window, id);
    // Restarting keeps the timer's callback and its place in the list.
    if (it != Timers().end()) {
        it->Interval = interval;
        it->Due = due;
    } else {
        Timers().push_back({window, id, interval, due, {}});
    }
    return id;
}

bool KillTimer(HWND window, unsigned id)
{
    const auto it = Find(window, id);
    if (it == Timers().end()) return false;
    Timers().erase(it);
    return true;
}

bool TimerRunning(HWND window, unsigned id)
{
    // A null window never matches, so callback timers never count here.
    return window && Find(window, id) != Timers().end();
}

unsigned SetCallbackTimer(unsigned interval, std::function<void()> callback)
{
    const unsigned id = gNextCallbackId++;
    interval = std::max(interval, 1u);
    Timers().push_back({nullptr, id, interval, Clock().Now() + interval, std::move(callback)});
    return id;
}

void KillCallbackTimer(unsigned id)
{
    KillTimer(nullptr, id);
}

namespace WindowTimers {

bool FireDue()
{
    const std::uint64_t now = Clock().Now();
    // Collect first: handlers start and stop timers while we go.
    struct DueTimer {
        std::uint64_t Due;
        HWND Window;
        unsigned Id;
    };
    std::vector<DueTimer> due;
    for (const auto& t : Timers())
        if (t.Due <= now) due.push_back({t.Due, t.Window, t.Id});
    std::stable_sort(due.begin(), due.end(), [](const DueTimer& a, const DueTimer& b) { return a.Due < b.Due; });
    for (const auto& [when, window, id] : due) {
        auto it = Find(window, id);
        // An earlier handler in this pass may have killed this timer or restarted it later; either
        // way it is skipped.
        if (it == Timers().end() || it->Due > now) continue;
        // The timer is rescheduled from now, not from Due: with Due 100, Interval 10 and now 135
        // it fires once and is next due at 145.
        it->Due = now + it->Interval;
        if (window) {
            SendMessage(window, WM_TIMER, id);
        } else {
            const std::function<void()> callback = it->Callback;  // the timer may be killed by its own callback
            callback();
        }
    }
    return !due.empty();
}

std::optional<std::uint64_t> NextDue()
{
    std::optional<std::uint64_t> next;
    for (const auto& t : Timers())
        if (!next || t.Due < *next) next = t.Due;
    return next;
}

void WindowDestroyed(HWND window)
{
    auto& timers = Timers();
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.Window == window; }),
                 timers.end());
}

}  // namespace WindowTimers
