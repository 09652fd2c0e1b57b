#include "platform/graphics/SymbolFont.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

namespace {

// Room above the shapes, growing slowly with the size the way outline
// faces' internal leading does.
int LeadingFor(int em)
{
    return std::max(1, (em + 4) / 8);
}

// The em size for a height under the sign rule: a positive height is the
// whole cell, so the em is what remains once the leading is taken off.
int EmFor(int height)
{
    if (height < 0) return -height;
    int em = height;
    while (em > 1 && em + LeadingFor(em) > height) --em;
    return em;
}

}  // namespace

bool TSymbolFont::Handles(std::string_view faceName)
{
    constexpr std::string_view name = "Marlett";
    return faceName.size() == name.size() && strncasecmp(faceName.data(), name.data(), name.size()) == 0;
}

TSymbolFont::TSymbolFont(int height)
{
    const int em = EmFor(height);
    FCell = em;
    FMetric.tmHeight = height > 0 ? height : em + LeadingFor(em);
    FMetric.tmInternalLeading = FMetric.tmHeight - em;
    FMetric.tmDescent = em / 5;
    FMetric.tmAscent = FMetric.tmHeight - FMetric.tmDescent;
    FMetric.tmAveCharWidth = FCell;
    FMetric.tmMaxCharWidth = FCell;
    const int thickness = 1 + em / 24;
    FUnderline = {std::min(FMetric.tmAscent + 1, FMetric.tmHeight - thickness), thickness};
    FStrikeOut = {(FMetric.tmHeight - thickness) / 2, thickness};
}

int TSymbolFont::ShapeSize() const
{
    const int nearestOdd = 2 * static_cast<int>(std::lround((FCell * 4.0 / 7.0 - 1.0) / 2.0)) + 1;
    return std::max(1, nearestOdd);
}

int TSymbolFont::DrawChar(TDeviceContext& dc, int x, int y, char32_t cp, TColor rgb)
{
    if (cp == U'6') DrawDownTriangle(dc, x, y, rgb);
    if (cp == U'r') DrawCross(dc, x, y, rgb);
    return FCell;
}

void TSymbolFont::DrawDownTriangle(TDeviceContext& dc, int x, int y, TColor rgb) const
{
    const int width = ShapeSize();
    const int rows = (width + 1) / 2;
    const int left = x + (FCell - width) / 2;
    const int top = y + (FMetric.tmHeight - rows) / 2;
    for (int row = 0; row < rows; ++row) dc.FillRect({left + row, top + row, left + width - row, top + row + 1}, rgb);
}

void TSymbolFont::DrawCross(TDeviceContext& dc, int x, int y, TColor rgb) const
{
    const int size = ShapeSize();
    // Thin strokes vanish next to the text of larger fonts. A thicker stroke
    // widens the cross by a column so that both halves stay mirror images.
    const int stroke = size >= 9 ? 2 : 1;
    const int left = x + (FCell - (size + stroke - 1)) / 2;
    const int top = y + (FMetric.tmHeight - size) / 2;
    for (int row = 0; row < size; ++row) {
        const int inset = std::min(row, size - 1 - row);
        const int rowY = top + row;
        dc.FillRect({left + inset, rowY, left + inset + stroke, rowY + 1}, rgb);
        dc.FillRect({left + size - 1 - inset, rowY, left + size - 1 - inset + stroke, rowY + 1}, rgb);
    }
}
