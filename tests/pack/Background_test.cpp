/*
 * Exercises GradientFill by painting into bitmaps prefilled with fuchsia and reading pixels back
 * with PixelProbe, so any pixel the fill skips stays visibly fuchsia. The cases pin band colours,
 * how band width follows length and colour difference, empty and equal-colour areas, system
 * colours, the viewport origin, and a length large enough for band arithmetic to overflow.
 */
#include "pack/common/Background.h"
#include "platform/graphics/Bitmap.h"
#include "tests/support/PixelProbe.h"

#include <gtest/gtest.h>

namespace {

// Paints a gradient on a bitmap of exactly the area's size.
std::unique_ptr<TBitmap> Gradient(int width, int height, TColor begin, TColor end, bool vertical)
{
    auto bitmap = std::make_unique<TBitmap>(width, height);
    bitmap->Canvas().Brush().SetColor(clFuchsia);
    bitmap->Canvas().FillRect(Rect(0, 0, width, height));
    GradientFill(bitmap->Canvas().Handle(), width, height, begin, end, vertical);
    return bitmap;
}

}  // namespace

TEST(GradientFill, WorkedExamples)
{
    struct Case {
        bool Vertical;
        int N;
        TColor End;
        int Position;
        TColor Expected;
    };
    const Case cases[] = {
        // Blue to black over 200 rows: one-row bands.
        {true, 200, clBlack, 0, RGB(0, 0, 255)},   {true, 200, clBlack, 1, RGB(0, 0, 254)},
        {true, 200, clBlack, 100, RGB(0, 0, 128)}, {true, 200, clBlack, 199, RGB(0, 0, 2)},
        // Over 1000 columns: four-column bands.
        {false, 1000, clBlack, 0, RGB(0, 0, 255)}, {false, 1000, clBlack, 3, RGB(0, 0, 255)},
        {false, 1000, clBlack, 4, RGB(0, 0, 254)}, {false, 1000, clBlack, 996, RGB(0, 0, 2)},
        {false, 1000, clBlack, 999, RGB(0, 0, 2)},
    };
    for (const auto& c : cases) {
        // The gradient runs along the side of length N; the cross side is 3 pixels, so probing
        // index 1 reads an inner pixel.
        const auto bitmap = c.Vertical ? Gradient(3, c.N, clBlue, c.End, true) : Gradient(c.N, 3, clBlue, c.End, false);
        const TColor actual = c.Vertical ? PixelProbe(*bitmap).At(1, c.Position) : PixelProbe(*bitmap).At(c.Position, 1);
        EXPECT_EQ(actual, c.Expected) << (c.Vertical ? "row " : "column ") << c.Position;
    }
}

TEST(GradientFill, SmallDifferencesGiveWideBands)
{
    // Red 0 to 10 over 100 columns gives ten steps, so red k covers columns 10k..10k+9.
    const auto bitmap = Gradient(100, 2, RGB(0, 0, 0), RGB(10, 0, 0), false);
    PixelProbe probe(*bitmap);
    for (int band = 0; band < 10; ++band)
        EXPECT_TRUE(probe.AllOf(Rect(band * 10, 0, band * 10 + 10, 2), RGB(band, 0, 0))) << band;
}

TEST(GradientFill, AreaThinnerThanTheBandCount)
{
    // Only 50 rows for a red span of 200: every row is its own band and red rises by 200 / 50 = 4
    // per row.
    const auto bitmap = Gradient(2, 50, RGB(0, 0, 0), RGB(200, 0, 0), true);
    PixelProbe probe(*bitmap);
    for (int row = 0; row < 50; ++row) EXPECT_EQ(probe.At(0, row), RGB(row * 4, 0, 0)) << row;
}

TEST(GradientFill, EqualColoursFillEverythingWithTheBeginColour)
{
    const auto bitmap = Gradient(37, 11, clTeal, clTeal, false);
    EXPECT_TRUE(PixelProbe(*bitmap).AllOf(Rect(0, 0, 37, 11), clTeal));
}

TEST(GradientFill, NothingIsPaintedWithoutLengthInTheGradientsDirection)
{
    // Zero and negative lengths along the gradient's direction must leave the whole bitmap
    // fuchsia.
    for (int n : {0, -5}) {
        TBitmap bitmap(10, 10);
        bitmap.Canvas().Brush().SetColor(clFuchsia);
        bitmap.Canvas().FillRect(Rect(0, 0, 10, 10));
        GradientFill(bitmap.Canvas().Handle(), n, 10, clRed, clBlue, false);
        GradientFill(bitmap.Canvas().Handle(), 10, n, clRed, clBlue, true);
        EXPECT_TRUE(PixelProbe(bitmap).AllOf(Rect(0, 0, 10, 10), clFuchsia)) << n;
    }
}

TEST(GradientFill, SystemColoursAreResolvedAndEveryChannelStaysInRange)
{
    // clBtnFace is a system colour, so the expected first column comes from ColorToRGB; each
    // channel must stay between the two ends.
    const auto bitmap = Gradient(300, 1, clBtnFace, clNavy, false);
    PixelProbe probe(*bitmap);
    const TColor face = ColorToRGB(clBtnFace);
    EXPECT_EQ(probe.At(0, 0), face);
    for (int x = 0; x < 300; ++x) {
        const TColor c = probe.At(x, 0);
        EXPECT_LE(GetRValue(c), GetRValue(face));
        EXPECT_GE(GetRValue(c), 0);
        EXPECT_GE(GetBValue(c), GetBValue(clNavy));
        EXPECT_LE(GetBValue(c), GetBValue(face));
    }
}

TEST(GradientFill, PaintsFromTheContextOrigin)
{
    TBitmap bitmap(20, 20);
    HDC dc = bitmap.Canvas().Handle();
    // The origin moves logical (0, 0) to device (5, 5) and the clip keeps drawing to the logical
    // 10 x 10 area, so exactly 100 device pixels, 5..14 each way, turn red.
    dc->SetViewportOrg({5, 5});
    dc->IntersectClipRect(Rect(0, 0, 10, 10));
    GradientFill(dc, 10, 10, clRed, clRed, true);
    PixelProbe probe(bitmap);
    EXPECT_TRUE(probe.AllOf(Rect(5, 5, 15, 15), clRed));
    EXPECT_EQ(probe.Count(Rect(0, 0, 20, 20), clRed), 100);
}

// The band colours of a very long gradient stay between its two ends: the
// products of band index and band step do not overflow.
TEST(GradientFill, AVeryLongAreaKeepsItsColoursBetweenTheEnds)
{
    TBitmap bitmap(4, 2);
    HDC dc = bitmap.Canvas().Handle();
    // Show columns 9,000,000.. of a gradient ten million columns wide: band
    // 230 (of 39,063 columns each) starts at 8,984,490.
    dc->SetViewportOrg({-9'000'000, 0});
    GradientFill(dc, 10'000'000, 2, clBlue, clBlack, false);
    // Column 9,000,000 lies 15,510 columns into band 230, well inside its 39,063 columns, so pixel
    // (0, 0) shows that band's colour.
    EXPECT_EQ(PixelProbe(bitmap).At(0, 0), RGB(0, 0, 255 - 229));
}
