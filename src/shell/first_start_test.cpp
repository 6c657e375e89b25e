// The first start: the interface question, and what the profile is given when the answer is
// the simulated machine (its pendant open, a part on the table); a profile that already has
// those settings keeps them, and declining the question starts nothing.
#include "shell/mainframe.h"

#include "devices/simulated_machine.h"
#include "devices/simulator_pendant.h"
#include "machine/controller/jostrel.h"
#include "model/globals.h"
#include "platform/profile.h"
#include "platform/ui/app.h"
#include "platform/ui/scripted_driver.h"
#include "shell/cmm_interface.h"
#include "shell/kalvex_app.h"
#include "shell/proghead.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

class FirstStartTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramGlobals(); }
    void TearDown() override
    {
        theApp.ExitInstance();
        SetProfileFolder("");
        ResetProgramGlobals();
    }

    // Until the machine has opened what the profile asks for (bounded).
    static bool RunUntilSettled(CSimulatedMachine& machine)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        AfxPumpMessages();
        while (!machine.IsSettled()) {
            if (std::chrono::steady_clock::now() > limit)
                return false;
            AfxPumpMessages();
        }
        return true;
    }
};

TEST_F(FirstStartTest, TheSimulatorComesWithItsPendantAndAPartUnlessTheProfileSaysOtherwise)
{
    struct Case {
        const char* name;
        const char* showPendant; // before the start; empty: absent
        const char* partFile;
        const char* expectedShowPendant;
        const char* expectedPartFile;
    };
    const Case cases[] = {
        {"fresh profile", "", "", "1", "example:block_with_bore"},
        {"pendant turned off before", "0", "", "0", ""},
        {"a part chosen before", "", "example:gauge_set", "1", "example:gauge_set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetProfileFolder(testsupport::MakeTempDir("first-start") + "/profile");
        if (*c.showPendant) {
            ASSERT_TRUE(WriteProfileString("Simulator", "Show Pendant", c.showPendant));
        }
        if (*c.partFile) {
            ASSERT_TRUE(WriteProfileString("Simulator", "Part File", c.partFile));
        }
        // Referenced from the start: the new program asks nothing about homing.
        ASSERT_TRUE(WriteProfileInt("Simulator", "Start Homed", 1));
        CScriptedDriver script;
        script.AnswerMessageBox(IDYES);
        script.OnDialog(CCmmInterface::kTemplate, [](CDialogScript& d) {
            d.Click(CmmInterfaceButton(16));
            d.Click(IDOK);
        });
        script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
        ASSERT_TRUE(theApp.InitInstance());
        auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        auto* machine = dynamic_cast<CSimulatedMachine*>(frame->m_jostrel->GetControl());
        ASSERT_NE(machine, nullptr);
        ASSERT_TRUE(RunUntilSettled(*machine));

        EXPECT_EQ(GetProfileInt("SYSTEM SETTINGS", "Interface", 99), 16);
        EXPECT_EQ(GetProfileString("Simulator", "Show Pendant"), c.expectedShowPendant);
        EXPECT_EQ(GetProfileString("Simulator", "Part File"), c.expectedPartFile);
        const bool pendantShown = machine->GetPendant() && machine->GetPendant()->IsWindowVisible();
        EXPECT_EQ(pendantShown, std::string(c.expectedShowPendant) == "1");
        EXPECT_EQ(machine->GetSettings().partFile, c.expectedPartFile);
        EXPECT_TRUE(script.Errors().empty()) << (script.Errors().empty() ? "" : script.Errors().front());
        theApp.ExitInstance();
        ResetProgramGlobals();
    }
}

TEST_F(FirstStartTest, NoToTheInterfaceQuestionStartsNothingAndWritesNothing)
{
    SetProfileFolder(testsupport::MakeTempDir("first-start") + "/profile");
    CScriptedDriver script;
    script.AnswerMessageBox(IDNO);
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    ASSERT_EQ(script.MessageBoxes().size(), 1u);
    EXPECT_EQ(GetProfileInt("SYSTEM SETTINGS", "Interface", 99), 99);
    EXPECT_EQ(GetProfileString("Simulator", "Show Pendant"), "");
    EXPECT_EQ(GetProfileString("Simulator", "Part File"), "");
}

} // namespace
