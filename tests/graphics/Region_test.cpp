/*
 * Tests TRegion's set operations through the rectangles it keeps, which must never overlap, and
 * whose summed area must match the expected pixel count.
 */
#include "platform/graphics/Region.h"

#include <gtest/gtest.h>

namespace {

// Sums the areas of the stored rectangles, which equals the covered pixel count only when Disjoint
// holds, so the tests check both. The product is taken in long long so that large rectangles
// cannot overflow int.
long long Area(const TRegion& region)
{
    long long area = 0;
    for (const auto& r : region.Rects()) area += static_cast<long long>(r.Width()) * r.Height();
    return area;
}

bool Disjoint(const TRegion& region)
{
    const auto& rects = region.Rects();
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            if (!Intersection(rects[i], rects[j]).IsEmpty()) return false;
    return true;
}

}  // namespace

TEST(Region, UnionOfOverlappingRectanglesCoversEachPixelOnce)
{
    TRegion region(Rect(0, 0, 10, 10));
    region.Union(Rect(5, 5, 15, 15));
    region.Union(Rect(2, 2, 4, 4));  // already inside
    EXPECT_TRUE(Disjoint(region));
    // The two squares overlap in the 5 by 5 block from (5,5) to (10,10), which must be counted
    // once.
    EXPECT_EQ(Area(region), 100 + 100 - 25);
    EXPECT_EQ(region.Bounds(), Rect(0, 0, 15, 15));
    EXPECT_TRUE(region.Contains({14, 14}));
    EXPECT_FALSE(region.Contains({14, 0}));
}

TEST(Region, SubtractAndIntersect)
{
    TRegion region(Rect(0, 0, 10, 10));
    region.Subtract(Rect(3, 3, 7, 7));
    EXPECT_TRUE(Disjoint(region));
    EXPECT_EQ(Area(region), 100 - 16);
    EXPECT_FALSE(region.Contains({5, 5}));

    region.Intersect(Rect(0, 0, 5, 10));
    // The left half holds 50 pixels, and the hole's columns 3 and 4 over rows 3 to 6 remove 8 of
    // them.
    EXPECT_EQ(Area(region), 50 - 8);

    TRegion other(Rect(0, 0, 3, 10));
    region.Intersect(other);
    // The hole starts at column 3, so the strip of columns 0 to 2 is whole and must equal a single
    // rectangle.
    EXPECT_EQ(region, TRegion(Rect(0, 0, 3, 10)));
}

TEST(Region, EqualityComparesTheCoveredArea)
{
    TRegion a(Rect(0, 0, 10, 5));
    a.Union(Rect(0, 5, 10, 10));
    // Two halves and one whole square cover the same pixels, so they must compare equal however
    // the rectangles are split.
    EXPECT_EQ(a, TRegion(Rect(0, 0, 10, 10)));
    EXPECT_FALSE(a == TRegion(Rect(0, 0, 10, 9)));
    TRegion moved = a;
    moved.Offset(1, 0);
    EXPECT_FALSE(a == moved);
}
