#include "shell/statistics_host.h"

#include "machine/machine_link.h"
#include "model/globals.h"
#include "platform/ui/win_constants.h"
#include "shell/mainframe.h"
#include "shell/services/frame_services.h"

CStatisticsLink::CStatisticsLink(CMainFrame& frame)
    : host(frame), output(host, frame.m_services->document, frame.m_services->dialogs, frame.m_services->run)
{
}

void CStatisticsHost::PostCommand(unsigned commandId)
{
    if (m_frame.GetSafeHwnd())
        m_frame.PostMessage(WM_COMMAND, commandId);
}
