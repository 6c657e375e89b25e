// The frame window: a top-level window with a menu bar, an accelerator table that can be
// swapped at run time, control bars along its edges and a client area for child windows.
// Commands from the menu, accelerators and tool bars go through its command map; update
// handlers enable and check menu items when a popup opens and bar items when idle.
#pragma once
#include "platform/ui/wnd.h"

#include <vector>

class CControlBar;
class CMenu;

class CFrameWnd : public CWnd {
    DECLARE_DYNAMIC(CFrameWnd)
    DECLARE_MESSAGE_MAP()

public:
    CFrameWnd();
    ~CFrameWnd() override;

    /// menuId 0: no menu.
    BOOL Create(const char* className, const std::string& title, DWORD style = WS_OVERLAPPEDWINDOW,
                const CRect& rect = {}, CWnd* parent = nullptr, UINT menuId = 0);
    /// The menu and accelerator table of the resource id, and the title from its string.
    BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW, CWnd* parent = nullptr);

    [[nodiscard]] CMenu* GetMenu() const override;
    /// Shows the menu as the menu bar; the frame does not take ownership.
    BOOL SetMenu(CMenu* menu);
    /// Replaces the menu by a registered menu resource, which the frame owns.
    BOOL LoadMenuResource(UINT id);
    /// Rebuilds the menu bar after its items changed.
    void DrawMenuBar();
    /// Loads accelerator table `id` in place of the current one (which is destroyed).
    BOOL LoadAccelTable(UINT id);
    HACCEL m_hAccelTable = nullptr;
    /// Menu items with neither an update handler nor a command handler are disabled.
    BOOL m_bAutoMenuEnable = TRUE;

    /// Runs the update handlers of a popup's items (as when it opens).
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
    /// Runs the update pass of every bar (the idle-time update).
    LRESULT OnIdleUpdateCmdUI(WPARAM disableIfNoHandler, LPARAM);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Control bars.
    void EnableDocking(DWORD dockStyle) { m_dockStyle = dockStyle; }
    /// Places the bar at the edge its style (or the dock bar id AFX_IDW_DOCKBAR_...) names.
    void DockControlBar(CControlBar* bar, UINT dockBarId = 0, const CRect* rect = nullptr);
    void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
    [[nodiscard]] CControlBar* GetControlBar(UINT id) const;
    void RecalcLayout(BOOL notify = TRUE);
    /// Saves and restores which bars are shown, under the profile section prefix.
    void SaveBarState(const std::string& profileName) const;
    void LoadBarState(const std::string& profileName);
    /// Text in the status bar's message pane.
    void SetMessageText(const std::string& text);
    void SetMessageText(UINT stringId);
    /// The command's prompt in the message pane while the pointer rests on its menu item or
    /// tool-bar button; EndCommandPrompt puts back the text that was there before.
    void ShowCommandPrompt(UINT id);
    void EndCommandPrompt();
    /// The command's caption in the frame's menu; empty when the menu has no such item.
    [[nodiscard]] std::string MenuCaptionOf(UINT id) const;

    /// The layer's own: registers a bar created with this frame as parent.
    void AddControlBar(CControlBar* bar);
    void RemoveControlBar(CControlBar* bar);

protected:
    std::vector<CControlBar*> m_bars;
    CMenu* m_menu = nullptr;
    CMenu* m_ownedMenu = nullptr;
    DWORD m_dockStyle = 0;

private:
    std::string m_messageBeforePrompt;
    bool m_promptShown = false;
};

inline constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;
inline constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;
inline constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
inline constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;
