// Rebuilding the results list: every feature's lines composed and added to the list, as
// after a filter, an offset or a format change (no window), and as when a program opens
// with the list shown in a real (offscreen) window, painted once afterwards.
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/tol_tp.h"
#include "platform/ob_list.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/wnd.h"
#include "results/result_win.h"
#include "results/results_view.h"
#include "results/results_view_host.h"

#include "bench_program.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

class QuietHost : public IResultsViewHost {
public:
    std::string GetProgramPath() override { return "/parts/BENCH.PDX"; }
    std::int32_t GetCurrentCommand() override { return 0; }
    void ClearCurrentCommand() override {}
    void SaveRecoveryCopy() override {}
    bool IsDccMachine() override { return false; }
};

MainObject* MakeProgram(int count)
{
    auto* program = new MainObject;
    bench::FillProgram(*program, count);
    return program;
}

void BM_RebuildResultList(benchmark::State& state)
{
    FeatureStore store;
    store.m_program = MakeProgram(static_cast<int>(state.range(0)));
    ResultsView view(store, std::make_unique<QuietHost>());
    CResultWin list;
    view.AttachResultList(&list);
    int lines = 0;
    for (auto _ : state) {
        view.RebuildResultList(false, false);
        lines = list.GetCount();
    }
    state.counters["lines"] = lines;
    view.AttachResultList(nullptr);
    delete store.m_program;
    store.m_program = nullptr;
}
BENCHMARK(BM_RebuildResultList)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RebuildResultListWindow(benchmark::State& state)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    FeatureStore store;
    store.m_program = MakeProgram(static_cast<int>(state.range(0)));
    ResultsView view(store, std::make_unique<QuietHost>());
    CFrameWnd frame;
    frame.Create(nullptr, "Results", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1200, 800), nullptr, 0);
    CResultWin list;
    list.Create(&frame, CRect(0, 0, 1180, 760));
    list.CreateFonts();
    view.AttachResultList(&list);
    int lines = 0;
    for (auto _ : state) {
        view.RebuildResultList(false, false);
        // The list is laid out and painted as the operator sees it.
        list.UpdateWindow();
        AfxPumpMessages();
        lines = list.CListBox::GetCount();
    }
    state.counters["lines"] = lines;
    view.AttachResultList(nullptr);
    list.DestroyWindow();
    frame.DestroyWindow();
    delete store.m_program;
    store.m_program = nullptr;
}
BENCHMARK(BM_RebuildResultListWindow)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
