#pragma once

#include "platform/base/Types.h"

#include <array>
#include <cstdint>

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

// The display's own shapes, alive for the whole program.
HCURSOR SystemCursor(TCursorImage::TShape shape);

// Shows `cursor` (null hides it) and returns the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
