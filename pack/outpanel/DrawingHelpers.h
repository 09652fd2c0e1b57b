#pragma once

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Text.h"

#include <cstdint>
#include <string_view>

class TPersistent;

// Rectangle arithmetic and painting routines shared by the header controls
// and the splitter panel. They paint without overdraw: an element is drawn
// into its own rectangle first and only the rest of the area is filled.
// Every "/ 2" here truncates toward zero.

// Drawn with a transparent background and nothing filled.
constexpr unsigned DT_NOBACKGROUND = 0x80000000u;

// Placement of a rectangle inside bounds, per axis.
enum TRectPlacement : std::uint8_t { rpFill, rpNear, rpCenter, rpFar };

// Normalise an inverted rectangle by moving one edge onto the other.
void FixRectLeft(TRect& r);
void FixRectTop(TRect& r);
void FixRectRight(TRect& r);
void FixRectBottom(TRect& r);

// Pull one edge of `r` inside `bounds`; the result may be empty or inverted.
void ClipRectLeft(TRect& r, const TRect& bounds);
void ClipRectTop(TRect& r, const TRect& bounds);
void ClipRectRight(TRect& r, const TRect& bounds);
void ClipRectBottom(TRect& r, const TRect& bounds);
void ClipRectToBounds(TRect& r, const TRect& bounds);

// `a` less `b` where the rest is one rectangle: b must span a's full height
// (or width) and reach past one of its sides; otherwise `a` unchanged, or
// empty when b covers it.
TRect SubtractRect(const TRect& a, const TRect& b);

void CenterRectHorz(TRect& r, const TRect& bounds);
void CenterRectVert(TRect& r, const TRect& bounds);
void AlignRectBottom(TRect& r, const TRect& bounds);

// The width and height of `size` placed in `bounds` by one code per axis,
// never larger than `bounds`.
TRect PlaceRect(const TRect& size, const TRect& bounds, TRectPlacement horz, TRectPlacement vert, int nearMargin = 0,
                int farMargin = 0);

// Fills the parts of `outer` outside `inner` with the canvas's brush, as up to
// four rectangles: left column, right column, above, below.
void FillRectAround(TCanvas& canvas, const TRect& outer, const TRect& inner);

// A one-pixel frame on the outermost ring of `r`: top and left in
// `topLeftColor`, bottom and right (including both far corners) in
// `bottomRightColor`.
void DrawFrame3D(TCanvas& canvas, const TRect& r, TColor topLeftColor, TColor bottomRightColor);
// Raised (white lit) or, when `down`, sunken button frame.
void DrawButtonFrame(TCanvas& canvas, const TRect& r, TColor shadowColor, bool down);
// The frame of a button with a separate arrow part at its right end. State
// 0 is up, 1 down, 2 only the arrow part down; anything else draws nothing.
void DrawSplitButtonFrame(TCanvas& canvas, const TRect& r, TColor shadowColor, int state);

// The process-wide symbol font of the header controls' glyphs, made on first
// use. Canvases take copies of it and never change the shared object.
const TFont& GlyphFont();
// Frees the glyph font at shut-down; nothing may draw glyphs afterwards.
void FreeGlyphFont();
// Gives the canvas the glyph font at `size` points and returns the extent of
// the glyph cell "r" in it.
TSize PrepareGlyphFont(TCanvas& canvas, int size);

// The cell a hot button centres its glyph in, and the hot button's size.
inline constexpr TRect HotButtonGlyphCell{0, 0, 16, 15};
inline constexpr int HotButtonWidth = 16;
inline constexpr int HotButtonHeight = 15;

// The part of `r` that one line of `text` needs, from r's left edge and never
// wider than r.
TRect MeasureTextRect(TCanvas& canvas, const TRect& r, std::string_view text);

// Cuts `width` pixels off the left (or right) side of `r`, keeping at least
// `margin` pixels of r on the other side, and fills the strip when `fill`.
// A negative width or an empty strip leaves r unchanged.
void CutStrip(TCanvas& canvas, TRect& r, int width, int margin, bool fromRight, bool fill);

// Draws one line of text placed in `r` by DT_CENTER, DT_BOTTOM and
// DT_VCENTER and, unless DT_NOBACKGROUND, fills the rest of r with the brush
// so every pixel of r is written once. Other flags go to DrawText.
void DrawTextInRect(TCanvas& canvas, std::string_view text, unsigned flags, const TRect& r);

// Draws the drop-down arrow glyph in `arrow` (raised off the bottom by four
// pixels with DT_BOTTOM) and fills the column of `outer` above and below it.
// The canvas font must already be the glyph font.
void DrawDropArrow(TCanvas& canvas, const TRect& outer, TRect& arrow, unsigned flags);

// Draws image `imageIndex` of an image list, or a bitmap through its
// top-left pixel's colour as the transparent colour, centred in `r`; with
// `fill` r is first filled with `color`. Other sources draw nothing.
void DrawImage(TCanvas& canvas, const TPersistent* source, TColor color, const TRect& r, int imageIndex, bool fill);

// Copies an area between contexts leaving out every source pixel whose
// colour is `transparentColor`.
void DrawTransparentBitmap(HDC dest, int x, int y, int width, int height, const TDeviceContext* source, int sourceX,
                           int sourceY, TColor transparentColor);
