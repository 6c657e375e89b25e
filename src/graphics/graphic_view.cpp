/*
 * Turns a GraphicViewState into an orthographic volume and window pixels, and changes it for fits,
 * standard views, pans, zooms and rotations. Apart from RotateDrag's working angles, nothing is
 * kept between calls but the state the caller passes in. A projected point is taken relative to
 * the rotation centre, turned by the view angles and scaled by the volume from ComputeOrtho. A
 * rotate drag needs Start before its first Move.
 */
#include "graphics/graphic_view.h"

#include "model/command_ids.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void SceneBox::Include(const SceneBox& other)
{
    // A box inverted on one axis only would still stretch the other two, so an empty one is turned
    // away whole.
    if (other.IsEmpty())
        return;
    for (int i = 0; i < 3; ++i) {
        min[i] = std::min(min[i], other.min[i]);
        max[i] = std::max(max[i], other.max[i]);
    }
}

OrthoVolume ComputeOrtho(const GraphicViewState& view, int width, int height)
{
    const double w = std::max(width, 1);
    const double h = std::max(height, 1);
    const Vec3& c = view.viewCentre;
    const Vec3& s = view.halfSize;
    OrthoVolume v{};
    // A square area takes the else branch with a = 1. The centre is scaled with the half-size: 800
    // x 400 with centre x 1 and half-size 10 gives a = 2 and left..right = -18..22.
    if (h < w) {
        const double a = w / h;
        v.left = (c.x - s.x) * a;
        v.right = (c.x + s.x) * a;
        v.bottom = c.y - s.y;
        v.top = c.y + s.y;
        v.glyphSize = 0.5 * a * s.y;
    } else {
        const double a = h / w;
        v.left = c.x - s.x;
        v.right = c.x + s.x;
        v.bottom = (c.y - s.y) * a;
        v.top = (c.y + s.y) * a;
        v.glyphSize = 0.5 * a * s.x;
    }
    v.nearZ = c.z - s.z;
    v.farZ = c.z + s.z;
    return v;
}

void ComputeViewExtents(GraphicViewState& view, SceneBox box, bool resetSize)
{
    if (box.IsEmpty())
        box = SceneBox{{-1, -1, -1}, {1, 1, 1}};
    for (int i = 0; i < 3; ++i) {
        // Widening comes before the margin, since a flat axis would get a margin of 0. An extent
        // of 0 becomes 1, then 1.1.
        if (box.max[i] - box.min[i] <= 0.25) {
            box.max[i] += 0.5;
            box.min[i] -= 0.5;
        }
        const double margin = (box.max[i] - box.min[i]) / 20.0;
        box.max[i] += margin;
        box.min[i] -= margin;
    }
    view.rotationCentre = (box.min + box.max) * 0.5;
    if (resetSize) {
        const Vec3 extent = box.max - box.min;
        const double s = std::max(extent.x, extent.y);
        // Deep enough for the fitted box at any rotation while the view centre's z is 0: half its
        // diagonal is less than extent.z + s.
        view.halfSize = {s / 2.0, s / 2.0, extent.z + s};
    }
}

void SetViewAngles(GraphicViewState& view, int code)
{
    struct Angles { int code; double x, z; };
    static constexpr Angles kTable[] = {{0, 0, 0},     {1, 0, 0},     {2, 270, 0},   {3, 180, 0},
                                        {4, 270, 180}, {5, 270, 90},  {6, 270, 270}, {8, 315, 225},
                                        {9, 315, 135}, {10, 315, 45}};
    // 315/315 is the result for code 7 and for codes the table lacks.
    view.angles[0] = 315;
    view.angles[2] = 315;
    for (const Angles& a : kTable)
        if (a.code == code) {
            view.angles[0] = a.x;
            view.angles[2] = a.z;
        }
}

int NextViewCode(unsigned command, int current)
{
    switch (command) {
    case cmd::kViewTopXy: return current == 1 ? 3 : 1;
    case cmd::kViewFrontZx: return current == 2 ? 4 : 2;
    case cmd::kViewFrontZxAlternate: return current == 4 ? 2 : 4;
    case cmd::kViewSideYzAlternate: return current == 5 ? 6 : 5;
    case cmd::kViewSideYz: return current == 6 ? 5 : 6;
    // Runs 7, 8, 9, 10 and back to 7; a code outside 7..9 starts at 7.
    case cmd::kViewIsometric: return current >= 7 && current < 10 ? current + 1 : 7;
    case cmd::kViewIsometricAlternate: return current == 8 ? 7 : 8;
    case cmd::kViewMcs: return 0;
    default: return -1;
    }
}

void ZoomIn(GraphicViewState& view)
{
    view.halfSize /= 1.1;
}

void ZoomOut(GraphicViewState& view)
{
    view.halfSize *= 1.1;
}

void PanBy(GraphicViewState& view, int dx, int dy, int width, int height)
{
    const double w = std::max(width, 1);
    const double h = std::max(height, 1);
    // No aspect factor is needed: ComputeOrtho stretches the centre along with the half-size. The
    // signs differ because pixel y grows downwards.
    view.viewCentre.x -= 2.0 * (dx / w) * view.halfSize.x;
    view.viewCentre.y += 2.0 * (dy / h) * view.halfSize.y;
}

void ZoomWindow(GraphicViewState& view, int x0, int y0, int x1, int y1, int width, int height)
{
    const double w = std::max(width, 1);
    const double h = std::max(height, 1);
    const double mx = ((x0 + x1) / 2.0) / w;
    const double my = ((y0 + y1) / 2.0) / h;
    // The centre moves first, because the offset is measured in the old half-size.
    view.viewCentre.x += 2.0 * (mx - 0.5) * view.halfSize.x;
    view.viewCentre.y -= 2.0 * (my - 0.5) * view.halfSize.y;
    // A band of no size would collapse the view; keep a sliver of it instead.
    const double r = std::max({std::abs(x1 - x0) / w, std::abs(y1 - y0) / h, 1e-3});
    // One ratio, the larger, for both axes keeps the proportions and the whole band in view.
    view.halfSize.x *= r;
    view.halfSize.y *= r;
}

void RotateDrag::Start(const GraphicViewState& view)
{
    workingX = view.angles[0];
    workingZ = view.angles[2];
}

static double WrapAngle(double a)
{
    // Takes off one turn at most, so 385 gives 25; exactly 360 or -360 stays.
    if (a < -360.0)
        a += 360.0;
    else if (a > 360.0)
        a -= 360.0;
    return a;
}

void RotateDrag::Move(GraphicViewState& view, int dx, int dy, int width, int height, bool snap, int snapAngle)
{
    const double w = std::max(width, 1);
    const double h = std::max(height, 1);
    workingX = WrapAngle(workingX + (dy / h) * 375.0);
    workingZ = WrapAngle(workingZ + (dx / w) * 375.0);
    // Only the view is snapped. The working angles keep the remainder, so moves smaller than the
    // snap angle add up: with 15 degrees, 34.7 shows as 30 and -4 as -15. A snap angle of 0 or
    // less turns snapping off.
    if (snap && snapAngle > 0) {
        view.angles[0] = std::floor(workingX / snapAngle) * snapAngle;
        view.angles[2] = std::floor(workingZ / snapAngle) * snapAngle;
    } else {
        view.angles[0] = workingX;
        view.angles[2] = workingZ;
    }
}

void AutoRotateStep(GraphicViewState& view)
{
    if (view.angles[2] <= 355.0)
        view.angles[2] += 2.0;
    else
        view.angles[2] -= 360.0;
}

namespace {

// Column-major product a * b of 4x4 matrices.
void Multiply(const double a[16], const double b[16], double out[16])
{
    // A local result lets out be one of the inputs, as ViewRotationMatrix needs for m.
    double r[16];
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + row] * b[c * 4 + k];
            r[c * 4 + row] = sum;
        }
    std::copy(r, r + 16, out);
}

// glRotated's matrix about a coordinate axis.
void AxisRotation(int axis, double degrees, double m[16])
{
    std::fill(m, m + 16, 0.0);
    m[0] = m[5] = m[10] = m[15] = 1.0;
    const double a = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    // The two other axes in cyclic order, which gives the sine its sign: for Y, i is Z and j is X.
    const int i = (axis + 1) % 3, j = (axis + 2) % 3;
    m[i * 4 + i] = c;
    m[j * 4 + j] = c;
    m[i * 4 + j] = s;  // column i, row j
    m[j * 4 + i] = -s; // column j, row i
}

} // namespace

void ViewRotationMatrix(const GraphicViewState& view, double matrix[16])
{
    // Gives X * Y * Z, so a point is turned about Z first and about X last.
    double m[16], r[16];
    AxisRotation(0, view.angles[0], m);
    AxisRotation(1, view.angles[1], r);
    Multiply(m, r, m);
    AxisRotation(2, view.angles[2], r);
    Multiply(m, r, matrix);
}

WindowPoint ProjectToWindow(const GraphicViewState& view, Vec3 point, int width, int height)
{
    double m[16];
    ViewRotationMatrix(view, m);
    const Vec3 p = point - view.rotationCentre;
    const double ex = m[0] * p.x + m[4] * p.y + m[8] * p.z;
    const double ey = m[1] * p.x + m[5] * p.y + m[9] * p.z;
    const OrthoVolume v = ComputeOrtho(view, width, height);
    const double w = std::max(width, 1);
    const double h = std::max(height, 1);
    return {(ex - v.left) / (v.right - v.left) * w, (v.top - ey) / (v.top - v.bottom) * h};
}
