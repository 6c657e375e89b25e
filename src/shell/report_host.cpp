/*
 * Answers the report commands' questions from the main frame's present state. Nothing is cached,
 * so a changed program, run or selection shows at the next call. The three questions about the
 * results list are answered with false while the view or its list does not exist.
 */
#include "shell/report_host.h"

#include "model/globals.h"
#include "results/result_win.h"
#include "results/results_view.h"
#include "shell/mainframe.h"

MainObject* CReportHost::GetProgram()
{
    return m_frame.m_store.m_program;
}

std::string CReportHost::GetProgramPath()
{
    return m_frame.m_titlePath;
}

bool CReportHost::IsRunning()
{
    // Any nonzero run state counts as running.
    return g_runState != 0;
}

CWnd* CReportHost::GetMainWindow()
{
    return &m_frame;
}

bool CReportHost::IsOutOfToleranceFeature(int number)
{
    const CResultWin* list = m_frame.m_resultsView ? m_frame.m_resultsView->m_resultWin : nullptr;
    return list && list->IsOotFeature(number);
}

bool CReportHost::IsPrintSelectedMode()
{
    const CResultWin* list = m_frame.m_resultsView ? m_frame.m_resultsView->m_resultWin : nullptr;
    return list && list->m_printSelectedMode;
}

bool CReportHost::IsSelectedForPrint(std::uint32_t id)
{
    const CResultWin* list = m_frame.m_resultsView ? m_frame.m_resultsView->m_resultWin : nullptr;
    return list && list->IsSelectedForPrint(id);
}

void CReportHost::SetStatusText(const std::string& text)
{
    m_frame.SetStatusText(text);
}
