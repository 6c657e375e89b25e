// Recall of part, fixture and machine systems, the fixture slots in the profile, the
// rotary system's set-up and the replay of those steps.
#include "geometry/coordsys/pcs_commands.h"

#include "geometry/coordsys/fcs_store.h"
#include "geometry/coordsys/pcs_recall.h"
#include "geometry/coordsys/pcs_test_features.h"
#include "geometry/coordsys/pcs_test_host.h"
#include "geometry/coordsys/pick_wcs_dlg.h"
#include "model/command_ids.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "model/wcs_tp.h"
#include "platform/global_resets.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Runs the real commands and dialogs against a test host that collects the recorded steps, while a
// scripted driver plays the operator. Scripts and message box answers are queued before the call
// that opens the dialog or box, because that call returns only after it has closed. The store,
// host and commands are declared in that order because each is built from the one before.
class PcsRecallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramGlobals();
        // Each test gets its own profile folder, so fixture slots written by one test are not
        // found by the next. The cache is reset after the folder changes so that no values from
        // the previous folder are served.
        SetProfileFolder(testsupport::MakeTempDir("pcs_recall"));
        ResetProfileCache();
        PcsCommands::ResetCoordinateSystems(false);
        pcstest::Point(m_store, {0, 0, 0}, '5');
    }
    void TearDown() override
    {
        // Script errors, and scripted dialogs or answers that were never used, fail the test here,
        // so a dialog that did not open is noticed even if the test body does not check for it.
        EXPECT_TRUE(m_script.Errors().empty());
        EXPECT_EQ(m_script.Remaining(), 0u);
        SetProfileFolder("");
        ResetProfileCache();
        ResetProgramGlobals();
    }
    /// A complete system turned about Z, moved to origin, with the next serial.
    int MakeSystem(double angle, Vec3 origin)
    {
        // The return value is the table index, not the serial. In a freshly reset table the first
        // system made here gets index 9 and serial 1, which is why the tests compare against both
        // numbers.
        const int n = Pcs().RaiseMax();
        view_tp& e = Pcs().Build(n);
        e = view_tp();
        const double c = std::cos(angle), s = std::sin(angle);
        // The rows are the turned X, Y and Z axes in that order; angle 0 gives the identity
        // matrix.
        const double rows[3][3] = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                e.m_axes[i][j] = rows[i][j];
            // All six flags are set so that the system counts as complete, which the command for
            // establishing a WCS demands.
            e.m_axisFlags[i] = e.m_originFlags[i] = 1;
        }
        origin.ToArray(e.m_origin);
        e.m_primaryAxis = 2;
        // The numbers are read, changed and written back as a set. This makes the new system
        // current and advances the serial without going through a command, so no step is recorded.
        PcsNumbers numbers = Pcs().Numbers();
        numbers.current = static_cast<std::int16_t>(n);
        e.m_serial = ++numbers.serial;
        Pcs().RestoreNumbers(numbers);
        return n;
    }

    CScriptedDriver m_script;
    FeatureStore m_store;
    PcsTestHost m_host{m_store};
    PcsCommands m_commands{m_host, m_host.status, m_host.document, m_host.window, m_host.dialogs, m_host.measured, m_host.run};
};

} // namespace

TEST_F(PcsRecallTest, FixtureStoreAndRecallRoundTripThroughTheProfile)
{
    const int source = MakeSystem(0.3, {1.25, -2.5, 3.0});
    const std::string label = "Vise A";
    WriteFcs(1, Pcs().Entry(source), &label, 1);
    // Dropping the cache makes the reads below come from the profile file and not from memory.
    ResetProfileCache();
    EXPECT_EQ(FcsSlotCount(), 1);
    EXPECT_EQ(FindFcsSlot(1), 1);
    EXPECT_EQ(FcsLabel(1), "Vise A");

    PcsCommands::ResetCoordinateSystems(false);
    ASSERT_TRUE(m_commands.RecallFcs(1));
    // The reset emptied the table, so the recall takes the first free entry, 9, and the first
    // serial, 1.
    ASSERT_EQ(Pcs().Current(), 9);
    const view_tp& recalled = Pcs().Entry(9);
    for (int i = 0; i < 3; ++i) {
        // Ten decimals in the profile.
        EXPECT_NEAR(recalled.m_origin[i], Pcs().Entry(source).m_origin[i], 1e-10);
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(recalled.m_axes[i][j], std::round(Pcs().Entry(source).m_axes[i][j] * 1e10) / 1e10, 1e-10);
    }
    EXPECT_EQ(recalled.m_type, 'F');
    EXPECT_EQ(recalled.m_serial, 1);
    // RecallFcs sets the flags itself, since the profile supplies only the origin and axes.
    EXPECT_TRUE(recalled.IsComplete());
    ASSERT_EQ(m_host.steps.size(), 1u);
    EXPECT_EQ(m_host.steps[0].code, 1597);
}

TEST_F(PcsRecallTest, UnassignedOrMissingFixtureIsNotFound)
{
    const int source = MakeSystem(0.0, {1, 2, 3});
    const std::string label = "Plate";
    WriteFcs(1, Pcs().Entry(source), &label, 1);
    MarkFcsUnassigned(1);
    // Compared after both refusals to show that a refused recall takes no table entry.
    const std::int16_t maxBefore = Pcs().Max();
    // Slot 1 exists but its label marks it unassigned, while fixture 2 has no slot at all;
    // RecallFcs turns down both before touching the table.
    EXPECT_FALSE(m_commands.RecallFcs(1));
    EXPECT_FALSE(m_commands.RecallFcs(2));
    EXPECT_EQ(Pcs().Max(), maxBefore);
    EXPECT_TRUE(m_host.steps.empty());

    // A step built by hand with fixture number 1 as its value: replay must report the failure as
    // well, not only the direct call.
    ent_tp step;
    step.m_kind = Kind::ProgramStep;
    step.m_geometry.step.subId = 139;
    step.m_geometry.step.value = 1;
    EXPECT_FALSE(m_commands.ReplayProgramStep(step));

    // The recall dialog ignores OK on an unassigned slot until another is chosen.
    const int other = MakeSystem(0.1, {0, 0, 0});
    const std::string second = "Fixture B";
    WriteFcs(2, Pcs().Entry(other), &second, 2);
    m_script.OnDialog(CPcsRecall::IDD, [](CDialogScript& d) {
        // The fixture type is chosen before typing, so that the 1 is taken as a fixture number and
        // its label is shown.
        d.Click(CPcsRecall::kFcs);
        d.Type(CPcsRecall::kNumber, "1");
        EXPECT_EQ(d.Text(CPcsRecall::kInformation), "--- Not Assigned ---");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        d.Type(CPcsRecall::kNumber, "2");
        d.Click(IDOK);
    });
    m_commands.OnCommand(cmd::kPcsManager);
    ASSERT_EQ(m_host.steps.size(), 1u);
    EXPECT_EQ(m_host.steps[0].code, 1597);
    // The step holds the fixture number from the second OK, and the single step proves that the
    // first OK recorded nothing.
    EXPECT_EQ(m_host.steps[0].value, 2.0);
}

TEST_F(PcsRecallTest, AttachStepValueMustFitItsWord)
{
    const int source = MakeSystem(0.0, {1, 2, 3});
    const std::string label = "Slot";
    // All 33 slots are written so that the refusal of fixture 33 can only come from the size of
    // the value, not from a missing slot.
    for (int k = 1; k <= 33; ++k)
        WriteFcs(k, Pcs().Entry(source), &label, k);
    m_script.AnswerMessageBox(IDOK);
    // 33 x 1000 + 1 = 33001 exceeds the 16-bit maximum of 32767.
    EXPECT_FALSE(m_commands.UpdateFcsEntry(1, 33, "too wide"));
    EXPECT_TRUE(m_host.steps.empty());
    EXPECT_TRUE(m_commands.UpdateFcsEntry(1, 32, "fits"));
    ASSERT_EQ(m_host.steps.size(), 1u);
    EXPECT_EQ(m_host.steps[0].code, 59205);
    // 32 x 1000 + 1 = 32001 still fits; this is the combined value that replay later splits again.
    EXPECT_EQ(m_host.steps[0].value, 32001.0);
    m_script.AnswerMessageBox(IDOK);
    // Fixture 1 exists but serial 7 does not, so this takes the other refusal, the one for a
    // missing PCS or slot.
    EXPECT_FALSE(m_commands.UpdateFcsEntry(7, 1, "no such PCS"));
    EXPECT_EQ(m_script.LastMessage(), "PCS 7 or FCS 1 does not exist. Step not attached!");
}

TEST_F(PcsRecallTest, ManagerProposesPcsOneAndRecallsIt)
{
    MakeSystem(0.2, {1, 1, 1});
    // Entry 0 becomes current while the last serial stays 1, so the dialog has a system to
    // propose.
    Pcs().Select(0);
    m_script.OnDialog(CPcsRecall::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(CPcsRecall::kPrompt), "Press < OK > to recall PCS1.");
        EXPECT_EQ(d.Text(CPcsRecall::kNumber), "1");
        d.Click(IDOK);
    });
    m_commands.OnCommand(cmd::kPcsManager);
    // The dialog speaks of serial 1, but Current() gives the table index, which is 9.
    EXPECT_EQ(Pcs().Current(), 9);
    ASSERT_EQ(m_host.steps.size(), 1u);
    EXPECT_EQ(m_host.steps[0].code, 1213);
    EXPECT_EQ(m_host.window.m_rebuilds, std::vector<bool>{true});

    // The number shown at opening is the current serial: OK recalls nothing.
    m_script.OnDialog(CPcsRecall::IDD, [](CDialogScript& d) {
        d.Click(CPcsRecall::kPcs);
        d.Type(CPcsRecall::kNumber, "1");
        d.Click(IDOK);
    });
    m_commands.OnCommand(cmd::kPcsManager);
    // Still the one step from the first recall.
    EXPECT_EQ(m_host.steps.size(), 1u);
}

// Every prompt and information text the dialog opens with is shown whole: without a system
// (the WCS hint under the information), with one, and with several (the two-line prompt).
TEST_F(PcsRecallTest, ItsTextsAreShownWhole)
{
    // The table is not reset between passes, so the pass numbered n runs with n systems made so
    // far.
    for (int systems = 0; systems <= 3; ++systems) {
        SCOPED_TRACE(systems);
        if (systems > 0)
            MakeSystem(0.1 * systems, {1, 1, 1});
        // With one system, entry 0 is made current so that the dialog opens with the proposal to
        // recall PCS1.
        if (systems == 1)
            Pcs().Select(0);
        m_script.OnDialog(CPcsRecall::IDD, [](CDialogScript& d) {
            for (UINT id : {CPcsRecall::kPrompt, CPcsRecall::kInformation})
                EXPECT_TRUE(d.ShowsWholeText(id)) << d.Text(id);
            d.Click(IDCANCEL);
        });
        m_commands.OnCommand(cmd::kPcsManager);
        // Checked in every pass, so a dialog that failed to open is reported with the number of
        // systems it happened at.
        EXPECT_EQ(m_script.Remaining(), 0u);
    }
}

TEST_F(PcsRecallTest, ANumberThatIsNoWholeNumberRecallsNothing)
{
    // "1x" was recalled as PCS 1 and "abc" as the machine system.
    MakeSystem(0.2, {1, 1, 1});
    // The texts cover digits followed by a letter, no digits at all, and a comma or point inside
    // the number; a parser that stops at the first odd character would accept some of them.
    for (const char* text : {"1x", "abc", "1,0", "0.5"}) {
        SCOPED_TRACE(text);
        // Entry 0 is current before each attempt, so finding it still current afterwards shows
        // that nothing was recalled.
        Pcs().Select(0);
        m_script.OnDialog(CPcsRecall::IDD, [&](CDialogScript& d) {
            d.Type(CPcsRecall::kNumber, text);
            d.Click(IDOK);
            // The refusal leaves the dialog open, so the script has to cancel it before the
            // command can return.
            EXPECT_TRUE(d.IsOpen());
            d.Click(IDCANCEL);
        });
        m_commands.OnCommand(cmd::kPcsManager);
        EXPECT_EQ(m_script.LastMessage(), "Please enter an integer.");
        EXPECT_EQ(Pcs().Current(), 0);
        EXPECT_TRUE(m_host.steps.empty());
    }
}

TEST_F(PcsRecallTest, WcsNeedsAnExistingPcs)
{
    const int source = MakeSystem(0.0, {1, 2, 3});
    m_script.AnswerMessageBox(IDOK);
    // Only serial 1 exists. The lookup fails before the rotary system is saved, so it stays
    // inactive and no step is recorded.
    EXPECT_FALSE(m_commands.EstablishWcs(5, 2));
    EXPECT_EQ(m_script.LastMessage(), "The PCS (5) you were looking for does not exist!");
    EXPECT_FALSE(Pcs().Rotary().IsActive());
    EXPECT_TRUE(m_host.steps.empty());

    m_script.OnDialog(CPickWCSDlg::IDD, [](CDialogScript& d) {
        d.Type(CPickWCSDlg::kPcsNumber, "1");
        // The script never picks an axis: Z is preset, and it arrives below as axis 2.
        EXPECT_EQ(d.GetCheck(CPickWCSDlg::kAxisZ), BST_CHECKED);
        d.Click(IDOK);
    });
    m_commands.OnCommand(cmd::kEstablishWcs);
    EXPECT_TRUE(Pcs().Rotary().IsActive());
    EXPECT_EQ(Pcs().Rotary().m_axis, 2);
    // m_pcsIndex holds the table index of the system, not the serial 1 that was typed.
    EXPECT_EQ(Pcs().Rotary().m_pcsIndex, source);
    ASSERT_EQ(m_host.steps.size(), 1u);
    EXPECT_EQ(m_host.steps[0].code, 59157);
    double x = 0, y = 0, z = 0;
    // Seen from the centre (1, 2) the point lies at (1, 0); 90 degrees turns that into (0, 1), and
    // z is unchanged.
    EXPECT_EQ(Pcs().Rotary().RotatePoint(2, 2, 3, 90.0, x, y, z), 1);
    // A quarter turn about the Z line through (1, 2): (2, 2) goes to (1, 3).
    EXPECT_NEAR(x, 1.0, 1e-12);
    EXPECT_NEAR(y, 3.0, 1e-12);
    EXPECT_NEAR(z, 3.0, 1e-12);
}

TEST_F(PcsRecallTest, SliderChoosesTheNumberWithinTheTypesRange)
{
    MakeSystem(0.1, {0, 0, 0});
    MakeSystem(0.2, {0, 0, 0});
    MakeSystem(0.3, {0, 0, 0});
    for (int k = 1; k <= 3; ++k) {
        const std::string label = "Fixture " + std::to_string(k);
        // All three slots share one frame, because only their numbers and labels matter here.
        WriteFcs(k, Pcs().Entry(9), &label, k);
    }
    // The unassigned slot sits in the middle, so the slider has to pass through it to reach slot
    // 1.
    MarkFcsUnassigned(2);
    m_script.OnDialog(CPcsRecall::IDD, [](CDialogScript& d) {
        auto& slider = *d.Item(CPcsRecall::kSlider);
        // PCS: 0 to the last serial, at the top.
        EXPECT_EQ(d.Text(CPcsRecall::kSliderMin), "0");
        EXPECT_EQ(d.Text(CPcsRecall::kSliderMax), "3");
        EXPECT_EQ(d.Text(CPcsRecall::kNumber), "3");
        CScriptedDriver::PressKeyIn(slider, VK_DOWN);
        EXPECT_EQ(d.Text(CPcsRecall::kNumber), "2");

        // FCS: 1 to the slot count; each step shows the slot's label.
        d.Click(CPcsRecall::kFcs);
        EXPECT_EQ(d.Text(CPcsRecall::kSliderMin), "1");
        EXPECT_EQ(d.Text(CPcsRecall::kNumber), "3");
        EXPECT_EQ(d.Text(CPcsRecall::kInformation), "Fixture 3");
        CScriptedDriver::PressKeyIn(slider, VK_DOWN);
        EXPECT_EQ(d.Text(CPcsRecall::kNumber), "2");
        EXPECT_EQ(d.Text(CPcsRecall::kInformation), "--- Not Assigned ---");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen()) << "an unassigned slot is not recalled";
        CScriptedDriver::PressKeyIn(slider, VK_DOWN);
        EXPECT_EQ(d.Text(CPcsRecall::kNumber), "1");
        CScriptedDriver::PressKeyIn(slider, VK_DOWN);
        EXPECT_EQ(d.Text(CPcsRecall::kNumber), "1") << "held to the range";

        // MCS: nothing to choose.
        d.Click(CPcsRecall::kMcs);
        EXPECT_EQ(d.Text(CPcsRecall::kSliderMax), "0");
        EXPECT_EQ(d.Text(CPcsRecall::kNumber), "0");
        // Coming back to the fixtures starts at 3 again; two presses lead past the unassigned slot
        // to 1, the value the recorded step must carry.
        d.Click(CPcsRecall::kFcs);
        CScriptedDriver::PressKeyIn(slider, VK_DOWN);
        CScriptedDriver::PressKeyIn(slider, VK_DOWN);
        d.Click(IDOK);
    });
    m_commands.OnCommand(cmd::kPcsManager);
    ASSERT_EQ(m_host.steps.size(), 1u);
    EXPECT_EQ(m_host.steps[0].code, 1597);
    EXPECT_EQ(m_host.steps[0].value, 1.0);
}

TEST_F(PcsRecallTest, ToolTipsFollowTheToolTipOption)
{
    struct Case { const char* name; bool on; UINT control; const char* tip; };
    const Case cases[] = {
        {"PCS", true, CPcsRecall::kPcs, "Select this to recall a Part Coordinate System by number."},
        {"FCS", true, CPcsRecall::kFcs, "Select this to recall a Fixture Coordinate System by number."},
        {"MCS", true, CPcsRecall::kMcs, "Select this to use the Machine Coordinate System."},
        {"WCS", true, CPcsRecall::kWcs, "Click this to activate a pre-established Wobble Coordinate System."},
        {"tips off", false, CPcsRecall::kPcs, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_optionFlags.SetOption(optionbit::kToolTips, c.on);
        // Differs from the empty text expected with tips off, so that case cannot pass if the
        // dialog never ran.
        std::string shown = "unset";
        m_script.OnDialog(CPcsRecall::IDD, [&](CDialogScript& d) {
            d.Hover(c.control);
            shown = d.ShownToolTip();
            d.Click(IDCANCEL);
        });
        m_commands.OnCommand(cmd::kPcsManager);
        EXPECT_EQ(shown, c.tip);
    }
    // Hovering and cancelling must leave the program without any step.
    EXPECT_TRUE(m_host.steps.empty());
}

TEST_F(PcsRecallTest, SecondWcsWarnsThenReplacesTheFirst)
{
    MakeSystem(0.0, {1, 2, 3});
    const int second = MakeSystem(0.4, {4, 5, 6});
    // The first WCS is set up by a direct call, which shows no warning; the warning belongs to the
    // command.
    ASSERT_TRUE(m_commands.EstablishWcs(1, 2));
    // The answer is for the warning, which comes up before the dialog.
    m_script.AnswerMessageBox(IDOK);
    m_script.OnDialog(CPickWCSDlg::IDD, [](CDialogScript& d) {
        d.Type(CPickWCSDlg::kPcsNumber, "2");
        d.Click(IDOK);
    });
    m_commands.OnCommand(cmd::kEstablishWcs);
    ASSERT_FALSE(m_script.MessageBoxes().empty());
    EXPECT_EQ(m_script.MessageBoxes().front().text,
              "You have already established a WCS. If you continue to set-up another WCS, you will invalidate the "
              "results of your inspection.");
    // The second system has replaced the first: the index is that of serial 2 and the origin
    // starts with its x of 4.
    EXPECT_EQ(Pcs().Rotary().m_pcsIndex, second);
    EXPECT_DOUBLE_EQ(Pcs().Rotary().m_origin[0], 4.0);
    // One step comes from the direct call and one from the command; the second carries serial 2 as
    // its value.
    ASSERT_EQ(m_host.steps.size(), 2u);
    EXPECT_EQ(m_host.steps[1].code, 59157);
    EXPECT_EQ(m_host.steps[1].value, 2.0);
}

TEST_F(PcsRecallTest, FixtureRecallRefusesAFullTable)
{
    const int source = MakeSystem(0.0, {1, 2, 3});
    const std::string label = "Plate";
    WriteFcs(1, Pcs().Entry(source), &label, 1);
    // Raising the maximum alone is enough to fill the table, so these entries need no contents.
    while (Pcs().Max() < kMaxPcsNumber)
        (void)Pcs().RaiseMax();
    // A marker in the last entry: a recall that wrote there in spite of the full table would
    // change the 55.
    Pcs().Build(kMaxPcsNumber).m_serial = 55;
    const std::int16_t serial = Pcs().Serial();
    m_script.AnswerMessageBox(IDOK);
    EXPECT_FALSE(m_commands.RecallFcs(1));
    EXPECT_EQ(m_script.LastMessage(),
              "The coordinate system table is full.\nNo further coordinate system can be made in this program.");
    EXPECT_EQ(Pcs().Max(), kMaxPcsNumber);
    EXPECT_EQ(Pcs().Entry(kMaxPcsNumber).m_serial, 55);
    // The refusal must not use up a serial either.
    EXPECT_EQ(Pcs().Serial(), serial);
    EXPECT_TRUE(m_host.steps.empty());
}
