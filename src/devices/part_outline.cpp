/*
 * Turns the primitives of a simulated part into polylines for a wireframe view. PartOutline walks
 * them in order and appends loops and lines to one list: Across supplies a frame around an axis,
 * Circle draws rims in it and SideLines joins two rims. Primitives without a usable extent, such
 * as a cylinder of no length, add nothing.
 */
#include "devices/part_outline.h"

#include "devices/simulated_part.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

/// Two unit vectors across `axis` (unit), completing a right-handed frame.
void Across(SSimVector axis, SSimVector& u, SSimVector& v)
{
    // The helper must not be nearly parallel to the axis, or the cross product would shrink toward
    // zero. For the axis (0,0,1) X is taken, giving u = -Y and v = X.
    const SSimVector helper = std::fabs(axis.z) < 0.9 ? SSimVector{0, 0, 1} : SSimVector{1, 0, 0};
    u = Normalized(Cross(helper, axis));
    v = Cross(axis, u);
}

SimPolyline Circle(SSimVector centre, SSimVector u, SSimVector v, double radius, int segments)
{
    SimPolyline loop;
    loop.reserve(static_cast<size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i) {
        // The modulo brings the last index back to 0, so the loop closes on exactly its first
        // point. With 8 segments that makes 9 points, 45 degrees apart.
        const double a = 2.0 * std::numbers::pi * (i % segments) / segments;
        loop.push_back(centre + radius * std::cos(a) * u + radius * std::sin(a) * v);
    }
    return loop;
}

/// Straight lines along a surface of revolution between two rims, a quarter turn apart.
void SideLines(std::vector<SimPolyline>& out, SSimVector c0, double r0, SSimVector c1, double r1, SSimVector u,
               SSimVector v)
{
    const SSimVector across[4] = {u, v, -u, -v};
    for (const SSimVector& d : across)
        out.push_back({c0 + r0 * d, c1 + r1 * d});
}

void PlaneOutline(std::vector<SimPolyline>& out, const SPartPrimitive& p, int segments)
{
    const SSimVector n = p.direction;
    // A positive radius makes the plane a disc and its sizes are then ignored.
    if (p.radius > 0.0) {
        SSimVector u, v;
        Across(n, u, v);
        out.push_back(Circle(p.at, u, v, p.radius, segments));
        return;
    }
    if (p.sizeU <= 0.0 || p.sizeV <= 0.0)
        return;
    // U along udir projected into the plane, V across it.
    SSimVector u = Normalized(p.udir - Dot(p.udir, n) * n);
    // A zero u means udir had no part in the plane, so an arbitrary direction across the normal
    // takes its place.
    if (Length(u) == 0.0) {
        SSimVector unused;
        Across(n, u, unused);
    }
    const SSimVector v = Cross(n, u);
    const SSimVector hu = 0.5 * p.sizeU * u, hv = 0.5 * p.sizeV * v;
    out.push_back({p.at - hu - hv, p.at + hu - hv, p.at + hu + hv, p.at - hu + hv, p.at - hu - hv});
}

} // namespace

std::vector<SimPolyline> PartOutline(const CSimulatedPart& part, int segments)
{
    // The minimum also keeps a zero count away from the modulo and division in Circle.
    segments = std::max(segments, 8);
    std::vector<SimPolyline> out;
    for (const SPartPrimitive& p : part.Primitives()) {
        switch (p.kind) {
        case EPartPrimitive::Plane: PlaneOutline(out, p, segments); break;
        case EPartPrimitive::Sphere: {
            const SSimVector x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
            out.push_back(Circle(p.at, x, y, p.radius, segments));
            out.push_back(Circle(p.at, y, z, p.radius, segments));
            out.push_back(Circle(p.at, z, x, p.radius, segments));
            break;
        }
        case EPartPrimitive::Cylinder: {
            if (p.length <= 0.0)
                break;
            SSimVector u, v;
            Across(p.direction, u, v);
            const SSimVector end = p.at + p.length * p.direction;
            out.push_back(Circle(p.at, u, v, p.radius, segments));
            out.push_back(Circle(end, u, v, p.radius, segments));
            SideLines(out, p.at, p.radius, end, p.radius, u, v);
            break;
        }
        case EPartPrimitive::Cone: {
            if (p.rangeTo <= p.rangeFrom)
                break;
            SSimVector u, v;
            Across(p.direction, u, v);
            // Distances run from the apex at p.at, so a rim's radius is its distance times the
            // slope: at 45 degrees, a range of 1 to 3 gives radii of 1 and 3.
            const double slope = std::tan(p.halfAngle);
            const SSimVector c0 = p.at + p.rangeFrom * p.direction, c1 = p.at + p.rangeTo * p.direction;
            const double r0 = p.rangeFrom * slope, r1 = p.rangeTo * slope;
            // A range starting at the apex has no first rim; the four side lines simply meet
            // there.
            if (r0 > 0.0)
                out.push_back(Circle(c0, u, v, r0, segments));
            out.push_back(Circle(c1, u, v, r1, segments));
            SideLines(out, c0, r0, c1, r1, u, v);
            break;
        }
        }
    }
    return out;
}
