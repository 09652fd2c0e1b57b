#pragma once

#include <cstdint>
#include <functional>

// Runs an animation synchronously, inside the call that starts it: `count`
// steps, each drawn by `step(k)` for k = 0 .. count - 1 and presented at
// once, with `delay` milliseconds of the program's clock between two steps
// (none after the last). Under a test's manual clock every pause moves the
// clock, so each step can be watched at its own time.
void RunAnimationSteps(int count, std::uint32_t delay, const std::function<void(int step)>& step);
