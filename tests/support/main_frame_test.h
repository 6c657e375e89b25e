// The set-up every test of the main frame shares: a scratch folder holding the profile and
// the inspection folder, the program-wide globals reset around the test, a scripted
// operator whose unanswered or unexpected prompts fail the test, and either a frame with no
// window or the program started as the operator starts it.
#pragma once
#include "model/services/run_context.h"
#include "support/run_stage.h"
#include "platform/ui/scripted_driver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class CSimulatedMachine;
class RunEngine;

class ent_tp;

namespace testsupport {

/// What the profile holds when the test begins.
enum class StartProfile {
    kInspectionFolder,  ///< the default inspection folder, "parts/" of the scratch folder, and a noiseless simulator
    kEmpty,             ///< nothing: no profile file exists yet
};

/// Runs the simulated device clock and the event loop until the machine has stopped and
/// the program has had all its events; false when nothing is left to run, after ten
/// simulated minutes, or when no device clock runs on simulated time.
bool RunUntilSettled(CSimulatedMachine& machine);

class MainFrameTest : public ::testing::Test {
protected:
    /// Makes the scratch folder (named after folderHint) with "profile" and "parts" in it,
    /// points the profile there and resets the globals. m_frame is then a frame with no
    /// window. The program started by the test runs its devices on simulated time.
    explicit MainFrameTest(const std::string& folderHint = "frame",
                           StartProfile profile = StartProfile::kInspectionFolder);
    ~MainFrameTest() override;

    /// Closes a started program, fails the test for every script error, points the profile
    /// back to the default and resets the globals. A fixture that overrides it calls it last.
    void TearDown() override;

    /// Frees the windowless frame and makes m_frame a new one, as a second session would.
    void ReplaceFrame();

    /// Starts the program with the simulated machine already chosen in the profile; the new
    /// program's report header is left with Escape. m_frame becomes the program's frame.
    /// Null when start-up ended without a main window.
    CMainFrame* StartProgram();
    /// Starts the program on an empty profile: the operator agrees to set the interface up,
    /// picks the simulated machine and leaves the report header with Escape.
    CMainFrame* StartProgramChoosingSimulator();
    /// Starts the program with no answers of its own: the test has scripted start-up.
    /// The report header of the new program is left with Escape.
    CMainFrame* StartProgramAsScripted();

    /// RunUntilSettled for the started program's machine: a stuck machine fails the test.
    static bool RunUntilIdle(CSimulatedMachine& machine) { return RunUntilSettled(machine); }
    /// Readies the started program's simulated machine to measure the example block by
    /// hand: the block on the table, a ball tip of tipRadius that is also the active stylus,
    /// the noise with its seed, 1 ms steps at time scale 20, motors on, homed, joystick mode,
    /// probe speed 2 and traverse 10. Sets m_readyMachine; false (the test failed) otherwise.
    bool ReadyExampleBlock(double tipRadius, double noise, unsigned seed);
    CSimulatedMachine* m_readyMachine = nullptr;
    // The operator at the ready machine (ReadyExampleBlock first); each waits until it settles.
    /// The probe driven to the point.
    void PlaceProbe(double x, double y, double z);
    /// The probe driven to the point and the pendant's IP key pressed there.
    void Via(double x, double y, double z);
    /// Via the first point, then the pendant's probing move towards the target.
    void Touch(double fx, double fy, double fz, double tx, double ty, double tz);
    /// The main window's measure key, the direction pad answered with its key padKey (1-9).
    void PressMeasureKey(UINT key, int padKey);
    /// Shift+1 in the main window: the pendant's Test key takes the open feature's points.
    void PressTestKey();
    /// From an IP point at a safe height beside the example block's ball, the OD circle key
    /// and the ball's equator by four pendant touches, each between IP points at that height.
    void TeachBallEquator();
    /// Measure > Setup 2D Scan: approach +X, one level, OK; the scan then starts.
    void StartTwoDScan();
    /// Readies the started program's simulated machine for a test that drives it by hand at
    /// quick speeds: the part, a tip of tipRadius and tipType that is also the active
    /// stylus, 1 ms steps, homed (unless already homed and not homeAgain), joystick mode,
    /// probe speed 20 and traverse 50. Null (the test failed) otherwise.
    CSimulatedMachine* ReadyQuickHands(const std::string& part, double tipRadius, int tipType,
                                       bool homeAgain = false);
    /// Pumps the event loop until `done` holds, calling `eachTurn` (when given) after each
    /// pump. Each turn moves the device clock one tick: false after ten simulated minutes,
    /// or when neither the clock nor the event loop has anything left to do.
    static bool PumpUntil(const std::function<bool()>& done, const std::function<void()>& eachTurn = {});
    /// The started program's run engine, among its command areas; null when it has none.
    RunEngine* FindRunEngine() const;
    /// The run as the frame under test's run engine holds it (its state, its feature).
    [[nodiscard]] RunContext& TheRun() const;
    /// The program's features of `kind`, in order; none without a program.
    [[nodiscard]] std::vector<const ent_tp*> FeaturesOfKind(std::int16_t kind) const;
    [[nodiscard]] std::vector<const ent_tp*> Circles() const;

    std::string m_dir;         ///< the test's scratch folder
    std::string m_profileDir;  ///< the profile's folder, "profile" in the scratch folder
    CScriptedDriver m_script;  ///< the operator
    CMainFrame* m_frame;       ///< the frame under test: windowless, or the started program's

private:
    std::unique_ptr<CMainFrame> m_ownFrame;
    bool m_started = false;
};

} // namespace testsupport
