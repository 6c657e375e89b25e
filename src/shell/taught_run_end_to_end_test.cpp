// A program taught as the operator teaches it on the simulated machine, with the Test key
// (Shift+1) and with the pendant, saved, opened again and run by itself in DCC; and what the
// operator meets while such a run waits: the pendant's OK at the run's first question, the
// real message box that leaves the pendant live, the File commands that would replace the
// program under the run, and the run File > New leaves behind.
#include "controls/number_pad.h"
#include "devices/jostrel_events.h"
#include "devices/simulated_machine.h"
#include "devices/simulator_pendant.h"
#include "machine/controller/dcc_error_dlg.h"
#include "machine/controller/jostrel.h"
#include "machine/machine_link.h"
#include "machine/run/run_engine.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_kinds.h"
#include "model/feature_store.h"
#include "model/main_object.h"
#include "model/pmac_array.h"
#include "model/pmac_pt.h"
#include "platform/ob_list.h"
#include "platform/ui/app.h"
#include "platform/ui/modal_driver.h"
#include "platform/ui/posted_calls.h"
#include "platform/ui/scripted_driver.h"
#include "shell/device_clock.h"
#include "shell/mainframe.h"
#include "shell/program_files.h"
#include "shell/proghead.h"
#include "shell/proghead_prompt.h"
#include "shell/restart.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace taughtrun {

constexpr double kTipRadius = 0.0625;
constexpr double kNoise = 0.0001; // inches per axis
// The example block's faces, as its part file places them (inches, machine axes).
constexpr double kTopZ = 2.0;
constexpr double kBoreX = 9.5, kBoreY = 12.0, kBoreRadius = 0.5;
constexpr double kBallX = 12.5, kBallY = 12.0, kBallRadius = 0.75;

class TaughtRunTest : public testsupport::MainFrameTest {
protected:
    TaughtRunTest() : MainFrameTest("taught-run") {}

    void SetUp() override
    {
        ASSERT_NE(StartProgramChoosingSimulator(), nullptr);
        ASSERT_TRUE(ReadyExampleBlock(kTipRadius, kNoise, 11));
        m_machine = m_readyMachine;
        m_engine = FindRunEngine();
        ASSERT_NE(m_engine, nullptr);
        m_machine->ShowPendant();
        m_pendant = m_machine->GetPendant();
        ASSERT_NE(m_pendant, nullptr);
    }

    /// The bore as a circle and as a cylinder with the Test key, the probe standing in it
    /// (nothing taught before); out of the bore with IP; the top face with four touches of
    /// the pendant; over to the ball and its equator with four more.
    void TeachProgram()
    {
        ASSERT_NO_FATAL_FAILURE(PlaceProbe(kBoreX, kBoreY, 1.0));
        PressMeasureKey('Z', 2); // ID circle
        ASSERT_NO_FATAL_FAILURE(PressTestKey());
        PressMeasureKey('C', 2); // ID cylinder
        ASSERT_NO_FATAL_FAILURE(PressTestKey());
        ASSERT_NO_FATAL_FAILURE(Via(kBoreX, kBoreY, 1.0));
        ASSERT_NO_FATAL_FAILURE(Via(kBoreX, kBoreY, 2.6));
        PressMeasureKey('B', 2); // -Z plane
        for (const auto& [x, y] : {std::pair{8.5, 10.5}, {13.5, 10.5}, {13.5, 13.5}, {8.5, 13.5}})
            ASSERT_NO_FATAL_FAILURE(Touch(x, y, 2.3, x, y, 1.9));
        ASSERT_NO_FATAL_FAILURE(Via(8.5, 13.5, 4.0));
        ASSERT_NO_FATAL_FAILURE(TeachBallEquator());
        // The next circle that started by itself ends with Esc.
        CScriptedDriver::PressKeyIn(*m_frame, VK_ESCAPE);
        AfxPumpMessages();
        ASSERT_EQ(m_script.Remaining(), 0u);
        ASSERT_EQ(m_frame->m_machine->Session().Command(), 0);
    }

    /// Saved, a new program, and the file opened again.
    void SaveNewOpen()
    {
        m_path = m_dir + "/parts/taught.PDX";
        m_frame->m_files->m_programPath = m_path;
        ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
        m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
        m_frame->m_files->NewProgram(cmd::kFileNew);
        ASSERT_TRUE(m_frame->m_files->LoadProgram(m_path, true));
        ASSERT_EQ(m_script.Remaining(), 0u);
    }

    /// File > Run with the machine in DCC and the probe back in the bore, where the program
    /// starts; "You did not previously establish PCS 1" gets `pcs1Answer` unless the test
    /// answers it otherwise (0), and a run that ends leaves the restart options with Esc.
    void ChooseRun(int pcs1Answer, bool ends = true, const std::array<double, 3>& start = {kBoreX, kBoreY, 1.0})
    {
        m_frame->m_machine->Motion().SetDccMachine(1);
        ASSERT_NO_FATAL_FAILURE(PlaceProbe(start[0], start[1], start[2]));
        m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
        if (pcs1Answer != 0)
            m_script.AnswerMessageBox(pcs1Answer);
        if (ends)
            m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRunProgram));
        AfxPumpMessages();
    }

    /// The program taught, saved and opened again, run in DCC until a missed point stops the
    /// run in a DCC error, which waits for the operator.
    void RunIntoDccError()
    {
        ASSERT_NO_FATAL_FAILURE(TeachProgram());
        ASSERT_NO_FATAL_FAILURE(SaveNewOpen());
        ASSERT_NO_FATAL_FAILURE(ChooseRun(IDCANCEL, false));
        ASSERT_TRUE(PumpUntil([this] { return !m_machine->IsSettled(); }));
        m_machine->InjectError(JostrelErrorCode::kMissedPoint);
        ASSERT_TRUE(PumpUntilRunEndsOrErrs());
        ASSERT_TRUE(m_frame->m_machine->DccErrorWaiting());
        ASSERT_TRUE(TheRun().IsRunning());
    }

    /// The run ended, or stopped in a DCC error; false after ten simulated minutes.
    bool PumpUntilRunEndsOrErrs()
    {
        return PumpUntil([this] { return !TheRun().IsRunning() || m_frame->m_machine->DccErrorWaiting(); });
    }

    /// Delivers what the machine posted (a pendant key's event) on the simulated clock.
    static void DeliverMachineEvents()
    {
        CDeviceClock* clock = CDeviceClock::Simulated();
        ASSERT_NE(clock, nullptr);
        for (int i = 0; i < 10 && clock->RunNext(); ++i) {
        }
    }

    CSimulatedMachine* m_machine = nullptr;
    CSimulatorPendant* m_pendant = nullptr;
    RunEngine* m_engine = nullptr;
    std::string m_path;
};

/// The program's own message boxes, as the operator meets them (the toolkit's box on its
/// own modal loop); every other modal window still goes to the test's script.
class RealMessageBoxes : public CModalDriver {
public:
    explicit RealMessageBoxes(CModalDriver& script) : m_script(script)
    {
        m_previous = SetModalDriver(nullptr);
        m_real = &GetModalDriver();
        SetModalDriver(this);
    }
    ~RealMessageBoxes() override { SetModalDriver(m_previous); }
    RealMessageBoxes(const RealMessageBoxes&) = delete;
    RealMessageBoxes& operator=(const RealMessageBoxes&) = delete;

    void RunModalLoop(CWnd& window, const std::function<bool()>& ended) override { m_script.RunModalLoop(window, ended); }
    int MessageBox(const CMessageBoxRequest& request) override
    {
        texts.push_back(request.text);
        open = true;
        const int answer = m_real->MessageBox(request);
        open = false;
        answers.push_back(answer);
        return answer;
    }
    bool EndMessageBox(int answer) override
    {
        const bool ended = m_real->EndMessageBox(answer);
        endedByProgram = endedByProgram || (open && ended);
        return ended;
    }
    /// Clicks a button of the open box as the test's own way out.
    bool EndRealBox(int answer) { return m_real->EndMessageBox(answer); }
    BOOL RunFileDialog(CFileDialog& dialog) override { return m_script.RunFileDialog(dialog); }
    BOOL RunFolderDialog(CFolderDialog& dialog) override { return m_script.RunFolderDialog(dialog); }
    BOOL RunColorDialog(CColorDialog& dialog) override { return m_script.RunColorDialog(dialog); }
    UINT TrackPopupMenu(CMenu& menu, CPoint point, CWnd* owner) override
    {
        return m_script.TrackPopupMenu(menu, point, owner);
    }
    void Beep(UINT type) override { m_script.Beep(type); }
    DWORD RunDragDrop(const COleDataObject& data, DWORD allowed) override { return m_script.RunDragDrop(data, allowed); }

    bool open = false;           ///< a box is open now
    bool endedByProgram = false; ///< the program (a pendant key) answered an open box
    std::vector<std::string> texts;
    std::vector<int> answers;

private:
    CModalDriver& m_script;
    CModalDriver* m_previous = nullptr;
    CModalDriver* m_real = nullptr;
};

const ent_tp* FirstOfKind(const std::vector<const ent_tp*>& features, std::int16_t kind)
{
    for (const ent_tp* f : features)
        if (f->m_kind == kind)
            return f;
    return nullptr;
}

std::vector<const ent_tp*> Measured(const CObList* list)
{
    std::vector<const ent_tp*> found;
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
        const auto* f = dynamic_cast<const ent_tp*>(list->GetNext(pos));
        if (f && (f->m_kind == Kind::Circle || f->m_kind == Kind::Cylinder || f->m_kind == Kind::Plane))
            found.push_back(f);
    }
    return found;
}

} // namespace taughtrun

using namespace taughtrun;

// The bore taken with the Test key, the probe standing in it as the guide says: each hit
// has the stand-off a touch has before it, so the run probes each hit from free space, and
// the whole program (the bore twice by the Test key, the top face and the ball by the
// pendant) runs by itself with every value that of the part.
TEST_F(TaughtRunTest, AProgramTaughtWithTheTestKeyAndThePendantRunsByItselfInDcc)
{
    ASSERT_NO_FATAL_FAILURE(TeachProgram());
    const std::vector<const ent_tp*> taught = Measured(m_frame->m_store.Program()->m_featureList);
    ASSERT_EQ(taught.size(), 4u);
    // What Edit Motion Points shows for the bore: a stand-off before and after every hit.
    const CPmacArray* path = taught[0]->m_motionPath;
    ASSERT_NE(path, nullptr);
    std::vector<int> types;
    for (int i = 0; i < path->GetSize(); ++i)
        if (const auto* point = dynamic_cast<const CPmacPt*>(path->GetAt(i)))
            types.push_back(point->GetType());
    std::vector<int> expected;
    for (int hit = 0; hit < 4; ++hit)
        expected.insert(expected.end(), {CPmacPt::typeStandOff, CPmacPt::typeMeasured, CPmacPt::typeStandOff});
    EXPECT_EQ(types, expected);

    ASSERT_NO_FATAL_FAILURE(SaveNewOpen());
    ASSERT_NO_FATAL_FAILURE(ChooseRun(IDCANCEL)); // DCC from the start
    ASSERT_TRUE(TheRun().dccPhase);
    ASSERT_TRUE(PumpUntilRunEndsOrErrs()) << m_frame->GetStatusText();
    ASSERT_FALSE(m_frame->m_machine->DccErrorWaiting()) << "the run stopped in a DCC error: " << m_frame->GetStatusText();
    EXPECT_EQ(m_engine->GetPhase(), RunPhase::kEnded);
    EXPECT_EQ(m_script.Remaining(), 0u);

    const std::vector<const ent_tp*> run = Measured(m_frame->m_store.Program()->m_featureList);
    ASSERT_EQ(run.size(), 4u);
    // Four to eight hits of noise kNoise per axis: within a few sigma of the part.
    const double tolerance = 8 * kNoise;
    const ent_tp* bore = run[0];
    ASSERT_EQ(bore->m_kind, Kind::Circle);
    EXPECT_NEAR(bore->m_geometry.circle.radius, kBoreRadius, tolerance);
    EXPECT_NEAR(bore->m_geometry.circle.centre[0], kBoreX, tolerance);
    EXPECT_NEAR(bore->m_geometry.circle.centre[1], kBoreY, tolerance);
    const ent_tp* cylinder = FirstOfKind(run, Kind::Cylinder);
    ASSERT_NE(cylinder, nullptr);
    EXPECT_NEAR(cylinder->m_geometry.cylinder.radius, kBoreRadius, tolerance);
    EXPECT_NEAR(cylinder->m_geometry.cylinder.axisPoint1[0], kBoreX, tolerance);
    EXPECT_NEAR(cylinder->m_geometry.cylinder.axisPoint1[1], kBoreY, tolerance);
    const ent_tp* plane = FirstOfKind(run, Kind::Plane);
    ASSERT_NE(plane, nullptr);
    EXPECT_NEAR(plane->m_geometry.plane.point[2], kTopZ, tolerance);
    const ent_tp* ball = run[3];
    ASSERT_EQ(ball->m_kind, Kind::Circle);
    EXPECT_NEAR(ball->m_geometry.circle.radius, kBallRadius, tolerance);
    EXPECT_NEAR(ball->m_geometry.circle.centre[0], kBallX, tolerance);
    EXPECT_NEAR(ball->m_geometry.circle.centre[1], kBallY, tolerance);
}

// Taught by hand as the guide has it: an IP clear of the part before a feature's first
// touch and after its last, and between touches only the pendant's jogs and its Probe (the
// top face probed down at its corners, the bore from its axis four ways). Each touch stands
// off back along the way the ball came in, so the run crosses between touches above the
// face and inside the bore, where the operator jogged, and never along the face at the
// height of a touch.
TEST_F(TaughtRunTest, TouchesTakenWithThePendantsProbeBetweenJogsRunByThemselvesInDcc)
{
    const auto jogAndProbe = [this](double fx, double fy, double fz, double tx, double ty, double tz) {
        ASSERT_NO_FATAL_FAILURE(PlaceProbe(fx, fy, fz));
        ASSERT_TRUE(m_machine->OperatorProbeAt(tx, ty, tz));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
    };
    ASSERT_NO_FATAL_FAILURE(PlaceProbe(8.5, 10.5, 3.0));
    PressMeasureKey('B', 2); // -Z plane
    ASSERT_NO_FATAL_FAILURE(Via(8.5, 10.5, 3.0));
    for (const auto& [x, y] : {std::pair{8.5, 10.5}, {13.5, 10.5}, {13.5, 13.5}, {8.5, 13.5}})
        ASSERT_NO_FATAL_FAILURE(jogAndProbe(x, y, kTopZ + 0.2, x, y, kTopZ - 0.5));
    ASSERT_NO_FATAL_FAILURE(Via(8.5, 13.5, 3.0));
    ASSERT_NO_FATAL_FAILURE(Via(kBoreX, kBoreY, 3.0));
    ASSERT_NO_FATAL_FAILURE(PlaceProbe(kBoreX, kBoreY, 1.0));
    PressMeasureKey('Z', 2); // ID circle
    for (const auto& [dx, dy] : {std::pair{1.0, 0.0}, {-1.0, 0.0}, {0.0, 1.0}, {0.0, -1.0}})
        ASSERT_NO_FATAL_FAILURE(jogAndProbe(kBoreX, kBoreY, 1.0, kBoreX + dx, kBoreY + dy, 1.0));
    ASSERT_NO_FATAL_FAILURE(Via(kBoreX, kBoreY, 3.0));
    CScriptedDriver::PressKeyIn(*m_frame, VK_ESCAPE);
    AfxPumpMessages();
    ASSERT_EQ(Measured(m_frame->m_store.Program()->m_featureList).size(), 2u);

    ASSERT_NO_FATAL_FAILURE(SaveNewOpen());
    ASSERT_NO_FATAL_FAILURE(ChooseRun(IDCANCEL, true, {8.5, 10.5, 3.5})); // DCC from where the first path starts
    ASSERT_TRUE(PumpUntilRunEndsOrErrs()) << m_frame->GetStatusText();
    ASSERT_FALSE(m_frame->m_machine->DccErrorWaiting()) << "the run stopped in a DCC error: " << m_frame->GetStatusText();
    EXPECT_EQ(m_engine->GetPhase(), RunPhase::kEnded);
    EXPECT_EQ(m_script.Remaining(), 0u);

    const std::vector<const ent_tp*> run = Measured(m_frame->m_store.Program()->m_featureList);
    ASSERT_EQ(run.size(), 2u);
    const double tolerance = 8 * kNoise;
    ASSERT_EQ(run[0]->m_kind, Kind::Plane);
    EXPECT_NEAR(run[0]->m_geometry.plane.point[2], kTopZ, tolerance);
    EXPECT_NEAR(std::fabs(run[0]->m_geometry.plane.normal[2]), 1.0, 1e-6);
    ASSERT_EQ(run[1]->m_kind, Kind::Circle);
    EXPECT_NEAR(run[1]->m_geometry.circle.radius, kBoreRadius, tolerance);
    EXPECT_NEAR(run[1]->m_geometry.circle.centre[0], kBoreX, tolerance);
    EXPECT_NEAR(run[1]->m_geometry.circle.centre[1], kBoreY, tolerance);
}

// The run's first question, "You did not previously establish PCS 1", in the toolkit's real
// message box on its own modal loop: the box is modal to the main window only, so the
// pendant, a window of its own, still takes its K key (sent as the window system sends keys,
// which a modal window blocks), and its OK answers the box: the run goes on by hand.
TEST_F(TaughtRunTest, TheRealMessageBoxLeavesThePendantLiveAndItsOkAnswersIt)
{
    ASSERT_NO_FATAL_FAILURE(TeachProgram());
    ASSERT_NO_FATAL_FAILURE(SaveNewOpen());
    RealMessageBoxes boxes(m_script);
    CPostedCalls calls;
    int waits = 0;
    std::function<void()> pressOk = [&] {
        if (!boxes.open) {
            // The run has not reached its question yet: look again on the next turn.
            if (++waits < 1000)
                calls.Post(pressOk);
            return;
        }
        EXPECT_TRUE(CScriptedDriver::PressSystemKeyIn(*m_pendant, 'K'));
        DeliverMachineEvents();
        // Still open when the key did not get through: the test closes it, and fails.
        calls.Post([&] {
            if (boxes.open && !boxes.endedByProgram) {
                ADD_FAILURE() << "the pendant's OK did not answer the open box";
                (void)boxes.EndRealBox(IDOK);
            }
        });
    };
    calls.Post(pressOk);
    ASSERT_NO_FATAL_FAILURE(ChooseRun(0, false));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("did not previously establish PCS 1"), std::string::npos);
    EXPECT_TRUE(boxes.endedByProgram);
    EXPECT_EQ(boxes.answers, std::vector<int>{IDOK});
    EXPECT_TRUE(TheRun().IsRunning());
    EXPECT_FALSE(TheRun().dccPhase);
    CScriptedDriver::PressKeyIn(*m_frame, VK_ESCAPE);
    AfxPumpMessages();
    EXPECT_FALSE(TheRun().IsRunning());
}

// While a run waits in a DCC error, every File command that would replace the program asks
// first: No leaves the run and its program as they are and the status line says why; Yes
// ends the run (its error window too) and the command goes on, after which Esc finds no run.
TEST_F(TaughtRunTest, ACommandThatReplacesTheProgramDuringARunEndsTheRunOnlyWhenAskedTo)
{
    ASSERT_NO_FATAL_FAILURE(RunIntoDccError());

    struct Case {
        const char* name;
        UINT id;
        const char* action; ///< as the question names it
    };
    const Case cases[] = {
        {"File > New", cmd::kFileNew, "start a new program"},
        {"File > Open", cmd::kFileOpen, "open another program"},
        {"File > Recover > Part", cmd::kRecoverPart, "recover the last program"},
        {"File > Exit", cmd::kAppExit, "exit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t shown = m_script.MessageBoxes().size();
        m_script.AnswerMessageBox(IDNO);
        ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, c.id));
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, c.id));
        AfxPumpMessages();
        ASSERT_EQ(m_script.MessageBoxes().size(), shown + 1) << "no question before the command";
        EXPECT_NE(m_script.LastMessage().find("A part program is running"), std::string::npos) << m_script.LastMessage();
        EXPECT_NE(m_script.LastMessage().find(c.action), std::string::npos) << m_script.LastMessage();
        EXPECT_NE(m_frame->GetStatusText().find("The run goes on"), std::string::npos) << m_frame->GetStatusText();
        EXPECT_TRUE(TheRun().IsRunning());
        EXPECT_TRUE(m_frame->m_machine->DccErrorWaiting());
        ASSERT_NE(m_frame->GetSafeHwnd(), nullptr) << "the window stays";
    }

    // Yes: the run ends and the program opens.
    m_script.AnswerMessageBox(IDYES);
    m_script.ChooseFile(m_path);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kFileOpen));
    AfxPumpMessages();
    EXPECT_EQ(m_script.Remaining(), 0u);
    EXPECT_FALSE(TheRun().IsRunning());
    EXPECT_FALSE(m_frame->m_machine->DccErrorWaiting());
    const CDccErrorDlg* error = m_frame->m_machine->DccErrorDialog();
    EXPECT_TRUE(error == nullptr || error->GetSafeHwnd() == nullptr) << "the error window closed with the run";
    EXPECT_EQ(Measured(m_frame->m_store.Program() ? m_frame->m_store.Program()->m_featureList : nullptr).size(), 4u);
    EXPECT_EQ(m_frame->m_files->m_titlePath, m_path);
    CScriptedDriver::PressKeyIn(*m_frame, VK_ESCAPE);
    AfxPumpMessages();
    EXPECT_EQ(m_frame->GetStatusText().find("Program Stopped"), std::string::npos) << m_frame->GetStatusText();
}

// Cancel at "You did not previously establish PCS 1" runs that program in DCC from the start;
// after File > New the next program's first DCC run asks again instead of driving the
// machine from the start unasked.
TEST_F(TaughtRunTest, ANewProgramAsksAgainHowItsFirstDccRunStarts)
{
    ASSERT_NO_FATAL_FAILURE(TeachProgram());
    ASSERT_NO_FATAL_FAILURE(SaveNewOpen());
    ASSERT_NO_FATAL_FAILURE(ChooseRun(IDCANCEL));
    ASSERT_TRUE(PumpUntilRunEndsOrErrs());
    ASSERT_FALSE(TheRun().IsRunning());
    ASSERT_EQ(m_script.Remaining(), 0u);

    m_script.AnswerMessageBox(IDNO); // the run's results are not saved
    m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kFileNew));
    AfxPumpMessages();
    m_script.ChooseFile(m_path);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kFileOpen));
    AfxPumpMessages();
    ASSERT_EQ(m_frame->m_files->m_titlePath, m_path);
    const std::size_t shown = m_script.MessageBoxes().size();
    m_frame->m_machine->Motion().SetDccMachine(1);
    m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
    m_script.AnswerMessageBox(IDOK);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRunProgram));
    AfxPumpMessages();
    ASSERT_GT(m_script.MessageBoxes().size(), shown)
        << "the run started without asking; running " << TheRun().IsRunning() << ", DCC " << TheRun().dccPhase
        << ", status " << m_frame->GetStatusText();
    EXPECT_NE(m_script.MessageBoxes()[shown].text.find("did not previously establish PCS 1"), std::string::npos);
    EXPECT_FALSE(TheRun().dccPhase) << "OK: by hand until PCS 1";
    CScriptedDriver::PressKeyIn(*m_frame, VK_ESCAPE);
    AfxPumpMessages();
    EXPECT_FALSE(TheRun().IsRunning());
}

// A DCC run stopped in a DCC error, then File > New, Yes to end the run: no run, no run
// list for a repeated run to replay, no pause or operator's wait, the DCC phase forgotten
// and the next run's header prompt asking for the serial number; the program opened next
// starts its own run from its first feature, asking again how its first DCC run starts.
TEST_F(TaughtRunTest, FileNewAfterARunStoppedInADccErrorLeavesNoRunBehind)
{
    ASSERT_NO_FATAL_FAILURE(RunIntoDccError());
    ASSERT_TRUE(TheRun().dccPhase);
    ASSERT_NE(m_engine->State().runList, nullptr);

    m_script.AnswerMessageBox(IDYES); // end the run
    m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kFileNew));
    AfxPumpMessages();
    EXPECT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
    EXPECT_FALSE(TheRun().IsRunning());
    EXPECT_FALSE(m_frame->m_machine->DccErrorWaiting());
    EXPECT_EQ(m_engine->State().runList, nullptr) << "a repeated run would replay the old program";
    EXPECT_FALSE(m_engine->State().paused);
    EXPECT_FALSE(m_engine->State().waitingForOperator);
    EXPECT_FALSE(TheRun().dccPhase);
    EXPECT_TRUE(TheRun().headerPending);
    EXPECT_TRUE(TheRun().fileName.empty());
    EXPECT_EQ(Measured(m_frame->m_store.Program() ? m_frame->m_store.Program()->m_featureList : nullptr).size(), 0u);

    m_script.ChooseFile(m_path);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kFileOpen));
    AfxPumpMessages();
    ASSERT_EQ(m_frame->m_files->m_titlePath, m_path);
    const std::size_t shown = m_script.MessageBoxes().size();
    ASSERT_NO_FATAL_FAILURE(ChooseRun(IDOK, false));
    EXPECT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
    ASSERT_GT(m_script.MessageBoxes().size(), shown) << "the run started without asking";
    EXPECT_NE(m_script.MessageBoxes()[shown].text.find("did not previously establish PCS 1"), std::string::npos);
    EXPECT_TRUE(TheRun().IsRunning());
    EXPECT_FALSE(TheRun().dccPhase) << "OK: by hand until PCS 1";
    const std::vector<const ent_tp*> runFeatures = Measured(m_engine->State().runList);
    ASSERT_EQ(runFeatures.size(), 4u) << "the opened program's features";
    EXPECT_TRUE(PumpUntil([&] { return TheRun().Feature() == runFeatures.front(); }))
        << "the run goes on to the opened program's first feature, the bore";
    EXPECT_TRUE(TheRun().IsRunning());
    CScriptedDriver::PressKeyIn(*m_frame, VK_ESCAPE);
    AfxPumpMessages();
    EXPECT_FALSE(TheRun().IsRunning());
}
