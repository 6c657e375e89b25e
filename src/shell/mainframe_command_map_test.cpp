// The command map through the real main window offscreen: the enable rules of menu items
// by run state, machine kind, probe type and edit lock; items nobody handles greyed;
// accelerator tables swapped; drive errors and pendant keys from the simulated machine.
#include "machine/commands/machine_commands.h"
#include "machine/machine_link.h"
#include "shell/mainframe.h"

#include "devices/controller_table.h"
#include "machine/controller/dcc_error_dlg.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/stylus_db.h"
#include "platform/ui/accelerator.h"
#include "platform/ui/menu.h"
#include "platform/ui/scripted_driver.h"
#include "shell/kalvex_app.h"
#include "shell/mainframe_resources.h"
#include "shell/sys_admin_dlg.h"
#include "shell/run_link.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each test gets a started program in a real main window. Tests change the run state of the engine
// inside that window, so TearDown switches it off before the base class takes the window down.
class CMainFrameCommandMapTest : public testsupport::MainFrameTest {
protected:
    CMainFrameCommandMapTest() : MainFrameTest("commandmap") {}
    void SetUp() override { ASSERT_NE(StartProgram(), nullptr); }
    void TearDown() override
    {
        // The test framework calls TearDown even when the assertion in SetUp has failed, so the
        // frame may not exist here.
        if (m_frame)
            SetRunning(m_frame->m_run->engine.Context(), false);
        MainFrameTest::TearDown();
    }
};

// Every row sets run state, machine kind, tip and edit lock anew, so a row does not depend on the
// one before it. Most commands appear once where they are allowed and again with one condition
// changed, which shows which condition greys the item.
TEST_F(CMainFrameCommandMapTest, MenuItemsFollowTheirRules)
{
    struct Case {
        const char* name;
        UINT id;
        // Any value other than zero counts as running: the loop passes only runState != 0, so 1
        // and 2 give the same state.
        int runState;
        int dccMachine;
        // Zero or more is passed to SetActiveTip together with 3, after the default tip has been
        // set.
        int probeType;   // -1: the default tip
        bool editLock;
        bool enabled;
    };
    const Case cases[] = {
        {"engage brakes on a DCC machine", 909, 0, 1, -1, false, true},
        {"engage brakes during a run", 909, 1, 1, -1, false, false},
        {"engage brakes on a manual machine", 909, 0, 0, -1, false, false},
        {"X brake on a DCC machine", 854, 1, 1, -1, false, true},
        {"X brake on a manual machine", 854, 0, 0, -1, false, false},
        {"single step on a manual machine", 903, 0, 0, -1, false, false},
        {"measure a line", 10052, 0, 0, -1, false, true},
        {"measure a line during a run", 10052, 1, 0, -1, false, false},
        {"point", 10050, 0, 0, -1, false, true},
        {"point with an SP600 tip", 10050, 0, 0, 6, false, false},
        {"point under the edit lock", 10050, 0, 0, -1, true, false},
        {"point during a run", 10050, 1, 0, -1, false, false},
        {"ball-tip commands only with a laser tip", 546, 0, 0, -1, false, false},
        {"re-qualify", 40192, 0, 0, -1, false, true},
        {"re-qualify during a run", 40192, 1, 0, -1, false, false},
        {"offset plane", 40276, 0, 0, -1, false, true},
        {"offset plane during a run", 40276, 2, 0, -1, false, false},
        {"system administration", 40039, 0, 0, -1, true, true},
        {"system administration during a run", 40039, 1, 0, -1, false, false},
        {"about the controller has no rule", 40236, 1, 0, -1, true, true},
        {"Vordel form tolerance without a program", 10630, 0, 0, -1, false, false},
        {"delete after during a run", 846, 1, 0, -1, false, false},
        {"delete after under the edit lock", 846, 0, 0, -1, true, false},
        {"setup Gage R&R while no run", 829, 0, 0, -1, false, true},
        {"setup Gage R&R during a run", 829, 1, 0, -1, false, false},
        {"Gaussmeter is nobody's", 326, 0, 0, -1, false, false},
        {"digital I/O is nobody's", 40043, 0, 0, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetRunning(m_frame->m_run->engine.Context(), c.runState != 0);
        m_frame->m_machine->Motion().SetDccMachine(c.dccMachine);
        // The active tip is global and would carry over. After the row with probe type 6, the edit
        // lock row would otherwise find the point command greyed by the tip, and would pass
        // without testing the lock.
        g_stylusDb.SetActiveTip(0, 0);
        if (c.probeType >= 0)
            g_stylusDb.SetActiveTip(3, c.probeType);
        g_optionFlags.SetOption(optionbit::kEditLock, c.editLock);
        // The item's state is asked through the frame, so the answer comes from the same update
        // handlers that serve the operator's menu.
        EXPECT_EQ(CScriptedDriver::MenuItemEnabled(*m_frame, c.id), c.enabled);
    }
    // The option flags are global and outlive this test's frame, so the lock is taken off again
    // here.
    g_optionFlags.SetOption(optionbit::kEditLock, false);
    SetRunning(m_frame->m_run->engine.Context(), false);
}

// Commands without a menu item (keys, tool-bar buttons) ask the same rules.
class CStateQuery : public CCmdUI {
public:
    // Keeps the last answer a handler gives; a handler that never calls Enable leaves the query
    // enabled.
    void Enable(BOOL on) override { enabled = on != FALSE; }
    // The rules tested with this class concern enabling only, so check marks are dropped.
    void SetCheck(int) override {}
    bool enabled = true;
};

// The first three rows change one condition at a time: pause/continue needs both a run and a DCC
// machine. The last two show that probe type 6 blocks key 1 but not key 5.
TEST_F(CMainFrameCommandMapTest, KeysAndButtonsFollowTheSameRules)
{
    struct Case { const char* name; UINT id; int runState; int dccMachine; int probeType; bool enabled; };
    const Case cases[] = {
        {"pause/continue during a run on a DCC machine", 798, 1, 1, -1, true},
        {"pause/continue without a run", 798, 0, 1, -1, false},
        {"pause/continue on a manual machine", 798, 1, 0, -1, false},
        {"point key 1", 40009, 0, 0, -1, true},
        {"point key 1 with an SP600 tip", 40009, 0, 0, 6, false},
        {"point key 5 with an SP600 tip", 40014, 0, 0, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetRunning(m_frame->m_run->engine.Context(), c.runState != 0);
        m_frame->m_machine->Motion().SetDccMachine(c.dccMachine);
        g_stylusDb.SetActiveTip(0, 0);
        if (c.probeType >= 0)
            g_stylusDb.SetActiveTip(3, c.probeType);
        // A fresh query for each row starts as enabled again, so a refusal from the row before
        // cannot leak into this one.
        CStateQuery query;
        query.m_nID = c.id;
        // The result tells whether a handler was found. It must be asserted, because an id that
        // nobody handles would leave the query at its initial true and look like an enabled
        // command.
        ASSERT_TRUE(m_frame->OnCmdMsg(c.id, CN_UPDATE_COMMAND_UI, &query, nullptr));
        EXPECT_EQ(query.enabled, c.enabled);
    }
    SetRunning(m_frame->m_run->engine.Context(), false);
}

// Menu marks are brought up to date when the frame is asked about an item, so each check of a mark
// comes after a MenuItemEnabled call, even where its result is not used.
TEST_F(CMainFrameCommandMapTest, CheckMarksFollowTheFrame)
{
    m_frame->m_machine->Motion().SetDccMachine(1);
    m_frame->m_machineCommands.OnBrakes(909);
    // Command 909 has just engaged all three brakes, so this one releases X. Y and Z must stay
    // checked while X loses its mark.
    m_frame->m_machineCommands.OnBrakes(854);
    CMenu* menu = m_frame->GetMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, 854));
    EXPECT_FALSE(menu->GetMenuState(854, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(menu->GetMenuState(855, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(menu->GetMenuState(856, MF_BYCOMMAND) & MF_CHECKED);

    // The setting is changed directly, not through its menu command, so the mark can only follow
    // the stored value.
    g_globalData.Motion().SetBeeperOn(true);
    CScriptedDriver::MenuItemEnabled(*m_frame, 10153);
    EXPECT_TRUE(menu->GetMenuState(10153, MF_BYCOMMAND) & MF_CHECKED);
    g_globalData.Motion().SetBeeperOn(false);
    CScriptedDriver::MenuItemEnabled(*m_frame, 10153);
    EXPECT_FALSE(menu->GetMenuState(10153, MF_BYCOMMAND) & MF_CHECKED);
}

// Choosing 909 sets all three brakes; choosing 855 then turns Y off again. The DCC setting comes
// first because 909 is greyed on a manual machine.
TEST_F(CMainFrameCommandMapTest, MenuCommandsReachTheirHandlers)
{
    m_frame->m_machine->Motion().SetDccMachine(1);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, 909));
    EXPECT_TRUE(m_frame->m_machineCommands.m_brakeX && m_frame->m_machineCommands.m_brakeY && m_frame->m_machineCommands.m_brakeZ);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, 855));
    EXPECT_FALSE(m_frame->m_machineCommands.m_brakeY);
}

TEST_F(CMainFrameCommandMapTest, SwappingTablesChangesWhichKeysWork)
{
    // The first call has no buffer and only returns the number of entries, which sizes the table
    // for the second call. The handle is read from the frame at each call, so the same lambda sees
    // whichever table is loaded at that moment.
    auto keys = [this] {
        std::vector<ACCEL> table(static_cast<size_t>(CopyAcceleratorTable(m_frame->m_hAccelTable, nullptr, 0)));
        CopyAcceleratorTable(m_frame->m_hAccelTable, table.data(), static_cast<int>(table.size()));
        return table.size();
    };
    EXPECT_EQ(keys(), MainFrameAccelerators(FrameResource::kNormalKeys).size());

    // F3 opens System Administration with the normal table...
    m_script.OnDialog(CSysAdminDlg::IDD, [](CDialogScript& d) { d.Click(IDCANCEL); });
    // The answer has to be queued before the key is pressed, since the dialog runs inside the
    // key's handling and needs the Cancel click to end.
    CScriptedDriver::PressKeyIn(*m_frame, VK_F3);
    // Nothing left in the script means the queued dialog was opened and answered, which proves
    // that the key worked.
    EXPECT_EQ(m_script.Remaining(), 0u);

    // ...not with the reduced one, which an insertion loads.
    m_frame->UseReducedAccelerators();
    EXPECT_EQ(keys(), MainFrameAccelerators(FrameResource::kReducedKeys).size());
    // No answer is queued for this press. One would stay unused, be taken by the later F3 and
    // leave another behind, so the final count would not be zero.
    CScriptedDriver::PressKeyIn(*m_frame, VK_F3);
    AfxPumpMessages();

    // Restoring the menu brings the normal keys back with it, so F3 must open the dialog again.
    m_frame->RestoreMainMenu();
    EXPECT_EQ(keys(), MainFrameAccelerators(FrameResource::kNormalKeys).size());
    m_script.OnDialog(CSysAdminDlg::IDD, [](CDialogScript& d) { d.Click(IDCANCEL); });
    CScriptedDriver::PressKeyIn(*m_frame, VK_F3);
    EXPECT_EQ(m_script.Remaining(), 0u);
}

TEST_F(CMainFrameCommandMapTest, DriveErrorShowsFeatureAndStepOfTheTag)
{
    // The second argument carries feature and step in one number: the whole part is the feature
    // and the first four decimals are the step. For 12.00345 that gives feature 12 and step 34;
    // the last 5 is dropped.
    EXPECT_TRUE(m_frame->m_machine->OnJostrelError(2, 12.00345));
    ASSERT_TRUE(m_frame->m_machine->DccErrorDialog());
    CDccErrorDlg& dialog = *m_frame->m_machine->DccErrorDialog();
    EXPECT_TRUE(dialog.m_open);
    EXPECT_EQ(dialog.GetFeatureNumber(), 12);
    EXPECT_EQ(dialog.GetStepNumber(), 34);
    EXPECT_EQ(dialog.GetDlgItemText(CDccErrorDlg::kTitle), "Unexpected Probe Trip");
    EXPECT_EQ(dialog.GetDlgItemText(IDOK), "Abort");
    EXPECT_TRUE(m_frame->m_machine->DccErrorWaiting()) << "hits wait for the operator";

    // A second error while it is open changes nothing.
    EXPECT_TRUE(m_frame->m_machine->OnJostrelError(3, 7.0));
    // The same address and the old feature number show that the second error neither replaced the
    // dialog nor overwrote its contents.
    EXPECT_EQ(m_frame->m_machine->DccErrorDialog(), &dialog);
    EXPECT_EQ(dialog.GetFeatureNumber(), 12);

    // The pendant's accept key continues.
    EXPECT_TRUE(m_frame->m_machine->OnJostrelButton(8));
    // The accepted dialog goes away through the message loop, so the pointer is checked only after
    // pumping.
    AfxPumpMessages();
    EXPECT_FALSE(m_frame->m_machine->DccErrorDialog());
    EXPECT_FALSE(m_frame->m_machine->DccErrorWaiting());

    // The abort key on an error that stops the program closes it.
    EXPECT_TRUE(m_frame->m_machine->OnJostrelError(4, 3.0001));
    ASSERT_TRUE(m_frame->m_machine->DccErrorDialog());
    // Error 4 offers no way to continue, so only aborting is left to the operator.
    EXPECT_FALSE(m_frame->m_machine->DccErrorDialog()->GetDlgItem(CDccErrorDlg::kContinue)->IsWindowVisible());
    EXPECT_TRUE(m_frame->m_machine->OnJostrelButton(10));
    // No messages are pumped after the abort key, so the dialog object is still there to be asked,
    // although it is already closed.
    EXPECT_FALSE(m_frame->m_machine->DccErrorDialog()->m_open);
    EXPECT_FALSE(m_frame->m_machine->DccErrorWaiting());
}

TEST_F(CMainFrameCommandMapTest, UnexpectedTripResumesOnceTheProbeIsClear)
{
    SetRunning(m_frame->m_run->engine.Context(), true);
    EXPECT_TRUE(m_frame->m_machine->OnJostrelError(2, 5.0003));
    // Closes the dialog as for error 2 at feature 5, step 3, which are the parts of the tag 5.0003
    // above.
    m_frame->m_machine->CloseDccErrorDialog(2, 0, 5, 3);
    EXPECT_TRUE(m_frame->m_machine->DccResumePending()) << "waits for the timer, the window stays usable";
    // Calling the tick directly keeps the test from depending on real time.
    m_frame->m_machine->PollDccResume(); // a tick of that timer
    EXPECT_FALSE(m_frame->m_machine->DccResumePending()) << "the simulated machine is clear: the wait ends";
    SetRunning(m_frame->m_run->engine.Context(), false);
}

} // namespace
