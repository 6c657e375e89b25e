/*
 * Builds the graphics area with its host and answers the area's requests from the main frame, the
 * run engine and the CAD model. During a run the features come from the engine's run list, lent to
 * m_runView; at other times the program is handed out directly. CAD requests fetch the current
 * model at each call and give false or an empty list when there is none. Timer, repaint and status
 * requests are skipped when their window does not exist.
 */
#include "shell/graphics_link.h"
#include "controls/int_format.h"
#include "platform/string_table.h"
#include "shell/status_win.h"

#include "cad/cad_entities.h"
#include "geometry/coordsys/pcs_commands.h"
#include "graphics/cad_mesh.h"
#include "kernel/topology_solver.h"
#include "model/cad_model.h"
#include "machine/machine_link.h"
#include "model/feature_store.h"
#include "model/globals.h"
#include "platform/ob_list.h"
#include "platform/ui/message_map.h"
#include "results/results_view.h"
#include "shell/graphic_win.h"
#include "shell/mainframe.h"
#include "shell/services/frame_services.h"
#include "shell/run_link.h"
#include "platform/ui/status_bar.h"

#include <algorithm>

// The host is declared before the manager, so it is built first and destroyed last, and the
// manager can use it throughout its own life. The frame's services and machine link must already
// exist, as both are dereferenced here.
CGraphicsLink::CGraphicsLink(CMainFrame& frame)
    : host(frame), manager(host, frame.m_services->window, frame.m_services->dialogs, frame.m_machine->Session(),
                           frame.m_services->run)
{
}

CGraphicsHost::CGraphicsHost(CMainFrame& frame) : m_frame(frame)
{
    // The run view only ever borrows a list: the empty one it starts with is freed here.
    delete m_runView.m_featureList;
    // Without this the pointer would dangle until GetFeatureSource first sets it.
    m_runView.m_featureList = nullptr;
}

CGraphicsHost::~CGraphicsHost()
{
    // The run list belongs to the frame.
    m_runView.m_featureList = nullptr;
}

MainObject* CGraphicsHost::GetFeatureSource()
{
    // Both conditions are needed: a run that is proceeding but has no list yet still shows the
    // program.
    if (m_frame.m_run->engine.Context().IsProceeding() && m_frame.m_run->engine.State().runList) {
        m_runView.m_featureList = m_frame.m_run->engine.State().runList;
        return &m_runView;
    }
    m_runView.m_featureList = nullptr;
    return m_frame.m_store.Program();
}

void CGraphicsHost::SetSelectionStatus(const std::string& text)
{
    if (m_statusBar && m_statusBar->GetSafeHwnd())
        m_statusBar->SetPaneText(2, text);
}

std::vector<std::uint32_t> CGraphicsHost::GetResultPicks()
{
    return m_frame.m_resultsView->m_pickNames;
}

void CGraphicsHost::SetResultPicks(const std::vector<std::uint32_t>& picks)
{
    m_frame.m_resultsView->m_pickNames = picks;
    // The sync comes after the assignment, so the results view works from the new picks.
    m_frame.m_resultsView->SyncResultSelection();
}

// Repacks the three pick slots into plain arrays for the coordinate-system commands. Row i of
// points holds slot i's coordinates, and row i of sources its entity id and preview number, so all
// three slots must be readable. Returns false when no commands are attached.
bool CGraphicsHost::CreatePcsFromCadPick(int code, const CadPickSlot slots[3])
{
    if (!m_pcs)
        return false;
    double points[3][3];
    double sources[3][2];
    for (int i = 0; i < 3; ++i) {
        slots[i].point.ToArray(points[i]);
        sources[i][0] = slots[i].entityId;
        sources[i][1] = slots[i].previewNumber;
    }
    return m_pcs->CreatePcsFromCadPick(static_cast<unsigned>(code), points, sources);
}

void CGraphicsHost::InvalidateGraphicWindow()
{
    if (m_frame.m_graphicWin && m_frame.m_graphicWin->GetSafeHwnd())
        m_frame.m_graphicWin->Invalidate(FALSE);
}

void CGraphicsHost::ShowDrawingProgress(std::size_t drawn, std::size_t total)
{
    // The prompt the build covers comes back when it ends; the strip paints at once, as the
    // build holds the event loop.
    constexpr unsigned kDrawingFeature = 59221; // "Drawing the program: feature %d of %d..."
    // A build must report 0 first, since only that call saves the prompt. With a total of 3, the
    // calls 0, 1 and 2 show "1 of 3", "2 of 3" and "3 of 3", and the call with 3 restores the
    // prompt. With a total of 0 the single call saves and restores at once, which is why the
    // saving stands before the test below.
    if (drawn == 0)
        m_promptBeforeDrawing = m_frame.GetStatusText();
    if (drawn >= total)
        m_frame.SetStatusText(m_promptBeforeDrawing);
    else
        m_frame.SetStatusText(FormatWithInts(LoadString(kDrawingFeature),
                                             {static_cast<int>(drawn + 1), static_cast<int>(total)}));
    if (m_frame.m_statusWin && m_frame.m_statusWin->GetSafeHwnd())
        m_frame.m_statusWin->UpdateWindow();
}

void CGraphicsHost::SetRotateTimer(int milliseconds)
{
    CGraphicWin* window = m_frame.m_graphicWin;
    if (!window || !window->GetSafeHwnd())
        return;
    // The old timer is killed even when a new one follows, and a period of zero or less leaves it
    // stopped.
    window->KillTimer(1);
    if (milliseconds > 0)
        window->SetTimer(1, static_cast<UINT>(milliseconds), nullptr);
}

std::vector<Vec3> CGraphicsHost::NearestCadPoints(Vec3 point)
{
    std::vector<Vec3> out;
    const IwBrep* model = GetCadModel();
    if (!model)
        return out;
    std::vector<IwSolution> solutions;
    // On failure the empty list is returned, the same answer as without a model.
    if (IwTopologySolver::BrepPointSolve(*model, IwVector3d(point.x, point.y, point.z), IW_SO_MINIMIZE, IW_SR_ALL, 1e-6,
                                         1e20, nullptr, solutions) != IW_SUCCESS)
        return out;
    for (const IwSolution& s : solutions) {
        const IwVector3d p = GetSolutionPoint(s, 0);
        out.push_back({p.x, p.y, p.z});
    }
    return out;
}

// The angle tolerance has no name here and no effect; the chord height and the cross-hatch count
// alone shape the mesh. Without a model the mesh is left as it was.
bool CGraphicsHost::GetCadMesh(double relativeChordHeight, double, int crossHatch, CadMesh& mesh)
{
    const IwBrep* model = GetCadModel();
    return model && BuildCadMesh(*model, relativeChordHeight, crossHatch, mesh);
}

unsigned CGraphicsHost::GetCadRevision()
{
    return GetCadModelRevision();
}

bool CGraphicsHost::GetCadPreview(const PickName& entity, CadPreview& out)
{
    const IwBrep* model = GetCadModel();
    return model && CadPreviewOf(*model, entity, out);
}

std::vector<CadEntityInfo> CGraphicsHost::ListCadEntities()
{
    std::vector<CadEntityInfo> out;
    const IwBrep* model = GetCadModel();
    if (!model)
        return out;
    // Faces past the kMaxCadFaces limit are left out of the list; curves are capped in the same
    // way below.
    const int faces = std::min<int>(model->GetFaceCount(), static_cast<int>(kMaxCadFaces));
    for (int i = 0; i < faces; ++i) {
        CadEntityInfo info;
        info.pick = CadFacePick(static_cast<std::uint32_t>(i));
        info.kind = static_cast<unsigned>(ClassifyCadSurface(model, i));
        out.push_back(info);
    }
    const int curves = std::min<int>(model->GetCurveCount(), static_cast<int>(kMaxCadCurves));
    for (int j = 0; j < curves; ++j) {
        CadEntityInfo info;
        info.pick = CadCurvePick(static_cast<std::uint32_t>(j));
        info.kind = static_cast<unsigned>(ClassifyCadCurve(model, j));
        IwCanonicalCurve curve;
        // The circle's data is filled in only when its canonical form can be read. If that fails
        // the curve is still listed with its kind, but without radius or centre.
        if (info.kind == cadkind::kCircle && GetCadCurve(model, info.pick.name, curve)) {
            info.isCircle = true;
            info.radius = curve.radius;
            const IwVector3d& c = curve.placement.GetOrigin();
            info.centre = {c.x, c.y, c.z};
        }
        out.push_back(info);
    }
    return out;
}
