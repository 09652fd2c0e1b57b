#pragma once

#include "platform/graphics/DeviceContext.h"

// Pictures of the standard window parts: scroll arrows, caption buttons,
// check boxes and push buttons, drawn over a whole rectangle.
enum : unsigned { DFC_CAPTION = 1, DFC_MENU = 2, DFC_SCROLL = 3, DFC_BUTTON = 4 };

enum : unsigned {
    DFCS_SCROLLUP = 0x0, DFCS_SCROLLDOWN = 0x1, DFCS_SCROLLLEFT = 0x2, DFCS_SCROLLRIGHT = 0x3,
    DFCS_CAPTIONCLOSE = 0x0, DFCS_CAPTIONMIN = 0x1, DFCS_CAPTIONMAX = 0x2, DFCS_CAPTIONRESTORE = 0x3,
    DFCS_CAPTIONHELP = 0x4,
    DFCS_BUTTONCHECK = 0x0, DFCS_BUTTONPUSH = 0x10,
    DFCS_INACTIVE = 0x100, DFCS_PUSHED = 0x200, DFCS_CHECKED = 0x400, DFCS_FLAT = 0x4000
};

// Draws the picture; false for a type or part this layer has no picture for.
bool DrawFrameControl(HDC dc, const TRect& rect, unsigned type, unsigned state);
