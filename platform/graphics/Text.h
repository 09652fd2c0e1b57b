#pragma once

#include "platform/graphics/DeviceContext.h"

#include <string_view>

// Text output on a device context with the context's selected font, text
// colour and background mode. Text is UTF-8.

// Flags of DrawText.
enum : unsigned {
    DT_TOP = 0x0, DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4, DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40, DT_NOCLIP = 0x100,
    DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800, DT_EDITCONTROL = 0x2000, DT_END_ELLIPSIS = 0x8000
};

// Draws one line with the top-left of its cell at (x, y). With an opaque
// background mode the cell is first filled with the background colour.
void TextOut(HDC dc, int x, int y, std::string_view text);

// Like TextOut, limited to `clip` and, when `opaque`, filling all of `clip`
// with the background colour first.
void ExtTextOut(HDC dc, int x, int y, const TRect& clip, bool opaque, std::string_view text);

// The width and cell height of one line of text.
TSize GetTextExtentPoint32(HDC dc, std::string_view text);

TTextMetric GetTextMetrics(HDC dc);

// Draws text formatted in `rect` and returns the height of the text drawn.
// Lines break at line feeds (and, with DT_WORDBREAK, between words that do
// not fit); DT_SINGLELINE keeps everything on one line. Without
// DT_NOPREFIX "&x" underlines x and "&&" is a literal "&". With DT_CALCRECT
// nothing is drawn: `rect` gets the right and bottom of the text's extent
// (its width widened to the longest line). Without DT_NOCLIP the output is
// clipped to `rect`.
//
// In detail: a line ends at "\n", "\r\n" or a lone "\r", and a break at the
// very end starts no further line, so "" has no lines and "a\n" one. The
// return value is always the number of lines times the line height (0 for
// empty text, and DT_CALCRECT then leaves `rect` empty at its top-left).
// DT_VCENTER and DT_BOTTOM take effect with DT_SINGLELINE only. Word breaks
// fall at spaces; a word wider than the rectangle gets a line of its own
// and is not split. DT_EXPANDTABS puts tab stops every 8 average character
// widths; without it tabs, like other control characters, are invisible
// and take no room. DT_END_ELLIPSIS cuts each line that is too wide at a
// character boundary so that it ends in "..." within the width (or in as
// many of the dots as fit). A trailing lone "&" is dropped. With an opaque
// background mode each line's cell is filled, not the whole rectangle.
int DrawText(HDC dc, std::string_view text, TRect& rect, unsigned flags);
