// The stylus-change rack and the motorised head in the started program: an enabled rack
// stands in the simulator, and the bay, head and rack set-up commands open their pages.
#include "shell/mainframe.h"

#include "devices/simulated_machine.h"
#include "machine/controller/jostrel.h"
#include "model/command_ids.h"
#include "platform/profile.h"
#include "platform/typed_profile.h"
#include "platform/ui/app.h"
#include "platform/ui/property_page.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/win_constants.h"
#include "probes/probes_manager.h"
#include "shell/probes_host.h"
#include "support/main_frame_test.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace {

UINT ActivePage(CDialogScript& d)
{
    auto* sheet = dynamic_cast<CPropertySheet*>(&d.Window());
    return sheet && sheet->GetActivePage() ? sheet->GetActivePage()->m_nIDTemplate : 0;
}

class RackMainWindowTest : public testsupport::MainFrameTest {
protected:
    RackMainWindowTest() : MainFrameTest("rack-mainwin") {}
    void SetUp() override
    {
        // An SCR200 rack and a PH9 head.
        ASSERT_TRUE(WriteProfileDouble("SYSTEM SETTINGS", "cflags", 4098.0 + 0x40 + 0x20, 1));
        ASSERT_TRUE(WriteProfileInt("PROBE SYSTEM", "Probe Head Model", 8));
    }
};

} // namespace

TEST_F(RackMainWindowTest, BayHeadAndSetUpCommandsOpenTheirPages)
{
    CMainFrame* frame = StartProgramChoosingSimulator();
    ASSERT_NE(frame, nullptr);
    auto* machine = dynamic_cast<CSimulatedMachine*>(frame->m_jostrel->GetControl());
    ASSERT_NE(machine, nullptr);
    ASSERT_NE(machine->GetRack(), nullptr) << "an enabled rack stands in the simulator";
    EXPECT_TRUE(machine->GetRack()->GetStylus(1)) << "its bays are stocked";

    m_script.OnDialog([&](CDialogScript& d) {
        ASSERT_EQ(ActivePage(d), 419u);
        d.Click(5595);      // maintenance
        d.Click(5177 + 3);  // bay 4 now holds a tip
        EXPECT_TRUE(d.SaveImage(testsupport::OutputDir() + "/rack_bays_in_main_window.png"));
        d.Click(ID_WIZFINISH);
    });
    frame->SendMessage(WM_COMMAND, cmd::kRackBayStatus);
    AfxPumpMessages();
    EXPECT_EQ(GetProfileInt("PROBE SYSTEM", "SCR200", 0), 1 << 3) << "Finish saved the occupancy";

    m_script.OnDialog([&](CDialogScript& d) {
        ASSERT_EQ(ActivePage(d), 411u);
        d.Click(5569);  // "&8": A one step up
        EXPECT_TRUE(d.SaveImage(testsupport::OutputDir() + "/head_page_in_main_window.png"));
        d.Click(ID_WIZFINISH);
    });
    frame->SendMessage(WM_COMMAND, cmd::kProbeHead);
    AfxPumpMessages();

    // The set-up sheet of the options page: head home angles, standard position, paths,
    // and the set-up by measurement.
    std::vector<UINT> pages;
    m_script.OnDialog([&](CDialogScript& d) {
        pages.push_back(ActivePage(d));
        d.Click(ID_WIZNEXT);
        pages.push_back(ActivePage(d));
        d.Click(5643);
        d.Click(ID_WIZNEXT);
        pages.push_back(ActivePage(d));
        d.Click(ID_WIZNEXT);
        pages.push_back(ActivePage(d));
        EXPECT_TRUE(d.SaveImage(testsupport::OutputDir() + "/rack_setup_in_main_window.png"));
        d.Click(IDCANCEL);
    });
    frame->m_probes->manager.RunProbeManager(ProbesManager::kRackSetupScr200);
    AfxPumpMessages();
    EXPECT_EQ(pages, (std::vector<UINT>{411, 701, 262, 4049}));
    EXPECT_EQ(GetProfileInt("SCR200", "SCR200 Orient", 0), 5643);
}
