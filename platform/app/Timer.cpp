/*
 * Keeps at most one callback timer running per instance, and only while Interval is non-zero,
 * Enabled is set and OnTimer is assigned. Each of the three setters re-runs UpdateTimer, which
 * kills the old timer and starts a new one. Each tick calls the virtual Timer, which calls
 * OnTimer; an exception from it goes to the application's handler.
 */
#include "platform/app/Timer.h"

#include "platform/controls/Control.h"
#include "platform/core/Timers.h"

TTimer::TTimer(TComponent* owner) : TComponent(owner) {}

TTimer::~TTimer()
{
    Destroying();
    if (FTimerId) KillCallbackTimer(FTimerId);
}

void TTimer::SetEnabled(bool value)
{
    if (FEnabled == value) return;
    FEnabled = value;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned value)
{
    if (FInterval == value) return;
    FInterval = value;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent value)
{
    FOnTimer = std::move(value);
    UpdateTimer();
}

void TTimer::UpdateTimer()
{
    // The old timer is always killed first, so changing the interval from 1000 to 250 restarts the
    // count rather than adding a second timer; an id of 0 means none runs.
    if (FTimerId) KillCallbackTimer(FTimerId);
    FTimerId = 0;
    if (FInterval != 0 && FEnabled && FOnTimer) {
        FTimerId = SetCallbackTimer(FInterval, [this] {
            TDispatchGuard guard(this);
            try {
                Timer();
            } catch (const std::exception& error) {
                // With no application services the exception leaves the timer callback unhandled.
                if (!ApplicationServices()) throw;
                ApplicationServices()->HandleException(error);
            }
        });
    }
}

void TTimer::Timer()
{
    if (FOnTimer) FOnTimer(this);
}
