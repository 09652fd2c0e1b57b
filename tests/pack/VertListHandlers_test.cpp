#include "tests/pack/VertListFixture.h"

#include "pack/outbar/OutBarUnit.h"
#include "platform/app/MessageBox.h"
#include "platform/base/Exception.h"
#include "platform/controls/DragManager.h"
#include "platform/controls/Panel.h"
#include "platform/core/Input.h"
#include "platform/core/Keys.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

class VertListHandlers : public VertListFixture {
protected:
    VertListHandlers() { InitializeOutBarUnit(); }

    // The modal loops that wait for input get Enter, a few times.
    void AnswerMessageBoxesWithEnter()
    {
        Display().SetIdleHandler([this, idle = 0]() mutable {
            if (idle++ < 3) {
                Display().KeyDown(VK_RETURN);
                Display().KeyUp(VK_RETURN);
            }
            return true;
        });
    }

    // A drop handler that asks with a message box, counting its calls.
    static TDragDropEvent AskingDrop(int& calls)
    {
        return [&calls](TObject*, TObject*, int, int) {
            ++calls;
            MessageBox("Move it?", "Zarvo", MB_OK);
        };
    }

};

}  // namespace

// Handlers that delete items, free the list or fail, and drops whose
// handlers wait in a modal loop: the list goes on in a sound state.

// Arrow keys with SunkSelected click the newly selected item; a click handler
// deletes it.
TEST_F(VertListHandlers, AKeyboardClickMayDeleteTheItem)
{
    TZvVertListView* list = MakeList(3);
    list->SetSunkSelected(true);
    list->SelectItem(list->Items()[0]);
    list->SetFocus();
    Settle();
    list->OnButtonClick = [](TObject*, TListItem* item) { item->Delete(); };
    TapKey(VK_DOWN);
    Settle();
    EXPECT_EQ(list->Items().Count(), 2);
}

// Code selecting an item clicks it; the click handler frees the list.
TEST_F(VertListHandlers, AClickFromSelectItemMayFreeTheList)
{
    TZvVertListView* list = MakeList(3);
    const int components = FForm->ComponentCount();
    list->OnButtonClick = [&](TObject*, TListItem*) { list->Free(); };
    list->SelectItem(list->Items()[1]);
    Settle();
    EXPECT_EQ(FForm->ComponentCount(), components - 1);
}

TEST_F(VertListHandlers, AClickFromSetSelectedMayFreeTheList)
{
    TZvVertListView* list = MakeList(3);
    list->SelectItem(list->Items()[0]);
    const int components = FForm->ComponentCount();
    list->OnButtonClick = [&](TObject*, TListItem*) { list->Free(); };
    list->SetSelected(list->Items()[1]);
    Settle();
    EXPECT_EQ(FForm->ComponentCount(), components - 1);
}

// A drag of the platform's drag manager dropped on the list.
TEST_F(VertListHandlers, ADropThroughTheDragManagerLeavesNoMarker)
{
    TZvVertListView* list = MakeList(3);
    list->SetDragPlaceColor(clRed);
    auto* panel = new TPanel(FForm);
    panel->SetParent(FForm);
    panel->SetBounds(120, 10, 60, 60);
    Settle();
    list->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& accept) { accept = true; };
    int drops = 0;
    list->OnDragDrop = [&](TObject*, TObject*, int, int) { ++drops; };
    const int gapY = ItemBounds(list->Items()[2]).Top - 3;
    MoveTo(panel, 20, 20);
    Press(panel, 20, 20);
    TDragManager::Begin(panel, true, -1);
    MoveTo(list, 50, gapY);
    MoveTo(list, 50, gapY + 1);
    Settle();
    EXPECT_EQ(list->DragPlaceIndex(), 2);
    Release(list, 50, gapY + 1);
    Settle();
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(list->DragPlaceIndex(), -1);
    list->Invalidate();
    Settle();
    const int row = 2 * (list->ItemHeight() + 10);
    int red = 0;
    for (int y = row - 6; y <= row + 2; ++y)
        if (Pixel(list, 50, y) == ColorToRGB(clRed)) ++red;
    EXPECT_EQ(red, 0) << "marker repainted after the drop";
}

// An OnEditing handler that raises.
TEST_F(VertListHandlers, AFailingEditingHandlerLeavesNoEditRunning)
{
    TZvVertListView* list = MakeList(3);
    list->OnEditing = [](TObject*, TListItem*, bool&) { throw Exception("no renaming"); };
    EXPECT_THROW(list->Items()[0]->EditCaption(), Exception);
    list->OnEditing = nullptr;
    EXPECT_FALSE(list->IsEditing());
    TListItem* added = list->Items().Add();
    added->SetCaption("New");
    Settle();
    EXPECT_EQ(ItemBounds(added).Top, 5 + 3 * (list->ItemHeight() + 10)) << "insert not arranged";
    int clicks = 0;
    list->OnButtonClick = [&](TObject*, TListItem*) { ++clicks; };
    list->Items()[1]->SetSelected(true);
    EXPECT_EQ(clicks, 1) << "code selection not clicked";
}

// A click handler that raises.
TEST_F(VertListHandlers, AFailingClickHandlerLetsGoOfTheMouse)
{
    TZvVertListView* list = MakeList(3);
    std::vector<std::string> errors;
    App().OnException = [&](TObject*, const std::exception& error) { errors.push_back(error.what()); };
    list->OnButtonClick = [](TObject*, TListItem*) { throw Exception("fails"); };
    const TPoint p = IconCentre(list->Items()[1]);
    Click(list, p.X, p.Y);
    Settle();
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(GetCapture(), nullptr);
}



// A drop handler that asks with a message box (ShowModal cancels the mode of
// the window holding the mouse).
TEST_F(VertListHandlers, APanelsDropHandlerWaitingInAMessageBoxClicksNothing)
{
    TZvVertListView* list = MakeList(3);
    auto* panel = new TPanel(FForm);
    panel->SetParent(FForm);
    panel->SetBounds(120, 10, 60, 60);
    Settle();
    std::vector<std::string> clicks;
    list->OnButtonClick = [&](TObject*, TListItem* item) { clicks.push_back(item->Caption()); };
    panel->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& accept) { accept = true; };
    int boxes = 0;
    panel->OnDragDrop = AskingDrop(boxes);
    StartDrag(list, 1);
    MoveTo(panel, 20, 20);
    AnswerMessageBoxesWithEnter();
    Release(panel, 20, 20);
    Settle();
    Display().SetIdleHandler(nullptr);
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(clicks.empty()) << "clicked: " << (clicks.empty() ? "" : clicks[0]);
    EXPECT_EQ(GetCapture(), nullptr);
}

// A drop handler on a target list that asks with a message box.
TEST_F(VertListHandlers, AListsDropHandlerWaitingInAMessageBoxStillMovesTheItem)
{
    TZvVertListView* list = MakeList(3, 100, 200);
    TZvVertListView* other = AddList(FForm, Bounds(110, 0, 80, 200));
    Settle();
    int boxes = 0;
    other->OnDragDrop = AskingDrop(boxes);
    StartDrag(list, 1);
    MoveTo(other, 40, 20);
    EXPECT_EQ(other->DragPlaceIndex(), 0);
    AnswerMessageBoxesWithEnter();
    Release(other, 40, 20);
    Settle();
    Display().SetIdleHandler(nullptr);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(other->Items().Count(), 1);
    EXPECT_EQ(list->Items().Count(), 2);
    EXPECT_EQ(GetCapture(), nullptr);
}

