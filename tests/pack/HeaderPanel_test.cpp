#include "pack/outpanel/HeaderPanel.h"
#include "pack/outpanel/OutPanelUnit.h"
#include "platform/core/FormReader.h"
#include "tests/support/AppFixture.h"

#include <string>

namespace {

class HeaderPanelTest : public AppFixture {
protected:
    HeaderPanelTest() { InitializeOutPanelUnit(); }

    // A 130 x 389 panel without bevels or border, with an 8-point header
    // font and a child that fills it.
    TZvHeaderPanel* MakePanel()
    {
        Form = MakeForm(300, 420);
        auto* panel = new TZvHeaderPanel(Form);
        panel->SetBevelOuter(bvNone);
        panel->SetBounds(10, 10, 130, 389);
        TFont font;
        font.SetName("Tahoma");
        font.SetSize(8);
        panel->SetHeaderFont(font);
        panel->SetParent(Form);
        panel->SetCaption("Folder List");
        Child = new TPanel(Form);
        Child->SetBevelOuter(bvNone);
        Child->SetColor(clWhite);
        Child->SetParent(panel);
        Child->SetAlign(alClient);
        Settle();
        return panel;
    }

    TForm* Form = nullptr;
    TPanel* Child = nullptr;
};

TEST_F(HeaderPanelTest, TheStripAndItsButtons)
{
    TZvHeaderPanel* panel = MakePanel();
    EXPECT_EQ(panel->StripHeight(), 20) << "the hot button and a margin, more than the font needs";
    EXPECT_EQ(panel->HotButton().BoundsRect(), Bounds(113, 3, 16, 15));
    EXPECT_EQ(panel->HeaderButton().BoundsRect(), Bounds(1, 2, 109, 17));
    EXPECT_EQ(Child->BoundsRect(), Rect(0, 20, 130, 389));
    EXPECT_EQ(panel->HeaderButton().Caption(), "Folder List");
    Screenshot(Form, "header-panel");

    // As an out header detaches it: a border of 3 between a raised and a
    // lowered bevel, 8 pixels wider.
    panel->SetBorderWidth(3);
    panel->SetBevelOuter(bvRaised);
    panel->SetBevelInner(bvLowered);
    panel->SetWidth(138);
    Settle();
    EXPECT_EQ(panel->GetHeaderRect(), Rect(2, 1, 137, 21));
    EXPECT_EQ(panel->HotButton().BoundsRect(), Bounds(117, 7, 16, 15));
    EXPECT_EQ(panel->HeaderButton().BoundsRect(), Bounds(5, 6, 110, 17));
    EXPECT_EQ(DifferenceFromFullRepaint(Form), "");
}

// A resize moves the hot button to two pixels from the right edge and
// widens the caption up to it at once; the next paint places both by the
// strip's rules.
TEST_F(HeaderPanelTest, AResizeMovesTheButtonsBeforeThePaintPlacesThem)
{
    TZvHeaderPanel* panel = MakePanel();
    panel->SetWidth(200);
    EXPECT_EQ(panel->HotButton().BoundsRect(), Bounds(182, 3, 16, 15));
    EXPECT_EQ(panel->HeaderButton().BoundsRect(), Bounds(1, 2, 181, 17));
    Settle();
    EXPECT_EQ(panel->HotButton().BoundsRect(), Bounds(183, 3, 16, 15));
    EXPECT_EQ(panel->HeaderButton().BoundsRect(), Bounds(1, 2, 179, 17));
    EXPECT_EQ(DifferenceFromFullRepaint(Form), "");
}

TEST_F(HeaderPanelTest, HeaderHeightAndVisibility)
{
    TZvHeaderPanel* panel = MakePanel();
    EXPECT_EQ((new TZvHeaderPanel(Form))->StripHeight(), 0) << "no strip before the window exists";
    for (const auto& [asked, strip] : {std::pair{10, 20}, {40, 40}, {0, 20}}) {
        panel->SetHeaderHeight(asked);
        Settle();
        EXPECT_EQ(panel->StripHeight(), strip) << asked;
        EXPECT_EQ(Child->Top(), strip) << asked;
    }
    // Hidden strip: children cover its place; the buttons stay put and no
    // edge is drawn over the child.
    panel->SetHeaderVisible(false);
    Settle();
    EXPECT_EQ(Child->BoundsRect(), Rect(0, 0, 130, 389));
    EXPECT_EQ(panel->HotButton().BoundsRect(), Bounds(113, 3, 16, 15));
    EXPECT_EQ(Pixel(panel, 60, 19), clWhite);
}

// The strip's edge: etched along the top, one shadow line along the bottom.
TEST_F(HeaderPanelTest, TheStripIsEdged)
{
    TZvHeaderPanel* panel = MakePanel();
    EXPECT_EQ(Pixel(panel, 60, 0), ColorToRGB(clBtnShadow));
    EXPECT_EQ(Pixel(panel, 60, 1), clWhite);
    EXPECT_EQ(Pixel(panel, 60, 19), ColorToRGB(clBtnShadow));
    // The edge's inner line runs over the caption's first column, also when
    // the caption alone is repainted.
    EXPECT_EQ(Pixel(panel, 1, 10), clWhite);
    panel->HeaderButton().Invalidate();
    Settle();
    EXPECT_EQ(Pixel(panel, 1, 10), clWhite);
}

TEST_F(HeaderPanelTest, PinCaption)
{
    TZvHeaderPanel* panel = MakePanel();
    panel->SetPinCaption("  Click push pin to keep open\t ");
    EXPECT_EQ(panel->PinCaption(), "Click push pin to keep open");
    EXPECT_EQ(panel->HeaderButton().Caption(), "Folder List") << "the cross shows the caption";
    panel->SetButtonType(btPin);
    EXPECT_EQ(panel->HeaderButton().Caption(), "Click push pin to keep open");
    // Caption replaces it until the type is set again.
    panel->SetCaption("Folders");
    EXPECT_EQ(panel->HeaderButton().Caption(), "Folders");
    panel->SetButtonType(btPin);
    EXPECT_EQ(panel->HeaderButton().Caption(), "Click push pin to keep open");
    // While a pin shows, even an empty pin caption shows at once.
    panel->SetPinCaption(" ");
    EXPECT_EQ(panel->HeaderButton().Caption(), "");
    panel->SetButtonType(btStandard);
    EXPECT_EQ(panel->HeaderButton().Caption(), "Folders");
}

TEST_F(HeaderPanelTest, ClicksOfTheTwoButtons)
{
    TZvHeaderPanel* panel = MakePanel();
    int right = 0, left = 0;
    panel->OnRightButtonClick() = [&right](TObject*) { ++right; };
    panel->OnLeftButtonClick() = [&left](TObject*) { ++left; };
    Click(&panel->HotButton(), 8, 7);
    EXPECT_EQ(right, 1);
    Click(&panel->HeaderButton(), 10, 8);
    EXPECT_EQ(left, 0) << "the caption is no button";
    panel->SetButtonInCaption(true);
    Settle();
    Click(&panel->HeaderButton(), 10, 8);
    EXPECT_EQ(left, 1);
    EXPECT_TRUE(panel->ButtonDown());
    EXPECT_TRUE(panel->Focused()) << "a press on the caption focuses the panel";
}

// A raised outer bevel equals the declared default and is not written; a
// panel read back starts lowered. The glyphs travel as bitmap data.
TEST_F(HeaderPanelTest, DescriptionRoundTrip)
{
    TZvHeaderPanel* panel = MakePanel();
    Form->SetName("F");
    Child->SetName("Inner");
    panel->SetName("hpFolders");
    panel->SetBevelOuter(bvRaised);
    panel->SetPinCaption("Keep open");
    panel->SetHeaderHeight(24);
    TBitmap glyph(14, 13);
    glyph.Canvas().Brush().SetColor(clRed);
    glyph.Canvas().FillRect(Rect(0, 0, 14, 13));
    panel->SetButtonUpGlyph(&glyph);
    const std::string written = WriteComponentDescription(Form);
    EXPECT_EQ(written.substr(0, written.find("object Inner")).find("BevelOuter"), std::string::npos) << written;

    Form->Free();
    auto* copy = new TForm(&App());
    ReadComponentDescription(copy, written);
    auto* read = dynamic_cast<TZvHeaderPanel*>(copy->FindComponent("hpFolders"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->BevelOuter(), bvLowered);
    EXPECT_EQ(read->Caption(), "Folder List");
    EXPECT_EQ(read->PinCaption(), "Keep open");
    EXPECT_EQ(read->HeaderHeight(), 24);
    EXPECT_EQ(read->ButtonUpGlyph().Width(), 14);
    EXPECT_EQ(read->HeaderFont().Size(), 8);
}

}  // namespace
