// The vertical icon list of a group bar page, 200 x 400 pixels without a
// border, 32 x 32 images and captions "Item N":
//  - one paint pass of the whole list with 20 and with 10,000 items, and
//    with 10,000 items scrolled to the middle: only the items that show
//    should cost, so all three should take about as long;
//  - one paint pass in each background mode over 20 items, against a plain
//    fill of a 200 x 400 surface in the same run (and the fill plus the one
//    copy a buffered paint adds, to show what the buffering itself costs);
//  - placing 10,000 items in their column.
// A paint pass is the list's own WM_PAINT, the whole client area invalidated
// and painted at once through UpdateWindow, presented as the display would.

#include "pack/common/Background.h"
#include "pack/outbar/VertListView.h"
#include "platform/app/Application.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/controls/Form.h"
#include "platform/core/Clock.h"
#include "platform/core/Input.h"
#include "platform/core/Painting.h"
#include "platform/core/Window.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ImageList.h"

#include "bench/BenchSession.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 400;

// A headless application on a manual clock (no timer fires while the list
// is measured) with a visible form holding the list at its client origin.
class TListScene {
public:
    explicit TListScene(int count)
    {
        FSession.Application().Initialize();

        auto* form = new TForm(&FSession.Application());
        form->SetClientWidth(kWidth + 100);
        form->SetClientHeight(kHeight + 60);
        const TRect insets = WindowFrameInsets(WS_OVERLAPPEDWINDOW, 0, true);
        form->SetLeft(100 - insets.Left);
        form->SetTop(100 - insets.Top);

        FList = new TZvVertListView(form);
        FList->SetBorderStyle(bsNone);
        FList->SetParent(form);
        FList->SetBounds(0, 0, kWidth, kHeight);
        FList->Font().SetHeight(-11);
        FList->SetLargeImages(MakeImages(form, 32));
        FList->SetSmallImages(MakeImages(form, 16));
        FList->Items().BeginUpdate();
        for (int i = 0; i < count; ++i) {
            TListItem* item = FList->Items().Add();
            item->SetCaption("Item " + std::to_string(i));
            item->SetImageIndex(i % 6);
        }
        FList->Items().EndUpdate();
        form->Show();
        FSession.Application().ProcessMessages();
    }


    TListScene(const TListScene&) = delete;
    TListScene& operator=(const TListScene&) = delete;

    TZvVertListView& List() { return *FList; }

    void Settle() { FSession.Application().ProcessMessages(); }

    // The whole list invalidated and painted now.
    void Paint()
    {
        FList->Invalidate();
        UpdateWindow(FList->Handle());
    }

    // How many items meet the client area: what a paint has to draw.
    int ShownItems()
    {
        int shown = 0;
        TRect meet;
        for (int i = 0; i < FList->Items().Count(); ++i)
            if (IntersectRect(meet, FList->Items()[i]->DisplayRect(drBounds), FList->ClientRect())) ++shown;
        return shown;
    }

    // Fails the benchmark unless a paint pass covers the whole client area
    // and leaves nothing to paint, so that what is timed is that pass.
    bool CheckPaintCoversTheList(benchmark::State& state)
    {
        Settle();
        FList->Invalidate();
        TRect pending;
        if (!GetUpdateRect(FList->Handle(), pending) || pending != FList->ClientRect()) {
            state.SkipWithError("invalidating the list does not cover its client area");
            return false;
        }
        UpdateWindow(FList->Handle());
        if (GetUpdateRect(FList->Handle(), pending) || PaintPending()) {
            state.SkipWithError("the paint pass left something to paint");
            return false;
        }
        return true;
    }

private:
    // Six solid squares with a black outline.
    static TImageList* MakeImages(TComponent* owner, int size)
    {
        static constexpr TColor colours[] = {clRed, clGreen, clBlue, clOlive, clPurple, clTeal};
        auto* images = new TImageList(owner);
        images->SetSize(size, size);
        TBitmap strip(size * 6, size);
        for (int i = 0; i < 6; ++i) {
            strip.Canvas().Brush().SetColor(clBlack);
            strip.Canvas().FillRect(Bounds(i * size, 0, size, size));
            strip.Canvas().Brush().SetColor(colours[i]);
            strip.Canvas().FillRect(Bounds(i * size + 1, 1, size - 2, size - 2));
        }
        images->Add(strip);
        return images;
    }

    TBenchSession FSession;
    TZvVertListView* FList = nullptr;
};

// ---- Paint by item count ----------------------------------------------------

void BM_PaintList(benchmark::State& state)
{
    TListScene scene(static_cast<int>(state.range(0)));
    if (!scene.CheckPaintCoversTheList(state)) return;
    for (auto _ : state) scene.Paint();
    state.counters["shown"] = scene.ShownItems();
}
BENCHMARK(BM_PaintList)->ArgName("items")->Arg(20)->Arg(10000);

// Item 5,000 brought into view, so the items shown are far from both ends.
void BM_PaintListScrolledToTheMiddle(benchmark::State& state)
{
    TListScene scene(static_cast<int>(state.range(0)));
    TListItem* middle = scene.List().Items()[scene.List().Items().Count() / 2];
    middle->MakeVisible(false);
    if (!scene.List().IsItemVisible(middle, false) || !scene.List().CanScrollUp() || !scene.List().CanScrollDown()) {
        state.SkipWithError("the list did not scroll to its middle");
        return;
    }
    if (!scene.CheckPaintCoversTheList(state)) return;
    for (auto _ : state) scene.Paint();
    state.counters["shown"] = scene.ShownItems();
}
BENCHMARK(BM_PaintListScrolledToTheMiddle)->ArgName("items")->Arg(10000);

// ---- Paint by background mode -------------------------------------------------

// The baseline: one fill of a surface the size of the list.
void BM_PlainFill(benchmark::State& state)
{
    TBitmap bitmap(kWidth, kHeight);
    auto& canvas = bitmap.Canvas();
    int i = 0;
    for (auto _ : state) {
        canvas.Brush().SetColor(RGB(++i, 0, 0));
        canvas.FillRect(Rect(0, 0, kWidth, kHeight));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainFill);

// What a buffered paint of a plain background does at the least: a fresh
// image of the area, filled, and copied onto the window's surface.
void BM_PlainFillThroughABuffer(benchmark::State& state)
{
    TBitmap target(kWidth, kHeight);
    HDC targetContext = target.Canvas().Handle();
    int i = 0;
    for (auto _ : state) {
        TSurface image(kWidth, kHeight);
        TDeviceContext buffer(image);
        buffer.FillRect(Rect(0, 0, kWidth, kHeight), RGB(++i, 0, 0));
        targetContext->BitBlt(0, 0, kWidth, kHeight, buffer, 0, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainFillThroughABuffer);

// The gradient alone on a surface the size of the list, as the list's
// background paints it, to hold against the plain fill.
void BM_GradientFillOfTheListArea(benchmark::State& state)
{
    const bool vertical = state.range(0) != 0;
    TBitmap bitmap(kWidth, kHeight);
    HDC context = bitmap.Canvas().Handle();
    for (auto _ : state) {
        GradientFill(context, kWidth, kHeight, clBlue, clBlack, vertical);
        benchmark::ClobberMemory();
    }
    state.SetLabel(vertical ? "vertical" : "horizontal");
}
BENCHMARK(BM_GradientFillOfTheListArea)->ArgName("vertical")->Arg(0)->Arg(1);

const char* const kModeNames[] = {"bkmNone",   "bkmGradientHorz", "bkmGradientVert",
                                  "bkmCenter", "bkmStretch",      "bkmTile"};

void BM_PaintListInBackgroundMode(benchmark::State& state)
{
    const auto mode = static_cast<TBackgroundModeGlobal>(state.range(0));
    TListScene scene(20);
    TBitmap picture(64, 48);
    GradientFill(picture.Canvas().Handle(), 64, 48, clYellow, clMaroon, true);
    scene.List().SetBackground(&picture);
    scene.List().SetBackgroundMode(mode);
    if (scene.List().BackgroundMode() != mode || scene.List().Background().Width() != 64 ||
        scene.List().Background().Height() != 48) {
        state.SkipWithError("the background was not set");
        return;
    }
    if (!scene.CheckPaintCoversTheList(state)) return;
    for (auto _ : state) scene.Paint();
    state.SetLabel(kModeNames[mode]);
}
BENCHMARK(BM_PaintListInBackgroundMode)->ArgName("mode")->DenseRange(bkmNone, bkmTile);

// ---- Layout -----------------------------------------------------------------

void BM_ArrangeItems(benchmark::State& state)
{
    TListScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.List().ArrangeItems();
}
BENCHMARK(BM_ArrangeItems)->ArgName("items")->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
