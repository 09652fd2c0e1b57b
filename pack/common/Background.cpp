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

    TRect band = vertical ? TRect{0, 0, width, thickness} : TRect{0, 0, thickness, height};
    for (int i = 0; i <= steps; ++i) {
        // Integer division truncates toward zero, so a falling channel stays
        // on the begin colour's side; only the low byte of each sum is used.
        const int red = (r0 + i * sR / n) & 0xFF;
        const int green = (g0 + i * sG / n) & 0xFF;
        const int blue = (b0 + i * sB / n) & 0xFF;
        context->FillRect(band, RGB(red, green, blue));
        band = vertical ? OffsetRect(band, 0, thickness) : OffsetRect(band, thickness, 0);
    }
}
