#include "pack/outbar/GroupBarLayout.h"

namespace {

// A button answers for its slot: the rows of its face and gap moved one row
// down, from the row below its face's top to the last row of its gap.
bool InSlot(const TRect& face, int height, int y)
{
    return face.Top < y && y <= face.Top + height;
}

}  // namespace

int TGroupBarLayout::ButtonAt(TPoint p) const
{
    // The column just right of the inner area still counts.
    if (p.X < Inner.Left || p.X > Inner.Right) return -1;
    const int count = static_cast<int>(Faces.size());
    // Above the page only the upper stack answers, even where the stacks of
    // a bar too low for its buttons overlap; the lower stack ends a row
    // short of the inner area's bottom.
    int first = 0, last = -1;
    if (Inner.Top < p.Y && p.Y < Page.Top) {
        last = Active;
    } else if (Page.Bottom < p.Y && p.Y < Inner.Bottom - 1) {
        first = Active + 1;
        last = count - 1;
    }
    for (int i = first; i <= last; ++i)
        if (InSlot(Faces[static_cast<std::size_t>(i)], Heights[static_cast<std::size_t>(i)], p.Y)) return i;
    return -1;
}

TRect TGroupBarLayout::DrawnArea(int index) const
{
    const TRect& face = Faces[static_cast<std::size_t>(index)];
    // The last button has no gap: below it lies the border. (The open
    // button draws only the border column of its gap; the area counts the
    // whole gap, which no other button draws into but in a bar too low for
    // its buttons.)
    const bool hasGap = index != static_cast<int>(Faces.size()) - 1;
    return {face.Left - 1, face.Top, face.Right, face.Bottom + (hasGap ? ButtonSpace : 0)};
}
