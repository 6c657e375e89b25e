// The motion point editor as the operator uses it: opened through Edit Motion Points,
// re-teaching with probe hits, editing rows, moving between features and driving the path.
#include "editing/edit_point_dialog.h"

#include "editing/editing_test_support.h"
#include "editing/motion_point_commands.h"
#include "machine/paths/motion_attrib_dialog.h"
#include "machine/run/dcc_target.h"
#include "model/command_ids.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "model/pmac_attrib.h"
#include "model/pmac_pt.h"
#include "model/settings_globals.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/scripted_driver.h"
#include "support/fake_motion_service.h"
#include "support/fake_services.h"

#include <gtest/gtest.h>

using editingtest::Append;

namespace {

using Call = testsupport::FakeMotionService::Call;

// Returns a heap point for a path to take; the tests never delete it themselves. Only the type and
// the position are set, so probe, angle and unit keep whatever the constructor gives them.
CPmacPt* Point(int type, double x, double y, double z)
{
    auto* p = new CPmacPt(type);
    p->m_position[0] = x;
    p->m_position[1] = y;
    p->m_position[2] = z;
    return p;
}

// Builds a fresh four-feature program for each test and reaches the editor through
// MotionPointCommands, as the operator's commands do. Feature numbers follow the order of
// appending, so "first" is 1 and "last" is 4.
class EditPointDialogTest : public ::testing::Test {
protected:
    EditPointDialogTest()
    {
        // These are globals shared by the tests, so each test sets them again. Three decimals make
        // a Z of 5 read "5.000", and the stand-off of 0.2 puts the re-taught stand-off points of a
        // touch at -0.5 at -0.3.
        g_globalData.Display().SetPrecision(3);
        g_globalData.Motion().SetStandOff(0.2);
        m_motion.dccMachine = 1;
        m_store.ReplaceProgram(new MainObject);
        ent_tp* first = Append(m_store, Kind::Point, "first");
        first->m_motionPath = new CPmacArray;
        // The tests index these rows directly: 0 interim at Z 5, 1 stand-off at Z 1, 2 measured at
        // Z 0, 3 stand-off at Z 1. Changing the order or the heights breaks their expected values.
        for (CPmacPt* p : {Point(CPmacPt::typeInterim, 0, 0, 5), Point(CPmacPt::typeStandOff, 0, 0, 1),
                           Point(CPmacPt::typeMeasured, 0, 0, 0), Point(CPmacPt::typeStandOff, 0, 0, 1)})
            first->m_motionPath->Add(p);
        // A feature without a path and a deleted one with an empty path stand between the two
        // usable features, so navigation from 1 has to pass over both to reach 4.
        Append(m_store, Kind::Circle, "no path");
        ent_tp* deleted = Append(m_store, Kind::Plane, "deleted");
        deleted->m_motionPath = new CPmacArray;
        deleted->m_formatFlags.SetFormat(formatbit::kDeleted);
        ent_tp* last = Append(m_store, Kind::Line, "last");
        last->m_motionPath = new CPmacArray;
        last->m_motionPath->Add(Point(CPmacPt::typeInterim, 7, 7, 7));
    }
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    void TearDown() override { EXPECT_TRUE(m_script.Errors().empty()) << m_script.Errors().front(); }

    // Opens the editor on a numbered feature by queuing the answer to the number question first.
    // The editor belongs to m_commands, so the reference can still be read after OnOK or OnCancel,
    // and a test may call this again for another session.
    CEditPointDialog& Open(int number)
    {
        m_dialogs.m_values.push_back(number);
        // Passing 0 names no feature, so the command asks for a number and takes the one queued
        // above.
        m_commands.EditMotionPoints(0);
        CEditPointDialog* editor = m_commands.GetEditor();
        EXPECT_TRUE(editor && editor->IsOpen());
        return *editor;
    }
    // Reads the path stored in the feature, as opposed to the editor's working copy. The number
    // must name a feature that has a path, because both pointers are followed unchecked.
    const CPmacArray& PathOf(int number) const { return *m_store.Program()->FindByNumber(number)->m_motionPath; }
    // Reduces a path to its item types, with -9 for an item that is not a CPmacPt, so one vector
    // comparison checks length, order and kind together.
    static std::vector<int> Types(const CPmacArray& path)
    {
        std::vector<int> types;
        for (int i = 0; i < path.GetSize(); ++i) {
            const auto* p = dynamic_cast<const CPmacPt*>(path.GetAt(i));
            types.push_back(p ? p->GetType() : -9);
        }
        return types;
    }
    // The cast is unchecked: index i must hold a point, not an attribute.
    static double Z(const CPmacArray& path, int i) { return static_cast<const CPmacPt*>(path.GetAt(i))->m_position[2]; }

    // Declaration order matters here: the later members keep references to the earlier ones, so
    // the store, document, dialogs and motion fake must be built before m_commands and are
    // destroyed after it.
    CScriptedDriver m_script;
    FeatureStore m_store;
    testsupport::FakeProgramDocument m_document{m_store};
    testsupport::FakeMainWindowService m_window;
    testsupport::FakeOperatorDialogs m_dialogs;
    testsupport::FakeMotionService m_motion;
    testsupport::FakeRunProgress m_run;
    editingtest::ScriptedEditingHost m_host{m_store, m_window};
    MotionPointCommands m_commands{m_host, m_document, m_dialogs, m_motion, m_run};
};

constexpr int kIP = CPmacPt::typeInterim;
constexpr int kMP = CPmacPt::typeMeasured;
constexpr int kSO = CPmacPt::typeStandOff;
// Must equal the value Types() reports for an item that is not a point.
constexpr int kAttribute = -9;

} // namespace

// Follows one re-teach from the cut through the entry target, the hits and the exit target to OK.
// The order matters, because each target reached moves the editor to its next state.
TEST_F(EditPointDialogTest, ReTeachAppendsTheTeachTripleUntilTheExitIsReached)
{
    CEditPointDialog& editor = Open(1);
    ASSERT_EQ(m_dialogs.m_valueAsks.size(), 1u);
    // The upper limit counts all four features, including the deleted one and the one without a
    // path.
    EXPECT_EQ(m_dialogs.m_valueAsks[0].maximum, 4.0);
    EXPECT_EQ(editor.GetDlgItemText(CEditPointDialog::kDescription), "first");

    // Re-teaching from row 2 drops rows 2 and 3, which leaves the interim and the first stand-off
    // point. Row 1, at Z 1, becomes the entry target.
    editor.SelectRow(2);
    editor.OnReTeach();
    EXPECT_EQ(Types(editor.WorkingPath()), (std::vector<int>{kIP, kSO})) << "cut from the selected row";
    ASSERT_NE(editor.GetTarget(), nullptr);
    EXPECT_EQ(editor.GetTarget()->m_target[2], 1.0) << "entry: the row before the selection";
    EXPECT_EQ(editor.GetTarget()->m_prompt, LoadString(59202));
    EXPECT_TRUE(editor.IsTeaching());

    // The Target dialog posts its message instead of calling the editor, so nothing changes until
    // the messages are pumped. The target is then fetched again because the editor makes a new
    // dialog for each one.
    editor.GetTarget()->OnContinue(); // the operator reached the entry point
    AfxPumpMessages();
    ASSERT_NE(editor.GetTarget(), nullptr);
    EXPECT_EQ(editor.GetTarget()->m_prompt, LoadString(59201));
    // Entry row 1 and the former last row 3 both lie at Z 1, so it is the prompt that tells the
    // two targets apart.
    EXPECT_EQ(editor.GetTarget()->m_target[2], 1.0) << "exit: the last item before the cut";
    EXPECT_EQ(editor.GetTarget()->m_tolerance, 0.0);

    // A touch 1.5 below the last point, stand-off 0.2: the triple.
    EXPECT_TRUE(m_commands.TeachPoint(0, 0, -0.5, 0, 1));
    // Code 2 is not a touch, so this hit adds a single interim point: two rows kept, three from
    // the touch and this one make six.
    EXPECT_TRUE(m_commands.TeachPoint(2, 0, -0.5, 0, 2));
    // A reference to the live working path, so the size check further down sees any later change.
    const CPmacArray& path = editor.WorkingPath();
    EXPECT_EQ(Types(path), (std::vector<int>{kIP, kSO, kSO, kMP, kSO, kIP}));
    // The stand-off points lie 0.2 back from the touch towards the last point at Z 1: -0.5 + 0.2 =
    // -0.3. The tolerance allows for rounding in that sum.
    EXPECT_NEAR(Z(path, 2), -0.3, 1e-12);
    EXPECT_NEAR(Z(path, 3), -0.5, 1e-12);
    EXPECT_NEAR(Z(path, 4), -0.3, 1e-12);
    EXPECT_EQ(editor.GetDlgItemText(CEditPointDialog::kX), "2.000000") << "the hit is shown";
    // Hits are added only while no row is selected, so the selection has to stay empty between
    // them.
    EXPECT_EQ(editor.GetSelectedRow(), -1);

    // Reaching the exit ends the teaching but leaves the editor open. A later hit is therefore
    // still accepted by the editor, yet adds nothing to the path.
    editor.GetTarget()->OnContinue(); // the exit point
    AfxPumpMessages();
    EXPECT_EQ(editor.GetTarget(), nullptr);
    EXPECT_FALSE(editor.IsTeaching());
    EXPECT_TRUE(m_commands.TeachPoint(0, 0, -2, 0, 1)) << "still the editor's while it is open";
    EXPECT_EQ(path.GetSize(), 6) << "no longer teaching: nothing appended";

    // OK writes the copy back and empties the working path, so the result is read from the feature
    // from here on.
    editor.OnOK();
    EXPECT_FALSE(editor.IsOpen());
    EXPECT_EQ(Types(PathOf(1)), (std::vector<int>{kIP, kSO, kSO, kMP, kSO, kIP}));
    EXPECT_FALSE(m_commands.TeachPoint(0, 0, 0, 0, 1)) << "closed: the hit goes to the hit list";
}

// The deletion touches only the working copy, so the feature still has its four points after
// Cancel.
TEST_F(EditPointDialogTest, CancelDropsTheWorkingCopy)
{
    CEditPointDialog& editor = Open(1);
    editor.SelectRow(0);
    editor.OnDelete();
    editor.OnCancel();
    EXPECT_EQ(PathOf(1).GetSize(), 4);
    EXPECT_FALSE(editor.IsOpen());
}

TEST_F(EditPointDialogTest, UnitRadioConvertsTheFieldsAndKeepsTheInchPosition)
{
    CEditPointDialog& editor = Open(1);
    editor.SelectRow(0);
    EXPECT_EQ(editor.GetDlgItemText(CEditPointDialog::kZ), "5.000");
    // Setting the button does not run its handler, so the test does both, in the order of a real
    // click: the new state first, then OnRadio.
    editor.CheckRadioButton(CEditPointDialog::kInch, CEditPointDialog::kMetric, CEditPointDialog::kMetric);
    editor.OnRadio(CEditPointDialog::kMetric);
    EXPECT_EQ(editor.GetDlgItemText(CEditPointDialog::kZ), "127.000");
    // The pointer is kept across the update below, which relies on OnUpdatePoint changing the
    // point in place.
    const auto* point = static_cast<const CPmacPt*>(editor.WorkingPath().GetAt(0));
    EXPECT_TRUE(point->IsMetric());
    EXPECT_DOUBLE_EQ(point->m_position[2], 5.0);

    // Typed in millimetres, stored in inches.
    editor.SetDlgItemText(CEditPointDialog::kZ, "25.4");
    editor.OnUpdatePoint();
    EXPECT_DOUBLE_EQ(point->m_position[2], 1.0);
}

TEST_F(EditPointDialogTest, AppendInsertAndDeleteKeepRowsAndSelectionInStep)
{
    CEditPointDialog& editor = Open(1);
    // No row is selected yet; typing alone has to be enough to enable Append.
    editor.SetDlgItemText(CEditPointDialog::kX, "1");
    editor.SetDlgItemText(CEditPointDialog::kZ, "9");
    EXPECT_TRUE(editor.GetDlgItem(CEditPointDialog::kAppend)->IsWindowEnabled()) << "a typed value enables Append";
    editor.OnAppend();
    EXPECT_EQ(editor.GetSelectedRow(), 4);
    EXPECT_EQ(Z(editor.WorkingPath(), 4), 9.0);

    // Insert puts the new point before the selected row, where it takes index 1 and the selection:
    // five rows become six.
    editor.SelectRow(1);
    editor.SetDlgItemText(CEditPointDialog::kZ, "3");
    editor.OnInsert();
    EXPECT_EQ(editor.GetSelectedRow(), 1);
    EXPECT_EQ(Z(editor.WorkingPath(), 1), 3.0);
    EXPECT_EQ(editor.WorkingPath().GetSize(), 6);

    editor.OnDelete();
    EXPECT_EQ(editor.GetSelectedRow(), 1) << "the next row takes the index";
    // After the first deletion five rows remain, so row 4 is the last one and no row moves up into
    // its index.
    editor.SelectRow(4);
    editor.OnDelete();
    EXPECT_EQ(editor.GetSelectedRow(), -1) << "the last row deleted: nothing selected";
    EXPECT_EQ(editor.WorkingPath().GetSize(), 4);
    EXPECT_FALSE(editor.GetDlgItem(CEditPointDialog::kDelete)->IsWindowEnabled());
    editor.OnCancel();
}

// Runs each action that reads the fields against text that is not wholly a finite number, and
// expects one message, the text left in place and an unchanged path. Each case opens a new session
// and cancels it, so none affects the next.
TEST_F(EditPointDialogTest, AFieldThatIsNoNumberIsRefusedAndThePathStaysAsItWas)
{
    enum Action { kUpdate, kAppend, kInsert, kToMetric };
    struct Case { const char* name; Action action; UINT field; const char* text; };
    // "2,5" and "1.5x" begin with a valid number, so a parser that stops at the first bad
    // character would accept them. "inf" is a form the standard parsers read, but it is not
    // finite.
    const Case cases[] = {{"a decimal comma updating a point", kUpdate, CEditPointDialog::kZ, "2,5"},
                          {"letters after an appended point's X", kAppend, CEditPointDialog::kX, "1.5x"},
                          {"a word as an inserted point's probe", kInsert, CEditPointDialog::kProbe, "two"},
                          {"not a finite angle", kAppend, CEditPointDialog::kAngle, "inf"},
                          {"a unit change over a field that is no number", kToMetric, CEditPointDialog::kY, "1,0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEditPointDialog& editor = Open(1);
        editor.SelectRow(0);
        // The script keeps the boxes of earlier cases, so the count is taken anew and compared
        // with one more.
        const size_t before = m_script.MessageBoxes().size();
        editor.SetDlgItemText(c.field, c.text);
        switch (c.action) {
        case kUpdate: editor.OnUpdatePoint(); break;
        case kAppend: editor.OnAppend(); break;
        case kInsert: editor.OnInsert(); break;
        case kToMetric:
            editor.CheckRadioButton(CEditPointDialog::kInch, CEditPointDialog::kMetric, CEditPointDialog::kMetric);
            editor.OnRadio(CEditPointDialog::kMetric);
            // The refused change has to put the button back to inches, or it would disagree with
            // the fields and the point, which are still in inches.
            EXPECT_EQ(editor.GetCheckedRadioButton(CEditPointDialog::kInch, CEditPointDialog::kMetric),
                      static_cast<int>(CEditPointDialog::kInch));
            break;
        }
        ASSERT_EQ(m_script.MessageBoxes().size(), before + 1);
        EXPECT_EQ(m_script.LastMessage(), "Please enter a number.");
        EXPECT_EQ(editor.GetDlgItemText(c.field), c.text) << "the text stays to be put right";
        const CPmacArray& path = editor.WorkingPath();
        EXPECT_EQ(Types(path), (std::vector<int>{kIP, kSO, kMP, kSO}));
        const auto* first = static_cast<const CPmacPt*>(path.GetAt(0));
        EXPECT_EQ(first->m_position[0], 0.0);
        EXPECT_EQ(first->m_position[1], 0.0);
        EXPECT_EQ(first->m_position[2], 5.0);
        EXPECT_FALSE(first->IsMetric());
        editor.OnCancel();
    }
}

TEST_F(EditPointDialogTest, ATypeRadioTakesNoProbeNumberFromPartOfItsText)
{
    CEditPointDialog& editor = Open(1);
    editor.SelectRow(0);
    const auto* point = static_cast<const CPmacPt*>(editor.WorkingPath().GetAt(0));
    const std::int32_t probe = point->m_probe;
    // Reading only up to the comma would give probe + 1, which differs from the stored number and
    // so would show up in the check.
    editor.SetDlgItemText(CEditPointDialog::kProbe, Format("%d,5", probe + 1));
    editor.CheckRadioButton(CEditPointDialog::kInterim, CEditPointDialog::kStandOff, CEditPointDialog::kStandOff);
    editor.OnRadio(CEditPointDialog::kStandOff);
    EXPECT_EQ(point->m_probe, probe) << "not the probe number before the comma";
    EXPECT_EQ(editor.GetDlgItemText(CEditPointDialog::kProbe), Format("%d,5", probe + 1));
    // The same handler with a whole number does store it, which shows that the earlier value was
    // refused and not simply ignored.
    editor.SetDlgItemText(CEditPointDialog::kProbe, Format("%d", probe + 1));
    editor.OnRadio(CEditPointDialog::kStandOff);
    EXPECT_EQ(point->m_probe, probe + 1);
    editor.OnCancel();
}

TEST_F(EditPointDialogTest, AttributeGoesLastOrBeforeTheSelectedPoint)
{
    CEditPointDialog& editor = Open(1);
    // The answers are registered before OnAttribute, because the attribute dialog opens and closes
    // within that call.
    m_script.OnDialog(CMotionAttribDialog::IDD, [](CDialogScript& d) {
        EXPECT_FALSE(d.IsEnabled(CMotionAttribDialog::kStandOff));
        d.Type(CMotionAttribDialog::kSpeed, "4.5");
        d.Click(IDOK);
    });
    editor.OnAttribute();
    EXPECT_EQ(Types(editor.WorkingPath()), (std::vector<int>{kIP, kSO, kMP, kSO, kAttribute}));
    EXPECT_EQ(static_cast<const CPmacAttrib*>(editor.WorkingPath().GetAt(4))->m_traverseSpeed, 4.5);

    // With row 1 selected the attribute takes index 1 and moves the stand-off point to 2; without
    // a selection, as above, it went to the end.
    editor.SelectRow(1);
    m_script.OnDialog(CMotionAttribDialog::IDD, [](CDialogScript& d) { d.Click(IDOK); });
    editor.OnAttribute();
    EXPECT_EQ(Types(editor.WorkingPath()), (std::vector<int>{kIP, kAttribute, kSO, kMP, kSO, kAttribute}));

    m_script.OnDialog(CMotionAttribDialog::IDD, [](CDialogScript& d) { d.Click(IDCANCEL); });
    editor.SelectRow(3);
    editor.OnAttribute();
    EXPECT_EQ(editor.WorkingPath().GetSize(), 6) << "cancelled: nothing added";
    editor.OnCancel();
}

// Moving to another feature commits the copy, unlike Cancel. Deleting one of four points and
// pressing Next leaves three in feature 1 and shows feature 4, with its single point, since 2 and
// 3 are passed over.
TEST_F(EditPointDialogTest, PrevAndNextSkipPathlessAndDeletedFeaturesAndCommit)
{
    CEditPointDialog& editor = Open(1);
    EXPECT_FALSE(editor.GetDlgItem(CEditPointDialog::kPrev)->IsWindowEnabled());
    editor.SelectRow(0);
    editor.OnDelete();
    editor.OnNext();
    EXPECT_EQ(editor.GetDlgItemText(CEditPointDialog::kDescription), "last");
    EXPECT_EQ(PathOf(1).GetSize(), 3) << "leaving the feature writes its copy back";
    EXPECT_EQ(editor.WorkingPath().GetSize(), 1);
    EXPECT_FALSE(editor.GetDlgItem(CEditPointDialog::kNext)->IsWindowEnabled());
    editor.OnPrev();
    EXPECT_EQ(editor.GetDlgItemText(CEditPointDialog::kDescription), "first");
    editor.OnCancel();
}

// With nothing selected a single step starts at row 0, hence the target at Z 5. Continue moves
// there with one stop call and selects row 1, ready for the next step.
TEST_F(EditPointDialogTest, SingleStepAndRunFeatureDriveTheSimulatedMachine)
{
    CEditPointDialog& editor = Open(1);
    editor.OnSingleStep();
    ASSERT_NE(editor.GetTarget(), nullptr);
    EXPECT_EQ(editor.GetTarget()->m_target[2], 5.0);
    editor.GetTarget()->OnContinue();
    AfxPumpMessages();
    ASSERT_EQ(m_motion.calls.size(), 1u);
    EXPECT_EQ(m_motion.calls[0].kind, Call::kStop);
    EXPECT_EQ(editor.GetSelectedRow(), 1) << "the next row is the next step";

    // Drops the single step's call so that only the run's calls are compared. Rows 1 to 3 are
    // stand-off, measured and stand-off, matching stop, probe, stop.
    m_motion.calls.clear();
    editor.SelectRow(1);
    editor.OnRunFeature();
    editor.GetTarget()->OnContinue();
    AfxPumpMessages();
    std::vector<int> kinds;
    for (const Call& call : m_motion.calls)
        kinds.push_back(call.kind);
    EXPECT_EQ(kinds, (std::vector<int>{Call::kStop, Call::kProbe, Call::kStop}));
    EXPECT_EQ(m_motion.motionMode, 0);
    editor.OnCancel();
}

// No answer is queued here: the feature number comes from the document's context, so the editor
// must open without asking.
TEST_F(EditPointDialogTest, TheResultsMenuOpensTheEditorOnItsFeature)
{
    m_document.m_contextFeatureNumber = 4;
    EXPECT_TRUE(m_commands.OnCommand(cmd::kEditMotionPoints));
    CEditPointDialog* editor = m_commands.GetEditor();
    ASSERT_TRUE(editor && editor->IsOpen());
    EXPECT_TRUE(m_dialogs.m_valueAsks.empty()) << "the menu's feature is not asked for";
    ASSERT_NE(editor->GetFeature(), nullptr);
    EXPECT_EQ(editor->GetFeature()->m_featureNumber, 4);
    EXPECT_EQ(editor->GetDlgItemText(CEditPointDialog::kDescription), "last");
    editor->OnCancel();
}

TEST_F(EditPointDialogTest, NothingOpensWithoutAFeature)
{
    // The program has only four features, so 9 finds none and the operator gets message 1242.
    m_dialogs.m_values.push_back(9);
    m_commands.EditMotionPoints(0);
    EXPECT_EQ(m_dialogs.m_messages, std::vector<unsigned>{1242});
    // Either outcome is accepted, and the null test comes first so that IsOpen is not called on a
    // missing editor.
    EXPECT_TRUE(m_commands.GetEditor() == nullptr || !m_commands.GetEditor()->IsOpen());

    // With no answer queued the question counts as cancelled, which must not add a second message.
    m_commands.EditMotionPoints(0); // cancelled
    EXPECT_EQ(m_dialogs.m_messages.size(), 1u);
    EXPECT_FALSE(m_commands.TeachPoint(0, 0, 0, 0, 1));
}
