// A tool bar for use inside a dialog: its idle-time update runs against the dialog.
#pragma once
#include "platform/ui/tool_bar.h"

class CDlgToolBar : public CToolBar {
    DECLARE_DYNAMIC(CDlgToolBar)
    DECLARE_MESSAGE_MAP()

public:
    /// While the bar is visible and has a parent: the update pass with the parent as the
    /// command target, passing the disable-if-no-handler flag on. Returns 0.
    LRESULT OnIdleUpdateCmdUI(WPARAM disableIfNoHandler, LPARAM);
};
