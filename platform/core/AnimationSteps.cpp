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
    if (MotionEnabled()) {
        for (int k = 0; k + 1 < count; ++k) {
            step(k);
            PresentWindows();
            if (delay > 0) Sleep(delay);
            if (UserInputWaiting()) break;
        }
    }
    step(count - 1);
    PresentWindows();
}
