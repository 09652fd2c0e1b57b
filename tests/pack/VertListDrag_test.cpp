/*
 * Tests dragging items within and between vertical list views: the five-pixel start threshold,
 * place markers and cursors, moving versus copying with Ctrl, and cancelling by Escape,
 * WM_CANCELMODE or turning DragEnabled off. Other tests cover auto-scroll while a drag rests at
 * the bottom edge, the caption editor, and a drop whose OnInsert handler deletes the new item.
 * Results are judged by item captions in order and by DragPlaceIndex, which is -1 when there is no
 * place. Tests also check the cursor shown, the targets passed to OnEndDrag (null for a cancel)
 * and that DifferenceFromFullRepaint returns an empty string.
 */
#include "tests/pack/VertListFixture.h"

#include "pack/outbar/OutBarUnit.h"
#include "platform/controls/Panel.h"
#include "platform/controls/Screen.h"
#include "platform/core/Cursor.h"
#include "platform/core/Input.h"
#include "platform/core/Keys.h"

#include <string>
#include <vector>

namespace {

class VertListDrag : public VertListFixture {
protected:
    VertListDrag() { InitializeOutBarUnit(); }

    // Captions in item order, so one comparison shows both what moved and where it went.
    static std::vector<std::string> Captions(TZvVertListView* list)
    {
        std::vector<std::string> captions;
        for (int i = 0; i < list->Items().Count(); ++i) captions.push_back(list->Items()[i]->Caption());
        return captions;
    }

    // A point in the gap above item `place` (or below the last item).
    static TPoint GapPoint(TZvVertListView* list, int place)
    {
        const int count = list->Items().Count();
        // Three pixels above the item's top lies in the gap before it, which is the drop place
        // with the same index.
        if (place < count) return {50, ItemBounds(list->Items()[place]).Top - 3};
        // For a place at or past the count, the point lies 3 pixels below the last item; this
        // needs at least one item, since count - 1 is used as an index.
        return {50, ItemBounds(list->Items()[count - 1]).Bottom + 3};
    }


    // The row of the marker for `place`, as the list draws it.
    static int MarkerRow(TZvVertListView* list, int place)
    {
        // Places are one row step of ItemHeight + 10 apart in list coordinates, less the scroll
        // origin. The value is clamped to ClientHeight - 2 so a marker at the bottom stays
        // visible; for example, if ItemHeight were 32, place 2 with no scroll would be row 84.
        const int y = place * (list->ItemHeight() + 10) - Origin(list).Y;
        return std::min(y, list->ClientHeight() - 2);
    }

    // Compares the handle of the current cursor with the one the screen holds for id.
    static bool ShowsCursor(TCursor id) { return GetCursor() == Screen().Cursors(id); }
};

}  // namespace

TEST_F(VertListDrag, ADragStartsPastFivePixels)
{
    // Each move goes more than 5 pixels along one axis, while the first move of (5, -5) stays
    // within the threshold on both axes.
    for (const TPoint move : {TPoint{6, 0}, TPoint{0, -6}, TPoint{-6, 3}}) {
        TZvVertListView* list = MakeList(3);
        const TPoint p = IconCentre(list->Items()[1]);
        Press(list, p.X, p.Y);
        MoveTo(list, p.X + 5, p.Y - 5);
        EXPECT_FALSE(list->ItemDragging());
        MoveTo(list, p.X + move.X, p.Y + move.Y);
        EXPECT_TRUE(list->ItemDragging()) << move.X << "," << move.Y;
        Release(list, p.X + move.X, p.Y + move.Y);
        EXPECT_FALSE(list->ItemDragging());
        // MakeList builds a fresh form each time round, so the loop frees it.
        FForm->Free();
    }
}

TEST_F(VertListDrag, MovingAnItemInItsListShowsThePlaceAndReordersIt)
{
    TZvVertListView* list = MakeList(3);
    list->SetDragPlaceColor(clRed);
    std::vector<std::string> ended;
    list->OnEndDrag = [&](TObject*, TObject* target, int, int) { ended.push_back(target == list ? "list" : "none"); };
    int clicks = 0;
    list->OnButtonClick = [&](TObject*, TListItem*) { ++clicks; };

    // The drag starts with the pointer still over the dragged item.
    StartDrag(list, 0);
    // Over an item there is no place.
    EXPECT_EQ(list->DragPlaceIndex(), -1);
    EXPECT_TRUE(ShowsCursor(crNoDrop));
    const TPoint gap = GapPoint(list, 2);
    MoveTo(list, gap.X, gap.Y);
    EXPECT_EQ(list->DragPlaceIndex(), 2);
    EXPECT_TRUE(ShowsCursor(crOutDragMove));
    const int row = MarkerRow(list, 2);
    EXPECT_EQ(Pixel(list, 50, row), ColorToRGB(clRed));
    // The row above the marker line keeps the window colour.
    EXPECT_EQ(Pixel(list, 50, row - 1), ColorToRGB(clWindow));
    // The triangles reach four rows above and below the line.
    EXPECT_EQ(Pixel(list, 2, row - 4), ColorToRGB(clRed));
    EXPECT_EQ(Pixel(list, 2, row + 4), ColorToRGB(clRed));
    EXPECT_EQ(Pixel(list, 98, row + 4), ColorToRGB(clRed));
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
    ScreenshotWithCursor(FForm, "vertlist-drag-marker");

    // A new colour shows at once.
    list->SetDragPlaceColor(clBlue);
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
    EXPECT_EQ(Pixel(list, 50, row), ColorToRGB(clBlue));

    Release(list, gap.X, gap.Y);
    // Item 0 dropped at place 2, the gap before Item 2, ends up second once it leaves its old
    // slot.
    EXPECT_EQ(Captions(list), (std::vector<std::string>{"Item 1", "Item 0", "Item 2"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"list"}));
    // A press that turns into a drag is no button click.
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(list->DragPlaceIndex(), -1);
    EXPECT_EQ(Pixel(list, 50, MarkerRow(list, 2)), ColorToRGB(clWindow));
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
}

// A 300-pixel list with two items keeps the gap after the last item inside the client area.
TEST_F(VertListDrag, TheEndPlacesPointAwayFromTheEdge)
{
    TZvVertListView* list = MakeList(2, 100, 300);
    list->SetDragPlaceColor(clRed);
    StartDrag(list, 1);
    // After the last item: arrows above the line only.
    const TPoint below = GapPoint(list, 2);
    MoveTo(list, below.X, below.Y);
    ASSERT_EQ(list->DragPlaceIndex(), 2);
    int row = MarkerRow(list, 2);
    EXPECT_EQ(Pixel(list, 2, row - 4), ColorToRGB(clRed));
    // Row + 2 at the left edge is still the window colour, so no arrow reaches below the end
    // marker.
    EXPECT_EQ(Pixel(list, 2, row + 2), ColorToRGB(clWindow));
    // The top place: arrows below the line only.
    MoveTo(list, 50, 2);
    ASSERT_EQ(list->DragPlaceIndex(), 0);
    row = MarkerRow(list, 0);
    // The top place with no scroll gives row 0, and the arrows are drawn only below it.
    EXPECT_EQ(row, 0);
    EXPECT_EQ(Pixel(list, 2, 4), ColorToRGB(clRed));
    EXPECT_EQ(Pixel(list, 50, 0), ColorToRGB(clRed));
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
    TapKey(VK_ESCAPE);
    Release(list, 50, 2);
}

// An empty list offers place 0 wherever the pointer is over it, here at its middle.
TEST_F(VertListDrag, AnEmptyListOffersItsTopPlace)
{
    TZvVertListView* source = MakeList(2);
    TZvVertListView* empty = AddList(FForm, Bounds(120, 0, 80, 200));
    empty->SetDragPlaceColor(clRed);
    Settle();
    StartDrag(source, 0);
    MoveTo(empty, 40, 100);
    EXPECT_EQ(empty->DragPlaceIndex(), 0);
    EXPECT_EQ(Pixel(empty, 40, 0), ColorToRGB(clRed));
    EXPECT_EQ(Pixel(empty, 2, 4), ColorToRGB(clRed));
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
    Release(empty, 40, 100);
    // A drag between lists without Ctrl moves the item, so the source loses it.
    EXPECT_EQ(Captions(empty), (std::vector<std::string>{"Item 0"}));
    EXPECT_EQ(Captions(source), (std::vector<std::string>{"Item 1"}));
}

// The cursor follows the Ctrl key during the drag, but only the key state at the release decides
// between copy and move.
TEST_F(VertListDrag, CtrlCopiesAsReadAtTheRelease)
{
    TZvVertListView* list = MakeList(3, 100, 300);
    StartDrag(list, 0);
    const TPoint gap = GapPoint(list, 3);
    MoveTo(list, gap.X, gap.Y);
    ASSERT_TRUE(ShowsCursor(crOutDragMove));
    PressKey(VK_CONTROL);
    EXPECT_TRUE(ShowsCursor(crOutDragCopy));
    ScreenshotWithCursor(FForm, "vertlist-drag-copy");
    ReleaseKey(VK_CONTROL);
    EXPECT_TRUE(ShowsCursor(crOutDragMove));
    PressKey(VK_CONTROL);
    Release(list, gap.X, gap.Y);
    ReleaseKey(VK_CONTROL);
    // Place 3 is after the last of three items, so the copy of Item 0 is appended and the original
    // stays first.
    EXPECT_EQ(Captions(list), (std::vector<std::string>{"Item 0", "Item 1", "Item 2", "Item 0"}));
    EXPECT_TRUE(ShowsCursor(crDefault) || !ShowsCursor(crOutDragCopy));
}

// Sets every kind of item state to check which parts a copy takes over.
TEST_F(VertListDrag, ACopyKeepsWhatTheItemShowsButNotWhatItRuns)
{
    TZvVertListView* list = MakeList(2);
    auto* item = dynamic_cast<TZvVertListItem*>(list->Items()[0]);
    ASSERT_TRUE(item);
    int data = 7;
    item->SetData(&data);
    item->SetOverlayIndex(1);
    item->SetStateIndex(2);
    item->SubItems().Add("sub");
    item->SetCommand("mail");
    item->SetParameters("-x");
    item->OnItemClick = [](TObject*) {};
    StartDrag(list, 0);
    PressKey(VK_CONTROL);
    const TPoint gap = GapPoint(list, 2);
    MoveTo(list, gap.X, gap.Y);
    Release(list, gap.X, gap.Y);
    ReleaseKey(VK_CONTROL);
    ASSERT_EQ(list->Items().Count(), 3);
    auto* copy = dynamic_cast<TZvVertListItem*>(list->Items()[2]);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Caption(), "Item 0");
    // The copy shares the same data pointer, not a copy of what it points to.
    EXPECT_EQ(copy->Data(), &data);
    EXPECT_EQ(copy->ImageIndex(), 0);
    EXPECT_EQ(copy->OverlayIndex(), 1);
    EXPECT_EQ(copy->StateIndex(), 2);
    EXPECT_EQ(copy->SubItems().Count(), 1);
    // Command, parameters and the click handler stay with the original only.
    EXPECT_EQ(copy->Command(), "");
    EXPECT_EQ(copy->Parameters(), "");
    EXPECT_FALSE(copy->OnItemClick);
    EXPECT_EQ(item->Command(), "mail");
}

// Escape must end the drag without reaching the focused list's OnKeyDown, either on press or
// release.
TEST_F(VertListDrag, EscapeCancelsAndDoesNotReachTheFocusedControl)
{
    TZvVertListView* list = MakeList(3);
    int keys = 0;
    list->OnKeyDown = [&](TObject*, std::uint16_t&, TShiftState) { ++keys; };
    std::vector<TObject*> ended;
    list->OnEndDrag = [&](TObject*, TObject* target, int, int) { ended.push_back(target); };
    int clicks = 0;
    list->OnButtonClick = [&](TObject*, TListItem*) { ++clicks; };
    StartDrag(list, 0);
    const TPoint gap = GapPoint(list, 2);
    MoveTo(list, gap.X, gap.Y);
    ASSERT_TRUE(list->Focused());
    PressKey(VK_ESCAPE);
    EXPECT_FALSE(list->ItemDragging());
    EXPECT_EQ(list->DragPlaceIndex(), -1);
    // A cancelled drag reports a null target to OnEndDrag.
    EXPECT_EQ(ended, (std::vector<TObject*>{nullptr}));
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
    // The release that follows is no click.
    Release(list, gap.X, gap.Y);
    ReleaseKey(VK_ESCAPE);
    EXPECT_EQ(keys, 0);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Captions(list), (std::vector<std::string>{"Item 0", "Item 1", "Item 2"}));
    // No window still holds the mouse capture after the cancel.
    EXPECT_EQ(GetCapture(), nullptr);
    // The next press clicks again.
    Click(list, IconCentre(list->Items()[1]).X, IconCentre(list->Items()[1]).Y);
    EXPECT_EQ(clicks, 1);
}

TEST_F(VertListDrag, WithoutDragEnabledAMovedPressNeitherDragsNorClicks)
{
    TZvVertListView* list = MakeList(3);
    // With dragging off, a press that moves away from its item is neither a drag nor a click.
    list->SetDragEnabled(false);
    int clicks = 0;
    list->OnButtonClick = [&](TObject*, TListItem*) { ++clicks; };
    const TPoint p = IconCentre(list->Items()[0]);
    Press(list, p.X, p.Y);
    MoveTo(list, p.X, p.Y + 10);
    const TPoint gap = GapPoint(list, 2);
    MoveTo(list, gap.X, gap.Y);
    EXPECT_EQ(list->DragPlaceIndex(), -1);
    Release(list, gap.X, gap.Y);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Captions(list), (std::vector<std::string>{"Item 0", "Item 1", "Item 2"}));

    // Switched off during a drag: the drag ends as a cancelled one.
    list->SetDragEnabled(true);
    std::vector<TObject*> ended;
    list->OnEndDrag = [&](TObject*, TObject* target, int, int) { ended.push_back(target); };
    StartDrag(list, 0);
    MoveTo(list, gap.X, gap.Y);
    ASSERT_EQ(list->DragPlaceIndex(), 2);
    // Turning dragging off mid-drag ends it like a cancel, with a null target and no marker.
    list->SetDragEnabled(false);
    EXPECT_EQ(ended, (std::vector<TObject*>{nullptr}));
    EXPECT_EQ(list->DragPlaceIndex(), -1);
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
    Release(list, gap.X, gap.Y);
}

TEST_F(VertListDrag, ItemsMoveIntoAListOfAnotherParentUnlessItRefuses)
{
    TZvVertListView* source = MakeList(3);
    auto* panel = new TPanel(FForm);
    panel->SetParent(FForm);
    panel->SetBounds(105, 0, 90, 200);
    TZvVertListView* target = AddList(panel, Bounds(2, 2, 86, 196));
    AddItems(target, 2);
    Settle();

    // A target with dragging off refuses the drop: the cursor shows no-drop and both lists keep
    // their items.
    target->SetDragEnabled(false);
    StartDrag(source, 1);
    TPoint gap = GapPoint(target, 1);
    MoveTo(target, gap.X, gap.Y);
    EXPECT_EQ(target->DragPlaceIndex(), -1);
    EXPECT_TRUE(ShowsCursor(crNoDrop));
    Release(target, gap.X, gap.Y);
    EXPECT_EQ(source->Items().Count(), 3);
    EXPECT_EQ(target->Items().Count(), 2);

    target->SetDragEnabled(true);
    StartDrag(source, 1);
    MoveTo(target, gap.X, gap.Y);
    EXPECT_EQ(target->DragPlaceIndex(), 1);
    // Back onto the source's item: the target's marker goes.
    MoveTo(source, IconCentre(source->Items()[0]).X, IconCentre(source->Items()[0]).Y);
    EXPECT_EQ(target->DragPlaceIndex(), -1);
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
    MoveTo(target, gap.X, gap.Y);
    Release(target, gap.X, gap.Y);
    EXPECT_EQ(Captions(source), (std::vector<std::string>{"Item 0", "Item 2"}));
    // Source Item 1 goes into the target at place 1 and keeps its image index of 1.
    EXPECT_EQ(Captions(target), (std::vector<std::string>{"Item 0", "Item 1", "Item 1"}));
    EXPECT_EQ(target->Items()[1]->ImageIndex(), 1);
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
}

TEST_F(VertListDrag, AfterTheLastItemOnlyWhileItIsFullyShown)
{
    // Eight items do not fit, so the last one lies below the client area.
    TZvVertListView* list = MakeList(8);
    StartDrag(list, 0);
    // The last item lies below the client area: no place after it, even
    // at the bottom edge (which scrolls instead).
    MoveTo(list, 50, 189);
    // At y 189 the only valid place is the gap before item 2, if that item starts below this
    // point; otherwise there is none, never the place after the last item.
    EXPECT_EQ(list->DropIndexAt(50, 189), ItemBounds(list->Items()[2]).Top > 189 ? 2 : -1);
    TapKey(VK_ESCAPE);
    Release(list, 50, 189);
    while (list->CanScrollDown()) list->ScrollDownStep();
    const TRect last = ItemBounds(list->Items()[7]);
    // Scrolled to the end, the last item is fully shown, so the gap below it is place 8.
    EXPECT_EQ(list->DropIndexAt(50, last.Bottom + 2), 8);
    list->ScrollUpStep();
    // One step back, the last item is cut off again, so the same gap gives no place.
    EXPECT_EQ(list->DropIndexAt(50, ItemBounds(list->Items()[7]).Bottom + 2), -1);
}

TEST_F(VertListDrag, RestingNearTheBottomScrollsAndTheMarkerFollows)
{
    TZvVertListView* list = MakeList(8);
    list->SetDragPlaceColor(clRed);
    StartDrag(list, 0);
    // At y 195, near the bottom edge, each 200 ms of Advance scrolls one row step of ItemHeight +
    // 10.
    MoveTo(list, 50, 195);
    const int step = list->ItemHeight() + 10;
    Advance(200);
    EXPECT_EQ(Origin(list).Y, step);
    Advance(200);
    EXPECT_EQ(Origin(list).Y, 2 * step);
    // The place was asked again after each step.
    EXPECT_EQ(list->DragPlaceIndex(), list->DropIndexAt(50, 195));
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
    TapKey(VK_ESCAPE);
    Release(list, 50, 195);
    // Once the drag is cancelled, more time passes without further scrolling.
    Advance(400);
    EXPECT_EQ(Origin(list).Y, 2 * step);
}

TEST_F(VertListDrag, TheCaptionEditorSpansTheList)
{
    // A 150-pixel list gets an editor from x 10 that is 130 wide, with 10 pixels of margin on each
    // side; a 19-pixel list is too narrow for margins, so the editor covers it from x 0.
    for (const auto& [width, left, editorWidth] : {std::tuple{150, 10, 130}, std::tuple{19, 0, 19}}) {
        TZvVertListView* list = MakeList(3, width);
        TListItem* item = list->Items()[1];
        ASSERT_TRUE(item->EditCaption());
        Settle();
        const auto editor = reinterpret_cast<HWND>(list->Perform(LVM_GETEDITCONTROL));
        ASSERT_NE(editor, nullptr);
        const TRect r = GetWindowRect(editor);
        const TPoint origin = list->ClientOrigin();
        EXPECT_EQ(r.Left - origin.X, left) << width;
        EXPECT_EQ(r.Width(), editorWidth) << width;
        // The editor starts 2 pixels above the label's top.
        EXPECT_EQ(r.Top - origin.Y, item->DisplayRect(drLabel).Top - 2) << width;
        Type("Renamed");
        TapKey(VK_RETURN);
        EXPECT_EQ(item->Caption(), "Renamed");
        // Return saves the caption and closes the editor, after which LVM_GETEDITCONTROL returns
        // 0.
        EXPECT_EQ(list->Perform(LVM_GETEDITCONTROL), 0);
        FForm->Free();
    }
}

TEST_F(VertListDrag, AnotherListScrollsUnderADragRestingAtItsEdge)
{
    TZvVertListView* source = MakeList(2);
    TZvVertListView* target = AddList(FForm, Bounds(120, 0, 80, 200));
    AddItems(target, 8);
    Settle();
    StartDrag(source, 0);
    MoveTo(target, 40, 195);
    Advance(400);
    // 400 ms of rest at the target's bottom edge gives two row steps of scrolling in the target,
    // even though the drag started in the source.
    EXPECT_EQ(Origin(target).Y, 2 * (target->ItemHeight() + 10));
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
    TapKey(VK_ESCAPE);
    Release(target, 40, 195);
    Advance(400);
    EXPECT_EQ(Origin(target).Y, 2 * (target->ItemHeight() + 10));
}

TEST_F(VertListDrag, CancelModeEndsADragWithoutADrop)
{
    TZvVertListView* list = MakeList(3);
    std::vector<TObject*> ended;
    list->OnEndDrag = [&](TObject*, TObject* target, int, int) { ended.push_back(target); };
    StartDrag(list, 0);
    const TPoint gap = GapPoint(list, 2);
    MoveTo(list, gap.X, gap.Y);
    ASSERT_EQ(list->DragPlaceIndex(), 2);
    // WM_CANCELMODE ends the drag as a cancel: a null target, and the items stay in their order.
    list->Perform(WM_CANCELMODE);
    EXPECT_FALSE(list->ItemDragging());
    EXPECT_EQ(ended, (std::vector<TObject*>{nullptr}));
    EXPECT_EQ(Captions(list), (std::vector<std::string>{"Item 0", "Item 1", "Item 2"}));
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
    // The release that follows is no drop.
    Release(list, gap.X, gap.Y);
    EXPECT_EQ(Captions(list), (std::vector<std::string>{"Item 0", "Item 1", "Item 2"}));
}

TEST_F(VertListDrag, ScrollingEndsAnEditWithoutSavingIt)
{
    TZvVertListView* list = MakeList(8);
    TListItem* item = list->Items()[1];
    ASSERT_TRUE(item->EditCaption());
    Type("Changed");
    // While the editor is open, new items wait for their place.
    const TPoint before = list->Items()[7]->Position();
    list->Items().Insert(0)->SetCaption("New");
    EXPECT_EQ(list->Items()[8]->Position(), before);
    // Scrolling closes the editor and drops the typed text, so the caption is unchanged.
    list->ScrollDownStep();
    EXPECT_EQ(list->Perform(LVM_GETEDITCONTROL), 0);
    EXPECT_EQ(item->Caption(), "Item 1");
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
}

TEST_F(VertListDrag, AnInsertHandlerThatDeletesTheNewItemEndsTheDropWithAnError)
{
    TZvVertListView* list = MakeList(3);
    std::vector<std::string> errors;
    App().OnException = [&](TObject*, const std::exception& error) { errors.push_back(error.what()); };
    // The handler deletes the item the drop has just inserted.
    list->OnInsert = [](TObject*, TListItem* item) { item->Delete(); };
    StartDrag(list, 0);
    const TPoint gap = GapPoint(list, 2);
    MoveTo(list, gap.X, gap.Y);
    Release(list, gap.X, gap.Y);
    // The drop's error reaches the application's exception handler. The list is left as it was,
    // the drag is over, and no window holds the mouse capture.
    EXPECT_EQ(errors, (std::vector<std::string>{"The new list item was removed while it was inserted"}));
    EXPECT_EQ(Captions(list), (std::vector<std::string>{"Item 0", "Item 1", "Item 2"}));
    EXPECT_FALSE(list->ItemDragging());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
}
