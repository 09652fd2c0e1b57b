#pragma once

#include "platform/base/Types.h"
#include "platform/graphics/Color.h"

#include <vector>

// A rectangle of 32-bit pixels, row after row from the top. Every drawing
// target (bitmaps, window back buffers) is one of these.
class TSurface {
public:
    // Limits that keep a hostile file or a wrong size from exhausting memory.
    static constexpr int MaxDimension = 32767;
    static constexpr long long MaxPixels = 64LL * 1024 * 1024;

    TSurface() = default;
    TSurface(int width, int height, TPixel fill = 0xFFFFFF);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Empty() const { return FWidth == 0 || FHeight == 0; }
    TRect BoundsRect() const { return {0, 0, FWidth, FHeight}; }

    // Changes the size keeping the overlapping pixels; new pixels get `fill`.
    // A size beyond the limits raises EOutOfResources.
    void SetSize(int width, int height, TPixel fill = 0xFFFFFF);

    TPixel* Row(int y) { return FPixels.data() + static_cast<std::size_t>(y) * FWidth; }
    const TPixel* Row(int y) const { return FPixels.data() + static_cast<std::size_t>(y) * FWidth; }
    TPixel Pixel(int x, int y) const { return Row(y)[x]; }
    void SetPixel(int x, int y, TPixel p) { Row(y)[x] = p; }
    const std::vector<TPixel>& Pixels() const { return FPixels; }

    // Fills the part of `r` that lies on the surface.
    void Fill(const TRect& r, TPixel p);

    static void CheckSize(int width, int height);

private:
    int FWidth = 0;
    int FHeight = 0;
    std::vector<TPixel> FPixels;
};
