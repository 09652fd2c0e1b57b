#include "platform/base/Exception.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ScrollBar.h"
#include "platform/core/Input.h"
#include "tests/support/AppFixture.h"

#include <gtest/gtest.h>

#include <string>

class ListBox : public AppFixture {
protected:
    // A focused list of `count` items "Item 0", "Item 1", ... on a form.
    TListBox* MakeList(int count, int height = 100)
    {
        TForm* form = MakeForm(200, 200);
        auto* list = new TListBox(form);
        list->SetParent(form);
        list->SetBounds(10, 10, 150, height);
        for (int i = 0; i < count; ++i) list->Items().Add("Item " + std::to_string(i));
        list->OnClick = [this](TObject*) { ++Clicks; };
        list->OnDblClick = [this](TObject*) { ++DoubleClicks; };
        Settle();
        list->SetFocus();
        Settle();
        return list;
    }

    // The middle of row `index` as shown now.
    TPoint RowCenter(TListBox* list, int index)
    {
        const TRect r = list->ItemRect(index);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }

    void ClickRow(TListBox* list, int index)
    {
        const TPoint p = RowCenter(list, index);
        Click(list, p.X, p.Y);
        Advance(DoubleClickTime + 1);  // the next click is a click of its own
    }

    int Clicks = 0;
    int DoubleClicks = 0;
};

TEST_F(ListBox, MouseSelectsAndFiresClickOnlyForUserChanges)
{
    TListBox* list = MakeList(5);
    EXPECT_EQ(list->ItemHeight(), LineHeight(list->Font()) + 2);
    ClickRow(list, 2);
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(Clicks, 1);
    ClickRow(list, 2);  // no change, no click
    EXPECT_EQ(Clicks, 1);
    const TPoint p = RowCenter(list, 3);
    Click(list, p.X, p.Y);
    Click(list, p.X, p.Y);
    EXPECT_EQ(list->ItemIndex(), 3);
    EXPECT_EQ(Clicks, 2);
    EXPECT_EQ(DoubleClicks, 1);
    // Below the last item there is nothing to pick.
    Advance(DoubleClickTime + 1);
    Click(list, 20, list->ItemRect(4).Bottom + 5);
    Click(list, 20, list->ItemRect(4).Bottom + 5);
    EXPECT_EQ(list->ItemIndex(), 3);
    EXPECT_EQ(DoubleClicks, 1);

    list->SetItemIndex(0);
    list->SetItemIndex(-1);
    EXPECT_EQ(Clicks, 2);
    EXPECT_THROW(list->SetItemIndex(5), Exception);
    EXPECT_THROW(list->SetItemIndex(-2), Exception);
    EXPECT_EQ(list->ItemIndex(), -1);
}

TEST_F(ListBox, DraggingWithTheButtonHeldFollowsThePointerAndScrolls)
{
    TListBox* list = MakeList(20);
    const int rows = list->VisibleRowCount();
    Press(list, 20, RowCenter(list, 1).Y);
    MoveTo(list, 20, RowCenter(list, 3).Y);
    EXPECT_EQ(list->ItemIndex(), 3);
    // On the row below the last whole one: it scrolls in.
    const int below = rows * list->ItemHeight();
    MoveTo(list, 20, below);
    EXPECT_EQ(list->ItemIndex(), rows);
    EXPECT_EQ(list->TopIndex(), 1);
    Release(list, 20, RowCenter(list, 2).Y);
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(Clicks, 4);
}

TEST_F(ListBox, NavigationKeysSelectAndKeepTheSelectionInView)
{
    struct Case {
        int From;
        std::uint16_t Key;
        int Expected;
    };
    TListBox* list = MakeList(20);
    const int rows = list->VisibleRowCount();
    ASSERT_GT(rows, 2);
    for (const Case c : {Case{-1, VK_DOWN, 0}, Case{-1, VK_UP, 0}, Case{0, VK_UP, 0}, Case{5, VK_DOWN, 6},
                         Case{19, VK_DOWN, 19}, Case{3, VK_HOME, 0}, Case{3, VK_END, 19},
                         Case{0, VK_NEXT, rows - 1}, Case{18, VK_NEXT, 19}, Case{19, VK_PRIOR, 20 - rows},
                         Case{1, VK_PRIOR, 0}}) {
        list->SetItemIndex(c.From);
        TapKey(c.Key);
        EXPECT_EQ(list->ItemIndex(), c.Expected) << "from " << c.From << " key " << c.Key;
        EXPECT_GE(c.Expected, list->TopIndex());
        EXPECT_LT(c.Expected, list->TopIndex() + rows);
    }
    // Typing a letter jumps to the next item that starts with it, wrapping.
    list->Items().SetItems({"apple", "Banana", "avocado", "cherry", "blueberry"});
    list->SetItemIndex(-1);
    const int before = Clicks;
    for (const auto& [text, expected] : {std::pair{"b", 1}, {"B", 4}, {"b", 1}, {"A", 2}, {"a", 0}, {"z", 0}}) {
        Type(text);
        EXPECT_EQ(list->ItemIndex(), expected) << text;
    }
    EXPECT_EQ(Clicks, before + 5);  // "z" changed nothing
}

TEST_F(ListBox, WheelAndScrollBarScroll)
{
    TListBox* list = MakeList(40);
    const int rows = list->VisibleRowCount();
    const int right = list->ClientWidth() - 8;
    const int bottom = list->ClientHeight() - 1;
    const auto wheel = [&](int delta) { Wheel(list, 20, 20, delta); };
    wheel(-120);
    EXPECT_EQ(list->TopIndex(), 3);
    wheel(120);
    EXPECT_EQ(list->TopIndex(), 0);

    Click(list, right, bottom - 4);  // down arrow: one row
    EXPECT_EQ(list->TopIndex(), 1);
    Click(list, right, 4);  // up arrow
    EXPECT_EQ(list->TopIndex(), 0);
    // Held down, the arrow repeats.
    Press(list, right, bottom - 4);
    Advance(1000);
    Release(list, right, bottom - 4);
    EXPECT_GT(list->TopIndex(), 5);
    list->SetTopIndex(0);
    Settle();
    Click(list, right, bottom - 20);  // the track below the thumb: a page
    EXPECT_EQ(list->TopIndex(), rows);
    // The thumb dragged to the end of the track shows the last rows.
    list->SetTopIndex(0);
    Settle();
    Press(list, right, 20);
    MoveTo(list, right, bottom + 40);
    Release(list, right, bottom + 40);
    EXPECT_EQ(list->TopIndex(), 40 - rows);
    EXPECT_EQ(list->ItemIndex(), -1);  // scrolling selects nothing
    EXPECT_EQ(Clicks, 0);
    EXPECT_THROW(list->SetItemHeight(0), Exception);
    // A disabled list's bar shows its arrows greyed.
    const auto blackInUpArrow = [&] {
        for (int y = 0; y < ScrollBarThickness; ++y)
            for (int x = list->ClientWidth() - ScrollBarThickness; x < list->ClientWidth(); ++x)
                if (Pixel(list, x, y) == ColorToRGB(clBtnText)) return true;
        return false;
    };
    EXPECT_TRUE(blackInUpArrow());
    list->SetEnabled(false);
    Settle();
    EXPECT_FALSE(blackInUpArrow());
}

TEST_F(ListBox, PaintsSelectionAndScrollBarOnlyWhenNeeded)
{
    TListBox* list = MakeList(3);
    // Whether anything but the window colour shows in the middle of where
    // the scroll bar's up arrow would be.
    const auto showsScrollBar = [&] {
        for (int y = 4; y < 12; ++y)
            for (int x = list->ClientWidth() - 12; x < list->ClientWidth() - 4; ++x)
                if (Pixel(list, x, y) != ColorToRGB(clWindow)) return true;
        return false;
    };
    EXPECT_FALSE(showsScrollBar());  // everything fits
    list->SetItemIndex(1);
    Settle();
    const TRect row = list->ItemRect(1);
    EXPECT_EQ(Pixel(list, row.Right - 3, row.Top + 3), ColorToRGB(clHighlight));
    EXPECT_EQ(Pixel(list, row.Right - 3, list->ItemRect(0).Top + 3), ColorToRGB(clWindow));

    for (int i = 0; i < 20; ++i) list->Items().Add("More");
    Settle();
    EXPECT_TRUE(showsScrollBar());
    // Items taken away leave no selection behind.
    list->Items().Clear();
    EXPECT_EQ(list->ItemIndex(), -1);
    Settle();
    EXPECT_FALSE(showsScrollBar());
}

TEST_F(ListBox, ScrollBarStandsAtTheRightEdgeHoweverTheListWasMade)
{
    // One list sized and filled before it has a window, whose border then
    // takes room; one sized and filled in its window on the form shown.
    TForm* form = MakeForm(340, 200);
    form->Hide();
    Settle();
    const auto fill = [](TListBox* list, int left) {
        list->SetBounds(left, 10, 150, 100);
        for (int i = 0; i < 40; ++i) list->Items().Add("Item " + std::to_string(i));
    };
    auto* early = new TListBox(form);
    fill(early, 10);
    early->SetParent(form);
    form->Show();
    Settle();
    auto* late = new TListBox(form);
    late->SetParent(form);
    fill(late, 170);
    Settle();
    const auto sameBars = [&] {
        for (int y = 0; y < late->ClientHeight(); ++y)
            for (int x = late->ClientWidth() - ScrollBarThickness; x < late->ClientWidth(); ++x)
                if (Pixel(early, x, y) != Pixel(late, x, y)) return false;
        return true;
    };
    EXPECT_TRUE(sameBars());
    early->SetWidth(100);
    late->SetWidth(100);
    Settle();
    EXPECT_TRUE(sameBars());
}
