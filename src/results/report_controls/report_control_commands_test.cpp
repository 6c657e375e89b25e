// The report controls with a scripted host and operator: when they are offered, the
// report offsets dialog, the feature name, the report filter, the Report Control Center
// and its steps, the inserted steps and the tag defaults.
#include "results/report_controls/report_control_commands.h"

#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/main_object.h"
#include "model/measure_globals.h"
#include "model/option_bits.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "results/report_controls/apply_offset.h"
#include "results/report_controls/feat_default_tags.h"
#include "results/report_controls/feat_label.h"
#include "results/report_controls/print_exception.h"
#include "results/report_controls/print_options.h"
#include "results/report_controls/report_control_host.h"
#include "results/report_controls/report_control_test_support.h"
#include "results/report_controls/report_filter.h"
#include "results/result_test_support.h"
#include "support/stored_word.h"
#include "support/fake_services.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using resulttest::MakeFeature;
using reporttest::ScriptedControlHost;

namespace {

// The fixture lends its fakes to one ReportControlCommands. m_commands is declared last, so it is
// destroyed first, while the document, window and run it works with still exist. m_host is a
// borrowed pointer into the host that m_commands owns, so it must not be used once m_commands is
// gone.
class ReportControlCommandsTest : public resulttest::ResultsTestBase {
protected:
    void SetUp() override
    {
        ResultsTestBase::SetUp();
        // The tag defaults are read from and written to the profile, so it is pointed at a
        // temporary folder before any command runs.
        SetProfileFolder(testsupport::MakeTempDir("report-controls"));
        // The texts the dialogs are expected to show, such as "1.0000", rely on four decimals.
        g_globalData.Display().SetPrecision(4);
        auto host = std::make_unique<ScriptedControlHost>();
        // The raw pointer has to be taken here, because the unique_ptr is moved into the commands
        // below and is null afterwards.
        m_host = host.get();
        // With this hook a test can tell whether a command saved the scroll position before the
        // rebuild and set it again afterwards; without it the position would stay put by itself.
        m_window.m_onRebuild = [this] { m_host->top = 0; }; // a rebuild scrolls the list back
        m_commands =
            std::make_unique<ReportControlCommands>(std::move(host), m_document, m_window, m_dialogs, m_run, m_measured);
        // The print switches are global and outlive a test, so they are set to the full report
        // here and again in TearDown.
        g_globalData.Print().PrintAll();
    }
    void TearDown() override
    {
        // The option flags are global too. A lock left on by one test would disable the offset,
        // name and step commands in the next.
        g_optionFlags.ClearOption(optionbit::kEditLock);
        g_globalData.Print().PrintAll();
        SetProfileFolder("");
        ResultsTestBase::TearDown();
    }
    // Gives the feature to the program's list and returns a reference to it, so a test can go on
    // setting it up and later check what was stored. The document gets its program here, so a test
    // that adds no feature leaves m_document.m_program as it was.
    ent_tp& Add(std::unique_ptr<ent_tp> f)
    {
        if (!m_program.m_featureList)
            m_program.m_featureList = new CObList;
        ent_tp& ref = *f;
        // The list holds plain pointers, so the unique_ptr lets go of the feature here and the
        // returned reference stays good after the call.
        m_program.m_featureList->AddTail(f.release());
        m_document.m_program = &m_program;
        // The highest number is simply that of the last feature added, so features must be added
        // in ascending order unless the test sets it itself.
        m_host->highest = ref.m_featureNumber;
        return ref;
    }

    MainObject m_program;
    testsupport::FakeProgramDocument m_document;
    testsupport::FakeMainWindowService m_window;
    testsupport::FakeOperatorDialogs m_dialogs;
    ScriptedControlHost* m_host = nullptr;
    testsupport::FakeRunProgress m_run;
    testsupport::FakeMeasuredCommand m_measured;
    std::unique_ptr<ReportControlCommands> m_commands;

    /// The codes of the program steps asked of the document, in order.
    [[nodiscard]] std::vector<int> StepCodes() const
    {
        // Codes are copied in the order in which the steps were requested, so tests can compare
        // the whole sequence at once.
        std::vector<int> codes;
        for (const auto& step : m_document.m_steps)
            codes.push_back(step.code);
        return codes;
    }
};

// The edit lock blocks what changes the program but leaves the filter and the Report Control
// Center usable, while a run blocks both groups. The tag defaults stay enabled in all three cases.
TEST_F(ReportControlCommandsTest, ChangingCommandsAreRefusedUnderTheEditLockAndInARun)
{
    Add(MakeFeature(Kind::Circle, 1, '2'));
    struct Case {
        const char* name;
        bool editLock;
        bool running;
        bool changing;   ///< offsets, names and steps
        bool filter;     ///< filter and Report Control Center
    };
    const Case cases[] = {{"free", false, false, true, true},
                          {"edit lock", true, false, false, true},
                          {"run", false, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_optionFlags.SetOption(optionbit::kEditLock, c.editLock);
        m_run.running = c.running;
        for (unsigned id : {cmd::kApplyReportOffset, cmd::kFeatureLabel, cmd::kConciseReport, cmd::kInsertSaveStep,
                            cmd::kInsertSaveStepAlt}) {
            // The flag starts as the opposite of the expected answer, so a handler that returns
            // true without setting it fails the next check.
            bool enabled = !c.changing;
            EXPECT_TRUE(m_commands->OnUpdateCommand(id, enabled)) << id;
            EXPECT_EQ(enabled, c.changing) << id;
        }
        for (unsigned id : {cmd::kApplyFilters, cmd::kReportControlCenter}) {
            bool enabled = !c.filter;
            EXPECT_TRUE(m_commands->OnUpdateCommand(id, enabled));
            EXPECT_EQ(enabled, c.filter) << id;
        }
        bool enabled = false;
        EXPECT_TRUE(m_commands->OnUpdateCommand(cmd::kFeatureTagDefaults, enabled));
        EXPECT_TRUE(enabled);
        if (!c.changing) {
            // The handlers refuse too: any dialog would be a script error.
            CScriptedDriver script;
            // The script has no dialog prepared, so a handler that opened one would be reported.
            // The concise report asks for no dialog but adds a step, which is why the step list is
            // checked as well.
            for (unsigned id : {cmd::kApplyReportOffset, cmd::kFeatureLabel, cmd::kConciseReport})
                EXPECT_TRUE(m_commands->OnCommand(id));
            EXPECT_TRUE(script.Errors().empty());
            EXPECT_TRUE(m_document.m_steps.empty());
        }
    }
    bool enabled = true;
    // False means that the id does not belong to the report controls, as opposed to true with
    // enabled set to false, which means known but unavailable.
    EXPECT_FALSE(m_commands->OnUpdateCommand(cmd::kFileSave, enabled));
}

// Walks through one session of the offsets dialog: live read-outs while typing, a switch to
// features that cannot take an offset, then the store on OK and what follows from it.
TEST_F(ReportControlCommandsTest, OffsetsDialogShowsTheGroupsAndStoresTheOffsets)
{
    // A point with plane code A and no polar flag gets only the X and Y groups, so Z has no edit
    // in the dialog.
    ent_tp& point = Add(MakeFeature(Kind::Point, 1, 'A', 1.0, 2.0, 0.0));
    // Slot 2 belongs to the Z group, which does not apply to this point. Storing skips groups that
    // do not apply, so 0.3 must still be there at the end.
    point.m_reportOffsets[2] = 0.3; // from an earlier display mode
    ent_tp& deleted = Add(MakeFeature(Kind::Circle, 2, '2'));
    // GetOffsetGroups returns no applicable group for a deleted feature, which leaves the dialog
    // nothing to edit.
    deleted.m_formatFlags.SetFormat(formatbit::kDeleted);
    m_document.m_contextFeatureNumber = 1;
    // Overrides the 2 that Add left, so number 3 lies within the range of the program but finds no
    // feature.
    m_host->highest = 3; // feature 3 is not in the program
    // Any value other than 0 would do, since the rebuild hook in SetUp resets the position to 0.
    m_host->top = 7;
    using D = CApplyOffset;
    CScriptedDriver script;
    script.OnDialog(D::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(D::kFeatureNumber), "1");
        for (int i = 0; i < kOffsetGroupCount; ++i)
            EXPECT_EQ(d.IsVisible(D::kOffset[i]), i < 2) << i; // X and Y only
        EXPECT_EQ(d.Text(D::kActual[0]), "1.0000");
        EXPECT_EQ(d.Text(D::kOffset[0]), "0.0000");
        d.Type(D::kOffset[0], "0.25");
        // The reported value follows each edit without a button: actual 1.0 plus offset 0.25 gives
        // 1.2500.
        EXPECT_EQ(d.Text(D::kReported[0]), "1.2500");
        d.Type(D::kOffset[1], "abc"); // no number: no reported value
        EXPECT_EQ(d.Text(D::kReported[1]), "");
        d.Type(D::kOffset[1], "");    // blank: no offset
        EXPECT_EQ(d.Text(D::kReported[1]), "2.0000");
        // Feature 2 is deleted, feature 3 missing: nothing to store.
        d.Type(D::kFeatureNumber, "2");
        EXPECT_EQ(d.Text(D::kDescription), "N/A to Apply a Offset.");
        EXPECT_FALSE(d.IsEnabled(D::kModify));
        EXPECT_FALSE(d.IsEnabled(IDOK));
        EXPECT_FALSE(d.IsVisible(D::kOffset[0]));
        d.Type(D::kFeatureNumber, "3");
        EXPECT_FALSE(d.IsEnabled(IDOK));
        // Going back to a usable feature must enable OK again, or the two unusable features before
        // it would have locked the dialog for good.
        d.Type(D::kFeatureNumber, "1");
        EXPECT_TRUE(d.IsEnabled(IDOK));
        d.Type(D::kOffset[0], "0.25");
        d.Click(IDOK);
    });
    EXPECT_TRUE(m_commands->OnCommand(cmd::kApplyReportOffset));
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(point.m_reportOffsets[0], 0.25);
    EXPECT_EQ(point.m_reportOffsets[1], 0.0);
    EXPECT_EQ(point.m_reportOffsets[2], 0.3);
    // Bit 0 is the mark of the X group, set because its stored offset is not zero.
    EXPECT_TRUE(point.m_offsetFlags.IsBitSet(0));
    // Typing and changing features rebuild nothing; the single rebuild comes from the store on OK.
    EXPECT_EQ(static_cast<int>(m_window.m_rebuilds.size()), 1);
    EXPECT_EQ(m_host->top, 7); // the list keeps its place
    EXPECT_EQ(m_window.m_barUpdates, std::vector<unsigned>{310});
}

// Zero All only empties the edits, so Cancel can still drop it. Modify stores at once, and a later
// Cancel does not take that back.
TEST_F(ReportControlCommandsTest, ZeroAllThenCancelChangesNothingAndModifyStaysStored)
{
    // Plane code 6 on a point means the X axis alone, so the first group is the one to edit.
    ent_tp& point = Add(MakeFeature(Kind::Point, 1, '6', 1.0));
    point.m_reportOffsets[0] = 0.1;
    using D = CApplyOffset;
    CScriptedDriver script;
    script.OnDialog(D::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(D::kOffset[0]), "0.1000");
        d.Click(D::kZeroAll);
        // Zero All leaves the edit blank instead of writing 0.0000; a blank counts as no offset,
        // so the reported value falls back to the actual 1.0000.
        EXPECT_EQ(d.Text(D::kOffset[0]), "");
        EXPECT_EQ(d.Text(D::kReported[0]), "1.0000");
        d.Click(IDCANCEL);
    });
    m_commands->OnApplyReportOffset(); // from the main window: the highest number
    EXPECT_EQ(point.m_reportOffsets[0], 0.1);
    EXPECT_EQ(static_cast<int>(m_window.m_rebuilds.size()), 0);

    // The first dialog has closed, so a new script is set for the same dialog id before the
    // command runs again.
    script.OnDialog(D::IDD, [](CDialogScript& d) {
        d.Type(D::kOffset[0], "0.2");
        d.Click(D::kModify);
        d.Click(IDCANCEL);
    });
    m_commands->OnApplyReportOffset();
    EXPECT_EQ(point.m_reportOffsets[0], 0.2);
    // The dialog ended with Cancel, yet the views are rebuilt once because Modify had already
    // changed the feature.
    EXPECT_EQ(static_cast<int>(m_window.m_rebuilds.size()), 1);
    EXPECT_TRUE(script.Errors().empty());
}

// Offsets are all or nothing: when one edit holds no valid number, neither is stored, the dialog
// stays open and the focus goes to the first bad edit.
TEST_F(ReportControlCommandsTest, OffsetTextThatIsNotOneNumberShowsNoValueAndIsRefused)
{
    // Actual X is 9.5 and Y is 2.0, so offsets 1.5 and -0.25 must read 11.0000 and 1.7500.
    ent_tp& point = Add(MakeFeature(Kind::Point, 1, 'A', 9.5, 2.0, 0.0));
    m_document.m_contextFeatureNumber = 1;
    using D = CApplyOffset;
    struct Case {
        const char* name;
        const char* x;
        const char* y;
        const char* reportedX; ///< the live read-outs: actual plus offset, or none
        const char* reportedY;
        UINT button;
        UINT refused; ///< the edit named (focused), 0 when stored
    };
    // When both edits are bad, X is the one named. A blank is not an error: in the third case Y is
    // empty and reads 2.0000, and only X with its two points is refused. The last case shows that
    // blanks around a number are accepted.
    const Case cases[] = {
        {"a decimal comma and a word at OK", "1,5", "abc", "", "", IDOK, D::kOffset[0]},
        {"a word after a good number at OK", "1.5", "abc", "11.0000", "", IDOK, D::kOffset[1]},
        {"two points at Modify", "1.2.3", "", "", "2.0000", D::kModify, D::kOffset[0]},
        {"letters after the number at Modify", "0.5", "2mm", "10.0000", "", D::kModify, D::kOffset[1]},
        {"whole numbers are stored", "1.5", " -0.25 ", "11.0000", "1.7500", IDOK, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from zero offsets, so a value found afterwards can only come from that
        // case.
        point.m_reportOffsets[0] = point.m_reportOffsets[1] = 0.0;
        CScriptedDriver script;
        script.OnDialog(D::IDD, [&](CDialogScript& d) {
            d.Type(D::kOffset[0], c.x);
            d.Type(D::kOffset[1], c.y);
            EXPECT_EQ(d.Text(D::kReported[0]), c.reportedX);
            EXPECT_EQ(d.Text(D::kReported[1]), c.reportedY);
            d.Click(c.button);
            // A refusal leaves the dialog open, so the script has to cancel it for the command to
            // return.
            if (c.refused != 0) {
                EXPECT_TRUE(d.IsOpen());
                EXPECT_EQ(script.LastMessage(), "Please enter a number.");
                EXPECT_EQ(d.FocusId(), c.refused);
                d.Click(IDCANCEL);
            }
        });
        m_commands->OnApplyReportOffset();
        EXPECT_TRUE(script.Errors().empty());
        if (c.refused != 0) {
            // X must stay zero even where its own text was good, as with 1.5 beside abc, since the
            // refusal of Y stops the whole store.
            EXPECT_EQ(point.m_reportOffsets[0], 0.0);
            EXPECT_EQ(point.m_reportOffsets[1], 0.0);
        } else {
            EXPECT_EQ(point.m_reportOffsets[0], 1.5);
            EXPECT_EQ(point.m_reportOffsets[1], -0.25);
        }
    }
}

// An emptied edit with OK is not a way to delete a name; only the Remove button does that. Blanks
// do count as text and are stored.
TEST_F(ReportControlCommandsTest, FeatureNameIsKeptRemovedOrStoredAsTyped)
{
    ent_tp& circle = Add(MakeFeature(Kind::Circle, 1, '2'));
    circle.m_label = "BORE";
    m_document.m_contextFeatureNumber = 1;
    struct Case {
        const char* name;
        const char* typed; ///< null: Remove
        UINT button;
        const char* label;
    };
    // The rows build on each other, because the label carries over from one to the next. The
    // cancel row expects DATUM A only because the row before stored it, so the order must be kept.
    const Case cases[] = {{"emptied and OK keeps the name", "", IDOK, "BORE"},
                          {"blanks are stored as typed", "  ", IDOK, "  "},
                          {"a new name", "DATUM A", IDOK, "DATUM A"},
                          {"cancel", "OTHER", IDCANCEL, "DATUM A"},
                          {"remove", nullptr, CFeatLabel::kRemove, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedDriver script;
        script.OnDialog(CFeatLabel::IDD, [&](CDialogScript& d) {
            EXPECT_EQ(d.ShownText(CFeatLabel::kNumber), "1") << "the dialog names the feature it edits";
            // Typing a letter and deleting it makes the edit empty by the operator's own keys,
            // which is a different case from never touching it.
            if (c.typed && !*c.typed) {
                d.Type(CFeatLabel::kName, "x");
                d.PressKey(VK_BACK, CFeatLabel::kName);
                EXPECT_EQ(d.Text(CFeatLabel::kName), "");
            } else if (c.typed) {
                d.Type(CFeatLabel::kName, c.typed);
            }
            d.Click(c.button);
        });
        m_commands->OnCommand(cmd::kFeatureLabel);
        EXPECT_TRUE(script.Errors().empty());
        EXPECT_EQ(circle.m_label, c.label);
    }
    // The edit takes 75 characters.
    CScriptedDriver script;
    script.OnDialog(CFeatLabel::IDD, [](CDialogScript& d) {
        // Of 80 typed characters the edit keeps 75, and the same 75 must arrive in the label.
        d.Type(CFeatLabel::kName, std::string(80, 'N'));
        EXPECT_EQ(d.Text(CFeatLabel::kName).size(), 75u);
        d.Click(IDOK);
    });
    m_commands->OnCommand(cmd::kFeatureLabel);
    EXPECT_EQ(circle.m_label, std::string(75, 'N'));
}

// The dialog owns only the low half of the filter word. The upper half has to survive OK, and
// Cancel has to leave the whole word alone.
TEST_F(ReportControlCommandsTest, FilterWritesItsSixteenBitsAndKeepsTheRest)
{
    // Starts from 0x0005FFFF: all sixteen boxes on, plus two bits in the upper half that no box
    // shows.
    g_reportFilter = testsupport::StoredWord<ReportFlags>(0x00050000u | 0xFFFFu);
    CScriptedDriver script;
    script.OnDialog(CReportFilter::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.GetCheck(CReportFilter::kBox[15]), BST_CHECKED);
        d.Click(CReportFilter::kClearAll);
        d.Click(CReportFilter::kBox[10]); // Bisects
        d.Click(IDOK);
    });
    m_commands->OnCommand(cmd::kApplyFilters);
    // Box 10 is 1 shifted left by 10, or 0x0400. Together with the kept upper half this makes
    // 0x00050400.
    EXPECT_EQ(g_reportFilter.GetWord(), 0x00050000u | 0x0400u);
    EXPECT_EQ(static_cast<int>(m_window.m_rebuilds.size()), 1);
    EXPECT_EQ(m_host->zooms, 1);

    script.OnDialog(CReportFilter::IDD, [](CDialogScript& d) {
        d.Click(CReportFilter::kSelectAll);
        d.Click(IDCANCEL);
    });
    m_commands->OnCommand(cmd::kApplyFilters);
    // Select All had set every box, but Cancel never reaches OnOK, so the word is the one stored
    // by the first dialog and no second rebuild follows.
    EXPECT_EQ(g_reportFilter.GetWord(), 0x00050000u | 0x0400u);
    EXPECT_EQ(static_cast<int>(m_window.m_rebuilds.size()), 1);
}

// The three switches give eight combinations, each with a step code of its own. The codes follow
// no arithmetic pattern, so every combination is listed.
TEST_F(ReportControlCommandsTest, ReportStepCodesFollowTheChosenSwitches)
{
    struct Case {
        bool tags, oot, spc;
        unsigned code;
    };
    const Case cases[] = {{false, false, false, 1423}, {true, false, false, 40052}, {false, true, false, 180},
                          {false, false, true, 40028}, {true, true, false, 199},    {true, false, true, 200},
                          {false, true, true, 201},    {true, true, true, 203}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(ReportStepCode(c.tags, c.oot, c.spc), c.code);
    }
}

// The switches act as soon as a box is clicked, without waiting for OK. Cancel does not go back to
// the state at opening but to the full report.
TEST_F(ReportControlCommandsTest, ControlCenterSetsTheSwitchesAtOnceAndAttachesTheStep)
{
    Add(MakeFeature(Kind::Circle, 1, '2'));
    using D = CPrintOptions;
    CScriptedDriver script;
    script.OnDialog(D::IDD, [&](CDialogScript& d) {
        // The full report is checked at opening because SetUp called PrintAll.
        EXPECT_EQ(d.GetCheck(D::kFullReport), BST_CHECKED);
        d.Click(D::kOutOfTolerance);
        EXPECT_TRUE(g_globalData.Print().OutOfTolOnly());
        // Asking for out-of-tolerance results also turns tolerancing on in the display settings.
        EXPECT_TRUE(g_globalData.Display().TolerancingOn());
        EXPECT_EQ(d.GetCheck(D::kFullReport), BST_UNCHECKED);
        d.Click(D::kTags);
        EXPECT_TRUE(g_globalData.Print().TaggedOnly());
        d.Click(D::kPrintReport);
        // Printing leaves the dialog open, so a step can still be attached in the same session.
        EXPECT_TRUE(d.IsOpen());
        d.Click(D::kAttachStep);
    });
    m_commands->OnCommand(cmd::kReportControlCenter);
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(m_host->prints, 1);
    EXPECT_EQ(m_host->ootClears, 1);
    // Tags and out of tolerance without SPC give code 199, as in the table of the test above.
    EXPECT_EQ(StepCodes(), std::vector<int>{199});
    EXPECT_GE(static_cast<int>(m_window.m_rebuilds.size()), 3); // each box, and the print
    EXPECT_TRUE(g_globalData.Print().OutOfTolOnly() && g_globalData.Print().TaggedOnly());

    // Cancel puts back the full report.
    script.OnDialog(D::IDD, [](CDialogScript& d) {
        // The switches outlived the first dialog, so the second one opens with the box already
        // checked.
        EXPECT_EQ(d.GetCheck(D::kOutOfTolerance), BST_CHECKED);
        d.Click(D::kSpcTags);
        d.Click(IDCANCEL);
    });
    m_commands->OnCommand(cmd::kReportControlCenter);
    // All filtering is gone, including the two switches that were on before this dialog opened.
    EXPECT_FALSE(g_globalData.Print().Filtering());
    // Cancel attaches nothing; the one step is still that of the first dialog.
    EXPECT_EQ(m_document.m_steps.size(), 1u);

    // During a run no dialog: a full-report step; the SPC switch stays.
    g_globalData.Print().SetTaggedOnly(true);
    g_globalData.Print().SetSpcTaggedOnly(true);
    m_run.running = true;
    // The update handler disables this command during a run, so the handler is called directly.
    m_commands->OnReportControlCenter();
    // The step is the full report, 1423, although the tag and SPC switches were on when the
    // command was called.
    EXPECT_EQ(StepCodes().back(), 1423);
    EXPECT_FALSE(g_globalData.Print().TaggedOnly());
    EXPECT_TRUE(g_globalData.Print().SpcTaggedOnly());
    EXPECT_TRUE(script.Errors().empty());
}

// The three insert commands share one path and differ only in the step code they ask for.
TEST_F(ReportControlCommandsTest, InsertedStepsAreShownAndSaved)
{
    Add(MakeFeature(Kind::Circle, 1, '2'));
    // Each step is stored with the value 1 and no text, becomes the command being measured
    // and shows its result line.
    std::vector<std::unique_ptr<ent_tp>> made;
    // The test owns the made features through this vector and hands the document plain pointers.
    // They have to live until the shown list is compared below.
    m_document.m_makeStep = [&](int, double, const std::string&) {
        made.push_back(std::make_unique<ent_tp>());
        return made.back().get();
    };
    for (unsigned id : {cmd::kConciseReport, cmd::kInsertSaveStepAlt, cmd::kInsertSaveStep}) {
        EXPECT_TRUE(m_commands->OnCommand(id));
        // The command being measured is recorded under the command id, while the stored step
        // carries its own code.
        EXPECT_EQ(m_measured.command, static_cast<std::int32_t>(id));
    }
    // The codes stand in the same order as the ids in the loop above: concise report, alternate
    // save step, save step.
    EXPECT_EQ(StepCodes(), (std::vector<int>{642, 1422, 135}));
    for (const auto& step : m_document.m_steps) {
        EXPECT_EQ(step.value, 1.0);
        EXPECT_TRUE(step.text.empty());
    }
    // Stops the test here if a step was not made, since the next line indexes all three.
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(m_window.m_shown, (std::vector<ent_tp*>{made[0].get(), made[1].get(), made[2].get()}));
}

TEST_F(ReportControlCommandsTest, TagDefaultsReadAbsentKeysAsOnAndWriteOnlyOnOk)
{
    CScriptedDriver script;
    script.OnDialog(CFeatDefaultTags::IDD, [](CDialogScript& d) {
        for (const TagDefaultKey& k : kTagDefaultKeys)
            EXPECT_EQ(d.GetCheck(k.box), BST_CHECKED) << k.key;
        d.Click(5061); // Cyl Size
        d.Click(IDCANCEL);
    });
    m_commands->OnCommand(cmd::kFeatureTagDefaults);
    // The fallback of -1 comes back only when the key does not exist, so this shows that Cancel
    // wrote nothing, not even the value already on screen.
    EXPECT_EQ(GetProfileInt(kTagDefaultsSection, "Cyl Size", -1), -1);

    script.OnDialog(CFeatDefaultTags::IDD, [](CDialogScript& d) {
        d.Click(5061);
        d.Click(IDOK);
    });
    m_commands->OnCommand(cmd::kFeatureTagDefaults);
    // An absent key reads as on, so the single click turned the box off and OK stored that.
    EXPECT_FALSE(GetTagDefault("Cyl Size"));
    // This box was never touched, yet its key now holds 1: OK writes the boxes left alone as well
    // as the changed one.
    EXPECT_EQ(GetProfileInt(kTagDefaultsSection, "Cyl Loc", -1), 1);
    EXPECT_TRUE(script.Errors().empty());
}

// Auto PE tags the rows the feature has, stores them at once and steps to the next feature that
// can be tagged. Typing another number drops unstored clicks.
TEST_F(ReportControlCommandsTest, FeatureTagsAutoPeTagsThePresentRowsAndMovesOn)
{
    ent_tp& point = Add(MakeFeature(Kind::Point, 1, 'A', 1.0, 2.0));
    point.m_formatFlags.SetFormat(formatbit::kBilateral);
    ent_tp& constructed = Add(MakeFeature(Kind::Circle, 2, '2'));
    // This creation code is what makes Auto PE pass over feature 2, which is otherwise an ordinary
    // circle like feature 5.
    constructed.m_creationCode = 'C';
    Add(MakeFeature(Kind::Angle, 3, '5'));
    ent_tp& deleted = Add(MakeFeature(Kind::Circle, 4, '2'));
    deleted.m_formatFlags.SetFormat(formatbit::kDeleted);
    ent_tp& circle = Add(MakeFeature(Kind::Circle, 5, '2'));
    circle.m_formatFlags.SetFormat(formatbit::kBilateral);
    m_document.m_contextFeatureNumber = 1;
    using D = CPrintException;
    CScriptedDriver script;
    script.OnDialog(D::IDD, [&](CDialogScript& d) {
        // Plane code A gives the point an X and a Y row but no Z row, so Auto PE has two rows to
        // tag.
        EXPECT_TRUE(d.IsEnabled(D::kPeBox[kTagX]));
        EXPECT_TRUE(d.IsEnabled(D::kPeBox[kTagY]));
        EXPECT_FALSE(d.IsEnabled(D::kPeBox[kTagZ]));
        d.Click(D::kAutoPe);
        EXPECT_EQ(d.Text(D::kNumber), "5"); // past the constructed, angle and deleted features
        EXPECT_TRUE(d.IsEnabled(D::kPeBox[kTagSize]));
        // A box checked, then away and back: the stored state shows.
        d.Click(D::kPeBox[kTagSize]);
        // Leaving for feature 1 and coming back reloads feature 5 from what is stored, so the size
        // box clicked above is unchecked again.
        d.Type(D::kNumber, "1");
        d.Type(D::kNumber, "5");
        EXPECT_EQ(d.GetCheck(D::kPeBox[kTagSize]), BST_UNCHECKED);
        d.Type(D::kNumber, "4");
        EXPECT_FALSE(d.IsEnabled(D::kPeBox[kTagX])); // deleted: nothing to tag
        d.Type(D::kNumber, "5");
        d.Click(D::kSpcBox[kTagX]);
        d.Click(IDOK);
    });
    m_commands->OnCommand(cmd::kFeatureTags);
    EXPECT_TRUE(script.Errors().empty());
    // X is 0x1 and Y is 0x2; 0x400 is the summary bit that goes with any tag, giving 0x403.
    EXPECT_EQ(point.m_printFlags.GetWord(), 0x1u | 0x2u | 0x400u);
    EXPECT_EQ(point.m_spcFlags.GetWord(), 0u);
    EXPECT_EQ(circle.m_spcFlags.GetWord(), 0x1u); // OK stores the feature on view
    // The size tag clicked earlier was discarded by the change of feature, so OK had no PE tag to
    // store.
    EXPECT_EQ(circle.m_printFlags.GetWord(), 0u);
}

// The dialog opens on the context menu's feature if there is one, else on the selected one, else
// on the highest number.
TEST_F(ReportControlCommandsTest, FeatureTagsOpenOnTheChosenFeature)
{
    Add(MakeFeature(Kind::Point, 1, 'A', 1.0, 2.0));
    Add(MakeFeature(Kind::Circle, 2, '2'));
    Add(MakeFeature(Kind::Circle, 3, '2'));
    struct Case { const char* name; int context; int selected; const char* shown; };
    // Zero means no choice. With context 2 and selection 1 the dialog shows 2; with context 0 it
    // shows 1; with both 0 it falls back to 3, the last feature added.
    const Case cases[] = {
        {"nothing chosen: the last feature", 0, 0, "3"},
        {"one feature selected in the list or the 3-D view", 0, 1, "1"},
        {"the line the context menu was opened on wins", 2, 1, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_document.m_contextFeatureNumber = c.context;
        m_host->selected = c.selected;
        // The text is copied out of the dialog, because it can no longer be read once the command
        // has returned.
        std::string shown;
        CScriptedDriver script;
        script.OnDialog(CPrintException::IDD, [&shown](CDialogScript& d) {
            shown = d.Text(CPrintException::kNumber);
            d.Click(IDCANCEL);
        });
        m_commands->OnCommand(cmd::kFeatureTag);
        EXPECT_TRUE(script.Errors().empty());
        EXPECT_EQ(shown, c.shown);
    }
}

// Clear writes to the feature immediately, so the Cancel that follows has nothing left to undo.
TEST_F(ReportControlCommandsTest, FeatureTagsClearThenCancelKeepsTheWordsCleared)
{
    ent_tp& point = Add(MakeFeature(Kind::Point, 1, 'A'));
    // 0x403 is the X and Y tags with the summary bit, the same word that Auto PE builds.
    point.m_printFlags = testsupport::StoredWord<PEflags>(0x403u);
    point.m_spcFlags = testsupport::StoredWord<SPCflags>(0x3u);
    point.m_offsetFlags = testsupport::StoredWord<Offflags>(0x1u);
    CScriptedDriver script;
    script.OnDialog(CPrintException::IDD, [](CDialogScript& d) {
        d.Click(CPrintException::kClear);
        EXPECT_EQ(d.GetCheck(CPrintException::kPeBox[kTagX]), BST_UNCHECKED);
        d.Click(IDCANCEL);
    });
    m_commands->OnCommand(cmd::kFeatureTag);
    EXPECT_EQ(point.m_printFlags.GetWord(), 0u);
    EXPECT_EQ(point.m_spcFlags.GetWord(), 0u);
    // Clear covers the offset marks as well as the two tag words.
    EXPECT_EQ(point.m_offsetFlags.GetWord(), 0u);
    EXPECT_EQ(static_cast<int>(m_window.m_rebuilds.size()), 0); // cancelled: the caller does nothing more
    EXPECT_TRUE(script.Errors().empty());
}

// Apply Tags replaces the tags with the profile's defaults and stores them at once, so Cancel
// keeps the result. The summary bit must follow the new tags and not remain from the old ones.
TEST_F(ReportControlCommandsTest, ApplyTagsUsesTheDefaultsAndRecomputesTheSummaryBit)
{
    ent_tp& circle = Add(MakeFeature(Kind::Circle, 1, '2'));
    circle.m_formatFlags.SetFormat(formatbit::kBilateral);
    circle.m_printFlags = testsupport::StoredWord<PEflags>(0x8u | 0x400u);
    // The zeros have to be written out, since an absent key reads as on. A failed write would
    // therefore tag the circle, which is why the test stops if either write fails.
    ASSERT_TRUE(WriteProfileInt(kTagDefaultsSection, "Circle Loc", 0));
    ASSERT_TRUE(WriteProfileInt(kTagDefaultsSection, "Circle Size", 0));
    CScriptedDriver script;
    script.OnDialog(CPrintException::IDD, [](CDialogScript& d) {
        d.Click(CPrintException::kApplyTags);
        d.Click(IDCANCEL);
    });
    m_commands->OnCommand(cmd::kFeatureTag);
    EXPECT_EQ(circle.m_printFlags.GetWord(), 0u); // no tag left, no summary bit
    EXPECT_TRUE(script.Errors().empty());
}

} // namespace
