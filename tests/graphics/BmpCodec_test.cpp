/*
 * Tests a BMP reader and writer by building files byte by byte, reading them with ReadBmp and
 * comparing the decoded pixels row by row. A TBmpSpec describes a test bitmap. MakeBmp lays it out
 * as a file with TByteWriter, and PackRows supplies the pixel bytes in stored order. Read wraps
 * the bytes in a TMemoryStream, and PixelsOf turns the resulting surface into nested vectors so
 * whole pictures compare in one assertion. Malformed files come from BrokenFiles and are checked
 * through ReadError, which turns any outcome into a string. The last tests check the writer's
 * header fields and that writing and reading back gives the same pixels.
 */
#include "platform/graphics/BmpCodec.h"

#include "platform/base/Exception.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends little-endian values to a byte vector.
class TByteWriter {
public:
    // Appends the low 8 bits of v and returns the writer so calls chain; every wider writer is
    // built from this.
    TByteWriter& U8(unsigned v)
    {
        Data.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    // Writes the low byte first: 0x1234 becomes 34 12. Bits above 16 are dropped by the casts in
    // U8.
    TByteWriter& U16(unsigned v) { return U8(v).U8(v >> 8); }
    // Writes the low half first, so 0x00000428 becomes 28 04 00 00.
    TByteWriter& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    // Converting to unsigned is modulo 2^32, so -2 is written as FE FF FF FF, which is how the
    // signed header fields are stored.
    TByteWriter& I32(std::int32_t v) { return U32(static_cast<std::uint32_t>(v)); }
    TByteWriter& Raw(const Bytes& bytes)
    {
        Data.insert(Data.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // Pads the larger headers out to their declared size after the masks.
    TByteWriter& Zeros(std::size_t n)
    {
        Data.insert(Data.end(), n, 0);
        return *this;
    }
    std::size_t Size() const { return Data.size(); }

    // The file built so far; MakeBmp returns it by value.
    Bytes Data;
};

// What a test bitmap holds; MakeBmp lays it out as a file.
struct TBmpSpec {
    // 12 selects the core layout, and 52 or more puts the masks inside the header. Any other value
    // is written as given, so unsupported sizes such as 64 can be tried.
    std::uint32_t HeaderSize = 40;
    // Signed so that zero and negative widths can be tested; the core header keeps only 16 bits of
    // it.
    std::int32_t Width = 1;
    // Negative means the stored rows run from the top down.
    std::int32_t Height = 1;
    unsigned BitCount = 24;
    // The values the tests use are 0 none, 1 RLE8, 2 RLE4, 3 bitfields, 4 JPEG, 5 PNG and 6
    // bitfields with alpha.
    std::uint32_t Compression = 0;
    // Written into the header as the palette size. 0 leaves the count to the reader, which the
    // short-palette test relies on.
    std::uint32_t ClrUsed = 0;
    std::vector<std::uint32_t> Palette; // 0x00RRGGBB
    std::vector<std::uint32_t> Masks;   // red, green, blue[, alpha]
    Bytes Gap;                          // bytes between the palette and the pixels
    Bytes Pixels;                       // as stored in the file
    // Left empty, MakeBmp writes the true start of the pixels; setting it yields files whose
    // offset disagrees with their layout.
    std::optional<std::uint32_t> OffBits;
    char Signature[2] = {'B', 'M'};
};

// The file header is 14 bytes, followed by the info header, then any masks, the palette, the gap
// and the pixels. For the default 1×1 24-bit spec, the palette and the pixels both start at 54,
// and the file is 54 + 4 = 58 bytes.
Bytes MakeBmp(const TBmpSpec& s)
{
    TByteWriter w;
    // The core header stores its dimensions in 16 bits and its palette entries in 3 bytes instead
    // of 4.
    const bool core = s.HeaderSize == 12;
    // Headers shorter than 52 bytes have no room for masks, so any masks follow as separate
    // fields. With a 40-byte header and three masks, the palette starts at 14 + 40 + 12 = 66.
    const bool masksAfterHeader = !core && s.HeaderSize < 52 && !s.Masks.empty();
    const std::uint32_t paletteStart =
        14 + s.HeaderSize + (masksAfterHeader ? static_cast<std::uint32_t>(4 * s.Masks.size()) : 0);
    // For a core header with 256 colours, this is 14 + 12 + 256 × 3 = 794 plus the gap.
    const std::uint32_t dataStart =
        paletteStart + static_cast<std::uint32_t>(s.Palette.size() * (core ? 3 : 4) + s.Gap.size());
    w.U8(static_cast<std::uint8_t>(s.Signature[0])).U8(static_cast<std::uint8_t>(s.Signature[1]));
    // The size field counts the whole file; the reserved field is 0; the offset points past the
    // gap unless OffBits overrides it.
    w.U32(static_cast<std::uint32_t>(dataStart + s.Pixels.size())).U32(0).U32(s.OffBits.value_or(dataStart));
    w.U32(s.HeaderSize);
    if (core) {
        // Writes width, height, one plane and the bit count, each in 16 bits.
        w.U16(static_cast<unsigned>(s.Width)).U16(static_cast<unsigned>(s.Height)).U16(1).U16(s.BitCount);
    } else {
        w.I32(s.Width).I32(s.Height).U16(1).U16(s.BitCount).U32(s.Compression);
        // The image size is the stored pixel byte count, followed by a fixed resolution for both
        // axes, ClrUsed and an important-colour count of 0.
        w.U32(static_cast<std::uint32_t>(s.Pixels.size())).U32(2835).U32(2835).U32(s.ClrUsed).U32(0);
        // A 52-byte header holds three masks and 56 or more hold four; absent masks are written as
        // 0. The rest is zero-filled, so 124 gives 68 zero bytes after 56.
        if (s.HeaderSize >= 52) {
            const std::size_t maskCount = s.HeaderSize >= 56 ? 4 : 3;
            for (std::size_t i = 0; i < maskCount; ++i) w.U32(i < s.Masks.size() ? s.Masks[i] : 0);
            w.Zeros(s.HeaderSize - 40 - 4 * maskCount);
        }
        // With a 40-byte header, all given masks follow it, so four masks for compression 6 take
        // 16 bytes.
        if (masksAfterHeader)
            for (std::uint32_t m : s.Masks) w.U32(m);
    }
    // Entries are stored blue, green, red, with a zero fourth byte outside the core layout:
    // 0x102030 becomes 30 20 10 00.
    for (std::uint32_t c : s.Palette) {
        w.U8(c).U8(c >> 8).U8(c >> 16);
        if (!core) w.U8(0);
    }
    // The gap lies between palette and pixels; the default offset skips it, so the reader must
    // seek rather than read straight on.
    w.Raw(s.Gap).Raw(s.Pixels);
    return w.Data;
}

// Packs rows of values (in file order) at `bpp` bits each, most significant
// bits first below 8 bits and little-endian above, padding rows to 4 bytes.
Bytes PackRows(unsigned bpp, const std::vector<std::vector<std::uint32_t>>& rows)
{
    // Rows are packed in the order given, which is file order: for bottom-up files the first row
    // is the picture's bottom row.
    Bytes out;
    for (const auto& row : rows) {
        Bytes bytes;
        // Pixel x starts x × bpp bits into the row, counted from the top bit of each byte. At 1
        // bit, x = 9 lands in byte 1 with shift 8 − 1 − 1 = 6. At 4 bits, even x fills the high
        // nibble and odd x the low one.
        if (bpp < 8) {
            // Rounds the bit count up to whole bytes, so ten 1-bit pixels take 2 bytes.
            bytes.assign((row.size() * bpp + 7) / 8, 0);
            for (std::size_t x = 0; x < row.size(); ++x) {
                const std::size_t bit = x * bpp;
                bytes[bit / 8] |= static_cast<std::uint8_t>(row[x] << (8 - bpp - bit % 8));
            }
        } else {
            // Each value is written low byte first in bpp / 8 bytes, so 24-bit 0x112233 is stored
            // 33 22 11, blue first.
            for (std::uint32_t v : row)
                for (unsigned b = 0; b < bpp / 8; ++b) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
        }
        while (bytes.size() % 4) bytes.push_back(0);
        // Each row has already been padded to a multiple of 4 bytes: a 24-bit row of one pixel is
        // 3 bytes plus 1 zero.
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

// Reads with the default pixel limit from a stream over a copy-free view of the test bytes.
TSurface Read(const Bytes& bytes)
{
    TMemoryStream stream(bytes);
    return ReadBmp(stream);
}

// The pixels of a surface, row by row from the top.
std::vector<std::vector<TPixel>> PixelsOf(const TSurface& s)
{
    std::vector<std::vector<TPixel>> rows;
    // Treats Row(y) as the start of Width() contiguous pixels; row 0 is the top of the picture
    // whatever the file order.
    for (int y = 0; y < s.Height(); ++y) rows.emplace_back(s.Row(y), s.Row(y) + s.Width());
    return rows;
}

// EInvalidGraphic is caught first and yields its message; any other std::exception is labelled so
// that a test comparing messages fails visibly.
std::string ReadError(const Bytes& bytes)
{
    try {
        Read(bytes);
    } catch (const EInvalidGraphic& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return std::string("wrong exception: ") + e.what();
    }
    return "no exception";
}

// Colours are 0xRRGGBB: index 1 is 0x800000, 12 is 0x0000FF and 15 is 0xFFFFFF.
const std::vector<std::uint32_t> Palette16 = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                               0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                               0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// The file stores the bottom row first, so surface row 0 is the second packed row. Each 10-bit row
// takes 2 bytes and is padded to 4.
TEST(BmpCodec, ReadsOneBitBottomUp)
{
    TBmpSpec s;
    s.Width = 10; // 10 bits: the row spills into a second byte
    s.Height = 2;
    s.BitCount = 1;
    s.Palette = {0x102030, 0xA0B0C0};
    s.Pixels = PackRows(1, {{1, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {0, 1, 1, 0, 0, 0, 0, 0, 1, 0}});
    const TSurface img = Read(MakeBmp(s));
    ASSERT_EQ(img.Width(), 10);
    ASSERT_EQ(img.Height(), 2);
    const TPixel a = 0x102030, b = 0xA0B0C0;
    EXPECT_EQ(PixelsOf(img), (std::vector<std::vector<TPixel>>{{a, b, b, a, a, a, a, a, b, a}, {b, a, a, a, a, a, a, a, a, b}}));
}

// Five 2-bit pixels take 10 bits: the bytes are 11100100 and 11000000, then two bytes of padding.
TEST(BmpCodec, ReadsTwoBit)
{
    TBmpSpec s;
    s.Width = 5;
    s.Height = 1;
    s.BitCount = 2;
    s.Palette = {0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF};
    s.Pixels = PackRows(2, {{3, 2, 1, 0, 3}});
    EXPECT_EQ(PixelsOf(Read(MakeBmp(s))), (std::vector<std::vector<TPixel>>{{0xFFFFFF, 0xAAAAAA, 0x555555, 0, 0xFFFFFF}}));
}

// Five nibbles take 3 bytes with an unused low nibble at the end. The top row shown first is the
// second packed row, indexes 15 to 11.
TEST(BmpCodec, ReadsFourBitOddWidth)
{
    TBmpSpec s;
    s.Width = 5;
    s.Height = 2;
    s.BitCount = 4;
    s.Palette = Palette16;
    s.Pixels = PackRows(4, {{1, 2, 3, 4, 5}, {15, 14, 13, 12, 11}});
    const TSurface img = Read(MakeBmp(s));
    EXPECT_EQ(PixelsOf(img), (std::vector<std::vector<TPixel>>{{0xFFFFFF, 0x00FFFF, 0xFF00FF, 0x0000FF, 0xFFFF00},
                                                               {0x800000, 0x008000, 0x808000, 0x000080, 0x800080}}));
}

// ClrUsed 3 limits the palette to three 4-byte entries, so the pixels start 12 bytes after the
// header.
TEST(BmpCodec, ReadsEightBitWithShortPalette)
{
    TBmpSpec s;
    s.Width = 4;
    s.Height = 1;
    s.BitCount = 8;
    s.ClrUsed = 3;
    s.Palette = {0x112233, 0x445566, 0x778899};
    s.Pixels = PackRows(8, {{2, 0, 1, 200}});
    // Index 200 lies beyond the three-colour palette and reads as black.
    EXPECT_EQ(PixelsOf(Read(MakeBmp(s))), (std::vector<std::vector<TPixel>>{{0x778899, 0x112233, 0x445566, 0}}));
}

// Only two entries exist, so index 15 has no colour in the file.
TEST(BmpCodec, PaletteIndexBeyondPaletteReadsAsBlack)
{
    TBmpSpec s;
    s.Width = 3;
    s.Height = 1;
    s.BitCount = 4;
    s.ClrUsed = 2;
    s.Palette = {0xFFFFFF, 0x00FF00};
    s.Pixels = PackRows(4, {{1, 15, 0}});
    EXPECT_EQ(PixelsOf(Read(MakeBmp(s))), (std::vector<std::vector<TPixel>>{{0x00FF00, 0, 0xFFFFFF}}));
}

// Without masks, 16 bits read as 5 bits each for red at bits 10 to 14, green at bits 5 to 9 and
// blue at bits 0 to 4. 0x7C00 is therefore pure red.
TEST(BmpCodec, ReadsSixteenBitDefaultFiveFiveFive)
{
    TBmpSpec s;
    s.Width = 3;
    s.Height = 2;
    s.BitCount = 16;
    s.Pixels = PackRows(16, {{0x7C00, 0x03E0, 0x001F}, {0x7FFF, 0x0000, 0x4210}});
    const TSurface img = Read(MakeBmp(s));
    // 16 of 31 scales to 132 of 255.
    EXPECT_EQ(PixelsOf(img), (std::vector<std::vector<TPixel>>{{0xFFFFFF, 0x000000, 0x848484},
                                                               {0xFF0000, 0x00FF00, 0x0000FF}}));
}

// The same masks are placed after a 40-byte header and inside the 52, 56, 108 and 124-byte
// headers; each must decode alike. 0x0400 is bit 10, inside the green field that starts at bit 5,
// so green is 0x20.
TEST(BmpCodec, ReadsSixteenBitFiveSixFiveBitfields)
{
    for (std::uint32_t headerSize : {40u, 52u, 56u, 108u, 124u}) {
        SCOPED_TRACE("header size " + std::to_string(headerSize));
        TBmpSpec s;
        s.HeaderSize = headerSize;
        s.Width = 4;
        s.Height = 1;
        s.BitCount = 16;
        s.Compression = 3;
        s.Masks = {0xF800, 0x07E0, 0x001F};
        s.Pixels = PackRows(16, {{0xF800, 0x07E0, 0x001F, 0x0400}});
        // Green 0x20 of 63 scales to 130.
        EXPECT_EQ(PixelsOf(Read(MakeBmp(s))), (std::vector<std::vector<TPixel>>{{0xFF0000, 0x00FF00, 0x0000FF, 0x008200}}));
    }
}

// 0xAF80 splits into alpha A, red F, green 8 and blue 0. A 4-bit 15 becomes 255 and 8 becomes 136,
// giving 0xFF8800 with alpha dropped.
TEST(BmpCodec, ReadsAlphaBitfieldsAfterInfoHeader)
{
    TBmpSpec s;
    s.Width = 1;
    s.Height = 1;
    s.BitCount = 16;
    s.Compression = 6; // BI_ALPHABITFIELDS: four masks follow the header
    s.Masks = {0x0F00, 0x00F0, 0x000F, 0xF000};
    s.Pixels = PackRows(16, {{0xAF80}});
    EXPECT_EQ(PixelsOf(Read(MakeBmp(s))), (std::vector<std::vector<TPixel>>{{0xFF8800}}));
}

// Each one-pixel row is 3 bytes plus a pad byte, and the three rows come back in reverse order.
TEST(BmpCodec, ReadsTwentyFourBitWithRowPadding)
{
    TBmpSpec s;
    s.Width = 1;
    s.Height = 3;
    s.BitCount = 24;
    s.Pixels = PackRows(24, {{0x112233}, {0x445566}, {0x778899}});
    EXPECT_EQ(PixelsOf(Read(MakeBmp(s))), (std::vector<std::vector<TPixel>>{{0x778899}, {0x445566}, {0x112233}}));
}

// Without masks, the top byte of each 32-bit pixel is discarded.
TEST(BmpCodec, ReadsThirtyTwoBitIgnoringAlpha)
{
    TBmpSpec s;
    s.Width = 2;
    s.Height = 1;
    s.BitCount = 32;
    s.Pixels = PackRows(32, {{0xFF123456, 0x00ABCDEF}});
    EXPECT_EQ(PixelsOf(Read(MakeBmp(s))), (std::vector<std::vector<TPixel>>{{0x123456, 0xABCDEF}}));
}

// With red in the low byte, 0x80332211 gives red 11, green 22 and blue 33, and the 0x80 alpha is
// dropped.
TEST(BmpCodec, ReadsThirtyTwoBitBitfields)
{
    TBmpSpec s;
    s.HeaderSize = 124;
    s.Width = 2;
    s.Height = 1;
    s.BitCount = 32;
    s.Compression = 3;
    s.Masks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}; // R in the low byte
    s.Pixels = PackRows(32, {{0x80332211, 0x00CCBBAA}});
    EXPECT_EQ(PixelsOf(Read(MakeBmp(s))), (std::vector<std::vector<TPixel>>{{0x112233, 0xAABBCC}}));
}

// Each 10-bit field keeps its top 8 bits: red all ones gives FF, green 0x200 gives 0x80 and blue 4
// gives 1.
TEST(BmpCodec, ReadsTenBitBitfieldsKeepingTopBits)
{
    TBmpSpec s;
    s.Width = 1;
    s.Height = 1;
    s.BitCount = 32;
    s.Compression = 3;
    s.Masks = {0x3FF00000, 0x000FFC00, 0x000003FF};
    s.Pixels = PackRows(32, {{0x3FF00000 | (0x200u << 10) | 0x004}});
    EXPECT_EQ(PixelsOf(Read(MakeBmp(s))), (std::vector<std::vector<TPixel>>{{0xFF8001}}));
}

// The same stored bytes are read with height 2 and then −2; only the row order may change.
TEST(BmpCodec, TopDownAndBottomUpGiveTheSamePicture)
{
    TBmpSpec s;
    s.Width = 2;
    s.Height = 2;
    s.BitCount = 24;
    s.Pixels = PackRows(24, {{0x010101, 0x020202}, {0x030303, 0x040404}});
    const TSurface bottomUp = Read(MakeBmp(s));
    s.Height = -2;
    const TSurface topDown = Read(MakeBmp(s));
    EXPECT_EQ(PixelsOf(bottomUp), (std::vector<std::vector<TPixel>>{{0x030303, 0x040404}, {0x010101, 0x020202}}));
    EXPECT_EQ(PixelsOf(topDown), (std::vector<std::vector<TPixel>>{{0x010101, 0x020202}, {0x030303, 0x040404}}));
}

// A core file with 256 three-byte entries; each 3-byte row is padded to 4.
TEST(BmpCodec, ReadsCoreHeaderWithTriplePalette)
{
    TBmpSpec s;
    s.HeaderSize = 12;
    s.Width = 3;
    s.Height = 2;
    s.BitCount = 8;
    s.Palette.assign(256, 0);
    s.Palette[0] = 0x102030;
    s.Palette[1] = 0x405060;
    s.Palette[255] = 0xFFEEDD;
    s.Pixels = PackRows(8, {{0, 1, 255}, {255, 0, 1}});
    EXPECT_EQ(PixelsOf(Read(MakeBmp(s))), (std::vector<std::vector<TPixel>>{{0xFFEEDD, 0x102030, 0x405060},
                                                                          {0x102030, 0x405060, 0xFFEEDD}}));
}

// A single 24-bit core row of 6 bytes padded to 8.
TEST(BmpCodec, ReadsCoreHeaderTwentyFourBit)
{
    TBmpSpec s;
    s.HeaderSize = 12;
    s.Width = 2;
    s.Height = 1;
    s.BitCount = 24;
    s.Pixels = PackRows(24, {{0xABCDEF, 0x123456}});
    EXPECT_EQ(PixelsOf(Read(MakeBmp(s))), (std::vector<std::vector<TPixel>>{{0xABCDEF, 0x123456}}));
}

// Five filler bytes after the palette; reading them as pixels would give index 0xEE, beyond the
// two-colour palette.
TEST(BmpCodec, HonoursPixelDataOffset)
{
    TBmpSpec s;
    s.Width = 2;
    s.Height = 1;
    s.BitCount = 8;
    s.ClrUsed = 2;
    s.Palette = {0x0000FF, 0x00FF00};
    s.Gap = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    s.Pixels = PackRows(8, {{1, 0}});
    EXPECT_EQ(PixelsOf(Read(MakeBmp(s))), (std::vector<std::vector<TPixel>>{{0x00FF00, 0x0000FF}}));
}

// ClrUsed stays 0 at 8 bits, yet the offset ends the palette after two entries; index 5 then has
// no colour.
TEST(BmpCodec, PaletteCutShortByPixelOffsetIsTolerated)
{
    // The header claims 256 colours but the pixels start after two.
    TBmpSpec s;
    s.Width = 2;
    s.Height = 1;
    s.BitCount = 8;
    s.Palette = {0x0000FF, 0x00FF00};
    s.Pixels = PackRows(8, {{1, 5}});
    EXPECT_EQ(PixelsOf(Read(MakeBmp(s))), (std::vector<std::vector<TPixel>>{{0x00FF00, 0}}));
}

// Three bytes precede the file and one follows it. Offsets count from position 3, and the stream
// must stop before the trailing 0x77.
TEST(BmpCodec, ReadsFromTheCurrentPositionAndStopsAfterThePixels)
{
    TBmpSpec s;
    s.Width = 1;
    s.Height = 1;
    s.BitCount = 24;
    s.Pixels = PackRows(24, {{0x445566}});
    const Bytes bmp = MakeBmp(s);
    Bytes bytes = {1, 2, 3};
    bytes.insert(bytes.end(), bmp.begin(), bmp.end());
    bytes.push_back(0x77);
    TMemoryStream stream(bytes);
    stream.SetPosition(3);
    const TSurface img = ReadBmp(stream);
    EXPECT_EQ(img.Pixel(0, 0), 0x445566u);
    EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(3 + bmp.size()));
}

// The top row is stored last, and its pad byte is cut off.
TEST(BmpCodec, LastRowWithoutPaddingIsTolerated)
{
    TBmpSpec s;
    s.Width = 1;
    s.Height = 2;
    s.BitCount = 24;
    s.Pixels = PackRows(24, {{0x010203}, {0x040506}});
    s.Pixels.resize(s.Pixels.size() - 1);
    EXPECT_EQ(PixelsOf(Read(MakeBmp(s))), (std::vector<std::vector<TPixel>>{{0x040506}, {0x010203}}));
}

// RLE8: encoded runs, an odd absolute run with its pad byte, a delta and
// end-of-line / end-of-bitmap. Skipped pixels take palette colour 0.
TEST(BmpCodec, ReadsRle8)
{
    TBmpSpec s;
    s.Width = 6;
    s.Height = 4;
    s.BitCount = 8;
    s.Compression = 1;
    s.ClrUsed = 4;
    s.Palette = {0x000080, 0xFF0000, 0x00FF00, 0x0000FF};
    s.Pixels = {
        3, 1, 0, 3, 2, 3, 1, 0, // bottom row: 1 1 1, then absolute 2 3 1 (+ pad)
        0, 0,                   // end of line
        2, 2,                   // row 1: two of index 2
        0, 2, 0, 1,             // delta: up 1 (row 2, x 2)
        3, 3,                   // three of index 3 at x 2..4
        0, 0,                   // end of line
        6, 1,                   // top row: six of index 1
        0, 1,                   // end of bitmap
    };
    const TPixel u = 0x000080, r = 0xFF0000, g = 0x00FF00, b = 0x0000FF;
    // Surface row 0 is the top row of six index 1. The delta leaves row 1 at x 2 and resumes in
    // row 2 at x 2, and the cells it passes over stay colour 0.
    EXPECT_EQ(PixelsOf(Read(MakeBmp(s))), (std::vector<std::vector<TPixel>>{
                                               {r, r, r, r, r, r},
                                               {u, u, b, b, b, u},
                                               {g, g, u, u, u, u},
                                               {r, r, r, g, b, r},
                                           }));
}

// In RLE4, an encoded run alternates the two nibbles of its byte, and absolute runs are padded to
// an even number of bytes.
TEST(BmpCodec, ReadsRle4)
{
    TBmpSpec s;
    s.Width = 7;
    s.Height = 3;
    s.BitCount = 4;
    s.Compression = 2;
    s.Palette = Palette16;
    s.Palette[0] = 0x123456; // the colour of skipped pixels
    s.Pixels = {
        3, 0x9A,                   // bottom row: 9 A 9
        0, 4, 0xCD, 0xEF,          // absolute run of 4 nibbles: C D E F (2 bytes, no pad)
        0, 0,                      // end of line
        0, 5, 0x12, 0x34, 0x50, 0, // absolute run of 5 nibbles: 1 2 3 4 5 (3 bytes + pad)
        0, 2, 1, 1,                // delta to row 2, x 6
        1, 0xF0,                   // one pixel of F
        0, 1,                      // end of bitmap
    };
    const auto& p = s.Palette;
    const TPixel z = p[0];
    // The bottom stored row 9 A 9 C D E F is the last surface row. The delta from row 1, x 5 skips
    // one cell there and all but the last cell of the top row.
    EXPECT_EQ(PixelsOf(Read(MakeBmp(s))), (std::vector<std::vector<TPixel>>{
                                               {z, z, z, z, z, z, p[15]},
                                               {p[1], p[2], p[3], p[4], p[5], z, z},
                                               {p[9], p[10], p[9], p[12], p[13], p[14], p[15]},
                                           }));
}

// The only row ends with end-of-line and the data stops without the end-of-bitmap pair.
TEST(BmpCodec, RleWithoutEndOfBitmapIsAcceptedWhenEveryRowIsDone)
{
    TBmpSpec s;
    s.Width = 2;
    s.Height = 1;
    s.BitCount = 8;
    s.Compression = 1;
    s.ClrUsed = 2;
    s.Palette = {0, 0xFFFFFF};
    s.Pixels = {2, 1, 0, 0};
    EXPECT_EQ(PixelsOf(Read(MakeBmp(s))), (std::vector<std::vector<TPixel>>{{0xFFFFFF, 0xFFFFFF}}));
}

// Negative height combined with RLE8 must be refused.
TEST(BmpCodec, RejectsTopDownRleWithClearMessage)
{
    TBmpSpec s;
    s.Width = 2;
    s.Height = -1;
    s.BitCount = 8;
    s.Compression = 1;
    s.ClrUsed = 1;
    s.Palette = {0};
    s.Pixels = {2, 0, 0, 1};
    EXPECT_EQ(ReadError(MakeBmp(s)),
              "Bitmap image is not valid: a top-down bitmap (negative height) cannot be RLE compressed");
}

// The file holds no pixel bytes, yet the message must name the declared size.
TEST(BmpCodec, HugeDimensionsGiveAClearMessage)
{
    TBmpSpec s;
    s.Width = 100000;
    s.Height = 1;
    s.BitCount = 24;
    const std::string message = ReadError(MakeBmp(s));
    EXPECT_NE(message.find("picture size 100000 x 1"), std::string::npos) << message;
}

// A caller's own limit refuses a picture that compressed data declares in
// a few bytes; the same file reads within the default limit.
TEST(BmpCodec, ACallersPixelLimitRefusesLargerPictures)
{
    TBmpSpec s;
    s.Width = 2048;
    s.Height = 1024;
    s.BitCount = 8;
    s.Compression = 1;
    s.ClrUsed = 2;
    s.Palette = {0x000000, 0xFFFFFF};
    // The pair 0, 1 ends the bitmap at once, so the file is tiny whatever size it declares.
    s.Pixels = {0, 1};  // end of bitmap: the rest is colour 0
    const Bytes file = MakeBmp(s);
    TMemoryStream limited(file);
    try {
        // The limit is 1048576 pixels, and 2048 × 1024 is twice that.
        ReadBmp(limited, 1024 * 1024);
        ADD_FAILURE() << "read beyond the limit";
    } catch (const EInvalidGraphic& e) {
        EXPECT_NE(e.Message().find("picture size 2048 x 1024 is beyond the limit of"), std::string::npos)
            << e.Message();
        EXPECT_NE(e.Message().find("1048576 pixels in all"), std::string::npos) << e.Message();
    }
    // The same bytes read under the default limit.
    EXPECT_EQ(Read(file).Width(), 2048);
}

// n must not exceed the size.
Bytes Prefix(const Bytes& bytes, std::size_t n)
{
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
}

struct TBrokenCase {
    const char* Name;
    Bytes File;
    const char* Reason; // a part of the expected message
};

// A 2×2 24-bit file: 54 header bytes and two rows of 6 bytes padded to 8, 70 bytes in all.
Bytes Valid24()
{
    TBmpSpec s;
    s.Width = 2;
    s.Height = 2;
    s.BitCount = 24;
    s.Pixels = PackRows(24, {{1, 2}, {3, 4}});
    return MakeBmp(s);
}

// Defaults to 4×2 with a black and white palette; the RLE cases below are judged against that
// size.
TBmpSpec Rle8Spec(Bytes data, std::int32_t width = 4, std::int32_t height = 2)
{
    TBmpSpec s;
    s.Width = width;
    s.Height = height;
    s.BitCount = 8;
    s.Compression = 1;
    s.ClrUsed = 2;
    s.Palette = {0, 0xFFFFFF};
    s.Pixels = std::move(data);
    return s;
}

// Each case changes one thing in an otherwise valid file and names a part of the message it must
// produce.
std::vector<TBrokenCase> BrokenFiles()
{
    std::vector<TBrokenCase> cases;
    auto add = [&](const char* name, Bytes file, const char* reason) { cases.push_back({name, std::move(file), reason}); };
    // Starts from the same 2×2 24-bit spec as Valid24 and applies the change before laying it out.
    auto spec = [](auto change) {
        TBmpSpec s;
        s.Width = 2;
        s.Height = 2;
        s.BitCount = 24;
        s.Pixels = PackRows(24, {{1, 2}, {3, 4}});
        change(s);
        return MakeBmp(s);
    };

    add("empty", {}, "too short");
    // Cut inside the 14-byte file header.
    add("truncated file header", Prefix(Valid24(), 10), "too short");
    // 14 bytes of file header and only 16 of the 40 info header bytes.
    add("truncated info header", Prefix(Valid24(), 30), "info header is truncated");
    add("bad signature", spec([](TBmpSpec& s) { s.Signature[1] = 'A'; }), "signature");
    add("unknown header size", spec([](TBmpSpec& s) { s.HeaderSize = 64; }), "64 bytes is not supported");
    add("zero width", spec([](TBmpSpec& s) { s.Width = 0; }), "width 0 is not positive");
    add("negative width", spec([](TBmpSpec& s) { s.Width = -5; }), "width -5 is not positive");
    add("zero height", spec([](TBmpSpec& s) { s.Height = 0; }), "height is zero");
    // The magnitude of INT32_MIN has no positive int32 counterpart.
    add("most negative height", spec([](TBmpSpec& s) { s.Height = INT32_MIN; }), "picture size");
    add("huge dimensions", spec([](TBmpSpec& s) { s.Width = s.Height = 0x7FFFFFFF; }), "picture size");
    // 32767 × 32767 is about 1.07 billion pixels.
    add("too many pixels", spec([](TBmpSpec& s) { s.Width = s.Height = 32767; }), "picture size");
    // Cutting 3 bytes removes more than the 2 pad bytes, so real pixels are missing.
    add("truncated pixel data", Prefix(Valid24(), Valid24().size() - 3), "pixel data is truncated");
    // The expected message shows this size passes the size checks; the failure comes from the 16
    // stored bytes.
    add("pixel data for a large declared size missing",
        spec([](TBmpSpec& s) { s.Width = s.Height = 8000; }), "pixel data is truncated");
    add("JPEG compression", spec([](TBmpSpec& s) { s.Compression = 4; }), "JPEG");
    add("PNG compression", spec([](TBmpSpec& s) { s.Compression = 5; }), "PNG");
    add("unknown compression", spec([](TBmpSpec& s) { s.Compression = 11; }), "compression type 11");
    add("bit depth 3", spec([](TBmpSpec& s) { s.BitCount = 3; }), "3 bits per pixel");
    add("bit depth 64", spec([](TBmpSpec& s) { s.BitCount = 64; }), "64 bits per pixel");
    add("bit depth 0", spec([](TBmpSpec& s) { s.BitCount = 0; }), "0 bits per pixel");
    add("core header 16 bits", spec([](TBmpSpec& s) { s.HeaderSize = 12; s.BitCount = 16; }), "16 bits per pixel");
    add("RLE8 at 4 bits", spec([](TBmpSpec& s) { s.Compression = 1; s.BitCount = 4; }), "RLE8 compression needs");
    add("RLE4 at 8 bits", spec([](TBmpSpec& s) { s.Compression = 2; s.BitCount = 8; }), "RLE4 compression needs");
    // Masks are only accepted with 16 or 32 bits per pixel.
    add("bitfields at 24 bits", spec([](TBmpSpec& s) { s.Compression = 3; s.Masks = {0xFF, 0xFF00, 0xFF0000}; }),
        "need 16 or 32");
    // The red mask 0xF00F is not one contiguous run of bits.
    add("scattered mask", spec([](TBmpSpec& s) {
            s.BitCount = 16;
            s.Compression = 3;
            s.Masks = {0xF00F, 0x00F0, 0x0F00};
            s.Pixels = PackRows(16, {{1, 2}, {3, 4}});
        }),
        "red colour mask");
    // An 8-bit picture can index at most 256 colours.
    add("absurd palette size", spec([](TBmpSpec& s) { s.BitCount = 8; s.ClrUsed = 1000; }), "palette of 1000");
    add("maximal palette size", spec([](TBmpSpec& s) { s.BitCount = 8; s.ClrUsed = 0xFFFFFFFF; }), "palette of");
    // No pixels and an offset of 0; the file ends two entries into an 8-bit palette.
    add("truncated palette", spec([](TBmpSpec& s) {
            s.BitCount = 8;
            s.Palette = {1, 2};
            s.Pixels.clear();
            s.OffBits = 0;
        }),
        "palette is truncated");
    add("pixel offset past the end", spec([](TBmpSpec& s) { s.OffBits = 100000; }), "past the end");
    add("pixel offset inside the headers", spec([](TBmpSpec& s) { s.OffBits = 20; }), "points into the headers");
    // The largest offset must not wrap around when added to the start position.
    add("pixel offset wraps", spec([](TBmpSpec& s) { s.OffBits = 0xFFFFFFFF; }), "past the end");
    // At 24 bits a colour table is optional, but the declared one reaches past the file.
    add("optional colour table past the end", spec([](TBmpSpec& s) {
            s.OffBits = 0;
            s.ClrUsed = 0xFFFFFFFF;
        }),
        "past the end");
    // Width is 4, so a run of 5 overruns row 0.
    add("RLE run past the row end", MakeBmp(Rle8Spec({5, 1, 0, 1})), "past the end of row");
    add("RLE absolute run past the row end", MakeBmp(Rle8Spec({0, 5, 1, 1, 1, 1, 1, 0, 0, 1})), "past the end of row");
    // Row 0 is full after the run of 4, and the next run adds a fifth pixel.
    add("RLE run after the row end", MakeBmp(Rle8Spec({4, 1, 1, 1, 0, 1})), "past the end of row");
    // The delta moves 5 to the right from x 0 in a 4-wide picture.
    add("RLE delta past the right edge", MakeBmp(Rle8Spec({0, 2, 5, 0, 0, 1})), "delta");
    // The delta moves up 2 from row 0 of a 2-row picture.
    add("RLE delta past the top", MakeBmp(Rle8Spec({0, 2, 0, 2, 0, 1})), "delta");
    // Two end-of-lines leave row 1, so the following run has no row to go into.
    add("RLE rows past the top", MakeBmp(Rle8Spec({0, 0, 0, 0, 1, 1, 0, 1})), "past the top");
    add("RLE end of line past the top", MakeBmp(Rle8Spec({0, 0, 0, 0, 0, 0, 0, 1})), "past the top");
    add("RLE data truncated in a run", MakeBmp(Rle8Spec({2})), "truncated");
    add("RLE data truncated in an absolute run", MakeBmp(Rle8Spec({0, 4, 1, 1})), "truncated");
    add("RLE data truncated in a delta", MakeBmp(Rle8Spec({0, 2, 1})), "truncated");
    // Only row 0 is written before the data ends; unlike the accepted case, a row remains.
    add("RLE data without end of bitmap", MakeBmp(Rle8Spec({4, 1, 0, 0})), "end-of-bitmap");
    // A width of 2 cannot hold an encoded run of 3 nibbles.
    add("RLE4 run past the row end", [] {
            TBmpSpec s = Rle8Spec({3, 0x11, 0, 1}, 2, 1);
            s.BitCount = 4;
            s.Compression = 2;
            return MakeBmp(s);
        }(),
        "past the end of row");
    // Three nibbles fill 2 bytes with no pad, one more than the row holds.
    add("RLE4 absolute run past the row end", [] {
            TBmpSpec s = Rle8Spec({0, 3, 0x11, 0x10, 0, 1}, 2, 1);
            s.BitCount = 4;
            s.Compression = 2;
            return MakeBmp(s);
        }(),
        "past the end of row");
    return cases;
}

// rfind with position 0 tests that the message starts with the common prefix.
TEST(BmpCodec, BrokenFilesRaiseInvalidGraphic)
{
    for (const TBrokenCase& c : BrokenFiles()) {
        SCOPED_TRACE(c.Name);
        const std::string message = ReadError(c.File);
        EXPECT_EQ(message.rfind("Bitmap image is not valid: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.Reason), std::string::npos) << message;
    }
}

// Each file must read whole, and every shorter prefix, from empty to one byte short, must fail
// with the same prefix.
TEST(BmpCodec, EveryPrefixOfAValidFileIsRejected)
{
    const Bytes files[] = {
        Valid24(),
        [] {
            TBmpSpec s;
            s.Width = 8; // rows of exactly four bytes: no padding to leave out
            s.Height = 2;
            s.BitCount = 4;
            s.Palette = Palette16;
            s.Pixels = PackRows(4, {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 0}});
            return MakeBmp(s);
        }(),
        // The last run finishes the top row only with the end-of-bitmap
        // marker, so every shorter prefix is incomplete.
        MakeBmp(Rle8Spec({0, 3, 1, 0, 1, 0, 0, 0, 0, 2, 2, 0, 2, 1, 0, 1})),
    };
    for (const Bytes& file : files) {
        ASSERT_NO_THROW(Read(file));
        for (std::size_t n = 0; n + 1 < file.size(); ++n) {
            // The padding of the last row may be left out.
            if (file == Valid24() && n + 2 >= file.size()) continue;
            SCOPED_TRACE("prefix of " + std::to_string(n) + " bytes");
            // Prefix copies the first n bytes, so each attempt reads a fresh, shorter file.
            const std::string message = ReadError(Prefix(file, n));
            EXPECT_EQ(message.rfind("Bitmap image is not valid: ", 0), 0u) << message;
        }
    }
}

// A 3×2 surface with one distinct pixel in each row, so row order and byte order can both be
// checked.
TEST(BmpCodec, WritesTwentyFourBitBottomUpFile)
{
    TSurface img(3, 2, 0);
    img.SetPixel(0, 0, 0x112233);
    img.SetPixel(2, 1, 0xAABBCC);
    TMemoryStream stream;
    WriteBmp(img, stream);
    const Bytes& b = stream.Bytes();
    const std::size_t stride = 12; // 9 bytes padded to 12
    // 54 is the 14-byte file header plus the 40-byte info header, followed by two padded rows.
    ASSERT_EQ(b.size(), 54 + 2 * stride);
    // Reads little-endian; the top byte is shifted as unsigned so that values at or above 0x80
    // stay positive.
    auto u32 = [&](std::size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24; };
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(u32(2), b.size());
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(u32(18), 3u);
    EXPECT_EQ(u32(22), 2u); // positive height: bottom-up
    EXPECT_EQ(b[28], 24);
    EXPECT_EQ(u32(30), 0u); // BI_RGB
    EXPECT_EQ(u32(34), 2 * stride);
    // The first stored row is the bottom one; its last pixel is B, G, R.
    EXPECT_EQ(b[54 + 6], 0xCC);
    EXPECT_EQ(b[54 + 7], 0xBB);
    EXPECT_EQ(b[54 + 8], 0xAA);
    // Pixel (0, 0) is in the top row, stored second, beginning with its blue byte.
    EXPECT_EQ(b[54 + stride + 0], 0x33);
    EXPECT_EQ(b[54 + stride + 2], 0x11);
}

TEST(BmpCodec, RoundTripsThroughWriteAndRead)
{
    // Widths 1, 3 and 17 give 24-bit rows that need padding; width 4 gives 12 bytes with none.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{4, 4}, std::pair{17, 5}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        TSurface img(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) img.SetPixel(x, y, static_cast<TPixel>((x * 37 + y * 101) * 0x010203 & 0xFFFFFF));
        TMemoryStream stream;
        WriteBmp(img, stream);
        stream.SetPosition(0);
        const TSurface back = ReadBmp(stream);
        EXPECT_EQ(PixelsOf(back), PixelsOf(img));
        // The reader must consume exactly the bytes the writer produced.
        EXPECT_EQ(stream.Position(), stream.Size());
    }
}

TEST(BmpCodec, WritingAnEmptySurfaceRaises)
{
    TMemoryStream stream;
    try {
        // A default TSurface has no pixels, so there is nothing to write.
        WriteBmp(TSurface(), stream);
        FAIL() << "no exception";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), "Cannot save an empty picture");
    }
}

} // namespace
