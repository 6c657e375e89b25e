/*
 * Gives the tool-bar set-up its access to the main frame and ties its host to its commands.
 * Visibility is read from the live bars rather than from a stored copy. Changes go to the frame
 * one bar at a time, and a final relayout settles the space they share.
 */
#include "shell/tool_bar_config_link.h"

#include "platform/ui/control_bar.h"
#include "shell/mainframe.h"
#include "shell/motor_status.h"
#include "shell/readouts.h"

namespace {

bool IsShown(const CControlBar* bar)
{
    return bar && bar->GetSafeHwnd() && bar->IsWindowVisible();
}

} // namespace

// The host is declared before the commands and so is built first. The frame's read-outs must
// already exist, and the strip flag must outlive this object because the host keeps a reference to
// it.
CToolBarConfigLink::CToolBarConfigLink(CMainFrame& frame, bool& controllerStrip)
    : host(frame, controllerStrip), commands(host, *frame.m_readouts)
{
}

CWnd* CToolBarConfigFrameHost::DialogParent()
{
    return &m_frame;
}

bool CToolBarConfigFrameHost::IsToolBarVisible(unsigned barId) const
{
    return IsShown(m_frame.GetControlBar(barId));
}

void CToolBarConfigFrameHost::ShowToolBar(unsigned barId, bool show)
{
    // An id without a bar is ignored.
    if (CControlBar* bar = m_frame.GetControlBar(barId))
        m_frame.ShowControlBar(bar, show, FALSE);
}

bool CToolBarConfigFrameHost::IsMotorControlsVisible() const
{
    return IsShown(m_frame.GetControlBar(CMotorStatus::kTemplate));
}

void CToolBarConfigFrameHost::SetMotorControls(bool show)
{
    m_frame.m_motionRibbon = show;
    if (CControlBar* bar = m_frame.GetControlBar(CMotorStatus::kTemplate))
        m_frame.ShowControlBar(bar, show, FALSE);
}

void CToolBarConfigFrameHost::Relayout()
{
    m_frame.RecalcLayout();
    m_frame.LayoutChildren();
    m_frame.Invalidate(TRUE);
    // The bars just shown or hidden take their room only after this message: once more then.
    if (m_frame.m_hWnd)
        (void)m_frame.PostMessage(CMainFrame::kRelayoutMessage);
}
