/*
 * Tests of TZvScrollButton that check two things: its nine styles must match the pictures
 * DrawFrameControl draws, and OnSelect must repeat while the left mouse button is held. They also
 * follow every way a hold can end: release, leaving the button, hiding, losing the mouse,
 * disabling or freeing the button. ScrollButtonTest builds a 16 x 16 button through MakeButton,
 * counts OnSelect calls in FSelects, and uses Shows to compare the client area pixel by pixel with
 * a reference bitmap, skipping covered rectangles. Settle is called after changes so painting has
 * finished before pixels are read. ScrollButtonDescription checks published properties and event
 * links through form descriptions that are read, written and read again.
 */
#include "pack/outbar/OutBarUnit.h"
#include "pack/outbar/ScrollButton.h"
#include "platform/controls/Panel.h"
#include "platform/controls/ScrollBar.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/FormReader.h"
#include "platform/core/Input.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/FrameControl.h"
#include "tests/support/AppFixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// A button that paints the picture it is told to, to show looks that the
// mouse cannot hold at once (nine pushed buttons, a pushed disabled one).
class TPictureButton : public TZvScrollButton {
public:
    using TZvScrollButton::TZvScrollButton;
    // Set per instance; Paint reads only this flag, so the pushed look holds without any mouse
    // press.
    bool PaintPushed = false;

protected:
    // Draws through DrawButton whatever the mouse state, which lets one screenshot show pushed and
    // disabled looks together.
    void Paint() override { DrawButton(PaintPushed); }
};

class ScrollButtonTest : public AppFixture {
protected:
    // A 16 x 16 button at (20, 20) of a visible form, counting its OnSelect
    // calls.
    TZvScrollButton* MakeButton()
    {
        // Each call replaces FForm; the looping tests free the previous form at the end of each
        // case before calling MakeButton again.
        FForm = MakeForm(240, 120);
        auto* button = new TZvScrollButton(FForm);
        button->SetParent(FForm);
        button->SetLeft(20);
        button->SetTop(20);
        // Every OnSelect, at the press or at a repeat, adds one to FSelects; the cast checks that
        // the sender is the button itself.
        button->OnSelect = [this](TObject* sender) {
            EXPECT_TRUE(dynamic_cast<TZvScrollButton*>(sender));
            ++FSelects;
        };
        Settle();
        return button;
    }

    // Whether `control` shows, over its whole client area but `covered`,
    // the frame-control picture `type`/`state` as drawn on its own.
    ::testing::AssertionResult Shows(TControl* control, unsigned type, unsigned state,
                                     const std::vector<TRect>& covered = {})
    {
        // For an auto-sized button both are ScrollBarThickness, so the reference bitmap is always
        // exactly the client size.
        const int w = control->ClientWidth(), h = control->ClientHeight();
        TBitmap expected(w, h);
        // The reference is drawn alone at the origin, so any difference comes from the button's
        // painting and not from what lies behind it.
        DrawFrameControl(expected.Canvas().Handle(), {0, 0, w, h}, type, state);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Pixels under a sibling or child are skipped, because those controls paint there
                // instead of the button.
                if (std::any_of(covered.begin(), covered.end(), [&](const TRect& r) { return r.Contains({x, y}); }))
                    continue;
                const TColor want = RGBFromPixel(expected.Surface().Pixel(x, y));
                const TColor shown = Pixel(control, x, y);
                // Stops at the first mismatch and names its coordinates and both colours in hex,
                // so a failure shows where the looks part.
                if (shown != want)
                    return ::testing::AssertionFailure()
                           << "(" << x << ", " << y << ") shows " << std::hex << shown << ", the picture " << want;
            }
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult ShowsReleased(TZvScrollButton* b) { return Shows(b, DFC_SCROLL, DFCS_SCROLLDOWN); }
    ::testing::AssertionResult ShowsPushed(TZvScrollButton* b)
    {
        // Pushed is the released scroll-down picture with DFCS_PUSHED added.
        return Shows(b, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_PUSHED);
    }

    TForm* FForm = nullptr;
    int FSelects = 0;
};

// The pictures of the nine styles, in their ordinal order.
const struct {
    TZvScrollButtonStyle Style;
    // Type is the DFC_ class and Part the DFCS_ picture within it; the state flags are ORed onto
    // Part by the tests.
    unsigned Type, Part;
} kStyles[] = {
    {zvsbs_ScrollDown, DFC_SCROLL, DFCS_SCROLLDOWN},          {zvsbs_ScrollLeft, DFC_SCROLL, DFCS_SCROLLLEFT},
    {zvsbs_ScrollRight, DFC_SCROLL, DFCS_SCROLLRIGHT},        {zvsbs_ScrollUp, DFC_SCROLL, DFCS_SCROLLUP},
    {zvsbs_CaptionClose, DFC_CAPTION, DFCS_CAPTIONCLOSE},     {zvsbs_CaptionHelp, DFC_CAPTION, DFCS_CAPTIONHELP},
    {zvsbs_CaptionMAX, DFC_CAPTION, DFCS_CAPTIONMAX},         {zvsbs_CaptionMIN, DFC_CAPTION, DFCS_CAPTIONMIN},
    {zvsbs_CaptionRestore, DFC_CAPTION, DFCS_CAPTIONRESTORE},
};

TEST_F(ScrollButtonTest, StartsAsAScrollBarArrowAndAutoSizeAppliesEachTimeItIsSet)
{
    TZvScrollButton* button = MakeButton();
    EXPECT_EQ(button->ButtonStyle(), zvsbs_ScrollDown);
    EXPECT_EQ(button->Frequency(), 100);
    EXPECT_TRUE(button->AutoSize());
    // AutoSize makes the button square at the platform's scroll bar thickness while keeping Left
    // and Top.
    EXPECT_EQ(button->BoundsRect(), Bounds(20, 20, ScrollBarThickness, ScrollBarThickness));
    EXPECT_TRUE(ShowsReleased(button));

    // Sized by hand while AutoSize is on: setting it True again resizes.
    button->SetBounds(20, 20, 40, 24);
    // SetBounds is not undone while AutoSize stays on; only setting AutoSize again resizes.
    EXPECT_EQ(button->Width(), 40);
    button->SetAutoSize(true);
    EXPECT_EQ(button->BoundsRect(), Bounds(20, 20, ScrollBarThickness, ScrollBarThickness));
    // Off keeps the size it has and lets it change.
    button->SetAutoSize(false);
    button->SetBounds(20, 20, 40, 24);
    EXPECT_EQ(button->BoundsRect(), Bounds(20, 20, 40, 24));
    Settle();
    // Drawn over the whole 40 x 24 client area, the picture is stretched to the new size rather
    // than kept at the default.
    EXPECT_TRUE(ShowsReleased(button));  // the picture fills the new size
}

TEST_F(ScrollButtonTest, EachStyleShowsItsPictureReleasedPushedAndInactive)
{
    TZvScrollButton* button = MakeButton();
    // For each style the press, the release and the disabled state each get checked against the
    // matching frame-control picture.
    for (const auto& s : kStyles) {
        SCOPED_TRACE(static_cast<int>(s.Style));
        button->SetButtonStyle(s.Style);
        Settle();
        EXPECT_TRUE(Shows(button, s.Type, s.Part));
        Press(button, 8, 8);
        EXPECT_TRUE(Shows(button, s.Type, s.Part | DFCS_PUSHED));
        Release(button, 8, 8);
        EXPECT_TRUE(Shows(button, s.Type, s.Part));
        button->SetEnabled(false);
        Settle();
        EXPECT_TRUE(Shows(button, s.Type, s.Part | DFCS_INACTIVE));
        button->SetEnabled(true);
    }
    // The looks differ, so the checks above tell them apart.
    Settle();
    // The loop leaves the last style, released and enabled; these failures prove that Shows can
    // tell the pushed and inactive looks from the released one.
    EXPECT_FALSE(Shows(button, DFC_CAPTION, DFCS_CAPTIONRESTORE | DFCS_PUSHED));
    EXPECT_FALSE(Shows(button, DFC_CAPTION, DFCS_CAPTIONRESTORE | DFCS_INACTIVE));

    // A disabled button drawn pushed has both looks.
    auto* picture = new TPictureButton(FForm);
    picture->SetParent(FForm);
    picture->SetLeft(60);
    picture->PaintPushed = true;
    picture->SetEnabled(false);
    Settle();
    EXPECT_TRUE(Shows(picture, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_PUSHED | DFCS_INACTIVE));
}

TEST_F(ScrollButtonTest, AClickSelectsAtThePressAndOnceForEachFullPeriodHeld)
{
    TZvScrollButton* button = MakeButton();
    // Click presses and releases at once: one select at the press, and the 500 ms after release
    // add none.
    Click(button, 8, 8);
    EXPECT_EQ(FSelects, 1);
    Advance(500);
    EXPECT_EQ(FSelects, 1);

    FSelects = 0;
    Press(button, 8, 8);
    EXPECT_EQ(FSelects, 1);
    EXPECT_TRUE(button->Pressed());
    EXPECT_TRUE(button->Repeating());
    // 95 ms is short of the 100 ms period, so no repeat has happened yet.
    Advance(95);
    EXPECT_EQ(FSelects, 1);  // no repeat before a full period
    Advance(5);
    EXPECT_EQ(FSelects, 2);
    // After 350 ms held, repeats have come at 100, 200 and 300 ms: the press plus three makes 4.
    Advance(250);
    EXPECT_EQ(FSelects, 4);
    Release(button, 8, 8);
    EXPECT_FALSE(button->Pressed());
    EXPECT_FALSE(button->Repeating());
    EXPECT_FALSE(button->MouseCapture());
    Advance(500);
    EXPECT_EQ(FSelects, 4);
}

TEST_F(ScrollButtonTest, FrequencyIsTakenAtThePressAndValuesBelowOneAreIgnored)
{
    TZvScrollButton* button = MakeButton();
    button->SetFrequency(250);
    for (int ignored : {0, -1, -250}) {
        // Zero and negative values leave the stored frequency at 250.
        button->SetFrequency(ignored);
        EXPECT_EQ(button->Frequency(), 250) << ignored;
    }
    Press(button, 8, 8);
    // The hold already running keeps the period it took at the press.
    button->SetFrequency(30);  // the running hold keeps 250
    Advance(600);
    // Over 600 ms at 250 ms the repeats fall at 250 and 500, so with the press the count is 3.
    EXPECT_EQ(FSelects, 3);  // the press, 250, 500
    Release(button, 8, 8);

    FSelects = 0;
    Press(button, 8, 8);
    Advance(100);
    // The new press takes 30 ms, so 100 ms gives repeats at 30, 60 and 90.
    EXPECT_EQ(FSelects, 4);  // the press, 30, 60, 90
    Release(button, 8, 8);
}

TEST_F(ScrollButtonTest, LeavingWhileHeldPausesAndReleasesTheLookComingBackResumes)
{
    TZvScrollButton* button = MakeButton();
    Press(button, 8, 8);
    EXPECT_TRUE(ShowsPushed(button));

    // x = 30 lies outside the 16-pixel button.
    MoveTo(button, 30, 8);
    EXPECT_FALSE(button->Pressed());
    // The hold is only paused: Repeating stays true, yet the 300 ms outside add no select.
    EXPECT_TRUE(button->Repeating());
    EXPECT_TRUE(ShowsReleased(button));
    Advance(300);
    EXPECT_EQ(FSelects, 1);
    // The released look is what a repaint draws.
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");

    // Just outside on either side counts as outside.
    for (const TPoint edge : {TPoint{16, 8}, TPoint{8, 16}, TPoint{-1, 8}, TPoint{8, -1}}) {
        MoveTo(button, edge.X, edge.Y);
        EXPECT_FALSE(button->Pressed()) << edge.X << "," << edge.Y;
    }

    // 15, 15 is the last pixel inside, and moving there resumes the pushed look and the repeats.
    MoveTo(button, 15, 15);
    EXPECT_TRUE(button->Pressed());
    EXPECT_TRUE(ShowsPushed(button));
    Advance(100);
    EXPECT_EQ(FSelects, 2);

    // Released outside: the look stays released, the hold is over.
    MoveTo(button, 30, 8);
    // A release away from the button ends the hold and adds no select.
    Release(button, 30, 8);
    EXPECT_FALSE(button->Repeating());
    EXPECT_EQ(FSelects, 2);
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
}

TEST_F(ScrollButtonTest, ARepaintDuringAHoldKeepsThePushedPicture)
{
    TZvScrollButton* button = MakeButton();
    Press(button, 8, 8);
    // A repaint forced mid-hold must redraw the pushed picture, not the released one.
    button->Invalidate();
    Settle();
    EXPECT_TRUE(ShowsPushed(button));
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
    // The hold itself goes on.
    EXPECT_TRUE(button->Pressed());
    Advance(100);
    EXPECT_EQ(FSelects, 2);
    // Out and back in brings the pushed look again.
    MoveTo(button, 30, 8);
    MoveTo(button, 8, 8);
    EXPECT_TRUE(ShowsPushed(button));
    Release(button, 8, 8);
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
}

TEST_F(ScrollButtonTest, PushedAndReleasedLooksLeaveWhatLiesOverTheButtonAlone)
{
    TZvScrollButton* button = MakeButton();
    button->SetAutoSize(false);
    button->SetBounds(20, 20, 40, 40);
    // A sibling over the button's right part and a child on its left part.
    auto* sibling = new TPanel(FForm);
    sibling->SetParent(FForm);
    // The sibling spans x 50 to 80 on the form, which is x 30 to 39 and y 0 to 29 of the button at
    // (20, 20); the child sits at (2, 20) inside it.
    sibling->SetBounds(50, 20, 30, 30);
    sibling->SetColor(clRed);
    sibling->SetBevelOuter(bvNone);
    auto* child = new TPanel(FForm);
    child->SetParent(button);
    child->SetBounds(2, 20, 10, 10);
    child->SetColor(clLime);
    child->SetBevelOuter(bvNone);
    Settle();
    // These checks confirm both overlaps show before the press, so the later pixel checks mean
    // something.
    ASSERT_EQ(Pixel(button, 35, 10), ColorToRGB(clRed));
    ASSERT_EQ(Pixel(button, 5, 25), ColorToRGB(clLime));

    const std::vector<TRect> covered = {Bounds(30, 0, 10, 30), Bounds(2, 20, 10, 10)};
    // Pressed at (20, 10), a spot neither overlap covers.
    Press(button, 20, 10);
    EXPECT_TRUE(Shows(button, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_PUSHED, covered));
    EXPECT_EQ(Pixel(button, 35, 10), ColorToRGB(clRed));
    EXPECT_EQ(Pixel(button, 5, 25), ColorToRGB(clLime));
    MoveTo(button, 100, 100);
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
    MoveTo(button, 20, 10);
    Release(button, 20, 10);
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
}

TEST_F(ScrollButtonTest, OtherButtonsOnlyFireThePlatformEventsButReleasingAnyEndsTheHold)
{
    TZvScrollButton* button = MakeButton();
    std::vector<std::string> events;
    auto name = [](TMouseButton b) { return b == mbLeft ? "left" : b == mbRight ? "right" : "middle"; };
    button->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState, int, int) {
        events.push_back(std::string("down ") + name(b));
    };
    button->OnMouseUp = [&](TObject*, TMouseButton b, TShiftState, int, int) {
        events.push_back(std::string("up ") + name(b));
    };
    for (const TMouseButton other : {mbRight, mbMiddle}) {
        SCOPED_TRACE(name(other));
        events.clear();
        FSelects = 0;
        // A right or middle press fires only the mouse events: no select, no hold and no pushed
        // look.
        Press(button, 8, 8, other);
        EXPECT_FALSE(button->Pressed());
        EXPECT_FALSE(button->Repeating());
        EXPECT_TRUE(ShowsReleased(button));
        Release(button, 8, 8, other);
        // Long enough that the next press of `other` is no double click.
        Advance(DoubleClickTime + 100);
        EXPECT_EQ(FSelects, 0);

        // Held with the left, the other button going up ends the repeat.
        Press(button, 8, 8);
        // 100 ms held gives one repeat, so FSelects is 2 before the other button goes down.
        Advance(100);
        Press(button, 8, 8, other);
        EXPECT_TRUE(button->Repeating());
        Release(button, 8, 8, other);
        EXPECT_FALSE(button->Repeating());
        EXPECT_FALSE(button->Pressed());
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_TRUE(ShowsReleased(button));
        // After the other button's release ended the hold, 300 ms more add nothing.
        Advance(300);
        EXPECT_EQ(FSelects, 2);
        // Moving with the left still down does not take the hold up again.
        MoveTo(button, 30, 8);
        MoveTo(button, 8, 8);
        EXPECT_TRUE(ShowsReleased(button));
        Release(button, 8, 8);
        EXPECT_EQ(FSelects, 2);
        // Every press and release reaches OnMouseDown and OnMouseUp in order, whichever button it
        // was.
        const std::vector<std::string> expected = {"down " + std::string(name(other)), "up " + std::string(name(other)),
                                                   "down left", "down " + std::string(name(other)),
                                                   "up " + std::string(name(other)), "up left"};
        EXPECT_EQ(events, expected);
    }
}

TEST_F(ScrollButtonTest, HidingWhileHeldStopsTheRepeatAndReleasesTheMouse)
{
    TZvScrollButton* button = MakeButton();
    Press(button, 8, 8);
    // The left press takes the mouse capture, which hiding must release.
    ASSERT_TRUE(button->MouseCapture());
    button->Hide();
    Settle();
    EXPECT_FALSE(button->Repeating());
    EXPECT_FALSE(button->Pressed());
    EXPECT_EQ(GetCapture(), nullptr);
    Advance(300);
    EXPECT_EQ(FSelects, 1);
    button->Show();
    Settle();
    EXPECT_TRUE(ShowsReleased(button));
    Release(button, 8, 8);
    EXPECT_EQ(FSelects, 1);
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
}

TEST_F(ScrollButtonTest, LosingTheMouseWithoutAReleaseEndsTheHold)
{
    // Each case takes the mouse away from the held button without a release: capture moved,
    // application deactivated, button disabled.
    const struct {
        const char* Name;
        std::function<void(TZvScrollButton*, TPanel*)> Take;
    } cases[] = {
        {"another control takes the mouse", [](TZvScrollButton*, TPanel* other) { other->SetMouseCapture(true); }},
        {"the program loses the focus",
         [this](TZvScrollButton*, TPanel*) {
             // The deactivation is posted as an input event, and the Settle after Take processes
             // it.
             TInputEvent e;
             e.Type = TInputEvent::AppDeactivate;
             Display().Post(e);
         }},
        {"the button is disabled", [](TZvScrollButton* b, TPanel*) { b->SetEnabled(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        FSelects = 0;
        TZvScrollButton* button = MakeButton();
        auto* other = new TPanel(FForm);
        other->SetParent(FForm);
        other->SetBounds(100, 20, 40, 40);
        Settle();
        Press(button, 8, 8);
        c.Take(button, other);
        Settle();
        EXPECT_FALSE(button->Repeating());
        EXPECT_FALSE(button->Pressed());
        Advance(300);
        EXPECT_EQ(FSelects, 1);
        EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
        // Each case makes its own form in MakeButton, so the old one is freed to leave one button
        // per form.
        FForm->Free();
        Settle();
    }
}

TEST_F(ScrollButtonTest, HandlersMayFreeTheButtonDuringAHold)
{
    const struct {
        const char* Name;
        bool AtPress;
        bool InMouseDown;
    } cases[] = {{"OnSelect at the press", true, false}, {"OnSelect at a repeat", false, false}, {"OnMouseDown", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TZvScrollButton* button = MakeButton();
        // The freed button must leave the form's component list one shorter.
        const int components = FForm->ComponentCount();
        int selects = 0;
        button->OnSelect = [&, button](TObject*) {
            if (++selects == (c.AtPress ? 1 : 2)) button->Free();
        };
        if (c.InMouseDown) button->OnMouseDown = [button](TObject*, TMouseButton, TShiftState, int, int) { button->Free(); };
        // (28, 28) on the form is (8, 8) in the button at (20, 20), so the press reaches the
        // button through the form.
        Press(FForm, 28, 28);
        Advance(300);
        EXPECT_EQ(FForm->ComponentCount(), components - 1);
        // Freeing in OnMouseDown comes before the press's select, so none runs; otherwise selects
        // stop at the one that freed the button.
        EXPECT_EQ(selects, c.InMouseDown ? 0 : c.AtPress ? 1 : 2);
        EXPECT_EQ(GetCapture(), nullptr);
        Release(FForm, 28, 28);
        EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
        FForm->Free();
        Settle();
    }
}

TEST_F(ScrollButtonTest, PictureOfEveryStyleNormalPushedAndDisabled)
{
    // Nine 24-pixel columns and three rows, with an 8-pixel margin on each side.
    FForm = MakeForm(9 * 24 + 8, 3 * 24 + 8);
    FForm->SetColor(clWhite);
    for (int row = 0; row < 3; ++row)
        for (const auto& s : kStyles) {
            auto* button = new TPictureButton(FForm);
            button->SetParent(FForm);
            // The column comes from the style's ordinal, which kStyles follows in order.
            button->SetLeft(8 + 24 * static_cast<int>(s.Style));
            button->SetTop(8 + 24 * row);
            button->SetButtonStyle(s.Style);
            // Row 0 shows the normal look, row 1 the pushed one and row 2 the disabled one.
            button->PaintPushed = row == 1;
            button->SetEnabled(row != 2);
        }
    Settle();
    Screenshot(FForm, "scrollbutton-styles");
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
}

// --- Form descriptions ------------------------------------------------------

class ScrollButtonDescription : public AppFixture {
protected:
    // Registers the unit's classes, so the reader can create TZvScrollButton from its class name.
    ScrollButtonDescription() { InitializeOutBarUnit(); }

    // Reads `text` into a new form that declares no field of the button's
    // class: the registration finds it.
    TForm* Read(const std::string& text)
    {
        auto* form = new TForm(&App());
        for (const char* handler : {"Selected", "Clicked"})
            form->DeclareMethod(handler, TNotifyEvent([this, handler](TObject*) { FCalls.push_back(handler); }));
        // The mouse handlers do nothing; they are declared only so their names resolve when read.
        form->DeclareMethod("MouseWent", TMouseEvent([](TObject*, TMouseButton, TShiftState, int, int) {}));
        form->DeclareMethod("MouseMoved", TMouseMoveEvent([](TObject*, TShiftState, int, int) {}));
        ReadComponentDescription(form, text);
        return form;
    }
    static TZvScrollButton* Button(TForm* form)
    {
        // Null when no component is named Arrow or it is not a scroll button.
        return dynamic_cast<TZvScrollButton*>(form->FindComponent("Arrow"));
    }

    std::vector<std::string> FCalls;
};

// Gives every published property a value, including Version, which is read but must not be written
// back.
const char* const kEverything = R"(object F: TForm
  object Arrow: TZvScrollButton
    Left = 10
    Top = 12
    Width = 40
    Height = 30
    Align = alRight
    Enabled = False
    Hint = 'Scroll'
    ParentShowHint = False
    ShowHint = True
    Visible = False
    OnClick = Clicked
    OnDblClick = Clicked
    OnMouseDown = MouseWent
    OnMouseMove = MouseMoved
    OnMouseUp = MouseWent
    AutoSize = False
    ButtonStyle = zvsbs_CaptionHelp
    Frequency = 250
    OnSelect = Selected
    Version = '9.9'
  end
end
)";

TEST_F(ScrollButtonDescription, EveryPublishedPropertyReadsWritesAndReadsBack)
{
    TForm* form = Read(kEverything);
    // Round 0 checks what kEverything gives; round 1 checks the form read from the text round 0
    // wrote.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "read" : "read back");
        TZvScrollButton* button = Button(form);
        ASSERT_TRUE(button);
        EXPECT_FALSE(button->AutoSize());
        EXPECT_EQ(button->Width(), 40);
        EXPECT_EQ(button->Height(), 30);
        EXPECT_EQ(button->Align(), alRight);
        EXPECT_FALSE(button->Enabled());
        EXPECT_EQ(button->Hint(), "Scroll");
        EXPECT_FALSE(button->ParentShowHint());
        EXPECT_TRUE(button->ShowHint());
        EXPECT_FALSE(button->Visible());
        EXPECT_EQ(button->ButtonStyle(), zvsbs_CaptionHelp);
        EXPECT_EQ(button->Frequency(), 250);
        EXPECT_TRUE(button->OnMouseDown && button->OnMouseMove && button->OnMouseUp && button->OnDblClick);
        FCalls.clear();
        // Calling the events directly proves each one was bound to its named form method.
        button->OnSelect(button);
        button->OnClick(button);
        EXPECT_EQ(FCalls, (std::vector<std::string>{"Selected", "Clicked"}));

        const std::string text = WriteComponentDescription(form);
        EXPECT_EQ(text.find("Version"), std::string::npos) << text;
        for (const char* written : {"AutoSize = False", "ButtonStyle = zvsbs_CaptionHelp", "Frequency = 250",
                                    "OnSelect = Selected", "OnClick = Clicked", "OnMouseUp = MouseWent"})
            EXPECT_NE(text.find(written), std::string::npos) << written << " missing from\n" << text;
        form->Free();
        // The text just written is read into a fresh form, so round 1 tests the written form.
        form = Read(text);
    }
    form->Free();
}

TEST_F(ScrollButtonDescription, InitialValuesAreWrittenTooAndAutoSizeSizesOnReading)
{
    auto* form = new TForm(&App());
    auto* button = new TZvScrollButton(form);
    button->SetName("Arrow");
    button->SetParent(form);
    const std::string text = WriteComponentDescription(form);
    // Default values are written out too, not left out as unchanged.
    for (const char* written : {"AutoSize = True", "ButtonStyle = zvsbs_ScrollDown", "Frequency = 100"})
        EXPECT_NE(text.find(written), std::string::npos) << written << " missing from\n" << text;
    form->Free();

    // Stored sizes come before AutoSize, which then wins.
    std::string sized = kEverything;
    // 16 is the length of "AutoSize = False".
    sized.replace(sized.find("AutoSize = False"), 16, "AutoSize = True");
    TForm* read = Read(sized);
    // Width and Height come first in the text, and AutoSize, read after them, resizes to the
    // scroll bar thickness.
    EXPECT_EQ(Button(read)->BoundsRect(), Bounds(10, 12, ScrollBarThickness, ScrollBarThickness));
    read->Free();
}

TEST_F(ScrollButtonDescription, AStyleOutsideTheNamesFailsTheReading)
{
    std::string text = kEverything;
    // 17 is the length of "zvsbs_CaptionHelp"; the replacement is a name ButtonStyle does not
    // know.
    text.replace(text.find("zvsbs_CaptionHelp"), 17, "zvsbs_Sideways");
    EXPECT_THROW(Read(text), EParserError);
}

}  // namespace
