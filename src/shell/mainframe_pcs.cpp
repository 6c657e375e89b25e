// The coordinate-system state a new program starts from.
#include "shell/mainframe.h"

#include "model/globals.h"

void CMainFrame::ResetCoordinateSystems()
{
    g_currentPcs = 0;
    g_pcsSerial = 0;
    // A run keeps the systems it set up; a stopped run's program starts afresh.
    if (g_runState > 0)
        return;
    for (view_tp& entry : g_pcsTable) {
        entry = view_tp();
        entry.m_serial = -1;
        for (int i = 0; i < 3; ++i)
            entry.m_axes[i][i] = 1.0;
    }
}
