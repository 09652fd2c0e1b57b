#!/usr/bin/env python3
"""Writes the small valid BMP files that seed the bmp_fuzz corpus.

Usage: scripts/make_bmp_seeds.py [DIR]   (default: fuzz/corpus/bmp)
The output is deterministic, so running it again changes nothing.
"""
import os
import struct
import sys


def pack_rows(bpp, rows):
    """Rows in file order, values at bpp bits each, each row padded to 4 bytes."""
    out = b""
    for row in rows:
        if bpp < 8:
            data = bytearray((len(row) * bpp + 7) // 8)
            for x, v in enumerate(row):
                bit = x * bpp
                data[bit // 8] |= v << (8 - bpp - bit % 8)
            data = bytes(data)
        else:
            data = b"".join(v.to_bytes(bpp // 8, "little") for v in row)
        out += data + b"\0" * (-len(data) % 4)
    return out


def bmp(width, height, bpp, pixels, palette=(), compression=0, header_size=40, masks=(), clr_used=0):
    core = header_size == 12
    if core:
        info = struct.pack("<IHHHH", 12, width, height, 1, bpp)
    else:
        info = struct.pack("<IiiHHIIiiII", header_size, width, height, 1, bpp, compression,
                           len(pixels), 2835, 2835, clr_used, 0)
        extra = b""
        if header_size >= 52:
            extra = struct.pack("<4I", *(list(masks) + [0] * 4)[:4])[: header_size - 40]
        info += extra + b"\0" * (header_size - len(info) - len(extra))
        if header_size < 52 and masks:
            info += struct.pack("<%dI" % len(masks), *masks)
    pal = b"".join(struct.pack("<BBB", c & 0xFF, (c >> 8) & 0xFF, c >> 16) + (b"" if core else b"\0")
                   for c in palette)
    off = 14 + len(info) + len(pal)
    return b"BM" + struct.pack("<IHHI", off + len(pixels), 0, 0, off) + info + pal + pixels


def gradient(w, h, f):
    return [[f(x, y) for x in range(w)] for y in range(h)]


GREYS16 = [i * 0x111111 for i in range(16)]
GREYS256 = [i * 0x010101 for i in range(256)]

SEEDS = {
    "1bpp.bmp": bmp(13, 5, 1, pack_rows(1, gradient(13, 5, lambda x, y: (x + y) & 1)), [0x000000, 0xFFFFFF]),
    "4bpp.bmp": bmp(7, 5, 4, pack_rows(4, gradient(7, 5, lambda x, y: (x * 3 + y) & 15)), GREYS16),
    "8bpp.bmp": bmp(6, 4, 8, pack_rows(8, gradient(6, 4, lambda x, y: (x * 5 + y) % 33)), GREYS256[:32] + [0xFF0000],
                    clr_used=33),
    "16bpp_565.bmp": bmp(5, 3, 16, pack_rows(16, gradient(5, 3, lambda x, y: (x << 11) | (y << 5) | x)),
                         compression=3, masks=(0xF800, 0x07E0, 0x001F)),
    "24bpp.bmp": bmp(5, 3, 24, pack_rows(24, gradient(5, 3, lambda x, y: x * 0x330000 + y * 0x4400 + 7))),
    "32bpp.bmp": bmp(4, 3, 32, pack_rows(32, gradient(4, 3, lambda x, y: 0xFF000000 | x * 0x400000 | y * 0x50))),
    "32bpp_v5_topdown.bmp": bmp(3, -2, 32, pack_rows(32, gradient(3, 2, lambda x, y: x << 8 | y << 24)),
                                compression=3, header_size=124, masks=(0xFF, 0xFF00, 0xFF0000, 0xFF000000)),
    "core_4bpp.bmp": bmp(5, 2, 4, pack_rows(4, gradient(5, 2, lambda x, y: x + 5 * y)), GREYS16, header_size=12),
    "rle8.bmp": bmp(8, 4, 8, bytes([3, 1, 0, 3, 2, 3, 4, 0, 0, 0, 2, 5, 0, 2, 2, 1, 4, 6, 0, 0,
                                    8, 7, 0, 1]), GREYS16[:8], compression=1, clr_used=8),
    "rle4.bmp": bmp(7, 3, 4, bytes([3, 0x9A, 0, 4, 0xCD, 0xEF, 0, 0, 0, 5, 0x12, 0x34, 0x50, 0,
                                    0, 2, 1, 1, 1, 0xF0, 0, 1]), GREYS16, compression=2),
}


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "fuzz", "corpus", "bmp")
    os.makedirs(out_dir, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
