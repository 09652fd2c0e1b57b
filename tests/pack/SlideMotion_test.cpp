#include "pack/outpanel/OutPanelUnit.h"
#include "pack/outpanel/SplitterPanel.h"
#include "platform/core/FormReader.h"
#include "platform/core/Input.h"
#include "platform/core/Motion.h"
#include "tests/pack/GroupBarFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

std::string Describe(const TRect& r)
{
    return "(" + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom) + ")";
}

// A splitter container whose docked pane A (106 wide) slides in 10 steps
// of 10 ms, beside the fill pane B.
const char* const kSplitForm = "object F: TForm\n"
                               "  ClientWidth = 320\n"
                               "  ClientHeight = 220\n"
                               "  object Split: TZvSplitterPanel\n"
                               "    Left = 10\n    Top = 10\n    Width = 300\n    Height = 200\n"
                               "    BevelInner = bvNone\n"
                               "    SmoothVisible = True\n    SmoothStepCount = 10\n    SmoothStepDelay = 10\n"
                               "    Data = {0000}\n"
                               "    object A: TZvSplitterPanel\n"
                               "      Width = 106\n      Align = alLeft\n"
                               "      OnSmoothVisible = Told\n"
                               "      Data = {0101}\n"
                               "    end\n"
                               "    object B: TZvSplitterPanel\n"
                               "      Align = alClient\n"
                               "      OnSmoothVisible = Told\n"
                               "      Data = {0101}\n"
                               "    end\n"
                               "  end\n"
                               "end\n";

enum class TSlide { GroupSwitch, SmoothHide, SmoothShow };
enum class TInput { None, Click, Key };

const char* Name(TSlide slide)
{
    switch (slide) {
    case TSlide::GroupSwitch: return "group switch";
    case TSlide::SmoothHide: return "smooth hide";
    case TSlide::SmoothShow: return "smooth show";
    }
    return "?";
}

// What one slide did, from the call that starts it until the program is
// settled again, the input that came in meanwhile handled.
struct TSlideRun {
    std::vector<std::string> Log;  // the controls' events and the input, in order
    int Frames = 0;                // pictures presented, each unlike the one before
    int FramesBeforeInput = -1;    // when the input was handled
    std::uint64_t Elapsed = 0;     // on the program's clock, during that call
    std::vector<TPixel> Screen;    // the form's window afterwards
    std::string Places;            // of everything that moves, afterwards
};

class SlideMotion : public GroupBarFixture {
protected:
    SlideMotion() { InitializeOutPanelUnit(); }

    // Runs `slide` on a fresh form with motion on or off; `input`, if any,
    // is given at the slide's first present: a click (on group 2's button
    // or on pane B) or a key. Hooks log each press and key with the places
    // of everything that moves at the moment it is handled.
    TSlideRun Run(TSlide slide, bool motion, TInput input = TInput::None)
    {
        TSlideRun run;
        std::function<void()> start;
        std::function<std::string()> places;
        TPoint clickAt;
        if (slide == TSlide::GroupSwitch) {
            TZvGroupBar* bar = MakeBar(3);
            ColourGroups(bar);
            bar->OnChange = [&run, bar](TObject*) { run.Log.push_back("open " + std::to_string(bar->ActiveGroupIndex())); };
            for (int i = 0; i < 3; ++i)
                bar->Groups(i)->OnResize = [&run, i](TObject* sender) {
                    run.Log.push_back("group " + std::to_string(i) + " sized " +
                                      Describe(static_cast<TControl*>(sender)->BoundsRect()));
                };
            places = [bar] {
                std::string text = "open " + std::to_string(bar->ActiveGroupIndex());
                for (int i = 0; i < 3; ++i)
                    text += " " + Describe(bar->Groups(i)->BoundsRect()) + (bar->Groups(i)->Visible() ? "+" : "-");
                return text;
            };
            const TRect button = bar->GetButtonRect(2);
            clickAt = bar->ClientToScreen({(button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2});
            start = [bar] { bar->SetActiveGroupIndex(1); };
        } else {
            FForm = new TForm(&App());
            FForm->DeclareMethod("Told", TSmoothVisibleEvent([&run](TObject* sender, bool visible) {
                                     run.Log.push_back(static_cast<TControl*>(sender)->Name() +
                                                       (visible ? " shown" : " hiding"));
                                 }));
            ReadComponentDescription(FForm, kSplitForm);
            auto* a = dynamic_cast<TControl*>(FForm->FindComponent("A"));
            auto* b = dynamic_cast<TControl*>(FForm->FindComponent("B"));
            FForm->Show();
            Settle();
            if (slide == TSlide::SmoothShow) {
                a->SetVisible(false);
                Settle();
                run.Log.clear();
            }
            places = [a, b] {
                return "A " + Describe(a->BoundsRect()) + (a->Visible() ? "+" : "-") + " B " + Describe(b->BoundsRect());
            };
            clickAt = b->ClientToScreen({b->Width() - 5, 100});
            start = [a, slide] { a->SetVisible(slide == TSlide::SmoothShow); };
        }

        const HHOOK mouseHook = SetMouseHook([&](std::uint32_t message, HWND, TPoint) {
            if (message != WM_LBUTTONDOWN) return;
            run.Log.push_back("press at " + places());
            run.FramesBeforeInput = run.Frames;
        });
        const HHOOK keyHook = SetKeyboardHook([&](std::uint16_t key, bool down) {
            if (!down || key != VK_F5) return false;
            run.Log.push_back("key at " + places());
            run.FramesBeforeInput = run.Frames;
            return false;
        });
        SetMotionEnabled(motion);
        bool given = false;
        std::size_t shown = Picture();
        Display().SetPresentHandler([&](TWindow* window, const TRect&) {
            if (window != FForm->Handle()) return;
            if (const std::size_t picture = Picture(); picture != shown) {
                ++run.Frames;
                shown = picture;
            }
            if (given || input == TInput::None) return;
            given = true;
            if (input == TInput::Click) {
                Display().MouseMove(clickAt);
                Display().MouseDown(mbLeft, clickAt);
                Display().MouseUp(mbLeft, clickAt);
            } else {
                Display().KeyDown(VK_F5);
                Display().KeyUp(VK_F5);
            }
        });
        const std::uint64_t before = Clock().Now();
        start();
        run.Elapsed = Clock().Now() - before;
        Settle();
        Display().SetPresentHandler(nullptr);
        UnhookWindowsHookEx(mouseHook);
        UnhookWindowsHookEx(keyHook);

        run.Screen = Pixels();
        EXPECT_EQ(DifferenceFromFullRepaint(FForm), "") << Name(slide);
        run.Places = places();
        delete FForm;
        FForm = nullptr;
        return run;
    }

    std::vector<TPixel> Pixels() const
    {
        const TSurface& surface = *FForm->Handle()->Surface();
        std::vector<TPixel> pixels;
        for (int y = 0; y < surface.Height(); ++y) pixels.insert(pixels.end(), surface.Row(y), surface.Row(y) + surface.Width());
        return pixels;
    }
    std::size_t Picture() const
    {
        const std::vector<TPixel> pixels = Pixels();
        return std::hash<std::string_view>()(
            std::string_view(reinterpret_cast<const char*>(pixels.data()), pixels.size() * sizeof(TPixel)));
    }
};

TEST_F(SlideMotion, WithMotionOffASlideIsItsFinalFrameWithTheSameEventsAndResult)
{
    // The new page is placed beside the screen to be painted for the frames,
    // then on its place; with motion too, so the events are the same.
    const std::vector<std::string> switchLog = {"group 1 sized (1281,46,1429,177)", "group 1 sized (1,46,149,177)",
                                                "group 0 sized (1,46,149,46)", "open 1"};
    struct Case {
        TSlide Slide;
        int FramesOn, FramesOff;
        std::uint64_t PausesOn;
        std::vector<std::string> Log;
    };
    // A pane's step shows twice (the docked pane repaints, then the fill
    // pane) and is held for its 10 ms, the last one too; without motion
    // only the last step shows, and what follows it, at once. A switch
    // shows its 10 frames, then its final layout.
    const Case cases[] = {
        {TSlide::GroupSwitch, 11, 1, 0, switchLog},
        {TSlide::SmoothHide, 20, 2, 100, {"A hiding"}},
        {TSlide::SmoothShow, 21, 1, 100, {"A shown"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.Slide));
        const TSlideRun on = Run(c.Slide, true);
        const TSlideRun off = Run(c.Slide, false);
        EXPECT_EQ(on.Log, c.Log);
        EXPECT_EQ(off.Log, on.Log);
        EXPECT_EQ(on.Frames, c.FramesOn);
        EXPECT_EQ(off.Frames, c.FramesOff);
        EXPECT_EQ(on.Elapsed, c.PausesOn);
        EXPECT_EQ(off.Elapsed, 0u);
        EXPECT_EQ(off.Places, on.Places);
        EXPECT_TRUE(off.Screen == on.Screen) << "the final pictures differ";
    }
}

TEST_F(SlideMotion, InputDuringASlideEndsItAtItsFinalStateAndIsHandledAfter)
{
    const std::string switched = "open 1 (1,46,149,46)- (1,46,149,177)+ (0,0,0,0)-";
    const std::vector<std::string> switchLog = {"group 1 sized (1281,46,1429,177)", "group 1 sized (1,46,149,177)",
                                                "group 0 sized (1,46,149,46)", "open 1"};
    const auto then = [](std::vector<std::string> log, std::vector<std::string> more) {
        log.insert(log.end(), more.begin(), more.end());
        return log;
    };
    const std::string hidden = "A (0,0,106,200)- B (0,0,300,200)";
    const std::string shown = "A (0,0,106,200)+ B (109,0,300,200)";
    struct Case {
        TSlide Slide;
        TInput Input;
        // Pictures shown before the input is handled: the first step, the
        // last, the layout after it (a pane's step may show once or twice).
        int FramesBeforeInput;
        std::vector<std::string> Log;
    };
    const Case cases[] = {
        // The click on group 2's button opens it once the first switch is over.
        {TSlide::GroupSwitch, TInput::Click, 3,
         then(switchLog, {"press at " + switched, "group 2 sized (1281,69,1429,199)", "group 2 sized (1,69,149,199)",
                          "group 1 sized (1,69,149,69)", "open 2"})},
        {TSlide::GroupSwitch, TInput::Key, 3, then(switchLog, {"key at " + switched})},
        {TSlide::SmoothHide, TInput::Click, 3, {"A hiding", "press at " + hidden}},
        {TSlide::SmoothHide, TInput::Key, 3, {"A hiding", "key at " + hidden}},
        {TSlide::SmoothShow, TInput::Click, 4, {"A shown", "press at " + shown}},
        {TSlide::SmoothShow, TInput::Key, 4, {"A shown", "key at " + shown}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Name(c.Slide)) + (c.Input == TInput::Click ? ", click" : ", key"));
        const TSlideRun whole = Run(c.Slide, true);
        const TSlideRun cut = Run(c.Slide, true, c.Input);
        EXPECT_EQ(cut.Log, c.Log);
        EXPECT_EQ(cut.FramesBeforeInput, c.FramesBeforeInput) << "of " << whole.Frames;
        // The pane's slide pauses once, after its first step.
        EXPECT_EQ(cut.Elapsed, c.Slide == TSlide::GroupSwitch ? 0u : 10u);
        if (c.Input == TInput::Key) {
            EXPECT_EQ(cut.Places, whole.Places);
            EXPECT_TRUE(cut.Screen == whole.Screen) << "the final pictures differ";
        }
    }
}

}  // namespace
