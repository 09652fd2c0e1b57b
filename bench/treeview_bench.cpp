// Painting a tree view in a small window: the cost should follow the rows on
// the screen, not the number of nodes, so the runs with 100 and 100,000
// nodes should take about the same time. The layout pass that counts the
// visible rows is measured apart, since it does grow with the nodes.

#include "platform/app/Application.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/controls/TreeView.h"
#include "platform/core/Painting.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A form holding a 200 x 200 tree of `count` nodes: folders of ten
// children each, all expanded, so every node is a row.
class TTreeBench {
public:
    explicit TTreeBench(int count)
    {
        SetBackend(&FDisplay);
        FApplication.Initialize();
        auto* form = new TForm(&FApplication);
        form->SetClientWidth(220);
        form->SetClientHeight(220);
        Tree = new TTreeView(form);
        Tree->SetParent(form);
        Tree->SetBounds(10, 10, 200, 200);
        TTreeNodes& items = Tree->Items();
        items.BeginUpdate();
        TTreeNode* folder = nullptr;
        for (int i = 0; i < count; ++i) {
            if (i % 11 == 0)
                folder = items.Add(nullptr, "Folder " + std::to_string(i));
            else
                items.AddChild(folder, "Item " + std::to_string(i));
        }
        items.EndUpdate();
        Tree->FullExpand();
        form->Show();
        FApplication.ProcessMessages();
    }
    ~TTreeBench() { SetBackend(nullptr); }

    void ProcessMessages() { FApplication.ProcessMessages(); }

    TTreeView* Tree = nullptr;

private:
    THeadlessBackend FDisplay;
    TApplication FApplication;
};

void BM_TreeViewPaint(benchmark::State& state)
{
    TTreeBench bench(static_cast<int>(state.range(0)));
    // Somewhere in the middle, so the rows above are stepped over.
    bench.Tree->SetTopRow(static_cast<int>(state.range(0)) / 2);
    bench.ProcessMessages();
    for (auto _ : state) {
        bench.Tree->Invalidate();
        PaintWindows();
    }
}
BENCHMARK(BM_TreeViewPaint)->Arg(100)->Arg(100000);

void BM_TreeViewLayoutAfterAChange(benchmark::State& state)
{
    TTreeBench bench(static_cast<int>(state.range(0)));
    TTreeNode* first = bench.Tree->Items().GetFirstNode();
    for (auto _ : state) {
        first->Collapse(false);
        first->Expand(false);
        benchmark::DoNotOptimize(bench.Tree->TopRow());
    }
}
BENCHMARK(BM_TreeViewLayoutAfterAChange)->Arg(100)->Arg(100000);

}  // namespace
