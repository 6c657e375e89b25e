/*
 * Fits a line to points seen along one coordinate axis. One pass gathers the extremes and the
 * in-plane centroid, a second the sums about that centroid, and the larger in-plane sum decides
 * which coordinate is regressed on the other. Outputs are written after the refusals, so a failed
 * call leaves them alone.
 */
#include "geometry/fit/line_fit_2d.h"

#include "model/direction_codes.h"

#include <algorithm>
#include <cmath>

FitStatus FitLine2DPoints(std::span<const Vec3> points, char planeCode, Vec3& start, Vec3& end, double& spread)
{
    if (points.size() < 2)
        return FitStatus::TooFewPoints;
    if (planeCode == 0)
        return FitStatus::Degenerate;
    // Any code that names no plane is taken as XY.
    const int normal = PlaneNormalAxis(planeCode);
    // The in-plane axes follow the normal cyclically: normal Z gives i = X, j = Y; normal Y gives
    // i = Z, j = X.
    const size_t k = normal < 0 ? 2 : static_cast<size_t>(normal);
    const size_t i = (k + 1) % 3;
    const size_t j = (k + 2) % 3;
    // Two points keep their given order, whereas the regression below starts at the low end of its
    // running axis.
    if (points.size() == 2) {
        start = points[0];
        end = points[1];
        if (planeCode != ToChar(ApproachCode::PlusY))
            start[k] = end[k] = 0.0;
        spread = 0.0;
        return FitStatus::Fitted;
    }
    const PlaneCode plane = static_cast<PlaneCode>(planeCode);
    const bool project = plane == PlaneCode::XY || plane == PlaneCode::ZX || plane == PlaneCode::YZ;
    double lowK = points[0][k];
    double highK = points[0][k];
    Vec3 low = points[0];
    Vec3 high = points[0];
    double ci = 0.0;
    double cj = 0.0;
    for (const Vec3& p : points) {
        lowK = std::min(lowK, p[k]);
        highK = std::max(highK, p[k]);
        Vec3 q = p;
        if (project)
            q[k] = 0.0;
        for (size_t a = 0; a < 3; ++a) {
            low[a] = std::min(low[a], q[a]);
            high[a] = std::max(high[a], q[a]);
        }
        ci += p[i];
        cj += p[j];
    }
    if (project)
        low[k] = high[k] = 0.0;
    const double count = static_cast<double>(points.size());
    ci /= count;
    cj /= count;
    double sii = 0.0, sij = 0.0, sjj = 0.0;
    for (const Vec3& p : points) {
        const double di = p[i] - ci;
        const double dj = p[j] - cj;
        sii += di * di;
        sij += di * dj;
        sjj += dj * dj;
    }
    start = low;
    end = high;
    // Regressing on the wider axis keeps the slope within 1 in size and steep lines finite. For
    // (0,0), (1,1), (2,1) in XY, sii = 2, sjj = 2/3 and sij = 1, so m = 0.5 and the ends are (0,
    // 1/6) and (2, 7/6). Coincident points have both sums 0 and take slope 0.
    if (sii >= sjj) {
        // j = cj + m (i - ci), ends at the extremes of i.
        const double m = sii > 0.0 ? sij / sii : 0.0;
        start[j] = cj + m * (low[i] - ci);
        end[j] = cj + m * (high[i] - ci);
    } else {
        // This branch has sjj > sii >= 0, so the divisor cannot be zero.
        const double m = sij / sjj;
        start[i] = ci + m * (low[j] - cj);
        end[i] = ci + m * (high[j] - cj);
    }
    spread = std::fabs(highK - lowK);
    return FitStatus::Fitted;
}
