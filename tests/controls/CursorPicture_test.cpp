/*
 * Checks CursorFromRows, which builds a 32-by-32 TCursorImage from text rows and a hot spot: each
 * character picks a pixel kind, and columns past a short row stay transparent. Unknown characters,
 * rows over 32 wide and more than 32 rows all throw.
 */
#include "platform/base/Exception.h"
#include "platform/controls/CursorPicture.h"

#include <gtest/gtest.h>

TEST(CursorPicture, ShortRowsAreTransparentToTheRight)
{
    const TCursorImage image = CursorFromRows({"Xo", "", " ~"}, {1, 2});
    EXPECT_EQ(image.Shape, TCursorImage::Custom);
    EXPECT_EQ(image.HotSpot, (TPoint{1, 2}));
    EXPECT_EQ(image.Pixels[0], TCursorImage::Black);
    EXPECT_EQ(image.Pixels[1], TCursorImage::White);
    // Index 2 is column 2 of the first row, past the end of "Xo".
    EXPECT_EQ(image.Pixels[2], TCursorImage::Transparent);
    // Pixels is row-major with 32 per row, so index 2*32+1 is row 2, column 1, where the '~'
    // stands.
    EXPECT_EQ(image.Pixels[2 * 32 + 1], TCursorImage::Inverted);
}

TEST(CursorPicture, RefusesRowsItCannotRead)
{
    // 'B' is none of the characters the reader takes.
    EXPECT_THROW(CursorFromRows({"X", "XoB"}, {0, 0}), Exception);
    EXPECT_THROW(CursorFromRows({std::string(33, 'X')}, {0, 0}), Exception);
    const std::string row(32, 'X');
    EXPECT_NO_THROW(CursorFromRows({row}, {0, 0}));
    EXPECT_THROW(CursorFromRows({row, row, row, row, row, row, row, row, row, row, row, row, row, row, row, row, row,
                                 row, row, row, row, row, row, row, row, row, row, row, row, row, row, row, row},
                                {0, 0}),
                 Exception);
}
