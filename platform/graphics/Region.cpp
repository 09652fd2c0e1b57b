#include "platform/graphics/Region.h"

namespace {

// Appends the parts of `r` outside `cut` (at most four rectangles).
void AppendDifference(std::vector<TRect>& out, const TRect& r, const TRect& cut)
{
    const TRect overlap = Intersection(r, cut);
    if (overlap.IsEmpty()) {
        out.push_back(r);
        return;
    }
    if (r.Top < overlap.Top) out.push_back({r.Left, r.Top, r.Right, overlap.Top});
    if (overlap.Bottom < r.Bottom) out.push_back({r.Left, overlap.Bottom, r.Right, r.Bottom});
    if (r.Left < overlap.Left) out.push_back({r.Left, overlap.Top, overlap.Left, overlap.Bottom});
    if (overlap.Right < r.Right) out.push_back({overlap.Right, overlap.Top, r.Right, overlap.Bottom});
}

// The area of a disjoint set of rectangles.
long long Area(const std::vector<TRect>& rects)
{
    long long area = 0;
    for (const auto& r : rects) area += static_cast<long long>(r.Width()) * r.Height();
    return area;
}

}  // namespace

TRect TRegion::Bounds() const
{
    TRect bounds;
    for (const auto& r : FRects) bounds = UnionBounds(bounds, r);
    return bounds;
}

bool TRegion::Contains(TPoint p) const
{
    for (const auto& r : FRects)
        if (r.Contains(p)) return true;
    return false;
}

bool TRegion::Intersects(const TRect& rect) const
{
    for (const auto& r : FRects)
        if (!Intersection(r, rect).IsEmpty()) return true;
    return false;
}

void TRegion::Union(const TRect& rect)
{
    if (rect.IsEmpty()) return;
    // Add only the parts of `rect` not already covered.
    std::vector<TRect> pieces{rect};
    for (const auto& existing : FRects) {
        std::vector<TRect> next;
        for (const auto& piece : pieces) AppendDifference(next, piece, existing);
        pieces.swap(next);
        if (pieces.empty()) return;
    }
    FRects.insert(FRects.end(), pieces.begin(), pieces.end());
}

void TRegion::Union(const TRegion& other)
{
    for (const auto& r : other.FRects) Union(r);
}

void TRegion::Intersect(const TRect& rect)
{
    // In place: every context handed out is cut this way, and a new vector
    // each time would be an allocation per window painted.
    auto kept = FRects.begin();
    for (const auto& r : FRects) {
        const TRect overlap = Intersection(r, rect);
        if (!overlap.IsEmpty()) *kept++ = overlap;
    }
    FRects.erase(kept, FRects.end());
}

void TRegion::Intersect(const TRegion& other)
{
    std::vector<TRect> kept;
    for (const auto& a : FRects)
        for (const auto& b : other.FRects) {
            const TRect overlap = Intersection(a, b);
            if (!overlap.IsEmpty()) kept.push_back(overlap);
        }
    FRects.swap(kept);
}

void TRegion::Subtract(const TRect& rect)
{
    // Cutting out a child or sibling that does not reach the region is
    // common; it leaves the rectangles as they are.
    if (!Intersects(rect)) return;
    std::vector<TRect> kept;
    for (const auto& r : FRects) AppendDifference(kept, r, rect);
    FRects.swap(kept);
}

void TRegion::Subtract(const TRegion& other)
{
    for (const auto& r : other.FRects) Subtract(r);
}

void TRegion::Offset(int dx, int dy)
{
    for (auto& r : FRects) r = OffsetRect(r, dx, dy);
}

bool operator==(const TRegion& a, const TRegion& b)
{
    // Two disjoint sets cover the same area when each lies inside the other.
    if (Area(a.FRects) != Area(b.FRects)) return false;
    TRegion rest = a;
    rest.Subtract(b);
    return rest.IsEmpty();
}
