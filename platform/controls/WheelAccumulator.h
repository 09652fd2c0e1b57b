#pragma once

#include "platform/core/Messages.h"

#include <cstdint>

// Turns mouse-wheel movement into whole scroll steps and keeps what is left
// over for the next message, so a wheel or touchpad that reports small
// deltas still scrolls, and a notch always scrolls the same amount.
class TWheelAccumulator {
public:
    // The steps a WM_MOUSEWHEEL message makes, `stepsPerNotch` to a notch;
    // positive when the wheel turns away from the user.
    int Take(const TMessage& wheelMessage, int stepsPerNotch = 1)
    {
        FUnits += static_cast<std::int16_t>(HIWORD(wheelMessage.WParam)) * stepsPerNotch;
        const int steps = FUnits / WHEEL_DELTA;
        FUnits -= steps * WHEEL_DELTA;
        return steps;
    }

private:
    int FUnits = 0;  // movement not yet turned into steps, in steps x WHEEL_DELTA
};
