#include "platform/graphics/FrameControl.h"

#include "platform/graphics/Edge.h"

#include <algorithm>

namespace {

constexpr unsigned kPartMask = 0xFF;

// The glyphs are drawn as unions of rectangles so that they stay crisp at
// every size. Each glyph function paints in one colour; inactive pictures
// paint the glyph twice, once lit and offset, once in the shadow colour.
using GlyphPainter = void (*)(HDC dc, const TRect& area, TColor color);

// A solid triangle with a one-pixel tip pointing in `direction`.
void PaintArrow(HDC dc, const TRect& area, TColor color, unsigned direction)
{
    const int size = std::min(area.Width(), area.Height());
    const int depth = std::max(1, (size - 4) / 4 + 1);  // rows from base to tip
    const int cx = (area.Left + area.Right - 1) / 2, cy = (area.Top + area.Bottom - 1) / 2;
    // Centre the triangle's depth on the middle of the area.
    const int start = -depth / 2;
    for (int i = 0; i < depth; ++i) {
        const int half = depth - 1 - i;  // the base is widest
        switch (direction) {
        case DFCS_SCROLLDOWN: dc->FillRect({cx - half, cy + start + i, cx + half + 1, cy + start + i + 1}, color); break;
        case DFCS_SCROLLUP: dc->FillRect({cx - half, cy - start - i, cx + half + 1, cy - start - i + 1}, color); break;
        case DFCS_SCROLLRIGHT: dc->FillRect({cx + start + i, cy - half, cx + start + i + 1, cy + half + 1}, color); break;
        case DFCS_SCROLLLEFT: dc->FillRect({cx - start - i, cy - half, cx - start - i + 1, cy + half + 1}, color); break;
        }
    }
}

void PaintArrowUp(HDC dc, const TRect& a, TColor c) { PaintArrow(dc, a, c, DFCS_SCROLLUP); }
void PaintArrowDown(HDC dc, const TRect& a, TColor c) { PaintArrow(dc, a, c, DFCS_SCROLLDOWN); }
void PaintArrowLeft(HDC dc, const TRect& a, TColor c) { PaintArrow(dc, a, c, DFCS_SCROLLLEFT); }
void PaintArrowRight(HDC dc, const TRect& a, TColor c) { PaintArrow(dc, a, c, DFCS_SCROLLRIGHT); }

// The square in the middle of `area` that caption glyphs are drawn in.
TRect GlyphSquare(const TRect& area)
{
    const int size = std::max(4, std::min(area.Width(), area.Height()) - 6);
    const int left = (area.Left + area.Right - size) / 2, top = (area.Top + area.Bottom - size) / 2;
    return Bounds(left, top, size, size);
}

void PaintClose(HDC dc, const TRect& area, TColor color)
{
    const TRect g = GlyphSquare(area);
    const int n = g.Width();
    for (int i = 0; i < n; ++i) {
        // Two-pixel-wide diagonals.
        dc->FillRect({g.Left + i, g.Top + i, std::min(g.Left + i + 2, g.Right), g.Top + i + 1}, color);
        dc->FillRect({std::max(g.Right - i - 2, g.Left), g.Top + i, g.Right - i, g.Top + i + 1}, color);
    }
}

void PaintMinimise(HDC dc, const TRect& area, TColor color)
{
    const TRect g = GlyphSquare(area);
    dc->FillRect({g.Left, g.Bottom - 2, g.Left + std::max(3, g.Width() * 2 / 3), g.Bottom}, color);
}

void PaintWindowOutline(HDC dc, const TRect& r, TColor color)
{
    dc->FillRect({r.Left, r.Top, r.Right, r.Top + 2}, color);
    dc->FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, color);
    dc->FillRect({r.Left, r.Top, r.Left + 1, r.Bottom}, color);
    dc->FillRect({r.Right - 1, r.Top, r.Right, r.Bottom}, color);
}

void PaintMaximise(HDC dc, const TRect& area, TColor color)
{
    PaintWindowOutline(dc, GlyphSquare(area), color);
}

void PaintRestore(HDC dc, const TRect& area, TColor color)
{
    const TRect g = GlyphSquare(area);
    const int size = std::max(3, g.Width() * 2 / 3 + 1);
    const TRect back{g.Right - size, g.Top, g.Right, g.Top + size};
    const TRect front{g.Left, g.Bottom - size, g.Left + size, g.Bottom};
    // The back window shows only where the front one does not cover it.
    dc->FillRect({back.Left, back.Top, back.Right, back.Top + 2}, color);
    dc->FillRect({back.Right - 1, back.Top, back.Right, back.Bottom}, color);
    dc->FillRect({front.Right, back.Bottom - 1, back.Right, back.Bottom}, color);
    dc->FillRect({back.Left, back.Top, back.Left + 1, front.Top}, color);
    PaintWindowOutline(dc, front, color);
}

void PaintHelp(HDC dc, const TRect& area, TColor color)
{
    // A question mark: an open hook, a stem and a dot, scaled to the square.
    const TRect g = GlyphSquare(area);
    const int u = std::max(1, g.Width() / 7);
    const int cx = (g.Left + g.Right) / 2;
    dc->FillRect({cx - 2 * u, g.Top, cx + 2 * u, g.Top + u}, color);                   // top of the hook
    dc->FillRect({cx - 3 * u, g.Top + u, cx - u, g.Top + 2 * u}, color);               // left end
    dc->FillRect({cx + u, g.Top + u, cx + 3 * u, g.Top + 3 * u}, color);               // right side
    dc->FillRect({cx, g.Top + 3 * u, cx + 2 * u, g.Top + 4 * u}, color);               // turn inwards
    dc->FillRect({cx, g.Top + 4 * u, cx + u, g.Bottom - 2 * u}, color);               // stem
    dc->FillRect({cx, g.Bottom - u, cx + u, g.Bottom}, color);                         // dot
}

void PaintCheckMark(HDC dc, const TRect& area, TColor color)
{
    // A tick three pixels thick: down-right for a third, up-right after that.
    const int size = std::min(area.Width(), area.Height());
    const int left = (area.Left + area.Right - 7 * size / 12) / 2;
    const int bottom = (area.Top + area.Bottom) / 2 + size / 6;
    const int shortLeg = std::max(2, size / 6), longLeg = std::max(3, size / 3);
    for (int i = 0; i <= shortLeg; ++i) dc->FillRect({left + i, bottom - shortLeg + i - 2, left + i + 1, bottom - shortLeg + i + 1}, color);
    for (int i = 1; i <= longLeg; ++i)
        dc->FillRect({left + shortLeg + i, bottom - i - 2, left + shortLeg + i + 1, bottom - i + 1}, color);
}

void PaintGlyph(HDC dc, const TRect& area, GlyphPainter paint, bool inactive)
{
    if (inactive) {
        paint(dc, OffsetRect(area, 1, 1), ColorToRGB(clBtnHighlight));
        paint(dc, area, ColorToRGB(clBtnShadow));
    } else {
        paint(dc, area, ColorToRGB(clBtnText));
    }
}

GlyphPainter ScrollGlyph(unsigned part)
{
    static constexpr GlyphPainter glyphs[] = {PaintArrowUp, PaintArrowDown, PaintArrowLeft, PaintArrowRight};
    return part < 4 ? glyphs[part] : nullptr;
}

GlyphPainter CaptionGlyph(unsigned part)
{
    static constexpr GlyphPainter glyphs[] = {PaintClose, PaintMinimise, PaintMaximise, PaintRestore, PaintHelp};
    return part < 5 ? glyphs[part] : nullptr;
}

// A raised button face that sinks when pushed; returns the area left for
// the glyph, moved down and right by a pixel when pushed.
TRect PaintButtonFace(HDC dc, const TRect& rect, unsigned state)
{
    TRect inside = rect;
    const bool pushed = state & DFCS_PUSHED;
    if (state & DFCS_FLAT)
        DrawEdge(dc, inside, pushed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
    else if (pushed)
        DrawEdge(dc, inside, EDGE_RAISED, BF_RECT | BF_FLAT | BF_ADJUST);
    else
        DrawEdge(dc, inside, EDGE_RAISED, BF_RECT | BF_ADJUST);
    dc->FillRect(inside, ColorToRGB(clBtnFace));
    return pushed ? OffsetRect(rect, 1, 1) : rect;
}

}  // namespace

bool DrawFrameControl(HDC dc, const TRect& rect, unsigned type, unsigned state)
{
    const unsigned part = state & kPartMask;
    const bool inactive = state & DFCS_INACTIVE;
    switch (type) {
    case DFC_SCROLL:
    case DFC_CAPTION: {
        const GlyphPainter glyph = type == DFC_SCROLL ? ScrollGlyph(part) : CaptionGlyph(part);
        if (!glyph) return false;
        PaintGlyph(dc, PaintButtonFace(dc, rect, state), glyph, inactive);
        return true;
    }
    case DFC_BUTTON:
        if (part == DFCS_BUTTONPUSH) {
            PaintButtonFace(dc, rect, state);
            return true;
        }
        if (part == DFCS_BUTTONCHECK) {
            TRect box = rect;
            DrawEdge(dc, box, EDGE_SUNKEN, BF_RECT | BF_ADJUST | (state & DFCS_FLAT ? unsigned{BF_MONO} : 0u));
            dc->FillRect(box, ColorToRGB(inactive || (state & DFCS_PUSHED) ? clBtnFace : clWindow));
            if (state & DFCS_CHECKED) PaintCheckMark(dc, box, ColorToRGB(inactive ? clGrayText : clWindowText));
            return true;
        }
        return false;
    default:
        return false;
    }
}
