// The Feature Selection dialog through the scripted operator: browse mode with its
// construction buttons, the filters and the quick jump, and jump mode for a run's restart.
#include "editing/feature_selection.h"

#include "editing/edit_commands.h"
#include "editing/editing_test_support.h"
#include "editing/feature_selection_commands.h"
#include "editing/feature_selection_host.h"
#include "geometry/construct/gen_selector.h"
#include "model/globals.h"
#include "model/view_tp.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "model/command_ids.h"
#include "model/services/run_progress.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/scripted_driver.h"
#include "support/fake_motion_service.h"
#include "support/fake_services.h"

#include <gtest/gtest.h>

using editingtest::Append;
using editingtest::LinesOf;

namespace {

// Stands in for the graphic window and the command runner: tests fill the pick lists, the dialog
// reads them through the filter, and each command run is recorded instead of carried out.
class ScriptedSelectionHost : public IFeatureSelectionHost {
public:
    explicit ScriptedSelectionHost(testsupport::FakeProgramDocument& document) : m_document(document) {}
    void GetGraphicSelection(SelectionFilter& filter) override
    {
        // A CAD pick alone is enough to switch the list to the graphic selection, in which case no
        // feature row is shown.
        filter.graphicSelection = !m_picked.empty() || !m_cadPicks.empty();
        filter.selectedIds = m_picked;
        filter.cadPicks = m_cadPicks;
    }
    void ClearGraphicPicks() override
    {
        // Both lists must be emptied, or the next GetGraphicSelection would still report a
        // selection.
        m_picked.clear();
        m_cadPicks.clear();
        ++m_picksCleared;
    }
    void RunCommand(unsigned command) override
    {
        m_run.push_back(command);
        // Copies the ids as they stand at the moment of the call; m_idsAtRun runs parallel to
        // m_run, so equal indexes belong together.
        m_idsAtRun.push_back(m_document.GetSelectedIds());
    }

    std::vector<std::uint32_t> m_picked;
    std::vector<std::uint32_t> m_cadPicks;
    std::vector<unsigned> m_run;
    std::vector<std::vector<std::uint32_t>> m_idsAtRun;
    int m_picksCleared = 0;

private:
    testsupport::FakeProgramDocument& m_document;
};

// Joins the commands under test with fake services and a scripted operator over a five-feature
// program. A test queues a script for the dialog, calls the command, and checks what the fakes
// recorded.
class FeatureSelectionTest : public ::testing::Test {
protected:
    FeatureSelectionTest()
    {
        m_store.ReplaceProgram(new MainObject);
        // Gives 1 a point, 2 and 3 circles, 4 a plane and 5 a line. All have a feature icon, so
        // none is dropped when operands are collected.
        for (std::int16_t kind : {Kind::Point, Kind::Circle, Kind::Circle, Kind::Plane, Kind::Line})
            Append(m_store, kind, "")->m_planeCode = '8';
    }
    void TearDown() override
    {
        // The streamed part is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(m_script.Errors().empty()) << m_script.Errors().front();
        // A script left over means that an expected dialog did not open; this catches it even when
        // the checks inside the script never ran.
        EXPECT_EQ(m_script.Remaining(), 0u);
    }
    std::uint32_t IdOf(int number) const { return static_cast<std::uint32_t>(m_store.Program()->GetIdByNumber(number)); }

    static CFeatureSelection& Dialog(CDialogScript& d) { return static_cast<CFeatureSelection&>(d.Window()); }
    // Rows are zero-based list positions, so row 1 is feature 2 in the unfiltered list. The old
    // selection is cleared first, which makes each call set the whole selection.
    static void SelectRows(CDialogScript& d, std::initializer_list<int> rows)
    {
        CFeatureSortListCtrl& list = Dialog(d).List();
        for (int i = 0; i < list.GetItemCount(); ++i)
            list.SetItemState(i, 0, LVIS_SELECTED);
        for (int row : rows)
            list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    // Reads column 1, which holds the number, from the control itself, so it sees the list after
    // filtering.
    static std::vector<std::string> ShownNumbers(CDialogScript& d)
    {
        std::vector<std::string> numbers;
        CFeatureSortListCtrl& list = Dialog(d).List();
        for (int i = 0; i < list.GetItemCount(); ++i)
            numbers.push_back(list.GetItemText(i, 1));
        return numbers;
    }
    static std::vector<std::string> SelectedNumbers(CDialogScript& d)
    {
        std::vector<std::string> numbers;
        CFeatureSortListCtrl& list = Dialog(d).List();
        // Starting at -1 includes row 0 in the search; a negative result ends it.
        for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED))
            numbers.push_back(list.GetItemText(i, 1));
        return numbers;
    }

    // Members are built in the order they are declared, and later ones take references to earlier
    // ones: m_store before m_document, m_edits and m_host before m_commands. Keep that order when
    // adding a service.
    CScriptedDriver m_script;
    FeatureStore m_store;
    testsupport::FakeProgramDocument m_document{m_store};
    testsupport::FakeMainWindowService m_window;
    testsupport::FakeOperatorDialogs m_dialogs;
    testsupport::FakeStatusLine m_status;
    testsupport::FakeMotionService m_motion;
    testsupport::FakeRunProgress m_runProgress;
    editingtest::ScriptedEditingHost m_editHost{m_store, m_window};
    EditCommands m_edits{m_editHost, m_document, m_window, m_dialogs, m_status, m_motion, m_runProgress};
    ScriptedSelectionHost m_host{m_document};
    testsupport::FakeMeasuredCommand m_measured;
    FeatureSelectionCommands m_commands{m_host, m_document, m_window, m_dialogs, m_runProgress, m_measured, m_edits};
};

} // namespace

TEST_F(FeatureSelectionTest, PairButtonsRefuseAnyCountButTwoAndThenRunOnTheTwo)
{
    // The script is queued before the command because the modal dialog opens and closes within the
    // call.
    m_script.OnDialog(CFeatureSelection::IDD, [](CDialogScript& d) {
        EXPECT_EQ(ShownNumbers(d), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
        SelectRows(d, {0, 1, 2});
        d.Click(CFeatureSelection::kDistance);
        // A failed ASSERT leaves only the script function, not the test body, so the checks after
        // the command still run.
        ASSERT_TRUE(d.IsOpen());
        EXPECT_EQ(d.Text(CFeatureSelection::kStatus),
                  Format(LoadString(719).c_str(), 3, LoadString(1097).c_str()));
        // Rows 1 and 3 are features 2 and 4, the ids expected at the time of the run below.
        SelectRows(d, {1, 3});
        d.Click(CFeatureSelection::kDistance);
    });
    ASSERT_TRUE(m_commands.OnCommand(cmd::kViewFeatureSelection));
    ASSERT_EQ(m_host.m_run, std::vector<unsigned>{CFeatureSelection::kDistance});
    EXPECT_EQ(m_host.m_idsAtRun.front(), (std::vector<std::uint32_t>{IdOf(2), IdOf(4)}));
}

TEST_F(FeatureSelectionTest, FitButtonsNeedTheirMinimumAndSetTheConstructionCount)
{
    m_script.OnDialog(CFeatureSelection::IDD, [](CDialogScript& d) {
        SelectRows(d, {1, 2});
        d.Click(CFeatureSelection::kFitCircle);
        ASSERT_TRUE(d.IsOpen());
        EXPECT_EQ(d.Text(CFeatureSelection::kStatus), Format(LoadString(720).c_str(), "Fit Circle", 3, 2));
        // Rows 0, 1, 2 and 4 are features 1, 2, 3 and 5. Four is above the minimum of 3, and the
        // count handed to the fit is the number collected, not the minimum.
        SelectRows(d, {0, 1, 2, 4});
        d.Click(CFeatureSelection::kFitCircle);
    });
    m_commands.OnViewFeatureSelection();
    ASSERT_EQ(m_host.m_run, std::vector<unsigned>{CFeatureSelection::kFitCircle});
    EXPECT_EQ(m_measured.measuring.constructCount, 4);
    EXPECT_EQ(m_host.m_idsAtRun.front(), (std::vector<std::uint32_t>{IdOf(1), IdOf(2), IdOf(3), IdOf(5)}));
}

TEST_F(FeatureSelectionTest, OkWithoutAConstructionOrCancelRunsNothing)
{
    m_script.OnDialog(CFeatureSelection::IDD, [](CDialogScript& d) {
        SelectRows(d, {0, 1});
        d.Click(IDOK);
    });
    // OK leaves the default command, which falls through the switch without running anything, but
    // the ids collected by the dialog stay in the document.
    m_commands.OnViewFeatureSelection();
    EXPECT_TRUE(m_host.m_run.empty());
    EXPECT_EQ(m_document.m_selectedIds, (std::vector<std::uint32_t>{IdOf(1), IdOf(2)})) << "kept for the next construction";

    m_script.OnDialog(CFeatureSelection::IDD, [](CDialogScript& d) { d.Click(IDCANCEL); });
    m_commands.OnViewFeatureSelection();
    EXPECT_TRUE(m_host.m_run.empty());
}

TEST_F(FeatureSelectionTest, GraphicPicksDecideTheRowsAndACadRowIsNoOperand)
{
    // The picks are given as 4 then 2, yet the rows appear as 2, 4 and then the CAD pick.
    m_host.m_picked = {IdOf(4), IdOf(2)};
    m_host.m_cadPicks = {5001};
    m_script.OnDialog(CFeatureSelection::IDD, [](CDialogScript& d) {
        d.Select(CFeatureSelection::kPcsCombo, 0); // MCS: the picks still decide
        EXPECT_EQ(ShownNumbers(d), (std::vector<std::string>{"2", "4", "5001"}));
        EXPECT_EQ(SelectedNumbers(d), (std::vector<std::string>{"2", "4"}));
        EXPECT_EQ(Dialog(d).List().GetItemText(2, 2), "CAD Model - Face");
        // Rows 0 and 2 are feature 2 and the CAD face. Two selected rows satisfy the pair rule,
        // but the CAD icon is dropped on collecting, which leaves one operand, and the button must
        // not close the dialog.
        SelectRows(d, {0, 2});
        d.Click(CFeatureSelection::kDistance);
        ASSERT_TRUE(d.IsOpen()) << "the count passes but only one entry is collected";
        EXPECT_EQ(Dialog(d).GetCollected(), 1);
        d.Click(IDCANCEL);
    });
    m_commands.OnViewFeatureSelection();
    EXPECT_TRUE(m_host.m_run.empty());
}

TEST_F(FeatureSelectionTest, PcsFilterAndFeatureFilterRefillTheList)
{
    // Makes serial 2 the current one, so that the Current PCS button has an entry to switch to.
    Pcs().RestoreNumbers({.current = 2, .active = Pcs().Active(), .max = Pcs().Max(), .serial = 2});
    Pcs().Build(1).m_serial = 1;
    Pcs().Build(2).m_serial = 2;
    // Features 3 and 4 and step 6 go under table entry 2, while 1, 2 and 5 stay with the machine;
    // the expected lists below follow from this split.
    m_store.Program()->FindByNumber(3)->m_pcsNumber = 2;
    m_store.Program()->FindByNumber(4)->m_pcsNumber = 2;
    Append(m_store, Kind::ProgramStep, "")->m_pcsNumber = 2; // 6
    m_script.OnDialog(CFeatureSelection::IDD, [](CDialogScript& d) {
        auto* combo = static_cast<CComboBox*>(d.Item(CFeatureSelection::kPcsCombo));
        ASSERT_EQ(combo->GetCount(), 4);
        EXPECT_EQ(combo->GetLBText(combo->GetCurSel()), "ALL");
        EXPECT_EQ(ShownNumbers(d).size(), 6u);
        d.Select(CFeatureSelection::kPcsCombo, 0);
        EXPECT_EQ(ShownNumbers(d), (std::vector<std::string>{"1", "2", "5"}));
        d.Click(CFeatureSelection::kCurrentPcs);
        EXPECT_EQ(combo->GetLBText(combo->GetCurSel()), "2");
        EXPECT_EQ(ShownNumbers(d), (std::vector<std::string>{"3", "4", "6"}));
        d.Click(CFeatureSelection::kOnlyFeatures);
        // The PCS choice stays in force: step 6 is dropped for having no feature icon, and
        // features 1, 2 and 5 do not come back.
        EXPECT_EQ(ShownNumbers(d), (std::vector<std::string>{"3", "4"}));
        d.Click(IDCANCEL);
    });
    m_commands.OnViewFeatureSelection();
}

TEST_F(FeatureSelectionTest, QuickJumpSelectsTheTypedNumberAndDropsThePreviousJump)
{
    m_script.OnDialog(CFeatureSelection::IDD, [](CDialogScript& d) {
        d.Type(CFeatureSelection::kQuickJump, "3");
        EXPECT_EQ(SelectedNumbers(d), std::vector<std::string>{"3"});
        // The second jump must also deselect 3, or the selection would grow with each number
        // typed.
        d.Type(CFeatureSelection::kQuickJump, "5");
        EXPECT_EQ(SelectedNumbers(d), std::vector<std::string>{"5"});
        d.Type(CFeatureSelection::kQuickJump, "9");
        EXPECT_TRUE(SelectedNumbers(d).empty()) << "no row shows 9; the jump to 5 is undone";
        d.Click(IDCANCEL);
    });
    m_commands.OnViewFeatureSelection();
}

TEST_F(FeatureSelectionTest, MathFunctionsNeedTwoRowsAndPostTheChosenFunction)
{
    // Captures the fixture because the script queues further scripts and checks the fakes while
    // the dialog is still open.
    m_script.OnDialog(CFeatureSelection::IDD, [this](CDialogScript& d) {
        SelectRows(d, {0});
        d.Click(CFeatureSelection::kMathFunctions); // one row: nothing opens
        EXPECT_TRUE(m_window.m_postedCommands.empty());
        SelectRows(d, {0, 1, 3});
        // Queued before the click, since the function selector opens modally inside it.
        m_script.OnDialog(CGenSelector::IDD, [](CDialogScript& m) {
            m.Select(5230, 1); // Min
            m.Click(IDOK);
        });
        d.Click(CFeatureSelection::kMathFunctions);
        ASSERT_TRUE(d.IsOpen()) << "the dialog stays open after a math function";
        // The function goes out as a posted command through the window, not through the host's
        // RunCommand, so the dialog can stay open; its operands wait in the document's selected
        // ids.
        EXPECT_EQ(m_window.m_postedCommands, std::vector<unsigned>{804});
        EXPECT_EQ(m_document.m_selectedIds, (std::vector<std::uint32_t>{IdOf(1), IdOf(2), IdOf(4)}));
        m_script.OnDialog(CGenSelector::IDD, [](CDialogScript& m) { m.Click(IDCANCEL); });
        d.Click(CFeatureSelection::kMathFunctions);
        EXPECT_EQ(m_window.m_postedCommands.size(), 1u) << "cancelled: nothing posted";
        d.Click(IDCANCEL);
    });
    m_commands.OnViewFeatureSelection();
}

TEST_F(FeatureSelectionTest, RestartUndoesFromTheChosenFeatureAndRunsOnFromIt)
{
    // The restart returns at once unless the run is proceeding, so this has to come before the
    // command.
    SetRunning(m_runProgress.context, true);
    // If this pick survived, the list would show feature 5 alone; the five rows expected in the
    // script show that it was cleared before the dialog filled its list.
    m_host.m_picked = {IdOf(5)};
    m_script.OnDialog(CFeatureSelection::IDD, [this](CDialogScript& d) {
        EXPECT_FALSE(d.IsVisible(CFeatureSelection::kDistance));
        EXPECT_FALSE(d.IsVisible(CFeatureSelection::kMathFunctions));
        EXPECT_EQ(d.Text(CFeatureSelection::kStatus), LoadString(813));
        EXPECT_EQ(ShownNumbers(d).size(), 5u) << "the picks were cleared first";
        // A restart needs one single row: with two selected, OK gives message 814 and the dialog
        // stays open for another try.
        SelectRows(d, {2, 3});
        d.Click(IDOK);
        ASSERT_TRUE(d.IsOpen());
        EXPECT_EQ(m_script.LastMessage(), LoadString(814));
        SelectRows(d, {2});
        d.Click(IDOK);
    });
    m_commands.OnRestartRunFromFeature();
    EXPECT_EQ(m_host.m_picksCleared, 1);
    // Features 5, 4 and 3 are undone, the chosen one included. The last number is then 2, below 3,
    // so the run continues at 3.
    EXPECT_EQ(LinesOf(m_store.Program()), (std::vector<editingtest::Line>{{1, "", false}, {2, "", false}}));
    EXPECT_EQ(m_store.LastFeatureNumber(), 2);
    EXPECT_EQ(m_runProgress.continuedAt, std::vector<std::int32_t>{3});
    // Three undos lead to one rebuild, because the list is rebuilt after the loop and not inside
    // it.
    EXPECT_EQ(m_window.m_rebuilds.size(), 1u);
    EXPECT_TRUE(m_document.m_selectedIds.empty()) << "the restart point is no construction operand";
}

TEST_F(FeatureSelectionTest, RestartStopsAtARefusedUndoAndOutsideARun)
{
    // No script is queued yet, so the call has to return before it opens a dialog.
    m_commands.OnRestartRunFromFeature(); // no run: no dialog, nothing undone
    EXPECT_EQ(LinesOf(m_store.Program()).size(), 5u);

    Append(m_store, Kind::StylusChange, ""); // 6: cannot be undone without an active tip
    SetRunning(m_runProgress.context, true);
    m_script.OnDialog(CFeatureSelection::IDD, [](CDialogScript& d) {
        // Row 1 is feature 2, but undoing starts at the end and meets the stylus change first.
        // That refusal leaves the count at 6, so the loop ends with features 2 to 5 untouched.
        SelectRows(d, {1});
        d.Click(IDOK);
    });
    m_commands.OnRestartRunFromFeature();
    EXPECT_EQ(LinesOf(m_store.Program()).size(), 6u);
    // The last number is still 6, not below 2, so ContinueRunAt is not reached.
    EXPECT_TRUE(m_runProgress.continuedAt.empty()) << "the run stays where it was";
}
