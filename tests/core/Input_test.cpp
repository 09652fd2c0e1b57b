/*
 * Drives a recording control through simulated mouse, keyboard, timer and activation input, and
 * checks the order in which messages, hooks and events reach it. The fixture builds a 200 x 100
 * form with one TRecorder at (10, 10), sized 50 x 50. Each test feeds input through fixture
 * helpers and compares the recorder's Log with an expected list. Time runs on a manual clock moved
 * by Advance, Sleep and Clock().Advance, so the timer and double-click checks rest on exact
 * millisecond counts.
 */
#include "platform/controls/Screen.h"
#include "platform/controls/CustomControl.h"
#include "platform/core/Input.h"
#include "platform/core/Timers.h"
#include "tests/support/AppFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A control that writes down the messages it gets, as names.
class TRecorder : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    std::vector<std::string> Log;
    bool AllowDoubleClicks = true;

    // Logs the raw message before forwarding it, so each name lands ahead of anything the base
    // dispatch triggers; for a release that puts "up" before "capture lost" and "MouseUp".
    // Messages not in the switch are forwarded with no log entry.
    void Dispatch(TMessage& message) override
    {
        switch (message.Msg) {
        case WM_LBUTTONDOWN: Log.push_back("down"); break;
        case WM_LBUTTONDBLCLK: Log.push_back("double"); break;
        case WM_LBUTTONUP: Log.push_back("up"); break;
        case WM_CAPTURECHANGED: Log.push_back("capture lost"); break;
        case WM_KEYDOWN: Log.push_back("key " + std::to_string(message.WParam)); break;
        case WM_ACTIVATEAPP: Log.push_back(message.WParam ? "app active" : "app inactive"); break;
        case WM_TIMER: Log.push_back("timer " + std::to_string(message.WParam)); break;
        default: break;
        }
        TCustomControl::Dispatch(message);
    }

protected:
    void CreateParams(TCreateParams& params) override
    {
        TCustomControl::CreateParams(params);
        // Clearing CS_DBLCLKS from the class style makes two quick presses arrive as two plain
        // presses rather than a press and a double-click.
        if (!AllowDoubleClicks) params.ClassStyle &= ~CS_DBLCLKS;
    }
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override
    {
        // Logged from the event rather than the message, so a test can tell the release message
        // apart from the MouseUp it later produces.
        Log.push_back("MouseUp");
        TCustomControl::MouseUp(button, shift, x, y);
    }
};

}  // namespace

class Input : public AppFixture {
protected:
    TForm* Form = nullptr;
    TRecorder* Target = nullptr;

    void SetUp() override
    {
        Form = MakeForm(200, 100);
        Target = new TRecorder(Form);
        Target->SetBounds(10, 10, 50, 50);
        Target->SetParent(Form);
        Settle();
    }
};

TEST_F(Input, CaptureIsLostBeforeTheReleaseIsHandled)
{
    Press(Target, 5, 5);
    // The press takes the capture, which is why the release at form coordinates (150, 80), outside
    // the target, is still delivered to it.
    EXPECT_EQ(GetCaptureControl(), Target);
    // Moving outside still reaches the control that holds the capture.
    Release(Form, 150, 80);
    // The recorder writes "up" as the message arrives; the capture ends
    // while it is handled, before the mouse-up event.
    const std::vector<std::string> expected = {"down", "up", "capture lost", "MouseUp"};
    EXPECT_EQ(Target->Log, expected);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Input, DoubleClicksOnlyWhereTheWindowClassAllowsThem)
{
    Click(Target, 5, 5);
    Click(Target, 6, 5);
    // The first click logs four entries (indexes 0 to 3, as in the capture test), so index 4 is
    // the second click's press, reported as a double-click.
    EXPECT_EQ(Target->Log[4], "double");

    auto* plain = new TRecorder(Form);
    plain->AllowDoubleClicks = false;
    plain->SetBounds(100, 10, 50, 50);
    plain->SetParent(Form);
    Settle();
    Click(plain, 5, 5);
    Click(plain, 5, 5);
    EXPECT_EQ(plain->Log[4], "down");
    // Too slow is two clicks everywhere.
    Target->Log.clear();
    Click(Target, 5, 5);
    // A gap of one millisecond past DoubleClickTime is enough to make the second press a new
    // single click.
    Advance(DoubleClickTime + 1);
    Click(Target, 5, 5);
    EXPECT_EQ(Target->Log[4], "down");
}

TEST_F(Input, MouseHooksSeeLeftAndRightPressesBeforeTheirTarget)
{
    std::vector<std::string> order;
    // Each hook logs the message number it sees; the expected order shows the hook installed
    // second runs before the first.
    const HHOOK first = SetMouseHook([&](std::uint32_t msg, HWND, TPoint) { order.push_back("first " + std::to_string(msg)); });
    const HHOOK second = SetMouseHook([&](std::uint32_t msg, HWND target, TPoint) {
        order.push_back("second " + std::to_string(msg));
        EXPECT_EQ(target, Target->Handle());
        EXPECT_TRUE(Target->Log.empty() || Target->Log.back() != "down");  // not yet delivered
    });
    Target->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { order.push_back("target"); };
    Press(Target, 5, 5);
    Release(Target, 5, 5);
    Press(Target, 5, 5, mbMiddle);
    Release(Target, 5, 5, mbMiddle);
    Press(Target, 5, 5, mbRight);
    Release(Target, 5, 5, mbRight);
    // Hooks report only the left and right presses; releases and the middle press reach the target
    // with no hook entry.
    const std::vector<std::string> expected = {"second 513", "first 513", "target", "target",
                                               "second 516", "first 516", "target"};
    EXPECT_EQ(order, expected);
    UnhookWindowsHookEx(first);
    UnhookWindowsHookEx(second);
}

TEST_F(Input, KeyboardHookCanConsumeAKey)
{
    Target->SetFocus();
    Settle();
    // Returning true consumes the key: the first Escape never reaches the control, 'A' does
    // (logged as 65), and the Escape tapped after unhooking is logged as 27.
    const HHOOK hook = SetKeyboardHook([](std::uint16_t key, bool) { return key == VK_ESCAPE; });
    TapKey(VK_ESCAPE);
    TapKey('A');
    UnhookWindowsHookEx(hook);
    TapKey(VK_ESCAPE);
    const std::vector<std::string> expected = {"key 65", "key 27"};
    EXPECT_EQ(Target->Log, expected);
}

TEST_F(Input, WindowProcedureCanBeReplacedAndRestored)
{
    HWND window = Form->Handle();
    std::vector<std::uint32_t> seen;
    const TWindowProc old = GetWindowProc(window);
    SetWindowProc(window, [&](TMessage& m) {
        seen.push_back(m.Msg);
        CallWindowProc(old, m);
    });
    SendMessage(window, WM_USER + 7);
    Form->SetCaption("Hooked");  // reaches the form through the replacement
    EXPECT_EQ(seen.front(), WM_USER + 7u);
    EXPECT_EQ(window->Text(), "Hooked");
    SetWindowProc(window, old);
    SendMessage(window, WM_USER + 8);
    // After the restore, WM_USER + 8 bypasses the lambda, so the last entry stays the WM_SETTEXT
    // sent by SetCaption.
    EXPECT_EQ(seen.back(), static_cast<std::uint32_t>(WM_SETTEXT));
}

TEST_F(Input, TimersAndSleepRunOnTheManualClock)
{
    SetTimer(Target->Handle(), 7, 100);
    Advance(99);
    EXPECT_TRUE(Target->Log.empty());
    Advance(1);
    Advance(100);
    EXPECT_EQ(Target->Log, (std::vector<std::string>{"timer 7", "timer 7"}));
    KillTimer(Target->Handle(), 7);
    Advance(300);
    EXPECT_EQ(Target->Log.size(), 2u);

    const std::uint64_t before = GetTickCount();
    Sleep(250);
    EXPECT_EQ(GetTickCount(), before + 250);

    // A timer that fell behind fires once, not once per missed interval.
    SetTimer(Target->Handle(), 8, 10);
    Clock().Advance(1000);
    Settle();
    // 1000 ms covers 100 intervals of 10 ms, yet the log grows only from 2 to 3 entries.
    EXPECT_EQ(Target->Log.size(), 3u);
}

TEST_F(Input, TheCursorFollowsTheControlUnderThePointer)
{
    Target->SetCursor(crHandPoint);
    MoveTo(Target, 5, 5);
    EXPECT_EQ(Display().Cursor(), Screen().Cursors(crHandPoint));
    MoveTo(Form, 150, 50);
    EXPECT_EQ(Display().Cursor(), Screen().Cursors(crDefault));
    // A screen-wide cursor other than crDefault takes precedence over the control's own cursor.
    Screen().SetCursor(crHourGlass);
    MoveTo(Target, 5, 5);
    EXPECT_EQ(Display().Cursor(), Screen().Cursors(crHourGlass));
    Screen().SetCursor(crDefault);
}

TEST_F(Input, LosingTheFocusToAnotherProgramIsAnnounced)
{
    TInputEvent lost;
    lost.Type = TInputEvent::AppDeactivate;
    Display().Post(lost);
    Settle();
    TInputEvent back;
    back.Type = TInputEvent::AppActivate;
    Display().Post(back);
    Settle();
    // Only top-level windows hear of it: the form, not the child.
    EXPECT_TRUE(Target->Log.empty());
    int heard = 0;
    const int hook = App().HookMainWindow([&](TMessage& m) {
        if (m.Msg == WM_ACTIVATEAPP && m.WParam == 0) ++heard;
        return false;
    });
    Display().Post(lost);
    Display().Post(back);
    Settle();
    App().UnhookMainWindow(hook);
    // Only the deactivation (WParam 0) is counted, once for the pair posted.
    EXPECT_EQ(heard, 1);
}
