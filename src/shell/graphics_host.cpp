/*
 * Serves the graphics area's requests on the main frame by passing them to its windows, its
 * program or its machine link, or to the loaded CAD model. The feature source is chosen again at
 * each call: during a run m_runView borrows the run's list, otherwise the program itself is
 * returned. Requests to the status bar, the graphic window and the frame's command handler check
 * for a live window first and otherwise do nothing.
 */
#include "shell/graphics_host.h"

#include "controls/data_entry.h"
#include "kernel/topology_solver.h"
#include "model/cad_model.h"
#include "machine/machine_link.h"
#include "model/globals.h"
#include "platform/ob_list.h"
#include "platform/ui/message_map.h"
#include "results/results_view.h"
#include "shell/graphic_win.h"
#include "shell/mainframe.h"
#include "platform/ui/status_bar.h"

// The body runs before m_runView is destroyed, so that member never sees the borrowed pointer in
// its own destructor.
CGraphicsHost::~CGraphicsHost()
{
    // The run list belongs to the frame.
    m_runView.m_featureList = nullptr;
}

CWnd* CGraphicsHost::GetMainWindow()
{
    return m_frame.GetSafeHwnd() ? &m_frame : nullptr;
}

MainObject* CGraphicsHost::GetFeatureSource()
{
    // A state of 1 without a list still falls through to the program, and the borrowed pointer is
    // cleared so that no finished run's list stays reachable.
    if (g_runState >= 1 && m_frame.m_runList) {
        m_runView.m_featureList = m_frame.m_runList;
        return &m_runView;
    }
    m_runView.m_featureList = nullptr;
    return m_frame.m_store.m_program;
}

int CGraphicsHost::GetCurrentCommand()
{
    return m_frame.m_machine->m_currentCommand;
}

void CGraphicsHost::SetSelectionStatus(const std::string& text)
{
    if (m_statusBar && m_statusBar->GetSafeHwnd())
        m_statusBar->SetPaneText(2, text);
}

std::vector<std::uint32_t> CGraphicsHost::GetResultPicks()
{
    return m_frame.m_resultsView->m_pickNames;
}

void CGraphicsHost::SetResultPicks(const std::vector<std::uint32_t>& picks)
{
    m_frame.m_resultsView->m_pickNames = picks;
    m_frame.m_resultsView->SyncResultSelection();
}

bool CGraphicsHost::AskValue(double minimum, double initial, double maximum, int decimals, unsigned messageId,
                             unsigned promptId, double& value)
{
    CDataEntry entry(GetMainWindow());
    entry.Setup(minimum, initial, maximum, decimals, static_cast<int>(messageId), static_cast<int>(promptId), false);
    // Leaving the dialog by anything but OK returns false with the caller's value untouched.
    if (entry.DoModal() != IDOK)
        return false;
    value = entry.m_value;
    return true;
}

void CGraphicsHost::SendFrameCommand(unsigned id)
{
    if (m_frame.GetSafeHwnd())
        m_frame.SendMessage(WM_COMMAND, id, 0);
}

bool CGraphicsHost::CreatePcsFromCadPick(int, const Vec3*)
{
    // A part coordinate system from CAD pick points needs the CAD model store's previews.
    return false;
}

void CGraphicsHost::InvalidateGraphicWindow()
{
    if (m_frame.m_graphicWin && m_frame.m_graphicWin->GetSafeHwnd())
        m_frame.m_graphicWin->Invalidate(FALSE);
}

void CGraphicsHost::SetRotateTimer(int milliseconds)
{
    CGraphicWin* window = m_frame.m_graphicWin;
    if (!window || !window->GetSafeHwnd())
        return;
    // Stopping timer 1 first lets zero or a negative period mean "stop": 0 only kills it, 50
    // starts it again at 50 ms.
    window->KillTimer(1);
    if (milliseconds > 0)
        window->SetTimer(1, static_cast<UINT>(milliseconds), nullptr);
}

void CGraphicsHost::ArrangeChildWindows()
{
    m_frame.LayoutChildren();
}

std::vector<Vec3> CGraphicsHost::NearestCadPoints(Vec3 point)
{
    std::vector<Vec3> out;
    const IwBrep* model = GetCadModel();
    if (!model)
        return out;
    std::vector<IwSolution> solutions;
    // A solver failure and a missing model look the same to the caller: an empty list.
    if (IwTopologySolver::BrepPointSolve(*model, IwVector3d(point.x, point.y, point.z), IW_SO_MINIMIZE, IW_SR_ALL, 1e-6,
                                         1e20, nullptr, solutions) != IW_SUCCESS)
        return out;
    for (const IwSolution& s : solutions) {
        const IwVector3d p = GetSolutionPoint(s, 0);
        out.push_back({p.x, p.y, p.z});
    }
    return out;
}
