/*
 * Checks that RunAnimationSteps calls its callback once per step with indices 0 to 3, that each
 * step's drawing is presented before the next step draws, and that the pauses are counted on the
 * fixture's clock, both with no pause and with 30 per step.
 */
#include "platform/core/AnimationSteps.h"
#include "platform/core/Clock.h"
#include "platform/core/Painting.h"
#include "tests/support/AppFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class AnimationSteps : public AppFixture {};

struct TStepSeen {
    int Step;
    std::uint64_t Time;
    int Presents;  // presents before the step drew
};

}  // namespace

TEST_F(AnimationSteps, EachStepIsPresentedAndThePausesRunOnTheProgramsClock)
{
    TForm* form = MakeForm(100, 50);
    for (const std::uint32_t delay : {0u, 30u}) {
        SCOPED_TRACE(delay);
        std::vector<TStepSeen> seen;
        const std::uint64_t start = Clock().Now();
        RunAnimationSteps(4, delay, [&](int k) {
            seen.push_back({k, Clock().Now(), Display().PresentCount()});
            const TWindowDC dc(form->Handle());
            dc.Handle()->FillRect({k, 0, k + 1, 1}, 0x0000FF);
        });
        ASSERT_EQ(seen.size(), 4u);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(seen[k].Step, k);
            // No pause before the first step; each step is held for its
            // pause, the last one too.
            EXPECT_EQ(seen[k].Time, start + static_cast<std::uint64_t>(k) * delay);
            // A rise in the present count between two steps shows that the earlier step was
            // presented before the next one drew.
            if (k > 0) {
                EXPECT_GT(seen[k].Presents, seen[k - 1].Presents) << "step " << k - 1 << " was not presented";
            }
        }
        // Four steps each held for their pause move the clock by 4 * 30 = 120 when delay is 30,
        // and by nothing when delay is 0.
        EXPECT_EQ(Clock().Now(), start + 4u * delay);
    }
    EXPECT_EQ(Pixel(form, 3, 0), 0x0000FF);
}
