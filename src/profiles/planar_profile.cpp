/*
 * Turns a plane and a set of points into a coordinate frame, a flatness and a pierce value.
 * ComputePlanarProfile first has BuildProfileFrame write the shared internal frame in the PCS
 * table, then measures the spread of the points along the normal and cuts the plane with a current
 * PCS axis. Both pick that axis with DominantAxis from the normal expressed in the current PCS, so
 * frame and pierce value agree on it. The points are not shifted here; the caller receives the tip
 * offset for that.
 */
#include "profiles/planar_profile.h"

#include "model/globals.h"
#include "model/line_plane.h"
#include "model/pcs_transform.h"
#include "model/view_tp.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Negates the whole vector rather than one component, so the row stays on the same line and just
// its sense changes.
Vec3 NonNegative(Vec3 v, int component)
{
    return v[static_cast<std::size_t>(component)] < 0.0 ? -v : v;
}

Vec3 ToPcsVector(Vec3 v, short pcs)
{
    double in[3], out[3];
    v.ToArray(in);
    MachineToPcsVector(out, in, pcs);
    return Vec3::FromArray(out);
}

// PCS 0 is the machine itself; its table entry holds no axes.
Vec3 PcsAxis(short pcs, int i)
{
    if (pcs == 0)
        return {i == 0 ? 1.0 : 0.0, i == 1 ? 1.0 : 0.0, i == 2 ? 1.0 : 0.0};
    return Vec3::FromArray(Pcs().Entry(pcs).m_axes[i]);
}

Vec3 PcsOrigin(short pcs)
{
    return pcs == 0 ? Vec3{} : Vec3::FromArray(Pcs().Entry(pcs).m_origin);
}

} // namespace

int DominantAxis(Vec3 v)
{
    int k = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(v[static_cast<std::size_t>(i)]) > std::fabs(v[static_cast<std::size_t>(k)]))
            k = i;
    return k;
}

Vec3 BuildProfileFrame(Vec3 n, Vec3 p, const PlanarFrameSettings& s)
{
    n = Unit(n);
    const Vec3 tipOffset = s.compensate ? n * -s.tipRadius : Vec3{};
    const view_tp& current = Pcs().Entry(s.currentPcs);
    view_tp& frame = Pcs().InternalFrame(kProfileFramePcs);
    frame.m_serial = kProfileFramePcs;
    for (int i = 0; i < 3; ++i)
        frame.m_axisFlags[i] = frame.m_originFlags[i] = 1;
    const Vec3 m = ToPcsVector(n, s.currentPcs);
    const int k = DominantAxis(m);
    frame.m_thirdAxis = k;
    // tipOffset was taken before this turn and keeps the side of the caller's normal: in PCS 0
    // with n = (0, 0, -1) and radius 0.1 it is (0, 0, 0.1), while n becomes (0, 0, 1).
    if (m[static_cast<std::size_t>(k)] < 0.0)
        n = -n;
    if (s.nominalSet) {
        for (int r = 0; r < 3; ++r)
            PcsAxis(s.currentPcs, r).ToArray(frame.m_axes[r]);
        double origin[3];
        PcsOrigin(s.currentPcs).ToArray(origin);
        // In PCS coordinates a single component can be replaced, so the frame keeps the current
        // PCS axes and its origin moves along axis k to the nominal height.
        MachineToPcs(origin, origin, s.currentPcs, true);
        origin[k] = s.nominalValue;
        PcsToMachine(frame.m_origin, origin, s.currentPcs, true);
        frame.m_axisFlags[0] = current.m_axisFlags[0];
        frame.m_primaryAxis = current.m_primaryAxis;
        return tipOffset;
    }
    // The in-plane axes follow the current PCS axis least aligned with the normal.
    Vec3 a = PcsAxis(s.currentPcs, k == 2 ? 0 : 2);
    // For n = (0, 0, 1) in PCS 0, a is (1, 0, 0), b becomes (0, -1, 0) and n x b gives (1, 0, 0)
    // again; NonNegative then turns b to (0, 1, 0).
    Vec3 b = Cross(a, n);
    a = Cross(n, b);
    Vec3 rows[3];
    // The normal goes into row k, so the frame axis with the dominant index is the one that
    // measures deviation from the plane.
    switch (k) {
    case 0:
        rows[0] = NonNegative(n, 0), rows[1] = NonNegative(b, 1), rows[2] = NonNegative(a, 2);
        break;
    case 1:
        rows[0] = NonNegative(b, 0), rows[1] = NonNegative(n, 1), rows[2] = NonNegative(a, 2);
        break;
    default:
        rows[0] = NonNegative(a, 0), rows[1] = NonNegative(b, 1), rows[2] = NonNegative(n, 2);
        break;
    }
    for (int r = 0; r < 3; ++r)
        Unit(rows[r]).ToArray(frame.m_axes[r]);
    frame.m_primaryAxis = k;
    if (s.live)
        p += tipOffset;
    p.ToArray(frame.m_origin);
    return tipOffset;
}

PlanarProfile ComputePlanarProfile(bool planeKnown, Vec3 n, Vec3 p, std::span<const Vec3> points,
                                   const PlanarFrameSettings& s)
{
    PlanarProfile out;
    if (!planeKnown || Dot(n, n) == 0.0)
        return out;
    out.planar = true;
    out.tipOffset = BuildProfileFrame(n, p, s);
    if (s.live)
        p += out.tipOffset;
    const Vec3 unit = Unit(n);
    // The limits start reversed so that the first point sets both; with no points they stay
    // reversed, which is why the flatness tests for an empty span.
    double lo = std::numeric_limits<double>::max();
    double hi = -std::numeric_limits<double>::max();
    for (const Vec3& h : points) {
        const double d = Dot(h - p, unit);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    // Distances from -0.001 to 0.003 give 0.004. Moving p shifts both limits alike, so the live
    // tip offset does not alter the result.
    out.flatness = points.empty() ? 0.0 : std::fabs(hi - lo);
    out.axis = DominantAxis(ToPcsVector(unit, s.currentPcs));
    double p0[3], p1[3], planePoint[3], normal[3], hit[3];
    PcsOrigin(s.currentPcs).ToArray(p0);
    (PcsOrigin(s.currentPcs) + PcsAxis(s.currentPcs, out.axis)).ToArray(p1);
    p.ToArray(planePoint);
    unit.ToArray(normal);
    if (IntersectLinePlane(hit, p0, p1, planePoint, normal) == 0) {
        MachineToPcs(hit, hit, s.currentPcs, true);
        out.pierceFound = true;
        out.pierce = hit[out.axis];
    }
    return out;
}
