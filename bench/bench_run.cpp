// The run engine's own cost per step: a program of 1,000 measured features with 10 hits
// each, run in DCC mode on the simulated machine at a very large time scale. The machine's
// simulated motion runs on a manual clock and is timed apart, so the counters give steps
// per second and the share of the time spent outside the simulated motion.
#include "devices/jostrel_events.h"
#include "devices/manual_scheduler.h"
#include "devices/simulated_machine.h"
#include "machine/controller/jostrel.h"
#include "machine/measuring_session.h"
#include "machine/run/run_engine.h"
#include "machine/run/run_test_host.h"
#include "model/pmac_array.h"
#include "model/pmac_pt.h"
#include "platform/global_resets.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kFeatures = 1000;
constexpr int kHits = 10;

// Counts the machine's hits; the tenth of a feature completes it.
class HitCounter : public CJostrelEvents {
public:
    explicit HitCounter(RunEngine& engine) : m_engine(engine) {}
    bool OnJostrelProbeHit(double, double, double, double, short, double, double, double, double) override
    {
        if (++m_hits % kHits == 0)
            m_engine.AdvanceAfterFeature();
        return true;
    }
    bool OnJostrelPosition(double, double, double, double) override { return true; }
    bool OnJostrelError(short, double) override { return true; }
    bool OnJostrelButton(short) override { return true; }
    bool OnJostrelPathCode(double, double, double, double, double, double) override { return true; }

private:
    RunEngine& m_engine;
    long m_hits = 0;
};

ent_tp* Feature(int number)
{
    ent_tp* f = runtest::MeasuredFeature(Kind::Circle, number, kHits);
    f->m_motionPath = new CPmacArray;
    for (int h = 0; h < kHits; ++h) {
        const double x = 5.0 + (number % 10), y = 5.0 + (h % 5);
        for (int type : {CPmacPt::typeStandOff, CPmacPt::typeMeasured, CPmacPt::typeStandOff}) {
            auto* p = new CPmacPt(type);
            p->m_position[0] = x;
            p->m_position[1] = y;
            p->m_position[2] = type == CPmacPt::typeMeasured ? 2.0 : 2.5;
            f->m_motionPath->Add(p);
        }
    }
    return f;
}

// The session the engine measures through, counting the features it starts.
class CountingSession : public MeasuringSession {
public:
    void StartMeasure(unsigned command) override
    {
        ++started;
        MeasuringSession::StartMeasure(command);
    }
    std::size_t started = 0;
};

void BM_RunEngineStep(benchmark::State& state)
{
    double runSeconds = 0.0, motionSeconds = 0.0;
    long steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ResetProgramGlobals();
        CManualScheduler clock;
        SSimulatedMachineSettings settings;
        settings.startHomed = true;
        settings.startMotorsOn = true;
        settings.timeScale = 100000.0;
        CSimulatedMachine machine(clock, settings);
        CJostrel jostrel;
        jostrel.Attach(&machine);
        runtest::ScriptedRunHost host;
        CountingSession session;
        RunEngine engine(host, session, host.m_motion, host.m_statusLine, host.m_document, host.m_window,
                         host.m_dialogs);
        HitCounter counter(engine);
        machine.SetEventSink(&counter);
        host.m_motion.controller = &jostrel;
        host.m_motion.dccMachine = 1;
        host.m_store.AddFeature(host.m_store.CreateHeaderRecord());
        for (int n = 1; n <= kFeatures; ++n)
            host.m_store.AddFeature(Feature(n));
        engine.Context().dccPhase = true;
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        engine.OnRunPartProgram();
        bool stalled = false;
        while (engine.Context().IsProceeding()) {
            if (host.Deliver(engine) > 0) {
                ++steps;
                continue;
            }
            // Nothing queued: the simulated machine moves (and reports its hits) in between.
            const auto motion = std::chrono::steady_clock::now();
            clock.RunUntilIdle(1000000);
            motionSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - motion).count();
            if (host.m_messages.empty()) {
                stalled = true; // the machine is idle and the run waits: no figure to give
                break;
            }
        }
        runSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        const bool ended = !stalled && host.m_outputs.size() == 1 && session.started == kFeatures;
        jostrel.Attach(nullptr);
        if (!ended) {
            state.SkipWithError("the run did not measure every feature and end");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    state.counters["engine us/step"] =
        steps > 0 ? 1e6 * (runSeconds - motionSeconds) / static_cast<double>(steps) : 0.0;
    // Everything but the simulated machine's own motion: the engine, its path sending and
    // the completion of each feature by the host.
    state.counters["outside motion"] = runSeconds > 0.0 ? (runSeconds - motionSeconds) / runSeconds : 0.0;
}
BENCHMARK(BM_RunEngineStep)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
