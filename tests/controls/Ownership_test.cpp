/*
 * Tests component ownership. An owner counts and finds the components it owns, tells each of them
 * when another one is inserted or removed, and frees them when it is deleted. THolder records
 * every notification it gets by value and drops its Held pointer when that component is removed,
 * so the tests can check both. The later tests free components from inside notifications and event
 * handlers. They expect the owner's list, its counts and the mouse capture to stay consistent
 * after that.
 */
#include "platform/base/Exception.h"
#include "platform/controls/Button.h"
#include "platform/controls/Panel.h"
#include "tests/support/AppFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Remembers a component and forgets it when told of its removal.
class THolder : public TComponent {
public:
    using TComponent::TComponent;
    // The component to forget; the test sets it, and only an opRemove notification naming it
    // clears it.
    TComponent* Held = nullptr;
    std::vector<std::pair<TComponent*, TOperation>> Heard;

    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        Heard.emplace_back(component, operation);
        if (operation == opRemove && component == Held) Held = nullptr;
    }
};

}  // namespace

TEST(Ownership, OwnerFreesWhatItOwnsAndEveryoneHearsOfInsertAndRemove)
{
    auto* owner = new TComponent(nullptr);
    auto* holder = new THolder(owner);
    auto* item = new TComponent(owner);
    item->SetName("Item");
    holder->Held = item;
    EXPECT_EQ(owner->ComponentCount(), 2);
    // The name was set as "Item" and is looked up as "item", so FindComponent is expected to
    // ignore case.
    EXPECT_EQ(owner->FindComponent("item"), item);
    // Only one insert is heard: the holder exists before the item and hears of it, but hears
    // nothing of its own insertion.
    ASSERT_EQ(holder->Heard.size(), 1u);
    EXPECT_EQ(holder->Heard[0], std::make_pair(static_cast<TComponent*>(item), opInsert));

    item->Free();
    // Freeing an owned component tells the other owned components of its removal, so the holder
    // has already let go of it.
    EXPECT_EQ(holder->Held, nullptr);
    EXPECT_EQ(owner->ComponentCount(), 1);
    delete owner;  // frees the holder too; ASan reports any leak or double free
}

TEST(Ownership, FreeNotificationAcrossOwners)
{
    auto* a = new TComponent(nullptr);
    auto* b = new TComponent(nullptr);
    auto* holder = new THolder(a);
    auto* item = new TComponent(b);
    holder->Held = item;
    // The holder and the item have different owners, so the holder hears of the item's removal
    // only because it asked through FreeNotification.
    holder->FreeNotification(item);
    delete b;
    EXPECT_EQ(holder->Held, nullptr);
    delete a;
}

TEST(Ownership, NamesAreIdentifiersUniqueWithinTheOwner)
{
    TComponent owner(nullptr);
    auto* first = new TComponent(&owner);
    first->SetName("Button1");
    auto* second = new TComponent(&owner);
    // Names compare without case, so "button1" clashes with "Button1"; a leading digit and a space
    // are refused as well.
    EXPECT_THROW(second->SetName("button1"), Exception);
    EXPECT_THROW(second->SetName("1Button"), Exception);
    EXPECT_THROW(second->SetName("Two words"), Exception);
    second->SetName("Button2");
    EXPECT_EQ(second->Name(), "Button2");
}

TEST(Ownership, ListenerFreesAnotherComponentWhileBeingTold)
{
    auto* owner = new TComponent(nullptr);
    auto* a = new TComponent(owner);
    struct TFreesOnRemove : TComponent {
        using TComponent::TComponent;
        TComponent* Victim = nullptr;
        void Notification(TComponent* component, TOperation operation) override
        {
            TComponent::Notification(component, operation);
            // The test on component keeps the handler from reacting to the victim's own removal.
            // Victim is cleared before Free, so the nested notification for the victim does
            // nothing more.
            if (operation == opRemove && Victim && component != Victim) {
                TComponent* victim = Victim;
                Victim = nullptr;
                victim->Free();
            }
        }
    };
    auto* listener = new TFreesOnRemove(owner);
    auto* victim = new TComponent(owner);
    listener->Victim = victim;
    auto* late = new THolder(owner);  // after the victim in the owner's list
    a->Free();                         // the listener frees the victim mid-walk
    // Of the four owned components, a and the victim are gone; the listener and late remain.
    EXPECT_EQ(owner->ComponentCount(), 2);
    // late comes after the victim in the owner's list, so this shows the walk went on past the
    // entry freed mid-walk and still told late about a.
    EXPECT_EQ(late->Heard.back().first, a);
    delete owner;
}

class SelfFreeing : public AppFixture {};

TEST_F(SelfFreeing, ButtonFreedInItsOwnClickHandler)
{
    TForm* form = MakeForm(200, 100);
    auto* button = new TButton(form);
    button->SetParent(form);
    button->SetBounds(10, 10, 80, 25);
    bool clicked = false;
    // The handler frees its own sender, so nothing after the handler returns may touch the button.
    button->OnClick = [&](TObject* sender) {
        clicked = true;
        static_cast<TButton*>(sender)->Free();
    };
    Settle();
    Click(button, 5, 5);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(form->ControlCount(), 0);
    // The area the button covered was repainted by the form.
    EXPECT_EQ(Pixel(form, 20, 20), ColorToRGB(clBtnFace));
}

TEST_F(SelfFreeing, PanelFreedFromItsMouseDownWhileHoldingTheCapture)
{
    TForm* form = MakeForm(200, 100);
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    panel->OnMouseDown = [](TObject* sender, TMouseButton, TShiftState, int, int) {
        static_cast<TPanel*>(sender)->Free();
    };
    Press(panel, 5, 5);
    EXPECT_EQ(form->ControlCount(), 0);
    // The freed panel held the capture, and no capture control is left; the Release that follows
    // is sent to the form.
    EXPECT_EQ(GetCaptureControl(), nullptr);
    Release(form, 5, 5);
}
