/*
 * Ends a waiting command only while g_runState is 0 and m_currentCommand is nonzero; otherwise the
 * frame stays untouched.
 */
#include "machine/measure/escape_command.h"

#include "model/globals.h"
#include "shell/mainframe.h"

bool EndWaitingCommandOnEscape(CMainFrame& frame)
{
    if (g_runState != 0 || frame.m_currentCommand == 0)
        return false;
    frame.CloseGenMsgBox();
    frame.m_currentCommand = 0;
    frame.ClearHits();
    frame.SetStatusText(std::string());
    return true;
}
