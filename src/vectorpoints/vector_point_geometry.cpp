/*
 * Computes where the probe goes for a vector point whose normal is known, and how to look for the
 * normal when it is not. For a search, BuildSearchFrame turns the captured point and the target
 * into a frame, and SearchTouches lays its probing moves out in that frame. The normal found from
 * those touches then goes to PointAfterSearchMoves, while TargetedPointMoves serves a normal known
 * beforehand. Nothing is kept between calls, and bad input comes back as an empty optional or an
 * error text.
 */
#include "vectorpoints/vector_point_geometry.h"

#include <cmath>
#include <numbers>

namespace {

bool Finite(Vec3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(double v)
{
    return std::isfinite(v);
}

// Components of v along the three rows; the dot products are true lengths only because the rows
// are unit vectors.
Vec3 InFrame(Vec3 v, const std::array<Vec3, 3>& axes)
{
    return {Dot(v, axes[0]), Dot(v, axes[1]), Dot(v, axes[2])};
}

} // namespace

int NormalDominantAxis(Vec3 v)
{
    const double ax = std::abs(v.x), ay = std::abs(v.y), az = std::abs(v.z);
    // The >= tests settle ties in the order X, Y, Z, so a zero vector gives 0 and (0, 0.6, -0.6)
    // gives 1.
    if (ax >= ay && ax >= az)
        return 0;
    return ay >= az ? 1 : 2;
}

char ApproachDirectionKey(Vec3 normal)
{
    switch (NormalDominantAxis(normal)) {
    case 0: return normal.x >= 0.0 ? '4' : '6';
    case 1: return normal.y >= 0.0 ? '1' : '9';
    default: return normal.z >= 0.0 ? '2' : '8';
    }
}

std::optional<TargetedMoves> TargetedPointMoves(Vec3 surface, Vec3 normal, double tipRadius, double standOff,
                                                double overtravel)
{
    const Vec3 n = Unit(normal);
    // The Norm(n) test relies on Unit turning a zero normal into a zero vector.
    if (!Finite(surface) || !Finite(normal) || Norm(n) == 0.0 || !Finite(tipRadius) || !Finite(standOff) ||
        !Finite(overtravel))
        return std::nullopt;
    TargetedMoves m;
    m.ballCentre = surface + tipRadius * n;
    m.standOff = m.ballCentre + standOff * n;
    m.end = m.ballCentre - overtravel * n;
    return m;
}

std::optional<TargetedMoves> PointAfterSearchMoves(Vec3 surface, Vec3 normal, double tipRadius, double standOff,
                                                   double overtravel)
{
    const Vec3 n = Unit(normal);
    if (!Finite(surface) || !Finite(normal) || Norm(n) == 0.0 || !Finite(tipRadius) || !Finite(standOff) ||
        !Finite(overtravel))
        return std::nullopt;
    TargetedMoves m;
    m.ballCentre = surface + tipRadius * n;
    m.standOff = surface + (tipRadius + standOff) * n;
    // The overtravel counts from the surface here, not from the ball centre as in
    // TargetedPointMoves, so the move may run one tip radius deeper.
    m.end = surface - overtravel * n;
    return m;
}

SearchFrameResult BuildSearchFrame(Vec3 captured, Vec3 target, const std::array<Vec3, 3>& savedAxes)
{
    SearchFrameResult result;
    for (const Vec3& a : savedAxes) {
        if (!Finite(a) || std::abs(Norm(a) - 1.0) > 1e-6) {
            result.error = "The current coordinate system has no usable axes for the search.";
            return result;
        }
    }
    if (!Finite(captured) || !Finite(target)) {
        result.error = "The target or the captured point is not a number.";
        return result;
    }
    Vec3 n = captured - target;
    const double distance = Norm(n);
    // Written as a negated >= so that a NaN distance is refused too; it also guards the division
    // below.
    if (!(distance >= kMinSearchDistance)) {
        result.error = "The captured point is the target itself: capture a point above the target.";
        return result;
    }
    n = n / distance;
    SearchFrame f;
    f.origin = captured;
    f.direction = n;
    f.distance = distance;
    const int d = NormalDominantAxis(InFrame(n, savedAxes));
    f.normalAxis = d;
    // Only the axis is turned to the positive side of the saved axis; f.direction keeps its sign,
    // because SearchTouches probes against it.
    if (InFrame(n, savedAxes)[static_cast<std::size_t>(d)] < 0.0)
        n = -n;
    // The reference must not be the dominant axis itself, or the cross product would vanish for a
    // normal lying along it.
    const Vec3 r = d == 2 ? savedAxes[0] : savedAxes[2];
    Vec3 u = Cross(r, n);
    if (!(Norm(u) > 1e-9)) {
        result.error = "The search direction is parallel to a coordinate axis the frame is built on.";
        return result;
    }
    Vec3 w = Cross(n, u);
    // Each axis keeps the sign of its named component in the saved system.
    static constexpr int kSignComponent[3][3] = {{0, 1, 2}, {1, 0, 2}, {2, 1, 0}};
    // For n = Z the products give u = X x Z = -Y and w = Z x -Y = X; the loop turns u back to +Y.
    Vec3* vectors[3] = {&n, &u, &w};
    for (int i = 0; i < 3; ++i) {
        const double c = InFrame(*vectors[i], savedAxes)[static_cast<std::size_t>(kSignComponent[d][i])];
        if (c < 0.0)
            *vectors[i] = -*vectors[i];
        *vectors[i] = Unit(*vectors[i]);
    }
    switch (d) {
    case 0: f.axes = {n, u, w}; break;
    case 1: f.axes = {u, n, w}; break;
    default: f.axes = {w, u, n}; break;
    }
    result.frame = f;
    return result;
}

int SearchHitCount(int requested)
{
    return requested >= 3 && requested <= 5 ? requested : 3;
}

std::vector<SearchTouch> SearchTouches(const SearchFrame& frame, int hitCount, double diameter, double overtravel)
{
    const int count = SearchHitCount(hitCount);
    static constexpr int kInPlane[3][2] = {{1, 2}, {2, 0}, {0, 1}};
    const Vec3 a = frame.axes[static_cast<std::size_t>(kInPlane[frame.normalAxis][0])];
    const Vec3 b = frame.axes[static_cast<std::size_t>(kInPlane[frame.normalAxis][1])];
    const double rho = diameter / 2.0;
    const double step = 2.0 * std::numbers::pi / count;
    std::vector<SearchTouch> touches;
    for (int k = 0; k < count; ++k) {
        const double phi = k * step;
        SearchTouch t;
        t.start = frame.origin + rho * std::cos(phi) * a + rho * std::sin(phi) * b;
        // The start lies frame.distance from the target along the direction, so that much travel
        // reaches the target's level and the overtravel goes beyond it.
        t.end = t.start - (overtravel + frame.distance) * frame.direction;
        touches.push_back(t);
    }
    return touches;
}

std::array<char, 3> PromptAxisLetters(int approachAxis)
{
    switch (approachAxis) {
    case 0: return {'Y', 'Z', 'X'};
    case 1: return {'Z', 'X', 'Y'};
    default: return {'X', 'Y', 'Z'};
    }
}
