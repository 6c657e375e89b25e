// What the geometric-tolerance area asks of the program around it besides the shared
// services: the tolerance sheet, the current command and notices. The shell implements it
// over the main frame; tests script one.
#pragma once
#include <string>

class ent_tp;

class IGdtHost {
public:
    virtual ~IGdtHost() = default;
    /// The Feature Tolerance sheet of the record (it shows nothing while tolerance entry is
    /// off or a run goes on).
    virtual void EditFeatureTolerance(ent_tp* record) = 0;
    /// The main window's current command id back to none.
    virtual void ClearCurrentCommand() = 0;
    /// A self-closing notice that beeps once (five seconds); the work goes on at once.
    virtual void ShowNotice(const std::string& text) = 0;
};
