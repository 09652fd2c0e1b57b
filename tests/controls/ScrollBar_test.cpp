/*
 * Tests the scroll bar under simulated time and input: held arrows and a held track repeat on a
 * timer, dragging the thumb maps pointer travel to positions, keys page through OnScroll, and the
 * setters check their ranges. MakeBar puts a bar of the given kind and length on the form, one
 * side ScrollBarThickness thick. It records every OnScroll code and position in FScrolls, so each
 * test can compare the whole sequence afterwards. MakeBar settles the form before returning the
 * bar, so the bar is laid out before any input arrives.
 */
#include "platform/base/Exception.h"
#include "platform/controls/ScrollBar.h"
#include "tests/support/AppFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class ScrollBarTest : public AppFixture {
protected:
    TScrollBar* MakeBar(TForm* form, TScrollBarKind kind, int length)
    {
        auto* bar = new TScrollBar(form);
        bar->SetParent(form);
        bar->SetKind(kind);
        if (kind == sbVertical)
            bar->SetBounds(10, 10, ScrollBarThickness, length);
        else
            bar->SetBounds(10, 10, length, ScrollBarThickness);
        // The position is recorded as it was passed in; it is a reference, so a handler could also
        // change it, as a later test does.
        bar->OnScroll = [this](TObject*, TScrollCode code, int& position) { FScrolls.push_back({code, position}); };
        Settle();
        return bar;
    }

    struct Scroll {
        TScrollCode Code;
        int Position;
        // The defaulted equality lets EXPECT_EQ compare whole vectors of scrolls against an
        // expected list.
        friend bool operator==(const Scroll&, const Scroll&) = default;
    };
    std::vector<Scroll> FScrolls;
};

}  // namespace

TEST_F(ScrollBarTest, HeldArrowRepeatsAfterADelayWhileThePointerStaysOnIt)
{
    TForm* form = MakeForm(100, 220);
    TScrollBar* bar = MakeBar(form, sbVertical, 200);
    // x is the middle of the bar's width, and down is 4 pixels above the bottom end of the
    // 200-pixel bar, inside the down arrow.
    const int x = ScrollBarThickness / 2, down = 200 - 4;
    Press(bar, x, down);
    EXPECT_EQ(bar->Position(), 1);  // at once
    Advance(390);
    EXPECT_EQ(bar->Position(), 1);
    // Timing traced: the press steps once at 0 ms and the first repeat comes at 400 ms. After that
    // it steps once per 50 ms, so 450 ms gives 3 and 550 ms gives 5.
    Advance(10);  // 400 ms: the first repeat
    EXPECT_EQ(bar->Position(), 2);
    Advance(50);
    EXPECT_EQ(bar->Position(), 3);
    Advance(100);
    EXPECT_EQ(bar->Position(), 5);
    // Off the arrow it pauses, and it goes on when the pointer comes back.
    MoveTo(bar, x, 100);
    // 200 ms off the arrow bring no step, so the repeat is paused, not cancelled.
    Advance(200);
    EXPECT_EQ(bar->Position(), 5);
    MoveTo(bar, x, down);
    Advance(50);
    EXPECT_EQ(bar->Position(), 6);
    Release(bar, x, down);
    Advance(500);
    EXPECT_EQ(bar->Position(), 6);
    // Every step reports scLineDown with the new position, paused time adds nothing, and the
    // release adds a single scEndScroll with the final position.
    const std::vector<Scroll> expected = {{scLineDown, 1}, {scLineDown, 2}, {scLineDown, 3}, {scLineDown, 4},
                                          {scLineDown, 5}, {scLineDown, 6}, {scEndScroll, 6}};
    EXPECT_EQ(FScrolls, expected);
}

TEST_F(ScrollBarTest, HeldTrackPagesUntilTheThumbReachesThePointer)
{
    TForm* form = MakeForm(220, 100);
    TScrollBar* bar = MakeBar(form, sbHorizontal, 200);
    // Position 0, range 0 to 99, page 10, the same argument order that the range test reads back.
    bar->SetParams(0, 0, 99, 10);
    bar->SetLargeChange(10);
    // The middle of the track; the thumb starts at its left end.
    Press(bar, 100, ScrollBarThickness / 2);
    // The press pages at once by the large change of 10.
    EXPECT_EQ(bar->Position(), 10);
    Advance(2000);
    const int stopped = bar->Position();
    EXPECT_GT(stopped, 30);
    EXPECT_LT(stopped, 60);
    // Each repeat moves a whole page of 10, so the stop is a multiple of 10. The bounds 30 to 60
    // leave room for the thumb's length around the pointer at x 100.
    EXPECT_EQ(stopped % 10, 0);
    // A page right of where it stopped would have moved the thumb past the
    // pointer.
    Release(bar, 100, ScrollBarThickness / 2);
    EXPECT_EQ(bar->Position(), stopped);
    EXPECT_EQ(FScrolls.front().Code, scPageDown);
    EXPECT_EQ(FScrolls.back().Code, scEndScroll);
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksAndEndsWithThePosition)
{
    TForm* form = MakeForm(100, 220);
    TScrollBar* bar = MakeBar(form, sbVertical, 200);
    bar->SetParams(0, 0, 100, 0);
    // Without a page size the thumb is square and starts below the up arrow.
    const int x = ScrollBarThickness / 2, grip = ScrollBarThickness + ScrollBarThickness / 2;
    // The travel is the 200-pixel length minus the two arrows and the square thumb, each
    // ScrollBarThickness long. The range 0 to 100 spreads over it, so half the travel gives 50 and
    // a quarter gives 25.
    const int travel = 200 - 3 * ScrollBarThickness;
    Press(bar, x, grip);
    EXPECT_EQ(bar->Position(), 0);
    MoveTo(bar, x, grip + travel / 2);
    EXPECT_EQ(bar->Position(), 50);
    // Past the end of the track the position is held at Max.
    MoveTo(bar, x, grip + travel * 3);  // far beyond the end
    EXPECT_EQ(bar->Position(), 100);
    Release(bar, x, grip + travel / 4);
    EXPECT_EQ(bar->Position(), 25);
    // Every move, and the release point too, reports scTrack; the release then adds scPosition and
    // scEndScroll with the same last position.
    const std::vector<Scroll> expected = {{scTrack, 50}, {scTrack, 100}, {scTrack, 25}, {scPosition, 25}, {scEndScroll, 25}};
    EXPECT_EQ(FScrolls, expected);
}

TEST_F(ScrollBarTest, OnScrollMayChangeWhereTheUserMovesIt)
{
    TForm* form = MakeForm(220, 100);
    TScrollBar* bar = MakeBar(form, sbHorizontal, 200);
    bar->SetLargeChange(7);
    int changes = 0;
    bar->OnChange = [&](TObject*) { ++changes; };
    // Snap every move to a multiple of five.
    bar->OnScroll = [](TObject*, TScrollCode, int& position) { position = position / 5 * 5; };
    bar->SetFocus();
    struct Case {
        std::uint16_t Key;
        int Position;
    };
    // Traced from 0 with a large change of 7: PgDn gives 7, snapped to 5. PgDn again gives 12,
    // snapped to 10, and Right gives 11, back to 10. End gives 100, PgUp gives 93, snapped to 90,
    // and Home gives 0.
    for (const Case c : {Case{VK_NEXT, 5}, Case{VK_NEXT, 10}, Case{VK_RIGHT, 10}, Case{VK_END, 100}, Case{VK_PRIOR, 90},
                         Case{VK_HOME, 0}}) {
        TapKey(c.Key);
        EXPECT_EQ(bar->Position(), c.Position) << c.Key;
    }
    // VK_RIGHT ends where it started, so only five of the six keys change the position and fire
    // OnChange.
    EXPECT_EQ(changes, 5);
}

TEST_F(ScrollBarTest, RangeChecksRaiseAndLeaveTheBarAsItWas)
{
    TForm* form = MakeForm(220, 100);
    TScrollBar* bar = MakeBar(form, sbHorizontal, 200);
    bar->SetParams(40, 0, 100, 10);
    struct Case {
        const char* Name;
        std::function<void()> Call;
    };
    const std::vector<Case> bad = {
        {"max below min", [&] { bar->SetParams(0, 10, 5); }},
        {"min above max", [&] { bar->SetMin(101); }},
        {"page larger than the range", [&] { bar->SetPageSize(102); }},
        {"negative page", [&] { bar->SetPageSize(-1); }},
        {"zero small change", [&] { bar->SetSmallChange(0); }},
        {"negative large change", [&] { bar->SetLargeChange(-3); }},
    };
    for (const Case& c : bad) {
        EXPECT_THROW(c.Call(), Exception) << c.Name;
        // Every failing call throws before changing anything, so position, max and page stay 40,
        // 100 and 10.
        EXPECT_EQ(bar->Position(), 40) << c.Name;
        EXPECT_EQ(bar->Max(), 100) << c.Name;
        EXPECT_EQ(bar->PageSize(), 10) << c.Name;
    }
    // Positions outside the range are brought into it; the page counts.
    bar->SetPosition(1000);
    // With max 100 and a page of 10 the highest position is 100 - 10 + 1 = 91.
    EXPECT_EQ(bar->Position(), 91);
    bar->SetPosition(-5);
    EXPECT_EQ(bar->Position(), 0);
    // The whole int range with no page must not overflow while clamping; 50 stays as given.
    bar->SetParams(50, -2147483647 - 1, 2147483647, 0);
    EXPECT_EQ(bar->Position(), 50);
    // Turning the bar turns its shape.
    bar->SetKind(sbVertical);
    EXPECT_EQ(bar->Width(), ScrollBarThickness);
    EXPECT_EQ(bar->Height(), 200);
}
