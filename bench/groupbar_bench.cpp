// One animated switch of a group bar the size of the demonstration window
// with Frequency 30, against 30 plain copies of the same area in the same
// run: an animation frame should cost about one block copy. And the
// program's start-up, from its first unit to the first presented frame of
// the main window.

#include "app/DemoProgram.h"
#include "app/MainForm.h"
#include "pack/outbar/GroupBar.h"
#include "platform/app/Application.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/controls/Panel.h"
#include "platform/graphics/Bitmap.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 617;
constexpr int kHeight = 510;
constexpr int kFrames = 30;

void BM_ThirtyCopiesOfTheBarArea(benchmark::State& state)
{
    TBitmap source(kWidth, kHeight);
    TBitmap target(kWidth, kHeight);
    HDC targetContext = target.Canvas().Handle();
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) targetContext->BitBlt(0, 0, kWidth, kHeight, source.Context(), 0, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ThirtyCopiesOfTheBarArea);

// Each iteration opens the last group from the first or the first from the
// last, so forward and backward switches alternate.
void BM_AnimatedSwitchWithThirtyFrames(benchmark::State& state)
{
    THeadlessBackend display;
    SetBackend(&display);
    {
        TApplication application;
        application.Initialize();
        auto* form = new TForm(&application);
        form->SetClientWidth(kWidth);
        form->SetClientHeight(kHeight);
        auto* bar = new TZvGroupBar(form);
        bar->SetParent(form);
        bar->SetAlign(alClient);
        bar->SetFrequency(kFrames);
        for (int i = 0; i < 3; ++i) {
            auto* panel = new TPanel(form);
            panel->SetParent(bar->CreateGroup());
            panel->SetAlign(alClient);
            panel->SetCaption("Page " + std::to_string(i + 1));
        }
        form->Show();
        application.ProcessMessages();
        for (auto _ : state) {
            bar->SetActiveGroupIndex(bar->ActiveGroupIndex() == 0 ? 2 : 0);
            application.ProcessMessages();
        }
    }
    SetBackend(nullptr);
}
BENCHMARK(BM_AnimatedSwitchWithThirtyFrames);

void BM_StartUpToFirstPresentedFrame(benchmark::State& state)
{
    THeadlessBackend display;
    SetBackend(&display);
    for (auto _ : state) {
        TApplication application;
        TDemoProgram program;
        application.Initialize();
        TForm1* form = nullptr;
        application.CreateForm(form);
        bool presented = false;
        display.SetPresentHandler([&](TWindow* window, const TRect&) { presented |= window == form->Handle(); });
        form->Show();
        application.ProcessMessages();
        display.SetPresentHandler(nullptr);
        if (!presented) state.SkipWithError("the main window was not presented");
    }
    SetBackend(nullptr);
}
BENCHMARK(BM_StartUpToFirstPresentedFrame)->Unit(benchmark::kMillisecond);

}  // namespace
