/*
 * Links the CAD commands to the frame's graphic window, key tables, toolbars and progress box.
 * Picks flow from the graphics selection to the commands as ids, and a changed model flows back as
 * a cleared selection and a redraw. The progress box is the host's own state: ShowBusyMessage
 * creates it, ShowImportProgress steps it and CloseBusyMessage removes it. Requests that need a
 * window do nothing while it is missing.
 */
#include "shell/cad_link.h"

#include "controls/import_progress.h"
#include "graphics/graphics_manager.h"
#include "machine/machine_link.h"
#include "model/command_ids.h"
#include "shell/program_files.h"
#include "shell/status_win.h"
#include "platform/ui/accelerator.h"
#include "machine/measure/measure_commands.h"
#include "results/results_view.h"
#include "shell/graphic_win.h"
#include "shell/mainframe.h"
#include "shell/run_link.h"
#include "shell/services/frame_services.h"







void CCadHost::CopyRunFeatureSettings(ent_tp* feature)
{
    MeasureCommands::CopyRunFeatureSettings(m_frame.m_services->run.Context(), feature);
}

std::vector<std::uint32_t> CCadHost::GetSelectedPickIds()
{
    // The CAD entities picked in the graphic window. Feature names are left out: feature 1
    // (10000) would read as a face and feature 2 (20000) as a curve.
    std::vector<std::uint32_t> ids;
    GraphicsManager* graphics = m_frame.m_graphicWin ? m_frame.m_graphicWin->GetGraphics() : nullptr;
    if (!graphics)
        return ids;
    // Selection order is kept: feature 1 picked together with one CAD face gives a single id, the
    // face's.
    for (const PickName& pick : graphics->GetSelection())
        if (pick.kind == PickKind::CadFace || pick.kind == PickKind::CadCurve)
            ids.push_back(pick.name);
    return ids;
}

void CCadHost::CadModelChanged(bool fitView)
{
    GraphicsManager* graphics = m_frame.m_graphicWin ? m_frame.m_graphicWin->GetGraphics() : nullptr;
    if (!graphics)
        return;
    // The old model's entities are gone: their picks and preview with them.
    graphics->ClearHighlights();
    // Both are cleared before the redraw below, which would otherwise still find names of the old
    // model.
    graphics->ClearSelection();
    // Fitted, the lists are built once, at the fitted view's size.
    if (fitView)
        graphics->RefreshAndFit();
    else
        graphics->RefreshGraphics();
}

void CCadHost::SetGraphicCaption(const std::string&) {}

CCadHost::CCadHost(CMainFrame& frame) : m_frame(frame) {}

// Defined here because the header only declares CImportProgress, and the unique_ptr needs the full
// type to delete it.
CCadHost::~CCadHost() = default;

void CCadHost::ShowBusyMessage(const std::string& line1, const std::string& line2)
{
    m_progress = std::make_unique<CImportProgress>();
    // A box that could not be created is dropped at once, so the other progress methods see none
    // and the read goes on without it.
    if (!m_progress->Create(&m_frame, line1, line2))
        m_progress.reset();
}

void CCadHost::CloseBusyMessage()
{
    // The window may already be gone; if not, it is destroyed before its object is freed.
    if (m_progress && m_progress->GetSafeHwnd())
        m_progress->DestroyWindow();
    m_progress.reset();
}

bool CCadHost::ShowImportProgress(int percent)
{
    // With no box the answer is true, the same as a step that lets the work continue.
    return !m_progress || m_progress->Step(percent);
}


void CCadHost::UseAccelerators(unsigned tableId)
{
    if (!m_frame.GetSafeHwnd())
        return;
    DestroyAcceleratorTable(m_frame.m_hAccelTable);
    m_frame.m_hAccelTable = nullptr;
    m_frame.LoadAccelTable(tableId);
}

void CCadHost::ShowOfflineMode()
{
    if (!m_frame.GetSafeHwnd())
        return;
    m_frame.UpdateToolBarImages(cmd::kToolBarMeasure);
    m_frame.UpdateToolBarImages(cmd::kToolBarConstruct);
    // The layout is worked out after both toolbars have changed, so it fits the bars as they now
    // are.
    m_frame.RecalcLayout();
    m_frame.Invalidate();
    // The status strip names the off-line mode.
    if (m_frame.m_statusWin && m_frame.m_statusWin->GetSafeHwnd())
        m_frame.m_statusWin->Invalidate();
}

// The host comes first because the commands are built on it. The machine link must already exist,
// since its session is taken here.
CCadLink::CCadLink(CMainFrame& frame)
    : host(frame),
      commands(host, frame.m_services->document, frame.m_services->window, frame.m_services->dialogs,
               frame.m_services->run, frame.m_machine->Session())
{
}
