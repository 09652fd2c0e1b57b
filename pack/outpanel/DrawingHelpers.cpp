/*
 * Rectangle helpers and low-level painters for the header buttons. The Fix and Clip functions
 * repair or narrow single edges. The placement functions (centring, PlaceRect, CutStrip,
 * MeasureTextRect) work out where a part goes. The painters draw a part into its rectangle and
 * then use FillRectAround to fill only what lies around it, so each area is written once. Glyphs
 * come from one shared font, built on first use, which PrepareGlyphFont assigns to a canvas;
 * FreeGlyphFont drops that font, and a later GlyphFont call builds it again. DrawImage accepts an
 * image list or a bitmap and passes bitmaps to DrawTransparentBitmap, which copies them pixel by
 * pixel.
 */
#include "pack/outpanel/DrawingHelpers.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ImageList.h"

#include <memory>

void FixRectLeft(TRect& r)
{
    if (r.Right < r.Left) r.Left = r.Right;
}

void FixRectTop(TRect& r)
{
    if (r.Bottom < r.Top) r.Top = r.Bottom;
}

void FixRectRight(TRect& r)
{
    if (r.Right < r.Left) r.Right = r.Left;
}

void FixRectBottom(TRect& r)
{
    if (r.Bottom < r.Top) r.Bottom = r.Top;
}

void ClipRectLeft(TRect& r, const TRect& bounds)
{
    if (bounds.Left > r.Left) r.Left = bounds.Left;
}

void ClipRectTop(TRect& r, const TRect& bounds)
{
    if (bounds.Top > r.Top) r.Top = bounds.Top;
}

void ClipRectRight(TRect& r, const TRect& bounds)
{
    if (bounds.Right < r.Right) r.Right = bounds.Right;
}

void ClipRectBottom(TRect& r, const TRect& bounds)
{
    if (bounds.Bottom < r.Bottom) r.Bottom = bounds.Bottom;
}

void ClipRectToBounds(TRect& r, const TRect& bounds)
{
    ClipRectLeft(r, bounds);
    ClipRectTop(r, bounds);
    ClipRectRight(r, bounds);
    ClipRectBottom(r, bounds);
}

TRect SubtractRect(const TRect& a, const TRect& b)
{
    const TRect overlap = Intersection(a, b);
    if (overlap.IsEmpty()) return a;
    if (overlap == a) return {};
    TRect rest = a;
    // Example: a = {0,0,100,20} and b = {80,-5,120,25}. Here b spans a's full height, b.Left >
    // a.Left and b.Right >= a.Right, so rest = {0,0,80,20}. A b that only overlaps a corner, or
    // sits in a's middle, leaves rest equal to a.
    if (b.Top <= a.Top && b.Bottom >= a.Bottom) {
        if (b.Left <= a.Left)
            rest.Left = b.Right;
        else if (b.Right >= a.Right)
            rest.Right = b.Left;
    } else if (b.Left <= a.Left && b.Right >= a.Right) {
        if (b.Top <= a.Top)
            rest.Top = b.Bottom;
        else if (b.Bottom >= a.Bottom)
            rest.Bottom = b.Top;
    }
    return rest;
}

void CenterRectHorz(TRect& r, const TRect& bounds)
{
    const int w = r.Width();
    // Example: bounds 10..50 and a width of 15 give Left = (50 + 10 - 15) / 2 = 22 and Right = 37.
    // The width is kept even when it exceeds bounds, so r can stick out on both sides.
    r.Left = (bounds.Right + bounds.Left - w) / 2;
    r.Right = r.Left + w;
}

void CenterRectVert(TRect& r, const TRect& bounds)
{
    const int h = r.Height();
    r.Top = (bounds.Bottom + bounds.Top - h) / 2;
    r.Bottom = r.Top + h;
}

void AlignRectBottom(TRect& r, const TRect& bounds)
{
    // Keeps the height and moves r so that its bottom sits on bounds' bottom; r can reach above
    // bounds.
    const int h = r.Height();
    r.Bottom = bounds.Bottom;
    r.Top = bounds.Bottom - h;
}

namespace {

// Places the span [lo, hi) of length `extent` between `boundLo` and
// `boundHi` by one placement code.
void PlaceSpan(int& lo, int& hi, int boundLo, int boundHi, int extent, TRectPlacement placement, int nearMargin,
               int farMargin)
{
    // The caller starts lo and hi at the bounds, so rpNear keeps lo at boundLo, rpFar keeps hi at
    // boundHi, and rpFill keeps the whole span. With bounds 0..50 and extent 48: rpNear with
    // farMargin 5 gives 0..45, and rpFar with nearMargin 5 gives 5..50.
    switch (placement) {
    case rpNear:
        hi = std::min(boundLo + extent, boundHi - farMargin);
        break;
    case rpCenter:
        // For bounds 0..10 and extent 16, lo = -6 / 2 = -3 and hi = 13. PlaceRect's final clip
        // cuts this back to 0..10.
        lo = (boundHi + boundLo - extent) / 2;
        hi = lo + extent;
        break;
    case rpFar:
        lo = std::max(boundHi - extent, boundLo + nearMargin);
        break;
    case rpFill:
        break;
    }
}

}  // namespace

TRect PlaceRect(const TRect& size, const TRect& bounds, TRectPlacement horz, TRectPlacement vert, int nearMargin,
                int farMargin)
{
    TRect result = bounds;
    // Only the width and height of `size` are used, not its position, and the same two margins
    // apply on both axes.
    PlaceSpan(result.Left, result.Right, bounds.Left, bounds.Right, size.Width(), horz, nearMargin, farMargin);
    PlaceSpan(result.Top, result.Bottom, bounds.Top, bounds.Bottom, size.Height(), vert, nearMargin, farMargin);
    ClipRectToBounds(result, bounds);
    return result;
}

void FillRectAround(TCanvas& canvas, const TRect& outer, const TRect& inner)
{
    // The left and right columns run outer's full height, while the pieces above and below cover
    // only inner's width, so the four never overlap. Where inner touches an edge of outer, that
    // piece is empty and is skipped.
    const TRect pieces[] = {
        {outer.Left, outer.Top, inner.Left, outer.Bottom},
        {inner.Right, outer.Top, outer.Right, outer.Bottom},
        {inner.Left, outer.Top, inner.Right, inner.Top},
        {inner.Left, inner.Bottom, inner.Right, outer.Bottom},
    };
    for (const auto& piece : pieces)
        if (!piece.IsEmpty()) canvas.FillRect(piece);
}

void DrawFrame3D(TCanvas& canvas, const TRect& r, TColor topLeftColor, TColor bottomRightColor)
{
    // The top-left colour runs up the left edge from the bottom-left corner and along the top. The
    // pen then changes colour, and the right and bottom edges continue from the same point. The
    // bottom edge is drawn to r.Left - 1, one column past the left edge.
    canvas.Pen().SetColor(topLeftColor);
    canvas.MoveTo(r.Left, r.Bottom - 1);
    canvas.LineTo(r.Left, r.Top);
    canvas.LineTo(r.Right - 1, r.Top);
    canvas.Pen().SetColor(bottomRightColor);
    canvas.LineTo(r.Right - 1, r.Bottom - 1);
    canvas.LineTo(r.Left - 1, r.Bottom - 1);
}

void DrawButtonFrame(TCanvas& canvas, const TRect& r, TColor shadowColor, bool down)
{
    // Down swaps the two colours, so the white falls on the bottom and right edges.
    if (down)
        DrawFrame3D(canvas, r, shadowColor, clWhite);
    else
        DrawFrame3D(canvas, r, clWhite, shadowColor);
}

namespace {

void VerticalLine(TCanvas& canvas, int x, int top, int bottom, TColor color)
{
    canvas.Pen().SetColor(color);
    canvas.MoveTo(x, top);
    canvas.LineTo(x, bottom);
}

std::unique_ptr<TFont>& GlyphFontInstance()
{
    // A function-local static that GlyphFont, FreeGlyphFont and PrepareGlyphFont all reach through
    // here. After FreeGlyphFont resets it, the next GlyphFont call builds a new font.
    static std::unique_ptr<TFont> font;
    return font;
}

}  // namespace

void DrawSplitButtonFrame(TCanvas& canvas, const TRect& r, TColor shadowColor, int state)
{
    // As a side effect the canvas now holds the glyph font at size 8. Only the cell width is used,
    // to put the separator glyph.cx + 6 pixels left of r's right edge.
    const TSize glyph = PrepareGlyphFont(canvas, 8);
    const int x = r.Right - glyph.cx - 6;  // the separator between main and arrow part
    switch (state) {
    case 0:
        DrawFrame3D(canvas, r, clWhite, shadowColor);
        // The shadow line with a white line one pixel to its right forms a groove between the two
        // raised parts; state 1 swaps both colours.
        VerticalLine(canvas, x, r.Top, r.Bottom, shadowColor);
        VerticalLine(canvas, x + 1, r.Top + 1, r.Bottom - 1, clWhite);
        break;
    case 1:
        DrawFrame3D(canvas, r, shadowColor, clWhite);
        VerticalLine(canvas, x, r.Top, r.Bottom, clWhite);
        VerticalLine(canvas, x + 1, r.Top + 1, r.Bottom - 1, shadowColor);
        break;
    case 2:
        // r is split at x + 1: the main part keeps a raised frame, and the arrow part from x + 1
        // to r.Right gets a sunken one.
        DrawFrame3D(canvas, {r.Left, r.Top, x + 1, r.Bottom}, clWhite, shadowColor);
        DrawFrame3D(canvas, {x + 1, r.Top, r.Right, r.Bottom}, shadowColor, clWhite);
        break;
    default:
        break;
    }
}

const TFont& GlyphFont()
{
    auto& font = GlyphFontInstance();
    // The name, size 6 and plain style are set only when the font is built.
    if (!font) {
        font = std::make_unique<TFont>();
        font->SetName("Marlett");
        font->SetSize(6);
        font->SetStyle({});
    }
    return *font;
}

void FreeGlyphFont()
{
    GlyphFontInstance().reset();
}

TSize PrepareGlyphFont(TCanvas& canvas, int size)
{
    canvas.Font().Assign(&GlyphFont());
    // Style and size are then set on the canvas font, so one shared font serves any glyph size.
    canvas.Font().SetStyle({});
    canvas.Font().SetSize(size);
    return canvas.TextExtent("r");
}

TRect MeasureTextRect(TCanvas& canvas, const TRect& r, std::string_view text)
{
    TRect t = r;
    t.Right = r.Left;
    // Empty text gives a zero-width rectangle at r.Left. Otherwise Right is clamped between r.Left
    // and r.Right: with r = {10,0,60,20} and a text width of 70, Right = min(80, 60) = 60.
    if (!text.empty()) t.Right = std::max(t.Left, std::min(r.Left + canvas.TextWidth(text), r.Right));
    return t;
}

void CutStrip(TCanvas& canvas, TRect& r, int width, int margin, bool fromRight, bool fill)
{
    if (width < 0) return;
    TRect strip = r;
    int x;
    // Example from the right, with r 0..100, width 30 and margin 80: x = max(70, 80) = 80, so only
    // the 20-pixel strip 80..100 is cut. A width of 0 makes the strip empty and leaves r alone.
    if (fromRight) {
        x = std::max(r.Right - width, r.Left + margin);
        strip.Left = x;
    } else {
        x = std::min(r.Left + width, r.Right - margin);
        strip.Right = x;
    }
    if (strip.IsEmpty()) return;
    if (fill) canvas.FillRect(strip);
    if (fromRight)
        r.Right = x;
    else
        r.Left = x;
}

void DrawTextInRect(TCanvas& canvas, std::string_view text, unsigned flags, const TRect& r)
{
    const bool transparent = flags & DT_NOBACKGROUND;
    // The placement flags and DT_NOBACKGROUND are removed from what DrawText gets, because this
    // function places the text rectangle itself.
    const unsigned format = flags & ~(DT_CENTER | DT_VCENTER | DT_BOTTOM | DT_NOBACKGROUND);
    HDC dc = canvas.Handle();
    if (transparent) dc->BkMode = TRANSPARENT;

    TRect t = r;
    if (!text.empty()) {
        // DT_CALCRECT only measures, resizing t from r's top-left corner; the right clip keeps the
        // measured text no wider than r.
        DrawText(dc, text, t, format | DT_CALCRECT);
        ClipRectRight(t, r);
    } else if (!transparent) {
        // Empty text when opaque fills all of r here. Because t stays equal to r, the later
        // FillRectAround finds nothing left to fill.
        canvas.FillRect(r);
    }
    if (t.IsEmpty()) return;

    if (flags & DT_CENTER) CenterRectHorz(t, r);
    if (flags & DT_BOTTOM) AlignRectBottom(t, r);
    // DT_VCENTER runs after DT_BOTTOM, so when both are set the text ends up centred.
    if (flags & DT_VCENTER) CenterRectVert(t, r);
    // Text larger than r is pushed outside it by centring, so all four edges are clipped before
    // drawing.
    ClipRectTop(t, r);
    ClipRectBottom(t, r);
    ClipRectLeft(t, r);
    ClipRectRight(t, r);

    if (!transparent) FillRectAround(canvas, r, t);
    DrawText(canvas.Handle(), text, t, format);
}

void DrawDropArrow(TCanvas& canvas, const TRect& outer, TRect& arrow, unsigned flags)
{
    if (flags & DT_BOTTOM) {
        // arrow is changed in place, so the caller sees the raised bottom. FixRectBottom keeps an
        // arrow shorter than four pixels from turning inverted.
        arrow.Bottom -= 4;
        FixRectBottom(arrow);
    }
    DrawTextInRect(canvas, "6", flags, arrow);
    // DrawTextInRect already filled arrow around the glyph; this fills the columns of outer above
    // and below arrow over outer's full height.
    if (!(flags & DT_NOBACKGROUND)) FillRectAround(canvas, {arrow.Left, outer.Top, arrow.Right, outer.Bottom}, arrow);
}

void DrawImage(TCanvas& canvas, const TPersistent* source, TColor color, const TRect& r, int imageIndex, bool fill)
{
    const auto* images = dynamic_cast<const TImageList*>(source);
    const auto* bitmap = dynamic_cast<const TBitmap*>(source);
    // A source that is neither an image list nor a bitmap returns before anything is filled, even
    // with `fill`.
    if (!images && !bitmap) return;
    if (fill) {
        canvas.Brush().SetColor(color);
        canvas.FillRect(r);
    }
    if (images) {
        const int w = images->Width(), h = images->Height();
        // Images from a list are centred, then clipped to r, and DrawCropped gets the clipped
        // size.
        const int left = (r.Left + r.Right - w) / 2, top = (r.Top + r.Bottom - h) / 2;
        TRect target{left, top, left + w, top + h};
        ClipRectToBounds(target, r);
        if (target.IsEmpty()) return;
        images->DrawCropped(canvas.Handle(), target.Left, target.Top, target.Width(), target.Height(), imageIndex);
        return;
    }
    if (bitmap->Empty()) return;
    const int w = bitmap->Width(), h = bitmap->Height();
    // Bitmaps are centred, but their origin never goes left of or above r's top-left corner, and
    // their size is not reduced to r.
    const int x = std::max((r.Left + r.Right - w) / 2, r.Left);
    const int y = std::max((r.Top + r.Bottom - h) / 2, r.Top);
    const TColor transparent = RGBFromPixel(bitmap->Surface().Pixel(0, 0));
    DrawTransparentBitmap(canvas.Handle(), x, y, w, h, &bitmap->Context(), 0, 0, transparent);
}

void DrawTransparentBitmap(HDC dest, int x, int y, int width, int height, const TDeviceContext* source, int sourceX,
                           int sourceY, TColor transparentColor)
{
    // Converted once to plain RGB so it can be compared with every pixel read below.
    const TColor transparent = ColorToRGB(transparentColor);
    for (int row = 0; row < height; ++row) {
        // Runs of equal opaque pixels are filled as one span.
        int col = 0;
        while (col < width) {
            const TColor c = source->GetPixel({sourceX + col, sourceY + row});
            if (c == clNone || c == transparent) {
                ++col;
                continue;
            }
            // Example row A A T B, where T is the transparent colour: column 0 runs to end 2 and
            // fills columns 0..2, column 2 is skipped, and column 3 fills 3..4. Each fill is one
            // pixel high, and clNone pixels are skipped like transparent ones.
            int end = col + 1;
            while (end < width && source->GetPixel({sourceX + end, sourceY + row}) == c) ++end;
            dest->FillRect({x + col, y + row, x + end, y + row + 1}, c);
            col = end;
        }
    }
}
