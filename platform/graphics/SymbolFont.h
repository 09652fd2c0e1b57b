#pragma once

#include "platform/graphics/SizedFont.h"

#include <string_view>

// The symbol face that controls use for their small pictures ("6" is the
// drop-down arrow, "r" the close cross). No such face is installed, so the
// pictures are drawn here as crisp pixel shapes. Every character takes a
// square-ish cell as wide as the em size, so code that sizes a glyph box by
// measuring a character gets a sensible box; characters without a picture
// draw nothing but still advance by the cell.
class TSymbolFont final : public TSizedFont {
public:
    // Whether `faceName` names this face (the name is case-insensitive).
    static bool Handles(std::string_view faceName);

    explicit TSymbolFont(int height);

    int CellWidth() const { return FCell; }

    int Advance(char32_t) override { return FCell; }
    int DrawChar(TDeviceContext& dc, int x, int y, char32_t cp, TColor rgb) override;

private:
    // The side of the shapes: about 4/7 of the cell, odd so that a triangle
    // ends in a one-pixel tip and a cross has a centre pixel.
    int ShapeSize() const;
    void DrawDownTriangle(TDeviceContext& dc, int x, int y, TColor rgb) const;
    void DrawCross(TDeviceContext& dc, int x, int y, TColor rgb) const;

    int FCell = 0;
};
