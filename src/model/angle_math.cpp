/*
 * Turns vectors, locations and angle texts into angles and brings angles into a wanted range.
 * Directions come from atan2 and are lifted to non-negative angles by one shared helper; where
 * signed degrees are wanted, they are wrapped to -pi..pi before conversion. The polar form calls
 * the plane angle once for each plane it needs. One angle parser takes its mode from the program's
 * shared format word, the other from its caller.
 */
#include "model/angle_math.h"

#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "platform/number_text.h"

#include <climits>
#include <cmath>
#include <utility>

namespace {

// Beyond this many turns the step-by-step wrap would take too long; such angles are
// first reduced with fmod, which lands within one turn of the same result.
constexpr double kStepLimit = 1.0e6;

// atan2 gives -pi to pi, so one added turn is enough: -pi/2 becomes 3 pi/2.
double ToUnitTurn(double angle)
{
    return angle < 0.0 ? angle + kFullTurn : angle;
}

} // namespace

void WrapAngle(double lo, double hi, double& angle)
{
    // An infinite angle would never leave the loops below, since a turn added to or taken from
    // infinity changes nothing.
    if (!std::isfinite(angle) || !std::isfinite(lo) || !std::isfinite(hi))
        return;
    // At 1e300 a turn is smaller than the rounding step, so subtracting it would leave the angle
    // unchanged and the loop endless.
    if (std::fabs(angle) > kStepLimit * kFullTurn)
        angle = std::fmod(angle, kFullTurn);
    while (angle > hi)
        angle -= kFullTurn;
    while (angle < lo)
        angle += kFullTurn;
}

void WrapAngle90(double lo, double hi, double& angle)
{
    if (!std::isfinite(angle) || !std::isfinite(lo) || !std::isfinite(hi))
        return;
    if (std::fabs(angle) > kStepLimit * 90.0)
        angle = std::fmod(angle, 90.0);
    // Both ends of a 90-degree range come out as hi: with -45..45, 45 drops to -45 here and the
    // next loop lifts it back to 45.
    while (angle >= hi)
        angle -= 90.0;
    while (angle <= lo)
        angle += 90.0;
}

double VecAngle2D(const double* v)
{
    if (std::hypot(v[0], v[1]) < 1e-7)
        return 0.0;
    return ToUnitTurn(std::atan2(v[1], v[0]));
}

double VecAngleDeg2D(double x, double y)
{
    const double v[2] = {x, y};
    double angle = VecAngle2D(v);
    WrapAngle(-kPi, kPi, angle);
    return angle * kDegreesPerRadian;
}

double PlaneAngle(const double* v, char planeCode)
{
    double a = 0.0; // abscissa and ordinate of the projection
    double b = 0.0;
    switch (planeCode) {
    case '2': case '3': case '7': case 'A': a = v[0]; b = v[1]; break;
    case '4': case 'C': a = v[2]; b = v[0]; break;
    case '6': case 'B': a = v[1]; b = v[2]; break;
    default: return 0.0;
    }
    if (std::hypot(a, b) < 1e-7)
        return 0.0;
    return ToUnitTurn(std::atan2(b, a));
}

void VecPlaneAngles(const double* v, double& xy, double& yz, double& zx)
{
    xy = ToUnitTurn(std::atan2(v[1], v[0]));
    yz = ToUnitTurn(std::atan2(v[2], v[1]));
    zx = ToUnitTurn(std::atan2(v[0], v[2]));
}

double ParseAngle(std::string_view text)
{
    return ParseAngle(text, g_formatFlags);
}

double ParseAngle(std::string_view text, const Bitflags& flags)
{
    const double v = TextToDouble(text);
    if (!flags.IsBitSet(formatbit::kDms) || !std::isfinite(v))
        return v;
    // The sign is set aside so that the magnitude can be split: -12.3045 gives 12 degrees, 30
    // minutes and a rest of 0.45, and 45 / 3600 equals 0.45 / 36 degrees.
    const double sign = v < 0.0 ? -1.0 : 1.0;
    const double magnitude = std::fabs(v);
    const double degrees = magnitude >= 32767.0 ? 32767.0 : std::trunc(magnitude);
    const double minutesAndSeconds = (magnitude - degrees) * 100.0;
    // The tolerance keeps a typed 12.29 at 29 minutes where the binary fraction lands
    // just below 29; it is far below the one-second step of the entry.
    const double minutes = std::floor(minutesAndSeconds + 1e-7);
    // The tolerance can lift minutes just past the value, which would leave a tiny negative rest.
    const double rest = std::max(0.0, minutesAndSeconds - minutes);
    return sign * (degrees + minutes / 60.0 + rest / 36.0);
}

long TruncateToLong(double x)
{
    if (std::isnan(x))
        return 0;
    // With a 64-bit long, LONG_MAX becomes 2^63 as a double, which no longer fits, so equality
    // must clamp too.
    if (x >= static_cast<double>(LONG_MAX))
        return LONG_MAX;
    if (x <= static_cast<double>(LONG_MIN))
        return LONG_MIN;
    return static_cast<long>(x >= 0.0 ? std::floor(x) : std::ceil(x));
}

void SwapDoubles(double& a, double& b)
{
    std::swap(a, b);
}

void SwapInts(int& a, int& b)
{
    std::swap(a, b);
}

void CyclicAxes(int axis, int& next, int& afterNext)
{
    // The remainder keeps the sign in C++, so -1 stays -1 until 3 is added, giving axis 2.
    const int a = ((axis % 3) + 3) % 3;
    next = (a + 1) % 3;
    afterNext = (a + 2) % 3;
}

void ComputePolarPoint(const double* location, char planeCode, double& radius, double& angleXY,
                       double& angleYZ, double& angleZX)
{
    angleXY = angleYZ = angleZX = 0.0;
    radius = std::sqrt(location[0] * location[0] + location[1] * location[1] + location[2] * location[2]);
    auto degreesIn = [&](char code) {
        double angle = PlaneAngle(location, code);
        WrapAngle(-kPi, kPi, angle);
        return angle * kDegreesPerRadian;
    };
    switch (planeCode) {
    case '2': case 'A': angleXY = degreesIn(planeCode); break;
    case '4': case 'C': angleZX = degreesIn(planeCode); break;
    case '6': case 'B': angleYZ = degreesIn(planeCode); break;
    case '3': case '5': case '7': case 'D':
        // Single-plane letters are passed because PlaneAngle gives 0 for '5' and 'D' and only the
        // XY angle for '3' and '7'.
        angleXY = degreesIn('A');
        angleYZ = degreesIn('B');
        angleZX = degreesIn('C');
        break;
    default: break;
    }
}

void ComputePolarPoint(const ent_tp& feature, double& radius, double& angleXY, double& angleYZ, double& angleZX)
{
    ComputePolarPoint(feature.m_location, feature.m_planeCode, radius, angleXY, angleYZ, angleZX);
}
