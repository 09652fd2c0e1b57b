#pragma once

#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/FontSpec.h"

// A face at one pixel size: what the font engine measures and draws with.
// Heights given to implementations are already resolved (never 0) and in
// the range the engine accepts.
class TSizedFont {
public:
    // A horizontal bar across a run of text, such as the underline: its top
    // row counted from the top of the text cell, and its thickness.
    struct TBand {
        int Offset = 0;
        int Thickness = 1;
    };

    TSizedFont() = default;
    TSizedFont(const TSizedFont&) = delete;
    TSizedFont& operator=(const TSizedFont&) = delete;
    virtual ~TSizedFont() = default;

    const TTextMetric& Metric() const { return FMetric; }
    TBand Underline() const { return FUnderline; }
    TBand StrikeOut() const { return FStrikeOut; }

    // The whole-pixel advance of one character.
    virtual int Advance(char32_t cp) = 0;
    // Draws one character whose cell has its top-left at logical (x, y) and
    // returns its advance.
    virtual int DrawChar(TDeviceContext& dc, int x, int y, char32_t cp, TColor rgb) = 0;

protected:
    TTextMetric FMetric;
    TBand FUnderline;
    TBand FStrikeOut;
};
