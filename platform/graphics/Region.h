#pragma once

#include "platform/base/Types.h"

#include <vector>

// An area made of disjoint rectangles: the clip and update regions of device
// contexts and windows. Operations keep the rectangles disjoint, so filling
// each one writes every pixel of the area exactly once.
class TRegion {
public:
    TRegion() = default;
    explicit TRegion(const TRect& rect) { Union(rect); }

    bool IsEmpty() const { return FRects.empty(); }
    const std::vector<TRect>& Rects() const { return FRects; }
    TRect Bounds() const;
    bool Contains(TPoint p) const;
    bool Intersects(const TRect& rect) const;

    void Clear() { FRects.clear(); }
    void Union(const TRect& rect);
    void Union(const TRegion& other);
    void Intersect(const TRect& rect);
    void Intersect(const TRegion& other);
    void Subtract(const TRect& rect);
    void Subtract(const TRegion& other);
    void Offset(int dx, int dy);

    friend bool operator==(const TRegion& a, const TRegion& b);

private:
    std::vector<TRect> FRects;
};
