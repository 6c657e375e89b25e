// A status bar for use inside a dialog: its idle-time update runs against the dialog.
#pragma once
#include "platform/ui/status_bar.h"

class CDlgStatusBar : public CStatusBar {
    DECLARE_DYNAMIC(CDlgStatusBar)
    DECLARE_MESSAGE_MAP()

public:
    /// As CDlgToolBar's: the update pass with the parent as the command target.
    LRESULT OnIdleUpdateCmdUI(WPARAM disableIfNoHandler, LPARAM);
};
