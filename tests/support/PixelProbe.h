#pragma once

#include "platform/graphics/Bitmap.h"

#include <string>

// Reads pixels of a bitmap as TColor values and describes areas for test
// messages.
class PixelProbe {
public:
    explicit PixelProbe(const TBitmap& bitmap) : FSurface(bitmap.Surface()) {}
    explicit PixelProbe(const TSurface& surface) : FSurface(surface) {}

    TColor At(int x, int y) const { return RGBFromPixel(FSurface.Pixel(x, y)); }

    // True when every pixel of `r` (cut to the surface) has colour `c`.
    bool AllOf(const TRect& r, TColor c) const
    {
        const TRect area = Intersection(r, FSurface.BoundsRect());
        for (int y = area.Top; y < area.Bottom; ++y)
            for (int x = area.Left; x < area.Right; ++x)
                if (At(x, y) != ColorToRGB(c)) return false;
        return true;
    }

    int Count(const TRect& r, TColor c) const
    {
        int n = 0;
        const TRect area = Intersection(r, FSurface.BoundsRect());
        for (int y = area.Top; y < area.Bottom; ++y)
            for (int x = area.Left; x < area.Right; ++x) n += At(x, y) == ColorToRGB(c);
        return n;
    }

    // The bounds of the pixels that differ from `background`; empty if none.
    TRect InkBounds(TColor background) const
    {
        TRect ink;
        for (int y = 0; y < FSurface.Height(); ++y)
            for (int x = 0; x < FSurface.Width(); ++x)
                if (At(x, y) != ColorToRGB(background)) ink = UnionBounds(ink, {x, y, x + 1, y + 1});
        return ink;
    }

private:
    const TSurface& FSurface;
};

inline std::string ToString(const TRect& r)
{
    return "(" + std::to_string(r.Left) + ", " + std::to_string(r.Top) + ", " + std::to_string(r.Right) + ", " +
           std::to_string(r.Bottom) + ")";
}
