/*
 * Draws 3D edges and frame controls onto small bitmaps and checks their colours, shapes and
 * extents. A fuchsia background makes untouched pixels stand out. ReadRing samples the middle of
 * each side of a ring at a given inset, and ExpectRing compares the samples after resolving system
 * colours through ColorToRGB. InkRowWidths turns a glyph into per-row pixel counts, which allows
 * arrows to be compared by shape and by reflection.
 */
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Edge.h"
#include "platform/graphics/FrameControl.h"
#include "tests/support/PixelProbe.h"

#include <gtest/gtest.h>

namespace {

struct Ring {
    TColor Top, Left, Bottom, Right;
};

// The colours of the ring `inset` pixels inside a 10 x 10 edge, read at the
// middle of each side.
Ring ReadRing(const PixelProbe& probe, int inset)
{
    // At inset 0 this reads the outer ring: (5, 0), (0, 5), (5, 9) and (9, 5). The middle of each
    // side avoids the corners, where the two lines meet.
    return {probe.At(5, inset), probe.At(inset, 5), probe.At(5, 9 - inset), probe.At(9 - inset, 5)};
}

void ExpectRing(const Ring& ring, TColor topLeft, TColor bottomRight)
{
    // The probe returns plain RGB, so system colours must be resolved before they are compared.
    EXPECT_EQ(ring.Top, ColorToRGB(topLeft));
    EXPECT_EQ(ring.Left, ColorToRGB(topLeft));
    EXPECT_EQ(ring.Bottom, ColorToRGB(bottomRight));
    EXPECT_EQ(ring.Right, ColorToRGB(bottomRight));
}

}  // namespace

TEST(DrawEdge, EdgesUseTheirColours)
{
    struct Case {
        unsigned Edge, Flags;
        TColor OuterTopLeft, OuterBottomRight, InnerTopLeft, InnerBottomRight;
    };
    const Case cases[] = {
        {BDR_SUNKENOUTER, BF_RECT, clBtnShadow, clBtnHighlight, clFuchsia, clFuchsia},
        {BDR_RAISEDINNER, BF_RECT, clBtnHighlight, clBtnShadow, clFuchsia, clFuchsia},
        {EDGE_ETCHED, BF_RECT, clBtnShadow, clBtnHighlight, clBtnHighlight, clBtnShadow},
        {EDGE_RAISED, BF_RECT, cl3DLight, cl3DDkShadow, clBtnHighlight, clBtnShadow},
        {EDGE_SUNKEN, BF_RECT, clBtnShadow, clBtnHighlight, cl3DDkShadow, cl3DLight},
        {BDR_SUNKENOUTER, BF_RECT | BF_FLAT, clBtnShadow, clBtnShadow, clFuchsia, clFuchsia},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "edge " << c.Edge << " flags " << c.Flags);
        TBitmap bitmap(10, 10);
        bitmap.Canvas().Brush().SetColor(clFuchsia);
        bitmap.Canvas().FillRect(Rect(0, 0, 10, 10));
        TRect r = Rect(0, 0, 10, 10);
        DrawEdge(bitmap.Canvas().Handle(), r, c.Edge, c.Flags);
        PixelProbe probe(bitmap);
        ExpectRing(ReadRing(probe, 0), c.OuterTopLeft, c.OuterBottomRight);
        ExpectRing(ReadRing(probe, 1), c.InnerTopLeft, c.InnerBottomRight);
        // The bottom-right line owns the far corners.
        EXPECT_EQ(probe.At(0, 9), ColorToRGB(c.OuterBottomRight));
        EXPECT_EQ(probe.At(9, 0), ColorToRGB(c.OuterBottomRight));
    }
}

TEST(DrawEdge, SingleSidesAndAdjust)
{
    TBitmap bitmap(10, 10);
    TRect r = Rect(0, 0, 10, 10);
    // An etched edge is two lines thick. With BF_ADJUST the rect shrinks by that amount on the
    // drawn side only, so Top goes from 0 to 2.
    DrawEdge(bitmap.Canvas().Handle(), r, EDGE_ETCHED, BF_TOP | BF_ADJUST);
    PixelProbe probe(bitmap);
    EXPECT_EQ(probe.At(5, 0), ColorToRGB(clBtnShadow));
    EXPECT_EQ(probe.At(5, 1), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(probe.At(5, 9), clWhite);  // no bottom line
    EXPECT_EQ(probe.At(0, 5), clWhite);  // no left line
    EXPECT_EQ(r, Rect(0, 2, 10, 10));
}

namespace {

// Widths of the ink rows of a glyph drawn in `color`, top to bottom.
std::vector<int> InkRowWidths(const PixelProbe& probe, const TRect& area, TColor color)
{
    std::vector<int> widths;
    // Empty rows are skipped, so the result holds only glyph rows and does not depend on where the
    // glyph sits vertically.
    for (int y = area.Top; y < area.Bottom; ++y) {
        const int n = probe.Count(Rect(area.Left, y, area.Right, y + 1), color);
        if (n) widths.push_back(n);
    }
    return widths;
}

}  // namespace

TEST(DrawFrameControl, ScrollArrowsPointTheirWay)
{
    const TRect area = Rect(0, 0, 16, 16);
    const auto draw = [&](unsigned state) {
        // Each call makes a fresh bitmap, so the arrows drawn do not overlap.
        auto bitmap = std::make_unique<TBitmap>(16, 16);
        EXPECT_TRUE(DrawFrameControl(bitmap->Canvas().Handle(), area, DFC_SCROLL, state));
        return bitmap;
    };
    const auto down = draw(DFCS_SCROLLDOWN), up = draw(DFCS_SCROLLUP);
    const auto downRows = InkRowWidths(PixelProbe(*down), Rect(2, 2, 14, 14), clBtnText);
    ASSERT_GE(downRows.size(), 3u);
    // The down arrow narrows to a single-pixel tip in its last ink row.
    EXPECT_GT(downRows.front(), downRows.back());  // widest at the top, tip at the bottom
    EXPECT_EQ(downRows.back(), 1);
    const auto upRows = InkRowWidths(PixelProbe(*up), Rect(2, 2, 14, 14), clBtnText);
    // The up arrow must be the down arrow flipped vertically, row for row.
    EXPECT_EQ(std::vector<int>(upRows.rbegin(), upRows.rend()), downRows);

    // The left arrow mirrored along the diagonal is the up arrow.
    const auto left = draw(DFCS_SCROLLLEFT);
    TBitmap mirrored(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) mirrored.Surface().SetPixel(y, x, left->Surface().Pixel(x, y));
    EXPECT_EQ(InkRowWidths(PixelProbe(mirrored), Rect(2, 2, 14, 14), clBtnText), upRows);
}

TEST(DrawFrameControl, PushedAndInactiveLooks)
{
    const TRect area = Rect(0, 0, 16, 16);
    TBitmap normal(16, 16), pushed(16, 16), inactive(16, 16);
    DrawFrameControl(normal.Canvas().Handle(), area, DFC_CAPTION, DFCS_CAPTIONCLOSE);
    DrawFrameControl(pushed.Canvas().Handle(), area, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_PUSHED);
    DrawFrameControl(inactive.Canvas().Handle(), area, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_INACTIVE);

    const TRect inner = Rect(2, 2, 14, 14);
    const PixelProbe n(normal), p(pushed), i(inactive);
    // Pushed: the glyph moves one pixel down and right, the frame goes flat.
    const TRect glyph = [&] {
        TRect ink;
        for (int y = inner.Top; y < inner.Bottom; ++y)
            for (int x = inner.Left; x < inner.Right; ++x)
                if (n.At(x, y) == ColorToRGB(clBtnText)) ink = UnionBounds(ink, Rect(x, y, x + 1, y + 1));
        return ink;
    }();
    ASSERT_FALSE(glyph.IsEmpty());
    for (int y = glyph.Top; y < glyph.Bottom; ++y)
        for (int x = glyph.Left; x < glyph.Right; ++x) EXPECT_EQ(p.At(x + 1, y + 1), n.At(x, y));
    // The outer top-left pixel is shadow when pushed but 3D light in the raised normal frame.
    EXPECT_EQ(p.At(0, 0), ColorToRGB(clBtnShadow));
    EXPECT_EQ(n.At(0, 0), ColorToRGB(cl3DLight));
    // Inactive: no black glyph, a shadow glyph with a lit copy.
    EXPECT_EQ(i.Count(inner, clBtnText), 0);
    // The inactive shadow glyph has as many pixels as the normal black one.
    EXPECT_EQ(i.Count(inner, clBtnShadow), n.Count(inner, clBtnText));
    EXPECT_GT(i.Count(inner, clBtnHighlight), 0);
}

TEST(DrawFrameControl, EveryCaptionButtonHasAGlyphAndUnknownPartsAreRefused)
{
    for (unsigned part : {DFCS_CAPTIONCLOSE, DFCS_CAPTIONMIN, DFCS_CAPTIONMAX, DFCS_CAPTIONRESTORE, DFCS_CAPTIONHELP}) {
        TBitmap bitmap(16, 14);
        EXPECT_TRUE(DrawFrameControl(bitmap.Canvas().Handle(), Rect(0, 0, 16, 14), DFC_CAPTION, part));
        // More than three ink pixels inside the border tells a real glyph apart from a stray dot.
        EXPECT_GT(PixelProbe(bitmap).Count(Rect(2, 2, 14, 12), clBtnText), 3) << part;
    }
    TBitmap bitmap(16, 16);
    // An unknown caption part and an unsupported control type both return false. The white bitmap
    // afterwards shows that nothing was drawn before the refusal.
    EXPECT_FALSE(DrawFrameControl(bitmap.Canvas().Handle(), Rect(0, 0, 16, 16), DFC_CAPTION, 9));
    EXPECT_FALSE(DrawFrameControl(bitmap.Canvas().Handle(), Rect(0, 0, 16, 16), DFC_MENU, 0));
    EXPECT_TRUE(PixelProbe(bitmap).AllOf(Rect(0, 0, 16, 16), clWhite));
}
