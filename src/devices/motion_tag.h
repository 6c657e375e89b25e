// The two numbers that travel with a move to the controller and come back in its events:
// the tag, which names the path point (feature, point, stylus), and the path code, which
// asks the program to act when the controller reaches the point.
#pragma once

/// Path codes of the coded moves (sixth value of event 5). A positive code is the number
/// of the stylus to change to at that point.
namespace PathCode {
inline constexpr int kNothing = 0;
inline constexpr int kNoAction = -1;
inline constexpr int kHeadToTip = -2;
inline constexpr int kRackTipUnloaded = -3;
inline constexpr int kRackTipLoaded = -4;
inline constexpr int kLastPoint = -10;
inline constexpr int kManualHeadChange = -11;
inline constexpr int kLaserLineReady = -14;
inline constexpr int kZeroScannerWindow = -15;
} // namespace PathCode

/// The parts of a tag.
struct STagParts {
    int feature = 0;
    int pointValue = 0;  ///< the point index + 1
    int stylus = 0;

    friend bool operator==(const STagParts&, const STagParts&) = default;
};

/// tag = feature number + point value x 0.0001 + stylus number x 0.000001, where the point
/// value is the point's index in its path + 1 (0 for moves outside a path).
[[nodiscard]] double EncodeTag(double featureNumber, int pointValue, int stylus);

/// feature = floor(tag); point value = (tag - feature) x 10000 truncated; stylus = the
/// rest x 1000000, rounded half away from zero, then truncated. Exact for stylus 1 to 99
/// and point values 1 to 9999 with feature numbers up to 99999. A tag that is not finite
/// or whose feature number does not fit an int gives all zeros.
[[nodiscard]] STagParts DecodeTag(double tag);

/// The path code of event 5 as the handler acts on it: the value truncated toward zero;
/// 0 for a value that is not finite or does not fit an int.
[[nodiscard]] int DecodePathCode(double value);
