#include "pack/outpanel/MouseManager.h"
#include "platform/controls/GraphicControl.h"
#include "tests/support/AppFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Writes its name into a shared log when the manager tells it.
class TListener : public TGraphicControl {
public:
    TListener(TComponent* owner, std::string name, std::vector<std::string>& log)
        : TGraphicControl(owner), FName(std::move(name)), FLog(log)
    {
    }
    void Dispatch(TMessage& message) override
    {
        if (message.Msg == WM_TRACKMOUSE) {
            FLog.push_back(FName);
            if (OnTold) OnTold();
            return;
        }
        TGraphicControl::Dispatch(message);
    }
    std::function<void()> OnTold;

private:
    std::string FName;
    std::vector<std::string>& FLog;
};

class MouseManagerTest : public AppFixture {
protected:
    ~MouseManagerTest() override { FreeMouseManager(); }

    void PressAt(TPoint screen, TMouseButton button = mbLeft)
    {
        Display().MouseMove(screen);
        Display().MouseDown(button, screen);
        Display().MouseUp(button, screen);
        Settle();
    }
    void SetActive(bool active)
    {
        TInputEvent event;
        event.Type = active ? TInputEvent::AppActivate : TInputEvent::AppDeactivate;
        Display().Post(event);
        Settle();
    }

    std::vector<std::string> Log;
};

TEST_F(MouseManagerTest, ListsAButtonOnceAndTellsTheLastRegisteredFirst)
{
    TForm* form = MakeForm(200, 100);
    auto* a = new TListener(form, "a", Log);
    auto* b = new TListener(form, "b", Log);
    auto* c = new TListener(form, "c", Log);
    MouseManager().RegisterButton(a);
    MouseManager().RegisterButton(a);
    EXPECT_EQ(MouseManager().ButtonCount(), 1);
    MouseManager().UnregisterButton(a);
    MouseManager().UnregisterButton(a);
    EXPECT_EQ(MouseManager().ButtonCount(), 0);

    for (TListener* listener : {a, b, c}) MouseManager().RegisterButton(listener);
    // The middle one goes up and leaves the list while it is told.
    b->OnTold = [b] { MouseManager().UnregisterButton(b); };
    PressAt(form->ClientToScreen({20, 20}));
    EXPECT_EQ(Log, (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(MouseManager().ButtonCount(), 2);
}

TEST_F(MouseManagerTest, LeftAndRightPressesAnywhereAndDeactivationTell)
{
    TForm* form = MakeForm(200, 100);
    MouseManager().RegisterButton(new TListener(form, "x", Log));
    const auto told = [&] {
        const std::size_t n = Log.size();
        Log.clear();
        return n;
    };
    PressAt(form->ClientToScreen({20, 20}), mbRight);
    EXPECT_EQ(told(), 1u);
    PressAt(form->ClientToScreen({20, 20}), mbMiddle);
    EXPECT_EQ(told(), 0u);
    // The second press of a double click arrives as a double click: only
    // the first one tells.
    Advance(1000);
    PressAt(form->ClientToScreen({20, 20}));
    PressAt(form->ClientToScreen({20, 20}));
    EXPECT_EQ(told(), 1u);
    Advance(1000);
    // The title bar is the frame's: a press there counts as well.
    const TPoint title = form->ClientToScreen({60, -10});
    PressAt(title);
    EXPECT_EQ(told(), 1u);
    Advance(1000);
    // Going to another program tells once; coming back tells nobody.
    SetActive(false);
    EXPECT_EQ(told(), 1u);
    SetActive(true);
    EXPECT_EQ(told(), 0u);
}

TEST_F(MouseManagerTest, AfterFreeingTheNextUseMakesANewOneWithItsOwnHooks)
{
    TForm* form = MakeForm(200, 100);
    auto* listener = new TListener(form, "x", Log);
    MouseManager().RegisterButton(listener);
    FreeMouseManager();
    EXPECT_FALSE(MouseManagerExists());
    PressAt(form->ClientToScreen({20, 20}));
    EXPECT_TRUE(Log.empty());
    MouseManager().RegisterButton(listener);
    Advance(1000);  // not the second press of a double click
    PressAt(form->ClientToScreen({20, 20}));
    EXPECT_EQ(Log.size(), 1u);
}

}  // namespace
