// The hits of the feature being measured, thrown away.
#include "shell/mainframe.h"

#include "model/global_data.h"
#include "model/globals.h"
#include "model/record_list.h"
#include "platform/ob_list.h"
#include "scanning/profiler.h"

void CMainFrame::ClearHits()
{
    g_hitDirectionMask.m_mask = 0;
    FreeRecordList(&g_hitList, 'H');
    m_hitCount = 0;
    if (m_profiler)
        m_profiler->UpdateProfile(false);
    SetStatusText("");
}
