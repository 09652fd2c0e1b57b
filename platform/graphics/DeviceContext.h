#pragma once

#include "platform/base/Types.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/FontSpec.h"
#include "platform/graphics/Region.h"
#include "platform/graphics/Surface.h"

#include <optional>
#include <vector>

// Background modes for text drawing.
enum : int { TRANSPARENT = 1, OPAQUE = 2 };

// How a pen or brush colour combines with the pixels it lands on.
enum TRop2 : int {
    R2_BLACK = 1, R2_NOTMERGEPEN, R2_MASKNOTPEN, R2_NOTCOPYPEN, R2_MASKPENNOT, R2_NOT, R2_XORPEN, R2_NOTMASKPEN,
    R2_MASKPEN, R2_NOTXORPEN, R2_NOP, R2_MERGENOTPEN, R2_COPYPEN, R2_MERGEPENNOT, R2_MERGEPEN, R2_WHITE
};

// How a block copy combines source and destination pixels.
enum TRasterOp : unsigned {
    SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6, SRCINVERT = 0x00660046,
    NOTSRCCOPY = 0x00330008, DSTINVERT = 0x00550009, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062
};

// A drawing target: a surface, where this context's device point (0, 0)
// lies on it, a viewport origin that maps logical to device coordinates, and
// the clip. Drawing is limited by the system region (the visible part of the
// window the context belongs to) and by the clip region the program selects;
// both are kept in device coordinates. Everything drawn passes through the
// few primitives here, so nothing can write outside the clip.
class TDeviceContext {
public:
    explicit TDeviceContext(TSurface& surface, TPoint deviceOrigin = {}, std::optional<TRegion> systemRegion = {});

    TSurface& Surface() const { return *FSurface; }
    TPoint DeviceOrigin() const { return FDeviceOrigin; }

    // Logical to device: device = logical + ViewportOrg.
    TPoint ViewportOrg() const { return FViewportOrg; }
    void SetViewportOrg(TPoint origin);
    TPoint LogicalToSurface(TPoint p) const;

    // Clipping; rectangles given here are in logical coordinates.
    void SelectClipRgn(const TRegion* deviceRegion);  // null removes the program's clip
    void IntersectClipRect(const TRect& logical);
    void ExcludeClipRect(const TRect& logical);
    std::optional<TRegion> ClipRegion() const { return FClipRegion; }
    TRect GetClipBox() const;                  // logical bounds of what may be drawn
    bool PtVisible(TPoint logical) const;
    bool RectVisible(const TRect& logical) const;
    // The drawable area as disjoint rectangles in surface coordinates.
    const std::vector<TRect>& VisibleRects() const;

    // Text state.
    TColor TextColor = clBlack;  // RGB
    TColor BkColor = clWhite;    // RGB
    int BkMode = OPAQUE;
    TRop2 Rop2 = R2_COPYPEN;
    TFontSpec Font;

    // Saves the viewport origin, clip and text state on a stack; RestoreDC
    // returns to the state saved by the SaveDC that returned `level`.
    int SaveDC();
    void RestoreDC(int level);

    // Primitives in logical coordinates.
    void FillRect(const TRect& r, TColor rgb);
    void FillRectRop(const TRect& r, TColor rgb, TRop2 rop);
    void FillSpan(int y, int x0, int x1, TColor rgb, TRop2 rop);  // x1 exclusive
    // Fills every row of `r` with the same pixels: `row` holds r.Width()
    // pixels, the first one for r.Left.
    void FillRectWithRow(const TRect& r, const TPixel* row);
    void SetPixel(TPoint p, TColor rgb, TRop2 rop = R2_COPYPEN);
    // The pixel at p as RGB, or clNone outside the surface.
    TColor GetPixel(TPoint p) const;
    // Blends `rgb` into the pixels under an 8-bit coverage mask (text glyphs);
    // the mask's top-left lands at logical `p`.
    void BlendMask(TPoint p, const std::uint8_t* mask, int width, int height, int pitch, TColor rgb);

    // Copies `width` x `height` pixels from `source` at (sx, sy) to (x, y),
    // both logical. The source may be this context's own surface: the area is
    // read before anything is written.
    void BitBlt(int x, int y, int width, int height, const TDeviceContext& source, int sx, int sy,
                TRasterOp rop = SRCCOPY);
    // Scales the source area to the destination area (nearest pixel).
    void StretchBlt(const TRect& dest, const TDeviceContext& source, const TRect& src);

private:
    void Invalidate() { FVisibleValid = false; }

    TSurface* FSurface;
    TPoint FDeviceOrigin;
    TPoint FViewportOrg;
    std::optional<TRegion> FSystemRegion;
    std::optional<TRegion> FClipRegion;
    struct SavedState {
        TPoint ViewportOrg;
        std::optional<TRegion> ClipRegion;
        TColor TextColor, BkColor;
        int BkMode;
        TRop2 Rop2;
        TFontSpec Font;
    };
    std::vector<SavedState> FSaved;
    mutable std::vector<TRect> FVisible;
    mutable TSize FVisibleSurfaceSize;  // the surface size FVisible was computed for
    mutable bool FVisibleValid = false;
};

using HDC = TDeviceContext*;

// Keeps a context's state (origin, clip, text state) for one scope and
// restores it however the scope ends, also when drawing throws.
class TSavedDCState {
public:
    explicit TSavedDCState(HDC dc) : FDC(dc), FLevel(dc->SaveDC()) {}
    ~TSavedDCState() { FDC->RestoreDC(FLevel); }
    TSavedDCState(const TSavedDCState&) = delete;
    TSavedDCState& operator=(const TSavedDCState&) = delete;

private:
    HDC FDC;
    int FLevel;
};

// Combines a source colour with a destination pixel by a binary raster
// operation; both and the result are pixels.
TPixel ApplyRop2(TRop2 rop, TPixel pen, TPixel dest);
