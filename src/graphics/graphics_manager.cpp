/*
 * Draws the part program's features and the CAD model through OpenGL display lists and manages the
 * view onto them. BuildDisplayLists compiles a render and a pick list per shown feature and,
 * unless told to keep them, has BuildCadLists do the same for the model; DrawScene replays them in
 * real colours or in index colours for picking. Refreshes first drop picks of vanished features,
 * then rebuild and redraw. The steps share the settings, the view, the selection and the list
 * tables. List work needs a current context, and glyphs need ApplyProjection beforehand, because
 * it sets their size.
 */
#include "graphics/graphics_manager.h"

#include "graphics/feature_glyphs.h"

#include "graphics/graphics_host.h"
#include "model/attribute_ids.h"
#include "model/command_ids.h"
#include "model/services/measured_command.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/stylus_db.h"
#include "model/view_tp.h"
#include "model/services/run_progress.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/soft_assert.h"
#include "platform/string_table.h"
#include "platform/text.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

namespace {

// A program of this many features takes the best part of a second to draw: its build tells
// the operator how far it is, every so many features.
constexpr std::size_t kLongBuild = 2000;
// At 2000 features this gives eight reports, at 0, 250 and so on up to 1750, before the closing
// one.
constexpr std::size_t kProgressStep = 250;

// The extent of the shown features, and of the CAD model when one is loaded.
SceneBox FeatureExtents(const MainObject* source, bool hasCad, const SceneBox& cad)
{
    SceneBox box;
    // Without a program the box keeps its default extent.
    if (source)
        source->GetBoundingBox(box.min.x, box.max.x, box.min.y, box.max.y, box.min.z, box.max.z);
    if (hasCad)
        box.Include(cad);
    return box;
}

/// Whether some feature of the program has an extent: a program without one reports
/// exactly -1..1.
bool HasFeatureExtent(const MainObject* source)
{
    if (!source)
        return false;
    SceneBox box;
    source->GetBoundingBox(box.min.x, box.max.x, box.min.y, box.max.y, box.min.z, box.max.z);
    return !(box.min == Vec3{-1, -1, -1} && box.max == Vec3{1, 1, 1});
}

constexpr float kHighlight[3] = {0.455f, 1.0f, 0.012f};
// Selected features change to this colour while a run has a feature, which leaves kHighlight to
// the feature being measured.
constexpr float kRunSelected[3] = {1.0f, 1.0f, 0.0f};
constexpr float kPreviewColour[3] = {0.0f, 0.0f, 0.753f};

// A missing program or list simply visits nothing, and entries that are not features are skipped.
// The position has already moved on when fn runs.
template <typename F>
void ForEachFeature(MainObject* source, F&& fn)
{
    if (!source || !source->m_featureList)
        return;
    for (POSITION pos = source->m_featureList->GetHeadPosition(); pos;)
        if (auto* f = dynamic_cast<ent_tp*>(source->m_featureList->GetNext(pos)))
            fn(*f);
}

void Polyline(const std::vector<Vec3>& points, GLenum mode)
{
    glBegin(mode);
    for (const Vec3& p : points)
        glVertex3d(p.x, p.y, p.z);
    glEnd();
}

void Triangles(const CadFaceMesh& face)
{
    // Normals count only when there is exactly one per point; otherwise the face is drawn without
    // them and no index runs past their end.
    const bool normals = face.normals.size() == face.triangles.size();
    glBegin(GL_TRIANGLES);
    for (size_t i = 0; i < face.triangles.size(); ++i) {
        if (normals)
            glNormal3d(face.normals[i].x, face.normals[i].y, face.normals[i].z);
        glVertex3d(face.triangles[i].x, face.triangles[i].y, face.triangles[i].z);
    }
    glEnd();
}

// A feature's reference point for its label.
bool LabelPoint(const ent_tp& f, Vec3& p)
{
    const GeometryBlock& g = f.m_geometry;
    // Kinds that have no reference point break out and return false with p untouched, so callers
    // must test the result first. A line uses its middle: from (0, 0, 0) to (4, 2, 0) that is (2,
    // 1, 0).
    switch (f.KindOf()) {
    case FeatureKind::kPoint: p = Vec3::FromArray(g.point.position); return true;
    case FeatureKind::kLine: p = (Vec3::FromArray(g.line.start) + Vec3::FromArray(g.line.end)) * 0.5; return true;
    case FeatureKind::kCircle: p = Vec3::FromArray(g.circle.centre); return true;
    case FeatureKind::kPlane: p = PlaneGlyphCentre(f); return true; // on its square, not its axis pierce point
    case FeatureKind::kCylinder: p = Vec3::FromArray(g.cylinder.axisPoint2); return true;
    case FeatureKind::kCone: p = Vec3::FromArray(g.cone.axisPoint2); return true;
    case FeatureKind::kSphere: p = Vec3::FromArray(g.sphere.centre); return true;
    case FeatureKind::kAngle: case FeatureKind::kDistance: case FeatureKind::kPointCloud:
    case FeatureKind::kThreadLocation: case FeatureKind::kPlanarProfileStep:
    case FeatureKind::kCircleProfileStep: case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep:
    case FeatureKind::kStylusChange: case FeatureKind::kIntersect4: case FeatureKind::kPcsState:
    case FeatureKind::kVersion: case FeatureKind::kNone:
        break;
    }
    return false;
}

} // namespace

// Keeps references only, so the five services must outlive the manager. Nothing touches OpenGL
// until OnCreate.
GraphicsManager::GraphicsManager(IGraphicsHost& host, IMainWindowService& window, IOperatorDialogs& dialogs,
                                 const IMeasuredCommand& measured, IRunProgress& run)
    : m_host(host), m_window(window), m_dialogs(dialogs), m_measured(measured), m_run(run)
{
}

// Does not call OnDestroy: saving the settings and stopping the timer happen only there.
GraphicsManager::~GraphicsManager() = default;

// Callers that issue OpenGL commands test the result and give up on false, because those commands
// need a current context.
bool GraphicsManager::MakeCurrent()
{
    return m_gl.MakeCurrent(m_width, m_height);
}

// The settings are loaded first because SetupRendering takes the background and the view mode from
// them. The window counts as created even without a context, so OnDestroy still saves the
// settings.
void GraphicsManager::OnCreate()
{
    m_settings.Load();
    if (MakeCurrent())
        SetupRendering();
    m_created = true;
}

// A second call, or one without OnCreate, does nothing. The timer is stopped here so that no tick
// arrives for a window that is going away.
void GraphicsManager::OnDestroy()
{
    if (!m_created)
        return;
    if (m_autoRotate) {
        m_autoRotate = false;
        m_host.SetRotateTimer(0);
    }
    (void)m_settings.Save();
    m_created = false;
}

// At least one pixel is kept each way: a minimized window of 0 x 0 becomes 1 x 1, and later sums
// have no zero size to work with.
void GraphicsManager::OnSize(int width, int height)
{
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
    Redraw();
}

// Runs again after a change of view mode, because the axis list holds either outlines or filled
// arrows. Deleting the old list first keeps repeated calls from piling up lists.
void GraphicsManager::SetupRendering()
{
    glClearColor(m_settings.background[0], m_settings.background[1], m_settings.background[2], 1.0f);
    if (m_axisList)
        glDeleteLists(m_axisList, 1);
    m_axisList = glGenLists(1);
    glNewList(m_axisList, GL_COMPILE);
    DrawAxisSymbol(1.0);
    glEndList();
    ApplyViewMode();
}

void GraphicsManager::ApplyViewMode()
{
    const GLfloat lightPos[4] = {1, 1, 1, 0};
    const GLfloat ambient[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    const GLfloat white[4] = {1, 1, 1, 1};
    const GLfloat spotDir[3] = {-1, -1, 0};
    // OpenGL transforms the light position by the modelview matrix in force at this call.
    // DrawScene leaves the identity there, so the light stays fixed to the viewer instead of
    // turning with the part. The last component of 0 makes it a direction rather than a place.
    glLightfv(GL_LIGHT0, GL_POSITION, lightPos);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 90.0f);
    glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, spotDir);
    glEnable(GL_LIGHT0);
    // Lines keep their colour; the lists switch lighting on for shaded surfaces.
    glDisable(GL_LIGHTING);
    // Wireframe draws without a depth test, so lines at the back show through.
    if (m_settings.viewMode == 0) {
        glDisable(GL_DEPTH_TEST);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    } else {
        glEnable(GL_DEPTH_TEST);
        // Equal depth must pass: with OpenGL's default of less-than, something drawn later exactly
        // on a surface would be rejected.
        glDepthFunc(GL_LEQUAL);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        // Lighting needs unit normals; this rescales them after the matrices, whatever length they
        // came with.
        glEnable(GL_NORMALIZE);
    }
    // Mode 2 is see-through: SetFeatureColor supplies an alpha of 0.5, which has an effect only
    // while blending is on.
    if (m_settings.viewMode == 2) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    glShadeModel(GL_SMOOTH);
    // From here on the colour set by glColor also serves as the ambient and diffuse material, so
    // selection colours reach lit surfaces as well.
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, m_settings.materialAmbient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m_settings.materialDiffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, m_settings.materialSpecular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 50.0f);
}

// Draws three arrows of length s in red, green and blue for x, y and z. The shaft reaches 0.75 s
// and is 0.2 s wide, the head is 0.4 s wide at its base.
void GraphicsManager::DrawAxisSymbol(double s)
{
    glLineWidth(2.0f);
    const bool outline = m_settings.viewMode == 0;
    const double shaft = 0.1 * s, head = 0.2 * s;
    // One arrow along local x, turned onto each axis.
    const double outlinePts[7][2] = {{0, -shaft}, {0.75 * s, -shaft}, {0.75 * s, -head}, {s, 0},
                                     {0.75 * s, head}, {0.75 * s, shaft}, {0, shaft}};
    for (int axis = 0; axis < 3; ++axis) {
        glColor3d(axis == 0 ? 1 : 0, axis == 1 ? 1 : 0, axis == 2 ? 1 : 0);
        // Takes a along the axis and b across it and shifts them round by axis: (1, 0.1) becomes
        // (1, 0.1, 0) for x, (0, 1, 0.1) for y and (0.1, 0, 1) for z.
        auto vertex = [axis](double a, double b) {
            const double p[3][3] = {{a, b, 0}, {0, a, b}, {b, 0, a}};
            glVertex3dv(p[axis]);
        };
        if (outline) {
            glBegin(GL_LINE_LOOP);
            for (const auto& p : outlinePts)
                vertex(p[0], p[1]);
            glEnd();
        } else {
            glBegin(GL_QUADS);
            vertex(0, -shaft);
            vertex(0.75 * s, -shaft);
            vertex(0.75 * s, shaft);
            vertex(0, shaft);
            glEnd();
            glBegin(GL_TRIANGLES);
            vertex(0.75 * s, -head);
            vertex(s, 0);
            vertex(0.75 * s, head);
            glEnd();
        }
    }
}

// Without a region the whole view fills the window; with one, only that region does, for picking.
// It also stores the glyph size for the current zoom, which MakeGlyphStyle reads afterwards.
void GraphicsManager::ApplyProjection(const double* region)
{
    const OrthoVolume v = ComputeOrtho(m_view, m_width, m_height);
    m_view.glyphSize = v.glyphSize;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (region) {
        // The pick matrix: the region (centre x, y in GL pixels, width, height) fills the viewport.
        glTranslated((m_width - 2.0 * region[0]) / region[2], (m_height - 2.0 * region[1]) / region[3], 0.0);
        // In a window of 200 x 150 the region at (50, 75) of 10 x 10 pixels is scaled by 20 and 15
        // and shifted by 10 and 0. Pixel x = 50 lies at -0.5, goes to -10 and then to 0, the
        // middle of the viewport.
        glScaled(m_width / region[2], m_height / region[3], 1.0);
    }
    glOrtho(v.left, v.right, v.bottom, v.top, v.nearZ, v.farZ);
    // Callers go on with modelview commands, so the projection must not stay the active matrix.
    glMatrixMode(GL_MODELVIEW);
}

// During a run the feature being measured wins over a selected one; outside a run the selection
// alone decides. The colour is set before the list is called, so a new selection needs a redraw
// but no new lists.
void GraphicsManager::SetFeatureColor(std::uint32_t id, int featureNumber)
{
    const bool selected = IsFeatureSelected(id);
    const float* colour = m_settings.feature;
    const RunContext& run = m_run.Context();
    if (run.Feature()) {
        if (run.IsProceeding() && featureNumber == run.Feature()->m_featureNumber)
            colour = kHighlight;
        else if (selected)
            colour = kRunSelected;
    } else if (selected) {
        colour = kHighlight;
    }
    // The alpha only shows in mode 2, where blending is on.
    glColor4f(colour[0], colour[1], colour[2], m_settings.viewMode == 2 ? 0.5f : 1.0f);
}

// The pick pass needs a table and fills it in drawing order; the draw pass leaves it alone and may
// get null.
void GraphicsManager::DrawScene(Pass pass, std::vector<PickName>* pickTable)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // OpenGL applies the last call to the points first: they are moved to the rotation centre,
    // then turned about z, y and x.
    glRotated(m_view.angles[0], 1, 0, 0);
    glRotated(m_view.angles[1], 0, 1, 0);
    glRotated(m_view.angles[2], 0, 0, 1);
    glTranslated(-m_view.rotationCentre.x, -m_view.rotationCentre.y, -m_view.rotationCentre.z);
    const bool pick = pass == Pass::Pick;
    // Each pickable object gets its table index + 1 as colour; objects found by an
    // earlier layer of the pick are left out.
    auto pickColour = [&](PickName name) {
        // The name goes into the table even when the object is then left out, so the numbers stay
        // the same from one pick layer to the next.
        pickTable->push_back(name);
        // Numbers start at 1, which leaves colour 0 for places where nothing was drawn.
        const std::uint32_t i = static_cast<std::uint32_t>(pickTable->size());
        if (m_pickExclude && i <= m_pickExclude->size() && (*m_pickExclude)[i - 1])
            return false;
        // The number is spread over the three colour bytes: 300 becomes red 0, green 1, blue 44,
        // as 256 + 44 = 300.
        glColor3ub(static_cast<GLubyte>(i >> 16), static_cast<GLubyte>(i >> 8), static_cast<GLubyte>(i));
        return true;
    };
    // While dragging, the model is reduced to the face boundaries in one list, and the separate
    // face and curve lists further down are skipped.
    if (m_dragging && m_coarseCadList && !m_hideCad) {
        if (!pick)
            glColor3fv(m_settings.feature);
        glCallList(m_coarseCadList);
    }
    // In program order, each feature that has lists (a list of a feature no longer in the
    // program is never called).
    ForEachFeature(m_host.GetFeatureSource(), [&](const ent_tp& feature) {
        const std::uint32_t id = feature.GetId();
        // Hidden or filtered features have no lists, so they are neither drawn nor pickable.
        const auto it = m_featureLists.find(id);
        if (id == 0 || it == m_featureLists.end())
            return;
        if (pick) {
            if (pickColour(FeaturePick(id)))
                glCallList(it->second.pick);
        } else {
            SetFeatureColor(id, feature.m_featureNumber);
            glCallList(it->second.render);
        }
    });
    if (!m_hideCad && !m_dragging) {
        auto drawCad = [&](const std::vector<Lists>& lists, bool faces) {
            for (size_t i = 0; i < lists.size(); ++i) {
                // The pick name is the position in the host's mesh, so the lists must stay in the
                // mesh's order.
                const PickName name = faces ? CadFacePick(static_cast<std::uint32_t>(i))
                                            : CadCurvePick(static_cast<std::uint32_t>(i));
                if (pick) {
                    if (pickColour(name))
                        glCallList(lists[i].pick);
                } else {
                    glColor3fv(IsHighlighted(name) ? kHighlight : m_settings.feature);
                    glCallList(lists[i].render);
                }
            }
        };
        drawCad(m_cadFaces, true);
        drawCad(m_cadCurves, false);
    }
    // The deviation lines belong to two commands and disappear with them, although their list is
    // kept.
    if (m_deviationList && (m_measured.Command() == static_cast<std::int32_t>(cmd::kInspectAgainstCad) ||
                            m_measured.Command() == static_cast<std::int32_t>(cmd::kSelvane))) {
        if (!pick || pickColour({PickKind::DeviationLine, kDeviationLineName}))
            glCallList(m_deviationList);
    }
    // The profile whiskers take no pick number, so they cannot be clicked.
    if (m_profileList && !pick)
        glCallList(m_profileList);
    if (m_probeHitList) {
        if (!pick || pickColour({PickKind::ProbeHit, kProbeHitName}))
            glCallList(m_probeHitList);
    }
    if (m_previewList) {
        // The preview marks stay visible (and pickable) in front of the model.
        const bool depth = glIsEnabled(GL_DEPTH_TEST);
        glDisable(GL_DEPTH_TEST);
        // The two marks are consecutive lists, and each is drawn only when its flag is set.
        for (int i = 0; i < 2; ++i) {
            if (!m_hasPreview[i])
                continue;
            if (!pick)
                glColor3fv(kPreviewColour);
            if (!pick ||
                pickColour({i == 0 ? PickKind::Preview1 : PickKind::Preview2, i == 0 ? kPreviewName1 : kPreviewName2}))
                glCallList(m_previewList + i);
        }
        // Depth testing is restored only if it was on, since wireframe mode runs without it.
        if (depth)
            glEnable(GL_DEPTH_TEST);
    }
    if (!pick && m_showMachine)
        DrawMachine();
    if (!pick && m_settings.viewAxis) {
        // The symbol sits at the current part coordinate system. This multiplies onto the view
        // matrix, so nothing that belongs in machine coordinates may be drawn after it.
        ApplyPcsFrame(Pcs().Current());
        // A scale of zero would collapse the symbol to a point.
        if (m_view.glyphSize <= 0)
            m_view.glyphSize = 1.0;
        glScaled(m_view.glyphSize, m_view.glyphSize, m_view.glyphSize);
        glCallList(m_axisList);
    }
    // Leaves the identity for the next ApplyViewMode, whose light position depends on it.
    glLoadIdentity();
    // Waits until the drawing is complete, so the image can be used as soon as this returns.
    glFinish();
}

void GraphicsManager::ApplyPcsFrame(int number)
{
    const view_tp& pcs = Pcs().Entry(std::clamp(number, 0, kPcsTableSize - 1));
    // OpenGL reads the matrix by columns: each axis is one column and the origin the last, which
    // turns part coordinates into machine coordinates.
    double m[16] = {pcs.m_axes[0][0], pcs.m_axes[0][1], pcs.m_axes[0][2], 0,
                    pcs.m_axes[1][0], pcs.m_axes[1][1], pcs.m_axes[1][2], 0,
                    pcs.m_axes[2][0], pcs.m_axes[2][1], pcs.m_axes[2][2], 0,
                    pcs.m_origin[0],  pcs.m_origin[1],  pcs.m_origin[2],  1};
    // An entry without axes (the machine's own, or one never aligned) is the machine frame.
    const Vec3 x = Vec3::FromArray(pcs.m_axes[0]), y = Vec3::FromArray(pcs.m_axes[1]);
    const Vec3 z = Vec3::FromArray(pcs.m_axes[2]);
    const double det = x.x * (y.y * z.z - y.z * z.y) - x.y * (y.x * z.z - y.z * z.x) + x.z * (y.x * z.y - y.y * z.x);
    // Three unit axes at right angles give a determinant of 1 or -1, unset ones give 0. Only the
    // axes are replaced: with an origin of (5, 0, 0) the result is a plain shift by 5 along x.
    if (std::fabs(det) < 1e-9)
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                m[c * 4 + r] = c == r ? 1.0 : 0.0;
    glMultMatrixd(m);
}

// The projection comes first, then the mode, then the scene; the labels follow because they use
// the same view. Without a context nothing changes, and the previous labels stay.
void GraphicsManager::RenderScene()
{
    if (!MakeCurrent())
        return;
    glViewport(0, 0, m_width, m_height);
    ApplyProjection(nullptr);
    glClearColor(m_settings.background[0], m_settings.background[1], m_settings.background[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ApplyViewMode();
    DrawScene(Pass::Draw, nullptr);
    ComputeLabels();
}

// Renders the image first and then asks the window to repaint from it; in the other order the
// window could show the old picture.
void GraphicsManager::Redraw()
{
    RenderScene();
    m_host.InvalidateGraphicWindow();
}

void GraphicsManager::ComputeLabels()
{
    m_labels.clear();
    ForEachFeature(m_host.GetFeatureSource(), [&](const ent_tp& feature) {
        const ent_tp* f = &feature;
        // Follows the lists, so a feature that is not drawn gets no label either.
        if (!m_featureLists.count(f->GetId()))
            return;
        Vec3 p;
        if (!LabelPoint(*f, p))
            return;
        const WindowPoint w = ProjectToWindow(m_view, p, m_width, m_height);
        // A label whose reference point lies outside the window is left out, even if its glyph
        // reaches in.
        if (w.x < 0 || w.y < 0 || w.x >= m_width || w.y >= m_height)
            return;
        // The text starts 4 pixels right of the point and 14 above it: a point at (100.6, 75.2)
        // puts it at (104, 61). A feature without a label shows its number.
        m_labels.push_back({static_cast<int>(w.x) + 4, static_cast<int>(w.y) - 14,
                            f->m_label.empty() ? Format("%d", f->m_featureNumber) : f->m_label});
    });
}

// Computed from the chord factor each time, so the two cannot disagree. Only exactly 10 is Medium;
// 9.9 is already High.
GlyphResolution GraphicsManager::GetGlyphResolution() const
{
    if (m_chordFactor < 10.0)
        return GlyphResolution::High;
    if (m_chordFactor > 10.0)
        return GlyphResolution::Low;
    return GlyphResolution::Medium;
}

// Collects what the glyphs depend on besides the feature itself. The size comes from the last
// ApplyProjection, so call that first when lists are to be compiled.
GlyphStyle GraphicsManager::MakeGlyphStyle() const
{
    GlyphStyle s;
    s.glyphSize = m_view.glyphSize;
    s.wireframe = m_settings.viewMode == 0;
    s.quadrics = s.wireframe ? QuadricStyle::Line : QuadricStyle::Fill;
    s.dataCloud = m_settings.dataCloud;
    s.runInProgress = m_run.Context().IsProceeding();
    // The main window's "Display only OOT Whiskers" lives on the program's first record.
    s.outOfToleranceOnly = m_ootWhiskersOnly;
    // The list is tested for being empty before its head is read. Either source is enough: the
    // window's own flag or a value above 0 on the first record.
    if (MainObject* source = m_host.GetFeatureSource(); source && source->m_featureList &&
                                                          !source->m_featureList->IsEmpty())
        if (const auto* first = dynamic_cast<const ent_tp*>(source->m_featureList->GetHead()); first && first->m_attributes)
            s.outOfToleranceOnly = s.outOfToleranceOnly || first->m_attributes->GetScalar(attr::kShowOutOfTolerance) > 0.0;
    s.resolution = GetGlyphResolution();
    // Without a model the function stays empty. It holds a pointer to the manager, so the style
    // must not outlive it.
    if (HasCadModel())
        s.nearestCad = [this](Vec3 p) { return m_host.NearestCadPoints(p); };
    return s;
}

void GraphicsManager::CompileFeature(const ent_tp& feature, const GlyphStyle& style)
{
    // A feature seen for the first time gets an entry with no lists yet; a known one keeps its
    // list numbers, and compiling replaces their content.
    Lists& lists = m_featureLists[feature.GetId()];
    if (!lists.render) {
        // The pair is allocated together, so pick is render + 1 and the deletions can free both
        // from the first number.
        lists.render = glGenLists(2);
        lists.pick = lists.render + 1;
    }
    glNewList(lists.render, GL_COMPILE);
    DrawFeatureGlyph(feature, style);
    glEndList();
    GlyphStyle pickStyle = style;
    // A colour inside the pick list would override the index colour set just before it is called,
    // and the click would find the wrong object.
    pickStyle.colours = false;
    glNewList(lists.pick, GL_COMPILE);
    DrawFeatureGlyph(feature, pickStyle);
    glEndList();
    ++lists.builds;
    ++m_featureBuilds;
}

// An unknown id is ignored. The context must already be current.
void GraphicsManager::DeleteFeatureLists(std::uint32_t id)
{
    const auto it = m_featureLists.find(id);
    if (it == m_featureLists.end())
        return;
    glDeleteLists(it->second.render, 2);
    m_featureLists.erase(it);
}

// Without a context nothing is freed and the tables keep their entries. The axis list is not
// touched; SetupRendering replaces it.
void GraphicsManager::DeleteAllLists()
{
    if (!MakeCurrent())
        return;
    for (const auto& entry : m_featureLists)
        glDeleteLists(entry.second.render, 2);
    m_featureLists.clear();
    for (const Lists& l : m_cadFaces)
        glDeleteLists(l.render, 2);
    for (const Lists& l : m_cadCurves)
        glDeleteLists(l.render, 2);
    m_cadFaces.clear();
    m_cadCurves.clear();
    m_profileWhiskers = 0;
    for (unsigned* list : {&m_coarseCadList, &m_probeHitList, &m_deviationList, &m_profileList})
        if (*list) {
            glDeleteLists(*list, 1);
            *list = 0;
        }
    if (m_previewList) {
        glDeleteLists(m_previewList, 2);
        m_previewList = 0;
    }
}

// Replaces the model's lists with a fresh tessellation from the host, or removes them when there
// is no model. The caller makes the context current.
void GraphicsManager::BuildCadLists()
{
    CadMesh mesh;
    const Vec3 size = m_cadExtents.IsEmpty() ? Vec3{} : m_cadExtents.max - m_cadExtents.min;
    m_chordHeight = ChordHeight(std::sqrt(size.x * size.x + size.y * size.y + size.z * size.z), m_chordFactor);
    // The host tessellates to a chord height relative to the model: a fraction of its diagonal.
    m_builtCadRevision = m_host.GetCadRevision();
    // A chord factor of 10 asks for 0.01 of the diagonal, and 24 degrees become about 0.419
    // radians.
    if (!m_host.GetCadMesh(m_chordFactor / 1000.0, m_angleTolerance * std::numbers::pi / 180.0, m_crossHatch, mesh)) {
        // No model (any more): its lists go.
        for (const Lists& l : m_cadFaces)
            glDeleteLists(l.render, 2);
        for (const Lists& l : m_cadCurves)
            glDeleteLists(l.render, 2);
        m_cadFaces.clear();
        m_cadCurves.clear();
        if (m_coarseCadList) {
            glDeleteLists(m_coarseCadList, 1);
            m_coarseCadList = 0;
        }
        // The minimum lies above the maximum, which marks the extent as empty.
        m_cadExtents = SceneBox{{1, 1, 1}, {-1, -1, -1}};
        return;
    }
    m_cadExtents = mesh.bounds;
    const Vec3 d = m_cadExtents.max - m_cadExtents.min;
    // Computed again, now from the bounds of the mesh just read instead of the previous extent.
    m_chordHeight = ChordHeight(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), m_chordFactor);
    for (const Lists& l : m_cadFaces)
        glDeleteLists(l.render, 2);
    for (const Lists& l : m_cadCurves)
        glDeleteLists(l.render, 2);
    // The old lists had to be deleted before this, because assigning wipes their numbers.
    m_cadFaces.assign(mesh.faces.size(), {});
    m_cadCurves.assign(mesh.curves.size(), {});
    const int mode = m_settings.viewMode;
    for (size_t i = 0; i < mesh.faces.size(); ++i) {
        const CadFaceMesh& face = mesh.faces[i];
        Lists& l = m_cadFaces[i];
        l.render = glGenLists(2);
        l.pick = l.render + 1;
        // The first round compiles the render list, the second the pick list with the same shape.
        for (int p = 0; p < 2; ++p) {
            glNewList(l.render + p, GL_COMPILE);
            glLineWidth(1.0f);
            if (mode == 1) {
                // The pick list stays unlit, because shading would alter the index colours.
                if (p == 0 && m_settings.viewSolid)
                    glEnable(GL_LIGHTING);
                if (!m_settings.viewSolid)
                    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
                Triangles(face);
                // A list changes the global state for whatever is called after it, so fill mode is
                // restored and lighting switched off before it ends.
                glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
                glDisable(GL_LIGHTING);
            } else if (mode == 3) {
                // Edges only: the face hides what lies behind it in the background colour.
                if (p == 0)
                    glColor3fv(m_settings.background);
                // Pushes the face slightly back in depth, so the edges drawn on it next are not
                // lost behind it.
                glEnable(GL_POLYGON_OFFSET_FILL);
                glPolygonOffset(1.0f, 1.0f);
                Triangles(face);
                glDisable(GL_POLYGON_OFFSET_FILL);
                // The fill used the background colour; without this the edges would be drawn in it
                // too and vanish. The pick list sets no colour and keeps its index.
                if (p == 0)
                    glColor3fv(m_settings.feature);
                for (const auto& loop : face.boundaries)
                    Polyline(loop, GL_LINE_STRIP);
            } else {
                // In the remaining modes a face is lines only, so a click has to hit one of its
                // iso lines or boundaries.
                if (m_crossHatch > 0)
                    for (const auto& line : face.isoLines)
                        Polyline(line, GL_LINE_STRIP);
                for (const auto& loop : face.boundaries)
                    Polyline(loop, GL_LINE_STRIP);
            }
            glEndList();
        }
    }
    // With faces present, modes 1 and 3 show no separate curves. Their lists are still made, but
    // empty, so DrawScene can call them by index.
    const bool curves = mode == 0 || mode == 2 || mesh.faces.empty();
    for (size_t j = 0; j < mesh.curves.size(); ++j) {
        Lists& l = m_cadCurves[j];
        l.render = glGenLists(2);
        l.pick = l.render + 1;
        for (int p = 0; p < 2; ++p) {
            glNewList(l.render + p, GL_COMPILE);
            if (curves) {
                glLineWidth(2.0f);
                Polyline(mesh.curves[j].points, GL_LINE_STRIP);
            }
            glEndList();
        }
    }
    // The list number is kept between builds, and compiling replaces the content.
    if (!m_coarseCadList)
        m_coarseCadList = glGenLists(1);
    glNewList(m_coarseCadList, GL_COMPILE);
    glLineWidth(1.0f);
    for (const CadFaceMesh& face : mesh.faces)
        for (const auto& loop : face.boundaries)
            Polyline(loop, GL_LINE_STRIP);
    glEndList();
}

// Codes -5 and -3 stop once the extents are updated and the preview is gone; the other codes used
// here, such as -1 and -10, go on to the features. With keepCad the model's lists stay as they
// are.
void GraphicsManager::BuildDisplayLists(int code, bool keepCad)
{
    if (!MakeCurrent())
        return;
    MainObject* source = m_host.GetFeatureSource();
    if (!keepCad)
        BuildCadLists();
    // Comes after BuildCadLists, because a new model brings a new extent.
    m_featureExtents = FeatureExtents(source, HasCadModel(), m_cadExtents);
    if (m_previewList) {
        glDeleteLists(m_previewList, 2);
        m_previewList = 0;
        m_hasPreview[0] = m_hasPreview[1] = false;
    }
    if (code == -5)
        return;
    if (code == -3)
        return; // the CAD profile list is built by ShowProbeHit and the profile commands
    ApplyProjection(nullptr); // the glyph size of the current view
    const GlyphStyle style = MakeGlyphStyle();
    const unsigned filter = g_reportFilter.GetWord();
    std::set<std::uint32_t> kept;
    std::size_t total = 0;
    // Counting costs a pass through the program, so it happens only when progress is wanted;
    // otherwise the total stays 0 and nothing is reported.
    if (m_showProgress)
        ForEachFeature(source, [&total](const ent_tp& f) { total += f.GetId() != 0; });
    const bool report = total >= kLongBuild;
    std::size_t visited = 0;
    ForEachFeature(source, [&](ent_tp& f) {
        const std::uint32_t id = f.GetId();
        if (id == 0)
            return;
        // The counter moves on only while reporting, and the feature just begun is not counted as
        // drawn, hence the - 1.
        if (report && visited++ % kProgressStep == 0)
            m_host.ShowDrawingProgress(visited - 1, total);
        const CDataArray* bag = f.m_attributes;
        // The mark may be stored as an integer or a scalar, and either one hides the feature.
        // During a running measurement hidden features are shown again.
        const bool hidden = bag && (bag->GetInt(attr::kHideFromView) != 0 || bag->GetScalar(attr::kHideFromView) != 0) &&
                            !m_run.Context().IsProceeding();
        const int pcs = std::clamp<int>(f.m_pcsNumber, 0, kPcsTableSize - 1);
        // -1 lets every layer through. Otherwise the system's serial is compared, not its position
        // in the table, so the feature's number has to be looked up first.
        const bool layerOk = m_pcsLayerFilter == -1 || Pcs().Entry(pcs).m_serial == m_pcsLayerFilter;
        const bool shown = !hidden && layerOk && !f.m_formatFlags.IsBitSet(formatbit::kDeleted) &&
                           !(bag && bag->HasId(attr::kCadFeature)) && IsDrawnKind(f, filter);
        // A feature no longer shown loses its list, so it disappears at once.
        if (!shown)
            return;
        CompileFeature(f, style);
        kept.insert(id);
    });
    if (report)
        m_host.ShowDrawingProgress(total, total);
    // Records what the lists now show. The early returns above leave it alone, since they build no
    // features.
    m_builtSignature = ProgramSignature();
    // Whatever was not compiled in this pass was hidden, filtered or removed, so its lists are
    // freed. erase returns the next entry, which keeps the loop valid.
    for (auto it = m_featureLists.begin(); it != m_featureLists.end();) {
        if (kept.count(it->first)) {
            ++it;
            continue;
        }
        glDeleteLists(it->second.render, 2);
        it = m_featureLists.erase(it);
    }
}

// Gives a number that changes with the program's drawn content, so a check needs no copy of the
// program.
std::uint64_t GraphicsManager::ProgramSignature()
{
    // FNV-1a over what the lists are built from.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            h = (h ^ bytes[i]) * 1099511628211ull;
    };
    MainObject* source = m_host.GetFeatureSource();
    // The address itself is mixed in, so changing from the part program to the run list counts as
    // a change.
    mix(&source, sizeof source);
    const std::uint32_t words[] = {g_reportFilter.GetWord(), static_cast<std::uint32_t>(m_run.Context().IsProceeding())};
    mix(words, sizeof words);
    const bool ootOnly = MakeGlyphStyle().outOfToleranceOnly;
    mix(&ootOnly, sizeof ootOnly);
    ForEachFeature(source, [&](const ent_tp& f) {
        // Hits and attributes enter by their number, the geometry by its bytes. An edit that
        // alters neither goes unnoticed here and needs RefreshGraphics.
        const std::uint32_t fields[] = {f.GetId(), static_cast<std::uint32_t>(f.m_kind), f.m_formatFlags.GetWord(),
                                        static_cast<std::uint32_t>(f.m_hitList ? f.m_hitList->GetCount() : 0),
                                        static_cast<std::uint32_t>(f.m_attributes ? f.m_attributes->GetSize() : 0)};
        mix(fields, sizeof fields);
        mix(f.m_geometry.bytes, sizeof f.m_geometry.bytes);
    });
    return h;
}

// Returns true when it redrew. A new CAD revision settles the matter at once; only without one is
// the whole program hashed.
bool GraphicsManager::RefreshIfProgramChanged()
{
    if (m_host.GetCadRevision() != m_builtCadRevision)
        m_cadRebuildPending = true;
    else if (ProgramSignature() == m_builtSignature)
        return false;
    RefreshGraphics();
    return true;
}

// Only picks of features are tested, so CAD picks stay. The status pane is rewritten just when
// something was dropped, which leaves other messages standing.
void GraphicsManager::DropVanishedPicks()
{
    std::set<std::uint32_t> present;
    ForEachFeature(m_host.GetFeatureSource(), [&](const ent_tp& f) { present.insert(f.GetId()); });
    const std::size_t before = m_selection.size();
    std::erase_if(m_selection, [&](const PickName& n) {
        return n.kind == PickKind::Feature && present.count(PickedFeatureId(n)) == 0;
    });
    if (m_selection.size() != before)
        UpdateSelectionStatus();
}

void GraphicsManager::RefreshGraphics()
{
    DropVanishedPicks();
    // A model loaded, moved or dropped since the last build is drawn anew.
    if (m_host.GetCadRevision() != m_builtCadRevision)
        m_cadRebuildPending = true;
    // The CAD lists are rebuilt only when a rebuild is pending, because tessellating is not needed
    // for a change in the program alone.
    BuildDisplayLists(-1, !m_cadRebuildPending);
    m_cadRebuildPending = false;
    Redraw();
}

// Builds the features just once, inside ZoomToFit. RefreshGraphics followed by a fit would compile
// them at the old glyph size first.
void GraphicsManager::RefreshAndFit()
{
    DropVanishedPicks();
    if (m_host.GetCadRevision() != m_builtCadRevision)
        m_cadRebuildPending = true;
    // The model's extent comes from its lists; the features' wait for the fitted view, whose
    // size their glyphs take.
    if (m_cadRebuildPending && MakeCurrent())
        BuildCadLists();
    m_cadRebuildPending = false;
    // Only this path reports progress; the flag is cleared again so ordinary refreshes stay
    // silent.
    m_showProgress = true;
    ZoomToFit();
    m_showProgress = false;
}

// Returns to the state of an empty window: extents, view size, chord factor, lists and selection.
// The cross hatch and the loaded settings stay.
void GraphicsManager::ResetGraphics()
{
    m_cadExtents = SceneBox{{1, 1, 1}, {-1, -1, -1}};
    m_featureExtents = SceneBox{};
    m_view.viewCentre = {};
    m_view.halfSize = {10.0, 10.0, 1000.0};
    m_hideCad = false;
    m_chordFactor = 10.0;
    DeleteAllLists();
    // The CAD lists went with the rest: the next refresh draws whatever model is loaded.
    m_cadRebuildPending = true;
    // Noted before clearing, because afterwards there is no telling whether the pane showed a
    // count.
    const bool hadSelection = !m_selection.empty();
    m_selection.clear();
    m_highlights.clear();
    m_cadPickStep = 0;
    if (hadSelection)
        UpdateSelectionStatus(); // the pane counted what a new or opened program no longer has
    if (MakeCurrent())
        SetupRendering();
    g_globalData.Format().SetOffline(false);
    // Stores the reset view as the last one too, so swapping cannot bring back a view of the
    // former program.
    SaveOrSwapLastView(true);
}

// The old whiskers go first, so when the program, the model or the context is missing, none remain
// on screen.
void GraphicsManager::RebuildProfileList(const ProfileWhiskerSettings& settings)
{
    ClearProfileList();
    const MainObject* source = m_host.GetFeatureSource();
    if (!source || !HasCadModel() || !MakeCurrent())
        return;
    // A negative probe number stands for no stylus and counts with a tip radius of 0.
    const std::vector<ProfileWhisker> whiskers = ComputeProfileWhiskers(
        *source, settings, [this](Vec3 p) { return m_host.NearestCadPoints(p); },
        [](int probe) { return probe >= 0 ? g_stylusDb.GetTipRadius(probe) : 0.0; });
    m_profileList = glGenLists(1);
    glNewList(m_profileList, GL_COMPILE);
    glLineWidth(2.0f);
    // One block holds the whole set: each pair of points is a separate line in its own colour.
    glBegin(GL_LINES);
    for (const ProfileWhisker& w : whiskers) {
        if (w.outOfTolerance)
            glColor3d(0.753, 0.0, 0.0);
        else
            glColor3d(0.0, 0.753, 0.0);
        glVertex3d(w.start.x, w.start.y, w.start.z);
        glVertex3d(w.end.x, w.end.y, w.end.z);
    }
    glEnd();
    glEndList();
    m_profileWhiskers = whiskers.size();
    Redraw();
}

void GraphicsManager::ClearProfileList()
{
    // Remembered before the list is dropped, so the window is redrawn only if there was something
    // to remove.
    const bool shown = m_profileList != 0;
    if (m_profileList && MakeCurrent())
        glDeleteLists(m_profileList, 1);
    m_profileList = 0;
    m_profileWhiskers = 0;
    if (shown)
        Redraw();
}

void GraphicsManager::SetCrossHatch(int count)
{
    m_crossHatch = std::clamp(count, 0, 16);
    // The iso lines are part of the CAD lists, so a new count needs a new tessellation. Without a
    // model the number is only stored for later.
    if (HasCadModel())
        BuildDisplayLists(-1, false);
    if (!WriteProfileInt("SYSTEM SETTINGS", "Cross Hatch", m_crossHatch))
        DebugTrace("Cross Hatch: the profile could not be written\n");
}

// Reads the stored settings into a separate object and takes over only the point cloud, the snap
// angle and the two colours. The view mode and the axis display in use stay as they are.
void GraphicsManager::ReloadDisplaySettings()
{
    GraphicSettings fresh;
    fresh.Load();
    m_settings.dataCloud = fresh.dataCloud;
    m_settings.snapAngle = fresh.snapAngle;
    for (int i = 0; i < 3; ++i) {
        m_settings.background[i] = fresh.background[i];
        m_settings.feature[i] = fresh.feature[i];
    }
    // A full refresh, because the point cloud setting and some colours are compiled into the
    // lists.
    RefreshGraphics();
}

// Only the view changes; the lists are not compiled again, so the glyphs grow with the picture
// until the next build.
void GraphicsManager::ZoomIn()
{
    ::ZoomIn(m_view);
    Redraw();
}

void GraphicsManager::ZoomOut()
{
    ::ZoomOut(m_view);
    Redraw();
}

// Relies on m_featureExtents being current, which ZoomToFit sees to. Framing a lone part by itself
// matters because a program without an extent reports -1..1: a part from 5 to 10 would otherwise
// be framed from -1 to 10.
void GraphicsManager::ComputeViewExtents(bool resetSize)
{
    SceneBox box = m_featureExtents;
    if (HasCadModel())
        box.Include(m_cadExtents);
    // The part on the table is framed too, so a new program shows what there is to measure:
    // alone while nothing else has an extent.
    if (!m_partExtents.IsEmpty() && !HasCadModel() && !HasFeatureExtent(m_host.GetFeatureSource()))
        box = m_partExtents;
    else
        box.Include(m_partExtents);
    ::ComputeViewExtents(m_view, box, resetSize);
}

void GraphicsManager::ZoomToFit()
{
    m_view.viewCentre = {};
    // The program as it is now: a scan stored since the lists were last built counts too.
    m_featureExtents = FeatureExtents(m_host.GetFeatureSource(), HasCadModel(), m_cadExtents);
    // With the size reset, the zoom is worked out anew instead of only moving the view.
    ComputeViewExtents(true);
    // The glyphs scale with the view: compile them at the new size.
    BuildDisplayLists(-1, true);
    Redraw();
}

// The view is stored before it changes, so the last-view command can return to it.
void GraphicsManager::ApplyStandardView(int code)
{
    SaveOrSwapLastView(true);
    m_view.viewCode = code;
    SetViewAngles(m_view, code);
    Redraw();
}

// Storing overwrites the last view, swapping exchanges the two, so two swaps in a row change
// nothing.
void GraphicsManager::SaveOrSwapLastView(bool store)
{
    if (store)
        m_lastView = m_view;
    else
        std::swap(m_view, m_lastView);
}

// A negative viewSolid keeps the present choice between filled and outlined faces. The mode is
// saved before the context is tested, so it lasts even when nothing can be drawn yet.
void GraphicsManager::SetViewMode(int mode, int viewSolid)
{
    m_settings.viewMode = mode;
    if (viewSolid >= 0)
        m_settings.viewSolid = viewSolid;
    (void)m_settings.SaveViewMode();
    if (!MakeCurrent())
        return;
    ApplyViewMode();
    // Compiles the axis symbol again, which is outlined in wireframe and filled otherwise.
    SetupRendering();
    // The CAD lists are rebuilt too, because each mode compiles faces and curves differently.
    BuildDisplayLists(-10, false);
    Redraw();
}
