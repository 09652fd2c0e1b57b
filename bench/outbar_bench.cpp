// An out bar filling a window the size of the demonstration window
// (617 x 510), 8 groups of 1,000 large shortcuts each, switching groups
// without animation (Frequency 0) and rendered to the screen, against one
// full render of the same window in the same run. A switch re-lays out the
// bar and paints the newly opened list's visible items, so it should cost
// about one full render however many items the groups hold.

#include "pack/outbar/OutBar.h"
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

constexpr int kWidth = 617;
constexpr int kHeight = 510;
constexpr int kGroups = 8;
constexpr int kItemsPerGroup = 1000;

// A headless application on a manual clock (no hot-item timer fires while
// the bar is measured) with the out bar filling a visible form.
class TOutBarScene {
public:
    TOutBarScene()
    {
        FSession.Application().Initialize();

        FForm = new TForm(&FSession.Application());
        FForm->SetClientWidth(kWidth);
        FForm->SetClientHeight(kHeight);
        FBar = new TZvOutBar(FForm);
        FBar->SetParent(FForm);
        FBar->SetAlign(alClient);
        FBar->SetFrequency(0);
        FBar->SetLargeImages(MakeImages(FForm));
        for (int g = 0; g < kGroups; ++g) {
            TZvVertListView* list = FindVertListView(FBar->CreateGroup());
            list->Items().BeginUpdate();
            for (int i = 0; i < kItemsPerGroup; ++i) {
                TListItem* item = list->Items().Add();
                item->SetCaption("Shortcut " + std::to_string(g) + "." + std::to_string(i));
                item->SetImageIndex(i % 6);
            }
            list->Items().EndUpdate();
        }
        FForm->Show();
        Settle();
    }


    TOutBarScene(const TOutBarScene&) = delete;
    TOutBarScene& operator=(const TOutBarScene&) = delete;

    TZvOutBar& Bar() { return *FBar; }
    void Settle() { FSession.Application().ProcessMessages(); }

    // The whole window tree invalidated, painted and presented.
    void RenderAll()
    {
        InvalidateTree(FForm->Handle());
        Settle();
    }

    // Fails the benchmark when something is left to paint after settling,
    // so that what is timed is the whole of the work.
    bool CheckSettled(benchmark::State& state)
    {
        if (!PaintPending()) return true;
        state.SkipWithError("settling left something to paint");
        return false;
    }

private:
    // Six solid squares with a black outline.
    static TImageList* MakeImages(TComponent* owner)
    {
        static constexpr TColor colours[] = {clRed, clGreen, clBlue, clOlive, clPurple, clTeal};
        auto* images = new TImageList(owner);
        images->SetSize(32, 32);
        TBitmap strip(32 * 6, 32);
        for (int i = 0; i < 6; ++i) {
            strip.Canvas().Brush().SetColor(clBlack);
            strip.Canvas().FillRect(Bounds(i * 32, 0, 32, 32));
            strip.Canvas().Brush().SetColor(colours[i]);
            strip.Canvas().FillRect(Bounds(i * 32 + 1, 1, 30, 30));
        }
        images->Add(strip);
        return images;
    }

    TBenchSession FSession;
    TForm* FForm = nullptr;
    TZvOutBar* FBar = nullptr;
};

void BM_FullRenderOfTheWindow(benchmark::State& state)
{
    TOutBarScene scene;
    scene.RenderAll();
    if (!scene.CheckSettled(state)) return;
    for (auto _ : state) scene.RenderAll();
}
BENCHMARK(BM_FullRenderOfTheWindow)->Unit(benchmark::kMicrosecond);

// Each iteration opens the next group, round the eight.
void BM_SwitchGroupWithoutAnimation(benchmark::State& state)
{
    TOutBarScene scene;
    for (auto _ : state) {
        scene.Bar().SetActiveGroupIndex((scene.Bar().ActiveGroupIndex() + 1) % kGroups);
        scene.Settle();
    }
    if (!scene.CheckSettled(state)) return;
    if (scene.Bar().ActiveListView()->Items().Count() != kItemsPerGroup)
        state.SkipWithError("the open group does not hold its shortcuts");
}
BENCHMARK(BM_SwitchGroupWithoutAnimation)->Unit(benchmark::kMicrosecond);

}  // namespace
