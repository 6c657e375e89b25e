// Frames: the command map routes menu commands and accelerators; update handlers grey
// menu items and bar buttons; accelerator tables swap; unhandled commands reach the
// application object.
#include "platform/ui/frame_wnd.h"

#include "platform/ui/accelerator.h"
#include "platform/ui/app.h"
#include "platform/ui/dialog_bar.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_map.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/tool_bar.h"

#include <gtest/gtest.h>

namespace {

// kFrameMenu numbers both the menu and an accelerator table. kOrphan must stay without a handler
// in the frame and in the application, since several tests expect it to go grey for that reason.
enum : UINT { kFrameMenu = 9100, kReduced = 9200, kFrameRun = 9101, kFrameStop = 9102, kOrphan = 9103, kAbout = 9104,
              kHalt = 9105, kFrameBar = 9110, kDialogBar = 9120, kBarEdit = 9121 };

// MenusChangeAtRunTime relies on the order inside File: Run at 0, Stop at 1, the separator at 2
// and the nested popup at 3.
const CMenuRegistration kFrameMenuResource(kFrameMenu, [] {
    using namespace menu;
    return std::vector<Item>{
        Popup("&File", {Command(kFrameRun, "&Run\tCtrl+R"), Command(kFrameStop, "&Stop\tF9"), Separator(),
                        Popup("&More", {Command(kOrphan, "&Orphan"), Command(kAbout, "&About")})}),
    };
});
// F9 is bound in both tables, to Stop here and to Halt in the reduced one, so one key press tells
// which table is active. Ctrl+R exists only here.
const CAcceleratorRegistration kNormalKeys(kFrameMenu, {{FVIRTKEY | FCONTROL, 'R', kFrameRun}, {FVIRTKEY, VK_F9, kFrameStop}});
const CAcceleratorRegistration kReducedKeys(kReduced, {{FVIRTKEY, VK_F9, kHalt}});
// The separator takes an index of its own, so Run is item 0, Stop item 2 and Orphan item 3.
const CToolBarRegistration kFrameToolBar(kFrameBar, {kFrameRun, ID_SEPARATOR, kFrameStop, kOrphan}, 0);
// The edit control has no handler, just like the Orphan button, which lets the idle test show that
// the two are treated differently.
const CDialogTemplateRegistration kBarTemplate(kDialogBar, [] {
    using namespace dlg;
    return CDialogTemplate(kDialogBar, "", Row{Push(kFrameRun, "Run"), Push(kFrameStop, "Stop"), Push(kOrphan, "Orphan"),
                                               Edit(kBarEdit)},
                           WS_CHILD);
});

// Both update handlers read the single flag `running`, so Run and Stop are never enabled together;
// a new frame has Run enabled and Stop grey. The counters show whether a command arrived and how
// often, which the flag alone could not.
class CTestFrame : public CFrameWnd {
    DECLARE_MESSAGE_MAP()

public:
    void OnRun() { running = true; ++runs; }
    void OnStop() { running = false; ++stops; }
    void OnHalt() { ++halts; }
    void OnUpdateStop(CCmdUI* ui) { ui->Enable(running); ui->SetCheck(running ? 1 : 0); }
    void OnUpdateRun(CCmdUI* ui) { ui->Enable(!running); }

    bool running = false;
    int runs = 0;
    int stops = 0;
    int halts = 0;
};

// Halt has a command handler but no update handler, so it counts as handled and stays enabled.
// About is left out so that it has to travel on to the application.
BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
    ON_COMMAND(kFrameRun, OnRun)
    ON_COMMAND(kFrameStop, OnStop)
    ON_COMMAND(kHalt, OnHalt)
    ON_UPDATE_COMMAND_UI(kFrameStop, OnUpdateStop)
    ON_UPDATE_COMMAND_UI(kFrameRun, OnUpdateRun)
END_MESSAGE_MAP()

class CTestApp : public CWinApp {
    DECLARE_MESSAGE_MAP()

public:
    void OnAbout() { ++abouts; }
    int abouts = 0;
};

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(kAbout, OnAbout)
END_MESSAGE_MAP()

class CFrameWndTest : public ::testing::Test {
protected:
    // Create takes only a menu id, so the accelerators need their own load. A failed assertion
    // here keeps the test body from running on a half-built frame.
    void SetUp() override
    {
        ASSERT_TRUE(frame.Create(nullptr, "Kalvex", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, kFrameMenu));
        ASSERT_TRUE(frame.LoadAccelTable(kFrameMenu));
    }
    // Declared before the frame, so the driver is there before the frame is constructed and
    // outlives it.
    CScriptedDriver script;
    CTestFrame frame;
};

TEST_F(CFrameWndTest, CommandMapRoutesAMenuCommand)
{
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(frame, kFrameRun));
    EXPECT_TRUE(frame.running);
    EXPECT_EQ(frame.runs, 1);
}

TEST_F(CFrameWndTest, UpdateHandlerGreysAMenuItem)
{
    EXPECT_FALSE(CScriptedDriver::MenuItemEnabled(frame, kFrameStop));
    EXPECT_TRUE(frame.GetMenu()->GetMenuState(kFrameStop, MF_BYCOMMAND) & MF_GRAYED);
    // Choosing a grey item has to fail without sending the command, hence the count of 0 below.
    EXPECT_FALSE(CScriptedDriver::ChooseMenuItem(frame, kFrameStop));
    EXPECT_EQ(frame.stops, 0);

    // Called directly to flip the state without a command. Nothing here refreshes the menu, so the
    // queries below pass only if the update handlers are run again.
    frame.OnRun();
    EXPECT_TRUE(CScriptedDriver::MenuItemEnabled(frame, kFrameStop));
    EXPECT_FALSE(CScriptedDriver::MenuItemEnabled(frame, kFrameRun));
    EXPECT_TRUE(frame.GetMenu()->GetMenuState(kFrameStop, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(CScriptedDriver::ChooseMenuItem(frame, kFrameStop));
    EXPECT_EQ(frame.stops, 1);
}

TEST_F(CFrameWndTest, ItemsNobodyHandlesAreDisabled)
{
    // The same item is asked about under both settings, so the second answer cannot be a leftover
    // from the first.
    frame.m_bAutoMenuEnable = FALSE;
    EXPECT_TRUE(CScriptedDriver::MenuItemEnabled(frame, kOrphan));
    frame.m_bAutoMenuEnable = TRUE;
    EXPECT_FALSE(CScriptedDriver::MenuItemEnabled(frame, kOrphan));
}

TEST_F(CFrameWndTest, UnhandledCommandsReachTheApplication)
{
    // The application object is never handed to the frame: constructing it has to be enough for
    // command routing to find it. About also sits in the nested popup, so the item lookup must
    // descend.
    CTestApp app;
    EXPECT_TRUE(CScriptedDriver::MenuItemEnabled(frame, kAbout));
    EXPECT_TRUE(CScriptedDriver::ChooseMenuItem(frame, kAbout));
    EXPECT_EQ(app.abouts, 1);
}

TEST_F(CFrameWndTest, AcceleratorsSendTheirCommandUnlessItIsDisabled)
{
    CScriptedDriver::PressKeyIn(frame, 'R', false, true);
    EXPECT_EQ(frame.runs, 1);
    // The first press set `running`, so OnUpdateRun now disables Run and the count stays at 1.
    CScriptedDriver::PressKeyIn(frame, 'R', false, true);
    EXPECT_EQ(frame.runs, 1) << "Run is disabled while running";
    CScriptedDriver::PressKeyIn(frame, VK_F9);
    EXPECT_EQ(frame.stops, 1);
    // F9 has just cleared `running`, so Run is enabled again and only the missing Ctrl can hold
    // this press back.
    CScriptedDriver::PressKeyIn(frame, 'R');
    EXPECT_EQ(frame.runs, 1) << "R without Ctrl is no accelerator";
}

TEST_F(CFrameWndTest, AcceleratorTablesSwapAtRunTime)
{
    ASSERT_TRUE(frame.LoadAccelTable(kReduced));
    CScriptedDriver::PressKeyIn(frame, VK_F9);
    EXPECT_EQ(frame.halts, 1);
    EXPECT_EQ(frame.stops, 0);
    // Run is enabled at this point; the key does nothing because the reduced table has no entry
    // for it.
    CScriptedDriver::PressKeyIn(frame, 'R', false, true);
    EXPECT_EQ(frame.runs, 0);
    // The failed load must leave the reduced table in force, which the next F9 proves by raising
    // halts from 1 to 2.
    EXPECT_FALSE(frame.LoadAccelTable(4711)) << "an unknown table keeps the current one";
    CScriptedDriver::PressKeyIn(frame, VK_F9);
    EXPECT_EQ(frame.halts, 2);
}

TEST_F(CFrameWndTest, IdleUpdateGreysBarItems)
{
    CToolBar tools;
    ASSERT_TRUE(tools.Create(&frame));
    ASSERT_TRUE(tools.LoadToolBar(kFrameBar));
    CStatusBar status;
    ASSERT_TRUE(status.Create(&frame));
    // Pane 1 carries the Stop command's id, so OnUpdateStop governs it as it does the button and
    // the menu item.
    const UINT panes[] = {ID_SEPARATOR, kFrameStop};
    ASSERT_TRUE(status.SetIndicators(panes, 2));
    status.SetPaneText(1, "STOP");
    CDialogBar bar;
    ASSERT_TRUE(bar.Create(&frame, kDialogBar, WS_VISIBLE | CBRS_TOP, 840));

    // TRUE asks for items without a handler to be disabled; that is what greys Orphan, while Stop
    // goes grey through its update handler.
    frame.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_FALSE(tools.GetButtonStyle(tools.CommandToIndex(kFrameRun)) & TBBS_DISABLED);
    EXPECT_TRUE(tools.GetButtonStyle(tools.CommandToIndex(kFrameStop)) & TBBS_DISABLED);
    EXPECT_TRUE(tools.GetButtonStyle(tools.CommandToIndex(kOrphan)) & TBBS_DISABLED);
    EXPECT_EQ(tools.GetItemID(1), UINT{ID_SEPARATOR});
    UINT id = 0, style = 0;
    int width = 0;
    status.GetPaneInfo(1, id, style, width);
    EXPECT_TRUE(style & SBPS_DISABLED);
    EXPECT_TRUE(bar.GetDlgItem(kFrameRun)->IsWindowEnabled());
    EXPECT_FALSE(bar.GetDlgItem(kFrameStop)->IsWindowEnabled());
    EXPECT_FALSE(bar.GetDlgItem(kOrphan)->IsWindowEnabled());
    EXPECT_TRUE(bar.GetDlgItem(kBarEdit)->IsWindowEnabled()) << "only buttons go grey for want of a handler";

    // OnRun changes only the frame's members, so the bars keep their old look until another update
    // pass is sent.
    frame.OnRun();
    frame.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_TRUE(tools.GetButtonStyle(tools.CommandToIndex(kFrameRun)) & TBBS_DISABLED);
    EXPECT_FALSE(tools.GetButtonStyle(tools.CommandToIndex(kFrameStop)) & TBBS_DISABLED);
    EXPECT_TRUE(tools.GetButtonStyle(tools.CommandToIndex(kFrameStop)) & TBBS_CHECKED);
    status.GetPaneInfo(1, id, style, width);
    EXPECT_FALSE(style & SBPS_DISABLED);
    EXPECT_EQ(status.GetPaneText(1), "STOP");
    EXPECT_FALSE(bar.GetDlgItem(kFrameRun)->IsWindowEnabled());
    EXPECT_TRUE(bar.GetDlgItem(kFrameStop)->IsWindowEnabled());
}

TEST_F(CFrameWndTest, IdleTimeUpdatesTheMainWindowsBars)
{
    CTestApp app;
    app.m_pMainWnd = &frame;
    EXPECT_EQ(AfxGetMainWnd(), &frame);
    CToolBar tools;
    ASSERT_TRUE(tools.Create(&frame));
    ASSERT_TRUE(tools.LoadToolBar(kFrameBar));
    // The button starts enabled although Stop is not available: greying comes from the update
    // pass, not from loading the bar.
    EXPECT_FALSE(tools.GetButtonStyle(tools.CommandToIndex(kFrameStop)) & TBBS_DISABLED);
    app.OnIdle(0);
    EXPECT_TRUE(tools.GetButtonStyle(tools.CommandToIndex(kFrameStop)) & TBBS_DISABLED);
}

TEST_F(CFrameWndTest, StatusBarShowsTheMessageText)
{
    CStatusBar status;
    ASSERT_TRUE(status.Create(&frame));
    const UINT panes[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM};
    ASSERT_TRUE(status.SetIndicators(panes, 3));
    // The test sets no text for this pane; it comes with the indicator id.
    EXPECT_EQ(status.GetPaneText(1), "CAP");
    EXPECT_EQ(status.CommandToIndex(ID_INDICATOR_NUM), 2);
    frame.SetMessageText("Take a hit");
    EXPECT_EQ(status.GetPaneText(0), "Take a hit");
    // The status bar was created without an explicit id, so this also checks the default one.
    EXPECT_EQ(frame.GetControlBar(AFX_IDW_STATUS_BAR), &status);
}

// A long message is cut at the frame's edge: the status line never widens the window.
TEST_F(CFrameWndTest, ALongMessageLeavesTheFramesWidth)
{
    CStatusBar status;
    ASSERT_TRUE(status.Create(&frame));
    const UINT panes[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM};
    ASSERT_TRUE(status.SetIndicators(panes, 3));
    // Lets pending layout settle first, so that a later change of width can only come from the
    // message.
    AfxPumpMessages();
    CRect before;
    frame.GetWindowRect(&before);
    const std::string message(600, 'W');
    frame.SetMessageText(message.c_str());
    AfxPumpMessages();
    CRect after;
    frame.GetWindowRect(&after);
    EXPECT_EQ(after.Width(), before.Width());
    // Only the display is cut; the pane still holds all 600 characters.
    EXPECT_EQ(status.GetPaneText(0), message);
}

TEST_F(CFrameWndTest, BarStateIsSavedAndRestored)
{
    CToolBar tools;
    ASSERT_TRUE(tools.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 310));
    frame.ShowControlBar(&tools, FALSE, FALSE);
    // Saved while hidden and then shown again, so the load has to change something; otherwise a
    // load that did nothing would pass.
    frame.SaveBarState("Test Bars");
    frame.ShowControlBar(&tools, TRUE, FALSE);
    EXPECT_TRUE(tools.IsWindowVisible());
    frame.LoadBarState("Test Bars");
    EXPECT_FALSE(tools.IsWindowVisible());
}

TEST_F(CFrameWndTest, MenusChangeAtRunTime)
{
    CMenu* menu = frame.GetMenu();
    ASSERT_NE(menu, nullptr);
    CMenu* file = menu->GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    // The separator and the nested popup count as one item each, and the popup's own items are not
    // counted.
    EXPECT_EQ(file->GetMenuItemCount(), 4);
    EXPECT_EQ(file->GetMenuString(kFrameStop, MF_BYCOMMAND), "&Stop\tF9");
    // A separator reports id 0, whereas a popup, having no command id, reports kMenuItemMissing.
    EXPECT_EQ(file->GetMenuItemID(2), 0u);
    EXPECT_EQ(file->GetMenuItemID(3), kMenuItemMissing);
    ASSERT_TRUE(file->AppendMenu(MF_STRING, kHalt, "&Halt"));
    frame.DrawMenuBar();
    EXPECT_TRUE(CScriptedDriver::ChooseMenuItem(frame, kHalt));
    EXPECT_EQ(frame.halts, 1);
    // Halt was appended to the File popup but is deleted through the menu bar, so the search by
    // command must reach into submenus.
    ASSERT_TRUE(menu->DeleteMenu(kHalt, MF_BYCOMMAND));
    EXPECT_EQ(menu->GetMenuState(kHalt, MF_BYCOMMAND), kMenuItemMissing);
    EXPECT_FALSE(CScriptedDriver::ChooseMenuItem(frame, kHalt));
}

TEST_F(CFrameWndTest, PopupMenuAnswerComesFromTheDriver)
{
    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    popup.AppendMenu(MF_STRING, kFrameRun, "&Run");
    popup.AppendMenu(MF_STRING | MF_GRAYED, kFrameStop, "&Stop");
    // Queues one answer for each TrackPopupMenu call below, used in order. With TPM_RETURNCMD the
    // first call returns the chosen id itself; the second picks the grey item, which sends nothing
    // and leaves one error in the script.
    script.ChooseMenuCommand(kFrameRun).ChooseMenuCommand(kFrameStop);
    EXPECT_EQ(popup.TrackPopupMenu(TPM_RETURNCMD, 10, 10, &frame), static_cast<BOOL>(kFrameRun));
    EXPECT_EQ(popup.TrackPopupMenu(0, 10, 10, &frame), TRUE);
    EXPECT_EQ(frame.stops, 0) << "a greyed item cannot be chosen";
    EXPECT_EQ(script.Errors().size(), 1u);
}

} // namespace
