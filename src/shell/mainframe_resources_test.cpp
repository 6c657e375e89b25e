// The frame's resources: menu 101 in its order with its start states, the context menus,
// and the three accelerator tables pressed key by key in a frame that records commands.
#include "shell/mainframe_resources.h"

#include "platform/ui/dialog_template.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/menu.h"
#include "platform/ui/scripted_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

// Takes every command and remembers it; nothing is disabled.
class CRecordingFrame : public CFrameWnd {
public:
    // A call with info set asks who would handle the id and runs nothing, so it goes to the base
    // class like every other code. Only real commands are recorded, and a query can't be mistaken
    // for a key press.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override
    {
        if (code == CN_COMMAND && !info) {
            commands.push_back(id);
            return TRUE;
        }
        return CFrameWnd::OnCmdMsg(id, code, extra, info);
    }
    std::vector<UINT> commands;
};

// Gives each test a visible frame of its own with menu 101 loaded, so a table loaded or a command
// recorded by one test doesn't reach the next.
class MainFrameResourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registration comes before Create, which loads kMainMenu by its id. A failed ASSERT here
        // makes the test framework skip the test body, so no test runs on a frame that wasn't
        // created.
        RegisterMainFrameResources();
        ASSERT_TRUE(frame.Create(nullptr, "Kalvex", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr,
                                 FrameResource::kMainMenu));
    }

    // The commands one key sends with the loaded table.
    std::vector<UINT> Press(const ACCEL& key)
    {
        // Cleared first, so the result holds what this one key sent. An empty vector means that
        // the key has no command in the loaded table.
        frame.commands.clear();
        // With FVIRTKEY the entry names a virtual key and its modifiers have to be held down.
        // Without it the entry names a character, which is typed as such.
        if (key.fVirt & FVIRTKEY)
            CScriptedDriver::PressKeyIn(frame, key.key, key.fVirt & FSHIFT, key.fVirt & FCONTROL, key.fVirt & FALT);
        else
            CScriptedDriver::TypeCharIn(frame, static_cast<char>(key.key));
        return frame.commands;
    }

    // Declared before the frame, so the driver is constructed first and destroyed after it.
    CScriptedDriver script;
    CRecordingFrame frame;
};

// Names an entry for failure messages. Ctrl+Shift+S for 57604 becomes "Ctrl+Shift+vk83 -> 57604",
// and the character m for 10052 becomes "'m' -> 10052".
std::string KeyName(const ACCEL& a)
{
    std::string name;
    if (a.fVirt & FCONTROL)
        name += "Ctrl+";
    if (a.fVirt & FALT)
        name += "Alt+";
    if (a.fVirt & FSHIFT)
        name += "Shift+";
    name += (a.fVirt & FVIRTKEY) ? "vk" + std::to_string(a.key) : std::string("'") + static_cast<char>(a.key) + "'";
    return name + " -> " + std::to_string(a.cmd);
}

// Reads the raw texts by position, so the ampersands that mark the mnemonics stay in and the order
// is the one on the bar.
std::vector<std::string> PopupTexts(CMenu& menu)
{
    std::vector<std::string> texts;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i)
        texts.push_back(menu.GetMenuString(static_cast<UINT>(i), MF_BYPOSITION));
    return texts;
}

// Compares the bar and the File popup entry by entry, then takes samples from deeper in the menu.
TEST_F(MainFrameResourcesTest, MainMenuHasItsPopupsInOrder)
{
    CMenu* bar = frame.GetMenu();
    ASSERT_NE(bar, nullptr);
    const std::vector<std::string> expected = {"&File", "&Qualify", "&PCS", "M&easure", "Const&ruct", "&Tolerances",
                                               "&Analysis", "M&odify", "Report Controls", "&System", "Haxter\xA9",
                                               "&Help"};
    EXPECT_EQ(PopupTexts(*bar), expected);

    CMenu* file = bar->GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    // kMenuItemMissing stands where an entry opens a popup and has no id of its own, and 0 stands
    // for a separator.
    const std::vector<UINT> fileIds = {57600, 57601, 57603, 57604, 10013, kMenuItemMissing, 0, kMenuItemMissing,
                                       kMenuItemMissing, 0, 40042, 57607, 57609, kMenuItemMissing, 0, 57616, 0,
                                       57665};
    std::vector<UINT> ids;
    for (int i = 0; i < file->GetMenuItemCount(); ++i)
        ids.push_back(file->GetMenuItemID(i));
    EXPECT_EQ(ids, fileIds);
    // Positions 5 and 8 are two of the popup places in fileIds, so their contents are looked up
    // through GetSubMenu.
    EXPECT_EQ(file->GetSubMenu(5)->GetMenuItemID(1), 1483u);
    EXPECT_EQ(file->GetSubMenu(8)->GetMenuItemID(2), 840u);

    // Lookup by command searches the popups below the bar too, so these checks don't depend on
    // where an item sits.
    EXPECT_TRUE(bar->GetMenuState(57616, MF_BYCOMMAND) & MF_GRAYED) << "Recent Files starts greyed";
    EXPECT_TRUE(bar->GetMenuState(10141, MF_BYCOMMAND) & MF_CHECKED) << "On-Screen DRO starts ticked";
    // The text comes back as stored: the doubled ampersand is shown as a single one, and the
    // spaces in the next two texts count.
    EXPECT_EQ(bar->GetMenuString(841, MF_BYCOMMAND), "View Gage R&&R");
    EXPECT_EQ(bar->GetMenuString(10125, MF_BYCOMMAND), "&Top    XY");
    EXPECT_EQ(bar->GetMenuString(40187, MF_BYCOMMAND), "Robot Stage ( End of Insp )");
}

// The three menus start with the same toggle, 310, and differ in their last item, which tells a
// wrong template from the right one.
TEST_F(MainFrameResourcesTest, ContextMenusEndWithTheirCoordinateChoice)
{
    struct Case { const char* name; UINT menu; UINT last; };
    const Case cases[] = {{"tool bars", FrameResource::kToolBarMenu, 314},
                          {"read-out in machine coordinates", FrameResource::kFullDroMcsMenu, 40234},
                          {"read-out in part coordinates", FrameResource::kFullDroPcsMenu, 40235}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(c.menu));
        // A context menu is stored as a bar with one popup, so the items are found in submenu 0.
        CMenu* popup = menu.GetSubMenu(0);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetMenuItemID(popup->GetMenuItemCount() - 1), c.last);
        EXPECT_EQ(popup->GetMenuItemID(0), 310u) << "the tool-bar toggles come first";
    }
}

// Takes the keys from the tables themselves, so a new entry is covered without a change here. What
// a given key should send is pinned down in the next test.
TEST_F(MainFrameResourcesTest, EveryKeyOfEachTableReachesItsCommand)
{
    for (UINT table : {FrameResource::kNormalKeys, FrameResource::kReducedKeys, FrameResource::kOfflineKeys}) {
        SCOPED_TRACE("table " + std::to_string(table));
        ASSERT_TRUE(frame.LoadAccelTable(table));
        const std::vector<ACCEL> keys = MainFrameAccelerators(table);
        // MainFrameAccelerators returns an empty table for an unknown id, and the loop below would
        // then pass without pressing a key.
        ASSERT_FALSE(keys.empty());
        for (const ACCEL& key : keys) {
            SCOPED_TRACE(KeyName(key));
            // The whole vector is compared, so a key that sends its command twice, or a second
            // command with it, fails as well.
            EXPECT_EQ(Press(key), std::vector<UINT>{key.cmd});
        }
    }
}

// Fixes the command of chosen keys in all three tables, including the keys that must stay silent
// in one of them.
TEST_F(MainFrameResourcesTest, KeysSendTheCommandsOfTheLoadedTable)
{
    struct Case {
        const char* name;
        bool character;
        WORD key;
        BYTE modifiers;
        int normal;   // command with table 101, -1 for none
        int reduced;  // with table 256
        int offline;  // with table 257
    };
    const Case cases[] = {
        {"m measures a line, off-line a line from CAD", true, 'm', 0, 10052, 10052, 953},
        {"j orients, off-line a CAD orient", true, 'j', 0, 10041, -1, 920},
        {"point key 1", true, '1', 0, 40009, 40009, -1},
        {"4 point intersect", true, '.', 0, 342, 342, 342},
        {"oval slot", true, '<', 0, 441, 441, -1},
        {"Ctrl+O opens", false, 'O', FCONTROL, 57601, -1, 57601},
        {"Ctrl+Shift+S saves as", false, 'S', FCONTROL | FSHIFT, 57604, -1, 57604},
        {"F10 restart options, new program while inserting", false, VK_F10, 0, 40210, 57600, 40210},
        {"Shift+M multi-point line", false, 'M', FSHIFT, 10053, 10053, -1},
        {"Alt+Shift+B profiler, insertion key while inserting", false, 'B', FALT | FSHIFT, 452, 40036, 452},
        {"Ctrl+Z circle editor", false, 'Z', FCONTROL, 176, 176, -1},
        {"Shift+1 test readings", false, '1', FSHIFT, 10181, 10181, 10181},
        {"F12 statistics program", false, VK_F12, 0, 1186, -1, 1186},
        {"Ctrl+F3 calculator", false, VK_F3, FCONTROL, 842, -1, 842},
        {"F3 system administration", false, VK_F3, 0, 40039, -1, 40039},
        {"Insert collects a scan line", false, VK_INSERT, 0, 538, 538, -1},
        {"Escape stops", false, VK_ESCAPE, 0, 10188, 10188, 10188},
        {"Ctrl+G jumps", false, 'G', FCONTROL, 40223, -1, 40223},
        {"Shift+G jumps", false, 'G', FSHIFT, 40223, -1, 40223},
        {"[ loads the last program", true, '[', 0, 2204, -1, 2204},
        {"p feature tag, insertion key while inserting", true, 'p', 0, 40052, 10650, 40052},
        {"Ctrl+Alt+Shift+1 manual test points", false, '1', FCONTROL | FALT | FSHIFT, 817, 817, 817},
        {"PageDown scrolls the results", false, VK_NEXT, 0, 40208, 40208, 40208},
        {"Ctrl+V has no command", false, 'V', FCONTROL, 40055, -1, -1},
    };
    // Pairs each table with the column of Case that holds its expected commands, so one loop
    // serves all three through c.*column.
    const std::pair<UINT, int Case::*> tables[] = {{FrameResource::kNormalKeys, &Case::normal},
                                                   {FrameResource::kReducedKeys, &Case::reduced},
                                                   {FrameResource::kOfflineKeys, &Case::offline}};
    for (const auto& [table, column] : tables) {
        ASSERT_TRUE(frame.LoadAccelTable(table));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in table " + std::to_string(table));
            // A character entry has no flags at all, while Ctrl+O becomes FVIRTKEY | FCONTROL with
            // key 'O'. The command is left 0 because Press doesn't read it.
            const ACCEL key{static_cast<BYTE>(c.character ? 0 : FVIRTKEY | c.modifiers), c.key, 0};
            const int expected = c.*column;
            // -1 turns into an empty vector: no command may arrive, which is not the same as
            // command 0.
            EXPECT_EQ(Press(key), expected < 0 ? std::vector<UINT>{} : std::vector<UINT>{static_cast<UINT>(expected)});
        }
    }
}

// A key is its flags together with its code. The character j and the numeric keypad's multiply key
// share code 106 but differ in FVIRTKEY, so they are two keys.
TEST_F(MainFrameResourcesTest, NoKeyIsGivenTwiceInATable)
{
    for (UINT table : {FrameResource::kNormalKeys, FrameResource::kReducedKeys, FrameResource::kOfflineKeys}) {
        SCOPED_TRACE("table " + std::to_string(table));
        std::set<std::pair<int, int>> seen;
        for (const ACCEL& a : MainFrameAccelerators(table))
            EXPECT_TRUE(seen.insert({a.fVirt & ~FNOINVERT, a.key}).second) << KeyName(a);
    }
}

TEST_F(MainFrameResourcesTest, OfflineTableDropsTheMeasuringKeys)
{
    // The sizes differ by 9 + 2 + 7 + 7 + 6 + 5 = 36. A key that is only given another command
    // off-line, such as m, adds nothing to that difference.
    const auto normal = MainFrameAccelerators(FrameResource::kNormalKeys);
    const auto offline = MainFrameAccelerators(FrameResource::kOfflineKeys);
    // Nine digits, < and ?, seven Shift, seven Alt and six Alt+Shift letters, Ctrl+F9,
    // Ctrl+M, Ctrl+V, Ctrl+Z and Insert.
    EXPECT_EQ(normal.size() - offline.size(), 36u);
    // Looks for the command and not the key, since m stays in the off-line table with 953 in place
    // of 10052.
    EXPECT_TRUE(std::none_of(offline.begin(), offline.end(), [](const ACCEL& a) { return a.cmd == 10052; }));
}

// A second template under a taken id is refused at start-up; Kalvex's areas give none.
TEST(KalvexDialogTemplatesTest, NoDialogIdIsRegisteredTwice)
{
    // Compared with an empty list rather than by size, so a failure prints the refused entries.
    EXPECT_EQ(SharedDialogTemplates().Refused(), std::vector<std::string>{});
}

} // namespace
