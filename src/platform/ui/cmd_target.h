// Message and command maps: each class that handles messages declares a static table of
// entries chained to its base class's table; dispatch walks the chain from the most
// derived class down, so a derived map overrides its base. Commands carry an id and a
// code (a command, an interface-update request, or a control notification).
#pragma once
#include "platform/object.h"
#include "platform/ui/win_constants.h"

#include <span>
#include <string>

class CCmdTarget;
class CCmdUI;
class CMenu;
class CWnd;

/// The arguments of one message on its way to a handler; the handler's answer goes to result.
struct CMsgCall {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    UINT id = 0;           // commands: the command or control id
    int code = 0;          // commands: CN_COMMAND, CN_UPDATE_COMMAND_UI or the notification
    void* extra = nullptr; // CCmdUI* for updates, NMHDR* for notifications
    LRESULT result = 0;
    bool fromToolkit = false; // made from a toolkit event, whose processing Default() runs
};

/// Calls the member function an entry names; false means "not handled after all"
/// (a command handler with id returning FALSE).
using AfxHandlerThunk = bool (*)(CCmdTarget* target, CMsgCall& call);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage = 0; // WM_COMMAND for commands, WM_NOTIFY for notifications, else the message
    int nCode = 0;     // command code or notification code; for reflected ones, as sent
    UINT nID = 0;      // first control or command id (0 for window messages)
    UINT nLastID = 0;  // last id of a range (== nID otherwise)
    AfxHandlerThunk pfn = nullptr;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    std::span<const AFX_MSGMAP_ENTRY> entries;
};

/// Filled in when OnCmdMsg is only asked whether a handler exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
};

/// Extra data of a routed WM_NOTIFY.
struct AFX_NOTIFY {
    LRESULT* pResult = nullptr;
    NMHDR* pNMHDR = nullptr;
};

/// In the class body of every class with its own message map (defined by BEGIN_MESSAGE_MAP).
#define DECLARE_MESSAGE_MAP()                                   \
public:                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();               \
    [[nodiscard]] const AFX_MSGMAP* GetMessageMap() const override;

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)

public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    /// Routes a command (CN_COMMAND), update request (CN_UPDATE_COMMAND_UI), control
    /// notification (its code) or WM_NOTIFY (MAKELONG(code, WM_NOTIFY)) to this target's map.
    /// With handlerInfo, only tells whether a handler exists (and which target has it).
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    /// The class's map; every class with its own map overrides it (see message_map.h).
    [[nodiscard]] virtual const AFX_MSGMAP* GetMessageMap() const;
    static const AFX_MSGMAP* GetThisMessageMap();

    /// The first entry of this object's map chain that matches; null when none.
    [[nodiscard]] const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message, int code, UINT id) const;

protected:
    /// Calls the handlers of the map chain for a command-kind call (WM_COMMAND or WM_NOTIFY).
    BOOL DispatchCmdMsg(UINT message, UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
};

/// The interface state of one command's menu item, button or pane, handed to update handlers.
class CCmdUI {
public:
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL on = TRUE);
    /// 0 unchecked, 1 checked, 2 indeterminate.
    virtual void SetCheck(int check = 1);
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(const std::string& text);
    /// Lets the update request go on to the next target in the route.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    /// Asks the target's update handler; with disableIfNoHandler, a command nobody
    /// handles is disabled. Returns whether an update handler answered.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    UINT m_nIndexMax = 0;
    CMenu* m_pMenu = nullptr;    // set for menu items
    CMenu* m_pSubMenu = nullptr; // set for popup items
    CWnd* m_pOther = nullptr;    // set for controls and bar items
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
};
