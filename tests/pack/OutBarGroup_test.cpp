/*
 * Tests the group bar through GroupBarFixture. The tests cover adding groups with free default
 * captions and the caption editor, every way a caption edit ends in a commit or a cancel, deleting
 * and reordering groups while one group stays open, the bar alone placing its groups, and what
 * happens when the bar or a group's list view goes away. The fixture records the caption-changing
 * and caption-changed events so tests can compare their exact order, and a flag refuses changes.
 * Loop tests delete FForm at the end of each case before the next case builds its bar.
 */
#include "tests/pack/GroupBarFixture.h"

#include "platform/base/Exception.h"
#include "pack/outbar/VertListView.h"
#include "platform/controls/Edit.h"

namespace {

class OutBarGroup : public GroupBarFixture {
protected:
    // Records the caption events of `bar`; `refuse` answers the changing one.
    void WatchCaptions(TZvGroupBar* bar)
    {
        // Each entry holds the event kind, the group's index and a caption. For example, renaming
        // group 1 to Mail logs "changing 1 Mail" with the proposed text, then "changed 1 Mail"
        // with the caption read back after the change.
        bar->OnGroupCaptionChanging = [this](TObject*, TZvOutBarGroup* group, const std::string& text, bool& can) {
            FEvents.push_back("changing " + std::to_string(group->GroupIndex()) + " " + text);
            // FRefuse is read at every event, so a test can switch refusal on between edits
            // without watching the bar again.
            can = !FRefuse;
        };
        bar->OnGroupCaptionChanged = [this](TObject*, TZvOutBarGroup* group) {
            FEvents.push_back("changed " + std::to_string(group->GroupIndex()) + " " + group->Caption());
        };
    }

    static std::vector<std::string> Captions(TZvGroupBar* bar)
    {
        std::vector<std::string> captions;
        // Captions are read in index order, so comparing whole vectors checks both the names and
        // their order.
        for (int i = 0; i < bar->GroupCount(); ++i) captions.push_back(bar->Groups(i)->Caption());
        return captions;
    }

    std::vector<std::string> FEvents;
    // While true, the changing handler refuses every caption change that reaches it.
    bool FRefuse = false;
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(OutBarGroup, AddedGroupsGetFreeDefaultCaptionsAndTheEditor)
{
    TZvGroupBar* bar = MakeBar(0);
    TZvOutBarGroupEdit* editor = bar->CaptionEditor();
    for (int i = 0; i < 3; ++i) {
        TZvOutBarGroup* group = bar->AddGroup();
        EXPECT_EQ(group, bar->Groups(i));
        EXPECT_EQ(group->Owner(), FForm);
        EXPECT_EQ(group->Parent(), bar);
        EXPECT_EQ(bar->ActiveGroupIndex(), 0) << "only the first group opens";
        ASSERT_TRUE(editor->Visible());
        EXPECT_EQ(editor->EditedIndex(), i);
        // The editor lies exactly over the button of the group just added.
        EXPECT_EQ(editor->BoundsRect(), bar->GetButtonRect(i));
        EXPECT_EQ(editor->Text(), group->Caption());
        EXPECT_TRUE(editor->Focused());
    }
    // The first default caption is plain "New Group". Later ones take the lowest free number,
    // starting at 1.
    EXPECT_EQ(Captions(bar), (Strings{"New Group", "New Group1", "New Group2"}));
    Settle();
    Screenshot(FForm, "groupbar-editor");

    // A bar on no form yet cannot give the editor the focus; the edit still
    // ends with a commit.
    auto* loose = new TZvGroupBar(FForm);
    loose->AddGroup();
    loose->AddGroup();
    EXPECT_EQ(loose->GroupCount(), 2);
    EXPECT_TRUE(loose->CaptionEditor()->Visible());
    // HideCaptionEditor commits the editor's text to the group being edited, here the second group
    // of the loose bar.
    loose->CaptionEditor()->SetText("Notes");
    loose->HideCaptionEditor();
    EXPECT_EQ(loose->Groups(1)->Caption(), "Notes");

    // A freed name is taken again by the next new group.
    bar->HideCaptionEditor();
    bar->Groups(1)->SetCaption("Mail");
    bar->AddGroup();
    // "New Group1" was freed by the rename to Mail, so the fourth group takes it rather than "New
    // Group3".
    EXPECT_EQ(Captions(bar), (Strings{"New Group", "Mail", "New Group2", "New Group1"}));
    EXPECT_EQ(bar->FindGroupByCaption("New Group2"), bar->Groups(2));
    // The caption lookup is case-sensitive: "mail" does not find "Mail".
    EXPECT_EQ(bar->FindGroupByCaption("mail"), nullptr);
}

TEST_F(OutBarGroup, EnterCommitsAChangedCaptionOnly)
{
    TZvGroupBar* bar = MakeBar(3);
    WatchCaptions(bar);
    TZvOutBarGroupEdit* editor = bar->CaptionEditor();

    // Opening the editor fills it with the current caption, so pressing Enter without typing
    // commits the same text.
    bar->EditGroupCaption(1);
    Enter();  // unchanged: the setter stops before any event
    EXPECT_FALSE(editor->Visible());
    EXPECT_TRUE(FEvents.empty());

    bar->EditGroupCaption(1);
    editor->SetText("Mail");
    Enter();
    EXPECT_FALSE(editor->Visible());
    EXPECT_EQ(FEvents, (Strings{"changing 1 Mail", "changed 1 Mail"}));
    EXPECT_EQ(bar->Groups(1)->Caption(), "Mail");

    // Refused: the editor closes and the caption stays.
    FEvents.clear();
    FRefuse = true;
    bar->EditGroupCaption(1);
    editor->SetText("Inbox");
    Enter();
    EXPECT_FALSE(editor->Visible());
    // When refused, only the changing event is logged, the changed event never fires, and the
    // editor still closes.
    EXPECT_EQ(FEvents, (Strings{"changing 1 Inbox"}));
    EXPECT_EQ(bar->Groups(1)->Caption(), "Mail");
}

TEST_F(OutBarGroup, EscapeCancelsAlthoughTheFocusLeavesAfterwards)
{
    TZvGroupBar* bar = MakeBar(3);
    WatchCaptions(bar);
    TZvOutBarGroupEdit* editor = bar->CaptionEditor();
    bar->EditGroupCaption(2);
    editor->SetText("Tasks");
    // Escape closes and unfocuses the editor. The focus leaving afterwards must not commit
    // "Tasks", so no event is logged.
    TapChar(VK_ESCAPE, U'\x1b');
    EXPECT_FALSE(editor->Visible());
    EXPECT_FALSE(editor->Focused());
    EXPECT_TRUE(FEvents.empty());
    EXPECT_EQ(bar->Groups(2)->Caption(), "New Group2");
}

TEST_F(OutBarGroup, EveryOtherWayOfEndingTheEditCommits)
{
    TZvGroupBar* bar = MakeBar(3);
    WatchCaptions(bar);
    TZvOutBarGroupEdit* editor = bar->CaptionEditor();
    // A second focusable control gives the focus somewhere to go when it leaves the editor.
    auto* other = new TEdit(FForm);
    other->SetParent(FForm);
    other->SetBounds(160, 10, 60, 20);
    Settle();

    // Focus moving to another control.
    bar->EditGroupCaption(0);
    editor->SetText("A");
    // Clicking the other edit moves the focus away, and that commits "A" to group 0.
    Click(other, 5, 5);
    EXPECT_FALSE(editor->Visible());
    EXPECT_EQ(bar->Groups(0)->Caption(), "A");

    // A second request ends the edit instead of starting another; a third
    // opens it again.
    bar->EditGroupCaption(1);
    editor->SetText("B");
    // Asking to edit group 2 while group 1 is being edited only commits "B". Group 2's edit needs
    // a second request.
    bar->EditGroupCaption(2);
    EXPECT_FALSE(editor->Visible());
    EXPECT_EQ(bar->Groups(1)->Caption(), "B");
    bar->EditGroupCaption(2);
    EXPECT_TRUE(editor->Visible());
    EXPECT_EQ(editor->EditedIndex(), 2);

    // Asking for another group while editing only closes the editor.
    editor->SetText("C");
    // The change of open group is used up by closing the editor, so group 0 stays open while "C"
    // is committed to group 2.
    bar->SetActiveGroupIndex(1);
    EXPECT_FALSE(editor->Visible());
    EXPECT_EQ(bar->ActiveGroupIndex(), 0);
    EXPECT_EQ(bar->Groups(2)->Caption(), "C");

    // A right click on the open page closes it too.
    bar->EditActiveGroupCaption();
    editor->SetText("D");
    // A right click at (20, 20) inside the page of the open group 0.
    Click(bar->Groups(0), 20, 20, mbRight);
    EXPECT_FALSE(editor->Visible());
    EXPECT_EQ(bar->Groups(0)->Caption(), "D");

    // Each commit logs a changing and changed pair carrying the group index, in the order the
    // edits ended.
    EXPECT_EQ(FEvents, (Strings{"changing 0 A", "changed 0 A", "changing 1 B", "changed 1 B", "changing 2 C",
                                "changed 2 C", "changing 0 D", "changed 0 D"}));

    // Indexes outside the list do nothing.
    bar->EditGroupCaption(3);
    bar->EditGroupCaption(-1);
    EXPECT_FALSE(editor->Visible());
}

TEST_F(OutBarGroup, CaptionOfAGroupWithoutBarChangesWithoutEvents)
{
    TZvGroupBar* bar = MakeBar(1);
    WatchCaptions(bar);
    // Refusal is on from the start. Without a bar the caption still changes and no event fires.
    // Once the group joins, the same refusal keeps "Loose".
    FRefuse = true;
    auto* loose = new TZvOutBarGroup(FForm);
    loose->SetCaption("Loose");
    EXPECT_EQ(loose->Caption(), "Loose");
    // A group with no bar reports index -1.
    EXPECT_EQ(loose->GroupIndex(), -1);
    EXPECT_TRUE(FEvents.empty());

    // Joining appends without opening.
    loose->SetGroupBar(bar);
    // The bar had one group, so the joining group is appended at index 1 while group 0 stays open.
    EXPECT_EQ(loose->GroupIndex(), 1);
    EXPECT_EQ(loose->Parent(), bar);
    EXPECT_EQ(bar->ActiveGroupIndex(), 0);
    loose->SetCaption("Refused");
    EXPECT_EQ(loose->Caption(), "Loose");
}

TEST_F(OutBarGroup, DeletingGroupsKeepsAnOpenGroup)
{
    struct Case {
        int Open;
        int Deleted;
        std::string OpenAfter;
    };
    // Each case gives the open index, the deleted index and the caption expected open afterwards.
    // The captions are A, B and C from top to bottom.
    const Case cases[] = {
        {1, 1, "A"},  // the open group goes: the one above opens
        {1, 0, "B"},  // one above goes: the same group stays open
        {1, 2, "B"},  // one below goes: nothing moves
        {0, 0, "B"},  // the open first group goes: the next one moves up into its place
    };
    for (const Case& c : cases) {
        TZvGroupBar* bar = MakeBar(3);
        bar->Groups(0)->SetCaption("A");
        bar->Groups(1)->SetCaption("B");
        bar->Groups(2)->SetCaption("C");
        bar->SetActiveGroupIndex(c.Open);
        int changes = 0;
        // Exactly one OnChange is expected per deletion, even when the open group itself is
        // removed.
        bar->OnChange = [&](TObject*) { ++changes; };
        TZvOutBarGroup* deleted = bar->Groups(c.Deleted);
        bar->DeleteGroup(deleted);
        Settle();
        ASSERT_EQ(bar->GroupCount(), 2);
        ASSERT_NE(bar->ActiveGroup(), nullptr);
        EXPECT_EQ(bar->ActiveGroup()->Caption(), c.OpenAfter) << c.Open << " " << c.Deleted;
        EXPECT_TRUE(bar->ActiveGroup()->Visible());
        // Whichever group is left open must be visible and fill the page rectangle.
        EXPECT_EQ(bar->ActiveGroup()->BoundsRect(), bar->GetPageRect());
        EXPECT_EQ(changes, 1);
        // Deleting the form frees this case's bar before the next iteration builds a new one.
        delete FForm;
    }
}

TEST_F(OutBarGroup, DeletingTheLastGroupLeavesNoOpenGroupQuietly)
{
    TZvGroupBar* bar = MakeBar(1);
    int changes = 0;
    bar->OnChange = [&](TObject*) { ++changes; };
    bar->DeleteGroup(bar->Groups(0));
    EXPECT_EQ(bar->GroupCount(), 0);
    EXPECT_EQ(bar->ActiveGroupIndex(), -1);
    EXPECT_EQ(bar->ActiveGroup(), nullptr);
    // Removing the only group leaves index -1 and a null active group, and fires no OnChange.
    EXPECT_EQ(changes, 0);

    // Groups of other bars, and none at all, are left alone.
    TZvGroupBar* other = new TZvGroupBar(FForm);
    // This group belongs to a different bar. DeleteGroup on the first bar must leave it in its own
    // bar.
    TZvOutBarGroup* foreign = other->CreateGroup();
    bar->DeleteGroup(foreign);
    bar->DeleteGroup(nullptr);
    EXPECT_EQ(other->GroupCount(), 1);
    Settle();
    // With no groups, the whole area from (1, 1) to (149, 199), 148 by 198 pixels, must paint as
    // button face.
    EXPECT_EQ(CountColour(bar, Rect(1, 1, 149, 199), clBtnFace), 148 * 198);
}

TEST_F(OutBarGroup, GroupIndexMovesTheGroupAndKeepsTheOpenOne)
{
    struct Case {
        int Open;
        int Moved;
        int To;
        Strings Order;
        int OpenAfter;
    };
    // Fields: open index, moved index, target index, expected caption order, expected open index.
    // For example, in {1, 0, 2} A moves below C, giving B C A, and the open B slides up to index
    // 0.
    const Case cases[] = {
        {0, 0, 2, {"B", "C", "A"}, 2},   // the open group itself moves
        {1, 0, 2, {"B", "C", "A"}, 0},   // one moves from above to below it
        {1, 2, 0, {"C", "A", "B"}, 2},   // one moves from below to above it
        {0, 1, 2, {"A", "C", "B"}, 0},   // a move elsewhere changes nothing
        {2, 0, 99, {"B", "C", "A"}, 1},  // clamped to the last index
    };
    for (const Case& c : cases) {
        TZvGroupBar* bar = MakeBar(3);
        bar->Groups(0)->SetCaption("A");
        bar->Groups(1)->SetCaption("B");
        bar->Groups(2)->SetCaption("C");
        bar->SetActiveGroupIndex(c.Open);
        TZvOutBarGroup* open = bar->ActiveGroup();
        TZvOutBarGroup* moved = bar->Groups(c.Moved);
        moved->SetGroupIndex(c.To);
        Settle();
        const std::string label = std::to_string(c.Moved) + " to " + std::to_string(c.To);
        EXPECT_EQ(Captions(bar), c.Order) << label;
        EXPECT_EQ(bar->ActiveGroupIndex(), c.OpenAfter) << label;
        EXPECT_EQ(bar->ActiveGroup(), open) << label;
        // A target of 99 is clamped to 2, the last index of three groups.
        EXPECT_EQ(moved->GroupIndex(), std::min(c.To, 2)) << label;
        // Only the open group shows, at the page.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(bar->Groups(i)->Visible(), i == c.OpenAfter) << label << " group " << i;
        EXPECT_EQ(open->BoundsRect(), bar->GetPageRect()) << label;
        delete FForm;
    }
}

TEST_F(OutBarGroup, MovedOpenGroupStaysOpenWhereTheSetterWouldRefuseIt)
{
    // A disabled open group, and a move while the caption editor is open.
    for (bool editing : {false, true}) {
        TZvGroupBar* bar = MakeBar(3);
        TZvOutBarGroup* open = bar->Groups(0);
        if (editing) {
            bar->EditGroupCaption(1);
            bar->CaptionEditor()->SetText("Edited");
        } else {
            // A disabled group is one that the setter of the open group would refuse to open.
            open->SetEnabled(false);
        }
        int changes = 0;
        bar->OnChange = [&](TObject*) { ++changes; };
        // Moves the open group from index 0 to index 2. It must stay open at its new index in both
        // runs, with exactly one OnChange.
        open->SetGroupIndex(2);
        Settle();
        EXPECT_EQ(bar->ActiveGroupIndex(), 2) << editing;
        EXPECT_EQ(bar->ActiveGroup(), open) << editing;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(bar->Groups(i)->Visible(), i == 2) << editing << " group " << i;
        EXPECT_EQ(open->BoundsRect(), bar->GetPageRect()) << editing;
        EXPECT_EQ(changes, 1) << editing;
        EXPECT_FALSE(bar->CaptionEditor()->Visible());
        // The move commits the edit of group 1. After group 0 moves to the end, that edited group
        // sits at index 0, so "Edited" appears there only in the editing run.
        EXPECT_EQ(bar->Groups(0)->Caption() == "Edited", editing);
        delete FForm;
    }
}

TEST_F(OutBarGroup, NegativeGroupIndexFailsAndChangesNothing)
{
    TZvGroupBar* bar = MakeBar(3);
    bar->Groups(0)->SetCaption("A");
    bar->SetActiveGroupIndex(1);
    try {
        // A negative index raises the list's out-of-bounds error, whose message carries the index.
        bar->Groups(2)->SetGroupIndex(-1);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (-1)");
    }
    // After the failure, the order and the open group are both unchanged.
    EXPECT_EQ(Captions(bar), (Strings{"A", "New Group1", "New Group2"}));
    EXPECT_EQ(bar->ActiveGroupIndex(), 1);
}

TEST_F(OutBarGroup, OnlyTheBarPlacesAGroup)
{
    TZvGroupBar* bar = MakeBar(3);
    TZvOutBarGroup* group = bar->Groups(0);
    const TRect page = group->BoundsRect();
    // The page rectangle the bar gives its first, open group in this layout.
    ASSERT_EQ(page, Rect(1, 23, 149, 154));
    // Every direct attempt to move, resize, set bounds or align the group must be undone or
    // ignored, so the rectangle checked after Settle is unchanged.
    group->SetLeft(40);
    group->SetTop(40);
    group->SetWidth(10);
    group->SetHeight(10);
    group->SetBounds(0, 0, 5, 5);
    group->SetAlign(alClient);
    Settle();
    EXPECT_EQ(group->BoundsRect(), page);
}

TEST_F(OutBarGroup, ShowingAHiddenGroupOpensIt)
{
    TZvGroupBar* bar = MakeBar(3);
    int changes = 0;
    bar->OnChange = [&](TObject*) { ++changes; };
    // Only the open group is visible, so group 2 starts hidden. Showing it opens it, hides group 0
    // and fires one OnChange.
    bar->Groups(2)->SetVisible(true);
    Settle();
    EXPECT_EQ(bar->ActiveGroupIndex(), 2);
    EXPECT_FALSE(bar->Groups(0)->Visible());
    EXPECT_EQ(bar->Groups(2)->BoundsRect(), bar->GetPageRect());
    EXPECT_EQ(changes, 1);
}

TEST_F(OutBarGroup, DestroyingTheBarDestroysItsGroups)
{
    TZvGroupBar* bar = MakeBar(3);
    const int components = FForm->ComponentCount();
    int changes = 0;
    bar->OnChange = [&](TObject*) { ++changes; };
    delete bar;
    // The form's count is expected to drop by four, the bar and its three groups. No OnChange
    // fires while the bar is destroyed.
    EXPECT_EQ(FForm->ComponentCount(), components - 4);
    EXPECT_EQ(changes, 0);
    Settle();
}

TEST_F(OutBarGroup, ListViewTakenFromTheOwnerTakesItsGroupAlong)
{
    TZvGroupBar* bar = MakeBar(3);
    TZvOutBarGroup* group = bar->Groups(1);

    // Destroyed, the list view leaves its group in place.
    auto* destroyed = new TZvVertListView(FForm);
    destroyed->SetParent(group);
    // Deleting the list view frees only the list view. Its group stays in the bar.
    delete destroyed;
    EXPECT_EQ(bar->GroupCount(), 3);

    // Taken from the owner while it sits in the group, it ends the group.
    auto* taken = new TZvVertListView(FForm);
    taken->SetParent(group);
    int changes = 0;
    bar->OnChange = [&](TObject*) { ++changes; };
    // Removing the list view from the form while it sits in group 1 deletes that group, unparents
    // the list view and fires one OnChange.
    FForm->RemoveComponent(taken);
    EXPECT_EQ(bar->GroupCount(), 2);
    EXPECT_EQ(bar->FindGroupByCaption("New Group1"), nullptr);
    EXPECT_EQ(taken->Parent(), nullptr);
    EXPECT_EQ(changes, 1);
    // The removed list view is still alive after the group ends, so the test frees it itself.
    delete taken;

    // Any other component leaving changes nothing.
    auto* other = new TPanel(FForm);
    other->SetParent(bar->Groups(0));
    FForm->RemoveComponent(other);
    EXPECT_EQ(bar->GroupCount(), 2);
    delete other;
    Settle();
}
