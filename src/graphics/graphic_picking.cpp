// Picking and selection of the graphic window: the scene is drawn again into the pick
// region with every pickable object in a colour of its own; solid mode keeps the nearest
// object, the see-through modes peel layer after layer until the region shows nothing new.
#include "graphics/graphics_manager.h"

#include "graphics/feature_glyphs.h"
#include "graphics/graphics_host.h"
#include "model/command_ids.h"
#include "model/services/measured_command.h"
#include "model/globals.h"
#include "model/services/run_progress.h"
#include "platform/string_table.h"
#include "platform/text.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

// Draws the scene with object numbers as colours, reads the pixels back and turns each colour into
// an entry of the table that DrawScene filled. With nearestOnly at most one name comes back;
// otherwise each pass adds the objects not seen before. The result is empty when the GL context
// cannot be made current.
std::vector<PickName> GraphicsManager::PickRegion(int x, int y, int w, int h, bool nearestOnly)
{
    std::vector<PickName> found;
    if (!MakeCurrent())
        return found;
    // abs accepts a region dragged in either direction, and the lower bound widens a click: 2 by 2
    // becomes 4 by 4 pixels.
    const int rw = std::clamp(std::abs(w), 4, m_width);
    const int rh = std::clamp(std::abs(h), 4, m_height);
    // Window y counts down from the top, OpenGL's counts up: in a window 600 high, y = 100 becomes
    // 500.
    const double region[4] = {static_cast<double>(x), static_cast<double>(m_height - y), static_cast<double>(rw),
                              static_cast<double>(rh)};
    glViewport(0, 0, rw, rh);
    ApplyProjection(region);
    // Lighting, blending, dithering and smooth shading would alter the colours, and an altered
    // colour decodes to a different object.
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_DITHER);
    glShadeModel(GL_FLAT);
    glPolygonMode(GL_FRONT_AND_BACK, m_settings.viewMode == 0 ? GL_LINE : GL_FILL);
    if (nearestOnly) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        // With no depth test the object drawn last owns a pixel whatever its distance, so one pass
        // cannot show everything and the layers below are needed.
        glDisable(GL_DEPTH_TEST);
    }
    std::vector<std::uint8_t> pixels(static_cast<size_t>(rw) * rh * 4);
    std::vector<float> depth(static_cast<size_t>(rw) * rh);
    // Entry i belongs to colour number i + 1, so the table must keep the same order from pass to
    // pass.
    std::vector<bool> taken;
    for (int layer = 0; layer < (nearestOnly ? 1 : kMaxPickLayers); ++layer) {
        std::vector<PickName> table;
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_pickExclude = &taken;
        DrawScene(Pass::Pick, &table);
        // The pointer refers to a local vector, so it is set only while the scene is drawn.
        m_pickExclude = nullptr;
        glReadPixels(0, 0, rw, rh, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glReadPixels(0, 0, rw, rh, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
        // Growing keeps the marks of earlier layers and gives new entries false; it also makes
        // index - 1 valid for each colour that passes the check below.
        taken.resize(table.size(), false);
        bool any = false;
        // Depths read back lie between 0 and 1, so 2 loses to the first object found, and -1
        // further down marks a preview that no model pixel can beat.
        float bestDepth = 2.0f;
        std::uint32_t best = 0;
        // Red is the high byte: the colour (0, 1, 2) gives 258 and so table[257]. Number 0 is the
        // cleared background.
        for (size_t p = 0; p < depth.size(); ++p) {
            const std::uint32_t index = (static_cast<std::uint32_t>(pixels[p * 4]) << 16) |
                                        (static_cast<std::uint32_t>(pixels[p * 4 + 1]) << 8) | pixels[p * 4 + 2];
            // Bounds-checked: a colour that names no entry (blending, a stray value) is ignored.
            if (index == 0 || index > table.size())
                continue;
            // The preview marks lie over the model: a region that shows one picks it.
            const PickKind kind = table[index - 1].kind;
            if (nearestOnly && (kind == PickKind::Preview1 || kind == PickKind::Preview2)) {
                // The first preview pixel always takes the lead; between the two marks the higher
                // number, drawn later, wins.
                if (bestDepth > -1.0f || index > best) {
                    bestDepth = -1.0f;
                    best = index;
                }
                continue;
            }
            if (nearestOnly && bestDepth < 0.0f)
                continue;
            if (nearestOnly) {
                // The nearest wins; at equal depth the object drawn later.
                if (depth[p] < bestDepth || (depth[p] == bestDepth && index > best)) {
                    bestDepth = depth[p];
                    best = index;
                }
                continue;
            }
            // An object usually covers many pixels; the mark lets only its first one add it to the
            // result.
            if (!taken[index - 1]) {
                taken[index - 1] = true;
                // An entity beyond the name range hides what lies behind it, but is not picked.
                if (kind != PickKind::None)
                    found.push_back(table[index - 1]);
                any = true;
            }
        }
        // A nearest object of kind None still wins the depth comparison, so the click finds
        // nothing rather than the object behind it.
        if (nearestOnly && best != 0 && table[best - 1].kind != PickKind::None)
            found.push_back(table[best - 1]);
        // A layer without a new object ends the peeling before kMaxPickLayers is reached.
        if (!any)
            break;
    }
    glEnable(GL_DITHER);
    // The viewport was shrunk to the region and must cover the whole window again for normal
    // drawing.
    glViewport(0, 0, m_width, m_height);
    return found;
}

// Picks a region and brings selection, highlights, preview marks, host and status text into line
// with it. Without m_togglePick the old picks go first; with it, new ones join them. A region that
// hits nothing clears the highlights in both cases, but in toggle mode the selection stays.
void GraphicsManager::PickAt(int x, int y, int width, int height, bool noHighlight)
{
    if (!m_togglePick) {
        m_selection.clear();
        m_highlights.clear();
    }
    const bool solid = m_settings.viewMode == 1;
    const std::vector<PickName> names = PickRegion(x, y, width, height, solid);
    auto isCad = [](const PickName& n) { return n.kind == PickKind::CadFace || n.kind == PickKind::CadCurve; };
    if (names.empty())
        m_highlights.clear();
    for (const PickName& n : names) {
        AddPick(n, false);
        if (!noHighlight && isCad(n))
            AddPick(n, true);
    }
    // The preview depends on the finished selection, so it is built after the loop and before the
    // redraw that shows it.
    BuildPreview();
    Redraw();
    std::vector<std::uint32_t> picks;
    for (const PickName& n : m_selection)
        if (n.kind == PickKind::Feature)
            picks.push_back(n.name);
    m_host.SetResultPicks(picks);
    UpdateSelectionStatus();
}

// Curves and faces are dropped while their kind of pick is switched off. The two lists differ on a
// repeated name: a highlight is switched off again, while a selection entry simply stays single.
void GraphicsManager::AddPick(PickName name, bool toHighlight)
{
    if (name.kind == PickKind::CadCurve && !m_curvePicks)
        return;
    if (name.kind == PickKind::CadFace && !m_facePicks)
        return;
    if (toHighlight) {
        const auto it = std::find(m_highlights.begin(), m_highlights.end(), name);
        if (it != m_highlights.end())
            m_highlights.erase(it);
        else
            m_highlights.push_back(name);
        return;
    }
    if (std::find(m_selection.begin(), m_selection.end(), name) == m_selection.end())
        m_selection.push_back(name);
}

bool GraphicsManager::IsFeatureSelected(std::uint32_t featureId) const
{
    // Id 0 never counts as selected, even when a pick yields 0.
    return std::any_of(m_selection.begin(), m_selection.end(),
                       [featureId](const PickName& n) { return PickedFeatureId(n) == featureId && featureId != 0; });
}

bool GraphicsManager::IsHighlighted(PickName name) const
{
    return std::find(m_highlights.begin(), m_highlights.end(), name) != m_highlights.end();
}

PickName GraphicsManager::GetSingleCadPick() const
{
    // An empty name also comes back while a run proceeds, so callers see no single CAD pick then.
    if (m_run.Context().IsProceeding() || m_selection.size() != 1)
        return {};
    const PickName& n = m_selection.front();
    return n.kind == PickKind::CadFace || n.kind == PickKind::CadCurve ? n : PickName{};
}

void GraphicsManager::ClearSelection()
{
    m_cadPickStep = 0;
    const bool hadSelection = !m_selection.empty();
    m_selection.clear();
    if (hadSelection)
        UpdateSelectionStatus();
    // Display lists can only be deleted with the context current; if that fails, the preview and
    // its flags stay as they are.
    if (MakeCurrent() && m_previewList) {
        glDeleteLists(m_previewList, 2);
        m_previewList = 0;
        m_hasPreview[0] = m_hasPreview[1] = false;
    }
    Redraw();
}

void GraphicsManager::UpdateSelectionStatus()
{
    const PickName single = GetSingleCadPick();
    // The face text needs exactly one selected face and no run proceeding; all other cases show
    // the number of picks, 0 included.
    if (m_selection.size() == 1 && single.kind == PickKind::CadFace)
        m_host.SetSelectionStatus(Format(LoadString(285).c_str(), 1, static_cast<int>(single.name)));
    else
        m_host.SetSelectionStatus(Format(LoadString(737).c_str(), static_cast<int>(m_selection.size())));
}

// Takes over the host's result picks as the feature part of the selection and keeps the other
// picks. It does not report back to the host as PickAt does.
void GraphicsManager::OnResultSelectionChanged()
{
    std::vector<PickName> kept;
    for (const PickName& n : m_selection)
        if (n.kind != PickKind::Feature)
            kept.push_back(n);
    for (std::uint32_t name : m_host.GetResultPicks()) {
        // Integer division drops the remainder, so several names of one feature become one pick,
        // and the search below adds it once.
        const PickName pick = FeaturePick(name / kFeaturePickFactor);
        if (std::find(kept.begin(), kept.end(), pick) == kept.end())
            kept.push_back(pick);
    }
    m_selection = std::move(kept);
    UpdateSelectionStatus();
    Redraw();
}

// Compiles the marks of a single picked CAD entity into two lists with consecutive numbers, the
// first for point 1 and its arrow, the second for point 2. Both are created and deleted as a pair,
// so the second exists even when empty.
void GraphicsManager::BuildPreview()
{
    if (!MakeCurrent())
        return;
    if (m_previewList) {
        glDeleteLists(m_previewList, 2);
        m_previewList = 0;
    }
    m_hasPreview[0] = m_hasPreview[1] = false;
    // Only one picked CAD entity shows its points, and never while hover picking runs. The
    // points last shown stay for StorePreviewPick after a click on one of them.
    if (m_hoverPick || !HasCadModel() || m_selection.size() != 1)
        return;
    const PickName entity = m_selection.front();
    if (entity.kind != PickKind::CadFace && entity.kind != PickKind::CadCurve)
        return;
    // The picked name may not match a loaded face or curve, so its index is checked against the
    // list of its kind before the host is asked.
    const long index = PickedCadIndex(entity);
    const size_t count = entity.kind == PickKind::CadFace ? m_cadFaces.size() : m_cadCurves.size();
    if (index < 0 || static_cast<size_t>(index) >= count)
        return;
    CadPreview preview;
    if (!m_host.GetCadPreview(entity, preview))
        return;
    m_previewEntity = entity;
    m_previewPoints[0] = preview.point1;
    m_previewPoints[1] = preview.point2;
    m_hasPreview[0] = true;
    m_hasPreview[1] = preview.hasPoint2;
    // All sizes scale from the glyph size: at 10, s is 1, the arrow is 10 long and its head starts
    // at 7, reaching 1 to each side.
    const double s = 0.1 * m_view.glyphSize;
    m_previewList = glGenLists(2);
    // No colour inside: the scene sets the preview colour, or a pick colour when picking.
    glNewList(m_previewList, GL_COMPILE);
    glLineWidth(2.0f);
    DrawCross(preview.point1, s);
    if (preview.hasDirection) {
        const double n = Norm(preview.direction);
        // A direction of almost no length cannot be normalised; the cross is then drawn without an
        // arrow.
        if (n > 1e-12) {
            const Vec3 d = preview.direction * (1.0 / n);
            const Vec3 tip = preview.point1 + d * (10.0 * s);
            const Vec3 base = preview.point1 + d * (7.0 * s);
            // Two vectors across the arrow for its head.
            const Vec3 helper = std::fabs(d.x) < 0.9 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
            // The helper axis is never near parallel to d, so the cross product has a length well
            // above 0: d = (1, 0, 0) uses the Y axis.
            const Vec3 u = Cross(d, helper) * (1.0 / Norm(Cross(d, helper)));
            const Vec3 v = Cross(d, u);
            glBegin(GL_LINES);
            glVertex3d(preview.point1.x, preview.point1.y, preview.point1.z);
            glVertex3d(tip.x, tip.y, tip.z);
            for (const Vec3& side : {u * s, u * -s, v * s, v * -s}) {
                const Vec3 corner = base + side;
                glVertex3d(corner.x, corner.y, corner.z);
                glVertex3d(tip.x, tip.y, tip.z);
            }
            glEnd();
        }
    }
    glEndList();
    glNewList(m_previewList + 1, GL_COMPILE);
    if (preview.hasPoint2) {
        glLineWidth(2.0f);
        DrawCross(preview.point2, s);
    }
    glEndList();
}

// Numbers are 1 and 2, not 0 and 1; on false the caller's point is left unchanged.
bool GraphicsManager::HasPreviewPoint(int number, Vec3& point) const
{
    if (number < 1 || number > 2 || !m_hasPreview[number - 1])
        return false;
    point = m_previewPoints[number - 1];
    return true;
}

// Works on a click that selected a preview mark and nothing else. BuildPreview has already cleared
// m_hasPreview by then, as a mark is no CAD entity, so the point comes from m_previewPoints, which
// still holds the last values.
bool GraphicsManager::StorePreviewPick(int step)
{
    if (!HasCadModel() || m_selection.size() != 1)
        return false;
    const PickName& n = m_selection.front();
    if (n.kind != PickKind::Preview1 && n.kind != PickKind::Preview2)
        return false;
    // Slot 1 takes the X direction, slot 2 the third point; any other step, including the origin
    // and its translation, uses slot 0.
    const int slot = step == cmd::kCadPickXDirection ? 1 : step == cmd::kCadPickThirdPoint ? 2 : 0;
    const bool first = n.kind == PickKind::Preview1;
    m_cadPickSlots[slot] = {m_previewPoints[first ? 0 : 1], static_cast<double>(m_previewEntity.name), first ? 1.0 : 2.0};
    return true;
}

// One step usually takes two clicks: the first, on a face or curve, shows its marks and returns
// here; the second, on a mark, stores the point and moves on. The order is origin, X direction,
// third point, and then the host gets all three slots. Translating the origin needs one point
// only.
void GraphicsManager::CadPickClick(int x, int y)
{
    PickAt(x, y, 2, 2, false);
    if (!StorePreviewPick(m_cadPickStep))
        return;
    switch (m_cadPickStep) {
    case cmd::kCadPickOrigin: ExecuteCommand(cmd::kCadPickXDirection); break;
    case cmd::kCadPickXDirection: ExecuteCommand(cmd::kCadPickThirdPoint); break;
    case cmd::kCadPickThirdPoint:
        // The step is cleared before the host is called, so anything the host triggers finds no
        // pick in progress.
        m_cadPickStep = 0;
        (void)m_host.CreatePcsFromCadPick(cmd::kEstablish3PtPcs, m_cadPickSlots);
        UpdateSelectionStatus();
        break;
    case cmd::kTranslateOrigin:
        m_cadPickStep = 0;
        (void)m_host.CreatePcsFromCadPick(cmd::kTranslateOrigin, m_cadPickSlots);
        UpdateSelectionStatus();
        break;
    default: break;
    }
}

void GraphicsManager::ShowProbeHit(Vec3 point)
{
    if (!MakeCurrent())
        return;
    // Both marks of the previous hit go, so an old deviation line cannot remain beside a new hit
    // that has none.
    for (unsigned* list : {&m_probeHitList, &m_deviationList})
        if (*list) {
            glDeleteLists(*list, 1);
            *list = 0;
        }
    m_probeHitList = glGenLists(1);
    glNewList(m_probeHitList, GL_COMPILE);
    // The colour is compiled into this list, unlike the preview lists, whose colour the scene
    // sets.
    glColor3ub(0, 0, 255);
    glLineWidth(2.0f);
    DrawCross(point, 0.05 * m_view.glyphSize);
    glEndList();
    const auto command = static_cast<unsigned>(m_measured.Command());
    if ((command == cmd::kSelvane || command == cmd::kInspectAgainstCad) && HasCadModel()) {
        for (const Vec3& s : m_host.NearestCadPoints(point)) {
            const Vec3 d = point - s;
            // A CAD point more than 100 away gets no line; an offset of (60, 80, 0) is exactly 100
            // and still does.
            if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) > 100.0)
                continue;
            if (!m_deviationList)
                m_deviationList = glGenLists(1);
            glNewList(m_deviationList, GL_COMPILE);
            glColor3ub(0, 0, 255);
            glBegin(GL_LINES);
            glVertex3d(s.x, s.y, s.z);
            glVertex3d(point.x, point.y, point.z);
            glEnd();
            glEndList();
        }
    }
    Redraw();
}
