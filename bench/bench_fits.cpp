// Each fit on 1,000, 100,000 and 1,000,000 points, one thread. Points lie on the shape
// with 0.0001 in of seeded noise, away from the origin and turned off the axes; items
// per second give the time per point, the "passes" counter the iterations a fit ran.
// Beside each fit runs its anchor: the same fit written the fastest plain way. The plane,
// sphere and circle with Eigen, the normal equations in fixed-size matrices accumulated
// point by point, the circle with the project's start and stop rule; the cylinder and cone
// in plain C++ with a parametrisation, start and stop rule of their own (see axisanchor).
// Before any timing the two answers are checked equal (1e-9; for the circle the same count
// of passes too); the *BesideTheAnchor benchmarks run both in turn and report the best time
// of each, their ratio and the passes of each.
#include "geometry/fit/circle_fit.h"
#include "geometry/fit/cone_fit.h"
#include "geometry/fit/cylinder_fit.h"
#include "geometry/fit/line_fit_2d.h"
#include "geometry/fit/plane_fit.h"
#include "geometry/fit/qualify_fit.h"
#include "geometry/fit/sphere_fit.h"

#include <Eigen/Dense>
#include <benchmark/benchmark.h>

#include "bench_paired.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr double kNoise = 1e-4;

// A turned frame at (100, -50, 25): rows u, v, w.
struct Frame {
    double u[3];
    double v[3];
    double w[3];
    double origin[3] = {100.0, -50.0, 25.0};
};

Frame MakeFrame()
{
    const double a = 0.4, b = -0.3;
    Frame f{};
    const double u[3] = {std::cos(b), 0.0, -std::sin(b)};
    const double v[3] = {std::sin(a) * std::sin(b), std::cos(a), std::sin(a) * std::cos(b)};
    const double w[3] = {std::cos(a) * std::sin(b), -std::sin(a), std::cos(a) * std::cos(b)};
    for (int i = 0; i < 3; ++i) {
        f.u[i] = u[i];
        f.v[i] = v[i];
        f.w[i] = w[i];
    }
    return f;
}

Vec3 Place(const Frame& f, double x, double y, double z)
{
    Vec3 p;
    for (size_t i = 0; i < 3; ++i)
        p[i] = f.origin[i] + x * f.u[i] + y * f.v[i] + z * f.w[i];
    return p;
}

enum class Shape { Plane, Sphere, Circle, Line, Cylinder, Cone };

// Points in measuring order: for cylinder and cone the first three on the first section
// and the last three on the last.
std::vector<Vec3> Generate(Shape shape, size_t count)
{
    std::mt19937 engine(42);
    std::uniform_real_distribution<double> noise(-kNoise, kNoise);
    const Frame frame = MakeFrame();
    std::vector<Vec3> points;
    points.reserve(count);
    const size_t perRing = 50;
    for (size_t k = 0; k < count; ++k) {
        const double s = static_cast<double>(k) / static_cast<double>(count - 1);
        const double a = 2 * std::numbers::pi * static_cast<double>(k % perRing) / perRing + 0.001 * k;
        const double e = noise(engine);
        switch (shape) {
        case Shape::Plane:
            points.push_back(Place(frame, 4 * std::cos(a) * s, 4 * std::sin(a) * s + s, e));
            break;
        case Shape::Sphere: {
            const double polar = std::acos(1 - 2 * s);
            const double r = 1.0 + e;
            points.push_back(Place(frame, r * std::sin(polar) * std::cos(a), r * std::sin(polar) * std::sin(a),
                                   r * std::cos(polar)));
            break;
        }
        case Shape::Circle:
            // In the plane z = 25 of the machine: the circle fit works in coordinate planes.
            points.push_back({100 + (1 + e) * std::cos(a), -50 + (1 + e) * std::sin(a), 25.0});
            break;
        case Shape::Line:
            points.push_back({100 + 10 * s, -50 + 3 * s + e, 25.0});
            break;
        case Shape::Cylinder: {
            const double z = k < 3 ? 0.0 : (k + 3 >= count ? 5.0 : 5.0 * s);
            points.push_back(Place(frame, (0.5 + e) * std::cos(a), (0.5 + e) * std::sin(a), z));
            break;
        }
        case Shape::Cone: {
            const double z = k < 3 ? 1.0 : (k + 3 >= count ? 3.0 : 1.0 + 2.0 * s);
            const double r = 0.5 * z + e;
            points.push_back(Place(frame, r * std::cos(a), r * std::sin(a), z));
            break;
        }
        }
    }
    return points;
}

const std::vector<Vec3>& Points(Shape shape, size_t count)
{
    static std::map<std::pair<Shape, size_t>, std::vector<Vec3>> cache;
    auto& points = cache[{shape, count}];
    if (points.empty())
        points = Generate(shape, count);
    return points;
}

void Finish(benchmark::State& state, int passes)
{
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    state.counters["passes"] = passes;
}

void BM_PlaneFit(benchmark::State& state)
{
    const auto& points = Points(Shape::Plane, static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        PlaneFitResult fit;
        benchmark::DoNotOptimize(FitPlanePoints(points, fit));
        benchmark::DoNotOptimize(fit);
    }
    Finish(state, 1);
}

void BM_SphereFit(benchmark::State& state)
{
    const auto& points = Points(Shape::Sphere, static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        Vec3 centre{};
        double radius = 0.0;
        benchmark::DoNotOptimize(FitSpherePoints(points, centre, radius));
        benchmark::DoNotOptimize(radius);
    }
    Finish(state, 1);
}

void BM_CircleFit(benchmark::State& state)
{
    const auto& points = Points(Shape::Circle, static_cast<size_t>(state.range(0)));
    int passes = 0;
    for (auto _ : state) {
        CircleFitResult fit;
        if (FitCirclePoints(points, fit) != FitStatus::Fitted)
            state.SkipWithError("circle fit failed");
        passes = fit.passes;
        benchmark::DoNotOptimize(fit);
    }
    Finish(state, passes);
}

void BM_QualifyCircleFit(benchmark::State& state)
{
    const auto& points = Points(Shape::Circle, static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        Vec3 centre{};
        double radius = 0.0;
        benchmark::DoNotOptimize(FitQualifyCirclePoints(points, DominantNormalAxis(points), centre, radius));
        benchmark::DoNotOptimize(radius);
    }
    Finish(state, 1);
}

void BM_LineFit2D(benchmark::State& state)
{
    const auto& points = Points(Shape::Line, static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        Vec3 start{};
        Vec3 end{};
        double spread = 0.0;
        benchmark::DoNotOptimize(FitLine2DPoints(points, '2', start, end, spread));
        benchmark::DoNotOptimize(end);
    }
    Finish(state, 1);
}

void BM_CylinderFit(benchmark::State& state)
{
    const auto& points = Points(Shape::Cylinder, static_cast<size_t>(state.range(0)));
    int passes = 0;
    for (auto _ : state) {
        CylinderFitResult fit;
        if (FitCylinderPoints(points, fit) != FitStatus::Fitted)
            state.SkipWithError("cylinder fit failed");
        passes = fit.passes;
        benchmark::DoNotOptimize(fit);
    }
    Finish(state, passes);
}

void BM_ConeFit(benchmark::State& state)
{
    const auto& points = Points(Shape::Cone, static_cast<size_t>(state.range(0)));
    int passes = 0;
    for (auto _ : state) {
        ConeFitResult fit;
        if (FitConePoints(points, fit) != FitStatus::Fitted)
            state.SkipWithError("cone fit failed");
        passes = fit.passes;
        benchmark::DoNotOptimize(fit);
    }
    Finish(state, passes);
}

// What a fit and its anchor both give, in one list, for the check before timing.
using Answer = std::vector<double>;

void Append(Answer& out, const Vec3& v)
{
    out.insert(out.end(), {v.x, v.y, v.z});
}

void Append(Answer& out, const Eigen::Vector3d& v)
{
    out.insert(out.end(), {v.x(), v.y(), v.z()});
}

// The project's answers.
Answer ProjectPlane(const std::vector<Vec3>& points)
{
    PlaneFitResult fit;
    if (FitPlanePoints(points, fit) != FitStatus::Fitted)
        return {};
    Answer out;
    Append(out, fit.normal);
    Append(out, fit.point);
    Append(out, fit.centroid);
    out.insert(out.end(), {fit.sumSquares, fit.lowest, fit.highest});
    return out;
}

Answer ProjectSphere(const std::vector<Vec3>& points)
{
    Vec3 centre{};
    double radius = 0.0;
    if (FitSpherePoints(points, centre, radius) != FitStatus::Fitted)
        return {};
    Answer out;
    Append(out, centre);
    out.push_back(radius);
    return out;
}

Answer ProjectCircle(const std::vector<Vec3>& points)
{
    CircleFitResult fit;
    if (FitCirclePoints(points, fit) != FitStatus::Fitted)
        return {};
    Answer out;
    Append(out, fit.centre);
    out.insert(out.end(), {fit.radius, static_cast<double>(fit.passes)});
    return out;
}

Answer ProjectCylinder(const std::vector<Vec3>& points)
{
    CylinderFitResult fit;
    if (FitCylinderPoints(points, fit) != FitStatus::Fitted)
        return {};
    Answer out{fit.diameter};
    Append(out, fit.axisPoint);
    Append(out, fit.direction);
    out.insert(out.end(), {fit.length, fit.formError, static_cast<double>(fit.passes)});
    return out;
}

Answer ProjectCone(const std::vector<Vec3>& points)
{
    ConeFitResult fit;
    if (FitConePoints(points, fit) != FitStatus::Fitted)
        return {};
    Answer out{fit.includedAngle};
    Append(out, fit.apex);
    Append(out, fit.direction);
    Append(out, fit.lowest);
    Append(out, fit.highest);
    out.insert(out.end(), {fit.length, fit.formError, static_cast<double>(fit.passes)});
    return out;
}

// The anchors: Eigen, the points read in place through a row-major map.
using PointRows = Eigen::Map<const Eigen::Matrix<double, Eigen::Dynamic, 3, Eigen::RowMajor>>;

PointRows AsRows(const std::vector<Vec3>& points)
{
    static_assert(sizeof(Vec3) == 3 * sizeof(double));
    return PointRows(&points[0].x, static_cast<Eigen::Index>(points.size()), 3);
}

// Plane: one pass of sums about the first point, the 3 x 3 eigenproblem, one pass of distances.
Answer AnchorPlane(const std::vector<Vec3>& points)
{
    const PointRows x = AsRows(points);
    const double n = static_cast<double>(x.rows());
    const Eigen::Vector3d ref = x.row(0).transpose();
    Eigen::Vector3d s = Eigen::Vector3d::Zero();
    Eigen::Matrix3d ss = Eigen::Matrix3d::Zero();
    for (Eigen::Index k = 0; k < x.rows(); ++k) {
        const Eigen::Vector3d d = x.row(k).transpose() - ref;
        s += d;
        ss.noalias() += d * d.transpose();
    }
    const Eigen::Vector3d mean = s / n;
    const Eigen::Vector3d c = ref + mean;
    const Eigen::Matrix3d scatter = ss - s * mean.transpose();
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> eigen(scatter);
    Eigen::Vector3d normal = eigen.eigenvectors().col(0).normalized();
    const int decisive = normal.z() != 0.0 ? 2 : (normal.y() != 0.0 ? 1 : 0);
    if (normal[decisive] < 0.0)
        normal = -normal;
    double squares = 0.0;
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (Eigen::Index k = 0; k < x.rows(); ++k) {
        const double d = (x.row(k).transpose() - c).dot(normal);
        squares += d * d;
        low = std::min(low, d);
        high = std::max(high, d);
    }
    Answer out;
    Append(out, normal);
    Append(out, Eigen::Vector3d(normal * normal.dot(c)));
    Append(out, c);
    out.insert(out.end(), {squares, low, high});
    return out;
}

// Sphere: the algebraic fit |d|^2 + D dx + E dy + F dz + G = 0, its 4 x 4 normal equations in
// one pass about the first point.
Answer AnchorSphere(const std::vector<Vec3>& points)
{
    const PointRows x = AsRows(points);
    const Eigen::Vector3d ref = x.row(0).transpose();
    Eigen::Matrix4d m = Eigen::Matrix4d::Zero();
    Eigen::Vector4d b = Eigen::Vector4d::Zero();
    for (Eigen::Index k = 0; k < x.rows(); ++k) {
        Eigen::Vector4d q;
        q << x.row(k).transpose() - ref, 1.0;
        const double r2 = q.head<3>().squaredNorm();
        m.noalias() += q * q.transpose();
        b -= r2 * q;
    }
    const Eigen::Vector4d y = m.ldlt().solve(b);
    const Eigen::Vector3d half = y.head<3>() / 2.0;
    const double r2 = half.squaredNorm() - y[3];
    Answer out;
    Append(out, Eigen::Vector3d(ref - half));
    out.push_back(r2 > 0.0 ? std::sqrt(r2) : 0.0);
    return out;
}

// Circle: the coordinate plane of least spread, the algebraic start about the centroid, then
// Gauss-Newton on the distances with the project's stop rule (step within 1e-12 of 1 + R).
Answer AnchorCircle(const std::vector<Vec3>& points)
{
    const PointRows x = AsRows(points);
    const double n = static_cast<double>(x.rows());
    const Eigen::Vector3d ref = x.row(0).transpose();
    Eigen::Vector3d s = Eigen::Vector3d::Zero();
    Eigen::Vector3d ss = Eigen::Vector3d::Zero();
    for (Eigen::Index k = 0; k < x.rows(); ++k) {
        const Eigen::Vector3d d = x.row(k).transpose() - ref;
        s += d;
        ss += d.cwiseProduct(d);
    }
    const Eigen::Vector3d c = ref + s / n;
    const Eigen::Vector3d spread = ss - s.cwiseProduct(s) / n;
    // The normal goes to the least spread; ties to Z, then Y, then X.
    int iu = 0, iv = 1;
    if (spread.y() < spread.z() && spread.y() <= spread.x())
        iu = 0, iv = 2;
    else if (spread.x() < spread.z() && spread.x() < spread.y())
        iu = 2, iv = 1;
    const Eigen::Vector2d centre(c[iu], c[iv]);

    Eigen::Matrix3d m = Eigen::Matrix3d::Zero();
    Eigen::Vector3d rhs = Eigen::Vector3d::Zero();
    for (Eigen::Index k = 0; k < x.rows(); ++k) {
        const Eigen::Vector2d d = Eigen::Vector2d(x(k, iu), x(k, iv)) - centre;
        const Eigen::Vector3d row(2.0 * d.x(), 2.0 * d.y(), 1.0);
        m.noalias() += row * row.transpose();
        rhs += d.squaredNorm() * row;
    }
    const Eigen::Vector3d start = m.ldlt().solve(rhs);
    Eigen::Vector3d p(start.x(), start.y(), std::sqrt(start.z() + start.head<2>().squaredNorm()));
    for (int pass = 1; pass <= 300; ++pass) {
        // The row is (u, -1), u the unit vector from the point to the centre: the sums are
        // u u', u, r u and r, and the last diagonal entry is the count.
        Eigen::Matrix2d uu = Eigen::Matrix2d::Zero();
        Eigen::Vector2d su = Eigen::Vector2d::Zero();
        Eigen::Vector2d ru = Eigen::Vector2d::Zero();
        double sr = 0.0;
        const Eigen::Vector2d at = centre + p.head<2>();
        for (Eigen::Index k = 0; k < x.rows(); ++k) {
            const Eigen::Vector2d d = Eigen::Vector2d(x(k, iu), x(k, iv)) - at;
            const double distance = d.norm();
            const Eigen::Vector2d u = -d / distance;
            const double r = p.z() - distance;
            uu.noalias() += u * u.transpose();
            su += u;
            ru += r * u;
            sr += r;
        }
        Eigen::Matrix3d jtj;
        jtj << uu, -su, -su.transpose(), n;
        const Eigen::Vector3d jtr(ru.x(), ru.y(), -sr);
        const Eigen::Vector3d step = jtj.ldlt().solve(jtr);
        p += step;
        if (step.norm() <= 1e-12 * (1.0 + std::fabs(p.z()))) {
            Eigen::Vector3d fitted = Eigen::Vector3d::Zero();
            fitted[iu] = centre.x() + p.x();
            fitted[iv] = centre.y() + p.y();
            Answer out;
            Append(out, fitted);
            out.insert(out.end(), {p.z(), static_cast<double>(pass)});
            return out;
        }
    }
    return {};
}

// The cylinder and cone anchors: written apart from the project's fits, the way one writes
// them for speed. Gauss-Newton in the frame of the current axis: there the axis is the z
// axis, a point at (x, y, z) lies rho = hypot(x, y) from it, and moving the axis by (e, f)
// at z = 0 and tilting it by (g, h) changes rho by -(x (e + g z) + y (f + h z)) / rho to first
// order, and the axial coordinate by x g + y h. The unknowns are those four and the radius
// (cylinder, 5) and the slope (cone, 6: radius = r + slope z); the normal equations a packed
// triangle summed point by point and solved by Cholesky. The start is what the input order
// gives: the circles through the first three and the last three points. The fit stops at a
// step below 1e-6 of the parameters in machine coordinates, with no pass to confirm it; a
// last pass takes the centroid and the extents.
namespace axisanchor {

struct P3 {
    double x, y, z;
};

P3 At(const std::vector<Vec3>& points, std::size_t k)
{
    return {points[k].x, points[k].y, points[k].z};
}
P3 operator-(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P3 operator+(P3 a, P3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
P3 operator*(double s, P3 a) { return {s * a.x, s * a.y, s * a.z}; }
double Dot(P3 a, P3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
P3 Cross(P3 a, P3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Length(P3 a) { return std::sqrt(Dot(a, a)); }
P3 Unit(P3 a) { return (1.0 / Length(a)) * a; }

// Circumcircle of a triangle: with a = A - C, b = B - C the centre is
// C + ((|a|^2 b - |b|^2 a) x (a x b)) / (2 |a x b|^2).
bool Circumcircle(P3 pa, P3 pb, P3 pc, P3& centre, double& radius)
{
    const P3 a = pa - pc, b = pb - pc;
    const P3 axb = Cross(a, b);
    const double twice = 2.0 * Dot(axb, axb);
    if (!(twice > 0.0))
        return false;
    const P3 offset = (1.0 / twice) * Cross(Dot(a, a) * b - Dot(b, b) * a, axb);
    centre = pc + offset;
    radius = Length(offset);
    return true;
}

// Two unit vectors that make a right-handed frame with the unit w.
void Perpendiculars(P3 w, P3& u, P3& v)
{
    const P3 seed = std::fabs(w.x) < 0.6 ? P3{1, 0, 0} : (std::fabs(w.y) < 0.6 ? P3{0, 1, 0} : P3{0, 0, 1});
    u = Unit(seed - Dot(seed, w) * w);
    v = Cross(w, u);
}

// Solves the packed symmetric positive definite system (upper triangle by rows) in place.
template <int M>
bool CholeskySolve(double (&a)[M * (M + 1) / 2], double (&b)[M])
{
    double l[M][M] = {};
    for (int i = 0, at = 0; i < M; ++i)
        for (int j = i; j < M; ++j)
            l[j][i] = a[at++];
    for (int j = 0; j < M; ++j) {
        double d = l[j][j];
        for (int k = 0; k < j; ++k)
            d -= l[j][k] * l[j][k];
        if (!(d > 0.0))
            return false;
        l[j][j] = std::sqrt(d);
        for (int i = j + 1; i < M; ++i) {
            double s = l[i][j];
            for (int k = 0; k < j; ++k)
                s -= l[i][k] * l[j][k];
            l[i][j] = s / l[j][j];
        }
    }
    for (int i = 0; i < M; ++i) {
        for (int k = 0; k < i; ++k)
            b[i] -= l[i][k] * b[k];
        b[i] /= l[i][i];
    }
    for (int i = M - 1; i >= 0; --i) {
        for (int k = i + 1; k < M; ++k)
            b[i] -= l[k][i] * b[k];
        b[i] /= l[i][i];
    }
    return true;
}

template <bool Cone>
Answer Fit(const std::vector<Vec3>& points)
{
    constexpr int m = Cone ? 6 : 5;
    const std::size_t count = points.size();
    P3 c1{}, c2{};
    double r1 = 0.0, r2 = 0.0;
    if (!Circumcircle(At(points, 0), At(points, 1), At(points, 2), c1, r1)
        || !Circumcircle(At(points, count - 3), At(points, count - 2), At(points, count - 1), c2, r2))
        return {};
    const double span = Length(c2 - c1);
    P3 o = c2;
    P3 w = Unit(c2 - c1);
    double r = Cone ? r2 : 0.5 * (r1 + r2);
    double slope = Cone ? (r2 - r1) / span : 0.0;
    int passes = 0;
    for (;;) {
        if (++passes > 100)
            return {};
        P3 u{}, v{};
        Perpendiculars(w, u, v);
        double n[m * (m + 1) / 2] = {};
        double b[m] = {};
        for (std::size_t k = 0; k < count; ++k) {
            const P3 d = At(points, k) - o;
            const double x = Dot(d, u), y = Dot(d, v), z = Dot(d, w);
            const double rho = std::sqrt(x * x + y * y);
            const double inverse = 1.0 / rho;
            const double nx = x * inverse, ny = y * inverse;
            double row[m];
            row[0] = nx;
            row[1] = ny;
            row[2] = z * nx;
            row[3] = z * ny;
            row[4] = 1.0;
            double residual = rho - r;
            if constexpr (Cone) {
                row[2] += slope * x;
                row[3] += slope * y;
                row[5] = z;
                residual -= slope * z;
            }
            for (int i = 0, at = 0; i < m; ++i) {
                b[i] += row[i] * residual;
                for (int j = i; j < m; ++j)
                    n[at++] += row[i] * row[j];
            }
        }
        if (!CholeskySolve<m>(n, b))
            return {};
        o = o + (b[0] * u + b[1] * v);
        w = Unit(w + (b[2] * u + b[3] * v));
        r += b[4];
        double turn = b[2] * b[2] + b[3] * b[3];
        if constexpr (Cone) {
            slope += b[5];
            turn += b[5] * b[5];
        }
        // The textbook rule: the step below 1e-6 of the parameters, these where they lie.
        const double moved = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[4] * b[4] + turn * span * span);
        if (moved <= 1e-6 * (Length(o) + std::fabs(r)))
            break;
    }

    P3 sum{0, 0, 0};
    double low = std::numeric_limits<double>::infinity(), high = -low;
    double first = low, last = -low;
    Answer out;
    if constexpr (!Cone) {
        for (std::size_t k = 0; k < count; ++k) {
            const P3 q = At(points, k);
            sum = sum + q;
            const P3 d = q - o;
            const double t = Dot(d, w);
            const double distance = Length(d - t * w);
            low = std::min(low, distance);
            high = std::max(high, distance);
            first = std::min(first, t);
            last = std::max(last, t);
        }
        const P3 centroid = (1.0 / static_cast<double>(count)) * sum;
        const P3 foot = o + Dot(centroid - o, w) * w;
        out = {2.0 * r, foot.x, foot.y, foot.z, w.x, w.y, w.z, last - first, high - low, double(passes)};
    } else {
        const P3 apex = o - (r / slope) * w;
        const double cosHalf = 1.0 / std::sqrt(1.0 + slope * slope);
        const double sinHalf = std::fabs(slope) * cosHalf;
        for (std::size_t k = 0; k < count; ++k) {
            const P3 d = At(points, k) - apex;
            const double t = Dot(d, w);
            const double deviation = (Length(d) * cosHalf - std::fabs(t)) / sinHalf;
            low = std::min(low, deviation);
            high = std::max(high, deviation);
            first = std::min(first, t);
            last = std::max(last, t);
        }
        const P3 lowest = apex + first * w, highest = apex + last * w;
        out = {2.0 * std::atan(std::fabs(slope)), apex.x, apex.y, apex.z, w.x, w.y, w.z, lowest.x, lowest.y,
               lowest.z, highest.x, highest.y, highest.z, last - first, high - low, double(passes)};
    }
    return out;
}

} // namespace axisanchor

Answer AnchorCylinder(const std::vector<Vec3>& points)
{
    return axisanchor::Fit<false>(points);
}

Answer AnchorCone(const std::vector<Vec3>& points)
{
    return axisanchor::Fit<true>(points);
}

// Before any timing: the anchor gives the project's answer, each value within 1e-9 (with
// samePasses the passes too, which end the answer and must be the same count); the
// project's and the anchor's answers are returned.
std::pair<Answer, Answer> CheckSame(const char* fit, const std::vector<Vec3>& points,
                                    Answer (*project)(const std::vector<Vec3>&),
                                    Answer (*anchor)(const std::vector<Vec3>&), bool samePasses)
{
    const Answer a = project(points);
    const Answer b = anchor(points);
    bool same = !a.empty() && a.size() == b.size();
    const std::size_t compared = samePasses ? a.size() : a.size() - 1;
    for (std::size_t i = 0; same && i < compared; ++i)
        same = std::fabs(a[i] - b[i]) <= 1e-9;
    if (!same) {
        std::fprintf(stderr, "%s on %zu points: the anchor's answer differs from the project's\n", fit, points.size());
        for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i)
            std::fprintf(stderr, "  %2zu  %.17g  %.17g\n", i, i < a.size() ? a[i] : 0.0, i < b.size() ? b[i] : 0.0);
        std::exit(1);
    }
    return {a, b};
}

struct Pairing {
    const char* name;
    Shape shape;
    Answer (*project)(const std::vector<Vec3>&);
    Answer (*anchor)(const std::vector<Vec3>&);
    bool iterative; // the answers end with the passes run
    bool samePasses; // the anchor takes the project's method and stop rule, so its passes too
};

const Pairing kPairings[] = {
    {"plane", Shape::Plane, ProjectPlane, AnchorPlane, false, false},
    {"sphere", Shape::Sphere, ProjectSphere, AnchorSphere, false, false},
    {"circle", Shape::Circle, ProjectCircle, AnchorCircle, true, true},
    {"cylinder", Shape::Cylinder, ProjectCylinder, AnchorCylinder, true, false},
    {"cone", Shape::Cone, ProjectCone, AnchorCone, true, false},
};

void AnchorBenchmark(benchmark::State& state, const Pairing& pairing)
{
    const auto& points = Points(pairing.shape, static_cast<size_t>(state.range(0)));
    CheckSame(pairing.name, points, pairing.project, pairing.anchor, pairing.samePasses);
    for (auto _ : state)
        benchmark::DoNotOptimize(pairing.anchor(points));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// The fit and its anchor in turn, each sample a batch of runs of about 100,000 points in
// all, so that both meet the same machine; the counters are the best time per run of each
// in milliseconds, on a core (cpu) and on the wall clock, and their ratios.
void BesideTheAnchor(benchmark::State& state, const Pairing& pairing)
{
    const auto& points = Points(pairing.shape, static_cast<size_t>(state.range(0)));
    const auto [answer, anchorAnswer] =
        CheckSame(pairing.name, points, pairing.project, pairing.anchor, pairing.samePasses);
    const int batch = std::max<int>(1, static_cast<int>(100000 / state.range(0)));
    struct Best {
        double cpu = std::numeric_limits<double>::infinity();
        double wall = std::numeric_limits<double>::infinity();
    };
    auto time = [&](Answer (*fit)(const std::vector<Vec3>&), Best& best) {
        const double cpu = bench::ThreadCpuMs();
        const auto start = bench::Clock::now();
        for (int i = 0; i < batch; ++i)
            benchmark::DoNotOptimize(fit(points));
        best.wall = std::min(best.wall, bench::Ms(bench::Clock::now() - start) / batch);
        best.cpu = std::min(best.cpu, (bench::ThreadCpuMs() - cpu) / batch);
    };
    Best project, anchor;
    time(pairing.project, project); // warm-up: the points into the cache as far as they go
    time(pairing.anchor, anchor);
    project = anchor = Best{};
    for (auto _ : state) {
        time(pairing.project, project);
        time(pairing.anchor, anchor);
    }
    state.counters["project_cpu_ms"] = project.cpu;
    state.counters["anchor_cpu_ms"] = anchor.cpu;
    state.counters["ratio_cpu"] = project.cpu / anchor.cpu;
    state.counters["project_ms"] = project.wall;
    state.counters["anchor_ms"] = anchor.wall;
    state.counters["ratio"] = project.wall / anchor.wall;
    state.counters["passes"] = pairing.iterative ? answer.back() : 1.0;
    state.counters["anchor_passes"] = pairing.iterative ? anchorAnswer.back() : 1.0;
    double largest = 0.0;
    for (std::size_t i = 0; i + (pairing.iterative ? 1 : 0) < answer.size(); ++i)
        largest = std::max(largest, std::fabs(answer[i] - anchorAnswer[i]));
    state.counters["largest_difference"] = largest;
}

} // namespace

#define FIT_SIZES RangeMultiplier(10)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_PlaneFit)->FIT_SIZES;
BENCHMARK(BM_SphereFit)->FIT_SIZES;
BENCHMARK(BM_CircleFit)->FIT_SIZES;
BENCHMARK(BM_QualifyCircleFit)->FIT_SIZES;
BENCHMARK(BM_LineFit2D)->FIT_SIZES;
BENCHMARK(BM_CylinderFit)->FIT_SIZES;
BENCHMARK(BM_ConeFit)->FIT_SIZES;
BENCHMARK_CAPTURE(AnchorBenchmark, PlaneEigen, kPairings[0])->FIT_SIZES;
BENCHMARK_CAPTURE(AnchorBenchmark, SphereEigen, kPairings[1])->FIT_SIZES;
BENCHMARK_CAPTURE(AnchorBenchmark, CircleEigen, kPairings[2])->FIT_SIZES;
BENCHMARK_CAPTURE(AnchorBenchmark, CylinderEigen, kPairings[3])->FIT_SIZES;
BENCHMARK_CAPTURE(AnchorBenchmark, ConeEigen, kPairings[4])->FIT_SIZES;
// The goals: each fit within 1.2 times its anchor.
BENCHMARK_CAPTURE(BesideTheAnchor, Plane, kPairings[0])->FIT_SIZES->Iterations(9);
BENCHMARK_CAPTURE(BesideTheAnchor, Sphere, kPairings[1])->FIT_SIZES->Iterations(9);
BENCHMARK_CAPTURE(BesideTheAnchor, Circle, kPairings[2])->FIT_SIZES->Iterations(9);
BENCHMARK_CAPTURE(BesideTheAnchor, Cylinder, kPairings[3])->FIT_SIZES->Iterations(9);
BENCHMARK_CAPTURE(BesideTheAnchor, Cone, kPairings[4])->FIT_SIZES->Iterations(9);

BENCHMARK_MAIN();
