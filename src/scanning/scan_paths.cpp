/*
 * Turns taught corners, circles and lines into ordered probing points and trims the result. Four
 * corners are first sorted by bearing and their edge bearings stored; the grid builder and the box
 * exclusion then share one wedge test that relies on that order. The four-corner and line builders
 * work in the PCS and convert each point as they store it, while the circle grid stays in machine
 * coordinates throughout.
 */
#include "scanning/scan_paths.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegreesPerRadian = 57.29577951308233;
constexpr double kGridWiden = 0.001;

// Keeps the limits at corner 2 in rising order: an upward edge leaning left, at 357 degrees,
// becomes -3 and so stays below a right-hand edge at 90. Limit and tested point must both pass
// through here.
double ShiftedBearing(double bearing)
{
    return bearing >= 271.0 ? bearing - 360.0 : bearing;
}

} // namespace

double Bearing(Vec3 d)
{
    if (std::hypot(d.x, d.y) < 1e-7)
        return 0.0;
    double degrees = std::atan2(d.x, d.y) * kDegreesPerRadian;
    if (degrees < 0.0)
        degrees += 360.0;
    // Adding 360 to a tiny negative angle can round to exactly 360, which has to wrap to 0.
    return degrees >= 360.0 ? degrees - 360.0 : degrees;
}

std::optional<FourCornerArea> OrderFourCorners(std::span<const Vec3> pcsPoints)
{
    if (pcsPoints.size() != 4)
        return std::nullopt;
    FourCornerArea area;
    for (const Vec3& p : pcsPoints)
        area.centroid += p;
    area.centroid /= 4.0;
    area.level = area.centroid.z;

    struct Slot {
        double bearing;
        Vec3 corner;
    };
    std::array<Slot, 4> slots;
    for (std::size_t i = 0; i < 4; ++i)
        slots[i] = {Bearing(pcsPoints[i] - area.centroid), pcsPoints[i]};
    std::stable_sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) { return a.bearing < b.bearing; });
    for (std::size_t i = 0; i < 4; ++i)
        area.corners[i] = slots[i].corner;

    const auto& c = area.corners;
    area.bearing03 = Bearing(c[3] - c[0]);
    area.bearing01 = Bearing(c[1] - c[0]);
    area.bearing23 = ShiftedBearing(Bearing(c[3] - c[2]));
    area.bearing21 = Bearing(c[1] - c[2]);
    return area;
}

// The point must lie between the two edges seen from corner 0 and between those seen from corner
// 2. On corner 0 itself the bearing is 0, which fails a rectangle's limits of 180 to 270.
bool InsideFourCorners(const FourCornerArea& area, Vec3 p, double widen)
{
    const double b0 = Bearing(p - area.corners[0]);
    const double b2 = ShiftedBearing(Bearing(p - area.corners[2]));
    return area.bearing01 - widen <= b0 && b0 <= area.bearing03 + widen && area.bearing23 - widen <= b2 &&
           b2 <= area.bearing21 + widen;
}

std::vector<Vec3> BuildBoundaryGrid(const FourCornerArea& area, double g, const ScanFrame& frame)
{
    std::vector<Vec3> path;
    // Written as a negation so that NaN is refused too.
    if (!(g > 0.0))
        return path;
    const auto& c = area.corners;
    const double xs = std::max(c[0].x, c[1].x) + g;
    const double ys = std::max(c[0].y, c[3].y) + g;
    const double xe = std::min(c[2].x, c[3].x) - g;
    const double ye = std::min(c[1].y, c[2].y) - g;
    // The span has a margin of one spacing on each side; the wedge test cuts the surplus. X from 0
    // to 0.25 at spacing 0.1 runs from 0.35 to -0.1, so nx is 5.
    const int nx = static_cast<int>(std::ceil((xs - xe) / g));
    const int ny = static_cast<int>(std::ceil((ys - ye) / g));
    for (int i = 0; i <= nx; ++i) {
        const double x = xs - i * g;
        for (int j = 0; j <= ny; ++j) {
            // Odd rows take the same Y values in reverse, so the path turns back at the near end.
            const double y = i % 2 == 0 ? ys - j * g : ys - (ny - j) * g;
            const Vec3 p{x, y, area.level};
            if (InsideFourCorners(area, p, kGridWiden))
                path.push_back(frame.ToMachine(p));
        }
    }
    return path;
}

std::vector<Vec3> BuildRadialGrid(Vec3 c, double radius, double g)
{
    std::vector<Vec3> path;
    if (!(g > 0.0) || !(radius > 0.0))
        return path;
    // The extra step starts the grid outside the circle; the distance test below does the cutting.
    const int n = static_cast<int>(std::ceil(radius / g)) + 1;
    const int m = 2 * n + 1;
    const double top = c.y + n * g;
    const double bottom = c.y - n * g;
    for (int i = 0; i <= m; ++i) {
        const double x = c.x + n * g - i * g;
        for (int j = 0; j <= m; ++j) {
            const double y = i % 2 == 0 ? top - j * g : bottom + j * g;
            if (std::hypot(x - c.x, y - c.y) <= radius)
                path.push_back({x, y, c.z});
        }
    }
    return path;
}

std::vector<Vec3> BuildLinearPath(Vec3 end0, Vec3 end1, double g, const ScanFrame& frame)
{
    std::vector<Vec3> path;
    const double length = Norm(end1 - end0);
    if (!(g > 0.0) || length == 0.0)
        return path;
    const Vec3 d = (end1 - end0) / length;
    const int n = static_cast<int>(std::ceil(length / g));
    for (int i = 0; i < n; ++i)
        path.push_back(frame.ToMachine(end0 + d * (i * g)));
    return path;
}

Vec3 LinearScanOffset(LinearDirection direction, double reach)
{
    switch (direction) {
    case LinearDirection::kPlusX: return {-reach, 0.0, 0.0};
    case LinearDirection::kMinusX: return {reach, 0.0, 0.0};
    case LinearDirection::kPlusY: return {0.0, -reach, 0.0};
    case LinearDirection::kMinusY: return {0.0, reach, 0.0};
    case LinearDirection::kNone: break;
    }
    return {};
}

namespace {

// One predicate serves both modes, so a count taken beforehand equals the number a removal takes
// out.
template <class Inside>
int Exclude(std::vector<Vec3>& path, bool countOnly, Inside inside)
{
    if (countOnly)
        return static_cast<int>(std::count_if(path.begin(), path.end(), inside));
    std::erase_if(path, inside);
    return static_cast<int>(path.size());
}

} // namespace

int ExcludeBoxPoints(std::vector<Vec3>& path, const FourCornerArea& zone, const ScanFrame& frame, bool countOnly)
{
    return Exclude(path, countOnly, [&](const Vec3& p) { return InsideFourCorners(zone, frame.ToPcs(p), 0.0); });
}

int ExcludeCirclePoints(std::vector<Vec3>& path, Vec3 centre, double radius, bool countOnly)
{
    return Exclude(path, countOnly, [&](const Vec3& p) { return std::hypot(p.x - centre.x, p.y - centre.y) < radius; });
}
