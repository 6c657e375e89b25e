// What a run's features keep of the program's, in the started program on the simulated
// machine: a bore taught by hand with size, position and form tolerances, a label and report
// settings, saved, opened again and run by hand; the run's bore carries them all, and the
// results list reports it against them.
#include "devices/simulated_machine.h"
#include "machine/machine_link.h"
#include "machine/run/run_engine.h"
#include "controls/number_pad.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_copy.h"
#include "model/main_object.h"
#include "model/offset_tp.h"
#include "model/option_bits.h"
#include "model/record_copy.h"
#include "model/spctag_tp.h"
#include "model/tolerance_table.h"
#include "platform/ob_list.h"
#include "platform/ui/app.h"
#include "platform/ui/scripted_driver.h"
#include "results/result_win.h"
#include "results/results_view.h"
#include "shell/mainframe.h"
#include "shell/proghead.h"
#include "shell/proghead_prompt.h"
#include "shell/program_files.h"
#include "shell/restart.h"
#include "support/stored_word.h"
#include "support/main_frame_test.h"
#include "tolerance/gdt/gdt_commands.h"
#include "tolerance/tolerance_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr double kSettingsTipRadius = 0.04;
// The radius measured by the run is checked within six times this noise, so within 0.0006 of 0.5.
constexpr double kSettingsNoise = 0.0001; // inches per axis

// Plays the operator with the probe. MoveTo and Touch drive the simulated machine and wait until
// it stands, TouchBore strings them into one hand measurement, PumpRunSteps lets the run engine
// catch up, and Reported reads back what the results list shows. Teaching and running use the same
// TouchBore, so both measure the bore along the same path.
class RunFeatureSettingsTest : public testsupport::MainFrameTest {
protected:
    RunFeatureSettingsTest() : MainFrameTest("run-settings") {}

    void SetUp() override
    {
        ASSERT_NE(StartProgram(), nullptr);
        ASSERT_TRUE(ReadyExampleBlock(kSettingsTipRadius, kSettingsNoise, 5));
        m_machine = m_readyMachine;
        m_engine = FindRunEngine();
        ASSERT_NE(m_engine, nullptr);
        // With this at 0 the test supplies the bore's touches itself, in the run as well as in
        // teaching.
        m_frame->m_machine->Motion().SetDccMachine(0);
    }

    // Returns once the machine is idle, so the next command starts from a standing probe. A failed
    // ASSERT leaves only this helper: the caller still goes on, with the test already marked as
    // failed.
    void MoveTo(double x, double y, double z)
    {
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(x, y, z));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
    }
    // Goes to the first point without measuring, then probes towards the second. The second point
    // has to lie beyond the surface, or the probe would arrive without touching.
    void Touch(double fx, double fy, double fz, double tx, double ty, double tz)
    {
        MoveTo(fx, fy, fz);
        ASSERT_TRUE(m_machine->OperatorProbeAt(tx, ty, tz));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
    }
    /// The block's bore (centre 9.5, 12, diameter 1) at z 1.5, entered from above.
    void TouchBore()
    {
        MoveTo(9.5, 12.0, 4.0);
        MoveTo(9.5, 12.0, 1.5);
        // Each touch starts 0.2 from the centre and aims 0.7 from it, past the wall at 0.5. The
        // first goes from x 9.7 towards 10.2 and meets the wall at 10.0, where the tip's centre is
        // at about 9.96.
        for (const auto& [dx, dy] : {std::pair{1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}, {0.0, -1.0}})
            Touch(9.5 + 0.2 * dx, 12.0 + 0.2 * dy, 1.5, 9.5 + 0.7 * dx, 12.0 + 0.7 * dy, 1.5);
        // Back to the centre line before going up, since the last touch ended at the wall.
        MoveTo(9.5, 12.0, 1.5);
        MoveTo(9.5, 12.0, 4.0);
    }
    // The run's posted steps until it waits for hits or an operator, or has ended.
    void PumpRunSteps()
    {
        // The limit of 100 turns keeps a run that goes on queueing steps from hanging the test;
        // callers check the phase afterwards.
        for (int i = 0; i < 100 && m_engine->GetPhase() == RunPhase::kStepQueued; ++i)
            AfxPumpMessages();
    }
    // Gives the first match in list order, or null when there is none or the list itself is null.
    // A subId of 0 matches any feature of the kind; another value is compared with the step
    // geometry, so pass one only for a kind that uses it.
    static const ent_tp* FindKind(const CObList* list, std::int16_t kind, int subId = 0)
    {
        for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
            const auto* f = dynamic_cast<const ent_tp*>(list->GetNext(pos));
            if (f && f->m_kind == kind && (subId == 0 || f->m_geometry.step.subId == subId))
                return f;
        }
        return nullptr;
    }
    const CObList* ProgramList() const { return m_frame->m_store.Program()->m_featureList; }
    std::vector<std::string> ResultLines() const
    {
        std::vector<std::string> lines;
        // Without a results window the loop does not run and the result is empty.
        const CResultWin* list = m_frame->m_resultsView->m_resultWin;
        for (int i = 0; list && i < list->GetCount(); ++i)
            lines.push_back(list->GetText(i));
        return lines;
    }

    // The results list's block of the feature with the title: each line's label and what it
    // shows from the nominal column on (nominal, plus and minus limit).
    std::vector<std::string> Reported(const std::string& title) const
    {
        const std::vector<std::string> lines = ResultLines();
        // The column is taken from the first heading line that has it. If none does, it stays
        // npos, the expectation fails and the value lines below keep only their labels.
        std::size_t nominals = std::string::npos;
        for (const std::string& line : lines)
            if (nominals == std::string::npos)
                nominals = line.find("| NOMINALS");
        EXPECT_NE(nominals, std::string::npos);
        std::vector<std::string> block;
        bool inBlock = false;
        for (const std::string& line : lines) {
            // The title line is taken whole; the lines after it belong to the block until the
            // first one without an equals sign. A title that is not found gives an empty block.
            if (!inBlock) {
                inBlock = line.find(title) != std::string::npos;
                if (inBlock)
                    block.push_back(line);
                continue;
            }
            const std::size_t equals = line.find('=');
            if (equals == std::string::npos)
                break;
            // Cuts out what stands between the equals sign and the nominal column, where measured
            // values differ from one measurement to the next. With the sign at 6 and the column at
            // 30, characters 0 to 6 and those from 30 on remain.
            block.push_back(line.substr(0, equals + 1) + " | " +
                            (line.size() > nominals ? line.substr(nominals) : std::string()));
        }
        return block;
    }

    CSimulatedMachine* m_machine = nullptr;
    RunEngine* m_engine = nullptr;
};

GdtCommands* FindGdt(CMainFrame& frame)
{
    for (ICommandArea* area : frame.CommandAreas())
        if (auto* gdt = dynamic_cast<GdtCommands*>(area))
            return gdt;
    return nullptr;
}

} // namespace

TEST_F(RunFeatureSettingsTest, ARunsBoreKeepsTheTolerancesAndReportSettingsOfTheProgramsBore)
{
    // Taught: the bore by hand, inside diameter.
    m_script.OnDialog(CNumberPad::IDD, [](CDialogScript& d) { d.Click(CNumberPad::kKeyIds[1]); });
    CScriptedDriver::PressKeyIn(*m_frame, 'Z', false);
    AfxPumpMessages();
    TouchBore();
    CScriptedDriver::PressKeyIn(*m_frame, VK_ESCAPE, false); // the circle command stops repeating
    AfxPumpMessages();
    // The cast lets the test edit the stored feature in place, so that its settings are saved with
    // the program.
    auto* bore = const_cast<ent_tp*>(FindKind(ProgramList(), Kind::Circle));
    ASSERT_NE(bore, nullptr) << m_frame->GetStatusText();

    // Size 1.0000 +/-0.0020; true position 0.0050 at MMC from 9.5, 12 reported from an X
    // offset of 0.5; a label, print and SPC settings.
    bore->m_label = "Main bore";
    bore->m_reportOffsets[0] = 0.5;
    // Clears the whole group of tolerance formats before setting MMC, and leaves the other format
    // bits as they were.
    bore->m_formatFlags = testsupport::StoredWord<Bitflags>((bore->m_formatFlags.GetWord() & ~Bitflags::kToleranceFormats) | Bitflags::kMmc);
    // The nominal is the diameter, 1.0, with limits of 0.998 and 1.002, while the circle's
    // geometry holds the radius, 0.5.
    ASSERT_TRUE(SetTolerance(bore, 'R', 1.0, 0.002, -0.002));
    ASSERT_TRUE(SetTolerance(bore, 'X', 9.5, 0.0, 0.0));
    ASSERT_TRUE(SetTolerance(bore, 'Y', 12.0, 0.0, 0.0));
    ASSERT_TRUE(SetTolerance(bore, 'F', 0.005, 0.0, 0.0));
    ASSERT_TRUE(SetTolerance(bore, 'A', 0.0, 0.0, 0.0));
    bore->m_offsetFlags.Select(charbit::kX);
    bore->m_spcTagList = new CObList;
    auto* tag = new spctag_tp;
    tag->m_code = 3;
    bore->m_spcTagList->AddTail(tag);
    // Its circularity, within 0.0010.
    GdtCommands* gdt = FindGdt(*m_frame);
    ASSERT_NE(gdt, nullptr);
    ent_tp* form = gdt->Results().CreateCircularityResult(*bore);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(SetTolerance(form, 'X', 0.001, 0.0, 0.0));
    // Kept as a number because the run's circularity is another object; kind and step id together
    // find it later.
    const int formStep = form->m_geometry.step.subId;
    m_frame->m_resultsView->RebuildResultList(false, true);
    const std::vector<std::string> taughtReport = Reported("Main bore");
    // Five lines are the title and one line each for size, X, Y and position.
    ASSERT_GE(taughtReport.size(), 5u) << "size, X, Y and the position are reported";

    // The tables and the copy of the bore are taken now, because the program that holds these
    // features is about to be replaced.
    ToleranceSlot taught[kToleranceSlots];
    FillToleranceTable(*bore, taught, false);
    ToleranceSlot taughtForm[kToleranceSlots];
    FillToleranceTable(*form, taughtForm, false);
    const ent_tp taughtBore(*bore);

    // Saved, a new program, opened again, run by hand.
    const std::string path = m_dir + "/parts/bore.PDX";
    m_frame->m_files->m_programPath = path;
    ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    m_frame->m_files->NewProgram(cmd::kFileNew);
    // From here the features come from the file, so a setting has to survive saving and loading as
    // well as the run.
    ASSERT_TRUE(m_frame->m_files->LoadProgram(path, true));
    m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
    m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    // Both dialog answers are queued before this, as the header prompt comes up at the start of
    // the run and the restart options at its end.
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRunProgram));
    PumpRunSteps();
    // The touches may start only when the run waits for them on the bore.
    ASSERT_EQ(m_engine->GetPhase(), RunPhase::kMeasuring) << m_frame->GetStatusText();
    ASSERT_TRUE(TheRun().Feature() && TheRun().Feature()->m_kind == Kind::Circle);
    TouchBore();
    PumpRunSteps();
    ASSERT_EQ(m_engine->GetPhase(), RunPhase::kEnded) << m_engine->GetLastReport();
    ASSERT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();

    const ent_tp* run = FindKind(ProgramList(), Kind::Circle);
    ASSERT_NE(run, nullptr);
    ASSERT_NE(run, bore);
    EXPECT_NEAR(run->m_geometry.circle.radius, 0.5, 6 * kSettingsNoise) << "measured again";
    ToleranceSlot kept[kToleranceSlots];
    FillToleranceTable(*run, kept, false);
    struct Slot { const char* name; char letter; };
    const Slot slots[] = {{"size", 'R'}, {"position X", 'X'}, {"position Y", 'Y'},
                          {"stated position", 'F'}, {"position rows", 'A'}};
    for (const Slot& s : slots) {
        SCOPED_TRACE(s.name);
        // Both tables are indexed by the slot of the same letter. Nominals and limits are
        // settings, not measurements, so they have to match without any allowance for noise.
        const int i = ToleranceSlotOfLetter(s.letter);
        EXPECT_NE(kept[i].flag, 0.0) << "the tolerance is on";
        EXPECT_DOUBLE_EQ(kept[i].nominal, taught[i].nominal);
        EXPECT_DOUBLE_EQ(kept[i].plus, taught[i].plus);
        EXPECT_DOUBLE_EQ(kept[i].minus, taught[i].minus);
    }
    EXPECT_TRUE(run->m_formatFlags.IsBitSet(formatbit::kMmc)) << "the position's material condition";
    EXPECT_EQ(run->m_label, "Main bore");
    EXPECT_DOUBLE_EQ(run->m_reportOffsets[0], 0.5);
    EXPECT_EQ(run->m_offsetFlags.GetWord(), taughtBore.m_offsetFlags.GetWord());
    EXPECT_EQ(run->m_printFlags.GetWord(), taughtBore.m_printFlags.GetWord());
    // Exactly one tag, so it was neither lost nor added twice; the count also has to hold before
    // the head is read.
    ASSERT_TRUE(run->m_spcTagList && run->m_spcTagList->GetCount() == 1);
    EXPECT_EQ(static_cast<const spctag_tp*>(run->m_spcTagList->GetHead())->m_code, 3);

    const ent_tp* runForm = FindKind(ProgramList(), Kind::ProgramStep, formStep);
    ASSERT_NE(runForm, nullptr) << "the circularity is evaluated again";
    ToleranceSlot keptForm[kToleranceSlots];
    FillToleranceTable(*runForm, keptForm, false);
    EXPECT_DOUBLE_EQ(keptForm[0].nominal, taughtForm[0].nominal) << "form";
    // The results list shows the run's bore against the same nominals and limits.
    EXPECT_EQ(Reported("Main bore"), taughtReport);
}
