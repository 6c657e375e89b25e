/*
 * Carries the vector-point area's requests to the main frame's machine link, graphic window and
 * results view, and ties the area's lifetime to the frame. The link builds the host first and then
 * the commands on top of it, registers both event and disabled-reason callbacks, and takes them
 * back in its destructor.
 */
#include "shell/vector_point_link.h"

#include "graphics/graphics_manager.h"
#include "machine/machine_link.h"
#include "model/global_data.h"
#include "platform/ui/command_text.h"
#include "platform/ui/win_constants.h"
#include "results/results_view.h"
#include "shell/graphic_win.h"
#include "shell/mainframe.h"
#include "shell/services/frame_services.h"
#include "shell/uom_confirmation.h"

void CVectorPointHost::SetVectorPointNormal(Vec3 machine)
{
    double approach[3];
    machine.ToArray(approach);
    m_frame.m_machine->SetApproachVector(approach);
}

void CVectorPointHost::SetCadNominal(Vec3 pcs)
{
    double nominal[3];
    pcs.ToArray(nominal);
    m_frame.m_machine->SetCadNominal(nominal);
}

void CVectorPointHost::CompleteFeature()
{
    m_frame.m_machine->OnCompleteFeature();
}

// Returns an empty list when there is no graphic window or no graphics; picks other than CAD faces
// and curves are left out.
std::vector<std::uint32_t> CVectorPointHost::SelectedPickIds()
{
    std::vector<std::uint32_t> ids;
    GraphicsManager* graphics = m_frame.m_graphicWin ? m_frame.m_graphicWin->GetGraphics() : nullptr;
    if (!graphics)
        return ids;
    for (const PickName& pick : graphics->GetSelection())
        if (pick.kind == PickKind::CadFace || pick.kind == PickKind::CadCurve)
            ids.push_back(pick.name);
    return ids;
}

void CVectorPointHost::ToggleInchMetric()
{
    if (m_frame.m_resultsView)
        m_frame.m_resultsView->OnToggleInchMetric();
}

bool CVectorPointHost::ConfirmFileUnit(bool& metric)
{
    CUOMConfirmation dialog(m_frame, &m_frame);
    if (dialog.DoModal() != IDOK)
        return false;
    // Read after the dialog closes, because OK may just have switched the unit. On Cancel the
    // caller's value is left untouched.
    metric = g_formatFlags.HasAny(Bitflags::kMetric);
    return true;
}

// The context refers to the host, so host must stay declared before commands.
CVectorPointLink::CVectorPointLink(CMainFrame& frame)
    : frame(frame), host(frame),
      commands(VectorPointContext{host, frame.m_machine->Session(), frame.m_machine->Motion(), frame.m_services->status,
                                  frame.m_services->document, frame.m_services->window, frame.m_services->dialogs,
                                  frame.m_services->run})
{
    frame.m_machine->AttachVectorPointEvents(commands);
    // The callback captures this object, which also serves as the key for removing it.
    AddDisabledReasonSource(this, [this](UINT id) { return commands.WhyDisabled(id); });
}

CVectorPointLink::~CVectorPointLink()
{
    RemoveDisabledReasonSource(this);
    // The machine link may already be gone when the frame is taken down.
    if (frame.m_machine)
        frame.m_machine->DetachVectorPointEvents(commands);
}
