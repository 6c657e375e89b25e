// The laser line scanner's library as the program calls it: initialise it from its
// configuration file, set a parameter of one sensor (or all), read one line of points.
// A real scanner's library would be another implementation of this interface.
#pragma once
#include <string>

/// One point of a line: lateral offset and depth in the scanner window, inches, relative
/// to the scanner. Valid while x > kLaserValidAbove.
struct SLaserPoint {
    double x = 0.0;
    double z = 0.0;
};

inline constexpr int kLaserLinePoints = 480;
inline constexpr double kLaserValidAbove = -1.0e9;
inline constexpr short kLaserAllSensors = -1;

namespace laserparam {
inline constexpr int kStartUp3 = 3;       ///< sent once with 3 at start-up
inline constexpr int kExposureA = 8;      ///< exposure, microseconds
inline constexpr int kExposureB = 9;      ///< exposure, microseconds (the same value)
inline constexpr int kHorizontal = 10;    ///< 1 +X, 2 -X
inline constexpr int kVertical = 11;      ///< 3 +Z, 4 -Z
inline constexpr int kLineMode = 32;      ///< 3: 480 points a line, 2: 240
inline constexpr int kStartUp35 = 35;     ///< sent once with 2 at start-up
} // namespace laserparam

class ILaserScanner {
public:
    virtual ~ILaserScanner() = default;
    /// 0 when the scanner is ready.
    virtual short Init(const std::string& configPath) = 0;
    virtual void Set(short sensor, int parameter, int value) = 0;
    /// 0 when a line was read: `count` records of `points` filled (kLaserLinePoints room).
    virtual int Read(short sensor, int& count, SLaserPoint* points) = 0;
};
