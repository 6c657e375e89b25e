#include "geometry/fit/line_fit_2d.h"

#include <algorithm>
#include <cmath>

namespace {

int NormalAxis(char planeCode)
{
    switch (planeCode) {
    case '4':
    case 'C':
        return 1;
    case '6':
    case 'B':
        return 0;
    default:
        return 2;
    }
}

} // namespace

double FitLine2DPoints(std::span<const FitPoint> points, char planeCode, FitPoint& start, FitPoint& end)
{
    if (points.size() < 2 || planeCode == 0)
        return kNoLine;
    const size_t k = static_cast<size_t>(NormalAxis(planeCode));
    const size_t i = (k + 1) % 3;
    const size_t j = (k + 2) % 3;
    if (points.size() == 2) {
        start = points[0];
        end = points[1];
        if (planeCode != '9')
            start[k] = end[k] = 0.0;
        return 0.0;
    }
    const bool project = planeCode == '2' || planeCode == '4' || planeCode == '6';
    double lowK = points[0][k];
    double highK = points[0][k];
    FitPoint low = points[0];
    FitPoint high = points[0];
    double ci = 0.0;
    double cj = 0.0;
    for (const FitPoint& p : points) {
        lowK = std::min(lowK, p[k]);
        highK = std::max(highK, p[k]);
        FitPoint q = p;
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
    for (const FitPoint& p : points) {
        const double di = p[i] - ci;
        const double dj = p[j] - cj;
        sii += di * di;
        sij += di * dj;
        sjj += dj * dj;
    }
    start = low;
    end = high;
    if (sii >= sjj) {
        // j = cj + m (i - ci), ends at the extremes of i.
        const double m = sii > 0.0 ? sij / sii : 0.0;
        start[j] = cj + m * (low[i] - ci);
        end[j] = cj + m * (high[i] - ci);
    } else {
        const double m = sij / sjj;
        start[i] = ci + m * (low[j] - cj);
        end[i] = ci + m * (high[j] - cj);
    }
    return std::fabs(highK - lowK);
}
