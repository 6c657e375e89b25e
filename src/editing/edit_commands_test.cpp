/*
 * Drives EditCommands against a real feature store and fake services, and checks the records left,
 * their reference counts, the messages shown and the settings switched. Most tests are tables:
 * each row rebuilds the program from an empty list, queues the operator's answers in the fake
 * dialogs, runs a command and compares the outcome. The scripted host keeps what the results list
 * and the 3-D view last showed, so agreement with the program can be compared directly. Formats,
 * options, coordinate systems, styli and the profile are global and outlive a fixture, so tests
 * set the values they depend on.
 */
#include "editing/edit_commands.h"

#include "editing/editing_test_support.h"
#include "model/attribute_ids.h"
#include "model/command_ids.h"
#include "model/data_array.h"
#include "model/datum_step.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/measure_globals.h"
#include "model/option_bits.h"
#include "model/pmac_array.h"
#include "model/step_table.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "model/wcs_tp.h"
#include "model/services/run_progress.h"
#include "platform/archive.h"
#include "platform/profile.h"
#include "support/fake_motion_service.h"
#include "support/fake_services.h"
#include "support/step_setting_state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

using editingtest::Append;
using editingtest::Line;
using editingtest::LinesOf;

namespace {

constexpr std::int16_t kStep = Kind::ProgramStep;

// The order of the members matters. The store and the fakes are built before m_commands, which
// keeps references to them, and are destroyed after it. The constructor body runs once all of them
// exist, so the program is replaced in a store that is already bound to the document and the host.
class EditCommandsTest : public ::testing::Test {
public: // the table cases' steps reach the commands and the fakes
    EditCommandsTest() { m_store.ReplaceProgram(new MainObject); }

    // Appends straight to the store without going through the commands, so neither the results
    // list nor the graphics are refreshed. The returned record stays in the list, and tests set
    // further fields through the pointer. subId matters for program steps, where it tells which
    // step it is.
    ent_tp* Add(std::int16_t kind, const std::string& label, char creation = 'M', int subId = 0)
    {
        return Append(m_store, kind, label, creation, subId);
    }
    std::vector<std::string> Labels() const
    {
        std::vector<std::string> labels;
        for (const Line& line : LinesOf(m_store.Program()))
            labels.push_back(line.label);
        return labels;
    }
    // Dereferences the list, so a test that empties the program must set a new CObList before
    // calling this.
    int Count() const { return m_store.Program()->m_featureList->GetCount(); }

    FeatureStore m_store;
    testsupport::FakeProgramDocument m_document{m_store};
    testsupport::FakeMainWindowService m_window;
    testsupport::FakeOperatorDialogs m_dialogs;
    testsupport::FakeStatusLine m_status;
    testsupport::FakeMotionService m_motion;
    testsupport::FakeRunProgress m_run;
    editingtest::ScriptedEditingHost m_host{m_store, m_window};
    EditCommands m_commands{m_host, m_document, m_window, m_dialogs, m_status, m_motion, m_run};
};

// The program as a file would hold it: stored and read back through the archive.
std::vector<Line> SavedAndReopened(const MainObject& program)
{
    // The bytes are copied out of the writing archive and read through a second one, so the result
    // depends only on what was stored. The reopened program is freed on return; the lines compared
    // are copies taken before that.
    CArchive out;
    out.WriteObject(&program);
    const std::vector<std::uint8_t> bytes = out.Buffer();
    CArchive in(bytes);
    std::unique_ptr<MainObject> reopened(ReadObjectAs<MainObject>(in));
    return LinesOf(reopened.get());
}

} // namespace

// Undo has to know from the last record alone how much goes with it and which counts to lower. The
// column removed counts records, while counterDrop is the fall of the last feature number. They
// can differ: the projected line takes two records, but the number drops by only one.
TEST_F(EditCommandsTest, UndoRemovesRecordsAndGivesBackCountersAndReferences)
{
    struct Case {
        const char* name;
        std::function<void(EditCommandsTest&)> build;
        int removed;
        int counterDrop;
        std::vector<int> referencesAfter; ///< of the remaining features, in order
    };
    const Case cases[] = {
        {"point releases the feature it refers to",
         [](EditCommandsTest& t) {
             // The count of 1 is set by hand to stand for the hold that p has on a.
             // m_referenceNumber carries the id of a, not its feature number. Undoing p lowers a
             // from 1 to 0, hence {0, 0}.
             ent_tp* a = t.Add(Kind::Plane, "a");
             a->m_referenceCount = 1;
             t.Add(Kind::Circle, "b");
             t.Add(Kind::Point, "p")->m_referenceNumber = static_cast<std::int32_t>(a->GetId());
         },
         1, 1, {0, 0}},
        {"projected line takes the record before it",
         [](EditCommandsTest& t) { t.Add(Kind::Point, "a"); t.Add(Kind::Circle, "b"); t.Add(Kind::Line, "l", 'P'); },
         2, 1, {0}},
        {"PCS established takes two records",
         [](EditCommandsTest& t) { t.Add(Kind::Point, "a"); t.Add(Kind::Plane, "b"); t.Add(kStep, "s", 'M', 100); },
         2, 2, {0}},
        {"distance releases the two last features",
         [](EditCommandsTest& t) {
             // The distance names no operands, so undo releases the two records now last, b and c,
             // and a keeps its 1. A distance that does name its operands is covered in
             // UndoReleasesTheFeaturesTheRecordNames.
             t.Add(Kind::Point, "a")->m_referenceCount = 1;
             t.Add(Kind::Point, "b")->m_referenceCount = 1;
             t.Add(Kind::Point, "c")->m_referenceCount = 1;
             t.Add(Kind::Distance, "d", 'C');
         },
         1, 1, {1, 0, 0}},
        {"origin step releases one",
         [](EditCommandsTest& t) {
             // An origin step without a named datum releases just the record before it: b falls to
             // 0 and a stays at 1.
             t.Add(Kind::Point, "a")->m_referenceCount = 1;
             t.Add(Kind::Circle, "b")->m_referenceCount = 1;
             t.Add(kStep, "s", 'M', 133);
         },
         1, 1, {1, 0}},
        {"library block back to its start",
         [](EditCommandsTest& t) {
             // Undoing the end step 503 goes back to the matching start step 502 and takes
             // everything between: end, c and start, three records. The next case has no start
             // step, and there the end step goes alone rather than emptying the list.
             t.Add(Kind::Point, "a");
             t.Add(kStep, "start", 'M', 502);
             t.Add(Kind::Circle, "c");
             t.Add(kStep, "end", 'M', 503);
         },
         3, 3, {0}},
        {"end record without its start goes alone",
         [](EditCommandsTest& t) { t.Add(Kind::Point, "a"); t.Add(Kind::Circle, "c"); t.Add(kStep, "end", 'M', 503); },
         1, 1, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row starts from an empty program. The new list is needed because Add and Count use
        // m_featureList, and the numbering is reset so that one row's numbers don't carry over to
        // the next.
        m_store.Program()->DeleteAllFeatures();
        m_store.Program()->m_featureList = new CObList;
        m_store.ResetNumbering();
        // The serial must not be 0: undoing a step that established a system is refused with
        // message 45001 while no system is numbered. The other numbers are read first and written
        // back unchanged.
        PcsNumbers numbers = Pcs().Numbers();
        numbers.serial = 1;
        Pcs().RestoreNumbers(numbers);
        c.build(*this);
        const int before = Count();
        const int counterBefore = m_store.LastFeatureNumber();
        // False is no failure here. For the menu's id the return value stays false even when
        // records were removed, so success is judged by the counts below.
        EXPECT_FALSE(m_commands.OnUndoLastAction(cmd::kUndo));
        EXPECT_EQ(before - Count(), c.removed);
        EXPECT_EQ(counterBefore - m_store.LastFeatureNumber(), c.counterDrop);
        std::vector<int> references;
        for (POSITION pos = m_store.Program()->m_featureList->GetHeadPosition(); pos;)
            references.push_back(static_cast<ent_tp*>(m_store.Program()->m_featureList->GetNext(pos))->m_referenceCount);
        EXPECT_EQ(references, c.referencesAfter);
        // The test never refreshes anything itself, so these two comparisons hold only if undo has
        // rebuilt the list and redrawn the view.
        EXPECT_EQ(m_host.m_results, LinesOf(m_store.Program())) << "the results list shows the program";
        EXPECT_EQ(m_host.m_drawn, LinesOf(m_store.Program())) << "the 3-D view shows the program";
    }
}

// Each row's before puts the setting into the state its step stands for, and restored asks for the
// opposite after the undo. The profile reads use -1 as default, so a missing auto cycle entry
// fails both the 0 and the 1 check.
TEST_F(EditCommandsTest, UndoRestoresWhatTheRemovedStepSwitched)
{
    struct Case {
        const char* name;
        int subId;
        std::function<void()> before;
        std::function<bool()> restored;
    };
    const Case cases[] = {
        {"switched to mm leaves inch display", ToInt(StepId::kMetricOn), [] { g_formatFlags.SetFormat(formatbit::kMetric); },
         [] { return !g_formatFlags.IsBitSet(formatbit::kMetric); }},
        {"switched to inch brings mm back", ToInt(StepId::kMetricOff), [] { g_formatFlags.ClearFormat(formatbit::kMetric); },
         [] { return g_formatFlags.IsBitSet(formatbit::kMetric); }},
        {"polar off again", ToInt(StepId::kPolarOn), [] { g_formatFlags.SetFormat(formatbit::kPolar); },
         [] { return !g_formatFlags.IsBitSet(formatbit::kPolar); }},
        {"degrees-minutes-seconds off again", ToInt(StepId::kDmsOn), [] { g_formatFlags.SetFormat(formatbit::kDms); },
         [] { return !g_formatFlags.IsBitSet(formatbit::kDms); }},
        {"decimal degrees: back to degrees-minutes-seconds", ToInt(StepId::kDmsOff), [] { g_formatFlags.ClearFormat(formatbit::kDms); },
         [] { return g_formatFlags.IsBitSet(formatbit::kDms); }},
        {"tolerancing on undone", ToInt(StepId::kTolerancingOn), [this] { m_document.SetTolerancing(true); }, [this] { return !m_document.TolerancingOn(); }},
        {"tolerancing off undone", ToInt(StepId::kTolerancingOff), [this] { m_document.SetTolerancing(false); }, [this] { return m_document.TolerancingOn(); }},
        {"wobble system on undone", ToInt(StepId::kWobbleOn), [] {
             // The rotary system must be active before the undo, or the check that it is inactive
             // afterwards would prove nothing.
             wcs_tp on;
             on.m_active = 1;
             Pcs().UseRotary(on);
         },
         [] { return !Pcs().Rotary().IsActive(); }},
        {"auto cycle on writes it off", ToInt(StepId::kAutoCycleOn), [] { (void)WriteProfileInt("SYSTEM SETTINGS", "AutoCycle Mode", 1); },
         [] { return GetProfileInt("SYSTEM SETTINGS", "AutoCycle Mode", -1) == 0; }},
        {"auto cycle off writes it on", ToInt(StepId::kAutoCycleOff), [] { (void)WriteProfileInt("SYSTEM SETTINGS", "AutoCycle Mode", 0); },
         [] { return GetProfileInt("SYSTEM SETTINGS", "AutoCycle Mode", -1) == 1; }},
        {"use PCS goes back to the system before it", ToInt(StepId::kUsePcs), [] { Pcs().Use(9); },
         [] { return Pcs().Current() == 8 && Pcs().Active() == 8; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_store.Program()->DeleteAllFeatures();
        m_store.Program()->m_featureList = new CObList;
        // System 8 on the record that remains matters to the last row: system 9 is in use, and
        // undoing the step goes back to the 8 of the record before it.
        Add(Kind::Point, "a")->m_pcsNumber = 8;
        c.before();
        Add(kStep, "s", 'M', c.subId);
        (void)m_commands.OnUndoLastAction(cmd::kUndo);
        // Only the point is left, so the step went alone and took no neighbour with it.
        EXPECT_EQ(Count(), 1);
        EXPECT_TRUE(c.restored());
    }
}

// Every row of the step table that switches a setting, driven as the operator meets it: the
// setting is put in force as its recording command does, its step is recorded, and Undo
// takes the step away. A step that switches (its undo column) gives the state before back;
// one that only chooses (brief or long, a tolerance format) leaves the choice standing.
TEST_F(EditCommandsTest, UndoOfEverySettingStepGivesBackWhatItsRowSwitched)
{
    // Count how many rows took each branch, so that the test cannot pass on a table whose rows
    // were all skipped.
    int switching = 0, choosing = 0;
    for (const StepInfo& row : StepTable()) {
        if (row.setting == StepSetting::kNone)
            continue;
        SCOPED_TRACE(row.text);
        m_store.Program()->DeleteAllFeatures();
        m_store.Program()->m_featureList = new CObList;
        Add(Kind::Point, "a");
        // Starting from the opposite state makes the later check meaningful: without it, a setting
        // that already had the wanted value would hide an ApplyStepSetting that does nothing. A
        // failing ASSERT leaves the whole test, so the rows after it are not run.
        ASSERT_TRUE(testsupport::PutOppositeOfStepSetting(row, m_document, m_window));
        ASSERT_NE(testsupport::StepSettingIsOn(row.setting), row.settingOn);
        ASSERT_TRUE(ApplyStepSetting(row, row.settingOn, m_document, m_window));
        ASSERT_EQ(testsupport::StepSettingIsOn(row.setting), row.settingOn);
        Add(kStep, "s", 'M', ToInt(row.id));

        ASSERT_TRUE(m_commands.IsUndoEnabled());
        (void)m_commands.OnUndoLastAction(cmd::kUndo);
        EXPECT_EQ(Count(), 1) << "the step is gone";
        // The undo column decides what is expected. With kSwitchBack the setting must differ from
        // what the step had set; any other row has to be kRemove, where the step disappears and
        // the setting stays.
        if (row.undo == StepUndo::kSwitchBack) {
            ++switching;
            EXPECT_NE(testsupport::StepSettingIsOn(row.setting), row.settingOn) << "switched back";
        } else {
            ++choosing;
            EXPECT_EQ(row.undo, StepUndo::kRemove);
            EXPECT_EQ(testsupport::StepSettingIsOn(row.setting), row.settingOn) << "the choice stands";
        }
    }
    // Lower bounds rather than exact counts: rows can be added to the step table without touching
    // this test, but losing too many of either sort fails it.
    EXPECT_GE(switching, 12);
    // The profile outlives the fixture, so the auto cycle entry is set back to 0 once the counts
    // are checked.
    EXPECT_GE(choosing, 6);
    (void)WriteProfileInt("SYSTEM SETTINGS", "AutoCycle Mode", 0);
}

// Follows the numbers through one undo. System 9 is current and active, max is 10 and serial 2.
// Afterwards entry 9 is reset, current and active fall back to the 0 of the remaining datum, max
// is 9 and serial 1. Unlike step 100 in the first table, step 101 goes without the record before
// it.
TEST_F(EditCommandsTest, UndoOfAPcsStepResetsTheSystemItBuilt)
{
    Add(Kind::Plane, "datum")->m_pcsNumber = 0;
    Pcs().RestoreNumbers({.current = 9, .active = 9, .max = 10, .serial = 2});
    // A non-zero origin makes the reset visible; with the default of 0.0 the check below could not
    // tell a reset entry from an untouched one.
    Pcs().Build(9).m_origin[0] = 5.0;
    Add(kStep, "aligned", 'M', 101)->m_pcsNumber = 9;
    (void)m_commands.OnUndoLastAction(cmd::kUndo);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Pcs().Entry(9).m_origin[0], 0.0);
    EXPECT_EQ(Pcs().Entry(9).m_serial, -1);
    EXPECT_EQ(Pcs().Current(), 0);
    EXPECT_EQ(Pcs().Active(), 0);
    EXPECT_EQ(Pcs().Max(), 9);
    EXPECT_EQ(Pcs().Serial(), 1);
}

// A refusal has to come before the first change, so the rows check that both records, the highest
// system number and the message are as expected. Nothing here selects a stylus tip, so the first
// row relies on none being active when the test starts.
TEST_F(EditCommandsTest, UndoWhoseStateCannotBeRestoredRemovesNothing)
{
    struct Case {
        const char* name;
        std::int16_t kind;
        int subId;
        unsigned message;
    };
    const Case cases[] = {
        {"stylus change while no tip is active", Kind::StylusChange, 0, 19},
        {"PCS established while no system is numbered", kStep, 100, 45001},
        {"fixture recall while no system is numbered", kStep, 139, 45001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_store.Program()->DeleteAllFeatures();
        m_store.Program()->m_featureList = new CObList;
        // Serial 0 is the state in which no system is numbered. Current and active are passed
        // through unchanged, and max gets a known 9 that must survive the refusal.
        Pcs().RestoreNumbers({.current = Pcs().Current(), .active = Pcs().Active(), .max = 9, .serial = 0});
        Add(Kind::Plane, "a");
        Add(c.kind, "last", 'M', c.subId);
        m_dialogs.m_messages.clear();
        EXPECT_FALSE(m_commands.OnUndoLastAction(cmd::kUndo));
        EXPECT_EQ(Count(), 2) << "nothing removed";
        EXPECT_EQ(Pcs().Max(), 9);
        EXPECT_EQ(m_dialogs.m_messages, std::vector<unsigned>{c.message});
        // With this id a completed removal returns true, so here false does carry meaning: it is
        // what makes OnDeleteFeaturesAfter break out of its loop instead of trying the same record
        // again.
        EXPECT_FALSE(m_commands.OnUndoLastAction(cmd::kDeleteFeaturesAfter)) << "the loop stops on it";
    }
}

// The tip to go back to comes from the record that remains: the point was measured with probe 1,
// so undoing the change to tip 2 activates tip 1. On a motorised head this also turns the head to
// that tip's angles, after message 27.
TEST_F(EditCommandsTest, UndoOfAStylusChangeActivatesTheTipBefore)
{
    g_stylusDb.SetActiveTip(2, 1);
    Add(Kind::Point, "a")->m_probeNumber = 1;
    ent_tp* change = Add(Kind::StylusChange, "tip 2");
    change->m_probeNumber = 2;
    m_host.m_motorisedHead = true;
    // Tip 1 is activated only for as long as it takes to fetch its record through the comma
    // expression. Tip 2 is made active again below, since otherwise undo would have nothing to
    // switch.
    Stylus_tp* one = (g_stylusDb.SetActiveTip(1, 1), g_stylusDb.GetCurrentTip());
    // The head angle of 45.0 expected after the undo can come only from this record, which shows
    // that the stored angles of the restored tip are used.
    one->m_angleA = 45.0;
    one->m_angleB = 90.0;
    g_stylusDb.SetActiveTip(2, 1);
    (void)m_commands.OnUndoLastAction(cmd::kUndo);
    EXPECT_EQ(g_stylusDb.GetCurrentTipNumber(), 1);
    EXPECT_EQ(m_motion.headTurns, 1);
    EXPECT_EQ(m_motion.headA, 45.0);
    EXPECT_EQ(m_dialogs.m_messages, std::vector<unsigned>{27}) << "move to a safe place first";
}

// Compares the menu item with the key on the same program. The key looks only at the edit lock and
// a DCC run, while the menu also looks at the records: it refuses a single feature and a last step
// of 1062 or 1648, yet accepts a lone comment step. A run by itself disables neither; it takes a
// run on a DCC machine.
TEST_F(EditCommandsTest, UndoMenuRule)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::int16_t, int>> records;
        bool locked;
        int runState;
        bool dcc;
        bool menu;
        bool key;
    };
    const Case cases[] = {
        {"two features", {{Kind::Point, 0}, {Kind::Circle, 0}}, false, 0, false, true, true},
        {"a single feature", {{Kind::Point, 0}}, false, 0, false, false, true},
        {"a comment step", {{kStep, 750}}, false, 0, false, true, true},
        {"report header step", {{Kind::Point, 0}, {kStep, 1062}}, false, 0, false, false, true},
        {"file name step", {{Kind::Point, 0}, {kStep, 1648}}, false, 0, false, false, true},
        {"edit lock", {{Kind::Point, 0}, {Kind::Circle, 0}}, true, 0, false, false, false},
        {"manual run", {{Kind::Point, 0}, {Kind::Circle, 0}}, false, 1, false, true, true},
        {"DCC run", {{Kind::Point, 0}, {Kind::Circle, 0}}, false, 1, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_store.Program()->DeleteAllFeatures();
        m_store.Program()->m_featureList = new CObList;
        for (const auto& [kind, subId] : c.records)
            Add(kind, "r", 'M', subId);
        // Lock, run state and machine type are written for every row, in both directions, so that
        // the locked row does not disable the rows after it.
        g_optionFlags.SetOption(optionbit::kEditLock, c.locked);
        SetRunning(m_run.context, c.runState != 0);
        m_motion.dccMachine = c.dcc;
        bool enabled = false;
        EXPECT_TRUE(m_commands.OnUpdateCommand(cmd::kUndo, enabled));
        EXPECT_EQ(enabled, c.menu);
        EXPECT_TRUE(m_commands.OnUpdateCommand(cmd::kUndoLastAction, enabled));
        EXPECT_EQ(enabled, c.key);
    }
}

// enabled starts as true, so the false that is checked must have been written by the update call.
// The key's command then goes through OnCommand, which applies its own wider rule and empties the
// program.
TEST_F(EditCommandsTest, KeyUndoesWhatTheMenuItemLeaves)
{
    Add(Kind::Point, "only");
    bool enabled = true;
    (void)m_commands.OnUpdateCommand(cmd::kUndo, enabled);
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(m_commands.OnCommand(cmd::kUndoLastAction));
    EXPECT_EQ(Count(), 0);
    EXPECT_TRUE(m_host.m_results.empty());
}

// During a manual run the undone feature has to be measured again, so the run continues at its
// number: removing b gives 2. The second undo uses id 423 and removes a without asking for a
// continuation, which is why the size stays at 1.
TEST_F(EditCommandsTest, UndoDuringAManualRunMeasuresTheFeatureAgain)
{
    Add(Kind::Point, "a");
    Add(Kind::Circle, "b");
    SetRunning(m_run.context, true);
    (void)m_commands.OnUndoLastAction(cmd::kUndo);
    EXPECT_EQ(m_run.continuedAt, std::vector<std::int32_t>{2});
    (void)m_commands.OnUndoLastAction(423);
    EXPECT_EQ(m_run.continuedAt.size(), 1u) << "a restart's removals are quiet";
}

// Three refusals share message 158: feature 1 is referred to, feature 2 is a stylus change, and 9
// does not exist. Record 3 is allowed despite its reference count of 2, because it is a comment
// step.
TEST_F(EditCommandsTest, ToggleDeletedRefusesReferencedAndStylusRecords)
{
    Add(Kind::Point, "a")->m_referenceCount = 1;
    Add(Kind::StylusChange, "tip");
    Add(kStep, "comment", 'M', 750)->m_referenceCount = 2;
    m_commands.ToggleFeatureDeleted(1);
    m_commands.ToggleFeatureDeleted(2);
    m_commands.ToggleFeatureDeleted(9);
    // The extra parentheses keep the commas of the braced list from being read as separate macro
    // arguments.
    EXPECT_EQ(m_dialogs.m_messages, (std::vector<unsigned>{158, 158, 158}));
    m_commands.ToggleFeatureDeleted(3);
    EXPECT_TRUE(LinesOf(m_store.Program())[2].deleted);
    m_commands.ToggleFeatureDeleted(3);
    EXPECT_FALSE(LinesOf(m_store.Program())[2].deleted) << "a second toggle undeletes";
}

// No answers are queued, so each prompt counts as cancelled but is still recorded with its
// arguments. A move asks its second question only after the first is answered, so three commands
// leave three prompts.
TEST_F(EditCommandsTest, PromptsAskForANumberUpToTheLast)
{
    Add(Kind::Point, "a");
    Add(Kind::Circle, "b");
    Add(Kind::Plane, "c")->m_formatFlags.SetFormat(formatbit::kDeleted);
    m_commands.OnToggleDeleteFeature(); // cancelled
    m_commands.OnInsertFeature();       // cancelled
    m_commands.OnMoveFeature();         // cancelled
    ASSERT_EQ(m_dialogs.m_valueAsks.size(), 3u);
    const auto& del = m_dialogs.m_valueAsks[0];
    EXPECT_EQ(del.initial, 3.0) << "the last feature, deleted ones included";
    EXPECT_EQ(del.maximum, 3.0);
    EXPECT_EQ(del.minimum, 1.0);
    EXPECT_EQ(del.decimals, 0);
    EXPECT_EQ(del.messageId, 2002u);
    EXPECT_EQ(del.promptId, 1158u);
    // Insertion starts from the last feature that is not deleted, which is 2 here, while deletion
    // started from 3.
    EXPECT_EQ(m_dialogs.m_valueAsks[1].initial, 2.0) << "insert: deleted ones skipped";
    EXPECT_EQ(m_dialogs.m_valueAsks[1].messageId, 10119u);
    EXPECT_EQ(m_dialogs.m_valueAsks[2].messageId, 1155u);
    // The measurement is ended before the number is asked, so cancelling the prompt does not bring
    // it back: three cancelled commands, three measurements ended.
    EXPECT_EQ(m_host.m_measurementsEnded, 3);
    EXPECT_FALSE(m_store.IsInserting());
}

// With an empty program every command stops before its prompt. The messages appear in call order:
// 1242 for insert and move, 1293 for delete.
TEST_F(EditCommandsTest, NothingToEditShowsItsMessage)
{
    m_commands.OnInsertFeature();
    m_commands.OnMoveFeature();
    m_commands.OnToggleDeleteFeature();
    EXPECT_EQ(m_dialogs.m_messages, (std::vector<unsigned>{1242, 1242, 1293}));
    EXPECT_TRUE(m_dialogs.m_valueAsks.empty());
}

TEST_F(EditCommandsTest, InsertSetsTheInsertionStateAndEscEndsIt)
{
    Add(Kind::Point, "a")->m_pcsNumber = 8;
    ent_tp* b = Add(Kind::Circle, "b");
    b->m_pcsNumber = 9;
    b->m_formatFlags.SetFormat(formatbit::kMetric);
    // Marked deleted on purpose: inserting after a deleted feature is allowed, and of the two bits
    // set here only the metric one may reach the current format.
    b->m_formatFlags.SetFormat(formatbit::kDeleted);
    ent_tp* c = Add(Kind::Plane, "c");
    // System 8 is in force before the insertion. Inserting after b switches to its system 9, and
    // ending the insertion must return to 8.
    Pcs().Select(8);
    m_dialogs.m_values = {2};
    m_commands.OnInsertFeature();
    EXPECT_TRUE(m_store.IsInserting());
    EXPECT_EQ(m_store.Insertion().GetAfterFeature(), b);
    EXPECT_EQ(m_store.Insertion().GetNextFeature(), c);
    EXPECT_EQ(m_store.InsertAfterNumber(), 2);
    EXPECT_EQ(Pcs().Current(), 9) << "the insert-after feature's system";
    EXPECT_TRUE(g_formatFlags.IsBitSet(formatbit::kMetric));
    EXPECT_FALSE(g_formatFlags.IsBitSet(formatbit::kDeleted));
    EXPECT_TRUE(m_host.m_insertionShown);

    EXPECT_TRUE(m_commands.EndInsertion());
    EXPECT_FALSE(m_store.IsInserting());
    EXPECT_EQ(Pcs().Current(), 8) << "the system before the insertion";
    EXPECT_FALSE(m_host.m_insertionShown);
    // A second end finds no active insertion and reports false, which is how an Esc with nothing
    // to end can be told apart.
    EXPECT_FALSE(m_commands.EndInsertion());
}

// Inserting after a feature whose word holds no tolerance format (an older or a foreign
// file) leaves the program bilateral, so the status summary names a format.
TEST_F(EditCommandsTest, InsertAfterAFeatureWithNoToleranceFormatLeavesTheProgramBilateral)
{
    // Replaces the whole word, so that the feature holds the metric bit and no tolerance format at
    // all.
    Add(Kind::Point, "a")->m_formatFlags = Bitflags::Of({formatbit::kMetric});
    Add(Kind::Circle, "b");
    // A different tolerance format is in force beforehand, so finding bilateral afterwards shows
    // that it was set and not just left standing.
    g_globalData.Format().SetToleranceFormat(formatbit::kRfs);
    m_dialogs.m_values = {1};
    m_commands.OnInsertFeature();
    ASSERT_TRUE(m_store.IsInserting());
    EXPECT_TRUE(g_formatFlags.IsBitSet(formatbit::kMetric)) << "the feature's word is taken";
    EXPECT_EQ(g_formatFlags.GetWord() & Bitflags::kToleranceFormats, Bitflags::kBilateral);
    EXPECT_TRUE(m_commands.EndInsertion());
}

// Paths hang on features 1 and 4 only. Inserting after 2 finds a by going back over b, and d by
// going on over c. Inserting after 4 finds d itself as the path feature, and nothing follows to
// serve as next feature or target. The two queued answers serve one insertion each, the second
// started while the first is still open.
TEST_F(EditCommandsTest, InsertInDccModeFindsThePathAroundTheInsertion)
{
    ent_tp* a = Add(Kind::Point, "a");
    a->m_motionPath = new CPmacArray;
    Add(Kind::Circle, "b");
    Add(Kind::Plane, "c");
    ent_tp* d = Add(Kind::Sphere, "d");
    d->m_motionPath = new CPmacArray;
    m_motion.dccMachine = true;
    m_dialogs.m_values = {2, 4};
    m_commands.OnInsertFeature();
    EXPECT_EQ(m_store.Insertion().GetPathFeature(), a);
    EXPECT_EQ(m_store.Insertion().GetPathTarget(), d);
    EXPECT_EQ(m_store.TaughtPathTarget(), a->m_motionPath);
    m_commands.OnInsertFeature();
    EXPECT_EQ(m_store.Insertion().GetNextFeature(), nullptr) << "after the last feature";
    EXPECT_EQ(m_store.Insertion().GetPathFeature(), d);
    EXPECT_EQ(m_store.Insertion().GetPathTarget(), nullptr);
}

// The linked mark is known only once the number has been answered, so the refusal comes after the
// prompt but before the insertion begins.
TEST_F(EditCommandsTest, InsertIntoALinkedLibraryIsRefused)
{
    Add(Kind::Point, "a");
    Add(Kind::Circle, "b")->m_linked = 1;
    m_dialogs.m_values = {2};
    m_commands.OnInsertFeature();
    EXPECT_EQ(m_dialogs.m_messages, std::vector<unsigned>{68});
    EXPECT_FALSE(m_store.IsInserting());
}

// Two passes separate the two reasons: first locked without a run, then a run without the lock.
// Either alone must disable these commands. Undo is not in the list, because it has its own rule
// and stays available in a manual run.
TEST_F(EditCommandsTest, CommandsRespectTheEditLockAndTheRun)
{
    Add(Kind::Point, "a");
    Add(Kind::Circle, "b");
    for (bool locked : {true, false}) {
        g_optionFlags.SetOption(optionbit::kEditLock, locked);
        SetRunning(m_run.context, !locked);
        for (unsigned id : {cmd::kInsertFeatures, cmd::kToggleDeleteFeature, cmd::kMoveFeature, cmd::kDeleteFeaturesAfter,
                            cmd::kUndeleteFeature}) {
            SCOPED_TRACE(id);
            bool enabled = true;
            EXPECT_TRUE(m_commands.OnUpdateCommand(id, enabled));
            EXPECT_FALSE(enabled);
            // True means the command was taken, not that it did something. The empty prompt list
            // and the unchanged count below show that nothing was carried out.
            EXPECT_TRUE(m_commands.OnCommand(id));
        }
    }
    EXPECT_TRUE(m_dialogs.m_valueAsks.empty());
    EXPECT_EQ(Count(), 2);
}

// The answer 2 keeps features 1 and 2: undo takes e, d and c in turn until the last number is 2.
TEST_F(EditCommandsTest, DeleteAllAfterUndoesBackToTheNumber)
{
    for (const char* label : {"a", "b", "c", "d", "e"})
        Add(Kind::Point, label);
    m_dialogs.m_values = {2};
    m_commands.OnDeleteFeaturesAfter();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(m_store.LastFeatureNumber(), 2);
    EXPECT_EQ(m_host.m_results, LinesOf(m_store.Program()));
}

// The feature to toggle is looked for in a fixed order: context menu first, then the selected
// result line, and the prompt only when neither gives a number. Here the prompt must never appear.
TEST_F(EditCommandsTest, ResultsListSelectionIsToggledByUndeleteNumber)
{
    Add(Kind::Point, "a");
    Add(Kind::Circle, "b");
    m_host.m_selected = 2;
    EXPECT_TRUE(m_commands.OnCommand(cmd::kUndeleteFeature));
    EXPECT_TRUE(LinesOf(m_store.Program())[1].deleted);
    EXPECT_TRUE(m_dialogs.m_valueAsks.empty());

    // The results list's context menu names its own feature, whatever line is selected.
    m_document.m_contextFeatureNumber = 1;
    EXPECT_TRUE(m_commands.OnCommand(cmd::kUndeleteFeature));
    EXPECT_TRUE(LinesOf(m_store.Program())[0].deleted);
    // The selection is still 2 at this point. Had it been used again, feature 2 would have been
    // undeleted, so its remaining mark shows that the context number took precedence.
    EXPECT_TRUE(LinesOf(m_store.Program())[1].deleted);
    EXPECT_TRUE(m_dialogs.m_valueAsks.empty());
}

// Mixed edit sequences: after every step the results list and the 3-D view show the
// program, and the program read back from its file is the program.
TEST_F(EditCommandsTest, EditSequencesKeepListResultsViewAndFileInAgreement)
{
    using Op = std::function<void(EditCommandsTest&)>;
    // The factories capture by value because the operations run later, when the factories' own
    // parameters are gone. Each operation assigns m_values anew, so an answer left over from a
    // refused command does not reach the next one.
    auto insertAfter = [](int after, const char* label) {
        return Op([=](EditCommandsTest& t) {
            t.m_dialogs.m_values = {static_cast<double>(after)};
            t.m_commands.OnInsertFeature();
            // Stands in for a measurement during the insertion: the record gets its number from
            // the store, and AddFeature puts it at the insertion point instead of at the tail. The
            // insertion is closed again, so that the next operation starts without one.
            auto* f = new ent_tp;
            f->m_kind = Kind::Circle;
            f->m_label = label;
            f->m_featureNumber = t.m_store.TakeNextFeatureNumber();
            t.m_store.AddFeature(f);
            t.m_window.RebuildResultList(false); // the new feature's result lines, shown in place
            t.m_commands.EndInsertion();
        });
    };
    auto toggle = [](int number) {
        return Op([=](EditCommandsTest& t) {
            t.m_dialogs.m_values = {static_cast<double>(number)};
            t.m_commands.OnToggleDeleteFeature();
        });
    };
    auto move = [](int from, int after) {
        return Op([=](EditCommandsTest& t) {
            t.m_dialogs.m_values = {static_cast<double>(from), static_cast<double>(after)};
            t.m_commands.OnMoveFeature();
        });
    };
    // Goes through OnCommand rather than calling the undo directly, so the menu's enable rule is
    // part of the sequence.
    const Op undo = [](EditCommandsTest& t) { (void)t.m_commands.OnCommand(cmd::kUndo); };
    struct Case {
        const char* name;
        std::vector<Op> ops;
        std::vector<std::string> labels;
        std::vector<bool> deleted;
    };
    // In the last row n is inserted after 4 and moved after 1, giving a, n, b, c, d. Toggling 2
    // marks n, and two undos take d and c, which leaves a, n, b with n deleted. In the row with
    // two moves, a goes behind c and then, as number 3, behind d.
    const std::vector<Case> cases = {
        {"insert in the middle", {insertAfter(2, "n")}, {"a", "b", "n", "c", "d"}, {false, false, false, false, false}},
        {"insert, then undo takes the tail", {insertAfter(1, "n"), undo}, {"a", "n", "b", "c"}, {false, false, false, false}},
        {"delete and undelete", {toggle(2), toggle(3), toggle(2)}, {"a", "b", "c", "d"}, {false, false, true, false}},
        {"move forward then back", {move(1, 3), move(3, 4)}, {"b", "c", "d", "a"}, {false, false, false, false}},
        {"move to the front is refused outside the list", {move(4, 0)}, {"a", "b", "c", "d"}, {false, false, false, false}},
        {"delete, move the deleted one, undo",
         {toggle(2), move(2, 4), undo},
         {"a", "c", "d"},
         {false, false, false}},
        {"insert, move the new one, delete it, undo twice",
         {insertAfter(4, "n"), move(5, 1), toggle(2), undo, undo},
         {"a", "n", "b"},
         {false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_store.Program()->DeleteAllFeatures();
        m_store.Program()->m_featureList = new CObList;
        m_store.ResetNumbering();
        for (const char* label : {"a", "b", "c", "d"})
            Add(Kind::Point, label);
        // Add does not refresh the results list, so it is brought in line once before the first
        // operation.
        m_window.RebuildResultList(false);
        for (const Op& op : c.ops) {
            op(*this);
            // Compared after each operation and not only at the end, since a later rebuild could
            // hide a step that left the list out of date.
            EXPECT_EQ(m_host.m_results, LinesOf(m_store.Program())) << "results list after a step";
            EXPECT_EQ(SavedAndReopened(*m_store.Program()), LinesOf(m_store.Program())) << "file after a step";
        }
        EXPECT_EQ(Labels(), c.labels);
        std::vector<bool> deleted;
        std::vector<std::int32_t> numbers;
        for (const Line& line : LinesOf(m_store.Program())) {
            deleted.push_back(line.deleted);
            numbers.push_back(line.number);
        }
        EXPECT_EQ(deleted, c.deleted);
        // Gaps or repeats would break commands that look up a neighbour by number, as insertion
        // does with the number after its own.
        for (std::size_t i = 0; i < numbers.size(); ++i)
            EXPECT_EQ(numbers[i], static_cast<std::int32_t>(i + 1)) << "numbered in list order";
        EXPECT_EQ(m_store.LastFeatureNumber(), static_cast<std::int16_t>(numbers.size()));
    }
}

namespace {

// A record that refers to others: a recall names its source, a construction its operands.
void Recalls(ent_tp& recall, ent_tp& source)
{
    // Both sides of the link are set: the recall carries the source's id, and the source's count
    // goes up by one. The id is used rather than the feature number because numbers change when
    // records are moved.
    recall.m_creationCode = 'R';
    recall.m_referenceNumber = static_cast<std::int32_t>(source.GetId());
    source.AddReference();
}

void BuiltFrom(ent_tp& construction, std::initializer_list<ent_tp*> operands)
{
    // Each operand is added as a scalar of its own under the same attribute, so a construction can
    // name as many as it needs. The counts are raised along with it, as undo later lowers them for
    // the ids it finds there.
    if (!construction.m_attributes)
        construction.m_attributes = new CDataArray;
    for (ent_tp* operand : operands) {
        construction.m_attributes->AddScalar(attr::kReferencedFeature, static_cast<double>(operand->GetId()));
        operand->AddReference();
    }
}

} // namespace

// A record must stay behind everything it refers to. Moving the recall (3) after 1 would put it
// ahead of b and is refused. Moving c (4) after 2 still leaves a and b in front of it and is
// carried out, although it passes the recall, which has nothing to do with it.
TEST_F(EditCommandsTest, MoveKeepsEveryReferenceBehindWhatRefersToIt)
{
    struct Case {
        const char* name;
        int from;
        int after;
        std::vector<std::string> labels; ///< the order after the move
        std::vector<unsigned> messages;
    };
    // a, b, recall of b, circle c built from a and b, d
    const Case cases[] = {
        {"a recall before its source is refused", 3, 1, {"a", "b", "rcl b", "c", "d"}, {59220}},
        {"a source after its recall is refused", 2, 4, {"a", "b", "rcl b", "c", "d"}, {59220}},
        {"an operand after its construction is refused", 1, 4, {"a", "b", "rcl b", "c", "d"}, {59220}},
        {"a construction before an operand is refused", 4, 1, {"a", "b", "rcl b", "c", "d"}, {59220}},
        {"a recall further on is moved", 3, 5, {"a", "b", "c", "d", "rcl b"}, {}},
        {"a construction still after its operands is moved", 4, 2, {"a", "b", "c", "rcl b", "d"}, {}},
        {"a feature nothing refers to is moved", 5, 1, {"a", "d", "b", "rcl b", "c"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_store.Program()->DeleteAllFeatures();
        m_store.Program()->m_featureList = new CObList;
        m_store.ResetNumbering();
        m_dialogs.m_messages.clear();
        ent_tp* a = Add(Kind::Point, "a");
        ent_tp* b = Add(Kind::Point, "b");
        Recalls(*Add(Kind::Point, "rcl b"), *b);
        BuiltFrom(*Add(Kind::Circle, "c", 'C'), {a, b});
        Add(Kind::Point, "d");
        m_dialogs.m_values = {static_cast<double>(c.from), static_cast<double>(c.after)};
        m_commands.OnMoveFeature();
        EXPECT_EQ(Labels(), c.labels);
        EXPECT_EQ(m_dialogs.m_messages, c.messages);
    }
}

// A feature may move only among records of the same coordinate system. The sixth record is a
// comment, which is not measured and may therefore pass the system steps, and be passed, without
// changing a result.
TEST_F(EditCommandsTest, MoveKeepsEveryFeatureInTheCoordinateSystemItWasTaughtIn)
{
    struct Case {
        const char* name;
        int from;
        int after;
        std::vector<std::string> labels; ///< the order after the move
        std::string message;             ///< empty: moved without a word
    };
    // plane, origin, PCS 1, point, circle, comment; the origin and PCS steps make the system.
    const std::vector<std::string> kept = {"plane", "origin", "pcs", "point", "circle", "note"};
    // Where a move would pass both system steps, the message names step 3, whether the feature
    // goes forward from 1 or back from 4. In the fourth row the moved record is itself the step,
    // so the other text is used and the same number appears twice.
    const Case cases[] = {
        {"a point ahead of the system it was measured in is refused", 4, 1, kept,
         "You can not move feature 4 there !!!\nIt would pass step 3 \"PCS 1 Established\", which changes the part "
         "coordinate system: a run would measure and report it in another system than the one it was taught in."},
        {"a feature measured before the system moved into it is refused", 1, 3, kept,
         "You can not move feature 1 there !!!\nIt would pass step 3 \"PCS 1 Established\", which changes the part "
         "coordinate system: a run would measure and report it in another system than the one it was taught in."},
        {"a feature past only the origin step is refused, naming it", 1, 2, kept,
         "You can not move feature 1 there !!!\nIt would pass step 2 \"X Y Z Origin Set\", which changes the part "
         "coordinate system: a run would measure and report it in another system than the one it was taught in."},
        {"a system step moved past a feature is refused", 3, 4, kept,
         "You can not move step 3 there !!!\nStep 3 \"PCS 1 Established\" changes the part coordinate system: the "
         "features it would pass would be measured and reported in another system than the one they were taught in."},
        {"a feature moved within its system is moved", 5, 3, {"plane", "origin", "pcs", "circle", "point", "note"}, ""},
        {"a feature moved past a comment is moved", 4, 6, {"plane", "origin", "pcs", "circle", "note", "point"}, ""},
        {"a comment moved ahead of the system is moved", 6, 1, {"plane", "note", "origin", "pcs", "point", "circle"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_store.Program()->DeleteAllFeatures();
        m_store.Program()->m_featureList = new CObList;
        m_store.ResetNumbering();
        m_dialogs.m_messages.clear();
        m_dialogs.m_messageTexts.clear();
        Add(Kind::Plane, "plane");
        // The refusal quotes the step's text, so it is filled in as recorded; the kind of step is
        // given by its sub id.
        std::snprintf(Add(Kind::ProgramStep, "origin", 'M', ToInt(StepId::kPcsOriginXYZ))->m_geometry.step.text,
                      sizeof(StepGeometry::text), "X Y Z Origin Set");
        std::snprintf(Add(Kind::ProgramStep, "pcs", 'M', ToInt(StepId::kPcsComplete))->m_geometry.step.text,
                      sizeof(StepGeometry::text), "PCS 1 Established");
        Add(Kind::Point, "point");
        Add(Kind::Circle, "circle");
        Add(Kind::ProgramStep, "note", 'M', ToInt(StepId::kComment));
        // Building the program is not what is under test. Clearing the mark here means that only a
        // completed move can set it.
        m_document.GetProgram()->m_modified = 0;
        m_dialogs.m_values = {static_cast<double>(c.from), static_cast<double>(c.after)};
        m_commands.OnMoveFeature();
        EXPECT_EQ(Labels(), c.labels);
        // These refusals are formatted texts, so the list of plain message ids has to stay empty,
        // including for the allowed moves.
        EXPECT_TRUE(m_dialogs.m_messages.empty());
        EXPECT_EQ(m_dialogs.m_messageTexts, c.message.empty() ? std::vector<std::string>{}
                                                               : std::vector<std::string>{c.message});
        EXPECT_EQ(m_document.GetProgram()->m_modified != 0, c.message.empty());
    }
}

TEST_F(EditCommandsTest, UndoKeepsARecordThatARemainingRecordRefersTo)
{
    // An older file holds a recall before its source; the source is last.
    Add(Kind::Point, "a");
    // The recall is added first on purpose, so that the last record is one that an earlier,
    // remaining record refers to. Removing it would leave the recall naming an id that no longer
    // exists.
    ent_tp* recall = Add(Kind::Point, "rcl c");
    ent_tp* source = Add(Kind::Circle, "c");
    Recalls(*recall, *source);
    // The key is allowed more than the menu item, but not this: both ids are refused with message
    // 158, and the list stays whole.
    for (unsigned id : {cmd::kUndo, cmd::kUndoLastAction}) {
        SCOPED_TRACE(id);
        m_dialogs.m_messages.clear();
        EXPECT_FALSE(m_commands.OnUndoLastAction(id));
        EXPECT_EQ(Labels(), (std::vector<std::string>{"a", "rcl c", "c"}));
        EXPECT_EQ(m_dialogs.m_messages, std::vector<unsigned>{158});
    }
    EXPECT_EQ(m_store.LastFeatureNumber(), 3);
    // Read here because the program is emptied below, and the pointer must not be used after that.
    EXPECT_EQ(source->m_referenceCount, 1);

    // Moved after its recall and undone, as the operator did it: the move is refused, and
    // undo removes the recall, which gives its source back.
    m_store.Program()->DeleteAllFeatures();
    m_store.Program()->m_featureList = new CObList;
    m_store.ResetNumbering();
    m_dialogs.m_messages.clear();
    Add(Kind::Point, "a");
    ent_tp* b = Add(Kind::Circle, "b");
    Recalls(*Add(Kind::Circle, "rcl b"), *b);
    // Asks to put feature 3, the recall, after 1 and so ahead of b. The move is refused with 59220
    // and the order stays a, b, rcl b.
    m_dialogs.m_values = {3, 1};
    m_commands.OnMoveFeature();
    EXPECT_FALSE(m_commands.OnUndoLastAction(cmd::kUndo));
    EXPECT_EQ(Labels(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(b->m_referenceCount, 0);
    // Only the move's message is there: the undo that followed removed the recall without
    // complaint and lowered the count of b from 1 to 0.
    EXPECT_EQ(m_dialogs.m_messages, std::vector<unsigned>{59220});
}

// Complements the first undo table: here the records name what they refer to, and undo must lower
// exactly those counts instead of going by position in the list.
TEST_F(EditCommandsTest, UndoReleasesTheFeaturesTheRecordNames)
{
    struct Case {
        const char* name;
        std::function<void(EditCommandsTest&)> build;
        std::vector<int> referencesAfter; ///< of the remaining records, in order
    };
    const Case cases[] = {
        {"fitted circle releases all its operands",
         [](EditCommandsTest& t) {
             // Three operands, more than the pair released by position, so each of them must be
             // found through the ids: all go from 1 to 0.
             ent_tp* a = t.Add(Kind::Point, "a");
             ent_tp* b = t.Add(Kind::Point, "b");
             ent_tp* c = t.Add(Kind::Point, "c");
             BuiltFrom(*t.Add(Kind::Circle, "fit", 'F'), {a, b, c});
         },
         {0, 0, 0}},
        {"distance releases its operands, not the two last features",
         [](EditCommandsTest& t) {
             ent_tp* a = t.Add(Kind::Point, "a");
             ent_tp* b = t.Add(Kind::Point, "b");
             ent_tp* c = t.Add(Kind::Point, "c");
             ent_tp* d = t.Add(Kind::Point, "d");
             // The circle holds c and d, and the distance holds a and b. Releasing by position
             // would have touched d and the circle; releasing by id frees a and b and leaves c and
             // d at 1.
             BuiltFrom(*t.Add(Kind::Circle, "c from c, d", 'C'), {c, d});
             BuiltFrom(*t.Add(Kind::Distance, "dist", 'C'), {a, b});
         },
         {0, 0, 1, 1, 0}},
        {"recalled line releases its source",
         [](EditCommandsTest& t) {
             // The point between the line and its recall makes sure that the source is found by id
             // and not as the record just before.
             ent_tp* l = t.Add(Kind::Line, "l");
             t.Add(Kind::Point, "p");
             Recalls(*t.Add(Kind::Line, "rcl l"), *l);
         },
         {0, 0}},
        {"recalled distance releases its source only",
         [](EditCommandsTest& t) {
             ent_tp* a = t.Add(Kind::Point, "a");
             ent_tp* b = t.Add(Kind::Point, "b");
             ent_tp* d = t.Add(Kind::Distance, "dist", 'C');
             // The distance holds a and b, and its recall holds only the distance. Undoing the
             // recall frees the distance alone, so a and b stay at 1 because the distance still
             // uses them.
             BuiltFrom(*d, {a, b});
             Recalls(*t.Add(Kind::Distance, "rcl dist"), *d);
         },
         {1, 1, 0}},
        {"origin step naming its datum releases it",
         [](EditCommandsTest& t) {
             ent_tp* a = t.Add(Kind::Circle, "a");
             a->AddReference();
             t.Add(Kind::Circle, "b");
             ent_tp* step = t.Add(kStep, "origin", 'M', 133);
             // The second slot is 0 and names no datum. Step 133 without any id would release b,
             // the record just before it; with this id it releases a.
             const std::uint32_t ids[2] = {a->GetId(), 0};
             SetDatumIds(*step, ids);
         },
         {0, 0}},
        {"PCS origin point names a system, not a feature",
         [](EditCommandsTest& t) {
             ent_tp* a = t.Add(Kind::Point, "a");
             Recalls(*t.Add(Kind::Point, "rcl a"), *a);
             // Its reference number deliberately equals the id of a. Treating it as a feature
             // reference would lower a to 0, although the recall still holds it, so the expected
             // count is 1.
             t.Add(Kind::Point, "origin", 'P')->m_referenceNumber = static_cast<std::int32_t>(a->GetId());
         },
         {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_store.Program()->DeleteAllFeatures();
        m_store.Program()->m_featureList = new CObList;
        m_store.ResetNumbering();
        c.build(*this);
        const int before = Count();
        EXPECT_FALSE(m_commands.OnUndoLastAction(cmd::kUndo));
        // In this table every last record goes alone, so any further loss would show up here
        // before the counts are compared.
        EXPECT_EQ(Count(), before - 1);
        std::vector<int> references;
        for (POSITION pos = m_store.Program()->m_featureList->GetHeadPosition(); pos;)
            references.push_back(static_cast<ent_tp*>(m_store.Program()->m_featureList->GetNext(pos))->m_referenceCount);
        EXPECT_EQ(references, c.referencesAfter);
    }
}
