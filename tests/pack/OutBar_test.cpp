/*
 * Tests the out bar, whose groups each hold an out-bar list view, through VertListFixture. The
 * tests cover the defaults a new bar and its lists share, and which bar values reach each list
 * through its per-value inherit flags. They also cover the one-selected rule across groups, image
 * lists with per-list overrides, item and popup events passed from a list to the bar, and writing
 * and reading the component description. A handler that frees the bar during a bar operation is
 * tested too. The fixture constructor initialises the out-bar unit before any test builds a bar.
 */
#include "pack/outbar/OutBar.h"
#include "pack/outbar/OutBarUnit.h"
#include "platform/app/Shell.h"
#include "platform/controls/Menus.h"
#include "platform/core/FormReader.h"
#include "tests/pack/VertListFixture.h"

#include <string>
#include <vector>

namespace {

class OutBarTest : public VertListFixture {
protected:
    // Runs before MakeOutBar creates any TZvOutBar, so every test starts with the unit
    // initialised.
    OutBarTest() { InitializeOutBarUnit(); }

    // An out bar of `groups` groups on a visible form, each list with two
    // items.
    TZvOutBar* MakeOutBar(int groups)
    {
        FForm = MakeForm(260, 300);
        auto* bar = new TZvOutBar(FForm);
        bar->SetParent(FForm);
        bar->SetBounds(0, 0, 150, 280);
        // The 32- and 16-pixel image lists are only stored here. Tests that need them assign them
        // to the bar themselves.
        FLarge = MakeImages(32);
        FSmall = MakeImages(16);
        for (int i = 0; i < groups; ++i) {
            bar->CreateGroup();
            // Two items in each group's list give the selection, click and hot-item tests
            // something to work on.
            AddItems(List(bar, i), 2);
        }
        Settle();
        return bar;
    }

    static TZvOutBarVertListView* List(TZvOutBar* bar, int group)
    {
        // The cast yields null when the group holds no out-bar list view, which callers check
        // before use.
        return dynamic_cast<TZvOutBarVertListView*>(FindVertListView(bar->Groups(group)));
    }
};

}  // namespace

TEST_F(OutBarTest, ANewBarAndItsListsStartAlike)
{
    TZvOutBar* bar = MakeOutBar(1);
    EXPECT_EQ(bar->ButtonSpaceColor(), clGray);
    EXPECT_EQ(bar->GradientBeginColor(), clBlue);
    EXPECT_EQ(bar->HighlightColor(), clBtnFace);
    EXPECT_TRUE(bar->DragEnabled());
    EXPECT_TRUE(bar->Background().Empty());
    EXPECT_FALSE(bar->OneSelected());

    TZvOutBarVertListView* list = List(bar, 0);
    ASSERT_TRUE(list);
    // Every inherit flag, from 0 up to kInheritedValueCount - 1, starts set on a new list.
    for (int i = 0; i < kInheritedValueCount; ++i) EXPECT_TRUE(list->Inherits(static_cast<TInheritedValue>(i))) << i;
    EXPECT_EQ(list->BorderStyle(), bsNone);
    EXPECT_EQ(list->Align(), alClient);
    // The list shows the bar's button-space colour, gray, as its own colour.
    EXPECT_EQ(list->Color(), clGray);
    EXPECT_EQ(list->Font().Color(), clWhite);
    EXPECT_EQ(list->Owner(), FForm);
    EXPECT_EQ(bar->ActiveListView(), list);
}

TEST_F(OutBarTest, AddGroupMakesAListAndOpensTheEditor)
{
    TZvOutBar* bar = MakeOutBar(1);
    TZvOutBarGroup* group = bar->AddGroup();
    Settle();
    EXPECT_TRUE(dynamic_cast<TZvOutBarVertListView*>(FindVertListView(group)));
    EXPECT_TRUE(bar->CaptionEditor()->Visible());
    EXPECT_EQ(bar->CaptionEditor()->EditedIndex(), 1);
    // Deleting the group takes its list along.
    const int before = FForm->ComponentCount();
    bar->DeleteGroup(group);
    // The form loses two components, the group and its list view.
    EXPECT_EQ(FForm->ComponentCount(), before - 2);
}

TEST_F(OutBarTest, GroupsAddedLaterTakeOnlyTheSwitchesThatShapeTheirFrames)
{
    TZvOutBar* bar = MakeOutBar(1);
    // Both switches are set before the second group exists.
    bar->SetSunkSelected(true);
    bar->SetBackgroundMode(bkmTile);
    bar->CreateGroup();
    TZvOutBarVertListView* list = List(bar, 1);
    // SunkSelected is copied in as the list's own value with its flag cleared. The bar clearing it
    // later does not reach the list.
    EXPECT_TRUE(list->SunkSelected());
    EXPECT_FALSE(list->Inherits(ivSunkSelected));
    // BackgroundMode is not copied and starts as none, but it stays inherited, so the bar's later
    // gradient mode does reach the list.
    EXPECT_EQ(list->BackgroundMode(), bkmNone);
    EXPECT_TRUE(list->Inherits(ivBackgroundMode));
    bar->SetSunkSelected(false);
    EXPECT_TRUE(list->SunkSelected());
    bar->SetBackgroundMode(bkmGradientVert);
    EXPECT_EQ(list->BackgroundMode(), bkmGradientVert);
}

TEST_F(OutBarTest, ValuesReachOnlyTheListsThatInheritThem)
{
    TZvOutBar* bar = MakeOutBar(3);
    TZvOutBarVertListView* own = List(bar, 1);
    bar->SetHighlightColor(clGreen);
    // Every list inherits the new colour, including the one that is given its own colour next.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(List(bar, i)->HighlightColor(), clGreen);
    EXPECT_TRUE(own->Inherits(ivHighlightColor));

    // The colour a list shows already keeps its flag; another ends it.
    own->SetHighlightColor(clGreen);
    EXPECT_TRUE(own->Inherits(ivHighlightColor));
    own->SetHighlightColor(clRed);
    EXPECT_FALSE(own->Inherits(ivHighlightColor));
    bar->SetHighlightColor(clYellow);
    EXPECT_EQ(own->HighlightColor(), clRed);
    EXPECT_EQ(List(bar, 0)->HighlightColor(), clYellow);
    // Inheriting again fetches the bar's colour.
    own->SetInherits(ivHighlightColor, true);
    EXPECT_EQ(own->HighlightColor(), clYellow);

    // Any picture of the list's own ends its inheritance, even the same.
    TBitmap picture(4, 4);
    bar->SetBackground(&picture);
    EXPECT_EQ(own->Background().Width(), 4);
    // Assigning the bar's own picture object still counts as the list's own picture and clears its
    // flag.
    own->SetBackground(&bar->Background());
    EXPECT_FALSE(own->Inherits(ivBackground));
    // Later pictures of the bar reach the others, also drawn into it.
    bar->Background().SetSize(8, 2);
    EXPECT_EQ(List(bar, 0)->Background().Width(), 8);
    EXPECT_EQ(own->Background().Width(), 4);

    // A group whose list code freed is passed over.
    FindVertListView(bar->Groups(2))->SetParent(nullptr);
    // Group 2 has no list view now. The setter must skip that group and still reach the list of
    // group 0.
    bar->SetGradientEndColor(clWhite);
    EXPECT_EQ(List(bar, 0)->GradientEndColor(), clWhite);
}

TEST_F(OutBarTest, OneSelectedKeepsOneGroupsSelection)
{
    TZvOutBar* bar = MakeOutBar(3);
    bar->SetActiveGroupIndex(1);
    List(bar, 0)->Items()[0]->SetSelected(true);
    List(bar, 1)->Items()[1]->SetSelected(true);
    EXPECT_NE(List(bar, 0)->Selected(), nullptr);
    // Turning the rule on keeps the selection of the active group 1 and clears the selection in
    // group 0.
    bar->SetOneSelected(true);
    EXPECT_EQ(List(bar, 0)->Selected(), nullptr);
    EXPECT_EQ(List(bar, 1)->Selected(), List(bar, 1)->Items()[1]);
    // With the rule on, selecting in group 2 clears the selection in group 1.
    List(bar, 2)->Items()[0]->SetSelected(true);
    EXPECT_EQ(List(bar, 1)->Selected(), nullptr);
    bar->SetOneSelected(false);
    // With the rule off again, selections in different groups stay side by side.
    List(bar, 0)->Items()[0]->SetSelected(true);
    EXPECT_NE(List(bar, 2)->Selected(), nullptr);
}

TEST_F(OutBarTest, ImageListsComeFromTheBarUnlessTheListHasItsOwn)
{
    TZvOutBar* bar = MakeOutBar(2);
    bar->SetLargeImages(FLarge);
    bar->SetSmallImages(FSmall);
    TZvOutBarVertListView* list = List(bar, 0);
    EXPECT_EQ(list->LargeImages(), FLarge);
    TImageList* own = MakeImages(20);
    // A list's own small images override the bar's, and passing null falls back to the bar's
    // images.
    list->SetOwnSmallImages(own);
    EXPECT_EQ(list->SmallImages(), own);
    list->SetOwnSmallImages(nullptr);
    EXPECT_EQ(list->SmallImages(), FSmall);
    list->SetOwnSmallImages(own);
    // Freeing the list's own image list also makes it fall back to the bar's.
    own->Free();
    EXPECT_EQ(list->SmallImages(), FSmall);
    // Freeing the bar's image list takes it from every list without its own.
    FLarge->Free();
    EXPECT_EQ(bar->LargeImages(), nullptr);
    EXPECT_EQ(List(bar, 0)->LargeImages(), nullptr);
    EXPECT_EQ(List(bar, 1)->LargeImages(), nullptr);
    Settle();
    // An empty difference means the painted form matches a full repaint after the image lists went
    // away.
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
}

TEST_F(OutBarTest, ItemEventsReachTheListThenTheBar)
{
    TZvOutBar* bar = MakeOutBar(1);
    TZvOutBarVertListView* list = List(bar, 0);
    std::vector<std::string> events;
    list->OnButtonClick = [&](TObject* sender, TListItem*) { events.push_back(sender == list ? "list" : "?"); };
    bar->OnButtonClick = [&](TObject* sender, TListItem*) { events.push_back(sender == list ? "bar" : "?"); };
    list->OnExecuteItem = [&](TObject*, TZvVertListItem*, bool&) { events.push_back("list execute"); };
    bar->OnExecuteItem = [&](TObject* sender, TZvVertListItem*, bool& processed) {
        events.push_back(sender == list ? "bar execute" : "?");
        processed = true;
    };
    std::vector<std::vector<std::string>> started;
    // Stubs the process launcher so any command that reaches it is recorded instead of run. The
    // old launcher is restored after the click.
    const TProcessLauncher old = SetProcessLauncher([&](const std::vector<std::string>& argv, const std::string&) {
        started.push_back(argv);
        return true;
    });
    auto* item = dynamic_cast<TZvVertListItem*>(list->Items()[0]);
    item->SetCommand("https://example.org/");
    Click(list, IconCentre(item).X, IconCentre(item).Y);
    SetProcessLauncher(old);
    // The bar's execute handler replaces the list's and marks the item processed, so the command
    // never starts. The click then reaches the list's and then the bar's button-click handlers,
    // both with the list as sender.
    EXPECT_EQ(events, (std::vector<std::string>{"bar execute", "list", "bar"}));
    EXPECT_TRUE(started.empty());

    // The bar's popup handler takes over from the list's.
    auto* menu = new TPopupMenu(FForm);
    list->SetPopupMenu(menu);
    list->OnPopupMenu = [&](TObject*, TListItem*, TPopupMenu*&) { events.push_back("list menu"); };
    // The bar's handler gets the list, the item under the cursor and the list's menu. It sets the
    // menu to null, and the list's handler never runs.
    bar->OnPopupMenu = [&](TObject* sender, TListItem* hot, TPopupMenu*& offered) {
        events.push_back(sender == list && hot == item && offered == menu ? "bar menu" : "?");
        offered = nullptr;
    };
    events.clear();
    Click(list, IconCentre(item).X, IconCentre(item).Y, mbRight);
    EXPECT_EQ(events, (std::vector<std::string>{"bar menu"}));
}

TEST_F(OutBarTest, ARightPressInAListEndsTheCaptionEdit)
{
    TZvOutBar* bar = MakeOutBar(2);
    bar->EditGroupCaption(0);
    ASSERT_TRUE(bar->CaptionEditor()->Visible());
    TZvVertListView* list = bar->ActiveListView();
    // A right press at (40, 100) inside the open list ends the caption edit of group 0.
    Click(list, 40, 100, mbRight);
    EXPECT_FALSE(bar->CaptionEditor()->Visible());
}

TEST_F(OutBarTest, DescriptionsKeepValuesAndFlags)
{
    TZvOutBar* bar = MakeOutBar(2);
    FForm->SetName("Form");
    bar->SetName("Bar");
    FLarge->SetName("Large");
    FSmall->SetName("Small");
    bar->SetLargeImages(FLarge);
    bar->SetHighlightColor(clGreen);
    bar->SetOneSelected(true);
    bar->SetSelectionType(stExpanded);
    for (int i = 0; i < 2; ++i) {
        bar->Groups(i)->SetName("Group" + std::to_string(i));
        List(bar, i)->SetName("List" + std::to_string(i));
    }
    List(bar, 1)->SetHighlightColor(clRed);
    // Clearing only a flag, without changing the value, must still be written as
    // ParentDragPlaceColor = False.
    List(bar, 1)->SetInherits(ivDragPlaceColor, false);
    const std::string text = WriteComponentDescription(FForm);
    EXPECT_NE(text.find("ParentHighlightColor = False"), std::string::npos) << text;
    EXPECT_NE(text.find("ParentDragPlaceColor = False"), std::string::npos) << text;
    // The trailing space limits the search to a property named exactly ParentBackground, and none
    // is written.
    EXPECT_EQ(text.find("ParentBackground "), std::string::npos) << text;

    FForm->SetName("Written");
    auto* copy = new TForm(&App());
    ReadComponentDescription(copy, text);
    auto* read = dynamic_cast<TZvOutBar*>(copy->FindComponent("Bar"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->HighlightColor(), clGreen);
    EXPECT_TRUE(read->OneSelected());
    EXPECT_EQ(read->SelectionType(), stExpanded);
    ASSERT_EQ(read->GroupCount(), 2);
    auto* list1 = dynamic_cast<TZvOutBarVertListView*>(FindVertListView(read->Groups(1)));
    ASSERT_TRUE(list1);
    EXPECT_EQ(list1->HighlightColor(), clRed);
    EXPECT_FALSE(list1->Inherits(ivHighlightColor));
    EXPECT_FALSE(list1->Inherits(ivDragPlaceColor));
    // The image list reference resolves to the copy's own component named Large.
    EXPECT_EQ(list1->LargeImages(), copy->FindComponent("Large"));
    // A value inherited when written is read back as the list's own.
    auto* list0 = dynamic_cast<TZvOutBarVertListView*>(FindVertListView(read->Groups(0)));
    // A list that inherited its colour when written reads the colour back as its own value with
    // the flag cleared.
    EXPECT_EQ(list0->HighlightColor(), clGreen);
    EXPECT_FALSE(list0->Inherits(ivHighlightColor));
    // Because the read lists hold their own values, writing the copy records the selection type as
    // not inherited.
    EXPECT_NE(WriteComponentDescription(copy).find("ParentSelectionType = False"), std::string::npos);
    copy->Free();
}

// OneSelected clears the other lists' selections; a list's OnSelectItem
// handler frees the out bar.
TEST_F(OutBarTest, AHandlerOfOneSelectedsDeselectionMayFreeTheBar)
{
    TZvOutBar* bar = MakeOutBar(3);
    const int components = FForm->ComponentCount();
    // Selects the first item in every group's list, so that turning on OneSelected has selections
    // to clear.
    for (int i = 0; i < 3; ++i) FindVertListView(bar->Groups(i))->SelectItem(FindVertListView(bar->Groups(i))->Items()[0]);
    FindVertListView(bar->Groups(1))->OnSelectItem = [&](TObject*, TListItem*, bool selected) {
        // Frees the whole bar from inside the deselection that SetOneSelected causes in group 1.
        if (!selected) bar->Free();
    };
    bar->SetOneSelected(true);
    Settle();
    // The bar went with its three groups and their lists.
    EXPECT_EQ(FForm->ComponentCount(), components - 7);
}

TEST_F(OutBarTest, PictureOfAnOutBarWithAGradientGroupAndAHotShortcut)
{
    TZvOutBar* bar = MakeOutBar(3);
    bar->SetLargeImages(FLarge);
    bar->SetSmallImages(FSmall);
    bar->SetBackgroundMode(bkmGradientVert);
    bar->SetGradientBeginColor(clTeal);
    bar->SetGradientEndColor(clNavy);
    bar->SetHighlightSelection(true);
    bar->Groups(0)->SetCaption("Shortcuts");
    bar->Groups(1)->SetCaption("Mail");
    bar->Groups(2)->SetCaption("Other");
    // Adds two more items to the first list, so it holds four.
    AddItems(List(bar, 0), 2);
    Settle();
    TZvVertListView* list = bar->ActiveListView();
    // Hovering over the icon of item 1 makes it the hot item, which the picture then shows
    // highlighted.
    MoveTo(list, IconCentre(list->Items()[1]).X, IconCentre(list->Items()[1]).Y);
    EXPECT_EQ(list->HotItem(), list->Items()[1]);
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
    Screenshot(FForm, "outbar");
}
