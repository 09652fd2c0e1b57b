#include "platform/controls/Button.h"
#include "platform/controls/Memo.h"
#include "platform/controls/Panel.h"
#include "platform/controls/ScrollBar.h"
#include "tests/controls/EditingFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MemoTest : public EditingFixture {
protected:
    TMemo* MakeMemo(TForm* form, int width, int height)
    {
        auto* memo = new TMemo(form);
        memo->SetParent(form);
        memo->SetBounds(10, 10, width, height);
        memo->OnChange = [this](TObject*) { ++FChanges; };
        Settle();
        return memo;
    }

    static void FillLines(TMemo* memo, int count)
    {
        memo->Lines().BeginUpdate();
        for (int i = 0; i < count; ++i) memo->Lines().Add("line " + std::to_string(i));
        memo->Lines().EndUpdate();
    }

    int TopLine(TMemo* memo) { return static_cast<int>(memo->Perform(EM_GETFIRSTVISIBLELINE)); }

    int FChanges = 0;
};

}  // namespace

TEST_F(MemoTest, LinesAndTextAreTwoViewsOfTheSameContents)
{
    TForm* form = MakeForm(300, 200);
    TMemo* memo = MakeMemo(form, 200, 100);
    memo->SetText("first\r\nsecond");
    EXPECT_EQ(memo->Lines().Items(), (std::vector<std::string>{"first", "second"}));
    memo->Lines().Add("third");
    EXPECT_EQ(memo->Text(), "first\r\nsecond\r\nthird");
    memo->Lines().SetStrings(0, "1st");
    EXPECT_EQ(memo->Text(), "1st\r\nsecond\r\nthird");
    memo->Lines().Delete(1);
    EXPECT_EQ(memo->Text(), "1st\r\nthird");
    EXPECT_EQ(FChanges, 4);

    // Typing splits and joins lines, and Lines follows.
    memo->SetFocus();
    TapKey(VK_HOME);
    Chord({VK_CONTROL}, VK_END);
    Enter();
    Type("fourth");
    EXPECT_EQ(memo->Lines().Items(), (std::vector<std::string>{"1st", "third", "fourth"}));
    TapKey(VK_HOME);
    Backspace();  // joins with the line above, the CR LF as one character
    EXPECT_EQ(memo->Text(), "1st\r\nthirdfourth");
    EXPECT_EQ(memo->Lines().Count(), 2);
    EXPECT_EQ(memo->Perform(EM_GETLINECOUNT), 2);
    memo->Lines().Clear();
    EXPECT_EQ(memo->Text(), "");
    EXPECT_EQ(memo->Perform(EM_GETLINECOUNT), 1);  // an empty memo still has its one row
}

TEST_F(MemoTest, WordWrapBreaksBetweenWordsAtTheWidth)
{
    TForm* form = MakeForm(400, 200);
    TMemo* memo = MakeMemo(form, 200, 100);
    const std::string text = "alpha beta gamma";
    // Room for "alpha beta " and part of "gamma", measured in the memo's
    // font; the borders take a few pixels of the spare half word.
    memo->SetClientWidth(Width(memo, text) - Width(memo, "gamma") / 2);
    memo->SetText(text);
    struct Case {
        bool Wrap;
        std::string Text;
        int Rows;
    };
    const Case cases[] = {
        {true, text, 2},
        {false, text, 1},
        {true, text + "\r\n" + text + "\r\n", 5},  // two wrapped lines and the empty last one
        {true, "alpha\r\n\r\nbeta", 3},
    };
    for (const Case& c : cases) {
        memo->SetWordWrap(c.Wrap);
        memo->SetText(c.Text);
        EXPECT_EQ(memo->Perform(EM_GETLINECOUNT), c.Rows) << c.Text << (c.Wrap ? " wrapped" : "");
    }
    // A word wider than the memo is cut where the row is full.
    const std::string word(80, 'w');
    memo->SetText(word);
    const int wordRows = static_cast<int>(memo->Perform(EM_GETLINECOUNT));
    EXPECT_GE(wordRows, (Width(memo, word) + memo->ClientWidth() - 1) / memo->ClientWidth());
    EXPECT_LE(wordRows, Width(memo, word) / (memo->ClientWidth() - 2 * Width(memo, "w")) + 1);
    // Lines keep the lines as typed.
    memo->SetText(text);
    memo->SetWordWrap(true);
    EXPECT_EQ(memo->Lines().Count(), 1);

    // The caret walks the rows: Down from the start of "alpha" lands in
    // "gamma", End on a wrapped row stays on that row.
    memo->SetFocus();
    memo->SetSelStart(0);
    TapKey(VK_END);
    EXPECT_EQ(memo->SelStart(), 10);  // before the space that hangs at the break
    TapKey(VK_DOWN);
    EXPECT_EQ(memo->SelStart(), static_cast<int>(text.size()));
}

// A memo laid out while it has no window (on a page not yet shown) wraps
// and places its bar as one laid out in its window: the window's border
// takes room that the layout must leave.
TEST_F(MemoTest, AMemoLaidOutBeforeItsWindowIsLaidOutAgainInIt)
{
    TForm* form = MakeForm(400, 200);
    TMemo* shown = MakeMemo(form, 200, 100);
    shown->SetScrollBars(ssVertical);
    const std::string text = "alpha beta gamma";
    shown->SetText(text);
    // The narrowest memo that shows the line on one row, less a pixel.
    int width = Width(shown, text);
    for (shown->SetWidth(width); shown->Perform(EM_GETLINECOUNT) > 1; shown->SetWidth(++width)) {
    }
    shown->SetWidth(width - 1);
    ASSERT_EQ(shown->Perform(EM_GETLINECOUNT), 2);

    auto* page = new TPanel(form);
    page->SetVisible(false);
    page->SetParent(form);
    page->SetBounds(0, 110, 400, 90);
    auto* later = new TMemo(form);
    later->SetParent(page);
    later->SetBounds(0, 0, width - 1, 80);
    later->SetScrollBars(ssVertical);
    later->SetText(text);
    ASSERT_FALSE(later->HandleAllocated());
    page->SetVisible(true);
    Settle();
    ASSERT_TRUE(later->HandleAllocated());
    EXPECT_EQ(later->Perform(EM_GETLINECOUNT), 2);
    const TRect client = later->ClientRect();
    EXPECT_EQ(later->VertScrollBar()->BoundsRect(),
              (TRect{client.Right - ScrollBarThickness, 0, client.Right, client.Bottom}));
}

TEST_F(MemoTest, UpAndDownKeepTheColumnAcrossShortLines)
{
    TForm* form = MakeForm(300, 200);
    TMemo* memo = MakeMemo(form, 200, 100);
    memo->SetText("abcdef\r\nab\r\nabcdef");
    memo->SetFocus();
    memo->SetSelStart(6);
    TapKey(VK_DOWN);
    EXPECT_EQ(memo->SelStart(), 8 + 2);  // the end of "ab"
    TapKey(VK_DOWN);
    EXPECT_EQ(memo->SelStart(), 12 + 6);  // back in the sixth column
    Chord({VK_SHIFT}, VK_UP);
    Chord({VK_SHIFT}, VK_UP);
    EXPECT_EQ(memo->SelStart(), 6);
    EXPECT_EQ(memo->SelLength(), 12);
    Chord({VK_CONTROL}, VK_HOME);
    EXPECT_EQ(memo->SelStart(), 0);
    EXPECT_EQ(memo->SelLength(), 0);
}

TEST_F(MemoTest, EnterBreaksTheLineAndTabLeavesTheMemo)
{
    TForm* form = MakeForm(300, 200);
    TMemo* memo = MakeMemo(form, 200, 100);
    auto* button = new TButton(form);
    button->SetParent(form);
    button->SetBounds(10, 150, 75, 25);
    button->SetDefault(true);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    memo->SetFocus();
    Type("one");
    Enter();
    Type("two");
    EXPECT_EQ(memo->Text(), "one\r\ntwo");
    EXPECT_EQ(clicks, 0);  // the memo took Enter, not the default button
    TapChar(VK_TAB, U'\t');
    EXPECT_TRUE(button->Focused());
    EXPECT_EQ(memo->Text(), "one\r\ntwo");
    // A read-only memo takes Enter too, and changes nothing.
    memo->SetReadOnly(true);
    memo->SetFocus();
    Enter();
    EXPECT_EQ(memo->Text(), "one\r\ntwo");
    EXPECT_EQ(clicks, 0);
}

TEST_F(MemoTest, KeysWheelAndScrollBarMoveTheFirstVisibleLine)
{
    TForm* form = MakeForm(300, 300);
    TMemo* memo = MakeMemo(form, 200, 100);
    memo->SetScrollBars(ssVertical);
    FillLines(memo, 30);
    TScrollBar* bar = memo->VertScrollBar();
    ASSERT_NE(bar, nullptr);
    memo->SetFocus();
    Settle();
    // The last row shown fully tells how many fit.
    Chord({VK_CONTROL}, VK_END);
    const int visible = 30 - TopLine(memo);
    ASSERT_GT(visible, 2);
    ASSERT_LT(visible, 30);
    EXPECT_EQ(bar->Position(), TopLine(memo));

    struct Case {
        const char* Name;
        std::function<void()> Action;
        int Top;
    };
    const std::vector<Case> cases = {
        {"ctrl+home", [&] { Chord({VK_CONTROL}, VK_HOME); }, 0},
        {"page down", [&] { TapKey(VK_NEXT); }, visible},
        {"page up", [&] { TapKey(VK_PRIOR); }, 0},
        {"down past the last row shown", [&] { for (int i = 0; i < visible; ++i) TapKey(VK_DOWN); }, 1},
        {"wheel towards the user", [&] { Wheel(memo, 5, 5, -120); }, 4},
        {"wheel away from the user", [&] { Wheel(memo, 5, 5, 240); }, 0},
        {"half notches add up", [&] { Wheel(memo, 5, 5, -60); Wheel(memo, 5, 5, -60); }, 3},
        {"the bar's down arrow", [&] { Click(bar, bar->Width() / 2, bar->Height() - 4); }, 4},
        {"the bar's track below the thumb", [&] { Click(bar, bar->Width() / 2, bar->Height() - ScrollBarThickness - 2); }, 4 + visible},
        {"the bar's up arrow", [&] { Click(bar, bar->Width() / 2, 4); }, 3 + visible},
    };
    for (const Case& c : cases) {
        c.Action();
        EXPECT_EQ(TopLine(memo), c.Top) << c.Name;
        EXPECT_EQ(bar->Position(), c.Top) << c.Name;
        Advance(600);  // clicks apart, no repeats pending
    }
    // The bar never took the focus from the memo.
    EXPECT_TRUE(memo->Focused());
    // The wheel cannot scroll past either end.
    Wheel(memo, 5, 5, -120 * 30);
    EXPECT_EQ(TopLine(memo), 30 - visible);
    Wheel(memo, 5, 5, 120 * 30);
    EXPECT_EQ(TopLine(memo), 0);
}

TEST_F(MemoTest, ScrollBarsComeAndGoAndLeaveTheTextRoom)
{
    TForm* form = MakeForm(300, 200);
    TMemo* memo = MakeMemo(form, 200, 100);
    memo->SetWordWrap(false);
    memo->SetText(std::string(100, 'm'));
    memo->SetScrollBars(ssBoth);
    Settle();
    ASSERT_NE(memo->HorzScrollBar(), nullptr);
    ASSERT_NE(memo->VertScrollBar(), nullptr);
    const TRect client = memo->ClientRect();
    EXPECT_EQ(memo->VertScrollBar()->BoundsRect(),
              (TRect{client.Right - ScrollBarThickness, 0, client.Right, client.Bottom - ScrollBarThickness}));
    EXPECT_EQ(memo->HorzScrollBar()->BoundsRect(),
              (TRect{0, client.Bottom - ScrollBarThickness, client.Right - ScrollBarThickness, client.Bottom}));
    // The horizontal bar scrolls the long line; its end comes into view.
    memo->HorzScrollBar()->SetPosition(memo->HorzScrollBar()->Max());
    memo->SetFocus();
    Settle();
    Click(memo, client.Right - ScrollBarThickness - 4, 5);
    EXPECT_GE(memo->SelStart(), 98);
    memo->SetScrollBars(ssNone);
    Settle();
    EXPECT_EQ(memo->HorzScrollBar(), nullptr);
    EXPECT_EQ(memo->VertScrollBar(), nullptr);
    EXPECT_EQ(memo->ControlCount(), 0);
}
