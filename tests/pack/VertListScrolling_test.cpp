#include "tests/pack/VertListFixture.h"

#include "platform/controls/Panel.h"

namespace {

class VertListScrolling : public VertListFixture {
protected:
    static bool UpShown(TZvVertListView* list) { return list->ScrollUpButton()->Visible(); }
    static bool DownShown(TZvVertListView* list) { return list->ScrollDownButton()->Visible(); }
    static int Step(TZvVertListView* list) { return list->ItemHeight() + 10; }
};

}  // namespace

TEST_F(VertListScrolling, ArrowButtonsShowWhereItemsAreHidden)
{
    TZvVertListView* list = MakeList(8);
    TZvScrollButton* up = list->ScrollUpButton();
    TZvScrollButton* down = list->ScrollDownButton();
    EXPECT_FALSE(UpShown(list));
    ASSERT_TRUE(DownShown(list));
    EXPECT_EQ(down->BoundsRect(), Bounds(100 - down->Width() - 5, 200 - down->Height() - 5, down->Width(), down->Height()));

    list->ScrollDownStep();
    EXPECT_EQ(Origin(list), (TPoint{0, Step(list)}));
    ASSERT_TRUE(UpShown(list));
    EXPECT_EQ(up->BoundsRect(), Bounds(100 - up->Width() - 5, 5, up->Width(), up->Height()));

    // Down steps are not limited: the last can leave room below the last
    // item, and then the down button goes.
    while (list->CanScrollDown()) list->ScrollDownStep();
    EXPECT_FALSE(DownShown(list));
    EXPECT_EQ(Origin(list).Y % Step(list), 0);
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");

    // A list too low for both buttons and the gaps shows neither.
    list->SetHeight(up->Height() + down->Height() + 9);
    EXPECT_TRUE(list->CanScrollUp());
    EXPECT_FALSE(UpShown(list));
    EXPECT_FALSE(DownShown(list));
    list->SetHeight(up->Height() + down->Height() + 10);
    EXPECT_TRUE(UpShown(list));
}

TEST_F(VertListScrolling, TheUpStepStopsAtTheOrigin)
{
    TZvVertListView* list = MakeList(8);
    list->Perform(LVM_SCROLL, 0, 25);
    ASSERT_TRUE(UpShown(list));
    list->ScrollUpStep();
    EXPECT_EQ(Origin(list), (TPoint{0, 0}));
    EXPECT_EQ(ItemBounds(list->Items()[0]).Top, 5);
    EXPECT_FALSE(UpShown(list));
}

TEST_F(VertListScrolling, ALastItemEndingFivePixelsAboveTheBottomKeepsTheDownButton)
{
    TZvVertListView* list = MakeList(3);
    list->SetHeight(ItemBounds(list->Items()[2]).Bottom + 5);
    EXPECT_TRUE(DownShown(list));
    list->SetHeight(list->Height() + 1);
    EXPECT_FALSE(DownShown(list));
}

TEST_F(VertListScrolling, HoldingAnArrowScrollsASlotEveryTwoHundredMilliseconds)
{
    TZvVertListView* list = MakeList(12);
    TZvScrollButton* down = list->ScrollDownButton();
    const int step = Step(list);
    Press(down, 5, 5);
    EXPECT_EQ(Origin(list).Y, step);
    Advance(199);
    EXPECT_EQ(Origin(list).Y, step);
    Advance(1);
    EXPECT_EQ(Origin(list).Y, 2 * step);
    Advance(400);
    EXPECT_EQ(Origin(list).Y, 4 * step);
    Release(down, 5, 5);
    Advance(400);
    EXPECT_EQ(Origin(list).Y, 4 * step);
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");

    // Held to the end, the button hides and the repeat stops by itself.
    TZvScrollButton* up = list->ScrollUpButton();
    Press(up, 5, 5);
    Advance(2000);
    EXPECT_EQ(Origin(list).Y, 0);
    EXPECT_FALSE(up->Visible());
    EXPECT_FALSE(up->Repeating());
    Release(list, 90, 10);
}

TEST_F(VertListScrolling, TheWheelScrollsOneSlotANotchWithinTheEnds)
{
    TZvVertListView* list = MakeList(6);
    Wheel(list, 50, 100, -120);
    EXPECT_EQ(Origin(list).Y, Step(list));
    Wheel(list, 50, 100, 360);
    EXPECT_EQ(Origin(list).Y, 0);
    Wheel(list, 50, 100, -1200);
    EXPECT_FALSE(list->CanScrollDown());
    EXPECT_LT(Origin(list).Y, 6 * Step(list));
}

TEST_F(VertListScrolling, ADragRestingNearAnEdgeScrollsUntilTheEnd)
{
    TZvVertListView* list = MakeList(8);
    auto* source = new TPanel(FForm);
    source->SetParent(FForm);
    source->SetBounds(150, 10, 40, 40);
    source->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { source->BeginDrag(true); };
    list->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& accept) { accept = true; };
    const int step = Step(list);
    list->Perform(LVM_SCROLL, 0, 3 * step);
    Settle();

    Press(source, 10, 10);
    MoveTo(list, 50, 5);
    Advance(199);
    EXPECT_EQ(Origin(list).Y, 3 * step);
    Advance(1);
    EXPECT_EQ(Origin(list).Y, 2 * step);
    // Moving within the zone keeps the running scroll; the middle stops it.
    MoveTo(list, 40, 8);
    Advance(200);
    EXPECT_EQ(Origin(list).Y, step);
    MoveTo(list, 50, 100);
    Advance(600);
    EXPECT_EQ(Origin(list).Y, step);

    // The bottom zone turns at once and runs to the end, then stops.
    MoveTo(list, 50, 195);
    Advance(200);
    EXPECT_EQ(Origin(list).Y, 2 * step);
    // The row 10 pixels above the bottom lies in neither the zone nor the
    // middle band: the running scroll goes on.
    ASSERT_TRUE(list->CanScrollDown());
    MoveTo(list, 50, list->ClientHeight() - 10);
    Advance(200);
    EXPECT_EQ(Origin(list).Y, 3 * step);
    Advance(5000);
    EXPECT_FALSE(list->CanScrollDown());
    const int end = Origin(list).Y;
    Advance(1000);
    EXPECT_EQ(Origin(list).Y, end);

    MoveTo(list, 50, 5);
    Advance(200);
    EXPECT_EQ(Origin(list).Y, end - step);
    Release(list, 50, 5);
    Advance(1000);
    EXPECT_EQ(Origin(list).Y, end - step);
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
}

TEST_F(VertListScrolling, AWindowMadeAgainArrangesForTheSizeItComesWith)
{
    TZvVertListView* list = MakeList(8);
    auto* page = new TPanel(FForm);
    page->SetBounds(0, 0, 100, 200);
    page->SetParent(FForm);
    list->SetParent(page);
    list->SetAlign(alClient);
    list->ScrollDownStep();
    Settle();
    // The window of a hidden page is made again only when the page shows,
    // with the size the list got meanwhile.
    page->SetVisible(false);
    page->RecreateWnd();
    page->SetHeight(700);
    page->SetVisible(true);
    Settle();
    EXPECT_TRUE(UpShown(list));
    EXPECT_FALSE(list->CanScrollDown());
    EXPECT_FALSE(DownShown(list));
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
}
