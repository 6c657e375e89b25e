/*
 * Connects the library area to the frame: it passes on tip activation, replayed alignment steps
 * and refreshes, and does without probes, PCS commands or graphics where the frame has none.
 */
#include "shell/library_link.h"

#include "graphics/graphics_manager.h"
#include "probes/probes_manager.h"
#include "probes/tip_activation.h"
#include "results/results_view.h"
#include "shell/graphic_win.h"
#include "shell/mainframe.h"
#include "shell/pcs_link.h"
#include "shell/probes_link.h"
#include "shell/services/frame_services.h"

// `host` is declared before `commands`, so it already exists when `commands` receives the
// reference to it.
CLibraryLink::CLibraryLink(CMainFrame& frame)
    : host(frame), commands(host, frame.m_services->document, frame.m_services->status)
{
}

void CLibraryHost::ActivateStylus(int probeNumber)
{
    if (m_frame.m_probes)
        (void)ActivateTip(m_frame.m_probes->manager.Context(), probeNumber, false);
}

std::string CLibraryHost::ReplayPcsStep(const ent_tp& step)
{
    PcsCommands* pcs = FindPcsCommands(m_frame);
    return pcs ? pcs->ReplayInsertedStep(step) : std::string();
}

void CLibraryHost::ProgramChanged()
{
    m_frame.m_resultsView->RebuildResultList(false, false);
    if (GraphicsManager* graphics = m_frame.m_graphicWin ? m_frame.m_graphicWin->GetGraphics() : nullptr)
        graphics->RefreshGraphics();
}
