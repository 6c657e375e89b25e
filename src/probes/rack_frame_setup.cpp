/*
 * Turns probed ball centres into a rack frame of three perpendicular unit axes, in stages whose
 * order matters: the fitted plane fixes the primary axis, the line settles the other directions,
 * and single points then move the origin along the finished axes. The stages share one frame
 * inside the result, each reading the rows the stage before it left. They also append their
 * program steps to the result as they go. Bad input ends the work with no result and a text in
 * `error`, which a successful call leaves untouched.
 */
#include "probes/rack_frame_setup.h"

#include "geometry/fit/plane_fit.h"
#include "model/step_table.h"

#include <cmath>

namespace {

constexpr int kFramePcs = 401;

// The unit probing direction of a code; zero for any other character.
Vec3 DirectionOf(char code)
{
    switch (code) {
    case '1': return {0, -1, 0};
    case '9': return {0, 1, 0};
    case '2': return {0, 0, -1};
    case '8': return {0, 0, 1};
    case '4': return {-1, 0, 0};
    case '6': return {1, 0, 0};
    default: return {};
    }
}

int LargestComponent(const Vec3& v)
{
    // Ties keep the lower index and a zero vector gives 0; {0.2, -0.9, 0.3} gives 1.
    int k = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(v[i]) > std::abs(v[k]))
            k = i;
    return k;
}

Vec3 UnitVector(const Vec3& v)
{
    const double n = Norm(v);
    return n > 0.0 ? v / n : v;
}

Vec3 InFrame(const RackFrame& f, const Vec3& v)
{
    // Rotates only and ignores the frame's origin, so it suits directions and differences of
    // points, not positions.
    return {Dot(f.rows[0], v), Dot(f.rows[1], v), Dot(f.rows[2], v)};
}

// The origin takes the point's coordinate along the frame axis; the others stay.
void SetOrigin(RackFrame& f, int axis, const Vec3& point)
{
    // Needs a row of unit length. Because the rows are perpendicular, setting one axis leaves
    // those set before it unchanged.
    f.origin = f.origin + Dot(point - f.origin, f.rows[axis]) * f.rows[axis];
}

} // namespace

std::optional<RackStep> RackOriginStep(int axisMask)
{
    if (axisMask < 1 || axisMask > 7)
        return std::nullopt;
    return RackStep{RecordingCode(StepId::kPcsOriginX), axisMask};
}

std::optional<RackSetupResult> ComputeRackSetup(RackType type, const RackSetupData& data, std::string& error)
{
    const Vec3 planeProbe = DirectionOf(data.planeDirection);
    const Vec3 lineProbe = DirectionOf(data.lineDirection);
    if (Norm(planeProbe) == 0.0 || Norm(lineProbe) == 0.0) {
        error = "The probing directions of the rack's plane and line must each be one of 1, 2, 4, 6, 8 and 9.";
        return std::nullopt;
    }
    PlaneFitResult plane;
    // The count is tested first, so the fit never sees fewer than three points.
    if (data.plane.size() < 3 || FitPlanePoints(data.plane, plane) != FitStatus::Fitted) {
        error = "The front face of the rack needs at least three points that are not on one line.";
        return std::nullopt;
    }
    RackSetupResult result;
    RackFrame& e = result.frame;

    // Orient: the primary axis is the probing direction into the front face, signed to the
    // machine axis it lies closest to.
    Vec3 n = UnitVector(Dot(plane.normal, planeProbe) > 0.0 ? plane.normal : -plane.normal);
    const int k = LargestComponent(n);
    if (n[k] < 0.0)
        n = -n;
    const auto signed_ = [](Vec3 v, double component) { return component < 0.0 ? -v : v; };
    // The helper axis must not be nearly parallel to n, or the cross product would vanish; hence X
    // when n lies along Z.
    Vec3 t = k == 2 ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
    Vec3 u = Cross(t, n);
    t = Cross(n, u);
    if (k == 0) {
        u = signed_(u, u.y);
        t = signed_(t, t.z);
        e.rows[0] = n, e.rows[1] = u, e.rows[2] = t;
    } else if (k == 1) {
        u = signed_(u, u.x);
        t = signed_(t, t.z);
        e.rows[0] = u, e.rows[1] = n, e.rows[2] = t;
    } else {
        u = signed_(u, u.y);
        t = signed_(t, t.x);
        e.rows[0] = t, e.rows[1] = u, e.rows[2] = n;
    }
    for (Vec3& row : e.rows)
        row = UnitVector(row);
    result.primaryAxis = k;
    result.steps.push_back({RecordingCode(StepId::kPcsAxisOriented), k});

    // Align: the line under the end blocks turns the frame about the primary axis.
    Vec3 d = data.line[1] - data.line[0];
    // The cross product's length is the part of the line across the primary axis. It is zero for
    // coinciding points and for a line along that axis.
    if (Norm(Cross(d, e.rows[k])) < 1e-9) {
        error = "The two points under the rack's end blocks must lie apart, across the front face's normal.";
        return std::nullopt;
    }
    const Vec3 dInFrame = InFrame(e, d);
    const int j = LargestComponent(dInFrame);
    if (dInFrame[j] < 0.0)
        d = -d;
    d = UnitVector(d);
    // The indices 0, 1 and 2 add up to 3, which yields the third axis: k = 1 and j = 0 give p = 1
    // and q = 2.
    const int p = k != j ? k : (j == 2 ? 0 : 2);
    const int q = 3 - j - p;
    // Row p is held. The two cross products strip from d its part along that row, so a sloping
    // line still gives perpendicular axes.
    t = e.rows[p];
    u = Cross(d, t);
    d = Cross(t, u);
    // All three signs are taken against the old rows, so this must come before the rows are
    // overwritten.
    const Vec3 tp = InFrame(e, t), uq = InFrame(e, u), dj = InFrame(e, d);
    if (tp[p] < 0.0)
        t = -t;
    if (uq[q] < 0.0)
        u = -u;
    if (dj[j] < 0.0)
        d = -d;
    e.rows[j] = UnitVector(d);
    e.rows[p] = UnitVector(t);
    e.rows[q] = UnitVector(u);
    result.steps.push_back({RecordingCode(StepId::kPcsAligned), j * 3 + p});

    // Origin: the front face along the primary axis, the surface under the centre block
    // along the line's probing axis, the middle of bay 1 along the remaining one.
    bool set[3] = {false, false, false};
    const auto origin = [&](int axis, const Vec3& point) -> bool {
        const std::optional<RackStep> step = RackOriginStep(1 << axis);
        if (!step)
            return false;
        SetOrigin(e, axis, point);
        set[axis] = true;
        result.steps.push_back(*step);
        return true;
    };
    // Reported points are ball centres; the touched surface lies one radius further along the
    // probing direction.
    const Vec3 faceSurface = plane.centroid + data.tipRadius * UnitVector(planeProbe);
    const Vec3 dockingSurface = data.docking + data.tipRadius * lineProbe;
    const int dockingAxis = LargestComponent(InFrame(e, lineProbe));
    if (dockingAxis == k) {
        error = "The point under the centre block must be probed across the front face's normal.";
        return std::nullopt;
    }
    (void)origin(k, faceSurface);
    (void)origin(dockingAxis, dockingSurface);
    // The tip radius is not needed here: it shifts the centres at two facing walls by equal,
    // opposite amounts, which cancel in the mean.
    const int bayAxis = 3 - k - dockingAxis;
    (void)origin(bayAxis, 0.5 * (data.bay[0] + data.bay[1]));

    // The rack's own offsets from the measured faces to the seat of bay 1.
    const double a = type == RackType::Scr200 ? 1.35826771654 : 1.629921;
    const double b = type == RackType::Scr200 ? 0.551881102362 : 0.36614;
    // With the frame near the machine axes one component dominates the sum, so its sign is the
    // probing sense: code '9' gives +1, '1' gives -1.
    const double signP = Dot(InFrame(e, planeProbe), Vec3{1, 1, 1}) < 0.0 ? -1.0 : 1.0;
    const double signD = Dot(InFrame(e, lineProbe), Vec3{1, 1, 1}) < 0.0 ? -1.0 : 1.0;
    Vec3 o;
    o[k] = a * signP;
    o[dockingAxis] = b * signD;
    // Comes after the origin calls, since each of them replaces the coordinate along its axis and
    // would wipe out an offset added earlier.
    e.origin = e.origin + o.x * e.rows[0] + o.y * e.rows[1] + o.z * e.rows[2];
    if (set[0] && set[1] && set[2])
        result.steps.push_back({RecordingCode(StepId::kPcsComplete), kFramePcs});
    return result;
}
