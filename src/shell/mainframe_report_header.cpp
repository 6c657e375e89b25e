// Report Controls > Report Header, and the header dialog at the start of a new program.
#include "shell/mainframe.h"

#include "shell/proghead.h"

bool CMainFrame::OnReportHeader(unsigned /*commandId*/)
{
    CProghead dialog(*this);
    CopyHeaderTextsTo(dialog.m_texts);
    if (dialog.DoModal() == IDCANCEL)
        return false;
    m_files->StoreReportHeader();
    m_resultsView->RebuildResultList(true, false);
    return true;
}
