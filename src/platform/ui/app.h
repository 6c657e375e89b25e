// The application object: the end of the command route, idle-time interface updates,
// standard cursors and the event loop that runs the program.
#pragma once
#include "platform/ui/cmd_target.h"

class CWnd;

inline constexpr int IDC_ARROW = 32512;
inline constexpr int IDC_IBEAM = 32513;
inline constexpr int IDC_WAIT = 32514;
inline constexpr int IDC_CROSS = 32515;
inline constexpr int IDC_SIZEWE = 32644;
inline constexpr int IDC_SIZEALL = 32646;
inline constexpr int IDC_NO = 32648;
inline constexpr int IDC_HAND = 32649;
inline constexpr int IDC_HELP = 32651;

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
    DECLARE_MESSAGE_MAP()

public:
    /// Registers itself as the one application object, in place of the one before it.
    CWinApp();
    /// Gives the place back to the application object it took it from, so a short-lived
    /// one (a test's) leaves the program's own registered.
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }
    /// Runs the event loop until the main window is gone or the loop is quit; returns
    /// ExitInstance's code.
    virtual int Run();
    /// Called when the event loop has nothing to do; count is the number of calls since
    /// the last input. Updates the main window's bars.
    virtual BOOL OnIdle(long count);

    [[nodiscard]] HCURSOR LoadStandardCursor(int cursorId) const;

    CWnd* m_pMainWnd = nullptr;
};

/// The application object, or null when the program made none (tests).
[[nodiscard]] CWinApp* AfxGetApp();
/// The application's main window, or null.
[[nodiscard]] CWnd* AfxGetMainWnd();

/// Ends the event loop that Run started once the messages queued now are handled; Run
/// then returns after ExitInstance.
void AfxPostQuitMessage(int exitCode);

/// Makes the cursor current until the next SetCursor (null: back to the usual arrow).
HCURSOR SetCursor(HCURSOR cursor);
[[nodiscard]] HCURSOR LoadStandardCursor(int cursorId);

/// The hourglass while it lives.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();
};
