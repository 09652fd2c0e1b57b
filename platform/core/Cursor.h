#pragma once

#include "platform/base/Types.h"

#include <array>
#include <cstdint>
#include <string_view>

// A mouse pointer picture: one of the display's own shapes, or a 32 x 32
// two-colour picture of our own with a hot spot.
struct TCursorImage {
    enum TShape { Arrow, IBeam, Wait, Cross, UpArrow, SizeNWSE, SizeNESW, SizeWE, SizeNS, SizeAll, No, Hand,
                  AppStarting, Help, Custom };
    // Pixel values of a custom picture.
    enum TPixel : std::uint8_t { Transparent, Black, White, Inverted };

    TShape Shape = Arrow;
    std::array<std::uint8_t, 32 * 32> Pixels{};  // row after row, Custom only
    TPoint HotSpot;
};
using HCURSOR = const TCursorImage*;

// Custom pictures are written as text, one row of up to 32 characters per
// line of pixels: '.' or ' ' transparent, 'X' black, 'o' white, '~' inverted.
// Sets row `y` of `image` from `row`, the pixels past its end transparent.
// Returns false and leaves `image` alone when `y` is outside 0..31, the row
// is longer than 32 or it holds any other character.
bool ReadCursorRow(TCursorImage& image, int y, std::string_view row);

// The cursor stored as the resource `resourceName`: a line "hotspot X Y"
// (each 0..31), then exactly 32 rows of exactly 32 characters. Returns null
// when there is no such resource or it is not written that way. A loaded
// cursor lives as long as the program; loading the same picture again gives
// the same handle.
HCURSOR LoadCursor(std::string_view resourceName);

// The display's own shapes, alive for the whole program.
HCURSOR SystemCursor(TCursorImage::TShape shape);

// Shows `cursor` (null hides it) and returns the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
