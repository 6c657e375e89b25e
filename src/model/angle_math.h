// Angles: wrapping into a range, plane and 2-D direction angles, the polar form of a
// location, and angle texts to numbers. Radians unless a name says degrees.
#pragma once
#include <string_view>

class Bitflags;
class ent_tp;

inline constexpr double kPi = 3.141592653589793;
/// The full turn used to wrap angles: one unit in the last place below 2 pi.
inline constexpr double kFullTurn = 6.283185307179585;
inline constexpr double kDegreesPerRadian = 57.29577951308233;

/// While angle > hi subtracts the full turn, then while angle < lo adds it. A non-finite
/// angle is left as it is.
void WrapAngle(double lo, double hi, double& angle);
/// Degrees: while angle >= hi subtracts 90, then while angle <= lo adds 90. A
/// non-finite angle is left as it is.
void WrapAngle90(double lo, double hi, double& angle);
/// atan2(v[1], v[0]) in [0, 2 pi); 0 when the length is below 1e-7.
[[nodiscard]] double VecAngle2D(const double* v);
/// Direction of (x, y) in degrees, -180 to 180; 0 for a length below 1e-7.
[[nodiscard]] double VecAngleDeg2D(double x, double y);
/// Angle in [0, 2 pi) of v projected on the plane of the code: '2', '3', '7', 'A'
/// atan2(y, x); '4', 'C' atan2(x, z); '6', 'B' atan2(z, y). Other codes, or a
/// projection shorter than 1e-7, give 0.
[[nodiscard]] double PlaneAngle(const double* v, char planeCode);
/// atan2(y, x), atan2(z, y), atan2(x, z), each in [0, 2 pi).
void VecPlaneAngles(const double* v, double& xy, double& yz, double& zx);
/// Degrees from an angle text: the number as typed, or, when the format word asks for
/// degrees-minutes-seconds (bit 11 of `g_formatFlags`), read as D.MMSS.
[[nodiscard]] double ParseAngle(std::string_view text);
/// The same with the mode of the given format word: a text is read back with the
/// convention that wrote it (a feature's own bit 11 may differ from the program's).
[[nodiscard]] double ParseAngle(std::string_view text, const Bitflags& flags);
/// x truncated towards zero; clamped to the range of long, 0 for NaN.
[[nodiscard]] long TruncateToLong(double x);
void SwapDoubles(double& a, double& b);
void SwapInts(int& a, int& b);
/// The two other axes in cyclic order: (axis + 1) mod 3 and (axis + 2) mod 3. An axis
/// outside 0..2 is taken modulo 3.
void CyclicAxes(int axis, int& next, int& afterNext);
/// Polar form of a location (3 doubles): radius from the origin over all three
/// coordinates, and the angles in degrees (-180 to 180) in the planes the code names:
/// XY first, YZ second, ZX third; '3', '5', '7', 'D' give all three, other codes none.
void ComputePolarPoint(const double* location, char planeCode, double& radius, double& angleXY,
                       double& angleYZ, double& angleZX);
/// The polar form of a feature's location, by the feature's plane code.
void ComputePolarPoint(const ent_tp& feature, double& radius, double& angleXY, double& angleYZ, double& angleZX);
