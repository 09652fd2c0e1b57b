/*
 * Draws three-dimensional borders: DrawEdge picks colours for the outer line and then the inner
 * line from the edge bits and flags. DrawEdgeLine draws each line and returns the rectangle left
 * inside it, so the next line, the middle fill and the BF_ADJUST write-back all work on a
 * rectangle that shrinks step by step.
 */
#include "platform/graphics/Edge.h"

namespace {

// Draws one line of an edge around `r` and returns the rectangle inside it.
TRect DrawEdgeLine(HDC dc, const TRect& r, TColor topLeft, TColor bottomRight, unsigned sides)
{
    // An empty rectangle comes back unchanged, so each later line and the middle fill get it as
    // is.
    if (r.IsEmpty()) return r;
    const TColor tl = ColorToRGB(topLeft), br = ColorToRGB(bottomRight);
    // For r = {0,0,10,10}, the left line covers x 0, rows 0..8, and the right line covers x 9,
    // rows 0..9, so the bottom-right colour takes the shared corners.
    if (sides & BF_LEFT) dc->FillRect({r.Left, r.Top, r.Left + 1, r.Bottom - 1}, tl);
    if (sides & BF_TOP) dc->FillRect({r.Left, r.Top, r.Right - 1, r.Top + 1}, tl);
    if (sides & BF_RIGHT) dc->FillRect({r.Right - 1, r.Top, r.Right, r.Bottom}, br);
    if (sides & BF_BOTTOM) dc->FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, br);
    // Only the sides that were drawn move inward, so undrawn sides keep their full extent for the
    // inner line.
    TRect inside = r;
    if (sides & BF_LEFT) ++inside.Left;
    if (sides & BF_TOP) ++inside.Top;
    if (sides & BF_RIGHT) --inside.Right;
    if (sides & BF_BOTTOM) --inside.Bottom;
    return inside;
}

}  // namespace

void DrawEdge(HDC dc, TRect& rect, unsigned edge, unsigned flags)
{
    const unsigned sides = flags & BF_RECT;
    TRect r = rect;
    const unsigned outer = edge & BDR_OUTER, inner = edge & BDR_INNER;

    // BF_MONO is tested before BF_FLAT. When an edge has both outer bits set, the raised colours
    // win.
    if (outer) {
        if (flags & BF_MONO)
            r = DrawEdgeLine(dc, r, clWindowFrame, clWindowFrame, sides);
        else if (flags & BF_FLAT)
            r = DrawEdgeLine(dc, r, clBtnShadow, clBtnShadow, sides);
        else if (outer & BDR_RAISEDOUTER)
            r = DrawEdgeLine(dc, r, cl3DLight, cl3DDkShadow, sides);
        else
            r = DrawEdgeLine(dc, r, clBtnShadow, clBtnHighlight, sides);
    }
    if (inner) {
        if (flags & (BF_FLAT | BF_MONO))
            r = DrawEdgeLine(dc, r, clBtnFace, clBtnFace, sides);
        else if (inner & BDR_RAISEDINNER)
            r = DrawEdgeLine(dc, r, clBtnHighlight, clBtnShadow, sides);
        else
            r = DrawEdgeLine(dc, r, cl3DDkShadow, cl3DLight, sides);
    }
    if (flags & BF_MIDDLE) dc->FillRect(r, ColorToRGB(flags & BF_FLAT ? clWindow : clBtnFace));
    // The caller's rectangle changes only with BF_ADJUST; otherwise it is left as passed.
    if (flags & BF_ADJUST) rect = r;
}
