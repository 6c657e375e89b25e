/*
 * Drives a whole main frame, with or without its program, against a simulated measuring machine.
 * The fixture redirects the profile and resets the globals. The start methods then run the
 * application's own start-up with scripted dialog answers and point m_frame at the frame that
 * results. A test readies the machine next, and the operator helpers build on each other: a touch
 * begins with a via point, and a via point begins with a probe move. Time passes only as the
 * simulated clock is ticked between message pumps, so answers to dialogs have to be registered
 * before the pump or key that opens them.
 */
#include "support/main_frame_test.h"

#include "controls/number_pad.h"
#include "devices/controller_table.h"
#include "devices/jostrel_events.h"
#include "devices/simulated_machine.h"
#include "machine/controller/jostrel.h"
#include "machine/run/run_engine.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/main_object.h"
#include "model/stylus_tp.h"
#include "platform/global_resets.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/ui/app.h"
#include "scanning/sp600_2d_scan.h"
#include "shell/cmm_interface.h"
#include "shell/device_clock.h"
#include "shell/kalvex_app.h"
#include "shell/mainframe.h"
#include "shell/run_link.h"
#include "support/test_paths.h"

#include <filesystem>

namespace testsupport {

namespace {

constexpr UINT kReportHeaderDialog = 229;
// Ten simulated minutes: far longer than any move of a test.
constexpr std::int64_t kSettleLimitMs = 600000;
// Turns of the event loop with nothing on the simulated clock before a wait gives up.
constexpr int kIdleTurns = 50;

} // namespace

// The time limit is measured from the clock's reading on entry, so earlier moves don't use it up.
// Unlike PumpUntil, this gives up at the first tick that finds nothing on the clock while the
// machine is still unsettled.
bool RunUntilSettled(CSimulatedMachine& machine)
{
    AfxPumpMessages();
    // One tick of the simulated clock, then the program's messages, as the event loop
    // interleaves them. With no clock on simulated time nothing moves the machine.
    CDeviceClock* clock = CDeviceClock::Simulated();
    const std::int64_t start = clock ? clock->SimulatedMs() : 0;
    while (!machine.IsSettled()) {
        if (!clock || clock->SimulatedMs() - start > kSettleLimitMs || !clock->RunNext())
            return false;
        AfxPumpMessages();
    }
    AfxPumpMessages();
    return true;
}

// m_profileDir is built from m_dir, which works because the header declares m_dir first; members
// are initialised in declaration order, whatever the order written here.
MainFrameTest::MainFrameTest(const std::string& folderHint, StartProfile profile)
    : m_dir(MakeTempDir(folderHint)), m_profileDir(m_dir + "/profile"), m_frame(nullptr),
      m_ownFrame(std::make_unique<CMainFrame>())
{
    CDeviceClock::UseSimulatedTime(true);
    std::filesystem::create_directories(m_profileDir);
    std::filesystem::create_directories(m_dir + "/parts");
    SetProfileFolder(m_profileDir);
    ResetProgramGlobals();
    if (profile == StartProfile::kInspectionFolder) {
        WriteProfileString("SYSTEM SETTINGS", "Default Inspection Dir", m_dir + "/parts/");
        // Scripted tests compare with the part's exact geometry; one that wants scatter sets it.
        WriteProfileString("Simulator", "Noise", "0");
        // The simulated machine starts referenced, so that a new program does not offer the
        // home sequence; a test of homing writes 0 before it starts the program.
        WriteProfileInt("Simulator", "Start Homed", 1);
    }
    m_frame = m_ownFrame.get();
}

// GoogleTest destroys the fixture after TearDown, so a started program is still closed on
// simulated time.
MainFrameTest::~MainFrameTest()
{
    CDeviceClock::UseSimulatedTime(false);
}

// The program is closed first, while the profile still points at the scratch folder and the script
// still answers, so prompts raised on closing count among the errors reported below.
void MainFrameTest::TearDown()
{
    // The second condition covers a test that called InitInstance itself and so never set
    // m_started.
    if (m_started || theApp.m_pMainWnd)
        theApp.ExitInstance();
    // The program's frame must not be used once the program has exited, so m_frame goes back to
    // the windowless one.
    m_frame = m_ownFrame.get();
    for (const std::string& e : m_script.Errors())
        ADD_FAILURE() << e;
    SetProfileFolder("");
    ResetProgramGlobals();
}

void MainFrameTest::ReplaceFrame()
{
    // The new frame is built before the assignment frees the old one, so both exist for a moment.
    // Pointers and references taken from the old frame, such as the one TheRun returns, are
    // invalid afterwards.
    m_ownFrame = std::make_unique<CMainFrame>();
    m_frame = m_ownFrame.get();
}

// Prompts that InitInstance raises must be scripted before this call; the report header is
// answered here because it is expected only in the pump that follows. When null is returned,
// m_frame still points to the frame it had before.
CMainFrame* MainFrameTest::StartProgramAsScripted()
{
    m_started = true; // a start that fails half-way still has something to close
    if (!theApp.InitInstance())
        return nullptr;
    m_script.OnDialog(kReportHeaderDialog, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    AfxPumpMessages();
    auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    if (frame)
        m_frame = frame;
    return frame;
}

namespace {

// A profile that says nothing of it starts the simulated machine referenced.
void StartSimulatorHomedUnlessSet()
{
    // A test's own "0" is not an empty string, so it is kept. After StartProfile::kEmpty the entry
    // is missing and 1 is written.
    if (GetProfileString("Simulator", "Start Homed", "").empty())
        WriteProfileInt("Simulator", "Start Homed", 1);
}

} // namespace

CMainFrame* MainFrameTest::StartProgram()
{
    StartSimulatorHomedUnlessSet();
    WriteProfileInt("SYSTEM SETTINGS", "Interface", kSimulatorInterface);
    return StartProgramAsScripted();
}

CMainFrame* MainFrameTest::StartProgramChoosingSimulator()
{
    // Both answers are registered ahead of the start because the prompts come up during start-up
    // itself.
    StartSimulatorHomedUnlessSet();
    m_script.AnswerMessageBox(IDYES);
    m_script.OnDialog(CCmmInterface::kTemplate, [](CDialogScript& d) {
        d.Click(CmmInterfaceButton(kSimulatorInterface));
        d.Click(IDOK);
    });
    return StartProgramAsScripted();
}

// Each turn pumps, calls eachTurn, then tests done, so at least one turn runs even if done already
// holds, and eachTurn also runs in the turn that succeeds.
bool MainFrameTest::PumpUntil(const std::function<bool()>& done, const std::function<void()>& eachTurn)
{
    const auto turn = [&] {
        AfxPumpMessages();
        if (eachTurn)
            eachTurn();
        return done();
    };
    // One tick of the simulated clock a turn, the program's messages between them; with no
    // program started, the event loop alone.
    CDeviceClock* clock = CDeviceClock::Simulated();
    const std::int64_t start = clock ? clock->SimulatedMs() : 0;
    int idleTurns = 0;
    while (!turn()) {
        if (clock && clock->SimulatedMs() - start > kSettleLimitMs)
            return false;
        if (clock && clock->RunNext()) {
            idleTurns = 0;
            continue;
        }
        // Nothing on the clock: the program's posted messages may still give it work.
        if (++idleTurns > kIdleTurns)
            return false;
    }
    return true;
}

RunContext& MainFrameTest::TheRun() const
{
    return m_frame->m_run->engine.Context();
}

std::vector<const ent_tp*> MainFrameTest::FeaturesOfKind(std::int16_t kind) const
{
    std::vector<const ent_tp*> found;
    const CObList* list = m_frame->m_store.Program() ? m_frame->m_store.Program()->m_featureList : nullptr;
    // GetNext returns the current element and moves pos on, which is why the loop has no step of
    // its own.
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
        const auto* f = dynamic_cast<const ent_tp*>(list->GetNext(pos));
        if (f && f->m_kind == kind)
            found.push_back(f);
    }
    return found;
}

std::vector<const ent_tp*> MainFrameTest::Circles() const
{
    return FeaturesOfKind(Kind::Circle);
}

RunEngine* MainFrameTest::FindRunEngine() const
{
    for (ICommandArea* area : m_frame->CommandAreas())
        if (auto* engine = dynamic_cast<RunEngine*>(area))
            return engine;
    return nullptr;
}

// A failed ASSERT leaves only the function it stands in, so callers wrap this in
// ASSERT_NO_FATAL_FAILURE to stop as well.
void MainFrameTest::PlaceProbe(double x, double y, double z)
{
    ASSERT_NE(m_readyMachine, nullptr);
    ASSERT_TRUE(m_readyMachine->OperatorPlaceProbe(x, y, z));
    ASSERT_TRUE(RunUntilIdle(*m_readyMachine));
}

void MainFrameTest::Via(double x, double y, double z)
{
    ASSERT_NO_FATAL_FAILURE(PlaceProbe(x, y, z));
    // The signal is sent only after the probe has settled, so the point is taken at the
    // destination and not on the way.
    m_readyMachine->OperatorSignal(JostrelHitCode::kTakePoint);
    ASSERT_TRUE(RunUntilIdle(*m_readyMachine));
}

void MainFrameTest::Touch(double fx, double fy, double fz, double tx, double ty, double tz)
{
    ASSERT_NO_FATAL_FAILURE(Via(fx, fy, fz));
    ASSERT_TRUE(m_readyMachine->OperatorProbeAt(tx, ty, tz));
    ASSERT_TRUE(RunUntilIdle(*m_readyMachine));
}

void MainFrameTest::PressMeasureKey(UINT key, int padKey)
{
    m_script.OnDialog(CNumberPad::IDD, [padKey](CDialogScript& d) {
        // Pad keys count from 1 and the array from 0: padKey 6 clicks kKeyIds[5]. A padKey outside
        // 1 to 9 would index past the table.
        d.Click(CNumberPad::kKeyIds[static_cast<std::size_t>(padKey - 1)]);
    });
    CScriptedDriver::PressKeyIn(*m_frame, key, false);
    AfxPumpMessages();
}

void MainFrameTest::PressTestKey()
{
    CScriptedDriver::PressKeyIn(*m_frame, '1', true);
    AfxPumpMessages();
    ASSERT_TRUE(RunUntilIdle(*m_readyMachine));
}

// Returns once the messages are pumped, without waiting for the machine to settle, so the test
// itself has to run the scan on.
void MainFrameTest::StartTwoDScan()
{
    m_script.OnDialog(CSP600_2DScan::IDD, [](CDialogScript& d) {
        d.Click(CSP600_2DScan::kPlusX);
        d.Type(CSP600_2DScan::kCount, "1");
        d.Click(IDOK);
    });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kSp600TwoDScan));
    AfxPumpMessages();
}

void MainFrameTest::TeachBallEquator()
{
    // The example block's ball, as its part file places it (inches, machine axes).
    constexpr double kBallX = 12.5, kBallY = 12.0, kBallEquatorZ = 2.75, kSafeZ = 4.0;
    ASSERT_NO_FATAL_FAILURE(Via(13.8, 12.0, kSafeZ));
    PressMeasureKey('Z', 6); // OD circle
    // For the first direction the probe goes to x = 13.8 at height 4.0, down to 2.75, then probes
    // towards x = 12.9, and rises again. The rise matters: a straight move at equator height from
    // one side to the next would pass about 0.92 from the ball's axis, well inside the 1.3
    // standoff.
    for (const auto& [dx, dy] : {std::pair{1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}, {0.0, -1.0}}) {
        ASSERT_NO_FATAL_FAILURE(Via(kBallX + 1.3 * dx, kBallY + 1.3 * dy, kSafeZ));
        ASSERT_NO_FATAL_FAILURE(Touch(kBallX + 1.3 * dx, kBallY + 1.3 * dy, kBallEquatorZ, kBallX + 0.4 * dx,
                                      kBallY + 0.4 * dy, kBallEquatorZ));
        ASSERT_NO_FATAL_FAILURE(Via(kBallX + 1.3 * dx, kBallY + 1.3 * dy, kSafeZ));
    }
}

// Failures use ADD_FAILURE with a return because GoogleTest's ASSERT macros need a function
// returning void.
bool MainFrameTest::ReadyExampleBlock(double tipRadius, double noise, unsigned seed)
{
    m_readyMachine = m_frame && m_frame->m_jostrel
                         ? dynamic_cast<CSimulatedMachine*>(m_frame->m_jostrel->GetControl())
                         : nullptr;
    if (!m_readyMachine) {
        ADD_FAILURE() << "the started program has no simulated machine";
        return false;
    }
    // Starting from the current settings leaves the fields not assigned here as they were.
    SSimulatedMachineSettings settings = m_readyMachine->GetSettings();
    settings.partFile = "example:block_with_bore";
    settings.tipRadius = tipRadius;
    settings.stepMs = 1;
    settings.timeScale = 20.0;
    const std::string error = m_readyMachine->ApplySettings(settings);
    if (!error.empty()) {
        ADD_FAILURE() << error;
        return false;
    }
    m_readyMachine->SetNoise(noise, seed);
    auto* tip = new Stylus_tp(1, Stylus_tp::kBall);
    // The program's stylus must match the simulated tip: a tipRadius of 0.125 gives a diameter of
    // 0.25.
    tip->m_diameter = 2 * tipRadius;
    g_stylusDb.ReplaceTip(tip);
    g_stylusDb.SetActiveTip(1, Stylus_tp::kBall);
    m_readyMachine->MotorsOn();
    m_readyMachine->StartHoming();
    if (!RunUntilIdle(*m_readyMachine)) {
        ADD_FAILURE() << "homing did not end";
        return false;
    }
    m_readyMachine->ModeJOY();
    m_readyMachine->SetProbeSpeed(2.0);
    m_readyMachine->SetTraverseSpeed(10.0);
    return true;
}

// Unlike ReadyExampleBlock, this leaves the noise and time scale alone and does not set
// m_readyMachine, so the test drives the returned machine directly; PlaceProbe, Via and Touch
// would not find it.
CSimulatedMachine* MainFrameTest::ReadyQuickHands(const std::string& part, double tipRadius, int tipType,
                                                  bool homeAgain)
{
    auto* machine = m_frame && m_frame->m_jostrel ? dynamic_cast<CSimulatedMachine*>(m_frame->m_jostrel->GetControl())
                                                  : nullptr;
    if (!machine) {
        ADD_FAILURE() << "the started program has no simulated machine";
        return nullptr;
    }
    SSimulatedMachineSettings settings = machine->GetSettings();
    settings.partFile = part;
    settings.tipRadius = tipRadius;
    settings.stepMs = 1;
    const std::string error = machine->ApplySettings(settings);
    if (!error.empty()) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    auto* tip = new Stylus_tp(1, tipType);
    tip->m_diameter = 2 * tipRadius;
    g_stylusDb.ReplaceTip(tip);
    g_stylusDb.SetActiveTip(1, tipType);
    // With "Start Homed" at 1 the machine is normally homed already, so the homing run is skipped
    // unless homeAgain asks for it.
    if (homeAgain || !machine->IsHomed()) {
        machine->MotorsOn();
        machine->StartHoming();
        if (!RunUntilIdle(*machine)) {
            ADD_FAILURE() << "homing did not end";
            return nullptr;
        }
    }
    machine->ModeJOY();
    machine->SetProbeSpeed(20.0);
    machine->SetTraverseSpeed(50.0);
    return machine;
}

} // namespace testsupport
