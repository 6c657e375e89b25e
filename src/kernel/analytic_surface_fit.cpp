// Sphere: algebraic least squares (Kasa, "A circle fitting procedure and its error
// analysis", 1976). Cylinder and cone: the unit normals of a surface of revolution with a
// straight generatrix lie on a plane normal to the axis (Pottmann and Randrup, "Rotational
// and helical surface approximation for reverse engineering", 1998); the axis passes
// nearest the normal lines, and the radius runs linearly along it. Every fit is accepted
// only when each sample lies within the tolerance of it.
#include "kernel/analytic_surface_fit.h"

#include <Standard_Failure.hxx>
#include <math_Gauss.hxx>
#include <math_Jacobi.hxx>
#include <math_Matrix.hxx>
#include <math_Vector.hxx>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr size_t kMinSamples = 9;
// A fitted radius beyond this many times the samples' extent is a nearly flat patch, not
// a feature an inspector would measure as a sphere or cylinder.
constexpr double kMaxRadiusPerExtent = 1000.0;

struct Fit {
    IwCanonicalSurface form;
    double deviation = 0.0;
};

IwVector3d Centroid(std::span<const IwVector3d> points)
{
    IwVector3d sum;
    for (const IwVector3d& p : points)
        sum = sum + p;
    return sum * (1.0 / static_cast<double>(points.size()));
}

// Eigenvectors of the scatter of the vectors about their mean, by ascending eigenvalue.
bool PrincipalAxes(std::span<const IwVector3d> vectors, IwVector3d axes[3], double values[3])
{
    const IwVector3d mean = Centroid(vectors);
    math_Matrix scatter(1, 3, 1, 3, 0.0);
    for (const IwVector3d& v : vectors) {
        const double d[3] = {v.x - mean.x, v.y - mean.y, v.z - mean.z};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                scatter(r + 1, c + 1) += d[r] * d[c];
    }
    math_Jacobi jacobi(scatter);
    if (!jacobi.IsDone())
        return false;
    int order[3] = {1, 2, 3};
    std::sort(order, order + 3, [&](int a, int b) { return jacobi.Value(a) < jacobi.Value(b); });
    for (int i = 0; i < 3; ++i) {
        math_Vector v(1, 3);
        jacobi.Vector(order[i], v);
        axes[i] = IwVector3d(v(1), v(2), v(3));
        values[i] = jacobi.Value(order[i]);
    }
    return true;
}

double Extent(std::span<const IwVector3d> points)
{
    IwVector3d low = points.front(), high = points.front();
    for (const IwVector3d& p : points) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    return (high - low).Length();
}

void SetFrame(IwAxis2Placement& placement, const IwVector3d& origin, const IwVector3d& axis, const IwVector3d& towards)
{
    IwVector3d z, x, y;
    if (axis.MakeUnitOrthoVectors(&towards, z, x, y) != IW_SUCCESS)
        (void)axis.MakeUnitOrthoVectors(nullptr, z, x, y);
    (void)placement.SetCanonical(origin, x, y);
}

std::optional<Fit> FitSphere(std::span<const IwVector3d> points, double tolerance, double extent)
{
    // |p|^2 = 2 p.c + k about the centroid, which keeps the normal equations well scaled.
    const IwVector3d centroid = Centroid(points);
    math_Matrix normal(1, 4, 1, 4, 0.0);
    math_Vector rhs(1, 4, 0.0);
    for (const IwVector3d& point : points) {
        const IwVector3d p = point - centroid;
        const double row[4] = {2 * p.x, 2 * p.y, 2 * p.z, 1.0};
        const double target = p.Dot(p);
        for (int r = 0; r < 4; ++r) {
            rhs(r + 1) += row[r] * target;
            for (int c = 0; c < 4; ++c)
                normal(r + 1, c + 1) += row[r] * row[c];
        }
    }
    math_Gauss gauss(normal);
    if (!gauss.IsDone())
        return std::nullopt;
    math_Vector solution(1, 4);
    gauss.Solve(rhs, solution);
    const IwVector3d centre(solution(1), solution(2), solution(3));
    const double radius2 = solution(4) + centre.Dot(centre);
    if (!(radius2 > 0.0))
        return std::nullopt;
    Fit fit;
    fit.form.kind = IwSurfaceKind::Sphere;
    fit.form.radius = fit.form.topRadius = std::sqrt(radius2);
    if (fit.form.radius > kMaxRadiusPerExtent * extent)
        return std::nullopt;
    for (const IwVector3d& point : points)
        fit.deviation = std::max(fit.deviation, std::fabs((point - centroid - centre).Length() - fit.form.radius));
    if (fit.deviation > tolerance)
        return std::nullopt;
    SetFrame(fit.form.placement, centroid + centre, IwVector3d(0, 0, 1), IwVector3d(1, 0, 0));
    return fit;
}

// The axis point in the plane normal to axis nearest to the normal lines, in the plane's
// coordinates along e1 and e2.
bool AxisPoint(std::span<const IwVector3d> points, std::span<const IwVector3d> normals, const IwVector3d& e1,
               const IwVector3d& e2, double& s, double& t)
{
    double m11 = 0, m12 = 0, m22 = 0, b1 = 0, b2 = 0;
    size_t used = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        double dx = normals[i].Dot(e1), dy = normals[i].Dot(e2);
        const double length = std::hypot(dx, dy);
        if (length < 1e-9)
            continue;
        dx /= length;
        dy /= length;
        const double qx = points[i].Dot(e1), qy = points[i].Dot(e2);
        // Projector onto the normal of the line's direction.
        const double p11 = 1 - dx * dx, p12 = -dx * dy, p22 = 1 - dy * dy;
        m11 += p11;
        m12 += p12;
        m22 += p22;
        b1 += p11 * qx + p12 * qy;
        b2 += p12 * qx + p22 * qy;
        ++used;
    }
    const double det = m11 * m22 - m12 * m12;
    // Lines of (nearly) one direction fix no point: a strip too narrow to tell.
    if (used < kMinSamples || det < 1e-10 * static_cast<double>(used * used))
        return false;
    s = (m22 * b1 - m12 * b2) / det;
    t = (m11 * b2 - m12 * b1) / det;
    return true;
}

std::optional<Fit> FitRevolvedLine(std::span<const IwVector3d> points, std::span<const IwVector3d> normals,
                                   double tolerance, double extent)
{
    std::vector<IwVector3d> usable;
    std::vector<IwVector3d> usablePoints;
    for (size_t i = 0; i < points.size(); ++i) {
        if (normals[i].Length() > 0.5) {
            usable.push_back(normals[i]);
            usablePoints.push_back(points[i]);
        }
    }
    if (usable.size() < kMinSamples)
        return std::nullopt;
    IwVector3d axes[3];
    double values[3];
    if (!PrincipalAxes(usable, axes, values))
        return std::nullopt;
    IwVector3d axis = axes[0];
    const double ax = std::fabs(axis.x), ay = std::fabs(axis.y), az = std::fabs(axis.z);
    const double largest = ax >= ay && ax >= az ? axis.x : ay >= az ? axis.y : axis.z;
    if (largest < 0)
        axis = axis * -1.0;
    IwVector3d unit, e1, e2;
    if (axis.MakeUnitOrthoVectors(nullptr, unit, e1, e2) != IW_SUCCESS)
        return std::nullopt;
    double s = 0, t = 0;
    if (!AxisPoint(usablePoints, usable, e1, e2, s, t))
        return std::nullopt;
    const IwVector3d onAxis = e1 * s + e2 * t;

    // Radius against height: r = r0 + k h by least squares.
    std::vector<double> heights, radii;
    double hLow = 1e300, hHigh = -1e300;
    for (const IwVector3d& p : points) {
        const double h = (p - onAxis).Dot(unit);
        const IwVector3d radial = p - onAxis - unit * h;
        heights.push_back(h);
        radii.push_back(radial.Length());
        hLow = std::min(hLow, h);
        hHigh = std::max(hHigh, h);
    }
    const double height = hHigh - hLow;
    if (height <= tolerance)
        return std::nullopt;
    const double n = static_cast<double>(points.size());
    double sh = 0, sr = 0, shh = 0, shr = 0;
    for (size_t i = 0; i < heights.size(); ++i) {
        const double h = heights[i] - hLow;
        sh += h;
        sr += radii[i];
        shh += h * h;
        shr += h * radii[i];
    }
    const double det = n * shh - sh * sh;
    if (!(det > 0.0))
        return std::nullopt;
    double slope = (n * shr - sh * sr) / det;
    double base = (sr - slope * sh) / n;
    const bool cylinder = std::fabs(slope) * height <= tolerance;
    if (cylinder) {
        slope = 0.0;
        base = sr / n;
    }
    Fit fit;
    // Radial misfit measured along the generatrix's normal.
    const double toNormal = std::cos(std::atan(std::fabs(slope)));
    for (size_t i = 0; i < heights.size(); ++i)
        fit.deviation = std::max(fit.deviation, std::fabs(radii[i] - base - slope * (heights[i] - hLow)) * toNormal);
    const double top = base + slope * height;
    if (fit.deviation > tolerance || std::max(base, top) <= tolerance || std::min(base, top) < -tolerance ||
        std::max(base, top) > kMaxRadiusPerExtent * extent)
        return std::nullopt;
    fit.form.kind = cylinder ? IwSurfaceKind::Cylinder : IwSurfaceKind::Cone;
    const IwVector3d origin = onAxis + unit * hLow;
    SetFrame(fit.form.placement, origin, unit, points.front() - origin);
    fit.form.radius = std::max(base, 0.0);
    fit.form.topRadius = std::max(top, 0.0);
    fit.form.height = height;
    fit.form.halfAngle = cylinder ? 0.0 : std::atan(std::fabs(slope));
    return fit;
}

} // namespace

bool FitAnalyticSurface(std::span<const IwVector3d> points, std::span<const IwVector3d> normals, double tolerance,
                        IwCanonicalSurface& out)
{
    if (points.size() < kMinSamples || normals.size() != points.size())
        return false;
    try {
        IwVector3d axes[3];
        double values[3];
        if (!PrincipalAxes(points, axes, values))
            return false;
        // Samples on one plane: the plane test decides those.
        const IwVector3d centroid = Centroid(points);
        double offPlane = 0.0;
        for (const IwVector3d& p : points)
            offPlane = std::max(offPlane, std::fabs((p - centroid).Dot(axes[0])));
        if (offPlane <= tolerance)
            return false;
        const double extent = Extent(points);
        std::optional<Fit> sphere = FitSphere(points, tolerance, extent);
        std::optional<Fit> revolved = FitRevolvedLine(points, normals, tolerance, extent);
        if (sphere && (!revolved || sphere->deviation < revolved->deviation))
            out = sphere->form;
        else if (revolved)
            out = revolved->form;
        else
            return false;
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}
