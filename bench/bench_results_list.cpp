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

/// Circles, points and planes in turn, each with a tolerance.
MainObject* MakeProgram(int count)
{
    auto* program = new MainObject;
    program->m_featureList = new CObList;
    for (int i = 1; i <= count; ++i) {
        auto* f = new ent_tp;
        f->m_featureNumber = i;
        f->m_creationCode = 'M';
        f->m_location[0] = 0.1 * i;
        f->m_location[1] = 2.0;
        switch (i % 3) {
        case 0:
            f->m_kind = Kind::Circle;
            f->m_planeCode = '2';
            f->m_geometry.circle.radius = 0.5;
            f->m_geometry.circle.sizeMode = '6';
            break;
        case 1:
            f->m_kind = Kind::Point;
            f->m_planeCode = '5';
            break;
        default:
            f->m_kind = Kind::Plane;
            f->m_planeCode = '8';
            f->m_directionCode = '8';
            f->m_geometry.plane.normal[2] = 1.0;
            break;
        }
        f->m_formatFlags.SetBit(formatbit::kBilateral);
        f->m_tolList = new CObList;
        auto* tol = new tol_tp;
        tol->m_letter = f->m_kind == Kind::Circle ? 'R' : 'X';
        tol->m_value = f->m_kind == Kind::Circle ? 1.0 : 0.1 * i;
        tol->m_plus = 0.0005;
        tol->m_minus = -0.0005;
        tol->m_flag = 1;
        f->m_tolList->AddTail(tol);
        f->AssignId();
        program->m_featureList->AddTail(f);
    }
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
