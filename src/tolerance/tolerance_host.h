// What the tolerancing area asks of the program around it besides the shared services: the
// feature an edit command is for, the results list, the menu, the graphic window and the
// status strip. The shell implements it over
// the main frame; tests script one.
#pragma once
class ent_tp;

class IToleranceHost {
public:
    virtual ~IToleranceHost() = default;
    /// The feature the operator chose for editing (the results list's menu or the last
    /// pick); null when none.
    [[nodiscard]] virtual ent_tp* GetChosenFeature() = 0;
    /// Rebuilds the results list (result lines and out-of-tolerance marks) and writes the
    /// recovery copy.
    virtual void RefreshResults() = 0;
    /// Sets or clears the check mark of a menu command of the main window.
    virtual void SetMenuCheck(unsigned commandId, bool checked) = 0;
    /// The status strip redrawn: it names the tolerancing state and format.
    virtual void RefreshStatus() = 0;
};
