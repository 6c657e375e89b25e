// The window object: a plain C++ object whose toolkit widget exists only between creation
// and destruction, so the logic on a window runs without one. Messages reach the object
// through WindowProc and its message map; a handler that wants the toolkit's own
// processing of the message calls Default().
#pragma once
#include "platform/ui/cmd_target.h"

#include <string>

class CBitmap;
class CDC;
class CFont;
class CMenu;

/// What WM_CREATE hands to OnCreate.
struct CREATESTRUCT {
    HWND hwndParent = nullptr;
    UINT id = 0;
    DWORD style = 0;
    CRect rect;
    std::string name;
};
using LPCREATESTRUCT = CREATESTRUCT*;

/// What WM_CTLCOLOR carries: the control, a context whose colours the handler sets, the kind.
struct AFX_CTLCOLOR {
    HWND hWnd = nullptr;
    HDC hDC = nullptr;
    UINT nCtlType = 0;
};

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
    DECLARE_MESSAGE_MAP()

public:
    CWnd();
    /// Destroys the window when it still exists; a control attached to a dialog's control
    /// only lets go of it (the dialog keeps the control).
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    [[nodiscard]] HWND GetSafeHwnd() const { return m_hWnd; }
    /// The object that receives the window's messages; null for a handle that is not alive.
    [[nodiscard]] static CWnd* FromHandle(HWND hWnd);
    [[nodiscard]] static CWnd* FromHandlePermanent(HWND hWnd) { return FromHandle(hWnd); }

    // Creation and destruction.
    /// A plain child window that draws itself in OnPaint (the class name is ignored).
    virtual BOOL Create(const char* className, const std::string& windowName, DWORD style, const CRect& rect,
                        CWnd* parent, UINT id);
    virtual BOOL DestroyWindow();
    /// Called after the window is gone; self-deleting windows delete themselves here.
    virtual void PostNcDestroy() {}
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    /// Makes this object receive the messages of an existing window (a dialog's control).
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    /// Queues the message on the event loop; false when the window does not exist. A
    /// message whose window is destroyed before delivery is dropped.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    /// The toolkit's own processing of the message being handled.
    LRESULT Default();
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    /// A control's chance to handle a notification it sent (reflection).
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    /// Keyboard and mouse input passes here, from the target window up to its top-level
    /// window, before it is dispatched; TRUE swallows it.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    /// Sends the message to every child window (and theirs, when deep).
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE);
    /// Runs the update handlers of `target` for the controls of this window (dialog bars);
    /// with disableIfNoHandler, push buttons nobody handles are disabled.
    void UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler);
    /// Owner-drawn controls (buttons, list controls) draw here.
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}

    // Timers: WM_TIMER with the id, on the event loop, until KillTimer or destruction.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, void* unused = nullptr);
    BOOL KillTimer(UINT_PTR id);

    // Identity and relations.
    [[nodiscard]] int GetDlgCtrlID() const;
    int SetDlgCtrlID(int id);
    [[nodiscard]] CWnd* GetParent() const;
    [[nodiscard]] CWnd* GetTopLevelParent() const;
    [[nodiscard]] CWnd* GetDlgItem(int id) const;
    [[nodiscard]] BOOL IsChild(const CWnd* wnd) const;
    /// The next (or previous) control with a tab stop after `ctl`, wrapping around.
    [[nodiscard]] CWnd* GetNextDlgTabItem(CWnd* ctl, BOOL previous = FALSE) const;
    [[nodiscard]] DWORD GetStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);

    // Texts (Windows-1252).
    void SetWindowText(const std::string& text);
    [[nodiscard]] std::string GetWindowText() const;
    void GetWindowText(std::string& text) const { text = GetWindowText(); }
    [[nodiscard]] int GetWindowTextLength() const { return static_cast<int>(GetWindowText().size()); }
    void SetDlgItemText(int id, const std::string& text);
    [[nodiscard]] std::string GetDlgItemText(int id) const;
    void SetDlgItemInt(int id, int value, BOOL isSigned = TRUE);
    [[nodiscard]] UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    void CheckDlgButton(int id, UINT check);
    [[nodiscard]] UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);
    [[nodiscard]] int GetCheckedRadioButton(int firstId, int lastId) const;

    // State.
    BOOL EnableWindow(BOOL enable = TRUE);
    [[nodiscard]] BOOL IsWindowEnabled() const;
    BOOL ShowWindow(int cmdShow);
    [[nodiscard]] BOOL IsWindowVisible() const;
    [[nodiscard]] BOOL IsIconic() const;
    [[nodiscard]] BOOL IsZoomed() const;
    CWnd* SetFocus();
    [[nodiscard]] static CWnd* GetFocus();
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(const CRect* rect, BOOL erase = TRUE);
    void UpdateWindow();
    void SetRedraw(BOOL redraw = TRUE);
    void SetFont(CFont* font, BOOL redraw = TRUE);
    /// The cursor shown while the mouse is over this window and its children that keep
    /// their own default (null or IDC_ARROW: the usual arrow).
    void SetWindowCursor(HCURSOR cursor);
    /// The cursor set last by SetWindowCursor; null for the usual arrow.
    [[nodiscard]] HCURSOR GetWindowCursor() const;

    // Geometry, in pixels; client coordinates are relative to the parent window's client area.
    void GetWindowRect(CRect* rect) const;
    void GetClientRect(CRect* rect) const;
    void ScreenToClient(CPoint* point) const;
    void ScreenToClient(CRect* rect) const;
    void ClientToScreen(CPoint* point) const;
    void ClientToScreen(CRect* rect) const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const CRect& rect, BOOL repaint = TRUE);
    void CenterWindow(CWnd* alternateOwner = nullptr);
    void BringWindowToTop();

    /// A message box owned by this window, through the modal driver.
    int MessageBox(const std::string& text, const std::string& caption = {}, UINT type = MB_OK);

    [[nodiscard]] virtual CMenu* GetMenu() const { return nullptr; }

    /// Saves the window's current look to a PNG file (tests and screenshots); false on failure.
    BOOL SaveImage(const std::string& path);
    /// Renders the window, children included, into the bitmap (replacing its contents).
    BOOL PrintWindow(CBitmap& bitmap);

    // Default handlers: each passes the message on to the toolkit's processing.
    void OnPaint();
    void OnDestroy() { Default(); }
    void OnClose();
    void OnTimer(UINT_PTR) { Default(); }
    void OnSize(UINT, int, int) { Default(); }
    void OnSetFocus(CWnd*) { Default(); }
    void OnKillFocus(CWnd*) { Default(); }
    void OnLButtonDown(UINT, CPoint) { Default(); }
    void OnLButtonUp(UINT, CPoint) { Default(); }
    void OnLButtonDblClk(UINT, CPoint) { Default(); }
    void OnRButtonDown(UINT, CPoint) { Default(); }
    void OnMouseMove(UINT, CPoint) { Default(); }
    void OnChar(UINT, UINT, UINT) { Default(); }
    void OnKeyDown(UINT, UINT, UINT) { Default(); }
    void OnKeyUp(UINT, UINT, UINT) { Default(); }
    UINT OnGetDlgCode() { return static_cast<UINT>(Default()); }
    void OnHScroll(UINT, UINT, CWnd*) { Default(); }
    void OnVScroll(UINT, UINT, CWnd*) { Default(); }
    BOOL OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
    /// The framework's default: passes the request to the control itself (reflection), else
    /// no brush, so the default colours apply.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

protected:
    /// Called when the object is about to be bound to an existing window.
    virtual void PreSubclassWindow() {}

    /// The message being dispatched (for Default()).
    const CMsgCall* m_currentMsg = nullptr;
    bool m_attached = false; // subclassed onto a window created by someone else
};

/// Posts to any live window by handle; false when the handle is not alive.
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
/// Whether the handle names a window that exists.
[[nodiscard]] BOOL IsWindow(HWND hWnd);

/// Runs the queued events (posted messages, timers that are due, repaints) until none is
/// left; tests call it where an event loop would run.
void AfxPumpMessages();
/// As AfxPumpMessages, and keeps running for the given time (timers with a later due time).
void AfxPumpMessagesFor(int milliseconds);
/// The interval in milliseconds of the window's running timer with the id; 0 when none
/// runs.
[[nodiscard]] UINT AfxTimerInterval(HWND hWnd, UINT_PTR id);
/// Tests: the window's running timer with the id comes due now, without waiting for it:
/// its WM_TIMER goes the event loop's way and its interval starts again. FALSE (and no
/// message) when no such timer runs.
BOOL AfxElapseTimer(HWND hWnd, UINT_PTR id);
