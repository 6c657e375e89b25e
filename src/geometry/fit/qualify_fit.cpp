/*
 * Chooses a coordinate axis for a ring of points and fits a circle in the plane normal to it. The
 * axis comes from a vote over the leading points, and the caller passes it to the circle fit,
 * which picks a nearby origin, solves a 3 by 3 linear system about it and shifts the centre back.
 * The two functions share no state, and the circle fit accepts an axis obtained in another way.
 */
#include "geometry/fit/qualify_fit.h"

#include "geometry/fit/fit_internal.h"
#include "model/vector_math.h"
#include "platform/soft_assert.h"

#include <algorithm>
#include <cmath>

namespace {

// Caps the triple vote at 120 triples and the origin estimate at 8 circles, however long the input
// is.
constexpr size_t kLeadingPoints = 10;

// Centre of the circle through three 2-D points; false when two lie within 1e-7 or the
// three are on one line.
bool CentreOf3(const double* p, const double* q, const double* r, double* centre)
{
    auto distance = [](const double* a, const double* b) { return std::hypot(a[0] - b[0], a[1] - b[1]); };
    if (distance(p, q) < 1e-7 || distance(q, r) < 1e-7 || distance(p, r) < 1e-7)
        return false;
    const double bx = q[0] - p[0], by = q[1] - p[1];
    const double cx = r[0] - p[0], cy = r[1] - p[1];
    const double d = 2.0 * (bx * cy - by * cx);
    // d is twice the cross product, so the test compares the sine of the angle at p with 5e-13 and
    // does not depend on the size of the triangle.
    const double scale = std::hypot(bx, by) * std::hypot(cx, cy);
    if (std::fabs(d) <= 1e-12 * scale)
        return false;
    const double b2 = bx * bx + by * by;
    const double c2 = cx * cx + cy * cy;
    // Worked relative to p to keep the squares small. For p = (0,0), q = (2,0), r = (0,2): d = 8
    // and b2 = c2 = 4, giving the centre (1,1).
    centre[0] = p[0] + (cy * b2 - by * c2) / d;
    centre[1] = p[1] + (bx * c2 - cx * b2) / d;
    return true;
}

} // namespace

int DominantNormalAxis(std::span<const Vec3> points)
{
    if (points.size() < 2)
        return 2;
    const size_t count = std::min(points.size(), kLeadingPoints);
    int votes[3] = {0, 0, 0};
    for (size_t a = 0; a < count; ++a)
        for (size_t b = a + 1; b < count; ++b)
            for (size_t c = b + 1; c < count; ++c) {
                double u[3];
                double v[3];
                (points[b] - points[a]).ToArray(u);
                (points[c] - points[a]).ToArray(v);
                if (VecIsParallel(u, v, 3))
                    continue;
                double n[3];
                VecCross(n, u, v, 3);
                ++votes[VecMaxAbsIndex(n, 3)];
            }
    // Strict comparison leaves ties with the lower axis, and with no votes at all the answer is 0.
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (votes[i] > votes[best])
            best = i;
    return best;
}

FitStatus FitQualifyCirclePoints(std::span<const Vec3> points, int axis, Vec3& centre, double& radius)
{
    KX_ASSERT(axis >= 0 && axis <= 2, return FitStatus::Degenerate);
    if (points.size() < 4)
        return FitStatus::TooFewPoints;
    const size_t k = static_cast<size_t>(axis);
    const size_t i = (k + 1) % 3;
    const size_t j = (k + 2) % 3;
    double low[2] = {points[0][i], points[0][j]};
    double high[2] = {low[0], low[1]};
    for (const Vec3& p : points) {
        low[0] = std::min(low[0], p[i]);
        low[1] = std::min(low[1], p[j]);
        high[0] = std::max(high[0], p[i]);
        high[1] = std::max(high[1], p[j]);
    }
    // The middle of the bounding box serves as origin when no leading triple gives a circle.
    double c[2] = {(low[0] + high[0]) / 2.0, (low[1] + high[1]) / 2.0};
    // Robust origin: the mean centre of circles through consecutive leading points.
    const size_t leading = std::min(points.size(), kLeadingPoints);
    double sum[2] = {0.0, 0.0};
    int found = 0;
    for (size_t s = 0; s + 2 < leading; ++s) {
        const double p[2] = {points[s][i], points[s][j]};
        const double q[2] = {points[s + 1][i], points[s + 1][j]};
        const double r[2] = {points[s + 2][i], points[s + 2][j]};
        double centre3[2];
        if (CentreOf3(p, q, r, centre3)) {
            sum[0] += centre3[0];
            sum[1] += centre3[1];
            ++found;
        }
    }
    // In exact arithmetic the origin does not affect the fitted circle; one near the centre keeps
    // the sums small and limits cancellation.
    if (found > 0) {
        c[0] = sum[0] / found;
        c[1] = sum[1] / found;
    }
    double sii = 0.0, sij = 0.0, sjj = 0.0, si = 0.0, sj = 0.0;
    double siq = 0.0, sjq = 0.0, sq = 0.0;
    for (const Vec3& p : points) {
        const double qi = p[i] - c[0];
        const double qj = p[j] - c[1];
        const double q2 = qi * qi + qj * qj;
        sii += qi * qi;
        sij += qi * qj;
        sjj += qj * qj;
        si += qi;
        sj += qj;
        siq += qi * q2;
        sjq += qj * q2;
        sq += q2;
    }
    // Normal equations of q2 + B0 qi + B1 qj + B2 = 0 in least squares. SolveSmall leaves the
    // coefficients B in b.
    double a[9] = {sii, sij, si, sij, sjj, sj, si, sj, static_cast<double>(points.size())};
    double b[3] = {-siq, -sjq, -sq};
    if (!fitinternal::SolveSmall(a, b, 3))
        return FitStatus::Degenerate;
    // Completing the square gives centre -B/2 and this radius squared. B = (-2, 0, -3) means
    // centre (1, 0) from the origin c and r2 = 1 + 3 = 4.
    const double r2 = b[0] * b[0] / 4.0 + b[1] * b[1] / 4.0 - b[2];
    // Written as a negation so that a NaN is refused too.
    if (!(r2 > 0.0))
        return FitStatus::Degenerate;
    // Clearing the whole vector leaves 0 on the normal axis. This comes after the last refusal, so
    // failures keep the caller's values.
    centre = {};
    centre[i] = c[0] - b[0] / 2.0;
    centre[j] = c[1] - b[1] / 2.0;
    radius = std::sqrt(r2);
    return FitStatus::Fitted;
}
