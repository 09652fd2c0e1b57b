#include "pack/common/Background.h"
#include "pack/outpanel/HeaderPanel.h"
#include "pack/outpanel/MouseManager.h"
#include "pack/outpanel/OutHeader.h"
#include "pack/outpanel/OutPanelUnit.h"
#include "platform/base/Exception.h"
#include "platform/controls/Button.h"
#include "platform/core/Painting.h"
#include "platform/graphics/Surface.h"
#include "tests/support/AppFixture.h"

#include <string>
#include <vector>

namespace {

class OutHeaderTest : public AppFixture {
protected:
    OutHeaderTest() { InitializeOutPanelUnit(); }
    ~OutHeaderTest() override { FreeMouseManager(); }

    // A 400 x 30 header at (150, 10) on a 600 x 400 form.
    TZvOutHeader* MakeHeader()
    {
        Form = MakeForm(600, 400);
        auto* header = new TZvOutHeader(Form);
        header->SetParent(Form);
        header->SetBounds(150, 10, 400, 30);
        header->SetCaption("Inbox");
        header->OnButtonClick = [this, header](TObject* sender) {
            EXPECT_EQ(sender, &header->LeftButton());
            Log.push_back(header->ButtonDown() ? "click down" : "click up");
        };
        Settle();
        return header;
    }
    // A header linked to a 130 x 300 panel that fills a pane at (150, 50),
    // and a button elsewhere on the form.
    TZvOutHeader* MakeLinkedHeader()
    {
        TZvOutHeader* header = MakeHeader();
        header->SetTrackMouse(true);
        Pane = new TPanel(Form);
        Pane->SetBevelOuter(bvNone);
        Pane->SetBounds(150, 50, 130, 300);
        Pane->SetParent(Form);
        Panel = new TZvHeaderPanel(Form);
        Panel->SetParent(Pane);
        Panel->SetAlign(alClient);
        Panel->SetCaption("Folder List");
        Panel->SetPinCaption("Click push pin to keep open");
        Other = new TButton(Form);
        Other->SetBounds(20, 350, 80, 25);
        Other->SetParent(Form);
        Other->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
            Log.push_back(Panel && Panel->Visible() ? "other sees the panel" : "other sees no panel");
        };
        header->SetHeaderPanel(Panel);
        Settle();
        return header;
    }
    // Closes the panel with its cross, then drops it down from the header.
    void DropDown(TZvOutHeader* header)
    {
        Click(&Panel->HotButton(), 8, 7);
        Click(&header->LeftButton(), header->LeftButton().ButtonRect().Left + 5, 15);
    }

    TForm* Form = nullptr;
    TPanel* Pane = nullptr;
    TZvHeaderPanel* Panel = nullptr;
    TButton* Other = nullptr;
    std::vector<std::string> Log;
};

// The left caption keeps up to 100 pixels of what it wants and everything
// the right one leaves, plus a pixel of overlap.
TEST_F(OutHeaderTest, TheTwoButtonsShareTheWidth)
{
    TZvOutHeader* header = MakeHeader();
    header->SetCaption("Personal Folders and more");
    header->SetRightCaption("Today");
    Settle();
    const int right = header->RightButton().GetPreferredWidth();
    ASSERT_GT(header->LeftButton().GetPreferredWidth(), 100);
    ASSERT_LT(right, 300);
    EXPECT_EQ(header->LeftButton().BoundsRect(), Rect(0, 0, 400 - right + 1, 30));
    EXPECT_EQ(header->RightButton().BoundsRect(), Rect(400 - right, 0, 400, 30));

    header->SetRightCaption(std::string(60, 'W'));
    Settle();
    ASSERT_GT(header->RightButton().GetPreferredWidth(), 300);
    EXPECT_EQ(header->RightButton().BoundsRect(), Rect(100, 0, 400, 30));
    EXPECT_EQ(header->LeftButton().BoundsRect(), Rect(0, 0, 101, 30));
}

// Border strips inset the buttons at top and bottom and are painted last;
// the buttons count from x = 0, so the right one ends a strip short.
TEST_F(OutHeaderTest, BorderStrips)
{
    TZvOutHeader* header = MakeHeader();
    header->SetRightCaption("Today");
    header->SetBorderSideSize(2);
    header->SetBorderColor(clRed);
    // Border values reach the buttons at the next layout: a resize.
    EXPECT_EQ(header->LeftButton().Height(), 30);
    header->SetWidth(399);
    header->SetWidth(400);
    Settle();
    EXPECT_EQ(header->LeftButton().Top(), 2);
    EXPECT_EQ(header->LeftButton().Height(), 26);
    EXPECT_EQ(header->RightButton().BoundsRect().Right, 396);
    for (const auto& [x, y, color] : {std::tuple{396, 15, clBtnShadow}, {397, 15, clBtnShadow}, {398, 15, clRed},
                                      {0, 15, clRed}, {1, 15, clRed}, {200, 1, clRed}, {200, 28, clRed}})
        EXPECT_EQ(Pixel(header, x, y), ColorToRGB(color)) << x << "," << y;

    header->SetBorderSides({bdTop});
    header->SetWidth(399);
    header->SetWidth(400);
    Settle();
    EXPECT_EQ(header->LeftButton().Height(), 28);
    EXPECT_EQ(Pixel(header, 0, 15), ColorToRGB(clBtnShadow));
    EXPECT_EQ(DifferenceFromFullRepaint(Form), "");
}

// Over a gradient the buttons fill nothing: every pixel away from the text
// is the gradient's.
TEST_F(OutHeaderTest, TheGradientShowsThroughTheButtons)
{
    TZvOutHeader* header = MakeHeader();
    header->SetRightCaption("Today");
    header->SetButtonInCaption(true);
    header->SetBackgroundMode(bkmGradientHorz);
    Settle();
    Screenshot(Form, "out-header-gradient");
    TSurface expected(400, 30);
    TDeviceContext context(expected);
    GradientFill(&context, 400, 30, clBlue, clBlack, false);
    EXPECT_EQ(Pixel(header, 0, 15), clBlue);
    for (int x = 0; x < 400; ++x)
        for (int y : {0, 1, 2, 27, 28, 29})
            ASSERT_EQ(Pixel(header, x, y), RGBFromPixel(expected.Pixel(x, y))) << x << "," << y;

    // Gradient colours repaint only while a gradient shows.
    header->SetBackgroundMode(bkmNone);
    Settle();
    header->SetGradientEndColor(clRed);
    TRect pending;
    EXPECT_FALSE(GetUpdateRect(header->Handle(), pending));
}

TEST_F(OutHeaderTest, TheImageMovesWithImageAlignment)
{
    TZvOutHeader* header = MakeHeader();
    TBitmap picture(16, 16);
    picture.Canvas().Brush().SetColor(clRed);
    picture.Canvas().FillRect(Rect(0, 0, 16, 16));
    picture.Canvas().SetPixel(0, 0, clWhite);
    TImageList images(16, 16);
    header->SetBitmap(&picture);
    header->SetImageList(&images);
    header->SetImageIndex(3);
    EXPECT_EQ(header->RightButton().ImageList(), &images);
    header->SetImageAlignment(iaLeft);
    EXPECT_EQ(header->LeftButton().ImageList(), &images);
    EXPECT_EQ(header->LeftButton().ImageIndex(), 3);
    EXPECT_EQ(header->LeftButton().Bitmap().Width(), 16);
    EXPECT_EQ(header->RightButton().ImageList(), nullptr);
    EXPECT_TRUE(header->RightButton().Bitmap().Empty());
    header->SetImageAlignment(iaRight);
    EXPECT_EQ(header->RightButton().ImageList(), &images);
    EXPECT_EQ(header->RightButton().ImageIndex(), 3);
    EXPECT_FALSE(header->RightButton().Bitmap().Empty());
    EXPECT_EQ(header->LeftButton().ImageList(), nullptr);
    EXPECT_TRUE(header->LeftButton().Bitmap().Empty());
    header->SetImageList(nullptr);
}

TEST_F(OutHeaderTest, LinkingAHiddenPanelDetachesIt)
{
    TZvOutHeader* header = MakeHeader();
    auto* visible = new TZvHeaderPanel(Form);
    visible->SetParent(Form);
    header->SetHeaderPanel(visible);
    EXPECT_FALSE(header->ButtonInCaption());
    EXPECT_FALSE(header->HeaderPanelDetached());

    auto* pane = new TPanel(Form);
    pane->SetParent(Form);
    auto* hidden = new TZvHeaderPanel(Form);
    hidden->SetBounds(0, 0, 130, 200);
    hidden->SetParent(pane);
    hidden->SetVisible(false);
    header->SetHeaderPanel(hidden);
    EXPECT_EQ(visible->OutHeader(), nullptr);
    EXPECT_TRUE(header->ButtonInCaption());
    EXPECT_TRUE(header->HeaderPanelDetached());
    EXPECT_EQ(hidden->Parent(), Form);
    EXPECT_EQ(hidden->ButtonType(), btPin);
    EXPECT_EQ(hidden->BorderWidth(), 3);
    EXPECT_EQ(hidden->Width(), 138);

    // Code showing it puts it back.
    hidden->SetVisible(true);
    EXPECT_EQ(hidden->Parent(), pane);
    EXPECT_EQ(hidden->BoundsRect(), Rect(0, 0, 130, 200));
    EXPECT_FALSE(header->ButtonInCaption());
}

// Cross: detached with an arrow. Caption: dropped below the header. A press
// inside keeps it; a press on another control closes it before that
// control hears of the press.
TEST_F(OutHeaderTest, TheDroppedPanelAndPressesAroundIt)
{
    TZvOutHeader* header = MakeLinkedHeader();
    Click(&Panel->HotButton(), 8, 7);
    EXPECT_FALSE(Panel->Visible());
    EXPECT_TRUE(header->ButtonInCaption());
    EXPECT_EQ(Panel->Parent(), Form);
    EXPECT_TRUE(Log.empty());

    Click(&header->LeftButton(), header->LeftButton().ButtonRect().Left + 5, 15);
    EXPECT_TRUE(header->ButtonDown());
    EXPECT_TRUE(Panel->Visible());
    EXPECT_EQ(Panel->BoundsRect().TopLeft(), Point(150 - 3 - 1, 40));
    EXPECT_EQ(Log, (std::vector<std::string>{"click down"}));
    Screenshot(Form, "out-header-dropped");

    Click(Panel, 60, 150);
    EXPECT_TRUE(Panel->Visible()) << "a press inside keeps it open";
    Click(Other, 10, 10);
    EXPECT_FALSE(Panel->Visible());
    EXPECT_FALSE(header->ButtonDown());
    EXPECT_EQ(Log, (std::vector<std::string>{"click down", "click up", "other sees no panel"}));
    EXPECT_EQ(DifferenceFromFullRepaint(Form), "");

    // The caption toggles it; Escape closes it.
    Log.clear();
    Click(&header->LeftButton(), header->LeftButton().ButtonRect().Left + 5, 15);
    Click(&header->LeftButton(), header->LeftButton().ButtonRect().Left + 5, 15);
    EXPECT_FALSE(Panel->Visible());
    Click(&header->LeftButton(), header->LeftButton().ButtonRect().Left + 5, 15);
    EXPECT_TRUE(header->Focused());
    TapKey(VK_ESCAPE);
    EXPECT_FALSE(Panel->Visible());
    EXPECT_EQ(Log, (std::vector<std::string>{"click down", "click up", "click down", "click up"}));
}

TEST_F(OutHeaderTest, ThePinPutsThePanelBack)
{
    TZvOutHeader* header = MakeLinkedHeader();
    Panel->SetBorderWidth(1);
    Panel->SetBevelInner(bvRaised);
    DropDown(header);
    ASSERT_TRUE(Panel->Visible());
    Log.clear();
    int pins = 0;
    Panel->OnRightButtonClick() = [&pins, this](TObject*) {
        ++pins;
        EXPECT_EQ(Panel->Parent(), Form) << "the panel's own handler runs first";
    };
    Click(&Panel->HotButton(), 8, 7);
    EXPECT_EQ(pins, 1);
    EXPECT_EQ(Panel->Parent(), Pane);
    EXPECT_TRUE(Panel->Visible());
    EXPECT_EQ(Panel->BoundsRect(), Rect(0, 0, 130, 300));
    EXPECT_EQ(Panel->Align(), alClient);
    EXPECT_EQ(Panel->BorderWidth(), 1);
    EXPECT_EQ(Panel->BevelOuter(), bvLowered);
    EXPECT_EQ(Panel->BevelInner(), bvRaised);
    EXPECT_EQ(Panel->ButtonType(), btStandard);
    EXPECT_EQ(Panel->HeaderButton().Caption(), "Folder List");
    EXPECT_FALSE(header->ButtonInCaption());
    EXPECT_FALSE(header->ButtonDown());
    EXPECT_TRUE(Log.empty()) << "no click while the arrow goes";
    EXPECT_EQ(MouseManager().ButtonCount(), 0);
    EXPECT_EQ(DifferenceFromFullRepaint(Form), "");
}

// Either may go first; nothing is left pointing at the other.
TEST_F(OutHeaderTest, FreeingEitherEndsTheLink)
{
    TZvOutHeader* header = MakeLinkedHeader();
    DropDown(header);
    Panel->Free();
    Panel = nullptr;
    EXPECT_EQ(header->HeaderPanel(), nullptr);
    EXPECT_FALSE(header->HeaderPanelDetached());
    Click(Other, 10, 10);
    EXPECT_FALSE(header->ButtonDown());

    TZvOutHeader* second = MakeLinkedHeader();
    DropDown(second);
    second->Free();
    EXPECT_EQ(Panel->OutHeader(), nullptr);
    Click(&Panel->HotButton(), 8, 7);
    EXPECT_TRUE(Panel->Visible()) << "the pin of an unlinked panel does nothing more";
}

// A panel serves one header; freeing the other one leaves the link alone.
// A detached panel whose pane goes still drops and closes, and its pin
// leaves it where it is.
TEST_F(OutHeaderTest, TheLinkSurvivesOthersGoing)
{
    TZvOutHeader* first = MakeLinkedHeader();
    auto* second = new TZvOutHeader(Form);
    second->SetParent(Form);
    second->SetHeaderPanel(Panel);
    EXPECT_EQ(first->HeaderPanel(), nullptr);
    first->SetHeaderPanel(Panel);
    EXPECT_EQ(second->HeaderPanel(), nullptr);
    second->Free();
    EXPECT_EQ(Panel->OutHeader(), first);
    Click(&Panel->HotButton(), 8, 7);
    EXPECT_TRUE(first->HeaderPanelDetached());

    Pane->Free();
    Click(&first->LeftButton(), first->LeftButton().ButtonRect().Left + 5, 15);
    EXPECT_TRUE(Panel->Visible());
    Click(Other, 10, 10);
    EXPECT_FALSE(Panel->Visible()) << "still closes";
    Click(&first->LeftButton(), first->LeftButton().ButtonRect().Left + 5, 15);
    Click(&Panel->HotButton(), 8, 7);
    EXPECT_EQ(Panel->Parent(), Form);
    EXPECT_TRUE(Panel->Visible());
    EXPECT_FALSE(first->ButtonInCaption());
    EXPECT_EQ(Panel->BorderWidth(), 0);
}

// A failing click handler run by a press elsewhere is reported; the press
// still reaches its control and the header leaves the mouse manager.
TEST_F(OutHeaderTest, AFailingHandlerDuringAPressElsewhere)
{
    TZvOutHeader* header = MakeLinkedHeader();
    std::vector<std::string> errors;
    App().OnException = [&errors](TObject*, const std::exception& error) { errors.push_back(error.what()); };
    DropDown(header);
    Log.clear();
    header->OnButtonClick = [](TObject*) { throw Exception("the handler failed"); };
    Click(Other, 10, 10);
    EXPECT_EQ(errors, (std::vector<std::string>{"the handler failed"}));
    EXPECT_EQ(Log, (std::vector<std::string>{"other sees no panel"}));
    EXPECT_FALSE(header->ButtonDown());
    EXPECT_EQ(MouseManager().ButtonCount(), 0);
}

TEST_F(OutHeaderTest, TheRightFontAndTheDropPosition)
{
    TZvOutHeader* header = MakeLinkedHeader();
    TFont big;
    big.SetSize(16);
    header->SetRightCaptionFont(big);
    EXPECT_EQ(header->RightCaptionFont().Size(), 16);
    header->SetParentRightFont(true);
    EXPECT_EQ(header->RightCaptionFont().Size(), Form->Font().Size());
    // The form's font reaches the right caption while it follows, and the
    // left caption through the header's own font rule.
    TFont formFont;
    formFont.SetSize(12);
    Form->SetFont(formFont);
    EXPECT_EQ(header->RightCaptionFont().Size(), 12);
    EXPECT_EQ(header->LeftButton().Font().Size(), 12);

    header->OnDropHeaderPanel = [](TObject* sender, TPoint& position) {
        EXPECT_EQ(position, Point(146, 40)) << "preset to the place below the header";
        EXPECT_TRUE(dynamic_cast<TZvOutHeader*>(sender));
        position = {300, 100};
    };
    DropDown(header);
    EXPECT_EQ(Panel->BoundsRect().TopLeft(), Point(300, 100));
}

}  // namespace
