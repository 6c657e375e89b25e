// Each fit on 1,000, 100,000 and 1,000,000 points, one thread. Points lie on the shape
// with 0.0001 in of seeded noise, away from the origin and turned off the axes; items
// per second give the time per point, the "passes" counter the iterations a fit ran.
// Beside each fit runs its anchor: the same fit written with Eigen the fastest plain way,
// the normal equations in fixed-size matrices (accumulated point by point, for the cylinder
// and cone by blocks of Jacobian rows through Eigen's symmetric rank update), the same
// start, the same stop rule and the same answer. Before any timing the two answers are checked equal
// (1e-9, and the same count of passes); the *BesideTheAnchor benchmarks run both in turn and
// report the best time of each, their ratio and the passes.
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

Eigen::Vector3d Mean(const PointRows& x)
{
    Eigen::Vector3d sum = Eigen::Vector3d::Zero();
    for (Eigen::Index k = 0; k < x.rows(); ++k)
        sum += x.row(k).transpose();
    return sum / static_cast<double>(x.rows());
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

// Circle through three points: centre and radius (the start sections of the axis fits).
void CircleThrough(const Eigen::Vector3d& p1, const Eigen::Vector3d& p2, const Eigen::Vector3d& p3,
                   Eigen::Vector3d& centre, double& radius)
{
    const Eigen::Vector3d d = 0.5 * (p2 - p1);
    const Eigen::Vector3d w = 0.5 * (p3 - p1);
    const double dd = d.squaredNorm(), dw = d.dot(w), ww = w.squaredNorm();
    const double det = dd * ww - dw * dw;
    const Eigen::Vector3d u = ((dd * ww - dw * ww) / det) * d + ((dd * ww - dw * dd) / det) * w;
    centre = p1 + u;
    radius = u.norm();
}

// Cylinder (n = 7: axis a, axis point x0, radius) and cone (n = 8: and the slope k, the
// radius being that at x0): Gauss-Newton on the radial distances under x0 . a = 0 and
// a . a = 1, the 7 x 7 (8 x 8) normal equations accumulated by blocks of Jacobian rows and
// bordered by the two constraint rows, the step by LU; stop at a relative step below 1e-6.
// The start is the project's: the circles through the first and the last three points.
template <bool Cone>
Answer AnchorAxisFit(const std::vector<Vec3>& points)
{
    constexpr int n = Cone ? 8 : 7;
    using Vector = Eigen::Matrix<double, n, 1>;
    const PointRows x = AsRows(points);
    const Eigen::Index count = x.rows();
    const Eigen::Vector3d centroid = Mean(x);
    Eigen::Vector3d shift = Eigen::Vector3d::Zero();
    auto point = [&](Eigen::Index k) -> Eigen::Vector3d { return (x.row(k).transpose() - centroid) - shift; };

    Eigen::Vector3d c1, c2;
    double r1 = 0.0, r2 = 0.0;
    CircleThrough(point(0), point(1), point(2), c1, r1);
    CircleThrough(point(count - 3), point(count - 2), point(count - 1), c2, r2);
    const Eigen::Vector3d a = (c2 - c1).normalized();
    Vector p = Vector::Zero();
    p.template head<3>() = a;
    Eigen::Vector3d axial = Eigen::Vector3d::Zero(), radial = Eigen::Vector3d::Zero();
    if constexpr (!Cone) {
        const Eigen::Vector3d x0 = c2 - a.dot(c2) * a;
        double sum = 0.0;
        for (Eigen::Index k = 0; k < count; ++k) {
            const Eigen::Vector3d v = point(k) - x0;
            axial = v.dot(a) * a;
            radial = v - axial;
            sum += radial.norm();
        }
        p.template segment<3>(3) = x0;
        p[6] = sum / static_cast<double>(count);
    } else if (r1 < r2 / 2 || r1 > 2 * r2) {
        shift = (r1 * c2 - r2 * c1) / (r1 - r2);
        p[7] = (r2 - r1) / (c2 - c1).norm();
    } else {
        const Eigen::Vector3d x0 = c2 - a.dot(c2) * a;
        double st = 0.0, stt = 0.0, sr = 0.0, str = 0.0;
        for (Eigen::Index k = 0; k < count; ++k) {
            const Eigen::Vector3d v = point(k) - x0;
            const double t = v.dot(a);
            const double rho = (v - t * a).norm();
            st += t;
            stt += t * t;
            sr += rho;
            str += t * rho;
        }
        const double det = static_cast<double>(count) * stt - st * st;
        p.template segment<3>(3) = x0;
        p[6] = (stt * sr - st * str) / det;
        p[7] = (static_cast<double>(count) * str - st * sr) / det;
    }

    auto normalise = [&p] {
        const Eigen::Vector3d unit = p.template head<3>().normalized();
        p.template head<3>() = unit;
        p.template segment<3>(3) -= unit.dot(p.template segment<3>(3)) * unit;
    };
    // Eight rows a block, the cylinder's last a zero row: Eigen's kernels take even sizes best.
    constexpr int kWidth = 8;
    constexpr Eigen::Index kBlock = 128;
    Eigen::Matrix<double, kWidth, kBlock> rows = Eigen::Matrix<double, kWidth, kBlock>::Zero();
    Eigen::Matrix<double, kBlock, 1> residuals;
    int passes = 0;
    for (;;) {
        if (++passes > 10001)
            return {};
        normalise();
        const Eigen::Vector3d axis = p.template head<3>();
        const Eigen::Vector3d x0 = p.template segment<3>(3);
        const double k = Cone ? p[7] : 0.0;
        Eigen::Matrix<double, kWidth, kWidth> full = Eigen::Matrix<double, kWidth, kWidth>::Zero();
        Eigen::Matrix<double, kWidth, 1> fullRhs = Eigen::Matrix<double, kWidth, 1>::Zero();
        // Rows gathered in blocks that stay in the cache; each block's products by Eigen's
        // symmetric rank update and matrix-vector product.
        for (Eigen::Index first = 0; first < count; first += kBlock) {
            const Eigen::Index size = std::min<Eigen::Index>(kBlock, count - first);
            for (Eigen::Index b = 0; b < size; ++b) {
                const Eigen::Vector3d v = point(first + b) - x0;
                const double t = v.dot(axis);
                const double rho = (v - t * axis).norm();
                const double inverse = 1.0 / rho;
                const double tr = t * inverse;
                auto row = rows.col(b).template head<n>();
                row.template head<3>() = (-tr - k) * v;
                row.template segment<3>(3) = (tr + k) * axis - inverse * v;
                row[6] = -1.0;
                if constexpr (Cone)
                    row[7] = -t;
                residuals[b] = rho - p[6] - k * t;
            }
            if (size == kBlock) {
                full.template selfadjointView<Eigen::Lower>().rankUpdate(rows);
                fullRhs.noalias() += rows * residuals;
            } else {
                full.template selfadjointView<Eigen::Lower>().rankUpdate(rows.leftCols(size));
                fullRhs.noalias() += rows.leftCols(size) * residuals.head(size);
            }
        }
        full.template triangularView<Eigen::StrictlyUpper>() = full.transpose();
        const Eigen::Matrix<double, n, n> jtj = full.template topLeftCorner<n, n>();
        const Vector jtr = fullRhs.template head<n>();
        Eigen::Matrix<double, n + 2, n + 2> bordered = Eigen::Matrix<double, n + 2, n + 2>::Zero();
        Eigen::Matrix<double, 2, n> constraints = Eigen::Matrix<double, 2, n>::Zero();
        constraints.template block<1, 3>(0, 0) = x0.transpose();
        constraints.template block<1, 3>(0, 3) = axis.transpose();
        constraints.template block<1, 3>(1, 0) = 2.0 * axis.transpose();
        bordered.template topLeftCorner<n, n>() = jtj;
        bordered.template bottomLeftCorner<2, n>() = constraints;
        bordered.template topRightCorner<n, 2>() = constraints.transpose();
        Eigen::Matrix<double, n + 2, 1> rhs;
        rhs << jtr, x0.dot(axis), axis.squaredNorm() - 1.0;
        const Vector step = -bordered.partialPivLu().solve(rhs).template head<n>();
        p += step;
        if (step.squaredNorm() / (p.squaredNorm() + 1e-16) < 1e-12)
            break;
    }
    normalise();

    Eigen::Vector3d axis = p.template head<3>();
    const Eigen::Vector3d x0 = p.template segment<3>(3);
    Answer out;
    if constexpr (!Cone) {
        // The sense from the first points towards the last, as the project keeps it.
        if (radial.dot(axis) > axial.dot(axis))
            axis = -axis;
        double low = std::numeric_limits<double>::infinity(), high = -low;
        double first = low, last = -low;
        for (Eigen::Index i = 0; i < count; ++i) {
            const Eigen::Vector3d q = point(i);
            const Eigen::Vector3d v = q - x0;
            const double distance = (v - v.dot(axis) * axis).norm();
            low = std::min(low, distance);
            high = std::max(high, distance);
            const double along = q.dot(axis);
            first = std::min(first, along);
            last = std::max(last, along);
        }
        out.push_back(2.0 * p[6]);
        Append(out, Eigen::Vector3d(x0 + centroid + shift));
        Append(out, axis);
        out.insert(out.end(), {last - first, high - low, static_cast<double>(passes)});
    } else {
        const double k = p[7];
        const double cosHalf = 1.0 / std::sqrt(k * k + 1.0);
        const double sinHalf = std::fabs(k) * cosHalf;
        const Eigen::Vector3d apex = x0 - (p[6] / k) * axis;
        double low = std::numeric_limits<double>::infinity(), high = -low;
        double first = low, last = -low;
        for (Eigen::Index i = 0; i < count; ++i) {
            const Eigen::Vector3d m = point(i) - apex;
            const double t = m.dot(axis);
            const double deviation = (m.norm() * cosHalf - std::fabs(t)) / sinHalf;
            low = std::min(low, deviation);
            high = std::max(high, deviation);
            first = std::min(first, t);
            last = std::max(last, t);
        }
        const Eigen::Vector3d placed = apex + centroid + shift;
        out.push_back(2.0 * std::atan(std::fabs(k)));
        Append(out, placed);
        Append(out, axis);
        Append(out, Eigen::Vector3d(first * axis + placed));
        Append(out, Eigen::Vector3d(last * axis + placed));
        out.insert(out.end(), {last - first, high - low, static_cast<double>(passes)});
    }
    return out;
}

Answer AnchorCylinder(const std::vector<Vec3>& points)
{
    return AnchorAxisFit<false>(points);
}

Answer AnchorCone(const std::vector<Vec3>& points)
{
    return AnchorAxisFit<true>(points);
}

// Before any timing: the anchor gives the project's answer, each value within 1e-9 (the
// passes of the iterative fits included, which must be the same count); the project's answer
// is returned.
Answer CheckSame(const char* fit, const std::vector<Vec3>& points, Answer (*project)(const std::vector<Vec3>&),
               Answer (*anchor)(const std::vector<Vec3>&))
{
    const Answer a = project(points);
    const Answer b = anchor(points);
    bool same = !a.empty() && a.size() == b.size();
    for (std::size_t i = 0; same && i < a.size(); ++i)
        same = std::fabs(a[i] - b[i]) <= 1e-9;
    if (!same) {
        std::fprintf(stderr, "%s on %zu points: the anchor's answer differs from the project's\n", fit, points.size());
        for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i)
            std::fprintf(stderr, "  %2zu  %.17g  %.17g\n", i, i < a.size() ? a[i] : 0.0, i < b.size() ? b[i] : 0.0);
        std::exit(1);
    }
    return a;
}

struct Pairing {
    const char* name;
    Shape shape;
    Answer (*project)(const std::vector<Vec3>&);
    Answer (*anchor)(const std::vector<Vec3>&);
    bool iterative; // the answers end with the passes run
};

const Pairing kPairings[] = {
    {"plane", Shape::Plane, ProjectPlane, AnchorPlane, false},
    {"sphere", Shape::Sphere, ProjectSphere, AnchorSphere, false},
    {"circle", Shape::Circle, ProjectCircle, AnchorCircle, true},
    {"cylinder", Shape::Cylinder, ProjectCylinder, AnchorCylinder, true},
    {"cone", Shape::Cone, ProjectCone, AnchorCone, true},
};

void AnchorBenchmark(benchmark::State& state, const Pairing& pairing)
{
    const auto& points = Points(pairing.shape, static_cast<size_t>(state.range(0)));
    CheckSame(pairing.name, points, pairing.project, pairing.anchor);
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
    const Answer answer = CheckSame(pairing.name, points, pairing.project, pairing.anchor);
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
