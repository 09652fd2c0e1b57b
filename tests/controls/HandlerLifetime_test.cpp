// Handlers that free controls, forms and image lists at awkward moments:
// nothing may touch freed memory afterwards (the sanitizer build checks
// that side), report an error that a user never caused, or leave the
// keyboard nowhere.

#include "platform/app/MessageBox.h"
#include "platform/controls/Button.h"
#include "platform/controls/DragManager.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ListView.h"
#include "platform/controls/Panel.h"
#include "platform/core/Input.h"
#include "platform/graphics/ImageList.h"
#include "tests/support/AppFixture.h"

#include <string>
#include <vector>

namespace {

class HandlerLifetime : public AppFixture {
protected:
    HandlerLifetime()
    {
        App().OnException = [this](TObject*, const std::exception& error) { FErrors.push_back(error.what()); };
    }

    // The first time a loop waits for input, a click on `control` arrives;
    // later waits get nothing. `clicked` tells whether the click was sent.
    void ClickWhenTheLoopWaits(TControl* control, bool& clicked)
    {
        Display().SetIdleHandler([this, control, &clicked] {
            if (clicked) return false;
            clicked = true;
            const TPoint p = control->ClientToScreen({10, 10});
            Display().MouseMove(p);
            Display().MouseDown(mbLeft, p);
            Display().MouseUp(mbLeft, p);
            return true;
        });
    }

    // Like an in-place editor: losing the focus ends the edit and hides it.
    static void HideOnFocusLoss(TEdit* editor)
    {
        editor->WindowProc = [editor, inherited = editor->WindowProc](TMessage& message) {
            inherited(message);
            if (message.Msg == WM_KILLFOCUS) editor->SetVisible(false);
        };
    }

    std::vector<std::string> FErrors;
};

TEST_F(HandlerLifetime, TheMainFormReleasedFromAHandlerEndsTheProgram)
{
    TForm* form = nullptr;
    App().CreateForm(form);
    form->SetClientWidth(200);
    form->SetClientHeight(100);
    auto* button = Make<TPanel>(form, {0, 0, 100, 50});
    button->OnClick = [form](TObject*) { form->Release(); };
    // The click is waiting when the loop starts; the loop must notice that
    // the main form went away instead of asking it whether it is visible.
    bool clicked = false;
    ClickWhenTheLoopWaits(button, clicked);
    App().Run();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(App().MainForm(), nullptr);
    EXPECT_TRUE(App().Terminated());
}

TEST_F(HandlerLifetime, HidingAPanelWhoseFocusedEditFreesItOnExit)
{
    TForm* form = MakeForm(300, 200);
    auto* panel = Make<TPanel>(form, {0, 0, 200, 100});
    auto* edit = Make<TEdit>(panel, {10, 10, 110, 34});
    auto* other = Make<TEdit>(form, {10, 150, 110, 174});
    edit->SetFocus();
    Settle();
    edit->OnExit = [panel](TObject*) { panel->Free(); };
    const int components = form->ComponentCount();
    panel->SetVisible(false);
    Settle();
    EXPECT_EQ(form->ComponentCount(), components - 1);
    EXPECT_EQ(GetFocus(), other->Handle());
    EXPECT_TRUE(FErrors.empty());
}

TEST_F(HandlerLifetime, ADragTargetWhoseParentIsFreedDuringTheDragHearsNoMore)
{
    TForm* form = MakeForm(300, 100);
    auto* source = Make<TPanel>(form, {0, 0, 100, 100});
    auto* holder = Make<TPanel>(form, {150, 0, 250, 100});
    auto* target = Make<TPanel>(holder, {0, 0, 100, 100});
    int over = 0;
    target->OnDragOver = [&](TObject*, TObject*, int, int, TDragState, bool& accept) {
        accept = true;
        ++over;
    };
    source->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { source->BeginDrag(false); };
    Press(source, 10, 10);
    MoveTo(target, 20, 20);
    MoveTo(target, 25, 20);
    ASSERT_GT(over, 0);
    const int heard = over;
    holder->Free();  // the target stays (the form owns it) but has nowhere to be
    Release(form, 200, 50);
    EXPECT_EQ(over, heard);
    EXPECT_EQ(TDragManager::Source(), nullptr);
    EXPECT_TRUE(FErrors.empty()) << FErrors.front();
}

TEST_F(HandlerLifetime, AfterAMessageBoxTheKeyboardSkipsAWindowThatHidItself)
{
    TForm* form = MakeForm(300, 200);
    auto* first = Make<TEdit>(form, {10, 10, 110, 34});
    auto* editor = Make<TEdit>(form, {10, 50, 110, 74});
    editor->SetFocus();
    Settle();
    HideOnFocusLoss(editor);
    bool focusInTheBox = false;
    Display().SetIdleHandler([&] {
        focusInTheBox = GetFocus() && GetFocus()->TopLevel() != form->Handle();
        Display().KeyDown(VK_RETURN);
        Display().KeyUp(VK_RETURN);
        return true;
    });
    MessageBox("Saved.", "Note", MB_OK);
    Display().SetIdleHandler(nullptr);
    Settle();
    // While the box was open the keyboard stayed with it: the form it
    // disabled only remembered where its focus would go.
    EXPECT_TRUE(focusInTheBox);
    EXPECT_FALSE(editor->Visible());
    EXPECT_EQ(GetFocus(), first->Handle());
}

TEST_F(HandlerLifetime, AFormShownOverAnEditThatHidesOnFocusLossKeepsTheKeyboard)
{
    TForm* form = MakeForm(300, 200);
    Make<TEdit>(form, {10, 10, 110, 34});
    auto* editor = Make<TEdit>(form, {10, 50, 110, 74});
    editor->SetFocus();
    Settle();
    HideOnFocusLoss(editor);
    // The new form is active before the editor hears that it lost the
    // focus; the form left behind only remembers where its focus goes.
    auto* other = new TForm(&App());
    other->SetBounds(450, 100, 200, 100);
    auto* field = Make<TEdit>(other, {10, 10, 110, 34});
    other->Show();
    Settle();
    EXPECT_FALSE(editor->Visible());
    EXPECT_EQ(GetFocus(), field->Handle());
    EXPECT_EQ(GetActiveWindow(), other->Handle());
}

TEST_F(HandlerLifetime, FreeingAFormWhileAListViewEditsACaption)
{
    TForm* form = MakeForm(300, 200);
    auto* list = Make<TListView>(form, {0, 0, 200, 150});
    for (const char* caption : {"One", "Two", "Three"}) list->Items().Add()->SetCaption(caption);
    Settle();
    ASSERT_TRUE(list->Items()[0]->EditCaption());
    Settle();
    form->Free();
    Settle();
    EXPECT_TRUE(FErrors.empty());
}

// Clears a list view's image list as soon as it hears that the list goes,
// before the list view itself hears of it.
class TImageListWatcher : public TComponent {
public:
    TImageListWatcher(TComponent* owner, TListView* view) : TComponent(owner), FView(view) {}
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        if (operation == opRemove && component == FView->LargeImages()) FView->SetLargeImages(nullptr);
    }

private:
    TListView* FView;
};

TEST_F(HandlerLifetime, AnImageListBeingDestroyedMayBeUnregisteredFrom)
{
    TForm* form = MakeForm(300, 200);
    auto* list = Make<TListView>(form, {0, 0, 200, 150});
    auto* images = new TImageList(form);
    auto* watcher = new TImageListWatcher(form, list);
    watcher->FreeNotification(images);  // told before the list view
    list->SetLargeImages(images);
    images->Free();
    EXPECT_EQ(list->LargeImages(), nullptr);
    Settle();
}

TEST_F(HandlerLifetime, AModalFormFreedByItsOwnHandlerEndsItsLoop)
{
    auto* dialog = new TForm(&App());
    dialog->SetBounds(0, 0, 200, 100);
    auto* button = Make<TPanel>(dialog, {0, 0, 100, 50});
    button->OnClick = [dialog](TObject*) { dialog->Free(); };
    bool destroyed = false;
    dialog->OnDestroy = [&](TObject*) { destroyed = true; };
    // Nothing but the click comes (no Escape, which would close a dialog
    // that is still there): the loop must end without it.
    bool clicked = false;
    ClickWhenTheLoopWaits(button, clicked);
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(FErrors.empty());
}

TEST_F(HandlerLifetime, OneImageListAsLargeAndSmallImagesIsWatchedUntilBothLetGo)
{
    TForm* form = MakeForm(300, 200);
    auto* list = Make<TListView>(form, {0, 0, 200, 150});
    auto* images = new TImageList(form);
    list->SetLargeImages(images);
    list->SetSmallImages(images);
    list->SetLargeImages(nullptr);
    images->Free();
    EXPECT_EQ(list->SmallImages(), nullptr);
    Settle();
}

TEST_F(HandlerLifetime, AControlWhoseHintIsDueMayBeFreedAfterTheMouseLeftIt)
{
    // The hint timer runs for the control last under the mouse, also once
    // the mouse is off every control; freeing the control then must not
    // leave the timer with it.
    TForm* form = MakeForm(300, 200);
    auto* panel = Make<TPanel>(form, {0, 0, 100, 100});
    panel->SetHint("A panel");
    panel->SetShowHint(true);
    MoveTo(panel, 50, 50);
    Display().MouseMove({form->Left() + form->Width() + 50, form->Top() + form->Height() + 50});
    Settle();
    panel->Free();
    Advance(App().HintPause() + 100);
    Settle();
    EXPECT_TRUE(FErrors.empty());
}

TEST_F(HandlerLifetime, APressReleasedWhileItsActivationAsksTheUserLeavesNoCapture)
{
    TForm* first = MakeForm(200, 100);
    auto* edit = Make<TEdit>(first, {10, 10, 110, 34});
    edit->SetFocus();
    Settle();
    // Leaving the edit asks the user something.
    edit->WindowProc = [inherited = edit->WindowProc](TMessage& message) {
        inherited(message);
        if (message.Msg == WM_KILLFOCUS) MessageBox("Keep the changes?", "Question", MB_OK);
    };
    auto* second = new TForm(&App());
    second->SetBounds(450, 100, 200, 100);
    auto* button = Make<TButton>(second, {10, 10, 110, 40});
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    second->Show();
    SetActiveWindow(first->Handle());
    edit->SetFocus();
    Settle();
    ASSERT_EQ(GetActiveWindow(), first->Handle());

    // The press on the other form activates it, which asks; the user lets
    // go of the mouse while the box is open, then answers it.
    EXPECT_GE(PressAnsweredInAModalLoop(button->ClientToScreen({20, 10})), 1) << "the box never opened";
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(clicks, 0);
}

TEST_F(HandlerLifetime, AControlFreedWhileItsWindowIsMadeAgainGoesAfterwards)
{
    // A new border style makes the window again; destroying the old one
    // takes the focus, whose handler frees the control.
    TForm* form = MakeForm(300, 200);
    auto* list = Make<TListBox>(form, {10, 10, 110, 110});
    list->SetFocus();
    Settle();
    const int components = form->ComponentCount();
    list->WindowProc = [list, inherited = list->WindowProc](TMessage& message) {
        inherited(message);
        if (message.Msg == WM_KILLFOCUS) list->Free();
    };
    list->SetBorderStyle(bsNone);
    Settle();
    EXPECT_EQ(form->ComponentCount(), components - 1);
    EXPECT_TRUE(FErrors.empty());
}

}  // namespace
