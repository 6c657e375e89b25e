// The vector-point defaults kept in the application profile: the method, the known normal
// and target, the step-and-repeat increment, the tolerance band, the search pattern and
// the last file. Lengths in inches.
#pragma once
#include "model/vec3.h"

#include <string>

/// The methods, by the control ids of their radio buttons.
enum class VpMethod : int {
    kNoData = 240,
    kIjk = 241,
    kXyz = 242,
    kIjkXyz = 243,
    kImportFile = 244,
    kCadModel = 938,
};

/// The evaluation of the deviation: along the normal or along the dominant PCS axis.
enum class VpEvaluation : int {
    kNormal = 246,
    kParaxial = 270,
};

struct VectorPointDefaults {
    VpMethod method = VpMethod::kNoData;
    double standOff = 0.15;
    Vec3 ijk{0, 0, 1};
    Vec3 target;
    Vec3 step;
    double upper = 0.001;
    double lower = -0.001;
    double probeDev = 0.0002;
    VpEvaluation evaluation = VpEvaluation::kNormal;
    int hitCount = 3;
    double searchDiameter = 0.3;
    std::string lastFile;

    /// From the profile; a method or evaluation the profile does not know becomes
    /// "No Data" or "Normal".
    [[nodiscard]] static VectorPointDefaults Load();
    /// Writes every key; false when the profile could not be written.
    [[nodiscard]] bool Save() const;
    /// Only the target, after a step of step and repeat.
    [[nodiscard]] bool SaveTarget() const;
};

/// The method for a stored number: one of the six, else "No Data".
[[nodiscard]] VpMethod VpMethodFrom(int value);

/// Smallest and largest diameter of the search pattern, inches.
inline constexpr double kMinSearchDiameter = 0.25;
inline constexpr double kMaxSearchDiameter = 0.5;
