/*
 * Connects the coordinate-system commands to the main frame. The host passes each request on to
 * what the frame holds: the results view, the graphics window, the joystick control or the measure
 * area. CPcsLink builds the host together with the commands object that calls it, and keeps a
 * source of reasons for disabled commands registered as long as it lives. Requests that need the
 * graphics manager or the joystick control test for it first and otherwise do nothing or return a
 * neutral value.
 */
#include "shell/pcs_link.h"

#include "machine/controller/jostrel.h"
#include "machine/machine_link.h"
#include "machine/measure/measure_commands.h"
#include "model/command_ids.h"
#include "model/feature_store.h"
#include "model/main_object.h"
#include "platform/ui/command_text.h"
#include "platform/ui/win_types.h"
#include "results/results_view.h"
#include "shell/graphic_win.h"
#include "graphics/cad_mesh.h"
#include "graphics/graphics_manager.h"
#include "graphics/pick_names.h"
#include "model/cad_model.h"
#include "controls/window_placement.h"
#include "shell/mainframe.h"
#include "shell/program_files.h"
#include "shell/readouts.h"
#include "shell/services/frame_services.h"

#include <algorithm>

CPcsLink::CPcsLink(CMainFrame& frame)
    : host(frame), commands(host, frame.m_services->status, frame.m_services->document, frame.m_services->window,
                            frame.m_services->dialogs, frame.m_machine->Session(), frame.m_services->run)
{
    // The lambda captures this, so the registration must end with the object; the destructor
    // removes it under the same key.
    AddDisabledReasonSource(this, [this](UINT id) { return commands.WhyDisabled(id); });
}

CPcsLink::~CPcsLink()
{
    RemoveDisabledReasonSource(this);
}

PcsCommands* FindPcsCommands(CMainFrame& frame)
{
    // The area is recognised by its type, not by its place in the list; the first match is
    // returned.
    for (ICommandArea* area : frame.CommandAreas())
        if (auto* commands = dynamic_cast<PcsCommands*>(area))
            return commands;
    return nullptr;
}


int CPcsHost::GetPreviousCommand()
{
    return m_frame.m_resultsView->m_lastCommand;
}


void CPcsHost::ShowStep(ent_tp* step)
{
    // A null step changes nothing, not even the remembered command.
    if (!step)
        return;
    m_frame.m_resultsView->ShowFeatureResult(step);
    // The repeat check compares the next command with this one, list or no list.
    m_frame.m_resultsView->m_lastCommand = m_frame.m_machine->Session().Command();
    // Every step of this area may have made another system current; the probe stands
    // still, so no position report would bring the read-outs up to date.
    m_frame.m_readouts->CurrentPcsChanged();
}


void CPcsHost::RedrawAndZoom()
{
    if (m_frame.GetSafeHwnd())
        m_frame.Invalidate(TRUE);
    if (m_frame.m_graphicWin && m_frame.m_graphicWin->GetSafeHwnd())
        m_frame.m_graphicWin->Invalidate(TRUE);
}

std::vector<ent_tp*> CPcsHost::GetSelectedFeatures()
{
    // Several items of one feature can be picked: names 120003 and 120007 both divide to id 12,
    // and the search through the list keeps the feature from being added twice. Ids the program
    // does not find are dropped, and the order is that of the first picks.
    std::vector<ent_tp*> features;
    MainObject* program = m_frame.m_store.Program();
    if (!program)
        return features;
    // A pick name is the feature's unique id times 10000 plus the picked item.
    for (const std::uint32_t pick : m_frame.m_resultsView->m_pickNames)
        if (ent_tp* f = program->FindById(pick / 10000); f && std::find(features.begin(), features.end(), f) == features.end())
            features.push_back(f);
    return features;
}

void CPcsHost::SetJoystickMatrix(const double rows[9])
{
    if (m_frame.m_jostrel)
        m_frame.m_jostrel->SetJoystickMatrix(rows);
}

int CPcsHost::GetPcsLayerFilter()
{
    const GraphicsManager* graphics = m_frame.m_graphicWin ? m_frame.m_graphicWin->GetGraphics() : nullptr;
    return graphics ? graphics->m_pcsLayerFilter : -1;
}

void CPcsHost::ShowPcsLayer(int serial)
{
    GraphicsManager* graphics = m_frame.m_graphicWin ? m_frame.m_graphicWin->GetGraphics() : nullptr;
    if (!graphics)
        return;
    graphics->m_pcsLayerFilter = serial;
    graphics->RefreshGraphics();
    m_frame.m_services->window.RedrawGraphics();
}

ent_tp* CPcsHost::CreateScanCloud()
{
    return m_frame.m_measure.CreateScanFeature(cmd::kLineScanning, false, 0.0);
}

void CPcsHost::RestorePlacement(CWnd& window, const char* key)
{
    CWindowPlacement placement;
    if (ReadWindowPlacement(placement, "Settings", key))
        ApplyWindowPlacement(window, placement);
}

void CPcsHost::SavePlacement(CWnd& window, const char* key)
{
    // Without a window there is no placement to read, so the stored one stays; a failed write is
    // ignored.
    if (window.GetSafeHwnd())
        (void)WriteWindowPlacement(GetWindowPlacementOf(window), "Settings", key);
}

bool CPcsHost::RepickCadPoint(double entity, double previewNumber, double point[3])
{
    const IwBrep* model = GetCadModel();
    // Written as a negated range so that NaN fails it too. The test must come before the cast,
    // because converting a double that does not fit 32 unsigned bits is undefined.
    if (!model || !(entity >= 0.0 && entity < 4294967296.0))
        return false;
    const PickName pick = CadPickOfName(static_cast<std::uint32_t>(entity));
    CadPreview preview;
    if (pick.kind == PickKind::None || !CadPreviewOf(*model, pick, preview))
        return false;
    // Only exactly 2.0 asks for the second point; other numbers give the first. The caller's point
    // is written only when the result is true.
    if (previewNumber == 2.0) {
        if (!preview.hasPoint2)
            return false;
        preview.point2.ToArray(point);
    } else {
        preview.point1.ToArray(point);
    }
    return true;
}
