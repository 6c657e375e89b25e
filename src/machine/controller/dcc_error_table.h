// What the DCC error dialog shows for a controller error code, and how the motion is
// halted first.
#pragma once
#include <string>
#include <vector>

enum class MotionCall { Stop, Abort };

struct DccErrorText {
    std::vector<MotionCall> calls; ///< in this order, before the dialog shows
    std::string title;
    std::string message;
    bool setButtons = false;       ///< false: the buttons stay as the dialog has them
    std::string continueText;      ///< with setButtons: empty hides Continue
    std::string okText;
    bool stopOnOk = false;         ///< OK stops the program
};

/// Codes 1 (missed point), 2 (unexpected probe trip), 3 (out of limits), 4 (general
/// error); any other code is an unknown error.
[[nodiscard]] DccErrorText DescribeDccError(int code);
