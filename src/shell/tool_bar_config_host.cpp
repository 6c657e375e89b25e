/*
 * Answers the tool-bar set-up's questions from the main frame's live control bars and carries out
 * its changes there. Bars are found by id, while the large read-out has its own frame member.
 * Showing or hiding does not finish the layout, so a caller makes its changes first and then asks
 * for one relayout.
 */
#include "shell/tool_bar_config_host.h"

#include "model/global_data.h"
#include "platform/ui/control_bar.h"
#include "shell/full_dro.h"
#include "shell/mainframe.h"
#include "shell/motor_status.h"
#include "shell/readouts.h"

namespace {

bool IsShown(const CControlBar* bar)
{
    // A bar that was never created counts as hidden, just like one put away.
    return bar && bar->GetSafeHwnd() && bar->IsWindowVisible();
}

} // namespace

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
    if (CControlBar* bar = m_frame.GetControlBar(barId))
        m_frame.ShowControlBar(bar, show, FALSE);
}

bool CToolBarConfigFrameHost::IsLargeReadoutVisible() const
{
    return IsShown(m_frame.m_fullDro);
}

void CToolBarConfigFrameHost::ShowLargeReadout(bool show)
{
    if (m_frame.m_fullDro && m_frame.m_fullDro->GetSafeHwnd())
        m_frame.ShowControlBar(m_frame.m_fullDro, show, FALSE);
}

bool CToolBarConfigFrameHost::IsMotorControlsVisible() const
{
    return IsShown(m_frame.GetControlBar(CMotorStatus::kTemplate));
}

void CToolBarConfigFrameHost::SetMotorControls(bool show)
{
    // The flag is set even when the bar does not exist, so the choice is not lost.
    m_frame.m_motionRibbon = show;
    if (CControlBar* bar = m_frame.GetControlBar(CMotorStatus::kTemplate))
        m_frame.ShowControlBar(bar, show, FALSE);
}

bool CToolBarConfigFrameHost::CloseOnScreenReadout()
{
    // True is returned only when the read-out was on, which tells the caller whether anything
    // changed.
    if (!g_droOn)
        return false;
    g_droOn = false;
    m_frame.m_readouts->SyncDroWindow();
    return true;
}

void CToolBarConfigFrameHost::Relayout()
{
    m_frame.RecalcLayout();
    m_frame.LayoutChildren();
    m_frame.Invalidate(TRUE);
}
