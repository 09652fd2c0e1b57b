/*
 * Draws on TBitmap canvases and reads the pixels back to pin down rasterising rules. These cover
 * end points left out, XOR drawing that inverts each pixel once, clipping, viewport offsets, glyph
 * coverage blending, overlapping block copies and the fill and outline extents of shapes. The
 * later tests check TBitmap's change notifications, that a failed load leaves the bitmap as it
 * was, and that sizes out of range are refused. PixelProbe reads back in plain RGB. A new bitmap
 * starts white, which is what the "untouched" checks rely on.
 */
#include "pack/common/Background.h"
#include "platform/base/Exception.h"
#include "platform/graphics/Bitmap.h"
#include "tests/support/PixelProbe.h"

#include <gtest/gtest.h>

namespace {

// A bitmap whose every pixel differs from its neighbours, so that a wrong
// write anywhere shows.
void FillWithNoise(TBitmap& bitmap)
{
    // The multipliers spread values so that neighbouring pixels differ. Masking to 24 bits keeps
    // each value a plain RGB pixel.
    auto& s = bitmap.Surface();
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) s.SetPixel(x, y, static_cast<TPixel>((x * 7919 + y * 104729) & 0xFFFFFF));
}

}  // namespace

TEST(Canvas, LinesLeaveOutTheirEndPoint)
{
    TBitmap bitmap(20, 20);
    auto& canvas = bitmap.Canvas();
    canvas.MoveTo(2, 5);
    canvas.LineTo(12, 5);
    PixelProbe probe(bitmap);
    // Rect(2, 5, 12, 6) covers x = 2..11: ten pixels, all the line except its end.
    EXPECT_TRUE(probe.AllOf(Rect(2, 5, 12, 6), clBlack));
    EXPECT_EQ(probe.At(12, 5), clWhite);
    EXPECT_EQ(canvas.PenPos(), Point(12, 5));

    // Joined lines touch the corner once: the next line starts where the
    // previous one stopped short.
    canvas.LineTo(12, 15);
    // The second line covers y = 5..14 on column 12. Its start (12, 5) is the corner left out by
    // the first line, so the corner is drawn once.
    EXPECT_TRUE(probe.AllOf(Rect(12, 5, 13, 15), clBlack));
    EXPECT_EQ(probe.At(12, 15), clWhite);
}

TEST(Canvas, XorDrawingTwiceRestoresThePixels)
{
    TBitmap bitmap(40, 40);
    // Noise rather than a flat colour makes an unrestored pixel show even where XOR with the pen
    // colour would by chance leave a flat value alike.
    FillWithNoise(bitmap);
    const TSurface before = bitmap.Surface();
    auto& canvas = bitmap.Canvas();
    canvas.Pen().SetMode(pmXor);
    canvas.Pen().SetColor(clBtnFace);
    canvas.Brush().SetStyle(bsClear);
    const TPoint star[] = {{20, 2}, {25, 35}, {3, 12}, {37, 12}, {15, 35}};
    // XOR cancels only if each pass touches every pixel an even number of times. So within one
    // shape, overlapping pen squares, the crossing edges of the star and the focus rect's dots
    // must each invert a pixel once. Two identical passes then give the original surface.
    for (int pass = 0; pass < 2; ++pass) {
        for (int width : {1, 3, 4}) {
            canvas.Pen().SetWidth(width);
            canvas.MoveTo(1, 1);
            canvas.LineTo(38, 30);  // steep and shallow parts, wide squares overlapping
            canvas.MoveTo(20, 0);
            canvas.LineTo(20, 39);
        }
        canvas.Pen().SetWidth(1);
        canvas.Polygon(star);  // self-intersecting outline
        canvas.Rectangle(5, 5, 30, 6);
        canvas.DrawFocusRect(Rect(4, 4, 33, 21));
    }
    EXPECT_EQ(bitmap.Surface().Pixels(), before.Pixels());
}

TEST(Canvas, WideXorLinesInvertEachPixelOnce)
{
    TBitmap bitmap(40, 40);
    auto& canvas = bitmap.Canvas();
    canvas.Pen().SetMode(pmXor);
    canvas.Pen().SetColor(clBlue);
    canvas.Pen().SetWidth(3);
    canvas.MoveTo(20, 0);
    canvas.LineTo(20, 39);
    canvas.MoveTo(0, 2);
    canvas.LineTo(15, 30);
    canvas.MoveTo(38, 35);  // right to left, the end point left out
    canvas.LineTo(25, 35);
    // A pixel inverted twice would show white again inside the lines.
    PixelProbe probe(bitmap);
    // A pixel inverted once against the white background shows white XOR blue. A second inversion
    // would bring back white.
    const TColor inverted = clWhite ^ clBlue;
    // A width of 3 on the vertical line at x = 20 covers columns 19 to 21 over the full height.
    EXPECT_TRUE(probe.AllOf(Rect(19, 0, 22, 40), inverted));
    // The right-to-left line starts at centre 38 and stops at centre 26, one short of 25. Its
    // 3-pixel squares reach from 25 to 39 across rows 34 to 36, so (24, 35) and (30, 37) stay
    // white.
    EXPECT_TRUE(probe.AllOf(Rect(25, 34, 40, 37), inverted));
    EXPECT_EQ(probe.At(24, 35), clWhite);
    EXPECT_EQ(probe.At(30, 37), clWhite);
    for (int y = 2; y < 30; ++y) {
        // Integer steps along the centre line from (0, 2) to (15, 30). For example, y = 16 gives
        // 14 * 15 / 28 = 7.
        const int x = (y - 2) * 15 / 28;  // on the line's centre
        EXPECT_EQ(probe.At(x, y), inverted) << x << "," << y;
    }
}

TEST(Canvas, DrawingNeverLeavesTheClipRegion)
{
    TBitmap bitmap(60, 60);
    FillWithNoise(bitmap);
    const TSurface before = bitmap.Surface();
    HDC dc = bitmap.Canvas().Handle();
    // The allowed area is a 40 x 40 square with a 10 x 10 hole. Every drawing path below,
    // including the gradient and the copy from the same DC, must keep to it.
    dc->IntersectClipRect(Rect(10, 10, 50, 50));
    dc->ExcludeClipRect(Rect(20, 20, 30, 30));
    TRegion allowed(Rect(10, 10, 50, 50));
    allowed.Subtract(Rect(20, 20, 30, 30));

    auto& canvas = bitmap.Canvas();
    canvas.Brush().SetColor(clRed);
    canvas.Pen().SetWidth(5);
    // Coordinates reach past the bitmap on purpose, so clipping against the surface and clipping
    // against the region are both exercised.
    canvas.FillRect(Rect(-10, -10, 100, 100));
    canvas.Rectangle(0, 0, 60, 60);
    canvas.MoveTo(0, 59);
    canvas.LineTo(59, 0);
    canvas.Ellipse(-5, -5, 70, 40);
    const TPoint triangle[] = {{-20, 30}, {80, 0}, {30, 90}};
    canvas.Polygon(triangle);
    GradientFill(dc, 60, 60, clBlue, clYellow, true);
    dc->BitBlt(0, 0, 60, 60, *dc, 3, 3);

    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            if (!allowed.Contains({x, y})) {
                ASSERT_EQ(bitmap.Surface().Pixel(x, y), before.Pixel(x, y)) << x << "," << y;
            }
    // ClipRect reports the region's bounding box, so the excluded hole does not show in it.
    EXPECT_EQ(canvas.ClipRect(), Rect(10, 10, 50, 50));
}

// Glyph coverage: none leaves the pixel, full gives the pen's own colour
// whichever of the two is darker, partial the rounded weighted mean.
TEST(Canvas, CoverageMasksBlendThePenIntoThePixels)
{
    struct TCase {
        TColor Pixel, Pen;
        std::uint8_t Coverage;
        TColor Expected;
    };
    const TCase cases[] = {
        {clWhite, clBlack, 255, clBlack},
        {clBlack, clWhite, 255, clWhite},
        {RGB(200, 100, 3), RGB(10, 250, 2), 255, RGB(10, 250, 2)},
        {RGB(200, 100, 3), RGB(10, 250, 2), 0, RGB(200, 100, 3)},
        {clWhite, clBlack, 128, RGB(127, 127, 127)},
        {clBlack, clWhite, 128, RGB(128, 128, 128)},
        {RGB(0, 255, 100), RGB(255, 0, 100), 1, RGB(1, 254, 100)},
    };
    for (const TCase& c : cases) {
        TBitmap bitmap(3, 1);
        bitmap.Canvas().Brush().SetColor(c.Pixel);
        bitmap.Canvas().FillRect(Rect(0, 0, 3, 1));
        // A single coverage byte is blended into pixel (1, 0). The untouched neighbours prove the
        // mask covers no more than that one pixel.
        bitmap.Canvas().Handle()->BlendMask({1, 0}, &c.Coverage, 1, 1, 1, c.Pen);
        PixelProbe probe(bitmap);
        EXPECT_EQ(probe.At(1, 0), c.Expected) << "coverage " << int(c.Coverage) << " pen " << std::hex << c.Pen;
        EXPECT_EQ(probe.At(0, 0), c.Pixel);
        EXPECT_EQ(probe.At(2, 0), c.Pixel);
    }
}

TEST(Canvas, ViewportOriginMovesDrawingAndClipTogether)
{
    TBitmap bitmap(30, 30);
    HDC dc = bitmap.Canvas().Handle();
    dc->SetViewportOrg({10, 5});
    // The clip is given in logical coordinates and moves with the viewport origin, just as drawing
    // does.
    dc->IntersectClipRect(Rect(0, 0, 4, 4));  // lands on (10, 5)-(14, 9)
    bitmap.Canvas().Brush().SetColor(clGreen);
    bitmap.Canvas().FillRect(Rect(-100, -100, 100, 100));
    PixelProbe probe(bitmap);
    // Only the 4 x 4 clipped square, 16 pixels, may turn green, although the fill rect covers
    // everything.
    EXPECT_EQ(probe.Count(Rect(0, 0, 30, 30), clGreen), 16);
    EXPECT_TRUE(probe.AllOf(Rect(10, 5, 14, 9), clGreen));
    // ClipRect answers in logical coordinates, so the viewport offset does not show in it.
    EXPECT_EQ(bitmap.Canvas().ClipRect(), Rect(0, 0, 4, 4));
}

TEST(Canvas, BlockCopyWithinOneSurfaceReadsBeforeWriting)
{
    TBitmap bitmap(10, 1);
    for (int x = 0; x < 10; ++x) bitmap.Surface().SetPixel(x, 0, static_cast<TPixel>(x));
    HDC dc = bitmap.Canvas().Handle();
    // The source and destination overlap. Copying left to right in place would read pixel 2 after
    // it had been overwritten with 0, so pixel 4 would come out 0 instead of 2.
    dc->BitBlt(2, 0, 8, 1, *dc, 0, 0);  // overlapping shift to the right
    for (int x = 2; x < 10; ++x) EXPECT_EQ(bitmap.Surface().Pixel(x, 0), static_cast<TPixel>(x - 2));
}

TEST(Canvas, PolygonFillsItsInteriorAndOutline)
{
    TBitmap bitmap(20, 20);
    auto& canvas = bitmap.Canvas();
    canvas.Brush().SetColor(clRed);
    canvas.Pen().SetColor(clBlue);
    const TPoint square[] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}};
    canvas.Polygon(square);
    PixelProbe probe(bitmap);
    EXPECT_TRUE(probe.AllOf(Rect(3, 3, 12, 12), clRed));
    // The square's corners at 2 and 12 are both drawn, giving 11 pixels per side. Four sides share
    // four corners: 4 * 11 - 4 = 40.
    EXPECT_EQ(probe.Count(Rect(0, 0, 20, 20), clBlue), 40);  // the 11 x 11 ring
    EXPECT_EQ(probe.At(13, 7), clWhite);
}

TEST(Canvas, RectangleOutlinesWithPenAndFillsWithBrush)
{
    TBitmap bitmap(12, 12);
    auto& canvas = bitmap.Canvas();
    canvas.Brush().SetColor(clYellow);
    canvas.Rectangle(1, 1, 11, 11);
    PixelProbe probe(bitmap);
    // The outline covers 1..10 on each side, a 10-pixel ring: 4 * 10 - 4 = 36 black pixels.
    EXPECT_EQ(probe.Count(Rect(0, 0, 12, 12), clBlack), 36);
    EXPECT_TRUE(probe.AllOf(Rect(2, 2, 10, 10), clYellow));
    EXPECT_EQ(probe.At(11, 11), clWhite);

    // Without a pen the right and bottom edge stay out, as on the platform.
    canvas.Pen().SetStyle(psClear);
    canvas.Brush().SetColor(clRed);
    canvas.Rectangle(0, 0, 12, 12);
    // With no pen, the fill covers x and y from 0 to 10 only.
    EXPECT_TRUE(probe.AllOf(Rect(0, 0, 11, 11), clRed));
    EXPECT_EQ(probe.At(11, 5), clWhite);
}

TEST(Canvas, DottedPenSkipsEveryOtherPixel)
{
    TBitmap bitmap(10, 1);
    bitmap.Canvas().Pen().SetStyle(psDot);
    bitmap.Canvas().MoveTo(0, 0);
    bitmap.Canvas().LineTo(10, 0);
    PixelProbe probe(bitmap);
    // The line ends at x = 10, which is left out, so dots fall on the five even columns 0 to 8.
    for (int x = 0; x < 10; ++x) EXPECT_EQ(probe.At(x, 0), x % 2 == 0 ? clBlack : clWhite) << x;
}

TEST(Bitmap, TellsAboutEveryChange)
{
    TBitmap bitmap;
    int changes = 0;
    bitmap.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &bitmap);
        ++changes;
    };
    bitmap.SetSize(8, 8);
    EXPECT_EQ(changes, 1);
    // Setting the same size again must not raise an event.
    bitmap.SetSize(8, 8);  // unchanged
    EXPECT_EQ(changes, 1);
    bitmap.Canvas().FillRect(Rect(0, 0, 4, 4));
    EXPECT_EQ(changes, 2);
    TBitmap other(3, 3);
    bitmap.Assign(&other);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(bitmap.Width(), 3);
    // Saving and reloading the 3 x 3 bitmap changes no pixels, yet the load still counts as a
    // change.
    TMemoryStream stream;
    other.SaveToStream(stream);
    stream.SetPosition(0);
    bitmap.LoadFromStream(stream);
    EXPECT_EQ(changes, 4);
}

TEST(Bitmap, FailedLoadLeavesThePictureAsItWas)
{
    TBitmap bitmap(5, 4);
    bitmap.Canvas().Brush().SetColor(clRed);
    bitmap.Canvas().FillRect(Rect(0, 0, 5, 4));
    int changes = 0;
    bitmap.OnChange = [&](TObject*) { ++changes; };
    // The data starts with the BMP signature but is far too short to hold a header.
    TMemoryStream garbage(std::vector<std::uint8_t>{'B', 'M', 1, 2, 3});
    EXPECT_THROW(bitmap.LoadFromStream(garbage), EInvalidGraphic);
    // A missing file fails as a stream error before any decoding starts.
    EXPECT_THROW(bitmap.LoadFromFile("/nonexistent/picture.bmp"), EStreamError);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(bitmap.Width(), 5);
    EXPECT_TRUE(PixelProbe(bitmap).AllOf(Rect(0, 0, 5, 4), clRed));
}

TEST(Bitmap, RefusesSizesBeyondTheLimits)
{
    TBitmap bitmap(2, 2);
    // A width too large and a negative width both fail with the same exception, and the old size
    // stays.
    EXPECT_THROW(bitmap.SetSize(100000, 10), EOutOfResources);
    EXPECT_THROW(bitmap.SetSize(-1, 10), EOutOfResources);
    EXPECT_EQ(bitmap.Width(), 2);
}
