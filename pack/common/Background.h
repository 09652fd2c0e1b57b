#pragma once

#include "platform/graphics/DeviceContext.h"

#include <cstdint>

// How a control fills its background.
enum TBackgroundModeGlobal : std::uint8_t {
    bkmNone,          // the control's Color
    bkmGradientHorz,  // colour changes from left to right
    bkmGradientVert,  // colour changes from top to bottom
    bkmCenter,        // the background bitmap, unscaled, centred on a Color fill
    bkmStretch,       // the background bitmap stretched to the client area
    bkmTile           // the background bitmap repeated from the client origin
};

// The modes of controls whose background can only be a colour or a gradient.
using TBackgroundPanelMode = TBackgroundModeGlobal;
constexpr TBackgroundPanelMode kLastBackgroundPanelMode = bkmGradientVert;

// Paints a two-colour gradient as a stack of solid bands from the context's
// origin, one band per step of the largest channel difference (at most 256
// fills whatever the size). Bands run as columns left to right, or as rows
// top to bottom when `vertical`. The last band may run past `width` (or
// `height`); callers clip the context to the area they paint.
void GradientFill(HDC context, int width, int height, TColor beginColor, TColor endColor, bool vertical);
