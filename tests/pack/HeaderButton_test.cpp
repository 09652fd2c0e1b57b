#include "pack/outpanel/HeaderButton.h"
#include "pack/outpanel/MouseManager.h"
#include "pack/outpanel/OutPanelUnit.h"
#include "platform/core/FormReader.h"
#include "platform/controls/Menus.h"
#include "platform/graphics/FontEngine.h"
#include "tests/support/AppFixture.h"

#include <string>
#include <vector>

namespace {

class HeaderButtonTest : public AppFixture {
protected:
    ~HeaderButtonTest() override { FreeMouseManager(); }

    // A 100 x 30 button with a caption button, at (20, 20) on a form.
    TZvHeaderButton* MakeButton(const std::string& caption = "Inbox")
    {
        Form = MakeForm(240, 120);
        auto* button = new TZvHeaderButton(Form);
        button->SetParent(Form);
        button->SetBounds(20, 20, 100, 30);
        button->SetCaption(caption);
        button->SetButtonInCaption(true);
        button->OnButtonClick = [this, button](TObject* sender) {
            EXPECT_EQ(sender, button);
            Log.push_back(std::string(button->ButtonDown() ? "down" : "up") + (button->ArrowButtonDown() ? "+arrow" : ""));
        };
        Settle();
        return button;
    }
    int CaptionWidth(TZvHeaderButton* button)
    {
        return TFontEngine::Instance().TextWidth(button->Font().Spec(), button->Caption());
    }
    // A menu with one entry; its loop is answered with Escape.
    TPopupMenu* MakeMenu(int& shown)
    {
        auto* menu = new TPopupMenu(Form);
        auto* item = new TMenuItem(Form);
        item->SetCaption("Open");
        menu->Items().Add(item);
        menu->OnPopup = [&shown](TObject*) { ++shown; };
        Display().SetIdleHandler([this, menu] {
            if (!menu->Window()) return false;
            Display().KeyDown(VK_ESCAPE);
            Display().KeyUp(VK_ESCAPE);
            return true;
        });
        return menu;
    }

    TForm* Form = nullptr;
    std::vector<std::string> Log;
};

// The caption button runs from x = 1 to the end of the arrow; the arrow part
// is its last arrow-width + 4 pixels, or + 6 starting four pixels after the
// text when it is a part of its own.
TEST_F(HeaderButtonTest, TheCaptionButtonAndItsArrowPart)
{
    TZvHeaderButton* button = MakeButton();
    const int c = CaptionWidth(button), a = button->ArrowWidth();
    ASSERT_GT(a, 0) << "measured at the first paint";
    ASSERT_LE(4 + c + a + 10, 96);
    EXPECT_EQ(button->ButtonRect(), Rect(1, 0, 4 + c + a + 4, 30));
    EXPECT_EQ(button->ArrowRect(), Rect(4 + c, 0, 4 + c + a + 4, 30));
    EXPECT_EQ(button->GetPreferredWidth(), 8 + c + a + 8);

    button->SetSeparateArrow(true);
    Settle();
    EXPECT_EQ(button->ButtonRect(), Rect(1, 0, 4 + c + a + 10, 30));
    EXPECT_EQ(button->ArrowRect(), Rect(4 + c + 4, 0, 4 + c + a + 10, 30));

    // aaBottom raises the arrow part's bottom by four pixels.
    button->SetSeparateArrow(false);
    button->SetArrowAlignment(aaBottom);
    Settle();
    EXPECT_EQ(button->ArrowRect(), Rect(4 + c, 0, 4 + c + a + 4, 26));
    Screenshot(Form, "header-button");
}

TEST_F(HeaderButtonTest, WithoutAMenuEveryChangeOfTheDownStateClicks)
{
    TZvHeaderButton* button = MakeButton();
    button->SetTrackMouse(true);
    Click(button, 10, 15);
    EXPECT_TRUE(button->ButtonDown());
    EXPECT_EQ(MouseManager().ButtonCount(), 1);
    EXPECT_EQ(Pixel(button, 1, 0), ColorToRGB(clBtnShadow)) << "sunken frame";
    Click(button, 10, 15);
    EXPECT_FALSE(button->ButtonDown());
    EXPECT_EQ(MouseManager().ButtonCount(), 0);

    // A press elsewhere in the program makes it go up.
    Click(button, 10, 15);
    Click(Form, 200, 100);
    EXPECT_FALSE(button->ButtonDown());
    EXPECT_EQ(Log, (std::vector<std::string>{"down", "up", "down", "up"}));
    // Outside the caption button, presses do nothing.
    Click(button, 90, 15);
    EXPECT_FALSE(button->ButtonDown());
    EXPECT_EQ(Log.size(), 4u);
    EXPECT_EQ(DifferenceFromFullRepaint(Form), "");
}

TEST_F(HeaderButtonTest, HotShowsARaisedFrameAtOnce)
{
    TZvHeaderButton* button = MakeButton();
    MoveTo(button, 10, 15);
    EXPECT_TRUE(button->Hot());
    EXPECT_EQ(Pixel(button, 1, 0), clWhite);
    MoveTo(button, 90, 15);
    EXPECT_FALSE(button->Hot());
    Settle();
    EXPECT_EQ(Pixel(button, 1, 0), ColorToRGB(clBtnFace));
}

TEST_F(HeaderButtonTest, OnTrackMouseMayKeepTheButtonDown)
{
    TZvHeaderButton* button = MakeButton();
    button->SetTrackMouse(true);
    bool keep = true;
    button->OnTrackMouse = [&keep](TObject*, bool& isClose) { isClose = !keep; };
    Click(button, 10, 15);
    Click(Form, 200, 100);
    EXPECT_TRUE(button->ButtonDown());
    TMessage message;
    message.Msg = WM_TRACKMOUSE;
    button->Dispatch(message);
    EXPECT_EQ(message.Result, 0);
    keep = false;
    button->Dispatch(message);
    EXPECT_EQ(message.Result, 1);
    EXPECT_FALSE(button->ButtonDown());
}

// Turning tracking off leaves the button registered: it still goes up on a
// press elsewhere and stays listed afterwards.
TEST_F(HeaderButtonTest, TrackMouseTurnedOffWhileDown)
{
    TZvHeaderButton* button = MakeButton();
    button->SetTrackMouse(true);
    Click(button, 10, 15);
    button->SetTrackMouse(false);
    Click(Form, 200, 100);
    EXPECT_FALSE(button->ButtonDown());
    EXPECT_EQ(MouseManager().ButtonCount(), 1);
    button->Free();
    EXPECT_EQ(MouseManager().ButtonCount(), 0) << "a freed button leaves the list";
}

TEST_F(HeaderButtonTest, AMenuShowsOnTheWayDownAndTheClickComesWhenItClosed)
{
    TZvHeaderButton* button = MakeButton();
    int shown = 0;
    button->SetDropDownMenu(MakeMenu(shown));
    Click(button, 10, 15);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(button->ButtonDown());
    EXPECT_EQ(Log, (std::vector<std::string>{"up"}));

    // The arrow part of a split button opens it; the main part only toggles.
    Log.clear();
    button->SetSeparateArrow(true);
    Settle();
    const TRect arrow = button->ArrowRect();
    Click(button, arrow.Left + 2, 10);
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(button->ButtonDown());
    EXPECT_FALSE(button->ArrowButtonDown());
    EXPECT_EQ(Log, (std::vector<std::string>{"up", "up"}));
    Log.clear();
    Click(button, 10, 15);
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(button->ButtonDown());
    EXPECT_TRUE(Log.empty());
}

// With aaBottom the arrow part is four pixels shorter, so a split button's
// main part reaches under it; a press on the arrow's upper part toggles the
// main part first and then the arrow.
TEST_F(HeaderButtonTest, ASplitButtonWithTheArrowAtTheBottom)
{
    TZvHeaderButton* button = MakeButton();
    button->SetSeparateArrow(true);
    button->SetArrowAlignment(aaBottom);
    Settle();
    const TRect arrow = button->ArrowRect();
    Click(button, arrow.Left + 2, 5);
    EXPECT_TRUE(button->ButtonDown());
    EXPECT_TRUE(button->ArrowButtonDown());
    EXPECT_EQ(Log, (std::vector<std::string>{"down", "down+arrow"}));
    // Below the arrow part the press counts as the main part: the arrow
    // goes up (taking the button with it), then the main part toggles down.
    Log.clear();
    Click(button, arrow.Left + 2, 28);
    EXPECT_TRUE(button->ButtonDown());
    EXPECT_FALSE(button->ArrowButtonDown());
    EXPECT_EQ(Log, (std::vector<std::string>{"up", "down"}));
}

TEST_F(HeaderButtonTest, ContentChangesAndTheImage)
{
    TZvHeaderButton* button = MakeButton();
    int changes = 0;
    button->OnContentChanged = [&changes](TObject*) { ++changes; };
    button->SetCaption("Outbox");
    TFont font;
    font.SetSize(14);
    button->SetFont(font);
    TImageList images(16, 16);
    button->SetImageList(&images);
    TBitmap picture(16, 16);
    picture.Canvas().Brush().SetColor(clRed);
    picture.Canvas().FillRect(Rect(0, 0, 16, 16));
    images.Add(picture);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(button->GetImageSize(), (TSize{16, 16}));
    Settle();
    // The image sits at the right end, four pixels in; the caption button
    // ends four pixels before it.
    EXPECT_EQ(Pixel(button, 100 - 4 - 8, 15), clRed);
    EXPECT_EQ(button->ButtonRect().Right, std::min(4 + CaptionWidth(button) + button->ArrowWidth() + 4, 100 - 4 - 16 - 4));
    button->SetImageIndex(5);
    Settle();
    EXPECT_NE(Pixel(button, 100 - 4 - 8, 15), clRed) << "an index outside the list draws nothing";
    button->SetImageList(nullptr);
    EXPECT_EQ(button->GetImageSize(), (TSize{0, 0}));
}

TEST_F(HeaderButtonTest, InDesignModeAPressDoesNothing)
{
    TZvHeaderButton* button = MakeButton();
    button->SetDesigning(true);
    bool mouseDown = false;
    button->OnMouseDown = [&mouseDown](TObject*, TMouseButton, TShiftState, int, int) { mouseDown = true; };
    Click(button, 10, 15);
    EXPECT_FALSE(button->ButtonDown());
    EXPECT_FALSE(mouseDown);
}

// A button placed on a form by itself keeps its caption and its own values
// through the form's description.
TEST_F(HeaderButtonTest, DescriptionRoundTrip)
{
    InitializeOutPanelUnit();
    TZvHeaderButton* button = MakeButton("Calendar");
    Form->SetName("F");
    button->SetName("hbCalendar");
    button->SetArrowAlignment(aaBottom);
    button->SetImageAlignment(iaLeft);
    std::string written = WriteComponentDescription(Form);
    EXPECT_EQ(written.find("Version"), std::string::npos) << written;
    // Like every control of the pack it reads a Version and ignores it.
    const std::string object = "object hbCalendar: TZvHeaderButton\n";
    ASSERT_NE(written.find(object), std::string::npos) << written;
    written.insert(written.find(object) + object.size(), "    Version = '1.0'\n");

    Form->Free();
    auto* copy = new TForm(&App());
    ReadComponentDescription(copy, written);
    auto* read = dynamic_cast<TZvHeaderButton*>(copy->FindComponent("hbCalendar"));
    ASSERT_NE(read, nullptr) << written;
    EXPECT_EQ(read->Caption(), "Calendar");
    EXPECT_TRUE(read->ButtonInCaption());
    EXPECT_EQ(read->ArrowAlignment(), aaBottom);
    EXPECT_EQ(read->ImageAlignment(), iaLeft);
}

}  // namespace
