#include "pack/common/Background.h"

#include <algorithm>
#include <cstdint>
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
    // In 64 bits: for areas of millions of pixels the products of band
    // index and band step pass the range of an int.
    const std::int64_t sR = std::int64_t{thickness} * dR, sG = std::int64_t{thickness} * dG,
                       sB = std::int64_t{thickness} * dB;

    // Integer division truncates toward zero, so a falling channel stays on
    // the begin colour's side; only the low byte of each sum is used.
    const auto channel = [n](int begin, int i, std::int64_t step) {
        return static_cast<int>((begin + i * step / n) & 0xFF);
    };
    const auto bandColor = [&](int i) { return RGB(channel(r0, i, sR), channel(g0, i, sG), channel(b0, i, sB)); };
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
