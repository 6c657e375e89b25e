// The simulated machine's pendant, offscreen on a manual clock: opened by the interface
// configuration, it jogs, probes the part the operator placed and reports the touch as
// the controller's hit event.
#include "devices/simulator_pendant.h"

#include "devices/jostrel_control.h"
#include "devices/jostrel_events.h"
#include "devices/manual_scheduler.h"
#include "devices/simulated_machine.h"
#include "platform/profile.h"
#include "platform/ui/dc.h"
#include "platform/ui/scripted_driver.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// One recorded hit. The recorder fills it by position in braces, so the field order has to match
// the list in OnJostrelProbeHit; two swapped doubles would still compile.
struct SHit {
    double x, y, z;
    short code;
    double tag;
    double i, j, k;
};

// Stands where the program's event handler would be and keeps what the controller sends, in order
// of arrival. Nothing here empties the lists, so a test that repeats a step either clears them
// first or counts the hits so far.
class CPendantHitRecorder : public CJostrelEvents {
public:
    bool OnJostrelProbeHit(double x, double y, double z, double, short code, double tag, double i, double j,
                           double k) override
    {
        // The unnamed fourth double of the event is dropped; the tests check only the position,
        // code, tag and direction.
        hits.push_back({x, y, z, code, tag, i, j, k});
        return true;
    }
    bool OnJostrelPosition(double, double, double, double) override { ++positions; return true; }
    bool OnJostrelError(short code, double) override { errors.push_back(code); return true; }
    bool OnJostrelButton(short key) override { keys.push_back(key); return true; }
    bool OnJostrelPathCode(double, double, double, double, double, double) override { return true; }

    std::vector<SHit> hits;
    std::vector<short> errors;
    std::vector<short> keys;
    int positions = 0;
};

// Settings for a machine that is already homed with its motors on, so a test can move at once. The
// tip radius of 0.1 enters the expected touches: a surface at 15 is reported with the ball centre
// at 14.9. No part file is set here.
SSimulatedMachineSettings ManualMachineAt(SSimVector start)
{
    SSimulatedMachineSettings s;
    s.startHomed = true;
    s.startMotorsOn = true;
    s.tipRadius = 0.1;
    s.startPosition = start;
    return s;
}

class CSimulatorPendantTest : public ::testing::Test {
protected:
    // May be called again within a test. The new machine is built before the old one is destroyed,
    // and the old pendant goes with its machine, so a reference or script from an earlier Open
    // must not be used afterwards. The clock and the sink carry on, with whatever the sink has
    // recorded.
    void Make(const SSimulatedMachineSettings& settings)
    {
        machine = std::make_unique<CSimulatedMachine>(clock, settings);
        machine->SetEventSink(&sink);
    }
    // Opens the pendant through the machine's control code instead of calling it directly. The
    // clock has to run before GetPendant is asked, and Make must have come first.
    CSimulatorPendant& Open()
    {
        machine->SendControlCode(JostrelControlCode::kConfigure);
        clock.RunUntilIdle();
        CSimulatorPendant* pendant = machine->GetPendant();
        EXPECT_NE(pendant, nullptr);
        return *pendant;
    }
    // Lets the clock finish all pending work, so a position read afterwards is the end of the move
    // and not a point along it.
    void Run() { EXPECT_TRUE(clock.RunUntilIdle()); }

    // The members are destroyed in reverse order: the machine goes first, while the clock and sink
    // it was given still exist, and the UI driver goes last, after the pendant window. Keep the
    // machine declared last.
    CScriptedDriver driver;
    CManualScheduler clock;
    CPendantHitRecorder sink;
    std::unique_ptr<CSimulatedMachine> machine;
};

} // namespace

TEST_F(CSimulatorPendantTest, InterfaceConfigurationOpensItWithThePosition)
{
    Make(ManualMachineAt({10, 11, 5}));
    CSimulatorPendant& pendant = Open();
    CDialogScript window(pendant);
    EXPECT_TRUE(pendant.IsWindowVisible());
    // The read-outs show four decimals even for whole numbers, and they are filled on opening,
    // before any move.
    EXPECT_EQ(window.Text(CSimulatorPendant::kPositionX), "10.0000");
    EXPECT_EQ(window.Text(CSimulatorPendant::kPositionY), "11.0000");
    EXPECT_EQ(window.Text(CSimulatorPendant::kPositionZ), "5.0000");
}

TEST_F(CSimulatorPendantTest, JogButtonsAndKeysMoveSlowAndFastAndTheReadoutsFollow)
{
    Make(ManualMachineAt({10, 10, 5}));
    CSimulatorPendant& pendant = Open();
    CDialogScript window(pendant);
    // No step button has been clicked yet, so this also checks that a fresh pendant starts on the
    // slow step.
    window.Click(CSimulatorPendant::kJogXPlus);
    Run();
    EXPECT_NEAR(machine->GetPosition().x, 10.0 + CSimulatorPendant::kSlowStep, 1e-9);
    window.Click(CSimulatorPendant::kFast);
    window.Click(CSimulatorPendant::kJogZMinus);
    Run();
    EXPECT_NEAR(machine->GetPosition().z, 5.0 - CSimulatorPendant::kFastStep, 1e-9);

    // Focus goes to the window itself, so that no field is there to take the arrow key.
    pendant.SetFocus();
    CScriptedDriver::PressKeyIn(pendant, VK_UP);
    Run();
    EXPECT_NEAR(machine->GetPosition().y, 10.0 + CSimulatorPendant::kFastStep, 1e-9) << "a key jogs as chosen: fast";
    window.Click(CSimulatorPendant::kSlow);
    pendant.SetFocus();
    CScriptedDriver::PressKeyIn(pendant, VK_DOWN);
    Run();
    EXPECT_NEAR(machine->GetPosition().y, 11.0 - CSimulatorPendant::kSlowStep, 1e-9) << "a key jogs as chosen: slow";
    // The last argument holds Shift down. Slow is still chosen at this point, so the fast step can
    // only come from Shift: 10.1 - 1.0 = 9.1.
    CScriptedDriver::PressKeyIn(pendant, VK_LEFT, true);
    Run();
    EXPECT_NEAR(machine->GetPosition().x, 10.1 - CSimulatorPendant::kFastStep, 1e-9) << "Shift jogs fast";
    // The sums of all the jogs: X 10 + 0.1 - 1 = 9.1, Y 10 + 1 - 0.1 = 10.9, Z 5 - 1 = 4.
    EXPECT_EQ(window.Text(CSimulatorPendant::kPositionX), "9.1000");
    EXPECT_EQ(window.Text(CSimulatorPendant::kPositionY), "10.9000");
    EXPECT_EQ(window.Text(CSimulatorPendant::kPositionZ), "4.0000");
    EXPECT_TRUE(sink.hits.empty());
}

TEST_F(CSimulatorPendantTest, ArrowKeysJogAfterADirectionWasPickedAndTheNextProbeGoesThatWay)
{
    // The focus stayed in the direction list after a pick: the arrow keys turned the
    // direction instead of jogging, and the next Probe went the wrong way.
    Make(ManualMachineAt({10, 10, 5}));
    CSimulatorPendant& pendant = Open();
    CDialogScript window(pendant);
    // The window is shown and its messages pumped so that a control in it can really take the
    // focus.
    pendant.ShowWindow(SW_SHOW);
    window.Pump();
    window.Item(CSimulatorPendant::kProbeDirection)->SetFocus();
    // Without the focus in the list the key presses below would prove nothing, so the test stops
    // here if it is elsewhere.
    ASSERT_EQ(window.FocusId(), CSimulatorPendant::kProbeDirection);
    window.Select(CSimulatorPendant::kProbeDirection, 3);
    ASSERT_EQ(window.Text(CSimulatorPendant::kProbeDirection), "+X (right)");

    // One step up and two down leave Y at 10 + 0.1 - 0.2 = 9.9. The uneven count matters: one of
    // each would end at the start, just as if no key had jogged.
    CScriptedDriver::PressKeyIn(pendant, VK_UP);
    Run();
    CScriptedDriver::PressKeyIn(pendant, VK_DOWN);
    Run();
    CScriptedDriver::PressKeyIn(pendant, VK_DOWN);
    Run();
    EXPECT_NEAR(machine->GetPosition().y, 10.0 - CSimulatorPendant::kSlowStep, 1e-9) << "the arrows jog";
    EXPECT_EQ(window.Text(CSimulatorPendant::kProbeDirection), "+X (right)") << "the picked direction stays";

    // Tabbed into the list without a pick, the arrows jog as well.
    window.Item(CSimulatorPendant::kProbeDirection)->SetFocus();
    ASSERT_EQ(window.FocusId(), CSimulatorPendant::kProbeDirection);
    CScriptedDriver::PressKeyIn(pendant, VK_RIGHT);
    Run();
    EXPECT_NEAR(machine->GetPosition().x, 10.0 + CSimulatorPendant::kSlowStep, 1e-9);
    EXPECT_EQ(window.Text(CSimulatorPendant::kProbeDirection), "+X (right)");
}

TEST_F(CSimulatorPendantTest, ProbingThePlacedPartReportsTheTouchAsAControllerHit)
{
    // The example block's bore of radius 0.5 has its axis at X 9.5, Y 12 and its top face
    // is at Z 2. Turned 90 degrees about the table centre (12, 14) and shifted 0.5 along
    // X, the bore's axis comes to X 14.5, Y 11.5 and the top spans X 12.5..16.5, Y 10..16.
    Make(ManualMachineAt({14.5, 11.5, 1.5}));
    // Z 1.5 is below the top face at Z 2, so the probe starts inside the bore, on its axis.
    CSimulatorPendant& pendant = Open();
    CDialogScript window(pendant);
    window.Select(CSimulatorPendant::kPartChoice, 1); // block_with_bore
    window.Type(CSimulatorPendant::kPartX, "0.5");
    // The turn is counterclockwise and comes before the shift. The bore lies (-2.5, -2) from the
    // table centre, which turns to (2, -2.5), giving X 14, Y 11.5, and the shift makes X 14.5.
    // Shifting first would give X 14, Y 12 instead.
    window.Type(CSimulatorPendant::kPartRotation, "90");
    window.Click(CSimulatorPendant::kPlacePart);
    EXPECT_EQ(machine->GetSettings().partFile, "example:block_with_bore") << pendant.GetStatus();
    EXPECT_EQ(GetProfileString("Simulator", "Part File"), "example:block_with_bore") << "kept for the next start";

    // Sideways in the bore: its wall at X 15, less the tip radius.
    window.Select(CSimulatorPendant::kProbeDirection, 3); // +X
    // The ball has only 0.4 to go, from 14.5 to 14.9, so the touch ends the move well before the
    // travel of 2 is used up.
    window.Type(CSimulatorPendant::kProbeTravel, "2");
    window.Click(CSimulatorPendant::kProbe);
    Run();
    ASSERT_EQ(sink.hits.size(), 1u);
    EXPECT_EQ(sink.hits[0].code, JostrelHitCode::kTrigger);
    EXPECT_EQ(sink.hits[0].tag, 0.0) << "the operator's touch has no move tag";
    EXPECT_NEAR(sink.hits[0].x, 14.9, 1e-9);
    EXPECT_NEAR(sink.hits[0].y, 11.5, 1e-9);
    // The reported direction is the way the probe was moving, into the material. The wall's own
    // outward normal would be -1 here.
    EXPECT_NEAR(sink.hits[0].i, 1.0, 1e-12);
    EXPECT_NE(pendant.GetStatus().find("Touched"), std::string::npos);

    // Down onto the top face where only the turned block has it.
    ASSERT_TRUE(machine->OperatorPlaceProbe(13, 15, 5));
    window.Select(CSimulatorPendant::kProbeDirection, 0); // -Z
    window.Type(CSimulatorPendant::kProbeTravel, "10");
    window.Click(CSimulatorPendant::kProbe);
    Run();
    // The count includes the first touch, as the sink was not cleared; placing the probe added no
    // hit of its own.
    ASSERT_EQ(sink.hits.size(), 2u);
    // The top face at Z 2 plus the tip radius of 0.1.
    EXPECT_NEAR(sink.hits[1].z, 2.1, 1e-9);
    EXPECT_NEAR(sink.hits[1].k, -1.0, 1e-12);
}

// Each press must add its whole step to where the earlier presses were heading. If a press counted
// from the position reached so far, one made during a move would lose the rest of that move.
TEST_F(CSimulatorPendantTest, QuickJogPressesEachMoveTheirWholeStep)
{
    struct Case { const char* name; bool fast; int presses; std::int64_t between; };
    const Case cases[] = {
        {"three fast presses while it moves", true, 3, 20},
        {"two slow presses while it moves", false, 2, 5},
        {"presses after it stopped", true, 2, 600000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh machine for each case puts Z back to 8, so the cases do not add up.
        Make(ManualMachineAt({10, 10, 8}));
        CSimulatorPendant& pendant = Open();
        CDialogScript window(pendant);
        window.Click(c.fast ? CSimulatorPendant::kFast : CSimulatorPendant::kSlow);
        for (int i = 0; i < c.presses; ++i) {
            window.Click(CSimulatorPendant::kJogZMinus);
            // Advances the clock only this far, so in the first two cases the next press comes
            // while the machine is still moving, and in the last one after it has stopped.
            clock.RunFor(c.between);
        }
        Run();
        const double step = c.fast ? CSimulatorPendant::kFastStep : CSimulatorPendant::kSlowStep;
        // Three fast presses end at 8 - 3 = 5, two slow ones at 8 - 0.2 = 7.8, and two separate
        // fast ones at 8 - 2 = 6.
        EXPECT_NEAR(machine->GetPosition().z, 8.0 - c.presses * step, 1e-9);
        EXPECT_NEAR(machine->GetPosition().x, 10.0, 1e-9);
    }
}

TEST_F(CSimulatorPendantTest, ProbingThatTouchesNothingEndsAndSaysSo)
{
    // The travel is kept as text because it is both typed into the field and looked for in the
    // status, so it has to be written the way the status prints it. The end is the start plus the
    // travel: Z 5 - 1.5 = 3.5, or X 22 + 1.25 = 23.25.
    struct Case { const char* name; int direction; const char* travel; SSimVector end; };
    // The probe starts beside the example block, near the far corner of the machine.
    const Case cases[] = {
        {"down into empty space beside the block", 0, "1.5", {22, 26, 3.5}},
        {"sideways past the block", 3, "1.25", {23.25, 26, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(ManualMachineAt({22, 26, 5}));
        CSimulatorPendant& pendant = Open();
        CDialogScript window(pendant);
        window.Select(CSimulatorPendant::kPartChoice, 1); // block_with_bore
        window.Click(CSimulatorPendant::kPlacePart);
        // The sink outlives the machine of the previous case, so it is emptied before the probing
        // that is checked.
        sink.hits.clear();
        sink.errors.clear();
        window.Select(CSimulatorPendant::kProbeDirection, c.direction);
        window.Type(CSimulatorPendant::kProbeTravel, c.travel);
        window.Click(CSimulatorPendant::kProbe);
        // Read before the clock runs: the status changes on the click itself, while the move is
        // still to come.
        EXPECT_NE(pendant.GetStatus().find("Probing"), std::string::npos);
        Run();
        EXPECT_TRUE(sink.hits.empty());
        EXPECT_TRUE(machine->IsSettled()) << "the move is over";
        EXPECT_NEAR(machine->GetPosition().x, c.end.x, 1e-9);
        EXPECT_NEAR(machine->GetPosition().z, c.end.z, 1e-9);
        EXPECT_EQ(pendant.GetStatus().find("Probing"), std::string::npos) << pendant.GetStatus();
        EXPECT_NE(pendant.GetStatus().find("No surface found"), std::string::npos) << pendant.GetStatus();
        EXPECT_NE(pendant.GetStatus().find(c.travel), std::string::npos) << "the travel it ran";
        EXPECT_EQ(window.Text(CSimulatorPendant::kStatus), pendant.GetStatus()) << "on the window too";
        // One line: a longer status wraps and squeezes the rows below it.
        CWnd* status = pendant.GetDlgItem(static_cast<int>(CSimulatorPendant::kStatus));
        ASSERT_NE(status, nullptr);
        // The layout has to settle before the status box is measured; the same is done again after
        // the short text is set.
        window.Pump();
        CRect box;
        status->GetWindowRect(&box);
        // A text certain to fit on one line gives the height to compare with, so no pixel size is
        // fixed in the test.
        pendant.SetDlgItemText(static_cast<int>(CSimulatorPendant::kStatus), "Touched.");
        CDialogScript(pendant).Pump();
        CRect oneLine;
        status->GetWindowRect(&oneLine);
        EXPECT_EQ(box.Height(), oneLine.Height()) << pendant.GetStatus();
    }
}

TEST_F(CSimulatorPendantTest, RefusedPlacementKeepsThePartAndSaysWhy)
{
    Make(ManualMachineAt({10, 10, 5}));
    CSimulatorPendant& pendant = Open();
    CDialogScript window(pendant);
    struct Case { const char* name; UINT id; const char* text; const char* says; };
    // Each value fails in its own way. "1.5mm" would pass a reader that stops at the first bad
    // character, and 400 is a proper number but more than 360 degrees. The last column is the
    // field's name, which the status must mention.
    const Case cases[] = {
        {"letters", CSimulatorPendant::kPartX, "abc", "Shift X"},
        {"trailing junk", CSimulatorPendant::kPartY, "1.5mm", "Shift Y"},
        {"empty", CSimulatorPendant::kPartZ, "", "Shift Z"},
        {"turn beyond a full turn", CSimulatorPendant::kPartRotation, "400", "Turn"},
    };
    // A valid part is chosen first, so a refusal can only come from the number typed.
    window.Select(CSimulatorPendant::kPartChoice, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.Type(c.id, c.text);
        EXPECT_FALSE(pendant.PlacePart());
        EXPECT_NE(pendant.GetStatus().find(c.says), std::string::npos) << pendant.GetStatus();
        EXPECT_TRUE(machine->GetSettings().partFile.empty());
        // Puts the field right again, so that the next case is refused for its own field and not
        // for this one.
        window.Type(c.id, "0");
    }
    // With all the fields valid the same choice goes through, which shows that the refusals did no
    // lasting harm.
    EXPECT_TRUE(pendant.PlacePart());
    EXPECT_EQ(machine->GetSettings().partFile, "example:plate_with_boss");
}

TEST_F(CSimulatorPendantTest, WaitsWhileTheProgramDrivesTheMachine)
{
    Make(ManualMachineAt({10, 10, 5}));
    CSimulatorPendant& pendant = Open();
    machine->ModeDCC();
    EXPECT_FALSE(pendant.Jog(0, 1, false));
    EXPECT_FALSE(pendant.Probe());
    EXPECT_NE(pendant.GetStatus().find("program motion"), std::string::npos);
    // Running the clock shows that the refused moves were dropped and not held back to run later.
    Run();
    EXPECT_NEAR(machine->GetPosition().x, 10.0, 1e-12);
}

TEST_F(CSimulatorPendantTest, OpensAtStartWhenTheProfileAsks)
{
    SSimulatedMachineSettings settings = ManualMachineAt({10, 10, 5});
    settings.showPendant = true;
    Make(settings);
    // Building the machine with the setting on does not open the window yet; it appears once the
    // controller has been reset and the clock has run.
    EXPECT_EQ(machine->GetPendant(), nullptr);
    machine->ResetController();
    Run();
    ASSERT_NE(machine->GetPendant(), nullptr);
    EXPECT_TRUE(machine->GetPendant()->IsWindowVisible());
    // The box starts out ticked, as the setting was on, so one click turns it off.
    CDialogScript(*machine->GetPendant()).Click(CSimulatorPendant::kOpenAtStart);
    // The default of 1 is the opposite of the expected value, so an entry that was never written
    // would fail here.
    EXPECT_EQ(GetProfileInt("Simulator", "Show Pendant", 1), 0);
}

// Each controller signal the program waits for has its button and its key on the pendant: the
// ones that deliver a point send it at the probe's position, not counted as a trigger.
TEST_F(CSimulatorPendantTest, SignalButtonsAndKeysSendTheControllerSignals)
{
    Make(ManualMachineAt({10, 11, 5}));
    CSimulatorPendant& pendant = Open();
    CDialogScript window(pendant);
    struct Case {
        const char* name;
        UINT button;
        UINT key;
        bool point; // event 1 with this code, else event 4 with it
        short code;
    };
    const Case cases[] = {
        {"IP", CSimulatorPendant::kSignalIp, 'I', true, JostrelHitCode::kTakePoint},
        {"end the measurement", CSimulatorPendant::kSignalEnd, 'E', true, JostrelHitCode::kFinishFeature},
        {"stop the run", CSimulatorPendant::kSignalStopRun, 'R', true, JostrelHitCode::kStopRun},
        {"accept", CSimulatorPendant::kKeyAccept, 'A', false, JostrelKey::kAccept},
        {"OK", CSimulatorPendant::kKeyOk, 'K', false, JostrelKey::kOkDialogs},
        {"take a point", CSimulatorPendant::kKeyTakePoint, 'N', false, JostrelKey::kTakePoint},
        {"abort the move", CSimulatorPendant::kKeyAbortMove, 'B', false, JostrelKey::kAbortMove},
        {"abort the point", CSimulatorPendant::kKeyAbortPoint, 'D', false, JostrelKey::kAbortDccPoint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both ways of sending a signal go through the same checks, so a button and its letter
        // cannot drift apart.
        for (bool byKey : {false, true}) {
            SCOPED_TRACE(byKey ? "key" : "button");
            sink.hits.clear();
            sink.keys.clear();
            if (byKey) {
                // The letters act as signals only while no field has the focus, so it is moved to
                // the window first.
                pendant.SetFocus();
                CScriptedDriver::PressKeyIn(pendant, c.key);
            } else {
                window.Click(c.button);
            }
            Run();
            if (c.point) {
                // Stops the case here when there is no hit, since the lines below read the first
                // one.
                ASSERT_EQ(sink.hits.size(), 1u);
                EXPECT_EQ(sink.hits[0].code, c.code);
                EXPECT_NEAR(sink.hits[0].x, 10.0, 1e-12);
                EXPECT_NEAR(sink.hits[0].y, 11.0, 1e-12);
                EXPECT_NEAR(sink.hits[0].z, 5.0, 1e-12);
                // A signal raises one kind of event only: a point sends no key, and a key, checked
                // below, sends no point.
                EXPECT_TRUE(sink.keys.empty());
            } else {
                EXPECT_TRUE(sink.hits.empty());
                EXPECT_EQ(sink.keys, std::vector<short>{c.code});
            }
            EXPECT_FALSE(pendant.GetStatus().empty());
        }
        window.Hover(c.button);
        EXPECT_FALSE(window.ShownToolTip().empty()) << "says what it does";
    }
    // A letter typed into a field is text, not a signal.
    sink.hits.clear();
    pendant.ShowWindow(SW_SHOW); // the operator clicks into the pendant's field
    window.Pump();
    window.Item(CSimulatorPendant::kProbeTravel)->SetFocus();
    ASSERT_EQ(window.FocusId(), CSimulatorPendant::kProbeTravel);
    // Outside a field this same letter sends the IP signal and would record a hit, so an empty
    // list shows that the field took it.
    window.TypeChar(CSimulatorPendant::kProbeTravel, 'I');
    Run();
    EXPECT_TRUE(sink.hits.empty());
}
