// Picking and selection of the graphic window: the scene is drawn again into the pick
// region with every pickable object in a colour of its own; solid mode keeps the nearest
// object, the see-through modes peel layer after layer until the region shows nothing new.
#include "graphics/graphics_manager.h"

#include "graphics/feature_glyphs.h"
#include "graphics/graphics_host.h"
#include "model/globals.h"
#include "platform/string_table.h"
#include "platform/text.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

std::vector<PickName> GraphicsManager::PickRegion(int x, int y, int w, int h, bool nearestOnly)
{
    std::vector<PickName> found;
    if (!MakeCurrent())
        return found;
    const int rw = std::clamp(std::abs(w), 4, m_width);
    const int rh = std::clamp(std::abs(h), 4, m_height);
    const double region[4] = {static_cast<double>(x), static_cast<double>(m_height - y), static_cast<double>(rw),
                              static_cast<double>(rh)};
    glViewport(0, 0, rw, rh);
    ApplyProjection(region);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_DITHER);
    glShadeModel(GL_FLAT);
    glPolygonMode(GL_FRONT_AND_BACK, m_settings.viewMode == 0 ? GL_LINE : GL_FILL);
    if (nearestOnly) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    std::vector<std::uint8_t> pixels(static_cast<size_t>(rw) * rh * 4);
    std::vector<float> depth(static_cast<size_t>(rw) * rh);
    std::vector<bool> taken;
    for (int layer = 0; layer < (nearestOnly ? 1 : kMaxPickLayers); ++layer) {
        std::vector<PickName> table;
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_pickExclude = &taken;
        DrawScene(Pass::Pick, &table);
        m_pickExclude = nullptr;
        glReadPixels(0, 0, rw, rh, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glReadPixels(0, 0, rw, rh, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
        taken.resize(table.size(), false);
        bool any = false;
        float bestDepth = 2.0f;
        std::uint32_t best = 0;
        for (size_t p = 0; p < depth.size(); ++p) {
            const std::uint32_t index = (static_cast<std::uint32_t>(pixels[p * 4]) << 16) |
                                        (static_cast<std::uint32_t>(pixels[p * 4 + 1]) << 8) | pixels[p * 4 + 2];
            // Bounds-checked: a colour that names no entry (blending, a stray value) is ignored.
            if (index == 0 || index > table.size())
                continue;
            if (nearestOnly) {
                // The nearest wins; at equal depth the object drawn later.
                if (depth[p] < bestDepth || (depth[p] == bestDepth && index > best)) {
                    bestDepth = depth[p];
                    best = index;
                }
                continue;
            }
            if (!taken[index - 1]) {
                taken[index - 1] = true;
                found.push_back(table[index - 1]);
                any = true;
            }
        }
        if (nearestOnly && best != 0)
            found.push_back(table[best - 1]);
        if (!any)
            break;
    }
    glEnable(GL_DITHER);
    glViewport(0, 0, m_width, m_height);
    return found;
}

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
    BuildPreview();
    Redraw();
    std::vector<std::uint32_t> picks;
    for (const PickName& n : m_selection)
        if (n.kind == PickKind::Feature)
            picks.push_back(n.name);
    m_host.SetResultPicks(picks);
    UpdateSelectionStatus();
}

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
    return std::any_of(m_selection.begin(), m_selection.end(),
                       [featureId](const PickName& n) { return PickedFeatureId(n) == featureId && featureId != 0; });
}

bool GraphicsManager::IsHighlighted(PickName name) const
{
    return std::find(m_highlights.begin(), m_highlights.end(), name) != m_highlights.end();
}

PickName GraphicsManager::GetSingleCadPick() const
{
    if (g_runState > 0 || m_selection.size() != 1)
        return {};
    const PickName& n = m_selection.front();
    return n.kind == PickKind::CadFace || n.kind == PickKind::CadCurve ? n : PickName{};
}

void GraphicsManager::ClearSelection()
{
    m_cadPickStep = 0;
    m_selection.clear();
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
    if (m_selection.size() == 1 && single.kind == PickKind::CadFace)
        m_host.SetSelectionStatus(Format(LoadString(285).c_str(), 1, static_cast<int>(single.name)));
    else
        m_host.SetSelectionStatus(Format(LoadString(737).c_str(), static_cast<int>(m_selection.size())));
}

void GraphicsManager::OnResultSelectionChanged()
{
    std::vector<PickName> kept;
    for (const PickName& n : m_selection)
        if (n.kind != PickKind::Feature)
            kept.push_back(n);
    for (std::uint32_t name : m_host.GetResultPicks()) {
        const PickName pick = FeaturePick(name / kFeaturePickFactor);
        if (std::find(kept.begin(), kept.end(), pick) == kept.end())
            kept.push_back(pick);
    }
    m_selection = std::move(kept);
    Redraw();
}

void GraphicsManager::BuildPreview()
{
    if (!MakeCurrent())
        return;
    if (m_previewList) {
        glDeleteLists(m_previewList, 2);
        m_previewList = 0;
    }
    m_hasPreview[0] = m_hasPreview[1] = false;
    // The CAD entity's characteristic points come from the CAD model's recognition; until
    // it answers, the preview marks nothing.
}

bool GraphicsManager::StorePreviewPick(int step)
{
    if (!HasCadModel() || m_selection.size() != 1)
        return false;
    const PickName& n = m_selection.front();
    if (n.kind != PickKind::Preview1 && n.kind != PickKind::Preview2)
        return false;
    const int slot = step == 974 ? 1 : step == 975 ? 2 : 0;
    m_cadPickPoints[slot] = m_previewPoints[n.kind == PickKind::Preview1 ? 0 : 1];
    return true;
}

void GraphicsManager::CadPickClick(int x, int y)
{
    PickAt(x, y, 2, 2, false);
    if (!StorePreviewPick(m_cadPickStep))
        return;
    switch (m_cadPickStep) {
    case 973: ExecuteCommand(974); break;
    case 974: ExecuteCommand(975); break;
    case 975:
        (void)m_host.CreatePcsFromCadPick(972, m_cadPickPoints);
        m_cadPickStep = 0;
        break;
    case 978:
        (void)m_host.CreatePcsFromCadPick(978, m_cadPickPoints);
        m_cadPickStep = 0;
        break;
    default: break;
    }
}

void GraphicsManager::ShowProbeHit(Vec3 point)
{
    if (!MakeCurrent())
        return;
    for (unsigned* list : {&m_probeHitList, &m_deviationList})
        if (*list) {
            glDeleteLists(*list, 1);
            *list = 0;
        }
    m_probeHitList = glGenLists(1);
    glNewList(m_probeHitList, GL_COMPILE);
    glColor3ub(0, 0, 255);
    glLineWidth(2.0f);
    DrawCross(point, 0.05 * m_view.glyphSize);
    glEndList();
    const int command = m_host.GetCurrentCommand();
    if ((command == 193 || command == 938) && HasCadModel()) {
        for (const Vec3& s : m_host.NearestCadPoints(point)) {
            const Vec3 d = point - s;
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
