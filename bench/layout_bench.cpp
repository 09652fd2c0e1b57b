// The demonstration window started with a saved layout whose out bar holds
// N groups of its own (a user who added many), N = 100, 1,000 and 4,000:
// the main form is made and the layout applied, as the program's start-up
// does, and the form is freed again. The time per group should stay about
// the same as N grows; a step that grows with the square of the groups
// shows as a ratio near 10 between one size and the next tenfold one.

#include "app/DemoProgram.h"
#include "app/MainForm.h"
#include "pack/layout/PackLayout.h"

#include "bench/BenchSession.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The form's own layout with `groups` more groups in its out bar, each
// with a caption of its own and one shortcut.
std::string LayoutWithGroups(TForm1& form, int groups)
{
    std::string layout = SaveLayout(&form);
    const std::string bar = "object ZvOutBar1: TZvOutBar";
    const std::string list = "Groups = <\n";
    const std::size_t at = layout.find(list, layout.find(bar)) + list.size();
    std::string added;
    for (int i = 0; i < groups; ++i)
        added += "      item\n        Caption = 'Group " + std::to_string(i) +
                 "'\n        ViewStyle = vsIcon\n        Items = <\n          item\n            Caption = 'Shortcut'\n"
                 "            ImageIndex = 1\n          end>\n      end\n";
    layout.insert(at, added);
    return layout;
}

void BM_StartWithSavedGroups(benchmark::State& state)
{
    TBenchSession session;
    TDemoProgram program;
    session.Application().Initialize();
    std::string layout;
    {
        TForm1* form = nullptr;
        session.Application().CreateForm(form);
        layout = LayoutWithGroups(*form, static_cast<int>(state.range(0)));
        form->Free();
    }
    for (auto _ : state) {
        TForm1* form = nullptr;
        session.Application().CreateForm(form);
        const auto skipped = form->ApplyLayout(layout);
        if (!skipped.empty()) state.SkipWithError(skipped.front().c_str());
        form->Show();
        session.Application().ProcessMessages();
        state.PauseTiming();
        form->Free();
        session.Application().ProcessMessages();
        state.ResumeTiming();
    }
    state.counters["per group"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                     benchmark::Counter::kInvert);
}
BENCHMARK(BM_StartWithSavedGroups)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
