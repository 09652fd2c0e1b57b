/*
 * Writes a surface as a PNG: the signature, an IHDR, then rows packed as a filter byte plus R, G,
 * B samples. The rows are streamed through zlib deflate into a 64 KiB buffer, and each filled
 * buffer becomes one IDAT chunk, followed by IEND. TDeflater makes deflateEnd run even when a
 * stream write throws. ZLIB_CONST lets next_in take const data.
 */
#define ZLIB_CONST
#include "platform/graphics/PngWriter.h"

#include "platform/base/Exception.h"

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace {

// The most compressed bytes one IDAT chunk carries.
constexpr std::size_t IdatChunkSize = 64 * 1024;

// PNG stores all lengths and sizes big-endian.
void PutU32BE(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

void WriteChunk(TStream& stream, const char (&type)[5], const std::uint8_t* data, std::size_t size)
{
    std::uint8_t head[8];
    PutU32BE(head, static_cast<std::uint32_t>(size));
    for (int i = 0; i < 4; ++i) head[4 + i] = static_cast<std::uint8_t>(type[i]);
    // The CRC covers the chunk type and its data, not the length field.
    uLong crc = crc32(0L, head + 4, 4);
    // Zero-length chunks such as IEND pass null data, so that data is never read.
    if (size) crc = crc32(crc, data, static_cast<uInt>(size));
    std::uint8_t tail[4];
    PutU32BE(tail, static_cast<std::uint32_t>(crc));
    stream.WriteBuffer(head, sizeof head);
    if (size) stream.WriteBuffer(data, size);
    stream.WriteBuffer(tail, sizeof tail);
}

// A deflate stream that ends itself however the writing ends.
class TDeflater {
public:
    TDeflater()
    {
        // If initialisation fails, the constructor throws and the destructor never runs, so
        // deflateEnd is never called on an unset stream.
        if (deflateInit(&FZ, Z_DEFAULT_COMPRESSION) != Z_OK)
            throw EOutOfResources("Not enough memory to compress the picture");
    }
    ~TDeflater() { deflateEnd(&FZ); }
    TDeflater(const TDeflater&) = delete;
    TDeflater& operator=(const TDeflater&) = delete;

    z_stream& Z() { return FZ; }

private:
    z_stream FZ{};
};

} // namespace

void WritePng(const TSurface& surface, TStream& stream)
{
    if (surface.Empty()) throw EInvalidGraphic("Cannot save an empty picture");
    const int width = surface.Width();
    const int height = surface.Height();

    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    stream.WriteBuffer(signature, sizeof signature);

    std::uint8_t ihdr[13];
    PutU32BE(ihdr, static_cast<std::uint32_t>(width));
    PutU32BE(ihdr + 4, static_cast<std::uint32_t>(height));
    ihdr[8] = 8;  // bits per sample
    ihdr[9] = 2;  // colour type: RGB
    ihdr[10] = 0; // deflate
    ihdr[11] = 0; // adaptive filtering
    ihdr[12] = 0; // no interlace
    WriteChunk(stream, "IHDR", ihdr, sizeof ihdr);

    TDeflater deflater;
    z_stream& z = deflater.Z();
    std::vector<std::uint8_t> out(IdatChunkSize);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // Flushes the buffer as an IDAT chunk whenever it fills. Under Z_NO_FLUSH it loops until the
    // row is consumed; under Z_FINISH it loops until the stream ends.
    auto pump = [&](int flush) {
        int result;
        do {
            result = deflate(&z, flush);
            if (result == Z_STREAM_ERROR) throw EOutOfResources("The picture could not be compressed");
            // The second test writes the final partial buffer but skips an empty IDAT when the
            // stream ends exactly on a full buffer.
            if (z.avail_out == 0 || (result == Z_STREAM_END && z.avail_out < out.size())) {
                WriteChunk(stream, "IDAT", out.data(), out.size() - z.avail_out);
                z.next_out = out.data();
                z.avail_out = static_cast<uInt>(out.size());
            }
        } while (flush == Z_FINISH ? result != Z_STREAM_END : z.avail_in > 0);
    };

    // Each row is its filter type (0, none) followed by R, G, B samples.
    std::vector<std::uint8_t> row(1 + static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        const TPixel* in = surface.Row(y);
        std::uint8_t* p = row.data() + 1;
        for (int x = 0; x < width; ++x, p += 3) {
            // Red sits in bits 16-23 and blue in the low byte of a TPixel.
            p[0] = static_cast<std::uint8_t>(in[x] >> 16);
            p[1] = static_cast<std::uint8_t>(in[x] >> 8);
            p[2] = static_cast<std::uint8_t>(in[x]);
        }
        // The row buffer is reused, which works because pump returns only once avail_in is 0.
        z.next_in = row.data();
        z.avail_in = static_cast<uInt>(row.size());
        pump(Z_NO_FLUSH);
    }
    z.next_in = nullptr;
    z.avail_in = 0;
    pump(Z_FINISH);

    WriteChunk(stream, "IEND", nullptr, 0);
}
