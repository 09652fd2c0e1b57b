/*
 * Writes surfaces as 4-bit BMP files into memory streams and reads them back to check the file
 * layout, the colour mapping and the refusal of empty input. Written and ReadBack are the two
 * halves of every round trip, joined through the byte vector that TMemoryStream hands over.
 */
#include "platform/base/Exception.h"
#include "platform/graphics/BmpCodec.h"

#include <gtest/gtest.h>

namespace {

// Index order matters here, since the first test picks colours by position and expects each one
// back exactly.
constexpr TColor kStandardColors[] = {clBlack, clMaroon, clGreen,  clOlive, clNavy,    clPurple, clTeal, clGray,
                                      clSilver, clRed,   clLime,   clYellow, clBlue,   clFuchsia, clAqua, clWhite};

// Returns the whole encoded file, headers included, so tests can check sizes and header bytes
// directly.
std::vector<std::uint8_t> Written(const TSurface& surface)
{
    TMemoryStream stream;
    WriteBmp4Bit(surface, stream);
    return stream.Bytes();
}

// Takes the bytes by value so they can be moved into the stream without a copy.
TSurface ReadBack(std::vector<std::uint8_t> bytes)
{
    TMemoryStream stream(std::move(bytes));
    return ReadBmp(stream);
}

}  // namespace

TEST(BmpWrite4Bit, KeepsTheSixteenStandardColours)
{
    // An odd width leaves half a byte and padding at the end of each row.
    TSurface surface(17, 3);
    // Colour index (x + y * 5) % 16 shifts each row by five. With 17 columns every row holds all
    // sixteen colours. For example, x = 16, y = 2 gives 26 % 16 = 10, which is clLime.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 17; ++x) surface.SetPixel(x, y, PixelFromRGB(kStandardColors[(x + y * 5) % 16]));

    const std::vector<std::uint8_t> bytes = Written(surface);
    // 17 pixels at 4 bits each are 68 bits, 8.5 bytes; this rounds up to 9 and is padded to the
    // next multiple of four, 12.
    const std::size_t stride = 12;  // 17 half-bytes, padded to four bytes
    // 14-byte file header, 40-byte info header, a 16-entry palette of 4 bytes each and 3 rows of
    // 12 bytes: 154 bytes in all.
    EXPECT_EQ(bytes.size(), 14u + 40u + 16u * 4u + 3u * stride);
    // Offset 28 is the bit-count field: 14 bytes into the 40-byte info header, which starts after
    // the 14-byte file header.
    EXPECT_EQ(bytes[28], 4);  // bits per pixel

    const TSurface back = ReadBack(bytes);
    ASSERT_EQ(back.Width(), 17);
    ASSERT_EQ(back.Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 17; ++x) EXPECT_EQ(back.Pixel(x, y), surface.Pixel(x, y)) << x << ", " << y;
}

// Each drawn colour lies off the palette and must come back as the palette entry the writer judges
// nearest.
TEST(BmpWrite4Bit, TakesTheNearestStandardColourForAnyOther)
{
    const struct {
        TColor Drawn, Written;
    } cases[] = {
        {RGB(250, 10, 245), clFuchsia}, {RGB(100, 100, 100), clGray}, {RGB(200, 190, 200), clSilver},
        {RGB(30, 20, 40), clBlack},     {RGB(0, 0, 150), clNavy},     {RGB(255, 220, 60), clYellow},
    };
    // One row with one pixel per case, so pixel i carries case i.
    TSurface surface(static_cast<int>(std::size(cases)), 1);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        surface.SetPixel(static_cast<int>(i), 0, PixelFromRGB(cases[i].Drawn));
    const TSurface back = ReadBack(Written(surface));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(RGBFromPixel(back.Pixel(static_cast<int>(i), 0)), cases[i].Written) << "case " << i;
}

TEST(BmpWrite4Bit, RefusesAnEmptyPicture)
{
    TMemoryStream stream;
    EXPECT_THROW(WriteBmp4Bit(TSurface(), stream), EInvalidGraphic);
    // The stream stays empty, so the size check on the surface comes before anything is written.
    EXPECT_EQ(stream.Size(), 0);
}
