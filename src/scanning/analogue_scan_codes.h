// The coded numbers that set up a scan of the analogue scanning probe: each setting goes to
// the controller as base + value (lengths in millimetres), so a value outside its band would
// read as another setting. The typed fields are checked here before anything is sent.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace scancode {
inline constexpr int kSpeedBase = 1000;  ///< + scan speed, mm/s
inline constexpr int kPitchBase = 200;   ///< + pitch index 0..2 (factor 1, 2, 4)
inline constexpr int kStepBase = 300;    ///< + Z step, mm
inline constexpr int kCountBase = 400;   ///< + number of steps
inline constexpr int kTipBase = 2000;    ///< + active tip number
inline constexpr int kStartTwoD = 10;    ///< + approach 0..3
inline constexpr int kStartThreeD = 40;
// The bands each value must stay in, so that base + value keeps its meaning, and the
// scanning probe's own limits.
inline constexpr int kMaxSpeedMm = 500;
inline constexpr int kMaxStepMm = 99;
inline constexpr int kMaxCount = 599;
inline constexpr int kMaxTip = 999;
} // namespace scancode

/// The typed fields of the planar set-up, as the operator left them.
struct AnalogueTwoDFields {
    std::string speed; ///< display units per second
    std::string step;  ///< display units
    std::string count;
    bool metric = false; ///< display units are millimetres
    int pitchIndex = 0;
    int tip = 0;
};

/// The checked set-up: the codes in the order they are sent, and the values to keep.
struct AnalogueTwoDSetup {
    std::vector<short> codes;
    double speedInches = 0.0;
    double stepInches = 0.0;
    int count = 1;
};

/// A refused field: its control and the operator's message.
struct FieldRefusal {
    int field = 0; ///< 0 speed, 1 step, 2 count, 3 pitch, 4 tip
    std::string message;
};

/// The codes of the planar set-up, or the first field that does not hold a number within
/// its band (speed 1..kMaxSpeedMm mm/s, step 0..kMaxStepMm mm, count up to kMaxCount; a
/// count below 1 counts as 1). Millimetres are rounded half away from zero.
[[nodiscard]] std::optional<FieldRefusal> CheckTwoDFields(const AnalogueTwoDFields& fields, AnalogueTwoDSetup& setup);
/// The speed code of the 3-D set-up, or the refusal of its speed field.
[[nodiscard]] std::optional<FieldRefusal> CheckSpeedField(const std::string& text, bool metric, short& code,
                                                          double& speedInches);
/// The whole text as a number; nothing for empty text, trailing characters or non-finite values.
[[nodiscard]] std::optional<double> WholeNumber(const std::string& text);
