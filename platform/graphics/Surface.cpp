/*
 * Size checks, resizing that keeps the overlapping top-left pixels, and a rectangle fill clipped
 * to the surface.
 */
#include "platform/graphics/Surface.h"

#include "platform/base/Exception.h"

#include <algorithm>
#include <string>

void TSurface::CheckSize(int width, int height)
{
    // The product is computed in long long, so it cannot overflow: 32767 x 32767 is about 1.07e9
    // pixels, above MaxPixels, and is rejected.
    if (width < 0 || height < 0 || width > MaxDimension || height > MaxDimension ||
        static_cast<long long>(width) * height > MaxPixels)
        throw EOutOfResources("Picture size " + std::to_string(width) + " x " + std::to_string(height) +
                              " is out of range");
}

TSurface::TSurface(int width, int height, TPixel fill)
{
    SetSize(width, height, fill);
}

void TSurface::SetSize(int width, int height, TPixel fill)
{
    CheckSize(width, height);
    if (width == FWidth && height == FHeight) return;
    std::vector<TPixel> pixels(static_cast<std::size_t>(width) * height, fill);
    const int keepW = std::min(width, FWidth);
    const int keepH = std::min(height, FHeight);
    // Row(y) still uses the old FWidth here, because the fields change only after the swap.
    for (int y = 0; y < keepH; ++y) std::copy_n(Row(y), keepW, pixels.data() + static_cast<std::size_t>(y) * width);
    FPixels.swap(pixels);
    FWidth = width;
    FHeight = height;
}

void TSurface::Fill(const TRect& r, TPixel p)
{
    const TRect area = Intersection(r, BoundsRect());
    // An empty intersection makes this loop do nothing.
    for (int y = area.Top; y < area.Bottom; ++y) std::fill(Row(y) + area.Left, Row(y) + area.Right, p);
}
