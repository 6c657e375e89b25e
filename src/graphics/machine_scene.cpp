// The machine around the program in the graphic window: the simulated part's outline, so
// that a new operator sees what there is to measure, and the probe's ball where it is.
#include "graphics/graphics_manager.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr float kPartColour[3] = {0.62f, 0.66f, 0.72f};
constexpr float kProbeColour[3] = {1.0f, 0.55f, 0.1f};

/// Length of the drawn stylus shank above the ball, in ball radii.
constexpr double kShankRadii = 12.0;

void WireCircle(Vec3 centre, Vec3 u, Vec3 v, double radius)
{
    constexpr int kSegments = 24;
    glBegin(GL_LINE_LOOP);
    for (int i = 0; i < kSegments; ++i) {
        const double a = 2.0 * std::numbers::pi * i / kSegments;
        const Vec3 p = centre + u * (radius * std::cos(a)) + v * (radius * std::sin(a));
        glVertex3d(p.x, p.y, p.z);
    }
    glEnd();
}

} // namespace

void GraphicsManager::SetPartOutline(std::vector<std::vector<Vec3>> lines)
{
    m_partLines = std::move(lines);
    // Growing an empty box would keep its inverted corners: start from the first point.
    bool first = true;
    m_partExtents = SceneBox{{1, 1, 1}, {-1, -1, -1}};
    for (const auto& line : m_partLines)
        for (const Vec3& p : line) {
            if (first)
                m_partExtents = SceneBox{p, p};
            m_partExtents.Include(SceneBox{p, p});
            first = false;
        }
}

bool GraphicsManager::SetProbe(Vec3 centre, double radius)
{
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(centre.z) || !std::isfinite(radius))
        return false;
    const bool had = m_hasProbe;
    const WindowPoint before = ProjectToWindow(m_view, m_probeCentre, m_width, m_height);
    const WindowPoint after = ProjectToWindow(m_view, centre, m_width, m_height);
    const double oldRadius = m_probeRadius;
    m_hasProbe = true;
    m_probeCentre = centre;
    m_probeRadius = radius;
    // Depth alone does not show in the orthographic view.
    return !had || std::fabs(before.x - after.x) >= 1.0 || std::fabs(before.y - after.y) >= 1.0 ||
           oldRadius != radius;
}

void GraphicsManager::DrawMachine()
{
    if (m_partLines.empty() && !m_hasProbe)
        return;
    const bool lighting = glIsEnabled(GL_LIGHTING);
    glDisable(GL_LIGHTING);
    glLineWidth(1.0f);
    glColor3fv(kPartColour);
    for (const auto& line : m_partLines) {
        glBegin(GL_LINE_STRIP);
        for (const Vec3& p : line)
            glVertex3d(p.x, p.y, p.z);
        glEnd();
    }
    if (m_hasProbe) {
        // The ball as three great circles and the shank above it: seen from any side.
        const double r = m_probeRadius > 0.0 ? m_probeRadius : 0.02;
        glLineWidth(2.0f);
        glColor3fv(kProbeColour);
        const Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
        WireCircle(m_probeCentre, x, y, r);
        WireCircle(m_probeCentre, y, z, r);
        WireCircle(m_probeCentre, z, x, r);
        const Vec3 top = m_probeCentre + z * (kShankRadii * r);
        glBegin(GL_LINES);
        glVertex3d(m_probeCentre.x, m_probeCentre.y, m_probeCentre.z + r);
        glVertex3d(top.x, top.y, top.z);
        glEnd();
    }
    if (lighting)
        glEnable(GL_LIGHTING);
}
