/*
 * Answers the idle-time update message by running the bar's command update against its parent; a
 * hidden or parentless bar skips the pass.
 */
#include "controls/dlg_tool_bar.h"

#include "platform/ui/message_map.h"

IMPLEMENT_DYNAMIC(CDlgToolBar, CToolBar)

BEGIN_MESSAGE_MAP(CDlgToolBar, CToolBar)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

LRESULT CDlgToolBar::OnIdleUpdateCmdUI(WPARAM disableIfNoHandler, LPARAM)
{
    CWnd* parent = GetParent();
    if (IsWindowVisible() && parent)
        OnUpdateCmdUI(parent, static_cast<BOOL>(disableIfNoHandler));
    return 0;
}
