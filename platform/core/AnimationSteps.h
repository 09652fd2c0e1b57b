#pragma once

#include <cstdint>
#include <functional>

// Runs an animation synchronously, inside the call that starts it: `count`
// steps, each drawn by `step(k)` for k = 0 .. count - 1, presented at once
// and held for `delay` milliseconds of the program's clock, the last one
// too, so the final picture stays as long as the others before whatever
// follows replaces it. Under a test's manual clock every pause moves the
// clock, so each step can be watched at its own time.
//
// The last step is always drawn, so what follows sees the animation's end
// whichever way it went: with motion off (MotionEnabled) it is the only
// step, without a pause; a press, key or wheel turn waiting after a step's
// pause skips to it, drawn without one, so the input is handled once the
// animation is over.
void RunAnimationSteps(int count, std::uint32_t delay, const std::function<void(int step)>& step);
