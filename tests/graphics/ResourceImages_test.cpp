/*
 * Tests loading bitmaps and image lists from named resources, including ones registered during the
 * test with RegisterTestResource. A failed load must leave its target as it was: the bitmap keeps
 * its size, and the image list keeps its images and raises no change notice. An image list cuts a
 * strip into square images, and the mask colour decides which pixels show the background passed to
 * GetBitmap.
 */
#include "platform/base/Exception.h"
#include "platform/graphics/ImageList.h"
#include "tests/support/PixelProbe.h"
#include "tests/support/TestResources.h"

#include <gtest/gtest.h>

namespace {

// Serialises a blank bitmap of the given size, giving well-formed image bytes that can be
// registered as a resource of any type.
std::vector<std::uint8_t> BmpBytes(int width, int height)
{
    TBitmap bitmap(width, height);
    TMemoryStream stream;
    bitmap.SaveToStream(stream);
    return stream.Bytes();
}

// An image list that counts its change notices.
struct TCountingList {
    explicit TCountingList(int size) : List(size, size)
    {
        // The handler captures this, so an instance is used in place; a copy would still count
        // into the original's Changes.
        List.OnChange = [this](TObject*) { ++Changes; };
    }
    TImageList List;
    int Changes = 0;
};

}  // namespace

TEST(ResourceImages, ABitmapLoadsFromItsResource)
{
    TBitmap bitmap;
    bitmap.LoadFromResourceName("bitmap1");
    EXPECT_EQ(bitmap.Width(), 160);
    EXPECT_EQ(bitmap.Height(), 16);
}

TEST(ResourceImages, AMissingOrBadResourceLeavesTheBitmapAsItWas)
{
    RegisterTestResource(TResourceType::Bitmap, "ResourceImages.NotABmp", "BM but nothing more");
    // These are valid bitmap bytes registered as a cursor, so only the resource type can make the
    // bitmap load fail.
    RegisterTestResource(TResourceType::Cursor, "ResourceImages.ACursor", BmpBytes(4, 4));
    TBitmap bitmap(3, 2);
    try {
        bitmap.LoadFromResourceName("ResourceImages.Missing");
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Resource ResourceImages.Missing not found");
    }
    EXPECT_THROW(bitmap.LoadFromResourceName("ResourceImages.ACursor"), Exception);  // a cursor, not a bitmap
    EXPECT_THROW(bitmap.LoadFromResourceName("ResourceImages.NotABmp"), EInvalidGraphic);
    // After all three failures the bitmap must still have the size it was built with.
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Height(), 2);
}

TEST(ResourceImages, AnImageListCutsTheBuiltInStripsWithFuchsiaTransparent)
{
    const struct {
        const char* Name;
        int Size;
        int Count;
    } strips[] = {{"BITMAP1", 16, 10}, {"BITMAP2", 32, 10}, {"SMALLIMAGES", 16, 13}, {"LARGEIMAGES", 32, 13}};
    for (const auto& s : strips) {
        SCOPED_TRACE(s.Name);
        TBitmap strip;
        strip.LoadFromResourceName(s.Name);
        TCountingList images(s.Size);
        // Loading one image first means ResourceLoad has to replace existing content, and
        // resetting the counter afterwards leaves only ResourceLoad's notices to count.
        images.List.AddMasked(strip, clDefault);  // something to replace
        images.Changes = 0;

        ASSERT_TRUE(images.List.ResourceLoad(TResourceType::Bitmap, s.Name, clFuchsia));
        // The whole load must raise exactly one change notice, not one per image.
        EXPECT_EQ(images.Changes, 1);
        ASSERT_EQ(images.List.Count(), s.Count);

        // Every image shows the strip's pixels, its fuchsia ones as the
        // background; each icon has both kinds.
        const PixelProbe source(strip);
        for (int i = 0; i < s.Count; ++i) {
            TBitmap image;
            // Drawing onto aqua lets the check tell masked pixels from drawn ones.
            images.List.GetBitmap(i, image, clAqua);
            const PixelProbe probe(image);
            int transparent = 0, opaque = 0;
            for (int y = 0; y < s.Size; ++y)
                for (int x = 0; x < s.Size; ++x) {
                    // Image i starts at strip column i times the size: with size 16, pixel 5 of
                    // image 3 is strip column 53.
                    const TColor drawn = source.At(i * s.Size + x, y);
                    const bool clear = drawn == clFuchsia;
                    (clear ? transparent : opaque) += 1;
                    ASSERT_EQ(probe.At(x, y), clear ? clAqua : drawn) << "image " << i << " at " << x << ", " << y;
                }
            EXPECT_GT(transparent, 0) << "image " << i;
            EXPECT_GT(opaque, 0) << "image " << i;
        }
    }
}

TEST(ResourceImages, AnImageListWithoutMaskColourKeepsEveryPixel)
{
    TImageList images(16, 16);
    ASSERT_TRUE(images.ResourceLoad(TResourceType::Bitmap, "BITMAP1", clNone));
    TBitmap image;
    images.GetBitmap(0, image, clAqua);
    // With clNone no pixel is masked, so no aqua background shows through and the strip's fuchsia
    // pixels stay as they are.
    EXPECT_EQ(PixelProbe(image).Count({0, 0, 16, 16}, clAqua), 0);
    EXPECT_GT(PixelProbe(image).Count({0, 0, 16, 16}, clFuchsia), 0);
}

TEST(ResourceImages, AnImageListKeepsItsImagesWhenTheResourceCannotServe)
{
    RegisterTestResource(TResourceType::Bitmap, "ResourceImages.Garbage", "not a picture");
    RegisterTestResource(TResourceType::Bitmap, "ResourceImages.Narrow", BmpBytes(15, 16));
    TCountingList images(16);
    ASSERT_TRUE(images.List.ResourceLoad(TResourceType::Bitmap, "SMALLIMAGES", clFuchsia));
    images.Changes = 0;

    // Each case fails for its own reason: a missing name, bytes that are no image, a bitmap 15
    // pixels wide that holds no whole 16-pixel image, a cursor-type resource, and a bitmap name
    // requested under another resource type.
    const struct {
        TResourceType Type;
        const char* Name;
    } cases[] = {
        {TResourceType::Bitmap, "ResourceImages.Missing"},
        {TResourceType::Bitmap, "ResourceImages.Garbage"},
        {TResourceType::Bitmap, "ResourceImages.Narrow"},
        {TResourceType::Cursor, "OUTNODROP"},
        {TResourceType::Description, "BITMAP1"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(images.List.ResourceLoad(c.Type, c.Name, clFuchsia)) << c.Name;
        // 13 is the count SMALLIMAGES gave above, and a failed load must keep it.
        EXPECT_EQ(images.List.Count(), 13) << c.Name;
    }
    EXPECT_EQ(images.Changes, 0);
}
