// The demonstration window (617 x 510) on each of its three pages: the
// "Outbar" page (the out bar and its switches), the mail-client page
// (nested splitter panels, the out bar, the header over the folder list,
// the message list, the preview with its letter and the status bar) and the
// "GroupBar" page (the inner group bar with its tree).
//  - one full render of each page: the whole window tree invalidated,
//    painted and presented;
//  - a switch from the "GroupBar" page to the mail page without animation;
// each against a plain fill of the window's surface in the same run.

#include "app/DemoProgram.h"
#include "app/MainForm.h"
#include "platform/app/Application.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Clock.h"
#include "platform/core/Input.h"
#include "platform/core/Painting.h"

#include "bench/BenchSession.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kOutbarPage = 0;
constexpr int kMailPage = 1;
constexpr int kGroupBarPage = 2;

// The program's main form on a headless display and a manual clock, with
// one page open.
class TDemoPageScene {
public:
    explicit TDemoPageScene(int page) : FPage(page)
    {
        FSession.Application().Initialize();
        FSession.Application().CreateForm(FForm);
        FForm->Show();
        Pages().SetFrequency(0);
        ShowPage(page);
    }

    TDemoPageScene(const TDemoPageScene&) = delete;
    TDemoPageScene& operator=(const TDemoPageScene&) = delete;

    TZvGroupBar& Pages() { return *FForm->ZvGroupBar2; }
    TForm1& Form() { return *FForm; }

    void ShowPage(int index)
    {
        Pages().SetActiveGroupIndex(index);
        FSession.Application().ProcessMessages();
    }
    void RenderAll()
    {
        InvalidateTree(FForm->Handle());
        FSession.Application().ProcessMessages();
    }
    // What is timed must be the whole of the work: nothing may be left to
    // paint, and the scene's page must be the one on the screen.
    bool Check(benchmark::State& state)
    {
        if (PaintPending()) {
            state.SkipWithError("settling left something to paint");
            return false;
        }
        TZvOutBarGroup* shown = Pages().ActiveGroup();
        if (Pages().ActiveGroupIndex() != FPage || !shown || !shown->HandleAllocated() || !shown->Showing()) {
            state.SkipWithError("the page is not open");
            return false;
        }
        return true;
    }

private:
    TBenchSession FSession;
    // Started after the application and stopped before it, as the program
    // does.
    TDemoProgram FProgram;
    TForm1* FForm = nullptr;
    int FPage;
};

void BM_PlainFillOfTheWindowSurface(benchmark::State& state)
{
    TDemoPageScene scene(kMailPage);
    TSurface& surface = *scene.Form().Handle()->Surface();
    TPixel value = 0;
    for (auto _ : state) {
        surface.Fill(surface.BoundsRect(), ++value);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainFillOfTheWindowSurface)->Unit(benchmark::kMicrosecond);

void BM_FullRender(benchmark::State& state, int page)
{
    TDemoPageScene scene(page);
    scene.RenderAll();
    if (!scene.Check(state)) return;
    for (auto _ : state) scene.RenderAll();
    scene.Check(state);
}
BENCHMARK_CAPTURE(BM_FullRender, OutbarPage, kOutbarPage)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FullRender, MailPage, kMailPage)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FullRender, GroupBarPage, kGroupBarPage)->Unit(benchmark::kMicrosecond);

// Each iteration goes to "GroupBar" untimed, then times the switch back.
void BM_SwitchFromGroupBarToTheMailPage(benchmark::State& state)
{
    TDemoPageScene scene(kMailPage);
    for (auto _ : state) {
        state.PauseTiming();
        scene.ShowPage(kGroupBarPage);
        state.ResumeTiming();
        scene.ShowPage(kMailPage);
    }
    scene.Check(state);
}
BENCHMARK(BM_SwitchFromGroupBarToTheMailPage)->Unit(benchmark::kMicrosecond);

}  // namespace
