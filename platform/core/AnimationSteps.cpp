/*
 * Runs a synchronous animation step by step, pausing between steps, and jumps to the last step
 * when motion is off or a user press is already waiting.
 */
#include "platform/core/AnimationSteps.h"

#include "platform/core/Backend.h"
#include "platform/core/Clock.h"
#include "platform/core/Motion.h"
#include "platform/core/Painting.h"

namespace {

bool UserInputWaiting()
{
    TBackend* backend = Backend();
    return backend && backend->UserInputWaiting();
}

}  // namespace

void RunAnimationSteps(int count, std::uint32_t delay, const std::function<void(int step)>& step)
{
    if (count <= 0) return;
    const auto draw = [&step](int k) {
        step(k);
        PresentWindows();
    };
    if (!MotionEnabled()) {
        draw(count - 1);
        return;
    }
    for (int k = 0; k < count; ++k) {
        draw(k);
        if (delay > 0) Sleep(delay);
        // This is checked only before a later step, so the last step is never drawn twice.
        if (k + 1 < count && UserInputWaiting()) {
            draw(count - 1);
            return;
        }
    }
}
