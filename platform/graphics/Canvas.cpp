/*
 * Draws lines, shapes, text and bitmaps onto a device context in software, using the canvas's pen,
 * brush and font. Handle attaches or creates the context, then copies a tool's settings into it
 * only after that tool's OnChange has cleared its valid flag. Outlines go through WalkLine, which
 * leaves out each segment's end so that joined segments meet without overlap. Fills go row by row
 * through FillSpan and FillRectRop with the context's current raster mode. Public drawing calls
 * bracket their work with Changing and Changed, and LineTo, Polyline and TextOut also move the pen
 * position.
 */
#include "platform/graphics/Canvas.h"

#include "platform/base/Exception.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// On and off run lengths of the styled pens; an empty pattern is solid.
std::vector<int> DashPattern(TPenStyle style)
{
    // Each pattern alternates on and off lengths, starting with on; DrawLine restarts it at the
    // start of every segment.
    switch (style) {
    case psDash: return {6, 2};
    case psDot: return {1, 1};
    case psDashDot: return {6, 2, 1, 2};
    case psDashDotDot: return {6, 2, 1, 2, 1, 2};
    default: return {};
    }
}

// Calls `plot` for every pixel of the line from `from` to `to`, leaving out
// `to` itself, so that joined lines touch every pixel once.
template <typename Plot>
void WalkLine(TPoint from, TPoint to, Plot plot)
{
    // Integer line stepping with an error term that tracks the distance from the ideal line; a
    // step may move X, Y or both. From (0,0) to (3,1): dx 3, dy -1, error 2; it plots (0,0),
    // (1,0), (2,1) and stops on reaching (3,1).
    const int dx = std::abs(to.X - from.X), dy = -std::abs(to.Y - from.Y);
    const int sx = from.X < to.X ? 1 : -1, sy = from.Y < to.Y ? 1 : -1;
    int error = dx + dy;
    TPoint p = from;
    while (p != to) {
        plot(p);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.X += sx;
        }
        if (twice <= dx) {
            error += dx;
            p.Y += sy;
        }
    }
}

}  // namespace

TCanvas::TCanvas()
{
    // A change to any tool clears its valid flag, so the next Handle call copies the new settings
    // into the context.
    FPen.OnChange = [this](TObject*) { FPenValid = false; };
    FBrush.OnChange = [this](TObject*) { FBrushValid = false; };
    FFont.OnChange = [this](TObject*) { FFontValid = false; };
}

TCanvas::~TCanvas() = default;

HDC TCanvas::Handle()
{
    // CreateHandle does nothing here, so a canvas with no attached context throws unless a
    // descendant makes one on demand.
    if (!FHandle) CreateHandle();
    if (!FHandle) throw Exception("Canvas does not allow drawing");
    // Tools are selected into the context lazily, only after they changed,
    // so state set on the context directly (a transparent background for
    // one text) lasts until the canvas's own tool changes.
    if (!FFontValid) {
        FHandle->Font = FFont.Spec();
        FHandle->TextColor = ColorToRGB(FFont.Color());
        FFontValid = true;
    }
    if (!FBrushValid) {
        FHandle->BkColor = ColorToRGB(FBrush.Color());
        FHandle->BkMode = FBrush.Style() == bsClear ? TRANSPARENT : OPAQUE;
        FBrushValid = true;
    }
    if (!FPenValid) {
        FHandle->Rop2 = PenModeToRop2(FPen.Mode());
        FPenValid = true;
    }
    return FHandle;
}

void TCanvas::SetHandle(HDC value)
{
    FHandle = value;
    // A newly attached context holds none of this canvas's settings, so all three tools are copied
    // in again on the next Handle call, including when value is null.
    FFontValid = FBrushValid = FPenValid = false;
}

void TCanvas::Changing()
{
    if (OnChanging) OnChanging(this);
}

void TCanvas::Changed()
{
    if (OnChange) OnChange(this);
}

void TCanvas::MoveTo(int x, int y)
{
    FPenPos = {x, y};
}

void TCanvas::DrawLine(TPoint from, TPoint to)
{
    // A clear pen draws nothing and never asks Handle for a context.
    if (FPen.Style() == psClear) return;
    HDC dc = Handle();
    const TColor color = ColorToRGB(FPen.Color());
    const TRop2 rop = dc->Rop2;
    // Widths below one draw as one. Dash patterns apply only to one-pixel pens; wider pens always
    // draw solid.
    const int width = std::max(1, FPen.Width());
    const std::vector<int> pattern = width == 1 ? DashPattern(FPen.Style()) : std::vector<int>{};

    if (width == 1) {
        std::size_t run = 0;
        int left = pattern.empty() ? 0 : pattern[0];
        WalkLine(from, to, [&](TPoint p) {
            // Even runs are on and odd runs are off; with no pattern, run stays 0 and every pixel
            // is set. For psDash, six pixels are set, the next two are skipped, then the pattern
            // repeats.
            if (run % 2 == 0) dc->SetPixel(p, color, rop);
            if (!pattern.empty() && --left == 0) {
                run = (run + 1) % pattern.size();
                left = pattern[run];
            }
        });
        return;
    }
    // A wide pen covers a square around each point. Gathering the squares in
    // a region first touches every pixel once, which keeps XOR lines
    // reversible.
    const int before = width / 2;
    // A zero-length wide line draws nothing, as on the one-pixel path, where WalkLine plots no
    // pixel.
    if (from == to) return;
    if (from.X == to.X || from.Y == to.Y) {
        // Along an axis the squares make one rectangle: from the first point
        // to the one before the end.
        const TPoint last{to.X - (to.X > from.X) + (to.X < from.X), to.Y - (to.Y > from.Y) + (to.Y < from.Y)};
        dc->FillRectRop({std::min(from.X, last.X) - before, std::min(from.Y, last.Y) - before,
                         std::max(from.X, last.X) - before + width, std::max(from.Y, last.Y) - before + width},
                        color, rop);
        return;
    }
    TRegion area;
    WalkLine(from, to, [&](TPoint p) { area.Union(Bounds(p.X - before, p.Y - before, width, width)); });
    for (const auto& r : area.Rects()) dc->FillRectRop(r, color, rop);
}

void TCanvas::LineTo(int x, int y)
{
    Changing();
    // The line leaves out its end point, so the next LineTo from here draws that point first.
    DrawLine(FPenPos, {x, y});
    FPenPos = {x, y};
    Changed();
}

void TCanvas::Polyline(std::span<const TPoint> points)
{
    // An empty span leaves the pen where it was; a single point draws nothing but moves the pen to
    // it.
    if (points.empty()) return;
    Changing();
    for (std::size_t i = 1; i < points.size(); ++i) DrawLine(points[i - 1], points[i]);
    FPenPos = points.back();
    Changed();
}

void TCanvas::FillPolygon(std::span<const TPoint> points)
{
    if (FBrush.Style() == bsClear || points.size() < 3) return;
    HDC dc = Handle();
    const TColor color = ColorToRGB(FBrush.Color());
    // Only rows top through bottom - 1 can hold pixel centres inside the polygon.
    int top = points[0].Y, bottom = points[0].Y;
    for (const auto& p : points) {
        top = std::min(top, p.Y);
        bottom = std::max(bottom, p.Y);
    }
    std::vector<int> crossings;
    for (int y = top; y < bottom; ++y) {
        // Sample each row at its pixel centre; the alternate rule fills
        // between pairs of crossings.
        const double sampleY = y + 0.5;
        crossings.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const TPoint a = points[i], b = points[(i + 1) % points.size()];
            // An edge counts only when its ends lie on opposite sides of the sample line. This
            // drops horizontal edges, and because vertices have integer Y and samples sit at .5,
            // no crossing lands exactly on a vertex.
            if ((a.Y <= sampleY) == (b.Y <= sampleY)) continue;
            const double x = a.X + (sampleY - a.Y) * (b.X - a.X) / static_cast<double>(b.Y - a.Y);
            // Rounding picks the first pixel whose centre is at or right of the crossing. For the
            // square (0,0),(4,0),(4,4),(0,4), row 0 crosses at x 0 and 4, and the span fills
            // pixels 0 to 3.
            crossings.push_back(static_cast<int>(std::ceil(x - 0.5)));
        }
        std::sort(crossings.begin(), crossings.end());
        // FillSpan's right end is exclusive, and the fill uses the raster mode that Handle copied
        // from the pen.
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
            dc->FillSpan(y, crossings[i], crossings[i + 1], color, dc->Rop2);
    }
}

void TCanvas::Polygon(std::span<const TPoint> points)
{
    if (points.empty()) return;
    Changing();
    // The fill comes first so that the outline lies on top of it; the last edge closes the ring
    // back to points[0].
    FillPolygon(points);
    for (std::size_t i = 0; i < points.size(); ++i) DrawLine(points[i], points[(i + 1) % points.size()]);
    Changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    Changing();
    HDC dc = Handle();
    const bool outlined = FPen.Style() != psClear;
    if (FBrush.Style() != bsClear) {
        // Without a pen the platform leaves out the right and bottom edge.
        const TRect inside = outlined ? TRect{x1 + 1, y1 + 1, x2 - 1, y2 - 1} : TRect{x1, y1, x2 - 1, y2 - 1};
        dc->FillRectRop(inside, ColorToRGB(FBrush.Color()), dc->Rop2);
    }
    if (outlined && x2 > x1 && y2 > y1) {
        const TPoint ring[] = {{x1, y1}, {x2 - 1, y1}, {x2 - 1, y2 - 1}, {x1, y2 - 1}};
        if (x2 - x1 == 1 || y2 - y1 == 1) {
            // A one-pixel-thin rectangle is a line; walking the ring would
            // touch its pixels twice.
            DrawLine(ring[0], ring[2]);
            // DrawLine leaves out ring[2], so that pixel is set separately with the pen colour and
            // raster mode.
            dc->SetPixel(ring[2], ColorToRGB(FPen.Color()), dc->Rop2);
        } else {
            // Each side leaves out its end, which is the next side's start, so each corner is
            // touched once.
            for (int i = 0; i < 4; ++i) DrawLine(ring[i], ring[(i + 1) % 4]);
        }
    }
    Changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    // An empty or inverted box draws nothing and sends no change notifications.
    if (x2 <= x1 || y2 <= y1) return;
    Changing();
    HDC dc = Handle();
    const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0;
    const double rx = (x2 - x1) / 2.0, ry = (y2 - y1) / 2.0;
    // The span of the ellipse on each row, sampled at pixel centres.
    const auto span = [&](int y, int& left, int& right) {
        // right is one past the last pixel whose centre lies inside. For the box (0,0)-(4,4), row
        // 0 has v -0.75 and half about 1.32, so it covers pixels 1 and 2; row 1 covers pixels 0 to
        // 3.
        const double v = (y + 0.5 - cy) / ry;
        const double half = rx * std::sqrt(std::max(0.0, 1.0 - v * v));
        left = static_cast<int>(std::ceil(cx - half - 0.5));
        right = static_cast<int>(std::floor(cx + half - 0.5)) + 1;
    };
    const bool outlined = FPen.Style() != psClear;
    const TColor pen = ColorToRGB(FPen.Color()), brush = ColorToRGB(FBrush.Color());
    for (int y = y1; y < y2; ++y) {
        int left = 0, right = 0;
        span(y, left, right);
        if (right <= left) continue;
        if (!outlined) {
            if (FBrush.Style() != bsClear) dc->FillSpan(y, left, right, brush, dc->Rop2);
            continue;
        }
        // The outline is the part of this row's span not covered by the
        // spans of both neighbouring rows.
        int innerLeft = right, innerRight = left;
        // The first and last rows have a neighbour on one side only, so innerRight stays at or
        // below innerLeft and the whole row takes the pen colour.
        if (y > y1 && y < y2 - 1) {
            int al = 0, ar = 0, bl = 0, br = 0;
            span(y - 1, al, ar);
            span(y + 1, bl, br);
            // left + 1 and right - 1 keep at least one outline pixel at each end of the row.
            innerLeft = std::max({left + 1, al, bl});
            innerRight = std::min({right - 1, ar, br});
        }
        if (innerRight <= innerLeft) {
            dc->FillSpan(y, left, right, pen, dc->Rop2);
            continue;
        }
        dc->FillSpan(y, left, innerLeft, pen, dc->Rop2);
        if (FBrush.Style() != bsClear) dc->FillSpan(y, innerLeft, innerRight, brush, dc->Rop2);
        dc->FillSpan(y, innerRight, right, pen, dc->Rop2);
    }
    Changed();
}

void TCanvas::FillRect(const TRect& r)
{
    Changing();
    // A clear brush leaves the area untouched but still reports a change.
    if (FBrush.Style() != bsClear) Handle()->FillRect(r, ColorToRGB(FBrush.Color()));
    Changed();
}

void TCanvas::FrameRect(const TRect& r)
{
    if (r.IsEmpty()) return;
    Changing();
    HDC dc = Handle();
    // The frame takes the brush colour, not the pen colour, and is one pixel wide. The side pieces
    // stop short of the top and bottom rows so that no pixel is filled twice.
    const TColor color = ColorToRGB(FBrush.Color());
    dc->FillRect({r.Left, r.Top, r.Right, r.Top + 1}, color);
    dc->FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, color);
    dc->FillRect({r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1}, color);
    dc->FillRect({r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1}, color);
    Changed();
}

void TCanvas::DrawFocusRect(const TRect& r)
{
    if (r.IsEmpty()) return;
    Changing();
    HDC dc = Handle();
    // Every other pixel of the ring, chosen by position so that frames of
    // different sizes share one dot grid.
    const auto invert = [&](int x, int y) {
        // XOR with white inverts a pixel, so each pixel must be inverted exactly once for a second
        // call to restore the frame.
        if ((x + y) % 2 == 0) dc->SetPixel({x, y}, clWhite, R2_XORPEN);
    };
    for (int x = r.Left; x < r.Right; ++x) {
        invert(x, r.Top);
        // These checks stop a one-row or one-column frame from inverting the same pixels twice,
        // which would cancel out.
        if (r.Bottom - 1 > r.Top) invert(x, r.Bottom - 1);
    }
    for (int y = r.Top + 1; y < r.Bottom - 1; ++y) {
        invert(r.Left, y);
        if (r.Right - 1 > r.Left) invert(r.Right - 1, y);
    }
    Changed();
}

void TCanvas::TextOut(int x, int y, std::string_view text)
{
    Changing();
    ::TextOut(Handle(), x, y, text);
    FPenPos = {x + TextWidth(text), y};
    Changed();
}

void TCanvas::TextRect(const TRect& r, int x, int y, std::string_view text)
{
    Changing();
    ::ExtTextOut(Handle(), x, y, r, FBrush.Style() != bsClear, text);
    Changed();
}

int TCanvas::TextWidth(std::string_view text)
{
    return TextExtent(text).cx;
}

int TCanvas::TextHeight(std::string_view text)
{
    return TextExtent(text).cy;
}

TSize TCanvas::TextExtent(std::string_view text)
{
    return GetTextExtentPoint32(Handle(), text);
}

void TCanvas::Draw(int x, int y, TBitmap& bitmap)
{
    if (bitmap.Empty()) return;
    Changing();
    Handle()->BitBlt(x, y, bitmap.Width(), bitmap.Height(), *bitmap.Canvas().Handle(), 0, 0);
    Changed();
}

void TCanvas::StretchDraw(const TRect& r, TBitmap& bitmap)
{
    if (bitmap.Empty()) return;
    Changing();
    Handle()->StretchBlt(r, *bitmap.Canvas().Handle(), {0, 0, bitmap.Width(), bitmap.Height()});
    Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& src)
{
    Changing();
    // When the sizes match, pixels are copied one for one; otherwise the source is scaled to fit
    // dest.
    if (dest.Width() == src.Width() && dest.Height() == src.Height())
        Handle()->BitBlt(dest.Left, dest.Top, dest.Width(), dest.Height(), *source.Handle(), src.Left, src.Top);
    else
        Handle()->StretchBlt(dest, *source.Handle(), src);
    Changed();
}

TColor TCanvas::Pixel(int x, int y)
{
    return Handle()->GetPixel({x, y});
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    Changing();
    Handle()->SetPixel({x, y}, ColorToRGB(color));
    Changed();
}

TRect TCanvas::ClipRect()
{
    return Handle()->GetClipBox();
}

void Frame3D(TCanvas& canvas, TRect& rect, TColor topLeft, TColor bottomRight, int width)
{
    HDC dc = canvas.Handle();
    const TColor tl = ColorToRGB(topLeft), br = ColorToRGB(bottomRight);
    // Each pass draws one ring, then shrinks rect by a pixel on every side, and stops early once
    // rect is empty. The top and left pieces stop one pixel short, so the top-right and
    // bottom-left corners take the bottom-right colour. With width 2, {0,0,10,10} ends as
    // {2,2,8,8}.
    for (int i = 0; i < width && !rect.IsEmpty(); ++i) {
        dc->FillRect({rect.Left, rect.Top, rect.Right - 1, rect.Top + 1}, tl);
        dc->FillRect({rect.Left, rect.Top, rect.Left + 1, rect.Bottom - 1}, tl);
        dc->FillRect({rect.Right - 1, rect.Top, rect.Right, rect.Bottom}, br);
        dc->FillRect({rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom}, br);
        rect = InflateRect(rect, -1, -1);
    }
}
