#include "tests/pack/GroupBarFixture.h"

#include "platform/base/Exception.h"
#include "platform/controls/DragManager.h"
#include "platform/controls/Screen.h"
#include "platform/core/Cursor.h"

namespace {

// Points of the 150 x 200 bar with group 0 open: button 1 answers for rows
// 155-177, button 2 for rows 178-197; the page covers rows 23-153.
constexpr int kX = 75;
constexpr int kButton1 = 165;
constexpr int kButton2 = 188;
constexpr int kPage = 100;

class GroupBarInteraction : public GroupBarFixture {
protected:
    // Button 1's face (rows 154-175) drawn hot: the raised frame puts gray
    // inside its right edge, where a plain face has its own colour.
    bool Button1LooksHot(TZvGroupBar* bar) { return Pixel(bar, 147, 165) == ColorToRGB(clGray); }
    // Drawn pressed: a black top line where a plain face is highlighted.
    bool Button1LooksPressed(TZvGroupBar* bar) { return Pixel(bar, 5, 154) == ColorToRGB(clBlack); }
    bool Button1LooksPlain(TZvGroupBar* bar)
    {
        return Pixel(bar, 147, 165) == ColorToRGB(clLime) && Pixel(bar, 5, 154) == ColorToRGB(clBtnHighlight);
    }
    const TCursorImage* HandCursor() { return Screen().Cursors(crHandPoint); }
};

}  // namespace

TEST_F(GroupBarInteraction, HotButtonLastsUntilTheHoverTimerSeesTheMouseGone)
{
    TZvGroupBar* bar = MakeBar(3);
    ColourGroups(bar);
    bar->Groups(1)->SetHint("Mail");
    Settle();
    std::vector<std::string> moves;
    bar->OnMouseMove = [&](TObject*, TShiftState, int x, int y) {
        moves.push_back(std::to_string(x) + "," + std::to_string(y));
    };

    MoveTo(bar, kX, kButton1);
    EXPECT_EQ(bar->HotIndex(), 1);
    EXPECT_TRUE(Button1LooksHot(bar));
    EXPECT_EQ(bar->Hint(), "Mail");
    EXPECT_EQ(moves.size(), 1u);
    // Moving within the hot button repaints nothing.
    const int presents = Display().PresentCount();
    MoveTo(bar, kX + 20, kButton1 + 3);
    EXPECT_EQ(Display().PresentCount(), presents);
    EXPECT_EQ(moves.size(), 2u);

    // Onto a disabled button: the hot button stays and the timer goes on.
    bar->Groups(2)->SetEnabled(false);
    MoveTo(bar, kX, kButton2);
    Advance(300);
    EXPECT_EQ(bar->HotIndex(), 1);
    EXPECT_TRUE(Button1LooksHot(bar));

    // Onto the page (another window): only the timer ends the hot look.
    MoveTo(bar, kX, kPage);
    EXPECT_EQ(bar->HotIndex(), 1);
    EXPECT_TRUE(Button1LooksHot(bar));
    Advance(100);
    EXPECT_EQ(bar->HotIndex(), -1);
    EXPECT_TRUE(Button1LooksPlain(bar));
    Screenshot(FForm, "groupbar-after-hover");
}

TEST_F(GroupBarInteraction, HotTrackColoursTheHotCaption)
{
    TZvGroupBar* bar = MakeBar(3);
    ColourGroups(bar);
    bar->SetHotTrack(true);
    bar->SetFlatGroups(false);
    bar->SetHotColor(clRed);
    Settle();
    EXPECT_TRUE(ShowsCaption(bar, 1, clWindowText));
    MoveTo(bar, kX, kButton1);
    EXPECT_TRUE(ShowsCaption(bar, 1, clRed));
    EXPECT_FALSE(ShowsCaption(bar, 1, clWindowText));
    MoveTo(bar, kX, kButton2);  // the caption of 1 turns back at once
    EXPECT_TRUE(ShowsCaption(bar, 1, clWindowText));
    EXPECT_TRUE(ShowsCaption(bar, 2, clRed));
}

TEST_F(GroupBarInteraction, PressedLookFollowsTheMouseWhileHeld)
{
    TZvGroupBar* bar = MakeBar(3);
    ColourGroups(bar);
    Settle();

    Press(bar, kX, kButton1);
    EXPECT_EQ(bar->PressedIndex(), 1);
    EXPECT_TRUE(Button1LooksPressed(bar));
    EXPECT_TRUE(ShowsCaption(bar, 1, clWindowText, {1, 1}));  // the caption sinks with the face
    MoveTo(bar, kX, kButton2);
    EXPECT_FALSE(bar->PressedShown());
    EXPECT_TRUE(Button1LooksPlain(bar));
    EXPECT_TRUE(ShowsCaption(bar, 1, clWindowText));
    MoveTo(bar, kX, kButton1);
    EXPECT_TRUE(bar->PressedShown());
    EXPECT_TRUE(Button1LooksPressed(bar));
    Screenshot(FForm, "groupbar-pressed");
    Release(bar, kX, kButton1);
    EXPECT_EQ(bar->ActiveGroupIndex(), 1);
    EXPECT_EQ(bar->PressedIndex(), -1);

    // Back to group 0 (button 0 is at the top), then held from button 1
    // onto the page: the look stays, and releasing there opens nothing.
    Click(bar, kX, 10);
    ASSERT_EQ(bar->ActiveGroupIndex(), 0);
    Press(bar, kX, kButton1);
    MoveTo(bar, kX, kPage);
    EXPECT_TRUE(Button1LooksPressed(bar));
    Release(bar, kX, kPage);
    EXPECT_EQ(bar->ActiveGroupIndex(), 0);
    EXPECT_EQ(bar->PressedIndex(), -1);
    EXPECT_FALSE(Button1LooksPressed(bar));
    EXPECT_TRUE(Button1LooksHot(bar));  // until the hover timer sees the mouse gone
    Advance(100);
    EXPECT_TRUE(Button1LooksPlain(bar));

    // Pressed on one button, released on another: nothing opens.
    Press(bar, kX, kButton1);
    Release(bar, kX, kButton2);
    EXPECT_EQ(bar->ActiveGroupIndex(), 0);
    EXPECT_TRUE(Button1LooksPlain(bar));
}

TEST_F(GroupBarInteraction, LeftClickReportsMouseUpTwiceFirstWithoutShift)
{
    TZvGroupBar* bar = MakeBar(3);
    struct Up {
        TMouseButton Button;
        TShiftState Shift;
        int X, Y;
    };
    std::vector<Up> ups;
    bar->OnMouseUp = [&](TObject*, TMouseButton button, TShiftState shift, int x, int y) {
        ups.push_back({button, shift, x, y});
    };
    PressKey(VK_SHIFT);
    Click(bar, kX, kButton1);
    ReleaseKey(VK_SHIFT);
    ASSERT_EQ(ups.size(), 2u);
    EXPECT_EQ(ups[0].Shift, TShiftState{});
    EXPECT_TRUE(ups[1].Shift.Contains(ssShift));
    for (const Up& up : ups) {
        EXPECT_EQ(up.Button, mbLeft);
        EXPECT_EQ(up.X, kX);
        EXPECT_EQ(up.Y, kButton1);
    }
    EXPECT_EQ(bar->ActiveGroupIndex(), 1);
}

TEST_F(GroupBarInteraction, HandCursorOverButtonsOnly)
{
    TZvGroupBar* bar = MakeBar(3);
    bar->Groups(2)->SetEnabled(false);
    Settle();
    MoveTo(bar, kX, kButton1);
    EXPECT_EQ(GetCursor(), HandCursor());
    MoveTo(bar, kX, kButton2);  // disabled, still a button
    EXPECT_EQ(GetCursor(), HandCursor());
    MoveTo(bar, kX, 1);  // the inner top row answers for no button
    EXPECT_NE(GetCursor(), HandCursor());

    // Where the editor stands over button 1, the rows of its hit area
    // below the editor are neither hand nor hot.
    Advance(200);
    bar->EditGroupCaption(1);
    MoveTo(bar, kX, 177);
    EXPECT_EQ(bar->GroupAtPoint(kX, 177), 1);
    EXPECT_NE(GetCursor(), HandCursor());
    EXPECT_EQ(bar->HotIndex(), -1);
}

TEST_F(GroupBarInteraction, DraggedObjectHeldOverAButtonOpensItsGroup)
{
    TZvGroupBar* bar = MakeBar(3);
    auto* source = new TPanel(FForm);
    source->SetParent(FForm);
    source->SetBounds(170, 10, 40, 40);
    source->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { source->BeginDrag(true); };
    int dragOvers = 0;
    bar->OnDragOver = [&](TObject*, TObject*, int, int, TDragState, bool& accept) {
        ++dragOvers;
        accept = false;
    };
    Settle();

    Press(source, 10, 10);
    MoveTo(bar, kX, kButton2);
    EXPECT_EQ(GetCursor(), Screen().Cursors(crDrag));  // accepted anywhere
    Advance(300);
    MoveTo(bar, kX, kButton1);  // another button: the wait starts again
    Advance(300);
    EXPECT_EQ(bar->ActiveGroupIndex(), 0);
    Advance(250);
    EXPECT_EQ(bar->ActiveGroupIndex(), 1);

    // The last column is not accepted.
    MoveTo(bar, 149, kPage);
    EXPECT_EQ(GetCursor(), Screen().Cursors(crNoDrop));

    // Leaving the buttons before the time is up cancels the wait.
    MoveTo(bar, kX, 10);  // button 0
    Advance(200);
    MoveTo(bar, kX, kPage + 20);  // group 1's page
    Advance(600);
    EXPECT_EQ(bar->ActiveGroupIndex(), 1);

    Release(bar, kX, kPage);
    EXPECT_EQ(TDragManager::Source(), nullptr);
    EXPECT_EQ(dragOvers, 0);
}

TEST_F(GroupBarInteraction, DesigningNeedsCtrlToSwitchGroups)
{
    struct TDesigner : TFormDesigner {
        int Modifications = 0;
        void Modified() override { ++Modifications; }
    } designer;
    TZvGroupBar* bar = MakeBar(3);
    FForm->SetDesigner(&designer);
    bar->SetDesigning(true);
    bar->Groups(1)->SetEnabled(false);
    Settle();

    MoveTo(bar, kX, kButton1);
    EXPECT_NE(GetCursor(), HandCursor());
    PressKey(VK_CONTROL);
    MoveTo(bar, kX, kButton1 + 1);
    EXPECT_EQ(GetCursor(), HandCursor());
    ReleaseKey(VK_CONTROL);

    const auto at = [](int x, int y) { return static_cast<std::intptr_t>(MAKELPARAM(x, y)); };
    EXPECT_EQ(bar->Perform(CM_DESIGNHITTEST, MK_CONTROL, at(kX, kButton1)), 1);
    EXPECT_EQ(bar->Perform(CM_DESIGNHITTEST, 0, at(kX, kButton1)), 0);
    EXPECT_EQ(bar->Perform(CM_DESIGNHITTEST, MK_CONTROL, at(kX, kPage)), 0);

    // While designing a disabled group opens, directly, and the designer hears of it.
    const int presents = Display().PresentCount();
    bar->SetActiveGroupIndex(1);
    EXPECT_EQ(bar->ActiveGroupIndex(), 1);
    EXPECT_LE(Display().PresentCount() - presents, 1);
    EXPECT_EQ(designer.Modifications, 1);

    // A click reaches the bar only with Ctrl, and shows no pressed look.
    Click(bar, kX, 10);
    EXPECT_EQ(bar->ActiveGroupIndex(), 1);
    PressKey(VK_CONTROL);
    Press(bar, kX, 10);
    EXPECT_EQ(bar->PressedIndex(), 0);
    EXPECT_FALSE(bar->PressedShown());
    Release(bar, kX, 10);
    ReleaseKey(VK_CONTROL);
    EXPECT_EQ(bar->ActiveGroupIndex(), 0);

    try {
        bar->SetActiveGroupIndex(7);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Invalid ActiveGroupIndex value. Value must be between 0 and 2");
    }
    EXPECT_EQ(bar->ActiveGroupIndex(), 0);
    FForm->SetDesigner(nullptr);
}

TEST_F(GroupBarInteraction, AHotLookTakenOnWhileAButtonIsHeldEndsByTheHoverTimer)
{
    TZvGroupBar* bar = MakeBar(3);
    MoveTo(bar, kX, kButton1);
    Press(bar, kX, kButton1);
    MoveTo(bar, kX, kPage);
    Advance(200);  // the hover timer sees the mouse off the buttons and stops
    EXPECT_EQ(bar->HotIndex(), -1);
    MoveTo(bar, kX, kButton2);  // still held: button 1 pops up, 2 is hot
    EXPECT_EQ(bar->HotIndex(), 2);
    Release(bar, kX, kButton2);
    MoveTo(FForm, 220, kPage);  // beside the bar, which hears no more moves
    Advance(200);
    EXPECT_EQ(bar->HotIndex(), -1);
    EXPECT_EQ(bar->PressedIndex(), -1);
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
}

TEST_F(GroupBarInteraction, EveryLookOnTheScreenIsWhatAFullRepaintDraws)
{
    const struct {
        const char* Name;
        bool FlatGroups;
        std::function<void(TZvGroupBar*)> Steps;
    } cases[] = {
        {"pressed", true, [this](TZvGroupBar* bar) { Press(bar, kX, kButton1); }},
        {"pressed, then another button", true,
         [this](TZvGroupBar* bar) {
             Press(bar, kX, kButton1);
             MoveTo(bar, kX, kButton2);
         }},
        {"released on the page", true,
         [this](TZvGroupBar* bar) {
             Press(bar, kX, kButton1);
             Release(bar, kX, kPage);
         }},
        {"hot, then the page", false,
         [this](TZvGroupBar* bar) {
             MoveTo(bar, kX, kButton1);
             MoveTo(bar, kX, kPage);
             Advance(200);
         }},
        {"opened forward", true, [this](TZvGroupBar* bar) { Click(bar, kX, kButton2); }},
        {"opened forward, raised buttons", false, [this](TZvGroupBar* bar) { Click(bar, kX, kButton1); }},
        {"opened back", true,
         [this](TZvGroupBar* bar) {
             Click(bar, kX, kButton2);
             Click(bar, kX, 5);
         }},
        {"caption editor over the open button", true, [](TZvGroupBar* bar) { bar->EditActiveGroupCaption(); }},
        {"caption editor over a raised button", false, [](TZvGroupBar* bar) { bar->EditGroupCaption(2); }},
        {"pressed in a bar too low for its buttons, which overlap", true,
         [this](TZvGroupBar* bar) {
             bar->SetHeight(50);
             Settle();
             Press(bar, kX, 10);
         }},
        {"hot open button over a page lower than the gap below it", true,
         [this](TZvGroupBar* bar) {
             bar->SetButtonSpace(3);
             while (bar->GetPageRect().Height() > 1) bar->SetHeight(bar->Height() - 1);
             Settle();
             MoveTo(bar, kX, 5);
         }},
        {"the open button clicked while another is hot", true,
         [this](TZvGroupBar* bar) {
             MoveTo(bar, kX, kButton1);
             // The press arrives with no move before it, as after the
             // program lost and regained the user.
             const TPoint open = bar->ClientToScreen({kX, 5});
             Display().MouseDown(mbLeft, open);
             Display().MouseUp(mbLeft, open);
             Settle();
         }},
        {"a group's colour changed", true, [](TZvGroupBar* bar) { bar->Groups(1)->SetColor(clYellow); }},
        {"caption editor over the hot open button, then the pointer leaves", true,
         [this](TZvGroupBar* bar) {
             MoveTo(bar, kX, 5);
             bar->EditActiveGroupCaption();
             MoveTo(bar, kX, kPage);
             Advance(200);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TZvGroupBar* bar = MakeBar(3);
        ColourGroups(bar);
        bar->SetFlatGroups(c.FlatGroups);
        Settle();
        c.Steps(bar);
        EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
        FForm->Free();
        Settle();
    }
}
