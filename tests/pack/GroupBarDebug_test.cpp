/*
 * Builds a three-group bar with coloured groups, lets it paint, and prints its geometry and
 * top-left pixels for inspection; it asserts nothing.
 */
#include "tests/pack/GroupBarFixture.h"
#include <cstdio>
class GroupBarDebug : public GroupBarFixture {};
TEST_F(GroupBarDebug, Dump)
{
    TZvGroupBar* bar = MakeBar(3);
    ColourGroups(bar);
    Settle();
    TRect c = bar->ClientRect();
    std::printf("client %d %d %d %d bs %d bounds %d %d %d %d font %d\n", c.Left, c.Top, c.Right, c.Bottom, (int)bar->BorderStyle(),
        bar->Left(), bar->Top(), bar->Width(), bar->Height(), bar->Font().Height());
    TRect g = bar->Groups(0)->BoundsRect();
    std::printf("group0 %d %d %d %d color %06x\n", g.Left, g.Top, g.Right, g.Bottom, (unsigned)bar->Groups(0)->Color());
    TPoint o = bar->ClientOrigin();
    std::printf("origin %d %d\n", o.X, o.Y);
    // Rows 0-29 by columns 0-7 take in the border column, button 0's face, its bottom line at row
    // 22 and the first rows of the page.
    for (int y = 0; y < 30; ++y) { for (int x = 0; x < 8; ++x) std::printf("%06x ", (unsigned)Pixel(bar, x, y)); std::printf("\n"); }
}
