#include "tests/pack/VertListFixture.h"

#include "platform/base/Exception.h"

#include <vector>

namespace {

class VertListGeometry : public VertListFixture {
protected:
    static std::vector<int> BoundsTops(TZvVertListView* list)
    {
        std::vector<int> tops;
        for (int i = 0; i < list->Items().Count(); ++i) tops.push_back(ItemBounds(list->Items()[i]).Top);
        return tops;
    }

    static void Scroll(TZvVertListView* list, int dy) { list->Perform(LVM_SCROLL, 0, dy); }
};

}  // namespace

TEST_F(VertListGeometry, ItemsStandInOneCentredColumnWithFixedGaps)
{
    TZvVertListView* list = MakeList(3);
    // A slot holds a 15-pixel image and a line of caption; slots follow a
    // 5-pixel margin with 10-pixel gaps.
    list->SetLargeImages(MakeImages(15));
    const int slot = list->ItemHeight();
    ASSERT_GT(slot, 15 + 10);
    EXPECT_EQ(BoundsTops(list), (std::vector<int>{5, 5 + slot + 10, 5 + 2 * (slot + 10)}));
    for (int i = 0; i < 3; ++i) {
        const TRect icon = list->Items()[i]->DisplayRect(drIcon);
        EXPECT_EQ(icon.Left, (100 - icon.Width()) / 2) << i;
    }

    // A wider list centres again.
    list->SetWidth(160);
    EXPECT_EQ(list->Items()[1]->DisplayRect(drIcon).Left, (160 - 15) / 2);

    list->SetViewStyle(vsSmallIcon);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ItemBounds(list->Items()[i]).Left, 7) << i;
    const int smallSlot = list->ItemHeight() + 10;
    EXPECT_EQ(BoundsTops(list), (std::vector<int>{5, 5 + smallSlot, 5 + 2 * smallSlot}));
}

TEST_F(VertListGeometry, CaptionsAreOneLineHighEvenWhenEmpty)
{
    TZvVertListView* list = MakeList(2);
    list->Items()[1]->SetCaption("");
    TBitmap measure(1, 1);
    measure.Canvas().SetFont(list->Font());
    const int line = measure.Canvas().TextHeight("W");
    const TRect named = list->Items()[0]->DisplayRect(drLabel);
    const TRect empty = list->Items()[1]->DisplayRect(drLabel);
    EXPECT_EQ(named.Height(), line + 2);
    EXPECT_EQ(empty.Height(), line + 2);
    // The bounds end where the trimmed caption does.
    EXPECT_LE(named.Bottom, ItemBounds(list->Items()[0]).Bottom);
}

TEST_F(VertListGeometry, AListWithoutWidthArrangesOnItsFirstRealSize)
{
    TZvVertListView* list = MakeList(0);
    list->SetWidth(0);
    AddItems(list, 2);
    const TPoint before = list->Items()[1]->Position();
    list->Perform(LVM_ARRANGE);
    EXPECT_EQ(list->Items()[1]->Position(), before);

    list->SetWidth(100);
    EXPECT_EQ(BoundsTops(list), (std::vector<int>{5, 5 + list->ItemHeight() + 10}));
}

// A group bar closes a page to no height and opens it again: the column
// stays, scrolled as it was, and only the arrows follow the height.
TEST_F(VertListGeometry, ANewHeightKeepsTheColumnAndDecidesTheArrows)
{
    TZvVertListView* list = MakeList(6);
    list->ScrollDownStep();
    const std::vector<int> tops = BoundsTops(list);
    ASSERT_TRUE(list->ScrollDownButton()->Visible());
    list->SetHeight(0);
    list->SetHeight(1000);
    EXPECT_EQ(BoundsTops(list), tops);
    EXPECT_FALSE(list->ScrollDownButton()->Visible());
    list->SetHeight(200);
    EXPECT_EQ(BoundsTops(list), tops);
    EXPECT_TRUE(list->ScrollDownButton()->Visible());
    // A new width places the column again.
    list->SetWidth(160);
    EXPECT_EQ(BoundsTops(list), tops);
    EXPECT_EQ(IconCentre(list->Items()[0]).X, 80);
}

TEST_F(VertListGeometry, ScrollingMovesTheItemsAndArrangingKeepsTheOffset)
{
    TZvVertListView* list = MakeList(6);
    const std::vector<int> tops = BoundsTops(list);
    Scroll(list, 50);
    EXPECT_EQ(Origin(list), (TPoint{0, 50}));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ItemBounds(list->Items()[i]).Top, tops[static_cast<std::size_t>(i)] - 50);
    list->ArrangeItems();
    EXPECT_EQ(ItemBounds(list->Items()[0]).Top, tops[0] - 50);

    // A new view style starts from the top again.
    list->SetViewStyle(vsSmallIcon);
    EXPECT_EQ(Origin(list), (TPoint{0, 0}));
    EXPECT_EQ(ItemBounds(list->Items()[0]).Top, 5);
}

TEST_F(VertListGeometry, DeletingTheLastItemOfAScrolledListBringsTheNewLastOneBack)
{
    TZvVertListView* list = MakeList(6);
    const int slot = list->ItemHeight() + 10;
    // Item 5 at the top: item 4 sits above the margin.
    Scroll(list, 5 * slot);
    ASSERT_EQ(ItemBounds(list->Items()[5]).Top, 5);
    list->Items()[5]->Delete();
    EXPECT_EQ(ItemBounds(list->Items()[4]).Top, 5);
    EXPECT_EQ(Origin(list), (TPoint{0, 4 * slot}));
}

TEST_F(VertListGeometry, VisibilityRules)
{
    TZvVertListView* list = MakeList(6);
    const int h = list->ItemHeight();
    TListItem* second = list->Items()[1];
    // The client bottom five pixels below item 1's bounds: not visible,
    // because the rule is strict, but scrolling to it moves nothing.
    list->SetHeight(ItemBounds(second).Bottom + 5);
    EXPECT_FALSE(list->IsItemVisible(second, false));
    EXPECT_TRUE(list->IsItemVisible(second, true));
    EXPECT_EQ(list->Perform(LVM_ENSUREVISIBLE, 1, 0), 1);
    EXPECT_EQ(Origin(list), (TPoint{0, 0}));
    list->SetHeight(ItemBounds(second).Bottom + 6);
    EXPECT_TRUE(list->IsItemVisible(second, false));

    // Ensuring an item below scrolls whole slots until it shows.
    list->SetHeight(2 * (h + 10));
    list->Items()[4]->MakeVisible(false);
    EXPECT_EQ(Origin(list).Y % (h + 10), 0);
    EXPECT_LE(ItemBounds(list->Items()[4]).Bottom, list->ClientHeight() - 5);
    EXPECT_GT(ItemBounds(list->Items()[4]).Bottom + h + 10, list->ClientHeight() - 5);
    EXPECT_FALSE(list->IsItemVisible(list->Items()[1], false));
    // ... and one above brings its top to the margin.
    list->Items()[1]->MakeVisible(false);
    EXPECT_EQ(ItemBounds(list->Items()[1]).Top, 5);

    // A list too short for one slot counts its first slot as shown.
    Scroll(list, -Origin(list).Y);
    list->SetHeight(h);
    EXPECT_TRUE(list->IsItemVisible(list->Items()[0], false));
    list->Items()[0]->MakeVisible(false);
    EXPECT_EQ(Origin(list), (TPoint{0, 0}));

    // Without a client height nothing is done.
    list->SetHeight(0);
    EXPECT_EQ(list->Perform(LVM_ENSUREVISIBLE, 5, 0), 0);
    EXPECT_EQ(Origin(list), (TPoint{0, 0}));
}

TEST_F(VertListGeometry, HitTesting)
{
    TZvVertListView* list = MakeList(3);
    const TRect b1 = ItemBounds(list->Items()[1]);
    const TRect icon1 = list->Items()[1]->DisplayRect(drIcon);
    const TRect label1 = list->Items()[1]->DisplayRect(drLabel);

    // Standard: the image and the shown caption hit, nothing within ten
    // pixels of the sides.
    EXPECT_EQ(list->GetItemAt(icon1.Left + 1, icon1.Top + 1), list->Items()[1]);
    EXPECT_EQ(list->GetItemAt(label1.Left + 1, label1.Bottom - 1), list->Items()[1]);
    EXPECT_EQ(list->GetItemAt(b1.Left + 1, icon1.Top + 1), nullptr);
    EXPECT_EQ(list->GetItemAt(9, label1.Top + 1), nullptr);
    EXPECT_EQ(list->GetItemAt(icon1.Left + 1, b1.Top - 4), nullptr);

    // Expanded: the whole row, wherever x is; the gaps only without drag.
    list->SetSelectionType(stExpanded);
    EXPECT_EQ(list->GetItemAt(2, b1.Top), list->Items()[1]);
    EXPECT_EQ(list->GetItemAt(98, b1.Bottom - 1), list->Items()[1]);
    EXPECT_EQ(list->GetItemAt(50, b1.Top - 4), nullptr);
    EXPECT_EQ(list->GetItemAt(150, b1.Top), nullptr);
    list->SetDragEnabled(false);
    EXPECT_EQ(list->GetItemAt(50, b1.Top - 4), list->Items()[1]);
    EXPECT_EQ(list->GetItemAt(50, b1.Bottom + 4), list->Items()[1]);
    EXPECT_EQ(list->GetItemAt(50, b1.Bottom + 5), list->Items()[2]);
}

TEST_F(VertListGeometry, OnlyIconViewsAreAccepted)
{
    TZvVertListView* list = MakeList(4);
    Scroll(list, 30);
    for (TViewStyle style : {vsList, vsReport}) {
        try {
            list->SetViewStyle(style);
            FAIL() << "accepted " << style;
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), "Invalid view style");
        }
        EXPECT_EQ(list->ViewStyle(), vsIcon);
        EXPECT_EQ(Origin(list), (TPoint{0, 30}));
    }
}

TEST_F(VertListGeometry, FrameRectangles)
{
    // A 70 x 40 icon area around a 32 x 32 image: 18 and 3 pixels in.
    EXPECT_EQ(ShrinkToImage({0, 0, 70, 40}, {32, 32}), (TRect{18, 3, 52, 37}));
    // Without images the frame closes on the centre.
    EXPECT_EQ(ShrinkToImage({0, 0, 70, 40}, {0, 0}), (TRect{34, 19, 36, 21}));

    TZvVertListView* list = MakeList(3);
    TListItem* item = list->Items()[1];
    const TRect icon = item->DisplayRect(drIcon);
    const TRect bounds = ItemBounds(item);
    EXPECT_EQ(list->ItemFrameRect(item), ShrinkToImage(icon, {32, 32}));
    list->SetSelectionType(stExpanded);
    EXPECT_EQ(list->ItemFrameRect(item), (TRect{0, bounds.Top, 99, bounds.Bottom}));
    list->SetDragEnabled(false);
    EXPECT_EQ(list->ItemFrameRect(item), (TRect{0, bounds.Top - 5, 99, bounds.Bottom + 4}));

    list->SetViewStyle(vsSmallIcon);
    const TRect smallIcon = item->DisplayRect(drIcon);
    EXPECT_EQ(list->ItemFrameRect(item), (TRect{0, smallIcon.Top - 5, 99, smallIcon.Bottom + 4}));
    list->SetDragEnabled(true);
    EXPECT_EQ(list->ItemFrameRect(item), (TRect{0, smallIcon.Top - 2, 99, smallIcon.Bottom + 2}));
    list->SetSelectionType(stStandard);
    EXPECT_EQ(list->ItemFrameRect(item),
              (TRect{smallIcon.Left - 2, smallIcon.Top - 2, smallIcon.Right + 1, smallIcon.Bottom + 1}));
}
