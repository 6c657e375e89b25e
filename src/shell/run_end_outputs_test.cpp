// What a run writes when it ends, in the started program on the simulated machine: a plane
// program run by hand to its end, with a file of the run's outputs that cannot be written.
// The operator is told which file it was and why, and the run still ends.
#include "devices/simulated_machine.h"
#include "machine/machine_link.h"
#include "machine/run/run_engine.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/main_object.h"
#include "platform/profile.h"
#include "platform/ui/app.h"
#include "platform/ui/scripted_driver.h"
#include "probes/stylus_db_store.h"
#include "shell/mainframe.h"
#include "shell/proghead.h"
#include "shell/proghead_prompt.h"
#include "shell/program_files.h"
#include "shell/restart.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;

class RunEndOutputsTest : public testsupport::MainFrameTest {
protected:
    RunEndOutputsTest() : MainFrameTest("run-end-outputs") {}

    void SetUp() override
    {
        ASSERT_NE(StartProgram(), nullptr);
        ASSERT_TRUE(ReadyExampleBlock(0.04, 0.0, 1));
        m_machine = m_readyMachine;
        m_engine = FindRunEngine();
        ASSERT_NE(m_engine, nullptr);
        m_frame->m_machine->Motion().SetDccMachine(0);
        // The real-time record of each run goes to the SPC folder.
        m_spcFolder = m_dir + "/spc";
        fs::create_directories(m_spcFolder);
        ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "Default SPC Dir", m_spcFolder + "/"));
        ASSERT_TRUE(WriteProfileInt("SYSTEM SETTINGS", "SPC RealTime Record", 1));
    }

    // A program of one plane on the block's top face, measured by hand with three touches,
    // its angle in the XY plane tagged for the real-time record; saved as "top.PDX" and open.
    void SaveTopPlaneProgram()
    {
        FeatureStore& store = m_frame->m_store;
        auto* p = new ent_tp;
        p->m_kind = Kind::Plane;
        p->m_creationCode = 'M';
        p->m_planeCode = '2';
        p->m_hitCount = 3;
        p->m_formatFlags.SetFormat(formatbit::kFromHits);
        p->m_featureNumber = store.TakeNextFeatureNumber();
        store.AssignFeatureId(*p);
        p->m_label = "Top";
        p->m_spcFlags.Select(charbit::kAngleXy);
        store.AddFeature(p);
        m_frame->m_files->m_programPath = m_dir + "/parts/top.PDX";
        ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
        m_frame->m_files->m_titlePath = m_frame->m_files->m_programPath;
    }

    // File > Run, the header prompt confirmed, the plane touched three times by hand; the
    // one message at the end of the run answered with OK, the restart options then left
    // with Escape.
    void RunToTheEndWithAMessage()
    {
        m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRunProgram));
        PumpRunSteps();
        ASSERT_EQ(m_engine->GetPhase(), RunPhase::kMeasuring) << m_frame->GetStatusText();
        m_script.AnswerMessageBox(IDOK);
        m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
        for (const auto& [x, y] : {std::pair{8.5, 10.5}, {13.5, 10.5}, {13.5, 13.5}}) {
            ASSERT_TRUE(m_machine->OperatorPlaceProbe(x, y, 2.3));
            ASSERT_TRUE(RunUntilIdle(*m_machine));
            ASSERT_TRUE(m_machine->OperatorProbeAt(x, y, 1.9));
            ASSERT_TRUE(RunUntilIdle(*m_machine));
        }
        PumpRunSteps();
        ASSERT_EQ(m_engine->GetPhase(), RunPhase::kEnded) << m_engine->GetLastReport();
    }
    void PumpRunSteps()
    {
        for (int i = 0; i < 100 && m_engine->GetPhase() == RunPhase::kStepQueued; ++i)
            AfxPumpMessages();
    }

    CSimulatedMachine* m_machine = nullptr;
    RunEngine* m_engine = nullptr;
    std::string m_spcFolder;
};

TEST_F(RunEndOutputsTest, AnOutputThatCannotBeWrittenIsNamedWithTheReason)
{
    SaveTopPlaneProgram();
    struct Case {
        const char* name;
        std::function<std::string()> block; // makes the file unwritable for root too; its path
        std::string said;                   // the message, with %s for the path
    };
    const Case cases[] = {
        {"the stylus database",
         [] {
             const std::string path = StylusDbPath();
             fs::remove(path);
             fs::create_directories(path + "/in the way");
             return path;
         },
         "The stylus database could not be saved:\n%s\nThe file could not be accessed. (Is a directory)\n"
         "The file on disk is unchanged."},
        {"the real-time SPC record",
         [this] {
             const std::string path = m_spcFolder + "/top.RTS";
             fs::remove(path);
             fs::create_directories(path + "/in the way");
             return path;
         },
         "Unable to save the real-time SPC record.\n%s (cannot open %s: Is a directory). The file on disk is "
         "unchanged."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.block();
        const std::size_t shown = m_script.MessageBoxes().size();
        RunToTheEndWithAMessage();
        ASSERT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
        ASSERT_EQ(m_script.MessageBoxes().size(), shown + 1);
        const auto& message = m_script.MessageBoxes().back();
        std::string expected = c.said;
        for (std::size_t at; (at = expected.find("%s")) != std::string::npos;)
            expected.replace(at, 2, path);
        EXPECT_EQ(message.text, expected);
        EXPECT_EQ(message.type & 0xF0, MB_ICONEXCLAMATION);
        EXPECT_TRUE(fs::is_directory(path + "/in the way")) << "nothing of what stood there is lost";
        fs::remove_all(path);
    }
}

} // namespace
