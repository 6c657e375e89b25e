// A 10,000-point scan on the simulated machine at a very large time scale: the grid engine
// drives a 100 x 100 grid on the example block's top face touch by touch, each touch coming
// back through the controller's events and the machine link's hit handler, and the last one
// makes the scanned-points feature. Then the recorded scan is driven again as a run does.
// The machine's simulated motion runs on a manual clock and is timed apart, so the counters
// give the program's own cost per point outside the simulated motion.
#include "devices/jostrel_events.h"
#include "devices/manual_scheduler.h"
#include "devices/simulated_machine.h"
#include "machine/controller/jostrel.h"
#include "machine/controller/jostrel_event_sink.h"
#include "machine/machine_link.h"
#include "machine/machine_test_support.h"
#include "machine/measuring_session.h"
#include "machine/probing/probing_globals.h"
#include "machine/measure/measure_commands.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/services/run_progress.h"
#include "model/services/status_line.h"
#include "model/globals.h"
#include "model/settings_globals.h"
#include "platform/global_resets.h"
#include "platform/ui/scripted_driver.h"
#include "scanning/scan_context.h"
#include "scanning/scan_engine.h"
#include "scanning/scan_paths.h"
#include "scanning/scan_replay.h"
#include "support/run_stage.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr int kSide = 100; // points along each side of the grid
constexpr double kTopFace = 2.0;
constexpr double kTipRadius = 0.0625;

class NullStatus : public IStatusLine {
public:
    void SetStatusText(const std::string&) override {}
    void SetStatusTextId(unsigned) override {}
    void RefreshHitsToGo() override {}
};

/// The scan engine's host: the bench's clock.
class ReplayHost : public IScanHost {
public:
    explicit ReplayHost(CManualScheduler& clock) : m_clock(clock) {}
    double Now() override { return static_cast<double>(m_clock.NowMs()) / 1000.0; }

private:
    CManualScheduler& m_clock;
};

/// The machine, the link and both scan drivers, wired as the main window wires them.
class ScanBench : private machinetest::ScriptedMachine, private IScanEngineHost, private IScanEvents {
public:
    ScanBench()
    {
        g_axisScaleX = g_axisScaleY = g_axisScaleZ = 1.0;
        g_globalData.Motion().SetOverTravel(0.1);
        g_globalData.Motion().SetStandOff(0.2);
        g_globalData.Motion().SetProbingSpeed(1.0);
        SSimulatedMachineSettings s;
        s.partFile = "example:block_with_bore";
        s.tipRadius = kTipRadius;
        s.startHomed = true;
        s.startMotorsOn = true;
        s.timeScale = 100000.0;
        s.startPosition = {10.5, 11.5, 4.0};
        m_machine = std::make_unique<CSimulatedMachine>(m_clock, s);
        m_machine->SetEventSink(&m_sink);
        m_jostrel.Attach(m_machine.get());
        m_machineHost.m_jostrel = &m_jostrel;
        m_link.Motion().SetDccMachine(1);
        m_link.AttachScanEvents(*this);
        m_clock.RunUntilIdle();
    }
    ~ScanBench() override
    {
        m_link.DetachScanEvents(*this);
        m_jostrel.Attach(nullptr);
    }

    /// A side x side grid over 1 x 1 inch of the top face behind the bores, clear of them and of the ball.
    void PlanGrid()
    {
        const double step = 1.0 / (kSide - 1);
        std::vector<Vec3> path;
        for (int i = 0; i < kSide; ++i)
            for (int j = 0; j < kSide; ++j)
                path.push_back({10.0 + (i % 2 ? kSide - 1 - j : j) * step, 12.5 + i * step, kTopFace});
        ScanRunSettings settings;
        settings.grid = step;
        settings.offset = {0, 0, kTipRadius + 0.1};
        settings.tipRadius = kTipRadius;
        settings.probeSpeed = 1.0;
        m_engine.SetPath(std::move(path), settings);
    }

    /// Runs the clock until the machine and its events are done; the seconds it took.
    double RunMachine()
    {
        const auto start = std::chrono::steady_clock::now();
        m_clock.RunUntilIdle(100000000);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    ScanEngine& Engine() { return m_engine; }
    ScanReplay& Replay() { return m_replay; }
    CSimulatedMachine& Machine() { return *m_machine; }
    /// The scan feature the last scan stored (through the measuring session), or null.
    ent_tp* Feature()
    {
        const std::vector<ent_tp*> scans = machinetest::ScannedFeatures(m_document.GetStore());
        return scans.empty() ? nullptr : scans.back();
    }
    RunContext& Run() { return m_link.Run().Context(); }

private:
    void RecordStandOff(Vec3 q) override { m_link.OnJostrelProbeHit(q.x, q.y, q.z, 0.0, 2, 0.0, 0.0, 0.0, 1.0); }
    void ShowPrompt(unsigned) override {}
    void ShowEstimate(double) override {}
    void ScanEnded() override {}
    void OnScanTouch(int command, const double[3]) override
    {
        if (command != ScanEngine::kScanning)
            return;
        if (m_replay.IsRunning())
            m_replay.OnTouch();
        else
            m_engine.OnTouch();
    }
    bool OnScanSignal(int command, const double[3]) override
    {
        if (command != ScanEngine::kWaitForIp)
            return false;
        m_engine.OnIpButton();
        return true;
    }

    CManualScheduler m_clock;
    CJostrelEventSink m_sink{m_link};
    std::unique_ptr<CSimulatedMachine> m_machine;
    CJostrel m_jostrel;
    NullStatus m_status;
    ReplayHost m_replayHost{m_clock};
    ScanEngine m_engine{m_link.Motion(), m_link.Session(), m_status, m_replayHost, static_cast<IScanEngineHost&>(*this)};
    ScanReplay m_replay{m_link.Motion(), m_link.Session(), m_status};
};

void BM_ScanTenThousandPoints(benchmark::State& state)
{
    const bool replay = state.range(0) != 0;
    double totalSeconds = 0.0, motionSeconds = 0.0;
    long points = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ResetProgramGlobals();
        ScanBench bench;
        bench.PlanGrid();
        ent_tp recorded;
        if (replay) {
            // Taught once outside the timing; the run drives the recorded scan again.
            (void)bench.Engine().Prepare();
            bench.Machine().OperatorSignal(2);
            (void)bench.RunMachine();
            if (!bench.Feature()) {
                state.SkipWithError("the taught scan made no feature");
                break;
            }
            recorded = *bench.Feature();
            SetRunFeature(bench.Run(), &recorded); // the program's feature the run measures again
            SetRunning(bench.Run(), true);
            bench.Run().dccPhase = true;
        }
        CScriptedDriver script; // the run's "Press <OK> to proceed with Program"
        script.AnswerMessageBox(IDOK);
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        ent_tp* before = bench.Feature();
        if (replay) {
            (void)bench.Replay().Start(recorded);
        } else {
            (void)bench.Engine().Prepare();
            bench.Machine().OperatorSignal(2); // the IP button
        }
        // The clock runs the machine's steps and delivers its events, which the program
        // answers; a step of motion alone is timed by running the machine without events.
        (void)bench.RunMachine();
        totalSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        const ent_tp* feature = bench.Feature();
        if (feature == before || !feature || feature->m_hitCount != kSide * kSide) {
            state.SkipWithError("the scan did not make a feature of every point");
            break;
        }
        points += feature->m_hitCount;
        // The simulated motion alone: the same moves on a bare machine with no host.
        {
            CManualScheduler clock;
            SSimulatedMachineSettings s = bench.Machine().GetSettings();
            s.startHomed = true;
            s.startMotorsOn = true;
            CSimulatedMachine bare(clock, s);
            bare.ModeDCC();
            for (const SMachineCall& c : bench.Machine().GetCallLog()) {
                if (c.name == "MoveToBlended")
                    bare.MoveToBlended(c.x, c.y, c.z, 0.0);
                else if (c.name == "ProbeAt")
                    bare.ProbeAt(c.x, c.y, c.z, 0.0);
            }
            const auto motion = std::chrono::steady_clock::now();
            clock.RunUntilIdle(100000000);
            motionSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - motion).count();
        }
        SetRunning(bench.Run(), false);
        SetRunFeature(bench.Run(), nullptr);
        state.ResumeTiming();
    }
    state.counters["points/s"] = benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsRate);
    state.counters["us/point outside motion"] =
        points > 0 ? 1e6 * (totalSeconds - motionSeconds) / static_cast<double>(points) : 0.0;
    state.counters["us/point motion"] = points > 0 ? 1e6 * motionSeconds / static_cast<double>(points) : 0.0;
}
BENCHMARK(BM_ScanTenThousandPoints)->Arg(0)->ArgName("replay")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScanTenThousandPoints)->Arg(1)->ArgName("replay")->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
