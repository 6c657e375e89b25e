/*
 * Builds the statistics output from four of the frame's services, which must already exist.
 */
#include "shell/statistics_host.h"

#include "shell/mainframe.h"
#include "shell/services/frame_services.h"

CStatisticsLink::CStatisticsLink(CMainFrame& frame)
    : output(frame.m_services->document, frame.m_services->window, frame.m_services->dialogs, frame.m_services->run)
{
}
