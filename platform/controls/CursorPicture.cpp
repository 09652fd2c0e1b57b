/*
 * Builds the 32 x 32 two-colour pictures for cursors the display has no shape for, either from
 * text rows passed to CursorFromRows or by plotting pixels straight into the image through Set.
 * The two drag pictures start from the shared arrow rows and then stamp one or two sheets of paper
 * over them. The no-drop picture is computed from each pixel's distance to its centre. Every
 * picture is marked Custom and carries its own hot spot.
 */
#include "platform/controls/CursorPicture.h"

#include "platform/base/Exception.h"

#include <cmath>
#include <string>

namespace {

// Pixels are stored row by row, 32 to a row, so (x, y) lives at y * 32 + x. Points off the 32 x 32
// grid are dropped without error, so the shapes below need no clipping of their own.
void Set(TCursorImage& image, int x, int y, TCursorImage::TPixel value)
{
    if (x >= 0 && y >= 0 && x < 32 && y < 32) image.Pixels[static_cast<std::size_t>(y * 32 + x)] = value;
}

// The arrow pointer of the drag cursors, tip at (0, 0), with a white body.
const std::initializer_list<std::string_view> kArrowRows = {
    "X",          "XX",         "XoX",        "XooX",       "XoooX",      "XooooX",
    "XoooooX",    "XooooooX",   "XoooooooX",  "XooooooooX", "XoooooXXXXX", "XooXooX",
    "XoX XooX",   "XX  XooX",   "X    XooX",  "     XooX",  "      XX",
};

// A small sheet of paper below and to the right of the arrow.
void AddDocument(TCursorImage& image, int left, int top)
{
    // An 8 x 10 sheet whose outermost ring of pixels is black and whose inside is white; placed at
    // (8, 18) it covers x 8 to 15 and y 18 to 27.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool edge = x == 0 || y == 0 || x == 7 || y == 9;
            Set(image, left + x, top + y, edge ? TCursorImage::Black : TCursorImage::White);
        }
}

}  // namespace

TCursorImage CursorFromRows(std::initializer_list<std::string_view> rows, TPoint hotSpot)
{
    TCursorImage image;
    image.Shape = TCursorImage::Custom;
    image.HotSpot = hotSpot;
    // y counts rows from 0, so the exception names the first row ReadCursorRow refused. The hot
    // spot is stored as given, without a check that it lies on the grid.
    int y = 0;
    for (std::string_view row : rows) {
        if (!ReadCursorRow(image, y, row))
            throw Exception("Row " + std::to_string(y) + " of a cursor picture is not a row of up to 32 pixels");
        ++y;
    }
    return image;
}

TCursorImage DragCursorPicture()
{
    // The tip of the arrow is the hot spot, so the point of the drag is where the arrow points.
    TCursorImage image = CursorFromRows(kArrowRows, {0, 0});
    AddDocument(image, 8, 18);
    return image;
}

TCursorImage MultiDragCursorPicture()
{
    TCursorImage image = CursorFromRows(kArrowRows, {0, 0});
    // The back sheet goes on first, three pixels right and down (x 11 to 18, y 21 to 30). The
    // front sheet drawn after it overwrites the overlap, so it looks stacked on top.
    AddDocument(image, 11, 21);
    AddDocument(image, 8, 18);
    return image;
}

TCursorImage NoDropCursorPicture()
{
    // A ring with a bar from top left to bottom right, white outlined.
    TCursorImage image;
    image.Shape = TCursorImage::Custom;
    image.HotSpot = {8, 8};
    const double cx = 8.0, cy = 8.0;
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 18; ++x) {
            // d picks the ring: from 5.5 to 8.5 it is black, and from 8.5 to 9.5 it is the white
            // outline. bar is the distance from the diagonal through (8, 8), where x - 8 equals y
            // - 8; inside the ring (d < 6) pixels within 1.5 of it form the bar. For example (7,
            // 6) has d 2.24 and bar 0.71, so it is bar, and (17, 8) has d 9, so it is outline.
            const double d = std::hypot(x - cx, y - cy);
            const double bar = std::abs((x - cx) - (y - cy)) / std::sqrt(2.0);
            if ((d >= 5.5 && d <= 8.5) || (d < 6.0 && bar <= 1.5))
                Set(image, x, y, TCursorImage::Black);
            else if (d > 8.5 && d <= 9.5)
                Set(image, x, y, TCursorImage::White);
        }
    return image;
}

TCursorImage HorizontalSplitCursorPicture()
{
    // Eight empty rows push the picture down. The hot spot (11, 13) lies in the widest row, on the
    // blank column 11 between the two halves.
    return CursorFromRows({"", "", "", "", "", "", "", "",
                           "      oXXo oXXo",
                           "      oXXo oXXo",
                           "   o  oXXo oXXo  o",
                           "  oX  oXXo oXXo  Xo",
                           " oXXooooXXo oXXooooXXo",
                           "oXXXXXXXXXo oXXXXXXXXXo",
                           " oXXooooXXo oXXooooXXo",
                           "  oX  oXXo oXXo  Xo",
                           "   o  oXXo oXXo  o",
                           "      oXXo oXXo",
                           "      oXXo oXXo"},
                          {11, 13});
}

TCursorImage VerticalSplitCursorPicture()
{
    // The hot spot (11, 12) is on the empty row between the two bars, in column 11 under the arrow
    // tips.
    return CursorFromRows({"", "", "",
                           "           o",
                           "          oXo",
                           "         oXXXo",
                           "        oXXXXXo",
                           "          XXX",
                           "   ooooooooXoooooooo",
                           "   XXXXXXXXXXXXXXXXX",
                           "   XXXXXXXXXXXXXXXXX",
                           "   ooooooooooooooooo",
                           "",
                           "   ooooooooooooooooo",
                           "   XXXXXXXXXXXXXXXXX",
                           "   XXXXXXXXXXXXXXXXX",
                           "   ooooooooXoooooooo",
                           "          XXX",
                           "        oXXXXXo",
                           "         oXXXo",
                           "          oXo",
                           "           o"},
                          {11, 12});
}
