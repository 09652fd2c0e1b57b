#pragma once

#include "platform/base/Set.h"

#include <string>

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

enum : int { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2 };

// The pixels per inch that point sizes are converted with.
constexpr int ScreenPixelsPerInch = 96;

// What a device context needs to know of a font to measure and draw text.
// Height follows the platform's sign rule: negative is the character height
// (the em size) in pixels, positive is the cell height (ascent + descent).
struct TFontSpec {
    std::string Name = "Tahoma";
    int Height = -11;
    TFontStyles Style;
    int Charset = DEFAULT_CHARSET;

    friend bool operator==(const TFontSpec&, const TFontSpec&) = default;
};

// Vertical and width metrics of a font in pixels.
struct TTextMetric {
    int tmHeight = 0;           // ascent + descent: the height of one line's cell
    int tmAscent = 0;           // from the cell top to the baseline
    int tmDescent = 0;          // from the baseline to the cell bottom
    int tmInternalLeading = 0;  // tmHeight minus the em size
    int tmExternalLeading = 0;  // extra space the font suggests between lines
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
};
