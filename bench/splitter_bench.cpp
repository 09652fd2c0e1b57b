// A splitter panel filling a window the size of the demonstration window
// (617 x 510): a docked pane and a fill pane, each holding a panel.
//  - one step of a slide: the docked pane's new width, the container's
//    re-layout, both panes repainted at once and presented, against one
//    block copy of the same area in the same run;
//  - one move of the bar during a drag: the inverted line taken away and
//    drawn again, and presented, with nothing laid out or repainted.

#include "pack/outpanel/OutPanelUnit.h"
#include "pack/outpanel/SplitterPanel.h"
#include "platform/app/Application.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/controls/Form.h"
#include "platform/core/Clock.h"
#include "platform/core/FormReader.h"
#include "platform/core/Input.h"
#include "platform/core/Painting.h"
#include "platform/graphics/Bitmap.h"

#include "bench/BenchSession.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kWidth = 617;
constexpr int kHeight = 510;

const char* const kDescription = R"(object F: TForm
  ClientWidth = 617
  ClientHeight = 510
  object Split: TZvSplitterPanel
    Align = alClient
    BevelInner = bvNone
    Data = {0000}
    object Docked: TZvSplitterPanel
      Width = 200
      Align = alLeft
      Data = {0101}
      object Left: TPanel
        Align = alClient
        Caption = 'Folders'
      end
    end
    object Fill: TZvSplitterPanel
      Align = alClient
      Data = {0101}
      object Right: TPanel
        Align = alClient
        Caption = 'Messages'
      end
    end
  end
end
)";

// A headless application on a manual clock with the panels on a visible
// form at a known place on the screen.
class TSplitterScene {
public:
    TSplitterScene()
    {
        FSession.Application().Initialize();
        InitializeOutPanelUnit();
        FForm = new TForm(&FSession.Application());
        ReadComponentDescription(FForm, kDescription);
        FSplit = dynamic_cast<TCustomZvSplitterPanel*>(FForm->FindComponent("Split"));
        FDocked = dynamic_cast<TCustomZvSplitterPanel*>(FForm->FindComponent("Docked"));
        FFill = dynamic_cast<TCustomZvSplitterPanel*>(FForm->FindComponent("Fill"));
        FForm->Show();
        FSession.Application().ProcessMessages();
    }


    TSplitterScene(const TSplitterScene&) = delete;
    TSplitterScene& operator=(const TSplitterScene&) = delete;

    THeadlessBackend& Display() { return FSession.Display(); }
    TApplication& Application() { return FSession.Application(); }
    TCustomZvSplitterPanel& Split() { return *FSplit; }
    TCustomZvSplitterPanel& Docked() { return *FDocked; }
    TCustomZvSplitterPanel& Fill() { return *FFill; }

private:
    TBenchSession FSession;
    TForm* FForm = nullptr;
    TCustomZvSplitterPanel* FSplit = nullptr;
    TCustomZvSplitterPanel* FDocked = nullptr;
    TCustomZvSplitterPanel* FFill = nullptr;
};

void BM_BlockCopyOfTheWindowArea(benchmark::State& state)
{
    TBitmap source(kWidth, kHeight);
    TBitmap target(kWidth, kHeight);
    HDC targetContext = target.Canvas().Handle();
    for (auto _ : state) {
        targetContext->BitBlt(0, 0, kWidth, kHeight, source.Context(), 0, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BlockCopyOfTheWindowArea)->Unit(benchmark::kMicrosecond);

// What a slide does at each step, the docked pane moving by 20 pixels.
void BM_OneSlideStep(benchmark::State& state)
{
    TSplitterScene scene;
    int width = 200;
    for (auto _ : state) {
        width = width == 200 ? 180 : 200;
        scene.Docked().SetWidth(width);
        scene.Docked().Refresh();
        scene.Fill().Refresh();
        PresentWindows();
    }
    if (scene.Docked().Width() != width) state.SkipWithError("the docked pane did not take its width");
}
BENCHMARK(BM_OneSlideStep)->Unit(benchmark::kMicrosecond);

// The pointer moves the held bar by one pixel and back; each move is
// handled and presented as the display would deliver it.
void BM_OneDragMoveOfTheBar(benchmark::State& state)
{
    TSplitterScene scene;
    const TRect bar = scene.Split().GetSplitterRect();
    const TPoint grab = scene.Split().ClientToScreen({bar.Left + 1, kHeight / 2});
    scene.Display().MouseMove(grab);
    scene.Display().MouseDown(mbLeft, grab);
    scene.Application().ProcessMessages();
    const TPoint next{grab.X + 1, grab.Y};
    scene.Display().MouseMove(next);  // past the layer's drag threshold
    scene.Application().ProcessMessages();
    if (!scene.Split().Dragging()) {
        state.SkipWithError("the bar did not start dragging");
        return;
    }
    bool forth = true;
    for (auto _ : state) {
        scene.Display().MouseMove(forth ? TPoint{grab.X + 2, grab.Y} : next);
        scene.Application().ProcessMessages();
        forth = !forth;
    }
    scene.Display().MouseUp(mbLeft, next);
    scene.Application().ProcessMessages();
}
BENCHMARK(BM_OneDragMoveOfTheBar)->Unit(benchmark::kMicrosecond);

}  // namespace
