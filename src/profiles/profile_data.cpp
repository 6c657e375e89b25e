/*
 * Turns measured points into plot data in two passes. The first moves them into the frame and
 * finds their extent along the two plot axes; the second scales and centres them, tests the
 * deviations and notes the extremes. The view code is settled beforehand because it picks the axes
 * both passes use. Tail scaling and the test for tails are separate calculations that share no
 * state with it.
 */
#include "profiles/profile_data.h"

#include "model/pcs_transform.h"
#include "profiles/plot_extents.h"
#include "profiles/planar_profile.h"

#include <algorithm>
#include <cmath>

namespace {

// The tip offset goes on before the transform, so it is a machine-coordinate vector; v serves as
// both input and output.
Vec3 ToFrame(Vec3 c, const ProfileSetup& s)
{
    double v[3];
    if (s.planar)
        c += s.tipOffset;
    c.ToArray(v);
    MachineToPcs(v, v, s.planar ? kProfileFramePcs : s.currentPcs, true);
    return Vec3::FromArray(v);
}

} // namespace

ProfileData BuildProfileData(std::span<const Vec3> points, const ProfileSetup& s)
{
    ProfileData d;
    const char view = s.viewCode;
    d.deviationAxis = s.deviationAxis;
    if (s.normalView)
        d.deviationAxis = (view == '1' || view == '9') ? 1 : (view == '4' || view == '6') ? 0 : 2;
    switch (view) {
    case '1': case '9':
        d.hAxis = 0, d.vAxis = 2, d.hLabel = "+ X", d.vLabel = "+ Z";
        d.verticalDeviation = d.deviationAxis != 0;
        break;
    case '2': case '8':
        d.verticalDeviation = d.deviationAxis != 0;
        break;
    case '4': case '6':
        d.hAxis = 1, d.vAxis = 2, d.hLabel = "+ Y", d.vLabel = "+ Z";
        d.verticalDeviation = d.deviationAxis != 1;
        break;
    default:
        break;
    }

    // First pass: the extent; the inverted start box takes the first point as it is.
    CDoubleRect extent(10000, -10000, -10000, 10000);
    std::vector<Vec3> framed;
    framed.reserve(points.size());
    for (const Vec3& p : points) {
        const Vec3 c = ToFrame(p, s);
        framed.push_back(c);
        (void)extent.IncludeBox(c[d.hAxis], c[d.vAxis], c[d.hAxis], c[d.vAxis], true);
    }

    d.plotSize = CIntRect(0, s.plotHeight, s.plotWidth, 0).Squared(true).Width();
    const double ew = std::fabs(extent.Width());
    const double eh = std::fabs(extent.Height());
    const double m = std::max(ew, eh);
    d.quarter = m / 4;
    // Coinciding points have no extent: the fallback avoids dividing by zero, and the offsets then
    // put them at the plot's centre.
    double scale = m > 0 ? d.plotSize / m : 1.0;
    scale *= 0.8;
    d.scaleBarLength = static_cast<int>(d.quarter * scale);
    const double offX = (s.plotWidth - scale * ew) / 2;
    const double offY = (s.plotHeight - scale * eh) / 2;
    const double ox = scale * std::min(extent.x0, extent.x1);
    const double oy = scale * std::min(extent.y0, extent.y1);

    double highest = -1e6;
    double lowest = 1e6;
    d.points.resize(framed.size());
    const auto axis = static_cast<std::size_t>(d.deviationAxis);
    for (std::size_t i = 0; i < framed.size(); ++i) {
        Vec3 c = framed[i];
        PlotPoint& pt = d.points[i];
        if (s.planar) {
            // A value equal to a limit is within it. Counting here, before the extremes overwrite
            // the states, keeps a highest point beyond the limit in highOutCount.
            if (c[axis] < s.lowerLimit) {
                ++d.lowOutCount;
                pt.state = kStateExceedsLow;
            }
            if (c[axis] > s.upperLimit) {
                ++d.highOutCount;
                pt.state = kStateExceedsHigh;
            }
        }
        d.deviationSum += c[axis];
        (c * s.unitFactor).ToArray(pt.coords);
        pt.deviation = c[axis];
        c *= scale;
        pt.x = c[static_cast<std::size_t>(d.hAxis)] - ox + offX;
        pt.y = c[static_cast<std::size_t>(d.vAxis)] - oy + offY;
        pt.order = static_cast<int>(i) + 1;
        // c is scaled by now, which keeps the order of the values as long as the scale is
        // positive. The strict comparison keeps the first of equals.
        if (c[axis] > highest) {
            highest = c[axis];
            d.highestIndex = static_cast<int>(i);
        }
        if (c[axis] < lowest) {
            lowest = c[axis];
            d.lowestIndex = static_cast<int>(i);
        }
    }
    if (!d.points.empty()) {
        // Lowest is written last, so a single point ends as lowest, not highest.
        d.points[static_cast<std::size_t>(d.highestIndex)].state = kStateHighest;
        d.points[static_cast<std::size_t>(d.lowestIndex)].state = kStateLowest;
    }
    return d;
}

double ComputeTailScale(int plotSize, double upperLimit, double lowerLimit, int tailLength)
{
    const double larger = std::max(std::fabs(upperLimit), std::fabs(lowerLimit));
    if (!(larger > 0.0) || !std::isfinite(larger))
        return 0.0;
    // At tail length 10 the larger limit takes 80% of half the plot: plotSize 300 and a limit of
    // 0.001 give 120000 units per inch, so 120 of 150 units.
    return (plotSize / 2) / larger / 10 * tailLength * 0.8;
}

bool TailsPossible(bool normalView, char viewCode, int deviationAxis)
{
    if (normalView)
        return false;
    switch (viewCode) {
    case '1': case '9': return deviationAxis != 1;
    case '2': case '8': return deviationAxis != 2;
    case '4': case '6': return deviationAxis != 0;
    default: return false;
    }
}
