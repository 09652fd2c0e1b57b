/*
 * Checks the PNG encoder by writing surfaces to a memory stream and reading the bytes back with a
 * small decoder built on zlib. Chunks splits a file into chunks and verifies the signature, every
 * chunk CRC and that no bytes trail the last chunk. DecodePng builds on Chunks to rebuild a
 * TSurface from the IHDR size and the joined IDAT data. The tests then compare header fields,
 * chunk order and decoded pixels, and check the failure on an empty surface.
 */
#include "platform/graphics/PngWriter.h"

#include "platform/base/Exception.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct TChunk {
    std::string Type;
    Bytes Data;
};

// Reads four bytes most significant first, the byte order PNG uses for chunk lengths, image sizes
// and CRCs.
std::uint32_t BigEndian32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// Splits a PNG file into its chunks, checking the signature and every CRC.
std::vector<TChunk> Chunks(const Bytes& png)
{
    static const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(png.size() >= 8 && Bytes(png.begin(), png.begin() + 8) == signature);
    std::vector<TChunk> chunks;
    std::size_t pos = 8;
    // Besides its data, each chunk takes 12 bytes: a 4-byte length, a 4-byte type and a 4-byte CRC
    // after the data, so an IEND of length 0 is exactly 12 bytes. If fewer than 12 bytes are left,
    // the loop ends and the check after it reports them as trailing.
    while (pos + 12 <= png.size()) {
        const std::uint32_t length = BigEndian32(&png[pos]);
        if (pos + 12 + length > png.size()) {
            ADD_FAILURE() << "chunk runs past the end of the file";
            break;
        }
        TChunk chunk{std::string(png.begin() + static_cast<std::ptrdiff_t>(pos + 4),
                                 png.begin() + static_cast<std::ptrdiff_t>(pos + 8)),
                     Bytes(png.begin() + static_cast<std::ptrdiff_t>(pos + 8),
                           png.begin() + static_cast<std::ptrdiff_t>(pos + 8 + length))};
        // The CRC covers the type and the data but not the length, hence 4 + length bytes starting
        // at the type.
        const uLong crc = crc32(0L, &png[pos + 4], 4 + length);
        EXPECT_EQ(BigEndian32(&png[pos + 8 + length]), static_cast<std::uint32_t>(crc)) << "CRC of " << chunk.Type;
        chunks.push_back(std::move(chunk));
        pos += 12 + length;
    }
    EXPECT_EQ(pos, png.size()) << "bytes after the last chunk";
    return chunks;
}

// Decodes an 8-bit RGB PNG without interlace whose rows all use filter 0.
TSurface DecodePng(const Bytes& png)
{
    const std::vector<TChunk> chunks = Chunks(png);
    if (chunks.empty() || chunks.front().Type != "IHDR" || chunks.front().Data.size() != 13) {
        ADD_FAILURE() << "no IHDR chunk first";
        return {};
    }
    const Bytes& ihdr = chunks.front().Data;
    const int width = static_cast<int>(BigEndian32(&ihdr[0]));
    const int height = static_cast<int>(BigEndian32(&ihdr[4]));
    Bytes compressed;
    // The IDAT chunks together form one zlib stream, so their data is joined before inflating.
    for (const TChunk& c : chunks)
        if (c.Type == "IDAT") compressed.insert(compressed.end(), c.Data.begin(), c.Data.end());
    // Each row is one filter byte plus three samples per pixel: width 300 gives 901 bytes per row,
    // and height 2 expects 1802 bytes in all.
    const std::size_t stride = 1 + 3 * static_cast<std::size_t>(width);
    Bytes raw(stride * static_cast<std::size_t>(height) + 1); // one spare byte shows excess data
    // If the stream inflates to exactly one byte more, rawSize ends one over the expected size and
    // the next check fails; anything longer makes uncompress report a full buffer instead of Z_OK.
    uLongf rawSize = static_cast<uLongf>(raw.size());
    EXPECT_EQ(uncompress(raw.data(), &rawSize, compressed.data(), static_cast<uLong>(compressed.size())), Z_OK);
    EXPECT_EQ(rawSize, stride * static_cast<std::size_t>(height));
    TSurface surface(width, height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = raw.data() + static_cast<std::size_t>(y) * stride;
        EXPECT_EQ(row[0], 0) << "filter type of row " << y;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = row + 1 + 3 * x;
            // The first sample goes into bits 16 to 23 and the third into the lowest byte, the
            // same packing the tests use for their pixel values.
            surface.SetPixel(x, y, static_cast<TPixel>(p[0]) << 16 | static_cast<TPixel>(p[1]) << 8 | p[2]);
        }
    }
    return surface;
}

// Encodes a surface through WritePng into an in-memory stream and returns the written bytes.
Bytes Write(const TSurface& surface)
{
    TMemoryStream stream;
    WritePng(surface, stream);
    return stream.Bytes();
}

TEST(PngWriter, WritesSignatureAndHeader)
{
    // A width of 300 does not fit in one byte, so the header check also proves the big-endian
    // order of the size fields.
    const Bytes png = Write(TSurface(300, 2, 0x123456));
    const std::vector<TChunk> chunks = Chunks(png);
    ASSERT_GE(chunks.size(), 3u);
    ASSERT_EQ(chunks.front().Type, "IHDR");
    const Bytes& ihdr = chunks.front().Data;
    ASSERT_EQ(ihdr.size(), 13u);
    EXPECT_EQ(BigEndian32(&ihdr[0]), 300u);
    EXPECT_EQ(BigEndian32(&ihdr[4]), 2u);
    EXPECT_EQ(ihdr[8], 8);  // bit depth
    EXPECT_EQ(ihdr[9], 2);  // RGB
    EXPECT_EQ(ihdr[10], 0); // deflate
    EXPECT_EQ(ihdr[11], 0); // filter method
    EXPECT_EQ(ihdr[12], 0); // no interlace
    EXPECT_EQ(chunks.back().Type, "IEND");
    EXPECT_TRUE(chunks.back().Data.empty());
    // Every chunk between IHDR and IEND must be IDAT; no other chunk type is accepted here.
    for (std::size_t i = 1; i + 1 < chunks.size(); ++i) EXPECT_EQ(chunks[i].Type, "IDAT");
}

TEST(PngWriter, DecodesBackToTheSamePixels)
{
    TSurface img(5, 3, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) img.SetPixel(x, y, static_cast<TPixel>(x * 0x330000 + y * 0x005500 + (x ^ y) * 0x11));
    // The last pixel gets all 24 bits set, so each sample reaches its top value.
    img.SetPixel(4, 2, 0xFFFFFF);
    const TSurface back = DecodePng(Write(img));
    ASSERT_EQ(back.Width(), 5);
    ASSERT_EQ(back.Height(), 3);
    EXPECT_EQ(back.Pixels(), img.Pixels());
}

TEST(PngWriter, SinglePixel)
{
    const TSurface back = DecodePng(Write(TSurface(1, 1, 0xA1B2C3)));
    ASSERT_EQ(back.Width(), 1);
    EXPECT_EQ(back.Pixel(0, 0), 0xA1B2C3u);
}

TEST(PngWriter, LargeNoisyPictureSpansSeveralIdatChunks)
{
    TSurface img(256, 256);
    // The fixed seed keeps the picture, and with it the chunk count, the same on every run; the
    // mask keeps the low 24 bits of each draw.
    std::mt19937 random(7);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) img.SetPixel(x, y, random() & 0xFFFFFF);
    // Random pixels hardly compress, so the stream stays near the 256 × 769 = 196,864 raw bytes,
    // which this test expects the writer to spread over more than one IDAT.
    const Bytes png = Write(img);
    int idat = 0;
    for (const TChunk& c : Chunks(png)) idat += c.Type == "IDAT";
    EXPECT_GT(idat, 1);
    EXPECT_EQ(DecodePng(png).Pixels(), img.Pixels());
}

TEST(PngWriter, EmptySurfaceRaises)
{
    TMemoryStream stream;
    try {
        WritePng(TSurface(), stream);
        FAIL() << "no exception";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), "Cannot save an empty picture");
    }
    // The stream must stay empty: nothing may be written before the check that throws.
    EXPECT_EQ(stream.Size(), 0);
}

} // namespace
