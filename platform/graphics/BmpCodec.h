#pragma once

#include "platform/base/Stream.h"
#include "platform/graphics/Surface.h"

// BMP picture files.
//
// ReadBmp reads a file that starts at the stream's current position: the
// "BM" file header, then an info header of any common kind — the core
// BITMAPCOREHEADER (12 bytes), BITMAPINFOHEADER (40), the 52 and 56-byte
// variants, V4 (108) and V5 (124). It reads 1, 2, 4 and 8-bit palette images,
// 16 bits (5-5-5 by default, or BI_BITFIELDS masks such as 5-6-5), 24 bits,
// 32 bits (X8R8G8B8 or BI_BITFIELDS masks; alpha is ignored), and BI_RLE8 and
// BI_RLE4 compressed images, bottom-up or top-down (RLE only bottom-up, as the
// format requires). The pixel data is looked for at the header's bfOffBits
// when it is set. The result has 0x00RRGGBB pixels with row 0 at the top.
//
// - A pixel index beyond the palette reads as black.
// - Pixels that RLE data skips (with a delta, an early end of line or an early
//   end of bitmap) get the palette's colour 0, or black when the palette is
//   empty: the colour an index of 0 would give.
// - Any input that is not such a file raises EInvalidGraphic "Bitmap image is
//   not valid: <reason>", including a size beyond TSurface's limits or
//   beyond `maxPixels`. Size fields are checked against the bytes left in the
//   stream before anything is allocated, and nothing larger than the declared
//   image is allocated. Compressed data can declare a large picture in a few
//   bytes (a delta or an early end fills the rest), so a reader of untrusted
//   files that expects small pictures passes a smaller `maxPixels`.
TSurface ReadBmp(TStream& stream, long long maxPixels = TSurface::MaxPixels);

// Writes `surface` as a 24-bit bottom-up BI_RGB file with a BITMAPINFOHEADER,
// rows padded to four bytes. An empty surface raises EInvalidGraphic
// "Cannot save an empty picture".
void WriteBmp(const TSurface& surface, TStream& stream);

// Writes `surface` like WriteBmp but with 4 bits per pixel and a palette of
// the 16 standard colours (black, maroon, green, olive, navy, purple, teal,
// gray, silver, red, lime, yellow, blue, fuchsia, aqua, white), each pixel
// becoming the nearest of them; a picture drawn in those colours only comes
// back unchanged.
void WriteBmp4Bit(const TSurface& surface, TStream& stream);
