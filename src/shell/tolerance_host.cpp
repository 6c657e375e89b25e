/*
 * Passes the tolerancing commands' requests on to the main frame through a single held reference.
 * The feature to edit is looked up from the results view's picks, and after a change the results
 * list is rebuilt and a recovery copy saved. Redraws and menu checks are skipped while their
 * window does not exist.
 */
#include "shell/tolerance_host.h"

#include "model/main_object.h"
#include "platform/ui/menu.h"
#include "results/result_win.h"
#include "results/results_view.h"
#include "shell/graphic_win.h"
#include "shell/mainframe.h"

namespace {

constexpr std::uint32_t kPickScale = 10000;

} // namespace

CWnd* CToleranceHost::GetMainWindow()
{
    return m_frame.GetSafeHwnd() ? &m_frame : nullptr;
}

ent_tp* CToleranceHost::GetChosenFeature()
{
    MainObject* program = m_frame.m_store.m_program;
    const std::vector<std::uint32_t>& picks = m_frame.m_resultsView->m_pickNames;
    if (!program || picks.empty())
        return nullptr;
    // The last pick wins, and integer division drops the remainder: 70000 and 70003 both give
    // feature id 7.
    return program->FindById(picks.back() / kPickScale);
}

bool CToleranceHost::AddProgramStep(int stepId, double value)
{
    ent_tp* step = m_frame.m_resultsView->AddProgramStep(stepId, value, std::string());
    if (!step)
        return false;
    m_frame.m_resultsView->ShowFeatureResult(step);
    if (m_frame.GetSafeHwnd())
        m_frame.Invalidate(TRUE);
    return true;
}

void CToleranceHost::RefreshResults()
{
    ResultsView& view = *m_frame.m_resultsView;
    // Read before the rebuild, so the list can return to the same top row afterwards.
    const int top = view.m_resultWin ? view.m_resultWin->GetTopIndex() : 0;
    view.RebuildResultList(false, false);
    if (view.m_resultWin)
        view.m_resultWin->SetTopIndex(top);
    m_frame.SaveRecoveryCopy();
}

void CToleranceHost::SetMenuCheck(unsigned commandId, bool checked)
{
    if (CMenu* menu = m_frame.GetSafeHwnd() ? m_frame.GetMenu() : nullptr)
        menu->CheckMenuItem(commandId, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void CToleranceHost::RedrawGraphics()
{
    if (m_frame.m_graphicWin && m_frame.m_graphicWin->m_hWnd)
        m_frame.m_graphicWin->Invalidate(TRUE);
}

void CToleranceHost::SetCurrentCommand(int command)
{
    // Writes straight to the machine link, so it must exist by then.
    m_frame.m_machine->m_currentCommand = command;
}
