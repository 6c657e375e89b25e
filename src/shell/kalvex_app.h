// The application object: start-up (single instance, the interface choice, the main
// window). The typed profile helpers are in platform/typed_profile.h.
#pragma once
#include "platform/single_instance.h"
#include "platform/ui/app.h"
#include "shell/help/help_commands.h"

class CInspectionApp : public CWinApp {
public:
    /// Start-up: one instance per user (a second ends silently), the interface question
    /// while none is chosen, the main window, then command 1004 posted. False ends the
    /// program.
    BOOL InitInstance() override;
    /// Frees the main frame once its window is gone.
    int ExitInstance() override;

    /// The Help menu's commands go to the help object, the rest as the base routes them.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    [[nodiscard]] CHelpCommands& Help() { return m_help; }

private:
    CHelpCommands m_help;
    CSingleInstanceLock m_instanceLock; ///< held for the life of the process
};

/// The name of the single-instance lock.
inline constexpr const char* kInstanceLockName = "Pordan101Instance";

/// The one application object.
extern CInspectionApp theApp;
