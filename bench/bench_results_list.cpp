// Rebuilding the results list of a 10,000-feature program: every feature's lines composed
// and added to the list (no window), as after a filter, an offset or a format change.
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/tol_tp.h"
#include "platform/ob_list.h"
#include "results/result_win.h"
#include "results/results_view.h"
#include "results/results_view_host.h"

#include "bench_program.h"

#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK_MAIN();
