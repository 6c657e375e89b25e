// What the operator reads about a command: tool tips and status prompts from the string
// table (menu captions where it has none) and the accelerator keys beside menu items.
#include "platform/ui/command_text.h"

#include "platform/ui/frame_wnd.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_map.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/tool_bar.h"
#include "platform/ui/wnd_internal.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

// 10056 has "prompt\ntip" in the string table; kRun has no string.
enum : UINT { kMenu = 9400, kBar = 9410, kRun = 9401, kPlane = 10056, kNoKey = 9402, kStop = 9403 };

const CMenuRegistration kMenuResource(kMenu, [] {
    using namespace menu;
    return std::vector<Item>{Popup("&Measure", {Command(kRun, "&Run Program..."), Command(kPlane, "P&lane"),
                                                Command(kNoKey, "&Quiet"), Command(kStop, "&Stop\tF9")})};
});
const CAcceleratorRegistration kKeys(kMenu, {{FVIRTKEY | FCONTROL | FSHIFT, 'R', kRun}, {0, 'b', kPlane},
                                             {FVIRTKEY, VK_F9, kStop}});
const CToolBarRegistration kToolBar(kBar, {kRun, ID_SEPARATOR, kPlane}, 0);

class CPromptFrame : public CFrameWnd {
    DECLARE_MESSAGE_MAP()
public:
    void OnCommandDone() {}
};

BEGIN_MESSAGE_MAP(CPromptFrame, CFrameWnd)
    ON_COMMAND(kRun, OnCommandDone)
    ON_COMMAND(kPlane, OnCommandDone)
    ON_COMMAND(kNoKey, OnCommandDone)
    ON_COMMAND(kStop, OnCommandDone)
END_MESSAGE_MAP()

QAction* MenuAction(CFrameWnd& frame, UINT id)
{
    auto* main = kxui::WidgetAs<QMainWindow>(&frame);
    for (QAction* top : main->menuBar()->actions()) {
        if (!top->menu())
            continue;
        for (QAction* a : top->menu()->actions()) {
            if (a->property("kx_id").toUInt() == id)
                return a;
        }
    }
    return nullptr;
}

QAction* BarAction(CToolBar& bar, int index)
{
    auto* widget = kxui::WidgetAs<QToolBar>(&bar);
    for (QAction* a : widget->actions()) {
        if (!a->isSeparator() && a->property("kx_index").toInt() == index)
            return a;
    }
    return nullptr;
}

} // namespace

TEST(CommandTextTest, PlainCaptionsAndAcceleratorKeys)
{
    EXPECT_EQ(PlainCaption("&Run Program..."), "Run Program");
    EXPECT_EQ(PlainCaption("&Top    XY"), "Top XY");
    EXPECT_EQ(PlainCaption("Save && Exit\tCtrl+Q"), "Save & Exit");

    struct Case { const char* name; ACCEL accel; const char* text; };
    const Case cases[] = {
        {"virtual key with modifiers", {FVIRTKEY | FCONTROL | FSHIFT, 'S', 1}, "Ctrl+Shift+S"},
        {"function key", {FVIRTKEY, VK_F5, 1}, "F5"},
        {"digit with Shift", {FVIRTKEY | FSHIFT, '1', 1}, "Shift+1"},
        {"lower-case character", {0, 'b', 1}, "B"},
        {"capital character", {0, 'O', 1}, "Shift+O"},
        {"symbol character", {0, '[', 1}, "["},
        {"Escape", {FVIRTKEY, VK_ESCAPE, 1}, "Esc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AcceleratorText(c.accel), c.text);
    }
}

TEST(CommandTextTest, MenusToolTipsAndStatusPromptsReadTheCommandsTexts)
{
    CScriptedDriver driver;
    CPromptFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "Kalvex", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, kMenu));
    ASSERT_TRUE(frame.LoadAccelTable(kMenu));
    CStatusBar status;
    ASSERT_TRUE(status.Create(&frame));
    const UINT panes[] = {ID_SEPARATOR};
    ASSERT_TRUE(status.SetIndicators(panes, 1));
    CToolBar tools;
    ASSERT_TRUE(tools.Create(&frame));
    ASSERT_TRUE(tools.LoadToolBar(kBar));

    // Menu items show their accelerator keys; one with its own key column keeps it.
    ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(frame, kRun));
    ASSERT_NE(MenuAction(frame, kRun), nullptr);
    EXPECT_EQ(MenuAction(frame, kRun)->text().toStdString(), "&Run Program...\tCtrl+Shift+R");
    EXPECT_EQ(MenuAction(frame, kPlane)->text().toStdString(), "P&lane\tB");
    EXPECT_EQ(MenuAction(frame, kNoKey)->text().toStdString(), "&Quiet");
    EXPECT_EQ(MenuAction(frame, kStop)->text().toStdString(), "&Stop\tF9");

    // Tool tips: the string table's tip, else the menu caption; never the bare number.
    EXPECT_EQ(BarAction(tools, 0)->toolTip().toStdString(), "Run Program");
    EXPECT_EQ(BarAction(tools, 2)->toolTip().toStdString(), "Plane");

    // Status prompts while the pointer rests on a button, then the text from before.
    frame.SetMessageText("Ready");
    BarAction(tools, 2)->hover();
    EXPECT_EQ(status.GetPaneText(0), "Measure a Plane.");
    BarAction(tools, 0)->hover();
    EXPECT_EQ(status.GetPaneText(0), "Run Program");
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(kxui::WidgetAs<QToolBar>(&tools), &leave);
    EXPECT_EQ(status.GetPaneText(0), "Ready");

    // Menu items prompt as well.
    MenuAction(frame, kPlane)->hover();
    EXPECT_EQ(status.GetPaneText(0), "Measure a Plane.");
    frame.EndCommandPrompt();
    EXPECT_EQ(status.GetPaneText(0), "Ready");

    // A greyed command says why, while its source has a reason; then its prompt again.
    int owner = 0;
    bool greyed = true;
    AddDisabledReasonSource(&owner, [&](UINT id) {
        return id == kPlane && greyed ? std::string("Plane: no stylus is active.") : std::string();
    });
    MenuAction(frame, kPlane)->hover();
    EXPECT_EQ(status.GetPaneText(0), "Plane: no stylus is active.");
    BarAction(tools, 0)->hover();
    EXPECT_EQ(status.GetPaneText(0), "Run Program") << "other commands keep their prompts";
    greyed = false;
    MenuAction(frame, kPlane)->hover();
    EXPECT_EQ(status.GetPaneText(0), "Measure a Plane.");
    RemoveDisabledReasonSource(&owner);
    greyed = true;
    MenuAction(frame, kPlane)->hover();
    EXPECT_EQ(status.GetPaneText(0), "Measure a Plane.") << "a removed source says nothing";
    frame.EndCommandPrompt();
}

// The pointer resting on a greyed item of an open menu makes it the menu's active item, and
// the status line says why the command is greyed.
TEST(CommandTextTest, AGreyedMenuItemUnderThePointerSaysWhy)
{
    CScriptedDriver driver;
    CPromptFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "Kalvex", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, kMenu));
    CStatusBar status;
    ASSERT_TRUE(status.Create(&frame));
    const UINT panes[] = {ID_SEPARATOR};
    ASSERT_TRUE(status.SetIndicators(panes, 1));
    int owner = 0;
    AddDisabledReasonSource(&owner, [](UINT id) {
        return id == kPlane ? std::string("Plane: no stylus is active.") : std::string();
    });
    frame.SetMessageText("Ready");
    ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(frame, kPlane));
    QAction* plane = MenuAction(frame, kPlane);
    ASSERT_NE(plane, nullptr);
    plane->setEnabled(false); // greyed as the menu opened
    QMenu* menu = qobject_cast<QMenu*>(plane->parent());
    ASSERT_NE(menu, nullptr);
    menu->setActiveAction(plane);
    EXPECT_EQ(menu->activeAction(), plane) << "the greyed item takes the pointer";
    EXPECT_EQ(status.GetPaneText(0), "Plane: no stylus is active.");
    RemoveDisabledReasonSource(&owner);
    frame.EndCommandPrompt();
    menu->close();
}
