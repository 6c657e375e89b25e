// The coordinate-system state a new program starts from.
#include "shell/mainframe.h"

#include "geometry/coordsys/pcs_commands.h"
#include "model/services/run_progress.h"
#include "shell/run_link.h"

void CMainFrame::ResetCoordinateSystems()
{
    // A run keeps the systems it set up and makes its own again in program order.
    PcsCommands::ResetCoordinateSystems(m_run->engine.Context().IsProceeding());
}
