/*
 * Tests the hot button on a small form by driving it through simulated mouse input and reading
 * back its painted pixels and the order of its click callbacks. MakeButton builds a fresh form and
 * button and records both click handlers into Log. PaintedArea turns the paint into rectangles so
 * glyph placement can be compared exactly. Tests that build several buttons free the form after
 * each one, because each MakeButton call replaces Form.
 */
#include "pack/outpanel/HotButton.h"
#include "platform/base/Exception.h"
#include "tests/support/AppFixture.h"
#include "tests/support/PixelProbe.h"

#include <string>
#include <vector>

namespace {

class HotButtonTest : public AppFixture {
protected:
    // Each call makes a new 120 x 80 form and leaves Form pointing at it, so a caller that makes
    // more than one button must free the previous form first. The two handlers log in the order
    // they fire, which lets tests check that the button click comes before the internal one.
    TZvHotButton* MakeButton(int width = 17, int height = 17)
    {
        Form = MakeForm(120, 80);
        auto* button = new TZvHotButton(Form);
        button->SetParent(Form);
        button->SetBounds(40, 30, width, height);
        button->OnButtonClick = [this](TObject*) { Log.push_back("click"); };
        button->OnInternalClick = [this](TObject*) { Log.push_back("internal"); };
        Settle();
        return button;
    }
    // The smallest rectangle of the button's pixels in `color`.
    TRect PaintedArea(TZvHotButton* button, TColor color)
    {
        // The area starts empty and each matching pixel is unioned in as a 1 x 1 rectangle, so a
        // colour that never appears gives back the empty rectangle.
        TRect area{};
        for (int y = 0; y < button->Height(); ++y)
            for (int x = 0; x < button->Width(); ++x)
                if (Pixel(button, x, y) == color) area = UnionBounds(area, Bounds(x, y, 1, 1));
        return area;
    }

    TForm* Form = nullptr;
    std::vector<std::string> Log;
};

// A glyph of the program's own: red on silver, silver being its top-left
// pixel and so its transparent colour; it is centred in the glyph cell.
TEST_F(HotButtonTest, TheGlyphCellIsCentredAndShrunkByAPixel)
{
    TBitmap glyph(14, 13);
    glyph.Canvas().Brush().SetColor(clRed);
    glyph.Canvas().FillRect(Rect(0, 0, 14, 13));
    // Only the corner pixel is silver, so the rest of row 0 and column 0 stay red and the red
    // bounding box still covers the whole 14 x 13 glyph.
    glyph.Canvas().SetPixel(0, 0, clSilver);
    // Centring a 14 x 13 glyph with integer division gives (16-14)/2 = 1 and (15-13)/2 = 1 for the
    // 16 x 15 button. For 17 x 17 it gives (17-14)/2 = 1 and (17-13)/2 = 2, hence Rect(1, 2, 15,
    // 15).
    for (const auto& [size, cell] : {std::pair{TSize{16, 15}, Rect(1, 1, 15, 14)}, {TSize{17, 17}, Rect(1, 2, 15, 15)}}) {
        TZvHotButton* button = MakeButton(size.cx, size.cy);
        button->SetButtonType(btCustom);
        button->SetButtonUpGlyph(&glyph);
        Settle();
        TRect red = PaintedArea(button, clRed);
        EXPECT_EQ(red, cell) << size.cx << "x" << size.cy;
        EXPECT_EQ(Pixel(button, 0, 0), ColorToRGB(clBtnFace));
        Form->Free();
    }
}

TEST_F(HotButtonTest, HotPressedAndAClickOnTheReleaseOverIt)
{
    TZvHotButton* button = MakeButton();
    MoveTo(button, 8, 8);
    EXPECT_TRUE(button->Hot());
    // Raised: white top-left, shadow bottom-right.
    EXPECT_EQ(Pixel(button, 0, 0), clWhite);
    Screenshot(Form, "hot-button-hot");
    Press(button, 8, 8);
    EXPECT_TRUE(button->Pressed());
    EXPECT_EQ(Pixel(button, 0, 0), ColorToRGB(clBtnShadow));
    Release(button, 8, 8);
    EXPECT_EQ(Log, (std::vector<std::string>{"click", "internal"}));
    EXPECT_FALSE(button->Pressed());
    EXPECT_TRUE(button->Hot());

    // Out while held: still hot, no longer pressed; back in: pressed again;
    // released outside: nothing, and flat.
    Log.clear();
    // After this press the button keeps the capture, so the later moves and the release over the
    // form are still seen by the button.
    Press(button, 8, 8);
    MoveTo(Form, 5, 5);
    EXPECT_TRUE(button->Hot());
    EXPECT_FALSE(button->Pressed());
    MoveTo(button, 9, 9);
    EXPECT_TRUE(button->Pressed());
    MoveTo(Form, 5, 5);
    Release(Form, 5, 5);
    EXPECT_TRUE(Log.empty());
    EXPECT_FALSE(button->Hot());
    EXPECT_EQ(DifferenceFromFullRepaint(Form), "");
}

TEST_F(HotButtonTest, APressWithoutAMoveStillClicksAndOtherButtonsDoNothing)
{
    TZvHotButton* button = MakeButton();
    // These are raw display events with no MoveTo before them, so the button was never made hot
    // before the press.
    Display().MouseDown(mbLeft, button->ClientToScreen({8, 8}));
    Display().MouseUp(mbLeft, button->ClientToScreen({8, 8}));
    Settle();
    EXPECT_EQ(Log, (std::vector<std::string>{"click", "internal"}));
    Log.clear();
    Click(button, 8, 8, mbRight);
    EXPECT_TRUE(Log.empty());
    EXPECT_FALSE(button->Pressed());
}

TEST_F(HotButtonTest, PinsAndCustomGlyphsChangeWithThePressedLook)
{
    TZvHotButton* button = MakeButton();
    button->SetButtonType(btPin);
    MoveTo(button, 8, 8);
    // The pin is drawn in black, so the bounds of its black pixels show where it sits, and those
    // bounds differ between the up and the pressed look.
    const TRect pinUp = PaintedArea(button, clBlack);
    Press(button, 8, 8);
    const TRect pinDown = PaintedArea(button, clBlack);
    EXPECT_NE(pinUp, pinDown);
    Release(button, 8, 8);

    // Without a down glyph the up glyph shows while pressed too.
    TBitmap up(14, 13);
    up.Canvas().Brush().SetColor(clBlue);
    up.Canvas().FillRect(Rect(0, 0, 14, 13));
    up.Canvas().SetPixel(0, 0, clSilver);
    button->SetButtonType(btCustom);
    button->SetButtonUpGlyph(&up);
    Press(button, 8, 8);
    EXPECT_TRUE(button->Pressed());
    EXPECT_FALSE(PaintedArea(button, clBlue).IsEmpty());
    Release(button, 8, 8);
}

// A type the button does not know shows no glyph: the repaint that follows
// the change clears the cell the old glyph took, and a hot button keeps its
// frame.
TEST_F(HotButtonTest, ATypeOutsideTheThreeShowsBackgroundAndFrameOnly)
{
    TBitmap up(14, 13);
    up.Canvas().Brush().SetColor(clBlue);
    up.Canvas().FillRect(Rect(0, 0, 14, 13));
    up.Canvas().SetPixel(0, 0, clSilver);
    // This is the glyph cell of the default 17 x 17 button, as worked out in the first test. Any
    // pixel inside it that is not the button face counts as glyph.
    const TRect cell = Rect(1, 2, 15, 15);
    const auto glyphPixels = [&](TZvHotButton* button) {
        int count = 0;
        for (int y = cell.Top; y < cell.Bottom; ++y)
            for (int x = cell.Left; x < cell.Right; ++x)
                if (Pixel(button, x, y) != ColorToRGB(clBtnFace)) ++count;
        return count;
    };
    for (const TButtonType from : {btStandard, btPin, btCustom}) {
        // The values 3, -1 and 250 are cast into TButtonType below, so they stand for types
        // outside the three named ones.
        for (const int unknown : {3, -1, 250}) {
            SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(unknown));
            TZvHotButton* button = MakeButton();
            button->SetButtonUpGlyph(&up);
            button->SetButtonType(from);
            MoveTo(button, 8, 8);
            // This guards against a vacuous pass, since it shows a glyph really was drawn before
            // the type changes.
            ASSERT_GT(glyphPixels(button), 0);
            button->SetButtonType(static_cast<TButtonType>(unknown));
            Settle();
            EXPECT_EQ(glyphPixels(button), 0);
            EXPECT_EQ(Pixel(button, 0, 0), clWhite) << "raised";
            EXPECT_EQ(DifferenceFromFullRepaint(Form), "");
            // Pressed it still shows no glyph, and a known type brings one back.
            Press(button, 8, 8);
            EXPECT_EQ(glyphPixels(button), 0);
            Release(button, 8, 8);
            button->SetButtonType(from);
            Settle();
            EXPECT_GT(glyphPixels(button), 0);
            EXPECT_EQ(DifferenceFromFullRepaint(Form), "");
            Form->Free();
        }
    }
}

TEST_F(HotButtonTest, InDesignModeItIsNeverHotAndNeverClicks)
{
    TZvHotButton* button = MakeButton();
    button->SetDesigning(true);
    MoveTo(button, 8, 8);
    Click(button, 8, 8);
    EXPECT_FALSE(button->Hot());
    EXPECT_TRUE(Log.empty());
}

TEST_F(HotButtonTest, AFailingClickLeavesNoPressedLook)
{
    TZvHotButton* button = MakeButton();
    std::vector<std::string> errors;
    // The handler's exception is routed to this hook, so the test can count it while the click
    // still finishes.
    App().OnException = [&errors](TObject*, const std::exception& error) { errors.push_back(error.what()); };
    button->OnButtonClick = [](TObject*) { throw Exception("the handler failed"); };
    MoveTo(button, 8, 8);
    Click(button, 8, 8);
    EXPECT_EQ(errors.size(), 1u);
    // Leaving and coming back repaints the button as hot, so a pressed state left behind by the
    // failed handler would show up here as a sunken frame.
    MoveTo(Form, 5, 5);
    MoveTo(button, 8, 8);
    EXPECT_FALSE(button->Pressed());
    EXPECT_EQ(Pixel(button, 0, 0), clWhite) << "raised, not sunken";
}

}  // namespace
