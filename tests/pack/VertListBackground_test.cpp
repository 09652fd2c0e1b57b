/*
 * Tests how an empty vertical list view paints its background in each mode: tiled, centred and
 * stretched pictures, horizontal and vertical gradients, and the list's plain colour when a
 * picture mode has no picture. Most tests fill a picture whose pixels encode their own coordinates
 * as colours. They set picture and mode, call Settle, and then read screen pixels to see which
 * picture pixel landed where. Other tests check which setters leave a repaint pending, painting
 * into a caller's device context, and that a failed load keeps the old picture and mode.
 */
#include "tests/pack/VertListFixture.h"

#include "platform/base/Exception.h"
#include "platform/core/Painting.h"

#include <cstdio>
#include <fstream>

namespace {

// An empty list of 100 x 70 client pixels on a colour of its own.
class VertListBackground : public VertListFixture {
protected:
    // Builds a list with no items and 100 x 70 client pixels on yellow, so any pixel no background
    // covers reads back as yellow; Settle runs before returning, as every test does before reading
    // pixels.
    TZvVertListView* MakeEmptyList()
    {
        TZvVertListView* list = MakeList(0, 100, 70);
        list->SetColor(clYellow);
        Settle();
        return list;
    }

    // A picture whose pixel (x, y) is RGB(x, y, 0), so each screen pixel
    // tells which picture pixel landed there.
    static void FillWithCoordinates(TBitmap& bitmap, int width, int height)
    {
        // Red is x and green is y, so widths and heights must stay at most 256 for the code to be
        // unique; the largest picture here is 121 x 91.
        bitmap.SetSize(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) bitmap.Canvas().SetPixel(x, y, RGB(x, y, 0));
    }

    // True while part of the list waits for a repaint, which lets a test tell whether a setter
    // invalidated the list without calling Settle first; the rectangle itself is not used.
    static bool UpdatePending(TZvVertListView* list)
    {
        TRect r;
        return GetUpdateRect(list->Handle(), r);
    }
};

}  // namespace

// With 32 x 32 tiles, screen pixel (64, 33) must show picture pixel (0, 1) and (99, 69) must show
// (3, 5), so tiling starts at (0, 0) with no offset.
TEST_F(VertListBackground, TilesStartAtTheClientOriginAndCoverTheWholeArea)
{
    TZvVertListView* list = MakeEmptyList();
    TBitmap tile;
    FillWithCoordinates(tile, 32, 32);
    list->SetBackground(&tile);
    list->SetBackgroundMode(bkmTile);
    Settle();
    // Points on both sides of a tile seam, plus the last client pixel, where a tile is cut off.
    for (const TPoint p : {TPoint{0, 0}, TPoint{31, 31}, TPoint{32, 0}, TPoint{64, 33}, TPoint{96, 64}, TPoint{99, 69}})
        EXPECT_EQ(Pixel(list, p.X, p.Y), RGB(p.X % 32, p.Y % 32, 0)) << p.X << "," << p.Y;
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
}

TEST_F(VertListBackground, ALargerCentredPictureIsCutOnAllSides)
{
    TZvVertListView* list = MakeEmptyList();
    TBitmap picture;
    FillWithCoordinates(picture, 121, 91);
    list->SetBackground(&picture);
    list->SetBackgroundMode(bkmCenter);
    Settle();
    // Offsets (100 - 121) div 2 = -10 and (70 - 91) div 2 = -10.
    EXPECT_EQ(Pixel(list, 0, 0), RGB(10, 10, 0));
    // Screen (99, 69) plus the 10-pixel offset gives picture pixel (109, 79), so the picture is
    // cut by the same amount on the right and bottom as on the left and top.
    EXPECT_EQ(Pixel(list, 99, 69), RGB(109, 79, 0));

    // A smaller one sits in the middle of the list's colour.
    FillWithCoordinates(picture, 20, 10);
    list->SetBackground(&picture);
    Settle();
    // Offsets (100 - 20) div 2 = 40 and (70 - 10) div 2 = 30, so the picture spans screen x 40..59
    // and y 30..39; the pixels just outside it stay yellow.
    EXPECT_EQ(Pixel(list, 40, 30), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(list, 39, 30), ColorToRGB(clYellow));
    EXPECT_EQ(Pixel(list, 59, 39), RGB(19, 9, 0));
    EXPECT_EQ(Pixel(list, 60, 39), ColorToRGB(clYellow));

    // Stretching maps the 20 x 10 picture onto all 100 x 70 pixels, so the two client corners show
    // picture corners (0, 0) and (19, 9).
    list->SetBackgroundMode(bkmStretch);
    Settle();
    EXPECT_EQ(Pixel(list, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(list, 99, 69), RGB(19, 9, 0));
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
}

// A picture is set on purpose. The checks show that the colour depends only on x in the horizontal
// mode and only on y in the vertical mode, and starts at the begin colour.
TEST_F(VertListBackground, GradientsRunAcrossOrDownAndIgnoreThePicture)
{
    TZvVertListView* list = MakeEmptyList();
    TBitmap picture;
    FillWithCoordinates(picture, 8, 8);
    list->SetBackground(&picture);
    list->SetGradientBeginColor(clRed);
    list->SetGradientEndColor(clBlue);

    list->SetBackgroundMode(bkmGradientHorz);
    Settle();
    EXPECT_EQ(Pixel(list, 0, 0), ColorToRGB(clRed));
    EXPECT_EQ(Pixel(list, 0, 69), ColorToRGB(clRed));
    EXPECT_NE(Pixel(list, 50, 0), ColorToRGB(clRed));
    EXPECT_EQ(Pixel(list, 50, 0), Pixel(list, 50, 69));

    list->SetBackgroundMode(bkmGradientVert);
    Settle();
    EXPECT_EQ(Pixel(list, 99, 0), ColorToRGB(clRed));
    EXPECT_EQ(Pixel(list, 0, 35), Pixel(list, 99, 35));
    EXPECT_NE(Pixel(list, 0, 35), ColorToRGB(clRed));
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
}

// No picture is ever set, so each picture mode falls back to the list's own yellow in both
// corners.
TEST_F(VertListBackground, PictureModesWithoutAPictureShowTheColour)
{
    TZvVertListView* list = MakeEmptyList();
    for (TBackgroundModeGlobal mode : {bkmCenter, bkmStretch, bkmTile}) {
        list->SetBackgroundMode(mode);
        Settle();
        EXPECT_EQ(Pixel(list, 0, 0), ColorToRGB(clYellow)) << mode;
        EXPECT_EQ(Pixel(list, 99, 69), ColorToRGB(clYellow)) << mode;
    }
}

// Checks which changes invalidate the list, using UpdatePending right after the setter and before
// any Settle.
TEST_F(VertListBackground, WhatRepaintsAndWhatDoesNot)
{
    TZvVertListView* list = MakeEmptyList();
    TBitmap picture;
    FillWithCoordinates(picture, 8, 8);
    list->SetBackground(&picture);
    list->SetBackgroundMode(bkmTile);
    Settle();

    // Gradient colours matter only to the gradient modes.
    list->SetGradientBeginColor(clLime);
    // The mode is still bkmTile, so a new gradient colour must not ask for a repaint.
    EXPECT_FALSE(UpdatePending(list));
    list->SetBackgroundMode(bkmGradientVert);
    Settle();
    EXPECT_EQ(Pixel(list, 0, 0), ColorToRGB(clLime));

    // The owned picture repaints the list when its pixels change, whatever
    // the mode.
    list->Background().Canvas().SetPixel(0, 0, clRed);
    EXPECT_TRUE(UpdatePending(list));
    list->SetBackgroundMode(bkmTile);
    Settle();
    // Screen (8, 8) is picture pixel (0, 0) of the second 8 x 8 tile, which was just painted red.
    EXPECT_EQ(Pixel(list, 8, 8), ColorToRGB(clRed));
}

TEST_F(VertListBackground, APaintRequestWithItsOwnContextIsPaintedStraightIntoIt)
{
    TZvVertListView* list = MakeEmptyList();
    list->SetGradientBeginColor(clRed);
    list->SetBackgroundMode(bkmGradientHorz);
    TBitmap target(100, 70);
    // The device context handle goes in WM_PAINT's wParam, so the list paints into the bitmap
    // instead of its window.
    list->Perform(WM_PAINT, reinterpret_cast<std::intptr_t>(target.Canvas().Handle()));
    // The same picture as the window gets.
    Settle();
    // The gradient runs across, so sampling four columns on one row compares the start, middle and
    // end of the bitmap with the window.
    for (int x : {0, 33, 66, 99}) EXPECT_EQ(target.Canvas().Pixel(x, 10), Pixel(list, x, 10)) << x;
    EXPECT_EQ(target.Canvas().Pixel(0, 10), ColorToRGB(clRed));
}

// The file begins with the two letters of a bitmap header but holds only text, so loading fails as
// an invalid graphic; a missing file fails with the base Exception.
TEST_F(VertListBackground, AFileThatIsNotAPictureLeavesPictureAndModeAsTheyWere)
{
    TZvVertListView* list = MakeEmptyList();
    TBitmap picture;
    FillWithCoordinates(picture, 8, 8);
    list->SetBackground(&picture);
    list->SetBackgroundMode(bkmTile);
    const std::string path = testing::TempDir() + "not-a-picture.bmp";
    std::ofstream(path) << "BM this is text";
    EXPECT_THROW(list->LoadBackground(path), EInvalidGraphic);
    EXPECT_THROW(list->LoadBackground(path + ".missing"), Exception);
    std::remove(path.c_str());
    // Both failed loads must leave the tile mode and the 8 x 8 picture in place.
    EXPECT_EQ(list->BackgroundMode(), bkmTile);
    EXPECT_EQ(list->Background().Width(), 8);
    Settle();
    // Screen (9, 9) in the second tile is picture pixel (1, 1), coded as RGB(1, 1, 0).
    EXPECT_EQ(Pixel(list, 9, 9), RGB(1, 1, 0));
}

// Six lists of 100 x 220 side by side, one per mode in the order of modes[]. Odd-numbered lists
// also highlight the selection, item 1 of each is selected, and the pointer over item 0 of the
// second list makes it hot before the screenshot.
TEST_F(VertListBackground, PictureOfEachModeWithAHotAndASelectedItem)
{
    FForm = MakeForm(6 * 110, 230);
    // A light picture with a diagonal, so that tiles and stretching show.
    TBitmap picture(48, 40);
    picture.Canvas().Brush().SetColor(RGB(200, 220, 255));
    picture.Canvas().FillRect({0, 0, 48, 40});
    picture.Canvas().Pen().SetColor(RGB(120, 160, 230));
    picture.Canvas().MoveTo(0, 0);
    picture.Canvas().LineTo(48, 40);
    const TBackgroundModeGlobal modes[] = {bkmNone, bkmGradientHorz, bkmGradientVert, bkmCenter, bkmStretch, bkmTile};
    TImageList* images = MakeImages(32);
    std::vector<TZvVertListView*> lists;
    for (int i = 0; i < 6; ++i) {
        auto* list = new TZvVertListView(FForm);
        list->SetParent(FForm);
        list->SetBounds(5 + i * 110, 5, 100, 220);
        list->SetLargeImages(images);
        list->SetBackground(&picture);
        list->SetBackgroundMode(modes[i]);
        list->SetGradientBeginColor(clNavy);
        list->SetGradientEndColor(clTeal);
        list->SetSunkSelected(true);
        list->SetHighlightSelection(i % 2 == 1);
        AddItems(list, 5);
        list->Items()[1]->SetSelected(true);
        lists.push_back(list);
    }
    Settle();
    MoveTo(lists[1], 50, IconCentre(lists[1]->Items()[0]).Y);
    EXPECT_EQ(lists[1]->HotItem(), lists[1]->Items()[0]);
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
    Screenshot(FForm, "vertlist-backgrounds");
}
