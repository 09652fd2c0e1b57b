/*
 * Checks the outpanel drawing helpers: rectangle placement and alignment arithmetic, CutStrip,
 * button frames, the shared glyph font, text and drop-arrow drawing, image blitting and text
 * measurement. Drawing tests paint onto bitmaps that Blank prefills with fuchsia and then count or
 * bound pixels with PixelProbe, so a pixel a helper leaves alone stays fuchsia. Expected
 * rectangles are worked out by hand in the case tables, except in the text test, which moves its
 * expected cell with the same alignment helpers it checks elsewhere.
 */
#include "pack/outpanel/DrawingHelpers.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ImageList.h"
#include "tests/support/PixelProbe.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TBitmap> Blank(int width, int height, TColor color = clFuchsia)
{
    auto bitmap = std::make_unique<TBitmap>(width, height);
    bitmap->Canvas().Brush().SetColor(color);
    bitmap->Canvas().FillRect(Rect(0, 0, width, height));
    return bitmap;
}

}  // namespace

TEST(RectHelpers, PlaceRect)
{
    struct Case {
        TRect Size, Bounds;
        TRectPlacement Horz, Vert;
        int NearMargin;
        TRect Expected;
    };
    // Row 1: 16 x 15 centred in 17 x 17 gives offsets (17 - 16) / 2 = 0 and (17 - 15) / 2 = 1. Row
    // 2: a size larger than the bounds comes back as the bounds. Row 3: rpFar puts the 30-wide
    // size against the right edge 20 and the near margin 3 stops its left at 10 + 3 = 13. Row 6:
    // negative coordinates centre the same way, (7 - 3) / 2 = 2 from -10.
    const Case cases[] = {
        {Rect(0, 0, 16, 15), Rect(0, 0, 17, 17), rpCenter, rpCenter, 0, Rect(0, 1, 16, 16)},
        {Rect(0, 0, 16, 15), Rect(0, 0, 10, 10), rpCenter, rpCenter, 0, Rect(0, 0, 10, 10)},
        {Rect(0, 0, 30, 5), Rect(10, 0, 20, 10), rpFar, rpFill, 3, Rect(13, 0, 20, 10)},
        {Rect(0, 0, 4, 5), Rect(10, 10, 20, 20), rpNear, rpFar, 0, Rect(10, 15, 14, 20)},
        {Rect(0, 0, 4, 5), Rect(10, 10, 20, 20), rpFill, rpNear, 0, Rect(10, 10, 20, 15)},
        {Rect(0, 0, 3, 3), Rect(-10, -10, -3, -3), rpCenter, rpCenter, 0, Rect(-8, -8, -5, -5)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceRect(c.Size, c.Bounds, c.Horz, c.Vert, c.NearMargin, 0), c.Expected)
            << ToString(PlaceRect(c.Size, c.Bounds, c.Horz, c.Vert, c.NearMargin, 0));
}

TEST(RectHelpers, ClipFixCenterAlignTruncateTowardZero)
{
    TRect r = Rect(-10, 5, 40, 50);
    ClipRectToBounds(r, Rect(0, 0, 30, 30));
    EXPECT_EQ(r, Rect(0, 5, 30, 30));

    TRect inverted = Rect(10, 10, 4, 2);
    TRect a = inverted, b = inverted;
    // On the inverted rect (10, 10, 4, 2), FixRectLeft moves Left down to Right (4) and
    // FixRectBottom moves Bottom up to Top (10); FixRectRight and FixRectTop instead move Right to
    // Left and Top to Bottom.
    FixRectLeft(a);
    FixRectBottom(a);
    FixRectRight(b);
    FixRectTop(b);
    EXPECT_EQ(a, Rect(4, 10, 4, 10));
    EXPECT_EQ(b, Rect(10, 2, 10, 2));

    TRect wide = Rect(0, 0, 7, 0);
    CenterRectHorz(wide, Rect(0, 0, 4, 0));  // (4 - 7) / 2 = -1, not -2
    EXPECT_EQ(wide, Rect(-1, 0, 6, 0));
    TRect tall = Rect(0, 0, 0, 3);
    AlignRectBottom(tall, Rect(0, 0, 0, 20));
    EXPECT_EQ(tall, Rect(0, 17, 0, 20));
}

TEST(CutStrip, CutsFillsAndRespectsTheMargin)
{
    auto bitmap = Blank(20, 10);
    auto& canvas = bitmap->Canvas();
    canvas.Brush().SetColor(clRed);

    TRect r = Rect(0, 0, 20, 10);
    CutStrip(canvas, r, 0, 0, false, true);
    EXPECT_EQ(r, Rect(0, 0, 20, 10));
    CutStrip(canvas, r, -1, 0, true, true);
    EXPECT_EQ(r, Rect(0, 0, 20, 10));

    // Cuts five columns off the right of r and fills them with the red brush: 5 x 10 = 50 red
    // pixels.
    CutStrip(canvas, r, 5, 0, true, true);
    EXPECT_EQ(r, Rect(0, 0, 15, 10));
    PixelProbe probe(*bitmap);
    EXPECT_TRUE(probe.AllOf(Rect(15, 0, 20, 10), clRed));
    EXPECT_EQ(probe.Count(Rect(0, 0, 20, 10), clRed), 50);

    // With the first flag false the strip comes off the left; the margin stops the cut so that 4
    // columns of r, 11..15, remain, and with the second flag false the 11 columns cut off stay
    // fuchsia.
    CutStrip(canvas, r, 100, 4, false, false);  // keeps 4 pixels of r
    EXPECT_EQ(r, Rect(11, 0, 15, 10));
    CutStrip(canvas, r, 100, 0, false, true);  // takes everything
    EXPECT_EQ(r, Rect(15, 0, 15, 10));
    // 50 red pixels from the first cut plus 4 x 10 from the last one, which fills the columns it
    // took, gives 90.
    EXPECT_EQ(probe.Count(Rect(0, 0, 20, 10), clRed), 90);
}

TEST(Frames, FillRectAroundLeavesTheInnerRectangle)
{
    auto bitmap = Blank(10, 10);
    bitmap->Canvas().Brush().SetColor(clLime);
    // The outer 8 x 8 = 64 pixels less the 3 x 1 inner rect turn lime; the 36 pixels outside the
    // outer rect and the inner 3 stay fuchsia.
    FillRectAround(bitmap->Canvas(), Rect(1, 1, 9, 9), Rect(3, 4, 6, 5));
    PixelProbe probe(*bitmap);
    EXPECT_TRUE(probe.AllOf(Rect(3, 4, 6, 5), clFuchsia));
    EXPECT_EQ(probe.Count(Rect(0, 0, 10, 10), clLime), 64 - 3);
    EXPECT_EQ(probe.Count(Rect(0, 0, 10, 10), clFuchsia), 36 + 3);
}

TEST(Frames, RaisedButtonFrameOnTheOutermostRing)
{
    auto bitmap = Blank(17, 17);
    // Raised: white on the left and top edges, stopping one pixel short of the far corner, and
    // grey on the right and bottom; the interior is not painted.
    DrawButtonFrame(bitmap->Canvas(), Rect(0, 0, 17, 17), clGray, false);
    PixelProbe probe(*bitmap);
    EXPECT_TRUE(probe.AllOf(Rect(0, 0, 1, 16), clWhite));
    EXPECT_TRUE(probe.AllOf(Rect(0, 0, 16, 1), clWhite));
    EXPECT_TRUE(probe.AllOf(Rect(16, 0, 17, 17), clGray));
    EXPECT_TRUE(probe.AllOf(Rect(0, 16, 17, 17), clGray));
    EXPECT_TRUE(probe.AllOf(Rect(1, 1, 16, 16), clFuchsia));

    // Sunken swaps the edge colours, so the bottom-left corner turns white.
    DrawButtonFrame(bitmap->Canvas(), Rect(0, 0, 17, 17), clGray, true);
    EXPECT_EQ(probe.At(0, 5), clGray);
    EXPECT_EQ(probe.At(16, 5), clWhite);
    EXPECT_EQ(probe.At(0, 16), clWhite);
}

TEST(Frames, SplitButtonFrameSeparatesTheArrowPart)
{
    auto bitmap = Blank(60, 20);
    auto& canvas = bitmap->Canvas();
    const TSize glyph = PrepareGlyphFont(canvas, 8);
    ASSERT_GT(glyph.cx, 0);
    const int x = 60 - glyph.cx - 6;
    PixelProbe probe(*bitmap);

    // State 0: a grey separator down the full height with a white highlight one column to its
    // right. State 1 swaps the two, state 2 shows the main part raised and the arrow part sunken,
    // and state 3 draws nothing.
    DrawSplitButtonFrame(canvas, Rect(0, 0, 60, 20), clGray, 0);
    EXPECT_TRUE(probe.AllOf(Rect(x, 0, x + 1, 20), clGray));
    EXPECT_TRUE(probe.AllOf(Rect(x + 1, 1, x + 2, 19), clWhite));
    EXPECT_EQ(probe.At(1, 1), clFuchsia);

    DrawSplitButtonFrame(canvas, Rect(0, 0, 60, 20), clGray, 1);
    EXPECT_TRUE(probe.AllOf(Rect(x, 1, x + 1, 19), clWhite));
    EXPECT_TRUE(probe.AllOf(Rect(x + 1, 1, x + 2, 19), clGray));

    auto pressedArrow = Blank(60, 20);
    DrawSplitButtonFrame(pressedArrow->Canvas(), Rect(0, 0, 60, 20), clGray, 2);
    PixelProbe arrow(*pressedArrow);
    EXPECT_EQ(arrow.At(x, 5), clGray);       // right edge of the raised main part
    EXPECT_EQ(arrow.At(x + 1, 5), clGray);   // left edge of the sunken arrow part
    EXPECT_EQ(arrow.At(59, 5), clWhite);
    EXPECT_EQ(arrow.At(0, 5), clWhite);

    auto untouched = Blank(60, 20);
    DrawSplitButtonFrame(untouched->Canvas(), Rect(0, 0, 60, 20), clGray, 3);
    EXPECT_TRUE(PixelProbe(*untouched).AllOf(Rect(0, 0, 60, 20), clFuchsia));
}

TEST(GlyphFont, IsTheSharedSymbolFont)
{
    const TFont& font = GlyphFont();
    EXPECT_EQ(&font, &GlyphFont());
    EXPECT_EQ(font.Name(), "Marlett");
    EXPECT_EQ(font.Size(), 6);
    EXPECT_TRUE(font.Style().Empty());

    auto bitmap = Blank(10, 10);
    bitmap->Canvas().Font().SetStyle({fsBold});
    // PrepareGlyphFont sets the canvas font to the glyph font at the given size, clearing the bold
    // set above, and returns the extent of "r" in it; the shared object keeps size 6.
    const TSize at8 = PrepareGlyphFont(bitmap->Canvas(), 8);
    EXPECT_TRUE(bitmap->Canvas().Font().Style().Empty());
    EXPECT_EQ(bitmap->Canvas().Font().Size(), 8);
    EXPECT_EQ(at8, bitmap->Canvas().TextExtent("r"));
    const TSize at6 = PrepareGlyphFont(bitmap->Canvas(), 6);
    EXPECT_LT(at6.cx, at8.cx);
    EXPECT_EQ(GlyphFont().Size(), 6);  // the shared object is never changed
}

TEST(DrawTextInRect, PlacesTheTextCellAndFillsTheRest)
{
    struct Case {
        unsigned Flags;
        const char* Where;
    };
    const TRect r = Rect(5, 5, 105, 45);
    // Each case places "Mail" in r by its alignment flags; the brush must fill all of r and
    // nothing outside it.
    for (const Case c : {Case{DT_CENTER | DT_VCENTER, "centre"}, Case{DT_CENTER | DT_BOTTOM, "bottom centre"},
                         Case{0, "top left"}}) {
        SCOPED_TRACE(c.Where);
        auto bitmap = Blank(110, 50);
        auto& canvas = bitmap->Canvas();
        canvas.Brush().SetColor(clWhite);
        canvas.Font().SetColor(clBlack);
        const TSize extent = canvas.TextExtent("Mail");
        DrawTextInRect(canvas, "Mail", c.Flags | DT_SINGLELINE, r);

        PixelProbe probe(*bitmap);
        // All of r is written: white or text, nothing of the old fuchsia.
        EXPECT_EQ(probe.Count(r, clFuchsia), 0);
        EXPECT_EQ(probe.Count(Rect(0, 0, 110, 50), clFuchsia), 110 * 50 - r.Width() * r.Height());
        // The expected cell starts at r's top-left with the measured extent and is moved by the
        // case's flags; every non-white pixel must lie inside it.
        TRect cell = Rect(r.Left, r.Top, r.Left + extent.cx, r.Top + extent.cy);
        if (c.Flags & DT_CENTER) CenterRectHorz(cell, r);
        if (c.Flags & DT_BOTTOM) AlignRectBottom(cell, r);
        if (c.Flags & DT_VCENTER) CenterRectVert(cell, r);
        // The ink lies inside the expected cell.
        TRect ink;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (probe.At(x, y) != clWhite) ink = UnionBounds(ink, Rect(x, y, x + 1, y + 1));
        ASSERT_FALSE(ink.IsEmpty());
        EXPECT_EQ(Intersection(ink, cell), ink) << ToString(ink) << " outside " << ToString(cell);
    }
}

TEST(DrawTextInRect, EmptyTextAndTransparentBackground)
{
    auto bitmap = Blank(20, 20);
    auto& canvas = bitmap->Canvas();
    canvas.Brush().SetColor(clWhite);
    // Empty text with DT_NOBACKGROUND paints nothing; without that flag the background of r is
    // still filled.
    DrawTextInRect(canvas, "", DT_NOBACKGROUND, Rect(0, 0, 10, 10));
    EXPECT_TRUE(PixelProbe(*bitmap).AllOf(Rect(0, 0, 20, 20), clFuchsia));
    DrawTextInRect(canvas, "", 0, Rect(0, 0, 10, 10));
    EXPECT_TRUE(PixelProbe(*bitmap).AllOf(Rect(0, 0, 10, 10), clWhite));

    // Transparent text writes only ink and leaves the mode transparent.
    auto other = Blank(60, 20);
    other->Canvas().Brush().SetColor(clWhite);
    // With DT_NOBACKGROUND no white brush pixel appears, most of the area stays fuchsia, and the
    // context is left in TRANSPARENT background mode.
    DrawTextInRect(other->Canvas(), "Text", DT_NOBACKGROUND | DT_SINGLELINE, Rect(0, 0, 60, 20));
    PixelProbe probe(*other);
    EXPECT_EQ(probe.Count(Rect(0, 0, 60, 20), clWhite), 0);
    EXPECT_GT(probe.Count(Rect(0, 0, 60, 20), clFuchsia), 60 * 20 / 2);
    EXPECT_EQ(other->Canvas().Handle()->BkMode, TRANSPARENT);
}

TEST(DrawTextInRect, WideTextIsCutToTheRectangle)
{
    auto bitmap = Blank(40, 20);
    auto& canvas = bitmap->Canvas();
    canvas.Brush().SetColor(clWhite);
    DrawTextInRect(canvas, "A caption much wider than its room", DT_SINGLELINE | DT_END_ELLIPSIS, Rect(0, 0, 30, 20));
    PixelProbe probe(*bitmap);
    EXPECT_TRUE(probe.AllOf(Rect(30, 0, 40, 20), clFuchsia));
    EXPECT_EQ(probe.Count(Rect(0, 0, 30, 20), clFuchsia), 0);
}

TEST(DrawDropArrow, DrawsTheTriangleAndFillsItsColumn)
{
    auto bitmap = Blank(20, 30);
    auto& canvas = bitmap->Canvas();
    PrepareGlyphFont(canvas, 8);
    canvas.Font().SetColor(clBlack);
    canvas.Brush().SetColor(clWhite);
    TRect arrow = Rect(5, 10, 15, 24);
    // A tall enough arrow rect comes back unchanged; the black glyph lies in it and the brush
    // fills its columns over the full height of the outer rect, leaving the columns to its left
    // fuchsia.
    DrawDropArrow(canvas, Rect(0, 0, 20, 30), arrow, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    PixelProbe probe(*bitmap);
    EXPECT_EQ(arrow, Rect(5, 10, 15, 24));
    EXPECT_GT(probe.Count(Rect(5, 10, 15, 24), clBlack), 5);
    EXPECT_EQ(probe.Count(Rect(5, 0, 15, 30), clFuchsia), 0);  // the whole column is written
    EXPECT_TRUE(probe.AllOf(Rect(0, 0, 5, 30), clFuchsia));

    TRect low = Rect(5, 10, 15, 13);  // three pixels high
    auto other = Blank(20, 30);
    PrepareGlyphFont(other->Canvas(), 8);
    // Only three rows high, the arrow rect comes back with Bottom set to Top and nothing is drawn.
    DrawDropArrow(other->Canvas(), Rect(0, 0, 20, 30), low, DT_BOTTOM | DT_NOBACKGROUND);
    EXPECT_EQ(low, Rect(5, 10, 15, 10));
    EXPECT_TRUE(PixelProbe(*other).AllOf(Rect(0, 0, 20, 30), clFuchsia));
}

TEST(DrawImage, CentresBitmapsAndImageListImages)
{
    struct Case {
        int Width, Height;
        TRect R;
        TPoint Expected;
    };
    // 10 x 10 in 14 x 13 centres at ((14 - 10) / 2, (13 - 10) / 2) = (2, 1); in the third case, an
    // image larger than R is drawn at full size from R's top-left.
    for (const Case c : {Case{14, 13, Rect(0, 0, 14, 13), {0, 0}}, Case{10, 10, Rect(0, 0, 14, 13), {2, 1}},
                         Case{10, 10, Rect(5, 5, 9, 9), {5, 5}}}) {
        TBitmap picture(c.Width, c.Height);
        // Column 0 stays unfilled; DrawImage takes the colour at (0, 0) as transparent, so that
        // column is skipped and Width x Height less Height pixels come out silver.
        picture.Canvas().Brush().SetColor(clSilver);  // (0, 0) keeps white: the transparent colour
        picture.Canvas().FillRect(Rect(1, 0, c.Width, c.Height));
        auto target = Blank(30, 30);
        DrawImage(target->Canvas(), &picture, clNone, c.R, 0, false);
        PixelProbe probe(*target);
        const TRect drawn = Bounds(c.Expected.X, c.Expected.Y, c.Width, c.Height);
        EXPECT_EQ(probe.InkBounds(clFuchsia), Rect(drawn.Left + 1, drawn.Top, drawn.Right, drawn.Bottom));
        EXPECT_EQ(probe.Count(Rect(0, 0, 30, 30), clSilver), c.Width * c.Height - c.Height);  // column 0 transparent
    }

    TImageList images(10, 10);
    TBitmap strip(20, 10);
    strip.Canvas().Brush().SetColor(clNavy);
    strip.Canvas().FillRect(Rect(10, 0, 20, 10));
    // White is masked out of the strip, so image 1 is the navy right half.
    images.AddMasked(strip, clWhite);
    auto target = Blank(30, 30);
    // Image 1 with the final flag true is centred at (2, 1) and the rest of R, 14 x 13 less 100
    // pixels, is filled with yellow.
    DrawImage(target->Canvas(), &images, clYellow, Rect(0, 0, 14, 13), 1, true);
    PixelProbe probe(*target);
    EXPECT_TRUE(probe.AllOf(Rect(2, 1, 12, 11), clNavy));
    EXPECT_EQ(probe.Count(Rect(0, 0, 14, 13), clYellow), 14 * 13 - 100);

    // Cropped to R, and other sources or indexes draw nothing.
    auto cropped = Blank(30, 30);
    DrawImage(cropped->Canvas(), &images, clYellow, Rect(0, 0, 6, 4), 1, false);
    EXPECT_EQ(PixelProbe(*cropped).InkBounds(clFuchsia), Rect(0, 0, 6, 4));
    auto none = Blank(30, 30);
    // An index past the list's two images, and a TFont as the source, both draw nothing.
    DrawImage(none->Canvas(), &images, clYellow, Rect(0, 0, 14, 13), 5, false);
    TFont notAnImage;
    DrawImage(none->Canvas(), &notAnImage, clYellow, Rect(0, 0, 14, 13), 0, true);
    EXPECT_TRUE(PixelProbe(*none).AllOf(Rect(0, 0, 30, 30), clFuchsia));
}

TEST(DrawTransparentBitmap, LeavesOutExactlyTheTransparentColour)
{
    TBitmap source(4, 1);
    const TColor colours[] = {clRed, clLime, RGB(254, 0, 0), clRed};
    for (int x = 0; x < 4; ++x) source.Surface().SetPixel(x, 0, PixelFromRGB(colours[x]));
    auto target = Blank(6, 1);
    // Copies the 4 x 1 source to x = 1; only pixels exactly clRed are skipped, so the near-red
    // RGB(254, 0, 0) is still drawn.
    DrawTransparentBitmap(target->Canvas().Handle(), 1, 0, 4, 1, &source.Context(), 0, 0, clRed);
    PixelProbe probe(*target);
    const TColor expected[] = {clFuchsia, clFuchsia, clLime, RGB(254, 0, 0), clFuchsia, clFuchsia};
    for (int x = 0; x < 6; ++x) EXPECT_EQ(probe.At(x, 0), expected[x]) << x;
}

TEST(MeasureTextRect, IsOneLineFromTheLeftEdgeNeverWiderThanR)
{
    auto bitmap = Blank(10, 10);
    auto& canvas = bitmap->Canvas();
    const int width = canvas.TextWidth("Inbox");
    // The result keeps R's left, top and bottom and is as wide as the text, cut at R's right;
    // empty text or an R whose Right lies left of Left give zero width.
    EXPECT_EQ(MeasureTextRect(canvas, Rect(3, 2, 500, 9), "Inbox"), Rect(3, 2, 3 + width, 9));
    EXPECT_EQ(MeasureTextRect(canvas, Rect(3, 2, 8, 9), "Inbox"), Rect(3, 2, 8, 9));
    EXPECT_EQ(MeasureTextRect(canvas, Rect(3, 2, 500, 9), ""), Rect(3, 2, 3, 9));
    EXPECT_EQ(MeasureTextRect(canvas, Rect(3, 2, 1, 9), "Inbox"), Rect(3, 2, 3, 9));
}
