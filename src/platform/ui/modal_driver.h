// Every modal dialog, message box, common dialog and popup menu passes through one
// replaceable driver. The interactive driver runs the toolkit's modal loops; a test
// installs a scripted driver (scripted_driver.h) that plays the operator's answers.
#pragma once
#include "platform/ui/win_types.h"

#include <functional>
#include <string>

class CColorDialog;
class CFileDialog;
class CFolderDialog;
class CMenu;
class COleDataObject;
class CWnd;

/// One message box as the program asks for it.
struct CMessageBoxRequest {
    CWnd* owner = nullptr;
    std::string text;    // Windows-1252
    std::string caption; // Windows-1252
    UINT type = 0;       // MB_ buttons, icon and default button
};

class CModalDriver {
public:
    virtual ~CModalDriver() = default;

    /// Runs a modal window that is open and shown until `ended` says it has ended
    /// (or its window is gone).
    virtual void RunModalLoop(CWnd& window, const std::function<bool()>& ended) = 0;
    /// Returns the answer: IDOK, IDCANCEL, IDYES, IDNO, IDABORT, IDRETRY or IDIGNORE.
    virtual int MessageBox(const CMessageBoxRequest& request) = 0;
    /// Ends the innermost message box that is open with the answer, as a click on that
    /// button would (a machine's pendant key answering it); false when no message box is
    /// open or it has no such button.
    virtual bool EndMessageBox(int answer) = 0;
    /// Fills in the chosen file(s); FALSE when the operator cancelled.
    virtual BOOL RunFileDialog(CFileDialog& dialog) = 0;
    virtual BOOL RunFolderDialog(CFolderDialog& dialog) = 0;
    virtual BOOL RunColorDialog(CColorDialog& dialog) = 0;
    /// The command chosen from a popup menu, 0 for none.
    virtual UINT TrackPopupMenu(CMenu& menu, CPoint screenPoint, CWnd* owner) = 0;
    /// The default beep (MB_OK) or an icon's sound.
    virtual void Beep(UINT type) = 0;
    /// Runs a drag of the data until it is dropped or given up; the DROPEFFECT the drop
    /// target accepted, 0 for none (ole_drag_drop.h).
    virtual DWORD RunDragDrop(const COleDataObject& data, DWORD allowed) = 0;
};

/// The driver in use: the installed one, else the interactive driver.
[[nodiscard]] CModalDriver& GetModalDriver();
/// Installs a driver (null: back to the interactive one); returns the one it replaces.
CModalDriver* SetModalDriver(CModalDriver* driver);
