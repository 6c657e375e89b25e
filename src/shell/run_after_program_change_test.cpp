// A run after the program was replaced or the run was called off, in the started program on
// the simulated machine: the run measures the program that is open now, whichever way it
// was opened, and a run that the operator cancels at its header prompt changes nothing.
#include "editing/fast_start.h"
#include "machine/machine_link.h"
#include "machine/run/run_engine.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "platform/file_io.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/ui/app.h"
#include "platform/ui/scripted_driver.h"
#include "shell/fast_start_link.h"
#include "shell/mainframe.h"
#include "shell/proghead.h"
#include "shell/proghead_prompt.h"
#include "shell/program_files.h"
#include "shell/recent_file_list.h"
#include "results/result_win.h"
#include "results/results_view.h"
#include "shell/run_link.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Starts the program on the simulated machine and saves two programs: A with the points "A pin"
// and "A stud", B with "B pin". No label occurs in both, so the feature a run waits at tells which
// program it is measuring.
class RunAfterProgramChangeTest : public testsupport::MainFrameTest {
protected:
    RunAfterProgramChangeTest() : MainFrameTest("run-after-change") {}

    void SetUp() override
    {
        // The program has to be started first, since the engine lookup and both saves work on what
        // it sets up.
        ASSERT_NE(StartProgram(), nullptr);
        ASSERT_TRUE(ReadyExampleBlock(0.04, 0.0, 1));
        m_engine = FindRunEngine();
        ASSERT_NE(m_engine, nullptr);
        m_frame->m_machine->Motion().SetDccMachine(0);
        // Each save ends with a new program open, which keeps A's points out of B.
        m_programA = SaveProgramOfPoints("A.PDX", {"A pin", "A stud"});
        m_programB = SaveProgramOfPoints("B.PDX", {"B pin"});
    }

    // A program of the header records and measured points with these labels, saved under
    // the name; the open program is a new one afterwards.
    std::string SaveProgramOfPoints(const std::string& name, const std::vector<std::string>& labels)
    {
        FeatureStore& store = m_frame->m_store;
        for (const std::string& label : labels) {
            auto* p = new ent_tp;
            p->m_kind = Kind::Point;
            p->m_creationCode = 'M';
            p->m_planeCode = '5';
            p->m_formatFlags.SetFormat(formatbit::kFromHits); // measured by touches: a run measures it again
            p->m_featureNumber = store.TakeNextFeatureNumber();
            store.AssignFeatureId(*p);
            p->m_label = label;
            store.AddFeature(p);
        }
        const std::string path = m_dir + "/parts/" + name;
        // SaveProgram is given no path, so the target is set here beforehand.
        m_frame->m_files->m_programPath = path;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(m_frame->m_files->SaveProgram(false));
        // The answer is queued before NewProgram opens the header dialog. An answer that is never
        // used would show up later in the checks on Remaining.
        m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
        m_frame->m_files->NewProgram(cmd::kFileNew);
        return path;
    }

    // Keeps the list's order and passes over records that are not points, such as the header. A
    // null list gives no labels, so callers need not check for one.
    static std::vector<std::string> PointLabels(const CObList* list)
    {
        std::vector<std::string> labels;
        for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
            const auto* f = dynamic_cast<const ent_tp*>(list->GetNext(pos));
            if (f && f->m_kind == Kind::Point)
                labels.push_back(f->m_label);
        }
        return labels;
    }
    std::vector<std::string> ProgramLabels() const
    {
        return PointLabels(m_frame->m_store.Program() ? m_frame->m_store.Program()->m_featureList : nullptr);
    }

    // File > Run, the header prompt confirmed; the run then waits for the first point's hits.
    void StartRun()
    {
        // The answer has to be queued before the menu command brings up the prompt. The check on
        // Remaining below then proves that the prompt did appear.
        m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRunProgram));
        PumpRunSteps();
        ASSERT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
    }
    // The run's posted steps until it waits for hits or has ended (one message a step).
    void PumpRunSteps()
    {
        // The limit of 100 steps keeps a run that never leaves kStepQueued from hanging the test.
        // Reaching it reports nothing here; the callers' own checks have to notice.
        for (int i = 0; i < 100 && m_engine->GetPhase() == RunPhase::kStepQueued; ++i)
            AfxPumpMessages();
    }
    // Esc: the run stops where it waits.
    void StopRun()
    {
        CScriptedDriver::PressKeyIn(*m_frame, VK_ESCAPE, false);
        AfxPumpMessages();
        ASSERT_FALSE(TheRun().IsRunning());
    }
    // Without a list window the result is empty, so a caller comparing two results must first make
    // sure that there are lines.
    std::vector<std::string> ResultLines() const
    {
        std::vector<std::string> lines;
        const CResultWin* list = m_frame->m_resultsView->m_resultWin;
        for (int i = 0; list && i < list->GetCount(); ++i)
            lines.push_back(list->GetText(i));
        return lines;
    }
    // The placeholder lets a comparison fail with a readable text when the run has no current
    // feature.
    std::string RunFeatureLabel() const { return TheRun().Feature() ? TheRun().Feature()->m_label : "(none)"; }

    RunEngine* m_engine = nullptr;
    std::string m_programA;
    std::string m_programB;
};

// Every way of opening B follows a stopped run of A, whose run list still exists. A run that used
// that list again would wait at "A pin" instead of "B pin".
TEST_F(RunAfterProgramChangeTest, ARunMeasuresTheProgramOpenedAfterAnEarlierRun)
{
    struct Case {
        const char* name;
        std::function<void()> openB;
        bool startsRun = false; ///< the way of opening B runs it too
    };
    // A failed ASSERT inside one of these lambdas leaves only the lambda; the case goes on and the
    // checks after it still run.
    const Case cases[] = {
        {"File > Open",
         [&] {
             m_script.ChooseFile(m_programB);
             ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kFileOpen));
         }},
        {"a recent file",
         [&] {
             CRecentFileList recent;
             recent.Read();
             // B is added last and the command takes the first entry, so this case relies on Add
             // putting the newest path in front.
             recent.Add(m_programB);
             ASSERT_TRUE(recent.Write());
             ASSERT_TRUE(m_frame->m_files->OnCommand(cmd::kRecentFileFirst));
         }},
        {"Load Last",
         [&] {
             CRecentFileList recent;
             recent.Read();
             recent.Add(m_programB);
             ASSERT_TRUE(recent.Write());
             ASSERT_TRUE(m_frame->m_files->OnCommand(cmd::kLoadLastProgram));
         }},
        {"Recover",
         [&] {
             // Without overwrite_existing the copy would fail if a recovery file were already
             // there.
             fs::copy_file(m_programB, m_frame->m_files->GetRecoveryPath(), fs::copy_options::overwrite_existing);
             ASSERT_TRUE(m_frame->m_files->OnCommand(cmd::kRecoverPart));
         }},
        {"the fast-start launcher",
         [&] {
             ASSERT_TRUE(WriteProfileString("FastStart Page 1", "File 1", m_programB));
             ASSERT_TRUE(WriteProfileString("FastStart Page 1", "Desc 1", "B"));
             ASSERT_TRUE(WriteProfileInt("FastStart Page 1", "SN Bool 1", 0));
             // Two dialogs are answered here: the launcher's, and the header prompt of the run it
             // posts. The second answer may still be waiting when RunFastStart returns, and is
             // used once the messages are pumped.
             m_script.OnDialog(CFastStart::IDD, [](CDialogScript& d) { d.Click(CFastStart::kFirstFileButton); });
             m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
             RunFastStart(*m_frame);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Program A, from a new program, run and stopped: its run list stays for a repeated run.
        m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
        m_frame->m_files->NewProgram(cmd::kFileNew);
        ASSERT_TRUE(m_frame->m_files->LoadProgram(m_programA, true));
        StartRun();
        // Makes sure the earlier run really began on A; otherwise finding B afterwards would prove
        // little.
        ASSERT_EQ(RunFeatureLabel(), "A pin");
        StopRun();

        c.openB();
        AfxPumpMessages(); // the launcher posts File > Run
        // For the ways that only open B this does nothing unless a step is queued, so all cases
        // can share it.
        PumpRunSteps();
        // The launcher's run is already waiting at its first point, so a second File > Run is left
        // out for it.
        if (!c.startsRun) {
            ASSERT_EQ(ProgramLabels(), std::vector<std::string>{"B pin"}) << "the list shows B";
            StartRun();
        }
        ASSERT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
        EXPECT_EQ(RunFeatureLabel(), "B pin") << "the run measures the program that is open";
        // The whole run list is compared as well, since points of A left behind "B pin" would not
        // show in the current feature.
        EXPECT_EQ(PointLabels(m_engine->State().runList), std::vector<std::string>{"B pin"});
        StopRun();
    }
}

// Records the state just before File > Run, cancels the header prompt and compares the same values
// again. The three cases differ in whether a run list already exists and whether there are unsaved
// changes that could be lost.
TEST_F(RunAfterProgramChangeTest, CancelAtTheHeaderPromptLeavesEverythingAsBeforeTheRun)
{
    struct Case {
        const char* name;
        bool runBefore;  ///< a run of the program was stopped before: the run list exists
        bool changed;    ///< the open program has unsaved changes
    };
    const Case cases[] = {
        {"first run of an opened program", false, false},
        {"first run of a changed program", false, true},
        {"repeated run", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
        m_frame->m_files->NewProgram(cmd::kFileNew);
        ASSERT_TRUE(m_frame->m_files->LoadProgram(m_programA, true));
        // The path, title and modified flag are set by hand so that each case starts from known
        // values, whatever the case before it left.
        m_frame->m_files->m_programPath = m_programA;
        m_frame->m_files->m_titlePath = m_programA;
        m_frame->m_store.Program()->m_modified = 0;
        m_frame->m_resultsView->RebuildResultList(false, true);
        if (c.runBefore) {
            StartRun();
            StopRun();
        }
        if (c.changed) {
            // The tail is the point "A stud". The new label exists only in memory, so loading the
            // program again from its file would bring the old one back and be noticed.
            static_cast<ent_tp*>(m_frame->m_store.Program()->m_featureList->GetTail())->m_label = "A stud, renamed";
            m_frame->m_store.Program()->m_modified = 1;
            // The list is rebuilt after the rename so that the recorded lines already match the
            // program; a later refresh then makes no difference of its own.
            m_frame->m_resultsView->RebuildResultList(false, true);
        }
        const MainObject* program = m_frame->m_store.Program();
        const std::vector<std::string> labels = ProgramLabels();
        const std::int32_t modified = program->m_modified;
        const std::string path = m_frame->m_files->m_programPath;
        const std::string title = m_frame->m_files->GetTitle();
        // The pointer itself is recorded, so even a new run list with the same points would count
        // as a change.
        const CObList* runList = m_engine->State().runList;
        const std::vector<std::string> lines = ResultLines();
        // Two empty lists would compare equal and prove nothing.
        ASSERT_FALSE(lines.empty());

        m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDCANCEL); });
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRunProgram));
        // Messages posted by the cancelled command are handled before the comparison, so late
        // effects are caught too.
        AfxPumpMessages();
        ASSERT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();

        EXPECT_FALSE(TheRun().IsRunning());
        // Compares identity, not content: a reloaded copy of the same program would fail here.
        EXPECT_EQ(m_frame->m_store.Program(), program) << "the same program stays open";
        EXPECT_EQ(ProgramLabels(), labels);
        EXPECT_EQ(m_frame->m_store.Program()->m_modified, modified);
        EXPECT_EQ(m_frame->m_files->m_programPath, path);
        EXPECT_EQ(m_frame->m_files->GetTitle(), title);
        EXPECT_EQ(m_engine->State().runList, runList);
        EXPECT_EQ(ResultLines(), lines);
    }
}

} // namespace
