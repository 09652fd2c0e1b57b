/*
 * Tests the control layer through AppFixture, which supplies simulated input, timing and pixel
 * reading. Each fixture test builds a form with MakeForm, adds controls, calls Settle so layout
 * and painting finish, then drives input with Click, Press, MoveTo, TapKey and Advance and checks
 * pixels, focus, event logs or control state. Modal message boxes are answered from a Display idle
 * handler, which runs while the modal loop waits for input. The Shell tests are plain tests. The
 * first swaps the process launcher with SetProcessLauncher so it records argument vectors instead
 * of starting programs. The last one starts a real shell to watch how exit status is reported.
 */
#include "platform/app/HintWindow.h"
#include "platform/app/MessageBox.h"
#include "platform/app/Shell.h"
#include "platform/app/Timer.h"
#include "platform/base/Exception.h"
#include "platform/controls/Button.h"
#include "platform/controls/DragManager.h"
#include "platform/controls/GraphicControl.h"
#include "platform/controls/Panel.h"
#include "platform/controls/Screen.h"
#include "platform/core/Input.h"
#include "platform/graphics/Bitmap.h"
#include "tests/support/AppFixture.h"
#include "tests/support/PixelProbe.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include <string>
#include <vector>

// Adds nothing to AppFixture; it only gives these tests their suite name and the fixture's
// helpers.
class Controls : public AppFixture {};

TEST_F(Controls, PanelBevelsAndPaintToGiveTheSamePicture)
{
    TForm* form = MakeForm(100, 60);
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetBounds(10, 10, 80, 40);
    panel->SetBevelInner(bvLowered);
    panel->SetBevelWidth(2);
    // Owned by the form, which frees it, but parented to the panel, so its bounds are relative to
    // the panel.
    auto* inner = new TPanel(form);
    inner->SetParent(panel);
    inner->SetBounds(20, 15, 20, 10);
    inner->SetColor(clRed);
    // Without an outer bevel the red panel has no edge colours, so the probe below meets plain
    // red.
    inner->SetBevelOuter(bvNone);
    Settle();
    // Outer raised bevel: highlight on top, shadow at the bottom; the
    // lowered inner bevel inside it the other way round.
    EXPECT_EQ(Pixel(panel, 40, 0), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(Pixel(panel, 40, 39), ColorToRGB(clBtnShadow));
    // With BevelWidth 2 the outer bevel takes rows 0–1 and 38–39, so rows 2 and 37 belong to the
    // lowered inner bevel and show the colours swapped.
    EXPECT_EQ(Pixel(panel, 40, 2), ColorToRGB(clBtnShadow));
    EXPECT_EQ(Pixel(panel, 40, 37), ColorToRGB(clBtnHighlight));
    // The inner panel spans x 20–39 and y 15–24 inside the panel, so (25, 20) lies in it.
    EXPECT_EQ(Pixel(panel, 25, 20), clRed);

    // PaintTo renders the same control tree into any context.
    TBitmap copy(80, 40);
    // The bitmap is the panel's size and the origin is 0,0, so every bitmap pixel must match the
    // on-screen pixel at the same place; ASSERT stops at the first mismatch and prints its
    // coordinates.
    panel->PaintTo(copy.Canvas().Handle(), 0, 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) ASSERT_EQ(PixelProbe(copy).At(x, y), Pixel(panel, x, y)) << x << "," << y;
}

TEST_F(Controls, APaintThatThrowsLeavesTheContextAsItWas)
{
    // Inherits the base constructors so it can be created with an owner like any graphic control.
    struct TFailingPicture : TGraphicControl {
        using TGraphicControl::TGraphicControl;
        void Paint() override { throw Exception("The picture cannot be drawn"); }
    };
    TForm* form = MakeForm(100, 60);
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetBounds(10, 10, 80, 40);
    auto* picture = new TFailingPicture(form);
    picture->SetParent(panel);
    picture->SetBounds(5, 5, 20, 20);
    TBitmap copy(100, 60);
    HDC dc = copy.Canvas().Handle();
    // Viewport origin and clip box are recorded before PaintTo, which shifts and clips the context
    // for each child while it paints.
    const TPoint origin = dc->ViewportOrg();
    const TRect clip = dc->GetClipBox();
    EXPECT_THROW(panel->PaintTo(dc, 10, 10), Exception);
    EXPECT_EQ(dc->ViewportOrg(), origin);
    EXPECT_EQ(dc->GetClipBox(), clip);
    // csPaintCopy marks painting into a foreign context; it must be cleared even when a child's
    // Paint throws, or later screen painting would still take the copy path.
    EXPECT_FALSE(panel->ControlState().Contains(csPaintCopy));
}

TEST_F(Controls, TabMovesTheFocusInTabOrderWithEnterAndExit)
{
    TForm* form = MakeForm(300, 100);
    std::vector<std::string> log;
    std::vector<TButton*> buttons;
    for (int i = 0; i < 3; ++i) {
        auto* button = new TButton(form);
        button->SetParent(form);
        button->SetBounds(10 + 90 * i, 10, 80, 25);
        button->SetName("B" + std::to_string(i));
        button->OnEnter = [&log](TObject* s) { log.push_back("enter " + static_cast<TComponent*>(s)->Name()); };
        button->OnExit = [&log](TObject* s) { log.push_back("exit " + static_cast<TComponent*>(s)->Name()); };
        buttons.push_back(button);
    }
    // The tab order is now B2, B0, B1.
    buttons[2]->SetTabOrder(0);  // B2 comes first now
    buttons[0]->SetFocus();
    Settle();
    // Drops the enter event from the initial SetFocus so only the Tab moves are compared.
    log.clear();
    // The first Tab goes from B0 to B1; the second passes the end of the order and wraps to B2.
    TapKey(VK_TAB);
    TapKey(VK_TAB);
    EXPECT_TRUE(buttons[2]->Focused());
    const std::vector<std::string> expected = {"exit B0", "enter B1", "exit B1", "enter B2"};
    EXPECT_EQ(log, expected);

    // With Alt or Ctrl held a Tab is no step through the form: the control
    // gets the key.
    std::vector<std::uint16_t> keys;
    // The handler sees every key press that reaches the focused button, including the modifier
    // keys themselves.
    buttons[2]->OnKeyDown = [&keys](TObject*, std::uint16_t& key, TShiftState) { keys.push_back(key); };
    for (const std::uint16_t modifier : {VK_MENU, VK_CONTROL}) {
        PressKey(modifier);
        TapKey(VK_TAB);
        ReleaseKey(modifier);
    }
    EXPECT_TRUE(buttons[2]->Focused());
    // An unchanged log shows that no exit or enter happened, so the focus did not move.
    EXPECT_EQ(log, expected);
    // Each modifier arrives first, then the Tab, and no Tab was used to move the focus.
    EXPECT_EQ(keys, (std::vector<std::uint16_t>{VK_MENU, VK_TAB, VK_CONTROL, VK_TAB}));
}

TEST_F(Controls, ButtonsClickWithMouseSpaceEnterAndAsDefault)
{
    TForm* form = MakeForm(300, 100);
    auto* button = new TButton(form);
    button->SetParent(form);
    auto* other = new TButton(form);
    other->SetParent(form);
    other->SetLeft(100);
    // Makes other the default button; Enter reaches it only when the focused control does not
    // handle Enter itself.
    other->SetDefault(true);
    int clicks = 0, defaultClicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    other->OnClick = [&](TObject*) { ++defaultClicks; };
    Settle();

    Click(button, 5, 5);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button->Focused());
    // Pressed, moved off and released outside: no click.
    Press(button, 5, 5);
    // The release lands on the form, outside the button, so the press does not count as a click.
    MoveTo(form, 250, 80);
    Release(form, 250, 80);
    EXPECT_EQ(clicks, 1);
    PressKey(VK_SPACE);
    EXPECT_EQ(clicks, 1);  // the click comes with the release
    ReleaseKey(VK_SPACE);
    EXPECT_EQ(clicks, 2);
    TapKey(VK_RETURN);  // the focused button takes Enter itself
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(defaultClicks, 0);

    // With the focus on a control that does not take Enter, the form's
    // default button does.
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetTop(50);
    Settle();
    panel->SetFocus();
    TapKey(VK_RETURN);
    EXPECT_EQ(defaultClicks, 1);
    TapKey(VK_ESCAPE);  // no cancel button: nothing
    // Three clicks on the button plus one on the default button make 4; Escape added nothing.
    EXPECT_EQ(clicks + defaultClicks, 4);
}

TEST_F(Controls, ErrorsInHandlersShowAMessageBoxAndTheProgramGoesOn)
{
    TForm* form = MakeForm(200, 100);
    auto* button = new TButton(form);
    button->SetParent(form);
    button->OnClick = [](TObject*) { throw Exception("Something went wrong"); };
    Settle();
    std::string shown;
    // The message box waits for the user: look at it, then press Enter.
    Display().SetIdleHandler([&] {
        for (int i = 0; i < Screen().FormCount(); ++i)
            if (Screen().Forms(i) != form && Screen().Forms(i)->Showing()) shown = Screen().Forms(i)->Caption();
        Display().KeyDown(VK_RETURN);
        Display().KeyUp(VK_RETURN);
        return true;
    });
    Click(button, 5, 5);
    EXPECT_FALSE(shown.empty());
    // FormCount 1 means the message box was freed once it closed, not only hidden.
    EXPECT_EQ(Screen().FormCount(), 1);  // the message box is gone
    // Still working afterwards.
    int clicks = 0;
    // Replacing the handler that throws proves that clicks are still delivered after the error was
    // shown.
    button->OnClick = [&](TObject*) { ++clicks; };
    Click(button, 5, 5);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Controls, MessageBoxReturnsTheButtonChosen)
{
    struct Case {
        unsigned Flags;
        std::uint16_t Key;
        int Expected;
    };
    // Each case gets fresh keys and next. The handler captures both by reference, so they must
    // exist before MessageBox starts its modal loop.
    for (const Case c : {Case{MB_OKCANCEL, VK_RETURN, IDOK}, Case{MB_OKCANCEL, VK_ESCAPE, IDCANCEL},
                         Case{MB_YESNO, VK_RETURN, IDYES}, Case{MB_YESNO | MB_ICONQUESTION, VK_TAB, IDNO}}) {
        std::vector<std::uint16_t> keys = {c.Key};
        // In a Yes/No box Tab moves from Yes to No, and Enter then presses No.
        if (c.Key == VK_TAB) keys.push_back(VK_RETURN);  // Tab to "No", then press it
        std::size_t next = 0;
        Display().SetIdleHandler([&] {
            // After the last key it returns false, so the loop gets no further input.
            if (next >= keys.size()) return false;
            Display().KeyDown(keys[next]);
            Display().KeyUp(keys[next]);
            ++next;
            return true;
        });
        EXPECT_EQ(MessageBox("Continue?", "Question", c.Flags), c.Expected) << c.Flags << " key " << c.Key;
    }
}

TEST_F(Controls, DraggingAsksTheTargetAndDropsOnRelease)
{
    TForm* form = MakeForm(300, 100);
    auto* source = new TPanel(form);
    source->SetParent(form);
    source->SetBounds(0, 0, 100, 100);
    auto* target = new TPanel(form);
    target->SetParent(form);
    target->SetBounds(150, 0, 100, 100);
    std::vector<std::string> log;
    // accept is true only for drags from source; state tells entry, movement and exit apart in the
    // log.
    target->OnDragOver = [&](TObject*, TObject* s, int, int, TDragState state, bool& accept) {
        accept = s == source;
        log.push_back(state == dsDragEnter ? "enter" : state == dsDragLeave ? "leave" : "over");
    };
    target->OnDragDrop = [&](TObject*, TObject*, int x, int y) { log.push_back("drop " + std::to_string(x) + "," + std::to_string(y)); };
    source->OnEndDrag = [&](TObject*, TObject* t, int, int) { log.push_back(t == target ? "end on target" : "end nowhere"); };
    // BeginDrag(false) does not start the drag at once; it waits until the pointer has moved past
    // the drag threshold.
    source->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { source->BeginDrag(false); };

    Press(source, 10, 10);
    // A 2-pixel move stays under the threshold, so the target sees nothing and no drag cursor
    // appears.
    MoveTo(source, 12, 10);  // below the threshold: nothing yet
    EXPECT_TRUE(log.empty());
    MoveTo(form, 60, 50);
    EXPECT_EQ(Display().Cursor(), Screen().Cursors(crNoDrop));  // over the source itself
    MoveTo(target, 20, 30);
    // The target accepts drags from source, so the cursor turns to the drag shape.
    EXPECT_EQ(Display().Cursor(), Screen().Cursors(crDrag));
    Release(target, 20, 30);
    // Release moves the pointer there first: one more "over".
    const std::vector<std::string> expected = {"enter", "over", "over", "drop 20,30", "end on target"};
    EXPECT_EQ(log, expected);

    // Escape cancels.
    log.clear();
    Press(source, 10, 10);
    MoveTo(target, 25, 25);
    // Escape ends the drag with no target, so OnEndDrag gets a null target and no drop happens.
    TapKey(VK_ESCAPE);
    Release(target, 25, 25);
    EXPECT_EQ(log.back(), "end nowhere");
    // After the cancel the drag manager holds no source, so a later drag starts from a clean
    // state.
    EXPECT_EQ(TDragManager::Source(), nullptr);
}

TEST_F(Controls, HintAppearsAfterThePauseAndGoesWhenCancelled)
{
    TForm* form = MakeForm(200, 100);
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetHint("A helpful hint");
    panel->SetShowHint(true);
    Settle();
    MoveTo(panel, 10, 10);
    // Ten milliseconds before the pause runs out no hint window exists yet.
    Advance(App().HintPause() - 10);
    EXPECT_EQ(App().HintWindow(), nullptr);
    // Twenty more milliseconds cross the pause by ten, so the hint window is created.
    Advance(20);
    ASSERT_NE(App().HintWindow(), nullptr);
    EXPECT_EQ(App().HintWindow()->Caption(), "A helpful hint");
    App().CancelHint();
    EXPECT_EQ(App().HintWindow(), nullptr);
    // With the pointer still in place, waiting twice the pause does not show the hint again.
    Advance(App().HintPause() * 2);
    EXPECT_EQ(App().HintWindow(), nullptr);  // not again until the pointer comes back
}

TEST_F(Controls, MouseEnterAndLeaveFollowThePointer)
{
    TForm* form = MakeForm(200, 100);
    auto* a = new TPanel(form);
    a->SetParent(form);
    a->SetBounds(0, 0, 50, 50);
    std::vector<std::string> log;
    a->OnMouseEnter = [&](TObject*) { log.push_back("enter"); };
    a->OnMouseLeave = [&](TObject*) { log.push_back("leave"); };
    Settle();
    MoveTo(a, 10, 10);
    // A second move inside the panel must not raise a second enter.
    MoveTo(a, 20, 20);
    MoveTo(form, 150, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "leave"}));
}

TEST_F(Controls, TimerComponentFiresWhileEnabledAndMayFreeItself)
{
    auto* timer = new TTimer(&App());
    int ticks = 0;
    timer->SetInterval(100);
    timer->SetOnTimer([&](TObject*) { ++ticks; });
    // At an interval of 100, 350 ms hold ticks at 100, 200 and 300, so 3.
    Advance(350);
    EXPECT_EQ(ticks, 3);
    timer->SetEnabled(false);
    // A disabled timer adds no ticks, whatever time passes.
    Advance(300);
    EXPECT_EQ(ticks, 3);
    timer->SetEnabled(true);
    // The new handler frees the timer on its first tick, so exactly one more tick arrives and the
    // later Advance must cope with the timer being gone.
    timer->SetOnTimer([&](TObject* sender) {
        ++ticks;
        static_cast<TTimer*>(sender)->Free();
    });
    Advance(300);
    EXPECT_EQ(ticks, 4);
}

TEST(Shell, OpensThroughTheDesktopOpenerWithAnArgumentVector)
{
    std::vector<std::vector<std::string>> started;
    const TProcessLauncher old = SetProcessLauncher([&](const std::vector<std::string>& argv, const std::string&) {
        started.push_back(argv);
        return true;
    });
    // Shell characters in the address reach the opener as one untouched argument; no shell reads
    // them.
    EXPECT_GT(ShellExecute(nullptr, "open", "https://example.org/?a=1&b=$(rm -rf x)", "", "", 1), 32);
    // A name starting with a dash gets a "./" prefix so the opener cannot take it for an option.
    EXPECT_GT(ShellExecute(nullptr, "", "-file name; ls", "", "", 1), 32);
    // The parameter string is split with Windows quoting: a quoted run is one argument and a
    // doubled quote inside it is a literal quote.
    EXPECT_GT(ShellExecute(nullptr, "open", "/bin/echo", "one \"two three\" \"say \"\"hi\"\"\"", "", 1), 32);
    EXPECT_GT(ShellExecute(nullptr, "", "WWW.example.org", "", "", 1), 32);
    // Returns of 32 or less mean failure, as with ShellExecute on Windows: an unknown verb gives
    // SE_ERR_NOASSOC and an empty file SE_ERR_FNF, and neither starts anything.
    EXPECT_EQ(ShellExecute(nullptr, "print", "file.txt", "", "", 1), SE_ERR_NOASSOC);
    EXPECT_EQ(ShellExecute(nullptr, "open", "", "", "", 1), SE_ERR_FNF);
    SetProcessLauncher(old);
    ASSERT_EQ(started.size(), 4u);
    EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", "https://example.org/?a=1&b=$(rm -rf x)"}));
    EXPECT_EQ(started[1], (std::vector<std::string>{"xdg-open", "./-file name; ls"}));
    EXPECT_EQ(started[2], (std::vector<std::string>{"/bin/echo", "one", "two three", "say \"hi\""}));
    // A bare host name is a web address.
    EXPECT_EQ(started[3], (std::vector<std::string>{"xdg-open", "http://WWW.example.org"}));
}

// Whether a started program failed is known once it has ended: a reap
// after that reports its exit status, once; success is not reported.
TEST(Shell, AStartedProgramThatFailsIsReportedByAReapOnceItEnded)
{
    // The process id in the name keeps parallel test runs from sharing the marker file.
    const std::string ended = testing::TempDir() + "zv-shell-ended-" + std::to_string(getpid());
    for (const int status : {4, 0}) {
        SCOPED_TRACE(status);
        std::remove(ended.c_str());
        std::vector<int> failures;
        // The script creates the marker file, then exits with the status under test.
        const std::string script = ": > '" + ended + "'; exit " + std::to_string(status);
        ASSERT_GT(ShellExecute(nullptr, "open", "/bin/sh", "-c \"" + script + "\"", "", 1,
                               [&](int exitStatus) { failures.push_back(exitStatus); }),
                  32);
        // The program writes the file last and is gone a moment later.
        for (int i = 0; i < 500 && access(ended.c_str(), F_OK) != 0; ++i) usleep(10'000);
        // Up to 50 reaps 10 ms apart. For status 0 no report ever comes, so the loop runs all 50
        // rounds.
        for (int i = 0; i < 50 && failures.empty(); ++i) {
            usleep(10'000);
            ReapChildProcesses();
        }
        const std::vector<int> expected = status ? std::vector<int>{status} : std::vector<int>{};
        EXPECT_EQ(failures, expected);
        // A further reap after the program's status was taken must not report it again.
        ReapChildProcesses();
        EXPECT_EQ(failures, expected) << "reported once";
    }
    std::remove(ended.c_str());
}
