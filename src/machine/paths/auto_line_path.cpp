#include "machine/paths/auto_line_path.h"

#include <cmath>

namespace {

// Below this sine between the probing direction and the line the approach has no usable
// component across the line.
constexpr double kParallelSine = 1e-6;

} // namespace

AutoLinePath BuildAutoLinePath(const AutoLineInput& input)
{
    AutoLinePath path;
    if (input.hits < 2) {
        path.refusal = AutoLineRefusal::TooFewHits;
        return path;
    }
    if (!(input.standOff >= kMinimumAutoLineStandOff - 1e-12)) {
        path.refusal = AutoLineRefusal::StandOffTooSmall;
        return path;
    }
    const Vec3 h = input.end - input.start;
    const double length = Norm(h);
    if (!(length > 1e-9)) {
        path.refusal = AutoLineRefusal::NoLength;
        return path;
    }
    const Vec3 along = h / length;
    const Vec3 approach = Unit(input.approach);
    if (Norm(Cross(along, approach)) < kParallelSine) {
        path.refusal = AutoLineRefusal::Incomplete;
        return path;
    }
    // The approach made perpendicular to the line: h x (a x h).
    const Vec3 across = Unit(Cross(along, Cross(approach, along)));
    const Vec3 offset = (input.tipRadius + input.standOff) * across;
    const Vec3 step = h / static_cast<double>(input.hits - 1);
    for (int i = 0; i < input.hits; ++i) {
        const Vec3 p = i == input.hits - 1 ? input.end : input.start + static_cast<double>(i) * step;
        path.points.push_back({PathPointType::StandOff, p - offset});
        path.points.push_back({PathPointType::Measured, p});
        path.points.push_back({PathPointType::StandOff, p - offset});
    }
    return path;
}
