// What the geometric-tolerance area asks of the program around it besides the shared
// services: the current command and notices. The shell implements it
// over the main frame; tests script one.
#pragma once
#include <string>

class ent_tp;

class IGdtHost {
public:
    virtual ~IGdtHost() = default;
    /// The main window's current command id back to none.
    virtual void ClearCurrentCommand() = 0;
    /// A self-closing notice that beeps once (five seconds); the work goes on at once.
    virtual void ShowNotice(const std::string& text) = 0;
    /// The number of the one feature the results list has selected; 0 for none or several.
    [[nodiscard]] virtual int GetSelectedFeatureNumber() = 0;
};
