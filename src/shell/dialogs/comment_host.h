// What the comment dialog and the text-step commands need of the rest of the program
// besides the measured command and the run: the program's text steps and the probe-command
// rule. The shell implements it over the main frame; tests give a scripted one.
#pragma once
#include <string>

class ICommentHost {
public:
    virtual ~ICommentHost() = default;

    /// Adds a text step of the command's kind with the text and shows its result lines;
    /// printException tags it with the print-exception bit 0x1000. False when refused.
    virtual bool AddTextStep(int code, const std::string& text, bool printException) = 0;
    /// The probe-command rule: whether the text commands may run now.
    [[nodiscard]] virtual bool CanRunProbeCommand(unsigned id) = 0;
};
