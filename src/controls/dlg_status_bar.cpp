/*
 * Answers the idle-time update message by running the bar's command update against its parent, as
 * long as the bar is visible and has one.
 */
#include "controls/dlg_status_bar.h"

#include "platform/ui/message_map.h"

IMPLEMENT_DYNAMIC(CDlgStatusBar, CStatusBar)

BEGIN_MESSAGE_MAP(CDlgStatusBar, CStatusBar)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

LRESULT CDlgStatusBar::OnIdleUpdateCmdUI(WPARAM disableIfNoHandler, LPARAM)
{
    CWnd* parent = GetParent();
    if (IsWindowVisible() && parent)
        OnUpdateCmdUI(parent, static_cast<BOOL>(disableIfNoHandler));
    return 0;
}
