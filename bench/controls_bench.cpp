// A full paint cycle of a form the size of the demonstration window holding
// 50 nested panels, against a plain fill of a surface of the same size in
// the same run.

#include "platform/app/Application.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/controls/Panel.h"
#include "platform/core/Clock.h"
#include "platform/core/Painting.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int kClientWidth = 617;
constexpr int kClientHeight = 510;

void BM_PlainFillOfTheFormSurface(benchmark::State& state)
{
    TSurface surface(kClientWidth + 8, kClientHeight + 27);
    TPixel value = 0;
    for (auto _ : state) {
        surface.Fill(surface.BoundsRect(), ++value);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainFillOfTheFormSurface);

void BM_PaintCycleOf50NestedPanels(benchmark::State& state)
{
    THeadlessBackend display;
    SetBackend(&display);
    {
        TApplication application;
        application.Initialize();
        auto* form = new TForm(&application);
        form->SetClientWidth(kClientWidth);
        form->SetClientHeight(kClientHeight);
        TWinControl* parent = form;
        for (int i = 0; i < 50; ++i) {
            auto* panel = new TPanel(form);
            panel->SetParent(parent);
            panel->SetAlign(alClient);
            panel->SetBorderWidth(2);
            panel->SetCaption(i % 10 == 0 ? "Panel" : "");
            parent = panel;
        }
        form->Show();
        application.ProcessMessages();
        for (auto _ : state) {
            // Everything repaints: the form and, as it paints under
            // nothing, every panel from the outside in.
            form->Invalidate();
            for (int i = 0; i < form->ComponentCount(); ++i)
                if (auto* panel = dynamic_cast<TPanel*>(form->Components(i))) panel->Invalidate();
            PaintWindows();
        }
    }
    SetBackend(nullptr);
}
BENCHMARK(BM_PaintCycleOf50NestedPanels);

}  // namespace
