/*
 * Keeps one replaceable clock behind Clock(), Sleep and GetTickCount, starting with the system
 * clock; SetClock swaps in another and returns the old one with its ownership.
 */
#include "platform/core/Clock.h"

#include <chrono>
#include <thread>

std::uint64_t TSystemClock::Now() const
{
    using namespace std::chrono;
    // Counts steady_clock milliseconds, so the value never goes back when the wall clock is
    // changed.
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void TSystemClock::Sleep(std::uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

namespace {

std::unique_ptr<TClock>& CurrentClock()
{
    static std::unique_ptr<TClock> clock = std::make_unique<TSystemClock>();
    return clock;
}

}  // namespace

TClock& Clock()
{
    return *CurrentClock();
}

std::unique_ptr<TClock> SetClock(std::unique_ptr<TClock> clock)
{
    if (!clock) clock = std::make_unique<TSystemClock>();
    // A reference taken from Clock() before this call now refers to the returned clock and lives
    // only as long as the caller keeps it.
    CurrentClock().swap(clock);
    return clock;
}

void Sleep(std::uint32_t milliseconds)
{
    Clock().Sleep(milliseconds);
}

std::uint64_t GetTickCount()
{
    return Clock().Now();
}
