// Handlers that free the bar or a group, windows that are made again, and
// groups that change bars: nothing may touch freed memory or leave a page
// showing that belongs to no open group. (The sanitizer build checks the
// memory side.)

#include "tests/pack/GroupBarFixture.h"

#include "platform/controls/DragManager.h"

namespace {

constexpr int kX = 75;
constexpr int kButton1 = 165;
constexpr int kButton2 = 188;

using GroupBarLifetime = GroupBarFixture;

TEST_F(GroupBarLifetime, OnChangeMayFreeTheBar)
{
    const struct {
        const char* Name;
        std::function<void(TZvGroupBar*)> Trigger;
    } cases[] = {
        {"click", [this](TZvGroupBar* bar) { Click(bar, kX, kButton1); }},
        {"code", [](TZvGroupBar* bar) { bar->SetActiveGroupIndex(2); }},
        {"delete", [](TZvGroupBar* bar) { bar->DeleteGroup(bar->Groups(0)); }},
        {"move", [](TZvGroupBar* bar) { bar->Groups(0)->SetGroupIndex(2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TZvGroupBar* bar = MakeBar(3);
        const int components = FForm->ComponentCount();
        bar->OnChange = [bar](TObject*) { bar->Free(); };
        c.Trigger(bar);
        Settle();
        // The bar and its three groups are gone.
        EXPECT_EQ(FForm->ComponentCount(), components - 4);
        FForm->Free();
        Settle();
    }
}

TEST_F(GroupBarLifetime, TheDragOverTimerMayOpenAGroupWhoseOnChangeFreesTheBar)
{
    TZvGroupBar* bar = MakeBar(3);
    auto* source = new TPanel(FForm);
    source->SetParent(FForm);
    source->SetBounds(170, 10, 40, 40);
    source->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { source->BeginDrag(true); };
    bool freed = false;
    bar->OnChange = [&](TObject*) {
        bar->Free();
        freed = true;
    };
    Settle();
    const int components = FForm->ComponentCount();
    Press(source, 10, 10);
    MoveTo(bar, kX, kButton2);
    Advance(600);
    EXPECT_TRUE(freed);
    EXPECT_EQ(FForm->ComponentCount(), components - 4);
    Release(source, 10, 10);
    EXPECT_EQ(TDragManager::Source(), nullptr);
}

TEST_F(GroupBarLifetime, CaptionEventsMayFreeTheGroupOrTheBar)
{
    for (const bool freeBar : {false, true}) {
        SCOPED_TRACE(freeBar ? "bar" : "group");
        TZvGroupBar* bar = MakeBar(3);
        bar->OnGroupCaptionChanged = [bar, freeBar](TObject*, TZvOutBarGroup* group) {
            if (freeBar)
                bar->Free();
            else
                group->Free();
        };
        bar->EditGroupCaption(1);
        Settle();
        Type("Renamed");
        Enter();
        Settle();
        if (!freeBar) {
            ASSERT_EQ(bar->GroupCount(), 2);
            EXPECT_EQ(bar->FindGroupByCaption("Renamed"), nullptr);
        }
        FForm->Free();
        Settle();
    }
}

TEST_F(GroupBarLifetime, AGroupFreedFromItsOwnHandlerLeavesTheBarAtOnce)
{
    TZvGroupBar* bar = MakeBar(3);
    bar->SetActiveGroupIndex(1);
    Settle();
    TZvOutBarGroup* group = bar->Groups(1);
    int changes = 0;
    bar->OnChange = [&](TObject*) { ++changes; };
    TZvOutBarGroup* added = nullptr;
    group->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
        bar->DeleteGroup(group);
        // Its destruction waits until its own code returns, but it is out
        // of the bar already: its caption is free again.
        EXPECT_EQ(bar->GroupCount(), 2);
        added = bar->CreateGroup();
    };
    const TRect page = bar->GetPageRect();
    Press(group, 20, 20);
    Release(bar, page.Left + 20, page.Top + 20);  // the group is gone by now
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->Caption(), "New Group1");
    EXPECT_EQ(bar->ActiveGroupIndex(), 0);
    EXPECT_TRUE(bar->Groups(0)->Visible());
}

TEST_F(GroupBarLifetime, AGroupMovedToAnotherBarIsHiddenThere)
{
    TZvGroupBar* first = MakeBar(2);
    auto* second = new TZvGroupBar(FForm);
    second->SetParent(FForm);
    second->SetBounds(150, 0, 100, 200);
    second->CreateGroup();
    Settle();
    TZvOutBarGroup* moved = first->Groups(0);
    moved->SetGroupBar(second);
    Settle();
    EXPECT_EQ(second->GroupCount(), 2);
    EXPECT_FALSE(moved->Visible());
    EXPECT_EQ(second->ActiveGroupIndex(), 0);
    EXPECT_TRUE(second->Groups(0)->Visible());
    EXPECT_EQ(first->ActiveGroupIndex(), 0);
    EXPECT_TRUE(first->Groups(0)->Visible());
}

TEST_F(GroupBarLifetime, TheHoverTimerRunsAgainAfterTheWindowIsMadeAgain)
{
    TZvGroupBar* bar = MakeBar(3);
    MoveTo(bar, kX, kButton1);
    ASSERT_EQ(bar->HotIndex(), 1);
    auto* holder = new TPanel(FForm);
    holder->SetParent(FForm);
    holder->SetBounds(0, 0, 200, 220);
    bar->SetParent(holder);  // the bar's window, and its timers, are made again
    Settle();
    MoveTo(bar, kX, kButton2);
    ASSERT_EQ(bar->HotIndex(), 2);
    MoveTo(bar, kX, 100);  // the page
    Advance(150);
    EXPECT_EQ(bar->HotIndex(), -1);
}

TEST_F(GroupBarLifetime, TheHoverTimerLeavesTheCaptionEditorOnTop)
{
    TZvGroupBar* bar = MakeBar(3);
    MoveTo(bar, kX, 10);  // the open button, under the editor soon
    ASSERT_EQ(bar->HotIndex(), 0);
    bar->EditActiveGroupCaption();
    Settle();
    TZvOutBarGroupEdit* editor = bar->CaptionEditor();
    const TColor editorRight = Pixel(editor, editor->ClientWidth() - 3, editor->ClientHeight() / 2);
    EXPECT_EQ(editorRight, ColorToRGB(clWindow));
    MoveTo(bar, kX, 100);
    Advance(150);
    EXPECT_EQ(bar->HotIndex(), -1);
    EXPECT_EQ(Pixel(editor, editor->ClientWidth() - 3, editor->ClientHeight() / 2), editorRight);
}

TEST_F(GroupBarLifetime, ABarGoingWhileAButtonIsHeldOpensNothing)
{
    TZvGroupBar* bar = MakeBar(3);
    int changes = 0;
    bar->OnChange = [&](TObject*) { ++changes; };
    Press(bar, kX, kButton1);
    // Its windows go first and release the capture, which must not
    // complete the click inside a tree that is being freed.
    FForm->Free();
    Settle();
    EXPECT_EQ(changes, 0);
}

TEST_F(GroupBarLifetime, OnChangeFreeingWhatHoldsTheBarReportsNoError)
{
    for (const bool freeForm : {true, false}) {
        SCOPED_TRACE(freeForm ? "form" : "panel");
        FForm = MakeForm(300, 260);
        auto* panel = new TPanel(FForm);
        panel->SetParent(FForm);
        panel->SetBounds(0, 0, 150, 200);
        auto* bar = new TZvGroupBar(FForm);
        bar->SetParent(panel);
        bar->SetAlign(alClient);
        bar->Font().SetHeight(-11);
        for (int i = 0; i < 3; ++i) bar->CreateGroup();
        Settle();
        std::vector<std::string> errors;
        App().OnException = [&](TObject*, const std::exception& error) { errors.push_back(error.what()); };
        TForm* form = FForm;
        bar->OnChange = [=](TObject*) {
            if (freeForm)
                form->Free();
            else
                panel->Free();
        };
        Click(bar, kX, bar->GetButtonRect(1).Top + 5);
        Settle();
        EXPECT_TRUE(errors.empty()) << errors.front();
        if (!freeForm) FForm->Free();
        Settle();
    }
}

TEST_F(GroupBarLifetime, HandlersRunByTheLeavingOpenGroupFindTheBarInOrder)
{
    // The last group is open and its page holds the focus: deleting it
    // hides the page, which takes the focus away and runs a handler that
    // asks the bar where things are.
    TZvGroupBar* bar = MakeBar(3);
    bar->SetActiveGroupIndex(2);
    Settle();
    auto* edit = new TEdit(FForm);
    edit->SetParent(bar->Groups(2));
    edit->SetBounds(5, 5, 100, 22);
    edit->SetFocus();
    Settle();
    int openSeen = -2, countSeen = -2;
    TRect pageSeen;
    edit->WindowProc = [&, inherited = edit->WindowProc](TMessage& message) {
        inherited(message);
        if (message.Msg != WM_KILLFOCUS) return;
        openSeen = bar->ActiveGroupIndex();
        countSeen = bar->GroupCount();
        pageSeen = bar->GetPageRect();
    };
    bar->DeleteGroup(bar->Groups(2));
    Settle();
    ASSERT_EQ(countSeen, 2) << "the handler never ran";
    EXPECT_EQ(openSeen, 1);
    EXPECT_EQ(pageSeen, bar->GetPageRect());
}

TEST_F(GroupBarLifetime, ASwitchEndsWithTheLayoutThatHandlersLeft)
{
    // Leaving the old page takes the focus from an edit there, whose
    // handler deletes another group: the new page must end where the bar
    // now puts it, not where it was going before.
    TZvGroupBar* bar = MakeBar(3);
    auto* edit = new TEdit(FForm);
    edit->SetParent(bar->Groups(0));
    edit->SetBounds(5, 5, 100, 22);
    edit->SetFocus();
    Settle();
    bool deleted = false;
    edit->WindowProc = [&, inherited = edit->WindowProc](TMessage& message) {
        inherited(message);
        if (message.Msg != WM_KILLFOCUS || deleted) return;
        deleted = true;
        bar->DeleteGroup(bar->Groups(2));
    };
    bar->SetFrequency(0);
    bar->SetActiveGroupIndex(1);
    Settle();
    ASSERT_TRUE(deleted) << "the handler never ran";
    EXPECT_EQ(bar->ActiveGroupIndex(), 1);
    EXPECT_EQ(bar->Groups(1)->BoundsRect(), bar->GetPageRect());
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
}

}  // namespace
