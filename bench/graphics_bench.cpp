// Costs of the basic painting operations, each against a plain memory fill
// of the same area measured in the same run.

#include "pack/common/Background.h"
#include "pack/outpanel/DrawingHelpers.h"
#include "platform/graphics/Bitmap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 1000;

// The pixels of a bitmap filled directly, without a context: memory
// allocated the same way as the other benchmarks' bitmaps, so that page and
// cache effects weigh the same on both sides.
void BM_PlainMemoryFill(benchmark::State& state)
{
    TBitmap bitmap(kSide, kSide);
    TPixel* pixels = bitmap.Surface().Row(0);
    const std::size_t count = static_cast<std::size_t>(kSide) * kSide;
    TPixel value = 0;
    for (auto _ : state) {
        std::fill(pixels, pixels + count, ++value);
        benchmark::DoNotOptimize(pixels);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainMemoryFill);

void BM_FillRect(benchmark::State& state)
{
    TBitmap bitmap(kSide, kSide);
    auto& canvas = bitmap.Canvas();
    int i = 0;
    for (auto _ : state) {
        canvas.Brush().SetColor(RGB(++i, 0, 0));
        canvas.FillRect(Rect(0, 0, kSide, kSide));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillRect);

// 256 bands, the most a gradient can have.
void BM_GradientFill(benchmark::State& state)
{
    const bool vertical = state.range(0) != 0;
    TBitmap bitmap(kSide, kSide);
    for (auto _ : state) {
        GradientFill(bitmap.Canvas().Handle(), kSide, kSide, clBlue, clBlack, vertical);
        benchmark::ClobberMemory();
    }
    state.SetLabel(vertical ? "vertical" : "horizontal");
}
BENCHMARK(BM_GradientFill)->Arg(0)->Arg(1);

// A thousand short captions centred in their cells, as a list paints them.
void BM_DrawCaptions(benchmark::State& state)
{
    TBitmap bitmap(400, 1000);
    auto& canvas = bitmap.Canvas();
    canvas.Brush().SetColor(clWindow);
    const char* captions[] = {"Inbox", "Calendar", "Contacts", "Tasks", "Notes", "Deleted Items", "Outbox", "Drafts"};
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            const TRect cell = Bounds((i % 4) * 100, (i / 4) * 4, 100, 16);
            DrawTextInRect(canvas, captions[i % 8], DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, cell);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_DrawCaptions);

}  // namespace
