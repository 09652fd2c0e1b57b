// One paint pass of a 200 x 400 report view over 10,000 items, against the
// same view over 20 items in the same run: painting costs what shows, so
// the two should take about as long.

#include "platform/app/Application.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/controls/ListView.h"
#include "platform/core/Painting.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void PaintListOf(benchmark::State& state, TViewStyle style)
{
    THeadlessBackend display;
    SetBackend(&display);
    {
        TApplication application;
        application.Initialize();
        auto* form = new TForm(&application);
        form->SetClientWidth(220);
        form->SetClientHeight(420);
        auto* list = new TListView(form);
        list->SetParent(form);
        list->SetBounds(10, 10, 200, 400);
        list->SetViewStyle(style);
        if (style == vsReport) list->Columns().Add()->SetWidth(180);
        const auto count = static_cast<int>(state.range(0));
        list->Items().BeginUpdate();
        for (int i = 0; i < count; ++i) list->Items().Add()->SetCaption("Item " + std::to_string(i));
        list->Items().EndUpdate();
        // Somewhere in the middle, so the visible items are not the first.
        list->Items()[count / 2]->MakeVisible(false);
        form->Show();
        application.ProcessMessages();
        for (auto _ : state) {
            list->Invalidate();
            PaintWindows();
        }
    }
    SetBackend(nullptr);
}

void BM_PaintReportView(benchmark::State& state)
{
    PaintListOf(state, vsReport);
}
BENCHMARK(BM_PaintReportView)->Arg(20)->Arg(10000);

void BM_PaintIconView(benchmark::State& state)
{
    PaintListOf(state, vsIcon);
}
BENCHMARK(BM_PaintIconView)->Arg(20)->Arg(10000);

}  // namespace
