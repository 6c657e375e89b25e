// The stylus-change rack and the motorised head in the started program: an enabled rack
// stands in the simulator, and the bay, head and rack set-up commands open their pages;
// from a fresh profile the System Options' probe page names the head and enables the rack,
// and the simulator follows at once.
#include "shell/mainframe.h"

#include "devices/simulated_machine.h"
#include "machine/controller/jostrel.h"
#include "model/command_ids.h"
#include "model/global_data.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/profile.h"
#include "platform/typed_profile.h"
#include "platform/ui/app.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/property_page.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/win_constants.h"
#include "probes/probes_manager.h"
#include "scanning/sp600_2d_scan.h"
#include "shell/probes_link.h"
#include "shell/status_win.h"
#include "support/main_frame_test.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace {

UINT RackActivePage(CDialogScript& d)
{
    auto* sheet = dynamic_cast<CPropertySheet*>(&d.Window());
    return sheet && sheet->GetActivePage() ? sheet->GetActivePage()->m_nIDTemplate : 0;
}

// The index of the page with the template in the sheet the script runs; -1 when none.
int PageIndex(CDialogScript& d, UINT templateId)
{
    auto* sheet = dynamic_cast<CPropertySheet*>(&d.Window());
    for (int i = 0; sheet && i < sheet->GetPageCount(); ++i)
        if (sheet->GetPage(i)->m_nIDTemplate == templateId)
            return i;
    return -1;
}

void ChooseInRack(CDialogScript& d, UINT comboId, const std::string& text)
{
    auto* combo = dynamic_cast<CComboBox*>(d.Item(comboId));
    ASSERT_NE(combo, nullptr);
    for (int i = 0; i < combo->GetCount(); ++i)
        if (combo->GetLBText(i) == text) {
            d.Select(comboId, i);
            return;
        }
    FAIL() << "no " << text;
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
        ASSERT_EQ(RackActivePage(d), 419u);
        d.Click(5595);      // maintenance
        d.Click(5177 + 3);  // bay 4 now holds a tip
        EXPECT_TRUE(d.SaveImage(testsupport::OutputDir() + "/rack_bays_in_main_window.png"));
        d.Click(ID_WIZFINISH);
    });
    frame->SendMessage(WM_COMMAND, cmd::kRackBayStatus);
    AfxPumpMessages();
    EXPECT_EQ(GetProfileInt("PROBE SYSTEM", "SCR200", 0), 1 << 3) << "Finish saved the occupancy";

    m_script.OnDialog([&](CDialogScript& d) {
        ASSERT_EQ(RackActivePage(d), 411u);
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
        pages.push_back(RackActivePage(d));
        d.Click(ID_WIZNEXT);
        pages.push_back(RackActivePage(d));
        d.Click(5643);
        d.Click(ID_WIZNEXT);
        pages.push_back(RackActivePage(d));
        d.Click(ID_WIZNEXT);
        pages.push_back(RackActivePage(d));
        EXPECT_TRUE(d.SaveImage(testsupport::OutputDir() + "/rack_setup_in_main_window.png"));
        d.Click(IDCANCEL);
    });
    frame->m_probes->manager.RunProbeManager(ProbesManager::kRackSetupScr200);
    AfxPumpMessages();
    EXPECT_EQ(pages, (std::vector<UINT>{411, 701, 262, 4049}));
    EXPECT_EQ(GetProfileInt("SCR200", "SCR200 Orient", 0), 5643);

    // The status line and the status bar's stylus pane name the same tip: the set-up's edge
    // finder while its page shows, the tip from before once the sheet closes. The line said
    // "Stylus #999" long after the bar said "Stylus 2".
    auto* bar = dynamic_cast<CStatusBar*>(frame->GetControlBar(AFX_IDW_STATUS_BAR));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(frame->m_statusWin, nullptr);
    const auto shownTips = [&] {
        return std::pair{frame->m_statusWin->BuildStatusSummary(), bar->GetPaneText(1)};
    };
    const int before = g_stylusDb.GetCurrentTipNumber();
    std::pair<std::string, std::string> duringSetUp;
    m_script.OnDialog([&](CDialogScript& d) {
        d.Click(ID_WIZNEXT);
        d.Click(ID_WIZNEXT);
        d.Click(ID_WIZNEXT);
        ASSERT_EQ(RackActivePage(d), 4049u);
        duringSetUp = shownTips();
        d.Click(IDCANCEL);
    });
    frame->m_probes->manager.RunProbeManager(ProbesManager::kRackSetupScr200);
    AfxPumpMessages();
    EXPECT_NE(duringSetUp.first.find("#999"), std::string::npos) << duringSetUp.first;
    EXPECT_NE(duringSetUp.second.find("999"), std::string::npos) << duringSetUp.second;
    const auto [line, pane] = shownTips();
    EXPECT_EQ(g_stylusDb.GetCurrentTipNumber(), before);
    EXPECT_EQ(line.find("#999"), std::string::npos) << line;
    EXPECT_EQ(pane.find("999"), std::string::npos) << pane;
    if (before > 0) {
        EXPECT_NE(line.find("#" + std::to_string(before)), std::string::npos) << line;
        EXPECT_NE(pane.find("Stylus " + std::to_string(before)), std::string::npos) << pane;
    }
}

class ProbeHardwareFromOptionsTest : public testsupport::MainFrameTest {
protected:
    ProbeHardwareFromOptionsTest() : MainFrameTest("probe-hardware", testsupport::StartProfile::kEmpty) {}

    // System Options > Probes / Sensors: the head and probe chosen (no probe when empty: a
    // sensor that offers none), the rack box as asked, OK.
    void ChooseInOptions(const char* head, const char* probe, bool tickRack)
    {
        m_script.OnDialog([&](CDialogScript& d) {
            const int page = PageIndex(d, 4029);
            ASSERT_GE(page, 0);
            d.SelectPage(page);
            ChooseInRack(d, 5283, head);
            if (*probe)
                ChooseInRack(d, 5284, probe);
            if (tickRack)
                d.Click(5498);
            d.Click(IDOK);
        });
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kSystemOptions));
        AfxPumpMessages();
    }
};

TEST_F(ProbeHardwareFromOptionsTest, TheOptionsEnableTheRackAndTheHeadAndTheSimulatorFollows)
{
    CMainFrame* frame = StartProgramChoosingSimulator();
    ASSERT_NE(frame, nullptr);
    auto* machine = dynamic_cast<CSimulatedMachine*>(frame->m_jostrel->GetControl());
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->GetRack(), nullptr) << "a fresh profile names no rack";
    // Alt+W and Shift+W open nothing yet (a dialog would fail the script).
    CScriptedDriver::PressKeyIn(*frame, 'W', false, false, true);
    CScriptedDriver::PressKeyIn(*frame, 'W', true);
    AfxPumpMessages();

    ChooseInOptions("PH9", "TP200", true);
    ASSERT_NE(machine->GetRack(), nullptr) << "the rack stands in the simulator without a restart";
    for (int bay = 1; bay <= 6; ++bay)
        EXPECT_TRUE(machine->GetRack()->GetStylus(bay)) << "bay " << bay << " is stocked";

    // Alt+W opens the bay page and Shift+W the head page.
    UINT opened = 0;
    m_script.OnDialog([&](CDialogScript& d) {
        opened = RackActivePage(d);
        d.Click(IDCANCEL);
    });
    CScriptedDriver::PressKeyIn(*frame, 'W', false, false, true);
    AfxPumpMessages();
    EXPECT_EQ(opened, 419u);
    m_script.OnDialog([&](CDialogScript& d) {
        opened = RackActivePage(d);
        d.Click(IDCANCEL);
    });
    CScriptedDriver::PressKeyIn(*frame, 'W', true);
    AfxPumpMessages();
    EXPECT_EQ(opened, 411u);

    // The head's SetUp button on the probe page opens the head page too.
    opened = 0;
    m_script.OnDialog([&](CDialogScript& d) {
        d.SelectPage(PageIndex(d, 4029));
        m_script.OnDialog([&](CDialogScript& head) {
            opened = RackActivePage(head);
            head.Click(IDCANCEL);
        });
        d.Click(5659);
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, cmd::kSystemOptions));
    AfxPumpMessages();
    EXPECT_EQ(opened, 411u);

    // A probe without a rack takes the rack out of the simulator again.
    ChooseInOptions("PH9", "TP6", false);
    EXPECT_EQ(machine->GetRack(), nullptr);
    CScriptedDriver::PressKeyIn(*frame, 'W', false, false, true);
    AfxPumpMessages();
    EXPECT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
}

// Naming the analogue scanning probe fits it in the simulator at once: the 2-D set-up's
// codes are taken (method 21 is the probe's diameter, not a turn of the table); naming a
// touch-trigger probe again takes it off, and the table turns again.
TEST_F(ProbeHardwareFromOptionsTest, TheScanningProbeNamedInTheOptionsScansWithoutARestart)
{
    (void)WriteProfileInt("DCC Settings", "DCC", 1);
    CMainFrame* frame = StartProgramChoosingSimulator();
    ASSERT_NE(frame, nullptr);
    auto* machine = dynamic_cast<CSimulatedMachine*>(frame->m_jostrel->GetControl());
    ASSERT_NE(machine, nullptr);
    ASSERT_FALSE(machine->GetSettings().scanningProbe) << "a fresh profile names no scanning probe";
    auto* tip = new Stylus_tp(1, Stylus_tp::kSp600);
    tip->m_diameter = 0.08;
    g_stylusDb.ReplaceTip(tip);
    g_stylusDb.SetActiveTip(1, Stylus_tp::kSp600);

    ChooseInOptions("PH10", "SP600", false);
    EXPECT_TRUE(machine->GetSettings().scanningProbe);
    m_script.OnDialog(CSP600_2DScan::IDD, [](CDialogScript& d) {
        d.Type(CSP600_2DScan::kSpeed, "0.5"); // 12.7 mm/s: code 1013
        d.Type(CSP600_2DScan::kStep, "0.04");
        d.Type(CSP600_2DScan::kCount, "3");
        d.Click(IDOK);
    });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, cmd::kSp600TwoDScan));
    AfxPumpMessages();
    EXPECT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
    EXPECT_EQ(machine->GetAnalogueScan().speedMm, 13.0);
    EXPECT_EQ(machine->GetAnalogueScan().levels, 3);
    EXPECT_NEAR(machine->GetAnalogueScan().diameterMm, 0.08 * 25.4, 1e-3);
    EXPECT_EQ(machine->GetRotaryAngle(), 0.0);

    ChooseInOptions("PH9", "TP6", false);
    EXPECT_FALSE(machine->GetSettings().scanningProbe);
    machine->SendScanCode(1020);
    EXPECT_EQ(machine->GetAnalogueScan().speedMm, 13.0) << "no scanning probe takes the code";
}

// The scanning probe is named either as a probe on a head or as the sensor itself; either way
// the simulator carries it, so a scan set-up's tagged end positions are taken by the probe
// instead of being driven to as moves in millimetres (out of the machine's volume).
TEST_F(ProbeHardwareFromOptionsTest, EitherWayOfNamingTheScanningProbeFitsItInTheSimulator)
{
    (void)WriteProfileInt("DCC Settings", "DCC", 1);
    CMainFrame* frame = StartProgramChoosingSimulator();
    ASSERT_NE(frame, nullptr);
    auto* machine = dynamic_cast<CSimulatedMachine*>(frame->m_jostrel->GetControl());
    ASSERT_NE(machine, nullptr);
    const struct {
        const char* name;
        const char* head;
        const char* probe;
        bool fitted;
    } cases[] = {
        {"the probe on a head", "PH10", "SP600", true},
        {"a touch-trigger probe", "PH9", "TP6", false},
        {"the sensor itself", "SP600 Scanning", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChooseInOptions(c.head, c.probe, false);
        EXPECT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
        EXPECT_EQ(machine->GetSettings().scanningProbe, c.fitted);
        ASSERT_TRUE(machine->IsIdle());
        machine->MoveToBlended(12.0 * 25.4, 11.0 * 25.4, 2.0 * 25.4, -997.0);
        EXPECT_EQ(machine->IsIdle(), c.fitted) << "a start position is taken, not driven to";
        machine->AbortMotion();
    }
}
