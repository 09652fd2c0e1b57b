#include "platform/core/AnimationSteps.h"

#include "platform/core/Clock.h"
#include "platform/core/Painting.h"

void RunAnimationSteps(int count, std::uint32_t delay, const std::function<void(int step)>& step)
{
    for (int k = 0; k < count; ++k) {
        if (k > 0 && delay > 0) Sleep(delay);
        step(k);
        PresentWindows();
    }
}
