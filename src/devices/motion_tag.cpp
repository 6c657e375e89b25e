/*
 * Packs feature, point and stylus into one double and unpacks them by decimal place.
 */
#include "devices/motion_tag.h"

#include <climits>
#include <cmath>

namespace {

// Tested before the casts, because converting an out-of-range double to int is undefined.
bool FitsInt(double value)
{
    return std::isfinite(value) && value >= static_cast<double>(INT_MIN) && value <= static_cast<double>(INT_MAX);
}

} // namespace

double EncodeTag(double featureNumber, int pointValue, int stylus)
{
    return featureNumber + pointValue * 0.0001 + stylus * 0.000001;
}

STagParts DecodeTag(double tag)
{
    STagParts parts;
    const double feature = std::floor(tag);
    if (!FitsInt(feature))
        return parts;
    // The fraction lies in [0, 1), so both products below fit an int.
    const double pointValue = std::trunc((tag - feature) * 10000.0);
    // For 12.000302 the point is trunc(3.02) = 3 and the rest is about 0.000002; rounding absorbs
    // the floating-point error and gives 2.
    const double stylus = std::round((tag - (feature + pointValue * 0.0001)) * 1000000.0);
    parts.feature = static_cast<int>(feature);
    parts.pointValue = static_cast<int>(pointValue);
    parts.stylus = static_cast<int>(std::trunc(stylus));
    return parts;
}

int DecodePathCode(double value)
{
    const double code = std::trunc(value);
    return FitsInt(code) ? static_cast<int>(code) : 0;
}
