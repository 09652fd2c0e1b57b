/*
 * Implements a software device context that draws into a TSurface of 0x00RRGGBB pixels. Adding the
 * viewport origin turns logical coordinates into device coordinates, which the clip and system
 * regions use; adding the device origin as well gives surface coordinates. VisibleRects combines
 * the surface bounds, the optional system region and the optional clip region into a cached list
 * of surface rectangles, and the drawing methods write only inside them. SaveDC and RestoreDC keep
 * a stack of the settable state, and the clip-changing methods call Invalidate afterwards.
 */
#include "platform/graphics/DeviceContext.h"

#include <algorithm>
#include <vector>

TPixel ApplyRop2(TRop2 rop, TPixel pen, TPixel dest)
{
    // Each binary raster mode combines pen and destination bit by bit. Results are masked to 24
    // bits so that inverted values keep an empty top byte; an unrecognised mode acts as
    // R2_COPYPEN.
    constexpr TPixel mask = 0xFFFFFF;
    switch (rop) {
    case R2_BLACK: return 0;
    case R2_NOTMERGEPEN: return ~(dest | pen) & mask;
    case R2_MASKNOTPEN: return dest & ~pen & mask;
    case R2_NOTCOPYPEN: return ~pen & mask;
    case R2_MASKPENNOT: return pen & ~dest & mask;
    case R2_NOT: return ~dest & mask;
    case R2_XORPEN: return (dest ^ pen) & mask;
    case R2_NOTMASKPEN: return ~(dest & pen) & mask;
    case R2_MASKPEN: return dest & pen;
    case R2_NOTXORPEN: return ~(dest ^ pen) & mask;
    case R2_NOP: return dest;
    case R2_MERGENOTPEN: return (dest | ~pen) & mask;
    case R2_COPYPEN: return pen;
    case R2_MERGEPENNOT: return (pen | ~dest) & mask;
    case R2_MERGEPEN: return dest | pen;
    case R2_WHITE: return mask;
    }
    return pen;
}

namespace {

TPixel ApplyRasterOp(TRasterOp rop, TPixel src, TPixel dest)
{
    // Uses the same masking as ApplyRop2; an unrecognised operation copies the source.
    constexpr TPixel mask = 0xFFFFFF;
    switch (rop) {
    case SRCCOPY: return src;
    case SRCPAINT: return src | dest;
    case SRCAND: return src & dest;
    case SRCINVERT: return src ^ dest;
    case NOTSRCCOPY: return ~src & mask;
    case DSTINVERT: return ~dest & mask;
    case BLACKNESS: return 0;
    case WHITENESS: return mask;
    }
    return src;
}

}  // namespace

TDeviceContext::TDeviceContext(TSurface& surface, TPoint deviceOrigin, std::optional<TRegion> systemRegion)
    : FSurface(&surface), FDeviceOrigin(deviceOrigin), FSystemRegion(std::move(systemRegion))
{
}

void TDeviceContext::SetViewportOrg(TPoint origin)
{
    FViewportOrg = origin;
}

TPoint TDeviceContext::LogicalToSurface(TPoint p) const
{
    // With viewport origin (5, 0) and device origin (100, 20), logical (1, 1) lands at surface
    // (106, 21).
    return {p.X + FViewportOrg.X + FDeviceOrigin.X, p.Y + FViewportOrg.Y + FDeviceOrigin.Y};
}

int TDeviceContext::SaveDC()
{
    // The snapshot holds the clip region by value, so later clip changes leave it alone. The
    // return value is the new depth, starting at 1.
    FSaved.push_back({FViewportOrg, FClipRegion, TextColor, BkColor, BkMode, Rop2, Font});
    return static_cast<int>(FSaved.size());
}

void TDeviceContext::RestoreDC(int level)
{
    // Levels outside 1 to the current depth are ignored. After two saves, restoring level 1 brings
    // back the first snapshot and drops both.
    if (level <= 0 || level > static_cast<int>(FSaved.size())) return;
    const SavedState state = FSaved[static_cast<std::size_t>(level - 1)];
    FSaved.resize(static_cast<std::size_t>(level - 1));
    FViewportOrg = state.ViewportOrg;
    FClipRegion = state.ClipRegion;
    TextColor = state.TextColor;
    BkColor = state.BkColor;
    BkMode = state.BkMode;
    Rop2 = state.Rop2;
    Font = state.Font;
    Invalidate();
}

void TDeviceContext::SelectClipRgn(const TRegion* deviceRegion)
{
    // A null region removes the clip, so only the surface and the system region still limit
    // drawing.
    if (deviceRegion)
        FClipRegion = *deviceRegion;
    else
        FClipRegion.reset();
    Invalidate();
}

void TDeviceContext::IntersectClipRect(const TRect& logical)
{
    // Clip regions are kept in device coordinates, so only the viewport origin applies here, not
    // the device origin.
    const TRect device = OffsetRect(logical, FViewportOrg.X, FViewportOrg.Y);
    if (FClipRegion) {
        FClipRegion->Intersect(device);
    } else {
        // With no clip of its own the context could draw anywhere it may; the
        // new clip is that area cut to the rectangle.
        TRegion drawable(OffsetRect(FSurface->BoundsRect(), -FDeviceOrigin.X, -FDeviceOrigin.Y));
        if (FSystemRegion) drawable.Intersect(*FSystemRegion);
        drawable.Intersect(device);
        FClipRegion = std::move(drawable);
    }
    Invalidate();
}

void TDeviceContext::ExcludeClipRect(const TRect& logical)
{
    const TRect device = OffsetRect(logical, FViewportOrg.X, FViewportOrg.Y);
    if (!FClipRegion) {
        // Subtracting needs an explicit area to cut from, so one is built the same way as in
        // IntersectClipRect.
        FClipRegion = TRegion(OffsetRect(FSurface->BoundsRect(), -FDeviceOrigin.X, -FDeviceOrigin.Y));
        if (FSystemRegion) FClipRegion->Intersect(*FSystemRegion);
    }
    FClipRegion->Subtract(device);
    Invalidate();
}

const std::vector<TRect>& TDeviceContext::VisibleRects() const
{
    const TSize surfaceSize{FSurface->Width(), FSurface->Height()};
    // The list is rebuilt when FVisibleValid is false or when the surface has been resized since
    // the last build.
    if (!FVisibleValid || FVisibleSurfaceSize != surfaceSize) {
        // Starting from the system region and cutting it to the surface
        // gives the same rectangles as the other way round, without two
        // copies each time the clip changes.
        TRegion visible;
        if (FSystemRegion) {
            visible = *FSystemRegion;
            // The system region is held in device coordinates and is moved to surface coordinates
            // before it is cut to the surface.
            visible.Offset(FDeviceOrigin.X, FDeviceOrigin.Y);
            visible.Intersect(FSurface->BoundsRect());
        } else {
            visible.Union(FSurface->BoundsRect());
        }
        if (FClipRegion) {
            TRegion clip = *FClipRegion;
            clip.Offset(FDeviceOrigin.X, FDeviceOrigin.Y);
            visible.Intersect(clip);
        }
        FVisible = visible.Rects();
        FVisibleSurfaceSize = surfaceSize;
        FVisibleValid = true;
    }
    return FVisible;
}

TRect TDeviceContext::GetClipBox() const
{
    TRect box;
    for (const auto& r : VisibleRects()) box = UnionBounds(box, r);
    // An empty visible area gives an empty rectangle instead of one shifted to the logical origin.
    if (box.IsEmpty()) return {};
    const TPoint shift = LogicalToSurface({0, 0});
    return OffsetRect(box, -shift.X, -shift.Y);
}

bool TDeviceContext::PtVisible(TPoint logical) const
{
    const TPoint p = LogicalToSurface(logical);
    for (const auto& r : VisibleRects())
        if (r.Contains(p)) return true;
    return false;
}

bool TDeviceContext::RectVisible(const TRect& logical) const
{
    const TPoint shift = LogicalToSurface({0, 0});
    const TRect r = OffsetRect(logical, shift.X, shift.Y);
    for (const auto& v : VisibleRects())
        if (!Intersection(v, r).IsEmpty()) return true;
    return false;
}

void TDeviceContext::FillRect(const TRect& r, TColor rgb)
{
    FillRectRop(r, rgb, R2_COPYPEN);
}

void TDeviceContext::FillRectRop(const TRect& r, TColor rgb, TRop2 rop)
{
    if (r.IsEmpty()) return;
    const TPoint shift = LogicalToSurface({0, 0});
    const TRect target = OffsetRect(r, shift.X, shift.Y);
    const TPixel pen = PixelFromRGB(rgb);
    // Rows are stepped through by their offset: a pixel store may alias the
    // surface's width, so asking the surface for every row would read the
    // width again after each one. One-pixel columns (the sides of frames
    // and bevels, drawn for every window) get a loop of their own.
    TPixel* const pixels = FSurface->Row(0);
    const std::ptrdiff_t stride = FSurface->Width();
    for (const auto& v : VisibleRects()) {
        const TRect area = Intersection(v, target);
        if (area.IsEmpty()) continue;
        const int width = area.Width();
        // first and end are the offsets of column area.Left in the area's top row and in the row
        // just below it, so each loop stops right after row area.Bottom - 1.
        const std::ptrdiff_t first = area.Top * stride + area.Left, end = area.Bottom * stride + area.Left;
        if (rop != R2_COPYPEN) {
            // Non-copy modes must read every destination pixel, so they cannot use fill_n.
            for (std::ptrdiff_t at = first; at != end; at += stride)
                for (int x = 0; x < width; ++x) pixels[at + x] = ApplyRop2(rop, pen, pixels[at + x]);
        } else if (width == 1) {
            for (std::ptrdiff_t at = first; at != end; at += stride) pixels[at] = pen;
        } else {
            for (std::ptrdiff_t at = first; at != end; at += stride) std::fill_n(pixels + at, width, pen);
        }
    }
}

void TDeviceContext::FillRectWithRow(const TRect& r, const TPixel* row)
{
    if (r.IsEmpty()) return;
    const TPoint shift = LogicalToSurface({0, 0});
    const TRect target = OffsetRect(r, shift.X, shift.Y);
    for (const auto& v : VisibleRects()) {
        const TRect area = Intersection(v, target);
        // Every row of the area gets the same source pixels. row[0] belongs to r's left edge, so
        // clipping off the left skips that many entries.
        for (int y = area.Top; y < area.Bottom; ++y)
            std::copy_n(row + (area.Left - target.Left), area.Width(), FSurface->Row(y) + area.Left);
    }
}

void TDeviceContext::FillSpan(int y, int x0, int x1, TColor rgb, TRop2 rop)
{
    FillRectRop({x0, y, x1, y + 1}, rgb, rop);
}

void TDeviceContext::SetPixel(TPoint p, TColor rgb, TRop2 rop)
{
    const TPoint s = LogicalToSurface(p);
    // Only the first visible rectangle that contains the point applies the mode, so the pixel
    // changes once even where rectangles overlap.
    for (const auto& v : VisibleRects())
        if (v.Contains(s)) {
            TPixel& pixel = FSurface->Row(s.Y)[s.X];
            pixel = ApplyRop2(rop, PixelFromRGB(rgb), pixel);
            return;
        }
}

TColor TDeviceContext::GetPixel(TPoint p) const
{
    const TPoint s = LogicalToSurface(p);
    // Reading ignores clipping, and a point outside the surface returns clNone.
    if (!FSurface->BoundsRect().Contains(s)) return clNone;
    return RGBFromPixel(FSurface->Pixel(s.X, s.Y));
}

void TDeviceContext::BlendMask(TPoint p, const std::uint8_t* mask, int width, int height, int pitch, TColor rgb)
{
    const TPoint s = LogicalToSurface(p);
    const TRect target{s.X, s.Y, s.X + width, s.Y + height};
    const unsigned r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
    const TPixel pen = PixelFromRGB(rgb);
    // Each channel is the coverage-weighted mean of pen and pixel, rounded
    // to the nearest: full coverage gives the pen's own colour. Most of a
    // glyph is either empty or fully covered, so both skip the arithmetic.
    const auto mix = [](unsigned pen, unsigned pixel, unsigned a) { return (pen * a + pixel * (255 - a) + 127) / 255; };
    TPixel* const pixels = FSurface->Row(0);
    const std::ptrdiff_t stride = FSurface->Width();
    for (const auto& v : VisibleRects()) {
        const TRect area = Intersection(v, target);
        for (int y = area.Top; y < area.Bottom; ++y) {
            // coverage is shifted back by s.X, so indexing it with a surface x reads mask column x
            // - s.X.
            const std::uint8_t* coverage = mask + static_cast<std::ptrdiff_t>(y - s.Y) * pitch - s.X;
            TPixel* const row = pixels + y * stride;
            for (int x = area.Left; x < area.Right; ++x) {
                const unsigned a = coverage[x];
                if (a == 0) continue;
                if (a == 255) {
                    row[x] = pen;
                    continue;
                }
                const TPixel d = row[x];
                // Red sits in bits 16 to 23 of a pixel, so red is mixed with d >> 16 and blue with
                // the low byte.
                row[x] = static_cast<TPixel>(mix(r, (d >> 16) & 0xFF, a) << 16 | mix(g, (d >> 8) & 0xFF, a) << 8 |
                                             mix(b, d & 0xFF, a));
            }
        }
    }
}

void TDeviceContext::BitBlt(int x, int y, int width, int height, const TDeviceContext& source, int sx, int sy,
                            TRasterOp rop)
{
    if (width <= 0 || height <= 0) return;
    const TPoint dest = LogicalToSurface({x, y});
    const TPoint src = source.LogicalToSurface({sx, sy});
    const TSurface& from = source.Surface();
    // Only pixels that exist in the source are copied.
    TRect srcArea = Intersection({src.X, src.Y, src.X + width, src.Y + height}, from.BoundsRect());
    if (srcArea.IsEmpty()) return;
    const int dx = dest.X - src.X, dy = dest.Y - src.Y;
    const TRect target = OffsetRect(srcArea, dx, dy);

    // Reading a copy first makes overlapping copies on one surface safe.
    std::vector<TPixel> copy;
    const bool sameSurface = &from == FSurface;
    if (sameSurface) {
        copy.resize(static_cast<std::size_t>(srcArea.Width()) * srcArea.Height());
        for (int row = 0; row < srcArea.Height(); ++row)
            std::copy_n(from.Row(srcArea.Top + row) + srcArea.Left, srcArea.Width(),
                        copy.data() + static_cast<std::size_t>(row) * srcArea.Width());
    }
    const auto sourceRow = [&](int surfaceY) -> const TPixel* {
        // The copy starts at srcArea's corner, so the row pointer is moved back by srcArea.Left to
        // accept surface x coordinates.
        if (sameSurface) return copy.data() + static_cast<std::size_t>(surfaceY - srcArea.Top) * srcArea.Width() - srcArea.Left;
        return from.Row(surfaceY);
    };

    for (const auto& v : VisibleRects()) {
        const TRect area = Intersection(v, target);
        for (int ty = area.Top; ty < area.Bottom; ++ty) {
            const TPixel* in = sourceRow(ty - dy);
            TPixel* out = FSurface->Row(ty);
            // SRCCOPY copies whole runs, while other operations combine each pixel through
            // ApplyRasterOp.
            if (rop == SRCCOPY) {
                std::copy_n(in + area.Left - dx, area.Width(), out + area.Left);
            } else {
                for (int tx = area.Left; tx < area.Right; ++tx) out[tx] = ApplyRasterOp(rop, in[tx - dx], out[tx]);
            }
        }
    }
}

void TDeviceContext::StretchBlt(const TRect& dest, const TDeviceContext& source, const TRect& src)
{
    if (dest.IsEmpty() || src.IsEmpty()) return;
    const TPoint d = LogicalToSurface(dest.TopLeft());
    const TPoint s = source.LogicalToSurface(src.TopLeft());
    const TRect target{d.X, d.Y, d.X + dest.Width(), d.Y + dest.Height()};
    const TSurface& from = source.Surface();
    // Same-surface stretching is not needed by any caller; read a snapshot
    // anyway so that it stays correct.
    const TSurface snapshot = &from == FSurface ? from : TSurface();
    const TSurface& in = &from == FSurface ? snapshot : from;
    // The source column of every target column, worked out once.
    std::vector<int> columns(static_cast<std::size_t>(dest.Width()));
    for (int i = 0; i < dest.Width(); ++i)
        columns[static_cast<std::size_t>(i)] = s.X + static_cast<int>(static_cast<long long>(i) * src.Width() / dest.Width());
    for (const auto& v : VisibleRects()) {
        const TRect area = Intersection(v, target);
        for (int ty = area.Top; ty < area.Bottom; ++ty) {
            const int sy = s.Y + static_cast<int>(static_cast<long long>(ty - d.Y) * src.Height() / dest.Height());
            // A source row outside the source surface leaves that target row as it was; the column
            // check below does the same for columns.
            if (sy < 0 || sy >= in.Height()) continue;
            const TPixel* inRow = in.Row(sy);
            TPixel* out = FSurface->Row(ty);
            const int* column = columns.data() + (area.Left - d.X);
            for (int tx = area.Left; tx < area.Right; ++tx, ++column)
                if (*column >= 0 && *column < in.Width()) out[tx] = inRow[*column];
        }
    }
}
