// The automatic paths in the started program on the simulated machine: an Auto-Line on the
// block's front edge and an Auto-Thread in its bore, taught from their dialogs (Ctrl+M and
// X) between interim points, saved, opened again and replayed in a DCC run whose hits
// complete the line and the thread location where the block has them.
#include "devices/simulated_machine.h"
#include "machine/controller/jostrel.h"
#include "machine/machine_link.h"
#include "machine/paths/auto_line.h"
#include "machine/paths/auto_thread.h"
#include "machine/run/run_engine.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/pmac_array.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/ob_list.h"
#include "platform/ui/app.h"
#include "platform/ui/scripted_driver.h"
#include "shell/mainframe.h"
#include "shell/program_files.h"
#include "shell/proghead.h"
#include "shell/proghead_prompt.h"
#include "shell/restart.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Teaches a line and a thread by dialog, sends them through a program file and replays them on the
// simulated machine, then compares the measured geometry with the typed values. Teach, SaveNewOpen
// and Run must follow in that order, each working on the program the one before left in the frame.
// They share the simulated machine and the script of dialog answers, which is filled before the
// action that opens a dialog and must be empty afterwards. This radius is the tip the block is
// made ready with.
constexpr double kPathsTipRadius = 0.0625;

class MachinePathsEndToEndTest : public testsupport::MainFrameTest {
protected:
    MachinePathsEndToEndTest() : MainFrameTest("paths-e2e") {}

    void SetUp() override
    {
        ASSERT_NE(StartProgramChoosingSimulator(), nullptr);
        ASSERT_TRUE(ReadyExampleBlock(kPathsTipRadius, 0.0, 1));
        m_machine = m_readyMachine;
        m_frame->m_machine->Motion().SetDccMachine(1);
    }

    // An interim point where the operator puts the probe and presses the IP key.
    void Via(double x, double y, double z)
    {
        // The machine must come to rest before the key signal, so that the point belongs to the
        // place given; the second wait lets the signal be dealt with before the next move.
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(x, y, z));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        m_machine->OperatorSignal(2);
        ASSERT_TRUE(RunUntilIdle(*m_machine));
    }

    // Without a program or a feature list the result is empty. The pointers belong to the loaded
    // program, so they are fetched again once another one has been opened.
    std::vector<const ent_tp*> Features(std::int16_t kind) const
    {
        std::vector<const ent_tp*> out;
        const CObList* list = m_frame->m_store.Program() ? m_frame->m_store.Program()->m_featureList : nullptr;
        for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
            const auto* f = dynamic_cast<const ent_tp*>(list->GetNext(pos));
            if (f && f->m_kind == kind)
                out.push_back(f);
        }
        return out;
    }

    void Teach()
    {
        Via(9.0, 9.0, 3.0);
        // Ctrl+M: the Auto-Line along the front face's edge at y = 10, probing +Y.
        m_script.OnDialog(CAutoLine::IDD, [](CDialogScript& d) {
            d.Select(CAutoLine::kDirection, 2);
            d.Click(CAutoLine::kPlaneXY);
            d.Click(CAutoLine::kAxisX);
            // Only X differs between the two ends, so the line runs along X at y = 10 and z = 1
            // and is 13 - 9 = 4 long, the length checked after the run.
            const char* ends[6] = {"9", "10", "1", "13", "10", "1"};
            const UINT ids[6] = {CAutoLine::kEnd1X, CAutoLine::kEnd1Y, CAutoLine::kEnd1Z,
                                 CAutoLine::kEnd2X, CAutoLine::kEnd2Y, CAutoLine::kEnd2Z};
            for (int i = 0; i < 6; ++i)
                d.Type(ids[i], ends[i]);
            d.Type(CAutoLine::kHits, "3");
            d.Type(CAutoLine::kStandOff, "0.2");
            d.Click(IDOK);
        });
        CScriptedDriver::PressKeyIn(*m_frame, 'M', false, true);
        AfxPumpMessages();
        // Nothing left in the script shows that the key did open the dialog.
        ASSERT_EQ(m_script.Remaining(), 0u);
        // The first point draws the probe back from the face and lifts it to z = 4 at the line's
        // far end; the second stands above the bore's centre, so the thread is entered from above.
        Via(13.0, 9.0, 4.0);
        Via(9.5, 12.0, 4.0);
        // X: the Auto-Thread in the bore, two turns of 0.1 from z 1.5 down.
        m_script.OnDialog(CAutoThread::IDD, [](CDialogScript& d) {
            d.Type(CAutoThread::kCentreX, "9.5");
            d.Type(CAutoThread::kCentreY, "12");
            d.Type(CAutoThread::kCentreZ, "1.5");
            // The size is a diameter: 1.0 here comes back as the radius 0.5 in the final check.
            // Fields not typed keep what the dialog opened with.
            d.Type(CAutoThread::kSize, "1.0");
            d.Type(CAutoThread::kPitch, "0.1");
            d.Click(IDOK);
        });
        CScriptedDriver::PressKeyIn(*m_frame, 'X', true); // the character X
        AfxPumpMessages();
        ASSERT_EQ(m_script.Remaining(), 0u);
    }

    void SaveNewOpen()
    {
        const std::string path = m_dir + "/parts/paths.PDX";
        m_frame->m_files->m_programPath = path;
        ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
        // Only the program header dialog is scripted for the new program. The program has just
        // been saved, so no question about saving is expected.
        m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
        m_frame->m_files->NewProgram(cmd::kFileNew);
        // Loading after NewProgram makes the run work on features read from the file, not on the
        // ones taught in memory.
        ASSERT_TRUE(m_frame->m_files->LoadProgram(path, true));
        ASSERT_EQ(m_script.Remaining(), 0u);
    }

    void Run()
    {
        m_frame->m_machine->Motion().SetDccMachine(1);
        // The run starts from the first interim point of Teach, so the probe approaches the front
        // face from the same side as when taught.
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(9.0, 9.0, 3.0));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        // All the answers are queued before the menu command, since the dialogs open while it and
        // its messages are handled. The test checks after the run that each was used.
        m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
        m_script.AnswerMessageBox(IDCANCEL); // DCC from the start
        m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRunProgram));
        AfxPumpMessages();
        ASSERT_TRUE(TheRun().IsProceeding()) << m_script.LastMessage();
        // Each pass lets the machine finish its motion, then lets the program handle the messages
        // that resulted. The limit of 200 passes makes a run that never ends fail instead of
        // hanging the test.
        for (int i = 0; i < 200 && TheRun().IsRunning(); ++i) {
            (void)RunUntilIdle(*m_machine);
            AfxPumpMessages();
        }
        ASSERT_FALSE(TheRun().IsRunning()) << "the run did not end; status " << m_frame->GetStatusText();
    }

    CSimulatedMachine* m_machine = nullptr;
};

} // namespace

TEST_F(MachinePathsEndToEndTest, AutoLineAndAutoThreadAreTaughtAndReplayedInARun)
{
    Teach();
    // A failed assertion inside Teach ends only Teach, so the counts are asserted here before
    // element 0 is taken.
    ASSERT_EQ(Features(Kind::Line).size(), 1u);
    ASSERT_EQ(Features(Kind::ThreadLocation).size(), 1u);
    const ent_tp& taughtLine = *Features(Kind::Line)[0];
    ASSERT_NE(taughtLine.m_motionPath, nullptr);
    EXPECT_EQ(taughtLine.m_motionPath->CountMeasured(), 3);
    const ent_tp& taughtThread = *Features(Kind::ThreadLocation)[0];
    ASSERT_NE(taughtThread.m_motionPath, nullptr);
    EXPECT_EQ(taughtThread.m_motionPath->CountMeasured(), 9);

    // The references taken above belong to the taught program and must not be used from here on.
    SaveNewOpen();
    Run();
    EXPECT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();

    const std::vector<const ent_tp*> lines = Features(Kind::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->m_hitCount, 3);
    // The measured edge lies on the front face at y = 10, the tip compensated.
    EXPECT_NEAR(lines[0]->m_geometry.line.start[1], 10.0, 1e-3);
    // Probing toward +Y, the centre of a tip of radius 0.0625 stops at y = 9.9375; only with the
    // radius added does the line lie at 10.
    EXPECT_NEAR(lines[0]->m_geometry.line.end[1], 10.0, 1e-3);
    // The absolute value leaves open which end the line starts from.
    EXPECT_NEAR(std::fabs(lines[0]->m_geometry.line.end[0] - lines[0]->m_geometry.line.start[0]), 4.0, 1e-3);

    const std::vector<const ent_tp*> threads = Features(Kind::ThreadLocation);
    ASSERT_EQ(threads.size(), 1u) << "measured again, it stays a thread location";
    EXPECT_EQ(threads[0]->m_hitCount, 9);
    EXPECT_NEAR(threads[0]->m_geometry.circle.radius, 0.5, 1e-3);
    EXPECT_NEAR(threads[0]->m_geometry.circle.centre[0], 9.5, 1e-3);
    EXPECT_NEAR(threads[0]->m_geometry.circle.centre[1], 12.0, 1e-3);
}
