/*
 * Tests TImageList: cutting a bitmap strip into fixed-size images, masked drawing by a transparent
 * colour, cropped and embossed disabled drawing, and change notifications through TChangeLink.
 * MakeStrip builds the input strips. The later tests check that links hear each change and detach
 * when either side is destroyed, and that a listener may unregister another one during a
 * notification.
 */
#include "platform/base/Exception.h"
#include "platform/graphics/ImageList.h"
#include "tests/support/PixelProbe.h"

#include <gtest/gtest.h>

namespace {

// A strip of `count` 4 x 3 images: image i is a fuchsia frame around a
// solid block of colour RGB(i * 40, 0, 0), its last column fuchsia too.
std::unique_ptr<TBitmap> MakeStrip(int count, int extraColumns = 0)
{
    // Extra columns widen the strip without adding a whole image, so the leftover width is filled
    // with fuchsia only.
    auto strip = std::make_unique<TBitmap>(count * 4 + extraColumns, 3);
    auto& canvas = strip->Canvas();
    canvas.Brush().SetColor(clFuchsia);
    canvas.FillRect(Rect(0, 0, strip->Width(), 3));
    for (int i = 0; i < count; ++i) {
        canvas.Brush().SetColor(RGB(i * 40, 0, 0));
        // Each block is 3 pixels wide within its 4-pixel cell, which leaves the cell's last column
        // fuchsia.
        canvas.FillRect(Rect(i * 4, 0, i * 4 + 3, 3));
    }
    return strip;
}

}  // namespace

TEST(ImageList, CutsAStripFromLeftToRightAndDropsAPartialImage)
{
    TImageList images(4, 3);
    // A width of 3 * 4 + 2 = 14 holds three whole images, and the last 2 columns are dropped. The
    // return value is the index of the first image added.
    EXPECT_EQ(images.AddMasked(*MakeStrip(3, 2), clFuchsia), 0);
    EXPECT_EQ(images.Count(), 3);
    EXPECT_EQ(images.AddMasked(*MakeStrip(1), clFuchsia), 3);
    EXPECT_EQ(images.Count(), 4);
    EXPECT_EQ(images.AddMasked(TBitmap(3, 3), clFuchsia), -1);  // narrower than one image
}

TEST(ImageList, DrawsThroughTheMask)
{
    TImageList images(4, 3);
    images.AddMasked(*MakeStrip(3), clFuchsia);
    TBitmap target(10, 5);
    target.Canvas().Brush().SetColor(clAqua);
    target.Canvas().FillRect(Rect(0, 0, 10, 5));
    // Image 2 has red value 2 * 40 = 80.
    images.Draw(target.Canvas(), 2, 1, 2);
    PixelProbe probe(target);
    EXPECT_TRUE(probe.AllOf(Rect(2, 1, 5, 4), RGB(80, 0, 0)));
    EXPECT_TRUE(probe.AllOf(Rect(5, 1, 6, 4), clAqua));  // the masked column
    // Only the 3 x 3 block, 9 pixels, is drawn. The masked column lets the aqua show through.
    EXPECT_EQ(probe.Count(Rect(0, 0, 10, 5), RGB(80, 0, 0)), 9);

    images.Draw(target.Canvas(), 0, 0, 7);  // out of range: nothing
    images.Draw(target.Canvas(), 0, 0, -1);
    // Out-of-range indexes draw nothing, so the aqua count stays at 50 - 9 = 41.
    EXPECT_EQ(probe.Count(Rect(0, 0, 10, 5), clAqua), 50 - 9);

    // Cropped drawing shows only the top-left part.
    images.DrawCropped(target.Canvas().Handle(), 6, 0, 2, 1, 1);
    // Only two pixels of image 1's colour, red 40, appear, so the crop leaves out the rest of the
    // image.
    EXPECT_EQ(probe.Count(Rect(0, 0, 10, 5), RGB(40, 0, 0)), 2);
}

TEST(ImageList, DisabledImagesAreEmbossed)
{
    TImageList images(4, 3);
    images.AddMasked(*MakeStrip(1), clFuchsia);  // one black 3 x 3 block
    TBitmap target(8, 8);
    target.Canvas().Brush().SetColor(clBtnFace);
    target.Canvas().FillRect(Rect(0, 0, 8, 8));
    // Image 0's block is black because 0 * 40 = 0, and the false argument asks for the disabled
    // look.
    images.Draw(target.Canvas(), 1, 1, 0, false);
    PixelProbe probe(target);
    EXPECT_TRUE(probe.AllOf(Rect(1, 1, 4, 4), clBtnShadow));
    // The highlight copy sits one pixel down and right of the 3 x 3 shadow, which overlaps it by 4
    // pixels. That leaves 9 - 4 = 5 visible.
    EXPECT_EQ(probe.Count(Rect(0, 0, 8, 8), clBtnHighlight), 5);  // the lit edge below and right
    EXPECT_EQ(probe.Count(Rect(0, 0, 8, 8), clBlack), 0);
}

TEST(ImageList, ChangeLinksHearOfChangesUntilEitherSideIsGone)
{
    auto images = std::make_unique<TImageList>(4, 3);
    TChangeLink link;
    int heard = 0;
    link.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, images.get());
        ++heard;
    };
    images->RegisterChanges(&link);
    images->AddMasked(*MakeStrip(2), clFuchsia);
    images->Delete(0);
    images->Clear();
    images->SetSize(8, 8);
    // Adding, deleting, clearing and resizing each notify once.
    EXPECT_EQ(heard, 4);
    // After Clear, index 0 is out of range and Delete throws.
    EXPECT_THROW(images->Delete(0), Exception);

    {
        TChangeLink shortLived;
        images->RegisterChanges(&shortLived);
    }  // unregisters itself
    images->AddMasked(*MakeStrip(2), clFuchsia);  // one 8 x 8 image
    EXPECT_EQ(heard, 5);

    images.reset();
    // Destroying the list clears the link's sender, so the link does not point to a freed list.
    EXPECT_EQ(link.Sender(), nullptr);
}

TEST(ImageList, ListenerMayUnregisterWhileBeingTold)
{
    TImageList images(4, 3);
    TChangeLink first, second;
    int secondHeard = 0;
    // The first listener removes the second during the same notification. The second must then be
    // skipped, not called through a removed entry.
    first.OnChange = [&](TObject*) { images.UnRegisterChanges(&second); };
    second.OnChange = [&](TObject*) { ++secondHeard; };
    images.RegisterChanges(&first);
    images.RegisterChanges(&second);
    images.AddMasked(*MakeStrip(1), clFuchsia);
    EXPECT_EQ(secondHeard, 0);
    EXPECT_EQ(second.Sender(), nullptr);
}
