#include "pack/common/Background.h"

#include <algorithm>
#include <cstdlib>

void GradientFill(HDC context, int width, int height, TColor beginColor, TColor endColor, bool vertical)
{
    const int n = vertical ? height : width;
    if (n <= 0) return;

    const TColor begin = ColorToRGB(beginColor);
    const TColor end = ColorToRGB(endColor);
    const int r0 = GetRValue(begin), g0 = GetGValue(begin), b0 = GetBValue(begin);
    const int dR = GetRValue(end) - r0, dG = GetGValue(end) - g0, dB = GetBValue(end) - b0;

    const int steps = std::max({std::abs(dR), std::abs(dG), std::abs(dB)});
    const int thickness = n / (steps + 1) + 1;
    const int sR = thickness * dR, sG = thickness * dG, sB = thickness * dB;

    // Integer division truncates toward zero, so a falling channel stays on
    // the begin colour's side; only the low byte of each sum is used.
    const auto bandColor = [&](int i) {
        return RGB((r0 + i * sR / n) & 0xFF, (g0 + i * sG / n) & 0xFF, (b0 + i * sB / n) & 0xFF);
    };
    const int span = thickness * (steps + 1);
    if (vertical || span > TSurface::MaxDimension) {
        TRect band = vertical ? TRect{0, 0, width, thickness} : TRect{0, 0, thickness, height};
        for (int i = 0; i <= steps; ++i) {
            context->FillRect(band, bandColor(i));
            band = vertical ? OffsetRect(band, 0, thickness) : OffsetRect(band, thickness, 0);
        }
        return;
    }
    // Columns: the bands fill one row of an image buffer, which is then
    // repeated down the area through the context. Filling narrow columns
    // row by row would cost a fill per band per row.
    if (height <= 0) return;
    TSurface row(span, 1);
    TDeviceContext rowContext(row);
    for (int i = 0; i <= steps; ++i) rowContext.FillRect({i * thickness, 0, (i + 1) * thickness, 1}, bandColor(i));
    context->FillRectWithRow({0, 0, row.Width(), height}, row.Row(0));
}
