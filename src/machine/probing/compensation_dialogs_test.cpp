// The two compensation set-up dialogs offscreen, through the scripted operator: the scale
// factors and the non-linear table editor with its file, its list and its jogger.
#include "machine/controller/jostrel.h"
#include "machine/probing/linear_comp.h"
#include "machine/probing/linear_comp_file.h"
#include "machine/probing/scale_setup.h"
#include "devices/manual_scheduler.h"
#include "devices/simulated_machine.h"
#include "model/comp_table.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/lin_error_entry.h"
#include "model/settings_globals.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "machine/machine_test_support.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Runs each test against a temporary profile folder, which holds both the profile settings and
// Lerror.DAT. The scale factors are set to 1 by hand after the reset, which gives the factor tests
// a known start.
class CompensationDialogTest : public ::testing::Test, public machinetest::ScriptedMachine {
protected:
    void SetUp() override
    {
        m_dir = testsupport::MakeTempDir("comp-dialogs");
        SetProfileFolder(m_dir);
        ResetProgramGlobals();
        g_axisScaleX = g_axisScaleY = g_axisScaleZ = g_axisScaleA = 1.0;
    }
    void TearDown() override
    {
        ResetProgramGlobals();
        SetProfileFolder("");
    }
    // Binary mode writes the text exactly as given, without changing line ends on platforms that
    // would.
    void WriteLerror(const std::string& text) const { std::ofstream(m_dir + "/Lerror.DAT", std::ios::binary) << text; }

    std::string m_dir;
};

// X (axis 0) has three points out of order, 10, 0, 5, so that a test can see them sorted. Y (axis
// 1) has a single point and Z has no sections.
const char* const kTwoAxes = "[Number of Entries]\nNumber of Entries 0=3\nNumber of Entries 1=1\n"
                             "[Nominal Data 0]\nvalue 0=10\nvalue 1=0\nvalue 2=5\n"
                             "[Actual Data 0]\nvalue 0=10.01\nvalue 1=0\nvalue 2=5.004\n"
                             "[Nominal Data 1]\nvalue 0=4\n[Actual Data 1]\nvalue 0=3.999\n";

// The cast is unchecked, so call this only from a script of the CLinearComp dialog.
CLinearComp& Editor(CDialogScript& d)
{
    return static_cast<CLinearComp&>(d.Window());
}

// Moves the selection in two steps, the old row off and then the new one on, and pumps messages so
// the dialog can react before the script goes on. A negative row only clears the selection.
void SelectRow(CDialogScript& d, int row)
{
    CLinCompList& list = Editor(d).List();
    const int current = list.GetNextItem(-1, LVNI_SELECTED);
    if (current >= 0)
        list.SetItemState(current, 0, LVIS_SELECTED);
    if (row >= 0)
        list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    d.Pump();
}

} // namespace

// The factor is reference over measured length: 10 / 12.5 = 0.8. This is the laser-reading mode,
// where the lengths can be edited and the factors are greyed.
TEST_F(CompensationDialogTest, ScaleSetupComputesTheFactorFromTheLengths)
{
    ASSERT_TRUE(WriteProfileString("COMP SETTINGS", "X Axis Reference Length", "10"));
    // Y has a factor in force but no stored lengths. The dialog shows 1 as its measured length and
    // 0.999 as its factor, and OK must keep 0.999 rather than work out a new factor from the
    // lengths.
    g_axisScaleY = 0.999;
    CScriptedDriver script;
    script.OnDialog(CScaleSetup::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(CScaleSetup::kReferenceIds[0]), "10.00000000");
        EXPECT_EQ(d.Text(CScaleSetup::kMeasuredIds[1]), "1.00000000");
        EXPECT_EQ(d.Text(CScaleSetup::kFactorIds[1]), "0.99900000");
        // The button names the mode it switches to, not the one in force.
        EXPECT_EQ(d.Text(CScaleSetup::kEntryMode), "Enter Compensation Factors");
        EXPECT_TRUE(d.IsEnabled(CScaleSetup::kMeasuredIds[0]));
        EXPECT_FALSE(d.IsEnabled(CScaleSetup::kFactorIds[0]));
        EXPECT_TRUE(d.IsEnabled(CScaleSetup::kReferenceIds[0]));
        d.Type(CScaleSetup::kMeasuredIds[0], "12.5");
        // A factor worked out while typing is shown with its sign; one loaded at opening, like Y's
        // above, is shown without.
        EXPECT_EQ(d.Text(CScaleSetup::kFactorIds[0]), "+0.80000000");
        // The image is for looking at; the test checks only that it could be written.
        EXPECT_TRUE(d.SaveImage(testsupport::OutputDir() + "/scale_setup.png"));
        d.Type(CScaleSetup::kMeasuredIds[2], "0");  // no factor from a zero length
        EXPECT_EQ(d.Text(CScaleSetup::kFactorIds[2]), "1.00000000");
        d.Click(IDOK);
    });
    CScaleSetup dialog;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_DOUBLE_EQ(g_axisScaleX, 0.8);
    EXPECT_DOUBLE_EQ(g_axisScaleY, 0.999);
    EXPECT_EQ(GetProfileString("COMP SETTINGS", "X Axis Measured Length"), "12.5000000000");
    // The profile keeps ten decimals where the dialog shows eight. The key must be spelled "Liner"
    // as here, or the lookup misses the stored value.
    EXPECT_EQ(GetProfileString("COMP SETTINGS", "X Axis Liner Error Comp"), "0.8000000000");
    EXPECT_EQ(GetProfileString("COMP SETTINGS", "Use Comp Entry"), "0");
}

// The same relation run the other way: with a reference of 10, a typed factor of 0.8 gives a
// measured length of 10 / 0.8 = 12.5. "Use Comp Entry" is stored as 1 for this mode and as 0 for
// laser readings.
TEST_F(CompensationDialogTest, ScaleSetupTakesTypedFactors)
{
    ASSERT_TRUE(WriteProfileString("COMP SETTINGS", "Z Axis Reference Length", "10"));
    CScriptedDriver script;
    script.OnDialog(CScaleSetup::IDD, [](CDialogScript& d) {
        d.Click(CScaleSetup::kEntryMode);
        EXPECT_EQ(d.Text(CScaleSetup::kEntryMode), "Enter Laser Readings");
        EXPECT_TRUE(d.IsEnabled(CScaleSetup::kFactorIds[2]));
        EXPECT_FALSE(d.IsEnabled(CScaleSetup::kMeasuredIds[2]));
        d.Type(CScaleSetup::kFactorIds[2], "0.8");
        EXPECT_EQ(d.Text(CScaleSetup::kMeasuredIds[2]), "+12.50000000");
        d.Click(IDOK);
    });
    CScaleSetup dialog;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_DOUBLE_EQ(g_axisScaleZ, 0.8);
    EXPECT_EQ(GetProfileString("COMP SETTINGS", "Use Comp Entry"), "1");
}

TEST_F(CompensationDialogTest, ScaleSetupRefusesAZeroFactorAndCancelChangesNothing)
{
    CScriptedDriver script;
    script.OnDialog(CScaleSetup::IDD, [](CDialogScript& d) {
        d.Click(CScaleSetup::kEntryMode);
        // The text typed is no number at all: OK answers with one message and leaves the dialog
        // open.
        d.Type(CScaleSetup::kFactorIds[1], "abc");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        d.Click(IDCANCEL);
    });
    CScaleSetup dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(script.MessageBoxes().size(), 1u);
    EXPECT_EQ(g_axisScaleY, 1.0);
    // The default "absent" tells a key that was never written from one written with some value.
    EXPECT_EQ(GetProfileString("COMP SETTINGS", "Use Comp Entry", "absent"), "absent");
}

// Bad text in a reference, measured or factor edit must stop OK with one message, put the focus on
// the edit at fault and store nothing. Cancel then closes the dialog, so that the factor and the
// profile can be checked as untouched.
TEST_F(CompensationDialogTest, ScaleSetupTakesNoNumberFromTextThatIsNone)
{
    // "12,5" was taken as 12: a factor of 0.8333 stored where 0.8 was meant.
    struct Case {
        const char* name;
        bool typedFactors;
        UINT edit;
        const char* text;
    };
    const Case cases[] = {
        {"a measured length with a decimal comma", false, CScaleSetup::kMeasuredIds[0], "12,5"},
        {"a reference length with letters after it", false, CScaleSetup::kReferenceIds[1], "10mm"},
        {"a factor typed as a word", true, CScaleSetup::kFactorIds[2], "one"},
        {"an infinite factor", true, CScaleSetup::kFactorIds[0], "inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteProfileString("COMP SETTINGS", "X Axis Reference Length", "10"));
        CScriptedDriver script;
        // Filled by the script while the dialog is open and checked once it has closed.
        UINT focus = 0;
        script.OnDialog(CScaleSetup::IDD, [&](CDialogScript& d) {
            // The factor edits are greyed until the mode is switched.
            if (c.typedFactors)
                d.Click(CScaleSetup::kEntryMode);
            d.Type(c.edit, c.text);
            d.Click(IDOK);
            EXPECT_TRUE(d.IsOpen());
            focus = d.FocusId();
            d.Click(IDCANCEL);
        });
        CScaleSetup dialog;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_TRUE(script.Errors().empty());
        EXPECT_EQ(focus, c.edit);
        ASSERT_EQ(script.MessageBoxes().size(), 1u);
        EXPECT_EQ(script.MessageBoxes()[0].text, "Please enter a number.");
        EXPECT_EQ(g_axisScaleX, 1.0);
        EXPECT_EQ(GetProfileString("COMP SETTINGS", "Use Comp Entry", "absent"), "absent");
    }
}

// Tries each bad text twice, on Append and on Update, which gives the two message boxes counted at
// the end. For Append, valid values go into both edits first and one is then overwritten, so the
// refusal can only come from that edit.
TEST_F(CompensationDialogTest, EditorRefusesARowOrStepThatIsNoNumber)
{
    WriteLerror(kTwoAxes);
    struct Case {
        const char* name;
        UINT edit;
        const char* text;
    };
    const Case cases[] = {
        {"a read-out with a decimal comma", CLinearComp::kDroValue, "7,5"},
        {"a laser value with letters after it", CLinearComp::kLaserValue, "7.007mm"},
        {"a laser value that is a word", CLinearComp::kLaserValue, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedDriver script;
        int rowsAfterAppend = -1;
        std::string updatedRow;
        script.OnDialog(CLinearComp::IDD, [&](CDialogScript& d) {
            CLinCompList& list = Editor(d).List();
            d.Type(CLinearComp::kDroValue, "7");
            d.Type(CLinearComp::kLaserValue, "7.007");
            d.Type(c.edit, c.text);
            d.Click(CLinearComp::kAppend);
            rowsAfterAppend = list.GetItemCount();
            EXPECT_EQ(d.FocusId(), c.edit);
            // Selecting a row loads its values into the edits, so the bad text has to be typed
            // again afterwards.
            SelectRow(d, 0);
            d.Type(c.edit, c.text);
            d.Click(CLinearComp::kUpdate);
            // With the list sorted, row 0 is the point (0, 0). Both columns are read while the
            // refused edit is still open.
            updatedRow = list.GetItemText(0, 0) + " " + list.GetItemText(0, 1);
            d.Click(IDCANCEL); // ends the row edit
            d.Click(IDCANCEL);
        });
        CLinearComp dialog(m_link);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_TRUE(script.Errors().empty());
        EXPECT_EQ(rowsAfterAppend, 3) << "nothing appended";
        EXPECT_EQ(updatedRow, "0.00000000 0.00000000") << "the row keeps its values";
        ASSERT_EQ(script.MessageBoxes().size(), 2u);
        for (const auto& box : script.MessageBoxes())
            EXPECT_EQ(box.text, "Please enter a number.");
    }
}

// The file gives X as 10, 0, 5. The list must show 0, 5, 10, with each laser value still beside
// its own nominal.
TEST_F(CompensationDialogTest, EditorShowsTheXTableSortedAndTheRawPosition)
{
    WriteLerror(kTwoAxes);
    // Reported before the dialog opens. The read-outs show five decimals, so 3.123456 appears as
    // 3.12346.
    m_link.OnJostrelPosition(1.5, -2.25, 3.123456, 0.0);
    CScriptedDriver script;
    script.OnDialog(CLinearComp::IDD, [](CDialogScript& d) {
        CLinCompList& list = Editor(d).List();
        ASSERT_EQ(list.GetItemCount(), 3);
        EXPECT_EQ(list.GetItemText(0, 0), "0.00000000");
        EXPECT_EQ(list.GetItemText(1, 0), "5.00000000");
        EXPECT_EQ(list.GetItemText(1, 1), "5.00400000");
        EXPECT_EQ(list.GetItemText(2, 1), "10.01000000");
        EXPECT_EQ(d.GetCheck(CLinearComp::kAxisX), 1);
        EXPECT_EQ(d.Text(CLinearComp::kDroIds[0]), "1.50000");
        EXPECT_EQ(d.Text(CLinearComp::kDroIds[1]), "-2.25000");
        EXPECT_EQ(d.Text(CLinearComp::kDroIds[2]), "3.12346");
        // No motorised controller: no jogging.
        EXPECT_FALSE(d.IsEnabled(CLinearComp::kStep));
        EXPECT_FALSE(d.IsEnabled(CLinearComp::kRelativeMove));
        EXPECT_FALSE(d.IsEnabled(CLinearComp::kAbsoluteMove));
        EXPECT_TRUE(d.SaveImage(testsupport::OutputDir() + "/linear_comp.png"));
        d.Click(CLinearComp::kAxisY);
        EXPECT_EQ(d.Text(CLinearComp::kDroValue), "");
        // Copies the read-out of the chosen axis, now Y, into the entry edit, which was empty
        // until then.
        d.Click(CLinearComp::kTransferDro);
        EXPECT_EQ(d.Text(CLinearComp::kDroValue), "-2.25000");
        d.Click(IDCANCEL);
    });
    CLinearComp dialog(m_link);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Errors().empty());
}

// Follows the X table through all three edits. It starts as 0, 5, 10; the new 7 goes in before 10;
// the row at 10 is rewritten as 2 and moves up to second place; the row at 0 is deleted. That
// leaves 2, 5, 7 for OK to write.
TEST_F(CompensationDialogTest, EditorAppendsUpdatesAndDeletesRows)
{
    WriteLerror(kTwoAxes);
    CScriptedDriver script;
    script.OnDialog(CLinearComp::IDD, [](CDialogScript& d) {
        CLinCompList& list = Editor(d).List();
        d.Type(CLinearComp::kDroValue, "7");
        d.Type(CLinearComp::kLaserValue, "7.007");
        d.Click(CLinearComp::kAppend);
        ASSERT_EQ(list.GetItemCount(), 4);
        EXPECT_EQ(list.GetItemText(2, 1), "7.00700000");  // sorted in by its read-out value
        EXPECT_EQ(d.Text(CLinearComp::kDroValue), "");
        EXPECT_TRUE(Editor(d).IsModified());

        SelectRow(d, 3);
        EXPECT_EQ(d.Text(CLinearComp::kDroValue), "10.00000000");
        EXPECT_EQ(d.Text(CLinearComp::kLaserValue), "10.01000000");
        // Append and OK are hidden while a row is being edited, so the edit has to end first, by
        // Update, Delete or Cancel.
        EXPECT_FALSE(d.IsVisible(CLinearComp::kAppend));
        EXPECT_FALSE(d.IsVisible(IDOK));
        d.Type(CLinearComp::kDroValue, "2");
        d.Type(CLinearComp::kLaserValue, "2.002");
        d.Click(CLinearComp::kUpdate);
        EXPECT_EQ(list.GetItemText(1, 0), "2.00000000");
        EXPECT_EQ(list.GetItemText(3, 0), "7.00000000");
        EXPECT_TRUE(d.IsVisible(CLinearComp::kAppend));
        EXPECT_TRUE(d.IsVisible(IDOK));

        SelectRow(d, 0);
        d.Click(CLinearComp::kDelete);
        ASSERT_EQ(list.GetItemCount(), 3);
        EXPECT_EQ(list.GetItemText(0, 0), "2.00000000");
        EXPECT_TRUE(d.IsVisible(IDOK));
        d.Click(IDOK);
    });
    CLinearComp dialog(m_link);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(script.Errors().empty());
    // Reads the file again, so this checks what was saved; the checks after it look at the tables
    // in memory.
    EXPECT_EQ(ReadCompAxis(0), (std::vector<SCompPoint>{{2, 2.002}, {5, 5.004}, {7, 7.007}}));
    // OK loads the program's tables again.
    ASSERT_EQ(g_globalData.m_compTableX.GetSize(), 3);
    EXPECT_EQ(g_globalData.m_compTableX.GetAt(2)->m_actual, 7.007);
    // Y was not touched in the dialog, and its one point must survive the saving of X.
    EXPECT_EQ(g_globalData.m_compTableY.GetSize(), 1);
}

// The two columns run opposite ways, nominals 1, 2 against actuals 9, 3, so the order of the rows
// shows which column was sorted.
TEST_F(CompensationDialogTest, EditorSortsByEitherColumn)
{
    WriteLerror("[Number of Entries]\nNumber of Entries 0=2\n[Nominal Data 0]\nvalue 0=1\nvalue 1=2\n"
                "[Actual Data 0]\nvalue 0=9\nvalue 1=3\n");
    CScriptedDriver script;
    script.OnDialog(CLinearComp::IDD, [](CDialogScript& d) {
        CLinCompList& list = Editor(d).List();
        // The column click is built by hand and passed straight to the handler. iSubItem is the
        // column: 0 for the nominal, 1 for the actual value.
        NMLISTVIEW click;
        click.hdr.code = LVN_COLUMNCLICK;
        click.iSubItem = 1;
        LRESULT result = 0;
        Editor(d).OnColumnClick(&click.hdr, &result);
        EXPECT_EQ(list.GetItemText(0, 1), "3.00000000");
        click.iSubItem = 0;
        Editor(d).OnColumnClick(&click.hdr, &result);
        EXPECT_EQ(list.GetItemText(0, 1), "9.00000000");
        // A row being edited stays the one that is updated, wherever a sort moves it.
        SelectRow(d, 0);
        // The row selected is (1, 9), and sorting by actual value moves it below (2, 3). Update
        // must still turn (1, 9) into (1, 1.001) and leave the row now on top alone.
        click.iSubItem = 1;
        Editor(d).OnColumnClick(&click.hdr, &result);
        d.Type(CLinearComp::kLaserValue, "1.001");
        d.Click(CLinearComp::kUpdate);
        EXPECT_EQ(list.Points(), (std::vector<SCompPoint>{{1, 1.001}, {2, 3}}));
        d.Click(IDCANCEL);
    });
    // Queued before the dialog runs, since DoModal does not return until the question has been
    // answered.
    script.AnswerMessageBox(IDOK);
    CLinearComp dialog(m_link);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(script.MessageBoxes().size(), 1u);  // only the update changed a value
}

// Cancel has two meanings: with a row being edited it only ends that edit, otherwise it closes the
// dialog, asking first if there are changes to lose. Switching axes writes the axis being left, so
// the row deleted from X stays deleted after Cancel, while the row appended to Y is lost.
TEST_F(CompensationDialogTest, CancelAsksBeforeLosingChangesAndKeepsSwitchedAxesWritten)
{
    WriteLerror(kTwoAxes);
    CScriptedDriver script;
    script.OnDialog(CLinearComp::IDD, [](CDialogScript& d) {
        SelectRow(d, 0);
        d.Click(IDCANCEL);  // only ends the row edit
        EXPECT_TRUE(d.IsOpen());
        EXPECT_TRUE(d.IsVisible(IDOK));
        d.Click(CLinearComp::kDelete);  // no row selected: nothing
        EXPECT_EQ(Editor(d).List().GetItemCount(), 3);

        SelectRow(d, 0);
        d.Click(CLinearComp::kDelete);
        d.Click(CLinearComp::kAxisY);  // X is written as it stands now
        EXPECT_EQ(Editor(d).GetShownAxis(), 1);
        ASSERT_EQ(Editor(d).List().GetItemCount(), 1);
        EXPECT_EQ(Editor(d).List().GetItemText(0, 1), "3.99900000");
        d.Type(CLinearComp::kDroValue, "8");
        d.Click(CLinearComp::kAppend);
        d.Click(IDCANCEL);  // asked; the operator keeps the dialog
        EXPECT_TRUE(d.IsOpen());
        d.Click(IDCANCEL);  // asked; the operator lets the changes go
    });
    // The answers are used in order: the first question is refused and the dialog stays open, the
    // second is accepted and closes it.
    script.AnswerMessageBox(IDCANCEL).AnswerMessageBox(IDOK);
    CLinearComp dialog(m_link);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Errors().empty());
    ASSERT_EQ(script.MessageBoxes().size(), 2u);
    EXPECT_EQ(script.MessageBoxes()[0].text, "Are you sure you wish to lose all changes?\nPress < OK > to lose changes.");
    EXPECT_EQ(ReadCompAxis(0), (std::vector<SCompPoint>{{5, 5.004}, {10, 10.01}}));
    EXPECT_EQ(ReadCompAxis(1), (std::vector<SCompPoint>{{4, 3.999}}));
}

TEST_F(CompensationDialogTest, DisableCompSwitchesTheTablesOffAndOn)
{
    WriteLerror(kTwoAxes);
    g_globalData.Motion().SetNonLinearCompensation(true);
    CScriptedDriver script;
    script.OnDialog(CLinearComp::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.GetCheck(CLinearComp::kDisableComp), 0);
        // The box acts at once, without waiting for OK. Ticking it turns compensation off and
        // empties the tables; clearing it turns compensation on and loads the three X points
        // again.
        d.Click(CLinearComp::kDisableComp);
        EXPECT_FALSE(g_globalData.Motion().NonLinearCompensation());
        EXPECT_EQ(g_globalData.m_compTableX.GetSize(), 0);
        d.Click(CLinearComp::kDisableComp);
        EXPECT_TRUE(g_globalData.Motion().NonLinearCompensation());
        EXPECT_EQ(g_globalData.m_compTableX.GetSize(), 3);
        d.Click(IDCANCEL);
    });
    CLinearComp dialog(m_link);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Errors().empty());
}

// Drives a simulated machine through the controller object and checks a relative and an absolute
// move of Y, with a shifted coordinate system in force to show that the target stays in machine
// coordinates.
TEST_F(CompensationDialogTest, JoggerMovesTheChosenAxisOnADccMachine)
{
    // Time is run by hand: RunUntilIdle carries a move to its end before the position is read.
    CManualScheduler clock;
    SSimulatedMachineSettings settings;
    settings.startHomed = true;
    settings.startMotorsOn = true;
    settings.startPosition = {10, 10, 5};
    CSimulatedMachine machine(clock, settings);
    CJostrel jostrel;
    jostrel.Attach(&machine);
    m_machineHost.m_jostrel = &jostrel;
    // Needed for the move buttons, together with the attached controller; the editor test that
    // sets up neither finds them greyed.
    m_link.Motion().SetDccMachine(1);
    g_globalData.Motion().SetTraverseSpeed(4.0);
    m_link.OnJostrelPosition(10, 10, 5, 0.0);
    // A coordinate system in force does not move the target: it is the machine's read-out.
    Pcs().Build(1).m_origin[0] = 100.0;
    for (int r = 0; r < 3; ++r)
        Pcs().Build(1).m_axes[r][r] = 1.0;
    Pcs().Select(1);

    CScriptedDriver script;
    script.OnDialog(CLinearComp::IDD, [&](CDialogScript& d) {
        EXPECT_TRUE(d.IsEnabled(CLinearComp::kRelativeMove));
        d.Click(CLinearComp::kAbsoluteMove);  // no step: nothing moves
        clock.RunUntilIdle();
        EXPECT_EQ(machine.GetPosition().x, 10.0);
        d.Click(CLinearComp::kAxisY);
        // Both moves take their value from this one edit. The relative move adds it, 10 + 2.5 =
        // 12.5, and the absolute move goes to the value itself, 2.5.
        d.Type(CLinearComp::kStep, "2.5");
        d.Click(CLinearComp::kRelativeMove);
        clock.RunUntilIdle();
        EXPECT_EQ(machine.GetPosition().y, 12.5);
        // The traverse speed set in the globals must have reached the machine with the move.
        EXPECT_EQ(machine.GetTraverseSpeed(), 4.0);
        EXPECT_EQ(machine.GetMode(), 0);  // back to the joystick it was in
        d.Click(CLinearComp::kAbsoluteMove);
        clock.RunUntilIdle();
        EXPECT_EQ(machine.GetPosition().y, 2.5);
        d.Click(IDCANCEL);
    });
    CLinearComp dialog(m_link);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Errors().empty());
    // Undone by hand, because the machine and the controller are locals of this test while the
    // fixture's host outlives them.
    jostrel.Attach(nullptr);
    m_machineHost.m_jostrel = nullptr;
}

// One command opens either dialog, depending on the switch: the scale factors while non-linear
// compensation is off, the table editor while it is on. A remaining count of 0 shows that both
// scripted dialogs came up.
TEST_F(CompensationDialogTest, SetupCommandOpensTheDialogOfTheCorrectionInForce)
{
    CScriptedDriver script;
    script.OnDialog(CScaleSetup::IDD, [](CDialogScript& d) { d.Click(IDCANCEL); });
    script.OnDialog(CLinearComp::IDD, [](CDialogScript& d) { d.Click(IDCANCEL); });
    g_globalData.Motion().SetNonLinearCompensation(false);
    m_link.OnAxisCompensationSetup();
    g_globalData.Motion().SetNonLinearCompensation(true);
    m_link.OnAxisCompensationSetup();
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(script.Remaining(), 0u);
}
