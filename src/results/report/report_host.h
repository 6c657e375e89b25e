// What the report commands ask of the program around them: the program and its file, the
// run state, the results list's sets, the main window and its status line. The shell
// implements it over the main frame; tests script one.
#pragma once
#include <cstdint>
#include <string>

class CWnd;
class MainObject;

class IReportHost {
public:
    virtual ~IReportHost() = default;
    /// The open program; null before one exists.
    [[nodiscard]] virtual MainObject* GetProgram() = 0;
    /// Its file path; empty while untitled.
    [[nodiscard]] virtual std::string GetProgramPath() = 0;
    /// A part program runs: reports print without a dialog.
    [[nodiscard]] virtual bool IsRunning() = 0;
    /// Parent of the dialogs; may be null.
    [[nodiscard]] virtual CWnd* GetMainWindow() = 0;
    /// The results list's out-of-tolerance set (feature numbers).
    [[nodiscard]] virtual bool IsOutOfToleranceFeature(int number) = 0;
    /// The results list's print-selected mode and set (unique ids).
    [[nodiscard]] virtual bool IsPrintSelectedMode() = 0;
    [[nodiscard]] virtual bool IsSelectedForPrint(std::uint32_t id) = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    /// Rebuilds the results list (it refills the out-of-tolerance set).
    virtual void RebuildResultList() = 0;
    /// Redraws the feature palette bar (its images follow the program's state).
    virtual void UpdateFeatureBar() {}
};
