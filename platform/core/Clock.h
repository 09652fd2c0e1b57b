#pragma once

#include <cstdint>
#include <memory>

// The one source of time for timers, Sleep and animations. The program runs
// on the system's monotonic clock; tests install a manual clock and move it
// forward themselves, so nothing in a test waits for wall time.
class TClock {
public:
    virtual ~TClock() = default;
    // Milliseconds since an arbitrary start.
    virtual std::uint64_t Now() const = 0;
    virtual void Sleep(std::uint32_t milliseconds) = 0;
};

class TSystemClock : public TClock {
public:
    std::uint64_t Now() const override;
    void Sleep(std::uint32_t milliseconds) override;
};

class TManualClock : public TClock {
public:
    std::uint64_t Now() const override { return FNow; }
    // Sleeping moves the clock; nothing waits.
    void Sleep(std::uint32_t milliseconds) override { FNow += milliseconds; }
    void Advance(std::uint64_t milliseconds) { FNow += milliseconds; }
    void SetNow(std::uint64_t value) { FNow = value; }

private:
    std::uint64_t FNow = 0;
};

// The clock in use; the system clock unless another one was installed.
TClock& Clock();
// Installs `clock` (null restores the system clock) and returns the previous one.
std::unique_ptr<TClock> SetClock(std::unique_ptr<TClock> clock);

// Pauses the calling code for `milliseconds` on the current clock.
void Sleep(std::uint32_t milliseconds);
// Milliseconds on the current clock.
std::uint64_t GetTickCount();
