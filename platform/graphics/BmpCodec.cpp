/*
 * Decodes and encodes BMP files. ReadBmp wraps ReadBmpFrom, which parses the file and info
 * headers, checks compression, depth and size, reads the colour masks and palette, seeks to the
 * pixel data and hands it to DecodeRle or DecodeRows; stream errors come out as EInvalidGraphic.
 * Every offset in the file counts from the stream position at entry. Both writers share
 * WriteBottomUp, which writes the headers, palette and padded rows, and they differ only in the
 * palette and the row packer they pass.
 */
#include "platform/graphics/BmpCodec.h"

#include "platform/base/Exception.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_RLE8 = 1;
constexpr std::uint32_t BI_RLE4 = 2;
constexpr std::uint32_t BI_BITFIELDS = 3;
constexpr std::uint32_t BI_JPEG = 4;
constexpr std::uint32_t BI_PNG = 5;
constexpr std::uint32_t BI_ALPHABITFIELDS = 6;

constexpr std::int64_t FileHeaderSize = 14;
constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t MaxHeaderSize = 124;

// Every rejection goes through here, so callers see one exception type with a common prefix.
[[noreturn]] void Invalid(const std::string& reason)
{
    throw EInvalidGraphic("Bitmap image is not valid: " + reason);
}

std::string Str(std::int64_t n)
{
    return std::to_string(n);
}

// Little-endian, as every BMP field is.
std::uint16_t GetU16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t GetU32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::int32_t GetI32(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(GetU32(p));
}

void PutU16(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void PutU32(std::uint8_t* p, std::uint32_t v)
{
    PutU16(p, v & 0xFFFF);
    PutU16(p + 2, v >> 16);
}

// Reads exactly `count` bytes, after checking that the stream still has them.
void ReadPart(TStream& stream, void* buffer, std::int64_t count, const char* what)
{
    // Checking Remaining first turns a short read into an EInvalidGraphic that names the part
    // being read.
    if (stream.Remaining() < count) Invalid(std::string(what) + " is truncated");
    stream.ReadBuffer(buffer, static_cast<std::size_t>(count));
}

// One colour channel of a 16 or 32-bit pixel, given by a contiguous bit mask,
// scaled to 0..255.
class TChannel {
public:
    TChannel() = default;
    TChannel(std::uint32_t mask, const char* name) : FMask(mask)
    {
        if (!mask) return;
        // FShift is the position of the lowest set bit; shifting by it moves the run down to bit
        // 0.
        FShift = std::countr_zero(mask);
        const std::uint32_t bits = mask >> FShift;
        // A single run shifted down is 2^k-1, so adding one clears every bit it has; the sum is
        // taken in 64 bits so an all-ones mask cannot wrap to zero. Example: 0x07E0 gives shift 5,
        // bits 0x3F, 6 bits and a maximum of 63.
        if ((bits & (bits + std::uint64_t{1})) != 0)
            Invalid(std::string("the ") + name + " colour mask is not a single run of bits");
        FBits = std::popcount(bits);
        FMax = bits;
    }

    std::uint32_t Get(std::uint32_t pixel) const
    {
        // A zero mask, a channel that has no bits, always reads 0.
        if (!FMask) return 0;
        const std::uint64_t v = (pixel & FMask) >> FShift;
        // With eight or more bits the top eight are kept. With fewer, the value is scaled to
        // 0..255 with rounding: for 5 bits, 31 gives (31*255+15)/31 = 255 and 16 gives 132.
        if (FBits >= 8) return static_cast<std::uint32_t>(v >> (FBits - 8));
        return static_cast<std::uint32_t>((v * 255 + FMax / 2) / FMax);
    }

private:
    std::uint32_t FMask = 0;
    int FShift = 0;
    int FBits = 0;
    std::uint64_t FMax = 1;
};

// Reads RLE data byte by byte in blocks, remembering how much it used so the
// stream can be left right after the image.
class TByteReader {
public:
    // Reads come in 4096-byte blocks, so the stream position runs ahead of the bytes used until
    // Finish moves it back.
    explicit TByteReader(TStream& stream) : FStream(stream), FStart(stream.Position()) {}

    bool Next(std::uint8_t& b)
    {
        // FConsumed adds up the sizes of used-up blocks, so FConsumed + FPos is the number of
        // bytes handed out since FStart.
        if (FPos == FLen) {
            FConsumed += FLen;
            FLen = FStream.Read(FBuffer, sizeof FBuffer);
            FPos = 0;
            // A read of zero bytes is the end of the stream; FPos is zero, so Finish counts only
            // the blocks already used.
            if (FLen == 0) return false;
        }
        b = FBuffer[FPos++];
        return true;
    }

    std::uint8_t Need()
    {
        std::uint8_t b = 0;
        // For bytes the format requires, so running out of data is an error rather than a stop.
        if (!Next(b)) Invalid("the RLE pixel data is truncated");
        return b;
    }

    // Puts the stream right after the last byte used.
    void Finish() { FStream.SetPosition(FStart + static_cast<std::int64_t>(FConsumed + FPos)); }

private:
    TStream& FStream;
    std::int64_t FStart;
    std::uint8_t FBuffer[4096];
    std::size_t FPos = 0;
    std::size_t FLen = 0;
    std::size_t FConsumed = 0;
};

// The fields of either header kind, made uniform: Height is stored positive with TopDown set
// instead, and a core header leaves Compression at BI_RGB and ClrUsed at 0.
struct TBmpHeader {
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    bool TopDown = false;
    int BitCount = 0;
    std::uint32_t Compression = BI_RGB;
    std::uint32_t ClrUsed = 0;
    bool Core = false;
};

TPixel Lookup(const std::vector<TPixel>& palette, unsigned index)
{
    // An index beyond the palette reads as black rather than failing.
    return index < palette.size() ? palette[index] : 0;
}

void DecodeRle(TByteReader& reader, const TBmpHeader& h, const std::vector<TPixel>& palette, TSurface& surface)
{
    const bool rle4 = h.Compression == BI_RLE4;
    const std::int64_t width = h.Width;
    const std::int64_t height = h.Height;
    std::int64_t x = 0;
    std::int64_t row = 0; // counted from the bottom, as the data is
    // Checks that the current row is inside the image and that a run of `count` pixels fits in
    // what is left of it, before any pixel is written.
    auto checkRun = [&](unsigned count) {
        if (row >= height) Invalid("the RLE data runs past the top of the image");
        if (count > width - x) Invalid("an RLE run goes past the end of row " + Str(row) + " from the bottom");
    };
    // Rows are counted from the bottom, so row 0 is written to surface row height-1.
    auto put = [&](unsigned index) { surface.Row(static_cast<int>(height - 1 - row))[x++] = Lookup(palette, index); };

    for (;;) {
        std::uint8_t count = 0;
        if (!reader.Next(count)) {
            // A missing end-of-bitmap marker is forgiven once every row is done.
            if (row >= height) break;
            Invalid("the RLE pixel data ends before the end-of-bitmap marker");
        }
        const std::uint8_t value = reader.Need();
        if (count > 0) {
            // An encoded run: `count` pixels of one index (RLE8) or of two
            // alternating indices (RLE4).
            checkRun(count);
            // For RLE4 the high nibble comes first: a run of 5 with value 0x12 writes the indices
            // 1, 2, 1, 2, 1.
            for (unsigned i = 0; i < count; ++i) put(rle4 ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
            continue;
        }
        if (value == 0) { // end of line
            // An end of line on the last row is allowed and takes row to height, after which only
            // an end of bitmap or the end of the data may follow.
            if (row >= height) Invalid("the RLE data runs past the top of the image");
            x = 0;
            ++row;
        } else if (value == 1) { // end of bitmap
            break;
        } else if (value == 2) { // delta
            const unsigned dx = reader.Need();
            const unsigned dy = reader.Need();
            // x may reach width exactly, since an end of line can come next, but row must stay
            // inside the image.
            if (x + dx > width || row + dy >= height) Invalid("an RLE delta moves past the edge of the image");
            x += dx;
            row += dy;
        } else { // an absolute run of `value` indices, padded to a 16-bit boundary
            checkRun(value);
            // RLE4 packs two indices per byte, so 5 indices take 3 bytes with the last low nibble
            // unused.
            const unsigned bytes = rle4 ? (value + 1u) / 2 : value;
            for (unsigned i = 0; i < bytes; ++i) {
                const std::uint8_t b = reader.Need();
                if (!rle4) {
                    put(b);
                } else {
                    put(b >> 4);
                    if (2 * i + 1 < value) put(b & 0x0F);
                }
            }
            // An odd byte count is followed by one pad byte so the next command starts on an even
            // offset; 5 RLE4 indices take 3 bytes plus 1 pad.
            if (bytes % 2) reader.Need();
        }
    }
    // Leaves the stream just after the last byte used, not at the end of the last block read.
    reader.Finish();
}

std::int64_t RowBytes(const TBmpHeader& h)
{
    // Bytes holding one row's pixels without padding; 3 pixels at 4 bits need (12+7)/8 = 2.
    return (h.Width * h.BitCount + 7) / 8;
}

std::int64_t Stride(const TBmpHeader& h)
{
    // One row padded to a multiple of four bytes; 3 pixels at 24 bits give (72+31)/32*4 = 12.
    return (h.Width * h.BitCount + 31) / 32 * 4;
}

// Checks, before anything is allocated, that the stream holds the rows of an
// uncompressed image. The padding of the last row is not insisted on; some
// writers leave it out.
void CheckPixelData(TStream& stream, const TBmpHeader& h)
{
    // Every row but the last at full stride, plus the unpadded last row; Height is at least 1
    // here.
    const std::int64_t needed = Stride(h) * (h.Height - 1) + RowBytes(h);
    const std::int64_t present = stream.Remaining();
    if (present < needed)
        Invalid("the pixel data is truncated (" + Str(needed) + " bytes needed, " + Str(std::max<std::int64_t>(present, 0)) +
                " present)");
}

void DecodeRows(TStream& stream, const TBmpHeader& h, const std::vector<TPixel>& palette, const TChannel (&channels)[3],
                TSurface& surface)
{
    const std::int64_t width = h.Width;
    const std::int64_t height = h.Height;
    const int bpp = h.BitCount;
    const std::int64_t rowBytes = RowBytes(h);
    const std::int64_t stride = Stride(h);
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(stride));
    const std::uint8_t* in = buffer.data();
    // Picks one index out of a byte at 1, 2 and 4 bits; unused at higher depths.
    const unsigned indexMask = bpp <= 8 ? (1u << bpp) - 1 : 0;
    for (std::int64_t i = 0; i < height; ++i) {
        // Reads the full stride, except for a last row whose padding is missing, which gets only
        // rowBytes; CheckPixelData has ensured that at least this much is present.
        const std::int64_t n = i + 1 < height || stream.Remaining() >= stride ? stride : rowBytes;
        stream.ReadBuffer(buffer.data(), static_cast<std::size_t>(n));
        // Bottom-up files store the bottom row first.
        TPixel* out = surface.Row(static_cast<int>(h.TopDown ? i : height - 1 - i));
        switch (bpp) {
        case 1:
        case 2:
        case 4:
            for (std::int64_t x = 0; x < width; ++x) {
                const std::int64_t bit = x * bpp;
                // Pixels are packed from the most significant bit: at 4 bits, x=0 uses shift 4 and
                // x=1 shift 0; at 1 bit, x=0 uses shift 7.
                const unsigned shift = static_cast<unsigned>(8 - bpp - bit % 8);
                out[x] = Lookup(palette, (in[bit / 8] >> shift) & indexMask);
            }
            break;
        case 8:
            for (std::int64_t x = 0; x < width; ++x) out[x] = Lookup(palette, in[x]);
            break;
        case 16:
        case 32:
            for (std::int64_t x = 0; x < width; ++x) {
                const std::uint32_t v = bpp == 16 ? GetU16(in + 2 * x) : GetU32(in + 4 * x);
                // The channels are red, green and blue, which gives 0x00RRGGBB.
                out[x] = channels[0].Get(v) << 16 | channels[1].Get(v) << 8 | channels[2].Get(v);
            }
            break;
        case 24:
            for (std::int64_t x = 0; x < width; ++x) {
                const std::uint8_t* p = in + 3 * x;
                // The file order is blue, green, red.
                out[x] = static_cast<TPixel>(p[2]) << 16 | static_cast<TPixel>(p[1]) << 8 | p[0];
            }
            break;
        }
    }
}

TSurface ReadBmpFrom(TStream& stream, long long maxPixels)
{
    // bfOffBits and the other positions count from here, so a BMP that starts partway into a
    // stream still reads.
    const std::int64_t start = stream.Position();

    std::uint8_t fileHeader[FileHeaderSize];
    if (stream.Remaining() < FileHeaderSize) Invalid("the file is too short to hold a bitmap file header");
    stream.ReadBuffer(fileHeader, sizeof fileHeader);
    if (fileHeader[0] != 'B' || fileHeader[1] != 'M') Invalid("the file does not start with the signature \"BM\"");
    // bfOffBits; 0 means the pixels follow the headers and tables.
    const std::uint32_t offBits = GetU32(fileHeader + 10);

    // Zeroed and sized for the largest accepted header, so fields at fixed offsets can be read
    // whatever the header kind.
    std::uint8_t info[MaxHeaderSize] = {};
    ReadPart(stream, info, 4, "the info header");
    const std::uint32_t headerSize = GetU32(info);
    switch (headerSize) {
    case CoreHeaderSize:
    case InfoHeaderSize:
    case 52:
    case 56:
    case 108:
    case MaxHeaderSize:
        break;
    default:
        Invalid("an info header of " + Str(headerSize) + " bytes is not supported");
    }
    // headerSize is at least 12 here, so headerSize - 4 cannot wrap.
    ReadPart(stream, info + 4, headerSize - 4, "the info header");

    TBmpHeader h;
    h.Core = headerSize == CoreHeaderSize;
    if (h.Core) {
        // Core fields are unsigned 16-bit, so a core image is never top-down.
        h.Width = GetU16(info + 4);
        h.Height = GetU16(info + 6);
        h.BitCount = GetU16(info + 10);
    } else {
        h.Width = GetI32(info + 4);
        h.Height = GetI32(info + 8);
        h.BitCount = GetU16(info + 14);
        h.Compression = GetU32(info + 16);
        h.ClrUsed = GetU32(info + 32);
    }
    // A negative height marks a top-down image; in 64 bits, negating the smallest 32-bit value
    // cannot overflow.
    if (h.Height < 0) {
        h.TopDown = true;
        h.Height = -h.Height;
    }
    if (h.Width <= 0) Invalid("the width " + Str(h.Width) + " is not positive");
    if (h.Height == 0) Invalid("the height is zero");

    const bool bitFields = h.Compression == BI_BITFIELDS || h.Compression == BI_ALPHABITFIELDS;
    switch (h.Compression) {
    case BI_RGB:
        break;
    case BI_RLE8:
    case BI_RLE4: {
        const int want = h.Compression == BI_RLE8 ? 8 : 4;
        if (h.BitCount != want)
            Invalid("RLE" + Str(want) + " compression needs " + Str(want) + " bits per pixel, not " + Str(h.BitCount));
        if (h.TopDown) Invalid("a top-down bitmap (negative height) cannot be RLE compressed");
        break;
    }
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS:
        if (h.BitCount != 16 && h.BitCount != 32)
            Invalid("colour masks (BI_BITFIELDS) need 16 or 32 bits per pixel, not " + Str(h.BitCount));
        break;
    case BI_JPEG:
        Invalid("JPEG compression inside a bitmap is not supported");
    case BI_PNG:
        Invalid("PNG compression inside a bitmap is not supported");
    default:
        Invalid("compression type " + Str(h.Compression) + " is not supported");
    }
    // Core headers cannot carry 2, 16 or 32 bits.
    const bool depthOk = h.Core ? (h.BitCount == 1 || h.BitCount == 4 || h.BitCount == 8 || h.BitCount == 24)
                                : (h.BitCount == 1 || h.BitCount == 2 || h.BitCount == 4 || h.BitCount == 8 ||
                                   h.BitCount == 16 || h.BitCount == 24 || h.BitCount == 32);
    if (!depthOk) Invalid(Str(h.BitCount) + " bits per pixel is not supported");

    try {
        // Anything thrown as EOutOfResources in this block ends in the one size message below; the
        // INT_MAX test comes first, so the casts to int are exact.
        if (h.Width > INT_MAX || h.Height > INT_MAX) throw EOutOfResources("");
        TSurface::CheckSize(static_cast<int>(h.Width), static_cast<int>(h.Height));
        // The product is taken in 64 bits, so a large width times height cannot overflow.
        if (static_cast<long long>(h.Width) * static_cast<long long>(h.Height) > maxPixels) throw EOutOfResources("");
    } catch (const EOutOfResources&) {
        Invalid("the picture size " + Str(h.Width) + " x " + Str(h.Height) + " is beyond the limit of " +
                Str(TSurface::MaxDimension) + " pixels a side and " + Str(std::min(maxPixels, TSurface::MaxPixels)) +
                " pixels in all");
    }

    // Colour masks: in the header from 52 bytes on, else right after it.
    std::int64_t pos = FileHeaderSize + headerSize; // from the start of the file
    std::uint32_t masks[3] = {};
    if (bitFields) {
        // Headers of 52 bytes or more hold the masks right after their first 40 bytes.
        const std::uint8_t* m = info + InfoHeaderSize;
        std::uint8_t extra[16];
        if (headerSize < 52) {
            // A 40-byte header with BI_ALPHABITFIELDS is followed by four masks; the alpha mask is
            // read but not used.
            const std::int64_t n = h.Compression == BI_ALPHABITFIELDS ? 16 : 12;
            ReadPart(stream, extra, n, "the colour masks");
            pos += n;
            m = extra;
        }
        for (int i = 0; i < 3; ++i) masks[i] = GetU32(m + 4 * i);
    } else if (h.BitCount == 16) {
        // Without masks, 16 bits means 5-5-5 and 32 bits means 8-8-8 with the top byte ignored.
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    } else if (h.BitCount == 32) {
        masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
    }
    // Built for every image; for palette and 24-bit images the masks stay zero and the channels go
    // unused.
    const TChannel channels[3] = {TChannel(masks[0], "red"), TChannel(masks[1], "green"), TChannel(masks[2], "blue")};

    // At this point pos is the end of the headers and masks.
    if (offBits != 0 && offBits < pos)
        Invalid("the pixel data offset " + Str(offBits) + " points into the headers");

    std::vector<TPixel> palette;
    if (h.BitCount <= 8) {
        // A ClrUsed of 0 means the full 2^BitCount colours, so an 8-bit image then has 256
        // entries.
        std::int64_t count = h.ClrUsed ? h.ClrUsed : std::int64_t{1} << h.BitCount;
        if (count > 256)
            Invalid("a palette of " + Str(h.ClrUsed) + " colours is too large for " + Str(h.BitCount) +
                    " bits per pixel");
        const int entrySize = h.Core ? 3 : 4;
        // Tolerate a palette cut short by a pixel data offset inside it.
        if (offBits != 0 && offBits < pos + count * entrySize) count = (offBits - pos) / entrySize;
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count * entrySize));
        ReadPart(stream, bytes.data(), count * entrySize, "the palette");
        palette.resize(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < palette.size(); ++i) {
            const std::uint8_t* p = bytes.data() + i * entrySize;
            // Entries are stored blue, green, red.
            palette[i] = static_cast<TPixel>(p[2]) << 16 | static_cast<TPixel>(p[1]) << 8 | p[0];
        }
        pos += count * entrySize;
    } else if (!h.Core) {
        // An optional colour table for palette devices; not needed here.
        pos += std::int64_t{h.ClrUsed} * 4;
    }

    const std::int64_t dataPos = offBits ? offBits : pos;
    // Compared with the bytes from `start` to the end of the stream, so SetPosition never goes
    // past the end.
    if (dataPos > stream.Size() - start) Invalid("the pixel data would start past the end of the file");
    stream.SetPosition(start + dataPos);

    const bool rle = h.Compression == BI_RLE8 || h.Compression == BI_RLE4;
    // RLE data has no fixed size to check in advance; DecodeRle checks each byte as it reads it.
    if (!rle) CheckPixelData(stream, h);
    // Pixels that RLE data leaves out take the colour of index 0.
    TSurface surface(static_cast<int>(h.Width), static_cast<int>(h.Height), rle ? Lookup(palette, 0) : 0);
    if (rle) {
        TByteReader reader(stream);
        DecodeRle(reader, h, palette, surface);
    } else {
        DecodeRows(stream, h, palette, channels, surface);
    }
    return surface;
}

// The 16 standard colours in the order of the classic 16-colour palette.
constexpr TPixel kStandardColors[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
    0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

std::uint8_t NearestStandardColor(TPixel p)
{
    // Squared distance over the red, green and blue bytes; at most 3*255*255, which fits in an
    // int.
    const auto distance = [p](TPixel q) {
        int sum = 0;
        for (int shift : {16, 8, 0}) {
            const int d = static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF);
            sum += d * d;
        }
        return sum;
    };
    std::uint8_t best = 0;
    // The strict comparison keeps the lowest index on a tie.
    for (std::uint8_t i = 1; i < 16; ++i)
        if (distance(kStandardColors[i]) < distance(kStandardColors[best])) best = i;
    return best;
}

// Writes a bottom-up BI_RGB file with a BITMAPINFOHEADER and `palette`;
// `packRow` turns one row of pixels into its bytes, in a buffer already
// zeroed up to the four-byte padding.
template <typename PackRow>
void WriteBottomUp(const TSurface& surface, TStream& stream, int bitCount, std::span<const TPixel> palette,
                   PackRow packRow)
{
    if (surface.Empty()) throw EInvalidGraphic("Cannot save an empty picture");
    const int width = surface.Width();
    const int height = surface.Height();
    // Computed in 64 bits so width * bitCount cannot overflow for any int width.
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
    const std::uint64_t imageSize = stride * static_cast<std::uint64_t>(height);
    const std::uint64_t dataOffset = FileHeaderSize + InfoHeaderSize + 4 * palette.size();
    // The file size and the offsets are 32-bit fields.
    if (dataOffset + imageSize > UINT32_MAX) throw EOutOfResources("The picture is too large to save as a bitmap");

    std::uint8_t header[FileHeaderSize + InfoHeaderSize] = {};
    header[0] = 'B';
    header[1] = 'M';
    PutU32(header + 2, static_cast<std::uint32_t>(dataOffset + imageSize));
    PutU32(header + 10, static_cast<std::uint32_t>(dataOffset));
    std::uint8_t* info = header + FileHeaderSize;
    PutU32(info, InfoHeaderSize);
    PutU32(info + 4, static_cast<std::uint32_t>(width));
    PutU32(info + 8, static_cast<std::uint32_t>(height)); // positive: bottom-up
    PutU16(info + 12, 1);                                  // planes
    PutU16(info + 14, static_cast<std::uint32_t>(bitCount));
    PutU32(info + 16, BI_RGB);
    PutU32(info + 20, static_cast<std::uint32_t>(imageSize));
    PutU32(info + 24, 3780); // 96 dots per inch, in dots per metre
    PutU32(info + 28, 3780);
    // biClrUsed: 0 for the 24-bit writer, 16 for the 4-bit one.
    PutU32(info + 32, static_cast<std::uint32_t>(palette.size()));
    stream.WriteBuffer(header, sizeof header);

    for (TPixel colour : palette) {
        // Palette entries are stored blue, green, red, then a reserved zero byte.
        const std::uint8_t entry[4] = {static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 8),
                                       static_cast<std::uint8_t>(colour >> 16), 0};
        stream.WriteBuffer(entry, sizeof entry);
    }

    std::vector<std::uint8_t> row(static_cast<std::size_t>(stride));
    // Bottom-up: the last surface row is written first.
    for (int y = height - 1; y >= 0; --y) {
        // Cleared for each row because a packer may OR bits in, and so that the padding stays
        // zero.
        std::fill(row.begin(), row.end(), std::uint8_t{0});
        packRow(surface.Row(y), width, row.data());
        stream.WriteBuffer(row.data(), row.size());
    }
}

} // namespace

TSurface ReadBmp(TStream& stream, long long maxPixels)
{
    try {
        return ReadBmpFrom(stream, maxPixels);
    } catch (const EStreamError& e) {
        Invalid("the stream could not be read (" + e.Message() + ")");
    }
}

void WriteBmp(const TSurface& surface, TStream& stream)
{
    // 24 bits and no palette, each pixel written blue, green, red; a 3-pixel row is 9 bytes plus 3
    // of padding.
    WriteBottomUp(surface, stream, 24, {}, [](const TPixel* in, int width, std::uint8_t* out) {
        for (int x = 0; x < width; ++x, out += 3) {
            out[0] = static_cast<std::uint8_t>(in[x]);
            out[1] = static_cast<std::uint8_t>(in[x] >> 8);
            out[2] = static_cast<std::uint8_t>(in[x] >> 16);
        }
    });
}

void WriteBmp4Bit(const TSurface& surface, TStream& stream)
{
    WriteBottomUp(surface, stream, 4, kStandardColors, [](const TPixel* in, int width, std::uint8_t* out) {
        // Even pixels take the high nibble, so pixels 0 and 1 share out[0]; a row of width 3 fills
        // two bytes of its 4-byte stride.
        for (int x = 0; x < width; ++x)
            out[x / 2] |= static_cast<std::uint8_t>(NearestStandardColor(in[x]) << (x % 2 == 0 ? 4 : 0));
    });
}
